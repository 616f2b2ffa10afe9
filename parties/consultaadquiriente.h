#pragma once
// The buyer lookup "ConsultaAdquiriente" of the electronic-invoicing provider: the name and
// e-mail under which a buyer is registered, read from the raw SOAP answer. The request line and
// the seven headers are fixed; address and namespaces are settings. Every exchange is logged in
// the caller's log ("\CARTERA\LOGRESTADQ.TXT" for customers, "\CXPAGAR\LOGRESTADQ.TXT" for
// creditors).

#include <QString>
#include <QStringList>

class Tconsultaadquiriente
{
public:
    static QString archivo_log() { return QStringLiteral("\\CARTERA\\LOGRESTADQ.TXT"); }

    // Where a caller's lookup goes: the setting that holds the service's address (scheme and
    // host) and the log of its exchanges. The namespaces are the provider's, one pair for all.
    struct Origen
    {
        QString modulo = QStringLiteral("FACTURACION");
        QString categoria = QStringLiteral("FACTURAS");
        QString propiedad = QStringLiteral("DIRECCION DEL SERVICIO DE CONSULTA DE ADQUIRIENTES");
        QString log = archivo_log();
    };
    // The creditor windows' lookup.
    static Origen acreedores()
    {
        return {QStringLiteral("CONTABILIDAD"), QStringLiteral("TERCEROS"), QStringLiteral("SERVIDOR CONSULTA ADQUIRIENTE"),
                QStringLiteral("\\CXPAGAR\\LOGRESTADQ.TXT")};
    }

    struct Respuesta
    {
        bool ok = false;   // false: "Error consultando datos del adquiriente " + NIT was said
        QString nombre;
        QString correo;    // empty when the answer has no e-mail element
    };
    // The lookup for the tax authority's type code (31 = NIT) and the NIT as typed.
    static Respuesta consulte(const QString &tipo, const QString &nit);
    static Respuesta consulte(const QString &tipo, const QString &nit, const Origen &origen);

    // The body: the SOAP 1.1 envelope with the two identification elements.
    static QString cuerpo(const QString &tipo, const QString &nit, const QString &servicio, const QString &datos);
    // The request line and headers, in their order.
    static QList<QByteArray> encabezados(const QString &servicio, const QString &host, int largo);
    // A natural person's registered name in surname 1, surname 2, name 1, name 2 (four words at
    // most are placed; five or more give only the first surname).
    static QStringList partes_nombre(const QString &nombre);
};
