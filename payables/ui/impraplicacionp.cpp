/*
 * Feeds the shared payables print dialog with a supplier application, which is read while the base
 * constructor's arguments are evaluated and then owned by the base.
 */
#include "payables/ui/impraplicacionp.h"

#include "payables/dmcxp.h"
#include "payables/impraplicacionp.h"
#include "platform/windowregistry.h"

VELMORA_REGISTER_WINDOW(Tfimpraplicacionp);

namespace {
std::unique_ptr<ImpresionCompras> lea_aplicacion()
{
    // Without the module slot 53 is not read and the dialog opens with a null print.
    if (!fdmcxp) return {};
    return ImpresionCompras::abra_entregado<ImprAplicacionP>(53);
}
} // namespace

Tfimpraplicacionp::Tfimpraplicacionp(QWidget *parent)
    : TfimpresionCxp(parent, QString::fromUtf8("Imprimir Aplicación"), 358, 
                     QString::fromUtf8("Prepare la impresora y presione Imprimir para generar la aplicación"), lea_aplicacion())
{
}

ImprAplicacionP *Tfimpraplicacionp::impresion() const
{
    // The cast is unchecked and relies on lea_aplicacion creating only this type.
    return static_cast<ImprAplicacionP *>(m_impresion.get());
}
