#pragma once
// What the sales invoice gives the document delivery: its recipients (the customer's address,
// its notification address for the notice of a registered sale, the seller's or the configured
// copy), its subject and texts, its phone and amount.

#include "printing/entregadocumento.h"

class EntregaFactura
{
public:
    // Renders the invoice into the PDF file given (the print form's PDF-only press).
    using Impresion = std::function<void(const QString &pdf)>;

    // "F12:Email": to TERC_EMAIL, copy to the seller or the configured copy address.
    static EntregaDocumento::Resultado correo(const QString &id, const Impresion &imprima);
    // The notice of a registered sale, sent when the invoice was just saved (never on a
    // reprint), its switch is on and the customer is no point of sale's third party.
    static EntregaDocumento::Resultado aviso_registro(const QString &id, bool recien_grabado, const Impresion &imprima);
    // "F7:Whatsapp": the PDF to the customer's phone (TERC_FAX).
    static EntregaDocumento::Resultado whatsapp(const QString &id, const Impresion &imprima);

    // The base name of the invoice PDF: "FV" + prefix + number without leading zeros.
    static QString nombre_documento(const QString &prefijo, const QString &numero);
    // The copy address when it holds "@", else empty.
    static QString direccion_copia();
};
