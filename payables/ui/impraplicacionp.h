#pragma once
// "Imprimir Aplicación": the modal print dialog of a supplier application, opened with its id in
// Tfdmcxp.id_aplicacion (cleared at once). F2 prints once and closes; Esc and F4 close; Enter
// does nothing.

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;
class ImprAplicacionP;

class Tfimpraplicacionp : public QDialog
{
    Q_OBJECT
public:
    explicit Tfimpraplicacionp(QWidget *parent = nullptr);
    ~Tfimpraplicacionp() override;

    QLabel *lTexto = nullptr;
    QPushButton *bImprimir = nullptr, *bCancelar = nullptr;
    ImprAplicacionP *impresion() const { return m_impresion.get(); }
    void imprimir();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    std::unique_ptr<ImprAplicacionP> m_impresion;
};
