/*
 * Prints a sales remission through the layout engine: it loads the rows, derives sums from them
 * and answers by name each value the engine asks for. abra must run first, since it reads the
 * settings, fills m_filas and has calcule write the totals onto row 0, where the header lookups
 * find them. imprima then repeats rendere per copy, and the engine calls back encabezado and
 * detalle while m_formato holds the layout. After a printed copy it writes an audit row, may
 * render again for a second printer and hands the caller a Seguimiento saying what to open next.
 * imprima_pdf takes the same path with a file name, and reglas prepares the texts for sending that
 * file.
 */
#include "sales/imprremision.h"

#include "invoicing/imprfactura.h"
#include "platform/apppath.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/rounding.h"
#include "printing/variantesmotor.h"
#include "sales/imprpedido.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QFile>

namespace {

// The SQL in this file also spells this type out as a literal 32 (pending balance, cancelled mark,
// cross-references), so changing the constant alone would leave those queries on the old type.
constexpr int kRemision = 32;
// Goes only into the TIDO_COD of the audit row, which keeps print entries apart from entries under
// the remission's own type.
constexpr int kAuditoriaRemision = 232;

// Binds a layout name to a column of the row and to the kind of value it prints as. Both the
// header and the detail tables use it, so a plain column needs a table entry and no code.
struct ColumnaRemision
{
    const char *nombre;
    // Handed to valor() together with the raw column, so the same number prints as money, quantity
    // or percentage according to this field alone.
    Valor::Tipo tipo;
    const char *columna;
};

// A lookup whose markers take a column of the row, or the remission's id ("ID").
struct ConsultaRemision
{
    const char *nombre;
    const char *sql;
    // One entry per question mark of the SQL, in the same order. An initializer_list does not own
    // its elements: here they last as long as the namespace-level table, but a copy of an entry
    // built from a temporary would be left pointing at nothing.
    std::initializer_list<const char *> parametros;
    bool solo_con_valor = false;
};

// Header names answered straight from row 0. SUMCANT, SUMPRINC, SUMALTER, SUMCONSUMO, SUMDTOIT,
// SUMVOLUMEN and SUMPESO are keys that calcule writes, so renaming one here means renaming it
// there; PESOTOT, TOTCAJAS and NUMITEMS are not touched by calcule and print as the row brings
// them.
const ColumnaRemision encabezadoRemision[] = {
    {"PREFIJO", Valor::Texto, "PREF"},          {"NUMERO", Valor::Texto, "NUMERO"},
    {"FECHA", Valor::Texto, "FECHA"},           {"NIT", Valor::Texto, "NIT"},
    {"TERCERO NOMBRE", Valor::Texto, "NOMTERCERO"}, {"DV", Valor::Texto, "DV"},
    {"CLIENTE SUCURSAL", Valor::Texto, "SUCUR"}, {"TERCERO DIRECCION", Valor::Texto, "DIRECCION"},
    {"TERCERO CIUDAD", Valor::Texto, "CIUDAD"}, {"TERCERO TELEFONO", Valor::Texto, "TELEFONO"},
    {"TERCERO CONTACTO", Valor::Texto, "CONTACTO"}, {"TERCERO FAX", Valor::Texto, "FAX"},
    {"TERCERO CELULAR", Valor::Texto, "CEL"},   {"CLIENTE CODIGO", Valor::Texto, "CODIGOCL"},
    {"ZONA CODIGO", Valor::Texto, "ZONACOD"},   {"ZONA NOMBRE", Valor::Texto, "ZONANOM"},
    {"VENDEDOR", Valor::Texto, "VENDEDOR"},     {"NOMBRE VENDEDOR", Valor::Texto, "NOMVENDEDOR"},
    {"PUNTO DE VENTA", Valor::Texto, "PUNTOVTA"}, {"NOMBRE PUNTO VENTA", Valor::Texto, "NOMPUNTOVTA"},
    {"BODEGA", Valor::Texto, "CODBODEGA"},      {"NOMBRE BODEGA", Valor::Texto, "NOMBODEGA"},
    {"DESPACHAR A", Valor::Texto, "DESPACHO"},  {"TRANSPORTADOR", Valor::Texto, "TRANSPORTADOR"},
    {"VEHICULO", Valor::Texto, "VEHICULO"},     {"PENDIENTE", Valor::Texto, "PENDIENTE"},
    {"PAGINAS TOTALES", Valor::Texto, "PAGTOTAL"},
    {"VALOR FLETE", Valor::Moneda, "VRFLETE"},  {"SUBTOTAL", Valor::Moneda, "SUBTOTAL"},
    {"DESCUENTO PIE MONTO", Valor::Moneda, "DTOMONTO"}, {"IVA TOTAL", Valor::Moneda, "IVAMONTO"},
    {"TOTAL FACTURA", Valor::Moneda, "TOTALFAC"}, {"SUMA DESCUENTOS ITEM", Valor::Moneda, "SUMDTOIT"},
    {"SUMA EXENTOS", Valor::Moneda, "SUMAEX"},  {"SUMA GRAVADOS", Valor::Moneda, "SUMAGR"},
    {"SUMA TARIFA 1", Valor::Moneda, "SUMA1"},  {"SUMA TARIFA 2", Valor::Moneda, "SUMA2"},
    {"SUMA TARIFA 3", Valor::Moneda, "SUMA3"},  {"SUMA TARIFA 4", Valor::Moneda, "SUMA4"},
    {"SUMA TARIFA 5", Valor::Moneda, "SUMA5"},  {"IVA TARIFA 1", Valor::Moneda, "IVA1"},
    {"IVA TARIFA 2", Valor::Moneda, "IVA2"},    {"IVA TARIFA 3", Valor::Moneda, "IVA3"},
    {"IVA TARIFA 4", Valor::Moneda, "IVA4"},    {"IVA TARIFA 5", Valor::Moneda, "IVA5"},
    {"PESO REMISION", Valor::Numero, "SUMPESO"}, {"SUMA CANTIDADES", Valor::Numero, "SUMCANT"},
    {"SUMA PRINCIPALES", Valor::Numero, "SUMPRINC"}, {"SUMA ALTERNATIVAS", Valor::Numero, "SUMALTER"},
    {"SUMA PESO", Valor::Numero, "PESOTOT"},    {"TOTAL CONSUMO", Valor::Numero, "SUMCONSUMO"},
    {"SUMA VOLUMEN", Valor::Numero, "SUMVOLUMEN"}, {"SUMA CAJAS", Valor::Numero, "TOTCAJAS"},
    {"NUMERO DE ITEMS", Valor::Numero, "NUMITEMS"}, {"DESCUENTO PIE PORCENTAJE", Valor::Porcentaje, "DTOPORC"},
};

// Header names that cost a query each time the layout asks for them, run only when requested
// instead of being joined into the main rows. Only the first column of the first row found is
// used, so a new entry must select exactly the value to print.
const ConsultaRemision consultasRemision[] = {
    {"CLIENTE NOMBRE", "SELECT TERC_NOM FROM TERCEROS WHERE TERC_NIT = ?", {"NIT"}},
    {"OBSERVACIONES SUCURSAL", "SELECT CLSU_OBS FROM CLIENTE_SUCURSALES WHERE TERC_NIT = ? AND CLCU_COD = ?", {"NIT", "SUCUR"}, true},
    {"CONTACTO SUCURSAL", "SELECT CLSU_CONTACTO FROM CLIENTE_SUCURSALES WHERE TERC_NIT = ? AND CLCU_COD = ?", {"NIT", "SUCUR"}, true},
    {"TERCERO DIRECCION PRINCIPAL", "SELECT TERC_DIR FROM TERCEROS WHERE TERC_NIT = ?", {"NIT"}},
    {"ORDEN DEL CLIENTE", "SELECT REVT_ORDENCLI FROM REMISIONES_VENTA WHERE REVT_ID = ?", {"ID"}, true},
    {"TERCERO CORREO", "SELECT TERC_EMAIL FROM TERCEROS WHERE TERC_NIT = ?", {"NIT"}},
    {"CORREO CARTERA", "SELECT CLIE_MAILCART FROM CLIENTES WHERE TERC_NIT = ?", {"NIT"}},
    {"CORREO FACTURA ELECTRONICA", "SELECT TERC_EMAILFE FROM TERCEROS WHERE TERC_NIT = ?", {"NIT"}},
    {"CONDUCTOR VEHICULO", "SELECT VEHI_CONDUCTOR FROM VEHICULOS WHERE VEHI_COD = ?", {"VEHICULO"}},
    {"NOMBRE CONDUCTOR VEHICULO",
     "SELECT T.TERC_NOM FROM VEHICULOS V, TERCEROS T WHERE T.TERC_NIT = V.VEHI_CONDUCTOR AND V.VEHI_COD = ?", {"VEHICULO"}},
    {"CLIENTE GRUPO", "SELECT G.GRCA_NOMBRE FROM GRUPO_CARTERA G, CLIENTES C WHERE C.GRCA_COD = G.GRCA_COD AND C.TERC_NIT = ?",
     {"NIT"}},
    {"VENDEDOR TELEFONOS", "SELECT VEND_TELEFONOS FROM VENDEDORES WHERE VEND_COD = ?", {"VENDEDOR"}},
    {"VENDEDOR CORREO", "SELECT VEND_EMAIL FROM VENDEDORES WHERE VEND_COD = ?", {"VENDEDOR"}},
    {"VENDEDOR DIRECCION", "SELECT VEND_DIRECCION FROM VENDEDORES WHERE VEND_COD = ?", {"VENDEDOR"}},
    {"FORMA ENTREGA",
     "SELECT T.TEEN_NOM FROM TERMINOS_ENTREGA T, REMISIONES_VENTA R WHERE T.TEEN_ID = R.REVT_TIPOENTREGA AND R.REVT_ID = ?",
     {"ID"}, true},
    {"REFERENCIA CLIENTE", "SELECT REVT_DETCLI FROM REMISIONES_VENTA WHERE REVT_ID = ?", {"ID"}},
    {"REFERENCIA NOMBRE", "SELECT REVT_DETCLINOM FROM REMISIONES_VENTA WHERE REVT_ID = ?", {"ID"}},
    {"REFERENCIA DIRECCION", "SELECT REVT_DETCLIDIR FROM REMISIONES_VENTA WHERE REVT_ID = ?", {"ID"}},
    {"REFERENCIA CIUDAD", "SELECT REVT_DETCLICIU FROM REMISIONES_VENTA WHERE REVT_ID = ?", {"ID"}},
    {"REFERENCIA TELEFONO", "SELECT REVT_DETCLITEL FROM REMISIONES_VENTA WHERE REVT_ID = ?", {"ID"}},
    {"REFERENCIA TRANSACCION", "SELECT REVT_DETCLITR FROM REMISIONES_VENTA WHERE REVT_ID = ?", {"ID"}},
    {"REFERENCIA CORREO", "SELECT REVT_DETEMAIL FROM REMISIONES_VENTA WHERE REVT_ID = ?", {"ID"}, true},
    {"REFERENCIA MIPRES", "SELECT REVT_DETCLIMIPRES FROM REMISIONES_VENTA WHERE REVT_ID = ?", {"ID"}, true},
    {"REFERENCIA REGIMEN", "SELECT REVT_DETCLIREGIMEN FROM REMISIONES_VENTA WHERE REVT_ID = ?", {"ID"}, true},
    {"REFERENCIA CATEGORIA", "SELECT REVT_DETCLICATEGORIA FROM REMISIONES_VENTA WHERE REVT_ID = ?", {"ID"}, true},
    // The delivery address of the first sales order consolidated into the remission.
    {"DIRECCION ENTREGA PEDIDO",
     "SELECT FIRST 1 P.PEDI_DIRENTR FROM REMISIONES_VENTA R JOIN CONSOLIDADO_FALTANTES C ON C.COFA_ID = R.REVT_CONSOLIDA "
     "AND C.COFA_TIPOORI = 34 JOIN PEDIDOS P ON P.PEDI_ID = C.COFA_IDORI WHERE R.REVT_ID = ?", {"ID"}, true},
    {"BARRIO ENTREGA PEDIDO",
     "SELECT FIRST 1 P.PEDI_BARENTR FROM REMISIONES_VENTA R JOIN CONSOLIDADO_FALTANTES C ON C.COFA_ID = R.REVT_CONSOLIDA "
     "AND C.COFA_TIPOORI = 34 JOIN PEDIDOS P ON P.PEDI_ID = C.COFA_IDORI WHERE R.REVT_ID = ?", {"ID"}, true},
    {"CIUDAD ENTREGA PEDIDO",
     "SELECT FIRST 1 P.PEDI_CIUENTR FROM REMISIONES_VENTA R JOIN CONSOLIDADO_FALTANTES C ON C.COFA_ID = R.REVT_CONSOLIDA "
     "AND C.COFA_TIPOORI = 34 JOIN PEDIDOS P ON P.PEDI_ID = C.COFA_IDORI WHERE R.REVT_ID = ?", {"ID"}, true},
};

// Detail names read from the line's own row. NETOMASIVA, SUBTOTITLSINDTO and VOLUMEN are put there
// by calcule, so they exist only after it has run over the line.
const ColumnaRemision detalleRemision[] = {
    {"ARTICULO CODIGO", Valor::Texto, "ARTICULO"}, {"ARTICULO DESCRIPCION", Valor::Texto, "ARTIDES"},
    {"NUMERO ITEM", Valor::Texto, "ITEM"},       {"ARTICULO CODIGO BARRAS", Valor::Texto, "CODBAR"},
    {"LOTE", Valor::Texto, "LOTE"},              {"SERIALES", Valor::Texto, "SERIALES"},
    {"LOTE VENCE", Valor::Texto, "VLOTE"},       {"UNIDAD", Valor::Texto, "UNIDAD"},
    {"LISTA PRECIOS", Valor::Texto, "LISTAPR"},  {"REFERENCIA ITEM", Valor::Texto, "REFITEM"},
    {"BODEGA ITEM", Valor::Texto, "BODITEM"},    {"STAND ITEM", Valor::Texto, "STAND"},
    {"ARTICULO GRUPO", Valor::Texto, "GRUPO"},   {"ARTICULO SUBGRUPO", Valor::Texto, "SUBGRUPO"},
    {"ARTICULO MARCA", Valor::Texto, "MARCA"},   {"ARTICULO FABRICANTE", Valor::Texto, "FABR"},
    {"GRUPO NOMBRE", Valor::Texto, "NOMGRUPO"},  {"SUBGRUPO NOMBRE", Valor::Texto, "NOMSUBG"},
    {"MARCA NOMBRE", Valor::Texto, "NOMMARCA"},  {"FABRICANTE NOMBRE", Valor::Texto, "NOMFABR"},
    {"CAJAS", Valor::Moneda, "CAJAS"},           {"PRECIO UNITARIO", Valor::Moneda, "PRUNIT"},
    {"DESCUENTO ITEM MONTO", Valor::Moneda, "DTOITMONTO"}, {"PRECIO NETO", Valor::Moneda, "PRNETO"},
    {"PRECIO NETO MAS IVA", Valor::Moneda, "NETOMASIVA"}, {"PRECIO NETO SIN IVA", Valor::Moneda, "PRNETOSINIVA"},
    {"IVA ITEM MONTO", Valor::Moneda, "IVAITMONTO"}, {"IMPOCONSUMO ITEM", Valor::Moneda, "CONSUMO"},
    {"TOTAL ITEM", Valor::Moneda, "TOTAL"},      {"CANTIDAD", Valor::Numero, "CANT"},
    {"CANTIDAD CAJAS", Valor::Numero, "ALTERNATIVAS"}, {"CANTIDAD UNIDADES", Valor::Numero, "PRINCIPALES"},
    {"DEVUELTO", Valor::Numero, "DEVUELTO"},     {"CONSUMIDO", Valor::Numero, "CONSUMIDO"},
    {"SUBTOTAL ITEM", Valor::Numero, "SUBTOTIT"}, {"SUBTOTAL ITEM SIN DESCUENTO", Valor::Numero, "SUBTOTITLSINDTO"},
    {"ARTICULO VOLUMEN", Valor::Numero, "VOLUMEN"}, {"DESCUENTO ITEM PORCENTAJE", Valor::Porcentaje, "DTOITPORC"},
    {"IVA ITEM PORCENTAJE", Valor::Porcentaje, "IVAPORC"},
};

// The article items of the remission's vocabulary that the order's print answers.
const char *const articuloRemision[] = {
    "ARTICULO INVIMA", "ARTICULO CUM", "ARTICULO IUM", "ARTICULO NIVEL RIESGO", "ARTICULO INVIMA RIESGO",
    "ARTICULO CODIGO ATC", "ARTICULO CONTROLADO", "ARTICULO REGULADO", "ARTICULO VALOR REGULADO",
    "ARTICULO DESCRIPCION CORTA", "ARTICULO BARRAS", "ARTICULO DESC. ADICIONAL", "NOMBRE BODEGA ITEM", "FACTOR CANTIDAD",
    "DESCUENTO ITEM TOTAL", "URL ARTICULO", "ARTICULO PESO", "ARTICULO ANCHO", "ARTICULO ALTO", "ARTICULO LARGO"};

// Names that encabezado answers with code of its own instead of a table. A new branch there needs
// its name here too if nombres_encabezado is to list it.
const char *const propiosEncabezadoRemision[] = {
    "NUMERO BARRAS", "NUMERO COMPLETO BARRAS", "NIT BARRAS", "FECHA LETRAS", "TOTAL FACTURA LETRAS", "ORDEN CLIENTE",
    "COTIZACION", "PEDIDO", "FACTURA", "FACTURA PENDIENTE", "OBSERVACIONES"};

// Works for either table type because both have a `nombre`. The comparison is exact and
// case-sensitive, and the first match wins, so a repeated name further down the table would never
// be reached. The result points into the table itself; null means the name is not in it.
template <typename T> const T *busque_item(const T *begin, const T *end, const QString &nombre)
{
    for (const T *i = begin; i != end; ++i)
        if (nombre == QLatin1String(i->nombre)) return i;
    return nullptr;
}

// The same exact comparison for arrays of bare names, which have no `nombre` member for
// busque_item to read.
bool contiene(const char *const *begin, const char *const *end, const QString &nombre)
{
    for (auto i = begin; i != end; ++i)
        if (nombre == QLatin1String(*i)) return true;
    return false;
}

// Turns an empty text into "no value", so a missing datum is told apart from a text to print. Only
// length zero counts: a string of spaces still goes out as text.
Valor texto_o_nada(const QString &s)
{
    return s.isEmpty() ? Valor::nada() : Valor::txt(s);
}

} // namespace

// Needs no query: the rows stay unread until abra. Without a main window the folder is left empty,
// and archivo_pdf then joins the file name to an empty path.
ImprRemision::ImprRemision(FbConnection &conn, qint64 id) : ImpresionDocumento(conn, kRemision, id)
{
    carpeta = principal ? principal->Diraplicacion_silenciosa() : QString();
}

// Without the data module the answer is an empty text, so comparisons with "SI" come out false and
// the options read through here stay off. The trim keeps a stray space in the stored setting from
// defeating those exact comparisons.
QString ImprRemision::facturacion(const char *categoria, const char *propiedad) const
{
    return fdm ? fdm->configuracion(QStringLiteral("FACTURACION"), QLatin1String(categoria), QLatin1String(propiedad)).trimmed()
               : QString();
}

// Built from the same tables that encabezado searches, so a name added to a table is both listed
// and answered with no further change. Names resolved only by the base class are not included.
QStringList ImprRemision::nombres_encabezado()
{
    QStringList r;
    for (const auto &c : encabezadoRemision) r << QLatin1String(c.nombre);
    for (const auto &c : consultasRemision) r << QLatin1String(c.nombre);
    for (const char *n : propiosEncabezadoRemision) r << QLatin1String(n);
    return r;
}

// The last two names are added by hand because detalle computes them in its own branches and no
// table holds them.
QStringList ImprRemision::nombres_detalle()
{
    QStringList r;
    for (const auto &c : detalleRemision) r << QLatin1String(c.nombre);
    for (const char *n : articuloRemision) r << QLatin1String(n);
    r << QStringLiteral("NUMERO RENGLON") << QStringLiteral("OBSERVACIONES ITEM");
    return r;
}

// Reads the settings, then loads the document in one guarded block, so a database failure in any
// step gives false. A remission without rows also gives false, after a warning. The printing
// methods rely on a true result, since they take prefix, number and totals from the rows.
bool ImprRemision::abra()
{
    const QString modulo = fdm ? fdm->modulo : QStringLiteral("FACTURACION");
    imprimir_ceros = facturacion("DOCUMENTOS", "IMPRIMIR CANTIDADES Y PRECIOS EN CERO") == QLatin1String("SI");
    observaciones_memo = facturacion("DOCUMENTOS", "IMPRIMIR CAMPO OBSERVACIONES COMO TIPO MEMO") == QLatin1String("SI");
    notificar = facturacion("DOCUMENTOS", "NOTIFICAR REGISTRO DE DOCUMENTOS DE VENTA VIA CORREO ELECTRONICO") == QLatin1String("SI");
    rotulos_automaticos = facturacion("FACTURAS", "IMPRIMIR AUTOMATICAMENTE ROTULOS DE ARTICULOS FACTURADOS MARCADOS") ==
                          QLatin1String("SI");
    previsualizar = fdm && fdm->configuracion(modulo, QStringLiteral("GENERAL"),
                                              QStringLiteral("PREVISUALIZAR IMPRESION DE DOCUMENTOS")) == QLatin1String("SI");
    bool ok = false;
    // The flag from toInt separates an unset or non-numeric setting from a real number: blank
    // gives 1 copy, "3" gives 3, and an explicit "0" stays 0, which makes the loop in imprima
    // print nothing if that count is passed on.
    const int copias = facturacion("REMISIONES", "NUMERO DE COPIAS A IMPRIMIR DE FORMA PREDETERMINADA").toInt(&ok);
    copias_predeterminadas = ok ? copias : 1;
    // Only the value "GRUPO" adds an ORDER BY, by group and then description; with anything else
    // the lines come in the order the procedure returns them.
    const bool por_grupo = facturacion("REMISIONES", "ORDENAR ITEMS POR CODIGO DE ARTICULO") == QLatin1String("GRUPO");
    if (!FbConnection::guarded([&] {
            m_anulado = m_conn.scalar(QStringLiteral("SELECT REVT_ANULADO FROM REMISIONES_VENTA WHERE REVT_ID = ?"), {m_id})
                            .toString() == QLatin1String("S");
            lea_filas(QStringLiteral("SELECT * FROM IMPR_REMISION(?)") +
                          (por_grupo ? QStringLiteral(" ORDER BY GRUPO, ARTIDES") : QString()),
                      {m_id});
            // Has to follow lea_filas: it adds keys to the rows just read, and row 0 is whichever
            // line the chosen order put first.
            calcule();
            m_hay_pendiente = false;
            if (!m_filas.isEmpty() && !texto(m_filas[0].value(QStringLiteral("PENDIENTE"))).isEmpty())
                m_hay_pendiente = m_conn.scalar(QStringLiteral("SELECT CAST(SUM(COFA_CANTCR) AS NUMERIC(18,2)) FROM CONSOLIDADO_FALTANTES "
                                                               "WHERE COFA_TIPOORI = 40 AND COFA_TIPODES = 32 AND COFA_IDDES = ? "
                                                               "AND COFA_CANTCR <> 0"),
                                                {m_id})
                                      .toDouble() > 0;
        }))
        return false;
    if (m_filas.isEmpty()) {
        dialogs().warning(QStringLiteral("No se encontró la remisión a imprimir."));
        return false;
    }
    return true;
}

// Derives the per-line values and the document sums in one pass, storing them in the rows under
// the column names the tables use. That lets encabezado and detalle treat a computed value like
// one read from the database.
void ImprRemision::calcule()
{
    // Starts from zero so that a second abra on the same object does not add its lines to the
    // previous sums.
    m_sumas = {};
    for (int i = 0; i < m_lineas; ++i) {
        FilaImpresion &f = m_filas[i];
        const double cant = ImpresionDocumento::numero(f, QStringLiteral("CANT"));
        // The division by 1,000,000 applies to the whole product: quantity 2 with sides 50, 40 and
        // 30 gives 120,000 / 1,000,000 = 0.12. A line with any side missing or zero contributes no
        // volume.
        const double volumen =
            Rounding::round(cant * ImpresionDocumento::numero(f, QStringLiteral("ANCHO")) * ImpresionDocumento::numero(f, QStringLiteral("ALTO")) * ImpresionDocumento::numero(f, QStringLiteral("LARGO")) / 1000000.0,
                            4, Rounding::Half::AwayFromZero);
        const double prneto = ImpresionDocumento::numero(f, QStringLiteral("PRNETO"));
        // IVAITMONTO is the tax of the whole line, so it is divided by the quantity before being
        // added to the unit price: net 100, tax 38 and quantity 2 give 100 + 19 = 119. With
        // quantity 0 the net price stands alone, which avoids dividing by zero.
        f.insert(QStringLiteral("NETOMASIVA"), Rounding::round(cant != 0 ? prneto + ImpresionDocumento::numero(f, QStringLiteral("IVAITMONTO")) / cant : prneto, 4,
                                                               Rounding::Half::AwayFromZero));
        // DTOITMONTO is a discount per unit, so putting it back takes the quantity: subtotal 180,
        // discount 10 and quantity 2 give 200. The discount sum below multiplies in the same way,
        // and the two must agree.
        f.insert(QStringLiteral("SUBTOTITLSINDTO"), ImpresionDocumento::numero(f, QStringLiteral("SUBTOTIT")) + cant * ImpresionDocumento::numero(f, QStringLiteral("DTOITMONTO")));
        f.insert(QStringLiteral("VOLUMEN"), volumen);
        // The order's article items find the line's warehouse under BODEGA.
        f.insert(QStringLiteral("BODEGA"), f.value(QStringLiteral("BODITEM")));
        m_sumas.cant += cant;
        m_sumas.princ += ImpresionDocumento::numero(f, QStringLiteral("PRINCIPALES"));
        m_sumas.alter += ImpresionDocumento::numero(f, QStringLiteral("ALTERNATIVAS"));
        // Added as the row gives it, without the quantity, unlike the discount on the next line;
        // PESO is treated the same way.
        m_sumas.consumo += ImpresionDocumento::numero(f, QStringLiteral("CONSUMO"));
        m_sumas.dtoit += ImpresionDocumento::numero(f, QStringLiteral("DTOITMONTO")) * cant;
        m_sumas.volumen += volumen;
        m_sumas.peso += ImpresionDocumento::numero(f, QStringLiteral("PESO"));
    }
    // Indexing row 0 of an empty list is invalid, and abra calls this before it checks whether any
    // row came back.
    if (m_filas.isEmpty()) return;
    FilaImpresion &h = m_filas[0];
    h.insert(QStringLiteral("SUMCANT"), m_sumas.cant);
    h.insert(QStringLiteral("SUMPRINC"), m_sumas.princ);
    h.insert(QStringLiteral("SUMALTER"), m_sumas.alter);
    h.insert(QStringLiteral("SUMCONSUMO"), m_sumas.consumo);
    h.insert(QStringLiteral("SUMDTOIT"), m_sumas.dtoit);
    // Each line's volume was already rounded to 4 places; rounding the sum again removes the
    // binary tail that adding doubles can leave, such as 0.30000000000000004.
    h.insert(QStringLiteral("SUMVOLUMEN"), Rounding::round(m_sumas.volumen, 4, Rounding::Half::AwayFromZero));
    h.insert(QStringLiteral("SUMPESO"), m_sumas.peso);
}

// value(0) yields an empty row when nothing is loaded, so this gives blank text instead of
// failing; numero and total lean on the same behaviour.
QString ImprRemision::prefijo() const
{
    return texto(m_filas.value(0).value(QStringLiteral("PREF")));
}

QString ImprRemision::numero() const
{
    return texto(m_filas.value(0).value(QStringLiteral("NUMERO")));
}

// Takes the document total from the row and does not add up the lines. The amount in words and the
// delivery rules both come through here, so they cannot differ from each other.
double ImprRemision::total() const
{
    return ImpresionDocumento::numero(m_filas.value(0), QStringLiteral("TOTALFAC"));
}

// Chooses which layout to use, not which number to print: with formato_base the layout is that of
// prefix "0000", while titles, file name and audit row keep the document's own prefix.
QString ImprRemision::prefijo_formato() const
{
    return formato_base ? QStringLiteral("0000") : prefijo();
}

// Prefix and number run together with no separator: prefix "A" and number "12" end in "Remision No
// A12.PDF". The same name is given to reglas as the file to deliver.
QString ImprRemision::archivo_pdf() const
{
    return AppPath::join(carpeta, QStringLiteral("\\Remision No ") + prefijo() + numero() + QStringLiteral(".PDF"));
}

OpcionesMotor ImprRemision::opciones() const
{
    // The sales variant comes first, and the lines below replace or extend only what differs for a
    // remission.
    OpcionesMotor o = VariantesMotor::ventas(imprimir_ceros);
    o.memo = observaciones_memo;
    // The delivery address of the order sits one line lower, whatever its DAFO_POSYVAR says.
    o.siguen_lineas = {QStringLiteral("DIRECCION ENTREGA PEDIDO"), QStringLiteral("BARRIO ENTREGA PEDIDO"),
                       QStringLiteral("CIUDAD ENTREGA PEDIDO")};
    // The mark and its reach are set only for a cancelled remission, so other prints do not pay
    // for the query. MAX over no layout rows is null, and then the reach keeps its default instead
    // of dropping to 0.
    if (m_anulado) {
        o.marcas_imagen << ImpresionDocumento::marca_anulado();
        const QVariant m = m_conn.scalar(QStringLiteral("SELECT MAX(DAFO_POSY) FROM FORMATO_DATOS WHERE TIDO_COD = 32 AND "
                                                        "DAFO_IMPRIME = 'S' AND PREF_PRE = ?"),
                                         {prefijo()});
        if (!m.isNull()) o.alcance_marcas = m.toInt();
    }
    return o;
}

// Performs a single rendering. The layout is loaded again on each call, so a change saved between
// two copies takes effect on the next one.
TrabajoImpresion::Resultado ImprRemision::rendere(bool segunda, const QString &pdf)
{
    const QString pref = prefijo_formato();
    // Kept in a member because detalle, called back by the engine during t.imprima(), passes it to
    // the photo and QR helpers. It must therefore be filled before printing starts and released
    // only once printing has returned.
    m_formato = Formato::cargue(m_conn, kRemision, pref);
    TrabajoImpresion t(m_conn, kRemision, pref, *this);
    t.tome_formato(m_formato);
    t.opciones = opciones();
    t.previsualizar = previsualizar;
    t.archivo_pdf = pdf;
    t.titulo = QStringLiteral("Remisión No. ") + prefijo() + numero();
    // Set for the second rendering only; the first leaves the job's own choice of printer in
    // place.
    if (segunda) t.clave_impresora = facturacion("REMISIONES", "CODIGO DE LA SEGUNDA IMPRESORA");
    // A remission's print counts no copy.
    if (pdf.isEmpty()) t.preparar = preparar;
    const TrabajoImpresion::Resultado r = t.imprima();
    m_formato.reset();
    return r;
}

// Collects what the caller should offer after a copy: the pending delivery and the article labels.
// It only queries and opens nothing itself. The queries are not guarded here, so imprima wraps the
// call.
ImprRemision::Seguimiento ImprRemision::seguimiento(bool pendiente) const
{
    Seguimiento s;
    if (pendiente) {
        // A FECHA that does not convert to a date gives an empty text, not a wrong day.
        s.fecha_pendiente = m_filas.value(0).value(QStringLiteral("FECHA")).toDate().toString(QStringLiteral("yyyy/MM/dd"));
        // Without a consolidated pending delivery there is nothing to print.
        s.pendiente = m_conn.scalar(QStringLiteral("SELECT MAX(COFA_IDORI) FROM CONSOLIDADO_FALTANTES WHERE COFA_TIPOORI = 40 AND "
                                                   "COFA_TIPODES = 32 AND COFA_IDDES = ? AND COFA_CANTCR <> 0"),
                                    {m_id})
                          .toLongLong();
    }
    // The setting is tested first, so with automatic labels off neither query runs. FIRST 1 is
    // enough because one marked article already calls for labels.
    if (rotulos_automaticos &&
        !m_conn.selectRow(QStringLiteral("SELECT FIRST 1 D.ARTI_COD FROM REMISIONES_VENTA_DETALLE D, ARTICULO A WHERE "
                                         "D.ARTI_COD = A.ARTI_COD AND A.ARTI_IMPLABF = 'S' AND D.REVT_ID = ?"),
                          {m_id})
             .isEmpty()) {
        const QVariantList r = m_conn.selectRow(QStringLiteral("SELECT PREF_PRE || REVT_NUMERO, REVT_NOMTERC FROM REMISIONES_VENTA "
                                                               "WHERE REVT_ID = ?"),
                                                {m_id});
        s.rotulos = true;
        // Prefix and number are joined by the query and the customer's name follows after a space,
        // as in "A12 NAME".
        s.texto_rotulo = texto(r.value(0)) + QLatin1Char(' ') + texto(r.value(1));
    }
    return s;
}

// Each copy is a full cycle of its own: layout check, rendering, audit row, second printer and
// follow-up. A copy that fails is skipped and the loop goes on, so the counters in the result can
// be lower than `copias`. With 0 copies nothing is rendered.
ImprRemision::Resultado ImprRemision::imprima(int copias, bool pendiente, const std::function<void(const Seguimiento &)> &tras_copia,
                                              const QString &pdf)
{
    Resultado res;
    // Read once before the loop, so all the copies of one call agree on whether there is a second
    // printer.
    const QString segunda = facturacion("REMISIONES", "CODIGO DE LA SEGUNDA IMPRESORA");
    for (int copia = 0; copia < copias; ++copia) {
        // Asks with the same prefix that rendere will load, so the check and the rendering cannot
        // look at different layouts.
        if (!Formato::existe(m_conn, kRemision, prefijo_formato())) {
            dialogs().warning(TrabajoImpresion::sin_formato());
            continue;
        }
        TrabajoImpresion::Resultado r = rendere(false, pdf);
        // A cancelled or failed print writes no audit row and opens nothing after it.
        if (r != TrabajoImpresion::Impreso) continue;
        ++res.renderizaciones;
        // The outcome of the guard is not used: paper already printed stays counted even if the
        // audit row fails. `auditadas` rises only after the commit, so it counts rows really
        // stored.
        FbConnection::guarded([&] {
            FbTransaction tra(m_conn);
            m_conn.execute(QStringLiteral("INSERT INTO AUDITORIA (TIDO_COD, AUDI_IDDOC, AUDI_OPER, AUDI_COD) VALUES (?, ?, 'I', ?)"),
                           {kAuditoriaRemision, m_id, prefijo() + numero()});
            tra.commit();
            ++res.auditadas;
        });
        // An empty setting or "Predeterminada" means there is no second printer. This rendering
        // adds to `renderizaciones` but writes no audit row: 3 copies with a second printer, all
        // printed, give 6 renderings and 3 audit rows. If it fails, the follow-up below still
        // happens.
        if (!segunda.isEmpty() && segunda != QLatin1String("Predeterminada") && rendere(true, pdf) == TrabajoImpresion::Impreso)
            ++res.renderizaciones;
        Seguimiento sg;
        // When the follow-up queries fail, this copy adds no entry and the callback is not run,
        // though its rendering and audit row stand. `seguimientos` may therefore be shorter than
        // the number of printed copies.
        if (!FbConnection::guarded([&] { sg = seguimiento(pendiente); })) continue;
        res.seguimientos << sg;
        if (tras_copia) tras_copia(sg);
    }
    // A PDF never asks the form to close. For paper, closing is the default: only an explicit "SI"
    // in the waiting setting keeps it open, and the answer does not depend on whether anything
    // printed.
    res.cerrar = pdf.isEmpty() &&
                 facturacion("DOCUMENTOS", "ESPERAR PARA IMPRIMIR VARIAS COPIAS DE LOS DOCUMENTOS") != QLatin1String("SI");
    return res;
}

// Runs the ordinary print with the object's own copies, pending flag and callback. Both tests are
// needed, because a rendering reported as done does not by itself show that the file is on disk;
// with `copias` at 0 the answer is false.
bool ImprRemision::imprima_pdf(const QString &archivo)
{
    return imprima(copias, pendiente, tras_copia, archivo).renderizaciones > 0 && QFile::exists(archivo);
}

ReglasEntrega ImprRemision::reglas() const
{
    const FilaImpresion &h = m_filas.value(0);
    // The shared document rules must be built first, because the assignments below overwrite
    // individual fields of that result with the remission's wording.
    ReglasEntrega r = documento(prefijo(), numero(), texto(h.value(QStringLiteral("NIT"))),
                                texto(h.value(QStringLiteral("VENDEDOR"))), total(), archivo_pdf());
    r.asunto = QStringLiteral("-REMISION No ");
    r.asunto_aviso = QStringLiteral("-REMISION No ");
    r.texto = QStringLiteral("Adjunto remision expedida a su nombre.");
    r.lineas_vacias = 1; // the order's separator and footer
    r.texto_aviso = QStringLiteral("Adjunto remisión expedida a su nombre por valor de ");
    r.aviso_al_vendedor = true;
    r.sin_correo = QStringLiteral("Debe configurar una cuenta de correo para el usuario.");
    r.sin_aviso = QStringLiteral("Debe configurar una cuenta de correo para notificar al cliente (pestaña de instrucciones al "
                                 "editar el cliente).");
    // The gateway's message with the PDF, as the return's.
    r.ruta_mensajeria = QStringLiteral("/send-message");
    r.miembro_numero.clear();
    r.mensaje = QString::fromUtf8("Estamado cliente, adjunto la remisión No. ") + prefijo() + numero() +
                QString::fromUtf8(" generada a su nombre. quedamos a su disposición para seguirle atendiendo.");
    return r;
}

// Looks a name up in order: row columns, queries, computed names and last the base class. An
// earlier step hides the later ones, so a name added to a table takes over from a branch below
// that has the same name.
Valor ImprRemision::encabezado(const QString &nombre, const ContextoImpresion &c)
{
    const FilaImpresion &h = fila_de(m_filas, 0);
    if (const ColumnaRemision *col = busque_item(std::begin(encabezadoRemision), std::end(encabezadoRemision), nombre))
        return valor(col->tipo, h.value(QLatin1String(col->columna)));
    if (const ConsultaRemision *q = busque_item(std::begin(consultasRemision), std::end(consultasRemision), nombre)) {
        QVariantList p;
        for (const char *n : q->parametros) {
            const QVariant v = QLatin1String(n) == QLatin1String("ID") ? QVariant(m_id) : h.value(QLatin1String(n));
            // A blank key ends the lookup before any query: a customer with no SUCUR gets no value
            // for "CONTACTO SUCURSAL" instead of a search with an empty code.
            if (v.isNull() || v.toString().trimmed().isEmpty()) return Valor::nada();
            p << v;
        }
        const QVariantList r = m_conn.selectRow(QString::fromLatin1(q->sql), p);
        // A row that is missing and a row whose column is blank both come out as no value.
        return texto_o_nada(r.isEmpty() ? QString() : texto(r.value(0)));
    }
    const QString pref = texto(h.value(QStringLiteral("PREF"))), num = texto(h.value(QStringLiteral("NUMERO"))),
                  nit = texto(h.value(QStringLiteral("NIT")));
    if (nombre == QLatin1String("NUMERO BARRAS")) return Valor::txt(QLatin1Char('*') + num + QLatin1Char('*'));
    if (nombre == QLatin1String("NIT BARRAS")) return Valor::txt(QLatin1Char('*') + nit + QLatin1Char('*'));
    // The number is padded with zeros to 6 places: prefix "A" and number "123" give *A000123*. A
    // longer number is kept whole, since rightJustified does not cut unless told to.
    if (nombre == QLatin1String("NUMERO COMPLETO BARRAS"))
        return Valor::txt(QLatin1Char('*') + pref + num.rightJustified(6, QLatin1Char('0')) + QLatin1Char('*'));
    if (nombre == QLatin1String("FECHA LETRAS")) return texto_o_nada(ImprFactura::fecha_letras(h.value(QStringLiteral("FECHA"))));
    if (nombre == QLatin1String("TOTAL FACTURA LETRAS")) return texto_o_nada(fdm ? fdm->numero_a_letras(total()) : QString());
    if (nombre == QLatin1String("OBSERVACIONES")) {
        const QString obs = texto(h.value(QStringLiteral("OBS")));
        // The memo setting changes only the kind of value. Unlike the names around it, an empty
        // note is still returned as a text or memo, not as no value.
        return observaciones_memo ? Valor::memo(obs) : Valor::txt(obs);
    }
    // A remission may consolidate several orders, so their customer order numbers are joined with
    // commas, as in "101,205". The query sets no order and repeated numbers are not removed.
    if (nombre == QLatin1String("ORDEN CLIENTE")) {
        QStringList r;
        for (const QVariantList &f : m_conn.select(QStringLiteral("SELECT P.PEDI_ORDENC FROM REMISIONES_VENTA R, CONSOLIDADO_FALTANTES C, "
                                                                  "PEDIDOS P WHERE R.REVT_CONSOLIDA = C.COFA_ID AND C.COFA_TIPOORI = 34 "
                                                                  "AND P.PEDI_ID = C.COFA_IDORI AND R.REVT_ID = ?"),
                                                   {m_id}))
            r << texto(f.value(0));
        return texto_o_nada(r.join(QLatin1Char(',')));
    }
    const struct
    {
        const char *nombre;
        int tipo;
        const char *columna;
    } cruces[] = {{"COTIZACION", 35, "COTIZACION"}, {"PEDIDO", 34, "PEDIDO"}, {"FACTURA", 31, "FACTURA"}};
    // The three names share one query and differ only in the target type. When no cross-reference
    // is found, the column of the row serves as the answer, so a document noted only there still
    // prints.
    for (const auto &k : cruces)
        if (nombre == QLatin1String(k.nombre)) {
            QStringList r;
            for (const QVariantList &f : m_conn.select(QStringLiteral("SELECT PREFIJO || NUMERO FROM CRUCES_DOCUMENTOS(32, ?, 'S') "
                                                                      "WHERE TIPODES = ?"),
                                                       {m_id, k.tipo}))
                r << texto(f.value(0));
            return texto_o_nada(r.isEmpty() ? texto(h.value(QLatin1String(k.columna))) : r.join(QLatin1Char(',')));
        }
    if (nombre == QLatin1String("FACTURA PENDIENTE")) {
        const QString pend = texto(h.value(QStringLiteral("PENDIENTE")));
        if (pend.isEmpty()) return Valor::nada();
        // The pending document comes as prefix and number in one text, and the last 6 characters
        // are the number: "AB000123" splits into "AB" and "000123". The max matters for texts
        // shorter than 6, because QString::left with a negative length returns the whole string,
        // which would then pass as the prefix.
        const QVariantList r = m_conn.selectRow(QStringLiteral("SELECT PEND_FACTURA FROM PENDIENTE_VENTAS WHERE PEND_NUMERO = ? AND PREF_PRE = ?"),
                                                {pend.right(6), pend.left(std::max<qsizetype>(0, pend.size() - 6))});
        return texto_o_nada(r.isEmpty() ? QString() : texto(r.value(0)));
    }
    return ImpresionDocumento::encabezado(nombre, c);
}

// Answers for the line in c.fila, trying the row's columns, then the article helpers shared with
// the order, then the names computed here. A name none of them knows gives an empty value, with no
// call to the base class.
Valor ImprRemision::detalle(const QString &nombre, const ContextoImpresion &c)
{
    // The engine can ask for a detail name with no line under way, and at() on such an index would
    // be out of bounds; an empty value is returned instead.
    if (c.fila < 0 || c.fila >= m_lineas) return {};
    const FilaImpresion &f = m_filas.at(c.fila);
    if (const ColumnaRemision *col = busque_item(std::begin(detalleRemision), std::end(detalleRemision), nombre))
        return valor(col->tipo, f.value(QLatin1String(col->columna)));
    // Being in the list does not guarantee an answer: if the order's helper returns nothing, the
    // search continues with the names below.
    if (contiene(std::begin(articuloRemision), std::end(articuloRemision), nombre))
        if (std::optional<Valor> v = ImprPedido::item_articulo(m_conn, nombre, f)) return *v;
    // Counts by position from 1, so row 0 prints "1". It follows the order in which the lines were
    // loaded, unlike "NUMERO ITEM", which prints the stored ITEM.
    if (nombre == QLatin1String("NUMERO RENGLON")) return Valor::txt(QString::number(c.fila + 1));
    if (nombre == QLatin1String("ARTICULO FOTO")) return ImprPedido::foto_articulo(m_conn, f.value(QStringLiteral("ARTICULO")), m_formato);
    if (nombre == QLatin1String("QR ARTICULO")) return ImprPedido::qr_articulo(m_conn, f, m_formato);
    // The rate's name is not taken from the row, so it is looked up by ITEM within this remission,
    // one query for each line that prints it.
    if (nombre == QLatin1String("TARIFA IVA"))
        return texto_o_nada(texto(m_conn.scalar(QStringLiteral("SELECT T.TAIV_CODNOM FROM TARIFA_IVA T JOIN REMISIONES_VENTA_DETALLE D ON "
                                                               "T.TAIV_COD = D.RVDE_TIVA WHERE D.RVDE_ITEM = ? AND D.REVT_ID = ?"),
                                                {f.value(QStringLiteral("ITEM")), m_id})));
    if (nombre == QLatin1String("OBSERVACIONES ITEM")) {
        const QString obs = texto(f.value(QStringLiteral("OBSITEM")));
        return observaciones_memo ? Valor::memo(obs) : Valor::txt(obs);
    }
    return {};
}
