/*
 * Prints one supplier return from a small modal dialog. The constructor takes the print object
 * from slot 24, and both the button and the print key end in imprimir, which runs it and lets the
 * base close the dialog when no error occurred.
 */
#include "purchasedocs/ui/imprdevolucionc.h"

#include "platform/windowregistry.h"
#include "printing/ui/teclasimpresion.h"
#include "purchasedocs/imprdevolucionc.h"
#include "purchasedocs/formaimprcompra.h"

#include <QKeyEvent>
#include <QPushButton>

VELMORA_REGISTER_WINDOW(Tfimprdevolucionc);

Tfimprdevolucionc::Tfimprdevolucionc(QWidget *parent)
    : VentanaImprCompra(parent, QString::fromUtf8("Imprimir devolución a proveedor"), QSize(337, 140),
                        QString::fromUtf8("Prepare la impresora y presione Imprimir para generar la devolución"), false, 125)
{
    connect(bImprimir, &QPushButton::clicked, this, &Tfimprdevolucionc::imprimir);
    m_impresion = FormaImprCompra::abra<ImprDevolucionc>(24);
}

// Defined here because unique_ptr needs the complete ImprDevolucionc to delete it.
Tfimprdevolucionc::~Tfimprdevolucionc() = default;

void Tfimprdevolucionc::imprimir()
{
    if (!m_impresion) return accept();
    ejecute_impresion([&] { m_impresion->imprima(); });
}

void Tfimprdevolucionc::keyPressEvent(QKeyEvent *e)
{
    // The return has no general layout: F10 does nothing.
    if (e->key() == Qt::Key_F10) return;
    if (!TeclasImpresion::atienda(e, [this](bool) { imprimir(); }, [this] { reject(); })) VentanaImprCompra::keyPressEvent(e);
}
