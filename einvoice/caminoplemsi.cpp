/*
 * Sends a family's document to the provider as composed JSON and reads the answer. documentos
 * pairs each document type with its composer and resource, enviar hands the work to the base
 * class, and the other overrides interpret what came back: lea_respuesta takes the code of an
 * accepted document, texto_falla words a failure, documento_existente recognises a document
 * already registered.
 */
#include "einvoice/caminoplemsi.h"
#include "einvoice/compositoresfe.h"
#include "platform/textwriters.h"

#include <QRegularExpression>

namespace {
const bool registrado = [] {
    ProveedorFE::registrar(QStringLiteral("PLEMSI"), [](const FamiliaFE &f) { return std::make_unique<CaminoPlemsiFE>(f); });
    return true;
}();
} // namespace

CaminoPlemsiFE::CaminoPlemsiFE(const FamiliaFE &familia) : ProveedorFE(familia, QStringLiteral("PLEMSI")) {}

const QList<ReglaErrorFE> &CaminoPlemsiFE::reglas_error()
{
    // Order matters, since the first rule that applies gives the text. A rule holds either the
    // marks around the text to cut out of the answer or, as for 502, a status with its own fixed
    // message.
    static const QList<ReglaErrorFE> r{
        {QStringLiteral("\"ErrorMessage\":{\"string\":[\""), QStringLiteral("]"), 0, {}},
        {{}, {}, 502, QStringLiteral("Error code 502, bad gateway error. Reintente en unos minutos.")},
        {QStringLiteral("\"message\":\""), QStringLiteral("\""), 0, {}},
        {QStringLiteral("\"errors\":{\""), QStringLiteral("\""), 0, {}}};
    return r;
}

QList<DocumentoProveedorFE> CaminoPlemsiFE::documentos() const
{
    // Types 41 and 42 share one composer and differ in the resource, as do 21 and 51 against 24
    // and 52.
    return {{31, &ComposicionFE::factura_plemsi, QStringLiteral("billing/invoice")},
            {33, &ComposicionFE::nota_credito_plemsi, QStringLiteral("billing/credit"), QStringLiteral("cude")},
            {41, &ComposicionFE::nota_cliente_plemsi, QStringLiteral("billing/debit"), QStringLiteral("cude")},
            {42, &ComposicionFE::nota_cliente_plemsi, QStringLiteral("billing/credit"), QStringLiteral("cude")},
            // The support documents and their adjustment notes.
            {21, &ComposicionFE::documento_soporte_plemsi, QStringLiteral("purchase/invoice"), QStringLiteral("cude"), QStringLiteral("Enviar DS ")},
            {24, &ComposicionFE::documento_soporte_plemsi, QStringLiteral("purchase/credit"), QStringLiteral("cude"), QStringLiteral("Enviar DS ")},
            {52, &ComposicionFE::documento_soporte_plemsi, QStringLiteral("purchase/credit"), QStringLiteral("cude"), QStringLiteral("Enviar NDS ")},
            {51, &ComposicionFE::documento_soporte_plemsi, QStringLiteral("purchase/invoice"), QStringLiteral("cude"), QStringLiteral("Enviar DS ")}};
}

void CaminoPlemsiFE::enviar(DocumentoFE &doc)
{
    // The notes' body (the sales return's and the customer notes') follows their log record;
    // the invoice's and the support documents' stay out of the log.
    const int tipo = familia().tipo_documento;
    envie_compuesto(doc, tipo == 33 || tipo == 41 || tipo == 42);
}

RespuestaFE CaminoPlemsiFE::lea_respuesta(const QString &respuesta) const
{
    RespuestaFE r;
    // Without a true success the code stays empty, even if the answer carries one.
    if (AnswerReader::jsonMember(respuesta, QStringLiteral("success")).toBool())
        // The code comes named "cude" or "cufe" (data.cufe), as the answer's document kind has it.
        for (const char *n : {"cude", "cufe"}) {
            r.codigo = AnswerReader::jsonMember(respuesta, QString::fromLatin1(n)).toString();
            if (!r.codigo.isEmpty()) break;
        }
    return r;
}

QString CaminoPlemsiFE::texto_falla(const ExchangeResult &r) const
{
    return texto_falla_por_reglas(reglas_error(), r);
}

std::optional<ProveedorFE::Existente> CaminoPlemsiFE::documento_existente(const ExchangeResult &r) const
{
    static const QString marca = QStringLiteral("Documento duplicado");
    const QString t = QString::fromUtf8(r.response.body);
    // No value means the answer is not a duplicate notice; a value with an empty code means it is
    // one, but no code was found.
    if (!r.response.transportOk || !t.contains(marca, Qt::CaseInsensitive)) return std::nullopt;
    Existente e;
    e.texto = marca;
    for (const char *n : {"cude", "cufe"}) {
        e.codigo = AnswerReader::jsonMember(t, QString::fromLatin1(n)).toString().trimmed();
        if (!e.codigo.isEmpty()) return e;
    }
    // The lookarounds demand exactly 96 lowercase hexadecimal digits: a run of 97 gives no match,
    // and captured(0) is then empty.
    static const QRegularExpression codigo(QStringLiteral("(?<![0-9a-f])[0-9a-f]{96}(?![0-9a-f])"));
    e.codigo = codigo.match(t).captured(0);
    return e;
}
