// The stock entry's cells and header date through the input layer, typed with the keys: the
// workstation's decimal separator, refused numbers and dates with a message naming the field,
// an unknown code named; a refused text leaves what the line held.

#include "tests/support/entorno.h"
#include "platform/campodigitado.h"
#include "accounting/plantillas.h"
#include "platform/dbgrid.h"
#include "stock/ui/entrada.h"

#include <QApplication>
#include <QtTest>

// Sends keys to the stock entry window and checks both what reaches the document behind it,
// w.entrada, and what the dialog recorder received. Cells are typed through celda, which places
// the cursor, types the text and presses Enter; the header date is typed in its own editor, and
// the guarded text fields get their text by insertion, as a paste would do. The last test uses no
// entry window and calls the template search directly. The default locale belongs to the whole
// process, so cleanup puts it back to C after each test.
class TstDigitadoEntrada : public QObject, public EntornoDemo
{
    Q_OBJECT

    static void teclee(const QString &texto)
    {
        // The focus is asked for again at each character, because the first one opens the cell's
        // editor and the rest must go there.
        for (const QChar ch : texto) {
            QWidget *f = QApplication::focusWidget();
            QVERIFY(f);
            // The character travels as the text of the event with no real key code, so signs such
            // as the euro can be typed without a key for them.
            QTest::sendKeyEvent(QTest::Click, f, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
    // Handles the pending events after the key, so that the focus changes and messages it causes
    // are in place before the test looks.
    static void tecla(Qt::Key k)
    {
        QWidget *f = QApplication::focusWidget();
        QVERIFY(f);
        QTest::keyClick(f, k);
        QApplication::processEvents();
    }
    // Finds the column by its field name, so a change in the column order does not break the
    // tests, and a field without a column fails with its name. The grid needs the focus first,
    // since teclee types into whatever holds it.
    static void celda(Tfentrada &w, int fila, const char *campo, const QString &texto)
    {
        DbGrid *g = w.grilla();
        const int c = w.columna(QLatin1String(campo));
        QVERIFY2(c >= 0, campo);
        g->setFocus();
        g->setCurrentIndex(g->model()->index(fila, c));
        teclee(texto);
        tecla(Qt::Key_Return);
    }

private slots:
    void initTestCase() { abra_entorno(8); }
    void init() { limpie_dialogos(); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void cleanupTestCase() { cierre_entorno(); }

    // An empty message marks an accepted text. In the refused rows the value is what typedCells
    // put there beforehand: quantity 2, lot L7A or expiry 2030/01/01. The texts 3,5 and 3.5 swap
    // roles between es_CO and en_US.
    void typedCells_data()
    {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QVariant>("valor"); // what the line holds afterwards
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("comma, es_CO") << "es_CO" << "ENDE_CANT" << "3,5" << QVariant(3.5) << "";
        QTest::newRow("point, es_CO") << "es_CO" << "ENDE_CANT" << "3.5" << QVariant(2.0)
                                      << "Cantidad: \"3.5\" no es un número. El separador decimal es \",\".";
        QTest::newRow("point, en_US") << "en_US" << "ENDE_CANT" << "3.5" << QVariant(3.5) << "";
        QTest::newRow("comma, en_US") << "en_US" << "ENDE_CANT" << "3,5" << QVariant(2.0)
                                      << "Cantidad: \"3,5\" no es un número. El separador decimal es \".\".";
        QTest::newRow("letters") << "es_CO" << "ENDE_CANT" << "abc" << QVariant(2.0) << "Cantidad: \"abc\" no es un número.";
        // Here the point is accepted as the thousands separator in its proper place: 1.250,75
        // gives 1250.75, while 3.5 is refused above and not read as 35.
        QTest::newRow("cost, es_CO") << "es_CO" << "ENDE_COSTO" << "1.250,75" << QVariant(1250.75) << "";
        QTest::newRow("expiry") << "es_CO" << "LOTE_VENCE" << "2027/02/28" << QVariant(QDate(2027, 2, 28)) << "";
        // This day does not exist either, but the layout is judged first, so the message is about
        // the format. The next row has the right layout and gets the message about the date.
        QTest::newRow("expiry day first") << "es_CO" << "LOTE_VENCE" << "31/02/2027" << QVariant(QDate(2030, 1, 1))
                                          << "F. vencimiento: \"31/02/2027\" no es una fecha en el formato aaaa/mm/dd.";
        QTest::newRow("expiry no such day") << "es_CO" << "LOTE_VENCE" << "2027/02/31" << QVariant(QDate(2030, 1, 1))
                                            << "F. vencimiento: la fecha \"2027/02/31\" no existe.";
        QTest::newRow("lot with euro") << "es_CO" << "ENDE_LOTE" << QString::fromUtf8("L€1") << QVariant("L7A")
                                       << QString::fromUtf8("Lote: El texto contiene caracteres no permitidos: €");
    }
    void typedCells()
    {
        QFETCH(QString, local);
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(QVariant, valor);
        QFETCH(QString, mensaje);
        // Set before the window is built, because widgets take the default locale when they are
        // created.
        QLocale::setDefault(QLocale(local));
        Tfentrada w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        // Without an active window QApplication::focusWidget() returns null and the typing helpers
        // fail.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.grilla()->setFocus();
        QApplication::processEvents();
        // A lot article with quantity 2, lot L7A, expiry 2030/01/01.
        celda(w, 0, "ENDE_CODBAR", "A000007");
        celda(w, 0, "ENDE_CANT", "2");
        celda(w, 0, "ENDE_LOTE", "L7A");
        // Written straight into the line, so the starting expiry does not depend on the date
        // typing that some rows test.
        w.entrada.lineas.asigne(QStringLiteral("LOTE_VENCE"), QDate(2030, 1, 1));
        // Drops whatever the preparation reported, so the checks below see just the messages of
        // the tested text.
        dialogs->clear();
        // Typing over a cell replaces its text (the editor opens with the key).
        celda(w, 0, campo.toLatin1().constData(), texto);
        QCOMPARE(w.entrada.lineas.linea.value(campo), valor);
        // value(0) is an empty string when no dialog came up, so accepted and refused rows share
        // this comparison.
        QCOMPARE(dialogs->texts().value(0), mensaje);
        if (!mensaje.isEmpty()) {
            // Enter and the loss of focus both end the edit, but the refusal must be told once.
            QCOMPARE(dialogs->texts().size(), 1);
            // The cursor is back on the refused cell, its editor open for the correction.
            QApplication::processEvents();
            QCOMPARE(w.grilla()->currentIndex().column(), w.columna(campo));
        }
        tecla(Qt::Key_Escape); // closes the editor that Enter opened on the next cell
    }

    void unknownCodeAndHeaderDate()
    {
        Tfentrada w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.grilla()->setFocus();
        QApplication::processEvents();
        celda(w, 0, "ENDE_CODBAR", "NOEXISTE");
        QVERIFY2(dialogs->texts().join(QLatin1Char('|')).contains(QStringLiteral("NOEXISTE")), qPrintable(dialogs->texts().join('|')));
        // The refused code must not leave a half-filled line: the article stays empty.
        QVERIFY(w.entrada.lineas.linea.value(QStringLiteral("ARTI_COD")).toString().isEmpty());

        const QDate hoy = w.entrada.doc.valor(QStringLiteral("ENTR_FECHA")).toDate();
        // Two invalid dates compare as equal, so without this check the comparisons below could
        // pass with no date at all.
        QVERIFY(hoy.isValid());
        struct Caso { const char *texto; const char *mensaje; };
        const Caso casos[] = {
            {"2026/02/31", "Fecha: la fecha \"2026/02/31\" no existe."},
            {"17/12/2026", "Fecha: \"17/12/2026\" no es una fecha en el formato aaaa/mm/dd."},
        };
        for (const Caso &c : casos) {
            dialogs->clear();
            w.fecha()->setFocus();
            // With the old date selected the typed text replaces it instead of mixing with it.
            w.fecha()->selectAll();
            teclee(QString::fromLatin1(c.texto));
            tecla(Qt::Key_Return);
            QCOMPARE(dialogs->texts().value(0), QString::fromUtf8(c.mensaje));
            // The refused date must reach neither side: the document keeps its value and the
            // editor goes back to showing it.
            QCOMPARE(w.entrada.doc.valor(QStringLiteral("ENTR_FECHA")).toDate(), hoy);
            QCOMPARE(w.fecha()->date(), hoy);
        }
    }

    // Hostile texts typed or pasted into every guarded field of the entry: the field keeps its
    // text, the document its value, and one message names the field.
    void hostileTextsInCaptureFields()
    {
        Tfentrada w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // A copy of the whole header, compared at the end, also catches a text that changed some
        // other field than the one it was put into.
        const QVariantMap antes = w.entrada.doc.encabezado();
        int vistos = 0;
        for (QLineEdit *e : w.findChildren<QLineEdit *>()) {
            // Fields are recognized by their validator, not by a list of names, so a newly guarded
            // field is tested without touching this code.
            if (!dynamic_cast<const ValidadorTexto *>(e->validator()) || e->isReadOnly()) continue;
            ++vistos;
            const QString previo = e->text();
            // The samples are a character that takes two QString units, a single refused sign, a
            // text of 10000 digits and one with a null character in the middle. The explicit
            // length 3 keeps the b after the null.
            for (const QString &malo : {QString::fromUtf8("😀"), QString::fromUtf8("€"), QString(10000, QLatin1Char('7')),
                                        QString::fromUtf8("a\0b", 3)}) {
                dialogs->clear();
                e->setFocus();
                // Moves the cursor to the end without a selection, so the insertion adds to the
                // previous text and does not replace it.
                e->end(false);
                e->insert(malo);
                QApplication::processEvents();
                QCOMPARE(e->text(), previo);
                QCOMPARE(dialogs->texts().size(), 1);
                // The field has to refuse the text in its own words; this word would point to an
                // error from the database instead.
                QVERIFY2(!dialogs->texts().value(0).contains(QLatin1String("truncation")), qPrintable(dialogs->texts().value(0)));
                QVERIFY2(dialogs->texts().value(0).contains(QLatin1String(": El texto contiene caracteres no permitidos: ")) ||
                             dialogs->texts().value(0).contains(QLatin1String(" caracteres y el campo admite ")),
                         qPrintable(dialogs->texts().value(0)));
            }
        }
        // Guards against a loop that finds no fields and so passes without testing anything.
        QVERIFY(vistos >= 6);
        QCOMPARE(w.entrada.doc.encabezado(), antes);
    }

    // The voucher-template search takes "%" and "_" as the characters they are; a text the
    // database cannot hold, or longer than the column, is told in the system's words.
    void templateSearchTakesWildcardsAsText()
    {
        env->companySql("INSERT INTO PLANTILLA_ENCABEZADO (PLAN_ID, TICO_COD, PLAN_CONCEPTO, PLAN_REFER) VALUES "
                        "(901, NULL, '50% DESCUENTO', 'A_B')");
        env->companySql("INSERT INTO PLANTILLA_ENCABEZADO (PLAN_ID, TICO_COD, PLAN_CONCEPTO, PLAN_REFER) VALUES "
                        "(902, NULL, '50 Y DESCUENTO', 'AXB')");
        Tplantillas p;
        // Walks the list from the start and returns the ids in its order. It reads p.lista at each
        // call, so it gives the result of the latest search.
        auto ids = [&] {
            QStringList r;
            for (p.lista.first(); !p.lista.eof(); p.lista.next()) r << p.lista.value(QStringLiteral("PLAN_ID")).toString();
            return r;
        };
        // As a wildcard, the percent sign would let 0% match both concepts, since each contains a
        // 0. Taken as text it is found in "50% DESCUENTO" alone.
        p.busque(QString(), QString(), QStringLiteral("0%"), QString());
        QCOMPARE(ids(), QStringList{QStringLiteral("901")});
        // Read as a pattern, A_B would also match the AXB of template 902.
        p.busque(QString(), QString(), QString(), QStringLiteral("A_B"));
        QCOMPARE(ids(), QStringList{QStringLiteral("901")});
        // A plain word finds both templates, which shows that the single results above come from
        // the signs and not from a missing row.
        p.busque(QString(), QString(), QStringLiteral("DESCUENTO"), QString());
        QCOMPARE(ids().size(), 2);
        for (const QString &malo : {QString::fromUtf8("€"), QString(10000, QLatin1Char('x'))}) {
            QString m;
            // If the search throws nothing, m stays empty and the check after the block fails, so
            // the exception itself is required.
            try {
                p.busque(QString(), QString(), malo, QString());
            } catch (const DbError &e) {
                m = e.message();
            }
            QVERIFY2(m.startsWith(QLatin1String("El texto ")), qPrintable(m));
            // The text is already meant for the user, so the error translation must hand it back
            // unchanged.
            QCOMPARE(fdm->traduzca_error(m, nullptr, false), m);
        }
    }
};

QTEST_MAIN(TstDigitadoEntrada)
#include "tst_digitadoentrada.moc"
