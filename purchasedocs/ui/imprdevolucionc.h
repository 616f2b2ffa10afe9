#pragma once
// "Imprimir devolución a proveedor": prints the purchase return handed over in its kind's slot.

#include "purchasedocs/ui/ventanaimprcompra.h"

#include <memory>

class ImprDevolucionc;

class Tfimprdevolucionc : public VentanaImprCompra
{
    Q_OBJECT
public:
    explicit Tfimprdevolucionc(QWidget *parent = nullptr);
    ~Tfimprdevolucionc() override;

    ImprDevolucionc *impresion() const { return m_impresion.get(); }
    void imprimir();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    std::unique_ptr<ImprDevolucionc> m_impresion;
};
