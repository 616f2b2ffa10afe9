// The DISPAPELES path against an HTTPS stand-in on 127.0.0.1: the composed document against
// hand-made ones (a legal and a natural person), the cases of its members (contingency, export,
// the point of sale's own customer, the sample price, a batch in the product name, a foreign
// currency, the extra value, a missing VAT column), the request on the wire with the password out
// of the log, the code and the authority's date stored together, a refusal shown without
// blocking the point of sale, and every failure storing nothing and sending again.

#include "tests/einvoice/proveedoresweb.h"
#include "einvoice/caminodispapeles.h"

using namespace proveedoresweb;
Q_DECLARE_METATYPE(Answer)

namespace {
const QString kToken = QStringLiteral("Tok-Disp-2020");
const QString kClave = QStringLiteral("Clave-Disp-3131");
const QString kQr = QStringLiteral("NumFac: DP101\\nFecFac: 2026-12-01\\nHorFac: 15:05:07-05:00\\nNitFac: 900555111\\nCUFE: aef9e67f63119c54edcda8036401e9bb794c33d52d3f11f333a81c641380190b14a8fcf038959b68c933f9c9316b55a8");
} // namespace

class TstCaminoDispapeles : public QObject
{
    Q_OBJECT
    Fixtura x;

    DocumentoFE doc() const
    {
        DocumentoFE d = x.documento(QStringLiteral("DP"), QStringLiteral("DISPAPELES"), QStringLiteral("18764000000006"));
        d.token_empresa = kToken;
        d.token_clave = kClave;
        const int tarifas[] = {2, 1, 0}; // 19 %, 5 %, excluded
        for (int i = 0; i < d.datos.size(); ++i) {
            QVariantMap &f = d.datos[i];
            f["NUMITEMS"] = 3;
            f["VENDEDOR"] = 1;
            f["NOMVENDEDOR"] = QStringLiteral("CAROLINA RESTREPO");
            f["TRM"] = 1.0;
            f["MONEDA"] = QStringLiteral("COP");
            f["TARIFA"] = tarifas[i];
        }
        return d;
    }
    static QString compuesto(const DocumentoFE &d) { return ComposicionFE::factura_dispapeles(d); }
    static QJsonObject json(const DocumentoFE &d) { return Fixtura::json(compuesto(d)); }
    static void todas(DocumentoFE &d, const char *columna, const QVariant &v)
    {
        for (QVariantMap &f : d.datos) f[QLatin1String(columna)] = v;
    }
    QVariant fechadian() const
    {
        return fdm->Velmora.scalar(QStringLiteral("SELECT FACT_FECHADIAN FROM FACTURAS WHERE FACT_ID = ?"), {x.id.toLongLong()});
    }
    static Answer respuesta(int status, const QByteArray &body)
    {
        Answer a;
        a.status = status;
        a.body = body;
        return a;
    }

private slots:
    void initTestCase()
    {
        x.abra(QStringLiteral("DP"), QStringLiteral("DISPAPELES"));
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_TOKENEMP = ?, AUTO_TOKENPSW = ? WHERE TIDO_COD = 31 AND PREF_PRE = 'DP'", {kToken, kClave});
        x.e.configure("FACTURACION", "FACTURAS", "BLOQUEAR EL PUNTO DE VENTA AUTOMATICAMENTE SI ERROR ENVIANDO FACTURA ELECTRONICA", "SI");
        x.e.configure("FACTURACION", "FACTURAS", "ID EMPRESA DISPAPELES", "1043");
        x.e.configure("FACTURACION", "FACTURAS", "USUARIO DISPAPELES", "velmora.demo");
        fdm->sucursal = 0;
    }
    void cleanupTestCase() { x.cierre(); }
    void init()
    {
        x.e.limpie_dialogos();
        x.server->clearRequests();
        x.e.sql("UPDATE FACTURAS SET FACT_CUFE = NULL, FACT_FECHADIAN = NULL WHERE FACT_ID = ?", {x.id.toLongLong()});
        x.e.sql("UPDATE PUNTO_VENTA SET PTVT_BLOQFE = 'N'");
    }

    // Member by member against the documents written by hand: the legal person, then the same
    // invoice to a natural person (kind 2, its identification code, no check digit).
    void documento()
    {
        const QString esperado = Fixtura::esperado(QStringLiteral("DP101.json"));
        QCOMPARE(compuesto(doc()), esperado);
        QCOMPARE(x.e.dialogs->texts(), QStringList());
        x.e.sql("UPDATE TERCEROS SET TERC_TIPOID = 'N' WHERE TERC_NIT = '900555111'");
        const QString natural = compuesto(doc());
        x.e.sql("UPDATE TERCEROS SET TERC_TIPOID = 'J' WHERE TERC_NIT = '900555111'");
        QCOMPARE(natural, QString(esperado)
                              .replace(QStringLiteral("\"tipoPersona\":1,"), QStringLiteral("\"tipoPersona\":2,"))
                              .replace(QStringLiteral("\"tipoIdentificacion\":31,"), QStringLiteral("\"tipoIdentificacion\":13,"))
                              .remove(QStringLiteral("\"digitoverificacion\":\"6\",\r\n")));
    }

    // Contingency: not for the authority, document kind 5 with the invoice itself as modified
    // document; a buyer abroad: kind 4 with its own template; the point of sale's own customer:
    // not for the authority; the user's branch when there is one.
    void encabezado()
    {
        DocumentoFE d = doc();
        d.contingencia = QStringLiteral("S");
        d.rg_plan = QStringLiteral("12");
        QJsonObject j = json(d);
        QCOMPARE(j[QStringLiteral("aplicafel")].toString(), QStringLiteral("NO"));
        QCOMPARE(j[QStringLiteral("tipodocumento")].toString(), QStringLiteral("5"));
        QCOMPARE(j[QStringLiteral("codigoPlantillaPdf")].toInt(), 12);
        QVERIFY(compuesto(d).contains(
            QStringLiteral("\"tipoOperacion\":\"10\",\r\n\"listaFacturasModificadas\":[\r\n{\r\n\"tipoDocumentoFacturaModificada\":\"5\",\r\n"
                           "\"prefijoFacturaModificada\":\"DP\",\r\n\"consecutivoFacturaModificada\":101\r\n}\r\n],\r\n\"pago\":{")));
        QVERIFY(!json(doc()).contains(QStringLiteral("listaFacturasModificadas")));

        x.e.sql("UPDATE TERCEROS SET PAIS_ID = '249' WHERE TERC_NIT = '900555111'");
        j = json(doc());
        x.e.sql("UPDATE TERCEROS SET PAIS_ID = '169' WHERE TERC_NIT = '900555111'");
        QCOMPARE(j[QStringLiteral("tipodocumento")].toString(), QStringLiteral("4"));
        QCOMPARE(j[QStringLiteral("codigoPlantillaPdf")].toInt(), 19);
        QCOMPARE(j[QStringLiteral("aplicafel")].toString(), QStringLiteral("SI"));

        x.e.sql("UPDATE PUNTO_VENTA SET TERC_NIT = '900555111' WHERE PTVT_ID = 1");
        j = json(doc());
        x.e.sql("UPDATE PUNTO_VENTA SET TERC_NIT = NULL WHERE PTVT_ID = 1");
        QCOMPARE(j[QStringLiteral("aplicafel")].toString(), QStringLiteral("NO"));

        fdm->sucursal = 2;
        const QString t = compuesto(doc());
        fdm->sucursal = 0;
        QVERIFY(t.contains(QStringLiteral("\"nombrevendedor\":\"CAROLINA RESTREPO\",\r\n\"sucursal\":\"2\",\r\n\"listaOrdenesCompras\"")));

        x.e.sql("UPDATE FACTURAS SET FACT_TIPOFE = 9 WHERE FACT_ID = ?", {x.id.toLongLong()});
        j = json(doc());
        x.e.sql("UPDATE FACTURAS SET FACT_TIPOFE = 10 WHERE FACT_ID = ?", {x.id.toLongLong()});
        QCOMPARE(j[QStringLiteral("tipoOperacion")].toString(), QStringLiteral("09"));
    }

    // The unit value of a line: its price, or for a line without price the article's smallest
    // non-zero fixed price (1.00 without one); a line given away whole keeps its price. Both are
    // samples.
    void precioMuestra_data()
    {
        QTest::addColumn<double>("prunit");
        QTest::addColumn<double>("descuento");
        QTest::addColumn<QList<double>>("fijos");
        QTest::addColumn<QString>("unitario");
        QTest::addColumn<bool>("muestra");
        QTest::newRow("con precio") << 1500.0 << 10.0 << QList<double>{900, 700} << "1500" << false;
        QTest::newRow("sin precio, sin precios fijos") << 0.0 << 0.0 << QList<double>{} << "1.00" << true;
        QTest::newRow("sin precio, solo ceros") << 0.0 << 0.0 << QList<double>{0, 0} << "1.00" << true;
        QTest::newRow("sin precio, el menor no nulo") << 0.0 << 0.0 << QList<double>{0, 900, 712.5} << "712.5" << true;
        QTest::newRow("regalo entero") << 1500.0 << 100.0 << QList<double>{700} << "1500" << true;
    }
    void precioMuestra()
    {
        QFETCH(double, prunit);
        QFETCH(double, descuento);
        QFETCH(QList<double>, fijos);
        QFETCH(QString, unitario);
        QFETCH(bool, muestra);
        const QString art = fdm->Velmora.scalar(QStringLiteral("SELECT FIRST 1 ARTI_COD FROM ARTICULO ORDER BY ARTI_COD")).toString();
        x.e.sql("DELETE FROM PRECIOS_ARTICULO WHERE ARTI_COD = ?", {art});
        for (int i = 0; i < fijos.size(); ++i)
            x.e.sql("INSERT INTO PRECIOS_ARTICULO (LIPR_COD, ARTI_COD, PRAR_FIJO) VALUES (?, ?, ?)", {i + 1, art, fijos.at(i)});
        DocumentoFE d = doc();
        d.datos[0]["ARTICULO"] = art;
        d.datos[0]["PRUNIT"] = prunit;
        d.datos[0]["DTOITPORC"] = descuento;
        const QString t = compuesto(d);
        const QString linea = t.mid(t.indexOf(QStringLiteral("\"codigoproducto\":\"") + art));
        const QString esperado = QStringLiteral("\"valorunitario\":") + unitario + QStringLiteral(",\r\n") +
                                 (muestra ? QStringLiteral("\"muestracomercial\":2,\r\n\"muestracomercialcodigo\":1,\r\n") : QString()) +
                                 QStringLiteral("\"tipoImpuesto\":1,");
        QVERIFY2(linea.contains(esperado), qPrintable(linea.left(600)));
    }

    // A batch follows the encoded description after a tab, written as its JSON escape; the
    // reference is encoded too.
    void nombreProducto()
    {
        DocumentoFE d = doc();
        d.datos[0]["ARTIDES"] = QStringLiteral("TORNILLO <HEX> 1/2");
        d.datos[0]["LOTE"] = QStringLiteral("L-77");
        d.datos[0]["VLOTE"] = QDate(2027, 6, 30);
        d.datos[0]["REFITEM"] = QStringLiteral("R&D");
        const QString t = compuesto(d);
        QVERIFY(t.contains(QStringLiteral("\"nombreProducto\":\"TORNILLO &lt;HEX&gt; 1/2\\tlote:L-77 F.V.:2027/06/30\",\r\n"
                                          "\"referencia\":\"R&amp;D\",\r\n\"cantidad\":100,")));
        QCOMPARE(Fixtura::json(t)[QStringLiteral("listaDetalle")].toArray().at(0)[QStringLiteral("nombreProducto")].toString(),
                 QStringLiteral("TORNILLO &lt;HEX&gt; 1/2\tlote:L-77 F.V.:2027/06/30"));
    }

    // A foreign currency: the rate and currency in the payment, the COP totals (the invoice total
    // for the net and payable ones) and each line's values in the other currency; a zero rate
    // divides to 0.
    void otraMoneda()
    {
        DocumentoFE d = doc();
        todas(d, "TRM", 4000.0);
        todas(d, "MONEDA", QStringLiteral("USD"));
        QJsonObject j = json(d);
        const QJsonObject pago = j[QStringLiteral("pago")].toObject();
        QCOMPARE(pago[QStringLiteral("trm")].toString(), QStringLiteral("4000.00"));
        QCOMPARE(pago[QStringLiteral("fechaTasaCambio")].toString(), QStringLiteral("2026-12-01"));
        QCOMPARE(pago[QStringLiteral("codigoMonedaCambio")].toString(), QStringLiteral("USD"));
        QStringList campos;
        for (const QJsonValue &v : j[QStringLiteral("listaCamposAdicionales")].toArray())
            campos << v[QStringLiteral("nombreCampo")].toString() + QLatin1Char('=') + v[QStringLiteral("valorCampo")].toString();
        QCOMPARE(campos, (QStringList{"observacion=Entrega en bodega \"2\"", "TotalesCop.FctConvCop=4000.00", "TotalesCop.MonedaCop=USD",
                                      "TotalesCop.SubTotalCop=53.75", "TotalesCop.MntDctoCop=2.50", "TotalesCop.MntRcgoCop=0.00",
                                      "TotalesCop.TotalBrutoFacturaCop=53.75", "TotalesCop.TotIvaCop=7.41",
                                      "TotalesCop.TotalNetoFacturaCop=59.95", "TotalesCop.VlrPagarCop=59.95"}));
        QVERIFY(compuesto(d).contains(
            QStringLiteral("\"tipoImpuesto\":1,\r\n\"listaCamposAdicionales\":[\r\n{\r\n\"nombreCampo\":\"Vlrunitariootradivisa\",\r\n"
                           "\"valorCampo\":\"0.38\",\r\n\"seccion\":0,\r\n\"orden\":20\r\n},\r\n{\r\n\"nombreCampo\":\"Vlrsubtotalotradivisa\",\r\n"
                           "\"valorCampo\":\"33.75\",\r\n\"seccion\":0,\r\n\"orden\":20\r\n}\r\n],\r\n\"listaDescuentos\"")));
        todas(d, "TRM", 0.0);
        j = json(d);
        QCOMPARE(j[QStringLiteral("listaCamposAdicionales")].toArray().at(3)[QStringLiteral("valorCampo")].toString(), QStringLiteral("0.00"));
    }

    // The extra value: below 0 a total discount and, with the POS key, the final discount on the
    // invoice total without it; above 0 a charge (a tip with the tip key) on the same base.
    void valorExtra()
    {
        DocumentoFE d = doc();
        todas(d, "EXTRA", -1000.0);
        QJsonObject j = json(d);
        QCOMPARE(j[QStringLiteral("pago")][QStringLiteral("totalDescuento")].toDouble(), 1000.0);
        QVERIFY(!j.contains(QStringLiteral("listaDescuentos")));
        x.e.configure("FACTURACION", "POS", "DESCUENTO DE PIE DE FACTURA COMO VALOR EXTRA DESPUES DE IVA", "SI");
        const QString t = compuesto(d);
        x.e.configure("FACTURACION", "POS", "DESCUENTO DE PIE DE FACTURA COMO VALOR EXTRA DESPUES DE IVA", "NO");
        QVERIFY2(t.contains(QStringLiteral("\"listaDescuentos\":[\r\n{\r\n\"codigoDescuento\":\"00\",\r\n\"porcentajeDescuento\":0.42,\r\n"
                                           "\"descuento\":1000.00,\r\n\"descripcion\":\"Descuento final\"\r\n}\r\n],\r\n\"listaDetalle\"")),
                 qPrintable(t));
        todas(d, "EXTRA", 2400.0);
        x.e.configure("FACTURACION", "FACTURAS", "PORCENTAJE DE PROPINA A SUGERIR COMO VALOR EXTRA EN LA FACTURA DE VENTA", "10");
        j = json(d);
        x.e.configure("FACTURACION", "FACTURAS", "PORCENTAJE DE PROPINA A SUGERIR COMO VALOR EXTRA EN LA FACTURA DE VENTA", "0");
        const QJsonObject cargo = j[QStringLiteral("listaCargos")].toArray().at(0).toObject();
        QCOMPARE(cargo[QStringLiteral("descripcion")].toString(), QStringLiteral("Propina"));
        QVERIFY(compuesto(d).contains(QStringLiteral("\"porcentajeCargo\":1.01,\r\n\"valorCargo\":2400.00")));
        QCOMPARE(j[QStringLiteral("pago")][QStringLiteral("totalCargos")].toDouble(), 2400.0);
        QCOMPARE(j[QStringLiteral("pago")][QStringLiteral("totalbaseconimpuestos")].toDouble(), 242384.0);
        QCOMPARE(json(d)[QStringLiteral("listaCargos")].toArray().at(0)[QStringLiteral("descripcion")].toString(), QStringLiteral("Valor Extra"));
        todas(d, "TOTALFAC", 2400.0);
        QCOMPARE(json(d)[QStringLiteral("listaCargos")].toArray().at(0)[QStringLiteral("porcentajeCargo")].toDouble(), 0.0);
    }

    // A VAT code whose column the print data lacks stops the document: through the opening,
    // the error is shown and nothing is sent.
    void columnaIvaAusente()
    {
        DocumentoFE d = doc();
        for (QVariantMap &f : d.datos) f.remove(QStringLiteral("SUMA2"));
        bool error = false;
        try {
            compuesto(d);
        } catch (const std::runtime_error &e) {
            error = QString::fromUtf8(e.what()).contains(QStringLiteral("SUMA2"));
        }
        QVERIFY(error);
    }

    // The authority's date and time from the QR text: the date line and the hh:mm:ss of the time
    // line without its offset; line breaks as read or still escaped.
    void fechaQr_data()
    {
        QTest::addColumn<QString>("qr");
        QTest::addColumn<QString>("fecha");
        QTest::newRow("leido") << "NumFac: DP1\nFecFac: 2026-12-01\nHorFac: 15:05:07-05:00\nCUFE: x" << "2026-12-01 15:05:07";
        QTest::newRow("escapado") << "NumFac: DP1\\nFecFac: 2026-12-01\\nHorFac: 23:59:58-05:00\\nCUFE: x" << "2026-12-01 23:59:58";
        QTest::newRow("hora de un digito") << "FecFac: 2026-12-01\nHorFac: 9:05:07" << "2026-12-01 09:05:07";
        QTest::newRow("sin hora") << "FecFac: 2026-12-01\nCUFE: x" << "2026-12-01 00:00:00";
        QTest::newRow("sin fecha") << "HorFac: 15:05:07-05:00" << "";
    }
    void fechaQr()
    {
        QFETCH(QString, qr);
        QFETCH(QString, fecha);
        QCOMPARE(CaminoDispapelesFE::fecha_qr(qr), fecha);
    }

    // Opening the uncoded demo invoice: the request exactly on the wire, no body and no password
    // in the log; state 1 in an answer of another order and spacing stores the code and the date.
    void aceptada()
    {
        x.server->answer(201, QStringLiteral("{ \"resultado\" : { \"cufe\" : \"aef9e67f63119c54edcda8036401e9bb794c33d52d3f11f333a81c641380190b14a8fcf038959b68c933f9c9316b55a8\", \"codigoQr\" : \"%1\" },\n"
                                             "  \"estadoProceso\" : 1, \"descripcionProceso\" : \"Documento aceptado\" }")
                                  .arg(kQr)
                                  .toUtf8());
        QCOMPARE(x.abra_factura().estado, ResultadoFE::Aceptado);
        QCOMPARE(x.codigo(), QStringLiteral("aef9e67f63119c54edcda8036401e9bb794c33d52d3f11f333a81c641380190b14a8fcf038959b68c933f9c9316b55a8"));
        QCOMPARE(fechadian().toDateTime(), QDateTime(QDate(2026, 12, 1), QTime(15, 5, 7)));
        QCOMPARE(x.e.dialogs->texts(), QStringList());
        const testservers::RecordedRequest q = x.server->requests().value(0);
        QCOMPARE(q.requestLine, QStringLiteral("POST /DFFacturaElectronicaEnviarDocumentos/enviarDocumentoRest.json HTTP/1.1"));
        QCOMPARE(q.headerLines(),
                 (QStringList{QStringLiteral("Host: 127.0.0.1:%1").arg(x.server->port()), QStringLiteral("Content-Type: application/json"),
                              QStringLiteral("Accept: */*"), QStringLiteral("Accept-Encoding: gzip, deflate, br"),
                              QStringLiteral("User-Agent: Apache-HttpClient/4.5.5 (Java/16.0.1)"),
                              QStringLiteral("Content-Length: %1").arg(q.body.size()), QStringLiteral("Connection: Keep-Alive"),
                              QStringLiteral("Cache-Control: no-cache")}));
        const QJsonObject cuerpo = Fixtura::json(QString::fromUtf8(q.body));
        QCOMPARE(cuerpo[QStringLiteral("contrasenia")].toString(), kClave);
        QCOMPARE(cuerpo[QStringLiteral("consecutivo")].toInt(), 101);
        QCOMPARE(cuerpo[QStringLiteral("fechafacturacion")].toString(), QStringLiteral("2026-12-01T09:05:07"));
        const QString l = x.log();
        QVERIFY(l.contains(QStringLiteral("Enviar FACTURA DP000101\r\n")));
        QVERIFY(!l.contains(QStringLiteral("\"idEmpresa\"")));
        QVERIFY(!l.contains(kClave));
        QVERIFY(!l.contains(kToken));
        // Coded: the next opening sends nothing.
        x.server->clearRequests();
        QCOMPARE(x.abra_factura().estado, ResultadoFE::YaCodificado);
        QCOMPARE(x.server->requests().size(), 0);
        for (const testservers::RecordedRequest &r : x.server->requests()) QCOMPARE(r.repeatedHeaders(), QStringList()); // one header of each name
    }

    // A refusal: the process description and each message on its own line; nothing stored and
    // the point of sale not blocked although the key is on.
    void rechazada()
    {
        x.server->answer(200, "{\"estadoProceso\":2,\"descripcionProceso\":\"Documento con errores\",\"listaMensajesProceso\":["
                              "{\"codigoMensaje\":\"FAD06\",\"descripcionMensaje\":\"Regla FAD06: NIT no coincide\"},"
                              "{\"codigoMensaje\":\"FAJ43\",\"descripcionMensaje\":\"Regla FAJ43: nombre no coincide\"}]}");
        QCOMPARE(x.abra_factura().estado, ResultadoFE::Rechazado);
        QCOMPARE(x.e.dialogs->texts(), (QStringList{QStringLiteral(
                                           "Documento con errores\r\nRegla FAD06: NIT no coincide\r\nRegla FAJ43: nombre no coincide")}));
        QCOMPARE(x.codigo(), QString());
        QVERIFY(fechadian().isNull());
        QCOMPARE(x.bloqueo(), QStringLiteral("N"));
    }

    // Every failure: the user is told why, nothing is stored, the point of sale is blocked on a
    // failure status (by the rules PLEMSI uses), and the next opening sends again.
    void fallas_data()
    {
        QTest::addColumn<Answer>("respuesta");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("bloqueo");
        const FamiliaFE &f = FamiliaFE::facturas();
        const QString doc = QStringLiteral("DP101");
        QTest::newRow("sin estado") << respuesta(200, "{\"cufe\":\"8b7ba8908f95359b28b5d8facebee8d190c266941ffed5ab09c0d858e16a8fd11d449beb9d6afe45638984928ad4f4fc\"}")
                                    << f.texto_sin_codigo(doc, QStringLiteral("{\"cufe\":\"8b7ba8908f95359b28b5d8facebee8d190c266941ffed5ab09c0d858e16a8fd11d449beb9d6afe45638984928ad4f4fc\"}")) << "N";
        QTest::newRow("aceptada sin codigo") << respuesta(201, "{\"estadoProceso\":1,\"cufe\":\"\"}")
                                             << f.texto_sin_codigo(doc, QStringLiteral("{\"estadoProceso\":1,\"cufe\":\"\"}")) << "N";
        QTest::newRow("lista de errores")
            << respuesta(400, "{\"message\":\"m\",\"ErrorMessage\":{\"string\":[\"Token invalido\"]}}") << "Token invalido\"" << "S";
        Answer e500 = respuesta(500, "Internal Server Error");
        e500.contentType = QStringLiteral("text/plain");
        QTest::newRow("500") << e500 << "Internal Server Error" << "S";
        Answer e502 = respuesta(502, "<html>Bad Gateway</html>");
        e502.contentType = QStringLiteral("text/html");
        QTest::newRow("502") << e502 << "Error code 502, bad gateway error. Reintente en unos minutos." << "S";
        Answer basura = respuesta(200, "\x01\x02 basura");
        basura.contentType = QStringLiteral("application/octet-stream");
        QTest::newRow("basura") << basura << f.texto_sin_codigo(doc, QStringLiteral("El servicio respondió 200 con un contenido que no es texto (9 bytes).")) << "N";
        Answer lenta = respuesta(201, "{\"estadoProceso\":1,\"cufe\":\"tarde\"}");
        lenta.delay = 4;
        QTest::newRow("sin respuesta a tiempo") << lenta << "El servicio no respondió en 2 segundos." << "S";
    }
    void fallas()
    {
        QFETCH(Answer, respuesta);
        QFETCH(QString, mensaje);
        QFETCH(QString, bloqueo);
        x.server->setAnswers({respuesta});
        QCOMPARE(x.abra_factura().estado, ResultadoFE::Rechazado);
        QCOMPARE(x.e.dialogs->texts().size(), 1);
        QVERIFY2(x.e.dialogs->texts().at(0).startsWith(mensaje), qPrintable(x.e.dialogs->texts().at(0)));
        QCOMPARE(x.codigo(), QString());
        QVERIFY(fechadian().isNull());
        QCOMPARE(x.bloqueo(), bloqueo);
        // After a send left without its answer the user decides whether it goes again.
        const bool perdido = QByteArray(QTest::currentDataTag()) == "sin respuesta a tiempo";
        x.e.dialogs->clear();
        x.e.dialogs->answers = {DialogService::Yes};
        x.server->answer(200, QStringLiteral("{\"estadoProceso\":\"1\",\"cufe\":\"ed9b82e1c326b48c286a5be2c0aa82e04655fcbdf344e6c39ce899d6422ac673ea0ef835f5e529b56b75cb44f412fc99\",\"qr\":\"%1\"}").arg(kQr).toUtf8());
        QCOMPARE(x.abra_factura().estado, ResultadoFE::Aceptado);
        if (perdido) QVERIFY(x.e.dialogs->texts().value(0).contains(QStringLiteral("pudo quedar registrado")));
        QCOMPARE(x.codigo(), QStringLiteral("ed9b82e1c326b48c286a5be2c0aa82e04655fcbdf344e6c39ce899d6422ac673ea0ef835f5e529b56b75cb44f412fc99"));
    }

    // After a send left without its answer, the code the provider's portal shows is stored from
    // the box without a second send; a text that is no 96-hex code stores nothing and sends nothing.
    void codigoDelPortal()
    {
        Answer lenta = respuesta(201, "{\"estadoProceso\":1,\"cufe\":\"tarde\"}");
        lenta.delay = 4;
        x.server->setAnswers({lenta});
        QCOMPARE(x.abra_factura().estado, ResultadoFE::Rechazado);
        x.e.dialogs->clear();
        x.server->clearRequests();
        const QString portal = QStringLiteral("ABCDEF0123456789").repeated(6);
        for (const QString &escrito : {QStringLiteral("12345"), portal.left(95) + QLatin1Char('g')}) {
            x.e.dialogs->textAnswers = {escrito};
            QCOMPARE(x.abra_factura().estado, ResultadoFE::Pendiente);
            QVERIFY2(x.e.dialogs->texts().value(0).contains(QStringLiteral("no es un código único")), qPrintable(x.e.dialogs->texts().value(0)));
            QCOMPARE(x.codigo(), QString());
            x.e.dialogs->clear();
        }
        x.e.dialogs->textAnswers = {QStringLiteral("  ") + portal + QStringLiteral(" ")};
        QCOMPARE(x.abra_factura().estado, ResultadoFE::Aceptado);
        QCOMPARE(x.codigo(), portal.toLower());
        QVERIFY2(x.e.dialogs->texts().value(0).contains(QStringLiteral("se guardó el código único del portal")), qPrintable(x.e.dialogs->texts().value(0)));
        QCOMPARE(x.server->requests().size(), 0);
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM ENVIOS_FE")).toInt(), 0);
    }

    // With the blocking key off a failure leaves the point of sale as it was; in contingency
    // without the caller's permission nothing is built or sent.
    void sinBloqueoYContingencia()
    {
        x.e.configure("FACTURACION", "FACTURAS", "BLOQUEAR EL PUNTO DE VENTA AUTOMATICAMENTE SI ERROR ENVIANDO FACTURA ELECTRONICA", "NO");
        x.server->answer(500, "{\"message\":\"Servicio caido\"}");
        QCOMPARE(x.abra_factura().estado, ResultadoFE::Rechazado);
        x.e.configure("FACTURACION", "FACTURAS", "BLOQUEAR EL PUNTO DE VENTA AUTOMATICAMENTE SI ERROR ENVIANDO FACTURA ELECTRONICA", "SI");
        QCOMPARE(x.e.dialogs->texts(), QStringList{QStringLiteral("Servicio caido")});
        QCOMPARE(x.bloqueo(), QStringLiteral("N"));

        x.server->clearRequests();
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_CONTINGENCIA = 'S' WHERE TIDO_COD = 31 AND PREF_PRE = 'DP'");
        QCOMPARE(x.abra_factura().estado, ResultadoFE::SinCamino);
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_CONTINGENCIA = 'N' WHERE TIDO_COD = 31 AND PREF_PRE = 'DP'");
        QCOMPARE(x.server->requests().size(), 0);
    }
};

QTEST_GUILESS_MAIN(TstCaminoDispapeles)
#include "tst_caminodispapeles.moc"
