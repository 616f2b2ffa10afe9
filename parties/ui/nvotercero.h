#pragma once
// "Nuevo tercero": creates one third party (and its customer and supplier rows when marked).

#include "parties/ui/formatercero.h"

class Tfnvotercero : public FormaTercero
{
    Q_OBJECT
public:
    explicit Tfnvotercero(QWidget *parent = nullptr);
    // "Lee RUT": fills the row from a tax-registry PDF.
    void LeeRut();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void tras_grabar() override;
};
