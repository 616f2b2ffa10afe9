#pragma once
// " Impresión de facturas": prints the sales invoice whose id the opener left in
// Tfdmfact.factura_imprimir. F2 or Enter prints the first copy with the invoice's layout, F10
// with the general layout "0000", Esc closes.

#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class ImprFactura;

class Tfimprfactura : public QDialog
{
    Q_OBJECT
public:
    explicit Tfimprfactura(QWidget *parent = nullptr);
    ~Tfimprfactura() override;

    QLabel *lTexto;
    QSpinBox *Copias;
    QCheckBox *ckmoneda;
    QPushButton *bImprimir, *bEmail, *bWhatsapp, *bSalir;

    ImprFactura *impresion() const { return m_impresion.get(); }
    // One press; F10 sets the general layout for the rest of the window's life.
    void imprimir();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    std::unique_ptr<ImprFactura> m_impresion;
    bool m_formatoGeneral = false;
};
