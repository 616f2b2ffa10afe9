#pragma once
// The print windows of the customer application, the customer advance, the returned cheque and
// the customer debit and credit notes: the document taken from its kind's print hand-over when
// opened, "F2: Imprimir" prints it on its layout and closes; "F12:Email" does nothing here; Esc
// (and F4 but on the returned cheque) closes. A note in foreign currency shows "Imprimir nota en
// moneda extranjera" ticked; unticked, it prints in pesos.

#include "receivables/imprcartera.h"

#include <QDialog>
#include <memory>

class QCheckBox;

class TfimprCartera : public QDialog
{
    Q_OBJECT
public:
    TfimprCartera(ImprCartera::Documento d, QWidget *parent = nullptr);
    ~TfimprCartera() override;

    ImprCartera *impresion() const { return m_impresion.get(); }
    QCheckBox *moneda() const { return m_moneda; }
    void imprimir();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    ImprCartera::Documento m_doc;
    std::unique_ptr<ImprCartera> m_impresion;
    QCheckBox *m_moneda = nullptr;
};

class Tfimprimeplicacion : public TfimprCartera
{
    Q_OBJECT
public:
    explicit Tfimprimeplicacion(QWidget *parent = nullptr) : TfimprCartera(ImprCartera::Documento::Aplicacion, parent) {}
};

class Tfimprimeanticiposcar : public TfimprCartera
{
    Q_OBJECT
public:
    explicit Tfimprimeanticiposcar(QWidget *parent = nullptr) : TfimprCartera(ImprCartera::Documento::Anticipo, parent) {}
};

class Tfimprdevcheque : public TfimprCartera
{
    Q_OBJECT
public:
    explicit Tfimprdevcheque(QWidget *parent = nullptr) : TfimprCartera(ImprCartera::Documento::DevolucionCheque, parent) {}
};

class Tfimprimenotadebitocar : public TfimprCartera
{
    Q_OBJECT
public:
    explicit Tfimprimenotadebitocar(QWidget *parent = nullptr) : TfimprCartera(ImprCartera::Documento::NotaDebito, parent) {}
};

class Tfimprimenotacreditocar : public TfimprCartera
{
    Q_OBJECT
public:
    explicit Tfimprimenotacreditocar(QWidget *parent = nullptr) : TfimprCartera(ImprCartera::Documento::NotaCredito, parent) {}
};
