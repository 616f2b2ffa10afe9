/*
 * Writes the groups that the invoice, the return and the customer notes have in common, as flat
 * XML elements named by group and number. Each function takes a GruposFT, a thin front to the
 * caller's XmlWriter, and appends to it at once, so the order of the caller's calls is the order
 * of the document. Most functions open and close their own groups; tim_ft is the exception,
 * leaving TIM open so that imp_ft can add to it before the caller closes it. Null strings carry
 * meaning here: they leave out an IMP or IIM element, or say that an item is not given away.
 */
#pragma once
// The pieces of FACTURATECH's documents that several families share.

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/textwriters.h"
#include "shell/dm.h"
#include <stdexcept>

namespace ComposicionFE {


// One element a line of the flat documents, their groups opened and closed by name.
struct GruposFT
{
    // Held by reference and not owned: the writer must outlive this object, and copies of it write
    // to the same document.
    XmlWriter &x;
    void e(const char *nombre, const QString &valor) { x.element(QLatin1String(nombre), valor); }
    // No record of open groups is kept here, so each grupo needs a fin with the same name, the
    // inner groups closed first.
    void grupo(const char *nombre) { x.open(QLatin1String(nombre)); }
    void fin(const char *nombre) { x.close(QLatin1String(nombre)); }
    // An element whose value is already encoded (Htmlencode).
    void codificado(const char *nombre, const QString &valor) { x.raw(QStringLiteral("<%1>%2</%1>").arg(QLatin1String(nombre), valor)); }
};

// Being inline, this is one object shared by the sources that include the header, so the
// references they take to it stay valid while the documents are built.
inline const QString kCop = QStringLiteral("COP");

// The issuer and its subgroups; `gte1` and `gte2` its tax scheme.
inline void emisor_ft(GruposFT &g, const EmisorFE &emisor, const QString &prefijo, const QString &gte1, const QString &gte2)
{
    const QString &ciudad = emisor.ciudad.codigo;
    g.grupo("EMI");
    g.e("EMI_1", emisor.tipo_id);
    g.e("EMI_2", emisor.nit);
    g.e("EMI_3", QStringLiteral("31"));
    g.e("EMI_6", emisor.nombre);
    g.e("EMI_7", emisor.nombre);
    g.e("EMI_10", emisor.direccion);
    // The first two characters of the city code; DFE_2 repeats them.
    g.e("EMI_11", ciudad.left(2));
    g.e("EMI_13", emisor.nombre_ciudad);
    g.e("EMI_15", QStringLiteral("CO"));
    g.e("EMI_19", emisor.ciudad.departamento);
    g.e("EMI_21", QStringLiteral("Colombia"));
    g.e("EMI_22", emisor.dv);
    g.e("EMI_23", ciudad);
    g.e("EMI_24", emisor.nombre);
    g.grupo("TAC");
    g.e("TAC_1", emisor.responsabilidades);
    g.fin("TAC");
    g.grupo("DFE");
    g.e("DFE_1", ciudad);
    g.e("DFE_2", ciudad.left(2));
    g.e("DFE_3", QStringLiteral("CO"));
    g.e("DFE_4", emisor.postal);
    g.e("DFE_5", QStringLiteral("Colombia"));
    g.e("DFE_6", emisor.ciudad.departamento);
    g.e("DFE_7", emisor.ciudad.ciudad);
    g.e("DFE_8", emisor.direccion);
    g.fin("DFE");
    g.grupo("ICC");
    g.e("ICC_1", emisor.matricula);
    // The prefix is that of the document being written, passed in by the caller, not a property of
    // the issuer.
    g.e("ICC_9", prefijo);
    g.fin("ICC");
    g.grupo("CDE");
    g.e("CDE_1", QStringLiteral("1"));
    // The billing contact comes from the settings, read again for each document, and not from
    // emisor.
    g.e("CDE_2", conf_facturas("NOMBRE Y CARGO ENCARGADO FACTURACION"));
    g.e("CDE_3", conf_facturas("TELEFONO ENCARGADO FACTURACION"));
    g.e("CDE_4", conf_facturas("CORREO ELECTRONICO ENCARGADO FACTURACION"));
    g.fin("CDE");
    g.grupo("GTE");
    // The invoice passes its issuer's regime with IVA or INC; the return and the customer notes
    // pass 01 and IVA.
    g.e("GTE_1", gte1);
    g.e("GTE_2", gte2);
    g.fin("GTE");
    g.fin("EMI");
}

// The acquirer and its subgroups: `nombre` its name, `direccion_fiscal` the address of DFA_8.
inline void adquiriente_ft(GruposFT &g, const ParteFE &p, const QString &nombre, const QString &direccion_fiscal)
{
    const TerceroFE &t = p.tercero;
    const Ciudad &c = p.ciudad;
    const bool juridica = t.naturaleza == QLatin1String("J");
    // Encoded once for ADQ_6, ADQ_7 and ILA_1, which must go through codificado because it inserts
    // the text as it is. The plain name there would put a raw & or < into the XML.
    const QString nombre_xml = Tfdm::Htmlencode(nombre);
    g.grupo("ADQ");
    g.e("ADQ_1", juridica ? QStringLiteral("1") : QStringLiteral("2"));
    g.e("ADQ_2", p.nit);
    g.e("ADQ_3", t.codigo_id);
    g.codificado("ADQ_6", nombre_xml);
    g.codificado("ADQ_7", nombre_xml);
    // Only a party whose naturaleza is not J has the split names and ADQ_24; an empty value falls
    // on this side.
    if (!juridica) {
        g.e("ADQ_8", unido(t.nombre1, t.nombre2));
        g.e("ADQ_9", unido(t.apellido1, t.apellido2));
        g.e("ADQ_24", p.nit);
    }
    g.e("ADQ_10", p.direccion);
    g.e("ADQ_11", c.codigo.left(2));
    g.e("ADQ_13", c.ciudad);
    g.e("ADQ_14", t.postal);
    g.e("ADQ_15", c.pais_codigo);
    g.e("ADQ_19", c.departamento);
    g.e("ADQ_21", c.pais_nombre);
    g.e("ADQ_22", p.dv);
    g.e("ADQ_23", c.codigo);
    g.grupo("TCR");
    g.e("TCR_1", t.responsabilidad);
    g.fin("TCR");
    g.grupo("ILA");
    g.codificado("ILA_1", nombre_xml);
    g.e("ILA_2", p.nit);
    g.e("ILA_3", t.codigo_id);
    g.e("ILA_4", p.dv);
    g.fin("ILA");
    g.grupo("DFA");
    g.e("DFA_1", c.pais_codigo);
    g.e("DFA_2", c.codigo.left(2));
    g.e("DFA_3", t.postal);
    g.e("DFA_4", c.codigo);
    g.e("DFA_5", c.pais_nombre);
    g.e("DFA_6", c.departamento);
    g.e("DFA_7", c.ciudad);
    // This address may differ from the one in ADQ_10, which is why the caller supplies it.
    g.e("DFA_8", direccion_fiscal);
    g.fin("DFA");
    g.grupo("ICR");
    g.e("ICR_1", t.matricula);
    g.fin("ICR");
    g.grupo("CDA");
    g.e("CDA_1", QStringLiteral("1"));
    g.e("CDA_2", p.contacto);
    g.e("CDA_3", p.telefono);
    g.e("CDA_4", t.email);
    g.fin("CDA");
    g.grupo("GTA");
    g.e("GTA_1", QStringLiteral("01"));
    g.e("GTA_2", QStringLiteral("IVA"));
    g.fin("GTA");
    g.fin("ADQ");
}

// The foot discount and the totals.
inline void totales_ft(GruposFT &g, const TotalesFE &tot)
{
    // Only a positive discount is declared, with the subtotal before the discount as its base in
    // DSC_7.
    if (tot.descuento > 0) {
        g.grupo("DSC");
        g.e("DSC_1", QStringLiteral("1"));
        g.e("DSC_2", texto(tot.descuento_porc));
        g.e("DSC_3", texto(tot.descuento));
        g.e("DSC_4", kCop);
        g.e("DSC_5", QStringLiteral("01"));
        g.e("DSC_6", QStringLiteral("Descuento general"));
        g.e("DSC_7", texto(tot.subtotal));
        g.e("DSC_8", kCop);
        g.fin("DSC");
    }
    // The subtotal includes the consumption and bag taxes, so they come off along with the
    // discount: 1100 less 100, 80 and 20 leaves 900.
    const double neto = tot.subtotal - tot.descuento - tot.consumo - tot.bolsa;
    g.grupo("TOT");
    g.e("TOT_1", monto(neto));
    g.e("TOT_2", kCop);
    g.e("TOT_3", monto(neto));
    g.e("TOT_4", kCop);
    g.e("TOT_5", monto(tot.total));
    g.e("TOT_6", kCop);
    // The total with the foot discount added back, that is, before it was taken off.
    g.e("TOT_7", monto(tot.total + tot.descuento));
    g.e("TOT_8", kCop);
    g.fin("TOT");
}

// A tax group's head; the group stays open for its IMP subgroups.
inline void tim_ft(GruposFT &g, bool retencion, double valor)
{
    // The caller has to write fin("TIM") after the last IMP, or the groups that follow would end
    // up inside this one.
    g.grupo("TIM");
    g.e("TIM_1", retencion ? QStringLiteral("true") : QStringLiteral("false"));
    g.e("TIM_2", monto(valor));
    g.e("TIM_3", kCop);
}
// IMP_1 .. in order; a null value leaves its element out (IMP_6 of the per-unit taxes).
inline void imp_ft(GruposFT &g, const QStringList &valores)
{
    g.grupo("IMP");
    static const char *const nombres[] = {"IMP_1", "IMP_2", "IMP_3", "IMP_4", "IMP_5", "IMP_6", "IMP_7", "IMP_8", "IMP_9"};
    // The position in the list fixes the element's name, so a skipped null does not renumber what
    // follows: without IMP_6 the quantity is still IMP_7. Shorter lists simply stop early, as the
    // six values of a withholding do.
    for (int i = 0; i < valores.size() && i < 9; ++i)
        if (!valores.at(i).isNull()) g.e(nombres[i], valores.at(i));
    g.fin("IMP");
}
// The VAT group: the excluded base, then 19 %, 5 % and the first 16 % code.
inline void iva_ft(GruposFT &g, const TotalesFE &tot)
{
    // The head is written even when the VAT is 0, so a document without VAT still has this group.
    tim_ft(g, false, tot.iva);
    if (tot.excluido != 0) imp_ft(g, {QStringLiteral("01"), monto(tot.excluido), kCop, QStringLiteral("0.00"), kCop, QStringLiteral("0.00")});
    const auto iva = [&](const SumaIva &s, const char *tasa) {
        // The base decides, not the tax: a rate with sales but no VAT amount is still reported,
        // and a rate without sales is left out.
        if (s.base != 0) imp_ft(g, {QStringLiteral("01"), monto(s.base), kCop, monto(s.iva), kCop, QLatin1String(tasa)});
    };
    iva(suma_iva(tot.bases, tot.codigos(19), true), "19.00");
    iva(suma_iva(tot.bases, tot.codigos(5), true), "5.00");
    // mid(0, 1) keeps the first code at most, and is harmless on an empty list.
    iva(suma_iva(tot.bases, tot.codigos(16).mid(0, 1), true), "16.00");
    g.fin("TIM");
}

// The exchange-rate group with the amounts converted by the rate.
inline void cambio_ft(GruposFT &g, const FacturaFE &fe, const QString &iso, double trm, double anticipo)
{
    const TotalesFE &tot = fe.totales;
    double dto = 0;
    // The line discount is per unit, so it is multiplied by the quantity: 2 units with 500 off add
    // 1000. The foot discount in tot.descuento is separate and goes to TDCE_11.
    for (const LineaFE &l : fe.lineas) dto += l.descuento * l.cantidad;
    // Converts pesos by dividing by the rate, so 400000 at 4000 gives 100.00. Callers keep a rate
    // of 0 away.
    const auto d = [&](double v) { return monto(division(v, trm)); };
    g.grupo("TDC");
    g.e("TDC_1", iso);
    g.e("TDC_3", texto4(trm));
    g.grupo("TDCE");
    // The subtotal already has the line discounts taken off; adding them back gives the gross
    // amount, and TDCE_4 repeats the subtotal without them.
    g.e("TDCE_1", d(tot.subtotal + dto));
    g.e("TDCE_2", d(dto));
    g.e("TDCE_3", QStringLiteral("0.00"));
    g.e("TDCE_4", d(tot.subtotal));
    g.e("TDCE_5", d(tot.iva));
    g.e("TDCE_6", d(tot.consumo));
    g.e("TDCE_7", d(tot.bolsa));
    g.e("TDCE_8", QStringLiteral("0.00"));
    g.e("TDCE_9", d(tot.iva + tot.consumo + tot.bolsa));
    g.e("TDCE_10", d(tot.total + tot.extra + tot.adicional - tot.descuento));
    g.e("TDCE_11", d(tot.descuento));
    g.e("TDCE_12", d(tot.extra + tot.adicional));
    g.e("TDCE_13", d(tot.total));
    g.e("TDCE_14", d(tot.fuente.monto));
    g.e("TDCE_15", d(tot.iva_retenido.monto));
    g.e("TDCE_16", d(tot.ica.monto));
    // The invoice passes its advance payment in pesos, and it is converted here like the rest.
    g.e("TDCE_17", d(anticipo));
    g.fin("TDCE");
    g.fin("TDC");
}

// The items, text rows left out. `factura` names the invoice whose lines carry the principals
// (empty id: none); `gratis` gives IPA_2 of an item given away (null: not given away).
inline void items_ft(GruposFT &g, const FacturaFE &fe, const std::function<QString(const LineaFE &)> &gratis)
{
    // Counted up only for lines that are written, so an article, a text row and another article
    // are numbered 1 and 2, without a gap.
    int item = 0;
    for (const LineaFE &l : fe.lineas) {
        if (linea_de_texto(l.articulo)) continue;
        g.grupo("ITE");
        g.e("ITE_1", QString::number(++item));
        g.e("ITE_3", monto(l.cantidad));
        g.e("ITE_4", QStringLiteral("94"));
        g.e("ITE_5", monto(l.subtotal));
        g.e("ITE_6", kCop);
        g.e("ITE_7", monto3(l.precio_sin_iva));
        g.e("ITE_8", kCop);
        g.e("ITE_11", l.descripcion);
        g.e("ITE_18", l.articulo);
        g.e("ITE_19", monto(l.total));
        g.e("ITE_20", kCop);
        g.e("ITE_21", monto(l.total));
        g.e("ITE_22", kCop);
        g.e("ITE_27", texto(l.cantidad));
        g.e("ITE_28", QStringLiteral("94"));
        const QString ipa = gratis(l);
        // The test is for null, not for empty: an empty but non-null string would still open the
        // IPA group.
        if (!ipa.isNull()) {
            g.grupo("IPA");
            g.e("IPA_1", QStringLiteral("01"));
            g.e("IPA_2", ipa);
            g.e("IPA_3", kCop);
            g.fin("IPA");
        }
        g.grupo("IAE");
        g.e("IAE_1", l.articulo);
        g.e("IAE_2", QStringLiteral("999"));
        g.fin("IAE");
        if (!l.lote.isEmpty()) {
            g.grupo("IEI");
            g.e("IEI_1", QStringLiteral("Lote"));
            g.e("IEI_2", l.lote);
            g.fin("IEI");
        }
        // With 3 units and a unit discount of 200, IDE_2 is 600.00; IDE_7 is the base, the
        // quantity times the price without VAT.
        if (l.descuento != 0) {
            g.grupo("IDE");
            g.e("IDE_1", QStringLiteral("false"));
            g.e("IDE_2", monto(l.cantidad * l.descuento));
            g.e("IDE_3", kCop);
            g.e("IDE_6", monto(l.descuento_porc));
            g.e("IDE_7", monto(l.cantidad * l.precio_sin_iva));
            g.fin("IDE");
        }
        {
            const MandanteFE &md = l.mandante_factura;
            // The principal's group hangs on its nit alone; a line without one has no CMI.
            if (!md.nit.isEmpty()) {
                g.grupo("CMI");
                g.e("CMI_1", md.nit);
                g.e("CMI_2", md.tipo_cod);
                g.e("CMI_3", md.dv);
                g.fin("CMI");
            }
        }
        // Writes one tax of the line as a TII with a single IIM. As in imp_ft, the position names
        // the element and a null leaves it out.
        const auto tii = [&](double valor, const QStringList &iim) {
            static const char *const nombres[] = {"IIM_1", "IIM_2", "IIM_3", "IIM_4", "IIM_5", "IIM_6", "IIM_7", "IIM_8", "IIM_9", "IIM_10"};
            g.grupo("TII");
            g.e("TII_1", monto(valor));
            g.e("TII_2", kCop);
            g.e("TII_3", QStringLiteral("false"));
            g.grupo("IIM");
            for (int i = 0; i < iim.size() && i < 10; ++i)
                if (!iim.at(i).isNull()) g.e(nombres[i], iim.at(i));
            g.fin("IIM");
            g.fin("TII");
        };
        // VAT is skipped only for a line with no subtotal that does carry a consumption or bag
        // tax. A line with none of the three still gets a VAT group of zeros, so each item has at
        // least one TII.
        if (l.subtotal != 0 || (l.consumo == 0 && l.bolsa == 0))
            tii(l.iva, {QStringLiteral("01"), monto(l.iva), kCop, monto(l.subtotal), kCop, monto(l.iva_porc)});
        // Per-unit taxes; a quantity of 0 gives a per-unit value of 0.00.
        const auto unitario = [&](const char *codigo, double valor) {
            // The base is given as 0.00 and the rate in IIM_6 left out, since the tax goes by
            // units: 200 over 4 units puts 4 in IIM_7 and 50.00 in IIM_9.
            tii(valor, {QLatin1String(codigo), monto(valor), kCop, QStringLiteral("0.00"), kCop, QString(), texto(l.cantidad), QStringLiteral("94"),
                        monto(division(valor, l.cantidad)), kCop});
        };
        if (l.consumo != 0) unitario("02", l.consumo);
        if (l.bolsa != 0) unitario("22", l.bolsa);
        // Unlike the two per-unit taxes, this one is reported over the subtotal, with a fixed rate
        // of 8.00.
        if (l.inalc != 0) tii(l.inalc, {QStringLiteral("04"), monto(l.inalc), kCop, monto(l.subtotal), kCop, QStringLiteral("8.00")});
        g.fin("ITE");
    }
}

// The customer's order and a note.
inline void orden_ft(GruposFT &g, const QString &orden, const QDate &fecha)
{
    // Callers may pass an empty order without testing it first.
    if (orden.isEmpty()) return;
    g.grupo("ORC");
    g.e("ORC_1", orden);
    // The date is the one the caller passes, which for both the invoice and the return is the
    // document's own date, not a date of the order.
    g.e("ORC_2", texto(QVariant(fecha)));
    g.e("ORC_3", orden);
    g.fin("ORC");
}
inline void nota_ft(GruposFT &g, const QString &texto_nota)
{
    // Each call adds its own NOT group, and an empty text is not filtered here, so callers test
    // optional notes before calling.
    g.grupo("NOT");
    g.e("NOT_1", texto_nota);
    g.fin("NOT");
}

} // namespace ComposicionFE
