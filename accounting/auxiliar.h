#pragma once
// Ledgers of one account in one accounting period: the local ledger ("Auxiliar"), the NIIF
// ledger ("Auxiliar cuenta NIIF") and the NIIF ledger of one third party ("Auxiliar por tercero
// NIIF"). The period is the program-wide one of Tfdmcnt; stepping it here moves it everywhere.

#include "accounting/comprobante.h"
#include "platform/clientdataset.h"

#include <QObject>
#include <QString>

class Tauxiliar : public QObject
{
    Q_OBJECT
public:
    enum class Clase { Local, Niif, TerceroNiif };
    explicit Tauxiliar(Clase clase, QObject *parent = nullptr);

    const Clase clase;
    QString cuenta, nombre_cuenta;
    QString nit, nombre_tercero;
    // "Saldoi": the account's balance before the period (the ledgers by third party have none).
    double saldo_inicial = 0;
    ClientDataSet movimientos;

    // Takes the account (and the third party) handed in Tfdmcnt.cuenta_consulta / tercero_consulta.
    void abra();
    // Opening balance and rows of the year and period, ordered by the column (a field of the rows).
    void recalcule(const QString &orden = QStringLiteral("FECHA"));
    QString orden() const { return m_orden; }

    // Period controls: typed year, chosen month (0..11), previous and next period.
    void cambie_ano(const QString &ano);
    void cambie_mes(int mes);
    void anterior();
    void siguiente();
    QString nombre_periodo() const;

    int id_actual() const;
    // Deletes the voucher of the current row (both books), then recalculates.
    Tcomprobante::Borrado borre_actual();

private:
    QString m_orden = QStringLiteral("FECHA");
};
