#pragma once
// Connections to Firebird databases through the client library's own interfaces.
// Dialect 3, ISO8859_1, read-committed transactions that wait on locks.

#include "platform/dberror.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QHash>
#include <QList>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace Firebird {
class IMaster;
class IAttachment;
class ITransaction;
class IUtil;
}

class FbTransaction;
class FbStatementCache;

class FbConnection
{
public:
    explicit FbConnection(QString name = {});
    ~FbConnection();
    FbConnection(const FbConnection &) = delete;
    FbConnection &operator=(const FbConnection &) = delete;

    QString name() const { return m_name; }
    void setDatabase(const QString &database) { m_database = database; }
    QString database() const { return m_database; }
    void setUser(const QString &user) { m_user = user; }
    QString user() const { return m_user; }
    void setPassword(const QString &password) { m_password = password; }
    void setRole(const QString &role) { m_role = role; }
    // Seconds a transaction waits for a row another transaction holds before it fails with a
    // lock time-out; taken from the setting "TiempoEsperaBloqueo" (default 30) on connecting.
    void setLockTimeout(int seconds) { m_lockTimeout = seconds; }
    int lockTimeout() const { return m_lockTimeout; }
    static int lockTimeoutSetting();

    // Throws DbError with the driver's message shapes. An attach begun ahead (Anticipadas) for
    // the same database, user, password and role is taken instead of attaching again.
    void connect();

    // Attaches begun ahead, each in a thread of its own, while the program does other work (at
    // the start, both databases attach while the main window is built). connect() takes the one
    // of its database, user, password and role; one that failed is attached again there, so its
    // error is reported as always. At its end the object waits for the ones no connection took
    // and detaches them.
    class Anticipadas
    {
    public:
        Anticipadas() = default;
        ~Anticipadas();
        Anticipadas(const Anticipadas &) = delete;
        Anticipadas &operator=(const Anticipadas &) = delete;
        void anticipe(const QString &database, const QString &user, const QString &password,
                      const QString &role = QString());

    private:
        QList<QByteArray> m_claves;
    };
    void disconnect();
    bool connected() const { return m_att != nullptr; }

    // Creates an empty database file (page size 8192, ISO8859_1) and leaves it detached. With
    // forcedWrites off the engine skips the disk flush of every commit: for a database that is
    // filled first and made durable with setForcedWrites afterwards, or that needs no durability.
    static void createDatabase(const QString &database, const QString &user, const QString &password,
                               bool forcedWrites = true);
    // Sets the database's forced-writes attribute (as "gfix -write sync|async"); the user must
    // be its owner or SYSDBA.
    static void setForcedWrites(const QString &database, const QString &user, const QString &password, bool on);
    // Drops the database (its file too, on a server as embedded).
    static void dropDatabase(const QString &database, const QString &user, const QString &password);
    // The attached database's forced-writes attribute, as the engine reports it.
    bool forcedWrites();

    // Runs a statement without parameters (DDL and scripts), in the active transaction or its own.
    void executeImmediate(const QString &sql);
    // Runs a statement with parameters; returns the affected row count.
    int execute(const QString &sql, const QVariantList &params = {});
    // First column of the first row, or an invalid variant when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &params = {});
    // All rows of a select or a selectable procedure.
    QList<QVariantList> select(const QString &sql, const QVariantList &params = {});
    // First row, empty when there is none.
    QVariantList selectRow(const QString &sql, const QVariantList &params = {});

    // ---- Data helpers ----
    // All rows as maps keyed by the column names as the statement returns them.
    QList<QVariantMap> selectMaps(const QString &sql, const QVariantList &params = {});
    // INSERT of the map's values (column -> value) into the table; returns the affected rows.
    int insert(const QString &table, const QVariantMap &values);
    // INSERT of the values, by position, into those columns of the table; the statement's text
    // is built and its names checked once per table and column set while the connection lives.
    int insert(const QString &table, const QStringList &columns, const QVariantList &values);
    // The INSERT text for these columns, one bound parameter each, in their order.
    static QString insertSql(const QString &table, const QStringList &columns);
    // The table's (or view's) columns in their order; empty when it does not exist.
    QStringList columns(const QString &table);
    // A table, column or procedure name taken from a code table or the program, checked before it
    // reaches the text of a statement; throws AppError "Nombre no válido: ..." otherwise.
    static QString identifier(const QString &name);
    // The one guard of a user operation: runs it; an error it throws (a database error, a program
    // error or any other std::exception) goes through the one translator to the error reporter (the
    // shell's error dialog) and the caller goes on; a program error without text was reported where
    // it was raised and is not shown again. An operation that returns nothing gives true
    // when it ran through; one that returns a value gives it, or nothing after an error.
    // Silent: a probe whose failure has a fallback (a module not installed); a database error
    // gives the same empty result and is shown to nobody, any other error passes on.
    enum class Guard { Report, Silent };
    template <class F>
    static auto guarded(F &&operation, Guard mode = Guard::Report);
    // Runs the operation again after a conflict with another transaction (DbError::conflicto) for
    // as long as `again(attempt, error)` allows it; any other error, or a conflict not run again, passes on.
    template <class F>
    static auto retryOnConflict(F &&operation, const std::function<bool(int attempt, const DbError &error)> &again);
    // Runs an operation that gives way to another transaction holding its rows: after a conflict
    // (DbError::conflicto) it is dropped and gives false; any other error passes on.
    template <class F>
    static bool unlessConflict(F &&operation);
    // Runs an operation whose database error is a refusal the caller lists (a line of a file):
    // that error's text, or nothing when it ran through; any other error passes on.
    template <class F>
    static std::optional<QString> refusal(F &&operation);
    static void setErrorReporter(std::function<void(const QString &)> reporter);
    // The text an error shows: a database or program error's message, another exception's what().
    static QString errorText(const std::exception &error);
    // Whether the error being handled is a database error whose text names `name` (a constraint).
    static bool currentNames(const QString &name);
    // The error being handled, sent to the reporter (Report) or dropped when it is a database
    // error (Silent); any other kind in Silent mode, or one that is no std::exception, is thrown on.
    static void reportCurrent(Guard mode);

    // The transaction every statement joins while a scope is open (see FbTransaction).
    FbTransaction *activeTransaction() const { return m_active; }

    Firebird::IAttachment *attachment() const { return m_att; }
    static Firebird::IMaster *master();
    static Firebird::IUtil *util();

    // Statements are prepared once and kept by their SQL text while the connection lives, so
    // running one again with other values costs no new prepare. Definitions (DDL) clear them.
    void clearStatementCache();
    int cachedStatements() const;
    FbStatementCache &statementCache();

private:
    friend class FbTransaction;
    Firebird::ITransaction *keptRead();
    std::unique_ptr<FbStatementCache> m_statements;
    QHash<QString, QString> m_insertTexts; // table and columns -> INSERT text
    QString m_name;
    QString m_database;
    QString m_user;
    QString m_password;
    QString m_role;
    Firebird::IAttachment *m_att = nullptr;
    FbTransaction *m_active = nullptr;
    Firebird::ITransaction *m_keptRead = nullptr; // of KeptReadScope, ended when disconnecting
    int m_lockTimeout = -1; // -1: the setting, read on connecting
};

template <class F>
auto FbConnection::guarded(F &&operation, Guard mode)
{
    using R = std::invoke_result_t<F &>;
    try {
        if constexpr (std::is_void_v<R>) {
            operation();
            return true;
        } else {
            return std::optional<std::decay_t<R>>(operation());
        }
    } catch (...) {
        reportCurrent(mode);
    }
    if constexpr (std::is_void_v<R>) return false;
    else return std::optional<std::decay_t<R>>();
}

template <class F>
std::optional<QString> FbConnection::refusal(F &&operation)
{
    try {
        operation();
    } catch (const DbError &e) {
        return e.message();
    }
    return std::nullopt;
}

template <class F>
bool FbConnection::unlessConflict(F &&operation)
{
    try {
        operation();
    } catch (const DbError &e) {
        if (!e.conflicto()) throw;
        return false;
    }
    return true;
}

template <class F>
auto FbConnection::retryOnConflict(F &&operation, const std::function<bool(int attempt, const DbError &error)> &again)
{
    for (int attempt = 1;; ++attempt) {
        try {
            return operation();
        } catch (const DbError &e) {
            if (!e.conflicto() || !again(attempt, e)) throw;
        }
    }
}

// One transaction. As a scope (the default) it becomes the connection's active transaction, so
// every statement of the operation joins it; when a scope is already open it joins that one and
// commit/rollback are left to the outer scope. Destruction without commit rolls back.
class FbTransaction
{
public:
    // ReadScope: a scope that only reads (read-only, read committed), the cheapest transaction
    // the engine has; a write inside it fails. It joins an open scope like Scope does.
    // KeptReadScope: a ReadScope on one read transaction the connection starts once and keeps,
    // for paths that read per row (the checks of each document line): every transaction start
    // and end writes pages, synchronously with forced writes, and a read-only read-committed
    // transaction sees each commit as it happens and holds back no garbage collection.
    enum Mode { Scope, Independent, ReadScope, KeptReadScope };
    explicit FbTransaction(FbConnection &conn, Mode mode = Scope);
    ~FbTransaction();
    FbTransaction(const FbTransaction &) = delete;
    FbTransaction &operator=(const FbTransaction &) = delete;

    void commit();
    void rollback();
    bool isOpen() const;
    Firebird::ITransaction *handle() const;
    FbConnection &connection() const { return m_conn; }

private:
    FbConnection &m_conn;
    Firebird::ITransaction *m_tra = nullptr;
    FbTransaction *m_outer = nullptr; // joined scope
    bool m_scope = false;
    bool m_kept = false; // m_tra is the connection's kept read transaction: never ended here
};
