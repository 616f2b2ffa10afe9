#pragma once
// "Búsqueda de Clientes": the one window to find a customer, in pick or consultation mode, with
// the customer inquiries on its bottom panel.

#include "parties/ui/ventanacartera.h"

class BusquedaClientes;
class DbGrid;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QTimer;

class Tfbuscclie : public VentanaCartera
{
    Q_OBJECT
public:
    explicit Tfbuscclie(QWidget *parent = nullptr);
    BusquedaClientes &core() { return *m_core; }
    DbGrid *grid() const { return m_grilla; }
    QLineEdit *busqueda() const { return m_buscar; }
    void Buscar();

protected:
    void activada() override;

private:
    void ejecute(int accion);
    BusquedaClientes *m_core;
    DbGrid *m_grilla;
    QLineEdit *m_buscar;
    QCheckBox *m_cualquiera, *m_inactivos;
    QRadioButton *m_por[4];
    QTimer *m_reloj;
};
