#pragma once
// The DIANVELMORA path: the family's JSON document posted with the bearer token to the
// authorisation's address; an accepting answer gives the unique code in the member the path's
// row of the family names it with (`cufe` for invoices, `cude` for credit notes).

#include "einvoice/proveedorfe.h"

class CaminoDianvelmoraFE : public ProveedorFE
{
public:
    explicit CaminoDianvelmoraFE(const FamiliaFE &familia);
    void enviar(DocumentoFE &doc) override;
    // A send whose outcome was lost is settled by the state query by the document's number.
    Recuperacion recuperacion() const override { return Recuperacion::Consulta; }
    EstadoRemoto consulte(DocumentoFE &doc, const QString &) override
    {
        tome_direccion_configurada(doc);
        return consulte_por_estado(doc);
    }
    QList<DocumentoProveedorFE> documentos() const override;
    // The invoice keeps the client's lines with the bearer and JSON type added; the notes send
    // their own (the address's path and host first).
    QList<GanchoFE> ganchos() const override;
    QString texto_falla(const ExchangeResult &r) const override;
    // In test mode a family with its own resource goes to it followed by "/" and the company token.
    QString direccion(const DocumentoFE &doc) const override;
    // The credit note's answer gives its code as `cude` and counts only with `IsValid` true;
    // otherwise its error message is the refusal.
    RespuestaFE lea_respuesta(const QString &respuesta) const override;
};
