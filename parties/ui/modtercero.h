#pragma once
// "Modificar tercero": changes the third party of nit_consulta.

#include "parties/ui/formatercero.h"

class Tfmodtercero : public FormaTercero
{
    Q_OBJECT
public:
    explicit Tfmodtercero(QWidget *parent = nullptr);
    // True when the NIT was not found (the message was shown): the caller discards the window.
    bool cerrada() const { return m_cerrada; }
    // "F8:Doctos": the documents of this third party.
    void Doctos();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    bool m_cerrada = false;
};
