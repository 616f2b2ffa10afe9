#pragma once
// "Cambio de costo (Valor Neto Realizable)": the capture of a cost change on the capture window
// base, over the cost change's core (TCambCosto). The document has no warehouse, third party nor
// reference; its lines show the previous and new costs of both books and, by the configured
// date, the negotiation costs.

#include "stock/cambcosto.h"
#include "stock/ui/capturadocumento.h"

class Tfcambcosto : public TfcapturaDocumento
{
    Q_OBJECT
public:
    explicit Tfcambcosto(QWidget *parent = nullptr);

    TCambCosto cambio;

protected:
    bool abra_documento() override { return cambio.abra(); }
    void aplique_configuracion() override;
    bool doble_clic(QWidget *w) override;
};
