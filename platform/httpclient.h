#pragma once
// The one HTTPS client of the program (libcurl). The client builds its own request line and
// headers; a caller's hook may replace the whole list, and exactly that list goes on the wire
// (no Expect, Accept or Content-Type added behind it). Content-Length always counts the bytes
// of the body. Server certificates are always verified against the CA bundle of the settings.
// The time-out (a setting) covers the whole call, redirections included, and the answer is
// capped at a size of the settings (decoded bytes, so a compressed answer is bounded too).
// Only https: addresses are accepted.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

struct HttpRequest
{
    QByteArray method = "POST";
    QString url;       // where to connect: https://host[:port]/path?query
    QByteArray body;   // sent as these bytes

    // The client's own headers (used when no hook replaces them).
    QByteArray userAgent = "Mozilla/4.0";
    QByteArray accept = "*/*";
    QByteArray contentType;            // empty: no Content-Type line
    bool acceptCompressed = true;      // "Accept-Encoding: gzip, deflate" and decoding
    QList<QByteArray> extraHeaders;    // appended to the client's own headers

    // Called with the lines the client is about to send (request line first); it may change or
    // replace the whole list.
    std::function<void(QList<QByteArray> &lines)> beforeHeaderSend;

    // Redirections followed, only to the same scheme, host and port.
    int maxRedirects = 0;
    // Seconds for the whole call; 0 takes the installation setting (default 30).
    int timeoutSeconds = 0;
};

// Why a call got no usable answer at transport level.
enum class HttpFailure { None, Address, Connection, Closed, Certificate, Timeout, TooLarge, Other };

struct HttpResponse
{
    bool transportOk = false;       // false: no answer (connection, TLS, time-out, refused URL)
    QString error;                  // the transport's own text (English): for the log only
    HttpFailure failure = HttpFailure::None;
    int timeoutSeconds = 0;         // the time-out the call was given
    int status = 0;
    QByteArray reason;
    QList<QPair<QByteArray, QByteArray>> headers; // of the final answer
    QByteArray body;                // decoded
    QList<QByteArray> sentLines;    // request line and headers as sent (last request)
    QStringList progress;           // the transport's progress lines

    QByteArray header(const QByteArray &name) const; // case-insensitive, empty when absent
    QByteArray contentType() const { return header("Content-Type"); }
    bool ok() const { return transportOk && (status == 200 || status == 201); }
    // Why no answer came, as a sentence for the person ("El servicio no respondió en 30
    // segundos."); empty when an answer arrived.
    QString failureText() const;
};

class HttpClient
{
public:
    // Installation settings: CA bundle file (empty: the system's) and time-out in seconds.
    static QString caBundleKey() { return QStringLiteral("HttpCaBundle"); }
    static QString timeoutKey() { return QStringLiteral("HttpTimeout"); }
    // Largest answer body accepted, in bytes (default 64 MiB); a larger one fails the call.
    static QString maxAnswerKey() { return QStringLiteral("HttpMaxAnswer"); }
    static QString caBundle();
    static int timeoutSeconds();
    static qint64 maxAnswerBytes();

    // The TLS set-up every libcurl handle of the program uses (TLS 1.2 or later, peer and host
    // verified against the CA bundle of the settings). handle is a CURL *.
    static void secureTransport(void *handle);

    // The request line and headers the client would send for the request.
    static QList<QByteArray> ownLines(const HttpRequest &request);

    // Synchronous exchange.
    static HttpResponse send(const HttpRequest &request);

    // "Authorization: Basic " + base64(user:password).
    static QByteArray basicAuthorization(const QString &user, const QString &password);
    // Host and path of an address ("https://h:1/a/b?c" gives "h:1" and "/a/b?c"; "/" when none).
    static QString hostOf(const QString &url);
    static QString pathOf(const QString &url);
};

// The text an exchange adds to its log record: the title (followed by a line break), then the
// headers as one comma text, the progress lines, the outcome and, when textual (or status
// 401), the answer body. Masking happens when the record is written (ExchangeLog).
QString exchangeText(const QString &title, const HttpResponse &response);

// Delphi-style comma text: items joined by ",", an item holding a blank, a comma, a double
// quote or a control character enclosed in double quotes, inner quotes doubled.
QString commaText(const QStringList &items);
