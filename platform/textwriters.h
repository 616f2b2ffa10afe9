#pragma once
// Writers of the documents sent to outside services and the reader of their answers. Bodies are
// composed as text in a fixed member order; every value is escaped for its format.

#include "platform/rounding.h"

#include <QJsonValue>
#include <QString>
#include <QStringList>


// An ordered JSON object or array written as text: compact, or with every member and every
// closing bracket of a non-empty container on a line of its own (the line end given).
class JsonWriter
{
public:
    explicit JsonWriter(QString lineEnd = {}) : m_lineEnd(std::move(lineEnd)) {}
    static QString quote(const QString &value); // "..." with JSON escapes
    static QString escape(const QString &value);  // the escapes without the quotes

    // blankBeforeColon: the key is followed by a blank before its colon ("name" :[).
    JsonWriter &beginObject(const QString &key = {}, bool blankBeforeColon = false);
    JsonWriter &endObject();
    JsonWriter &beginArray(const QString &key = {}, bool blankBeforeColon = false);
    JsonWriter &endArray();
    JsonWriter &value(const QString &key, const QString &text);
    JsonWriter &number(const QString &key, double value, const QString &mask = QStringLiteral("0.00"));
    JsonWriter &integer(const QString &key, qint64 value);
    JsonWriter &boolean(const QString &key, bool value);
    JsonWriter &null(const QString &key);
    // Already-composed JSON (a nested document, a bare number or word).
    JsonWriter &raw(const QString &key, const QString &json);
    QString text() const { return m_text; }

private:
    void member(const QString &key, bool blankBeforeColon = false);
    void close(QChar bracket);
    QString m_lineEnd;
    QString m_text;
    QList<bool> m_first; // per open container: no member written yet
};

// A GraphQL document written as text: one item per line, nested items indented (tabs by
// default). Strings are escaped by the JSON rules; enumeration values, numbers and booleans go
// bare. A value that is no name or no number is quoted, so no value changes the document's shape.
class GraphQlWriter
{
public:
    explicit GraphQlWriter(QString lineEnd = QStringLiteral("\r\n"), QString indent = QStringLiteral("\t"))
        : m_lineEnd(std::move(lineEnd)), m_indent(std::move(indent))
    {
    }
    static QString quote(const QString &value);
    static bool isName(const QString &word);     // [_A-Za-z][_0-9A-Za-z]*
    static bool isNumber(const QString &text);   // -?digits[.digits]
    static QString enumeration(const QString &word); // bare when a name, else quoted
    static QString numeric(const QString &text);     // bare when a number, else quoted

    // A line, then one level deeper / one level up, then a line / a line at this level.
    GraphQlWriter &open(const QString &text);
    GraphQlWriter &close(const QString &text);
    GraphQlWriter &line(const QString &text);

    // Input values; an empty key writes a list element.
    GraphQlWriter &beginObject(const QString &key = {});
    GraphQlWriter &endObject();
    GraphQlWriter &beginList(const QString &key = {});
    GraphQlWriter &endList();
    GraphQlWriter &string(const QString &key, const QString &value);
    GraphQlWriter &enumValue(const QString &key, const QString &word);
    GraphQlWriter &number(const QString &key, const QString &text);
    GraphQlWriter &boolean(const QString &key, bool value);

    // A field with arguments ("name(") and its selection set: selection() closes the arguments
    // with ") {"; subselection(name) opens "name {"; field(name) selects a leaf; endSelection "}".
    GraphQlWriter &arguments(const QString &field);
    GraphQlWriter &selection();
    GraphQlWriter &subselection(const QString &field);
    GraphQlWriter &field(const QString &name) { return line(name); }
    GraphQlWriter &endSelection() { return close(QStringLiteral("}")); }
    QString text() const { return m_text; }

private:
    static QString prefix(const QString &key);
    QString m_lineEnd, m_indent, m_text;
    int m_depth = 0;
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
// The member named `key` of a JSON answer, with or without blanks, in any member order: an
// object's own member first, else the first found in its values; undefined when the text is no
// JSON or has no such member.
QJsonValue jsonMember(const QString &text, const QString &key);
// The content of the first <element>…</element> (any namespace prefix), XML-unescaped.
QString xmlElement(const QString &text, const QString &element);
} // namespace AnswerReader
