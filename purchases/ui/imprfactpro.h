#pragma once
// TFimprfactpro ("Impresión de factura"): prints the import invoice handed over in
// Tfdmimport.id_factpro_imprimir through its report template, to the preview (from which it is
// printed or saved as PDF) or straight to a file; "F3: Diseñar" edits the template.

#include "purchases/imprfactpro.h"

#include <QDialog>

class TFimprfactpro : public QDialog
{
    Q_OBJECT
public:
    explicit TFimprfactpro(QWidget *parent = nullptr);
    TImprFactpro &impresion() { return m_core; }
    void imprimir();
    void disenar();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    TImprFactpro m_core;
};
