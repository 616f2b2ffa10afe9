/*
 * Publishes articles to a Shopify store through its JSON web service and keeps the ids it answers
 * with in ARTICULO. lea gathers an article, the body builders turn it into JSON, envie sends it
 * and id_en picks ids out of the raw answer. Product and price calls treat an answer without an id
 * as a failure even when the exchange succeeded. The product has to be created first, because
 * price and stock calls find their target through ARTI_IDVARIANT and skip articles without it.
 */
#include "catalog/tienda.h"

#include "platform/dialogservice.h"
#include "platform/outsideexchange.h"
#include "platform/textwriters.h"
#include "shell/dm.h"

#include <QJsonDocument>
#include <QJsonValue>

namespace {
QString conf(const char *p)
{
    return fdm->configuracion(QStringLiteral("INVENTARIO"), QStringLiteral("ARTICULOS"), QString::fromUtf8(p));
}
QString url_base()
{
    // Callers append names such as "products.json" directly, so the address setting has to end in
    // a slash.
    return QStringLiteral("https://") + conf("API KEY SHOPIFY") + QLatin1Char('.') + conf("URL WEBSERVICE SHOPIFY");
}
// A JSON string, escaped as JSON requires.
QByteArray js(const QString &t)
{
    // The text is serialized inside a one-element array and the brackets are cut off: a"b becomes
    // ["a\"b"] and then "a\"b", quotes included.
    const QByteArray d = QJsonDocument::fromVariant(QVariantList{t}).toJson(QJsonDocument::Compact);
    return d.mid(1, d.size() - 2);
}
ExchangeResult envie(const QString &titulo, const QByteArray &metodo, const QString &url, const QByteArray &cuerpo,
                     const QList<QByteArray> &extra = {})
{
    ExchangeCall c;
    c.log = TTienda::archivo_log();
    c.title = titulo;
    c.request.method = metodo;
    c.request.url = url;
    c.request.body = cuerpo;
    c.request.accept = "application/json";
    c.request.contentType = cuerpo.isEmpty() ? QByteArray() : QByteArray("application/json");
    c.request.extraHeaders = extra;
    c.request.maxRedirects = 5;
    // The key is part of each url made by url_base, so the exchange is told which text is secret.
    c.secrets = {conf("API KEY SHOPIFY")};
    return OutsideExchange::send(c);
}
QString falla(const ExchangeResult &r)
{
    const QString a = r.answer();
    return QStringLiteral("Error:") + (a.isEmpty() ? r.report() : a);
}
} // namespace

bool TTienda::configurada()
{
    return !conf("URL WEBSERVICE SHOPIFY").trimmed().isEmpty() && !conf("API KEY SHOPIFY").trimmed().isEmpty();
}

TTienda::Producto TTienda::lea(const QString &codigo)
{
    Producto p;
    // Left joins keep an article without group, subgroup or brand and leave those names empty.
    // SUBGRUPO is joined on both columns because its key is the group code plus the subgroup code.
    const QVariantList a = fdm->Velmora.selectRow(
        QStringLiteral("SELECT A.ARTI_COD, A.ARTI_DES, G.GRUP_NOM, S.SUBG_NOM, M.MARC_NOM, A.ARTI_EXIST, A.ARTI_IDTIENDA "
                       "FROM ARTICULO A LEFT JOIN GRUPO G ON G.GRUP_COD = A.GRUP_COD "
                       "LEFT JOIN SUBGRUPO S ON S.GRUP_COD = A.GRUP_COD AND S.SUBG_COD = A.SUBG_COD "
                       "LEFT JOIN MARCAS M ON M.MARC_COD = A.MARC_COD WHERE A.ARTI_COD = ?"),
        {codigo});
    // The empty codigo in this result is how callers learn that the article does not exist.
    if (a.isEmpty()) return p;
    p.codigo = a[0].toString().trimmed();
    p.descripcion = a[1].toString();
    p.grupo = a[2].toString();
    p.subgrupo = a[3].toString();
    p.marca = a[4].toString();
    p.exist = a[5].toString().trimmed();
    p.idtienda = a[6].toString().trimmed();
    for (const auto &f : fdm->Velmora.select(QStringLiteral("SELECT FTAR_IMAGEN FROM FOTOS_ARTICULO WHERE ARTI_COD = ? ORDER BY FTAR_ID"),
                                             {codigo}))
        p.fotos << f.value(0).toByteArray();
    return p;
}

QByteArray TTienda::cuerpo(const Producto &p, bool grupo_como_tipo)
{
    QByteArray b = "{\"product\":{";
    if (!p.idtienda.isEmpty()) b += "\"id\":" + QByteArray::number(p.idtienda.toLongLong()) + ",";
    b += "\"title\":" + js(p.descripcion) + ",";
    b += "\"body_html\":" + js(QStringLiteral("<strong>") + p.descripcion + QStringLiteral("</strong>")) + ",";
    // With group "Bebidas" and subgroup "Jugos", true sends product_type "Bebidas" and no tags;
    // false sends tags "Bebidas" and product_type "Jugos".
    if (grupo_como_tipo) b += "\"product_type\":" + js(p.grupo) + ",";
    else b += "\"tags\":" + js(p.grupo) + ",\"product_type\":" + js(p.subgrupo) + ",";
    b += "\"vendor\":" + js(p.marca) + ",";
    b += "\"status\":\"active\"";
    if (!p.fotos.isEmpty()) {
        b += ",\"images\":[";
        for (int i = 0; i < p.fotos.size(); ++i) {
            if (i) b += ",";
            // Base64 text has no characters that JSON must escape, so it is quoted directly. A
            // photo without data keeps its place in the list as {}.
            b += p.fotos[i].isEmpty() ? QByteArray("{}") : "{\"attachment\":\"" + p.fotos[i].toBase64() + "\"}";
        }
        b += "]";
    }
    // Only a new product carries a variant; an update leaves out the sku and the stock control.
    if (p.idtienda.isEmpty()) {
        // Stock is managed by the store unless the article has no stock control (JSON null).
        b += ",\"variants\":[{\"option1\":\"Default Title\",\"sku\":" + js(p.codigo) + ",\"inventory_management\":" +
             (p.exist == QLatin1String("N") ? QByteArray("null") : QByteArray("\"shopify\"")) + "}]";
    }
    b += "}}";
    return b;
}

QString TTienda::id_en(const QByteArray &r, int desde)
{
    // The answer reader's text after "id": up to the next ","; the last member ends at "}".
    const QString t = QString::fromUtf8(r.mid(desde));
    // The first "id": at or after `desde` counts. Names such as "product_id": do not match,
    // because the opening quote is part of the search.
    if (!t.contains(QLatin1String("\"id\":"))) return {};
    QString v = AnswerReader::between(t, QStringLiteral("\"id\":"), QStringLiteral(","));
    const QString hasta_llave = AnswerReader::between(t, QStringLiteral("\"id\":"), QStringLiteral("}"));
    // The shorter of the two cuts wins: for "id":45},{ the text up to the comma is 45} and up to
    // the brace 45, so 45 is kept.
    if (v.isEmpty() || (!hasta_llave.isEmpty() && hasta_llave.size() < v.size())) v = hasta_llave;
    if (v.isEmpty()) v = t.mid(t.indexOf(QLatin1String("\"id\":")) + 5);
    return v.trimmed().remove(QLatin1Char('"'));
}

// Used by cree_producto. Unlike cuerpo, it sends neither photos nor status and puts the group in
// product_type whatever the settings say.
QByteArray TTienda::cuerpo_producto(const Producto &p)
{
    const QString fin = QStringLiteral("\r\n");
    auto q = [](const QString &t) { return JsonWriter::quote(t); };
    QString b = QStringLiteral("{ \"product\": {") + fin;
    b += QStringLiteral("    \"title\": ") + q(p.descripcion) + QLatin1Char(',') + fin;
    // The description is escaped without quotes of its own because it sits between tags inside one
    // JSON string. A JSON parser reads <\/strong> as </strong>.
    b += QStringLiteral("    \"body_html\": \"<strong>") + JsonWriter::escape(p.descripcion) + QStringLiteral("<\\/strong>\",") + fin;
    b += QStringLiteral("    \"product_type\": ") + q(p.grupo) + QLatin1Char(',') + fin;
    b += QStringLiteral("    \"vendor\": ") + q(p.marca) + QLatin1Char(',') + fin;
    b += QStringLiteral("    \"variants\": [{") + fin;
    b += QStringLiteral("        \"option1\": \"Default Title\",") + fin;
    b += QStringLiteral("        \"sku\": ") + q(p.codigo) + QLatin1Char(',') + fin;
    b += QStringLiteral("        \"inventory_management\": ") +
         (p.exist == QLatin1String("N") ? QStringLiteral("null") : QStringLiteral("\"shopify\"")) + fin;
    b += QStringLiteral("     }]") + fin;
    b += QStringLiteral("   }") + fin;
    b += QLatin1Char('}');
    return b.toUtf8();
}

QByteArray TTienda::cuerpo_precio(const QString &variante, double precio)
{
    const QString fin = QStringLiteral("\r\n");
    QString b = QStringLiteral("{ \"variant\": {") + fin;
    b += QStringLiteral("    \"id\": ") + variante + QLatin1Char(',') + fin;
    // The result has a decimal point and two decimals in any locale and never an exponent: 12500
    // gives 12500.00.
    b += QStringLiteral("    \"price\": ") + QString::number(precio, 'f', 2) + fin;
    b += QStringLiteral("   }") + fin;
    b += QLatin1Char('}');
    return b.toUtf8();
}

TTienda::Resultado TTienda::cree_producto(const QString &codigo)
{
    if (!configurada()) return Resultado::Omitido;
    Producto p = lea(codigo);
    if (p.codigo.isEmpty()) return Resultado::Omitido;
    const ExchangeResult r = envie(QStringLiteral("Crear articulo ") + p.codigo, "POST", url_base() + QStringLiteral("products.json"),
                                   cuerpo_producto(p));
    const QByteArray body = r.response.body;
    const QString id = r.ok() ? id_en(body) : QString();
    if (id.isEmpty()) {
        dialogs().info(QStringLiteral("Error:") + r.answer());
        return Resultado::Error;
    }
    // The variant's id is searched from "variants" on, since the first id in the answer is the
    // product's. {"product":{"id":11,"variants":[{"id":22,... gives 11 for id and 22 for variante.
    const int v = body.indexOf("\"variants\"");
    const QString variante = v >= 0 ? id_en(body, v) : QString();
    // The ids are known only from the answer, so they are saved after the call. A missing variant
    // id is stored as null, which makes later price and stock calls skip the article.
    if (!FbConnection::guarded([&] {
            fdm->Velmora.execute(QStringLiteral("UPDATE ARTICULO SET ARTI_IDTIENDA = ?, ARTI_IDVARIANT = ? WHERE ARTI_COD = ?"),
                                 {id.left(40), variante.isEmpty() ? QVariant() : QVariant(variante.left(40)), codigo});
        }))
        return Resultado::Error;
    return Resultado::Creado;
}

TTienda::Resultado TTienda::actualice_precio(const QString &codigo, const QMap<int, double> &precios)
{
    bool ok = false;
    const int lista = conf("CODIGO DE LISTA DE PRECIOS PARA SHOPIFY").trimmed().toInt(&ok);
    // A list setting that is unset or not a number leaves ok false, and precios may have no entry
    // for that list. Either case ends here, before the database is read or a request sent.
    if (!ok || !precios.contains(lista) || !configurada()) return Resultado::Omitido;
    QString variante;
    // A failed read leaves variante empty and so ends as Omitido, like an article that has no
    // variant id.
    FbConnection::guarded([&] {
        variante = fdm->Velmora.scalar(QStringLiteral("SELECT ARTI_IDVARIANT FROM ARTICULO WHERE ARTI_COD = ?"), {codigo})
                       .toString()
                       .trimmed();
    });
    if (variante.isEmpty()) return Resultado::Omitido;
    // The override header asks the server to handle this POST as a PUT, that is, as a change to
    // the existing variant.
    const ExchangeResult r = envie(QStringLiteral("Actualizar precio ") + codigo, "POST",
                                   url_base() + QStringLiteral("variants/") + variante + QStringLiteral(".json"),
                                   cuerpo_precio(variante, precios.value(lista)), {"X-HTTP-Method-Override: PUT"});
    const QString id = r.ok() ? id_en(r.response.body) : QString();
    if (id.isEmpty()) {
        dialogs().info(QStringLiteral("Error:") + r.answer());
        return Resultado::Error;
    }
    dialogs().info(QStringLiteral("Precio correctamente actualizado en Shopify con ID ") + id);
    return Resultado::Actualizado;
}

TTienda::Resultado TTienda::publique(const QString &codigo, bool cambio)
{
    if (!configurada()) return Resultado::Omitido;
    const Producto p = lea(codigo);
    if (p.codigo.isEmpty()) return Resultado::Omitido;
    // An article that already has a store id is sent again only when `cambio` is true; one without
    // an id is created either way.
    if (!p.idtienda.isEmpty() && !cambio) return Resultado::Omitido;
    const bool crear = p.idtienda.isEmpty();
    const QString url = url_base() + (crear ? QStringLiteral("products.json")
                                            : QStringLiteral("products/") + p.idtienda + QStringLiteral(".json"));
    const ExchangeResult r =
        envie((crear ? QStringLiteral("Crear articulo ") : QStringLiteral("Actualizar articulo ")) + p.codigo, "POST", url,
              cuerpo(p, conf("ENVIAR GRUPO O SUBGRUPO COMO TIPO DE PRODUCTO EN SHOPIFY") == QLatin1String("GRUPO")),
              crear ? QList<QByteArray>{} : QList<QByteArray>{"X-HTTP-Method-Override: PUT"});
    const QByteArray body = r.response.body;
    const QString id = r.ok() ? id_en(body) : QString();
    if (id.isEmpty()) {
        dialogs().info(falla(r));
        return Resultado::Error;
    }
    if (!crear) {
        dialogs().info(QStringLiteral("Articulo correctamente actualizado en Shopify con ID ") + id);
        return Resultado::Actualizado;
    }
    const int v = body.indexOf("\"variants\"");
    const QString variante = v >= 0 ? id_en(body, v) : QString();
    if (!FbConnection::guarded([&] {
        // Without a variant id in the answer, ARTI_IDVARIANT keeps its value, where cree_producto
        // would set it to null.
        if (variante.isEmpty())
            fdm->Velmora.execute(QStringLiteral("UPDATE ARTICULO SET ARTI_IDTIENDA = ? WHERE ARTI_COD = ?"), {id.left(40), codigo});
        else
            fdm->Velmora.execute(QStringLiteral("UPDATE ARTICULO SET ARTI_IDTIENDA = ?, ARTI_IDVARIANT = ? WHERE ARTI_COD = ?"),
                                 {id.left(40), variante.left(40), codigo});
    }))
        return Resultado::Error;
    dialogs().info(QStringLiteral("Articulo correctamente creado en Shopify con ID ") + variante);
    return Resultado::Creado;
}

QStringList TTienda::seleccion(QString desde, QString hasta, QString gd, QString gh, QString sd, QString sh, QString md,
                               QString mh)
{
    // A start code alone selects that single article: "A1" becomes the range "A1" to "A1".
    if (hasta.isEmpty()) hasta = desde;
    if (desde.isEmpty() && hasta.isEmpty()) {
        desde = QStringLiteral("0");
        hasta = QStringLiteral("zz");
    }
    if (gd.isEmpty() && gh.isEmpty()) {
        gd = QStringLiteral("0");
        gh = QStringLiteral("zz");
    }
    // With no limits given, the subgroup and brand conditions are left out instead of using a wide
    // range: BETWEEN is not true for null, so it would drop articles without a subgroup or brand.
    // The group condition is always present, so articles with a null GRUP_COD are not selected.
    const bool todos_s = sd.isEmpty() && sh.isEmpty();
    const bool todas_m = md.isEmpty() && mh.isEmpty();
    QString sql = QStringLiteral("SELECT ARTI_COD FROM ARTICULO WHERE ARTI_COD BETWEEN ? AND ? AND GRUP_COD BETWEEN ? AND ?");
    QVariantList v = {desde, hasta, gd, gh};
    if (!todos_s) {
        sql += QStringLiteral(" AND SUBG_COD BETWEEN ? AND ?");
        v << sd << sh;
    }
    if (!todas_m) {
        sql += QStringLiteral(" AND MARC_COD BETWEEN ? AND ?");
        v << md << mh;
    }
    QStringList r;
    for (const auto &f : fdm->Velmora.select(sql + QStringLiteral(" ORDER BY ARTI_COD"), v)) r << f.value(0).toString().trimmed();
    return r;
}

// Each article takes three requests in a fixed order: its variant gives the inventory item, the
// locations give the place, and the last call needs both to set the balance. A failed request
// moves on to the next article, and only completed ones are counted.
int TTienda::sincronice(const QStringList &codigos)
{
    const QString bodega = conf("CODIGO DE BODEGA PARA PUBLICAR EXISTENCIAS SHOPIFY");
    if (bodega.trimmed().isEmpty() || !configurada()) return 0;
    int hechos = 0;
    for (const QString &codigo : codigos) {
        const QString variante =
            fdm->Velmora.scalar(QStringLiteral("SELECT ARTI_IDVARIANT FROM ARTICULO WHERE ARTI_COD = ?"), {codigo}).toString().trimmed();
        if (variante.isEmpty()) continue;
        const ExchangeResult v = envie(QStringLiteral("Existencia de ") + codigo, "GET",
                                       url_base() + QStringLiteral("variants/") + variante + QStringLiteral(".json"), {});
        const int i = v.ok() ? v.response.body.indexOf("\"inventory_item_id\":") : -1;
        if (i < 0) {
            dialogs().info(falla(v));
            continue;
        }
        // 20 is the length of "inventory_item_id": with its quotes and colon. If it starts at 100
        // and the comma is at 123, mid(120, 3) gives the id, for example 808.
        int fin = v.response.body.indexOf(',', i + 20);
        if (fin < 0) fin = v.response.body.size();
        const QByteArray item = v.response.body.mid(i + 20, fin - i - 20).trimmed();
        const ExchangeResult l = envie(QStringLiteral("Traer locaciones articulo ") + codigo, "GET",
                                       url_base() + QStringLiteral("locations.json"), {});
        if (!l.ok()) continue;
        // The first location in the answer is the one whose stock is set.
        const QString locacion = id_en(l.response.body);
        if (locacion.isEmpty()) {
            dialogs().info(falla(l));
            continue;
        }
        const double saldo = fdm->Velmora.scalar(QStringLiteral("SELECT SALDO FROM SALDO_INVENTARIO(?, ?, ?)"), {codigo, bodega, fdm->hoy()})
                                 .toDouble();
        // Bare numbers: the ids as digits only, the balance as a number.
        auto numero = [](const QString &t) {
            // When no comma followed the item id, its text may still end in braces: 808}} is
            // reduced to 808 here. Text without digits gives 0.
            QByteArray d;
            for (QChar c : t)
                if (c.isDigit()) d += char(c.unicode());
            return d.isEmpty() ? QByteArray("0") : d;
        };
        // The balance is rounded to whole units, halves away from zero: 7.4 is sent as 7 and 7.5
        // as 8.
        const QByteArray cuerpo = "{\"location_id\":" + numero(locacion) + ",\"inventory_item_id\":" + numero(QString::fromUtf8(item)) +
                                  ",\"available\":" + QByteArray::number(qint64(std::llround(saldo))) + "}";
        const ExchangeResult s = envie(QStringLiteral("Actualizar existencia ") + codigo, "POST",
                                       url_base() + QStringLiteral("inventory_levels/set.json"), cuerpo);
        if (s.ok()) {
            dialogs().info(QStringLiteral("Existencia correctamente actualizada en Shopify"));
            ++hechos;
        } else {
            dialogs().info(falla(s));
        }
    }
    return hechos;
}
