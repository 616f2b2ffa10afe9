#pragma once
// "Imprimir comprobante": prints the voucher whose id the opener left in
// Tfdmcnt.comprobante_editar, on the local book or, with "Cuentas NIIF", on the NIIF book.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

class Tfimprcomproba : public QDialog
{
    Q_OBJECT
public:
    explicit Tfimprcomproba(QWidget *parent = nullptr);
    QLabel *lTexto;
    QCheckBox *cNiif;
    QPushButton *bImprimir, *bSalir;
    // F2 (false) or F10 (true): prints and closes the window.
    void imprimir(bool prefijo_base = false);

protected:
    void keyPressEvent(QKeyEvent *e) override;
};
