#pragma once
// "Imprimir descuento en cuenta": prints the supplier credit note handed over in its kind's slot and mails its PDF
// to the supplier ("F12:Email", by its button only). Enter prints nothing; F4 closes.

#include "purchasedocs/ui/ventanaimprcompra.h"

#include <memory>

class ImprNotacrp;

class Tfimprnotacrp : public VentanaImprCompra
{
    Q_OBJECT
public:
    explicit Tfimprnotacrp(QWidget *parent = nullptr);
    ~Tfimprnotacrp() override;

    ImprNotacrp *impresion() const { return m_impresion.get(); }
    void imprimir();
    void email();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    std::unique_ptr<ImprNotacrp> m_impresion;
};
