#pragma once
// The delivery voucher of a sales invoice (type 30, the invoice's prefix as the layout prefix):
// one header pass over the invoice's print data with the voucher's small vocabulary.

#include "invoicing/anexofactura.h"

class ValeEntrega : public AnexoFactura
{
public:
    explicit ValeEntrega(ImprFactura &factura);

    static QString sin_formato() { return QStringLiteral("No se encontró el formato de impresión del vale de entrega."); }

protected:
    std::optional<Valor> propio(const QString &nombre) override;
};
