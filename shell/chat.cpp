/*
 * Talks to a chat assistant over HTTP with JSON bodies. Sesion::actual gathers address, user and
 * password from the settings and the running program; ingrese logs in and keeps the token in
 * m_token, and pregunte sends a question with that token. Both go through envie, which makes the
 * call, turns failures into a readable error and hands good answers to token or partes. Those use
 * Lector to pull string members out of the JSON, and marcado turns an answer part into HTML.
 */
#include "shell/chat.h"

#include "platform/appsettings.h"
#include "platform/outsideexchange.h"
#include "platform/textwriters.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <functional>

namespace {
// A small JSON reader that walks the document in order and hands every member whose value is
// a string to `miembro` (name, decoded value). False on malformed input.
class Lector
{
public:
    Lector(const QString &t, std::function<void(const QString &, const QString &)> f) : m_t(t), m_f(std::move(f)) {}
    // False also when anything but blanks follows the value. Members are handed out while reading,
    // so some may have been delivered before an error is found; callers collect into a local and
    // use it only on true.
    bool lea()
    {
        blancos();
        if (!valor()) return false;
        blancos();
        return m_i == m_t.size();
    }

private:
    void blancos()
    {
        while (m_i < m_t.size() && (m_t[m_i] == u' ' || m_t[m_i] == u'\t' || m_t[m_i] == u'\r' || m_t[m_i] == u'\n')) ++m_i;
    }
    bool cadena(QString &s)
    {
        if (m_i >= m_t.size() || m_t[m_i] != u'"') return false;
        ++m_i;
        while (m_i < m_t.size()) {
            const QChar c = m_t[m_i++];
            if (c == u'"') return true;
            if (c != u'\\') {
                s += c;
                continue;
            }
            if (m_i >= m_t.size()) return false;
            const QChar e = m_t[m_i++];
            switch (e.unicode()) {
            case '"': s += u'"'; break;
            case '\\': s += u'\\'; break;
            case '/': s += u'/'; break;
            case 'b': s += u'\b'; break;
            case 'f': s += u'\f'; break;
            case 'n': s += u'\n'; break;
            case 'r': s += u'\r'; break;
            case 't': s += u'\t'; break;
            case 'u': {
                if (m_i + 4 > m_t.size()) return false;
                bool ok = false;
                const ushort u = m_t.mid(m_i, 4).toUShort(&ok, 16);
                if (!ok) return false;
                // Each escape gives one UTF-16 unit: 00f1 becomes ñ, and a character beyond 16
                // bits arrives as two escapes whose halves join up in s.
                s += QChar(u);
                m_i += 4;
                break;
            }
            default: return false;
            }
        }
        return false;
    }
    // Reads one value of any kind and calls itself for nested ones. The name is passed only for
    // object members, so strings at the root or directly in an array are checked but not reported:
    // in {"parts":["x",{"text":"a"}]} only text with a is.
    bool valor(const QString &nombre = {})
    {
        blancos();
        if (m_i >= m_t.size()) return false;
        const QChar c = m_t[m_i];
        if (c == u'"') {
            QString s;
            if (!cadena(s)) return false;
            if (!nombre.isNull()) m_f(nombre, s);
            return true;
        }
        if (c == u'{') {
            ++m_i;
            blancos();
            // An empty object is settled here, because the loop demands a name; that is also why a
            // comma right before the closing brace fails.
            if (m_i < m_t.size() && m_t[m_i] == u'}') return ++m_i, true;
            for (;;) {
                blancos();
                QString k;
                if (!cadena(k)) return false;
                blancos();
                if (m_i >= m_t.size() || m_t[m_i] != u':') return false;
                ++m_i;
                if (!valor(k)) return false;
                blancos();
                if (m_i < m_t.size() && m_t[m_i] == u',') { ++m_i; continue; }
                if (m_i < m_t.size() && m_t[m_i] == u'}') return ++m_i, true;
                return false;
            }
        }
        if (c == u'[') {
            ++m_i;
            blancos();
            if (m_i < m_t.size() && m_t[m_i] == u']') return ++m_i, true;
            for (;;) {
                if (!valor()) return false;
                blancos();
                if (m_i < m_t.size() && m_t[m_i] == u',') { ++m_i; continue; }
                if (m_i < m_t.size() && m_t[m_i] == u']') return ++m_i, true;
                return false;
            }
        }
        // number, true, false, null
        const qsizetype inicio = m_i;
        while (m_i < m_t.size() && (m_t[m_i].isLetterOrNumber() || m_t[m_i] == u'-' || m_t[m_i] == u'+' || m_t[m_i] == u'.'))
            ++m_i;
        const QString w = m_t.mid(inicio, m_i - inicio);
        if (w == QLatin1String("true") || w == QLatin1String("false") || w == QLatin1String("null")) return true;
        bool ok = false;
        w.toDouble(&ok);
        // An empty word, as left by a stray sign such as # or a closing bracket after a comma,
        // fails here as not a number.
        return ok;
    }
    // Held by reference: the caller's string must outlive the reader, so do not pass a temporary.
    const QString &m_t;
    std::function<void(const QString &, const QString &)> m_f;
    qsizetype m_i = 0;
};

QString texto(const QByteArray &b)
{
    return QString::fromUtf8(b);
}
} // namespace

QString TChat::url_base()
{
    QString u = AppSettings::value(clave_url()).toString().trimmed();
    // envie joins the operation's path straight onto this, hence the final slash; an empty setting
    // stays empty so that envie can report it.
    if (!u.isEmpty() && !u.endsWith(QLatin1Char('/'))) u += QLatin1Char('/');
    return u;
}

QString TChat::instalacion()
{
    return AppSettings::value(clave_instalacion()).toString().trimmed();
}

int TChat::espera()
{
    bool ok = false;
    const int s = AppSettings::value(clave_espera()).toString().toInt(&ok);
    // In seconds: 46 or more is taken as it is, while 45, 30 or text that is not a number gives
    // 60.
    return ok && s > 45 ? s : 60;
}

QByteArray TChat::cuerpo_login(const QString &ruta, const QString &usuario, const QString &clave)
{
    const QString t = QStringLiteral("{ \"ruta\":") + JsonWriter::quote(ruta) + QStringLiteral(",\r\n\"user\":") +
                      JsonWriter::quote(usuario) + QStringLiteral(",\"password\":") + JsonWriter::quote(clave) +
                      QStringLiteral(" }");
    return t.toUtf8();
}

QString TChat::ruta_operacion(Alcance a)
{
    return a == Alcance::Datos ? QStringLiteral("chatBot") : QStringLiteral("chatBot/gemini");
}

QByteArray TChat::cuerpo_pregunta(Alcance a, const QString &remitente, const QString &modulo, const QStringList &lineas,
                                  const QString &ruta)
{
    // For module Ventas and the lines a and b, a Datos question reads Ventas:ab. The lines are
    // joined without a separator, so any break must come inside them.
    QString mensaje = a == Alcance::Error ? QStringLiteral("ERRORES:") : modulo + QLatin1Char(':');
    for (const QString &l : lineas) mensaje += Tfdm::Htmlencode(l);
    if (a == Alcance::Manual) mensaje += QStringLiteral(" segun el manual de ") + modulo + QStringLiteral(" de Velmora");
    QString t = QStringLiteral("{ \"sender\":") + JsonWriter::quote(remitente) + QStringLiteral(",\r\n\"message\":") +
                JsonWriter::quote(mensaje);
    if (a == Alcance::Datos) t += QStringLiteral(",\"metadata\":{\"ruta\":") + JsonWriter::quote(ruta) + QLatin1Char('}');
    t += QLatin1Char('}');
    return t.toUtf8();
}

bool TChat::partes(const QByteArray &respuesta, QStringList &partes)
{
    QStringList r;
    const QString t = texto(respuesta);
    Lector l(t, [&](const QString &k, const QString &v) {
        if (k == QLatin1String("text")) r << v;
    });
    // On malformed JSON the caller's list keeps its earlier content; valid JSON without text
    // members gives true and an empty list.
    if (!l.lea()) return false;
    partes = r;
    return true;
}

bool TChat::sin_texto(const QStringList &partes)
{
    for (const QString &p : partes)
        if (!p.trimmed().isEmpty()) return false;
    return true;
}

QString TChat::token(const QByteArray &respuesta)
{
    QString token;
    bool hallado = false;
    const QString t = texto(respuesta);
    Lector l(t, [&](const QString &k, const QString &v) {
        // The first token wins even if it is empty, which is why a flag and not the text is
        // tested.
        if (!hallado && k == QLatin1String("token")) {
            token = v;
            hallado = true;
        }
    });
    if (!l.lea()) return {};
    return token;
}

QString TChat::marcado(const QString &parte)
{
    // Escaped first, so the tags added below are the only live ones in the result.
    QString t = parte.toHtmlEscaped();
    // Pairs of "**": the text between them bold; an unpaired one stays as typed.
    QString r;
    qsizetype i = 0;
    for (;;) {
        // In "a **b** c" the pairs are found at 2 and 5: positions 0 and 1 are copied, position 4
        // goes bold, and the search resumes at 7.
        const qsizetype a = t.indexOf(QLatin1String("**"), i);
        const qsizetype b = a < 0 ? -1 : t.indexOf(QLatin1String("**"), a + 2);
        if (b < 0) {
            r += t.mid(i);
            break;
        }
        r += t.mid(i, a - i) + QStringLiteral("<b>") + t.mid(a + 2, b - a - 2) + QStringLiteral("</b>");
        i = b + 2;
    }
    // The two-character break goes first, otherwise its \r would be left in the text.
    r.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    r.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return r;
}

TChat::Sesion TChat::Sesion::actual()
{
    Sesion s;
    s.base = url_base();
    s.instalacion = TChat::instalacion();
    s.espera = TChat::espera();
    if (fdm) {
        s.modulo = fdm->modulo;
        s.usuario = fdm->usuario;
        s.ruta = fdm->configuracion(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"),
                                    QStringLiteral("RUTA PARA ACCEDER AL SERVIDOR DE BASE DE DATOS"));
    }
    if (principal) s.clave = principal->clave_bd;
    return s;
}

TChat::Resultado TChat::envie(const QString &titulo, const QString &ruta, const QByteArray &cuerpo, bool login)
{
    Resultado r;
    if (m_s.base.isEmpty()) {
        r.error = QStringLiteral("No está configurada la dirección del asistente (%1).").arg(clave_url());
        return r;
    }
    ExchangeCall c;
    c.log = archivo_log();
    c.title = titulo;
    c.secrets << m_s.clave;
    if (!m_token.isEmpty()) c.secrets << m_token;
    c.request.url = m_s.base + ruta;
    c.request.body = cuerpo;
    c.request.userAgent = "Mozilla/4.0";
    c.request.accept = "*.*";
    c.request.contentType = "application/json";
    c.request.acceptCompressed = true;
    c.request.timeoutSeconds = m_s.espera;
    if (!login) c.request.extraHeaders << QByteArrayLiteral("Authorization: Bearer ") + m_token.toUtf8();
    // The token in a login's answer is unknown until it arrives, so it is taken from the answer
    // and named as a secret then.
    if (login)
        c.answerSecrets = [](const HttpResponse &x) {
            const QString t = TChat::token(x.body);
            return t.isEmpty() ? QStringList() : QStringList{t};
        };
    const ExchangeResult x = OutsideExchange::send(c);
    if (!x.ok()) {
        // The error prefers the server's own words, read only if the transfer itself worked, then
        // the exchange's reason, then its report.
        const QString a = x.response.transportOk ? Tfdm::Htmldecode(x.answer()).trimmed() : QString();
        r.error = !a.isEmpty() ? a : !x.reason.isEmpty() ? x.reason : x.report();
        return r;
    }
    if (login) {
        m_token = token(x.response.body);
        m_motivo = m_token.isEmpty() ? QStringLiteral("el asistente no entregó una sesión al ingresar") : QString();
        // True means the exchange worked, not that a token came; sin_sesion gives that answer from
        // m_token and m_motivo.
        r.ok = true;
        return r;
    }
    if (!partes(x.response.body, r.partes)) {
        r.error = QStringLiteral("La respuesta del asistente no es válida.");
        return r;
    }
    r.ok = true;
    return r;
}

TChat::Resultado TChat::ingrese()
{
    // Dropped before the attempt, so a failed login leaves no earlier session in use.
    m_token.clear();
    Resultado r = envie(QStringLiteral("Login chat"), QStringLiteral("chatBot/login"),
                        cuerpo_login(m_s.ruta, m_s.usuario, m_s.clave), true);
    if (!r.ok) m_motivo = QStringLiteral("no se pudo ingresar al asistente: ") + r.error;
    return r;
}

QString TChat::sin_sesion() const
{
    if (!m_token.isEmpty()) return {};
    return m_motivo.isEmpty() ? QStringLiteral("no hay sesión con el asistente") : m_motivo;
}

TChat::Resultado TChat::pregunte(Alcance a, const QStringList &lineas)
{
    // Does not look at m_token, so call ingrese first and check that sin_sesion is empty.
    return envie(QStringLiteral("Pregunta chat"), ruta_operacion(a),
                 cuerpo_pregunta(a, m_s.instalacion, m_s.modulo, lineas, m_s.ruta), false);
}
