/*
 * Loads, searches and deletes accounts in the chart picked once by the niif flag. abra and busque
 * store a statement with its parameters and leave running them to recargue, so the reload after a
 * deletion repeats the last search. Codes pass between windows through fdmcnt: abra consumes
 * cuenta_buscar and seleccione fills cuenta_elegida. abra or busque has to come before recargue,
 * because m_sql starts empty.
 */
#include "accounting/cuentas.h"

#include "accounting/dmcnt.h"
#include "platform/dialogservice.h"
#include "shell/dm.h"

Tcuentas::Tcuentas(bool enNiif, QObject *parent) : QObject(parent), niif(enNiif), lista(this, &fdm->Velmora)
{
    lista.setObjectName(QStringLiteral("QBusccuentas"));
    fdm->ConfigurarProviders(this);
    lista.setPacketRecords(-1);
}

void Tcuentas::abra()
{
    m_sql = niif ? QStringLiteral("SELECT * FROM CUENTAS_NIIF WHERE CUEN_ACTIVA = 'S' ORDER BY CUEN_COD")
                 : QStringLiteral("SELECT * FROM CUENTAS ORDER BY CUEN_COD");
    m_params.clear();
    recargue();
    const QString buscar = fdmcnt->cuenta_buscar;
    // Cleared before the early return, so a request that finds no row does not reposition the next
    // opening.
    fdmcnt->cuenta_buscar.clear();
    if (buscar.isEmpty() || lista.isEmpty()) return;
    const int c = lista.fieldIndex(QStringLiteral("CUEN_COD"));
    for (int r = 0; r < lista.recordCount(); ++r) {
        const QString cod = lista.rowValue(r, c).toString();
        // Rows come in code order, so the prefix test stops at the lowest match: "11" lands on 11
        // if it exists, otherwise on 1105, for example.
        if (niif ? cod == buscar : cod.startsWith(buscar)) {
            lista.setRecNo(r);
            return;
        }
    }
}

void Tcuentas::recargue()
{
    // The code is read before close, which gives up the current row. After a deletion the old code
    // is no longer there and locate has nothing to find.
    const QString actual = lista.active() && !lista.isEmpty() ? lista.text(QStringLiteral("CUEN_COD")) : QString();
    lista.close();
    lista.setCommandText(m_sql);
    lista.setParams(m_params);
    lista.open();
    if (!actual.isEmpty()) lista.locate(QStringLiteral("CUEN_COD"), actual);
}

void Tcuentas::busque(const QString &texto, bool enNombre, bool cualquierPosicion, bool inactivas)
{
    const QString col = enNombre ? QStringLiteral("CUEN_NOM") : QStringLiteral("CUEN_COD");
    QStringList cond;
    m_params.clear();
    if (!texto.isEmpty()) {
        const QString lado = niif ? QStringLiteral("UPPER(%1)").arg(col) : col;
        // ">=" sets a starting point and does not filter by prefix: from "11" the list goes on to
        // 12 and 2. The typed text is bound as a parameter; only the fixed column name is joined
        // into the SQL.
        cond << (cualquierPosicion ? lado + QStringLiteral(" CONTAINING ?") : lado + QStringLiteral(" >= ?"));
        m_params << (niif ? texto.toUpper() : texto);
    }
    if (niif && !inactivas) cond << QStringLiteral("CUEN_ACTIVA = 'S'");
    m_sql = QStringLiteral("SELECT * FROM ") + tabla() +
            (cond.isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond.join(QStringLiteral(" AND "))) +
            QStringLiteral(" ORDER BY ") + col;
    recargue();
}

bool Tcuentas::seleccione()
{
    if (lista.isEmpty()) return false;
    fdmcnt->cuenta_elegida = lista.text(QStringLiteral("CUEN_COD"));
    if (niif) fdmcnt->eleccion_niif = true;
    return true;
}

bool Tcuentas::elimine()
{
    if (lista.isEmpty()) return false;
    const QString cod = lista.text(QStringLiteral("CUEN_COD"));
    if (niif) {
        if (!fdm->valide_acceso(QStringLiteral("CONTABILIDAD"), 2)) {
            dialogs().info(QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema."));
            return false;
        }
        if (!dialogs().yesNo(QStringLiteral("Desea borrar definitivamente la cuenta NIIF ") + cod + QStringLiteral(" ?")))
            return false;
    } else {
        // One voucher line is enough to refuse, and the test runs before the question so nobody
        // confirms a deletion that cannot happen.
        if (fdm->Velmora.scalar(QStringLiteral("SELECT FIRST 1 1 FROM COMPROBANTE_DETALLE WHERE CUEN_COD = ?"), {cod})
                .isValid()) {
            dialogs().info(QStringLiteral("La cuenta '") + cod +
                           QStringLiteral("' ya tiene movimientos y no puede ser eliminada."));
            return false;
        }
        if (!dialogs().yesNo(QStringLiteral("Desea borrar definitivamente la cuenta ") + cod + QStringLiteral(" ?")))
            return false;
    }
    if (!FbConnection::guarded([&] {
        fdm->Velmora.execute(QStringLiteral("DELETE FROM ") + tabla() + QStringLiteral(" WHERE CUEN_COD = ?"), {cod});
    }))
        return false;
    recargue();
    return true;
}

void Tcuentas::propague_subcuentas(bool enNiif, const QString &codigo, const QString &tercero, const QString &centro,
                                   const QString &retencion)
{
    // STARTING WITH matches the code itself too: "1105" updates 1105, 110505 and 11050501. codigo
    // must not be empty, since every code starts with an empty text.
    fdm->Velmora.execute(QStringLiteral("UPDATE %1 SET CUEN_TERCERO = ?, CUEN_CENTRO = ?, CUEN_RETENCION = ? "
                                        "WHERE CUEN_COD STARTING WITH ?")
                             .arg(enNiif ? QStringLiteral("CUENTAS_NIIF") : QStringLiteral("CUENTAS")),
                         {tercero, centro, retencion, codigo});
}

bool Tcuentas::tiene_movimientos(bool enNiif, const QString &codigo)
{
    const QString det = enNiif ? QStringLiteral("COMPROBANTE_DETALLE_NIIF") : QStringLiteral("COMPROBANTE_DETALLE");
    const QString sal = enNiif ? QStringLiteral("SALDOS_INICIALES_NIIF") : QStringLiteral("SALDOS_INICIALES");
    return fdm->Velmora.scalar(QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE CUEN_COD = ?").arg(det), {codigo}).isValid() ||
           fdm->Velmora.scalar(QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE CUEN_COD = ?").arg(sal), {codigo}).isValid();
}
