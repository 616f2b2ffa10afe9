/*
 * Sends texts and PDFs to a phone through an HTTP service that takes JSON. Each enviar_ method
 * passes envie() a function that builds its body; envie() finds or obtains a session token, posts
 * the body and shows the outcome. Tokens are kept as rows in AUDITORIA, so later sends of the same
 * day reuse the latest one. An answer is judged twice, first by its HTTP result and then by what
 * its JSON says. The cuerpo_ methods only build text and use neither the database nor the network.
 */
#include "parties/mensajeriawa.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "platform/appsettings.h"
#include "platform/dialogservice.h"
#include "platform/exchangelog.h"
#include "platform/outsideexchange.h"
#include "platform/textwriters.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QFileInfo>

namespace {

// One call to the gateway, logged in "LOGRESTWA.TXT"; the time-out is the installation's.
ExchangeResult post(const QString &titulo, const QString &url, const QByteArray &body, const QString &token)
{
    ExchangeCall c;
    c.log = Tmensajeriawa::archivo_log();
    c.title = titulo;
    c.request.url = url;
    c.request.body = body;
    c.request.accept = "application/json";
    c.request.contentType = "application/json";
    c.request.maxRedirects = 5;
    // The login call has no token yet and goes out without the header. Other calls also declare
    // the token as a secret, because it travels in a request that is logged.
    if (!token.isEmpty()) {
        c.request.extraHeaders << "Authorization: Bearer " + token.toUtf8();
        c.secrets << token;
    }
    // The token in a login answer is not known when the call is prepared, so it is looked for in
    // the answer once that has arrived.
    c.answerSecrets = [](const HttpResponse &r) {
        return QStringList{Tmensajeriawa::token_de_respuesta(QString::fromUtf8(r.body))};
    };
    return OutsideExchange::send(c);
}

// Latest token of today, empty when there is none.
QString token_del_dia()
{
    // The day is the database server's: after its midnight no row matches and the next send logs
    // in again. The highest AUDI_ID wins, so a renewed token replaces one stored earlier the same
    // day. The INSERT in inicie_sesion() does not set AUDI_FECHA, so this depends on the database
    // filling it.
    return fdm->Velmora
        .scalar(QStringLiteral("SELECT FIRST 1 AUDI_DATOS FROM AUDITORIA WHERE TIDO_COD = 500 AND AUDI_IDDOC = 2 "
                               "AND AUDI_FECHA = CURRENT_DATE ORDER BY AUDI_ID DESC"))
        .toString();
}

// Logs in with the registration body; the new token, or empty after showing the error.
QString inicie_sesion(const QString &base, const QString &registro, const QString &nit)
{
    // The registration text goes out exactly as stored, as the whole body of the login.
    const ExchangeResult resp = post(QStringLiteral("Login usuario"), base + QStringLiteral("/admin/login-user"),
                                     registro.toUtf8(), {});
    const QString token = resp.ok() ? Tmensajeriawa::token_de_respuesta(QString::fromUtf8(resp.response.body)) : QString();
    if (token.isEmpty()) {
        // A refused or unreadable answer, or the transport's reason when none came; an empty
        // answer is said, not shown as nothing.
        const QString a = resp.ok() ? resp.answer() : resp.report();
        dialogs().error(QStringLiteral("Login error:") +
                        (a.trimmed().isEmpty() ? QStringLiteral(" el servicio respondió %1 sin contenido: no entregó el "
                                                                "token de la sesión.")
                                                     .arg(resp.status())
                                               : a));
        return {};
    }
    // This is the row token_del_dia() reads back: type 500, AUDI_IDDOC 2, with the token in
    // AUDI_DATOS.
    fdm->Velmora.execute(QStringLiteral("INSERT INTO AUDITORIA (TIDO_COD, AUDI_IDDOC, AUDI_COD, AUDI_OPER, AUDI_DATOS) "
                                        "VALUES (500, 2, ?, 'I', ?)"),
                         {nit, token});
    return token;
}

} // namespace

QString Tmensajeriawa::cuerpo_mensaje(const QString &nit, const QString &telefono, const QString &texto)
{
    // escape() is used here because the quotes are already in the literals; the other two bodies
    // use quote(), which has none written around it.
    return QStringLiteral("{ \"clientId\": \"") + JsonWriter::escape(nit) + QStringLiteral("\", \"phone\": \"") +
           JsonWriter::escape(telefono) + QStringLiteral("\", \"message\": \"") + JsonWriter::escape(texto) +
           QStringLiteral("\" }");
}

QString Tmensajeriawa::rechazo_de_respuesta(const QString &respuesta)
{
    const QString a = respuesta.trimmed();
    // The cut at 200 characters is for the message shown; the parse below works on the whole
    // answer.
    const QString corta = a.size() > 200 ? a.left(200) + QStringLiteral("…") : a;
    if (a.isEmpty())
        return QStringLiteral("el servicio no envió ninguna respuesta; no se sabe si el mensaje llegó.");
    // An HTTP success alone does not confirm the send. A web page, plain text or a JSON array is
    // not an object, and is reported as an unknown outcome.
    const QJsonDocument doc = QJsonDocument::fromJson(a.toUtf8());
    if (!doc.isObject())
        return QStringLiteral("el servicio no confirmó el envío; no se sabe si el mensaje llegó. Respuesta: ") + corta;
    // The gateway's object confirms the send ("SUCCESS", "SENT") unless it names an error: in its
    // status ("ERROR", "FAILED", "REJECTED"), an "error" member or "success": false.
    const QJsonObject o = doc.object();
    const QJsonValue estado = o.value(QStringLiteral("status"));
    // Found anywhere in the status and in either case, so "failed" and "DELIVERY_FAILURE" both
    // count as errors.
    static const QRegularExpression deError(QStringLiteral("ERROR|FAIL|REJECT|DENIED|INVALID"),
                                            QRegularExpression::CaseInsensitiveOption);
    // A status of false counts as well as an error text. "success" counts only as the JSON boolean
    // false, not as the string "false", and an "error" member counts by being there, whatever its
    // value.
    const bool rechazado = (estado.isString() && deError.match(estado.toString()).hasMatch()) ||
                           (estado.isBool() && !estado.toBool()) || o.contains(QStringLiteral("error")) ||
                           (o.value(QStringLiteral("success")).isBool() && !o.value(QStringLiteral("success")).toBool());
    if (!rechazado) return {};
    QString motivo;
    // The first of the three that holds a non-blank string gives the reason; an "error" that is an
    // object is passed over. {"status":"ERROR","message":"Sin saldo"} ends as "el servicio no
    // aceptó el envío (ERROR): Sin saldo".
    for (const char *k : {"message", "error", "detail"}) {
        const QJsonValue v = o.value(QLatin1String(k));
        if (v.isString() && !v.toString().trimmed().isEmpty()) {
            motivo = v.toString().trimmed();
            break;
        }
    }
    return QStringLiteral("el servicio no aceptó el envío") +
           (estado.isString() ? QStringLiteral(" (") + estado.toString() + QLatin1Char(')') : QString()) +
           (motivo.isEmpty() ? QStringLiteral(". Respuesta: ") + corta : QStringLiteral(": ") + motivo);
}

QString Tmensajeriawa::token_de_respuesta(const QString &respuesta)
{
    // The comparison is exact: "success" in lower case yields no token, and inicie_sesion() then
    // reports a login error.
    if (AnswerReader::jsonString(respuesta, QStringLiteral("status")) != QLatin1String("SUCCESS")) return {};
    return AnswerReader::jsonString(respuesta, QStringLiteral("token"));
}

QString Tmensajeriawa::cuerpo_documento(const QString &nit, const QString &telefono, const QString &numero,
                                        const QString &monto, const QString &nombre, const QByteArray &pdf,
                                        const QString &miembro_numero)
{
    bool ok = false;
    // The conversion only tests the text, and the amount is sent as written: "1500.50" stays
    // 1500.50. An empty or non-numeric amount becomes 0, because the member has no quotes and
    // anything else would break the JSON.
    monto.trimmed().toDouble(&ok);
    return QStringLiteral("{ \"clientId\": ") + JsonWriter::quote(nit) + QStringLiteral(", \"phone\": ") +
           JsonWriter::quote(telefono) + QStringLiteral(", ") + JsonWriter::quote(miembro_numero) + QStringLiteral(": ") +
           JsonWriter::quote(numero) +
           QStringLiteral(", \"amount\": ") + (ok ? monto.trimmed() : QStringLiteral("0")) + QStringLiteral(", \"fileName\": ") +
           JsonWriter::quote(nombre) + QStringLiteral(", \"pdfBase64\": \"") + QString::fromLatin1(pdf.toBase64()) +
           QStringLiteral("\" }");
}

QString Tmensajeriawa::cuerpo_archivo(const QString &nit, const QString &telefono, const QString &texto, const QString &nombre,
                                      const QByteArray &pdf)
{
    // The PDF needs no escaping: Base64 uses only letters, digits, "+", "/" and "=".
    return QStringLiteral("{ \"clientId\": ") + JsonWriter::quote(nit) + QStringLiteral(", \"phone\": ") + JsonWriter::quote(telefono) +
           QStringLiteral(", \"message\": ") + JsonWriter::quote(texto) + QStringLiteral(", \"fileName\": ") +
           JsonWriter::quote(nombre) + QStringLiteral(", \"pdfBase64\": \"") + QString::fromLatin1(pdf.toBase64()) +
           QStringLiteral("\" }");
}

// The enviar_ methods send the phone as they receive it, so a caller that wants the prefix applies
// this first.
QString Tmensajeriawa::telefono_con_prefijo(const QString &telefono)
{
    const QString t = telefono.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char('+'))) return t;
    // Read from the table itself, not from the configuration loaded at start.
    const QString prefijo = fdm->configuracion_vigente(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"),
                                                       QStringLiteral("PREFIJO DE PASIS PREDETERMINADO PARA MENSAJES DE WHATSAPP"))
                                .trimmed();
    // No "+" is added: with the prefix "57", "3001234567" becomes "573001234567".
    return prefijo + t;
}

Tmensajeriawa::Resultado Tmensajeriawa::enviar_mensaje(const QString &telefono, const QString &texto)
{
    // The function holds references to this call's parameters, which is enough because envie()
    // runs it before returning.
    return envie(QStringLiteral("/send-message"), telefono,
                 [&](const QString &nit) { return cuerpo_mensaje(nit, telefono, texto).toUtf8(); });
}

Tmensajeriawa::Resultado Tmensajeriawa::enviar_documento(const QString &telefono, const QString &numero, const QString &monto,
                                                         const QString &archivo, const QString &ruta,
                                                         const QString &miembro_numero)
{
    QFile f(archivo);
    const QByteArray pdf = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    // Only the last part of the path is sent, so the local folder stays out of the body.
    const QString nombre = QFileInfo(archivo).fileName();
    return envie(ruta, telefono, [&](const QString &nit) {
        return cuerpo_documento(nit, telefono, numero, monto, nombre, pdf, miembro_numero).toUtf8();
    });
}

Tmensajeriawa::Resultado Tmensajeriawa::enviar_archivo(const QString &telefono, const QString &texto, const QString &archivo,
                                                       const QString &ruta)
{
    QFile f(archivo);
    const QByteArray pdf = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    const QString nombre = QFileInfo(archivo).fileName();
    return envie(ruta, telefono, [&](const QString &nit) { return cuerpo_archivo(nit, telefono, texto, nombre, pdf).toUtf8(); });
}

Tmensajeriawa::Resultado Tmensajeriawa::envie(const QString &ruta, const QString &telefono,
                                              const std::function<QByteArray(const QString &)> &hagaCuerpo)
{
    const QString nit = principal ? principal->nit_compania : QString();
    // The paths added later begin with "/", so slashes at the end of the base are dropped to avoid
    // a double one.
    QString base = AppSettings::value(urlKey()).toString().trimmed();
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    if (base.isEmpty()) {
        dialogs().error(QStringLiteral("No se ha configurado la dirección del servicio de mensajería."));
        return Resultado::SinDireccion;
    }
    // When guarded() brings back no result, value_or() turns that into ErrorBaseDatos.
    return FbConnection::guarded([&] {
        QString token = token_del_dia();
        // Becomes true once this send has logged in. A token just obtained and still refused is
        // not renewed again, which limits a send to one login and two posts of the body.
        bool recien = false;
        QString registro;
        // Fails in two ways that the callers tell apart by `registro`: empty means no registration
        // row, filled means the login failed. The message has been shown by then, so they only
        // return the result.
        auto obtenga_token = [&]() -> bool {
            registro = fdm->Velmora
                           .scalar(QStringLiteral("SELECT FIRST 1 AUDI_DATOS FROM AUDITORIA WHERE TIDO_COD = 500 "
                                                  "AND AUDI_IDDOC = 1 ORDER BY AUDI_ID DESC"))
                           .toString();
            if (registro.isEmpty()) {
                dialogs().error(QStringLiteral("no ha hecho el registro del usuario para la compañía ") + nit);
                return false;
            }
            token = inicie_sesion(base, registro, nit);
            recien = true;
            return !token.isEmpty();
        };
        if (token.isEmpty() && !obtenga_token())
            return registro.isEmpty() ? Resultado::SinRegistro : Resultado::ErrorLogin;
        // Done before the post that carries the token, so the log knows it by the time that call
        // is made.
        ExchangeLog::registerSecret(token);

        // Built once and posted again unchanged after a renewal, since nothing in it depends on
        // the token.
        const QByteArray cuerpo = hagaCuerpo(nit);
        ExchangeResult resp = post(QStringLiteral("Enviar mensaje"), base + ruta, cuerpo, token);
        // A token the gateway no longer accepts is renewed once, not kept failing all day.
        if (resp.response.transportOk && resp.status() == 401 && !recien) {
            if (!obtenga_token()) return registro.isEmpty() ? Resultado::SinRegistro : Resultado::ErrorLogin;
            resp = post(QStringLiteral("Enviar mensaje"), base + ruta, cuerpo, token);
        }
        if (resp.ok()) {
            const QString rechazo = rechazo_de_respuesta(resp.answer());
            if (rechazo.isEmpty()) {
                dialogs().info(QStringLiteral("Mensaje enviado al móvil ") + telefono);
                return Resultado::Enviado;
            }
            dialogs().error(QStringLiteral("Error enviando mensaje: ") + rechazo);
            return Resultado::ErrorEnvio;
        }
        dialogs().error(QStringLiteral("Error enviando mensaje: ") + resp.report());
        return Resultado::ErrorEnvio;
    }).value_or(Resultado::ErrorBaseDatos);
}
