// DATAICO's documents, one function per family it serves: the sales invoice and the credit note,
// the neutral document as its JSON document (actions, the document with its numbering, customer,
// charges and items with their taxes).

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/textwriters.h"
#include "shell/dm.h"

namespace ComposicionFE {

namespace {
// The customer object: the third party `t` of id `nit` with its city, phone and given and family
// names as the document sends them.
void cliente_dataico(JsonWriter &j, const QString &nit, const QString &telefono, const TerceroFE &t, const Ciudad &ciudad,
                     const QString &nombre, const QString &apellido)
{
    // The city code is split by position: "05001" gives department "05" and city "001", and an
    // empty code leaves both empty. A naturaleza other than exactly "N", an empty one included, is
    // sent as PERSONA_JURIDICA. The tax level and the regime are fixed texts, so the values in t
    // have no effect on them. The writer must be inside an open object.
    j.beginObject(QStringLiteral("customer"))
        .value(QStringLiteral("email"), t.correo)
        .value(QStringLiteral("phone"), telefono)
        .value(QStringLiteral("party_identification_type"), t.tipo_shd)
        .value(QStringLiteral("party_identification"), nit)
        .value(QStringLiteral("party_type"), t.naturaleza == QLatin1String("N") ? QStringLiteral("PERSONA_NATURAL")
                                                                                : QStringLiteral("PERSONA_JURIDICA"))
        .value(QStringLiteral("tax_level_code"), QStringLiteral("RESPONSABLE_DE_IVA"))
        .value(QStringLiteral("regimen"), QStringLiteral("ORDINARIO"))
        .value(QStringLiteral("department"), ciudad.codigo.left(2))
        .value(QStringLiteral("city"), ciudad.codigo.right(3))
        .value(QStringLiteral("address_line"), t.direccion)
        .value(QStringLiteral("country_code"), ciudad.pais_codigo)
        .value(QStringLiteral("company_name"), t.nombre)
        .value(QStringLiteral("first_name"), nombre)
        .value(QStringLiteral("family_name"), apellido)
        .endObject();
}

// The document's discount and additional value as its charges, each when not zero.
void cargos_dataico(JsonWriter &j, double descuento, double adicional)
{
    // With nothing to charge, the member is left out altogether instead of being sent as an empty
    // array.
    if (descuento == 0 && adicional == 0) return;
    j.beginArray(QStringLiteral("charges"));
    // Both kinds of charge carry their amount in base-amount, and the discount flag tells them
    // apart: a discount of 500 with an additional value of 200 gives 500 with true, then 200 with
    // false.
    if (descuento != 0)
        j.beginObject()
            .raw(QStringLiteral("base-amount"), texto(descuento))
            .value(QStringLiteral("reason"), QStringLiteral("Descuento"))
            .boolean(QStringLiteral("discount"), true)
            .endObject();
    if (adicional != 0)
        j.beginObject()
            .raw(QStringLiteral("base-amount"), texto(adicional))
            .value(QStringLiteral("reason"), QStringLiteral("Valor Adicional"))
            .boolean(QStringLiteral("discount"), false)
            .endObject();
    j.endArray();
}

// What the invoice and the credit note share: the customer, the document's charges and the
// items with their taxes.
void partes_dataico(JsonWriter &j, const FacturaFE &f)
{
    // Both references point into f, which has to outlive this call.
    const TotalesFE &s = f.totales;
    const TerceroFE &t = f.comprador.tercero;
    // The order of these calls is the order of the members in the document. The caller has opened
    // the invoice or credit note object and closes it afterwards. Both given names and both
    // surnames go through unido here, whereas the customer notes and support documents pass only
    // the first of each.
    cliente_dataico(j, f.comprador.nit, f.comprador.telefono, t, f.comprador.ciudad, unido(t.nombre1, t.nombre2),
                    unido(t.apellido1, t.apellido2));
    cargos_dataico(j, s.descuento, s.adicional);
    j.beginArray(QStringLiteral("items"));
    // Without lines the items array is still written, empty.
    for (const LineaFE &l : f.lineas) {
        j.beginObject();
        j.value(QStringLiteral("sku"), l.articulo);
        j.raw(QStringLiteral("quantity"), texto(l.cantidad));
        j.value(QStringLiteral("description"), l.descripcion);
        j.value(QStringLiteral("measuring-unit"), QStringLiteral("94"));
        // The price goes without VAT because the tax travels apart, as a rate in the taxes array
        // below.
        j.raw(QStringLiteral("price"), texto(l.precio_sin_iva));
        // The list price, hyphenated like every other item member.
        if (l.precio_sin_iva == 0) j.raw(QStringLiteral("original-price"), texto(l.precio));
        // This is a percentage, not an amount, and it is left out when zero.
        if (l.descuento_porc != 0) j.raw(QStringLiteral("discount-rate"), texto(l.descuento_porc));
        j.beginArray(QStringLiteral("taxes"));
        // The VAT entry is dropped only when a line has bag tax and no VAT amount. With bolsa 50
        // and iva 0 only the bag tax is listed; with both at 0 the VAT entry stays, with the
        // line's rate.
        if (!(l.bolsa != 0 && l.iva == 0))
            j.beginObject().value(QStringLiteral("tax-category"), QStringLiteral("IVA")).raw(QStringLiteral("tax-rate"), texto(l.iva_porc)).endObject();
        // Unlike VAT, this tax and the bag tax are sent as amounts with two decimals, so 120 is
        // written as 120.00.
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

// Reads the whole neutral document first and then writes it in one pass. The writer only appends,
// so members appear in the order of the statements, and each beginObject needs its endObject
// before the text is taken.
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
    // raw writes the text without quotes, so c.numero must already be a valid JSON number; a
    // leading zero or a letter would break the whole document.
    j.raw(QStringLiteral("number"), c.numero);
    j.value(QStringLiteral("issue_date"), fecha_dmy(c.fecha));
    j.value(QStringLiteral("payment_date"), fecha_dmy(c.fecha));
    // Optional members are omitted when they have no value, rather than sent empty.
    if (!c.orden.isEmpty()) j.value(QStringLiteral("order_reference"), c.orden);
    j.value(QStringLiteral("invoice_type_code"), QStringLiteral("FACTURA_VENTA"));
    // A payment form without a provider name still needs a value here, so the generic one is sent.
    j.value(QStringLiteral("payment_means"), c.medio_pago_nombre.isEmpty() ? QStringLiteral("INSTRUMENTO_NO_DEFINIDO") : c.medio_pago_nombre);
    j.value(QStringLiteral("payment_means_type"), c.contado ? QStringLiteral("DEBITO") : QStringLiteral("CREDITO"));
    j.beginObject(QStringLiteral("numbering"))
        .value(QStringLiteral("resolution_number"), c.autorizacion)
        .value(QStringLiteral("prefix"), c.prefijo)
        .boolean(QStringLiteral("flexible"), true)
        .endObject();
    // The null name adds the notes as an element of the array instead of as a named member.
    if (!f.notas.isEmpty()) j.beginArray(QStringLiteral("notes")).value(QString(), f.notas).endArray();
    // Has to run while the invoice object is open, since it writes the customer, charges and items
    // as members of that object.
    partes_dataico(j, f);
    // The first call closes the invoice and the second the root object.
    j.endObject();
    j.endObject();
    return j.text();
}

// Builds on the same neutral invoice as factura_dataico, held inside the note, and adds the
// reference to the invoice being returned. The references f and ref point into n, which lives
// until the text is returned.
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
    // Written without quotes, as in the invoice, so the number must already be valid JSON.
    j.raw(QStringLiteral("number"), f.cabecera.numero);
    // An invoice this provider sent is named by its own id; any other by its code, number and date.
    if (!ref.uuid.isEmpty()) {
        j.value(QStringLiteral("invoice_id"), ref.uuid);
    } else {
        j.value(QStringLiteral("invoice_cufe"), ref.cufe);
        j.value(QStringLiteral("invoice_number"), ref.numero_enviado());
        // The code and number are sent even when empty, but an invalid date leaves its member out.
        if (ref.fecha.isValid()) j.value(QStringLiteral("invoice_issue_date"), fecha_dmy(ref.fecha));
    }
    j.value(QStringLiteral("issue_date"), fecha_dmy(f.cabecera.fecha));
    // Unlike the invoice, the note sends no resolution number, only the prefix and the flexible
    // flag.
    j.beginObject(QStringLiteral("numbering"))
        .value(QStringLiteral("prefix"), f.cabecera.prefijo)
        .boolean(QStringLiteral("flexible"), true)
        .endObject();
    j.value(QStringLiteral("reason"), QStringLiteral("DEVOLUCION"));
    // From here on the content is the same as the invoice's, so a change in partes_dataico affects
    // both documents.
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
    // Shorthands for the note's columns: d gives the text and v the number.
    const auto d = [&](const char *c) { return n.d(c); };
    const auto v = [&](const char *c) { return n.n(c); };
    // This check comes before anything is written, so a note without its invoice produces no
    // document at all. Both values are required even for a credit note that would name its invoice
    // by id. The message uses the family's document name without its first three characters.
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
    // Zeros are removed first, since a number with leading zeros would otherwise be quoted:
    // "000123" is written as 123, while "A12" goes quoted.
    j.raw(QStringLiteral("number"), numero_o_texto(sin_ceros(doc.numero)));
    // The prefix is joined to the number without zeros: "FE" and "000045" give "FE45".
    const QString numero_factura = n.prefijo_factura + sin_ceros(n.numero_factura);
    // A debit note names its invoice by code, number and date even when factura_uuid is known;
    // only the credit note can use the id. The date also differs between them: here it is
    // invoice_date, joined by "-" with the year first, and in the credit note it is
    // invoice_issue_date in the form fecha_dmy gives.
    if (n.debito) {
        j.value(QStringLiteral("invoice_cufe"), d("CUFE"));
        j.value(QStringLiteral("invoice_number"), numero_factura);
        j.value(QStringLiteral("invoice_date"), fecha_guiones(n.factura_fecha));
    } else if (!n.factura_uuid.isEmpty()) {
        j.value(QStringLiteral("invoice_id"), n.factura_uuid);
    } else {
        j.value(QStringLiteral("invoice_cufe"), d("CUFE"));
        // When the setting is "SI" the number is rebuilt from prefix and number without zeros;
        // with another value n.factele is sent as it stands.
        const bool ceros = fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"),
                                              QStringLiteral("IMPRIMIR REPORTES DE COMPROBANTES Y CONSECUTIVOS CON CEROS A LA IZQUIERDA")) ==
                           QLatin1String("SI");
        j.value(QStringLiteral("invoice_number"), ceros ? numero_factura : n.factele);
        // An invalid date leaves the member out.
        if (n.factura_fecha.isValid()) j.value(QStringLiteral("invoice_issue_date"), fecha_dmy(n.factura_fecha));
    }
    j.value(QStringLiteral("issue_date"), fecha_dmy(n.f.value(QStringLiteral("FECHA"))));
    j.beginObject(QStringLiteral("numbering")).value(QStringLiteral("prefix"), doc.prefijo).boolean(QStringLiteral("flexible"), true).endObject();
    j.value(QStringLiteral("reason"), QStringLiteral("OTROS"));
    // Only the first given name and the first surname are sent, unlike in partes_dataico.
    cliente_dataico(j, nit, d("TEL"), t, c, t.nombre1, t.apellido1);
    cargos_dataico(j, v("DTOMONTO"), v("ADICIONAL"));
    // The note has no article lines, so its amount travels as one item with a fixed sku, quantity
    // 1 and MONTO as the price. CONCEPTO serves as its description.
    j.beginArray(QStringLiteral("items")).beginObject();
    j.value(QStringLiteral("sku"), QStringLiteral("01"));
    j.raw(QStringLiteral("quantity"), QStringLiteral("1"));
    j.value(QStringLiteral("description"), d("CONCEPTO"));
    j.value(QStringLiteral("measuring-unit"), QStringLiteral("94"));
    j.raw(QStringLiteral("price"), texto(v("MONTO")));
    if (v("DTOPORC") != 0) j.raw(QStringLiteral("discount-rate"), texto(v("DTOPORC")));
    // The VAT entry is written even when the rate is 0.
    j.beginArray(QStringLiteral("taxes"))
        .beginObject()
        .value(QStringLiteral("tax-category"), QStringLiteral("IVA"))
        .raw(QStringLiteral("tax-rate"), texto(v("IVAPORC")))
        .endObject()
        .endArray();
    // Closes the item and then the items array; the two calls after it close the note and the root
    // object.
    j.endObject().endArray();
    j.endObject();
    j.endObject();
    return j.text();
}

} // namespace ComposicionFE

namespace ComposicionFE {

// The support document ("support_doc": invoice 21, debit note 51) or its adjustment note
// ("support_doc_adjustment": return 24, credit note 52): the numbering, the discrepancy and the
// adjusted document of a note, the supplier as the customer, the charges, the withholding rates
// and the article lines (invoice, return) or the concept items by rate (notes).
QString documento_soporte_dataico(const DocumentoFE &doc)
{
    // Two flags steer the rest: x.nota separates the supplier notes, with concept items and their
    // own column names, from the invoice and the return, with article lines; x.ajuste separates
    // the documents that adjust another one. A credit note has both set, an invoice neither.
    const DocumentoCompraFE x = documento_compra(doc);
    const int tipo = x.tipo;
    const auto d = [&](const char *c) { return x.d(c); };
    const auto n = [&](const char *c) { return x.n(c); };
    JsonWriter j(kCrLf);
    j.beginObject();
    // The supplier notes go without the actions object.
    if (!x.nota)
        j.beginObject(QStringLiteral("actions")).boolean(QStringLiteral("send_dian"), true).boolean(QStringLiteral("send_email"), true).endObject();
    j.beginObject(x.ajuste ? QStringLiteral("support_doc_adjustment") : QStringLiteral("support_doc"));
    j.value(QStringLiteral("env"), doc.modo_debug ? QStringLiteral("PRUEBAS") : QStringLiteral("PRODUCCION"));
    j.value(QStringLiteral("dataico_account_id"), doc.token_empresa);
    if (tipo == 51) j.value(QStringLiteral("currency"), QStringLiteral("COP")).value(QStringLiteral("prefix"), x.prefijo);
    // As in the customer notes, zeros come off before the test, so "0015" is written as 15 and a
    // number with letters is quoted.
    j.raw(QStringLiteral("number"), numero_o_texto(sin_ceros(x.numero)));
    j.value(QStringLiteral("issue_date"), fecha_dmy(x.v("FECHA")));
    j.value(QStringLiteral("payment_date"), fecha_dmy(x.v("FECHA")));
    // Both branches below send these two members, but at different points of the document; the
    // shared lambda keeps the values equal while each branch sets the position.
    const auto pago = [&] {
        j.value(QStringLiteral("payment_means_type"), QStringLiteral("CREDITO"));
        j.value(QStringLiteral("payment_means"), QStringLiteral("INSTRUMENTO_NO_DEFINIDO"));
    };
    if (!x.ajuste) {
        // The invoice's supplier row says whether it is resident; the debit note's print data.
        const QString residente =
            tipo == 21 ? texto(fdm->Velmora.scalar(QStringLiteral("SELECT PROV_RESIDENTE FROM PROVEEDORES WHERE TERC_NIT = ?"), {x.nit})).trimmed()
                       : d("RESIDENTE");
        // Only an exact "S" counts as resident. An empty value, as for a supplier without a row,
        // is sent as NO_RESIDENTE.
        j.value(QStringLiteral("resident_type"), residente == QLatin1String("S") ? QStringLiteral("RESIDENTE") : QStringLiteral("NO_RESIDENTE"));
        pago();
    } else {
        static const QHash<int, QString> discrepancias{{10, QStringLiteral("DEVOLUCION_PARCIAL")}, {11, QStringLiteral("ANULACION")},
                                                       {12, QStringLiteral("REBAJA_DESCUENTO")},   {13, QStringLiteral("AJUSTE_PRECIO")},
                                                       {14, QStringLiteral("OTROS")}};
        // A return has a fixed reason; a credit note takes it from IDTIPONE, so "12" gives
        // REBAJA_DESCUENTO. Text that is no number converts to 0, which the table does not hold,
        // and the code is then left out.
        const QString codigo = tipo == 24 ? QStringLiteral("DEVOLUCION_PARCIAL") : discrepancias.value(d("IDTIPONE").toInt());
        if (!codigo.isEmpty()) j.value(QStringLiteral("discrepancy_code"), codigo);
        j.value(QStringLiteral("generation_type"), QStringLiteral("POR_OPERACION"));
        pago();
        j.value(QStringLiteral("discrepancy_description"), tipo == 24 ? QStringLiteral("Devolucion del bien o servicio") : d("CONCEPTO"));
    }
    // Unlike the sales documents, this numbering carries no flexible flag.
    j.beginObject(QStringLiteral("numbering"))
        .value(QStringLiteral("resolution_number"), x.resolucion)
        .value(QStringLiteral("prefix"), x.prefijo)
        .endObject();
    // The adjusted document is identified by date, number and code together, and only in an
    // adjustment.
    if (x.ajuste) {
        j.value(QStringLiteral("source_document_issue_date"), fecha_dmy(x.fecha_ajustado));
        j.value(QStringLiteral("source_document_number"), x.nombre_ajustado);
        j.value(QStringLiteral("source_document_cuds"), x.codigo_ajustado);
    }
    if (!d("OBS").isEmpty()) j.beginArray(QStringLiteral("notes")).value(QString(), d("OBS")).endArray();
    // The phone column is TEL in the notes' data and TELEFONO in that of the invoice and the
    // return.
    cliente_dataico(j, x.nit, d(x.nota ? "TEL" : "TELEFONO"), x.proveedor, x.ciudad, x.proveedor.nombre1, x.proveedor.apellido1);
    cargos_dataico(j, n("DTOMONTO"), n("ADICIONAL"));

    // Only the rate of a withholding travels.
    const QString r = x.nota ? QStringLiteral("RT") : QStringLiteral("RTE");
    // The column name is put together at run time: prefix, class and suffix give RTEFTEMONTO for
    // an invoice and RTFTEMONTO for a note. The Latin-1 buffer lives only until the end of this
    // expression, so the pointer must not be kept.
    const auto m = [&](const QString &c) { return numero(x.v(c.toLatin1().constData())); };
    const struct
    {
        // Pairs the provider's category with the letters that stand for it in the column names; a
        // further withholding with such columns needs only a row here.
        const char *categoria, *clase;
    } retenciones[] = {{"RET_FUENTE", "FTE"}, {"RET_IVA", "IVA"}};
    bool con_retencion = false;
    // A first pass finds out whether there is a withholding at all, so that no empty retentions
    // array is opened.
    for (const auto &k : retenciones) con_retencion = con_retencion || m(r + QLatin1String(k.clase) + QStringLiteral("MONTO")) != 0;
    if (con_retencion) {
        j.beginArray(QStringLiteral("retentions"));
        // The amount decides whether an entry is written, but the rate is what it carries: a
        // non-zero RTEFTEMONTO with RTEFTEPORC 2.5 sends RET_FUENTE with 2.5.
        for (const auto &k : retenciones)
            if (m(r + QLatin1String(k.clase) + QStringLiteral("MONTO")) != 0)
                j.beginObject()
                    .value(QStringLiteral("tax_category"), QLatin1String(k.categoria))
                    .raw(QStringLiteral("tax_rate"), texto(m(r + QLatin1String(k.clase) + QStringLiteral("PORC"))))
                    .endObject();
        j.endArray();
    }

    j.beginArray(QStringLiteral("items"));
    if (!x.nota) {
        // Each row of the print data is one article line; if the rows are all skipped, items stays
        // an empty array.
        for (int i = 0; i < x.filas(); ++i) {
            if (x.v("ITEM", i).isNull()) continue; // a document without lines
            j.beginObject();
            j.value(QStringLiteral("sku"), x.d("ARTICULO", i));
            j.raw(QStringLiteral("quantity"), texto(x.n("CANT", i)));
            j.value(QStringLiteral("description"), x.d("ARTIDES", i));
            j.value(QStringLiteral("measuring-unit"), QStringLiteral("94"));
            // The VAT is already out of this price, and the entry in taxes below states its rate.
            j.raw(QStringLiteral("price"), texto(x.precio_sin_iva(i)));
            if (x.n("DTOITPORC", i) != 0) j.raw(QStringLiteral("discount-rate"), texto(x.n("DTOITPORC", i)));
            j.beginArray(QStringLiteral("taxes"));
            // The VAT entry is written for each line, also at rate 0; there is no bag tax
            // exception as in partes_dataico.
            j.beginObject().value(QStringLiteral("tax-category"), QStringLiteral("IVA")).raw(QStringLiteral("tax-rate"), texto(x.n("IVAPORC", i))).endObject();
            if (x.n("CONSUMO", i) != 0)
                j.beginObject()
                    .value(QStringLiteral("tax-category"), QStringLiteral("IMP_CONSUMO_LICOR"))
                    .raw(QStringLiteral("tax-amount"), monto(x.n("CONSUMO", i)))
                    .endObject();
            j.endArray();
            j.endObject();
        }
    } else {
        // The concept items by rate: exempt "00", 19 % "01", 5 % "02", 16 % "03".
        const struct
        {
            // The rate is held as text because raw copies it into the document unchanged.
            const char *sku, *base, *tasa;
        } conceptos[] = {{"00", "BASE0", "0"}, {"01", "BASE1", "19"}, {"02", "BASE2", "5"}, {"03", "BASE3", "16"}};
        for (const auto &c : conceptos) {
            // A rate without a base gives no item, and the sku stays tied to the rate instead of
            // counting positions. With BASE1 1000 and BASE2 200 the items are "01" at 1000 with 19
            // and "02" at 200 with 5; with BASE2 alone the only item is still "02".
            if (n(c.base) == 0) continue;
            j.beginObject()
                .value(QStringLiteral("sku"), QLatin1String(c.sku))
                .raw(QStringLiteral("quantity"), QStringLiteral("1"))
                .value(QStringLiteral("description"), d("CONCEPTO"))
                .value(QStringLiteral("measuring-unit"), QStringLiteral("94"))
                .raw(QStringLiteral("price"), texto(n(c.base)))
                .beginArray(QStringLiteral("taxes"))
                .beginObject()
                .value(QStringLiteral("tax-category"), QStringLiteral("IVA"))
                .raw(QStringLiteral("tax-rate"), QLatin1String(c.tasa))
                .endObject()
                .endArray()
                .endObject();
        }
    }
    j.endArray();
    // Closes the support document and then the root; actions, where present, was closed when it
    // was written.
    j.endObject();
    j.endObject();
    return j.text();
}

} // namespace ComposicionFE
