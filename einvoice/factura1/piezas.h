/*
 * Composes the shared parts of an XML document as plain text. The functions append to one LineasF1
 * buffer, so the order of the calls is the order of the document and nothing is rearranged
 * afterwards. The receiver and detail functions take records that are already read and format
 * their amounts while writing. The tax summary keeps a reference to the same buffer plus a running
 * number, so one ImpuestosF1 object has to write all the blocks of a document. The detail writes
 * its own enclosing element, whereas the tax summary leaves that to its caller.
 */
#pragma once
// The pieces of FACTURA1's documents that several families share.

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/rounding.h"
#include "platform/textwriters.h"
#include "shell/dm.h"
#include <QDateTime>

namespace ComposicionFE {


// The leading characters of a FACTURA1 line: "T" a tab, "s" a blank ("TsTTs").
inline QString sangria(const char *codigo)
{
    // Any character other than a capital T counts as a blank, so a mistyped code goes unnoticed.
    // An empty code gives no indentation; a null pointer is not allowed.
    QString s;
    for (const char *c = codigo; *c; ++c) s += *c == 'T' ? QLatin1Char('\t') : QLatin1Char(' ');
    return s;
}

// The FACTURA1 document: one element per line (CR LF), its indentation by code.
struct LineasF1
{
    QString texto;
    // Adds the line end itself and escapes nothing, so the text passed in must already be valid
    // markup.
    void linea(const QString &l) { texto += l + QStringLiteral("\r\n"); }
    // An element with XML-escaped content.
    void e(const char *sangria_, const char *nombre, const QString &valor)
    {
        // Both markers are replaced in a single arg call, so a "%1" inside the value stays as
        // text. Chained calls would substitute into it.
        linea(sangria(sangria_) + QStringLiteral("<%1>%2</%1>").arg(QLatin1String(nombre), XmlWriter::escape(valor)));
    }
    // An element whose content is already escaped (Htmlencode).
    void r(const char *sangria_, const char *nombre, const QString &valor)
    {
        // The value goes out as it is: plain text holding an ampersand would break the XML, while
        // passing encoded text to e instead would escape it twice.
        linea(sangria(sangria_) + QStringLiteral("<%1>%2</%1>").arg(QLatin1String(nombre), valor));
    }
    // Nothing checks that an opened element is closed; the caller pairs abre and cierra with the
    // same name.
    void abre(const char *sangria_, const char *nombre) { linea(sangria(sangria_) + QStringLiteral("<%1>").arg(QLatin1String(nombre))); }
    void cierra(const char *sangria_, const char *nombre) { linea(sangria(sangria_) + QStringLiteral("</%1>").arg(QLatin1String(nombre))); }
};

inline QString miles(double v)
{
    return NumberMask::format(v, QStringLiteral("#,##0.00"));
}



// The receiver's names, place and address, as FACTURA1's documents carry them.
inline void receptor_f1(LineasF1 &f, const TerceroFE &t, const Ciudad &c)
{
    const auto enc = [](const QString &x) { return Tfdm::Htmlencode(x); };
    f.r("T", "segnombrereceptor", enc(t.nombre2));
    // The blank between the surnames is written even when the second one is empty.
    f.r("T", "apellidosreceptor", enc(t.apellido1) + QLatin1Char(' ') + enc(t.apellido2));
    // A receiver of kind "N" still gets the element, with empty content.
    f.r("T", "nombrecomercialreceptor", enc(t.naturaleza == QLatin1String("N") ? QString() : t.contacto));
    f.e("T", "paisreceptor", c.pais_codigo);
    // The department is the first two characters of the city code: "05001" gives "05".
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
    bool precio4 = false;
    // Also decides the base of a line discounted by 100 %: when true, such a line keeps its
    // subtotal as the base.
    bool solo_base_excluida = false;
    // Must be set if a line can have a nonzero inalc, because calling an empty std::function
    // throws.
    std::function<double(const LineaFE &)> tasa_inalc;
};

// Writes one Det per line in list order. The optional groups depend on nonzero amounts, and each
// further tax repeats the same "2" element names, so the elements of one tax have to stay
// together.
inline void detalle_f1(LineasF1 &f, const QList<LineaFE> &lineas, const DetalleF1 &o)
{
    const auto enc = [](const QString &t) { return Tfdm::Htmlencode(t); };
    // Compared as text: exactly "3" selects three decimals for the quantities, and any other
    // value, also an empty one, leaves them to monto.
    const bool tres = conf_pos("NUMERO MAXIMO DE DECIMALES EN FACTURAS POS") == QLatin1String("3");
    f.linea(QStringLiteral("<Detalle>"));
    int k = 0;
    for (const LineaFE &l : lineas) {
        // Starts at 1 and is used again as idlineaDescuento, which ties a discount to its line.
        ++k;
        const double cant = l.cantidad;
        f.abre("TT", "Det");
        f.e("TsTTs", "llaveComprobante", QStringLiteral("1"));
        f.e("TsTTs", "idConcepto", QString::number(k));
        f.e("TsTTs", "cantidad", tres ? monto3(cant) : monto(cant));
        f.e("TTTs", "unidadmedida", QStringLiteral("94"));
        f.e("TTTs", "precioUnitario", o.precio4 ? monto4(l.precio_sin_iva) : monto(l.precio_sin_iva));
        if (l.precio_sin_iva == 0) {
            f.e("TsTTss", "importemuestra", monto(l.precio));
            f.e("TTssss", "tipomuestra", QStringLiteral("01"));
        }
        if (l.lote.isEmpty()) {
            f.r("TTTs", "descripcion", enc(l.descripcion));
        } else {
            // With a lot, the content runs over two lines, so a line end precedes the closing tag.
            // Each part is escaped here because linea does not do it.
            f.linea(sangria("TTTs") + QStringLiteral("<descripcion>") + enc(l.descripcion) + QStringLiteral("\tlote:") +
                    XmlWriter::escape(l.lote));
            f.linea(QStringLiteral("</descripcion>"));
        }
        f.e("TTTs", "identificacionproductos", l.articulo);
        f.e("TTTs", "importe", monto(l.subtotal));
        const bool excluida = l.tarifa_excluida;
        if (excluida && o.solo_base_excluida) {
            f.e("TTTs", "baseimpuestos", QStringLiteral("0.00"));
        } else {
            // Exclusion is tested first and gives 0. For 2 units at 1000 discounted by 100 %, the
            // base is 2000 instead of the subtotal, unless solo_base_excluida is set; importe
            // stays the subtotal in both cases.
            const double base = excluida ? 0.0 : !o.solo_base_excluida && l.descuento_porc == 100 ? cant * l.precio_sin_iva : l.subtotal;
            f.e("TTTs", "baseimpuestos", monto(base));
            f.e("TTTs", "impuestolinea", monto(l.iva));
            f.e("TTTs", "tasa", monto(l.iva_porc));
            f.e("TTTs", "tipo", QStringLiteral("01"));
        }
        if (l.inalc != 0) {
            f.e("TTTs", "baseimpuestos2", monto(l.subtotal));
            f.e("TTTs", "impuestolinea2", monto(l.inalc));
            f.e("TTTs", "tasa2", monto(o.tasa_inalc(l)));
            f.e("TTTs", "tipo2", QStringLiteral("04"));
        }
        // Per-unit taxes; a quantity of 0 gives a per-unit value of 0.00.
        const auto por_unidad = [&](double unidades, double por_unidad_, double valor, const char *tipo) {
            // The rate and the base stay at 0.00 because this kind of tax is an amount per unit,
            // not a percentage.
            f.e("TTTs", "UnidadMedidaBase", monto(unidades));
            f.e("TTTs", "ValorporUnidad", monto(por_unidad_));
            f.e("TTTs", "impuestolinea2", monto(valor));
            f.e("TTTs", "tasa2", QStringLiteral("0.00"));
            f.e("TTTs", "tipo2", QLatin1String(tipo));
            f.e("TTTs", "baseimpuestos2", QStringLiteral("0.00"));
        };
        // The line holds the whole tax, so the unit value is derived: 300 on 4 units gives 75.
        if (l.consumo != 0) por_unidad(cant, division(l.consumo, cant), l.consumo, "02");
        if (l.bolsa != 0) por_unidad(cant, division(l.bolsa, cant), l.bolsa, "22");
        // This tax brings its own unit count and unit value, so the line's quantity plays no part.
        if (l.azucarada != 0) por_unidad(l.azucarada_cant, l.azucarada_unit, l.azucarada, "34");
        if (l.ultraprocesado != 0) {
            f.e("TTTs", "baseimpuestos2", monto(l.subtotal));
            f.e("TTTs", "impuestolinea2", monto(l.ultraprocesado));
            f.e("TTTs", "tasa2", monto(l.ultraprocesado_porc));
            f.e("TTTs", "tipo2", QStringLiteral("35"));
        }
        // The discount is an amount per unit: 50 on 3 units priced at 1000 gives 150 over a base
        // of 3000.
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
        {
            const MandanteFE &md = l.mandante_factura;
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
    LineasF1 &f;
    // The last number given; it is raised before use, so the first block is 1.
    int j = 0;
    // "name" or "indent|name" for an element with its own indentation.
    void bloque(const QList<QPair<const char *, QString>> &propios)
    {
        f.abre("Tssss", "Imp");
        f.e("TTss", "llaveComprobante", QStringLiteral("1"));
        f.e("TTss", "idImpuesto", QString::number(++j));
        for (const auto &p : propios) {
            const QString clave = QLatin1String(p.first);
            // Splits at the first bar: "Ts|tasa" gives the indentation "Ts" and the name "tasa".
            // Without a bar the whole key is the name, indented by "TTss".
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
        if (cero.base != 0 || tot.iva == 0)
            bloque({{"baseimpuestos", monto(cero.base)}, {"tasa", z}, {"tipoImpuesto", QStringLiteral("01")}, {"importe", z}});
        // The base decides, not the tax, so a rate with a base but no tax still gets its block.
        const auto tarifa = [&](const SumaIva &s, const char *tasa) {
            if (s.base != 0)
                bloque({{"baseimpuestos", monto(s.base)}, {"tasa", QLatin1String(tasa)}, {"tipoImpuesto", QStringLiteral("01")},
                        {"importe", monto(s.iva)}});
        };
        tarifa(s19, "19.00");
        tarifa(s5, "5.00");
        const QStringList dieciseis = tot.codigos(16);
        if (!dieciseis.isEmpty()) tarifa(suma_iva(tot.bases, dieciseis.mid(0, 1), true), "16.00");
        // Here the tax decides, not the base, and the rate is a fixed text whatever the lines
        // carry.
        if (tot.inalc != 0)
            bloque({{"baseimpuestos", monto(tot.base_inalc)}, {"tasa", QStringLiteral("8.00")}, {"tipoImpuesto", QStringLiteral("04")},
                    {"importe", monto(tot.inalc)}});
    }
    // A per-unit tax: its quantity and amount.
    void unitario(const char *tipo, double cantidad, double valor)
    {
        const QString z = QStringLiteral("0.00");
        // The unit value is derived from the totals: 3000 over 60 units gives 50.
        bloque({{"baseimpuestos", z}, {"tasa", z}, {"ValorporUnidad", monto(division(valor, cantidad))}, {"tipoImpuesto", QLatin1String(tipo)},
                {"UnidadMedidaBase", monto(cantidad)}, {"importe", monto(valor)}});
    }
};

} // namespace ComposicionFE
