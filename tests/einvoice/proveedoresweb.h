#pragma once
// What the tests of the web-service provider paths share: the demo company with a buyer of known
// data, the print rows of one invoice (a line with a line discount at 19 %, a liquor line with
// consumption tax at 5 %, a plastic-bag line; invoice discount, additional value and two
// withholdings), the hand-made expected documents, an HTTPS stand-in playing the provider and
// the opening of a demo invoice through the electronic-document frame.

#include "tests/support/entorno.h"
#include "tests/support/testservers.h"
#include "einvoice/compositoresfe.h"
#include "einvoice/enviofe.h"
#include "einvoice/familiafe.h"
#include "einvoice/proveedorfe.h"
#include "platform/exchangelog.h"
#include "platform/httpclient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace proveedoresweb {

using Answer = testservers::TestHttpsServer::Answer;

// A canned answer of the stand-in.
inline Answer respuesta(int status, const QByteArray &cuerpo, const QString &tipo = QStringLiteral("application/json"))
{
    Answer a;
    a.status = status;
    a.body = cuerpo;
    a.contentType = tipo;
    return a;
}

// A request body against its recorded file of tests/einvoice/peticiones/ (written again with
// VELMORA_GRABE_PETICIONES=1); a difference names its first differing byte and its surroundings.
inline void compare_recorded(const QByteArray &cuerpo, const QString &nombre)
{
    QVERIFY(!cuerpo.isEmpty());
    if (qEnvironmentVariableIsSet("VELMORA_GRABE_PETICIONES")) {
        QDir().mkpath(QFileInfo(nombre).path());
        QFile f(nombre);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(cuerpo);
    }
    QFile f(nombre);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(nombre));
    const QByteArray grabado = f.readAll();
    if (cuerpo != grabado) {
        qsizetype i = 0;
        while (i < cuerpo.size() && i < grabado.size() && cuerpo[i] == grabado[i]) ++i;
        QFAIL(qPrintable(QStringLiteral("%1: byte %2 differs: got \"%3\", recorded \"%4\"")
                             .arg(nombre)
                             .arg(i)
                             .arg(QString::fromUtf8(cuerpo.mid(qMax<qsizetype>(0, i - 40), 80)),
                                  QString::fromUtf8(grabado.mid(qMax<qsizetype>(0, i - 40), 80)))));
    }
}

struct Fixtura
{
    EntornoDemo e;
    std::unique_ptr<testservers::TestCa> ca;
    std::unique_ptr<testservers::TestHttpsServer> server;
    QString id; // the demo invoice of the provider's prefix
    bool produccion = true; // the production requests (the demo company declares the test environment)

    // Opens the demo company and the stand-in; the provider's authorisation points at it.
    void abra(const QString &prefijo, const QString &proveedor)
    {
        e.abra_entorno(10);
        // The demo company declares the providers' test environment; these tests pin the
        // production requests.
        if (produccion)
            e.configure(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"),
                        QStringLiteral("HABILITAR MODO DEBUG ENVIO FACTURA ELECTRONICA"), QStringLiteral("NO"));
        ca = std::make_unique<testservers::TestCa>();
        server = std::make_unique<testservers::TestHttpsServer>(*ca);
        e.env->setSetting(HttpClient::caBundleKey(), ca->caFile());
        e.env->setSetting(HttpClient::timeoutKey(), QStringLiteral("2"));
        e.env->setSetting(ProveedorFE::clave_host(proveedor, false), QStringLiteral("127.0.0.1:%1").arg(server->port()));
        // The buyer: a legal person of regime 48 with responsibility O-23 and a postal code.
        e.env->companySql("UPDATE TERCEROS SET TERC_ZONAPOSTAL = '980', TERC_RESPRUT = 'O-23', TERC_REGIMEN = '48' "
                          "WHERE TERC_NIT = '900555111'");
        e.env->companySql("UPDATE TIPO_ID SET TIID_NOMFE = '31' WHERE TIID_COD = 'J'");
        id = fdm->Velmora.scalar(QStringLiteral("SELECT FACT_ID FROM FACTURAS WHERE PREF_PRE = ? AND FACT_NUMERO = '000101'"), {prefijo})
                 .toString();
        QVERIFY(!id.isEmpty());
        e.env->companySql("UPDATE FACTURAS SET FACT_ORDENCLI = 'OC-778', FACT_CONTADO = 'N', FACT_FACTOR = 1, PTVT_ID = 1 "
                          "WHERE FACT_ID = ?",
                          {id.toLongLong()});
        e.env->companySql("UPDATE AUTORIZACIONES SET AUTO_URL = ? WHERE TIDO_COD = 31 AND PREF_PRE = ?",
                          {server->url(QStringLiteral("/")), prefijo});
    }
    void cierre() { e.cierre_entorno(); }

    // The print rows of the expected documents.
    static QList<QVariantMap> filas(const QString &prefijo, const QString &autorizacion)
    {
        const QVariantMap h{{"PREF", prefijo},
                            {"NUMERO", "000101"},
                            {"FECHA", QDate(2026, 12, 1)},
                            {"HORA", QTime(15, 5, 7)},
                            {"AUTORIZACION", autorizacion},
                            {"NIT", "900555111"},
                            {"DV", "6"},
                            {"TELEFONO", "604 3221100"},
                            {"FORMAP", "TARJETA"},
                            {"VENCE", QDate(2026, 12, 31)},
                            {"DIASVENCE", 30},
                            {"SUBTOTAL", 215000.0},
                            {"TOTALFAC", 239784.0},
                            {"TOTALPAGAR", 232332.1},
                            {"ADICIONAL", 5000.0},
                            {"EXTRA", 0.0},
                            {"DTOPORC", 0.0},
                            {"DTOMONTO", 10000.0},
                            {"IVAMONTO", 29650.0},
                            {"SUMAEX", 0.0},
                            {"SUMA0", 0.0},
                            {"IVA0", 0.0},
                            {"SUMA1", 80000.0},
                            {"IVA1", 4000.0},
                            {"SUMA2", 135000.0},
                            {"IVA2", 25650.0},
                            {"SUMA3", 0.0},
                            {"IVA3", 0.0},
                            {"SUMAINALC", 0.0},
                            {"TOTINALC", 0.0},
                            {"TOTCONSUMO", 2.0},
                            {"TOTIMPBOLSA", 132.0},
                            {"RTEFTEPORC", 2.5},
                            {"RTEFTEMONTO", 5375.0},
                            {"RTEIVAPORC", 0.0},
                            {"RTEIVAMONTO", 0.0},
                            {"RTEICAPORC", 0.966},
                            {"RTEICAMONTO", 2076.9},
                            {"OBS", "Entrega en bodega \"2\""},
                            {"PUNTOVTA", 1},
                            {"PACIENTE", ""},
                            {"SUCUR", ""},
                            {"LOTE", ""},
                            {"INALC", 0.0},
                            {"INALCP", 0.0},
                            {"DTOIT1", 0.0},
                            {"DTOIT2", 0.0},
                            {"DTOIT3", 0.0}};
        const auto linea = [&](const char *art, const char *des, double cant, double prunit, double prsiniva, double subtotit,
                               double dto, double dtomonto, double iva, double ivamonto, double consumo, double bolsa) {
            QVariantMap l = h;
            l["ARTICULO"] = QString::fromLatin1(art);
            l["ARTIDES"] = QString::fromLatin1(des);
            l["CANT"] = cant;
            l["PRUNIT"] = prunit;
            l["PRSINIVA"] = prsiniva;
            l["SUBTOTIT"] = subtotit;
            l["DTOITPORC"] = dto;
            l["DTOITMONTO"] = dtomonto;
            l["IVAPORC"] = iva;
            l["IVAITMONTO"] = ivamonto;
            l["CONSUMO"] = consumo;
            l["IMPBOLSA"] = bolsa;
            l["TOTAL"] = subtotit + ivamonto + consumo + bolsa;
            return l;
        };
        return {linea("TOR-12", "TORNILLO HEXAGONAL 1/2", 100, 1500, 1500, 135000, 10, 15000, 19, 25650, 0, 0),
                linea("LIC-01", "AGUARDIENTE 375 ML", 4, 20000, 20000, 80000, 0, 0, 5, 4000, 2, 0),
                linea("BOL-01", "BOLSA PLASTICA", 2, 0, 0, 0, 0, 0, 0, 0, 0, 132)};
    }

    // The print rows of the second demo invoice (000102): the rows above with an excluded line
    // added, so three rates, the invoice discount and the additional value; its totals follow.
    // Its buyer carries the name of nombre_especial() and a note with the same characters.
    static QList<QVariantMap> filas_tres_tarifas(const QString &prefijo, const QString &autorizacion)
    {
        QList<QVariantMap> r = filas(prefijo, autorizacion);
        QVariantMap exenta = r.value(0);
        exenta["ARTICULO"] = QStringLiteral("COR-01");
        exenta["ARTIDES"] = QStringLiteral("CORTE A MEDIDA");
        exenta["CANT"] = 1.0;
        exenta["PRUNIT"] = 20000.0;
        exenta["PRSINIVA"] = 20000.0;
        exenta["SUBTOTIT"] = 20000.0;
        exenta["DTOITPORC"] = 0.0;
        exenta["DTOITMONTO"] = 0.0;
        exenta["IVAPORC"] = 0.0;
        exenta["IVAITMONTO"] = 0.0;
        exenta["TOTAL"] = 20000.0;
        r.insert(2, exenta);
        for (QVariantMap &f : r) {
            f["NUMERO"] = QStringLiteral("000102");
            f["SUBTOTAL"] = 235000.0;
            f["SUMAEX"] = 20000.0;
            f["TOTALFAC"] = 259784.0;
            f["RTEFTEMONTO"] = 5875.0;
            f["RTEICAMONTO"] = 2270.1;
            f["TOTALPAGAR"] = 251638.9;
            f["OBS"] = nombre_especial();
        }
        return r;
    }
    // A buyer name holding the characters every format escapes its own way.
    static QString nombre_especial() { return QStringLiteral("HERRAJES \"EL <NORTE>\" & CIA\nBODEGA 2"); }

    // The columns of the real print data that only some providers read, on every row: VAT rate
    // code by rate, item number, seller, currency, counts.
    static void complete(QList<QVariantMap> &filas)
    {
        for (int i = 0; i < filas.size(); ++i) {
            QVariantMap &f = filas[i];
            const double iva = f.value("IVAPORC").toDouble();
            f["TARIFA"] = iva == 19 ? 2 : iva == 5 ? 1 : 0;
            f["ITEM"] = i + 1;
            f["NUMITEMS"] = int(filas.size());
            f["VENDEDOR"] = 1;
            f["NOMVENDEDOR"] = QStringLiteral("CAROLINA RESTREPO");
            f["TRM"] = 1.0;
            f["MONEDA"] = QStringLiteral("COP");
            f["CEL"] = QStringLiteral("3001112233");
            f["ANTICIPO"] = 0.0;
            f["DIRECCION"] = QStringLiteral("CARRERA 52 # 10-33");
            f["CONTACTO"] = QStringLiteral("MARTHA GOMEZ");
        }
    }

    // The document values of the demo invoice with the expected rows.
    DocumentoFE documento(const QString &prefijo, const QString &proveedor, const QString &autorizacion) const
    {
        DocumentoFE d;
        d.id = id;
        d.prefijo = prefijo;
        d.numero = QStringLiteral("000101");
        d.proveedor = proveedor;
        d.contingencia = QStringLiteral("N");
        d.url_proveedor = server->url(QStringLiteral("/"));
        d.punto_venta = QStringLiteral("1");
        d.datos = filas(prefijo, autorizacion);
        return d;
    }

    // The invoices the demo returns refer to, as sent and coded: a return waits for its invoice's code.
    static QString codigo_factura_devuelta() { return QStringLiteral("5e1f").repeated(24); }
    void codifique_facturas_devueltas()
    {
        e.sql("UPDATE FACTURAS SET FACT_CUFE = ? WHERE COALESCE(TRIM(FACT_CUFE), '') = '' AND FACT_ID IN (SELECT DEVT_FACTID FROM "
              "DEVOLUCIONES_VENTAS WHERE DEVT_FACTID IS NOT NULL)",
              {codigo_factura_devuelta()});
    }

    // A hand-made expected document (its lines end in CR LF).
    static QString esperado(const QString &nombre)
    {
        QFile f(QStringLiteral(VELMORA_TEST_SUPPORT_DIR) + QStringLiteral("/../einvoice/datos/") + nombre);
        if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("(falta ") + nombre + QLatin1Char(')');
        return QString::fromUtf8(f.readAll());
    }

    static QJsonObject json(const QString &texto)
    {
        QJsonParseError e;
        const QJsonDocument d = QJsonDocument::fromJson(texto.toUtf8(), &e);
        if (e.error != QJsonParseError::NoError) qWarning("no JSON: %s", qPrintable(e.errorString()));
        return d.object();
    }

    QString codigo() const
    {
        return fdm->Velmora.scalar(QStringLiteral("SELECT FACT_CUFE FROM FACTURAS WHERE FACT_ID = ?"), {id.toLongLong()}).toString();
    }
    QString bloqueo() const
    {
        return fdm->Velmora.scalar(QStringLiteral("SELECT PTVT_BLOQFE FROM PUNTO_VENTA WHERE PTVT_ID = 1")).toString();
    }
    QString log() const
    {
        QFile f(ExchangeLog::path(FamiliaFE::facturas().archivo_log()));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // The opening of the demo invoice with sending asked for: the real print rows, the dispatch,
    // the path.
    ResultadoFE abra_factura()
    {
        ContextoFE c;
        c.id = id;
        c.enviar = true;
        TEnvioFE envio(FamiliaFE::facturas());
        return envio.abra(c);
    }
};

} // namespace proveedoresweb
