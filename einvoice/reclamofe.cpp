// The claim of a document before its send (table ENVIOS_FE): taken under a hold that lives as
// long as the send, left behind when the outcome is unknown, and awaited when another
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

std::function<void(const char *)> TEnvioFE::paso_reclamo;

namespace {
void marque(const char *nombre)
{
    if (TEnvioFE::paso_reclamo) TEnvioFE::paso_reclamo(nombre);
}
const QString kInsertSosten = QStringLiteral("INSERT INTO ENVIOS_FE (ENFE_TIPO, ENFE_DOCID, ENFE_ESTACION, ENFE_CONEXION) "
                                             "VALUES (?, ?, ?, CURRENT_CONNECTION)");
} // namespace

std::unique_ptr<FbTransaction> TEnvioFE::sostenga(const QString &id)
{
    // The live send's hold: a row of the claim's document under the negated type, inserted and
    // never committed. Nobody else can insert it while its transaction lives, the engine drops
    // it when the sender ends (dies included), and it is taken before the claim is written, so
    // a claim is never seen without it.
    std::unique_ptr<FbTransaction> g = transaccion_breve(fdm->Velmora);
    if (!FbConnection::guarded([&] { ejecute(*g, kInsertSosten, {-m_familia.tipo_documento, id.toLongLong(), estacion()}); },
                               FbConnection::Guard::Silent))
        return nullptr;
    return g;
}

TEnvioFE::Reclamo TEnvioFE::reclame(const QString &id, const QString &proveedor)
{
    const int tipo = m_familia.tipo_documento;
    const qlonglong doc = id.toLongLong();
    const auto ajeno = [&]() {
        // The claim of the send that holds it; a fresh one may still be on its way to the table.
        Reclamo r;
        r.clase = Reclamo::Ajeno;
        for (int vuelta = 0; vuelta < 10; ++vuelta) {
            const std::unique_ptr<FbTransaction> t = transaccion_breve(fdm->Velmora);
            const QVariantList e = fila(*t, kSelectReclamo, {tipo, doc});
            if (!e.isEmpty()) {
                r.proveedor = texto(e.value(0));
                r.estacion = texto(e.value(1));
                r.identificador = texto(e.value(3));
                r.fecha = e.value(4).toDateTime();
                return r;
            }
            QEventLoop espera;
            QTimer::singleShot(100, &espera, &QEventLoop::quit);
            espera.exec();
        }
        r.fecha = QDateTime::currentDateTime();
        return r;
    };
    const auto intente = [&]() -> Reclamo {
        std::unique_ptr<FbTransaction> g = sostenga(id);
        if (!g) return ajeno(); // a live send holds it
        marque("sostenido");
        const std::unique_ptr<FbTransaction> t = transaccion_breve(fdm->Velmora);
        const QVariantList e = fila(*t, kSelectReclamo, {tipo, doc});
        Reclamo r;
        if (e.isEmpty()) {
            ejecute(*t,
                    QStringLiteral("INSERT INTO ENVIOS_FE (ENFE_TIPO, ENFE_DOCID, ENFE_PROVEEDOR, ENFE_ESTACION, ENFE_CONEXION, "
                                   "ENFE_FECHA) VALUES (?, ?, ?, ?, CURRENT_CONNECTION, CURRENT_TIMESTAMP)"),
                    {tipo, doc, proveedor, estacion()});
            t->commit();
            m_guardia = std::move(g);
            marque("reclamado");
            return r;
        }
        r.proveedor = texto(e.value(0));
        r.estacion = texto(e.value(1));
        r.identificador = texto(e.value(3));
        r.fecha = e.value(4).toDateTime();
        // A row held by a writer (a claim being settled or released) is a live send too.
        if (!FbConnection::guarded([&] { fila(*t, kSelectReclamo + QStringLiteral(" WITH LOCK"), {tipo, doc}); },
                                   FbConnection::Guard::Silent)) {
            r.clase = Reclamo::Ajeno;
            return r;
        }
        // Nobody holds it: its sender died, or ended without knowing the outcome. It is taken
        // over and settled before any new send.
        ejecute(*t,
                QStringLiteral("UPDATE ENVIOS_FE SET ENFE_PROVEEDOR = ?, ENFE_ESTACION = ?, ENFE_CONEXION = CURRENT_CONNECTION, "
                               "ENFE_FECHA = CURRENT_TIMESTAMP WHERE ENFE_TIPO = ? AND ENFE_DOCID = ?"),
                {proveedor, estacion(), tipo, doc});
        t->commit();
        m_guardia = std::move(g);
        marque("retomado");
        r.clase = Reclamo::Vencido;
        return r;
    };
    // A statement of the claim failing on a concurrent writer: read it again; the last
    // attempt's error reaches the caller.
    for (int intento = 1; intento < 5; ++intento)
        if (std::optional<Reclamo> r = FbConnection::guarded(intente, FbConnection::Guard::Silent)) return *r;
    return intente();
}

std::optional<bool> TEnvioFE::reclamo_vivo(const QString &id)
{
    // Live while its sender's hold stands (the probe's own is rolled back), its claim written or
    // not yet, or while a writer holds the claim's row.
    if (!sostenga(id)) return true;
    const std::unique_ptr<FbTransaction> t = transaccion_breve(fdm->Velmora);
    if (fila(*t, kSelectReclamo, {m_familia.tipo_documento, id.toLongLong()}).isEmpty()) return std::nullopt;
    return !FbConnection::guarded([&] { fila(*t, kSelectReclamo + QStringLiteral(" WITH LOCK"), {m_familia.tipo_documento, id.toLongLong()}); },
                                  FbConnection::Guard::Silent);
}

void TEnvioFE::suelte(const QString &id, bool incierto)
{
    // The claim is settled first and the hold dropped after, so that nobody sees it unheld.
    {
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
    if (m_guardia) marque("soltando");
    m_guardia.reset();
}

void TEnvioFE::anote_identificador(const QString &id, const QString &identificador)
{
    // Committed at once so that a sender that dies leaves it; the hold stays meanwhile.
    if (!m_guardia) return;
    FbTransaction t(fdm->Velmora, FbTransaction::Independent);
    ejecute(t, QStringLiteral("UPDATE ENVIOS_FE SET ENFE_IDENT = ? WHERE ENFE_TIPO = ? AND ENFE_DOCID = ?"),
            {identificador.left(200), m_familia.tipo_documento, id.toLongLong()});
    t.commit();
    marque("identificado");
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
