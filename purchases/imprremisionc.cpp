/*
 * Defines what a supplier remission can print and loads the data behind it. The constructor ties
 * each item name a layout may use to a column of the print rows or to a small function. cargue()
 * then reads the annulled flag and the rows and adds up the quantities. The constructor does not
 * call cargue(), so until that runs the quantity total is zero. The remaining methods supply the
 * title, the annulled query and the copy name.
 */
#include "purchases/imprremisionc.h"

#include "platform/fbconnection.h"
#include "purchases/dmcmp.h"
#include "shell/dm.h"

ImprRemisionc::ImprRemisionc(FbConnection &conn, qint64 id) : ImpresionCompras(conn, 22, id)
{
    // T, N and M set how a column is printed: as text, as a number or as money.
    const auto T = Valor::Texto, N = Valor::Numero, M = Valor::Moneda;
    cabeceras({
        {"NUMERO PROVEEDOR", "NUMPROV", T}, {"NIT", "NIT", T}, {"TERCERO NOMBRE", "NOMTERCERO", T}, {"DV", "DV", T},
        {"TERCERO DIRECCION", "DIRECCION", T}, {"TERCERO CIUDAD", "CIUDAD", T}, {"TERCERO TELEFONO", "TELEFONO", T},
        {"TERCERO CONTACTO", "CONTACTO", T}, {"TERCERO FAX", "FAX", T}, {"PROVEEDOR CODIGO", "CODIGOPR", T},
        {"GRUPO PROVEEDOR CODIGO", "ZONACOD", T}, {"GRUPO PROVEEDOR NOMBRE", "ZONANOM", T}, {"BODEGA", "CODBODEGA", T},
        {"NOMBRE BODEGA", "NOMBODEGA", T}, {"OBSERVACIONES", "OBS", T}, {"COTIZACION", "COTIZACION", T},
        {"COTIZACION PROVEEDOR", "NUMPROVCOT", T}, {"PEDIDO", "PEDIDO", T}, {"PEDIDO PROVEEDOR", "NUMPROVPED", T},
        {"SUBTOTAL", "SUBTOTAL", M}, {"DESCUENTO PIE MONTO", "DTOMONTO", M}, {"VALOR ADICIONAL", "ADICIONAL", M},
        {"IVA TOTAL", "IVAMONTO", M}, {"TOTAL IMP BEBIDAS AZUCARADAS", "TOTIMPBA", M},
        {"TOTAL IMP ULTRAPROCESADOS", "TOTIMPUP", M}, {"VALOR EXTRA", "EXTRA", M}, {"TOTAL FACTURA", "TOTALFAC", M},
        {"TOTAL COSTO NEGOCIACION", "TOTCOSTONEG", M}, {"SUMA EXENTOS", "SUMAEX", M}, {"SUMA TARIFA 1", "SUMA1", M},
        {"SUMA TARIFA 2", "SUMA2", M}, {"SUMA TARIFA 3", "SUMA3", M}, {"SUMA GRAVADOS", "SUMAGR", M},
        {"DESCUENTO PIE PORCENTAJE", "DTOPORC", N}, {"NUMERO DE ITEMS", "NUMITEMS", N},
    });
    // The function reads m_sumCant through this when the item is evaluated, so it can be
    // registered here, before cargue() has computed the sum.
    cabecera(QStringLiteral("SUMA CANTIDADES"), [this](const FilaImpresion &) { return Valor::numero(m_sumCant); });
    cabecera(QStringLiteral("TOTAL FACTURA LETRAS"), en_letras(QStringLiteral("TOTALFAC")));
    vocabulario_tercero();

    lineas({
        {"ARTICULO CODIGO", "ARTICULO", T}, {"ARTICULO DESCRIPCION", "ARTIDES", T}, {"ARTICULO COD PROVEEDOR", "ARTIPROV", T},
        {"NUMERO ITEM", "ITEM", T}, {"ARTICULO CODIGO BARRAS", "CODBAR", T}, {"LOTE", "LOTE", T},
        {"NIVEL INSPECCION", "NIVINS", T}, {"SERIALES", "SERIALES", T}, {"UNIDAD", "UNIDAD", T},
        {"UNIDAD RESALTAR", "UNDRESALTAR", T}, {"BODEGA ITEM", "BODITEM", T}, {"OBSERVACIONES ITEM", "OBSITEM", T},
        {"ARTICULO STAND", "STAND", T}, {"ARTICULO GRUPO", "GRUPO", T}, {"ARTICULO SUBGRUPO", "SUBGRUPO", T},
        {"ARTICULO MARCA", "MARCA", T}, {"ARTICULO PESO", "PESO", T}, {"ARTICULO ANCHO", "ANCHO", T},
        {"ARTICULO ALTO", "ALTO", T}, {"ARTICULO LARGO", "LARGO", T},
        {"CANTIDAD", "CANT", N}, {"CANTIDAD INSPECCION", "MUESTRA", N}, {"DESCUENTO ITEM PORCENTAJE", "DTOITPORC", N},
        {"IVA ITEM PORCENTAJE", "IVAPORC", N}, {"TOTAL ITEM COSTO NEGOCIACION", "TOTITCOSTONEG", N},
        {"IMP ULTRAPROCESADOS PORC", "ITIMPUPP", N},
        {"PRECIO UNITARIO", "PRUNIT", M}, {"DESCUENTO ITEM MONTO", "DTOITMONTO", M}, {"PRECIO NETO", "PRNETO", M},
        {"COSTO NEGOCIACION", "COSTONEG", M}, {"IVA ITEM MONTO", "IVAITMONTO", M}, {"IMPOCONSUMO ITEM", "CONSUMO", M},
        {"IMP BEBIDAS ITEM", "ITIMPBA", M}, {"IMP ULTRAPROCESADOS ITEM", "ITIMPUPM", M}, {"TOTAL ITEM", "TOTAL", M},
    });
    // A lot without expiry is stored with a date in the year 9999: it prints none.
    linea(QStringLiteral("LOTE VENCE"), [this](const FilaImpresion &f) {
        // The expiry is not in the print rows. It is looked up by article, lot and the line's own
        // warehouse (BODITEM), not the header's CODBODEGA, because the lines carry their own.
        const Valor v = busque(QStringLiteral("SELECT LOTE_VENCE FROM LOTES WHERE ARTI_COD = ? AND BODE_COD = ? AND LOTE_NRO = ?"),
                               {f.value(QStringLiteral("ARTICULO")), f.value(QStringLiteral("BODITEM")), f.value(QStringLiteral("LOTE"))});
        return v.texto.startsWith(QLatin1String("9999")) ? Valor::nada() : v;
    });
    // The remission's risk words have no "NO APLICA": class 5 prints nothing.
    vocabulario_articulo(QStringLiteral("CASE ARTI_NIVRIES WHEN 1 THEN 'BAJO RIESGO' WHEN 2 THEN 'RIESGO MODERADO' "
                                        "WHEN 3 THEN 'ALTO RIESGO' WHEN 4 THEN 'MUY ALTO RIESGO' END"));
}

QString ImprRemisionc::consulta_anulado() const
{
    return QStringLiteral("SELECT REPR_ANULADO FROM REMISION_PROVEEDOR WHERE REPR_ID = ?");
}

QString ImprRemisionc::titulo() const
{
    return QStringLiteral("Remision proveedor No. ") + prefijo() + numero_documento();
}

QString ImprRemisionc::nombre_copia()
{
    // The copy name comes from the purchases module while that module exists; with fdmcmp null the
    // base class supplies it.
    return fdmcmp ? fdmcmp->nombre_copia(m_tipo, m_id) : ImpresionCompras::nombre_copia();
}

// Can be called again to refresh the print: the sum starts over from zero instead of growing with
// each load.
void ImprRemisionc::cargue()
{
    lea_anulado();
    lea_filas(QStringLiteral("SELECT * FROM IMPR_REMIPROV(?)"), {m_id});
    m_sumCant = 0;
    // Has to follow lea_filas(), since it walks the rows just read. Two lines with CANT 2 and 3.5
    // give 5.5, and a remission without lines leaves 0.
    for (int i = 0; i < m_lineas; ++i) m_sumCant += numero(m_filas.at(i), QStringLiteral("CANT"));
}
