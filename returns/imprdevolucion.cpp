/*
 * Prints one stored sales return, either as the return itself or, when a warehouse code is set, as
 * that warehouse's delivery order. abra() must run first: it loads the settings, the rows, the
 * line numbers and the accounting entries that later calls read from memory. During a render the
 * print job asks for each layout item by name through encabezado(), detalle() and contable(),
 * which try the column tables, then single-value queries, then computed names, then the base
 * class. imprima(), imprima_ordenes() and imprima_pdf() choose between the electronic
 * representation and the layout, and every layout render goes through rendere(). Header items come
 * from the first row, so an opening without rows is refused.
 */
#include "returns/imprdevolucion.h"

#include "einvoice/familiafe.h"
#include "einvoice/representacionfe.h"
#include "invoicing/imprfactura.h"
#include "platform/apppath.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "printing/formato.h"
#include "printing/itemscomunes.h"
#include "printing/notaelectronica.h"
#include "printing/variantesmotor.h"
#include "sales/imprpedido.h"
#include "shell/dm.h"
#include "shell/montoletras.h"
#include "shell/principal.h"

#include <QDate>
#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QTime>

namespace {

// The return's document type. A delivery order still uses it for its registration data and copy
// name, because both belong to the return.
constexpr int kDevolucion = 33;
// The type under which delivery-order layouts are stored, with the warehouse code in the place of
// the prefix.
constexpr int kOrdenEntrega = 333;

// Ties a layout item's name to a column of the IMPR_DEVOLUCION row and to the kind of value it
// prints as. Adding a plain column to the vocabulary takes one more entry and no new branch.
struct Columna
{
    const char *nombre;
    Valor::Tipo tipo;
    const char *columna;
};

// Header items, read from the first row. This table is searched before any other source, so a name
// entered here hides a query or computed branch of the same name further down. "TOTAL A PAGAR",
// for instance, prints TOTALPAGAR as currency.
const Columna encabezadoDevolucion[] = {
    {"PREFIJO", Valor::Texto, "PREF"}, {"NUMERO", Valor::Texto, "NUMERO"}, {"FECHA", Valor::Texto, "FECHA"},
    {"HORA", Valor::Texto, "HORA"}, {"NIT", Valor::Texto, "NIT"}, {"DV", Valor::Texto, "DV"},
    {"TERCERO NOMBRE", Valor::Texto, "NOMTERCERO"}, {"CLIENTE CODIGO", Valor::Texto, "CODIGOCL"},
    {"CLIENTE SUCURSAL", Valor::Texto, "SUCUR"}, {"TERCERO DIRECCION", Valor::Texto, "DIRECCION"},
    {"TERCERO CIUDAD", Valor::Texto, "CIUDAD"}, {"TERCERO TELEFONO", Valor::Texto, "TELEFONO"},
    {"TERCERO CONTACTO", Valor::Texto, "CONTACTO"}, {"TERCERO FAX", Valor::Texto, "FAX"},
    {"TERCERO CELULAR", Valor::Texto, "CEL"}, {"ZONA CODIGO", Valor::Texto, "ZONACOD"},
    {"ZONA NOMBRE", Valor::Texto, "ZONANOM"}, {"VENDEDOR", Valor::Texto, "VENDEDOR"},
    {"NOMBRE VENDEDOR", Valor::Texto, "NOMVENDEDOR"}, {"PUNTO DE VENTA", Valor::Texto, "PUNTOVTA"},
    {"NOMBRE PUNTO VENTA", Valor::Texto, "NOMPUNTOVTA"}, {"BODEGA", Valor::Texto, "CODBODEGA"},
    {"NOMBRE BODEGA", Valor::Texto, "NOMBODEGA"}, {"FACTURA", Valor::Texto, "FACTURA"},
    {"CUFE", Valor::Texto, "CUFE"}, {"FECHA FACTURA", Valor::Texto, "FECFACDIAN"},
    {"REFERENCIA CLIENTE", Valor::Texto, "PACIENTE"}, {"REFERENCIA NOMBRE", Valor::Texto, "NOMPACIENTE"},
    {"VEHICULO", Valor::Texto, "VEHICULO"},
    {"REMISION", Valor::Texto, "REMISION"}, {"MOTIVO DEVOLUCION", Valor::Texto, "MOTIVO"},
    {"AUTORIZACION", Valor::Texto, "AUTORIZACION"}, {"PAGINAS TOTALES", Valor::Texto, "PAGTOTAL"},
    {"VALOR FLETE", Valor::Moneda, "VRFLETE"}, {"SUBTOTAL", Valor::Moneda, "SUBTOTAL"},
    {"SUBTOTAL NETO", Valor::Moneda, "SUBTOTALNETO"}, {"SUBTOTAL MAS DESCUENTO ITEM", Valor::Moneda, "SUBTMASDTO"},
    {"SUBTOTAL SIN IMPTOS", Valor::Moneda, "TOTALSINCONS"}, {"DESCUENTO PIE MONTO", Valor::Moneda, "DTOMONTO"},
    {"VALOR ADICIONAL", Valor::Moneda, "ADICIONAL"}, {"IVA TOTAL", Valor::Moneda, "IVAMONTO"},
    {"DECRETO 2799", Valor::Moneda, "DEC2799"}, {"RETEFUENTE MONTO", Valor::Moneda, "RTEFTEMONTO"},
    {"RETENCION IVA MONTO", Valor::Moneda, "RTEIVAMONTO"}, {"RETENCION ICA MONTO", Valor::Moneda, "RTEICAMONTO"},
    {"RETENCION CREE MONTO", Valor::Moneda, "RTECREEM"},
    {"VALOR EXTRA", Valor::Moneda, "EXTRA"}, {"TOTAL FACTURA", Valor::Moneda, "TOTALFAC"},
    {"TOTAL A PAGAR", Valor::Moneda, "TOTALPAGAR"}, {"TOTAL CONSUMO", Valor::Moneda, "TOTCONSUMO"},
    {"BASE INALC", Valor::Moneda, "SUMAINALC"}, {"TOTAL INALC", Valor::Moneda, "TOTINALC"},
    {"TOTAL IMP BEBIDAS AZUCARADAS", Valor::Moneda, "TOTIMPBA"}, {"TOTAL IMP ULTRAPROCESADOS", Valor::Moneda, "TOTIMPUP"},
    {"TOTAL IMPUESTO BOLSA", Valor::Moneda, "TOTIMPBOLSA"},
    {"SUMA DESCUENTOS ITEM", Valor::Moneda, "SUMDTOIT"}, {"SUMA EXENTOS", Valor::Moneda, "SUMAEX"},
    {"SUMA GRAVADOS", Valor::Moneda, "SUMAGR"}, {"TRM", Valor::Numero, "TRM"},
    {"PESO REMISION", Valor::Numero, "SUMPESO"}, {"SUMA CANTIDADES", Valor::Numero, "SUMCANT"},
    {"SUMA PRINCIPALES", Valor::Numero, "SUMPRINC"}, {"SUMA ALTERNATIVAS", Valor::Numero, "SUMALTER"},
    {"NUMERO DE ITEMS", Valor::Numero, "NUMITEMS"}, {"DESCUENTO PIE PORCENTAJE", Valor::Porcentaje, "DTOPORC"},
    {"RETEFUENTE PORCENTAJE", Valor::Porcentaje, "RTEFTEPORC"}, {"RETENCION IVA PORCENTAJE", Valor::Porcentaje, "RTEIVAPORC"},
    {"RETENCION ICA PORCENTAJE", Valor::Porcentaje, "RTEICAPORC"},
    {"RETENCION CREE PORCENTAJE", Valor::Porcentaje, "RTECREEP"},
};

// Line items, read from the row being printed. The kind given here is the return's: "SUBTOTAL
// ITEM" is a plain number and "TOTAL ITEM" is currency, and a delivery order swaps the two in
// detalle().
const Columna detalleDevolucion[] = {
    {"ARTICULO CODIGO", Valor::Texto, "ARTICULO"}, {"ARTICULO DESCRIPCION", Valor::Texto, "ARTIDES"},
    {"NUMERO ITEM", Valor::Texto, "ITEM"}, {"ARTICULO CODIGO BARRAS", Valor::Texto, "CODBAR"},
    {"LOTE", Valor::Texto, "LOTE"}, {"UNIDAD", Valor::Texto, "UNIDAD"}, {"REFERENCIA ITEM", Valor::Texto, "REFITEM"},
    {"BODEGA ITEM", Valor::Texto, "BODITEM"}, {"ARTICULO GRUPO", Valor::Texto, "GRUPO"},
    {"ARTICULO SUBGRUPO", Valor::Texto, "SUBGRUPO"}, {"ARTICULO MARCA", Valor::Texto, "MARCA"},
    {"ARTICULO FABRICANTE", Valor::Texto, "FABR"}, {"GRUPO NOMBRE", Valor::Texto, "NOMGRUPO"},
    {"SUBGRUPO NOMBRE", Valor::Texto, "NOMSUBG"}, {"MARCA NOMBRE", Valor::Texto, "NOMMARCA"},
    {"FABRICANTE NOMBRE", Valor::Texto, "NOMFABR"}, {"ARTICULO PESO", Valor::Texto, "PESO"},
    {"ARTICULO ANCHO", Valor::Texto, "ANCHO"}, {"ARTICULO ALTO", Valor::Texto, "ALTO"},
    {"ARTICULO LARGO", Valor::Texto, "LARGO"}, {"PRECIO UNITARIO", Valor::Moneda, "PRUNIT"},
    {"DESCUENTO ITEM MONTO", Valor::Moneda, "DTOITMONTO"}, {"PRECIO NETO", Valor::Moneda, "PRNETO"},
    {"PRECIO NETO SIN IVA", Valor::Moneda, "PRNETOSINIVA"}, {"PRECIO NETO MAS IVA", Valor::Moneda, "NETOMASIVA"},
    {"IVA ITEM MONTO", Valor::Moneda, "IVAITMONTO"}, {"IMPOCONSUMO ITEM", Valor::Moneda, "CONSUMO"},
    {"INALC ITEM", Valor::Moneda, "INALC"}, {"TOTAL ITEM", Valor::Moneda, "TOTAL"},
    {"CANTIDAD", Valor::Numero, "CANT"}, {"CANTIDAD CAJAS", Valor::Numero, "ALTERNATIVAS"},
    {"CANTIDAD UNIDADES", Valor::Numero, "PRINCIPALES"}, {"SUBTOTAL ITEM", Valor::Numero, "SUBTOTIT"},
    {"DESCUENTO 1 MONTO", Valor::Numero, "DTOIT1M"}, {"DESCUENTO 2 MONTO", Valor::Numero, "DTOIT2M"},
    {"DESCUENTO 3 MONTO", Valor::Numero, "DTOIT3M"}, {"IMP BEBIDAS ITEM", Valor::Numero, "ITIMPBA"},
    {"IMP ULTRAPROCESADOS ITEM", Valor::Numero, "ITIMPUPM"}, {"IMP ULTRAPROCESADOS PORC", Valor::Numero, "ITIMPUPP"},
    {"SUBTOTAL ITEM SIN DESCUENTO", Valor::Numero, "SUBTOTITLSINDTO"},
    {"DESCUENTO ITEM PORCENTAJE", Valor::Porcentaje, "DTOITPORC"}, {"DESCUENTO 1 PORCENTAJE", Valor::Porcentaje, "DTOIT1"},
    {"DESCUENTO 2 PORCENTAJE", Valor::Porcentaje, "DTOIT2"}, {"DESCUENTO 3 PORCENTAJE", Valor::Porcentaje, "DTOIT3"},
    {"IVA ITEM PORCENTAJE", Valor::Porcentaje, "IVAPORC"},
};

// A lookup of one value: its SQL and the row columns (or "ID") its markers take.
struct Consulta
{
    const char *nombre;
    // The markers are positional, so the parameter names must follow the order and count of the
    // question marks.
    const char *sql;
    std::initializer_list<const char *> parametros;
};

// Header values that the row does not carry, each read with its own query when the item is asked
// for. "ID" stands for the return's id and any other parameter names a column of the first row, so
// a misspelt column would bind a null and find nothing.
const Consulta consultasEncabezado[] = {
    {"FECHA DIAN", "SELECT DEVT_FECHADIAN FROM DEVOLUCIONES_VENTAS WHERE DEVT_ID = ?", {"ID"}},
    {"CLIENTE NOMBRE", "SELECT TERC_NOM FROM TERCEROS WHERE TERC_NIT = ?", {"NIT"}},
    {"OBSERVACIONES SUCURSAL", "SELECT CLSU_OBS FROM CLIENTE_SUCURSALES WHERE TERC_NIT = ? AND CLCU_COD = ?", {"NIT", "SUCUR"}},
    {"CONTACTO SUCURSAL", "SELECT CLSU_CONTACTO FROM CLIENTE_SUCURSALES WHERE TERC_NIT = ? AND CLCU_COD = ?", {"NIT", "SUCUR"}},
    {"TERCERO DIRECCION PRINCIPAL", "SELECT TERC_DIR FROM TERCEROS WHERE TERC_NIT = ?", {"NIT"}},
    {"TERCERO CORREO", "SELECT TERC_EMAIL FROM TERCEROS WHERE TERC_NIT = ?", {"NIT"}},
    {"CORREO CARTERA", "SELECT CLIE_MAILCART FROM CLIENTES WHERE TERC_NIT = ?", {"NIT"}},
    {"CORREO FACTURA ELECTRONICA", "SELECT TERC_EMAILFE FROM TERCEROS WHERE TERC_NIT = ?", {"NIT"}},
    {"TERCERO ACTIVIDAD ECONOMICA", "SELECT TERC_ACTIVIDAD FROM TERCEROS WHERE TERC_NIT = ?", {"NIT"}},
    {"TERCERO CODIGO CIUDAD", "SELECT CIUD_COD FROM TERCEROS WHERE TERC_NIT = ?", {"NIT"}},
    {"CLIENTE GRUPO", "SELECT G.GRCA_NOMBRE FROM GRUPO_CARTERA G, CLIENTES C WHERE C.GRCA_COD = G.GRCA_COD AND C.TERC_NIT = ?", {"NIT"}},
    {"VENDEDOR TELEFONOS", "SELECT VEND_TELEFONOS FROM VENDEDORES WHERE VEND_COD = ?", {"VENDEDOR"}},
    {"VENDEDOR CORREO", "SELECT VEND_EMAIL FROM VENDEDORES WHERE VEND_COD = ?", {"VENDEDOR"}},
    {"VENDEDOR DIRECCION", "SELECT VEND_DIRECCION FROM VENDEDORES WHERE VEND_COD = ?", {"VENDEDOR"}},
    {"CONDUCTOR VEHICULO", "SELECT VEHI_CONDUCTOR FROM VEHICULOS WHERE VEHI_COD = ?", {"VEHICULO"}},
    {"NOMBRE CONDUCTOR VEHICULO",
     "SELECT T.TERC_NOM FROM VEHICULOS V, TERCEROS T WHERE T.TERC_NIT = V.VEHI_CONDUCTOR AND V.VEHI_COD = ?", {"VEHICULO"}},
    {"MONEDA", "SELECT M.TIMO_CODISO FROM DEVOLUCIONES_VENTAS F, TIPOS_MONEDA M WHERE F.DEVT_ID = ? AND F.DEVT_MONEDA = M.TIMO_COD", {"ID"}},
};

// The same for line items. These queries run again on each row that prints the item, so a layout
// with several of them costs that many reads per line. "TARIFA IVA" binds ITEM before ID because
// its SQL asks for the line first.
const Consulta consultasDetalle[] = {
    {"ARTICULO DESCRIPCION CORTA", "SELECT ARTI_DESCORTA FROM ARTICULO WHERE ARTI_COD = ?", {"ARTICULO"}},
    {"ARTICULO INVIMA", "SELECT ARTI_INVIMA FROM ARTICULO WHERE ARTI_COD = ?", {"ARTICULO"}},
    {"ARTICULO CUM", "SELECT ARTI_CUM FROM ARTICULO WHERE ARTI_COD = ?", {"ARTICULO"}},
    {"ARTICULO IUM", "SELECT ARTI_IUM FROM ARTICULO WHERE ARTI_COD = ?", {"ARTICULO"}},
    {"ARTICULO DESC. ADICIONAL", "SELECT ARTI_OBS FROM ARTICULO WHERE ARTI_COD = ?", {"ARTICULO"}},
    {"ARTICULO BARRAS", "SELECT FIRST 1 COBA_COD FROM BARRAS_ARTICULO WHERE COBA_ACTIVO = 'S' AND ARTI_COD = ? AND COBA_UNIDAD = ?",
     {"ARTICULO", "UNIDAD"}},
    {"TARIFA IVA", "SELECT T.TAIV_CODNOM FROM TARIFA_IVA T, DEVOLUCIONES_VENTAS_DETALLE DD WHERE T.TAIV_COD = DD.DVDE_TIVA "
                   "AND DD.DVDE_ITEM = ? AND DD.DEVT_ID = ?", {"ITEM", "ID"}},
};

// The article's items the order print also knows (regulatory data, its address).
const char *const articuloDevolucion[] = {"ARTICULO NIVEL RIESGO", "ARTICULO INVIMA RIESGO", "ARTICULO CODIGO ATC",
                                          "ARTICULO CONTROLADO", "ARTICULO REGULADO", "ARTICULO VALOR REGULADO",
                                          "URL ARTICULO"};

// The delivery order's smaller vocabulary: any other item prints nothing on it.
const QStringList &itemsEncabezadoOrden()
{
    // Built once, on the first call, and shared by later orders. encabezado() tests a name against
    // it before running any query.
    static const QStringList l = [] {
        QStringList n{"PREFIJO", "NUMERO", "NUMERO BARRAS", "NUMERO COMPLETO BARRAS", "FECHA", "FECHA LETRAS", "FACTURA",
                      "FECHA FACTURA", "REMISION", "NIT", "NIT BARRAS", "TERCERO NOMBRE", "CLIENTE NOMBRE", "DV",
                      "TERCERO DIRECCION", "TERCERO DIRECCION PRINCIPAL", "TERCERO CIUDAD PRINCIPAL",
                      "TERCERO TELEFONO PRINCIPAL", "TERCERO CONDICIONES", "TERCERO CIUDAD", "TERCERO TELEFONO",
                      "TERCERO CONTACTO", "TERCERO FAX", "TERCERO CELULAR", "CLIENTE OBSERVACIONES", "CLIENTE GRUPO",
                      "CLIENTE LISTA", "CLIENTE CODIGO", "ZONA CODIGO", "ZONA NOMBRE", "VENDEDOR", "NOMBRE VENDEDOR",
                      "PUNTO DE VENTA", "NOMBRE PUNTO VENTA", "BODEGA", "NOMBRE BODEGA", "REFERENCIA CLIENTE",
                      "REFERENCIA NOMBRE", "OBSERVACIONES", "ORDEN DEL CLIENTE", "COMISION_PORCENTAJE", "COMISION_MONTO",
                      "SUBTOTAL", "SUBTOTAL SIN IMPTOS", "SUBTOTAL NETO", "SUBTOTAL MAS DESCUENTO ITEM",
                      "DESCUENTO PIE PORCENTAJE", "DESCUENTO PIE MONTO", "VALOR ADICIONAL", "IVA TOTAL",
                      "RETEFUENTE PORCENTAJE", "RETEFUENTE MONTO", "RETENCION IVA PORCENTAJE", "RETENCION IVA MONTO",
                      "RETENCION ICA PORCENTAJE", "RETENCION ICA MONTO", "RETENCION CREE PORCENTAJE",
                      "RETENCION CREE MONTO", "VALOR EXTRA", "TOTAL FACTURA", "TOTAL A PAGAR", "TOTAL FACTURA LETRAS",
                      "TOTAL A PAGAR LETRAS", "TOTAL CONSUMO", "BASE INALC", "TOTAL INALC", "SUMA DESCUENTOS ITEM",
                      "PESO FACTURA", "SUMA EXENTOS", "SUMA CANTIDADES", "SUMA GRAVADOS", "NOMBRE COPIA",
                      "NOMBRE USUARIO", "CODIGO USUARIO", "NUMERO PAGINA", "PAGINAS TOTALES", "NUMERO DE ITEMS",
                      "FECHA REGISTRO", "HORA REGISTRO", "USUARIO REGISTRO", "NOMBRE COMPANIA", "DIR COMPANIA",
                      "TELS COMPANIA", "NIT COMPANIA", "ENCABEZA COMPANIA", "LOGO COMPANIA"};
        // Only rates 1 to 5 are admitted on an order, while the return itself answers 0 to 14.
        // "SUMA TARIFA 6" therefore prints on a return and stays blank on an order.
        for (int i = 1; i <= 5; ++i) n << QStringLiteral("SUMA TARIFA %1").arg(i) << QStringLiteral("IVA TARIFA %1").arg(i);
        return n;
    }();
    return l;
}

const QStringList &itemsDetalleOrden()
{
    // The line items a delivery order admits. A new item in the return's tables does not reach the
    // order until its name is added here too.
    static const QStringList l{
        "ARTICULO CODIGO", "ARTICULO DESCRIPCION", "CANTIDAD", "NUMERO ITEM", "ARTICULO CODIGO BARRAS", "ARTICULO INVIMA",
        "ARTICULO CUM", "ARTICULO BARRAS", "ARTICULO DESC. ADICIONAL", "LOTE", "SERIALES", "UNIDAD", "FACTOR CANTIDAD",
        "REFERENCIA ITEM", "BODEGA ITEM", "NOMBRE BODEGA ITEM", "STAND ITEM", "PRECIO UNITARIO",
        "DESCUENTO ITEM PORCENTAJE", "DESCUENTO ITEM MONTO", "DESCUENTO ITEM TOTAL", "PRECIO NETO", "PRECIO NETO SIN IVA",
        "PRECIO NETO MAS IVA", "IVA ITEM PORCENTAJE", "IVA ITEM MONTO", "IMPOCONSUMO ITEM", "INALC ITEM",
        "SUBTOTAL ITEM SIN DESCUENTO", "SUBTOTAL ITEM", "TOTAL ITEM", "ARTICULO GRUPO", "ARTICULO SUBGRUPO",
        "ARTICULO MARCA", "GRUPO NOMBRE", "SUBGRUPO NOMBRE", "MARCA NOMBRE", "OBSERVACIONES ITEM", "ARTICULO FOTO",
        "ARTICULO PESO", "ARTICULO ANCHO", "ARTICULO ALTO", "ARTICULO LARGO"};
    return l;
}

// Exact, case-sensitive search that gives the first match, or null when the name is not in the
// table. It is a template because Columna and Consulta share only the nombre field.
template <typename T> const T *busque_item(const T *begin, const T *end, const QString &nombre)
{
    for (const T *i = begin; i != end; ++i)
        if (nombre == QLatin1String(i->nombre)) return i;
    return nullptr;
}

} // namespace

// Opens the return itself. m_bodega stays empty, and that emptiness is what the other methods test
// to tell a return from a delivery order. Without a main window the PDF folder is left empty.
ImprDevolucion::ImprDevolucion(FbConnection &conn, qint64 id) : ImpresionDocumento(conn, kDevolucion, id)
{
    carpeta = principal ? principal->Diraplicacion_silenciosa() : QString();
}

// Opens the delivery order of one warehouse of the return. The code must not be empty: the type
// would be the order's, yet the methods that test m_bodega would behave as for the return.
ImprDevolucion::ImprDevolucion(FbConnection &conn, qint64 id, const QString &bodega)
    : ImpresionDocumento(conn, kOrdenEntrega, id), m_bodega(bodega)
{
    carpeta = principal ? principal->Diraplicacion_silenciosa() : QString();
}

// Reads a setting of the billing module, trimmed. Without the data module it gives an empty
// string, so a test for "SI" fails and a test against "NO" passes; each caller's default follows
// from which test it uses.
QString ImprDevolucion::facturacion(const char *categoria, const char *propiedad) const
{
    return fdm ? fdm->configuracion(QStringLiteral("FACTURACION"), QLatin1String(categoria), QLatin1String(propiedad)).trimmed()
               : QString();
}

// Reads the settings and all rows, and gives false when the database read fails or there is
// nothing to print. extranjera and orden_grupo shape the queries and must be set before the call;
// the options read from settings, such as previsualizar, are overwritten here and can only be
// changed after it.
bool ImprDevolucion::abra()
{
    // The preview setting belongs to the module that is running, not to billing, hence this
    // separate name. Without the data module the preview stays off.
    const QString modulo = fdm ? fdm->modulo : QStringLiteral("FACTURACION");
    imprimir_ceros = facturacion("DOCUMENTOS", "IMPRIMIR CANTIDADES Y PRECIOS EN CERO") == QLatin1String("SI");
    observaciones_memo = facturacion("DOCUMENTOS", "IMPRIMIR CAMPO OBSERVACIONES COMO TIPO MEMO") == QLatin1String("SI");
    seriales_memo = facturacion("DOCUMENTOS", "IMPRIMIR DESCRIPCION ADICIONAL DE ARTICULO COMO MEMO O TEXTO") == QLatin1String("MEMO");
    // A missing setting means yes here, the opposite of the "SI" tests around it: only an explicit
    // "NO" turns the warehouse orders off.
    orden_entrega = facturacion("FACTURAS", "GENERAR ORDEN DE ENTREGA POR BODEGA AL IMPRIMIR") != QLatin1String("NO");
    previsualizar = fdm && fdm->configuracion(modulo, QStringLiteral("GENERAL"),
                                              QStringLiteral("PREVISUALIZAR IMPRESION DE DOCUMENTOS")) == QLatin1String("SI");
    modo_pruebas = NotaElectronica::modo_pruebas();
    if (!FbConnection::guarded([&] {
            FbTransaction lectura(m_conn, FbTransaction::KeptReadScope); // the return's reads in one transaction
            // A null mark reads as an empty string, so the return counts as annulled only when the
            // column holds "S".
            m_anulada = m_conn.scalar(QStringLiteral("SELECT DEVT_ANULADO FROM DEVOLUCIONES_VENTAS WHERE DEVT_ID = ?"), {m_id})
                            .toString() == QLatin1String("S");
            // Grouping needs both the caller's flag and the setting. Otherwise no ORDER BY is
            // added and the rows keep the order in which the procedure delivers them.
            const QString orden = orden_grupo && facturacion("DOCUMENTOS", "ORDENAR ITEMS POR CODIGO DE ARTICULO") == QLatin1String("GRUPO")
                                      ? QStringLiteral(" ORDER BY GRUPO, ARTIDES")
                                      : QString();
            // The procedure's second argument asks for the figures in foreign currency ("S") or
            // not ("N"). An order adds a filter on the line's warehouse, so the row set, and what
            // is computed from it below, covers that warehouse alone.
            if (m_bodega.isEmpty())
                lea_filas(QStringLiteral("SELECT * FROM IMPR_DEVOLUCION(?, ?)") + orden, {m_id, extranjera ? "S" : "N"});
            else
                lea_filas(QStringLiteral("SELECT * FROM IMPR_DEVOLUCION(?, ?) WHERE BODITEM = ?") + orden,
                          {m_id, extranjera ? "S" : "N", m_bodega});
            // A first row without a prefix, when no lines were counted, is an empty answer and not
            // a return. Dropping it lets the empty check below warn instead of printing a blank
            // document. A return that has its prefix but no lines is kept.
            if (m_lineas == 0 && !m_filas.isEmpty() && m_filas.first().value(QStringLiteral("PREF")).isNull()) m_filas.clear();
            // The totals of main and alternative units are computed from the loaded rows, not read
            // from the database.
            const ImprFactura::Totales t = ImprFactura::calcule(m_filas, false);
            // Storing both sums in the first row under column names lets the header table serve
            // "SUMA PRINCIPALES" and "SUMA ALTERNATIVAS" like any other column. The guard matters
            // because index 0 does not exist in an empty list.
            if (!m_filas.isEmpty()) m_filas[0].insert(QStringLiteral("SUMPRINC"), t.SumPrinc), m_filas[0].insert(QStringLiteral("SUMALTER"), t.SumAlter);
            // Numbers only the rows that carry an article code; the rest get 0, which "NUMERO
            // RENGLON" prints as blank. Rows of article, description, article give 1, 0, 2. The
            // list runs parallel to m_filas, so both must be rebuilt together.
            m_renglon.clear();
            int renglon = 0;
            for (const FilaImpresion &f : std::as_const(m_filas)) {
                const bool articulo = !texto(f.value(QStringLiteral("ARTICULO"))).isEmpty();
                m_renglon << (articulo ? ++renglon : 0);
            }
            // Printed in a foreign currency: the return's own, else its invoice's.
            m_moneda_letras.clear();
            if (extranjera) {
                // The left join keeps the return's row even when it has no invoice, so its own
                // currency is still found.
                const QVariantList m = m_conn.selectRow(QStringLiteral("SELECT D.DEVT_MONEDA, F.FACT_MONEDA FROM DEVOLUCIONES_VENTAS D LEFT "
                                                                       "JOIN FACTURAS F ON F.FACT_ID = D.DEVT_FACTID WHERE D.DEVT_ID = ?"),
                                                        {m_id});
                // Only a null currency on the return falls back to the invoice's. An empty
                // m_moneda_letras, as when printing in local currency, is what the amounts in
                // words then receive.
                m_moneda_letras = ImprFactura::nombre_moneda_letras(m_conn, m.value(0).isNull() ? m.value(1).toString() : m.value(0).toString());
            }
            // The accounting entries of both books are loaded with the rows, so counting and
            // printing them later needs no further query and both see the same data.
            m_contablesC = lea(m_conn, QStringLiteral("SELECT * FROM IMPR_CONTABILIZACION(33, ?, 'C')"), {m_id});
            m_contablesN = lea(m_conn, QStringLiteral("SELECT * FROM IMPR_CONTABILIZACION(33, ?, 'N')"), {m_id});
        }))
        return false;
    // This also catches an order whose warehouse has no lines on the return, and it shows the same
    // message.
    if (m_filas.isEmpty()) {
        dialogs().warning(QStringLiteral("No se encontró la devolución a imprimir."));
        return false;
    }
    return true;
}

// This and the next getters read the first row. value(0) gives an empty row instead of failing
// when nothing has been loaded.
QString ImprDevolucion::prefijo() const { return texto(m_filas.value(0).value(QStringLiteral("PREF"))); }
QString ImprDevolucion::numero() const { return texto(m_filas.value(0).value(QStringLiteral("NUMERO"))); }
// The qualified name is needed because this class's own numero(), without arguments, hides the
// base function that reads a number from a row.
double ImprDevolucion::trm() const { return ImpresionDocumento::numero(m_filas.value(0), QStringLiteral("TRM")); }
// Whether the choice of foreign currency is offered. It is hidden only when the stored rate is
// exactly 1; a null rate leaves it visible. The value comes from the table, so it does not depend
// on the loaded rows.
bool ImprDevolucion::moneda_visible() const
{
    const QVariant t = m_conn.scalar(QStringLiteral("SELECT DEVT_TRM FROM DEVOLUCIONES_VENTAS WHERE DEVT_ID = ?"), {m_id});
    return t.isNull() || t.toDouble() != 1;
}

// Only an explicit "SI" makes foreign currency the starting choice.
bool ImprDevolucion::moneda_predeterminada() const
{
    return facturacion("FACTURAS", "IMPRIMIR EN MONEDA EXTRANJERA DE FORMA PREDETERMINADA SI TRM DIFERENTE DE 1") == QLatin1String("SI");
}

// The document's total before withholdings are taken as the amount to pay: it reads TOTALFAC, the
// column behind "TOTAL FACTURA", and not TOTALPAGAR. reglas() passes it on for the delivery.
double ImprDevolucion::total() const { return ImpresionDocumento::numero(m_filas.value(0), QStringLiteral("TOTALFAC")); }

// Gives the return's electronic code, or an empty string when it has none. Outside a render it is
// read afresh on each call, because the code can be stored after abra() loaded the rows.
QString ImprDevolucion::cude() const
{
    // The cache is an optional, not a bare string, so that a code found to be empty also counts as
    // read and is not queried again for each item of the same render.
    if (m_renderizando && m_cude) return *m_cude;
    FbTransaction lectura(m_conn, FbTransaction::KeptReadScope);
    const QString c =
        m_conn.scalar(QStringLiteral("SELECT DEVT_NRONCE FROM DEVOLUCIONES_VENTAS WHERE DEVT_ID = ?"), {m_id}).toString().trimmed();
    if (m_renderizando) m_cude = c;
    return c;
}

// Picks the layout in a fixed order: the warehouse, then foreign currency, then the general
// layout, then the return's own prefix. With both extranjera and formato_general set, "EXTR" wins.
QString ImprDevolucion::prefijo_formato() const
{
    // No fallback from the return's prefix to the general layout: only the box or F10 reach it.
    if (!m_bodega.isEmpty()) return m_bodega;
    if (extranjera) return QStringLiteral("EXTR");
    return formato_general ? QStringLiteral("0000") : prefijo();
}

// The document name handed to the electronic representation. A numeric number loses its leading
// zeros: prefix "DV" and number "000123" give "Devolucion No DV123". A number that is not an
// integer, or too large for 64 bits, is kept as it stands.
QString ImprDevolucion::nombre_pdf() const
{
    QString n = numero();
    bool ok = false;
    const qlonglong v = n.toLongLong(&ok);
    if (ok) n = QString::number(v);
    return QStringLiteral("Devolucion No ") + prefijo() + n;
}

// The path used for delivery. Unlike nombre_pdf() it keeps the number as stored, so "000123" stays
// "DV000123.PDF" at the end; the two names are not interchangeable.
QString ImprDevolucion::archivo_pdf() const
{
    return AppPath::join(carpeta, QStringLiteral("\\Devolucion No ") + prefijo() + numero() + QStringLiteral(".PDF"));
}

// Gathers the note's data for the QR text from the first row and the company's tax number. The
// amounts are the document's own, so the text does not change with the line being printed.
QString ImprDevolucion::texto_qr() const
{
    const FilaImpresion &f = fila_de(m_filas, 0);
    const auto n = [&](const char *c) { return ImpresionDocumento::numero(f, QLatin1String(c)); };
    NotaElectronica::DatosQr d;
    d.documento = NotaElectronica::DocumentoQr::Nota;
    d.prefijo = prefijo();
    d.numero = numero();
    d.fecha = f.value(QStringLiteral("FECHA")).toDate();
    const QTime hora = f.value(QStringLiteral("HORA")).toTime();
    // A missing or unreadable time leaves the field at its default instead of writing an invalid
    // text.
    if (hora.isValid()) d.hora = hora.toString(QStringLiteral("HH:mm:ss"));
    d.nit_emisor = principal ? principal->nit_compania : QString();
    d.nit_receptor = texto(f.value(QStringLiteral("NIT")));
    d.valor = n("SUBTOTAL");
    // VAT travels apart from the other taxes. With 1900 of VAT, 800 of consumption tax and 50 for
    // bags, iva is 1900 and otros is 850.
    d.iva = n("IVAMONTO");
    // The return's taxes other than VAT, not one line's: consumption, bags, sugary drinks, ultra-processed.
    d.otros = n("TOTCONSUMO") + n("TOTIMPBOLSA") + n("TOTINALC") + n("TOTIMPBA") + n("TOTIMPUP");
    d.total = n("TOTALFAC");
    // During a render this is the same cached value that "CUFE NOTA" prints, so the QR and the
    // printed code cannot differ on one document.
    d.codigo = cude();
    d.pruebas = modo_pruebas;
    return NotaElectronica::texto_qr(d);
}

// Resolves a header item for the return, and for an order once encabezado() has let the name
// through. The order of the branches is the order of precedence.
Valor ImprDevolucion::encabezado_devolucion(const QString &nombre, const ContextoImpresion &c)
{
    const FilaImpresion &h = fila_de(m_filas, 0);
    if (const Columna *col = busque_item(std::begin(encabezadoDevolucion), std::end(encabezadoDevolucion), nombre))
        return valor(col->tipo, h.value(QLatin1String(col->columna)));
    // The last word is the rate's number and the first letter chooses the column: "SUMA TARIFA 3"
    // reads SUMA3 and "IVA TARIFA 0" reads IVA0. A number outside 0 to 14, or no number, falls
    // through to the branches below.
    if (nombre.startsWith(QLatin1String("SUMA TARIFA ")) || nombre.startsWith(QLatin1String("IVA TARIFA "))) {
        bool ok = false;
        const int n = nombre.section(QLatin1Char(' '), -1).toInt(&ok);
        if (ok && n >= 0 && n <= 14)
            return valor(Valor::Moneda, h.value((nombre.startsWith(QLatin1Char('S')) ? QStringLiteral("SUMA") : QStringLiteral("IVA")) +
                                                QString::number(n)));
    }
    if (const Consulta *q = busque_item(std::begin(consultasEncabezado), std::end(consultasEncabezado), nombre)) {
        QVariantList p;
        // Builds the values in the table's order, which is the order of the markers in the SQL.
        for (const char *n : q->parametros) p << (QLatin1String(n) == QLatin1String("ID") ? QVariant(m_id) : h.value(QLatin1String(n)));
        return busque(QString::fromLatin1(q->sql), p);
    }
    const QString pref = prefijo(), num = numero(), nit = texto(h.value(QStringLiteral("NIT")));
    // The asterisks around the text are the start and stop characters of Code 39, which a barcode
    // font does not add by itself.
    if (nombre == QLatin1String("NUMERO BARRAS")) return Valor::txt(QLatin1Char('*') + num + QLatin1Char('*'));
    if (nombre == QLatin1String("NIT BARRAS")) return Valor::txt(QLatin1Char('*') + nit + QLatin1Char('*'));
    // The number is padded to six digits so that the code has an even length: "DV" and "123" give
    // "*DV000123*". A longer number is not cut.
    if (nombre == QLatin1String("NUMERO COMPLETO BARRAS"))
        return Valor::txt(QLatin1Char('*') + pref + num.rightJustified(6, QLatin1Char('0')) + QLatin1Char('*'));
    if (nombre == QLatin1String("FECHA LETRAS")) return Valor::txt(ImprFactura::fecha_letras(h.value(QStringLiteral("FECHA"))));
    // The code as stored now: right after this opening's send it is already there.
    if (nombre == QLatin1String("CUFE NOTA")) {
        const QString codigo = cude();
        return codigo.isEmpty() ? Valor::nada() : Valor::txt(codigo);
    }
    if (nombre == QLatin1String("CODIGO QR")) return Valor::qr(texto_qr());
    // The setting decides between a memo and a plain text. An empty note gives no value at all, in
    // either form.
    if (nombre == QLatin1String("OBSERVACIONES")) {
        const QString obs = texto(h.value(QStringLiteral("OBS")));
        if (obs.isEmpty()) return Valor::nada();
        return observaciones_memo ? Valor::memo(obs) : Valor::txt(obs);
    }
    // Both items share one path and differ only in the amount, the total or the net to pay. The
    // currency name was settled in abra(); without the data module the item stays blank.
    if (nombre == QLatin1String("TOTAL FACTURA LETRAS") || nombre == QLatin1String("TOTAL A PAGAR LETRAS")) {
        const double m = ImpresionDocumento::numero(h, nombre.startsWith(QLatin1String("TOTAL FACTURA")) ? QStringLiteral("TOTALFAC")
                                                                                                         : QStringLiteral("TOTALPAGAR"));
        return fdm ? Valor::txt(numero_a_letras_moneda(*fdm, m, m_moneda_letras)) : Valor::nada();
    }
    // Divides the amount by the stored rate: 4000000 at a rate of 4000 prints 1000. A rate of zero
    // or none prints nothing, which avoids the division by zero.
    if (nombre == QLatin1String("SUBTOTAL MONEDA EXTRANJERA") || nombre == QLatin1String("TOTAL MONEDA EXTRANJERA")) {
        const double trm = ImpresionDocumento::numero(h, QStringLiteral("TRM"));
        const double m = ImpresionDocumento::numero(h, nombre.startsWith(QLatin1String("SUBTOTAL")) ? QStringLiteral("SUBTOTAL")
                                                                                                    : QStringLiteral("TOTALFAC"));
        return trm == 0 ? Valor::nada() : valor(Valor::Moneda, m / trm);
    }
    // What is left are the items common to all documents, which the base class answers.
    return ImpresionDocumento::encabezado(nombre, c);
}

// Resolves a line item for the row c.fila, with the same precedence as the header: column, query,
// then computed names.
Valor ImprDevolucion::detalle_devolucion(const QString &nombre, const ContextoImpresion &c)
{
    const FilaImpresion &f = fila_de(m_filas, c.fila);
    // On a return, resuelva_detalle() already binds these names to their column. This branch still
    // serves delivery orders, whose items arrive here through detalle(), so the two paths must
    // give the same value.
    if (const Columna *col = busque_item(std::begin(detalleDevolucion), std::end(detalleDevolucion), nombre))
        return valor(col->tipo, f.value(QLatin1String(col->columna)));
    if (const Consulta *q = busque_item(std::begin(consultasDetalle), std::end(consultasDetalle), nombre)) {
        QVariantList p;
        for (const char *n : q->parametros) p << (QLatin1String(n) == QLatin1String("ID") ? QVariant(m_id) : f.value(QLatin1String(n)));
        return busque(QString::fromLatin1(q->sql), p);
    }
    // The order print may give no value for a name; the search then goes on below instead of
    // ending with a blank.
    for (const char *a : articuloDevolucion)
        if (nombre == QLatin1String(a))
            if (std::optional<Valor> v = ImprPedido::item_articulo(m_conn, nombre, f)) return *v;
    // Takes the article's first photo by item number. The bytes are tried as JPG and then as BMP,
    // and when neither can be read the item prints nothing.
    if (nombre == QLatin1String("ARTICULO FOTO")) {
        const QVariant b = m_conn.scalar(QStringLiteral("SELECT FIRST 1 FTAR_IMAGEN FROM FOTOS_ARTICULO WHERE ARTI_COD = ? "
                                                        "ORDER BY FTAR_ITEM"),
                                         {f.value(QStringLiteral("ARTICULO"))});
        QImage img;
        if (!b.isNull() && !img.loadFromData(b.toByteArray(), "JPG")) img.loadFromData(b.toByteArray(), "BMP");
        if (img.isNull()) return Valor::nada();
        Valor v = Valor::imagenDe(img);
        // The size comes from the layout's own entry for this item, its length as the width and
        // its font size as the height. Zero is used where the layout gives none. m_trabajo is set
        // only while rendere() runs, hence the null checks.
        const DatoFormato *d = m_trabajo && m_trabajo->formato() ? m_trabajo->formato()->dato(nombre) : nullptr;
        if (d) {
            v.ancho = d->lon.value_or(0);
            v.alto = d->fsize.value_or(0);
        }
        return v;
    }
    if (nombre == QLatin1String("NUMERO RENGLON")) {
        // Zero marks a row without an article, and value() also gives zero beyond the list, so
        // both print blank.
        const int r = m_renglon.value(c.fila);
        return r ? Valor::txt(QString::number(r)) : Valor::nada();
    }
    if (nombre == QLatin1String("FACTOR CANTIDAD")) return Valor::txt(QStringLiteral(" x ") + texto(f.value(QStringLiteral("FACTOR"))));
    // DTOITMONTO is the discount of one unit, so the line's discount is that amount times the
    // quantity: 500 on 3 units prints 1500.
    if (nombre == QLatin1String("DESCUENTO ITEM TOTAL"))
        return Valor::numero(ImpresionDocumento::numero(f, QStringLiteral("DTOITMONTO")) * ImpresionDocumento::numero(f, QStringLiteral("CANT")));
    if (nombre == QLatin1String("SERIALES")) {
        // On the return, by the setting, every serial of the line as a memo; a delivery order
        // prints the column as one text.
        if (m_bodega.isEmpty() && seriales_memo) {
            // Reads the serials by the return's type, id and line instead of taking the row's
            // SERIALES column, which serves the other branch.
            const QString s = texto(m_conn.scalar(QStringLiteral("SELECT CAST(SERIALES AS BLOB SUB_TYPE TEXT) FROM "
                                                                 "SERIALES_ITEM_DOCUMENTO(33, ?, ?)"),
                                                  {m_id, f.value(QStringLiteral("ITEM"))}));
            return s.isEmpty() ? Valor::nada() : Valor::memo(s);
        }
        const QString s = texto(f.value(QStringLiteral("SERIALES")));
        return s.isEmpty() ? Valor::nada() : Valor::txt(s);
    }
    if (nombre == QLatin1String("LOTE VENCE")) {
        const Valor v = busque(QStringLiteral("SELECT LOTE_VENCE FROM LOTES WHERE ARTI_COD = ? AND BODE_COD = ? AND LOTE_NRO = ?"),
                               {f.value(QStringLiteral("ARTICULO")), f.value(QStringLiteral("BODITEM")), f.value(QStringLiteral("LOTE"))});
        // A date whose text begins with 9999 stands for a lot without expiry, so it is left blank
        // instead of printing a meaningless date.
        return v.texto.left(4) == QLatin1String("9999") ? Valor::nada() : v;
    }
    if (nombre == QLatin1String("OBSERVACIONES ITEM")) {
        const QString obs = texto(f.value(QStringLiteral("OBSITEM")));
        if (obs.isEmpty()) return Valor::nada();
        return observaciones_memo ? Valor::memo(obs) : Valor::txt(obs);
    }
    return ImpresionDocumento::detalle(nombre, c);
}

// Entry point of the print job for header items. A return goes straight to its own vocabulary; an
// order first filters by its list, then answers the names it treats differently, and leaves the
// rest to the return's.
Valor ImprDevolucion::encabezado(const QString &nombre, const ContextoImpresion &c)
{
    if (m_bodega.isEmpty()) return encabezado_devolucion(nombre, c);
    // This test comes before any query, so an item that the order does not admit costs no read.
    if (!itemsEncabezadoOrden().contains(nombre)) return Valor::nada();
    const FilaImpresion &h = fila_de(m_filas, 0);
    const QVariant nit = h.value(QStringLiteral("NIT"));
    // Shortcut for the queries whose only parameter is the customer's tax number.
    const auto de_cliente = [&](const char *sql) { return busque(QLatin1String(sql), {nit}); };
    // Handled before the shared vocabulary, whose column table also knows this name but would give
    // it without the italics.
    if (nombre == QLatin1String("TERCERO NOMBRE")) {
        Valor v = valor(Valor::Texto, h.value(QStringLiteral("NOMTERCERO")));
        // A highlighted customer's name prints in italics.
        v.cursiva = texto(m_conn.scalar(QStringLiteral("SELECT CLIE_RESALTAR FROM CLIENTES WHERE TERC_NIT = ?"), {nit})) ==
                    QLatin1String("S");
        return v;
    }
    if (nombre == QLatin1String("TERCERO CIUDAD PRINCIPAL")) return de_cliente("SELECT TERC_CIU FROM TERCEROS WHERE TERC_NIT = ?");
    if (nombre == QLatin1String("TERCERO TELEFONO PRINCIPAL")) return de_cliente("SELECT TERC_TEL FROM TERCEROS WHERE TERC_NIT = ?");
    if (nombre == QLatin1String("TERCERO CONDICIONES"))
        return de_cliente("SELECT CLIE_INSTRUCCIONES FROM CLIENTES WHERE TERC_NIT = ?");
    if (nombre == QLatin1String("CLIENTE OBSERVACIONES")) return de_cliente("SELECT TERC_OBS FROM TERCEROS WHERE TERC_NIT = ?");
    if (nombre == QLatin1String("CLIENTE LISTA"))
        return de_cliente("SELECT L.LIPR_NOM FROM LISTA_PRECIOS L, CLIENTES C WHERE C.LIPR_COD = L.LIPR_COD AND C.TERC_NIT = ?");
    // The customer's order reference of the invoice the return refers to.
    if (nombre == QLatin1String("ORDEN DEL CLIENTE"))
        return busque(QStringLiteral("SELECT F.FACT_ORDENCLI FROM FACTURAS F, DEVOLUCIONES_VENTAS D WHERE F.FACT_ID = D.DEVT_FACTID "
                                     "AND D.DEVT_ID = ?"),
                      {m_id});
    // The ending of the name picks the column. The value goes out as plain text, so the layout's
    // number formatting does not apply to it.
    if (nombre == QLatin1String("COMISION_PORCENTAJE") || nombre == QLatin1String("COMISION_MONTO")) {
        const QString t = texto(h.value(nombre.endsWith(QLatin1String("MONTO")) ? QStringLiteral("COMIMONTO") : QStringLiteral("COMIPORC")));
        return t.isEmpty() ? Valor::nada() : Valor::txt(t);
    }
    // The same SUMPESO column that the return's vocabulary calls "PESO REMISION".
    if (nombre == QLatin1String("PESO FACTURA")) return valor(Valor::Numero, h.value(QStringLiteral("SUMPESO")));
    if (nombre == QLatin1String("NOMBRE COPIA")) {
        // The copy name is looked up under the return's type and id, so an order carries the name
        // that belongs to the return.
        const QString copia = TrabajoImpresion::nombre_copia(m_conn, kDevolucion, m_id);
        return copia.isEmpty() ? Valor::nada() : Valor::txt(copia);
    }
    // Answered from the row's own time, unlike the registration date and user just below.
    if (nombre == QLatin1String("HORA REGISTRO")) return valor(Valor::Texto, h.value(QStringLiteral("HORA")));
    // The registration is the return's own (type 33), not of the order's layout type.
    if (nombre == QLatin1String("FECHA REGISTRO") || nombre == QLatin1String("USUARIO REGISTRO"))
        return ItemsComunes::valor(nombre, m_conn, kDevolucion, m_id, c.pagina).value_or(Valor::nada());
    // Must come after the branches above: names such as "TERCERO NOMBRE" exist in both
    // vocabularies, and the order's version has to win.
    Valor v = encabezado_devolucion(nombre, c);
    // The order's rates print as plain numbers.
    if (v.tipo == Valor::Porcentaje) v.tipo = Valor::Numero;
    return v;
}

// Lets the job look up an item's source once instead of searching the table by name on every row.
// The returned function keeps a pointer to this object and reads m_filas when called, so it is
// valid only while the object lives.
ItemDetalle ImprDevolucion::resuelva_detalle(const QString &nombre)
{
    // The return's column items read their row straight; its other names and a delivery
    // order's ask detalle() on each row.
    const Columna *col = m_bodega.isEmpty() ? busque_item(std::begin(detalleDevolucion), std::end(detalleDevolucion), nombre) : nullptr;
    if (!col) return VocabularioDocumento::resuelva_detalle(nombre);
    return [this, tipo = col->tipo, columna = ColumnaFila(QString::fromLatin1(col->columna))](const ContextoImpresion &c) {
        return valor(tipo, columna.de(fila_de(m_filas, c.fila)));
    };
}

// Entry point for line items, with the same sequence as encabezado(): the return directly, or the
// order's filter, its own names and then the shared vocabulary.
Valor ImprDevolucion::detalle(const QString &nombre, const ContextoImpresion &c)
{
    if (m_bodega.isEmpty()) return detalle_devolucion(nombre, c);
    if (!itemsDetalleOrden().contains(nombre)) return Valor::nada();
    const FilaImpresion &f = fila_de(m_filas, c.fila);
    if (nombre == QLatin1String("NOMBRE BODEGA ITEM"))
        return busque(QStringLiteral("SELECT BODE_NOM FROM BODEGA WHERE BODE_COD = ?"), {f.value(QStringLiteral("BODITEM"))});
    if (nombre == QLatin1String("STAND ITEM")) return valor(Valor::Texto, f.value(QStringLiteral("STAND")));
    Valor v = detalle_devolucion(nombre, c);
    // Only the unit price and the line subtotal are currency on an order; every other figure is a plain number.
    const bool moneda = nombre == QLatin1String("PRECIO UNITARIO") || nombre == QLatin1String("SUBTOTAL ITEM");
    // Only the kind changes, not the amount: "TOTAL ITEM" goes from currency to plain number and
    // "SUBTOTAL ITEM" from number to currency. Texts, memos and images keep their kind.
    if (v.tipo == Valor::Porcentaje || v.tipo == Valor::Moneda || v.tipo == Valor::Numero)
        v.tipo = moneda ? Valor::Moneda : Valor::Numero;
    return v;
}

// Any book other than "N" counts as "C". contable() makes the same choice, and the two must agree
// or the job would ask for rows of the wrong list.
int ImprDevolucion::filas_contables(const QString &libro)
{
    return int((libro == QLatin1String("N") ? m_contablesN : m_contablesC).size());
}

// A row beyond the list gives an empty entry instead of an invalid access.
Valor ImprDevolucion::contable(const QString &nombre, const ContextoImpresion &c)
{
    const QList<FilaImpresion> &l = c.libro == QLatin1String("N") ? m_contablesN : m_contablesC;
    return ImpresionDocumento::item_contable(nombre, c.libro, l.value(c.fila));
}

// Builds the engine's options for one render, starting from the sales or the delivery-order
// variant. It is called by rendere() and queries the layout only for an annulled return.
OpcionesMotor ImprDevolucion::opciones() const
{
    OpcionesMotor o;
    if (m_bodega.isEmpty()) {
        o = VariantesMotor::ventas(imprimir_ceros);
        // The return prints the accounting entries of both books after its lines and before the
        // closing part. An order keeps the sections of its own variant.
        o.secciones = {Seccion::Encabezado, Seccion::Detalle, Seccion::ContableC, Seccion::ContableN, Seccion::Cierre};
        o.memo = observaciones_memo;
    } else {
        o = VariantesMotor::orden_entrega(imprimir_ceros);
    }
    if (m_anulada) {
        o.marcas_imagen << ImpresionDocumento::marca_anulado();
        // Down to the lowest printed item of the return's own prefix's layout, or of the
        // warehouse's delivery-order layout.
        const QVariant m = m_conn.scalar(QStringLiteral("SELECT MAX(DAFO_POSY) FROM FORMATO_DATOS WHERE TIDO_COD = ? AND "
                                                        "DAFO_IMPRIME = 'S' AND PREF_PRE = ?"),
                                         {m_tipo, m_bodega.isEmpty() ? prefijo() : m_bodega});
        // MAX gives null when that layout has no printed item; the reach of the mark then stays at
        // the engine's default.
        if (!m.isNull()) o.alcance_marcas = m.toInt();
    }
    return o;
}

// Runs one render, to the printer when pdf is empty and to that file otherwise. con_dialogo marks
// the first paper run, the only one that may open a preview.
TrabajoImpresion::Resultado ImprDevolucion::rendere(const QString &pdf, bool con_dialogo)
{
    // From here cude() keeps its first answer. The cache is emptied before the start, so that a
    // code stored since the last render is seen, and the guard empties it again on every way out.
    m_renderizando = true;
    m_cude.reset();
    const auto fin = qScopeGuard([this] {
        m_renderizando = false;
        m_cude.reset();
    });
    const QString pref = prefijo_formato();
    TrabajoImpresion t(m_conn, m_tipo, pref, *this);
    t.opciones = opciones();
    // The preview needs three things at once: the setting, a run with dialog and paper output.
    // Further copies and PDF files therefore go out without stopping.
    t.previsualizar = previsualizar && con_dialogo && pdf.isEmpty();
    t.archivo_pdf = pdf;
    // Names the job after the document: "Devolucion en venta No. DV123" for a return, "Orden
    // entrega Bodega 01 devolucion DV123" for the order of warehouse 01.
    t.titulo = (m_bodega.isEmpty() ? QStringLiteral("Devolucion en venta No. ") : QStringLiteral("Orden entrega Bodega ") + m_bodega +
                                                                                      QStringLiteral(" devolucion ")) +
               prefijo() + numero();
    // The caller's printer preparation is passed on only for paper, since a file needs no printer.
    if (pdf.isEmpty()) t.preparar = preparar;
    // Points at a local job so that the photo item can find its size in the layout. It has to be
    // cleared before the job goes out of scope, or it would dangle.
    m_trabajo = &t;
    const TrabajoImpresion::Resultado r = t.imprima();
    m_trabajo = nullptr;
    return r;
}

// True when the electronic representation replaces the layout: a return, not an order, that has
// its code, with the setting at "SI" and the general layout not asked for. The cheap tests come
// first, so the code is queried only when they pass.
bool ImprDevolucion::representacion_electronica() const
{
    return m_bodega.isEmpty() && !formato_general && !cude().isEmpty() &&
           facturacion("FACTURAS", "IMPRIMIR REPRESENTACION GRAFICA AUTOMATICAMENTE AL ENVIAR FACTURA") == QLatin1String("SI");
}

// Prints the return and reports what happened. With the electronic representation the number of
// copies is not used and the function ends there, before cerrar is set.
ImprDevolucion::Resultado ImprDevolucion::imprima(int copias)
{
    Resultado res;
    if (representacion_electronica()) {
        RepresentacionFE::imprima(FamiliaFE::devoluciones(), QString::number(m_id), nombre_pdf());
        res.representacion = true;
        return res;
    }
    // Checked before rendering, so a prefix without a layout gives a warning and no render.
    if (!Formato::existe(m_conn, kDevolucion, prefijo_formato())) {
        dialogs().warning(sin_formato());
        res.formato = false;
    } else {
        // The first run may offer the setup dialog; the further copies go straight out. The
        // return's print counts no copies and writes no audit row.
        for (int copia = 0; copia < std::max(1, copias); ++copia) {
            // Stops at the first copy that does not print, so a cancelled dialog also cancels the
            // rest. Zero or negative copies still print one, and renderizaciones counts only those
            // that came out: 3 asked and the second cancelled gives 1.
            if (rendere(QString(), copia == 0) != TrabajoImpresion::Impreso) break;
            ++res.renderizaciones;
        }
    }
    // The form may close unless the setting asks it to wait for more copies. This is also set when
    // the layout was missing.
    res.cerrar = facturacion("DOCUMENTOS", "ESPERAR PARA IMPRIMIR VARIAS COPIAS DE LOS DOCUMENTOS") != QLatin1String("SI");
    return res;
}

// Prints one delivery order for each warehouse found in the return's lines and gives back the
// codes that printed. If the list cannot be read it stays empty, and so does the result.
QStringList ImprDevolucion::imprima_ordenes()
{
    QStringList impresas;
    QList<QVariantList> bodegas;
    FbConnection::guarded([&] {
        bodegas = m_conn.select(QStringLiteral("SELECT DISTINCT BODE_COD FROM DEVOLUCIONES_VENTAS_DETALLE WHERE DEVT_ID = ? ORDER BY 1"),
                                {m_id});
    });
    for (const QVariantList &b : bodegas) {
        const QString bodega = texto(b.value(0));
        // A line without a warehouse, or a warehouse without its own layout, is passed over
        // without a message: having the layout is what enables the order.
        if (bodega.isEmpty() || !Formato::existe(m_conn, kOrdenEntrega, bodega)) continue;
        ImprDevolucion orden(m_conn, m_id, bodega);
        // Set before abra(), which passes it to the procedure and uses it to find the currency's
        // name.
        orden.extranjera = extranjera;
        orden.preparar = preparar;
        if (!orden.abra()) continue;
        // Set after abra(), which would overwrite it with the stored setting and lose the choice
        // made on this object.
        orden.previsualizar = previsualizar;
        // Each order gets its own dialog. One that is cancelled is left out of the result, and the
        // loop goes on to the next warehouse.
        if (orden.rendere(QString(), true) == TrabajoImpresion::Impreso) impresas << bodega;
    }
    return impresas;
}

// Writes the return to a file and gives true only when that file exists at the end, whichever way
// it was made.
bool ImprDevolucion::imprima_pdf(const QString &archivo)
{
    // A coded note's PDF is its representation, written to the file, never printed on paper;
    // without one the layout renders once.
    if (representacion_electronica()) {
        const RepresentacionFE::Resultado r =
            RepresentacionFE::imprima(FamiliaFE::devoluciones(), QString::number(m_id), nombre_pdf(), archivo);
        // Being reported as printed or saved is not enough; the file has to be there. Otherwise
        // the code goes on and tries the layout.
        if ((r == RepresentacionFE::Resultado::Impreso || r == RepresentacionFE::Resultado::Guardado) && QFile::exists(archivo))
            return true;
    }
    // Without a layout it gives false and shows no message, unlike imprima(); the wording for the
    // user is in sin_pdf().
    if (!Formato::existe(m_conn, kDevolucion, prefijo_formato())) return false;
    return rendere(archivo, false) == TrabajoImpresion::Impreso && QFile::exists(archivo);
}

QString ImprDevolucion::sin_pdf() const
{
    return QString::fromUtf8("No se generó el archivo PDF de la devolución, no se envió: ") + archivo_pdf();
}

// Starts from the common delivery rules and replaces the texts with the return's. The file named
// is archivo_pdf(), so the PDF has to be written to that same path for the delivery to find it.
ReglasEntrega ImprDevolucion::reglas() const
{
    const FilaImpresion &h = m_filas.value(0);
    // The return's total, never one line's.
    ReglasEntrega r = documento(prefijo(), numero(), texto(h.value(QStringLiteral("NIT"))),
                                texto(h.value(QStringLiteral("VENDEDOR"))), total(), archivo_pdf());
    r.asunto = QStringLiteral("-DEVOLUCION No ");
    r.asunto_aviso = QStringLiteral("-DEVOLUCION No ");
    r.texto = QStringLiteral("Adjunto devolución expedida a su nombre.");
    // Ends open, after "por valor de", so that an amount can follow it.
    r.texto_aviso = QStringLiteral("Adjunto devolución expedida a su nombre por valor de ");
    r.sin_correo = QStringLiteral("Debe configurar una cuenta de correo para el usuario.");
    r.sin_aviso = r.sin_correo;
    r.aviso_al_correo = true;
    r.ruta_mensajeria = QStringLiteral("/send-message");
    r.miembro_numero.clear();
    r.mensaje = QStringLiteral("Estimado cliente, adjunto la devolución No. ") + prefijo() + numero() +
                QStringLiteral(" generada a su nombre. Quedamos a su disposición para seguirle atendiendo.");
    return r;
}
