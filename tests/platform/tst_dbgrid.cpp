// The shared grid over a real dataset: sort by one or several columns, the filter row, find,
// type-ahead, footer sums, copy, the print document, the five export formats read back by
// independent readers, and the table-or-chart view's chart popup.

#include "platform/grafico.h"
#include "tests/support/testenv.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/dbgridorden.h"
#include "platform/modelolineas.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/fbquery.h"
#include "platform/gridexport.h"
#include "platform/tablagrafico.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QAbstractSpinBox>
#include <QDoubleSpinBox>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QXmlStreamReader>
#include <QToolTip>
#include <QtTest>

namespace {
using Tabla = QList<QStringList>;

QString leaUtf8(const QString &f)
{
    QFile file(f);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray b = file.readAll();
    if (b.startsWith("\xEF\xBB\xBF")) b = b.mid(3);
    return QString::fromUtf8(b);
}

Tabla leaTexto(const QString &f)
{
    Tabla t;
    for (const QString &l : leaUtf8(f).split("\r\n", Qt::SkipEmptyParts)) t << l.split('\t');
    return t;
}

Tabla leaCsv(const QString &f)
{
    const QString s = leaUtf8(f);
    Tabla t;
    QStringList fila;
    QString campo;
    bool comillas = false;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (comillas) {
            if (c == '"' && i + 1 < s.size() && s[i + 1] == '"') {
                campo += '"';
                ++i;
            } else if (c == '"') {
                comillas = false;
            } else {
                campo += c;
            }
        } else if (c == '"') {
            comillas = true;
        } else if (c == ',') {
            fila << campo;
            campo.clear();
        } else if (c == '\r') {
        } else if (c == '\n') {
            fila << campo;
            t << fila;
            fila.clear();
            campo.clear();
        } else {
            campo += c;
        }
    }
    return t;
}

Tabla leaHtml(const QString &f)
{
    QTextDocument doc;
    doc.setHtml(leaUtf8(f));
    Tabla t;
    QTextCursor cur(&doc);
    QTextTable *tabla = nullptr;
    for (QTextBlock b = doc.begin(); b.isValid() && !tabla; b = b.next()) {
        QTextCursor c(b);
        tabla = c.currentTable();
    }
    if (!tabla) return t;
    for (int r = 0; r < tabla->rows(); ++r) {
        QStringList fila;
        for (int c = 0; c < tabla->columns(); ++c) {
            const QTextTableCell cell = tabla->cellAt(r, c);
            QTextCursor a = cell.firstCursorPosition();
            a.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            fila << a.selectedText();
        }
        t << fila;
    }
    return t;
}

// Reads the cells of an RTF table: groups and control words other than \cell, \row, \uN and
// the escaped characters are dropped.
Tabla leaRtf(const QString &f)
{
    QFile file(f);
    file.open(QIODevice::ReadOnly);
    const QString s = QString::fromLatin1(file.readAll());
    Tabla t;
    QStringList fila;
    QString campo;
    bool enCelda = false;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == '\\') {
            const QChar n = i + 1 < s.size() ? s[i + 1] : QChar();
            if (n == '\\' || n == '{' || n == '}') {
                campo += n;
                ++i;
                continue;
            }
            int j = i + 1;
            while (j < s.size() && s[j].isLetter()) ++j;
            const QString palabra = s.mid(i + 1, j - i - 1);
            int k = j;
            if (k < s.size() && (s[k] == '-' || s[k].isDigit())) {
                ++k;
                while (k < s.size() && s[k].isDigit()) ++k;
            }
            const QString num = s.mid(j, k - j);
            if (k < s.size() && s[k] == ' ') ++k;
            if (palabra == "u") {
                campo += QChar(ushort(num.toShort()));
                if (k < s.size() && s[k] == '?') ++k;
            } else if (palabra == "intbl") {
                enCelda = true;
            } else if (palabra == "cell") {
                fila << campo;
                campo.clear();
                enCelda = false;
            } else if (palabra == "row") {
                t << fila;
                fila.clear();
            } else if (palabra == "line") {
                campo += '\n';
            }
            i = k - 1;
        } else if (c == '{' || c == '}' || c == '\n' || c == '\r') {
        } else if (enCelda) {
            campo += c;
        }
    }
    return t;
}

QString unzip(const QString &zip, const QString &miembro)
{
    QProcess p;
    p.start("unzip", {"-p", zip, miembro});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

Tabla leaXlsx(const QString &f)
{
    QStringList compartidas;
    {
        QXmlStreamReader x(unzip(f, "xl/sharedStrings.xml"));
        QString actual;
        bool enSi = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"si") {
                enSi = true;
                actual.clear();
            } else if (x.isStartElement() && x.name() == u"t" && enSi) {
                actual += x.readElementText();
            } else if (x.isEndElement() && x.name() == u"si") {
                compartidas << actual;
                enSi = false;
            }
        }
    }
    Tabla t;
    QXmlStreamReader x(unzip(f, "xl/worksheets/sheet1.xml"));
    QStringList fila;
    QString tipo;
    int col = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"row") {
            fila.clear();
        } else if (x.isEndElement() && x.name() == u"row") {
            t << fila;
        } else if (x.isStartElement() && x.name() == u"c") {
            tipo = x.attributes().value("t").toString();
            const QString ref = x.attributes().value("r").toString();
            col = ref.at(0).unicode() - 'A';
            while (fila.size() < col) fila << QString();
        } else if (x.isStartElement() && x.name() == u"v") {
            const QString v = x.readElementText();
            fila << (tipo == "s" ? compartidas.value(v.toInt()) : v);
        } else if (x.isStartElement() && x.name() == u"t" && tipo == "inlineStr") {
            fila << x.readElementText(); // strings written in place (rows streamed)
        }
    }
    return t;
}
} // namespace

class TstDbGrid : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<FbConnection> conn;
    std::unique_ptr<ClientDataSet> ds;

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>(20);
        TestEnv::scriptDialogs();
        conn = std::make_unique<FbConnection>();
        conn->setDatabase(env->companyDb());
        conn->setUser("SYSDBA");
        conn->connect();
        conn->executeImmediate("CREATE TABLE T_GRID (CODIGO VARCHAR(10), NOMBRE VARCHAR(60), CANT NUMERIC(15,2), FECHA DATE)");
        conn->execute("INSERT INTO T_GRID VALUES ('A1', 'Café de Nariño, tostado', 10.5, '2026-08-29')");
        conn->execute("INSERT INTO T_GRID VALUES ('B2', 'Arepa \"doble\" ñame', 2, NULL)");
        conn->execute("INSERT INTO T_GRID VALUES ('C3', 'Panela; bloque {grande} \\ kg', 100.25, '2026-01-02')");
        ds = std::make_unique<ClientDataSet>(nullptr, conn.get());
        ds->setCommandText("SELECT CODIGO, NOMBRE, CANT, FECHA FROM T_GRID ORDER BY CODIGO");
        ds->open();
    }
    void cleanup()
    {
        ds.reset();
        conn.reset();
        env.reset();
    }

    void exportsRoundTrip_data()
    {
        QTest::addColumn<int>("formato");
        QTest::addColumn<QString>("archivo");
        QTest::newRow("text") << int(GridExport::Texto) << "datos.txt";
        QTest::newRow("csv") << int(GridExport::Csv) << "datos.CSV";
        QTest::newRow("html") << int(GridExport::Html) << "datos.htm";
        QTest::newRow("rtf") << int(GridExport::Rtf) << "datos.rtf";
        QTest::newRow("xlsx") << int(GridExport::Xlsx) << "datos.xlsx";
    }
    void exportsRoundTrip()
    {
        QFETCH(int, formato);
        QFETCH(QString, archivo);
        DbGrid g;
        g.setDataSet(ds.get(), {"CODIGO", "NOMBRE", "CANT", "FECHA"}, {"Código", "Descripción", "Cantidad", "Fecha"});
        auto &d = static_cast<ScriptedDialogService &>(dialogs());
        const QString ruta = env->root() + "/" + archivo;
        d.fileAnswers = {ruta};
        QVERIFY(g.guardarComo());
        QCOMPARE(GridExport::con_extension(ruta, GridExport::Format(formato)), ruta); // no second extension
        Tabla t;
        switch (formato) {
        case GridExport::Texto: t = leaTexto(ruta); break;
        case GridExport::Csv: t = leaCsv(ruta); break;
        case GridExport::Html: t = leaHtml(ruta); break;
        case GridExport::Rtf: t = leaRtf(ruta); break;
        case GridExport::Xlsx: t = leaXlsx(ruta); break;
        }
        const Tabla esperada = {{"Código", "Descripción", "Cantidad", "Fecha"},
                                {"A1", "Café de Nariño, tostado", "10.5", "2026/08/29"},
                                {"B2", "Arepa \"doble\" ñame", "2", ""},
                                {"C3", "Panela; bloque {grande} \\ kg", "100.25", "2026/01/02"}};
        for (QStringList &f : t)
            while (f.size() < 4) f << QString();
        QCOMPARE(t, esperada);
    }

    void exportsTheSelectionInShownOrder()
    {
        DbGrid g;
        g.setDataSet(ds.get());
        g.sortByColumn(2, Qt::DescendingOrder); // by quantity: C3, A1, B2
        g.selectionModel()->select(g.model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        g.selectionModel()->select(g.model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        const GridData d = g.datos(true);
        QCOMPARE(d.rows.size(), 2);
        QCOMPARE(d.rows[0][0].toString(), QStringLiteral("C3"));
        QCOMPARE(d.rows[1][0].toString(), QStringLiteral("B2"));
        g.copiar();
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("CODIGO\tNOMBRE\tCANT\tFECHA\r\nC3\tPanela; bloque {grande} \\ kg\t100.25\t2026/01/02\r\n"
                                "B2\tArepa \"doble\" ñame\t2\t\r\n"));
        g.seleccionarTodo();
        QCOMPARE(g.datos(true).rows.size(), 3);
        // A name without a known extension is written as text with ".txt" appended.
        auto &dlg = static_cast<ScriptedDialogService &>(dialogs());
        dlg.fileAnswers = {env->root() + "/sin_extension"};
        QVERIFY(g.guardarComo());
        QVERIFY(QFile::exists(env->root() + "/sin_extension.txt"));
    }

    void sortTypeAheadAndSums()
    {
        DbGrid g;
        g.setDataSet(ds.get());
        g.setSumas({"CANT"});
        QCOMPARE(g.suma("CANT"), 112.75);
        g.setCurrentIndex(g.model()->index(0, 1));
        g.keyboardSearch("pan");
        QCOMPARE(g.filaActual(), 2);
        QCOMPARE(ds->text("CODIGO"), QStringLiteral("C3")); // the dataset follows the cursor
        g.keyboardSearch("x");                               // "panx": nothing matches, cursor stays
        QCOMPARE(g.filaActual(), 2);
        g.sortByColumn(0, Qt::DescendingOrder);
        QCOMPARE(g.model()->index(0, 0).data().toString(), QStringLiteral("C3"));
        g.setCurrentIndex(g.model()->index(2, 0));
        QCOMPARE(g.filaActual(), 0); // A1 is dataset row 0
    }

    // A cell typed in an editable grid and closed with Enter is written to the dataset while the
    // grid keeps the keyboard focus, its current cell and its scroll position (the model is not
    // reset under the editor), and the footer follows.
    void typedCellKeepsFocusAndPlace()
    {
        QWidget w;
        auto *g = new DbGrid(&w);
        g->setDataSet(ds.get(), {"CODIGO", "NOMBRE", "CANT", "FECHA"});
        g->dataSetModel()->setEditable(true);
        g->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked);
        g->setSumas({"CANT"});
        g->setColumnWidth(1, 900);
        w.resize(300, 200);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        g->setFocus();
        const QModelIndex celda = g->model()->index(1, 2);
        g->setCurrentIndex(celda);
        g->scrollTo(celda);
        const int desplazado = g->horizontalScrollBar()->value();
        QVERIFY(desplazado > 0);
        QSignalSpy reinicios(g->dataSetModel(), &QAbstractItemModel::modelReset);
        g->edit(celda);
        auto *editor = qobject_cast<QAbstractSpinBox *>(QApplication::focusWidget());
        QVERIFY(editor && g->isAncestorOf(editor));
        // What Enter in the cell does: the delegate hands the value over and closes the editor.
        qobject_cast<QDoubleSpinBox *>(editor)->setValue(7);
        emit g->itemDelegate()->commitData(editor);
        emit g->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
        QCOMPARE(reinicios.count(), 0);
        QVERIFY(g->hasFocus());
        QCOMPARE(g->currentIndex(), celda);
        QCOMPARE(g->horizontalScrollBar()->value(), desplazado);
        ds->setRecNo(1);
        QCOMPARE(ds->value("CANT").toDouble(), 7.0);
        QCOMPARE(g->suma("CANT"), 117.75);
    }

    // The one lines model: the pending new row after the stored ones (or first), a typed cell
    // read as its column's value or refused with a word, the row put into edit without being
    // posted, the row in edit posted before another is written; the footer counts and sums.
    void linesModelPendingRowAndFooter()
    {
        ModeloLineas m(ds.get());
        m.setColumnas({{"CODIGO", "Código", ModeloLineas::Columna::Texto},
                       {"CANT", "Cantidad", ModeloLineas::Columna::Numero, false, 3},
                       {"FECHA", "Fecha", ModeloLineas::Columna::Fecha}});
        int posteos = 0;
        m.poste = [&] {
            ++posteos;
            return ds->post();
        };
        DbGrid g;
        g.setModelo(&m);
        g.setConteo("CODIGO");
        g.setSumas({"CANT"});
        QCOMPARE(g.model(), static_cast<QAbstractItemModel *>(&m));
        QCOMPARE(g.textoPie("CODIGO"), QStringLiteral("3"));
        QCOMPARE(g.textoPie("CANT"), QStringLiteral("112.75"));
        QCOMPARE(m.index(0, 1).data().toString(), QStringLiteral("10.500"));
        QCOMPARE(m.index(1, 2).data().toString(), QString()); // no date

        ds->append();
        m.refresque();
        QCOMPARE(m.rowCount(), 4);
        QCOMPARE(m.fila_nueva(), 3);
        QVERIFY(m.setData(m.index(3, 0), "D4"));
        QVERIFY(m.setData(m.index(3, 1), "4"));
        QCOMPARE(ds->state(), ClientDataSet::Insert);
        QCOMPARE(m.index(3, 1).data().toString(), QStringLiteral("4.000"));
        bool arriba = true;
        m.nueva_arriba = [&] { return arriba; };
        QCOMPARE(m.fila_nueva(), 0);
        QCOMPARE(m.index(0, 0).data().toString(), QStringLiteral("D4"));
        QCOMPARE(m.fila_dataset(1), 0);
        arriba = false;

        // Wrong input is refused with its column's name and nothing changes.
        ScriptedDialogService &d = TestEnv::scriptDialogs();
        d.clear();
        for (const char *malo : {"4,5x", "doce"}) {
            QVERIFY(!m.setData(m.index(3, 1), QString::fromLatin1(malo)));
            QVERIFY(m.rechazo);
        }
        QVERIFY(!m.setData(m.index(3, 2), "2026/02/31"));
        QCOMPARE(d.texts().size(), 3);
        QVERIFY(d.texts().first().contains(QStringLiteral("Cantidad")));
        QCOMPARE(ds->value("CANT").toDouble(), 4.0);

        // Writing a stored row posts the pending one first; the stored row stays in edit.
        QVERIFY(m.setData(m.index(0, 1), "11"));
        QCOMPARE(posteos, 1);
        QCOMPARE(ds->state(), ClientDataSet::Edit);
        QCOMPARE(m.rowCount(), 4);
        QCOMPARE(g.textoPie("CODIGO"), QStringLiteral("4"));
        QVERIFY(ds->post());
        QCOMPARE(g.suma("CANT"), 117.25);

        // A grid of cells copies the selected cells only; cut copies and then clears them.
        g.setSelectionBehavior(QAbstractItemView::SelectItems);
        g.setSelectionMode(QAbstractItemView::ExtendedSelection);
        int borrados = 0;
        g.habiliteEdicion([](const QString &) {}, [&] { ++borrados; });
        g.habiliteCorte();
        QVERIFY(g.popup()->findChild<QAction *>(QStringLiteral("cortar")));
        g.selectionModel()->select(m.index(0, 0), QItemSelectionModel::Select);
        g.selectionModel()->select(m.index(0, 1), QItemSelectionModel::Select);
        g.cortar();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("A1\t11.000\r\n"));
        QCOMPARE(borrados, 1);

        // The filter row over the lines hides rows rather than moving them.
        g.setFiltrosVisibles(true);
        g.setFiltro(0, QStringLiteral("b"));
        QCOMPARE(m.rowCount(), 4);
        QVERIFY(g.isRowHidden(0));
        QVERIFY(!g.isRowHidden(1));
        QVERIFY(g.isRowHidden(2));
        g.setFiltrosVisibles(false);
        QVERIFY(!g.isRowHidden(0));
    }

    // Names sort as a Spanish reader expects, by one column and as a further key.
    void sortsNamesInSpanishOrder()
    {
        QStandardItemModel m;
        const QStringList nombres = {"ZAPATA", "ÁLVAREZ", "ALBA", "ÑUÑEZ", "NUÑEZ", "OCHOA", "álvaro"};
        for (const QString &n : nombres) m.appendRow({new QStandardItem(n), new QStandardItem(QStringLiteral("1"))});
        DbGridOrden o;
        o.setSourceModel(&m);
        const auto orden = [&o] {
            QStringList r;
            for (int i = 0; i < o.rowCount(); ++i) r << o.index(i, 0).data().toString();
            return r;
        };
        const QStringList esperado = {"ALBA", "ÁLVAREZ", "álvaro", "NUÑEZ", "ÑUÑEZ", "OCHOA", "ZAPATA"};
        o.sort(0);
        QCOMPARE(orden(), esperado);
        o.setClaves({{1, Qt::AscendingOrder}, {0, Qt::AscendingOrder}});
        QCOMPARE(orden(), esperado);
    }

    void sortBySeveralColumns()
    {
        conn->execute("INSERT INTO T_GRID VALUES ('D4', 'Arepa de choclo', 2, NULL)");
        conn->execute("INSERT INTO T_GRID VALUES ('E5', 'Café molido', 10.5, NULL)");
        ds->refresh();
        DbGrid g;
        g.setDataSet(ds.get(), {"CODIGO", "NOMBRE", "CANT"});
        g.resize(600, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        auto codigos = [&g] {
            QStringList l;
            for (int r = 0; r < g.model()->rowCount(); ++r) l << g.model()->index(r, 0).data().toString();
            return l;
        };
        auto *h = g.encabezado();
        auto clic = [h](int columna, Qt::KeyboardModifiers m) {
            QTest::mouseClick(h->viewport(), Qt::LeftButton, m, QPoint(h->sectionViewportPosition(columna) + 5, h->height() / 2));
        };
        clic(2, Qt::NoModifier); // by quantity; ties keep the dataset's order
        QCOMPARE(codigos(), QStringList({"B2", "D4", "A1", "E5", "C3"}));
        clic(0, Qt::ControlModifier); // then by code, ascending
        QCOMPARE(codigos(), QStringList({"B2", "D4", "A1", "E5", "C3"}));
        clic(0, Qt::ControlModifier); // the code turns descending within each quantity
        QCOMPARE(codigos(), QStringList({"D4", "B2", "E5", "A1", "C3"}));
        QCOMPARE(g.orden()->claves(), QList<DbGridOrden::Clave>({{2, Qt::AscendingOrder}, {0, Qt::DescendingOrder}}));
        QVERIFY(!h->isSortIndicatorShown()); // each key draws its numbered mark
        clic(2, Qt::ControlModifier); // the first key turns: quantities descending, codes still descending
        QCOMPARE(codigos(), QStringList({"C3", "E5", "A1", "D4", "B2"}));
        clic(1, Qt::NoModifier); // a plain click sorts by that column alone
        QCOMPARE(g.orden()->claves().size(), 1);
        QVERIFY(h->isSortIndicatorShown());
        QCOMPARE(codigos(), QStringList({"B2", "D4", "A1", "E5", "C3"})); // Arepa, Arepa de choclo, Café de Nariño...
        g.horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder); // back to the dataset's order
        QCOMPARE(codigos(), QStringList({"A1", "B2", "C3", "D4", "E5"}));
        QVERIFY(g.orden()->claves().isEmpty());
    }

    void filterRow()
    {
        conn->execute("INSERT INTO T_GRID VALUES ('D4', 'Arepa de choclo', 2, NULL)");
        ds->refresh();
        DbGrid g;
        g.setDataSet(ds.get(), {"CODIGO", "NOMBRE", "CANT"});
        g.resize(600, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const int alto = g.horizontalHeader()->height();
        QVERIFY(!g.encabezado()->editorFiltro(1)->isVisible());
        g.setFiltrosVisibles(true);
        QApplication::processEvents();
        QVERIFY(g.horizontalHeader()->height() > alto); // the row sits under the titles
        QLineEdit *nombre = g.encabezado()->editorFiltro(1);
        QVERIFY(nombre->isVisible());
        QCOMPARE(nombre->geometry().left(), g.horizontalHeader()->sectionViewportPosition(1));
        QTest::keyClicks(nombre, "AREPA");
        QCOMPARE(g.model()->rowCount(), 2); // any case, anywhere in the text
        QTest::keyClicks(g.encabezado()->editorFiltro(0), "d");
        QCOMPARE(g.model()->rowCount(), 1);
        QCOMPARE(g.model()->index(0, 0).data().toString(), QStringLiteral("D4"));
        g.setCurrentIndex(g.model()->index(0, 0));
        QCOMPARE(g.filaActual(), 3); // the dataset row under the cursor
        // The texts survive a new dataset (a search run again) and the row hides with its texts gone.
        ds->refresh();
        g.setDataSet(ds.get(), {"CODIGO", "NOMBRE", "CANT"});
        QCOMPARE(g.model()->rowCount(), 1);
        QCOMPARE(g.encabezado()->editorFiltro(1)->text(), QStringLiteral("AREPA"));
        g.setFiltrosVisibles(false);
        QCOMPARE(g.model()->rowCount(), 4);
        QVERIFY(g.encabezado()->editorFiltro(1)->text().isEmpty());
        QVERIFY(!g.encabezado()->editorFiltro(1)->isVisible());
    }

    // Titles "Ventas|Nombre" and "Ventas|Cant": the group on a line of its own over both columns,
    // each column's own title under it; the header grows by that line, the filter row still sits
    // at its foot and a click on a column's title still sorts by it.
    void groupedTitles()
    {
        DbGrid llano;
        llano.setDataSet(ds.get(), {"CODIGO", "NOMBRE", "CANT"}, {"Código", "Nombre", "Cant"});
        DbGrid g;
        g.setDataSet(ds.get(), {"CODIGO", "NOMBRE", "CANT"}, {"Código", "Ventas|Nombre", "Ventas|Cant"});
        for (DbGrid *x : {&llano, &g}) {
            x->resize(600, 300);
            x->show();
            QVERIFY(QTest::qWaitForWindowExposed(x));
        }
        auto *h = g.encabezado();
        QVERIFY(h->agrupado() && !llano.encabezado()->agrupado());
        QVERIFY(g.horizontalHeader()->height() > llano.horizontalHeader()->height());
        const struct
        {
            int seccion;
            const char *grupo, *titulo;
        } casos[] = {{0, "", "Código"}, {1, "Ventas", "Nombre"}, {2, "Ventas", "Cant"}};
        for (const auto &c : casos) {
            QCOMPARE(h->grupo(c.seccion), QString::fromUtf8(c.grupo));
            QCOMPARE(h->titulo(c.seccion), QString::fromUtf8(c.titulo));
        }
        QVERIFY(!g.grab().isNull()); // the banded header paints
        QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(h->sectionViewportPosition(2) + 5, h->height() - 4));
        QCOMPARE(g.orden()->claves().value(0).columna, 2);
        g.setFiltrosVisibles(true);
        QApplication::processEvents();
        QCOMPARE(h->editorFiltro(1)->geometry().bottom(), h->height() - 1);
    }

    void findAndFilterGoOnAcrossPackets()
    {
        // 2,500 more rows: the dataset holds the first packet of 1,000 until more are asked for.
        {
            FbTransaction t(*conn);
            FbQuery q(*conn, t);
            q.prepare("INSERT INTO T_GRID VALUES (?, ?, ?, NULL)");
            for (int i = 1; i <= 2500; ++i) {
                q.clearBindings();
                q.bindAll({QString("Z%1").arg(i, 4, 10, QChar('0')), QString("Fila %1").arg(i), i});
                q.execute();
            }
            t.commit();
        }
        ds->close();
        ds->setPacketRecords(1000);
        ds->open();
        DbGrid g;
        g.setDataSet(ds.get(), {"CODIGO", "NOMBRE", "CANT"});
        QCOMPARE(ds->recordCount(), 1000);
        QVERIFY(g.busqueSiguiente("café"));
        QCOMPARE(g.filaActual(), 0);
        QCOMPARE(g.currentIndex().column(), 1);
        QVERIFY(g.busqueSiguiente("Z2400", 0)); // only in the code column, in a later packet
        QCOMPARE(ds->rowValue(g.filaActual(), 0).toString(), QStringLiteral("Z2400"));
        QVERIFY(g.busqueSiguiente("café")); // from the top again after the last row
        QCOMPARE(g.filaActual(), 0);
        QVERIFY(!g.busqueSiguiente("café", 0)); // not in the code column
        QCOMPARE(g.filaActual(), 0);
        QVERIFY(!g.busqueSiguiente("no existe"));
        // A filter that no fetched row meets fetches on until rows show or none are left.
        ds->close();
        ds->open();
        g.setDataSet(ds.get(), {"CODIGO", "NOMBRE", "CANT"});
        QCOMPARE(ds->recordCount(), 1000);
        g.setFiltro(0, "Z2450");
        QCOMPARE(g.model()->rowCount(), 1);
        g.setFiltro(0, "no existe");
        QCOMPARE(g.model()->rowCount(), 0);
        QCOMPARE(ds->recordCount(), 2503);
    }

    void chartPopup()
    {
        TablaGrafico t;
        t.setSerie("Cantidades", "CODIGO", "CANT");
        t.setDataSet(ds.get(), {"CODIGO", "CANT"}, {"Código", "Cantidad"});
        t.resize(500, 300);
        t.muestre(true);
        QStringList entradas;
        for (QAction *a : t.popup()->actions()) entradas << a->text();
        QCOMPARE(entradas, QStringList({"3D/2D", "Configurar impresora", "Imprimir"}));
        QCOMPARE(t.vista()->series(), 1);
        t.popup()->findChild<QAction *>("tresd")->trigger();
        QVERIFY(t.tresD());
        QCOMPARE(t.vista()->series(), 2); // the ribbon behind the line
        QCOMPARE(t.puntos(), 3);
        t.setTresD(false);
        QCOMPARE(t.vista()->series(), 1);
        // "Imprimir" on the printer the setup left (here a PDF file): one page with the chart.
        const QString pdf = env->root() + "/grafico.pdf";
        t.impresora().setOutputFormat(QPrinter::PdfFormat);
        t.impresora().setOutputFileName(pdf);
        QVERIFY(t.imprimaGrafico());
        QVERIFY(QFileInfo(pdf).size() > 1000);
        QVERIFY(!t.graficoVisible() || t.puntos() == 3);
        t.muestre(false); // the rows stay after the chart
        QCOMPARE(t.grilla()->model()->rowCount(), 3);
    }

    void footerColumnFitsItsSum()
    {
        // A sum wider than the column the window asks for widens it; other widths are kept.
        conn->execute("INSERT INTO T_GRID VALUES ('D4', 'Grande', 1403818.67, NULL)");
        ds->refresh();
        DbGrid g;
        g.setDataSet(ds.get(), {"CODIGO", "NOMBRE", "CANT"}, {"Código", "Descripción", "Cantidad"});
        g.setSumas({"CANT"});
        QFont negrita = g.font();
        negrita.setBold(true);
        const int texto = QFontMetrics(negrita).horizontalAdvance(QStringLiteral("1,403,931.42"));
        for (int pedido : {30, 75, 300}) {
            g.setColumnWidth(2, pedido);
            QVERIFY2(g.columnWidth(2) >= texto + 6, qPrintable(QString::number(g.columnWidth(2))));
            if (pedido > texto + 8) QCOMPARE(g.columnWidth(2), pedido);
        }
        g.setColumnWidth(0, 45);
        QCOMPARE(g.columnWidth(0), 45); // no sum, no minimum
        // A sum that grows after the widths were set widens its column too.
        g.setColumnWidth(2, texto + 8);
        conn->execute("UPDATE T_GRID SET CANT = 991403818.67 WHERE CODIGO = 'D4'");
        ds->refresh();
        g.refresque();
        QCOMPARE(g.suma("CANT"), 991403931.42);
        QVERIFY(g.columnWidth(2) >= QFontMetrics(negrita).horizontalAdvance(QStringLiteral("991,403,931.42")) + 6);
    }

    // A summed number column hidden after the data is shown leaves no gap, and shown again it
    // keeps its width.
    void hiddenSummedColumnLeavesNoGap()
    {
        DbGrid g;
        g.setDataSet(ds.get(), {"CODIGO", "CANT", "NOMBRE"}, {"Código", "Cantidad", "Descripción"});
        g.setSumas({"CANT"});
        g.setColumnWidth(1, 120);
        g.setColumnHidden(1, true);
        QHeaderView *h = g.horizontalHeader();
        QCOMPARE(h->sectionPosition(2), h->sectionPosition(0) + h->sectionSize(0));
        g.setColumnHidden(1, false);
        QCOMPARE(g.columnWidth(1), 120);
        QCOMPARE(h->sectionPosition(2), h->sectionPosition(1) + 120);
    }

    // A number or date column never hides its values: a width narrower than its widest value
    // (the window's or one set later) is widened to show it, loaded rows included; a text
    // column keeps the width it is given.
    void numberAndDateColumnsShowTheirValues()
    {
        DbGrid g;
        g.setDataSet(ds.get(), {"CODIGO", "NOMBRE", "CANT", "FECHA"}, {"Código", "Descripción", "Cantidad", "Vence"});
        const QFontMetrics fm(g.font());
        auto valor = [&](int c) {
            int w = 0;
            for (int r = 0; r < g.model()->rowCount(); ++r)
                w = std::max(w, fm.horizontalAdvance(g.model()->index(r, c).data().toString()));
            return w;
        };
        QVERIFY(valor(3) > 0);
        for (int c : {2, 3}) {
            g.setColumnWidth(c, 10);
            QVERIFY2(g.columnWidth(c) >= valor(c) + 4, qPrintable(QString::number(g.columnWidth(c))));
            g.setColumnWidth(c, 300);
            QCOMPARE(g.columnWidth(c), 300);
        }
        g.setColumnWidth(1, 40);
        QCOMPARE(g.columnWidth(1), 40);
        // A wider value loaded later widens its column.
        g.setColumnWidth(2, valor(2) + 6);
        conn->execute("INSERT INTO T_GRID VALUES ('E5', 'Otro', 123456789.25, NULL)");
        ds->refresh();
        g.refresque();
        QVERIFY(g.columnWidth(2) >= valor(2) + 4);
        QVERIFY(valor(2) >= fm.horizontalAdvance(QStringLiteral("123456789")));
    }

    // A text cell narrower than its text shows it whole as the tooltip; one that fits shows none.
    void clippedTextShowsAsTooltip()
    {
        DbGrid g;
        g.setDataSet(ds.get(), {"CODIGO", "NOMBRE"}, {"Código", "Descripción"});
        g.resize(400, 200);
        g.setColumnWidth(0, 80);
        g.setColumnWidth(1, 50);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        auto ayuda = [&](int c) {
            QToolTip::hideText();
            const QRect r = g.visualRect(g.model()->index(0, c));
            QHelpEvent e(QEvent::ToolTip, r.center(), g.viewport()->mapToGlobal(r.center()));
            QApplication::sendEvent(g.viewport(), &e);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QCOMPARE(ayuda(0), QString());
        QCOMPARE(ayuda(1), g.model()->index(0, 1).data().toString());
    }

    void printDocumentHasHeadingAndDate()
    {
        DbGrid g;
        g.setDataSet(ds.get());
        g.setTituloImpresion("Artículos agotados");
        QTextDocument *doc = g.documentoImpresion(this);
        const QString texto = doc->toPlainText();
        QVERIFY(texto.startsWith("Artículos agotados"));
        QVERIFY(texto.contains("Café de Nariño, tostado"));
        QVERIFY(texto.trimmed().endsWith("Impreso: " + QDate::currentDate().toString("yyyy/MM/dd")));
        QCOMPARE(g.popup()->actions().size(), 5); // copy, select all, separator, preview, save
    }
};

QTEST_MAIN(TstDbGrid)
#include "tst_dbgrid.moc"
