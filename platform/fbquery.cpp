/*
 * Runs SQL through Firebird's object interface and turns message buffers into Qt values and back.
 * prepare() rewrites named parameters to "?", takes the statement from the connection's cache or
 * prepares it, and must come before binding, open() or execute(). A run shapes an input message
 * from the bound values, sends it, and decodes each row through the column descriptions gathered
 * at prepare time. A query given no transaction, on a connection with no active scope, starts its
 * own and ends it along with the cursor or the execution. A prepared statement has one owner at a
 * time, the query or the cache. Living counters form a linked chain that is told of the statements
 * sent.
 */
#include "platform/fbquery.h"
#include "platform/digitado.h"
#include "platform/fbconnection.h"
#include "platform/fbobservador.h"
#include "platform/fbstatementcache_p.h"
#include "platform/fbstatus_p.h"

#include <ibase.h>
#include <QDateTime>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>
#include <cstring>

using namespace Firebird;

namespace {
// A function-local static is built on first use, so code that runs during static initialisation
// can already reach it.
FbObservadorCursor &observador()
{
    static FbObservadorCursor o;
    return o;
}
} // namespace

void fbObserveCursores(FbObservadorCursor o)
{
    observador() = std::move(o);
}

namespace {
// Head of the chain of living counters, linked through m_anterior from newest to oldest. It is
// atomic so that the test for "nobody is counting" needs no lock.
std::atomic<FbConteoSentencias *> conteo_vivo{nullptr};
// Guards the links of the chain. A walk takes this lock first and a counter's own m_mutex second;
// new code that needs both must keep that order or two threads can block each other.
std::mutex conteo_cadena;
} // namespace

FbConteoSentencias::FbConteoSentencias()
{
    std::lock_guard g(conteo_cadena);
    // The link to the older counter is set before this one becomes the head, so a walk from the
    // head reaches both.
    m_anterior = conteo_vivo.load();
    conteo_vivo.store(this);
}

FbConteoSentencias::~FbConteoSentencias()
{
    // Counters end in the reverse order they began (they live on the stack of their user).
    std::lock_guard g(conteo_cadena);
    // A walk holds the same chain lock, so the destructor waits for it to end and no walk is left
    // with a pointer to a counter that is gone.
    if (conteo_vivo.load() == this) conteo_vivo.store(m_anterior);
}

int FbConteoSentencias::total() const
{
    std::lock_guard g(m_mutex);
    return m_total;
}

// Adds up the runs of the distinct texts that contain the fragment: if one matching text ran 3
// times and another 2 times, the answer is 5.
int FbConteoSentencias::veces(const QString &fragmento) const
{
    std::lock_guard g(m_mutex);
    int n = 0;
    for (auto it = m_textos.cbegin(); it != m_textos.cend(); ++it)
        if (it.key().contains(fragmento, Qt::CaseInsensitive)) n += it.value();
    return n;
}

QHash<QString, int> FbConteoSentencias::por_texto() const
{
    std::lock_guard g(m_mutex);
    return m_textos;
}

int FbConteoSentencias::transacciones() const
{
    std::lock_guard g(m_mutex);
    return m_transacciones;
}

void FbConteoSentencias::reinicie()
{
    std::lock_guard g(m_mutex);
    m_textos.clear();
    m_total = 0;
    m_transacciones = 0;
}

void FbConteoSentencias::cuente_transaccion()
{
    // A relaxed read is enough because it only decides whether to take the lock; the head is read
    // again under it before any counter is touched.
    if (!conteo_vivo.load(std::memory_order_relaxed)) return;
    std::lock_guard cadena(conteo_cadena);
    for (FbConteoSentencias *c = conteo_vivo.load(); c; c = c->m_anterior) {
        std::lock_guard g(c->m_mutex);
        ++c->m_transacciones;
    }
}

void FbConteoSentencias::cuente(const QString &sql)
{
    if (!conteo_vivo.load(std::memory_order_relaxed)) return;
    std::lock_guard cadena(conteo_cadena);
    // The walk goes on to the older counters, so what an inner counter sees also shows up in the
    // outer ones.
    for (FbConteoSentencias *c = conteo_vivo.load(); c; c = c->m_anterior) {
        std::lock_guard g(c->m_mutex);
        // The count by text and the total change under one lock, which keeps total() equal to the
        // sum of the values in por_texto().
        ++c->m_textos[sql];
        ++c->m_total;
    }
}

// Goes through the text once, copying literals, quoted identifiers and comments as they are. Each
// ":name" outside them becomes one "?" and adds one upper-case entry to names, repeats included.
// "a = :id AND b = ':x' OR c = :id" gives "a = ? AND b = ':x' OR c = ?" with the names ID, ID.
// names may be null when only the text is wanted.
QString fbRewriteNamedParams(const QString &sql, QStringList *names)
{
    QString out;
    out.reserve(sql.size());
    const int n = sql.size();
    // In an EXECUTE BLOCK the ":name" words are the block's own variables; its input parameters
    // are the "?" of its header.
    const bool bloque = sql.trimmed().startsWith(QLatin1String("EXECUTE BLOCK"), Qt::CaseInsensitive);
    // Each branch that consumes several characters leaves i on the last one it took, because the
    // loop's own ++i steps past it.
    for (int i = 0; i < n; ++i) {
        QChar c = sql[i];
        if (c == '\'' || c == '"') {
            int j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    // A doubled quote is a quote inside the literal, so 'it''s :x' stays one
                    // literal and its ":x" is not taken for a parameter. With no closing quote, j
                    // reaches n, the rest is copied and the loop ends.
                    if (j + 1 < n && sql[j + 1] == c) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            out += sql.mid(i, j - i + 1);
            i = j;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            int j = sql.indexOf('\n', i);
            // A comment that ends the text has no newline after it; the copy then runs to the last
            // character.
            if (j < 0) j = n - 1;
            out += sql.mid(i, j - i + 1);
            i = j;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            int j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n - 1 : j + 1;
            out += sql.mid(i, j - i + 1);
            // The name must start with a letter or an underscore, so a colon before a digit, as in
            // a time or an array slice, is copied unchanged. Digits and "$" are accepted from the
            // second character on.
            i = j;
        } else if (!bloque && c == ':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == '_')) {
            int j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == '_' || sql[j] == '$')) ++j;
            if (names) names->append(sql.mid(i + 1, j - i - 1).toUpper());
            out += '?';
            i = j - 1;
        } else {
            // A plain "?" gets an empty name so that position k in names still belongs to
            // parameter k of the statement.
            if (c == '?' && names) names->append(QString());
            out += c;
        }
    }
    return out;
}

bool FbColumn::blob() const
{
    return type == SQL_BLOB;
}

// Gives the Qt type that decodeScalar() and decodeValue() produce for the column; a change to one
// has to be made in the other. Integers with a negative scale are decimals and come out as
// doubles, and text in character set 1 comes out as raw bytes.
int FbColumn::metaType() const
{
    switch (type) {
    case SQL_VARYING:
    case SQL_TEXT:
        return charSet == 1 ? QMetaType::QByteArray : QMetaType::QString;
    case SQL_SHORT:
    case SQL_LONG:
        return scale < 0 ? QMetaType::Double : QMetaType::Int;
    case SQL_INT64:
        return scale < 0 ? QMetaType::Double : QMetaType::LongLong;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return QMetaType::Double;
    case SQL_TIMESTAMP:
        return QMetaType::QDateTime;
    case SQL_TYPE_DATE:
        return QMetaType::QDate;
    case SQL_TYPE_TIME:
        return QMetaType::QTime;
    case SQL_BLOB:
        return subType == 1 ? QMetaType::QString : QMetaType::QByteArray;
    case SQL_BOOLEAN:
        return QMetaType::Bool;
    default:
        return QMetaType::QString;
    }
}

namespace {
const unsigned char kTpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                              isc_tpb_rec_version, isc_tpb_wait};

// Firebird counts days from 1858-11-17, the Julian day 2400001.
constexpr qint64 kIscEpochJulianDay = 2400001;

// Day 0 is 1858-11-17 and earlier dates are negative; 51544 gives 2000-01-01. toIscDate() is the
// inverse.
QDate fromIscDate(ISC_DATE d)
{
    return QDate::fromJulianDay(kIscEpochJulianDay + d);
}

ISC_DATE toIscDate(const QDate &d)
{
    return ISC_DATE(QDate(1858, 11, 17).daysTo(d));
}

// The engine counts ten-thousandths of a second, so dividing by 10 gives milliseconds and drops
// the last digit: 432001234 becomes 43200123 ms, which is 12:00:00.123. The remainder keeps the
// result within one day.
QTime fromIscTime(ISC_TIME t)
{
    return QTime::fromMSecsSinceStartOfDay(int(t / 10 % 86400000));
}

// Milliseconds since midnight times ten: 12:00 is 43200000 ms and goes out as 432000000.
ISC_TIME toIscTime(const QTime &t)
{
    return ISC_TIME(QTime(0, 0).msecsTo(t)) * 10;
}

// Tries the patterns in order and returns the first valid date, or a null date when none fits.
// Only the first ten characters count, so "2024/03/05 10:20" gives 5 March 2024. "05/03/2024"
// fails the patterns that start with the year and is read day first, which is also 5 March.
QDate parseDateText(const QString &s)
{
    for (const char *f : {"yyyy/MM/dd", "yyyy-MM-dd", "yyyyMMdd", "dd/MM/yyyy", "yyyy/M/d"}) {
        QDate d = QDate::fromString(s.trimmed().left(10), QLatin1String(f));
        if (d.isValid()) return d;
    }
    return {};
}

QByteArray readBlob(FbThrow &st, IAttachment *att, ITransaction *tra, ISC_QUAD &q)
{
    QByteArray data;
    IBlob *blob = att->openBlob(&st, tra, &q, 0, nullptr);
    char seg[32768];
    for (;;) {
        unsigned len = 0;
        int r = blob->getSegment(&st, sizeof seg, seg, &len);
        // not used
        if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT)
            data.append(seg, int(len));
        else
            break;
    }
    blob->close(&st);
    return data;
}


// A value of a message but a blob's (null for a blob).
QVariant decodeScalar(const FbColumn &c, const unsigned char *buf)
{
    // The null flag is a short at its own offset in the message, and any value but zero means
    // null. It has to be looked at before the data, which means nothing for a null.
    if (c.nullable && *reinterpret_cast<const short *>(buf + c.nullOffset))
        return QVariant();
    const unsigned char *p = buf + c.offset;
    // The powers of ten of a scale, exact as doubles (what std::pow gives, without its cost per value).
    static constexpr double potencias[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                           1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    // A scaled number travels as an integer with its decimal point moved: 12345 with scale -2 is
    // 12345 / 100 = 123.45. Dividing by an exact power of ten rounds once, where multiplying by
    // 0.01 would bring in the error of 0.01 too.
    auto scaled = [&](qint64 v) -> QVariant {
        if (c.scale < 0)
            return double(v) / (-c.scale < int(std::size(potencias)) ? potencias[-c.scale] : std::pow(10.0, -c.scale));
        return v;
    };
    switch (c.type) {
    // A varying text starts with a two-byte length, and its characters follow. Only that many
    // bytes belong to the value; the rest of the column's room is not part of it.
    case SQL_VARYING: {
        unsigned short len = *reinterpret_cast<const unsigned short *>(p);
        const char *s = reinterpret_cast<const char *>(p + 2);
        if (c.charSet == 1) return QByteArray(s, len);
        return QString::fromLatin1(s, len);
    }
    // A fixed-length text fills its whole column, padded with blanks. They are cut from text, so
    // "AB   " gives "AB", but bytes keep their full length because a trailing 0x20 there may be
    // data.
    case SQL_TEXT: {
        const char *s = reinterpret_cast<const char *>(p);
        if (c.charSet == 1) return QByteArray(s, int(c.length));
        int len = int(c.length);
        while (len > 0 && s[len - 1] == ' ') --len;
        return QString::fromLatin1(s, len);
    }
    case SQL_SHORT: {
        // memcpy reads the number whatever the alignment of the address, which matters because the
        // message may sit in a buffer of the caller's.
        short v; std::memcpy(&v, p, sizeof v);
        return c.scale < 0 ? scaled(v) : QVariant(int(v));
    }
    case SQL_LONG: {
        ISC_LONG v; std::memcpy(&v, p, sizeof v);
        return c.scale < 0 ? scaled(v) : QVariant(int(v));
    }
    case SQL_INT64: {
        ISC_INT64 v; std::memcpy(&v, p, sizeof v);
        return scaled(v);
    }
    case SQL_FLOAT: {
        float v; std::memcpy(&v, p, sizeof v);
        return double(v);
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double v; std::memcpy(&v, p, sizeof v);
        return v;
    }
    case SQL_TYPE_DATE: {
        ISC_DATE v; std::memcpy(&v, p, sizeof v);
        return fromIscDate(v);
    }
    case SQL_TYPE_TIME: {
        ISC_TIME v; std::memcpy(&v, p, sizeof v);
        return fromIscTime(v);
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP v; std::memcpy(&v, p, sizeof v);
        return QDateTime(fromIscDate(v.timestamp_date), fromIscTime(v.timestamp_time));
    }
    case SQL_BOOLEAN:
        return bool(*p);
    default:
        return QVariant();
    }
}

// Handles a blob that has a value and leaves the rest, null blobs included, to decodeScalar(). The
// message holds only the blob's eight-byte id; the contents are read separately through the
// attachment, inside a transaction that must still be open. Subtype 1 comes back as text, other
// subtypes as bytes.
QVariant decodeValue(FbThrow &st, const FbColumn &c, const unsigned char *buf, IAttachment *att, ITransaction *tra)
{
    if (c.type != SQL_BLOB || (c.nullable && *reinterpret_cast<const short *>(buf + c.nullOffset))) return decodeScalar(c, buf);
    ISC_QUAD q;
    std::memcpy(&q, buf + c.offset, sizeof q);
    QByteArray data = readBlob(st, att, tra, q);
    if (c.subType == 1) return QString::fromLatin1(data);
    return data;
}

} // namespace

// The state of a query between prepare() and the end of a run. stmt, inMeta and outMeta are
// borrowed from prep and are good only while prep holds the statement, so they are set and cleared
// together with it.
struct FbQuery::Impl
{
    FbConnection &conn;
    // Belongs to the caller: the query runs inside it but does not commit it or roll it back.
    FbTransaction *explicitTra = nullptr;
    // Present only while the query works in a transaction it started itself.
    std::unique_ptr<FbTransaction> ownTra;
    std::unique_ptr<FbPrepared> prep; // the statement, taken from the connection's cache or prepared here
    IStatement *stmt = nullptr;       // shortcuts into prep
    IMessageMetadata *inMeta = nullptr;
    IMessageMetadata *outMeta = nullptr;
    IResultSet *rs = nullptr;
    // Holds one output row, laid out as outMeta says; each next() writes over the previous one.
    std::vector<unsigned char> outBuf;
    // One value per parameter, kept from run to run until it is bound again. buildInput() may
    // replace a date given as text with a real date here.
    QVariantList params;
    std::vector<bool> bound;
    unsigned stmtType = 0;
    // The transaction of the current run. Blobs are read and written through it, so it has to be
    // set before buildInput() is called.
    ITransaction *traHandle = nullptr;
    // The status of the row fetches, made once per query rather than once per row.
    std::unique_ptr<FbThrow> fetchStatus;

    explicit Impl(FbConnection &c) : conn(c) {}
    ~Impl()
    {
        if (fetchStatus) fetchStatus->dispose();
    }

    FbThrow &fetchWrapper()
    {
        if (!fetchStatus) fetchStatus = std::make_unique<FbThrow>(FbConnection::master()->getStatus());
        // The same status object serves fetch after fetch, so what an earlier one left in it must
        // be cleared first.
        fetchStatus->clearException();
        return *fetchStatus;
    }

    // One fetch into buf; a failure comes back as DbError.
    bool fetch(unsigned char *buf)
    {
        fbCleanVectorState(); // the caller's code between rows may have used them again
        try {
            return rs->fetchNext(&fetchWrapper(), buf) == IStatus::RESULT_OK;
        } catch (const Firebird::FbException &e) {
            throw fbErrorFromStatus(e.getStatus());
        }
    }

    // Gives the statement back to the connection's cache (or frees it when it cannot be reused).
    void releaseStatement()
    {
        // The cursor has to go first: once the statement is in the cache another query may take it
        // and open a cursor of its own.
        closeCursor();
        stmt = nullptr;
        inMeta = outMeta = nullptr;
        stmtType = 0;
        if (!prep) return;
        std::unique_ptr<FbPrepared> p = std::move(prep);
        // An empty sql marks a statement that prepare() judged not worth keeping. That one, or any
        // whose connection is closed, is freed instead of cached.
        if (conn.connected() && !p->sql.isEmpty())
            conn.statementCache().give(std::move(p));
        else
            p->free();
    }

    void closeCursor()
    {
        if (rs) {
            FbThrow st(FbConnection::master()->getStatus());
            // A successful close() also releases the result set. When it throws, the reference is
            // still held here and has to be dropped by hand; the error goes no further because
            // this also runs from the destructor.
            try { rs->close(&st); } catch (...) { rs->release(); }
            st.dispose();
            rs = nullptr;
        }
    }

    // The transaction a statement runs in: the explicit one, the connection's scope, or its own.
    ITransaction *transaction()
    {
        // The order sets the priority: a transaction handed to the constructor wins over the
        // connection's active one, and a new one is started only when there is neither.
        if (explicitTra) return explicitTra->handle();
        if (conn.activeTransaction()) return conn.activeTransaction()->handle();
        if (!ownTra) ownTra = std::make_unique<FbTransaction>(conn, FbTransaction::Independent);
        return ownTra->handle();
    }

    void finishOwn(bool ok)
    {
        if (!ownTra) return;
        // Taken out of the member before it ends, so if the commit throws, the query does not keep
        // a transaction that has already been through its end.
        auto t = std::move(ownTra);
        if (ok) t->commit(); else t->rollback();
    }

    QVariant readColumn(FbThrow &st, const FbColumn &c, const unsigned char *buf)
    {
        return decodeValue(st, c, buf, conn.attachment(), traHandle);
    }

    // Stores the data in pieces of at most 32000 bytes, since a segment's length must fit in 16
    // bits: 70000 bytes go as 32000, 32000 and 6000. Empty data still creates a blob, an empty one
    // rather than a null. The id returned is meant for a statement run in the same transaction.
    ISC_QUAD writeBlob(FbThrow &st, const QByteArray &data)
    {
        ISC_QUAD q;
        IBlob *blob = conn.attachment()->createBlob(&st, traHandle, &q, 0, nullptr);
        for (qsizetype pos = 0; pos < data.size(); pos += 32000) {
            qsizetype len = std::min<qsizetype>(32000, data.size() - pos);
            blob->putSegment(&st, unsigned(len), data.constData() + pos);
        }
        blob->close(&st);
        return q;
    }

    // Builds the input message from the bound values: each parameter takes the type of its
    // value and the server converts it to what the statement needs.
    // A text the database cannot hold, or longer than the parameter's column, is refused here
    // with the system's message instead of being stored altered or failing in the engine.
    void checkText(FbThrow &st, unsigned i, const QString &s, const QByteArray &latin1, bool blob, const QStringList &names)
    {
        // Looks at the original text and not at its Latin-1 bytes, because the conversion has
        // already replaced the characters it could not represent.
        const QString malos = Digitado::no_permitidos(s, false);
        if (!malos.isEmpty()) throw DbError(Digitado::mensaje_no_permitidos(malos));
        if (blob) return;
        const unsigned declared = prep->inType[i];
        // A text sent to a number or date parameter is converted by the engine, so its length says
        // nothing about whether it fits.
        if (declared != SQL_VARYING && declared != SQL_TEXT) return;
        const unsigned cs = prep->inCharSet[i];
        if (cs == 3 || cs == 4) return; // multi-byte columns: the engine counts characters
        qsizetype n = latin1.size();
        while (n > 0 && latin1.at(n - 1) == ' ') --n; // trailing blanks may be cut
        const unsigned largo = prep->inLength[i];
        // For a column of 5, "abcde  " counts as 5 and passes, while "abcdef" counts as 6 and is
        // refused.
        if (n <= qsizetype(largo)) return;
        // Empty for a parameter written as a plain "?"; the message then leaves the name out.
        const QString nombre = names.value(int(i));
        const QString inicio = s.left(20) + (s.size() > 20 ? QStringLiteral("…") : QString());
        throw DbError(QStringLiteral("El texto \"%1\" tiene %2 caracteres y el campo %3admite %4.")
                          .arg(inicio)
                          .arg(s.size())
                          .arg(nombre.isEmpty() ? QString() : nombre + QLatin1Char(' '))
                          .arg(largo));
    }

    // Input messages are shaped by the bound values: each parameter takes the type of its value
    // and the server converts it to what the statement needs. The shape of a run (type, length,
    // character set, scale per parameter) is worked out first; the message built for the last
    // run of the statement serves again when the shape is the same, as it is for a statement run
    // once per row. A text's room is the declared text's length (or the next power of two), so
    // texts of other lengths keep the shape.
    static constexpr unsigned kDeja = ~0u; // a shape field left as the statement declares it

    // Bytes to reserve for a text. A text parameter gets its declared length, or more if the value
    // is longer, and at least 1. For other types the declared length has nothing to do with text,
    // so the room is a power of two from 32 up: 10 bytes take 32 and 33 take 64.
    static unsigned room(unsigned size, unsigned declared, unsigned declaredLength)
    {
        if (declared == SQL_VARYING || declared == SQL_TEXT) return std::max({1u, size, declaredLength});
        unsigned r = 32;
        while (r < size) r *= 2;
        return r;
    }

    // Works in two passes. The first picks a type for each value and refuses bad texts; the second
    // writes the values at the offsets of the resulting message. In between, the message metadata
    // is rebuilt if the shape has changed. Without parameters meta stays null; otherwise the
    // caller gets a reference of its own to release.
    void buildInput(FbThrow &st, IMessageMetadata *&meta, std::vector<unsigned char> &buf, const QStringList &names)
    {
        FbPrepared &pr = *prep;
        const unsigned n = pr.paramCount;
        if (n == 0) { meta = nullptr; return; }
        // The Latin-1 bytes measured in the first pass are the ones written in the second, so the
        // room reserved matches what is copied.
        std::vector<QByteArray> texts(n);
        std::vector<unsigned> shape(4 * n, kDeja);
        auto set = [&](unsigned i, unsigned type, unsigned length = kDeja, unsigned cs = kDeja, unsigned scale = kDeja) {
            // Four entries per parameter: parameter 2 uses shape[8] to shape[11].
            shape[4 * i] = type, shape[4 * i + 1] = length, shape[4 * i + 2] = cs, shape[4 * i + 3] = scale;
        };
        for (unsigned i = 0; i < n; ++i) {
            const QVariant &v = params.value(int(i));
            const unsigned declared = pr.inType[i];
            // A null keeps the declared type, with the low bit that marks a type as nullable. For
            // an INTEGER column that differs from the 64-bit type a number uses, so going from a
            // null to a number rebuilds the message.
            if (!v.isValid() || v.isNull()) {
                set(i, declared | 1);
                continue;
            }
            // Only the check of the text happens here. The contents are stored in the second pass,
            // once no later parameter can be refused by this one.
            if (declared == SQL_BLOB) {
                if (v.typeId() != QMetaType::QByteArray) checkText(st, i, v.toString(), QByteArray(), true, names);
                set(i, SQL_BLOB | 1);
                continue;
            }
            switch (v.typeId()) {
            case QMetaType::Bool:
                // Only a BOOLEAN parameter gets a boolean; for other columns the value goes on to
                // the integer case and true is sent as 1.
                if (declared == SQL_BOOLEAN) { set(i, SQL_BOOLEAN | 1); break; }
                [[fallthrough]];
            // Integers of different widths share one 64-bit shape. The scale must be set to 0
            // explicitly: with the declared scale of a NUMERIC column, say -2, an integer 5 would
            // be read as 0.05 instead of 5.00.
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
                set(i, SQL_INT64 | 1, 8, kDeja, 0);
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                set(i, SQL_DOUBLE | 1, 8, kDeja, 0);
                break;
            case QMetaType::QDate:
                set(i, SQL_TYPE_DATE | 1, 4);
                break;
            case QMetaType::QTime:
                set(i, SQL_TYPE_TIME | 1, 4);
                break;
            case QMetaType::QDateTime:
                set(i, SQL_TIMESTAMP | 1, 8);
                break;
            // Character set 1 marks the value as plain bytes, so the engine does not treat it as
            // text in some alphabet.
            case QMetaType::QByteArray:
                texts[i] = v.toByteArray();
                set(i, SQL_VARYING | 1, room(unsigned(texts[i].size()), declared, pr.inLength[i]), 1);
                break;
            default: {
                QString s = v.toString();
                if (declared == SQL_TYPE_DATE || declared == SQL_TIMESTAMP) {
                    // Dates given as 'yyyy/mm/dd' text.
                    QDate d = parseDateText(s);
                    if (d.isValid()) {
                        // The parsed date replaces the text in params because the second pass
                        // reads the value again and needs a date there. A text that matches no
                        // pattern is sent as it is, for the engine to convert.
                        params[int(i)] = declared == SQL_TYPE_DATE ? QVariant(d) : QVariant(QDateTime(d, QTime(0, 0)));
                        set(i, declared | 1, declared == SQL_TYPE_DATE ? 4 : 8);
                        break;
                    }
                }
                texts[i] = s.toLatin1();
                checkText(st, i, s, texts[i], false, names);
                set(i, SQL_VARYING | 1, room(unsigned(texts[i].size()), declared, pr.inLength[i]), 21); // ISO8859_1
                break;
            }
            }
        }
        // Running an INSERT of a number and a text for 1000 rows builds the message once as long
        // as the shape holds. The built message belongs to the prepared statement, so it also
        // survives a stay in the cache.
        if (!pr.inBuilt || shape != pr.inShape) {
            // The builder starts from the statement's own input metadata, which is why a field
            // marked kDeja can simply be skipped.
            IMetadataBuilder *b = inMeta->getBuilder(&st);
            // Releases the builder on leaving the block, also when one of its calls throws.
            struct R { IMetadataBuilder *b; ~R() { b->release(); } } rb{b};
            for (unsigned i = 0; i < n; ++i) {
                b->setType(&st, i, shape[4 * i]);
                if (shape[4 * i + 1] != kDeja) b->setLength(&st, i, shape[4 * i + 1]);
                if (shape[4 * i + 2] != kDeja) b->setCharSet(&st, i, shape[4 * i + 2]);
                if (shape[4 * i + 3] != kDeja) b->setScale(&st, i, int(shape[4 * i + 3]));
            }
            IMessageMetadata *built = b->getMetadata(&st);
            // The new metadata is in hand before the old one is released, so if building it fails,
            // the statement keeps its previous message with the shape that belongs to it.
            if (pr.inBuilt) pr.inBuilt->release();
            pr.inBuilt = built;
            pr.inShape = std::move(shape);
            pr.inOffset.resize(n);
            pr.inNullOffset.resize(n);
            for (unsigned i = 0; i < n; ++i) {
                // Offsets are kept so that later runs of the same shape write their values without
                // asking the client again.
                pr.inOffset[i] = built->getOffset(&st, i);
                pr.inNullOffset[i] = built->getNullOffset(&st, i);
            }
            pr.inMessageLength = built->getMessageLength(&st);
        }
        meta = pr.inBuilt;
        meta->addRef(); // the caller releases its reference
        buf.assign(pr.inMessageLength, 0);
        for (unsigned i = 0; i < n; ++i) {
            // Read again from params, since the first pass may have put a date in place of a text.
            const QVariant &v = params.value(int(i));
            short *nul = reinterpret_cast<short *>(buf.data() + pr.inNullOffset[i]);
            unsigned char *p = buf.data() + pr.inOffset[i];
            // The flag is -1 for a null and 0 for a value; the data bytes of a null stay zero.
            if (!v.isValid() || v.isNull()) { *nul = -1; continue; }
            *nul = 0;
            // Drops the nullable bit so that the type can be compared with the plain SQL_
            // constants.
            const unsigned t = pr.inShape[4 * i] & ~1u;
            switch (t) {
            case SQL_BOOLEAN: *p = v.toBool() ? 1 : 0; break;
            case SQL_INT64: { ISC_INT64 x = v.toLongLong(); std::memcpy(p, &x, 8); break; }
            case SQL_DOUBLE: { double x = v.toDouble(); std::memcpy(p, &x, 8); break; }
            case SQL_TYPE_DATE: { ISC_DATE x = toIscDate(v.toDate()); std::memcpy(p, &x, 4); break; }
            case SQL_TYPE_TIME: { ISC_TIME x = toIscTime(v.toTime()); std::memcpy(p, &x, 4); break; }
            case SQL_TIMESTAMP: {
                QDateTime dt = v.toDateTime();
                ISC_TIMESTAMP x{toIscDate(dt.date()), toIscTime(dt.time())};
                std::memcpy(p, &x, 8);
                break;
            }
            case SQL_BLOB: {
                // The blob is created now, in the transaction of the run, because its id must be
                // in the message before the statement is sent.
                QByteArray data = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toLatin1();
                ISC_QUAD q = writeBlob(st, data);
                std::memcpy(p, &q, sizeof q);
                break;
            }
            // The same layout decodeScalar() reads: two bytes of length and then the characters,
            // without a terminator.
            case SQL_VARYING: {
                unsigned short len = static_cast<unsigned short>(texts[i].size());
                std::memcpy(p, &len, 2);
                std::memcpy(p + 2, texts[i].constData(), len);
                break;
            }
            default: break;
            }
        }
    }
};

FbQuery::FbQuery(FbConnection &conn) : d(std::make_unique<Impl>(conn)) {}

// Only the address of tra is kept, so tra must outlive the query.
FbQuery::FbQuery(FbConnection &conn, FbTransaction &tra) : d(std::make_unique<Impl>(conn))
{
    d->explicitTra = &tra;
}

FbQuery::~FbQuery()
{
    // The cursor is closed and the statement given back before the query's own transaction ends,
    // as a cursor lives inside its transaction.
    d->releaseStatement();
    try {
        d->finishOwn(true);
    } catch (...) {
    }
}

namespace {
// Statements worth keeping: the ones that run again with other values. Definitions and
// transaction control are prepared each time.
bool cacheable(unsigned type)
{
    switch (type) {
    case isc_info_sql_stmt_select:
    case isc_info_sql_stmt_select_for_upd:
    case isc_info_sql_stmt_insert:
    case isc_info_sql_stmt_update:
    case isc_info_sql_stmt_delete:
    case isc_info_sql_stmt_exec_procedure:
        return true;
    default:
        return false;
    }
}
} // namespace

void FbQuery::prepare(const QString &sql)
{
    if (!d->conn.connected())
        throw DbError(DbError::driverPrefix() + QStringLiteral("Database not connected"));
    close();
    // Giving the old statement back before looking in the cache lets a query that prepares the
    // same text twice get its own statement again.
    d->releaseStatement();
    m_sql = sql;
    // Taking a statement removes it from the cache, so two queries with the same text alive at
    // once each have their own and do not share a cursor.
    std::unique_ptr<FbPrepared> p = d->conn.statementCache().take(sql);
    if (!p) {
        p = std::make_unique<FbPrepared>();
        // Noted so that give() can tell whether the cache was cleared while this statement was in
        // use.
        p->generation = d->conn.statementCache().generation();
        QStringList names;
        QByteArray text = fbRewriteNamedParams(sql, &names).toLatin1();
        ITransaction *tra = d->transaction();
        fbCall([&](FbThrow &st) {
            // Length 0 tells the client that the text ends at its zero byte, and 3 is the SQL
            // dialect. The flag brings the metadata along with the prepare, which spares further
            // trips for the calls below.
            p->stmt = d->conn.attachment()->prepare(&st, tra, 0, text.constData(), 3,
                                                    IStatement::PREPARE_PREFETCH_METADATA);
            p->type = p->stmt->getType(&st);
            p->inMeta = p->stmt->getInputMetadata(&st);
            p->outMeta = p->stmt->getOutputMetadata(&st);
            unsigned n = p->outMeta->getCount(&st);
            for (unsigned i = 0; i < n; ++i) {
                FbColumn c;
                c.name = QString::fromLatin1(p->outMeta->getAlias(&st, i));
                c.field = QString::fromLatin1(p->outMeta->getField(&st, i));
                c.relation = QString::fromLatin1(p->outMeta->getRelation(&st, i));
                // The low bit of the type code only says that the column can be null. It is
                // removed so the switches can compare plain types; nullability is asked for
                // separately.
                c.type = p->outMeta->getType(&st, i) & ~1u;
                c.subType = p->outMeta->getSubType(&st, i);
                c.scale = p->outMeta->getScale(&st, i);
                c.length = p->outMeta->getLength(&st, i);
                c.charSet = p->outMeta->getCharSet(&st, i);
                c.nullable = p->outMeta->isNullable(&st, i);
                // These offsets describe outMeta's message. open() and execute() pass the same
                // outMeta to the engine, which is what lets the decoders use them on the rows.
                c.offset = p->outMeta->getOffset(&st, i);
                c.nullOffset = p->outMeta->getNullOffset(&st, i);
                p->columns.append(c);
            }
            p->messageLength = p->outMeta->getMessageLength(&st);
            p->paramCount = p->inMeta->getCount(&st);
            for (unsigned i = 0; i < p->paramCount; ++i) {
                p->inType.push_back(p->inMeta->getType(&st, i) & ~1u);
                p->inLength.push_back(p->inMeta->getLength(&st, i));
                p->inCharSet.push_back(p->inMeta->getCharSet(&st, i));
            }
        });
        // If the rewrite and the engine disagree on how many parameters there are, names could
        // point at the wrong ones. They are dropped, and binding by position still works.
        if (names.size() != int(p->paramCount)) {
            names.clear();
            for (unsigned i = 0; i < p->paramCount; ++i) names.append(QString());
        }
        p->paramNames = names;
        if (cacheable(p->type)) {
            // Setting sql is what makes the statement eligible for the cache; releaseStatement()
            // and give() both rely on it.
            p->sql = sql;
        } else {
            // A definition may change or drop what kept statements use: they go first.
            d->conn.statementCache().clear();
        }
    }
    // These pointers stay good after the move into d->prep below: the move changes the owner, not
    // the address of the objects.
    d->stmt = p->stmt;
    d->inMeta = p->inMeta;
    d->outMeta = p->outMeta;
    d->stmtType = p->type;
    m_columns = p->columns;
    m_paramNames = p->paramNames;
    d->outBuf.assign(p->messageLength, 0);
    // Values bound for the previous text are forgotten, so a parameter nobody binds is sent as
    // null.
    d->params = QVariantList();
    for (unsigned i = 0; i < p->paramCount; ++i) d->params.append(QVariant());
    d->bound.assign(p->paramCount, false);
    d->prep = std::move(p);
}

int FbQuery::paramCount() const
{
    return d->params.size();
}

// Positions start at 0 and follow the order of the "?" in the rewritten text. The value stays for
// later runs until it is replaced.
void FbQuery::bind(int index, const QVariant &value)
{
    if (index < 0 || index >= d->params.size())
        throw DbError(DbError::driverPrefix() + QStringLiteral("Parameter index out of range: %1").arg(index));
    d->params[index] = value;
}

// Sets each parameter that carries the name, so one call is enough for a ":id" used twice. Names
// are stored in upper case, which makes the match ignore case.
void FbQuery::bind(const QString &name, const QVariant &value)
{
    const QString up = name.toUpper();
    bool found = false;
    for (int i = 0; i < m_paramNames.size(); ++i) {
        if (m_paramNames[i] == up) {
            d->params[i] = value;
            found = true;
        }
    }
    if (!found)
        throw DbError(DbError::driverPrefix() + QStringLiteral("Parameter not found: %1").arg(name));
}

// Positions beyond the end of the list keep what they had: with three parameters and two values,
// the third is sent again as last bound. Extra values are ignored.
void FbQuery::bindAll(const QVariantList &values)
{
    for (int i = 0; i < values.size() && i < d->params.size(); ++i) d->params[i] = values[i];
}

void FbQuery::clearBindings()
{
    for (auto &p : d->params) p = QVariant();
}

// Goes by the type the engine reported at prepare time, not by the wording of the text.
bool FbQuery::isSelect() const
{
    return d->stmtType == isc_info_sql_stmt_select || d->stmtType == isc_info_sql_stmt_select_for_upd;
}

QString FbQuery::plan() const
{
    if (!d->stmt) throw DbError(DbError::driverPrefix() + QStringLiteral("Statement not prepared"));
    const char *text = fbCall([&](FbThrow &st) { return d->stmt->getPlan(&st, false); });
    // Copied into a QString at once, since the text returned by getPlan() belongs to the
    // statement. A statement without a plan gives an empty string.
    return QString::fromLatin1(text ? text : "").trimmed();
}

void FbQuery::open()
{
    if (!d->stmt) throw DbError(DbError::driverPrefix() + QStringLiteral("Statement not prepared"));
    // Ends an earlier cursor and also commits the query's own transaction, which prepare() may
    // have started just to parse the text. The run then begins in a fresh one.
    close();
    d->traHandle = d->transaction();
    try {
        fbCall([&](FbThrow &st) {
            IMessageMetadata *meta = nullptr;
            std::vector<unsigned char> inBuf;
            d->buildInput(st, meta, inBuf, m_paramNames);
            // Drops the reference that buildInput() added, whether the cursor opens or the call
            // throws.
            struct R { IMessageMetadata *m; ~R() { if (m) m->release(); } } rm{meta};
            // Called with the finished message before the engine sees it, and with the "?" form of
            // the text, so the observer can send the same pair itself.
            if (observador()) observador()(fbRewriteNamedParams(m_sql, nullptr).toLatin1(), meta, inBuf);
            FbConteoSentencias::cuente(m_sql);
            d->rs = d->stmt->openCursor(&st, d->traHandle, meta, meta ? inBuf.data() : nullptr, d->outMeta, 0);
        });
    } catch (const DbError &) {
        // Undoes only a transaction the query started. In one that belongs to the caller or the
        // connection, the decision is left to them.
        d->finishOwn(false);
        throw;
    }
}

bool FbQuery::next()
{
    // After the last row the cursor is closed, so further calls just return false again.
    if (!d->rs) return false;
    bool got = false;
    try {
        got = d->fetch(d->outBuf.data());
        if (got) {
            // The last row's list serves again unless a caller kept a copy or took it.
            const qsizetype n = m_columns.size();
            if (m_row.size() != n || !m_row.isDetached()) m_row = QVariantList(n);
            QVariant *v = m_row.data();
            bool blobs = false;
            for (qsizetype i = 0; i < n; ++i) {
                const FbColumn &c = m_columns[i];
                blobs = blobs || c.blob();
                // A blob's place is left null here and filled below, once the plain columns are
                // done.
                v[i] = c.blob() ? QVariant() : decodeScalar(c, d->outBuf.data());
            }
            // Blobs are opened through the client: only a row that has one pays for the call.
            if (blobs)
                fbCall([&](FbThrow &st) {
                    for (int i = 0; i < m_columns.size(); ++i)
                        if (m_columns[i].blob()) m_row[i] = d->readColumn(st, m_columns[i], d->outBuf.data());
                });
        }
    } catch (const DbError &) {
        close();
        throw;
    }
    // Reaching the end closes the cursor and commits the query's own transaction; m_row still
    // holds the last row read.
    if (!got) close();
    return got;
}

bool FbQuery::isOpen() const
{
    return d->rs != nullptr;
}

void FbQuery::close()
{
    // Cursor first, then transaction: the commit would otherwise run with a cursor still open in
    // it.
    d->closeCursor();
    d->finishOwn(true);
}

int FbQuery::execute()
{
    if (!d->stmt) throw DbError(DbError::driverPrefix() + QStringLiteral("Statement not prepared"));
    close();
    d->traHandle = d->transaction();
    int affected = 0;
    try {
        fbCall([&](FbThrow &st) {
            IMessageMetadata *meta = nullptr;
            std::vector<unsigned char> inBuf;
            d->buildInput(st, meta, inBuf, m_paramNames);
            struct R { IMessageMetadata *m; ~R() { if (m) m->release(); } } rm{meta};
            // Statements such as INSERT ... RETURNING or a procedure with output give back a
            // single row directly in outBuf, without a cursor.
            bool hasOut = !m_columns.isEmpty();
            FbConteoSentencias::cuente(m_sql);
            d->stmt->execute(&st, d->traHandle, meta, meta ? inBuf.data() : nullptr,
                             hasOut ? d->outMeta : nullptr, hasOut ? d->outBuf.data() : nullptr);
            affected = int(d->stmt->getAffectedRecords(&st));
            m_row.clear();
            // Read while the transaction is still open, since a returned blob is only an id that
            // has to be opened inside it.
            if (hasOut)
                for (int i = 0; i < m_columns.size(); ++i)
                    m_row.append(d->readColumn(st, m_columns[i], d->outBuf.data()));
        });
    } catch (const DbError &) {
        d->finishOwn(false);
        throw;
    }
    // Committed only after the output has been read. If the commit fails, the exception replaces
    // the count, so a number returned means the query's own work was committed.
    d->finishOwn(true);
    return affected;
}

// Compares with the column's alias, ignoring case, and returns the first match when two columns
// share it. The search is linear, so a loop over many rows does better to keep the index.
int FbQuery::indexOf(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant FbQuery::value(const QString &name) const
{
    int i = indexOf(name);
    if (i < 0) throw DbError(DbError::driverPrefix() + QStringLiteral("Field '%1' not found").arg(name));
    // Gives an invalid value when no row has been read yet.
    return m_row.value(i);
}

// The number of bytes a buffer needs for fetchMessage(); 0 until a statement is prepared.
unsigned FbQuery::messageLength() const
{
    return d->prep ? d->prep->messageLength : 0;
}

// Copies the next row undecoded into the caller's buffer, which must have at least messageLength()
// bytes. m_row is left alone; the values are taken out later with messageValue() or the free
// functions below. As in next(), the end of the rows closes the cursor.
bool FbQuery::fetchMessage(unsigned char *buf)
{
    if (!d->rs) return false;
    bool got = false;
    try {
        got = d->fetch(buf);
    } catch (const DbError &) {
        close();
        throw;
    }
    if (!got) close();
    return got;
}

// Plain columns need only the message. A blob is opened through the transaction of the run, so a
// query with its own transaction must read it before the cursor closes.
QVariant FbQuery::messageValue(int i, const unsigned char *msg)
{
    const FbColumn &c = m_columns.at(i);
    if (!c.blob()) return decodeScalar(c, msg);
    return fbCall([&](FbThrow &st) { return d->readColumn(st, c, msg); });
}

// Needs no connection, so it works on messages kept after their query is gone. A blob comes back
// null here even when it has contents; fbMessageValue() reads those.
QVariant fbMessageScalar(const FbColumn &c, const unsigned char *msg)
{
    return c.type == SQL_BLOB ? QVariant() : decodeScalar(c, msg);
}

QVariant fbMessageValue(const FbColumn &c, const unsigned char *msg, FbConnection &conn, FbTransaction *tra)
{
    if (c.type != SQL_BLOB || (c.nullable && *reinterpret_cast<const short *>(msg + c.nullOffset))) return decodeScalar(c, msg);
    std::unique_ptr<FbTransaction> own;
    // Without an open transaction to use, a short one is started just for this read and committed
    // after it. Values that need no blob access have already returned above and cost no
    // transaction.
    if (!tra || !tra->isOpen()) {
        own = std::make_unique<FbTransaction>(conn, FbTransaction::Independent);
        tra = own.get();
    }
    QVariant v = fbCall([&](FbThrow &st) { return decodeValue(st, c, msg, conn.attachment(), tra->handle()); });
    if (own) own->commit();
    return v;
}

// ---------------------------------------------------------------------------------------------

void FbPrepared::free()
{
    // Pointers are cleared as they are released, so a second call does nothing. As with a cursor,
    // a successful free() of the statement also releases it, and release() is needed only when it
    // throws.
    if (inBuilt) { inBuilt->release(); inBuilt = nullptr; }
    if (outMeta) { outMeta->release(); outMeta = nullptr; }
    if (inMeta) { inMeta->release(); inMeta = nullptr; }
    if (stmt) {
        FbThrow st(FbConnection::master()->getStatus());
        try { stmt->free(&st); } catch (...) { stmt->release(); }
        st.dispose();
        stmt = nullptr;
    }
}

// Finds the text's place in the use-ordered list through m_bySql and moves the statement out. Null
// means there is no idle copy and the caller has to prepare one.
std::unique_ptr<FbPrepared> FbStatementCache::take(const QString &sql)
{
    auto it = m_bySql.find(sql);
    if (it == m_bySql.end()) return nullptr;
    std::unique_ptr<FbPrepared> p = std::move(*it.value());
    // The list entry goes before the map entry, because the map entry holds the iterator that
    // finds it.
    m_lru.erase(it.value());
    m_bySql.erase(it);
    return p;
}

void FbStatementCache::give(std::unique_ptr<FbPrepared> p)
{
    if (p->generation != m_generation) { p->free(); return; } // prepared before a clear()
    if (m_bySql.contains(p->sql)) { p->free(); return; } // one idle copy per text is enough
    // The front is the most recently returned statement, so the back is the one idle longest.
    m_lru.push_front(std::move(p));
    // p is empty after the move, so the key is read from the list entry itself.
    m_bySql.insert(m_lru.front()->sql, m_lru.begin());
    while (int(m_lru.size()) > kCapacity) {
        // The key is removed while the entry still exists to provide it; dropping the list entry
        // first would leave the map pointing at nothing.
        m_bySql.remove(m_lru.back()->sql);
        m_lru.back()->free();
        m_lru.pop_back();
    }
}

void FbStatementCache::clear()
{
    for (auto &p : m_lru) p->free();
    m_lru.clear();
    m_bySql.clear();
    // Statements out with a query are not in the list and cannot be freed here. They carry the old
    // number: one prepared under 4 comes back when the cache is at 5, and give() frees it.
    ++m_generation;
}
