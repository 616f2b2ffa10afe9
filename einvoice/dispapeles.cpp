// DISPAPELES's documents, one function per family it serves. The sales invoice: the neutral
// invoice as its JSON document. The credit note: the neutral note as the same kind of document
// (type 2) with the invoice it corrects, or the month it covers.

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/textwriters.h"
#include "shell/dm.h"

#include <functional>

namespace ComposicionFE {

namespace {

// The buyer as the only element of its list: `comprador` its id, `con_dv` whether its check
// digit goes (a legal person taken by the document's NIT), `postal_si_hay` whether an empty
// postal code is left out.
void adquiriente_dp(JsonWriter &j, const QString &comprador, const ParteFE &p, bool con_dv, bool postal_si_hay = false)
{
    // Only the name and the address are HTML-encoded in this element; the other texts go to the
    // writer as they are read.
    const auto enc = [](const QString &t) { return Tfdm::Htmlencode(t); };
    // The person's data are read again by `comprador` and not taken from `p`, so that a detail
    // customer goes with its own name, address and email. From `p` come just the check digit and
    // the telephone.
    const TerceroFE t = tercero(comprador);
    const Ciudad c = ciudad_tercero(comprador);
    // As in the other provider's documents, "N" gives 2 and anything else, an empty value
    // included, gives 1.
    const QString persona = t.naturaleza == QLatin1String("N") ? QStringLiteral("2") : QStringLiteral("1");
    j.beginArray(QStringLiteral("listaAdquirentes")).beginObject();
    j.raw(QStringLiteral("tipoPersona"), persona);
    j.value(QStringLiteral("nombreCompleto"), enc(t.nombre));
    // The result is written with raw, unquoted, so numero_o_texto has to return something that
    // stands as a JSON value by itself.
    j.raw(QStringLiteral("tipoIdentificacion"), numero_o_texto(t.codigo_id));
    j.value(QStringLiteral("numeroIdentificacion"), comprador);
    // Two conditions have to hold: the caller allows the digit and the person is legal. The digit
    // comes from `p`, not from the customer read above.
    if (con_dv && persona == QLatin1String("1")) j.value(QStringLiteral("digitoverificacion"), p.dv);
    j.raw(QStringLiteral("regimen"), QStringLiteral("48"));
    j.value(QStringLiteral("email"), t.correo);
    j.value(QStringLiteral("telefono"), p.telefono);
    j.value(QStringLiteral("direccion"), enc(t.direccion));
    j.value(QStringLiteral("pais"), c.pais_codigo);
    j.value(QStringLiteral("paisnombre"), c.pais_nombre);
    // The first two digits of a Colombian city code are its department: 11001 gives 11.
    j.value(QStringLiteral("departamento"), c.codigo.left(2));
    j.value(QStringLiteral("nombreDepartamento"), c.departamento);
    j.value(QStringLiteral("ciudad"), c.codigo);
    j.value(QStringLiteral("descripcionCiudad"), c.ciudad);
    // A postal code of blanks alone counts as empty for this test. Without `postal_si_hay` an
    // empty code is still sent, as an empty text, so the member's presence depends on the caller.
    if (!postal_si_hay || !t.postal.trimmed().isEmpty()) j.value(QStringLiteral("codigoPostal"), t.postal);
    j.value(QStringLiteral("envioPorEmailPlataforma"), QStringLiteral("email"));
    j.value(QStringLiteral("Tipoobligacion"), t.responsabilidad);
    if (!t.matricula.isEmpty()) j.value(QStringLiteral("matriculaMercantil"), t.matricula);
    j.endObject().endArray();
}

// A note's withholdings at source, on VAT and ICA (self-withheld), each with its amount: the base
// of the two by its amount `base`, the VAT withholding's `base_iva` as its own text.
void retenciones_dp(JsonWriter &j, const std::function<double(const char *)> &v, double base, double base_iva)
{
    const struct
    {
        // Each row names the tax code, then the columns of its amount and its rate, which `v`
        // looks up by name; a document that calls this has to know those names. The order of the
        // rows is the order of the elements.
        const char *codigo, *valor, *tasa;
        bool sobre_iva;
    } retenciones[] = {{"06", "RTFTEMONTO", "RTFTEPORC", false}, {"05", "RTIVAMONTO", "RTIVAPORC", true}, {"07", "RTICAMONTO", "RTICAPORC", false}};
    // A withholding of zero leaves no element. The base is chosen per row: an RTIVAMONTO of 2850
    // with a `base_iva` of 19000 goes as code 05 over 19000, while codes 06 and 07 go over `base`.
    // The caller must have the tax list open, since only its elements are written here.
    for (const auto &r : retenciones)
        if (v(r.valor) != 0)
            j.beginObject()
                .value(QStringLiteral("codigoImpuestoRetencion"), QLatin1String(r.codigo))
                .raw(QStringLiteral("valorImpuestoRetencion"), texto(v(r.valor)))
                .raw(QStringLiteral("porcentaje"), texto(v(r.tasa)))
                .raw(QStringLiteral("baseimponible"), r.sobre_iva ? texto(base_iva) : monto(base))
                .boolean(QStringLiteral("isAutoRetenido"), true)
                .endObject();
}

// The period a note without its invoice covers: from the start to the end of the date given.
void periodo_dp(JsonWriter &j, const QString &fecha)
{
    // `fecha` must hold the date part alone, because the time and the fixed offset -05:00 are
    // appended to it as text. Both fields carry the same day, so the period is that one day from
    // its first second to its last.
    j.beginArray(QStringLiteral("listaCamposAdicionales"))
        .beginObject()
        .value(QStringLiteral("nombreCampo"), QStringLiteral("PERIODO_FAC_INICIAL"))
        .value(QStringLiteral("fecha"), fecha + QStringLiteral("T00:00:00-05:00"))
        .endObject()
        .beginObject()
        .value(QStringLiteral("nombreCampo"), QStringLiteral("PERIODO_FAC_FINAL"))
        .value(QStringLiteral("fecha"), fecha + QStringLiteral("T23:59:59-05:00"))
        .endObject()
        .endArray();
}

// The extra value as a final discount or a charge, as a share of the document's total without
// it (a total of 0 gives 0.00).
void pie_dp(JsonWriter &j, double extra, double total)
{
    // The total already contains the extra value, so it is taken out to get the amount the share
    // refers to. A total of 110000 with an extra of 10000 gives a base of 100000 and a share of
    // 10.00; a total of 95000 with an extra of -5000 also gives 100000, and a share of 5.00.
    const double base_extra = total - extra;
    // The discount needs the setting besides the negative sign; without it no discount list is
    // written here. Sign and percentage are turned positive, since the list's name already says
    // that it subtracts.
    if (extra < 0 && fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("POS"),
                                        QStringLiteral("DESCUENTO DE PIE DE FACTURA COMO VALOR EXTRA DESPUES DE IVA")) == QLatin1String("SI"))
        j.beginArray(QStringLiteral("listaDescuentos"))
            .beginObject()
            .value(QStringLiteral("codigoDescuento"), QStringLiteral("00"))
            .raw(QStringLiteral("porcentajeDescuento"), monto(division(-extra * 100, base_extra)))
            .raw(QStringLiteral("descuento"), monto(-extra))
            .value(QStringLiteral("descripcion"), QStringLiteral("Descuento final"))
            .endObject()
            .endArray();
    // A positive extra goes as a charge whatever the settings say; an extra of zero writes neither
    // list.
    if (extra > 0) {
        const double propina = conf_facturas("PORCENTAJE DE PROPINA A SUGERIR COMO VALOR EXTRA EN LA FACTURA DE VENTA").trimmed().toDouble();
        j.beginArray(QStringLiteral("listaCargos"))
            .beginObject()
            .value(QStringLiteral("codigoCargo"), QStringLiteral("01"))
            .value(QStringLiteral("descripcion"), propina != 0 ? QStringLiteral("Propina") : QStringLiteral("Valor Extra"))
            .raw(QStringLiteral("porcentajeCargo"), monto(division(extra, base_extra) * 100))
            .raw(QStringLiteral("valorCargo"), monto(extra))
            .endObject()
            .endArray();
    }
}

// What the lines of a family's document differ in: the product name, the members after the
// tax kind (the invoice's foreign-currency fields) and the rate of the national consumption tax.
struct LineasDp
{
    // Must be set: it is called for each line without a test, and an empty std::function throws
    // when called. It returns the name already HTML-encoded, as lineas_dp does not encode it.
    std::function<QString(const LineaFE &)> nombre;
    // May be left empty. It is called while the line's object is open, so it can append members to
    // the same writer, and it has to close whatever it opens.
    std::function<void(const LineaFE &)> tras_tipo;
    // Called just for lines with a national consumption tax amount, so it has to be set when a
    // document can have such lines.
    std::function<double(const LineaFE &)> tasa_inalc;
};

// `f` multiplies the line's base, its total, its VAT or national consumption tax and tax 35. The
// unit price, the discount, the per-unit taxes and tax 34 are written without it.
void lineas_dp(JsonWriter &j, const QList<LineaFE> &lineas, double f, const LineasDp &o)
{
    const auto enc = [](const QString &t) { return Tfdm::Htmlencode(t); };
    j.beginArray(QStringLiteral("listaDetalle"));
    for (const LineaFE &l : lineas) {
        const double cant = l.cantidad;
        j.beginObject();
        j.value(QStringLiteral("codigoproducto"), l.articulo);
        j.raw(QStringLiteral("tipocodigoproducto"), QStringLiteral("999"));
        j.value(QStringLiteral("nombreProducto"), o.nombre(l));
        if (!l.referencia.isEmpty()) j.value(QStringLiteral("referencia"), enc(l.referencia));
        j.raw(QStringLiteral("cantidad"), texto(l.cantidad));
        j.raw(QStringLiteral("unidadmedida"), QStringLiteral("94"));
        // The line's subtotal includes the taxes 34 and 35, which are taken out to reach the price
        // without taxes: 12000 with 500 and 1500 of them gives 10000 before the factor. The same
        // figure is the base of the line's main tax and of tax 35 below.
        const double base = (l.subtotal - l.azucarada - l.ultraprocesado) * f;
        j.raw(QStringLiteral("preciosinimpuestos"), monto(base));
        j.raw(QStringLiteral("preciototal"), monto(l.total * f));
        // A commercial sample: no price, or given away whole; without a price it is valued at the
        // article's smallest fixed price.
        const bool regalo = l.descuento_porc == 100;
        // A price of exactly 0 or a discount of exactly 100 makes a sample; a discount of 99.9
        // stays an ordinary discounted sale.
        const bool muestra = l.precio == 0 || regalo;
        QString unitario = texto(l.precio);
        // Only the line without a price is valued from the database; one given away by its
        // discount keeps its own price as unit value.
        if (muestra && !regalo) {
            const QVariant fijo = fdm->Velmora.scalar(
                QStringLiteral("SELECT MIN(PRAR_FIJO) FROM PRECIOS_ARTICULO WHERE ARTI_COD = ? AND PRAR_FIJO <> 0"), {l.articulo});
            // MIN over no rows gives one row with NULL, so an article without a fixed price
            // arrives here as null and is valued at 1.00 instead of 0.
            unitario = fijo.isNull() || numero(fijo) == 0 ? QStringLiteral("1.00") : texto(numero(fijo));
        }
        j.raw(QStringLiteral("valorunitario"), unitario);
        // Ordinary lines carry neither member; a sample carries both.
        if (muestra) j.raw(QStringLiteral("muestracomercial"), QStringLiteral("2")).raw(QStringLiteral("muestracomercialcodigo"), QStringLiteral("1"));
        // The excluded tariff is tested before the rate, because an excluded line can also have a
        // rate of 0 and would otherwise be sent as 3. The outcome is 2 for excluded, 3 for a zero
        // rate and 1 for a taxed line.
        j.raw(QStringLiteral("tipoImpuesto"), tarifa_excluida(l.tarifa)  ? QStringLiteral("2")
                                              : l.iva_porc == 0 ? QStringLiteral("3")
                                                                    : QStringLiteral("1"));
        // The document's own members go here, between the tax kind and the discounts; moving the
        // call changes their place in the JSON.
        if (o.tras_tipo) o.tras_tipo(l);
        if (l.descuento_porc != 0 || l.descuento_factura_porc != 0) {
            // The line's discount and its part of the invoice's discount are added, not applied
            // one after the other. With 10 and 5 the rate is 15.00, and 2 units at 10000 give a
            // discount of 3000.00.
            const double p = l.descuento_porc != 0 ? l.descuento_porc + l.descuento_factura_porc : l.descuento_factura_porc;
            j.beginArray(QStringLiteral("listaDescuentos"))
                .beginObject()
                .value(QStringLiteral("codigoDescuento"), QStringLiteral("00"))
                .raw(QStringLiteral("porcentajeDescuento"), monto(p))
                .raw(QStringLiteral("descuento"), monto(cant * l.precio * p / 100))
                .value(QStringLiteral("descripcion"), QStringLiteral("Descuento item"))
                .endObject()
                .endArray();
        }
        j.beginArray(QStringLiteral("listaImpuestos"));
        const bool inalc = l.inalc != 0;
        // A line has one main tax: 04 when it carries national consumption tax, otherwise 01 for
        // VAT. The rate, the amount and the code follow the same flag, so they cannot mix. A line
        // without either tax still gets an 01 element, with its VAT rate and an amount of zero.
        j.beginObject()
            .value(QStringLiteral("codigoImpuestoRetencion"), inalc ? QStringLiteral("04") : QStringLiteral("01"))
            .raw(QStringLiteral("porcentaje"), inalc ? texto(o.tasa_inalc(l)) : texto(l.iva_porc))
            .raw(QStringLiteral("valorImpuestoRetencion"), monto((inalc ? l.inalc : l.iva) * f))
            .raw(QStringLiteral("baseimponible"), monto(base))
            .boolean(QStringLiteral("isAutoRetenido"), false)
            .endObject();
        // Per-unit taxes; a quantity of 0 gives a per-unit base of 0.00.
        const auto por_unidad = [&](const char *codigo, double valor) {
            if (valor == 0) return;
            j.beginObject()
                .value(QStringLiteral("codigoImpuestoRetencion"), QLatin1String(codigo))
                .raw(QStringLiteral("porcentaje"), QStringLiteral("0"))
                .raw(QStringLiteral("baseimponible"), monto(division(valor, cant)))
                .raw(QStringLiteral("valorImpuestoRetencion"), texto(valor))
                .boolean(QStringLiteral("isAutoRetenido"), false)
                .endObject();
        };
        // For these two the base member holds the tax per unit and the rate is a fixed 0: a
        // consumption tax of 600 on 12 units goes as a base of 50.00 and an amount of 600.
        por_unidad("02", l.consumo);
        por_unidad("10", l.bolsa);
        // Tax 34 is charged by quantity, so its members are used differently from a percentage
        // tax: `porcentaje` carries the unit value and `baseimponible` the quantity it applies to.
        if (l.azucarada != 0)
            j.beginObject()
                .value(QStringLiteral("codigoImpuestoRetencion"), QStringLiteral("34"))
                .raw(QStringLiteral("porcentaje"), texto(l.azucarada_unit))
                .raw(QStringLiteral("baseimponible"), monto(l.azucarada_cant))
                .raw(QStringLiteral("valorImpuestoRetencion"), texto(l.azucarada))
                .boolean(QStringLiteral("isAutoRetenido"), false)
                .endObject();
        // Tax 35 is a true percentage on the line's price without taxes, so it shares `base` with
        // the main tax, with the factor already in it.
        if (l.ultraprocesado != 0)
            j.beginObject()
                .value(QStringLiteral("codigoImpuestoRetencion"), QStringLiteral("35"))
                .raw(QStringLiteral("porcentaje"), texto(l.ultraprocesado_porc))
                .raw(QStringLiteral("valorImpuestoRetencion"), monto(l.ultraprocesado * f))
                .raw(QStringLiteral("baseimponible"), monto(base))
                .boolean(QStringLiteral("isAutoRetenido"), false)
                .endObject();
        j.endArray();
        j.endObject();
    }
    j.endArray();
}

// What the document's tax list reads of its lines: the quantities of the consumption tax and the
// bags, and the sugary-drink and ultra-processed aggregates.
struct SumasDp
{
    // Divisors for the per-unit base of the taxes 02 and 10. A field of this struct is read only
    // when the matching total is not zero, so a caller can leave the others at 0.
    double consumo = 0, bolsas = 0;
    // The highest unit value among the lines and the sum of their quantities, not an average.
    double azucarada_unidad = 0, azucarada_cantidad = 0;
    // The sum of the lines' bases and the highest rate found among them.
    double ultraprocesado_base = 0, ultraprocesado_porc = 0;
};

// Writes the document's whole tax list, opening and closing it. The amounts come from `tot`; `s`
// supplies what the totals lack, so it has to be filled before the call.
void impuestos_dp(JsonWriter &j, const TotalesFE &tot, const SumasDp &s)
{
    j.beginArray(QStringLiteral("listaImpuestos"));
    // The members come as a list of pairs and not as a map because their order differs from tax to
    // tax and is kept in the output. The values are written raw, so each has to be a finished
    // number.
    const auto entrada = [&](const QString &codigo, const QList<QPair<QString, QString>> &miembros, bool autoretenido) {
        j.beginObject().value(QStringLiteral("codigoImpuestoRetencion"), codigo);
        for (const auto &m : miembros) j.raw(m.first, m.second);
        j.boolean(QStringLiteral("isAutoRetenido"), autoretenido).endObject();
    };
    // The base is tested and not the tax: at a rate of 0 the tax is zero too, and a test on it
    // would drop the zero-rate element.
    const auto iva = [&](const SumaIva &x, const QString &porc) {
        if (x.base == 0) return;
        entrada(QStringLiteral("01"),
                {{QStringLiteral("valorImpuestoRetencion"), monto(x.iva)},
                 {QStringLiteral("porcentaje"), porc},
                 {QStringLiteral("baseimponible"), monto(x.base)}},
                false);
    };
    iva(suma_iva_cero(tot.bases, true), QStringLiteral("0"));
    iva(suma_iva(tot.bases, codigos_tarifa(19), true), QStringLiteral("19"));
    iva(suma_iva(tot.bases, codigos_tarifa(5), true), QStringLiteral("5"));
    // The rate is written as a fixed 8 here, while the lines take theirs from tasa_inalc.
    if (tot.base_inalc != 0)
        entrada(QStringLiteral("04"),
                {{QStringLiteral("valorImpuestoRetencion"), monto(tot.inalc)},
                 {QStringLiteral("porcentaje"), QStringLiteral("8")},
                 {QStringLiteral("baseimponible"), monto(tot.base_inalc)}},
                false);
    // The document's tax is divided by the quantity in `s.consumo` to get the unit base: 1200 over
    // 24 units gives 50.00, beside the full 1200. The rate stays 0 because the tax is not a
    // percentage.
    if (tot.consumo != 0)
        entrada(QStringLiteral("02"),
                {{QStringLiteral("porcentaje"), QStringLiteral("0")},
                 {QStringLiteral("baseimponible"), monto(division(tot.consumo, s.consumo))},
                 {QStringLiteral("valorImpuestoRetencion"), texto(tot.consumo)}},
                false);
    if (tot.bolsa != 0)
        entrada(QStringLiteral("10"),
                {{QStringLiteral("porcentaje"), QStringLiteral("0")},
                 {QStringLiteral("baseimponible"), monto(division(tot.bolsa, s.bolsas))},
                 {QStringLiteral("valorImpuestoRetencion"), texto(tot.bolsa)}},
                false);
    // As on the lines, the rate member carries the unit value and the base member the quantity.
    if (tot.azucarada != 0)
        entrada(QStringLiteral("34"),
                {{QStringLiteral("porcentaje"), texto(s.azucarada_unidad)},
                 {QStringLiteral("baseimponible"), monto(s.azucarada_cantidad)},
                 {QStringLiteral("valorImpuestoRetencion"), texto(tot.azucarada)}},
                false);
    if (tot.ultraprocesado != 0)
        entrada(QStringLiteral("35"),
                {{QStringLiteral("valorImpuestoRetencion"), monto(tot.ultraprocesado)},
                 {QStringLiteral("baseimponible"), monto(s.ultraprocesado_base)},
                 {QStringLiteral("porcentaje"), monto(s.ultraprocesado_porc)}},
                false);
    // The subtotal includes the consumption tax, which is not part of the income withheld on:
    // 105000 with 5000 of consumption tax gives a base of 100000.00. It is made into text once,
    // for the two withholdings that share it.
    const QString base_rete = monto(tot.subtotal - tot.consumo);
    const auto retencion = [&](const char *codigo, const RetencionFE &r, const QString &base) {
        if (r.monto == 0) return;
        entrada(QLatin1String(codigo),
                {{QStringLiteral("valorImpuestoRetencion"), texto(r.monto)},
                 {QStringLiteral("porcentaje"), texto(r.porcentaje)},
                 {QStringLiteral("baseimponible"), base}},
                true);
    };
    retencion("06", tot.fuente, base_rete);
    // The VAT withholding alone is based on the document's VAT. All three are marked as
    // self-withheld, unlike the taxes above.
    retencion("05", tot.iva_retenido, texto(tot.iva));
    retencion("07", tot.ica, base_rete);
    j.endArray();
}

} // namespace

// Builds the invoice by appending to one writer from top to bottom: identification, buyer,
// payment, additional fields, extra value, lines and taxes. The neutral invoice from lea_factura
// supplies most of it, and the database is asked for what that does not hold. The helpers write
// into the object left open here, so their calls must stay between its beginObject and its
// endObject.
QString factura_dispapeles(const DocumentoFE &doc)
{
    const FacturaFE fe = lea_factura(doc);
    const qlonglong id = doc.id.toLongLong();
    // This flag acts in three places below: the document is not sent to the authority, its type
    // becomes 5 and it carries a reference to itself.
    const bool contingencia = doc.contingencia.trimmed() == QLatin1String("S");
    const auto enc = [](const QString &t) { return Tfdm::Htmlencode(t); };
    const QString nit = fe.comprador.nit;
    // Computed once because a contingency invoice also names its own number as the modified one,
    // and the two have to agree.
    const QString consecutivo = numero_o_texto(numero_documento(doc));
    JsonWriter j(kCrLf);
    j.beginObject();
    // The company and the user are read from the settings; the password and the token arrive with
    // `doc`.
    j.value(QStringLiteral("idEmpresa"), conf_facturas("ID EMPRESA DISPAPELES"));
    j.value(QStringLiteral("usuario"), conf_facturas("USUARIO DISPAPELES"));
    j.value(QStringLiteral("contrasenia"), doc.token_clave);
    j.value(QStringLiteral("token"), doc.token_empresa);
    j.value(QStringLiteral("version"), QStringLiteral("21"));
    j.value(QStringLiteral("prefijo"), fe.cabecera.prefijo);
    j.raw(QStringLiteral("consecutivo"), consecutivo);
    j.value(QStringLiteral("fechafacturacion"), fecha_guiones(fe.cabecera.fecha) + QLatin1Char('T') + hora(fe.cabecera.hora));
    j.value(QStringLiteral("idErp"), QString());
    j.raw(QStringLiteral("CantidadLineas"), texto(fe.cabecera.items));
    // The point of sale's own customer and a contingency numbering are not sent to the authority.
    const QString nit_pv =
        texto(fdm->Velmora.scalar(QStringLiteral("SELECT TERC_NIT FROM PUNTO_VENTA WHERE PTVT_ID = ?"), {fe.cabecera.punto_venta})).trimmed();
    // An empty NIT at the point of sale must not match an empty buyer, hence the first test. &&
    // binds before || and both before the conditional, so the answer is NO for either reason.
    j.value(QStringLiteral("aplicafel"),
            (!nit_pv.isEmpty() && nit_pv == nit.trimmed()) || contingencia ? QStringLiteral("NO") : QStringLiteral("SI"));
    j.value(QStringLiteral("codigovendedor"), fe.cabecera.vendedor);
    j.value(QStringLiteral("nombrevendedor"), fe.cabecera.nombre_vendedor);
    // Branch 0 stands for no branch, and the member is then left out.
    if (fdm->sucursal != 0) j.value(QStringLiteral("sucursal"), QString::number(fdm->sucursal));
    const QString &orden = fe.cabecera.orden;
    if (!orden.isEmpty())
        j.beginArray(QStringLiteral("listaOrdenesCompras")).beginObject().value(QStringLiteral("ordencompra"), orden).endObject().endArray();

    // The buyer: the detail customer with its key, else the invoice's.
    const QString paciente = fe.cabecera.paciente.trimmed();
    // Both the setting and a non-blank detail customer are needed. The id chosen here decides
    // whose name, address and email adquiriente_dp reads, and through the country also the type of
    // the document.
    const bool detalle =
        conf_facturas("ENVIAR NOTIFICACION FACTURA ELECTRONICA AL CORREO DE DETALLE DEL CLIENTE") == QLatin1String("SI") && !paciente.isEmpty();
    const QString comprador = detalle ? paciente : nit;
    adquiriente_dp(j, comprador, fe.comprador, true);
    // Read again because adquiriente_dp keeps its own copy; the country is needed for the type
    // below.
    const Ciudad c = ciudad_tercero(comprador);

    // Contingency wins over the country. After it, a buyer in Colombia gives 1 and any other
    // country code, an empty one included, gives 4.
    const QString tipo = contingencia ? QStringLiteral("5") : c.pais_codigo == QLatin1String("CO") ? QStringLiteral("1") : QStringLiteral("4");
    j.value(QStringLiteral("tipodocumento"), tipo);
    // Type 4 has a template of its own, 19; the other types use the one that comes with `doc`.
    j.raw(QStringLiteral("codigoPlantillaPdf"), tipo == QLatin1String("4") ? QStringLiteral("19") : numero_o_texto(doc.rg_plan));
    const QString tipofe = factura(doc, "FACT_TIPOFE").trimmed();
    // Only "9" is padded to two digits; the other operation types go as stored.
    j.value(QStringLiteral("tipoOperacion"), tipofe == QLatin1String("9") ? QStringLiteral("09") : tipofe);
    // A contingency invoice names itself as the modified one, with its own prefix and number and
    // the type 5.
    if (contingencia)
        j.beginArray(QStringLiteral("listaFacturasModificadas"))
            .beginObject()
            .value(QStringLiteral("tipoDocumentoFacturaModificada"), QStringLiteral("5"))
            .value(QStringLiteral("prefijoFacturaModificada"), fe.cabecera.prefijo)
            .raw(QStringLiteral("consecutivoFacturaModificada"), consecutivo)
            .endObject()
            .endArray();

    const double trm = fe.cabecera.trm, extra = fe.totales.extra, total = fe.totales.total;
    // A rate of exactly 1 means that the invoice is in pesos. This flag governs the exchange
    // members of the payment, the converted totals and the foreign amounts on the lines.
    const bool divisa = trm != 1;
    // The subtotal carries the consumption and bag taxes, which are not part of the gross amount.
    // With a subtotal of 100000, 2000 of consumption, 100 of bags, a discount of 5000 and an
    // additional value of 1000, the gross is 93900.
    const double bruto = fe.totales.subtotal - fe.totales.consumo - fe.totales.bolsa - fe.totales.descuento + fe.totales.adicional;
    j.beginObject(QStringLiteral("pago"));
    j.value(QStringLiteral("moneda"), QStringLiteral("COP"));
    j.raw(QStringLiteral("totalimportebruto"), monto(bruto));
    j.raw(QStringLiteral("totalbaseimponible"), monto(bruto));
    // The extra value is taken out because it travels apart, as a total discount or a total
    // charge: a total of 112000 with an extra of 2000 and no additional value gives 110000.00.
    j.raw(QStringLiteral("totalbaseconimpuestos"), monto(total + fe.totales.adicional - extra));
    j.raw(QStringLiteral("totalfactura"), texto(fe.totales.total));
    j.raw(QStringLiteral("tipocompra"), contado(doc) ? QStringLiteral("1") : QStringLiteral("2"));
    j.raw(QStringLiteral("periododepagoa"), texto(fe.cabecera.dias_vence));
    j.value(QStringLiteral("fechavencimiento"), fecha_guiones(fe.cabecera.vence));
    // The currency above stays COP even then; a foreign invoice adds its rate, the date of the
    // rate and the code of its currency.
    if (divisa) {
        j.value(QStringLiteral("trm"), monto(trm));
        j.value(QStringLiteral("fechaTasaCambio"), fecha_guiones(fe.cabecera.fecha));
        j.value(QStringLiteral("codigoMonedaCambio"), fe.cabecera.moneda);
    }
    // The sign of the extra decides the member, and the amount goes positive in both. They have to
    // tell the same story as the lists pie_dp writes from the same `extra`.
    if (extra < 0) j.raw(QStringLiteral("totalDescuento"), monto(-extra));
    if (extra > 0) j.raw(QStringLiteral("totalCargos"), monto(extra));
    j.endObject();

    const QString obs = fe.notas, pie = observacion_fel(1), cabeza = observacion_fel(2);
    // Writes one element, so a listaCamposAdicionales has to be open when it is called. It serves
    // the document's list here and, through tras_tipo, the list inside each line.
    const auto campo = [&](const QString &nombre, const QString &valor, int orden_campo) {
        j.beginObject()
            .value(QStringLiteral("nombreCampo"), nombre)
            .value(QStringLiteral("valorCampo"), valor)
            .raw(QStringLiteral("seccion"), QStringLiteral("0"))
            .raw(QStringLiteral("orden"), QString::number(orden_campo))
            .endObject();
    };
    // The condition repeats the tests inside, so that the list is not opened when it would be
    // empty; a new field added below needs its test here too.
    if (divisa || !obs.isEmpty() || !pie.isEmpty() || !cabeza.isEmpty()) {
        j.beginArray(QStringLiteral("listaCamposAdicionales"));
        if (!obs.isEmpty()) campo(QStringLiteral("observacion"), obs, 0);
        if (!cabeza.isEmpty()) campo(QStringLiteral("empresa"), cabeza, 0);
        if (!pie.isEmpty()) campo(QStringLiteral("pago"), pie, 0);
        if (divisa) {
            // Despite the field names, the amounts are divided by the rate: 8000000 at a rate of
            // 4000 gives 2000.00.
            const auto cop = [&](double valor) { return monto(division(valor, trm)); };
            campo(QStringLiteral("TotalesCop.FctConvCop"), monto(trm), 0);
            campo(QStringLiteral("TotalesCop.MonedaCop"), fe.cabecera.moneda, 0);
            campo(QStringLiteral("TotalesCop.SubTotalCop"), cop(fe.totales.subtotal), 0);
            campo(QStringLiteral("TotalesCop.MntDctoCop"), cop(fe.totales.descuento), 0);
            campo(QStringLiteral("TotalesCop.MntRcgoCop"), cop(fe.totales.extra), 0);
            campo(QStringLiteral("TotalesCop.TotalBrutoFacturaCop"), cop(fe.totales.subtotal), 0);
            campo(QStringLiteral("TotalesCop.TotIvaCop"), cop(fe.totales.iva), 0);
            campo(QStringLiteral("TotalesCop.TotalNetoFacturaCop"), cop(fe.totales.total), 0);
            campo(QStringLiteral("TotalesCop.VlrPagarCop"), cop(fe.totales.total), 0);
        }
        j.endArray();
    }
    // A payment form without a code of its own falls back to 1.
    const QString medio = medio_pago_dian(fe.cabecera.forma_pago);
    j.beginArray(QStringLiteral("listaMediosPagos"))
        .beginObject()
        .raw(QStringLiteral("medioPago"), medio.isEmpty() ? QStringLiteral("1") : numero_o_texto(medio))
        .endObject()
        .endArray();
    // Comes after the payment object is closed, since its lists are members of the document and
    // not of `pago`.
    pie_dp(j, extra, total);

    // The factor multiplies line amounts inside lineas_dp; the document's totals above are written
    // without it.
    const double f = factor_de(doc);
    LineasDp o;
    // The lot and its expiry are appended after the encoding, set off by a tab, and only when the
    // line has a lot: description, tab, "lote:", the lot, " F.V.:" and the date.
    o.nombre = [&](const LineaFE &l) {
        QString nombre = enc(l.descripcion);
        if (!l.lote.isEmpty()) nombre += QStringLiteral("\tlote:") + l.lote + QStringLiteral(" F.V.:") + l.vence_lote;
        return nombre;
    };
    // Returns before opening the list, so a peso invoice gets no empty one. The lambda holds `j`,
    // `campo` and `trm` by reference, which is valid because lineas_dp runs while they are still
    // in scope.
    o.tras_tipo = [&](const LineaFE &l) {
        if (!divisa) return;
        j.beginArray(QStringLiteral("listaCamposAdicionales"));
        campo(QStringLiteral("Vlrunitariootradivisa"), monto(division(l.precio, trm)), 20);
        campo(QStringLiteral("Vlrsubtotalotradivisa"), monto(division(l.subtotal, trm)), 20);
        j.endArray();
    };
    // The invoice's line already carries its rate, so no query is needed here, unlike in the
    // credit note.
    o.tasa_inalc = [](const LineaFE &l) { return l.inalc_porc; };
    lineas_dp(j, fe.lineas, f, o);

    // The document's taxes and withholdings.
    const QString bolsa = conf_pos("CODIGO ARTICULO PARA LAS BOLSAS DE EMPAQUE A FACTURAR");
    // A comparison operator cannot be a bound parameter, so it is put into the text with arg; the
    // two calls below pass "<>" and "=". The query groups by article and selectRow reads one row,
    // so with "<>" the quantity is that of one article, not of all of them. value(0) gives a null
    // variant when no row is found.
    const auto cantidad = [&](const char *comparacion) {
        return numero(fdm->Velmora
                          .selectRow(QStringLiteral("SELECT SUM(FADE_CANT) FROM FACTURAS_DETALLE WHERE FACT_ID = ? AND FADE_CONSUMO <> 0 "
                                                    "AND ARTI_COD %1 ? GROUP BY ARTI_COD")
                                         .arg(QLatin1String(comparacion)),
                                     {id, bolsa})
                          .value(0));
    };
    SumasDp s;
    // Each query runs only when its total is not zero, under the same conditions impuestos_dp uses
    // to read the result.
    if (fe.totales.consumo != 0) s.consumo = cantidad("<>");
    if (fe.totales.bolsa != 0) s.bolsas = cantidad("=");
    if (fe.totales.azucarada != 0) {
        // The line figures of tax 34 come from the procedure that lists the invoice's lines: the
        // highest unit value and the sum of the quantities.
        const QVariantList r =
            fdm->Velmora.selectRow(QStringLiteral("SELECT MAX(ITIMPBAU), SUM(ITIMPBAC) FROM IMPR_FACTURA(?, 'N')"), {id});
        s.azucarada_unidad = numero(r.value(0));
        s.azucarada_cantidad = numero(r.value(1));
    }
    if (fe.totales.ultraprocesado != 0) {
        // The base is rebuilt from the stored line totals by taking out tax 35 and the VAT: a
        // total of 13900 with 2000 and 1900 gives 10000. The sum runs over all the invoice's
        // lines, and the rate is the highest one.
        const QVariantList r = fdm->Velmora.selectRow(
            QStringLiteral("SELECT SUM(FADE_TOTAL - FADE_IMPUPM - FADE_IVAMONTO), MAX(FADE_IMPUPP) FROM FACTURAS_DETALLE WHERE FACT_ID = ?"), {id});
        s.ultraprocesado_base = numero(r.value(0));
        s.ultraprocesado_porc = numero(r.value(1));
    }
    // Has to follow the block above, which fills `s`; called earlier, the unit bases and the
    // quantities would still be zero.
    impuestos_dp(j, fe.totales, s);
    j.endObject();
    return j.text();
}

// Follows the invoice's path with the note's own rules: a reference or a period in place of the
// contingency, fixed payment terms, and quantities read from the return's detail lines.
QString nota_credito_dispapeles(const DocumentoFE &doc)
{
    const NotaFE nota = lea_nota(doc);
    // `fe`, `ref` and `tot` are references into `nota`, which therefore has to live until the text
    // is returned.
    const FacturaFE &fe = nota.documento;
    const ReferenciaFE &ref = nota.referencia;
    const TotalesFE &tot = fe.totales;
    const qlonglong id = doc.id.toLongLong();
    const auto enc = [](const QString &t) { return Tfdm::Htmlencode(t); };
    const QString nit = fe.comprador.nit;
    JsonWriter j(kCrLf);
    j.beginObject();
    j.value(QStringLiteral("idEmpresa"), conf_facturas("ID EMPRESA DISPAPELES"));
    j.value(QStringLiteral("usuario"), conf_facturas("USUARIO DISPAPELES"));
    j.value(QStringLiteral("contrasenia"), doc.token_clave);
    j.value(QStringLiteral("token"), doc.token_empresa);
    j.value(QStringLiteral("version"), QStringLiteral("21"));
    j.value(QStringLiteral("prefijo"), fe.cabecera.prefijo);
    j.raw(QStringLiteral("consecutivo"), numero_o_texto(fe.cabecera.numero));
    j.value(QStringLiteral("fechafacturacion"), fecha_guiones(fe.cabecera.fecha) + QLatin1Char('T') + hora(fe.cabecera.hora));
    j.value(QStringLiteral("idErp"), QString());
    j.raw(QStringLiteral("CantidadLineas"), texto(fe.cabecera.items));
    // The point of sale's own customer is not sent to the authority.
    const QString nit_pv =
        texto(fdm->Velmora.scalar(QStringLiteral("SELECT TERC_NIT FROM PUNTO_VENTA WHERE PTVT_ID = ?"), {fe.cabecera.punto_venta})).trimmed();
    // No contingency here: only the match with the point of sale's own customer gives NO, and an
    // empty NIT there does not match.
    j.value(QStringLiteral("aplicafel"), !nit_pv.isEmpty() && nit_pv == nit.trimmed() ? QStringLiteral("NO") : QStringLiteral("SI"));
    j.value(QStringLiteral("codigovendedor"), fe.cabecera.vendedor);
    j.value(QStringLiteral("nombrevendedor"), fe.cabecera.nombre_vendedor);
    if (fdm->sucursal != 0) j.value(QStringLiteral("sucursal"), QString::number(fdm->sucursal));

    // The buyer: the detail customer with its key, else the return's.
    const QString paciente = fe.cabecera.paciente.trimmed();
    const bool detalle =
        conf_facturas("ENVIAR NOTIFICACION FACTURA ELECTRONICA AL CORREO DE DETALLE DEL CLIENTE") == QLatin1String("SI") && !paciente.isEmpty();
    const QString comprador = detalle ? paciente : nit;
    // The check digit in `fe.comprador` belongs to the return's customer, so it is not sent when
    // the detail customer takes its place.
    adquiriente_dp(j, comprador, fe.comprador, !detalle);

    j.value(QStringLiteral("tipodocumento"), QStringLiteral("2"));
    j.raw(QStringLiteral("codigoPlantillaPdf"), QStringLiteral("7"));
    // The two kinds of note exclude each other: 22 goes with a period and 20 with the invoice it
    // corrects.
    if (ref.sin_referencia) {
        // A note without an invoice covers the day of the invoice's date.
        const QString d = ref.fila ? fecha_guiones(ref.fila->fecha) : QString();
        j.value(QStringLiteral("tipoOperacion"), QStringLiteral("22"));
        periodo_dp(j, d);
    } else {
        // `ref.fila` can be missing even here, so each use tests it first; the prefix then goes as
        // an empty text and the number is formed from one.
        j.value(QStringLiteral("tipoOperacion"), QStringLiteral("20"));
        j.beginArray(QStringLiteral("listaFacturasModificadas"))
            .beginObject()
            .value(QStringLiteral("tipoDocumentoFacturaModificada"), QStringLiteral("1"))
            .value(QStringLiteral("prefijoFacturaModificada"), ref.fila ? ref.fila->prefijo : QString())
            .raw(QStringLiteral("consecutivoFacturaModificada"), numero_o_texto(ref.fila ? sin_ceros(ref.fila->numero) : QString()))
            .endObject()
            .endArray();
    }
    // 2 when the note covers the whole invoice, 1 when it covers a part.
    j.raw(QStringLiteral("tiponota"), nota.completa() ? QStringLiteral("2") : QStringLiteral("1"));

    const double extra = tot.extra, total = tot.total;
    const double trm = fe.cabecera.trm;
    // The same formula as the invoice's gross amount; a change in one has to be made in the other
    // for a note to mirror its invoice.
    const double bruto = tot.subtotal - tot.consumo - tot.bolsa - tot.descuento + tot.adicional;
    j.beginObject(QStringLiteral("pago"));
    j.value(QStringLiteral("moneda"), QStringLiteral("COP"));
    j.raw(QStringLiteral("totalimportebruto"), monto(bruto));
    j.raw(QStringLiteral("totalbaseimponible"), monto(bruto));
    j.raw(QStringLiteral("totalbaseconimpuestos"), monto(total + tot.adicional - extra));
    j.raw(QStringLiteral("totalfactura"), texto(total));
    // A note has no terms of its own: it goes as a cash purchase with 0 days, due on its own date.
    j.raw(QStringLiteral("tipocompra"), QStringLiteral("1"));
    j.raw(QStringLiteral("periododepagoa"), QStringLiteral("0"));
    j.value(QStringLiteral("fechavencimiento"), fecha_guiones(fe.cabecera.fecha));
    if (trm != 1) {
        j.value(QStringLiteral("trm"), monto(trm));
        j.value(QStringLiteral("fechaTasaCambio"), fecha_guiones(fe.cabecera.fecha));
        // The currency's ISO code is looked up through the return's own row. When none is found
        // only this member is left out; the rate and its date still go.
        const QString iso = texto(fdm->Velmora.scalar(QStringLiteral("SELECT M.TIMO_CODISO FROM DEVOLUCIONES_VENTAS D, TIPOS_MONEDA M "
                                                                     "WHERE D.DEVT_ID = ? AND D.DEVT_MONEDA = M.TIMO_COD"),
                                                      {id}))
                                .trimmed();
        if (!iso.isEmpty()) j.value(QStringLiteral("codigoMonedaCambio"), iso);
    }
    // Here the two totals go as quoted text, where the invoice writes them as numbers.
    if (extra < 0) j.value(QStringLiteral("totalDescuento"), monto(-extra));
    if (extra > 0) j.value(QStringLiteral("totalCargos"), monto(extra));
    j.endObject();
    j.beginArray(QStringLiteral("listaMediosPagos")).beginObject().raw(QStringLiteral("medioPago"), QStringLiteral("1")).endObject().endArray();

    pie_dp(j, extra, total);

    // The note's factor comes with its header, while the invoice asks factor_de for it.
    const double f = fe.cabecera.factor;
    // tras_tipo is left unset, so the note's lines get no foreign-currency fields; lineas_dp tests
    // it before calling.
    LineasDp o;
    o.nombre = [&](const LineaFE &l) { return enc(l.descripcion); };
    // The rate is read from the article's own record, one query for each line that carries the
    // tax.
    o.tasa_inalc = [](const LineaFE &l) {
        return numero(fdm->Velmora.scalar(QStringLiteral("SELECT ARTI_INALC FROM ARTICULO WHERE ARTI_COD = ?"), {l.articulo}));
    };
    lineas_dp(j, fe.lineas, f, o);
    // The note's remarks go as a plain member of the document, not as an additional field as in
    // the invoice.
    if (!fe.notas.isEmpty()) j.value(QStringLiteral("observacion"), fe.notas);

    // The note's taxes and withholdings; the bag's quantity by its article alone (its lines carry
    // the bag tax, not the consumption tax).
    const QString bolsa = conf_pos("CODIGO ARTICULO PARA LAS BOLSAS DE EMPAQUE A FACTURAR");
    SumasDp s;
    if (tot.consumo != 0) {
        // The quantity of the first article with consumption tax (the bag article left out); without
        // one the tax itself.
        const double q = numero(fdm->Velmora
                                    .selectRow(QStringLiteral("SELECT CAST(SUM(DVDE_CANT) AS NUMERIC(18,4)) FROM DEVOLUCIONES_VENTAS_DETALLE "
                                                              "WHERE DEVT_ID = ? AND DVDE_CONSUMO <> 0 AND ARTI_COD <> ? GROUP BY ARTI_COD"),
                                               {id, bolsa})
                                    .value(0));
        // impuestos_dp divides the tax by this value, and a division by 0 would give 0.00. With 1
        // in its place a tax of 1200 keeps a base of 1200.00.
        s.consumo = q == 0 ? 1 : q;
    }
    if (tot.bolsa != 0)
        s.bolsas = numero(fdm->Velmora.scalar(QStringLiteral("SELECT CAST(SUM(DVDE_CANT) AS NUMERIC(18,4)) FROM DEVOLUCIONES_VENTAS_DETALLE "
                                                             "WHERE DEVT_ID = ? AND ARTI_COD = ?"),
                                              {id, bolsa}));
    // These come from the lines already read, without a query. Two lines with unit values 35 and
    // 55 and quantities 10 and 4 give 55 and 14. Without tax 34 in the total the result is not
    // read.
    for (const LineaFE &l : fe.lineas) {
        s.azucarada_unidad = qMax(s.azucarada_unidad, l.azucarada_unit);
        s.azucarada_cantidad += l.azucarada_cant;
    }
    // Tax 35 and the VAT are taken out of the line totals, as in the invoice, here with the sum
    // cast to 2 decimals.
    if (tot.ultraprocesado != 0) {
        const QVariantList r = fdm->Velmora.selectRow(
            QStringLiteral("SELECT CAST(SUM(DVDE_TOTAL - DVDE_IMPUPM - DVDE_IVAMONTO) AS NUMERIC(18,2)), MAX(DVDE_IMPUPP) FROM "
                           "DEVOLUCIONES_VENTAS_DETALLE WHERE DEVT_ID = ?"),
            {id});
        s.ultraprocesado_base = numero(r.value(0));
        s.ultraprocesado_porc = numero(r.value(1));
    }
    impuestos_dp(j, tot, s);
    j.endObject();
    return j.text();
}

} // namespace ComposicionFE

namespace ComposicionFE {

// The customer debit and credit notes (document type 3 both): one message with one detail line,
// the note's taxes and withholdings, the invoice it modifies or the month it covers, and its own
// currency; every text JSON-escaped, the three the provider decodes also HTML-encoded.
QString nota_cliente_dispapeles(const DocumentoFE &doc)
{
    // The note's columns are read by name, as text through `d` and as numbers through `v`; both
    // refer to `n`, which has to outlive them.
    const NotaClienteFE n = nota_cliente(doc);
    const auto d = [&](const char *c) { return n.d(c); };
    const auto v = [&](const char *c) { return n.n(c); };
    const auto enc = [](const QString &t) { return Tfdm::Htmlencode(t); };
    // Runs before anything is written, so what follows can count on its check.
    n.exija_factura(doc);
    const QString &nit = n.nit;
    const TerceroFE &t = n.cliente;
    // The trailing underscore keeps the variable from hiding the function monto, which is called
    // with it below.
    const double monto_ = v("MONTO"), total = v("TOTAL"), extra = v("EXTRA"), iva = v("IVAMONTO");
    JsonWriter j(kCrLf);
    j.beginObject();
    j.value(QStringLiteral("idEmpresa"), conf_facturas("ID EMPRESA DISPAPELES"));
    j.value(QStringLiteral("usuario"), conf_facturas("USUARIO DISPAPELES"));
    j.value(QStringLiteral("contrasenia"), doc.token_clave);
    j.value(QStringLiteral("token"), doc.token_empresa);
    j.value(QStringLiteral("version"), QStringLiteral("21"));
    j.value(QStringLiteral("prefijo"), doc.prefijo);
    j.raw(QStringLiteral("consecutivo"), numero_o_texto(sin_ceros(doc.numero)));
    j.value(QStringLiteral("fechafacturacion"), fecha_guiones(n.f.value(QStringLiteral("FECHA"))) + QLatin1Char('T') + n.hora);
    j.value(QStringLiteral("idErp"), QString());
    // Fixed, because the detail below has exactly one element; the two have to change together.
    j.raw(QStringLiteral("CantidadLineas"), QStringLiteral("1"));
    // No comparison with the point of sale's customer here: these notes go to the authority in
    // each case.
    j.value(QStringLiteral("aplicafel"), QStringLiteral("SI"));
    j.value(QStringLiteral("codigovendedor"), d("COBR_COD"));
    j.value(QStringLiteral("nombrevendedor"), d("COBR_NOM"));
    if (fdm->sucursal != 0) j.value(QStringLiteral("sucursal"), QString::number(fdm->sucursal));

    // There is no buyer object in this kind of note, so one is made with just the two fields
    // adquiriente_dp reads from it.
    ParteFE parte;
    parte.dv = t.dv;
    parte.telefono = d("TEL");
    adquiriente_dp(j, nit, parte, true);

    j.value(QStringLiteral("tipodocumento"), QStringLiteral("3"));
    j.raw(QStringLiteral("codigoPlantillaPdf"), QStringLiteral("7"));
    // Four cases from two flags: with an invoice, 30 for a debit note and 20 for a credit note;
    // without one, 32 and 22. The block below follows the same reference flag, so that the
    // operation type and the data sent with it agree.
    j.value(QStringLiteral("tipoOperacion"), n.referencia ? (n.debito ? QStringLiteral("30") : QStringLiteral("20"))
                                                          : (n.debito ? QStringLiteral("32") : QStringLiteral("22")));
    if (n.referencia) {
        j.beginArray(QStringLiteral("listaFacturasModificadas"))
            .beginObject()
            .value(QStringLiteral("tipoDocumentoFacturaModificada"), QStringLiteral("1"))
            .value(QStringLiteral("prefijoFacturaModificada"), n.prefijo_factura)
            .raw(QStringLiteral("consecutivoFacturaModificada"), numero_o_texto(sin_ceros(n.numero_factura)))
            .endObject()
            .endArray();
    } else {
        // Without an invoice the note gives a period in place of the reference, built from the
        // note's own period date.
        periodo_dp(j, fecha_guiones(n.periodo));
    }
    j.raw(QStringLiteral("tiponota"), numero_o_texto(n.tipo));

    j.beginObject(QStringLiteral("pago"));
    j.value(QStringLiteral("moneda"), QStringLiteral("COP"));
    j.raw(QStringLiteral("totalimportebruto"), monto(monto_));
    j.raw(QStringLiteral("totalbaseimponible"), monto(monto_));
    j.raw(QStringLiteral("totalbaseconimpuestos"), monto(total));
    j.raw(QStringLiteral("totalfactura"), texto(total));
    j.raw(QStringLiteral("tipocompra"), QStringLiteral("1"));
    j.raw(QStringLiteral("periododepagoa"), QStringLiteral("0"));
    // A debit note asks for payment and has a due date of its own; a credit note uses its issue
    // date.
    j.value(QStringLiteral("fechavencimiento"), fecha_guiones(n.f.value(n.debito ? QStringLiteral("VENCE") : QStringLiteral("FECHA"))));
    if (n.trm != 1) {
        j.value(QStringLiteral("trm"), monto(n.trm));
        j.value(QStringLiteral("fechaTasaCambio"), fecha_guiones(n.f.value(QStringLiteral("FECHA"))));
        j.value(QStringLiteral("codigoMonedaCambio"), n.moneda);
    }
    // The sign picks the member and the amount goes positive; an extra of zero writes neither.
    if (extra < 0) j.value(QStringLiteral("totalDescuento"), monto(-extra));
    if (extra > 0) j.value(QStringLiteral("totalCargos"), monto(extra));
    j.endObject();
    j.beginArray(QStringLiteral("listaMediosPagos")).beginObject().raw(QStringLiteral("medioPago"), QStringLiteral("1")).endObject().endArray();
    // A share of a zero total is 0.00.
    if (extra < 0)
        j.beginArray(QStringLiteral("listaDescuentos"))
            .beginObject()
            .value(QStringLiteral("codigoDescuento"), QStringLiteral("00"))
            .raw(QStringLiteral("porcentajeDescuento"), monto(division(-extra * 100, total - extra)))
            .raw(QStringLiteral("descuento"), monto(-extra))
            .value(QStringLiteral("descripcion"), QStringLiteral("Descuento final"))
            .endObject()
            .endArray();
    if (extra > 0)
        j.beginArray(QStringLiteral("listaCargos"))
            .beginObject()
            .value(QStringLiteral("codigoCargo"), QStringLiteral("01"))
            .value(QStringLiteral("descripcion"), QStringLiteral("Valor Extra"))
            .raw(QStringLiteral("porcentajeCargo"), monto(division(extra, total) * 100))
            .raw(QStringLiteral("valorCargo"), monto(extra))
            .endObject()
            .endArray();

    // The taxes of the line and of the note: VAT, then the taxes 34 and 35 when they have amounts.
    const auto impuestos = [&] {
        // Called twice, inside the line and in the note's own list, so that the two show the same
        // taxes; a tax added here appears in both. It writes elements only and needs an open list.
        // The VAT element goes even at a rate of 0.
        j.beginObject()
            .value(QStringLiteral("codigoImpuestoRetencion"), QStringLiteral("01"))
            .raw(QStringLiteral("porcentaje"), texto(v("IVAPORC")))
            .raw(QStringLiteral("valorImpuestoRetencion"), monto(iva))
            .raw(QStringLiteral("baseimponible"), monto(monto_))
            .boolean(QStringLiteral("isAutoRetenido"), false)
            .endObject();
        // The note keeps only the amount of tax 34, so the quantity is worked back with the fixed
        // unit value of 38: an amount of 760 gives a base of 20.00. The two constants have to
        // match.
        if (v("IMPBA") != 0)
            j.beginObject()
                .value(QStringLiteral("codigoImpuestoRetencion"), QStringLiteral("34"))
                .raw(QStringLiteral("porcentaje"), QStringLiteral("38"))
                .raw(QStringLiteral("baseimponible"), monto(v("IMPBA") / 38))
                .raw(QStringLiteral("valorImpuestoRetencion"), texto(v("IMPBA")))
                .boolean(QStringLiteral("isAutoRetenido"), false)
                .endObject();
        // With a fixed rate of 20 %, the base is five times the tax: 2000 gives 10000.00. A
        // different rate would need a different multiplier.
        if (v("IMPUPM") != 0)
            j.beginObject()
                .value(QStringLiteral("codigoImpuestoRetencion"), QStringLiteral("35"))
                .raw(QStringLiteral("porcentaje"), QStringLiteral("20"))
                .raw(QStringLiteral("valorImpuestoRetencion"), monto(v("IMPUPM")))
                .raw(QStringLiteral("baseimponible"), monto(v("IMPUPM") * 5))
                .boolean(QStringLiteral("isAutoRetenido"), false)
                .endObject();
    };
    j.beginArray(QStringLiteral("listaDetalle")).beginObject();
    j.value(QStringLiteral("codigoproducto"), QStringLiteral("01"));
    j.raw(QStringLiteral("tipocodigoproducto"), QStringLiteral("999"));
    j.value(QStringLiteral("nombreProducto"), enc(d("CONCEPTO")));
    j.raw(QStringLiteral("cantidad"), QStringLiteral("1.00"));
    j.raw(QStringLiteral("unidadmedida"), QStringLiteral("94"));
    j.raw(QStringLiteral("preciosinimpuestos"), monto(monto_));
    j.raw(QStringLiteral("preciototal"), monto(total));
    j.raw(QStringLiteral("valorunitario"), texto(total));
    // Only two outcomes here: 1 with a VAT rate and 3 without one; there is no excluded case as on
    // the invoice's lines.
    j.raw(QStringLiteral("tipoImpuesto"), v("IVAPORC") != 0 ? QStringLiteral("1") : QStringLiteral("3"));
    // The percentage decides whether the list is written, and the amount is computed from it: 10
    // on 100000 gives 10000.00.
    if (v("DTOPORC") != 0)
        j.beginArray(QStringLiteral("listaDescuentos"))
            .beginObject()
            .value(QStringLiteral("codigoDescuento"), QStringLiteral("00"))
            .raw(QStringLiteral("porcentajeDescuento"), monto(v("DTOPORC")))
            .raw(QStringLiteral("descuento"), monto(monto_ * v("DTOPORC") / 100))
            .value(QStringLiteral("descripcion"), QStringLiteral("Descuento item"))
            .endObject()
            .endArray();
    j.beginArray(QStringLiteral("listaImpuestos"));
    impuestos();
    j.endArray();
    j.endObject().endArray();
    if (!d("OBS").isEmpty()) j.value(QStringLiteral("observacion"), d("OBS"));
    // The note's list repeats the line's taxes and adds the withholdings, which belong to the
    // whole document and not to the line. All of them share this one array, so it is closed after
    // retenciones_dp.
    j.beginArray(QStringLiteral("listaImpuestos"));
    impuestos();
    retenciones_dp(j, v, monto_, monto_);
    j.endArray();
    j.endObject();
    return j.text();
}

} // namespace ComposicionFE

namespace ComposicionFE {

// The supplier notes: the credit note (type 10, adjusting its support document) and the debit
// note (type 7, a support document): the account's credentials, one detail line per rate with a
// base, the note's taxes and withholdings, its charge and its origin. In test mode the debit
// note's number, and the credit note's reference to it, go as "984" followed by the number.
QString nota_proveedor_dispapeles(const DocumentoFE &doc)
{
    const DocumentoCompraFE x = documento_compra(doc);
    // Type 51 is the debit note and anything else is handled as a credit note. Numbering,
    // references, total, due date and charge all depend on this flag.
    const bool debito = x.tipo == 51;
    const auto d = [&](const char *c) { return x.d(c); };
    const auto n = [&](const char *c) { return x.n(c); };
    const auto enc = [](const QString &t) { return Tfdm::Htmlencode(t); };
    const double monto_ = n("MONTO"), iva = n("IVAMONTO"), extra = n("EXTRA");
    // Made once for its two uses: the document's issue date and the period field of the exempt
    // line.
    const QString sello = fecha_guiones(x.v("FECHA")) + QLatin1Char('T') + x.hora;
    // The lines: exempt, 19 % and 5 %, each with its base.
    const struct
    {
        // A null `iva` marks the exempt row, which has no tax column to read; the loops below test
        // it before they look the column up. The rate is kept as text because it is written
        // exactly so.
        const char *base, *iva, *porcentaje;
    } tarifas[] = {{"BASE0", nullptr, "0.00"}, {"BASE1", "IVA1", "19.00"}, {"BASE2", "IVA2", "5.00"}};
    int lineas = 0;
    // Each comparison adds 1 or 0. Bases of 50000, 100000 and 0 give 2 lines. The detail loop
    // skips rows by the same test, so the count announced and the lines written agree.
    for (const auto &t : tarifas) lineas += n(t.base) != 0;

    JsonWriter j(kCrLf);
    j.beginObject();
    j.value(QStringLiteral("idEmpresa"), conf_facturas("ID EMPRESA DISPAPELES"));
    j.value(QStringLiteral("usuario"), conf_facturas("USUARIO DISPAPELES"));
    j.value(QStringLiteral("contrasenia"), doc.token_clave);
    j.value(QStringLiteral("token"), doc.token_empresa);
    j.value(QStringLiteral("version"), QStringLiteral("21"));
    j.value(QStringLiteral("prefijo"), x.prefijo);
    // The prefix is joined as text, not added: number 25 becomes 98425. A credit note's own number
    // is not prefixed even in test mode; only its reference is.
    j.raw(QStringLiteral("consecutivo"),
          numero_o_texto(debito && doc.modo_debug ? QStringLiteral("984") + x.numero : sin_ceros(x.numero)));
    j.value(QStringLiteral("fechafacturacion"), sello);
    j.value(QStringLiteral("idErp"), QString());
    // The lines this document carries.
    j.raw(QStringLiteral("CantidadLineas"), QString::number(lineas));
    // Fixed to NO, unlike the sales documents.
    j.value(QStringLiteral("aplicafel"), QStringLiteral("NO"));
    if (fdm->sucursal != 0) j.value(QStringLiteral("sucursal"), QString::number(fdm->sucursal));
    // As in the customer notes, only the check digit and the telephone are filled in. The last
    // argument below makes an empty postal code disappear instead of going as an empty text.
    ParteFE parte;
    parte.dv = d("DV");
    parte.telefono = d("TEL");
    adquiriente_dp(j, x.nit, parte, true, true);
    j.value(QStringLiteral("tipodocumento"), debito ? QStringLiteral("7") : QStringLiteral("10"));
    j.raw(QStringLiteral("codigoPlantillaPdf"), QStringLiteral("14"));
    j.value(QStringLiteral("tipoOperacion"), QStringLiteral("10"));
    // The debit note is itself the support document, so only the credit note carries a note type
    // and a reference.
    if (!debito) {
        j.raw(QStringLiteral("tiponota"), numero_o_texto(d("IDTIPONE")));
        // The adjusted support document as it was sent (in test mode "984" and its number).
        j.beginArray(QStringLiteral("listaFacturasModificadas"))
            .beginObject()
            .value(QStringLiteral("consecutivoFacturaModificada"),
                   doc.modo_debug ? QStringLiteral("984") + x.numero_ajustado : sin_ceros(x.numero_ajustado))
            .raw(QStringLiteral("tipoDocumento"), QStringLiteral("0"))
            .value(QStringLiteral("prefijoFacturaModificada"), x.prefijo_ajustado)
            .value(QStringLiteral("tipoDocumentoFacturaModificada"), QStringLiteral("7"))
            .endObject()
            .endArray();
    }
    j.beginObject(QStringLiteral("pago"));
    j.value(QStringLiteral("moneda"), QStringLiteral("COP"));
    j.raw(QStringLiteral("totalimportebruto"), monto(monto_));
    j.raw(QStringLiteral("totalbaseimponible"), monto(monto_));
    j.raw(QStringLiteral("totalbaseconimpuestos"), monto(monto_ + iva));
    // The extra value enters the total of a debit note only: 100000 with a VAT of 19000 and an
    // extra of 5000 gives 124000.00, and a credit note with the same figures gives 119000.00.
    j.raw(QStringLiteral("totalfactura"), monto(monto_ + iva + (debito ? extra : 0.0)));
    j.raw(QStringLiteral("tipocompra"), QStringLiteral("1"));
    // toDate gives an invalid date when a column is empty or unreadable, so both are tested and
    // the term is then 0. qAbs keeps the days positive when the due date comes before the issue
    // date. A credit note goes with 0 in each case.
    const QDate fecha = x.v("FECHA").toDate(), vence = x.v("VENCE").toDate();
    j.raw(QStringLiteral("periododepagoa"),
          QString::number(debito && fecha.isValid() && vence.isValid() ? qAbs(fecha.daysTo(vence)) : 0));
    j.value(QStringLiteral("fechavencimiento"), fecha_guiones(x.v(debito ? "VENCE" : "FECHA")));
    // Only a positive extra is written. The debit note sends it as a number and the credit note as
    // quoted text.
    if (extra > 0) {
        if (debito)
            j.raw(QStringLiteral("totalCargos"), monto(extra));
        else
            j.value(QStringLiteral("totalCargos"), monto(extra));
    }
    j.endObject();
    j.beginArray(QStringLiteral("listaMediosPagos")).beginObject().raw(QStringLiteral("medioPago"), QStringLiteral("1")).endObject().endArray();
    // A charge's share of a zero amount is 0.00.
    if (extra > 0)
        j.beginArray(QStringLiteral("listaCargos"))
            .beginObject()
            .value(QStringLiteral("codigoCargo"), QStringLiteral("01"))
            .value(QStringLiteral("descripcion"), QStringLiteral("Valor Extra"))
            .raw(QStringLiteral("porcentajeCargo"), monto(division(extra, monto_) * 100))
            .raw(QStringLiteral("valorCargo"), monto(extra))
            .endObject()
            .endArray();

    // The taxes 34 and 35 of the note, when they have amounts: after the exempt line's VAT (the
    // line's rate of tax 35 first, as its own text) and among the note's taxes (its rate last).
    const auto impuestos_34_35 = [&](bool linea) {
        // Tax 34 goes with its amount alone, without rate or base, in both lists.
        if (n("IMPBAMONTO") != 0)
            j.beginObject()
                .value(QStringLiteral("codigoImpuestoRetencion"), QStringLiteral("34"))
                .raw(QStringLiteral("valorImpuestoRetencion"), texto(n("IMPBAMONTO")))
                .boolean(QStringLiteral("isAutoRetenido"), false)
                .endObject();
        // Tax 35 is the last one written here, so leaving early skips nothing else.
        if (n("IMPUPMONTO") == 0) return;
        j.beginObject().value(QStringLiteral("codigoImpuestoRetencion"), QStringLiteral("35"));
        // The flag sets both the place and the form of the rate: before the amount through texto
        // on a line, after the base through monto in the note's list. Exactly one of the two tests
        // writes it.
        if (linea) j.raw(QStringLiteral("porcentaje"), texto(n("IMPUPPORC")));
        j.raw(QStringLiteral("valorImpuestoRetencion"), monto(n("IMPUPMONTO"))).raw(QStringLiteral("baseimponible"), monto(monto_));
        if (!linea) j.raw(QStringLiteral("porcentaje"), monto(n("IMPUPPORC")));
        j.boolean(QStringLiteral("isAutoRetenido"), false).endObject();
    };
    const auto iva_tarifa = [&](const char *porcentaje, double valor) {
        j.beginObject()
            .value(QStringLiteral("codigoImpuestoRetencion"), QStringLiteral("01"))
            .raw(QStringLiteral("porcentaje"), QLatin1String(porcentaje))
            .raw(QStringLiteral("valorImpuestoRetencion"), monto(valor))
            .raw(QStringLiteral("baseimponible"), monto(monto_))
            .boolean(QStringLiteral("isAutoRetenido"), false)
            .endObject();
    };
    j.beginArray(QStringLiteral("listaDetalle"));
    for (const auto &t : tarifas) {
        const double base = n(t.base);
        // The same test as the count above; a rate without a base gives no line.
        if (base == 0) continue;
        const bool exenta = !t.iva;
        j.beginObject();
        j.value(QStringLiteral("codigoproducto"), QStringLiteral("01"));
        j.raw(QStringLiteral("tipocodigoproducto"), QStringLiteral("999"));
        j.value(QStringLiteral("nombreProducto"), enc(d("CONCEPTO")));
        j.raw(QStringLiteral("cantidad"), QStringLiteral("1.00"));
        j.raw(QStringLiteral("unidadmedida"), QStringLiteral("94"));
        j.raw(QStringLiteral("preciosinimpuestos"), monto(base));
        j.raw(QStringLiteral("preciototal"), monto(base));
        j.raw(QStringLiteral("valorunitario"), texto(base));
        j.raw(QStringLiteral("tipoImpuesto"), QStringLiteral("3"));
        j.beginArray(QStringLiteral("listaImpuestos"));
        // The exempt row has no VAT column, so its tax is a literal 0 and `t.iva` is not passed to
        // `n`, which expects a name.
        iva_tarifa(t.porcentaje, exenta ? 0.0 : n(t.iva));
        // The taxes 34 and 35 hang from the exempt line, so a note without a BASE0 shows them in
        // its own list alone.
        if (exenta) impuestos_34_35(true);
        j.endArray();
        // The billing period field also goes on the exempt line only, carrying the note's date and
        // time.
        if (exenta)
            j.beginArray(QStringLiteral("listaCamposAdicionales"))
                .beginObject()
                .value(QStringLiteral("nombreCampo"), QStringLiteral("PERIODO_FACTURACION"))
                .raw(QStringLiteral("valorCampo"), QStringLiteral("1"))
                .raw(QStringLiteral("seccion"), QStringLiteral("0"))
                .raw(QStringLiteral("orden"), QStringLiteral("0"))
                .value(QStringLiteral("fecha"), sello)
                .endObject()
                .endArray();
        j.endObject();
    }
    j.endArray();

    // Opened without a condition because the origin below is written in each case, so the list is
    // never empty.
    j.beginArray(QStringLiteral("listaCamposAdicionales"));
    // Only an "S" makes the supplier a resident, 01; an empty value or any other goes as 02.
    j.beginObject()
        .value(QStringLiteral("nombreCampo"), QStringLiteral("TIPO_PROCEDENCIA"))
        .value(QStringLiteral("valorCampo"), d("RESIDENTE") == QLatin1String("S") ? QStringLiteral("01") : QStringLiteral("02"))
        .raw(QStringLiteral("seccion"), QStringLiteral("0"))
        .raw(QStringLiteral("orden"), QStringLiteral("0"))
        .endObject();
    if (!d("OBS").isEmpty())
        j.beginObject()
            .value(QStringLiteral("nombreCampo"), QStringLiteral("Observaciones"))
            .value(QStringLiteral("valorCampo"), d("OBS"))
            .raw(QStringLiteral("seccion"), QStringLiteral("0"))
            .raw(QStringLiteral("orden"), QStringLiteral("0"))
            .endObject();
    j.endArray();

    // The note's taxes: VAT by rate, the taxes 34 and 35, then the withholdings at source, on VAT
    // and ICA (self-withheld).
    j.beginArray(QStringLiteral("listaImpuestos"));
    // Uses the same table and the same test as the detail, so each line written above has its VAT
    // element here, in the same order.
    for (const auto &t : tarifas)
        if (n(t.base) != 0) iva_tarifa(t.porcentaje, t.iva ? n(t.iva) : 0.0);
    impuestos_34_35(false);
    // `n` is handed over as the lookup by column name. The withholdings at source and for ICA go
    // over the note's amount and the one on VAT over its VAT: with 100000 and 19000, codes 06 and
    // 07 show 100000.00 and code 05 the 19000.
    retenciones_dp(j, n, monto_, iva);
    j.endArray();
    j.endObject();
    return j.text();
}

} // namespace ComposicionFE
