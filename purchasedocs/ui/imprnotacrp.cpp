/*
 * Supplies the titles and the print object of slot 52 for the credit-note dialog; printing,
 * mailing and keys come from VentanaNotaProv.
 */
#include "purchasedocs/ui/imprnotacrp.h"

#include "platform/windowregistry.h"
#include "purchasedocs/imprnotacrp.h"
#include "purchasedocs/formaimprcompra.h"

VELMORA_REGISTER_WINDOW(Tfimprnotacrp);

Tfimprnotacrp::Tfimprnotacrp(QWidget *parent)
    : VentanaNotaProv(parent, QStringLiteral("Imprimir descuento en cuenta"), QSize(395, 140),
                      QStringLiteral("Prepare la impresora y presione Imprimir para generar el descuento"))
{
    m_impresion = FormaImprCompra::abra<ImprNotacrp>(52);
}
