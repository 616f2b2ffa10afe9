#pragma once
// The account ledgers by month: "Auxiliar" (local chart), "Auxiliar cuenta NIIF" and "Auxiliar
// por tercero NIIF", one window over Tauxiliar; and the period controls they share with the NIIF
// balances by third party (year box, month list, arrows; Alt+Left and Alt+Right).

#include "accounting/auxiliar.h"

#include <QWidget>

class DbGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;

class ControlesPeriodo : public QWidget
{
    Q_OBJECT
public:
    explicit ControlesPeriodo(QWidget *parent = nullptr);
    // Shows Tfdmcnt's year and period.
    void muestre();
    QSpinBox *ano() const { return m_ano; }
    QComboBox *mes() const { return m_mes; }
    void anterior();
    void siguiente();

signals:
    void cambiado();

private:
    QSpinBox *m_ano;
    QComboBox *m_mes;
    QToolButton *m_antes, *m_despues;
    bool m_mostrando = false;
};

class VentanaAuxiliar : public QWidget
{
    Q_OBJECT
public:
    VentanaAuxiliar(Tauxiliar::Clase clase, QWidget *parent);
    Tauxiliar core;
    DbGrid *grilla() const { return m_grid; }
    ControlesPeriodo *periodo() const { return m_periodo; }
    QString saldo_texto() const;

    void recalcule(const QString &orden = QStringLiteral("FECHA"));
    void modificar();
    void nuevo();
    void eliminar();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    DbGrid *m_grid;
    ControlesPeriodo *m_periodo;
    QLineEdit *m_saldo;
};

class Tfauxiliar : public VentanaAuxiliar
{
    Q_OBJECT
public:
    explicit Tfauxiliar(QWidget *parent = nullptr);
};

class Tfauxiliarniif : public VentanaAuxiliar
{
    Q_OBJECT
public:
    explicit Tfauxiliarniif(QWidget *parent = nullptr);
};

class Tfauxiliartercniif : public VentanaAuxiliar
{
    Q_OBJECT
public:
    explicit Tfauxiliartercniif(QWidget *parent = nullptr);
};
