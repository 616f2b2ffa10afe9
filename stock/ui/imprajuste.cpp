#include "stock/ui/imprajuste.h"

#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "stock/dminv.h"
#include "stock/imprajuste.h"

VELMORA_REGISTER_WINDOW(Tfimprajuste);

Tfimprajuste::Tfimprajuste(QWidget *parent)
    : TfimprInventario(parent, QStringLiteral("Imprimir ajuste"),
                       QStringLiteral("Prepare la impresora y presione Imprimir para generar el ajuste"))
{
    // The id is read once and the field cleared.
    const qint64 id = fdminv ? fdminv->id_ajuste().toLongLong() : 0;
    if (fdminv) fdminv->id_ajuste().clear();
    if (fdm) abra(std::make_unique<ImprAjuste>(fdm->Velmora, id));
}
