#pragma once
// The delivery order of one warehouse of a sales invoice (type 331, the warehouse's code as the
// layout prefix): the invoice's print rows of that warehouse with the invoice's calculated columns
// and line walk, and the order's smaller vocabulary (percentages and the invoice's currency
// amounts but the unit price and line subtotal as plain numbers; "OBSERVACIONES ITEM" the only
// line memo). Every order counts its pages from 1.

#include "invoicing/imprfactura.h"

class OrdenEntrega : public ImprFactura
{
public:
    OrdenEntrega(FbConnection &conn, qint64 id, const QString &bodega);

    // The job of the order on the warehouse's layout (printer of the layout, paper, setup dialog
    // when previewing); SinFormato, without a word, when the warehouse has no layout.
    TrabajoImpresion::Resultado imprima_orden(bool previsualizar, const QString &titulo_factura,
                                              const std::function<void(SistemaReporte &)> &preparar = {});

    static const QStringList &items_encabezado_orden();
    static const QStringList &items_detalle_orden();

    Valor encabezado(const QString &nombre, const ContextoImpresion &c) override;
    Valor detalle(const QString &nombre, const ContextoImpresion &c) override;
    // Its own detalle() answers every row.
    ItemDetalle resuelva_detalle(const QString &nombre) override { return VocabularioDocumento::resuelva_detalle(nombre); }
    OpcionesMotor opciones() const override;
};
