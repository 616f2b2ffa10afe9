/*
 * Feeds the shared payables print dialog with a supplier advance, which is read before the base
 * constructor runs and then owned by the base.
 */
#include "payables/ui/impranticipoprv.h"

#include "payables/dmcxp.h"
#include "payables/impranticipoprv.h"
#include "platform/windowregistry.h"

VELMORA_REGISTER_WINDOW(Tfimpranticipoprv);

namespace {
std::unique_ptr<ImpresionCompras> lea_anticipo()
{
    // Without the module slot 55 is not read and the dialog gets a null print.
    if (!fdmcxp) return {};
    return ImpresionCompras::abra_entregado<ImprAnticipoPrv>(55);
}
} // namespace

Tfimpranticipoprv::Tfimpranticipoprv(QWidget *parent)
    : TfimpresionCxp(parent, QString::fromUtf8("Imprimir Anticipo Proveedor"), 336, 
                     QString::fromUtf8("Prepare la impresora y presione Imprimir para generar el anticipo"), lea_anticipo())
{
}

ImprAnticipoPrv *Tfimpranticipoprv::impresion() const
{
    // The unchecked cast holds because lea_anticipo creates no other print type; null stays null.
    return static_cast<ImprAnticipoPrv *>(m_impresion.get());
}
