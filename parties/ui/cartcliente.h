#pragma once
// "Cartera por cliente": the open receivables of one customer at a cut-off date, with ageing,
// credit, the document viewers, payments, notes, orders, history and the reminders.

#include "parties/ui/ventanacartera.h"

class CarteraCliente;
class DbGrid;
class QCheckBox;
class QComboBox;
class CampoFecha;

class Tfcartcliente : public VentanaCartera
{
    Q_OBJECT
public:
    explicit Tfcartcliente(QWidget *parent = nullptr);
    CarteraCliente &core() { return *m_core; }
    DbGrid *grid() const { return m_grilla; }
    void Actualizar();

protected:
    void activada() override;

private:
    void fila();
    void edades(bool on);
    void dobleclic(const QModelIndex &i);
    void correo();
    void enviar_adjunto();
    CarteraCliente *m_core;
    DbGrid *m_grilla;
    CampoFecha *m_corte;
    QComboBox *m_sucursal, *m_moneda;
    QCheckBox *m_porFacturar, *m_edades;
};
