/*
 * Opens one saved sales order and rebuilds its figures in memory by running the stored lines again
 * through the shared sales-line rules. Opening reads settings, header and lines, then the
 * customer's terms, then builds the rules and totals keys, and only then recomputes; later steps
 * use what earlier ones leave in the members. Adding an article, checking stock and refreshing
 * totals all work on that same state, so they need an opened order. The print hand-over and the
 * warehouse message work from the loaded header and lines instead, with the party's address data
 * queried when the message is built.
 */
#include "sales/conspedido.h"

#include "shell/consultadocumento.h"
#include "invoicing/dmfact.h"
#include "catalog/dmart.h"
#include "parties/dmter.h"
#include "platform/dberror.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/rounding.h"
#include "platform/textwriters.h"
#include "shell/dm.h"
#include "shell/tipodocumento.h"
#include "shell/menus.h"

#include <cmath>
#include <stdexcept>

namespace {
// The sales order's kind row: its lines and windows.
const bool fila_pedido = [] {
    // Runs during static initialization, so the row for type 34 is registered without any call
    // from the class. prepare_impresion later looks up the row of its type to hand the order to
    // the print window.
    TipoDocumento t;
    t.tipo = 34;
    t.detalle = QStringLiteral("PEDIDOS_DETALLE");
    t.raiz_detalle = QStringLiteral("PEDE");
    t.ventana_impresion = QStringLiteral("Tfimprpedido");
    t.ventana_consulta = QStringLiteral("Tfconspedido");
    // Its documents never come up in an article's movements.
    t.desde_articulo = false;
    TipoDocumento::registre(std::move(t));
    return true;
}();
} // namespace

namespace {

QString conf(const char *modulo, const char *categoria, const char *propiedad)
{
    return ClaveVenta::texto(modulo, categoria, propiedad);
}

using ClaveVenta::entero;
using ClaveVenta::monto;
using ClaveVenta::si;

double num(const QVariant &v)
{
    // A null or absent column counts as 0, so sums and percentages need no null checks. Where 0
    // would be the wrong default, as with the line factor, the caller tests for null itself.
    return v.isValid() && !v.isNull() ? v.toDouble() : 0.0;
}

// A row of the dataset as column name -> value.
QVariantMap fila_de(const ClientDataSet &ds, int row)
{
    // Keys are upper-cased, so lookups must use upper-case column names. A name the dataset lacks
    // gives an invalid QVariant, which num turns into 0 and txt into an empty string.
    QVariantMap m;
    for (int c = 0; c < ds.fieldCount(); ++c) m.insert(ds.field(c).name.toUpper(), ds.rowValue(row, c));
    return m;
}

QString txt(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toString().trimmed() : QString();
}

} // namespace

TConsPedido::TConsPedido(QObject *parent)
    : TConsVenta({kTipo, QStringLiteral("FACTURACION"), 61, QStringLiteral("No se encontró el pedido a consultar"), {}, {},
                  {}, true},
                 parent)
{
    fdm->ConfigurarProviders(this);
}

TConsPedido::~TConsPedido() = default;

void TConsPedido::lea_ajustes()
{
    Ajustes &a = m_ajustes;
    a.descuentos_adicionales = si("FACTURAS", "COLUMNAS DE DESCUENTO POR ITEM ADICIONALES");
    a.evento = si("PEDIDOS", "AGRUPAR PEDIDOS POR EVENTO");
    a.numero_interno = si("PEDIDOS", "PREGUNTAR NUMERO ORIGINAL DEL PEDIDO");
    a.descripcion = si("DOCUMENTOS", "PERMITIR RENGLONES DE DESCRIPCION ADICIONALES");
    a.bodega = si("DOCUMENTOS", "PERMITIR CAMBIAR BODEGA POR ITEM");
    a.factor = si("DOCUMENTOS", "MOSTRAR COLUMNA FACTOR CANTIDAD EN DOCUMENTOS");
    a.descuento = si("DOCUMENTOS", "PERMITIR DESCUENTOS POR ITEM");
    // The setting says to hide the column while the flag says to show it, hence the negation: "SI"
    // gives false.
    a.consumo = !si("FACTURAS", "OCULTAR IMPUESTO AL CONSUMO EN ARTICULOS");
    a.validar_existencias = si("PEDIDOS", "VALIDAR EXISTENCIAS DESDE EL PEDIDO");
    a.maximo_dto1 = monto("FACTURACION", "DOCUMENTOS", "MAXIMO DESCUENTO POR ITEM ADICIONAL UNO");
}

TConsPedido::Apertura TConsPedido::abra(qint64 id)
{
    // Cleared before the guarded block, so an opening that fails part way cannot leave the
    // previous order's state text or line figures behind.
    m_estado.clear();
    m_figuras.clear();
    return protegida([&] {
        lea_ajustes();
        // Everything below reads the header and lines, so any result other than Abierta leaves at
        // once and is passed on unchanged.
        if (const Apertura a = lea(id); a != Apertura::Abierta) return a;
        lea_registro();

        // The customer: exemption, default list and maximum discount (0 without a CLIENTES row).
        const QString nit = txt(encabezado.value(QStringLiteral("TERC_NIT")));
        m_exento = fdm->Velmora.scalar(QStringLiteral("SELECT TERC_EXENTO FROM TERCEROS WHERE TERC_NIT = ?"), {nit}).toString() ==
                   QLatin1String("S");
        // One row serves three uses: price list, maximum discount and, further down, the
        // withholding base in c.value(2). QVariantList::value gives an invalid variant beyond the
        // end, so a short or empty row becomes 0 instead of an out-of-range access.
        const QVariantList c = fdm->Velmora.selectRow(QStringLiteral("SELECT LIPR_COD, CLIE_DTOMAX, CLIE_RTICABASE FROM CLIENTES WHERE TERC_NIT = ?"), {nit});
        m_listaCliente = c.value(0).toInt();
        m_dtoMaxCliente = num(c.value(1));

        // The line rules and the totals' keys.
        ServiciosVentaArt::Documento d;
        d.prefijo = prefijo();
        d.nit = nit;
        d.sucursal_cliente = txt(encabezado.value(QStringLiteral("PEDI_SUCURSAL")));
        d.iva_incluido = txt(encabezado.value(QStringLiteral("PEDI_IVAINC"))) == QLatin1String("S");
        d.trm = num(encabezado.value(QStringLiteral("PEDI_TRM")));
        d.punto_venta = encabezado.value(QStringLiteral("PTVT_ID")).toInt();
        d.fecha = fecha();
        d.solo_vigentes = si("DOCUMENTOS", "SUGERIR SOLAMENTE LAS LISTAS DE PRECIOS VIGENTES");
        // The rules object is constructed from *m_servicios, so the services for this order must
        // be in place before it.
        m_servicios = std::make_unique<ServiciosVentaArt>(d);
        ReglasLineaVenta::Opciones o = ReglasLineaVenta::opciones_configuradas();
        o.tipo_documento = kTipo;
        o.iva_incluido = d.iva_incluido;
        o.exento = m_exento;
        o.recargo = fdmfact->recargo_cliente(nit, d.sucursal_cliente);
        o.trm = d.trm;
        o.descuento_maximo_cliente = m_dtoMaxCliente;
        o.cantidad_cero = si("DOCUMENTOS", "PERMITIR CANTIDADES EN CERO");
        o.lista_cliente = m_listaCliente;
        o.maximo_items = entero("FACTURACION", "PEDIDOS", "NUMERO DE ITEMS EN PEDIDO");
        o.bodega = fdm->Velmora.scalar(QStringLiteral("SELECT BODE_COD FROM PUNTO_VENTA WHERE PTVT_ID = ?"), {d.punto_venta}).toString().trimmed();
        m_reglas = std::make_unique<ReglasLineaVenta>(*m_servicios, o);
        // Lets the shared rules call back into this order's stock check, which can set the line's
        // quantity to 0. The lambda captures this, so the rules must not be used after the order
        // object is gone.
        m_reglas->existencia = [this](LineaVenta &l) { existencia(l); };

        // Reset first so no key survives from an earlier opening. Rounding digits and the discount
        // and withholding switches are copied from the same options the rules received, which
        // keeps line amounts and totals on one configuration.
        m_claves = {};
        m_claves.digito_totales = o.digito_totales;
        m_claves.descuentos_adicionales = o.descuentos_adicionales;
        m_claves.descuento_pie_igual_suma = si("PEDIDOS", "DESCUENTO PIE PEDIDO IGUAL A SUMA DE DESCUENTOS POR ITEM");
        m_claves.retenciones_por_articulo = o.retenciones_por_articulo;
        m_claves.base_rtfte_cliente = fdmter ? fdmter->base_rtfte_cli(nit) : 0.0;
        m_claves.base_rtica_cliente = num(c.value(2));
        m_claves.cree_desde_base_rtfte = conf("CARTERA", "SALDOS", "CALCULAR RETENCION DEL CREE A PARTIR DE LA BASE DE RETENCION EN LA FUENTE");
        m_claves.fecha_autoretenedor_cree = ClaveVenta::fecha("CARTERA", "SALDOS", "FECHA AUTORETENEDOR DE RETENCION CREE");

        // Needs m_reglas and m_claves complete: it posts each line through the first and computes
        // the totals with the second.
        recalcule();
        if (anulado()) m_razon = ConsultaDocumento::razon_anulacion(kTipo, m_id);
        m_estado = busque_estado();
        return Apertura::Abierta;
    });
}

// Maps a stored row to the structure the rules work on. Nothing is recalculated here except the
// net price, so amounts such as VAT and total arrive as they were saved.
LineaVenta TConsPedido::linea(int fila) const
{
    const QVariantMap f = fila_de(lineas, fila);
    LineaVenta l;
    l.item = f.value(QStringLiteral("PEDE_ITEM")).toInt();
    l.codbar = txt(f.value(QStringLiteral("PEDE_CODBAR")));
    l.articulo = txt(f.value(QStringLiteral("ARTI_COD")));
    l.descripcion = txt(f.value(QStringLiteral("PEDE_DESC")));
    l.unidad = txt(f.value(QStringLiteral("PEDE_UNIDAD")));
    l.bodega = txt(f.value(QStringLiteral("BODE_COD")));
    // A null factor means one unit per unit, so it becomes 1; letting num handle it would give 0.
    l.factor = f.value(QStringLiteral("PEDE_FACTOR")).isNull() ? 1 : num(f.value(QStringLiteral("PEDE_FACTOR")));
    l.lista = f.value(QStringLiteral("LIPR_COD")).toInt();
    l.cantidad = num(f.value(QStringLiteral("PEDE_CANT")));
    l.precio = num(f.value(QStringLiteral("PEDE_PRUNIT")));
    l.precio_lista = num(f.value(QStringLiteral("PEDE_PRLISTA")));
    l.dtoporc = num(f.value(QStringLiteral("PEDE_DTOPORC")));
    l.dtomonto = num(f.value(QStringLiteral("PEDE_DTOMONTO")));
    l.dto1 = num(f.value(QStringLiteral("PEDE_DTO1")));
    l.dto2 = num(f.value(QStringLiteral("PEDE_DTO2")));
    l.dto3 = num(f.value(QStringLiteral("PEDE_DTO3")));
    l.dtom1 = num(f.value(QStringLiteral("PEDE_DTOM1")));
    l.dtom2 = num(f.value(QStringLiteral("PEDE_DTOM2")));
    l.dtom3 = num(f.value(QStringLiteral("PEDE_DTOM3")));
    l.ivaporc = num(f.value(QStringLiteral("PEDE_IVAPORC")));
    l.ivamonto = num(f.value(QStringLiteral("PEDE_IVAMONTO")));
    l.consumo = num(f.value(QStringLiteral("PEDE_CONSUMO")));
    l.total = num(f.value(QStringLiteral("PEDE_TOTAL")));
    l.anulada = txt(f.value(QStringLiteral("PEDE_ANULADO"))) == QLatin1String("S");
    // Net unit price after the percentage discount: 10000 with 15 % gives 10000 * 0.85 = 8500,
    // which then passes through fijo. The discount amounts in the other columns take no part.
    l.prneto = ReglasLineaVenta::fijo(l.precio * (1 - l.dtoporc / 100.0));
    return l;
}

// Starts from the stored header and lines, then posts the lines one at a time and recomputes the
// totals after each, so m_h moves from the saved amounts to the recomputed ones. With no lines the
// loop never runs and the stored figures stand.
void TConsPedido::recalcule()
{
    const QString iva = txt(encabezado.value(QStringLiteral("PEDI_IVAINC")));
    const int n = lineas.recordCount();
    QList<LineaVenta> ls;
    for (int i = 0; i < n; ++i) ls << linea(i);
    // The header as stored; the totals replace its amounts.
    auto h = [&](const char *c) { return num(encabezado.value(QLatin1String(c))); };
    m_h = {};
    m_h.dtopor = h("PEDI_DTOPOR");
    m_h.dtomonto = h("PEDI_DTOMONTO");
    m_h.dtoit1 = h("PEDI_DTOIT1");
    m_h.dtoit2 = h("PEDI_DTOIT2");
    m_h.dtoit3 = h("PEDI_DTOIT3");
    m_h.adicional = h("PEDI_ADICIONAL");
    m_h.ivamonto = h("PEDI_IVAMONTO");
    m_h.extra = h("PEDI_EXTRA");
    m_h.total = h("PEDI_TOTAL");
    m_h.rtfteporc = h("PEDI_RTFTEPORC");
    m_h.rtftemonto = h("PEDI_RTFTEMONTO");
    m_h.rtivaporc = h("PEDI_RTIVAPORC");
    m_h.rtivamonto = h("PEDI_RTIVAMONTO");
    m_h.rticaporc = h("PEDI_RTICAPORC");
    m_h.rticamonto = h("PEDI_RTICAMONTO");
    m_h.rtcree = h("PEDI_RTCREE");
    m_h.rtcreem = h("PEDI_RTCREEM");
    m_h.trm = h("PEDI_TRM");
    m_h.fecha = fecha();
    // Before the first line: the stored figures.
    double sumTotal = 0, sumIva = 0;
    for (const LineaVenta &l : ls) {
        sumTotal += l.total;
        sumIva += l.ivamonto;
    }
    // Line totals include VAT, so it is taken out to get the goods value: totals of 119000 and
    // 59500 with VAT of 19000 and 9500 give 178500 - 28500 = 150000 before rounding.
    m_sumaMercancia = Tfdm::Redondear(m_claves.digito_totales, sumTotal - sumIva);
    // Subtracts the three withholdings from the stored total: 178500 - 3750 - 4275 - 1450 =
    // 169025. The CREE amount is loaded in m_h but is not part of this subtraction.
    m_netoPagar = m_h.total - m_h.rtftemonto - m_h.rtivamonto - m_h.rticamonto;
    // Stays 0 while the lines are replayed and takes the resulting total only after the loop, so
    // every totals call during the opening sees 0 and later ones see the opened order's total.
    m_referencia = 0;
    m_reglas->lineas.clear();
    m_reglas->ultimo_item = 0;
    // Takes the highest item number, not the number of lines: items 1, 2 and 5 give 5. Counting
    // would give 3 and could lead to a number already in use.
    for (const LineaVenta &l : ls) m_reglas->ultimo_item = std::max(m_reglas->ultimo_item, l.item);
    // Nothing is shown while the opening posts the lines: a line the checks refuse keeps its
    // stored values and the opening goes on.
    const auto mensaje = m_reglas->mensaje;
    m_reglas->mensaje = nullptr;
    for (int i = 0; i < n; ++i) {
        LineaVenta &l = ls[i];
        Figuras f;
        // A line with quantity 0 keeps default figures, and only its net price is filled in below.
        if (l.cantidad != 0) f = figure(l, iva);
        f.prneto = l.prneto;
        // The rules may change the line they are given, so they get a copy. A refused line leaves
        // ls[i] as read, and the refusal is kept in its figures as rechazada.
        LineaVenta prueba = l;
        f.rechazada = !m_reglas->post(prueba);
        if (!f.rechazada) l = prueba;
        // One entry is appended per row, refused or not, so an index into m_figuras is also the
        // row number in the dataset.
        m_figuras << f;
        totales(0);
    }
    m_reglas->mensaje = mensaje;
    m_referencia = m_h.total;
}

void TConsPedido::totales(double)
{
    const TotalesVenta::Sumas s = sumas(false);
    // The accumulated withholding lives in the rules and can change as lines are posted, so it is
    // copied into the keys just before each calculation.
    m_claves.retencion_acumulada = m_reglas->retencion_acumulada;
    const TotalesVenta t = TotalesVenta::calcule(s, m_h, m_claves, m_referencia);
    m_sumaMercancia = t.suma_mercancia;
    // The calculation may return no net amount; the previous m_netoPagar then stays, which at the
    // start is the one derived from the stored header.
    if (t.neto_pagar) m_netoPagar = *t.neto_pagar;
}

// Tries invoice, remission and proforma in that order and stops at the first hit, so an order both
// invoiced and remitted shows only the invoice. Annulled takers and links with a zero quantity do
// not count, and no hit gives an empty text.
QString TConsPedido::busque_estado() const
{
    const struct
    {
        const char *sql, *texto;
    } tomadores[] = {
        {"SELECT FIRST 1 F.PREF_PRE || F.FACT_NUMERO FROM CONSOLIDADO_FALTANTES C JOIN FACTURAS F ON F.FACT_ID = C.COFA_IDDES "
         "WHERE C.COFA_TIPOORI = 34 AND C.COFA_IDORI = ? AND C.COFA_CANTCR <> 0 AND C.COFA_TIPODES = 31 AND F.FACT_ANULADO = 'N'",
         "FACTURADO: "},
        {"SELECT FIRST 1 R.PREF_PRE || R.REVT_NUMERO FROM CONSOLIDADO_FALTANTES C JOIN REMISIONES_VENTA R ON R.REVT_ID = C.COFA_IDDES "
         "WHERE C.COFA_TIPOORI = 34 AND C.COFA_IDORI = ? AND C.COFA_CANTCR <> 0 AND C.COFA_TIPODES = 32 AND R.REVT_ANULADO = 'N'",
         "REMISIONADO: "},
        {"SELECT FIRST 1 P.PREF_PRE || P.FACP_NUMERO FROM CONSOLIDADO_FALTANTES C JOIN FACTURA_PROFV P ON P.FACP_ID = C.COFA_IDDES "
         "WHERE C.COFA_TIPOORI = 34 AND C.COFA_IDORI = ? AND C.COFA_CANTCR <> 0 AND C.COFA_TIPODES = 50 AND P.FACP_ANULADO = 'N'",
         "PROFORMA: "},
    };
    for (const auto &t : tomadores) {
        const QString v = fdm->Velmora.scalar(QLatin1String(t.sql), {m_id}).toString().trimmed();
        if (!v.isEmpty()) return QLatin1String(t.texto) + v;
    }
    return {};
}

// The line is numbered and priced by the rules before the dataset is touched, so a refused code
// leaves no half-filled row. It needs an opened order, because m_reglas is created by abra.
bool TConsPedido::agregue_articulo(const QString &codigo)
{
    if (!m_reglas || codigo.isEmpty()) return false;
    LineaVenta l;
    if (!m_reglas->nueva(l)) return false;
    if (m_reglas->articulo(l, codigo) != ReglasLineaVenta::Resultado::Hecho || l.articulo.isEmpty()) return false;
    if (!lineas.append()) return false;
    const QList<QPair<const char *, QVariant>> valores = {
        {"PEDI_ID", m_id},           {"PEDE_ITEM", l.item},         {"PEDE_CODBAR", l.codbar},
        {"ARTI_COD", l.articulo},    {"PEDE_DESC", l.descripcion},  {"PEDE_UNIDAD", l.unidad},
        {"PEDE_FACTOR", l.factor},   {"LIPR_COD", QString::number(l.lista)}, {"PEDE_CANT", l.cantidad},
        {"PEDE_PRUNIT", l.precio},   {"PEDE_PRLISTA", l.precio_lista}, {"PEDE_DTOPORC", l.dtoporc},
        {"PEDE_IVAPORC", l.ivaporc}, {"PEDE_IVAMONTO", l.ivamonto}, {"PEDE_CONSUMO", l.consumo},
        {"PEDE_TOTAL", l.total},     {"BODE_COD", l.bodega},        {"PEDE_ANULADO", QStringLiteral("N")}};
    // Columns that this dataset does not carry are skipped instead of being set.
    for (const auto &v : valores)
        if (lineas.fieldIndex(QLatin1String(v.first)) >= 0) lineas.setValue(QLatin1String(v.first), v.second);
    if (!lineas.post()) return false;
    // The rules' list and the figures grow only after the row has been posted, so a failed post
    // does not add a line to the totals.
    m_reglas->lineas << l;
    Figuras f;
    f.prneto = l.prneto;
    m_figuras << f;
    totales(0);
    return true;
}

// Shows the code the line does not already show. With bar code 7701234567890 and article A100 it
// returns A100; with the bar code empty or also A100, it returns the article's bar code from the
// catalogue. A row out of range gives an empty text.
QString TConsPedido::referencia(int fila) const
{
    if (fila < 0 || fila >= lineas.recordCount()) return {};
    const QVariantMap f = fila_de(lineas, fila);
    const QString articulo = txt(f.value(QStringLiteral("ARTI_COD"))), codbar = txt(f.value(QStringLiteral("PEDE_CODBAR")));
    if (!codbar.isEmpty() && codbar != articulo) return articulo;
    return fdmart->barras_articulo(articulo);
}

void TConsPedido::existencia(LineaVenta &l)
{
    if (!m_ajustes.validar_existencias) return;
    const int evento = encabezado.value(QStringLiteral("PEDI_EVENTO")).toInt();
    // An order tied to an event is checked only when that event is marked 'S'. Event 0 means none,
    // so the check goes on.
    if (evento != 0 &&
        fdm->Velmora.scalar(QStringLiteral("SELECT EVVE_EXIS FROM EVENTOS_VENTAS WHERE EVVE_ID = ?"), {evento}).toString().trimmed() !=
            QLatin1String("S"))
        return;
    const DecisionExistencia d = fdmart->existencia_pedido(l.articulo, l.bodega, l.unidad, l.cantidad, fecha());
    // Messages are shown whether or not the quantity is allowed; the permission is applied
    // afterwards, and a refusal sets the quantity to 0 instead of returning an error.
    for (const auto &m : d.mensajes) {
        if (m.modal) dialogs().warning(m.texto);
        else fdm->mostrar_advertencia(m.texto);
    }
    if (!d.permitir) l.cantidad = 0;
}

bool TConsPedido::puede_imprimir() const
{
    if (fdm->valide_acceso(QStringLiteral("FACTURACION"), 63)) return true;
    dialogs().info(Tmenus::rechazo());
    return false;
}

bool TConsPedido::prepare_impresion()
{
    // The && matters: without the right, the refusal has been shown and the order is never handed
    // to the print window.
    return puede_imprimir() && TipoDocumento::de(m_tipo).entregue_impresion(m_id);
}

TConsPedido::DatosWms TConsPedido::datos_wms() const
{
    DatosWms d;
    d.prefijo = prefijo();
    d.numero = numero();
    d.fecha = fecha();
    d.nit = txt(encabezado.value(QStringLiteral("TERC_NIT")));
    d.nombre = txt(encabezado.value(QStringLiteral("PEDI_NOMTERC")));
    d.orden_cliente = txt(encabezado.value(QStringLiteral("PEDI_ORDENC")));
    d.entrega = encabezado.value(QStringLiteral("PEDI_ENTREGA")).toDate();
    // The inner joins return no row when the party lacks a matching city or country. These fields
    // then stay empty and sobre_wms fills in its defaults.
    const QVariantList u = fdm->Velmora.selectRow(
        QStringLiteral("SELECT T.PAIS_ID, P.PAIS_NOM, T.CIUD_COD, C.CIUD_DPTO, C.CIUD_NOM FROM TERCEROS T "
                       "JOIN CIUDADES C ON C.CIUD_COD = T.CIUD_COD JOIN PAISES P ON P.PAIS_ID = T.PAIS_ID WHERE T.TERC_NIT = ?"),
        {d.nit});
    d.pais = txt(u.value(0));
    d.nombre_pais = txt(u.value(1));
    d.ciudad_cod = txt(u.value(2));
    d.departamento = txt(u.value(3));
    d.nombre_ciudad = txt(u.value(4));
    // Queried apart from the joined address data, so e-mail, contact and street address are still
    // found when the city or country is missing.
    const QVariantList t = fdm->Velmora.selectRow(QStringLiteral("SELECT TERC_EMAIL, TERC_CONTACTO, TERC_DIR FROM TERCEROS WHERE TERC_NIT = ?"), {d.nit});
    d.email = txt(t.value(0));
    d.contacto = txt(t.value(1));
    d.direccion = txt(t.value(2));
    for (int i = 0; i < lineas.recordCount(); ++i) {
        const QVariantMap f = fila_de(lineas, i);
        d.lineas << qMakePair(txt(f.value(QStringLiteral("ARTI_COD"))), num(f.value(QStringLiteral("PEDE_CANT"))));
    }
    return d;
}

QString TConsPedido::sobre_wms(const DatosWms &d, const QString &espacio)
{
    // The order matters: wmsencode works on the raw text and the XML escape comes last, so the
    // final characters are valid in the envelope. el does not escape, so free text must go through
    // e first.
    auto e = [](const QString &v) { return XmlWriter::escape(Texportawms::wmsencode(v)); };
    auto el = [&](const QString &n, const QString &v) {
        return QLatin1Char('<') + n + QLatin1Char('>') + v + QStringLiteral("</") + n + QLatin1Char('>');
    };
    auto o = [](const QString &v, const QString &def) { return v.isEmpty() ? def : v; };
    QString ciudad = d.nombre_ciudad;
    // Keeps the part before " - ", with one trailing space: "Medellín - Antioquia" has the
    // separator at 8, so left(9) gives "Medellín ". A name without the separator yields an empty
    // element, because the Bogotá default is used only when the stored name itself is empty.
    if (!ciudad.isEmpty()) {
        const int i = ciudad.indexOf(QStringLiteral(" - "));
        ciudad = i < 0 ? QString() : ciudad.left(i + 1);
    }
    QStringList p;
    // The city code is split in two: 05001 gives departamento 05 and ciudad 001. Empty values take
    // fixed defaults, the contact falls back to the customer name and the customer's order number
    // to the order's own number. The two dates use different separators, and an invalid delivery
    // date is sent as an empty element.
    p << el(QStringLiteral("punto"), QStringLiteral("CEDI")) << el(QStringLiteral("salida"), e(d.numero))
      << el(QStringLiteral("fecha"), d.fecha.toString(QStringLiteral("yyyy-MM-dd"))) << el(QStringLiteral("identificacion"), e(d.nit))
      << el(QStringLiteral("nombre"), e(d.nombre)) << el(QStringLiteral("pais"), e(o(d.pais, QStringLiteral("169"))))
      << el(QStringLiteral("nombre_pais"), e(o(d.nombre_pais, QStringLiteral("Colombia"))))
      << el(QStringLiteral("departamento"), e(o(d.ciudad_cod.left(2), QStringLiteral("11"))))
      << el(QStringLiteral("nombre_departamento"), e(o(d.departamento, QStringLiteral("Bogotá D.C."))))
      << el(QStringLiteral("ciudad"), e(o(d.ciudad_cod.isEmpty() ? QString() : d.ciudad_cod.right(3), QStringLiteral("001"))))
      << el(QStringLiteral("nombre_ciudad"), e(d.nombre_ciudad.isEmpty() ? QStringLiteral("Bogotá D.C.") : ciudad))
      << el(QStringLiteral("zona"), QStringLiteral("SIN")) << el(QStringLiteral("email"), e(d.email))
      << el(QStringLiteral("contacto"), e(o(d.contacto, d.nombre))) << el(QStringLiteral("tipo_salida"), QStringLiteral("C"))
      << el(QStringLiteral("clasificador2"), QStringLiteral("PEDIDO")) << el(QStringLiteral("campo1"), QStringLiteral("PEDIDO"))
      << el(QStringLiteral("direccion"), e(d.direccion)) << el(QStringLiteral("tipo_documento_referencia"), e(d.prefijo))
      << el(QStringLiteral("documento_referencia"), e(o(d.orden_cliente, d.numero))) << el(QStringLiteral("prioridad"), QStringLiteral("1"))
      << el(QStringLiteral("fecha_envio"), d.entrega.isValid() ? d.entrega.toString(QStringLiteral("yyyy/MM/dd")) : QString());
    // All lines share one detalles block in which articulo, sscc_completo and cantidad simply
    // repeat, with no element around each line, so their sequence is what ties a quantity to its
    // article.
    QString detalles = QStringLiteral("<detalles>");
    for (const auto &l : d.lineas)
        detalles += QStringLiteral("   ") + el(QStringLiteral("articulo"), e(l.first)) + QStringLiteral("   ") +
                    el(QStringLiteral("sscc_completo"), QStringLiteral("N")) + QStringLiteral("   ") +
                    el(QStringLiteral("cantidad"), NumberMask::plain(l.second, 8));
    detalles += QStringLiteral(" </detalles>");
    p << detalles;
    return QStringLiteral("<Envelope xmlns=\"") + Soap::envelopeNamespace() + QStringLiteral("\"> <Body> <validarSalidas xmlns=\"") +
           XmlWriter::escapeAttribute(espacio) + QStringLiteral("\"> <arreglo_salidas> ") + p.join(QLatin1Char(' ')) +
           QStringLiteral(" </arreglo_salidas> </validarSalidas> </Body> </Envelope>");
}

Texportawms::Resultado TConsPedido::envie_wms()
{
    Texportawms::Envio e;
    e.modulo = QStringLiteral("FACTURACION");
    e.categoria = QStringLiteral("PEDIDOS");
    e.log = archivo_log_wms();
    e.encabezado = QStringLiteral("Enviar PEDIDO ") + prefijo() + numero();
    e.exito = QStringLiteral("Pedido correctamente enviado al WMS");
    e.prefijo = QStringLiteral("WMS:");
    e.respuesta_completa = true;
    const QString espacio = fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("PEDIDOS"),
                                               QStringLiteral("NAMESPACE WEBSERVICE WMS"));
    // The envelope is built inside the callback, so the address queries run only if and when envie
    // asks for the message; the namespace has been read beforehand.
    return Texportawms::envie(e, [&] { return sobre_wms(datos_wms(), espacio); });
}
