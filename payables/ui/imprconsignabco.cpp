/*
 * Builds the print dialog of a bank deposit, loads the deposit as the last step of construction
 * and prints it on request. Button and F2 meet in imprimir, which ends in accept, while leaving
 * ends in reject without printing. The loaded print may be null, and imprimir then only closes the
 * window.
 */
#include "payables/ui/imprconsignabco.h"

#include "payables/imprconsignabco.h"
#include "platform/windowregistry.h"
#include "printing/ui/dialogoimpresion.h"
#include "receivables/dmbnc.h"
#include "shell/dm.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

VELMORA_REGISTER_WINDOW(Tfimprconsignabco);

Tfimprconsignabco::Tfimprconsignabco(QWidget *parent) : QDialog(parent)
{
    const auto p = DialogoImpresion::arme(this, QStringLiteral("Imprimir consignaciones"), QSize(344, 146),
                                          QStringLiteral("Prepare la impresora y presione Imprimir para generar el documento"),
                                          {QStringLiteral("F2:Imprimir"), QStringLiteral("ESC: Salir")}, 150);
    lTexto = p.texto;
    bImprimir = p.botones.at(0);
    bSalir = p.botones.at(1);
    connect(bImprimir, &QPushButton::clicked, this, &Tfimprconsignabco::imprimir);
    connect(bSalir, &QPushButton::clicked, this, &QDialog::reject);
    m_impresion = ImpresionCompras::abra_entregado<ImprConsignaBco>(71);
}

// Defined here because the header only forward declares ImprConsignaBco, and unique_ptr needs the
// complete type to delete it.
Tfimprconsignabco::~Tfimprconsignabco() = default;

void Tfimprconsignabco::imprimir()
{
    // One print command per window, after which it closes (also when no layout was found).
    if (m_impresion) m_impresion->imprima_informando();
    accept();
}

void Tfimprconsignabco::keyPressEvent(QKeyEvent *e)
{
    const auto mods = e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
    if (mods == Qt::AltModifier) return;
    // Only unmodified keys are handled here; Ctrl+F2, for instance, goes on to QDialog. Enter is
    // consumed so that QDialog does not press a default button with it.
    if (mods == Qt::NoModifier) {
        switch (e->key()) {
        case Qt::Key_F2: imprimir(); return;
        case Qt::Key_Escape: reject(); return;
        case Qt::Key_Return:
        case Qt::Key_Enter: return;
        default: break;
        }
    }
    QDialog::keyPressEvent(e);
}
