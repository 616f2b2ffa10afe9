#pragma once
// "Saldos por tercero en NIIF": for one NIIF account and the program-wide period, each third
// party's opening balance, debits, credits and closing balance (rows all zero are left out).

#include "platform/clientdataset.h"

#include <QObject>

class Tsaldotercniif : public QObject
{
    Q_OBJECT
public:
    explicit Tsaldotercniif(QObject *parent = nullptr);
    QString cuenta, nombre_cuenta;
    ClientDataSet saldos;

    void abra();
    // Recalculates ordered by a column; with `mantener_nit` the current NIT is found again.
    void recalcule(const QString &orden = QStringLiteral("CODIGO"), bool mantener_nit = false);
    // Hands the account and the row's NIT to the ledger by third party.
    bool entregue_auxiliar();
};
