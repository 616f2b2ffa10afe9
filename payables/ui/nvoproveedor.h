#pragma once
// "Nuevo acreedor": a new creditor with its supplier row and contacts; "DIAN" looks the name and
// e-mail up at the electronic-invoicing provider and "Lee RUT" reads the tax-registry PDF.

#include "payables/ui/formaproveedor.h"

class Tfnvoproveedor : public FormaProveedor
{
    Q_OBJECT
public:
    explicit Tfnvoproveedor(QWidget *parent = nullptr);
    void Dian();
    void LeeRut();

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool m_cerrada = false;
};
