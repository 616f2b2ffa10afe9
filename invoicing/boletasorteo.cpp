/*
 * Answers the layout's item names for a raffle ticket from its own row: most names map straight to
 * a text column, while the date in words and the total need their own treatment.
 */
#include "invoicing/boletasorteo.h"

#include "invoicing/imprfactura.h"

BoletaSorteo::BoletaSorteo(ImprFactura &factura, FilaImpresion boleta) : AnexoFactura(factura, 84, std::move(boleta)) {}

std::optional<Valor> BoletaSorteo::propio(const QString &nombre)
{
    // Built once and shared by later tickets; the values are string literals, so the stored
    // pointers stay valid.
    static const QHash<QString, const char *> textos{
        {QStringLiteral("PREFIJO"), "PREF"},           {QStringLiteral("NUMERO"), "NUMERO"},
        {QStringLiteral("FECHA"), "FECHA"},            {QStringLiteral("PREMIO"), "PREMIO"},
        {QStringLiteral("TEXTO"), "TEXTO"},            {QStringLiteral("FECHA FACTURA"), "FECFAC"},
        {QStringLiteral("HORA FACTURA"), "HORAFAC"},   {QStringLiteral("NUMERO FACTURA"), "NUMFAC"},
        {QStringLiteral("NIT"), "NIT"},                {QStringLiteral("TERCERO NOMBRE"), "NOMTERCERO"},
        {QStringLiteral("TERCERO DIRECCION"), "DIRECCION"}, {QStringLiteral("TERCERO CIUDAD"), "CIUDAD"},
        {QStringLiteral("TERCERO TELEFONO"), "TELEFONO"}};
    if (const auto it = textos.constFind(nombre); it != textos.constEnd()) return columna(Valor::Texto, *it);
    if (nombre == QLatin1String("FECHA LETRAS")) return texto_o_nada(ImprFactura::fecha_letras(m_fila.value(QStringLiteral("FECHA"))));
    if (nombre == QLatin1String("TOTAL")) return columna(Valor::Moneda, "MONTO");
    // Returning nullopt, and not an empty value, is what lets encabezado go on to the invoice's
    // shared items.
    return std::nullopt;
}
