#pragma once
// "Imprimir cargo en cuenta": prints the supplier debit note handed over in its kind's slot and mails its PDF
// to the supplier ("F12:Email", by its button only). Enter prints nothing; F4 closes.

#include "purchasedocs/ui/ventanaimprcompra.h"

#include <memory>

class ImprNotadbp;

class Tfimprnotadbp : public VentanaImprCompra
{
    Q_OBJECT
public:
    explicit Tfimprnotadbp(QWidget *parent = nullptr);
    ~Tfimprnotadbp() override;

    ImprNotadbp *impresion() const { return m_impresion.get(); }
    void imprimir();
    void email();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    std::unique_ptr<ImprNotadbp> m_impresion;
};
