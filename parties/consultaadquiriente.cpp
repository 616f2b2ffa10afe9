/*
 * Asks the invoicing provider's SOAP service for a buyer's registered name and e-mail. consulte
 * reads the address and namespaces from the settings, builds the envelope with cuerpo, replaces
 * the outgoing header lines with those of encabezados and sends it through OutsideExchange. The
 * answer is searched as plain text for its tags, not parsed as XML. Failures show one message and
 * return a Respuesta with ok false; partes_nombre is a separate step for splitting the name.
 */
#include "parties/consultaadquiriente.h"
#include "shell/dm.h"
#include "platform/dialogservice.h"
#include "platform/outsideexchange.h"
#include "platform/textwriters.h"

namespace {
QString cfg(const char *propiedad)
{
    return fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"), QLatin1String(propiedad)).trimmed();
}
} // namespace

// The elements are closed in reverse order of opening. The wcf prefix is declared on the envelope
// although no element here uses it.
QString Tconsultaadquiriente::cuerpo(const QString &tipo, const QString &nit, const QString &servicio, const QString &datos)
{
    XmlWriter x(QStringLiteral(" "));
    x.open(QStringLiteral("soapenv:Envelope"), {QStringLiteral("xmlns:soapenv"), Soap::envelopeNamespace(),
                                                QStringLiteral("xmlns:tem"), servicio, QStringLiteral("xmlns:wcf"), datos});
    x.open(QStringLiteral("soapenv:Body"));
    x.open(QStringLiteral("tem:ConsultaAdquiriente"));
    x.element(QStringLiteral("tem:tipoIdentificacion"), tipo);
    x.element(QStringLiteral("tem:numeroIdentificacion"), nit);
    x.close(QStringLiteral("tem:ConsultaAdquiriente"));
    x.close(QStringLiteral("soapenv:Body"));
    x.close(QStringLiteral("soapenv:Envelope"));
    return x.text();
}

// The service namespace is joined directly to IService with no separator added, so the setting has
// to bring its own. The path in the request line repeats the one in consulte's URL; change both
// together.
QList<QByteArray> Tconsultaadquiriente::encabezados(const QString &servicio, const QString &host, int largo)
{
    return {QByteArrayLiteral("POST /ws/ConsultaAdquiriente/Service.svc?wsdl HTTP/1.1"),
            "SOAPAction: \"" + servicio.toUtf8() + "IService/ConsultaAdquiriente\"",
            QByteArrayLiteral("Content-Type: text/xml; charset=\"utf-8\""),
            "Host: " + host.toUtf8(),
            QByteArrayLiteral("User-Agent: Apache-HttpClient/4.5.5 (Java/16.0.1)"),
            "Content-Length: " + QByteArray::number(largo),
            QByteArrayLiteral("Connection: Keep-Alive"),
            QByteArrayLiteral("Cache-Control: no-cache")};
}

// The result has four entries whatever the input, so callers can index it freely. Two words A B
// fill places 0 and 2, since the second is taken as a first name; three words A B C fill 0, 1 and
// 2. Repeated spaces do not count as words.
QStringList Tconsultaadquiriente::partes_nombre(const QString &nombre)
{
    const QStringList w = nombre.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList p(4);
    if (w.isEmpty()) return p;
    p[0] = w[0];
    if (w.size() == 2) {
        p[2] = w[1];
    } else if (w.size() == 3) {
        p[1] = w[1];
        p[2] = w[2];
    } else if (w.size() == 4) {
        p[1] = w[1];
        p[2] = w[2];
        p[3] = w[3];
    }
    return p;
}

Tconsultaadquiriente::Respuesta Tconsultaadquiriente::consulte(const QString &tipo, const QString &nit)
{
    return consulte(tipo, nit, Origen());
}

Tconsultaadquiriente::Respuesta Tconsultaadquiriente::consulte(const QString &tipo, const QString &nit, const Origen &origen)
{
    Respuesta r;
    const QString servicio = cfg("ESPACIO DE NOMBRES DEL SERVICIO DE CONSULTA DE ADQUIRIENTES");
    const QString datos = cfg("ESPACIO DE NOMBRES DE DATOS DEL SERVICIO DE CONSULTA DE ADQUIRIENTES");
    // Trailing slashes are cut so the path added below does not start with a double one; a setting
    // made only of slashes ends up empty and is refused like a missing one.
    QString direccion = fdm->configuracion(origen.modulo, origen.categoria, origen.propiedad).trimmed();
    while (direccion.endsWith(QLatin1Char('/'))) direccion.chop(1);
    const QString error = QStringLiteral("Error consultando datos del adquiriente ") + nit;
    if (direccion.isEmpty()) {
        dialogs().error(error);
        return r;
    }
    ExchangeCall c;
    c.log = origen.log;
    c.title = QStringLiteral("Consulta datos adquiriente ") + nit;
    c.request.url = direccion + QStringLiteral("/ws/ConsultaAdquiriente/Service.svc?wsdl");
    c.request.body = cuerpo(tipo, nit, servicio, datos).toUtf8();
    const QString host = HttpClient::hostOf(c.request.url);
    // Counted on the UTF-8 bytes, not on characters: an accented letter takes two bytes, and
    // Content-Length must match what is sent.
    const int largo = int(c.request.body.size());
    // The values are captured by copy, so the callback does not depend on these locals when the
    // send runs it. It replaces the whole list of lines instead of adding to it.
    c.request.beforeHeaderSend = [servicio, host, largo](QList<QByteArray> &lineas) {
        lineas = encabezados(servicio, host, largo);
    };
    const ExchangeResult res = OutsideExchange::send(c);
    const QString texto = QString::fromUtf8(res.response.body);
    const QString abre = QStringLiteral("<a:nombreReceptor>");
    // An answer that arrives without the name tag is a failure too. The match is literal, so the
    // same element under another prefix would not be found.
    if (!res.response.transportOk || !texto.contains(abre) || !res.ok()) {
        dialogs().error(error);
        return r;
    }
    r.nombre = AnswerReader::between(texto, abre, QStringLiteral("</a:nombreReceptor>"));
    if (texto.contains(QLatin1String("<a:correoReceptor>")))
        r.correo = AnswerReader::between(texto, QStringLiteral("<a:correoReceptor>"), QStringLiteral("</a:correoReceptor>"));
    // A natural person needs a name to split; an empty one sets nothing.
    if (tipo != QLatin1String("31") && r.nombre.trimmed().isEmpty()) {
        dialogs().error(error);
        // The e-mail may already have been read, so it is cleared to keep a failed result empty.
        // Type 31 skips this check and succeeds even with a blank name.
        r.correo.clear();
        return r;
    }
    r.ok = true;
    return r;
}
