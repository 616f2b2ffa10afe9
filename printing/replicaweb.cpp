/*
 * Turns one stored invoice into a JSON text and posts it to a configured address. envie reads the
 * address first and stops there if it is blank; otherwise it takes the body from cuerpo, which
 * queries the header, the lines and the crossed orders and lays them out by hand through the small
 * helpers. The helpers hand over finished "key: value" strings, so quoting is decided where each
 * member is built, while commas and line ends are added when the members are joined. The queries
 * and settings go through fdm without a test, so it must exist before these methods are called.
 */
#include "printing/replicaweb.h"
#include "platform/dialogservice.h"
#include "platform/exchangelog.h"
#include "platform/outsideexchange.h"
#include "platform/rounding.h"
#include "platform/textwriters.h"
#include "shell/dm.h"

namespace {

// A blank setting comes back as an empty text, which envie tests to detect a missing address or
// token.
QString conf(const char *propiedad)
{
    return fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"), QLatin1String(propiedad)).trimmed();
}

// A null must become 0 because cifra writes the result without quotes, and an empty value would
// break the JSON.
QString numero(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("0") : NumberMask::plain(v.toDouble(), 4);
}

// Members written one per line with a comma after all but the last.
QString miembros(const QStringList &lineas, const QString &sangria)
{
    // The comma depends on the position, so the list must be complete before it is joined: three
    // members get two commas.
    QStringList l;
    for (int i = 0; i < lineas.size(); ++i) l << sangria + lineas.at(i) + (i + 1 < lineas.size() ? QStringLiteral(",") : QString());
    return l.join(QStringLiteral("\r\n"));
}

// Both key and value go through the JSON quoting; a null value is written as an empty string, not
// as null.
QString texto(const QString &clave, const QVariant &v)
{
    return JsonWriter::quote(clave) + QStringLiteral(": ") + JsonWriter::quote(v.toString());
}

// The value goes in bare, so the caller must pass text that is already a JSON number.
QString cifra(const QString &clave, const QString &v)
{
    return JsonWriter::quote(clave) + QStringLiteral(": ") + v;
}

// Array entries: each an object, a comma after all but the last, an empty line between them.
QString entradas(const QList<QStringList> &objetos, const QString &sangria)
{
    // The braces and the members inside them get the same indent; the members are not pushed
    // further in.
    QStringList e;
    for (int i = 0; i < objetos.size(); ++i)
        e << sangria + QStringLiteral("{\r\n") + miembros(objetos.at(i), sangria) + QStringLiteral("\r\n") + sangria +
                 QLatin1Char('}') + (i + 1 < objetos.size() ? QStringLiteral(",") : QString());
    return e.join(QStringLiteral("\r\n\r\n"));
}

} // namespace

QString ReplicaWebFactura::cuerpo(const QString &id)
{
    // The left join keeps an invoice whose seller has no matching record. If the invoice itself is
    // not found, value(0) yields an empty map, and the body is still built, with empty texts and
    // zero figures. An id that is not a number is looked up as 0.
    const QVariantMap f = fdm->Velmora
                              .selectMaps(QStringLiteral("SELECT F.PREF_PRE, F.FACT_NUMERO, F.FACT_FECHA, F.TERC_NIT, F.FACT_NOMCLIENTE, "
                                                         "F.VEND_COD, V.VEND_NOMBRE, F.FACT_PEDIDO, F.FACT_CUFE, F.FACT_TOTAL, "
                                                         "F.FACT_IVAMONTO FROM FACTURAS F LEFT JOIN VENDEDORES V ON V.VEND_COD = "
                                                         "F.VEND_COD WHERE F.FACT_ID = ?"),
                                          {id.toLongLong()})
                              .value(0);
    auto c = [&](const char *n) { return f.value(QLatin1String(n)); };
    const QDate fecha = c("FACT_FECHA").toDate();
    // The subtotal is not stored but derived as total less VAT: 119000 with 19000 of VAT gives
    // 100000. It has a fixed two-decimal mask, while the VAT and total go through numero.
    const QStringList factura{
        texto(QStringLiteral("prefijo"), c("PREF_PRE")),
        texto(QStringLiteral("numero"), c("FACT_NUMERO")),
        texto(QStringLiteral("fecha"), fecha.isValid() ? fecha.toString(QStringLiteral("yyyy-MM-dd")) : QString()),
        texto(QStringLiteral("cliente_nit"), c("TERC_NIT")),
        texto(QStringLiteral("cliente_nombre"), c("FACT_NOMCLIENTE")),
        cifra(QStringLiteral("vendedor_codigo"), c("VEND_COD").isNull() ? QStringLiteral("0") : c("VEND_COD").toString()),
        texto(QStringLiteral("vendedor_nombre"), c("VEND_NOMBRE")),
        texto(QStringLiteral("pedido"), c("FACT_PEDIDO")),
        texto(QStringLiteral("cufe"), c("FACT_CUFE")),
        cifra(QStringLiteral("subtotal"), NumberMask::format(c("FACT_TOTAL").toDouble() - c("FACT_IVAMONTO").toDouble(), QStringLiteral("0.00"))),
        cifra(QStringLiteral("iva"), numero(c("FACT_IVAMONTO"))),
        cifra(QStringLiteral("total"), numero(c("FACT_TOTAL")))};

    // Ordering by item keeps the lines in the invoice's own sequence, since the array carries them
    // in the order they are read.
    QList<QStringList> detalle;
    for (const QVariantMap &l : fdm->Velmora.selectMaps(
             QStringLiteral("SELECT FADE_ITEM, ARTI_COD, FADE_CANT, FADE_UNIDAD, FADE_PRUNIT, FADE_IVAPORC, FADE_IVAMONTO, "
                            "FADE_TOTAL FROM FACTURAS_DETALLE WHERE FACT_ID = ? ORDER BY FADE_ITEM"),
             {id.toLongLong()})) {
        auto v = [&](const char *n) { return l.value(QLatin1String(n)); };
        detalle << QStringList{cifra(QStringLiteral("item"), numero(v("FADE_ITEM"))),
                               texto(QStringLiteral("codigo_articulo"), v("ARTI_COD")),
                               cifra(QStringLiteral("cantidad"), numero(v("FADE_CANT"))),
                               texto(QStringLiteral("unidad"), v("FADE_UNIDAD")),
                               cifra(QStringLiteral("precio_unitario"), numero(v("FADE_PRUNIT"))),
                               cifra(QStringLiteral("iva_porcentaje"), numero(v("FADE_IVAPORC"))),
                               cifra(QStringLiteral("iva_monto"), numero(v("FADE_IVAMONTO"))),
                               cifra(QStringLiteral("total"), numero(v("FADE_TOTAL")))};
    }
    // Each order is an object with a single member, its prefix and number joined by the query and
    // quoted as text.
    QList<QStringList> pedidos;
    for (const QVariantList &p : fdm->Velmora.select(
             QStringLiteral("SELECT PREFIJO || NUMERO FROM CRUCES_DOCUMENTOS(31, ?, 'S') WHERE TIPODES = 34"), {id.toLongLong()}))
        pedidos << QStringList{texto(QStringLiteral("numero"), p.value(0))};

    const QString crlf = QStringLiteral("\r\n");
    QString t = QStringLiteral("{") + crlf + QStringLiteral("\"factura\":") + crlf + QStringLiteral(" {") + crlf +
                miembros(factura, QStringLiteral(" ")) + crlf + QStringLiteral(" },") + crlf;
    // With no entries the line end after them is left out too, so the array is just its two
    // brackets on separate lines.
    t += QStringLiteral("\"detalle\": [") + crlf + (detalle.isEmpty() ? QString() : entradas(detalle, QStringLiteral(" ")) + crlf) +
         QStringLiteral("],") + crlf;
    t += QStringLiteral("\"pedidos\": [") + crlf + (pedidos.isEmpty() ? QString() : entradas(pedidos, QStringLiteral("  ")) + crlf) +
         QStringLiteral("]") + crlf + QStringLiteral("}");
    return t;
}

QString ReplicaWebFactura::direccion()
{
    return conf("URL REPLICA DE FACTURAS WEB");
}

// The address is checked before anything is queried, so SinDireccion returns without a message or
// a request. Once the request is sent, the user sees one dialog, and a result that is not ok()
// counts as Rechazada.
ReplicaWebFactura::Resultado ReplicaWebFactura::envie(const QString &id)
{
    const QString url = direccion();
    if (url.isEmpty()) return Resultado::SinDireccion;
    const QString token = conf("TOKEN API DE FACTURAS WEB");
    const QVariantList n = fdm->Velmora.selectRow(QStringLiteral("SELECT PREF_PRE, FACT_NUMERO FROM FACTURAS WHERE FACT_ID = ?"),
                                                  {id.toLongLong()});
    ExchangeCall c;
    c.log = archivo_log();
    c.title = QStringLiteral("Enviar factura ") + n.value(0).toString() + n.value(1).toString();
    c.request.url = url;
    c.request.body = cuerpo(id).toUtf8();
    c.request.contentType = "application/json";
    c.request.accept = "*.*";
    c.request.userAgent = "Mozilla/4.0";
    // A blank token sends the request with no Authorization header. With a token, the same value
    // must be in both the header and the call's list of secrets.
    if (!token.isEmpty()) {
        c.request.extraHeaders << "Authorization: Bearer " + token.toUtf8();
        c.secrets << token;
    }
    const ExchangeResult r = OutsideExchange::send(c);
    if (r.ok()) {
        dialogs().info(QStringLiteral("Factura registrada exitosamente."));
        return Resultado::Registrada;
    }
    dialogs().error(QStringLiteral("Error guardando factura web:") + r.report());
    return Resultado::Rechazada;
}
