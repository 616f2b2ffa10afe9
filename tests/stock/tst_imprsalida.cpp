// The stock exit print on the demo company and its exit layout: the recorded page and the exit's
// own items, a real PDF read back with pdftotext, the labels PDF written unattended on every
// print, the e-mail to the exit's third party at an SMTP server with STARTTLS (exit PDF, labels
// PDF and extra file, recipients split on ";", the copy address not doubled, a refused login, no
// account, no address) and the print window through its keys and buttons.

#include "tests/support/capturaimpresion.h"
#include "tests/support/entorno.h"
#include "tests/support/testservers.h"
#include "platform/canvas.h"
#include "platform/httpclient.h"
#include "platform/windowregistry.h"
#include "printing/definicionformato.h"
#include "printing/sistemareporte.h"
#include "shell/principal.h"
#include "stock/imprsalida.h"
#include "stock/ui/imprsalida.h"

#include <QDialog>
#include <QJsonArray>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

using namespace testservers;

namespace {
// The first exit belongs to a third party that gets two e-mail addresses in initTestCase, the
// second to one inserted without an address, so mail can reach only the first.
const qint64 SALIDA = 701, SIN_CORREO = 702;
// The SMTP server is built with this password, so an account holding it logs in, and one holding
// another string is refused.
const QString kClave = QStringLiteral("Clave-Salidas-5521");

using Captura = CapturaImpresion;

// Reads a PDF back as text laid out as on the page. A missing tool, a run over 30 seconds or a
// non-zero exit code gives an empty string, so a check that some text is absent proves something
// only beside one that other text is present.
QString pdftotext(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

// The tests share one database, one SMTP server and the configuration, and they run in the order
// declared. What one test configures is still there for the next, so each sets the keys and the
// mail account it depends on, and compares copy and message counts with a value read just before
// the action.
class TstImprSalida : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<TestCa> ca;
    // Declared after the certificate authority it is built from, so it is destroyed first.
    std::unique_ptr<TestSmtpServer> smtp;


    // Writes an exit header and its three lines straight into the tables. Both exits carry the
    // same printed name and differ in number and tax id; the tax id is what links an exit to the
    // address its mail goes to.
    void salida(qint64 id, const QString &numero, const QString &nit)
    {
        // The prefix and the number are stored apart. Together they form the SA00000045 expected
        // in titles, subjects and file names.
        sql(QStringLiteral("INSERT INTO SALIDAS (SALI_ID, PREF_PRE, SALI_NUMERO, SALI_FECHA, BODE_COD, SALI_CONC, SALI_REFER, "
                           "SALI_NOMTERC, TERC_NIT, SALI_IMPTOS, SALI_ANULADO, SALI_OBS, SALI_USUARIO) VALUES (?, 'SA00', ?, "
                           "'2026-11-20', '01', 'CONSUMO OBRA NORTE', 'OT-88', 'DISTRIBUIDORA ANDINA S.A.S.', ?, 'N', 'N', "
                           "'Entregado al maestro de obra', 'ADMIN')"),
            {id, numero, nit});
        // Three lines chosen to differ: 3 x 1000 = 3000 with VAT 570, 4 x 2000 = 8000 with VAT
        // 1520 and a lot, and 2 x 500 = 1000 without VAT. The exit therefore adds up to 12000
        // before taxes, 2090 of VAT and 14090 in all, the figures the print and item tests expect.
        const struct
        {
            int item;
            const char *art, *lote;
            double cant, costo, iva;
        } l[] = {{1, "A000002", nullptr, 3, 1000, 19}, {2, "A000007", "L7A", 4, 2000, 19}, {3, "A000003", nullptr, 2, 500, 0}};
        for (const auto &x : l) {
            // The inner iva is the VAT amount and x.iva the percentage: for the second line, 8000
            // x 19 / 100 = 1520, stored with a line total of 9520.
            const double base = x.cant * x.costo, iva = base * x.iva / 100;
            // The description and unit come from the article's own row. An article code that isn't
            // in ARTICULO would insert no line and raise no error, and the totals would then fall
            // short.
            sql(QStringLiteral("INSERT INTO SALIDAS_DETALLE (SALI_ID, SADE_ITEM, SADE_CODBAR, ARTI_COD, SADE_DESC, BODE_COD, SADE_CANT, "
                               "SADE_UNIDAD, SADE_FACTOR, SADE_LOTE, SADE_COSTO, SADE_IVAPORC, SADE_IVAMONTO, SADE_TOTAL, SADE_OBS) "
                               "SELECT ?, ?, ARTI_COD, ARTI_COD, ARTI_DES, '01', ?, ARTI_UNIDAD, 1, ?, ?, ?, ?, ?, ? FROM ARTICULO "
                               "WHERE ARTI_COD = ?"),
                {id, x.item, x.cant, x.lote ? QVariant(QLatin1String(x.lote)) : QVariant(), x.costo, x.iva, iva, base + iva,
                 QStringLiteral("nota %1").arg(x.item), QLatin1String(x.art)});
        }
    }
    // The copy count the database reports for a document of type 12, the same type number
    // printWindow looks up. Tests read it before and after an action to see whether a print was
    // counted.
    int copias(qint64 id) { return dm->Velmora.scalar(QStringLiteral("SELECT COPIAS FROM NRO_COPIA(12, ?)"), {id}).toInt(); }
    // Sets the sending account of the ADMIN user. The host and user stay fixed while the password
    // and sender address vary: an empty one of either makes the account incomplete, a wrong
    // password makes the login fail. The port isn't part of the account; it comes from the
    // configuration.
    void cuenta(const QString &clave, const QString &correo = QStringLiteral("bodega@velmora-demo.example"))
    {
        sql(QStringLiteral("UPDATE USUARIO SET USER_EMAIL = ?, USER_MAILSERVER = '127.0.0.1', USER_MAILUSER = 'bodega', "
                           "USER_MAILPASS = ? WHERE USER_COD = 'ADMIN'"),
            {correo, clave});
    }
    // Turns the labels PDF on or off for the prints that follow. An ImprSalida already loaded
    // follows the change too, as pdfAndLabels shows by switching it between two prints of one
    // object.
    void rotulos(bool si)
    {
        configure("INVENTARIO", "SALIDAS", "IMPRIMIR ROTULOS DE ARTICULOS MARCADOS PARA IMPRIMIR AL FACTURAR", si ? "SI" : "NO");
    }
    QString carpeta() const { return principal->Diraplicacion_silenciosa(); }

private slots:
    void initTestCase()
    {
        abra_entorno(30);
        salida(SALIDA, QStringLiteral("000045"), QStringLiteral("900123456"));
        sql(QStringLiteral("INSERT INTO TERCEROS (TERC_NIT, TERC_NOM) VALUES ('811000999', 'OBRAS DEL SUR LTDA')"));
        salida(SIN_CORREO, QStringLiteral("000046"), QStringLiteral("811000999"));
        // Two addresses in one field, separated by a semicolon and a space, so that the mail tests
        // see them split into two recipients.
        sql(QStringLiteral("UPDATE TERCEROS SET TERC_EMAIL = 'compras@andina.example; bodega@andina.example' "
                           "WHERE TERC_NIT = '900123456'"));
        // A000007, the article of the second line, is left out on purpose: the labels PDF must
        // show the other two and not this one.
        sql(QStringLiteral("UPDATE ARTICULO SET ARTI_IMPLABF = 'S' WHERE ARTI_COD IN ('A000002', 'A000003')"));
        // The tests that expect a count to rise by one run with this copy control on.
        configure("INVENTARIO", "DOCUMENTOS", "LLEVAR CONTROL DEL NUMERO DE VECES QUE SE IMPRIME UN DOCUMENTO.", "SI");
        ca = std::make_unique<TestCa>();
        // The server presents itself with the test authority, so that must exist first, and its
        // port is known only once it is built, which is why the port is configured afterwards.
        smtp = std::make_unique<TestSmtpServer>(*ca, QStringLiteral("bodega"), kClave);
        // The mail client has to accept a certificate of the test authority, which no system
        // bundle contains.
        env->setSetting(HttpClient::caBundleKey(), ca->caFile());
        configure("GENERAL", "GENERAL", "PUERTO TCP PARA ENVIO DE CORREO ELECTRONICO", QString::number(smtp->port()));
        configure("GENERAL", "GENERAL", "USAR SSL PARA ENVIO DE CORREO ELECTRONICO", "SI");
    }
    // Runs before each test and each data row, so dialog texts seen in a test are its own, and the
    // print dialog hook set by printWindow doesn't outlive it into another test.
    void init()
    {
        limpie_dialogos();
        SistemaReporte::dialogo_configuracion = nullptr;
    }
    void cleanupTestCase() { cierre_entorno(); }

    void printsOnTheDemoLayout()
    {
        Captura cap;
        ImprSalida p(dm->Velmora, SALIDA);
        p.cargue();
        p.preparar = Captura::a_vista;
        QCOMPARE(p.imprima(), TrabajoImpresion::Impreso);
        QCOMPARE(p.sistema().titulo_trabajo, QString::fromUtf8("Salida de mercancía No. SA00000045"));
        QStringList t;
        for (const auto &x : cap.paginas.texts()) t << x.text;
        // The list is searched for whole recorded texts, not for parts of them, so the prefix and
        // the number must each be printed as a separate item, and the amounts with exactly this
        // grouping and two decimals.
        for (const char *s : {"SALIDA DE MERCANCIA", "Tercero:", "SA00", "000045", "DISTRIBUIDORA ANDINA S.A.S.", "CONSUMO OBRA NORTE",
                              "OT-88", "TOTAL SALIDA", "12,000.00", "2,090.00", "14,090.00", "Entregado al maestro de obra"})
            QVERIFY2(t.contains(QString::fromUtf8(s)), s);
        QVERIFY(dialogs->texts().isEmpty());
    }

    // A row number from 0 up asks for a line item of the exit, and -1 for a header item. The type
    // is checked along with the text, because a plain number and a money value can carry the same
    // text.
    void exitItems_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<int>("fila");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("cost is a plain number") << "COSTO" << 1 << int(Valor::Numero) << "2000.0000";
        QTest::newRow("line total before taxes") << "TOTAL" << 1 << int(Valor::Moneda) << "8000.0000";
        QTest::newRow("line total as stored") << "TOTAL ITEM" << 1 << int(Valor::Moneda) << "9520.0000";
        QTest::newRow("line observation") << "OBS ITEM" << 2 << int(Valor::Texto) << "nota 3";
        // The trailing space is part of the name being asked for. An unknown name yields an empty
        // value of type Nada, not an error.
        QTest::newRow("the entry's line number is unknown") << "ITEM " << 0 << int(Valor::Nada) << "";
        QTest::newRow("lot") << "LOTE" << 1 << int(Valor::Texto) << "L7A";
        // The sum over the lines, 570 + 1520 + 0 = 2090.
        QTest::newRow("VAT of the exit") << "IVA TOTAL" << -1 << int(Valor::Numero) << "2090.0000";
        QTest::newRow("total with VAT") << "TOTAL MAS IVA" << -1 << int(Valor::Numero) << "14090.0000";
        QTest::newRow("transfer's own name unknown") << "TOTAL IVA" << -1 << int(Valor::Nada) << "";
    }
    void exitItems()
    {
        QFETCH(QString, nombre);
        QFETCH(int, fila);
        QFETCH(int, tipo);
        QFETCH(QString, esperado);
        ImprSalida p(dm->Velmora, SALIDA);
        p.cargue();
        ContextoImpresion c;
        // A header item has no row, so -1 becomes 0 and the context still points at an existing
        // line.
        c.fila = std::max(fila, 0);
        const Valor v = fila < 0 ? p.encabezado(nombre, c) : p.detalle(nombre, c);
        QCOMPARE(int(v.tipo), tipo);
        QCOMPARE(v.texto, esperado);
        // The lot's expiry in the line's warehouse comes with the row.
        if (nombre == QLatin1String("LOTE")) QVERIFY(!p.detalle(QStringLiteral("LOTE VENCE"), c).texto.isEmpty());
    }

    // PDF mode writes the file without any dialog; with the labels key on, every print also
    // writes the labels PDF of the marked articles; with it off, none.
    void pdfAndLabels()
    {
        ImprSalida p(dm->Velmora, SALIDA);
        p.carpeta = carpeta();
        p.cargue();
        // A labels file left by an earlier run would make the check that none is written fail.
        QFile::remove(p.archivo_rotulos());
        // Naming a target file is what switches the print to PDF.
        p.archivo_pdf = p.archivo_salida();
        QVERIFY(p.archivo_salida().endsWith(QStringLiteral("SalSA00000045.PDF")));
        rotulos(false);
        QCOMPARE(p.imprima(), TrabajoImpresion::Impreso);
        QVERIFY(pdftotext(p.archivo_salida()).contains(QStringLiteral("SALIDA DE MERCANCIA")));
        QVERIFY(!QFile::exists(p.archivo_rotulos()));
        rotulos(true);
        const int antes = copias(SALIDA);
        QCOMPARE(p.imprima(), TrabajoImpresion::Impreso);
        QCOMPARE(copias(SALIDA), antes + 1);
        QVERIFY(p.archivo_rotulos().endsWith(QStringLiteral("artsaSA00000045.PDF")));
        const QString r = pdftotext(p.archivo_rotulos());
        // Finding the two marked articles also proves the PDF was readable, without which the
        // absence of A000007 below would mean nothing.
        QVERIFY2(r.contains(QStringLiteral("A000002")) && r.contains(QStringLiteral("A000003")), qPrintable(r));
        QVERIFY(!r.contains(QStringLiteral("A000007")));
        QVERIFY(dialogs->texts().isEmpty());
        // The hand-overs the label engine read are cleared.
        QVERIFY(inv->id_salida().isEmpty());
        rotulos(false);
    }

    void mailWithLabelsAndExtraFile()
    {
        rotulos(true);
        cuenta(kClave);
        const QString extra = carpeta() + QStringLiteral("/condiciones.pdf");
        {
            // The inner block closes the file, so its bytes are on disk before the mail attaches
            // it.
            QFile f(extra);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("%PDF-1.4\n% condiciones\n%%EOF\n");
        }
        configure("INVENTARIO", "SALIDAS", "ARCHIVO PDF A ADJUNTAR A LAS SALIDAS CON ROTULOS DE ARTICULOS", extra);
        // The copy address equal to the recipients is not added again.
        configure("FACTURACION", "GENERAL", "DIRECCION DE CORREO ELECTRONICO PARA COPIAS DE ENVIO DE DOCUMENTOS",
                  "compras@andina.example; bodega@andina.example");
        ImprSalida p(dm->Velmora, SALIDA);
        p.carpeta = carpeta();
        p.cargue();
        // The count before the send is also the index of the message about to arrive, hence
        // parsed(antes) below and parsed(antes + 1) for the second send.
        const int antes = smtp->messageCount(), impresas = copias(SALIDA);
        QCOMPARE(p.correo(), EntregaDocumento::Resultado::Enviado);
        QCOMPARE(smtp->messageCount(), antes + 1);
        QCOMPARE(copias(SALIDA), impresas + 1);
        const QJsonObject m = smtp->parsed(antes);
        QCOMPARE(m[QStringLiteral("subject")].toString(), principal->nombre_compania + QString::fromUtf8("-Salida Mercancía No SA00000045"));
        QCOMPARE(m[QStringLiteral("from")].toString(), QStringLiteral("bodega@velmora-demo.example"));
        QCOMPARE(m[QStringLiteral("to")].toString(), QStringLiteral("compras@andina.example, bodega@andina.example"));
        QCOMPARE(m[QStringLiteral("cc")].toString(), QString());
        QVERIFY(m[QStringLiteral("body")].toString().startsWith(QString::fromUtf8("Adjunto salida de mercancía expedida a su nombre.\r\n\r\n"
                                                                             "________________________\r\nMensaje enviado")));
        QVERIFY(m[QStringLiteral("body")].toString().contains(QStringLiteral("www.velmora.co")));
        QStringList nombres;
        for (const auto &a : m[QStringLiteral("attachments")].toArray()) nombres << a.toObject()[QStringLiteral("name")].toString();
        // The order counts: the exit first, then its labels, then the extra file.
        QCOMPARE(nombres, QStringList({QStringLiteral("SalSA00000045.PDF"), QStringLiteral("artsaSA00000045.PDF"),
                                       QStringLiteral("condiciones.pdf")}));
        // A different copy address goes as copy.
        configure("FACTURACION", "GENERAL", "DIRECCION DE CORREO ELECTRONICO PARA COPIAS DE ENVIO DE DOCUMENTOS", "copias@velmora-demo.example");
        ImprSalida q(dm->Velmora, SALIDA);
        q.carpeta = carpeta();
        q.cargue();
        rotulos(false);
        QCOMPARE(q.correo(), EntregaDocumento::Resultado::Enviado);
        const QJsonObject m2 = smtp->parsed(antes + 1);
        QCOMPARE(m2[QStringLiteral("cc")].toString(), QStringLiteral("copias@velmora-demo.example"));
        // Without labels this time: the labels PDF of the earlier print is not sent again.
        QCOMPARE(m2[QStringLiteral("attachments")].toArray().size(), 1);
        // Each send says where it went.
        QCOMPARE(dialogs->texts(), QStringList({QStringLiteral("Correo enviado a compras@andina.example, bodega@andina.example."),
                                                QStringLiteral("Correo enviado a compras@andina.example, bodega@andina.example, "
                                                               "copias@velmora-demo.example.")}));
    }

    // A refused login: "ERROR: " and the message; the exit was printed to PDF and counted.
    // No account, or a third party without address: their message, nothing printed or counted.
    void mailFailures()
    {
        ImprSalida p(dm->Velmora, SALIDA);
        p.carpeta = carpeta();
        p.cargue();
        cuenta(QStringLiteral("otra-clave"));
        int antes = copias(SALIDA), recibidos = smtp->messageCount();
        QCOMPARE(p.correo(), EntregaDocumento::Resultado::Error);
        QVERIFY(dialogs->texts().last().startsWith(QStringLiteral("ERROR: ")));
        // The rejected password must not show up in the message the user sees.
        QVERIFY(!dialogs->texts().last().contains(QStringLiteral("otra-clave")));
        QCOMPARE(copias(SALIDA), antes + 1);
        QCOMPARE(smtp->messageCount(), recibidos);

        limpie_dialogos();
        cuenta(kClave, QString());
        // The refused send above left its PDF here. Removing it lets the check below prove that a
        // send without an account writes none.
        QFile::remove(p.archivo_salida());
        antes = copias(SALIDA);
        QCOMPARE(p.correo(), EntregaDocumento::Resultado::SinCuenta);
        // The row still holds a host and a user, but with no sender address the message leaves all
        // three parts blank.
        QCOMPARE(dialogs->texts().last(), QStringLiteral("Debe configurar una cuenta de correo para el usuario. mail: Host: User:"));
        QCOMPARE(copias(SALIDA), antes);
        QVERIFY(!QFile::exists(p.archivo_salida()));

        // A sender without a password: the message names the account but never its password.
        limpie_dialogos();
        cuenta(QString());
        QCOMPARE(p.correo(), EntregaDocumento::Resultado::SinCuenta);
        QCOMPARE(dialogs->texts().last(), QStringLiteral("Debe configurar una cuenta de correo para el usuario. "
                                                         "mail:bodega@velmora-demo.example Host:127.0.0.1 User:bodega"));
        QCOMPARE(copias(SALIDA), antes);

        limpie_dialogos();
        cuenta(kClave);
        ImprSalida s(dm->Velmora, SIN_CORREO);
        s.carpeta = carpeta();
        s.cargue();
        QCOMPARE(s.correo(), EntregaDocumento::Resultado::SinDestinatario);
        QCOMPARE(dialogs->texts().last(), QStringLiteral("Debe configurar una cuenta de correo para el usuario."));
        // An absolute zero works here because no test prints this exit.
        QCOMPARE(copias(SIN_CORREO), 0);
    }

    // The mail's port and copy address as the configuration holds them at the send, changed
    // there after the start and without reloading: a wrong port fails naming it, the right one
    // sends, and the new copy address gets its copy.
    void mailSettingsCountAtTheNextSend()
    {
        ImprSalida p(dm->Velmora, SALIDA);
        p.carpeta = carpeta();
        p.cargue();
        cuenta(kClave);
        // Writes the table directly instead of going through configure(), as a change made from
        // elsewhere would, so the send can't pass on a value already held in memory.
        auto puerto = [this](const QString &v) {
            sql(QStringLiteral("UPDATE CONFIGURACION SET CONF_VALOR = ? WHERE CONF_PROPIEDAD = "
                                           "'PUERTO TCP PARA ENVIO DE CORREO ELECTRONICO'"),
                            {v});
        };
        const int cerrado = closedPort();
        puerto(QString::number(cerrado));
        const int recibidos = smtp->messageCount();
        limpie_dialogos();
        QCOMPARE(p.correo(), EntregaDocumento::Resultado::Error);
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("ERROR: El servidor de correo 127.0.0.1:%1 no aceptó la conexión: "
                                                              "revise el servidor y el puerto de correo en la configuración.")
                                                   .arg(cerrado)});
        puerto(QString::number(smtp->port()));
        // Works whether or not the key already has a row, so the test doesn't depend on an earlier
        // one having configured the copy address.
        sql(QStringLiteral("UPDATE OR INSERT INTO CONFIGURACION VALUES ('FACTURACION', 'GENERAL', "
                                       "'DIRECCION DE CORREO ELECTRONICO PARA COPIAS DE ENVIO DE DOCUMENTOS', "
                                       "'auditoria@velmora-demo.example') MATCHING (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD)"));
        limpie_dialogos();
        QCOMPARE(p.correo(), EntregaDocumento::Resultado::Enviado);
        QCOMPARE(smtp->messageCount(), recibidos + 1);
        // The failed attempt delivered nothing, so the message just sent has the index read before
        // it.
        QCOMPARE(smtp->parsed(recibidos)[QStringLiteral("cc")].toString(), QStringLiteral("auditoria@velmora-demo.example"));
        QVERIFY2(dialogs->texts().value(0).endsWith(QStringLiteral(", auditoria@velmora-demo.example.")),
                 qPrintable(dialogs->texts().join('|')));
    }

    void printWindow()
    {
        Captura cap;
        configure("INVENTARIO", "GENERAL", "PREVISUALIZAR IMPRESION DE DOCUMENTOS", "SI");
        // Stands in for the print settings dialog: it prepares the report for the recorded preview
        // and returns true as if the user had accepted, so the test never waits for someone.
        SistemaReporte::dialogo_configuracion = [](SistemaReporte &s) { return Captura::a_vista(s), true; };
        // The designer's test print of a type-12 layout goes through this window.
        const auto *prueba = PruebaImpresion::tipo(12);
        QVERIFY(prueba && prueba->entrega);
        QCOMPARE(prueba->forma, QStringLiteral("Tfimprsalida"));
        QVERIFY(WindowRegistry::instance().contains(QStringLiteral("Tfimprsalida")));
        // Without an account F12 leaves the window open to print on paper; F2 prints and closes.
        cuenta(kClave, QString());
        // The exit's number is handed over through this shared field. The window takes it when it
        // is created and empties it, so it has to be set again before the second window below.
        inv->id_salida() = QString::number(SALIDA);
        std::unique_ptr<QWidget> w(WindowRegistry::instance().create(QStringLiteral("Tfimprsalida")));
        auto *f = qobject_cast<Tfimprsalida *>(w.get());
        QVERIFY(f);
        QVERIFY(inv->id_salida().isEmpty());
        QCOMPARE(f->windowTitle(), QStringLiteral("Imprimir salida"));
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        QVERIFY(!f->lEnviando->isVisible());
        f->bEmail->click();
        QVERIFY(f->isVisible());
        QVERIFY(!f->lEnviando->isVisible());
        QTest::keyClick(f, Qt::Key_F2);
        QVERIFY(!f->isVisible());
        QCOMPARE(f->result(), int(QDialog::Accepted));
        // One preview in all: the e-mail attempt without an account printed nothing, and only F2
        // did.
        QCOMPARE(cap.vistas, 1);
        // With an account F12 mails, and the e-mail's own print closes the window.
        cuenta(kClave);
        inv->id_salida() = QString::number(SALIDA);
        Tfimprsalida g;
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const int antes = smtp->messageCount();
        QTest::keyClick(&g, Qt::Key_F12);
        QCOMPARE(smtp->messageCount(), antes + 1);
        QVERIFY(!g.isVisible());
        // Puts the shared preview key back to off.
        configure("INVENTARIO", "GENERAL", "PREVISUALIZAR IMPRESION DE DOCUMENTOS", "NO");
    }
};

QTEST_MAIN(TstImprSalida)
#include "tst_imprsalida.moc"
