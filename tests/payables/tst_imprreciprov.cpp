// The provisional-receipt print on real databases: its documents and then its means of payment
// each counted from the layout's position (the closing below the payments), the print dialog's
// waiting key (three F2, three copies, three counts), the branch's or the company's data, no
// layout or a cancelled options dialog counting nothing, and "F12:Email" through a real SMTP
// server on 127.0.0.1 (one message with the PDF, its copy counted as every printed copy is; a
// refused connection shows the error, the PDF printed before it still counted).

#include "tests/support/entorno.h"
#include "tests/support/testservers.h"
#include "payables/dmcja.h"
#include "payables/imprreciprov.h"
#include "payables/ui/imprreciprov.h"
#include "platform/canvas.h"
#include "platform/httpclient.h"
#include "platform/windowregistry.h"
#include "printing/formato.h"
#include "printing/sistemareporte.h"
#include "shell/tipodocumento.h"

#include <QJsonArray>
#include <QTcpServer>
#include <QtTest>

using namespace testservers;

namespace {
const QString kClaveCorreo = QStringLiteral("Clave-Caja-6510");

DatoFormato dato(const QString &nombre, int x, int y, const QString &repite = QStringLiteral("N"), const QString &liquida = QStringLiteral("N"),
                 const QString &posyvar = QStringLiteral("N"))
{
    DatoFormato d;
    d.dato = nombre;
    d.posx = x;
    d.posy = y;
    d.lon = 40;
    d.repite = repite;
    d.liquida = liquida;
    d.posyvar = posyvar;
    return d;
}
} // namespace

class TstImprReciprov : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmcja> cja;
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<TestSmtpServer> smtp;
    QList<RecordingCanvas> corridas;

    void formato(int nroitems, QList<DatoFormato> datos)
    {
        Formato f;
        f.tipo = 65;
        f.prefijo = QStringLiteral("RP");
        f.nroitems = nroitems;
        f.paginas = QStringLiteral("S");
        f.entrelinea = 40;
        f.font = QStringLiteral("Arial");
        f.fsize = 9;
        f.papelan = 8.5;
        f.papelal = 11;
        for (int i = 0; i < datos.size(); ++i) datos[i].item = i + 1;
        f.datos = datos;
        f.grabe(dm->Velmora);
    }
    int copias() { return dm->Velmora.scalar(QStringLiteral("SELECT COPIAS FROM NRO_COPIA(65, 79651)")).toInt(); }
    std::unique_ptr<ImprReciprov> impresion()
    {
        auto p = std::make_unique<ImprReciprov>(dm->Velmora, 79651);
        p->carpeta = env->appDir();
        p->cargue();
        p->preparar = [](SistemaReporte &s) { s.destino_predeterminado = SistemaReporte::Vista; };
        return p;
    }
    static QStringList textos(const RecordingCanvas &c, int pagina)
    {
        QStringList r;
        for (const auto &t : c.textsOnPage(pagina)) r << t.text;
        return r;
    }

private slots:
    void initTestCase()
    {
        abra_entorno(10, true);
        cja = std::make_unique<Tfdmcja>();
        SistemaReporte::vista_previa = [this](SistemaReporte &, RecordingCanvas &r) { corridas << r; };
        ca = std::make_unique<TestCa>();
        smtp = std::make_unique<TestSmtpServer>(*ca, QStringLiteral("caja"), kClaveCorreo);
        env->setSetting(HttpClient::caBundleKey(), ca->caFile());
        sql("UPDATE USUARIO SET USER_EMAIL = 'caja@velmora-demo.example', USER_MAILSERVER = '127.0.0.1', "
            "USER_MAILUSER = 'caja', USER_MAILPASS = ? WHERE USER_COD = 'ADMIN'",
            {kClaveCorreo});
        configure("GENERAL", "GENERAL", "PUERTO TCP PARA ENVIO DE CORREO ELECTRONICO", QString::number(smtp->port()));
        configure("GENERAL", "GENERAL", "USAR SSL PARA ENVIO DE CORREO ELECTRONICO", "SI");
        configure("CAJA", "DOCUMENTOS", "LLEVAR CONTROL DEL NUMERO DE VECES QUE SE IMPRIME UN DOCUMENTO.", "SI");
        // Three documents paid and two means of payment, each with a number of its own.
        for (int i = 2; i <= 3; ++i)
            sql("INSERT INTO RECIBO_PROVISIONAL_DETALLE (RCPR_ID, RPDE_ITEM, RPDE_TIPODOC, RPDE_IDDOC, RPDE_NUMDOC, RPDE_ABONO) "
                "VALUES (79651, ?, 31, 79003, ?, 1)",
                {i, QStringLiteral("D%1").arg(i)});
        sql("UPDATE RECIBO_PROVISIONAL_DETALLE SET RPDE_NUMDOC = 'D1' WHERE RCPR_ID = 79651 AND RPDE_ITEM = 1");
        sql("UPDATE RECIBO_PROVISIONAL_PAGO SET RPPA_NUMERO = 'P' || RPPA_ITEM WHERE RCPR_ID = 79651");
    }
    void init()
    {
        limpie_dialogos();
        corridas.clear();
        fdm->sucursal = 0;
        formato(2, {dato(QStringLiteral("NOMBRE COMPANIA"), 100, 60), dato(QStringLiteral("DIR COMPANIA"), 100, 100),
                    dato(QStringLiteral("TELS COMPANIA"), 100, 140),
                    dato(QStringLiteral("DOCUMENTO NUMERO"), 100, 500, QStringLiteral("S")),
                    dato(QStringLiteral("PAGO NUMERO"), 700, 500, QStringLiteral("S")),
                    dato(QStringLiteral("CONCEPTO"), 1000, 500, QStringLiteral("N"), QStringLiteral("S"), QStringLiteral("S"))});
    }
    void cleanupTestCase()
    {
        smtp.reset();
        SistemaReporte::vista_previa = nullptr;
        cja.reset();
        cierre_entorno();
    }

    // Two lines a page: D1 and D2 on page 1, D3 on page 2; the payments' pass starts again at
    // the layout's line there (P1 level with D3), and the closing concept follows two lines on.
    void pasadaDePagos()
    {
        auto p = impresion();
        QCOMPARE(p->imprima(), TrabajoImpresion::Impreso);
        const RecordingCanvas &c = corridas.last();
        QCOMPARE(c.pageCount(), 2);
        QCOMPARE(c.find(QStringLiteral("D3")).page, 2);
        const auto p1 = c.find(QStringLiteral("P1")), p2 = c.find(QStringLiteral("P2"));
        QCOMPARE(p1.page, 2);
        QCOMPARE(p1.y, c.find(QStringLiteral("D3")).y);
        QCOMPARE(p2.page, 2);
        const auto cierre = c.find(QStringLiteral("ABONO FACTURA FE00090003"));
        QCOMPARE(cierre.page, 2);
        QVERIFY(qAbs((cierre.y - p1.y) - 2 * (p2.y - p1.y)) < 1e-6);
        QCOMPARE(p->sistema().titulo_trabajo, QStringLiteral("Recibo provisional No. RP090001"));
    }

    // The company's name, address and phones, or the user's branch's.
    void companiaOSucursal_data()
    {
        QTest::addColumn<int>("sucursal");
        QTest::addColumn<QStringList>("esperados");
        QTest::newRow("company") << 0 << QStringList{principal->nombre_compania};
        QTest::newRow("branch") << 7 << QStringList{QStringLiteral("AGENCIA ENVIGADO"), QStringLiteral("CRA 43 # 38-10"), QStringLiteral("3314455")};
    }
    void companiaOSucursal()
    {
        QFETCH(int, sucursal);
        QFETCH(QStringList, esperados);
        sql("UPDATE OR INSERT INTO SUCURSALES (SUCU_ID, SUCU_NOMBRE, SUCU_DIRECCION, SUCU_TELEFONOS) "
            "VALUES (7, 'AGENCIA ENVIGADO', 'CRA 43 # 38-10', '3314455') MATCHING (SUCU_ID)");
        fdm->sucursal = sucursal;
        auto p = impresion();
        QCOMPARE(p->imprima(), TrabajoImpresion::Impreso);
        const QStringList t = textos(corridas.last(), 1);
        for (const QString &e : esperados) QVERIFY2(t.contains(e), qPrintable(e));
        if (sucursal) QVERIFY(!t.contains(principal->nombre_compania));
    }

    // With the waiting key three F2 in the dialog print three copies and count three; without it
    // the dialog closes after one.
    void esperaDeCopias_data()
    {
        QTest::addColumn<QString>("espera");
        QTest::addColumn<int>("pulsaciones");
        QTest::newRow("waits") << QStringLiteral("SI") << 3;
        QTest::newRow("closes") << QStringLiteral("NO") << 1;
    }
    void esperaDeCopias()
    {
        QFETCH(QString, espera);
        QFETCH(int, pulsaciones);
        configure("CAJA", "DOCUMENTOS", "ESPERAR PARA IMPRIMIR VARIAS COPIAS DEL DOCUMENTO", espera);
        const int antes = copias();
        QVERIFY(TipoDocumento::de(65).entregue_impresion(79651));
        auto w = std::unique_ptr<Tfimprreciprov>(
            qobject_cast<Tfimprreciprov *>(WindowRegistry::instance().create(QStringLiteral("Tfimprreciprov"))));
        QVERIFY(w && w->impresion());
        QVERIFY(TipoDocumento::de(65).id().isEmpty());
        w->impresion()->preparar = [](SistemaReporte &s) { s.destino_predeterminado = SistemaReporte::Vista; };
        w->show();
        for (int i = 0; i < pulsaciones; ++i) {
            QVERIFY(w->isVisible());
            QTest::keyClick(w.get(), Qt::Key_F2);
        }
        QCOMPARE(corridas.size(), pulsaciones);
        QCOMPARE(copias(), antes + pulsaciones);
        QCOMPARE(w->isVisible(), espera == QLatin1String("SI"));
        configure("CAJA", "DOCUMENTOS", "ESPERAR PARA IMPRIMIR VARIAS COPIAS DEL DOCUMENTO", "NO");
    }

    // No layout: the message, nothing printed, no copy; a print cancelled in the options dialog
    // counts none either.
    void sinCopia()
    {
        const int antes = copias();
        sql("DELETE FROM FORMATO_DATOS WHERE TIDO_COD = 65 AND PREF_PRE = 'RP'");
        sql("DELETE FROM FORMATOS WHERE TIDO_COD = 65 AND PREF_PRE = 'RP'");
        auto p = impresion();
        QCOMPARE(p->imprima(), TrabajoImpresion::SinFormato);
        QCOMPARE(dialogs->texts(), QStringList{QString::fromUtf8("No se encontró el formato de impresión.")});
        QVERIFY(corridas.isEmpty());
        QCOMPARE(copias(), antes);

        init();
        configure(fdm->modulo, "GENERAL", "PREVISUALIZAR IMPRESION DE DOCUMENTOS", "SI");
        SistemaReporte::dialogo_configuracion = [](SistemaReporte &) { return false; };
        auto q = impresion();
        q->preparar = nullptr;
        QCOMPARE(q->imprima(), TrabajoImpresion::Cancelado);
        SistemaReporte::dialogo_configuracion = nullptr;
        configure(fdm->modulo, "GENERAL", "PREVISUALIZAR IMPRESION DE DOCUMENTOS", "NO");
        QCOMPARE(copias(), antes);
    }

    // "F12:Email": one message to the third party with the receipt's PDF, printed and counted as a
    // copy before the mail goes; a refused connection gives a clear message after that copy.
    void correo()
    {
        const int antes = copias();
        const int mensajes = smtp->messageCount();
        auto p = impresion();
        p->preparar = nullptr;
        QCOMPARE(p->correo(), EntregaDocumento::Resultado::Enviado);
        QCOMPARE(smtp->messageCount(), mensajes + 1);
        const QJsonObject m = smtp->parsed(mensajes);
        QCOMPARE(m[QStringLiteral("to")].toString(), QStringLiteral("compras@tornillofeliz.example"));
        QVERIFY(m[QStringLiteral("subject")].toString().endsWith(QStringLiteral("-RECIBO PROVISIONAL")));
        const QJsonArray a = m[QStringLiteral("attachments")].toArray();
        QCOMPARE(a.size(), 1);
        QCOMPARE(a[0].toObject()[QStringLiteral("name")].toString(), QStringLiteral("Recibo provisionalRP090001.PDF"));
        QCOMPARE(copias(), antes + 1);

        QTcpServer cerrado;
        QVERIFY(cerrado.listen(QHostAddress::LocalHost));
        const int puerto = cerrado.serverPort();
        cerrado.close();
        configure("GENERAL", "GENERAL", "PUERTO TCP PARA ENVIO DE CORREO ELECTRONICO", QString::number(puerto));
        limpie_dialogos();
        QCOMPARE(p->correo(), EntregaDocumento::Resultado::Error);
        configure("GENERAL", "GENERAL", "PUERTO TCP PARA ENVIO DE CORREO ELECTRONICO", QString::number(smtp->port()));
        QCOMPARE(dialogs->texts().size(), 1);
        QVERIFY(dialogs->texts().first().startsWith(QStringLiteral("ERROR: ")));
        QCOMPARE(smtp->messageCount(), mensajes + 1);
        QCOMPARE(copias(), antes + 2);
    }
};

QTEST_MAIN(TstImprReciprov)
#include "tst_imprreciprov.moc"
