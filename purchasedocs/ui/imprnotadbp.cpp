/*
 * Supplies the titles and the print object of slot 51 for the debit-note dialog; printing, mailing
 * and keys come from VentanaNotaProv.
 */
#include "purchasedocs/ui/imprnotadbp.h"

#include "platform/windowregistry.h"
#include "purchasedocs/imprnotadbp.h"
#include "purchasedocs/formaimprcompra.h"

VELMORA_REGISTER_WINDOW(Tfimprnotadbp);

Tfimprnotadbp::Tfimprnotadbp(QWidget *parent)
    : VentanaNotaProv(parent, QStringLiteral("Imprimir cargo en cuenta"), QSize(375, 140),
                      QStringLiteral("Prepare la impresora y presione Imprimir para generar el cargo"))
{
    m_impresion = FormaImprCompra::abra<ImprNotadbp>(51);
}
