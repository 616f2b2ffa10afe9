#include "stock/ui/imprreserva.h"

#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "stock/dminv.h"
#include "stock/imprreserva.h"

VELMORA_REGISTER_WINDOW(Tfimprreserva);

Tfimprreserva::Tfimprreserva(QWidget *parent)
    : TfimprInventario(parent, QStringLiteral("Imprimir reserva"),
                       QStringLiteral("Prepare la impresora y presione Imprimir para generar la reserva"))
{
    // The id is read once and the field cleared: the opener hands it again for another print.
    const qint64 id = fdminv ? fdminv->reserva_elegida().toLongLong() : 0;
    if (fdminv) fdminv->reserva_elegida().clear();
    if (fdm) abra(std::make_unique<ImprReserva>(fdm->Velmora, id));
}
