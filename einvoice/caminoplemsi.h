#pragma once
// The PLEMSI path: the family's JSON document posted with the bearer token to the provider
// address followed by the family's resource; the notes' body follows their log record. An accepting
// answer holds `success` true and the code in `cude`; a failure is told by the first of the
// error rules that applies (the answer's error list, a bad gateway, its message, its first field
// in error, the whole answer), rules the paths of other providers reuse. The provider refuses a
// second send of a document it registered ("Documento duplicado"): a send whose outcome was lost
// is settled by sending it again, and that answer's code is stored, never a second document.

#include "einvoice/proveedorfe.h"

class CaminoPlemsiFE : public ProveedorFE
{
public:
    explicit CaminoPlemsiFE(const FamiliaFE &familia);
    void enviar(DocumentoFE &doc) override;
    QList<DocumentoProveedorFE> documentos() const override;
    RespuestaFE lea_respuesta(const QString &respuesta) const override;
    QString texto_falla(const ExchangeResult &r) const override;
    Recuperacion recuperacion() const override { return Recuperacion::Reenvio; }
    // "Documento duplicado" in the answer; its code is its "cude" (or "cufe") member, else the
    // first code of the family's form in its text.
    std::optional<Existente> documento_existente(const ExchangeResult &r) const override;

    static const QList<ReglaErrorFE> &reglas_error();
};
