/*
 * Posts electronic documents as JSON to DISPAPELES and turns the answer into a code with its date,
 * or into a refusal text. The answer is parsed into a tree, and recursive helpers gather from it
 * at any depth, because the messages are found by member name and the QR text by its content, not
 * by a fixed place. The date and time are then cut out of that QR text.
 */
#include "einvoice/caminodispapeles.h"
#include "einvoice/caminoplemsi.h"
#include "einvoice/compositoresfe.h"
#include "platform/textwriters.h"

#include <QJsonArray>
#include <algorithm>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {
const bool registrado = [] {
    ProveedorFE::registrar(QStringLiteral("DISPAPELES"), [](const FamiliaFE &f) { return std::make_unique<CaminoDispapelesFE>(f); });
    return true;
}();

// A member's value as text: strings as they are, numbers in plain notation.
QString texto(const QJsonValue &v)
{
    if (v.isString()) return v.toString();
    // Fifteen significant digits keep whole numbers of up to 15 digits free of an exponent; a
    // state of 1 becomes "1", the same text as when it arrives as a string.
    if (v.isDouble()) return QString::number(v.toDouble(), 'g', 15);
    if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

// Every value of the members named `clave`, depth first, lists in their order.
void miembros(const QJsonValue &v, const QString &clave, QList<QJsonValue> &out)
{
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
            // A match is taken and still searched inside, so a member of the same name nested in
            // it follows it in `out`. Object members come in key order, as QJsonObject sorts them,
            // not in the order of the answer's text.
            if (it.key() == clave) out << it.value();
            miembros(it.value(), clave, out);
        }
    } else if (v.isArray()) {
        for (const QJsonValue &e : v.toArray()) miembros(e, clave, out);
    }
}

// The first string value that holds `marca`.
QString cadena_con(const QJsonValue &v, const QString &marca)
{
    if (v.isString()) return v.toString().contains(marca) ? v.toString() : QString();
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
            const QString s = cadena_con(it.value(), marca);
            if (!s.isEmpty()) return s;
        }
    } else if (v.isArray()) {
        for (const QJsonValue &e : v.toArray()) {
            const QString s = cadena_con(e, marca);
            if (!s.isEmpty()) return s;
        }
    }
    return {};
}

// The rest of the line after `marca`, trimmed.
QString linea_tras(const QString &texto, const QString &marca)
{
    const int i = texto.indexOf(marca);
    if (i < 0) return {};
    const int desde = i + marca.size();
    // The last line may have no line break and is then taken to the end of the text; trimming also
    // removes a CR left before the LF.
    const int fin = texto.indexOf(QLatin1Char('\n'), desde);
    return (fin < 0 ? texto.mid(desde) : texto.mid(desde, fin - desde)).trimmed();
}
} // namespace

CaminoDispapelesFE::CaminoDispapelesFE(const FamiliaFE &familia) : ProveedorFE(familia, QStringLiteral("DISPAPELES")) {}

QList<GanchoFE> CaminoDispapelesFE::ganchos() const
{
    QList<GanchoFE> g = ProveedorFE::ganchos();
    // Taking out the main send's hook is what leaves the customer credit note with the client's
    // own lines; lateral hooks and those with a class stay.
    if (familia().tipo_documento == 42)
        g.erase(std::remove_if(g.begin(), g.end(), [](const GanchoFE &x) { return !x.lateral && x.clase.isEmpty(); }), g.end());
    return g;
}

QList<DocumentoProveedorFE> CaminoDispapelesFE::documentos() const
{
    return {{31, &ComposicionFE::factura_dispapeles},
            {33, &ComposicionFE::nota_credito_dispapeles},
            {41, &ComposicionFE::nota_cliente_dispapeles, QString(), QStringLiteral("cufe"), QStringLiteral("Enviar Nota Debito "), false},
            {42, &ComposicionFE::nota_cliente_dispapeles, QString(), QStringLiteral("cufe"), QStringLiteral("Enviar Nota Credito "), false},
            // The supplier notes (the purchase invoice and return go to the provider library).
            {52, &ComposicionFE::nota_proveedor_dispapeles, QString(), QStringLiteral("cufe"), QStringLiteral("Enviar NOTA DS "), false},
            {51, &ComposicionFE::nota_proveedor_dispapeles, QString(), QStringLiteral("cufe"), QStringLiteral("Enviar CARGO "), false}};
}

void CaminoDispapelesFE::enviar(DocumentoFE &doc)
{
    envie_compuesto(doc, false); // the body, with the account's password, stays out of the log
}

QString CaminoDispapelesFE::fecha_qr(const QString &qr)
{
    QString t = qr;
    t.replace(QLatin1String("\\n"), QLatin1String("\n")); // a line break left escaped
    const QString fecha = linea_tras(t, QStringLiteral("FecFac:"));
    if (fecha.isEmpty()) return {};
    static const QRegularExpression hms(QStringLiteral("([0-9]{1,2}):([0-9]{2}):([0-9]{2})"));
    const QRegularExpressionMatch m = hms.match(linea_tras(t, QStringLiteral("HorFac:")));
    // The first match gives the time, its hour padded: "HorFac: 8:05:09-05:00" becomes "08:05:09".
    // A missing or unreadable time gives midnight, so a known date is still returned.
    const QString hora = m.hasMatch() ? QStringLiteral("%1:%2:%3").arg(m.captured(1).toInt(), 2, 10, QLatin1Char('0')).arg(m.captured(2), m.captured(3))
                                      : QStringLiteral("00:00:00");
    return fecha + QLatin1Char(' ') + hora;
}

RespuestaFE CaminoDispapelesFE::lea_respuesta(const QString &respuesta) const
{
    RespuestaFE r;
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(respuesta.toUtf8(), &e);
    if (e.error != QJsonParseError::NoError) return r; // no state: the base shows it as a failure
    const QJsonValue raiz = d.isObject() ? QJsonValue(d.object()) : QJsonValue(d.array());
    const QJsonValue estado = AnswerReader::jsonMember(respuesta, QStringLiteral("estadoProceso"));
    // Without a state the answer is neither accepted nor refused: code and refusal both stay
    // unset.
    if (estado.isUndefined() || estado.isNull()) return r;
    // Compared as trimmed text, so 1, "1" and " 1 " all count as accepted.
    if (texto(estado).trimmed() != QLatin1String("1")) {
        // Refused: the process description, then each message on its own line.
        QString t = texto(AnswerReader::jsonMember(respuesta, QStringLiteral("descripcionProceso")));
        QList<QJsonValue> mensajes;
        miembros(raiz, QStringLiteral("descripcionMensaje"), mensajes);
        // A description "X" with messages "A" and "B" gives three lines, X, A and B; if nothing
        // but blanks results, the whole answer is shown.
        for (const QJsonValue &m : mensajes) t += QStringLiteral("\r\n") + texto(m);
        r.rechazo = t.trimmed().isEmpty() ? respuesta : t;
        return r;
    }
    r.codigo = texto(AnswerReader::jsonMember(respuesta, QStringLiteral("cufe")));
    const QString fecha = fecha_qr(cadena_con(raiz, QStringLiteral("FecFac:")));
    // A QR text without a date leaves `fecha` unset and does not affect the code already read.
    if (!fecha.isEmpty()) r.fecha = fecha;
    return r;
}

QString CaminoDispapelesFE::texto_falla(const ExchangeResult &r) const
{
    return texto_falla_por_reglas(CaminoPlemsiFE::reglas_error(), r);
}
