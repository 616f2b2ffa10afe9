// A return of a sugary drink also taxed as ultra-processed, for a patient referred by the
// customer and undoing a delivered remission: the return's print items carry the taxes, the
// reference, the vehicle and its driver, the article's regulatory data and its picture; the
// FACTURA1 and DISPAPELES credit notes sent as the print form opens them carry the same taxes,
// and DISPAPELES names the patient as the acquirer.

#include "tests/einvoice/proveedoresweb.h"
#include "einvoice/devolucionfe.h"
#include "returns/imprdevolucion.h"

#include <QBuffer>
#include <QImage>

using namespace proveedoresweb;

namespace {
const QByteArray kCude = QByteArray("5e6f7a8b9c0d1e2f").repeated(6);
const Answer kLogin = respuesta(200, "{\"token\" : \"tok-nf-7781\"}");
const Answer kValida = respuesta(200, "{\"Valido\" : \"true\", \"cufe\" : \"" + kCude + "\", \"error\" : \"\"}");
const Answer kDispapeles = respuesta(200, "{\"estadoProceso\":1,\"cufe\":\"" + kCude + "\",\"codigoQr\":\"NumFac: NI1\"}");
const char *const kPaciente = "830037946";
} // namespace

class TstDevolucionImpuestos : public QObject
{
    Q_OBJECT
    Fixtura x;

    QVariant id(const char *prefijo) const
    {
        return fdm->Velmora.scalar(QStringLiteral("SELECT DEVT_ID FROM DEVOLUCIONES_VENTAS WHERE PREF_PRE = ? AND DEVT_NUMERO = '000001'"),
                                   {QLatin1String(prefijo)});
    }
    ResultadoFE envie(const char *prefijo)
    {
        DevolucionFE::Opciones o;
        o.enviar = true;
        return DevolucionFE::envie(id(prefijo).toString(), o);
    }

private slots:
    void initTestCase()
    {
        x.abra(QStringLiteral("F1"), QStringLiteral("FACTURA1"));
        x.codifique_facturas_devueltas();
        x.e.env->setSetting(ProveedorFE::clave_host(QStringLiteral("DISPAPELES"), false), QStringLiteral("127.0.0.1:%1").arg(x.server->port()));
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_URL = ? WHERE TIDO_COD = 33 AND PREF_PRE IN ('NF', 'NI')", {x.server->url()});
        x.e.configure("FACTURACION", "FACTURAS", "ENVIAR NOTIFICACION FACTURA ELECTRONICA AL CORREO DE DETALLE DEL CLIENTE", "SI");
        // Line 2 (400 units) carries 2 per unit of sugary-drink tax and 10 % ultra-processed tax
        // on its 40000; the header the same totals and a CREE withholding; the patient as reference.
        for (const char *p : {"NF", "NI"}) {
            x.e.sql("UPDATE DEVOLUCIONES_VENTAS_DETALLE SET DVDE_IMPBA = 800, DVDE_IMPUPP = 10, DVDE_IMPUPM = 4000, DVDE_DTO1 = 5, "
                    "DVDE_DTO2 = 10, ARTI_COD = 'A000002' WHERE DEVT_ID = ? AND DVDE_ITEM = 2",
                    {id(p)});
            x.e.sql("UPDATE DEVOLUCIONES_VENTAS SET DEVT_IMPBA = 800, DEVT_IMPUP = 4000, DEVT_RTCREE = 0.4, DEVT_RTCREEM = 214, "
                    "DEVT_DETCLI = ?, DEVT_DETCLINOM = 'CONSTRUCCIONES BOGOTA LTDA' WHERE DEVT_ID = ?",
                    {QLatin1String(kPaciente), id(p)});
        }
        x.e.sql("UPDATE ARTICULO SET ARTI_NIVRIES = 3, ARTI_INVRIES = 'INV-2026-118', ARTI_CODATC = 'A11CA01', ARTI_MEDCONTR = 'S', "
                "ARTI_VRREGUL = 1250.5, ARTI_URL = 'https://tienda.example/a000002' WHERE ARTI_COD = 'A000002'");
        QImage foto(8, 6, QImage::Format_RGB32);
        foto.fill(Qt::red);
        QByteArray jpg;
        QBuffer b(&jpg);
        b.open(QIODevice::WriteOnly);
        foto.save(&b, "JPG");
        x.e.sql("DELETE FROM FOTOS_ARTICULO WHERE ARTI_COD = 'A000002'");
        x.e.sql("INSERT INTO FOTOS_ARTICULO (ARTI_COD, FTAR_ITEM, FTAR_NOMBRE, FTAR_IMAGEN) VALUES ('A000002', 1, 'FRENTE', ?)", {jpg});
    }
    void cleanupTestCase() { x.cierre(); }
    void init()
    {
        x.e.limpie_dialogos();
        x.server->clearRequests();
        x.e.sql("UPDATE DEVOLUCIONES_VENTAS SET DEVT_NRONCE = NULL, DEVT_FECHADIAN = NULL, DEVT_UUID = NULL, DEVT_REPGRA = NULL, "
                "DEVT_REMID = NULL");
    }

    // The print items, header and line, each with what it prints.
    void items_impresos()
    {
        // The vehicle comes from the remission the return undoes.
        x.e.sql("UPDATE DEVOLUCIONES_VENTAS SET DEVT_REMID = 32001 WHERE DEVT_ID = ?", {id("NF")});
        ImprDevolucion p(fdm->Velmora, id("NF").toLongLong());
        QVERIFY(p.abra());
        ContextoImpresion c;
        const struct
        {
            const char *item, *texto;
        } encabezado[] = {
            {"REFERENCIA CLIENTE", kPaciente},
            {"REFERENCIA NOMBRE", "CONSTRUCCIONES BOGOTA LTDA"},
            {"VEHICULO", "VH-001"},
            {"CONDUCTOR VEHICULO", "860002964"},
            {"NOMBRE CONDUCTOR VEHICULO", "TRANSPORTES LA MONTAÑA S.A."},
            {"TOTAL IMP BEBIDAS AZUCARADAS", "800.0000"},
            {"TOTAL IMP ULTRAPROCESADOS", "4000.0000"},
            {"RETENCION CREE MONTO", "214.0000"},
            {"RETENCION CREE PORCENTAJE", "0.4000"},
            {"CUFE", "5e1f5e1f5e1f5e1f5e1f5e1f5e1f5e1f5e1f5e1f5e1f5e1f5e1f5e1f5e1f5e1f5e1f5e1f5e1f5e1f5e1f5e1f5e1f5e1f"},
        };
        for (const auto &e : encabezado) {
            const Valor v = p.encabezado(QLatin1String(e.item), c);
            QVERIFY2(v.texto == QString::fromUtf8(e.texto), qPrintable(QLatin1String(e.item) + QStringLiteral(": ") + v.texto));
        }
        // The returned invoice's code, as it was sent.
        QCOMPARE(p.encabezado(QStringLiteral("CUFE"), c).texto, Fixtura::codigo_factura_devuelta());
        // Line 2: the drink. 400 x 100 = 40000; 5 % of it, then 10 % of what is left.
        c.seccion = Seccion::Detalle;
        c.fila = 1;
        const struct
        {
            const char *item, *texto;
        } detalle[] = {
            {"IMP BEBIDAS ITEM", "800.0000"},
            {"IMP ULTRAPROCESADOS ITEM", "4000.0000"},
            {"IMP ULTRAPROCESADOS PORC", "10.0000"},
            {"DESCUENTO 1 MONTO", "2000.0000"},
            {"DESCUENTO 2 MONTO", "3800.0000"},
            {"DESCUENTO 3 MONTO", "0.0000"},
            {"ARTICULO NIVEL RIESGO", "IIB ALTO RIESGO"},
            {"ARTICULO INVIMA RIESGO", "INV-2026-118"},
            {"ARTICULO CODIGO ATC", "A11CA01"},
            {"ARTICULO CONTROLADO", "S"},
            {"ARTICULO REGULADO", "N"},
            {"ARTICULO VALOR REGULADO", "1250.5"},
            {"URL ARTICULO", "*https://tienda.example/a000002*"},
        };
        for (const auto &e : detalle) {
            const Valor v = p.detalle(QLatin1String(e.item), c);
            QVERIFY2(v.texto.startsWith(QString::fromUtf8(e.texto)), qPrintable(QLatin1String(e.item) + QStringLiteral(": ") + v.texto));
        }
        QVERIFY(!p.detalle(QStringLiteral("ARTICULO FOTO"), c).imagen.isNull());
        // Line 1 has neither tax nor picture.
        c.fila = 0;
        QCOMPARE(p.detalle(QStringLiteral("IMP BEBIDAS ITEM"), c).texto, QStringLiteral("0.0000"));
        QVERIFY(p.detalle(QStringLiteral("ARTICULO FOTO"), c).imagen.isNull());
    }

    // FACTURA1: the drink line's per-unit tax (code 34) and its ultra-processed tax (code 35),
    // and both in the taxes' total.
    void factura1()
    {
        x.server->setAnswers({kLogin, kValida});
        QCOMPARE(envie("NF").estado, ResultadoFE::Aceptado);
        const auto q = x.server->requests();
        QCOMPARE(q.size(), 2);
        const QJsonObject cuerpo = QJsonDocument::fromJson(q.at(1).body).object();
        const QByteArray xml = QByteArray::fromBase64(cuerpo[QStringLiteral("base64doc")].toString().toLatin1());
        for (const char *s : {"<UnidadMedidaBase>400.00</UnidadMedidaBase>", "<ValorporUnidad>2.00</ValorporUnidad>",
                              "<impuestolinea2>800.00</impuestolinea2>", "<tipo2>34</tipo2>", "<impuestolinea2>4000.00</impuestolinea2>",
                              "<tasa2>10.00</tasa2>", "<tipo2>35</tipo2>"})
            QVERIFY2(xml.contains(s), s);
        // VAT 4565 + bag 132 + consumption 240 + 800 + 4000.
        QVERIFY(xml.contains("<totalimpuestos>9737.00</totalimpuestos>"));
    }

    // DISPAPELES: the patient is the acquirer; the line and the document carry codes 34 and 35.
    void dispapeles()
    {
        x.server->setAnswers({kDispapeles});
        QCOMPARE(envie("NI").estado, ResultadoFE::Aceptado);
        const auto q = x.server->requests();
        QCOMPARE(q.size(), 1);
        const QByteArray j = q.at(0).body;
        QVERIFY2(j.contains("\"numeroIdentificacion\":\"" + QByteArray(kPaciente) + "\""), j.constData());
        QVERIFY(!j.contains("\"numeroIdentificacion\":\"900555111\""));
        QVERIFY2(j.contains("\"codigoImpuestoRetencion\":\"34\""), j.constData());
        QVERIFY(j.contains("\"codigoImpuestoRetencion\":\"35\""));
        QVERIFY(j.contains("\"valorImpuestoRetencion\":800"));
        QVERIFY(j.contains("\"valorImpuestoRetencion\":4000"));
    }
};

QTEST_GUILESS_MAIN(TstDevolucionImpuestos)
#include "tst_devolucionimpuestos.moc"
