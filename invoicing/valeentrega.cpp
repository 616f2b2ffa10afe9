/*
 * Answers the field names of the delivery voucher's layout from the invoice's header row, which
 * the constructor hands to the base class. A few names are worked out here, a fixed list goes to
 * the invoice's own header lookup, and an unlisted name gives nullopt.
 */
#include "invoicing/valeentrega.h"

#include "platform/fbconnection.h"
#include "invoicing/imprfactura.h"
#include "shell/dm.h"

ValeEntrega::ValeEntrega(ImprFactura &factura) : AnexoFactura(factura, 30, factura.fila_encabezado()) {}

std::optional<Valor> ValeEntrega::propio(const QString &nombre)
{
    const QString pref = texto(m_fila.value(QStringLiteral("PREF"))), nro = texto(m_fila.value(QStringLiteral("NUMERO")));
    if (nombre == QLatin1String("NUMERO FACTURA")) return texto_o_nada(pref + nro);
    // Pads to eight digits between asterisks: 1234 becomes *00001234*. A longer number is kept
    // whole.
    if (nombre == QLatin1String("NUMERO BARRAS"))
        return Valor::txt(QLatin1Char('*') + nro.rightJustified(8, QLatin1Char('0')) + QLatin1Char('*'));
    // Each number brings its own hyphen, the last one too: A12 and A13 give "A12-A13-".
    if (nombre == QLatin1String("NUMEROS OTRAS FACTURAS")) {
        QString t;
        for (const QVariantList &r : m_conn.select(QStringLiteral("SELECT PREF_PRE || FACT_NUMERO FROM FACTURAS WHERE FACT_IDFMAR = ? "
                                                                  "ORDER BY FACT_ID"),
                                                   {m_id}))
            t += texto(r.value(0)) + QLatin1Char('-');
        return texto_o_nada(t);
    }
    // The invoice's total in words (not the total of whatever line is current).
    if (nombre == QLatin1String("TOTAL LETRAS"))
        return texto_o_nada(fdm ? fdm->numero_a_letras(numero(m_fila, QStringLiteral("TOTALFAC"))) : QString());
    // The rest as the invoice prints it, the customer's name upright.
    static const QStringList comunes{
        "NUMERO COMPLETO BARRAS", "FECHA", "FECHA LETRAS", "NIT", "TERCERO NOMBRE", "CLIENTE NOMBRE", "CLIENTE SUCURSAL", "DV",
        "TERCERO DIRECCION", "TERCERO CIUDAD", "TERCERO TELEFONO", "TERCERO CONTACTO", "TERCERO FAX", "TERCERO CELULAR",
        "CLIENTE CODIGO", "ZONA CODIGO", "ZONA NOMBRE", "VENDEDOR", "NOMBRE VENDEDOR", "VALE", "FACTURAS MARCA",
        "PUNTO DE VENTA", "NOMBRE PUNTO VENTA", "BODEGA", "NOMBRE BODEGA", "REFERENCIA CLIENTE", "SUBTOTAL",
        "TOTAL FACTURA", "TOTAL A PAGAR"};
    // The lookup gets a fresh context, so no state of another pass reaches it. Italics are cleared
    // for every listed name.
    if (comunes.contains(nombre)) {
        ContextoImpresion c;
        Valor v = m_factura.encabezado(nombre, c);
        v.cursiva = false;
        return v;
    }
    return std::nullopt;
}
