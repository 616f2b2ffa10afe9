#pragma once
// "Imprimir egreso": prints the disbursement whose id the opener left in its type's slot (62)
// (read, with its rows, when the window is created): F2 or Enter on its layout or the cheque's,
// F10 on the layout of prefix "0000", "F12:Email" to the beneficiary. The window closes after a
// print unless "ESPERAR PARA IMPRIMIR VARIAS COPIAS DEL DOCUMENTO" is "SI".

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;
class ImprEgreso;

class Tfimpregreso : public QDialog
{
    Q_OBJECT
public:
    explicit Tfimpregreso(QWidget *parent = nullptr);
    ~Tfimpregreso() override;

    QLabel *lTexto;
    QPushButton *bImprimir, *bEmail, *bSalir;

    ImprEgreso *impresion() const { return m_impresion.get(); }
    void imprimir(bool prefijo_base = false);
    void email();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void termine();
    std::unique_ptr<ImprEgreso> m_impresion;
};
