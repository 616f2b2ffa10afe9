#include "stock/ui/imprcambcosto.h"

#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "stock/dminv.h"
#include "stock/imprcambcosto.h"

VELMORA_REGISTER_WINDOW(Tfimprcambcosto);

Tfimprcambcosto::Tfimprcambcosto(QWidget *parent)
    : TfimprInventario(parent, QStringLiteral("Imprimir cambio de costo"),
                       QStringLiteral("Prepare la impresora y presione Imprimir para generar el cambio de costo"))
{
    // The id is read once and the field cleared: the opener hands it again for another print.
    const qint64 id = fdminv ? fdminv->id_cambcosto().toLongLong() : 0;
    if (fdminv) fdminv->id_cambcosto().clear();
    if (fdm) abra(std::make_unique<ImprCambCosto>(fdm->Velmora, id));
}
