#pragma once
// "Imprimir Anticipo Proveedor": the modal print dialog of a supplier advance, opened with its id
// in Tfdmcxp.id_anticipo. F2 prints once and closes; Esc and F4 close; Enter does nothing.

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;
class ImprAnticipoPrv;

class Tfimpranticipoprv : public QDialog
{
    Q_OBJECT
public:
    explicit Tfimpranticipoprv(QWidget *parent = nullptr);
    ~Tfimpranticipoprv() override;

    QLabel *lTexto = nullptr;
    QPushButton *bImprimir = nullptr, *bCancelar = nullptr;
    ImprAnticipoPrv *impresion() const { return m_impresion.get(); }
    void imprimir();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    std::unique_ptr<ImprAnticipoPrv> m_impresion;
};
