// The input layer: what each typed text gives in a number, date or text field. Every row is
// either the right value or a message naming the field; never another value.

#include "tests/support/testenv.h"
#include "platform/campodigitado.h"
#include "platform/dialogservice.h"
#include "platform/digitado.h"
#include "platform/fbconnection.h"

#include <QtTest>

// Follows a typed text through the layers that may refuse it. The Digitado functions turn text
// into a ValorDigitado, holding a value or a message; the field widgets show that message through
// the dialog service and keep their earlier content; the database connection checks its parameters
// again and throws DbError. The widget test swaps in a scripted dialog service and must put the
// previous one back at the end. The last test works on a real database made by TestEnv.
class TstDigitado : public QObject
{
    Q_OBJECT

private slots:
    // A row passes only if value and message both match, so a refused text must also give an
    // invalid value, not a half-read one.
    void typedValues_data()
    {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QVariant>("valor");   // invalid when refused
        QTest::addColumn<QString>("mensaje"); // empty when read
        const QVariant no;
        QTest::newRow("comma in es_CO") << "es_CO" << "numero" << "3,5" << QVariant(3.5) << "";
        // In es_CO the point separates thousands. Dropping it would turn 3.5 into 35, so a group
        // without its three digits is refused and the message names the right decimal sign.
        QTest::newRow("point in es_CO") << "es_CO" << "numero" << "3.5" << no
                                        << "Cantidad: \"3.5\" no es un número. El separador decimal es \",\".";
        QTest::newRow("groups in es_CO") << "es_CO" << "numero" << "1.234,5" << QVariant(1234.5) << "";
        QTest::newRow("point in en_US") << "en_US" << "numero" << "3.5" << QVariant(3.5) << "";
        // The mirror case: the comma is the thousands sign here, and 3,5 must not become 35.
        QTest::newRow("comma in en_US") << "en_US" << "numero" << "3,5" << no
                                        << "Cantidad: \"3,5\" no es un número. El separador decimal es \".\".";
        QTest::newRow("letters") << "es_CO" << "numero" << "abc" << no << "Cantidad: \"abc\" no es un número.";
        // Qt's own number reading accepts "inf", so a successful conversion alone is not enough.
        QTest::newRow("not finite") << "en_US" << "numero" << "inf" << no << "Cantidad: \"inf\" no es un número.";
        // Blanks around the number are ignored.
        QTest::newRow("negative") << "es_CO" << "numero" << " -2,25 " << QVariant(-2.25) << "";
        // The program's own separators: "," thousands, "." decimals.
        QTest::newRow("point in es_419") << "es_419" << "numero" << "1000.5" << QVariant(1000.5) << "";
        QTest::newRow("groups in es_419") << "es_419" << "numero" << "12,000,000.25" << QVariant(12000000.25) << "";
        QTest::newRow("comma decimals in es_419") << "es_419" << "numero" << "1.000,5" << no
                                                 << "Cantidad: \"1.000,5\" no es un número. El separador decimal es \".\".";
        // A double cannot hold every twenty-digit integer, so storing this one could silently
        // change its last digits. The next row is the limit itself: fifteen digits are accepted.
        QTest::newRow("twenty digits") << "en_US" << "numero" << "12345678901234567890" << no
                                       << "Cantidad: \"12345678901234567890\" tiene más de 15 cifras.";
        QTest::newRow("fifteen digits") << "en_US" << "numero" << "999999999999999" << QVariant(999999999999999.0) << "";
        // An empty number reads as 0, unlike an empty date below, which gives no value and no
        // message.
        QTest::newRow("empty number") << "es_CO" << "numero" << "" << QVariant(0.0) << "";
        QTest::newRow("date") << "es_CO" << "fecha" << "2026/02/28" << QVariant(QDate(2026, 2, 28)) << "";
        // The shape is right but the calendar has no such day, hence a different message from the
        // next row, where the shape is already wrong.
        QTest::newRow("no such day") << "es_CO" << "fecha" << "2026/02/31" << no
                                     << "Cantidad: la fecha \"2026/02/31\" no existe.";
        QTest::newRow("other order") << "es_CO" << "fecha" << "31/02/2027" << no
                                     << "Cantidad: \"31/02/2027\" no es una fecha en el formato aaaa/mm/dd.";
        QTest::newRow("day first") << "es_CO" << "fecha" << "17/12/2026" << no
                                   << "Cantidad: \"17/12/2026\" no es una fecha en el formato aaaa/mm/dd.";
        // Neither a value nor a message: whether a date is required is left to the caller.
        // CampoFecha, tested below, does require one.
        QTest::newRow("empty date") << "es_CO" << "fecha" << "" << no << "";
        QTest::newRow("latin-1 text") << "es_CO" << "texto" << "Año ñandú ©" << QVariant("Año ñandú ©") << "";
        // The euro sign is not in Latin-1, though the ñ and © of the row above are.
        QTest::newRow("euro") << "es_CO" << "texto" << "5 €" << no
                              << "Cantidad: El texto contiene caracteres no permitidos: €";
        // The face appears twice in the text but once in the message: characters are listed
        // without repeats, in order of first appearance, and an emoji outside the basic plane
        // stays whole, not split into its two UTF-16 halves.
        QTest::newRow("emoji and CJK") << "es_CO" << "texto" << QString::fromUtf8("ok 😀 漢 😀") << no
                                       << QString::fromUtf8("Cantidad: El texto contiene caracteres no permitidos: 😀 漢");
        // The length 3 is given because the conversion would otherwise stop at the NUL. Having no
        // visible form, the character is shown by its code.
        QTest::newRow("NUL") << "es_CO" << "texto" << QString::fromUtf8("a\0b", 3) << no
                             << "Cantidad: El texto contiene caracteres no permitidos: U+0000";
        QTest::newRow("too long") << "es_CO" << "texto" << QString(10000, QLatin1Char('x')) << no
                                  << "Cantidad: el texto tiene 10000 caracteres y el campo admite 40.";
    }
    void typedValues()
    {
        QFETCH(QString, local);
        QFETCH(QString, tipo);
        QFETCH(QString, texto);
        QFETCH(QVariant, valor);
        QFETCH(QString, mensaje);
        const QString campo = QStringLiteral("Cantidad");
        // The locale matters to numbers alone and the limit of 40 to texts alone; dates have one
        // fixed format whatever the locale.
        const ValorDigitado v = tipo == QLatin1String("numero") ? Digitado::numero(campo, texto, QLocale(local))
                                : tipo == QLatin1String("fecha") ? Digitado::fecha(campo, texto)
                                                                 : Digitado::texto(campo, texto, 40);
        QCOMPARE(v.mensaje, mensaje);
        QCOMPARE(v.valor, valor);
    }

    // A number shown in a field and read again must not change. 1234567.125 exercises thousands
    // and decimals together, and "C" covers a locale that is not a country's. QCOMPARE on doubles
    // allows a tiny relative difference.
    void numberTypedBackReadsTheSame()
    {
        for (const char *l : {"es_CO", "en_US", "C"})
            for (double x : {3.5, 1234567.125, -0.001, 0.0}) {
                const QString t = Digitado::texto_numero(x, QLocale(QLatin1String(l)));
                QCOMPARE(Digitado::numero(QStringLiteral("x"), t, QLocale(QLatin1String(l))).valor.toDouble(), x);
            }
    }

    void likePatternTakesWildcardsAsText()
    {
        QCOMPARE(Digitado::patron_contiene(QStringLiteral("50%_a\\b")), QStringLiteral("%50\\%\\_a\\\\b%"));
    }

    // The field widgets: a refused date leaves the field's date; a refused paste leaves the text.
    void fieldsRefuseWithAMessage()
    {
        auto scripted = std::make_unique<ScriptedDialogService>();
        // Ownership passes to DialogService on install; this plain pointer is for reading the
        // recorded texts and must not be used after the previous service is put back.
        ScriptedDialogService *dlg = scripted.get();
        auto previous = DialogService::install(std::move(scripted));

        CampoFecha f(QStringLiteral("Fecha"));
        f.setDate(QDate(2026, 12, 17));
        QList<QDate> dichas;
        connect(&f, &CampoFecha::fechaDigitada, this, [&](const QDate &d) { dichas << d; });
        struct Caso { const char *texto; QDate fecha; const char *mensaje; };
        // The order matters, since the field is shared by the rows: the first three must leave 17
        // December in place, and the last one changes it.
        const Caso casos[] = {
            {"2026/02/31", QDate(2026, 12, 17), "Fecha: la fecha \"2026/02/31\" no existe."},
            {"17/12/2026", QDate(2026, 12, 17), "Fecha: \"17/12/2026\" no es una fecha en el formato aaaa/mm/dd."},
            {"", QDate(2026, 12, 17), "Fecha: debe indicar una fecha."},
            {"2026/02/03", QDate(2026, 2, 3), ""},
        };
        for (const Caso &c : casos) {
            dlg->clear();
            f.setText(QString::fromUtf8(c.texto));
            // setText does not send editingFinished, so the test sends it as leaving the field
            // would.
            emit f.editingFinished();
            QCOMPARE(f.date(), c.fecha);
            // The refused text is replaced too: the field shows the date it holds, not what was
            // typed.
            QCOMPARE(f.text(), c.fecha.toString(QStringLiteral("yyyy/MM/dd")));
            // value(0) is an empty text when no box was shown, which is what the accepted row
            // expects.
            QCOMPARE(dlg->texts().value(0), QString::fromUtf8(c.mensaje));
        }
        // The three refused texts must not have been announced as dates.
        QCOMPARE(dichas, QList<QDate>{QDate(2026, 2, 3)});

        QLineEdit e;
        // With 3 characters in place, QLineEdit by itself would cut the long paste to the 7 that
        // fit. The test asks for refusal instead: the text stays "abc".
        e.setMaxLength(10);
        vigile_texto(&e, QStringLiteral("Referencia"));
        e.setText(QStringLiteral("abc"));
        for (const QString &malo : {QStringLiteral("€"), QString::fromUtf8("😀"), QString(10000, QLatin1Char('x'))}) {
            dlg->clear();
            // Puts the cursor at the end with nothing selected, so insert adds to the text as a
            // paste would.
            e.end(false);
            e.insert(malo);
            // Lets a message that was queued, not shown at once, arrive before it is counted.
            QCoreApplication::processEvents();
            QCOMPARE(e.text(), QStringLiteral("abc"));
            QCOMPARE(dlg->texts().size(), 1);
            QVERIFY(dlg->texts().value(0).startsWith(QStringLiteral("Referencia: ")));
        }
        // A Latin-1 letter within the limit still goes in after the refusals.
        e.insert(QStringLiteral("ñ"));
        QCOMPARE(e.text(), QStringLiteral("abcñ"));
        DialogService::install(std::move(previous));
    }

    // Whatever path a text takes to the database (a capture's save, an import, a search), the data
    // layer refuses what the database cannot hold with the system's message: no row, no "?" in
    // place of a character, no engine text.
    void hostileTextsAreNeverStored()
    {
        TestEnv env(8);
        FbConnection c;
        c.setDatabase(env.companyDb());
        c.setUser(QStringLiteral("SYSDBA"));
        c.connect();
        // The three text columns cover a length limit, blank padding and a blob without a limit.
        c.executeImmediate(QStringLiteral("CREATE TABLE T_TEXTO (ID INTEGER, TXT VARCHAR(40), FIJO CHAR(5), NOTA BLOB SUB_TYPE 1)"));
        struct Caso { const char *nombre; QString texto; const char *mensaje; };
        const Caso casos[] = {
            {"emoji", QString::fromUtf8("caja 😀"), "El texto contiene caracteres no permitidos: 😀"},
            {"euro", QString::fromUtf8("5 €"), "El texto contiene caracteres no permitidos: €"},
            {"CJK", QString::fromUtf8("漢字"), "El texto contiene caracteres no permitidos: 漢 字"},
            {"NUL", QString::fromUtf8("a\0b", 3), "El texto contiene caracteres no permitidos: U+0000"},
            {"10,000 characters", QString(10000, QLatin1Char('x')),
             "El texto \"xxxxxxxxxxxxxxxxxxxx…\" tiene 10000 caracteres y el campo TXT admite 40."},
        };
        int id = 0;
        for (const Caso &k : casos) {
            // Into a text column, a text blob (length has no limit there) and a search.
            const QList<QPair<QString, QVariantList>> sentencias = {
                {QStringLiteral("INSERT INTO T_TEXTO (ID, TXT) VALUES (:ID, :TXT)"), {++id, k.texto}},
                {QStringLiteral("INSERT INTO T_TEXTO (ID, NOTA) VALUES (?, ?)"), {++id, k.texto}},
                {QStringLiteral("SELECT ID FROM T_TEXTO WHERE TXT LIKE :TXT"), {k.texto}},
            };
            for (const auto &[sql, params] : sentencias) {
                const bool blob = sql.contains(QLatin1String("NOTA"));
                // The long text is valid in a blob. Running it would store a row and spoil the
                // count of 0 below.
                if (blob && k.texto.size() > 1000) continue;
                // Stays empty if the statement goes through, so a text that was accepted fails the
                // comparison below.
                QString m;
                try {
                    if (sql.startsWith(QLatin1String("SELECT"))) c.select(sql, params);
                    else c.execute(sql, params);
                } catch (const DbError &e) {
                    m = e.message();
                }
                // Whole-message equality, so engine text added before or after would fail. Unlike
                // the messages of Digitado, these carry no field label in front.
                QVERIFY2(m == QString::fromUtf8(k.mensaje), qPrintable(QStringLiteral("%1 / %2: %3").arg(k.nombre, sql, m)));
            }
        }
        // Counted after every refused statement, on the same connection, so a partly stored text
        // would show up.
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM T_TEXTO")).toInt(), 0);
        // What the database can hold is stored as it was; trailing blanks beyond a CHAR may go.
        const QString bien = QStringLiteral("Año ñandú ¿?¡! ©®°±µ¶ÿ\t");
        // The second value is longer than the 5 characters of FIJO, but its surplus is blanks, so
        // it is stored and reads back as "ABC", without the column's padding.
        c.execute(QStringLiteral("INSERT INTO T_TEXTO (ID, TXT, FIJO, NOTA) VALUES (1, ?, ?, ?)"),
                  {bien, QStringLiteral("ABC        "), bien});
        const QVariantList r = c.selectRow(QStringLiteral("SELECT TXT, FIJO, NOTA FROM T_TEXTO"));
        QCOMPARE(r.value(0).toString(), bien);
        QCOMPARE(r.value(1).toString(), QStringLiteral("ABC"));
        QCOMPARE(r.value(2).toString(), bien);
        c.disconnect();
    }
};

// CampoFecha and QLineEdit are widgets, so a QApplication is needed.
QTEST_MAIN(TstDigitado)
#include "tst_digitado.moc"
