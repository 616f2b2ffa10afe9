#pragma once
// The one mail sender (SMTP over libcurl). The connection is always encrypted before the
// password is sent: STARTTLS is required on plain ports, port 465 speaks TLS from the start.
// Server certificates are verified with the CA bundle of the settings (the HTTPS client's).

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

struct MailAccount
{
    QString host;
    int port = 587;
    QString user;
    QString password;
    QString from;
    bool implicitTls() const { return port == 465; }
};

struct MailMessage
{
    QStringList to;
    QStringList cc;
    QString subject;
    QString body;
    QDateTime date = QDateTime::currentDateTime();
    QStringList attachments; // paths of existing files
};

class MailSender
{
public:
    // Addresses typed in one box: split on "," and ";", blanks trimmed, empties dropped.
    static QStringList splitAddresses(const QString &text);
    // The MIME message (UTF-8 text part, Base64 attachments), CR LF line ends.
    static QByteArray compose(const MailAccount &account, const MailMessage &message);
    // Sends; every report of the connection goes to status (credentials masked). False with
    // the cause as a sentence for the person on failure (libcurl's own text goes to the error
    // log). While the server is awaited the dialog service shows what is being waited for.
    static bool send(const MailAccount &account, const MailMessage &message,
                     const std::function<void(const QString &)> &status, QString *error);
    // The cause of a failed send (a CURLcode and libcurl's text) in the system's words.
    static QString failureText(int curlCode, const QString &detail, const MailAccount &account, int timeoutSeconds);
    // What a successful send tells: "Correo enviado a " and the recipients.
    static QString sentText(const MailMessage &message);
};
