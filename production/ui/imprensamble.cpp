#include "production/ui/imprensamble.h"

#include "platform/windowregistry.h"
#include "production/imprensamble.h"
#include "shell/dm.h"
#include "stock/dminv.h"

VELMORA_REGISTER_WINDOW(Tfimprensamble);

Tfimprensamble::Tfimprensamble(QWidget *parent)
    : TfimprInventario(parent, QStringLiteral("Imprimir ensamble"),
                       QStringLiteral("Prepare la impresora y presione Imprimir para generar el ensamble"))
{
    // The id is read once and the field cleared.
    const qint64 id = fdminv ? fdminv->id_ensamble().toLongLong() : 0;
    if (fdminv) fdminv->id_ensamble().clear();
    if (fdm) abra(std::make_unique<ImprEnsamble>(fdm->Velmora, id));
}
