// YABI's documents, one function per family it serves. The sales invoice: the neutral invoice as
// its GraphQL mutation (createInvoice with its selection set).

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/textwriters.h"

namespace ComposicionFE {

namespace {
// Wraps one text in an object of its own under the given key, tagged with the Colombian Spanish
// locale. Descriptions, notes, reasons and payment terms go through here, because the schema takes
// them as locale plus text and not as plain strings. An empty text still writes the object.
void locale_yabi(GraphQlWriter &g, const QString &clave, const QString &texto_local)
{
    g.beginObject(clave).enumValue(QStringLiteral("locale"), QStringLiteral("ES_CO")).string(QStringLiteral("text"), texto_local).endObject();
}

// Writes the four name parts into whatever object the caller has open, so the caller must have
// begun personName or partyName first and must end it afterwards. The buyer and the principal of a
// line share it.
void nombres_yabi(GraphQlWriter &g, const TerceroFE &p)
{
    g.string(QStringLiteral("firstName"), p.nombre1)
        .string(QStringLiteral("secondName"), p.nombre2)
        .string(QStringLiteral("firstSurname"), p.apellido1)
        .string(QStringLiteral("secondSurname"), p.apellido2);
}

// One document line: its item (its principal's party when it is sold for one), amount, price,
// discount and taxes.
void linea_yabi(GraphQlWriter &g, const LineaFE &l, int numero)
{
    // This object stays open until the last statement of the function; the calls between nest
    // inside it, so each begin needs its matching end or the later fields land at the wrong depth.
    g.beginObject();
    g.number(QStringLiteral("lineId"), QString::number(numero));
    locale_yabi(g, QStringLiteral("description"), l.descripcion);
    // Stays open across the principal's branch below, because incomeType and the principal's party
    // belong inside itemDescription beside the item's code.
    g.beginObject(QStringLiteral("itemDescription"));
    if (!l.marca.isEmpty()) g.string(QStringLiteral("brandName"), l.marca);
    g.beginObject(QStringLiteral("standardItemId"))
        .string(QStringLiteral("id"), l.articulo)
        .enumValue(QStringLiteral("standardId"), QStringLiteral("TAXPAYER_STANDARD"))
        .endObject();
    // The trimmed principal decides the branch, so a field holding nothing but blanks counts as
    // the company's own goods. The same trimmed text serves as the identifier further down.
    const QString mandante = l.mandante.trimmed();
    if (mandante.isEmpty()) {
        g.enumValue(QStringLiteral("incomeType"), QStringLiteral("SELF_OWNED"));
    } else {
        // Sold on behalf of a principal: the principal's own party.
        const TerceroFE &p = l.tercero_mandante;
        g.enumValue(QStringLiteral("incomeType"), QStringLiteral("THIRD_PARTY"));
        g.beginObject(QStringLiteral("informationContentProviderParty"));
        g.beginObject(QStringLiteral("partyName"));
        // Here the identification type chooses the form of the name: a NIT gets one corporate
        // name, other types get the four-part name. The buyer in factura_yabi is told apart by
        // naturaleza instead, so the two tests are not interchangeable.
        if (p.tipo_nomfe == QLatin1String("NIT"))
            g.string(QStringLiteral("corporateName"), p.nombre);
        else
            nombres_yabi(g, p);
        g.endObject();
        g.beginObject(QStringLiteral("partyIdentification"))
            .enumValue(QStringLiteral("idType"), p.tipo_nomfe)
            .string(QStringLiteral("identifier"), mandante)
            .endObject();
        g.beginObject(QStringLiteral("partyTaxScheme"));
        // The list's single element has no key of its own, hence the null QString where other
        // calls pass a field name.
        g.beginList(QStringLiteral("taxLevelCode")).enumValue(QString(), QStringLiteral("R_99_PN")).endList();
        g.enumValue(QStringLiteral("taxScheme"), QStringLiteral("CO_01"));
        g.string(QStringLiteral("registrationName"), p.nombre);
        // This identifier carries the check digit when there is one, unlike partyIdentification
        // above, which takes the bare number. Principal 900123456 with digit 7 gives 900123456-7;
        // with an empty digit it stays 900123456, without a trailing hyphen.
        g.beginObject(QStringLiteral("compStringId"))
            .enumValue(QStringLiteral("idType"), p.tipo_nomfe)
            .string(QStringLiteral("identifier"), p.dv.isEmpty() ? mandante : mandante + QLatin1Char('-') + p.dv)
            .endObject();
        g.beginObject(QStringLiteral("registrationAddress"))
            .string(QStringLiteral("address"), p.direccion)
            .enumValue(QStringLiteral("country"), QStringLiteral("CO"))
            .string(QStringLiteral("city"), p.ciudad)
            .string(QStringLiteral("postalCode"), p.postal)
            .endObject();
        // Ends partyTaxScheme and then informationContentProviderParty; itemDescription is still
        // open and is ended after the branch, for both kinds of line.
        g.endObject().endObject();
    }
    g.endObject();
    g.string(QStringLiteral("lineExtensionAmount"), texto(l.subtotal));
    locale_yabi(g, QStringLiteral("note"), l.observacion);
    // The price is stated for a base quantity of 1, so priceAmount is a unit price and the number
    // of units travels apart, in quantity.
    g.beginObject(QStringLiteral("price"))
        .string(QStringLiteral("priceAmount"), texto(l.precio_sin_iva))
        .number(QStringLiteral("baseQuantity"), QStringLiteral("1"))
        .enumValue(QStringLiteral("unitCode"), QStringLiteral("CO_ZZ"))
        .enumValue(QStringLiteral("priceType"), QStringLiteral("COMMERCIAL_VALUE"))
        .endObject();
    // A line priced at zero adds a reference price, so the document still states what the goods
    // are worth. Lines with a price leave the object out.
    if (l.precio_sin_iva == 0)
        g.beginObject(QStringLiteral("pricingReference"))
            .string(QStringLiteral("amount"), texto(l.precio_referencia))
            .enumValue(QStringLiteral("priceType"), QStringLiteral("COMMERCIAL_VALUE"))
            .endObject();
    g.string(QStringLiteral("quantity"), texto(l.cantidad));
    // The percentage alone decides whether the discount is written; the two amounts are not
    // consulted. The indicator is false because the modifier lowers the price instead of charging
    // more.
    if (l.descuento_porc != 0)
        g.beginList(QStringLiteral("priceModifier"))
            .beginObject()
            .string(QStringLiteral("amount"), texto(l.descuento))
            .string(QStringLiteral("baseAmount"), texto(l.subtotal_sin_descuento))
            .string(QStringLiteral("percentage"), texto(l.descuento_porc))
            .boolean(QStringLiteral("chargeIndicator"), false)
            .string(QStringLiteral("reason"), QStringLiteral("Descuento por item"))
            .endObject()
            .endList();
    const bool excluida = l.tarifa_excluida;
    // The condition repeats the tests of the calls below so that the list is opened just when
    // something will go into it. An excluded line without other taxes writes no taxDescription,
    // while an excluded line with a bag tax writes a list holding that tax alone. A tax added
    // below needs its test added here too.
    if (!excluida || l.consumo != 0 || l.bolsa != 0 || l.azucarada != 0 || l.ultraprocesado != 0) {
        g.beginList(QStringLiteral("taxDescription"));
        // A tax on a percentage of the line. The amount appears twice, as the tax's total and as
        // that of its single subtotal, and the taxable base is the line's subtotal. With subtotal
        // 100000, tax 19000 and rate 19, both taxAmount fields say 19000 and taxableAmount says
        // 100000; nothing is recalculated here.
        const auto tarifa = [&](const char *nombre, double valor, double porc) {
            g.beginObject()
                .enumValue(QStringLiteral("taxName"), QLatin1String(nombre))
                .string(QStringLiteral("taxAmount"), texto(valor))
                .string(QStringLiteral("roundingAmount"), QStringLiteral("0"))
                .beginList(QStringLiteral("taxSubtotal"))
                .beginObject()
                .string(QStringLiteral("taxAmount"), texto(valor))
                .number(QStringLiteral("percent"), texto(porc))
                .string(QStringLiteral("taxableAmount"), texto(l.subtotal))
                .endObject()
                .endList()
                .endObject();
        };
        // A tax of a fixed sum per unit, left out when its amount is zero. The invoice holds the
        // line's whole amount, so the sum per unit is obtained by dividing it by the quantity: 180
        // over 3 units gives perUnitAmount 60, with 180 in both taxAmount fields.
        const auto por_unidad = [&](const char *nombre, double valor, const char *unidad) {
            if (valor == 0) return;
            g.beginObject()
                .enumValue(QStringLiteral("taxName"), QLatin1String(nombre))
                .string(QStringLiteral("taxAmount"), texto(valor))
                .beginList(QStringLiteral("taxSubtotal"))
                .beginObject()
                .enumValue(QStringLiteral("baseUnitMeasureCode"), QLatin1String(unidad))
                .string(QStringLiteral("baseUnitMeasureQuantity"), texto(l.cantidad))
                .string(QStringLiteral("perUnitAmount"), monto(division(valor, l.cantidad)))
                .string(QStringLiteral("taxAmount"), texto(valor))
                .endObject()
                .endList()
                .endObject();
        };
        // VAT is written for lines that are not excluded even when the rate is 0. That keeps a
        // zero-rated line, which reports CO_01 with amount 0, distinct from an excluded one, which
        // does not mention the tax.
        if (!excluida) tarifa("CO_01", l.iva, l.iva_porc);
        por_unidad("CO_02", l.consumo, "CO_94");
        por_unidad("CO_22", l.bolsa, "CO_94");
        por_unidad("CO_34", l.azucarada, "CO_GRM");
        // Tested here because tarifa, unlike por_unidad, writes its entry for a zero amount as
        // well.
        if (l.ultraprocesado != 0) tarifa("CO_35", l.ultraprocesado, l.ultraprocesado_porc);
        g.endList();
    }
    g.enumValue(QStringLiteral("unitCode"), QStringLiteral("CO_94"));
    g.endObject();
}
} // namespace

// Reads the neutral invoice once and writes it in a single pass, so the text follows the order of
// the calls. The document argument comes first, then its sibling arguments (notes, software,
// issuer of the software), then the selection set naming the fields wanted back. The result is the
// finished mutation text; sending it is left to the caller.
QString factura_yabi(const DocumentoFE &doc)
{
    const FacturaFE fe = lea_factura(doc);
    // These names, and orden further down, are references into fe, which therefore has to live as
    // long as they are used.
    const QString &nit = fe.comprador.nit;
    const TerceroFE &t = fe.comprador.tercero;
    const Ciudad &c = fe.comprador.ciudad;
    // Any value other than N makes the buyer a legal entity, an empty one included. The flag
    // drives both additionalAccountId and the form of personName, which have to agree.
    const bool natural = t.naturaleza == QLatin1String("N");
    GraphQlWriter g;
    g.open(QStringLiteral("mutation {")).arguments(QStringLiteral("createInvoice"));
    g.beginObject(QStringLiteral("document"));
    g.string(QStringLiteral("organizationalUnitId"), doc.token_empresa);
    g.beginObject(QStringLiteral("id"))
        .number(QStringLiteral("number"), fe.cabecera.numero)
        .string(QStringLiteral("prefix"), fe.cabecera.prefijo)
        .endObject();
    // Two objects are opened on this line and both are ended together after physicalLocation, so
    // the buyer's fields all sit inside accountingCustomerParty.
    g.beginObject(QStringLiteral("documentParties")).beginObject(QStringLiteral("accountingCustomerParty"));
    g.enumValue(QStringLiteral("additionalAccountId"), natural ? QStringLiteral("NATURAL_PERSON") : QStringLiteral("LEGAL_ENTITY"));
    g.beginObject(QStringLiteral("personId"))
        .enumValue(QStringLiteral("idType"), t.tipo_nomfe)
        .string(QStringLiteral("identifier"), nit)
        .endObject();
    g.beginObject(QStringLiteral("personName"));
    if (natural)
        nombres_yabi(g, t);
    else
        g.string(QStringLiteral("corporateName"), t.nombre);
    g.endObject();
    g.beginObject(QStringLiteral("physicalLocation"))
        .string(QStringLiteral("address"), t.direccion)
        .enumValue(QStringLiteral("country"), c.pais_codigo)
        .string(QStringLiteral("city"), c.codigo)
        .endObject();
    g.endObject().endObject();
    g.beginObject(QStringLiteral("generalInformation"))
        .enumValue(QStringLiteral("currency"), QStringLiteral("COP"))
        .string(QStringLiteral("acquirerEmail"), t.correo)
        .enumValue(QStringLiteral("operationCode"), QStringLiteral("STD"))
        .enumValue(QStringLiteral("subtypeCode"), QStringLiteral("SALES_INVOICE"))
        .endObject();
    const QString &orden = fe.cabecera.orden;
    // Without a customer's order the whole list is left out, so no reference with an empty
    // identifier is written.
    if (!orden.isEmpty()) {
        g.beginList(QStringLiteral("referencedDocuments")).beginObject();
        g.enumValue(QStringLiteral("referenceType"), QStringLiteral("ORDER_REFERENCE")).string(QStringLiteral("referenceId"), orden);
        locale_yabi(g, QStringLiteral("description"), QStringLiteral("Orden del cliente"));
        g.endObject().endList();
    }

    g.beginList(QStringLiteral("documentLines"));
    // Raised before use, so the first line gets lineId 1. The numbers follow the order of
    // fe.lineas: three lines yield 1, 2 and 3.
    int numero_linea = 0;
    for (const LineaFE &l : fe.lineas) linea_yabi(g, l, ++numero_linea);
    g.endList();

    if (fe.totales.descuento != 0 || fe.totales.adicional != 0 || fe.totales.extra != 0) {
        g.beginList(QStringLiteral("documentModifiers"));
        // Writes one document-level modifier against the document's subtotal. The indicator is an
        // enum name here, DISCOUNT or CHARGE, whereas the line's priceModifier takes a boolean
        // under the same field name.
        const auto modificador = [&](double valor, const char *indicador, const QString &razon) {
            g.beginObject()
                .string(QStringLiteral("amount"), texto(valor))
                .string(QStringLiteral("baseAmount"), texto(fe.totales.subtotal))
                .enumValue(QStringLiteral("chargeIndicator"), QLatin1String(indicador))
                .number(QStringLiteral("percentage"), texto(fe.totales.descuento_porc));
            locale_yabi(g, QStringLiteral("reason"), razon);
            g.enumValue(QStringLiteral("reasonCode"), QStringLiteral("M11")).endObject();
        };
        if (fe.totales.descuento != 0) modificador(fe.totales.descuento, "DISCOUNT", QStringLiteral("Descuento general"));
        if (fe.totales.extra > 0) modificador(fe.totales.extra, "CHARGE", QStringLiteral("Valor extra"));
        g.endList();
    }
    // One VAT entry for the whole document: its amount is the invoice's own VAT total, and the
    // subtotals below split it by rate.
    g.beginList(QStringLiteral("taxDescription")).beginObject();
    g.enumValue(QStringLiteral("taxName"), QStringLiteral("CO_01"))
        .string(QStringLiteral("taxAmount"), texto(fe.totales.iva))
        .string(QStringLiteral("roundingAmount"), QStringLiteral("0"));
    g.beginList(QStringLiteral("taxSubtotal"));
    // One subtotal per rate that has a base, in this fixed order; rates outside the three get
    // none. A document with a base of 100000 at 19 and nothing at 5 or 0 writes a single subtotal.
    // The zero rate still appears when it has a base, with its taxable amount.
    for (const double porc : {19.0, 5.0, 0.0}) {
        const SumaIva s = suma_iva(fe.totales.bases, fe.totales.codigos(porc), true);
        if (s.base == 0) continue;
        g.beginObject()
            .string(QStringLiteral("taxAmount"), monto(s.iva))
            .number(QStringLiteral("percent"), texto(porc))
            .string(QStringLiteral("taxableAmount"), monto(s.base))
            .endObject();
    }
    g.endList().endObject().endList();
    g.beginObject(QStringLiteral("documentTotals"))
        .string(QStringLiteral("lineExtensionAmount"), texto(fe.totales.subtotal))
        .string(QStringLiteral("taxExclusiveAmount"), texto(fe.totales.subtotal))
        .string(QStringLiteral("taxInclusiveAmount"), texto(fe.totales.total))
        .string(QStringLiteral("allowanceTotalAmount"), texto(fe.totales.descuento))
        .string(QStringLiteral("chargeTotalAmount"), texto(fe.totales.extra))
        .string(QStringLiteral("prePaidAmount"), texto(fe.totales.anticipo))
        .string(QStringLiteral("payableAmount"), texto(fe.totales.total))
        .endObject();
    g.beginObject(QStringLiteral("paymentDescription")).beginObject(QStringLiteral("paymentMeans"));
    // The due date is joined by a T to the hour in the invoice's header, since the field takes
    // date and time together.
    g.string(QStringLiteral("paymentDueDate"), fecha_guiones(fe.cabecera.vence) + QLatin1Char('T') + hora(fe.cabecera.hora))
        .enumValue(QStringLiteral("paymentMeanCode"), QStringLiteral("CO_ZZZ"))
        .enumValue(QStringLiteral("paymentMeanId"), fe.cabecera.medio_pago_nombre);
    locale_yabi(g, QStringLiteral("paymentTerms"), QStringLiteral("Credito"));
    g.endObject().endObject();
    g.endObject(); // document

    // The document object is closed by now, so notes is an argument of createInvoice beside it, as
    // are the two software objects that follow. Empty notes leave the argument out.
    if (!fe.notas.isEmpty())
        g.beginList(QStringLiteral("notes"))
            .beginObject()
            .string(QStringLiteral("key"), QStringLiteral("Observaciones: "))
            .string(QStringLiteral("value"), fe.notas)
            .endObject()
            .endList();
    g.beginObject(QStringLiteral("softwareDescription"))
        .string(QStringLiteral("softwareName"), QStringLiteral("Velmora"))
        .string(QStringLiteral("softwareVersion"), QStringLiteral("v.2026"))
        .endObject();
    g.beginObject(QStringLiteral("issuingSoftwareParty"))
        .string(QStringLiteral("uri"), conf_facturas("URL DEL FABRICANTE DEL SOFTWARE"))
        .enumValue(QStringLiteral("additionalAccountId"), QStringLiteral("LEGAL_ENTITY"))
        .beginObject(QStringLiteral("personId"))
        .enumValue(QStringLiteral("idType"), QStringLiteral("NIT"))
        .string(QStringLiteral("identifier"), conf_facturas("NIT DEL FABRICANTE DEL SOFTWARE"))
        .endObject()
        .beginObject(QStringLiteral("personName"))
        .string(QStringLiteral("corporateName"), conf_facturas("RAZON SOCIAL DEL FABRICANTE DEL SOFTWARE"))
        .endObject()
        .endObject();

    // What the provider answers with.
    g.selection();
    // subselection opens a level and endSelection ends the innermost one, so indentation does not
    // show the nesting. The answer's document level opened here remains open while documentStatus
    // and files are written inside it.
    g.subselection(QStringLiteral("document")).field(QStringLiteral("uid")).field(QStringLiteral("documentUid")).field(QStringLiteral("id"));
    g.subselection(QStringLiteral("documentStatus")).field(QStringLiteral("code")).field(QStringLiteral("description")).endSelection();
    // Two levels opened in one statement; the three endSelection calls below end
    // graphicalRepresentationPdf, files and document, in that order.
    g.subselection(QStringLiteral("files")).subselection(QStringLiteral("graphicalRepresentationPdf"));
    g.field(QStringLiteral("data")).field(QStringLiteral("fileType")).field(QStringLiteral("filename"));
    g.endSelection().endSelection().endSelection();
    // The three message lists are asked for with the same fields, beside document in the answer,
    // so a rejected invoice can still be explained.
    for (const char *lista : {"errors", "warnings", "notifications"}) {
        g.subselection(QLatin1String(lista));
        for (const char *campo : {"helpText", "id", "language", "message", "subType", "title", "type"}) g.field(QLatin1String(campo));
        g.endSelection();
    }
    // Ends the selection set of createInvoice itself; the closing brace that follows ends the
    // mutation opened at the top.
    g.endSelection();
    g.close(QStringLiteral("}"));
    return g.text();
}

} // namespace ComposicionFE
