#pragma once
// "Conceptos frecuentes": the concepts the capture windows offer for each inventory document
// type, on the catalog grid filtered to the type chosen in "Documento:". F2 writes and closes
// (a refused write keeps the window open with the changes); Esc leaves without writing.

#include "parties/ui/catalogos.h"

class CatalogoConceptos;
class QComboBox;

class TFConcfrec : public VentanaCatalogo
{
    Q_OBJECT
public:
    explicit TFConcfrec(QWidget *parent = nullptr);
    CatalogoConceptos &conceptos() { return *m_conceptos; }
    QComboBox *documento() const { return m_documento; }

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void elija_tipo(int indice);
    void filtre();

    CatalogoConceptos *m_conceptos;
    QComboBox *m_documento;
};
