#pragma once
// The modal print dialogs of the payables documents that print once and close (supplier advance,
// supplier application): title, size and prompt of their own, "F2:Imprimir" and "Esc:Cancelar ";
// F2 prints, Esc and F4 close, Enter does nothing, a key with Alt alone does nothing.

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;
class ImpresionCompras;

class TfimpresionCxp : public QDialog
{
    Q_OBJECT
public:
    ~TfimpresionCxp() override;

    QLabel *lTexto = nullptr;
    QPushButton *bImprimir = nullptr, *bCancelar = nullptr;
    // One print command, after which the dialog closes (also when no layout was found).
    void imprimir();

protected:
    TfimpresionCxp(QWidget *parent, const QString &titulo, int ancho, const QString &texto, std::unique_ptr<ImpresionCompras> impresion);
    void keyPressEvent(QKeyEvent *e) override;
    std::unique_ptr<ImpresionCompras> m_impresion;
};
