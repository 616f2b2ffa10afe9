#pragma once
// The small modal print dialog every stock document print shows: a prompt and "F2: Imprimir",
// "F12:Email", "Esc:Salir". F2 or Enter prints, F10 prints with the layout of prefix "0000" (in
// the members that offer it), Esc closes; every print ends by closing the window. A document kind gives its core print.

#include "shell/tipodocumento.h"

#include <QDialog>
#include <memory>

class FbConnection;
class QLabel;
class QPushButton;
class ImpresionInventario;

class TfimprInventario : public QDialog
{
    Q_OBJECT
public:
    QLabel *lTexto;
    QPushButton *bImprimir, *bEmail, *bSalir;
    ~TfimprInventario() override;

    // The print of the open document (null when it could not be read).
    ImpresionInventario *impresion() const { return m_impresion.get(); }
    // F2 (false) or F10 (true); closes the window (but for a missing layout where the member
    // keeps it open, so another format or layout can be tried).
    void imprimir(bool prefijo_base = false);
    // "F12:Email": entries and transfers send nothing.
    virtual void email() {}

protected:
    TfimprInventario(QWidget *parent, const QString &titulo, const QString &texto);
    // Reads the document: called by the member's constructor with its core print.
    void abra(std::unique_ptr<ImpresionInventario> impresion);
    // Reads the document handed over in the kind's slot (taken once: the opener hands it again
    // for another print).
    template <class Impresion> void abra_entregado(int tipo)
    {
        const qint64 id = TipoDocumento::tome_documento(tipo);
        if (FbConnection *c = conexion()) abra(std::make_unique<Impresion>(*c, id));
    }
    static FbConnection *conexion();
    void keyPressEvent(QKeyEvent *e) override;
    bool queda_sin_formato = false;

private:
    std::unique_ptr<ImpresionInventario> m_impresion;
};
