#pragma once
// "Ventas anuales por artículo": the sales of one article per month of the last year as a line chart.

#include "shell/ui/ventanaconsulta.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

class TablaGrafico;

class Tfvtasanualesa : public VentanaConsulta
{
    Q_OBJECT
public:
    explicit Tfvtasanualesa(QWidget *parent = nullptr);
    ~Tfvtasanualesa() override;
    ClientDataSet *datos() const { return m_ds.get(); }
    TablaGrafico *vista() const { return m_vista; }

private:
    std::unique_ptr<ClientDataSet> m_ds;
    TablaGrafico *m_vista;
};
