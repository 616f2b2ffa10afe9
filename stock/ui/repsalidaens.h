#pragma once
// "Repartir salida en ensambles": collects the exit, the assembly prefix and the date range and
// runs the spreading (TRepSalidaEns). F5 "F5:Recalcular", Esc "Esc:Salir".

#include "stock/repsalidaens.h"

#include <QWidget>

class CampoFecha;
class QComboBox;
class QLabel;
class QLineEdit;

class Tfrepsalidaens : public QWidget
{
    Q_OBJECT
public:
    explicit Tfrepsalidaens(QWidget *parent = nullptr);
    TRepSalidaEns &core() { return m_core; }

    QComboBox *prefijo_salida, *prefijo_ensambles;
    QLineEdit *numero;
    CampoFecha *inicial, *final_;
    QLabel *aviso; // "Recalculando costos de ensambles... ", shown while the procedure runs

    void Recalcular(); // F5

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    TRepSalidaEns m_core;
};
