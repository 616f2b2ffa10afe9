#pragma once
// Writers of the documents sent to outside services and the reader of their answers. Bodies are
// composed as text in a fixed member order; every value is escaped for its format.

#include "platform/rounding.h"

#include <QString>
#include <QStringList>


// An ordered JSON object or array written as text.
class JsonWriter
{
public:
    static QString quote(const QString &value); // "..." with JSON escapes
    static QString escape(const QString &value);  // the escapes without the quotes

    JsonWriter &beginObject(const QString &key = {});
    JsonWriter &endObject();
    JsonWriter &beginArray(const QString &key = {});
    JsonWriter &endArray();
    JsonWriter &value(const QString &key, const QString &text);
    JsonWriter &number(const QString &key, double value, const QString &mask = QStringLiteral("0.00"));
    JsonWriter &integer(const QString &key, qint64 value);
    JsonWriter &boolean(const QString &key, bool value);
    JsonWriter &null(const QString &key);
    // Already-composed JSON (a nested document).
    JsonWriter &raw(const QString &key, const QString &json);
    QString text() const { return m_text; }

private:
    void member(const QString &key);
    QString m_text;
    QList<bool> m_first; // per open container: no member written yet
};

// XML written element by element; each element goes on its own line (or after the separator).
class XmlWriter
{
public:
    explicit XmlWriter(QString separator = QStringLiteral("\r\n")) : m_sep(std::move(separator)) {}
    static QString escape(const QString &text);           // character data: & < >
    static QString escapeAttribute(const QString &text);  // also " and '

    // attributes: name, value pairs.
    XmlWriter &open(const QString &name, const QStringList &attributes = {});
    XmlWriter &close(const QString &name);
    XmlWriter &element(const QString &name, const QString &text);
    XmlWriter &element(const QString &name, double value, const QString &mask);
    XmlWriter &raw(const QString &xml);
    QString text() const { return m_text; }

private:
    void piece(const QString &s);
    QString m_sep;
    QString m_text;
};

// SOAP 1.1 envelopes.
namespace Soap {
inline QString envelopeNamespace() { return QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/"); }
// <Envelope xmlns="..."> <Body> content </Body> </Envelope> (default namespace, no prefix).
QString envelope(const QString &bodyContent, const QString &separator = QStringLiteral(" "));
// <soapenv:Envelope xmlns:soapenv="..." extra> <soapenv:Header/> <soapenv:Body> ... (prefixed).
QString prefixedEnvelope(const QString &bodyContent, const QStringList &extraNamespaces = {},
                         const QString &separator = QStringLiteral("\r\n"));
} // namespace Soap

// Reads answers by locating known keys in the returned text; an absent key gives empty text.
namespace AnswerReader {
// The text between the first `start` and the next `end` after it.
QString between(const QString &text, const QString &start, const QString &end);
// The JSON string value right after "key": (no blank allowed), unescaped.
QString jsonString(const QString &text, const QString &key);
// The content of the first <element>…</element> (any namespace prefix), XML-unescaped.
QString xmlElement(const QString &text, const QString &element);
} // namespace AnswerReader
