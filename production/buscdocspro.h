#pragma once
// The documents of one production order ("Documentos ordenes de producción"): its receipts,
// issues and returns in one fixed list, each viewed, annulled or (annulled, by an administrator)
// deleted as a member of the document search, in its own kind's tables.
#include "stock/busqueda.h"

class TBusquedaDocsProduccion : public TBusquedaDocumento
{
    Q_OBJECT
public:
    // The order's id is taken from TfdmInv.id_produccion (then cleared).
    explicit TBusquedaDocsProduccion(QObject *parent = nullptr);
    static Definicion definicion_docs();
    int orden = 0;

    Sentencia sentencia() const override;
    const DocumentoInventario &documento_actual() const override;
    QString nombre_actual(bool eliminar) const override;
    // The document's view: the flag of the production documents' windows, the order and the
    // document's id in their slots.
    bool consulte() override;
    int tipo_actual() const;

protected:
    // Production documents are not copied into the stock company.
    void anule_copias(qint64, const QString &) override {}
};
