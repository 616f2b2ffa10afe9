#pragma once
// "Consulta de traslados de mercancía": one saved transfer on the view window base, with the
// delivery confirmation an authorised user records later ("F2: Grabar" by click).

#include "stock/ui/edtdocumento.h"

class QCheckBox;
class QPushButton;

class Tfedttraslado : public TfedtDocumento
{
    Q_OBJECT
public:
    explicit Tfedttraslado(QWidget *parent = nullptr);
    QCheckBox *casilla_confirmacion() const { return m_confirma; }
    QPushButton *boton_grabar() const { return m_grabar; }

public slots:
    void Grabar();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void muestre_confirmacion();
    QCheckBox *m_confirma = nullptr;
    QPushButton *m_grabar = nullptr;
};
