// The batch codes 100, 110, 111, 113, 118, 119 and 120 run by the real program (offscreen,
// unattended): each writes its file and ends with status 0, the files agree with the ledger and
// the document tables. Refusals and empty results write nothing and end non-zero.

#include "tests/support/testenv.h"
#include "platform/fbconnection.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <unistd.h>

namespace {
// Hands back one member of a zip archive as UTF-8 text by running the external unzip tool, whose
// -p option prints the member to standard output. If the tool cannot start or the member is
// absent, the text is empty; hoja() then returns no rows and the callers' checks on the headings
// fail.
QString unzip(const QString &zip, const QString &miembro)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, miembro});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The cells of the first sheet, row by row (strings written in place or shared).
QList<QStringList> hoja(const QString &xlsx)
{
    QList<QStringList> t;
    QXmlStreamReader x(unzip(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")));
    QStringList fila;
    QString tipo;
    // readElementText() moves the reader to the closing tag of the value, so the loop goes on from
    // there without visiting the text again.
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"row") fila.clear();
        else if (x.isEndElement() && x.name() == u"row") t << fila;
        else if (x.isStartElement() && x.name() == u"c") {
            tipo = x.attributes().value("t").toString();
            QString ref = x.attributes().value("r").toString();
            // Cell references such as "AB12" lose their digits, and the letters are read as a
            // base-26 number with A as 1: "AB" gives 1 * 26 + 2 = 28. The row is then padded to 27
            // entries, so the value lands at index 27 under its own heading even if the sheet
            // leaves out cells before it.
            ref.remove(QRegularExpression(QStringLiteral("[0-9]")));
            int col = 0;
            for (QChar ch : ref) col = col * 26 + (ch.unicode() - 'A' + 1);
            while (fila.size() < col - 1) fila << QString();
        } else if (x.isStartElement() && (x.name() == u"v" || (x.name() == u"t" && tipo == u"inlineStr")))
            fila << x.readElementText();
    }
    return t;
}

// Splits the file into records on CRLF and each record into cells, honouring quotes. A file that
// cannot be opened gives an empty list, which the callers notice through their checks on headings
// or row counts. A cell may hold commas and single line feeds, but not a CRLF, because the split
// happens before quotes are looked at.
QList<QStringList> csv(const QString &archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QString t = QString::fromUtf8(f.readAll());
    // With the byte order mark left in place, the first heading would not compare equal to
    // "Código".
    if (t.startsWith(QChar(0xFEFF))) t.remove(0, 1);
    QList<QStringList> filas;
    for (const QString &l : t.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        QStringList c;
        QString actual;
        bool comillas = false;
        for (int i = 0; i < l.size(); ++i) {
            const QChar ch = l[i];
            // Inside quotes a comma is plain text, a doubled quote stands for one quote, and a
            // lone quote ends the quoted part. The cell "a ""b"", c" is read as a "b", c. The ++i
            // in the doubled case skips the second quote, which would otherwise close the cell.
            if (comillas) {
                if (ch == QLatin1Char('"') && i + 1 < l.size() && l[i + 1] == QLatin1Char('"')) actual += l[++i];
                else if (ch == QLatin1Char('"')) comillas = false;
                else actual += ch;
            } else if (ch == QLatin1Char('"')) comillas = true;
            else if (ch == QLatin1Char(',')) {
                c << actual;
                actual.clear();
            } else actual += ch;
        }
        // The last cell has no comma after it, so it is stored here. A record ending in a comma
        // therefore gets a final empty cell, and "a,b," yields three.
        c << actual;
        filas << c;
    }
    return filas;
}
} // namespace

// Each test runs the program as a separate process, reads back what it wrote and compares that
// with queries made directly on the company database. The slots share one environment and run in
// the order declared, so output names differ between tests and a change to the data, such as the
// cleared article classes, stays for the later ones. The external tools unzip and pdftotext must
// be installed.
class TstLoteInformes : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnv> env;

    ProgramRun corra(const QString &usuario, const QStringList &lote)
    {
        // The first six arguments are fixed and positional, the sixth being empty, so the batch
        // code at the head of lote is always the seventh. startsPastAPlantedEngineFolder() spells
        // out the same list by hand; keep the two in step.
        return runProgram(*env, QStringList{QStringLiteral("ENTRADA"), usuario, QStringLiteral("01"), QStringLiteral("masterkey"),
                                            env->location(), QString()} + lote, 120000);
    }
    // Stock per article (active ones) at today's close, from the ledger.
    QMap<QString, double> libro()
    {
        // Reads the tables over its own connection, so the expected figures do not pass through
        // the report code under test.
        FbConnection db;
        db.setDatabase(env->companyDb());
        db.setUser(QStringLiteral("SYSDBA"));
        db.connect();
        QMap<QString, double> m;
        // The limit is "before tomorrow", which takes in movements at any hour of today. A null
        // status counts as active, and articles whose quantities cancel out are dropped, so a
        // report that matches this map must not list them with zero.
        for (const QVariantList &r : db.select(QStringLiteral(
                 "SELECT M.ARTI_COD, SUM(M.MVAR_CANT) FROM MOVIMIENTO_ARTICULO M JOIN ARTICULO A ON A.ARTI_COD = M.ARTI_COD "
                 "WHERE M.MVAR_FECHA < ? AND COALESCE(A.ESAR_COD, 'A') <> 'I' GROUP BY 1 HAVING SUM(M.MVAR_CANT) <> 0"),
                                               {QDate::currentDate().addDays(1)}))
            m.insert(r[0].toString(), r[1].toDouble());
        return m;
    }
    // Totals a quantity column per article code, finding both columns by heading. Several rows of
    // one article add up: 3 in one warehouse and 4 in another give 7, which makes a sheet split by
    // warehouse comparable with libro(). A heading that is not found has index -1, for which
    // value() yields empty text, so the result no longer matches the ledger.
    static QMap<QString, double> columnas(const QList<QStringList> &t, const QString &codigo, const QString &cantidad)
    {
        QMap<QString, double> m;
        const int c = int(t.value(0).indexOf(codigo)), q = int(t.value(0).indexOf(cantidad));
        for (int i = 1; i < t.size(); ++i) m[t[i].value(c)] += t[i].value(q).toDouble();
        return m;
    }

private slots:
    // Built once for all tests, since each slot needs its database, folders and program location.
    void initTestCase() { env = std::make_unique<TestEnv>(300); }

    void stockAsCsvXlsxAndPdf()
    {
        const QMap<QString, double> esperado = libro();
        // Guards the comparisons below: an empty ledger would agree with an empty report. It also
        // makes firstKey() further down valid.
        QVERIFY(esperado.size() > 10);
        const QString base = env->root() + QStringLiteral("/exis");
        ProgramRun r = corra(QStringLiteral("ADMIN"), {QStringLiteral("110"), base + QStringLiteral(".CSV")});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QList<QStringList> t = csv(base + QStringLiteral(".CSV")); // the given name, no extension added
        QCOMPARE(t.value(0).value(0), QStringLiteral("Código"));
        QCOMPARE(t.value(0).value(13), QStringLiteral("Cantidad"));
        // Comparing maps uses exact equality on the doubles, and the key sets must be the same, so
        // an article missing from the file or extra in it fails as well.
        QCOMPARE(columnas(t, QStringLiteral("Código"), QStringLiteral("Cantidad")), esperado);
        // Every heading is one a person reads: no column goes out under its field name.
        QVERIFY(t.value(0).contains(QStringLiteral("Reservado")));
        // A raw field name such as CODBOD is all capitals and fails for want of a lower-case
        // letter. Headings containing IVA are let through, as that abbreviation is written in
        // capitals.
        for (const QString &h : t.value(0)) QVERIFY2(h.contains(QRegularExpression(QStringLiteral("[a-z]"))) || h.contains(QLatin1String("IVA")), qPrintable(h));

        // The workbook, unlike the CSV, is headed by field names, hence CODIGO and CANT below. The
        // base name is given without extension, and the file is expected with ".xlsx" added.
        r = corra(QStringLiteral("ADMIN"), {QStringLiteral("110"), base, QStringLiteral("XLSX"), QStringLiteral("S")});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QList<QStringList> x = hoja(base + QStringLiteral(".xlsx"));
        QVERIFY(x.value(0).contains(QStringLiteral("CODBOD")));
        QCOMPARE(columnas(x, QStringLiteral("CODIGO"), QStringLiteral("CANT")), esperado); // warehouse rows add up
        // A name that already ends in ".xlsx" gets no second one.
        r = corra(QStringLiteral("ADMIN"), {QStringLiteral("110"), base + QStringLiteral("2.XLSX"), QStringLiteral("XLSX"), QStringLiteral("S")});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(hoja(base + QStringLiteral("2.XLSX")).value(0), x.value(0));
        QVERIFY(!QFile::exists(base + QStringLiteral("2.XLSX.xlsx")));

        // A bare name, without a folder, is expected in the application folder.
        r = corra(QStringLiteral("ADMIN"), {QStringLiteral("110"), QStringLiteral("existencias"), QStringLiteral("PDF")});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QString pdf = env->appDir() + QStringLiteral("/existencias.pdf");
        QVERIFY2(QFile::exists(pdf), qPrintable(r.err));
        QProcess p;
        // The -layout option keeps the printed columns in place, and the final "-" sends the text
        // to standard output instead of a file.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000));
        const QString texto = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(texto.contains(esperado.firstKey()), qPrintable(texto.left(2000)));
        QVERIFY(texto.contains(QStringLiteral("Agencia:Todas Bod:...;Código:0...zz Corte:")));

        // A full path is written where it says, with one ".pdf" whether or not it was typed.
        for (const QString &dado : {env->root() + QStringLiteral("/abs1.pdf"), env->root() + QStringLiteral("/abs2")}) {
            r = corra(QStringLiteral("ADMIN"), {QStringLiteral("110"), dado, QStringLiteral("PDF"), QStringLiteral("S")});
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
            // Works out the one name that may exist: abs1.pdf stays as it is and abs2 becomes
            // abs2.pdf. The check after it rules out abs1.pdf.pdf.
            const QString escrito = dado.endsWith(QStringLiteral(".pdf")) ? dado : dado + QStringLiteral(".pdf");
            QVERIFY2(QFile::exists(escrito), qPrintable(escrito + r.err));
            QVERIFY(!QFile::exists(escrito + QStringLiteral(".pdf")));
        }
    }

    void costAndAvailability()
    {
        const QString costo = env->root() + QStringLiteral("/costo.csv");
        ProgramRun r = corra(QStringLiteral("ADMIN"), {QStringLiteral("111"), costo});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QList<QStringList> t = csv(costo);
        // Besides proving there is data, the size check makes the direct indexing of t[0] and t[1]
        // valid.
        QVERIFY(t.size() > 10);
        // Takes four headings from index 17 to 20, so both their wording and their position in the
        // file are fixed.
        QCOMPARE(t[0].mid(17, 4), (QStringList{"Costo", "Costo Total", "Ultimo Costo", "Fecha Costo"}));
        QVERIFY(!t[1].value(11).isEmpty()); // warehouse detail

        const QString disp = env->root() + QStringLiteral("/disp");
        // The two last arguments are the lower and upper warehouse, both 01 here; the loop at the
        // end checks that no other warehouse gets in.
        r = corra(QStringLiteral("ADMIN"), {QStringLiteral("113"), disp, QStringLiteral("XLSX"), QStringLiteral("01"), QStringLiteral("01")});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QList<QStringList> x = hoja(disp + QStringLiteral(".xlsx"));
        // Without a data row the loop over the warehouses would have nothing to check and would
        // pass.
        QVERIFY(x.size() > 1);
        QVERIFY(x[0].contains(QStringLiteral("SUGERIDO")));
        // The availability report must not give away costs, prices or the other listed columns.
        // The names are plain C strings so that the offending one can serve as the failure
        // message.
        for (const char *c : {"COSTO", "COSTOPRO", "FECCOMPRA", "Vrinven", "PROMEDIADO", "CLASE", "FECULTV", "DIASUV", "PRECIO"})
            QVERIFY2(!x[0].contains(QLatin1String(c)), c);
        const int bod = int(x[0].indexOf(QStringLiteral("CODBOD")));
        for (int i = 1; i < x.size(); ++i) QCOMPARE(x[i].value(bod), QStringLiteral("01"));
    }

    // 118 with 30 days and "S": the export's units sold agree with the ledger, then the catalogue is
    // classified; days that are not a number stop the run.
    void abcExportsThenClassifies()
    {
        FbConnection db;
        db.setDatabase(env->companyDb());
        db.setUser(QStringLiteral("SYSDBA"));
        db.connect();
        // Clears the classes first, so that the count of A, B and C further down can only come
        // from this run.
        db.execute(QStringLiteral("UPDATE ARTICULO SET ARTI_CLASE = NULL"));
        const QString archivo = env->root() + QStringLiteral("/abc.csv");
        ProgramRun r = corra(QStringLiteral("ADMIN"), {QStringLiteral("118"), archivo, QStringLiteral("CSV"), QStringLiteral("30"), QStringLiteral("S")});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QList<QStringList> t = csv(archivo);
        QCOMPARE(t.value(0).mid(12, 3), (QStringList{"Total Ventas", "Porcentaje de ventas", "Clasificación"}));
        QMap<QString, double> vendido;
        const QDate hoy = QDate::currentDate();
        // The window is open at its start and closed at its end, which makes exactly 30 days: on
        // 31 March it runs from 2 March to 31 March. Sales are stored as negative quantities,
        // hence the minus sign before the sum.
        for (const QVariantList &v : db.select(QStringLiteral(
                 "SELECT M.ARTI_COD, -SUM(M.MVAR_CANT) FROM MOVIMIENTO_ARTICULO M JOIN ARTICULO A ON A.ARTI_COD = M.ARTI_COD "
                 "WHERE M.MVAR_TIPODOC = 31 AND M.MVAR_CANT < 0 AND M.MVAR_FECHA <= ? AND M.MVAR_FECHA > ? "
                 "AND COALESCE(A.ESAR_COD, 'A') <> 'I' GROUP BY 1"),
                                                {hoy, hoy.addDays(-30)}))
            vendido.insert(v[0].toString(), v[1].toDouble());
        QVERIFY(!vendido.isEmpty());
        // Articles without sales are left out of the file's side, because the query returns only
        // articles that sold. insert() keeps one figure per code, so the export is taken to have
        // one row per article.
        QMap<QString, double> archivoVendido;
        for (int i = 1; i < t.size(); ++i)
            if (t[i].value(12).toDouble() != 0) archivoVendido.insert(t[i].value(0), t[i].value(12).toDouble());
        QCOMPARE(archivoVendido, vendido);
        // Classified: every article sold has a class above D.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ARTICULO WHERE ARTI_CLASE IN ('A', 'B', 'C')")).toInt(), int(vendido.size()));

        // The bad number of days must be quoted back in the message, and the run must stop before
        // it creates the output file.
        r = corra(QStringLiteral("ADMIN"), {QStringLiteral("118"), archivo + "2", QStringLiteral("CSV"), QStringLiteral("3x")});
        QVERIFY(r.exitCode != 0);
        QVERIFY2(r.err.contains(QStringLiteral("El número de días \"3x\"")), qPrintable(r.err));
        QVERIFY(!QFile::exists(archivo + "2"));
    }

    // 119 with warehouses 01 and 05 and no date: the month's movement lines add up to the ledger's
    // movement of each article and warehouse; 120 from a given date: each article's last balance is
    // the ledger's at the end of the month.
    void movementAndKardex()
    {
        FbConnection db;
        db.setDatabase(env->companyDb());
        db.setUser(QStringLiteral("SYSDBA"));
        db.connect();
        // The last day is found by going to the first of the next month and one day back, which
        // suits months of any length: in February 2024, 1 February becomes 1 March and then 29
        // February.
        const QDate hoy = QDate::currentDate(), primero(hoy.year(), hoy.month(), 1), ultimo = primero.addMonths(1).addDays(-1);
        const QString mov = env->root() + QStringLiteral("/mov.csv");
        // The empty argument keeps the place of the format, so that 01 and 05 are read as the
        // warehouse range.
        ProgramRun r = corra(QStringLiteral("ADMIN"), {QStringLiteral("119"), mov, QString(), QStringLiteral("01"), QStringLiteral("05")});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QList<QStringList> t = csv(mov);
        const int cod = int(t.value(0).indexOf("Código")), bod = int(t.value(0).indexOf("Cód Bodega")),
                  ent = int(t.value(0).indexOf("Entradas")), sal = int(t.value(0).indexOf("Salidas"));
        // Inside this method the local map hides the member function libro().
        QMap<QString, double> archivo, libro;
        for (int i = 1; i < t.size(); ++i) {
            // The file gives entries and exits in separate columns, while the ledger has one
            // signed quantity; 8 in and 3 out count as 5. Lines with no net movement add no key,
            // because the number of keys is compared below.
            const double q = t[i].value(ent).toDouble() - t[i].value(sal).toDouble();
            if (q != 0) archivo[t[i].value(cod) + "/" + t[i].value(bod)] += q;
        }
        // The key is built as article/warehouse, just as for the file's rows, and the range limits
        // repeat the ones passed to the program.
        for (const QVariantList &v : db.select(QStringLiteral(
                 "SELECT ARTI_COD || '/' || BODE_COD, SUM(MVAR_CANT) FROM MOVIMIENTO_ARTICULO WHERE MVAR_FECHA >= ? AND MVAR_FECHA <= ? "
                 "AND BODE_COD >= '01' AND BODE_COD <= '05' GROUP BY 1 HAVING SUM(MVAR_CANT) <> 0"),
                                               {primero, ultimo}))
            libro.insert(v[0].toString(), v[1].toDouble());
        QVERIFY(!libro.isEmpty());
        // The tolerance absorbs rounding from adding doubles in a different order. A key missing
        // from the file reads as 0 and fails, since the ledger side holds no zero totals.
        for (auto it = libro.begin(); it != libro.end(); ++it) QVERIFY2(qAbs(archivo.value(it.key()) - it.value()) < 1e-6, qPrintable(it.key()));
        // The loop shows only that each ledger key is in the file; equal counts then exclude extra
        // ones.
        QCOMPARE(archivo.size(), libro.size());

        const QString kar = env->root() + QStringLiteral("/kardex.csv");
        // Format, lower and upper warehouse and start date are positional, so the two empty
        // arguments leave the warehouses open and put the date in its place.
        r = corra(QStringLiteral("ADMIN"), {QStringLiteral("120"), kar, QStringLiteral("CSV"), QString(), QString(), QStringLiteral("2026/01/01")});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QList<QStringList> k = csv(kar);
        const int kc = int(k.value(0).indexOf("Código")), kf = int(k.value(0).indexOf("Saldo Final")),
                  kfecha = int(k.value(0).indexOf("Fecha"));
        QMap<QString, double> ultimoSaldo;
        // Each row overwrites the one before for the same article, so balances of 10, 7 and 12
        // leave 12. This relies on the file listing an article's movements in order.
        for (int i = 1; i < k.size(); ++i) ultimoSaldo[k[i].value(kc)] = k[i].value(kf).toDouble();
        QVERIFY(k.size() > 10);
        QVERIFY(!k[1].value(kfecha).isEmpty()); // movement detail
        // The balance covers the whole ledger up to the end of the month, not just the period.
        // Articles at zero are still expected if they moved since the start date, so the date in
        // the HAVING clause must equal the one passed above. The default of -1e9 makes an article
        // absent from the file fail even when its balance is 0.
        for (const QVariantList &v : db.select(QStringLiteral(
                 "SELECT M.ARTI_COD, SUM(M.MVAR_CANT) FROM MOVIMIENTO_ARTICULO M JOIN ARTICULO A ON A.ARTI_COD = M.ARTI_COD "
                 "WHERE M.MVAR_FECHA <= ? AND COALESCE(A.ESAR_COD, 'A') <> 'I' GROUP BY 1 "
                 "HAVING SUM(M.MVAR_CANT) <> 0 OR SUM(IIF(M.MVAR_FECHA >= '2026-01-01', 1, 0)) > 0"),
                                               {ultimo}))
            QVERIFY2(qAbs(ultimoSaldo.value(v[0].toString(), -1e9) - v[1].toDouble()) < 1e-6, qPrintable(v[0].toString()));
    }

    // 100 as CSV lists the month's vouchers (every kind, no kind ticked); with "PDF" it writes the
    // PDF file into the application folder with no window.
    void vouchersAsCsvAndPdf()
    {
        FbConnection db;
        db.setDatabase(env->companyDb());
        db.setUser(QStringLiteral("SYSDBA"));
        db.connect();
        const QDate hoy = QDate::currentDate(), primero(hoy.year(), hoy.month(), 1);
        const QString archivo = env->root() + QStringLiteral("/crono.csv");
        ProgramRun r = corra(QStringLiteral("ADMIN"), {QStringLiteral("100"), archivo});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QList<QStringList> t = csv(archivo);
        const int pref = int(t.value(0).indexOf("Prefijo")), num = int(t.value(0).indexOf("Número"));
        QSet<QString> enArchivo;
        // Prefix and number are joined without a separator, the same form the query returns.
        for (int i = 1; i < t.size(); ++i) enArchivo << t[i].value(pref) + t[i].value(num);
        // Collects the vouchers from the first of the month to today, which is the period the run
        // uses when none is given. Voided vouchers and id 0 are excluded, and entries and exits
        // count only if they have detail lines, a condition not put on transfers. The six
        // parameters are one pair of dates for each SELECT.
        const auto docs = db.select(QStringLiteral(
            "SELECT PREF_PRE || ENTR_NUMERO FROM ENTRADAS WHERE ENTR_ID <> 0 AND ENTR_ANULADO = 'N' AND ENTR_FECHA BETWEEN ? AND ? "
            "AND EXISTS (SELECT 1 FROM ENTRADAS_DETALLE D WHERE D.ENTR_ID = ENTRADAS.ENTR_ID) "
            "UNION SELECT PREF_PRE || SALI_NUMERO FROM SALIDAS WHERE SALI_ID <> 0 AND SALI_ANULADO = 'N' AND SALI_FECHA BETWEEN ? AND ? "
            "AND EXISTS (SELECT 1 FROM SALIDAS_DETALLE D WHERE D.SALI_ID = SALIDAS.SALI_ID) "
            "UNION SELECT PREF_PRE || TRAN_NUMERO FROM TRASFERENCIAS WHERE TRAN_ID <> 0 AND TRAN_ANULADO = 'N' AND TRAN_FECHA BETWEEN ? AND ?"),
            {primero, hoy, primero, hoy, primero, hoy});
        // Keeps the loop from passing on nothing and makes docs.first() below valid.
        QVERIFY(!docs.isEmpty());
        for (const QVariantList &d : docs) QVERIFY2(enArchivo.contains(d[0].toString()), qPrintable(d[0].toString()));

        r = corra(QStringLiteral("ADMIN"), {QStringLiteral("100"), QStringLiteral("cronologico"), QStringLiteral("PDF")});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QString pdf = env->appDir() + QStringLiteral("/cronologico.pdf");
        QVERIFY2(QFile::exists(pdf), qPrintable(r.err));
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000));
        const QString texto = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(texto.contains(QStringLiteral("Comprobantes: Fechas:") + primero.toString("yyyy/MM/dd")), qPrintable(texto.left(1500)));
        // Only the last six characters of the joined text are looked for, so the match does not
        // depend on how the PDF prints what comes before them.
        QVERIFY(texto.contains(docs.first().value(0).toString().right(6)));
    }

    // A folder planted at the engine folder's predictable name does not keep the program from
    // starting: the batch export runs from a fresh private folder and the planted one is untouched.
    void startsPastAPlantedEngineFolder()
    {
        const QString tmp = env->root() + QStringLiteral("/tmp-plantado");
        // The folder name ends in the user id, so it can be worked out before the program starts.
        const QString plantada = tmp + QStringLiteral("/velmora-firebird3-") + QString::number(::getuid());
        QVERIFY(QDir().mkpath(plantada));
        // Opens the folder to everybody: read, write and execute for owner, user, group and
        // others.
        QFile::setPermissions(plantada, QFileDevice::Permissions(0x7777));
        QProcess p;
        // This run starts the process itself instead of using corra(), because it needs its own
        // environment. TMPDIR points to the parent of the planted folder, and the two removed
        // variables can no longer carry settings of the surrounding session into the run.
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.remove(QStringLiteral("FIREBIRD"));
        e.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        e.insert(QStringLiteral("TMPDIR"), tmp);
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        e.insert(QStringLiteral("XDG_CONFIG_DIRS"), env->root() + QStringLiteral("/xdg"));
        p.setProcessEnvironment(e);
        const QString archivo = env->root() + QStringLiteral("/plantado.csv");
        p.start(QStringLiteral(VELMORA_BINARY), {QStringLiteral("ENTRADA"), QStringLiteral("ADMIN"), QStringLiteral("01"),
                                                 QStringLiteral("masterkey"), env->location(), QString(), QStringLiteral("111"),
                                                 archivo});
        QVERIFY(p.waitForFinished(120000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        // More than one row means that data follows the headings.
        QVERIFY(csv(archivo).size() > 1);
        QVERIFY(QDir(plantada).isEmpty());
        // The private folder that served the run went with it: nothing is left behind.
        QCOMPARE(QDir(tmp).entryList({QStringLiteral("velmora-firebird3-*-*")}, QDir::Dirs), QStringList());
    }

    // Each row gives a user, the batch arguments and the message expected on standard error. The
    // "@" stands for the environment's root folder and is replaced in the test itself.
    void refusalsWriteNothing_data()
    {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QStringList>("lote");
        QTest::addColumn<QString>("mensaje");
        const QString acceso = QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema.");
        QTest::newRow("no batch option") << "VENDEDOR" << QStringList{"111", "@/x.csv"} << acceso;
        QTest::newRow("no export right") << "VENDEDOR" << QStringList{"110", "@/x.csv"} << acceso;
        // The range from zz to zz is well formed but matches no warehouse, so the refusal comes
        // from the empty result and not from the arguments.
        QTest::newRow("no rows") << "ADMIN" << QStringList{"113", "@/x.csv", "CSV", "zz", "zz"}
                                 << QStringLiteral("No hay datos que cumplan con los rangos indicados.");
        QTest::newRow("unknown format") << "ADMIN" << QStringList{"110", "@/x.csv", "ODS"}
                                        << QStringLiteral("Formato de salida no reconocido: ODS");
        // The same message is expected whether the format is left out, a workbook or a PDF.
        const QString sinArchivo = QStringLiteral("No se indicó el archivo de salida del informe: no se escribió nada.");
        QTest::newRow("no output file") << "ADMIN" << QStringList{"111", ""} << sinArchivo;
        QTest::newRow("no output file, workbook") << "ADMIN" << QStringList{"110", "", "XLSX"} << sinArchivo;
        QTest::newRow("no output file, PDF") << "ADMIN" << QStringList{"110", "", "PDF"} << sinArchivo;
    }
    void refusalsWriteNothing()
    {
        QFETCH(QString, usuario);
        QFETCH(QStringList, lote);
        QFETCH(QString, mensaje);
        // QFETCH makes a local copy, so replacing the mark here leaves the data table as it was.
        for (QString &a : lote) a.replace(QLatin1Char('@'), env->root());
        // The rows share one output name, so a file left by an earlier row would be blamed on this
        // one.
        QFile::remove(env->root() + QStringLiteral("/x.csv"));
        const ProgramRun r = corra(usuario, lote);
        QVERIFY2(r.exitCode != 0, qPrintable(r.err));
        QVERIFY2(r.err.contains(mensaje), qPrintable(r.err));
        QVERIFY(!QFile::exists(env->root() + QStringLiteral("/x.csv")));
    }
};

// This process needs no display: the PDF and the offscreen window system belong to the program it
// starts. The moc file is included because a class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_GUILESS_MAIN(TstLoteInformes)
#include "tst_loteinformes.moc"
