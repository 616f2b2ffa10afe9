#pragma once
// Rules of the new-account and change-account forms of both charts: defaults of a new row, the
// existence check and the flags inherited from the parent, the withholding switch, the save, and
// the question that carries changed flags to the sub-accounts.

#include "platform/clientdataset.h"

#include <QObject>

struct FilaPuc;

class Tcuenta : public QObject
{
    Q_OBJECT
public:
    Tcuenta(bool niif, bool nueva, QObject *parent = nullptr);
    const bool niif;
    const bool nueva;
    ClientDataSet cuenta;
    // Flags locked in the change form: the account has voucher lines or opening balances.
    bool banderas_bloqueadas = false;

    // New: a fresh row (with Tfdmcnt.cuenta_elegida as its code). Change: the account in
    // Tfdmcnt.cuenta_elegida in edit. Both clear the hand-over.
    bool abra();
    void nueva_fila();
    // The code typed in a new row: refused when it exists; otherwise the parent's flags.
    void codigo_cambiado();
    void retencion(bool activa);
    // "P.U.C.": the new row discarded and a fresh one filled from the national chart's row, in
    // the order code, name, flags, kind, adjustment accounts, so its flags win over the parent's.
    void desde_puc(const FilaPuc &p);
    // F2. The new form stays open for the next account; the change form asks about the
    // sub-accounts when a flag changed.
    bool grabe();
    // "Modificado: " with the date, the time and the user of the account's latest audit row.
    QString auditoria() const;
    // F4 / F5 of the change form: stores pending changes and moves to the previous or next
    // account; false (a beep) at the first or last.
    bool navegue(bool siguiente);

private:
    QString tabla() const { return niif ? QStringLiteral("CUENTAS_NIIF") : QStringLiteral("CUENTAS"); }
    QString m_terc, m_cent, m_ret;
};
