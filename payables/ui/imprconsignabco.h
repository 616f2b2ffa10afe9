#pragma once
// "Imprimir consignaciones": prints the bank deposit whose id the opener left in
// its type's slot (71, read, with its rows, when the window is created). F2 prints once and
// the window closes; Esc closes; Enter and Alt keys do nothing.

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;
class ImprConsignaBco;

class Tfimprconsignabco : public QDialog
{
    Q_OBJECT
public:
    explicit Tfimprconsignabco(QWidget *parent = nullptr);
    ~Tfimprconsignabco() override;

    QLabel *lTexto;
    QPushButton *bImprimir, *bSalir;

    ImprConsignaBco *impresion() const { return m_impresion.get(); }
    void imprimir();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    std::unique_ptr<ImprConsignaBco> m_impresion;
};
