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
void campos_proveedor_dp(JsonWriter &j, const SoporteFE &x)
{
    const QString obs = x.observacion.trimmed();
    j.beginArray(QStringLiteral("listaCamposAdicionales"));
    j.beginObject()
        .value(QStringLiteral("nombreCampo"), QStringLiteral("TIPO_PROCEDENCIA"))
        .value(QStringLiteral("valorCampo"), x.residente_impreso.value_or(false) ? QStringLiteral("01") : QStringLiteral("02"))
        .raw(QStringLiteral("seccion"), QStringLiteral("0"))
        .raw(QStringLiteral("orden"), QStringLiteral("0"))
        .endObject();
    if (!obs.isEmpty())
        j.beginObject()
            .value(QStringLiteral("nombreCampo"), QStringLiteral("Observaciones"))
            .value(QStringLiteral("valorCampo"), obs)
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
    const SoporteFE x = lea_soporte(doc);
    const bool debito = x.tipo == 51;
    const auto enc = [](const QString &t) { return Tfdm::Htmlencode(t); };
    const double monto_ = x.monto, iva = x.total_iva, extra = x.extra;
    const QString sello = fecha_guiones(x.fecha) + QLatin1Char('T') + x.hora;
    // The lines: exempt, 19 % and 5 %, each with its base (the tiers 0 to 2).
    static const char *const tasas[3] = {"0.00", "19.00", "5.00"};
    int lineas = 0;
    for (int i = 0; i < 3; ++i) lineas += x.base[i] != 0;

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
    parte.dv = x.dv;
    parte.telefono = x.telefono;
    adquiriente_dp(j, x.nit, x.proveedor, x.ciudad, parte, true, true);
    j.value(QStringLiteral("tipodocumento"), debito ? QStringLiteral("7") : QStringLiteral("10"));
    j.raw(QStringLiteral("codigoPlantillaPdf"), QStringLiteral("14"));
    j.value(QStringLiteral("tipoOperacion"), QStringLiteral("10"));
    if (!debito) {
        j.raw(QStringLiteral("tiponota"), numero_o_texto(x.tipo_nota));
        // The adjusted support document as it was sent (in test mode "984" and its number).
        j.beginArray(QStringLiteral("listaFacturasModificadas"))
            .beginObject()
            .value(QStringLiteral("consecutivoFacturaModificada"),
                   doc.modo_debug ? QStringLiteral("984") + x.ajustado.numero : sin_ceros(x.ajustado.numero))
            .raw(QStringLiteral("tipoDocumento"), QStringLiteral("0"))
            .value(QStringLiteral("prefijoFacturaModificada"), x.ajustado.prefijo)
            .value(QStringLiteral("tipoDocumentoFacturaModificada"), QStringLiteral("7"))
            .value(QStringLiteral("cufeFacturaModificada"), x.ajustado.codigo)
            .value(QStringLiteral("fechaFacturaModificada"), fecha_guiones(x.ajustado.fecha))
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
    const QDate fecha = x.fecha, vence = x.vence;
    j.raw(QStringLiteral("periododepagoa"),
          QString::number(debito && fecha.isValid() && vence.isValid() ? qAbs(fecha.daysTo(vence)) : 0));
    j.value(QStringLiteral("fechavencimiento"), fecha_guiones(debito ? x.vence : x.fecha));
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
        if (x.azucarada != 0)
            j.beginObject()
                .value(QStringLiteral("codigoImpuestoRetencion"), QStringLiteral("34"))
                .raw(QStringLiteral("valorImpuestoRetencion"), texto(x.azucarada))
                .boolean(QStringLiteral("isAutoRetenido"), false)
                .endObject();
        if (x.ultraprocesado == 0) return;
        j.beginObject().value(QStringLiteral("codigoImpuestoRetencion"), QStringLiteral("35"));
        if (linea) j.raw(QStringLiteral("porcentaje"), texto(x.ultraprocesado_porc));
        j.raw(QStringLiteral("valorImpuestoRetencion"), monto(x.ultraprocesado)).raw(QStringLiteral("baseimponible"), monto(monto_));
        if (!linea) j.raw(QStringLiteral("porcentaje"), monto(x.ultraprocesado_porc));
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
    for (int i = 0; i < 3; ++i) {
        const double base = x.base[i];
        if (base == 0) continue;
        const bool exenta = i == 0;
        j.beginObject();
        j.value(QStringLiteral("codigoproducto"), QStringLiteral("01"));
        j.raw(QStringLiteral("tipocodigoproducto"), QStringLiteral("999"));
        j.value(QStringLiteral("nombreProducto"), enc(x.concepto));
        j.raw(QStringLiteral("cantidad"), QStringLiteral("1.00"));
        j.raw(QStringLiteral("unidadmedida"), QStringLiteral("94"));
        j.raw(QStringLiteral("preciosinimpuestos"), monto(base));
        j.raw(QStringLiteral("preciototal"), monto(base));
        j.raw(QStringLiteral("valorunitario"), texto(base));
        j.raw(QStringLiteral("tipoImpuesto"), QStringLiteral("3"));
        j.beginArray(QStringLiteral("listaImpuestos"));
        iva_tarifa(tasas[i], exenta ? 0.0 : x.iva[i - 1]);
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
    for (int i = 0; i < 3; ++i)
        if (x.base[i] != 0) iva_tarifa(tasas[i], i > 0 ? x.iva[i - 1] : 0.0);
    impuestos_34_35(false);
    retenciones_dp(j, x.fuente, x.iva_retenido, x.ica, monto_, iva);
    j.endArray();
    j.endObject();
    return j.text();
}

} // namespace ComposicionFE
