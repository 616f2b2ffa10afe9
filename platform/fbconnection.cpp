/*
 * Manages a Firebird attachment, its transactions and the common ways of running a statement.
 * connect() takes over an attach begun ahead for the same credentials or makes its own; the data
 * helpers then prepare, bind and run an FbQuery on the connection. FbTransaction either starts a
 * transaction or joins the one held in m_active, so nested operations succeed or fail together.
 * disconnect() has to undo things in order: cached statements, the kept read transaction, then the
 * attachment. The last functions turn the exception in flight into text for a process-wide
 * reporter.
 */
#include "platform/fbconnection.h"
#include "platform/fbobservador.h"
#include <vector>
#include "platform/fbquery.h"
#include "platform/fbstatementcache_p.h"
#include "platform/fbstatus_p.h"
#include "platform/appsettings.h"

#include <ibase.h>

#include <QRegularExpression>
#include <future>
#include <map>
#include <mutex>

using namespace Firebird;

namespace {
// Read committed, record versions, wait on locks (up to the connection's lock time-out),
// read-write or read-only.
QByteArray tpb(bool lectura, int espera)
{
    QByteArray t;
    for (unsigned char b : {isc_tpb_version3, lectura ? isc_tpb_read : isc_tpb_write, isc_tpb_read_committed,
                            isc_tpb_rec_version, isc_tpb_wait})
        t.append(char(b));
    // The time-out is a length byte of 4 and four bytes, lowest first: 30 seconds gives 30, 0, 0,
    // 0. With zero or less the item is left out and a lock is waited for without limit.
    if (espera > 0) {
        t.append(char(isc_tpb_lock_timeout));
        t.append(char(4));
        for (int i = 0; i < 4; ++i) t.append(char((espera >> (8 * i)) & 0xff));
    }
    return t;
}

// create: the creation's page size and character set. forcedWrites: -1 leaves the attribute as
// it is, 0 or 1 sets it (on creation, or on an attach by the owner).
IXpbBuilder *buildDpb(FbThrow &st, const QString &user, const QString &password, const QString &role,
                      bool create, int forcedWrites = -1)
{
    // The caller owns the builder and must keep it until the attach call returns, because
    // getBuffer() points into it.
    IXpbBuilder *dpb = FbConnection::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    if (!user.isEmpty())
        dpb->insertString(&st, isc_dpb_user_name, user.toLatin1().constData());
    if (!password.isEmpty())
        dpb->insertString(&st, isc_dpb_password, password.toLatin1().constData());
    if (!role.isEmpty())
        dpb->insertString(&st, isc_dpb_sql_role_name, role.toLatin1().constData());
    // Matches the toLatin1() conversion of the SQL text in executeImmediate(); changing only one
    // of them would garble accented letters.
    dpb->insertString(&st, isc_dpb_lc_ctype, "ISO8859_1");
    dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
    if (create) {
        dpb->insertInt(&st, isc_dpb_page_size, 8192);
        dpb->insertString(&st, isc_dpb_set_db_charset, "ISO8859_1");
    }
    if (forcedWrites >= 0) dpb->insertInt(&st, isc_dpb_force_write, forcedWrites); // on: a commit is on disk
    return dpb;
}
} // namespace

IMaster *FbConnection::master()
{
    static IMaster *m = fb_get_master_interface();
    return m;
}

IUtil *FbConnection::util()
{
    return master()->getUtilInterface();
}

FbConnection::FbConnection(QString name) : m_name(std::move(name)) {}

FbConnection::~FbConnection()
{
    // disconnect() rethrows a failed detach, and an exception must not leave a destructor. By then
    // the attachment has already been released.
    try {
        disconnect();
    } catch (...) {
    }
}

int FbConnection::lockTimeoutSetting()
{
    bool ok = false;
    const int s = AppSettings::value(QStringLiteral("TiempoEsperaBloqueo")).toInt(&ok);
    // A missing, non-numeric, zero or negative setting falls back to 30 seconds.
    return ok && s > 0 ? s : 30;
}

namespace {
IAttachment *attachWith(const QString &database, const QString &user, const QString &password, const QString &role)
{
    const QByteArray db = database.toLocal8Bit();
    return fbCall([&](FbThrow &st) {
        IXpbBuilder *dpb = buildDpb(st, user, password, role, false);
        // The two guards dispose of the builder and release the provider even when the attach
        // throws.
        struct D { IXpbBuilder *b; ~D() { b->dispose(); } } d{dpb};
        IProvider *prov = FbConnection::master()->getDispatcher();
        struct P { IProvider *p; ~P() { p->release(); } } p{prov};
        return prov->attachDatabase(&st, db.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    });
}

// The attaches begun ahead, by database, user, password and role.
QByteArray clave_anticipada(const QString &database, const QString &user, const QString &password, const QString &role)
{
    // The zero characters keep the parts apart; without them user "ab" with password "c" and user
    // "a" with password "bc" would share a key.
    return (database + QChar(0) + user + QChar(0) + password + QChar(0) + role).toUtf8();
}

std::mutex g_anticipadasMutex;
std::map<QByteArray, std::future<IAttachment *>> &anticipadas()
{
    static std::map<QByteArray, std::future<IAttachment *>> m;
    return m;
}

// The attach begun ahead under the key, once: nullptr when there is none or it failed.
IAttachment *tome_anticipada(const QByteArray &clave)
{
    std::future<IAttachment *> f;
    {
        std::lock_guard<std::mutex> l(g_anticipadasMutex);
        auto it = anticipadas().find(clave);
        if (it == anticipadas().end()) return nullptr;
        // Taking the future out under the lock means only one caller can get this attachment.
        f = std::move(it->second);
        anticipadas().erase(it);
    }
    // Waits for an attach still in progress. The lock is already free, so other threads can use
    // the map meanwhile.
    return f.get();
}
} // namespace

void FbConnection::Anticipadas::anticipe(const QString &database, const QString &user, const QString &password,
                                         const QString &role)
{
    const QByteArray clave = clave_anticipada(database, user, password, role);
    std::lock_guard<std::mutex> l(g_anticipadasMutex);
    // A second request for the same key starts nothing and is not added to this object's keys, so
    // the first requester remains the one to clean up.
    if (anticipadas().count(clave)) return;
    // launch::async makes the attach start now; a deferred task would run only when asked for its
    // result. The strings are captured by value because the task may outlast this call.
    anticipadas().emplace(clave, std::async(std::launch::async, [=]() -> IAttachment * {
                              try {
                                  return attachWith(database, user, password, role);
                              } catch (...) {
                                  // The error is dropped here: connect() gets nullptr, attaches
                                  // again itself and so reports the failure to its caller.
                                  return nullptr;
                              }
                          }));
    m_claves << clave;
}

FbConnection::Anticipadas::~Anticipadas()
{
    for (const QByteArray &c : std::as_const(m_claves)) {
        // Detaches what no connection took, waiting first for attaches still running. Keys already
        // taken give nullptr and are skipped.
        if (IAttachment *att = tome_anticipada(c)) {
            try {
                fbCall([&](FbThrow &st) { att->detach(&st); });
            } catch (...) {
                att->release();
            }
        }
    }
}

void FbConnection::connect()
{
    if (m_att)
        return;
    // A negative value means not set yet; one set before connecting is kept.
    if (m_lockTimeout < 0)
        m_lockTimeout = lockTimeoutSetting();
    // The match is on all four values, so an attach begun with another role is not used.
    m_att = tome_anticipada(clave_anticipada(m_database, m_user, m_password, m_role));
    if (!m_att) m_att = attachWith(m_database, m_user, m_password, m_role);
}

void FbConnection::disconnect()
{
    if (!m_att)
        return;
    // Statements belong to the attachment, so they must be freed while it still exists.
    clearStatementCache();
    // Firebird refuses to detach while a transaction is open, so the kept one is ended first.
    if (m_keptRead) {
        ITransaction *t = m_keptRead;
        m_keptRead = nullptr;
        try {
            fbCall([&](FbThrow &st) { t->commit(&st); });
        } catch (const DbError &) {
            // A successful commit already frees the interface; only a failed one leaves a
            // reference to release.
            t->release();
        }
    }
    IAttachment *att = m_att;
    // Cleared before the detach, so the object counts as disconnected even if the detach throws,
    // and connect() can be called again.
    m_att = nullptr;
    m_active = nullptr;
    try {
        fbCall([&](FbThrow &st) { att->detach(&st); });
    } catch (const DbError &) {
        att->release();
        throw;
    }
}

void FbConnection::createDatabase(const QString &database, const QString &user, const QString &password,
                                  bool forcedWrites)
{
    QByteArray db = database.toLocal8Bit();
    fbCall([&](FbThrow &st) {
        IXpbBuilder *dpb = buildDpb(st, user, password, {}, true, forcedWrites ? 1 : 0);
        struct D { IXpbBuilder *b; ~D() { b->dispose(); } } d{dpb};
        IProvider *prov = master()->getDispatcher();
        struct P { IProvider *p; ~P() { p->release(); } } p{prov};
        IAttachment *att = prov->createDatabase(&st, db.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        // The new database is left detached; the caller connects to it separately.
        att->detach(&st);
    });
}

namespace {
// Attaches as the owner with the attribute in the attach parameters (forcedWrites as buildDpb
// takes it), runs the step on the attachment; the step detaches or drops it.
void withOwnerAttachment(const QString &database, const QString &user, const QString &password, int forcedWrites,
                         const std::function<void(FbThrow &, IAttachment *)> &step)
{
    QByteArray db = database.toLocal8Bit();
    fbCall([&](FbThrow &st) {
        IXpbBuilder *dpb = buildDpb(st, user, password, {}, false, forcedWrites);
        struct D { IXpbBuilder *b; ~D() { b->dispose(); } } d{dpb};
        IProvider *prov = FbConnection::master()->getDispatcher();
        struct P { IProvider *p; ~P() { p->release(); } } p{prov};
        step(st, prov->attachDatabase(&st, db.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st)));
    });
}
} // namespace

void FbConnection::setForcedWrites(const QString &database, const QString &user, const QString &password, bool on)
{
    // The attach parameter itself changes the attribute, so the step has nothing left to do but
    // detach.
    withOwnerAttachment(database, user, password, on ? 1 : 0, [](FbThrow &st, IAttachment *att) { att->detach(&st); });
}

void FbConnection::dropDatabase(const QString &database, const QString &user, const QString &password)
{
    // The -1 leaves the forced-writes attribute as it is. Dropping the database also ends the
    // attachment.
    withOwnerAttachment(database, user, password, -1, [](FbThrow &st, IAttachment *att) { att->dropDatabase(&st); });
}

bool FbConnection::forcedWrites()
{
    if (!m_att)
        throw DbError(DbError::driverPrefix() + QStringLiteral("Database not connected"));
    const unsigned char items[] = {isc_info_forced_writes, isc_info_end};
    unsigned char buf[32] = {};
    fbCall([&](FbThrow &st) { m_att->getInfo(&st, sizeof items, items, sizeof buf, buf); });
    // Answer: item, 2-byte little-endian length, value.
    if (buf[0] != isc_info_forced_writes) return false;
    // A length of 4 arrives as 4, 0 and an attribute that is on as 1, 0, 0, 0, which gives v = 1.
    // The loop stops at four bytes so the shift stays within an int.
    const int len = buf[1] | (buf[2] << 8);
    int v = 0;
    for (int i = 0; i < len && i < 4; ++i) v |= buf[3 + i] << (8 * i);
    return v != 0;
}

void FbConnection::executeImmediate(const QString &sql)
{
    if (!m_att)
        throw DbError(DbError::driverPrefix() + QStringLiteral("Database not connected"));
    clearStatementCache(); // a definition may change or drop what kept statements use
    // If the statement throws, the destructor rolls back. If an outer scope was joined, the commit
    // below does nothing and that scope decides.
    FbTransaction tra(*this);
    QByteArray text = sql.toLatin1();
    FbConteoSentencias::cuente(sql);
    fbCall([&](FbThrow &st) {
        // Length 0 makes Firebird read up to the terminating zero, and 3 is the same SQL dialect
        // as in buildDpb().
        m_att->execute(&st, tra.handle(), 0, text.constData(), 3, nullptr, nullptr, nullptr, nullptr);
    });
    tra.commit();
}

int FbConnection::execute(const QString &sql, const QVariantList &params)
{
    FbQuery q(*this);
    q.prepare(sql);
    q.bindAll(params);
    return q.execute();
}

QVariant FbConnection::scalar(const QString &sql, const QVariantList &params)
{
    FbQuery q(*this);
    q.prepare(sql);
    q.bindAll(params);
    // A statement without a cursor, such as an INSERT with RETURNING, hands over its values
    // straight after execute(). With no columns the result is an invalid QVariant.
    if (!q.isSelect()) {
        q.execute();
        return q.columnCount() ? q.value(0) : QVariant();
    }
    q.open();
    QVariant v;
    // Only the first row is fetched; with no rows the result stays invalid.
    if (q.next())
        v = q.value(0);
    q.close();
    return v;
}

QList<QVariantList> FbConnection::select(const QString &sql, const QVariantList &params)
{
    FbQuery q(*this);
    q.prepare(sql);
    q.bindAll(params);
    QList<QVariantList> rows;
    // Without a cursor there is at most one row, and none when the statement returns no columns.
    if (!q.isSelect()) {
        q.execute();
        if (q.columnCount())
            rows.append(q.row());
        return rows;
    }
    q.open();
    while (q.next())
        rows.append(q.row());
    q.close();
    return rows;
}

QVariantList FbConnection::selectRow(const QString &sql, const QVariantList &params)
{
    FbQuery q(*this);
    q.prepare(sql);
    q.bindAll(params);
    if (!q.isSelect()) {
        q.execute();
        // An empty list means that there was no row or that the statement returns no columns.
        return q.columnCount() ? q.row() : QVariantList();
    }
    q.open();
    QVariantList r;
    if (q.next())
        r = q.row();
    q.close();
    return r;
}

FbStatementCache &FbConnection::statementCache()
{
    if (!m_statements) m_statements = std::make_unique<FbStatementCache>();
    return *m_statements;
}

void FbConnection::clearStatementCache()
{
    if (m_statements) m_statements->clear();
}

int FbConnection::cachedStatements() const
{
    return m_statements ? m_statements->size() : 0;
}

// ---------------------------------------------------------------------------------------------

ITransaction *FbConnection::keptRead()
{
    // One read-only transaction serves successive KeptReadScope uses until disconnect(). As it is
    // read committed, keeping it open does not hide what others commit later. The lock time-out is
    // the one in force when it starts.
    if (!m_keptRead) {
        const QByteArray t = tpb(true, m_lockTimeout);
        FbConteoSentencias::cuente_transaccion();
        m_keptRead = fbCall([&](FbThrow &st) {
            return m_att->startTransaction(&st, unsigned(t.size()), reinterpret_cast<const unsigned char *>(t.constData()));
        });
    }
    return m_keptRead;
}

FbTransaction::FbTransaction(FbConnection &conn, Mode mode) : m_conn(conn)
{
    if (!conn.m_att)
        throw DbError(DbError::driverPrefix() + QStringLiteral("Database not connected"));
    // Any mode but Independent joins the active scope, whatever that scope's own mode: a Scope
    // opened inside a ReadScope works in the read-only transaction.
    if (mode != Independent && conn.m_active) {
        m_outer = conn.m_active;
        return;
    }
    if (mode == KeptReadScope) {
        m_tra = conn.keptRead();
        m_kept = true;
        m_scope = true;
        conn.m_active = this;
        return;
    }
    const QByteArray t = tpb(mode == ReadScope, conn.m_lockTimeout);
    FbConteoSentencias::cuente_transaccion();
    m_tra = fbCall([&](FbThrow &st) {
        return conn.m_att->startTransaction(&st, unsigned(t.size()), reinterpret_cast<const unsigned char *>(t.constData()));
    });
    // An Independent transaction is not recorded in m_active, so later scopes do not join it.
    if (mode == Scope || mode == ReadScope) {
        m_scope = true;
        conn.m_active = this;
    }
}

FbTransaction::~FbTransaction()
{
    // Leaving without commit() undoes the work. A joined transaction has no m_tra of its own, so
    // nothing happens here for it.
    if (m_tra) {
        try {
            rollback();
        } catch (...) {
        }
    }
}

bool FbTransaction::isOpen() const
{
    // m_active is set only to a transaction that did not join another, so this goes one level up
    // at most.
    return m_outer ? m_outer->isOpen() : m_tra != nullptr;
}

ITransaction *FbTransaction::handle() const
{
    return m_outer ? m_outer->handle() : m_tra;
}

void FbTransaction::commit()
{
    // Committing a joined scope makes nothing permanent; that happens when the outer one commits.
    if (m_outer || !m_tra)
        return;
    ITransaction *t = m_tra;
    // Cleared before the call, so the destructor does not roll back a transaction already dealt
    // with here.
    m_tra = nullptr;
    if (m_scope && m_conn.m_active == this)
        m_conn.m_active = nullptr;
    // The kept transaction stays open for the next KeptReadScope; only the scope ends.
    if (m_kept) return;
    try {
        fbCall([&](FbThrow &st) { t->commit(&st); });
    } catch (const DbError &) {
        try {
            // A failed commit leaves the transaction open, so it is rolled back. A second failure
            // is ignored so that the caller gets the commit's error.
            fbCall([&](FbThrow &st) { t->rollback(&st); });
        } catch (const DbError &) {
        }
        throw;
    }
}

void FbTransaction::rollback()
{
    if (m_outer) {
        // A joined scope that fails makes the whole operation fail: the outer scope decides.
        return;
    }
    if (!m_tra)
        return;
    ITransaction *t = m_tra;
    m_tra = nullptr;
    if (m_scope && m_conn.m_active == this)
        m_conn.m_active = nullptr;
    if (m_kept) return;
    // A failure here reaches a direct caller, while the destructor swallows it.
    fbCall([&](FbThrow &st) { t->rollback(&st); });
}

// ---- Data helpers ---------------------------------------------------------------------------

namespace {
std::function<void(const QString &)> &errorReporter()
{
    static std::function<void(const QString &)> r;
    return r;
}
} // namespace

QList<QVariantMap> FbConnection::selectMaps(const QString &sql, const QVariantList &params)
{
    FbQuery q(*this);
    q.prepare(sql);
    q.bindAll(params);
    q.open();
    QList<QVariantMap> out;
    // Every row's map is a copy of one map of the column names (a copy compares no keys); its
    // values are then set in key order, each from the last column of its name.
    QVariantMap plantilla;
    for (int i = 0; i < q.columnCount(); ++i) plantilla.insert(q.column(i).name, QVariant());
    std::vector<int> columna;
    columna.reserve(size_t(plantilla.size()));
    for (auto it = plantilla.cbegin(); it != plantilla.cend(); ++it) {
        // Searching from the end makes the last of equal names win: for the columns ID, NOMBRE, ID
        // the keys ID and NOMBRE get the indexes 2 and 1.
        int i = q.columnCount() - 1;
        while (i > 0 && q.column(i).name != it.key()) --i;
        columna.push_back(i);
    }
    while (q.next()) {
        QVariantMap m = plantilla;
        size_t k = 0;
        // The copy has the same keys in the same order as the template, which is why position k
        // fits both the map and `columna`.
        for (auto it = m.begin(); it != m.end(); ++it, ++k) it.value() = q.value(columna[k]);
        out << m;
    }
    q.close();
    return out;
}

QString FbConnection::insertSql(const QString &table, const QStringList &columns)
{
    QStringList names, marks;
    for (const QString &c : columns) {
        // A "?" can stand for a value but not for a name, so names go into the text and must pass
        // identifier() first.
        names << identifier(c);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(identifier(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

int FbConnection::insert(const QString &table, const QVariantMap &values)
{
    // keys() and values() both follow key order, so each column meets its own value.
    return insert(table, values.keys(), values.values());
}

int FbConnection::insert(const QString &table, const QStringList &columns, const QVariantList &values)
{
    // The separator keeps the column lists "AB" and "A", "B" apart. Column order is part of the
    // key, as the values are bound by position.
    const QString clave = table + QLatin1Char('\x1f') + columns.join(QLatin1Char('\x1f'));
    auto it = m_insertTexts.constFind(clave);
    // insertSql() throws on a bad name before anything is stored, so a text found here has already
    // passed the check.
    if (it == m_insertTexts.constEnd()) it = m_insertTexts.insert(clave, insertSql(table, columns));
    return execute(*it, values);
}

QStringList FbConnection::columns(const QString &table)
{
    QStringList out;
    // Firebird stores unquoted names in upper case and the comparison is exact, so the table must
    // be given that way; an unknown one gives an empty list. TRIM removes the padding of the
    // system column.
    for (const QVariantList &r : select(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE "
                                                       "RDB$RELATION_NAME = ? ORDER BY RDB$FIELD_POSITION"),
                                        {table}))
        out << r.value(0).toString();
    return out;
}

QString FbConnection::identifier(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    // A name with a space, a quote or a leading digit ends here, before it can become part of a
    // statement.
    if (!re.match(name).hasMatch()) throw AppError(QStringLiteral("Nombre no válido: ") + name);
    return name;
}

void FbConnection::setErrorReporter(std::function<void(const QString &)> reporter)
{
    // An empty function turns reporting off, since reportCurrent() tests it before calling.
    errorReporter() = std::move(reporter);
}

QString FbConnection::errorText(const std::exception &error)
{
    if (auto *db = dynamic_cast<const DbError *>(&error)) return db->message();
    if (auto *app = dynamic_cast<const AppError *>(&error)) return app->message();
    return QString::fromLocal8Bit(error.what());
}

bool FbConnection::currentNames(const QString &name)
{
    try {
        // Rethrows the exception being handled to learn its type, so this may only be called from
        // a catch block; elsewhere it would end the program.
        throw;
    } catch (const DbError &e) {
        // Matches part of the message in any case, so a name contained in a longer one is found
        // too.
        return e.message().contains(name, Qt::CaseInsensitive);
    } catch (...) {
        return false;
    }
}

void FbConnection::reportCurrent(Guard mode)
{
    try {
        // Like currentNames(), this needs an exception in flight. Outside Silent mode the
        // exception ends here and the caller carries on.
        throw;
    } catch (const DbError &e) {
        // Silent drops database errors only; the branches below rethrow other exceptions, so
        // programming and application errors still surface.
        if (mode == Guard::Silent) return;
        if (errorReporter()) errorReporter()(e.message());
    } catch (const AppError &e) {
        if (mode == Guard::Silent) throw;
        // An AppError with an empty message ends the operation without telling anything.
        if (!e.message().isEmpty() && errorReporter()) errorReporter()(e.message());
    } catch (const std::exception &e) {
        if (mode == Guard::Silent) throw;
        if (errorReporter()) errorReporter()(errorText(e));
    }
}
