/*
 * Prints a sales order, or another document described by a Variante, by answering a layout's item
 * names with values from the rows of a stored procedure. abra reads the settings, settles the line
 * order and loads the rows that the rest reads, so it comes first. Each load goes through lea, and
 * calcule then adds derived columns to the lines and the sums to the first row, where header items
 * look. imprima loops over the copies and rendere runs one print job, which gets its values from
 * this object through encabezado and detalle. Both search the static tables before their own name
 * tests. The layout in m_formato is held just for the length of a rendering.
 */
#include "sales/imprpedido.h"

#include "platform/apppath.h"
#include "platform/canvas.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/rounding.h"
#include "printing/codigos.h"
#include "invoicing/imprfactura.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QFile>
#include <QHash>
#include <QPainter>

namespace {

// Without fdm the answer is empty text, so the "SI" tests built on it come out false and no second
// printer is found.
QString facturacion(const char *categoria, const char *propiedad)
{
    return fdm ? fdm->configuracion(QStringLiteral("FACTURACION"), QLatin1String(categoria), QLatin1String(propiedad))
               : QString();
}

// An item that prints one column of the print rows in a style.
struct Columna
{
    // The item name as the layout writes it; hallar compares it exactly, case included.
    const char *nombre;
    Valor::Tipo tipo;
    const char *columna;
};

// An item that prints the first column of a lookup; each marker takes a column of the row, or
// the order's id ("ID").
struct Consulta
{
    const char *nombre;
    const char *sql;
    // One entry for each marker, in the order of the markers in the statement. The list doesn't
    // own its elements: they live as long as the table entry it was initialised in, which is why
    // these tables are constants of the whole program.
    std::initializer_list<const char *> parametros;
    Valor::Tipo tipo = Valor::Texto;
};

// Read from the first row. SUBTMASDTO, SUBTOTALNETO and the columns starting with SUM that calcule
// writes exist only after it has run. "PESO PEDIDO" prints calcule's sum of the lines' PESO, while
// "SUMA PESO" prints the column PESOTOT, which calcule doesn't touch.
const Columna columnasEncabezado[] = {
    {"PREFIJO", Valor::Texto, "PREF"},
    {"NUMERO", Valor::Texto, "NUMERO"},
    {"FECHA", Valor::Texto, "FECHA"},
    {"VALIDEZ", Valor::Texto, "VALIDEZ"},
    {"FECHA ENTREGA", Valor::Texto, "ENTREGA"},
    {"NIT", Valor::Texto, "NIT"},
    {"CLIENTE SUCURSAL", Valor::Texto, "SUCUR"},
    {"TERCERO NOMBRE", Valor::Texto, "NOMTERCERO"},
    {"DV", Valor::Texto, "DV"},
    {"TERCERO DIRECCION", Valor::Texto, "DIRECCION"},
    {"DESPACHAR A", Valor::Texto, "DESPACHO"},
    {"ORDEN CLIENTE", Valor::Texto, "ORDENCLI"},
    {"NUMERO ORIGINAL", Valor::Texto, "NUMORI"},
    {"TERCERO CIUDAD", Valor::Texto, "CIUDAD"},
    {"TERCERO TELEFONO", Valor::Texto, "TELEFONO"},
    {"TERCERO CONTACTO", Valor::Texto, "CONTACTO"},
    {"TERCERO FAX", Valor::Texto, "FAX"},
    {"TERCERO CELULAR", Valor::Texto, "CEL"},
    {"CLIENTE CODIGO", Valor::Texto, "CODIGOCL"},
    {"ZONA CODIGO", Valor::Texto, "ZONACOD"},
    {"ZONA NOMBRE", Valor::Texto, "ZONANOM"},
    {"VENDEDOR", Valor::Texto, "VENDEDOR"},
    {"NOMBRE VENDEDOR", Valor::Texto, "NOMVENDEDOR"},
    {"PUNTO DE VENTA", Valor::Texto, "PUNTOVTA"},
    {"NOMBRE PUNTO VENTA", Valor::Texto, "NOMPUNTOVTA"},
    {"PAGINAS TOTALES", Valor::Texto, "PAGTOTAL"},
    {"SUBTOTAL", Valor::Moneda, "SUBTOTAL"},
    {"SUBTOTAL MAS DESCUENTO ITEM", Valor::Moneda, "SUBTMASDTO"},
    {"SUBTOTAL NETO", Valor::Moneda, "SUBTOTALNETO"},
    {"DESCUENTO PIE MONTO", Valor::Moneda, "DTOMONTO"},
    {"VALOR ADICIONAL", Valor::Moneda, "ADICIONAL"},
    {"IVA TOTAL", Valor::Moneda, "IVAMONTO"},
    {"VALOR EXTRA", Valor::Moneda, "EXTRA"},
    {"TOTAL FACTURA", Valor::Moneda, "TOTALFAC"},
    {"TOTAL A PAGAR", Valor::Moneda, "TOTALPAGAR"},
    {"RETEFUENTE MONTO", Valor::Moneda, "RTEFTEMONTO"},
    {"RETENCION IVA MONTO", Valor::Moneda, "RTEIVAMONTO"},
    {"RETENCION ICA MONTO", Valor::Moneda, "RTEICAMONTO"},
    {"RETENCION CREE MONTO", Valor::Moneda, "RTECREEM"},
    {"SUMA DESCUENTOS ITEM", Valor::Moneda, "SUMDTOIT"},
    {"SUMA EXENTOS", Valor::Moneda, "SUMAEX"},
    {"SUMA GRAVADOS", Valor::Moneda, "SUMAGR"},
    {"PESO PEDIDO", Valor::Numero, "SUMPESO"},
    {"SUMA CANTIDADES", Valor::Numero, "SUMCANT"},
    {"SUMA PRINCIPALES", Valor::Numero, "SUMPRINC"},
    {"SUMA ALTERNATIVAS", Valor::Numero, "SUMALTER"},
    {"TOTAL CONSUMO", Valor::Numero, "SUMCONSUMO"},
    {"SUMA PESO", Valor::Numero, "PESOTOT"},
    {"SUMA VOLUMEN", Valor::Numero, "SUMVOLUMEN"},
    {"NUMERO DE ITEMS", Valor::Numero, "NUMITEMS"},
    {"DESCUENTO PIE PORCENTAJE", Valor::Porcentaje, "DTOPORC"},
    {"RETEFUENTE PORCENTAJE", Valor::Porcentaje, "RTEFTEPORC"},
    {"RETENCION IVA PORCENTAJE", Valor::Porcentaje, "RTEIVAPORC"},
    {"RETENCION ICA PORCENTAJE", Valor::Porcentaje, "RTEICAPORC"},
    {"RETENCION CREE PORCENTAJE", Valor::Porcentaje, "RTECREEP"},
};

// Answered by consulta with one query for each item printed, bound to the first row's columns or
// to the document's id. The two crossing lookups at the end name type 34 as the source in their
// own text, and take the first crossing with a quantity whose invoice or remission is not
// annulled.
const Consulta consultasEncabezado[] = {
    {"CLIENTE NOMBRE", "SELECT TERC_NOM FROM TERCEROS WHERE TERC_NIT = ?", {"NIT"}},
    {"OBSERVACIONES SUCURSAL", "SELECT CLSU_OBS FROM CLIENTE_SUCURSALES WHERE TERC_NIT = ? AND CLCU_COD = ?", {"NIT", "SUCUR"}},
    {"CONTACTO SUCURSAL", "SELECT CLSU_CONTACTO FROM CLIENTE_SUCURSALES WHERE TERC_NIT = ? AND CLCU_COD = ?", {"NIT", "SUCUR"}},
    {"TERCERO DIRECCION PRINCIPAL", "SELECT TERC_DIR FROM TERCEROS WHERE TERC_NIT = ?", {"NIT"}},
    {"TERCERO CORREO", "SELECT TERC_EMAIL FROM TERCEROS WHERE TERC_NIT = ?", {"NIT"}},
    {"CORREO FACTURA ELECTRONICA", "SELECT TERC_EMAILFE FROM TERCEROS WHERE TERC_NIT = ?", {"NIT"}},
    {"CLIENTE INSTRUCCIONES PEDIDO", "SELECT CLIE_PEDIDOS FROM CLIENTES WHERE TERC_NIT = ?", {"NIT"}},
    {"TERCERO CONDICIONES", "SELECT CLIE_INSTRUCCIONES FROM CLIENTES WHERE TERC_NIT = ?", {"NIT"}},
    {"CORREO CARTERA", "SELECT CLIE_MAILCART FROM CLIENTES WHERE TERC_NIT = ?", {"NIT"}},
    {"CLIENTE GRUPO",
     "SELECT G.GRCA_NOMBRE FROM GRUPO_CARTERA G, CLIENTES C WHERE C.GRCA_COD = G.GRCA_COD AND C.TERC_NIT = ?",
     {"NIT"}},
    {"VENDEDOR TELEFONOS", "SELECT VEND_TELEFONOS FROM VENDEDORES WHERE VEND_COD = ?", {"VENDEDOR"}},
    {"VENDEDOR CORREO", "SELECT VEND_EMAIL FROM VENDEDORES WHERE VEND_COD = ?", {"VENDEDOR"}},
    {"VENDEDOR DIRECCION", "SELECT VEND_DIRECCION FROM VENDEDORES WHERE VEND_COD = ?", {"VENDEDOR"}},
    {"TIPO ENTREGA",
     "SELECT T.TEEN_NOM FROM PEDIDOS P, TERMINOS_ENTREGA T WHERE P.PEDI_ID = ? AND P.PEDI_TIPOENTREGA = T.TEEN_ID",
     {"ID"}},
    {"PEDIDO CANAL", "SELECT C.CANA_NOM FROM PEDIDOS P, CANAL C WHERE P.PEDI_ID = ? AND P.PEDI_CANAL = C.CANA_ID", {"ID"}},
    {"ENTREGAR A", "SELECT PEDI_ENTREGARA FROM PEDIDOS WHERE PEDI_ID = ?", {"ID"}},
    {"REFERENCIA CLIENTE", "SELECT PEDI_DETCLI FROM PEDIDOS WHERE PEDI_ID = ?", {"ID"}},
    {"REFERENCIA NOMBRE", "SELECT PEDI_DETCLINOM FROM PEDIDOS WHERE PEDI_ID = ?", {"ID"}},
    {"REFERENCIA DIRECCION", "SELECT PEDI_DETCLIDIR FROM PEDIDOS WHERE PEDI_ID = ?", {"ID"}},
    {"REFERENCIA CIUDAD", "SELECT PEDI_DETCLICIU FROM PEDIDOS WHERE PEDI_ID = ?", {"ID"}},
    {"REFERENCIA TELEFONO", "SELECT PEDI_DETCLITEL FROM PEDIDOS WHERE PEDI_ID = ?", {"ID"}},
    {"REFERENCIA TRANSACCION", "SELECT PEDI_DETCLITR FROM PEDIDOS WHERE PEDI_ID = ?", {"ID"}},
    {"REFERENCIA CORREO", "SELECT PEDI_DETEMAIL FROM PEDIDOS WHERE PEDI_ID = ?", {"ID"}},
    {"REFERENCIA MIPRES", "SELECT PEDI_DETCLIMIPRES FROM PEDIDOS WHERE PEDI_ID = ?", {"ID"}},
    {"REFERENCIA REGIMEN", "SELECT PEDI_DETCLIREGIMEN FROM PEDIDOS WHERE PEDI_ID = ?", {"ID"}},
    {"REFERENCIA CATEGORIA", "SELECT PEDI_DETCLICATEGORIA FROM PEDIDOS WHERE PEDI_ID = ?", {"ID"}},
    {"FACTURADO FACTURA",
     "SELECT FIRST 1 F.PREF_PRE || F.FACT_NUMERO FROM CONSOLIDADO_FALTANTES C, FACTURAS F WHERE C.COFA_TIPOORI = 34 "
     "AND C.COFA_IDORI = ? AND C.COFA_TIPODES = 31 AND C.COFA_CANTCR <> 0 AND C.COFA_IDDES = F.FACT_ID "
     "AND F.FACT_ANULADO = 'N'",
     {"ID"}},
    {"REMISIONADO REMISION",
     "SELECT FIRST 1 R.PREF_PRE || R.REVT_NUMERO FROM CONSOLIDADO_FALTANTES C, REMISIONES_VENTA R WHERE "
     "C.COFA_TIPOORI = 34 AND C.COFA_IDORI = ? AND C.COFA_TIPODES = 32 AND C.COFA_CANTCR <> 0 AND "
     "C.COFA_IDDES = R.REVT_ID AND R.REVT_ANULADO = 'N'",
     {"ID"}},
};

// Read from the line being printed. NETOMASIVA, SUBTOTITLSINDTO and VOLUMEN are written into each
// line by calcule, so they follow its formulas and rounding.
const Columna columnasDetalle[] = {
    {"ARTICULO CODIGO", Valor::Texto, "ARTICULO"},
    {"ARTICULO DESCRIPCION", Valor::Texto, "ARTIDES"},
    {"ARTICULO ESPECIFICACIONES", Valor::Texto, "ARTIESPEC"},
    {"NUMERO ITEM", Valor::Texto, "ITEM"},
    {"ARTICULO CODIGO BARRAS", Valor::Texto, "CODBAR"},
    {"UNIDAD", Valor::Texto, "UNIDAD"},
    {"LISTA PRECIOS", Valor::Texto, "LISTAPR"},
    {"REFERENCIA ITEM", Valor::Texto, "REFITEM"},
    {"BODEGA ITEM", Valor::Texto, "BODEGA"},
    {"STAND ITEM", Valor::Texto, "STAND"},
    {"ARTICULO GRUPO", Valor::Texto, "GRUPO"},
    {"ARTICULO SUBGRUPO", Valor::Texto, "SUBGRUPO"},
    {"ARTICULO MARCA", Valor::Texto, "MARCA"},
    {"ARTICULO FABRICANTE", Valor::Texto, "FABR"},
    {"GRUPO NOMBRE", Valor::Texto, "NOMGRUPO"},
    {"SUBGRUPO NOMBRE", Valor::Texto, "NOMSUBG"},
    {"MARCA NOMBRE", Valor::Texto, "NOMMARCA"},
    {"FABRICANTE NOMBRE", Valor::Texto, "NOMFABR"},
    {"PRECIO UNITARIO", Valor::Moneda, "PRUNIT"},
    {"DESCUENTO ITEM MONTO", Valor::Moneda, "DTOITMONTO"},
    {"PRECIO NETO", Valor::Moneda, "PRNETO"},
    {"PRECIO NETO SIN IVA", Valor::Moneda, "PRNETOSINIVA"},
    {"PRECIO NETO MAS IVA", Valor::Moneda, "NETOMASIVA"},
    {"IVA ITEM MONTO", Valor::Moneda, "IVAITMONTO"},
    {"IMPOCONSUMO ITEM", Valor::Moneda, "CONSUMO"},
    {"TOTAL ITEM", Valor::Moneda, "TOTAL"},
    {"CANTIDAD", Valor::Numero, "CANT"},
    {"CANTIDAD CAJAS", Valor::Numero, "ALTERNATIVAS"},
    {"CANTIDAD UNIDADES", Valor::Numero, "PRINCIPALES"},
    {"DESCUENTO 1 MONTO", Valor::Numero, "DTOIT1M"},
    {"DESCUENTO 2 MONTO", Valor::Numero, "DTOIT2M"},
    {"DESCUENTO 3 MONTO", Valor::Numero, "DTOIT3M"},
    {"SUBTOTAL ITEM", Valor::Numero, "SUBTOTIT"},
    {"SUBTOTAL ITEM SIN DESCUENTO", Valor::Numero, "SUBTOTITLSINDTO"},
    {"ARTICULO VOLUMEN", Valor::Numero, "VOLUMEN"},
    {"DESCUENTO ITEM PORCENTAJE", Valor::Porcentaje, "DTOITPORC"},
    {"DESCUENTO 1 PORCENTAJE", Valor::Porcentaje, "DTOIT1"},
    {"DESCUENTO 2 PORCENTAJE", Valor::Porcentaje, "DTOIT2"},
    {"DESCUENTO 3 PORCENTAJE", Valor::Porcentaje, "DTOIT3"},
    {"IVA ITEM PORCENTAJE", Valor::Porcentaje, "IVAPORC"},
};

// Answered by item_articulo, which binds every parameter from the line's columns. "ID" has no
// special meaning there, so a lookup that needs the document's id belongs in
// consultasDetallePedido instead.
const Consulta consultasDetalle[] = {
    {"ARTICULO INVIMA", "SELECT ARTI_INVIMA FROM ARTICULO WHERE ARTI_COD = ?", {"ARTICULO"}},
    {"ARTICULO CUM", "SELECT ARTI_CUM FROM ARTICULO WHERE ARTI_COD = ?", {"ARTICULO"}},
    {"ARTICULO IUM", "SELECT ARTI_IUM FROM ARTICULO WHERE ARTI_COD = ?", {"ARTICULO"}},
    {"ARTICULO DESCRIPCION CORTA", "SELECT ARTI_DESCORTA FROM ARTICULO WHERE ARTI_COD = ?", {"ARTICULO"}},
    {"ARTICULO DESC. ADICIONAL", "SELECT ARTI_OBS FROM ARTICULO WHERE ARTI_COD = ?", {"ARTICULO"}},
    {"ARTICULO NIVEL RIESGO",
     "SELECT CASE ARTI_NIVRIES WHEN 1 THEN 'I RIESGO BAJO' WHEN 2 THEN 'IIA RIESGO MODERADO' WHEN 3 THEN 'IIB ALTO RIESGO' "
     "WHEN 4 THEN 'III MUY ALTO RIESGO' WHEN 5 THEN 'NO APLICA' END FROM ARTICULO WHERE ARTI_COD = ?",
     {"ARTICULO"}},
    {"ARTICULO INVIMA RIESGO", "SELECT ARTI_INVRIES FROM ARTICULO WHERE ARTI_COD = ?", {"ARTICULO"}},
    {"ARTICULO CODIGO ATC", "SELECT ARTI_CODATC FROM ARTICULO WHERE ARTI_COD = ?", {"ARTICULO"}},
    {"ARTICULO CONTROLADO", "SELECT ARTI_MEDCONTR FROM ARTICULO WHERE ARTI_COD = ?", {"ARTICULO"}},
    {"ARTICULO REGULADO", "SELECT ARTI_MEDREGUL FROM ARTICULO WHERE ARTI_COD = ?", {"ARTICULO"}},
    {"ARTICULO VALOR REGULADO", "SELECT ARTI_VRREGUL FROM ARTICULO WHERE ARTI_COD = ?", {"ARTICULO"}},
    {"ARTICULO BARRAS",
     "SELECT FIRST 1 COBA_COD FROM BARRAS_ARTICULO WHERE COBA_ACTIVO = 'S' AND ARTI_COD = ? AND COBA_UNIDAD = ?",
     {"ARTICULO", "UNIDAD"}},
    {"NOMBRE BODEGA ITEM", "SELECT BODE_NOM FROM BODEGA WHERE BODE_COD = ?", {"BODEGA"}},
    {"EXISTENCIA TOTAL", "SELECT EXISTENCIA - RESERVADO FROM EXISTENCIA_BODEGA(?, ?, ?)", {"ARTICULO", "FECHA", "BODEGA"},
     Valor::Numero},
};

// The order's own line lookups.
const Consulta consultasDetallePedido[] = {
    {"TARIFA IVA",
     "SELECT T.TAIV_CODNOM FROM TARIFA_IVA T, PEDIDOS_DETALLE PD WHERE T.TAIV_COD = PD.PEDE_TIVA AND PD.PEDE_ITEM = ? "
     "AND PD.PEDI_ID = ?",
     {"ITEM", "ID"}},
};

// Items computed from the row or from elsewhere, outside the tables above.
const char *const propiosEncabezado[] = {
    "NUMERO BARRAS", "NUMERO COMPLETO BARRAS", "NIT BARRAS", "FECHA LETRAS", "ENTREGA LETRAS", "OBSERVACIONES",
    "COTIZACION", "TOTAL FACTURA LETRAS", "TOTAL A PAGAR LETRAS", "NOMBRE USUARIO", "CODIGO USUARIO", "NUMERO PAGINA",
    "NOMBRE COPIA", "CONSECUTIVO CLIENTE", "FACTURADO", "REMISIONADO", "FECHA REGISTRO", "HORA REGISTRO",
    "USUARIO REGISTRO", "NOMBRE COMPANIA", "DIR COMPANIA", "TELS COMPANIA", "NIT COMPANIA", "ENCABEZA COMPANIA",
    "LOGO COMPANIA", "IMAGEN FACTURADO"};
// These names are just offered here; the value comes from a branch in detalle or item_articulo. A
// name added without its branch would print the empty value detalle ends with.
const char *const propiosDetalle[] = {"NUMERO RENGLON", "URL ARTICULO", "QR ARTICULO", "ARTICULO PESO",
                                      "ARTICULO ANCHO", "ARTICULO ALTO", "ARTICULO LARGO", "FACTOR CANTIDAD",
                                      "DESCUENTO ITEM TOTAL", "OBSERVACIONES ITEM", "ARTICULO FOTO"};

// Linear search for the first entry with that name, or null. The pointer leads into a static
// table, so callers may keep it and don't free it.
template <typename T> const T *hallar(const T *begin, const T *end, const QString &nombre)
{
    for (const T *i = begin; i != end; ++i)
        if (nombre == QLatin1String(i->nombre)) return i;
    return nullptr;
}

// A missing column, a null or text that is no number counts as 0, which lets calcule do its sums
// without checking each column.
double num(const FilaImpresion &f, const char *c)
{
    bool ok = false;
    const double v = f.value(QLatin1String(c)).toDouble(&ok);
    return ok ? v : 0.0;
}

// The plain text of a number: no trailing zeros, "." as separator.
QString simple(const QVariant &v)
{
    // A null stays empty text, which o_nada turns into no value at all; a stored zero still goes
    // through the number format.
    if (!v.isValid() || v.isNull()) return {};
    return NumberMask::plain(v.toDouble(), 4);
}

// Keeps blank text from being printed as an empty string value: it becomes the explicit "nothing".
Valor o_nada(const QString &s)
{
    return s.isEmpty() ? Valor::nada() : Valor::txt(s);
}

// A crossing of the order with a document of that type (the stamps and the words).
bool cruzado(FbConnection &conn, int tipoOri, qint64 idOri, int tipoDes, qint64 *idDes = nullptr)
{
    // A crossing whose COFA_CANTCR is zero doesn't count. With several crossings of that type one
    // is enough, and the statement sets no order among them.
    const QVariantList r = conn.selectRow(QStringLiteral("SELECT FIRST 1 C.COFA_IDDES FROM CONSOLIDADO_FALTANTES C WHERE "
                                                         "C.COFA_TIPOORI = ? AND C.COFA_IDORI = ? AND C.COFA_TIPODES = ? "
                                                         "AND C.COFA_CANTCR <> 0"),
                                          {tipoOri, idOri, tipoDes});
    if (r.isEmpty() || r.value(0).isNull() || r.value(0).toString().trimmed().isEmpty()) return false;
    // Written only on success; after a false the caller's variable keeps the value it had.
    if (idDes) *idDes = r.value(0).toLongLong();
    return true;
}

QImage estampa(const QString &carpeta, const QString &archivo, const QString &palabra)
{
    // A picture in the program's folder wins, so a company can supply its own stamp; a missing or
    // unreadable file gives a null image and the drawn fallback.
    const QImage img(AppPath::join(carpeta, QStringLiteral("\\") + archivo));
    if (!img.isNull()) return img;
    if (palabra == QLatin1String("ANULADO")) return ImpresionDocumento::marca_anulado();
    // A stamp of our own when the picture is missing.
    QImage m(1200, 800, QImage::Format_ARGB32);
    m.fill(Qt::transparent);
    QPainter p(&m);
    // The origin moves to the centre before the turn, so the word tilts around the middle of the
    // canvas. The text rectangle below is centred on that same origin and depends on it.
    p.translate(m.width() / 2.0, m.height() / 2.0);
    p.rotate(-25);
    QFont f(QStringLiteral("Liberation Sans"));
    // Set in pixels because the canvas is measured in pixels; a point size would vary with the
    // image's resolution.
    f.setPixelSize(170);
    f.setBold(true);
    p.setFont(f);
    // An alpha of 90 out of 255 is about 35 % opaque, so what lies under the stamp stays readable.
    p.setPen(QColor(40, 90, 200, 90));
    p.drawText(QRectF(-700, -200, 1400, 400), Qt::AlignCenter, palabra);
    return m;
}

} // namespace

ImprPedido::ImprPedido(FbConnection &conn, qint64 id) : ImprPedido(conn, id, Variante{}) {}

// The base takes v.tipo before v is moved into m_v: bases are initialised before members, so the
// type is still there to read.
ImprPedido::ImprPedido(FbConnection &conn, qint64 id, Variante v) : ImpresionDocumento(conn, v.tipo, id), m_v(std::move(v))
{
    // Root of the stamp pictures and of the PDF names; empty when there is no principal.
    carpeta = principal ? principal->Diraplicacion_silenciosa() : QString();
}

QStringList ImprPedido::nombres_encabezado()
{
    QStringList r;
    for (const Columna &c : columnasEncabezado) r << QLatin1String(c.nombre);
    // Twenty-eight names, from "SUMA TARIFA 1" to "IVA TARIFA 14". The range must match the loop
    // in encabezado, or a name would be offered that no value answers.
    for (int i = 1; i <= 14; ++i)
        r << QStringLiteral("SUMA TARIFA %1").arg(i) << QStringLiteral("IVA TARIFA %1").arg(i);
    for (const Consulta &c : consultasEncabezado) r << QLatin1String(c.nombre);
    for (const char *n : propiosEncabezado) r << QLatin1String(n);
    return r;
}

// The article names reach this list from consultasDetalle and propiosDetalle, while
// nombres_articulo writes the computed ones out again. A new computed article item goes into both.
QStringList ImprPedido::nombres_detalle()
{
    QStringList r;
    for (const Columna &c : columnasDetalle) r << QLatin1String(c.nombre);
    for (const Consulta &c : consultasDetalle) r << QLatin1String(c.nombre);
    for (const Consulta &c : consultasDetallePedido) r << QLatin1String(c.nombre);
    for (const char *n : propiosDetalle) r << QLatin1String(n);
    return r;
}

QStringList ImprPedido::columnas_impresion() const
{
    QStringList r;
    // Asks Firebird's own catalogue for the procedure's output parameters (type 1), which are the
    // columns its rows will have. Names are compared with case there, so procedimiento has to be
    // written as the catalogue stores it, in capitals for an unquoted name.
    const auto filas = m_conn.select(QStringLiteral("SELECT TRIM(RDB$PARAMETER_NAME) FROM RDB$PROCEDURE_PARAMETERS WHERE "
                                                    "RDB$PROCEDURE_NAME = ? AND RDB$PARAMETER_TYPE = 1"),
                                     {m_v.procedimiento});
    for (const QVariantList &f : filas) r << f.value(0).toString().trimmed().toUpper();
    return r;
}

std::optional<QString> ImprPedido::clausula_orden(const QString &valor, const QStringList &columnas)
{
    // The fixed words are tested first and with case, so "GRUPO" means group then description and
    // is never taken as the bare column. Anything else is read as columns: "marca, item" becomes
    // "MARCA, ITEM" when the procedure returns both.
    const QString v = valor.trimmed();
    if (v == QLatin1String("NO")) return QStringLiteral("ITEM");
    if (v == QLatin1String("SI")) return QStringLiteral("CODBAR");
    if (v == QLatin1String("DESCRIPCION")) return QStringLiteral("ARTIDES");
    if (v == QLatin1String("GRUPO")) return QStringLiteral("GRUPO, ARTIDES");
    if (v == QLatin1String("STAND")) return QStringLiteral("BODEGA, STAND, ARTIDES");
    // Any other value only as a list of the rows' own columns: nothing else reaches the SQL.
    QStringList partes;
    for (const QString &p : v.split(QLatin1Char(','))) {
        const QString c = p.trimmed().toUpper();
        // One bad piece rejects the whole setting rather than being dropped: "ITEM,,CANT" fails on
        // the empty piece, and "ITEM DESC" fails because no column has that name. The result goes
        // into the SQL as text, so this test must stay exact.
        if (c.isEmpty() || !columnas.contains(c)) return std::nullopt;
        partes << c;
    }
    if (partes.isEmpty()) return std::nullopt;
    return partes.join(QStringLiteral(", "));
}

// Reads the settings, then the rows, and returns true only with at least one row loaded. Each
// failure the code detects itself tells the user before returning: an invalid line order through
// ManejarError, a document without rows through a warning.
bool ImprPedido::abra()
{
    const QString modulo = fdm ? fdm->modulo : QStringLiteral("FACTURACION");
    // Only the exact text "SI" turns these on; a setting that is absent or written otherwise
    // counts as no.
    imprimir_ceros = facturacion("DOCUMENTOS", "IMPRIMIR CANTIDADES Y PRECIOS EN CERO") == QLatin1String("SI");
    observaciones_memo = facturacion("DOCUMENTOS", "IMPRIMIR CAMPO OBSERVACIONES COMO TIPO MEMO") == QLatin1String("SI");
    notificar = facturacion("DOCUMENTOS", "NOTIFICAR REGISTRO DE DOCUMENTOS DE VENTA VIA CORREO ELECTRONICO") == QLatin1String("SI");
    // Read under the module in use, unlike the settings above, which belong to FACTURACION.
    previsualizar = fdm && fdm->configuracion(modulo, QStringLiteral("GENERAL"),
                                              QStringLiteral("PREVISUALIZAR IMPRESION DE DOCUMENTOS")) == QLatin1String("SI");
    bool ok = false;
    const int copias =
        m_v.copias ? facturacion("PEDIDOS", "NUMERO DE COPIAS A IMPRIMIR DE FORMA PREDETERMINADA").trimmed().toInt(&ok) : 1;
    // An empty or unreadable setting gives one copy.
    copias_predeterminadas = ok ? copias : 1;
    orden_lineas = fdm ? fdm->configuracion(QStringLiteral("FACTURACION"), m_v.categoria,
                                            QStringLiteral("ORDENAR ITEMS POR CODIGO DE ARTICULO"))
                       : QString();
    // guarded hands back an optional; if it comes back empty, value_or(false) makes abra fail just
    // as a rejected line order does.
    if (!FbConnection::guarded([&] {
        // A blank setting counts as "NO", which sorts by ITEM. The columns are fetched on each
        // opening, so the list accepted follows the procedure as it is in the database.
        const std::optional<QString> c = clausula_orden(orden_lineas.trimmed().isEmpty() ? QStringLiteral("NO") : orden_lineas,
                                                        columnas_impresion());
        if (!c) {
            if (fdm) fdm->ManejarError(m_v.orden_invalido + orden_lineas);
            return false;
        }
        // Kept because imprima needs the same order again when it reloads the whole document after
        // printing by warehouse.
        m_clausula = *c;
        // Remembered for opciones, which puts the annulled stamp on the pages.
        m_anulado = m_conn.scalar(m_v.anulado, {m_id}).toString() ==
                    QLatin1String("S");
        // The empty warehouse asks for the whole document; a variant without por_bodega doesn't
        // pass it at all.
        lea(QString(), m_clausula);
        return true;
    }).value_or(false))
        return false;
    if (m_filas.isEmpty()) {
        dialogs().warning(m_v.no_encontrado);
        return false;
    }
    return true;
}

void ImprPedido::lea(const QString &bodega, const QString &orden)
{
    // The procedure name and the order are joined into the text because neither can be a bound
    // parameter. The order must therefore come from clausula_orden or from fixed text; the id and
    // the warehouse are bound.
    QString sql = QStringLiteral("SELECT * FROM ") + m_v.procedimiento + (m_v.por_bodega ? QStringLiteral("(?, ?)") : QStringLiteral("(?)"));
    if (!orden.isEmpty()) sql += QStringLiteral(" ORDER BY ") + orden;
    lea_filas(sql, m_v.por_bodega ? QVariantList{m_id, bodega} : QVariantList{m_id});
    // Must follow every read: the derived columns live inside the rows that were just replaced.
    calcule();
}

void ImprPedido::calcule()
{
    // The sums start again with each load, so after reading one warehouse they cover that
    // warehouse alone.
    m_sumas = {};
    for (int i = 0; i < m_lineas; ++i) {
        FilaImpresion &f = m_filas[i];
        const double cant = num(f, "CANT");
        // Quantity 2 of an article measuring 50 x 40 x 30 gives 120000 / 1000000 = 0.12. A missing
        // measure counts as 0 and makes the line's volume 0.
        const double volumen = cant * num(f, "ANCHO") * num(f, "ALTO") * num(f, "LARGO") / 1000000.0;
        // IVAITMONTO is divided by the quantity to bring it to one unit: net price 1000 with 380
        // of tax on 2 units gives 1190. A zero quantity leaves the net price alone and avoids the
        // division.
        f.insert(QStringLiteral("NETOMASIVA"), cant != 0 ? num(f, "PRNETO") + num(f, "IVAITMONTO") / cant : num(f, "PRNETO"));
        // Gives back the line's discount: a subtotal of 1800 with 100 off each of 2 units becomes
        // 2000.
        f.insert(QStringLiteral("SUBTOTITLSINDTO"), num(f, "SUBTOTIT") + cant * num(f, "DTOITMONTO"));
        f.insert(QStringLiteral("VOLUMEN"), Rounding::round(volumen, 4, Rounding::Half::AwayFromZero));
        m_sumas.cant += cant;
        m_sumas.princ += num(f, "PRINCIPALES");
        m_sumas.alter += num(f, "ALTERNATIVAS");
        m_sumas.consumo += num(f, "CONSUMO");
        m_sumas.dtoit += num(f, "DTOITMONTO") * cant;
        // The unrounded volume is added and rounded once at the end. Three lines of 0.00004 each
        // print 0, yet their total of 0.00012 prints 0.0001.
        m_sumas.volumen += volumen;
        // PESO is added as the row brings it, without multiplying by the quantity as the discount
        // and volume sums do.
        m_sumas.peso += num(f, "PESO");
    }
    // With no rows there is no first row to hold the sums, and indexing it would be out of range.
    if (m_filas.isEmpty()) return;
    // The header items read the first row: the order's sums and its computed totals go there.
    FilaImpresion &h = m_filas[0];
    h.insert(QStringLiteral("SUMCANT"), m_sumas.cant);
    h.insert(QStringLiteral("SUMPRINC"), m_sumas.princ);
    h.insert(QStringLiteral("SUMALTER"), m_sumas.alter);
    h.insert(QStringLiteral("SUMCONSUMO"), m_sumas.consumo);
    h.insert(QStringLiteral("SUMDTOIT"), m_sumas.dtoit);
    h.insert(QStringLiteral("SUMVOLUMEN"), Rounding::round(m_sumas.volumen, 4, Rounding::Half::AwayFromZero));
    h.insert(QStringLiteral("SUMPESO"), m_sumas.peso);
    // With the 1800 subtotal and 200 of line discounts from the example above, this gives 2000,
    // the amount before those discounts.
    h.insert(QStringLiteral("SUBTMASDTO"), num(h, "SUBTOTAL") + m_sumas.dtoit);
    // Foot discount off, additional value on: 1800 - 100 + 50 gives 1750.
    h.insert(QStringLiteral("SUBTOTALNETO"), num(h, "SUBTOTAL") - num(h, "DTOMONTO") + num(h, "ADICIONAL"));
}

QString ImprPedido::prefijo() const
{
    // value(0) gives an empty row when nothing is loaded, so this, numero and total can be called
    // before abra without indexing an empty list.
    return texto(m_filas.value(0).value(QStringLiteral("PREF")));
}

QString ImprPedido::numero() const
{
    return texto(m_filas.value(0).value(QStringLiteral("NUMERO")));
}

double ImprPedido::total() const
{
    return num(m_filas.value(0), "TOTALFAC");
}

QString ImprPedido::prefijo_formato() const
{
    // Chooses the layout alone. File name, title, audit code and the reach of the stamps use the
    // document's real prefix even when the base layout "0000" prints it.
    return formato_base ? QStringLiteral("0000") : prefijo();
}

QString ImprPedido::archivo_pdf() const
{
    // The name is built from prefix and number, so each document has one file and a new delivery
    // uses the same path again.
    return AppPath::join(carpeta, QStringLiteral("\\") + m_v.archivo + prefijo() + numero() + QStringLiteral(".PDF"));
}

OpcionesMotor ImprPedido::opciones() const
{
    // Depends on m_formato for the invoiced and remitted stamps, so rendere loads the layout
    // before calling this.
    OpcionesMotor o = VariantesMotor::ventas(imprimir_ceros);
    o.memo = observaciones_memo;
    // Stamps under every page, down to the lowest printed item of the order's own prefix.
    bool facturado = false, remisionado = false;
    // The crossings are looked up only when the layout carries this item, so a layout without it
    // costs no queries and shows neither stamp.
    if (m_formato && m_formato->dato(QStringLiteral("IMAGEN FACTURADO"))) {
        qint64 remision = 0;
        // A direct invoice settles it. Otherwise the remission found is followed one step further:
        // order to remission to invoice also counts as invoiced, and a remission without invoice
        // as remitted. The two stamps therefore exclude each other.
        if (cruzado(m_conn, m_tipo, m_id, 31)) facturado = true;
        else if (cruzado(m_conn, m_tipo, m_id, 32, &remision)) {
            if (cruzado(m_conn, 32, remision, 31)) facturado = true;
            else remisionado = true;
        }
    }
    // Independent of the layout's item, so an annulled document is stamped under every layout and
    // may carry a second stamp as well.
    if (m_anulado) o.marcas_imagen << estampa(carpeta, QStringLiteral("anulado.bmp"), QStringLiteral("ANULADO"));
    if (facturado) o.marcas_imagen << estampa(carpeta, QStringLiteral("facturado.bmp"), QStringLiteral("FACTURADO"));
    if (remisionado) o.marcas_imagen << estampa(carpeta, QStringLiteral("remisionado.bmp"), QStringLiteral("REMISIONADO"));
    if (!o.marcas_imagen.isEmpty()) {
        const QVariant m = m_conn.scalar(QStringLiteral("SELECT MAX(DAFO_POSY) FROM FORMATO_DATOS WHERE TIDO_COD = ? AND "
                                                        "DAFO_IMPRIME = 'S' AND PREF_PRE = ?"),
                                         {m_tipo, prefijo()});
        // With no printed item under that prefix the maximum is null and the reach keeps its
        // default.
        if (!m.isNull()) o.alcance_marcas = m.toInt();
    }
    return o;
}

TrabajoImpresion::Resultado ImprPedido::rendere(bool segunda, const QString &pdf)
{
    const QString pref = prefijo_formato();
    // Loaded before opciones runs and before any item is asked for: the stamps, the QR code and
    // the photo take their data from it.
    m_formato = Formato::cargue(m_conn, m_tipo, pref);
    TrabajoImpresion t(m_conn, m_tipo, pref, *this);
    // Gives the job the layout already read, so the stamps, the sizes and the job work from the
    // same one.
    t.tome_formato(m_formato);
    t.opciones = opciones();
    t.previsualizar = previsualizar;
    t.ofrecer_configuracion = m_v.configuracion_siempre;
    t.archivo_pdf = pdf;
    t.titulo = m_v.titulo + prefijo() + numero();
    // Names the setting that holds the other printer; without it the job keeps its usual one.
    if (segunda) t.clave_impresora = facturacion("PEDIDOS", "CODIGO DE LA SEGUNDA IMPRESORA");
    // Every rendering counts its copy, the deliveries' PDF too.
    if (m_v.copias)
        t.contar_copia = TrabajoImpresion::contador_copias(m_conn, QStringLiteral("FACTURACION"), m_tipo, m_id);
    // The hook is the paper run's; the deliveries' PDF always goes to its file.
    if (pdf.isEmpty()) t.preparar = preparar;
    const TrabajoImpresion::Resultado r = t.imprima();
    // Dropped once the job ends. Outside a rendering the QR and photo items find no layout and set
    // no size.
    m_formato.reset();
    return r;
}

// For each copy: check the layout, render the pages, send a second rendering to the other printer
// if one is set, and write one audit row. renderizaciones counts finished print jobs and auditadas
// copies, so one copy may add several to the first and one to the second.
ImprPedido::Resultado ImprPedido::imprima(int copias, const QString &pdf)
{
    Resultado res;
    const QString segunda = m_v.copias ? facturacion("PEDIDOS", "CODIGO DE LA SEGUNDA IMPRESORA").trimmed() : QString();
    for (int copia = 0; copia < copias; ++copia) {
        // The layout is read again for every copy.
        if (!Formato::existe(m_conn, m_tipo, prefijo_formato())) {
            // The warning comes once for each copy asked for; the copy adds nothing to either
            // count.
            dialogs().warning(TrabajoImpresion::sin_formato());
            continue;
        }
        // Stays true only while every rendering of this copy succeeds; it decides on the second
        // printer and on the audit row.
        bool impresa = true;
        auto cuente = [&](TrabajoImpresion::Resultado r) {
            if (r == TrabajoImpresion::Impreso) ++res.renderizaciones;
            else impresa = false;
        };
        if (m_v.por_bodega && pagina_por_bodega) {
            QString desde = bodega_desde, hasta = bodega_hasta;
            // Only when both ends are blank does the range open to "0" through "zz", compared as
            // text. If one end is given, both are used as they stand.
            if (desde.isEmpty() && hasta.isEmpty()) {
                desde = QStringLiteral("0");
                hasta = QStringLiteral("zz");
            }
            const auto bodegas = m_conn.select(
                QStringLiteral("SELECT BODE_COD FROM BODEGA WHERE BODE_COD >= ? AND BODE_COD <= ? ORDER BY BODE_NOM"),
                {desde, hasta});
            // STAND and GRUPO keep their order inside each warehouse; with any other setting the
            // rows stay in the order the procedure returns them.
            const QString orden = orden_lineas.trimmed() == QLatin1String("STAND")   ? QStringLiteral("BODEGA, STAND, ARTIDES")
                                  : orden_lineas.trimmed() == QLatin1String("GRUPO") ? QStringLiteral("GRUPO, ARTIDES")
                                                                                     : QString();
            for (const QVariantList &b : bodegas) {
                // Replaces the shared rows, so line numbers and header sums belong to this
                // warehouse until the whole order is read again after the loop.
                lea(b.value(0).toString(), orden);
                // A warehouse without lines of this order gets no page and doesn't spoil the copy.
                if (m_lineas == 0) continue;
                cuente(rendere(false, pdf));
                // A cancelled page stops the warehouses that follow, and the copy goes unaudited
                // even if earlier ones were printed.
                if (!impresa) break;
            }
            // The whole order again for later presses and deliveries.
            lea(QString(), m_clausula);
        } else {
            cuente(rendere(false, pdf));
            // The second printer waits for the first to succeed, and "Predeterminada" counts as
            // none set. If this second rendering fails, the copy writes no audit row although the
            // first one was counted.
            if (impresa && !segunda.isEmpty() && segunda != QLatin1String("Predeterminada")) cuente(rendere(true, pdf));
        }
        // A cancelled or failed print writes no audit row.
        if (!impresa) continue;
        // One transaction for each copy, committed at once, so rows of earlier copies stand if a
        // later copy fails. The count rises only after the commit.
        FbTransaction tra(m_conn);
        m_conn.execute(QStringLiteral("INSERT INTO AUDITORIA (TIDO_COD, AUDI_IDDOC, AUDI_OPER, AUDI_COD) VALUES (?, ?, 'I', ?)"),
                       {m_v.auditoria, m_id, prefijo() + numero()});
        tra.commit();
        ++res.auditadas;
    }
    // A delivery's run leaves the form open.
    res.cerrar = pdf.isEmpty() &&
                 facturacion("DOCUMENTOS", "ESPERAR PARA IMPRIMIR VARIAS COPIAS DE LOS DOCUMENTOS") != QLatin1String("SI");
    return res;
}

// A delivery's PDF is the print run itself: as many copies as the copies field, each audited.
bool ImprPedido::imprima_pdf(const QString &archivo)
{
    // Both tests are needed: a file left by an earlier delivery would pass the second one even if
    // nothing was rendered now.
    return imprima(copias, archivo).renderizaciones > 0 && QFile::exists(archivo);
}

ReglasEntrega ImprPedido::reglas() const
{
    // value(0) returns a row by value, empty if none is loaded; binding it to a const reference
    // keeps it alive to the end of the method.
    const FilaImpresion &h = m_filas.value(0);
    // documento fills the part common to sales documents; the assignments below add the order's
    // own wording and its gateway route.
    ReglasEntrega r = documento(prefijo(), numero(), texto(h.value(QStringLiteral("NIT"))),
                                texto(h.value(QStringLiteral("VENDEDOR"))), total(), archivo_pdf());
    r.asunto = QStringLiteral("-PEDIDO No ");
    r.asunto_aviso = QStringLiteral(" - PEDIDO No ");
    r.texto = QStringLiteral("Adjunto pedido expedido a su nombre.");
    r.lineas_vacias = 1;
    r.cuenta_detallada = true;
    r.texto_aviso = QStringLiteral("Adjunto pedido expedido a su nombre, por valor de ");
    r.sin_aviso = QStringLiteral("Debe configurar una cuenta de correo para notificar al cliente (pestaña de instrucciones al "
                                 "editar el cliente).");
    r.ruta_mensajeria = QStringLiteral("/send-message/order-notification");
    r.miembro_numero = QStringLiteral("orderNumber");
    return r;
}

Valor ImprPedido::consulta(const QString &nombre, const FilaImpresion &fila, bool &hallado)
{
    // Tells an unknown name from a known one without data: both return an empty Valor, but only
    // the known one sets hallado.
    hallado = false;
    const Consulta *c = hallar(std::begin(consultasEncabezado), std::end(consultasEncabezado), nombre);
    if (!c) c = hallar(std::begin(consultasDetallePedido), std::end(consultasDetallePedido), nombre);
    if (!c) return {};
    hallado = true;
    QVariantList p;
    for (const char *n : c->parametros) {
        // "ID" stands for the document's id, not for a column. "TARIFA IVA" on item 3 of order 57
        // binds 3 and 57, in the order of its markers.
        if (QLatin1String(n) == QLatin1String("ID")) p << m_id;
        else {
            const QVariant v = fila.value(QLatin1String(n));
            // An empty seller code finds nothing.
            if (QLatin1String(n) == QLatin1String("VENDEDOR") && (v.isNull() || v.toString().trimmed().isEmpty())) return {};
            p << v;
        }
    }
    const QVariantList r = m_conn.selectRow(QString::fromLatin1(c->sql), p);
    // No row and a null column end the same way, as an empty value.
    if (r.isEmpty() || r.value(0).isNull()) return {};
    if (c->tipo == Valor::Numero) return Valor::numero(r.value(0).toDouble());
    return o_nada(ImpresionDocumento::texto(r.value(0)));
}

Valor ImprPedido::qr_articulo(FbConnection &conn, const FilaImpresion &f, const std::optional<Formato> &formato)
{
    static const QString crlf = QStringLiteral("\r\n");
    auto t = [&](const char *c) { return ImpresionDocumento::texto(f.value(QLatin1String(c))); };
    // One "label=value" pair on each line, closed by CRLF, with the article's address last and
    // unlabelled. Whoever reads the code relies on these labels and their order, so a change here
    // alters its content.
    QString s = QStringLiteral("Codigo=") + t("ARTICULO") + crlf + QStringLiteral("Descripcion=") + t("ARTIDES") + crlf +
                QStringLiteral("Unidad=") + t("UNIDAD") + crlf + QStringLiteral("Barras=") + t("CODBAR") + crlf +
                QStringLiteral("Grupo=") + t("NOMGRUPO") + crlf + QStringLiteral("Marca=") + t("NOMMARCA") + crlf +
                QStringLiteral("Valor=") + simple(f.value(QStringLiteral("PRUNIT"))) + crlf + QStringLiteral("Fecha=") +
                t("FECHA") + crlf + QStringLiteral("Observaciones=") + t("REFITEM") + crlf;
    const QString url = conn.scalar(QStringLiteral("SELECT ARTI_URL FROM ARTICULO WHERE ARTI_COD = ?"), {f.value(QStringLiteral("ARTICULO"))})
                            .toString()
                            .trimmed();
    Valor v = Valor::qr(s + url);
    // The width comes from the layout's own entry for this item, 0 when the entry sets none;
    // without a layout or entry the value keeps its default width.
    if (formato)
        if (const DatoFormato *d = formato->dato(QStringLiteral("QR ARTICULO"))) v.ancho = d->lon.value_or(0);
    return v;
}

Valor ImprPedido::encabezado(const QString &nombre, const ContextoImpresion &c)
{
    // Header items read row 0, where calcule left the sums, whatever line is being printed.
    const FilaImpresion &h = fila_de(m_filas, 0);
    // Table names are settled here, so a test further down for one of them would never be reached.
    if (const Columna *col = hallar(std::begin(columnasEncabezado), std::end(columnasEncabezado), nombre))
        return valor(col->tipo, h.value(QLatin1String(col->columna)));
    // The rate number is the suffix of the column: "IVA TARIFA 3" reads IVA3 and "SUMA TARIFA 3"
    // reads SUMA3.
    for (int i = 1; i <= 14; ++i) {
        if (nombre == QStringLiteral("SUMA TARIFA %1").arg(i)) return valor(Valor::Moneda, h.value(QStringLiteral("SUMA%1").arg(i)));
        if (nombre == QStringLiteral("IVA TARIFA %1").arg(i)) return valor(Valor::Moneda, h.value(QStringLiteral("IVA%1").arg(i)));
    }
    bool hallado = false;
    // consulta also searches the order's line lookups. Testing the header table first keeps a line
    // item from being answered here with the first row.
    if (hallar(std::begin(consultasEncabezado), std::end(consultasEncabezado), nombre)) return consulta(nombre, h, hallado);

    const QString pref = ImpresionDocumento::texto(h.value(QStringLiteral("PREF"))),
                  numdoc = ImpresionDocumento::texto(h.value(QStringLiteral("NUMERO")));
    const QString nit = ImpresionDocumento::texto(h.value(QStringLiteral("NIT")));
    // The asterisks are the start and stop characters a Code 39 font needs to print a readable bar
    // code.
    if (nombre == QLatin1String("NUMERO BARRAS")) return Valor::txt(QLatin1Char('*') + numdoc + QLatin1Char('*'));
    // The number is padded to six digits: prefix "A" and number "125" give "*A000125*". A longer
    // number is kept whole.
    if (nombre == QLatin1String("NUMERO COMPLETO BARRAS"))
        return Valor::txt(QLatin1Char('*') + pref + numdoc.rightJustified(6, QLatin1Char('0')) + QLatin1Char('*'));
    if (nombre == QLatin1String("NIT BARRAS")) return Valor::txt(QLatin1Char('*') + nit + QLatin1Char('*'));
    if (nombre == QLatin1String("FECHA LETRAS")) return o_nada(ImprFactura::fecha_letras(h.value(QStringLiteral("FECHA"))));
    if (nombre == QLatin1String("ENTREGA LETRAS")) return o_nada(ImprFactura::fecha_letras(h.value(QStringLiteral("ENTREGA"))));
    if (nombre == QLatin1String("OBSERVACIONES")) {
        const QString obs = texto(h.value(QStringLiteral("OBS")));
        return observaciones_memo ? Valor::memo(obs) : Valor::txt(obs);
    }
    if (nombre == QLatin1String("COTIZACION")) {
        // The quotations (type 35) crossed with the order are joined by commas; the row's own
        // COTIZACION is the fallback when there is no crossing.
        const auto filas = m_conn.select(QStringLiteral("SELECT PREFIJO || NUMERO FROM CRUCES_DOCUMENTOS(34, ?, 'S') WHERE TIPODES = 35"),
                                         {m_id});
        if (filas.isEmpty()) return o_nada(h.value(QStringLiteral("COTIZACION")).toString().trimmed());
        QStringList r;
        for (const QVariantList &f : filas) r << f.value(0).toString().trimmed();
        return Valor::txt(r.join(QLatin1Char(',')));
    }
    if (nombre == QLatin1String("TOTAL FACTURA LETRAS")) return o_nada(fdm ? fdm->numero_a_letras(num(h, "TOTALFAC")) : QString());
    if (nombre == QLatin1String("TOTAL A PAGAR LETRAS"))
        return o_nada(fdm ? fdm->numero_a_letras(num(h, "TOTALPAGAR")) : QString());
    if (nombre == QLatin1String("NOMBRE COPIA")) return o_nada(TrabajoImpresion::nombre_copia(m_conn, m_tipo, m_id).trimmed());
    if (nombre == QLatin1String("CONSECUTIVO CLIENTE")) {
        // Prints the order's PEDI_CONSDIA over the highest one of the same customer and date, such
        // as "2/5". Annulled orders are left out of the maximum.
        const QVariant dia = m_conn.scalar(QStringLiteral("SELECT PEDI_CONSDIA FROM PEDIDOS WHERE PEDI_ID = ?"), {m_id});
        const QVariant max = m_conn.scalar(QStringLiteral("SELECT MAX(PEDI_CONSDIA) FROM PEDIDOS WHERE PEDI_ANULADO = 'N' AND "
                                                          "PEDI_FECHA = ? AND TERC_NIT = ?"),
                                           {h.value(QStringLiteral("FECHA")), nit});
        return Valor::txt(dia.toString().trimmed() + QLatin1Char('/') + max.toString().trimmed());
    }
    // The words look at direct crossings alone, while the stamps in opciones also follow the
    // remission. An order invoiced through its remission prints REMISIONADO as a word and shows
    // the FACTURADO stamp.
    if (nombre == QLatin1String("FACTURADO")) return cruzado(m_conn, m_tipo, m_id, 31) ? Valor::txt(QStringLiteral("FACTURADO")) : Valor::nada();
    if (nombre == QLatin1String("REMISIONADO"))
        return cruzado(m_conn, m_tipo, m_id, 32) ? Valor::txt(QStringLiteral("REMISIONADO")) : Valor::nada();
    // Prints nothing itself: its presence in the layout is what switches on the stamps in
    // opciones.
    if (nombre == QLatin1String("IMAGEN FACTURADO")) return Valor::nada();
    // The company items of the user's branch.
    if (fdm && fdm->sucursal != 0 && (nombre == QLatin1String("DIR COMPANIA") || nombre == QLatin1String("TELS COMPANIA"))) {
        const QString s = m_conn.scalar(nombre == QLatin1String("DIR COMPANIA")
                                            ? QStringLiteral("SELECT SUCU_DIRECCION FROM SUCURSALES WHERE SUCU_ID = ?")
                                            : QStringLiteral("SELECT SUCU_TELEFONOS FROM SUCURSALES WHERE SUCU_ID = ?"),
                                        {fdm->sucursal})
                              .toString()
                              .trimmed();
        // A branch with a blank address or telephone falls through to the base class's answer for
        // the same item.
        if (!s.isEmpty()) return Valor::txt(s);
    }
    // Company, user, page, registration: the names every print shares.
    return ImpresionDocumento::encabezado(nombre, c);
}

Valor ImprPedido::detalle(const QString &nombre, const ContextoImpresion &c)
{
    // The index is checked against m_lineas, the count calcule worked through, so a printed line
    // has its derived columns.
    if (c.fila < 0 || c.fila >= m_lineas) return {};
    const FilaImpresion &f = m_filas.at(c.fila);
    if (const Columna *col = hallar(std::begin(columnasDetalle), std::end(columnasDetalle), nombre))
        return valor(col->tipo, f.value(QLatin1String(col->columna)));
    bool hallado = false;
    // Tested against the line table first, so that consulta can't answer a header name from here.
    if (hallar(std::begin(consultasDetallePedido), std::end(consultasDetallePedido), nombre)) return consulta(nombre, f, hallado);
    // An empty optional means the name isn't an article item and the search goes on. A known
    // article item without data returns a filled optional holding an empty value, which ends it.
    if (std::optional<Valor> v = item_articulo(m_conn, nombre, f)) return *v;
    // Counts from 1 over the rows now loaded, so it starts again for each warehouse when printing
    // by warehouse; it is not the stored ITEM.
    if (nombre == QLatin1String("NUMERO RENGLON")) return Valor::txt(QString::number(c.fila + 1));
    if (nombre == QLatin1String("OBSERVACIONES ITEM")) {
        const QString obs = ImpresionDocumento::texto(f.value(QStringLiteral("OBSITEM")));
        return observaciones_memo ? Valor::memo(obs) : Valor::txt(obs);
    }
    if (nombre == QLatin1String("QR ARTICULO")) return qr_articulo(m_conn, f, m_formato);
    if (nombre == QLatin1String("ARTICULO FOTO")) return foto_articulo(m_conn, f.value(QStringLiteral("ARTICULO")), m_formato);
    return {};
}

Valor ImprPedido::foto_articulo(FbConnection &conn, const QVariant &articulo, const std::optional<Formato> &formato)
{
    // An article may have several photos; the one with the lowest FTAR_ITEM is printed.
    const QVariant b = conn.scalar(QStringLiteral("SELECT FIRST 1 FTAR_IMAGEN FROM FOTOS_ARTICULO WHERE ARTI_COD = ? ORDER BY FTAR_ITEM"),
                                   {articulo});
    QImage img;
    // The bytes are tried as JPG and, if that fails, as BMP. Any other format leaves the image
    // null, and the item then prints nothing, as with no photo.
    if (!b.isNull() && !img.loadFromData(b.toByteArray(), "JPG")) img.loadFromData(b.toByteArray(), "BMP");
    if (img.isNull()) return Valor::nada();
    Valor v = Valor::imagenDe(img);
    if (formato)
        if (const DatoFormato *d = formato->dato(QStringLiteral("ARTICULO FOTO"))) {
            // For this item the layout's lon gives the picture's width and fsize its height, 0
            // where unset.
            v.ancho = d->lon.value_or(0);
            v.alto = d->fsize.value_or(0);
        }
    return v;
}

// Takes connection, name and row and no document id, so its answers depend on the line alone. It
// returns no optional for names that aren't its own, which lets the caller go on with its other
// items.
std::optional<Valor> ImprPedido::item_articulo(FbConnection &conn, const QString &nombre, const FilaImpresion &f)
{
    if (const Consulta *c = hallar(std::begin(consultasDetalle), std::end(consultasDetalle), nombre)) {
        QVariantList p;
        // Bound by position: "ARTICULO BARRAS" takes the article and then the unit, so it finds
        // the active bar code of the unit being sold.
        for (const char *n : c->parametros) p << f.value(QLatin1String(n));
        const QVariantList r = conn.selectRow(QString::fromLatin1(c->sql), p);
        if (r.isEmpty() || r.value(0).isNull()) return Valor();
        if (c->tipo == Valor::Numero) return Valor::numero(r.value(0).toDouble());
        return o_nada(ImpresionDocumento::texto(r.value(0)));
    }
    // The four measures print as plain text without trailing zeros, and a null prints nothing.
    if (nombre == QLatin1String("ARTICULO PESO")) return o_nada(simple(f.value(QStringLiteral("PESO"))));
    if (nombre == QLatin1String("ARTICULO ANCHO")) return o_nada(simple(f.value(QStringLiteral("ANCHO"))));
    if (nombre == QLatin1String("ARTICULO ALTO")) return o_nada(simple(f.value(QStringLiteral("ALTO"))));
    if (nombre == QLatin1String("ARTICULO LARGO")) return o_nada(simple(f.value(QStringLiteral("LARGO"))));
    // A factor of 12 prints " x 12"; the leading space separates it from what the layout puts
    // before it.
    if (nombre == QLatin1String("FACTOR CANTIDAD")) return Valor::txt(QStringLiteral(" x ") + simple(f.value(QStringLiteral("FACTOR"))));
    // The discount for the whole line: 12.34567 on 3 units is 37.03701 and rounds to 37.0370.
    if (nombre == QLatin1String("DESCUENTO ITEM TOTAL"))
        return Valor::numero(Rounding::round(num(f, "DTOITMONTO") * num(f, "CANT"), 4, Rounding::Half::AwayFromZero));
    if (nombre == QLatin1String("URL ARTICULO")) {
        const QString url = conn.scalar(QStringLiteral("SELECT ARTI_URL FROM ARTICULO WHERE ARTI_COD = ?"), {f.value(QStringLiteral("ARTICULO"))})
                                .toString()
                                .trimmed();
        // Tested before the asterisks are added, or an article without an address would print
        // "**".
        return url.isEmpty() ? Valor::nada() : Valor::txt(QLatin1Char('*') + url + QLatin1Char('*'));
    }
    return std::nullopt;
}

// The names item_articulo answers: its lookup table, then the computed ones written out by hand. A
// branch added there needs its name here too.
QStringList ImprPedido::nombres_articulo()
{
    QStringList r;
    for (const Consulta &c : consultasDetalle) r << QLatin1String(c.nombre);
    r << QStringLiteral("ARTICULO PESO") << QStringLiteral("ARTICULO ANCHO") << QStringLiteral("ARTICULO ALTO")
      << QStringLiteral("ARTICULO LARGO") << QStringLiteral("FACTOR CANTIDAD") << QStringLiteral("DESCUENTO ITEM TOTAL")
      << QStringLiteral("URL ARTICULO");
    return r;
}
