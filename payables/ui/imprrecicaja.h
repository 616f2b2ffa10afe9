#pragma once
// "Imprimir recibo de caja": the small modal print dialog of a cash receipt, opened with its id
// in its kind's slot (61). F2 or Enter prints, F10 prints with the "0000" layout from then on,
// "F12:Email" mails the PDF to the customer, Esc closes; with "Imprimir adicionalmente las
// consignaciones" ticked each deposit made from the receipt opens its print after the receipt.

#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class ImprReciCaja;

class Tfimprrecicaja : public QDialog
{
    Q_OBJECT
public:
    explicit Tfimprrecicaja(QWidget *parent = nullptr);
    ~Tfimprrecicaja() override;

    QLabel *lTexto;
    QCheckBox *cConsignaciones;
    QPushButton *bImprimir, *bEmail, *bSalir;

    // The receipt's print (null when it could not be read).
    ImprReciCaja *impresion() const { return m_impresion.get(); }
    // F2 (false) or F10 (true); closes the window unless it waits for further copies.
    void imprimir(bool prefijo_base = false);
    void email();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    std::unique_ptr<ImprReciCaja> m_impresion;
};
