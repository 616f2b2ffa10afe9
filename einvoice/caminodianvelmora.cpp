#include "einvoice/caminodianvelmora.h"
#include "einvoice/compositoresfe.h"
#include "platform/textwriters.h"

namespace {
const bool registrado = [] {
    ProveedorFE::registrar(QStringLiteral("DIANVELMORA"), [](const FamiliaFE &f) { return std::make_unique<CaminoDianvelmoraFE>(f); });
    return true;
}();
} // namespace

CaminoDianvelmoraFE::CaminoDianvelmoraFE(const FamiliaFE &familia) : ProveedorFE(familia, QStringLiteral("DIANVELMORA")) {}

QList<DocumentoProveedorFE> CaminoDianvelmoraFE::documentos() const
{
    return {{31, &ComposicionFE::factura_dianvelmora, QString(), QStringLiteral("cufe")}};
}

void CaminoDianvelmoraFE::enviar(DocumentoFE &doc)
{
    envie_compuesto(doc, true);
}

RespuestaFE CaminoDianvelmoraFE::lea_respuesta(const QString &respuesta) const
{
    RespuestaFE r;
    r.codigo = AnswerReader::jsonMember(respuesta, documento_familia().miembro_codigo).toString();
    return r;
}
