/*
 * Plugs the YABI key into the provider registry and supplies the two conversions around a request:
 * cuerpo wraps the composed text in JSON, and lea_respuesta takes the code out of the answer.
 */
#include "einvoice/caminoyabi.h"
#include "einvoice/compositoresfe.h"
#include "platform/textwriters.h"

#include <QJsonObject>

namespace {
// Its initialiser runs the registration during static initialisation, so no call is needed.
const bool registrado = [] {
    ProveedorFE::registrar(QStringLiteral("YABI"), [](const FamiliaFE &f) { return std::make_unique<CaminoYabiFE>(f); });
    return true;
}();
} // namespace

CaminoYabiFE::CaminoYabiFE(const FamiliaFE &familia) : ProveedorFE(familia, QStringLiteral("YABI")) {}

QList<DocumentoProveedorFE> CaminoYabiFE::documentos() const
{
    return {{31, &ComposicionFE::factura_yabi}};
}

void CaminoYabiFE::enviar(DocumentoFE &doc)
{
    envie_compuesto(doc, true);
}

QByteArray CaminoYabiFE::cuerpo(const QString &documento) const
{
    return JsonWriter().beginObject().value(QStringLiteral("query"), documento).endObject().text().toUtf8();
}

RespuestaFE CaminoYabiFE::lea_respuesta(const QString &respuesta) const
{
    RespuestaFE r;
    const QJsonValue d = AnswerReader::jsonMember(respuesta, QStringLiteral("document"));
    // Without a document object the code stays empty.
    if (d.isObject()) r.codigo = d.toObject().value(QStringLiteral("documentUid")).toString();
    return r;
}
