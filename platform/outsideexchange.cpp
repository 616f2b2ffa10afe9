/*
 * Runs a request while the user sees a waiting notice, then turns the outcome into readable text
 * and an optional log record. send() fills both the response and the transport's reason, from
 * which report() later picks what to show. Secrets are registered before text is logged or shown,
 * since answer() relies on maskSecrets().
 */
#include "platform/outsideexchange.h"
#include "platform/exchangelog.h"
#include "platform/dialogservice.h"

#include <QStringDecoder>

namespace {
// A body is text when it decodes as UTF-8 (or, failing that, as Latin-1) without control
// characters other than tabs and line ends.
bool legible(const QString &t)
{
    for (QChar c : t) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r') || (u >= 0x7f && u < 0xa0) || u == 0xfffd) return false;
    }
    return true;
}
} // namespace

QString ExchangeResult::answer() const
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The assignment does the decoding, so hasError() means something only after it.
    QString t = utf8(response.body);
    if (utf8.hasError() || !legible(t)) t = QString::fromLatin1(response.body);
    // An answer that is not text is described, never pasted into a message as bytes.
    if (!legible(t))
        return QStringLiteral("El servicio respondió %1 con un contenido que no es texto (%2 bytes).")
            .arg(response.status)
            .arg(response.body.size());
    return ExchangeLog::maskSecrets(t);
}

QString ExchangeResult::report() const
{
    if (ok()) return {};
    // An empty body counts as text and comes back empty, which lets the transport's reason, or at
    // last the status line, speak.
    const QString a = answer().trimmed();
    if (!a.isEmpty()) return a;
    if (!reason.isEmpty()) return reason;
    return QStringLiteral("El servicio respondió %1 %2").arg(response.status).arg(QString::fromUtf8(response.reason)).trimmed();
}

QString OutsideExchange::reason(const HttpResponse &r, int timeoutSeconds)
{
    // The transport's own words stay in the exchange log.
    HttpResponse t = r;
    if (timeoutSeconds > 0) t.timeoutSeconds = timeoutSeconds;
    return t.failureText();
}

ExchangeResult OutsideExchange::send(const ExchangeCall &call)
{
    for (const QString &s : call.secrets) ExchangeLog::registerSecret(s);
    ExchangeResult x;
    // The response is used right after this call, so wait() has to run the function before it
    // returns.
    dialogs().wait(QStringLiteral("Esperando la respuesta de ") + HttpClient::hostOf(call.request.url) +
                       QStringLiteral(" (") + call.title + QStringLiteral(")…"),
                   [&] { x.response = HttpClient::send(call.request); });
    const int timeout = call.request.timeoutSeconds > 0 ? call.request.timeoutSeconds : HttpClient::timeoutSeconds();
    x.reason = reason(x.response, timeout);
    QStringList secrets = call.secrets;
    // Read even when nothing is logged, because answer() must mask a new token too.
    if (call.answerSecrets && x.response.transportOk) {
        for (const QString &s : call.answerSecrets(x.response)) {
            ExchangeLog::registerSecret(s);
            secrets << s;
        }
    }
    if (call.logged)
        ExchangeLog::append(call.log, exchangeText(call.title, x.response),
                            call.logBody ? QString::fromUtf8(call.logBodyText.isEmpty() ? call.request.body : call.logBodyText) : QString(),
                            secrets);
    return x;
}
