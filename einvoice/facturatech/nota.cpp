// FACTURATECH's document of the customer debit and credit notes.

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/textwriters.h"
#include "shell/dm.h"
#include <stdexcept>
#include "einvoice/facturatech/piezas.h"

namespace ComposicionFE {

// The customer debit and credit notes: the flat NOTA document with the note's one line, its
// currency, the invoice it modifies (with the note's numbering and the invoice's payment) or
// none; written in UTF-8, every value escaped.
QString nota_cliente_facturatech(const DocumentoFE &doc)
{
    const NotaClienteFE n = nota_cliente(doc);
    const auto d = [&](const char *c) { return n.d(c); };
    const auto v = [&](const char *c) { return n.n(c); };
    // "#.00": two decimals, no digit before the point below 1.
    const auto p2 = [](double x) {
        QString s = monto(x);
        if (s.startsWith(QLatin1String("0."))) s.remove(0, 1);
        else if (s.startsWith(QLatin1String("-0."))) s.remove(1, 1);
        return s;
    };
    const auto p4 = [](double x) {
        QString s = monto4(x);
        if (s.startsWith(QLatin1String("0."))) s.remove(0, 1);
        else if (s.startsWith(QLatin1String("-0."))) s.remove(1, 1);
        return s;
    };
    const bool refiere = !n.factele.isEmpty() && d("SINREF") == QLatin1String("N");
    if (!n.factele.isEmpty() && !n.factura_existe)
        throw std::runtime_error(QStringLiteral("No se encontró la factura %1 que modifica %2 %3; no se envió.")
                                     .arg(n.factele, doc.familia->documento_electronico, doc.documento())
                                     .toStdString());
    if (refiere && !n.con_resolucion)
        throw std::runtime_error(QStringLiteral("No se encontró la autorización de numeración de %1 %2; no se envió.")
                                     .arg(doc.familia->documento_electronico, doc.documento())
                                     .toStdString());
    const QString &nit = n.nit;
    const TerceroFE &t = n.cliente;
    const Ciudad &c = n.ciudad;
    const QString &mon = n.moneda;
    const double monto_ = v("MONTO"), iva = v("IVAMONTO"), dto = v("DTOMONTO"), total = v("TOTAL");
    XmlWriter x;
    GruposFT g{x};
    const auto e = [&](const char *nombre, const QString &valor) { g.e(nombre, valor); };
    const auto grupo = [&](const char *nombre) { g.grupo(nombre); };
    const auto fin = [&](const char *nombre) { g.fin(nombre); };

    x.raw(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    x.open(QStringLiteral("NOTA"));
    grupo("ENC");
    const EmisorFE emisor = lea_emisor();
    e("ENC_1", n.debito ? QStringLiteral("ND") : QStringLiteral("NC"));
    e("ENC_2", emisor.nit);
    e("ENC_3", nit);
    e("ENC_4", QStringLiteral("UBL 2.1"));
    e("ENC_5", QStringLiteral("DIAN 2.1"));
    e("ENC_6", doc.prefijo + sin_ceros(doc.numero));
    e("ENC_7", fecha_guiones(n.f.value(QStringLiteral("FECHA"))));
    if (!n.hora.isEmpty()) e("ENC_8", n.hora + QStringLiteral("-05:00"));
    e("ENC_9", n.debito ? QStringLiteral("92") : QStringLiteral("91"));
    e("ENC_10", mon);
    e("ENC_15", QStringLiteral("1"));
    e("ENC_20", doc.modo_debug ? QStringLiteral("02") : QStringLiteral("01"));
    e("ENC_21", !n.factele.isEmpty() ? (n.debito ? QStringLiteral("30") : QStringLiteral("20"))
                                     : (n.debito ? QStringLiteral("32") : QStringLiteral("22")));
    fin("ENC");

    emisor_ft(g, emisor, doc.prefijo, QStringLiteral("01"), QStringLiteral("IVA"));

    const bool natural = t.naturaleza != QLatin1String("J");
    grupo("ADQ");
    e("ADQ_1", natural ? QStringLiteral("2") : QStringLiteral("1"));
    e("ADQ_2", nit);
    e("ADQ_3", t.codigo_id);
    e("ADQ_6", t.nombre);
    e("ADQ_7", t.nombre);
    if (natural) {
        e("ADQ_8", unido(t.nombre1, t.nombre2));
        e("ADQ_9", unido(t.apellido1, t.apellido2));
        e("ADQ_24", nit);
    }
    e("ADQ_10", d("DIR"));
    e("ADQ_11", c.codigo.left(2));
    e("ADQ_13", c.ciudad);
    e("ADQ_14", t.postal);
    e("ADQ_15", c.pais_codigo);
    e("ADQ_19", c.departamento);
    e("ADQ_21", c.pais_nombre);
    e("ADQ_22", t.dv);
    e("ADQ_23", c.codigo);
    grupo("TCR");
    e("TCR_1", t.responsabilidad);
    fin("TCR");
    grupo("ILA");
    e("ILA_1", t.nombre);
    e("ILA_2", nit);
    e("ILA_3", t.codigo_id);
    e("ILA_4", t.dv);
    fin("ILA");
    grupo("DFA");
    e("DFA_1", c.pais_codigo);
    e("DFA_2", c.codigo.left(2));
    e("DFA_3", t.postal);
    e("DFA_4", c.codigo);
    e("DFA_5", c.pais_nombre);
    e("DFA_6", c.departamento);
    e("DFA_7", c.ciudad);
    e("DFA_8", QString());
    fin("DFA");
    grupo("ICR");
    e("ICR_1", t.matricula);
    fin("ICR");
    if (!d("CONTACTO").isEmpty()) {
        grupo("CDA");
        e("CDA_1", QStringLiteral("1"));
        e("CDA_2", d("CONTACTO"));
        e("CDA_3", d("TEL"));
        e("CDA_4", t.email);
        fin("CDA");
    }
    grupo("GTA");
    e("GTA_1", QStringLiteral("01"));
    e("GTA_2", QStringLiteral("IVA"));
    fin("GTA");
    fin("ADQ");

    if (dto > 0) {
        grupo("DSC");
        e("DSC_1", QStringLiteral("1"));
        e("DSC_2", texto(v("DTOPORC")));
        e("DSC_3", texto(dto));
        e("DSC_4", mon);
        e("DSC_5", QStringLiteral("01"));
        e("DSC_6", QStringLiteral("Descuento general"));
        e("DSC_7", texto(monto_));
        e("DSC_8", mon);
        fin("DSC");
    }
    grupo("TOT");
    e("TOT_1", p2(monto_ - dto));
    e("TOT_2", mon);
    e("TOT_3", p2(monto_ - dto));
    e("TOT_4", mon);
    e("TOT_5", p2(total));
    e("TOT_6", mon);
    e("TOT_7", p2(total + dto));
    e("TOT_8", mon);
    fin("TOT");

    const auto tim = [&](bool retencion, double valor, const QStringList &imp) {
        grupo("TIM");
        e("TIM_1", retencion ? QStringLiteral("true") : QStringLiteral("false"));
        e("TIM_2", p2(valor));
        e("TIM_3", mon);
        if (!imp.isEmpty()) imp_ft(g, imp);
        fin("TIM");
    };
    if (iva != 0 && monto_ != 0)
        tim(false, iva, {QStringLiteral("01"), p2(monto_), mon, p2(iva), mon, texto(v("IVAPORC"))});
    else if (iva != 0)
        tim(false, iva, {});
    else
        tim(false, iva, {QStringLiteral("01"), p2(monto_), mon, QStringLiteral("0.00"), mon, QStringLiteral("0.00")});
    if (v("RTFTEMONTO") != 0)
        tim(true, v("RTFTEMONTO"), {QStringLiteral("06"), p2(monto_), mon, p2(v("RTFTEMONTO")), mon, p4(v("RTFTEPORC"))});
    if (v("RTIVAMONTO") != 0)
        tim(true, v("RTIVAMONTO"), {QStringLiteral("05"), p2(iva), mon, p2(v("RTIVAMONTO")), mon, p2(v("RTIVAPORC"))});
    if (v("RTICAMONTO") != 0)
        tim(true, v("RTICAMONTO"), {QStringLiteral("07"), p2(monto_), mon, p2(v("RTICAMONTO")), mon, p4(v("RTICAPORC"))});

    // The modified invoice's payment: its means (1 when it has none) and 1 cash, 2 credit.
    const auto mep = [&](const QVariant &fecha) {
        grupo("MEP");
        if (!n.factele.isEmpty()) {
            e("MEP_1", n.factura_formap_dian.isEmpty() ? QStringLiteral("1") : n.factura_formap_dian);
            e("MEP_2", n.factura_contado ? QStringLiteral("1") : QStringLiteral("2"));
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
        if (!n.debito) mep(n.f.value(QStringLiteral("FECHA")));
        grupo("DRF");
        e("DRF_1", n.resolucion);
        e("DRF_2", n.resolucion_fecha);
        e("DRF_3", n.resolucion_vence);
        e("DRF_4", doc.prefijo);
        e("DRF_5", n.resolucion_inicial);
        e("DRF_6", n.resolucion_final);
        fin("DRF");
    }
    if (n.debito) mep(n.f.value(QStringLiteral("VENCE")));

    grupo("ITE");
    e("ITE_1", QStringLiteral("1"));
    e("ITE_3", QStringLiteral("1.00"));
    e("ITE_4", QStringLiteral("94"));
    e("ITE_5", p2(monto_));
    e("ITE_6", mon);
    e("ITE_7", p2(monto_));
    e("ITE_8", mon);
    e("ITE_11", d("CONCEPTO"));
    e("ITE_18", QStringLiteral("01"));
    e("ITE_19", p2(total));
    e("ITE_20", mon);
    e("ITE_21", p2(total));
    e("ITE_22", mon);
    e("ITE_27", QStringLiteral("1.00"));
    e("ITE_28", QStringLiteral("94"));
    grupo("IAE");
    e("IAE_1", QStringLiteral("01"));
    e("IAE_2", QStringLiteral("999"));
    fin("IAE");
    grupo("TII");
    e("TII_1", p2(iva));
    e("TII_2", mon);
    e("TII_3", QStringLiteral("false"));
    grupo("IIM");
    e("IIM_1", QStringLiteral("01"));
    e("IIM_2", p2(iva));
    e("IIM_3", mon);
    e("IIM_4", p2(monto_));
    e("IIM_5", mon);
    e("IIM_6", p2(v("IVAPORC")));
    fin("IIM");
    fin("TII");
    fin("ITE");
    if (!d("OBS").isEmpty()) nota_ft(g, d("OBS"));
    x.close(QStringLiteral("NOTA"));
    return x.text() + kCrLf;
}

} // namespace ComposicionFE
