/*
 * Delivers an electronic document to FACTURA1 in up to four requests to one address: a login that
 * yields a session token, the send of the XML in base64, an optional PDF attachment, and the
 * printed representation as a PDF. Each step needs the one before it, and the last two need the
 * code to be stored first. A table row per document type holds the titles, the test for acceptance
 * and the files to keep, so one flow serves all the types. Answers are read by member name and
 * some are kept on disk.
 */
#include "einvoice/caminofactura1.h"
#include "einvoice/compositoresfe.h"
#include "einvoice/representacionfe.h"
#include "platform/apppath.h"
#include "platform/dialogservice.h"
#include "platform/textwriters.h"
#include "shell/dm.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
const bool registrado = [] {
    ProveedorFE::registrar(QStringLiteral("FACTURA1"), [](const FamiliaFE &f) { return std::make_unique<CaminoFactura1FE>(f); });
    return true;
}();

// A member of the answer as text (strings as they are, numbers in plain digits).
QString miembro(const QString &respuesta, const QString &clave)
{
    const QJsonValue v = AnswerReader::jsonMember(respuesta, clave);
    // A member that is missing gives an empty text, which the callers read as no token, no error
    // or no code.
    if (v.isString()) return v.toString();
    if (v.isDouble()) return QString::number(v.toDouble(), 'g', 15);
    return {};
}

QString conf(const FamiliaFE &f, const char *clave)
{
    // Without the data module the setting reads as empty, so an option that must equal "SI" counts
    // as off.
    return fdm ? fdm->configuracion(f.modulo, f.categoria, QLatin1String(clave)) : QString();
}
} // namespace

CaminoFactura1FE::CaminoFactura1FE(const FamiliaFE &familia) : ProveedorFE(familia, QStringLiteral("FACTURA1")) {}

QString CaminoFactura1FE::cuerpo_json(const QList<QPair<QString, QString>> &miembros, bool blanco_final)
{
    // The body is joined by hand to keep the members in the order given, which QJsonObject would
    // sort by key. One pair a, b gives { "a": "b" }, or { "a": "b"} without the final blank.
    QStringList m;
    for (const auto &x : miembros) m << JsonWriter::quote(x.first) + QStringLiteral(": ") + JsonWriter::quote(x.second);
    return QStringLiteral("{ ") + m.join(QStringLiteral(", ")) + (blanco_final ? QStringLiteral(" }") : QStringLiteral("}"));
}

QString CaminoFactura1FE::texto_respuesta(const QString &respuesta)
{
    const QJsonValue v = AnswerReader::jsonMember(respuesta, QStringLiteral("Respuesta"));
    if (!v.isArray()) return {};
    const QByteArray t = QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact);
    // Cuts the outer brackets off the compact list: ["A","B"] is shown as "A","B". An empty list
    // gives an empty text, just as a missing one does, and the send then treats the outcome as
    // unknown.
    return QString::fromUtf8(t.mid(1, t.size() - 2));
}

QString CaminoFactura1FE::log(const DocumentoFE &doc) const
{
    // With the row's flag set, each prefix has its own log: prefix FE writes to LOGRESTFE.TXT in
    // the family's folder. Otherwise the name is empty.
    return pasos(familia()).log_por_prefijo ? familia().carpeta + QStringLiteral("LOGREST") + doc.prefijo + QStringLiteral(".TXT") : QString();
}

QString CaminoFactura1FE::archivo_respuesta(const DocumentoFE &doc, const QString &clase) const
{
    // The class keeps the answers about one document apart: the attachment's goes under "Adj" and
    // the representation's under "PDF", so neither overwrites the answer to the send.
    return AppPath::join(carpeta_aplicacion(), familia().carpeta + clase + doc.documento() + QStringLiteral(".TXT"));
}

void CaminoFactura1FE::guarde_respuesta(const QString &archivo, const QString &respuesta) const
{
    // The old file goes first, so if the new one cannot be opened no earlier answer is left to
    // pass for the current one. Keeping the answer is a convenience: a failure here is silent and
    // does not stop the sending.
    QFile::remove(archivo);
    QFile f(archivo);
    if (!f.open(QIODevice::WriteOnly)) return;
    // Blanks around colons are closed up, so "cufe" : "X" is kept as "cufe":"X"; the replacement
    // runs over the whole text, values included.
    f.write((QString(respuesta).replace(QStringLiteral(" : "), QStringLiteral(":")) + QStringLiteral("\r\n")).toUtf8());
}

ExchangeResult CaminoFactura1FE::pida(DocumentoFE &doc, const QString &clase, const QString &titulo, const QByteArray &cuerpo, bool lateral)
{
    // Every request of this path is built here, so the log, the title and the hiding of the token
    // are the same for all. The address does not change between steps; the class and the lateral
    // mark tell them apart.
    PeticionFE p;
    p.clase = clase;
    p.lateral = lateral;
    p.titulo = titulo + doc.prefijo + doc.numero;
    p.url = doc.url_proveedor;
    p.cuerpo = cuerpo;
    p.registra_cuerpo = false; // the lines carry no body
    p.log = log(doc);
    // The login's token never reaches the log.
    p.secretos_respuesta = [](const HttpResponse &r) {
        // Set for every request, not just the login, so a token repeated in a later answer is
        // hidden as well.
        const QString t = miembro(QString::fromUtf8(r.body), QStringLiteral("token"));
        return t.isEmpty() ? QStringList() : QStringList{t};
    };
    return intercambio(doc, p);
}

QList<DocumentoProveedorFE> CaminoFactura1FE::documentos() const
{
    return {{31, &ComposicionFE::factura_factura1},
            {33, &ComposicionFE::nota_credito_factura1},
            {41, &ComposicionFE::nota_cliente_factura1},
            {42, &ComposicionFE::nota_cliente_factura1},
            {21, &ComposicionFE::documento_soporte_factura1},
            {24, &ComposicionFE::documento_soporte_factura1},
            {52, &ComposicionFE::documento_soporte_factura1},
            {51, &ComposicionFE::documento_soporte_factura1}};
}

CaminoFactura1FE::PasosFactura1 CaminoFactura1FE::pasos(const FamiliaFE &familia)
{
    // Built once, on the first call, and then searched by document type. The caller gets a copy,
    // and a type without a row gets a default one.
    static const QList<PasosFactura1> tabla = [] {
        PasosFactura1 factura{31, QStringLiteral("Autenticacion envio de FACTURA "), QStringLiteral("Envio de FACTURA "),
                              QStringLiteral("Envio Adjunto "), QStringLiteral("Envio Representacion grafica "), true, true};
        factura.miembro_aceptado = QStringLiteral("StatusCode");
        factura.valor_aceptado = QStringLiteral("00");
        // For an invoice the "already there" error counts only together with this status; a row
        // that leaves it empty is matched by the error's text alone.
        factura.estado_existente = QStringLiteral("01");
        factura.texto_existente = QStringLiteral("Factura previamente enviada con CUFE: ");
        factura.guarda_respuesta = true;
        factura.texto_intermitencia =
            QStringLiteral("Se presentó una intermitencia en la comunicación con la DIAN, reintente enviar la factura.");
        PasosFactura1 nota{33, QStringLiteral("Autenticacion envio de DEVOLUCION "), QStringLiteral("Envio DEVOLUCION "), QString(),
                           QStringLiteral("Envio Representacion grafica ")};
        nota.miembro_aceptado = QStringLiteral("Valido");
        nota.valor_aceptado = QStringLiteral("true");
        nota.prefijo_pdf = QStringLiteral("DV");
        // Lets the credit note through to the representation although its row does not turn on the
        // attachments, on condition that a print format exists for its prefix.
        nota.revisa_formato = true;
        nota.sin_codigo_familia = true;
        nota.conserva_pdf = true;
        // The customer notes: one login and send title for both kinds, the send's answer kept in
        // "ND"/"NC" + prefix + number + ".TXT" until a code is stored; a note the provider already
        // held stores its code without a word.
        const auto cliente = [](int tipo) {
            PasosFactura1 p{tipo, QStringLiteral("Autenticacion envio NC "), QStringLiteral("Envio NC ")};
            p.miembro_aceptado = QStringLiteral("Valido");
            p.valor_aceptado = QStringLiteral("true");
            p.guarda_respuesta = true;
            p.sin_codigo_familia = true;
            p.clase_respuesta = tipo == 41 ? QStringLiteral("ND") : QStringLiteral("NC");
            return p;
        };
        QList<PasosFactura1> tabla{factura, nota};
        // The purchase-side documents: accepted by "Valido", a document the provider already
        // holds is told as information with its code; the answer file kept while no code came.
        for (int tipo : {21, 24, 52, 51}) {
            PasosFactura1 ds{tipo, QStringLiteral("Autenticacion envio DS "), QStringLiteral("Envio de DS ")};
            ds.miembro_aceptado = QStringLiteral("Valido");
            ds.valor_aceptado = QStringLiteral("true");
            ds.texto_existente = QStringLiteral("El documento ya estaba registrado en el proveedor; se guardó su código único (CUDS): ");
            ds.guarda_respuesta = true;
            ds.sin_codigo_familia = true;
            ds.texto_sin_token = QStringLiteral("Error autenticacion: ");
            tabla << ds;
        }
        tabla << cliente(41) << cliente(42);
        return tabla;
    }();
    for (const PasosFactura1 &p : tabla)
        if (p.tipo_documento == familia.tipo_documento) return p;
    return {};
}

void CaminoFactura1FE::enviar(DocumentoFE &doc)
{
    const FamiliaFE &f = familia();
    const PasosFactura1 pf = pasos(f);
    const QString xml = documento_compuesto(doc);
    const QString ruta = archivo_documento(doc);
    // The document must be on disk before anything goes out; if it cannot be written the sending
    // ends here, with no login made.
    if (!escriba_documento(doc, ruta, xml)) return;
    if (doc.url_proveedor.isEmpty()) {
        avise_sin_direccion(doc);
        return;
    }

    // Login.
    const ExchangeResult login =
        pida(doc, QString(), pf.login,
             cuerpo_json({{QStringLiteral("username"), doc.token_empresa}, {QStringLiteral("password"), doc.token_clave}}, false).toUtf8(), true);
    // A token is read only from a successful exchange, so a failed login and a successful one
    // without a token meet in the same branch below.
    const QString token = login.ok() ? miembro(QString::fromUtf8(login.response.body), QStringLiteral("token")) : QString();
    if (token.isEmpty()) {
        // Refused, unanswered, or an answer without a token.
        if (login.ok() && !pf.texto_sin_token.isEmpty())
            doc.avise(pf.texto_sin_token + Tfdm::Htmldecode(login.answer()));
        else
            doc.avise(QStringLiteral("Error, respuesta:%1-").arg(login.status()) + Tfdm::Htmldecode(login.ok() ? login.answer() : login.report()));
        return;
    }
    // Later requests take this same `doc`, so the token has to be in it before the send begins.
    doc.token_sesion = token;

    // Send.
    const ExchangeResult envio =
        pida(doc, QStringLiteral("Envio"), pf.envio,
             cuerpo_json({{QStringLiteral("usuario"), doc.token_empresa}, {QStringLiteral("contrasena"), doc.token_clave},
                          {QStringLiteral("sucursal"), QString()}, {QStringLiteral("base64doc"), QString::fromLatin1(xml.toUtf8().toBase64())}})
                 .toUtf8(),
             false);
    // A failed exchange ends before any answer file is written or any code is read.
    if (!envio.ok()) {
        doc.avise(texto_falla(envio));
        return;
    }
    const QString respuesta = envio.answer();
    // The customer notes have a class of their own, "ND" or "NC"; a row without one uses the
    // family's PDF prefix.
    const QString archivo_envio = archivo_respuesta(doc, pf.clase_respuesta.isEmpty() ? f.prefijo_pdf : pf.clase_respuesta);
    // Written before the answer is judged, so that it is still on disk if a branch below ends
    // without a code.
    if (pf.guarda_respuesta) guarde_respuesta(archivo_envio, respuesta);
    const QString error = miembro(respuesta, QStringLiteral("error"));
    const QString estado = miembro(respuesta, QStringLiteral("StatusCode")).trimmed();
    const QString cufe = miembro(respuesta, QStringLiteral("cufe")).trimmed();
    // A code of another form is reported and not stored; an accepting answer without one is told.
    const auto guarde = [&](const QString &sin_codigo) {
        if (cufe.isEmpty()) {
            // Accepted without its code: the provider holds it; the next opening settles it.
            doc.incierto = true;
            doc.avise(pf.sin_codigo_familia ? f.texto_sin_codigo(doc.documento(), respuesta) : sin_codigo);
            return false;
        }
        if (!FamiliaFE::codigo_de_forma(cufe)) {
            doc.avise(f.texto_codigo_sin_forma(doc.documento(), cufe));
            return false;
        }
        // The answer file is removed only after the code is stored; if storing fails it stays, and
        // the false result keeps the caller from sending an attachment or a representation.
        if (!guarde_codigo(doc, cufe)) return false;
        if (pf.guarda_respuesta) QFile::remove(archivo_envio);
        return true;
    };
    if (!error.isEmpty()) {
        // "Factura existente" is exactly 17 characters long, so the comparison takes the start of
        // the error and ignores what follows. It must come before the plain error below, which
        // would otherwise report a document the provider already holds as a failure.
        if (error.left(17) == QLatin1String("Factura existente") && (pf.estado_existente.isEmpty() || estado == pf.estado_existente)) {
            // The provider already holds it: its code is stored as an accepted one's.
            if (!guarde(error)) return;
            if (!pf.texto_existente.isEmpty()) doc.avise(pf.texto_existente + cufe);
            // The true tells the attachment step that the document was already there, which
            // changes what happens when the user picks no file.
            if (adjunto(doc, cufe, true)) representacion(doc, cufe);
            return;
        }
        // The row's own text replaces the provider's error only for this status and only where the
        // row has one; in other cases the error is shown as received.
        doc.avise(estado == QLatin1String("666") && !pf.texto_intermitencia.isEmpty() ? pf.texto_intermitencia : error);
        return;
    }
    // The member and the value both come from the row: "StatusCode" must be "00" for an invoice,
    // "Valido" must be "true" for the other types.
    if (miembro(respuesta, pf.miembro_aceptado).trimmed() == pf.valor_aceptado) {
        if (!guarde(respuesta)) return;
        if (adjunto(doc, cufe, false)) representacion(doc, cufe);
        return;
    }
    // Neither an error nor an acceptance: what is left to show is the provider's list of reasons,
    // if it sent one.
    const QString lista = texto_respuesta(respuesta);
    // An answer with neither an error nor a refusal to read: the outcome is unknown.
    if (lista.isEmpty()) doc.incierto = true;
    doc.avise(!lista.isEmpty() ? lista : f.texto_sin_codigo(doc.documento(), respuesta));
}

bool CaminoFactura1FE::adjunto(DocumentoFE &doc, const QString &codigo, bool ya_existente)
{
    const FamiliaFE &f = familia();
    // The result tells the caller whether to go on to the representation, not whether something
    // was attached: with attachments off for the type or in the settings it is true.
    if (!pasos(f).anexos || conf(f, "ANEXAR DOCUMENTO PDF A LA FACTURA ELECTRONICA") != QLatin1String("SI")) return true;
    const QString nombre = dialogs().openFileName(QStringLiteral("Documento PDF para anexar a ") + f.documento_electronico, QString(),
                                                  QStringLiteral("Archivos pdf (*.pdf)"));
    // No file chosen: a new code still gets its representation, an invoice already at the
    // provider does not.
    if (nombre.isEmpty()) return !ya_existente;
    QFile pdf(nombre);
    // A chosen file that is missing or cannot be read stops here without a request, and the
    // representation is not sent either.
    if (!QFileInfo(nombre).isFile() || !pdf.open(QIODevice::ReadOnly)) return false;
    const ExchangeResult r = pida(doc, QStringLiteral("Adjunto"), pasos(f).adjunto,
                                  cuerpo_json({{QStringLiteral("base64"), QString::fromLatin1(pdf.readAll().toBase64())},
                                               {QStringLiteral("nombre"), nombre},
                                               {QStringLiteral("cufe"), codigo}})
                                      .toUtf8(),
                                  false);
    if (!r.ok()) {
        doc.avise(texto_falla(r));
        return false;
    }
    // Kept before the error is looked for, so a rejected attachment leaves its answer on disk too.
    guarde_respuesta(archivo_respuesta(doc, QStringLiteral("Adj")), r.answer());
    // The member is "Error" with a capital here, while the answer to the send uses "error".
    const QString error = miembro(r.answer(), QStringLiteral("Error"));
    if (!error.isEmpty()) {
        doc.avise(QStringLiteral("Error enviando adjunto: ") + error);
        return false;
    }
    return true;
}

void CaminoFactura1FE::representacion(DocumentoFE &doc, const QString &codigo)
{
    const FamiliaFE &f = familia();
    const PasosFactura1 pf = pasos(f);
    // A row needs a title for this step and either attachments or the format check, and the
    // document itself must ask for it with "S"; otherwise nothing is printed or sent.
    if (pf.representacion.isEmpty() || (!pf.anexos && !pf.revisa_formato) || doc.rep_grafica != QLatin1String("S")) return;
    if (pf.revisa_formato && RepresentacionFE::formato(f, doc.prefijo, doc.extranjera).isEmpty()) {
        // The code stays stored; the document prints on the printer as usual.
        doc.avise(QStringLiteral("No se encontró el formato de impresión para el prefijo ") + doc.prefijo);
        return;
    }
    // The PDF is made by a function the document carries; without one there is nothing to upload.
    if (!doc.representacion) return;
    // The credit note's own prefix wins over the family's: prefix NC and number 15 give
    // DVNC15.PDF.
    const QString nombre = (pf.prefijo_pdf.isEmpty() ? f.prefijo_pdf : pf.prefijo_pdf) + doc.prefijo + doc.numero;
    const QString pdf = AppPath::join(carpeta_aplicacion(), QStringLiteral("\\") + nombre + QStringLiteral(".PDF"));
    // The function's success is not enough, the file must also exist. Leaving here does not undo
    // the stored code.
    if (!doc.representacion(pdf) || !QFileInfo::exists(pdf)) return;
    // Done before the upload, so a failed upload does not skip it.
    guarde_representacion(doc, pdf);
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly)) return;
    const QByteArray datos = file.readAll();
    // Closed now because the end of the method may delete the PDF, and Windows refuses to delete a
    // file that is still open.
    file.close();
    const ExchangeResult r = pida(doc, QStringLiteral("RepGrafica"), pf.representacion,
                                  cuerpo_json({{QStringLiteral("usuario"), doc.token_empresa},
                                               {QStringLiteral("contrasena"), doc.token_clave},
                                               {QStringLiteral("pdf64"), QString::fromLatin1(datos.toBase64())},
                                               {QStringLiteral("cufe"), codigo}})
                                      .toUtf8(),
                                  false);
    const QString archivo = archivo_respuesta(doc, QStringLiteral("PDF"));
    if (!r.ok()) {
        doc.avise(QStringLiteral("Error RepGrafica:") + texto_falla(r));
        if (!pf.conserva_pdf) guarde_respuesta(archivo, r.report());
        return; // the PDF stays
    }
    // The credit note keeps every answer; the invoice only a refusal.
    if (pf.conserva_pdf) guarde_respuesta(archivo, r.answer());
    const QString resultado = miembro(r.answer(), QStringLiteral("Resultado"));
    // Only a result that is present and differs from this exact text is told as an error; an
    // answer without "Resultado" passes as done.
    if (!resultado.isEmpty() && resultado != QLatin1String("PDF cargado correctamente")) {
        doc.avise(QStringLiteral("Error RepGrafica: ") + resultado);
        if (!pf.conserva_pdf) guarde_respuesta(archivo, r.answer());
    }
    // Reached after any successful exchange, one with a reported error included, so the PDF
    // remains only if the row keeps it or the exchange itself failed.
    if (!pf.conserva_pdf) QFile::remove(pdf);
}
