#pragma once
// "Ensamble de productos" (view): one saved assembly on the view window base: product, remnant,
// operator, machine and shift in the header, the components (with option 53), the print under
// option 54, the posting and "F11:WMS", the assembly sent to the warehouse-management service.

#include "stock/ui/edtdocumento.h"

class Tfedtensambles : public TfedtDocumento
{
    Q_OBJECT
public:
    explicit Tfedtensambles(QWidget *parent = nullptr);

public slots:
    void ImprimirEnsamble();
    void Wms();

protected:
    void keyPressEvent(QKeyEvent *e) override;
};
