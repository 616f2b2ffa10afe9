#pragma once
// The PLEMSI path: the family's JSON document posted with the bearer token to the provider
// address followed by the family's resource; the body stays out of the log. An accepting
// answer holds `success` true and the code in `cude`; a failure is told by the first of the
// error rules that applies (the answer's error list, a bad gateway, its message, its first field
// in error, the whole answer), rules the paths of other providers reuse.

#include "einvoice/proveedorfe.h"

class CaminoPlemsiFE : public ProveedorFE
{
public:
    explicit CaminoPlemsiFE(const FamiliaFE &familia);
    void enviar(DocumentoFE &doc) override;
    QList<DocumentoProveedorFE> documentos() const override;
    RespuestaFE lea_respuesta(const QString &respuesta) const override;
    QString texto_falla(const ExchangeResult &r) const override;

    static const QList<ReglaErrorFE> &reglas_error();
};
