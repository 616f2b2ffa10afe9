#pragma once
// "Informe de visita": prints or exports the support events of one visit date.

#include <QDialog>

class QDateEdit;
class QPushButton;

class Tfinfovisita : public QDialog
{
    Q_OBJECT
public:
    explicit Tfinfovisita(QWidget *parent = nullptr);
    QDateEdit *eFecha;
    QPushButton *bImprimir, *bExportar, *bSalir;
    void imprimir();
    void exportar();
};
