#pragma once
// The small modal print windows of the purchase documents: title, size, prompt and buttons; the
// print command that closes the window unless an error left it (the window then stays to try
// again); "F12:Email" that stays open when the account or the address is missing.

#include "printing/entregadocumento.h"

#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class ImprNotaProv;

class VentanaImprCompra : public QDialog
{
    Q_OBJECT
public:
    QLabel *lTexto = nullptr;
    QPushButton *bSalir = nullptr, *bEmail = nullptr, *bImprimir = nullptr;

protected:
    VentanaImprCompra(QWidget *parent, const QString &titulo, QSize tamano, const QString &texto, bool email, int margen,
                      int margen_alto = 140);
    // Runs the print; closes the window unless an error ended it.
    void ejecute_impresion(const std::function<void()> &imprimir);
    void ejecute_correo(const std::function<EntregaDocumento::Resultado()> &correo);
};

// The supplier-note windows: F2 prints, "F12:Email" by its button only, Esc and F4 close.
class VentanaNotaProv : public VentanaImprCompra
{
    Q_OBJECT
public:
    ~VentanaNotaProv() override;
    ImprNotaProv *impresion() const { return m_impresion.get(); }
    void imprimir();
    void email();

protected:
    VentanaNotaProv(QWidget *parent, const QString &titulo, QSize tamano, const QString &texto);
    void keyPressEvent(QKeyEvent *e) override;
    std::unique_ptr<ImprNotaProv> m_impresion;
};
