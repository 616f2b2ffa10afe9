// The catalog listings on the demo: the article catalog's statement, its three reports and the
// header and footer pairs each grouping hides, its rows printed, one sheet per article and
// exported; the bar-code list's statement after its range defaults (a
// range the user gave is strict, one left at its defaults admits rows without a code), its bands
// by grouping, its rows printed and exported, no rows and the export right; the groups, brands
// and warehouses listed whole, exported with no right asked.

#include "tests/support/entorno.h"
#include "tests/support/informesrango.h"
#include "platform/apppath.h"
#include "platform/campodigitado.h"
#include "platform/canvas.h"
#include "platform/windowregistry.h"
#include "printing/reportebandas.h"
#include "printing/sistemareporte.h"
#include "reports/cataactivos.h"
#include "reports/ejecucioninforme.h"
#include "reports/rngcatalogo.h"
#include "reports/ui/rngbase.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QGroupBox>
#include <QRadioButton>
#include <QtTest>
#include "platform/apppath.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <cmath>

namespace {
// Drives the catalog listings by two routes. The statement and band tests fill an EstadoRango and
// ask the range classes for their text, report and hidden bands with no window; the row tests open
// a dialog by its class name, run it and read the exported lines or the captured print. One demo
// database serves the whole run, so a test that changes an article or writes a template file puts
// things back. A completed run closes its range dialog, which is why a new one is opened for the
// next run and its QPointer is watched until it turns null.
const QString kPorDefecto = QStringLiteral("((marc_cod is null) or (marc_cod >= '0' and marc_cod <= 'zzz')) and ((GRUP_cod is "
                                           "null) or (GRUP_cod >= '0' and GRUP_cod <= 'zz')) and ((subg_cod is null) or "
                                           "(subg_cod >= '0' and subg_cod <= 'zzz')) and ((fabr_cod is null) or (fabr_cod >= "
                                           "'0' and fabr_cod <= 'zzz'))");
} // namespace

class TstInformesCatalogo : public QObject
{
    Q_OBJECT
    EntornoDemo demo;

    // Opens and shows the window with its ranges at their defaults; a test that needs others sets
    // them itself. Null comes back when the object made is not a TfrngBase.
    static TfrngBase *abra(const QString &clase)
    {
        auto *r = qobject_cast<TfrngBase *>(WindowRegistry::instance().create(clase, nullptr));
        if (r) r->show();
        return r;
    }
    // Picks a combo entry by the key stored with it, not by its visible text. The checks inside
    // return from this helper alone: after a failure the calling test is marked as failed but goes
    // on, with the choice not made.
    static void elija(TfrngBase *w, const char *control, const QString &clave)
    {
        auto *c = w->findChild<QComboBox *>(QLatin1String(control));
        QVERIFY(c);
        const int i = c->findData(clave);
        // findData gives -1 for an unknown key. Entry 0 is refused as well, so a key found there
        // does not count as a choice.
        QVERIFY2(i > 0, control);
        c->setCurrentIndex(i);
    }

private slots:
    void initTestCase()
    {
        // The demo brings 40 articles, and the one added below makes the 41 that articleRows
        // counts.
        demo.abra_entorno(40);
        // An article with no brand, group or bar code.
        demo.env->companySql("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_UNIDAD) VALUES ('A000999', 'SIN MARCA', 'UND')");
    }
    void cleanupTestCase() { demo.cierre_entorno(); }
    void init() { demo.limpie_dialogos(); }

    // The article catalog's statement after its range defaults: the arguments in their order,
    // the manufacturer filter only when given, the order by grouping.
    void articleStatement_data()
    {
        QTest::addColumn<QString>("desde");
        QTest::addColumn<QString>("grpFin");
        QTest::addColumn<QString>("fabricante");
        QTest::addColumn<QStringList>("marcados");
        QTest::addColumn<int>("orden");
        QTest::addColumn<int>("agrupa");
        QTest::addColumn<QString>("esperado");
        // The dates default to the current month, so the expected text is worked out from today:
        // on 14 February 2024 it would hold 2024/02/01 and 2024/02/29, the last day being the
        // first plus one month less one day.
        const QDate hoy = QDate::currentDate(), ini(hoy.year(), hoy.month(), 1);
        const QString mes = QStringLiteral("'%1','%2')").arg(ini.toString("yyyy/MM/dd"), ini.addMonths(1).addDays(-1).toString("yyyy/MM/dd"));
        const QString base = QStringLiteral("select * from rep_articulos_contabil(");
        // The third argument, 'I', leaves the inactive articles out; the fourth is the order, 'C'
        // by code or 'D' by description; the fifth is the grouping, where agrupa 0, 1, 2 and 3
        // give 'N', 'G', 'B' and 'M'.
        QTest::newRow("todo vacio") << "" << "" << "" << QStringList() << 0 << 0
                                    << base + "'0','zz','I','C','N','0','zz','0','zzz','0','zzz','N'," + mes + " order by arti_cod";
        // A "from" code alone becomes both bounds. "CkInactivos" empties the third argument, and
        // "CkNuevos" turns the 'N' before the dates into 'S'; the dates are sent in either case.
        QTest::newRow("solo desde, nuevos, inactivos, marca")
            << "A000003" << "" << "" << QStringList{"CkNuevos", "CkInactivos"} << 1 << 3
            << base + "'A000003','A000003','','D','M','0','zz','0','zzz','0','zzz','S'," + mes + " order by marc_cod, arti_des";
        // An "until" alone leaves the lower bound as the empty text, not '0': the default pair '0'
        // to 'zz' is used when both ends are empty.
        QTest::newRow("grupo solo hasta") << "" << "02" << "" << QStringList() << 0 << 1
                                          << base + "'0','zz','I','C','G','','02','0','zzz','0','zzz','N'," + mes +
                                                 " order by grup_cod, arti_cod";
        // The manufacturer is not among the arguments of rep_articulos_contabil, so its range
        // becomes a where clause on the rows returned, placed before the order by.
        QTest::newRow("fabricante") << "" << "" << "F1" << QStringList() << 0 << 2
                                    << base + "'0','zz','I','C','B','0','zz','0','zzz','0','zzz','N'," + mes +
                                           " where fabr_cod >= 'F1' and fabr_cod <= 'F1' order by grup_cod, subg_cod, arti_cod";
    }
    void articleStatement()
    {
        QFETCH(QString, desde);
        QFETCH(QString, grpFin);
        QFETCH(QString, fabricante);
        QFETCH(QStringList, marcados);
        QFETCH(int, orden);
        QFETCH(int, agrupa);
        QFETCH(QString, esperado);
        EstadoRango e;
        e.desde = desde;
        e.grpFin = {grpFin, grpFin};
        e.fabIni = e.fabFin = {fabricante, fabricante};
        for (const QString &m : marcados) e.marque(m);
        e.orden = orden;
        e.agrupa = agrupa;
        const Sentencia s = RangoArticulos().sentencia(e);
        QCOMPARE(s.comoTexto(), esperado);
        // The procedure takes fourteen arguments, and a given manufacturer adds its two bounds: 14
        // + 2 = 16. The text compared above shows the values in place, so this count is what tells
        // that they are bound.
        QCOMPARE(s.valores.size(), fabricante.isEmpty() ? 14 : 16);
    }

    // The report by the switches, and the header and footer pairs each grouping hides; with one
    // sheet per article none is hidden.
    void articleBands_data()
    {
        QTest::addColumn<int>("agrupa");
        QTest::addColumn<QStringList>("marcados");
        QTest::addColumn<QString>("informe");
        QTest::addColumn<QStringList>("ocultos");
        // Header and footer are named in pairs, so that neither is hidden without the other. The
        // pairs are joined in the order group, subgroup, brand, because whole lists are compared
        // below and their order counts.
        const QStringList g = {"EGrupo", "TGrupo"}, sb = {"ESubg", "TSubg"}, m = {"EMarca", "TMarca"};
        QTest::newRow("Ninguna") << 0 << QStringList() << "LISTAARTICULOS" << g + sb + m;
        QTest::newRow("Grupo") << 1 << QStringList() << "LISTAARTICULOS" << sb + m;
        // The subgroup is printed inside its group, so both of those pairs stay and the brand's
        // alone is hidden.
        QTest::newRow("Subgrupo, contable") << 2 << QStringList{"CkContable"} << "articontable" << m;
        QTest::newRow("Marca") << 3 << QStringList() << "LISTAARTICULOS" << g + sb;
        QTest::newRow("Marca, una hoja") << 3 << QStringList{"CkHoja"} << "PRESENTARTICULOS" << QStringList();
        // With both switches on, "CkContable" decides the report, while "CkHoja" still decides the
        // bands: nothing is hidden, even though "Ninguna" alone would hide the three pairs.
        QTest::newRow("contable sobre una hoja") << 0 << QStringList{"CkHoja", "CkContable"} << "articontable" << QStringList();
    }
    void articleBands()
    {
        QFETCH(int, agrupa);
        QFETCH(QStringList, marcados);
        QFETCH(QString, informe);
        QFETCH(QStringList, ocultos);
        EstadoRango e;
        e.agrupa = agrupa;
        for (const QString &x : marcados) e.marque(x);
        const EleccionInforme r = RangoArticulos().informe(e);
        QCOMPARE(r.informe, informe);
        QCOMPARE(r.bandasVacias, ocultos);
        QStringList rotulos;
        // Each entry pairs the name of a text on the page with what is written into it. The names
        // are compared here, and the texts are put into the page further down.
        for (const auto &t : r.rotulos) rotulos << t.first;
        QCOMPARE(rotulos, (QStringList{"NomCia", "Tit", "Usuario", "Version"}));
        // The shipped project holds the page, every band the grouping hides and the named texts.
        ProyectoReporte p = ProyectoReporte::desde_json(TEjecucionInforme::proyectoIncluido(QStringLiteral("articulos.rav")));
        // The range class deals in names alone, so nothing above would notice a report, band or
        // text that the project lacks. Looking each one up here ties the two together.
        ReporteBandas *pg = p.pagina(r.informe, r.pagina());
        QVERIFY2(pg, qPrintable(r.pagina()));
        for (const QString &b : ocultos) QVERIFY2(pg->banda(b), qPrintable(b));
        for (const auto &t : r.rotulos) QVERIFY2(pg->fije_texto(t.first, t.second), qPrintable(t.first));
    }

    // The list prints from its own template file when the application folder holds one, with the
    // named texts filled and the unused grouping pairs hidden; a broken file is told and nothing
    // prints; a missing file prints the built-in copy.
    void articleTemplateFile_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<QString>("impreso");
        QTest::addColumn<int>("avisos");
        // The group header in this template would print as "G 01" for group 01, a text easy to
        // look for when the band should be hidden. {Tit} takes the title composed by the dialog,
        // so the expected subtitle carries the range and the grouping.
        QTest::newRow("propia") << QByteArray(R"({"titulo": "{NomCia}", "subtitulos": ["LISTA PROPIA {Tit}"], "textos": {"NomCia": "",
            "Tit": "", "Usuario": "", "Version": ""}, "bandas": [{"nombre": "EGrupo", "clave": "GRUP_COD", "encabezado": "G {GRUP_COD}"}],
            "columnas": [{"titulo": "Art", "campo": "ARTI_COD", "ancho": 1.0}], "pie": "{Usuario}"})")
                                << "LISTA PROPIA Orden:Código:A000001..A000003;Agrup:Ninguna" << 0;
        QTest::newRow("dañada") << QByteArray("{no es json") << QString() << 1;
        // Empty content means that no file is written at all, not that an empty one is.
        QTest::newRow("sin archivo") << QByteArray() << QString::fromUtf8("Catálogo de artículos") << 0;
    }
    void articleTemplateFile()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(QString, impreso);
        QFETCH(int, avisos);
        // The file is opened for writing right after this with no mkpath, so its folders have to
        // exist once the path is made; articleTemplates uses the plain join and makes them itself.
        const QString ruta = AppPath::joinCreating(principal->Diraplicacion(), QStringLiteral("\\Inventario\\Reportes\\LISTAARTICULOS.fr3"));
        // The row without a file needs it absent, whatever an earlier run may have left behind.
        QFile::remove(ruta);
        if (!contenido.isEmpty()) {
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contenido);
        }
        QPointer<TfrngBase> w = abra(QStringLiteral("Tfrngarticulos"));
        w->findChild<QLineEdit *>(QStringLiteral("EDesde"))->setText(QStringLiteral("A000001"));
        w->findChild<QLineEdit *>(QStringLiteral("EHasta"))->setText(QStringLiteral("A000003"));
        const QStringList textos = informes_rango::impresos(w);
        // Removed before the first check on the print, since a failing check returns at once and
        // would leave this template to the rows and tests that follow.
        QFile::remove(ruta);
        // An empty expected text marks the row where nothing may print. The window can still be
        // open then, so it is closed here if it exists, instead of waiting for it to close itself.
        if (impreso.isEmpty()) {
            QVERIFY(textos.isEmpty());
            QCOMPARE(demo.dialogs->texts().size(), avisos);
            if (w) w->close();
            return;
        }
        QTRY_VERIFY(!w);
        // On a string list, contains() looks for a whole element, so the printed text must equal
        // the expected one with nothing before or after it.
        QVERIFY2(textos.contains(impreso), qPrintable(textos.mid(0, 6).join(QLatin1Char('|'))));
        QVERIFY(textos.contains(QStringLiteral("A000003")));
        QCOMPARE(demo.dialogs->texts().size(), avisos);
        if (!avisos) QVERIFY(!textos.contains(QStringLiteral("G 01"))); // the group pair hidden under "Ninguna"
    }

    // The demo's catalog: the inactive articles only when asked, each article once with its first
    // bar code, its largest unit and its latest supplier; the list by brand, one sheet per article,
    // the named texts filled; "Solo nuevos" keeps the articles created in the dates.
    void articleRows()
    {
        QPointer<TfrngBase> w = abra(QStringLiteral("Tfrngarticulos"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString::fromUtf8("Rango de artículos"));
        for (const char *c : {"CkInactivos", "CkHoja", "CkContable", "CkNuevos"}) QVERIFY2(w->findChild<QCheckBox *>(QLatin1String(c)), c);
        QStringList filas = informes_rango::exportados(demo, w, QStringLiteral("articulos.csv"));
        QVERIFY2(filas.size() > 1, qPrintable(demo.dialogs->texts().join('|')));
        const QStringList cabeza = filas.takeFirst().split(QLatin1Char(','));
        QCOMPARE(cabeza.value(0), QString::fromUtf8("Código"));
        // Columns are found by their heading, so moving them does no harm. indexOf gives -1 for a
        // missing heading, and 0 is the code column, hence the test for more than 0.
        const int barras = int(cabeza.indexOf(QString::fromUtf8("Código barras"))), alterna = int(cabeza.indexOf("Unidad alterna")),
                  proveedor = int(cabeza.indexOf("Proveedor"));
        QVERIFY(barras > 0 && alterna > 0 && proveedor > 0);
        QStringList codigos;
        // The hash keeps one row for a code, the last one read, so it cannot reveal a repeated
        // article. That is the task of codigos, which receives each line: an article listed once
        // per bar code would push its size past 41.
        QHash<QString, QStringList> por;
        for (const QString &l : filas) {
            const QStringList c = l.split(QLatin1Char(','));
            codigos << c.value(0);
            por.insert(c.value(0), c);
        }
        // The 40 demo articles (none inactive) and the one without brand.
        QCOMPARE(codigos.size(), 41);
        QCOMPARE(codigos.first(), QStringLiteral("A000001"));
        QCOMPARE(codigos.last(), QStringLiteral("A000999"));
        QCOMPARE(por.value("A000001").value(barras), QStringLiteral("7701000000001"));
        QCOMPARE(por.value("A000001").value(alterna), QStringLiteral("CAJ"));
        QCOMPARE(por.value("A000004").value(proveedor), QStringLiteral("900123456"));
        // Articles with no supplier or no bar code must still have their row, with the cell empty.
        QVERIFY(por.value("A000003").value(proveedor).isEmpty());
        QVERIFY(por.value("A000999").value(barras).isEmpty());

        // An inactive article is left out unless "Incluir inactivos" is checked.
        demo.env->companySql("UPDATE ARTICULO SET ESAR_COD = 'I' WHERE ARTI_COD = 'A000002'");
        w = abra(QStringLiteral("Tfrngarticulos"));
        filas = informes_rango::exportados(demo, w, QStringLiteral("articulos.csv"));
        // The heading counts as a line: 1 + 40 with the inactive article left out, and 1 + 41 once
        // it is asked for.
        QCOMPARE(filas.size(), 41);
        w = abra(QStringLiteral("Tfrngarticulos"));
        w->marque(QStringLiteral("CkInactivos"), true);
        filas = informes_rango::exportados(demo, w, QStringLiteral("articulos.csv"));
        QCOMPARE(filas.size(), 42);
        // Made active again because the database is shared: the prints below and the later tests
        // read the same articles.
        demo.env->companySql("UPDATE ARTICULO SET ESAR_COD = 'A' WHERE ARTI_COD = 'A000002'");

        // The list grouped by brand shows the brand headers and the named texts.
        w = abra(QStringLiteral("Tfrngarticulos"));
        w->findChild<QLineEdit *>(QStringLiteral("EDesde"))->setText(QStringLiteral("A000001"));
        w->findChild<QLineEdit *>(QStringLiteral("EHasta"))->setText(QStringLiteral("A000010"));
        // Button 3 of the group is the grouping by brand, the same number that agrupa carries in
        // the band tests.
        w->findChild<QGroupBox *>(QStringLiteral("RGagrupa"))->findChildren<QRadioButton *>().value(3)->setChecked(true);
        // The capture has to exist before F2 is pressed, because the key starts the print.
        CapturaImpresion captura(true);
        QTest::keyClick(w, Qt::Key_F2);
        QTRY_VERIFY(!w);
        QString todo;
        for (const auto &t : captura.paginas.texts()) todo += t.text + QLatin1Char('|');
        // Brand headers must be there and group headers must not. The space after M2 keeps a
        // longer code that begins with M2 from matching.
        QVERIFY2(todo.contains(QStringLiteral("Marca: M2 ")) && !todo.contains(QStringLiteral("Grupo: 0")), qPrintable(todo.left(600)));
        QVERIFY(todo.contains(QStringLiteral("Impreso por:")) && todo.contains(QString::fromUtf8("Versión 2026")));
        QVERIFY(todo.contains(QString::fromUtf8("Orden:Código:A000001..A000010;Agrup:Marca")));
        // Ten articles under their brand headers share one page, so a new brand does not start a
        // new sheet.
        QCOMPARE(captura.paginas.pageCount(), 1);

        // One sheet per article.
        w = abra(QStringLiteral("Tfrngarticulos"));
        w->findChild<QLineEdit *>(QStringLiteral("EDesde"))->setText(QStringLiteral("A000001"));
        w->findChild<QLineEdit *>(QStringLiteral("EHasta"))->setText(QStringLiteral("A000004"));
        w->marque(QStringLiteral("CkHoja"), true);
        // A capture of its own, so its page count covers this run alone: four articles give four
        // sheets, where the ten of the list above took one.
        CapturaImpresion hojas(true);
        QTest::keyClick(w, Qt::Key_F2);
        QTRY_VERIFY(!w);
        QCOMPARE(hojas.paginas.pageCount(), 4);
        todo.clear();
        for (const auto &t : hojas.paginas.texts()) todo += t.text + QLatin1Char('|');
        QVERIFY2(todo.contains(QString::fromUtf8("Artículo: A000004 ")) && todo.contains(QStringLiteral("Proveedor: 900123456")),
                 qPrintable(todo.left(800)));

        // "Solo nuevos": the demo's articles 1 to 3 were created on the 3rd to the 5th of January 2025.
        w = abra(QStringLiteral("Tfrngarticulos"));
        w->marque(QStringLiteral("CkNuevos"), true);
        w->findChild<CampoFecha *>(QStringLiteral("FechaIni"))->setDate(QDate(2025, 1, 3));
        w->findChild<CampoFecha *>(QStringLiteral("FechaFin"))->setDate(QDate(2025, 1, 5));
        filas = informes_rango::exportados(demo, w, QStringLiteral("nuevos.csv"));
        // Both end dates are included: the articles of the 3rd, 4th and 5th, plus the heading,
        // make 4 lines.
        QCOMPARE(filas.size(), 4);
        QVERIFY(filas.value(1).startsWith(QStringLiteral("A000001,")) && filas.value(3).startsWith(QStringLiteral("A000003,")));
    }

    // The article catalog prints from its template "LISTAARTICULOS.fr3": the shipped page while
    // there is none, the user's file once it exists (its rows under "frxDBDataset1", the company in
    // its named text); a file that is not a template is said and nothing prints.
    void articleTemplates()
    {
        // The name is read from the configuration, the same source for whatever company the demo
        // carries, so that the test holds no fixed name.
        const QString compania = fdm->configuracion("GENERAL", "GENERAL", "NOMBRE COMPANIA");
        QPointer<TfrngBase> w = abra(QStringLiteral("Tfrngarticulos"));
        QString todo = informes_rango::impresos(w).join(QLatin1Char('|'));
        QTRY_VERIFY(!w);
        QVERIFY2(todo.contains(QString::fromUtf8("Catálogo de artículos")) && todo.contains(compania), qPrintable(todo.left(300)));

        const QString archivo = AppPath::join(demo.env->appDir(), QStringLiteral("\\Inventario\\Reportes\\LISTAARTICULOS.fr3"));
        QDir().mkpath(QFileInfo(archivo).absolutePath());
        // The guard removes the file on each way out, including a check that fails halfway; a
        // template left behind would change the article list of later tests.
        const auto borre = qScopeGuard([&] { QFile::remove(archivo); });
        // QVERIFY in here returns from the lambda, not from the test. The file is closed when f
        // goes out of scope, so the text is complete on disk before a dialog reads it, and
        // WriteOnly truncates, so the second template replaces the first.
        auto escriba = [&](const QByteArray &t) {
            QFile f(archivo);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(t) == t.size());
        };
        // The template names one text, "NomCia", and none of the other three that the report
        // fills; the print must go through all the same.
        escriba(R"({"datos": "frxDBDataset1", "titulo": "{NomCia}", "textos": {"NomCia": ""},
                    "subtitulos": ["Lista de plantilla"], "columnas": [{"titulo": "Cod", "campo": "ARTI_COD"}]})");
        w = abra(QStringLiteral("Tfrngarticulos"));
        todo = informes_rango::impresos(w).join(QLatin1Char('|'));
        QTRY_VERIFY(!w);
        QVERIFY2(todo.contains(QStringLiteral("Lista de plantilla")) && todo.contains(compania) && todo.contains(QStringLiteral("A000001")),
                 qPrintable(todo.left(300)));
        // The user's file takes the place of the shipped page; it is not printed in addition to
        // it.
        QVERIFY(!todo.contains(QString::fromUtf8("Catálogo de artículos")));

        escriba("{ no es plantilla");
        w = abra(QStringLiteral("Tfrngarticulos"));
        QVERIFY(informes_rango::impresos(w).isEmpty());
        // The list was last emptied before this test began, so exactly one message also means that
        // the two prints above gave none.
        QCOMPARE(demo.dialogs->texts().size(), 1);
        QVERIFY(demo.dialogs->texts().first().startsWith(QString::fromUtf8("La plantilla no es válida")));
        // After the refusal the window may still be open; the QPointer is null if it has gone.
        if (w) w->close();
    }

    // For the brand, group, subgroup and manufacturer there are two forms of condition: the
    // default one also admits rows where the column is null, and the strict one drops that
    // alternative as soon as either end is given.
    void barcodeStatement_data()
    {
        QTest::addColumn<QString>("desde");
        QTest::addColumn<QString>("hasta");
        QTest::addColumn<QString>("grpIni");
        QTest::addColumn<QString>("grpFin");
        QTest::addColumn<QString>("marca");
        QTest::addColumn<int>("orden");
        QTest::addColumn<int>("agrupa");
        QTest::addColumn<QString>("esperado");
        const QString base = QStringLiteral("select * FROM REP_ARTICULO_BARRAS(");
        // The article range travels as arguments of the procedure, the other four as conditions on
        // its rows. The default upper bounds differ: 'zz' for the group, 'zzz' for the brand,
        // subgroup and manufacturer.
        QTest::newRow("todo vacio") << "" << "" << "" << "" << "" << 0 << 0
                                    << base + "'0','zz', 'C') where " + kPorDefecto + " order by arti_cod";
        QTest::newRow("solo desde") << "A000003" << "" << "" << "" << "" << 1 << 3
                                    << base + "'A000003','A000003', 'D') where " + kPorDefecto + " order by marc_cod, arti_des";
        // Filling one end is enough to make the group strict. The lower bound stays the empty
        // text, and the null alternative disappears for GRUP_cod alone; the other three keep their
        // default form.
        QTest::newRow("grupo solo hasta")
            << "" << "" << "" << "02" << "" << 0 << 1
            << base + "'0','zz', 'C') where ((marc_cod is null) or (marc_cod >= '0' and marc_cod <= 'zzz')) and (GRUP_cod >= '' "
                      "and GRUP_cod <= '02') and ((subg_cod is null) or (subg_cod >= '0' and subg_cod <= 'zzz')) and ((fabr_cod "
                      "is null) or (fabr_cod >= '0' and fabr_cod <= 'zzz')) order by grup_cod, arti_cod";
        // Grouping by subgroup sorts by group first, then subgroup, so that equal subgroup codes
        // of different groups stay apart.
        QTest::newRow("marca dada")
            << "A" << "B" << "" << "" << "M2" << 0 << 2
            << base + "'A','B', 'C') where (marc_cod >= 'M2' and marc_cod <= 'M2') and ((GRUP_cod is null) or (GRUP_cod >= '0' "
                      "and GRUP_cod <= 'zz')) and ((subg_cod is null) or (subg_cod >= '0' and subg_cod <= 'zzz')) and ((fabr_cod "
                      "is null) or (fabr_cod >= '0' and fabr_cod <= 'zzz')) order by grup_cod, subg_cod, arti_cod";
    }
    void barcodeStatement()
    {
        QFETCH(QString, desde);
        QFETCH(QString, hasta);
        QFETCH(QString, grpIni);
        QFETCH(QString, grpFin);
        QFETCH(QString, marca);
        QFETCH(int, orden);
        QFETCH(int, agrupa);
        QFETCH(QString, esperado);
        EstadoRango e;
        e.desde = desde;
        e.hasta = hasta;
        e.grpIni = {grpIni, grpIni};
        e.grpFin = {grpFin, grpFin};
        e.marIni = e.marFin = {marca, marca};
        e.orden = orden;
        e.agrupa = agrupa;
        const Sentencia s = RangoArtBarras().sentencia(e);
        QCOMPARE(s.comoTexto(), esperado);
        // The bounds travel as bound values.
        QCOMPARE(s.valores.size(), 10);
    }

    // Each grouping empties the band keys it does not use.
    void barcodeBands_data()
    {
        QTest::addColumn<int>("agrupa");
        QTest::addColumn<QStringList>("vacias");
        QTest::newRow("Ninguna") << 0 << QStringList{"Grupo", "SubGrupo", "Marca"};
        QTest::newRow("Grupo") << 1 << QStringList{"SubGrupo", "Marca"};
        QTest::newRow("Subgrupo") << 2 << QStringList{"Marca"};
        // Brand empties the group here, unlike in the inventory analysis sheet, where the group
        // band stays under the same choice.
        QTest::newRow("Marca") << 3 << QStringList{"Grupo", "SubGrupo"};
    }
    void barcodeBands()
    {
        QFETCH(int, agrupa);
        QFETCH(QStringList, vacias);
        EstadoRango e;
        e.agrupa = agrupa;
        const EleccionInforme r = RangoArtBarras().informe(e);
        QCOMPARE(r.informe, QStringLiteral("Codbarras"));
        QCOMPARE(r.bandasVacias, vacias);
    }

    // Defaults list the article without brand and every bar code; a brand range is strict. The
    // export writes the rows the print shows and the window closes.
    void barcodeRows()
    {
        QPointer<TfrngBase> w = abra(QStringLiteral("Tfrngartbarras"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString::fromUtf8("Rango de artículos"));
        QVERIFY(!w->findChild<QComboBox *>(QStringLiteral("CboAgencia")));
        QString todo = informes_rango::impresos(w).join(QLatin1Char('|'));
        QTRY_VERIFY(!w);
        // This article has neither a brand nor a bar code, so it shows that the default ranges
        // admit nulls and that a missing code does not drop the row.
        QVERIFY2(todo.contains(QStringLiteral("SIN MARCA")), qPrintable(todo.left(400)));
        // Both codes belong to A000001, that of the unit and that of the box: the list gives a row
        // per bar code, not per article.
        QVERIFY(todo.contains(QStringLiteral("7701000000001")) && todo.contains(QStringLiteral("7711000000001")));
        QVERIFY(todo.contains(QStringLiteral("Orden:Código:0..zz;Agrup:Ninguna")));

        w = abra(QStringLiteral("Tfrngartbarras"));
        // The "from" box alone is chosen, yet the rows below must be of M2 and no other brand. The
        // article without a brand drops out too.
        elija(w, "MarIni", QStringLiteral("M2"));
        QStringList filas = informes_rango::exportados(demo, w, QStringLiteral("barras.csv"));
        QVERIFY2(!filas.isEmpty(), qPrintable(demo.dialogs->texts().join('|')));
        QVERIFY(filas.takeFirst().startsWith(QString::fromUtf8("Código,Descripción,Grupo")));
        // Brand M2: articles 1, 9, 17, 25, 33; 1 and 25 (i % 5 is 0 or 1) have a box code too.
        QStringList codigos;
        for (const QString &l : filas) {
            const QStringList c = l.split(QLatin1Char(','));
            QCOMPARE(c.value(6), QStringLiteral("M2"));
            // The first seven characters of the previous entry are its article code, so
            // "A000001/7701000000001" is compared as "A000001". Equal codes pass, because an
            // article with two bar codes has two rows.
            QVERIFY(codigos.isEmpty() || codigos.last().left(7) <= c.value(0)); // by article
            codigos << c.value(0) + QLatin1Char('/') + c.value(9);
        }
        codigos.sort(); // an article's codes come in no set order
        QCOMPARE(codigos, (QStringList{"A000001/7701000000001", "A000001/7711000000001", "A000009/7701000000009",
                                       "A000017/7701000000017", "A000025/7701000000025", "A000025/7711000000025",
                                       "A000033/7701000000033"}));
    }

    // No rows: the message and the window closes; without option 96 the export is refused and
    // nothing is written.
    void barcodeNoRowsAndRight()
    {
        QPointer<TfrngBase> w = abra(QStringLiteral("Tfrngartbarras"));
        // A "from" alone is both ends, so the range runs from 'ZZZ' to 'ZZZ', where the demo has
        // no article.
        w->findChild<QLineEdit *>(QStringLiteral("EDesde"))->setText(QStringLiteral("ZZZ"));
        QTest::keyClick(w, Qt::Key_F2);
        QCOMPARE(demo.dialogs->texts(), QStringList{QStringLiteral("No hay datos que cumplan con los rangos indicados.")});
        QTRY_VERIFY(!w);

        demo.limpie_dialogos();
        QStringList refusada, filas;
        // The results are kept in variables outside because a failing check inside the lambda
        // leaves the lambda alone; the comparisons on them follow once the call has ended.
        informes_rango::como_vendedor(demo, [&] {
            w = abra(QStringLiteral("Tfrngartbarras"));
            refusada = informes_rango::exportados(demo, w, QStringLiteral("sin_derecho.csv"));
            QCOMPARE(demo.dialogs->texts(), QStringList{informes_rango::sin_acceso});
            // A refused export leaves the dialog open, so the test has to close it.
            w->close();
            // The whole-table listings ask no right for their export.
            filas = informes_rango::exportados(demo, abra(QStringLiteral("Tfrngmarcas")), QStringLiteral("marcas.csv"));
        });
        QCOMPARE(refusada, QStringList{QStringLiteral("abierta")});
        QVERIFY(!QFile::exists(demo.env->root() + QStringLiteral("/sin_derecho.csv")));
        QCOMPARE(filas.value(0), QString::fromUtf8("Código,Nombre,Tienda,Descuento,Comisión %,Valida existencia"));
        // The heading and eight brands, M1 to M8.
        QCOMPARE(filas.size(), 9);
        QVERIFY(filas.value(1).startsWith(QStringLiteral("M1,ACME,")));

        // A cancelled save dialog leaves a whole-table listing open, while a range dialog closes
        // after its run as after any other.
        for (const char *clase : {"Tfrngmarcas", "Tfrngbodegas", "Tfrngartbarras"}) {
            demo.limpie_dialogos();
            w = abra(QLatin1String(clase));
            // A null file name is the answer of a save dialog that was cancelled.
            demo.dialogs->fileAnswers = {QString()};
            QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("BotonExportar")), Qt::LeftButton);
            if (QByteArray(clase) == "Tfrngartbarras") {
                QTRY_VERIFY(!w);
                continue;
            }
            // There is no event to wait for when a window is meant to stay, so the event loop gets
            // a moment in which a pending close would show.
            QTest::qWait(50);
            QVERIFY2(w, clase);
            QVERIFY(demo.dialogs->texts().isEmpty());
            w->close();
        }
    }

    // The filters here differ from those of the bar-code list: the group condition is present even
    // at its defaults and admits no nulls, while subgroup and brand appear when given and admit
    // nulls even then.
    void productStatement_data()
    {
        QTest::addColumn<bool>("inactivos");
        QTest::addColumn<bool>("ultimo");
        QTest::addColumn<QString>("subgrupo");
        QTest::addColumn<QString>("marca");
        QTest::addColumn<int>("orden");
        QTest::addColumn<int>("agrupa");
        QTest::addColumn<QString>("esperado");
        const QString base = QStringLiteral("select * from rep_productos(");
        // The last argument is 'S' for the average cost and 'N' when "CkUltimo" asks for the last
        // one. Leaving out the inactive is a condition on the rows, not an argument, so it
        // vanishes when they are included.
        QTest::newRow("todo vacio") << false << false << "" << "" << 0 << 0
                                    << base + "'C','0','zz','2031/05/20','S') where estado <> 'I' and grupcod >= '0' and "
                                              "grupcod <= 'zz' order by CODIGO, ITEM";
        QTest::newRow("ultimo costo e inactivos")
            << true << true << "" << "M2" << 1 << 3
            << base + "'D','0','zz','2031/05/20','N') where grupcod >= '0' and grupcod <= 'zz' and ((marccod is null) or "
                      "(marccod >= 'M2' and marccod <= 'M2')) order by marccod, DESCR, ITEM";
        // The two spaces before the order by are part of the text expected; the comparison is
        // character by character.
        QTest::newRow("subgrupo dado") << false << false << "02" << "" << 0 << 2
                                       << base + "'C','0','zz','2031/05/20','S') where estado <> 'I' and grupcod >= '0' and "
                                                 "grupcod <= 'zz' and ((subgcod is null) or (subgcod >= '02' and subgcod <= "
                                                 "'02'))  order by grupcod, subgcod, CODIGO, ITEM";
    }
    void productStatement()
    {
        QFETCH(bool, inactivos);
        QFETCH(bool, ultimo);
        QFETCH(QString, subgrupo);
        QFETCH(QString, marca);
        QFETCH(int, orden);
        QFETCH(int, agrupa);
        QFETCH(QString, esperado);
        EstadoRango e;
        e.fecha = QDate(2031, 5, 20);
        e.marque(QStringLiteral("CkInactivos"), inactivos);
        e.marque(QStringLiteral("CkUltimo"), ultimo);
        e.subIni = e.subFin = {subgrupo, subgrupo};
        e.marIni = e.marFin = {marca, marca};
        e.orden = orden;
        e.agrupa = agrupa;
        QCOMPARE(RangoProductos().sentencia(e).comoTexto(), esperado);
        // The costs switch changes which report is printed. The statement was compared before it
        // was set.
        e.marque(QStringLiteral("CkCostos"));
        QCOMPARE(RangoProductos().informe(e).informe, QStringLiteral("Listproductosc"));
    }

    // The demo product's lines at the average and at the last cost: each line's total is its
    // quantity by the cost with its waste, the product's total their sum; the print shows them.
    void productRows()
    {
        // The same product is exported twice, and the switch changes which procedure the expected
        // unit cost is asked from.
        for (const bool ultimo : {false, true}) {
            QPointer<TfrngBase> w = abra(QStringLiteral("Tfrngproductos"));
            QVERIFY(w);
            w->marque(QStringLiteral("CkUltimo"), ultimo);
            QStringList filas = informes_rango::exportados(demo, w, QStringLiteral("productos.csv"));
            // The heading and three components; the messages join the failure text because a
            // refused or empty run explains itself there.
            QVERIFY2(filas.size() == 4, qPrintable(filas.join('|') + demo.dialogs->texts().join('|')));
            filas.removeFirst();
            double suma = 0, totalProducto = 0;
            QStringList componentes;
            for (const QString &l : filas) {
                const QStringList c = l.split(QLatin1Char(','));
                QCOMPARE(c.value(0), QStringLiteral("A000008"));
                componentes << c.value(8);
                const double cant = c.value(10).toDouble(), merma = c.value(12).toDouble(), costo = c.value(13).toDouble();
                const QString proc = ultimo ? QStringLiteral("SELECT UCOSTO FROM ULTIMO_COSTO(?, CURRENT_DATE, ?)")
                                            : QStringLiteral("SELECT COSTO FROM COSTO_PROMEDIO_UNIDAD(?, CURRENT_DATE, ?)");
                // The dialog's date is left as it opens, so its cost has to agree with the one the
                // database gives for CURRENT_DATE, for the same component and the value of column
                // 11.
                QCOMPARE(costo, fdm->Velmora.scalar(proc, {c.value(8), c.value(11)}).toDouble());
                // Quantity by cost, raised by the waste percentage and rounded to cents. For
                // instance 3 units at 10.55 with 5 percent waste give 31.65 * 1.05 = 33.2325, so
                // 33.23.
                QCOMPARE(c.value(14).toDouble(), std::round(cant * costo * (1 + merma / 100) * 100) / 100);
                suma += c.value(14).toDouble();
                // The product's total is repeated on its lines; the last one read is kept.
                totalProducto = c.value(16).toDouble();
            }
            QCOMPARE(componentes, (QStringList{"A000002", "A000003", "A000004"}));
            // With every cost at zero the checks above would hold and prove nothing.
            QVERIFY(suma > 0);
            // Three lines, each rounded to the cent, can differ from the sum of their unrounded
            // amounts by up to 3 * 0.005 = 0.015, hence a tolerance and not equality.
            QVERIFY(std::abs(totalProducto - suma) < 0.02);
        }
        // With the current costs the print shows the product and its lines' costs.
        QPointer<TfrngBase> w = abra(QStringLiteral("Tfrngproductos"));
        w->marque(QStringLiteral("CkCostos"), true);
        const QString todo = informes_rango::impresos(w).join(QLatin1Char('|'));
        QTRY_VERIFY(!w);
        QVERIFY2(todo.contains(QStringLiteral("A000008")) && todo.contains(QStringLiteral("A000004")), qPrintable(todo.left(300)));
        QVERIFY(todo.contains(QStringLiteral("Orden:Código:0...zz;Agrup:Ninguna")));
    }

    // The whole-table listings: no ranges nor title, the printer prompt, Enter prints every row.
    void masterListings_data()
    {
        QTest::addColumn<QString>("clase");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("impresos");
        QTest::newRow("grupos") << "Tfrnggrupos" << QString::fromUtf8("Catálogo de grupos")
                                << QStringList{"Grupo: 01 FERRETERIA", "FERRETERIA LINEA 3", "Grupo: 06 ALIMENTOS",
                                               "ALIMENTOS LINEA 1"};
        QTest::newRow("marcas") << "Tfrngmarcas" << QString::fromUtf8("Catálogo de marcas")
                                << QStringList{"M1", "ACME", "M8", "GENERICA"};
        QTest::newRow("bodegas") << "Tfrngbodegas" << QString::fromUtf8("Catálogo de bodegas")
                                 << QStringList{"BODEGA PRINCIPAL", "ALMACEN MEDELLIN", "ALMACEN BOGOTA", "AVERIAS"};
    }
    void masterListings()
    {
        QFETCH(QString, clase);
        QFETCH(QString, caption);
        QFETCH(QStringList, impresos);
        QPointer<TfrngBase> w = abra(clase);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), caption);
        // The title and range boxes still exist in these windows, so they are found and checked as
        // hidden, not as absent.
        QVERIFY(!w->findChild<QLineEdit *>(QStringLiteral("ETit"))->isVisible());
        QVERIFY(!w->findChild<QLineEdit *>(QStringLiteral("EDesde"))->isVisible());
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("Label1"))->text(),
                 QStringLiteral("Prepare la impresora y presione Imprimir para generar el listado"));
        // Without a box to hold the focus, the dialog itself takes the keys once it is active.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // The cast gives both sides the same pointer type, which the comparison needs. The focus
        // must rest on the dialog itself, because the Return pressed below is what starts the
        // print.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.data()));
        // The print options propose the printer under the listings' own job name.
        SistemaReporte::Destino propuesto = SistemaReporte::Vista;
        QString trabajo;
        QStringList textos;
        {
            CapturaImpresion captura(true);
            // The handler in place once the capture exists is kept and called from the wrapper, so
            // the print goes on as before while the proposed destination and job name are noted.
            // Taking it before the capture could miss a handler set by it.
            const auto dialogo = SistemaReporte::dialogo_configuracion;
            SistemaReporte::dialogo_configuracion = [&](SistemaReporte &s) {
                propuesto = s.destino_predeterminado;
                trabajo = s.titulo_trabajo;
                return dialogo(s);
            };
            QTest::keyClick(w, Qt::Key_Return);
            // The texts are copied out here because the capture ends with this block and the
            // checks come after it.
            for (const auto &t : captura.paginas.texts()) textos << t.text;
        }
        QTRY_VERIFY(!w);
        QCOMPARE(propuesto, SistemaReporte::Impresora);
        QCOMPARE(trabajo, QStringLiteral("Imprimiendo documento"));
        // An expected text may be a whole printed text or a part of a longer one.
        for (const QString &t : impresos) QVERIFY2(textos.contains(t) || textos.join('|').contains(t), qPrintable(t));
    }

    // The asset catalogue: "Solo activos" leaves the inactive out ('N'), the order and the date
    // reach rep_activos as values, "NIIF" chooses its own report.
    void assetStatement_data()
    {
        QTest::addColumn<bool>("solo");
        QTest::addColumn<bool>("niif");
        QTest::addColumn<int>("orden");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<QString>("informe");
        // The switch works backwards from its name: with "CkActivos" off the argument is 'S' and
        // the inactive are included, with it on it is 'N'. The date goes without separators.
        QTest::newRow("todos por codigo") << false << false << 0
                                          << "select * from rep_activos('20260131', 'S') order by acfj_cod" << "RActivos";
        // "CkNiif" changes the report alone; the statement differs from the row above by the other
        // switch and the order.
        QTest::newRow("solo activos niif") << true << true << 1
                                           << "select * from rep_activos('20260131', 'N') order by acfj_desc" << "RActivosniif";
    }
    void assetStatement()
    {
        QFETCH(bool, solo);
        QFETCH(bool, niif);
        QFETCH(int, orden);
        QFETCH(QString, esperado);
        QFETCH(QString, informe);
        RangoActivos d;
        EstadoRango e;
        e.fecha = QDate(2026, 1, 31);
        e.orden = orden;
        e.marque(QStringLiteral("CkActivos"), solo);
        e.marque(QStringLiteral("CkNiif"), niif);
        QCOMPARE(d.sentencia(e).comoTexto(), esperado);
        QCOMPARE(d.informe(e).informe, informe);
        // The title carries the order and the date in the same form as the statement, 20260131.
        QCOMPARE(d.tituloInforme(e), (orden == 1 ? QString::fromUtf8("Orden:Descripción:20260131") : QStringLiteral("Orden:Código:20260131")));
        // Without a date, invalido() gives the message to show.
        e.fecha = QDate();
        QCOMPARE(d.invalido(e), QStringLiteral("Debe indicar la fecha"));
    }

    // The window prints the assets with both books' values from the built-in project, and exports
    // every column of rep_activos.
    void assetCatalogue()
    {
        QPointer<TfrngBase> w = abra(QStringLiteral("Tfcataactivos"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString::fromUtf8("Catálogo de activos"));
        QVERIFY(!w->findChild<QLineEdit *>(QStringLiteral("EDesde"))->isVisible());
        w->ponga_fecha(QDate(2026, 1, 31));
        // The date box shows eight digits without separators, unlike the slashed dates in the
        // titles of the other ranges.
        QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("EFecIni"))->text(), QStringLiteral("20260131"));
        QString todo = informes_rango::impresos(w).join(QLatin1Char('|'));
        QTRY_VERIFY(!w);
        QVERIFY2(todo.contains(QString::fromUtf8("Catálogo de activos")), qPrintable(todo.left(400)));
        QVERIFY(todo.contains(QStringLiteral("AF001")) && todo.contains(QStringLiteral("Orden:Código:20260131")));
        // It sums nothing (a split asset shows once per centre), so no grand-total line is drawn.
        QVERIFY(!todo.contains(QStringLiteral("Total general")));

        w = abra(QStringLiteral("Tfcataactivos"));
        w->ponga_fecha(QDate(2026, 1, 31));
        w->findChild<QCheckBox *>(QStringLiteral("CkNiif"))->setChecked(true);
        todo = informes_rango::impresos(w).join(QLatin1Char('|'));
        QTRY_VERIFY(!w);
        // The title proves that the switch reached the printed report, beyond the choice of name
        // tested in assetStatement.
        QVERIFY2(todo.contains(QString::fromUtf8("Catálogo de activos NIIF")), qPrintable(todo.left(400)));

        w = abra(QStringLiteral("Tfcataactivos"));
        // The date is left at its default here, as the checks are on the headings and on there
        // being at least one row. The first and last headings stand for the full set of columns.
        const QStringList filas = informes_rango::exportados(demo, w, QStringLiteral("RepActivos.csv"));
        QVERIFY2(filas.size() > 1, qPrintable(filas.join('|')));
        QVERIFY(filas.first().startsWith(QString::fromUtf8("Código,Descripción,Ingreso,Garantía")));
        QVERIFY(filas.first().endsWith(QStringLiteral("Proyecto,Centro,Porcentaje")));
    }
};

// The macro writes the main() that creates the application and runs the private slots as tests.
// The .moc include after it is needed because a class with Q_OBJECT is declared in a .cpp.
QTEST_MAIN(TstInformesCatalogo)
#include "tst_informescatalogo.moc"
