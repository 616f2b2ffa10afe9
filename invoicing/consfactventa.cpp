/*
 * Loads a stored sales invoice with its lines and serves what a consult window needs from it:
 * totals, visible columns, weights, profits, hand-offs to other windows, posting and copies to
 * other databases. abra comes first, since the other instance methods work on the id, header and
 * lines it leaves in memory. Figures are derived on request from those maps plus configuration and
 * a few queries. The copies share one replica connection, which is disconnected when each run that
 * connected comes to its end.
 */
#include "invoicing/consfactventa.h"
#include "shell/listas.h"

#include "accounting/contabilizacion.h"
#include "invoicing/dmfact.h"
#include "catalog/dmart.h"
#include "parties/dmter.h"
#include "invoicing/imprfactura.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/rounding.h"
#include "shell/dm.h"
#include "shell/tipodocumento.h"

namespace {
// The invoice's kind row: its lines, consult, posting and article labels.
const bool fila_factura_venta = [] {
    // Runs during static initialisation, before main; the bool exists to give the lambda something
    // to initialise. The number 31 used here is the one the rest of the code passes for this kind
    // of document, so they have to match.
    TipoDocumento t;
    t.tipo = 31;
    t.detalle = QStringLiteral("FACTURAS_DETALLE");
    t.raiz_detalle = QStringLiteral("FADE");
    t.ventana_consulta = QStringLiteral("Tfconsfactventa");
    t.contabil_local = QStringLiteral("CONTABIL_FACTURA");
    // Labels are limited to articles marked for it and come out in the order of the invoice's
    // lines.
    t.rotulos = {QStringLiteral("SELECT D.ARTI_COD, D.FADE_CANT, D.FADE_ITEM FROM FACTURAS_DETALLE D JOIN ARTICULO A ON A.ARTI_COD = D.ARTI_COD "
                                 "WHERE D.FACT_ID = ? AND A.ARTI_IMPLABF = 'S' ORDER BY D.FADE_ITEM"),
                 TipoDocumento::Rotulos::Cantidad::Linea, false};
    TipoDocumento::registre(std::move(t));
    return true;
}();
} // namespace

namespace {
// A missing column, a null and a text that is no number all read as 0, so the sums below need no
// checks of their own.
double n(const QVariantMap &m, const char *c)
{
    return m.value(QString::fromLatin1(c)).toDouble();
}
// Four decimals with halves going away from zero, so a credit rounds like the same amount charged:
// 1.23456 gives 1.2346 and -1.23456 gives -1.2346.
double r4(double v)
{
    return Rounding::round(v, 4, Rounding::Half::AwayFromZero);
}
// The key is decoded as UTF-8, unlike module and category, so it may carry accented letters.
// Without fdm the answer is empty, which callers treat as a setting that is not active.
QString conf(const char *modulo, const char *categoria, const char *clave)
{
    return fdm ? fdm->configuracion(QString::fromLatin1(modulo), QString::fromLatin1(categoria), QString::fromUtf8(clave)) : QString();
}
// Tries the formats in turn and takes the first that fits: 31/12/2024 fails both year-first
// patterns and matches the last. Other text, or none, yields an invalid date, which totales reads
// as no self-withholding date configured.
QDate fecha(const QString &t)
{
    for (const char *f : {"yyyy/MM/dd", "yyyy-MM-dd", "dd/MM/yyyy"}) {
        const QDate d = QDate::fromString(t.trimmed(), QString::fromLatin1(f));
        if (d.isValid()) return d;
    }
    return {};
}
} // namespace

ConsFactVenta::ConsFactVenta(FbConnection &conn) : m_conn(conn) {}

// Takes the id handed over for kind 31 by whoever asked for this consult; the overload does the
// loading.
bool ConsFactVenta::abra()
{
    return abra(TipoDocumento::tome_id(31));
}

// The members are meant to be used after a true return. id is stored before the search, so when no
// invoice is found it already holds the requested one, while header and lines have not been
// replaced.
bool ConsFactVenta::abra(const QString &i)
{
    id = i;
    const Tfdmfact::Conjunto *c = Tfdmfact::conjunto(QStringLiteral("FACTURAS"));
    // An empty id skips the query and falls into the same not-found branch as an id without a row.
    const QList<QVariantMap> f = id.isEmpty() ? QList<QVariantMap>() : m_conn.selectMaps(Tfdmfact::consulta_encabezado(*c), {id.toLongLong()});
    if (f.isEmpty()) {
        dialogs().warning(no_encontrada());
        return false;
    }
    factura = f.first();
    lineas = m_conn.selectMaps(Tfdmfact::consulta_detalle(*c, QStringLiteral("FACTURAS_DETALLE")) + QStringLiteral(" ORDER BY FADE_ITEM"),
                               {id.toLongLong()});
    // Adjusts the lines in memory, not in the database. PRNETO is added for the profit list, and
    // lines whose reference is .t lose their VAT and total so that totales does not add them up.
    for (QVariantMap &l : lineas) {
        l[QStringLiteral("PRNETO")] = precio_neto(l);
        if (l.value(QStringLiteral("FADE_REFERENCIA")).toString().trimmed() == QLatin1String(".t")) {
            l[QStringLiteral("FADE_IVAMONTO")] = 0.0;
            l[QStringLiteral("FADE_TOTAL")] = 0.0;
        }
    }
    const QList<QVariantMap> s = m_conn.selectMaps(Tfdmfact::consulta_detalle(*c, QStringLiteral("FACTURAS_SALUD")), {id.toLongLong()});
    // value(0) gives an empty map when the invoice has no health row, so readers find empty fields
    // instead of going out of range.
    salud = s.value(0);
    const QString a = m_conn.scalar(QStringLiteral("SELECT FIRST 1 AUDI_FECHA || '-' || SUBSTRING(AUDI_HORA FROM 1 FOR 8) || '-' || "
                                                   "AUDI_USUARIO AUDIT FROM AUDITORIA WHERE TIDO_COD = 31 AND AUDI_OPER = 'I' AND "
                                                   "AUDI_IDDOC = ? ORDER BY AUDI_FECHA DESC, AUDI_HORA DESC"),
                                    {id.toLongLong()}).toString();
    auditoria = QStringLiteral("ID:") + id + QStringLiteral(" Registro: ") + a;
    anulada = factura.value(QStringLiteral("FACT_ANULADO")).toString() == QLatin1String("S");
    if (anulada && fdm) razon_anulacion = fdm->razon_anulacion(31, id.toLongLong());
    return true;
}

// The unit price after discounts. FADE_DTOMONTO is subtracted as an amount per unit, whereas the
// three extra discounts cover the whole line and are divided by the quantity first. Price 1000,
// discount 50 and extras 100, 50 and 0 on 3 units give 1000 - 50 - 150 / 3 = 900.
QVariant ConsFactVenta::precio_neto(const QVariantMap &l)
{
    const double cant = n(l, "FADE_CANT");
    // A zero quantity would divide by zero; the empty variant means there is no price to show,
    // which is not the same as a price of 0.
    if (cant == 0) return {};
    return r4(n(l, "FADE_PRUNIT") - n(l, "FADE_DTOMONTO") - (n(l, "FADE_DTOM1") + n(l, "FADE_DTOM2") + n(l, "FADE_DTOM3")) / cant);
}

// Static and free of queries: everything it needs comes in its arguments, and the member overload
// supplies the loaded invoice and the configured rules. Amounts are summed unrounded and rounded
// once at the end, so small differences per line do not pile up.
ConsFactVenta::Totales ConsFactVenta::totales(const QVariantMap &f, const QList<QVariantMap> &lineas, const Reglas &reglas)
{
    Totales t;
    for (const QVariantMap &l : lineas) {
        t.suma_total += n(l, "FADE_TOTAL");
        t.suma_iva += n(l, "FADE_IVAMONTO");
        t.suma_inalcm += n(l, "FADE_INALCM");
        t.suma_base += n(l, "FADE_BASE");
        t.suma_cajas += n(l, "FADE_CAJAS");
    }
    // The line totals carry the taxes; the subtotal is the merchandise alone.
    double base = t.suma_total - t.suma_iva - n(f, "FACT_IMPBA") - n(f, "FACT_IMPUP");
    // The consumption tax is taken out of the subtotal just when the company answers for it;
    // otherwise it stays inside. Line totals of 127000 with VAT 19000 and consumption tax 8000
    // leave 100000 if responsible and 108000 if not.
    if (reglas.responsable_impoconsumo && t.suma_inalcm != 0) {
        t.consumo = t.suma_inalcm;
        base -= t.suma_inalcm;
    }
    if (reglas.grupo_terceros) t.ingresos_terceros = reglas.ingresos_terceros;
    // Income on behalf of third parties leaves the subtotal too, but not when the invoice has no
    // lines, where there is no merchandise to separate it from.
    t.subtotal = r4(reglas.grupo_terceros && !lineas.isEmpty() ? base - t.ingresos_terceros : base);
    // What the customer owes starts at the invoice total. Withheld VAT, advance and guarantee are
    // subtracted without a date condition, while the three withholdings below depend on the
    // invoice's date.
    double neto = n(f, "FACT_TOTAL") - n(f, "FACT_RTIVAMONTO") - n(f, "FACT_ANTICIPO") - n(f, "FACT_GARANTIA");
    const QDate d = f.value(QStringLiteral("FACT_FECHA")).toDate();
    // A withholding is subtracted for invoices dated before its self-withholding date; without a
    // date the company is no self-withholder and the customer always withholds it.
    const auto antes = [&](const QDate &desde) { return !desde.isValid() || d < desde; };
    // The comparison is strict, so the starting day already belongs to the self-withholding
    // period. With 2024-01-01 configured for ICA, an invoice of 2023-12-31 has its ICA subtracted
    // and one of 2024-01-01 does not. The three dates are independent of one another.
    if (antes(reglas.fecha_cree)) neto -= n(f, "FACT_RTCREEM");
    if (antes(reglas.fecha_ica)) neto -= n(f, "FACT_RTICAMONTO");
    if (antes(reglas.fecha_retenciones)) neto -= n(f, "FACT_RTFTEMONTO");
    t.neto = r4(neto);
    // Change exists only where the customer pays on the spot: a credit invoice gives none back.
    t.cambio = f.value(QStringLiteral("FACT_CONTADO")).toString() == QLatin1String("S") ? r4(t.neto - n(f, "FACT_RECIBIDO")) : 0.0;
    return t;
}

// Gathers from configuration what the static totales needs. The invoice must be loaded, because
// third-party income is summed for its id.
ConsFactVenta::Reglas ConsFactVenta::reglas() const
{
    Reglas r;
    r.fecha_cree = fecha(conf("CARTERA", "SALDOS", "FECHA AUTORETENEDOR DE RETENCION CREE"));
    r.fecha_ica = fecha(conf("CARTERA", "SALDOS", "FECHA AUTORETENEDOR DE ICA"));
    r.fecha_retenciones = fecha(conf("CARTERA", "SALDOS", "FECHA AUTORETENEDOR NO DESCONTAR RETENCIONES DEL SALDO PERO SI CONTABILIZARLAS"));
    r.responsable_impoconsumo = conf("FACTURACION", "ARTICULOS", "RESPONSABLE DEL IMPUESTO NACIONAL AL CONSUMO") == QLatin1String("SI");
    const QString grupo = conf("FACTURACION", "FACTURAS", "GRUPO DE MERCANCIA PARA INGRESOS DE TERCEROS");
    // A configured group code is itself the switch: the setting holds no SI or NO, and an empty
    // one turns the rule off and saves the query. If no line belongs to the group, the SUM is null
    // and reads as 0.
    r.grupo_terceros = !grupo.isEmpty();
    if (r.grupo_terceros)
        r.ingresos_terceros = m_conn.scalar(QStringLiteral("SELECT CAST(SUM(D.FADE_TOTAL) AS NUMERIC(18,2)) FROM FACTURAS_DETALLE D, "
                                                           "ARTICULO A WHERE A.ARTI_COD = D.ARTI_COD AND D.FACT_ID = ? AND A.GRUP_COD = ?"),
                                            {id.toLongLong(), grupo})
                                  .toDouble();
    return r;
}

// Adds to the calculated figures the names that the window shows beside them. Rules and names are
// queried on each call, so a caller needing several figures does well to keep the result.
ConsFactVenta::Totales ConsFactVenta::totales() const
{
    Totales t = totales(factura, lineas, reglas());
    const QString convenio = factura.value(QStringLiteral("FACT_CONVCART")).toString();
    if (!convenio.isEmpty())
        t.convenio = m_conn.scalar(QStringLiteral("SELECT CNCV_NOMBRE FROM CONVENIOS_CARTERA WHERE CNVC_ID = ?"), {convenio.toInt()}).toString();
    const QString forma = factura.value(QStringLiteral("FACT_FORMAP")).toString().trimmed();
    if (!forma.isEmpty()) {
        // Joins the form of payment with its official medium; a form without a matching medium
        // gives no row, and the text stays as it was.
        const QVariantList m = m_conn.selectRow(QStringLiteral("SELECT F.FOPA_NOM, F.FOPA_NOM || '-' || M.MEPA_NOMBRE FROM MEDIOS_PAGO_DIAN M, "
                                                               "FORMAS_PAGO F WHERE F.FOPA_NOM = ? AND F.FOPA_CODDIAN = M.MEPA_ID"),
                                                {forma});
        if (!m.isEmpty()) t.medio_pago = m.value(0).toString() + QStringLiteral(" - ") + m.value(1).toString();
    }
    const QString flete = factura.value(QStringLiteral("FACT_NITFLETE")).toString().trimmed();
    // The carrier's identification is shown even when fdmter is absent; just the name is missing
    // then.
    if (!flete.isEmpty()) t.tercero_flete = flete + QLatin1Char(' ') + (fdmter ? fdmter->nom_tercero(flete) : QString());
    const QVariant termino = factura.value(QStringLiteral("FACT_TIPOENTREGA"));
    if (!termino.isNull())
        t.termino_entrega = m_conn.scalar(QStringLiteral("SELECT TEEN_NOM FROM TERMINOS_ENTREGA WHERE TEEN_ID = ?"), {termino}).toString();
    return t;
}

// Leaves the invoice where the print window picks it up. The access check comes first, and a
// missing fdm counts as no access, so nothing is handed over when the answer is false.
bool ConsFactVenta::entregue_impresion()
{
    if (!fdm || !fdm->valide_acceso(QStringLiteral("FACTURACION"), 23)) {
        dialogs().warning(sin_acceso());
        return false;
    }
    if (fdmfact) {
        // The two flags are lowered together with the id, so that values left by an earlier
        // operation do not accompany this invoice.
        fdmfact->factura_imprimir = id;
        fdmfact->documento_recien_grabado = false;
        fdmfact->enviar_en_contingencia = false;
    }
    return true;
}

// Decides which grid columns and fields the window shows, from configuration, the invoice's prefix
// and the prefix's authorisation. Columns are addressed by position, so the indexes have to follow
// the grid's column order. Some positions are assigned more than once and the last assignment
// holds, which makes the order of the statements matter.
ConsFactVenta::Visibles ConsFactVenta::visibles() const
{
    Visibles v;
    // Exactly SI in capitals turns an option on; an empty setting, another spelling or a missing
    // fdm leaves it off.
    const auto si = [](const char *m, const char *c, const char *k) { return conf(m, c, k) == QLatin1String("SI"); };
    QList<bool> &c = v.columnas;
    c[1] = si("FACTURACION", "DOCUMENTOS", "PERMITIR RENGLONES DE DESCRIPCION ADICIONALES");
    c[15] = c[16] = false;
    c[28] = si("FACTURACION", "FACTURAS", "MOSTRAR MANDANTE EN DETALLE DE LA FACTURA");
    c[11] = si("FACTURACION", "FACTURAS", "MOSTRAR PRECIO DE REFERENCIA EN FACTURAS");
    v.campos[QStringLiteral("flete")] = si("FACTURACION", "FACTURAS", "PREGUNTAR VALOR E IDENTIFICACION RESPONSABLE DE FLETE");
    v.campos[QStringLiteral("pronto_pago")] = si("FACTURACION", "FACTURAS", "DESCUENTOS POR PRONTO PAGO ADICIONALES");
    v.campos[QStringLiteral("ingresos_terceros")] = !conf("FACTURACION", "FACTURAS", "GRUPO DE MERCANCIA PARA INGRESOS DE TERCEROS").isEmpty();
    v.campos[QStringLiteral("anticipo")] = si("FACTURACION", "FACTURAS", "CRUZAR ANTICIPOS DE CLIENTES EN LA LIQUIDACION DE LA FACTURA");
    v.campos[QStringLiteral("registro_web")] = !conf("FACTURACION", "FACTURAS", "URL REPLICA DE FACTURAS WEB").isEmpty();
    v.campos[QStringLiteral("decreto")] = si("FACTURACION", "FACTURAS", "DESCONTAR IVA DE PRODUCTOS DECRETO 2799");
    v.campos[QStringLiteral("consumo")] = si("FACTURACION", "ARTICULOS", "RESPONSABLE DEL IMPUESTO NACIONAL AL CONSUMO");
    v.campos[QStringLiteral("garantia")] = si("FACTURACION", "FACTURAS", "DESCONTAR GARANTIA DE LA LIQUIDACION DE LA FACTURA");
    c[2] = si("FACTURACION", "DOCUMENTOS", "PERMITIR CAMBIAR BODEGA POR ITEM");
    c[5] = si("FACTURACION", "DOCUMENTOS", "PREGUNTAR NUMERO DE CAJAS POR ITEM");
    c[6] = si("FACTURACION", "DOCUMENTOS", "MOSTRAR COLUMNA FACTOR CANTIDAD EN DOCUMENTOS");
    c[7] = si("INVENTARIO", "ARTICULOS", "CONTROLAR INVENTARIO DE ENVASES ASOCIADOS A ARTICULOS DEL INVENTARIO");
    c[8] = c[9] = si("FACTURACION", "DOCUMENTOS", "MOSTRAR COLUMNA DE LOTE POR ITEM");
    c[13] = si("FACTURACION", "DOCUMENTOS", "PERMITIR DESCUENTOS POR ITEM");
    // The one setting here that hides instead of showing, hence the negation: with nothing
    // configured the consumption tax column is visible. Column 22 copies this result, so it must
    // be assigned afterwards.
    c[20] = !si("FACTURACION", "FACTURAS", "OCULTAR IMPUESTO AL CONSUMO EN ARTICULOS");
    c[21] = si("FACTURACION", "DOCUMENTOS", "RESPONSABLE DE IMPUESTO A ULTRAPROCESADOS");
    c[22] = c[20];
    v.campos[QStringLiteral("ultraprocesados")] = c[21];
    c[23] = si("FACTURACION", "DOCUMENTOS", "RESPONSABLE DE IMPUESTO A BEBIDAS AZUCARADAS");
    v.campos[QStringLiteral("bebidas")] = c[23];
    v.campos[QStringLiteral("convenio")] = si("FACTURACION", "FACTURAS", "PREGUNTAR CONVENIO DE CARTERA EN FACTURAS");
    const bool adicionales = si("FACTURACION", "FACTURAS", "COLUMNAS DE DESCUENTO POR ITEM ADICIONALES");
    c[25] = c[26] = c[27] = adicionales;
    v.campos[QStringLiteral("descuentos_adicionales")] = adicionales;
    // With the extra discount columns off, the first of them still appears if a maximum for it is
    // configured: a setting of 10 shows column 25 and leaves 26 and 27 hidden. Empty or
    // non-numeric text converts to 0 and shows nothing.
    if (!adicionales && conf("FACTURACION", "DOCUMENTOS", "MAXIMO DESCUENTO POR ITEM ADICIONAL UNO").toDouble() != 0) c[25] = true;
    v.campos[QStringLiteral("orden_compra")] = si("FACTURACION", "FACTURAS", "PREGUNTAR ORDEN DEL CLIENTE EN FACTURA");
    v.campos[QStringLiteral("autorizacion_servicio")] = si("FACTURACION", "FACTURAS", "PREGUNTAR NUMERO DE AUTORIZACION EN FACTURAS");
    v.campos[QStringLiteral("vale")] = si("FACTURACION", "FACTURAS", "IMPRIMIR VALE PARA RECLAMAR FACTURA");
    v.campos[QStringLiteral("tasa")] = si("GENERAL", "GENERAL", "PREGUNTAR TASA DE CAMBIO EN DOCUMENTOS DE CARTERA");
    // The prefix that asks base and rate per line shows those columns in place of price and discount.
    const bool base = factura.value(QStringLiteral("PREF_PRE")).toString().trimmed() ==
                      conf("FACTURACION", "FACTURAS", "PREFIJO DE FACTURA QUE PREGUNTA BASE Y PORCENTAJE PARA EL CALCULO DEL TOTAL POR ITEM");
    c[12] = c[13] = c[14] = !base;
    c[15] = c[16] = base;
    // The related documents and dates the prefix's authorisation asks for.
    const QVariantList a = m_conn.selectRow(QStringLiteral("SELECT FIRST 1 AUTO_COTIZA, AUTO_PEDIDO, AUTO_REMISION, AUTO_FECHAS, AUTO_ENTREGA "
                                                           "FROM AUTORIZACIONES WHERE PREF_PRE = ?"),
                                            {factura.value(QStringLiteral("PREF_PRE")).toString().trimmed()});
    // The names must stand in the same order as the columns of the SELECT above, since both are
    // read by position. Without an authorisation row, value(i) is empty for the five of them and
    // the fields stay hidden.
    const char *pares[] = {"cotizacion", "pedido", "remision", "fechas", "entrega"};
    for (int i = 0; i < 5; ++i) v.campos[QString::fromLatin1(pares[i])] = a.value(i).toString().trimmed() == QLatin1String("S");
    return v;
}

// Weight and volume are rounded line by line and then added, so the total matches the rounded
// lines. Two lines of 0.00004 count 0 each and total 0, although their raw sum would round to
// 0.0001.
ConsFactVenta::PesoVolumen ConsFactVenta::peso_volumen() const
{
    PesoVolumen p;
    if (!fdmart) return p;
    for (const QVariantMap &l : lineas) {
        double peso = 0, volumen = 0;
        // The last two arguments receive the results, which is why they start at 0 for every line.
        fdmart->peso_y_volumen(l.value(QStringLiteral("ARTI_COD")).toString(), l.value(QStringLiteral("FADE_UNIDAD")).toString(),
                               n(l, "FADE_CANT"), peso, volumen);
        p.peso += r4(peso);
        p.volumen += r4(volumen);
    }
    return p;
}

// One entry per invoice line, in the same order. The price is the PRNETO that abra stored, so
// discounts are already out of it; a line of zero quantity has it empty and enters with 0.
QList<ConsFactVenta::Utilidad> ConsFactVenta::utilidades() const
{
    QList<Utilidad> u;
    if (!fdmart) return u;
    const QDate fecha_factura = factura.value(QStringLiteral("FACT_FECHA")).toDate();
    const QString incluido = factura.value(QStringLiteral("FACT_IVAINC")).toString();
    for (const QVariantMap &l : lineas) {
        Utilidad x;
        x.articulo = l.value(QStringLiteral("ARTI_COD")).toString();
        x.unidad = l.value(QStringLiteral("FADE_UNIDAD")).toString();
        x.cantidad = n(l, "FADE_CANT");
        x.precio_neto = l.value(QStringLiteral("PRNETO")).toDouble();
        // costo and utilidad are filled in by the call. The invoice's own date goes along, and so
        // does its flag for prices with VAT included, so that the profit is worked out on the
        // invoice's terms.
        fdmart->utilidad_doc(x.articulo, x.unidad, fecha_factura, x.cantidad, x.precio_neto, x.costo, x.utilidad, incluido);
        u << x;
    }
    return u;
}

// The database procedure works out the bases for kind 31; an answer without rows becomes an empty
// map.
QVariantMap ConsFactVenta::bases_iva() const
{
    return m_conn.selectMaps(QStringLiteral("SELECT * FROM BASES_DOCUMENTO(31, ?)"), {id.toLongLong()}).value(0);
}

// Returns the number of the pending document behind a line and its item there. A position outside
// the list gives an empty map and ends like a line without one, as does an identifier stored as 0.
QPair<QString, QString> ConsFactVenta::pendiente(int linea) const
{
    const QVariantMap l = lineas.value(linea);
    const QString p = l.value(QStringLiteral("FADE_IDPEND")).toString().trimmed();
    if (p.isEmpty() || p == QLatin1String("0") || !fdm) return {};
    return {fdm->num_documento(40, p.toLongLong()), l.value(QStringLiteral("FADE_ITEMPEND")).toString()};
}

// Reads the code afresh, since it may have been stored after abra loaded the header. The header in
// memory is updated with the value as read, while the caller gets it trimmed.
QString ConsFactVenta::relea_cufe()
{
    const QVariant cufe = m_conn.scalar(QStringLiteral("SELECT FACT_CUFE FROM FACTURAS WHERE FACT_ID = ?"),
                                        {factura.value(QStringLiteral("FACT_ID"))});
    factura.insert(QStringLiteral("FACT_CUFE"), cufe);
    return cufe.toString().trimmed();
}

// Turns a stored health code into its label. An unknown field, an unknown code or one out of range
// gives an empty text, so the window shows a blank instead of failing.
QString ConsFactVenta::nombre_salud(const QString &campo, const QString &codigo)
{
    static const QHash<QString, QStringList> nombres{
        {QStringLiteral("FASS_MODPAGO"),
         {"Pago individual por caso/Conjunto integral de atenciones/Paquete/Canasta", "Pago global prospectivo",
          "Pago por capitación", "Pago por evento"}},
        {QStringLiteral("FASS_COPLAN"),
         {"Plan de beneficios en salud financiado con UPC", "Presupuesto máximo", "Prima EPS, no asegurados SOAT",
          "Cobertura Póliza SOAT", "Cobertura ARL", "Cobertura ADRES", "Cobertura Salud Pública",
          "Cobertura entidad territorial, recursos de oferta", "Urgencias población migrante", "Plan complementario en salud",
          "Plan medicina prepagada", "Pólizas en salud", "Cobertura Régimen Especial o Excepción",
          "Cobertura Fondo Nacional de Salud de las Personas Privadas de la Libertad", "Particular",
          "Plan de beneficios en salud financiado con UPC Regimen Contributivo",
          "Plan de beneficios en salud financiado con UPC Regimen Subsidiado"}},
        {QStringLiteral("FASS_CAUSANOCONT"),
         {"Atención de urgencias", "Atención ADRES, SOAT, Panes voluntarios salud", "Atencion por fallos de tutela",
          "Atención por portabilidad masiva afiliados", "Atención casos excepcionales sin contrato",
          "Recuperación órganos para transplante"}}};
    // This field holds text codes and not numbers, so it has its own table; the match is exact,
    // upper and lower case included, after trimming.
    if (campo == QLatin1String("FASS_TIPOOPER")) {
        static const QHash<QString, QString> operaciones{
            {"SS-Recaudo", "SS-RECAUDO"}, {"SS-CUFE", "SS-CUFE"}, {"SS-CUDE", "SS-CUDE"}, {"SS-POS", "SS-POS"},
            {"SS-NUM", "SS-NUM"}, {"SS-Reporte", "SS-REPORTE"}, {"SS-SinAporte", "SS-SIN APORTE"}};
        return operaciones.value(codigo.trimmed());
    }
    bool ok = false;
    const int k = codigo.trimmed().toInt(&ok);
    if (!ok || k < 1) return {};
    // Codes count from 1 and lists from 0: code 4 of FASS_MODPAGO reads position 3, Pago por
    // evento. The position is the code, so a label inserted in the middle would rename those after
    // it; new ones go at the end.
    return nombres.value(campo).value(k - 1);
}

bool ConsFactVenta::entregue_rotulos()
{
    return ImprFactura::entregue_rotulos(m_conn, id.toLongLong());
}

void ConsFactVenta::entregue_cliente()
{
    if (fdmter) fdmter->nit_consulta = factura.value(QStringLiteral("TERC_NIT")).toString().trimmed();
}

// Leaves the line's article for the price window and tells whether there was one to leave. An
// index out of range reads as an empty article and returns false.
bool ConsFactVenta::entregue_articulo(int linea)
{
    const QString a = lineas.value(linea).value(QStringLiteral("ARTI_COD")).toString().trimmed();
    if (a.isEmpty() || !fdm) return false;
    fdm->articulo_precios = a;
    return true;
}

// The pair of kind and id tells the consult of crossed documents which invoice is meant; both
// travel as text.
void ConsFactVenta::entregue_cruces()
{
    if (!fdm) return;
    fdm->tipo_doc_consulta = QStringLiteral("31");
    fdm->id_doc_consulta = id;
}

// Returns the number of the voucher just posted, or 0 when nothing new was posted. Zero therefore
// covers several outcomes, including a cash invoice left to the daily closing, a voucher that
// already existed and a user without access.
int ConsFactVenta::contabilice()
{
    if (!fdmfact || !fdm) return 0;
    const QString prefijo = factura.value(QStringLiteral("PREF_PRE")).toString().trimmed();
    const QString numero = factura.value(QStringLiteral("FACT_NUMERO")).toString().trimmed();
    // The numbers are compared as integers because as text 99 would sort after 100. The range
    // picks the authorisation the invoice was numbered under, as a prefix can have several.
    const QString contado = m_conn.scalar(QStringLiteral("SELECT FIRST 1 AUTO_CONTADO FROM AUTORIZACIONES WHERE TIDO_COD = 31 AND "
                                                         "PREF_PRE = ? AND CAST(AUTO_INICIAL AS INTEGER) <= CAST(? AS INTEGER) AND "
                                                         "CAST(AUTO_FINAL AS INTEGER) >= CAST(? AS INTEGER)"),
                                          {prefijo, numero, numero})
                                .toString()
                                .trimmed();
    // Cash invoices are normally posted through the Z closing, so posting one here as well needs
    // the setting that allows it.
    if (contado == QLatin1String("S") &&
        conf("FACTURACION", "FACTURAS", "CONTABILIZAR EN LINEA LAS FACTURAS DE VENTA Y DEVOLUCIONES DE CONTADO") != QLatin1String("SI")) {
        dialogs().info(QStringLiteral("la autorización de numeración está marcada como de contado, normalmente se contabiliza "
                                      "mediante el cierre Zeta"));
        return 0;
    }
    // An invoice already posted opens its voucher; one left pending is reviewed as it was left.
    const int documento = id.toInt();
    const QDate fecha = factura.value(QStringLiteral("FACT_FECHA")).toDate();
    int consec = 0;
    // The first function opens the accounting interface for the prefix and the second posts with
    // the interface obtained. They are handed over as functions so that neither has to run when a
    // voucher already exists. consec receives the voucher's number.
    const auto accion = Tcontabilizacion::contabilice_o_abra(
        31, documento, [&] { return fdmfact->abre_interfaz(31, prefijo, true); },
        [&](int interfaz) { return fdmfact->contabilice_factura(documento, interfaz, fecha); }, &consec);
    // The voucher was there before: its number is kept, the window is opened if a callback was
    // set, and 0 tells the caller that nothing was posted now.
    if (accion == Tcontabilizacion::Accion::Comprobante) {
        voucher_existente = QString::number(consec);
        if (abrir_comprobante) abrir_comprobante(voucher_existente);
        return 0;
    }
    if (accion == Tcontabilizacion::Accion::SinAcceso) voucher_existente.clear();
    return accion == Tcontabilizacion::Accion::Contabilizado ? consec : 0;
}

// ---- copies into related companies ---------------------------------------------------------

TReplica::MapaDocumento ConsFactVenta::mapa_factura(FbConnection &conn)
{
    // Every column of the invoice and of its lines travels by its name; the id is the copy's own.
    const auto columnas = [&](const QString &tabla, const QStringList &fuera) {
        QStringList c;
        // The column list comes from Firebird's system tables, so a column added to the invoice
        // travels without a change here. Computed columns are left out because they cannot be
        // inserted, and the names are trimmed because the system tables pad them with blanks.
        for (const auto &r : conn.select(QStringLiteral("SELECT TRIM(R.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F "
                                                        "ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = ? AND "
                                                        "F.RDB$COMPUTED_BLR IS NULL ORDER BY R.RDB$FIELD_POSITION"),
                                         {tabla}))
            if (!fuera.contains(r.value(0).toString())) c << r.value(0).toString();
        return c;
    };
    // FACT_ID is excluded from both lists, as the copy gets its own from CAMBIE_ID_FACTURA.
    // FADE_ITEM stays in the detail list, so the lines keep their numbers.
    TReplica::MapaDocumento m;
    m.encabezado = QStringLiteral("FACTURAS");
    m.detalle = QStringLiteral("FACTURAS_DETALLE");
    m.col_id = QStringLiteral("FACT_ID");
    m.col_item = QStringLiteral("FADE_ITEM");
    m.procedimiento_id = QStringLiteral("CAMBIE_ID_FACTURA");
    m.columnas_encabezado = columnas(m.encabezado, {m.col_id});
    m.columnas_detalle = columnas(m.detalle, {m.col_id});
    return m;
}

// Copies the invoice into each company configured for its prefix and point of sale, and returns
// how many copies were made in this run. One company failing does not stop the rest: its copy is
// queued and the loop goes on.
int ConsFactVenta::replique_factura()
{
    if (!fdm) return 0;
    const QString prefijo = factura.value(QStringLiteral("PREF_PRE")).toString().trimmed();
    const QString numero = factura.value(QStringLiteral("FACT_NUMERO")).toString().trimmed();
    const int punto = factura.value(QStringLiteral("PTVT_ID")).toInt();
    const auto destinos = m_conn.selectMaps(QStringLiteral("SELECT * FROM REPLICA_VENTAS WHERE RPVE_PREF = ? AND RPVE_PTVT = ? "
                                                           "ORDER BY RPVE_COD"),
                                            {prefijo, punto});
    if (destinos.isEmpty()) return 0;
    const TReplica::MapaDocumento mapa = mapa_factura(m_conn);
    int copias = 0;
    for (const QVariantMap &d : destinos) {
        const TReplica::Compania c{d.value(QStringLiteral("RPVE_COD")).toString().trimmed(),
                                   d.value(QStringLiteral("RPVE_NOMBRE")).toString().trimmed(),
                                   d.value(QStringLiteral("RPVE_SERVIDOR")).toString().trimmed()};
        // Without a connection the copy is queued, with prefix and number as its label, and the
        // user is told. continue skips the work on ConReplica, which has no database to work on.
        if (!TReplica::conecte(TReplica::base_compania(c))) {
            TReplica::encole(id.toLongLong(), prefijo + numero, c.codigo, QStringLiteral("F"), TReplica::base_compania(c));
            dialogs().warning(QStringLiteral("No se pudo entablar la conexión con ") + TReplica::base_compania(c));
            continue;
        }
        // An earlier copy is sought under the prefix the copy gets.
        QString destino = d.value(QStringLiteral("RPVE_PREFDES")).toString().trimmed();
        // Without a prefix of its own, the destination uses the invoice's. Either way the result
        // serves for the search of an earlier copy and for the new one, so both look at the same
        // place.
        if (destino.isEmpty()) destino = prefijo;
        QVariantMap valores{{QStringLiteral("PREF_PRE"), destino}};
        // The point of sale is replaced just when the destination names one; otherwise the copy
        // keeps that of the source invoice.
        if (!d.value(QStringLiteral("RPVE_PTVTDES")).isNull()) valores.insert(QStringLiteral("PTVT_ID"), d.value(QStringLiteral("RPVE_PTVTDES")));
        const bool hecha = FbConnection::guarded([&] {
            const QVariant antes = fdm->ConReplica.scalar(QStringLiteral("SELECT FACT_ID FROM FACTURAS WHERE PREF_PRE = ? AND FACT_NUMERO = ?"),
                                                          {destino, numero});
            // Leaves the lambda and not the loop: an invoice already present there is neither
            // copied again nor counted, which makes it possible to repeat the run.
            if (antes.isValid() && !antes.isNull()) return;
            if (TReplica::copie_documento(mapa, id.toLongLong(), valores) > 0) ++copias;
        });
        // Work that did not complete is queued like a failed connection, so it can be tried again
        // later.
        if (!hecha) TReplica::encole(id.toLongLong(), prefijo + numero, c.codigo, QStringLiteral("F"), TReplica::base_compania(c));
    }
    // The replica connection is shared through fdm, so it is released once the last destination is
    // done.
    fdm->ConReplica.disconnect();
    return copias;
}

// Records the invoice's stock movement in the stock database as an exit of its own, and returns
// the exit's id, or 0 if none was made. The cheap reasons to stop are checked before connecting:
// replication turned off, an invoice that moved no stock, no database configured.
int ConsFactVenta::replique_existencias()
{
    if (!fdm || !TReplica::replicar_movimientos()) return 0;
    const QVariant mov = m_conn.scalar(QStringLiteral("SELECT FIRST 1 MVAR_CONS FROM MOVIMIENTO_ARTICULO WHERE MVAR_TIPODOC = 31 AND "
                                                      "MVAR_IDREF = ?"),
                                       {id.toLongLong()});
    if (mov.isNull() || mov.toString().isEmpty() || mov.toString() == QLatin1String("0")) return 0; // it moved no stock
    const QString base = TReplica::base_existencias();
    if (base.isEmpty()) return 0;
    const QString prefijo = factura.value(QStringLiteral("PREF_PRE")).toString().trimmed();
    const QString numero = factura.value(QStringLiteral("FACT_NUMERO")).toString().trimmed();
    if (!TReplica::conecte(base)) {
        TReplica::encole(id.toLongLong(), prefijo + numero, QStringLiteral("INV"), QStringLiteral("F"), base);
        dialogs().warning(QStringLiteral("No se pudo entablar la conexión con ") + base);
        return 0;
    }
    FbConnection &r = fdm->ConReplica;
    int nuevo = 0;
    FbConnection::guarded([&] {
        // The exit keeps the invoice's kind and id as its reference, and this search relies on
        // them: a second run finds the earlier exit and adds nothing.
        const QVariant antes = r.scalar(QStringLiteral("SELECT SALI_ID FROM SALIDAS WHERE SALI_TIPOREF = 31 AND SALI_IDREF = ? AND "
                                                       "PREF_PRE = ?"),
                                        {id.toLongLong(), prefijo});
        if (antes.isValid() && !antes.isNull() && antes.toInt() != 0) return; // made before
        // Header and lines go in under one transaction, and commit is reached after the last line,
        // so an exit is not committed with part of its goods.
        FbTransaction t(r);
        const int sali = r.scalar(QStringLiteral("SELECT ID FROM CAMBIE_ID_SALIDA")).toInt();
        const auto v = [&](const char *c) { return factura.value(QString::fromLatin1(c)); };
        // The exit's number takes the last six characters of the invoice's, so 1234567 becomes
        // 234567, and the concept is cut to 60 characters. The full prefix and number remain in
        // SALI_REFER.
        r.insert(QStringLiteral("SALIDAS"),
                 {{QStringLiteral("SALI_ID"), sali}, {QStringLiteral("TIDO_COD"), 12}, {QStringLiteral("PREF_PRE"), prefijo},
                  {QStringLiteral("BODE_COD"), v("BODE_COD")}, {QStringLiteral("SALI_NUMERO"), numero.right(6)},
                  {QStringLiteral("SALI_FECHA"), v("FACT_FECHA")},
                  {QStringLiteral("SALI_CONC"), (QStringLiteral("FV No.") + prefijo + numero + QLatin1Char('-') +
                                                 v("FACT_NOMCLIENTE").toString().trimmed()).left(60)},
                  {QStringLiteral("SALI_REFER"), prefijo + numero}, {QStringLiteral("SALI_IMPTOS"), v("FACT_IVAINC")},
                  {QStringLiteral("SALI_NOMTERC"), v("FACT_NOMCLIENTE")}, {QStringLiteral("SALI_ANULADO"), QStringLiteral("N")},
                  {QStringLiteral("SALI_TRANSMIT"), QStringLiteral("N")}, {QStringLiteral("NUMOK"), QStringLiteral("N")},
                  {QStringLiteral("SALI_OBS"), v("FACT_OBS")}, {QStringLiteral("TERC_NIT"), v("TERC_NIT")},
                  {QStringLiteral("SALI_USUARIO"), v("FACT_USUARIO")}, {QStringLiteral("SALI_TIPOREF"), 31},
                  {QStringLiteral("SALI_IDREF"), id.toLongLong()}});
        const QDate fecha = v("FACT_FECHA").toDate();
        // The lines come from memory as abra left them, so stock is copied from what was loaded
        // and not from a new query.
        for (const QVariantMap &l : lineas) {
            const auto w = [&](const char *c) { return l.value(QString::fromLatin1(c)); };
            // An exit is valued at average cost on the invoice's date and not at the selling
            // price: 3 units at a cost of 1250.5 give SADE_TOTAL 3751.5. Without fdmart the cost
            // is 0, and the quantities are still recorded.
            const double costo = fdmart ? fdmart->costo_promedio(w("ARTI_COD").toString(), w("FADE_UNIDAD").toString(), fecha) : 0.0;
            r.insert(QStringLiteral("SALIDAS_DETALLE"),
                     {{QStringLiteral("SALI_ID"), sali}, {QStringLiteral("SADE_ITEM"), w("FADE_ITEM")}, {QStringLiteral("ARTI_COD"), w("ARTI_COD")},
                      {QStringLiteral("BODE_COD"), w("BODE_COD")}, {QStringLiteral("SADE_CANT"), w("FADE_CANT")},
                      {QStringLiteral("SADE_UNIDAD"), w("FADE_UNIDAD")}, {QStringLiteral("SADE_LOTE"), w("FADE_LOTE")},
                      {QStringLiteral("SADE_FACTOR"), w("FADE_FACTOR")}, {QStringLiteral("SADE_DESC"), w("FADE_DESC")},
                      {QStringLiteral("SADE_OBS"), w("FADE_OBS")}, {QStringLiteral("SADE_IVAPORC"), w("FADE_IVAPORC")},
                      {QStringLiteral("SADE_IVAMONTO"), w("FADE_IVAMONTO")}, {QStringLiteral("SADE_CONSUMO"), w("FADE_CONSUMO")},
                      {QStringLiteral("SADE_CODBAR"), w("FADE_CODBAR")}, {QStringLiteral("SADE_COSTO"), costo},
                      {QStringLiteral("SADE_TOTAL"), Rounding::round(w("FADE_CANT").toDouble() * costo, 4, Rounding::Half::AwayFromZero)},
                      {QStringLiteral("SADE_ANULADO"), QStringLiteral("N")}, {QStringLiteral("SADE_TRANSMIT"), QStringLiteral("N")}});
        }
        t.commit();
        // Assigned after the commit, so a failure before that point leaves 0 and the caller does
        // not receive the id of an exit that was not stored.
        nuevo = sali;
    });
    r.disconnect();
    return nuevo;
}

// Prepares the dataset with the same query and order as abra, so that a row's position can be used
// as the index into lineas that pendiente and entregue_articulo expect. The changes abra makes in
// memory, PRNETO and the zeroed .t lines, are not applied here.
void ConsFactVenta::prepare_lineas(ClientDataSet &ds) const
{
    Listas::prepare(ds,
                    Tfdmfact::consulta_detalle(*Tfdmfact::conjunto(QStringLiteral("FACTURAS")), QStringLiteral("FACTURAS_DETALLE")) +
                        QStringLiteral(" ORDER BY FADE_ITEM"),
                    {id.toLongLong()});
}
