// The customer debit and credit notes of FACTURA1, DISPAPELES, FACTURATECH, DATAICO and
// DIANVELMORA, opened as their print form opens them (ImprCartera::abra) against an HTTPS stand-in
// on 127.0.0.1: the documents on the wire (split lines, references by the no-reference mark, the
// note's own currency, escaped names), the code stored once and printed, a second opening that
// sends nothing, FACTURATECH's upload asked for again at the next opening, FACTURA1's document
// already at the provider, and the provider faults that store nothing and say why.

#include "tests/einvoice/proveedoresweb.h"
#include "platform/apppath.h"
#include "platform/fbquery.h"
#include "platform/textwriters.h"
#include "receivables/imprcartera.h"
#include "shell/dm.h"

using namespace proveedoresweb;
Q_DECLARE_METATYPE(Answer)

namespace {
const QByteArray kCude = QByteArray("5c6d7e8f90a1b2c3").repeated(6);
constexpr qint64 kFactura1D = 79410;   // NDB 00000012: split by rate, a charge, withholdings, its invoice
constexpr qint64 kFactura1C = 79411;   // NCB 00000012: dollars, a discount, without invoice reference
constexpr qint64 kDispapeles = 79412;  // ND 090005
constexpr qint64 kFacturatech = 79413; // ND 090006
constexpr qint64 kDataico = 79414;     // NC 090007
constexpr qint64 kDianvelmora = 79415; // NC 090008
using D = ImprCartera::Documento;

Answer soap(const QByteArray &cuerpo)
{
    return respuesta(200,
                     "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body><ns1:r>" + cuerpo +
                         "</ns1:r></SOAP-ENV:Body></SOAP-ENV:Envelope>",
                     QStringLiteral("text/xml"));
}
Answer subida(const QByteArray &transaccion, const QByteArray &error = {})
{
    return soap("<return><transaccionID xsi:type=\"xsd:string\">" + transaccion + "</transaccionID><error xsi:type=\"xsd:string\">" +
                error + "</error></return>");
}
Answer estado(const QByteArray &e)
{
    return soap("<return><status xsi:type=\"xsd:string\">" + e + "</status></return>");
}
const Answer kLogin = respuesta(200, "{\"token\" : \"tok-nd-5501\"}");
const Answer kValida = respuesta(200, "{\"Valido\" : \"true\", \"cufe\" : \"" + kCude + "\", \"error\" : \"\"}");
const Answer kDispapelesOk = respuesta(200, "{\"estadoProceso\":1,\"cufe\":\"" + kCude + "\"}");
const Answer kCodigoFt = soap("<return><resourceData xsi:type=\"xsd:string\">" + kCude + "</resourceData></return>");
const Answer kCude201 = respuesta(201, "{\"cude\":\"" + kCude + "\",\"uuid\":\"dt-7781\",\"IsValid\":true}");
// DATAICO names a note's code "cufe", as in every answer of its service.
const Answer kCufeDataico201 = respuesta(201, "{\"cufe\":\"" + kCude + "\",\"uuid\":\"dt-7781\",\"IsValid\":true}");

bool debito(qint64 id)
{
    return id == kFactura1D || id == kDispapeles || id == kFacturatech;
}
} // namespace

class TstNotasClienteProveedores : public QObject
{
    Q_OBJECT
    Fixtura x;

    QString codigo(qint64 id) const
    {
        return fdm->Velmora
            .scalar(debito(id) ? QStringLiteral("SELECT NDCL_NRONDE FROM NOTAS_DEBITO_CLIENTES WHERE NDCL_ID = ?")
                               : QStringLiteral("SELECT NCCL_NRONCE FROM NOTAS_CREDITO_CLIENTES WHERE NCCL_ID = ?"),
                    {id})
            .toString();
    }
    ResultadoFE abra(qint64 id, QString *impreso = nullptr)
    {
        ImprCartera p(fdm->Velmora, debito(id) ? D::NotaDebito : D::NotaCredito, id);
        const ResultadoFE r = p.abra();
        if (impreso) *impreso = p.codigo();
        return r;
    }
    // The note's numbering names another provider.
    void proveedor(qint64 id, const char *clave)
    {
        const char *prefijo = id == kFactura1D ? "NDB" : id == kFactura1C ? "NCB" : nullptr;
        QVERIFY(prefijo);
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_ARCHFE = ? WHERE PREF_PRE = ? AND AUTO_INICIAL = '00000012'",
                {QLatin1String(clave), QLatin1String(prefijo)});
    }
    QString archivo(const QString &nombre) const
    {
        return AppPath::join(ProveedorFE::carpeta_aplicacion(), QStringLiteral("\\Cartera\\") + nombre);
    }
    QString log() const
    {
        QFile f(ExchangeLog::path(FamiliaFE::notas_debito().archivo_log()));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QString textos() const { return x.e.dialogs->texts().join(QStringLiteral(" | ")); }
    QString cufe_factura(const char *numero) const
    {
        return fdm->Velmora
            .scalar(QStringLiteral("SELECT FACT_CUFE FROM FACTURAS WHERE PREF_PRE = 'FE' AND LPAD(TRIM(FACT_NUMERO), 8, '0') = ?"),
                    {QLatin1String(numero)})
            .toString();
    }
    static QString xml_de(const QByteArray &cuerpo, const char *miembro)
    {
        return QString::fromUtf8(QByteArray::fromBase64(Fixtura::json(QString::fromUtf8(cuerpo))[QLatin1String(miembro)].toString().toLatin1()));
    }
    static QString xml_soap(const QByteArray &cuerpo)
    {
        const QString t = QString::fromUtf8(cuerpo);
        const qsizetype i = t.indexOf(QLatin1String("<xmlBase64>")), f = t.indexOf(QLatin1String("</xmlBase64>"));
        if (i < 0 || f < 0) return {};
        return QString::fromUtf8(QByteArray::fromBase64(t.mid(i + 11, f - i - 11).toLatin1()));
    }

private slots:
    void initTestCase()
    {
        x.abra(QStringLiteral("F1"), QStringLiteral("FACTURA1"));
        QVERIFY(QDir().mkpath(archivo(QString())));
        for (const char *clave : {"DISPAPELES", "FACTURATECH", "DATAICO", "DIANVELMORA"})
            x.e.env->setSetting(ProveedorFE::clave_host(QLatin1String(clave), false), QStringLiteral("127.0.0.1:%1").arg(x.server->port()));
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_URL = ? WHERE TIDO_COD IN (41, 42) AND AUTO_ARCHFE IN ('FACTURA1', 'DISPAPELES')",
                {x.server->url(QStringLiteral("/"))});
        x.e.configure("FACTURACION", "FACTURAS", "URL WEBSERVICE FACTURA ELECTRONICA", x.server->url(QStringLiteral("/")));
        x.e.sql("UPDATE TERCEROS SET TERC_NOM = ?, TERC_NOMBRE1 = NULL WHERE TERC_NIT = '901777333'", {Fixtura::nombre_especial()});
        // The modified invoice's code, as an accepted invoice holds it.
        x.e.sql("UPDATE FACTURAS SET FACT_CUFE = ? WHERE PREF_PRE = 'FE' AND LPAD(TRIM(FACT_NUMERO), 8, '0') = '00090001'",
                {QString::fromLatin1(QByteArray("a1b2c3d4e5f60718").repeated(6))});
        QVERIFY(!cufe_factura("00090001").isEmpty());
    }
    void cleanupTestCase() { x.cierre(); }
    void init()
    {
        x.e.limpie_dialogos();
        x.server->clearRequests();
        x.e.sql("UPDATE NOTAS_DEBITO_CLIENTES SET NDCL_NRONDE = NULL, NDCL_UUID = NULL WHERE NDCL_ID BETWEEN 79410 AND 79415");
        x.e.sql("UPDATE NOTAS_CREDITO_CLIENTES SET NCCL_NRONCE = NULL, NCCL_UUID = NULL WHERE NCCL_ID BETWEEN 79410 AND 79415");
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_ARCHFE = 'FACTURA1' WHERE PREF_PRE IN ('NDB', 'NCB')");
        x.e.sql("DELETE FROM ENVIOS_FE");
    }

    // Each provider and kind on the two FACTURA1 demo notes: the document request on its line,
    // the buyer's name with its quote, angle brackets, ampersand and line break written in the
    // document's own escaping, the code stored and printed.
    void cadaProveedor_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QList<Answer>>("respuestas");
        QTest::addColumn<int>("peticion"); // the document request among the requests
        QTest::addColumn<QString>("linea");
        QTest::addColumn<QString>("nombre"); // as the document writes it
        const QString n = Fixtura::nombre_especial();
        const QString xml = XmlWriter::escape(n), json = JsonWriter::quote(n), dp = JsonWriter::quote(Tfdm::Htmlencode(n));
        const QList<Answer> ft{subida("T-1"), estado("SIGNED_XML"), kCodigoFt};
        for (const qint64 id : {kFactura1D, kFactura1C}) {
            const bool d = id == kFactura1D;
            const char *k = d ? "debito" : "credito";
            QTest::addRow("FACTURA1 %s", k) << id << QStringLiteral("FACTURA1") << QList<Answer>{kLogin, kValida} << 1
                                            << QStringLiteral("POST /v2/factura HTTP/1.1") << xml;
            // The debit note goes by the provider's fixed request line, the credit note by the path
            // of its numbering's address (here "/").
            QTest::addRow("DISPAPELES %s", k) << id << QStringLiteral("DISPAPELES") << QList<Answer>{kDispapelesOk} << 0
                                              << (d ? QStringLiteral("POST /DFFacturaElectronicaEnviarDocumentos/enviarDocumentoRest.json HTTP/1.1")
                                                    : QStringLiteral("POST / HTTP/1.1"))
                                              << dp;
            QTest::addRow("FACTURATECH %s", k) << id << QStringLiteral("FACTURATECH") << ft << 0
                                               << QStringLiteral("POST /v2/pro/index.php?wsdl HTTP/1.1") << xml;
            QTest::addRow("DATAICO %s", k) << id << QStringLiteral("DATAICO") << QList<Answer>{kCufeDataico201} << 0
                                           << (d ? QStringLiteral("POST /direct/dataico_api/v2/debit_notes HTTP/1.1")
                                                 : QStringLiteral("POST /direct/dataico_api/v2/credit_notes HTTP/1.1"))
                                           << json;
            QTest::addRow("DIANVELMORA %s", k) << id << QStringLiteral("DIANVELMORA") << QList<Answer>{kCude201} << 0
                                               << (d ? QStringLiteral("POST /debit-note HTTP/1.1") : QStringLiteral("POST /credit-note HTTP/1.1"))
                                               << json;
        }
    }
    void cadaProveedor()
    {
        QFETCH(qint64, id);
        QFETCH(QString, clave);
        QFETCH(QList<Answer>, respuestas);
        QFETCH(int, peticion);
        QFETCH(QString, linea);
        QFETCH(QString, nombre);
        proveedor(id, clave.toLatin1().constData());
        x.server->setAnswers(respuestas);
        QString impreso;
        const ResultadoFE r = abra(id, &impreso);
        QVERIFY2(r.estado == ResultadoFE::Aceptado, qPrintable(textos() + r.texto));
        QCOMPARE(codigo(id), QString::fromLatin1(kCude));
        QCOMPARE(impreso, QString::fromLatin1(kCude));
        const auto q = x.server->requests();
        QCOMPARE(q.size(), respuestas.size());
        QCOMPARE(q.at(peticion).requestLine, linea);
        const QByteArray cuerpo = q.at(peticion).body;
        const QString documento = clave == QLatin1String("FACTURA1")      ? xml_de(cuerpo, "base64doc")
                                  : clave == QLatin1String("FACTURATECH") ? xml_soap(cuerpo)
                                                                          : QString::fromUtf8(cuerpo);
        QVERIFY2(documento.contains(nombre), qPrintable(documento.left(600)));
        if (clave != QLatin1String("FACTURA1") && clave != QLatin1String("FACTURATECH"))
            QVERIFY(QJsonDocument::fromJson(cuerpo).isObject()); // JSON, and in UTF-8
    }

    // FACTURA1, debit note: the login and the send, the XML of the note's split (two lines, 19
    // and 16 %), its withholdings numbered without gaps, its charge, the invoice it modifies and
    // its escaped, UTF-8 buyer; the file NDB12.XML, the answer file gone once the code is stored,
    // the code printed, no secret in the log; a second opening sends nothing.
    void factura1()
    {
        // An installation without its "Cartera" folder yet: the document makes it.
        QVERIFY(QDir(archivo(QString())).removeRecursively());
        x.server->setAnswers({kLogin, kValida});
        QString impreso;
        const ResultadoFE r = abra(kFactura1D, &impreso);
        QVERIFY2(r.estado == ResultadoFE::Aceptado, qPrintable(textos()));
        QCOMPARE(codigo(kFactura1D), QString::fromLatin1(kCude));
        QCOMPARE(impreso, QString::fromLatin1(kCude));
        QCOMPARE(x.e.dialogs->texts(), QStringList());
        const auto q = x.server->requests();
        QCOMPARE(q.size(), 2);
        QCOMPARE(q.at(0).requestLine, QStringLiteral("POST /authV2 HTTP/1.1"));
        QCOMPARE(q.at(0).body, QByteArray("{ \"username\": \"demo-usuario-factura1\", \"password\": \"demo-clave-factura1\"}"));
        QCOMPARE(q.at(1).requestLine, QStringLiteral("POST /v2/factura HTTP/1.1"));
        QCOMPARE(q.at(1).header(QStringLiteral("authorization")), QStringLiteral("tok-nd-5501"));
        const QString xml = xml_de(q.at(1).body, "base64doc");
        QVERIFY2(xml.startsWith(QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Factura ")), qPrintable(xml.left(200)));
        for (const char *t : {"<tipocomprobante>92</tipocomprobante>", "<xslt>5</xslt>", "<folio>12</folio>", "<tipoOpera>30</tipoOpera>",
                              "<ndidfact>NDB12</ndidfact>", "<ndcod>INT</ndcod>", "<ndiddoc>FE90001</ndiddoc>", "<subtotal>150000.00</subtotal>",
                              "<total>187000.00</total>", "<totalimpuestosretenidos>9249.00</totalimpuestosretenidos>",
                              "<totalcargos>10000.00</totalcargos>", "<porcentaje>6.67</porcentaje>", "<hora>11:05:00</hora>",
                              "<nombrereceptor>HERRAJES \"EL &lt;NORTE&gt;\" &amp; CIA\nBODEGA 2</nombrereceptor>",
                              "<textolibre>AJUSTE \"NOVIEMBRE\" &lt;URGENTE&gt;</textolibre>",
                              "<descripcion>AJUSTE DE PRECIO &amp; FLETE</descripcion>"})
            QVERIFY2(xml.contains(QLatin1String(t)), t);
        QVERIFY(xml.contains(QStringLiteral("<nduuid>") + cufe_factura("00090001") + QStringLiteral("</nduuid>")));
        QVERIFY(!xml.contains(QLatin1String("tasacambio")));
        // Two lines of the split, numbered 1 and 2: 19 % and 16 %.
        QCOMPARE(xml.count(QLatin1String("<Det>")), 2);
        const qsizetype l2 = xml.indexOf(QLatin1String("<idConcepto>2</idConcepto>"));
        QVERIFY(l2 > 0 && xml.indexOf(QLatin1String("<tasa>19.00</tasa>")) < l2 && xml.indexOf(QLatin1String("<tasa>16.00</tasa>"), l2) > l2);
        QVERIFY(xml.contains(QLatin1String("<preciounitario>50000.00</preciounitario>")));
        // The taxes: VAT as stored, then the income-tax, VAT and ICA withholdings (9.66 per thousand as 0.9660).
        QVERIFY(xml.contains(QLatin1String("<tasa>19</tasa>")));
        QVERIFY(xml.contains(QLatin1String("<idImpuesto>4</idImpuesto>")));
        QVERIFY(xml.contains(QLatin1String("<tasa>0.9660</tasa>")));
        QFile f(archivo(QStringLiteral("NDB12.XML")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), xml);
        QVERIFY(!QFile::exists(archivo(QStringLiteral("NDNDB12.TXT"))));
        const QString registro = log();
        QVERIFY(registro.contains(QStringLiteral("Autenticacion envio NC NDB00000012\r\n")));
        QVERIFY(registro.contains(QStringLiteral("Envio NC NDB00000012\r\n")));
        QVERIFY(!registro.contains(QStringLiteral("demo-clave-factura1")) && !registro.contains(QStringLiteral("tok-nd-5501")));

        x.server->clearRequests();
        QCOMPARE(abra(kFactura1D).estado, ResultadoFE::YaCodificado);
        QCOMPARE(x.server->requests().size(), 0);
    }

    // FACTURA1, credit note without invoice reference: type 91, the period of its date, one line
    // of the whole amount with its discount, the exchange rate; a refusal shows the provider's
    // list and keeps the answer in NCNCB12.TXT; an error with the state 666 is shown as the
    // provider words it; the next opening, answered "Factura existente" with the code (the
    // earlier send had arrived), stores that code without a word.
    void factura1Credito()
    {
        x.server->setAnswers({kLogin, respuesta(200, "{\"Valido\" : \"false\", \"Respuesta\" : [\"Regla 90: prefijo no autorizado\"]}")});
        QCOMPARE(abra(kFactura1C).estado, ResultadoFE::Rechazado);
        QCOMPARE(codigo(kFactura1C), QString());
        QVERIFY2(textos().contains(QStringLiteral("Regla 90: prefijo no autorizado")), qPrintable(textos()));
        QFile respuesta_nc(archivo(QStringLiteral("NCNCB12.TXT")));
        QVERIFY(respuesta_nc.open(QIODevice::ReadOnly));
        QVERIFY(respuesta_nc.readAll().contains("\"Valido\":\"false\""));
        const QString xml = xml_de(x.server->requests().value(1).body, "base64doc");
        for (const char *t : {"<tipocomprobante>91</tipocomprobante>", "<xslt>4</xslt>", "<tipoOpera>22</tipoOpera>",
                              "<FechaInicial>2026-11-01</FechaInicial>", "<FechaFin>2026-11-30</FechaFin>", "<tasacambio>3900.00</tasacambio>",
                              "<detDesc>1</detDesc>", "<fechavencimiento>2026-12-05</fechavencimiento>"})
            QVERIFY2(xml.contains(QLatin1String(t)), t);
        QCOMPARE(xml.count(QLatin1String("<Det>")), 1);
        QVERIFY(!xml.contains(QLatin1String("<ncidfact>")));

        init();
        x.server->setAnswers({kLogin, respuesta(200, "{\"error\" : \"Prefijo NCB sin resolucion\", \"StatusCode\" : \"666\"}")});
        QCOMPARE(abra(kFactura1C).estado, ResultadoFE::Rechazado);
        QCOMPARE(x.e.dialogs->texts(), QStringList{QStringLiteral("Prefijo NCB sin resolucion")});
        QCOMPARE(codigo(kFactura1C), QString());

        init();
        x.server->setAnswers({kLogin, respuesta(200, "{\"error\" : \"Factura existente NCB12\", \"cufe\" : \"" + kCude + "\"}")});
        QCOMPARE(abra(kFactura1C).estado, ResultadoFE::Aceptado);
        QCOMPARE(codigo(kFactura1C), QString::fromLatin1(kCude));
        QCOMPARE(x.e.dialogs->texts(), QStringList());
        QVERIFY(!QFile::exists(archivo(QStringLiteral("NCNCB12.TXT"))));
    }

    // DISPAPELES's debit note carries the Host of the environment it goes to: the test host only
    // in test mode.
    void hostDispapeles_data()
    {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("host");
        QTest::newRow("produccion") << "NO" << "produccion.dispapeles.example";
        QTest::newRow("pruebas") << "SI" << "pruebas.dispapeles.example";
    }
    void hostDispapeles()
    {
        QFETCH(QString, modo);
        QFETCH(QString, host);
        x.e.env->setSetting(ProveedorFE::clave_host(QStringLiteral("DISPAPELES"), false), QStringLiteral("produccion.dispapeles.example"));
        x.e.env->setSetting(ProveedorFE::clave_host(QStringLiteral("DISPAPELES"), true), QStringLiteral("pruebas.dispapeles.example"));
        const QString antes = fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"),
                                                 QStringLiteral("HABILITAR MODO DEBUG ENVIO FACTURA ELECTRONICA"));
        x.e.configure("FACTURACION", "FACTURAS", "HABILITAR MODO DEBUG ENVIO FACTURA ELECTRONICA", modo);
        x.server->setAnswers({kDispapelesOk});
        const ResultadoFE r = abra(kDispapeles);
        x.e.configure(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"), QStringLiteral("HABILITAR MODO DEBUG ENVIO FACTURA ELECTRONICA"), antes);
        x.e.env->setSetting(ProveedorFE::clave_host(QStringLiteral("DISPAPELES"), false), QStringLiteral("127.0.0.1:%1").arg(x.server->port()));
        QVERIFY2(r.estado == ResultadoFE::Aceptado, qPrintable(textos()));
        QCOMPARE(x.server->requests().size(), 1);
        QCOMPARE(x.server->requests().at(0).headerLines().filter(QRegularExpression(QStringLiteral("^Host:"), QRegularExpression::CaseInsensitiveOption)),
                 QStringList{QStringLiteral("Host: ") + host});
    }

    // DISPAPELES: the debit note refers to its invoice, its final discount and line discount;
    // the credit note names its period and its own currency (euros, not any foreign one as USD);
    // a refused process shows its description and messages and stores nothing.
    void dispapeles()
    {
        x.server->setAnswers({kDispapelesOk});
        QVERIFY2(abra(kDispapeles).estado == ResultadoFE::Aceptado, qPrintable(textos()));
        QCOMPARE(codigo(kDispapeles), QString::fromLatin1(kCude));
        auto q = x.server->requests();
        QCOMPARE(q.size(), 1);
        QCOMPARE(q.at(0).requestLine, QStringLiteral("POST /DFFacturaElectronicaEnviarDocumentos/enviarDocumentoRest.json HTTP/1.1"));
        QJsonObject b = Fixtura::json(QString::fromUtf8(q.at(0).body));
        QCOMPARE(b[QStringLiteral("tipoOperacion")].toString(), QStringLiteral("30"));
        QCOMPARE(b[QStringLiteral("tipodocumento")].toString(), QStringLiteral("3"));
        QCOMPARE(b[QStringLiteral("consecutivo")].toInt(), 90005);
        QCOMPARE(b[QStringLiteral("listaFacturasModificadas")].toArray()[0].toObject()[QStringLiteral("consecutivoFacturaModificada")].toInt(), 90001);
        QCOMPARE(b[QStringLiteral("pago")].toObject()[QStringLiteral("totalDescuento")].toString(), QStringLiteral("1000.00"));
        QVERIFY(!b[QStringLiteral("pago")].toObject().contains(QStringLiteral("trm")));
        const QJsonObject det = b[QStringLiteral("listaDetalle")].toArray()[0].toObject();
        QCOMPARE(det[QStringLiteral("listaDescuentos")].toArray()[0].toObject()[QStringLiteral("descuento")].toDouble(), 2000.0);
        QCOMPARE(b[QStringLiteral("listaAdquirentes")].toArray()[0].toObject()[QStringLiteral("nombreCompleto")].toString(),
                 Tfdm::Htmlencode(Fixtura::nombre_especial()));
        QVERIFY(!log().contains(QStringLiteral("demo-clave-dispapeles")));

        // The credit note in euros, without reference.
        x.e.sql("UPDATE NOTAS_CREDITO_CLIENTES SET NCCL_MONEDA = 2 WHERE NCCL_ID = ?", {kFactura1C});
        proveedor(kFactura1C, "DISPAPELES");
        x.server->clearRequests();
        x.server->setAnswers({respuesta(200, "{\"estadoProceso\":0,\"descripcionProceso\":\"Documento con errores\",\"listaMensajesProceso\":"
                                             "[{\"descripcionMensaje\":\"Regla FAD06\"},{\"descripcionMensaje\":\"Regla FAJ20\"}]}")});
        QCOMPARE(abra(kFactura1C).estado, ResultadoFE::Rechazado);
        x.e.sql("UPDATE NOTAS_CREDITO_CLIENTES SET NCCL_MONEDA = 1 WHERE NCCL_ID = ?", {kFactura1C});
        QCOMPARE(codigo(kFactura1C), QString());
        QVERIFY2(textos().contains(QStringLiteral("Documento con errores")) && textos().contains(QStringLiteral("Regla FAD06")) &&
                     textos().contains(QStringLiteral("Regla FAJ20")),
                 qPrintable(textos()));
        b = Fixtura::json(QString::fromUtf8(x.server->requests().value(0).body));
        QCOMPARE(b[QStringLiteral("tipoOperacion")].toString(), QStringLiteral("22"));
        QVERIFY(!b.contains(QStringLiteral("listaFacturasModificadas")));
        QCOMPARE(b[QStringLiteral("listaCamposAdicionales")].toArray()[0].toObject()[QStringLiteral("fecha")].toString(),
                 QStringLiteral("2026-11-15T00:00:00-05:00"));
        QCOMPARE(b[QStringLiteral("pago")].toObject()[QStringLiteral("codigoMonedaCambio")].toString(), QStringLiteral("EUR"));
    }

    // FACTURATECH: the upload to the configured service, a state not yet signed told and its
    // transaction kept; the next opening asks that state first and, signed, takes the code
    // without a second upload. The document: debit type 92 referring to its invoice, escaped.
    void facturatech()
    {
        x.server->setAnswers({subida("T-906"), estado("PROCESSING")});
        QCOMPARE(abra(kFacturatech).estado, ResultadoFE::Rechazado);
        QCOMPARE(codigo(kFacturatech), QString());
        QCOMPARE(x.e.dialogs->texts(), QStringList{QStringLiteral("PROCESSING")});
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT NDCL_UUID FROM NOTAS_DEBITO_CLIENTES WHERE NDCL_ID = ?"), {kFacturatech}).toString(),
                 QStringLiteral("T-906"));
        auto q = x.server->requests();
        QCOMPARE(q.size(), 2);
        QCOMPARE(q.at(0).requestLine, QStringLiteral("POST /v2/pro/index.php?wsdl HTTP/1.1"));
        // Every operation under the service's fixed namespace: its host and "/v2/demo/", also in production.
        const QByteArray espacio = "xmlns=\"urn:https://127.0.0.1:" + QByteArray::number(x.server->port()) + "/v2/demo/\"";
        QVERIFY2(q.at(0).body.contains("<FtechAction.uploadInvoiceFile " + espacio + ">"), q.at(0).body.left(300).constData());
        QVERIFY(q.at(1).body.contains("<FtechAction.documentStatusFile " + espacio + ">"));
        QVERIFY(q.at(1).body.contains("<transaccionID>T-906</transaccionID>"));
        const QString xml = xml_soap(q.at(0).body);
        QVERIFY2(xml.startsWith(QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")), qPrintable(xml.left(100)));
        for (const char *t : {"<ENC_1>ND</ENC_1>", "<ENC_6>ND90006</ENC_6>", "<ENC_9>92</ENC_9>", "<ENC_10>COP</ENC_10>",
                              "<ENC_21>30</ENC_21>", "<REF_2>FE90001</REF_2>", "<DRF_1>1876400000079413</DRF_1>", "<DRF_5>90006</DRF_5>",
                              "<ADQ_6>HERRAJES \"EL &lt;NORTE&gt;\" &amp; CIA\nBODEGA 2</ADQ_6>", "<DSC_3>1500</DSC_3>",
                              "<ITE_11>GASTOS DE COBRANZA</ITE_11>", "<MEP_3>2027-01-06</MEP_3>"})
            QVERIFY2(xml.contains(QLatin1String(t)), t);
        // The document stays until its code is stored.
        QVERIFY(QFile::exists(archivo(QStringLiteral("ND90006.XML"))));

        x.e.limpie_dialogos();
        x.server->clearRequests();
        x.server->setAnswers({estado("SIGNED_XML"), kCodigoFt});
        QString impreso;
        QVERIFY2(abra(kFacturatech, &impreso).estado == ResultadoFE::Aceptado, qPrintable(textos()));
        QCOMPARE(codigo(kFacturatech), QString::fromLatin1(kCude));
        QCOMPARE(impreso, QString::fromLatin1(kCude));
        q = x.server->requests();
        QCOMPARE(q.size(), 2);
        QVERIFY(q.at(0).body.contains("<FtechAction.documentStatusFile"));
        QVERIFY(q.at(1).body.contains("<FtechAction.getCUFEFile " + espacio + ">") && q.at(1).body.contains("<folio>90006</folio>"));
        QVERIFY(!QFile::exists(archivo(QStringLiteral("ND90006.XML"))));

        // Marked without reference, naming an invoice the company does not hold: sent without its
        // reference or numbering, paid on credit.
        init();
        x.e.sql("UPDATE NOTAS_DEBITO_CLIENTES SET NDCL_SINREF = 'S', NDCL_FACTELE = 'FE00099999' WHERE NDCL_ID = ?", {kFacturatech});
        x.server->setAnswers({subida("T-907"), estado("PROCESSING")});
        const ResultadoFE sin = abra(kFacturatech);
        x.e.sql("UPDATE NOTAS_DEBITO_CLIENTES SET NDCL_SINREF = 'N', NDCL_FACTELE = 'FE00090001' WHERE NDCL_ID = ?", {kFacturatech});
        QCOMPARE(sin.estado, ResultadoFE::Rechazado);
        QVERIFY2(!x.server->requests().isEmpty(), qPrintable(sin.texto));
        const QString sin_ref = xml_soap(x.server->requests().at(0).body);
        for (const char *t : {"<ENC_21>30</ENC_21>", "<MEP_1>1</MEP_1>", "<MEP_2>2</MEP_2>"})
            QVERIFY2(sin_ref.contains(QLatin1String(t)), t);
        QVERIFY(!sin_ref.contains(QLatin1String("<REF>")) && !sin_ref.contains(QLatin1String("<DRF>")));
    }

    // FACTURATECH: a note that goes by its invoice's numbering has no numbering of its own to
    // name: told clearly, nothing sent.
    void facturatechSinAutorizacion()
    {
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_INICIAL = '090099', AUTO_FINAL = '090099' WHERE TIDO_COD = 41 AND AUTO_NUMERO = '1876400000079413'");
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_INICIAL = '1', AUTO_FINAL = '99999999', AUTO_ARCHFE = 'FACTURATECH', AUTO_TOKENEMP = 'u', "
                "AUTO_TOKENPSW = 'p' WHERE TIDO_COD = 31 AND PREF_PRE = 'FE'");
        const ResultadoFE r = abra(kFacturatech);
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_INICIAL = '090006', AUTO_FINAL = '090006' WHERE TIDO_COD = 41 AND AUTO_NUMERO = '1876400000079413'");
        QCOMPARE(r.estado, ResultadoFE::Error);
        QCOMPARE(x.server->requests().size(), 0);
        QVERIFY2(r.texto.contains(QStringLiteral("No se encontró la autorización de numeración")), qPrintable(r.texto));
        QCOMPARE(codigo(kFacturatech), QString());
    }

    // DATAICO: the credit note to the configured service + "credit_notes", its invoice named by
    // the provider's own id, the code from "cude"; a debit note without its invoice is told and
    // not sent.
    void dataico()
    {
        x.e.sql("UPDATE FACTURAS SET FACT_UUID = 'dt-90003' WHERE PREF_PRE = 'FE' AND LPAD(TRIM(FACT_NUMERO), 8, '0') = '00090003'");
        x.server->setAnswers({kCufeDataico201});
        QString impreso;
        QVERIFY2(abra(kDataico, &impreso).estado == ResultadoFE::Aceptado, qPrintable(textos()));
        QCOMPARE(codigo(kDataico), QString::fromLatin1(kCude));
        QCOMPARE(impreso, QString::fromLatin1(kCude));
        const auto q = x.server->requests();
        QCOMPARE(q.size(), 1);
        QCOMPARE(q.at(0).requestLine, QStringLiteral("POST /direct/dataico_api/v2/credit_notes HTTP/1.1"));
        QCOMPARE(q.at(0).header(QStringLiteral("auth-token")), QStringLiteral("demo-clave-dataico"));
        const QJsonObject n = Fixtura::json(QString::fromUtf8(q.at(0).body))[QStringLiteral("credit_note")].toObject();
        QCOMPARE(n[QStringLiteral("env")].toString(), QStringLiteral("PRODUCCION"));
        QCOMPARE(n[QStringLiteral("invoice_id")].toString(), QStringLiteral("dt-90003"));
        QVERIFY(!n.contains(QStringLiteral("invoice_cufe")));
        QCOMPARE(n[QStringLiteral("number")].toInt(), 90007);
        QCOMPARE(n[QStringLiteral("customer")].toObject()[QStringLiteral("company_name")].toString(), Fixtura::nombre_especial());
        QCOMPARE(n[QStringLiteral("charges")].toArray()[0].toObject()[QStringLiteral("reason")].toString(), QStringLiteral("Valor Adicional"));
        x.e.sql("UPDATE FACTURAS SET FACT_UUID = NULL WHERE PREF_PRE = 'FE' AND LPAD(TRIM(FACT_NUMERO), 8, '0') = '00090003'");

        // A debit note that names no invoice.
        init();
        x.e.sql("UPDATE NOTAS_DEBITO_CLIENTES SET NDCL_FACTELE = NULL WHERE NDCL_ID = ?", {kFactura1D});
        proveedor(kFactura1D, "DATAICO");
        const ResultadoFE r = abra(kFactura1D);
        x.e.sql("UPDATE NOTAS_DEBITO_CLIENTES SET NDCL_FACTELE = 'FE00090001' WHERE NDCL_ID = ?", {kFactura1D});
        QCOMPARE(r.estado, ResultadoFE::Error);
        QVERIFY2(r.texto.contains(QStringLiteral("no indica la factura que modifica")), qPrintable(r.texto));
        QCOMPARE(x.server->requests().size(), 0);
    }

    // DIANVELMORA: the credit note to the configured service + "credit-note", type 4, its
    // invoice reference, its one line and its withholding; marked without reference it names no
    // invoice.
    void dianvelmora()
    {
        x.server->setAnswers({kCude201});
        QVERIFY2(abra(kDianvelmora).estado == ResultadoFE::Aceptado, qPrintable(textos()));
        QCOMPARE(codigo(kDianvelmora), QString::fromLatin1(kCude));
        auto q = x.server->requests();
        QCOMPARE(q.size(), 1);
        QCOMPARE(q.at(0).requestLine, QStringLiteral("POST /credit-note HTTP/1.1"));
        QCOMPARE(q.at(0).header(QStringLiteral("Authorization")), QStringLiteral("Bearer demo-clave-dianvelmora"));
        QJsonObject b = Fixtura::json(QString::fromUtf8(q.at(0).body));
        QCOMPARE(b[QStringLiteral("type_document_id")].toInt(), 4);
        QCOMPARE(b[QStringLiteral("billing_reference")].toObject()[QStringLiteral("number")].toString(), QStringLiteral("FE00090003"));
        QCOMPARE(b[QStringLiteral("customer")].toObject()[QStringLiteral("name")].toString(), Fixtura::nombre_especial());
        QCOMPARE(b[QStringLiteral("credit_note_lines")].toArray().size(), 1);
        const QJsonArray ret = b[QStringLiteral("with_holding_tax_total")].toArray();
        QCOMPARE(ret.size(), 1);
        QCOMPARE(ret[0].toObject()[QStringLiteral("tax_id")].toInt(), 6);

        init();
        x.e.sql("UPDATE NOTAS_CREDITO_CLIENTES SET NCCL_SINREF = 'S' WHERE NCCL_ID = ?", {kDianvelmora});
        x.server->setAnswers({kCude201});
        QCOMPARE(abra(kDianvelmora).estado, ResultadoFE::Aceptado);
        x.e.sql("UPDATE NOTAS_CREDITO_CLIENTES SET NCCL_SINREF = 'N' WHERE NCCL_ID = ?", {kDianvelmora});
        b = Fixtura::json(QString::fromUtf8(x.server->requests().value(0).body));
        QVERIFY(!b.contains(QStringLiteral("billing_reference")));
    }

    // Each provider: a 500, an untrusted certificate, an answer that never comes in time and the
    // provider's own refusal store nothing and tell the user why.
    void fallas_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QList<Answer>>("respuestas");
        QTest::addColumn<bool>("certificado_ajeno");
        QTest::addColumn<QString>("mensaje");
        const Answer e500 = respuesta(500, "Server Error", QStringLiteral("text/plain"));
        Answer lenta = kCude201;
        lenta.delay = 4;
        const struct
        {
            const char *nombre;
            qint64 id;
            QList<Answer> rechazo;
            const char *texto;
        } proveedores[] = {
            {"FACTURA1", kFactura1D, {kLogin, respuesta(200, "{\"error\" : \"NIT del adquiriente invalido\", \"cufe\" : \"\"}")},
             "NIT del adquiriente invalido"},
            {"DISPAPELES", kDispapeles, {respuesta(200, "{\"estadoProceso\":0,\"descripcionProceso\":\"Rechazado por la DIAN\"}")},
             "Rechazado por la DIAN"},
            {"FACTURATECH", kFacturatech, {subida("", "Documento duplicado")}, "Documento duplicado"},
            {"DATAICO", kDataico, {respuesta(422, "{\"errors\":[{\"error\":\"invoice_cufe invalido\"}]}")}, "invoice_cufe invalido"},
            {"DIANVELMORA", kDianvelmora, {respuesta(422, "{\"message\":\"The given data was invalid &amp; rejected\"}")},
             "The given data was invalid & rejected"},
        };
        for (const auto &p : proveedores) {
            QTest::addRow("%s 500", p.nombre) << p.id << QList<Answer>{e500} << false << QStringLiteral("Server Error");
            QTest::addRow("%s certificado ajeno", p.nombre) << p.id << QList<Answer>{kCude201} << true
                                                            << QStringLiteral("El certificado del servicio no es de confianza.");
            QTest::addRow("%s sin respuesta a tiempo", p.nombre) << p.id << QList<Answer>{lenta} << false
                                                                 << QStringLiteral("El servicio no respondió en 2 segundos.");
            QTest::addRow("%s rechazo", p.nombre) << p.id << p.rechazo << false << QString::fromUtf8(p.texto);
        }
    }
    void fallas()
    {
        QFETCH(qint64, id);
        QFETCH(QList<Answer>, respuestas);
        QFETCH(bool, certificado_ajeno);
        QFETCH(QString, mensaje);
        x.server->setAnswers(respuestas);
        testservers::TestCa otra;
        if (certificado_ajeno) x.e.env->setSetting(HttpClient::caBundleKey(), otra.caFile());
        const ResultadoFE r = abra(id);
        x.e.env->setSetting(HttpClient::caBundleKey(), x.ca->caFile());
        QVERIFY2(r.estado == ResultadoFE::Rechazado || r.estado == ResultadoFE::Pendiente, qPrintable(textos()));
        QCOMPARE(codigo(id), QString());
        QVERIFY2(textos().contains(mensaje), qPrintable(textos()));
    }
};

QTEST_GUILESS_MAIN(TstNotasClienteProveedores)
#include "tst_notasclienteproveedores.moc"
