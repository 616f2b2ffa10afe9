#pragma once
// The payables inquiries of a creditor: "Consulta de cuentas x pagar" (open documents at a
// date, browsing or picking), "Movimientos" (between two dates, with the balances) and "Abonos
// al documento" (the payments of one document), each row opening its document's consult.

#include "parties/ui/movcliente.h"
#include "parties/ui/ventanacartera.h"

class AbonosProveedor;
class CampoFecha;
class CuentasPorPagar;
class DbGrid;
class MovimientosProveedor;
class QComboBox;
class QLabel;

class Tfconscxpagar : public VentanaCartera
{
    Q_OBJECT
public:
    explicit Tfconscxpagar(QWidget *parent = nullptr);
    CuentasPorPagar &core() { return *m_core; }
    DbGrid *grid() const { return m_grilla; }
    void Actualizar();

protected:
    void activada() override;

private:
    void fila();
    CuentasPorPagar *m_core;
    DbGrid *m_grilla;
    CampoFecha *m_fecha;
    QComboBox *m_moneda;
};

class Tfmovimientos : public VentanaCartera
{
    Q_OBJECT
public:
    explicit Tfmovimientos(QWidget *parent = nullptr);
    MovimientosProveedor &core() { return *m_core; }
    DbGrid *grid() const { return m_grilla; }
    void Actualizar();

protected:
    // Back from a consult window: the list is read again.
    void activada() override;

private:
    void fila();
    MovimientosProveedor *m_core;
    DbGrid *m_grilla;
    CampoFecha *m_desde, *m_hasta;
    QComboBox *m_moneda;
    QLabel *m_inicial, *m_final;
    bool m_abierta = false;
};

class Tfabonosprv : public Tfabonoscli
{
    Q_OBJECT
public:
    explicit Tfabonosprv(QWidget *parent = nullptr);
};
