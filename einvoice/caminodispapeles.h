#pragma once
// The DISPAPELES path: the family's JSON document posted to the authorisation's address; the
// body stays out of the log. An accepting status is read by the answer's process state: state 1
// gives the unique code and the authority's date and time (from the QR text the answer carries),
// stored together; any other state is the provider's refusal, its description and messages shown
// without blocking the point of sale. A failure status is told by the error rules PLEMSI uses.

#include "einvoice/proveedorfe.h"

class CaminoDispapelesFE : public ProveedorFE
{
public:
    explicit CaminoDispapelesFE(const FamiliaFE &familia);
    void enviar(DocumentoFE &doc) override;
    QList<DocumentoProveedorFE> documentos() const override;
    RespuestaFE lea_respuesta(const QString &respuesta) const override;
    // The customer credit note keeps the client's own request line (the path of its address)
    // and headers; every other document goes by the provider's fixed request line.
    QList<GanchoFE> ganchos() const override;
    QString texto_falla(const ExchangeResult &r) const override;

    // "yyyy-mm-dd hh:mm:ss" from the lines "FecFac: " and "HorFac:" of the QR text (the time's
    // offset left out); empty when the text has no date.
    static QString fecha_qr(const QString &qr);
};
