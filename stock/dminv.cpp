#include "stock/dminv.h"

#include "accounting/contabilizacion.h"
#include "printing/definicionformato.h"
#include "shell/dm.h"
#include "shell/modulos.h"

#include <deque>

TfdmInv *fdminv = nullptr;
VELMORA_REGISTER_DATAMODULE(6, TfdmInv, fdminv);

TfdmInv::TfdmInv()
{
    fdminv = this;
}

TfdmInv::~TfdmInv()
{
    if (fdminv == this) fdminv = nullptr;
}

QString &TfdmInv::slot(int tipo)
{
    return fdm->id_documento_slot(tipo);
}

namespace {
// A kind not built yet: its tables, id procedure and postings.
DocumentoInventario fila(int tipo, const char *enc, const char *det, const char *id, const char *num, const char *proc,
                         const char *local = nullptr, const char *niif = nullptr)
{
    DocumentoInventario d;
    d.tipo = tipo;
    d.encabezado = QLatin1String(enc);
    d.detalle = QLatin1String(det);
    d.columna_id = QLatin1String(id);
    d.columna_numero = QLatin1String(num);
    d.procedimiento_id = QLatin1String(proc);
    d.contabil_local = local ? QLatin1String(local) : QString();
    d.contabil_niif = niif ? QLatin1String(niif) : QString();
    d.raiz = d.columna_id.left(4);
    return d;
}

// Rows are never removed, so a pointer handed out stays valid.
std::deque<DocumentoInventario> &registro()
{
    static std::deque<DocumentoInventario> r = {
        fila(12, "SALIDAS", "SALIDAS_DETALLE", "SALI_ID", "SALI_NUMERO", "CAMBIE_ID_SALIDA", "CONTABIL_SALIDA",
             "CONTABIL_SALIDA_NIIF"),
        fila(13, "TRASFERENCIAS", "TRASFERENCIAS_DETALLE", "TRAN_ID", "TRAN_NUMERO", "CAMBIE_ID_TRANSFER",
             "CONTABIL_TRASLAMERCANCIA", "CONTABIL_TRASMERC_NIIF"),
        fila(14, "AJUSTES", "AJUSTES_DETALLE", "AJUS_ID", "AJUS_NUMERO", "CAMBIE_ID_AJUSTEINV", "CONTABIL_AJUSTE",
             "CONTABIL_AJUSTE_NIIF"),
        fila(15, "ENSAMBLES", "ENSAMBLES_DETALLE", "ENSA_ID", "ENSA_NUMERO", "CAMBIE_ID_ENSAMBLE", "CONTABIL_ENSAMBLE",
             "CONTABIL_ENSAMBLE_NIIF"),
        fila(16, "DESENSAMBLES", "DESENSAMBLES_DETALLE", "DESE_ID", "DESE_NUMERO", "CAMBIE_ID_DESENSAMBLE",
             "CONTABIL_DESENSAMBLE", "CONTABIL_DESENSAMBLE_NIIF"),
        fila(17, "RESERVAS", "RESERVAS_DETALLE", "RESE_ID", "RESE_NUMERO", "CAMBIE_ID_RESERVA"),
        fila(18, "ORDENES_INVENTARIO", "ORDENINVENTARIO_DETALLE", "ORIN_ID", "ORIN_NUMERO", "CAMBIE_ID_ORDENMCIA"),
        fila(10, "CAMBIO_COSTO", "CAMBIO_COSTOS_DET", "CACO_ID", "CACO_NUMERO", "CAMBIE_ID_CAMBCOSTO", "CONTABIL_CAMBCOSTO",
             "CONTABIL_CAMBCOSTO_NIIF"),
        fila(19, "PRODUCCION_ORDEN", "PRODUCCION_ORDEN_DETALLE", "PROR_ID", "PROR_NUMERO", "CAMBIE_ID_ORDENPROD",
             "CONTABIL_PRODUCCION", "CONTABIL_PRODUCCION_NIIF"),
        fila(20, "PRODUCCION_ENTRADA_ENC", "PRODUCCION_ENTRADA_DET", "PRDE_ID", "PRDE_NUMERO", "CAMBIE_ID_PRODENT",
             "CONTABIL_PRODUCCION_ENT", "CONTABIL_PRODENT_NIIF"),
        fila(28, "PRODUCCION_SALIDA_ENC", "PRODUCCION_SALIDA_DET", "PRSA_ID", "PRSA_NUMERO", "CAMBIE_ID_PRODSAL",
             "CONTABIL_PRODUCCION_SAL", "CONTABIL_PRODSAL_NIIF"),
        fila(29, "PRODUCCION_DEVOLUCION", "PRODUCCION_DEVOLUCION_DET", "PRDD_ID", "PRDD_NUMERO", "CAMBIE_ID_PRODDEV",
             "CONTABIL_PRODUCCION_DEV", "CONTABIL_PRODDEV_NIIF"),
        fila(27, "PLAN_PRODUCCION", "PLAN_PRODUCCION_DET", "PLPR_ID", "PLPR_NUMERO", "CAMBIE_ID_PLANPROD"),
    };
    return r;
}
} // namespace

QString &DocumentoInventario::id() const
{
    return fdm->id_documento_slot(tipo);
}

QList<const DocumentoInventario *> TfdmInv::documentos()
{
    QList<const DocumentoInventario *> l;
    for (const DocumentoInventario &d : registro()) l << &d;
    return l;
}

namespace {
// The format designer's test print of a kind with a print window: its newest document of the
// prefix, handed over in its slot. The table and column come from the registry, never from input.
void registre_prueba(const DocumentoInventario &d)
{
    if (d.ventana_impresion.isEmpty()) return;
    const int tipo = d.tipo;
    PruebaImpresion::registre({tipo,
                               QStringLiteral("select max(%1) from %2 where pref_pre = ?")
                                   .arg(d.columna_id.toLower(), d.encabezado.toLower()),
                               d.ventana_impresion, d.aviso_prueba, [tipo](const QString &id) {
                                   if (fdm) fdm->id_documento_slot(tipo) = id;
                               }});
}
} // namespace

const DocumentoInventario &TfdmInv::registre(DocumentoInventario documento)
{
    if (documento.raiz.isEmpty()) documento.raiz = documento.columna_id.left(4);
    registre_prueba(documento);
    for (DocumentoInventario &d : registro())
        if (d.tipo == documento.tipo) return d = std::move(documento);
    return registro().emplace_back(std::move(documento));
}

const DocumentoInventario *TfdmInv::documento(int tipo)
{
    for (const DocumentoInventario &d : registro())
        if (d.tipo == tipo) return &d;
    return nullptr;
}

const DocumentoInventario &TfdmInv::descripcion(int tipo)
{
    static const DocumentoInventario ninguno;
    const DocumentoInventario *d = documento(tipo);
    return d ? *d : ninguno;
}

namespace {
bool si(const char *m, const char *c, const char *p)
{
    return fdm->configuracion(QLatin1String(m), QLatin1String(c), QString::fromUtf8(p)) == QLatin1String("SI");
}
} // namespace

AjustesInventario AjustesInventario::lea()
{
    AjustesInventario a;
    const QString dec = fdm->configuracion(QStringLiteral("INVENTARIO"), QStringLiteral("DOCUMENTOS"),
                                           QStringLiteral("NUMERO DE DECIMALES EN CANTIDADES"))
                            .trimmed();
    a.decimales_cantidad = dec == QLatin1String("2") ? 2 : dec == QLatin1String("3") ? 3 : 4;
    a.formato_cantidad = QStringLiteral("#,###.") + QString(a.decimales_cantidad, QLatin1Char('0'));
    a.bodega_por_item = si("INVENTARIO", "DOCUMENTOS", "PERMITIR CAMBIAR BODEGA POR ITEM");
    a.fecha_solo_lectura = si("INVENTARIO", "DOCUMENTOS", "INHABILITAR FECHA EN DOCUMENTOS");
    a.imptos_solo_lectura = si("INVENTARIO", "DOCUMENTOS", "INHABILITAR CASILLA DE IMPUESTOS INCLUIDOS EN LOS DOCUMENTOS");
    a.mostrar_consumo = si("INVENTARIO", "DOCUMENTOS", "MOSTRAR COLUMNA DE IMPOCONSUMO EN DOCUMENTOS");
    a.filtrar_bodegas_grupo = si("INVENTARIO", "EXISTENCIAS", "FILTRAR BODEGAS POR GRUPO DE INVENTARIO");
    a.lote_desde_codigo =
        si("INVENTARIO", "ARTICULOS", "COPIAR AUTOMATICAMENTE CODIGO ARTICULO COMO LOTE SI ES MAYOR A 15 CARACTERES");
    a.consumo_en_costo = si("INVENTARIO", "ARTICULOS", "IMPOCONSUMO COMO MAYOR VALOR DEL COSTO");
    a.avisar_no_vender = si("INVENTARIO", "ARTICULOS", "AVISAR SI ARTICULOS EN ESTADO DE NO VENDER AL INGRESAR MERCANCIA");
    a.replicar = si("INVENTARIO", "EXISTENCIAS", "REPLICAR MOVIMIENTOS DE INVENTARIO EN COMPANIA DE EXISTENCIAS");
    a.accion_maximo = fdm->configuracion(
        QStringLiteral("INVENTARIO"), QStringLiteral("EXISTENCIAS"),
        QStringLiteral("ACCION A TOMAR SI LA EXISTENCIA QUEDA POR ENCIMA DEL MAXIMO AL REGISTRAR COMPRAS/ENTRADAS"));
    return a;
}

int TfdmInv::nuevo_id(int tipo)
{
    const DocumentoInventario *d = documento(tipo);
    if (!d) return 0;
    // The procedure name comes from the fixed table above, never from input.
    return fdm->Velmora.scalar(QStringLiteral("SELECT ID FROM %1").arg(d->procedimiento_id)).toInt();
}

int TfdmInv::abre_interfaz(int tipo, const QString &prefijo, bool elegir)
{
    return Tcontabilizacion::abre_interfaz_inventario(tipo, prefijo, elegir);
}

ProcedimientoContable TfdmInv::procedimiento(int tipo)
{
    ProcedimientoContable p;
    p.tipo = tipo;
    if (const DocumentoInventario *d = documento(tipo)) {
        p.local = d->contabil_local;
        p.niif = d->contabil_niif;
        p.confirmar_siempre = d->contabiliza_siempre;
    }
    return p;
}

int TfdmInv::contabilice(int tipo, int id, int interfaz, const QDate &fecha)
{
    const ProcedimientoContable p = procedimiento(tipo);
    if (p.local.isEmpty()) {
        fdm->mostrar_contabilizacion = false;
        return 0;
    }
    return Tcontabilizacion::contabilice(p, id, interfaz, fecha);
}

int TfdmInv::contabilice_documento(int tipo, int id, int interfaz, const QDate &fecha)
{
    const ProcedimientoContable p = procedimiento(tipo);
    if (p.local.isEmpty()) {
        fdm->mostrar_contabilizacion = false;
        return 0;
    }
    return Tcontabilizacion::contabilice_documento(p, id, interfaz, fecha);
}

QString TfdmInv::nombre_copia(int tipo, qint64 id)
{
    try {
        const QVariantList r = fdm->Velmora.selectRow(QStringLiteral("SELECT * FROM NRO_COPIA(?, ?)"), {tipo, id});
        return r.isEmpty() || !r.value(0).isValid() ? QString() : r.value(0).toString();
    } catch (const DbError &e) {
        fdm->ManejarError(e.message());
        return QString();
    }
}
