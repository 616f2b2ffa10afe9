#pragma once
// "Documentos ordenes de producción": the receipts, issues and returns of one production order on
// the document search window, as a fixed list; F4 views a document, F3 annuls it or deletes an
// annulled one.
#include "stock/ui/buscdocumento.h"

class TBusquedaDocsProduccion;

class Tfbuscdocspro : public TfbuscDocumento
{
    Q_OBJECT
public:
    explicit Tfbuscdocspro(QWidget *parent = nullptr);
    TBusquedaDocsProduccion &documentos() const;
};
