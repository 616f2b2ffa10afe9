// DISPAPELES's document of the purchase-side documents (support documents and their adjustment notes).

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/textwriters.h"
#include "shell/dm.h"
#include <functional>
#include "einvoice/dispapeles/piezas.h"

namespace ComposicionFE {

namespace {
// The additional fields: the supplier's origin and the note's observation.
void campos_proveedor_dp(JsonWriter &j, const DocumentoCompraFE &x)
{
    const auto d = [&](const char *c) { return x.d(c); };
    j.beginArray(QStringLiteral("listaCamposAdicionales"));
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
}

} // namespace

// The supplier notes: the credit note (type 10, adjusting its support document) and the debit
// note (type 7, a support document): the account's credentials, one detail line per rate with a
// base, the note's taxes and withholdings, its charge and its origin. In test mode the debit
// note's number, and the credit note's reference to it, go as "984" followed by the number.
QString nota_proveedor_dispapeles(const DocumentoFE &doc)
{
    const DocumentoCompraFE x = documento_compra(doc);
    const bool debito = x.tipo == 51;
    const auto d = [&](const char *c) { return x.d(c); };
    const auto n = [&](const char *c) { return x.n(c); };
    const auto enc = [](const QString &t) { return Tfdm::Htmlencode(t); };
    const double monto_ = n("MONTO"), iva = n("IVAMONTO"), extra = n("EXTRA");
    const QString sello = fecha_guiones(x.v("FECHA")) + QLatin1Char('T') + x.hora;
    // The lines: exempt, 19 % and 5 %, each with its base.
    const struct
    {
        const char *base, *iva, *porcentaje;
    } tarifas[] = {{"BASE0", nullptr, "0.00"}, {"BASE1", "IVA1", "19.00"}, {"BASE2", "IVA2", "5.00"}};
    int lineas = 0;
    for (const auto &t : tarifas) lineas += n(t.base) != 0;

    JsonWriter j(kCrLf);
    j.beginObject();
    j.value(QStringLiteral("idEmpresa"), conf_facturas("ID EMPRESA DISPAPELES"));
    j.value(QStringLiteral("usuario"), conf_facturas("USUARIO DISPAPELES"));
    j.value(QStringLiteral("contrasenia"), doc.token_clave);
    j.value(QStringLiteral("token"), doc.token_empresa);
    j.value(QStringLiteral("version"), QStringLiteral("21"));
    j.value(QStringLiteral("prefijo"), x.prefijo);
    j.raw(QStringLiteral("consecutivo"),
          numero_o_texto(debito && doc.modo_debug ? QStringLiteral("984") + x.numero : sin_ceros(x.numero)));
    j.value(QStringLiteral("fechafacturacion"), sello);
    j.value(QStringLiteral("idErp"), QString());
    // The lines this document carries.
    j.raw(QStringLiteral("CantidadLineas"), QString::number(lineas));
    j.value(QStringLiteral("aplicafel"), QStringLiteral("NO"));
    if (fdm->sucursal != 0) j.value(QStringLiteral("sucursal"), QString::number(fdm->sucursal));
    ParteFE parte;
    parte.dv = d("DV");
    parte.telefono = d("TEL");
    adquiriente_dp(j, x.nit, parte, true, true);
    j.value(QStringLiteral("tipodocumento"), debito ? QStringLiteral("7") : QStringLiteral("10"));
    j.raw(QStringLiteral("codigoPlantillaPdf"), QStringLiteral("14"));
    j.value(QStringLiteral("tipoOperacion"), QStringLiteral("10"));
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
            .value(QStringLiteral("cufeFacturaModificada"), x.codigo_ajustado)
            .value(QStringLiteral("fechaFacturaModificada"), fecha_guiones(x.fecha_ajustado))
            .endObject()
            .endArray();
    }
    j.beginObject(QStringLiteral("pago"));
    j.value(QStringLiteral("moneda"), QStringLiteral("COP"));
    j.raw(QStringLiteral("totalimportebruto"), monto(monto_));
    j.raw(QStringLiteral("totalbaseimponible"), monto(monto_));
    j.raw(QStringLiteral("totalbaseconimpuestos"), monto(monto_ + iva));
    j.raw(QStringLiteral("totalfactura"), monto(monto_ + iva + (debito ? extra : 0.0)));
    j.raw(QStringLiteral("tipocompra"), QStringLiteral("1"));
    const QDate fecha = x.v("FECHA").toDate(), vence = x.v("VENCE").toDate();
    j.raw(QStringLiteral("periododepagoa"),
          QString::number(debito && fecha.isValid() && vence.isValid() ? qAbs(fecha.daysTo(vence)) : 0));
    j.value(QStringLiteral("fechavencimiento"), fecha_guiones(x.v(debito ? "VENCE" : "FECHA")));
    if (extra > 0) {
        if (debito)
            j.raw(QStringLiteral("totalCargos"), monto(extra));
        else
            j.value(QStringLiteral("totalCargos"), monto(extra));
    }
    j.endObject();
    j.beginArray(QStringLiteral("listaMediosPagos")).beginObject().raw(QStringLiteral("medioPago"), QStringLiteral("1")).endObject().endArray();
    cargo_dp(j, extra, monto_); // a charge's share of a zero amount is 0.00

    // The taxes 34 and 35 of the note, when they have amounts: after the exempt line's VAT (the
    // line's rate of tax 35 first, as its own text) and among the note's taxes (its rate last).
    const auto impuestos_34_35 = [&](bool linea) {
        if (n("IMPBAMONTO") != 0)
            j.beginObject()
                .value(QStringLiteral("codigoImpuestoRetencion"), QStringLiteral("34"))
                .raw(QStringLiteral("valorImpuestoRetencion"), texto(n("IMPBAMONTO")))
                .boolean(QStringLiteral("isAutoRetenido"), false)
                .endObject();
        if (n("IMPUPMONTO") == 0) return;
        j.beginObject().value(QStringLiteral("codigoImpuestoRetencion"), QStringLiteral("35"));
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
        iva_tarifa(t.porcentaje, exenta ? 0.0 : n(t.iva));
        if (exenta) impuestos_34_35(true);
        j.endArray();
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

    campos_proveedor_dp(j, x);

    // The note's taxes: VAT by rate, the taxes 34 and 35, then the withholdings at source, on VAT
    // and ICA (self-withheld).
    j.beginArray(QStringLiteral("listaImpuestos"));
    for (const auto &t : tarifas)
        if (n(t.base) != 0) iva_tarifa(t.porcentaje, t.iva ? n(t.iva) : 0.0);
    impuestos_34_35(false);
    retenciones_dp(j, {n("RTFTEPORC"), n("RTFTEMONTO")}, {n("RTIVAPORC"), n("RTIVAMONTO")}, {n("RTICAPORC"), n("RTICAMONTO")}, monto_,
                   iva);
    j.endArray();
    j.endObject();
    return j.text();
}

} // namespace ComposicionFE
