#pragma once
// The editors of one TERCEROS row, shared by "Nuevo tercero" and "Modificar tercero": each editor
// writes its field through EdicionTercero (so the reactions run) and shows what the row holds.
// Its fields are declared on the record forms' base, with no role row (no key prefix).

#include "parties/ui/formaregistro.h"

class EdicionTercero;
class QFrame;
class QHBoxLayout;
class QLabel;

class FormaTercero : public FormaRegistro
{
    Q_OBJECT
public:
    FormaTercero(int modo, QWidget *parent);
    ~FormaTercero() override;

    EdicionTercero &core() { return *m_core; }
    QFrame *panel_contable() const { return m_contable; }
    QFrame *panel_sagrilaft() const { return m_sagrilaft; }

    void Grabar() override;
    void Cancelar();
    void muestre_contable();
    void muestre_sagrilaft();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    // Buttons of the window, on the bottom panel.
    QHBoxLayout *fila_botones() const { return m_fila; }
    virtual void tras_grabar() {}
    void refresque() override;
    // The lines and the memo typed into write their fields (the base's reactions are not used:
    // a line writes its own field as typed, a choice is written as it is).
    void confirme_editores();
    void escrito(QLineEdit *e, const QString &campo) override;
    void elegido(const QString &campo, const QVariant &valor) override;
    EdicionTercero &registro() override { return *m_core; }
    ClientDataSet &detalle() override;
    void ponga_detalle(const QString &columna, const QVariant &valor) override;

    EdicionTercero *m_core;
    QLabel *m_modificado = nullptr;

private:
    QFrame *m_contable;
    QFrame *m_sagrilaft;
    QHBoxLayout *m_fila;
};
