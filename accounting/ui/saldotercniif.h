#pragma once
// "Saldos por tercero en NIIF": the balances of one NIIF account per third party in the
// program-wide period; "F8:Auxiliar" opens the ledger of the current row's third party.

#include "accounting/saldotercniif.h"

#include <QWidget>

class ControlesPeriodo;
class DbGrid;

class Tfsaldotercniif : public QWidget
{
    Q_OBJECT
public:
    explicit Tfsaldotercniif(QWidget *parent = nullptr);
    Tsaldotercniif core;
    DbGrid *grilla() const { return m_grid; }
    ControlesPeriodo *periodo() const { return m_periodo; }
    void recalcule(const QString &orden = QStringLiteral("CODIGO"), bool mantener_nit = false);
    void auxiliar();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    DbGrid *m_grid;
    ControlesPeriodo *m_periodo;
};
