// FACTURA1's documents, one function per family it serves. The sales invoice: the neutral invoice
// as its XML document of its own elements, indented by code. The credit note: the neutral note
// as the same kind of document (type 91), with the invoice it corrects or the month it covers.

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/rounding.h"
#include "platform/textwriters.h"
#include "shell/dm.h"

#include <QDateTime>

namespace {

// The leading characters of a FACTURA1 line: "T" a tab, "s" a blank ("TsTTs").
QString sangria(const char *codigo)
{
    // Any character other than "T" counts as a blank, so a mistyped code still gives an
    // indentation. "TsTTs" yields a tab, a blank, two tabs and a blank; "" yields nothing, and the
    // element starts at the margin.
    QString s;
    for (const char *c = codigo; *c; ++c) s += *c == 'T' ? QLatin1Char('\t') : QLatin1Char(' ');
    return s;
}

// The FACTURA1 document: one element per line (CR LF), its indentation by code.
struct LineasF1
{
    // The document grows here line by line, in the order of the calls. Nothing records which
    // elements are open, so the caller must pair each abre with its cierra and nest them properly
    // itself.
    QString texto;
    void linea(const QString &l) { texto += l + QStringLiteral("\r\n"); }
    // An element with XML-escaped content.
    void e(const char *sangria_, const char *nombre, const QString &valor)
    {
        // Both values go into one arg call, which replaces the places in a single pass. With two
        // chained calls, a value holding "%1" or "%2" would itself be filled in; here a
        // description such as "5%2" stays as it is.
        linea(sangria(sangria_) + QStringLiteral("<%1>%2</%1>").arg(QLatin1String(nombre), XmlWriter::escape(valor)));
    }
    // An element whose content is already escaped (Htmlencode).
    void r(const char *sangria_, const char *nombre, const QString &valor)
    {
        // The value goes in untouched, so it must have been through Htmlencode first. Sending such
        // a value through e instead would escape it a second time, and raw text sent here could
        // break the XML.
        linea(sangria(sangria_) + QStringLiteral("<%1>%2</%1>").arg(QLatin1String(nombre), valor));
    }
    void abre(const char *sangria_, const char *nombre) { linea(sangria(sangria_) + QStringLiteral("<%1>").arg(QLatin1String(nombre))); }
    void cierra(const char *sangria_, const char *nombre) { linea(sangria(sangria_) + QStringLiteral("</%1>").arg(QLatin1String(nombre))); }
};

// The mask groups the thousands and keeps two decimals. In this code it serves some of the extraN
// elements, while the amounts with names of their own go through monto.
QString miles(double v)
{
    return NumberMask::format(v, QStringLiteral("#,##0.00"));
}

} // namespace

namespace ComposicionFE {

namespace {

// The receiver's names, place and address, as FACTURA1's documents carry them.
void receptor_f1(LineasF1 &f, const TerceroFE &t, const Ciudad &c)
{
    // Writes the stretch from the second name to the address, so the caller puts the first name
    // just before it and the telephones just after it to keep the order of the elements. The
    // credit note and the support document use it; the sales invoice and the customer notes write
    // the same elements themselves.
    const auto enc = [](const QString &x) { return Tfdm::Htmlencode(x); };
    f.r("T", "segnombrereceptor", enc(t.nombre2));
    f.r("T", "apellidosreceptor", enc(t.apellido1) + QLatin1Char(' ') + enc(t.apellido2));
    // With naturaleza "N" the trade name is empty, otherwise it is the contact. The element is
    // written in both cases.
    f.r("T", "nombrecomercialreceptor", enc(t.naturaleza == QLatin1String("N") ? QString() : t.contacto));
    f.e("T", "paisreceptor", c.pais_codigo);
    // The department is the first two characters of the city's code: "05001" gives "05". An empty
    // code gives an empty element.
    f.e("T", "codigodepartamento", c.codigo.left(2));
    f.e("T", "departamentoreceptor", c.departamento);
    f.e("T", "codigociudadreceptor", c.codigo);
    f.e("T", "ciudadreceptor", c.ciudad);
    f.e("T", "codigopostal", t.postal);
    f.r("T", "direccionreceptor", enc(t.direccion));
}

// What the lines of a family's document differ in: the unit price's decimals, the VAT of an
// excluded line (a zero base alone, or the invoice's four elements), the rate of the national
// consumption tax, and the invoice whose lines carry the principals (empty id: none).
struct DetalleF1
{
    // When set, precioUnitario goes through monto4 instead of monto. The credit note sets it; the
    // sales invoice leaves it off.
    bool precio4 = false;
    // Besides leaving an excluded line with its zero base alone, this turns off the list-price
    // base of lines with a 100 % discount, so both effects must be weighed when a family changes
    // it.
    bool solo_base_excluida = false;
    // Called just for lines whose inalc is not zero. It must be set before detalle_f1 runs,
    // because calling an empty std::function throws.
    std::function<double(const LineaFE &)> tasa_inalc;
    // The id decides whether the principals are looked up. The sales invoice hands over its whole
    // document, the credit note fills in the id alone.
    DocumentoFE factura;
};

void detalle_f1(LineasF1 &f, const QList<LineaFE> &lineas, const DetalleF1 &o)
{
    const auto enc = [](const QString &t) { return Tfdm::Htmlencode(t); };
    // The setting is read once for all the lines. The value "3" sends the quantities through
    // monto3; any other value, or none, leaves them with monto.
    const bool tres = conf_pos("NUMERO MAXIMO DE DECIMALES EN FACTURAS POS") == QLatin1String("3");
    f.linea(QStringLiteral("<Detalle>"));
    // The number of the line in the document, counted from 1 in list order. It is separate from
    // l.item, which serves to find the line's principal.
    int k = 0;
    for (const LineaFE &l : lineas) {
        ++k;
        const double cant = l.cantidad;
        f.abre("TT", "Det");
        f.e("TsTTs", "llaveComprobante", QStringLiteral("1"));
        f.e("TsTTs", "idConcepto", QString::number(k));
        f.e("TsTTs", "cantidad", tres ? monto3(cant) : monto(cant));
        f.e("TTTs", "unidadmedida", QStringLiteral("94"));
        f.e("TTTs", "precioUnitario", o.precio4 ? monto4(l.precio_sin_iva) : monto(l.precio_sin_iva));
        // A line whose price without VAT is exactly zero still has to show a value: l.precio goes
        // as its sample amount, with sample type 01. Other lines carry neither element.
        if (l.precio_sin_iva == 0) {
            f.e("TsTTss", "importemuestra", monto(l.precio));
            f.e("TTssss", "tipomuestra", QStringLiteral("01"));
        }
        // Without a lot the description is one element on one line. With a lot, the text is
        // followed by a tab, "lote:" and the lot, and the closing tag comes on its own line, so
        // the line break belongs to the element's content. Description and lot are escaped
        // separately, once each.
        if (l.lote.isEmpty()) {
            f.r("TTTs", "descripcion", enc(l.descripcion));
        } else {
            f.linea(sangria("TTTs") + QStringLiteral("<descripcion>") + enc(l.descripcion) + QStringLiteral("\tlote:") +
                    XmlWriter::escape(l.lote));
            f.linea(QStringLiteral("</descripcion>"));
        }
        f.e("TTTs", "identificacionproductos", l.articulo);
        f.e("TTTs", "importe", monto(l.subtotal));
        const bool excluida = tarifa_excluida(l.tarifa);
        // The short form for an excluded line: a zero base and no tax amount, rate or type. The
        // other branch writes the four elements, with a zero base if the line is excluded.
        if (excluida && o.solo_base_excluida) {
            f.e("TTTs", "baseimpuestos", QStringLiteral("0.00"));
        } else {
            // Excluded lines reach this point only when solo_base_excluida is off, and get 0. A
            // line given away at 100 % is then taxed on its list value: 2 units at 5000 give a
            // base of 10000, whatever its subtotal is. The remaining lines use their subtotal, and
            // with solo_base_excluida on so do the lines given away.
            const double base = excluida ? 0.0 : !o.solo_base_excluida && l.descuento_porc == 100 ? cant * l.precio_sin_iva : l.subtotal;
            f.e("TTTs", "baseimpuestos", monto(base));
            f.e("TTTs", "impuestolinea", monto(l.iva));
            f.e("TTTs", "tasa", monto(l.iva_porc));
            f.e("TTTs", "tipo", QStringLiteral("01"));
        }
        // The line's further taxes repeat the same element names ending in "2", one group after
        // another. This group is the consumption tax as a percentage of the subtotal, with its
        // rate supplied by the family's tasa_inalc.
        if (l.inalc != 0) {
            f.e("TTTs", "baseimpuestos2", monto(l.subtotal));
            f.e("TTTs", "impuestolinea2", monto(l.inalc));
            f.e("TTTs", "tasa2", monto(o.tasa_inalc(l)));
            f.e("TTTs", "tipo2", QStringLiteral("04"));
        }
        // Per-unit taxes; a quantity of 0 gives a per-unit value of 0.00.
        const auto por_unidad = [&](double unidades, double por_unidad_, double valor, const char *tipo) {
            // A tax charged by the unit has no percentage, so its rate and base go as 0.00 and the
            // quantity and value per unit explain the amount. A consumption tax of 300 on 3 units
            // gives 3 units, 100 per unit and 300 of tax.
            f.e("TTTs", "UnidadMedidaBase", monto(unidades));
            f.e("TTTs", "ValorporUnidad", monto(por_unidad_));
            f.e("TTTs", "impuestolinea2", monto(valor));
            f.e("TTTs", "tasa2", QStringLiteral("0.00"));
            f.e("TTTs", "tipo2", QLatin1String(tipo));
            f.e("TTTs", "baseimpuestos2", QStringLiteral("0.00"));
        };
        // The consumption and bag taxes are known as line amounts, so their value per unit is
        // worked out by dividing by the line's quantity. The tax of type 34 brings its own
        // quantity and unit value instead, since these need not be the line's.
        if (l.consumo != 0) por_unidad(cant, division(l.consumo, cant), l.consumo, "02");
        if (l.bolsa != 0) por_unidad(cant, division(l.bolsa, cant), l.bolsa, "22");
        if (l.azucarada != 0) por_unidad(l.azucarada_cant, l.azucarada_unit, l.azucarada, "34");
        // Type 35 is a percentage, unlike the three taxes above: it carries the line's subtotal as
        // base and its own rate, and no unit elements.
        if (l.ultraprocesado != 0) {
            f.e("TTTs", "baseimpuestos2", monto(l.subtotal));
            f.e("TTTs", "impuestolinea2", monto(l.ultraprocesado));
            f.e("TTTs", "tasa2", monto(l.ultraprocesado_porc));
            f.e("TTTs", "tipo2", QStringLiteral("35"));
        }
        // l.descuento is an amount per unit, so it is multiplied by the quantity, as is the price
        // it is taken from. With 3 units at 1000 and 100 off each, the discount is 300 on a base
        // of 3000. The percentage is the line's own and is not recalculated.
        if (l.descuento != 0) {
            f.abre("TTsss", "DescuentosLinea");
            f.abre("TTssssss", "detDesc");
            f.e("TTssssss", "idlineaDescuento", QString::number(k));
            f.e("sssssssss", "importedescuentodet", monto(l.descuento * cant));
            f.e("TTssssss", "basedescuentodet", monto(l.precio_sin_iva * cant));
            f.e("TsTTssss", "porcentajedescdet", monto(l.descuento_porc));
            f.cierra("TTssssss", "detDesc");
            f.cierra("TTsss", "DescuentosLinea");
        }
        // The principal is looked up by the line's item in o.factura, once per line, and the whole
        // lookup is skipped when there is no invoice id. A line without a principal's NIT leaves
        // out the three elements.
        if (!o.factura.id.isEmpty()) {
            const MandanteFE md = mandante_linea(o.factura, l.item);
            if (!md.nit.isEmpty()) {
                f.e("TTsss", "TipoDocTercero", md.tipo_codigo);
                f.e("TTsss", "DocTercero", md.nit);
                f.e("TsssTs", "DVTercero", md.dv);
            }
        }
        f.e("TTssss", "extra1", miles(l.total));
        f.cierra("TT", "Det");
    }
    f.cierra("Ts", "Detalle");
}

// The tax summary's blocks, numbered without gaps.
struct ImpuestosF1
{
    // A reference to the caller's document: the blocks are appended where the caller stands, so
    // Impuestos must already be open, and this object must not outlive that document.
    LineasF1 &f;
    // Raised only when a block is written, so a tax left out takes no number: 19 % VAT followed by
    // the bag tax are 1 and 2. This holds as long as all the blocks of one document go through the
    // same object.
    int j = 0;
    // "name" or "indent|name" for an element with its own indentation.
    void bloque(const QList<QPair<const char *, QString>> &propios)
    {
        f.abre("Tssss", "Imp");
        f.e("TTss", "llaveComprobante", QStringLiteral("1"));
        f.e("TTss", "idImpuesto", QString::number(++j));
        for (const auto &p : propios) {
            // The key may bring its own indentation before a bar: "sssss|baseimpuestos" splits
            // into five blanks and the name baseimpuestos. Without a bar the whole key is the name
            // and the indentation is "TTss". The two byte arrays keep the text alive while e reads
            // it through plain pointers.
            const QString clave = QLatin1String(p.first);
            const int barra = clave.indexOf(QLatin1Char('|'));
            const QByteArray s = barra < 0 ? QByteArray("TTss") : clave.left(barra).toLatin1();
            const QByteArray nombre = (barra < 0 ? clave : clave.mid(barra + 1)).toLatin1();
            f.e(s.constData(), nombre.constData(), p.second);
        }
        f.cierra("Tssss", "Imp");
    }
    // VAT at 0 % (also when there is no VAT at all), 19 %, 5 %, the first 16 % code, and the
    // national consumption tax.
    void iva(const TotalesFE &tot, const SumaIva &cero, const SumaIva &s19, const SumaIva &s5)
    {
        const QString z = QStringLiteral("0.00");
        // The second condition guarantees a VAT block in a document without VAT: with no base at 0
        // % and no VAT at all, one block with base 0 and rate 0.00 is still written.
        if (cero.base != 0 || tot.iva == 0)
            bloque({{"baseimpuestos", monto(cero.base)}, {"tasa", z}, {"tipoImpuesto", QStringLiteral("01")}, {"importe", z}});
        // The base decides whether a rate appears, not its VAT, so a rate with a base and a VAT of
        // zero still has its block. The rate goes as the fixed text given by the caller.
        const auto tarifa = [&](const SumaIva &s, const char *tasa) {
            if (s.base != 0)
                bloque({{"baseimpuestos", monto(s.base)}, {"tasa", QLatin1String(tasa)}, {"tipoImpuesto", QStringLiteral("01")},
                        {"importe", monto(s.iva)}});
        };
        tarifa(s19, "19.00");
        tarifa(s5, "5.00");
        // codigos_tarifa may give no code for 16 %, and then no sum is asked for. mid(0, 1) keeps
        // the list form that suma_iva takes, with one code in it.
        const QStringList dieciseis = codigos_tarifa(16);
        if (!dieciseis.isEmpty()) tarifa(suma_iva(tot.bases, dieciseis.mid(0, 1), true), "16.00");
        if (tot.inalc != 0)
            bloque({{"baseimpuestos", monto(tot.base_inalc)}, {"tasa", QStringLiteral("8.00")}, {"tipoImpuesto", QStringLiteral("04")},
                    {"importe", monto(tot.inalc)}});
    }
    // A per-unit tax: its quantity and amount.
    void unitario(const char *tipo, double cantidad, double valor)
    {
        // The value per unit is derived from the totals handed in: 150 of tax over 3 units gives
        // 50. As in the lines, base and rate go as 0.00 because the tax is not a percentage.
        const QString z = QStringLiteral("0.00");
        bloque({{"baseimpuestos", z}, {"tasa", z}, {"ValorporUnidad", monto(division(valor, cantidad))}, {"tipoImpuesto", QLatin1String(tipo)},
                {"UnidadMedidaBase", monto(cantidad)}, {"importe", monto(valor)}});
    }
};


} // namespace


QString factura_factura1(const DocumentoFE &doc)
{
    // Reads the neutral invoice once and then writes it from top to bottom: heading, lines, tax
    // summary, and the discount and charge sections when there are any. What the neutral invoice
    // lacks is queried on the way by the document's id. Unlike the other documents here, this one
    // starts directly with its root element, without an XML declaration.
    const FacturaFE fe = lea_factura(doc);
    const qlonglong id = doc.id.toLongLong();
    // Contingency changes several places further down: the receiver's country code, the type of
    // document and its reference, the date and time, and whether withholdings of zero are listed.
    const bool contingencia = doc.contingencia.trimmed() == QLatin1String("S");
    const QString nit = fe.comprador.nit;
    const QString n = numero_documento(doc);
    const auto enc = [](const QString &t) { return Tfdm::Htmlencode(t); };
    const TerceroFE t = tercero(nit);
    const Ciudad c = ciudad_tercero(nit);
    LineasF1 f;

    f.linea(QStringLiteral("<Factura xmlns=\"http://www.w3.org/2001/XMLSchema-instance\">"));
    f.linea(QStringLiteral("<Encabezado>"));
    f.e("", "llaveComprobante", QStringLiteral("1"));
    f.e("T", "nitemisor", fe.emisor.nit);
    // Branch 0 goes out as "1". The two cases differ in indentation too, which changes the blanks
    // before the element but not its content.
    if (fdm->sucursal == 0)
        f.e("T", "codSucursal", QStringLiteral("1"));
    else
        f.e("s", "codSucursal", QString::number(fdm->sucursal));
    f.e("T", "ciiuemisor", fe.emisor.actividad);
    f.e("T", "tiporeceptor", t.naturaleza == QLatin1String("N") ? QStringLiteral("2") : QStringLiteral("1"));
    f.e("T", "tipoDocRec", t.codigo_id);
    // The receiver's id: its accounting NIT when it has another one, else the invoice's NIT
    // (without a first letter with the key).
    QString receptor = nit;
    // The accounting NIT wins when it is there and differs, and it is sent whole. Only without it
    // does the setting count: with "SI", "A12345" is sent as "12345", while an id starting with a
    // digit stays as it is. The check for an empty nit must come before at(0), which may not be
    // called on an empty string.
    if (!t.nit_contable.isEmpty() && t.nit_contable != nit) {
        receptor = t.nit_contable;
    } else if (conf_facturas("ENVIAR IDENTIFICACION DEL CLIENTE SIN PRIMERA LETRA EN FACTURA ELECTRONICA") == QLatin1String("SI") &&
               !nit.isEmpty() && nit.at(0) >= QLatin1Char('A') && nit.at(0) <= QLatin1Char('z')) {
        receptor = nit.mid(1);
    }
    f.e("T", "nitreceptor", receptor);
    // The third party's dv_dian takes precedence over the buyer's own digit. With neither, the
    // element is left out instead of being written empty.
    const QString dv = !t.dv_dian.isEmpty() ? t.dv_dian : fe.comprador.dv;
    if (!dv.isEmpty()) f.e("T", "digitoverificacion", dv);
    f.e("T", "obligacionesfiscalesreceptor", t.responsabilidad);
    f.e("T", "tributoreceptor", QStringLiteral("01"));
    // Two outcomes only: regimen "05" gives 48, and anything else, an empty one included, gives
    // 49.
    f.r("T", "regimenreceptor", enc(t.regimen == QLatin1String("05") ? QStringLiteral("48") : QStringLiteral("49")));
    f.r("T", "nombrereceptor", enc(t.nombre));
    f.r("T", "segnombrereceptor", enc(t.nombre2));
    f.r("T", "apellidosreceptor", enc(t.apellido1) + QLatin1Char(' ') + enc(t.apellido2));
    f.r("T", "nombrecomercialreceptor", enc(t.naturaleza == QLatin1String("N") ? QString() : t.contacto));
    // In contingency "CO" becomes "COL"; other countries keep their code in both modes.
    // receptor_f1 has no such case, which is why its elements are written out in this function; a
    // change to one of the two must be weighed for the other.
    f.e("T", "paisreceptor", contingencia && c.pais_codigo == QLatin1String("CO") ? QStringLiteral("COL") : c.pais_codigo);
    f.e("T", "codigodepartamento", c.codigo.left(2));
    f.e("T", "departamentoreceptor", c.departamento);
    f.e("T", "codigociudadreceptor", c.codigo);
    f.e("T", "ciudadreceptor", c.ciudad);
    f.e("T", "codigopostal", t.postal);
    f.r("T", "direccionreceptor", enc(t.direccion));
    f.e("T", "telefonoreceptor", fe.comprador.telefono);
    f.e("T", "telefonomovilreceptor", fe.comprador.celular);
    f.e("T", "mailreceptor", t.correo);
    if (!t.email.isEmpty()) f.e("T", "mailreceptorcontacto", t.email);
    // In contingency the setting gives the document's type, and the reference elements point at
    // the invoice itself: ncidfact and nciddoc both hold its own prefix and number, and ncfecha
    // keeps its original date, since fecha below then holds the current day.
    if (contingencia) {
        f.e("T", "tipocomprobante", conf_facturas("TIPO DE CONTINGENCIA FACTURA ELECTRONICA A APLICAR"));
        f.e("T", "ncidfact", fe.cabecera.prefijo + n);
        f.e("T", "nccod", QStringLiteral("R1"));
        f.e("T", "nciddoc", fe.cabecera.prefijo + n);
        f.e("T", "ncfecha", fecha_guiones(fe.cabecera.fecha));
    } else {
        // Outside contingency the receiver's country decides: "CO" gives 01 and any other code 02.
        // A city without a country code therefore counts as foreign.
        f.e("T", "tipocomprobante", c.pais_codigo != QLatin1String("CO") ? QStringLiteral("02") : QStringLiteral("01"));
    }
    f.e("T", "noresolucion", fe.cabecera.autorizacion);
    f.e("T", "prefijo", fe.cabecera.prefijo);
    f.e("T", "folio", n);
    // The clock is read once so that date and time belong to the same instant; two readings around
    // midnight could pair the old day with the new hour. Outside contingency the invoice's own
    // date and time are used.
    const QDateTime ahora = QDateTime::currentDateTime();
    f.e("T", "fecha", contingencia ? ahora.date().toString(QStringLiteral("yyyy-MM-dd")) : fecha_guiones(fe.cabecera.fecha));
    f.e("T", "hora", contingencia ? ahora.time().toString(QStringLiteral("HH:mm:ss")) : hora(fe.cabecera.hora));
    f.e("T", "xslt", QStringLiteral("2"));
    // The two tables are joined strictly, so an invoice whose currency has no row in TIPOS_MONEDA
    // returns nothing, and the element falls back to COP, as it does for a blank code.
    const QString iso = texto(fdm->Velmora.scalar(QStringLiteral("SELECT M.TIMO_CODISO FROM FACTURAS F, TIPOS_MONEDA M WHERE F.FACT_ID = ? "
                                                                 "AND F.FACT_MONEDA = M.TIMO_COD"),
                                                  {id}))
                            .trimmed();
    f.e("T", "moneda", iso.isEmpty() ? QStringLiteral("COP") : iso);
    // The per-unit taxes contained in the subtotal are taken out: 10000 with 300 of consumption
    // tax and 50 of bag tax is sent as 9650.
    f.e("T", "subtotal", monto(fe.totales.subtotal - fe.totales.consumo - fe.totales.bolsa - fe.totales.azucarada));
    f.e("T", "metodopago", contado(doc) ? QStringLiteral("1") : QStringLiteral("2"));
    f.e("T", "mediopago", medio_pago_dian(fe.cabecera.forma_pago));
    f.e("T", "fechavencimiento", fecha_guiones(fe.cabecera.vence));
    f.e("T", "terminospago", texto(fe.cabecera.dias_vence));
    // Runs a sum for this invoice; the query must have exactly one parameter, the invoice's id. In
    // SQL a SUM over no rows is NULL, so numero is what turns the result into a number here.
    const auto suma = [&](const QString &sql) { return numero(fdm->Velmora.scalar(sql, {id})); };
    // First part of the taxable base: the lines whose VAT code is not excluded, each at its total
    // less the taxes inside it. A line of 12000 with 1900 of VAT and 100 of consumption tax adds
    // 10000.
    const double base_a = suma(QStringLiteral("SELECT CAST(SUM(FADE_TOTAL - FADE_IVAMONTO - FADE_IMPBA - FADE_IMPUPM - FADE_CONSUMO - FADE_INALCM) "
                                              "AS NUMERIC(18,2)) FROM FACTURAS_DETALLE F, TARIFA_IVA WHERE FADE_TIVA = TAIV_COD AND "
                                              "TAIV_EXCLUIDO = 'N' AND FACT_ID = ?"));
    // Second part: the same net value again, for the lines with FADE_INALCM. A line that bears
    // this tax and is also not excluded from VAT thus enters the base twice, once for each tax.
    const double base_b = suma(QStringLiteral("SELECT CAST(SUM(FADE_TOTAL - FADE_IVAMONTO - FADE_IMPBA - FADE_IMPUPM - FADE_CONSUMO - FADE_INALCM) "
                                              "AS NUMERIC(18,2)) FROM FACTURAS_DETALLE FD, FACTURAS F WHERE FD.FACT_ID = F.FACT_ID AND "
                                              "F.FACT_ID = ? AND (FADE_CANT <> 0) AND (FADE_INALCM <> 0)"));
    // Third part: the lines given away at 100 %, at quantity times unit price, brought to the
    // invoice's currency factor.
    const double gratis = suma(QStringLiteral("SELECT CAST(SUM((FADE_CANT*FADE_PRUNIT)*FACT_FACTOR) AS NUMERIC(18,2)) FROM FACTURAS_DETALLE FD, "
                                              "FACTURAS F WHERE FD.FACT_ID = F.FACT_ID AND F.FACT_ID = ? AND (FADE_CANT <> 0) AND "
                                              "(FADE_DTOPORC = 100)"));
    // For example, a line of 10000 with VAT and one of 5000 with both taxes give 15000 in the
    // first sum and 5000 in the second; 2 units of 1000 given away add 2000, and the base is
    // 22000.
    f.e("T", "baseimpuesto", monto(base_a + base_b + gratis));
    const double extra = fe.totales.extra;
    // A negative extra is a reduction, so it is added to the discounts with its sign turned: a
    // discount of 500 and an extra of -200 make 700. A positive extra does not enter here; it is
    // written later as a charge.
    const double descuentos = fe.totales.descuento - (extra < 0 ? extra : 0.0);
    f.e("T", "totalsindescuento", monto(fe.totales.total + descuentos));
    f.e("T", "totaldescuentos", monto(descuentos));
    f.e("T", "extra1", monto(descuentos));
    f.e("T", "totalimpuestos", monto(fe.totales.iva + fe.totales.consumo + fe.totales.inalc + fe.totales.bolsa + fe.totales.azucarada +
                                     fe.totales.ultraprocesado));
    f.e("T", "totalimpuestosretenidos", monto(fe.totales.fuente.monto + fe.totales.iva_retenido.monto + fe.totales.ica.monto));
    f.e("T", "total", monto(fe.totales.total));
    // The amount in words is the amount to be paid, as is extra3 below, not the invoice's total
    // written just above.
    f.e("T", "montoletra", fdm->numero_a_letras(fe.totales.pagar));
    f.e("TTss", "extra4", QStringLiteral("0.00"));
    f.e("T", "extra3", miles(fe.totales.pagar));
    // The address and telephones of the prefix's branch, else the company's.
    QString direccion = fe.emisor.direccion;
    QString telefonos = fe.emisor.telefonos;
    // The prefix belongs to a branch through PREFIJOS. No row, a blank or "0" means no branch, and
    // then the company's address and telephones stand.
    const QString sucursal = texto(fdm->Velmora.scalar(QStringLiteral("SELECT SUCU_ID FROM PREFIJOS WHERE TIDO_COD = 31 AND PREF_PRE = ?"),
                                                       {fe.cabecera.prefijo}))
                                 .trimmed();
    if (!sucursal.isEmpty() && sucursal != QLatin1String("0")) {
        const QVariantList s = fdm->Velmora.selectRow(QStringLiteral("SELECT SUCU_DIRECCION, SUCU_TELEFONOS FROM SUCURSALES WHERE SUCU_ID = ?"),
                                                      {sucursal.toLongLong()});
        // Address and telephones are replaced separately: a branch with an address but no
        // telephones shows its own address and the company's telephones. value() on a row that was
        // not found gives a null instead of failing, so the company's data also stay in that case.
        if (!texto(s.value(0)).trimmed().isEmpty()) direccion = texto(s.value(0));
        if (!texto(s.value(1)).trimmed().isEmpty()) telefonos = texto(s.value(1));
    }
    f.e("T", "extra5", direccion);
    f.e("T", "extra6", telefonos);
    // These three sums are worked out once and serve twice, for the extras below and for the tax
    // summary, so that both parts of the document show the same figures.
    const SumaIva cero = suma_iva_cero(fe.totales.bases, true);
    const SumaIva s19 = suma_iva_con_gratis(doc, fe.totales.bases, 19);
    const SumaIva s5 = suma_iva_con_gratis(doc, fe.totales.bases, 5);
    f.e("T", "extra9", miles(cero.base));
    f.e("T", "extra7", miles(s19.base));
    f.e("T", "extra12", miles(s19.iva));
    f.e("T", "extra8", miles(s5.base));
    f.e("T", "extra13", miles(s5.iva));
    f.e("T", "extra15", miles(fe.totales.consumo));
    f.e("T", "extra16", miles(fe.totales.bolsa));
    // The invoice's notes and the general text go into one element: with both they are joined by "
    // - ", with one it stands alone, and with neither the element is left out.
    const QString obs = fe.notas, pie = observacion_fel(1), cabeza = observacion_fel(2);
    if (!obs.isEmpty() || !pie.isEmpty()) {
        const QString libre = obs.isEmpty() ? pie : pie.isEmpty() ? obs : obs + QStringLiteral(" - ") + pie;
        f.e("TTss", "textolibre", libre);
    }
    if (!cabeza.isEmpty()) f.e("TTss", "extra2", cabeza);
    const double trm = fe.cabecera.trm;
    // A rate of exactly 1 means there is no conversion to declare, and both elements are left out.
    if (trm != 1) {
        f.e("T", "tasacambio", monto(trm));
        f.e("T", "fechatasacambio", fecha_guiones(fe.cabecera.fecha));
    }
    if (extra > 0) f.e("T", "totalcargos", monto(extra));
    f.e("T", "tipoOpera", QStringLiteral("10"));
    if (fe.totales.anticipo != 0) f.e("T", "totalAnticipo", monto(fe.totales.anticipo));
    if (!fe.cabecera.periodo_inicio.isEmpty()) f.e("T", "Fechainicial", fe.cabecera.periodo_inicio);
    if (!fe.cabecera.periodo_fin.isEmpty()) f.e("T", "FechaFin", fe.cabecera.periodo_fin);
    const QString &orden = fe.cabecera.orden;
    if (!orden.isEmpty()) f.e("T", "ordenCompra", orden);
    f.linea(QStringLiteral("</Encabezado>"));

    // The lines.
    DetalleF1 o;
    // The invoice's lines carry their own consumption tax rate, so no query is needed. The other
    // two options stay at their defaults: prices through monto, and the four elements for excluded
    // lines.
    o.tasa_inalc = [](const LineaFE &l) { return l.inalc_porc; };
    o.factura = doc;
    detalle_f1(f, fe.lineas, o);

    // The tax summary, its blocks numbered without gaps.
    f.abre("Ts", "Impuestos");
    // Shares f with the function, so its blocks land between the opening and closing of Impuestos.
    // The withholdings further down go through the same object to carry on its numbering.
    ImpuestosF1 imp{f};
    const auto bloque = [&](const QList<QPair<const char *, QString>> &propios) { imp.bloque(propios); };
    const QString z = QStringLiteral("0.00");
    imp.iva(fe.totales, cero, s19, s5);
    const QString bolsa = conf_pos("CODIGO ARTICULO PARA LAS BOLSAS DE EMPAQUE A FACTURAR");
    // One block per pair returned, its first value taken as the quantity and its second as the
    // tax, so that each block has its own value per unit. The code of the bag article is handed to
    // the query as well.
    if (fe.totales.consumo != 0)
        for (const auto &a : consumo_por_articulo(doc, bolsa)) imp.unitario("02", a.first, a.second);
    if (fe.totales.bolsa != 0) imp.unitario("22", cantidad_bolsas(doc, bolsa), fe.totales.bolsa);
    // The withholdings: outside contingency always, with zeros where there is none.
    if (fe.totales.fuente.monto != 0 || !contingencia)
        bloque({{"tipoImpuesto", QStringLiteral("06")},
                {"sssssssss|baseimpuestos", monto(fe.totales.subtotal - fe.totales.consumo)},
                {"tasa", fe.totales.fuente.monto != 0 ? monto4(fe.totales.fuente.porcentaje) : z},
                {"importe", monto(fe.totales.fuente.monto)}});
    // The withholding on VAT is taken from the VAT, so its base is the VAT amount and not the
    // subtotal.
    if (fe.totales.iva_retenido.monto != 0 || !contingencia)
        bloque({{"tipoImpuesto", QStringLiteral("05")},
                {"sssss|baseimpuestos", monto(fe.totales.iva)},
                {"tasa", fe.totales.iva_retenido.monto != 0 ? monto(fe.totales.iva_retenido.porcentaje) : z},
                {"importe", monto(fe.totales.iva_retenido.monto)}});
    // The stored rate is divided by ten, which turns a rate per thousand into a percentage: 9.66
    // becomes 0.966. It needs monto4 because two decimals would lose part of such a small rate.
    if (fe.totales.ica.monto != 0 || !contingencia)
        bloque({{"tipoImpuesto", QStringLiteral("07")},
                {"sssss|baseimpuestos", monto(fe.totales.subtotal)},
                {"tasa", fe.totales.ica.monto != 0 ? monto4(fe.totales.ica.porcentaje / 10) : QStringLiteral("0.0000")},
                {"importe", monto(fe.totales.ica.monto)}});
    f.cierra("Ts", "Impuestos");

    const double subtotal = fe.totales.subtotal;
    // A negative extra opens this section even without a discount. The two are then merged and the
    // percentage is worked out again: a discount of 500 and an extra of -200 on a subtotal of
    // 10000 give 700 and 7 %. Without a negative extra the stored percentage is used.
    if (fe.totales.descuento != 0 || extra < 0) {
        f.abre("Tssss", "Descuentos");
        f.abre("Tssssss", "Des");
        f.e("TTssss", "llaveComprobante", QStringLiteral("1"));
        f.e("TTssss", "razon", QStringLiteral("Descuento pie de factura"));
        f.e("TTssss", "coddescuento", QStringLiteral("01"));
        f.e("TTTss", "porcentaje", extra < 0 ? monto(division(fe.totales.descuento - extra, subtotal) * 100) : texto(fe.totales.descuento_porc));
        f.e("TTTss", "basedescuento", texto(fe.totales.subtotal));
        f.e("TTTss", "importe", monto(extra < 0 ? fe.totales.descuento - extra : fe.totales.descuento));
        f.cierra("Tssssss", "Des");
        f.cierra("Tssss", "Descuentos");
    }
    // A positive extra is the charge already announced as totalcargos. Its percentage is its share
    // of the subtotal: 250 on 10000 is 2.5. This section can follow a discount section, since one
    // does not exclude the other.
    if (extra > 0) {
        f.abre("Tssss", "Cargos");
        f.abre("Tssssss", "Car");
        f.e("TTssss", "llaveComprobante", QStringLiteral("1"));
        f.e("TTssss", "razon", QStringLiteral("Valor Adicional Factura"));
        f.e("TTssss", "coddescuento", QStringLiteral("02"));
        f.e("TTTss", "porcentaje", monto(division(extra * 100, subtotal)));
        f.e("TTTss", "baserecargo", texto(fe.totales.subtotal));
        f.e("TTTss", "importe", monto(extra));
        f.cierra("Tssssss", "Car");
        f.cierra("Tssss", "Cargos");
    }
    f.linea(QStringLiteral("</Factura>"));
    return f.texto;
}

namespace {
// The base and VAT of a rate on a return, its lines given away whole (a 100 % discount) added at
// their list price in the return's factor (their VAT left out when the prices include it).
SumaIva suma_nota(const DocumentoFE &doc, const BasesIva &bases, double porcentaje)
{
    // Returns two sums for the lines given away at this rate: their list value, and their VAT. The
    // argument filters by whether the return's prices include VAT. As a return has one such mark,
    // at most one of the two calls finds lines, and the other returns nulls.
    const auto gratis = [&](const char *incluido) {
        return fdm->Velmora.selectRow(
            QStringLiteral("SELECT CAST(SUM((DVDE_CANT*DVDE_PRUNIT)*DEVT_FACTOR) AS NUMERIC(18,2)), CAST(SUM(DVDE_IVAMONTO*DEVT_FACTOR) "
                           "AS NUMERIC(18,2)) FROM DEVOLUCIONES_VENTAS_DETALLE FD, DEVOLUCIONES_VENTAS F WHERE FD.DEVT_ID = F.DEVT_ID "
                           "AND F.DEVT_ID = ? AND (DVDE_CANT <> 0) AND (DVDE_DTOPORC = 100) AND (DVDE_IVAPORC = ?) AND DEVT_IVAINC = ?"),
            {doc.id.toLongLong(), porcentaje, QLatin1String(incluido)});
    };
    // codigos_tarifa turns the rate into the VAT codes that bear it, so several codes with the
    // same percentage are added together.
    SumaIva s = suma_iva(bases, codigos_tarifa(porcentaje));
    const QVariantList no = gratis("N"), si = gratis("S");
    // With prices that include VAT, the list value holds the tax and it must come out: 2 units at
    // 1190 with 380 of VAT add 2000. With prices that exclude it, 2 units at 1000 add 2000
    // directly. s.iva is left as suma_iva gave it.
    s.base += numero(no.value(0)) + numero(si.value(0)) - numero(si.value(1));
    return s;
}
} // namespace

QString nota_credito_factura1(const DocumentoFE &doc)
{
    // The note arrives as a document of the same form as an invoice plus a reference to the
    // invoice it corrects. fe, ref, tot, t and c are references into this object, so it has to
    // live until the text is finished.
    const NotaFE nota = lea_nota(doc);
    const FacturaFE &fe = nota.documento;
    const ReferenciaFE &ref = nota.referencia;
    const TotalesFE &tot = fe.totales;
    const qlonglong id = doc.id.toLongLong();
    const QString nit = fe.comprador.nit;
    const auto enc = [](const QString &t) { return Tfdm::Htmlencode(t); };
    const TerceroFE &t = fe.comprador.tercero;
    const Ciudad &c = fe.comprador.ciudad;
    // The invoice the return corrects: its payment, order and total.
    const QVariantList inv = fdm->Velmora.selectRow(
        QStringLiteral("SELECT F.FACT_CONTADO, P.FOPA_CODDIAN, F.FACT_ORDENCLI FROM DEVOLUCIONES_VENTAS D JOIN FACTURAS F ON F.FACT_ID = "
                       "D.DEVT_FACTID LEFT JOIN FORMAS_PAGO P ON P.FOPA_ID = F.FACT_FORMAP WHERE D.DEVT_ID = ?"),
        {id});
    LineasF1 f;

    // The whole document is UTF-8, and says so.
    f.linea(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    f.linea(QStringLiteral("<Factura xmlns=\"http://www.w3.org/2001/XMLSchema-instance\">"));
    f.linea(QStringLiteral("<Encabezado>"));
    f.e("T", "llavecomprobante", QStringLiteral("1"));
    f.e("T", "nitemisor", fe.emisor.nit);
    f.e("T", "codSucursal", fdm->sucursal == 0 ? QStringLiteral("1") : QString::number(fdm->sucursal));
    f.e("T", "tiporeceptor", t.naturaleza == QLatin1String("N") ? QStringLiteral("2") : QStringLiteral("1"));
    f.e("T", "tipoDocRec", t.codigo_id);
    f.e("T", "nitreceptor", !t.nit_contable.isEmpty() && t.nit_contable != nit ? t.nit_contable : nit);
    const QString dv = !t.dv_dian.isEmpty() && t.dv_dian != fe.comprador.dv ? t.dv_dian : fe.comprador.dv;
    if (!dv.isEmpty()) f.e("T", "digitoverificacion", dv);
    f.e("T", "obligacionesfiscalesreceptor", t.responsabilidad);
    f.e("T", "tributoreceptor", QStringLiteral("01"));
    f.r("T", "regimenreceptor", enc(t.regimen == QLatin1String("05") ? QStringLiteral("48") : QStringLiteral("49")));
    f.r("T", "nombrereceptor", enc(texto(doc.dato(QStringLiteral("NOMTERCERO")))));
    // Continues the receiver right after the first name above; the telephones must follow it.
    receptor_f1(f, t, c);
    f.e("T", "telefonoreceptor", fe.comprador.telefono);
    f.e("T", "telefonomovilreceptor", fe.comprador.celular);
    f.e("T", "mailreceptor", t.correo);
    if (!t.email.isEmpty()) f.e("T", "mailreceptorcontacto", t.email);
    f.e("T", "tipocomprobante", QStringLiteral("91"));
    // A note need not have an authorization, so a blank one leaves the element out, whereas the
    // sales invoice writes it regardless.
    if (!fe.cabecera.autorizacion.trimmed().isEmpty()) f.e("T", "noresolucion", fe.cabecera.autorizacion.trimmed());
    f.e("T", "prefijo", fe.cabecera.prefijo);
    f.e("T", "folio", fe.cabecera.numero);
    f.e("T", "fecha", fecha_guiones(fe.cabecera.fecha));
    f.e("T", "hora", hora(fe.cabecera.hora));
    f.e("T", "xslt", QStringLiteral("5"));
    const QString iso = texto(fdm->Velmora.scalar(QStringLiteral("SELECT M.TIMO_CODISO FROM DEVOLUCIONES_VENTAS D, TIPOS_MONEDA M "
                                                                 "WHERE D.DEVT_ID = ? AND D.DEVT_MONEDA = M.TIMO_COD"),
                                                  {id}))
                            .trimmed();
    f.e("T", "moneda", iso.isEmpty() ? QStringLiteral("COP") : iso);
    f.e("T", "subtotal", monto(tot.subtotal - tot.consumo - tot.bolsa - tot.azucarada));
    // inv holds the payment mark, the payment method's code and the order of the corrected
    // invoice, and is empty when the return has no invoice. The note then counts as paid in cash,
    // as it does for an invoice marked "S".
    f.e("T", "metodopago", inv.isEmpty() || texto(inv.value(0)).trimmed() == QLatin1String("S") ? QStringLiteral("1") : QStringLiteral("2"));
    const QString medio = texto(inv.value(1)).trimmed();
    // The payment method is reached by a left join, so the invoice's row is there even without
    // one, with a null code. A missing code, like a missing invoice, gives "1".
    f.e("T", "mediopago", medio.isEmpty() ? QStringLiteral("1") : medio);
    // A note has no due date of its own, so its issue date is repeated.
    f.e("T", "fechavencimiento", fecha_guiones(fe.cabecera.fecha));
    f.e("T", "baseimpuesto",
        monto(numero(fdm->Velmora.scalar(
            QStringLiteral("SELECT CAST(SUM(DVDE_TOTAL - DVDE_IVAMONTO - DVDE_IMPBA - DVDE_IMPUPM - DVDE_CONSUMO - DVDE_INACM) AS NUMERIC(18,2)) "
                           "FROM DEVOLUCIONES_VENTAS_DETALLE, TARIFA_IVA WHERE DVDE_TIVA = TAIV_COD AND TAIV_EXCLUIDO = 'N' AND DEVT_ID = ?"),
            {id}))));
    f.e("T", "totalsindescuento", monto(tot.total));
    f.e("T", "totaldescuentos", monto(tot.descuento));
    f.e("T", "extra1", monto(tot.descuento));
    f.e("T", "extra4", QStringLiteral("0.00"));
    f.e("T", "totalimpuestos", monto(tot.iva + tot.consumo + tot.inalc + tot.bolsa + tot.azucarada + tot.ultraprocesado));
    f.e("T", "totalimpuestosretenidos", monto(tot.fuente.monto + tot.iva_retenido.monto + tot.ica.monto));
    f.e("T", "total", monto(tot.total));
    f.e("T", "extra3", miles(tot.pagar));
    f.e("T", "extra5", fe.emisor.direccion);
    f.e("T", "extra6", fe.emisor.telefonos);
    const SumaIva cero = suma_iva_cero(tot.bases);
    const SumaIva s19 = suma_nota(doc, tot.bases, 19);
    const SumaIva s5 = suma_nota(doc, tot.bases, 5);
    f.e("T", "extra9", miles(cero.base));
    f.e("T", "extra7", miles(s19.base));
    f.e("T", "extra12", miles(s19.iva));
    f.e("T", "extra8", miles(s5.base));
    f.e("T", "extra13", miles(s5.iva));
    f.e("T", "extra15", miles(tot.consumo));
    f.e("T", "extra16", miles(tot.bolsa));
    f.e("T", "montoletra", fdm->numero_a_letras(tot.pagar));
    if (!fe.notas.isEmpty()) f.e("T", "textolibre", fe.notas);
    const QString cabeza = observacion_fel(2);
    if (!cabeza.isEmpty()) f.e("T", "extra2", cabeza);
    const double trm = fe.cabecera.trm;
    if (trm != 1) {
        f.e("T", "tasacambio", monto(trm));
        f.e("T", "fechatasacambio", fecha_guiones(fe.cabecera.fecha));
    }
    if (tot.extra > 0) f.e("T", "totalcargos", monto(tot.extra));
    if (ref.sin_referencia) {
        // A note without an invoice covers the month of the invoice's date.
        f.e("T", "tipoOpera", QStringLiteral("22"));
        f.abre("T", "periodoFacturacion");
        // Both checks are needed: without a row there is nothing to read, and an invalid date has
        // no month. The period runs from the first to the last day of that month, daysInMonth
        // taking care of its length, so a leap February ends on the 29th. Without a date the
        // element stays empty.
        if (ref.fila && ref.fila->fecha.isValid()) {
            const QDate d = ref.fila->fecha;
            f.e("TT", "FechaInicial", fecha_guiones(QDate(d.year(), d.month(), 1)));
            f.e("TT", "FechaFin", fecha_guiones(QDate(d.year(), d.month(), d.daysInMonth())));
        }
        f.cierra("T", "periodoFacturacion");
    } else {
        f.e("T", "tipoOpera", QStringLiteral("20"));
        // ncidfact is the note's own prefix and number; the corrected invoice is the one in
        // nciddoc, ncuuid and ncfecha. nccod is 2 when the note takes back the whole invoice and 1
        // when it takes back a part.
        f.e("T", "ncidfact", fe.cabecera.prefijo + fe.cabecera.numero);
        f.e("T", "nccod", nota.completa() ? QStringLiteral("2") : QStringLiteral("1"));
        f.e("T", "nciddoc", ref.numero_enviado());
        // The reference may come without the invoice's row; the code and date are then written as
        // empty elements.
        f.e("T", "ncuuid", ref.fila ? ref.fila->cufe : QString());
        f.e("T", "ncfecha", ref.fila ? fecha_guiones(ref.fila->fecha) : QString());
    }
    const QString orden = texto(inv.value(2)).trimmed();
    if (!orden.isEmpty()) f.e("T", "ordenCompra", orden);
    f.linea(QStringLiteral("</Encabezado>"));

    // The lines; the invoice line of a return line is the invoice's line of the same number.
    DetalleF1 o;
    // Prices on a return go through monto4, and an excluded line carries its zero base alone.
    o.precio4 = true;
    o.solo_base_excluida = true;
    // The rate comes from the article's record, at the cost of one query for each line that bears
    // the tax; lines without it do not call this.
    o.tasa_inalc = [](const LineaFE &l) {
        return numero(fdm->Velmora.scalar(QStringLiteral("SELECT ARTI_INALC FROM ARTICULO WHERE ARTI_COD = ?"), {l.articulo}));
    };
    // Giving the id is enough for detalle_f1 to look up the principals in the invoice. An empty
    // id, for a note without an invoice, skips that lookup.
    o.factura.id = ref.id.toString();
    detalle_f1(f, fe.lineas, o);

    // The tax summary, its blocks numbered without gaps.
    f.abre("Ts", "Impuestos");
    ImpuestosF1 imp{f};
    const auto bloque = [&](const QList<QPair<const char *, QString>> &propios) { imp.bloque(propios); };
    imp.iva(tot, cero, s19, s5);
    // Grouping by article gives one block for several lines of the same article: 2 and 3 units
    // with 200 and 300 of tax become 5 units, 500 of tax and 100 per unit. Articles are kept apart
    // because their values per unit may differ.
    if (tot.consumo != 0)
        for (const QVariantList &a : fdm->Velmora.select(
                 QStringLiteral("SELECT CAST(SUM(DVDE_CANT) AS NUMERIC(18,4)), CAST(SUM(DVDE_CONSUMO) AS NUMERIC(18,2)) FROM "
                                "DEVOLUCIONES_VENTAS_DETALLE WHERE DEVT_ID = ? AND DVDE_CONSUMO <> 0 GROUP BY ARTI_COD"),
                 {id}))
            imp.unitario("02", numero(a.value(0)), numero(a.value(1)));
    // The bags' quantity by their article alone: their lines carry the bag tax, not the consumption tax.
    if (tot.bolsa != 0)
        imp.unitario("22",
                     numero(fdm->Velmora.scalar(QStringLiteral("SELECT CAST(SUM(DVDE_CANT) AS NUMERIC(18,4)) FROM DEVOLUCIONES_VENTAS_DETALLE "
                                                               "WHERE DEVT_ID = ? AND ARTI_COD = ?"),
                                                {id, conf_pos("CODIGO ARTICULO PARA LAS BOLSAS DE EMPAQUE A FACTURAR")})),
                     tot.bolsa);
    // The note lists a withholding only when it has an amount; the zero blocks of the invoice have
    // no counterpart here.
    if (tot.fuente.monto != 0) {
        // The setting decides whether the consumption tax belongs to the base: with a subtotal of
        // 10000 that holds 300 of it, "SI" gives 10000 and any other value 9700.
        const bool con_consumo = conf_facturas("INCLUIR IMPOCONSUMO EN BASE DE LA RETENCION EN LA FUENTE") == QLatin1String("SI");
        bloque({{"baseimpuestos", monto(con_consumo ? tot.subtotal : tot.subtotal - tot.consumo)},
                {"tipoImpuesto", QStringLiteral("06")},
                {"tasa", monto4(tot.fuente.porcentaje)},
                {"importe", monto(tot.fuente.monto)}});
    }
    if (tot.iva_retenido.monto != 0)
        bloque({{"baseimpuestos", monto(tot.iva)},
                {"tipoImpuesto", QStringLiteral("05")},
                {"tasa", monto(tot.iva_retenido.porcentaje)},
                {"importe", monto(tot.iva_retenido.monto)}});
    if (tot.ica.monto != 0)
        bloque({{"baseimpuestos", monto(tot.subtotal)},
                {"tipoImpuesto", QStringLiteral("07")},
                {"tasa", monto4(tot.ica.porcentaje / 10)},
                {"importe", monto(tot.ica.monto)}});
    f.cierra("Ts", "Impuestos");

    // Percentage and base go out as texto gives them, without the fixed format of monto that the
    // amount has.
    if (tot.descuento != 0) {
        f.linea(QStringLiteral("<Descuentos>"));
        f.abre("T", "Des");
        f.e("TT", "llaveComprobante", QStringLiteral("1"));
        f.e("TT", "razon", QStringLiteral("Descuento pie de factura"));
        f.e("TT", "coddescuento", QStringLiteral("01"));
        f.e("TT", "porcentaje", texto(tot.descuento_porc));
        f.e("TT", "basedescuento", texto(tot.subtotal));
        f.e("TT", "importe", monto(tot.descuento));
        f.cierra("T", "Des");
        f.linea(QStringLiteral("</Descuentos>"));
    }
    if (tot.extra > 0) {
        // A charge on a zero subtotal has no share of it: 0.00.
        f.linea(QStringLiteral("<Cargos>"));
        f.abre("T", "Car");
        f.e("TT", "llaveComprobante", QStringLiteral("1"));
        f.e("TT", "razon", QStringLiteral("Valor Adicional Factura"));
        f.e("TT", "coddescuento", QStringLiteral("02"));
        f.e("TT", "porcentaje", monto(division(tot.extra * 100, tot.subtotal)));
        f.e("TT", "baserecargo", texto(tot.subtotal));
        f.e("TT", "importe", monto(tot.extra));
        f.cierra("T", "Car");
        f.linea(QStringLiteral("</Cargos>"));
    }
    f.linea(QStringLiteral("</Factura>"));
    return f.texto;
}

} // namespace ComposicionFE

namespace ComposicionFE {

namespace {
// A print-data column of the first row (or of row i) as text and as a number.
QString dato_t(const DocumentoFE &doc, const char *c, int i = 0)
{
    // A null column gives an empty text, and blanks at both ends are dropped, so callers can test
    // with isEmpty and compare codes directly.
    const QVariant v = doc.dato(QLatin1String(c), i);
    return v.isNull() ? QString() : v.toString().trimmed();
}
double dato_n(const DocumentoFE &doc, const char *c, int i = 0)
{
    return numero(doc.dato(QLatin1String(c), i));
}
QString fecha_guion(const QVariant &v)
{
    // A value that is no date gives an empty text, and the element is then written empty.
    const QDate d = v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}
QString entero(const QString &t)
{
    // Drops leading zeros by going through a number: "000123" becomes "123". Text that is not a
    // whole number, or one too large for 64 bits, comes back trimmed but otherwise unchanged, so
    // nothing is lost.
    bool ok = false;
    const qlonglong n = t.trimmed().toLongLong(&ok);
    return ok ? QString::number(n) : t.trimmed();
}
} // namespace

QString documento_soporte_factura1(const DocumentoFE &doc)
{
    // One function serves four types, told apart by the family, with 21 assumed when there is
    // none: 21 is the purchase invoice, 24 its return, and 52 and 51 the supplier's credit and
    // debit notes. Most values come from the print data, whose columns are named differently for
    // the notes.
    const int tipo = doc.familia ? doc.familia->tipo_documento : 21;
    // The two flags cut the types in different ways: nota chooses the columns and the form of the
    // lines, ajuste chooses the declared document type. So 51 is a note that goes out as 05, 24 is
    // no note but goes out as 95, and 52 is both.
    const bool nota = tipo == 52 || tipo == 51;
    const bool ajuste = tipo == 24 || tipo == 52;
    const qlonglong id = doc.id.toLongLong();
    const QString nit = dato_t(doc, "NIT");
    const auto enc = [](const QString &t) { return Tfdm::Htmlencode(t); };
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
    f.e("T", "llavecomprobante", QStringLiteral("1"));
    // principal may be null; the issuer's NIT, address and telephones are then sent empty instead
    // of being read through a null pointer.
    f.e("T", "nitemisor", principal ? principal->nit_compania : QString());
    f.e("T", "codSucursal", fdm->sucursal == 0 ? QStringLiteral("1") : QString::number(fdm->sucursal));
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
    f.e("T", "tipocomprobante", ajuste ? QStringLiteral("95") : QStringLiteral("05"));
    // The numbering's range compared as integers.
    f.e("T", "noresolucion", resolucion_numeracion(tipo, prefijo, numero_texto));
    f.e("T", "prefijo", prefijo);
    f.e("T", "folio", entero(numero_texto));
    f.e("T", "fecha", fecha_guion(doc.dato(QStringLiteral("FECHA"))));
    // The due date stands at a different place by type: the return has it here, before the time,
    // while the invoice and the notes have it after the payment method. The conditions exclude
    // each other, so a document carries it once. The invoice takes its VENCE column, the rest
    // their own date.
    if (tipo == 24) f.e("T", "fechavencimiento", fecha_guion(doc.dato(QStringLiteral("FECHA"))));
    f.e("T", "hora", hora_creacion(tipo, id));
    f.e("T", "xslt", ajuste ? QStringLiteral("9") : QStringLiteral("8"));
    // The notes' currency and rate; COP at 1 without one.
    QString moneda = QStringLiteral("COP");
    double tasa = 1;
    if (nota) {
        // The two kinds of note live in tables of their own, with the same two columns in the same
        // order, so that the row can be read alike.
        const QVariantList r = fdm->Velmora.selectRow(
            tipo == 52 ? QStringLiteral("SELECT TIMO_CODISO, NCPR_TRM FROM NOTAS_CREDITO_PROVEEDOR NC, TIPOS_MONEDA T WHERE NCPR_MONEDA = "
                                        "TIMO_COD AND NCPR_ID = ?")
                       : QStringLiteral("SELECT TIMO_CODISO, NDPR_TRM FROM NOTAS_DEBITO_PROVEEDOR NC, TIPOS_MONEDA T WHERE NDPR_MONEDA = "
                                        "TIMO_COD AND NDPR_ID = ?"),
            {id});
        // Currency and rate fall back separately. A null or zero rate keeps 1, which also keeps
        // the exchange rate elements out of the document.
        if (!r.value(0).toString().trimmed().isEmpty()) moneda = r.value(0).toString().trimmed();
        if (!r.value(1).isNull() && r.value(1).toDouble() != 0) tasa = r.value(1).toDouble();
    }
    f.e("T", "moneda", moneda);
    // The subtotal: the invoice's and return's SUBTOTAL; a note's computed Subtotal.
    const double dto = dato_n(doc, "DTOMONTO");
    double subtotal = dato_n(doc, "SUBTOTAL");
    // The credit note's subtotal is rebuilt from its amount, which has the discount already taken
    // off and the additional value added: 10000 with a discount of 500 and 200 additional gives
    // 10300.
    if (tipo == 52) subtotal = dato_n(doc, "MONTO") + dto - dato_n(doc, "ADICIONAL");
    // The debit note does the same with its four separate discounts: 10000 less 200 additional,
    // plus discounts of 100 and 50, gives 9950.
    if (tipo == 51)
        subtotal = dato_n(doc, "MONTO") - dato_n(doc, "ADICIONAL") + dato_n(doc, "DTO1M") + dato_n(doc, "DTO2M") + dato_n(doc, "DTO3M") +
                   dato_n(doc, "DTO4M");
    // For the purchase invoice the discount comes off here, so 10000 with a discount of 500 is
    // sent as 9500. The variable itself keeps the full subtotal, which later elements use.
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
    // The notes' print data has other column names for the same things: RTFTEMONTO here is
    // RTEFTEMONTO in the branch below, and TOTAL is TOTALFAC. The names must not be mixed between
    // the branches.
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
    // The taxed codes at 0 % other than code 0, which is handled apart just below. For a note the
    // query is skipped, as its rate comes from its own columns.
    const double base0 = nota ? 0 : suma_tarifas_compra(doc, "SUMA", cero);
    // Code 0 counts as a zero-rate base only if the VAT table does not mark it as excluded; then
    // SUMAEX is added. With 1000 in other zero-rate codes and a SUMAEX of 400 the base is 1400,
    // otherwise it stays 1000.
    const bool exento = !nota && !fdm->Velmora.selectRow(QStringLiteral("SELECT TAIV_COD FROM TARIFA_IVA WHERE TAIV_COD = 0 AND "
                                                                        "TAIV_EXCLUIDO = 'N'")).isEmpty();
    const double base0ex = base0 + (exento ? dato_n(doc, "SUMAEX") : 0);
    const double base19 = nota ? 0 : suma_tarifas_compra(doc, "SUMA", QStringLiteral("TAIV_PORC = 19"));
    const double iva19 = nota ? 0 : suma_tarifas_compra(doc, "IVA", QStringLiteral("TAIV_PORC = 19"));
    const double base5 = nota ? 0 : suma_tarifas_compra(doc, "SUMA", QStringLiteral("TAIV_PORC = 5"));
    const double iva5 = nota ? 0 : suma_tarifas_compra(doc, "IVA", QStringLiteral("TAIV_PORC = 5"));
    // A note has a single amount, so its subtotal goes whole into extra9 and the places of the 19
    // % and 5 % rates are filled with zeros.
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
        // Joins the note's remarks with a general text, as the sales invoice does, but with texts
        // 3 and 4 in the places of 1 and 2.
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
    // The tests run from left to right: a document that is no note gives 10 at once, then a
    // missing column gives 10, then "S" gives 10, and what is left, a supplier marked otherwise,
    // gives 11.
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
        // The return covers the whole invoice when the totals agree to within half a cent, a
        // margin for floating-point amounts that should be equal but differ in their last digits.
        // Without the invoice's row it counts as partial.
        f.e("T", "nccod", !r.isEmpty() && qAbs(dato_n(doc, "TOTALFAC") - numero(r.value(1))) < 0.005 ? QStringLiteral("2")
                                                                                                       : QStringLiteral("1"));
        f.e("T", "ncuuid", r.value(2).toString().trimmed());
        f.e("T", "ncfecha", fecha_guion(r.value(0)));
    } else if (tipo == 52) {
        f.e("T", "ncuuid", doc.cufe_referencia);
        // The date comes from the print data when it is there, else from the purchase invoice with
        // the referenced prefix and number. FIRST 1 keeps it to a single row. With neither a date
        // nor a prefix, the element is written empty.
        QVariant fecha = doc.dato(QStringLiteral("FECHADS"));
        if (fecha.isNull() && !doc.prefijo_referencia.isEmpty())
            fecha = fdm->Velmora.scalar(QStringLiteral("SELECT FIRST 1 FACO_FECHA FROM FACTURAS_COMPRA WHERE PREF_PRE = ? AND FACO_NUMERO = ?"),
                                        {doc.prefijo_referencia, doc.numero_referencia});
        f.e("T", "ncfecha", fecha_guion(fecha));
    }
    f.linea(QStringLiteral("</Encabezado>"));

    f.linea(QStringLiteral("<Detalle>"));
    // A note's bases by its rate: 0 %, 19 %, 5 %.
    struct Base { double base, iva; const char *tasa, *producto; };
    // Kept outside the branch because the tax summary further down walks through the same list, so
    // that lines and taxes agree.
    QList<Base> bases;
    if (nota) {
        const double iva = dato_n(doc, "IVAMONTO"), porc = dato_n(doc, "IVAPORC");
        const double base = dato_n(doc, "MONTO");
        // A note has one rate, so at most one of the three entries holds its amount: 1000 at 19 %
        // with 190 of VAT fills the second and leaves the other bases at 0. The last value is the
        // product code its line carries.
        bases = {{porc == 0 ? base : 0, 0, "0.00", "01"}, {porc == 19 ? base : 0, porc == 19 ? iva : 0, "19.00", "02"},
                 {porc == 5 ? base : 0, porc == 5 ? iva : 0, "5.00", "03"}};
        int n = 0;
        // as_const keeps the loop from detaching the list, that is, from copying its shared data
        // just to read it.
        for (const Base &b : std::as_const(bases)) {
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
        // The print data has one row per line: columns of the line are read from row i, and those
        // of the heading from the first row, the default of dato_t and dato_n.
        for (int i = 0; i < doc.datos.size(); ++i) {
            if (doc.dato(QStringLiteral("ITEM"), i).isNull()) continue; // a document without lines
            // The line's base is named TOTAL in the return and SUBTOTIT in the purchase invoice.
            // extra1 shows TOTAL for both.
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
    f.linea(QStringLiteral("</Detalle>"));

    f.linea(QStringLiteral("<Impuestos>"));
    // Counts the blocks of the invoice and the return. A note writes at most one block, so its
    // number is the constant 1.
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
        for (const Base &b : std::as_const(bases))
            if (b.base != 0) imp(b.base, QLatin1String(b.tasa), b.iva, "#.00");
    } else if (tipo == 21 && dato_t(doc, "SIMPLIFICADO") == QLatin1String("S")) {
        // A purchase invoice marked SIMPLIFICADO goes out with one zero-rate block over its whole
        // subtotal, and the bases by rate are not looked at.
        imp(subtotal, QStringLiteral("0.00"), 0, "#0.00");
    } else {
        // The zero rate is listed by its base, since it has no VAT to go by; the other two rates
        // are listed by their VAT.
        if (base0ex != 0) imp(base0ex, QStringLiteral("0.00"), 0, "#0.00");
        if (iva19 != 0) imp(base19, QStringLiteral("19.00"), iva19, "#0.00");
        if (iva5 != 0) imp(base5, QStringLiteral("5.00"), iva5, "#0.00");
    }
    f.linea(QStringLiteral("</Impuestos>"));
    f.linea(QStringLiteral("</Factura>"));
    return f.texto;
}

} // namespace ComposicionFE

namespace ComposicionFE {

// The customer debit (type 92) and credit (91) notes: one document for both, its lines by the
// note's split of exempt and taxed bases (or one line of the whole amount), its taxes and its
// charge; declared and written in UTF-8, every value escaped.
QString nota_cliente_factura1(const DocumentoFE &doc)
{
    // nota_cliente gathers the note, its customer, its city and its invoice, and this function
    // only lays them out. d and v shorten the reading of a column as text and as a number; both
    // refer to n, as do nit, t and c.
    const NotaClienteFE n = nota_cliente(doc);
    const auto d = [&](const char *c) { return n.d(c); };
    const auto v = [&](const char *c) { return n.n(c); };
    const QString &nit = n.nit;
    const TerceroFE &t = n.cliente;
    const Ciudad &c = n.ciudad;
    // Start of the names of the five reference elements, so that one set of calls writes ndidfact
    // for a debit note and ncidfact for a credit note.
    const QString nd = n.debito ? QStringLiteral("nd") : QStringLiteral("nc");
    n.exija_factura(doc);
    LineasF1 f;
    f.linea(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    f.linea(QStringLiteral("<Factura xmlns=\"http://www.w3.org/2001/XMLSchema-instance\">"));
    f.linea(QStringLiteral("<Encabezado>"));
    f.e("T", "llavecomprobante", QStringLiteral("1"));
    f.e("T", "nitemisor", lea_emisor().nit);
    f.e("T", "codSucursal", fdm->sucursal == 0 ? QStringLiteral("1") : QString::number(fdm->sucursal));
    f.e("T", "tiporeceptor", t.naturaleza == QLatin1String("N") ? QStringLiteral("2") : QStringLiteral("1"));
    f.e("T", "tipoDocRec", t.codigo_id);
    f.e("T", "nitreceptor", !t.nit_contable.isEmpty() && t.nit_contable != nit ? t.nit_contable : nit);
    const QString dv = !t.dv_dian.isEmpty() ? t.dv_dian : t.dv;
    if (!dv.isEmpty()) f.e("T", "digitoverificacion", dv);
    f.e("T", "obligacionesfiscalesreceptor", t.responsabilidad);
    f.e("T", "tributoreceptor", QStringLiteral("01"));
    // From here to the address the values are passed raw to e, which escapes them. That is why
    // this block does not use receptor_f1, which encodes them beforehand.
    f.e("T", "regimenreceptor", t.regimen == QLatin1String("05") ? QStringLiteral("48") : QStringLiteral("49"));
    // When the customer has no first name recorded, the name printed on the note takes its place.
    f.e("T", "nombrereceptor", t.nombre1.trimmed().isEmpty() ? texto(n.f.value(QStringLiteral("NOMBRE"))) : t.nombre1);
    f.e("T", "segnombrereceptor", t.nombre2);
    f.e("T", "apellidosreceptor", t.apellido1 + QLatin1Char(' ') + t.apellido2);
    f.e("T", "nombrecomercialreceptor", t.naturaleza == QLatin1String("N") ? QString() : t.contacto);
    f.e("T", "paisreceptor", c.pais_codigo);
    f.e("T", "codigodepartamento", c.codigo.left(2));
    f.e("T", "departamentoreceptor", c.departamento);
    f.e("T", "codigociudadreceptor", c.codigo);
    f.e("T", "ciudadreceptor", c.ciudad);
    f.e("T", "codigopostal", t.postal);
    f.e("T", "direccionreceptor", t.direccion);
    f.e("T", "telefonoreceptor", d("TEL"));
    f.e("T", "telefonomovilreceptor", d("CEL"));
    f.e("T", "mailreceptor", t.correo);
    if (!t.email.isEmpty()) f.e("T", "mailreceptorcontacto", t.email);
    f.e("T", "tipocomprobante", n.debito ? QStringLiteral("92") : QStringLiteral("91"));
    if (!n.resolucion.isEmpty()) f.e("T", "noresolucion", n.resolucion);
    f.e("T", "prefijo", doc.prefijo);
    f.e("T", "folio", sin_ceros(doc.numero));
    f.e("T", "fecha", fecha_guiones(n.f.value(QStringLiteral("FECHA"))));
    f.e("T", "hora", n.hora);
    f.e("T", "xslt", n.debito ? QStringLiteral("5") : QStringLiteral("4"));
    f.e("T", "moneda", QStringLiteral("COP"));
    // The underscore in monto_ matters: a local variable called monto would hide the function of
    // that name, and the calls below would no longer compile.
    const double monto_ = v("MONTO"), iva = v("IVAMONTO"), impba = v("IMPBA"), impupm = v("IMPUPM"), extra = v("EXTRA");
    f.e("T", "subtotal", monto(monto_));
    f.e("T", "metodopago", QStringLiteral("1"));
    f.e("T", "mediopago", QStringLiteral("1"));
    // A debit note has a due date of its own; a credit note repeats its issue date.
    f.e("T", "fechavencimiento", fecha_guiones(n.f.value(n.debito ? QStringLiteral("VENCE") : QStringLiteral("FECHA"))));
    f.e("T", "baseimpuesto", monto(monto_));
    f.e("T", "totalsindescuento", monto(monto_ + iva + impba + impupm));
    f.e("T", "totaldescuentos", monto(v("DTOMONTO")));
    f.e("T", "totalimpuestos", monto(iva + impba + impupm));
    f.e("T", "totalimpuestosretenidos", monto(v("RTFTEMONTO") + v("RTIVAMONTO") + v("RTICAMONTO")));
    // The charge enters the total but not totalsindescuento above: 1000 with 190 of VAT and an
    // extra of 50 gives 1190 there and 1240 here. The withholdings are reported without lowering
    // the total, and the amount in words is this same figure.
    const double total = monto_ + iva + impba + impupm + extra;
    f.e("T", "total", monto(total));
    f.e("T", "montoletra", fdm->numero_a_letras(total));
    if (!d("OBS").isEmpty()) f.e("T", "textolibre", d("OBS"));
    if (n.trm != 1) {
        f.e("T", "tasacambio", monto(n.trm));
        f.e("T", "fechatasacambio", fecha_guiones(n.f.value(QStringLiteral("FECHA"))));
    }
    if (extra > 0) f.e("T", "totalcargos", monto(extra));
    if (n.referencia) {
        f.e("T", "tipoOpera", n.debito ? QStringLiteral("30") : QStringLiteral("20"));
        // qPrintable points into a temporary that lasts until the end of the statement. That is
        // long enough for e, which copies the name, but the pointer must not be kept in a
        // variable.
        f.e("T", qPrintable(nd + QStringLiteral("idfact")), doc.prefijo + sin_ceros(doc.numero));
        f.e("T", qPrintable(nd + QStringLiteral("cod")), n.tipo);
        f.e("T", qPrintable(nd + QStringLiteral("iddoc")), n.prefijo_factura + sin_ceros(n.numero_factura));
        f.e("T", qPrintable(nd + QStringLiteral("uuid")), n.factura_cufe);
        f.e("T", qPrintable(nd + QStringLiteral("fecha")), fecha_guiones(n.factura_fecha));
    } else {
        // A note without its invoice covers the month of its period date.
        f.e("T", "tipoOpera", n.debito ? QStringLiteral("32") : QStringLiteral("22"));
        f.abre("T", "periodoFacturacion");
        // As with the sales return, the period spans the whole month of the date, and without a
        // valid date the element is left with nothing inside.
        if (n.periodo.isValid()) {
            const QDate p = n.periodo;
            f.e("TT", "FechaInicial", fecha_guiones(QDate(p.year(), p.month(), 1)));
            f.e("TT", "FechaFin", fecha_guiones(QDate(p.year(), p.month(), p.daysInMonth())));
        }
        f.cierra("T", "periodoFacturacion");
    }
    f.linea(QStringLiteral("</Encabezado>"));

    // The lines: one per non-zero amount of the split (exempt, 19, 5, 16 %), numbered without
    // gaps; without a split, one line of the whole amount.
    f.abre("Ts", "Detalle");
    // Opens the line and leaves it open on purpose: each caller must close Det itself, because the
    // single line below still adds a tax and a discount before closing.
    const auto det = [&](int id, double importe, double impuesto, double tasa) {
        f.abre("T", "Det");
        f.e("TT", "llaveComprobante", QStringLiteral("1"));
        f.e("TT", "idConcepto", QString::number(id));
        f.e("TT", "cantidad", QStringLiteral("1.00"));
        f.e("TT", "unidadmedida", QStringLiteral("94"));
        f.e("TT", "preciounitario", monto(importe));
        f.e("TT", "descripcion", d("CONCEPTO"));
        f.e("TT", "identificacionproductos", QStringLiteral("01"));
        f.e("TT", "importe", monto(importe));
        f.e("TT", "baseimpuestos", monto(importe));
        f.e("TT", "impuestolinea", monto(impuesto));
        f.e("TT", "tasa", monto(tasa));
        f.e("TT", "tipo", QStringLiteral("01"));
    };
    const struct
    {
        double base, iva, tasa;
    } partes[] = {{n.exento, 0, 0}, {n.base[0], n.iva[0], 19}, {n.base[1], n.iva[1], 5}, {n.base[2], n.iva[2], 16}};
    int linea = 0;
    for (const auto &p : partes)
        if (p.base != 0) {
            det(++linea, p.base, p.iva, p.tasa);
            f.cierra("T", "Det");
        }
    // No part had an amount, so the note goes as one line with its own amount, VAT and rate. Only
    // this form carries the tax of type 35 and the discount inside the line.
    if (linea == 0) {
        det(1, monto_, iva, v("IVAPORC"));
        if (impupm != 0) {
            f.e("TT", "baseimpuestos2", monto(monto_));
            f.e("TT", "impuestolinea2", monto(impupm));
            f.e("TT", "tasa2", monto(v("IMPUPP")));
            f.e("TT", "tipo2", QStringLiteral("35"));
        }
        if (v("DTOMONTO") != 0) {
            f.abre("TT", "DescuentosLinea");
            f.e("TTT", "detDesc", QStringLiteral("1"));
            f.e("TTT", "idlineaDescuento", QStringLiteral("1"));
            f.e("TTT", "importedescuentodet", monto(v("DTOMONTO")));
            f.e("TTT", "basedescuentodet", monto(monto_));
            f.e("TTT", "porcentajedescdet", monto(v("DTOPORC")));
            f.cierra("TT", "DescuentosLinea");
        }
        f.cierra("T", "Det");
    }
    f.cierra("Ts", "Detalle");

    // The taxes, numbered without gaps.
    f.abre("Ts", "Impuestos");
    int imp = 0;
    const auto bloque = [&](const QList<QPair<const char *, QString>> &hijos) {
        f.abre("T", "Imp");
        f.e("TT", "llaveComprobante", QStringLiteral("1"));
        f.e("TT", "idImpuesto", QString::number(++imp));
        for (const auto &h : hijos) f.e("TT", h.first, h.second);
        f.cierra("T", "Imp");
    };
    // Written without a condition, so the summary has at least this block even when the VAT is
    // zero. The withholdings after it appear only with an amount, which is why they are numbered
    // as they are written.
    bloque({{"baseimpuestos", monto(monto_)}, {"tasa", texto(v("IVAPORC"))}, {"tipoImpuesto", QStringLiteral("01")}, {"importe", texto(iva)}});
    if (v("RTFTEMONTO") != 0)
        bloque({{"baseimpuestos", monto(monto_)},
                {"tipoImpuesto", QStringLiteral("06")},
                {"tasa", monto4(v("RTFTEPORC"))},
                {"importe", monto(v("RTFTEMONTO"))}});
    // The base is the VAT itself: with 190 of VAT, a withholding at 15 % would be 28.50.
    if (v("RTIVAMONTO") != 0)
        bloque({{"baseimpuestos", monto(iva)},
                {"tipoImpuesto", QStringLiteral("05")},
                {"tasa", monto(v("RTIVAPORC"))},
                {"importe", monto(v("RTIVAMONTO"))}});
    // The rate is divided by ten to turn a value per thousand into a percentage, as in the
    // invoice, and keeps four decimals.
    if (v("RTICAMONTO") != 0)
        bloque({{"baseimpuestos", monto(monto_)},
                {"tipoImpuesto", QStringLiteral("07")},
                {"tasa", monto4(v("RTICAPORC") / 10)},
                {"importe", monto(v("RTICAMONTO"))}});
    f.cierra("Ts", "Impuestos");
    // Follows the same test as totalcargos in the heading, so the two appear together or not at
    // all. The percentage is the charge's share of the note's amount: 50 on 1000 is 5.
    if (extra > 0) {
        // A charge on a zero amount has no share of it: 0.00.
        f.linea(QStringLiteral("<Cargos>"));
        f.abre("T", "Car");
        f.e("TT", "llaveComprobante", QStringLiteral("1"));
        f.e("TT", "razon", QStringLiteral("Valor Adicional Factura"));
        f.e("TT", "coddescuento", QStringLiteral("02"));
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
