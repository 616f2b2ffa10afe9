// FACTURATECH's document of the customer debit and credit notes.

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/textwriters.h"
#include "shell/dm.h"
#include <stdexcept>
#include "einvoice/facturatech/piezas.h"

namespace ComposicionFE {

namespace {

// "#.00": two decimals, no digit before the point below 1; and the same with four decimals.
QString sin_cero_ft(QString s)
{
    // 0.50 becomes .50 and -0.50 becomes -.50, while 10.50 stays, because the test includes the
    // point. A zero amount comes out as .00.
    if (s.startsWith(QLatin1String("0."))) s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0."))) s.remove(1, 1);
    return s;
}
QString p2_ft(double x)
{
    // monto rounds first and the zero is dropped from its text, so the shortening never changes
    // the value.
    return sin_cero_ft(monto(x));
}
QString p4_ft(double x)
{
    // The four-decimal form is used for the fuente and ica rates, where two decimals could lose
    // digits: 0.966 gives .9660.
    return sin_cero_ft(monto4(x));
}

// The customer and its subgroups: names, place, responsibility, contact and tax scheme.
void adquiriente_nota_ft(GruposFT &g, const NotaClienteFE &n)
{
    const QString &nit = n.nit;
    const TerceroFE &t = n.cliente;
    const Ciudad &c = n.ciudad;
    // Anything but J counts as a natural person, an empty value included. The choice sets ADQ_1
    // and whether the split names and ADQ_24 are written.
    const bool natural = t.naturaleza != QLatin1String("J");
    g.grupo("ADQ");
    g.e("ADQ_1", natural ? QStringLiteral("2") : QStringLiteral("1"));
    g.e("ADQ_2", nit);
    g.e("ADQ_3", t.codigo_id);
    // The name goes in unencoded through e. adquiriente_ft instead encodes it first and uses
    // codificado; mixing the two ways would encode it twice or not at all.
    g.e("ADQ_6", t.nombre);
    g.e("ADQ_7", t.nombre);
    if (natural) {
        g.e("ADQ_8", unido(t.nombre1, t.nombre2));
        g.e("ADQ_9", unido(t.apellido1, t.apellido2));
        g.e("ADQ_24", nit);
    }
    g.e("ADQ_10", n.direccion);
    // The first two characters of the city code, so 05001 gives 05. DFA_2 repeats the same cut.
    g.e("ADQ_11", c.codigo.left(2));
    g.e("ADQ_13", c.ciudad);
    g.e("ADQ_14", t.postal);
    g.e("ADQ_15", c.pais_codigo);
    g.e("ADQ_19", c.departamento);
    g.e("ADQ_21", c.pais_nombre);
    g.e("ADQ_22", t.dv);
    g.e("ADQ_23", c.codigo);
    g.grupo("TCR");
    g.e("TCR_1", t.responsabilidad);
    g.fin("TCR");
    g.grupo("ILA");
    g.e("ILA_1", t.nombre);
    g.e("ILA_2", nit);
    g.e("ILA_3", t.codigo_id);
    g.e("ILA_4", t.dv);
    g.fin("ILA");
    g.grupo("DFA");
    g.e("DFA_1", c.pais_codigo);
    g.e("DFA_2", c.codigo.left(2));
    g.e("DFA_3", t.postal);
    g.e("DFA_4", c.codigo);
    g.e("DFA_5", c.pais_nombre);
    g.e("DFA_6", c.departamento);
    g.e("DFA_7", c.ciudad);
    g.e("DFA_8", QString());
    g.fin("DFA");
    g.grupo("ICR");
    g.e("ICR_1", t.matricula);
    g.fin("ICR");
    // The contact group depends on the contact's name alone: without one, the telephone and the
    // email are left out too. adquiriente_ft writes its CDA group without this test.
    if (!n.contacto.isEmpty()) {
        g.grupo("CDA");
        g.e("CDA_1", QStringLiteral("1"));
        g.e("CDA_2", n.contacto);
        g.e("CDA_3", n.telefono);
        g.e("CDA_4", t.email);
        g.fin("CDA");
    }
    g.grupo("GTA");
    g.e("GTA_1", QStringLiteral("01"));
    g.e("GTA_2", QStringLiteral("IVA"));
    g.fin("GTA");
    g.fin("ADQ");
}

// The note's one line with its VAT.
void item_nota_ft(GruposFT &g, const NotaClienteFE &n)
{
    const QString &mon = n.moneda;
    // The trailing underscore keeps the local variable from hiding the function monto.
    const double monto_ = n.monto, iva = n.iva, total = n.total;
    g.grupo("ITE");
    g.e("ITE_1", QStringLiteral("1"));
    // The quantity is fixed at one, so the amount in ITE_5 and the unit price in ITE_7 are the
    // same figure.
    g.e("ITE_3", QStringLiteral("1.00"));
    g.e("ITE_4", QStringLiteral("94"));
    g.e("ITE_5", p2_ft(monto_));
    g.e("ITE_6", mon);
    g.e("ITE_7", p2_ft(monto_));
    g.e("ITE_8", mon);
    g.e("ITE_11", n.concepto);
    g.e("ITE_18", QStringLiteral("01"));
    g.e("ITE_19", p2_ft(total));
    g.e("ITE_20", mon);
    g.e("ITE_21", p2_ft(total));
    g.e("ITE_22", mon);
    g.e("ITE_27", QStringLiteral("1.00"));
    g.e("ITE_28", QStringLiteral("94"));
    g.grupo("IAE");
    g.e("IAE_1", QStringLiteral("01"));
    g.e("IAE_2", QStringLiteral("999"));
    g.fin("IAE");
    g.grupo("TII");
    // The line's VAT group is written even when the VAT is zero, with .00 as its amount.
    g.e("TII_1", p2_ft(iva));
    g.e("TII_2", mon);
    g.e("TII_3", QStringLiteral("false"));
    g.grupo("IIM");
    g.e("IIM_1", QStringLiteral("01"));
    g.e("IIM_2", p2_ft(iva));
    g.e("IIM_3", mon);
    g.e("IIM_4", p2_ft(monto_));
    g.e("IIM_5", mon);
    g.e("IIM_6", p2_ft(n.iva_porc));
    g.fin("IIM");
    g.fin("TII");
    g.fin("ITE");
}

} // namespace

// The customer debit and credit notes: the flat NOTA document with the note's one line, its
// currency, the invoice it modifies (with the note's numbering and the invoice's payment) or
// none; written in UTF-8, every value escaped.
QString nota_cliente_facturatech(const DocumentoFE &doc)
{
    const NotaClienteFE n = lea_nota_cliente(doc);
    // This flag gates both checks below and the REF and DRF groups. A note with an invoice number
    // but another value than N in sinref passes without either check.
    const bool refiere = !n.factele.isEmpty() && n.sinref == QLatin1String("N");
    // Only a note that refers to its invoice needs the company to hold it.
    if (refiere && !n.factura_existe)
        throw std::runtime_error(QStringLiteral("No se encontró la factura %1 que modifica %2 %3; no se envió.")
                                     .arg(n.factele, doc.familia->documento_electronico, doc.documento())
                                     .toStdString());
    // Both checks stand before the writer is created, so a refused note leaves no half-written
    // document. The caller gets the reason as an exception, unlike the return, which only gives
    // notice of a missing numbering.
    if (refiere && !n.con_resolucion)
        throw std::runtime_error(QStringLiteral("No se encontró la autorización de numeración de %1 %2; no se envió.")
                                     .arg(doc.familia->documento_electronico, doc.documento())
                                     .toStdString());
    const QString &nit = n.nit;
    // The note's own currency goes with each amount here, so the shared pieces that write COP
    // (totales_ft, tim_ft, iva_ft, items_ft) cannot stand in for the local code.
    const QString &mon = n.moneda;
    const double monto_ = n.monto, iva = n.iva, dto = n.descuento, total = n.total;
    XmlWriter x;
    GruposFT g{x};
    const auto e = [&](const char *nombre, const QString &valor) { g.e(nombre, valor); };
    const auto grupo = [&](const char *nombre) { g.grupo(nombre); };
    const auto fin = [&](const char *nombre) { g.fin(nombre); };

    // An XML declaration has to be the very first thing in a document, so this comes before the
    // root is opened.
    x.raw(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    x.open(QStringLiteral("NOTA"));
    grupo("ENC");
    const EmisorFE emisor = n.emisor;
    e("ENC_1", n.debito ? QStringLiteral("ND") : QStringLiteral("NC"));
    e("ENC_2", emisor.nit);
    e("ENC_3", nit);
    e("ENC_4", QStringLiteral("UBL 2.1"));
    e("ENC_5", QStringLiteral("DIAN 2.1"));
    e("ENC_6", doc.prefijo + sin_ceros(doc.numero));
    e("ENC_7", fecha_guiones(QVariant(n.fecha)));
    // Without a time the element is left out, so that the zone offset is never written alone.
    if (!n.hora.isEmpty()) e("ENC_8", n.hora + QStringLiteral("-05:00"));
    e("ENC_9", n.debito ? QStringLiteral("92") : QStringLiteral("91"));
    e("ENC_10", mon);
    e("ENC_15", QStringLiteral("1"));
    e("ENC_20", doc.modo_debug ? QStringLiteral("02") : QStringLiteral("01"));
    // With an invoice number a debit note gets 30 and a credit note 20; without one they get 32
    // and 22.
    e("ENC_21", !n.factele.isEmpty() ? (n.debito ? QStringLiteral("30") : QStringLiteral("20"))
                                     : (n.debito ? QStringLiteral("32") : QStringLiteral("22")));
    fin("ENC");

    emisor_ft(g, emisor, doc.prefijo, QStringLiteral("01"), QStringLiteral("IVA"));

    adquiriente_nota_ft(g, n);

    // A discount of zero or below writes no DSC group, though dto still enters the totals that
    // follow.
    if (dto > 0) {
        grupo("DSC");
        e("DSC_1", QStringLiteral("1"));
        e("DSC_2", texto(n.descuento_porc));
        e("DSC_3", texto(dto));
        e("DSC_4", mon);
        e("DSC_5", QStringLiteral("01"));
        e("DSC_6", QStringLiteral("Descuento general"));
        e("DSC_7", texto(monto_));
        e("DSC_8", mon);
        fin("DSC");
    }
    grupo("TOT");
    // The net amount has the discount taken off, and TOT_7 adds it back to the total. With an
    // amount of 100, a discount of 10 and a total of 107.10, TOT_1 is 90.00 and TOT_7 is 117.10.
    e("TOT_1", p2_ft(monto_ - dto));
    e("TOT_2", mon);
    e("TOT_3", p2_ft(monto_ - dto));
    e("TOT_4", mon);
    e("TOT_5", p2_ft(total));
    e("TOT_6", mon);
    e("TOT_7", p2_ft(total + dto));
    e("TOT_8", mon);
    fin("TOT");

    // Writes a complete TIM group, closing included, where tim_ft leaves it open. An empty list
    // gives a group without IMP.
    const auto tim = [&](bool retencion, double valor, const QStringList &imp) {
        grupo("TIM");
        e("TIM_1", retencion ? QStringLiteral("true") : QStringLiteral("false"));
        e("TIM_2", p2_ft(valor));
        e("TIM_3", mon);
        if (!imp.isEmpty()) imp_ft(g, imp);
        fin("TIM");
    };
    // Three cases: VAT over an amount gives its base and rate; VAT on a note whose amount is zero
    // has no base to report, so its TIM stands alone; no VAT still gives an IMP with the amount as
    // base and zeros for tax and rate.
    if (iva != 0 && monto_ != 0)
        tim(false, iva, {QStringLiteral("01"), p2_ft(monto_), mon, p2_ft(iva), mon, texto(n.iva_porc)});
    else if (iva != 0)
        tim(false, iva, {});
    else
        tim(false, iva, {QStringLiteral("01"), p2_ft(monto_), mon, QStringLiteral("0.00"), mon, QStringLiteral("0.00")});
    if (n.fuente.monto != 0)
        tim(true, n.fuente.monto, {QStringLiteral("06"), p2_ft(monto_), mon, p2_ft(n.fuente.monto), mon, p4_ft(n.fuente.porcentaje)});
    // The base is the VAT, while the other two withholdings take the note's amount: for 1000 with
    // 190 of VAT, IMP_2 is 190.00 here and 1000.00 there.
    if (n.iva_retenido.monto != 0)
        tim(true, n.iva_retenido.monto, {QStringLiteral("05"), p2_ft(iva), mon, p2_ft(n.iva_retenido.monto), mon, p2_ft(n.iva_retenido.porcentaje)});
    if (n.ica.monto != 0)
        tim(true, n.ica.monto, {QStringLiteral("07"), p2_ft(monto_), mon, p2_ft(n.ica.monto), mon, p4_ft(n.ica.porcentaje)});

    // The modified invoice's payment: its means (1 when it has none) and 1 cash, 2 credit (an
    // invoice the company does not hold is not cash).
    const auto mep = [&](const QVariant &fecha) {
        grupo("MEP");
        if (!n.factele.isEmpty()) {
            e("MEP_1", n.factura_formap_dian.isEmpty() ? QStringLiteral("1") : n.factura_formap_dian);
            // Both flags are needed for cash, so factura_contado has no effect unless the invoice
            // was found.
            e("MEP_2", n.factura_existe && n.factura_contado ? QStringLiteral("1") : QStringLiteral("2"));
        } else {
            e("MEP_1", QStringLiteral("1"));
            e("MEP_2", QStringLiteral("1"));
        }
        e("MEP_3", fecha_guiones(fecha));
        fin("MEP");
    };
    if (refiere) {
        grupo("REF");
        e("REF_1", QStringLiteral("IV"));
        e("REF_2", n.prefijo_factura + sin_ceros(n.numero_factura));
        e("REF_3", texto(QVariant(n.factura_fecha)));
        e("REF_4", n.factura_cufe);
        e("REF_5", QStringLiteral("CUFE-SHA384"));
        fin("REF");
        // A credit note has its MEP between REF and DRF, and so gets one only when it refers to
        // its invoice. A debit note gets its MEP after this block, with or without a reference.
        if (!n.debito) mep(QVariant(n.fecha));
        grupo("DRF");
        e("DRF_1", n.resolucion);
        // The dates and the range limits of the numbering go out as lea_nota_cliente delivered
        // them, without the fecha_guiones and sin_ceros that the return and the invoice apply.
        e("DRF_2", n.resolucion_fecha);
        e("DRF_3", n.resolucion_vence);
        e("DRF_4", doc.prefijo);
        e("DRF_5", n.resolucion_inicial);
        e("DRF_6", n.resolucion_final);
        fin("DRF");
    }
    if (n.debito) mep(QVariant(n.vence));

    // The item comes after the payment and numbering groups for both kinds of note, and the
    // observation, when there is one, closes the document.
    item_nota_ft(g, n);
    if (!n.observacion.isEmpty()) nota_ft(g, n.observacion);
    x.close(QStringLiteral("NOTA"));
    return x.text() + kCrLf;
}

} // namespace ComposicionFE
