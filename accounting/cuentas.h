#pragma once
// Rules of the chart lists (local CUENTAS and NIIF CUENTAS_NIIF): loading, the search, the
// position on opening, the delete guard, the sub-account propagation and the picker's choice.
// The windows Tfcuentas and Tfcuentasniif show them.

#include "platform/clientdataset.h"

#include <QObject>

class Tcuentas : public QObject
{
    Q_OBJECT
public:
    Tcuentas(bool niif, QObject *parent = nullptr);

    const bool niif;
    ClientDataSet lista;
    QString tabla() const { return niif ? QStringLiteral("CUENTAS_NIIF") : QStringLiteral("CUENTAS"); }

    // Opening: the whole chart (the NIIF one only its active accounts), positioned on
    // Tfdmcnt.cuenta_buscar (a prefix on the local chart, the exact code on the NIIF one).
    void abra();
    void recargue();
    // Search: `texto` contained in (or from) the code or the name; NIIF ignores letter case
    // and lists inactive accounts only when asked.
    void busque(const QString &texto, bool enNombre, bool cualquierPosicion, bool inactivas = false);
    // The current row's code into Tfdmcnt.cuenta_elegida (and eleccion_niif on the NIIF chart).
    bool seleccione();
    // F3: the local chart refuses accounts with voucher lines; asks and deletes. True when deleted.
    bool elimine();
    // Writes the three flags to the account and every account whose code begins with it.
    static void propague_subcuentas(bool niif, const QString &codigo, const QString &tercero, const QString &centro,
                                    const QString &retencion);
    // True when the account has voucher lines or opening balances (its flags are locked).
    static bool tiene_movimientos(bool niif, const QString &codigo);

private:
    QString m_sql;
    QVariantList m_params;
};
