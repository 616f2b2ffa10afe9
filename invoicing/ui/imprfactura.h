#pragma once
// " Impresión de facturas": a thin view over FormaImprFactura. Its creation runs the form's
// opening (the electronic-invoice frame included) for the invoice the opener left in
// Tfdmfact.factura_imprimir; F2 or Enter presses (F2 beeps while a transmission is under way),
// F10 presses with the general layout "0000", F12 mails the PDF, F7 sends it through the
// messaging gateway, Esc closes.

#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class FormaImprFactura;
class ImprFactura;

class Tfimprfactura : public QDialog
{
    Q_OBJECT
public:
    explicit Tfimprfactura(QWidget *parent = nullptr);
    ~Tfimprfactura() override;

    QLabel *lTexto;
    QLabel *lCodigo; // the invoice's unique code once it has one
    QSpinBox *Copias;
    QCheckBox *ckmoneda, *ckcert, *ckSorteo, *ckVale, *ckOrden;
    QPushButton *bImprimir, *bEmail, *bWhatsapp, *bSalir;

    FormaImprFactura *forma() const { return m_forma.get(); }
    ImprFactura *impresion() const;
    // One press from the window's state.
    void imprimir();
    // F12 and F7: the invoice PDF by e-mail, through the messaging gateway.
    void correo();
    void whatsapp();
    int pitidos = 0;
    // The texts of the send's visible steps, as shown.
    QStringList pasos;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    // The copies and the boxes as the user left them, for a press on paper or to PDF.
    void tome_marcas();
    std::unique_ptr<FormaImprFactura> m_forma;
};
