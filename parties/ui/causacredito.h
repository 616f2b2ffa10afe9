#pragma once
// "Causar Crédito ": one credit causation with its instalments, read-only, and its annulment
// (or an administrator's delete of an annulled one) with the reason when configured.

#include "parties/ui/ventanacartera.h"

class CausacionCredito;
class DbGrid;
class QFrame;
class QLineEdit;

class Tfconscausacredito : public VentanaCartera
{
    Q_OBJECT
public:
    explicit Tfconscausacredito(QWidget *parent = nullptr);
    CausacionCredito &core() { return *m_core; }
    QFrame *panel_razon() const { return m_panel; }
    QLineEdit *razon() const { return m_razon; }
    void Anular();
    void Continuar();

protected:
    void activada() override;

private:
    void muestre();
    CausacionCredito *m_core;
    DbGrid *m_grilla;
    QFrame *m_panel;
    QLineEdit *m_razon;
    QHash<QString, QLineEdit *> m_campos;
};
