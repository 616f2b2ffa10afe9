/*
 * Composes an electronic invoice or note as a text file of tagged sections with rows parted by
 * "|", and delivers that file to a configured folder. enviar names the file, componga picks the
 * composer by the family's document type, and the composer reads the document and writes its
 * sections in order into one EntregaTexto. The helpers of the unnamed namespace write the sections
 * that several documents share. A completed delivery stores the file name as the document's code.
 * A send that was cut short is settled by consulte, from the identifier that enviar hands out
 * during the delivery.
 */
#include "einvoice/caminotexto.h"
#include "einvoice/compositoresfe.h"
#include "einvoice/facturafe.h"
#include "platform/apppath.h"
#include "platform/dberror.h"
#include "shell/dm.h"
#include "shell/montoletras.h"

#include <QFile>

using namespace ComposicionFE;

namespace {

// The constant exists for its initializer, which registers the path under its key while the
// program's static objects are set up.
const bool registrado = [] {
    ProveedorFE::registrar(QStringLiteral("SI"), [](const FamiliaFE &f) { return std::make_unique<CaminoTextoFE>(f); });
    return true;
}();

QString tabs(int n)
{
    return QString(n, QLatin1Char('\t'));
}

// The buyer's records: its kind and tax data, its id, name, city, address and telephone.
struct CompradorTexto
{
    // The tax data and the city are references while the texts are copies, so the record these two
    // come from must outlive this struct.
    const Comprador &fiscal;
    QString nit, dv, nombre, direccion, telefono;
    const Ciudad &ciudad;
};
void comprador_texto(EntregaTexto &t, const CompradorTexto &b)
{
    const Comprador &c = b.fiscal;
    t.campo(QStringLiteral("TerceroTipoEmpresa"), c.tipo_empresa);
    t.campo(QStringLiteral("TerceroNroDoc"), b.nit);
    t.campo(QStringLiteral("TerceroNroDocDV"), b.dv);
    t.campo(QStringLiteral("TerceroIdenDoc"), c.tipo_id);
    t.campo(QStringLiteral("TerceroResponsabilidades"), c.responsabilidades);
    t.campo(QStringLiteral("TerceroRegimen"), c.regimen);
    t.campo(QStringLiteral("TerceroRazonSocial"), b.nombre);
    t.campo(QStringLiteral("TerceroMunicipioCodigo"), c.municipio);
    const Ciudad &ci = b.ciudad;
    t.campo(QStringLiteral("TerceroCiudad"), ci.ciudad);
    t.campo(QStringLiteral("TerceroDepartamento"), ci.departamento);
    // The department's code is the first two characters of the city's: 05001 gives 05. An empty
    // city code leaves the field empty.
    t.campo(QStringLiteral("TerceroDepartamentoCodigo"), ci.codigo.left(2));
    t.campo(QStringLiteral("TerceroDireccion"), b.direccion);
    t.campo(QStringLiteral("TerceroPaisCodigo"), ci.pais_codigo);
    t.campo(QStringLiteral("TerceroPais"), ci.pais_nombre);
    t.campo(QStringLiteral("TerceroPaisLenguaje"), QStringLiteral("ES"));
    // etiquetado gets the label complete, with its own padding and closing bar; the padding is
    // part of the written text.
    t.etiquetado(QStringLiteral("TerceroContactoTelefono") + tabs(5) + QString(8, QLatin1Char(' ')) + QLatin1Char('|'), b.telefono);
}
// The invoice's and the credit note's buyer, the name as its print names it.
CompradorTexto comprador_factura(const FacturaFE &f, const QString &nombre)
{
    // The result refers into f.comprador, so f must stay alive while it is used; both callers hold
    // f through the whole composition.
    const ParteFE &p = f.comprador;
    return {p.fiscal, p.nit, p.dv, nombre, p.direccion, p.telefono, p.ciudad};
}

// The exchange rate, totals and empty order records of a note's header, its seller and its
// total in words (a foreign note's in its currency, from it to pesos at its rate).
void totales_nota(EntregaTexto &t, const QString &fecha, const QString &neto, const QString &total, const QString &iva,
                  const QString &vendedor, double total_letras, const MonedaNotaFE &moneda = MonedaNotaFE())
{
    t.campo(QStringLiteral("TipoCambioMonedaDesde"), moneda.iso);
    t.campo(QStringLiteral("TipoCambioMonedaHacia"), QStringLiteral("COP"));
    // A peso note writes the literal 1,0 with a decimal comma; its trm is not read.
    t.campo(QStringLiteral("TipoCambioFactor"), moneda.extranjera ? texto(QVariant(moneda.trm)) : QStringLiteral("1,0"));
    t.campo(QStringLiteral("TipoCambioFecha"), fecha);
    // One net figure fills both NetoLineas and TotalBaseImponible, and one total fills both of the
    // total fields, so each pair agrees by construction.
    t.campo(QStringLiteral("NetoLineas"), neto);
    t.campo(QStringLiteral("TotalBaseImponible"), neto);
    t.campo(QStringLiteral("TotalImpuestoIncluidos"), total);
    t.campo(QStringLiteral("Total"), total);
    t.campo(QStringLiteral("ImpuestoTotal_01"), iva);
    const QString cuatro = tabs(4) + QLatin1Char(' ') + tabs(4) + QLatin1Char(' ');
    t.etiquetado(QStringLiteral("xDespachado") + cuatro + QStringLiteral("| "), QString());
    t.etiquetado(QStringLiteral("xRemision") + cuatro + QStringLiteral("| "), QString());
    t.etiquetado(QStringLiteral("xPedido") + tabs(9) + QStringLiteral(" | "), QString());
    // Contado belongs to the label and the value is empty, so a note states it whatever its terms;
    // the invoice writes its own condiciones_pago here.
    t.etiquetado(QStringLiteral("xCondicionesPago") + tabs(3) + QLatin1Char(' ') + tabs(3) + QStringLiteral(" |Contado"), QString());
    t.etiquetado(QStringLiteral("xVendedor") + cuatro + QLatin1Char('|'), vendedor);
    // The words are made from the numeric total, while the other amounts arrive already formatted.
    // A caller must pass the same amount in total and total_letras, or figures and words would
    // disagree.
    t.etiquetado(QStringLiteral("MontoLetras") + cuatro + QStringLiteral("|Son: "), numero_a_letras_moneda(*fdm, total_letras, moneda.nombre));
}

// The tax totals by rate: the exempt base, 19 % and 5 % by their print slot.
void impuestos(EntregaTexto &t, const TotalesFE &x)
{
    t.linea(QStringLiteral("<IMPUESTO O RETENCION>"));
    t.linea(QStringLiteral("ImpRetTipo\t|ImpRetCodigo|ImpRetNombre|ImpRetTasa  |ImpRetBase  |ImpRetValor"));
    const QString impuesto = QStringLiteral("IMPUESTO   \t|01          |IVA         |");
    // The exempt row carries rate 0, its base and a VAT of 0, and appears only when there is an
    // exempt base.
    if (x.excluido != 0) t.linea(impuesto + QStringLiteral("0          |") + EntregaTexto::fila({texto(x.excluido), QStringLiteral("0")}));
    for (const auto &[porc, tasa] : {std::pair{19.0, QStringLiteral("19          |")}, std::pair{5.0, QStringLiteral("5          |")}}) {
        const BaseIva &b = x.tarifa(porc).primer_codigo;
        // A rate without a code or with zero VAT gets no row. With a base of 100000 at 19 % and
        // nothing at 5 % or exempt, the section holds one row, with 100000 and 19000; with no
        // amounts at all it holds just its headings.
        if (b.codigo && numero(b.iva) != 0) t.linea(impuesto + tasa + EntregaTexto::fila({texto(b.base), texto(b.iva)}));
    }
}

// The lines and their VAT, numbered from 1.
void lineas_texto(EntregaTexto &t, const FacturaFE &f)
{
    t.linea(QStringLiteral("<DETALLE>"));
    t.linea(QStringLiteral("ItemLinea|ItemCantidad|ItemUM \t\t |ItemPrecioVentaUnit|ItemPrecioCantidadReal|ItemPrecioUM "
                           "|ItemDescripcion \t|ItemVendedorCodigo|ItemEstandarCodigo|ItemValorVenta"));
    // Both loops number the rows n + 1 over the same list. That number is what ties a tax row to
    // its item, so the two must keep the same order and skip nothing.
    for (int n = 0; n < f.lineas.size(); ++n) {
        const LineaFE &l = f.lineas.at(n);
        const QString cantidad = sin_separadores(texto(l.cantidad));
        // The quantity fills ItemCantidad and again ItemPrecioCantidadReal. The values go through
        // sin_separadores one by one because fixed columns stand between them, and a stray "|" in
        // a description or article would shift the columns after it.
        t.linea(QString::number(n + 1) + QLatin1Char('|') + cantidad + QStringLiteral("|94            |") + sin_separadores(texto(l.precio_neto)) +
                QLatin1Char('|') + cantidad + QStringLiteral("|94           |") + sin_separadores(l.descripcion) + QLatin1Char('|') +
                sin_separadores(l.articulo) + QLatin1Char('|') + tabs(4) + QStringLiteral("     |") + sin_separadores(texto(l.subtotal)));
    }

    t.linea(QStringLiteral("<IMP O RET LINEAS>"));
    t.linea(QStringLiteral("ImpRetDetLinea|ImpRetDetTipo|ImpRetDetCodigo|ImpRetDetNombre |ImpRetDetTasa   |ImpRetDetBase   "
                           "|ImpRetDetValor"));
    for (int n = 0; n < f.lineas.size(); ++n) {
        const LineaFE &l = f.lineas.at(n);
        // Unlike the totals by rate, a line with zero VAT still gets its row here, with its own
        // rate and base.
        t.linea(QString::number(n + 1) + QStringLiteral("|IMPUESTO     |01             | IVA            |") +
                EntregaTexto::fila({texto(l.iva_porc), texto(l.subtotal), texto(l.iva)}));
    }
}

} // namespace

CaminoTextoFE::CaminoTextoFE(const FamiliaFE &familia) : ProveedorFE(familia, QStringLiteral("SI")) {}

QString CaminoTextoFE::nombre_archivo(const DocumentoFE &doc)
{
    // Prefix "FE-" with number 000123 gives FE123.txt: the hyphen becomes a blank, the ends are
    // trimmed and the number loses its leading zeros. A hyphen inside the prefix stays as a blank
    // in the name. The composers, the delivery and consulte all derive the name here, so they
    // agree on it.
    QString p = doc.prefijo;
    p.replace(QLatin1Char('-'), QLatin1Char(' '));
    return p.trimmed() + sin_ceros(doc.numero) + QStringLiteral(".txt");
}

void CaminoTextoFE::factura(const DocumentoFE &doc, EntregaTexto &t)
{
    const FacturaFE f = lea_factura(doc);
    const CabeceraFE &c = f.cabecera;
    const TotalesFE &x = f.totales;
    // Dropping the four characters of ".txt" leaves the document number, FE123 for FE123.txt. A
    // longer or shorter extension would need this count changed here and in both notes.
    const QString nombre = nombre_archivo(doc).chopped(4);
    const QString fecha = fecha_guiones(c.fecha);

    // Group 1, header.
    t.linea(QStringLiteral("<ENCABEZADO>"));
    t.campo(QStringLiteral("NumeroDocumento"), nombre);
    t.campo(QStringLiteral("FechaEmision"), fecha);
    QString hora = texto(QVariant(c.hora));
    // An hour before ten comes with seven characters: 9:05:00 becomes 09:05:00. One zero is added
    // at most.
    if (hora.size() < 8) hora.prepend(QLatin1Char('0'));
    t.campo(QStringLiteral("HoraEmision"), hora);
    t.campo(QStringLiteral("TipoDocumento"), QStringLiteral("1"));
    t.campo(QStringLiteral("TipoFactura"), QStringLiteral("01"));
    t.campo(QStringLiteral("TipoOperacion"), QStringLiteral("10"));
    t.campo(QStringLiteral("xObs1"), f.notas);
    // An invoice without a currency code is taken as one in pesos; the same code goes into
    // TipoMoneda and TipoCambioMonedaDesde.
    const QString codigo_moneda = c.moneda_iso.isEmpty() ? QStringLiteral("COP") : c.moneda_iso;
    t.campo(QStringLiteral("TipoMoneda"), codigo_moneda);

    // Group 2, buyer.
    comprador_texto(t, comprador_factura(f, f.comprador.nombre));

    // Group 3, currency and totals.
    t.campo(QStringLiteral("TipoCambioMonedaDesde"), codigo_moneda);
    t.campo(QStringLiteral("TipoCambioMonedaHacia"), QStringLiteral("COP"));
    // The rate is optional: without one the factor is written empty, and the test keeps the
    // missing value from being read.
    t.campo(QStringLiteral("TipoCambioFactor"), c.trm_factura ? texto(*c.trm_factura) : QString());
    t.campo(QStringLiteral("TipoCambioFecha"), fecha);
    t.campo(QStringLiteral("NetoLineas"), texto(x.subtotal));
    t.campo(QStringLiteral("TotalBaseImponible"), texto(x.subtotal));
    t.campo(QStringLiteral("TotalImpuestoIncluidos"), texto(x.total));
    t.campo(QStringLiteral("Total"), texto(x.total));
    t.campo(QStringLiteral("ImpuestoTotal_01"), texto(x.iva));

    // Group 4, free fields.
    const QString cuatro = tabs(4) + QLatin1Char(' ') + tabs(4) + QLatin1Char(' ');
    t.etiquetado(QStringLiteral("xDespachado") + cuatro + QLatin1Char('|'), c.despacho);
    // The list of delivery notes wins over the single one, which is used when the list is empty;
    // the orders below follow the same rule.
    t.etiquetado(QStringLiteral("xRemision") + cuatro + QLatin1Char('|'), c.remisiones.isEmpty() ? c.remision : c.remisiones);
    t.etiquetado(QStringLiteral("xPedido") + tabs(9) + QStringLiteral(" |"), c.pedidos.isEmpty() ? c.pedido : c.pedidos);
    t.etiquetado(QStringLiteral("xCondicionesPago") + tabs(3) + QLatin1Char(' ') + tabs(3) + QStringLiteral(" |"), c.condiciones_pago);
    t.etiquetado(QStringLiteral("xVendedor  ") + cuatro + QLatin1Char('|'), c.nombre_vendedor);
    // The words spell x.pagar, the amount of xTotalPagar, and not the x.total written in Total.
    t.etiquetado(QStringLiteral("MontoLetras") + cuatro + QStringLiteral("|Son: "), fdm->numero_a_letras(x.pagar));
    t.campo(QStringLiteral("xReteFuente"), texto(x.fuente.monto), 28);
    t.campo(QStringLiteral("xReteIVA"), texto(x.iva_retenido.monto), 28);
    t.campo(QStringLiteral("xReteICA"), texto(x.ica.monto), 28);
    t.campo(QStringLiteral("xTotalPagar"), texto(x.pagar), 28);

    // Group 5, payment.
    t.linea(QStringLiteral("<PAGO>"));
    t.linea(QStringLiteral("PagoMetodo|PagoMedioCodigo|PagoFecha |PagoID"));
    // The invoice's payment date is its due date; the notes put their own date in this column.
    t.linea(QStringLiteral("2         |41             |") + fecha_guiones(c.vence) + QStringLiteral("|1"));

    // Group 6, taxes.
    impuestos(t, x);

    lineas_texto(t, f);

    // Group 9, reference.
    t.linea(QStringLiteral("<REFERENCIA>"));
    t.linea(QStringLiteral("ReferenciaNroDoc|ReferenciaTipo   |ReferenciaFechaDoc |ReferenciaTipoDoc|ReferenciaCUFEAlgoritmo|"
                           "ReferenciaCUFE"));
    const QString resto = QStringLiteral("|Orden            |") + fecha + QStringLiteral("|                 |                       |");
    // The reference row is written with or without a purchase order: an empty order gives OC1,
    // padded to the column. The date beside it is the invoice's own.
    t.linea((c.orden.isEmpty() ? QStringLiteral("OC1             ") : sin_separadores(c.orden)) + resto);
}

void CaminoTextoFE::nota_credito(const DocumentoFE &doc, EntregaTexto &t)
{
    const NotaFE n = lea_nota(doc);
    // The note carries its data in the invoice's form, so the buyer, tax and line helpers serve it
    // unchanged. Only the printed name and the reference come from the note itself.
    const FacturaFE &f = n.documento;
    const TotalesFE &x = f.totales;
    const QString fecha = fecha_guiones(f.cabecera.fecha);

    t.linea(QStringLiteral("<ENCABEZADO>"));
    t.campo(QStringLiteral("NumeroDocumento"), nombre_archivo(doc).chopped(4));
    t.campo(QStringLiteral("FechaEmision"), fecha);
    t.campo(QStringLiteral("HoraEmision"), texto(QVariant(f.cabecera.hora)));
    t.campo(QStringLiteral("TipoDocumento"), QStringLiteral("3"));
    t.campo(QStringLiteral("TipoOperacion"), QStringLiteral("05"));
    t.campo(QStringLiteral("xObs1"), f.notas);
    t.campo(QStringLiteral("TipoMoneda"), QStringLiteral("COP"));
    comprador_texto(t, comprador_factura(f, n.nombre_impreso));
    // x.total goes in twice, as text for the fields and as a number for the words. No currency is
    // passed, so the default MonedaNotaFE applies.
    totales_nota(t, fecha, texto(x.subtotal), texto(x.total), texto(x.iva), f.cabecera.nombre_vendedor, x.total);
    t.campo(QStringLiteral("xReteFuente"), texto(x.fuente.monto), 28);
    t.campo(QStringLiteral("xReteIVA"), texto(x.iva_retenido.monto), 28);
    t.campo(QStringLiteral("xReteICA"), texto(x.ica.monto), 28);

    t.linea(QStringLiteral("<PAGO>"));
    t.linea(QStringLiteral("PagoMetodo|PagoMedioCodigo|PagoFecha |PagoID"));
    t.linea(QStringLiteral("2         |41             |") + fecha + QStringLiteral("|1"));
    impuestos(t, x);
    lineas_texto(t, f);

    // The returned invoice: its prefix, its number without the prefix's characters and zeros,
    // and its date.
    const ReferenciaFE &ref = n.referencia;
    QString prefijo = ref.prefijo;
    prefijo.replace(QLatin1Char('-'), QLatin1Char(' '));
    t.linea(QStringLiteral("<REFERENCIA>"));
    t.linea(QStringLiteral("ReferenciaNroDoc| ReferenciaPrefijo | ReferenciaConsecutivo |ReferenciaTipo|ReferenciaFechaDoc\t "
                           "|ReferenciaTipoDoc|ReferenciaAfectacionConcepto|ReferenciaCUFEAlgoritmo|ReferenciaCUFE"));
    // ReferenciaNroDoc stays blank because prefix and number have their own columns. The number is
    // cut after the length of the stored prefix: documento FE-000123 with prefix "FE-" leaves
    // 000123, written as 123. When the invoice's row was not found the date is empty, but its
    // column remains.
    t.linea(QString(16, QLatin1Char(' ')) + QLatin1Char('|') +
            EntregaTexto::fila({prefijo.trimmed(), sin_ceros(ref.documento.mid(ref.prefijo.size())), QStringLiteral("Afectacion"),
                                ref.fila ? fecha_guiones(ref.fila->fecha) : QString()}) +
            QStringLiteral("|      |2     |      |"));
}

void CaminoTextoFE::nota_cliente(const DocumentoFE &doc, EntregaTexto &t)
{
    const NotaClienteFE n = lea_nota_cliente(doc);
    const QString fecha = fecha_guiones(n.fecha);

    t.linea(QStringLiteral("<ENCABEZADO>"));
    t.campo(QStringLiteral("NumeroDocumento"), nombre_archivo(doc).chopped(4));
    t.campo(QStringLiteral("FechaEmision"), fecha);
    t.campo(QStringLiteral("HoraEmision"), n.hora_registro);
    // Both customer notes come through here, and the note's own debito flag tells them apart, not
    // the family's document type.
    t.campo(QStringLiteral("TipoDocumento"), n.debito ? QStringLiteral("2") : QStringLiteral("3"));
    t.campo(QStringLiteral("TipoOperacion"), QStringLiteral("05"));
    t.campo(QStringLiteral("xObs1"), n.observacion);
    // The note's own currency, as its print data (read in it) and the other paths take it.
    MonedaNotaFE moneda;
    moneda.extranjera = n.moneda_extranjera;
    moneda.iso = n.moneda;
    moneda.nombre = n.nombre_moneda;
    moneda.trm = n.trm;
    t.campo(QStringLiteral("TipoMoneda"), moneda.iso);
    // The buyer's records read the note's own data under the invoice's names.
    comprador_texto(t, {n.fiscal, n.nit, n.cliente.dv, n.nombre, n.direccion, n.telefono, n.ciudad});
    // The fields take the texts prepared for print, already in the note's currency, and the words
    // take the numeric n.total with that currency's name.
    totales_nota(t, fecha, n.monto_impreso, n.total_impreso, n.iva_impreso, n.nombre_cobrador, n.total, moneda);

    t.linea(QStringLiteral("<PAGO>"));
    t.linea(QStringLiteral("PagoMetodo|PagoMedioCodigo|PagoFecha |PagoID"));
    t.linea(QStringLiteral("2         |41             |") + fecha + QStringLiteral("|1"));
    // This section does not use impuestos: a note has a single base, and a row is written even
    // without VAT, then with rate 0, the base and 0.
    t.linea(QStringLiteral("<IMPUESTO O RETENCION>"));
    t.linea(QStringLiteral("ImpRetTipo\t|ImpRetCodigo|ImpRetNombre|ImpRetTasa  |ImpRetBase  |ImpRetValor"));
    // The note's own VAT rate, not a fixed 19.
    if (n.iva != 0)
        t.linea(QStringLiteral("IMPUESTO   \t|01          |IVA         |") + EntregaTexto::fila({n.iva_porc_impreso}) + QStringLiteral("          |") +
                EntregaTexto::fila({n.monto_impreso, n.iva_impreso}));
    else
        t.linea(QStringLiteral("IMPUESTO   \t|01          |IVA         |0          |") + EntregaTexto::fila({n.monto_impreso}) + QStringLiteral("|0"));

    t.linea(QStringLiteral("<DETALLE>"));
    t.linea(QStringLiteral("ItemLinea|ItemCantidad|ItemUM \t\t |ItemPrecioVentaUnit|ItemPrecioCantidadReal|ItemPrecioUM |ItemDescripcion \t"
                           "|ItemVendedorCodigo|ItemEstandarCodigo|ItemValorVenta"));
    // The whole note is one item: quantity 1, the concept as its description, and the net amount
    // both as unit price and as line value. The tax row below is numbered 1 to match it.
    t.linea(QStringLiteral("1|1|94            |") + EntregaTexto::fila({n.monto_impreso}) + QStringLiteral("|1|94           |") +
            EntregaTexto::fila({n.concepto}) + QStringLiteral("|01|") + tabs(4) + QStringLiteral("     |") + EntregaTexto::fila({n.monto_impreso}));
    t.linea(QStringLiteral("<IMP O RET LINEAS>"));
    t.linea(QStringLiteral("ImpRetDetLinea|ImpRetDetTipo|ImpRetDetCodigo|ImpRetDetNombre |ImpRetDetTasa   |ImpRetDetBase   |ImpRetDetValor"));
    t.linea(QStringLiteral("1|IMPUESTO     |01             | IVA            |") +
            EntregaTexto::fila({n.iva_porc_impreso, n.monto_impreso, n.iva_impreso}));

    // The modified invoice: its prefix with "-" made blanks and its number; a note without one
    // leaves both empty.
    QString prefijo = doc.prefijo_referencia;
    prefijo.replace(QLatin1Char('-'), QLatin1Char(' '));
    t.linea(QStringLiteral("<REFERENCIA>"));
    t.linea(QStringLiteral("ReferenciaNroDoc| ReferenciaPrefijo | ReferenciaConsecutivo |ReferenciaTipo|ReferenciaFechaDoc\t "
                           "|ReferenciaTipoDoc|ReferenciaAfectacionConcepto|ReferenciaCUFEAlgoritmo|ReferenciaCUFE"));
    // Prefix and number come from the document itself, the number without a prefix to cut off,
    // unlike the credit note's. An empty number is kept from sin_ceros and written as an empty
    // column, so the columns after it hold their places.
    t.linea(QString(16, QLatin1Char(' ')) + QLatin1Char('|') +
            EntregaTexto::fila({prefijo.trimmed(), doc.numero_referencia.isEmpty() ? QString() : sin_ceros(doc.numero_referencia)}) +
            QStringLiteral("|Afectacion|      |      |2     |      |"));
}

const QList<CaminoTextoFE::DocumentoTexto> &CaminoTextoFE::documentos_texto()
{
    // A new document type needs a row here, or componga refuses it.
    static const QList<DocumentoTexto> d{{31, &CaminoTextoFE::factura},
                                         {33, &CaminoTextoFE::nota_credito},
                                         {41, &CaminoTextoFE::nota_cliente},
                                         {42, &CaminoTextoFE::nota_cliente}};
    return d;
}

void CaminoTextoFE::componga(const DocumentoFE &doc, EntregaTexto &t) const
{
    for (const DocumentoTexto &d : documentos_texto())
        if (d.tipo_documento == familia().tipo_documento) return d.componga(doc, t);
    // enviar catches this and reports it, so an unsupported type ends before the folder is looked
    // up.
    throw std::runtime_error("El archivo de texto no tiene formato para este documento.");
}

void CaminoTextoFE::enviar(DocumentoFE &doc)
{
    const QString archivo = nombre_archivo(doc);
    EntregaTexto t(archivo);
    auto avise = [&doc](const QString &s) { doc.avise(s); };
    // The text is composed in full before any delivery: a document that cannot be read or composed
    // is reported through falle and the method returns, with no identifier noted and no code
    // stored.
    try {
        componga(doc, t);
    } catch (const std::exception &e) {
        t.falle(FbConnection::errorText(e), avise);
        return;
    }
    // The folder is a setting of the family's module and category, so each family can have its
    // own.
    const QString carpeta = fdm->configuracion(familia().modulo, familia().categoria,
                                               QStringLiteral("UBICACION DEL ARCHIVO DE TEXTO PARA FACTURA ELECTRONICA"));
    const QString destino = AppPath::join(carpeta, archivo);
    // The identifier holds the full target path, which consulte needs to look for the temporary
    // file after a send that did not finish. The callback is optional, and the lambda refers to
    // locals, so it is valid only during this call.
    const auto anote = [&doc, &destino] {
        if (doc.anote_identificador) doc.anote_identificador(identificador_entrega(destino));
    };
    // The code is stored only after entregue reports success; the code of this path is the file
    // name itself.
    if (t.entregue(carpeta, avise, anote)) guarde_codigo(doc, archivo);
}

QString CaminoTextoFE::identificador_entrega(const QString &destino)
{
    // The word and its blank make eight characters, the count destino_entrega cuts off; the two
    // must change together.
    return QStringLiteral("entrega ") + destino;
}

QString CaminoTextoFE::destino_entrega(const QString &identificador)
{
    // "entrega /fe/FE123.txt" gives /fe/FE123.txt. An identifier of another form gives an empty
    // path, which consulte answers with NoRegistrado.
    return identificador.startsWith(QLatin1String("entrega ")) ? identificador.mid(8) : QString();
}

ProveedorFE::EstadoRemoto CaminoTextoFE::consulte(DocumentoFE &doc, const QString &identificador)
{
    const QString destino = destino_entrega(identificador);
    // Not yet renamed into the folder (or never copied there): nothing was handed off.
    if (destino.isEmpty() || QFile::exists(EntregaTexto::temporal(destino))) return EstadoRemoto::NoRegistrado;
    // A send that got past the temporary file is completed here by storing the code enviar would
    // have stored. If storing fails the state is Desconocido, so the document is not taken for
    // settled.
    return guarde_codigo(doc, nombre_archivo(doc)) ? EstadoRemoto::Registrado : EstadoRemoto::Desconocido;
}

QString CaminoTextoFE::texto_registrado(const QString &documento, const QString &codigo, const QString &desde) const
{
    // codigo is the file name, as guarde_codigo received it, so the message names the file:
    // FE123.txt for document FE123.
    return documento + QStringLiteral(": el archivo ") + codigo + QStringLiteral(" ya se había entregado al proveedor ") + clave() +
           QStringLiteral(" en un envío anterior que no terminó (") + desde +
           QStringLiteral("); se marcó como entregado y no se entregó de nuevo.");
}
