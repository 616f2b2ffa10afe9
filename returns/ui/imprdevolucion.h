#pragma once
// "Imprimir devolución": a thin view over ImprDevolucion for the return its consult left in its
// type's slot (33). Opening sends the credit note once when due (or rebuilds a coded note's
// representation); F2 or Enter prints the copies and, when ticked, the delivery orders by
// warehouse; F10 prints on the layout "0000" from then on; Esc closes; "F12:Email" and
// "F7:Whatsapp" deliver the return's PDF on a click.

#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class ImprDevolucion;

class Tfimprdevolucion : public QDialog
{
    Q_OBJECT
public:
    explicit Tfimprdevolucion(QWidget *parent = nullptr);
    ~Tfimprdevolucion() override;

    QSpinBox *Copias;
    QCheckBox *ckmoneda, *ckOrden;
    QPushButton *SpeedButton1, *AdvGlowButton1, *AdvGlowButton2, *SBSalir;

    ImprDevolucion *impresion() const { return m_impresion.get(); }
    void imprimir();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool tecla(QKeyEvent *e);
    std::unique_ptr<ImprDevolucion> m_impresion;
};
