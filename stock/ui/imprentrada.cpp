#include "stock/ui/imprentrada.h"

#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "stock/dminv.h"
#include "stock/imprentrada.h"

VELMORA_REGISTER_WINDOW(Tfimprentrada);

Tfimprentrada::Tfimprentrada(QWidget *parent)
    : TfimprInventario(parent, QStringLiteral("Imprimir entrada"),
                       QStringLiteral("Prepare la impresora y presione Imprimir para generar la entrada"))
{
    // The id stays in the hand-over field: the opener may print again.
    const qint64 id = fdminv ? fdminv->id_entrada().toLongLong() : 0;
    if (fdm) abra(std::make_unique<ImprEntrada>(fdm->Velmora, id));
}
