#pragma once
// The FACTURATECH path: the family's XML document written to its file in the family's folder
// (UTF-8), uploaded in Base64 through the provider's SOAP service, its state asked and, once
// signed, its code downloaded and stored; the file is deleted only after that. The operation
// names come from the family (FamiliaFE::soap_facturatech); the logged bodies carry an empty
// password.

#include "einvoice/proveedorfe.h"

class CaminoFacturatechFE : public ProveedorFE
{
public:
    explicit CaminoFacturatechFE(const FamiliaFE &familia);
    void enviar(DocumentoFE &doc) override;

    // The request body: <Envelope> <Body> <operation xmlns="urn:address"> user, password and
    // the operation's own elements </operation> </Body> </Envelope>, on one line.
    static QString sobre(const QString &operacion, const QString &direccion, const QString &usuario, const QString &clave,
                         const QList<QPair<QString, QString>> &elementos);
};
