#pragma once
// "Imprimir remisión": prints the supplier remission whose id the opener left in
// Tfdmcmp.id_remision (read, with its rows, when the window is created); the print ends the
// window. Its "F12:Email" has no action.

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;
class ImprRemisionc;

class Tfimprremisionc : public QDialog
{
    Q_OBJECT
public:
    explicit Tfimprremisionc(QWidget *parent = nullptr);
    ~Tfimprremisionc() override;

    QLabel *lTexto;
    QPushButton *bSalir, *bEmail, *bImprimir;

    ImprRemisionc *impresion() const { return m_impresion.get(); }
    void imprimir();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    std::unique_ptr<ImprRemisionc> m_impresion;
};
