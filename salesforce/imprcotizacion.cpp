/*
 * Turns the order print into the quote print. The base class receives a variant with the quote's
 * procedure, titles and switches, and the overrides decide how each layout item gets its value. An
 * item is looked up first among the quote's own columns, then among the names that only orders
 * have, which print nothing, and what remains goes to the order's handling. The delivery rules
 * likewise start from the order's and replace only what differs.
 */
#include "salesforce/imprcotizacion.h"

#include "platform/fbconnection.h"

#include <QStringList>

namespace {

// Runs while the base class is still being constructed, so it has to stay a free function that
// uses no member of the print object.
ImprPedido::Variante cotizacion()
{
    ImprPedido::Variante v;
    v.tipo = 35;
    v.auditoria = 239;
    v.procedimiento = QStringLiteral("IMPR_COTIZACION");
    v.por_bodega = false;
    // The single parameter is the quote's id.
    v.anulado = QStringLiteral("SELECT COTI_ANULADO FROM COTIZACIONES WHERE COTI_ID = ?");
    v.categoria = QStringLiteral("COTIZACIONES");
    v.titulo = QStringLiteral("Cotización No. ");
    v.archivo = QStringLiteral("Cotizacion No ");
    v.no_encontrado = QStringLiteral("No se encontró la cotización a imprimir.");
    v.orden_invalido = QStringLiteral("El orden de los items de la cotización no es válido: ");
    v.copias = false;
    v.configuracion_siempre = true;
    return v;
}

// Maps a layout item name to a column of the procedure's rows and to the kind of value it prints
// as. A new item that only needs a column can be added to a table without touching the lookup
// code.
struct Columna
{
    const char *nombre;
    Valor::Tipo tipo;
    const char *columna;
};

// Items of the quote's own, or printed by the quote in another form than the order's.
const Columna propiasEncabezado[] = {
    {"DIAS VENCE", Valor::Texto, "VALIDEZ"},
    {"DESCUENTO FINANCIERO FECHA", Valor::Texto, "DTOFFECHA"},
    {"DESCUENTO FINANCIERO MONTO", Valor::Moneda, "DTOFMONTO"},
    {"DESCUENTO FINANCIERO PORC.", Valor::Numero, "DTOFPORC"},
    {"BASE INALC", Valor::Moneda, "SUMAINALC"},
    {"TOTAL INALC", Valor::Moneda, "TOTALINALC"},
    {"PESO COTIZACION", Valor::Numero, "SUMPESO"},
};
// These apply to line items only; a name that belongs in both header and lines needs an entry in
// each table.
const Columna propiasDetalle[] = {
    {"PRECIO UNITARIO", Valor::Numero, "PRUNIT"},
    {"DESCUENTO ITEM MONTO", Valor::Numero, "DTOITMONTO"},
    {"PRECIO NETO", Valor::Numero, "PRNETO"},
    {"PRECIO NETO SIN IVA", Valor::Numero, "PRNETOSINIVA"},
    {"PRECIO NETO MAS IVA", Valor::Numero, "NETOMASIVA"},
    {"IVA ITEM MONTO", Valor::Numero, "IVAITMONTO"},
    {"IMPOCONSUMO ITEM", Valor::Numero, "CONSUMO"},
    {"TOTAL ITEM", Valor::Numero, "TOTAL"},
    {"INALC ITEM", Valor::Moneda, "INALCM"},
    {"INALC PORCENTAJE ITEM", Valor::Porcentaje, "INALCP"},
};

// The order's items a quote has not: they print nothing on a quote's layout.
const QStringList &soloPedido()
{
    // The list holds item names, not column names. The item VALIDEZ prints nothing here, although
    // the column VALIDEZ does print, under the item DIAS VENCE.
    static const QStringList l = {
        QStringLiteral("VALIDEZ"), QStringLiteral("FECHA ENTREGA"), QStringLiteral("CLIENTE SUCURSAL"),
        QStringLiteral("DESPACHAR A"), QStringLiteral("NUMERO ORIGINAL"), QStringLiteral("RETENCION CREE MONTO"),
        QStringLiteral("RETENCION CREE PORCENTAJE"), QStringLiteral("PESO PEDIDO"), QStringLiteral("OBSERVACIONES SUCURSAL"),
        QStringLiteral("CONTACTO SUCURSAL"), QStringLiteral("CLIENTE INSTRUCCIONES PEDIDO"), QStringLiteral("TERCERO CONDICIONES"),
        QStringLiteral("TIPO ENTREGA"), QStringLiteral("PEDIDO CANAL"), QStringLiteral("ENTREGAR A"),
        QStringLiteral("FACTURADO FACTURA"), QStringLiteral("REMISIONADO REMISION"), QStringLiteral("ENTREGA LETRAS"),
        QStringLiteral("COTIZACION"), QStringLiteral("NOMBRE COPIA"), QStringLiteral("CONSECUTIVO CLIENTE"),
        QStringLiteral("FACTURADO"), QStringLiteral("REMISIONADO"), QStringLiteral("IMAGEN FACTURADO"),
        QStringLiteral("ARTICULO ESPECIFICACIONES"), QStringLiteral("BODEGA ITEM"), QStringLiteral("STAND ITEM"),
        QStringLiteral("NOMBRE BODEGA ITEM"), QStringLiteral("EXISTENCIA TOTAL"),
        QStringLiteral("DESCUENTO 1 MONTO"), QStringLiteral("DESCUENTO 2 MONTO"), QStringLiteral("DESCUENTO 3 MONTO"),
        QStringLiteral("DESCUENTO 1 PORCENTAJE"), QStringLiteral("DESCUENTO 2 PORCENTAJE"),
        QStringLiteral("DESCUENTO 3 PORCENTAJE")};
    return l;
}

// Compares the whole name with case and spaces as written, and returns null when the table lacks
// it. The array size is deduced, so tables of different lengths share this code. The pointer leads
// into a static table and stays valid.
template <size_t N> const Columna *hallar(const Columna (&t)[N], const QString &nombre)
{
    for (const Columna &c : t)
        if (nombre == QLatin1String(c.nombre)) return &c;
    return nullptr;
}

bool de_pedido(const QString &nombre)
{
    // The prefix ends in a space: REFERENCIA 2 is left blank, while REFERENCIA alone goes on to
    // the base class.
    return soloPedido().contains(nombre) || nombre.startsWith(QLatin1String("REFERENCIA "));
}

} // namespace

ImprCotizacion::ImprCotizacion(FbConnection &conn, qint64 id) : ImprPedido(conn, id, cotizacion()) {}

// Prefix and number are joined without a separator, so CT and 125 read as CT125. Being static, it
// can build the text without a print object.
QString ImprCotizacion::mensaje(const QString &prefijo, const QString &numero)
{
    return QStringLiteral("Estimado cliente, adjunto la cotización No. ") + prefijo + numero +
           QStringLiteral(" generada a su nombre. Quedamos a su disposición para atenderlo.");
}

ReglasEntrega ImprCotizacion::reglas() const
{
    // The order's rules come first because they supply the prefix and number that the message
    // below uses; fields not assigned here keep the order's value.
    ReglasEntrega r = ImprPedido::reglas();
    r.asunto = QStringLiteral("-COTIZACION No ");
    r.asunto_aviso.clear();
    r.texto = QStringLiteral("Adjunto Cotización expedida a su nombre.");
    r.lineas_vacias = 2; // the order's mail has one
    r.texto_aviso = QStringLiteral("Adjunto Cotización expedida a su nombre por valor de ");
    r.sin_correo = QStringLiteral("El cliente no tiene una dirección de correo electrónico registrada.");
    // The gateway's plain message with the file, not a document notification.
    r.ruta_mensajeria = QStringLiteral("/send-message");
    r.mensaje = mensaje(r.prefijo, r.numero);
    return r;
}

Valor ImprCotizacion::encabezado(const QString &nombre, const ContextoImpresion &c)
{
    // Header items read the first row. value(0) yields an empty row when the quote returned none,
    // where at(0) would be out of range.
    if (const Columna *col = hallar(propiasEncabezado, nombre))
        return valor(col->tipo, m_filas.value(0).value(QLatin1String(col->columna)));
    // This test must precede the base call, which would otherwise handle the order-only names
    // itself.
    if (de_pedido(nombre)) return Valor::nada();
    return ImprPedido::encabezado(nombre, c);
}

Valor ImprCotizacion::detalle(const QString &nombre, const ContextoImpresion &c)
{
    // Rows outside the quote's lines give an empty value. The check also protects at() below,
    // which needs m_filas to hold at least m_lineas rows.
    if (c.fila < 0 || c.fila >= m_lineas) return {};
    const FilaImpresion &f = m_filas.at(c.fila);
    if (const Columna *col = hallar(propiasDetalle, nombre)) return valor(col->tipo, f.value(QLatin1String(col->columna)));
    if (nombre == QLatin1String("TARIFA IVA")) {
        // The rate's name is not taken from the procedure's row: it is looked up for each printed
        // line by item number and quote id. A missing rate or an empty name prints nothing.
        const QVariantList r = m_conn.selectRow(QStringLiteral("SELECT T.TAIV_CODNOM FROM TARIFA_IVA T, COTIZACIONES_DETALLE D "
                                                               "WHERE T.TAIV_COD = D.CTDE_TIVA AND D.CTDE_ITEM = ? AND D.COTI_ID = ?"),
                                                {f.value(QStringLiteral("ITEM")), m_id});
        const QString t = r.isEmpty() ? QString() : texto(r.value(0));
        return t.isEmpty() ? Valor::nada() : Valor::txt(t);
    }
    if (nombre == QLatin1String("CANTIDAD FALTANTE")) {
        // The shortfall is asked for by article and unit, not by line, so two lines with the same
        // article and unit get the same answer.
        const QVariantList r = m_conn.selectRow(QStringLiteral("SELECT FALTANTE FROM FALTANTE_COTIZACION(?, ?, ?)"),
                                                {m_id, f.value(QStringLiteral("ARTICULO")), f.value(QStringLiteral("UNIDAD"))});
        // Null or no row prints nothing, whereas a stored zero prints as a number.
        if (r.isEmpty() || r.value(0).isNull()) return Valor::nada();
        return Valor::numero(r.value(0).toDouble());
    }
    if (de_pedido(nombre)) return Valor::nada();
    return ImprPedido::detalle(nombre, c);
}
