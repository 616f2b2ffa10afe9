// DATAICO's documents, one function per family it serves: the sales invoice and the credit note,
// the neutral document as its JSON document (actions, the document with its numbering, customer,
// charges and items with their taxes).

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/textwriters.h"
#include "shell/dm.h"

namespace ComposicionFE {

namespace {
// What the invoice and the credit note share: the customer, the document's charges and the
// items with their taxes.
void partes_dataico(JsonWriter &j, const FacturaFE &f)
{
    const TotalesFE &s = f.totales;
    const TerceroFE &t = f.comprador.tercero;
    const Ciudad &ciudad = f.comprador.ciudad;
    j.beginObject(QStringLiteral("customer"))
        .value(QStringLiteral("email"), t.correo)
        .value(QStringLiteral("phone"), f.comprador.telefono)
        .value(QStringLiteral("party_identification_type"), t.tipo_shd)
        .value(QStringLiteral("party_identification"), f.comprador.nit)
        .value(QStringLiteral("party_type"), t.naturaleza == QLatin1String("N") ? QStringLiteral("PERSONA_NATURAL")
                                                                                : QStringLiteral("PERSONA_JURIDICA"))
        .value(QStringLiteral("tax_level_code"), QStringLiteral("RESPONSABLE_DE_IVA"))
        .value(QStringLiteral("regimen"), QStringLiteral("ORDINARIO"))
        .value(QStringLiteral("department"), ciudad.codigo.left(2))
        .value(QStringLiteral("city"), ciudad.codigo.right(3))
        .value(QStringLiteral("address_line"), t.direccion)
        .value(QStringLiteral("country_code"), ciudad.pais_codigo)
        .value(QStringLiteral("company_name"), t.nombre)
        .value(QStringLiteral("first_name"), unido(t.nombre1, t.nombre2))
        .value(QStringLiteral("family_name"), unido(t.apellido1, t.apellido2))
        .endObject();
    if (s.descuento != 0 || s.adicional != 0) {
        j.beginArray(QStringLiteral("charges"));
        if (s.descuento != 0)
            j.beginObject()
                .raw(QStringLiteral("base-amount"), texto(s.descuento))
                .value(QStringLiteral("reason"), QStringLiteral("Descuento"))
                .boolean(QStringLiteral("discount"), true)
                .endObject();
        if (s.adicional != 0)
            j.beginObject()
                .raw(QStringLiteral("base-amount"), texto(s.adicional))
                .value(QStringLiteral("reason"), QStringLiteral("Valor Adicional"))
                .boolean(QStringLiteral("discount"), false)
                .endObject();
        j.endArray();
    }
    j.beginArray(QStringLiteral("items"));
    for (const LineaFE &l : f.lineas) {
        j.beginObject();
        j.value(QStringLiteral("sku"), l.articulo);
        j.raw(QStringLiteral("quantity"), texto(l.cantidad));
        j.value(QStringLiteral("description"), l.descripcion);
        j.value(QStringLiteral("measuring-unit"), QStringLiteral("94"));
        j.raw(QStringLiteral("price"), texto(l.precio_sin_iva));
        // The list price, hyphenated like every other item member.
        if (l.precio_sin_iva == 0) j.raw(QStringLiteral("original-price"), texto(l.precio));
        if (l.descuento_porc != 0) j.raw(QStringLiteral("discount-rate"), texto(l.descuento_porc));
        j.beginArray(QStringLiteral("taxes"));
        if (!(l.bolsa != 0 && l.iva == 0))
            j.beginObject().value(QStringLiteral("tax-category"), QStringLiteral("IVA")).raw(QStringLiteral("tax-rate"), texto(l.iva_porc)).endObject();
        if (l.consumo != 0)
            j.beginObject()
                .value(QStringLiteral("tax-category"), QStringLiteral("IMP_CONSUMO_LICOR"))
                .raw(QStringLiteral("tax-amount"), monto(l.consumo))
                .endObject();
        if (l.bolsa != 0)
            j.beginObject()
                .value(QStringLiteral("tax-category"), QStringLiteral("IMP_BOLSA_PLASTICA"))
                .raw(QStringLiteral("tax-amount"), monto(l.bolsa))
                .endObject();
        j.endArray();
        j.endObject();
    }
    j.endArray();
}
} // namespace

QString factura_dataico(const DocumentoFE &doc)
{
    const FacturaFE f = lea_factura(doc);
    const CabeceraFE &c = f.cabecera;
    JsonWriter j(kCrLf);
    j.beginObject();
    j.beginObject(QStringLiteral("actions")).boolean(QStringLiteral("send_dian"), true).boolean(QStringLiteral("send_email"), true).endObject();
    j.beginObject(QStringLiteral("invoice"));
    j.value(QStringLiteral("env"), doc.modo_debug ? QStringLiteral("PRUEBAS") : QStringLiteral("PRODUCCION"));
    j.value(QStringLiteral("dataico_account_id"), doc.token_empresa);
    j.raw(QStringLiteral("number"), c.numero);
    j.value(QStringLiteral("issue_date"), fecha_dmy(c.fecha));
    j.value(QStringLiteral("payment_date"), fecha_dmy(c.fecha));
    if (!c.orden.isEmpty()) j.value(QStringLiteral("order_reference"), c.orden);
    j.value(QStringLiteral("invoice_type_code"), QStringLiteral("FACTURA_VENTA"));
    j.value(QStringLiteral("payment_means"), c.medio_pago_nombre.isEmpty() ? QStringLiteral("INSTRUMENTO_NO_DEFINIDO") : c.medio_pago_nombre);
    j.value(QStringLiteral("payment_means_type"), c.contado ? QStringLiteral("DEBITO") : QStringLiteral("CREDITO"));
    j.beginObject(QStringLiteral("numbering"))
        .value(QStringLiteral("resolution_number"), c.autorizacion)
        .value(QStringLiteral("prefix"), c.prefijo)
        .boolean(QStringLiteral("flexible"), true)
        .endObject();
    if (!f.notas.isEmpty()) j.beginArray(QStringLiteral("notes")).value(QString(), f.notas).endArray();
    partes_dataico(j, f);
    j.endObject();
    j.endObject();
    return j.text();
}

QString nota_credito_dataico(const DocumentoFE &doc)
{
    const NotaFE n = lea_nota(doc);
    const FacturaFE &f = n.documento;
    const ReferenciaFE &ref = n.referencia;
    JsonWriter j(kCrLf);
    j.beginObject();
    j.beginObject(QStringLiteral("actions")).boolean(QStringLiteral("send_dian"), true).boolean(QStringLiteral("send_email"), true).endObject();
    j.beginObject(QStringLiteral("credit_note"));
    j.value(QStringLiteral("env"), doc.modo_debug ? QStringLiteral("PRUEBAS") : QStringLiteral("PRODUCCION"));
    j.value(QStringLiteral("dataico_account_id"), doc.token_empresa);
    j.raw(QStringLiteral("number"), f.cabecera.numero);
    // An invoice this provider sent is named by its own id; any other by its code, number and date.
    if (!ref.uuid.isEmpty()) {
        j.value(QStringLiteral("invoice_id"), ref.uuid);
    } else {
        j.value(QStringLiteral("invoice_cufe"), ref.cufe);
        j.value(QStringLiteral("invoice_number"), ref.numero_enviado());
        if (ref.fecha.isValid()) j.value(QStringLiteral("invoice_issue_date"), fecha_dmy(ref.fecha));
    }
    j.value(QStringLiteral("issue_date"), fecha_dmy(f.cabecera.fecha));
    j.beginObject(QStringLiteral("numbering"))
        .value(QStringLiteral("prefix"), f.cabecera.prefijo)
        .boolean(QStringLiteral("flexible"), true)
        .endObject();
    j.value(QStringLiteral("reason"), QStringLiteral("DEVOLUCION"));
    partes_dataico(j, f);
    j.endObject();
    j.endObject();
    return j.text();
}

} // namespace ComposicionFE

namespace ComposicionFE {

// The customer debit and credit notes: "debit_note"/"credit_note" with the invoice they modify
// (the credit note names an invoice this provider sent by its id), the customer, the charges and
// the one item; sent in UTF-8, every text escaped.
QString nota_cliente_dataico(const DocumentoFE &doc)
{
    const NotaClienteFE n = nota_cliente(doc);
    const auto d = [&](const char *c) { return n.d(c); };
    const auto v = [&](const char *c) { return n.n(c); };
    if (n.factele.isEmpty() || n.prefijo_factura.isEmpty())
        throw std::runtime_error(QStringLiteral("%1 %2 no indica la factura que modifica; DATAICO la exige y no se envió.")
                                     .arg(doc.familia->documento_electronico.mid(3), doc.documento())
                                     .toStdString());
    const QString &nit = n.nit;
    const TerceroFE &t = n.cliente;
    const Ciudad &c = n.ciudad;
    JsonWriter j(kCrLf);
    j.beginObject();
    j.beginObject(QStringLiteral("actions")).boolean(QStringLiteral("send_dian"), true).boolean(QStringLiteral("send_email"), true).endObject();
    j.beginObject(n.debito ? QStringLiteral("debit_note") : QStringLiteral("credit_note"));
    j.value(QStringLiteral("env"), doc.modo_debug ? QStringLiteral("PRUEBAS") : QStringLiteral("PRODUCCION"));
    j.value(QStringLiteral("dataico_account_id"), doc.token_empresa);
    j.raw(QStringLiteral("number"), numero_o_texto(sin_ceros(doc.numero)));
    const QString numero_factura = n.prefijo_factura + sin_ceros(n.numero_factura);
    if (n.debito) {
        j.value(QStringLiteral("invoice_cufe"), d("CUFE"));
        j.value(QStringLiteral("invoice_number"), numero_factura);
        j.value(QStringLiteral("invoice_date"), fecha_guiones(n.factura_fecha));
    } else if (!n.factura_uuid.isEmpty()) {
        j.value(QStringLiteral("invoice_id"), n.factura_uuid);
    } else {
        j.value(QStringLiteral("invoice_cufe"), d("CUFE"));
        const bool ceros = fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"),
                                              QStringLiteral("IMPRIMIR REPORTES DE COMPROBANTES Y CONSECUTIVOS CON CEROS A LA IZQUIERDA")) ==
                           QLatin1String("SI");
        j.value(QStringLiteral("invoice_number"), ceros ? numero_factura : n.factele);
        if (n.factura_fecha.isValid()) j.value(QStringLiteral("invoice_issue_date"), fecha_dmy(n.factura_fecha));
    }
    j.value(QStringLiteral("issue_date"), fecha_dmy(n.f.value(QStringLiteral("FECHA"))));
    j.beginObject(QStringLiteral("numbering")).value(QStringLiteral("prefix"), doc.prefijo).boolean(QStringLiteral("flexible"), true).endObject();
    j.value(QStringLiteral("reason"), QStringLiteral("OTROS"));
    j.beginObject(QStringLiteral("customer"));
    j.value(QStringLiteral("email"), t.correo);
    j.value(QStringLiteral("phone"), d("TEL"));
    j.value(QStringLiteral("party_identification_type"), t.tipo_shd);
    j.value(QStringLiteral("party_identification"), nit);
    j.value(QStringLiteral("party_type"), t.naturaleza == QLatin1String("N") ? QStringLiteral("PERSONA_NATURAL") : QStringLiteral("PERSONA_JURIDICA"));
    j.value(QStringLiteral("tax_level_code"), QStringLiteral("RESPONSABLE_DE_IVA"));
    j.value(QStringLiteral("regimen"), QStringLiteral("ORDINARIO"));
    j.value(QStringLiteral("department"), c.codigo.left(2));
    j.value(QStringLiteral("city"), c.codigo.right(3));
    j.value(QStringLiteral("address_line"), t.direccion);
    j.value(QStringLiteral("country_code"), c.pais_codigo);
    j.value(QStringLiteral("company_name"), t.nombre);
    j.value(QStringLiteral("first_name"), t.nombre1);
    j.value(QStringLiteral("family_name"), t.apellido1);
    j.endObject();
    if (v("DTOMONTO") != 0 || v("ADICIONAL") != 0) {
        j.beginArray(QStringLiteral("charges"));
        if (v("DTOMONTO") != 0)
            j.beginObject()
                .raw(QStringLiteral("base-amount"), texto(v("DTOMONTO")))
                .value(QStringLiteral("reason"), QStringLiteral("Descuento"))
                .boolean(QStringLiteral("discount"), true)
                .endObject();
        if (v("ADICIONAL") != 0)
            j.beginObject()
                .raw(QStringLiteral("base-amount"), texto(v("ADICIONAL")))
                .value(QStringLiteral("reason"), QStringLiteral("Valor Adicional"))
                .boolean(QStringLiteral("discount"), false)
                .endObject();
        j.endArray();
    }
    j.beginArray(QStringLiteral("items")).beginObject();
    j.value(QStringLiteral("sku"), QStringLiteral("01"));
    j.raw(QStringLiteral("quantity"), QStringLiteral("1"));
    j.value(QStringLiteral("description"), d("CONCEPTO"));
    j.value(QStringLiteral("measuring-unit"), QStringLiteral("94"));
    j.raw(QStringLiteral("price"), texto(v("MONTO")));
    if (v("DTOPORC") != 0) j.raw(QStringLiteral("discount-rate"), texto(v("DTOPORC")));
    j.beginArray(QStringLiteral("taxes"))
        .beginObject()
        .value(QStringLiteral("tax-category"), QStringLiteral("IVA"))
        .raw(QStringLiteral("tax-rate"), texto(v("IVAPORC")))
        .endObject()
        .endArray();
    j.endObject().endArray();
    j.endObject();
    j.endObject();
    return j.text();
}

} // namespace ComposicionFE
