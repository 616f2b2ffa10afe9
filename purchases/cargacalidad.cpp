/*
 * Sends purchase invoices, supplier debit notes and the documents paid by a disbursement to an
 * outside quality service, and keeps the code it answers in MOPR_CODEALM. The builders read a
 * document from the database into a DocumentoCalidad, which cuerpo turns into JSON. cargue and
 * cargue_egreso share one order of steps: check the settings, look for a kept code, log in with
 * ingrese, upload with suba, then store the new code. The token from ingrese lives only for that
 * call, and a Clase tells the shared exchange which key, log and document type to use.
 */
#include "purchases/cargacalidad.h"

#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/outsideexchange.h"
#include "shell/dm.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace {
const QString kServicio = QStringLiteral("URL WEBSERVICE ALMERA");

QString conf(const QString &modulo, const QString &categoria, const QString &propiedad)
{
    // Without fdm every setting reads as empty, so configurado answers false and both uploads stop
    // before any exchange.
    return fdm ? fdm->configuracion(modulo, categoria, propiedad).trimmed() : QString();
}
QString compras(const char *propiedad)
{
    return conf(QStringLiteral("COMPRAS"), QStringLiteral("FACTURAS"), QString::fromLatin1(propiedad));
}
// The API key is looked up in the kind's own module and category, while the address, user,
// password and instance come from COMPRAS/FACTURAS for every kind.
QString clave_api(const CargaCalidad::Clase &c)
{
    return conf(c.modulo_clave, c.categoria_clave, QStringLiteral("API KEY ALMERA"));
}
QString numero(const QVariant &v)
{
    // Amounts go out as text with a point and two decimals whatever the locale: 1234.5 gives
    // "1234.50", and a null gives "0.00".
    return QString::number(v.toDouble(), 'f', 2);
}
QString txt(const QVariant &v)
{
    return v.toString().trimmed();
}
} // namespace

// The static is built on the first call and lives until the program ends, so callers may keep the
// reference. Its type, 21, is also the MOPR_TIPODOC value cargue searches and updates by.
const CargaCalidad::Clase &CargaCalidad::factura()
{
    static const Clase c{21, QStringLiteral("COMPRAS"), QStringLiteral("FACTURAS"), QStringLiteral("\\Compras\\LOGRESTALM.TXT")};
    return c;
}

// Type 51 also makes cargue show the new code after a successful upload; other types finish
// without that message.
const CargaCalidad::Clase &CargaCalidad::nota_debito()
{
    static const Clase c{51, QStringLiteral("CXPAGAR"), QStringLiteral("DOCUMENTOS"), QStringLiteral("\\Cxpagar\\LOGRESTALM.TXT")};
    return c;
}

const CargaCalidad::Clase &CargaCalidad::egreso()
{
    // The disbursement's login is logged with the payables', its uploads with the treasury's.
    static const Clase c{62, QStringLiteral("CAJA"), QStringLiteral("EGRESOS"), QStringLiteral("\\Tesoreria\\LOGRESTALM.TXT"),
                         QStringLiteral("\\Cxpagar\\LOGRESTALM.TXT"), true};
    return c;
}

bool CargaCalidad::configurado(const Clase &c)
{
    return !compras("URL WEBSERVICE ALMERA").isEmpty() && !clave_api(c).isEmpty();
}

QByteArray CargaCalidad::cuerpo_login(const QString &usuario, const QString &clave)
{
    // In a multipart body each part starts with "--" plus the boundary, and the last delimiter
    // carries a further "--". The empty strings in the list matter: one after each header makes
    // the blank line that separates it from its value, and the final one ends the body with a line
    // break.
    const QString linea = QStringLiteral("--") + frontera();
    const QStringList l = {linea,
                           QStringLiteral("Content-Disposition: form-data; name=\"login\""),
                           QString(),
                           usuario,
                           linea,
                           QStringLiteral("Content-Disposition: form-data; name=\"password\""),
                           QString(),
                           clave,
                           linea + QStringLiteral("--"),
                           QString()};
    return l.join(QStringLiteral("\r\n")).toUtf8();
}

QByteArray CargaCalidad::cuerpo(const DocumentoCalidad &d)
{
    // A JSON string of the value: quotes, backslashes and control characters escaped.
    const auto js = [](const QString &s) {
        // Qt writes JSON documents rather than lone strings, so the value is wrapped in an array
        // and the outer brackets are cut off. For a"b the array is ["a\"b"], 8 bytes long, and the
        // 6 bytes from position 1 are "a\"b" with its quotes.
        const QByteArray a = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
        return QString::fromUtf8(a.mid(1, a.size() - 2));
    };
    QStringList l = {QStringLiteral("{"), QStringLiteral(" \"code\": ") + js(d.codigo) + QLatin1Char(','), QStringLiteral(" \"fields\": [")};
    for (int i = 0; i < d.campos.size(); ++i) {
        // A comma follows each field but the last, since JSON allows no trailing one: with two
        // fields, i = 0 closes with "}," and i = 1 with "}".
        l << QStringLiteral("     {") << QStringLiteral("     \"name\": ") + js(d.campos.at(i).nombre) + QLatin1Char(',')
          << QStringLiteral("     \"value\": ") + js(d.campos.at(i).valor)
          << (i + 1 < d.campos.size() ? QStringLiteral("     },") : QStringLiteral("     }"));
    }
    l << QStringLiteral(" ]") << QStringLiteral("}");
    return (l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

bool CargaCalidad::estado(const QByteArray &respuesta)
{
    // An answer that is not a JSON object parses to an empty one, so the status is missing and the
    // result is false.
    const QJsonObject o = QJsonDocument::fromJson(respuesta).object();
    const QJsonValue v = o.value(QStringLiteral("status"));
    // Accepts both a JSON true and the text "true". A number such as 1 is neither, and toString
    // gives an empty text for it, so it counts as false.
    return v.isBool() ? v.toBool() : v.toString().trimmed() == QLatin1String("true");
}

QString CargaCalidad::texto(const QByteArray &respuesta, const QString &clave)
{
    const QJsonValue v = QJsonDocument::fromJson(respuesta).object().value(clave);
    // Only JSON strings are returned; a missing key, a number or a null gives an empty text.
    // Callers that must tell a missing key from an unusable value check contains themselves.
    return v.isString() ? v.toString() : QString();
}

// Logs in and leaves the session token in token. The caller may use it only when the result is
// true; on false the message has already been shown.
bool CargaCalidad::ingrese(const Clase &c, QString &token)
{
    const QString usuario = compras("USUARIO WEBSERVICE ALMERA"), clave = compras("CLAVE WEBSERVICE ALMERA");
    ExchangeCall call;
    // A kind without its own login log writes the login to the same file as its uploads.
    call.log = c.log_login.isEmpty() ? c.log : c.log_login;
    call.title = QStringLiteral("Login Almera ");
    call.request.url = compras("URL WEBSERVICE ALMERA") + QStringLiteral("login");
    call.request.accept = "*/*";
    call.request.contentType = "multipart/form-data; boundary=" + frontera().toLatin1();
    call.request.body = cuerpo_login(usuario, clave);
    call.request.extraHeaders = {"Connection: keep-alive", "Cache-Control: no-cache",
                                 "instance: " + compras("INSTANCIA WEBSERVICE ALMERA").toUtf8()};
    call.secrets = {clave};
    // The token is not known until the answer arrives, so it is named by a function over the
    // response, unlike the password, which is listed beforehand.
    call.answerSecrets = [](const HttpResponse &r) { return QStringList{texto(r.body, QStringLiteral("jwt"))}; };
    const ExchangeResult r = OutsideExchange::send(call);
    // A reply without "status" did not come in the expected form, so it fails here even if the
    // exchange itself succeeded. The message shows the answer, or the exchange's report when the
    // answer is empty.
    const bool con_estado = QJsonDocument::fromJson(r.response.body).object().contains(QStringLiteral("status"));
    if (!r.ok() || !con_estado) {
        dialogs().error(QStringLiteral("Login error:") + (r.answer().isEmpty() ? r.report() : r.answer()));
        return false;
    }
    token = texto(r.response.body, QStringLiteral("jwt"));
    // The service can answer correctly and still refuse: a false status or an empty token both end
    // the login, because suba needs the token for its Authorization header.
    if (!estado(r.response.body) || token.isEmpty()) {
        dialogs().error(QStringLiteral("Login error:") + r.answer());
        return false;
    }
    return true;
}

// Sends one document and sets res on every path. A non-empty return goes only with Cargado, so
// callers test the returned code first and read res to learn why it is empty.
QString CargaCalidad::suba(const Clase &c, const DocumentoCalidad &d, const QString &token, Resultado &res)
{
    const QString api = clave_api(c);
    ExchangeCall call;
    call.log = c.log;
    call.title = QStringLiteral("Cargo Almera ");
    call.request.url = compras("URL WEBSERVICE ALMERA") + QStringLiteral("custom/service?apikey=") + api;
    call.request.accept = "application/json";
    call.request.contentType = "application/json";
    call.request.body = cuerpo(d);
    call.request.extraHeaders = {"Connection: keep-alive", "Cache-Control: no-cache",
                                 "instance: " + compras("INSTANCIA WEBSERVICE ALMERA").toUtf8(),
                                 "Authorization: Bearer " + token.toUtf8()};
    call.secrets = {api, token};
    const ExchangeResult r = OutsideExchange::send(call);
    const QString codigo = texto(r.response.body, QStringLiteral("code"));
    // Tells a missing "code" from one that is present but unusable. For {"status":true,"code":15}
    // codigo is empty yet con_codigo is true, so the flow passes the two checks below and ends
    // with the message that no code was found. The silent case must be tested before the general
    // rejection, which also catches a missing code.
    const bool con_codigo = QJsonDocument::fromJson(r.response.body).object().contains(QStringLiteral("code"));
    // The disbursement takes an accepted answer without a code as nothing to keep.
    if (r.ok() && estado(r.response.body) && !con_codigo && c.sin_codigo_callado) {
        res = Resultado::SinCodigo;
        return {};
    }
    // For kinds without sin_codigo_callado, an accepted answer with no "code" key is also reported
    // as an error and returned as Rechazado.
    if (!r.ok() || !estado(r.response.body) || !con_codigo) {
        dialogs().error(QStringLiteral("Error actualizando el documento ") + (r.answer().isEmpty() ? r.report() : r.answer()));
        res = Resultado::Rechazado;
        return {};
    }
    if (codigo.isEmpty()) {
        dialogs().error(QString::fromUtf8("No se encontró el código del documento"));
        res = Resultado::SinCodigo;
        return {};
    }
    res = Resultado::Cargado;
    return codigo;
}

// Uploads a document the caller has already built, with c.tipo and id naming the ledger rows that
// keep its code. Each early return leaves the database untouched.
CargaCalidad::Resultado CargaCalidad::cargue(const Clase &c, qint64 id, const DocumentoCalidad &d)
{
    if (!configurado(c)) return Resultado::NoConfigurado;
    // Looks for a kept code before logging in, so a document already sent costs no exchange.
    // COALESCE makes null and empty codes count alike as not sent.
    const QString previo = m_conn.scalar(QStringLiteral("SELECT FIRST 1 MOPR_CODEALM FROM MOVIMIENTO_PROVEEDOR WHERE MOPR_TIPODOC = ? "
                                                        "AND MOPR_IDDOC = ? AND COALESCE(MOPR_CODEALM, '') <> ''"),
                                         {c.tipo, id})
                               .toString()
                               .trimmed();
    if (!previo.isEmpty()) {
        dialogs().warning(QString::fromUtf8("Documento previamente cargado con el código: ") + previo);
        return Resultado::YaCargado;
    }
    QString token;
    if (!ingrese(c, token)) return Resultado::ErrorLogin;
    Resultado r = Resultado::Rechazado;
    const QString codigo = suba(c, d, token, r);
    // suba has shown any message due, so its reason is simply passed on and no code is written.
    if (codigo.isEmpty()) return r;
    // Opened only after the service has answered, so this transaction is not held during the
    // exchange.
    FbTransaction t(m_conn);
    const int filas = m_conn.execute(QStringLiteral("UPDATE MOVIMIENTO_PROVEEDOR SET MOPR_CODEALM = ? WHERE MOPR_TIPODOC = ? AND MOPR_IDDOC = ?"),
                                     {codigo, c.tipo, id});
    t.commit();
    // A code with no movement to keep it in would let the document go up again: said, not dropped.
    if (filas == 0) {
        dialogs().warning(QString::fromUtf8("El documento se cargó con el código ") + codigo +
                          QString::fromUtf8(", pero no tiene movimiento de cuentas por pagar donde guardarlo."));
        return Resultado::SinFila;
    }
    if (c.tipo == 51) dialogs().info(QString::fromUtf8("Documento cargado con el código: ") + codigo);
    return Resultado::Cargado;
}

// Works per paid document instead of per disbursement, so a second run sends only those still
// without a code.
CargaCalidad::Resultado CargaCalidad::cargue_egreso(qint64 id)
{
    const Clase &c = egreso();
    if (!configurado(c)) return Resultado::NoConfigurado;
    const auto documentos = egreso(id);
    // With no detail lines there is nothing to send, and it stops before logging in.
    if (documentos.isEmpty()) return Resultado::SinFila;
    // Each paid document has its own ledger row of the disbursement: one kept code per document.
    QList<PagadoCalidad> pendientes;
    QStringList previos;
    for (const PagadoCalidad &p : documentos) {
        // The disbursement's id alone would match the rows of all its paid documents; the applied
        // type and id narrow the search to this one.
        const QString previo = m_conn.scalar(QStringLiteral("SELECT FIRST 1 MOPR_CODEALM FROM MOVIMIENTO_PROVEEDOR WHERE MOPR_TIPODOC = 62 "
                                                            "AND MOPR_IDDOC = ? AND MOPR_TIPOAPL = ? AND MOPR_IDAPL = ? "
                                                            "AND COALESCE(MOPR_CODEALM, '') <> ''"),
                                             {id, p.tipo, p.id})
                                   .toString()
                                   .trimmed();
        if (previo.isEmpty()) pendientes << p;
        else previos << previo;
    }
    // Reached with at least one document, so an empty pending list means each of them had a code
    // and previos is not empty. When only some had one, those are skipped without a message.
    if (pendientes.isEmpty()) {
        dialogs().warning(QString::fromUtf8("Documento previamente cargado con el código: ") + previos.join(QStringLiteral(", ")));
        return Resultado::YaCargado;
    }
    QString token;
    if (!ingrese(c, token)) return Resultado::ErrorLogin;
    // Holds one result for the whole run. A failed upload overwrites it, so the last failure is
    // the one returned, and a later success does not reset it. If the first document gives SinFila
    // and the second SinCodigo, the run returns SinCodigo.
    Resultado final = Resultado::Cargado;
    for (const PagadoCalidad &p : pendientes) {
        Resultado r = Resultado::Rechazado;
        const QString codigo = suba(c, p.documento, token, r);
        if (codigo.isEmpty()) {
            final = r;
            continue; // the next paid document goes all the same
        }
        // One transaction per document: a code already committed stays kept if a later document
        // fails.
        FbTransaction t(m_conn);
        const int filas = m_conn.execute(QStringLiteral("UPDATE MOVIMIENTO_PROVEEDOR SET MOPR_CODEALM = ? WHERE MOPR_TIPODOC = 62 "
                                                        "AND MOPR_IDDOC = ? AND MOPR_TIPOAPL = ? AND MOPR_IDAPL = ?"),
                                         {codigo, id, p.tipo, p.id});
        t.commit();
        if (filas == 0) {
            dialogs().warning(QString::fromUtf8("El documento ") + p.documento.codigo + QString::fromUtf8(" se cargó con el código ") + codigo +
                              QString::fromUtf8(", pero no tiene movimiento de cuentas por pagar donde guardarlo."));
            // A missing row is reported only if nothing worse came before: after a Rechazado the
            // result remains Rechazado.
            if (final == Resultado::Cargado) final = Resultado::SinFila;
        }
    }
    return final;
}

// Builds the invoice's fields. The net and subtotal are taken from the caller as given; the other
// amounts come from the invoice row.
DocumentoCalidad CargaCalidad::factura(qint64 id, double neto, double subtotal)
{
    // Values are read below by position, so a column added in the middle shifts the indexes after
    // it. The left joins keep the invoice when its supplier or warehouse is not found, and those
    // fields then go out empty.
    const QVariantList f = m_conn.selectRow(
        QStringLiteral("SELECT F.PREF_PRE, F.FACO_NUMERO, F.TERC_NIT, F.FACO_NUMPROV, T.TERC_DIR, T.TERC_TEL, T.TERC_CIU, "
                       "F.FACO_REMISION, B.BODE_NOM, F.FACO_TOTAL, F.FACO_OBS, F.FACO_RTFTEMONTO, F.FACO_RTIVAMONTO, "
                       "F.FACO_RTICAMONTO, F.FACO_DTOMONTO, F.FACO_IVAMONTO FROM FACTURAS_COMPRA F "
                       "LEFT JOIN TERCEROS T ON T.TERC_NIT = F.TERC_NIT LEFT JOIN BODEGA B ON B.BODE_COD = F.BODE_COD "
                       "WHERE F.FACO_ID = ?"),
        {id});
    QString resumen;
    // Puts each invoice line into one running text, in item order. Ten units at 1500 with 5
    // percent off and a total of 14250 read "A1 Guante C:10 U:UND P:1500.00 D:5 T:14250.00; ".
    for (const QVariantList &l : m_conn.select(QStringLiteral("SELECT ARTI_COD, FCDE_DESC, FCDE_CANT, FCDE_UNIDAD, FCDE_PRUNIT, "
                                                              "FCDE_DTOPORC, FCDE_TOTAL FROM FACTURAS_COMPRAS_DETALLE "
                                                              "WHERE FACO_ID = ? ORDER BY FCDE_ITEM"),
                                               {id}))
        resumen += txt(l.value(0)) + QLatin1Char(' ') + txt(l.value(1)) + QStringLiteral(" C:") + QString::number(l.value(2).toDouble()) +
                   QStringLiteral(" U:") + txt(l.value(3)) + QStringLiteral(" P:") + numero(l.value(4)) + QStringLiteral(" D:") +
                   QString::number(l.value(5).toDouble()) + QStringLiteral(" T:") + numero(l.value(6)) + QStringLiteral("; ");
    DocumentoCalidad d;
    // The code joins the supplier's tax id and the supplier's own number, while "facturacompra"
    // below carries the invoice's own prefix and number.
    d.codigo = txt(f.value(2)) + QLatin1Char('-') + txt(f.value(3));
    d.campos = {{QStringLiteral("facturacompra"), txt(f.value(0)) + QLatin1Char('-') + txt(f.value(1))},
                {QStringLiteral("direccion"), txt(f.value(4))},
                {QStringLiteral("telefono"), txt(f.value(5))},
                {QStringLiteral("ciudad"), txt(f.value(6))},
                {QStringLiteral("remision"), txt(f.value(7))},
                {QStringLiteral("bodega"), txt(f.value(8))},
                {QStringLiteral("sumade"), fdm ? fdm->numero_a_letras(f.value(9).toDouble()) : QString()},
                {QStringLiteral("concepto"), QStringLiteral("Factura compra proveedor No.") + txt(f.value(3))},
                {QStringLiteral("resumen"), resumen},
                {QStringLiteral("netopaga"), QString::number(neto, 'f', 2)},
                {QStringLiteral("observaciones1"), f.value(10).toString()},
                {QStringLiteral("retefuente"), numero(f.value(11))},
                {QStringLiteral("reteiva"), numero(f.value(12))},
                {QStringLiteral("reteica"), numero(f.value(13))},
                {QStringLiteral("subtotal"), QString::number(subtotal, 'f', 2)},
                {QStringLiteral("descuento"), numero(f.value(14))},
                {QStringLiteral("ivatotal"), numero(f.value(15))},
                {QStringLiteral("total1"), numero(f.value(9))}};
    return d;
}

namespace {
// The accounting voucher of a document as "account,name,debit,credit; " per line.
QString resumen_comprobante(FbConnection &conn, int tipo, qint64 id)
{
    QString r;
    // The voucher is found through the type and id it refers to. Inner joins leave out lines whose
    // account is not in CUENTAS, and a document without a voucher gives an empty text. A credit of
    // 50000 reads "1105,Caja,0.00,50000.00; ".
    for (const QVariantList &l : conn.select(QStringLiteral("SELECT CD.CUEN_COD, C.CUEN_NOM, CD.CODE_DEBITO, CD.CODE_CREDITO FROM "
                                                            "COMPROBANTE_DETALLE CD JOIN COMPROBANTE_ENCABEZADO E ON E.ENCO_CONSEC = "
                                                            "CD.ENCO_CONSEC JOIN CUENTAS C ON C.CUEN_COD = CD.CUEN_COD WHERE "
                                                            "E.ENCO_TIPOREF = ? AND E.ENCO_IDREF = ? ORDER BY CD.CODE_ITEM"),
                                             {tipo, id}))
        r += txt(l.value(0)) + QLatin1Char(',') + txt(l.value(1)) + QLatin1Char(',') + numero(l.value(2)) + QLatin1Char(',') +
             numero(l.value(3)) + QStringLiteral("; ");
    return r;
}
} // namespace

DocumentoCalidad CargaCalidad::nota_debito(qint64 id)
{
    // The eighth column, index 7, is worked out in the query: the note's amount plus its additions
    // and taxes, less four discounts. It is the figure written in words under "sumade".
    const QVariantList f = m_conn.selectRow(
        QStringLiteral("SELECT N.PREF_PRE, N.NDPR_NUMERO, N.TERC_NIT, N.NDPR_NUMPROV, T.TERC_DIR, T.TERC_TEL, T.TERC_CIU, "
                       "N.NDPR_MONTO + N.NDPR_ADICIONAL + N.NDPR_IVAMONTO + N.NDPR_IMPBA + N.NDPR_IMPUP + N.NDPR_EXTRA - N.NDPR_DTO1M - "
                       "N.NDPR_DTO2M - N.NDPR_DTO3M - N.NDPR_DTO4M, N.NDPR_CONC, N.NDPR_OBS, N.NDPR_RTFTEMONTO, N.NDPR_RTIVAMONTO, "
                       "N.NDPR_RTICAMONTO, N.NDPR_RTCREEM FROM NOTAS_DEBITO_PROVEEDOR N LEFT JOIN TERCEROS T ON T.TERC_NIT = N.TERC_NIT "
                       "WHERE N.NDPR_ID = ?"),
        {id});
    const double total = f.value(7).toDouble();
    const double neto = total - f.value(11).toDouble() - f.value(12).toDouble() - f.value(13).toDouble() - f.value(14).toDouble();
    DocumentoCalidad d;
    d.codigo = txt(f.value(2)) + QLatin1Char('-') + txt(f.value(3));
    d.campos = {{QStringLiteral("facturacompra"), txt(f.value(0)) + QLatin1Char('-') + txt(f.value(1))},
                {QStringLiteral("direccion"), txt(f.value(4))},
                {QStringLiteral("telefono"), txt(f.value(5))},
                {QStringLiteral("ciudad"), txt(f.value(6))},
                {QStringLiteral("sumade"), fdm ? fdm->numero_a_letras(total) : QString()},
                {QStringLiteral("concepto"), txt(f.value(8))},
                {QStringLiteral("resumen"), resumen_comprobante(m_conn, 51, id)},
                {QStringLiteral("netopaga"), QString::number(neto, 'f', 2)},
                {QStringLiteral("observacion1"), f.value(9).toString()},
                {QStringLiteral("retefuente"), numero(f.value(11))},
                {QStringLiteral("reteiva"), numero(f.value(12))},
                {QStringLiteral("reteica"), numero(f.value(13))}};
    return d;
}

// Reads the disbursement's own data once and gives the same fields to each paid document; only the
// code, type and id differ between the results. A disbursement without detail lines gives an empty
// list.
QList<CargaCalidad::PagadoCalidad> CargaCalidad::egreso(qint64 id)
{
    const QVariantList e = m_conn.selectRow(
        QStringLiteral("SELECT PREF_PRE, EGRE_NUMERO, TERC_NIT, EGRE_OBS FROM EGRESOS WHERE EGRE_ID = ?"), {id});
    // Takes only the first cash line by item. Whether a row came back decides below between cash
    // and bank, even when the cash box's name is empty.
    const QVariantList caja = m_conn.selectRow(
        QStringLiteral("SELECT FIRST 1 C.CAJA_NOMBRE FROM EGRESOS_CAJA E LEFT JOIN CAJAS C ON C.CAJA_ID = E.CAJA_ID WHERE E.EGRE_ID = ? "
                       "ORDER BY E.EGCA_ITEM"),
        {id});
    const QString banco = m_conn.scalar(QStringLiteral("SELECT FIRST 1 B.BANC_NOMBRE FROM EGRESOS_BANCO EB JOIN BANCOS B ON B.BANC_COD = "
                                                       "EB.BANC_COD WHERE EB.EGRE_ID = ? ORDER BY EB.EGBC_ITEM"),
                                        {id})
                              .toString()
                              .trimmed();
    const QString cheque =
        m_conn.scalar(QStringLiteral("SELECT FIRST 1 EGBC_NUMERO FROM EGRESOS_BANCO WHERE EGRE_ID = ? ORDER BY EGBC_ITEM"), {id}).toString().trimmed();
    // A cash line takes precedence: with both a cash and a bank line, "banco" carries the cash
    // box's name, and the same name goes again under "cajamenor".
    QList<CampoCalidad> campos = {{QStringLiteral("comprobante"), txt(e.value(0)) + QLatin1Char('-') + txt(e.value(1))},
                                  {QStringLiteral("resumencomp"), resumen_comprobante(m_conn, 62, id)},
                                  {QStringLiteral("banco"), caja.isEmpty() ? banco : txt(caja.value(0))}};
    // Unlike the fields above, the cheque, cash box and remarks are left out altogether when there
    // is nothing to send.
    if (!cheque.isEmpty()) campos << CampoCalidad{QStringLiteral("cheque"), cheque};
    if (!caja.isEmpty()) campos << CampoCalidad{QStringLiteral("cajamenor"), txt(caja.value(0))};
    // Trimming serves only to test for blank remarks; the text goes out as stored.
    const QString obs = e.value(3).toString();
    if (!obs.trimmed().isEmpty()) campos << CampoCalidad{QStringLiteral("observaciones2"), obs};
    QList<PagadoCalidad> r;
    for (const QVariantList &l : m_conn.select(QStringLiteral("SELECT EGDE_TIPODOC, EGDE_IDDOC, EGDE_NUMPROV FROM EGRESOS_DETALLE "
                                                              "WHERE EGRE_ID = ? ORDER BY EGDE_ITEM"),
                                               {id})) {
        PagadoCalidad p;
        // cargue_egreso uses this type and id to find the ledger row that keeps the document's
        // code.
        p.tipo = l.value(0).toInt();
        p.id = l.value(1).toLongLong();
        // The tax id is that of the disbursement, and the number is the supplier's number stored
        // on the detail line.
        p.documento.codigo = txt(e.value(2)) + QLatin1Char('-') + txt(l.value(2));
        p.documento.campos = campos;
        r.append(p);
    }
    return r;
}
