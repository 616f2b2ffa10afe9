// The warehouse-management export against an HTTPS stand-in on 127.0.0.1: the validarArticulos
// body element by element, escaping, basic authentication, OK and refused answers, the log,
// the selection by range and list, and the window.

#include "tests/support/entorno.h"
#include "tests/support/testservers.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/httpclient.h"
#include "shell/dm.h"
#include "shell/exportawms.h"
#include "shell/principal.h"
#include "shell/ui/exportawms.h"

#include <QComboBox>
#include <QLineEdit>
#include <QXmlStreamReader>
#include <QtTest>

using namespace testservers;

namespace {
// The columns, the bar-code table and the names procedure the message reads, added to the test
// database when the catalogue of this build does not have them yet.
void prepareCatalogue(const TestEnv &env)
{
    // A separate administrator connection for the schema changes. init() calls this before
    // arranque(), so the application starts with the complete catalogue.
    FbConnection c(QStringLiteral("sysdba"));
    c.setDatabase(env.companyDb());
    c.setUser(QStringLiteral("SYSDBA"));
    c.connect();
    // Firebird stores unquoted identifiers in upper case and the comparison is exact, so both
    // names must be passed in upper case.
    auto has = [&c](const QString &table, const QString &column) {
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? AND "
                                       "RDB$FIELD_NAME = ?"),
                        {table, column})
                   .toInt() > 0;
    };
    // Name and type are joined into the ALTER TABLE text below, because identifiers and types
    // cannot be statement parameters.
    const QList<QPair<QString, QString>> cols = {
        {QStringLiteral("ARTI_DESCORTA"), QStringLiteral("VARCHAR(40)")}, {QStringLiteral("ESAR_COD"), QStringLiteral("CHAR(1)")},
        {QStringLiteral("GRUP_COD"), QStringLiteral("VARCHAR(5)")},       {QStringLiteral("SUBG_COD"), QStringLiteral("VARCHAR(5)")},
        {QStringLiteral("MARC_COD"), QStringLiteral("VARCHAR(5)")},       {QStringLiteral("FABR_COD"), QStringLiteral("VARCHAR(10)")},
        {QStringLiteral("ARTI_PESO"), QStringLiteral("NUMERIC(15,4)")},   {QStringLiteral("ARTI_LARGO"), QStringLiteral("NUMERIC(15,4)")},
        {QStringLiteral("ARTI_ANCHO"), QStringLiteral("NUMERIC(15,4)")},  {QStringLiteral("ARTI_ALTO"), QStringLiteral("NUMERIC(15,4)")}};
    // Each column is checked on its own, so a catalogue that already has some of them gets only
    // the rest.
    for (const auto &col : cols)
        if (!has(QStringLiteral("ARTICULO"), col.first))
            c.executeImmediate(QStringLiteral("ALTER TABLE ARTICULO ADD ") + col.first + QLatin1Char(' ') + col.second);
    // The key column stands for the table: if it is not found, the whole table is created.
    if (!has(QStringLiteral("BARRAS_ARTICULO"), QStringLiteral("COBA_COD"))) {
        c.executeImmediate(QStringLiteral("CREATE TABLE BARRAS_ARTICULO (COBA_COD VARCHAR(40) NOT NULL PRIMARY KEY, "
                                          "ARTI_COD VARCHAR(20) NOT NULL)"));
        // SYSDBA owns what is created here, so other users need the grant to read it.
        c.executeImmediate(QStringLiteral("GRANT ALL ON BARRAS_ARTICULO TO PUBLIC"));
    }
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'NOMBRES_GRUPOS_INVENTARIO'"))
            .toInt() == 0) {
        // SUSPEND returns the row, which lets the procedure be used in a SELECT. COALESCE is
        // needed because joining text with NULL gives NULL: with G = '01' and F = NULL the results
        // are 'GRUPO 01' and 'FABRICANTE ' with a trailing space, which is why the test trims
        // them.
        c.executeImmediate(QStringLiteral(
            "CREATE PROCEDURE NOMBRES_GRUPOS_INVENTARIO (G VARCHAR(5), S VARCHAR(5), M VARCHAR(5), F VARCHAR(10)) "
            "RETURNS (NOMGRUP VARCHAR(60), NOMSUBG VARCHAR(60), NOMMARC VARCHAR(60), NOMFABR VARCHAR(60)) AS BEGIN "
            "NOMGRUP = 'GRUPO ' || COALESCE(G, ''); NOMSUBG = 'SUBGRUPO ' || COALESCE(S, ''); "
            "NOMMARC = 'MARCA ' || COALESCE(M, ''); NOMFABR = 'FABRICANTE ' || COALESCE(F, ''); SUSPEND; END"));
        c.executeImmediate(QStringLiteral("GRANT EXECUTE ON PROCEDURE NOMBRES_GRUPOS_INVENTARIO TO PUBLIC"));
    }
    c.disconnect();
}

// The exact sequence the message must have. It is compared as a list, so a missing, added, renamed
// or moved element fails the test.
const QStringList kOrden = {
    "operacion", "usa_consecutivo", "articulo", "tipo_producto", "nombre_tipo_producto", "presentacion",
    "nombre_presentacion", "nombre", "nombre_corto", "nombre_comercial", "nombre_foto", "grupo_linea",
    "nombre_grupo_linea", "tipo_linea", "nombre_tipo_linea", "linea", "nombre_linea", "sublinea", "nombre_sublinea",
    "tipo_atributo1", "atributo1", "tipo_atributo2", "atributo2", "tipo_atributo3", "atributo3", "tipo_atributo4",
    "atributo4", "tipo_atributo5", "atributo5", "tipo_atributo6", "atributo6", "codigo_barra", "porcentaje_iva",
    "porcentaje_retencion", "es_importado", "es_producto_terminado", "es_servicio", "es_controlado", "es_propio",
    "es_esencial", "es_restringido_venta", "es_materia_prima", "es_unidad_minima", "es_presentacion", "es_retornable",
    "es_empaque", "es_refrigerado", "controla_temperatura", "temperatura_minima", "temperatura_maxima",
    "permite_desempacar", "maneja_fraccion", "maneja_serie", "series_adicionales", "min_caracteres_serie",
    "max_caracteres_serie", "maneja_lote", "min_caracteres_lote", "max_caracteres_lote", "maneja_documento1",
    "maneja_documento2", "maneja_estado", "estado_articulo", "maneja_fecha_vencimiento", "maneja_fecha_fabricacion",
    "maneja_revision", "maneja_dimension", "maneja_contenido", "valor_mercado", "valor_ultima_compra",
    "fecha_ultima_compra", "activo", "unidad_minima_pedido", "maximo_apilado", "peso_bruto", "peso",
    "unidad_medida_peso", "largo_bruto", "largo_neto", "ancho_bruto", "ancho_neto", "alto_bruto", "alto_neto",
    "unidad_medida_longitud", "volumen", "factor_conversion", "unidad_medida_conversion", "unidades_por_estiba",
    "metodo_rotacion", "forma_almacenaje", "tipo_rotacion", "validador", "dias_antes_vencimiento", "controla_peso",
    "maneja_peso", "maneja_unidad_alterna", "tipo_unidad_alterna", "serie_unica", "partida_arancelaria",
    "permite_alistar_mas", "porcentaje_alistar_mas", "porcentaje_tolerancia_mayor", "porcentaje_tolerancia_menor"};

// The children of arreglo_articulos as read back by an XML parser, after checking the envelope.
QList<QPair<QString, QString>> parse(const QString &body, const QString &ns)
{
    // An empty list is the failure result, for a wrong envelope as well as for malformed XML; the
    // callers compare names or sizes, so it cannot pass as a good message.
    QList<QPair<QString, QString>> out;
    QXmlStreamReader x(body);
    // The open elements from the root down; its size is the depth: 1 Envelope, 2 Body (not
    // checked), 3 validarArticulos, 4 arreglo_articulos, 5 the fields.
    QStringList path;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            path << x.name().toString();
            if (path.size() == 1) {
                if (x.name() != QLatin1String("Envelope") ||
                    x.namespaceUri() != QLatin1String("http://schemas.xmlsoap.org/soap/envelope/"))
                    return {};
            } else if (path.size() == 3) {
                if (x.name() != QLatin1String("validarArticulos") || x.namespaceUri() != ns) return {};
            } else if (path.size() == 4) {
                // xmlns="" on this element cancels the namespace inherited from validarArticulos,
                // so it and its children must report none.
                if (x.name() != QLatin1String("arreglo_articulos") || !x.namespaceUri().isEmpty()) return {};
            } else if (path.size() == 5) {
                if (!x.namespaceUri().isEmpty()) return {};
                // The braces evaluate from left to right, so the name is copied before
                // readElementText() moves the reader on.
                out.append({x.name().toString(), x.readElementText()});
                // readElementText() has already consumed the end tag, so the branch below never
                // sees it. Without this removal the next field would count as depth 6 and be lost.
                path.removeLast();
            }
        } else if (x.isEndElement()) {
            path.removeLast();
        }
    }
    // atEnd() is also true after an error, so the loop can stop halfway; the fields collected
    // until then are discarded.
    if (x.hasError()) return {};
    return out;
}
} // namespace

// init() gives each test a new environment with the same three articles, while the HTTPS server is
// shared. A test that sends therefore sets its own answer first, and init() empties the list of
// requests.
class TstExportawms : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<TestHttpsServer> server;
    ScriptedDialogService *dlg = nullptr;
    // The namespace expected on validarArticulos. It is passed to mensaje() and also used to
    // rebuild the body that exporte() sent.
    const QString ns = QStringLiteral("http://wms.velmora.co/ws/Articulos/");

    // The value has the form url|user|password. Updating the row is not enough:
    // cargue_configuracion() has to read it again.
    void configure(const QString &valor)
    {
        fdm->Velmora.execute(QStringLiteral("UPDATE CONFIGURACION SET CONF_VALOR = ? WHERE CONF_PROPIEDAD = 'URL WEBSERVICE WMS'"),
                             {valor});
        fdm->cargue_configuracion();
    }
    QString log() const
    {
        QFile f(env->appDir() + QStringLiteral("/Inventario/LOGRESTWMS.TXT"));
        // A missing log gives an empty text, with which the "does not contain" checks would pass;
        // the tests first require lines that must be there.
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll());
    }
    // The answer taken as accepted: a successful status and OK in estado.
    void ok() { server->answer(200, "<respuesta><estado>OK</estado><mensaje>Creado</mensaje></respuesta>", QStringLiteral("text/xml")); }

private slots:
    void initTestCase()
    {
        ca = std::make_unique<TestCa>();
        // Built after the authority, whose certificate it needs, and once for all the tests.
        server = std::make_unique<TestHttpsServer>(*ca);
    }
    void init()
    {
        env = std::make_unique<TestEnv>(20);
        env->setSetting(HttpClient::caBundleKey(), ca->caFile());
        // Has to come before arranque() and the inserts below, which use the columns and the table
        // it adds.
        prepareCatalogue(*env);
        arranque(QStringLiteral("ADMIN"), 0);
        dlg = dialogs;
        auto &db = fdm->Velmora;
        const QString ins = QStringLiteral(
            "INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_DESCORTA, ARTI_UNIDAD, GRUP_COD, SUBG_COD, MARC_COD, FABR_COD, "
            "ARTI_FECHA, ARTI_PESO, ARTI_LARGO, ARTI_ANCHO, ARTI_ALTO, ESAR_COD) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        // WMS01 has the characters XML must escape, no short name, no width, and a weight of 250
        // that has to appear as 0.25 in KLG.
        db.execute(ins, {QStringLiteral("WMS01"), QStringLiteral("Tornillo & tuerca <3/8> \"inox\""), QVariant(),
                         QStringLiteral("CAJA12"), QStringLiteral("01"), QVariant(), QVariant(), QVariant(),
                         QDate(2026, 3, 5), 250.0, 12.5, QVariant(), 3.0, QStringLiteral("A")});
        // WMS02 is the opposite case: short name, sub-group and brand present, no weight and no
        // date, and a "&" inside a code.
        db.execute(ins, {QStringLiteral("WMS02"), QStringLiteral("Arandela"), QStringLiteral("Arand."),
                         QStringLiteral("UND"), QStringLiteral("02"), QStringLiteral("10"), QStringLiteral("M1"),
                         QStringLiteral("F&1"), QVariant(), QVariant(), QVariant(), 0.75, QVariant(), QStringLiteral("A")});
        // WMS03 is inactive, so ranges leave it out. Its weight of 0.25 becomes 0.00025 after
        // dividing by 1000, halfway between 0.0002 and 0.0003, and must end as 0.0002.
        db.execute(ins, {QStringLiteral("WMS03"), QStringLiteral("Inactivo"), QVariant(), QStringLiteral("UND"),
                         QStringLiteral("02"), QVariant(), QVariant(), QVariant(), QVariant(), 0.25, QVariant(),
                         QVariant(), QVariant(), QStringLiteral("I")});
        // Only WMS01 gets a bar code; WMS02 covers the article without one.
        db.execute(QStringLiteral("INSERT INTO BARRAS_ARTICULO (COBA_COD, ARTI_COD) VALUES ('7701234567890', 'WMS01')"));
        // Works whether or not the demo data already has this sub-group, where a plain INSERT
        // could meet a duplicate key.
        db.execute(QStringLiteral("UPDATE OR INSERT INTO SUBGRUPO (GRUP_COD, SUBG_COD, SUBG_NOM) VALUES ('02', '10', "
                                  "'ARANDELAS') MATCHING (GRUP_COD, SUBG_COD)"));
        // Removes what earlier tests sent, so each test can count requests from zero.
        server->clearRequests();
    }
    void cleanup()
    {
        cierre_entorno();
    }

    void bodyElementByElement()
    {
        const ArticuloWms a = Texportawms::lea_articulo(QStringLiteral("WMS01"));
        const QString body = Texportawms::mensaje(a, ns);
        // Compared as text and not only as parsed XML, so the single spaces between elements and
        // the place of each xmlns are fixed too.
        QVERIFY(body.startsWith(QStringLiteral("<Envelope xmlns=\"http://schemas.xmlsoap.org/soap/envelope/\"> <Body> "
                                               "<validarArticulos xmlns=\"") + ns +
                                QStringLiteral("\"> <arreglo_articulos xmlns=\"\"> <operacion>AM</operacion> "
                                               "<usa_consecutivo>N</usa_consecutivo> <articulo>WMS01</articulo> ")));
        QVERIFY(body.endsWith(QStringLiteral("</arreglo_articulos> </validarArticulos> </Body> </Envelope>")));
        // Only "&", "<" and ">" are replaced; a double quote is valid in element text and stays as
        // it is.
        QVERIFY(body.contains(QStringLiteral("<nombre>Tornillo &amp; tuerca &lt;3/8&gt; \"inox\"</nombre>")));
        const auto el = parse(body, ns);
        QStringList names;
        for (const auto &e : el) names << e.first;
        QCOMPARE(names, kOrden);
        QHash<QString, QString> v;
        for (const auto &e : el) v.insert(e.first, e.second);
        // Asked of the procedure instead of written as a constant, because a catalogue that
        // already has it may return other names than the one prepareCatalogue() creates.
        const QVariantList n = fdm->Velmora.selectRow(
            QStringLiteral("SELECT NOMGRUP, NOMFABR FROM NOMBRES_GRUPOS_INVENTARIO('01', NULL, NULL, NULL)"));
        // What the fallbacks give for WMS01: the short name repeats the description, absent codes
        // become SIN, and the missing width becomes 0. Numbers lose trailing zeros (3.0 is "3"),
        // and the unit CAJA12 gives CAJA as the presentation but stays whole in its name.
        const QList<QPair<QString, QString>> expected = {
            {"nombre", "Tornillo & tuerca <3/8> \"inox\""}, {"nombre_corto", "Tornillo & tuerca <3/8> \"inox\""},
            {"nombre_comercial", "Tornillo & tuerca <3/8> \"inox\""}, {"presentacion", "CAJA"},
            {"nombre_presentacion", "CAJA12"}, {"nombre_foto", "WMS01.jpg"}, {"tipo_producto", "SIN"},
            {"nombre_tipo_producto", n.value(1).toString().trimmed()}, {"grupo_linea", "01"},
            {"nombre_grupo_linea", n.value(0).toString().trimmed()}, {"tipo_linea", "SIN"}, {"nombre_tipo_linea", "SIN"},
            {"linea", "SIN"}, {"nombre_linea", "SIN"}, {"atributo6", "SIN"}, {"codigo_barra", "7701234567890"},
            {"porcentaje_iva", "CERO"}, {"es_importado", "S"}, {"es_servicio", "N"}, {"estado_articulo", "DISP"},
            {"fecha_ultima_compra", "2026/03/05"}, {"peso_bruto", "0.25"}, {"peso", "0.25"},
            {"unidad_medida_peso", "KLG"}, {"largo_bruto", "12.5"}, {"largo_neto", "12.5"}, {"ancho_bruto", "0"},
            {"alto_neto", "3"}, {"metodo_rotacion", "2"}, {"tipo_rotacion", "A"}, {"porcentaje_tolerancia_menor", "0"}};
        for (const auto &e : expected) QCOMPARE(v.value(e.first), e.second);

        // Sub-group and brand present, no bar code, no weight, a "&" in a code.
        const auto b = parse(Texportawms::mensaje(Texportawms::lea_articulo(QStringLiteral("WMS02")), ns), ns);
        QHash<QString, QString> w;
        for (const auto &e : b) w.insert(e.first, e.second);
        // Missing data changes the values, not the structure: this article has as many elements as
        // the first.
        QCOMPARE(b.size(), kOrden.size());
        // The parser returns the code with a plain "&", which shows that codes are escaped as well
        // as names.
        QCOMPARE(w.value("tipo_producto"), QStringLiteral("F&1"));
        QCOMPARE(w.value("tipo_linea"), QStringLiteral("10"));
        // Checked only for being a real name, since its text depends on which version of the
        // procedure the catalogue has.
        QVERIFY(!w.value("nombre_tipo_linea").isEmpty() && w.value("nombre_tipo_linea") != QLatin1String("SIN"));
        QCOMPARE(w.value("linea"), QStringLiteral("M1"));
        QCOMPARE(w.value("nombre_corto"), QStringLiteral("Arand."));
        // An absent bar code or date gives an empty element, unlike the absent codes, which give
        // SIN.
        QCOMPARE(w.value("codigo_barra"), QString());
        QCOMPARE(w.value("peso"), QStringLiteral("0"));
        QCOMPARE(w.value("ancho_neto"), QStringLiteral("0.75"));
        QCOMPARE(w.value("fecha_ultima_compra"), QString());
        // Four decimals at most, an exact half to the even neighbour.
        for (const auto &e : Texportawms::elementos(Texportawms::lea_articulo(QStringLiteral("WMS03"))))
            if (e.first == QLatin1String("peso")) QCOMPARE(e.second, QStringLiteral("0.0002"));
    }

    void sendsWithBasicAuthenticationAndLogs()
    {
        // The password itself contains "|". Only the first two separators count, so everything
        // after the second one is the password: Pa|ss-Wms9.
        configure(server->url(QStringLiteral("/ws/articulos")) + QStringLiteral("|wmsuser|Pa|ss-Wms9"));
        ok();
        // The result is the number of articles accepted: WMS01 and WMS02, with 0 meaning no list.
        QCOMPARE(Texportawms::exporte(QStringLiteral("WMS01"), QStringLiteral("WMS02"), 0), 2);
        QVERIFY2(dlg->shown.isEmpty(), qPrintable(dlg->texts().join('|')));
        const auto reqs = server->requests();
        QCOMPARE(reqs.size(), 2);
        QCOMPARE(reqs[0].requestLine, QStringLiteral("POST /ws/articulos HTTP/1.1"));
        QCOMPARE(reqs[0].header(QStringLiteral("Authorization")),
                 QStringLiteral("Basic ") + QString::fromLatin1(QByteArray("wmsuser:Pa|ss-Wms9").toBase64()));
        // The service is addressed with these exact headers: a form content type although the body
        // is XML, and no SOAPAction.
        QCOMPARE(reqs[0].header(QStringLiteral("User-Agent")), QStringLiteral("Mozilla/4.0"));
        QCOMPARE(reqs[0].header(QStringLiteral("Accept")), QStringLiteral("*.*"));
        QCOMPARE(reqs[0].header(QStringLiteral("Content-Type")), QStringLiteral("application/x-www-form-urlencoded"));
        QVERIFY(reqs[0].header(QStringLiteral("Accept-Encoding")).contains(QStringLiteral("gzip")));
        QCOMPARE(reqs[0].header(QStringLiteral("SOAPAction")), QString());
        // What travels is exactly the text mensaje() builds, so the element checks in
        // bodyElementByElement() hold for the real request too.
        QCOMPARE(QString::fromUtf8(reqs[0].body), Texportawms::mensaje(Texportawms::lea_articulo(QStringLiteral("WMS01")), ns));
        QVERIFY(QString::fromUtf8(reqs[1].body).contains(QStringLiteral("<articulo>WMS02</articulo>")));

        const QString l = log();
        // The expression is anchored at the start of the file, so the first entry must be WMS01:
        // date, time and action separated by commas, then the user on its own line.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}/\\d\\d/\\d\\d,\\d\\d:\\d\\d:\\d\\d,Enviar articulo WMS01\r\n Usr:wmsuser\r\n"))
                    .match(l).hasMatch());
        QVERIFY(l.contains(QStringLiteral("\r\nRequest done, StatusCode 200\r\n<respuesta><estado>OK</estado>")));
        QVERIFY(l.contains(QStringLiteral(",Enviar articulo WMS02\r\n Usr:wmsuser\r\n")));
        QVERIFY(!l.contains(QStringLiteral("Pa|ss-Wms9")));
        // The Basic token is only base64 and can be turned back into the password, so it must be
        // as absent from the log as the password itself.
        QVERIFY(!l.contains(QString::fromLatin1(QByteArray("wmsuser:Pa|ss-Wms9").toBase64())));
        QVERIFY(!l.contains(QStringLiteral("<nombre>"))); // the request body is not written
    }

    void answersAndConfiguration()
    {
        const QString url = server->url(QStringLiteral("/ws"));
        configure(url + QStringLiteral("|u|p"));
        // Status 200 is not enough, estado decides. The predefined XML entities are decoded for
        // the box, while &oacute;, which XML does not define, stays as received.
        server->answer(200, "<r><estado>ERROR</estado><mensaje>C&oacute;digo &quot;WMS01&quot; &lt;duplicado&gt;</mensaje></r>",
                       QStringLiteral("text/xml"));
        QCOMPARE(Texportawms::envie_articulo(QStringLiteral("WMS01")), Texportawms::Resultado::Rechazado);
        QCOMPARE(dlg->texts(), QStringList{QStringLiteral("C&oacute;digo \"WMS01\" <duplicado>")});
        // OK in the body of another status is a refusal; no message element gives an empty box.
        dlg->clear();
        server->answer(500, "<estado>OK</estado>", QStringLiteral("text/xml"));
        QCOMPARE(Texportawms::envie_articulo(QStringLiteral("WMS01")), Texportawms::Resultado::Rechazado);
        // A list with one empty text, not an empty list: the box is shown even though there is no
        // message to put in it.
        QCOMPARE(dlg->texts(), QStringList{QString()});
        dlg->clear();
        // Another successful status with the same body, so acceptance is not tied to 200.
        server->answer(201, "<estado>OK</estado>", QStringLiteral("text/xml"));
        // The range export says nothing of an accepted article; the article form's publication
        // says it was updated.
        QCOMPARE(Texportawms::envie_articulo(QStringLiteral("WMS01")), Texportawms::Resultado::Aceptado);
        QVERIFY(dlg->shown.isEmpty());
        QCOMPARE(Texportawms::publique_articulo(QStringLiteral("WMS01")), Texportawms::Resultado::Aceptado);
        QCOMPARE(dlg->texts(), QStringList{QStringLiteral("Articulo correctamente actualizado en WMS")});
        dlg->clear();

        // Without the second separator, or without URL, nothing is sent and nothing is shown.
        server->clearRequests();
        // Three incomplete values: one separator only, an empty address, and nothing at all.
        // Omitido keeps them apart from a refusal, which does show a box.
        for (const QString &v : {url + QStringLiteral("|usuario"), QStringLiteral("|u|p"), QString()}) {
            configure(v);
            QCOMPARE(Texportawms::envie_articulo(QStringLiteral("WMS01")), Texportawms::Resultado::Omitido);
        }
        QVERIFY(server->requests().isEmpty());
        QVERIFY(dlg->shown.isEmpty());
        // A plain http address never carries the credentials: refused, logged, the reason shown.
        configure(QStringLiteral("http://127.0.0.1:%1/ws|u|Clave-Plana").arg(server->port()));
        QCOMPARE(Texportawms::envie_articulo(QStringLiteral("WMS01")), Texportawms::Resultado::Rechazado);
        // The refusal must come before any contact with the server, which is what keeps the
        // credentials off the connection.
        QVERIFY(server->requests().isEmpty());
        QCOMPARE(dlg->texts().size(), 1);
        QVERIFY2(dlg->texts().first().startsWith(QStringLiteral("La dirección del servicio no es válida")),
                 qPrintable(dlg->texts().first()));
        QVERIFY(log().contains(QStringLiteral("\r\nRequest failed: Error: Only https addresses are accepted")));
        QVERIFY(!log().contains(QStringLiteral("Clave-Plana")));
    }

    void selectionByRangeAndList()
    {
        // Both ends belong to the range; WMS03 is its upper end and is missing only because its
        // state is 'I'.
        QCOMPARE(Texportawms::seleccion(QStringLiteral("WMS01"), QStringLiteral("WMS03"), 0),
                 QStringList({QStringLiteral("WMS01"), QStringLiteral("WMS02")}));
        // An empty second code means just the first article, not an open range.
        QCOMPARE(Texportawms::seleccion(QStringLiteral("WMS02"), QString(), 0), QStringList{QStringLiteral("WMS02")});
        // Two empty codes mean the whole catalogue. The count is queried because it depends on the
        // demo data, and COALESCE keeps articles without a state, which also count as active.
        const int todos = fdm->Velmora
                              .scalar(QStringLiteral("SELECT COUNT(*) FROM ARTICULO WHERE ARTI_COD BETWEEN '0' AND 'zz' "
                                                     "AND COALESCE(ESAR_COD, '') <> 'I'"))
                              .toInt();
        // Guards the comparison below: WMS01 and WMS02 at least must be there, so two empty
        // results cannot pass as equal.
        QVERIFY(todos >= 2);
        QCOMPARE(Texportawms::seleccion(QString(), QString(), 0).size(), todos);
        QVERIFY(!Texportawms::seleccion(QString(), QString(), 0).contains(QStringLiteral("WMS03")));
        fdm->Velmora.execute(QStringLiteral("INSERT INTO LISTA_ARTICULOS (LIAR_ID, LIAR_NOMBRE) VALUES (5, 'FERRETERIA')"));
        fdm->Velmora.execute(QStringLiteral("INSERT INTO LISTA_ARTICULOS_DET (LIAR_ID, ARTI_COD) VALUES (5, 'WMS03')"));
        fdm->Velmora.execute(QStringLiteral("INSERT INTO LISTA_ARTICULOS_DET (LIAR_ID, ARTI_COD) VALUES (5, 'WMS01')"));
        // The codes went in as WMS03, WMS01 and come out sorted. A list also brings the inactive
        // article, which a range leaves out.
        QCOMPARE(Texportawms::seleccion(QString(), QString(), 5), QStringList({QStringLiteral("WMS01"), QStringLiteral("WMS03")}));
        // With both given, the range narrows the list: of WMS01 and WMS03 only the second lies
        // between WMS02 and WMS09.
        QCOMPARE(Texportawms::seleccion(QStringLiteral("WMS02"), QStringLiteral("WMS09"), 5), QStringList{QStringLiteral("WMS03")});
    }

    void windowExportsAListAndCloses()
    {
        // Inserted before the window is created, so that its combo already offers the list.
        fdm->Velmora.execute(QStringLiteral("INSERT INTO LISTA_ARTICULOS (LIAR_ID, LIAR_NOMBRE) VALUES (7, 'NUEVOS')"));
        fdm->Velmora.execute(QStringLiteral("INSERT INTO LISTA_ARTICULOS_DET (LIAR_ID, ARTI_COD) VALUES (7, 'WMS02')"));
        configure(server->url(QStringLiteral("/ws")) + QStringLiteral("|u|p"));
        ok();
        // The window deletes itself when it closes; QPointer becomes null at that moment, which is
        // how the test notices it.
        QPointer<Tfexportawms> w = new Tfexportawms;
        QCOMPARE(w->windowTitle(), QStringLiteral("Exportar articulos"));
        // The first entry stands for no list, so index 1 is the list inserted above.
        QCOMPARE(w->Lista->itemText(0), QStringLiteral("Ninguna"));
        QCOMPARE(w->Lista->itemText(1), QStringLiteral("NUEVOS"));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        if (!qEnvironmentVariableIsEmpty("VELMORA_SCREENSHOTS"))
            w->grab().save(qEnvironmentVariable("VELMORA_SCREENSHOTS") + QStringLiteral("/exportawms.png"));
        // A double click asks for the article search and takes its choice on the next activation.
        QTest::mouseDClick(w->Inicial, Qt::LeftButton);
        // Stands in for the search window: the choice is left in fdm and FormActivate() is called
        // by hand, as if the focus had come back.
        fdm->articulo_seleccionado = QStringLiteral("WMS02");
        w->FormActivate();
        QCOMPARE(w->Inicial->text(), QStringLiteral("WMS02"));
        // The choice is cleared once taken, so a later activation does not overwrite what the user
        // typed.
        QCOMPARE(fdm->articulo_seleccionado, QString());
        w->Inicial->setText(QStringLiteral("WMS01"));
        w->Final->setText(QStringLiteral("WMS03"));
        // The range alone would send two articles, WMS01 and WMS02; together with the list only
        // WMS02 is left, hence the single request below.
        w->Lista->setCurrentIndex(1);
        QTest::keyClick(w, Qt::Key_F5);
        // The deletion may come only when the event loop runs again, so it is waited for instead
        // of checked once. From here on w must not be used.
        QTRY_VERIFY(w.isNull());
        const auto reqs = server->requests();
        QCOMPARE(reqs.size(), 1);
        QVERIFY(QString::fromUtf8(reqs[0].body).contains(QStringLiteral("<articulo>WMS02</articulo>")));
    }
};

// Creates the QApplication the window test needs; the moc file below holds the meta-object code of
// the class declared in this .cpp.
QTEST_MAIN(TstExportawms)
#include "tst_exportawms.moc"
