#pragma once
// Buffered dataset over a Firebird query: rows fetched in packets, browse/edit/insert states,
// field and post events in a fixed order, and a change log applied in one transaction.
//
// Event order
//   edit():   beforeEdit, (state Edit), afterEdit
//   insert(): beforeInsert, (new row, state Insert), onNewRecord, afterInsert
//   setValue: onValidate (may throw AppError to refuse), value stored, onFieldChange
//   post():   beforePost (false keeps the row in edit), required fields, in-memory key,
//             (row stored, state Browse), afterPost
//   remove(): beforeDelete, details check, (row removed), afterDelete
// Errors of edit, post and delete go to onEditError / onPostError / onDeleteError when set (the
// operation is then abandoned and returns false), otherwise they are thrown.

#include "platform/dberror.h"
#include "platform/fbquery.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class FbConnection;
class FbQuery;
class FbTransaction;

struct DsField
{
    QString name;
    QString origin;   // column of the update table, empty when not written back
    int metaType = QMetaType::QString;
    bool required = false;
    bool readOnly = false;
    int size = 0;
    int scale = 0;
    QString displayLabel;
};

class ClientDataSet : public QObject
{
    Q_OBJECT
public:
    enum State { Inactive, Browse, Edit, Insert };
    enum RowStatus { Unmodified, Modified, Inserted };

    explicit ClientDataSet(QObject *parent = nullptr, FbConnection *conn = nullptr);
    ~ClientDataSet() override;

    void setConnection(FbConnection *conn) { m_conn = conn; }
    FbConnection *connection() const { return m_conn; }
    void setCommandText(const QString &sql) { m_sql = sql; }
    QString commandText() const { return m_sql; }
    void setParams(const QVariantList &params) { m_params = params; }
    void setParam(const QString &name, const QVariant &value);

    // Rows per fetch; -1 fetches everything on open.
    void setPacketRecords(int n) { m_packet = n; }
    int packetRecords() const { return m_packet; }

    // Provider side: the table that applyUpdates writes and its key columns (read from the
    // database's primary key when not given). The provider name is the source dataset's name,
    // the table with a one-letter prefix, as messages name it.
    void setUpdateTable(const QString &table) { m_updateTable = table.toUpper(); }
    QString updateTable() const { return m_updateTable; }
    void setKeyFields(const QStringList &keys) { m_keys = keys; }
    QStringList keyFields() const { return m_keys; }
    void setProviderName(const QString &n) { m_providerName = n; }
    // Changed and deleted rows located by every column's value as read (text blobs aside), not by
    // the key alone: a row someone else changed meanwhile is not found and the apply fails with
    // "Record not found or changed by another user".
    void setUpdateWhereAll(bool on) { m_whereAll = on; }
    bool updateWhereAll() const { return m_whereAll; }
    QString providerName() const;

    // In-memory unique index checked on post ("key violation.").
    void setIndexFields(const QStringList &fields) { m_indexFields = fields; }
    QStringList indexFields() const { return m_indexFields; }

    // Master-detail: the detail's rows whose detailFields equal the master's masterFields belong
    // to the current master row; applyUpdates of the master writes the details in the same
    // transaction, and a master row with details cannot be deleted.
    void addDetail(ClientDataSet *detail, const QStringList &masterFields, const QStringList &detailFields);

    void open();
    void close();
    void refresh();
    bool active() const { return m_state != Inactive; }
    State state() const { return m_state; }

    // Navigation over fetched rows; moving past the last fetched row fetches the next packet.
    int recordCount() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    void first();
    void last();
    void next();
    void prior();
    int recNo() const { return m_cur; } // 0-based, -1 on an empty dataset
    void setRecNo(int row);
    bool locate(const QString &field, const QVariant &value);
    bool fetchMore();
    void fetchAll();
    bool allFetched() const { return !m_query; }

    int fieldCount() const { return m_fields.size(); }
    DsField &field(int i) { return m_fields[i]; }
    const DsField &field(int i) const { return m_fields[i]; }
    DsField &field(const QString &name);
    int fieldIndex(const QString &name) const;
    // Adds a column kept only in memory (no database column); call before open.
    void addCalculatedField(const QString &name, int metaType = QMetaType::QString);

    QVariant value(int i) const;
    QVariant value(const QString &name) const;
    QString text(const QString &name) const { return value(name).toString(); }
    QVariant rowValue(int row, int col) const;
    // The value stored in a row, not the edit buffer of the row being edited.
    QVariant storedValue(int row, int col) const;
    void setValue(const QString &name, const QVariant &value);
    void setValue(int i, const QVariant &value);
    RowStatus rowStatus(int row) const;

    bool edit();
    bool insert();
    bool append();
    bool post();
    void cancel();
    bool remove();

    int changeCount() const;
    // Writes the change log in one transaction (the connection's scope when one is open).
    // Returns the number of errors: on the first error the apply stops, the transaction is
    // rolled back (when it is the dataset's own) and onUpdateError receives the error.
    int applyUpdates(int maxErrors = 0);
    // Writes each change in a transaction of its own (no details): a refused row goes to
    // onUpdateError and stays in the change log, the written ones are merged. Returns the
    // number refused.
    int applyEach();
    // Writes the change log (with the details', in applyUpdates' order) inside the transaction
    // the caller holds open, and keeps it: the caller merges it once that transaction has
    // committed, so a rollback after the write loses nothing. Throws the database's error.
    void writeUpdates();
    void cancelUpdates();
    // Forgets the change log of the dataset and of its details.
    void mergeChangeLog();

    std::function<void(ClientDataSet &)> beforeEdit, afterEdit, beforeInsert, afterInsert, onNewRecord,
        afterPost, beforeDelete, afterDelete, afterScroll, afterOpen, beforeFetch, afterFetch;
    std::function<bool(ClientDataSet &)> beforePost;
    std::function<void(ClientDataSet &, const DsField &, const QVariant &)> onValidate;
    std::function<void(ClientDataSet &, const DsField &)> onFieldChange;
    std::function<void(ClientDataSet &, const QString &)> onEditError, onPostError, onDeleteError;
    std::function<void(ClientDataSet &, const DbError &)> onUpdateError;

signals:
    void dataChanged();

private:
    // A fetched row stays the client library's message (msg, in one of the packets) until it is
    // edited or deleted; cur then holds its values. Values of a message are converted when read.
    struct Row
    {
        QVector<QVariant> cur;
        QVector<QVariant> orig;
        const unsigned char *msg = nullptr;
        RowStatus status = Unmodified;
    };
    friend class QTypeInfo<Row>;
    struct Detail
    {
        ClientDataSet *ds;
        QStringList masterFields;
        QStringList detailFields;
    };

    void fetchPacket(int n);
    unsigned char *messageSlot();
    QVariant cell(const Row &r, int col) const;
    void materialize(Row &r) const;
    bool raise(const std::function<void(ClientDataSet &, const QString &)> &handler, const QString &msg);
    void loadKeys();
    void applyOne(FbTransaction &tra);
    void applyDeletions(FbTransaction &tra);
    void applyUpserts(FbTransaction &tra);
    bool treeChanged() const;
    bool hasDetails() const;
    void scrolled();

    FbConnection *m_conn = nullptr;
    QString m_sql;
    QVariantList m_params;
    QStringList m_paramNames;
    int m_packet = -1;
    QString m_updateTable;
    QStringList m_keys;
    QString m_providerName;
    QStringList m_indexFields;
    QVector<Detail> m_details;

    QVector<DsField> m_fields;
    QVector<Row> m_rows;
    QVector<Row> m_deleted;
    int m_cur = -1;
    bool m_eof = true;
    bool m_bof = true;
    State m_state = Inactive;
    Row m_editBuffer;
    int m_editRow = -1;
    int m_dbColumns = 0;
    QStringList m_calcNames;
    QVector<int> m_calcTypes;

    std::unique_ptr<FbTransaction> m_readTra;
    std::unique_ptr<FbQuery> m_query;
    QVector<FbColumn> m_columns; // layout of the fetched messages
    bool m_whereAll = false;
    // Blocks of fetched messages, kept until close: rows point into them.
    struct Block
    {
        unsigned char *data = nullptr;
        size_t size = 0;
        Block(size_t bytes);
        Block(Block &&o) noexcept : data(std::exchange(o.data, nullptr)), size(o.size) {}
        Block &operator=(Block &&) = delete;
        ~Block();
    };
    std::vector<Block> m_packets;
    size_t m_slotSize = 0;
    int m_slotsLeft = 0;
    int m_packetSlots = 0;
};

// Rows move as bytes when the row list grows (their lists are themselves relocatable).
Q_DECLARE_TYPEINFO(ClientDataSet::Row, Q_RELOCATABLE_TYPE);
