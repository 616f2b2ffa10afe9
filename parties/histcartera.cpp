/*
 * Runs the queries behind one customer's balance history and yearly sales. Both constructors take
 * the customer from shared fields and then clear them, so the caller fills those fields just
 * before creating the object. The history can be queried again with abra() after its dates or
 * branch change; the sales query runs once.
 */
#include "parties/histcartera.h"
#include "parties/dmter.h"
#include "shell/dm.h"
#include "platform/clientdataset.h"

HistoricoCartera::HistoricoCartera(QObject *parent) : QObject(parent)
{
    m_nit = fdmter->nit_consulta;
    sucursal = fdmter->sucursal_historia;
    hasta = QDate::fromString(fdm->fecha_historia, QStringLiteral("yyyy/MM/dd"));
    // An empty or malformed date parses as invalid, and the range then ends today.
    if (!hasta.isValid()) hasta = fdm->hoy();
    // Counts days, not a calendar year: 2024/12/31 goes back to 2024/01/01, because 2024 has 366
    // days.
    desde = hasta.addDays(-365);
    m_ds = new ClientDataSet(this, &fdm->Velmora);
    m_ds->setObjectName(QStringLiteral("QHistorico"));
    m_ds->setPacketRecords(-1);
    fdm->ConfigurarProviders(this);
    FbConnection::guarded([&] {
        m_nombre = fdmter->nombre_cliente(m_nit);
        for (const QVariantList &r : fdm->Velmora.select(
                 QStringLiteral("SELECT CLCU_COD, CLSU_NOMBRE FROM CLIENTE_SUCURSALES WHERE TERC_NIT = ? ORDER BY CLCU_COD"), {m_nit}))
            m_sucursales << qMakePair(r.value(0).toString(), r.value(1).toString());
    });
    // "0" (all branches) is in no customer's list: the list then starts on its first branch.
    bool esta = false;
    for (const auto &s : m_sucursales) esta = esta || s.first == sucursal;
    if (!esta) sucursal = m_sucursales.isEmpty() ? QString() : m_sucursales.first().first;
    abra();
    fdm->fecha_historia.clear();
    fdmter->nit_consulta.clear();
    fdmter->sucursal_historia.clear();
}

void HistoricoCartera::abra()
{
    m_ds->close();
    m_ds->setCommandText(QStringLiteral("SELECT FECDOC, SALDO FROM HISTORICO_CARTERA_CLIENTE(?, ?, ?, ?, ?)"));
    // `sucursal` is the customer's branch; the last parameter is a different one, taken from fdm.
    m_ds->setParams({m_nit, desde.toString(QStringLiteral("yyyy/MM/dd")), hasta.toString(QStringLiteral("yyyy/MM/dd")),
                     sucursal, fdm->sucursal});
    FbConnection::guarded([&] { m_ds->open(); });
}

VentasAnualesCliente::VentasAnualesCliente(QObject *parent) : QObject(parent)
{
    m_nit = fdmter->nit_consulta;
    fdmter->nit_consulta.clear();
    m_ds = new ClientDataSet(this, &fdm->Velmora);
    m_ds->setObjectName(QStringLiteral("QVentas"));
    m_ds->setPacketRecords(-1);
    fdm->ConfigurarProviders(this);
    const QDate hoy = fdm->hoy();
    m_ds->setCommandText(QStringLiteral("SELECT PERIODO, TOTAL FROM VENTAS_ANUALES_CLIENTE(?, ?) ORDER BY PERIODO"));
    // The second parameter is the first day of the current month: on 2024/05/17 it is 2024/05/01.
    m_ds->setParams({m_nit, QDate(hoy.year(), hoy.month(), 1).toString(QStringLiteral("yyyy/MM/dd"))});
    FbConnection::guarded([&] {
        m_nombre = fdmter->nombre_cliente(m_nit);
        m_ds->open();
    });
}
