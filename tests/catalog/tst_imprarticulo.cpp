// Article labels: the placement on the sheet (3 across, start row 2 column 3, wrap and page
// break), the label rows written per connection (count 3 gives ARRE_NRO 3, 2, 1), the label count
// of document lines, the range panel with a quote in a value, the QR text and the document items,
// the refusals without prefix or layout, and the unattended PDF of an exit: its name and its text
// read back.

#include "tests/support/impresion.h"
#include "tests/support/entorno.h"
#include "tests/support/lectorcodigos.h"
#include "catalog/dmart.h"
#include "catalog/imprarticulo.h"
#include "catalog/ui/imprarticulo.h"
#include "platform/canvas.h"
#include "platform/dialogservice.h"
#include "printing/formato.h"
#include "printing/variantesmotor.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QTableWidget>
#include <QtTest>

namespace {
// N labels that print their number as text at (10, 10) of the label.
class Numeros : public VocabularioDocumento
{
public:
    // The row count is fixed here and filas() returns it for whatever section it is asked about,
    // so n alone decides how many labels the tests with this vocabulary get.
    explicit Numeros(int n) : m_n(n) {}
    Valor encabezado(const QString &, const ContextoImpresion &) override { return {}; }
    int filas(int) const override { return m_n; }
    // The item name is ignored, so the layout's CODIGO item prints the number. fila counts from 0,
    // so fila 19 prints "20", and the distinct texts let placement() look up a single label on the
    // canvas.
    Valor detalle(const QString &, const ContextoImpresion &c) override { return Valor::txt(QString::number(c.fila + 1)); }
    int m_n;
};

// One text item and one box are all that placement() needs. Going by the positions it expects,
// entrelinea is the step across and fsize the step down: the label in column c and row r, both
// from 0, has its text at 10 + 500c, 10 + 250r in layout units.
Formato hoja()
{
    Formato f;
    f.tipo = 36;
    f.nroitems = 3;
    f.entrelinea = 500;
    f.fsize = 250;
    DatoFormato d;
    d.dato = "CODIGO";
    d.posx = 10;
    d.posy = 10;
    d.lon = 10;
    d.fsize = 8;
    f.datos << d;
    // The box is drawn with the label, so the rectangles on a page can stand for its labels when
    // placement() counts them.
    LineaFormato caja;
    caja.tipo = "C";
    caja.posx = 0;
    caja.posy = 0;
    caja.x = 480;
    caja.y = 240;
    f.lineas << caja;
    return f;
}

} // namespace

// The tests share one database, opened once, and Qt Test runs them in the order they are declared.
// Rows and settings written by one test are still there for the next unless it removes them, so a
// new test should restore whatever later ones read, as ranges() does with ESAR_COD and refusals()
// with its prefix.
class TstImprArticulo : public QObject, public EntornoDemo
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnv>(12);
        arranque(QStringLiteral("ADMIN"), 0);
        // Created only when the global is still null. documentLines() and unattendedPdf()
        // dereference fdmart without a check, so it has to exist before they run.
        if (!fdmart) art = std::make_unique<TfdmArt>();
    }
    void cleanupTestCase()
    {
        cierre_entorno();
    }
    // Runs before each test, so a comparison with dialogs->texts() sees only the messages of the
    // test at hand.
    void init() { dialogs->clear(); }

    // The first label takes column 3 of row 2, the second column 1 of row 3; labels go on down
    // to the page's end and the next one starts the second page at its top row.
    void placement()
    {
        const Formato f = hoja();
        Numeros v(20);
        MotorImpresion m(f, v, VariantesMotor::rotulos(2, 3));
        RecordingCanvas c(QSizeF(8.5, 11));
        m.imprima(c);
        // u and w turn layout units into canvas units, across and down. Expected positions are
        // worked out in layout units first: label 1 in column 3, row 2 is at 10 + 500 x 2 = 1010
        // across and 10 + 250 x 1 = 260 down.
        const double u = MotorImpresion::escala(8.5, 1500), w = MotorImpresion::escala(11, 2000);
        auto en = [&](const QString &s) { return c.find(s); };
        QCOMPARE(en("1").x, 10 * u + 500 * 2 * u);
        QCOMPARE(en("1").y, (10 + 250 * 1) * w);
        QCOMPARE(en("2").x, 10 * u);
        QCOMPARE(en("2").y, (10 + 250 * 2) * w);
        QCOMPARE(en("4").x, 10 * u + 500 * 2 * u);
        // Rows 2 to 8 hold 1 + 3 x 6 = 19 labels; the 20th opens page 2 at the top left.
        QCOMPARE(en("19").page, 1);
        QCOMPARE(en("20").page, 2);
        QCOMPARE(en("20").x, 10 * u);
        QCOMPARE(en("20").y, 10 * w);
        // Only the 20th label falls on page 2, so a single rectangle there shows that the box
        // moves to the new page with its label and that nothing is drawn twice.
        QCOMPARE(c.count(CanvasOp::Rect, 2), 1);
        // Start row 0 is the first row; a start column beyond the labels across wraps.
        Numeros uno(1);
        // Column 5 of a sheet with 3 across is two places past the end of the first row, so the
        // label lands in column 2 of the second row: 4 / 3 = 1 row down and 4 % 3 = 1 column
        // across, counted from 0. That is why y is expected at 10 + 250 although the start row is
        // the first.
        MotorImpresion m2(f, uno, VariantesMotor::rotulos(0, 5));
        RecordingCanvas c2(QSizeF(8.5, 11));
        m2.imprima(c2);
        QCOMPARE(c2.find("1").x, 10 * u + 500 * 1 * u);
        QCOMPARE(c2.find("1").y, (10 + 250) * w);
    }

    void reportRows()
    {
        TImprArticulo r;
        r.filas << TImprArticulo::Fila{"A000001", "", 3, {}} << TImprArticulo::Fila{"A000002", "", 1, 7}
                << TImprArticulo::Fila{"A000003", "", 2, {}};
        // Writes one row per label, with ARRE_NRO counting down from the quantity. Lines without
        // an item are numbered among themselves: the first gets 1, the third gets 2, and the 7
        // given to the second does not move that count on.
        r.llene_reporte();
        QCOMPARE(dm->Velmora.select("SELECT ARTI_COD, ARRE_ITEM, ARRE_NRO FROM ARTICULOS_REPORTE ORDER BY ARRE_SEC"),
                 (QList<QVariantList>{{"A000001", 1, 3}, {"A000001", 1, 2}, {"A000001", 1, 1}, {"A000002", 7, 1},
                                      {"A000003", 2, 2}, {"A000003", 2, 1}}));
        // An article picked afterwards gets the next number.
        r.agregue_articulo("A000004");
        QCOMPARE(r.filas.last().item.toInt(), 3);
        // Another connection does not see these labels.
        FbConnection otra("otra");
        // The second connection opens the same database file as dm, so a count of 0 can only mean
        // that the rows belong to the connection that wrote them.
        otra.setDatabase(env->companyDb());
        otra.setUser("SYSDBA");
        otra.connect();
        QCOMPARE(otra.scalar("SELECT COUNT(*) FROM ARTICULOS_REPORTE").toInt(), 0);
        otra.disconnect();
        r.prefijo = "RT01";
        // The labels come from the rows already written, not from filas: A000004 was picked after
        // llene_reporte(), so the result has 3 + 1 + 2 = 6 labels and none for it.
        const QList<QVariantMap> filas = r.rotulos();
        QCOMPARE(filas.size(), 6);
        QCOMPARE(filas[0].value("NROART").toInt(), 3);
        QCOMPARE(filas[0].value("BARRAS").toString(), QStringLiteral("7701000000001"));
    }

    void documentLines()
    {
        // The quantity is truncated, not rounded, so 2.7 gives two labels and 0.4 none. With the
        // flag set, the line gets one label whatever its quantity; the 0.4 line loaded at the end
        // of this test shows that this holds below 1 as well.
        QCOMPARE(TImprArticulo::rotulos_linea(2.7, false), 2);
        QCOMPARE(TImprArticulo::rotulos_linea(2.7, true), 1);
        QCOMPARE(TImprArticulo::rotulos_linea(0.4, false), 0);
        if (dm->Velmora.columns("FACTURAS_COMPRAS_DETALLE").isEmpty())
            env->companyScriptText("CREATE TABLE FACTURAS_COMPRAS_DETALLE (FACO_ID INTEGER, FCDE_ITEM INTEGER, ARTI_COD VARCHAR(20), "
                                   "FCDE_CANT NUMERIC(15,4), FCDE_LOTE VARCHAR(50));");
        if (dm->Velmora.columns("FACTURAS_DETALLE").isEmpty())
            env->companyScriptText("CREATE TABLE FACTURAS_DETALLE (FACT_ID INTEGER, FADE_ITEM INTEGER, ARTI_COD VARCHAR(20), "
                                   "FADE_CANT NUMERIC(15,4), FADE_LOTE VARCHAR(50), FADE_UNIDAD VARCHAR(10));");
        // The tables may have just been created, so statements kept from before are dropped and
        // the next ones are prepared against the present schema.
        dm->Velmora.clearStatementCache();
        env->companySql("UPDATE OR INSERT INTO FACTURAS_COMPRA (FACO_ID, PREF_PRE, FACO_NUMERO) VALUES (5, 'FC', '0000005') MATCHING (FACO_ID)");
        env->companySql("INSERT INTO FACTURAS_COMPRAS_DETALLE (FACO_ID, FCDE_ITEM, ARTI_COD, FCDE_CANT) VALUES (5, 1, 'A000001', 2.7)");
        env->companySql("INSERT INTO FACTURAS_COMPRAS_DETALLE (FACO_ID, FCDE_ITEM, ARTI_COD, FCDE_CANT) VALUES (5, 2, 'A000002', 0.4)");
        env->companySql("INSERT INTO FACTURAS (FACT_ID, PREF_PRE, FACT_NUMERO) VALUES (8, 'FV', '000008')");
        env->companySql("INSERT INTO FACTURAS_DETALLE (FACT_ID, FADE_ITEM, ARTI_COD, FADE_CANT) VALUES (8, 1, 'A000003', 0.4)");
        env->companySql("INSERT INTO FACTURAS_DETALLE (FACT_ID, FADE_ITEM, ARTI_COD, FADE_CANT) VALUES (8, 2, 'A000004', 3)");
        env->companySql("INSERT INTO FACTURAS_DETALLE (FACT_ID, FADE_ITEM, ARTI_COD, FADE_CANT) VALUES (8, 3, 'A000005', 3)");
        // Of the three sales lines only A000004 should give labels: A000003 is marked 'S' but its
        // 0.4 truncates to none, and A000005 is marked 'N'. A000001 is 'N' too and still appears
        // from the purchase, so the mark counts for the sales invoice alone.
        env->companySql("UPDATE ARTICULO SET ARTI_IMPLABF = IIF(ARTI_COD IN ('A000003', 'A000004'), 'S', 'N')");
        // The hand-overs are read once and all cleared.
        fdmart->id_rotulos[21] = "5";
        // The key is the document type, 21 for the purchase invoice and 31 for the sales invoice,
        // and the value is the document's id as text. With both present, tipo_documento ends at
        // 31.
        fdmart->id_rotulos[31] = "8";
        dm->articulo_seleccionado = "A000009";
        fdmart->texto_rotulo = "FV 1";
        TImprArticulo r;
        r.cargue_traspasos();
        QVERIFY(fdmart->id_rotulos.isEmpty() && dm->articulo_seleccionado.isEmpty());
        QVERIFY(fdmart->texto_rotulo.isEmpty());
        QCOMPARE(r.texto_fijo, QStringLiteral("FV 1"));
        QStringList vistas;
        for (const auto &f : r.filas) vistas << QStringLiteral("%1x%2@%3").arg(f.articulo).arg(f.cantidad).arg(f.item.toString());
        // The dialog texts are appended to the lines so that an unexpected message shows up in the
        // failure output. The order is fixed too: the selected article first, without an item,
        // then purchase lines, then sales lines.
        QCOMPARE(vistas.join(" ") + dialogs->texts().join("|"), QStringLiteral("A000009x1@ A000001x2@1 A000004x3@2"));
        QCOMPARE(r.tipo_documento, 31);
        env->companySql("UPDATE OR INSERT INTO CONFIGURACION VALUES ('COMPRAS', 'FACTURAS', "
                        "'IMPRIMIR UN SOLO ROTULO POR ARTICULO O LA CANTIDAD ENTRADA', 'UNO') "
                        "MATCHING (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD)");
        // The stored setting takes effect only after the configuration is read again. With 'UNO'
        // the 2.7 line gives one label instead of two, and the 0.4 line, dropped before, now
        // counts, hence two lines.
        dm->cargue_configuracion();
        TImprArticulo u;
        u.cargue_documento(21, "5");
        QCOMPARE(u.filas.size(), 2);
        QCOMPARE(u.filas[0].cantidad, 1);
    }

    void ranges()
    {
        TImprArticulo r;
        env->companySql("UPDATE ARTICULO SET ESAR_COD = 'I' WHERE ARTI_COD = 'A000004'");
        // A000004 has just been set to state 'I' and is left out, so the range from A000003 to
        // A000006 adds three articles.
        QCOMPARE(r.agregue_rango("A000003", "A000006", "", "", "", "", "", ""), 3);
        QCOMPARE(r.filas[0].articulo, QStringLiteral("A000003"));
        QCOMPARE(r.filas[1].articulo, QStringLiteral("A000005"));
        // A lone lower bound means that one article, not an open range. The result counts what
        // this call added: A000005 is already in filas from the call before and is still added and
        // counted.
        QCOMPARE(r.agregue_rango("A000005", "", "", "", "", "", "", ""), 1);
        // The quote has to reach the query as part of the value. No article has that code, so
        // nothing is added; spliced into the SQL, the condition would have matched every row.
        QCOMPARE(r.agregue_rango("' OR 1=1 --", "", "", "", "", "", "", ""), 0);
        // With all bounds blank no filter but the state is left, so the expected number is taken
        // from the table instead of being written here.
        const int todos = dm->Velmora.scalar("SELECT COUNT(*) FROM ARTICULO WHERE ESAR_COD <> 'I'").toInt();
        QCOMPARE(r.agregue_rango("", "", "", "", "", "", "", ""), todos);
        const QString g = dm->Velmora.scalar("SELECT GRUP_COD FROM ARTICULO WHERE ARTI_COD = 'A000006'").toString();
        const int en_grupo = dm->Velmora.scalar("SELECT COUNT(*) FROM ARTICULO WHERE ESAR_COD <> 'I' AND GRUP_COD = ?", {g}).toInt();
        QCOMPARE(r.agregue_rango("", "", g, g, "", "", "", ""), en_grupo);
        // Puts the state back, so that later tests find the article active again.
        env->companySql("UPDATE ARTICULO SET ESAR_COD = 'A' WHERE ARTI_COD = 'A000004'");
    }

    void qrText()
    {
        TImprArticulo r;
        r.texto_fijo = "OBS";
        Formato f;
        // Built without rows, because texto_qr() gets its row as an argument. Observaciones comes
        // from texto_fijo of r, not from the row, and the URL closes the text without a caption.
        VocabularioRotulos v(r, {}, f);
        QVariantMap fila{{"ARTICULO", "A1"}, {"DESCRIPCION", "TORNILLO"}, {"UNIDAD", "UND"}, {"BARRAS", "770"},
                         {"NOMGRP", "FERRETERIA"}, {"NOMMARC", "ACME"}, {"PRECIO", "1500"}, {"FECHA", QDate(2026, 12, 1)},
                         {"URL", "https://x.test/a1"}};
        QCOMPARE(v.texto_qr(fila), QStringLiteral("Codigo=A1\r\nDescripcion=TORNILLO\r\nUnidad=UND\r\nBarras=770\r\nGrupo=FERRETERIA\r\n"
                                                  "Marca=ACME\r\nValor=1500\r\nFecha=2026/12/01\r\nObservaciones=OBS\r\n"
                                                  "https://x.test/a1"));
        // Items of the row and of the loaded document: the invoice's items only for an invoice.
        VocabularioRotulos w(r, {fila}, f);
        ContextoImpresion c;
        // The asterisks are the start and stop characters of Code 39, which a bar code font needs
        // around the data.
        QCOMPARE(w.detalle("CODIGO BARRAS", c).texto, QStringLiteral("*A1*"));
        // A price list missing from the row prints as "0", while its missing name, like an unknown
        // item, yields no value at all.
        QCOMPARE(w.detalle("LISTA2", c).texto, QStringLiteral("0"));
        QCOMPARE(w.detalle("NOMBRE LISTA2", c).tipo, Valor::Nada);
        QCOMPARE(w.detalle("NO EXISTE", c).tipo, Valor::Nada);
        r.tipo_documento = 11;
        r.id_documento = "1";
        for (const char *n : {"DIRECCION CLIENTE", "CIUDAD CLIENTE", "CANTIDAD DOCUMENTO", "CANTIDAD TOTAL", "UNIDAD DOCUMENTO",
                              "FECHA DOCUMENTO"})
            QCOMPARE(w.detalle(n, c).tipo, Valor::Nada);
        // The document's date: a purchase invoice's or a sales invoice's.
        env->companySql("UPDATE OR INSERT INTO FACTURAS_COMPRA (FACO_ID, PREF_PRE, FACO_NUMERO, FACO_FECHA) "
                        "VALUES (6, 'FC', '0000006', '2026-11-30') MATCHING (FACO_ID)");
        // w was built before these assignments and still follows them, so the vocabulary works on
        // r itself; the document can change without building a new one.
        r.tipo_documento = 21;
        r.id_documento = "6";
        QCOMPARE(w.detalle("FECHA DOCUMENTO", c).texto, QStringLiteral("2026/11/30"));
        // The label's QR takes the item's length across and its size down (in a 250 by 270 box);
        // the company's QR its length both ways.
        for (const auto &[item, lon, fsize] : {std::tuple{"CODIGO QR", 100, 54}, std::tuple{"CODIGO QR EMPRESA", 100, 54}}) {
            if (QString(item) == "CODIGO QR EMPRESA")
                env->companySql("UPDATE OR INSERT INTO CONFIGURACION VALUES ('GENERAL', 'GENERAL', 'URL PARA QR EMPRESA', "
                                "'https://x.test') MATCHING (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD)");
            dm->cargue_configuracion();
            Formato q;
            q.tipo = 36;
            q.nroitems = 1;
            DatoFormato d;
            d.dato = item;
            d.posx = 0;
            d.posy = 0;
            d.lon = lon;
            d.fsize = fsize;
            q.datos << d;
            VocabularioRotulos vq(r, {fila}, q);
            MotorImpresion m(q, vq, VariantesMotor::rotulos(1, 1));
            RecordingCanvas lienzo(QSizeF(8.5, 11));
            m.imprima(lienzo);
            // The extremes of the filled modules give the size of the drawn symbol. If nothing was
            // filled, x1 stays at 1e9 and x2 at 0, and the x2 > x1 check fails before the
            // division.
            double x1 = 1e9, y1 = 1e9, x2 = 0, y2 = 0;
            for (const CanvasOp &o : lienzo.pages().value(0).ops)
                if (o.kind == CanvasOp::Fill) {
                    x1 = std::min(x1, o.x1), y1 = std::min(y1, o.y1), x2 = std::max(x2, o.x2), y2 = std::max(y2, o.y2);
                }
            QVERIFY2(x2 > x1, item);
            const double u = MotorImpresion::escala(8.5, 1500), w = MotorImpresion::escala(11, 2000);
            // The symbol fills 250 of the image's 270 rows, so its height is 250/270 of the box:
            // 54 gives 50 for the label's code. For the company's code the integer division turns
            // 100 into 92, and the 0.02 tolerance absorbs the lost fraction.
            const double alto = (QString(item) == "CODIGO QR" ? fsize : lon) * 250 / 270;
            QVERIFY2(qAbs((y2 - y1) / (x2 - x1) - alto * w / (lon * u)) < 0.02, item);
        }
        const QImage img = VocabularioRotulos::imagen_qr("A1");
        QCOMPARE(img.size(), QSize(250, 270));
        QCOMPARE(img.pixelColor(249, 269), QColor(Qt::white));
    }

    void refusals()
    {
        TImprArticulo r;
        r.filas << TImprArticulo::Fila{"A000001", "", 1, {}};
        // The line to print is valid, so the result can come only from the empty prefix.
        QCOMPARE(r.imprima(), TImprArticulo::Resultado::SinPrefijo);
        QCOMPARE(dialogs->texts(), (QStringList{"Debe seleccionar el prefijo."}));
        env->companySql("UPDATE OR INSERT INTO PREFIJOS (TIDO_COD, PREF_PRE, PREF_NOMBRE, PREF_ACTIVO) VALUES (36, 'RT09', 'SIN', 'S') "
                        "MATCHING (TIDO_COD, PREF_PRE)");
        // A marker row replaces the report rows. If it is still the only one after the refusal,
        // imprima() looked for the layout before it wrote any labels; otherwise A000001 would be
        // there.
        dm->Velmora.execute("DELETE FROM ARTICULOS_REPORTE");
        dm->Velmora.execute("INSERT INTO ARTICULOS_REPORTE (ARTI_COD, ARRE_ITEM, ARRE_NRO) VALUES ('A000002', 1, 1)");
        dialogs->clear();
        r.prefijo = "RT09";
        QCOMPARE(r.imprima(), TImprArticulo::Resultado::SinFormato);
        QCOMPARE(dialogs->texts(), (QStringList{"No se encontró el formato de impresión."}));
        QCOMPARE(dm->Velmora.scalar("SELECT LIST(ARTI_COD) FROM ARTICULOS_REPORTE").toString(), QStringLiteral("A000002"));
        env->companySql("DELETE FROM PREFIJOS WHERE TIDO_COD = 36 AND PREF_PRE = 'RT09'");
    }

    // The exit print's unattended run: the file in inventario named after the fixed text, with
    // the labels' descriptions and codes in it.
    void unattendedPdf()
    {
        // Must be set before the window is created, since the constructor takes the text over into
        // its field.
        fdmart->texto_rotulo = "SA000123";
        auto *w = new Tfimprarticulo;
        w->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<QWidget> vivo(w);
        w->core().tipo_documento = 12;
        w->core().id_documento = "1";
        w->core().filas << TImprArticulo::Fila{"A000001", "", 2, {}} << TImprArticulo::Fila{"A000002", "", 1, {}};
        QCOMPARE(w->findChild<QLineEdit *>("textoFijo")->text(), QStringLiteral("SA000123"));
        w->core().pdf_automatico = true;
        const QString esperado = w->core().archivo_pdf();
        // A file left by an earlier run would satisfy the exists() check, so it goes first.
        QFile::remove(esperado);
        QVERIFY(esperado.endsWith("/inventario/artsaSA000123.PDF"));
        w->SpeedButton1Click();
        // Closing a window with WA_DeleteOnClose deletes it later from the event loop, so the
        // pointer is polled until it turns null. That also shows that the unattended run closes
        // its window by itself.
        QTRY_VERIFY(vivo.isNull());
        QVERIFY2(dialogs->texts().isEmpty(), qPrintable(dialogs->texts().join("|")));
        QVERIFY(QFile::exists(esperado));
        const QString txt = texto_pdf(esperado).value_or(QString());
        QVERIFY2(txt.contains("A000001") && txt.contains("A000002"), qPrintable(txt));
        const QString des = dm->Velmora.scalar("SELECT ARTI_DES FROM ARTICULO WHERE ARTI_COD = 'A000002'").toString();
        QVERIFY2(txt.contains(des.left(20)), qPrintable(txt));
        // A000001 was asked for twice, and each label prints its code once as readable text.
        QCOMPARE(txt.count("A000001"), 2);
        // Each label's Code 39 reads back as its article code from the raw page.
        for (const int dpi : {200, 300}) {
            QStringList codigos;
            for (const CodigoLeido &l : lea_codigos_pdf(esperado, dpi))
                if (l.tipo == QLatin1String("CODE-39")) codigos << l.texto;
            codigos.sort();
            codigos.removeDuplicates(); // zbar reports a symbol repeated on the page once
            QCOMPARE(codigos, QStringList({"A000001", "A000002"}));
        }
        // The QR of each label reads back as its article's text.
        QStringList qr;
        // Only the first line of the QR text is kept. It ends in CR LF, so trimmed() is needed to
        // remove the CR left after the split.
        for (const CodigoLeido &l : lea_codigos_pdf(esperado, 300))
            if (l.tipo == QLatin1String("QR-Code")) qr << l.texto.section(QLatin1Char('\n'), 0, 0).trimmed();
        qr.sort();
        qr.removeDuplicates();
        QCOMPARE(qr, QStringList({"Codigo=A000001", "Codigo=A000002"}));
        // An invoice's labels go to facturacion.
        TImprArticulo fv;
        // The type and the fixed text are enough to build the name: 31 gives facturacion and
        // artfv, as 12 gave inventario and artsa above.
        fv.tipo_documento = 31;
        fv.texto_fijo = "FE000045";
        QVERIFY(fv.archivo_pdf().endsWith("/facturacion/artfvFE000045.PDF"));
    }

    void window()
    {
        dm->articulo_seleccionado = "A000007";
        Tfimprarticulo w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Imprimir rótulo artículo"));
        QCOMPARE(w.size(), QSize(470, 420));
        QCOMPARE(w.grilla()->rowCount(), 1);
        QCOMPARE(w.grilla()->item(0, 2)->text(), QStringLiteral("1"));
        QCOMPARE(w.findChild<QComboBox *>("prefijo")->currentText(), QStringLiteral("RT01"));
        QCOMPARE(w.findChild<QComboBox *>("lista1")->currentData().toString(), QStringLiteral("1"));
        QVERIFY(!w.panel()->isVisible());
        // A child widget counts as visible only when its window is shown, so the F5 check needs
        // this. Escape then closes just the panel, and the window stays open.
        w.show();
        QTest::keyClick(&w, Qt::Key_F5);
        QVERIFY(w.panel()->isVisible());
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.panel()->isVisible());
        QVERIFY(w.isVisible());
    }
};

QTEST_MAIN(TstImprArticulo)
#include "tst_imprarticulo.moc"
