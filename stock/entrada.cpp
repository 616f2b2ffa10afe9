#include "stock/entrada.h"

#include "catalog/dmart.h"
#include "platform/dialogservice.h"
#include "shell/dm.h"

TCapturaDocumento::Definicion definicion_entrada()
{
    TCapturaDocumento::Definicion d;
    d.tipo = 11;
    d.tabla = QStringLiteral("ENTRADAS");
    d.detalle = QStringLiteral("ENTRADAS_DETALLE");
    d.col_id = QStringLiteral("ENTR_ID");
    d.col_numero = QStringLiteral("ENTR_NUMERO");
    d.col_fecha = QStringLiteral("ENTR_FECHA");
    d.col_bodega = QStringLiteral("BODE_COD");
    d.col_imptos = QStringLiteral("ENTR_IMPTOS");
    d.col_nit = QStringLiteral("TERC_NIT");
    d.col_nomterc = QStringLiteral("ENTR_NOMTERC");
    d.col_usuario = QStringLiteral("ENTR_USUARIO");
    d.col_item = QStringLiteral("ENDE_ITEM");
    d.col_orden = QStringLiteral("ENTR_ORDEN");
    d.pregunta_recuperacion = QStringLiteral(
        "Se encontró una entrada previa que no está correctamente registrada. Desea Eliminarla o Recuperarla?");
    d.clave_tercero_obligatorio = {QStringLiteral("INVENTARIO"), QStringLiteral("ENTRADAS"),
                                   QStringLiteral("TERCERO OBLIGATORIO EN ENTRADAS DE MERCANCIA")};
    d.valores_nuevos = {{QStringLiteral("ENTR_ANULADO"), QStringLiteral("N")},
                        {QStringLiteral("ENTR_TRANSMIT"), QStringLiteral("N")},
                        {QStringLiteral("ENTR_ORDENID"), 0}};
    return d;
}

namespace {
bool si(const char *m, const char *c, const char *p)
{
    return fdm->configuracion(QLatin1String(m), QLatin1String(c), QString::fromUtf8(p)) == QLatin1String("SI");
}
} // namespace

TEntrada::Configuracion TEntrada::Configuracion::lea()
{
    Configuracion c;
    c.filtrar_bodegas_grupo = si("INVENTARIO", "EXISTENCIAS", "FILTRAR BODEGAS POR GRUPO DE INVENTARIO");
    c.mostrar_consumo = si("INVENTARIO", "DOCUMENTOS", "MOSTRAR COLUMNA DE IMPOCONSUMO EN DOCUMENTOS");
    // Compared as text with today's date written yyyy/mm/dd; an empty key shows the column.
    const QString desde = fdm->configuracion(
        QStringLiteral("COMPRAS"), QStringLiteral("DOCUMENTOS"),
        QStringLiteral("FECHA A PARTIR DE LA CUAL CONTROLAR COSTO DE NEGOCIACION INDEPENDIENTE DEL COSTO FACTURADO"));
    c.mostrar_costo_negociacion = !(desde > fdm->hoy().toString(QStringLiteral("yyyy/MM/dd")));
    c.lote_desde_codigo =
        si("INVENTARIO", "ARTICULOS", "COPIAR AUTOMATICAMENTE CODIGO ARTICULO COMO LOTE SI ES MAYOR A 15 CARACTERES");
    c.accion_maximo = fdm->configuracion(
        QStringLiteral("INVENTARIO"), QStringLiteral("EXISTENCIAS"),
        QStringLiteral("ACCION A TOMAR SI LA EXISTENCIA QUEDA POR ENCIMA DEL MAXIMO AL REGISTRAR COMPRAS/ENTRADAS"));
    c.solo_barras = si("INVENTARIO", "ENTRADAS", "CAPTURAR SOLO CÓDIGOS DE BARRAS");
    c.consolidar_repetidos = si("INVENTARIO", "ENTRADAS", "CONSOLIDE CANTIDADES DE ARTICULOS REPETIDOS EN LA UNIDAD PRINCIPAL");
    c.imptos_solo_lectura = si("INVENTARIO", "DOCUMENTOS", "INHABILITAR CASILLA DE IMPUESTOS INCLUIDOS EN LOS DOCUMENTOS");
    c.avisar_no_vender = si("INVENTARIO", "ARTICULOS", "AVISAR SI ARTICULOS EN ESTADO DE NO VENDER AL INGRESAR MERCANCIA");
    const QString dec = fdm->configuracion(QStringLiteral("INVENTARIO"), QStringLiteral("DOCUMENTOS"),
                                           QStringLiteral("NUMERO DE DECIMALES EN CANTIDADES"));
    c.decimales_cantidad = dec == QLatin1String("2") ? 2 : dec == QLatin1String("3") ? 3 : 4;
    c.formato_cantidad = QStringLiteral("#,###.") + QString(c.decimales_cantidad, QLatin1Char('0'));
    c.verificar_orden = si("INVENTARIO", "ENTRADAS", "VERIFICAR CODIGOS DE LA ORDEN");
    c.fecha_solo_lectura = si("INVENTARIO", "DOCUMENTOS", "INHABILITAR FECHA EN DOCUMENTOS");
    c.bodega_por_item = si("INVENTARIO", "DOCUMENTOS", "PERMITIR CAMBIAR BODEGA POR ITEM");
    c.consumo_en_costo = si("INVENTARIO", "ARTICULOS", "IMPOCONSUMO COMO MAYOR VALOR DEL COSTO");
    c.replicar = si("INVENTARIO", "EXISTENCIAS", "REPLICAR MOVIMIENTOS DE INVENTARIO EN COMPANIA DE EXISTENCIAS");
    return c;
}

namespace {
TLineasDocumento::Opciones opciones(const TEntrada::Configuracion &c)
{
    TLineasDocumento::Opciones o;
    o.lote_desde_codigo = c.lote_desde_codigo;
    o.consumo_en_costo = c.consumo_en_costo;
    o.filtrar_bodega_grupo = c.filtrar_bodegas_grupo;
    o.accion_maximo = c.accion_maximo;
    return o;
}
} // namespace

TEntrada::TEntrada()
    : config(Configuracion::lea()), doc(definicion_entrada()), reglas(ColumnasLinea::entrada(), opciones(config)),
      lineas(doc, reglas, VarianteImportes::Entrada)
{
    lineas.seriales_entrada = true;
    lineas.mensaje_ensamble = QStringLiteral("No puede hacer una entada de un producto con ensamble automático.");
    lineas.despues_articulo = [this](TEdicionLineas &l) { return despues_articulo(l); };
}

bool TEntrada::abra()
{
    reinicie();
    return doc.abra();
}

void TEntrada::ponga_orden(const QString &id)
{
    orden_id = id.isEmpty() ? QStringLiteral("0") : id;
    lineas.sugerir_costo = !orden_cargada();
}

void TEntrada::reinicie()
{
    ponga_orden(QStringLiteral("0"));
    lineas.cargando = false;
    if (lineas.abierta()) lineas.cancele();
}

void TEntrada::cambie_imptos(bool incluidos)
{
    doc.encabezado.insert(QStringLiteral("ENTR_IMPTOS"), incluidos ? QStringLiteral("S") : QStringLiteral("N"));
    lineas.recalcule_todas();
}

TEntrada::Sumas TEntrada::sumas() const
{
    Sumas s;
    s.lineas = doc.lineas.size();
    for (const QVariantMap &l : doc.lineas) {
        s.cantidad += l.value(reglas.col.cantidad).toDouble();
        s.iva += l.value(reglas.col.iva_monto).toDouble();
        s.total += l.value(reglas.col.total).toDouble();
    }
    return s;
}

bool TEntrada::despues_articulo(TEdicionLineas &l)
{
    QVariantMap &linea = l.linea;
    const ColumnasLinea &c = reglas.col;
    const QString codigo = linea.value(c.articulo).toString();
    // Each typed article must be on the loaded order; a single order line gives quantity and unit.
    if (config.verificar_orden && orden_cargada()) {
        const QList<QVariantList> r = fdm->Velmora.select(
            QStringLiteral("select arti_cod, orid_cant, orid_unidad from ordeninventario_detalle where orin_id = ? and "
                           "ARTI_COD = ? order by orid_item"),
            {orden_id.toInt(), codigo});
        if (r.isEmpty()) {
            dialogs().message(DialogService::Information, QStringLiteral("El artículo indicado no fue ordenado."));
            linea.insert(c.articulo, QString());
            linea.insert(c.codbar, QString());
            linea.insert(c.costo, 0.0);
            return false;
        }
        if (r.size() == 1) {
            linea.insert(c.articulo, r[0].value(0).toString());
            linea.insert(c.cantidad, r[0].value(1).toDouble());
            linea.insert(c.unidad, r[0].value(2).toString());
            linea.insert(c.factor, fdmart->factor_unidad(codigo, r[0].value(2).toString()));
        }
    }
    // Scanning: every scan is one line of quantity 1, and the cursor waits on a new empty line
    // shown first.
    if (config.solo_barras) {
        linea.insert(c.cantidad, 1.0);
        reglas.recalcule(linea, VarianteImportes::Entrada, l.impuestos_incluidos());
        if (l.poste()) l.inserte(true);
        return true;
    }
    if (config.avisar_no_vender && fdmart->estado_articulo(codigo) == QLatin1String("N"))
        dialogs().message(DialogService::Information,
                          QStringLiteral("El artículo ") + codigo + QStringLiteral(" se encuentra en estado NO VENDER."));
    return true;
}
