// The disbursement print on real databases: the layout of a bank payment (the cheque's, "0000"
// after F10) and of a cash one, the extra cheque in two runs with one copy count and its own PDF
// file, five row sources side by side over three pages with the page total, an empty number as
// zero, the cheque's amount in words padded with "*".

#include "tests/support/entorno.h"
#include "tests/support/testservers.h"
#include "platform/httpclient.h"
#include "payables/dmcja.h"
#include "payables/impregreso.h"
#include "platform/canvas.h"
#include "printing/formato.h"
#include "printing/sistemareporte.h"

#include <QFile>
#include <QJsonArray>
#include <QGuiApplication>
#include <QtTest>

using namespace testservers;

namespace {
// The same constant goes to the mail server's account and to the user's USER_MAILPASS. The two
// must stay equal or the login, and with it the mailing check, fails.
const QString kClaveCorreo = QStringLiteral("Clave-Tesoreria-4410");

// Builds one layout field without its item number, which formato() assigns later. A nullopt length
// leaves lon unset, as the amount fields here do; "S" in repite marks a field printed once per
// row, "N" one printed outside the rows.
DatoFormato dato(const QString &nombre, int x, int y, std::optional<int> lon = 40, const QString &repite = QStringLiteral("N"),
                 const QString &formato = QString())
{
    DatoFormato d;
    d.dato = nombre;
    d.posx = x;
    d.posy = y;
    d.lon = lon;
    d.repite = repite;
    d.formato = formato;
    return d;
}
} // namespace

// The slots share one database and run in the order they are declared. chequeAdicional needs the
// layouts stored by initTestCase, while fuentesYPaginas replaces the 62 "CE" layout and leaves its
// added rows and changed amounts on disbursement 2. A new case that reads that disbursement as
// first loaded must therefore stand before it.
class TstImprEgreso : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmcja> cja;
    // Declared before smtp, which is built from it, so that member destruction, which goes in
    // reverse order, removes the server first.
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<TestSmtpServer> smtp;
    // One recorded canvas for each run sent to the preview, in printing order. init() empties it,
    // so a case sees just its own runs.
    QList<RecordingCanvas> corridas;

    // Stores a layout of 10 lines a page that may go on to further pages. The fields come by value
    // because they are numbered 1, 2, 3 in the order given before saving. Several cases save type
    // 62 with "CE" again and rely on the latest fields being the ones printed.
    void formato(int tipo, const QString &pref, QList<DatoFormato> datos)
    {
        Formato f;
        f.tipo = tipo;
        f.prefijo = pref;
        f.nroitems = 10;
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
    // The type and the id are fixed in the query, so this count serves disbursement 2 alone.
    // Callers compare it with an earlier reading instead of expecting an absolute number.
    int copias() { return dm->Velmora.scalar(QStringLiteral("SELECT COPIAS FROM NRO_COPIA(62, 2)")).toInt(); }
    // Page numbers start at 1, which leaves 0 free to mean the texts of the whole run.
    QStringList textos(const RecordingCanvas &c, int pagina = 0)
    {
        QStringList r;
        for (const auto &t : pagina ? c.textsOnPage(pagina) : c.texts()) r << t.text;
        return r;
    }

private slots:
    void initTestCase()
    {
        abra_entorno(10, true);
        cja = std::make_unique<Tfdmcja>();
        // The preview hook keeps a copy of each canvas instead of showing it. It captures this
        // object, so cleanupTestCase has to clear it.
        SistemaReporte::vista_previa = [this](SistemaReporte &, RecordingCanvas &r) { corridas << r; };
        formato(62, QStringLiteral("CE"), {dato(QStringLiteral("TERCERO NOMBRE"), 100, 100), dato(QStringLiteral("TOTAL EGRESO"), 1400, 150, std::nullopt)});
        // The cheque's number is on this layout and not on the disbursement's, which lets
        // chequeAdicional tell the second run from the first.
        formato(72, QStringLiteral("CH"), {dato(QStringLiteral("BENEFICIARIO MOV. BANCO"), 100, 100), dato(QStringLiteral("NUMERO MOV. BANCO"), 100, 150)});
        formato(72, QStringLiteral("0000"), {dato(QStringLiteral("CONCEPTO MOV. BANCO"), 100, 100)});
        ca = std::make_unique<TestCa>();
        smtp = std::make_unique<TestSmtpServer>(*ca, QStringLiteral("tesoreria"), kClaveCorreo);
        // The mail server is created from the test's own authority, so that authority's file is
        // set as the bundle before any mail is sent.
        env->setSetting(HttpClient::caBundleKey(), ca->caFile());
        sql("UPDATE USUARIO SET USER_EMAIL = 'tesoreria@velmora-demo.example', USER_MAILSERVER = '127.0.0.1', "
            "USER_MAILUSER = 'tesoreria', USER_MAILPASS = ? WHERE USER_COD = 'ADMIN'",
            {kClaveCorreo});
        // The port is read from the running server, so this has to come after its creation.
        configure("GENERAL", "GENERAL", "PUERTO TCP PARA ENVIO DE CORREO ELECTRONICO", QString::number(smtp->port()));
        configure("GENERAL", "GENERAL", "USAR SSL PARA ENVIO DE CORREO ELECTRONICO", "SI");
    }
    void init()
    {
        limpie_dialogos();
        corridas.clear();
    }
    void cleanupTestCase()
    {
        smtp.reset();
        SistemaReporte::vista_previa = nullptr;
        cja.reset();
        cierre_entorno();
    }

    // The layout: the bank's cheque layout when the setting asks for it and the payment is from
    // the bank, "0000" of that type after F10, the disbursement's own for cash.
    void formatoElegido_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("cheque");
        QTest::addColumn<bool>("base");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("prefijo");
        const QString si = QStringLiteral("SI"), no = QStringLiteral("NO");
        QTest::newRow("cheque") << 2 << si << false << 72 << QStringLiteral("CH");
        QTest::newRow("cheque F10") << 2 << si << true << 72 << QStringLiteral("0000");
        // With the setting off, even a bank payment keeps type 62 and the disbursement's own
        // prefix.
        QTest::newRow("sin ajuste") << 2 << no << false << 62 << QStringLiteral("CE");
        // The setting alone is not enough: it is on here, but the payment is cash, so the choice
        // stays at 62.
        QTest::newRow("efectivo") << 1 << si << false << 62 << QStringLiteral("CE");
        // The base flag changes the prefix and leaves the type alone: 62 "CE" becomes 62 "0000",
        // just as 72 "CH" becomes 72 "0000" above.
        QTest::newRow("efectivo F10") << 1 << no << true << 62 << QStringLiteral("0000");
    }
    void formatoElegido()
    {
        QFETCH(int, id);
        QFETCH(QString, cheque);
        QFETCH(bool, base);
        QFETCH(int, tipo);
        QFETCH(QString, prefijo);
        configure("CAJA", "EGRESOS", "IMPRIMIR CON FORMATO DEL CHEQUE SI EL PAGO ES DEL BANCO", cheque);
        ImprEgreso e(dm->Velmora, id);
        e.cargue();
        e.prefijo_base = base;
        // Checks the choice alone; nothing is printed, so no layout has to exist for the pair
        // returned.
        QCOMPARE(e.formato_elegido(), (QPair<int, QString>{tipo, prefijo}));
    }

    // The extra cheque of the configured account: a second run on the bank's cheque layout, one
    // copy counted, and in PDF mode a file of its own beside the disbursement's.
    void chequeAdicional()
    {
        // Must be off here: with it on, the first run would itself take the cheque layout and the
        // two runs could not be told apart.
        configure("CAJA", "EGRESOS", "IMPRIMIR CON FORMATO DEL CHEQUE SI EL PAGO ES DEL BANCO", "NO");
        configure("CAJA", "EGRESOS", "CODIGO DE LA CUENTA DEL BANCO PARA IMPRESION ADICIONAL DE CHEQUE", "01");
        // The copy comparisons below depend on this control being on.
        configure("CAJA", "DOCUMENTOS", "LLEVAR CONTROL DEL NUMERO DE VECES QUE SE IMPRIME UN DOCUMENTO.", "SI");
        const int antes = copias();
        ImprEgreso e(dm->Velmora, 2);
        e.carpeta = env->appDir();
        e.cargue();
        // Sends the runs to the preview, where the hook records them.
        e.preparar = [](SistemaReporte &s) { s.destino_predeterminado = SistemaReporte::Vista; };
        QCOMPARE(e.imprima(), TrabajoImpresion::Impreso);
        QCOMPARE(corridas.size(), 2);
        QVERIFY(textos(corridas[0]).contains(QStringLiteral("FERRETERIA EL TORNILLO FELIZ S.A.S.")));
        QVERIFY(textos(corridas[1]).contains(QStringLiteral("0045001")));
        // The count goes up per call to imprima(), not per run: two canvases, one copy.
        QCOMPARE(copias(), antes + 1);
        // The preview destination is dropped so that the PDF path set next decides where the
        // output goes.
        e.preparar = nullptr;
        e.archivo_pdf = e.archivo_egreso();
        QCOMPARE(e.imprima(), TrabajoImpresion::Impreso);
        // The order matters: the disbursement's file comes first and the cheque's second, and the
        // attachment check below expects the cheque at index 1.
        QCOMPARE(e.archivos(), (QStringList{e.archivo_egreso(), e.archivo_cheque()}));
        QVERIFY(QFile::exists(e.archivo_egreso()) && QFile::exists(e.archivo_cheque()));
        QVERIFY(e.archivo_egreso().endsWith(QStringLiteral("/Tesoreria/EgresoCE0000002.PDF")));
        QCOMPARE(copias(), antes + 2);
        // Mailed to the beneficiary with both files.
        const int mensajes = smtp->messageCount();
        QCOMPARE(e.correo(), EntregaDocumento::Resultado::Enviado);
        QCOMPARE(smtp->messageCount(), mensajes + 1);
        // The count taken before sending is also the zero-based index of the new message: with 0
        // messages before, the new one is at 0.
        const QJsonObject m = smtp->parsed(mensajes);
        QCOMPARE(m[QStringLiteral("to")].toString(), QStringLiteral("compras@tornillofeliz.example"));
        QVERIFY(m[QStringLiteral("subject")].toString().endsWith(QStringLiteral(" - COMPROBANTE DE EGRESO")));
        QVERIFY(m[QStringLiteral("body")].toString().startsWith(QStringLiteral("SEÑORES:\r\nFERRETERIA EL TORNILLO FELIZ S.A.S.\r\n")));
        // The disbursement's body is its own: no program footer after it.
        QVERIFY(!m[QStringLiteral("body")].toString().contains(QStringLiteral("Mensaje enviado automáticamente")));
        const QJsonArray a = m[QStringLiteral("attachments")].toArray();
        QCOMPARE(a.size(), 2);
        QCOMPARE(a[1].toObject()[QStringLiteral("name")].toString(), QStringLiteral("EgresoCE0000002-Cheque.PDF"));
        // Left set, the account would add a cheque run to the next print of disbursement 2, and
        // corridas.last() in fuentesYPaginas would then be the cheque instead of the disbursement.
        configure("CAJA", "EGRESOS", "CODIGO DE LA CUENTA DEL BANCO PARA IMPRESION ADICIONAL DE CHEQUE", "");
        configure("CAJA", "DOCUMENTOS", "LLEVAR CONTROL DEL NUMERO DE VECES QUE SE IMPRIME UN DOCUMENTO.", "NO");
    }

    // 23 documents, 2 payments and 5 voucher lines at 10 lines a page: three pages, the payments
    // and voucher lines beside the first documents, "PAGINAS TOTALES" 3; an empty number prints
    // 0.00; the cheque's amount of 1000 in words is padded with "*" to 255 characters.
    void fuentesYPaginas()
    {
        // Adds items 2 to 23, numbered D2 to D23; with the existing item 1, renamed D1 below, that
        // makes 23 documents.
        for (int i = 2; i <= 23; ++i)
            sql("INSERT INTO EGRESOS_DETALLE (EGRE_ID, EGDE_ITEM, EGDE_TIPODOC, EGDE_IDDOC, EGDE_PREFIJO, EGDE_NUMERO, EGDE_ABONO) "
                "VALUES (2, ?, 21, 1, 'FC', ?, 1)",
                {i, QStringLiteral("D%1").arg(i)});
        // The NULL withholding is the empty number under test. With format "2" it has to print as
        // 0.00 on D1's line.
        sql("UPDATE EGRESOS_DETALLE SET EGDE_NUMERO = 'D1', EGDE_RCREE = NULL WHERE EGRE_ID = 2 AND EGDE_ITEM = 1");
        // A second payment, in cash, joins the bank payment the disbursement already has. Its
        // amount of 5 is easy to find as a text of its own.
        sql("INSERT INTO EGRESOS_CAJA (EGRE_ID, EGCA_ITEM, CAJA_ID, FOPA_ID, EGCA_MONTO) VALUES (2, 1, 3, 1, 5)");
        sql("UPDATE EGRESOS_BANCO SET EGBC_MONTO = 1000 WHERE EGRE_ID = 2");
        // The last two values, 62 and 2, tie the voucher to this disbursement; without them its
        // lines would not be a source of the print.
        sql("INSERT INTO COMPROBANTE_ENCABEZADO (ENCO_CONSEC, TICO_COD, PRCO_PREF, ENCO_NUMERO, ENCO_FECHA, ENCO_TIPOREF, ENCO_IDREF) "
            "VALUES (96201, 'CE', '01', '096201', '20260312', 62, 2)");
        const QStringList cuentas = {QStringLiteral("110505"), QStringLiteral("111005"), QStringLiteral("220505"),
                                     QStringLiteral("236540"), QStringLiteral("143505")};
        // Items count from 1 and the list from 0, hence i - 1. Item 5 gets 143505, the account
        // looked up on page 1 below.
        for (int i = 1; i <= 5; ++i)
            sql("INSERT INTO COMPROBANTE_DETALLE (ENCO_CONSEC, CODE_ITEM, CUEN_COD, CODE_DEBITO, CODE_CREDITO) VALUES (96201, ?, ?, 1, 0)",
                {i, cuentas.at(i - 1)});
        formato(62, QStringLiteral("CE"),
                {dato(QStringLiteral("PAGINAS TOTALES"), 1300, 60, 4), dato(QStringLiteral("DOCUMENTO NUMERO"), 100, 500, 10, QStringLiteral("S")),
                 dato(QStringLiteral("DOCUMENTO RETECREE"), 700, 500, std::nullopt, QStringLiteral("S"), QStringLiteral("2")),
                 dato(QStringLiteral("PAGO MONTO"), 900, 500, std::nullopt, QStringLiteral("S"), QStringLiteral("0")),
                 dato(QStringLiteral("CUENTA CONTABLE"), 1100, 500, 10, QStringLiteral("S")),
                 dato(QStringLiteral("MONTO BANCO LETRAS"), 100, 1500, 255)});
        configure("CAJA", "EGRESOS", "IMPRIMIR CON FORMATO DEL CHEQUE SI EL PAGO ES DEL BANCO", "NO");
        ImprEgreso e(dm->Velmora, 2);
        e.cargue();
        e.preparar = [](SistemaReporte &s) { s.destino_predeterminado = SistemaReporte::Vista; };
        QCOMPARE(e.imprima(), TrabajoImpresion::Impreso);
        const RecordingCanvas &c = corridas.last();
        QCOMPARE(c.pageCount(), 3);
        // The count compares whole texts, so "D3" or "D23" does not match; the single "3" is the
        // page total, already known while page 1 prints.
        QCOMPARE(textos(c, 1).count(QStringLiteral("3")), 1);
        QCOMPARE(c.find(QStringLiteral("5")).page, 1); // the cash payment beside D2
        // Equal heights show that the sources advance together: the second payment shares its line
        // with the second document.
        QCOMPARE(c.find(QStringLiteral("5")).y, c.find(QStringLiteral("D2")).y);
        QCOMPARE(c.find(QStringLiteral("143505")).page, 1);
        QCOMPARE(c.find(QStringLiteral("D23")).page, 3);
        QCOMPARE(c.find(QStringLiteral("0.00")).y, c.find(QStringLiteral("D1")).y);
        QString letras;
        // The padding is what identifies the field, since a text ending in "*" can only be the
        // amount in words here.
        for (const QString &t : textos(c, 1))
            if (t.endsWith(QLatin1Char('*'))) letras = t;
        // 255 is the length given to the field in the layout, so the padding has to fill it
        // exactly.
        QCOMPARE(letras.size(), 255);
        QVERIFY(letras.startsWith(fdm->numero_a_letras(1000)));
    }

    // The cross-offs against receivables print as the fifth source (a "CRUCE" item with its
    // balance before and after); the beneficiary's bank account comes from the supplier's record.
    void crucesYCuentaDelTercero()
    {
        // The payment of 300 and the withholding of 20 add up to the 320 expected from "CRUCE
        // TOTAL ABONO". Document type 31 has to print as "FACTVENT".
        sql("INSERT INTO EGRESOS_CRUCEC (EGRE_ID, EGCC_ITEM, EGCC_TIPODOC, EGCC_IDDOC, EGCC_PREFIJO, EGCC_NUMERO, EGCC_ABONO, EGCC_RTFTE) "
            "VALUES (1, 1, 31, 1, 'FV', 'X0000777', 300, 20)");
        sql("UPDATE OR INSERT INTO BANCOS (BANC_COD, BANC_NOMBRE) VALUES (7, 'BANCO DEL VALLE') MATCHING (BANC_COD)");
        // Makes sure the supplier's row exists, because the UPDATE that follows would silently
        // change nothing without it.
        sql("UPDATE OR INSERT INTO PROVEEDORES (TERC_NIT) VALUES ('900555111') MATCHING (TERC_NIT)");
        // Bank 7 has to come out as the name stored in BANCOS, and account type 'A' as "Ahorros".
        sql("UPDATE PROVEEDORES SET PROV_BANCO = 7, PROV_CUENTA = '0077-1234', PROV_TIPOCTA = 'A' WHERE TERC_NIT = '900555111'");
        formato(62, QStringLiteral("CE"),
                {dato(QStringLiteral("CRUCE NUMERO"), 100, 500, 10, QStringLiteral("S")),
                 dato(QStringLiteral("CRUCE TIPO"), 300, 500, 10, QStringLiteral("S")),
                 dato(QStringLiteral("CRUCE TOTAL ABONO"), 500, 500, std::nullopt, QStringLiteral("S"), QStringLiteral("0")),
                 dato(QStringLiteral("TERCERO BANCO"), 100, 100), dato(QStringLiteral("TERCERO CUENTA"), 500, 100),
                 dato(QStringLiteral("TERCERO TIPO CUENTA"), 900, 100)});
        ImprEgreso e(dm->Velmora, 1);
        e.cargue();
        e.preparar = [](SistemaReporte &s) { s.destino_predeterminado = SistemaReporte::Vista; };
        QCOMPARE(e.imprima(), TrabajoImpresion::Impreso);
        const QStringList t = textos(corridas.last(), 1);
        // Each value must match a whole printed text, and a failure names the missing one.
        for (const char *k : {"X0000777", "FACTVENT", "320", "BANCO DEL VALLE", "0077-1234", "Ahorros"})
            QVERIFY2(t.contains(QString::fromLatin1(k)), k);
        // Removes the cross-off and the supplier's bank data; the bank row and the new layout stay
        // in the database.
        sql("DELETE FROM EGRESOS_CRUCEC WHERE EGRE_ID = 1");
        sql("UPDATE PROVEEDORES SET PROV_BANCO = NULL, PROV_CUENTA = NULL, PROV_TIPOCTA = NULL WHERE TERC_NIT = '900555111'");
    }
};

// The prints draw text: a GUI application without widgets.
int main(int argc, char **argv)
{
    // Must exist before any font or text is used, so it is created ahead of the test object.
    QGuiApplication app(argc, argv);
    TstImprEgreso t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_impregreso.moc"
