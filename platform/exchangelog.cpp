/*
 * Appends exchange records to log files and masks secrets before anything is written. append()
 * builds the dated record and passes it whole through maskSecrets(), which replaces known values
 * first and then whatever the name patterns find. Known values come from the caller and from a
 * process-wide set filled by registerSecret(). A value has to be registered before the record that
 * holds it is appended, because written records are not revisited.
 */
#include "platform/exchangelog.h"
#include "platform/apppath.h"
#include "platform/appsettings.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

namespace {
// Guards registered(); it is held only to add a value or copy the set, so masking itself does not
// block other threads.
QMutex g_mutex;
QSet<QString> &registered()
{
    static QSet<QString> s;
    return s;
}

// Names of members, elements, parameters and headers whose value is a secret.
const QString kName = QStringLiteral("[A-Za-z0-9_.-]*(?:pass|pwd|clave|contrase|token|secret|auth|credential|key|"
                                     "cookie)[A-Za-z0-9_.-]*");

QString maskPatterns(QString t)
{
    const QString m = ExchangeLog::mask();
    // The scheme word belongs to the kept group, so "Authorization: Bearer abc" becomes
    // "Authorization: Bearer ********".
    static const QRegularExpression header(
        QStringLiteral("((?:^|[\\s,\"])%1[ \\t]*:[ \\t]*(?:(?:Bearer|Basic|Digest|Token|Negotiate)[ \\t]+)?)([^\\s\",]+)")
            .arg(kName),
        QRegularExpression::CaseInsensitiveOption);
    // The value part steps over escaped characters, so a quote written as \" does not end it early
    // and leave the rest readable.
    static const QRegularExpression json(QStringLiteral("(\"%1\"\\s*:\\s*\")((?:[^\"\\\\]|\\\\.)+)(\")").arg(kName),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression jsonNumber(QStringLiteral("(\"%1\"\\s*:\\s*)(-?[0-9][0-9.eE+-]*)").arg(kName),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression xml(
        QStringLiteral("(<(?:[A-Za-z0-9_.-]+:)?%1(?:\\s[^>]*)?>)([^<]+)(</)").arg(kName),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression form(QStringLiteral("((?:^|[?&\\s;])%1=)([^&\\s\";]+)").arg(kName),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression userinfo(QStringLiteral("([A-Za-z][A-Za-z0-9+.-]*://[^/\\s:@\"]+):([^@/\\s\"]+)@"));
    t.replace(json, QStringLiteral("\\1") + m + QStringLiteral("\\3"));
    // The mask is put in quotes to keep the text valid JSON: "token": 123 becomes "token":
    // "********".
    t.replace(jsonNumber, QStringLiteral("\\1\"") + m + QStringLiteral("\""));
    t.replace(xml, QStringLiteral("\\1") + m + QStringLiteral("\\3"));
    t.replace(header, QStringLiteral("\\1") + m);
    t.replace(form, QStringLiteral("\\1") + m);
    t.replace(userinfo, QStringLiteral("\\1:") + m + QStringLiteral("@"));
    return t;
}

void maskValue(QString &t, const QString &secret)
{
    if (secret.size() < 3) return; // a one- or two-letter value would blank out ordinary text
    const QString m = ExchangeLog::mask();
    t.replace(secret, m);
    const QByteArray utf8 = secret.toUtf8();
    // A secret may also appear encoded, so its Base64, percent-encoded, JSON-escaped and
    // XML-escaped forms are replaced as well.
    t.replace(QString::fromLatin1(utf8.toBase64()), m);
    t.replace(QString::fromLatin1(QUrl::toPercentEncoding(secret)), m);
    QString escaped = secret;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    t.replace(escaped, m);
    QString xmlEsc = secret;
    // The ampersand goes first, or the one in "&lt;" would be escaped again: a<b must be looked up
    // as a&lt;b.
    xmlEsc.replace(QLatin1Char('&'), QLatin1String("&amp;")).replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('>'), QLatin1String("&gt;"));
    t.replace(xmlEsc, m);
}
} // namespace

QString ExchangeLog::folder()
{
    if (!s_folder.isEmpty()) return s_folder;
    return AppSettings::value(AppSettings::directorioKey()).toString();
}

QString ExchangeLog::path(const QString &relative)
{
    return AppPath::join(folder(), relative);
}

void ExchangeLog::registerSecret(const QString &value)
{
    if (value.isEmpty()) return;
    QMutexLocker l(&g_mutex);
    registered().insert(value);
}

QString ExchangeLog::maskSecrets(const QString &text, const QStringList &secrets)
{
    QStringList all = secrets;
    {
        QMutexLocker l(&g_mutex);
        all += QStringList(registered().cbegin(), registered().cend());
    }
    // Longest first, so a secret that contains another is masked whole.
    std::sort(all.begin(), all.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    QString t = text;
    for (const QString &s : all) maskValue(t, s);
    // The patterns catch values nobody registered, going by the name beside them.
    return maskPatterns(t);
}

bool ExchangeLog::append(const QString &relative, const QString &text, const QString &body, const QStringList &secrets)
{
    const QString file = AppPath::joinCreating(folder(), relative);
    const QDateTime now = QDateTime::currentDateTime();
    QString rec = now.toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char(',') +
                  now.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(',') + text + QStringLiteral("\r\n");
    // A null body, the default, adds nothing; an empty but non-null one adds a blank line.
    if (!body.isNull()) rec += body + QStringLiteral("\r\n");
    // Masking waits until the record is complete, so the text and the body are both covered.
    rec = maskSecrets(rec, secrets);
    QFile f(file);
    // Opened without the Text flag, so the CR LF pairs are written as they stand.
    if (!f.open(QIODevice::Append)) {
        // A file that cannot be appended to is written anew.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    }
    return f.write(rec.toUtf8()) > 0;
}
