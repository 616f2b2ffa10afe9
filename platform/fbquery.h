#pragma once
// A prepared statement with bound parameters and a forward cursor.
// Parameters are written as ? or :name; values are always bound, never pasted into the text.

#include "platform/dberror.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

class FbConnection;
class FbTransaction;

struct FbColumn
{
    QString name;      // alias as the statement returns it (upper case unless quoted)
    QString field;     // column of the source table, empty for expressions
    QString relation;  // source table, empty for expressions
    unsigned type = 0; // SQL_* type without the nullable bit
    int subType = 0;
    int scale = 0;
    unsigned length = 0;
    unsigned charSet = 0;
    bool nullable = true;
    unsigned offset = 0;     // of the value in a fetched message
    unsigned nullOffset = 0; // of its null flag
    int metaType() const; // QMetaType id of the values returned
    bool blob() const;    // its values are read from the database apart from the message
    bool varying() const; // a text of varying length: in a message its length (16 bits), then its characters
};

class FbQuery
{
public:
    explicit FbQuery(FbConnection &conn);
    // Runs inside the given transaction instead of the connection's active one.
    FbQuery(FbConnection &conn, FbTransaction &tra);
    ~FbQuery();
    FbQuery(const FbQuery &) = delete;
    FbQuery &operator=(const FbQuery &) = delete;

    void prepare(const QString &sql);
    QString sql() const { return m_sql; }
    int paramCount() const;
    QStringList paramNames() const { return m_paramNames; }
    void bind(int index, const QVariant &value);
    void bind(const QString &name, const QVariant &value);
    void bindAll(const QVariantList &values);
    void clearBindings();

    // Select or selectable procedure: opens the cursor.
    void open();
    bool next();
    bool isOpen() const;
    void close();

    // Any other statement; EXECUTE PROCEDURE leaves its output row in value().
    // Returns the affected row count.
    int execute();

    int columnCount() const { return m_columns.size(); }
    const FbColumn &column(int i) const { return m_columns.at(i); }
    const QVector<FbColumn> &columns() const { return m_columns; }
    int indexOf(const QString &name) const;
    QVariant value(int i) const { return m_row.value(i); }
    QVariant value(const QString &name) const;
    const QVariantList &row() const { return m_row; }
    // Moves the current row out (the next fetch builds a new one).
    QVariantList takeRow() { return std::move(m_row); }

    bool isSelect() const;
    // The engine's access plan of the prepared statement ("PLAN (T INDEX (IX))").
    QString plan() const;

    // Raw fetch for buffered readers: the next row's message goes into buf (messageLength()
    // bytes) and nothing is converted; read its values with fbMessageValue.
    unsigned messageLength() const;
    bool fetchMessage(unsigned char *buf);
    // Column i of a message this query fetched, a blob read in the query's transaction (while the
    // cursor is open).
    QVariant messageValue(int i, const unsigned char *msg);

    struct Impl;

private:
    std::unique_ptr<Impl> d;
    QString m_sql;
    QStringList m_paramNames;
    QVector<FbColumn> m_columns;
    QVariantList m_row;
};

// The value of column c in a fetched message. A blob is read in tra, or in a short transaction
// of its own when tra is null or ended.
QVariant fbMessageValue(const FbColumn &c, const unsigned char *msg, FbConnection &conn, FbTransaction *tra = nullptr);
// The value of a column other than a blob from its bytes as they stand in a message, copied
// anywhere (not null; a blob column gives null).
QVariant fbScalarAt(const FbColumn &c, const unsigned char *valor);

// Rewrites :name parameters to ? outside literals and comments; names come back in order.
QString fbRewriteNamedParams(const QString &sql, QStringList *names);
