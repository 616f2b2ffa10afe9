#pragma once
// "Desensamble de productos" (view): one saved dismantling on the view window base: the product
// and its warehouse, the components (with option 53), the print under option 63 and the posting.

#include "stock/ui/edtdocumento.h"

class Tfedtdesensamble : public TfedtDocumento
{
    Q_OBJECT
public:
    explicit Tfedtdesensamble(QWidget *parent = nullptr);

public slots:
    void ImprimirDesensamble();

protected:
    void keyPressEvent(QKeyEvent *e) override;
};
