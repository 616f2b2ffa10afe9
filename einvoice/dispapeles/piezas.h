/*
 * Writes the blocks of the provider's JSON that more than one kind of document needs: buyer,
 * withholdings, period, final discount or charge, detail lines and tax summary. The functions keep
 * no state of their own; they append to the JsonWriter they receive, so the order of the calls is
 * the order of the members in the message, and the caller must have the enclosing object open. The
 * withholdings are the exception, since they go into a list the caller has already opened. A
 * document with product lines passes its differences to the line writer through LineasDp and its
 * line quantities to the tax summary through SumasDp. Entries without an amount are mostly left
 * out, so callers need not filter them.
 */
#pragma once
// The pieces of DISPAPELES's documents that several families share.

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/textwriters.h"
#include "shell/dm.h"
#include <functional>

namespace ComposicionFE {


// The buyer as the only element of its list: `comprador` its id with its third party and city,
// `con_dv` whether its check digit goes (a legal person taken by the document's NIT),
// `postal_si_hay` whether an empty postal code is left out.
inline void adquiriente_dp(JsonWriter &j, const QString &comprador, const TerceroFE &t, const Ciudad &c, const ParteFE &p, bool con_dv,
                           bool postal_si_hay = false)
{
    // The parameter t hides the third party t inside the lambda. It is applied to the name and the
    // address; the remaining texts go as they come.
    const auto enc = [](const QString &t) { return Tfdm::Htmlencode(t); };
    // Only "N" gives "2"; any other value, an empty one included, counts as "1" and can therefore
    // carry a check digit.
    const QString persona = t.naturaleza == QLatin1String("N") ? QStringLiteral("2") : QStringLiteral("1");
    j.beginArray(QStringLiteral("listaAdquirentes")).beginObject();
    j.raw(QStringLiteral("tipoPersona"), persona);
    j.value(QStringLiteral("nombreCompleto"), enc(t.nombre));
    j.raw(QStringLiteral("tipoIdentificacion"), numero_o_texto(t.codigo_id));
    j.value(QStringLiteral("numeroIdentificacion"), comprador);
    // Both conditions are needed: a caller may ask for the digit, but a person of type "2" still
    // goes without it.
    if (con_dv && persona == QLatin1String("1")) j.value(QStringLiteral("digitoverificacion"), p.dv);
    j.raw(QStringLiteral("regimen"), QStringLiteral("48"));
    j.value(QStringLiteral("email"), t.correo);
    j.value(QStringLiteral("telefono"), p.telefono);
    j.value(QStringLiteral("direccion"), enc(t.direccion));
    j.value(QStringLiteral("pais"), c.pais_codigo);
    j.value(QStringLiteral("paisnombre"), c.pais_nombre);
    // The department is the first two characters of the city code: "05001" gives "05". A shorter
    // code goes whole.
    j.value(QStringLiteral("departamento"), c.codigo.left(2));
    j.value(QStringLiteral("nombreDepartamento"), c.departamento);
    j.value(QStringLiteral("ciudad"), c.codigo);
    j.value(QStringLiteral("descripcionCiudad"), c.ciudad);
    // With the default postal_si_hay the member is written even when empty; passing true drops a
    // blank one. The test trims, but the value is sent untrimmed.
    if (!postal_si_hay || !t.postal.trimmed().isEmpty()) j.value(QStringLiteral("codigoPostal"), t.postal);
    j.value(QStringLiteral("envioPorEmailPlataforma"), QStringLiteral("email"));
    j.value(QStringLiteral("Tipoobligacion"), t.responsabilidad);
    if (!t.matricula.isEmpty()) j.value(QStringLiteral("matriculaMercantil"), t.matricula);
    j.endObject().endArray();
}

// A note's withholdings at source, on VAT and ICA (self-withheld), each with its amount: the base
// of the two by its amount `base`, the VAT withholding's `base_iva` as its own text.
inline void retenciones_dp(JsonWriter &j, const RetencionFE &fuente, const RetencionFE &iva, const RetencionFE &ica, double base,
                           double base_iva)
{
    // The table holds references to the arguments, so it is valid only during this call. Its order
    // is the order of the entries: 06, 05, 07.
    const struct
    {
        const char *codigo;
        const RetencionFE &r;
        bool sobre_iva;
    } retenciones[] = {{"06", fuente, false}, {"05", iva, true}, {"07", ica, false}};
    // A withholding is left out by its amount, not its rate: one with a rate but amount 0 writes
    // nothing.
    for (const auto &r : retenciones)
        if (r.r.monto != 0)
            j.beginObject()
                .value(QStringLiteral("codigoImpuestoRetencion"), QLatin1String(r.codigo))
                .raw(QStringLiteral("valorImpuestoRetencion"), texto(r.r.monto))
                .raw(QStringLiteral("porcentaje"), texto(r.r.porcentaje))
                .raw(QStringLiteral("baseimponible"), r.sobre_iva ? texto(base_iva) : monto(base))
                .boolean(QStringLiteral("isAutoRetenido"), true)
                .endObject();
}

// The period a note without its invoice covers: from the start to the end of the date given.
inline void periodo_dp(JsonWriter &j, const QString &fecha)
{
    // The time and the -05:00 offset are appended as text, so `fecha` must be a plain date with no
    // time. The function opens its own listaCamposAdicionales, so a caller must not write another
    // list of that name in the same object.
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

// The extra value as a charge ("Valor Extra"), as a share of `base` (a base of 0 gives 0.00).
inline void cargo_dp(JsonWriter &j, double extra, double base)
{
    // Zero and negative values write nothing, not even an empty list. An extra of 5000 on a base
    // of 100000 gives a share of 5.00.
    if (extra > 0)
        j.beginArray(QStringLiteral("listaCargos"))
            .beginObject()
            .value(QStringLiteral("codigoCargo"), QStringLiteral("01"))
            .value(QStringLiteral("descripcion"), QStringLiteral("Valor Extra"))
            .raw(QStringLiteral("porcentajeCargo"), monto(division(extra, base) * 100))
            .raw(QStringLiteral("valorCargo"), monto(extra))
            .endObject()
            .endArray();
}

// The extra value as a final discount or a charge, as a share of the document's total without
// it (a total of 0 gives 0.00).
inline void pie_dp(JsonWriter &j, double extra, double total)
{
    // Subtracting extra undoes it whatever its sign. Total 110000 with extra 10000 gives 100000
    // and a charge of 10.00 percent; total 95000 with extra -5000 also gives 100000 and a discount
    // of 5.00 percent.
    const double base_extra = total - extra;
    // The discount list depends on a setting as well as on the sign; the charge below depends on
    // the sign alone. The setting is not read when extra is zero or positive.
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
    if (extra > 0) {
        // The percentage is not used in any calculation: a nonzero one just changes the
        // description to "Propina". Empty or non-numeric text converts to 0 and leaves "Valor
        // Extra".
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
    // Required: it is called for every line without a check, and calling an empty std::function
    // throws. What it returns is written as the name, so it must do its own HTML encoding.
    std::function<QString(const LineaFE &)> nombre;
    // Optional: it is tested before the call. It runs while the line's object is open, so it may
    // add members but must close any list it opens.
    std::function<void(const LineaFE &)> tras_tipo;
    // Called just for lines with national consumption tax, so it must be set whenever a document
    // can have one.
    std::function<double(const LineaFE &)> tasa_inalc;
};

// Writes the detail list, one object per line in the order received; an empty list of lines gives
// an empty array. The factor `f` scales the line's price, its total, VAT or national consumption
// tax, and the ultra-processed tax.
inline void lineas_dp(JsonWriter &j, const QList<LineaFE> &lineas, double f, const LineasDp &o)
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
        // The two health taxes are inside the subtotal and are taken out before scaling: subtotal
        // 10000, azucarada 1000, ultraprocesado 500 and f 1 give 8500. The same base serves the
        // price, the VAT or consumption entry and the ultra-processed entry.
        const double base = (l.subtotal - l.azucarada - l.ultraprocesado) * f;
        j.raw(QStringLiteral("preciosinimpuestos"), monto(base));
        j.raw(QStringLiteral("preciototal"), monto(l.total * f));
        // A commercial sample: no price, or given away whole; without a price it is valued at the
        // article's smallest fixed price.
        const bool regalo = l.descuento_porc == 100;
        // The two kinds of sample are valued differently. A line with a 100 percent discount keeps
        // its own price, even if that is 0; one without a price and without that discount takes
        // precio_fijo, or 1.00 when that is also 0.
        const bool muestra = l.precio == 0 || regalo;
        QString unitario = texto(l.precio);
        if (muestra && !regalo) {
            unitario = l.precio_fijo == 0 ? QStringLiteral("1.00") : texto(l.precio_fijo);
        }
        j.raw(QStringLiteral("valorunitario"), unitario);
        // Ordinary lines carry neither of these two members; a sample carries both.
        if (muestra) j.raw(QStringLiteral("muestracomercial"), QStringLiteral("2")).raw(QStringLiteral("muestracomercialcodigo"), QStringLiteral("1"));
        // The excluded tariff is tested first, because such a line can also have rate 0 and would
        // otherwise be reported as 3 instead of 2.
        j.raw(QStringLiteral("tipoImpuesto"), l.tarifa_excluida  ? QStringLiteral("2")
                                              : l.iva_porc == 0 ? QStringLiteral("3")
                                                                    : QStringLiteral("1"));
        if (o.tras_tipo) o.tras_tipo(l);
        // The line's and the invoice's percentages are added, not compounded, into one discount:
        // 10 and 5 give 15.00, and on 2 units at 50000 the amount is 15000.00.
        if (l.descuento_porc != 0 || l.descuento_factura_porc != 0) {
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
        // National consumption tax takes the place of VAT: the first entry is 04 or 01, never
        // both. It is written even with amount 0, so the list of a line is not empty.
        const bool inalc = l.inalc != 0;
        j.beginObject()
            .value(QStringLiteral("codigoImpuestoRetencion"), inalc ? QStringLiteral("04") : QStringLiteral("01"))
            .raw(QStringLiteral("porcentaje"), inalc ? texto(o.tasa_inalc(l)) : texto(l.iva_porc))
            .raw(QStringLiteral("valorImpuestoRetencion"), monto((inalc ? l.inalc : l.iva) * f))
            .raw(QStringLiteral("baseimponible"), monto(base))
            .boolean(QStringLiteral("isAutoRetenido"), false)
            .endObject();
        // Per-unit taxes; a quantity of 0 gives a per-unit base of 0.00.
        const auto por_unidad = [&](const char *codigo, double valor) {
            // Called for each of the two per-unit taxes, so the zero test lives here. A tax of 600
            // on 3 units goes with percentage 0, base 200.00 and amount 600.
            if (valor == 0) return;
            j.beginObject()
                .value(QStringLiteral("codigoImpuestoRetencion"), QLatin1String(codigo))
                .raw(QStringLiteral("porcentaje"), QStringLiteral("0"))
                .raw(QStringLiteral("baseimponible"), monto(division(valor, cant)))
                .raw(QStringLiteral("valorImpuestoRetencion"), texto(valor))
                .boolean(QStringLiteral("isAutoRetenido"), false)
                .endObject();
        };
        por_unidad("02", l.consumo);
        por_unidad("10", l.bolsa);
        // For this tax the percentage member carries the value per unit and the base member the
        // line's quantity for it, not money.
        if (l.azucarada != 0)
            j.beginObject()
                .value(QStringLiteral("codigoImpuestoRetencion"), QStringLiteral("34"))
                .raw(QStringLiteral("porcentaje"), texto(l.azucarada_unit))
                .raw(QStringLiteral("baseimponible"), monto(l.azucarada_cant))
                .raw(QStringLiteral("valorImpuestoRetencion"), texto(l.azucarada))
                .boolean(QStringLiteral("isAutoRetenido"), false)
                .endObject();
        // Unlike the sugary-drink tax, this one is a percentage of the line's price, so it uses
        // the scaled base and its amount is scaled too.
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
    // The zeros are meaningful defaults: a caller sets only the values of the taxes its document
    // has, and the others are not read while their totals are 0.
    double consumo = 0, bolsas = 0;
    double azucarada_unidad = 0, azucarada_cantidad = 0;
    double ultraprocesado_base = 0, ultraprocesado_porc = 0;
};

// Writes the document's tax list from the totals, with the lines' quantities in `s`: first the
// taxes, then the withholdings. With nothing to report the list is still written, empty.
inline void impuestos_dp(JsonWriter &j, const TotalesFE &tot, const SumasDp &s)
{
    j.beginArray(QStringLiteral("listaImpuestos"));
    // Gives every entry its common frame, the code first and the self-withheld flag last. The
    // members between go through raw in the order given, so their texts must already be valid JSON
    // numbers.
    const auto entrada = [&](const QString &codigo, const QList<QPair<QString, QString>> &miembros, bool autoretenido) {
        j.beginObject().value(QStringLiteral("codigoImpuestoRetencion"), codigo);
        for (const auto &m : miembros) j.raw(m.first, m.second);
        j.boolean(QStringLiteral("isAutoRetenido"), autoretenido).endObject();
    };
    // The base decides, not the tax: sales at rate 0 have no VAT amount but must still appear with
    // their base.
    const auto iva = [&](const SumaIva &x, const QString &porc) {
        if (x.base == 0) return;
        entrada(QStringLiteral("01"),
                {{QStringLiteral("valorImpuestoRetencion"), monto(x.iva)},
                 {QStringLiteral("porcentaje"), porc},
                 {QStringLiteral("baseimponible"), monto(x.base)}},
                false);
    };
    // One entry per rate, 0, 19 and 5 in that order, each dropped when its base is 0.
    iva(tot.cero(true), QStringLiteral("0"));
    iva(suma_iva(tot.bases, tot.codigos(19), true), QStringLiteral("19"));
    iva(suma_iva(tot.bases, tot.codigos(5), true), QStringLiteral("5"));
    // Tested by its base as well. The rate is fixed at 8 here, while each line sends the rate its
    // callback returns.
    if (tot.base_inalc != 0)
        entrada(QStringLiteral("04"),
                {{QStringLiteral("valorImpuestoRetencion"), monto(tot.inalc)},
                 {QStringLiteral("porcentaje"), QStringLiteral("8")},
                 {QStringLiteral("baseimponible"), monto(tot.base_inalc)}},
                false);
    // The base is the tax per unit: 3000 over a quantity of 6 gives 500.00. The bag entry below is
    // worked out the same way with its own quantity.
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
    // As in the lines, the percentage member holds the value per unit and the base member the
    // quantity, both supplied by the caller.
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
    // Shared by the withholdings 06 and 07: a subtotal of 100000 with consumo 2000 gives 98000.00.
    const QString base_rete = monto(tot.subtotal - tot.consumo);
    // Skips a withholding without an amount and marks the rest as self-withheld, the only entries
    // of this list with that flag true.
    const auto retencion = [&](const char *codigo, const RetencionFE &r, const QString &base) {
        if (r.monto == 0) return;
        entrada(QLatin1String(codigo),
                {{QStringLiteral("valorImpuestoRetencion"), texto(r.monto)},
                 {QStringLiteral("porcentaje"), texto(r.porcentaje)},
                 {QStringLiteral("baseimponible"), base}},
                true);
    };
    retencion("06", tot.fuente, base_rete);
    // The withholding on VAT is measured against the VAT itself, so its base is the document's VAT
    // total and not base_rete.
    retencion("05", tot.iva_retenido, texto(tot.iva));
    retencion("07", tot.ica, base_rete);
    j.endArray();
}

} // namespace ComposicionFE
