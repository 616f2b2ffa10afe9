#pragma once
// The YABI path: the family's GraphQL mutation posted with the bearer token, as the "query"
// member of a JSON body, to the authorisation's address; the body follows the log record. An
// accepting answer gives the unique code as the `documentUid` of the returned document; an answer
// without it (errors only) is shown as a failure and nothing is stored.

#include "einvoice/proveedorfe.h"

class CaminoYabiFE : public ProveedorFE
{
public:
    explicit CaminoYabiFE(const FamiliaFE &familia);
    void enviar(DocumentoFE &doc) override;
    QList<DocumentoProveedorFE> documentos() const override;
    RespuestaFE lea_respuesta(const QString &respuesta) const override;
    QByteArray cuerpo(const QString &documento) const override;
};
