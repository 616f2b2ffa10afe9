/*
 * Gathers the data of an invoice into one FacturaFE, from the rows of its print data and from
 * queries on the shared fdm connection. The first row gives the header, the buyer and the totals,
 * and every row gives a line. The order matters: the VAT rate table is loaded before the lines
 * that look up their rate in it, and the sums by rate come after the totals' bases. Documents of
 * the table FACTURAS get a last pass over their own detail rows. The TotalesFE methods then answer
 * questions by rate from the loaded table and sums, without querying again.
 */
#include "einvoice/facturafe.h"
#include "einvoice/lecturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/fbconnection.h"
#include "platform/rounding.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace ComposicionFE {

using Lectura::Fila;
using Lectura::fecha_de;
using Lectura::hora_de;

// VAT is listed even when it is zero, the others only with an amount. The second value depends on
// the tax: a money base for VAT and Ultraprocesado, a count of units for Consumo, Bolsa and
// Azucarada, whose rate is therefore 0. The line's inalc is not in the list and has to be read
// from its own field.
QList<ImpuestoFE> LineaFE::impuestos() const
{
    QList<ImpuestoFE> r{{ImpuestoFE::Iva, subtotal, iva_porc, iva}};
    if (consumo != 0) r.append({ImpuestoFE::Consumo, cantidad, 0, consumo});
    if (bolsa != 0) r.append({ImpuestoFE::Bolsa, cantidad, 0, bolsa});
    if (ultraprocesado != 0) r.append({ImpuestoFE::Ultraprocesado, subtotal, ultraprocesado_porc, ultraprocesado});
    if (azucarada != 0) r.append({ImpuestoFE::Azucarada, azucarada_cant, 0, azucarada});
    return r;
}

// Compares the percentages exactly, which holds for whole rates such as 19 or 5. The codes keep
// the table's order, on which a caller that takes only the first one depends. Excluded codes are
// not filtered out.
QStringList TotalesFE::codigos(double porcentaje) const
{
    QStringList c;
    for (const CodigoIvaFE &r : tabla_iva)
        if (r.porcentaje == porcentaje && !r.codigo.isEmpty()) c << r.codigo;
    return c;
}

// Only the argument is trimmed, since the table's codes were trimmed when loaded. The first match
// decides, and an unknown code counts as not excluded.
bool TotalesFE::excluida(const QString &codigo) const
{
    for (const CodigoIvaFE &r : tabla_iva)
        if (r.codigo == codigo.trimmed()) return r.excluido == QLatin1String("S");
    return false;
}

// Leaves out code "0", whose amount cero adds from another sum. The flag must be exactly "N", so a
// code with a blank flag is left out too.
QStringList TotalesFE::codigos_cero() const
{
    QStringList c;
    for (const CodigoIvaFE &r : tabla_iva)
        if (r.porcentaje == 0 && r.codigo != QLatin1String("0") && r.excluido == QLatin1String("N") && !r.codigo.isEmpty()) c << r.codigo;
    return c;
}

// The sum under "EX" joins the base unless code "0" is marked excluded. With 1000 under the
// zero-rate codes and 250 under "EX", the base is 1250, or 1000 when code "0" is excluded. A table
// without code "0" also adds it.
SumaIva TotalesFE::cero(bool exige) const
{
    SumaIva s = suma_iva(bases, codigos_cero(), exige);
    if (!excluida(QStringLiteral("0"))) s.base += bases.suma.value(QStringLiteral("EX"));
    return s;
}

// Raises only the base by the value of the lines given away at this rate; the tax stays as summed.
// A rate without such lines adds 0.
SumaIva TotalesFE::con_gratis(double porcentaje, bool exige) const
{
    SumaIva s = suma_iva(bases, codigos(porcentaje), exige);
    s.base += gratis.value(porcentaje);
    return s;
}

// A rate missing from the list gives a fresh entry carrying just that rate, so callers need not
// test for a missing one.
TarifaFE TotalesFE::tarifa(double porcentaje) const
{
    for (const TarifaFE &t : tarifas)
        if (t.porcentaje == porcentaje) return t;
    TarifaFE t;
    t.porcentaje = porcentaje;
    return t;
}

double subtotal_sin_descuento(const QVariantMap &fila)
{
    // A column missing from the row gives an invalid variant instead of an error.
    const auto v = [&fila](const char *c) { return fila.value(QLatin1String(c)); };
    return subtotal_sin_descuento(v("SUBTOTIT"), v("CANT"), v("DTOITMONTO"), v("DTOIT1M"), v("DTOIT2M"), v("DTOIT3M"));
}

double subtotal_sin_descuento(const QVariant &subtotit, const QVariant &cant, const QVariant &dtoitmonto, const QVariant &dtoit1m,
                              const QVariant &dtoit2m, const QVariant &dtoit3m)
{
    // DTOITMONTO is an amount per unit, the other three discounts are amounts for the whole line:
    // 900 + 2 * 50 + 10 + 0 + 0 gives 1010. Rounding happens once, on the full sum.
    return Rounding::round(numero(subtotit) + numero(cant) * numero(dtoitmonto) + numero(dtoit1m) + numero(dtoit2m) + numero(dtoit3m),
                           4, Rounding::Half::AwayFromZero);
}

EmisorFE lea_emisor()
{
    EmisorFE e;
    // Without a main object these four fields keep their defaults; the rest comes from the
    // settings.
    if (principal) {
        e.nit = principal->nit_compania;
        e.nombre = principal->nombre_compania;
        e.direccion = principal->direccion_compania;
        e.telefonos = principal->telefonos_compania;
    }
    e.dv = conf_general("DV NIT DE LA COMPANIA");
    e.tipo_id = conf_general("TIPO DE IDENTIFICACION DE LA COMPANIA");
    e.responsabilidades = conf_general("RESPONSABILIDADES RUT DE LA COMPANIA");
    e.regimen = conf_general("TIPO DE REGIMEN IVA/INC DE LA COMPANIA");
    e.matricula = conf_general("NUMERO MATRICULA MERCANTIL DE LA COMPANIA");
    e.postal = conf_general("CODIGO ZONA POSTAL COMPANIA");
    e.actividad = conf_general("CODIGO ACTIVIDAD ECONOMICA PRINCIPAL");
    e.nombre_ciudad = conf_general("CIUDAD COMPANIA");
    // Trimmed because it is the key of the query that follows.
    e.ciudad.codigo = fdm->configuracion(QStringLiteral("CONTABILIDAD"), QStringLiteral("TERCEROS"), QStringLiteral("CODIGO DE CIUDAD A SUGERIR")).trimmed();
    const QVariantList ciu =
        fdm->Velmora.selectRow(QStringLiteral("SELECT CIUD_DPTO, CIUD_NOM, CIUD_CODPT FROM CIUDADES WHERE CIUD_COD = ?"), {e.ciudad.codigo});
    // value() gives an invalid variant for an index out of range, so a city that is not found
    // needs no test of its own.
    e.ciudad.departamento = texto(ciu.value(0));
    e.ciudad.ciudad = texto(ciu.value(1));
    e.municipio = texto(ciu.value(2)).trimmed();
    return e;
}

namespace {
// What the invoice's own rows give beyond its print: the numbering's text, the issuing branch, and
// the sums of its detail lines the providers send (given away, excluded, national consumption).
void lea_detalle_factura(const DocumentoFE &doc, FacturaFE &f)
{
    FbConnection &db = fdm->Velmora;
    const qlonglong id = doc.id.toLongLong();
    CabeceraFE &c = f.cabecera;
    TotalesFE &t = f.totales;
    // The text is joined inside the query, where a single null column makes the whole result null.
    // The dates and the range are therefore also read one by one below.
    c.texto_resolucion = texto(db.scalar(
        QStringLiteral("SELECT 'Res. DIAN ' || AUTO_NUMERO || ' de ' || AUTO_FECHA || ' a ' || AUTO_VENCE || ' Rango del ' || PREF_PRE || "
                       "' ' || CAST(CAST(AUTO_INICIAL AS INTEGER) AS VARCHAR(8)) || ' al ' || PREF_PRE || ' ' || "
                       "CAST(CAST(AUTO_FINAL AS INTEGER) AS VARCHAR(8)) FROM AUTORIZACIONES WHERE TIDO_COD = 31 AND PREF_PRE = ? "
                       "AND AUTO_NUMERO = ?"),
        {c.prefijo, c.autorizacion}));
    const QVariantList a = db.selectRow(QStringLiteral("SELECT AUTO_FECHA, AUTO_VENCE, AUTO_INICIAL, AUTO_FINAL FROM AUTORIZACIONES WHERE "
                                                       "TIDO_COD = 31 AND PREF_PRE = ? AND AUTO_NUMERO = ?"),
                                        {c.prefijo, c.autorizacion});
    c.autorizacion_fecha = fecha_de(a.value(0));
    c.autorizacion_vence = fecha_de(a.value(1));
    c.autorizacion_inicial = texto(a.value(2));
    c.autorizacion_final = texto(a.value(3));
    // Found by the number's range, not by the authorization. The limits are compared as integers
    // because as text "900" would sort after "1000".
    c.contingencia = texto(db.scalar(QStringLiteral("SELECT FIRST 1 AUTO_CONTINGENCIA FROM AUTORIZACIONES WHERE PREF_PRE = ? AND "
                                                    "CAST(AUTO_INICIAL AS INTEGER) <= ? AND CAST(AUTO_FINAL AS INTEGER) >= ?"),
                                     {c.prefijo, c.numero.toLongLong(), c.numero.toLongLong()}))
                         .trimmed() == QLatin1String("S");
    // The payment form is matched by its name as printed, so that name has to equal FOPA_NOM.
    c.medio_pago_registrado = texto(db.scalar(QStringLiteral("SELECT M.MEPA_ID FROM MEDIOS_PAGO_DIAN M, FORMAS_PAGO F WHERE F.FOPA_CODDIAN = "
                                                             "M.MEPA_ID AND F.FOPA_NOM = ?"),
                                              {c.forma_pago}))
                                  .trimmed();
    // The totals of the print decide whether the query runs at all; without this tax both fields
    // keep their defaults. With several unit values the highest is kept, while the quantities are
    // added.
    if (t.azucarada != 0) {
        const QVariantList r = db.selectRow(QStringLiteral("SELECT MAX(ITIMPBAU), SUM(ITIMPBAC) FROM IMPR_FACTURA(?, 'N')"), {id});
        t.azucarada_unidad = numero(r.value(0));
        t.azucarada_cantidad = numero(r.value(1));
    }
    if (t.ultraprocesado != 0) {
        // Takes the tax itself and the VAT out of each row's total: 1290 - 100 - 190 gives 1000.
        // The rate is the highest one found.
        const QVariantList r = db.selectRow(
            QStringLiteral("SELECT SUM(FADE_TOTAL - FADE_IMPUPM - FADE_IVAMONTO), MAX(FADE_IMPUPP) FROM FACTURAS_DETALLE WHERE FACT_ID = ?"), {id});
        t.ultraprocesado_base = numero(r.value(0));
        t.ultraprocesado_tasa = numero(r.value(1));
    }
    const QString sucursal =
        texto(db.scalar(QStringLiteral("SELECT SUCU_ID FROM PREFIJOS WHERE TIDO_COD = 31 AND PREF_PRE = ?"), {c.prefijo})).trimmed();
    // An empty id and "0" both mean no branch of its own, and the branch's address and telephones
    // stay at their defaults.
    if (!sucursal.isEmpty() && sucursal != QLatin1String("0")) {
        const QVariantList s =
            db.selectRow(QStringLiteral("SELECT SUCU_DIRECCION, SUCU_TELEFONOS FROM SUCURSALES WHERE SUCU_ID = ?"), {sucursal.toLongLong()});
        c.direccion_sucursal = texto(s.value(0));
        c.telefonos_sucursal = texto(s.value(1));
    }
    // Only lines with a quantity and a discount of 100 % count as given away; they are valued at
    // quantity times unit price, by VAT rate.
    for (const QVariantList &r :
         db.select(QStringLiteral("SELECT FADE_IVAPORC, F.FACT_IVAINC, CAST(SUM((FADE_CANT*FADE_PRUNIT)*FACT_FACTOR) AS NUMERIC(18,2)), "
                                  "CAST(SUM(FADE_IVAMONTO*FACT_FACTOR) AS NUMERIC(18,2)) FROM FACTURAS_DETALLE FD, FACTURAS F WHERE "
                                  "FD.FACT_ID = F.FACT_ID AND F.FACT_ID = ? AND (FADE_CANT <> 0) AND (FADE_DTOPORC = 100) "
                                  "GROUP BY FADE_IVAPORC, F.FACT_IVAINC"),
                   {id})) {
        const QString incluido = texto(r.value(1));
        // With "N" the price has no VAT and is taken whole; with "S" the VAT is inside and comes
        // off, so 1190 with 190 of VAT gives 1000. Any other flag adds nothing.
        const double v = incluido == QLatin1String("N") ? numero(r.value(2)) : incluido == QLatin1String("S") ? numero(r.value(2)) - numero(r.value(3)) : 0.0;
        // A rate seen for the first time starts at 0.
        t.gratis[numero(r.value(0))] += v;
    }
    // The same lines without grouping. Value and VAT are kept side by side, and here the VAT is
    // not taken off when the price includes it.
    const QVariantList g = db.selectRow(QStringLiteral("SELECT CAST(SUM((FADE_CANT*FADE_PRUNIT)*FACT_FACTOR) AS NUMERIC(18,2)), "
                                                       "CAST(SUM(FADE_IVAMONTO*FACT_FACTOR) AS NUMERIC(18,2)) FROM FACTURAS_DETALLE FD, "
                                                       "FACTURAS F WHERE FD.FACT_ID = F.FACT_ID AND F.FACT_ID = ? AND (FADE_CANT <> 0) AND "
                                                       "(FADE_DTOPORC = 100)"),
                                        {id});
    t.gratis_todas = {numero(g.value(0)), numero(g.value(1))};
    lea_consumo_detalle(t, id, false);
    // Each query passed in must have exactly one parameter, the invoice's id, and give a single
    // value.
    const auto suma = [&](const QString &sql) { return numero(db.scalar(sql, {id})); };
    // Lines with a FADE_INALCM are left out even when their rate is excluded.
    t.excluido_detalle = suma(QStringLiteral("SELECT CAST(SUM(FADE_TOTAL) AS NUMERIC(18,2)) FROM FACTURAS_DETALLE FD, TARIFA_IVA T WHERE "
                                             "FD.FACT_ID = ? AND FD.FADE_TIVA = T.TAIV_COD AND FADE_INALCM = 0 AND TAIV_EXCLUIDO = 'S'"));
    // Five tax amounts come off each line's total to leave its net base. A null in one of them
    // makes that line's difference null, and SUM then skips the line.
    t.base_no_excluida = suma(QStringLiteral("SELECT CAST(SUM(FADE_TOTAL - FADE_IVAMONTO - FADE_IMPBA - FADE_IMPUPM - FADE_CONSUMO - "
                                             "FADE_INALCM) AS NUMERIC(18,2)) FROM FACTURAS_DETALLE F, TARIFA_IVA WHERE FADE_TIVA = TAIV_COD "
                                             "AND TAIV_EXCLUIDO = 'N' AND FACT_ID = ?"));
    // The same subtraction as above, but the lines are chosen by their own FADE_INALCM, whatever
    // their VAT rate.
    t.base_inalc_detalle = suma(QStringLiteral("SELECT CAST(SUM(FADE_TOTAL - FADE_IVAMONTO - FADE_IMPBA - FADE_IMPUPM - FADE_CONSUMO - "
                                               "FADE_INALCM) AS NUMERIC(18,2)) FROM FACTURAS_DETALLE FD, FACTURAS F WHERE FD.FACT_ID = "
                                               "F.FACT_ID AND F.FACT_ID = ? AND (FADE_CANT <> 0) AND (FADE_INALCM <> 0)"));
}
} // namespace

// Serves invoices and returns with the same queries. The articles are appended to the list, so a
// second call on the same totals would repeat them.
void lea_consumo_detalle(TotalesFE &t, qlonglong id, bool devolucion)
{
    FbConnection &db = fdm->Velmora;
    // The invoice's detail (FACTURAS_DETALLE) or the return's (DEVOLUCIONES_VENTAS_DETALLE).
    const QString tabla = devolucion ? QStringLiteral("DEVOLUCIONES_VENTAS_DETALLE") : QStringLiteral("FACTURAS_DETALLE");
    // The column prefix, table and key are fixed texts placed into the SQL, so %1CANT becomes
    // FADE_CANT or DVDE_CANT. The id and the article code stay bound parameters.
    const QString p = devolucion ? QStringLiteral("DVDE_") : QStringLiteral("FADE_");
    const QString clave = devolucion ? QStringLiteral("DEVT_ID") : QStringLiteral("FACT_ID");
    // One entry per article: lines of 3 and 2 units of the same article give a single entry of 5,
    // with their tax added up.
    for (const QVariantList &r : db.select(QStringLiteral("SELECT ARTI_COD, CAST(SUM(%1CANT) AS NUMERIC(18,4)), CAST(SUM(%1CONSUMO) AS "
                                                          "NUMERIC(18,2)) FROM %2 WHERE %3 = ? AND %1CONSUMO <> 0 GROUP BY ARTI_COD")
                                               .arg(p, tabla, clave),
                                           {id}))
        t.consumo_articulos.append({texto(r.value(0)).trimmed(), numero(r.value(1)), numero(r.value(2))});
    // The invoice's bag lines with consumption tax; all the return's.
    t.cantidad_bolsas = numero(db.scalar(QStringLiteral("SELECT CAST(SUM(%1CANT) AS NUMERIC(18,4)) FROM %2 WHERE %3 = ? AND ARTI_COD = ?%4")
                                             .arg(p, tabla, clave, devolucion ? QString() : QStringLiteral(" AND FADE_CONSUMO <> 0")),
                                         {id, conf_pos("CODIGO ARTICULO PARA LAS BOLSAS DE EMPAQUE A FACTURAR")}));
}

FacturaFE lea_factura(const DocumentoFE &doc)
{
    FacturaFE f;
    // The header columns are taken from the first row. Without rows, value(0) gives an empty map,
    // and the document ends up without lines.
    const Fila h{doc.datos.value(0)};
    CabeceraFE &c = f.cabecera;
    c.prefijo = h.t("PREF");
    c.numero = numero_documento(doc);
    c.autorizacion = h.t("AUTORIZACION");
    c.fecha = fecha_de(h.v("FECHA"));
    c.vence = fecha_de(h.v("VENCE"));
    c.hora = hora_de(h.v("HORA"));
    c.dias_vence = h.n("DIASVENCE");
    c.forma_pago = h.t("FORMAP");
    c.medio_pago_dian = medio_pago_dian(c.forma_pago);
    c.medio_pago_nombre = medio_pago_nombre(c.forma_pago);
    c.contado = contado(doc);
    c.orden = factura(doc, "FACT_ORDENCLI");
    c.moneda = h.t("MONEDA");
    c.trm = trm_de(h.m);
    c.factor = factor_de(doc);
    c.vendedor = h.t("VENDEDOR");
    c.nombre_vendedor = h.t("NOMVENDEDOR");
    c.items = h.n("NUMITEMS");
    c.punto_venta = h.v("PUNTOVTA");
    c.nit_punto_venta =
        texto(fdm->Velmora.scalar(QStringLiteral("SELECT TERC_NIT FROM PUNTO_VENTA WHERE PTVT_ID = ?"), {c.punto_venta})).trimmed();
    c.tipo_fe = factura(doc, "FACT_TIPOFE").trimmed();
    c.sucursal = h.t("SUCUR");
    c.paciente = h.t("PACIENTE");
    c.periodo_inicio = h.t("FECINI");
    c.periodo_fin = h.t("FECFIN");
    c.despacho = h.t("DESPACHO");
    c.remision = h.t("REMISION");
    c.pedido = h.t("PEDIDO");
    c.condiciones_pago = h.t("CONTCRED");
    // The family pointer can be null, so it is tested before its table is read.
    if (doc.familia && doc.familia->tabla == QLatin1String("FACTURAS")) {
        const qlonglong id = doc.id.toLongLong();
        // Joins the first column of all the rows with commas; no rows give an empty text. Each
        // query takes the invoice's id as its only parameter.
        const auto unidos = [id](const QString &sql) {
            QStringList t;
            for (const QVariantList &r : fdm->Velmora.select(sql, {id})) t << texto(r.value(0));
            return t.join(QLatin1Char(','));
        };
        // The delivery notes are reached through the invoice's consolidation; COFA_TIPOORI tells
        // them from the orders, which the next query reads. DISTINCT is needed because several
        // consolidated rows can point to the same document.
        c.remisiones = unidos(QStringLiteral("SELECT DISTINCT R.PREF_PRE || R.REVT_NUMERO FROM CONSOLIDADO_FALTANTES C, REMISIONES_VENTA R, "
                                             "FACTURAS F WHERE C.COFA_ID = F.FACT_CONSOLIDA AND C.COFA_TIPOORI = 32 AND C.COFA_IDORI = "
                                             "R.REVT_ID AND C.COFA_CANTCR <> 0 AND F.FACT_ID = ?"));
        c.pedidos = unidos(QStringLiteral("SELECT DISTINCT P.PREF_PRE || P.PEDI_NUMERO FROM CONSOLIDADO_FALTANTES C, PEDIDOS P, FACTURAS F "
                                          "WHERE C.COFA_ID = F.FACT_CONSOLIDA AND C.COFA_TIPOORI = 34 AND C.COFA_CANTCR <> 0 AND "
                                          "C.COFA_IDORI = P.PEDI_ID AND F.FACT_ID = ?"));
        // The currency code is cast because FACT_MONEDA is compared as text.
        const QVariantList m = fdm->Velmora.selectRow(QStringLiteral("SELECT T.TIMO_CODISO, F.FACT_TRM FROM FACTURAS F, TIPOS_MONEDA T "
                                                                     "WHERE F.FACT_MONEDA = CAST(T.TIMO_COD AS VARCHAR(10)) AND F.FACT_ID = ?"),
                                                      {id});
        c.moneda_iso = texto(m.value(0)).trimmed();
        if (!m.value(1).isNull()) c.trm_factura = m.value(1).toDouble();
    }

    f.emisor = lea_emisor();

    ParteFE &p = f.comprador;
    // Set before the lookups below, which use it as their key. These fields hold what was printed,
    // while tercero holds the separately read record.
    p.nit = h.t("NIT");
    p.dv = h.t("DV");
    p.telefono = h.t("TELEFONO");
    p.direccion = h.t("DIRECCION");
    p.contacto = h.t("CONTACTO");
    p.celular = h.t("CEL");
    p.fax = h.t("FAX");
    p.nombre = h.t("NOMCLIENTE");
    p.pais_id = texto(fdm->Velmora.scalar(QStringLiteral("SELECT PAIS_ID FROM TERCEROS WHERE TERC_NIT = ?"), {p.nit})).trimmed();
    p.tercero = tercero(p.nit);
    p.fiscal = comprador(p.nit);
    p.ciudad = ciudad_tercero(p.nit);
    // Trimmed for the test as well, so a field of blanks counts as no patient.
    if (!c.paciente.trimmed().isEmpty()) {
        p.detalle = tercero(c.paciente.trimmed());
        p.ciudad_detalle = ciudad_tercero(c.paciente.trimmed());
    }
    // A second record is read only when the accounting id is filled and differs from the buyer's
    // own.
    if (!p.tercero.nit_contable.isEmpty() && p.tercero.nit_contable != p.nit) {
        p.contable = tercero(p.tercero.nit_contable);
        p.ciudad_contable = ciudad_tercero(p.tercero.nit_contable);
    }
    p.sucursal = sucursal(p.nit, c.sucursal);
    // Without a city on the branch, ciudad_sucursal keeps its default.
    if (!p.sucursal.ciudad.isEmpty()) p.ciudad_sucursal = ciudad_sucursal(p.nit, c.sucursal);

    // The VAT rate table, once.
    QList<double> porcentajes;
    for (const QVariantList &r : fdm->Velmora.select(QStringLiteral("SELECT TAIV_COD, TAIV_PORC, TAIV_EXCLUIDO FROM TARIFA_IVA"))) {
        // Codes and flags are trimmed here once, so the methods of TotalesFE can compare them
        // directly.
        f.totales.tabla_iva.append({texto(r.value(0)).trimmed(), numero(r.value(1)), texto(r.value(2)).trimmed()});
        // Keeps each rate once, however many codes share it: two codes at 19 give one entry. A
        // null rate is skipped so that it is not taken for 0 %.
        if (!r.value(1).isNull() && !porcentajes.contains(numero(r.value(1)))) porcentajes << numero(r.value(1));
    }
    // Whether each article's VAT rate is excluded and its national consumption rate, once per article.
    QHash<QString, QPair<bool, double>> articulos;
    // Results are kept by article code, so an invoice repeating an article queries it once. An
    // article that is not found is remembered as well.
    const auto articulo = [&](const QString &codigo) {
        const auto i = articulos.constFind(codigo);
        if (i != articulos.cend()) return *i;
        // The left join keeps the article's ARTI_INALC even when its VAT code has no row in the
        // rate table.
        const QVariantList r = fdm->Velmora.selectRow(
            QStringLiteral("SELECT T.TAIV_EXCLUIDO, A.ARTI_INALC FROM ARTICULO A LEFT JOIN TARIFA_IVA T ON A.TAIV_COD = T.TAIV_COD WHERE "
                           "ARTI_COD = ?"),
            {codigo});
        const QPair<bool, double> a{texto(r.value(0)).trimmed() == QLatin1String("S"), numero(r.value(1))};
        articulos.insert(codigo, a);
        return a;
    };
    const bool mandantes = doc.familia && doc.familia->tabla == QLatin1String("FACTURAS");
    // The line subtotals before discount as the print computes them.
    const bool calcular = !doc.datos.isEmpty() && !doc.datos.first().contains(QStringLiteral("SUBTOTITLSINDTO"));
    for (int i = 0; i < doc.datos.size(); ++i) {
        const QVariantMap &m = doc.datos.at(i);
        const Fila l{m};
        LineaFE x;
        x.item = l.v("ITEM");
        x.articulo = l.t("ARTICULO");
        x.descripcion = l.t("ARTIDES");
        x.referencia = l.t("REFITEM");
        x.marca = l.t("NOMMARCA");
        x.observacion = l.t("OBSITEM");
        x.lote = l.t("LOTE");
        x.vence_lote = l.t("VLOTE");
        x.mandante = l.t("MANDANTE");
        const QPair<bool, double> a = articulo(x.articulo);
        x.excluido_articulo = a.first;
        x.inalc_articulo = a.second;
        // Uses the item number read above, so x.item has to be set first.
        if (mandantes) x.mandante_factura = mandante_linea(doc, x.item);
        if (!x.mandante.trimmed().isEmpty()) x.tercero_mandante = tercero(x.mandante.trimmed());
        x.tarifa = l.t("TARIFA");
        // Looks the code up in tabla_iva, which is already filled at this point; against an empty
        // table every line would count as not excluded.
        x.tarifa_excluida = f.totales.excluida(x.tarifa);
        x.cantidad = l.n("CANT");
        x.precio = l.n("PRUNIT");
        x.precio_sin_iva = l.n("PRSINIVA");
        x.precio_referencia = l.n("PRECIOREF");
        x.precio_neto = l.n("PRNETO");
        x.subtotal = l.n("SUBTOTIT");
        // The choice is made once, from the columns of the first row: the print's own value when
        // it has one, else the computed sum.
        x.subtotal_sin_descuento = calcular ? subtotal_sin_descuento(m) : l.n("SUBTOTITLSINDTO");
        x.total = l.n("TOTAL");
        x.descuento_porc = l.n("DTOITPORC");
        x.descuento = l.n("DTOITMONTO");
        x.descuento_factura_porc = l.n("DTOPORC");
        x.descuento_combinado = con_descuento_combinado(m);
        x.parte_restante = parte_restante(m);
        x.iva_porc = l.n("IVAPORC");
        x.iva = l.n("IVAITMONTO");
        x.consumo = l.n("CONSUMO");
        x.bolsa = l.n("IMPBOLSA");
        x.inalc = l.n("INALC");
        x.inalc_porc = l.n("INALCP");
        x.ultraprocesado = l.n("ITIMPUPM");
        x.ultraprocesado_porc = l.n("ITIMPUPP");
        x.azucarada = l.n("ITIMPBA");
        x.azucarada_cant = l.n("ITIMPBAC");
        x.azucarada_unit = l.n("ITIMPBAU");
        // A line without a price and not given away whole is valued at the article's smallest
        // fixed price.
        if (x.precio == 0 && x.descuento_porc != 100)
            x.precio_fijo = numero(fdm->Velmora.scalar(
                QStringLiteral("SELECT MIN(PRAR_FIJO) FROM PRECIOS_ARTICULO WHERE ARTI_COD = ? AND PRAR_FIJO <> 0"), {x.articulo}));
        f.lineas.append(x);
    }

    TotalesFE &t = f.totales;
    // The totals are those of the print's first row, not sums of the lines read above, so a change
    // to a line does not reach them.
    t.subtotal = h.n("SUBTOTAL");
    t.iva = h.n("IVAMONTO");
    t.total = h.n("TOTALFAC");
    t.pagar = h.n("TOTALPAGAR");
    t.descuento = h.n("DTOMONTO");
    t.descuento_porc = h.n("DTOPORC");
    t.adicional = h.n("ADICIONAL");
    t.extra = h.n("EXTRA");
    t.anticipo = h.n("ANTICIPO");
    t.excluido = h.n("SUMAEX");
    t.consumo = h.n("TOTCONSUMO");
    t.bolsa = h.n("TOTIMPBOLSA");
    t.inalc = h.n("TOTINALC");
    t.base_inalc = h.n("SUMAINALC");
    t.azucarada = h.n("TOTIMPBA");
    t.ultraprocesado = h.n("TOTIMPUP");
    // Percentage first, then amount. Both are numbers, so swapping them would go unnoticed by the
    // compiler.
    t.fuente = {h.n("RTEFTEPORC"), h.n("RTEFTEMONTO")};
    t.iva_retenido = {h.n("RTEIVAPORC"), h.n("RTEIVAMONTO")};
    t.ica = {h.n("RTEICAPORC"), h.n("RTEICAMONTO")};
    t.bases = bases_iva(h.m);
    // Highest rate first, so tarifas comes out as 19, 5, 0 for those three rates.
    std::sort(porcentajes.begin(), porcentajes.end(), std::greater<double>());
    // Each rate gets one entry, also when its sums are zero. The base and tax are summed over all
    // the codes of the rate; the last value is worked out separately from the print row.
    for (const double porc : std::as_const(porcentajes)) {
        const SumaIva s = suma_iva(t.bases, t.codigos(porc));
        t.tarifas.append({porc, s.base, s.iva, base_iva(h.m, porc)});
    }
    // Must come after the header and the totals: its queries use the prefix, number, authorization
    // and payment form, and two of them run only if the tax totals are already set.
    if (doc.familia && doc.familia->tabla == QLatin1String("FACTURAS")) lea_detalle_factura(doc, f);
    f.notas = h.t("OBS");
    return f;
}

} // namespace ComposicionFE
