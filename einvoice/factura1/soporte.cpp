// FACTURA1's document of the purchase-side documents (support documents and their adjustment notes).

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/rounding.h"
#include "platform/textwriters.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include <QDateTime>
#include "einvoice/factura1/piezas.h"

namespace ComposicionFE {

namespace {
// A print-data column of the first row (or of row i) as text and as a number.
QString dato_t(const DocumentoFE &doc, const char *c, int i = 0)
{
    const QVariant v = doc.dato(QLatin1String(c), i);
    return v.isNull() ? QString() : v.toString().trimmed();
}
double dato_n(const DocumentoFE &doc, const char *c, int i = 0)
{
    return numero(doc.dato(QLatin1String(c), i));
}
QString fecha_guion(const QVariant &v)
{
    const QDate d = v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}
QString entero(const QString &t)
{
    bool ok = false;
    const qlonglong n = t.trimmed().toLongLong(&ok);
    return ok ? QString::number(n) : t.trimmed();
}
// The supplier as the receiver: its kind, ids, tax data, names, place and contact.
void receptor_soporte_f1(LineasF1 &f, const DocumentoFE &doc, bool nota, const TerceroFE &t, const Ciudad &c)
{
    const auto enc = [](const QString &x) { return Tfdm::Htmlencode(x); };
    const QString nit = dato_t(doc, "NIT");
    f.e("T", "tiporeceptor", t.naturaleza == QLatin1String("N") ? QStringLiteral("2") : QStringLiteral("1"));
    f.e("T", "tipoDocRec", t.codigo_id);
    f.e("T", "nitreceptor", !t.nit_contable.isEmpty() && t.nit_contable != nit ? t.nit_contable : nit);
    const QString dv = !t.dv_dian.isEmpty() ? t.dv_dian : t.dv;
    if (!dv.isEmpty()) f.e("T", "digitoverificacion", dv);
    f.e("T", "obligacionesfiscalesreceptor", t.responsabilidad);
    f.e("T", "tributoreceptor", QStringLiteral("01"));
    f.r("T", "regimenreceptor", enc(t.regimen == QLatin1String("05") ? QStringLiteral("48") : QStringLiteral("49")));
    f.e("T", "nombrereceptor", nota ? dato_t(doc, "NOMBRE") : dato_t(doc, "NOMTERCERO"));
    receptor_f1(f, t, c);
    f.e("T", "telefonoreceptor", nota ? dato_t(doc, "TEL") : dato_t(doc, "TELEFONO"));
    if (nota) f.e("T", "telefonomovilreceptor", dato_t(doc, "CEL"));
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
QList<BaseSoporteF1> detalle_soporte_f1(LineasF1 &f, const DocumentoFE &doc, int tipo, bool nota)
{
    const auto enc = [](const QString &t) { return Tfdm::Htmlencode(t); };
    const auto m = [](double v, const char *mask) { return NumberMask::format(v, QLatin1String(mask)); };
    QList<BaseSoporteF1> bases;
    if (nota) {
        const double iva = dato_n(doc, "IVAMONTO"), porc = dato_n(doc, "IVAPORC");
        const double base = dato_n(doc, "MONTO");
        bases = {{porc == 0 ? base : 0, 0, "0.00", "01"}, {porc == 19 ? base : 0, porc == 19 ? iva : 0, "19.00", "02"},
                 {porc == 5 ? base : 0, porc == 5 ? iva : 0, "5.00", "03"}};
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
            f.r("TT", "descripcion", enc(dato_t(doc, "CONCEPTO")));
            f.e("TT", "importe", m(b.base, "#0.00"));
            f.e("TT", "fechaReporte", fecha_guion(doc.dato(QStringLiteral("FECHA"))));
            f.e("TT", "codReporte", QStringLiteral("1"));
            f.e("TT", "extra1", m(b.base, "#0.00"));
            f.cierra("T", "Det");
        }
    } else {
        for (int i = 0; i < doc.datos.size(); ++i) {
            if (doc.dato(QStringLiteral("ITEM"), i).isNull()) continue; // a document without lines
            const double base = tipo == 24 ? dato_n(doc, "TOTAL", i) : dato_n(doc, "SUBTOTIT", i);
            f.abre("T", "Det");
            f.e("TT", "llaveComprobante", QStringLiteral("1"));
            f.e("TT", "idConcepto", QString::number(i + 1));
            f.e("TT", "cantidad", texto4(dato_n(doc, "CANT", i)));
            f.e("TT", "unidadmedida", QStringLiteral("94"));
            f.e("TT", "impuestolinea", m(dato_n(doc, "IVAITMONTO", i), "#0.00"));
            f.e("TT", "tasa", texto4(dato_n(doc, "IVAPORC", i)));
            f.e("TT", "tipo", QStringLiteral("01"));
            f.e("TT", "baseimpuestos", m(base, "#0.00"));
            f.e("TT", "precioUnitario", m(dato_n(doc, "PRUNIT", i), "#0.00"));
            f.e("TT", "identificacionproductos", QStringLiteral("01"));
            f.r("TT", "descripcion", enc(dato_t(doc, "ARTIDES", i)));
            f.e("TT", "importe", m(base, "#0.00"));
            f.e("TT", "fechaReporte", fecha_guion(doc.dato(QStringLiteral("FECHA"), i)));
            f.e("TT", "codReporte", QStringLiteral("1"));
            f.e("TT", "extra1", m(dato_n(doc, "TOTAL", i), "#,##0.00"));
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
void impuestos_soporte_f1(LineasF1 &f, const DocumentoFE &doc, int tipo, bool nota, const QList<BaseSoporteF1> &bases,
                          const TarifasSoporteF1 &t)
{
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
    } else if (tipo == 21 && dato_t(doc, "SIMPLIFICADO") == QLatin1String("S")) {
        imp(t.subtotal, QStringLiteral("0.00"), 0, "#0.00");
    } else {
        if (t.base0ex != 0) imp(t.base0ex, QStringLiteral("0.00"), 0, "#0.00");
        if (t.iva19 != 0) imp(t.base19, QStringLiteral("19.00"), t.iva19, "#0.00");
        if (t.iva5 != 0) imp(t.base5, QStringLiteral("5.00"), t.iva5, "#0.00");
    }
    f.linea(QStringLiteral("</Impuestos>"));
}
// A supplier note's currency and exchange rate; COP at 1 without one (and for the other kinds).
std::pair<QString, double> moneda_soporte_f1(int tipo, qlonglong id, bool nota)
{
    QString moneda = QStringLiteral("COP");
    double tasa = 1;
    if (nota) {
        const QVariantList r = fdm->Velmora.selectRow(
            tipo == 52 ? QStringLiteral("SELECT TIMO_CODISO, NCPR_TRM FROM NOTAS_CREDITO_PROVEEDOR NC, TIPOS_MONEDA T WHERE NCPR_MONEDA = "
                                        "TIMO_COD AND NCPR_ID = ?")
                       : QStringLiteral("SELECT TIMO_CODISO, NDPR_TRM FROM NOTAS_DEBITO_PROVEEDOR NC, TIPOS_MONEDA T WHERE NDPR_MONEDA = "
                                        "TIMO_COD AND NDPR_ID = ?"),
            {id});
        if (!r.value(0).toString().trimmed().isEmpty()) moneda = r.value(0).toString().trimmed();
        if (!r.value(1).isNull() && r.value(1).toDouble() != 0) tasa = r.value(1).toDouble();
    }
    return {moneda, tasa};
}
} // namespace

QString documento_soporte_factura1(const DocumentoFE &doc)
{
    const int tipo = doc.familia ? doc.familia->tipo_documento : 21;
    const bool nota = tipo == 52 || tipo == 51;
    const bool ajuste = tipo == 24 || tipo == 52;
    const qlonglong id = doc.id.toLongLong();
    const QString nit = dato_t(doc, "NIT");
    const auto m = [](double v, const char *mask) { return NumberMask::format(v, QLatin1String(mask)); };
    const TerceroFE t = tercero(nit);
    const Ciudad c = ciudad_tercero(nit);
    const QString prefijo = nota ? dato_t(doc, "PREFIJO") : dato_t(doc, "PREF");
    const QString numero_texto = dato_t(doc, "NUMERO");
    LineasF1 f;

    // One declared encoding for the whole file (UTF-8, as it is written).
    f.linea(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    f.linea(QStringLiteral("<Factura xmlns=\"http://www.w3.org/2001/XMLSchema-instance\">"));
    f.linea(QStringLiteral("<Encabezado>"));
    f.e("T", "llaveComprobante", QStringLiteral("1"));
    f.e("T", "nitemisor", principal ? principal->nit_compania : QString());
    f.e("T", "codSucursal", fdm->sucursal == 0 ? QStringLiteral("1") : QString::number(fdm->sucursal));
    receptor_soporte_f1(f, doc, nota, t, c);
    f.e("T", "tipocomprobante", ajuste ? QStringLiteral("95") : QStringLiteral("05"));
    // The numbering's range compared as integers.
    f.e("T", "noresolucion", resolucion_numeracion(tipo, prefijo, numero_texto));
    f.e("T", "prefijo", prefijo);
    f.e("T", "folio", entero(numero_texto));
    f.e("T", "fecha", fecha_guion(doc.dato(QStringLiteral("FECHA"))));
    if (tipo == 24) f.e("T", "fechavencimiento", fecha_guion(doc.dato(QStringLiteral("FECHA"))));
    f.e("T", "hora", hora_creacion(tipo, id));
    f.e("T", "xslt", ajuste ? QStringLiteral("9") : QStringLiteral("8"));
    // The notes' currency and rate; COP at 1 without one.
    const auto [moneda, tasa] = moneda_soporte_f1(tipo, id, nota);
    f.e("T", "moneda", moneda);
    // The subtotal: the invoice's and return's SUBTOTAL; a note's computed Subtotal.
    const double dto = dato_n(doc, "DTOMONTO");
    double subtotal = dato_n(doc, "SUBTOTAL");
    if (tipo == 52) subtotal = dato_n(doc, "MONTO") + dto - dato_n(doc, "ADICIONAL");
    if (tipo == 51)
        subtotal = dato_n(doc, "MONTO") - dato_n(doc, "ADICIONAL") + dato_n(doc, "DTO1M") + dato_n(doc, "DTO2M") + dato_n(doc, "DTO3M") +
                   dato_n(doc, "DTO4M");
    f.e("T", "subtotal", nota ? m(subtotal, "#.00") : m(tipo == 21 ? subtotal - dto : subtotal, "0.00"));
    f.e("T", "metodopago", QStringLiteral("2"));
    f.e("T", "mediopago", QStringLiteral("1"));
    if (tipo == 21) f.e("T", "fechavencimiento", fecha_guion(doc.dato(QStringLiteral("VENCE"))));
    if (nota) f.e("T", "fechavencimiento", fecha_guion(doc.dato(QStringLiteral("FECHA"))));
    f.e("T", "terminospago", QStringLiteral("1"));
    f.e("T", "baseimpuesto", m(subtotal, "#.00"));
    f.e("T", "totalsindescuento", m(tipo == 21 ? subtotal - dto : subtotal, "#.00"));
    f.e("T", "totaldescuentos", m(dto, "#0.00"));
    f.e("T", "extra1", m(dto, "#0.00"));
    if (nota) {
        f.e("T", "totalimpuestos", m(dato_n(doc, "IVAMONTO") + dato_n(doc, "IMPBAMONTO") + dato_n(doc, "IMPUPMONTO"), "#0.00"));
        f.e("T", "totalimpuestosretenidos", m(dato_n(doc, "RTFTEMONTO") + dato_n(doc, "RTIVAMONTO") + dato_n(doc, "RTICAMONTO"), "#0.00"));
        f.e("T", "total", m(dato_n(doc, "TOTAL"), "#0.00"));
    } else {
        f.e("T", "totalimpuestos",
            m(dato_n(doc, "IVAMONTO") + dato_n(doc, "TOTCONSUMO") + dato_n(doc, "TOTIMPBA") + dato_n(doc, "TOTIMPUP"), "#0.00"));
        f.e("T", "totalimpuestosretenidos",
            m(dato_n(doc, "RTEFTEMONTO") + dato_n(doc, "RTEIVAMONTO") + dato_n(doc, "RTEICAMONTO"), "#0.00"));
        f.e("T", "total", m(dato_n(doc, "TOTALFAC"), "#0.00"));
    }
    f.e("T", "montoletra", fdm->numero_a_letras(dato_n(doc, "TOTALPAGAR")));
    f.e("T", "extra4", QStringLiteral("0.00"));
    f.e("T", "extra3", m(dato_n(doc, "TOTALPAGAR"), "#,##0.00"));
    f.e("T", "extra5", principal ? principal->direccion_compania : QString());
    f.e("T", "extra6", principal ? principal->telefonos_compania : QString());
    // The per-rate sums of the invoice and the return.
    const QString cero = QStringLiteral("TAIV_PORC = 0 AND TAIV_COD <> 0 AND TAIV_EXCLUIDO = 'N'");
    const double base0 = nota ? 0 : suma_tarifas_compra(doc, "SUMA", cero);
    const bool exento = !nota && !fdm->Velmora.selectRow(QStringLiteral("SELECT TAIV_COD FROM TARIFA_IVA WHERE TAIV_COD = 0 AND "
                                                                        "TAIV_EXCLUIDO = 'N'")).isEmpty();
    const double base0ex = base0 + (exento ? dato_n(doc, "SUMAEX") : 0);
    const double base19 = nota ? 0 : suma_tarifas_compra(doc, "SUMA", QStringLiteral("TAIV_PORC = 19"));
    const double iva19 = nota ? 0 : suma_tarifas_compra(doc, "IVA", QStringLiteral("TAIV_PORC = 19"));
    const double base5 = nota ? 0 : suma_tarifas_compra(doc, "SUMA", QStringLiteral("TAIV_PORC = 5"));
    const double iva5 = nota ? 0 : suma_tarifas_compra(doc, "IVA", QStringLiteral("TAIV_PORC = 5"));
    if (nota) {
        f.e("T", "extra7", QStringLiteral("0.00"));
        f.e("T", "extra8", QStringLiteral("0.00"));
        f.e("T", "extra9", m(subtotal, "#,##0.00"));
        f.e("T", "extra12", QStringLiteral("0.00"));
        f.e("T", "extra13", QStringLiteral("0.00"));
    } else {
        f.e("T", "extra9", m(base0ex, "#,##0.00"));
        f.e("T", "extra7", m(base19, "#,##0.00"));
        f.e("T", "extra12", m(iva19, "#,##0.00"));
        f.e("T", "extra8", m(base5, "#,##0.00"));
        f.e("T", "extra13", m(iva5, "#,##0.00"));
    }
    f.e("T", "extra15", QStringLiteral("0.00"));
    f.e("T", "extra16", QStringLiteral("0.00"));
    const QString obs = dato_t(doc, "OBS");
    if (nota) {
        const QString nota3 = observacion_fel(3);
        const QString libre = obs.isEmpty() ? nota3 : (nota3.isEmpty() ? obs : obs + QStringLiteral(" - ") + nota3);
        if (!libre.isEmpty()) f.e("T", "textolibre", libre);
        const QString extra2 = observacion_fel(4);
        if (!extra2.isEmpty()) f.e("T", "extra2", extra2);
        if (tasa != 1) {
            f.e("T", "tasacambio", m(tasa, "#0.00"));
            f.e("T", "fechatasacambio", fecha_guion(doc.dato(QStringLiteral("FECHA"))));
        }
    } else if (!obs.isEmpty()) {
        f.e("T", "textolibre", obs);
    }
    if (!nota && dato_n(doc, "EXTRA") > 0) f.e("T", "totalcargos", m(dato_n(doc, "EXTRA"), "#0.00"));
    // A note's operation: "10" for a resident supplier (the print data's RESIDENTE; resident
    // when the print data has none).
    const QVariant residente = doc.dato(QStringLiteral("RESIDENTE"));
    f.e("T", "tipoOpera", !nota || residente.isNull() || residente.toString().trimmed() == QLatin1String("S") ? QStringLiteral("10")
                                                                                                             : QStringLiteral("11"));
    if (tipo == 24) {
        // The returned invoice: its name without the number's zeros, whether it is returned whole,
        // its code and date.
        const QString factura = dato_t(doc, "FACTURA");
        const QVariantList r = fdm->Velmora.selectRow(QStringLiteral("SELECT F.FACO_FECHA, F.FACO_TOTAL, F.FACO_NRONDE, F.PREF_PRE, "
                                                                     "F.FACO_NUMERO FROM DEVOLUCIONES_COMPRAS V, FACTURAS_COMPRA F WHERE "
                                                                     "V.DVCO_ID = ? AND V.DVCO_FACID = F.FACO_ID"),
                                                      {id});
        // The invoice's own prefix and number when it is found, whatever its number's width.
        f.e("T", "nciddoc", r.isEmpty() ? factura.left(qMax(0, int(factura.size()) - 6)) + entero(factura.right(6))
                                        : r.value(3).toString().trimmed() + entero(r.value(4).toString()));
        f.e("T", "nccod", !r.isEmpty() && qAbs(dato_n(doc, "TOTALFAC") - numero(r.value(1))) < 0.005 ? QStringLiteral("2")
                                                                                                       : QStringLiteral("1"));
        f.e("T", "ncuuid", r.value(2).toString().trimmed());
        f.e("T", "ncfecha", fecha_guion(r.value(0)));
    } else if (tipo == 52) {
        f.e("T", "ncuuid", doc.cufe_referencia);
        QVariant fecha = doc.dato(QStringLiteral("FECHADS"));
        if (fecha.isNull() && !doc.prefijo_referencia.isEmpty())
            fecha = fdm->Velmora.scalar(QStringLiteral("SELECT FIRST 1 FACO_FECHA FROM FACTURAS_COMPRA WHERE PREF_PRE = ? AND FACO_NUMERO = ?"),
                                        {doc.prefijo_referencia, doc.numero_referencia});
        f.e("T", "ncfecha", fecha_guion(fecha));
    }
    f.linea(QStringLiteral("</Encabezado>"));

    f.linea(QStringLiteral("<Detalle>"));
    const QList<BaseSoporteF1> bases = detalle_soporte_f1(f, doc, tipo, nota);
    f.linea(QStringLiteral("</Detalle>"));

    impuestos_soporte_f1(f, doc, tipo, nota, bases, {subtotal, base0ex, base19, iva19, base5, iva5});
    f.linea(QStringLiteral("</Factura>"));
    return f.texto;
}

} // namespace ComposicionFE
