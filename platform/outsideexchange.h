#pragma once
// One exchange with an outside service: the request over the HTTPS client (time-out and answer
// cap from the settings), one record in the area's exchange log, every registered secret masked,
// and what went wrong in the system's words. Knows no provider: callers build the request and
// read the answer.

#include "platform/httpclient.h"

#include <QString>
#include <QStringList>
#include <functional>

struct ExchangeCall
{
    QString log;          // the area's log, relative to the application folder ("\\LOGRESTWA.TXT")
    QString title;        // first line of the record ("Enviar mensaje")
    HttpRequest request;
    QStringList secrets;  // passwords, tokens, keys: registered for the run and never shown
    bool logged = true;   // false: the exchange leaves no record in the log
    bool logBody = false; // the request body follows the record
    QByteArray logBodyText; // with logBody: logged in place of the request body (a password left empty)
    // Secrets the answer brings (a new token): read before the record is written, masked too.
    std::function<QStringList(const HttpResponse &)> answerSecrets;
};

struct ExchangeResult
{
    HttpResponse response;
    bool ok() const { return response.ok(); }
    int status() const { return response.status; }
    // The answer body as text, secrets masked.
    QString answer() const;
    // Empty when ok; else the service's own answer when it sent one, or the transport's reason
    // ("El servicio no respondió en 30 segundos." ...). Secrets masked.
    QString report() const;
    // The transport's reason alone, empty when an answer arrived.
    QString reason;
};

class OutsideExchange
{
public:
    static ExchangeResult send(const ExchangeCall &call);
    // The transport's reason for a response without an answer, in the system's words.
    static QString reason(const HttpResponse &response, int timeoutSeconds);
};
