#pragma once
// "Imprimir orden de producción": the small modal dialog of the production order print; the
// capture's (Tfimprproduccion) and the view's (Tfimprordproduccion) differ in their options.
#include "production/imprproduccion.h"

#include <QDialog>

class QLabel;
class QPushButton;

class TfimprProduccion : public QDialog
{
    Q_OBJECT
public:
    TfimprProduccion(TImpresionProduccion::Opciones opciones, QWidget *parent);
    TImpresionProduccion &impresion() { return m_imp; }
    QPushButton *bImprimir = nullptr, *bSalir = nullptr;
    void imprimir();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    TImpresionProduccion m_imp;
};

class Tfimprproduccion : public TfimprProduccion
{
    Q_OBJECT
public:
    explicit Tfimprproduccion(QWidget *parent = nullptr) : TfimprProduccion(TImpresionProduccion::captura(), parent) {}
};

class Tfimprordproduccion : public TfimprProduccion
{
    Q_OBJECT
public:
    explicit Tfimprordproduccion(QWidget *parent = nullptr) : TfimprProduccion(TImpresionProduccion::vista(), parent) {}
};
