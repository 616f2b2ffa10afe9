/*
 * Builds credit and debit notes as comma-separated records, saves them as a text file in a local
 * folder and uploads that file by SFTP to the provider's entry folder. A static table maps the
 * family's document type to the method that reads the note and returns its records; `texto` then
 * turns the records into the file's text. The upload brings back no code, so the file's own name
 * is stored as the document's code. Before uploading, `enviar` notes where the file will go, and
 * `consulte` later uses that note to look for the file when a send did not finish.
 */
#include "einvoice/caminocarvajal.h"
#include "einvoice/compositoresfe.h"
#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/appsettings.h"
#include "platform/apppath.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QDir>
#include <QSaveFile>

using namespace ComposicionFE;

// File-local pieces, named apart from their unity-batch neighbours'.
namespace carvajal_fe {

// Runs during static initialization, so the provider is registered before it is looked up by name;
// the `true` only gives the lambda a value to initialize the constant with.
const bool registrado = [] {
    ProveedorFE::registrar(QStringLiteral("CARVAJAL"), [](const FamiliaFE &f) { return std::make_unique<CaminoCarvajalFE>(f); });
    return true;
}();

// The e-mail entries of a contact: split at ";" and at blanks, a double-quoted part kept whole.
QStringList entradas_correo(const QString &t)
{
    // Quotes toggle the state and are dropped, and empty pieces are skipped: `uno; "dos tres";`
    // gives `uno` and `dos tres`. After an unclosed quote the rest of the text stays in one entry.
    QStringList out;
    QString actual;
    bool comillas = false;
    for (const QChar c : t) {
        if (c == QLatin1Char('"')) {
            comillas = !comillas;
        } else if (!comillas && (c == QLatin1Char(';') || c.isSpace())) {
            if (!actual.isEmpty()) out << actual;
            actual.clear();
        } else {
            actual += c;
        }
    }
    if (!actual.isEmpty()) out << actual;
    return out;
}


// The issuer's records EMI, TAC (with its responsibility), DFE and GTE; the city's name is the
// part of CIUD_NOM up to the blank before " - " (the whole name when it has none).
void registros_emisor(QList<QStringList> &r, const EmisorFE &emisor, const QString &responsabilidad)
{
    // Fields are read by position, so `vacio` holds the place of each field without data; removing
    // one would shift those after it.
    const QString vacio;
    const QString ciudad = emisor.ciudad.codigo;
    QString nombre_ciudad = emisor.ciudad.ciudad;
    // The cut keeps the blank itself: in "CALI - VALLE" the separator is at 4, so the name is
    // truncated to 5 characters, "CALI ".
    const qsizetype guion = nombre_ciudad.indexOf(QStringLiteral(" - "));
    if (guion >= 0) nombre_ciudad.truncate(guion + 1);
    const QString departamento = emisor.ciudad.departamento;
    r << QStringList{QStringLiteral("EMI"), QStringLiteral("1"), emisor.nit, QStringLiteral("31"), QStringLiteral("48"), vacio,
                     emisor.nombre, emisor.nombre, vacio, vacio, emisor.direccion, ciudad.left(2), vacio, nombre_ciudad,
                     emisor.postal, QStringLiteral("CO"), vacio, vacio, vacio, departamento, vacio, QStringLiteral("Colombia"),
                     emisor.dv, ciudad, emisor.nombre, vacio};
    r << QStringList{QStringLiteral("TAC"), responsabilidad, vacio, vacio, vacio, vacio, vacio, vacio, vacio, vacio, vacio, vacio};
    r << QStringList{QStringLiteral("DFE"), ciudad, ciudad.left(2), QStringLiteral("CO"), emisor.postal, QStringLiteral("Colombia"),
                     departamento, nombre_ciudad, vacio};
    r << QStringList{QStringLiteral("GTE"), QStringLiteral("01"), QStringLiteral("IVA")};
}

} // namespace carvajal_fe

using carvajal_fe::entradas_correo;
using carvajal_fe::registros_emisor;

CaminoCarvajalFE::CaminoCarvajalFE(const FamiliaFE &familia) : ProveedorFE(familia, QStringLiteral("CARVAJAL")) {}

// Callers that need the bare document number cut the last four characters, so the extension has to
// stay four characters long.
QString CaminoCarvajalFE::nombre_archivo(const DocumentoFE &doc)
{
    return doc.prefijo.trimmed() + sin_ceros(doc.numero) + QStringLiteral(".txt");
}

QString CaminoCarvajalFE::nombre_archivo_nota(const DocumentoFE &doc)
{
    // Dashes become blanks before trimming, so one at either end disappears while an inner one
    // stays as a blank: "NC-" gives "NC", "N-C" gives "N C".
    QString p = doc.prefijo;
    p.replace(QLatin1Char('-'), QLatin1Char(' '));
    return p.trimmed() + sin_ceros(doc.numero) + QStringLiteral(".txt");
}

// The records are written without quoting, so a comma inside a value would open a new field and a
// line break would open a new record. Each such character becomes one blank, which leaves the
// length unchanged.
QString CaminoCarvajalFE::campo(const QString &valor)
{
    QString v = valor;
    for (QChar &c : v)
        if (c == QLatin1Char(',') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
    return v;
}

// Trailing empty fields are kept as trailing commas, and the last record also ends in CR LF. An
// empty list gives an empty text.
QString CaminoCarvajalFE::texto(const QList<QStringList> &registros)
{
    QString t;
    for (const QStringList &r : registros) {
        QStringList campos;
        for (const QString &c : r) campos << campo(c);
        t += campos.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return t;
}

// The records are appended in the order they will have in the file: heading, issuer, customer,
// totals, references and then the lines. The buyer's data comes from two places, `p` (the
// document's own buyer data) and `t` (the third party's record).
QList<QStringList> CaminoCarvajalFE::nota_credito(const DocumentoFE &doc)
{
    const NotaFE nota = lea_nota(doc);
    const FacturaFE &fe = nota.documento;
    const CabeceraFE &c = fe.cabecera;
    const ParteFE &p = fe.comprador;
    const TotalesFE &x = fe.totales;
    const EmisorFE &emisor = fe.emisor;
    // Inside the class the bare name `texto` would find the member that joins records; this lambda
    // hides it, so that amounts go to the formatting function of `ComposicionFE`.
    const auto texto = [](double v) { return ComposicionFE::texto(v); };
    const QString documento = nombre_archivo(doc).chopped(4);
    // Despite its name, this is the document's own date, not the day of sending.
    const QString hoy = fecha_guiones(c.fecha);
    // Decides two things that must agree: the "20" or "22" in the heading, and whether a REF
    // record is written further down.
    const bool con_factura = !nota.referencia.impreso.isEmpty();
    const QString vacio;
    QList<QStringList> r;

    r << QStringList{QStringLiteral("ENC"), QStringLiteral("NC"), emisor.nit, p.nit, QStringLiteral("UBL 2.1"),
                     QStringLiteral("DIAN 2.1: Nota Crédito de Factura Electrónica de Venta"), documento, hoy,
                     ComposicionFE::texto(QVariant(c.hora)) + QStringLiteral("-05:00"), QStringLiteral("91"), QStringLiteral("COP"), vacio, vacio, vacio, vacio,
                     texto(c.items), hoy, vacio, vacio, vacio, doc.modo_debug ? QStringLiteral("2") : QStringLiteral("1"),
                     con_factura ? QStringLiteral("20") : QStringLiteral("22"), vacio};

    registros_emisor(r, emisor, QStringLiteral("R-99-PN"));

    // The customer: a legal person (id type of nature "J") is type 1, any other a natural person.
    const TerceroFE &t = nota.documento.comprador.tercero;
    const Ciudad &u = nota.documento.comprador.ciudad;
    // A customer without a third-party record leaves the type and the regime empty. It is then not
    // treated as natural, so it keeps its check digit and goes without the split name fields.
    const QString tipo = t.existe ? (t.naturaleza == QLatin1String("J") ? QStringLiteral("1") : QStringLiteral("2")) : QString();
    const bool natural = tipo == QLatin1String("2");
    const QString regimen = t.existe ? (t.regimen.trimmed() == QLatin1String("05") ? QStringLiteral("48") : QStringLiteral("49")) : QString();
    // Natural persons go without a check digit, both in ADQ and in ILA.
    const QString dv = natural ? QString() : p.dv;
    // Both branches below add three fields, so the address and what follows keep their positions
    // whichever type the customer has.
    QStringList adq{QStringLiteral("ADQ"), tipo, p.nit, t.codigo_id, regimen, vacio, t.nombre};
    if (natural)
        adq << t.nombre << t.nombre1 + QLatin1Char(' ') + t.nombre2 << t.apellido1 + QLatin1Char(' ') + t.apellido2;
    else
        adq << vacio << vacio << vacio;
    adq << p.direccion << t.ciudad.left(2) << vacio << u.ciudad << vacio << u.pais_codigo << vacio << vacio << vacio
        << u.departamento << vacio << u.pais_nombre << dv << u.codigo << p.nit << t.codigo_id << dv;
    r << adq;
    r << QStringList{QStringLiteral("ICC"), t.matricula, vacio, vacio, vacio, vacio, vacio, vacio, vacio, c.prefijo};
    r << QStringList{QStringLiteral("TCR"), QStringLiteral("R-99-PN"), vacio, vacio, vacio, vacio, vacio, vacio, vacio, vacio, vacio, vacio};
    r << QStringList{QStringLiteral("ILA"), t.nombre, p.nit, t.codigo_id, dv};
    r << QStringList{QStringLiteral("DFA"), u.pais_codigo, u.codigo.left(2), t.postal, u.codigo, u.pais_nombre, u.departamento, u.ciudad, vacio};
    if (!p.contacto.isEmpty()) {
        // One CDA record is written per address. When the text holds no entry, as when it is
        // empty, it is used as it stands, so the contact's name and telephone are still sent once.
        QStringList correos = entradas_correo(t.email);
        if (correos.isEmpty()) correos << t.email;
        for (const QString &correo : correos)
            r << QStringList{QStringLiteral("CDA"), QStringLiteral("1"), p.contacto, p.telefono, correo, p.fax, vacio};
    }
    r << QStringList{QStringLiteral("GTA"), QStringLiteral("01"), QStringLiteral("IVA")};

    // Discount, totals and the VAT summary.
    const double descuento = x.descuento;
    // A zero discount writes no DSC record, but TOT further down still carries the discount
    // amount.
    if (descuento > 0)
        r << QStringList{QStringLiteral("DSC"), QStringLiteral("false"), texto(x.descuento_porc), texto(x.descuento), QStringLiteral("COP"),
                         QStringLiteral("09"), QStringLiteral("Descuento general"), texto(x.subtotal), QStringLiteral("COP"), vacio,
                         QStringLiteral("1")};
    // The net amount before tax: a subtotal of 100000 with a discount of 10000 gives 90000, which
    // fills the first two amounts of TOT, while the total fills the next two.
    const QString neto = ComposicionFE::texto4(x.subtotal - descuento);
    r << QStringList{QStringLiteral("TOT"), neto, QStringLiteral("COP"), neto, QStringLiteral("COP"), texto(x.total), QStringLiteral("COP"),
                     texto(x.total), QStringLiteral("COP"), texto(x.descuento), QStringLiteral("COP"), QStringLiteral("0"),
                     QStringLiteral("COP"), vacio, QStringLiteral("COP"), vacio, vacio};
    r << QStringList{QStringLiteral("TIM"), QStringLiteral("false"), texto(x.iva), QStringLiteral("COP"), QStringLiteral("0.00"),
                     QStringLiteral("COP")};
    // The excluded base gets its own IMP record with tax 0 and rate 0.00, since the loop below
    // skips a rate whose tax is zero.
    if (x.excluido != 0)
        r << QStringList{QStringLiteral("IMP"), QStringLiteral("01"), texto(x.excluido), QStringLiteral("COP"), QStringLiteral("0"),
                         QStringLiteral("COP"), QStringLiteral("0.00"), QStringLiteral("0"), QStringLiteral("94"), QStringLiteral("0"),
                         QStringLiteral("COP")};
    // Each rate is paired with the exact text the record carries, so the rate's format does not
    // depend on number formatting. The 19 record comes before the 5 one.
    for (const auto &[porcentaje, tasa] : {std::pair{19.0, QStringLiteral("19.00")}, std::pair{5.0, QStringLiteral("5.00")}}) {
        // Only the first code's base and tax of the rate are used, and a rate that has no code or
        // no tax leaves no record.
        const BaseIva &b = x.tarifa(porcentaje).primer_codigo;
        if (b.codigo && numero(b.iva) != 0)
            r << QStringList{QStringLiteral("IMP"), QStringLiteral("01"), ComposicionFE::texto(b.base), QStringLiteral("COP"),
                             ComposicionFE::texto(b.iva), QStringLiteral("COP"), tasa, QStringLiteral("0"), QStringLiteral("94"),
                             QStringLiteral("0"), QStringLiteral("COP")};
    }
    r << QStringList{QStringLiteral("TDC"), QStringLiteral("COP"), QStringLiteral("COP"), QStringLiteral("1.00"), hoy,
                     QStringLiteral("1.00"), QStringLiteral("1.00"), vacio, vacio};

    // The numbering resolution of the returned invoice: the invoice numbering of its prefix whose
    // range holds its number.
    const NotaFE::Numeracion &a = nota.numeracion_factura;
    r << QStringList{QStringLiteral("DRF"), a.resolucion, fecha_guiones(a.fecha), fecha_guiones(a.vence), c.prefijo,
                     QStringLiteral("1"), QStringLiteral("5000")};
    r << QStringList{QStringLiteral("MEP"), QStringLiteral("ZZZ"), QStringLiteral("2"), hoy, vacio, vacio, vacio, vacio, vacio, vacio};
    r << QStringList{QStringLiteral("CTS"), QStringLiteral("CGEN03"), vacio, vacio, vacio, vacio, vacio, vacio, vacio};

    // The returned invoice: its number, date and code (the return's own record of the code when
    // the invoice row has none).
    if (con_factura) {
        const ReferenciaFE &ref = nota.referencia;
        // `ref.fila` can be null when the invoice's row was not found, hence the test here and
        // again before its date is read; in that case the date field stays empty.
        QString cufe = ref.fila ? ref.fila->cufe : QString();
        if (cufe.isEmpty()) cufe = ref.codigo_devolucion;
        // The number is cut out using the untrimmed prefix length, because the printed form keeps
        // the prefix's padding: with prefix "FE  " and printed "FE  123", `mid(4)` gives "123".
        // Trimming the prefix first would leave blanks in the number.
        r << QStringList{QStringLiteral("REF"), QStringLiteral("IV"), ref.prefijo.trimmed() + sin_ceros(ref.impreso.mid(ref.prefijo.size())),
                         ref.fila && ref.fila->fecha.isValid() ? fecha_guiones(ref.fila->fecha) : QString(), cufe, QStringLiteral("CUFE-SHA384")};
    }

    // The lines: item, standard code, taxes; the consumption tax (the bag's included) with its
    // amount per unit, zero for a quantity of zero.
    const QString bolsa =
        fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("POS"), QStringLiteral("CODIGO ARTICULO PARA LAS BOLSAS DE EMPAQUE A FACTURAR"))
            .trimmed();
    for (int i = 0; i < fe.lineas.size(); ++i) {
        const LineaFE &l = fe.lineas.at(i);
        // Lines are numbered from 1. The TII and IIM records that follow carry no line number, so
        // they belong to the ITE above them by position and must stay directly after it.
        r << QStringList{QStringLiteral("ITE"), QString::number(i + 1), vacio, texto(l.cantidad), QStringLiteral("NAR"), texto(l.subtotal),
                         QStringLiteral("COP"), texto(l.precio_neto), QStringLiteral("COP"), vacio, vacio, l.descripcion, vacio, vacio, vacio,
                         vacio, vacio, l.articulo, l.articulo, texto(l.total), QStringLiteral("COP"), texto(l.total), QStringLiteral("COP"),
                         vacio, vacio, vacio, vacio, texto(l.cantidad), QStringLiteral("NAR"), vacio};
        r << QStringList{QStringLiteral("IAE"), l.articulo, QStringLiteral("999"), vacio, vacio};
        // TII carries the sum of the line's IIM amounts: with VAT 1900, consumption tax 800 and
        // bag tax 200, `consumo` is 1000, TII says 2900, and the two IIM records say 1900 and
        // 1000.
        const double consumo = l.consumo + l.bolsa;
        r << QStringList{QStringLiteral("TII"), ComposicionFE::texto4(l.iva + consumo), QStringLiteral("COP"), QStringLiteral("false"),
                         QStringLiteral("0.00"), QStringLiteral("COP")};
        r << QStringList{QStringLiteral("IIM"), QStringLiteral("01"), texto(l.iva), QStringLiteral("COP"), texto(l.subtotal),
                         QStringLiteral("COP"), texto(l.iva_porc) + QStringLiteral(".00"), vacio, vacio, vacio, vacio};
        if (consumo != 0) {
            // Continuing that example with a quantity of 4, the amount per unit is 250; it is
            // written twice in the record.
            const QString unidad = ComposicionFE::texto4(division(consumo, l.cantidad));
            // "22" marks the configured bag article and "02" any other. The test for an empty
            // setting matters: without it, a line with a blank article code would match an
            // unconfigured bag.
            r << QStringList{QStringLiteral("IIM"),
                             !bolsa.isEmpty() && l.articulo.trimmed() == bolsa ? QStringLiteral("22") : QStringLiteral("02"),
                             ComposicionFE::texto4(consumo), QStringLiteral("COP"), vacio, QStringLiteral("COP"), vacio, unidad,
                             QStringLiteral("NAR"), unidad};
        }
    }
    return r;
}

// Serves both the customer credit note and the debit note; `debito` selects the document kind, the
// due date and the discount fields. The values ending in `_impreso` arrive already formatted and
// are written as they are, while the numeric ones serve for tests and sums.
QList<QStringList> CaminoCarvajalFE::nota_cliente(const DocumentoFE &doc)
{
    const NotaClienteFE n = lea_nota_cliente(doc);
    const bool debito = n.debito;
    const EmisorFE &emisor = n.emisor;
    const QString vacio;
    const QString hoy = fecha_guiones(QVariant(n.fecha));
    // Only a debit note with a valid due date has one of its own; otherwise the note's date stands
    // in, so the heading and MEP always have the same date in this field.
    const QString vence = debito && n.vence.isValid() ? fecha_guiones(QVariant(n.vence)) : hoy;
    const QString &nit = n.nit;
    const QString &pais = n.pais_iso;
    QList<QStringList> r;
    // The document number is the file name for notes without its ".txt", and the operation field
    // depends on the customer's country: "01" for "CO", "02" for any other value, an empty one
    // included.
    r << QStringList{QStringLiteral("ENC"), debito ? QStringLiteral("ND") : QStringLiteral("NC"), emisor.nit, nit, QStringLiteral("UBL 2.1"),
                     debito ? QStringLiteral("DIAN 2.1: Nota Débito de Factura Electrónica de Venta")
                            : QStringLiteral("DIAN 2.1: Nota Crédito de Factura Electrónica de Venta"),
                     nombre_archivo_nota(doc).chopped(4), hoy, n.hora + QStringLiteral("-05:00"),
                     pais == QLatin1String("CO") ? QStringLiteral("01") : QStringLiteral("02"), QStringLiteral("COP"), vacio, vacio,
                     vacio, vacio, QStringLiteral("1"), vence, vacio, vacio, vacio, doc.modo_debug ? QStringLiteral("2") : QStringLiteral("1"),
                     QStringLiteral("10"), vacio};

    registros_emisor(r, emisor, QStringLiteral("O-99"));

    // The customer: a legal person (id type of nature "J") is kind 1, any other kind 2.
    const TerceroFE &t = n.cliente;
    const Ciudad &u = n.ciudad;
    // Unlike in `nota_credito`, there is no test for a missing third party: an empty nature gives
    // kind 2.
    const QString tipo = t.naturaleza == QLatin1String("J") ? QStringLiteral("1") : QStringLiteral("2");
    const QString regimen = t.regimen.trimmed() == QLatin1String("05") ? QStringLiteral("48") : QStringLiteral("49");
    // The list starts with eight fields, the last one empty, and both branches below add two,
    // which keeps the later positions fixed.
    QStringList adq{QStringLiteral("ADQ"), tipo, nit, t.codigo_id, regimen, vacio, t.nombre, vacio};
    if (tipo == QLatin1String("2"))
        adq << t.nombre1 + QLatin1Char(' ') + t.nombre2 << t.apellido1 + QLatin1Char(' ') + t.apellido2;
    else
        adq << vacio << vacio;
    adq << n.direccion << t.ciudad.left(2) << vacio << u.ciudad << vacio << u.pais_codigo << vacio << vacio << vacio << u.departamento << vacio
        << u.pais_nombre << t.dv << u.codigo << vacio;
    r << adq;
    r << QStringList{QStringLiteral("TCR"), QStringLiteral("O-99"), vacio, vacio, vacio, vacio, vacio, vacio, vacio, vacio, vacio, vacio};
    // The check digit is written for both kinds of customer here, whereas `nota_credito` leaves it
    // out for natural persons.
    r << QStringList{QStringLiteral("ILA"), t.nombre, nit, t.codigo_id, t.dv};
    r << QStringList{QStringLiteral("DFA"), u.pais_codigo, u.codigo.left(2), t.postal, u.codigo, u.pais_nombre, u.departamento, u.ciudad, vacio};
    if (!n.contacto.isEmpty())
        r << QStringList{QStringLiteral("CDA"), QStringLiteral("1"), n.contacto, n.telefono, t.email, n.fax, vacio};
    r << QStringList{QStringLiteral("GTA"), QStringLiteral("01"), QStringLiteral("IVA")};

    // The debit note's discount is its DTOP and DTOM, the credit note's its DTOPORC and DTOMONTO.
    const double dto = debito ? n.descuento_pie : n.descuento;
    const QString tasa_dto = debito ? n.descuento_pie_porc_impreso : n.descuento_porc_impreso;
    const QString monto_dto = debito ? n.descuento_pie_impreso : n.descuento_impreso;
    const double base = n.monto, iva = n.iva;
    if (dto > 0)
        r << QStringList{QStringLiteral("DSC"), QStringLiteral("false"), tasa_dto, monto_dto, QStringLiteral("COP"), QStringLiteral("09"),
                         QStringLiteral("Descuento general"), ComposicionFE::texto(base + dto - n.adicional), QStringLiteral("COP"), vacio,
                         vacio};
    const QString neto = ComposicionFE::texto(base - dto);
    r << QStringList{QStringLiteral("TOT"), neto, QStringLiteral("COP"), neto, QStringLiteral("COP"), n.total_impreso, QStringLiteral("COP"),
                     n.total_impreso, QStringLiteral("COP"), ComposicionFE::texto(dto), QStringLiteral("COP"), QStringLiteral("0"),
                     QStringLiteral("COP"), vacio, QStringLiteral("COP"), vacio, vacio};
    // With tax, the TIM total is written; without it, an IMP record declares the base at rate 0
    // instead.
    if (iva != 0)
        r << QStringList{QStringLiteral("TIM"), QStringLiteral("false"), n.iva_impreso, QStringLiteral("COP")};
    else
        r << QStringList{QStringLiteral("IMP"), QStringLiteral("01"), n.monto_impreso, QStringLiteral("COP"), QStringLiteral("0"), QStringLiteral("COP"),
                         QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("94"), QStringLiteral("0"), QStringLiteral("COP")};
    // This record depends on the rate, not on the tax amount. Exact comparison works because 19
    // and 5 have exact values as doubles.
    const double porc = n.iva_porc;
    if (porc == 19 || porc == 5)
        r << QStringList{QStringLiteral("IMP"), QStringLiteral("01"), n.monto_impreso, QStringLiteral("COP"), n.iva_impreso, QStringLiteral("COP"),
                         porc == 19 ? QStringLiteral("19") : QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("94"), QStringLiteral("0"),
                         QStringLiteral("COP")};
    r << QStringList{QStringLiteral("TDC"), QStringLiteral("COP"), QStringLiteral("COP"), QStringLiteral("1.00"), hoy, QStringLiteral("1.00"),
                     QStringLiteral("1.00"), vacio, vacio};
    r << QStringList{QStringLiteral("MEP"), QStringLiteral("ZZZ"), QStringLiteral("2"), vence, vacio, vacio, vacio, vacio, vacio, vacio};
    r << QStringList{QStringLiteral("CTS"), QStringLiteral("CGEN03"), vacio, vacio, vacio, vacio, vacio, vacio, vacio};

    // The modified invoice, found by bound values.
    if (!doc.prefijo_referencia.isEmpty())
        r << QStringList{QStringLiteral("REF"), QStringLiteral("IV"), doc.prefijo_referencia.trimmed() + sin_ceros(doc.numero_referencia),
                         n.factura_fecha.isValid() ? ComposicionFE::texto(QVariant(n.factura_fecha)) : QString(), n.factura_cufe,
                         QStringLiteral("CUFE-SHA384")};
    // The note has no item rows, so a single line stands for all of it: quantity 1, the concept as
    // description and "01" as article. With a quantity of 1, the unit price equals the line's
    // amount, which is why the same value appears twice.
    r << QStringList{QStringLiteral("ITE"), QStringLiteral("1"), vacio, QStringLiteral("1"), QStringLiteral("NAR"), n.monto_impreso, QStringLiteral("COP"),
                     n.monto_impreso, QStringLiteral("COP"), vacio, vacio, n.concepto, vacio, vacio, vacio, vacio, vacio, QStringLiteral("01"),
                     QStringLiteral("01"), n.total_impreso, QStringLiteral("COP"), n.total_impreso, QStringLiteral("COP"), vacio, vacio, vacio, vacio,
                     QStringLiteral("1"), QStringLiteral("NAR"), vacio};
    r << QStringList{QStringLiteral("IAE"), QStringLiteral("01"), QStringLiteral("999"), vacio, vacio};
    // These two tax records are written even when the tax is zero, so the line always has its tax
    // section.
    r << QStringList{QStringLiteral("TII"), n.iva_impreso, QStringLiteral("COP"), QStringLiteral("false")};
    r << QStringList{QStringLiteral("IIM"), QStringLiteral("01"), n.iva_impreso, QStringLiteral("COP"), n.monto_impreso, QStringLiteral("COP"),
                     n.iva_porc_impreso, vacio, vacio, vacio, vacio};
    return r;
}

const QList<CaminoCarvajalFE::DocumentoCarvajal> &CaminoCarvajalFE::documentos_carvajal()
{
    // Built once, on the first call, and kept for the life of the program, so returning a
    // reference is valid. Types 41 and 42 share a method, which tells them apart by the note it
    // reads. A new document type needs an entry here.
    static const QList<DocumentoCarvajal> d{{33, &CaminoCarvajalFE::nota_credito},
                                            {41, &CaminoCarvajalFE::nota_cliente},
                                            {42, &CaminoCarvajalFE::nota_cliente}};
    return d;
}

QList<QStringList> CaminoCarvajalFE::registros(const DocumentoFE &doc) const
{
    // The methods are called without an object, so those in the table have to be static. A type
    // without an entry ends in an empty list, which `enviar` takes as "no file for this document".
    for (const DocumentoCarvajal &d : documentos_carvajal())
        if (d.tipo_documento == familia().tipo_documento) return d.registros(doc);
    return {};
}

// The settings are read through this prefix, and the warning about the test folder shows the same
// full key, so the user sees the exact name to configure.
QString CaminoCarvajalFE::clave_ajuste(const QString &nombre)
{
    return QStringLiteral("ProveedorFE/CARVAJAL/") + nombre;
}

CuentaSftp CaminoCarvajalFE::cuenta()
{
    // Settings are read again on each call, so a change takes effect at the next connection
    // without a restart.
    auto ajuste = [](const char *n) { return AppSettings::value(clave_ajuste(QLatin1String(n))).toString().trimmed(); };
    CuentaSftp c;
    c.host = ajuste("Host");
    const int dos_puntos = c.host.lastIndexOf(QLatin1Char(':'));
    // The port is split off only when there is exactly one colon and it is not the first
    // character: "servidor:2222" gives host "servidor" and port 2222. A host with several colons,
    // such as an IPv6 one, is left whole, and the port keeps the default of `CuentaSftp`.
    if (dos_puntos > 0 && c.host.count(QLatin1Char(':')) == 1) {
        c.puerto = c.host.mid(dos_puntos + 1).toInt();
        c.host.truncate(dos_puntos);
    }
    c.usuario = ajuste("Usuario");
    c.llave = ajuste("LlavePrivada");
    c.huella = ajuste("HuellaServidor");
    c.segundos = Sftp::timeoutSeconds();
    return c;
}

QString CaminoCarvajalFE::carpeta_entrada(bool prueba)
{
    // In test mode the provider's test folder: never production.
    if (prueba) return AppSettings::value(clave_ajuste(QStringLiteral("CarpetaPrueba"))).toString().trimmed();
    // A configured folder wins over the default built from the company's number: 900 gives
    // "/INVOICE/PRODUCCION/900/900_01/IN/". This branch cannot return an empty text, so an empty
    // result means that the test folder is not configured.
    const QString c = AppSettings::value(clave_ajuste(QStringLiteral("CarpetaEntrada"))).toString().trimmed();
    if (!c.isEmpty()) return c;
    const QString nit = principal ? principal->nit_compania.trimmed() : QString();
    return QStringLiteral("/INVOICE/PRODUCCION/") + nit + QLatin1Char('/') + nit + QStringLiteral("_01/IN/");
}

// Each step that fails warns the user and returns before a code is stored, so the document does
// not look delivered.
void CaminoCarvajalFE::enviar(DocumentoFE &doc)
{
    const QString documento = familia().documento_electronico + QLatin1Char(' ') + doc.documento();
    const QList<QStringList> rs = registros(doc);
    if (rs.isEmpty()) {
        doc.avise(QStringLiteral("El proveedor CARVAJAL no tiene archivo para ") + documento + QLatin1Char('.'));
        return;
    }
    // The file replaces an earlier one only once it is whole.
    const QString carpeta = fdm->configuracion(familia().modulo, familia().categoria,
                                               QStringLiteral("UBICACION DEL ARCHIVO DE TEXTO PARA FACTURA ELECTRONICA"))
                                .trimmed();
    // The name depends on which field holds the family's prefix. It serves for the local file, the
    // noted identifier and the stored code, so it is computed once.
    const QString nombre = doc.familia->dato_prefijo == QLatin1String("PREF") ? nombre_archivo(doc) : nombre_archivo_nota(doc);
    const QString ruta = AppPath::join(carpeta, nombre);
    QSaveFile archivo(ruta);
    // In Latin-1 each character takes one byte, and the byte count is what the write is checked
    // against below.
    const QByteArray bytes = texto(rs).toLatin1();
    // The order of the tests matters: the folder is checked before opening, and `commit` runs only
    // after a full write. If any of them fails, the temporary file is dropped and an earlier file
    // of that name stays as it was.
    if (carpeta.isEmpty() || !QDir(carpeta).exists() || !archivo.open(QIODevice::WriteOnly) || archivo.write(bytes) != bytes.size() ||
        !archivo.commit()) {
        doc.avise(QStringLiteral("No se pudo escribir el archivo %1 de %2: %3. No se envió.")
                      .arg(QDir::toNativeSeparators(ruta), documento,
                           carpeta.isEmpty() || !QDir(carpeta).exists() ? QStringLiteral("la carpeta no existe") : archivo.errorString()));
        return;
    }
    // By now the local file is already written, so without a test folder it remains on disk
    // although nothing is uploaded.
    const QString destino = carpeta_entrada(doc.modo_debug);
    if (destino.isEmpty()) {
        doc.avise(QStringLiteral("No hay carpeta de pruebas del proveedor CARVAJAL configurada (") + clave_ajuste(QStringLiteral("CarpetaPrueba")) +
                  QStringLiteral("): ") + documento + QStringLiteral(" no se envió."));
        return;
    }
    // Noted before the upload starts: if the program stops during it, `consulte` still knows which
    // remote file to look for. The callback may be unset, hence the test.
    if (doc.anote_identificador) doc.anote_identificador(identificador_subida(destino, nombre));
    const ResultadoSftp s = Sftp::suba(cuenta(), ruta, destino);
    // A failed upload stores no code, and the noted identifier is not withdrawn here, since part
    // of the transfer may have taken place.
    if (!s.ok) {
        doc.avise(QStringLiteral("No se pudo entregar ") + documento + QStringLiteral(" al proveedor CARVAJAL: ") + s.error);
        return;
    }
    guarde_codigo(doc, nombre);
}

QString CaminoCarvajalFE::identificador_subida(const QString &carpeta, const QString &nombre)
{
    // The added slash makes the last "/" of the result the border between folder and name: "/IN"
    // and "NC12.txt" give "subida /IN/NC12.txt". `consulte` splits there and skips the seven
    // characters of "subida ", so both methods must change together.
    QString c = carpeta;
    if (!c.endsWith(QLatin1Char('/'))) c += QLatin1Char('/');
    return QStringLiteral("subida ") + c + nombre;
}

ProveedorFE::EstadoRemoto CaminoCarvajalFE::consulte(DocumentoFE &doc, const QString &identificador)
{
    // An identifier without this mark does not name an upload, so there is no remote file to look
    // for.
    if (!identificador.startsWith(QLatin1String("subida "))) return EstadoRemoto::NoRegistrado;
    // From "subida /IN/NC12.txt" this leaves "/IN/NC12.txt", with its last slash at 3: folder
    // "/IN/", name "NC12.txt". Taking the folder from the identifier, not from the settings, looks
    // where the file was sent even if the configuration has changed since.
    const QString remoto = identificador.mid(7);
    const qsizetype barra = remoto.lastIndexOf(QLatin1Char('/'));
    const QString nombre = remoto.mid(barra + 1);
    QString error;
    // There are three outcomes: no value means that the question could not be asked, which must
    // not be confused with an answer of "not there".
    const std::optional<bool> hay = Sftp::existe(cuenta(), remoto.left(barra + 1), nombre, &error);
    if (!hay) {
        doc.avise(QStringLiteral("No se pudo consultar al proveedor CARVAJAL si recibió ") + nombre + QStringLiteral(": ") + error);
        return EstadoRemoto::Desconocido;
    }
    // A file missing from the folder does not prove that it never arrived, so the answer is
    // `SinConsulta` and not `NoRegistrado`.
    if (!*hay) return EstadoRemoto::SinConsulta;
    // Finding the file is not enough: the document counts as registered only if its code could
    // also be stored.
    return guarde_codigo(doc, nombre) ? EstadoRemoto::Registrado : EstadoRemoto::Desconocido;
}

// `codigo` is shown as a file name because that is what `enviar` and `consulte` store as the code.
QString CaminoCarvajalFE::texto_registrado(const QString &documento, const QString &codigo, const QString &desde) const
{
    return documento + QStringLiteral(": el archivo ") + codigo +
           QStringLiteral(" ya estaba en la carpeta de entrada del proveedor CARVAJAL, subido en un envío anterior que no terminó (") +
           desde + QStringLiteral("); se marcó como entregado y no se subió de nuevo.");
}
