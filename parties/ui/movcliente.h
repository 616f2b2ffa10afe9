#pragma once
// "Movimientos" of one customer between two dates, and "Abonos al documento": the payments
// applied to one receivable.

#include "parties/ui/ventanacartera.h"

class AbonosCliente;
class DbGrid;
class MovimientosCliente;
class QComboBox;
class CampoFecha;
class QLabel;

class Tfmovcliente : public VentanaCartera
{
    Q_OBJECT
public:
    explicit Tfmovcliente(QWidget *parent = nullptr);
    MovimientosCliente &core() { return *m_core; }
    DbGrid *grid() const { return m_grilla; }
    void Actualizar();

private:
    void fila();
    MovimientosCliente *m_core;
    DbGrid *m_grilla;
    CampoFecha *m_desde, *m_hasta;
    QComboBox *m_moneda, *m_agencias;
    QLabel *m_inicial, *m_final;
};

class Tfabonoscli : public VentanaCartera
{
    Q_OBJECT
public:
    explicit Tfabonoscli(QWidget *parent = nullptr);
    AbonosCliente &core() { return *m_core; }
    DbGrid *grid() const { return m_grilla; }

protected:
    // The payments of another ledger in the same window (`core` owned by it).
    Tfabonoscli(const QString &clase, AbonosCliente *core, QWidget *parent);

private:
    AbonosCliente *m_core;
    DbGrid *m_grilla;
};
