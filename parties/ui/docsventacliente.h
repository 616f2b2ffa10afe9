#pragma once
// "Documentos por cliente": the customer's orders or quotes of the last year (Tfdocvtaxcli) and
// its orders still to invoice (Tfdocxcliente); "Pendientes por documento" (Tffaltadoc).

#include "parties/ui/ventanacartera.h"

class ClientDataSet;
class DbGrid;
class DocumentosVentaCliente;
class FaltantesDocumento;
class PedidosPorFacturar;
class QComboBox;
class QFrame;

// The advances panel both documents windows show.
class PanelAnticipos;

class Tfdocvtaxcli : public VentanaCartera
{
    Q_OBJECT
public:
    explicit Tfdocvtaxcli(QWidget *parent = nullptr);
    DocumentosVentaCliente &core() { return *m_core; }
    DbGrid *grid() const { return m_grilla; }
    QFrame *anticipos() const { return m_panel; }

private:
    void fila();
    DocumentosVentaCliente *m_core;
    DbGrid *m_grilla;
    QFrame *m_panel;
};

class Tfdocxcliente : public VentanaCartera
{
    Q_OBJECT
public:
    explicit Tfdocxcliente(QWidget *parent = nullptr);
    PedidosPorFacturar &core() { return *m_core; }
    DbGrid *grid() const { return m_grilla; }
    QFrame *anticipos() const { return m_panel; }
    void Consolidar();

private:
    void fila();
    PedidosPorFacturar *m_core;
    DbGrid *m_grilla;
    QFrame *m_panel;
    QComboBox *m_sucursal;
};

class Tffaltadoc : public VentanaCartera
{
    Q_OBJECT
public:
    explicit Tffaltadoc(QWidget *parent = nullptr);
    FaltantesDocumento &core() { return *m_core; }

private:
    FaltantesDocumento *m_core;
};
