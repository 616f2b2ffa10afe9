#pragma once
// Pieces every provider document is composed of, whatever its family or format: the value
// forms of the print data, the buyer and its city (CIUDAD_TERCERO, CIUDAD_SUCURSAL), the
// customer branch, the responsibility tables, the e-mail split, the VAT bases and amounts by
// rate of the print data, the combined line discount and the payment means; and the documents of
// each web-service provider, in its provider's folder one file per family (dataico/factura.cpp,
// dataico/devolucion.cpp, dataico/nota.cpp, dataico/soporte.cpp, and likewise the others).

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QDate>
#include <QVariant>
#include <QVariantMap>

struct DocumentoFE;

namespace ComposicionFE {

// The text form of a database value: numbers in plain decimal notation with "." and no
// thousands separator (1234.5, 0), dates as yyyy/mm/dd, times as h:mm:ss, the rest as text.
QString texto(const QVariant &valor);
// A date as year-month-day joined by "-" (characters 1-4, 6-7 and 9-10 of its yyyy/mm/dd text).
QString fecha_guiones(const QVariant &fecha);
// A number text without leading zeros ("000123" gives "123"); a text that is no number stays.
QString sin_ceros(const QString &numero);
// A value written into a delimited record: "|" and line breaks become blanks.
QString sin_separadores(const QString &valor);
// A value of the provider library's records: its field ("|") and record ("%") separators and
// line ends made blanks, as FE_SIN_SEPARADORES does in the database.
QString sin_separadores_registro(const QString &valor);

// The value forms of the JSON documents. texto4: rounded to four decimals, written like texto;
// monto: two decimals ("0.50", "1900.00"); monto4: four; hora: hh:mm:ss on the 24-hour clock.
double numero(const QVariant &valor);
QString texto(double valor);
QString texto4(double valor);
QString monto(double valor);
QString monto4(double valor);
QString hora(const QVariant &hora);
// a / b, 0 when b is 0.
double division(double a, double b);
// A code the providers take as a number: bare when it is one, quoted otherwise, so that the
// document stays JSON.
QString numero_o_texto(const QString &codigo);

// False for an empty code and for the hand-off file's name that the text path stores in place of
// a code ("FE12.txt"): it marks the document handed off, and QR and code items skip it.
bool es_codigo_unico(const QString &codigo);

// The principal a line is sold for: FADE_MANDANTE, the id type (code and kind letter), its check digit.
struct MandanteFE
{
    QString nit, tipo_cod, tipo_codigo, dv;
};

// The buyer as the documents need it.
struct Comprador
{
    QString tipo_empresa; // "1" legal person, "2" otherwise
    QString tipo_id;      // TIID_CODIGO
    QString responsabilidades, regimen, municipio;
};
Comprador comprador(const QString &nit);

// The city data of a third party (selectable procedure CIUDAD_TERCERO).
struct Ciudad
{
    QString ciudad, departamento, codigo, pais_codigo, pais_nombre, postal, pais_pt;
};
Ciudad ciudad_tercero(const QString &nit);

// The third party as the JSON documents name it (TERCEROS joined to TIPO_ID).
struct TerceroFE
{
    bool existe = false;
    QString naturaleza;  // TIID_NATUR ('N' natural person)
    QString tipo;        // TIID_COD
    QString tipo_shd;    // TIID_CODSHD, trimmed
    QString tipo_nomfe;  // TIID_NOMFE, trimmed
    QString nombre, correo, direccion, apellido1, apellido2, nombre1, nombre2, responsabilidad, regimen;
    QString codigo_id;   // TIID_CODIGO, trimmed
    QString email, contacto, nit_contable, dv_dian; // TERC_EMAIL, TERC_CONTACTO, TERC_NITCONTA, TERC_DVDIAN
    QString dv, ciudad, postal, matricula; // TERC_DV, CIUD_COD, TERC_ZONAPOSTAL, TERC_MATRICULA
};
// correo: TERC_EMAILFE, or TERC_EMAIL when that is null.
TerceroFE tercero(const QString &nit);

// A customer branch (CLIENTE_SUCURSALES) and its city (CIUDAD_SUCURSAL).
struct SucursalFE
{
    QString correo, matricula, direccion, telefono, ciudad;
};
SucursalFE sucursal(const QString &nit, const QString &codigo);
Ciudad ciudad_sucursal(const QString &nit, const QString &codigo);

// The buyer's fiscal responsibility as the providers number it ("O-23" gives "14"); any other
// value gives `otro`, or itself when `otro` is null.
QString responsabilidad(const QString &resprut, const QString &otro = QString());

// An e-mail text that holds ";" split at every ";" and every run of blanks (blanks next to a ";"
// separate nothing more); without ";" the text itself.
QStringList correos(const QString &texto);

// FOPA_CODDIAN and FOPA_NOMBREFE of the payment form named; empty when none.
QString medio_pago_dian(const QString &forma);
QString medio_pago_nombre(const QString &forma);

// The sums of the print data's SUMA<code> and IVA<code> over a rate's codes (four decimals).
struct SumaIva
{
    double base = 0, iva = 0;
};
// The print data's SUMA<code> and IVA<code> columns by the code that follows the prefix
// (SUMAEX under "EX").
struct BasesIva
{
    QHash<QString, double> suma, iva;
};
BasesIva bases_iva(const QVariantMap &fila);
// exige: a code whose SUMA or IVA column the print data lacks is an error (std::runtime_error).
SumaIva suma_iva(const BasesIva &bases, const QStringList &codigos, bool exige = false);
// The remaining share of a line after the invoice discount DTOPORC and the line discounts
// DTOITPORC, DTOIT1..3 (all of them when DTOPORC is not zero, else the four), rounded to four
// decimals; 1 when none applies.
double parte_restante(const QVariantMap &fila);
bool con_descuento_combinado(const QVariantMap &fila);

// The taxable base and VAT of the print data for a VAT rate (SUMAk, IVAk with k the code of
// the rate in TARIFA_IVA, 1 to 8); empty when the rate has no code in that range.
struct BaseIva
{
    int codigo = 0;
    QVariant base, iva;
};
BaseIva base_iva(const QVariantMap &fila, double porcentaje);

// The sales invoice's documents of the web-service providers, from the print data and the
// document's opening values.
QString factura_dataico(const DocumentoFE &doc);
QString factura_dianvelmora(const DocumentoFE &doc);
QString factura_plemsi(const DocumentoFE &doc);
QString factura_dispapeles(const DocumentoFE &doc);
// YABI's GraphQL mutation (createInvoice with its selection set).
QString factura_yabi(const DocumentoFE &doc);
// The XML documents of FACTURATECH (numbered groups) and FACTURA1 (its own elements, indented).
QString factura_facturatech(const DocumentoFE &doc);
QString factura_factura1(const DocumentoFE &doc);

// The credit notes (sales returns) of the web-service providers.
QString nota_credito_plemsi(const DocumentoFE &doc);
QString nota_credito_dataico(const DocumentoFE &doc);
QString nota_credito_dianvelmora(const DocumentoFE &doc);
// The credit notes of the XML and JSON providers: FACTURA1's XML (type 91, declared UTF-8),
// DISPAPELES's JSON (type 2) and FACTURATECH's flat NOTA XML.
QString nota_credito_factura1(const DocumentoFE &doc);
// FACTURA1's support document of the purchase side (invoice 21, return 24, supplier credit 52
// and debit 51 notes): its own elements, one declared encoding (UTF-8).
QString documento_soporte_factura1(const DocumentoFE &doc);
// FACTURATECH's support document of the purchase side (DOCUMENTO_SOPORTE, numbered groups),
// written from the neutral document alone. A number that is no whole number stops it before
// anything is written (std::runtime_error).
struct SoporteFE;
QString escriba_soporte_facturatech(const SoporteFE &s);
QString documento_soporte_facturatech(const DocumentoFE &doc);
// A purchase line's unit price without VAT: with taxes included, the consumption tax per unit
// (none for a quantity of 0) comes off before the VAT is taken out.
double precio_sin_iva(double prunit, double cantidad, double consumo, double iva_porc, bool impuestos_incluidos);
QString nota_credito_dispapeles(const DocumentoFE &doc);
QString nota_credito_facturatech(const DocumentoFE &doc);

// The support documents and their adjustment notes (purchase invoice 21, return 24, supplier
// credit 52 and debit 51 notes) of the JSON providers: one document per provider for its kinds,
// the kind read from the document's family (DISPAPELES: the supplier notes only).
QString documento_soporte_plemsi(const DocumentoFE &doc);
QString documento_soporte_dataico(const DocumentoFE &doc);
QString nota_proveedor_dispapeles(const DocumentoFE &doc);

// The customer debit and credit notes (41, 42) of the web-service providers: one document per
// provider for both, the kind read from the note's family.
QString nota_cliente_plemsi(const DocumentoFE &doc);
QString nota_cliente_factura1(const DocumentoFE &doc);
QString nota_cliente_dispapeles(const DocumentoFE &doc);
QString nota_cliente_facturatech(const DocumentoFE &doc);
QString nota_cliente_dataico(const DocumentoFE &doc);
QString nota_cliente_dianvelmora(const DocumentoFE &doc);


} // namespace ComposicionFE
