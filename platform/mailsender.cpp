/*
 * Builds a mail as a MIME multipart message and delivers it by SMTP through libcurl. send
 * registers the password as a secret, sets up the handle, composes the whole message in memory and
 * runs the transfer inside dialogs().wait. Meanwhile libcurl pulls the message through
 * readCallback and debugCorreo passes the dialogue, with credentials masked, to the caller's
 * status function. After a failure libcurl's text goes to the error log, and failureText turns the
 * code and that text into a Spanish sentence.
 */
#include "platform/mailsender.h"
#include "platform/exchangelog.h"
#include "platform/curldiferido.h"
#include "platform/httpclient.h"
#include "platform/dialogservice.h"
#include "platform/errorlog.h"

#include <QCoreApplication>
#include <QThread>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>


namespace {

// Tab is the one control character accepted. Line breaks count as not plain, so headerText encodes
// them and a subject cannot begin a new header line.
bool ascii(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() > 0x7e || (c.unicode() < 0x20 && c != QLatin1Char('\t'))) return false;
    return true;
}

// RFC 2047 encoded word for header text that is not plain ASCII.
QByteArray headerText(const QString &s)
{
    // "Año" becomes "=?UTF-8?B?QcOxbw==?=", while plain text passes unchanged.
    if (ascii(s)) return s.toLatin1();
    return "=?UTF-8?B?" + s.toUtf8().toBase64() + "?=";
}

// MIME limits encoded lines to 76 characters. 100 bytes encode to 136 characters, written as lines
// of 76 and 60; empty data gives no line.
QByteArray base64Lines(const QByteArray &data)
{
    const QByteArray b = data.toBase64();
    QByteArray out;
    for (int i = 0; i < b.size(); i += 76) out += b.mid(i, 76) + "\r\n";
    return out;
}

// Decided by the last suffix alone, ignoring case; the content is not examined. Any other suffix
// is sent as plain binary data.
QByteArray mimeType(const QString &file)
{
    const QString ext = QFileInfo(file).suffix().toLower();
    if (ext == QLatin1String("pdf")) return "application/pdf";
    if (ext == QLatin1String("txt") || ext == QLatin1String("csv")) return "text/plain";
    if (ext == QLatin1String("xml")) return "application/xml";
    if (ext == QLatin1String("png")) return "image/png";
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) return "image/jpeg";
    if (ext == QLatin1String("zip")) return "application/zip";
    if (ext == QLatin1String("xlsx")) return "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
    return "application/octet-stream";
}

// Uses its own name tables because the header needs English names whatever the locale. The date
// must be valid: dayOfWeek() runs from 1 for Monday and is 0 for an invalid date, which has no
// table entry.
QByteArray rfc2822(const QDateTime &d)
{
    static const char *days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char *months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // In minutes. An offset of -19800 seconds is -330 minutes; the sign is taken apart first, so
    // the division gives 05 and 30 and the zone reads "-0530".
    const int off = d.offsetFromUtc() / 60;
    const QByteArray zone = QByteArray(off < 0 ? "-" : "+") +
                            QByteArray::number(qAbs(off) / 60).rightJustified(2, '0') +
                            QByteArray::number(qAbs(off) % 60).rightJustified(2, '0');
    return QByteArray(days[d.date().dayOfWeek() - 1]) + ", " + QByteArray::number(d.date().day()) + ' ' +
           months[d.date().month() - 1] + ' ' + QByteArray::number(d.date().year()) + ' ' +
           d.time().toString(QStringLiteral("HH:mm:ss")).toLatin1() + ' ' + zone;
}

// The composed message and the position of the next byte to hand over.
struct Upload
{
    QByteArray data;
    qsizetype pos = 0;
};

// Copies as much as fits and advances. With 10 bytes left and room for 4, successive calls give 4,
// 4, 2 and 0, and the 0 tells libcurl that the message is complete.
size_t readCallback(char *buf, size_t size, size_t n, void *user)
{
    auto *u = static_cast<Upload *>(user);
    const qsizetype len = qMin<qsizetype>(qsizetype(size * n), u->data.size() - u->pos);
    memcpy(buf, u->data.constData() + u->pos, size_t(len));
    u->pos += len;
    return size_t(len);
}

// State of the status reports during one transfer.
struct Dialog
{
    // Not owned: the caller's function, which has to exist until the transfer ends. It may hold no
    // target, and then nothing is reported.
    const std::function<void(const QString &)> *status;
    // True from the client's AUTH command until the server answers with something other than 334.
    bool inAuth = false;
};

// Masks the line before it leaves this thread. The queued call takes copies of the function and
// the text, because the Dialog may be gone by the time the event loop runs it.
void report(Dialog *d, const QString &line)
{
    if (!*d->status || line.isEmpty()) return;
    const QString masked = ExchangeLog::maskSecrets(line);
    // The send may run beside the event loop: the report reaches the window on its own thread.
    QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(app, [status = *d->status, masked] { status(masked); }, Qt::QueuedConnection);
        return;
    }
    (*d->status)(masked);
}

// The server's reply code in libcurl's text ("RCPT failed: 550"), 0 when none.
int smtpCode(const QString &detail, const char *command)
{
    // Only the first "… failed: nnn" in the text counts: "RCPT failed: 550" gives 550 when asked
    // for RCPT and 0 when asked for MAIL.
    static const QRegularExpression re(QStringLiteral("(\\w+) failed: (\\d{3})"));
    const QRegularExpressionMatch m = re.match(detail);
    return m.hasMatch() && m.captured(1) == QLatin1String(command) ? m.captured(2).toInt() : 0;
}

// Turns libcurl's trace into status lines. Message data and raw TLS bytes are of other types and
// are skipped, so the mail's content is not shown.
int debugCorreo(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    auto *d = static_cast<Dialog *>(user);
    if (type != CURLINFO_TEXT && type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT) return 0;
    const QString chunk = QString::fromUtf8(data, qsizetype(size));
    for (QString line : chunk.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty()) continue;
        if (type == CURLINFO_HEADER_OUT) {
            // Credentials of the AUTH exchange never reach the status box.
            if (line.startsWith(QLatin1String("AUTH "), Qt::CaseInsensitive)) {
                // From here on, what the client sends is an answer to a challenge and is hidden
                // whole.
                d->inAuth = true;
                const QString mech = line.section(QLatin1Char(' '), 1, 1);
                // The mechanism stays visible. "AUTH PLAIN abc" has two blanks, so its third part
                // is replaced by the mask; "AUTH LOGIN" has one and gets none.
                line = QStringLiteral("AUTH ") + mech + (line.count(QLatin1Char(' ')) > 1 ? QStringLiteral(" ") + ExchangeLog::mask() : QString());
            } else if (d->inAuth) {
                line = ExchangeLog::mask();
            }
        } else if (type == CURLINFO_HEADER_IN && d->inAuth && !line.startsWith(QLatin1String("334"))) {
            // 334 asks for the next step of the login; any other reply ends it, accepted or not,
            // and later commands are shown again.
            d->inAuth = false;
        }
        // The text after the code is the challenge itself, so only the code is shown.
        if (type == CURLINFO_HEADER_IN && line.startsWith(QLatin1String("334"))) line = QStringLiteral("334");
        report(d, line);
    }
    return 0;
}

} // namespace

// Accepts commas and semicolons mixed and drops empty pieces: "a; ,b" gives "a" and "b". The
// addresses themselves are not checked.
QStringList MailSender::splitAddresses(const QString &text)
{
    QStringList out;
    for (const QString &p : text.split(QRegularExpression(QStringLiteral("[,;]")))) {
        const QString t = p.trimmed();
        if (!t.isEmpty()) out << t;
    }
    return out;
}

// Returns the complete message with CR LF line ends: headers, then the text part, then one part
// per attachment that can be opened, each introduced by the boundary.
QByteArray MailSender::compose(const MailAccount &account, const MailMessage &m)
{
    // The parts are base64, whose alphabet has no underscore, so the boundary cannot turn up
    // inside one of them.
    const QByteArray boundary =
        "=_velmora_" + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + "_";
    QByteArray o;
    o += "Date: " + rfc2822(m.date) + "\r\n";
    o += "From: <" + account.from.toUtf8() + ">\r\n";
    QStringList to, cc;
    for (const QString &a : m.to) to << QLatin1Char('<') + a + QLatin1Char('>');
    for (const QString &a : m.cc) cc << QLatin1Char('<') + a + QLatin1Char('>');
    o += "To: " + to.join(QStringLiteral(", ")).toUtf8() + "\r\n";
    if (!cc.isEmpty()) o += "Cc: " + cc.join(QStringLiteral(", ")).toUtf8() + "\r\n";
    o += "Subject: " + headerText(m.subject) + "\r\n";
    // Made unique by the time in milliseconds and a random number, followed by the sender's
    // domain, the part after its "@".
    o += "Message-ID: <" + QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + '.' +
         QByteArray::number(QRandomGenerator::global()->generate(), 36) + '@' +
         account.from.section(QLatin1Char('@'), 1).toUtf8() + ">\r\n";
    o += "MIME-Version: 1.0\r\n";
    o += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    o += "This is a multi-part message in MIME format.\r\n";
    QString body = m.body;
    // Existing CR LF pairs are reduced to LF first; otherwise the second replacement would turn
    // them into CR CR LF.
    body.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    o += "--" + boundary + "\r\n";
    o += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    o += base64Lines(body.toUtf8());
    for (const QString &path : m.attachments) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString name = QFileInfo(path).fileName();
        o += "--" + boundary + "\r\n";
        o += "Content-Type: " + mimeType(path) + "; name=\"" + headerText(name) + "\"\r\n";
        o += "Content-Transfer-Encoding: base64\r\n";
        o += "Content-Disposition: attachment; filename=\"" + headerText(name) + "\"\r\n\r\n";
        o += base64Lines(f.readAll());
    }
    // The two closing hyphens mark the end of the last part.
    o += "--" + boundary + "--\r\n";
    return o;
}

// Tries the codes with a clear cause first, then the SMTP reply found in detail, then the general
// cases. code is a CURLcode as int, and only the code decides about success: CURLE_OK gives an
// empty text.
QString MailSender::failureText(int code, const QString &detail, const MailAccount &account, int timeoutSeconds)
{
    const QString servidor = account.host + QLatin1Char(':') + QString::number(account.port);
    switch (CURLcode(code)) {
    case CURLE_OK: return {};
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("No se encontró el servidor de correo %1: revise el nombre del servidor en la cuenta de "
                              "correo del usuario.")
            .arg(account.host);
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("El servidor de correo %1 no aceptó la conexión: revise el servidor y el puerto de correo "
                              "en la configuración.")
            .arg(servidor);
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("El servidor de correo %1 no respondió en %2 segundos: revise el servidor y el puerto de "
                              "correo en la configuración.")
            .arg(servidor)
            .arg(timeoutSeconds);
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("El servidor de correo %1 no aceptó el usuario o la clave de la cuenta %2: revise la "
                              "cuenta de correo del usuario.")
            .arg(servidor, account.user);
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("El servidor de correo %1 no ofrece conexión cifrada: la clave no se envió. Revise el "
                              "puerto de correo en la configuración.")
            .arg(servidor);
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        return QStringLiteral("El certificado del servidor de correo %1 no es de confianza: no se envió nada.").arg(servidor);
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("No se pudo establecer la conexión cifrada con el servidor de correo %1: revise el "
                              "puerto de correo en la configuración.")
            .arg(servidor);
    case CURLE_WEIRD_SERVER_REPLY:
        return QStringLiteral("El servidor %1 no respondió como un servidor de correo: revise el servidor y el puerto de "
                              "correo en la configuración.")
            .arg(servidor);
    default: break;
    }
    // Looked at before the closed-connection case below, because libcurl can report a refused
    // recipient as CURLE_SEND_ERROR and the sentence would then give the wrong cause.
    if (const int c = smtpCode(detail, "RCPT"))
        return QStringLiteral("El servidor de correo %1 rechazó un destinatario (código %2): revise las direcciones.")
            .arg(servidor)
            .arg(c);
    if (const int c = smtpCode(detail, "MAIL"))
        return QStringLiteral("El servidor de correo %1 rechazó el remitente %2 (código %3): revise la cuenta de correo "
                              "del usuario.")
            .arg(servidor, account.from)
            .arg(c);
    if (code == CURLE_GOT_NOTHING || code == CURLE_RECV_ERROR || code == CURLE_SEND_ERROR)
        return QStringLiteral("El servidor de correo %1 cerró la conexión sin recibir el correo.").arg(servidor);
    return QStringLiteral("No se pudo enviar el correo por el servidor %1.").arg(servidor);
}

bool MailSender::send(const MailAccount &account, const MailMessage &message,
                      const std::function<void(const QString &)> &status, QString *error)
{
    // Comes first, so that maskSecrets already knows the password when the first dialogue line or
    // error text passes through it.
    ExchangeLog::registerSecret(account.password);
    const CurlDiferido *cu = CurlDiferido::cargue();
    if (!cu) {
        ErrorLog::append(QStringLiteral("The mail client could not start: ") + CurlDiferido::error());
        if (error) *error = QStringLiteral("No se pudo iniciar el envío de correo en este equipo.");
        return false;
    }
    CURL *c = cu->easy_init();
    if (!c) {
        if (error) *error = QStringLiteral("No se pudo iniciar el envío de correo en este equipo.");
        return false;
    }
    const QByteArray url = (account.implicitTls() ? QByteArrayLiteral("smtps://") : QByteArrayLiteral("smtp://")) +
                           account.host.toUtf8() + ':' + QByteArray::number(account.port);
    const QByteArray user = account.user.toUtf8(), pass = account.password.toUtf8();
    const QByteArray from = '<' + account.from.toUtf8() + '>';
    cu->easy_setopt(c, CURLOPT_URL, url.constData());
    cu->easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    cu->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Makes encryption mandatory: if the server does not offer it, the transfer fails with
    // CURLE_USE_SSL_FAILED before the login instead of going on in clear.
    cu->easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    HttpClient::secureTransport(c);
    // An account without a user sends without logging in.
    if (!user.isEmpty()) {
        cu->easy_setopt(c, CURLOPT_USERNAME, user.constData());
        cu->easy_setopt(c, CURLOPT_PASSWORD, pass.constData());
    }
    cu->easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    struct curl_slist *rcpt = nullptr;
    QList<QByteArray> keep;
    // The envelope decides who receives the mail; the To and Cc headers are only text. The copies
    // therefore go into this list as well.
    for (const QString &a : message.to + message.cc) {
        keep << '<' + a.toUtf8() + '>';
        rcpt = cu->slist_append(rcpt, keep.last().constData());
    }
    cu->easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
    // Composed once, before connecting, so the attachments are read in full here and are held in
    // memory until the end.
    Upload up{compose(account, message), 0};
    cu->easy_setopt(c, CURLOPT_READFUNCTION, readCallback);
    cu->easy_setopt(c, CURLOPT_READDATA, &up);
    // Makes libcurl send a message taken from the read callback.
    cu->easy_setopt(c, CURLOPT_UPLOAD, 1L);
    // The setting limits the connection phase, and four times as much is allowed for the whole
    // delivery: with 30, that is 30 and 120 seconds.
    const int timeout = HttpClient::timeoutSeconds();
    cu->easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(timeout));
    cu->easy_setopt(c, CURLOPT_TIMEOUT, long(timeout * 4));
    // libcurl holds pointers to dlg, errbuf and up, so they stay in this scope until the transfer
    // is over.
    Dialog dlg{&status, false};
    char errbuf[CURL_ERROR_SIZE] = {0};
    cu->easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    cu->easy_setopt(c, CURLOPT_VERBOSE, 1L);
    cu->easy_setopt(c, CURLOPT_DEBUGFUNCTION, debugCorreo);
    cu->easy_setopt(c, CURLOPT_DEBUGDATA, &dlg);
    CURLcode rc = CURLE_OK;
    // rc is captured by reference and read right afterwards, so the transfer must have finished
    // when wait returns. The work may run on another thread, which is why report checks the
    // thread.
    dialogs().wait(QStringLiteral("Enviando el correo por el servidor %1:%2…").arg(account.host).arg(account.port),
                   [&] { rc = cu->easy_perform(c); });
    // The handle refers to the recipient list without copying it, so it is freed only after the
    // transfer.
    cu->slist_free_all(rcpt);
    cu->easy_cleanup(c);
    if (rc != CURLE_OK) {
        // libcurl's own words go to the error log; the person reads the cause in Spanish.
        QString detalle = QString::fromUtf8(cu->easy_strerror(rc));
        // errbuf is our own array, so its text is still there after the handle is gone. It carries
        // the SMTP reply code that failureText looks for.
        if (errbuf[0]) detalle += QStringLiteral(": ") + QString::fromUtf8(errbuf).trimmed();
        detalle = ExchangeLog::maskSecrets(detalle);
        ErrorLog::append(QStringLiteral("SMTP ") + account.host + QLatin1Char(':') + QString::number(account.port) +
                         QStringLiteral(": ") + detalle);
        if (error) *error = ExchangeLog::maskSecrets(failureText(int(rc), detalle, account, timeout));
        return false;
    }
    return true;
}

// Lists the direct recipients first and then the copies, in the order given.
QString MailSender::sentText(const MailMessage &message)
{
    return QStringLiteral("Correo enviado a ") + (message.to + message.cc).join(QStringLiteral(", ")) + QLatin1Char('.');
}
