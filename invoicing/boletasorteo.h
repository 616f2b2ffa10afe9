#pragma once
// A raffle ticket of a sales invoice (type 84, the ticket's prefix as the layout prefix): one row
// of impr_sorteo, one header pass.

#include "invoicing/anexofactura.h"

class BoletaSorteo : public AnexoFactura
{
public:
    BoletaSorteo(ImprFactura &factura, FilaImpresion boleta);

    static QString sin_formato(const QString &prefijo)
    {
        return QStringLiteral("No se encontró el formato de impresión del sorteo con prefijo ") + prefijo;
    }

protected:
    std::optional<Valor> propio(const QString &nombre) override;
};
