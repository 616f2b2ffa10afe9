// The claim of a document before its send (table ENVIOS_FE): taken, held for the send's life by
// a transaction of its own, left behind when the outcome is unknown, and awaited when another
// workstation holds it.

#include "einvoice/enviofe.h"

#include "platform/fbconnection.h"
#include "platform/fbquery.h"
#include "platform/httpclient.h"
#include "shell/dm.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSysInfo>
#include <QTimer>

namespace {
QString texto(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

QString ident(const QString &n)
{
    return FbConnection::identifier(n);
}

// Statements of the claim's own transactions.
int ejecute(FbTransaction &t, const QString &sql, const QVariantList &params)
{
    FbQuery q(t.connection(), t);
    q.prepare(sql);
    q.bindAll(params);
    return q.execute();
}
QVariantList fila(FbTransaction &t, const QString &sql, const QVariantList &params)
{
    FbQuery q(t.connection(), t);
    q.prepare(sql);
    q.bindAll(params);
    q.open();
    QVariantList r;
    if (q.next())
        for (int i = 0; i < q.columnCount(); ++i) r << q.value(i);
    q.close();
    return r;
}
QVariant valor(FbTransaction &t, const QString &sql, const QVariantList &params)
{
    return fila(t, sql, params).value(0);
}

} // namespace

QString TEnvioFE::estacion()
{
    return QSysInfo::machineHostName().left(90) + QStringLiteral(" (proceso ") + QString::number(QCoreApplication::applicationPid()) +
           QLatin1Char(')');
}

int TEnvioFE::espera_ajena_ms()
{
    // A send takes a few requests, each bounded by the time-out.
    return (3 * HttpClient::timeoutSeconds() + 5) * 1000;
}

namespace {
// A transaction of the claims that waits at most a second for a row another one holds: a held
// claim is a live send.
std::unique_ptr<FbTransaction> transaccion_breve(FbConnection &conn)
{
    const int antes = conn.lockTimeout();
    conn.setLockTimeout(1);
    std::unique_ptr<FbTransaction> t;
    try {
        t = std::make_unique<FbTransaction>(conn, FbTransaction::Independent);
    } catch (...) {
        conn.setLockTimeout(antes);
        throw;
    }
    conn.setLockTimeout(antes);
    return t;
}
const QString kSelectReclamo = QStringLiteral("SELECT ENFE_PROVEEDOR, ENFE_ESTACION, ENFE_CONEXION, ENFE_IDENT, ENFE_FECHA FROM ENVIOS_FE "
                                              "WHERE ENFE_TIPO = ? AND ENFE_DOCID = ?");
} // namespace

void TEnvioFE::guarde_reclamo(const QString &id)
{
    // The sender holds its claim's row for the whole send: the engine lets it go when the sender
    // ends, dies included, and that is how another workstation tells a live send from a dead one.
    m_guardia = transaccion_breve(fdm->Velmora);
    if (!FbConnection::guarded([&] { fila(*m_guardia, kSelectReclamo + QStringLiteral(" WITH LOCK"), {m_familia.tipo_documento, id.toLongLong()}); },
                               FbConnection::Guard::Silent))
        m_guardia.reset(); // taken over in between by another workstation: its settling holds it now
}

TEnvioFE::Reclamo TEnvioFE::reclame(const QString &id, const QString &proveedor)
{
    const int tipo = m_familia.tipo_documento;
    const qlonglong doc = id.toLongLong();
    const auto intente = [&]() -> Reclamo {
        const std::unique_ptr<FbTransaction> t = transaccion_breve(fdm->Velmora);
        const QVariantList e = fila(*t, kSelectReclamo, {tipo, doc});
        Reclamo r;
        if (e.isEmpty()) {
            ejecute(*t,
                    QStringLiteral("INSERT INTO ENVIOS_FE (ENFE_TIPO, ENFE_DOCID, ENFE_PROVEEDOR, ENFE_ESTACION, ENFE_CONEXION, "
                                   "ENFE_FECHA) VALUES (?, ?, ?, ?, CURRENT_CONNECTION, CURRENT_TIMESTAMP)"),
                    {tipo, doc, proveedor, estacion()});
            t->commit();
            guarde_reclamo(id);
            return r;
        }
        r.proveedor = texto(e.value(0));
        r.estacion = texto(e.value(1));
        r.identificador = texto(e.value(3));
        r.fecha = e.value(4).toDateTime();
        if (!FbConnection::guarded([&] { fila(*t, kSelectReclamo + QStringLiteral(" WITH LOCK"), {tipo, doc}); },
                                   FbConnection::Guard::Silent)) {
            r.clase = Reclamo::Ajeno; // its sender holds it: a send in progress
            return r;
        }
        // Nobody holds it: its sender died, or ended without knowing the outcome. It is taken
        // over and settled before any new send.
        ejecute(*t,
                QStringLiteral("UPDATE ENVIOS_FE SET ENFE_PROVEEDOR = ?, ENFE_ESTACION = ?, ENFE_CONEXION = CURRENT_CONNECTION, "
                               "ENFE_FECHA = CURRENT_TIMESTAMP WHERE ENFE_TIPO = ? AND ENFE_DOCID = ?"),
                {proveedor, estacion(), tipo, doc});
        t->commit();
        guarde_reclamo(id);
        r.clase = Reclamo::Vencido;
        return r;
    };
    // Another workstation claiming it between the read and the write: read it again; the last
    // attempt's error reaches the caller.
    for (int intento = 1; intento < 5; ++intento)
        if (std::optional<Reclamo> r = FbConnection::guarded(intente, FbConnection::Guard::Silent)) return *r;
    return intente();
}

std::optional<bool> TEnvioFE::reclamo_vivo(const QString &id)
{
    const std::unique_ptr<FbTransaction> t = transaccion_breve(fdm->Velmora);
    if (fila(*t, kSelectReclamo, {m_familia.tipo_documento, id.toLongLong()}).isEmpty()) return std::nullopt;
    // Held by its sender (a live send) when the row cannot be locked.
    return !FbConnection::guarded([&] { fila(*t, kSelectReclamo + QStringLiteral(" WITH LOCK"), {m_familia.tipo_documento, id.toLongLong()}); },
                                  FbConnection::Guard::Silent);
}

void TEnvioFE::suelte(const QString &id, bool incierto)
{
    m_guardia.reset();
    FbTransaction t(fdm->Velmora, FbTransaction::Independent);
    if (incierto)
        ejecute(t, QStringLiteral("UPDATE ENVIOS_FE SET ENFE_CONEXION = NULL WHERE ENFE_TIPO = ? AND ENFE_DOCID = ? "
                                            "AND ENFE_CONEXION = CURRENT_CONNECTION"),
                             {m_familia.tipo_documento, id.toLongLong()});
    else
        ejecute(t, QStringLiteral("DELETE FROM ENVIOS_FE WHERE ENFE_TIPO = ? AND ENFE_DOCID = ? AND "
                                            "ENFE_CONEXION = CURRENT_CONNECTION"),
                             {m_familia.tipo_documento, id.toLongLong()});
    t.commit();
}

void TEnvioFE::anote_identificador(const QString &id, const QString &identificador)
{
    // Written by the transaction that holds the claim, committed at once so that a sender that
    // dies leaves it, and the claim held again right after.
    if (!m_guardia) return;
    ejecute(*m_guardia, QStringLiteral("UPDATE ENVIOS_FE SET ENFE_IDENT = ? WHERE ENFE_TIPO = ? AND ENFE_DOCID = ?"),
            {identificador.left(200), m_familia.tipo_documento, id.toLongLong()});
    m_guardia->commit();
    m_guardia.reset();
    guarde_reclamo(id);
}

QString TEnvioFE::codigo_guardado(const QString &id) const
{
    FbTransaction t(fdm->Velmora, FbTransaction::Independent);
    return texto(valor(t, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                         .arg(ident(m_familia.columna_cufe), ident(m_familia.tabla), ident(m_familia.columna_id)),
                                     {id.toLongLong()}));
}

std::optional<QString> TEnvioFE::espere_codigo(ContextoFE &c)
{
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < espera_ajena_ms()) {
        const QString codigo = codigo_guardado(c.id);
        if (!codigo.isEmpty()) return codigo;
        // Its sender let the claim go (or died): the code it stored, if any.
        if (reclamo_vivo(c.id) != std::optional<bool>(true)) return codigo_guardado(c.id);
        QEventLoop espera;
        QTimer::singleShot(250, &espera, &QEventLoop::quit);
        espera.exec();
    }
    return std::nullopt;
}
