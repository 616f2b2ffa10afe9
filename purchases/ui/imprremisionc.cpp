/*
 * Shows the print dialog of a supplier remission and prints it once. The constructor obtains the
 * print object through abra_entregado, and the pointer can be empty. Printing then skips straight
 * to accept(), so the window closes with or without a document.
 */
#include "purchases/ui/imprremisionc.h"

#include "platform/windowregistry.h"
#include "printing/ui/dialogoimpresion.h"
#include "printing/ui/teclasimpresion.h"
#include "purchases/dmcmp.h"
#include "purchases/imprremisionc.h"
#include "shell/dm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

VELMORA_REGISTER_WINDOW(Tfimprremisionc);

Tfimprremisionc::Tfimprremisionc(QWidget *parent) : QDialog(parent)
{
    const auto p = DialogoImpresion::arme(this, QString::fromUtf8("Imprimir remisión"), QSize(344, 160),
                                          QString::fromUtf8("Prepare la impresora y presione Imprimir para generar la remisión"),
                                          {QStringLiteral("Esc:Salir"), QStringLiteral("F12:Email"), QStringLiteral("F2: Imprimir")});
    lTexto = p.texto;
    // The positions follow the caption list passed to arme(), so both must change together.
    bSalir = p.botones.at(0);
    bEmail = p.botones.at(1);
    bImprimir = p.botones.at(2);
    connect(bImprimir, &QPushButton::clicked, this, &Tfimprremisionc::imprimir);
    connect(bSalir, &QPushButton::clicked, this, &QDialog::reject);
    m_impresion = ImpresionCompras::abra_entregado<ImprRemisionc>(22);
}

// Kept in this file because ImprRemisionc is complete only here, as unique_ptr needs to delete it.
Tfimprremisionc::~Tfimprremisionc() = default;

void Tfimprremisionc::imprimir()
{
    if (m_impresion) m_impresion->imprima_informando();
    accept();
}

void Tfimprremisionc::keyPressEvent(QKeyEvent *e)
{
    // F10 is swallowed before the shared key handler can see it, so it neither prints nor reaches
    // QDialog.
    if (e->key() == Qt::Key_F10) return;
    if (!TeclasImpresion::atienda(e, [this](bool) { imprimir(); }, [this] { reject(); })) QDialog::keyPressEvent(e);
}
