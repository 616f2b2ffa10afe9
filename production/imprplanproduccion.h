#pragma once
// Print of a production plan (type 27) on the layout print engine: the plan with its formula
// components (optionally preceded by the assemblies it needs first) or the delivery format of
// finished products, which always takes the layout "ENTR". A product whose description is the
// configured title prints in bold, a plan product's description underlined, and a component
// that is itself assembled underlined; numbers print only when not zero.

#include "stock/imprinventario.h"

class ImprPlanProduccion : public ImpresionInventario
{
public:
    ImprPlanProduccion(FbConnection &conn, qint64 id);

    bool previos = true;  // "Imprimir ensambles previos requeridos para el plan"
    bool entrega = false; // "Imprimir formato de entrega de productos terminados"
    QString titulo_ensambles; // the title row of the assemblies that are not base
    QString prefijo() const override;

protected:
    QString consulta_filas() const override;
    QVariantList parametros_filas() const override;
    QString consulta_anulado() const override
    {
        return QStringLiteral("SELECT PLPR_ANULADO FROM PLAN_PRODUCCION WHERE PLPR_ID = ?");
    }
    QString titulo() const override;
};
