#pragma once
// "Histórico cartera": one customer's receivables balance date by date, as a table or a chart;
// "Ventas anulaes por cliente": the customer's sales per month as a chart.

#include "parties/ui/ventanacartera.h"

class HistoricoCartera;
class QComboBox;
class CampoFecha;
class TablaGrafico;
class VentasAnualesCliente;

class Tfhistcartera : public VentanaCartera
{
    Q_OBJECT
public:
    explicit Tfhistcartera(QWidget *parent = nullptr);
    HistoricoCartera &core() { return *m_core; }
    TablaGrafico *vista() const { return m_vista; }
    void Historico();
    void Imprimir();

protected:
    void activada() override;

private:
    HistoricoCartera *m_core;
    class Navegador *m_navegador;
    TablaGrafico *m_vista;
    CampoFecha *m_desde, *m_hasta;
    QComboBox *m_sucursal;
};

class Tfvtasanualesc : public VentanaCartera
{
    Q_OBJECT
public:
    explicit Tfvtasanualesc(QWidget *parent = nullptr);
    VentasAnualesCliente &core() { return *m_core; }
    TablaGrafico *vista() const { return m_vista; }

private:
    VentasAnualesCliente *m_core;
    TablaGrafico *m_vista;
};
