#include "production/ui/imprdesensamble.h"

#include "platform/windowregistry.h"
#include "production/imprdesensamble.h"
#include "shell/dm.h"
#include "stock/dminv.h"

VELMORA_REGISTER_WINDOW(Tfimprdesensamble);

Tfimprdesensamble::Tfimprdesensamble(QWidget *parent)
    : TfimprInventario(parent, QStringLiteral("Imprimir desensamble"),
                       QStringLiteral("Prepare la impresora y presione Imprimir para generar el desensamble"))
{
    // The id is read once and the field cleared.
    const qint64 id = fdminv ? fdminv->id_desensamble().toLongLong() : 0;
    if (fdminv) fdminv->id_desensamble().clear();
    if (fdm) abra(std::make_unique<ImprDesensamble>(fdm->Velmora, id));
}
