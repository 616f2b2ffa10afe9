#pragma once
// "Imprimir factura de compra": prints the purchase invoice handed over in its kind's slot, for a
// range of warehouses ("Desde:", "Hasta:") or one run per warehouse; F10 prints on the layout of
// prefix "0000".

#include "purchasedocs/ui/ventanaimprcompra.h"

#include <memory>

class QCheckBox;
class QComboBox;
class ImprFacturac;

class Tfimprfacturac : public VentanaImprCompra
{
    Q_OBJECT
public:
    explicit Tfimprfacturac(QWidget *parent = nullptr);
    ~Tfimprfacturac() override;

    QComboBox *bodini, *Bodfin;
    QCheckBox *ckpagina;

    ImprFacturac *impresion() const { return m_impresion.get(); }
    void imprimir(bool prefijo_base = false);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    std::unique_ptr<ImprFacturac> m_impresion;
};
