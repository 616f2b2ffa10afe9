// Windows of the print system offscreen: preview navigation and zoom through key events, the
// setup dialog's choices and extension rules, the designer on the demo layout, the visit report.

#include "tests/support/impresion.h"
#include "tests/support/testenv.h"
#include "platform/canvas.h"
#include "platform/dialogservice.h"
#include "printing/informevisita.h"
#include "printing/sistemareporte.h"
#include "printing/ui/dtsetupform.h"
#include "printing/ui/formatos.h"
#include "printing/ui/formmypreview.h"
#include "printing/ui/infovisita.h"
#include "printing/trabajoimpresion.h"
#include "printing/vocabulariofilas.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QFrame>
#include <QComboBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include "platform/windowregistry.h"
#include "platform/fbconnection.h"
#include <QPrinter>
#include <QProcess>
#include <QTimer>
#include "platform/dbgrid.h"

#include <QCheckBox>
#include <QtTest>

// Drives the print windows as a user would, by key events, clicks and model edits, then checks the
// result in widget state, in files read back from disk or in layouts loaded again from the
// database. Dialogs that would block are answered from queues in the scripted dialog service, so
// an answer has to be queued before the action that asks for it. The setup, preview and printer
// list hooks are static and outlive a test, so a test that sets one puts it back to nullptr or
// nullopt itself. Tests on the designer create TestEnv, Tfdm and Tprincipal and need arranque to
// succeed before they open a window.
class TstVentanasImpresion : public QObject
{
    Q_OBJECT

    static RecordingCanvas paginas(int n)
    {
        // Builds the recording that the preview tests show, save and export. The number in each
        // page's text lets a test tell from the output which page it is looking at.
        RecordingCanvas c;
        for (int i = 1; i <= n; ++i) {
            // The canvas already starts on a page, so a break is needed only from the second one
            // on: n = 3 makes two breaks and three pages. A break for i = 1 as well would give a
            // page too many.
            if (i > 1) c.newPage();
            c.setFont(QStringLiteral("Arial"), 12);
            c.textLeft(1, 1, QStringLiteral("Página %1").arg(i));
            c.rectangle(0.5, 0.5, 8, 10.5);
        }
        return c;
    }

private slots:
    // Walks a three page recording with the letter keys, then the zoom buttons, the zoom box and
    // the scroll keys. The page number, its box and the scroll bar must agree after the steps,
    // since they show the same position.
    void previewKeysAndZoom()
    {
        TFormMyPreview p;
        p.reporte = paginas(3);
        p.muestre_reporte();
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        QCOMPARE(p.lDe->text(), QStringLiteral("de 3"));
        struct Paso { QChar tecla; int pagina; };
        // Starting on page 1, p stays at 1, n and N go to 2 and 3, and another n is held at 3. P
        // goes back to 2, e and E jump to the last page, and z has no meaning and leaves the page
        // alone. Upper and lower case act alike.
        const QList<Paso> pasos{{'p', 1}, {'n', 2}, {'N', 3}, {'n', 3}, {'P', 2}, {'e', 3}, {'p', 2}, {'E', 3}, {'z', 3}};
        for (const Paso &s : pasos) {
            QTest::keyClick(&p, s.tecla.toLatin1());
            QCOMPARE(p.pagina(), s.pagina);
            QCOMPARE(p.ePagina->text(), QString::number(s.pagina));
        }
        QCOMPARE(p.zoom(), 100);
        // Twelve clicks are more than the range needs: in steps of 10, nine take 100 down to 10
        // and the other three must change nothing. The same surplus on the way up shows that the
        // plus button stops at 100.
        for (int i = 0; i < 12; ++i) p.bMenos->click();
        QCOMPARE(p.zoom(), 10);
        QCOMPARE(p.eZoom->text(), QStringLiteral("10%"));
        p.bMas->click();
        QCOMPARE(p.zoom(), 20);
        for (int i = 0; i < 12; ++i) p.bMas->click();
        QCOMPARE(p.zoom(), 100);
        // Typing in the zoom box sets the zoom; the letters reach the box while it has the focus.
        p.eZoom->setFocus();
        // Emptied first because the box holds a percentage as text, and the typed digits would
        // otherwise be added to it.
        p.eZoom->clear();
        QTest::keyClicks(p.eZoom, QStringLiteral("50"));
        QCOMPARE(p.zoom(), 50);
        // Page Down at the bottom of a page goes to the top of the next; Page Up at the top back.
        p.fije_zoom(100);
        // The scroll checks need a known start: page 1 at full size, with the focus on the scroll
        // area.
        p.vaya_a(1);
        p.scroll->setFocus();
        QScrollBar *vb = p.scroll->verticalScrollBar();
        // The page has to be taller than the window. With no scroll range the top and the bottom
        // would be the same place, and the checks below would prove nothing.
        QVERIFY(vb->maximum() > 0);
        QTest::keyClick(p.scroll, Qt::Key_End);
        QCOMPARE(vb->value(), vb->maximum());
        QTest::keyClick(p.scroll, Qt::Key_PageDown);
        QCOMPARE(p.pagina(), 2);
        QCOMPARE(vb->value(), 0);
        // At value 0 of page 2 there is nothing left to scroll up, so the key turns back to page 1
        // and lands at its bottom, where reading upwards goes on.
        QTest::keyClick(p.scroll, Qt::Key_Up);
        QCOMPARE(p.pagina(), 1);
        QCOMPARE(vb->value(), vb->maximum());
        p.grab().save(QDir::tempPath() + QStringLiteral("/velmora_preview.png"));
        QTest::keyClick(&p, Qt::Key_Escape);
        QVERIFY(!p.isVisible());
    }

    // Runs a print job from its data to the preview window with the setup dialog replaced by a
    // hook. It ends by saving pictures of three windows to the temp folder; those are not compared
    // with anything.
    void engineToPreview()
    {
        // The demo entry layout through the setup step (preview chosen) into the preview window.
        TestEnv env(20);
        FbConnection c;
        c.setDatabase(env.companyDb());
        c.setUser(QStringLiteral("SYSDBA"));
        c.connect();
        VocabularioFilas v;
        // The header holds values by field name for the document as a whole, while lineas holds
        // one such table per printed row. Thirty rows are enough to push the layout onto a second
        // page.
        v.cabecera.insert(QStringLiteral("NUMERO"), Valor::txt(QStringLiteral("000045")));
        for (int i = 1; i <= 30; ++i)
            v.lineas << QHash<QString, Valor>{{QStringLiteral("ARTICULO"), Valor::txt(QStringLiteral("A%1").arg(i))}};
        // Takes the place of the setup dialog: it picks the preview as destination, and returning
        // true stands for OK.
        SistemaReporte::dialogo_configuracion = [](SistemaReporte &s) {
            s.destino_predeterminado = SistemaReporte::Vista;
            return true;
        };
        // Declared outside the hook because the hook only fills it. The window must still be there
        // after imprima returns, when its pages are checked.
        TFormMyPreview vista;
        SistemaReporte::vista_previa = [&](SistemaReporte &s, RecordingCanvas &r) {
            vista.setWindowTitle(s.titulo_vista);
            // The recording has to be in place before muestre_reporte, which shows what reporte
            // holds.
            vista.reporte = r;
            vista.muestre_reporte();
        };
        int copias = 0;
        TrabajoImpresion t(c, 11, QStringLiteral("0000"), v);
        t.previsualizar = true;
        t.contar_copia = [&] { ++copias; };
        QCOMPARE(t.imprima(), TrabajoImpresion::Impreso);
        // The hooks are static, and the preview one captures the local window by reference. Left
        // set, a later print job would call into a window that no longer exists.
        SistemaReporte::dialogo_configuracion = nullptr;
        SistemaReporte::vista_previa = nullptr;
        QCOMPARE(vista.paginas(), 2);
        QCOMPARE(vista.windowTitle(), QStringLiteral("Vista preliminar"));
        // Article 21 of 30 on page 2 shows that the rows really flow over the break, rather than
        // the second page being an empty one.
        QCOMPARE(vista.reporte.find(QStringLiteral("A21")).page, 2);
        // A preview run counts as one copy, however many pages it has.
        QCOMPARE(copias, 1);
        vista.resize(900, 1000);
        vista.fije_zoom(80);
        vista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&vista));
        vista.grab().save(QDir::tempPath() + QStringLiteral("/velmora_preview_entrada.png"));
        TdtSetupForm f;
        SistemaReporte s;
        f.asigne(&s);
        f.show();
        f.grab().save(QDir::tempPath() + QStringLiteral("/velmora_setup.png"));
        Tfinfovisita iv;
        iv.show();
        iv.grab().save(QDir::tempPath() + QStringLiteral("/velmora_infovisita.png"));
    }

    // Saves a two page recording and opens it through the preview's own button. The page count
    // proves that the recording was read, and the title must end in the bare file name without its
    // folder.
    void previewOpensSavedSnapshot()
    {
        QTemporaryDir dir;
        const QString f = dir.filePath(QStringLiteral("reporte.ndr"));
        QVERIFY(paginas(2).saveFile(f));
        auto &d = TestEnv::scriptDialogs();
        // Queued before the click, since the click itself asks for the file.
        d.fileAnswers << f;
        TFormMyPreview p;
        p.bAbrir->click();
        QCOMPARE(p.paginas(), 2);
        QVERIFY(p.windowTitle().endsWith(QStringLiteral(" - [ reporte.ndr ]")));
    }

    // Each row gives the typed name and the format index, then the file name, native flag and
    // renderer number expected in the report. A renderer of -1 means that none is used, as for the
    // snapshot and native formats.
    void setupDialogChoices_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<int>("formato");
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<bool>("nativa");
        QTest::addColumn<int>("renderizador");
        QTest::newRow("snapshot") << "salida" << 0 << "salida.ndr" << false << -1;
        QTest::newRow("native") << "salida" << 1 << "salida.prn" << true << -1;
        // The blanks around the name are dropped before the extension is added. Format indexes
        // from 2 on map to renderers counted from 0, so index 2 gives renderer 0 and index 3 gives
        // renderer 1.
        QTest::newRow("pdf") << "  salida  " << 2 << "salida.pdf" << false << 0;
        // A name that already has a dot gets no second extension, yet the chosen format still
        // decides how the file is written: salida.x is native output.
        QTest::newRow("dot kept") << "salida.x" << 1 << "salida.x" << true << -1;
        QTest::newRow("text") << "informe" << 3 << "informe.txt" << false << 1;
    }
    // Fills in the dialog and confirms it, then reads the outcome from the SistemaReporte given to
    // asigne. The dialog writes its choices to that object, so s has to outlive f.
    void setupDialogChoices()
    {
        QFETCH(QString, nombre);
        QFETCH(int, formato);
        QFETCH(QString, archivo);
        QFETCH(bool, nativa);
        QFETCH(int, renderizador);
        // A fixed printer list makes the label and the default destination the same on every
        // machine, whatever is installed there.
        Impresoras::fije_lista(QList<Impresoras::Impresora>{{QStringLiteral("Oficina"), QStringLiteral("usb"), true}});
        SistemaReporte s;
        TdtSetupForm f;
        f.asigne(&s);
        QCOMPARE(f.cFormato->itemText(0), QStringLiteral("Vista previa de reportes (NDR)"));
        QVERIFY(f.rbImpresora->isChecked());
        QCOMPARE(f.lImpresora->text(), QStringLiteral("Oficina en usb"));
        f.rbArchivo->setChecked(true);
        QVERIFY(!f.bOk->isEnabled()); // a blank name cannot be confirmed
        // The number of copies belongs to the printer destination, so choosing a file disables it.
        QVERIFY(!f.eCopias->isEnabled());
        f.eArchivo->setText(nombre);
        f.cFormato->setCurrentIndex(formato);
        QVERIFY(f.bOk->isEnabled());
        f.bOk->click();
        QCOMPARE(s.destino, SistemaReporte::Archivo);
        QCOMPARE(s.archivo_salida, archivo);
        QCOMPARE(s.salida_nativa, nativa);
        QCOMPARE(s.renderizador, renderizador);
        // nullopt removes the test's list. It is not the same as an empty list, which means that
        // there are no printers.
        Impresoras::fije_lista(std::nullopt);
    }

    // With an empty printer list the dialog must still lead somewhere useful. Three dialogs are
    // opened: one cancelled, one confirmed with a file, and one on a report that does not allow
    // the preview.
    void setupDialogWithoutPrinters()
    {
        Impresoras::fije_lista(QList<Impresoras::Impresora>{});
        SistemaReporte s;
        s.copias = 1;
        TdtSetupForm f;
        f.asigne(&s);
        QCOMPARE(f.lImpresora->text(), QStringLiteral("No hay impresoras instaladas!"));
        // The printer is not offered; the preview is chosen and a file (PDF proposed) is offered.
        QVERIFY(!f.rbImpresora->isEnabled() && f.rbArchivo->isEnabled());
        QVERIFY(f.rbVista->isChecked());
        QCOMPARE(f.cFormato->currentText(), QStringLiteral("Adobe Acrobat (PDF)"));
        QVERIFY(!f.eCopias->isEnabled() && !f.bConfigurar->isEnabled());
        f.bCancelar->click();
        QCOMPARE(s.destino_predeterminado, SistemaReporte::Impresora); // cancel leaves it as it was
        // A second dialog on the same report, this time confirmed. The format box is not touched,
        // so the proposed PDF format supplies both the .pdf ending and renderer 0.
        TdtSetupForm g;
        g.asigne(&s);
        g.rbArchivo->setChecked(true);
        g.eArchivo->setText(QStringLiteral("entrada"));
        g.bOk->click();
        QCOMPARE(s.destino, SistemaReporte::Archivo);
        QCOMPARE(s.archivo_salida, QStringLiteral("entrada.pdf"));
        QCOMPARE(s.renderizador, 0);
        // Without the preview the file is the destination checked.
        SistemaReporte sinVista;
        // Set before asigne, because asigne works out from it which destinations are enabled and
        // which one is checked.
        sinVista.permite_vista = false;
        TdtSetupForm h;
        h.asigne(&sinVista);
        QVERIFY(h.rbArchivo->isChecked() && !h.rbVista->isEnabled());
        Impresoras::fije_lista(std::nullopt);
    }

    // The format box is left alone, so the typed .pdf is the test's only statement of the format.
    // It must select renderer 0 and keep the name free of a second extension.
    void typedExtensionChoosesTheFormat()
    {
        // A name typed with a known extension writes that format, not the snapshot under its name.
        SistemaReporte s;
        TdtSetupForm f;
        f.asigne(&s);
        f.rbArchivo->setChecked(true);
        QTest::keyClicks(f.eArchivo, QStringLiteral("salida.pdf"));
        f.bOk->click();
        QCOMPARE(s.archivo_salida, QStringLiteral("salida.pdf"));
        QCOMPARE(s.renderizador, 0);
        QVERIFY(!s.salida_nativa);
    }

    void previewToFileWithoutPrinter_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QString>("archivo");
        // The three rows give the order of precedence: an extension in the name decides first,
        // then the filter chosen in the dialog, and with neither of them the file is a PDF.
        QTest::newRow("no extension, no filter: PDF") << "copia" << "" << "copia.pdf";
        QTest::newRow("the extension wins") << "copia.txt" << "" << "copia.txt";
        QTest::newRow("the chosen filter") << "copia" << "Vista previa de reportes (*.ndr)" << "copia.ndr";
    }
    // Exports from the preview window with no printer and checks the file by its content, in the
    // way its format allows.
    void previewToFileWithoutPrinter()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, filtro);
        QFETCH(QString, archivo);
        Impresoras::fije_lista(QList<Impresoras::Impresora>{});
        QTemporaryDir dir;
        auto &d = TestEnv::scriptDialogs();
        // The file and the filter are two answers to the same save dialog, so both are queued
        // before the click.
        d.fileAnswers << dir.filePath(nombre);
        d.filterAnswers << filtro;
        TFormMyPreview p;
        p.reporte = paginas(2);
        p.muestre_reporte();
        QVERIFY(p.bArchivo->isEnabled());
        p.bArchivo->click();
        // Put back before the checks below, because a failed check leaves the function at once and
        // the empty list would stay for later tests.
        Impresoras::fije_lista(std::nullopt);
        const QString ruta = dir.filePath(archivo);
        QVERIFY2(QFile::exists(ruta), qPrintable(ruta));
        if (archivo.endsWith(QLatin1String(".ndr"))) {
            RecordingCanvas r;
            // A snapshot is a recording, not text, so it is loaded again and its pages are
            // counted.
            QVERIFY(r.loadFile(ruta));
            QCOMPARE(r.pageCount(), 2);
            return;
        }
        QString texto;
        if (archivo.endsWith(QLatin1String(".pdf"))) {
            const std::optional<QString> leido = texto_pdf(ruta, false);
            // The reader returns an optional, so a PDF that could not be read has to stop the test
            // here, before the value is taken.
            QVERIFY(leido);
            texto = *leido;
        } else {
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The text output has one byte per character. Read as UTF-8, the accented letter in
            // the searched words would not match.
            texto = QString::fromLatin1(f.readAll());
        }
        // Searching for the second page proves that the export goes past the first one.
        QVERIFY2(texto.contains(QString::fromUtf8("Página 2")), qPrintable(texto));
    }

    void previewPrintDialogToPdfWithoutPrinter()
    {
        // The print dialog's "Print to File (PDF)" writes the file; a printer destination without
        // printers says so.
        Impresoras::fije_lista(QList<Impresoras::Impresora>{});
        QTemporaryDir dir;
        TFormMyPreview p;
        p.reporte = paginas(2);
        // Asks for PDF output with a file name, which needs no printer. imprima_en must therefore
        // succeed although the list is empty.
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(dir.filePath(QStringLiteral("dialogo.pdf")));
        QString error;
        QVERIFY2(p.imprima_en(pdf, &error), qPrintable(error));
        const std::optional<QString> leido = texto_pdf(dir.filePath(QStringLiteral("dialogo.pdf")), false);
        QVERIFY(leido);
        QVERIFY(leido->contains(QString::fromUtf8("Página 2")));
        // No output format or file is set here, so this one stands for a real printer. With the
        // empty list imprima_en must return false and put the reason in error.
        QPrinter impresora(QPrinter::HighResolution);
        QVERIFY(!p.imprima_en(impresora, &error));
        QCOMPARE(error, QStringLiteral("No hay impresoras instaladas."));
        Impresoras::fije_lista(std::nullopt);
    }

    // Takes one layout through the list, copy, edit, move and delete windows. The steps build on
    // each other: the copy is what gets deleted at the end, and the move starts from the position
    // saved in the editor.
    void designerOnTheDemoLayout()
    {
        TestEnv env(20);
        Tfdm dm;
        Tprincipal core({QStringLiteral("velmora"), QStringLiteral("ENTRADA"), QStringLiteral("ADMIN"), QStringLiteral("01"),
                         QStringLiteral("masterkey"), env.location()});
        QCOMPARE(core.arranque(), Tprincipal::Resultado::Exito);
        auto &d = TestEnv::scriptDialogs();
        Tfformatos lista;
        lista.show();
        lista.refresque();
        QVERIFY(lista.grid->model()->rowCount() >= 1);
        // The starting count is the base for two later checks: one more row after the copy, and
        // the same number again after the delete.
        const int layouts = lista.grid->model()->rowCount();
        // The program's grid: the shared menu saves as "Formatos"; "Activar filtros" shows its filter row.
        QCOMPARE(lista.grid->property("nombre_archivo").toString(), QStringLiteral("Formatos"));
        lista.cFiltros->setChecked(true);
        QVERIFY(lista.grid->filtrosVisibles());
        lista.cFiltros->setChecked(false);
        // The layouts come by document name: the entry's first row (other kinds may come before it).
        int entrada = -1;
        // Goes from the last row to the first, so the final assignment is the topmost match. A
        // result of -1 means that there was none.
        for (int r = lista.grid->model()->rowCount() - 1; r >= 0; --r)
            if (lista.grid->model()->index(r, 0).data().toString() == QString::fromUtf8("Entrada de mercancía")) entrada = r;
        QVERIFY(entrada >= 0);
        lista.grab().save(QDir::tempPath() + QStringLiteral("/velmora_formatos.png"));
        // Copy to the type's other prefix through the copy panel.
        lista.grid->selectRow(entrada);
        lista.copiar();
        QVERIFY(lista.panelCopia->isVisible());
        lista.cNuevoPrefijo->setCurrentText(QStringLiteral("EN09"));
        // In an editable combo box setCurrentText changes only the text. Setting the index as well
        // makes the list entry itself the current one.
        lista.cNuevoPrefijo->setCurrentIndex(lista.cNuevoPrefijo->findText(QStringLiteral("EN09")));
        lista.bCopiarF2->click();
        QCOMPARE(lista.grid->model()->rowCount(), layouts + 1);

        // The edit form takes no arguments: it reads the type and prefix from dm when it is built.
        // Both must be set just before, and set again for the next window, because they are used
        // up.
        dm.tipo_formato = 11;
        dm.prefijo_formato = QStringLiteral("0000");
        Tfmodformato m;
        QVERIFY(m.abierto());
        QCOMPARE(dm.tipo_formato, 0); // the hand-over is consumed
        QCOMPARE(m.lDocumento->text(), QString::fromUtf8("Entrada de mercancía"));
        QVERIFY(m.bPrevia->isEnabled()); // the entry print form is registered
        m.resize(1300, 800);
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        m.grab().save(QDir::tempPath() + QStringLiteral("/velmora_modformato.png"));
        QAbstractItemModel *datos = m.gDatos->model();
        int fila = -1;
        for (int r = 0; r < datos->rowCount(); ++r)
            if (datos->index(r, 0).data().toString() == QLatin1String("NUMERO")) fila = r;
        QVERIFY(fila >= 0);
        // The font columns are chosen from the installed fonts.
        for (DbGrid *g : {m.gDatos, m.gLineas}) {
            // The font column sits at a different place in each grid, 8 for the data and 6 for the
            // lines. The header check catches a shift if a column is ever added.
            const int col = g == m.gDatos ? 8 : 6;
            QCOMPARE(g->model()->headerData(col, Qt::Horizontal).toString(), QStringLiteral("Font"));
            QVERIFY(g->itemDelegateForColumn(col));
            // createEditor hands the widget to the caller, so it is owned here and deleted before
            // the grid that is its parent.
            std::unique_ptr<QWidget> ed(g->itemDelegateForColumn(col)->createEditor(g, {}, g->model()->index(0, col)));
            QVERIFY(qobject_cast<QFontComboBox *>(ed.get()));
        }
        // A value that is no number is refused by name; nothing is saved and the form stays.
        const int avisos = int(d.texts().size());
        // The last two characters are capital letters O, not zeros, so the text looks like 1300
        // but is no number.
        datos->setData(datos->index(fila, 2), QStringLiteral("13OO"));
        QTest::keyClick(&m, Qt::Key_F2);
        QVERIFY(m.isVisible());
        QCOMPARE(d.texts().size(), avisos + 1);
        QCOMPARE(d.texts().last(), QStringLiteral("Pos. X (NUMERO): \"13OO\" no es un número entero."));
        // Corrected first, so that the next refusal can only be about the paper width. That box
        // wants a decimal point, and 8,5 is refused.
        datos->setData(datos->index(fila, 2), QStringLiteral("1300"));
        m.eAncho->setText(QStringLiteral("8,5"));
        QTest::keyClick(&m, Qt::Key_F2);
        QVERIFY(m.isVisible());
        QVERIFY2(d.texts().last().startsWith(QStringLiteral("Ancho papel: \"8,5\" no es un número.")), qPrintable(d.texts().last()));
        // By now the grid holds a valid 1300, but the stored layout must not: one bad field stops
        // the whole save.
        QVERIFY(Formato::cargue(dm.Velmora, 11, QStringLiteral("0000"))->dato(QStringLiteral("NUMERO"))->posx.value_or(0) != 1300);
        m.eAncho->setText(QStringLiteral("8.5"));
        m.agregue_dato();
        // The new element is the last row, and column 0 is its name. Without a name it could not
        // be found again after the save.
        datos->setData(datos->index(datos->rowCount() - 1, 0), QStringLiteral("REFERENCIA"));
        QTest::keyClick(&m, Qt::Key_F2);
        QVERIFY(!m.isVisible());
        const auto f = Formato::cargue(dm.Velmora, 11, QStringLiteral("0000"));
        QCOMPARE(f->dato(QStringLiteral("NUMERO"))->posx.value_or(0), 1300);
        QVERIFY(f->dato(QStringLiteral("REFERENCIA")));
        QCOMPARE(f->dato(QStringLiteral("REFERENCIA"))->item, 18);
        QCOMPARE(f->papelan.value_or(0), 8.5);

        // Move dialog: the halving actions empty and disable the positions.
        dm.tipo_formato = 11;
        dm.prefijo_formato = QStringLiteral("0000");
        TFmoverforma mv;
        mv.opciones[4]->setChecked(true);
        QVERIFY(!mv.ePosiciones->isEnabled());
        // Back to an option that uses a distance before one is typed, since the halving option
        // leaves the box disabled.
        mv.opciones[0]->setChecked(true);
        mv.ePosiciones->setText(QStringLiteral("100"));
        // Called on its own line so that the messages joined below are read after grabe has shown
        // them.
        const bool movido = mv.grabe();
        QVERIFY2(movido, qPrintable(d.texts().join(QLatin1Char('|'))));
        // The editor saved 1300 and the move adds 100, which gives 1400.
        QCOMPARE(Formato::cargue(dm.Velmora, 11, QStringLiteral("0000"))->dato(QStringLiteral("NUMERO"))->posx.value_or(0), 1400);

        // Delete asks first.
        d.answers << DialogService::Yes;
        // The copy made above has the same document name and a higher prefix, so it comes right
        // after the original. Deleting it leaves the original in place.
        lista.grid->selectRow(entrada + 1);
        lista.eliminar();
        QVERIFY(d.texts().last().startsWith(QString::fromUtf8("Esta seguro de borrar el formato de Entrada de mercancía")));
        QCOMPARE(lista.grid->model()->rowCount(), layouts);
    }

    // Registers a test print for type 11 and presses the designer's preview button twice: once for
    // a prefix with entries and once for a prefix without.
    void testPrintThroughTheRegisteredForm()
    {
        TestEnv env(20);
        env.companySql(QStringLiteral("INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE) VALUES (7, '0000')"));
        // Two entries under one prefix make the choice visible: max(entr_id) over 7 and 9 must
        // hand over 9.
        env.companySql(QStringLiteral("INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE) VALUES (9, '0000')"));
        Tfdm dm;
        Tprincipal core({QStringLiteral("velmora"), QStringLiteral("ENTRADA"), QStringLiteral("ADMIN"), QStringLiteral("01"),
                         QStringLiteral("masterkey"), env.location()});
        QCOMPARE(core.arranque(), Tprincipal::Resultado::Exito);
        auto &d = TestEnv::scriptDialogs();
        // The stock kind registers its test-print row: query, print form, notice, hand-over.
        QString entregado;
        int abiertas = 0;
        // The question mark in the query takes the prefix of the layout being edited. The callback
        // receives the id found, and it captures a local variable, so it is good only while this
        // test runs.
        PruebaImpresion::registre({11, QStringLiteral("select max(entr_id) from entradas where pref_pre = ?"),
                                   QStringLiteral("Tfimprentrada"), QStringLiteral("Debe registrar antes al menos una entrada."),
                                   [&](const QString &id) { entregado = id; }});
        WindowRegistry::instance().add(QStringLiteral("Tfimprentrada"), [&](QWidget *parent) -> QWidget * {
            auto *w = new QDialog(parent);
            ++abiertas;
            // The dialog closes itself as soon as its event loop starts. Without this the click on
            // the preview button would wait for a user.
            QTimer::singleShot(0, w, &QDialog::accept);
            return w;
        });
        dm.tipo_formato = 11;
        dm.prefijo_formato = QStringLiteral("0000");
        Tfmodformato m;
        QVERIFY(m.bPrevia->isEnabled());
        m.bPrevia->click();
        QCOMPARE(entregado, QStringLiteral("9")); // the newest entry of the prefix
        QCOMPARE(abiertas, 1);
        // A prefix without entries: the notice, and no print form.
        Formatos::copie(dm.Velmora, 11, QStringLiteral("0000"), QStringLiteral("EN09"));
        dm.tipo_formato = 11;
        dm.prefijo_formato = QStringLiteral("EN09");
        Tfmodformato m2;
        m2.bPrevia->click();
        QCOMPARE(d.texts().last(), QStringLiteral("Debe registrar antes al menos una entrada."));
        QCOMPARE(abiertas, 1);
    }

    // The designer's two grids are the program's grid: its menu proposes the form's file name and
    // saves what the grid shows; the edit form's "Filtrar" shows the filter row per column, and a
    // filtered grid still edits and saves the right rows. Cells are typed through their editors:
    // a number refused names its column, Esc drops what was typed, F2 writes an open cell.
    void designerGridsAreTheProgramsGrid()
    {
        TestEnv env(20);
        Tfdm dm;
        Tprincipal core({QStringLiteral("velmora"), QStringLiteral("ENTRADA"), QStringLiteral("ADMIN"), QStringLiteral("01"),
                         QStringLiteral("masterkey"), env.location()});
        QCOMPARE(core.arranque(), Tprincipal::Resultado::Exito);
        auto &d = TestEnv::scriptDialogs();
        {
            Tfdefformato n;
            for (DbGrid *g : {n.gDatos, n.gLineas}) {
                QCOMPARE(g->property("nombre_archivo").toString(), QStringLiteral("DefFormatos"));
                for (const char *a : {"copiar", "seleccionar", "preliminar", "guardar"})
                    QVERIFY2(g->popup()->findChild<QAction *>(QLatin1String(a)), a);
            }
            // The form is never shown here, so isVisible would be false in either case. isHidden
            // tells whether the box itself was hidden, which is what a new layout expects.
            QVERIFY(n.cFiltrarDatos->isHidden());
        }
        // Kept as a value read before the edits, to compare with what is stored after the refused
        // and the accepted save.
        const Formato antes = *Formato::cargue(dm.Velmora, 11, QStringLiteral("0000"));
        dm.tipo_formato = 11;
        dm.prefijo_formato = QStringLiteral("0000");
        Tfmodformato m;
        m.show();
        // Keyboard focus exists only in an active window. The cell editors below are found through
        // the focus, so the form has to be active first.
        QApplication::setActiveWindow(&m);
        QVERIFY(QTest::qWaitForWindowActive(&m));
        QCOMPARE(m.gDatos->property("nombre_archivo").toString(), QStringLiteral("Modformato"));
        QCOMPARE(m.gLineas->property("nombre_archivo").toString(), QStringLiteral("Modformato"));

        // "Guardar selección" writes the rows as shown: the elements' kinds by name.
        const QString csv = QDir::tempPath() + QStringLiteral("/velmora_modformato_lineas.csv");
        // A file left by an earlier run would let the check pass even if nothing were written now.
        QFile::remove(csv);
        d.fileAnswers << csv;
        m.gLineas->popup()->findChild<QAction *>(QStringLiteral("guardar"))->trigger();
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString escrito = QString::fromUtf8(f.readAll());
        QVERIFY2(escrito.contains(QStringLiteral("Cuadro")) && escrito.contains(QStringLiteral("TOTAL ENTRADA")), qPrintable(escrito));

        // The filter row, one text per column.
        QAbstractItemModel *datos = m.gDatos->model();
        QAbstractItemModel *lineas = m.gLineas->model();
        // Counted before a filter is set, because the last check needs the full number of elements
        // and the grid is filtered by then.
        const int items = datos->rowCount();
        m.cFiltrarLineas->setChecked(true);
        QVERIFY(m.gLineas->filtrosVisibles());
        m.gLineas->setFiltro(0, QStringLiteral("Linea"));
        QCOMPARE(lineas->rowCount(), 2);
        m.gLineas->setFiltro(1, QStringLiteral("60"));
        m.gLineas->setFiltro(2, QStringLiteral("505"));
        // Filters on several columns must all match: the kind alone leaves two lines, and the two
        // position texts narrow them to one.
        QCOMPARE(lineas->rowCount(), 1);
        m.cFiltrarLineas->setChecked(false);
        // Hiding the filter row also drops its texts, so all lines are back.
        QCOMPARE(lineas->rowCount(), int(antes.lineas.size()));
        m.cFiltrarDatos->setChecked(true);
        // The match ignores case and finds the text anywhere in the name, so other names
        // containing NUMERO may be listed too. The loop below picks the exact one.
        m.gDatos->setFiltro(0, QStringLiteral("numero"));
        QVERIFY(datos->rowCount() > 0 && datos->rowCount() < items);
        int fila = -1;
        for (int r = 0; r < datos->rowCount(); ++r) {
            QVERIFY(datos->index(r, 0).data().toString().contains(QStringLiteral("NUMERO")));
            if (datos->index(r, 0).data().toString() == QLatin1String("NUMERO")) fila = r;
        }
        QVERIFY(fila >= 0);
        // Plain indexes stay good only while the rows do not move. The edits to this grid touch
        // columns 2, 3 and 7, not the filtered column 0, so the row keeps its place.
        const QModelIndex posx = datos->index(fila, 2), posy = datos->index(fila, 3);

        // Typed through the cell's editor.
        auto escriba = [&](const QModelIndex &i, const QString &texto, Qt::Key fin) {
            m.gDatos->setFocus();
            m.gDatos->setCurrentIndex(i);
            m.gDatos->edit(i);
            auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            if (!e) return false;
            // The editor starts with the old value. Selecting it makes the typed text replace it
            // instead of joining it.
            e->selectAll();
            QTest::keyClicks(e, texto);
            if (fin != Qt::Key_unknown) QTest::keyClick(e, fin);
            // Lets pending events run, such as the deferred deletion of the closed editor, before
            // the caller looks at the grid.
            QTest::qWait(20);
            return true;
        };
        const QString y = posy.data().toString();
        // The position is a whole number, so a letter, a decimal comma and a decimal point are all
        // refused. Each attempt must give exactly one message and leave the old value in the cell.
        for (const char *malo : {"12a", "1,5", "4.5"}) {
            const qsizetype n0 = d.shown.size();
            QVERIFY(escriba(posy, QString::fromLatin1(malo), Qt::Key_Tab));
            QCOMPARE(d.shown.size(), n0 + 1);
            QVERIFY2(d.texts().last().startsWith(QStringLiteral("Pos Y: \"%1\" no es un número").arg(QLatin1String(malo))), qPrintable(d.texts().last()));
            QCOMPARE(posy.data().toString(), y);
        }
        QVERIFY(escriba(posy, QStringLiteral("999"), Qt::Key_Escape));
        QCOMPARE(posy.data().toString(), y);
        QVERIFY(m.isVisible()); // Esc in the cell leaves the form open
        QVERIFY(escriba(posx, QStringLiteral("1310"), Qt::Key_Tab));
        QCOMPARE(posx.data().toString(), QStringLiteral("1310"));
        datos->setData(datos->index(fila, 7), Qt::Unchecked, Qt::CheckStateRole); // "Rep."
        m.gLineas->setFiltro(0, QStringLiteral("Cuadro"));
        // Translates the shown row into its row in the unfiltered data. It must be taken before
        // the kind changes, because the line then no longer matches the filter and has no shown
        // row.
        const int cuadro = m.gLineas->filaDatos(m.gLineas->model()->index(0, 0));
        m.gLineas->model()->setData(m.gLineas->model()->index(0, 0), QStringLiteral("Grafico"));
        QCOMPARE(m.gLineas->model()->rowCount(), 0); // no longer a "Cuadro"
        // The element's picture is chosen in the "Gráfico" box and kept with the row.
        const QString bmp = QDir::tempPath() + QStringLiteral("/velmora_grafico.bmp");
        // The uneven size of 4 by 3 makes the picture easy to recognise when it is read back from
        // the saved layout.
        QImage(4, 3, QImage::Format_RGB32).save(bmp);
        d.fileAnswers << bmp;
        // Set up before muestre_grafico, which does not return while its modal box is open. The
        // timer fires inside that box's event loop and presses the buttons there.
        QTimer::singleShot(0, &m, [] {
            auto *caja = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(caja && caja->windowTitle() == QString::fromUtf8("Gráfico"));
            const auto botones = caja->findChildren<QPushButton *>();
            botones.first()->click(); // the picture
            botones.last()->click();  // "Continuar"
        });
        m.muestre_grafico(cuadro);
        // The modal box took the activation with it, and the next cell editor needs the form
        // active again.
        QApplication::setActiveWindow(&m);
        QVERIFY(QTest::qWaitForWindowActive(&m));

        // F2 with a refused text still in its cell keeps the form and saves nothing.
        QVERIFY(escriba(posy, QStringLiteral("7x"), Qt::Key_unknown));
        QTest::keyClick(&m, Qt::Key_F2);
        QTest::qWait(20);
        QVERIFY(m.isVisible());
        QCOMPARE(d.texts().last(), QStringLiteral("Pos Y: \"7x\" no es un número."));
        // The 1310 typed earlier was accepted in the grid, but it must not be in the database: the
        // refused cell holds back the whole save, not just its own value.
        QCOMPARE(Formato::cargue(dm.Velmora, 11, QStringLiteral("0000"))->dato(QStringLiteral("NUMERO"))->posx, antes.dato(QStringLiteral("NUMERO"))->posx);
        // F2 with a number in the open cell writes it, then saves every row, shown or filtered out.
        QVERIFY(escriba(posy, QStringLiteral("333"), Qt::Key_unknown));
        QTest::keyClick(&m, Qt::Key_F2);
        QVERIFY(!m.isVisible());
        const Formato despues = *Formato::cargue(dm.Velmora, 11, QStringLiteral("0000"));
        // Both grids are still filtered when F2 saves, so equal counts show that hidden rows were
        // not lost.
        QCOMPARE(int(despues.datos.size()), items);
        QCOMPARE(despues.lineas.size(), antes.lineas.size());
        const DatoFormato *numero = despues.dato(QStringLiteral("NUMERO"));
        QCOMPARE(numero->posx.value_or(0), 1310);
        QCOMPARE(numero->posy.value_or(0), 333);
        QCOMPARE(numero->repite, QStringLiteral("N"));
        // Saving from a filtered grid must not renumber the element by its shown row.
        QCOMPARE(numero->item, antes.dato(QStringLiteral("NUMERO"))->item);
        int graficos = 0, cuadros = 0;
        for (const LineaFormato &l : despues.lineas) {
            // Each comparison adds 1 or 0. One G and no C show that the changed line was converted
            // in place and stored under its new letter.
            graficos += l.tipo == QLatin1String("G");
            cuadros += l.tipo == QLatin1String("C");
        }
        QCOMPARE(graficos, 1);
        QCOMPARE(cuadros, 0);
        for (const LineaFormato &l : despues.lineas)
            if (l.tipo == QLatin1String("G")) QCOMPARE(QImage::fromData(l.imagen).size(), QSize(4, 3));
    }

    // Prints the visit report to a text file and exports it as CSV, for a day with visits, after
    // checking that a day without them is refused.
    void visitReport()
    {
        TestEnv env(20);
        FbConnection c;
        c.setDatabase(env.companyDb());
        c.setUser(QStringLiteral("SYSDBA"));
        c.connect();
        auto &d = TestEnv::scriptDialogs();
        InformeVisita inf(c);
        // A day without data returns false with a notice and needs no setup answer, so the setup
        // hook is not set yet.
        QVERIFY(!inf.imprima(QDate(2026, 12, 2), env.appDir(), QStringLiteral("X")));
        QCOMPARE(d.texts().last(), QStringLiteral("No hay datos para el reporte."));
        const QString txt = env.root() + QStringLiteral("/visita.txt");
        // Stands in for the setup dialog by sending the report to the text file, whose content is
        // then compared.
        SistemaReporte::dialogo_configuracion = [&](SistemaReporte &s) {
            s.aplique_archivo(txt, 2); // plain text, the first renderer offered
            return true;
        };
        QVERIFY(inf.imprima(QDate(2026, 12, 1), env.appDir(), QStringLiteral("DISTRIBUIDORA ANDINA S.A.S.")));
        SistemaReporte::dialogo_configuracion = nullptr;
        QFile f(txt);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString t = QString::fromLatin1(f.readAll());
        QVERIFY(t.contains(QLatin1String("DISTRIBUIDORA ANDINA S.A.S.")));
        QVERIFY(t.contains(QLatin1String("Asesor: JULIAN OSPINA")));
        QVERIFY(t.contains(QLatin1String("Formato de la")));
        QVERIFY(t.contains(QLatin1String("Impreso: ")));
        // Month and day go in without leading zeros: 7 March gives 3-7, not 03-07.
        QCOMPARE(InformeVisita::nombre_propuesto(QDate(2026, 3, 7)), QStringLiteral("Visita3-7"));
        const QString csv = env.root() + QStringLiteral("/Visita12-1");
        // The path has no extension. exporte adds .csv according to the filter passed in, and the
        // file opened next has that longer name.
        QVERIFY(inf.exporte(QDate(2026, 12, 1), csv, QStringLiteral("Valores separados por comas (*.csv)")));
        QFile fc(csv + QStringLiteral(".csv"));
        QVERIFY(fc.open(QIODevice::ReadOnly));
        // The header line fixes the columns and their order. trimmed removes the line ending, so
        // either kind is accepted.
        QCOMPARE(fc.readLine().trimmed(), QByteArray("SOPO_ID,SOPO_FECHA,SOPO_HORA,MODU_NOMBRE,OPCI_NOMBRE,SOPO_TEMA,"
                                                     "SOPO_EXPLICACION,SOPO_RESPUESTA,SOPO_ESTADO,SOPO_PENDIENTE,ASES_NOMBRE"));
    }
};

QTEST_MAIN(TstVentanasImpresion)
#include "tst_ventanasimpresion.moc"
