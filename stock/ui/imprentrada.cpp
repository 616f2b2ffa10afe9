#include "stock/ui/imprentrada.h"

#include "platform/windowregistry.h"
#include "printing/definicionformato.h"
#include "shell/dm.h"
#include "stock/dminv.h"
#include "stock/imprentrada.h"

VELMORA_REGISTER_WINDOW(Tfimprentrada);

namespace {
// The format designer's test print of an entry layout: the newest entry of the prefix, handed
// over the same way as the opener does.
const bool prueba = [] {
    PruebaImpresion::registre({11, QStringLiteral("select max(entr_id) from entradas where pref_pre = ?"),
                               QStringLiteral("Tfimprentrada"), QStringLiteral("Debe registrar antes al menos una entrada."),
                               [](const QString &id) {
                                   if (fdminv) fdminv->id_entrada() = id;
                               }});
    return true;
}();
} // namespace

Tfimprentrada::Tfimprentrada(QWidget *parent)
    : TfimprInventario(parent, QStringLiteral("Imprimir entrada"),
                       QStringLiteral("Prepare la impresora y presione Imprimir para generar la entrada"))
{
    // The id stays in the hand-over field: the opener may print again.
    const qint64 id = fdminv ? fdminv->id_entrada().toLongLong() : 0;
    if (fdm) abra(std::make_unique<ImprEntrada>(fdm->Velmora, id));
}
