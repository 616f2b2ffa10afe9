#include "stock/ui/imprtrasferen.h"

#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "stock/dminv.h"
#include "stock/imprtraslado.h"

VELMORA_REGISTER_WINDOW(Tfimprtrasferen);

Tfimprtrasferen::Tfimprtrasferen(QWidget *parent)
    : TfimprInventario(parent, QStringLiteral("Imprimir trasferencia"),
                       QStringLiteral("Prepare la impresora y presione Imprimir para generar la transferencia"))
{
    // The id is read once and the field cleared: the opener hands it again for another print.
    const qint64 id = fdminv ? fdminv->id_traslado().toLongLong() : 0;
    if (fdminv) fdminv->id_traslado().clear();
    if (fdm) abra(std::make_unique<ImprTraslado>(fdm->Velmora, id));
}
