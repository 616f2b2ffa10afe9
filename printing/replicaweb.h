#pragma once
// The web replica of a sales invoice: the invoice, its lines and the sales orders it came from as
// one JSON document posted with the company's bearer token to the address of "URL REPLICA DE
// FACTURAS WEB"; the exchange goes to "\Facturacion\LOGRESTCPN.TXT".

#include <QString>

class ReplicaWebFactura
{
public:
    static QString archivo_log() { return QStringLiteral("\\Facturacion\\LOGRESTCPN.TXT"); }

    enum class Resultado { SinDireccion, Registrada, Rechazada };

    // The request body of the invoice, in its fixed layout (CR LF line ends).
    static QString cuerpo(const QString &id);
    // The address of "URL REPLICA DE FACTURAS WEB"; empty: the feature is off ("F7:Reg.WEB" hidden).
    static QString direccion();
    // Builds, sends and tells the user the outcome; nothing happens without an address.
    static Resultado envie(const QString &id);
};
