/*
 * Keeps the rows of a Firebird query in memory, lets callers walk and edit them, and writes the
 * changes back later as DELETE, UPDATE and INSERT statements. open() prepares the query and
 * fetchPacket() brings rows in as raw messages, which cell() decodes on demand. edit() and
 * insert() fill one shared edit buffer; post() moves it into the rows with a status and, for a
 * changed row, its first values. applyUpdates() writes the marked rows of this dataset and its
 * details, then mergeChangeLog() makes the current values the new baseline.
 */
#include "platform/clientdataset.h"
#include "platform/fbconnection.h"
#include "platform/fbquery.h"

#include <ibase.h>

#include <algorithm>
#include <mutex>

ClientDataSet::ClientDataSet(QObject *parent, FbConnection *conn) : QObject(parent), m_conn(conn) {}

ClientDataSet::~ClientDataSet()
{
    // The query was built on the read transaction, so it goes first.
    m_query.reset();
    m_readTra.reset();
}

// Names are stored in upper case, so setParam("id", 5) followed by setParam("ID", 7) leaves one
// parameter with the value 7. An empty first name makes open() bind all values by position
// instead.
void ClientDataSet::setParam(const QString &name, const QVariant &value)
{
    int i = m_paramNames.indexOf(name.toUpper());
    if (i < 0) {
        m_paramNames.append(name.toUpper());
        m_params.append(value);
    } else {
        m_params[i] = value;
    }
}

QString ClientDataSet::providerName() const
{
    if (!m_providerName.isEmpty()) return m_providerName;
    if (!objectName().isEmpty()) return objectName();
    return QStringLiteral("T") + m_updateTable;
}

// The two lists pair up by position: masterFields[k] is compared with detailFields[k] in
// hasDetails(). The detail also takes part in this dataset's applyUpdates().
void ClientDataSet::addDetail(ClientDataSet *detail, const QStringList &masterFields, const QStringList &detailFields)
{
    m_details.append({detail, masterFields, detailFields});
}

// Takes effect at the next open(), which places calculated fields behind the database columns.
void ClientDataSet::addCalculatedField(const QString &name, int metaType)
{
    m_calcNames.append(name.toUpper());
    m_calcTypes.append(metaType);
}

// Starts from scratch each time: rows and unapplied changes of an earlier opening are dropped.
// Only the first packet is read here; moving through the rows brings the others.
void ClientDataSet::open()
{
    if (active()) close();
    if (!m_conn) throw DbError(DbError::driverPrefix() + QStringLiteral("No connection for dataset ") + objectName());
    m_readTra = std::make_unique<FbTransaction>(*m_conn, FbTransaction::Independent);
    m_query = std::make_unique<FbQuery>(*m_conn, *m_readTra);
    try {
        m_query->prepare(m_sql);
        if (!m_paramNames.isEmpty() && !m_paramNames.first().isEmpty()) {
            for (int i = 0; i < m_paramNames.size(); ++i) m_query->bind(m_paramNames[i], m_params.value(i));
        } else {
            m_query->bindAll(m_params);
        }
        m_fields.clear();
        QString table = m_updateTable;
        for (int i = 0; i < m_query->columnCount(); ++i) {
            const FbColumn &c = m_query->column(i);
            // Without a table set by the caller, the first column that comes from a table names
            // the one to update. In a join whose first such column belongs to ORDERS, the changes
            // go to ORDERS.
            if (table.isEmpty() && !c.relation.isEmpty()) table = c.relation;
        }
        if (m_updateTable.isEmpty()) m_updateTable = table;
        for (int i = 0; i < m_query->columnCount(); ++i) {
            const FbColumn &c = m_query->column(i);
            DsField f;
            f.name = c.name;
            f.metaType = c.metaType();
            f.size = int(c.length);
            f.scale = c.scale;
            // An origin is what makes a field part of the written statements. Columns of other
            // joined tables get none, and those that come from no table at all are marked
            // read-only as well.
            if (!c.relation.isEmpty() && c.relation == m_updateTable) {
                f.origin = c.field;
                f.required = !c.nullable;
            } else {
                f.readOnly = c.relation.isEmpty();
            }
            m_fields.append(f);
        }
        // Fields below this index come from the message; calculated ones start at it. cell() and
        // materialize() rely on that border.
        m_dbColumns = m_fields.size();
        m_columns = m_query->columns();
        // Rounds the message length up to a multiple of 8 so that each slot starts 8-aligned
        // within its block: 45 bytes become 48. The minimum of 8 keeps messageSlot() from dividing
        // by zero.
        m_slotSize = std::max<size_t>(8, (size_t(m_query->messageLength()) + 7) & ~size_t(7));
        for (int i = 0; i < m_calcNames.size(); ++i) {
            DsField f;
            f.name = m_calcNames[i];
            f.metaType = m_calcTypes[i];
            m_fields.append(f);
        }
        m_query->open();
    } catch (...) {
        // A failed prepare, bind or open leaves no query or transaction behind, and the state is
        // still Inactive.
        m_query.reset();
        m_readTra.reset();
        throw;
    }
    m_rows.clear();
    m_deleted.clear();
    m_packets.clear();
    // No block is left, so the next messageSlot() must start one, cut to the slot size just
    // computed.
    m_slotsLeft = 0;
    m_state = Browse;
    fetchPacket(m_packet);
    m_cur = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    if (afterOpen) afterOpen(*this);
    scrolled();
}

// Unapplied changes are discarded, not written. The field list stays, so fieldIndex() still
// answers after closing.
void ClientDataSet::close()
{
    m_query.reset();
    if (m_readTra) {
        // A failed commit is swallowed so that the rows and the state are cleared in any case.
        try { m_readTra->commit(); } catch (...) {}
        m_readTra.reset();
    }
    m_rows.clear();
    m_deleted.clear();
    m_packets.clear();
    m_slotsLeft = 0;
    m_state = Inactive;
    m_cur = -1;
    m_eof = m_bof = true;
}

// Returns to the same position, not to the same record: if a row now sorts earlier, another one
// becomes current. Position 0 needs no move because open() already stands there.
void ClientDataSet::refresh()
{
    int pos = m_cur;
    open();
    if (pos > 0) setRecNo(pos);
}

namespace {
// Fetched messages live in blocks of one size. A closed dataset gives its blocks to a small
// shared stock and the next one to fetch takes them again: memory already mapped, instead of new
// pages the system must map and clear on first touch (one fault for every 4 KB written).
constexpr size_t kBlockBytes = 256 * 1024;
constexpr size_t kStockBlocks = 32; // at most 8 MB kept idle

// The mutex guards the list, since datasets on different threads share this one stock.
struct BlockStock
{
    std::mutex mutex;
    std::vector<unsigned char *> idle;
};

// Never destroyed: a dataset that outlives the other statics still gives its blocks back.
BlockStock &blockStock()
{
    static BlockStock *s = new BlockStock;
    return *s;
}
} // namespace

// A slot larger than kBlockBytes gets a block of its own size, which bypasses the stock in both
// directions; the stock can therefore hand out any block without checking its size. Reused memory
// still holds old bytes.
ClientDataSet::Block::Block(size_t bytes) : size(std::max(bytes, kBlockBytes))
{
    if (size == kBlockBytes) {
        BlockStock &s = blockStock();
        std::lock_guard g(s.mutex);
        if (!s.idle.empty()) {
            data = s.idle.back();
            s.idle.pop_back();
            return;
        }
    }
    data = new unsigned char[size];
}

ClientDataSet::Block::~Block()
{
    if (!data) return;
    if (size == kBlockBytes) {
        BlockStock &s = blockStock();
        std::lock_guard g(s.mutex);
        if (s.idle.size() < kStockBlocks) {
            s.idle.push_back(data);
            return;
        }
    }
    delete[] data;
}

// The next free message of the current block; a full block is kept and a new one started,
// so a row's message never moves while the dataset is open.
unsigned char *ClientDataSet::messageSlot()
{
    if (m_slotsLeft == 0) {
        m_packets.emplace_back(m_slotSize);
        // With 48-byte slots a block of 262144 bytes holds 5461 messages; the 16 bytes left over
        // stay unused.
        m_packetSlots = int(m_packets.back().size / m_slotSize);
        m_slotsLeft = m_packetSlots;
    }
    // Returns the slot without taking it. fetchPacket() counts m_slotsLeft down only after a row
    // has arrived, so the slot offered at the end of the cursor stays free.
    return m_packets.back().data + m_slotSize * size_t(m_packetSlots - m_slotsLeft);
}

// A row still holding its message is decoded on every call, and its calculated fields read as
// invalid values. Once materialized, the row answers from its value list, calculated fields
// included.
QVariant ClientDataSet::cell(const Row &r, int col) const
{
    if (!r.msg) return r.cur.value(col);
    if (col < 0 || col >= m_dbColumns) return {};
    return fbMessageValue(m_columns[col], r.msg, *m_conn, m_readTra.get());
}

// Decodes the database columns once and drops the message pointer; from then on cell() reads
// r.cur. Calculated fields start out invalid. Calling it on a row already decoded does nothing.
void ClientDataSet::materialize(Row &r) const
{
    if (!r.msg) return;
    QVector<QVariant> v(m_fields.size());
    for (int i = 0; i < m_dbColumns; ++i) v[i] = cell(r, i);
    r.cur = std::move(v);
    r.msg = nullptr;
}

// Reads up to n rows, or all that remain when n is negative. Reaching the end drops the query, so
// a null m_query means there is nothing more to read, and later calls return without firing the
// fetch events.
void ClientDataSet::fetchPacket(int n)
{
    if (!m_query) return;
    if (beforeFetch) beforeFetch(*this);
    int got = 0;
    // Grows at least twofold, so that many small packets do not copy the list each time: with 100
    // rows, capacity 100 and n = 50, room is made for 200.
    if (n > 0 && m_rows.capacity() < m_rows.size() + n) m_rows.reserve(std::max<qsizetype>(m_rows.size() + n, m_rows.capacity() * 2));
    try {
        while (n < 0 || got < n) {
            unsigned char *slot = messageSlot();
            if (!m_query->fetchMessage(slot)) {
                // The end of the cursor also ends the read transaction, so it is not held open
                // while the user works on rows already in memory. The query goes before the
                // transaction it runs in.
                m_query.reset();
                m_readTra->commit();
                m_readTra.reset();
                break;
            }
            --m_slotsLeft;
            Row r;
            r.msg = slot;
            m_rows.append(std::move(r));
            ++got;
        }
    } catch (...) {
        m_query.reset();
        m_readTra.reset();
        // beforeFetch has already run, so its counterpart must run on failure too, before the
        // error goes on.
        if (afterFetch) afterFetch(*this);
        throw;
    }
    if (afterFetch) afterFetch(*this);
}

// The result tells whether rows arrived, not whether more are waiting: a packet that ends exactly
// on the last row returns true and the next call false.
bool ClientDataSet::fetchMore()
{
    if (!m_query) return false;
    int before = m_rows.size();
    fetchPacket(m_packet);
    return m_rows.size() > before;
}

void ClientDataSet::fetchAll()
{
    fetchPacket(-1);
}

void ClientDataSet::scrolled()
{
    if (afterScroll) afterScroll(*this);
}

void ClientDataSet::first()
{
    if (m_state == Edit || m_state == Insert) post();
    m_cur = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    scrolled();
}

// Has to read the whole result, because the last row is unknown until then.
void ClientDataSet::last()
{
    if (m_state == Edit || m_state == Insert) post();
    fetchAll();
    m_cur = m_rows.size() - 1;
    m_eof = true;
    m_bof = m_rows.isEmpty();
    scrolled();
}

// Reads another packet when the cursor stands on the last row in memory. At the true end the
// cursor stays on the last row and only m_eof changes, without afterScroll; a loop that runs until
// the end flag is set therefore sees each row once.
void ClientDataSet::next()
{
    if (m_state == Edit || m_state == Insert) post();
    if (m_cur + 1 >= m_rows.size()) fetchMore();
    if (m_cur + 1 < m_rows.size()) {
        ++m_cur;
        m_bof = false;
        m_eof = false;
        scrolled();
    } else {
        m_eof = true;
    }
}

void ClientDataSet::prior()
{
    if (m_state == Edit || m_state == Insert) post();
    if (m_cur > 0) {
        --m_cur;
        m_eof = false;
        m_bof = false;
        scrolled();
    } else {
        m_bof = true;
    }
}

// Rows count from 0. Packets are read until the row exists or the data ends, and a number past the
// end lands on the last row: 50 in a result of 20 rows gives 19.
void ClientDataSet::setRecNo(int row)
{
    if (m_state == Edit || m_state == Insert) post();
    while (row >= m_rows.size() && fetchMore()) {}
    if (m_rows.isEmpty()) return;
    m_cur = std::clamp(row, 0, int(m_rows.size()) - 1);
    m_bof = m_cur == 0;
    m_eof = false;
    scrolled();
}

// Searches from the first row, reading packets as it goes, and leaves the cursor alone when
// nothing matches.
bool ClientDataSet::locate(const QString &field, const QVariant &value)
{
    int c = fieldIndex(field);
    if (c < 0) return false;
    for (int i = 0;; ++i) {
        if (i >= m_rows.size() && !fetchMore()) return false;
        const QVariant v = cell(m_rows[i], c);
        // If either side is a string both are compared as text, so the number 5 matches "5"; the
        // comparison is case-sensitive.
        bool eq = (v.typeId() == QMetaType::QString || value.typeId() == QMetaType::QString)
                      ? v.toString() == value.toString()
                      : v == value;
        if (eq) {
            setRecNo(i);
            return true;
        }
    }
}

int ClientDataSet::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

DsField &ClientDataSet::field(const QString &name)
{
    int i = fieldIndex(name);
    if (i < 0) throw AppError(QStringLiteral("%1: Field '%2' not found").arg(objectName(), name));
    return m_fields[i];
}

// While a row is being edited or inserted this reads the edit buffer, so event handlers see values
// not yet posted. An index out of range or a missing current row gives an invalid value.
QVariant ClientDataSet::value(int i) const
{
    if (i < 0 || i >= m_fields.size()) return {};
    if (m_state == Edit || m_state == Insert) return m_editBuffer.cur.value(i);
    if (m_cur < 0 || m_cur >= m_rows.size()) return {};
    return cell(m_rows[m_cur], i);
}

QVariant ClientDataSet::value(const QString &name) const
{
    int i = fieldIndex(name);
    if (i < 0) throw AppError(QStringLiteral("%1: Field '%2' not found").arg(objectName(), name));
    return value(i);
}

// Shows the row being edited with its unposted values. A row being inserted is not in the list
// yet, so this does not show it.
QVariant ClientDataSet::rowValue(int row, int col) const
{
    if (row == m_editRow && m_state == Edit) return m_editBuffer.cur.value(col);
    if (row < 0 || row >= m_rows.size()) return {};
    return cell(m_rows[row], col);
}

// Ignores the edit buffer: during an edit it still gives the value before the edit.
QVariant ClientDataSet::storedValue(int row, int col) const
{
    if (row < 0 || row >= m_rows.size() || col < 0 || col >= m_fields.size()) return {};
    return cell(m_rows[row], col);
}

ClientDataSet::RowStatus ClientDataSet::rowStatus(int row) const
{
    return m_rows.value(row).status;
}

void ClientDataSet::setValue(const QString &name, const QVariant &v)
{
    int i = fieldIndex(name);
    if (i < 0) throw AppError(QStringLiteral("%1: Field '%2' not found").arg(objectName(), name));
    setValue(i, v);
}

// i must be a valid field index; the overload by name checks it first.
void ClientDataSet::setValue(int i, const QVariant &v)
{
    if (m_state != Edit && m_state != Insert)
        throw AppError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(objectName()));
    const DsField &f = m_fields[i];
    // Runs before the value is stored, so a handler that throws keeps the old one. onFieldChange
    // runs afterwards and reads the new value through value().
    if (onValidate) onValidate(*this, f, v);
    m_editBuffer.cur[i] = v;
    if (onFieldChange) onFieldChange(*this, f);
}

// With a handler the error counts as reported and the caller passes on false; without one it
// becomes an exception. Callers can therefore write "return raise(...)".
bool ClientDataSet::raise(const std::function<void(ClientDataSet &, const QString &)> &handler, const QString &msg)
{
    if (handler) {
        handler(*this, msg);
        return false;
    }
    throw AppError(msg);
}

// On an empty dataset this starts an insert instead. The buffer is a decoded copy, so the stored
// row stays untouched until post() and cancel() only has to drop the copy.
bool ClientDataSet::edit()
{
    if (m_state == Edit || m_state == Insert) return true;
    if (m_state == Inactive) return raise(onEditError, QStringLiteral("Cannot perform this operation on a closed dataset"));
    if (m_rows.isEmpty()) return insert();
    if (beforeEdit) beforeEdit(*this);
    m_editBuffer = m_rows[m_cur];
    materialize(m_editBuffer);
    m_editRow = m_cur;
    m_state = Edit;
    if (afterEdit) afterEdit(*this);
    return true;
}

// A row still in edit is posted first, and a refusal there stops the insert. The new row will go
// in front of the current one.
bool ClientDataSet::insert()
{
    if (m_state == Inactive) return raise(onEditError, QStringLiteral("Cannot perform this operation on a closed dataset"));
    if (m_state == Edit || m_state == Insert) {
        if (!post()) return false;
    }
    if (beforeInsert) beforeInsert(*this);
    m_editBuffer = Row();
    // All values start invalid rather than null; applyOne() leaves invalid ones out of the INSERT.
    m_editBuffer.cur.resize(m_fields.size());
    m_editBuffer.status = Inserted;
    m_editRow = m_cur < 0 ? 0 : m_cur;
    m_state = Insert;
    // The state is already Insert here, so the handler can fill in defaults with setValue().
    if (onNewRecord) onNewRecord(*this);
    if (afterInsert) afterInsert(*this);
    return true;
}

bool ClientDataSet::append()
{
    fetchAll();
    if (!insert()) return false;
    // Set after insert(), which chose the current position and may itself have added a pending row
    // to the list.
    m_editRow = m_rows.size();
    return true;
}

static bool isEmptyValue(const QVariant &v)
{
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

// On refusal the state and the buffer stay as they are, so the user can correct the row and post
// again.
bool ClientDataSet::post()
{
    if (m_state != Edit && m_state != Insert) return true;
    if (beforePost && !beforePost(*this)) return false;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].required && isEmptyValue(m_editBuffer.cur[i]))
            return raise(onPostError, QStringLiteral("Field '%1' must have a value").arg(m_fields[i].name));
    }
    // Index fields must be unique together among the rows in memory, compared as text. The row
    // being edited skips itself, or any unchanged key would clash with its own stored copy.
    if (!m_indexFields.isEmpty()) {
        QVector<int> cols;
        for (const QString &f : m_indexFields) cols.append(fieldIndex(f));
        for (int r = 0; r < m_rows.size(); ++r) {
            if (m_state == Edit && r == m_editRow) continue;
            bool same = true;
            for (int c : cols)
                if (c < 0 || cell(m_rows[r], c).toString() != m_editBuffer.cur[c].toString()) { same = false; break; }
            if (same) return raise(onPostError, QStringLiteral("key violation."));
        }
    }
    if (m_state == Insert) {
        int at = std::clamp(m_editRow, 0, int(m_rows.size()));
        m_rows.insert(at, m_editBuffer);
        m_cur = at;
    } else {
        Row &r = m_rows[m_editRow];
        materialize(r);
        // Only the first edit since the last write saves the old values: 5 changed to 7 and then
        // to 9 keeps orig 5 and cur 9. The buffer, a copy of the row, carries orig along, and an
        // inserted row stays Inserted.
        if (r.status == Unmodified) {
            m_editBuffer.orig = r.cur;
            m_editBuffer.status = Modified;
        }
        r = m_editBuffer;
        m_cur = m_editRow;
    }
    m_state = Browse;
    m_eof = false;
    if (afterPost) afterPost(*this);
    emit dataChanged();
    return true;
}

void ClientDataSet::cancel()
{
    if (m_state == Edit || m_state == Insert) {
        m_state = Browse;
        m_editBuffer = Row();
        if (m_cur >= m_rows.size()) m_cur = m_rows.size() - 1;
        emit dataChanged();
    }
}

// True when at least one row held by a detail matches the current row on all paired fields,
// compared as text.
bool ClientDataSet::hasDetails() const
{
    if (m_cur < 0) return false;
    for (const Detail &d : m_details) {
        QVector<QVariant> key;
        for (const QString &f : d.masterFields) key.append(value(f));
        for (int r = 0; r < d.ds->m_rows.size(); ++r) {
            bool same = true;
            for (int k = 0; k < d.detailFields.size(); ++k) {
                int c = d.ds->fieldIndex(d.detailFields[k]);
                if (c < 0 || d.ds->cell(d.ds->m_rows[r], c).toString() != key[k].toString()) { same = false; break; }
            }
            if (same) return true;
        }
    }
    return false;
}

bool ClientDataSet::remove()
{
    // The new row exists only in the buffer, so cancelling is all the deletion it needs.
    if (m_state == Insert) {
        cancel();
        return true;
    }
    if (m_state == Edit) cancel();
    if (m_rows.isEmpty() || m_cur < 0) return false;
    if (beforeDelete) beforeDelete(*this);
    if (hasDetails()) return raise(onDeleteError, QStringLiteral("Cannot delete master record with details"));
    Row r = m_rows.takeAt(m_cur);
    materialize(r);
    // An inserted row was never written and vanishes without trace. A modified one goes back to
    // its first values, which are what the DELETE must find and what cancelUpdates() brings back.
    if (r.status != Inserted) {
        if (r.status == Modified) r.cur = r.orig;
        m_deleted.append(r);
    }
    // The cursor keeps its number, so the following row becomes current; after deleting the last
    // row it steps back, to -1 when none is left.
    if (m_cur >= m_rows.size()) m_cur = m_rows.size() - 1;
    m_eof = m_rows.isEmpty();
    if (afterDelete) afterDelete(*this);
    emit dataChanged();
    scrolled();
    return true;
}

// Counts posted changes only, and only of this dataset; treeChanged() includes the details.
int ClientDataSet::changeCount() const
{
    int n = m_deleted.size();
    for (const Row &r : m_rows)
        if (r.status != Unmodified) ++n;
    return n;
}

// Reads the primary key columns once, in key order, and keeps them. A table without a primary key
// is matched on every column that has an origin.
void ClientDataSet::loadKeys()
{
    if (!m_keys.isEmpty()) return;
    const auto rows = m_conn->select(QStringLiteral(
        "SELECT TRIM(s.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS c "
        "JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = c.RDB$INDEX_NAME "
        "WHERE c.RDB$RELATION_NAME = ? AND c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
        "ORDER BY s.RDB$FIELD_POSITION"), {m_updateTable});
    for (const auto &r : rows) m_keys.append(r.value(0).toString());
    if (m_keys.isEmpty())
        for (const DsField &f : m_fields)
            if (!f.origin.isEmpty()) m_keys.append(f.origin);
}

namespace {
// With ID = 7 and a null SUB this adds " WHERE ID = ? AND SUB IS NULL" and the single parameter 7.
// Nulls need their own form because "= NULL" is never true in SQL.
void whereKeys(const QStringList &keys, const QVector<DsField> &fields, const QVector<QVariant> &vals,
               QString &sql, QVariantList &params)
{
    QStringList parts;
    for (const QString &k : keys) {
        int c = -1;
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].origin.compare(k, Qt::CaseInsensitive) == 0) { c = i; break; }
        if (c < 0) throw DbError(DbError::driverPrefix() + QStringLiteral("Key column %1 is not in the dataset").arg(k));
        const QVariant &v = vals[c];
        if (!v.isValid() || v.isNull()) {
            parts.append(QStringLiteral("%1 IS NULL").arg(k));
        } else {
            parts.append(QStringLiteral("%1 = ?").arg(k));
            params.append(v);
        }
    }
    sql += QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}
} // namespace

namespace {
// Every written-back column but blobs, as the located row's condition.
void whereAll(const QVector<DsField> &fields, const QVector<FbColumn> &columns, const QVector<QVariant> &vals,
              QString &sql, QVariantList &params)
{
    QStringList parts;
    for (int i = 0; i < fields.size() && i < columns.size(); ++i) {
        if (fields[i].origin.isEmpty() || columns[i].type == SQL_BLOB) continue;
        const QVariant &v = vals[i];
        if (!v.isValid() || v.isNull()) {
            parts.append(QStringLiteral("%1 IS NULL").arg(fields[i].origin));
        } else {
            parts.append(QStringLiteral("%1 = ?").arg(fields[i].origin));
            params.append(v);
        }
    }
    sql += QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

const QString &cambiado()
{
    static const QString t = QStringLiteral("Record not found or changed by another user");
    return t;
}
} // namespace

// Writes whatever m_deleted and m_rows hold at the moment; callers hide one list or single rows to
// choose what is written. The table name is checked first, so each dataset in a tree needs one
// even when it has no changes.
void ClientDataSet::applyOne(FbTransaction &tra)
{
    (void)tra;
    if (m_updateTable.isEmpty())
        throw DbError(DbError::driverPrefix() + QStringLiteral("Unable to find table name for ") + objectName());
    // New rows need no key; the catalogue is read only for deletions and changes.
    bool keyed = !m_deleted.isEmpty();
    for (const Row &r : m_rows) keyed = keyed || r.status == Modified;
    if (keyed) loadKeys();
    for (const Row &r : m_deleted) {
        QString sql = QStringLiteral("DELETE FROM %1").arg(m_updateTable);
        QVariantList params;
        if (m_whereAll) {
            // An unmodified row has no orig, and its cur still holds the values as fetched.
            whereAll(m_fields, m_columns, r.orig.isEmpty() ? r.cur : r.orig, sql, params);
            if (m_conn->execute(sql, params) == 0) throw DbError(DbError::driverPrefix() + cambiado());
            continue;
        }
        // By key, a deletion that meets no row is accepted; with m_whereAll the same case is an
        // error.
        whereKeys(m_keys, m_fields, r.cur, sql, params);
        m_conn->execute(sql, params);
    }
    for (const Row &r : m_rows) {
        if (r.status == Modified) {
            QStringList sets;
            QVariantList params;
            for (int i = 0; i < m_fields.size(); ++i) {
                if (m_fields[i].origin.isEmpty()) continue;
                // Only changed columns go into the SET list, so columns the user left alone are
                // not overwritten. A row changed and then changed back produces no statement.
                if (r.cur[i] == r.orig[i] && r.cur[i].isValid() == r.orig[i].isValid()) continue;
                sets.append(m_fields[i].origin + QStringLiteral(" = ?"));
                params.append(r.cur[i]);
            }
            if (sets.isEmpty()) continue;
            QString sql = QStringLiteral("UPDATE %1 SET %2").arg(m_updateTable, sets.join(QStringLiteral(", ")));
            if (m_whereAll) {
                whereAll(m_fields, m_columns, r.orig, sql, params);
                if (m_conn->execute(sql, params) == 0) throw DbError(DbError::driverPrefix() + cambiado());
                continue;
            }
            // The condition uses the first values, so a changed key still finds its row: ID 12
            // changed to 15 gives SET ID = 15 WHERE ID = 12. Its parameters follow those of the
            // SET list, in the order of the question marks.
            whereKeys(m_keys, m_fields, r.orig, sql, params);
            // A row another workstation removed or re-keyed meanwhile: the change went nowhere.
            if (m_conn->execute(sql, params) == 0) throw DbError(DbError::driverPrefix() + cambiado());
        } else if (r.status == Inserted) {
            QStringList columns;
            QVariantList values;
            for (int i = 0; i < m_fields.size(); ++i) {
                // Columns never set are left out, so that a default in the database can apply; a
                // null set on purpose is sent.
                if (m_fields[i].origin.isEmpty() || !r.cur[i].isValid()) continue;
                // Two fields of one column: the later one's value, as a column map keeps it.
                if (const qsizetype k = columns.indexOf(m_fields[i].origin); k >= 0) {
                    values[k] = r.cur[i];
                    continue;
                }
                columns.append(m_fields[i].origin);
                values.append(r.cur[i]);
            }
            if (values.isEmpty()) continue;
            m_conn->insert(m_updateTable, columns, values);
        }
    }
}

// Leaves the change log as it is: once the write has succeeded, the caller has to call
// mergeChangeLog(), as applyUpdates() does, or the same changes would be written again.
void ClientDataSet::writeUpdates()
{
    if (m_state == Edit || m_state == Insert) {
        if (!post()) throw AppError(QStringLiteral("%1: the row in edit was not posted").arg(objectName()));
    }
    if (!m_conn) throw DbError(DbError::driverPrefix() + QStringLiteral("No connection for dataset ") + objectName());
    FbTransaction tra(*m_conn);
    // Deletions from the deepest detail up, then new and changed rows from the master down: a
    // detail of a detail (a zone's sub-zones' sectors) is written in the same transaction.
    applyDeletions(tra);
    applyUpserts(tra);
    tra.commit();
}

void ClientDataSet::applyDeletions(FbTransaction &tra)
{
    for (const Detail &d : m_details) d.ds->applyDeletions(tra);
    // applyOne() must see only deletions here, so the rows are set aside and put back on success
    // and on failure alike.
    QVector<Row> rows = m_rows;
    m_rows.clear();
    try {
        applyOne(tra);
    } catch (...) {
        m_rows = rows;
        throw;
    }
    m_rows = rows;
}

void ClientDataSet::applyUpserts(FbTransaction &tra)
{
    // The mirror of applyDeletions(): the deleted rows are hidden, and this dataset goes before
    // its details so that new master rows exist when their details arrive.
    QVector<Row> del = m_deleted;
    m_deleted.clear();
    try {
        applyOne(tra);
    } catch (...) {
        m_deleted = del;
        throw;
    }
    m_deleted = del;
    for (const Detail &d : m_details) d.ds->applyUpserts(tra);
}

bool ClientDataSet::treeChanged() const
{
    if (changeCount() > 0) return true;
    for (const Detail &d : m_details)
        if (d.ds->treeChanged()) return true;
    return false;
}

// Returns 0 when all is written or nothing had changed, and 1 when post() refused or onUpdateError
// took the error; without that handler a database error is thrown. maxErrors has no effect: the
// first failure stops the write.
int ClientDataSet::applyUpdates(int maxErrors)
{
    (void)maxErrors;
    if (m_state == Edit || m_state == Insert) {
        if (!post()) return 1;
    }
    if (!m_conn) throw DbError(DbError::driverPrefix() + QStringLiteral("No connection for dataset ") + objectName());
    if (!treeChanged()) return 0;
    try {
        FbTransaction tra(*m_conn);
        writeUpdates();
        tra.commit();
    } catch (const DbError &e) {
        QString text = e.message();
        // Swaps the driver's prefix for the apply prefix, so the message does not carry both.
        if (text.startsWith(DbError::driverPrefix())) text = text.mid(DbError::driverPrefix().size());
        DbError err(DbError::applyPrefix() + text, e.gdsCode());
        if (onUpdateError) {
            onUpdateError(*this, err);
            return 1;
        }
        throw err;
    }
    // Reached only on success; after a failure all changes stay marked and can be applied again.
    mergeChangeLog();
    return 0;
}

// Writes each change of this dataset, without its details, in a round of its own, so one failure
// does not hold back the others. Of three modified rows where the second fails, two become
// Unmodified, the second stays Modified and the result is 1. A refused post() also returns 1.
int ClientDataSet::applyEach()
{
    if (m_state == Edit || m_state == Insert) {
        if (!post()) return 1;
    }
    if (!m_conn) throw DbError(DbError::driverPrefix() + QStringLiteral("No connection for dataset ") + objectName());
    const QVector<Row> filas = m_rows;
    const QVector<Row> borradas = m_deleted;
    QVector<Row> quedan;
    QVector<bool> escrita(filas.size(), false);
    int errores = 0;
    // Puts a single row in place of the lists so that applyOne() writes just that one.
    auto una = [&](const QVector<Row> &rows, const QVector<Row> &del) {
        m_rows = rows;
        m_deleted = del;
        try {
            FbTransaction tra(*m_conn);
            applyOne(tra);
            tra.commit();
            return true;
        } catch (const DbError &e) {
            ++errores;
            QString text = e.message();
            if (text.startsWith(DbError::driverPrefix())) text = text.mid(DbError::driverPrefix().size());
            const DbError err(DbError::applyPrefix() + text, e.gdsCode());
            // The handler must find the whole dataset again, not the single row being tried.
            m_rows = filas;
            m_deleted = borradas;
            if (onUpdateError) onUpdateError(*this, err);
            return false;
        }
    };
    for (const Row &r : borradas)
        if (!una({}, {r})) quedan.append(r);
    for (int i = 0; i < filas.size(); ++i)
        if (filas[i].status != Unmodified) escrita[i] = una({filas[i]}, {});
    m_rows = filas;
    m_deleted = quedan;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (!escrita[i]) continue;
        m_rows[i].status = Unmodified;
        m_rows[i].orig.clear();
    }
    emit dataChanged();
    return errores;
}

// Touches memory only: the current values of this dataset and its details become the baseline, and
// the next edit saves its old values anew.
void ClientDataSet::mergeChangeLog()
{
    for (Row &r : m_rows) {
        r.status = Unmodified;
        r.orig.clear();
    }
    m_deleted.clear();
    for (const Detail &d : m_details) d.ds->mergeChangeLog();
}

// Drops inserted rows and restores first values, for this dataset only. Deleted rows come back at
// the end of the list, not at their old place: deleting B from A, B, C and cancelling gives A, C,
// B.
void ClientDataSet::cancelUpdates()
{
    cancel();
    QVector<Row> kept;
    for (Row &r : m_rows) {
        if (r.status == Inserted) continue;
        if (r.status == Modified) r.cur = r.orig;
        r.status = Unmodified;
        r.orig.clear();
        kept.append(r);
    }
    for (Row &r : m_deleted) {
        r.status = Unmodified;
        kept.append(r);
    }
    m_deleted.clear();
    m_rows = kept;
    // Keeps the cursor within the new list, which may be shorter or longer than before, and gives
    // -1 when it is empty.
    m_cur = m_rows.isEmpty() ? -1 : std::min(std::max(m_cur, 0), int(m_rows.size()) - 1);
    emit dataChanged();
}
