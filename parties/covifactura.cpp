/*
 * Logs in to the payment-guarantee service over SOAP and hands back the token its answer carries.
 * acceso() takes user, password and address from the settings, builds the request with
 * solicitud_acceso, logs it, sends it and passes a successful answer to lea_acceso. The password
 * and the token are registered as secrets before the text that carries them is logged. A failure
 * gives an Acceso without token, so callers need to test ok().
 */
#include "parties/covifactura.h"
#include "shell/dm.h"
#include "platform/apppath.h"
#include "platform/dialogservice.h"
#include "platform/exchangelog.h"
#include "platform/httpclient.h"
#include "platform/outsideexchange.h"
#include "platform/textwriters.h"

#include <QDir>
#include <QFile>

namespace {
QString cfg(const char *propiedad)
{
    return fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"), QLatin1String(propiedad)).trimmed();
}

// The value after "NAME":" up to the next double quote.
QString miembro(const QString &objeto, const QString &nombre)
{
    // The mark holds the quotes and the colon with no spaces, so DOCUMENTO does not match inside
    // "TIPO_DOCUMENTO", and a value that is not quoted directly after the colon is not found. In
    // "TOKEN":"abc" the mark is 9 characters long and the value starts right behind it.
    const QString marca = QLatin1Char('"') + nombre + QStringLiteral("\":\"");
    const int i = objeto.indexOf(marca);
    if (i < 0) return {};
    const int desde = i + marca.size();
    const int hasta = objeto.indexOf(QLatin1Char('"'), desde);
    return hasta < 0 ? objeto.mid(desde) : objeto.mid(desde, hasta - desde);
}

void escriba(const QString &archivo, const QString &texto)
{
    // Truncating keeps just the latest text in the file. If the file cannot be opened, the text is
    // dropped silently and the access call goes on.
    QFile f(Tcovifactura::ruta_log(archivo));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(texto.toUtf8());
}
} // namespace

QString Tcovifactura::ruta_log(const QString &archivo)
{
    return QDir::current().filePath(archivo);
}

QStringList Tcovifactura::miembros(const QString &operacion)
{
    if (operacion == QLatin1String("cupos_busqueda"))
        return {"tipo_documento", "documento", "tipo_documento_comprador", "documento_comprador"};
    if (operacion == QLatin1String("exoneracion"))
        return {"tipo_documento", "documento", "autorizacion", "numero_titulo", "valor", "usuario"};
    // solicitud_acceso writes these two names itself, so a change here does not alter the request.
    if (operacion == QLatin1String("acceso")) return {"usuario", "contrasena"};
    if (operacion == QLatin1String("autorizacion"))
        return {"usuario",   "tipo_documento", "documento",       "codigo_consulta", "tipo_transaccion",
                "num_titulovalor", "fechavence", "valor_transaccion", "banco", "cuenta",
                "lista_municipio", "telefono", "celular", "direccion", "StrJArray"};
    return {};
}

QString Tcovifactura::solicitud_acceso(const QString &usuario, const QString &contrasena)
{
    XmlWriter x(QString{});
    x.open(QStringLiteral("acceso"), {QStringLiteral("xmlns"), espacio()});
    x.element(QStringLiteral("usuario"), usuario);
    x.element(QStringLiteral("contrasena"), contrasena);
    x.close(QStringLiteral("acceso"));
    QString cuerpo = x.text();
    // The wrapper is qualified by a prefix while its members stay unqualified.
    const int i = cuerpo.indexOf(QLatin1String("<acceso xmlns="));
    // 14 and 8 are the lengths of "<acceso xmlns=" and "</acceso". Change text and length
    // together, or the replacement cuts into what follows or leaves part of the old tag behind.
    if (i >= 0) cuerpo.replace(i, 14, QStringLiteral("<ns1:acceso xmlns:ns1="));
    const int j = cuerpo.indexOf(QLatin1String("</acceso"));
    if (j >= 0) cuerpo.replace(j, 8, QStringLiteral("</ns1:acceso"));
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + Soap::envelope(cuerpo);
}

Tcovifactura::Acceso Tcovifactura::lea_acceso(const QString &respuesta)
{
    Acceso a;
    for (const QString &linea : respuesta.split(QLatin1Char('\n'))) {
        const int abre = linea.indexOf(QLatin1Char('{'));
        if (abre < 0) continue;
        // Without a closing brace on the same line, the length -1 makes mid take the rest of the
        // line.
        const int cierra = linea.indexOf(QLatin1Char('}'), abre);
        // The object's text as the service writes it inside "return" (quotes may come escaped).
        QString objeto = linea.mid(abre + 1, cierra < 0 ? -1 : cierra - abre - 1);
        objeto.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        if (objeto.contains(QLatin1String("\"TOKEN\":\""))) {
            a.token = miembro(objeto, QStringLiteral("TOKEN"));
            a.documento = miembro(objeto, QStringLiteral("DOCUMENTO"));
            a.tipo_documento = miembro(objeto, QStringLiteral("TIPO_DOCUMENTO"));
        }
        // An object whose TOKEN is empty fails here too, and its document values are dropped with
        // it.
        if (!a.ok()) {
            a = {};
            dialogs().error(QStringLiteral("No se pudo tener acceso al webservice COVINOC."));
        }
        return a;
    }
    return a;
}

Tcovifactura::Acceso Tcovifactura::acceso()
{
    const QString usuario = cfg("CODIGO DE USUARIO SERVICIO DE INTEGRACION COVIFACTURA");
    const QString clave = cfg("CONTRASENA PARA SERVICIO DE INTEGRACION COVIFACTURA");
    // Trailing slashes go, because the service path added below starts with its own.
    QString direccion = cfg("DIRECCION DEL SERVICIO DE INTEGRACION COVIFACTURA");
    while (direccion.endsWith(QLatin1Char('/'))) direccion.chop(1);
    if (!clave.isEmpty()) ExchangeLog::registerSecret(clave);
    const QString texto = solicitud_acceso(usuario, clave);
    // Logged before the address check, so the request can be read even when no address is
    // configured.
    escriba(QStringLiteral("COVINOC1B.LOG"), ExchangeLog::maskSecrets(texto, {clave}));
    if (direccion.isEmpty()) {
        fdm->ManejarError(QStringLiteral("No se ha configurado la dirección del servicio COVIFACTURA."));
        return {};
    }
    HttpRequest q;
    q.url = direccion + QStringLiteral("/WSAfiliados/api");
    q.body = texto.toUtf8();
    q.contentType = "text/xml; charset=utf-8";
    q.extraHeaders = {QByteArrayLiteral("SOAPAction: \"\"")};
    const HttpResponse r = HttpClient::send(q);
    const QString respuesta = QString::fromUtf8(r.body);
    // A transport or SOAP fault reaches the user through the error translator.
    if (!r.transportOk) {
        // Empties the answer log, so that an earlier answer does not stand beside the new request.
        escriba(QStringLiteral("COVINOC1A.LOG"), QString());
        fdm->ManejarError(OutsideExchange::reason(r, HttpClient::timeoutSeconds()));
        return {};
    }
    // An HTTP error status skips lea_acceso, so its dialog does not appear on top of the message
    // given below.
    const Acceso a = r.ok() ? lea_acceso(respuesta) : Acceso{};
    if (a.ok()) ExchangeLog::registerSecret(a.token);
    escriba(QStringLiteral("COVINOC1A.LOG"), ExchangeLog::maskSecrets(respuesta, {a.token}));
    if (!r.ok()) {
        const QString falla = AnswerReader::xmlElement(respuesta, QStringLiteral("faultstring"));
        fdm->ManejarError(falla.isEmpty() ? QStringLiteral("Error %1 en el servicio COVIFACTURA.").arg(r.status) : falla);
    }
    return a;
}
