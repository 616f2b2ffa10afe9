#pragma once
// "Impresión cotizaciones": a thin view over ImprCotizacion for the quote its consult left in
// the kind's slot (35). F2 or Enter prints, F10 prints with the layout "0000" from then on, Esc
// closes; "F12:Email" and "F7:Whatsapp" deliver the quote's PDF on a click. Its creation sends
// the customer's notice when the installation asks for it.

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;
class ImprCotizacion;

class Tfimprcotizacion : public QDialog
{
    Q_OBJECT
public:
    explicit Tfimprcotizacion(QWidget *parent = nullptr);
    ~Tfimprcotizacion() override;

    QLabel *lTexto;
    QPushButton *SpeedButton1, *AdvGlowButton1, *AdvGlowButton2, *SBSalir;

    ImprCotizacion *impresion() const { return m_impresion.get(); }
    void imprimir();
    void correo();
    void whatsapp();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    std::unique_ptr<ImprCotizacion> m_impresion;
};
