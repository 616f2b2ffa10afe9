#pragma once
// The FACTURATECH path: the family's XML document written to its file in the family's folder
// (UTF-8), uploaded in Base64 through the provider's SOAP service, its state asked and, once
// signed, its code downloaded and stored; the file is deleted only after that. The upload's
// transaction id is kept with the document: a document whose upload was not signed yet is asked
// for by it at the next opening before it is uploaded again. The operations and log titles of
// each family stand in the path's table; the logged bodies carry an empty password.
// The purchase-side documents go to the support-document service ("URL WEBSERVICE DOCUMENTO
// SOPORTE") in its own conversation: uploadDocument, documentStatus and the CUDS download, read
// by code, message and transaccionID; a document the provider signed before is settled by the
// transaction its message names; their bodies are not logged.

#include "einvoice/proveedorfe.h"

class CaminoFacturatechFE : public ProveedorFE
{
public:
    explicit CaminoFacturatechFE(const FamiliaFE &familia);
    void enviar(DocumentoFE &doc) override;
    // A send whose outcome was lost is settled by the upload's state (when its transaction id was
    // kept) and the code download by prefix and number.
    Recuperacion recuperacion() const override { return Recuperacion::Consulta; }
    EstadoRemoto consulte(DocumentoFE &doc, const QString &transaccion) override;
    QList<DocumentoProveedorFE> documentos() const override;

    // The SOAP conversation of a family: the operations of the upload, the state and the code,
    // and the log titles of the last two.
    struct OperacionesSoap
    {
        int tipo_documento = 0;
        QString subida = QStringLiteral("FtechAction.uploadInvoiceFile");
        QString estado = QStringLiteral("FtechAction.documentStatusFile");
        QString codigo = QStringLiteral("FtechAction.getCUFEFile");
        QString titulo_estado, titulo_codigo;
        // Whether the upload's and the state's bodies follow their log records (the invoice's,
        // with an empty password) and whether the state exchange is logged at all (the notes'
        // is not).
        bool registra_cuerpos = true, registra_estado = true;
        // The support documents' conversation: uploadDocument and documentStatus answered by
        // code, message and transaccionID; the title of the upload; the hook kinds of the two
        // clients; the code download's elements; whether a refused state is told by its message.
        bool soporte = false;
        QString titulo_subida, clase, clase_lateral;
        QString prefijo_codigo = QStringLiteral("prefijo"), numero_codigo = QStringLiteral("folio");
        bool estado_por_mensaje = false;
        // The operations live under the service's fixed namespace (the service's secure host and
        // "/v2/demo/", in test and production alike) rather than under the configured address.
        bool espacio_fijo = false;
    };
    // The row of the family's document type; the default operations without titles otherwise.
    static OperacionesSoap operaciones(const FamiliaFE &familia);

    // The request body: <Envelope> <Body> <operation xmlns="urn:address"> user, password and
    // the operation's own elements </operation> </Body> </Envelope>, on one line.
    // The web-service password as the service takes it: its SHA-256 in hexadecimal; a setting
    // that already holds a 64-hexadecimal hash goes as it is.
    static QString clave_servicio(const QString &clave);
    // The fixed namespace: "https://" + the host of the Host line (else the address's) + "/v2/demo/".
    QString espacio_fijo(const DocumentoFE &doc) const;
    static QString sobre(const QString &operacion, const QString &direccion, const QString &usuario, const QString &clave,
                         const QList<QPair<QString, QString>> &elementos);

    // The transaction id of the document's last upload while it is not signed (the family's
    // column); empty: none kept.
    QString transaccion_guardada(const DocumentoFE &doc) const;

    // The support documents' service: the installation's "URL WEBSERVICE DOCUMENTO SOPORTE", and
    // the provider's fixed namespace of its upload and code download (a setting; by default that
    // address).
    static QString direccion_soporte();
    static QString clave_espacio_soporte() { return QStringLiteral("ProveedorFE/FACTURATECH/EspacioSoporte"); }
    static QString espacio_soporte(const QString &direccion);
    // The status answer's text of an authorised support document.
    static QString texto_autorizado(const DocumentoFE &doc);

private:
    void envie_soporte(DocumentoFE &doc, const OperacionesSoap &op);
    EstadoRemoto consulte_soporte(DocumentoFE &doc, const OperacionesSoap &op, const QString &transaccion);
    ExchangeResult pida_soporte(const DocumentoFE &doc, const QString &titulo, const QString &operacion, const QString &espacio,
                                const QList<QPair<QString, QString>> &elementos, bool lateral, const QString &clase) const;
    ExchangeResult estado_soporte(const DocumentoFE &doc, const OperacionesSoap &op, const QString &transaccion) const;
    // The code download of a support document by prefix and number (`por_numero`: downloadCUDS
    // whatever the kind) and its store; true when the code was stored and the file deleted.
    bool descargue_soporte(DocumentoFE &doc, const OperacionesSoap &op, bool por_numero, const QString &ruta, bool avisa_vacio = true);
    void guarde_transaccion(const DocumentoFE &doc, const QString &transaccion) const;
    // The code download and its store; true when the code was stored.
    bool descargue(DocumentoFE &doc, const QString &ruta);
    ExchangeResult pida(const DocumentoFE &doc, const QString &titulo, const QString &operacion,
                        const QList<QPair<QString, QString>> &elementos, bool lateral, bool registra, bool anota = true) const;
    // The state of an upload by its transaction id, logged as the family's table says.
    ExchangeResult pida_estado(const DocumentoFE &doc, const OperacionesSoap &op, const QString &transaccion) const;
    ExchangeResult pida_codigo(const DocumentoFE &doc) const;
};
