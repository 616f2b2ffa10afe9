/*
 * Sends electronic documents to DATAICO as JSON and reads the unique code out of the answer. One
 * table row per document type picks the composer, the resource, the answer's code member and the
 * title, and the request lines and the reading of the answer take their differences from that row
 * instead of testing the type. The sending itself is the base class's composed send.
 */
#include "einvoice/caminodataico.h"
#include "einvoice/compositoresfe.h"
#include "platform/textwriters.h"

namespace {
const bool registrado = [] {
    // The constant exists for its initialiser, which ties the provider's name to a factory during
    // static initialisation; no other code has to call into this unit to make the path available.
    ProveedorFE::registrar(QStringLiteral("DATAICO"), [](const FamiliaFE &f) { return std::make_unique<CaminoDataicoFE>(f); });
    return true;
}();
} // namespace

CaminoDataicoFE::CaminoDataicoFE(const FamiliaFE &familia) : ProveedorFE(familia, QStringLiteral("DATAICO")) {}

QList<DocumentoProveedorFE> CaminoDataicoFE::documentos() const
{
    const QStringList soporte{QStringLiteral("CXPAGAR"), QStringLiteral("DOCUMENTOS"), QStringLiteral("URL WEBSERVICE DOCUMENTO SOPORTE")};
    const QStringList ajuste{QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"), QStringLiteral("URL WEBSERVICE FACTURA ELECTRONICA")};
    return {{31, &ComposicionFE::factura_dataico, QStringLiteral("invoices")},
            {33, &ComposicionFE::nota_credito_dataico, QStringLiteral("credit_notes"), QStringLiteral("cufe"),
             QStringLiteral("Enviar DEVOLUCION ")},
            // The customer notes go to the installation's service address; the answer carries their
            // code in "cufe", as every DATAICO answer does.
            {41, &ComposicionFE::nota_cliente_dataico, QStringLiteral("debit_notes"), QStringLiteral("cufe"),
             QStringLiteral("Enviar NOTA DEBITO "), true},
            {42, &ComposicionFE::nota_cliente_dataico, QStringLiteral("credit_notes"), QStringLiteral("cufe"),
             QStringLiteral("Enviar Nota Credito "), true},
            // The support documents go to the payables' service address, their adjustment notes
            // to the invoices'.
            {21, &ComposicionFE::documento_soporte_dataico, QStringLiteral("support_docs"), QStringLiteral("cufe"),
             QStringLiteral("Enviar DS "), true, soporte},
            {51, &ComposicionFE::documento_soporte_dataico, QStringLiteral("support_docs"), QStringLiteral("cufe"),
             QStringLiteral("Enviar DS "), true, soporte},
            {24, &ComposicionFE::documento_soporte_dataico, QStringLiteral("support_doc_adjustments"), QStringLiteral("cufe"),
             QStringLiteral("Enviar DS "), true, ajuste},
            {52, &ComposicionFE::documento_soporte_dataico, QStringLiteral("support_doc_adjustments"), QStringLiteral("cufe"),
             QStringLiteral("Enviar DS "), true, ajuste}};
}

QList<GanchoFE> CaminoDataicoFE::ganchos() const
{
    // The request lines (the send and the state query) name the family's resource ("invoices",
    // "credit_notes").
    QList<GanchoFE> g = ProveedorFE::ganchos();
    // The base lines are written for invoices: a support document (21) gets "/support_docs" in
    // place of "/invoices", while the invoice's own row replaces the text with itself.
    const QString recurso = documento_familia().recurso;
    if (!recurso.isEmpty())
        for (GanchoFE &x : g) x.linea.replace(QStringLiteral("/invoices"), QLatin1Char('/') + recurso);
    return g;
}

void CaminoDataicoFE::enviar(DocumentoFE &doc)
{
    envie_compuesto(doc, true);
}

RespuestaFE CaminoDataicoFE::lea_respuesta(const QString &respuesta) const
{
    // A member the answer lacks leaves its field empty, and no refusal is set here, so an answer
    // without the code is told apart only by its empty `codigo`.
    RespuestaFE r;
    r.codigo = AnswerReader::jsonMember(respuesta, documento_familia().miembro_codigo).toString();
    r.identificador = AnswerReader::jsonMember(respuesta, QStringLiteral("uuid")).toString();
    return r;
}
