/*
 * Opens a stored quote for consulting and editing, recomputes its lines and foot, and saves it
 * back. abra loads the record, reads the settings, builds the price services and the line rules
 * over them, and ends in recalcule. From then on a line lives twice under one index, as a row of
 * lineas and as a LineaVenta in m_reglas->lineas, with its figures in m_figuras. Edits enter
 * through asigne and asigne_encabezado, which write back through ponga and run totales where the
 * foot depends on them. grabe checks lines and header, applies the updates and opens the quote
 * again.
 */
#include "salesforce/conscotizacion.h"

#include "shell/consultadocumento.h"
#include "invoicing/dmfact.h"
#include "catalog/dmart.h"
#include "parties/dmter.h"
#include "platform/dberror.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/rounding.h"
#include "shell/dm.h"
#include "shell/tipodocumento.h"

#include <cmath>
#include <stdexcept>

namespace {
// The quote's kind row: its lines and windows.
const bool fila_cotizacion = [] {
    // The constant exists for its initializer: the lambda runs during static initialization and
    // leaves the row registered, so that TipoDocumento::de can hand it out later. The 35 is the
    // same type the query in abra looks for in COFA_TIPOORI.
    TipoDocumento t;
    t.tipo = 35;
    t.detalle = QStringLiteral("COTIZACIONES_DETALLE");
    t.raiz_detalle = QStringLiteral("CTDE");
    t.ventana_impresion = QStringLiteral("Tfimprcotizacion");
    t.ventana_consulta = QStringLiteral("Tfconscotizacion");
    // Its documents never come up in an article's movements.
    t.desde_articulo = false;
    TipoDocumento::registre(std::move(t));
    return true;
}();
} // namespace

namespace {

using ClaveVenta::entero;
using ClaveVenta::monto;
using ClaveVenta::si;
using ClaveVenta::texto;

// Null and invalid values read as 0, so a column without data and a query without rows both enter
// the arithmetic as zero. Where null must differ from a stored 0, the caller has to test with
// vacio first, as linea does for the factor.
double num(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toDouble() : 0.0;
}

QString txt(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toString().trimmed() : QString();
}

bool vacio(const QVariant &v)
{
    // Text made only of blanks counts as empty too, but a numeric 0 does not: its text is "0".
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

// The line columns and the figures of a sales line they hold.
struct ColumnaLinea
{
    // Column name paired with a pointer to member, so one table serves both directions: linea
    // reads through it and escriba writes through it. A figure added to the table is loaded and
    // stored with no other change, but its column must be a number, because linea passes it
    // through num.
    const char *campo;
    double LineaVenta::*valor;
};
const ColumnaLinea kNumeros[] = {
    {"CTDE_FACTOR", &LineaVenta::factor},   {"CTDE_CANT", &LineaVenta::cantidad},   {"CTDE_PRUNIT", &LineaVenta::precio},
    {"CTDE_DTOPORC", &LineaVenta::dtoporc}, {"CTDE_DTOMONTO", &LineaVenta::dtomonto}, {"CTDE_DTO1", &LineaVenta::dto1},
    {"CTDE_DTO2", &LineaVenta::dto2},       {"CTDE_DTO3", &LineaVenta::dto3},       {"CTDE_DTOM1", &LineaVenta::dtom1},
    {"CTDE_DTOM2", &LineaVenta::dtom2},     {"CTDE_DTOM3", &LineaVenta::dtom3},     {"CTDE_IVAPORC", &LineaVenta::ivaporc},
    {"CTDE_IVAMONTO", &LineaVenta::ivamonto}, {"CTDE_CONSUMO", &LineaVenta::consumo}, {"CTDE_INALC", &LineaVenta::inalc},
    {"CTDE_INALCM", &LineaVenta::inalcm},   {"CTDE_TOTAL", &LineaVenta::total},
};

// The same pairing for the foot of the document: totales fills the header struct through the
// table, and after the calculation writes the same columns back.
struct ColumnaPie
{
    const char *campo;
    double TotalesVenta::Encabezado::*valor;
};
const ColumnaPie kPie[] = {
    {"COTI_DTOPORC", &TotalesVenta::Encabezado::dtopor},       {"COTI_DTOMONTO", &TotalesVenta::Encabezado::dtomonto},
    {"COTI_DTOIT1", &TotalesVenta::Encabezado::dtoit1},        {"COTI_DTOIT2", &TotalesVenta::Encabezado::dtoit2},
    {"COTI_DTOIT3", &TotalesVenta::Encabezado::dtoit3},        {"COTI_ADICIONAL", &TotalesVenta::Encabezado::adicional},
    {"COTI_IVAMONTO", &TotalesVenta::Encabezado::ivamonto},    {"COTI_EXTRA", &TotalesVenta::Encabezado::extra},
    {"COTI_TOTAL", &TotalesVenta::Encabezado::total},          {"COTI_RTFTEPORC", &TotalesVenta::Encabezado::rtfteporc},
    {"COTI_RTFTEMONTO", &TotalesVenta::Encabezado::rtftemonto}, {"COTI_RTIVAPORC", &TotalesVenta::Encabezado::rtivaporc},
    {"COTI_RTIVAMONTO", &TotalesVenta::Encabezado::rtivamonto}, {"COTI_RTICAPORC", &TotalesVenta::Encabezado::rticaporc},
    {"COTI_RTICAMONTO", &TotalesVenta::Encabezado::rticamonto}, {"COTI_DTOFPOR", &TotalesVenta::Encabezado::dtofpor},
    {"COTI_DTOFMONTO", &TotalesVenta::Encabezado::dtofmonto},
};

} // namespace

TConsCotizacion::TConsCotizacion(QObject *parent)
    : TConsVenta({kTipo, QStringLiteral("FACTURACION"), 51, QStringLiteral("No se encontró la cotización a consultar")}, parent)
{
    encabezado.setUpdateTable(QStringLiteral("COTIZACIONES"));
    lineas.setUpdateTable(QStringLiteral("COTIZACIONES_DETALLE"));
    encabezado.setUpdateWhereAll(true);
    lineas.setUpdateWhereAll(true);
    // The lines hang from the header by COTI_ID; grabe calls applyUpdates on the header alone and
    // relies on this link for the lines.
    encabezado.addDetail(&lineas, {QStringLiteral("COTI_ID")}, {QStringLiteral("COTI_ID")});
    fdm->ConfigurarProviders(this);
}

TConsCotizacion::~TConsCotizacion() = default;

void TConsCotizacion::lea_ajustes()
{
    // Settings read again at each opening, so a change in the configuration is picked up when the
    // quote is reopened, which includes the reopening grabe does after saving.
    Ajustes &a = m_ajustes;
    a.descuentos_adicionales = si("FACTURAS", "COLUMNAS DE DESCUENTO POR ITEM ADICIONALES");
    a.modificar_adicionales = si("FACTURAS", "PERMITIR MODIFICAR LOS DESCUENTOS POR ITEM ADICIONALES");
    a.descripcion = si("DOCUMENTOS", "PERMITIR RENGLONES DE DESCRIPCION ADICIONALES");
    a.factor = si("DOCUMENTOS", "MOSTRAR COLUMNA FACTOR CANTIDAD EN DOCUMENTOS");
    a.descuento = si("DOCUMENTOS", "PERMITIR DESCUENTOS POR ITEM");
    // This setting is worded the opposite way (it hides the column), so it is negated; the same
    // happens below with lista_editable and fecha_editable.
    a.consumo = !si("FACTURAS", "OCULTAR IMPUESTO AL CONSUMO EN ARTICULOS");
    QString precios = ClaveVenta::texto("FACTURACION", "COTIZACIONES", "PERMITIR MODIFICAR PRECIOS EN LA COTIZACION");
    // "USUARIO" leaves the decision to the user's option 54. After that only an exact "NO" locks
    // the price, so an unset or different text leaves it editable.
    if (precios == QLatin1String("USUARIO"))
        precios = fdm->valide_acceso(QStringLiteral("FACTURACION"), 54) ? QStringLiteral("SI") : QStringLiteral("NO");
    a.precio_editable = precios != QLatin1String("NO");
    a.lista_editable = !si("DOCUMENTOS", "TRAER PRECIO MINIMO SEGUN CANTIDAD");
    a.fecha_editable = !si("DOCUMENTOS", "INHABILITAR FECHA EN DOCUMENTOS");
    a.pie_descuento = si("DOCUMENTOS", "PERMITIR DESCUENTOS DE PIE DE DOCUMENTO");
    // The discount in money depends on the foot discount itself: with that one off, this stays
    // false whatever its own setting says.
    a.pie_descuento_monto = a.pie_descuento && si("DOCUMENTOS", "PERMITIR DESCUENTO DE PIE DE DOCUMENTO EN PESOS");
    a.adicional = si("DOCUMENTOS", "PERMITIR VALOR ADICIONAL EN DOCUMENTOS DE VENTA");
    a.extra = si("DOCUMENTOS", "PERMITIR VALOR EXTRA EN DOCUMENTOS DE VENTA");
    a.tasa_cambio = ClaveVenta::texto("GENERAL", "GENERAL", "PREGUNTAR TASA DE CAMBIO EN DOCUMENTOS DE CARTERA") == QLatin1String("SI");
    a.boton_descuentos = si("DOCUMENTOS", "TRAER PRECIOS MINIMO SUMANDO CANTIDADES POR GRUPO Y MARCA");
    a.impuesto_nacional = si("ARTICULOS", "RESPONSABLE DEL IMPUESTO NACIONAL AL CONSUMO");
    a.validar_existencias = si("COTIZACIONES", "VALIDAR EXISTENCIAS DESDE LA COTIZACION");
    a.pie_igual_suma = si("COTIZACIONES", "DESCUENTO PIE COTIZACION IGUAL A SUMA DE DESCUENTOS POR ITEM");
    a.color_descripcion = ClaveVenta::texto("FACTURACION", "DOCUMENTOS", "COLOR DE FONDO PARA LA DESCRIPCION DE ARTICULOS EN DOCUMENTOS");
    // The first additional discount alone, when the three columns are off.
    a.maximo_dto1 = a.descuentos_adicionales ? 0.0 : monto("FACTURACION", "DOCUMENTOS", "MAXIMO DESCUENTO POR ITEM ADICIONAL UNO");
    a.maximo_pronto_pago = monto("FACTURACION", "FACTURAS", "DESCUENTO MAXIMO POR PRONTO PAGO PERMITIDO");
}

TConsCotizacion::Apertura TConsCotizacion::abra(qint64 id)
{
    // While this is false totales shows no messages; recalcule sets it to true once the stored
    // quote has been gone through.
    m_cargada = false;
    m_destino.clear();
    // The withholding rates are cached per article for one opening only, so reopening the quote
    // reads them again.
    m_tasas.clear();
    m_figuras.clear();
    return protegida([&] {
        lea_ajustes();
        // Any result other than Abierta goes straight back to the caller, before rights, services
        // or rules are touched.
        if (const Apertura a = lea(id); a != Apertura::Abierta) return a;

        // Option 53, unless another document took the quote over.
        m_derecho = fdm->valide_acceso(QStringLiteral("FACTURACION"), 53);
        if (m_derecho) {
            // One row with a quantity other than zero is enough to know that another document
            // draws on this quote; the type's long name is preferred and its code stands in when
            // the name is null.
            const QVariantList d = fdm->Velmora.selectRow(
                QStringLiteral("SELECT FIRST 1 COALESCE(T.TIDO_NOMLARGO, C.COFA_TIPODES) FROM CONSOLIDADO_FALTANTES C "
                               "LEFT JOIN TIPO_DOCUMENTO T ON T.TIDO_COD = C.COFA_TIPODES "
                               "WHERE C.COFA_TIPOORI = 35 AND C.COFA_IDORI = ? AND C.COFA_CANTCR <> 0"),
                {m_id});
            // The "?" keeps m_destino from being empty when a document was found but its type
            // gives no text, so an empty m_destino still means that none was found.
            if (!d.isEmpty()) m_destino = txt(d.value(0)).isEmpty() ? QStringLiteral("?") : txt(d.value(0));
        }
        lea_registro();

        // The customer: exemption, default list, maximum discount and withholding data.
        const QString nit = txt(encabezado.value(QStringLiteral("TERC_NIT")));
        const bool exento =
            fdm->Velmora.scalar(QStringLiteral("SELECT TERC_EXENTO FROM TERCEROS WHERE TERC_NIT = ?"), {nit}).toString().trimmed() ==
            QLatin1String("S");
        // A customer without a row gives an empty list; value(i) then returns an invalid QVariant,
        // which num turns into 0 and toInt into 0 for the default list.
        const QVariantList c = fdm->Velmora.selectRow(
            QStringLiteral("SELECT LIPR_COD, CLIE_DTOMAX, CLIE_RTICABASE, CLIE_RTEFTE FROM CLIENTES WHERE TERC_NIT = ?"), {nit});
        m_dtoMaxCliente = num(c.value(1));

        ServiciosVentaArt::Documento d;
        d.tipo_impuestos = kTipo;
        d.tipo_limites = 31;
        d.prefijo = prefijo();
        d.nit = nit;
        d.sucursal_cliente = txt(encabezado.value(QStringLiteral("COTI_SUCURSAL")));
        // Only an explicit "N" means prices without tax; a blank flag counts as tax included.
        d.iva_incluido = txt(encabezado.value(QStringLiteral("COTI_IMPTOS"))) != QLatin1String("N");
        d.trm = num(encabezado.value(QStringLiteral("COTI_TRM")));
        d.punto_venta = encabezado.value(QStringLiteral("PTVT_ID")).toInt();
        d.fecha = fecha();
        d.solo_vigentes = si("DOCUMENTOS", "SUGERIR SOLAMENTE LAS LISTAS DE PRECIOS VIGENTES");
        // Must come before m_reglas, which is built on *m_servicios. The rules use this very
        // object, so the two are renewed together at each opening.
        m_servicios = std::make_unique<ServiciosVentaArt>(d);

        // Starts from the options common to the configuration and then sets those that depend on
        // this quote, its customer or this kind of document. The rules receive them at
        // construction, so everything has to be assigned before m_reglas is made.
        ReglasLineaVenta::Opciones o = ReglasLineaVenta::opciones_configuradas();
        o.tipo_documento = kTipo;
        o.iva_incluido = d.iva_incluido;
        o.exento = exento;
        o.recargo = fdmfact->recargo_cliente(nit, d.sucursal_cliente);
        o.trm = d.trm;
        o.descuento_maximo_cliente = m_dtoMaxCliente;
        o.cantidad_cero = si("DOCUMENTOS", "PERMITIR CANTIDADES Y PRECIOS EN CERO");
        o.lista_cliente = c.value(0).toInt();
        o.maximo_items = entero("FACTURACION", "COTIZACIONES", "NUMERO DE ITEMS EN COTIZACION");
        // The warehouse belongs to the quote's point of sale, not to the line; linea copies it
        // from these options into each line it loads.
        o.bodega = fdm->Velmora.scalar(QStringLiteral("SELECT BODE_COD FROM PUNTO_VENTA WHERE PTVT_ID = ?"), {d.punto_venta})
                       .toString()
                       .trimmed();
        o.bodega_fija = true;
        o.limites_en_calculo = false;
        o.tope_cliente = {QStringLiteral("ITEM"), QStringLiteral("AMBOS")};
        o.tope_descuento = ClaveVenta::texto("FACTURACION", "DOCUMENTOS", "CONTROLAR DESCUENTO MAXIMO POR GRUPO, MARCA O LISTA DE PRECIOS");
        o.relleno_solo_articulo = true;
        o.maximo_dto1 = m_ajustes.maximo_dto1;
        o.impuesto_nacional = m_ajustes.impuesto_nacional;
        o.enteros_sin_fraccion = true;
        o.exento_con_consumo = true;
        o.lista_lee_impuestos = true;
        o.limpie_descuento = true;
        o.impuestos_lista_limites = true;
        o.prefijo_barras = ClaveVenta::texto("FACTURACION", "ARTICULOS", "PREFIJO PARA CODIGOS DE BARRAS QUE INCLUYEN CODIGO Y CANTIDAD");
        o.largo_barras = entero("FACTURACION", "ARTICULOS", "TAMANO DEL CODIGO DE ARTICULO INCLUIDO EN EL CODIGO DE BARRAS");
        o.separacion_barras = entero("FACTURACION", "ARTICULOS",
                                     "POSICIONES DE SEPARACION ENTRE EL CODIGO Y LA CANTIDAD INCLUIDOS EN EL CODIGO DE BARRAS");
        o.factor_barras = monto("FACTURACION", "ARTICULOS", "FACTOR DE CONVERSION PESO INCLUIDO EN EL CODIGO DE BARRAS");
        // The rules talk to the user only through the callbacks assigned here: messages, warnings,
        // questions and the stock check. recalcule depends on this, since it silences the messages
        // by removing one of them for a while.
        m_reglas = std::make_unique<ReglasLineaVenta>(*m_servicios, o);
        m_reglas->mensaje = [](const QString &t) { dialogs().info(t); };
        m_reglas->aviso = [](const QString &t) { fdm->mostrar_advertencia(t); };
        m_reglas->pregunta = [](const QString &t) { return dialogs().yesNo(t, false); };
        m_reglas->existencia = [this](LineaVenta &l) { existencia(l); };

        // Emptied first so that nothing from a previously opened quote survives in a key not
        // assigned below.
        m_claves = {};
        m_claves.cotizacion = true;
        m_claves.digito_totales = o.digito_totales;
        m_claves.descuentos_adicionales = o.descuentos_adicionales;
        m_claves.descuento_pie_igual_suma = m_ajustes.pie_igual_suma;
        m_claves.retenciones_por_articulo = o.retenciones_por_articulo;
        // Without the fdmter module the customer's base is taken as 0.
        m_claves.base_rtfte_cliente = fdmter ? fdmter->base_rtfte_cli(nit) : 0.0;
        m_claves.base_rtica_cliente = num(c.value(2));
        m_claves.rtefte_cliente = num(c.value(3));
        m_claves.impuesto_nacional = m_ajustes.impuesto_nacional;
        m_claves.retenciones_manuales = si("DOCUMENTOS", "PERMITIR MODIFICAR MANUALMENTE EL MONTO DE LAS RETENCIONES");
        m_claves.consumo_en_base_retencion = si("FACTURAS", "INCLUIR IMPOCONSUMO EN BASE DE LA RETENCION EN LA FUENTE");
        // The percentage governs the foot discount unless the settings allow typing it as an
        // amount, hence the negation.
        m_claves.descuento_pie_fijo = !m_ajustes.pie_descuento_monto;

        // Needs the rules, the total keys and the settings already in place, so it closes the
        // preparation; what follows only reads the reason of an annulment and seals the result.
        recalcule();
        if (anulado()) m_razon = ConsultaDocumento::razon_anulacion(kTipo, m_id);
        selle();
        return Apertura::Abierta;
    });
}

// Builds the line from the dataset row without moving the cursor, since it reads by row number. It
// is the inverse of escriba, though it also reads the item number, the annulled mark and
// CTDE_IMPBA, which escriba does not write back.
LineaVenta TConsCotizacion::linea(int fila) const
{
    auto v = [&](const char *c) { return lineas.rowValue(fila, lineas.fieldIndex(QLatin1String(c))); };
    LineaVenta l;
    l.item = v("CTDE_ITEM").toInt();
    l.codbar = txt(v("CTDE_CODBAR"));
    l.articulo = txt(v("ARTI_COD"));
    l.descripcion = txt(v("CTDE_DESC"));
    l.unidad = txt(v("CTDE_UNIDAD"));
    for (const ColumnaLinea &c : kNumeros) l.*c.valor = num(v(c.campo));
    // num has already made a null factor 0, which would wipe out the quantity; an empty column
    // means factor 1, while a stored 0 stays 0.
    if (vacio(v("CTDE_FACTOR"))) l.factor = 1;
    l.lista = v("LIPR_COD").toInt();
    l.impba = num(v("CTDE_IMPBA"));
    l.anulada = txt(v("CTDE_ANULADO")) == QLatin1String("S");
    l.bodega = m_reglas ? m_reglas->opciones().bodega : QString();
    // Net price after the line's percentage: 1000 with 10 % gives 1000 * (1 - 0.10) = 900. The
    // additional discounts do not enter here.
    l.prneto = ReglasLineaVenta::fijo(l.precio * (1 - l.dtoporc / 100.0));
    return l;
}

// Values written into a row only where they differ from what it holds, at the column's scale.
void TConsCotizacion::ponga(ClientDataSet &ds, int fila, const QHash<QString, QVariant> &valores)
{
    // The differences are gathered first, so a row where nothing changes never enters edit mode
    // and is not marked as modified just by opening or recalculating the quote.
    QList<QPair<int, QVariant>> cambios;
    for (auto it = valores.begin(); it != valores.end(); ++it) {
        const int c = ds.fieldIndex(it.key());
        // A name the dataset lacks is skipped, so the column tables may hold columns that a given
        // query does not bring.
        if (c < 0) continue;
        QVariant v = it.value();
        const QVariant actual = ds.rowValue(fila, c);
        if (v.typeId() == QMetaType::Double) {
            // The scale comes as a negative number of decimals: -2 rounds to 2 places. A column
            // with no negative scale is rounded to 4.
            const int escala = ds.field(c).scale < 0 ? -ds.field(c).scale : 4;
            v = Rounding::round(v.toDouble(), escala, Rounding::Half::Even);
            // Both sides are rounded alike before comparing: with 2 decimals, 10.004 against a
            // stored 10.00 is no change. A null never matches, so a computed 0 is written over it.
            if (!actual.isNull() && actual.isValid() && Rounding::round(actual.toDouble(), escala, Rounding::Half::Even) == v.toDouble())
                continue;
        } else if (actual == v || (vacio(actual) && vacio(v))) {
            continue;
        }
        cambios << qMakePair(c, v);
    }
    if (cambios.isEmpty()) return;
    // Moves the dataset's cursor to the row and leaves it there. If edit is refused, none of the
    // values is written.
    ds.setRecNo(fila);
    if (!ds.edit()) return;
    for (const auto &c : cambios) ds.setValue(c.first, c.second);
    ds.post();
}

// Hands over the whole line, changed or not, and relies on ponga to drop the values that match the
// row.
void TConsCotizacion::escriba(int fila, const LineaVenta &l)
{
    QHash<QString, QVariant> v;
    v.insert(QStringLiteral("CTDE_CODBAR"), l.codbar);
    v.insert(QStringLiteral("ARTI_COD"), l.articulo);
    v.insert(QStringLiteral("CTDE_DESC"), l.descripcion);
    v.insert(QStringLiteral("CTDE_UNIDAD"), l.unidad);
    v.insert(QStringLiteral("LIPR_COD"), l.lista);
    for (const ColumnaLinea &c : kNumeros) v.insert(QLatin1String(c.campo), l.*c.valor);
    ponga(lineas, fila, v);
}

// Keeps m_figuras parallel to the rules' lines: a row beyond its end first gets blank entries up
// to that index. The qualified call reaches the base class's calculation, which works on the line
// itself.
void TConsCotizacion::figure(int fila)
{
    while (m_figuras.size() <= fila) m_figuras << Figuras();
    m_figuras[fila] = TConsVenta::figure(m_reglas->lineas[fila], txt(encabezado.value(QStringLiteral("COTI_IMPTOS"))));
}

// Rebuilds the rules' lines from the dataset and then passes each one through the rules, with the
// user's messages off. It runs once per opening, after abra has prepared m_reglas and m_claves.
void TConsCotizacion::recalcule()
{
    const int n = lineas.recordCount();
    m_reglas->lineas.clear();
    // Takes the highest item number in the table and raises it below if a loaded line goes
    // further. With a stored maximum of 7 and loaded lines only up to 5 it stays at 7, so a new
    // line does not repeat a number.
    m_reglas->ultimo_item =
        fdm->Velmora.scalar(QStringLiteral("SELECT MAX(CTDE_ITEM) FROM COTIZACIONES_DETALLE WHERE COTI_ID = ?"), {m_id}).toInt();
    double total = 0, iva = 0;
    for (int i = 0; i < n; ++i) {
        m_reglas->lineas << linea(i);
        m_reglas->ultimo_item = std::max(m_reglas->ultimo_item, m_reglas->lineas.last().item);
        total += m_reglas->lineas.last().total;
        iva += m_reglas->lineas.last().ivamonto;
    }
    // The last seen figures start from the quote as stored, so a typed foot discount and typed
    // withholdings stay while nothing moves.
    m_ultimoTotal = total;
    // The subtotal is the total less its tax: lines adding up to 1190 with 190 of tax leave 1000.
    m_ultimoSubtotal = total - iva;
    // The opening says nothing: a line the checks would refuse keeps its figures until it is saved.
    const auto mensaje = m_reglas->mensaje;
    // Only the message callback is removed; warnings, questions and the stock check stay assigned.
    // It must be put back after the loop, or later edits would be refused without telling why.
    m_reglas->mensaje = nullptr;
    totales();
    for (int i = 0; i < n; ++i) {
        LineaVenta &l = m_reglas->lineas[i];
        figure(i);
        // A line without article has nothing to price, so it keeps its stored figures.
        if (l.articulo.isEmpty()) continue;
        m_reglas->lea_digito(l);
        m_reglas->calcule_item(l);
        // The check runs on a copy and its result is ignored: whatever post changes or refuses
        // stays out of the line that is written back.
        LineaVenta prueba = l;
        m_reglas->post(prueba);
        escriba(i, l);
        totales();
    }
    m_reglas->mensaje = mensaje;
    // From here on the totals may speak to the user, because what moves them now is an edit.
    m_cargada = true;
}

// The line's part in the withholding bases, with its article's rates when the settings ask for
// withholdings per article.
TotalesVenta::BaseLinea TConsCotizacion::base(const LineaVenta &l)
{
    TotalesVenta::BaseLinea b;
    // For a total of 1270 with 190 of tax and 80 of consumption tax the base is 1000, or 1080 when
    // the settings keep the consumption tax in it.
    b.base = l.total - l.ivamonto - (m_claves.consumo_en_base_retencion ? 0.0 : l.consumo);
    if (!m_claves.retenciones_por_articulo || l.articulo.isEmpty()) return b;
    if (!m_tasas.contains(l.articulo)) {
        const QVariantList r = fdm->Velmora.selectRow(
            QStringLiteral("SELECT COAR_RTFTE, COAR_RTBASE, COAR_RTICA, COAR_RTICAB FROM CONTABIL_ARTICULO WHERE ARTI_COD = ?"),
            {l.articulo});
        TotalesVenta::BaseLinea t;
        t.rtfte = num(r.value(0));
        t.rtbase = num(r.value(1));
        t.rtica = num(r.value(2));
        t.rticab = num(r.value(3));
        // An article without accounting data is stored as well, with zero rates, so it is asked
        // for only once per opening.
        m_tasas.insert(l.articulo, t);
    }
    const TotalesVenta::BaseLinea &t = m_tasas[l.articulo];
    // Only the rates are copied from the cache; the base belongs to this line and the cached entry
    // does not carry one.
    b.rtfte = t.rtfte;
    b.rtbase = t.rtbase;
    b.rtica = t.rtica;
    b.rticab = t.rticab;
    return b;
}

// Recomputes the foot from the rules' lines and the header as it now stands, and writes back what
// changed. It has to run after any change in a line, and after the header fields that feed the
// calculation.
void TConsCotizacion::totales()
{
    if (m_bloqueo) return;
    // Blocks re-entry while the header is being written and the messages are on screen; a nested
    // call returns at once and leaves the foot to the one in progress.
    m_bloqueo = true;
    TotalesVenta::Sumas s = sumas(true);
    for (const LineaVenta &l : m_reglas->lineas) s.bases << base(l);
    TotalesVenta::Encabezado h;
    // The typed percentages and amounts go in through h and the results come out in the same
    // struct, which is why the whole table is written back after calcule.
    for (const ColumnaPie &c : kPie) h.*c.valor = num(encabezado.value(QLatin1String(c.campo)));
    h.trm = num(encabezado.value(QStringLiteral("COTI_TRM")));
    h.fecha = fecha();
    const TotalesVenta t = TotalesVenta::calcule(s, h, m_claves, m_ultimoTotal, &m_ultimoSubtotal);
    QHash<QString, QVariant> v;
    for (const ColumnaPie &c : kPie) v.insert(QLatin1String(c.campo), h.*c.valor);
    ponga(encabezado, 0, v);
    m_sumaMercancia = t.suma_mercancia;
    m_impuestoNacional = t.impuesto_nacional;
    m_dtoSoloLectura = t.descuento_solo_lectura;
    // The net payable comes only in some calculations; without it the previous figure is kept.
    if (t.neto_pagar) m_netoPagar = *t.neto_pagar;
    if (m_cargada) mensajes(t);
    m_bloqueo = false;
}

void TConsCotizacion::mensajes(const TotalesVenta &t)
{
    for (const QString &m : t.mensajes) dialogs().info(m);
}

// Only warns: the line and its quantity stay as they are, whatever the stock decision says.
void TConsCotizacion::existencia(LineaVenta &l)
{
    if (!m_ajustes.validar_existencias) return;
    const DecisionExistencia d = fdmart->existencia_cotizacion(l.articulo, l.bodega, l.unidad, l.cantidad, fecha());
    for (const auto &m : d.mensajes) fdm->mostrar_advertencia(m.texto);
}

// Entry point for a cell edited in the grid: picks the rule by column, then stores the line and
// refreshes its figures and the foot. True only when the rule ended in Hecho, but with another
// outcome the line is still written, so the row shows what the rule left in it.
bool TConsCotizacion::asigne(int fila, const QString &campo, const QVariant &valor)
{
    if (!m_derecho || !m_reglas || fila < 0 || fila >= m_reglas->lineas.size()) return false;
    LineaVenta &l = m_reglas->lineas[fila];
    using R = ReglasLineaVenta::Resultado;
    R r = R::Hecho;
    const double d = num(valor);
    if (campo == QLatin1String("CTDE_CODBAR")) {
        r = m_reglas->articulo(l, valor.toString().trimmed());
        // A cancelled article takes the whole line away. It must return here, because l refers to
        // a line that has just been deleted and the index no longer names it.
        if (r == R::Cancelado) {
            borre_linea(fila);
            return false;
        }
    } else if (campo == QLatin1String("CTDE_CANT")) {
        r = m_reglas->cantidad(l, d);
    } else if (campo == QLatin1String("CTDE_PRUNIT")) {
        // A price of zero does not go through the price rule; it is set directly and the line
        // recalculated.
        if (d != 0) {
            r = m_reglas->precio(l, d);
        } else {
            l.precio = 0;
            m_reglas->calcule_item(l);
        }
    } else if (campo == QLatin1String("CTDE_DTOPORC")) {
        r = m_reglas->descuento(l, d);
    } else if (campo == QLatin1String("CTDE_DTO1")) {
        // The three additional discounts are handed over together, so editing one sends the other
        // two as the line holds them.
        r = m_reglas->descuentos_adicionales(l, d, l.dto2, l.dto3);
    } else if (campo == QLatin1String("CTDE_DTO2")) {
        r = m_reglas->descuentos_adicionales(l, l.dto1, d, l.dto3);
    } else if (campo == QLatin1String("CTDE_DTO3")) {
        r = m_reglas->descuentos_adicionales(l, l.dto1, l.dto2, d);
    } else if (campo == QLatin1String("LIPR_COD")) {
        r = m_reglas->lista(l, valor.toInt());
    } else if (campo == QLatin1String("CTDE_DESC")) {
        // The description is closed unless the line allows it or its code begins with ".t".
        if (!l.descripcion_editable && !l.codbar.startsWith(QLatin1String(".t"))) return false;
        l.descripcion = valor.toString();
    } else if (campo == QLatin1String("CTDE_REFERENCIA") || campo == QLatin1String("CTDE_OBS")) {
        // Reference and notes are not part of LineaVenta: they go straight into the row, and no
        // figure or total needs refreshing.
        ponga(lineas, fila, {{campo, valor}});
        return true;
    } else {
        return false;
    }
    escriba(fila, l);
    figure(fila);
    totales();
    return r == R::Hecho;
}

// Header counterpart of asigne. Returns false for a field it does not handle or may not change; a
// value cut down to a limit still returns true.
bool TConsCotizacion::asigne_encabezado(const QString &campo, const QVariant &valor)
{
    if (!m_derecho || !encabezado.active()) return false;
    const double d = num(valor);
    auto ponga_ = [&](const QString &c, const QVariant &v) { ponga(encabezado, 0, {{c, v}}); };
    const double total = num(encabezado.value(QStringLiteral("COTI_TOTAL"))), iva = num(encabezado.value(QStringLiteral("COTI_IVAMONTO")));
    const double maximo = m_ajustes.maximo_pronto_pago;
    if (campo == QLatin1String("COTI_DTOPORC")) {
        double p = d;
        const QString v = ClaveVenta::texto("FACTURACION", "DOCUMENTOS", "VALIDAR DESCUENTO MAXIMO POR CLIENTE");
        // Cut to the customer's maximum without a message: with a maximum of 5, a typed 8 is
        // stored as 5. Here a maximum of 0 leaves no discount, unlike the prompt payment limit
        // below, where 0 means no limit.
        if ((v == QLatin1String("PIE") || v == QLatin1String("AMBOS")) && p > m_dtoMaxCliente) p = m_dtoMaxCliente;
        ponga_(campo, p);
        // Clears the amount left from before, so that totales works from the new percentage.
        ponga_(QStringLiteral("COTI_DTOMONTO"), 0.0);
        totales();
    } else if (campo == QLatin1String("COTI_DTOMONTO") || campo == QLatin1String("COTI_RTFTEPORC")) {
        ponga_(campo, d);
        totales();
    } else if (campo == QLatin1String("COTI_RTIVAPORC") || campo == QLatin1String("COTI_RTICAPORC") ||
               campo == QLatin1String("COTI_RTFTEMONTO") || campo == QLatin1String("COTI_RTIVAMONTO") ||
               campo == QLatin1String("COTI_RTICAMONTO")) {
        // Stored as typed, without running totales, so no other header figure moves with it.
        ponga_(campo, d);
    } else if (campo == QLatin1String("COTI_DTOFPOR")) {
        double p = d;
        if (maximo != 0 && p > maximo) {
            dialogs().info(QStringLiteral("El descuento máximo configurado es de ") + NumberMask::plain(maximo, 4));
            p = maximo;
        }
        ponga_(campo, p);
        // The discount applies to the total without tax: 1190 with 190 of tax and 5 % gives (1190
        // - 190) * 5 / 100 = 50.
        ponga_(QStringLiteral("COTI_DTOFMONTO"), ReglasLineaVenta::fijo((total - iva) * p / 100.0));
    } else if (campo == QLatin1String("COTI_DTOFMONTO")) {
        const double base = total - iva;
        // An amount above the untaxed total is replaced by 0, not by the highest one allowed.
        if (d > base) {
            dialogs().info(QStringLiteral("Descuento mayor que el total."));
            ponga_(campo, 0.0);
        } else if (base != 0 && maximo != 0 && d * 100.0 / base > maximo) {
            dialogs().info(QStringLiteral("El descuento máximo configurado es de ") + NumberMask::plain(maximo, 4));
            // Falls back to the maximum percentage, which also sets the amount. With a base of
            // 1000 and a maximum of 5, typing 80 is 8 %, so 5 % and 50 are stored. The call goes
            // to the other branch with a value within the limit, so it does not recurse again.
            return asigne_encabezado(QStringLiteral("COTI_DTOFPOR"), maximo);
        } else {
            ponga_(campo, d);
        }
    } else if (campo == QLatin1String("COTI_OBS") || campo == QLatin1String("COTI_VALIDEZ")) {
        // Notes and validity ask for grabable as well, not just for the right checked at the top.
        if (!grabable()) return false;
        ponga_(campo, valor);
    } else if (campo == QLatin1String("VEND_COD") || campo == QLatin1String("PTVT_ID") || campo == QLatin1String("COTI_FECHA") ||
               campo == QLatin1String("COTI_DTOFFECHA")) {
        ponga_(campo, valor);
    } else {
        return false;
    }
    return true;
}

// Returns the new row's index, or -1 when the right, the rules or the dataset refuse it. The rules
// decide first, since they give the item number and list the row starts with.
int TConsCotizacion::nueva_linea()
{
    if (!m_derecho || !m_reglas) return -1;
    LineaVenta l;
    if (!m_reglas->nueva(l)) return -1;
    if (!lineas.append()) return -1;
    lineas.setValue(QStringLiteral("COTI_ID"), m_id);
    lineas.setValue(QStringLiteral("CTDE_ITEM"), l.item);
    lineas.setValue(QStringLiteral("LIPR_COD"), l.lista);
    lineas.setValue(QStringLiteral("CTDE_ANULADO"), QStringLiteral("N"));
    lineas.setValue(QStringLiteral("CTDE_TRANSMIT"), QStringLiteral("N"));
    // Explicit zeros, and a factor of 1 below, so the new row holds numbers instead of nulls from
    // the start.
    for (const char *c : {"CTDE_CANT", "CTDE_PRUNIT", "CTDE_IVAPORC", "CTDE_DTOPORC", "CTDE_CONSUMO"})
        lineas.setValue(QLatin1String(c), 0.0);
    lineas.setValue(QStringLiteral("CTDE_FACTOR"), 1.0);
    if (!lineas.post()) return -1;
    // Added to the rules only once the row is posted, so that both lists keep the same order and
    // length; the other methods use one index for both.
    m_reglas->lineas << l;
    figure(int(m_reglas->lineas.size()) - 1);
    return lineas.recordCount() - 1;
}

// Takes the line out of the rules, the figures and the dataset by the same index; leaving one of
// them out would shift the later lines against each other.
void TConsCotizacion::borre_linea(int fila)
{
    if (!m_derecho || fila < 0 || fila >= m_reglas->lineas.size()) return;
    // A copy, so that the rules do not work with a reference into their own list while they delete
    // from it.
    LineaVenta l = m_reglas->lineas[fila];
    m_reglas->borre(l);
    if (fila < m_figuras.size()) m_figuras.removeAt(fila);
    lineas.setRecNo(fila);
    lineas.remove();
    totales();
}

// Spreads one discount or one price list over the lines. The rules choose which lines change; all
// are then written, and ponga leaves the unchanged rows alone.
void TConsCotizacion::rellene(const QString &campo, const QVariant &valor)
{
    if (!m_derecho) return;
    if (campo == QLatin1String("CTDE_DTOPORC")) m_reglas->rellene_descuento(num(valor));
    else if (campo == QLatin1String("LIPR_COD")) m_reglas->rellene_lista(valor.toInt());
    else return;
    for (int i = 0; i < m_reglas->lineas.size(); ++i) {
        escriba(i, m_reglas->lineas[i]);
        figure(i);
    }
    totales();
}

// Reprices the lines as a group instead of one by one. The empty ones are removed from last to
// first, so a deletion does not shift the lines still to be visited.
void TConsCotizacion::precios_por_grupo()
{
    if (!m_derecho) return;
    // Lines without article are dropped first, as posting them would.
    for (int i = int(m_reglas->lineas.size()) - 1; i >= 0; --i)
        if (m_reglas->lineas[i].articulo.isEmpty()) borre_linea(i);
    m_reglas->precios_por_grupo();
    for (int i = 0; i < m_reglas->lineas.size(); ++i) {
        escriba(i, m_reglas->lineas[i]);
        figure(i);
    }
    totales();
}

// Saves in a fixed order: drop empty lines, require at least one, check each line, check the
// header and only then apply the updates. Up to that last step a rejection sends nothing to the
// database.
TConsCotizacion::Grabacion TConsCotizacion::grabe()
{
    m_faltante.clear();
    if (!grabable()) return Grabacion::SinDerecho;
    for (int i = int(m_reglas->lineas.size()) - 1; i >= 0; --i)
        if (m_reglas->lineas[i].articulo.isEmpty()) borre_linea(i);
    if (lineas.recordCount() == 0) {
        dialogs().info(QStringLiteral("Debe incluir al menos un item en la remisión."));
        return Grabacion::Rechazada;
    }
    for (const LineaVenta &l : m_reglas->lineas) {
        // Checked on a copy, so a rejected save leaves the lines as the user typed them. The first
        // one refused ends the save.
        LineaVenta prueba = l;
        if (!m_reglas->post(prueba)) return Grabacion::Rechazada;
    }
    const struct
    {
        const char *campo, *texto;
    } requeridos[] = {{"VEND_COD", "Debe indicar el vendedor."},
                      {"COTI_FECHA", "Debe indicar la fecha del documento."},
                      {"PTVT_ID", "Debe indicar el punto de venta."}};
    for (const auto &r : requeridos) {
        const QVariant v = encabezado.value(QLatin1String(r.campo));
        // A seller or point of sale of 0 counts as missing. The date is left out of that test,
        // because as an integer it would read as 0 even when filled in.
        if (vacio(v) || (v.typeId() != QMetaType::QDate && v.toInt() == 0 && QLatin1String(r.campo) != QLatin1String("COTI_FECHA"))) {
            dialogs().info(QLatin1String(r.texto));
            // The user is told of each missing field, but m_faltante keeps only the first.
            if (m_faltante.isEmpty()) m_faltante = QLatin1String(r.campo);
        }
    }
    if (!m_faltante.isEmpty()) return Grabacion::Rechazada;
    // Sends header and lines together through their link; anything but 0 means the changes were
    // not fully stored.
    if (encabezado.applyUpdates() != 0) return Grabacion::Error;
    // Read again as stored, and handed to the print.
    if (abra(m_id) != Apertura::Abierta) return Grabacion::Error;
    // Only after the quote was saved and read back, so the print does not start from unsaved data.
    prepare_impresion();
    return Grabacion::Grabada;
}

double TConsCotizacion::prneto(int fila) const
{
    return m_reglas && fila >= 0 && fila < m_reglas->lineas.size() ? m_reglas->lineas[fila].prneto : 0.0;
}

// The price lists offered for the line's article, as code and name. Empty for a row out of range
// or a line without article.
QList<QPair<int, QString>> TConsCotizacion::listas(int fila) const
{
    QList<QPair<int, QString>> r;
    if (!m_reglas || fila < 0 || fila >= m_reglas->lineas.size() || m_reglas->lineas[fila].articulo.isEmpty()) return r;
    for (int codigo : m_servicios->listas(m_reglas->lineas[fila].articulo))
        r << qMakePair(codigo, fdm->Velmora.scalar(QStringLiteral("SELECT LIPR_NOM FROM LISTA_PRECIOS WHERE LIPR_COD = ?"), {codigo})
                                   .toString()
                                   .trimmed());
    return r;
}

// Shows the code the user did not type. A line entered by bar code, where codbar differs from the
// article, gives the article's code; one entered by the article's own code gives its bar code.
QString TConsCotizacion::referencia(int fila) const
{
    if (!m_reglas || fila < 0 || fila >= m_reglas->lineas.size()) return {};
    const LineaVenta &l = m_reglas->lineas[fila];
    if (!l.codbar.isEmpty() && l.codbar != l.articulo) return l.articulo;
    return l.articulo.isEmpty() ? QString() : fdmart->barras_articulo(l.articulo);
}

void TConsCotizacion::prepare_impresion()
{
    TipoDocumento::de(kTipo).entregue_impresion(m_id);
}
