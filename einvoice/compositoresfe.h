#pragma once
// Pieces every provider document is composed of, whatever its family or format: the value
// forms of the print data, the buyer and its city (CIUDAD_TERCERO), the VAT bases and amounts by
// rate of the print data, and the payment means.

#include <QList>
#include <QString>
#include <QVariant>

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

// False for an empty code and for the hand-off file's name that the text path stores in place of
// a code ("FE12.txt"): it marks the document handed off, and QR and code items skip it.
bool es_codigo_unico(const QString &codigo);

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
    QString ciudad, departamento, codigo, pais_codigo, pais_nombre, postal;
};
Ciudad ciudad_tercero(const QString &nit);

// The taxable base and VAT of the print data for a VAT rate (SUMAk, IVAk with k the code of
// the rate in TARIFA_IVA, 1 to 8); empty when the rate has no code in that range.
struct BaseIva
{
    int codigo = 0;
    QVariant base, iva;
};
BaseIva base_iva(const QVariantMap &fila, double porcentaje);

} // namespace ComposicionFE
