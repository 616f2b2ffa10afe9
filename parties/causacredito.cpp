/*
 * Loads one credit causation with its instalments, re-bases it on a customer or invoice handed
 * over, and annuls or deletes it. The constructor takes the id from document slot 48, fills the
 * collector and prefix lists and then calls lea, which leaves the causation row in edit state so
 * that active can write into it. Those values are not posted here: anule cancels them, works
 * directly on the tables and reads everything again. m_encontrada tells the other methods whether
 * there is a causation to work on.
 */
#include "parties/causacredito.h"
#include "parties/dmter.h"
#include "parties/hechoscartera.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"

CausacionCredito::CausacionCredito(QObject *parent) : QObject(parent)
{
    // An empty or non-numeric slot gives 0, which is then looked up like any other id.
    m_id = fdm->id_documento_slot(48).toInt();
    m_ds = new ClientDataSet(this, &fdm->Velmora);
    m_ds->setObjectName(QStringLiteral("TCausacion"));
    m_cuotas = new ClientDataSet(this, &fdm->Velmora);
    m_cuotas->setObjectName(QStringLiteral("TCuotas"));
    m_cuotas->setPacketRecords(-1);
    fdm->ConfigurarProviders(this);
    // When this setting is SI, anule refuses a blank reason and stores the given one on the audit
    // row.
    m_conRazon = fdm->configuracion(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"),
                                    QStringLiteral("ESTABLECER CONTROL DEL PORQUE SE ANULAN LOS DOCUMENTOS")) == QLatin1String("SI");
    FbConnection::guarded([&] {
        // One filter serves both lists. With branch 3 active it adds SUCU_ID IN (0, 3), so rows of
        // branch 0 are listed too; with branch 0 active there is no filter and the parameter list
        // stays empty to match.
        const QString filtro = fdm->sucursal != 0 ? QStringLiteral(" AND SUCU_ID IN (0, ?)") : QString();
        const QVariantList p = fdm->sucursal != 0 ? QVariantList{fdm->sucursal} : QVariantList{};
        for (const QVariantList &r : fdm->Velmora.select(
                 QStringLiteral("SELECT COBR_COD, COBR_NOMBRE FROM COBRADORES WHERE COBR_ESTADO = 'S'") + filtro +
                     QStringLiteral(" ORDER BY COBR_NOMBRE"),
                 p))
            m_cobradores << qMakePair(r.value(0).toInt(), r.value(1).toString());
        for (const QVariantList &r : fdm->Velmora.select(
                 QStringLiteral("SELECT PREF_PRE FROM PREFIJOS WHERE TIDO_COD = 48 AND PREF_ACTIVO = 'S'") + filtro +
                     QStringLiteral(" ORDER BY PREF_PRE"),
                 p))
            m_prefijos << r.value(0).toString();
    });
    if (m_prefijos.isEmpty())
        dialogs().message(DialogService::Information, QStringLiteral("Debe crear un prefijo para la causación de crédito."));
    lea();
    if (!m_encontrada) dialogs().message(DialogService::Information, QStringLiteral("No se encontró la causación de crédito"));
}

// Used for the first load and again after anule, so both sets are closed before their commands and
// parameters are set.
void CausacionCredito::lea()
{
    m_ds->close();
    m_ds->setCommandText(QStringLiteral("SELECT * FROM CREDITO_CARTERA WHERE CRCA_ID = ?"));
    m_ds->setParams({m_id});
    m_cuotas->close();
    m_cuotas->setCommandText(QStringLiteral("SELECT * FROM CREDITO_CARTERA_CUOTAS WHERE CRCA_ID = ? ORDER BY CRCC_ITEM"));
    m_cuotas->setParams({m_id});
    // True only when both queries opened and the causation has a row; a causation without
    // instalments still counts as found. After a delete the row is gone, so this turns false.
    m_encontrada = FbConnection::guarded([&] {
        m_ds->open();
        m_cuotas->open();
    }) && !m_ds->isEmpty();
    if (!m_encontrada) return;
    const QString nit = m_ds->text(QStringLiteral("CRCA_NIT"));
    m_sucursales.clear();
    FbConnection::guarded([&] {
        m_nombre = fdmter->nombre_cliente(nit);
        for (const QVariantList &r : fdm->Velmora.select(
                 QStringLiteral("SELECT CLCU_COD, CLSU_NOMBRE FROM CLIENTE_SUCURSALES WHERE TERC_NIT = ? ORDER BY CLCU_COD"), {nit}))
            m_sucursales << qMakePair(r.value(0).toString(), r.value(1).toString());
    });
    // Leaves the row in edit state for the values that active sets.
    m_ds->edit();
}

bool CausacionCredito::anulada() const
{
    return m_encontrada && m_ds->text(QStringLiteral("CRCA_ANULADO")) == QLatin1String("S");
}

// The invoice is handled after the NIT, so when both were handed over the invoice's customer wins.
// Each hand-over is emptied once used, so the next activation does not apply it again over what
// the user has changed since.
void CausacionCredito::active()
{
    if (!m_encontrada) return;
    if (!fdmter->nit_seleccionado.isEmpty()) {
        m_ds->setValue(QStringLiteral("CRCA_NIT"), fdmter->nit_seleccionado);
        fdmter->nit_seleccionado.clear();
    }
    // Held by reference, so the clear below empties the shared slot itself and not a copy.
    QString &factura = fdm->id_documento_slot(31);
    if (!factura.isEmpty()) {
        const int id = factura.toInt();
        FbConnection::guarded([&] {
            m_ds->setValue(QStringLiteral("CRCA_IDDOC"), id);
            if (!m_prefijos.isEmpty()) m_ds->setValue(QStringLiteral("CRCA_PREF"), m_prefijos.first());
            m_ds->setValue(QStringLiteral("CRCA_NUMFAC"), fdm->num_documento(31, id));
            // The date 9999-12-31 puts no practical limit on the movements counted in the balance.
            m_ds->setValue(QStringLiteral("CRCA_SALDO"), HechosCartera::saldo_documento(31, id, QDate(9999, 12, 31)));
            m_ds->setValue(QStringLiteral("CRCA_NIT"),
                           fdm->Velmora.scalar(QStringLiteral("SELECT TERC_NIT FROM FACTURAS WHERE FACT_ID = ?"), {id}));
        });
        factura.clear();
    }
}

// The right is checked here and not inside anule, so the window asks this first.
bool CausacionCredito::puede_anular()
{
    if (fdm->valide_acceso(QStringLiteral("CARTERA"), 22)) return true;
    dialogs().message(DialogService::Information,
                      QStringLiteral("Acceso no permitido. Comuníquese con el administrador del sistema."));
    return false;
}

// The stored state picks the branch: a live causation is marked annulled (A), while one already
// annulled is deleted (D), and only by an administrator. Both questions default to No, and any
// answer but Yes leaves the data as it was.
bool CausacionCredito::anule(const QString &razon)
{
    if (!m_encontrada) return false;
    if (m_conRazon && razon.trimmed().isEmpty()) {
        dialogs().message(DialogService::Information, texto_sin_razon());
        return false;
    }
    const QString doc = m_ds->text(QStringLiteral("CRCA_PREF")) + m_ds->text(QStringLiteral("CRCA_NUMERO"));
    QString oper;
    if (!anulada()) {
        if (dialogs().ask(DialogService::Question, QStringLiteral("Esta seguro de Causación de Credito No") + doc + QStringLiteral("?"),
                          DialogService::Yes | DialogService::No, DialogService::No) != DialogService::Yes)
            return false;
        oper = QStringLiteral("A");
    } else {
        if (!(principal && principal->es_administrador)) return false;
        if (dialogs().ask(DialogService::Question,
                          QStringLiteral("Esta seguro de eliminar completamente la causación de crédito ") + doc + QStringLiteral("?"),
                          DialogService::Yes | DialogService::No, DialogService::No) != DialogService::Yes)
            return false;
        oper = QStringLiteral("D");
    }
    // Drops the unposted edits, such as those from active, before the statements below change or
    // delete the same row in the database.
    m_ds->cancel();
    const bool ok = FbConnection::guarded([&] {
        // The change and its reason share one transaction, so they are committed together.
        FbTransaction t(fdm->Velmora);
        if (oper == QLatin1String("A"))
            fdm->Velmora.execute(QStringLiteral("UPDATE CREDITO_CARTERA SET CRCA_ANULADO = 'S' WHERE CRCA_ID = ?"), {m_id});
        else
            fdm->Velmora.execute(QStringLiteral("DELETE FROM CREDITO_CARTERA WHERE CRCA_ID = ?"), {m_id});
        // Must follow the change above, because it looks for an audit row of that operation and
        // does not insert one. The highest AUDI_ID is the latest: with rows 8 and 15 for this
        // document and operation A, the reason goes to 15. Without a matching row nothing is
        // updated.
        if (m_conRazon)
            fdm->Velmora.execute(QStringLiteral("UPDATE AUDITORIA SET AUDI_RAZON = ? WHERE TIDO_COD = 48 AND AUDI_IDDOC = ? AND "
                                                "AUDI_OPER = ? AND AUDI_ID = (SELECT MAX(AUDI_ID) FROM AUDITORIA WHERE "
                                                "TIDO_COD = 48 AND AUDI_IDDOC = ? AND AUDI_OPER = ?)"),
                                 {razon, m_id, oper, m_id, oper});
        t.commit();
    });
    // The window shows what is stored now, so a second F3 does not ask to annul again.
    lea();
    // Reports the transaction's outcome, not that of the reading after it.
    return ok;
}
