#pragma once
// "Modificar acreedor": the creditor of nit_consulta with its state, tax responsibilities, the
// offer to take a new group's accounts, the registration line, its attached documents
// ("F8:Doctos") and the e-mail form addressed to it.

#include "payables/ui/formaproveedor.h"

class QPushButton;

class Tfmodproveedor : public FormaProveedor
{
    Q_OBJECT
public:
    explicit Tfmodproveedor(QWidget *parent = nullptr);
    bool cerrada() const { return m_cerrada; }
    void Doctos();
    void Correo();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void tras_grabar() override;

private:
    bool m_cerrada = false;
    QPushButton *m_grabar = nullptr;
};
