/*
 * Performs blocking HTTPS exchanges over libcurl and renders them as text for the log or for the
 * person. A call starts in send, which builds the header lines, lets the caller's hook change
 * them, repairs them with normalise and runs perform once per hop with whatever is left of a
 * single time budget. perform turns the lines into libcurl options, while the callbacks fill the
 * HttpResponse during the transfer. Redirections are followed by send and not by libcurl, so the
 * origin can be checked and the lines rebuilt. The libcurl functions are reached through
 * CurlDiferido, whose cargue() has to give a table before a handle can be made.
 */
#include "platform/httpclient.h"
#include "platform/appsettings.h"
#include "platform/curldiferido.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>


namespace {

// Lower-cased so that callers can compare with plain literals: "Content-Length: 5" gives
// "content-length". A line without a colon gives an empty name, which matches none of them.
QByteArray headerName(const QByteArray &line)
{
    const int c = line.indexOf(':');
    return c < 0 ? QByteArray() : line.left(c).trimmed().toLower();
}

// These methods get a Content-Length line even when the body is empty. The comparison is exact, so
// callers pass the method in upper case.
bool methodHasBody(const QByteArray &m)
{
    return m == "POST" || m == "PUT" || m == "PATCH";
}

// State that debugCallback and writeCallback share during one transfer. It lives on perform's
// stack, so it is valid only until easy_perform returns.
struct Transfer
{
    // Not owned: the response that perform's caller passed in.
    HttpResponse *resp;
    // Request line and headers as libcurl reported them, without the line ends and the closing
    // blank line.
    QList<QByteArray> sent;
    // While false, the response keeps the lines that were asked for instead of the reported ones.
    bool sawHeaderOut = false;
    qint64 limit = 0;       // largest body accepted
    // Tells a stop at our own limit from another write error, since libcurl reports both with the
    // same code.
    bool tooLarge = false;
};

// Collects libcurl's information texts as progress lines and the outgoing header block as the
// lines really sent. The data has no terminating zero, hence the explicit size.
int debugCallback(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    const QByteArray chunk(data, qsizetype(size));
    if (type == CURLINFO_TEXT) {
        const QString line = QString::fromUtf8(chunk).trimmed();
        if (!line.isEmpty()) t->resp->progress << line;
    } else if (type == CURLINFO_HEADER_OUT) {
        // A new block replaces the previous one, so only the last request remains.
        t->sent.clear();
        for (const QByteArray &l : chunk.split('\n')) {
            const QByteArray s = l.endsWith('\r') ? l.chopped(1) : l;
            if (!s.isEmpty()) t->sent << s;
        }
        t->sawHeaderOut = true;
    }
    return 0;
}

// libcurl hands over one complete header line per call. Returning anything but the full count
// would abort the transfer.
size_t headerCallback(char *data, size_t size, size_t n, void *user)
{
    auto *r = static_cast<HttpResponse *>(user);
    QByteArray line(data, qsizetype(size * n));
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    // A status line opens a new header block: after an interim answer such as 100 Continue, the
    // headers kept are those of the answer that follows.
    if (line.startsWith("HTTP/")) {
        r->headers.clear();
        const QList<QByteArray> parts = line.split(' ');
        // For "HTTP/1.1 404 Not Found" the first two parts have 8 and 3 characters, so with two
        // blanks the reason starts at 13: "Not Found".
        r->reason = parts.size() > 2 ? line.mid(parts[0].size() + parts[1].size() + 2) : QByteArray();
    } else if (!line.isEmpty()) {
        const int c = line.indexOf(':');
        // Repeated headers are all kept in order of arrival; a line with no name before the colon
        // is dropped.
        if (c > 0) r->headers.append({line.left(c).trimmed(), line.mid(c + 1).trimmed()});
    }
    return size * n;
}

// Receives the decoded body; past the limit the transfer stops (a short count aborts it).
size_t writeCallback(char *data, size_t size, size_t n, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    const qint64 len = qint64(size * n);
    // Checked before appending, so the body never grows past the limit; a body of exactly the
    // limit is accepted.
    if (t->resp->body.size() + len > t->limit) {
        t->tooLarge = true;
        return 0;
    }
    t->resp->body.append(data, qsizetype(len));
    return size * n;
}

// Groups libcurl's codes into the few causes the person is told about; a code not listed becomes
// Other.
HttpFailure failureOf(CURLcode rc, bool tooLarge)
{
    switch (rc) {
    case CURLE_OK: return HttpFailure::None;
    case CURLE_OPERATION_TIMEDOUT: return HttpFailure::Timeout;
    case CURLE_FILESIZE_EXCEEDED: return HttpFailure::TooLarge;
    // This is the code libcurl gives when writeCallback returns a short count, so the flag decides
    // whether size was the reason.
    case CURLE_WRITE_ERROR: return tooLarge ? HttpFailure::TooLarge : HttpFailure::Other;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR: return HttpFailure::Certificate;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR: return HttpFailure::Connection;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE: return HttpFailure::Closed;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return HttpFailure::Address;
    default: return HttpFailure::Other;
    }
}

// Makes the list well formed: request line first, a Host line, Content-Length = body bytes.
QList<QByteArray> normalise(const HttpRequest &req, QList<QByteArray> lines, const QByteArray &method,
                            const QByteArray &body, const QString &url)
{
    // Accepts only HTTP/1.0 and 1.1 and a target without blanks. When the first line is something
    // else, for instance a header because the hook left only headers, a request line is put before
    // it.
    static const QRegularExpression reqLine(QStringLiteral("^[A-Za-z]+ \\S+ HTTP/1\\.[01]$"));
    if (lines.isEmpty() || !reqLine.match(QString::fromLatin1(lines.first())).hasMatch())
        lines.prepend(method + ' ' + HttpClient::pathOf(url).toUtf8() + " HTTP/1.1");
    bool host = false, length = false;
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray n = headerName(lines[i]);
        if (n == "host") host = true;
        if (n == "content-length") {
            // Whatever length the hook wrote is overwritten: the count has to match the bytes
            // sent, or the server would wait for more or cut the body short.
            lines[i] = "Content-Length: " + QByteArray::number(body.size());
            length = true;
        }
    }
    if (!host) lines.insert(1, "Host: " + HttpClient::hostOf(url).toUtf8());
    // Taken from the line and not from the method parameter, because the hook may have changed the
    // method.
    const QByteArray m = lines.first().left(lines.first().indexOf(' ')).toUpper();
    if (!length && (methodHasBody(m) || !body.isEmpty()))
        lines << "Content-Length: " + QByteArray::number(body.size());
    Q_UNUSED(req);
    return lines;
}

bool sameOrigin(const QString &a, const QString &b)
{
    const QUrl ua(a), ub(b);
    return ua.scheme().compare(ub.scheme(), Qt::CaseInsensitive) == 0 &&
           ua.host().compare(ub.host(), Qt::CaseInsensitive) == 0 && ua.port(443) == ub.port(443);
}

// One request without redirections, given timeoutMs milliseconds.
void perform(const QString &url, const QList<QByteArray> &lines, const QByteArray &body, qint64 timeoutMs,
             HttpResponse &resp, QString *redirect)
{
    // Starts clean on each hop, so send has to save the earlier progress lines itself. The early
    // returns below leave transportOk false and set a failure and a text.
    resp = HttpResponse();
    resp.sentLines = lines;
    if (!url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        resp.error = QStringLiteral("Only https addresses are accepted: ") + url;
        resp.failure = HttpFailure::Address;
        return;
    }
    // Earlier hops may have used up the budget. Zero must not reach libcurl either, where it means
    // no time limit.
    if (timeoutMs <= 0) {
        resp.error = QStringLiteral("Operation timed out before the request was sent");
        resp.failure = HttpFailure::Timeout;
        return;
    }
    const CurlDiferido *cu = CurlDiferido::cargue();
    if (!cu) {
        resp.error = QStringLiteral("The HTTP client could not start: ") + CurlDiferido::error();
        resp.failure = HttpFailure::Other;
        return;
    }
    CURL *c = cu->easy_init();
    if (!c) {
        resp.error = QStringLiteral("The HTTP client could not start");
        resp.failure = HttpFailure::Other;
        return;
    }
    const QByteArray first = lines.first();
    // A normalised line "POST /a HTTP/1.1" gives the method, target and version; value() yields an
    // empty text for a missing part.
    const QList<QByteArray> rl = first.split(' ');
    const QByteArray method = rl.value(0).toUpper();
    const QByteArray target = rl.value(1);
    const QByteArray version = rl.value(2);

    const QByteArray urlBytes = url.toUtf8();
    cu->easy_setopt(c, CURLOPT_URL, urlBytes.constData());
    cu->easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    // With this off, a redirection comes back as an ordinary answer and send decides about it.
    cu->easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    cu->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Sends the target exactly as the request line has it, even when the hook made it differ from
    // the path of the address.
    cu->easy_setopt(c, CURLOPT_REQUEST_TARGET, target.constData());
    cu->easy_setopt(c, CURLOPT_HTTP_VERSION, version == "HTTP/1.0" ? CURL_HTTP_VERSION_1_0 : CURL_HTTP_VERSION_1_1);
    // A GET that carries a body falls through to the last branch, where it is set up as a POST
    // whose method name is then replaced.
    if (method == "GET" && body.isEmpty()) {
        cu->easy_setopt(c, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        cu->easy_setopt(c, CURLOPT_NOBODY, 1L);
    } else {
        cu->easy_setopt(c, CURLOPT_POST, 1L);
        // libcurl does not copy these bytes, so body must stay unchanged until easy_perform
        // returns. The explicit size lets the body contain zero bytes.
        cu->easy_setopt(c, CURLOPT_POSTFIELDS, body.constData());
        cu->easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
        if (method != "POST") cu->easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.constData());
    }

    // Exactly our lines: every header libcurl would add by itself is switched off unless the
    // list names it.
    struct curl_slist *hl = nullptr;
    // Lower-case names of the headers in the list, consulted below to see which of libcurl's own
    // must be silenced.
    QSet<QByteArray> named;
    for (int i = 1; i < lines.size(); ++i) {
        QByteArray l = lines[i];
        named.insert(headerName(l));
        const int colon = l.indexOf(':');
        // libcurl reads "X-A:" with no value as an order to remove the header; "X-A;" is its
        // notation for sending the header empty.
        if (colon > 0 && l.mid(colon + 1).trimmed().isEmpty()) l = l.left(colon) + ';'; // empty value
        hl = cu->slist_append(hl, l.constData());
    }
    // Here the removing form is wanted: "Expect:" with nothing after it keeps libcurl from adding
    // that header.
    for (const char *n : {"Host", "Accept", "Expect", "Content-Type", "User-Agent", "Accept-Encoding",
                          "Transfer-Encoding", "Content-Length", "Connection"}) {
        if (!named.contains(QByteArray(n).toLower())) hl = cu->slist_append(hl, (QByteArray(n) + ':').constData());
    }
    cu->easy_setopt(c, CURLOPT_HTTPHEADER, hl);
    cu->easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "gzip, deflate"); // decoding; the header is ours

    HttpClient::secureTransport(c);
    // Both limits get the time left, so neither connecting nor the whole hop can outlast the
    // call's budget.
    cu->easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(timeoutMs));
    cu->easy_setopt(c, CURLOPT_TIMEOUT_MS, long(timeoutMs));
    // The cap is applied twice: libcurl refuses a declared length above it, and writeCallback
    // counts the decoded bytes, which also covers answers that declare no length or are
    // compressed.
    const qint64 limit = HttpClient::maxAnswerBytes();
    cu->easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limit)); // a declared length past the cap

    // libcurl keeps pointers to t, errbuf and resp, so they have to outlive the transfer.
    Transfer t{&resp, {}, false, limit, false};
    char errbuf[CURL_ERROR_SIZE] = {0};
    cu->easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    // The debug callback is called only in verbose mode; without it there would be no progress
    // lines and no record of the sent headers.
    cu->easy_setopt(c, CURLOPT_VERBOSE, 1L);
    cu->easy_setopt(c, CURLOPT_DEBUGFUNCTION, debugCallback);
    cu->easy_setopt(c, CURLOPT_DEBUGDATA, &t);
    cu->easy_setopt(c, CURLOPT_HEADERFUNCTION, headerCallback);
    cu->easy_setopt(c, CURLOPT_HEADERDATA, &resp);
    cu->easy_setopt(c, CURLOPT_WRITEFUNCTION, writeCallback);
    cu->easy_setopt(c, CURLOPT_WRITEDATA, &t);

    const CURLcode rc = cu->easy_perform(c);
    long status = 0;
    // Read even after a failure: a transfer cut halfway may already have a status, which
    // exchangeText prints.
    cu->easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    resp.status = int(status);
    if (t.sawHeaderOut) resp.sentLines = t.sent;
    if (rc != CURLE_OK) {
        resp.transportOk = false;
        resp.failure = failureOf(rc, t.tooLarge);
        resp.error = QString::fromUtf8(cu->easy_strerror(rc));
        // The buffer holds the detail of this particular failure and stays empty when libcurl has
        // none to add.
        if (errbuf[0]) resp.error += QStringLiteral(": ") + QString::fromUtf8(errbuf).trimmed();
        if (resp.failure == HttpFailure::TooLarge)
            resp.error = QStringLiteral("Answer larger than %1 bytes").arg(limit);
        resp.body.clear(); // a cut answer is no answer
    } else {
        resp.transportOk = true;
        char *loc = nullptr;
        // With redirections off, libcurl gives here the absolute address it would have gone to.
        // The text belongs to the handle, so it is copied before the clean-up.
        if (redirect && cu->easy_getinfo(c, CURLINFO_REDIRECT_URL, &loc) == CURLE_OK && loc)
            *redirect = QString::fromUtf8(loc);
    }
    // The handle only refers to the header list, so it is freed after the transfer and not
    // earlier.
    cu->slist_free_all(hl);
    cu->easy_cleanup(c);
}

} // namespace

// The first match wins when a header is repeated. An absent header and one with an empty value
// give the same result.
QByteArray HttpResponse::header(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) return h.second;
    return {};
}

// The seconds come from the response, where send stores the time given to the call; the size limit
// is read from the settings at this moment.
QString HttpResponse::failureText() const
{
    switch (failure) {
    case HttpFailure::None: return {};
    case HttpFailure::Timeout: return QStringLiteral("El servicio no respondió en %1 segundos.").arg(timeoutSeconds);
    case HttpFailure::TooLarge:
        return QStringLiteral("La respuesta del servicio supera el tamaño permitido (%1 bytes).").arg(HttpClient::maxAnswerBytes());
    case HttpFailure::Certificate: return QStringLiteral("El certificado del servicio no es de confianza.");
    case HttpFailure::Connection: return QStringLiteral("No se pudo establecer la conexión con el servicio.");
    case HttpFailure::Closed: return QStringLiteral("El servicio cerró la conexión sin responder.");
    case HttpFailure::Address: return QStringLiteral("La dirección del servicio no es válida (debe ser https).");
    case HttpFailure::Other: break;
    }
    return QStringLiteral("La comunicación con el servicio falló.");
}

QString HttpClient::caBundle()
{
    return AppSettings::value(caBundleKey()).toString();
}

// A missing, non-numeric, zero or negative setting falls back to 30.
int HttpClient::timeoutSeconds()
{
    bool ok = false;
    const int v = AppSettings::value(timeoutKey()).toString().toInt(&ok);
    return ok && v > 0 ? v : 30;
}

// The fallback, 64 shifted left by 20, is 67,108,864 bytes. It applies to a missing, non-numeric,
// zero or negative setting.
qint64 HttpClient::maxAnswerBytes()
{
    bool ok = false;
    const qint64 v = AppSettings::value(maxAnswerKey()).toString().toLongLong(&ok);
    return ok && v > 0 ? v : qint64(64) << 20;
}

// Must run on a handle before its transfer starts. Host level 2 makes libcurl require that the
// certificate names the host being contacted.
void HttpClient::secureTransport(void *handle)
{
    const CurlDiferido *cu = CurlDiferido::cargue();
    if (!cu) return;
    CURL *c = static_cast<CURL *>(handle);
    cu->easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    cu->easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    cu->easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    // libcurl keeps its own copy of the text.
    const QByteArray ca = caBundle().toLocal8Bit();
    // With no bundle configured libcurl's defaults stay. With one, the certificate directory is
    // cleared so that it is not consulted beside the bundle.
    if (!ca.isEmpty()) {
        cu->easy_setopt(c, CURLOPT_CAINFO, ca.constData());
        cu->easy_setopt(c, CURLOPT_CAPATH, nullptr);
    }
}

QString HttpClient::hostOf(const QString &url)
{
    const int s = url.indexOf(QLatin1String("//"));
    if (s < 0) return {};
    const int e = url.indexOf(QLatin1Char('/'), s + 2);
    QString h = e < 0 ? url.mid(s + 2) : url.mid(s + 2, e - s - 2);
    const int q = h.indexOf(QLatin1Char('?'));
    // Cut before looking for "@", so that one inside the query is not taken for the end of the
    // user information.
    if (q >= 0) h.truncate(q);
    const int at = h.lastIndexOf(QLatin1Char('@'));
    return at >= 0 ? h.mid(at + 1) : h;
}

QString HttpClient::pathOf(const QString &url)
{
    const int s = url.indexOf(QLatin1String("//"));
    if (s < 0) return QStringLiteral("/");
    const int e = url.indexOf(QLatin1Char('/'), s + 2);
    if (e < 0) {
        const int q = url.indexOf(QLatin1Char('?'), s + 2);
        return q < 0 ? QStringLiteral("/") : QStringLiteral("/") + url.mid(q);
    }
    return url.mid(e);
}

// Gives a whole header line, ready for extraHeaders. The pair is encoded as UTF-8 first: user "ab"
// with password "c" ends in "YWI6Yw==".
QByteArray HttpClient::basicAuthorization(const QString &user, const QString &password)
{
    return "Authorization: Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64();
}

// Empty fields produce no line at all. The caller's extra headers go last and are not checked
// against the ones already present.
QList<QByteArray> HttpClient::ownLines(const HttpRequest &r)
{
    QList<QByteArray> l;
    const QByteArray m = r.method.toUpper();
    l << m + ' ' + pathOf(r.url).toUtf8() + " HTTP/1.1";
    l << "Host: " + hostOf(r.url).toUtf8();
    if (!r.userAgent.isEmpty()) l << "User-Agent: " + r.userAgent;
    if (!r.accept.isEmpty()) l << "Accept: " + r.accept;
    if (r.acceptCompressed) l << "Accept-Encoding: gzip, deflate";
    if (!r.contentType.isEmpty()) l << "Content-Type: " + r.contentType;
    if (methodHasBody(m) || !r.body.isEmpty()) l << "Content-Length: " + QByteArray::number(r.body.size());
    l << r.extraHeaders;
    return l;
}

HttpResponse HttpClient::send(const HttpRequest &request)
{
    QList<QByteArray> lines = ownLines(request);
    // Runs before normalise, so a hook may omit the Host line or leave a stale length and the
    // request still goes out well formed.
    if (request.beforeHeaderSend) request.beforeHeaderSend(lines);
    QString url = request.url;
    QByteArray body = request.body;
    lines = normalise(request, lines, request.method.toUpper(), body, url);
    const qint64 timeoutMs = qint64(request.timeoutSeconds > 0 ? request.timeoutSeconds : timeoutSeconds()) * 1000;
    QElapsedTimer clock; // one time-out for the whole call, every redirection included
    clock.start();

    HttpResponse resp;
    QStringList earlier;
    // hop counts the redirections already followed: with maxRedirects 2 there are at most three
    // requests, and with 0 the redirection itself is the answer returned.
    for (int hop = 0;; ++hop) {
        QString redirect;
        perform(url, lines, body, timeoutMs - clock.elapsed(), resp, &redirect);
        // perform has reset the response, so the lines of earlier hops are put back in front.
        resp.progress = earlier + resp.progress;
        const bool isRedirect = resp.transportOk && (resp.status == 301 || resp.status == 302 ||
                                                     resp.status == 303 || resp.status == 307 || resp.status == 308);
        resp.timeoutSeconds = int(timeoutMs / 1000);
        if (!isRedirect || redirect.isEmpty() || hop >= request.maxRedirects) break;
        // The lines may carry credentials for this host, so they are not repeated to another one;
        // the caller receives the redirection answer as it is.
        if (!sameOrigin(url, redirect)) {
            resp.progress << QStringLiteral("Redirect to another host not followed: ") + redirect;
            break;
        }
        earlier = resp.progress;
        earlier << QStringLiteral("Redirected to ") + redirect;
        // Method and version come from the line just sent, so what the hook chose carries over to
        // the next hop.
        QByteArray method = lines.first().left(lines.first().indexOf(' '));
        const QByteArray version = lines.first().mid(lines.first().lastIndexOf(' ') + 1);
        // 303 turns any method into GET, 301 and 302 only a POST; 307 and 308 repeat the method
        // and the body.
        const bool toGet = resp.status == 303 || ((resp.status == 301 || resp.status == 302) && method == "POST");
        QList<QByteArray> next;
        if (toGet) {
            method = "GET";
            body.clear();
        }
        next << method + ' ' + pathOf(redirect).toUtf8() + ' ' + version;
        // The other lines, Host included, stay valid because the origin is the same. The two that
        // describe the body are dropped when the body is.
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray n = headerName(lines[i]);
            if (toGet && (n == "content-length" || n == "content-type")) continue;
            next << lines[i];
        }
        lines = next;
        url = redirect;
    }
    return resp;
}

// The items x and a,b become x,"a,b". The test up to 0x20 covers the blank and the control
// characters below it; an empty item stays empty, without quotes.
QString commaText(const QStringList &items)
{
    QStringList out;
    for (const QString &s : items) {
        bool quote = false;
        for (const QChar ch : s)
            if (ch.unicode() <= 0x20 || ch == QLatin1Char(',') || ch == QLatin1Char('"')) {
                quote = true;
                break;
            }
        if (quote) {
            QString q = s;
            q.replace(QLatin1Char('"'), QLatin1String("\"\""));
            out << QLatin1Char('"') + q + QLatin1Char('"');
        } else {
            out << s;
        }
    }
    return out.join(QLatin1Char(','));
}

QString exchangeText(const QString &title, const HttpResponse &r)
{
    static const QString crlf = QStringLiteral("\r\n");
    QString t = title + crlf;
    QStringList lines;
    for (const QByteArray &l : r.sentLines) lines << QString::fromUtf8(l);
    t += crlf + QStringLiteral("Headers:") + commaText(lines);
    for (const QString &p : r.progress) t += crlf + p;
    // A failed call ends the record here: there is no body to show, but a status may have arrived
    // before the failure.
    if (!r.transportOk) {
        t += crlf + QStringLiteral("Request failed: Error: ") + r.error + QStringLiteral(" - ") +
             QString::number(r.status) + QLatin1Char(' ') + QString::fromUtf8(r.reason);
        return t;
    }
    t += crlf + QStringLiteral("Request done, StatusCode ") + QString::number(r.status);
    const QString ct = QString::fromUtf8(r.contentType());
    // The type is judged by fragments, so "application/soap+xml" and "application/javascript"
    // count as text. A missing type does not.
    const bool textual = ct.contains(QLatin1String("text/")) || ct.contains(QLatin1String("xml")) ||
                         ct.contains(QLatin1String("json")) || ct.contains(QLatin1String("java"));
    if (r.status == 401 || textual)
        t += crlf + QString::fromUtf8(r.body);
    else
        t += crlf + QStringLiteral("<Non-textual content received: ") + ct + QLatin1Char('>');
    return t;
}
