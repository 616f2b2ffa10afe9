/*
 * Carries a composed electronic document to its provider over HTTP and stores the unique code that
 * comes back. A provider object is made by key from a registry of factories, which must be filled
 * before crear is called. From envie_compuesto the path runs through envie_documento to
 * intercambio, whose request lines come from a static table; the answer then goes through the code
 * checks to guarde_codigo. The defaults compose nothing and read no code, so a provider needs its
 * own versions. The document itself carries the state back: an uncertain outcome and a lacking
 * address are flagged on it.
 */
#include "einvoice/proveedorfe.h"
#include "platform/apppath.h"
#include "platform/appsettings.h"
#include "platform/exchangelog.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QHash>
#include <QUrl>

namespace {

// A static inside the function is built on its first use, so a factory registered during the start
// of the program, before main, finds the table ready. A plain global could still be unbuilt at
// that moment.
QHash<QString, ProveedorFE::Fabrica> &fabricas()
{
    static QHash<QString, ProveedorFE::Fabrica> f;
    return f;
}

// A complete header line, used in the table rows. Where a row has it, it goes out in place of the
// "Mozilla/4.0" that intercambio sets on the request.
const QString kAgente = QStringLiteral("User-Agent: Apache-HttpClient/4.5.5 (Java/16.0.1)");


} // namespace

// A numeric number loses its leading zeros: prefix "FE" with "000123" gives "FE123". One that is
// no number, or is too large for 64 bits, is kept as trimmed text. Messages, file names and the
// state query all use this form.
QString DocumentoFE::documento() const
{
    bool ok = false;
    const qlonglong n = numero.trimmed().toLongLong(&ok);
    return prefijo + (ok ? QString::number(n) : numero.trimmed());
}

// A row out of range gives an invalid QVariant instead of failing. The column name is upper-cased
// before the lookup, so the rows must be keyed in upper case.
QVariant DocumentoFE::dato(const QString &columna, int fila) const
{
    if (fila < 0 || fila >= datos.size()) return {};
    return datos.at(fila).value(columna.toUpper());
}

// The document's own callback goes first and the data module is the fallback. With neither of them
// the text is dropped.
void DocumentoFE::avise(const QString &texto) const
{
    if (mensaje)
        mensaje(texto);
    else if (fdm)
        fdm->mensaje_FE(texto);
}

ProveedorFE::ProveedorFE(const FamiliaFE &familia, const QString &clave) : m_familia(familia), m_clave(clave) {}

ProveedorFE::~ProveedorFE() = default;

// Built once, on the first call, and shared by all providers, so its texts hold placeholders in
// braces that lineas fills for each document. The values of a row are, in order: provider, request
// kind, side client or not, whether the client's lines are replaced, request line, test request
// line and headers.
const QList<GanchoFE> &ProveedorFE::tabla_ganchos()
{
    // The request lines and headers of each provider, by request kind and client.
    static const QList<GanchoFE> t = [] {
        QList<GanchoFE> g;
        const QString host = QStringLiteral("Host: {host}");
        const QString largo = QStringLiteral("Content-Length: {longitud}");
        const QString vivo = QStringLiteral("Connection: Keep-Alive");
        const QString cache = QStringLiteral("Cache-Control: no-cache");
        g << GanchoFE{QStringLiteral("FACTURATECH"), {}, false, true, QStringLiteral("POST /v2/pro/index.php?wsdl HTTP/1.1"),
                      QStringLiteral("POST /v2/demo/index.php?wsdl HTTP/1.1"),
                      {host, QStringLiteral("Content-Type: text/xml"), kAgente, largo, vivo, cache}};
        // Shared by the three FACTURA1 rows below. The authorization line is filled from
        // token_sesion, so that token must be in the document before any of these requests is
        // made.
        const QStringList f1{host, QStringLiteral("Content-Type: application/json;charset=utf-8"),
                             QStringLiteral("authorization: {sesion}"), kAgente, largo, vivo, cache};
        g << GanchoFE{QStringLiteral("FACTURA1"), QStringLiteral("Envio"), false, true, QStringLiteral("POST /v2/factura HTTP/1.1"), {}, f1};
        g << GanchoFE{QStringLiteral("FACTURA1"), QStringLiteral("Adjunto"), false, true, QStringLiteral("POST /v2/archFACT HTTP/1.1"), {}, f1};
        g << GanchoFE{QStringLiteral("FACTURA1"), QStringLiteral("RepGrafica"), false, true, QStringLiteral("POST /v2/facPDF HTTP/1.1"), {}, f1};
        // DATAICO's body is JSON: it goes as "application/json".
        g << GanchoFE{QStringLiteral("DATAICO"), {}, false, true, QStringLiteral("POST /direct/dataico_api/v2/invoices HTTP/1.1"), {},
                      {host, QStringLiteral("auth-token: {token}"), QStringLiteral("Content-Type: application/json"), kAgente, largo, vivo, cache}};
        // YABI's mutation goes as the "query" member of a JSON body.
        g << GanchoFE{QStringLiteral("YABI"), {}, false, true, QStringLiteral("POST /co/einvoices/v2/ HTTP/1.1"), {},
                      {host, QStringLiteral("Authorization: Bearer {token}"), QStringLiteral("Content-Type: application/json"),
                       QStringLiteral("Accept: */*"), QStringLiteral("Accept-Encoding: gzip, deflate, br"), kAgente, largo, vivo, cache}};
        g << GanchoFE{QStringLiteral("DISPAPELES"), {}, false, true,
                      QStringLiteral("POST /DFFacturaElectronicaEnviarDocumentos/enviarDocumentoRest.json HTTP/1.1"), {},
                      {host, QStringLiteral("Content-Type: application/json"), QStringLiteral("Accept: */*"),
                       QStringLiteral("Accept-Encoding: gzip, deflate, br"), kAgente, largo, vivo, cache}};
        // This row does not replace the client's lines but adds to them. Its Content-Type still
        // wins over the client's, because lineas keeps the last header of each name.
        g << GanchoFE{QStringLiteral("DIANVELMORA"), {}, false, false, {}, {},
                      {QStringLiteral("Authorization: Bearer {token}"), QStringLiteral("Content-Type: application/json")}};
        g << GanchoFE{QStringLiteral("PLEMSI"), {}, false, false, {}, {}, {QStringLiteral("Authorization: Bearer {token}")}};
        // The side-request client.
        g << GanchoFE{QStringLiteral("FACTURATECH"), {}, true, true, QStringLiteral("POST /v2/pro/index.php?wsdl HTTP/1.1"),
                      QStringLiteral("POST /v2/demo/index.php?wsdl HTTP/1.1"),
                      {QStringLiteral("Content-Type: text/xml"), kAgente, host, largo, vivo, cache}};
        // FACTURATECH's support-document service: the supplier notes' upload and state, and the
        // code download of the purchase documents (the debit note's by its own line).
        g << GanchoFE{QStringLiteral("FACTURATECH"), QStringLiteral("NotaDS"), false, true, QStringLiteral("POST /v1/pro/index.php?wsdl HTTP/1.1"),
                      QStringLiteral("POST /v1/demo/index.php?wsdl HTTP/1.1"),
                      {host, QStringLiteral("Content-Type: text/xml"), kAgente, largo, vivo, cache}};
        g << GanchoFE{QStringLiteral("FACTURATECH"), QStringLiteral("DS"), true, true, QStringLiteral("POST /v1/pro/?wsdl HTTP/1.1"),
                      QStringLiteral("POST /v1/demo/?wsdl HTTP/1.1"),
                      {QStringLiteral("Content-Type: text/xml"), kAgente, host, largo, vivo, cache}};
        g << GanchoFE{QStringLiteral("FACTURATECH"), QStringLiteral("NotaDS"), true, true, QStringLiteral("POST /v1/pro/index.php?wsdl HTTP/1.1"),
                      QStringLiteral("POST /v1/demo/index.php?wsdl HTTP/1.1"),
                      {QStringLiteral("Content-Type: text/xml"), kAgente, host, largo, vivo, cache}};
        // The only FACTURA1 row without an authorization line, and the one with an empty kind on
        // the side client.
        g << GanchoFE{QStringLiteral("FACTURA1"), {}, true, true, QStringLiteral("POST /authV2 HTTP/1.1"), {},
                      {host, QStringLiteral("Content-Type: application/json;charset=utf-8"), kAgente, largo, vivo, cache}};
        g << GanchoFE{QStringLiteral("DATAICO"), QStringLiteral("Estado"), true, true,
                      QStringLiteral("GET /direct/dataico_api/v2/invoices?number={documento} HTTP/1.1"), {},
                      {QStringLiteral("Content-Type: text/xml"), kAgente, host, largo, vivo, cache}};
        // The state query of the representation print: the client's own request line to
        // url_proveedor (the number in the query string) with the provider token as bearer.
        g << GanchoFE{QStringLiteral("DIANVELMORA"), QStringLiteral("Estado"), true, false, {}, {},
                      {QStringLiteral("Authorization: Bearer {token}")}};
        return g;
    }();
    return t;
}

// The rows keep the order of the table. That matters to lineas, which takes the first one that
// fits the kind and the client.
QList<GanchoFE> ProveedorFE::ganchos() const
{
    QList<GanchoFE> g;
    for (const GanchoFE &x : tabla_ganchos())
        if (x.proveedor == m_clave) g << x;
    return g;
}

// Names the setting, not the host itself: key "YABI" gives "ProveedorFE/YABI/Host", or
// "ProveedorFE/YABI/HostPrueba" for the test one.
QString ProveedorFE::clave_host(const QString &proveedor, bool prueba)
{
    return QStringLiteral("ProveedorFE/") + proveedor + (prueba ? QStringLiteral("/HostPrueba") : QStringLiteral("/Host"));
}

// A blank test host falls back to the ordinary one, so debug mode by itself does not guarantee a
// different host. With neither set the result is empty, and lineas then takes the host from the
// request's address.
QString ProveedorFE::host(bool prueba) const
{
    if (prueba) {
        const QString h = AppSettings::value(clave_host(m_clave, true)).toString().trimmed();
        if (!h.isEmpty()) return h;
    }
    return AppSettings::value(clave_host(m_clave, false)).toString().trimmed();
}

// Gives the final request lines and headers in three steps: pick the provider's row for this kind
// and client, fill its placeholders, and drop repeated headers. intercambio uses it twice, to find
// the path when there is no address and again just before the headers are sent.
QList<QByteArray> ProveedorFE::lineas(const DocumentoFE &doc, const PeticionFE &p, const QList<QByteArray> &propias) const
{
    const GanchoFE *fila = nullptr;
    // fila points into this list, so the list must stay a named local until the end. Looping over
    // ganchos() directly would leave the pointer dangling.
    const QList<GanchoFE> gs = ganchos();
    for (const GanchoFE &g : gs)
        if (g.lateral == p.lateral && g.clase == p.clase) {
            fila = &g;
            break;
        }
    // Without a host setting the request names the host of its address.
    QString h = host(doc.modo_debug);
    if (h.isEmpty() && !p.url.isEmpty()) {
        // QUrl gives -1 when the address names no port, so only an explicit one is added, as in
        // "host:8443".
        const QUrl u(p.url);
        h = u.port() > 0 ? u.host() + QLatin1Char(':') + QString::number(u.port()) : u.host();
    }
    // The request address's own path (with its query) and host, for the rows that name them.
    const QUrl direccion(p.url);
    // Kept percent-encoded because it goes into a request line, where a blank would end the
    // address. A path of "/a b" with the query "number=5" gives "/a%20b?number=5".
    QString ruta = direccion.path(QUrl::FullyEncoded);
    if (ruta.isEmpty()) ruta = QStringLiteral("/");
    if (direccion.hasQuery()) ruta += QLatin1Char('?') + direccion.query(QUrl::FullyEncoded);
    const QString host_direccion =
        direccion.port() > 0 ? direccion.host() + QLatin1Char(':') + QString::number(direccion.port()) : direccion.host();
    // Placeholders that a text does not contain are simply not found, so the same function serves
    // request lines and headers. {longitud} is the size of the body in bytes, not in characters:
    // an "ñ" in UTF-8 counts as two.
    auto llene = [&](QString s) {
        s.replace(QLatin1String("{host}"), h);
        s.replace(QLatin1String("{ruta}"), ruta);
        s.replace(QLatin1String("{host_direccion}"), host_direccion);
        s.replace(QLatin1String("{token}"), doc.token_clave);
        s.replace(QLatin1String("{sesion}"), doc.token_sesion);
        s.replace(QLatin1String("{longitud}"), QString::number(p.cuerpo.size()));
        s.replace(QLatin1String("{documento}"), doc.documento());
        return s.toUtf8();
    };
    // Without a row an ordinary request goes out with the client's own lines, while a side request
    // gets an empty list.
    if (!fila) return p.lateral ? QList<QByteArray>{} : propias;
    QList<QByteArray> out;
    // A replacing row starts the list with its own request line, and intercambio relies on that
    // when it reads the path from the first line. The test line is used only in debug mode and
    // only if the row has one. Otherwise the client's lines come first and the row's headers after
    // them.
    if (fila->reemplaza)
        out << llene(doc.modo_debug && !fila->linea_prueba.isEmpty() ? fila->linea_prueba : fila->linea);
    else
        out = propias;
    for (const QString &c : fila->cabeceras) out << llene(c);
    // One header of each name: the provider's own line replaces the client's (a repeated
    // Content-Type is refused by some servers).
    QList<QByteArray> unicas;
    // A header is dropped when a later one has the same name, ignoring case, so the last one
    // stays, in its later position. Since the row's headers were appended last, they beat the
    // client's.
    for (qsizetype i = 0; i < out.size(); ++i) {
        const qsizetype dos = out.at(i).indexOf(':');
        bool repetida = false;
        // Request lines skip the comparison, since a colon in their address would make them look
        // like a header. Lines without a colon are kept as well.
        if (dos > 0 && !out.at(i).startsWith("POST ") && !out.at(i).startsWith("GET ")) {
            const QByteArray nombre = out.at(i).left(dos).trimmed().toLower();
            for (qsizetype j = i + 1; j < out.size() && !repetida; ++j) {
                const qsizetype d2 = out.at(j).indexOf(':');
                repetida = d2 > 0 && out.at(j).left(d2).trimmed().toLower() == nombre;
            }
        }
        if (!repetida) unicas << out.at(i);
    }
    return unicas;
}

// Every request of this class goes through here. It declares the tokens as secrets, sets the
// request's defaults, works out the address if none was given, and marks the document when the
// outcome cannot be known.
ExchangeResult ProveedorFE::intercambio(const DocumentoFE &doc, const PeticionFE &p) const
{
    ExchangeCall c;
    c.secrets = p.secretos;
    // Empty tokens are left out. The rest joins the request's own secrets and is registered with
    // the log before anything is sent.
    for (const QString &s : {doc.token_clave, doc.token_empresa, doc.token_sesion})
        if (!s.isEmpty()) c.secrets << s;
    for (const QString &s : c.secrets) ExchangeLog::registerSecret(s);
    c.log = p.log.isEmpty() ? m_familia.archivo_log() : p.log;
    c.title = p.titulo;
    c.logged = p.registra;
    c.logBody = p.registra_cuerpo;
    c.logBodyText = p.cuerpo_registro;
    c.answerSecrets = p.secretos_respuesta;
    HttpRequest &r = c.request;
    r.method = p.metodo;
    r.body = p.cuerpo;
    // The settings applied before each request of the provider clients.
    r.userAgent = "Mozilla/4.0";
    r.accept = "*.*";
    // Just a starting value: a Content-Type in the provider's table row replaces it when the
    // headers are written.
    r.contentType = p.lateral ? "application/x-www-form-urlencoded" : "application/json";
    r.acceptCompressed = true;
    r.url = p.url;
    // From "POST /v2/factura HTTP/1.1" the second word, "/v2/factura", becomes the path; a line
    // without a second word leaves "/". Here the host can come only from the settings, because
    // there is no address to take it from.
    if (r.url.isEmpty()) {
        // The address is the provider's host and the path of its request line.
        const QList<QByteArray> l = lineas(doc, p, {});
        QString path = QStringLiteral("/");
        if (!l.isEmpty()) {
            const QList<QByteArray> parts = l.first().split(' ');
            if (parts.size() >= 2) path = QString::fromUtf8(parts.at(1));
        }
        r.url = QStringLiteral("https://") + host(doc.modo_debug) + path;
    }
    // doc and p are captured by reference, so this callback may run only while intercambio is
    // still on the stack, that is, during the send below.
    r.beforeHeaderSend = [this, &doc, &p](QList<QByteArray> &ls) { ls = lineas(doc, p, ls); };
    const ExchangeResult x = OutsideExchange::send(c);
    // Without an answer the request may still have reached the provider, except when no
    // connection was ever made.
    const HttpFailure f = x.response.failure;
    // A broken transfer may have happened after the provider took the document, so it counts as
    // uncertain. The three failures excluded here occur before the request is delivered. The flag
    // is only ever set in this method, not cleared, and it is written even though doc is const.
    if (!x.response.transportOk && f != HttpFailure::Address && f != HttpFailure::Connection && f != HttpFailure::Certificate)
        doc.incierto = true;
    return x;
}

// Blocks the document's point of sale after a failed send, if the configuration asks for it with
// "SI". An empty claves_bloqueo in the family means that any provider may block; otherwise the
// provider's key must be in it.
void ProveedorFE::bloqueo_punto_venta(const DocumentoFE &doc) const
{
    if (doc.punto_venta.trimmed().isEmpty() || !fdm) return;
    if (!m_familia.claves_bloqueo.isEmpty() && !m_familia.claves_bloqueo.contains(m_clave)) return;
    if (fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"),
                           QStringLiteral("BLOQUEAR EL PUNTO DE VENTA AUTOMATICAMENTE SI ERROR ENVIANDO FACTURA ELECTRONICA")) !=
        QLatin1String("SI"))
        return;
    fdm->Velmora.execute(QStringLiteral("UPDATE PUNTO_VENTA SET PTVT_BLOQFE = 'S' WHERE PTVT_ID = ?"),
                         {doc.punto_venta.trimmed().toLongLong()});
}

// Stores the code and its companion values in a single UPDATE, so they are kept together or not at
// all. True means that the row now holds this code, whether written now or already there. A
// different stored code is reported and left as it is.
bool ProveedorFE::guarde_codigo(const DocumentoFE &doc, const QString &codigo, const QString &fecha, bool estado99,
                                const std::optional<QString> &identificador, const QString &cufe_referencia) const
{
    const FamiliaFE &f = m_familia;
    QString sql = QStringLiteral("UPDATE ") + f.tabla + QStringLiteral(" SET ") + f.columna_cufe + QStringLiteral(" = ?");
    // The values are bound by position: each piece of SQL added below must append its value at the
    // same point, and the id comes last, for the WHERE.
    QVariantList params{codigo};
    if (!cufe_referencia.isEmpty() && !f.columna_cufe_referencia.isEmpty()) {
        sql += QStringLiteral(", ") + f.columna_cufe_referencia + QStringLiteral(" = ?");
        params << cufe_referencia;
    }
    // A missing identifier leaves the column untouched, whereas one that is present but empty is
    // written.
    if (identificador && !f.columna_uuid.isEmpty()) {
        sql += QStringLiteral(", ") + f.columna_uuid + QStringLiteral(" = ?");
        params << *identificador;
    }
    // A null date leaves the column out of the update; an empty but non-null one stores NULL. A
    // longer text, for example one ending in a time zone, is cut to 19 characters, and position
    // 10, between date and time, is set to a blank before parsing.
    if (!fecha.isNull() && !f.columna_fechadian.isEmpty()) {
        // The provider writes "yyyy-mm-dd hh:mm:ss" (its blank may have become "_"); a text that
        // is no date and time stores none rather than failing the update that keeps the code.
        QString t = fecha.left(19);
        if (t.size() > 10) t[10] = QLatin1Char(' ');
        const QDateTime dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        sql += QStringLiteral(", ") + f.columna_fechadian + QStringLiteral(" = ?");
        params << (dt.isValid() ? QVariant(dt) : QVariant());
    }
    if (estado99 && !f.columna_estado.isEmpty()) sql += QStringLiteral(", ") + f.columna_estado + QStringLiteral(" = 99");
    // Only a document without its code takes one: a code once stored is never replaced.
    sql += QStringLiteral(" WHERE ") + f.columna_id + QStringLiteral(" = ? AND COALESCE(TRIM(") + f.columna_cufe +
           QStringLiteral("), '') = ''");
    params << doc.id.toLongLong();
    if (fdm->Velmora.execute(sql, params) > 0) return true;
    // No row was changed, so the stored code is read to tell a repeat from a conflict. A second
    // arrival of the same code counts as success, which lets a send or a state query be repeated.
    const QString guardado = fdm->Velmora
                                 .scalar(QStringLiteral("SELECT ") + f.columna_cufe + QStringLiteral(" FROM ") + f.tabla +
                                             QStringLiteral(" WHERE ") + f.columna_id + QStringLiteral(" = ?"),
                                         {doc.id.toLongLong()})
                                 .toString()
                                 .trimmed();
    if (guardado == codigo.trimmed()) return true;
    doc.avise(f.texto_codigo_en_conflicto(doc.documento(), guardado, codigo.trimmed()));
    return false;
}

// The default claims nothing about the document: with no query of its own, a provider cannot say
// that it is registered or that it is not.
ProveedorFE::EstadoRemoto ProveedorFE::consulte(DocumentoFE &, const QString &)
{
    return EstadoRemoto::Desconocido;
}

QString ProveedorFE::nombre_proveedor(const QString &clave)
{
    return clave.isEmpty() ? QStringLiteral("de la librería") : clave;
}

QString ProveedorFE::texto_registrado(const QString &documento, const QString &, const QString &desde) const
{
    return documento + QStringLiteral(": el proveedor ") + nombre_proveedor(m_clave) +
           QStringLiteral(" ya tenía el documento de un envío anterior que no terminó (") + desde +
           QStringLiteral("); se guardó el código único que el proveedor le dio y no se envió de nuevo.");
}

// By default no answer is taken as a duplicate refusal, so envie_documento goes on to read it as
// an ordinary success or failure.
std::optional<ProveedorFE::Existente> ProveedorFE::documento_existente(const ExchangeResult &) const
{
    return std::nullopt;
}

// Handles a provider that already holds the document. It returns true only once the code is
// stored; a missing code and one of the wrong form each give a notice and false.
bool ProveedorFE::guarde_existente(DocumentoFE &doc, const Existente &e) const
{
    QString documento = m_familia.documento_electronico + QLatin1Char(' ') + doc.documento();
    documento = documento.left(1).toUpper() + documento.mid(1);
    const QString c = e.codigo.trimmed();
    if (c.isEmpty()) {
        doc.avise(documento + QStringLiteral(": el proveedor ") + nombre_proveedor(m_clave) + QStringLiteral(" ya tiene el documento (") +
                  e.texto.trimmed() +
                  QStringLiteral(") pero no devolvió su código único, que no se guardó. No se registró otro documento; el código "
                                 "único está en el portal del proveedor."));
        return false;
    }
    if (!FamiliaFE::codigo_de_forma(c)) {
        doc.avise(m_familia.texto_codigo_sin_forma(doc.documento(), c));
        return false;
    }
    // No notice is needed here: guarde_codigo has already reported the conflict when it returns
    // false.
    if (!guarde_codigo(doc, c)) return false;
    doc.avise(documento + QStringLiteral(": el proveedor ") + nombre_proveedor(m_clave) + QStringLiteral(" ya tenía el documento (") +
              e.texto.trimmed() + QStringLiteral("); se guardó el código único que tiene registrado y no se registró otro documento."));
    return true;
}

ExchangeResult ProveedorFE::consulta_estado(const DocumentoFE &doc) const
{
    // Kind "Estado" on the side client selects the state rows of the table, where the provider has
    // one.
    PeticionFE p;
    p.clase = QStringLiteral("Estado");
    p.lateral = true;
    p.metodo = "GET";
    // Drops the first word of the sending title and keeps the rest, so "Enviar factura " would
    // become "Consultar estado factura " followed by prefix and number.
    p.titulo = QStringLiteral("Consultar estado ") + m_familia.titulo_envio.section(QLatin1Char(' '), 1) + doc.prefijo + doc.numero;
    QUrl u(doc.url_proveedor.trimmed());
    // Replaces whatever query the configured address had. The number is percent-encoded so that a
    // character such as "&" in it does not start another parameter.
    u.setQuery(QStringLiteral("number=") + QString::fromLatin1(QUrl::toPercentEncoding(doc.documento())));
    p.url = u.toString();
    return intercambio(doc, p);
}

// Asks the provider for the document and settles its state. Only a 404, or a good answer without a
// code, counts as not registered; other failures and codes of a wrong form stay unknown, because
// doubt must not pass for absence. The provider needs its own lea_respuesta, since the default
// never finds a code.
ProveedorFE::EstadoRemoto ProveedorFE::consulte_por_estado(DocumentoFE &doc)
{
    if (doc.url_proveedor.trimmed().isEmpty()) return EstadoRemoto::Desconocido;
    const ExchangeResult r = consulta_estado(doc);
    if (r.status() == 404) return EstadoRemoto::NoRegistrado;
    if (!r.ok()) return EstadoRemoto::Desconocido;
    const QString codigo = lea_respuesta(QString::fromUtf8(r.response.body)).codigo.trimmed();
    if (codigo.isEmpty()) return EstadoRemoto::NoRegistrado;
    if (!FamiliaFE::codigo_de_forma(codigo)) {
        doc.avise(m_familia.texto_codigo_sin_forma(doc.documento(), codigo));
        return EstadoRemoto::Desconocido;
    }
    // Registered is reported only when the code is also stored here; a conflict with another
    // stored code leaves the state unknown.
    return guarde_codigo(doc, codigo) ? EstadoRemoto::Registrado : EstadoRemoto::Desconocido;
}

QList<DocumentoProveedorFE> ProveedorFE::documentos() const
{
    return {};
}

// The first entry for the family's document type wins. Without one the result is a default entry,
// which has no compositor, so documento_compuesto gives an empty text.
DocumentoProveedorFE ProveedorFE::documento_familia() const
{
    for (const DocumentoProveedorFE &d : documentos())
        if (d.tipo_documento == m_familia.tipo_documento) return d;
    return {};
}

QString ProveedorFE::documento_compuesto(const DocumentoFE &doc) const
{
    const DocumentoProveedorFE d = documento_familia();
    return d.compositor ? d.compositor(doc) : QString();
}

// The two parts are joined as they are, so a slash between them has to come from one of them.
QString ProveedorFE::direccion(const DocumentoFE &doc) const
{
    return doc.url_proveedor + documento_familia().recurso;
}

// An empty answer has neither a refusal nor a code, which envie_documento treats as a success
// without a code and marks as uncertain.
RespuestaFE ProveedorFE::lea_respuesta(const QString &) const
{
    return {};
}

QString ProveedorFE::texto_falla(const ExchangeResult &r) const
{
    return Tfdm::Htmldecode(r.ok() ? r.answer() : r.report());
}

// The rules are tried in order and the first that fits gives the text. A rule with a status looks
// only at the status; one with status 0 cuts out what stands between its two marks. If none fits,
// the whole answer is returned.
QString ProveedorFE::texto_por_reglas(const QList<ReglaErrorFE> &reglas, int estado, const QString &respuesta)
{
    for (const ReglaErrorFE &r : reglas) {
        if (r.estado != 0) {
            if (r.estado == estado) return r.texto;
            continue;
        }
        // With the marks "msg=" and ";", the answer "a;msg=bad;x" gives i = 2, desde = 6 and j =
        // 9, hence "bad". The end mark is searched from desde on, so the earlier ";" is not taken.
        const int i = respuesta.indexOf(r.inicio);
        if (i < 0) continue;
        const int desde = i + r.inicio.size();
        const int j = respuesta.indexOf(r.fin, desde);
        // A text whose end mark is missing runs to the end of the answer.
        return j < 0 ? respuesta.mid(desde) : respuesta.mid(desde, j - desde);
    }
    return respuesta;
}

QString ProveedorFE::texto_falla_por_reglas(const QList<ReglaErrorFE> &reglas, const ExchangeResult &r)
{
    // Without an answer a status of its own text keeps it (a bad gateway with an empty body);
    // otherwise the transport's reason is the text.
    if (r.response.body.trimmed().isEmpty()) {
        // With no text to search only the status rules can apply, and the test against 0 keeps the
        // mark rules out.
        for (const ReglaErrorFE &g : reglas)
            if (g.estado != 0 && g.estado == r.status()) return g.texto;
        return r.report();
    }
    return texto_por_reglas(reglas, r.status(), r.answer());
}

QByteArray ProveedorFE::cuerpo(const QString &documento) const
{
    return documento.toUtf8();
}

// A three-part key names the provider's own setting; failing that, the common setting is used if
// the entry asks for it. In other cases the document keeps the address it came with. A blank
// setting overwrites that address, and envie_compuesto then stops before sending.
void ProveedorFE::tome_direccion_configurada(DocumentoFE &doc) const
{
    const DocumentoProveedorFE d = documento_familia();
    if (!fdm) return;
    if (d.clave_direccion.size() == 3)
        doc.url_proveedor = fdm->configuracion(d.clave_direccion.at(0), d.clave_direccion.at(1), d.clave_direccion.at(2)).trimmed();
    else if (d.direccion_configurada)
        doc.url_proveedor = fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"),
                                               QStringLiteral("URL WEBSERVICE FACTURA ELECTRONICA"))
                                .trimmed();
}

// The flag is set even when the family shows no notice, so a caller can still tell this case from
// a failed send.
void ProveedorFE::avise_sin_direccion(const DocumentoFE &doc) const
{
    doc.sin_direccion = true;
    if (m_familia.avisa_sin_direccion) doc.avise(m_familia.texto_sin_direccion(m_clave, doc.documento()));
}

// The address is taken first, and the document is composed before the address is tested, so the
// compositor runs even when nothing is sent.
void ProveedorFE::envie_compuesto(DocumentoFE &doc, bool registra_cuerpo)
{
    tome_direccion_configurada(doc);
    const QString cuerpo = documento_compuesto(doc);
    if (doc.url_proveedor.isEmpty()) { // composed, nothing sent, logged or stored
        avise_sin_direccion(doc);
        return;
    }
    // The local text hides the method of the same name, hence this->.
    envie_documento(doc, direccion(doc), this->cuerpo(cuerpo), registra_cuerpo);
}

// Sends one document and returns true only if its code ends up stored. The answer is checked in a
// fixed order: duplicate refusal, provider's rejection, code of a wrong form, valid code, and last
// a success without a code.
bool ProveedorFE::envie_documento(DocumentoFE &doc, const QString &url, const QByteArray &cuerpo, bool registra_cuerpo)
{
    PeticionFE p;
    const QString titulo = documento_familia().titulo;
    p.titulo = (titulo.isEmpty() ? m_familia.titulo_envio : titulo) + doc.prefijo + doc.numero;
    p.url = url;
    p.cuerpo = cuerpo;
    p.registra_cuerpo = registra_cuerpo;
    // The duplicate check comes before r.ok() because a provider may refuse the repeat with an
    // error status, which would otherwise be reported as a failure and could block the point of
    // sale.
    const ExchangeResult r = intercambio(doc, p);
    // A provider that refuses a second send of a document it holds: its code, never a failure.
    if (const std::optional<Existente> e = documento_existente(r)) return guarde_existente(doc, *e);
    if (r.ok()) {
        const RespuestaFE a = lea_respuesta(QString::fromUtf8(r.response.body));
        // A rejection inside a successful answer is a definite outcome: the document is not marked
        // as uncertain and the point of sale is not blocked.
        if (a.rechazo) {
            doc.avise(*a.rechazo);
            return false;
        }
        if (!a.codigo.trimmed().isEmpty() && !FamiliaFE::codigo_de_forma(a.codigo.trimmed())) {
            // A code of another form is no code of this document: reported, not stored.
            doc.avise(m_familia.texto_codigo_sin_forma(doc.documento(), a.codigo.trimmed()));
            return false;
        }
        if (!a.codigo.trimmed().isEmpty())
            return guarde_codigo(doc, a.codigo.trimmed(), a.fecha.value_or(QString()), false, a.identificador);
        // A success without a code, or one that cannot be read: the provider may hold the
        // document, so the outcome is unknown and the next opening settles it before any resend.
        doc.incierto = true;
        doc.avise(m_familia.texto_sin_codigo(doc.documento(), texto_falla(r)));
        return false;
    }
    // Only this branch, an exchange that was not successful, can block the point of sale.
    doc.avise(texto_falla(r));
    bloqueo_punto_venta(doc);
    return false;
}

// The family's folder text is put directly before the document's name, so a separator between them
// must be part of that text.
QString ProveedorFE::archivo_documento(const DocumentoFE &doc) const
{
    return AppPath::join(carpeta_aplicacion(), m_familia.carpeta + doc.documento() + QStringLiteral(".XML"));
}

bool ProveedorFE::escriba_documento(const DocumentoFE &doc, const QString &ruta, const QString &texto) const
{
    // The family's folder is made when the installation has none yet.
    QDir().mkpath(QFileInfo(ruta).path());
    QFile file(ruta);
    // The flush belongs to the test: write may only fill the buffer, and a full disk then shows up
    // when it is emptied. An existing file is overwritten.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(texto.toUtf8()) >= 0 && file.flush()) return true;
    doc.avise(QStringLiteral("No se pudo escribir el archivo %1 de %2 %3: %4. No se envió.")
                  .arg(ruta, m_familia.documento_electronico, doc.documento(), file.errorString()));
    return false;
}

// Stores the file's bytes in the family's column, over any earlier content. A file that cannot be
// opened, or a family without that column, ends here with no notice.
void ProveedorFE::guarde_representacion(const DocumentoFE &doc, const QString &pdf) const
{
    QFile f(pdf);
    if (!f.open(QIODevice::ReadOnly) || m_familia.columna_repgra.isEmpty()) return;
    fdm->Velmora.execute(QStringLiteral("UPDATE ") + m_familia.tabla + QStringLiteral(" SET ") + m_familia.columna_repgra +
                             QStringLiteral(" = ? WHERE ") + m_familia.columna_id + QStringLiteral(" = ?"),
                         {f.readAll(), doc.id.toLongLong()});
}

// Without the main window object the folder of the exchange log serves as the base.
QString ProveedorFE::carpeta_aplicacion()
{
    if (principal) return principal->Diraplicacion_silenciosa();
    return ExchangeLog::folder();
}

const QStringList &ProveedorFE::claves_otros_caminos()
{
    static const QStringList k{QStringLiteral("SI"),     QStringLiteral("CARVAJAL"),  QStringLiteral("DATAICO"),
                               QStringLiteral("DIANVELMORA"), QStringLiteral("PLEMSI"), QStringLiteral("YABI"),
                               QStringLiteral("FACTURA1"), QStringLiteral("DISPAPELES"), QStringLiteral("FACTURATECH")};
    return k;
}

// Decided by exclusion: a key that is not in the list above belongs to the library, the empty key
// included. A provider with a class of its own therefore needs its key in that list, or it falls
// back to the library when its factory is not registered.
bool ProveedorFE::es_biblioteca(const QString &clave)
{
    return !claves_otros_caminos().contains(clave);
}

// Registering a key again replaces its factory. The empty key is the one under which crear looks
// for the library's provider.
void ProveedorFE::registrar(const QString &clave, Fabrica fabrica)
{
    fabricas().insert(clave, std::move(fabrica));
}

// An exact key wins, even over the library. "PLEMSI" without a factory gives null because it is in
// the list of other paths, while an unlisted key goes to the library's factory. Callers must check
// for null, which is also the result when no library is registered.
std::unique_ptr<ProveedorFE> ProveedorFE::crear(const FamiliaFE &familia, const QString &clave)
{
    auto it = fabricas().constFind(clave);
    if (it != fabricas().constEnd()) return it.value()(familia);
    if (es_biblioteca(clave)) {
        auto b = fabricas().constFind(QString());
        if (b != fabricas().constEnd()) return b.value()(familia);
    }
    return nullptr;
}
