// The FACTURATECH path against an HTTPS stand-in on 127.0.0.1: the XML file against a hand-made
// one (bytes, UTF-8), the cases of its groups (document kind, test mode, discount, exchange rate,
// VAT codes summed, text lines), a file that cannot be written, the three SOAP requests exactly
// on the wire with the password empty in the log, the code stored and the file deleted after it,
// and every failure telling why, storing nothing and keeping the file.

#include "tests/einvoice/proveedoresweb.h"
#include "einvoice/caminofacturatech.h"
#include "platform/apppath.h"

#include <QDir>

using namespace proveedoresweb;
Q_DECLARE_METATYPE(Answer)

namespace {
const QString kUsuario = QStringLiteral("usuario-ft-11");
const QString kClave = QStringLiteral("Clave-FT-9090");
// The password as the service takes it: SHA-256 of kClave in hexadecimal.
const QString kClaveHash = QStringLiteral("387a5282e3f59d7ef88967d8e533cb7be3e18853a749e6005cfcbfa00c45bb96");

Answer soap(const QByteArray &cuerpo, int status = 200)
{
    Answer a;
    a.status = status;
    a.contentType = QStringLiteral("text/xml");
    a.body = "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body><ns1:respuesta>" + cuerpo +
             "</ns1:respuesta></SOAP-ENV:Body></SOAP-ENV:Envelope>";
    return a;
}
const Answer kSubida = soap("<return xsi:type=\"tns:Respuesta\"><transaccionID xsi:type=\"xsd:string\">T-77</transaccionID>"
                            "<error xsi:type=\"xsd:string\"></error></return>");
const Answer kFirmado = soap("<return><status xsi:type=\"xsd:string\">SIGNED_XML</status></return>");
const Answer kCodigo = soap("<return><resourceData>9b476b8c1d7aa85eb7005ada6ea766f88c7119a1dfa0beba111eaa556a628931e4cc38c752c390ffcb178307f4a124e5</resourceData></return>");
} // namespace

class TstCaminoFacturatech : public QObject
{
    Q_OBJECT
    Fixtura x;

    DocumentoFE doc() const
    {
        DocumentoFE d = x.documento(QStringLiteral("TC"), QStringLiteral("FACTURATECH"), QStringLiteral("18764000000008"));
        d.token_empresa = kUsuario;
        d.token_clave = kClave;
        for (int i = 0; i < d.datos.size(); ++i) {
            QVariantMap &f = d.datos[i];
            f["NUMITEMS"] = 3;
            f["VENDEDOR"] = 1;
            f["NOMVENDEDOR"] = QStringLiteral("CAROLINA RESTREPO");
            f["DIRECCION"] = QStringLiteral("CARRERA 52 # 10-33");
            f["CONTACTO"] = QStringLiteral("MARTHA GÓMEZ");
            f["DTOPORC"] = 4.5;
            f["ITEM"] = i + 1;
        }
        d.datos[0]["DTOITMONTO"] = 150.0; // per unit, as the print data gives it
        d.datos[0]["LOTE"] = QStringLiteral("L-77");
        // A text line between the items: not an item, no number.
        QVariantMap texto = d.datos[0];
        for (const char *c : {"CANT", "PRUNIT", "PRSINIVA", "SUBTOTIT", "DTOITPORC", "DTOITMONTO", "IVAPORC", "IVAITMONTO", "TOTAL"})
            texto[QLatin1String(c)] = 0.0;
        texto["ARTICULO"] = QStringLiteral(".t");
        texto["ARTIDES"] = QStringLiteral("Entrega parcial");
        texto["LOTE"] = QString();
        texto["ITEM"] = 9;
        d.datos.insert(2, texto);
        return d;
    }
    QString compuesto(const DocumentoFE &d) const { return ComposicionFE::factura_facturatech(d); }
    QString archivo() const
    {
        return AppPath::join(ProveedorFE::carpeta_aplicacion(), QStringLiteral("\\Facturacion\\TC101.XML"));
    }
    QByteArray leido() const
    {
        QFile f(archivo());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The SOAP body of an operation as the provider path must write it.
    QString sobre(const QString &op, const QString &clave, const QString &propios) const
    {
        return QStringLiteral("<Envelope xmlns=\"http://schemas.xmlsoap.org/soap/envelope/\"> <Body> <%1 xmlns=\"urn:%2\"> "
                              "<username>%3</username> <password>%4</password> %5 </%1> </Body> </Envelope>")
            .arg(op, x.server->url(QStringLiteral("/")), kUsuario, clave, propios);
    }

private slots:
    void initTestCase()
    {
        x.abra(QStringLiteral("TC"), QStringLiteral("FACTURATECH"));
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_TOKENEMP = ?, AUTO_TOKENPSW = ? WHERE TIDO_COD = 31 AND PREF_PRE = 'TC'", {kUsuario, kClave});
        x.e.configure("FACTURACION", "FACTURAS", "BLOQUEAR EL PUNTO DE VENTA AUTOMATICAMENTE SI ERROR ENVIANDO FACTURA ELECTRONICA", "SI");
        for (const auto &k : QList<QPair<const char *, const char *>>{{"TIPO DE IDENTIFICACION DE LA COMPANIA", "31"},
                                                                      {"CIUDAD COMPANIA", "MEDELLÍN"},
                                                                      {"DV NIT DE LA COMPANIA", "8"},
                                                                      {"RESPONSABILIDADES RUT DE LA COMPANIA", "O-13;O-15"},
                                                                      {"CODIGO ZONA POSTAL COMPANIA", "050021"},
                                                                      {"NUMERO MATRICULA MERCANTIL DE LA COMPANIA", "21-654321-12"},
                                                                      {"TIPO DE REGIMEN IVA/INC DE LA COMPANIA", "01"}})
            x.e.configure("GENERAL", "GENERAL", QLatin1String(k.first), QString::fromUtf8(k.second));
        x.e.configure("FACTURACION", "FACTURAS", "NOMBRE Y CARGO ENCARGADO FACTURACION", "ANA RÍOS - CONTADORA");
        x.e.configure("FACTURACION", "FACTURAS", "TELEFONO ENCARGADO FACTURACION", "604 5550000");
        x.e.configure("FACTURACION", "FACTURAS", "CORREO ELECTRONICO ENCARGADO FACTURACION", "facturacion@velmora-demo.example");
        x.e.configure("FACTURACION", "POS", "CODIGO ARTICULO PARA LAS BOLSAS DE EMPAQUE A FACTURAR", "DEMO-01");
        // The invoice's own lines: the bag article's and a line with consumption tax sold on
        // behalf of a principal; the invoice in dollars.
        x.e.sql("UPDATE FACTURAS_DETALLE SET FADE_CANT = 2, FADE_CONSUMO = 132 WHERE FACT_ID = ? AND FADE_ITEM = 1", {x.id.toLongLong()});
        x.e.sql("UPDATE FACTURAS_DETALLE SET FADE_CANT = 4, FADE_CONSUMO = 2, FADE_MANDANTE = '830037946' WHERE FACT_ID = ? AND FADE_ITEM = 2",
            {x.id.toLongLong()});
        x.e.sql("UPDATE FACTURAS SET FACT_MONEDA = 1, FACT_TRM = 4000 WHERE FACT_ID = ?", {x.id.toLongLong()});
        QDir().mkpath(QFileInfo(archivo()).absolutePath());
    }
    void cleanupTestCase() { x.cierre(); }
    void init()
    {
        x.e.limpie_dialogos();
        x.server->clearRequests();
        x.e.sql("UPDATE FACTURAS SET FACT_CUFE = NULL WHERE FACT_ID = ?", {x.id.toLongLong()});
        x.e.sql("UPDATE PUNTO_VENTA SET PTVT_BLOQFE = 'N'");
        QFile::remove(archivo());
    }

    // The file, byte for byte, against the one written by hand; without an address it is
    // written and nothing is sent.
    void documento()
    {
        DocumentoFE d = doc();
        d.url_proveedor.clear();
        CaminoFacturatechFE(FamiliaFE::facturas()).enviar(d);
        QCOMPARE(QString::fromUtf8(leido()), Fixtura::esperado(QStringLiteral("TC101.xml")));
        QVERIFY(leido().contains("<EMI_13>MEDELL\xc3\x8dN</EMI_13>")); // UTF-8 all through
        QCOMPARE(x.server->requests().size(), 0);
        QCOMPARE(x.e.dialogs->texts(), QStringList());
    }

    // The document kind by the buyer's country and the numbering's contingency; the test mode.
    void encabezado_data()
    {
        QTest::addColumn<QString>("pais");
        QTest::addColumn<QString>("contingencia");
        QTest::addColumn<bool>("prueba");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("normal") << "169" << "N" << false << "<ENC_9>01</ENC_9>\r\n<ENC_10>COP</ENC_10>\r\n<ENC_15>3</ENC_15>\r\n<ENC_20>1</ENC_20>";
        QTest::newRow("exportacion") << "249" << "S" << false << "<ENC_9>02</ENC_9>";
        QTest::newRow("contingencia") << "169" << "S" << false << "<ENC_9>03</ENC_9>";
        QTest::newRow("prueba") << "169" << "N" << true << "<ENC_20>2</ENC_20>";
    }
    void encabezado()
    {
        QFETCH(QString, pais);
        QFETCH(QString, contingencia);
        QFETCH(bool, prueba);
        QFETCH(QString, esperado);
        x.e.sql("UPDATE TERCEROS SET PAIS_ID = ? WHERE TERC_NIT = '900555111'", {pais});
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_CONTINGENCIA = ? WHERE TIDO_COD = 31 AND PREF_PRE = 'TC'", {contingencia});
        DocumentoFE d = doc();
        d.modo_debug = prueba;
        const QString t = compuesto(d);
        x.e.sql("UPDATE TERCEROS SET PAIS_ID = '169' WHERE TERC_NIT = '900555111'");
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_CONTINGENCIA = 'N' WHERE TIDO_COD = 31 AND PREF_PRE = 'TC'");
        QVERIFY2(t.contains(esperado), qPrintable(t.left(800)));
    }

    // With its key the buyer's name is the text of the observations between "NOMBRE:" and the next
    // colon, blanks and all, the search for that colon starting a character after the marker;
    // without a closing colon, or without the key, the third party's name.
    void nombreEnObservaciones_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("obs");
        QTest::addColumn<QString>("nombre");
        const QString tercero = QStringLiteral("FERRETERIA EL TORNILLO FELIZ S.A.S.");
        QTest::newRow("nombre") << "SI" << "ENTREGAR A NOMBRE: ANA RÍOS :PISO 2" << QString::fromUtf8(" ANA RÍOS ");
        QTest::newRow("sin cierre") << "SI" << "NOMBRE: ANA RÍOS" << tercero;
        QTest::newRow("dos puntos seguidos") << "SI" << "NOMBRE::ANA:" << ":ANA";
        QTest::newRow("sin clave") << "NO" << "NOMBRE: ANA RÍOS :" << tercero;
    }
    void nombreEnObservaciones()
    {
        QFETCH(QString, clave);
        QFETCH(QString, obs);
        QFETCH(QString, nombre);
        x.e.configure("FACTURACION", "FACTURAS", "ENVIAR NOMBRE DEL CLIENTE EN OBSERVACIONES EN FACTURA ELECTRONICA", clave);
        DocumentoFE d = doc();
        for (QVariantMap &f : d.datos) f["OBS"] = obs;
        const QString t = compuesto(d);
        x.e.configure("FACTURACION", "FACTURAS", "ENVIAR NOMBRE DEL CLIENTE EN OBSERVACIONES EN FACTURA ELECTRONICA", "NO");
        for (const char *e : {"ADQ_6", "ADQ_7", "ILA_1"})
            QVERIFY2(t.contains(QStringLiteral("<%1>%2</%1>").arg(QLatin1String(e), nombre)), qPrintable(t.left(1800)));
    }

    // No general discount at or below 0; no exchange-rate group at a rate of 1 or 0.
    void grupos()
    {
        DocumentoFE d = doc();
        for (const double dto : {0.0, -50.0}) {
            for (QVariantMap &f : d.datos) f["DTOMONTO"] = dto;
            QVERIFY(!compuesto(d).contains(QStringLiteral("<DSC>")));
        }
        QVERIFY(compuesto(doc()).contains(QStringLiteral("<TDC>")));
        for (const int trm : {1, 0}) {
            x.e.sql("UPDATE FACTURAS SET FACT_TRM = ? WHERE FACT_ID = ?", {trm, x.id.toLongLong()});
            QVERIFY(!compuesto(doc()).contains(QStringLiteral("<TDC>")));
        }
        x.e.sql("UPDATE FACTURAS SET FACT_TRM = 4000 WHERE FACT_ID = ?", {x.id.toLongLong()});
    }

    // Two VAT codes at 19 % are summed into one group; of two codes at 16 % only the first counts.
    void tarifas()
    {
        x.e.sql("INSERT INTO TARIFA_IVA (TAIV_COD, TAIV_NOMBRE, TAIV_PORC) VALUES ('4', 'IVA 19% B', 19)");
        x.e.sql("INSERT INTO TARIFA_IVA (TAIV_COD, TAIV_NOMBRE, TAIV_PORC) VALUES ('5', 'IVA 16%', 16)");
        x.e.sql("INSERT INTO TARIFA_IVA (TAIV_COD, TAIV_NOMBRE, TAIV_PORC) VALUES ('6', 'IVA 16% B', 16)");
        DocumentoFE d = doc();
        for (QVariantMap &f : d.datos) {
            f["SUMA4"] = 1000.0;
            f["IVA4"] = 190.0;
            f["SUMA5"] = 500.0;
            f["IVA5"] = 80.0;
            f["SUMA6"] = 700.0;
            f["IVA6"] = 112.0;
        }
        const QString t = compuesto(d);
        x.e.sql("DELETE FROM TARIFA_IVA WHERE TAIV_COD IN ('4', '5', '6')");
        QVERIFY(t.contains(QStringLiteral("<IMP_1>01</IMP_1>\r\n<IMP_2>136000.00</IMP_2>\r\n<IMP_3>COP</IMP_3>\r\n<IMP_4>25840.00</IMP_4>\r\n"
                                          "<IMP_5>COP</IMP_5>\r\n<IMP_6>19.00</IMP_6>")));
        QVERIFY(t.contains(QStringLiteral("<IMP_1>01</IMP_1>\r\n<IMP_2>500.00</IMP_2>\r\n<IMP_3>COP</IMP_3>\r\n<IMP_4>80.00</IMP_4>\r\n"
                                          "<IMP_5>COP</IMP_5>\r\n<IMP_6>16.00</IMP_6>")));
        // A code whose columns the print data lacks stops the document.
        x.e.sql("INSERT INTO TARIFA_IVA (TAIV_COD, TAIV_NOMBRE, TAIV_PORC) VALUES ('7', 'IVA 19% C', 19)");
        bool error = false;
        try {
            compuesto(doc());
        } catch (const std::runtime_error &e) {
            error = QString::fromUtf8(e.what()).contains(QStringLiteral("SUMA7"));
        }
        x.e.sql("DELETE FROM TARIFA_IVA WHERE TAIV_COD = '7'");
        QVERIFY(error);
    }

    // A file that cannot be written: the user is told, nothing is sent.
    void archivoNoEscribible()
    {
        QDir().mkpath(archivo()); // a folder where the file goes
        DocumentoFE d = doc();
        CaminoFacturatechFE(FamiliaFE::facturas()).enviar(d);
        QDir(archivo()).removeRecursively();
        QCOMPARE(x.e.dialogs->texts().size(), 1);
        QVERIFY2(x.e.dialogs->texts().at(0).startsWith(QStringLiteral("No se pudo escribir el archivo ")), qPrintable(x.e.dialogs->texts().at(0)));
        QCOMPARE(x.server->requests().size(), 0);
    }

    // Opening the uncoded demo invoice: the three requests exactly on the wire, the logged
    // bodies with an empty password, the code stored and the file deleted.
    void aceptada()
    {
        x.server->setAnswers({kSubida, kFirmado, kCodigo});
        QCOMPARE(x.abra_factura().estado, ResultadoFE::Aceptado);
        QCOMPARE(x.codigo(), QStringLiteral("9b476b8c1d7aa85eb7005ada6ea766f88c7119a1dfa0beba111eaa556a628931e4cc38c752c390ffcb178307f4a124e5"));
        QVERIFY(!QFile::exists(archivo()));
        QCOMPARE(x.e.dialogs->texts(), QStringList());
        const QList<testservers::RecordedRequest> q = x.server->requests();
        QCOMPARE(q.size(), 3);
        const QString host = QStringLiteral("Host: 127.0.0.1:%1").arg(x.server->port());
        const QString agente = QStringLiteral("User-Agent: Apache-HttpClient/4.5.5 (Java/16.0.1)");
        for (const testservers::RecordedRequest &r : q) QCOMPARE(r.requestLine, QStringLiteral("POST /v2/pro/index.php?wsdl HTTP/1.1"));
        QCOMPARE(q[0].headerLines(), (QStringList{host, QStringLiteral("Content-Type: text/xml"), agente,
                                                  QStringLiteral("Content-Length: %1").arg(q[0].body.size()),
                                                  QStringLiteral("Connection: Keep-Alive"), QStringLiteral("Cache-Control: no-cache")}));
        // The side client's lines; the transport always sends the host line first.
        QCOMPARE(q[2].headerLines(), (QStringList{host, QStringLiteral("Content-Type: text/xml"), agente,
                                                  QStringLiteral("Content-Length: %1").arg(q[2].body.size()),
                                                  QStringLiteral("Connection: Keep-Alive"), QStringLiteral("Cache-Control: no-cache")}));
        const QString subida = QString::fromUtf8(q[0].body);
        const QString prefijo = sobre(QStringLiteral("FtechAction.uploadInvoiceFile"), kClaveHash, QStringLiteral("<xmlBase64>"));
        QVERIFY2(subida.startsWith(prefijo.left(prefijo.indexOf(QStringLiteral("<xmlBase64>")) + 11)), qPrintable(subida.left(300)));
        const QString b64 = subida.section(QStringLiteral("<xmlBase64>"), 1).section(QStringLiteral("</xmlBase64>"), 0, 0);
        QVERIFY(QByteArray::fromBase64(b64.toLatin1()).startsWith("<FACTURA>\r\n<ENC>\r\n<ENC_1>INVOIC</ENC_1>\r\n"));
        QCOMPARE(QString::fromUtf8(q[1].body),
                 sobre(QStringLiteral("FtechAction.documentStatusFile"), kClaveHash, QStringLiteral("<transaccionID>T-77</transaccionID>")));
        QCOMPARE(QString::fromUtf8(q[2].body),
                 sobre(QStringLiteral("FtechAction.getCUFEFile"), kClaveHash, QStringLiteral("<prefijo>TC</prefijo> <folio>101</folio>")));
        const QString l = x.log();
        for (const char *t : {"Enviar FACTURA TC000101\r\n", "TokenID FACTURA TC000101\r\n", "Descarga CUFE FACTURA TC000101\r\n"})
            QVERIFY2(l.contains(QLatin1String(t)), t);
        // The logged bodies: the password empty (the user is masked as a credential).
        QVERIFY(l.contains(QStringLiteral("</username> <password></password> <transaccionID>T-77</transaccionID> </FtechAction.documentStatusFile>")));
        QVERIFY(!l.contains(kUsuario));
        QVERIFY(!l.contains(QStringLiteral("<folio>101</folio>"))); // the code request's body is not logged
        QVERIFY(!l.contains(kClave));
        QVERIFY(!l.contains(kClaveHash));
        for (const testservers::RecordedRequest &r : x.server->requests()) QCOMPARE(r.repeatedHeaders(), QStringList()); // one header of each name
    }

    // The stored password is hashed before it goes; a stored 64-hexadecimal hash goes as it is.
    void claveDelServicio()
    {
        const QString hex = QStringLiteral("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");
        QCOMPARE(CaminoFacturatechFE::clave_servicio(kClave), kClaveHash);
        QCOMPARE(CaminoFacturatechFE::clave_servicio(hex), hex);
        QCOMPARE(CaminoFacturatechFE::clave_servicio(hex.toUpper()), hex.toUpper());
        QCOMPARE(CaminoFacturatechFE::clave_servicio(hex.left(63)),
                 QStringLiteral("057ee79ece0b9a849552ab8d3c335fe9a5f1c46ef5f1d9b190c295728628299c"));
        QCOMPARE(CaminoFacturatechFE::clave_servicio(QString()), QString());
    }

    // Test mode: the test path of the service.
    void modoPrueba()
    {
        x.e.configure("FACTURACION", "FACTURAS", "HABILITAR MODO DEBUG ENVIO FACTURA ELECTRONICA", "SI");
        x.server->setAnswers({kSubida, kFirmado, kCodigo});
        const ResultadoFE r = x.abra_factura();
        x.e.configure("FACTURACION", "FACTURAS", "HABILITAR MODO DEBUG ENVIO FACTURA ELECTRONICA", "NO");
        QCOMPARE(r.estado, ResultadoFE::Aceptado);
        QCOMPARE(x.server->requests().value(0).requestLine, QStringLiteral("POST /v2/demo/index.php?wsdl HTTP/1.1"));
        const QString b64 = QString::fromUtf8(x.server->requests().value(0).body).section(QStringLiteral("<xmlBase64>"), 1).section(QStringLiteral("</xmlBase64>"), 0, 0);
        QVERIFY(QByteArray::fromBase64(b64.toLatin1()).contains("<ENC_20>2</ENC_20>"));
    }

    // Every failure: the user is told why, nothing is stored, the file stays; the point of sale
    // is blocked only on a failed upload; the next opening sends again.
    void fallas_data()
    {
        QTest::addColumn<QList<Answer>>("respuestas");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("bloqueo");
        Answer e500;
        e500.status = 500;
        e500.contentType = QStringLiteral("text/plain");
        e500.body = "Internal Server Error";
        QTest::newRow("500") << QList<Answer>{e500} << "Internal Server Error" << "S";
        QTest::newRow("error de subida")
            << QList<Answer>{soap("<transaccionID xsi:type=\"xsd:string\">T-1</transaccionID><error xsi:type=\"xsd:string\">Documento "
                                  "&lt;duplicado&gt;</error>")}
            << "Documento <duplicado>" << "N";
        QTest::newRow("sin firmar") << QList<Answer>{kSubida, soap("<status>PROCESSING</status>")} << "PROCESSING" << "N";
        QTest::newRow("error del codigo") << QList<Answer>{kSubida, kFirmado, soap("<error xsi:type=\"xsd:string\">No existe</error>")}
                                          << "Error consultando CUFE:No existe" << "N";
        Answer basura;
        basura.contentType = QStringLiteral("text/plain");
        basura.body = "basura";
        QTest::newRow("basura") << QList<Answer>{basura}
                                << FamiliaFE::facturas().texto_sin_codigo(QStringLiteral("TC101"), QStringLiteral("basura")) << "N";
        Answer lenta = kSubida;
        lenta.delay = 4;
        QTest::newRow("sin respuesta a tiempo") << QList<Answer>{lenta} << "El servicio no respondió en 2 segundos." << "S";
    }
    void fallas()
    {
        QFETCH(QList<Answer>, respuestas);
        QFETCH(QString, mensaje);
        QFETCH(QString, bloqueo);
        x.server->setAnswers(respuestas);
        QCOMPARE(x.abra_factura().estado, ResultadoFE::Rechazado);
        QCOMPARE(x.e.dialogs->texts().size(), 1);
        QVERIFY2(x.e.dialogs->texts().at(0).startsWith(mensaje), qPrintable(x.e.dialogs->texts().at(0)));
        QCOMPARE(x.codigo(), QString());
        QCOMPARE(x.bloqueo(), bloqueo);
        QVERIFY(QFile::exists(archivo()));
        x.server->clearRequests();
        if (QByteArray(QTest::currentDataTag()) == "sin respuesta a tiempo") {
            // The upload may have arrived: the next opening asks for the code by prefix and
            // number, and the provider that has it gives it; nothing is uploaded again.
            x.server->setAnswers({kCodigo});
            QCOMPARE(x.abra_factura().estado, ResultadoFE::Aceptado);
            QCOMPARE(x.server->requests().size(), 1);
            QVERIFY(x.server->requests().at(0).body.contains("getCUFEFile"));
            QVERIFY(!QFile::exists(archivo()));
        } else if (QByteArray(QTest::currentDataTag()) == "sin firmar") {
            // The upload not signed yet is asked for by its kept transaction; signed now, its code
            // is downloaded and nothing is uploaded again.
            x.server->setAnswers({kFirmado, kCodigo});
            QCOMPARE(x.abra_factura().estado, ResultadoFE::Aceptado);
            QCOMPARE(x.server->requests().size(), 2);
            QVERIFY(x.server->requests().at(0).body.contains("<transaccionID>T-77</transaccionID>"));
        } else {
            x.server->setAnswers({kSubida, kFirmado, kCodigo});
            QCOMPARE(x.abra_factura().estado, ResultadoFE::Aceptado);
        }
        QCOMPARE(x.codigo(), QStringLiteral("9b476b8c1d7aa85eb7005ada6ea766f88c7119a1dfa0beba111eaa556a628931e4cc38c752c390ffcb178307f4a124e5"));
    }
};

QTEST_GUILESS_MAIN(TstCaminoFacturatech)
#include "tst_caminofacturatech.moc"
