#pragma once
// Internal: prepared statements of one connection kept for reuse, keyed by their SQL text, so a
// statement run once per row (a save's lines, a check per article line) is prepared only once.

#include "platform/fbquery.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <list>
#include <memory>
#include <vector>

namespace Firebird {
class IStatement;
class IMessageMetadata;
}

struct FbPrepared
{
    QString sql;
    Firebird::IStatement *stmt = nullptr;
    Firebird::IMessageMetadata *inMeta = nullptr;
    Firebird::IMessageMetadata *outMeta = nullptr;
    unsigned type = 0;
    QVector<FbColumn> columns;
    QStringList paramNames;
    unsigned messageLength = 0;
    unsigned paramCount = 0;
    quint64 generation = 0;
    // The input parameters as the statement declares them (type without the null bit, length,
    // character set), read once at prepare.
    std::vector<unsigned> inType, inLength, inCharSet;
    // The input message built for the last run and the shape it was built for (type, length,
    // character set and scale per parameter), with its offsets: a run whose values have the same
    // shape uses it as it is.
    Firebird::IMessageMetadata *inBuilt = nullptr;
    std::vector<unsigned> inShape;
    std::vector<unsigned> inOffset, inNullOffset;
    unsigned inMessageLength = 0;

    void free(); // frees the statement and its metadata
};

class FbStatementCache
{
public:
    static constexpr int kCapacity = 96;

    ~FbStatementCache() { clear(); }
    // An idle statement with this text, or null; the caller owns it until it gives it back.
    std::unique_ptr<FbPrepared> take(const QString &sql);
    // Keeps a statement for the next caller; one left from before a clear() is freed instead.
    void give(std::unique_ptr<FbPrepared> p);
    // Frees every idle statement; statements in use are freed when given back.
    void clear();
    quint64 generation() const { return m_generation; }
    int size() const { return int(m_lru.size()); }

private:
    std::list<std::unique_ptr<FbPrepared>> m_lru; // most recently given back first
    QHash<QString, std::list<std::unique_ptr<FbPrepared>>::iterator> m_bySql;
    quint64 m_generation = 1;
};
