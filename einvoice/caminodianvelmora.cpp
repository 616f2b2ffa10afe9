#include "einvoice/caminodianvelmora.h"
#include "einvoice/compositoresfe.h"
#include "platform/textwriters.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {
const bool registrado = [] {
    ProveedorFE::registrar(QStringLiteral("DIANVELMORA"), [](const FamiliaFE &f) { return std::make_unique<CaminoDianvelmoraFE>(f); });
    return true;
}();
} // namespace

CaminoDianvelmoraFE::CaminoDianvelmoraFE(const FamiliaFE &familia) : ProveedorFE(familia, QStringLiteral("DIANVELMORA")) {}

QList<DocumentoProveedorFE> CaminoDianvelmoraFE::documentos() const
{
    return {{31, &ComposicionFE::factura_dianvelmora, QString(), QStringLiteral("cufe")},
            {33, &ComposicionFE::nota_credito_dianvelmora, QStringLiteral("/public/api/ubl2.1/credit-note"), QStringLiteral("cude"),
             QStringLiteral("Enviar Devolución ")},
            // The customer notes go to the installation's service address followed by their resource.
            {41, &ComposicionFE::nota_cliente_dianvelmora, QStringLiteral("debit-note"), QStringLiteral("cude"),
             QStringLiteral("Enviar Nota Debito "), true},
            {42, &ComposicionFE::nota_cliente_dianvelmora, QStringLiteral("credit-note"), QStringLiteral("cude"),
             QStringLiteral("Enviar Nota Credito "), true}};
}

QString CaminoDianvelmoraFE::direccion(const DocumentoFE &doc) const
{
    const QString d = ProveedorFE::direccion(doc);
    const DocumentoProveedorFE f = documento_familia();
    return doc.modo_debug && !f.recurso.isEmpty() && !f.direccion_configurada ? d + QLatin1Char('/') + doc.token_empresa : d;
}

void CaminoDianvelmoraFE::enviar(DocumentoFE &doc)
{
    envie_compuesto(doc, true);
}

RespuestaFE CaminoDianvelmoraFE::lea_respuesta(const QString &respuesta) const
{
    RespuestaFE r;
    const QString miembro = documento_familia().miembro_codigo;
    r.codigo = AnswerReader::jsonMember(respuesta, miembro).toString();
    if (miembro == QLatin1String("cude")) {
        const QJsonValue valida = AnswerReader::jsonMember(respuesta, QStringLiteral("IsValid"));
        // An answer with neither is one without the code, told as such.
        if (valida.isUndefined() && r.codigo.isEmpty()) return r;
        if (!(valida.toBool() || valida.toString() == QLatin1String("true"))) {
            r.codigo.clear();
            QJsonValue e = AnswerReader::jsonMember(respuesta, QStringLiteral("ErrorMessage"));
            if (e.isObject()) e = e.toObject().value(QStringLiteral("string"));
            QStringList textos;
            if (e.isArray())
                for (const QJsonValue &x : e.toArray()) textos << x.toString();
            else
                textos << e.toString();
            textos.removeAll(QString());
            r.rechazo = textos.isEmpty() ? respuesta : textos.join(QLatin1Char('\n'));
        }
    }
    return r;
}
