#include "einvoice/caminodataico.h"
#include "einvoice/compositoresfe.h"
#include "platform/textwriters.h"

namespace {
const bool registrado = [] {
    ProveedorFE::registrar(QStringLiteral("DATAICO"), [](const FamiliaFE &f) { return std::make_unique<CaminoDataicoFE>(f); });
    return true;
}();
} // namespace

CaminoDataicoFE::CaminoDataicoFE(const FamiliaFE &familia) : ProveedorFE(familia, QStringLiteral("DATAICO")) {}

QList<DocumentoProveedorFE> CaminoDataicoFE::documentos() const
{
    return {{31, &ComposicionFE::factura_dataico, QStringLiteral("invoices")},
            {33, &ComposicionFE::nota_credito_dataico, QStringLiteral("credit_notes"), QStringLiteral("cufe"),
             QStringLiteral("Enviar DEVOLUCION ")}};
}

void CaminoDataicoFE::enviar(DocumentoFE &doc)
{
    envie_compuesto(doc, true);
}

RespuestaFE CaminoDataicoFE::lea_respuesta(const QString &respuesta) const
{
    RespuestaFE r;
    r.codigo = AnswerReader::jsonMember(respuesta, QStringLiteral("cufe")).toString();
    r.identificador = AnswerReader::jsonMember(respuesta, QStringLiteral("uuid")).toString();
    return r;
}
