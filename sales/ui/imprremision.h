#pragma once
// "Imprimir remisión": a thin view over ImprRemision for the remission its consult left in its
// type's slot (32). F2 or Enter prints the copies, F10 with the layout "0000" from then on, Esc
// closes; after each printed copy the pending delivery ("Imprimir pendiente por entregar") and
// the marked articles' labels follow; "F12:Email" and "F7:Whatsapp" deliver the PDF on a click.
// "Imprimir pendiente entrega" (Tfimprpendiente) prints the pending delivery the remission's
// print hands over in Tfdmfact.

#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class ImprRemision;
class ImprPendiente;

class Tfimprremision : public QDialog
{
    Q_OBJECT
public:
    explicit Tfimprremision(QWidget *parent = nullptr);
    ~Tfimprremision() override;

    QSpinBox *Copias;
    QCheckBox *ckpend;
    QPushButton *SpeedButton1, *AdvGlowButton1, *AdvGlowButton2, *SBSalir;

    ImprRemision *impresion() const { return m_impresion.get(); }
    void imprimir();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool tecla(QKeyEvent *e);
    void tome_campos();
    std::unique_ptr<ImprRemision> m_impresion;
};

class Tfimprpendiente : public QDialog
{
    Q_OBJECT
public:
    explicit Tfimprpendiente(QWidget *parent = nullptr);
    ~Tfimprpendiente() override;

    QPushButton *SpeedButton1, *SBSalir;
    ImprPendiente *impresion() const { return m_impresion.get(); }
    void imprimir();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    std::unique_ptr<ImprPendiente> m_impresion;
};
