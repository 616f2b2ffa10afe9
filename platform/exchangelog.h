#pragma once
// Exchange logs of the outside services: one text file per area under the application folder
// ("\Facturacion\LOGREST.TXT", "LOGRESTWA.TXT", "\Inventario\LOGRESTWMS.TXT" ...). A record is
// the date, ",", the time, ",", the exchange text and a line end, optionally followed by the
// request body and a line end. Every record is masked here, so no caller can write a secret:
// authorisation header values, password/token/key members of JSON, XML and form bodies, URL
// passwords and every value registered as a secret.

#include <QString>
#include <QStringList>

class ExchangeLog
{
public:
    // The application folder; without it the "Directorio" installation setting.
    static void setFolder(const QString &folder) { s_folder = folder; }
    static QString folder();
    static QString path(const QString &relative);

    // Appends one record (UTF-8, CR LF line ends); false when the file cannot be written.
    static bool append(const QString &relative, const QString &text, const QString &body = {},
                       const QStringList &secrets = {});

    // The text with every secret replaced by mask().
    static QString maskSecrets(const QString &text, const QStringList &secrets = {});
    static QString mask() { return QStringLiteral("********"); }

    // Values read from configuration or the database that must never reach a log or the screen
    // (passwords, tokens, keys); they are masked wherever they appear, for the whole run.
    static void registerSecret(const QString &value);

private:
    static inline QString s_folder;
};
