/*
 * Sends electronic documents to a SOAP provider in three steps: the XML is uploaded in Base64, the
 * state of the resulting transaction is asked, and once it is accepted the document's code is
 * downloaded and stored. A table keyed by document type supplies operation names, log titles and
 * logging flags, and its soporte mark splits the work into two conversations, each with its own
 * request builder and its own test of success. A transaction saved in the document's row links one
 * send to the next, so an upload still pending is asked about before another is made. The consult
 * methods settle a send whose outcome was lost, and they claim a result only when the answers
 * prove it. The written XML file is removed only after the code has been stored.
 */
#include "einvoice/caminofacturatech.h"
#include "einvoice/compositoresfe.h"
#include "platform/apppath.h"
#include "platform/appsettings.h"
#include "platform/exchangelog.h"
#include "platform/textwriters.h"
#include "shell/dm.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

namespace {
// Runs during static initialisation, so the factory is registered without any explicit call; the
// constant exists only to give the lambda a place to run.
const bool registrado = [] {
    ProveedorFE::registrar(QStringLiteral("FACTURATECH"), [](const FamiliaFE &f) { return std::make_unique<CaminoFacturatechFE>(f); });
    return true;
}();
} // namespace

// Gives the password in the form the service takes: lowercase SHA-256 hex of its UTF-8 bytes. A
// value of exactly 64 hex digits counts as already hashed and passes unchanged, so applying this
// twice gives the same result as once. An empty password stays empty instead of becoming the hash
// of nothing.
QString CaminoFacturatechFE::clave_servicio(const QString &clave)
{
    static const QRegularExpression hash(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    if (clave.isEmpty() || hash.match(clave).hasMatch()) return clave;
    return QString::fromLatin1(QCryptographicHash::hash(clave.toUtf8(), QCryptographicHash::Sha256).toHex());
}

CaminoFacturatechFE::CaminoFacturatechFE(const FamiliaFE &familia) : ProveedorFE(familia, QStringLiteral("FACTURATECH")) {}

// Builds the request body shared by both conversations: one operation element in a "urn:"
// namespace, holding username, password and then the given elements in list order. The namespace
// is a parameter separate from the request's URL because the two can differ.
QString CaminoFacturatechFE::sobre(const QString &operacion, const QString &direccion, const QString &usuario, const QString &clave,
                                   const QList<QPair<QString, QString>> &elementos)
{
    // Only the value is escaped; the name goes in as it is and must be a valid XML name. Both are
    // passed in a single arg call, so a "%1" inside a password or value is not taken for a
    // placeholder.
    const auto e = [](const QString &n, const QString &v) {
        return QStringLiteral(" <%1>%2</%1>").arg(n, XmlWriter::escape(v));
    };
    QString c = QStringLiteral("<%1 xmlns=\"urn:%2\">").arg(operacion, XmlWriter::escapeAttribute(direccion));
    c += e(QStringLiteral("username"), usuario) + e(QStringLiteral("password"), clave);
    for (const auto &x : elementos) c += e(x.first, x.second);
    c += QStringLiteral(" </%1>").arg(operacion);
    return Soap::envelope(c, QStringLiteral(" "));
}

// Pairs each document type with the function that composes its XML. A type added here also needs a
// row in operaciones, which otherwise answers with a default set carrying no type-specific titles
// or flags.
QList<DocumentoProveedorFE> CaminoFacturatechFE::documentos() const
{
    return {{31, &ComposicionFE::factura_facturatech},
            {33, &ComposicionFE::nota_credito_facturatech, QString(), QStringLiteral("cufe"), QStringLiteral("Enviar DEVOLUCION ")},
            // The customer notes go to the installation's service address.
            {41, &ComposicionFE::nota_cliente_facturatech, QString(), QStringLiteral("cufe"), QStringLiteral("Enviar Nota Debito "), true},
            {42, &ComposicionFE::nota_cliente_facturatech, QString(), QStringLiteral("cufe"), QStringLiteral("Enviar Nota Credito "), true},
            {21, &ComposicionFE::documento_soporte_facturatech},
            {24, &ComposicionFE::documento_soporte_facturatech},
            {52, &ComposicionFE::documento_soporte_facturatech},
            {51, &ComposicionFE::documento_soporte_facturatech}};
}

// Finds the conversation settings for the family's document type. The table is built once, on the
// first call, and callers receive a copy they may alter, as descargue_soporte and envie_soporte
// do.
CaminoFacturatechFE::OperacionesSoap CaminoFacturatechFE::operaciones(const FamiliaFE &familia)
{
    static const QList<OperacionesSoap> tabla = [] {
        // Invoices, and the notes below, set no operation names, so they use the defaults of
        // OperacionesSoap.
        OperacionesSoap facturas;
        facturas.tipo_documento = 31;
        facturas.titulo_estado = QStringLiteral("TokenID FACTURA ");
        facturas.titulo_codigo = QStringLiteral("Descarga CUFE FACTURA ");
        OperacionesSoap notas;
        notas.tipo_documento = 33;
        notas.titulo_estado = QStringLiteral("TokenID DEVOLUCION ");
        notas.titulo_codigo = QStringLiteral("Descarga CUFE DEVOLUCION ");
        // pida copies these two flags into the request: registra_cuerpos becomes registra_cuerpo
        // and registra_estado becomes registra, the latter for the state request.
        notas.registra_cuerpos = notas.registra_estado = false;
        QList<OperacionesSoap> t{facturas, notas};
        // The purchase-side documents: their own service and conversation.
        for (int tipo : {21, 24, 52, 51}) {
            OperacionesSoap ds;
            ds.tipo_documento = tipo;
            ds.soporte = true;
            ds.subida = QStringLiteral("uploadDocument");
            ds.estado = QStringLiteral("documentStatus");
            const bool nota = tipo == 52 || tipo == 51;
            ds.titulo_subida = tipo == 24 ? QStringLiteral("Enviar NOTADS ") : QStringLiteral("Enviar DS ");
            ds.titulo_estado = tipo == 24 ? QStringLiteral("TokenID NOTADS ") : QStringLiteral("TokenID DS ");
            // The grouping differs from the titles above: here 24 goes with 52, while for the
            // upload and the state 24 stands alone.
            ds.titulo_codigo = tipo == 24 || tipo == 52 ? QStringLiteral("Descarga CUDS Nota doc soporte ")
                                                        : QStringLiteral("Descarga CUDS doc soporte ");
            // Type 21 keeps the default code operation and its default parameter names; 24, 52 and
            // 51 switch all three together, since downloadCUDS takes "prefix" and "number".
            if (tipo != 21) {
                ds.codigo = QStringLiteral("downloadCUDS");
                ds.prefijo_codigo = QStringLiteral("prefix");
                ds.numero_codigo = QStringLiteral("number");
            }
            // The upload and state requests use clase and the code download uses clase_lateral.
            // Type 52, for example, sends with "NotaDS" but downloads with "DS", while 51 uses
            // "NotaDS" for both.
            ds.clase = nota ? QStringLiteral("NotaDS") : QString();
            ds.clase_lateral = tipo == 51 ? QStringLiteral("NotaDS") : QStringLiteral("DS");
            // For 51 a state that is not authorised is told by its message alone, without the code
            // in front.
            ds.estado_por_mensaje = tipo == 51;
            t << ds;
        }
        for (int tipo : {41, 42}) {
            OperacionesSoap cliente;
            cliente.tipo_documento = tipo;
            cliente.titulo_estado = tipo == 41 ? QStringLiteral("TokenID Nota Debito ") : QStringLiteral("TokenID Nota Credito ");
            cliente.titulo_codigo = tipo == 41 ? QStringLiteral("Descarga CUFE Nota Debito ") : QStringLiteral("Descarga CUFE Nota Credito ");
            // Makes pida take its namespace from espacio_fijo instead of the service address; the
            // request still goes to the address.
            cliente.espacio_fijo = true;
            cliente.registra_cuerpos = cliente.registra_estado = false;
            t << cliente;
        }
        return t;
    }();
    for (const OperacionesSoap &o : tabla)
        if (o.tipo_documento == familia.tipo_documento) return o;
    // An unlisted type gets default values, not an error.
    return {};
}

// Builds the namespace for the customer notes from a host name and a fixed path. The family's host
// for the current mode comes first; the document's own address is used only when that is empty.
QString CaminoFacturatechFE::espacio_fijo(const DocumentoFE &doc) const
{
    QString h = host(doc.modo_debug);
    if (h.isEmpty()) {
        // QUrl gives -1 when the address names no port, so the port is added only if written out:
        // host "servidor" with port 8443 gives "servidor:8443", without one just "servidor".
        const QUrl u(doc.url_proveedor.trimmed());
        h = u.port() > 0 ? u.host() + QLatin1Char(':') + QString::number(u.port()) : u.host();
    }
    return QStringLiteral("https://") + h + QStringLiteral("/v2/demo/");
}

// Request builder of the invoice conversation, used for upload, state and code. It composes the
// envelope twice, once to send and once for the log, so any change to the elements must reach
// both.
ExchangeResult CaminoFacturatechFE::pida(const DocumentoFE &doc, const QString &titulo, const QString &operacion,
                                         const QList<QPair<QString, QString>> &elementos, bool lateral, bool registra, bool anota) const
{
    PeticionFE p;
    p.registra = anota;
    // The title carries the number as stored, while the code request sends it without leading
    // zeros.
    p.titulo = titulo + doc.prefijo + doc.numero;
    p.url = doc.url_proveedor;
    p.lateral = lateral;
    const QString clave = clave_servicio(doc.token_clave);
    // The hashed form is what travels in the body, so that is the value registered as secret,
    // before the exchange takes place.
    if (!clave.isEmpty()) ExchangeLog::registerSecret(clave);
    const QString espacio = operaciones(familia()).espacio_fijo ? espacio_fijo(doc) : doc.url_proveedor;
    p.cuerpo = sobre(operacion, espacio, doc.token_empresa, clave, elementos).toUtf8();
    p.registra_cuerpo = registra;
    // The log keeps the body with an empty password.
    p.cuerpo_registro = sobre(operacion, espacio, doc.token_empresa, QString(), elementos).toUtf8();
    return intercambio(doc, p);
}

// The settings come from the caller, so the state request follows the same logging flags as the
// upload that preceded it.
ExchangeResult CaminoFacturatechFE::pida_estado(const DocumentoFE &doc, const OperacionesSoap &op, const QString &transaccion) const
{
    return pida(doc, op.titulo_estado, op.estado, {{QStringLiteral("transaccionID"), transaccion}}, false, op.registra_cuerpos,
                op.registra_estado);
}

// Asks by prefix and number, not by transaction. This is why a code can still be fetched when no
// transaction is known, and why the saved one can be cleared before the download.
ExchangeResult CaminoFacturatechFE::pida_codigo(const DocumentoFE &doc) const
{
    const OperacionesSoap op = operaciones(familia());
    return pida(doc, op.titulo_codigo, op.codigo,
                {{QStringLiteral("prefijo"), doc.prefijo}, {QStringLiteral("folio"), ComposicionFE::sin_ceros(doc.numero)}}, true, false);
}

// Finds out whether the provider holds the document after a send with no known outcome.
// NoRegistrado is returned only on evidence that it does not; a failed exchange, an unclear answer
// or a code that could not be stored gives Desconocido, so doubt is not reported as absence.
ProveedorFE::EstadoRemoto CaminoFacturatechFE::consulte(DocumentoFE &doc, const QString &transaccion)
{
    if (operaciones(familia()).soporte) return consulte_soporte(doc, operaciones(familia()), transaccion);
    tome_direccion_configurada(doc);
    if (doc.url_proveedor.isEmpty()) return EstadoRemoto::Desconocido;
    const OperacionesSoap op = operaciones(familia());
    if (!transaccion.isEmpty()) {
        const ExchangeResult estado = pida_estado(doc, op, transaccion);
        if (!estado.ok()) return EstadoRemoto::Desconocido;
        const QString e = AnswerReader::xmlElement(estado.answer(), QStringLiteral("status"));
        // An answer without a status says nothing about the upload, so it must not be read as a
        // refusal.
        if (e.isEmpty()) return EstadoRemoto::Desconocido;
        // An upload the provider did not sign was refused: the document goes again.
        if (e != QLatin1String("SIGNED_XML")) return EstadoRemoto::NoRegistrado;
    }
    const ExchangeResult codigo = pida_codigo(doc);
    if (!codigo.ok()) return EstadoRemoto::Desconocido;
    const QString cufe = AnswerReader::xmlElement(codigo.answer(), QStringLiteral("resourceData")).trimmed();
    // The same empty code means two things. Without a transaction, it shows the provider has no
    // such document; after a signed upload it contradicts the state just read, so the outcome
    // stays unknown.
    if (cufe.isEmpty()) return transaccion.isEmpty() ? EstadoRemoto::NoRegistrado : EstadoRemoto::Desconocido;
    if (!FamiliaFE::codigo_de_forma(cufe)) {
        doc.avise(familia().texto_codigo_sin_forma(doc.documento(), cufe));
        return EstadoRemoto::Desconocido;
    }
    if (!guarde_codigo(doc, cufe)) return EstadoRemoto::Desconocido;
    QFile::remove(archivo_documento(doc));
    return EstadoRemoto::Registrado;
}

// Reads the transaction left by an earlier upload; empty when the family has no column for it or
// the row holds null. Table and column names are joined into the text because SQL parameters can
// bind values but not identifiers; the id is bound.
QString CaminoFacturatechFE::transaccion_guardada(const DocumentoFE &doc) const
{
    const FamiliaFE &f = familia();
    if (f.columna_uuid.isEmpty()) return {};
    return fdm->Velmora
        .scalar(QStringLiteral("SELECT ") + f.columna_uuid + QStringLiteral(" FROM ") + f.tabla + QStringLiteral(" WHERE ") + f.columna_id +
                    QStringLiteral(" = ?"),
                {doc.id.toLongLong()})
        .toString()
        .trimmed();
}

// Saves the transaction, or clears it to null when given an empty text. For a family without the
// column nothing is remembered, so each send goes straight to a new upload.
void CaminoFacturatechFE::guarde_transaccion(const DocumentoFE &doc, const QString &transaccion) const
{
    const FamiliaFE &f = familia();
    if (f.columna_uuid.isEmpty()) return;
    fdm->Velmora.execute(QStringLiteral("UPDATE ") + f.tabla + QStringLiteral(" SET ") + f.columna_uuid + QStringLiteral(" = ? WHERE ") +
                             f.columna_id + QStringLiteral(" = ?"),
                         {transaccion.isEmpty() ? QVariant() : QVariant(transaccion), doc.id.toLongLong()});
}

// Last step of the invoice conversation: true only when the code was stored and the file removed.
// On every other ending the file at ruta stays.
bool CaminoFacturatechFE::descargue(DocumentoFE &doc, const QString &ruta)
{
    const FamiliaFE &f = familia();
    const ExchangeResult codigo = pida_codigo(doc);
    if (!codigo.ok()) {
        doc.avise(texto_falla(codigo));
        return false;
    }
    const QString cufe = AnswerReader::xmlElement(codigo.answer(), QStringLiteral("resourceData")).trimmed();
    if (!cufe.isEmpty() && !FamiliaFE::codigo_de_forma(cufe)) {
        doc.avise(f.texto_codigo_sin_forma(doc.documento(), cufe)); // reported, not stored; the file stays
        return false;
    }
    if (!cufe.isEmpty()) {
        // Storing comes before deleting: if the store fails, the document's file is still there.
        if (!guarde_codigo(doc, cufe)) return false;
        QFile::remove(ruta);
        return true;
    }
    // No code came back: the provider's own error is preferred, decoded from its HTML entities,
    // and the family's general text is used when there is none.
    const QString error_codigo = AnswerReader::xmlElement(codigo.answer(), QStringLiteral("error"));
    doc.avise(!error_codigo.isEmpty() ? QStringLiteral("Error consultando CUFE:") + Tfdm::Htmldecode(error_codigo)
                                      : f.texto_sin_codigo(doc.documento(), texto_falla(codigo)));
    return false;
}

// Sends an invoice or note from composition to stored code, telling the user at each point where
// it stops. The file is written before any request, and a failed write ends the send with nothing
// uploaded.
void CaminoFacturatechFE::enviar(DocumentoFE &doc)
{
    const FamiliaFE &f = familia();
    const OperacionesSoap op = operaciones(f);
    if (op.soporte) {
        envie_soporte(doc, op);
        return;
    }
    tome_direccion_configurada(doc);
    const QString xml = documento_compuesto(doc);
    const QString ruta = archivo_documento(doc);
    if (!escriba_documento(doc, ruta, xml)) return;
    if (doc.url_proveedor.isEmpty()) { // written, nothing sent or logged
        avise_sin_direccion(doc);
        return;
    }

    const auto estado_de = [&](const QString &transaccion) { return pida_estado(doc, op, transaccion); };
    // An earlier upload not signed when it was asked for: asked again before uploading anew. Signed,
    // its code is downloaded; unanswered, nothing is uploaded; any other state uploads again.
    const QString anterior = transaccion_guardada(doc);
    if (!anterior.isEmpty()) {
        const ExchangeResult estado = estado_de(anterior);
        if (!estado.ok()) {
            doc.avise(texto_falla(estado));
            return;
        }
        if (AnswerReader::xmlElement(estado.answer(), QStringLiteral("status")) == QLatin1String("SIGNED_XML")) {
            // A signed upload has nothing left to ask by transaction, so only the download remains
            // and a second upload is avoided.
            guarde_transaccion(doc, QString());
            descargue(doc, ruta);
            return;
        }
    }

    // Upload.
    const QString titulo = documento_familia().titulo;
    // The document type's own title is used if it has one, else the family's. The Base64 is taken
    // over the UTF-8 bytes of the same text that was written to the file.
    const ExchangeResult subida = pida(doc, titulo.isEmpty() ? f.titulo_envio : titulo, op.subida,
                                       {{QStringLiteral("xmlBase64"), QString::fromLatin1(xml.toUtf8().toBase64())}}, false,
                                       op.registra_cuerpos);
    // bloqueo_punto_venta is called for a failed upload exchange only; failures of the later state
    // or code requests are just told.
    if (!subida.ok()) {
        doc.avise(texto_falla(subida));
        bloqueo_punto_venta(doc);
        return;
    }
    // Returns before any new transaction is saved, so one kept from an earlier upload stays as it
    // was.
    const QString error = AnswerReader::xmlElement(subida.answer(), QStringLiteral("error"));
    if (!error.isEmpty()) {
        doc.avise(Tfdm::Htmldecode(error));
        return;
    }
    const QString transaccion = AnswerReader::xmlElement(subida.answer(), QStringLiteral("transaccionID"));
    // The upload's own identifier goes with the claim (a lost outcome is asked for by it) and
    // with the document (an upload not yet signed is asked for at the next opening).
    if (doc.anote_identificador && !transaccion.isEmpty()) doc.anote_identificador(transaccion);
    if (!transaccion.isEmpty()) guarde_transaccion(doc, transaccion);

    // State.
    const ExchangeResult estado = estado_de(transaccion);
    if (!estado.ok()) {
        doc.avise(texto_falla(estado));
        return;
    }
    const QString e = AnswerReader::xmlElement(estado.answer(), QStringLiteral("status"));
    // Stopping here leaves the transaction saved, which is what lets the next send begin with its
    // state.
    if (e != QLatin1String("SIGNED_XML")) {
        // An answer without a state (garbage) is told by its text.
        doc.avise(e.isEmpty() ? f.texto_sin_codigo(doc.documento(), texto_falla(estado)) : Tfdm::Htmldecode(e));
        return;
    }

    // Code; the upload is signed, its transaction needs no more asking.
    guarde_transaccion(doc, QString());
    descargue(doc, ruta);
}

// The support documents have an address setting of their own. Empty without a data module, which
// callers treat as no address.
QString CaminoFacturatechFE::direccion_soporte()
{
    return fdm ? fdm->configuracion(QStringLiteral("CXPAGAR"), QStringLiteral("DOCUMENTOS"), QStringLiteral("URL WEBSERVICE DOCUMENTO SOPORTE"))
                     .trimmed()
               : QString();
}

// Namespace for the upload and for downloadCUDS: the configured value, or the service address when
// the setting is blank. State requests use the address itself.
QString CaminoFacturatechFE::espacio_soporte(const QString &direccion)
{
    const QString e = AppSettings::value(clave_espacio_soporte()).toString().trimmed();
    return e.isEmpty() ? direccion : e;
}

// The sentence that envie_soporte compares whole with the provider's message. Prefix "DS" and
// number "000045" give "El comprobante DS45 ha sido autorizado"; a change of wording or spacing
// here would stop the code from being fetched.
QString CaminoFacturatechFE::texto_autorizado(const DocumentoFE &doc)
{
    return QStringLiteral("El comprobante ") + doc.prefijo + ComposicionFE::sin_ceros(doc.numero) + QStringLiteral(" ha sido autorizado");
}

// Counterpart of pida for the support documents. The caller chooses the namespace, since it varies
// by operation, and the answer's class, which varies by document type.
ExchangeResult CaminoFacturatechFE::pida_soporte(const DocumentoFE &doc, const QString &titulo, const QString &operacion,
                                                 const QString &espacio, const QList<QPair<QString, QString>> &elementos, bool lateral,
                                                 const QString &clase) const
{
    PeticionFE p;
    p.clase = clase;
    p.lateral = lateral;
    p.titulo = titulo + doc.prefijo + doc.numero;
    p.url = doc.url_proveedor;
    // The service takes the password's SHA-256, as the invoice service does; the bodies are not logged.
    p.cuerpo = sobre(operacion, espacio, doc.token_empresa, clave_servicio(doc.token_clave), elementos).toUtf8();
    p.registra_cuerpo = false;
    return intercambio(doc, p);
}

ExchangeResult CaminoFacturatechFE::estado_soporte(const DocumentoFE &doc, const OperacionesSoap &op, const QString &transaccion) const
{
    return pida_soporte(doc, op.titulo_estado, op.estado, doc.url_proveedor, {{QStringLiteral("transaccionID"), transaccion}}, false, op.clase);
}

namespace {
// Trims the element's text, so blanks or line breaks around a value do not spoil comparisons such
// as the one with "200".
QString valor_soap(const ExchangeResult &r, const char *elemento)
{
    return AnswerReader::xmlElement(r.answer(), QLatin1String(elemento)).trimmed();
}
} // namespace

// Fetches and stores the code of a support document; true only when it was stored. The request
// carries prefix and number in either case: por_numero only forces downloadCUDS in place of the
// type's own operation, which matters for type 21. avisa_vacio set to false silences just the
// answer that has neither code nor error.
bool CaminoFacturatechFE::descargue_soporte(DocumentoFE &doc, const OperacionesSoap &op, bool por_numero, const QString &ruta, bool avisa_vacio)
{
    const FamiliaFE &f = familia();
    // The kind's own download, or downloadCUDS (prefix, number) under the service's fixed namespace;
    // the invoice's getCUFEFile (prefijo, folio) goes under the configured address.
    OperacionesSoap o = op;
    // The changes go to the local copy, so the caller's settings keep their own operation and
    // title.
    if (por_numero) {
        o.codigo = QStringLiteral("downloadCUDS");
        o.prefijo_codigo = QStringLiteral("prefix");
        o.numero_codigo = QStringLiteral("number");
        o.titulo_codigo = QStringLiteral("Descarga CUDS doc soporte ");
    }
    const QString espacio = o.codigo == QLatin1String("downloadCUDS") ? espacio_soporte(doc.url_proveedor) : doc.url_proveedor;
    const ExchangeResult r =
        pida_soporte(doc, o.titulo_codigo, o.codigo, espacio,
                     {{o.prefijo_codigo, doc.prefijo}, {o.numero_codigo, ComposicionFE::sin_ceros(doc.numero)}}, true, o.clase_lateral);
    // Told even when avisa_vacio is false: consulte_soporte relies on this notice to tell a failed
    // exchange from a missing document.
    if (!r.ok()) {
        doc.avise(texto_falla(r));
        return false;
    }
    const QString cuds = valor_soap(r, "resourceData");
    if (cuds.isEmpty()) {
        const QString error = valor_soap(r, "error");
        // An answer with neither the code nor an error is told too: nothing was stored.
        if (!error.isEmpty())
            doc.avise(QStringLiteral("Error consultando CUDS:") + error);
        else if (avisa_vacio)
            doc.avise(f.texto_sin_codigo(doc.documento(), texto_falla(r)));
        return false;
    }
    if (!FamiliaFE::codigo_de_forma(cuds)) {
        doc.avise(f.texto_codigo_sin_forma(doc.documento(), cuds));
        return false;
    }
    if (!guarde_codigo(doc, cuds)) return false;
    QFile::remove(ruta);
    return true;
}

// Send for the support documents. Success is a "code" of "200" here, not a signed status, and an
// accepted upload may come back without a transaction when the document was signed earlier; that
// case is handled at the end.
void CaminoFacturatechFE::envie_soporte(DocumentoFE &doc, const OperacionesSoap &op)
{
    const FamiliaFE &f = familia();
    doc.url_proveedor = direccion_soporte();
    // Composed whole before the file is written: a document that cannot be composed leaves no file.
    const QString xml = documento_compuesto(doc);
    const QString ruta = archivo_documento(doc);
    if (!escriba_documento(doc, ruta, xml)) return;
    if (doc.url_proveedor.isEmpty()) { // written, nothing sent
        doc.sin_direccion = true;
        doc.avise(f.texto_sin_direccion(clave(), doc.documento()));
        return;
    }
    // Words for a state that is not "200". Code "99" with message "En proceso" gives "99 En
    // proceso", or just "En proceso" for type 51; a code alone is shown alone, and with neither
    // the family's general text is used.
    const auto estado_no_autorizado = [&](const ExchangeResult &e) {
        const QString m = valor_soap(e, "message"), c = valor_soap(e, "code");
        const QString t = op.estado_por_mensaje || c.isEmpty() ? m : c + (m.isEmpty() ? QString() : QStringLiteral(" ") + m);
        doc.avise(t.isEmpty() ? f.texto_sin_codigo(doc.documento(), texto_falla(e)) : t);
    };
    // An earlier upload not authorised when it was asked for: its state asked again first.
    // Authorised, its code is downloaded; still in process, nothing is uploaded; refused (an
    // error), the document is uploaded again.
    const QString anterior = transaccion_guardada(doc);
    if (!anterior.isEmpty()) {
        const ExchangeResult e = estado_soporte(doc, op, anterior);
        // No answer leaves the earlier upload undecided: it stays saved and the document is not
        // sent twice.
        if (!e.ok()) {
            doc.avise(texto_falla(e));
            return;
        }
        if (valor_soap(e, "code") == QLatin1String("200")) {
            guarde_transaccion(doc, QString());
            descargue_soporte(doc, op, false, ruta);
            return;
        }
        // Not authorised and no error means still in process, so the transaction is kept for the
        // next send.
        if (valor_soap(e, "error").isEmpty()) {
            estado_no_autorizado(e);
            return;
        }
        // The refused transaction is forgotten before the new upload, so it is not asked about
        // again if that upload fails.
        guarde_transaccion(doc, QString());
    }

    // Upload.
    const ExchangeResult s = pida_soporte(doc, op.titulo_subida, op.subida, espacio_soporte(doc.url_proveedor),
                                          {{QStringLiteral("xmlBase64"), QString::fromLatin1(xml.toUtf8().toBase64())}}, false, op.clase);
    if (!s.ok()) {
        doc.avise(texto_falla(s));
        return;
    }
    // Any code but "200" is a refusal of the upload itself, and no transaction is read from it.
    if (valor_soap(s, "code") != QLatin1String("200")) {
        const QString m = valor_soap(s, "message");
        doc.avise(m.isEmpty() ? f.texto_sin_codigo(doc.documento(), texto_falla(s)) : m);
        return;
    }
    const QString transaccion = valor_soap(s, "transaccionID");
    if (!transaccion.isEmpty()) {
        // Kept with the claim (a lost outcome is asked for by it) and with the document (a state
        // not yet authorised is asked for at the next opening).
        if (doc.anote_identificador) doc.anote_identificador(transaccion);
        guarde_transaccion(doc, transaccion);
        const ExchangeResult e = estado_soporte(doc, op, transaccion);
        if (!e.ok()) {
            doc.avise(texto_falla(e));
            return;
        }
        // The transaction saved above stays, so the next send asks for its state before uploading.
        if (valor_soap(e, "code") != QLatin1String("200")) {
            estado_no_autorizado(e);
            return;
        }
        guarde_transaccion(doc, QString());
        descargue_soporte(doc, op, false, ruta);
        return;
    }

    // Signed before: the provider names the earlier transaction; its state, then the code.
    const QString mensaje = valor_soap(s, "message");
    doc.avise(mensaje);
    // Must match the provider's sentence letter for letter, including the two blanks and the
    // spelling "TrasactionID". The text after it is the earlier transaction: a message ending in
    // "TrasactionID 789" gives "789".
    const QString marca = QStringLiteral("El comprobante  ya ha sido firmado previamente. TrasactionID ");
    const qsizetype i = mensaje.indexOf(marca);
    const QString previa = i < 0 ? QString() : mensaje.mid(i + marca.size()).trimmed();
    // Without an earlier transaction there is nothing to ask; the message has already been told
    // and the file stays.
    if (previa.isEmpty()) return;
    // A copy, so only the title of this state request changes; operation and class remain those of
    // the document type.
    OperacionesSoap previo = op;
    previo.titulo_estado = QStringLiteral("TokenID DS ");
    const ExchangeResult e = estado_soporte(doc, previo, previa);
    if (!e.ok()) {
        doc.avise(texto_falla(e));
        return;
    }
    // The state's words are told whatever they say; only the authorised text fetches the code.
    const QString m = valor_soap(e, "message");
    doc.avise(m.isEmpty() ? f.texto_sin_codigo(doc.documento(), texto_falla(e)) : m);
    // This branch decides by the message and not by the code, so a "200" with other words does not
    // download anything.
    if (m != texto_autorizado(doc)) return;
    descargue_soporte(doc, op, true, ruta);
}

// Support version of consulte, with the same caution: by transaction when there is one, otherwise
// by prefix and number.
ProveedorFE::EstadoRemoto CaminoFacturatechFE::consulte_soporte(DocumentoFE &doc, const OperacionesSoap &op, const QString &transaccion)
{
    doc.url_proveedor = direccion_soporte();
    if (doc.url_proveedor.isEmpty()) return EstadoRemoto::Desconocido;
    const QString ruta = archivo_documento(doc);
    if (!transaccion.isEmpty()) {
        const ExchangeResult e = estado_soporte(doc, op, transaccion);
        if (!e.ok()) return EstadoRemoto::Desconocido;
        // A state with an error is a refusal and the document may go again; one without an error
        // may still be in process, so it stays unknown.
        if (valor_soap(e, "code") != QLatin1String("200"))
            return valor_soap(e, "error").isEmpty() ? EstadoRemoto::Desconocido : EstadoRemoto::NoRegistrado;
        return descargue_soporte(doc, op, false, ruta) ? EstadoRemoto::Registrado : EstadoRemoto::Desconocido;
    }
    // No transaction came back: the code asked by prefix and number; none means the provider
    // does not hold it.
    DocumentoFE silencio = doc;
    QStringList avisos;
    // The copy's notices are collected instead of shown, because here they serve as evidence. The
    // list is captured by reference and outlives the copy's use within this method.
    silencio.mensaje = [&avisos](const QString &t) { avisos << t; };
    if (descargue_soporte(silencio, op, true, ruta, false)) return EstadoRemoto::Registrado;
    // An answer with neither code nor error leaves no notice and means not registered. A failed
    // exchange, a reported error or a badly formed code leaves one, and the outcome stays unknown.
    return avisos.isEmpty() ? EstadoRemoto::NoRegistrado : EstadoRemoto::Desconocido;
}
