// The provider library path with the stand-in library the program ships: the arguments it
// gets, the answer file read in the working folder, the code and state stored, the messages of
// a missing answer or a missing library, and the current folder restored.

#include "tests/support/entorno.h"
#include "einvoice/bibliotecafe.h"
#include "einvoice/caminobiblioteca.h"
#include "invoicing/representacionfactura.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// Sends electronic invoices and sales-return notes through CaminoBibliotecaFE::enviar and checks
// what ends up in the database, on disk, in the dialogs and in the library's own record of its
// calls. A test first writes small script files into a temporary folder to choose how the library
// answers, then sends, then reads the recorded calls back from that same folder. The tests share
// one demo invoice row and one set of settings. init() restores the invoice's code, date and
// state, the script folder and the dialogs before each test; a test that changes settings, other
// columns or other tables has to undo that itself.
class TstCaminoBiblioteca : public QObject
{
    Q_OBJECT
    EntornoDemo e;
    // Works in both directions: the tests put the scripted answers here and the library leaves
    // llamadas.jsonl here. The path reaches the library through VELMORA_FE_GUION.
    QTemporaryDir guion;
    // Kept as text because DocumentoFE::id takes it that way; the queries convert it with
    // toLongLong() when they bind it.
    QString id;

    QString standin() const { return QFileInfo(QStringLiteral(VELMORA_BINARY)).path() + QStringLiteral("/libvelmora-fe-standin.so"); }
    // An empty texto still creates the file, which is how markers such as sin_respuesta are set.
    // The file closes when f goes out of scope, so the text is on disk before the next send.
    // QVERIFY here leaves only this helper: the test is marked as failed but keeps running.
    void escriba(const QString &nombre, const QByteArray &texto)
    {
        QFile f(guion.path() + QLatin1Char('/') + nombre);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(texto);
    }
    QList<QJsonObject> llamadas() const
    {
        QList<QJsonObject> l;
        QFile f(guion.path() + QStringLiteral("/llamadas.jsonl"));
        // No record file means no call was made, so the empty list is a valid result;
        // sinBiblioteca() relies on it.
        if (!f.open(QIODevice::ReadOnly)) return l;
        // One JSON object per line. The piece after the last line break is blank and is skipped,
        // otherwise it would count as an extra, empty call.
        for (const QByteArray &x : f.readAll().split('\n'))
            if (!x.trimmed().isEmpty()) l << QJsonDocument::fromJson(x).object();
        return l;
    }
    DocumentoFE documento() const
    {
        // Describes the shared invoice with nothing to attach. The number keeps its zeros here,
        // while the answers name the document without them: FE and 000101 become FE101. Tests add
        // the representation, mail, point of sale or health type on their own copy.
        DocumentoFE d;
        d.id = id;
        d.prefijo = QStringLiteral("FE");
        d.numero = QStringLiteral("000101");
        d.vendedor = QStringLiteral("1");
        d.token_empresa = QStringLiteral("demo-empresa");
        d.token_clave = QStringLiteral("demo-clave-proveedor");
        d.url_proveedor = QStringLiteral("https://127.0.0.1/demo-proveedor");
        return d;
    }
    QVariantList factura() const
    {
        // The column order is what the tests index: 0 is the code, 1 the date and 2 the state.
        return fdm->Velmora.selectRow(QStringLiteral("SELECT FACT_CUFE, FACT_FECHADIAN, FACT_ESTADO FROM FACTURAS WHERE FACT_ID = ?"),
                                      {id.toLongLong()});
    }
    // A representation that writes a small PDF where it is asked to, and tells where.
    static std::function<bool(const QString &)> representacion_escrita(QString *hecho)
    {
        // The lambda keeps the pointer, not a copy, so the caller's QString must outlive every
        // send that uses this function.
        return [hecho](const QString &pdf) {
            *hecho = pdf;
            QFile f(pdf);
            // Success needs both an open file and at least one byte written. The file is closed on
            // return, so whoever attaches it finds it complete.
            return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4 representacion\n") > 0;
        };
    }
    // The arguments of a recorded call, and those of the attachment of `pdf` named `nombre`.
    static QStringList argumentos(const QJsonObject &llamada)
    {
        QStringList a;
        for (const QJsonValue &v : llamada[QStringLiteral("argumentos")].toArray()) a << v.toString();
        return a;
    }
    static QStringList adjunto(const QString &documento, const QString &nombre, const QString &pdf)
    {
        // Position 4 is "1" on the last attachment and "0" when another follows. Position 7 is "1"
        // for the graphic representation, while labels and the fixed PDF carry "2". The path is
        // compared in native separators, as the library receives it.
        return {QStringLiteral("https://127.0.0.1/adjuntos"), QStringLiteral("demo-empresa"), QStringLiteral("demo-clave-proveedor"),
                documento, QStringLiteral("1"), QStringLiteral("PDF"), nombre, QStringLiteral("1"),
                QStringLiteral("fe@tornillofeliz.example"), QDir::toNativeSeparators(pdf), QStringLiteral("0")};
    }
    void envie()
    {
        CaminoBibliotecaFE c(FamiliaFE::facturas());
        DocumentoFE d = documento();
        c.enviar(d);
    }
    // A third line of the invoice with an article marked for labels, or none.
    void rotulado(bool si)
    {
        const qint64 fact = id.toLongLong();
        // The amounts agree with each other: 2 units at 100 give a total of 200, and 19 percent of
        // that is the 38 of tax. Item number 3 is also what the delete below looks for.
        if (si)
            fdm->Velmora.execute(QStringLiteral("INSERT INTO FACTURAS_DETALLE (FACT_ID, FADE_ITEM, ARTI_COD, FADE_DESC, FADE_UNIDAD, "
                                                "FADE_CANT, FADE_PRUNIT, FADE_IVAPORC, FADE_IVAMONTO, FADE_TOTAL) VALUES (?, 3, "
                                                "'A000001', 'ROTULADO', 'UND', 2, 100, 19, 38, 200)"),
                                 {fact});
        else
            fdm->Velmora.execute(QStringLiteral("DELETE FROM FACTURAS_DETALLE WHERE FACT_ID = ? AND FADE_ITEM = 3"), {fact});
        // The line alone is not enough: the article itself has to be marked. Both changes outlive
        // init(), so each rotulado(true) needs a rotulado(false) before the test ends.
        fdm->Velmora.execute(QStringLiteral("UPDATE ARTICULO SET ARTI_IMPLABF = ? WHERE ARTI_COD = 'A000001'"),
                             {si ? QStringLiteral("S") : QStringLiteral("N")});
    }
    // Both label settings, with the attachments' address.
    void claves_rotulos(bool si)
    {
        const QString v = si ? QStringLiteral("SI") : QStringLiteral("NO");
        // The address is written in both cases, so claves_rotulos(false) turns the labels off but
        // leaves the address configured.
        e.configure("FACTURACION", "FACTURAS", "URL WEBSERVICE ARCHIVOS ADJUNTOS FACTURA ELECTRONICA", "https://127.0.0.1/adjuntos");
        e.configure("FACTURACION", "FACTURAS", "IMPRIMIR AUTOMATICAMENTE ROTULOS DE ARTICULOS FACTURADOS MARCADOS", v);
        e.configure("FACTURACION", "FACTURAS", "ENVIAR PDF CON ROTULOS DE ARTICULOS ADJUNTO A FACTURA ELECTRONICA", v);
    }

private slots:
    void initTestCase()
    {
        // Comes first because the setting and the query below need the open environment and its
        // database.
        e.abra_entorno(20);
        // From here on, sends load the library that sits beside the program's binary.
        // sinBiblioteca() changes this setting for a moment and puts it back.
        e.env->setSetting(BibliotecaFE::claveAjuste(), standin());
        // The library runs inside this process, so an environment variable set here is visible to
        // it. It has to be set before the first send.
        qputenv("VELMORA_FE_GUION", guion.path().toLocal8Bit());
        id = fdm->Velmora.scalar(QStringLiteral("SELECT FACT_ID FROM FACTURAS WHERE PREF_PRE = 'FE' AND FACT_NUMERO = '000101'")).toString();
        // A failure in initTestCase makes Qt Test skip all the tests. Without this check an empty
        // id would turn into 0 in the queries and the tests would work on no invoice.
        QVERIFY(!id.isEmpty());
    }
    void cleanupTestCase()
    {
        // The working folders end in /1/ADMIN under the executable's folder, so removing "1"
        // clears what the sends left there.
        QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/1")).removeRecursively();
        e.cierre_entorno();
    }
    void init()
    {
        // Qt calls init() before each test and each data row, and some tests call it again between
        // two sends. Removing llamadas.jsonl with the scripts makes the call counts start from
        // zero, and no scripted answer carries over.
        for (const QString &f : QDir(guion.path()).entryList(QDir::Files)) QFile::remove(guion.path() + QLatin1Char('/') + f);
        // With the three columns empty, a code found after a send can only come from that send.
        // FACT_REPGRA and the settings are not reset here.
        fdm->Velmora.execute(QStringLiteral("UPDATE FACTURAS SET FACT_CUFE = NULL, FACT_FECHADIAN = NULL, FACT_ESTADO = NULL WHERE FACT_ID = ?"),
                             {id.toLongLong()});
        e.limpie_dialogos();
    }

    // The first line speaks of another document, the second accepts this one with 201: its code
    // and date are stored, the state is 99, the answer files are removed and the current folder
    // comes back.
    void segundaLineaAceptada()
    {
        // The fields parted by bars are counted from 1: field 2 is the status, 3 the document, 4
        // the code, 5 the date, 10 whether it was approved and 11 the name for the PDF. {DOC}
        // reaches the program as the document's short name, FE101 here.
        escriba(QStringLiteral("respuesta.txt"),
                "1|200|FE999|otro-cufe|2024-05-01 10:20:30.123|x|x|x|x|1|FE999\r\n"
                "1|201|{DOC}|5b0c9a6f56eb83a72fdf06a98ada88520faa0cc2b55a9c7acb786da788c78dadc261a783c2c5db2dcab21fd4ca7634c5|2024-05-01 10:20:30.123|Procesado Correctamente.|0|0|0|1|{DOC}\r\n");
        // The current folder belongs to the whole process, so a send that did not restore it would
        // break relative paths elsewhere in the program.
        const QString antes = QDir::currentPath();
        envie();
        QCOMPARE(QDir::currentPath(), antes);
        const QVariantList f = factura();
        QCOMPARE(f.value(0).toString(), QStringLiteral("5b0c9a6f56eb83a72fdf06a98ada88520faa0cc2b55a9c7acb786da788c78dadc261a783c2c5db2dcab21fd4ca7634c5"));
        // The answer's date carries .123 seconds; the stored one is compared without the fraction,
        // as 10:20:30.
        QCOMPARE(f.value(1).toDateTime(), QDateTime(QDate(2024, 5, 1), QTime(10, 20, 30)));
        QCOMPARE(f.value(2).toString(), QStringLiteral("99"));
        QVERIFY2(e.dialogs->texts().isEmpty(), qPrintable(e.dialogs->texts().join('\n')));

        const QList<QJsonObject> l = llamadas();
        QCOMPARE(l.size(), 1);
        QCOMPARE(l[0][QStringLiteral("funcion")].toString(), QStringLiteral("EnviarCustom"));
        const QString trabajo = CaminoBibliotecaFE::carpeta_trabajo(documento());
        // Both sides are made canonical, so a symbolic link or another spelling of the same folder
        // does not fail the comparison.
        QCOMPARE(QDir(l[0][QStringLiteral("carpeta")].toString()).canonicalPath(), QDir(trabajo).canonicalPath());
        QVERIFY(trabajo.endsWith(QStringLiteral("/1/ADMIN")));
        const QJsonArray a = l[0][QStringLiteral("argumentos")].toArray();
        // The positions checked below count from 0: 4 holds the header record, 12 the item lines,
        // 13 the attachment mode, 14 the health section and 15 the answer file's name. Mode "0"
        // means nothing is attached; other tests expect "1" with labels and "11" with a
        // representation.
        QCOMPARE(a.size(), 17);
        QCOMPARE(a[1].toString(), QStringLiteral("demo-empresa"));
        QVERIFY(a[4].toString().startsWith(QStringLiteral("FACTURA|FE|000101|")));
        QVERIFY(a[12].toString().contains(QStringLiteral("ITEM|1|DEMO-01|"))); // every line's detail
        QVERIFY(a[12].toString().contains(QStringLiteral("ITEM|2|DEMO-02|")));
        QCOMPARE(a[13].toString(), QStringLiteral("0"));
        // The same five signs that seccion_salud() returns for a document outside the health type.
        QCOMPARE(a[14].toString(), QStringLiteral("%%%%%"));
        QCOMPARE(a[15].toString(), QStringLiteral("FE101.txt"));
        QCOMPARE(a[16].toString(), QStringLiteral("1"));
        // The answer file has been used up and must be gone, so that a later send cannot read it
        // as its own.
        QVERIFY(!QFile::exists(trabajo + QStringLiteral("/FE101.txt")));
    }

    // 200 stores the code and leaves the state as it was.
    void aceptada200()
    {
        envie(); // the stand-in's own accepted answer
        const QVariantList f = factura();
        // No respuesta.txt is written, so the code is not known beforehand and only its length is
        // checked.
        QCOMPARE(f.value(0).toString().size(), 96);
        QVERIFY(f.value(2).isNull());
    }

    // A stale answer in the working folder is removed before the call, so an unanswered call
    // stores nothing: a message names the document.
    void sinRespuesta()
    {
        const QString trabajo = CaminoBibliotecaFE::carpeta_trabajo(documento());
        QDir().mkpath(trabajo);
        QFile viejo(trabajo + QStringLiteral("/FE101.txt"));
        QVERIFY(viejo.open(QIODevice::WriteOnly));
        // Built to be accepted if it were read: right document, status 200 and approved. Any code
        // in the invoice after the send would therefore show that the old file was used.
        viejo.write("1|200|FE101|cufe-viejo|2024-01-01 00:00:00|x|x|x|x|1|FE101\r\n");
        viejo.close();
        // Only the presence of this file matters; it makes the library leave no answer.
        escriba(QStringLiteral("sin_respuesta"), "");
        envie();
        QVERIFY(factura().value(0).isNull());
        QCOMPARE(e.dialogs->texts(), QStringList{QStringLiteral("Error de comunicación enviando la Factura electrónica FE101")});
    }

    // Rejections: a status other than 200/201 blocks the point of sale when configured, a
    // document the tax authority did not approve stores nothing; the path ends with the last line.
    void rechazos()
    {
        e.configure("FACTURACION", "FACTURAS", "BLOQUEAR EL PUNTO DE VENTA AUTOMATICAMENTE SI ERROR ENVIANDO FACTURA ELECTRONICA", "SI");
        e.env->companySql("INSERT INTO PUNTO_VENTA (PTVT_ID, PTVT_NOMBRE) VALUES (77, 'CAJA 77')");
        // Two refusals of different kinds for the same document: the first line fails by its
        // status, 500, the second has status 200 but a 0 in the approval field.
        escriba(QStringLiteral("respuesta.txt"),
                "1|500|{DOC}|||Error interno\r\n1|200|{DOC}|cufe-x|2024-05-01 10:20:30|x|x|x|x|0|{DOC}\r\n");
        CaminoBibliotecaFE c(FamiliaFE::facturas());
        DocumentoFE d = documento();
        // documento() sets no point of sale, and the block needs to know which one to mark; 77 is
        // the row inserted above.
        d.punto_venta = QStringLiteral("77");
        c.enviar(d);
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT PTVT_BLOQFE FROM PUNTO_VENTA WHERE PTVT_ID = 77")).toString(), QStringLiteral("S"));
        // Switched off before the remaining checks, so a failure in one of them does not leave the
        // block active for later tests.
        e.configure("FACTURACION", "FACTURAS", "BLOQUEAR EL PUNTO DE VENTA AUTOMATICAMENTE SI ERROR ENVIANDO FACTURA ELECTRONICA", "NO");
        QVERIFY(factura().value(0).isNull());
        const QStringList t = e.dialogs->texts();
        // The line with 500 gets no message of its own here; the two are the missing approval and
        // the closing error. A sales return behaves differently and tells each refused line.
        QCOMPARE(t.size(), 2);
        QVERIFY(t[0].startsWith(QStringLiteral("Factura no aprobada por la DIAN")));
        // The message shows the last line read, with its spaces turned into underscores:
        // "2024-05-01 10:20:30" appears as "2024-05-01_10:20:30".
        QCOMPARE(t[1], QStringLiteral("Error enviando la Factura electrónica: 1|200|FE101|cufe-x|2024-05-01_10:20:30|x|x|x|x|0|FE101"));
    }

    // Without the library nothing is sent and the message says why.
    void sinBiblioteca()
    {
        e.env->setSetting(BibliotecaFE::claveAjuste(), QStringLiteral("/no/existe/libhkafact21.so"));
        envie();
        // Restored straight after the send, before any check can leave the test early and make the
        // later tests run without a library.
        e.env->setSetting(BibliotecaFE::claveAjuste(), standin());
        QVERIFY(factura().value(0).isNull());
        QVERIFY(llamadas().isEmpty());
        QCOMPARE(e.dialogs->texts().size(), 1);
        QVERIFY(e.dialogs->texts()[0].startsWith(QStringLiteral("No se encontró la librería del proveedor de factura electrónica")));
    }

    // The graphic representation: rendered by the print form's hook, sent alone (row E) from
    // the attachments folder, stored when configured and removed; an attachment failure keeps
    // the code.
    void representacion()
    {
        e.configure("FACTURACION", "FACTURAS", "URL WEBSERVICE ARCHIVOS ADJUNTOS FACTURA ELECTRONICA", "https://127.0.0.1/adjuntos");
        e.configure("FACTURACION", "FACTURAS", "GUARDAR REPRESENTACION GRAFICA EN BASE DE DATOS", "SI");
        CaminoBibliotecaFE c(FamiliaFE::facturas());
        DocumentoFE d = documento();
        // The representation needs this mark as well as the function set below; the mail address
        // is passed on as an argument of the attachment call.
        d.rep_grafica = QStringLiteral("S");
        d.correo_fe = QStringLiteral("fe@tornillofeliz.example");
        QString hecho;
        d.representacion = representacion_escrita(&hecho);
        c.enviar(d);
        QVERIFY2(e.dialogs->texts().isEmpty(), qPrintable(e.dialogs->texts().join('\n')));
        QVERIFY(!factura().value(0).toString().isEmpty());
        const QList<QJsonObject> l = llamadas();
        // The invoice goes first and the attachment second, in a call of its own.
        QCOMPARE(l.size(), 2);
        QCOMPARE(l[0][QStringLiteral("argumentos")].toArray()[13].toString(), QStringLiteral("11"));
        QCOMPARE(l[1][QStringLiteral("funcion")].toString(), QStringLiteral("EnviarArchivo"));
        QVERIFY(l[1][QStringLiteral("carpeta")].toString().endsWith(QStringLiteral("/1/ADMIN/adjuntos")));
        // Compares the whole argument list at once, including the path the hook was given, so the
        // file attached is the very one that was rendered.
        QCOMPARE(argumentos(l[1]), adjunto(QStringLiteral("FE101"), QStringLiteral("FE101"), hecho));
        QVERIFY(hecho.endsWith(QStringLiteral("/FE101.PDF")));
        // The rendered PDF is temporary: once the send ends, only the copy in FACT_REPGRA is left.
        QVERIFY(!QFile::exists(hecho));
        QVERIFY(fdm->Velmora.scalar(QStringLiteral("SELECT FACT_REPGRA FROM FACTURAS WHERE FACT_ID = ?"), {id.toLongLong()})
                    .toByteArray()
                    .startsWith("%PDF"));

        // The attachment refused: its message and line; the code stays.
        init();
        // Written after init(), which would have deleted it. It scripts only the attachment's
        // answer, so the invoice itself is still accepted with the library's usual one.
        escriba(QStringLiteral("adjunto.txt"), "1|500|Archivo rechazado\r\n");
        c.enviar(d);
        QVERIFY(!factura().value(0).toString().isEmpty());
        QCOMPARE(e.dialogs->texts(), (QStringList{QStringLiteral("Error enviando la representación gráfica personalizada."),
                                                  QStringLiteral("1|500|Archivo rechazado")}));

        // No layout to render: the code is stored, nothing attached, the path ends with the line.
        init();
        d.representacion = [](const QString &) { return false; };
        c.enviar(d);
        QVERIFY(!factura().value(0).toString().isEmpty());
        // Only the invoice's own call: a hook that returns false stops the path before the
        // attachment.
        QCOMPARE(llamadas().size(), 1);
        QCOMPARE(e.dialogs->texts().size(), 1);
        QVERIFY(e.dialogs->texts()[0].startsWith(QStringLiteral("Error enviando la Factura electrónica: 1|200|FE101|")));
        e.configure("FACTURACION", "FACTURAS", "GUARDAR REPRESENTACION GRAFICA EN BASE DE DATOS", "NO");
    }

    // The invoice print renders the representation from the invoice's layout into the PDF the
    // library attaches and the database keeps.
    void representacionDelFormato()
    {
        e.configure("FACTURACION", "FACTURAS", "GUARDAR REPRESENTACION GRAFICA EN BASE DE DATOS", "SI");
        CaminoBibliotecaFE c(FamiliaFE::facturas());
        DocumentoFE d = documento();
        d.rep_grafica = QStringLiteral("S");
        // Uses the program's real hook where representacion() uses a small written file, so the
        // layout itself is rendered.
        d.representacion = RepresentacionFactura::gancho(id.toLongLong(), false);
        c.enviar(d);
        e.configure("FACTURACION", "FACTURAS", "GUARDAR REPRESENTACION GRAFICA EN BASE DE DATOS", "NO");
        QVERIFY2(e.dialogs->texts().isEmpty(), qPrintable(e.dialogs->texts().join('\n')));
        const QList<QJsonObject> l = llamadas();
        QCOMPARE(l.size(), 2);
        QCOMPARE(l[1][QStringLiteral("funcion")].toString(), QStringLiteral("EnviarArchivo"));
        const QByteArray pdf =
            fdm->Velmora.scalar(QStringLiteral("SELECT FACT_REPGRA FROM FACTURAS WHERE FACT_ID = ?"), {id.toLongLong()}).toByteArray();
        QVERIFY(pdf.startsWith("%PDF"));
        // init() does not clear FACT_REPGRA, and the hook of representacion() writes just 24
        // bytes. The size therefore tells a real rendering from a small PDF stored earlier.
        QVERIFY(pdf.size() > 1000);
    }

    // The sales return's answer: a line for another document ends the reading without a word,
    // one not approved tells it once and ends it too (an acceptance after either is not read),
    // each refused line is told, no answer names the note; an old answer that cannot be removed
    // is set aside and the send goes on.
    void devolucion_data()
    {
        // respuesta is the scripted answer, and empty means none at all; vieja leaves an old
        // answer that resists removal; guardada says whether the code must be stored; avisos are
        // the exact messages, in order.
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<bool>("vieja");
        QTest::addColumn<bool>("guardada");
        QTest::addColumn<QStringList>("avisos");
        // "ab12" repeated 24 times gives a code of 96 characters. Lines that must not be stored
        // carry "cd34" instead, so a code taken from the wrong line would show.
        const QByteArray aceptada = "1|200|NP1|" + QByteArray("ab12").repeated(24) + "|2026-12-05 11:31:00|x|x|x|x|1|NP1\r\n";
        QTest::newRow("otro documento") << QByteArray("1|200|NP9|" + QByteArray("cd34").repeated(24) + "|2026-12-05 11:31:00|x|x|x|x|1|NP9\r\n")
                                        << false << false << QStringList();
        QTest::newRow("no aprobada") << QByteArray("1|200|NP1|" + QByteArray("cd34").repeated(24) + "|2026-12-05 11:31:00|x|x|x|x|0|NP1\r\n")
                                     << false << false
                                     << QStringList{QStringLiteral("Factura no aprobada por la DIAN, Si no hay una causal de rechazo puede "
                                                                   "ser una intermitencia en la comunicación, reintente en un momento.")};
        const QByteArray no_aprobada = "1|200|NP1|" + QByteArray("cd34").repeated(24) + "|2026-12-05 11:31:00|x|x|x|x|0|NP1\r\n";
        QTest::newRow("otro documento, luego la nota")
            << QByteArray("1|200|NP9|" + QByteArray("cd34").repeated(24) + "|2026-12-05 11:31:00|x|x|x|x|1|NP9\r\n" + aceptada) << false
            << false << QStringList();
        QTest::newRow("no aprobada, luego aceptada")
            << no_aprobada + aceptada << false << false
            << QStringList{QStringLiteral("Factura no aprobada por la DIAN, Si no hay una causal de rechazo puede "
                                          "ser una intermitencia en la comunicación, reintente en un momento.")};
        // A refused line does not end the reading: the 500 is told and the acceptance after it is
        // still stored.
        QTest::newRow("rechazada, luego aceptada")
            << QByteArray("1|500|NP1|||Error interno\r\n") + aceptada << false << true
            << QStringList{QStringLiteral("Error enviando nota crédito electrónica:1|500|NP1|||Error_interno")};
        // This message uses the full number, NP000001, while the answers name the note as NP1.
        QTest::newRow("sin respuesta") << QByteArray() << false << false
                                       << QStringList{QStringLiteral("Error enviando la Nota Crédito electrónica NP000001")};
        QTest::newRow("rechazada") << QByteArray("1|500|NP1|||Error interno\r\n") << false << false
                                   << QStringList{QStringLiteral("Error enviando nota crédito electrónica:1|500|NP1|||Error_interno")};
        QTest::newRow("respuesta vieja que no se borra") << aceptada << true << true << QStringList();
    }
    void devolucion()
    {
        QFETCH(QByteArray, respuesta);
        QFETCH(bool, vieja);
        QFETCH(bool, guardada);
        QFETCH(QStringList, avisos);
        const qint64 devolucion = fdm->Velmora.scalar(QStringLiteral("SELECT DEVT_ID FROM DEVOLUCIONES_VENTAS WHERE PREF_PRE = 'NP'")).toLongLong();
        // Runs however the test ends, also when a QCOMPARE returns early. init() resets only the
        // invoice, so a code left in the return would reach the next row.
        const auto demo = qScopeGuard([&] {
            fdm->Velmora.execute(QStringLiteral("UPDATE DEVOLUCIONES_VENTAS SET DEVT_NRONCE = NULL, DEVT_FECHADIAN = NULL WHERE DEVT_ID = ?"),
                                 {devolucion});
        });
        DocumentoFE d = documento();
        // documento() describes an invoice. The family is changed to match the one given to the
        // sender below, and id, prefix and number are replaced with the return's.
        d.familia = &FamiliaFE::devoluciones();
        d.id = QString::number(devolucion);
        d.prefijo = QStringLiteral("NP");
        d.numero = QStringLiteral("000001");
        const QString trabajo = CaminoBibliotecaFE::carpeta_trabajo(d);
        // The set-aside name is the answer's name with prefix and full number before the
        // extension: hkafact21fresult.txt becomes hkafact21fresultNP000001.txt.
        const QString aparte = trabajo + QStringLiteral("/hkafact21fresultNP000001.txt");
        // Cleared first, so that finding it after the send proves this send created it.
        QDir(aparte).removeRecursively();
        // A folder by the answer's name cannot be removed as a file.
        QFile::remove(trabajo + QStringLiteral("/hkafact21fresult.txt"));
        // The inner folder "dentro" keeps the outer one from being empty, so removing it as an
        // empty folder would fail too.
        if (vieja) QVERIFY(QDir().mkpath(trabajo + QStringLiteral("/hkafact21fresult.txt/dentro")));
        if (respuesta.isEmpty())
            escriba(QStringLiteral("sin_respuesta"), "");
        else
            escriba(QStringLiteral("respuesta.txt"), respuesta);
        CaminoBibliotecaFE(FamiliaFE::devoluciones()).enviar(d);
        const QString codigo =
            fdm->Velmora.scalar(QStringLiteral("SELECT DEVT_NRONCE FROM DEVOLUCIONES_VENTAS WHERE DEVT_ID = ?"), {devolucion}).toString();
        QCOMPARE(codigo, guardada ? QString::fromLatin1(QByteArray("ab12").repeated(24)) : QString());
        QCOMPARE(e.dialogs->texts(), avisos);
        // It is still a folder after the send, so the old answer was moved under the new name;
        // without an old answer nothing may be there.
        QCOMPARE(QFileInfo(aparte).isDir(), vieja);
        QDir(aparte).removeRecursively();
    }

    // The sales return's own representation: rendered under the answer's PDF name, kept in the
    // return and attached; an attachment whose call does not return 1 tells it once; without a
    // layout nothing is attached and nothing told. The code stays in every case.
    void devolucionRepresentacion()
    {
        e.configure("FACTURACION", "FACTURAS", "URL WEBSERVICE ARCHIVOS ADJUNTOS FACTURA ELECTRONICA", "https://127.0.0.1/adjuntos");
        e.configure("FACTURACION", "FACTURAS", "GUARDAR REPRESENTACION GRAFICA EN BASE DE DATOS", "SI");
        const qint64 devolucion = fdm->Velmora.scalar(QStringLiteral("SELECT DEVT_ID FROM DEVOLUCIONES_VENTAS WHERE PREF_PRE = 'NP'")).toLongLong();
        // Also clears DEVT_REPGRA. It is called between the sends below together with init(),
        // which knows only the invoice.
        const auto limpie = [&] {
            fdm->Velmora.execute(QStringLiteral("UPDATE DEVOLUCIONES_VENTAS SET DEVT_NRONCE = NULL, DEVT_FECHADIAN = NULL, DEVT_REPGRA = NULL "
                                                "WHERE DEVT_ID = ?"),
                                 {devolucion});
        };
        const auto demo = qScopeGuard([&] {
            limpie();
            e.configure("FACTURACION", "FACTURAS", "GUARDAR REPRESENTACION GRAFICA EN BASE DE DATOS", "NO");
        });
        const QString codigo = QString::fromLatin1(QByteArray("ab12").repeated(24));
        // The last field, NCNP1, differs on purpose from the document, NP1: it lets the test tell
        // which of the two names the PDF.
        const QByteArray aceptada = "1|200|NP1|" + codigo.toLatin1() + "|2026-12-05 11:31:00|x|x|x|x|1|NCNP1\r\n";
        DocumentoFE d = documento();
        d.familia = &FamiliaFE::devoluciones();
        d.id = QString::number(devolucion);
        d.prefijo = QStringLiteral("NP");
        d.numero = QStringLiteral("000001");
        d.rep_grafica = QStringLiteral("S");
        d.correo_fe = QStringLiteral("fe@tornillofeliz.example");
        QString hecho;
        d.representacion = representacion_escrita(&hecho);
        const auto codigo_guardado = [&] {
            return fdm->Velmora.scalar(QStringLiteral("SELECT DEVT_NRONCE FROM DEVOLUCIONES_VENTAS WHERE DEVT_ID = ?"), {devolucion}).toString();
        };
        CaminoBibliotecaFE c(FamiliaFE::devoluciones());

        escriba(QStringLiteral("respuesta.txt"), aceptada);
        c.enviar(d);
        QVERIFY2(e.dialogs->texts().isEmpty(), qPrintable(e.dialogs->texts().join('\n')));
        QCOMPARE(codigo_guardado(), codigo);
        const QList<QJsonObject> l = llamadas();
        QCOMPARE(l.size(), 2);
        QCOMPARE(l[0][QStringLiteral("argumentos")].toArray()[13].toString(), QStringLiteral("11"));
        QCOMPARE(l[1][QStringLiteral("funcion")].toString(), QStringLiteral("EnviarArchivo"));
        // The attachment goes under document NP1 but with the name NCNP1, so the name comes from
        // the answer's last field and not from the prefix and number.
        QCOMPARE(argumentos(l[1]), adjunto(QStringLiteral("NP1"), QStringLiteral("NCNP1"), hecho));
        QVERIFY(hecho.endsWith(QStringLiteral("/NCNP1.PDF")));
        QVERIFY(!QFile::exists(hecho));
        QVERIFY(fdm->Velmora.scalar(QStringLiteral("SELECT DEVT_REPGRA FROM DEVOLUCIONES_VENTAS WHERE DEVT_ID = ?"), {devolucion})
                    .toByteArray()
                    .startsWith("%PDF"));

        init();
        limpie();
        escriba(QStringLiteral("respuesta.txt"), aceptada);
        // Silences only the attachment call; the answer to the note itself is still the accepted
        // one written above.
        escriba(QStringLiteral("sin_respuesta_adjunto"), "");
        c.enviar(d);
        QCOMPARE(codigo_guardado(), codigo);
        // One message only, as there is no answer line to show. The invoice's refused attachment
        // gives two, the second being the line itself.
        QCOMPARE(e.dialogs->texts(), QStringList{QStringLiteral("Error enviando la representación gráfica personalizada.")});

        init();
        limpie();
        escriba(QStringLiteral("respuesta.txt"), aceptada);
        d.representacion = [](const QString &) { return false; };
        c.enviar(d);
        QCOMPARE(codigo_guardado(), codigo);
        QCOMPARE(llamadas().size(), 1);
        // For an invoice the same missing layout ends with an error message; for a return nothing
        // is told.
        QVERIFY2(e.dialogs->texts().isEmpty(), qPrintable(e.dialogs->texts().join('\n')));
    }

    // A health-sector invoice with empty health data: the records in their fixed order.
    void seccionSalud()
    {
        fdm->Velmora.execute(QStringLiteral("UPDATE FACTURAS SET FACT_TIPOFE = 2, FACT_DETCLI = '71654321', FACT_DETCLINOM = 'PACIENTE', "
                                            "FACT_DETCLICIU = '05001', FACT_DETCLIDIR = 'CALLE 10 # 4-20' WHERE FACT_ID = ?"),
                             {id.toLongLong()});
        // The three amounts are NULL, so the section has to be built with those fields empty.
        fdm->Velmora.execute(QStringLiteral("INSERT INTO FACTURAS_SALUD (FACT_ID, FASS_TIPOOPER, FASS_COPAGO, FASS_CUOTAM, FASS_PAGOCOM) "
                                            "VALUES (?, 'SS-CUFE', NULL, NULL, NULL)"),
                             {id.toLongLong()});
        CaminoBibliotecaFE c(FamiliaFE::facturas());
        DocumentoFE d = documento();
        d.tipo_fe = 2;
        QString esperado = QStringLiteral("06|31|SS-CUFE|2%ID06A|PACIENTE||||CALLE 10 # 4-20|CA|||||||ES|CALLE 10 # 4-20||||169|||||||||%%06B|1|%");
        // The first 06B record ends in one bar, "06B|1|%", and the other twenty in two, as in
        // "06B|2||%". The numbers run up to 21 even with no data to carry.
        for (int n = 2; n <= 21; ++n) esperado += QStringLiteral("06B|%1||%").arg(n);
        esperado += QStringLiteral("%06C|||||||");
        QCOMPARE(c.seccion_salud(d), esperado);
        // The health row is still in the table here, so it is the document's type that decides
        // whether the section is filled.
        d.tipo_fe = 10;
        QCOMPARE(c.seccion_salud(d), QStringLiteral("%%%%%"));
        // Later tests send this same invoice, and init() restores neither the health row nor the
        // type.
        fdm->Velmora.execute(QStringLiteral("DELETE FROM FACTURAS_SALUD WHERE FACT_ID = ?"), {id.toLongLong()});
        fdm->Velmora.execute(QStringLiteral("UPDATE FACTURAS SET FACT_TIPOFE = 10 WHERE FACT_ID = ?"), {id.toLongLong()});
    }

    // With both label settings on, the labels of the invoice's marked articles are printed
    // unattended to facturacion/artfv<prefix><number>.PDF and go as the first attachment.
    void rotulosAdjuntos()
    {
        claves_rotulos(true);
        rotulado(true);
        envie();
        QVERIFY2(e.dialogs->texts().isEmpty(), qPrintable(e.dialogs->texts().join('\n')));
        const QList<QJsonObject> l = llamadas();
        QCOMPARE(l.size(), 2);
        // "1" announces an attachment without a representation; that case gives "11".
        QCOMPARE(l[0][QStringLiteral("argumentos")].toArray()[13].toString(), QStringLiteral("1"));
        QCOMPARE(l[1][QStringLiteral("funcion")].toString(), QStringLiteral("EnviarArchivo"));
        const QJsonArray a = l[1][QStringLiteral("argumentos")].toArray();
        QCOMPARE(a[4].toString(), QStringLiteral("1"));
        // The labels' file keeps the zeros of the number, artfvFE000101, unlike the
        // representation, which is named FE101.
        QCOMPARE(a[6].toString(), QStringLiteral("artfvFE000101"));
        QCOMPARE(a[7].toString(), QStringLiteral("2"));
        const QString pdf = QDir::fromNativeSeparators(a[9].toString());
        QVERIFY2(pdf.endsWith(QStringLiteral("/facturacion/artfvFE000101.PDF")), qPrintable(pdf));
        // Unlike the representation, the labels' PDF stays on disk after the send, so the test can
        // open it and then has to delete it.
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(5).startsWith("%PDF"));
        f.close();
        QFile::remove(pdf);
        rotulado(false);
        claves_rotulos(false);
    }

    // The fixed PDF configured to go with the labels goes only with an invoice that has an
    // article marked for labels: then after the labels, which name it as not the last one.
    void fijoSoloConRotulos()
    {
        claves_rotulos(true);
        // Given without an extension: the path attached ends in /Catalogo.pdf, while the
        // attachment's name stays Catalogo.
        e.configure("FACTURACION", "FACTURAS", "ARCHIVO PDF A ADJUNTAR A LAS FACTURAS ELECTRONICAS CON ROTULOS DE ARTICULOS",
                    guion.path() + QStringLiteral("/Catalogo"));
        envie();
        QList<QJsonObject> l = llamadas();
        QCOMPARE(l.size(), 1);
        QCOMPARE(l[0][QStringLiteral("funcion")].toString(), QStringLiteral("EnviarCustom"));

        // Without this the second send would be counted together with the first one's recorded
        // call.
        init();
        rotulado(true);
        envie();
        l = llamadas();
        // The calls are already read into l, so the line, the settings and the file name are
        // undone before the checks; a failed check then leaves nothing behind for other tests.
        rotulado(false);
        claves_rotulos(false);
        e.configure("FACTURACION", "FACTURAS", "ARCHIVO PDF A ADJUNTAR A LAS FACTURAS ELECTRONICAS CON ROTULOS DE ARTICULOS", QString());
        QCOMPARE(l.size(), 3);
        const QJsonArray rotulos = l[1][QStringLiteral("argumentos")].toArray(), fijo = l[2][QStringLiteral("argumentos")].toArray();
        QFile::remove(QDir::fromNativeSeparators(rotulos[9].toString()));
        QVERIFY2(e.dialogs->texts().isEmpty(), qPrintable(e.dialogs->texts().join('\n')));
        QCOMPARE(rotulos[6].toString(), QStringLiteral("artfvFE000101"));
        // "0" because the fixed PDF still follows; that one carries "1" as the last. Compare
        // rotulosAdjuntos(), where the labels go alone and carry "1" themselves.
        QCOMPARE(rotulos[4].toString(), QStringLiteral("0"));
        QCOMPARE(fijo[6].toString(), QStringLiteral("Catalogo"));
        QCOMPARE(fijo[4].toString(), QStringLiteral("1"));
        QCOMPARE(fijo[7].toString(), QStringLiteral("2"));
        QVERIFY(QDir::fromNativeSeparators(fijo[9].toString()).endsWith(QStringLiteral("/Catalogo.pdf")));
    }
};

// Supplies main() with the application object and runs the private slots in the order they are
// declared. The .moc include below is needed because the Q_OBJECT class is defined in a source
// file and not in a header.
QTEST_MAIN(TstCaminoBiblioteca)
#include "tst_caminobiblioteca.moc"
