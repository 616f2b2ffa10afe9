#pragma once
// The opening of the purchase print forms without their windows: the document taken from its
// hand-over field, sent once through the electronic-document frame of its family when its gate
// holds, then its print loaded, so that the print shows the code the send stored.

#include "einvoice/enviofe.h"
#include "printing/impresioncompras.h"

#include <functional>
#include <memory>

class FormaImprCompra
{
public:
    // The send of document `id` of a purchase type (21, 24, 52, 51) when due; the outcome.
    static ResultadoFE envie(int tipo, qint64 id, const std::function<void(const QString &)> &paso = {});

    // The whole opening: the handed-over document, its send, its print (nullptr when it could
    // not be loaded).
    template <class T>
    static std::unique_ptr<T> abra(int tipo, ResultadoFE *resultado = nullptr,
                                   const std::function<void(const QString &)> &paso = {})
    {
        const qint64 id = TipoDocumento::tome_documento(tipo);
        const ResultadoFE r = envie(tipo, id, paso);
        if (resultado) *resultado = r;
        return ImpresionCompras::abra<T>(id);
    }
};
