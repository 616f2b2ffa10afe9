/*
 * Joins the inventory document kinds to the shared registry, the accounting module and the
 * printing tests. Kinds are kept in the TipoDocumento registry, and documento finds their
 * inventory extension there or creates it from the shared row on first request. The accounting
 * calls take their procedure from procedimiento, which adds the inventory setting to it. Most
 * calls rely on the global fdm being set.
 */
#include "stock/dminv.h"

#include "accounting/contabilizacion.h"
#include "printing/definicionformato.h"
#include "shell/dm.h"
#include "shell/modulos.h"

TfdmInv *fdminv = nullptr;
VELMORA_REGISTER_DATAMODULE(6, TfdmInv, fdminv);

TfdmInv::TfdmInv()
{
    fdminv = this;
}

TfdmInv::~TfdmInv()
{
    // Cleared only if it still points to this object, so that destroying an older instance does
    // not wipe out a newer one.
    if (fdminv == this) fdminv = nullptr;
}

QString &TfdmInv::slot(int tipo)
{
    return fdm->id_documento_slot(tipo);
}

QList<const DocumentoInventario *> TfdmInv::documentos()
{
    QList<const DocumentoInventario *> l;
    // The registry also holds kinds of other modules; the cast yields null for those, and they are
    // passed over.
    for (const TipoDocumento *t : TipoDocumento::todos())
        if (auto d = dynamic_cast<const DocumentoInventario *>(t)) l << d;
    return l;
}

namespace {
// The format designer's test print of a kind with a print window: its newest document of the
// prefix, handed over in its slot. The table and column come from the registry, never from input.
void registre_prueba(const DocumentoInventario &d)
{
    // Kinds without a print window, or with the test turned off, get no test print.
    if (d.ventana_impresion.isEmpty() || !d.prueba_formato) return;
    // Copied so that the lambda below holds its own number and not a reference to the document.
    const int tipo = d.tipo;
    PruebaImpresion::registre({tipo,
                               QStringLiteral("select max(%1) from %2 where pref_pre = ?")
                                   .arg(d.columna_id.toLower(), d.encabezado.toLower()),
                               d.ventana_impresion, d.aviso_prueba, [tipo](const QString &id) {
                                   // The id goes into the same slot that the print window of this
                                   // kind reads from fdm; if fdm is already gone, nothing is
                                   // handed over.
                                   if (fdm) fdm->id_documento_slot(tipo) = id;
                               }});
}
} // namespace

const DocumentoInventario &TfdmInv::registre(DocumentoInventario documento, std::source_location donde)
{
    // The argument is moved into the registry, so from here on the registered object must be used
    // and not the parameter. The cast relies on the registry returning the object it was given.
    const auto &d = static_cast<const DocumentoInventario &>(
        TipoDocumento::registre(std::make_unique<DocumentoInventario>(std::move(documento)), donde));
    registre_prueba(d);
    return d;
}

// Returns null for an unknown kind, and also for a shared row that lacks a detail table or an id
// procedure. Otherwise a lookup may write to the registry, as a plain row is extended and
// registered here.
const DocumentoInventario *TfdmInv::documento(int tipo)
{
    const TipoDocumento *t = TipoDocumento::busque(tipo);
    if (!t) return nullptr;
    if (auto d = dynamic_cast<const DocumentoInventario *>(t)) return d;
    // A stock kind without a file of its own yet: its extension starts from the shared row.
    if (t->detalle.isEmpty() || t->procedimiento_id.isEmpty()) return nullptr;
    DocumentoInventario d;
    // Copies just the shared part; the inventory fields keep their defaults.
    static_cast<TipoDocumento &>(d) = *t;
    return &static_cast<const DocumentoInventario &>(
        TipoDocumento::registre(std::make_unique<DocumentoInventario>(std::move(d))));
}

const DocumentoInventario &TfdmInv::descripcion(int tipo)
{
    // One blank description serves for the kinds not found, so the caller gets a valid reference
    // and need not test for null.
    static const DocumentoInventario ninguno;
    const DocumentoInventario *d = documento(tipo);
    return d ? *d : ninguno;
}

namespace {
bool si(const char *m, const char *c, const char *p)
{
    // The match is exact: an empty setting, "NO" or a lower-case "si" all count as off.
    return fdm->configuracion(QLatin1String(m), QLatin1String(c), QString::fromUtf8(p)) == QLatin1String("SI");
}
} // namespace

AjustesInventario AjustesInventario::lea()
{
    AjustesInventario a;
    const QString dec = fdm->configuracion(QStringLiteral("INVENTARIO"), QStringLiteral("DOCUMENTOS"),
                                           QStringLiteral("NUMERO DE DECIMALES EN CANTIDADES"))
                            .trimmed();
    // Four decimals is the fallback: only "2" and "3" change it, so an empty setting or "0" also
    // gives 4.
    a.decimales_cantidad = dec == QLatin1String("2") ? 2 : dec == QLatin1String("3") ? 3 : 4;
    // The zeros follow the number of decimals: 2 gives "#,###.00" and 4 gives "#,###.0000".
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
    // Kept as the text found, since this setting names an action and is not a yes or no.
    a.accion_maximo = fdm->configuracion(
        QStringLiteral("INVENTARIO"), QStringLiteral("EXISTENCIAS"),
        QStringLiteral("ACCION A TOMAR SI LA EXISTENCIA QUEDA POR ENCIMA DEL MAXIMO AL REGISTRAR COMPRAS/ENTRADAS"));
    return a;
}

int TfdmInv::nuevo_id(int tipo)
{
    const TipoDocumento *d = TipoDocumento::busque(tipo);
    // Zero means that no id could be obtained, either because the kind is unknown or because it
    // has no id procedure.
    if (!d || d->procedimiento_id.isEmpty()) return 0;
    // The procedure name comes from the kind table, never from input.
    return fdm->Velmora.scalar(QStringLiteral("SELECT ID FROM %1").arg(d->procedimiento_id)).toInt();
}

int TfdmInv::abre_interfaz(int tipo, const QString &prefijo, bool elegir)
{
    return Tcontabilizacion::abre_interfaz_inventario(tipo, prefijo, elegir);
}

ProcedimientoContable TfdmInv::procedimiento(int tipo)
{
    ProcedimientoContable p = Tcontabilizacion::procedimiento(tipo);
    // The inventory description decides whether confirmation is always on; kinds without one keep
    // the value that came from the accounting module.
    if (const DocumentoInventario *d = documento(tipo)) p.confirmar_siempre = d->contabiliza_siempre;
    return p;
}

int TfdmInv::contabilice(int tipo, int id, int interfaz, const QDate &fecha)
{
    const ProcedimientoContable p = procedimiento(tipo);
    // A kind without a local procedure is not posted: the flag for showing the entry is turned
    // off, so that a value left by an earlier document does not linger, and 0 is returned.
    if (p.local.isEmpty()) {
        fdm->mostrar_contabilizacion = false;
        return 0;
    }
    return Tcontabilizacion::contabilice(p, id, interfaz, fecha);
}

int TfdmInv::contabilice_documento(int tipo, int id, int interfaz, const QDate &fecha)
{
    const ProcedimientoContable p = procedimiento(tipo);
    // Same early exit as in contabilice; the two differ in the accounting call they end in.
    if (p.local.isEmpty()) {
        fdm->mostrar_contabilizacion = false;
        return 0;
    }
    return Tcontabilizacion::contabilice_documento(p, id, interfaz, fecha);
}

QString TfdmInv::nombre_copia(int tipo, qint64 id)
{
    // A failed query, an answer without rows and an invalid first value all end as an empty
    // string, so the caller has one case to handle.
    return FbConnection::guarded([&] {
        const QVariantList r = fdm->Velmora.selectRow(QStringLiteral("SELECT * FROM NRO_COPIA(?, ?)"), {tipo, id});
        return r.isEmpty() || !r.value(0).isValid() ? QString() : r.value(0).toString();
    }).value_or(QString());
}
