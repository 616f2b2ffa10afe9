/*
 * Lists the balances by third party of one NIIF account and hands the chosen row on to the ledger.
 * abra comes first, since it takes the account from fdmcnt and starts the period that recalcule
 * passes to the procedure.
 */
#include "accounting/saldotercniif.h"

#include "accounting/dmcnt.h"
#include "shell/dm.h"

Tsaldotercniif::Tsaldotercniif(QObject *parent) : QObject(parent), saldos(this, &fdm->Velmora)
{
    saldos.setObjectName(QStringLiteral("Saldos"));
}

void Tsaldotercniif::abra()
{
    // The account is taken once and cleared from the shared field.
    cuenta = fdmcnt->cuenta_consulta;
    fdmcnt->cuenta_consulta.clear();
    fdmcnt->inicie_periodo();
    FbConnection::guarded([&] { nombre_cuenta = fdmcnt->nom_cuenta_niif(cuenta); });
}

void Tsaldotercniif::recalcule(const QString &orden, bool mantener_nit)
{
    static const QStringList columnas{QStringLiteral("CODIGO"),  QStringLiteral("DV"),      QStringLiteral("TIPOID"),
                                      QStringLiteral("NOMBRE"),  QStringLiteral("INICIAL"), QStringLiteral("DEBITOS"),
                                      QStringLiteral("CREDITOS"), QStringLiteral("FINAL")};
    // The column name is joined into the SQL text, so a name outside the list falls back to
    // CODIGO.
    const QString col = columnas.contains(orden.toUpper()) ? orden.toUpper() : QStringLiteral("CODIGO");
    // Read before close(), while the current row still exists.
    const QString nit = mantener_nit && saldos.active() && !saldos.isEmpty() ? saldos.text(QStringLiteral("CODIGO")) : QString();
    FbConnection::guarded([&] {
        saldos.close();
        saldos.setCommandText(QStringLiteral("SELECT * FROM BALANCE_TERCERO_MES_NIIF(?, ?, ?) WHERE (INICIAL <> 0) OR "
                                             "(DEBITOS <> 0) OR (CREDITOS <> 0) ORDER BY ") +
                              col);
        // The period goes one higher than it is held: 0 is sent as 1.
        saldos.setParams({cuenta, fdmcnt->ano_contable, fdmcnt->periodo_contable + 1});
        saldos.open();
        if (!nit.isEmpty() && !saldos.locate(QStringLiteral("CODIGO"), nit)) saldos.first();
    });
}

bool Tsaldotercniif::entregue_auxiliar()
{
    if (!saldos.active() || saldos.isEmpty()) return false;
    fdmcnt->cuenta_consulta = cuenta;
    fdmcnt->tercero_consulta = saldos.text(QStringLiteral("CODIGO"));
    return true;
}
