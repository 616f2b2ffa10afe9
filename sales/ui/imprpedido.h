#pragma once
// "Imprimir pedido": a thin view over ImprPedido for the order the opener left in
// its type's slot (34). F2 or Enter prints, F10 prints with the layout "0000" from then on,
// Esc closes; "F12:Email" and "F7:Whatsapp" deliver the order's PDF on a click. Its creation
// sends the customer's notice when the installation asks for it.

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class ImprPedido;

class Tfimprpedido : public QDialog
{
    Q_OBJECT
public:
    explicit Tfimprpedido(QWidget *parent = nullptr);
    ~Tfimprpedido() override;

    QLabel *lTexto;
    QSpinBox *Copias;
    QComboBox *bodini, *Bodfin;
    QCheckBox *ckpagina;
    QPushButton *SpeedButton1, *AdvGlowButton1, *AdvGlowButton2, *SBSalir;

    ImprPedido *impresion() const { return m_impresion.get(); }
    void imprimir();
    void correo();
    void whatsapp();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool tecla(QKeyEvent *e);
    void tome_campos();
    std::unique_ptr<ImprPedido> m_impresion;
};
