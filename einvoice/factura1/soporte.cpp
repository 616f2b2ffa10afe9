// FACTURA1's document of the purchase-side documents (support documents and their adjustment notes).

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/rounding.h"
#include "platform/textwriters.h"
#include "shell/dm.h"
#include <algorithm>
#include "einvoice/factura1/piezas.h"

namespace ComposicionFE {

namespace {
QString fecha_guion(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}
// The supplier as the receiver: its kind, ids, tax data, names, place and contact.
void receptor_soporte_f1(LineasF1 &f, const SoporteFE &s)
{
    const auto enc = [](const QString &x) { return Tfdm::Htmlencode(x); };
    const bool nota = s.nota();
    const TerceroFE &t = s.proveedor;
    const QString &nit = s.nit;
    f.e("T", "tiporeceptor", t.naturaleza == QLatin1String("N") ? QStringLiteral("2") : QStringLiteral("1"));
    f.e("T", "tipoDocRec", t.codigo_id);
    f.e("T", "nitreceptor", !t.nit_contable.isEmpty() && t.nit_contable != nit ? t.nit_contable : nit);
    const QString dv = !t.dv_dian.isEmpty() ? t.dv_dian : t.dv;
    if (!dv.isEmpty()) f.e("T", "digitoverificacion", dv);
    f.e("T", "obligacionesfiscalesreceptor", t.responsabilidad);
    f.e("T", "tributoreceptor", QStringLiteral("01"));
    f.r("T", "regimenreceptor", enc(t.regimen == QLatin1String("05") ? QStringLiteral("48") : QStringLiteral("49")));
    f.e("T", "nombrereceptor", s.nombre_impreso);
    receptor_f1(f, t, s.ciudad);
    f.e("T", "telefonoreceptor", s.telefono);
    if (nota) f.e("T", "telefonomovilreceptor", s.celular);
    // The notes take TERC_EMAIL also for an empty TERC_EMAILFE.
    f.e("T", "mailreceptor", nota && t.correo.isEmpty() ? t.email : t.correo);
    if (!t.email.isEmpty()) f.e("T", "mailreceptorcontacto", t.email);
}

// A note's bases by its rate: 0 %, 19 %, 5 %.
struct BaseSoporteF1
{
    double base, iva;
    const char *tasa, *producto;
};

// The lines: a note's one per rate with a base, else the document's article lines; the note's
// bases by rate for its taxes.
QList<BaseSoporteF1> detalle_soporte_f1(LineasF1 &f, const SoporteFE &s)
{
    const bool nota = s.nota();
    const auto enc = [](const QString &t) { return Tfdm::Htmlencode(t); };
    const auto m = [](double v, const char *mask) { return NumberMask::format(v, QLatin1String(mask)); };
    QList<BaseSoporteF1> bases;
    if (nota) {
        // The note's split (its own, else its amount at its rate): exempt, 19 % and 5 %.
        bases = {{s.base[0], 0, "0.00", "01"}, {s.base[1], s.iva[0], "19.00", "02"}, {s.base[2], s.iva[1], "5.00", "03"}};
        int n = 0;
        for (const BaseSoporteF1 &b : std::as_const(bases)) {
            if (b.base == 0) continue;
            f.abre("T", "Det");
            f.e("TT", "llaveComprobante", QStringLiteral("1"));
            f.e("TT", "idConcepto", QString::number(++n));
            f.e("TT", "cantidad", QStringLiteral("1.00"));
            f.e("TT", "unidadmedida", QStringLiteral("94"));
            f.e("TT", "impuestolinea", m(b.iva, "#0.00"));
            f.e("TT", "tasa", QLatin1String(b.tasa));
            f.e("TT", "tipo", QStringLiteral("01"));
            f.e("TT", "baseimpuestos", m(b.base, "#0.00"));
            f.e("TT", "precioUnitario", m(b.base, "#0.00"));
            f.e("TT", "identificacionproductos", QLatin1String(b.producto));
            f.r("TT", "descripcion", enc(s.concepto));
            f.e("TT", "importe", m(b.base, "#0.00"));
            f.e("TT", "fechaReporte", fecha_guion(s.fecha));
            f.e("TT", "codReporte", QStringLiteral("1"));
            f.e("TT", "extra1", m(b.base, "#0.00"));
            f.cierra("T", "Det");
        }
    } else {
        for (int i = 0; i < s.lineas.size(); ++i) {
            const LineaSoporteFE &l = s.lineas.at(i);
            if (l.vacia) continue; // a document without lines
            // The line's amount before its taxes (a return line's TOTAL carries them).
            const double base = l.subtotal;
            f.abre("T", "Det");
            f.e("TT", "llaveComprobante", QStringLiteral("1"));
            f.e("TT", "idConcepto", QString::number(i + 1));
            f.e("TT", "cantidad", texto4(l.cantidad));
            f.e("TT", "unidadmedida", QStringLiteral("94"));
            f.e("TT", "impuestolinea", m(l.iva, "#0.00"));
            f.e("TT", "tasa", texto4(l.iva_porc));
            f.e("TT", "tipo", QStringLiteral("01"));
            f.e("TT", "baseimpuestos", m(base, "#0.00"));
            f.e("TT", "precioUnitario", m(l.precio, "#0.00"));
            f.e("TT", "identificacionproductos", QStringLiteral("01"));
            f.r("TT", "descripcion", enc(l.descripcion));
            f.e("TT", "importe", m(base, "#0.00"));
            f.e("TT", "fechaReporte", fecha_guion(s.fecha));
            f.e("TT", "codReporte", QStringLiteral("1"));
            f.e("TT", "extra1", m(l.total, "#,##0.00"));
            f.cierra("T", "Det");
        }
    }
    return bases;
}
// The invoice's and return's totals by rate (the zero rate with the excluded lines).
struct TarifasSoporteF1
{
    double subtotal, base0ex, base19, iva19, base5, iva5;
};

// The tax summary: a note's VAT by its bases, a simplified invoice's zero VAT, else by rate.
void impuestos_soporte_f1(LineasF1 &f, const SoporteFE &s, const QList<BaseSoporteF1> &bases, const TarifasSoporteF1 &t)
{
    const bool nota = s.nota();
    const auto m = [](double v, const char *mask) { return NumberMask::format(v, QLatin1String(mask)); };
    f.linea(QStringLiteral("<Impuestos>"));
    int n = 0;
    const auto imp = [&](double base, const QString &tasa_, double importe, const char *mask) {
        f.abre("T", "Imp");
        f.e("TT", "llaveComprobante", QStringLiteral("1"));
        f.e("TT", "idImpuesto", QString::number(nota ? 1 : ++n));
        f.e("TT", "baseimpuestos", m(base, mask));
        f.e("TT", "tasa", tasa_);
        f.e("TT", "tipoImpuesto", QStringLiteral("01"));
        f.e("TT", "importe", m(importe, mask));
        f.cierra("T", "Imp");
    };
    if (nota) {
        for (const BaseSoporteF1 &b : std::as_const(bases))
            if (b.base != 0) imp(b.base, QLatin1String(b.tasa), b.iva, "#.00");
    } else if (s.tipo == 21 && s.simplificado) {
        imp(t.subtotal, QStringLiteral("0.00"), 0, "#0.00");
    } else {
        if (t.base0ex != 0) imp(t.base0ex, QStringLiteral("0.00"), 0, "#0.00");
        if (t.iva19 != 0) imp(t.base19, QStringLiteral("19.00"), t.iva19, "#0.00");
        if (t.iva5 != 0) imp(t.base5, QStringLiteral("5.00"), t.iva5, "#0.00");
    }
    f.linea(QStringLiteral("</Impuestos>"));
}
} // namespace

QString documento_soporte_factura1(const DocumentoFE &doc)
{
    const SoporteFE s = lea_soporte(doc);
    const int tipo = s.tipo;
    const bool nota = s.nota();
    const bool ajuste = s.ajuste();
    const auto m = [](double v, const char *mask) { return NumberMask::format(v, QLatin1String(mask)); };
    LineasF1 f;

    // One declared encoding for the whole file (UTF-8, as it is written).
    f.linea(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    f.linea(QStringLiteral("<Factura xmlns=\"http://www.w3.org/2001/XMLSchema-instance\">"));
    f.linea(QStringLiteral("<Encabezado>"));
    f.e("T", "llaveComprobante", QStringLiteral("1"));
    f.e("T", "nitemisor", s.emisor.nit);
    f.e("T", "codSucursal", fdm->sucursal == 0 ? QStringLiteral("1") : QString::number(fdm->sucursal));
    receptor_soporte_f1(f, s);
    f.e("T", "tipocomprobante", ajuste ? QStringLiteral("95") : QStringLiteral("05"));
    // The numbering's range compared as integers.
    f.e("T", "noresolucion", s.autorizacion_numero);
    f.e("T", "prefijo", s.prefijo);
    f.e("T", "folio", sin_ceros(s.numero));
    f.e("T", "fecha", fecha_guion(s.fecha));
    if (tipo == 24) f.e("T", "fechavencimiento", fecha_guion(s.fecha));
    f.e("T", "hora", s.hora);
    f.e("T", "xslt", ajuste ? QStringLiteral("9") : QStringLiteral("8"));
    // The notes' currency and rate; COP at 1 without one.
    const double tasa = nota && s.trm != 0 ? s.trm : 1;
    f.e("T", "moneda", nota ? s.moneda : QStringLiteral("COP"));
    // The subtotal: the invoice's and return's SUBTOTAL; a note's computed Subtotal.
    const double dto = s.descuento;
    double subtotal = s.subtotal;
    if (tipo == 52) subtotal = s.monto + dto - s.adicional;
    if (tipo == 51)
        subtotal = s.monto - s.adicional + s.descuento_nota[0] + s.descuento_nota[1] + s.descuento_nota[2] + s.descuento_nota[3];
    // Every kind's subtotal less its discount (the notes' computed Subtotal adds the discount back).
    f.e("T", "subtotal", m(subtotal - dto, nota ? "#.00" : "0.00"));
    f.e("T", "metodopago", QStringLiteral("2"));
    f.e("T", "mediopago", QStringLiteral("1"));
    if (tipo == 21) f.e("T", "fechavencimiento", fecha_guion(s.vence));
    if (nota) f.e("T", "fechavencimiento", fecha_guion(s.fecha));
    f.e("T", "terminospago", QStringLiteral("1"));
    f.e("T", "baseimpuesto", m(subtotal, "#.00"));
    f.e("T", "totalsindescuento", m(subtotal - dto, "#.00"));
    f.e("T", "totaldescuentos", m(dto, "#0.00"));
    f.e("T", "extra1", m(dto, "#0.00"));
    // A note has no consumption tax of its own.
    f.e("T", "totalimpuestos", m(s.total_iva + (nota ? 0 : s.consumo) + s.azucarada + s.ultraprocesado, "#0.00"));
    f.e("T", "totalimpuestosretenidos", m(s.fuente.monto + s.iva_retenido.monto + s.ica.monto, "#0.00"));
    f.e("T", "total", m(s.total, "#0.00"));
    f.e("T", "montoletra", fdm->numero_a_letras(s.pagar));
    f.e("T", "extra4", QStringLiteral("0.00"));
    f.e("T", "extra3", m(s.pagar, "#,##0.00"));
    f.e("T", "extra5", s.emisor.direccion);
    f.e("T", "extra6", s.emisor.telefonos);
    // The per-rate sums of the invoice and the return (the exempt base with the excluded lines
    // when code 0 is not excluded).
    const auto tarifa = [&](double porc) { return nota ? SumaIva() : s.sume([porc](const TarifaSoporteFE &t) { return t.porcentaje == porc; }); };
    const double base0 = nota ? 0 : s.sume([](const TarifaSoporteFE &t) { return t.porcentaje == 0 && t.codigo != QLatin1String("0") && !t.excluido; }).base;
    const bool exento = !nota && std::any_of(s.tarifas.begin(), s.tarifas.end(),
                                             [](const TarifaSoporteFE &t) { return t.codigo == QLatin1String("0") && !t.excluido; });
    const double base0ex = base0 + (exento ? s.excluido : 0);
    const SumaIva t19 = tarifa(19), t5 = tarifa(5);
    if (nota) {
        f.e("T", "extra7", QStringLiteral("0.00"));
        f.e("T", "extra8", QStringLiteral("0.00"));
        f.e("T", "extra9", m(subtotal, "#,##0.00"));
        f.e("T", "extra12", QStringLiteral("0.00"));
        f.e("T", "extra13", QStringLiteral("0.00"));
    } else {
        f.e("T", "extra9", m(base0ex, "#,##0.00"));
        f.e("T", "extra7", m(t19.base, "#,##0.00"));
        f.e("T", "extra12", m(t19.iva, "#,##0.00"));
        f.e("T", "extra8", m(t5.base, "#,##0.00"));
        f.e("T", "extra13", m(t5.iva, "#,##0.00"));
    }
    f.e("T", "extra15", QStringLiteral("0.00"));
    f.e("T", "extra16", QStringLiteral("0.00"));
    const QString obs = s.observacion.trimmed();
    if (nota) {
        const QString nota3 = observacion_fel(3);
        const QString libre = obs.isEmpty() ? nota3 : (nota3.isEmpty() ? obs : obs + QStringLiteral(" - ") + nota3);
        if (!libre.isEmpty()) f.e("T", "textolibre", libre);
        const QString extra2 = observacion_fel(4);
        if (!extra2.isEmpty()) f.e("T", "extra2", extra2);
        if (tasa != 1) {
            f.e("T", "tasacambio", m(tasa, "#0.00"));
            f.e("T", "fechatasacambio", fecha_guion(s.fecha));
        }
    } else if (!obs.isEmpty()) {
        f.e("T", "textolibre", obs);
    }
    if (s.extra > 0) f.e("T", "totalcargos", m(s.extra, "#0.00"));
    // A note's operation: "10" for a supplier the print data marks resident, else "11".
    f.e("T", "tipoOpera", !nota || s.residente_impreso.value_or(false) ? QStringLiteral("10") : QStringLiteral("11"));
    const AjustadoSoporteFE &a = s.ajustado;
    if (tipo == 24) {
        // The returned invoice: its name without the number's zeros (its own prefix and number
        // when it is found, whatever its number's width), whether it is returned whole, its code
        // and date.
        f.e("T", "nciddoc", a.factura ? a.factura->prefijo + sin_ceros(a.factura->numero)
                                      : a.impreso.left(qMax(0, int(a.impreso.size()) - 6)) + sin_ceros(a.impreso.right(6)));
        f.e("T", "nccod", a.factura && qAbs(s.total - a.factura->total) < 0.005 ? QStringLiteral("2") : QStringLiteral("1"));
        f.e("T", "ncuuid", a.factura ? a.factura->codigo : QString());
        f.e("T", "ncfecha", a.factura ? fecha_guion(a.factura->fecha) : QString());
    } else if (tipo == 52) {
        f.e("T", "ncuuid", a.referencia_codigo);
        f.e("T", "ncfecha", fecha_guion(a.fecha_impresa.isValid() ? a.fecha_impresa : a.fecha_factura));
    }
    f.linea(QStringLiteral("</Encabezado>"));

    f.linea(QStringLiteral("<Detalle>"));
    const QList<BaseSoporteF1> bases = detalle_soporte_f1(f, s);
    f.linea(QStringLiteral("</Detalle>"));

    impuestos_soporte_f1(f, s, bases, {subtotal, base0ex, t19.base, t19.iva, t5.base, t5.iva});
    f.linea(QStringLiteral("</Factura>"));
    return f.texto;
}

} // namespace ComposicionFE
