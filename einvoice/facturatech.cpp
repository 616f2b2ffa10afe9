// FACTURATECH's documents, one function per family it serves. The sales invoice: the neutral
// invoice as its XML document of numbered groups. The credit note: the neutral note as the flat
// NOTA document of the same groups, with the invoice it corrects or the month it covers.

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/textwriters.h"
#include "shell/dm.h"

#include <stdexcept>

namespace ComposicionFE {

namespace {

// One element a line of the flat documents, their groups opened and closed by name.
struct GruposFT
{
    // The writer is held by reference, so a GruposFT must not outlive its XmlWriter. The helpers
    // below and the lambdas of each composer write through the same one, which makes the order of
    // the calls the order of the elements in the document.
    XmlWriter &x;
    // The value goes in as plain text. A text already passed through Htmlencode belongs in
    // codificado, which inserts it raw.
    void e(const char *nombre, const QString &valor) { x.element(QLatin1String(nombre), valor); }
    // Nothing in this struct pairs grupo with fin: each caller closes its groups by the same name,
    // innermost first, before it opens a sibling.
    void grupo(const char *nombre) { x.open(QLatin1String(nombre)); }
    void fin(const char *nombre) { x.close(QLatin1String(nombre)); }
    // An element whose value is already encoded (Htmlencode).
    void codificado(const char *nombre, const QString &valor) { x.raw(QStringLiteral("<%1>%2</%1>").arg(QLatin1String(nombre), valor)); }
};

// The shared helpers totales_ft, tim_ft, iva_ft and items_ft write this constant whatever the
// document's currency. A document kept in another currency therefore writes those groups itself
// and shares just imp_ft, which takes the currency from its caller.
const QString kCop = QStringLiteral("COP");

// The issuer and its subgroups; `gte1` and `gte2` its tax scheme.
void emisor_ft(GruposFT &g, const EmisorFE &emisor, const QString &prefijo, const QString &gte1, const QString &gte2)
{
    // One code serves four elements: whole in EMI_23 and DFE_1, and cut to its first two
    // characters in EMI_11 and DFE_2, so "11001" also gives "11". left(2) returns a shorter code
    // unchanged, without failing.
    const QString &ciudad = emisor.ciudad.codigo;
    g.grupo("EMI");
    g.e("EMI_1", emisor.tipo_id);
    g.e("EMI_2", emisor.nit);
    g.e("EMI_3", QStringLiteral("31"));
    g.e("EMI_6", emisor.nombre);
    g.e("EMI_7", emisor.nombre);
    g.e("EMI_10", emisor.direccion);
    g.e("EMI_11", ciudad.left(2));
    // The city name has two sources: nombre_ciudad here and ciudad.ciudad in DFE_7. A correction
    // made to one does not reach the other.
    g.e("EMI_13", emisor.nombre_ciudad);
    g.e("EMI_15", QStringLiteral("CO"));
    g.e("EMI_19", emisor.ciudad.departamento);
    g.e("EMI_21", QStringLiteral("Colombia"));
    g.e("EMI_22", emisor.dv);
    g.e("EMI_23", ciudad);
    g.e("EMI_24", emisor.nombre);
    // TAC, DFE, ICC, CDE and GTE are nested in EMI, so they have to be written and closed before
    // the final fin("EMI").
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
    // The prefix belongs to the document and not to the issuer, which is why it arrives as a
    // parameter next to EmisorFE.
    g.e("ICC_9", prefijo);
    g.fin("ICC");
    g.grupo("CDE");
    g.e("CDE_1", QStringLiteral("1"));
    // The billing contact comes from the invoice settings, looked up by these literal key texts.
    // Renaming a setting without changing the key here loses the value.
    g.e("CDE_2", conf_facturas("NOMBRE Y CARGO ENCARGADO FACTURACION"));
    g.e("CDE_3", conf_facturas("TELEFONO ENCARGADO FACTURACION"));
    g.e("CDE_4", conf_facturas("CORREO ELECTRONICO ENCARGADO FACTURACION"));
    g.fin("CDE");
    g.grupo("GTE");
    // The sales invoice passes the issuer's own regime and the tax name it selects; the credit
    // note and the customer notes pass a fixed "01" and "IVA".
    g.e("GTE_1", gte1);
    g.e("GTE_2", gte2);
    g.fin("GTE");
    g.fin("EMI");
}

// The acquirer and its subgroups: `nombre` its name, `direccion_fiscal` the address of DFA_8.
void adquiriente_ft(GruposFT &g, const ParteFE &p, const QString &nombre, const QString &direccion_fiscal)
{
    const TerceroFE &t = p.tercero;
    const Ciudad &c = p.ciudad;
    // Just the exact value "J" counts as a legal entity. Any other value, a blank one included, is
    // written as a natural person and brings ADQ_8, ADQ_9 and ADQ_24 with it.
    const bool juridica = t.naturaleza == QLatin1String("J");
    // Encoded once and used three times, in ADQ_6, ADQ_7 and ILA_1. These go through codificado;
    // sent through e() the encoded text would be treated as plain text again.
    const QString nombre_xml = Tfdm::Htmlencode(nombre);
    g.grupo("ADQ");
    g.e("ADQ_1", juridica ? QStringLiteral("1") : QStringLiteral("2"));
    g.e("ADQ_2", p.nit);
    g.e("ADQ_3", t.codigo_id);
    g.codificado("ADQ_6", nombre_xml);
    g.codificado("ADQ_7", nombre_xml);
    if (!juridica) {
        // The given names and surnames come from the third party's record, not from `nombre`. When
        // the invoice replaces the name with one from its observations, these two elements keep
        // the registered one.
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
    // ADQ_10 takes the party's address in both uses of this function, while this one depends on
    // the caller: the invoice passes that same address again and the credit note passes the
    // address of the third party's record.
    g.e("DFA_8", direccion_fiscal);
    g.fin("DFA");
    g.grupo("ICR");
    g.e("ICR_1", t.matricula);
    g.fin("ICR");
    // Written even when the contact is blank. The customer notes, which build their own ADQ, leave
    // CDA out in that case.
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
void totales_ft(GruposFT &g, const TotalesFE &tot)
{
    // A discount of zero or below writes no DSC group, but the sums below use the same field
    // without that test.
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
    // The subtotal carries the consumption and bag taxes, so they are taken out with the discount.
    // With a subtotal of 110000, a discount of 10000, a consumption tax of 8000 and no bag tax,
    // TOT_1 and TOT_3 are 92000.00.
    const double neto = tot.subtotal - tot.descuento - tot.consumo - tot.bolsa;
    g.grupo("TOT");
    g.e("TOT_1", monto(neto));
    g.e("TOT_2", kCop);
    g.e("TOT_3", monto(neto));
    g.e("TOT_4", kCop);
    g.e("TOT_5", monto(tot.total));
    g.e("TOT_6", kCop);
    // Adds the foot discount back to the total: a total of 100000 with a discount of 10000 gives
    // 110000.00 here and 100000.00 in TOT_5.
    g.e("TOT_7", monto(tot.total + tot.descuento));
    g.e("TOT_8", kCop);
    g.fin("TOT");
}

// A tax group's head; the group stays open for its IMP subgroups.
void tim_ft(GruposFT &g, bool retencion, double valor)
{
    g.grupo("TIM");
    // The flag tells a withholding (true) from a tax charged (false). It is written as text, and
    // the IMP rows that follow do not repeat it.
    g.e("TIM_1", retencion ? QStringLiteral("true") : QStringLiteral("false"));
    g.e("TIM_2", monto(valor));
    g.e("TIM_3", kCop);
}
// IMP_1 .. in order; a null value leaves its element out (IMP_6 of the per-unit taxes).
void imp_ft(GruposFT &g, const QStringList &valores)
{
    g.grupo("IMP");
    static const char *const nombres[] = {"IMP_1", "IMP_2", "IMP_3", "IMP_4", "IMP_5", "IMP_6", "IMP_7", "IMP_8", "IMP_9"};
    // Positions stay fixed when a value is left out: a null at index 5 skips IMP_6 and the next
    // value is still IMP_7. The test is for null, so an empty but non-null string is written.
    // Values past the ninth are ignored, which keeps the index inside the name table.
    for (int i = 0; i < valores.size() && i < 9; ++i)
        if (!valores.at(i).isNull()) g.e(nombres[i], valores.at(i));
    g.fin("IMP");
}
// The VAT group: the excluded base, then 19 %, 5 % and the first 16 % code.
void iva_ft(GruposFT &g, const TotalesFE &tot)
{
    // Unlike the other taxes, this group is opened even when the VAT is 0, so a document without
    // VAT still carries a TIM with its total of zero.
    tim_ft(g, false, tot.iva);
    // In an IMP row the base comes second and the tax fourth. The rows of the items, in IIM, have
    // these two the other way round; mind this when copying a list from one to the other.
    if (tot.excluido != 0) imp_ft(g, {QStringLiteral("01"), monto(tot.excluido), kCop, QStringLiteral("0.00"), kCop, QStringLiteral("0.00")});
    // A rate whose base is 0 gets no row. The test is on the base and not on the tax, so a base
    // with a tax of zero is still written.
    const auto iva = [&](const SumaIva &s, const char *tasa) {
        if (s.base != 0) imp_ft(g, {QStringLiteral("01"), monto(s.base), kCop, monto(s.iva), kCop, QLatin1String(tasa)});
    };
    iva(suma_iva(tot.bases, codigos_tarifa(19), true), "19.00");
    iva(suma_iva(tot.bases, codigos_tarifa(5), true), "5.00");
    // mid(0, 1) takes the first code without indexing, so a list with no code for this rate gives
    // an empty list and not an out-of-range access.
    iva(suma_iva(tot.bases, codigos_tarifa(16).mid(0, 1), true), "16.00");
    g.fin("TIM");
}

// The exchange-rate group with the amounts converted by the rate.
void cambio_ft(GruposFT &g, const FacturaFE &fe, const QString &iso, double trm, double anticipo)
{
    const TotalesFE &tot = fe.totales;
    double dto = 0;
    // The line discount is per unit, so it is multiplied by the quantity: 500 on 3 units adds
    // 1500. items_ft makes the same product for IDE_2.
    for (const LineaFE &l : fe.lineas) dto += l.descuento * l.cantidad;
    // Amounts are in pesos and are divided by the rate: 4000000 at 4000 gives 1000.00. Both
    // callers skip the whole group when the rate is 0 or 1.
    const auto d = [&](double v) { return monto(division(v, trm)); };
    g.grupo("TDC");
    g.e("TDC_1", iso);
    g.e("TDC_3", texto4(trm));
    g.grupo("TDCE");
    // The gross amount before line discounts. The subtotal already has them taken out, so they are
    // added back here, shown alone in TDCE_2 and left out again in TDCE_4.
    g.e("TDCE_1", d(tot.subtotal + dto));
    g.e("TDCE_2", d(dto));
    g.e("TDCE_3", QStringLiteral("0.00"));
    g.e("TDCE_4", d(tot.subtotal));
    g.e("TDCE_5", d(tot.iva));
    g.e("TDCE_6", d(tot.consumo));
    g.e("TDCE_7", d(tot.bolsa));
    g.e("TDCE_8", QStringLiteral("0.00"));
    // The sum is converted once and then rounded, so it can differ by cents from the three amounts
    // above added up. Taxes of 100, 100 and 100 at a rate of 3 print 33.33 each, and 100.00 here.
    g.e("TDCE_9", d(tot.iva + tot.consumo + tot.bolsa));
    // Takes the charges into the total and the foot discount out of it, while TDCE_13 has the
    // total as it stands. With a total of 4000000, charges of 200000 and a discount of 400000 at
    // 4000, this is 950.00 and TDCE_13 is 1000.00.
    g.e("TDCE_10", d(tot.total + tot.extra + tot.adicional - tot.descuento));
    g.e("TDCE_11", d(tot.descuento));
    g.e("TDCE_12", d(tot.extra + tot.adicional));
    g.e("TDCE_13", d(tot.total));
    g.e("TDCE_14", d(tot.fuente.monto));
    g.e("TDCE_15", d(tot.iva_retenido.monto));
    g.e("TDCE_16", d(tot.ica.monto));
    // The advance comes from the caller because the credit note has none to report and passes 0.
    g.e("TDCE_17", d(anticipo));
    g.fin("TDCE");
    g.fin("TDC");
}

// The items, text rows left out. `factura` names the invoice whose lines carry the principals
// (empty id: none); `gratis` gives IPA_2 of an item given away (null: not given away).
void items_ft(GruposFT &g, const FacturaFE &fe, const DocumentoFE &factura, const std::function<QString(const LineaFE &)> &gratis)
{
    // Counts the items written, not the lines read, so ITE_1 has no gaps when text rows are
    // skipped. It can therefore differ from l.item, the line's own number, which is the one used
    // below to look up the principal.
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
        // Each caller decides what counts as given away: the invoice looks at the price before
        // VAT, the credit note at the line's total. The answer must be a null QString to mean no;
        // an empty non-null one would open an IPA group.
        const QString ipa = gratis(l);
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
        // The discount is per unit, so both amounts are multiplied out: 4 units at 2500 with 250
        // off each give 1000.00 in IDE_2 and a base of 10000.00 in IDE_7.
        if (l.descuento != 0) {
            g.grupo("IDE");
            g.e("IDE_1", QStringLiteral("false"));
            g.e("IDE_2", monto(l.cantidad * l.descuento));
            g.e("IDE_3", kCop);
            g.e("IDE_6", monto(l.descuento_porc));
            g.e("IDE_7", monto(l.cantidad * l.precio_sin_iva));
            g.fin("IDE");
        }
        // The invoice passes itself here. The credit note passes a document that carries just the
        // id of the invoice it corrects, or an empty one when it has none, which skips the lookup
        // for its lines.
        if (!factura.id.isEmpty()) {
            const MandanteFE md = mandante_linea(factura, l.item);
            if (!md.nit.isEmpty()) {
                g.grupo("CMI");
                g.e("CMI_1", md.nit);
                g.e("CMI_2", md.tipo_cod);
                g.e("CMI_3", md.dv);
                g.fin("CMI");
            }
        }
        // Writes one complete TII with its single IIM. As in imp_ft, a null value skips its
        // element without shifting the ones after it; here there are ten positions.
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
        // The VAT group is dropped only for a line with no subtotal that has a consumption or bag
        // tax, such as a bag charged just for its tax. A line with none of the three still gets a
        // VAT group of zeros, so no item is left without a TII.
        if (l.subtotal != 0 || (l.consumo == 0 && l.bolsa == 0))
            tii(l.iva, {QStringLiteral("01"), monto(l.iva), kCop, monto(l.subtotal), kCop, monto(l.iva_porc)});
        // Per-unit taxes; a quantity of 0 gives a per-unit value of 0.00.
        const auto unitario = [&](const char *codigo, double valor) {
            tii(valor, {QLatin1String(codigo), monto(valor), kCop, QStringLiteral("0.00"), kCop, QString(), texto(l.cantidad), QStringLiteral("94"),
                        monto(division(valor, l.cantidad)), kCop});
        };
        // Per-unit taxes carry the quantity and the value per unit in place of a percentage: a bag
        // tax of 180 on 3 bags writes 3 in IIM_7 and 60.00 in IIM_9, and IIM_6 is left out.
        if (l.consumo != 0) unitario("02", l.consumo);
        if (l.bolsa != 0) unitario("22", l.bolsa);
        // This tax is written as a percentage on the line's subtotal, with a fixed rate of 8.00
        // and not one read from the line, so it does not go through unitario.
        if (l.inalc != 0) tii(l.inalc, {QStringLiteral("04"), monto(l.inalc), kCop, monto(l.subtotal), kCop, QStringLiteral("8.00")});
        g.fin("ITE");
    }
}

// The customer's order and a note.
void orden_ft(GruposFT &g, const QString &orden, const QDate &fecha)
{
    // Without an order number the group is left out altogether. The date is the one the caller
    // gives, and both callers give their document's own date and not one of the order.
    if (orden.isEmpty()) return;
    g.grupo("ORC");
    g.e("ORC_1", orden);
    g.e("ORC_2", texto(QVariant(fecha)));
    g.e("ORC_3", orden);
    g.fin("ORC");
}
void nota_ft(GruposFT &g, const QString &texto_nota)
{
    // Writes its group whatever the text. Callers test for blank observations first, and each call
    // adds a separate NOT, so a document can have several.
    g.grupo("NOT");
    g.e("NOT_1", texto_nota);
    g.fin("NOT");
}

} // namespace


// Reads the invoice once with lea_factura and writes the groups in their fixed order, going back
// to the database for what that structure does not carry: the buyer's country, the numbering, the
// currency and the payment means.
QString factura_facturatech(const DocumentoFE &doc)
{
    const FacturaFE fe = lea_factura(doc);
    const QString nit = fe.comprador.nit;
    const QString n = numero_documento(doc);
    XmlWriter x;
    GruposFT g{x};
    // Short names for the calls on `g`. They share its writer with the *_ft helpers, so both kinds
    // of call can be mixed freely while the groups stay balanced.
    const auto e = [&](const char *nombre, const QString &valor) { g.e(nombre, valor); };
    const auto grupo = [&](const char *nombre) { g.grupo(nombre); };
    const auto fin = [&](const char *nombre) { g.fin(nombre); };
    const QString &cop = kCop;
    const EmisorFE &emisor = fe.emisor;
    const QString &empresa_nit = emisor.nit;

    x.open(QStringLiteral("FACTURA"));
    grupo("ENC");
    e("ENC_1", QStringLiteral("INVOIC"));
    e("ENC_2", empresa_nit);
    e("ENC_3", nit);
    e("ENC_4", QStringLiteral("UBL 2.1"));
    e("ENC_5", QStringLiteral("DIAN 2.1"));
    e("ENC_6", fe.cabecera.prefijo + n);
    e("ENC_7", fecha_guiones(fe.cabecera.fecha));
    // The offset is a fixed text for Colombian time, appended to whatever hora() returns; the
    // server's time zone plays no part.
    e("ENC_8", hora(fe.cabecera.hora) + QStringLiteral("-05:00"));
    // Export, contingency numbering or a normal invoice.
    const QString pais = texto(fdm->Velmora.scalar(QStringLiteral("SELECT PAIS_ID FROM TERCEROS WHERE TERC_NIT = ?"), {nit})).trimmed();
    QString tipo = QStringLiteral("01");
    // Anything but 169 is written as 02, a blank country included. The numbering is looked at just
    // for 169, so an invoice to another country stays 02 even when its number falls in a
    // contingency range.
    if (pais != QLatin1String("169")) {
        tipo = QStringLiteral("02");
    } else {
        const QString c = texto(fdm->Velmora.scalar(
            QStringLiteral("SELECT FIRST 1 AUTO_CONTINGENCIA FROM AUTORIZACIONES WHERE PREF_PRE = ? AND CAST(AUTO_INICIAL AS INTEGER) <= ? "
                           "AND CAST(AUTO_FINAL AS INTEGER) >= ?"),
            {fe.cabecera.prefijo, n.toLongLong(), n.toLongLong()}));
        // The query casts the bounds to integers because as text "1000" sorts before "999". An
        // invoice 1500 matches a range from 1 to 5000, and it turns into 03 when that range is
        // marked S.
        if (c.trimmed() == QLatin1String("S")) tipo = QStringLiteral("03");
    }
    e("ENC_9", tipo);
    e("ENC_10", cop);
    e("ENC_15", texto(fe.cabecera.items));
    // One digit here, while both kinds of note write the same element as "02" and "01". The two
    // forms should not be unified without checking the receiver.
    e("ENC_20", doc.modo_debug ? QStringLiteral("2") : QStringLiteral("1"));
    e("ENC_21", QStringLiteral("10"));
    fin("ENC");

    const QString &regimen = emisor.regimen;
    // The regime code goes out as it is and also picks the tax name: "01" gives IVA, and any other
    // value, even a blank one, gives INC.
    emisor_ft(g, emisor, fe.cabecera.prefijo, regimen, regimen == QLatin1String("01") ? QStringLiteral("IVA") : QStringLiteral("INC"));

    // The buyer; its name may come from the observations ("NOMBRE:" name ":").
    const TerceroFE &t = fe.comprador.tercero;
    QString nombre = t.nombre;
    const QString obs = fe.notas;
    if (conf_facturas("ENVIAR NOMBRE DEL CLIENTE EN OBSERVACIONES EN FACTURA ELECTRONICA") == QLatin1String("SI")) {
        const int p = obs.indexOf(QLatin1String("NOMBRE:"));
        // The search for the closing colon starts after the seven characters of the mark, so the
        // mark's own colon does not match. In "Ref 12 NOMBRE:Comercial Sur: urgente" p is 7 and q
        // is 27, and mid(14, 13) gives "Comercial Sur". Without a second colon q is -1 and the
        // registered name stays. The text between the colons is not trimmed, and the mark is
        // case-sensitive.
        const int q = p < 0 ? -1 : obs.indexOf(QLatin1Char(':'), p + 7);
        if (q >= 0) nombre = obs.mid(p + 7, q - p - 7);
    }
    adquiriente_ft(g, fe.comprador, nombre, fe.comprador.direccion);
    totales_ft(g, fe.totales);

    // The authorization is found by the number stored on the invoice together with its prefix, not
    // by testing which range holds the invoice number, as the contingency query above and the
    // notes do.
    const QVariantList res = fdm->Velmora.selectRow(
        QStringLiteral("SELECT AUTO_FECHA, AUTO_VENCE, AUTO_INICIAL, AUTO_FINAL FROM AUTORIZACIONES WHERE TIDO_COD = 31 AND PREF_PRE = ? "
                       "AND AUTO_NUMERO = ?"),
        {fe.cabecera.prefijo, fe.cabecera.autorizacion});
    grupo("DRF");
    e("DRF_1", fe.cabecera.autorizacion);
    // value() on an empty row gives an invalid QVariant and does not fail, so the DRF group is
    // written even when the query finds no authorization.
    e("DRF_2", fecha_guiones(res.value(0)));
    e("DRF_3", fecha_guiones(res.value(1)));
    e("DRF_4", fe.cabecera.prefijo);
    e("DRF_5", sin_ceros(texto(res.value(2))));
    e("DRF_6", sin_ceros(texto(res.value(3))));
    fin("DRF");

    // Taxes: the VAT group always, the other taxes and the withholdings when they have an amount.
    const auto tim = [&](bool retencion, double valor) { tim_ft(g, retencion, valor); };
    // These shorthands do not close the group: each block opens TIM with tim, adds one or more IMP
    // rows and then needs its own fin("TIM").
    const auto imp = [&](const QStringList &valores) { imp_ft(g, valores); };
    iva_ft(g, fe.totales);
    const QString bolsa = conf_pos("CODIGO ARTICULO PARA LAS BOLSAS DE EMPAQUE A FACTURAR");
    if (fe.totales.consumo != 0) {
        // One TIM with the total, then one IMP for each entry of the list. The pair holds the
        // quantity first and the tax second: 12 units with 3600 of tax write 12 in IMP_2 and
        // IMP_7, 3600 in IMP_4 and 300.00 per unit in IMP_9.
        tim(false, fe.totales.consumo);
        for (const auto &a : consumo_por_articulo(doc, bolsa))
            imp({QStringLiteral("02"), texto(a.first), cop, texto(a.second), cop, QString(), texto(a.first), QStringLiteral("94"),
                 monto(division(a.second, a.first))});
        fin("TIM");
    }
    if (fe.totales.bolsa != 0) {
        // The bags are found by the article code configured in the point-of-sale settings. Their
        // count takes the place of the base, so 10 bags with a tax of 660 give 66.00 in IMP_9.
        const double b = cantidad_bolsas(doc, bolsa);
        tim(false, fe.totales.bolsa);
        imp({QStringLiteral("22"), texto(b), cop, monto(fe.totales.bolsa), cop, QString(), texto(b), QStringLiteral("94"),
             monto(division(fe.totales.bolsa, b))});
        fin("TIM");
    }
    if (fe.totales.fuente.monto != 0) {
        // By default the consumption tax is taken out of the base of this withholding. With a
        // subtotal of 1080000 and a consumption tax of 80000 the base is 1000000.00; when the
        // setting is "SI" it stays at 1080000.00.
        const bool con_consumo = conf_facturas("INCLUIR IMPOCONSUMO EN BASE DE LA RETENCION EN LA FUENTE") == QLatin1String("SI");
        tim(true, fe.totales.fuente.monto);
        imp({QStringLiteral("06"), monto(con_consumo ? fe.totales.subtotal : fe.totales.subtotal - fe.totales.consumo), cop, monto(fe.totales.fuente.monto),
             cop, monto4(fe.totales.fuente.porcentaje)});
        fin("TIM");
    }
    if (fe.totales.iva_retenido.monto != 0) {
        tim(true, fe.totales.iva_retenido.monto);
        // This withholding is a share of the VAT, so its base is the VAT amount and not the
        // subtotal: with a VAT of 190000, a withheld amount of 28500 goes with a rate of 15.00.
        imp({QStringLiteral("05"), monto(fe.totales.iva), cop, monto(fe.totales.iva_retenido.monto), cop, monto(fe.totales.iva_retenido.porcentaje)});
        fin("TIM");
    }
    if (fe.totales.ica.monto != 0) {
        tim(true, fe.totales.ica.monto);
        // The rate is divided by 10 to turn a per-thousand figure into a percentage: 9.66 is
        // written as 0.9660. Four decimals are needed, because two would round it to 0.97.
        imp({QStringLiteral("07"), monto(fe.totales.subtotal), cop, monto(fe.totales.ica.monto), cop, monto4(fe.totales.ica.porcentaje / 10)});
        fin("TIM");
    }

    const MonedaFE moneda = moneda_factura(doc);
    const double trm = moneda.trm;
    // A rate of 0 (none) or 1 (pesos) writes no exchange group. The groups before and after it
    // stay in COP either way; the conversion appears just inside TDC.
    if (trm != 0 && trm != 1) cambio_ft(g, fe, moneda.iso, trm, fe.totales.anticipo);

    const QString medio = texto(fdm->Velmora.scalar(QStringLiteral("SELECT M.MEPA_ID FROM MEDIOS_PAGO_DIAN M, FORMAS_PAGO F "
                                                                   "WHERE F.FOPA_CODDIAN = M.MEPA_ID AND F.FOPA_NOM = ?"),
                                                    {fe.cabecera.forma_pago}))
                            .trimmed();
    grupo("MEP");
    // The payment form is matched by its name as stored on the invoice. When no DIAN means is
    // linked to that name, "1" is sent so that the element is not left blank.
    e("MEP_1", medio.isEmpty() ? QStringLiteral("1") : medio);
    e("MEP_2", contado(doc) ? QStringLiteral("1") : QStringLiteral("2"));
    e("MEP_3", fecha_guiones(fe.cabecera.vence));
    fin("MEP");

    // A line without a price is given away at its list price (1.00 without one).
    items_ft(g, fe, doc, [](const LineaFE &l) {
        // QString() is null, which tells items_ft that the line was sold normally. A line with no
        // price before VAT and a list price of 12000 gives 12000.00.
        return l.precio_sin_iva != 0 ? QString() : l.precio == 0 ? QStringLiteral("1.00") : monto(l.precio);
    });
    orden_ft(g, fe.cabecera.orden, fe.cabecera.fecha);
    // The seller's note is written on each invoice, in the form "Codigo:07|Ventas Norte", ahead of
    // the observations, which get a NOT group of their own when there are any.
    nota_ft(g, QStringLiteral("Codigo:") + fe.cabecera.vendedor + QLatin1Char('|') + fe.cabecera.nombre_vendedor);
    if (!obs.isEmpty()) nota_ft(g, obs);
    x.close(QStringLiteral("FACTURA"));
    return x.text() + kCrLf;
}

// Builds the note from the return held in nota.documento, with the same helpers as the invoice,
// and adds what a correction needs: the reference or the period it covers, and the numbering of
// the return itself.
QString nota_credito_facturatech(const DocumentoFE &doc)
{
    const NotaFE nota = lea_nota(doc);
    // These are references into `nota`, so it has to stay alive until the text is complete.
    const FacturaFE &fe = nota.documento;
    const ReferenciaFE &ref = nota.referencia;
    const TotalesFE &tot = fe.totales;
    const qlonglong id = doc.id.toLongLong();
    const QString nit = fe.comprador.nit;
    XmlWriter x;
    GruposFT g{x};
    const auto e = [&](const char *nombre, const QString &valor) { g.e(nombre, valor); };
    const auto grupo = [&](const char *nombre) { g.grupo(nombre); };
    const auto fin = [&](const char *nombre) { g.fin(nombre); };
    const QString &cop = kCop;
    const EmisorFE &emisor = fe.emisor;
    // Needs both a reference not marked as absent and an invoice text in the print data. It
    // chooses the value of ENC_21 here and the presence of the REF group further down, so the two
    // stay in step.
    const bool con_factura = !texto(doc.dato(QStringLiteral("FACTURA"))).trimmed().isEmpty() && !ref.sin_referencia;

    x.open(QStringLiteral("NOTA"));
    grupo("ENC");
    e("ENC_1", QStringLiteral("NC"));
    e("ENC_2", emisor.nit);
    e("ENC_3", nit);
    e("ENC_4", QStringLiteral("UBL 2.1"));
    e("ENC_5", QStringLiteral("DIAN 2.1"));
    e("ENC_6", fe.cabecera.prefijo + fe.cabecera.numero);
    e("ENC_7", fecha_guiones(fe.cabecera.fecha));
    e("ENC_8", hora(fe.cabecera.hora) + QStringLiteral("-05:00"));
    e("ENC_9", QStringLiteral("91"));
    e("ENC_10", cop);
    if (ref.sin_referencia) {
        // A note without an invoice covers the month of the invoice's date.
        const QDate d = ref.fila ? ref.fila->fecha : QDate();
        // The first and last day are built from the date's year and month; daysInMonth() takes
        // care of month length and leap years, so a note for a mid-February invoice ends on the
        // 28th or the 29th. Without a row or a valid date both elements receive a null text.
        e("ENC_11", d.isValid() ? fecha_guiones(QDate(d.year(), d.month(), 1)) : QString());
        e("ENC_12", d.isValid() ? fecha_guiones(QDate(d.year(), d.month(), d.daysInMonth())) : QString());
    }
    e("ENC_15", texto(fe.cabecera.items));
    e("ENC_20", doc.modo_debug ? QStringLiteral("02") : QStringLiteral("01"));
    e("ENC_21", con_factura ? QStringLiteral("20") : QStringLiteral("22"));
    fin("ENC");

    emisor_ft(g, emisor, fe.cabecera.prefijo, QStringLiteral("01"), QStringLiteral("IVA"));
    adquiriente_ft(g, fe.comprador, fe.comprador.tercero.nombre, fe.comprador.tercero.direccion);
    totales_ft(g, tot);
    iva_ft(g, tot);
    // The per-unit taxes over the returned quantity of their lines; a quantity of 0 gives 0.00.
    const QString bolsa = conf_pos("CODIGO ARTICULO PARA LAS BOLSAS DE EMPAQUE A FACTURAR");
    // `filtro` is joined to the SQL as text, so it must be one of the fixed fragments below, with
    // values passed as parameters: the return's id first, then those of the filter. Unlike the
    // invoice, a tax gets a single IMP for the whole return: 6 units with 1800 of tax give 300.00
    // per unit.
    const auto unitario = [&](const char *codigo, double valor, const QString &filtro, const QVariantList &parametros) {
        const double q = numero(fdm->Velmora.scalar(QStringLiteral("SELECT CAST(SUM(DVDE_CANT) AS NUMERIC(18,4)) FROM DEVOLUCIONES_VENTAS_DETALLE "
                                                                   "WHERE DEVT_ID = ?") + filtro,
                                                    parametros));
        tim_ft(g, false, valor);
        imp_ft(g, {QLatin1String(codigo), texto(q), cop, monto(valor), cop, QString(), texto(q), QStringLiteral("94"), monto(division(valor, q))});
        fin("TIM");
    };
    // The filter leaves lines without this tax out of the quantity. Counting them would raise the
    // divisor and lower the value per unit.
    if (tot.consumo != 0) unitario("02", tot.consumo, QStringLiteral(" AND DVDE_CONSUMO <> 0"), {id});
    if (tot.bolsa != 0) unitario("22", tot.bolsa, QStringLiteral(" AND ARTI_COD = ?"), {id, bolsa});

    // The exchange rate of the return's currency; the amounts in pesos stay in COP.
    const QVariantList moneda = fdm->Velmora.selectRow(QStringLiteral("SELECT M.TIMO_CODISO, D.DEVT_TRM FROM DEVOLUCIONES_VENTAS D, TIPOS_MONEDA M "
                                                                      "WHERE D.DEVT_ID = ? AND D.DEVT_MONEDA = M.TIMO_COD"),
                                                       {id});
    // With no matching currency the rate is taken as 1, which skips the exchange group below and
    // avoids reading the empty row.
    const double r = moneda.isEmpty() ? 1.0 : numero(moneda.value(1));
    if (r != 0 && r != 1) cambio_ft(g, fe, texto(moneda.value(0)).trimmed(), r, 0);

    if (con_factura) {
        const QString pref = ref.fila ? ref.fila->prefijo : QString();
        grupo("REF");
        e("REF_1", QStringLiteral("IV"));
        // The prefix is cut off before sin_ceros and put back afterwards: for prefix FE,
        // "FE000123" leaves just "000123" to clean. Without an invoice row the prefix is empty and
        // the whole document text is passed.
        e("REF_2", pref + sin_ceros(ref.documento.mid(pref.size())));
        e("REF_3", ref.fila ? fecha_guiones(ref.fila->fecha) : QString());
        e("REF_4", ref.fila ? ref.fila->cufe : QString());
        e("REF_5", QStringLiteral("CUFE-SHA384"));
        fin("REF");
    }

    // The numbering is looked up by type 33 and prefix for the range that holds the return's
    // number. Both sides are cast to integers so that numbers of different widths compare by value
    // and not as text.
    const QVariantList res = fdm->Velmora.selectRow(
        QStringLiteral("SELECT FIRST 1 AUTO_FECHA, AUTO_VENCE, AUTO_INICIAL, AUTO_FINAL, AUTO_NUMERO FROM AUTORIZACIONES WHERE TIDO_COD = 33 "
                       "AND PREF_PRE = ? AND CAST(AUTO_INICIAL AS INTEGER) <= CAST(? AS INTEGER) AND CAST(AUTO_FINAL AS INTEGER) >= "
                       "CAST(? AS INTEGER)"),
        {fe.cabecera.prefijo, doc.numero, doc.numero});
    const QString resolucion = texto(res.value(4)).trimmed();
    // A missing authorization does not stop the note: it is composed without DRF and a warning
    // goes out through doc.avise. The support documents at the end throw in the same situation.
    if (!resolucion.isEmpty()) {
        grupo("DRF");
        e("DRF_1", resolucion);
        e("DRF_2", fecha_guiones(res.value(0)));
        e("DRF_3", fecha_guiones(res.value(1)));
        e("DRF_4", fe.cabecera.prefijo);
        e("DRF_5", sin_ceros(texto(res.value(2))));
        e("DRF_6", sin_ceros(texto(res.value(3))));
        fin("DRF");
    } else {
        doc.avise(QStringLiteral("No se encontró la autorización de numeración para el documento Devolución ") + fe.cabecera.prefijo + doc.numero);
    }

    grupo("MEP");
    e("MEP_1", QStringLiteral("1"));
    e("MEP_2", QStringLiteral("1"));
    e("MEP_3", fecha_guiones(fe.cabecera.fecha));
    fin("MEP");

    // The items; the invoice line of a return line is the invoice's line of the same number.
    DocumentoFE factura_doc;
    // Only the id is filled in, since items_ft uses this document just for the principal of each
    // line. A null reference turns into an empty id, which leaves the CMI groups out.
    factura_doc.id = ref.id.toString();
    // A line of no value is given away at its list price.
    items_ft(g, fe, factura_doc, [](const LineaFE &l) { return l.total != 0 ? QString() : monto(l.precio); });

    // The order is stored on the invoice and not on the return. Without an invoice the text stays
    // null and orden_ft writes nothing; otherwise the group carries the invoice's order with the
    // note's date.
    const QString orden = ref.id.isNull()
                              ? QString()
                              : texto(fdm->Velmora.scalar(QStringLiteral("SELECT FACT_ORDENCLI FROM FACTURAS WHERE FACT_ID = ?"), {ref.id})).trimmed();
    orden_ft(g, orden, fe.cabecera.fecha);
    if (!fe.notas.isEmpty()) nota_ft(g, fe.notas);
    x.close(QStringLiteral("NOTA"));
    return x.text() + kCrLf;
}

} // namespace ComposicionFE

namespace ComposicionFE {

// The customer debit and credit notes: the flat NOTA document with the note's one line, its
// currency, the invoice it modifies (with the note's numbering and the invoice's payment) or
// none; written in UTF-8, every value escaped.
QString nota_cliente_facturatech(const DocumentoFE &doc)
{
    // The note's data are loaded in one call, checked, and only then written. The amounts are in
    // the note's currency, so the tax, total and item groups are composed here and not by the
    // helpers tied to COP.
    const NotaClienteFE n = nota_cliente(doc);
    const auto d = [&](const char *c) { return n.d(c); };
    const auto v = [&](const char *c) { return n.n(c); };
    // "#.00": two decimals, no digit before the point below 1.
    const auto p2 = [](double x) {
        // monto gives the two decimals and the zero before the point is then removed: 0.5 becomes
        // ".50", 0 becomes ".00" and 12.5 stays "12.50". For negatives the character removed is
        // the second, which keeps the sign: -0.5 becomes "-.50".
        QString s = monto(x);
        if (s.startsWith(QLatin1String("0."))) s.remove(0, 1);
        else if (s.startsWith(QLatin1String("-0."))) s.remove(1, 1);
        return s;
    };
    const auto p4 = [](double x) {
        // The same rule with four decimals, used for withholding rates: 0.966 becomes ".9660".
        QString s = monto4(x);
        if (s.startsWith(QLatin1String("0."))) s.remove(0, 1);
        else if (s.startsWith(QLatin1String("-0."))) s.remove(1, 1);
        return s;
    };
    // Two conditions have to hold: an electronic invoice is named, and SINREF is exactly "N". This
    // flag governs both the REF and the DRF groups.
    const bool refiere = !n.factele.isEmpty() && d("SINREF") == QLatin1String("N");
    // Both checks come before the writer is created, so a note that cannot be sent ends in an
    // exception and never in a partial text. The numbering is demanded just for a note with a
    // reference, since DRF is written only in that case.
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
    // The underscore keeps the amount from hiding the function monto(), which the formatting
    // lambdas rely on.
    const double monto_ = v("MONTO"), iva = v("IVAMONTO"), dto = v("DTOMONTO"), total = v("TOTAL");
    XmlWriter x;
    GruposFT g{x};
    const auto e = [&](const char *nombre, const QString &valor) { g.e(nombre, valor); };
    const auto grupo = [&](const char *nombre) { g.grupo(nombre); };
    const auto fin = [&](const char *nombre) { g.fin(nombre); };

    // An XML declaration is valid only at the very start of a document, so this has to remain the
    // first thing written.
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
    // Without an hour the element is skipped, because the offset alone would not be a time.
    if (!n.hora.isEmpty()) e("ENC_8", n.hora + QStringLiteral("-05:00"));
    e("ENC_9", n.debito ? QStringLiteral("92") : QStringLiteral("91"));
    e("ENC_10", mon);
    e("ENC_15", QStringLiteral("1"));
    e("ENC_20", doc.modo_debug ? QStringLiteral("02") : QStringLiteral("01"));
    // The value depends on two choices. With an invoice it is 30 for a debit note and 20 for a
    // credit note; without one it is 32 and 22.
    e("ENC_21", !n.factele.isEmpty() ? (n.debito ? QStringLiteral("30") : QStringLiteral("20"))
                                     : (n.debito ? QStringLiteral("32") : QStringLiteral("22")));
    fin("ENC");

    emisor_ft(g, emisor, doc.prefijo, QStringLiteral("01"), QStringLiteral("IVA"));

    const bool natural = t.naturaleza != QLatin1String("J");
    // Composed here and not through adquiriente_ft because the sources differ: the address is the
    // print data's DIR, DFA_8 is blank, and CDA depends on there being a contact. A change to the
    // common elements has to be made in both places.
    grupo("ADQ");
    e("ADQ_1", natural ? QStringLiteral("2") : QStringLiteral("1"));
    e("ADQ_2", nit);
    e("ADQ_3", t.codigo_id);
    // The name is passed as plain text to e(), so unlike adquiriente_ft it must not go through
    // Htmlencode first.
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
    // The amount less the discount is written twice, and TOT_7 restores the discount. An amount of
    // 100000 with a discount of 10000 and a total of 107100 gives 90000.00 in TOT_1, 107100.00 in
    // TOT_5 and 117100.00 in TOT_7.
    e("TOT_1", p2(monto_ - dto));
    e("TOT_2", mon);
    e("TOT_3", p2(monto_ - dto));
    e("TOT_4", mon);
    e("TOT_5", p2(total));
    e("TOT_6", mon);
    e("TOT_7", p2(total + dto));
    e("TOT_8", mon);
    fin("TOT");

    // Unlike tim_ft, this one closes the group itself and uses the note's currency. An empty list
    // leaves the TIM with its total and no IMP.
    const auto tim = [&](bool retencion, double valor, const QStringList &imp) {
        grupo("TIM");
        e("TIM_1", retencion ? QStringLiteral("true") : QStringLiteral("false"));
        e("TIM_2", p2(valor));
        e("TIM_3", mon);
        if (!imp.isEmpty()) imp_ft(g, imp);
        fin("TIM");
    };
    // Three cases, and a VAT group comes out of each. Tax on a base gives a row with its rate,
    // such as 19000 on 100000; tax without a base gives the total alone, since there is no base to
    // show; no tax gives a row with the amount as base and 0.00 for tax and rate.
    if (iva != 0 && monto_ != 0)
        tim(false, iva, {QStringLiteral("01"), p2(monto_), mon, p2(iva), mon, texto(v("IVAPORC"))});
    else if (iva != 0)
        tim(false, iva, {});
    else
        tim(false, iva, {QStringLiteral("01"), p2(monto_), mon, QStringLiteral("0.00"), mon, QStringLiteral("0.00")});
    if (v("RTFTEMONTO") != 0)
        tim(true, v("RTFTEMONTO"), {QStringLiteral("06"), p2(monto_), mon, p2(v("RTFTEMONTO")), mon, p4(v("RTFTEPORC"))});
    // As on the invoice, the base of this withholding is the VAT, while the ones before and after
    // it use the note's amount.
    if (v("RTIVAMONTO") != 0)
        tim(true, v("RTIVAMONTO"), {QStringLiteral("05"), p2(iva), mon, p2(v("RTIVAMONTO")), mon, p2(v("RTIVAPORC"))});
    if (v("RTICAMONTO") != 0)
        tim(true, v("RTICAMONTO"), {QStringLiteral("07"), p2(monto_), mon, p2(v("RTICAMONTO")), mon, p4(v("RTICAPORC"))});

    // The modified invoice's payment: its means (1 when it has none) and 1 cash, 2 credit.
    const auto mep = [&](const QVariant &fecha) {
        grupo("MEP");
        // A note without an invoice has no payment to copy and sends 1 and 1. Otherwise both
        // elements describe how the invoice was paid, not the note.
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
    // The position of the payment group depends on the kind of note. A credit note has it between
    // REF and DRF with the note's date; a debit note has it after DRF, or without those groups,
    // with its due date. A credit note without a reference has none.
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

    // The whole note is one item of quantity 1.00, so its unit price and its amount are the same
    // figure.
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
    // The line's tax group is written even without VAT, with zeros. IIM has the tax before the
    // base, the reverse of the IMP row above.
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
    // The observations are the only NOT group of these notes.
    if (!d("OBS").isEmpty()) nota_ft(g, d("OBS"));
    x.close(QStringLiteral("NOTA"));
    return x.text() + kCrLf;
}

} // namespace ComposicionFE

namespace ComposicionFE {

namespace {
// A missing field and a null one look the same to the caller: both give a null text, because
// value() returns an invalid QVariant for an unknown key. Print data of different document types
// can thus be read without testing for each column.
QString t_(const QVariantMap &f, const char *c)
{
    const QVariant v = f.value(QLatin1String(c));
    return v.isNull() ? QString() : texto(v).trimmed();
}
// The result does not tell a missing field from a zero. Where that matters, the code below asks
// contains() first, as it does for BASE0 and BASERTFTE.
double n_(const QVariantMap &f, const char *c)
{
    return numero(f.value(QLatin1String(c)));
}
// A whole number of the document (its number, the numbering's bounds, the adjusted document's):
// a text that is none stops the document before anything is written.
QString entero_ft(const QString &valor, const QString &que, const QString &documento)
{
    // toLongLong sets ok to false for a blank text as well as for one with letters, so both are
    // refused. `que` and `documento` serve just to build the message.
    bool ok = false;
    const qlonglong n = valor.trimmed().toLongLong(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("El documento soporte %1 no se envió: %2 \"%3\" no es un número entero.")
                                     .arg(documento, que, valor.trimmed())
                                     .toStdString());
    // The text is rebuilt from the number, which drops padding and leading zeros: " 000123 " comes
    // back as "123".
    return QString::number(n);
}
} // namespace

// Gathers what the document needs into one SoporteFT, which escriba_soporte_facturatech then
// formats without running a query of its own. Type 21 reads purchase invoices, 24 purchase
// returns, 52 supplier credit notes and 51 supplier debit notes. It throws when the number is not
// an integer or no numbering holds it.
SoporteFT lea_soporte_facturatech(const DocumentoFE &doc)
{
    SoporteFT s;
    // A document without a family is handled as a purchase invoice.
    s.tipo = doc.familia ? doc.familia->tipo_documento : 21;
    s.filas = doc.datos;
    const bool nota = s.nota();
    const qlonglong id = doc.id.toLongLong();
    // This is a copy of the first row, so fields added later to s.filas, such as DV and IDTIPONE,
    // do not show up in it. With no rows at all it is an empty map, the number reads as blank, and
    // entero_ft stops the document below.
    const QVariantMap f = s.filas.value(0);
    const QString nit = t_(f, "NIT");
    // The notes name the prefix column differently from the invoice and the return. The writer
    // makes the same choice and has to be kept in line with this one.
    const QString prefijo = t_(f, nota ? "PREFIJO" : "PREF");
    const QString numero_txt = t_(f, "NUMERO");
    const EmisorFE emisor = lea_emisor();
    s.empresa_nit = emisor.nit;
    s.empresa_nombre = emisor.nombre;
    s.empresa_dv = emisor.dv;
    s.empresa_responsabilidades = emisor.responsabilidades;
    s.empresa_regimen = emisor.regimen;
    s.prueba = doc.modo_debug;
    s.cuds_ajustado = doc.cufe_referencia;

    const QVariantList p = fdm->Velmora.selectRow(
        QStringLiteral("SELECT IIF(TIID_NATUR = 'J', 1, 2), TIID_CODIGO, TERC_NOM, TERC_ZONAPOSTAL, TERC_RESPRUT, TERC_DV FROM TIPO_ID TI, "
                       "TERCEROS T WHERE T.TERC_NIT = ? AND T.TERC_TIPOID = TI.TIID_COD"),
        {nit});
    // The check digit: the print data's, else the supplier's (the notes' print data have none).
    if (!f.contains(QStringLiteral("DV")))
        for (QVariantMap &r : s.filas) r.insert(QStringLiteral("DV"), p.value(5));
    // The positions follow the column order of the query above, where the first column is already
    // 1 for a natural J and 2 for the others. If the supplier is not found, value() gives blanks
    // and no failure.
    s.proveedor_tipo = texto(p.value(0)).trimmed();
    s.proveedor_tipo_id = texto(p.value(1)).trimmed();
    s.proveedor_nombre = texto(p.value(2)).trimmed();
    s.proveedor_postal = texto(p.value(3)).trimmed();
    s.proveedor_responsabilidades = texto(p.value(4)).trimmed();
    s.ciudad = ciudad_tercero(nit);
    // Resident: the supplier's PROVEEDORES row for the invoice, the print data for the others
    // (a supplier row when the print data has none).
    const QVariant res = nota || s.tipo == 24 ? f.value(QStringLiteral("RESIDENTE")) : QVariant();
    // The print data's value wins as soon as it is not null, even if blank; PROVEEDORES is asked
    // just when there is none. After that, anything but "S" counts as not resident and changes
    // ENC_21 from 10 to 11.
    const QString residente =
        res.isValid() && !res.isNull()
            ? res.toString().trimmed()
            : texto(fdm->Velmora.scalar(QStringLiteral("SELECT PROV_RESIDENTE FROM PROVEEDORES WHERE TERC_NIT = ?"), {nit})).trimmed();
    s.residente = residente == QLatin1String("S");
    // The hour is that of the latest insertion recorded in the audit table for this document,
    // since the print data are not used for it.
    s.hora = hora(fdm->Velmora.scalar(QStringLiteral("SELECT FIRST 1 AUDI_HORA FROM AUDITORIA WHERE TIDO_COD = ? AND AUDI_IDDOC = ? "
                                                     "AND AUDI_OPER = 'I' ORDER BY AUDI_FECHA DESC, AUDI_HORA DESC"),
                                      {s.tipo, id}));
    // The document's own numbering of its type and prefix whose range holds the number, bounds
    // compared as integers.
    const QString documento = prefijo + numero_txt;
    // Checked before the range query, so a number such as "12A" is reported as what it is and not
    // as a missing numbering.
    const qlonglong n = entero_ft(numero_txt, QStringLiteral("el número"), documento).toLongLong();
    // Rows whose bounds are not made of digits are filtered out by the pattern, so a bound like
    // "A100" does not count. The comparison is by value: 123 lies between 1 and 5000 although as
    // text it would be compared character by character.
    const QVariantList a = fdm->Velmora.selectRow(
        QStringLiteral("SELECT FIRST 1 AUTO_FECHA, AUTO_VENCE, AUTO_INICIAL, AUTO_FINAL, AUTO_NUMERO FROM AUTORIZACIONES WHERE "
                       "TIDO_COD = ? AND PREF_PRE = ? AND AUTO_INICIAL SIMILAR TO '[0-9]+' AND AUTO_FINAL SIMILAR TO '[0-9]+' AND "
                       "CAST(AUTO_INICIAL AS BIGINT) <= ? AND CAST(AUTO_FINAL AS BIGINT) >= ?"),
        {s.tipo, prefijo, n, n});
    // Here a missing authorization stops the document, where the sales credit note just warns and
    // goes on.
    if (a.isEmpty())
        throw std::runtime_error(QStringLiteral("El documento soporte %1 no se envió: no hay autorización de numeración del tipo %2 "
                                                "y prefijo %3 que contenga el número.")
                                     .arg(documento)
                                     .arg(s.tipo)
                                     .arg(prefijo)
                                     .toStdString());
    s.autorizacion_fecha = a.value(0);
    s.autorizacion_vence = a.value(1);
    s.autorizacion_inicial = texto(a.value(2)).trimmed();
    s.autorizacion_final = texto(a.value(3)).trimmed();
    s.autorizacion_numero = texto(a.value(4)).trimmed();
    // The notes' currency and exchange rate; COP at 1 without one.
    if (nota) {
        const QVariantList m = fdm->Velmora.selectRow(
            s.tipo == 52 ? QStringLiteral("SELECT TIMO_CODISO, NCPR_TRM FROM NOTAS_CREDITO_PROVEEDOR NC, TIPOS_MONEDA T WHERE NCPR_MONEDA = "
                                          "TIMO_COD AND NCPR_ID = ?")
                         : QStringLiteral("SELECT TIMO_CODISO, NDPR_TRM FROM NOTAS_DEBITO_PROVEEDOR ND, TIPOS_MONEDA T WHERE NDPR_MONEDA = "
                                          "TIMO_COD AND NDPR_ID = ?"),
            {id});
        // A blank code leaves the currency that SoporteFT starts with, so a note without one does
        // not lose it.
        if (!texto(m.value(0)).trimmed().isEmpty()) s.moneda = texto(m.value(0)).trimmed();
        // The writer gives 0 and 1 the same treatment and leaves the exchange group out for both.
        s.trm = numero(m.value(1));
    }
    // The tax tiers: exempt, 19 %, 5 %, 16 %. The invoice and the return number their sums by
    // the rates' print order (TAIV_ORDIMP); a note has one rate, its own.
    const QVariantMap u = s.filas.value(s.filas.size() - 1);
    // The order is shared by three places: this table, base and iva in SoporteFT, and tasa_tier in
    // the writer. base has the exempt tier at 0, so rate i lies in base[i + 1] and iva[i]; 5 % is
    // base[2] and iva[1]. Reordering one means reordering the others.
    const double tasas[3] = {19, 5, 16};
    if (!nota) {
        s.base[0] = n_(u, "SUMAEX");
        for (int i = 0; i < 3; ++i)
            for (const QVariantMap &r : fdm->Velmora.selectMaps(
                     QStringLiteral("SELECT DISTINCT TAIV_ORDIMP FROM TARIFA_IVA WHERE TAIV_PORC = ? AND TAIV_ORDIMP IS NOT NULL"), {tasas[i]})) {
                // The print order is the suffix of the sums' names. If 19 % has order 2, SUMA2
                // goes to base[1] and IVA2 to iva[0]. One rate can have several orders, which is
                // why the amounts are added and not assigned.
                const QString k = texto(r.value(QStringLiteral("TAIV_ORDIMP"))).trimmed();
                s.base[i + 1] += numero(u.value(QStringLiteral("SUMA") + k));
                s.iva[i] += numero(u.value(QStringLiteral("IVA") + k));
            }
        // Prices with their taxes included (the invoice's, or the returned invoice's).
        s.impuestos_incluidos =
            texto(fdm->Velmora.scalar(s.tipo == 21 ? QStringLiteral("SELECT FACO_IMPTOS FROM FACTURAS_COMPRA WHERE FACO_ID = ?")
                                                   : QStringLiteral("SELECT F.FACO_IMPTOS FROM DEVOLUCIONES_COMPRAS D JOIN FACTURAS_COMPRA F "
                                                                    "ON F.FACO_ID = D.DVCO_FACID WHERE D.DVCO_ID = ?"),
                                      {id}))
                .trimmed() == QLatin1String("S");
    } else if (u.contains(QStringLiteral("BASE0"))) {
        // The note's print data already bring the sums by tier, in the same order as the arrays,
        // so they are copied without looking at the rates.
        s.base[0] = n_(u, "BASE0");
        for (int i = 0; i < 3; ++i) {
            s.base[i + 1] = numero(u.value(QStringLiteral("BASE%1").arg(i + 1)));
            s.iva[i] = numero(u.value(QStringLiteral("IVA%1").arg(i + 1)));
        }
    } else {
        // The single rate selects the tier: 5 gives k = 2, so MONTO goes to base[2] and IVAMONTO
        // to iva[1]. The exempt tier, k = 0, takes a base and no tax. A rate outside these four
        // gives -1 and fills no tier, and the two tests keep that value from being used as an
        // index.
        const double porc = n_(u, "IVAPORC");
        const int k = porc == 0 ? 0 : porc == 19 ? 1 : porc == 5 ? 2 : porc == 16 ? 3 : -1;
        if (k >= 0) s.base[k] = n_(u, "MONTO");
        if (k > 0) s.iva[k - 1] = n_(u, "IVAMONTO");
    }
    // The credit note's correction concept: the print data's, else its kind's.
    if (s.tipo == 52 && !s.filas.isEmpty() && !s.filas.first().contains(QStringLiteral("IDTIPONE"))) {
        const QVariant k = fdm->Velmora.scalar(QStringLiteral("SELECT K.NCTI_TIPO FROM NOTAS_CREDITO_PROVEEDOR N JOIN NOTAS_CARTERA_TIPOS K "
                                                              "ON K.NCTI_COD = N.NCPR_TIPONE WHERE N.NCPR_ID = ?"),
                                               {id});
        // Inserted into each row, because the writer reads this field from the last row and not
        // from the first.
        for (QVariantMap &r : s.filas) r.insert(QStringLiteral("IDTIPONE"), k);
    }
    // The adjusted document found by its reference, whatever its number's width: the frame's,
    // else the return's invoice.
    if (!doc.prefijo_referencia.isEmpty()) {
        // When neither this nor the return's invoice gives a document, the field stays empty, and
        // the writer falls back on the reference text of the print data.
        s.documento_ajustado = doc.prefijo_referencia + sin_ceros(doc.numero_referencia);
    } else if (s.tipo == 24) {
        const QVariantList r = fdm->Velmora.selectRow(QStringLiteral("SELECT F.PREF_PRE, F.FACO_NUMERO FROM DEVOLUCIONES_COMPRAS D JOIN "
                                                                     "FACTURAS_COMPRA F ON F.FACO_ID = D.DVCO_FACID WHERE D.DVCO_ID = ?"),
                                                      {id});
        if (!r.isEmpty()) s.documento_ajustado = texto(r.value(0)).trimmed() + sin_ceros(texto(r.value(1)));
    }
    // The adjusted document's date: the print data's, else looked up.
    if (s.tipo == 24 || s.tipo == 52) {
        const char *columna = s.tipo == 24 ? "FECHAFAC" : "FECHADS";
        s.fecha_ajustado = u.value(QLatin1String(columna));
        // The fallback depends on the type. A return follows its link to the purchase invoice. A
        // credit note searches by prefix and number, among the debit notes when TIPODS is 51 and
        // among the purchase invoices otherwise; without a prefix there is nothing to search by
        // and the date stays null.
        if (s.fecha_ajustado.isNull() || !s.fecha_ajustado.isValid())
            s.fecha_ajustado =
                s.tipo == 24 ? fdm->Velmora.scalar(QStringLiteral("SELECT F.FACO_FECHA FROM DEVOLUCIONES_COMPRAS D JOIN FACTURAS_COMPRA F ON "
                                                                  "F.FACO_ID = D.DVCO_FACID WHERE D.DVCO_ID = ?"),
                                                   {id})
                : doc.prefijo_referencia.isEmpty()
                    ? QVariant()
                    : fdm->Velmora.scalar(n_(u, "TIPODS") == 51
                                              ? QStringLiteral("SELECT FIRST 1 NDPR_FECHA FROM NOTAS_DEBITO_PROVEEDOR WHERE PREF_PRE = ? AND "
                                                               "NDPR_NUMERO = ?")
                                              : QStringLiteral("SELECT FIRST 1 FACO_FECHA FROM FACTURAS_COMPRA WHERE PREF_PRE = ? AND "
                                                               "FACO_NUMERO = ?"),
                                          {doc.prefijo_referencia, doc.numero_referencia});
    }
    return s;
}

// Turns the gathered data into text for the four types. The whole numbers are validated at the
// top, so a bad one throws before the first element is written; after that, `nota`, `ajuste` and
// `factura` select the variants group by group.
QString escriba_soporte_facturatech(const SoporteFT &s)
{
    const bool nota = s.nota();
    const bool ajuste = s.tipo == 24 || s.tipo == 52;
    const bool factura = s.tipo == 21;
    // Heading fields come from the first row through `t`, and amounts from the last through `v`,
    // since the sums are taken from there. With a single row, both are the same one.
    const QVariantMap h = s.filas.value(0);
    const QVariantMap u = s.filas.value(s.filas.size() - 1);
    const auto t = [&](const char *c) { return t_(h, c); };
    const auto v = [&](const char *c) { return n_(u, c); };
    // The notes use the mask without a digit before the point, so 0.5 is ".50" for them and "0.50"
    // for the invoice and the return. m2 keeps the leading zero for the types that use it.
    const QString mascara = nota ? QStringLiteral("#.00") : QStringLiteral("#0.00");
    const auto m = [&](double x) { return NumberMask::format(x, mascara); };
    const auto m2 = [](double x) { return NumberMask::format(x, QStringLiteral("#0.00")); };
    // Withholding rates have four decimals, and again just the debit note drops the leading zero.
    const QString mascara_tasa = s.tipo == 51 ? QStringLiteral("#.0000") : QStringLiteral("#0.0000");
    // Plain number text of a field: empty for an empty field.
    const auto plano = [&](const char *c) {
        // A blank field must stay blank and not become a 0, which is why it is tested before
        // numero converts it.
        const QVariant x = u.value(QLatin1String(c));
        return x.isNull() || !x.isValid() ? QString() : texto(numero(x));
    };
    const QString &mon = s.moneda;
    const QString prefijo = t(nota ? "PREFIJO" : "PREF");
    const QString documento = prefijo + t("NUMERO");
    const QString numero_n = entero_ft(t("NUMERO"), QStringLiteral("el número"), documento);
    const QString inicial = entero_ft(s.autorizacion_inicial, QStringLiteral("el inicio de la numeración"), documento);
    const QString final_ = entero_ft(s.autorizacion_final, QStringLiteral("el final de la numeración"), documento);
    const QString referencia = t(s.tipo == 24 ? "FACTURA" : "DOCSOPORTE");
    // Used only when the reader found no adjusted document. The last six characters are taken as
    // the number: "DS000045" gives "45", and REF_2 then joins it to the remaining "DS" as "DS45".
    const QString ref_numero = ajuste && s.documento_ajustado.isEmpty()
                                   ? entero_ft(referencia.right(6), QStringLiteral("el documento ajustado"), documento)
                                   : QString();
    // The subtotal: SUBTOTAL, or a note's computed one.
    double subtotal = v("SUBTOTAL");
    // The credit note's print data have the amount with the discount and the charge already
    // applied, so both are undone: an amount of 90000, a discount of 10000 and a charge of 5000
    // give 95000.
    if (s.tipo == 52) subtotal = v("MONTO") + v("DTOMONTO") - v("ADICIONAL");
    // The debit note has four separate discounts where the credit note has one. An amount of 90000
    // with a charge of 5000 and discounts of 3000 and 2000 gives 90000.
    if (s.tipo == 51) subtotal = v("MONTO") - v("ADICIONAL") + v("DTO1M") + v("DTO2M") + v("DTO3M") + v("DTO4M");
    const double total = nota ? v("TOTAL") : v("TOTALFAC");
    const double dto = v("DTOMONTO");

    XmlWriter x;
    GruposFT g{x};
    const auto e = [&](const char *nombre, const QString &valor) { g.e(nombre, valor); };
    const auto grupo = [&](const char *nombre) { g.grupo(nombre); };
    const auto fin = [&](const char *nombre) { g.fin(nombre); };
    // The due date applies to the invoice and the debit note; the return and the credit note use
    // their own date. The same text goes into ENC_16 and MEP_3.
    const QString vence = fecha_guiones(h.value(factura || s.tipo == 51 ? QStringLiteral("VENCE") : QStringLiteral("FECHA")));

    // One declared encoding for the whole file: it is written in UTF-8.
    x.raw(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    x.open(QStringLiteral("DOCUMENTO_SOPORTE"));
    grupo("ENC");
    // The return and the credit note both go out as adjustments, NC with 95; the invoice and the
    // debit note go out as DS with 05.
    e("ENC_1", ajuste ? QStringLiteral("NC") : QStringLiteral("DS"));
    e("ENC_2", s.empresa_nit);
    e("ENC_4", QStringLiteral("UBL 2.1"));
    e("ENC_5", QStringLiteral("DIAN 2.1"));
    e("ENC_6", prefijo + numero_n);
    e("ENC_7", fecha_guiones(h.value(QStringLiteral("FECHA"))));
    e("ENC_8", s.hora + QStringLiteral("-05:00"));
    e("ENC_9", ajuste ? QStringLiteral("95") : QStringLiteral("05"));
    e("ENC_10", mon);
    // A note's items are its tiers with a base.
    int tiers = 0;
    // This counts by the same rule that the item loop of the notes uses, a base other than 0, so
    // that ENC_15 agrees with the ITE groups written at the end.
    for (double b : s.base) tiers += b != 0 ? 1 : 0;
    e("ENC_15", nota && !h.contains(QStringLiteral("ITEMS")) ? QString::number(tiers)
                                                             : QString::number(qRound64(numero(h.value(nota ? QStringLiteral("ITEMS")
                                                                                                             : QStringLiteral("NUMITEMS"))))));
    e("ENC_16", vence);
    e("ENC_20", s.prueba ? QStringLiteral("2") : QStringLiteral("1"));
    e("ENC_21", s.residente ? QStringLiteral("10") : QStringLiteral("11"));
    fin("ENC");

    // The roles are reversed with respect to a sale: the supplier's data go into PRO and the own
    // company is the acquirer in ADQ.
    grupo("PRO");
    e("PRO_1", s.proveedor_tipo);
    e("PRO_2", t("NIT"));
    e("PRO_3", s.proveedor_tipo_id);
    g.codificado("PRO_6", Tfdm::Htmlencode(s.proveedor_nombre));
    e("PRO_10", t(nota ? "DIR" : "DIRECCION"));
    e("PRO_11", s.ciudad.codigo.left(2));
    e("PRO_13", s.ciudad.ciudad);
    e("PRO_14", s.proveedor_postal);
    e("PRO_15", s.ciudad.pais_codigo);
    e("PRO_19", s.ciudad.departamento);
    e("PRO_21", s.ciudad.pais_nombre);
    // Always present in the rows by now: the reader adds it from the supplier's record when the
    // print data do not have it.
    e("PRO_22", t("DV"));
    e("PRO_23", s.ciudad.codigo);
    grupo("TAC");
    e("TAC_1", s.proveedor_responsabilidades);
    fin("TAC");
    grupo("GTE");
    e("GTE_1", QStringLiteral("01"));
    e("GTE_2", QStringLiteral("IVA"));
    fin("GTE");
    fin("PRO");

    grupo("ADQ");
    e("ADQ_1", QStringLiteral("1"));
    e("ADQ_2", s.empresa_nit);
    e("ADQ_3", QStringLiteral("31"));
    e("ADQ_6", s.empresa_nombre);
    e("ADQ_22", s.empresa_dv);
    grupo("TCR");
    e("TCR_1", s.empresa_responsabilidades);
    fin("TCR");
    grupo("GTA");
    e("GTA_1", s.empresa_regimen);
    e("GTA_2", s.empresa_regimen == QLatin1String("01") ? QStringLiteral("IVA") : QStringLiteral("INC"));
    fin("GTA");
    fin("ADQ");

    grupo("TOT");
    // Net of the discount, while TOT_7 adds the discount to the total. With a subtotal of 100000,
    // a discount of 10000 and a total of 107100, TOT_1 is 90000.00 and TOT_7 is 117100.00.
    e("TOT_1", m(subtotal - dto));
    e("TOT_2", mon);
    e("TOT_3", m(subtotal - dto));
    e("TOT_4", mon);
    e("TOT_5", m(total));
    e("TOT_6", mon);
    e("TOT_7", m(total + dto));
    e("TOT_8", mon);
    e("TOT_9", m(dto));
    e("TOT_10", mon);
    e("TOT_11", m(v("EXTRA")));
    e("TOT_12", mon);
    fin("TOT");

    // Indexed like s.base, with the exempt tier first; the item loop of the notes uses the same
    // table.
    static const char *const tasa_tier[4] = {"0.00", "19.00", "5.00", "16.00"};
    const double iva = v("IVAMONTO");
    // A note has this group even without VAT, whereas the invoice and the return need an amount
    // other than 0.
    if (nota || iva != 0) {
        grupo("TIM");
        e("TIM_1", QStringLiteral("false"));
        e("TIM_2", m(iva));
        e("TIM_3", mon);
        for (int i = 0; i < 4; ++i) {
            if (s.base[i] == 0) continue;
            // The exempt tier has no slot in s.iva, so its tax is the fixed 0.00 and index i - 1
            // is read just from 1 onwards.
            imp_ft(g, {QStringLiteral("01"), m(s.base[i]), mon, i == 0 ? QStringLiteral("0.00") : m(s.iva[i - 1]), mon,
                       QLatin1String(tasa_tier[i])});
        }
        fin("TIM");
    }
    // The withholdings of the support documents.
    if (factura || s.tipo == 51) {
        // The base differs by type: the invoice withholds on its subtotal, and the debit note on
        // BASERTFTE when the print data bring that column, otherwise on its amount. contains() is
        // needed here, as a base of 0 is a valid value.
        const double base_rf = factura ? subtotal : (u.contains(QStringLiteral("BASERTFTE")) ? v("BASERTFTE") : v("MONTO"));
        const auto retencion = [&](const char *codigo, double monto_r, double base, const QString &tasa) {
            if (monto_r == 0) return;
            grupo("TIM");
            e("TIM_1", QStringLiteral("true"));
            e("TIM_2", m(monto_r));
            e("TIM_3", mon);
            imp_ft(g, {QLatin1String(codigo), m(base), mon, m(monto_r), mon, tasa});
            fin("TIM");
        };
        // The invoice's columns begin with RTEFTE, RTEIVA and RTEICA, the debit note's with RTFTE,
        // RTIVA and RTICA. The amount and the rate of a withholding have to be read under the same
        // spelling.
        retencion("06", v(factura ? "RTEFTEMONTO" : "RTFTEMONTO"), base_rf,
                  NumberMask::format(v(factura ? "RTEFTEPORC" : "RTFTEPORC"), mascara_tasa));
        retencion("05", v(factura ? "RTEIVAMONTO" : "RTIVAMONTO"), iva, m(v(factura ? "RTEIVAPORC" : "RTIVAPORC")));
        // As in the sales invoice, the per-thousand rate is divided by 10 to give a percentage:
        // 9.66 goes out as 0.966 with four decimals.
        retencion("07", v(factura ? "RTEICAMONTO" : "RTICAMONTO"), base_rf,
                  NumberMask::format(v(factura ? "RTEICAPORC" : "RTICAPORC") / 10, mascara_tasa));
    }
    // Two DSC groups are written in each document even when their amounts are blank: this one,
    // marked false, is the discount, and the next, marked true, is the additional charge.
    grupo("DSC");
    e("DSC_1", QStringLiteral("false"));
    e("DSC_2", plano("DTOPORC"));
    e("DSC_3", plano("DTOMONTO"));
    e("DSC_4", mon);
    e("DSC_5", QStringLiteral("01"));
    e("DSC_6", QStringLiteral("Descuento general"));
    e("DSC_7", texto(subtotal));
    e("DSC_8", mon);
    fin("DSC");
    // The print data have no percentage for the charge, so it is worked out from the subtotal:
    // 5000 on 200000 gives 2.50.
    grupo("DSC");
    e("DSC_1", QStringLiteral("true"));
    // A charge on a zero subtotal is 0 %.
    e("DSC_2", m(division(v("ADICIONAL") * 100, subtotal)));
    e("DSC_3", plano("ADICIONAL"));
    e("DSC_4", mon);
    e("DSC_5", QStringLiteral("01"));
    e("DSC_6", QStringLiteral("Valor adicional"));
    e("DSC_7", texto(subtotal));
    e("DSC_8", mon);
    fin("DSC");
    // The amounts above are already in the note's currency, so this group states just the rate to
    // pesos and converts nothing.
    if (nota && s.trm != 0 && s.trm != 1) {
        grupo("TDC");
        e("TDC_1", mon);
        e("TDC_2", QStringLiteral("COP"));
        e("TDC_3", texto(s.trm));
        e("TDC_4", fecha_guiones(h.value(QStringLiteral("FECHA"))));
        e("TDC_5", QStringLiteral("1.00"));
        e("TDC_6", QStringLiteral("1.00"));
        fin("TDC");
    }
    grupo("DRF");
    e("DRF_1", s.autorizacion_numero);
    e("DRF_2", fecha_guiones(s.autorizacion_fecha));
    e("DRF_3", fecha_guiones(s.autorizacion_vence));
    e("DRF_4", prefijo);
    // These are the bounds normalized by entero_ft, so they have no leading zeros, like the number
    // in ENC_6.
    e("DRF_5", inicial);
    e("DRF_6", final_);
    fin("DRF");
    if (ajuste) {
        grupo("CDN");
        e("CDN_1", QStringLiteral("1"));
        // A return has a fixed concept, while a note sends its own code, which the reader has
        // placed in the rows if the print data lacked it.
        e("CDN_2", s.tipo == 24 ? QStringLiteral("1") : plano("IDTIPONE"));
        grupo("DCN");
        e("DCN_1", s.tipo == 24 ? QStringLiteral("Devolulción del bien o servicio") : t("CONCEPTO"));
        fin("DCN");
        fin("CDN");
    }
    // The observations and the reference are lambdas because their order depends on the type: NOT
    // before REF in the return, REF before NOT in the credit note. The invoice and the debit note
    // write no REF.
    const auto notas = [&] {
        const QVariant obs = h.value(QStringLiteral("OBS"));
        if (obs.isNull() || obs.toString().isEmpty()) return;
        grupo("NOT");
        e("NOT_1", obs.toString());
        fin("NOT");
    };
    const auto ref = [&] {
        grupo("REF");
        e("REF_1", QStringLiteral("IV"));
        e("REF_2", !s.documento_ajustado.isEmpty() ? s.documento_ajustado : referencia.left(qMax(0, int(referencia.size()) - 6)) + ref_numero);
        e("REF_3", fecha_guiones(s.fecha_ajustado));
        // The return finds the code of the adjusted document in its print data; the credit note
        // has the one handed over in the document's reference.
        e("REF_4", s.tipo == 24 ? t("CUDSFAC") : s.cuds_ajustado);
        e("REF_5", QStringLiteral("CUDS-SHA384"));
        fin("REF");
    };
    if (s.tipo == 24) {
        notas();
        ref();
    } else if (s.tipo == 52) {
        ref();
        notas();
    } else {
        notas();
    }
    grupo("MEP");
    e("MEP_1", QStringLiteral("1"));
    e("MEP_2", QStringLiteral("2"));
    e("MEP_3", vence);
    fin("MEP");

    // The items: one per article line of the invoice and the return; one per tier with a base
    // of the notes, carrying the note's concept.
    const auto iim = [&](const QStringList &valores) {
        static const char *const nombres[] = {"IIM_1", "IIM_2", "IIM_3", "IIM_4", "IIM_5", "IIM_6", "IIM_7", "IIM_8", "IIM_9", "IIM_10"};
        grupo("IIM");
        for (int i = 0; i < valores.size() && i < 10; ++i)
            if (!valores.at(i).isNull()) e(nombres[i], valores.at(i));
        fin("IIM");
    };
    int item = 0;
    if (!nota) {
        for (const QVariantMap &l : s.filas) {
            if (l.value(QStringLiteral("ITEM")).isNull()) continue; // a return without lines
            // Rounded once to four decimals, halves away from zero, and used in that form for the
            // quantity, the discount base and the tax per unit, so that the three agree.
            const double cant = Rounding::round(n_(l, "CANT"), 4, Rounding::Half::AwayFromZero);
            // The line's amount before its taxes (the return's TOTAL carries them).
            const double base = n_(l, "SUBTOTIT");
            const double consumo = n_(l, "CONSUMO");
            // When the print data do not bring the price before VAT, it is derived from the unit
            // price. That needs to know whether prices include their taxes, which the reader takes
            // from the purchase invoice, for a return too.
            const double sin_iva = l.contains(QStringLiteral("PRSINIVA"))
                                       ? n_(l, "PRSINIVA")
                                       : precio_sin_iva(n_(l, "PRUNIT"), cant, consumo, n_(l, "IVAPORC"), s.impuestos_incluidos);
            grupo("ITE");
            e("ITE_1", QString::number(++item));
            // The invoice writes the quantity in plain form and the return with two decimals.
            // ITE_27 has the plain form for both.
            e("ITE_3", factura ? texto(cant) : m2(cant));
            e("ITE_4", QStringLiteral("94"));
            e("ITE_5", m2(base));
            e("ITE_6", mon);
            e("ITE_7", factura ? m2(sin_iva) : NumberMask::format(sin_iva, QStringLiteral("#.00")));
            e("ITE_8", mon);
            e("ITE_11", t_(l, "ARTIDES"));
            e("ITE_18", t_(l, "ARTICULO"));
            e("ITE_27", texto(cant));
            e("ITE_28", QStringLiteral("94"));
            grupo("IAE");
            e("IAE_1", t_(l, "ARTICULO"));
            e("IAE_2", QStringLiteral("999"));
            fin("IAE");
            if (factura) {
                grupo("IBS");
                e("IBS_1", fecha_guiones(l.value(QStringLiteral("FECHA"))));
                e("IBS_2", QStringLiteral("1"));
                e("IBS_3", QStringLiteral("Por operación"));
                fin("IBS");
                // The print data's line discount is the line's whole discount.
                if (n_(l, "DTOITMONTO") != 0) {
                    // The discount amount is not multiplied by the quantity, as it is in items_ft,
                    // because it already covers the line. 3 units at 2000 with 600 off give 600.00
                    // in IDE_2 and a base of 6000.00 in IDE_7.
                    grupo("IDE");
                    e("IDE_1", QStringLiteral("false"));
                    e("IDE_2", m2(n_(l, "DTOITMONTO")));
                    e("IDE_3", mon);
                    e("IDE_6", m2(n_(l, "DTOITPORC")));
                    e("IDE_7", m2(cant * sin_iva));
                    fin("IDE");
                }
            }
            grupo("TII");
            // In a return, the VAT and the consumption tax share one TII as two IIM rows, so its
            // total is their sum: 1900 and 800 give 2700.00. The invoice has just the VAT row and
            // therefore just the VAT here.
            e("TII_1", m2(n_(l, "IVAITMONTO") + (factura ? 0 : consumo)));
            e("TII_2", mon);
            e("TII_3", QStringLiteral("false"));
            iim({QStringLiteral("01"), m2(n_(l, "IVAITMONTO")), mon, m2(base), mon, m2(n_(l, "IVAPORC"))});
            // The return's consumption tax per unit; a quantity of 0 gives 0.00.
            if (!factura && consumo != 0)
                iim({QStringLiteral("02"), m2(consumo), mon, texto(cant), QStringLiteral("COP"), QString(), texto(cant),
                     QStringLiteral("94"), m2(division(consumo, cant)), mon});
            fin("TII");
            fin("ITE");
        }
    } else {
        // A note has no article lines, so each tier with a base becomes an item of quantity 1
        // whose price is the base. ITE_1 counts the items written and not the tier's position.
        for (int i = 0; i < 4; ++i) {
            if (s.base[i] == 0) continue;
            const QString base = m(s.base[i]);
            // The same shift as in the TIM group: tier i has its tax in iva[i - 1], and the exempt
            // tier none.
            const QString iva_t = i == 0 ? QStringLiteral("0.00") : m(s.iva[i - 1]);
            grupo("ITE");
            e("ITE_1", QString::number(++item));
            e("ITE_3", QStringLiteral("1"));
            e("ITE_4", QStringLiteral("94"));
            e("ITE_5", base);
            e("ITE_6", mon);
            e("ITE_7", base);
            e("ITE_8", mon);
            e("ITE_11", t("CONCEPTO"));
            e("ITE_18", QStringLiteral("999"));
            e("ITE_27", QStringLiteral("1"));
            e("ITE_28", QStringLiteral("94"));
            grupo("IAE");
            e("IAE_1", QStringLiteral("999"));
            e("IAE_2", QStringLiteral("999"));
            fin("IAE");
            if (s.tipo == 51) {
                grupo("IBS");
                e("IBS_1", fecha_guiones(h.value(QStringLiteral("FECHA"))));
                e("IBS_2", QStringLiteral("1"));
                e("IBS_3", QStringLiteral("Por operación"));
                fin("IBS");
            }
            grupo("TII");
            e("TII_1", iva_t);
            e("TII_2", mon);
            e("TII_3", QStringLiteral("false"));
            iim({QStringLiteral("01"), iva_t, mon, base, mon, QLatin1String(tasa_tier[i])});
            fin("TII");
            if (s.tipo == 51 && v("RTFTEMONTO") != 0) {
                grupo("TII");
                e("TII_1", plano("RTFTEMONTO"));
                e("TII_2", mon);
                e("TII_3", QStringLiteral("true"));
                iim({QStringLiteral("06"), plano("RTFTEMONTO"), mon, base, mon, plano("RTFTEPORC")});
                fin("TII");
            }
            fin("ITE");
        }
    }
    x.close(QStringLiteral("DOCUMENTO_SOPORTE"));
    return x.text() + kCrLf;
}

// Reading and writing are kept apart, so an exception from either step leaves the caller without
// any text and not with an incomplete document.
QString documento_soporte_facturatech(const DocumentoFE &doc)
{
    return escriba_soporte_facturatech(lea_soporte_facturatech(doc));
}

} // namespace ComposicionFE
