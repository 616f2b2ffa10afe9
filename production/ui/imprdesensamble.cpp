/*
 * Builds the dismantling print window on the shared inventory print base, passing its caption and
 * prompt and opening ImprDesensamble during construction.
 */
#include "production/ui/imprdesensamble.h"

#include "platform/windowregistry.h"
#include "production/imprdesensamble.h"

VELMORA_REGISTER_WINDOW(Tfimprdesensamble);

Tfimprdesensamble::Tfimprdesensamble(QWidget *parent)
    : TfimprInventario(parent, QStringLiteral("Imprimir desensamble"),
                       QStringLiteral("Prepare la impresora y presione Imprimir para generar el desensamble"))
{
    abra_entregado<ImprDesensamble>(16);
}
