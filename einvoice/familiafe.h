#pragma once
// What one family of electronic documents (sales invoices, credit notes, customer notes,
// purchase documents) gives the shared provider paths: its document type, the table and columns
// its outcome is stored in, its area folder and log, the words of its titles and messages and its
// dispatch table. A family is data: the paths never test which family they are running for.
// What a provider knows of a family (its document, resource, operations, log titles) stands
// with that provider's path, in a table by document type.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

struct DocumentoFE;

struct FamiliaFE
{
    int tipo_documento = 0;        // AUTORIZACIONES.TIDO_COD, cadena_factelectronica22's first argument
    QString tabla;                 // "FACTURAS"
    QString columna_id;            // "FACT_ID"
    QString columna_prefijo;       // "PREF_PRE"
    QString columna_numero;        // "FACT_NUMERO"
    QString columna_cufe;          // unique code
    QString columna_fechadian;     // date and time of the tax authority's validation
    QString columna_estado;        // 99 when the provider answers 201
    QString columna_repgra;        // stored graphic representation (PDF)
    QString columna_tipofe;        // electronic document kind (2 health sector, 10 when empty)
    QString columna_uuid;          // the provider's own identifier of the document, when it gives one
    QString carpeta;               // area folder under the application folder: "\\Facturacion\\"
    QString prefijo_pdf;           // base name of the document PDF: "FV" + prefix + number
    QString titulo_envio;          // log title of the document request: "Enviar FACTURA "
    QString documento_electronico; // in messages: "la Factura electrónica"
    QString modulo = QStringLiteral("FACTURACION");   // configuration module of the family's keys
    QString categoria = QStringLiteral("FACTURAS");   // and its category

    // The opening frame (TEnvioFE): the state columns, the print data and the dispatch table,
    // whose rows are tried in order (one key names one path). What the family does in the frame
    // (its numbering lookup, gate, representation and library call) it supplies apart
    // (EstrategiasFE).
    struct Camino
    {
        QString clave;                   // provider key; "" the provider library (any key outside the others)
        bool credenciales = false;       // runs only with both tokens
        bool omite_contingencia = false; // skipped in contingency without the caller's permission
        bool solo_sin_codigo = false;    // runs only while the print data has no code
        bool omite_remision = false;     // skipped for a document that undoes a remission
        bool sin_envio = false;          // the key is the family's, and nothing is sent for it
    };
    QString columna_remision;            // the remission a document undoes (empty or 0: none)
    QString columna_anulado;             // "FACT_ANULADO"
    QString columna_transmit;            // not "N": the point of sale has not closed the document
    QString texto_no_cerrado;
    QString procedimiento_impresion;     // print data: procedure(id[, 'S'|'N'])
    bool impresion_con_moneda = true;
    QString filtro_impresion;            // condition on the print data's rows the paths read (empty: all)
    QString clave_envio_automatico;      // the family's automatic-sending key
    QString clave_modo_debug = QStringLiteral("HABILITAR MODO DEBUG ENVIO FACTURA ELECTRONICA");
    QList<Camino> despacho;
    QString titulo;                      // caption of the family's print form
    // The print-data column of the document's prefix ("PREF"; the customer notes' "PREFIJO").
    QString dato_prefijo = QStringLiteral("PREF");
    // Where the referenced invoice's code goes with the document's own when the document went by
    // that invoice's numbering (NDCL_CUFE); empty: nowhere.
    QString columna_cufe_referencia;
    // A web-service path without the provider's address tells the user (else it ends silently,
    // the document composed and not sent).
    bool avisa_sin_direccion = false;
    // The provider keys whose failures block the document's point of sale (the sales return's:
    // DISPAPELES alone); empty: every provider's.
    QStringList claves_bloqueo;
    QString texto_sin_direccion(const QString &proveedor, const QString &documento) const;

    // Fixed arguments of the print procedure after the id (the purchase invoice's warehouse range).
    QVariantList parametros_impresion;

    // "\\Facturacion\\LOGREST.TXT": the exchange log of the provider paths.
    QString archivo_log() const { return carpeta + QStringLiteral("LOGREST.TXT"); }

    // Messages of the provider library path.
    QString texto_sin_respuesta(const QString &documento) const; // "Error de comunicación enviando la Factura electrónica FE1"
    QString texto_error_envio(const QString &linea) const;       // "Error enviando la Factura electrónica: " + line
    QString texto_no_aprobada() const;
    // A provider that accepted the request without giving the code: "... no devolvió el código
    // único de la Factura electrónica FE123: " + its answer.
    // A provider's code has the form of the family's codes (CUFE, CUDE, CUDS: SHA-384 as 96
    // lower-case hexadecimal characters), and the message when it has not.
    static bool codigo_de_forma(const QString &codigo);
    QString texto_codigo_sin_forma(const QString &documento, const QString &codigo) const;
    QString texto_sin_codigo(const QString &documento, const QString &respuesta) const;
    // A code that came for a document already holding another one.
    QString texto_codigo_en_conflicto(const QString &documento, const QString &guardado, const QString &nuevo) const;

    static const FamiliaFE &facturas();
    // The sales return (type 33) as its electronic credit note: its code (CUDE) in DEVT_NRONCE.
    static const FamiliaFE &devoluciones();
    // The customer debit (41) and credit (42) notes: their CUDE in NDCL_NRONDE / NCCL_NRONCE,
    // sent at every opening of their print form while it is empty.
    static const FamiliaFE &notas_debito();
    static const FamiliaFE &notas_credito();
    // The purchase-side documents: the purchase invoice (21) and the supplier debit note (51)
    // as support documents, the purchase return (24) and the supplier credit note (52) as their
    // adjustment notes; their code (CUDS) in FACO_NRONDE, NDPR_NRONDE, DVCO_CUDS, NCPR_NRONCE.
    static const FamiliaFE &facturas_compra();
    static const FamiliaFE &devoluciones_compra();
    static const FamiliaFE &notas_credito_proveedor();
    static const FamiliaFE &notas_debito_proveedor();
    // The purchase-side family of a document type; nullptr for any other type.
    static const FamiliaFE *de_compras(int tipo);
};
