#pragma once
// "Nuevo cliente": a new customer with its branches and contacts; "DIAN" looks the buyer up at
// the electronic-invoicing provider and "Lee RUT" reads the tax-registry PDF.

#include "parties/ui/formacliente.h"

class Tfnvocliente : public FormaCliente
{
    Q_OBJECT
public:
    explicit Tfnvocliente(QWidget *parent = nullptr);
    void Dian();
    void LeeRut();

protected:
    void tras_grabar() override;
};
