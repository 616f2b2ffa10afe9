// FACTURA1's document of the customer debit and credit notes.

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/rounding.h"
#include "platform/textwriters.h"
#include "shell/dm.h"
#include "shell/montoletras.h"
#include <QDateTime>
#include "einvoice/factura1/piezas.h"

namespace ComposicionFE {

namespace {

// The customer: its kind, ids, tax data, names, place and contact.
void receptor_nota_f1(LineasF1 &f, const NotaClienteFE &n)
{
    // Id and telephones come from the note itself, while the tax data, names and address come from
    // its customer record and the place from its city.
    const QString &nit = n.nit;
    const TerceroFE &t = n.cliente;
    const Ciudad &c = n.ciudad;
    f.e("T", "tiporeceptor", t.naturaleza == QLatin1String("N") ? QStringLiteral("2") : QStringLiteral("1"));
    f.e("T", "tipoDocRec", t.codigo_id);
    // The accounting NIT replaces the note's only when it is filled and different.
    f.e("T", "nitreceptor", !t.nit_contable.isEmpty() && t.nit_contable != nit ? t.nit_contable : nit);
    // The digit in dv_dian wins over the customer's plain dv; with neither, the element is left
    // out.
    const QString dv = !t.dv_dian.isEmpty() ? t.dv_dian : t.dv;
    if (!dv.isEmpty()) f.e("T", "digitoverificacion", dv);
    f.e("T", "obligacionesfiscalesreceptor", t.responsabilidad);
    f.e("T", "tributoreceptor", QStringLiteral("01"));
    f.e("T", "regimenreceptor", t.regimen == QLatin1String("05") ? QStringLiteral("48") : QStringLiteral("49"));
    // A customer without a first name, or with only blanks in it, is sent under the note's own
    // name so that the element is not empty.
    f.e("T", "nombrereceptor", t.nombre1.trimmed().isEmpty() ? n.nombre : t.nombre1);
    f.e("T", "segnombrereceptor", t.nombre2);
    f.e("T", "apellidosreceptor", t.apellido1 + QLatin1Char(' ') + t.apellido2);
    // Only a customer whose kind is not N sends its contact as trade name; for an N the value is
    // empty.
    f.e("T", "nombrecomercialreceptor", t.naturaleza == QLatin1String("N") ? QString() : t.contacto);
    f.e("T", "paisreceptor", c.pais_codigo);
    f.e("T", "codigodepartamento", c.codigo.left(2));
    f.e("T", "departamentoreceptor", c.departamento);
    f.e("T", "codigociudadreceptor", c.codigo);
    f.e("T", "ciudadreceptor", c.ciudad);
    f.e("T", "codigopostal", t.postal);
    f.e("T", "direccionreceptor", t.direccion);
    f.e("T", "telefonoreceptor", n.telefono);
    f.e("T", "telefonomovilreceptor", n.celular);
    f.e("T", "mailreceptor", t.correo);
    if (!t.email.isEmpty()) f.e("T", "mailreceptorcontacto", t.email);
}

// The lines: one per non-zero amount of the split (exempt, 19, 5, 16 %), numbered without gaps;
// without a split, one line of the whole amount.
void detalle_nota_f1(LineasF1 &f, const NotaClienteFE &n)
{
    // The underscore keeps the amount from hiding the function monto, which the code below still
    // has to call.
    const double monto_ = n.monto, iva = n.iva, impupm = n.ultraprocesado;
    f.abre("Ts", "Detalle");
    // Opens a line and leaves it open on purpose: the caller closes it, and the line of the whole
    // amount first adds its second tax and its discount. The quantity is one, so unit price,
    // amount and tax base are the same figure.
    const auto det = [&](int id, double importe, double impuesto, double tasa) {
        f.abre("T", "Det");
        f.e("TT", "llaveComprobante", QStringLiteral("1"));
        f.e("TT", "idConcepto", QString::number(id));
        f.e("TT", "cantidad", QStringLiteral("1.00"));
        f.e("TT", "unidadmedida", QStringLiteral("94"));
        f.e("TT", "preciounitario", monto(importe));
        f.e("TT", "descripcion", n.concepto);
        f.e("TT", "identificacionproductos", QStringLiteral("01"));
        f.e("TT", "importe", monto(importe));
        f.e("TT", "baseimpuestos", monto(importe));
        f.e("TT", "impuestolinea", monto(impuesto));
        f.e("TT", "tasa", monto(tasa));
        f.e("TT", "tipo", QStringLiteral("01"));
    };
    // Each row pairs a base with its own tax and rate, so base[0] and iva_tarifa[0] must both
    // belong to 19 %, the next pair to 5 % and the last to 16 %. The row order is the order of the
    // lines.
    const struct
    {
        double base, iva, tasa;
    } partes[] = {{n.exento, 0, 0}, {n.base[0], n.iva_tarifa[0], 19}, {n.base[1], n.iva_tarifa[1], 5}, {n.base[2], n.iva_tarifa[2], 16}};
    // Counts only the lines written: with an exempt base of 50000, nothing at 19 % and 20000 at 5
    // %, the lines are numbered 1 and 2. A count still at zero afterwards tells that the note has
    // no split.
    int linea = 0;
    for (const auto &p : partes)
        if (p.base != 0) {
            det(++linea, p.base, p.iva, p.tasa);
            f.cierra("T", "Det");
        }
    if (linea == 0) {
        det(1, monto_, iva, n.iva_porc);
        // The second tax takes the same base as the first, the whole amount of the note, and
        // exists only on this single line.
        if (impupm != 0) {
            f.e("TT", "baseimpuestos2", monto(monto_));
            f.e("TT", "impuestolinea2", monto(impupm));
            f.e("TT", "tasa2", monto(n.ultraprocesado_porc));
            f.e("TT", "tipo2", QStringLiteral("35"));
        }
        // The discount hangs from the line, inside Det, which is why the line is closed only after
        // it.
        if (n.descuento != 0) {
            f.abre("TT", "DescuentosLinea");
            f.e("TTT", "detDesc", QStringLiteral("1"));
            f.e("TTT", "idlineaDescuento", QStringLiteral("1"));
            f.e("TTT", "importedescuentodet", monto(n.descuento));
            f.e("TTT", "basedescuentodet", monto(monto_));
            f.e("TTT", "porcentajedescdet", monto(n.descuento_porc));
            f.cierra("TT", "DescuentosLinea");
        }
        f.cierra("T", "Det");
    }
    f.cierra("Ts", "Detalle");
}

} // namespace

// The customer debit (type 92) and credit (91) notes: one document for both, its lines by the
// note's split of exempt and taxed bases (or one line of the whole amount), its taxes and its
// charge; declared and written in UTF-8, every value escaped.
QString nota_cliente_factura1(const DocumentoFE &doc)
{
    const NotaClienteFE n = lea_nota_cliente(doc);
    // The start of the reference element names: it makes ndidfact for a debit note and ncidfact
    // for a credit note, and the same for the other four.
    const QString nd = n.debito ? QStringLiteral("nd") : QStringLiteral("nc");
    n.exija_factura(doc);
    LineasF1 f;
    f.linea(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    f.linea(QStringLiteral("<Factura xmlns=\"http://www.w3.org/2001/XMLSchema-instance\">"));
    f.linea(QStringLiteral("<Encabezado>"));
    f.e("T", "llaveComprobante", QStringLiteral("1"));
    f.e("T", "nitemisor", n.emisor.nit);
    f.e("T", "codSucursal", fdm->sucursal == 0 ? QStringLiteral("1") : QString::number(fdm->sucursal));
    receptor_nota_f1(f, n);
    f.e("T", "tipocomprobante", n.debito ? QStringLiteral("92") : QStringLiteral("91"));
    if (!n.resolucion.isEmpty()) f.e("T", "noresolucion", n.resolucion);
    f.e("T", "prefijo", doc.prefijo);
    // Prefix and number come from the request and not from the note read; the same form of the
    // number is used again in the reference below.
    f.e("T", "folio", sin_ceros(doc.numero));
    f.e("T", "fecha", fecha_guiones(QVariant(n.fecha)));
    f.e("T", "hora", n.hora);
    f.e("T", "xslt", n.debito ? QStringLiteral("5") : QStringLiteral("4"));
    // The note's own currency, as the invoice names its own.
    f.e("T", "moneda", n.moneda);
    const double monto_ = n.monto, iva = n.iva, impba = n.azucarada, impupm = n.ultraprocesado, extra = n.extra;
    f.e("T", "subtotal", monto(monto_));
    f.e("T", "metodopago", QStringLiteral("1"));
    f.e("T", "mediopago", QStringLiteral("1"));
    // A debit note has a due date of its own; a credit note repeats its date.
    f.e("T", "fechavencimiento", fecha_guiones(QVariant(n.debito ? n.vence : n.fecha)));
    f.e("T", "baseimpuesto", monto(monto_));
    // The extra value is not in this sum: 100000 with 19000 of VAT gives 119000 here, and an extra
    // value of 5000 raises only the total below, to 124000.
    f.e("T", "totalsindescuento", monto(monto_ + iva + impba + impupm));
    f.e("T", "totaldescuentos", monto(n.descuento));
    f.e("T", "totalimpuestos", monto(iva + impba + impupm));
    f.e("T", "totalimpuestosretenidos", monto(n.fuente.monto + n.iva_retenido.monto + n.ica.monto));
    const double total = monto_ + iva + impba + impupm + extra;
    f.e("T", "total", monto(total));
    // The same total that was just sent as a figure is spelled out, with the name of the note's
    // currency.
    f.e("T", "montoletra", numero_a_letras_moneda(*fdm, total, n.nombre_moneda));
    if (!n.observacion.isEmpty()) f.e("T", "textolibre", n.observacion);
    // Rate and date go together and are left out when the rate is exactly 1.
    if (n.trm != 1) {
        f.e("T", "tasacambio", monto(n.trm));
        f.e("T", "fechatasacambio", fecha_guiones(QVariant(n.fecha)));
    }
    if (extra > 0) f.e("T", "totalcargos", monto(extra));
    // The reference decides both the operation type and what follows it: the data of the invoice,
    // or a billing period in its place.
    if (n.referencia) {
        f.e("T", "tipoOpera", n.debito ? QStringLiteral("30") : QStringLiteral("20"));
        // qPrintable gives a pointer into a temporary that ends with the statement, so the name is
        // built inside each call and must not be kept in a variable.
        f.e("T", qPrintable(nd + QStringLiteral("idfact")), doc.prefijo + sin_ceros(doc.numero));
        f.e("T", qPrintable(nd + QStringLiteral("cod")), n.tipo);
        f.e("T", qPrintable(nd + QStringLiteral("iddoc")), n.prefijo_factura + sin_ceros(n.numero_factura));
        f.e("T", qPrintable(nd + QStringLiteral("uuid")), n.factura_cufe);
        f.e("T", qPrintable(nd + QStringLiteral("fecha")), fecha_guiones(n.factura_fecha));
    } else {
        // A note without its invoice covers the month of its period date.
        f.e("T", "tipoOpera", n.debito ? QStringLiteral("32") : QStringLiteral("22"));
        f.abre("T", "periodoFacturacion");
        // With an invalid date the period element is written empty. Otherwise it runs from the
        // first to the last day of the month: 10 April gives the 1st and the 30th.
        if (n.periodo.isValid()) {
            const QDate p = n.periodo;
            f.e("TT", "FechaInicial", fecha_guiones(QDate(p.year(), p.month(), 1)));
            f.e("TT", "FechaFin", fecha_guiones(QDate(p.year(), p.month(), p.daysInMonth())));
        }
        f.cierra("T", "periodoFacturacion");
    }
    f.linea(QStringLiteral("</Encabezado>"));

    detalle_nota_f1(f, n);

    // The taxes, numbered without gaps.
    f.abre("Ts", "Impuestos");
    // Counts the blocks already written. The lambda below raises it by reference just before use,
    // so a withholding that is skipped uses up no number: without one at source, the withheld VAT
    // is block 2.
    int imp = 0;
    const auto bloque = [&](const QList<QPair<const char *, QString>> &hijos) {
        f.abre("T", "Imp");
        f.e("TT", "llaveComprobante", QStringLiteral("1"));
        f.e("TT", "idImpuesto", QString::number(++imp));
        for (const auto &h : hijos) f.e("TT", h.first, h.second);
        f.cierra("T", "Imp");
    };
    // The VAT block has no condition and goes out even with a tax of zero, so the summary is never
    // empty and the withholdings start at 2.
    bloque({{"baseimpuestos", monto(monto_)}, {"tasa", texto(n.iva_porc)}, {"tipoImpuesto", QStringLiteral("01")}, {"importe", texto(iva)}});
    if (n.fuente.monto != 0)
        bloque({{"baseimpuestos", monto(monto_)},
                {"tipoImpuesto", QStringLiteral("06")},
                {"tasa", monto4(n.fuente.porcentaje)},
                {"importe", monto(n.fuente.monto)}});
    // The withheld VAT is a share of the tax, so its base is iva and not the amount of the note.
    if (n.iva_retenido.monto != 0)
        bloque({{"baseimpuestos", monto(iva)},
                {"tipoImpuesto", QStringLiteral("05")},
                {"tasa", monto(n.iva_retenido.porcentaje)},
                {"importe", monto(n.iva_retenido.monto)}});
    // The rate is divided by ten: a stored 9.66 is sent as 0.966.
    if (n.ica.monto != 0)
        bloque({{"baseimpuestos", monto(monto_)},
                {"tipoImpuesto", QStringLiteral("07")},
                {"tasa", monto4(n.ica.porcentaje / 10)},
                {"importe", monto(n.ica.monto)}});
    f.cierra("Ts", "Impuestos");
    // The same condition as totalcargos in the header, so that the sum announced there and this
    // block appear together.
    if (extra > 0) {
        // A charge on a zero amount has no share of it: 0.00.
        f.linea(QStringLiteral("<Cargos>"));
        f.abre("T", "Car");
        f.e("TT", "llaveComprobante", QStringLiteral("1"));
        f.e("TT", "razon", QStringLiteral("Valor Adicional Factura"));
        f.e("TT", "coddescuento", QStringLiteral("02"));
        // An extra value of 5000 on an amount of 100000 gives 5000 * 100 / 100000 = 5.
        f.e("TT", "porcentaje", monto(division(extra * 100, monto_)));
        f.e("TT", "baserecargo", texto(monto_));
        f.e("TT", "importe", monto(extra));
        f.cierra("T", "Car");
        f.linea(QStringLiteral("</Cargos>"));
    }
    f.linea(QStringLiteral("</Factura>"));
    return f.texto;
}

} // namespace ComposicionFE
