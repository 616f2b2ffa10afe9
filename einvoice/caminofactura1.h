#pragma once
// The FACTURA1 path: the family's XML document written to its file (UTF-8), a login that gives
// the session token, the document sent in Base64 and its answer read (a new code, an invoice the
// provider already has, the provider's refusal); with a code stored, the PDF the user attaches
// and the document's graphic representation follow. Every request goes to the prefix's own log;
// the last answer of each kind is kept in a file named by the number without leading zeros.
// The credit note goes the same way with the family's own titles, acceptance and representation.

#include "einvoice/proveedorfe.h"

class CaminoFactura1FE : public ProveedorFE
{
public:
    explicit CaminoFactura1FE(const FamiliaFE &familia);
    void enviar(DocumentoFE &doc) override;
    // The provider answers a document it already holds with "Factura existente" and its code.
    Recuperacion recuperacion() const override { return Recuperacion::Reenvio; }
    QList<DocumentoProveedorFE> documentos() const override;

    // What the path does for a family: the log titles of the login, the send, the attachment and
    // the representation; a log of its own per prefix; the attachment step after a code; how the
    // send's answer accepts the document (a member and its value) and when "Factura existente"
    // counts (with that state; empty: always); whether the send's answer is kept in its file; the
    // representation's PDF name and whether the path checks its layout, keeps the PDF and keeps
    // every representation answer.
    struct PasosFactura1
    {
        int tipo_documento = 0;
        QString login, envio, adjunto, representacion;
        bool log_por_prefijo = false;
        bool anexos = false;
        QString miembro_aceptado, valor_aceptado;
        QString estado_existente;
        QString texto_existente; // shown when the provider already held it (empty: nothing)
        // Shown in place of the error for the state "666" (empty: the error itself).
        QString texto_intermitencia;
        bool guarda_respuesta = false;
        bool sin_codigo_familia = false; // an answer without a code told in the family's words (else the answer itself)
        QString prefijo_pdf; // empty: the family's
        QString clase_respuesta; // kind of the send's answer file (empty: the family's PDF prefix)
        bool revisa_formato = false;
        bool conserva_pdf = false;
        // Told before the answer when an accepted login brings no token (empty: as a refusal).
        QString texto_sin_token;
    };
    // The row of the family's document type; no titles, log or attachments otherwise.
    static PasosFactura1 pasos(const FamiliaFE &familia);

    // A one-line JSON body: "{ " + "name": "value" pairs joined by ", " + " }" (the login's
    // without the blank before its brace).
    static QString cuerpo_json(const QList<QPair<QString, QString>> &miembros, bool blanco_final = true);
    // The text between the brackets of the answer's "Respuesta" list; empty without it.
    static QString texto_respuesta(const QString &respuesta);

    QString log(const DocumentoFE &doc) const;
    // An answer file of the family's folder: kind ("FV", "Adj", "PDF") + prefix + number
    // without zeros + ".TXT".
    QString archivo_respuesta(const DocumentoFE &doc, const QString &clase) const;

private:
    ExchangeResult pida(DocumentoFE &doc, const QString &clase, const QString &titulo, const QByteArray &cuerpo, bool lateral);
    void guarde_respuesta(const QString &archivo, const QString &respuesta) const;
    // The attachment (variant A: the invoice was already at the provider); true when the graphic
    // representation may follow.
    bool adjunto(DocumentoFE &doc, const QString &codigo, bool ya_existente);
    void representacion(DocumentoFE &doc, const QString &codigo);
};
