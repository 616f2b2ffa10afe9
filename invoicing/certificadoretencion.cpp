/*
 * Supplies what sets the three withholding certificates apart: layout type, PDF name, messages,
 * title and item values. The class given at construction picks the layout and later the row of a
 * small table that propio uses for base, rate and amount.
 */
#include "invoicing/certificadoretencion.h"

#include "invoicing/imprfactura.h"
#include "shell/dm.h"

// tipo is static, so it can be called here before the base class is built.
CertificadoRetencion::CertificadoRetencion(ImprFactura &factura, Clase clase, FilaImpresion fila)
    : AnexoFactura(factura, tipo(clase), std::move(fila)), m_clase(clase)
{
}

int CertificadoRetencion::tipo(Clase c)
{
    return c == Fuente ? 82 : c == Ica ? 282 : 283;
}

QString CertificadoRetencion::archivo(Clase c)
{
    return c == Fuente ? QStringLiteral("\\Cert") : c == Ica ? QStringLiteral("\\CertICA") : QStringLiteral("\\CertIVA");
}

QString CertificadoRetencion::sin_formato(Clase c)
{
    return c == Fuente ? QStringLiteral("No se encontró el formato de impresión del certificado.")
           : c == Ica  ? QStringLiteral("No se encontró el formato de impresión del certificado de ICA.")
                       : QStringLiteral("No se encontró el formato de impresión del certificado de IVA.");
}

QString CertificadoRetencion::titulo(Clase c, const QString &pref_numero)
{
    // Source and ICA certificates append the invoice's prefix and number; the remaining class
    // returns an empty title.
    if (c == Fuente) return QStringLiteral("Certificado factura de venta No. ") + pref_numero;
    if (c == Ica) return QStringLiteral("Certificado ICA factura de venta No. ") + pref_numero;
    return {};
}

std::optional<Valor> CertificadoRetencion::propio(const QString &nombre)
{
    static const QHash<QString, const char *> textos{
        {QStringLiteral("PREFIJO"), "PREF"},           {QStringLiteral("NUMERO"), "NUMERO"},
        {QStringLiteral("FECHA"), "FECHA"},            {QStringLiteral("NIT"), "NIT"},
        {QStringLiteral("DV"), "DV"},                  {QStringLiteral("TERCERO DIRECCION"), "DIRECCION"},
        {QStringLiteral("TERCERO CIUDAD"), "CIUDAD"},  {QStringLiteral("TERCERO TELEFONO"), "TELEFONO"},
        {QStringLiteral("TERCERO CONTACTO"), "CONTACTO"}, {QStringLiteral("TERCERO FAX"), "FAX"},
        {QStringLiteral("TERCERO CELULAR"), "CEL"}};
    if (const auto it = textos.constFind(nombre); it != textos.constEnd()) return columna(Valor::Texto, *it);
    if (nombre == QLatin1String("FECHA LETRAS")) return texto_o_nada(ImprFactura::fecha_letras(m_fila.value(QStringLiteral("FECHA"))));
    // The customer's name as the invoice's print data has it.
    if (nombre == QLatin1String("TERCERO NOMBRE"))
        return texto_o_nada(texto(m_factura.fila_encabezado().value(QStringLiteral("NOMTERCERO"))));
    // Base, rate and amount of the certificate's own tax; the other kinds' items print nothing.
    struct Propios
    {
        const char *base, *columna_base, *tasa, *columna_tasa, *monto, *columna_monto;
        Valor::Tipo tipo_tasa;
    };
    // Indexed by the enum, so the rows must stay in the order Fuente, Ica, Iva. For Iva the third
    // row is used: RETEIVA BASE reads IVAMONTO, the invoice's VAT, and not SUBTOTAL.
    static const Propios propios[] = {
        {"SUBTOTAL", "SUBTOTAL", "RETEFUENTE PORCENTAJE", "RTEFTEPORC", "RETEFUENTE MONTO", "RTEFTEMONTO", Valor::Porcentaje},
        {"SUBTOTAL", "SUBTOTAL", "RETEICA PORCENTAJE", "RTEICAPORC", "RETEICA MONTO", "RTEICAMONTO", Valor::Numero},
        {"RETEIVA BASE", "IVAMONTO", "RETEIVA PORCENTAJE", "RTEIVAPORC", "RETEIVA MONTO", "RTEIVAMONTO", Valor::Numero},
    };
    const Propios &p = propios[m_clase];
    if (nombre == QLatin1String(p.base)) return columna(Valor::Moneda, p.columna_base);
    if (nombre == QLatin1String(p.tasa)) return columna(p.tipo_tasa, p.columna_tasa);
    if (nombre == QLatin1String(p.monto)) return columna(Valor::Moneda, p.columna_monto);
    // Puts in words the amount of this class's own tax, from the same column as its amount item.
    // Without fdm the text is empty and the item has no value.
    if (nombre == QLatin1String("TOTAL LETRAS"))
        return texto_o_nada(fdm ? fdm->numero_a_letras(numero(m_fila, QString::fromLatin1(p.columna_monto))) : QString());
    // A name belonging to another class, such as RETEICA MONTO on a source certificate, also ends
    // here and is then looked up among the invoice's shared items.
    return std::nullopt;
}
