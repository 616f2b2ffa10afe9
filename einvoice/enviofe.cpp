/*
 * Takes one document from its opening to an outcome: abra reads its state and print data, decides
 * whether it is due, and hands it to despache, which picks the provider and claims the document
 * before envie sends it. ContextoFE travels through all the steps, and lea_autorizacion must fill
 * it before camino can judge it. Acceptance rests on the unique code read back with
 * codigo_guardado, not on what a provider call returns. The second argument of suelte says whether
 * the outcome is still unknown, which makes a later opening settle it before sending again.
 */
#include "einvoice/enviofe.h"

#include "einvoice/estrategiasfe.h"

#include "platform/apppath.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include "platform/fbquery.h"
#include "platform/httpclient.h"

#include <QFile>
#include <QRegularExpression>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
QString texto(const QVariant &v)
{
    // Trimming lets a blank-padded CHAR column compare equal to "S" or "N", and null reads as
    // empty.
    return v.isNull() ? QString() : v.toString().trimmed();
}

QString ident(const QString &n)
{
    // Table and column names cannot be bound as parameters, so names placed in SQL text pass
    // through here.
    return FbConnection::identifier(n);
}

QString config(const FamiliaFE &f, const QString &clave)
{
    // Without the data module the answer is empty, so a comparison with "SI" reads as off.
    return fdm ? fdm->configuracion(f.modulo, f.categoria, clave) : QString();
}
} // namespace

QString TEnvioFE::texto_no_disponible(const QString &clave)
{
    return QStringLiteral("El envío por el proveedor ") + (clave.isEmpty() ? QStringLiteral("de la librería") : clave) +
           QStringLiteral(" no está disponible en esta versión del programa. El documento no se envió; puede imprimirlo.");
}

bool TEnvioFE::es_biblioteca(const FamiliaFE &familia, const QString &clave)
{
    // The family's own strategy answers, so one key can belong to the library in one family and
    // not in another.
    return EstrategiasFE::de(familia).biblioteca.atiende(familia, clave);
}

// Walks the family's rows in order and lets the first one whose key matches decide. A row with an
// empty key is the library's and matches through es_biblioteca, not by text. Callers must test the
// optional and not the string: an empty key that the library row accepts is still a path.
std::optional<QString> TEnvioFE::camino(const FamiliaFE &familia, const ContextoFE &c)
{
    const QString clave = c.proveedor.trimmed();
    for (const FamiliaFE::Camino &k : familia.despacho) {
        const bool es = k.clave.isEmpty() ? es_biblioteca(familia, clave) : clave == k.clave;
        if (!es) continue;
        if (k.sin_envio) return std::nullopt;
        // One key names one path at most: a row that matches but does not apply sends nothing.
        if (k.credenciales && (c.token_empresa.isEmpty() || c.token_clave.isEmpty())) return std::nullopt;
        // A numbering in contingency ("S") closes such a row unless the context carries the
        // permission; any other value leaves it open.
        if (k.omite_contingencia && c.contingencia == QLatin1String("S") && !c.permiso_contingencia) return std::nullopt;
        // This looks at the CUFE given by c.dato, not at c.codigo, so the print data has to be
        // loaded before the path is chosen.
        if (k.solo_sin_codigo && !texto(c.dato(QStringLiteral("CUFE"))).isEmpty()) return std::nullopt;
        if (k.omite_remision && c.de_remision) return std::nullopt;
        return clave;
    }
    return std::nullopt;
}

// Overwrites the provider, tokens and flags in c with those of the numbering found. When no
// numbering is found the row is empty, value(i) yields null and the fields become empty, except
// rg_plan, which falls back to "7". The column order of the SELECT is the index order used below.
void TEnvioFE::lea_autorizacion(ContextoFE &c)
{
    const FamiliaFE &f = m_familia;
    const QString columnas = QStringLiteral("SELECT FIRST 1 AUTO_TOKENEMP, AUTO_TOKENPSW, AUTO_ARCHFE, AUTO_CONTINGENCIA, AUTO_URL, "
                                            "AUTO_REPGRA, AUTO_RGPLAN FROM AUTORIZACIONES WHERE TIDO_COD = ? AND PREF_PRE = ? AND ");
    const auto busque = [&](int tipo, const QString &prefijo, const QString &numero, bool texto_rango) {
        // An empty number cannot be cast to INTEGER in Firebird, so it is answered with no row
        // before any query.
        if (numero.isEmpty()) return QVariantList();
        // The two comparisons differ: number 9 in the range 1 to 100 is found as an integer, but
        // missed as text because "100" sorts before "9". The cast fails on numbers that contain
        // letters, which the text form accepts. The number is bound twice, once for each bound.
        const QString rango = texto_rango ? QStringLiteral("AUTO_INICIAL <= ? AND AUTO_FINAL >= ?")
                                          : QStringLiteral("CAST(AUTO_INICIAL AS INTEGER) <= CAST(? AS INTEGER) AND "
                                                           "CAST(AUTO_FINAL AS INTEGER) >= CAST(? AS INTEGER)");
        return fdm->Velmora.selectRow(columnas + rango, {tipo, prefijo, numero, numero});
    };
    // The family's lookup: its own numbering, or the one of the document it refers to.
    const NumeracionFE n = EstrategiasFE::de(f).numeracion(f, c, busque);
    const QVariantList &r = n.fila;
    const bool propia = n.propia;
    c.token_empresa = texto(r.value(0));
    c.token_clave = texto(r.value(1));
    c.proveedor = texto(r.value(2));
    c.contingencia = texto(r.value(3));
    c.url_proveedor = texto(r.value(4));
    // The custom-representation flag belongs to the document's own numbering only.
    c.rep_grafica = propia ? texto(r.value(5)) : QString();
    c.rg_plan = texto(r.value(6));
    if (c.rg_plan.isEmpty()) c.rg_plan = QStringLiteral("7");
}

// Renders the document's PDF and, when the setting is SI, stores it in the family's column. It
// returns early when the family has no such column, the caller gave no renderer or the numbering
// does not carry the "S" flag. abra calls it for documents that are already coded or that are
// represented without being sent.
void TEnvioFE::guarde_representacion(ContextoFE &c)
{
    const FamiliaFE &f = m_familia;
    if (f.columna_repgra.isEmpty() || !c.representacion || c.rep_grafica != QLatin1String("S")) return;
    const bool guardar = config(f, QStringLiteral("GUARDAR REPRESENTACION GRAFICA EN BASE DE DATOS")) == QLatin1String("SI");
    // With storing off, the family may still want the PDF rendered as a file; its strategy
    // decides.
    if (!EstrategiasFE::de(f).renderiza(guardar)) return;
    // Set before rendering because the PDF takes this name: prefix "FE", PREF "A" and NUMERO "12"
    // give "FEA12" and the file FEA12.PDF.
    c.nombre_documento = f.prefijo_pdf + texto(c.dato(QStringLiteral("PREF"))) + texto(c.dato(QStringLiteral("NUMERO")));
    const QVariant guardada = fdm->Velmora.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                                      .arg(ident(f.columna_repgra), ident(f.tabla), ident(f.columna_id)),
                                                  {c.id.toLongLong()});
    if (!guardada.isNull() && !guardada.toByteArray().isEmpty()) return; // stored once
    const QString pdf = AppPath::join(principal ? principal->Diraplicacion_silenciosa() : QString(),
                                      QStringLiteral("\\") + c.nombre_documento + QStringLiteral(".PDF"));
    // The renderer stands first in the test because it must run even when nothing is to be stored;
    // the file on disk is then the whole result.
    if (!c.representacion(pdf) || !guardar) return;
    QFile archivo(pdf);
    if (!archivo.open(QIODevice::ReadOnly)) return;
    FbTransaction tra(fdm->Velmora);
    // Stored only while none is: another workstation's copy is kept.
    fdm->Velmora.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %2 IS NULL")
                             .arg(ident(f.tabla), ident(f.columna_repgra), ident(f.columna_id)),
                         {archivo.readAll(), c.id.toLongLong()});
    tra.commit();
}

QString TEnvioFE::motivo(const ContextoFE &c, const QString &causa) const
{
    // No path means the document would not have gone out anyway, so there is nothing to explain
    // and the text stays empty. The caller must have run lea_autorizacion on c, since camino reads
    // the provider and tokens from it.
    if (causa.isEmpty() || !camino(m_familia, c)) return QString();
    const QString documento = m_familia.documento_electronico + QLatin1Char(' ') + c.documento();
    return documento.left(1).toUpper() + documento.mid(1) + QStringLiteral(" no se envió: ") + causa;
}

TEnvioFE::TEnvioFE(const FamiliaFE &familia) : m_familia(familia) {}

TEnvioFE::~TEnvioFE() = default;

void TEnvioFE::muestre_paso(const QString &t)
{
    // Told by the caller's own hook, else in the dialog service's step box.
    if (paso)
        paso(t);
    else
        dialogs().step(t);
}

// Turns a provider's JSON answer into plain lines for a dialog. Text that is not JSON, does not
// parse or holds no message strings comes back unchanged, so the user still sees something. For
// {"error":{"code":"E1"},"message":"Rechazado"} the result is "Rechazado"; without the message
// member it would be "E1".
QString TEnvioFE::texto_legible(const QString &texto)
{
    const QString t = texto.trimmed();
    if (!t.startsWith(QLatin1Char('{')) && !t.startsWith(QLatin1Char('['))) return texto;
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(t.toUtf8(), &e);
    if (e.error != QJsonParseError::NoError) return texto;
    // Keys are lowered before the lookup, so entries here must be written in lower case to match.
    static const QStringList claves{QStringLiteral("message"),       QStringLiteral("messages"),   QStringLiteral("mensaje"),
                                    QStringLiteral("mensajes"),      QStringLiteral("error"),      QStringLiteral("errors"),
                                    QStringLiteral("errormessage"),  QStringLiteral("description"), QStringLiteral("descripcion"),
                                    QStringLiteral("descripcionproceso"), QStringLiteral("descripcionmensaje"),
                                    QStringLiteral("detail"),        QStringLiteral("details"),    QStringLiteral("title"),
                                    QStringLiteral("respuesta"),     QStringLiteral("string")};
    // The strings named by a message member (or listed right under one); failing those, every
    // string under a message member.
    QStringList propias, todas;
    const auto anote = [](QStringList &l, const QString &s) {
        // A text repeated in several members is listed once, at its first place.
        if (!s.isEmpty() && !l.contains(s)) l << s;
    };
    // A std::function because the lambda calls itself. nombrada holds for a string directly under
    // a message key, also through arrays; a nested object sets it anew by its own keys. dentro,
    // once true, stays true for everything below. Numbers, booleans and nulls are passed over.
    std::function<void(const QJsonValue &, bool, bool)> recorra = [&](const QJsonValue &v, bool nombrada, bool dentro) {
        if (v.isString()) {
            if (nombrada) anote(propias, v.toString().trimmed());
            if (dentro) anote(todas, v.toString().trimmed());
        } else if (v.isArray()) {
            for (const QJsonValue &x : v.toArray()) recorra(x, nombrada, dentro);
        } else if (v.isObject()) {
            const QJsonObject o = v.toObject();
            // QJsonObject iterates its keys in sorted order, so the lines follow that order and
            // not the one in the answer.
            for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
                const bool mensaje = claves.contains(it.key().toLower());
                recorra(it.value(), mensaje, dentro || mensaje);
            }
        }
    };
    recorra(d.isObject() ? QJsonValue(d.object()) : QJsonValue(d.array()), false, false);
    const QStringList &lineas = propias.isEmpty() ? todas : propias;
    return lineas.isEmpty() ? texto : lineas.join(QLatin1Char('\n'));
}

// Makes the provider call for a document already claimed by despache, and ends or keeps that claim
// by the outcome. r arrives with its path set and is returned with the state and code added.
ResultadoFE TEnvioFE::envie(ProveedorFE &p, ContextoFE &c, ResultadoFE r)
{
    const QString documento = m_familia.documento_electronico + QLatin1Char(' ') + c.documento();
    muestre_paso(QStringLiteral("Enviando ") + documento + QStringLiteral(" al proveedor ") + r.camino + QStringLiteral("…"));
    // These flags may still hold values from an earlier step, such as the query made in despache,
    // so they are cleared before the provider sets them.
    c.incierto = false;
    c.sin_direccion = false;
    // The hook lets the provider record its identifier while the send is still running, so that a
    // later opening can ask about it if this one is cut short. It captures this object, and c
    // outlives the call, so it is removed on both ways out.
    c.anote_identificador = [this, &c](const QString &x) { anote_identificador(c.id, x); };
    bool incierto = true; // an exception in the path leaves the outcome unknown
    try {
        p.enviar(c);
        incierto = c.incierto;
    } catch (...) {
        c.anote_identificador = nullptr;
        r.codigo = codigo_guardado(c.id);
        // The assignment after enviar was skipped, so incierto is still true here. A code stored
        // before the exception ends the claim; without one the outcome stays open.
        suelte(c.id, r.codigo.isEmpty() && incierto);
        throw;
    }
    c.anote_identificador = nullptr;
    r.codigo = codigo_guardado(c.id);
    // Without a stored code the state is Rechazado even when the provider's outcome is unknown;
    // that difference is carried by c.incierto and the claim.
    r.estado = r.codigo.isEmpty() ? ResultadoFE::Rechazado : ResultadoFE::Aceptado;
    r.sin_direccion = c.sin_direccion && r.codigo.isEmpty();
    // A coded document or a clean refusal ends the claim; an unknown outcome leaves it to be
    // settled by the next opening.
    suelte(c.id, r.codigo.isEmpty() && incierto);
    return r;
}

// Sends the document under a claim, so that two workstations do not register it twice. The order
// matters: the provider is built first, so an unavailable one leaves no claim behind; the stored
// code is read again after claiming, because it may have appeared meanwhile; and an unfinished
// earlier send is settled before envie is reached.
ResultadoFE TEnvioFE::despache(ContextoFE &c)
{
    ResultadoFE r;
    const std::optional<QString> clave = camino(m_familia, c);
    if (!clave) {
        r.estado = ResultadoFE::SinCamino;
        return r;
    }
    r.camino = *clave;
    // Set before the provider is built, so the results for an unavailable provider or a send in
    // progress elsewhere carry it too; SinCamino has already returned.
    r.en_envio = true;
    // A library path is created with an empty key, whatever key the numbering holds; r.camino
    // keeps the real one.
    std::unique_ptr<ProveedorFE> p = ProveedorFE::crear(m_familia, es_biblioteca(m_familia, *clave) ? QString() : *clave);
    if (p && !p->sirve_familia()) p.reset(); // a provider without this family's document
    if (!p) {
        r.estado = ResultadoFE::NoDisponible;
        r.texto = texto_no_disponible(*clave);
        c.avise(r.texto);
        return r;
    }
    const QString documento = m_familia.documento_electronico + QLatin1Char(' ') + c.documento();
    const QString Documento = documento.left(1).toUpper() + documento.mid(1);
    Reclamo k;
    // At most two rounds. If the other station ends without a code in round 0, the claim is tried
    // again; if the document is still held by another in round 1, the result is EnCurso.
    for (int vuelta = 0;; ++vuelta) {
        k = reclame(c.id, *clave);
        if (k.clase != Reclamo::Ajeno) break;
        // Another workstation sends it: its code is awaited, never sent from here.
        const QString desde = k.estacion.isEmpty() ? QStringLiteral(" se está enviando desde otra estación")
                                                   : QStringLiteral(" se está enviando desde la estación ") + k.estacion;
        muestre_paso(Documento + desde + QStringLiteral("; esperando su código único…"));
        // Three answers: a code ends the opening as YaCodificado, an empty string means the other
        // send ended without one, and no value means the wait gave no answer, which goes straight
        // to EnCurso.
        const std::optional<QString> codigo = espere_codigo(c);
        if (codigo && !codigo->isEmpty()) {
            r.estado = ResultadoFE::YaCodificado;
            r.codigo = *codigo;
            c.codigo = r.codigo;
            return r;
        }
        // The other send ended without a code: the document is claimed again here, once.
        if (codigo && vuelta == 0) continue;
        r.estado = ResultadoFE::EnCurso;
        r.texto = Documento + desde + QStringLiteral(" (desde las ") +
                  k.fecha.toString(QStringLiteral("HH:mm:ss")) +
                  QStringLiteral("). No se envió desde aquí para no registrar el documento dos veces; ábralo de nuevo en unos "
                                 "momentos para ver su código único.");
        c.avise(r.texto);
        return r;
    }
    // Coded by another workstation since this opening read the document: nothing to send.
    const QString hecho = codigo_guardado(c.id);
    if (!hecho.isEmpty()) {
        // The claim is ours by now and nothing was sent under it, so it is released with no
        // outcome pending.
        suelte(c.id, false);
        r.estado = ResultadoFE::YaCodificado;
        r.codigo = hecho;
        c.codigo = hecho;
        return r;
    }
    if (k.clase == Reclamo::Vencido) {
        // An earlier send ended without its outcome: the provider is asked before any new send.
        const QString desde = k.fecha.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QString nombre = ProveedorFE::nombre_proveedor(*clave);
        // The provider's kind of recovery decides: Ninguna asks the user, Consulta asks the
        // provider and may still fall back to the user, and Reenvio leaves this false and goes
        // directly to envie.
        bool pregunte = p->recuperacion() == ProveedorFE::Recuperacion::Ninguna;
        if (p->recuperacion() == ProveedorFE::Recuperacion::Consulta) {
            muestre_paso(QStringLiteral("Consultando al proveedor ") + nombre + QStringLiteral(" el estado de ") + documento +
                         QStringLiteral("…"));
            c.incierto = false;
            const ProveedorFE::EstadoRemoto e = p->consulte(c, k.identificador);
            if (e == ProveedorFE::EstadoRemoto::Registrado) {
                r.codigo = codigo_guardado(c.id);
                // The code is read back after the query. If the provider has the document but no
                // code was stored here, the claim stays open and a later opening asks again.
                suelte(c.id, r.codigo.isEmpty());
                r.estado = r.codigo.isEmpty() ? ResultadoFE::Rechazado : ResultadoFE::Aceptado;
                if (!r.codigo.isEmpty()) c.avise(p->texto_registrado(Documento, r.codigo, desde));
                return r;
            }
            if (e == ProveedorFE::EstadoRemoto::Desconocido) {
                // No answer proves nothing either way, so the claim keeps its unknown outcome and
                // nothing is sent.
                suelte(c.id, true);
                r.estado = ResultadoFE::Pendiente;
                r.texto = QStringLiteral("No se pudo consultar al proveedor ") + nombre + QStringLiteral(" el estado de ") + documento +
                          QStringLiteral(", que quedó de un envío anterior sin respuesta (") + desde +
                          QStringLiteral("). No se envió de nuevo para no registrar el documento dos veces; intente otra vez en unos "
                                         "momentos.");
                c.avise(r.texto);
                return r;
            }
            // Registrado and Desconocido have returned already. SinConsulta passes the question to
            // the user; otherwise the flow goes on to the new send.
            pregunte = e == ProveedorFE::EstadoRemoto::SinConsulta;
            // The provider has none: what the earlier send recorded no longer holds; sent now.
            if (!pregunte && !k.identificador.isEmpty()) anote_identificador(c.id, QString());
        }
        if (pregunte) {
            // The code the provider's portal shows, when the user finds the document there, is
            // stored as the provider's answer would have stored it: no second send.
            QString portal;
            const QString pide =
                Documento + QStringLiteral(": un envío anterior desde la estación ") + k.estacion + QStringLiteral(" (") + desde +
                QStringLiteral(") no terminó, y el documento pudo quedar registrado en el proveedor ") + nombre +
                QStringLiteral(".\n\nSi el portal del proveedor lo muestra aceptado, escriba aquí el código único que muestra (96 "
                               "caracteres hexadecimales) para guardarlo. Si no aparece, deje el código vacío.");
            // Cancelling and leaving the field blank are treated alike: both lead to the yes/no
            // question below, which decides about a new send.
            if (dialogs().inputText(Documento, pide, portal) && !portal.trimmed().isEmpty()) {
                // Lowered before the check and before storing, so a code pasted in capitals is
                // accepted and kept in one form.
                const QString codigo = portal.trimmed().toLower();
                static const QRegularExpression hex96(QStringLiteral("^[0-9a-f]{96}$"));
                // Set ahead of both outcomes: it stays for a malformed code and for a valid one
                // that could not be stored, and it is replaced below once a code is read back.
                r.estado = ResultadoFE::Pendiente;
                if (!hex96.match(codigo).hasMatch()) {
                    // A typing mistake must not close the matter: the claim stays unsettled, so
                    // the next opening asks for the code again.
                    suelte(c.id, true);
                    r.texto = QStringLiteral("«") + portal.trimmed() +
                              QStringLiteral("» no es un código único: tiene 96 caracteres hexadecimales (0-9, a-f). No se guardó "
                                             "ni se envió de nuevo ") + documento +
                              QStringLiteral("; ábralo otra vez para escribir el código del portal o enviarlo.");
                    c.avise(r.texto);
                    return r;
                }
                const bool guardado = p->guarde_codigo(c, codigo);
                r.codigo = codigo_guardado(c.id);
                suelte(c.id, r.codigo.isEmpty());
                // A code that is present although this call did not store it counts as
                // YaCodificado, and the message about storing it is skipped.
                if (!r.codigo.isEmpty()) r.estado = guardado ? ResultadoFE::Aceptado : ResultadoFE::YaCodificado;
                if (guardado && !r.codigo.isEmpty()) {
                    r.texto = Documento + QStringLiteral(": se guardó el código único del portal del proveedor ") + nombre +
                              QStringLiteral("; no se envió de nuevo.");
                    c.avise(r.texto);
                }
                return r;
            }
            const QString pregunta =
                Documento + QStringLiteral(": un envío anterior desde la estación ") + k.estacion + QStringLiteral(" (") + desde +
                QStringLiteral(") no terminó, y el documento pudo quedar registrado en el proveedor ") + nombre +
                QStringLiteral("; desde el programa no se puede saber si lo recibió.\n\n"
                               "Búsquelo en el portal del proveedor. Si aparece aceptado, responda No: enviarlo otra vez lo "
                               "registraría dos veces; su código único es el que muestra el portal. Si no aparece, responda Sí "
                               "para enviarlo ahora.\n\n¿Enviarlo de nuevo ahora?");
            if (!dialogs().yesNo(pregunta, false)) {
                // Answering No leaves the earlier send unsettled, so a later opening repeats the
                // question instead of sending unasked.
                suelte(c.id, true);
                r.estado = ResultadoFE::Pendiente;
                r.texto = Documento + QStringLiteral(" no se envió de nuevo: puede estar registrado en el proveedor ") + nombre +
                          QStringLiteral(". Ábralo otra vez para enviarlo cuando haya verificado en el portal que no lo está.");
                c.avise(r.texto);
                return r;
            }
            // The identifier belongs to the earlier send; it is cleared so that a later query does
            // not ask about that one.
            if (!k.identificador.isEmpty()) anote_identificador(c.id, QString());
        }
        // Recuperacion::Reenvio: the provider answers a document it already holds with its code.
    }
    // Reached with a fresh claim, a provider that accepts resends, a provider that reported no
    // such document, or the user's Yes.
    return envie(*p, c, r);
}

// Runs a whole opening and reports it in one result. Errors derived from std::exception, from the
// first query to the send, end as the Error state instead of reaching the caller. A document that
// is not closed returns at once, without loading print data or running al_cerrar.
ResultadoFE TEnvioFE::abra(ContextoFE &c)
{
    const FamiliaFE &f = m_familia;
    ResultadoFE r;
    m_enCurso = false;
    c.familia = &f;
    try {
        // The document's state.
        QString sql = QStringLiteral("SELECT %1, %2").arg(ident(f.columna_anulado), ident(f.columna_cufe));
        // A column the family lacks is selected as NULL, so the positions read below stay fixed: 0
        // voided, 1 code, 2 transmission, 3 type, 4 delivery note.
        sql += f.columna_transmit.isEmpty() ? QStringLiteral(", NULL") : QStringLiteral(", ") + ident(f.columna_transmit);
        sql += f.columna_tipofe.isEmpty() ? QStringLiteral(", NULL") : QStringLiteral(", ") + ident(f.columna_tipofe);
        sql += f.columna_remision.isEmpty() ? QStringLiteral(", NULL") : QStringLiteral(", ") + ident(f.columna_remision);
        sql += QStringLiteral(" FROM %1 WHERE %2 = ?").arg(ident(f.tabla), ident(f.columna_id));
        const QVariantList e = fdm->Velmora.selectRow(sql, {c.id.toLongLong()});
        c.anulado = texto(e.value(0)) == QLatin1String("S");
        c.codigo = texto(e.value(1));
        // A family without the type column, or a row with it empty, counts as type 10.
        c.tipo_fe = texto(e.value(3)).isEmpty() ? 10 : e.value(3).toInt();
        c.de_remision = !texto(e.value(4)).isEmpty() && texto(e.value(4)) != QLatin1String("0");
        // Anything but "N" stops the opening, null included. A missing row does not stop it here,
        // since there is no state to judge.
        if (!f.columna_transmit.isEmpty() && !e.isEmpty() && texto(e.value(2)) != QLatin1String("N")) {
            dialogs().warning(f.texto_no_cerrado);
            r.estado = ResultadoFE::NoCerrado;
            return r; // nothing loaded, nothing sent; the caller closes
        }
        // The print data.
        QString datos = QStringLiteral("SELECT * FROM %1(?").arg(ident(f.procedimiento_impresion));
        // Values are added in the same order as their question marks: the id, the family's own
        // parameters, then the currency flag. Two family parameters plus the flag give "(?, ?, ?,
        // ?)" and four values.
        QVariantList params{c.id.toLongLong()};
        for (const QVariant &v : f.parametros_impresion) {
            datos += QStringLiteral(", ?");
            params << v;
        }
        if (f.impresion_con_moneda) {
            datos += QStringLiteral(", ?");
            params << (c.extranjera ? QStringLiteral("S") : QStringLiteral("N"));
        }
        datos += QLatin1Char(')');
        if (!f.filtro_impresion.isEmpty()) datos += QStringLiteral(" WHERE ") + f.filtro_impresion;
        c.datos = fdm->Velmora.selectMaps(datos + c.orden_datos, params);
        // With an ordering requested, the rows are read a second time without it, so the
        // procedure's own order is kept too. Without one the list stays empty and a single query
        // is enough.
        c.datos_procedimiento = c.orden_datos.isEmpty() ? QList<QVariantMap>() : fdm->Velmora.selectMaps(datos, params);
        c.prefijo = texto(c.dato(f.dato_prefijo));
        c.numero = texto(c.dato(QStringLiteral("NUMERO")));
        c.vendedor = texto(c.dato(QStringLiteral("VENDEDOR")));
        c.punto_venta = texto(c.dato(QStringLiteral("PUNTOVTA")));
        c.modo_debug = config(f, f.clave_modo_debug) == QLatin1String("SI");

        // The gate.
        // A family without an automatic-sending key sends at every opening.
        const bool debido = f.clave_envio_automatico.isEmpty() || config(f, f.clave_envio_automatico) == QLatin1String("SI") || c.enviar;
        // A voided document stops here even when the caller asked for sending with c.enviar.
        if (c.anulado || !debido) {
            r.estado = ResultadoFE::SinEnvio;
            if (!c.anulado && c.codigo.isEmpty()) {
                // Sending is off: told when the document's numbering has a path, its numbering
                // read on a copy so that the closing steps see the opening as it was.
                ContextoFE n = c;
                lea_autorizacion(n);
                if (EstrategiasFE::de(f).paso(n) != EstrategiasFE::Paso::Representar)
                    r.motivo = motivo(n, QStringLiteral("el envío automático está desactivado (la configuración \"") +
                                             f.clave_envio_automatico + QStringLiteral("\" de ") + f.modulo + QStringLiteral(" / ") +
                                             f.categoria + QStringLiteral(" no es SI). Póngala en SI y abra de nuevo esta impresión "
                                                                          "para enviarlo."));
            }
        } else {
            lea_autorizacion(c);
            // The family's gate: a document that is never sent has only its representation
            // rebuilt, like a coded one; one held back waits for what it needs.
            const EstrategiasFE::Paso paso = EstrategiasFE::de(f).paso(c);
            // A stored code outranks the family's step: a coded document that would otherwise be
            // held back still has its representation rebuilt.
            if (!c.codigo.isEmpty() || paso == EstrategiasFE::Paso::Representar) {
                r.estado = c.codigo.isEmpty() ? ResultadoFE::SinEnvio : ResultadoFE::YaCodificado;
                r.codigo = c.codigo;
                guarde_representacion(c);
            } else if (paso == EstrategiasFE::Paso::Retener) {
                r.estado = ResultadoFE::SinEnvio;
                const auto &retenido = EstrategiasFE::de(f).retenido;
                // The reason is optional, and motivo drops it when the numbering has no sending
                // path, so r.motivo can stay empty.
                if (retenido) r.motivo = motivo(c, retenido(c));
            } else {
                // Tells the outer catch that an error came during the send. r cannot tell it,
                // because it is assigned only when despache returns.
                m_enCurso = true;
                c.correo_fe = texto(fdm->Velmora.scalar(QStringLiteral("SELECT TERC_EMAILFE FROM TERCEROS WHERE TERC_NIT = ?"),
                                                        {texto(c.dato(QStringLiteral("NIT")))}));
                // The path's messages are shown once the outcome is known: a refusal as the
                // provider's text under an error icon. A caller's own message hook gets them as
                // they come.
                QStringList mensajes;
                const std::function<void(const QString &)> propio = c.mensaje;
                // The collector refers to the local list, so muestre must put the caller's hook
                // back before this block ends; otherwise c would keep a reference to a list that
                // is gone.
                if (!propio) c.mensaje = [&mensajes](const QString &t) { mensajes << t; };
                const auto muestre = [&](ResultadoFE::Estado estado) {
                    muestre_paso(QString());
                    c.mensaje = propio;
                    const DialogService::Icon icono = estado == ResultadoFE::Aceptado || estado == ResultadoFE::YaCodificado
                                                          ? DialogService::Information
                                                      : estado == ResultadoFE::EnCurso || estado == ResultadoFE::Pendiente
                                                          ? DialogService::Warning
                                                          : DialogService::Error;
                    // With a caller's own hook the list is empty and nothing is shown here.
                    for (const QString &t : std::as_const(mensajes)) dialogs().message(icono, texto_legible(t));
                };
                try {
                    r = despache(c);
                } catch (...) {
                    // The messages gathered before the exception are shown first; the exception's
                    // own text follows through ManejarError.
                    muestre(ResultadoFE::Error);
                    throw;
                }
                muestre(r.estado);
            }
        }
    } catch (const std::exception &ex) {
        // A path's unhandled error is shown; the sending flag and the closing steps do not stay
        // behind it.
        m_guardia.reset();
        r.estado = ResultadoFE::Error;
        r.en_envio = m_enCurso;
        r.texto = QString::fromUtf8(ex.what());
        if (fdm) fdm->ManejarError(r.texto);
    }
    m_enCurso = false;
    // Runs for sent, unsent and failed openings alike, so the hook must read r.estado before
    // relying on a code or on loaded print data.
    if (al_cerrar) al_cerrar(c, r);
    return r;
}
