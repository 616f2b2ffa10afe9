/*
 * Loads a sales invoice for viewing, works out its totals and hands it on to printing,
 * cross-references and posting. abra fills the members from the database, and the other steps read
 * the invoice's id or header from them, so a successful abra comes first. The figures come from a
 * totales that uses its arguments alone; the one without arguments feeds it the loaded invoice and
 * the rules read from the configuration, then adds the names it looks up. Refusals and notices go
 * to the user through dialogs().
 */
#include "printing/consfactventa.h"

#include "accounting/contabilizacion.h"
#include "accounting/dmfact.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/rounding.h"
#include "shell/dm.h"

namespace {
double n(const QVariantMap &m, const char *c)
{
    return m.value(QString::fromLatin1(c)).toDouble();
}
// Four decimals, halves away from zero, so a negative amount rounds as its positive twin does.
double r4(double v)
{
    return Rounding::round(v, 4, Rounding::Half::AwayFromZero);
}
QString conf(const char *modulo, const char *categoria, const char *clave)
{
    // Without fdm every setting reads as empty, which the rules below take as not set.
    return fdm ? fdm->configuracion(QString::fromLatin1(modulo), QString::fromLatin1(categoria), QString::fromUtf8(clave)) : QString();
}
// Tries the formats in order and takes the first that gives a real date. Empty or unreadable text
// gives an invalid date, which totales treats as no self-withholding date.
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

bool ConsFactVenta::abra()
{
    // The id left in fdmfact is used once: it is copied, then cleared, so a later call doesn't
    // reopen the same invoice by accident.
    QString i;
    if (fdmfact) {
        i = fdmfact->id_factura();
        fdmfact->id_factura().clear();
    }
    return abra(i);
}

bool ConsFactVenta::abra(const QString &i)
{
    id = i;
    const Tfdmfact::Conjunto *c = Tfdmfact::conjunto(QStringLiteral("FACTURAS"));
    // An empty id skips the query and takes the same path as an id without a row.
    const QList<QVariantMap> f = id.isEmpty() ? QList<QVariantMap>() : m_conn.selectMaps(Tfdmfact::consulta_encabezado(*c), {id.toLongLong()});
    if (f.isEmpty()) {
        dialogs().warning(no_encontrada());
        return false;
    }
    factura = f.first();
    lineas = m_conn.selectMaps(Tfdmfact::consulta_detalle(*c, QStringLiteral("FACTURAS_DETALLE")) + QStringLiteral(" ORDER BY FADE_ITEM"),
                               {id.toLongLong()});
    for (QVariantMap &l : lineas) {
        // Worked out before the amounts below are zeroed; it reads neither of them.
        l[QStringLiteral("PRNETO")] = precio_neto(l);
        // Lines with this reference keep their text, quantity and price but add nothing to the
        // total and tax sums.
        if (l.value(QStringLiteral("FADE_REFERENCIA")).toString().trimmed() == QLatin1String(".t")) {
            l[QStringLiteral("FADE_IVAMONTO")] = 0.0;
            l[QStringLiteral("FADE_TOTAL")] = 0.0;
        }
    }
    const QList<QVariantMap> s = m_conn.selectMaps(Tfdmfact::consulta_detalle(*c, QStringLiteral("FACTURAS_SALUD")), {id.toLongLong()});
    // value(0) gives an empty map when the invoice has no such row, where first() would need one.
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

// The net price of one unit. FADE_DTOMONTO is taken off as a unit amount, while the three
// FADE_DTOM amounts belong to the whole line and are divided by the quantity: price 100, unit
// discount 10 and line discounts of 20 over 4 units give 100 - 10 - 5 = 85. A zero quantity gives
// an invalid value, not a division by zero.
QVariant ConsFactVenta::precio_neto(const QVariantMap &l)
{
    const double cant = n(l, "FADE_CANT");
    if (cant == 0) return {};
    return r4(n(l, "FADE_PRUNIT") - n(l, "FADE_DTOMONTO") - (n(l, "FADE_DTOM1") + n(l, "FADE_DTOM2") + n(l, "FADE_DTOM3")) / cant);
}

// Example: line totals of 1190 with 190 of FADE_IVAMONTO and no other taxes leave a subtotal of
// 1000, or 800 when 200 belongs to third parties. With FACT_TOTAL 1190 and a FACT_RTFTEMONTO of 25
// still subtracted, the net is 1165.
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
    // The FADE_INALCM sum leaves the subtotal only under this rule; otherwise it stays inside it
    // and consumo is not set.
    if (reglas.responsable_impoconsumo && t.suma_inalcm != 0) {
        t.consumo = t.suma_inalcm;
        base -= t.suma_inalcm;
    }
    if (reglas.grupo_terceros) t.ingresos_terceros = reglas.ingresos_terceros;
    // Third-party income is taken off only when there are lines to take it from, though it is
    // reported either way.
    t.subtotal = r4(reglas.grupo_terceros && !lineas.isEmpty() ? base - t.ingresos_terceros : base);
    double neto = n(f, "FACT_TOTAL") - n(f, "FACT_RTIVAMONTO") - n(f, "FACT_ANTICIPO") - n(f, "FACT_GARANTIA");
    const QDate d = f.value(QStringLiteral("FACT_FECHA")).toDate();
    // A withholding is subtracted for invoices dated before its self-withholding date; without a
    // date the company is no self-withholder and the customer always withholds it.
    const auto antes = [&](const QDate &desde) { return !desde.isValid() || d < desde; };
    if (antes(reglas.fecha_cree)) neto -= n(f, "FACT_RTCREEM");
    if (antes(reglas.fecha_ica)) neto -= n(f, "FACT_RTICAMONTO");
    if (antes(reglas.fecha_retenciones)) neto -= n(f, "FACT_RTFTEMONTO");
    t.neto = r4(neto);
    // Net less received, so it turns negative when more was received: 1165 against 1200 gives -35.
    t.cambio = r4(t.neto - n(f, "FACT_RECIBIDO"));
    return t;
}

ConsFactVenta::Reglas ConsFactVenta::reglas() const
{
    Reglas r;
    r.fecha_cree = fecha(conf("CARTERA", "SALDOS", "FECHA AUTORETENEDOR DE RETENCION CREE"));
    r.fecha_ica = fecha(conf("CARTERA", "SALDOS", "FECHA AUTORETENEDOR DE ICA"));
    r.fecha_retenciones = fecha(conf("CARTERA", "SALDOS", "FECHA AUTORETENEDOR NO DESCONTAR RETENCIONES DEL SALDO PERO SI CONTABILIZARLAS"));
    // Only the exact text SI turns this on; an absent setting leaves it off.
    r.responsable_impoconsumo = conf("FACTURACION", "ARTICULOS", "RESPONSABLE DEL IMPUESTO NACIONAL AL CONSUMO") == QLatin1String("SI");
    const QString grupo = conf("FACTURACION", "FACTURAS", "GRUPO DE MERCANCIA PARA INGRESOS DE TERCEROS");
    // A configured group is what switches third-party income on. Its sum is read from the database
    // by id, so abra must have set that first.
    r.grupo_terceros = !grupo.isEmpty();
    if (r.grupo_terceros)
        r.ingresos_terceros = m_conn.scalar(QStringLiteral("SELECT CAST(SUM(D.FADE_TOTAL) AS NUMERIC(18,2)) FROM FACTURAS_DETALLE D, "
                                                           "ARTICULO A WHERE A.ARTI_COD = D.ARTI_COD AND D.FACT_ID = ? AND A.GRUP_COD = ?"),
                                            {id.toLongLong(), grupo})
                                  .toDouble();
    return r;
}

ConsFactVenta::Totales ConsFactVenta::totales() const
{
    Totales t = totales(factura, lineas, reglas());
    const QString convenio = factura.value(QStringLiteral("FACT_CONVCART")).toString();
    if (!convenio.isEmpty())
        t.convenio = m_conn.scalar(QStringLiteral("SELECT CNCV_NOMBRE FROM CONVENIOS_CARTERA WHERE CNVC_ID = ?"), {convenio.toInt()}).toString();
    const QString forma = factura.value(QStringLiteral("FACT_FORMAP")).toString().trimmed();
    if (!forma.isEmpty()) {
        const QVariantList m = m_conn.selectRow(QStringLiteral("SELECT F.FOPA_NOM, F.FOPA_NOM || '-' || M.MEPA_NOMBRE FROM MEDIOS_PAGO_DIAN M, "
                                                               "FORMAS_PAGO F WHERE F.FOPA_NOM = ? AND F.FOPA_CODDIAN = M.MEPA_ID"),
                                                {forma});
        // A payment form without a matching row leaves medio_pago as it was.
        if (!m.isEmpty()) t.medio_pago = m.value(0).toString() + QStringLiteral(" - ") + m.value(1).toString();
    }
    return t;
}

bool ConsFactVenta::entregue_impresion()
{
    if (!fdm || !fdm->valide_acceso(QStringLiteral("FACTURACION"), 23)) {
        dialogs().warning(sin_acceso());
        return false;
    }
    if (fdmfact) {
        // The print step finds the invoice through fdmfact; the two flags are reset so that values
        // left by an earlier document don't apply to this one.
        fdmfact->factura_imprimir = id;
        fdmfact->documento_recien_grabado = false;
        fdmfact->enviar_en_contingencia = false;
    }
    return true;
}

void ConsFactVenta::entregue_cruces()
{
    if (!fdm) return;
    fdm->tipo_doc_consulta = QStringLiteral("31");
    fdm->id_doc_consulta = id;
}

// Posts the invoice, or opens the voucher it already has. The checks run in order and each one
// that stops returns 0: cash numbering not posted online, an existing voucher, no interface
// chosen, nothing posted. Otherwise the result is that of Tcontabilizacion::revise on the new
// posting.
int ConsFactVenta::contabilice()
{
    if (!fdmfact || !fdm) return 0;
    const QString prefijo = factura.value(QStringLiteral("PREF_PRE")).toString().trimmed();
    const QString numero = factura.value(QStringLiteral("FACT_NUMERO")).toString().trimmed();
    // Finds the numbering range that holds this invoice. The casts compare as numbers, since as
    // text 99 would come after 100.
    const QString contado = m_conn.scalar(QStringLiteral("SELECT FIRST 1 AUTO_CONTADO FROM AUTORIZACIONES WHERE TIDO_COD = 31 AND "
                                                         "PREF_PRE = ? AND CAST(AUTO_INICIAL AS INTEGER) <= CAST(? AS INTEGER) AND "
                                                         "CAST(AUTO_FINAL AS INTEGER) >= CAST(? AS INTEGER)"),
                                          {prefijo, numero, numero})
                                .toString()
                                .trimmed();
    if (contado == QLatin1String("S") &&
        conf("FACTURACION", "FACTURAS", "CONTABILIZAR EN LINEA LAS FACTURAS DE VENTA Y DEVOLUCIONES DE CONTADO") != QLatin1String("SI")) {
        dialogs().info(QStringLiteral("la autorización de numeración está marcada como de contado, normalmente se contabiliza "
                                      "mediante el cierre Zeta"));
        return 0;
    }
    // An invoice already posted opens its voucher.
    const QVariant consec = m_conn.scalar(QStringLiteral("SELECT FIRST 1 ENCO_CONSEC FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 31 "
                                                         "AND ENCO_IDREF = ? ORDER BY ENCO_CONSEC"),
                                          {id.toLongLong()});
    if (!consec.isNull() && consec.isValid()) {
        voucher_existente = consec.toString();
        if (!fdm->acceso_editacomproba(fdm->usuario, QStringLiteral("CONTABILIDAD"), 31)) {
            dialogs().warning(sin_acceso());
            // Cleared again so that a refused user isn't left with the voucher's number.
            voucher_existente.clear();
        } else if (abrir_comprobante) {
            abrir_comprobante(voucher_existente);
        }
        // Returns 0 even when the voucher was opened, as nothing new was posted.
        return 0;
    }
    const int interfaz = fdmfact->abre_interfaz(31, prefijo, true);
    if (interfaz == 0) return 0;
    const int idcnt = fdmfact->contabilice_factura(id.toInt(), interfaz, factura.value(QStringLiteral("FACT_FECHA")).toDate());
    if (idcnt == 0) return 0;
    return Tcontabilizacion::revise(31, id.toInt(), idcnt);
}
