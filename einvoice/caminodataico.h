#pragma once
// The DATAICO path: the family's JSON document posted with the account's "auth-token" to the
// provider address followed by the family's resource; an accepting answer gives the unique code
// (`cufe`) and the provider's identifier (`uuid`), stored together.

#include "einvoice/proveedorfe.h"

class CaminoDataicoFE : public ProveedorFE
{
public:
    explicit CaminoDataicoFE(const FamiliaFE &familia);
    void enviar(DocumentoFE &doc) override;
    QList<GanchoFE> ganchos() const override;
    // A send whose outcome was lost is settled by the state query by the document's number.
    Recuperacion recuperacion() const override { return Recuperacion::Consulta; }
    EstadoRemoto consulte(DocumentoFE &doc, const QString &) override
    {
        tome_direccion_configurada(doc);
        return consulte_por_estado(doc);
    }
    QList<DocumentoProveedorFE> documentos() const override;
    RespuestaFE lea_respuesta(const QString &respuesta) const override;
};
