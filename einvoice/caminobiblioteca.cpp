/*
 * Sends an electronic document through the provider's library and reads the outcome from the text
 * file the library leaves in a working folder. A send gathers the document's parts from a stored
 * procedure, clears any stale answer, calls the library and walks the answer's lines until one
 * accepts this document; its code is stored before any PDF is attached. The same answer file lets
 * a later query settle a send that was cut short. The family's strategy record decides the
 * variations: procedure, answer name, attachments and when reading stops. File names are often
 * relative, so the process's current folder matters throughout.
 */
#include "einvoice/caminobiblioteca.h"

#include "einvoice/estrategiasfe.h"
#include "einvoice/bibliotecafe.h"
#include "einvoice/compositoresfe.h"
#include "catalog/dmart.h"
#include "catalog/imprarticulo.h"
#include "platform/apppath.h"
#include "platform/dialogservice.h"
#include "platform/exchangelog.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

// The initialiser runs during static initialisation, so the maker is registered before main
// starts; the constant exists only to carry that call.
const bool registrado = [] {
    ProveedorFE::registrar(QString(), [](const FamiliaFE &f) { return std::make_unique<CaminoBibliotecaFE>(f); });
    return true;
}();

// Only the exact text SI switches an option on; another value, or no data module, counts as off.
bool si(const QString &propiedad)
{
    return fdm && fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"), propiedad) == QLatin1String("SI");
}

QString conf(const QString &propiedad)
{
    return fdm ? fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"), propiedad) : QString();
}

// The first line of the attachment answer, split at "|" as it is.
QStringList respuesta_adjunto(bool *existe)
{
    // The name is relative, so the caller must already be in the folder where the library wrote.
    // The flag tells a missing file from an empty one, which the list alone could not.
    QFile f(QStringLiteral("hkafact21fresult.txt"));
    *existe = f.open(QIODevice::ReadOnly);
    if (!*existe) return {};
    return QString::fromLatin1(f.readLine()).trimmed().split(QLatin1Char('|'));
}

QString sin_extension(const QString &ruta)
{
    const QString n = QFileInfo(ruta).fileName();
    // Cuts four characters whatever they are, so it suits names with a three-letter extension:
    // plano.pdf gives plano. The qMax keeps names shorter than four characters from giving a
    // negative length.
    return n.left(qMax(0, n.size() - 4));
}

// Whether a line of the invoice carries an article marked for labels.
bool con_rotulos(const DocumentoFE &doc)
{
    // One matching line is enough, hence FIRST 1; without the data module the answer is no.
    return fdm && !fdm->Velmora
                       .select(QStringLiteral("SELECT FIRST 1 D.ARTI_COD FROM FACTURAS_DETALLE D JOIN ARTICULO A ON A.ARTI_COD = "
                                              "D.ARTI_COD WHERE A.ARTI_IMPLABF = 'S' AND D.FACT_ID = ?"),
                               {doc.id})
                       .isEmpty();
}

// The labels of the invoice's articles marked for labels, as the label form prints them when
// it is handed the invoice: unattended, to facturacion/artfv<prefix><number>.PDF.
void escriba_rotulos(const DocumentoFE &doc)
{
    if (!fdm || !fdmart) return;
    // The label form takes no arguments: it is handed the invoice through these shared fields, so
    // both must be set before the call. Slot 31 carries the invoice's id.
    fdmart->id_rotulos[31] = doc.id;
    fdmart->texto_rotulo = doc.prefijo + doc.numero;
    TImprArticulo::imprima_pdf_traspasos();
}

} // namespace

CaminoBibliotecaFE::CaminoBibliotecaFE(const FamiliaFE &familia) : ProveedorFE(familia, QString()) {}

// Sending and querying both compute the folder here, so a change of layout affects where earlier
// answers are looked for. Seller 900 and user ANA give <base>/900/ANA.
QString CaminoBibliotecaFE::carpeta_trabajo(const DocumentoFE &doc)
{
    // Under the application folder, as every other path of the program: two workstations (or two
    // programs) sharing one executable never share one working folder.
    const QString usuario = fdm ? fdm->usuario : QString();
    QString base = principal ? principal->Diraplicacion_silenciosa() : QString();
    // Covers both having no main window and the main window giving no folder: the program's own
    // folder is used then.
    if (base.isEmpty()) base = QCoreApplication::applicationDirPath();
    return AppPath::join(base, doc.vendedor.trimmed() + QLatin1Char('/') + usuario);
}

// Each replacement swaps one character for one, so field lengths stay the same and the cut of the
// date to 19 characters still fits. With the flag set, "x|200|A 1.5" gives x, 200 and A_1_5.
// Callers read field 1 as the state, 2 as the document, 3 as the code and 4 as the date.
QStringList CaminoBibliotecaFE::campos_respuesta(const QString &linea, bool puntos_a_guion)
{
    QString l = linea;
    l.replace(QLatin1Char(' '), QLatin1Char('_'));
    if (puntos_a_guion) l.replace(QLatin1Char('.'), QLatin1Char('_'));
    return l.split(QLatin1Char('|'));
}

// A family either names one answer file shared by its documents or, with no name set, gets one
// file per document.
QString CaminoBibliotecaFE::archivo_respuesta(const DocumentoFE &doc) const
{
    const QString &r = EstrategiasFE::de(familia()).biblioteca.respuesta;
    return r.isEmpty() ? doc.documento() + QStringLiteral(".txt") : r;
}

// Settles an earlier send from the answer file alone, without calling the library. SinConsulta
// means the file is missing or says nothing decisive, NoRegistrado that a line was refused and
// none accepted, and Desconocido that an accepted line could not be stored.
ProveedorFE::EstadoRemoto CaminoBibliotecaFE::consulte(DocumentoFE &doc, const QString &identificador)
{
    // The identifier is the path enviar noted before calling the library. It is preferred because
    // the folder computed now depends on the current user, who may not be the one who sent.
    const QString ruta = !identificador.isEmpty() && QFile::exists(identificador)
                             ? identificador
                             : carpeta_trabajo(doc) + QLatin1Char('/') + archivo_respuesta(doc);
    QFile respuesta(ruta);
    if (!respuesta.open(QIODevice::ReadOnly)) return EstadoRemoto::SinConsulta;
    QTextStream in(&respuesta);
    in.setEncoding(QStringConverter::Latin1);
    const QString documento = doc.documento();
    bool rechazada = false;
    while (!in.atEnd()) {
        const QStringList c = campos_respuesta(in.readLine(), EstrategiasFE::de(familia()).biblioteca.puntos_a_guion);
        const QString estado = c.value(1);
        if (estado != QLatin1String("200") && estado != QLatin1String("201")) {
            // Blank lines and lines without a second field have no state and do not count as a
            // refusal.
            rechazada = rechazada || !estado.isEmpty();
            continue;
        }
        // An accepted line counts only for this document, and for families with attachments only
        // when field 9 is 1. A family that stops reading gives up at the first line that fails
        // this; the others go on to the next.
        if (c.value(2) != documento || (EstrategiasFE::de(familia()).biblioteca.adjuntos && c.value(9) != QLatin1String("1"))) {
            if (EstrategiasFE::de(familia()).biblioteca.detiene_lectura) break;
            continue;
        }
        if (!FamiliaFE::codigo_de_forma(c.value(3))) {
            doc.avise(familia().texto_codigo_sin_forma(documento, c.value(3)));
            return EstadoRemoto::Desconocido;
        }
        // Closed before the removal below, since Windows does not delete a file that is still
        // open.
        respuesta.close();
        // When the code cannot be stored the method returns here and the answer file stays, so a
        // later query can read it again. State 201 is passed on as a flag of its own.
        if (!guarde_codigo(doc, c.value(3), c.value(4).left(19), estado == QLatin1String("201"), std::nullopt, doc.cufe_referencia))
            return EstadoRemoto::Desconocido;
        QFile::remove(ruta);
        // The QR file is looked for beside the answer actually read, which may not be in the
        // folder computed for the current user.
        QFile::remove(QFileInfo(ruta).path() + QLatin1Char('/') + documento + QStringLiteral("_QR.txt"));
        return EstadoRemoto::Registrado;
    }
    return rechazada ? EstadoRemoto::NoRegistrado : EstadoRemoto::SinConsulta;
}

// Asks the family's procedure for the document's ready-made text sections. If it returns no rows,
// every section stays empty.
CaminoBibliotecaFE::Piezas CaminoBibliotecaFE::piezas(const DocumentoFE &doc) const
{
    Piezas p;
    // A procedure name cannot be a bound parameter, so it is put into the text through
    // identifier(); the three values are bound.
    const QList<QVariantMap> filas = fdm->Velmora.selectMaps(
        QStringLiteral("SELECT * FROM %1(?, ?, ?)").arg(FbConnection::identifier(EstrategiasFE::de(familia()).biblioteca.procedimiento)),
        {familia().tipo_documento, doc.prefijo, doc.numero});
    for (const QVariantMap &f : filas) {
        auto c = [&](const char *n) { return f.value(QLatin1String(n)).toString(); };
        // Only the detail accumulates over the rows; each other section is overwritten and ends
        // with the last row's value. Rows with details A, B and C give ABC and the header of the
        // third.
        p.detalle += c("CADDETALLE");
        p.cabeza = c("CADENCABEZA");
        p.cliente = c("CADCLIENTE");
        p.impuestos = c("CADIMPTOS");
        p.anticipo = c("CADANTICIPO");
        p.autorizado = c("CADAUTORIZADO");
        p.descuento = c("CADDESCUENTO");
        p.condpago = c("CADCONDPAGO");
        p.entrega = c("CADENTREGA");
        p.pago = c("CADPAGO");
        p.orden = c("CADORDEN");
        p.trm = c("CADTRM");
        p.extra = c("CADEXTRA");
    }
    return p;
}

// Builds the health sector's records, with "%" closing records and "|" parting fields. A document
// that is not a health invoice, or does not refer to one, gets the fixed empty section, so the
// argument still holds its place in the library's list.
QString CaminoBibliotecaFE::seccion_salud(const DocumentoFE &doc) const
{
    const QString vacia = QStringLiteral("%%%%%");
    // The invoice is the document itself, or the one the family's query names.
    QVariant factura = doc.id.toLongLong();
    // With a family query the invoice found decides, by its own type checked further down; without
    // one, the document's type can rule the section out before any query.
    const QString &consulta = EstrategiasFE::de(familia()).biblioteca.consulta_factura;
    if (!consulta.isEmpty())
        factura = fdm->Velmora.scalar(consulta, {doc.id.toLongLong()});
    else if (doc.tipo_fe != 2)
        return vacia;
    // The query may find no invoice, and then there is nothing to describe.
    if (factura.isNull()) return vacia;
    const QList<QVariantMap> inv = fdm->Velmora.selectMaps(
        QStringLiteral("SELECT FACT_TIPOFE, FACT_DETCLI, TI.TIID_CODIGO, FACT_DETCLINOM, FACT_DETCLIDIR, FACT_DETCLICIU "
                       "FROM FACTURAS F, TERCEROS T, TIPO_ID TI WHERE F.TERC_NIT = T.TERC_NIT AND T.TERC_TIPOID = TI.TIID_COD "
                       "AND FACT_ID = ?"),
        {factura});
    if (inv.isEmpty() || inv.first().value(QStringLiteral("FACT_TIPOFE")).toString().trimmed() != QLatin1String("2"))
        return vacia;
    const QVariantMap &i = inv.first();
    // Without a health row value(0) gives an empty map: the section is still built, with its
    // fields empty.
    const QVariantMap s = fdm->Velmora
                              .selectMaps(QStringLiteral("SELECT * FROM FACTURAS_SALUD WHERE FACT_ID = ?"), {factura})
                              .value(0);
    // Values never carry the records' separators.
    auto v = [](const QVariantMap &m, const char *n) { return ComposicionFE::sin_separadores_registro(m.value(QLatin1String(n)).toString()); };
    const QString oper = v(s, "FASS_TIPOOPER");
    // Stays empty for an operation not listed here; SS-CUFE, for example, gives 2.
    QString digito;
    if (oper == QLatin1String("SS-Reporte"))
        digito = QStringLiteral("3");
    else if (QStringList{QStringLiteral("SS-CUFE"), QStringLiteral("SS-CUDE"), QStringLiteral("SS-POS"), QStringLiteral("SS-NUM")}.contains(oper))
        digito = QStringLiteral("2");
    else if (oper == QLatin1String("SS-SinAporte"))
        digito = QStringLiteral("4");
    QString t = QStringLiteral("06|") + v(i, "TIID_CODIGO") + QLatin1Char('|') + oper + QLatin1Char('|') + digito;
    // The patient record: its name and address, the address's first two characters, the address.
    const QString direccion = v(i, "FACT_DETCLIDIR");
    t += QStringLiteral("%ID06A|") + v(i, "FACT_DETCLINOM") + QStringLiteral("||||") + direccion + QLatin1Char('|') +
         direccion.left(2) + QStringLiteral("|||||||ES|") + direccion + QStringLiteral("||||169|||||||||%%");
    // Maps the record number to its column. Numbers 2 to 8, 11 and 18 have no column and go out
    // empty, but they must still be written because all 21 records are sent in order.
    static const QHash<int, const char *> columnas{{1, "FASS_PRESTADOR"}, {9, "FASS_MODPAGO"},    {10, "FASS_COPLAN"},
                                                   {12, "FASS_NROMIPRES"}, {13, "FASS_IDENTREGA"}, {14, "FASS_NROCONT"},
                                                   {15, "FASS_NROPOLI"},   {16, "FASS_COPAGO"},    {17, "FASS_CUOTAM"},
                                                   {19, "FASS_PAGOCOM"},   {20, "FASS_FECINI"},    {21, "FASS_FECFIN"}};
    for (int n = 1; n <= 21; ++n) {
        QString valor;
        if (const char *c = columnas.value(n, nullptr)) {
            const QVariant x = s.value(QLatin1String(c));
            // Dates are written in ISO form whatever the locale. In other values slashes become
            // hyphens, so a date kept as text follows the same style.
            if (x.typeId() == QMetaType::QDate)
                valor = x.toDate().toString(QStringLiteral("yyyy-MM-dd"));
            else
                valor = ComposicionFE::sin_separadores_registro(x.toString().replace(QLatin1Char('/'), QLatin1Char('-')));
        }
        // Record 1 is always its value; an empty record after it keeps an empty position.
        if (n > 1 && valor.isEmpty()) valor = QStringLiteral("|");
        // A first value of 110 gives "06B|1|110%", while an empty second record gives "06B|2||%".
        t += QStringLiteral("06B|") + QString::number(n) + QLatin1Char('|') + valor + QLatin1Char('%');
    }
    return t + QStringLiteral("%06C|||||||");
}

// Sends one PDF for a document already accepted and tells the user if it fails; the result never
// touches the stored code. The answer is read by a relative name, so callers first move to the
// attachments folder. They pass class 1 for the graphic representation and 2 for other files.
bool CaminoBibliotecaFE::adjunte(const DocumentoFE &doc, BibliotecaFE &lib, const QString &modo, const QString &nombre,
                                 const QString &clase, const QString &ruta, const QString &textoError,
                                 const QString &textoSinRespuesta) const
{
    // Left over from the previous attachment, this file would otherwise be read as the answer to
    // the present one.
    QFile::remove(QStringLiteral("hkafact21fresult.txt"));
    const int resultado =
        lib.EnviarArchivo({conf(QStringLiteral("URL WEBSERVICE ARCHIVOS ADJUNTOS FACTURA ELECTRONICA")), doc.token_empresa,
                           doc.token_clave, doc.documento(), modo, QStringLiteral("PDF"), nombre, clase, doc.correo_fe,
                           QDir::toNativeSeparators(ruta), doc.modo_debug ? QStringLiteral("1") : QStringLiteral("0")});
    // Such families are judged by the returned number alone, and no answer file is read. A missing
    // function returns -1 and so counts as a failure too.
    if (EstrategiasFE::de(familia()).biblioteca.adjunto_por_resultado) {
        if (resultado == 1) return true;
        doc.avise(textoError);
        return false;
    }
    bool existe = false;
    const QStringList r = respuesta_adjunto(&existe);
    if (!existe) {
        doc.avise(textoSinRespuesta);
        return false;
    }
    if (r.value(1) != QLatin1String("200")) {
        doc.avise(textoError);
        // The raw answer follows the general text, so the user also sees the provider's own
        // reason.
        doc.avise(r.join(QLatin1Char('|')));
        return false;
    }
    return true;
}

// Every way out before the library call leaves the document unsent with a notice. After the call,
// only the answer file decides; the document's code is kept even if a later attachment fails.
void CaminoBibliotecaFE::enviar(DocumentoFE &doc)
{
    BibliotecaFE lib;
    if (!lib.cargada()) {
        // Without the library nothing is sent, and the user is told why.
        doc.avise(lib.error());
        return;
    }
    const QString documento = doc.documento();
    for (const QString &s : {doc.token_clave, doc.token_empresa})
        if (!s.isEmpty()) ExchangeLog::registerSecret(s);

    const Piezas p = piezas(doc);
    const BibliotecaFamiliaFE &llamada = EstrategiasFE::de(familia()).biblioteca;
    // A family without attachments (the customer notes) offers none and sends mode "0".
    const bool con_adjuntos = llamada.adjuntos;
    const bool rep = con_adjuntos && doc.rep_grafica == QLatin1String("S");
    const bool custom = llamada.personalizada;
    // Labels need a family that takes attachments and uses the customised call, besides the
    // setting.
    const bool rotulos = con_adjuntos && custom && si(QStringLiteral("ENVIAR PDF CON ROTULOS DE ARTICULOS ADJUNTO A FACTURA ELECTRONICA"));
    QString elegido;
    QString modo_adjunto;
    if (con_adjuntos && custom && si(QStringLiteral("ANEXAR DOCUMENTO PDF A LA FACTURA ELECTRONICA"))) {
        elegido = dialogs().openFileName(QStringLiteral("Archivo PDF para adjuntar a la factura electrónica"), QString(),
                                         QStringLiteral("Archivos pdf (*.pdf)"));
        // The representation takes precedence with 11; otherwise 1 announces a picked file or
        // labels, and 0 nothing. Cancelling the dialog leaves the name empty, so without labels
        // the mode is 0.
        modo_adjunto = rep ? QStringLiteral("11") : (!elegido.isEmpty() || rotulos ? QStringLiteral("1") : QStringLiteral("0"));
    } else {
        modo_adjunto = rep ? QStringLiteral("11") : (rotulos ? QStringLiteral("1") : QStringLiteral("0"));
    }

    const QString trabajo = carpeta_trabajo(doc);
    // From here relative names resolve in the working folder. The object restores the previous
    // folder on every return, including the early ones.
    CarpetaActual actual(trabajo);
    if (!actual.ok()) {
        doc.avise(QStringLiteral("No se pudo usar la carpeta de trabajo ") + QDir::toNativeSeparators(trabajo));
        return;
    }
    // A stale answer lies where the library writes, in the working folder.
    const QString archivo = archivo_respuesta(doc);
    // An old answer that cannot be removed is set aside under the document's name; one that
    // stays could be read as this send's: nothing is sent then.
    if (QFile::exists(archivo) && !QFile::remove(archivo)) {
        // The shared answer name takes the document's; a document's own answer is marked old.
        const QString base = QFileInfo(archivo).completeBaseName();
        // For prefix FC and number 15 the shared name gets FC15 before its .txt, while a
        // document's own X.txt becomes X_anterior.txt.
        const QString aparte = archivo == QLatin1String("hkafact21fresult.txt") ? base + doc.prefijo + doc.numero + QStringLiteral(".txt")
                                                                                 : base + QStringLiteral("_anterior.txt");
        // QFile::rename does not overwrite, so an older file set aside under the same name has to
        // go first.
        QFile::remove(aparte);
        if (!QFile::rename(archivo, aparte)) {
            doc.avise(QStringLiteral("Error borrando archivo ") + archivo);
            return;
        }
    }

    const QString salud = seccion_salud(doc);
    // The family's endpoint: the numbering's, or an address of the installation.
    const QString url = llamada.direccion(doc);
    // The library reads these by position, so an empty part still takes its place. Joined parts
    // keep their "%%" as well: with only the authorised section A, the sixth argument is "%%A%%".
    QStringList argumentos{url, doc.token_empresa, doc.token_clave, p.cliente, p.cabeza,
                           p.anticipo + QStringLiteral("%%") + p.autorizado + QStringLiteral("%%") + p.descuento, p.condpago,
                           p.entrega, p.impuestos, p.pago + QStringLiteral("%%") + p.orden, p.trm, p.extra, p.detalle, modo_adjunto,
                           salud};
    // Where this send's answer will lie, kept with the claim: a send cut short after the library
    // answered is settled from it at the next opening.
    if (doc.anote_identificador) doc.anote_identificador(trabajo + QLatin1Char('/') + archivo);
    // The returned number is not used; the outcome comes from the answer file. Only the customised
    // call is told the file's name, so for the plain one the family's answer name has to match
    // what the library writes by itself.
    if (custom) {
        lib.EnviarCustom(argumentos << archivo << QStringLiteral("1"));
    } else {
        lib.Enviar(argumentos << QStringLiteral("1"));
    }

    QFile respuesta(archivo);
    if (!respuesta.open(QIODevice::ReadOnly)) {
        doc.avise(llamada.sin_respuesta.isEmpty() ? familia().texto_sin_respuesta(documento)
                                                  : llamada.sin_respuesta + doc.prefijo + doc.numero);
        return;
    }
    QTextStream in(&respuesta);
    in.setEncoding(QStringConverter::Latin1);
    // Means the answer has been settled, not that every attachment went through. While it is false
    // at the end, the document's files are kept.
    bool completa = false;
    QString ultima;
    // Attachment answers get a folder of their own: adjunte deletes and rereads a fixed file name
    // that can also be the name of the document's answer, still open here.
    const QString adjuntos = trabajo + QStringLiteral("/adjuntos");
    while (!completa && !in.atEnd()) {
        const QString linea = in.readLine();
        QStringList c = campos_respuesta(linea, EstrategiasFE::de(familia()).biblioteca.puntos_a_guion);
        ultima = c.join(QLatin1Char('|'));
        const QString estado = c.value(1);
        if (estado != QLatin1String("200") && estado != QLatin1String("201")) {
            // A family that tells every refused line: its text and the line.
            if (!llamada.error_linea.isEmpty() && !llamada.estados_callados.contains(estado)) doc.avise(llamada.error_linea + ultima);
            // Runs for every line without an accepting state, whether or not its text is shown to
            // the user.
            bloqueo_punto_venta(doc);
            continue;
        }
        if (c.value(2) != documento) {
            // An answer for another document is not reported; the family decides whether later
            // lines are still worth reading.
            if (llamada.detiene_lectura) break;
            continue;
        }
        if (con_adjuntos && c.value(9) != QLatin1String("1")) {
            doc.avise(familia().texto_no_aprobada());
            if (llamada.detiene_lectura) break;
            continue;
        }
        if (!FamiliaFE::codigo_de_forma(c.value(3))) {
            doc.avise(familia().texto_codigo_sin_forma(documento, c.value(3))); // reported, not stored
            continue;
        }
        // Accepted: the code is stored before any attachment, which never undoes it.
        QString fecha = c.value(4).left(19);
        if (!guarde_codigo(doc, c.value(3), fecha, estado == QLatin1String("201"), std::nullopt, doc.cufe_referencia)) {
            // Marking it as settled also avoids the general send error and lets the answer files
            // be removed.
            completa = true; // another code is the document's: nothing is attached to this one
            break;
        }

        // The labels PDF and the configured fixed PDF that goes with the labels; an invoice
        // without an article marked for labels sends neither.
        if (si(QStringLiteral("IMPRIMIR AUTOMATICAMENTE ROTULOS DE ARTICULOS FACTURADOS MARCADOS")) && rotulos &&
            (!llamada.rotulos || con_rotulos(doc))) {
            const QString fijo = conf(QStringLiteral("ARCHIVO PDF A ADJUNTAR A LAS FACTURAS ELECTRONICAS CON ROTULOS DE ARTICULOS"));
            const QString nombreRotulos = QStringLiteral("artfv") + doc.prefijo + doc.numero;
            // This path has to match the one the label engine writes: prefix FC and number 15 give
            // artfvFC15.PDF.
            const QString pdfRotulos = AppPath::join(carpeta_aplicacion(), QStringLiteral("\\facturacion\\") + nombreRotulos + QStringLiteral(".PDF"));
            // The labels PDF of the invoice's marked articles, written unattended by the label engine.
            if (llamada.rotulos) escriba_rotulos(doc);
            actual.cambie(adjuntos);
            // A picked file is sent after the labels when there is no representation, so the files
            // sent in this block must not be marked as the last one.
            const bool eligioSinRep = !rep && !elegido.isEmpty();
            // The mode is 0 while the fixed PDF or the picked file is still to come, and 1
            // otherwise. If no labels PDF was written, it is skipped and the fixed one still goes.
            if (QFile::exists(pdfRotulos))
                adjunte(doc, lib, !fijo.isEmpty() || eligioSinRep ? QStringLiteral("0") : QStringLiteral("1"), nombreRotulos,
                        QStringLiteral("2"), pdfRotulos, QStringLiteral("Error enviando archivo adjunto ") + nombreRotulos,
                        QStringLiteral("Error enviando archivo adjunto ") + nombreRotulos +
                            QStringLiteral(". No se generó archivo de respuesta."));
            if (!fijo.isEmpty()) {
                // Backslashes are turned round because Qt takes them as separators only on
                // Windows. The setting holds the path without extension: C:\docs\garantia is named
                // garantia and sent from garantia.pdf.
                const QString nombreFijo = QFileInfo(QString(fijo).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
                adjunte(doc, lib, eligioSinRep ? QStringLiteral("0") : QStringLiteral("1"), nombreFijo, QStringLiteral("2"),
                        fijo + QStringLiteral(".pdf"), QStringLiteral("Error enviando archivo adjunto ") + nombreFijo,
                        QStringLiteral("Error enviando archivo adjunto ") + nombreFijo +
                            QStringLiteral(". No se generó archivo de respuesta."));
            }
        }

        if (rep) {
            // The document's own graphic representation, rendered by the print form.
            const QString nombre = c.value(10);
            const QString pdf = AppPath::join(carpeta_aplicacion(), QStringLiteral("\\") + nombre + QStringLiteral(".PDF"));
            // The conditions are tested in order: without a renderer or a name in field 10 of the
            // answer, nothing is rendered.
            const bool hecho = doc.representacion && !nombre.isEmpty() && doc.representacion(pdf);
            actual.cambie(adjuntos);
            if (!hecho || !QFile::exists(pdf)) {
                actual.cambie(trabajo);
                // Without a layout nothing is attached; the sales return's reading ends with its code.
                if (llamada.detiene_lectura) {
                    completa = true;
                    break;
                }
                continue;
            }
            // Has to come before the PDF is removed at the end of this branch.
            if (si(QStringLiteral("GUARDAR REPRESENTACION GRAFICA EN BASE DE DATOS"))) guarde_representacion(doc, pdf);
            const QString sinRespuestaRep = QStringLiteral("Error enviando la representación gráfica personalizada. No se generó archivo de respuesta.");
            if (!elegido.isEmpty() && QFile::exists(elegido)) {
                // The representation goes first with mode 0, as the picked file follows with 1. If
                // the first fails, the second is not tried.
                if (adjunte(doc, lib, QStringLiteral("0"), nombre, QStringLiteral("1"), pdf,
                            QStringLiteral("Error enviando la representación gráfica personalizada."), sinRespuestaRep)) {
                    const QString n = sin_extension(elegido);
                    adjunte(doc, lib, QStringLiteral("1"), n, QStringLiteral("2"), elegido,
                            QStringLiteral("Error enviando archivo adjunto ") + n,
                            QStringLiteral("Error enviando archivo adjunto ") + n + QStringLiteral(". No se generó archivo de respuesta."));
                }
            } else {
                adjunte(doc, lib, QStringLiteral("1"), nombre, QStringLiteral("1"), pdf,
                        QStringLiteral("Error enviando la representación gráfica personalizada."), sinRespuestaRep);
            }
            // The rendered PDF was needed only for sending and, if configured, for storing in the
            // database.
            QFile::remove(pdf);
            completa = true;
            actual.cambie(trabajo);
        } else {
            // Mode 1 can also come from the labels alone, so the picked name is checked as well;
            // the file may also have gone since it was chosen.
            if (modo_adjunto == QLatin1String("1") && !elegido.isEmpty() && QFile::exists(elegido)) {
                actual.cambie(adjuntos);
                const QString n = sin_extension(elegido);
                adjunte(doc, lib, QStringLiteral("1"), n, QStringLiteral("2"), elegido,
                        QStringLiteral("Error enviando archivo adjunto ") + n,
                        QStringLiteral("Error enviando archivo adjunto ") + n + QStringLiteral(". No se generó archivo de respuesta."));
                actual.cambie(trabajo);
            }
            // Set even if an attachment failed: adjunte has already told the user, and the
            // document itself is accepted.
            completa = true;
        }
    }
    respuesta.close();
    if (!completa) {
        // Refused lines were told one by one; an answer for another document tells nothing.
        if (llamada.error_linea.isEmpty()) doc.avise(familia().texto_error_envio(ultima));
        return;
    }
    // Full paths are needed because the current folder may still be the attachments folder, as
    // happens when only labels were sent. The answer is removed only once settled, so that an
    // unsettled one can still be read by consulte.
    QFile::remove(trabajo + QLatin1Char('/') + archivo);
    QFile::remove(trabajo + QLatin1Char('/') + documento + QStringLiteral(".txt")); // the one Enviar may leave beside
    QFile::remove(trabajo + QLatin1Char('/') + documento + QStringLiteral("_QR.txt"));
}
