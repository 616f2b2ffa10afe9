/*
 * Posts electronic documents as JSON to DIANVELMORA and decides from the answer whether a code
 * counts. The row of the document type names the composer, the resource and the member that holds
 * the code. That member's name also chooses how strictly the answer is read: "cude" answers must
 * prove their validity, "cufe" answers need not. Request lines, address and failure text depart
 * from the base class only for certain types.
 */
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

QList<GanchoFE> CaminoDianvelmoraFE::ganchos() const
{
    QList<GanchoFE> g = ProveedorFE::ganchos();
    const int tipo = familia().tipo_documento;
    if (tipo != 33 && tipo != 41 && tipo != 42) return g;
    // The notes' send goes with its own lines: the address's path and host, the bearer and the
    // JSON type; the sales return's and the debit note's also with the agent, length and
    // connection lines.
    for (GanchoFE &x : g) {
        // Only the main send, which is not lateral and has an empty class, gets the new lines; the
        // other requests keep what the base gave them.
        if (x.lateral || !x.clase.isEmpty()) continue;
        x.reemplaza = true;
        x.linea = QStringLiteral("POST {ruta} HTTP/1.1");
        x.cabeceras = {QStringLiteral("Host: {host_direccion}"), QStringLiteral("Authorization: Bearer {token}"),
                       QStringLiteral("Content-Type: application/json")};
        if (tipo != 42)
            x.cabeceras << QStringLiteral("User-Agent: Apache-HttpClient/4.5.5 (Java/16.0.1)") << QStringLiteral("Content-Length: {longitud}")
                        << QStringLiteral("Connection: Keep-Alive") << QStringLiteral("Cache-Control: no-cache");
    }
    return g;
}

QString CaminoDianvelmoraFE::texto_falla(const ExchangeResult &r) const
{
    // The sales return shows the first 300 characters of the service's answer.
    const QString t = ProveedorFE::texto_falla(r);
    return familia().tipo_documento == 33 ? t.left(300) : t;
}

QString CaminoDianvelmoraFE::direccion(const DocumentoFE &doc) const
{
    const QString d = ProveedorFE::direccion(doc);
    const DocumentoProveedorFE f = documento_familia();
    // Of the rows above only the sales return (33) can meet these conditions: the invoice's
    // resource is empty and the customer notes use the configured address. With company token T
    // its test address ends in "/T".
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
        // The flag may come as a JSON boolean or as the text "true". With anything else, a missing
        // flag included, the code is cleared, so that a `cude` inside a refused answer is not
        // taken for an accepted one.
        if (!(valida.toBool() || valida.toString() == QLatin1String("true"))) {
            r.codigo.clear();
            QJsonValue e = AnswerReader::jsonMember(respuesta, QStringLiteral("ErrorMessage"));
            // The message may be wrapped in an object under "string" and hold one text or a list;
            // both end up as lines of the same list.
            if (e.isObject()) e = e.toObject().value(QStringLiteral("string"));
            QStringList textos;
            if (e.isArray())
                for (const QJsonValue &x : e.toArray()) textos << x.toString();
            else
                textos << e.toString();
            // Empty texts are dropped before the test below, so a refusal without a message shows
            // the whole answer instead of nothing.
            textos.removeAll(QString());
            r.rechazo = textos.isEmpty() ? respuesta : textos.join(QLatin1Char('\n'));
        }
    }
    return r;
}
