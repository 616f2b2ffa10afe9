#include "stock/ui/imprordeninv.h"

#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "stock/dminv.h"
#include "stock/imprordeninv.h"

VELMORA_REGISTER_WINDOW(Tfimprordeninv);

Tfimprordeninv::Tfimprordeninv(QWidget *parent)
    : TfimprInventario(parent, QStringLiteral("Imprime orden de inventario"),
                       QStringLiteral("Prepare la impresora y presione Imprimir para generar la orden de inventario"))
{
    // The id is read once and the field cleared: the opener hands it again for another print.
    const qint64 id = fdminv ? fdminv->orden_elegida().toLongLong() : 0;
    if (fdminv) fdminv->orden_elegida().clear();
    if (fdm) abra(std::make_unique<ImprOrdenInv>(fdm->Velmora, id));
}
