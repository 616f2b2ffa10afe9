#pragma once
// The sales-quote print (type 35) on the sales documents' print: the rows of impr_cotizacion in
// the configured line order, the quote's own items (validity, prompt-payment discount, national
// consumption tax, what is left to deliver of a line), one rendering per press with its audit
// row (239) and no copy count, and the quote's PDF for the e-mail, the notice and the gateway.

#include "sales/imprpedido.h"

class ImprCotizacion : public ImprPedido
{
public:
    ImprCotizacion(FbConnection &conn, qint64 id);

    // One press of "F2: Imprimir" (F10 sets `formato_base` first).
    Resultado imprima() { return ImprPedido::imprima(1); }

    ReglasEntrega reglas() const override;
    Valor encabezado(const QString &nombre, const ContextoImpresion &c) override;
    Valor detalle(const QString &nombre, const ContextoImpresion &c) override;

    // The gateway's message with the quote's prefix and number.
    static QString mensaje(const QString &prefijo, const QString &numero);
};
