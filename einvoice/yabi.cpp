// YABI's sales invoice: its GraphQL mutation (createInvoice with its selection set).

#include "einvoice/piezasfe.h"
#include "printing/imprfactura.h"
#include "platform/textwriters.h"

namespace ComposicionFE {

QString factura_yabi(const DocumentoFE &doc)
{
    // The lines with the print's calculated columns (the line subtotal before its discount).
    QList<QVariantMap> filas = doc.datos;
    if (!filas.isEmpty() && !filas.first().contains(QStringLiteral("SUBTOTITLSINDTO"))) ImprFactura::calcule(filas, false);
    const Fila h{doc.datos.value(0)};
    const QString nit = h.t("NIT");
    const TerceroFE t = tercero(nit);
    const Ciudad c = ciudad_tercero(nit);
    const bool natural = t.naturaleza == QLatin1String("N");
    const auto locale = [](GraphQlWriter &g, const QString &clave, const QString &texto_local) {
        g.beginObject(clave).enumValue(QStringLiteral("locale"), QStringLiteral("ES_CO")).string(QStringLiteral("text"), texto_local).endObject();
    };
    const auto nombres = [](GraphQlWriter &g, const TerceroFE &p) {
        g.string(QStringLiteral("firstName"), p.nombre1)
            .string(QStringLiteral("secondName"), p.nombre2)
            .string(QStringLiteral("firstSurname"), p.apellido1)
            .string(QStringLiteral("secondSurname"), p.apellido2);
    };
    GraphQlWriter g;
    g.open(QStringLiteral("mutation {")).arguments(QStringLiteral("createInvoice"));
    g.beginObject(QStringLiteral("document"));
    g.string(QStringLiteral("organizationalUnitId"), doc.token_empresa);
    g.beginObject(QStringLiteral("id"))
        .number(QStringLiteral("number"), numero_documento(doc))
        .string(QStringLiteral("prefix"), h.t("PREF"))
        .endObject();
    g.beginObject(QStringLiteral("documentParties")).beginObject(QStringLiteral("accountingCustomerParty"));
    g.enumValue(QStringLiteral("additionalAccountId"), natural ? QStringLiteral("NATURAL_PERSON") : QStringLiteral("LEGAL_ENTITY"));
    g.beginObject(QStringLiteral("personId"))
        .enumValue(QStringLiteral("idType"), t.tipo_nomfe)
        .string(QStringLiteral("identifier"), nit)
        .endObject();
    g.beginObject(QStringLiteral("personName"));
    if (natural)
        nombres(g, t);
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
    const QString orden = factura(doc, "FACT_ORDENCLI");
    if (!orden.isEmpty()) {
        g.beginList(QStringLiteral("referencedDocuments")).beginObject();
        g.enumValue(QStringLiteral("referenceType"), QStringLiteral("ORDER_REFERENCE")).string(QStringLiteral("referenceId"), orden);
        locale(g, QStringLiteral("description"), QStringLiteral("Orden del cliente"));
        g.endObject().endList();
    }

    g.beginList(QStringLiteral("documentLines"));
    int numero_linea = 0;
    for (const QVariantMap &m : filas) {
        const Fila l{m};
        g.beginObject();
        g.number(QStringLiteral("lineId"), QString::number(++numero_linea));
        locale(g, QStringLiteral("description"), l.t("ARTIDES"));
        g.beginObject(QStringLiteral("itemDescription"));
        if (!l.t("NOMMARCA").isEmpty()) g.string(QStringLiteral("brandName"), l.t("NOMMARCA"));
        g.beginObject(QStringLiteral("standardItemId"))
            .string(QStringLiteral("id"), l.t("ARTICULO"))
            .enumValue(QStringLiteral("standardId"), QStringLiteral("TAXPAYER_STANDARD"))
            .endObject();
        const QString mandante = l.t("MANDANTE").trimmed();
        if (mandante.isEmpty()) {
            g.enumValue(QStringLiteral("incomeType"), QStringLiteral("SELF_OWNED"));
        } else {
            // Sold on behalf of a principal: the principal's own party.
            const TerceroFE p = tercero(mandante);
            g.enumValue(QStringLiteral("incomeType"), QStringLiteral("THIRD_PARTY"));
            g.beginObject(QStringLiteral("informationContentProviderParty"));
            g.beginObject(QStringLiteral("partyName"));
            if (p.tipo_nomfe == QLatin1String("NIT"))
                g.string(QStringLiteral("corporateName"), p.nombre);
            else
                nombres(g, p);
            g.endObject();
            g.beginObject(QStringLiteral("partyIdentification"))
                .enumValue(QStringLiteral("idType"), p.tipo_nomfe)
                .string(QStringLiteral("identifier"), mandante)
                .endObject();
            g.beginObject(QStringLiteral("partyTaxScheme"));
            g.beginList(QStringLiteral("taxLevelCode")).enumValue(QString(), QStringLiteral("R_99_PN")).endList();
            g.enumValue(QStringLiteral("taxScheme"), QStringLiteral("CO_01"));
            g.string(QStringLiteral("registrationName"), p.nombre);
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
            g.endObject().endObject();
        }
        g.endObject();
        g.string(QStringLiteral("lineExtensionAmount"), l.x("SUBTOTIT"));
        locale(g, QStringLiteral("note"), l.t("OBSITEM"));
        g.beginObject(QStringLiteral("price"))
            .string(QStringLiteral("priceAmount"), l.x("PRSINIVA"))
            .number(QStringLiteral("baseQuantity"), QStringLiteral("1"))
            .enumValue(QStringLiteral("unitCode"), QStringLiteral("CO_ZZ"))
            .enumValue(QStringLiteral("priceType"), QStringLiteral("COMMERCIAL_VALUE"))
            .endObject();
        if (l.n("PRSINIVA") == 0)
            g.beginObject(QStringLiteral("pricingReference"))
                .string(QStringLiteral("amount"), l.x("PRECIOREF"))
                .enumValue(QStringLiteral("priceType"), QStringLiteral("COMMERCIAL_VALUE"))
                .endObject();
        g.string(QStringLiteral("quantity"), l.x("CANT"));
        if (l.n("DTOITPORC") != 0)
            g.beginList(QStringLiteral("priceModifier"))
                .beginObject()
                .string(QStringLiteral("amount"), l.x("DTOITMONTO"))
                .string(QStringLiteral("baseAmount"), l.x("SUBTOTITLSINDTO"))
                .string(QStringLiteral("percentage"), l.x("DTOITPORC"))
                .boolean(QStringLiteral("chargeIndicator"), false)
                .string(QStringLiteral("reason"), QStringLiteral("Descuento por item"))
                .endObject()
                .endList();
        const bool excluida = tarifa_excluida(l.t("TARIFA"));
        if (!excluida || l.n("CONSUMO") != 0 || l.n("IMPBOLSA") != 0 || l.n("ITIMPBA") != 0 || l.n("ITIMPUPM") != 0) {
            g.beginList(QStringLiteral("taxDescription"));
            const auto tarifa = [&](const char *nombre, const char *valor, const char *porc) {
                g.beginObject()
                    .enumValue(QStringLiteral("taxName"), QLatin1String(nombre))
                    .string(QStringLiteral("taxAmount"), l.x(valor))
                    .string(QStringLiteral("roundingAmount"), QStringLiteral("0"))
                    .beginList(QStringLiteral("taxSubtotal"))
                    .beginObject()
                    .string(QStringLiteral("taxAmount"), l.x(valor))
                    .number(QStringLiteral("percent"), l.x(porc))
                    .string(QStringLiteral("taxableAmount"), l.x("SUBTOTIT"))
                    .endObject()
                    .endList()
                    .endObject();
            };
            const auto por_unidad = [&](const char *nombre, const char *col, const char *unidad) {
                if (l.n(col) == 0) return;
                g.beginObject()
                    .enumValue(QStringLiteral("taxName"), QLatin1String(nombre))
                    .string(QStringLiteral("taxAmount"), l.x(col))
                    .beginList(QStringLiteral("taxSubtotal"))
                    .beginObject()
                    .enumValue(QStringLiteral("baseUnitMeasureCode"), QLatin1String(unidad))
                    .string(QStringLiteral("baseUnitMeasureQuantity"), l.x("CANT"))
                    .string(QStringLiteral("perUnitAmount"), monto(division(l.n(col), l.n("CANT"))))
                    .string(QStringLiteral("taxAmount"), l.x(col))
                    .endObject()
                    .endList()
                    .endObject();
            };
            if (!excluida) tarifa("CO_01", "IVAITMONTO", "IVAPORC");
            por_unidad("CO_02", "CONSUMO", "CO_94");
            por_unidad("CO_22", "IMPBOLSA", "CO_94");
            por_unidad("CO_34", "ITIMPBA", "CO_GRM");
            if (l.n("ITIMPUPM") != 0) tarifa("CO_35", "ITIMPUPM", "ITIMPUPP");
            g.endList();
        }
        g.enumValue(QStringLiteral("unitCode"), QStringLiteral("CO_94"));
        g.endObject();
    }
    g.endList();

    if (h.n("DTOMONTO") != 0 || h.n("ADICIONAL") != 0 || h.n("EXTRA") != 0) {
        g.beginList(QStringLiteral("documentModifiers"));
        const auto modificador = [&](const char *valor, const char *indicador, const QString &razon) {
            g.beginObject()
                .string(QStringLiteral("amount"), h.x(valor))
                .string(QStringLiteral("baseAmount"), h.x("SUBTOTAL"))
                .enumValue(QStringLiteral("chargeIndicator"), QLatin1String(indicador))
                .number(QStringLiteral("percentage"), h.x("DTOPORC"));
            locale(g, QStringLiteral("reason"), razon);
            g.enumValue(QStringLiteral("reasonCode"), QStringLiteral("M11")).endObject();
        };
        if (h.n("DTOMONTO") != 0) modificador("DTOMONTO", "DISCOUNT", QStringLiteral("Descuento general"));
        if (h.n("EXTRA") > 0) modificador("EXTRA", "CHARGE", QStringLiteral("Valor extra"));
        g.endList();
    }
    g.beginList(QStringLiteral("taxDescription")).beginObject();
    g.enumValue(QStringLiteral("taxName"), QStringLiteral("CO_01"))
        .string(QStringLiteral("taxAmount"), h.x("IVAMONTO"))
        .string(QStringLiteral("roundingAmount"), QStringLiteral("0"));
    g.beginList(QStringLiteral("taxSubtotal"));
    for (const double porc : {19.0, 5.0, 0.0}) {
        const SumaIva s = suma_iva(h.m, codigos_tarifa(porc), true);
        if (s.base == 0) continue;
        g.beginObject()
            .string(QStringLiteral("taxAmount"), monto(s.iva))
            .number(QStringLiteral("percent"), texto(porc))
            .string(QStringLiteral("taxableAmount"), monto(s.base))
            .endObject();
    }
    g.endList().endObject().endList();
    g.beginObject(QStringLiteral("documentTotals"))
        .string(QStringLiteral("lineExtensionAmount"), h.x("SUBTOTAL"))
        .string(QStringLiteral("taxExclusiveAmount"), h.x("SUBTOTAL"))
        .string(QStringLiteral("taxInclusiveAmount"), h.x("TOTALFAC"))
        .string(QStringLiteral("allowanceTotalAmount"), h.x("DTOMONTO"))
        .string(QStringLiteral("chargeTotalAmount"), h.x("EXTRA"))
        .string(QStringLiteral("prePaidAmount"), h.x("ANTICIPO"))
        .string(QStringLiteral("payableAmount"), h.x("TOTALFAC"))
        .endObject();
    g.beginObject(QStringLiteral("paymentDescription")).beginObject(QStringLiteral("paymentMeans"));
    g.string(QStringLiteral("paymentDueDate"), fecha_guiones(h.v("VENCE")) + QLatin1Char('T') + hora(h.v("HORA")))
        .enumValue(QStringLiteral("paymentMeanCode"), QStringLiteral("CO_ZZZ"))
        .enumValue(QStringLiteral("paymentMeanId"), medio_pago_nombre(h.t("FORMAP")));
    locale(g, QStringLiteral("paymentTerms"), QStringLiteral("Credito"));
    g.endObject().endObject();
    g.endObject(); // document

    if (!h.t("OBS").isEmpty())
        g.beginList(QStringLiteral("notes"))
            .beginObject()
            .string(QStringLiteral("key"), QStringLiteral("Observaciones: "))
            .string(QStringLiteral("value"), h.t("OBS"))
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
    g.subselection(QStringLiteral("document")).field(QStringLiteral("uid")).field(QStringLiteral("documentUid")).field(QStringLiteral("id"));
    g.subselection(QStringLiteral("documentStatus")).field(QStringLiteral("code")).field(QStringLiteral("description")).endSelection();
    g.subselection(QStringLiteral("files")).subselection(QStringLiteral("graphicalRepresentationPdf"));
    g.field(QStringLiteral("data")).field(QStringLiteral("fileType")).field(QStringLiteral("filename"));
    g.endSelection().endSelection().endSelection();
    for (const char *lista : {"errors", "warnings", "notifications"}) {
        g.subselection(QLatin1String(lista));
        for (const char *campo : {"helpText", "id", "language", "message", "subType", "title", "type"}) g.field(QLatin1String(campo));
        g.endSelection();
    }
    g.endSelection();
    g.close(QStringLiteral("}"));
    return g.text();
}

} // namespace ComposicionFE
