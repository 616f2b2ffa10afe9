#pragma once
// Tfconsordencomp ("Consulta órdenes de compra"): one saved purchase order, read-only, over
// TConsOrdenComp: print (F2), notes (F12), the line panel (F5), the send to the
// warehouse-management service ("F11:WMS") and, for an order placed with the related company,
// the connection that prepares its copy as a customer order there.

#include "purchases/consordencomp.h"
#include "shell/ui/consultadocumento.h"

class DbGrid;
class QComboBox;
class QGroupBox;
class QPushButton;

class Tfconsordencomp : public TfconsultaDocumento
{
    Q_OBJECT
public:
    explicit Tfconsordencomp(QWidget *parent = nullptr);
    TConsOrdenComp &consulta() { return m_core; }
    bool abierta() const { return m_abierta; }
    DbGrid *grilla() const { return m_grid; }
    QGroupBox *grupo_replica() const { return m_replica; }
    QGroupBox *panel() const { return m_panel; }

    void imprimir();
    void enviar_wms();

private:
    void cree();

    TConsOrdenComp m_core;
    bool m_abierta = false;
    DbGrid *m_grid = nullptr;
    QGroupBox *m_panel = nullptr, *m_replica = nullptr;
    QComboBox *m_servidor = nullptr, *m_prefijo = nullptr, *m_punto = nullptr;
};
