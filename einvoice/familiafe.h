#pragma once
// What one family of electronic documents (sales invoices, credit notes, customer notes,
// purchase documents) gives the shared provider paths: its document type, the table and columns
// its outcome is stored in, its area folder and log, and the words of its titles and messages.
// A family is data: the paths never test which family they are running for.

#include <QString>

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
    QString carpeta;               // area folder under the application folder: "\\Facturacion\\"
    QString prefijo_pdf;           // base name of the document PDF: "FV" + prefix + number
    QString titulo_envio;          // log title of the document request: "Enviar FACTURA "
    QString documento_electronico; // in messages: "la Factura electrónica"
    QString modulo = QStringLiteral("FACTURACION");   // configuration module of the family's keys
    QString categoria = QStringLiteral("FACTURAS");   // and its category

    // "\\Facturacion\\LOGREST.TXT": the exchange log of the provider paths.
    QString archivo_log() const { return carpeta + QStringLiteral("LOGREST.TXT"); }

    // Messages of the provider library path.
    QString texto_sin_respuesta(const QString &documento) const; // "Error de comunicación enviando la Factura electrónica FE1"
    QString texto_error_envio(const QString &linea) const;       // "Error enviando la Factura electrónica: " + line
    QString texto_no_aprobada() const;

    static const FamiliaFE &facturas();
};
