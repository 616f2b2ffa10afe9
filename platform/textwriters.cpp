/*
 * Builds JSON, GraphQL, XML and SOAP text by appending to a string, and picks single values out of
 * the answers that come back. The writers' calls chain and must be nested by the caller: each
 * begin or open needs its matching end, since nothing here checks the pairing. The JSON writer
 * keeps a stack of flags to place commas, the GraphQL writer a depth for indentation, and the XML
 * writer just a separator between pieces. The answer readers work on plain text, apart from the
 * member search, which parses the JSON.
 */
#include "platform/textwriters.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cmath>

// ---- JSON ------------------------------------------------------------------------------------

QString JsonWriter::escape(const QString &value)
{
    QString o;
    o.reserve(value.size() + 8);
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '"': o += QLatin1String("\\\""); break;
        case '\\': o += QLatin1String("\\\\"); break;
        case '\n': o += QLatin1String("\\n"); break;
        case '\r': o += QLatin1String("\\r"); break;
        case '\t': o += QLatin1String("\\t"); break;
        case '\b': o += QLatin1String("\\b"); break;
        case '\f': o += QLatin1String("\\f"); break;
        default:
            if (c.unicode() < 0x20)
                o += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                o += c;
        }
    }
    return o;
}

QString JsonWriter::quote(const QString &value)
{
    return QLatin1Char('"') + escape(value) + QLatin1Char('"');
}

// Called before every value. The last flag in m_first says whether the innermost open container is
// still empty: the first member gets no comma, later ones do. At the top level the stack is empty
// and neither comma nor line end is written.
void JsonWriter::member(const QString &key, bool blankBeforeColon)
{
    if (!m_first.isEmpty()) {
        if (!m_first.last()) m_text += QLatin1Char(',');
        m_first.last() = false;
        m_text += m_lineEnd;
    }
    // A null key writes no name, as array elements need; an empty but non-null key is written as
    // "".
    if (!key.isNull()) m_text += quote(key) + (blankBeforeColon ? QLatin1String(" :") : QLatin1String(":"));
}

void JsonWriter::close(QChar bracket)
{
    if (!m_first.isEmpty()) {
        // A container that received no member is closed directly after its opening bracket, giving
        // {} or [].
        if (!m_first.last()) m_text += m_lineEnd;
        m_first.removeLast();
    }
    m_text += bracket;
}

JsonWriter &JsonWriter::beginObject(const QString &key, bool blankBeforeColon)
{
    member(key, blankBeforeColon);
    m_text += QLatin1Char('{');
    // Pushed after member(), which must still see the flag of the enclosing container.
    m_first << true;
    return *this;
}

JsonWriter &JsonWriter::endObject()
{
    close(QLatin1Char('}'));
    return *this;
}

JsonWriter &JsonWriter::beginArray(const QString &key, bool blankBeforeColon)
{
    member(key, blankBeforeColon);
    m_text += QLatin1Char('[');
    m_first << true;
    return *this;
}

JsonWriter &JsonWriter::endArray()
{
    close(QLatin1Char(']'));
    return *this;
}

JsonWriter &JsonWriter::value(const QString &key, const QString &text)
{
    member(key);
    m_text += quote(text);
    return *this;
}

JsonWriter &JsonWriter::number(const QString &key, double v, const QString &mask)
{
    member(key);
    QString t = NumberMask::format(v, mask);
    // A comma separates members in JSON, so grouping commas from the mask are removed: 1,234.50 is
    // written as 1234.50.
    t.remove(QLatin1Char(','));
    m_text += t;
    return *this;
}

JsonWriter &JsonWriter::integer(const QString &key, qint64 v)
{
    member(key);
    // Written from the integer itself; passing through a double would lose digits above 2^53.
    m_text += QString::number(v);
    return *this;
}

JsonWriter &JsonWriter::boolean(const QString &key, bool v)
{
    member(key);
    m_text += v ? QLatin1String("true") : QLatin1String("false");
    return *this;
}

JsonWriter &JsonWriter::null(const QString &key)
{
    member(key);
    m_text += QLatin1String("null");
    return *this;
}

// Inserts the text unescaped, so it must already be one complete JSON value.
JsonWriter &JsonWriter::raw(const QString &key, const QString &json)
{
    member(key);
    m_text += json;
    return *this;
}

// ---- GraphQL ---------------------------------------------------------------------------------

QString GraphQlWriter::quote(const QString &value)
{
    return JsonWriter::quote(value);
}

bool GraphQlWriter::isName(const QString &word)
{
    static const QRegularExpression n(QStringLiteral("^[_A-Za-z][_0-9A-Za-z]*$"));
    return n.match(word).hasMatch();
}

// Accepts plain decimals such as -12.50; forms like 1e5, +3, .5 or 1,000 fail and numeric() then
// writes them as quoted strings.
bool GraphQlWriter::isNumber(const QString &text)
{
    static const QRegularExpression n(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    return n.match(text).hasMatch();
}

// A bare enum word must be a valid name; anything else, including an empty text, is written as a
// quoted string so that the document's syntax holds.
QString GraphQlWriter::enumeration(const QString &word)
{
    return isName(word) ? word : quote(word);
}

QString GraphQlWriter::numeric(const QString &text)
{
    return isNumber(text) ? text : quote(text);
}

// An empty key gives no prefix, which is how list elements and the outermost object are written.
QString GraphQlWriter::prefix(const QString &key)
{
    return key.isEmpty() ? QString() : key + QStringLiteral(": ");
}

// The line end goes before each line except the first, so the text never ends with one. No commas
// are added, as GraphQL treats them as optional.
GraphQlWriter &GraphQlWriter::line(const QString &text)
{
    if (!m_text.isEmpty()) m_text += m_lineEnd;
    m_text += m_indent.repeated(m_depth) + text;
    return *this;
}

GraphQlWriter &GraphQlWriter::open(const QString &text)
{
    line(text);
    // Raised after the line is written, so the opening line stays at the outer level and only its
    // contents are indented.
    ++m_depth;
    return *this;
}

GraphQlWriter &GraphQlWriter::close(const QString &text)
{
    // Lowered first, so the closing bracket aligns with its opening line; the test keeps an extra
    // close from making the depth negative.
    if (m_depth > 0) --m_depth;
    return line(text);
}

GraphQlWriter &GraphQlWriter::beginObject(const QString &key)
{
    return open(prefix(key) + QLatin1Char('{'));
}

GraphQlWriter &GraphQlWriter::endObject()
{
    return close(QStringLiteral("}"));
}

GraphQlWriter &GraphQlWriter::beginList(const QString &key)
{
    return open(prefix(key) + QLatin1Char('['));
}

GraphQlWriter &GraphQlWriter::endList()
{
    return close(QStringLiteral("]"));
}

GraphQlWriter &GraphQlWriter::string(const QString &key, const QString &value)
{
    return line(prefix(key) + quote(value));
}

GraphQlWriter &GraphQlWriter::enumValue(const QString &key, const QString &word)
{
    return line(prefix(key) + enumeration(word));
}

GraphQlWriter &GraphQlWriter::number(const QString &key, const QString &text)
{
    return line(prefix(key) + numeric(text));
}

GraphQlWriter &GraphQlWriter::boolean(const QString &key, bool value)
{
    return line(prefix(key) + (value ? QStringLiteral("true") : QStringLiteral("false")));
}

GraphQlWriter &GraphQlWriter::arguments(const QString &field)
{
    return open(field + QLatin1Char('('));
}

// Follows arguments(): that wrote "field(" and went one level in, this writes ") {" back at the
// field's level and goes in again for the selected fields. endObject() then closes the selection.
GraphQlWriter &GraphQlWriter::selection()
{
    close(QStringLiteral(") {"));
    ++m_depth;
    return *this;
}

GraphQlWriter &GraphQlWriter::subselection(const QString &field)
{
    return open(field + QStringLiteral(" {"));
}

// ---- XML -------------------------------------------------------------------------------------

namespace {
// XML 1.0 forbids control characters below 0x20 other than tab, line feed and carriage return,
// even as character references, so they are dropped instead of escaped.
QString dropInvalid(const QString &t)
{
    QString o;
    o.reserve(t.size());
    for (const QChar c : t)
        if (c.unicode() >= 0x20 || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) o += c;
    return o;
}
} // namespace

QString XmlWriter::escape(const QString &text)
{
    QString t = dropInvalid(text);
    // The ampersand goes first; later it would also hit the entities just made, turning &lt; into
    // &amp;lt;.
    t.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    t.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    t.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return t;
}

QString XmlWriter::escapeAttribute(const QString &text)
{
    QString t = escape(text);
    t.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    t.replace(QLatin1Char('\''), QLatin1String("&apos;"));
    return t;
}

void XmlWriter::piece(const QString &s)
{
    if (!m_text.isEmpty()) m_text += m_sep;
    m_text += s;
}

XmlWriter &XmlWriter::open(const QString &name, const QStringList &attributes)
{
    QString s = QLatin1Char('<') + name;
    // Attributes come as name, value, name, value; a last name without a value is ignored. Values
    // are escaped, names are written as given.
    for (int i = 0; i + 1 < attributes.size(); i += 2)
        s += QLatin1Char(' ') + attributes[i] + QStringLiteral("=\"") + escapeAttribute(attributes[i + 1]) +
             QLatin1Char('"');
    piece(s + QLatin1Char('>'));
    return *this;
}

XmlWriter &XmlWriter::close(const QString &name)
{
    piece(QStringLiteral("</") + name + QLatin1Char('>'));
    return *this;
}

// Tags and text form a single piece, so the separator never gets into the element's content.
XmlWriter &XmlWriter::element(const QString &name, const QString &text)
{
    piece(QLatin1Char('<') + name + QLatin1Char('>') + escape(text) + QStringLiteral("</") + name + QLatin1Char('>'));
    return *this;
}

XmlWriter &XmlWriter::element(const QString &name, double value, const QString &mask)
{
    return element(name, NumberMask::format(value, mask));
}

// The fragment is not escaped and must be well formed, but it is separated from its neighbours
// like any other piece.
XmlWriter &XmlWriter::raw(const QString &xml)
{
    piece(xml);
    return *this;
}

// ---- SOAP ------------------------------------------------------------------------------------

QString Soap::envelope(const QString &bodyContent, const QString &sep)
{
    // The envelope namespace is the default one here, so body elements without an xmlns of their
    // own belong to it too; prefixedEnvelope() leaves unprefixed content outside it.
    return QStringLiteral("<Envelope xmlns=\"") + envelopeNamespace() + QStringLiteral("\">") + sep +
           QStringLiteral("<Body>") + sep + bodyContent + sep + QStringLiteral("</Body>") + sep +
           QStringLiteral("</Envelope>");
}

QString Soap::prefixedEnvelope(const QString &bodyContent, const QStringList &extra, const QString &sep)
{
    QString ns;
    // Each entry is a whole attribute, such as a prefix declaration with its quoted value, and is
    // inserted unescaped.
    for (const QString &e : extra) ns += QLatin1Char(' ') + e;
    return QStringLiteral("<soapenv:Envelope xmlns:soapenv=\"") + envelopeNamespace() + QLatin1Char('"') + ns +
           QLatin1Char('>') + sep + QStringLiteral("<soapenv:Header/>") + sep + QStringLiteral("<soapenv:Body>") +
           sep + bodyContent + sep + QStringLiteral("</soapenv:Body>") + sep + QStringLiteral("</soapenv:Envelope>");
}

// ---- answers ---------------------------------------------------------------------------------

QString AnswerReader::between(const QString &text, const QString &start, const QString &end)
{
    const int s = text.indexOf(start);
    if (s < 0) return {};
    const int from = s + start.size();
    // The end mark is searched only after the start mark: with "a[b]c" and the marks "[" and "]",
    // s is 1, from is 2, e is 3 and the result is "b". A missing mark gives the same empty result
    // as nothing between them.
    const int e = text.indexOf(end, from);
    if (e < 0) return {};
    return text.mid(from, e - from);
}

QString AnswerReader::jsonString(const QString &text, const QString &key)
{
    // Found by plain search, not parsing: only a string value directly after the colon matches, so
    // a blank there or a number gives an empty result. The first occurrence at any depth wins.
    const QString k = QLatin1Char('"') + key + QStringLiteral("\":\"");
    const int s = text.indexOf(k);
    if (s < 0) return {};
    QString out;
    for (int i = s + k.size(); i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"')) return out;
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar n = text[++i];
            switch (n.unicode()) {
            case 'n': out += QLatin1Char('\n'); break;
            case 'r': out += QLatin1Char('\r'); break;
            case 't': out += QLatin1Char('\t'); break;
            case 'b': out += QLatin1Char('\b'); break;
            case 'f': out += QLatin1Char('\f'); break;
            case 'u':
                // Needs all four digits in the text. Each escape adds one UTF-16 unit, so a
                // surrogate pair written as two escapes joins up in the QString.
                if (i + 4 < text.size()) {
                    out += QChar(text.mid(i + 1, 4).toUShort(nullptr, 16));
                    i += 4;
                }
                break;
            // Covers the escaped quote, backslash and slash, which stand for themselves.
            default: out += n;
            }
        } else {
            out += c;
        }
    }
    return {}; // unterminated
}

QString AnswerReader::xmlElement(const QString &text, const QString &element)
{
    // Accepts any namespace prefix and attributes on the tag. The lazy group stops at the first
    // closing tag of that name, and the dot option lets the content span lines.
    const QRegularExpression re(QStringLiteral("<(?:[A-Za-z0-9_.-]+:)?%1(?:\\s[^>]*)?>(.*?)</(?:[A-Za-z0-9_.-]+:)?%1>")
                                    .arg(QRegularExpression::escape(element)),
                                QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(text);
    if (!m.hasMatch()) return {};
    QString t = m.captured(1);
    t.replace(QLatin1String("&lt;"), QLatin1String("<"));
    t.replace(QLatin1String("&gt;"), QLatin1String(">"));
    t.replace(QLatin1String("&quot;"), QLatin1String("\""));
    t.replace(QLatin1String("&apos;"), QLatin1String("'"));
    // The ampersand comes last so that nothing is decoded twice: &amp;lt; must become &lt; and not
    // <.
    t.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return t;
}

namespace {
// Searches depth first: an object's own member wins over one nested deeper, then its values are
// searched in turn. Undefined means not found, so a member holding JSON null still counts as a
// hit.
QJsonValue findMember(const QJsonValue &v, const QString &key)
{
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        if (o.contains(key)) return o.value(key);
        for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
            const QJsonValue f = findMember(it.value(), key);
            if (!f.isUndefined()) return f;
        }
    } else if (v.isArray()) {
        for (const QJsonValue &e : v.toArray()) {
            const QJsonValue f = findMember(e, key);
            if (!f.isUndefined()) return f;
        }
    }
    return QJsonValue(QJsonValue::Undefined);
}
} // namespace

QJsonValue AnswerReader::jsonMember(const QString &text, const QString &key)
{
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(text.toUtf8(), &e);
    // Text that does not parse gives Undefined, the same answer as a missing key.
    if (e.error != QJsonParseError::NoError) return QJsonValue(QJsonValue::Undefined);
    return findMember(d.isObject() ? QJsonValue(d.object()) : QJsonValue(d.array()), key);
}
