// Notes on a document: a line's notes only when a line is handed over, the attached PDF written
// under one name per note type, a new note carrying the handed-over line, and the deletion.

#include "tests/support/entorno.h"
#include "accounting/notasdoc.h"
#include "platform/clientdataset.h"

#include <QFile>
#include <QtTest>

class TstNotasDoc : public QObject, public EntornoDemo
{
    Q_OBJECT

    int nota(int item, int tipo, const char *resumen, const QByteArray &pdf = {})
    {
        const int id = dm->Velmora.scalar(QStringLiteral("SELECT ID FROM CAMBIE_IDNOTADOC")).toInt();
        // Item 0 is stored as NULL, which marks a note on the document as a whole, and an empty
        // pdf also becomes NULL, so the note has no file.
        dm->Velmora.execute(QStringLiteral("INSERT INTO NOTAS_DOCUMENTO (NODO_ID, TIDO_COD, NODO_IDDOC, NODO_ITEM, NODO_TIPO, "
                                           "NODO_FECHA, NODO_USER, NODO_RESUMEN, NODO_TEXTO, NODO_ARCHIVO) VALUES "
                                           "(?, 21, 5, ?, ?, '2026-12-10', 'ADMIN', ?, 'texto', ?)"),
                            {id, item ? QVariant(item) : QVariant(), tipo, QString::fromUtf8(resumen),
                             pdf.isEmpty() ? QVariant() : QVariant(pdf)});
        return id;
    }
    QStringList resumenes(NotasDocumento &n)
    {
        QStringList r;
        ClientDataSet &ds = n.ds();
        for (int i = 0; i < ds.recordCount(); ++i) {
            ds.setRecNo(i);
            r << ds.text(QStringLiteral("RESUMEN"));
        }
        // Sorting makes the comparison independent of the order the list reads in, so the expected
        // lists must be written sorted too. The loop leaves the last record current.
        r.sort();
        return r;
    }

private slots:
    void initTestCase()
    {
        abra_entorno(10);
        nota(0, 1, "documento");
        nota(3, 2, "linea 3 a", "%PDF-1.4 primero");
        nota(3, 2, "linea 3 b", "%PDF-1.4 segundo");
        nota(4, 1, "linea 4");
    }
    void cleanupTestCase() { cierre_entorno(); }

    void listsByLine_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("esperadas");
        QTest::newRow("whole document") << "" << QStringList{"documento", "linea 3 a", "linea 3 b", "linea 4"};
        // An item of 0 must act like an empty one and list all four notes, not only the one whose
        // item is NULL.
        QTest::newRow("item 0") << "0" << QStringList{"documento", "linea 3 a", "linea 3 b", "linea 4"};
        QTest::newRow("line 3") << "3" << QStringList{"linea 3 a", "linea 3 b"};
    }
    void listsByLine()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, esperadas);
        dm->tipo_doc_consulta = "21";
        dm->id_doc_consulta = "5";
        NotasDocumento::item_entregado() = item;
        NotasDocumento n;
        QCOMPARE(resumenes(n), esperadas);
        // The handover is used once; a value left behind would filter the next list that is
        // opened.
        QVERIFY(dm->tipo_doc_consulta.isEmpty() && dm->id_doc_consulta.isEmpty() && NotasDocumento::item_entregado().isEmpty());
    }

    // Two notes of one type share the file name; the file always holds the current note's PDF.
    void attachedFileOfTheCurrentNote()
    {
        NotasDocumento::entregue(21, 5, 3);
        NotasDocumento n;
        ClientDataSet &ds = n.ds();
        QStringList rutas;
        QList<QByteArray> contenidos;
        for (int i = 0; i < ds.recordCount(); ++i) {
            ds.setRecNo(i);
            const QString ruta = n.archivo_actual();
            QVERIFY(!ruta.isEmpty());
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::ReadOnly));
            rutas << ruta;
            contenidos << f.readAll();
            // The file has to be read and compared inside the loop, because the next record writes
            // its own PDF to the same path.
            QCOMPARE(contenidos.last(), ds.value(QStringLiteral("IMAGEN")).toByteArray());
        }
        QCOMPARE(rutas.size(), 2);
        QCOMPARE(rutas[0], rutas[1]);
        QVERIFY(rutas[0].endsWith(QStringLiteral("/pdfSOPORTE.pdf")));
        // The two seeded PDFs differ in their text, so equal contents here would mean the first
        // file was reused for the second note.
        QVERIFY(contenidos[0] != contenidos[1]);
        QFile::remove(rutas[0]);
        // A note without a file writes nothing.
        NotasDocumento::entregue(21, 5, 4);
        NotasDocumento sin;
        QCOMPARE(sin.archivo_actual(), QString());
    }

    // "F5:Nueva" from a line's list: the new note carries the line, the user and today, and
    // takes its id from the generator; then the deletion asks and removes it.
    void newNoteFromALineAndDeletion()
    {
        NotasDocumento::entregue(21, 5, 3);
        NotasDocumento n;
        QCOMPARE(n.nueva(), QStringLiteral("Tfnvanotadoc"));
        NuevaNotaDocumento nueva;
        QVERIFY(!nueva.tipos().isEmpty());
        ClientDataSet &ds = nueva.ds();
        ds.setValue(QStringLiteral("NODO_TIPO"), nueva.tipos().first().first);
        ds.setValue(QStringLiteral("NODO_RESUMEN"), QStringLiteral("nueva de la linea"));
        ds.setValue(QStringLiteral("NODO_TEXTO"), QStringLiteral("detalle"));
        QVERIFY(nueva.grabe());
        // The row is read back from the table, so the checks cover what was stored and not what
        // the form holds in memory.
        const QVariantList r = dm->Velmora.selectRow(
            QStringLiteral("SELECT NODO_ID, TIDO_COD, NODO_IDDOC, NODO_ITEM, NODO_USER, NODO_FECHA FROM NOTAS_DOCUMENTO WHERE "
                           "NODO_RESUMEN = 'nueva de la linea'"));
        QVERIFY(r.value(0).toInt() > 0);
        QCOMPARE(r.value(1).toInt(), 21);
        QCOMPARE(r.value(2).toInt(), 5);
        QCOMPARE(r.value(3).toInt(), 3);
        QCOMPARE(r.value(4).toString().trimmed(), QStringLiteral("ADMIN"));
        QCOMPARE(r.value(5).toDate(), dm->hoy());

        n.lea();
        QCOMPARE(n.ds().recordCount(), 3);
        for (int i = 0; i < n.ds().recordCount(); ++i) {
            n.ds().setRecNo(i);
            // Stopping here keeps the new note current, and borre works on the current record.
            // Without the break the last record would be the one deleted.
            if (n.ds().text(QStringLiteral("RESUMEN")) == QLatin1String("nueva de la linea")) break;
        }
        // Earlier dialog texts are dropped so that the first text checked below is the deletion
        // question.
        limpie_dialogos();
        dialogs->answers = {DialogService::No};
        // Answering No must return false and leave all three notes in place.
        QVERIFY(!n.borre());
        QCOMPARE(n.ds().recordCount(), 3);
        dialogs->answers = {DialogService::Yes};
        QVERIFY(n.borre());
        QVERIFY(dialogs->texts().first().startsWith(QStringLiteral("Desea borrar definitivamente la nota nueva de la linea de ")));
        QCOMPARE(n.ds().recordCount(), 2);
    }
};

QTEST_GUILESS_MAIN(TstNotasDoc)
#include "tst_notasdoc.moc"
