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
#include <QLabel>
#include <QPushButton>
#include <QFrame>
#include <QComboBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include "platform/windowregistry.h"
#include "platform/fbconnection.h"
#include <QPrinter>
#include <QProcess>
#include <QTimer>
#include "platform/dbgrid.h"

#include <QCheckBox>
#include <QtTest>

class TstVentanasImpresion : public QObject
{
    Q_OBJECT

    static RecordingCanvas paginas(int n)
    {
        RecordingCanvas c;
        for (int i = 1; i <= n; ++i) {
            if (i > 1) c.newPage();
            c.setFont(QStringLiteral("Arial"), 12);
            c.textLeft(1, 1, QStringLiteral("Página %1").arg(i));
            c.rectangle(0.5, 0.5, 8, 10.5);
        }
        return c;
    }

private slots:
    void previewKeysAndZoom()
    {
        TFormMyPreview p;
        p.reporte = paginas(3);
        p.muestre_reporte();
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        QCOMPARE(p.lDe->text(), QStringLiteral("de 3"));
        struct Paso { QChar tecla; int pagina; };
        const QList<Paso> pasos{{'p', 1}, {'n', 2}, {'N', 3}, {'n', 3}, {'P', 2}, {'e', 3}, {'p', 2}, {'E', 3}, {'z', 3}};
        for (const Paso &s : pasos) {
            QTest::keyClick(&p, s.tecla.toLatin1());
            QCOMPARE(p.pagina(), s.pagina);
            QCOMPARE(p.ePagina->text(), QString::number(s.pagina));
        }
        QCOMPARE(p.zoom(), 100);
        for (int i = 0; i < 12; ++i) p.bMenos->click();
        QCOMPARE(p.zoom(), 10);
        QCOMPARE(p.eZoom->text(), QStringLiteral("10%"));
        p.bMas->click();
        QCOMPARE(p.zoom(), 20);
        for (int i = 0; i < 12; ++i) p.bMas->click();
        QCOMPARE(p.zoom(), 100);
        // Typing in the zoom box sets the zoom; the letters reach the box while it has the focus.
        p.eZoom->setFocus();
        p.eZoom->clear();
        QTest::keyClicks(p.eZoom, QStringLiteral("50"));
        QCOMPARE(p.zoom(), 50);
        // Page Down at the bottom of a page goes to the top of the next; Page Up at the top back.
        p.fije_zoom(100);
        p.vaya_a(1);
        p.scroll->setFocus();
        QScrollBar *vb = p.scroll->verticalScrollBar();
        QVERIFY(vb->maximum() > 0);
        QTest::keyClick(p.scroll, Qt::Key_End);
        QCOMPARE(vb->value(), vb->maximum());
        QTest::keyClick(p.scroll, Qt::Key_PageDown);
        QCOMPARE(p.pagina(), 2);
        QCOMPARE(vb->value(), 0);
        QTest::keyClick(p.scroll, Qt::Key_Up);
        QCOMPARE(p.pagina(), 1);
        QCOMPARE(vb->value(), vb->maximum());
        p.grab().save(QDir::tempPath() + QStringLiteral("/velmora_preview.png"));
        QTest::keyClick(&p, Qt::Key_Escape);
        QVERIFY(!p.isVisible());
    }

    void engineToPreview()
    {
        // The demo entry layout through the setup step (preview chosen) into the preview window.
        TestEnv env(20);
        FbConnection c;
        c.setDatabase(env.companyDb());
        c.setUser(QStringLiteral("SYSDBA"));
        c.connect();
        VocabularioFilas v;
        v.cabecera.insert(QStringLiteral("NUMERO"), Valor::txt(QStringLiteral("000045")));
        for (int i = 1; i <= 30; ++i)
            v.lineas << QHash<QString, Valor>{{QStringLiteral("ARTICULO"), Valor::txt(QStringLiteral("A%1").arg(i))}};
        SistemaReporte::dialogo_configuracion = [](SistemaReporte &s) {
            s.destino_predeterminado = SistemaReporte::Vista;
            return true;
        };
        TFormMyPreview vista;
        SistemaReporte::vista_previa = [&](SistemaReporte &s, RecordingCanvas &r) {
            vista.setWindowTitle(s.titulo_vista);
            vista.reporte = r;
            vista.muestre_reporte();
        };
        int copias = 0;
        TrabajoImpresion t(c, 11, QStringLiteral("0000"), v);
        t.previsualizar = true;
        t.contar_copia = [&] { ++copias; };
        QCOMPARE(t.imprima(), TrabajoImpresion::Impreso);
        SistemaReporte::dialogo_configuracion = nullptr;
        SistemaReporte::vista_previa = nullptr;
        QCOMPARE(vista.paginas(), 2);
        QCOMPARE(vista.windowTitle(), QStringLiteral("Vista preliminar"));
        QCOMPARE(vista.reporte.find(QStringLiteral("A21")).page, 2);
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

    void previewOpensSavedSnapshot()
    {
        QTemporaryDir dir;
        const QString f = dir.filePath(QStringLiteral("reporte.ndr"));
        QVERIFY(paginas(2).saveFile(f));
        auto &d = TestEnv::scriptDialogs();
        d.fileAnswers << f;
        TFormMyPreview p;
        p.bAbrir->click();
        QCOMPARE(p.paginas(), 2);
        QVERIFY(p.windowTitle().endsWith(QStringLiteral(" - [ reporte.ndr ]")));
    }

    void setupDialogChoices_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<int>("formato");
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<bool>("nativa");
        QTest::addColumn<int>("renderizador");
        QTest::newRow("snapshot") << "salida" << 0 << "salida.ndr" << false << -1;
        QTest::newRow("native") << "salida" << 1 << "salida.prn" << true << -1;
        QTest::newRow("pdf") << "  salida  " << 2 << "salida.pdf" << false << 0;
        QTest::newRow("dot kept") << "salida.x" << 1 << "salida.x" << true << -1;
        QTest::newRow("text") << "informe" << 3 << "informe.txt" << false << 1;
    }
    void setupDialogChoices()
    {
        QFETCH(QString, nombre);
        QFETCH(int, formato);
        QFETCH(QString, archivo);
        QFETCH(bool, nativa);
        QFETCH(int, renderizador);
        Impresoras::fije_lista(QList<Impresoras::Impresora>{{QStringLiteral("Oficina"), QStringLiteral("usb"), true}});
        SistemaReporte s;
        TdtSetupForm f;
        f.asigne(&s);
        QCOMPARE(f.cFormato->itemText(0), QStringLiteral("Vista previa de reportes (NDR)"));
        QVERIFY(f.rbImpresora->isChecked());
        QCOMPARE(f.lImpresora->text(), QStringLiteral("Oficina en usb"));
        f.rbArchivo->setChecked(true);
        QVERIFY(!f.bOk->isEnabled()); // a blank name cannot be confirmed
        QVERIFY(!f.eCopias->isEnabled());
        f.eArchivo->setText(nombre);
        f.cFormato->setCurrentIndex(formato);
        QVERIFY(f.bOk->isEnabled());
        f.bOk->click();
        QCOMPARE(s.destino, SistemaReporte::Archivo);
        QCOMPARE(s.archivo_salida, archivo);
        QCOMPARE(s.salida_nativa, nativa);
        QCOMPARE(s.renderizador, renderizador);
        Impresoras::fije_lista(std::nullopt);
    }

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
        sinVista.permite_vista = false;
        TdtSetupForm h;
        h.asigne(&sinVista);
        QVERIFY(h.rbArchivo->isChecked() && !h.rbVista->isEnabled());
        Impresoras::fije_lista(std::nullopt);
    }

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
        QTest::newRow("no extension, no filter: PDF") << "copia" << "" << "copia.pdf";
        QTest::newRow("the extension wins") << "copia.txt" << "" << "copia.txt";
        QTest::newRow("the chosen filter") << "copia" << "Vista previa de reportes (*.ndr)" << "copia.ndr";
    }
    void previewToFileWithoutPrinter()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, filtro);
        QFETCH(QString, archivo);
        Impresoras::fije_lista(QList<Impresoras::Impresora>{});
        QTemporaryDir dir;
        auto &d = TestEnv::scriptDialogs();
        d.fileAnswers << dir.filePath(nombre);
        d.filterAnswers << filtro;
        TFormMyPreview p;
        p.reporte = paginas(2);
        p.muestre_reporte();
        QVERIFY(p.bArchivo->isEnabled());
        p.bArchivo->click();
        Impresoras::fije_lista(std::nullopt);
        const QString ruta = dir.filePath(archivo);
        QVERIFY2(QFile::exists(ruta), qPrintable(ruta));
        if (archivo.endsWith(QLatin1String(".ndr"))) {
            RecordingCanvas r;
            QVERIFY(r.loadFile(ruta));
            QCOMPARE(r.pageCount(), 2);
            return;
        }
        QString texto;
        if (archivo.endsWith(QLatin1String(".pdf"))) {
            const std::optional<QString> leido = texto_pdf(ruta, false);
            QVERIFY(leido);
            texto = *leido;
        } else {
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::ReadOnly));
            texto = QString::fromLatin1(f.readAll());
        }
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
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(dir.filePath(QStringLiteral("dialogo.pdf")));
        QString error;
        QVERIFY2(p.imprima_en(pdf, &error), qPrintable(error));
        const std::optional<QString> leido = texto_pdf(dir.filePath(QStringLiteral("dialogo.pdf")), false);
        QVERIFY(leido);
        QVERIFY(leido->contains(QString::fromUtf8("Página 2")));
        QPrinter impresora(QPrinter::HighResolution);
        QVERIFY(!p.imprima_en(impresora, &error));
        QCOMPARE(error, QStringLiteral("No hay impresoras instaladas."));
        Impresoras::fije_lista(std::nullopt);
    }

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
        const int layouts = lista.grid->model()->rowCount();
        // The program's grid: the shared menu saves as "Formatos"; "Activar filtros" shows its filter row.
        QCOMPARE(lista.grid->property("nombre_archivo").toString(), QStringLiteral("Formatos"));
        lista.cFiltros->setChecked(true);
        QVERIFY(lista.grid->filtrosVisibles());
        lista.cFiltros->setChecked(false);
        // The layouts come by document name: the entry's first row (other kinds may come before it).
        int entrada = -1;
        for (int r = lista.grid->model()->rowCount() - 1; r >= 0; --r)
            if (lista.grid->model()->index(r, 0).data().toString() == QString::fromUtf8("Entrada de mercancía")) entrada = r;
        QVERIFY(entrada >= 0);
        lista.grab().save(QDir::tempPath() + QStringLiteral("/velmora_formatos.png"));
        // Copy to the type's other prefix through the copy panel.
        lista.grid->selectRow(entrada);
        lista.copiar();
        QVERIFY(lista.panelCopia->isVisible());
        lista.cNuevoPrefijo->setCurrentText(QStringLiteral("EN09"));
        lista.cNuevoPrefijo->setCurrentIndex(lista.cNuevoPrefijo->findText(QStringLiteral("EN09")));
        lista.bCopiarF2->click();
        QCOMPARE(lista.grid->model()->rowCount(), layouts + 1);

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
        int fila = -1;
        for (int r = 0; r < m.gDatos->rowCount(); ++r)
            if (m.gDatos->item(r, 0)->text() == QLatin1String("NUMERO")) fila = r;
        QVERIFY(fila >= 0);
        // The font columns are chosen from the installed fonts.
        for (QTableWidget *g : {m.gDatos, m.gLineas}) {
            const int col = g == m.gDatos ? 8 : 6;
            QCOMPARE(g->horizontalHeaderItem(col)->text(), QStringLiteral("Font"));
            QVERIFY(g->itemDelegateForColumn(col));
            std::unique_ptr<QWidget> ed(g->itemDelegateForColumn(col)->createEditor(g, {}, g->model()->index(0, col)));
            QVERIFY(qobject_cast<QFontComboBox *>(ed.get()));
        }
        // A typed value that is no number is refused by name; nothing is saved and the form stays.
        const int avisos = int(d.texts().size());
        m.gDatos->item(fila, 2)->setText(QStringLiteral("13OO"));
        QTest::keyClick(&m, Qt::Key_F2);
        QVERIFY(m.isVisible());
        QCOMPARE(d.texts().size(), avisos + 1);
        QCOMPARE(d.texts().last(), QStringLiteral("Pos. X (NUMERO): \"13OO\" no es un número entero."));
        m.gDatos->item(fila, 2)->setText(QStringLiteral("1300"));
        m.eAncho->setText(QStringLiteral("8,5"));
        QTest::keyClick(&m, Qt::Key_F2);
        QVERIFY(m.isVisible());
        QVERIFY2(d.texts().last().startsWith(QStringLiteral("Ancho papel: \"8,5\" no es un número.")), qPrintable(d.texts().last()));
        QVERIFY(Formato::cargue(dm.Velmora, 11, QStringLiteral("0000"))->dato(QStringLiteral("NUMERO"))->posx.value_or(0) != 1300);
        m.eAncho->setText(QStringLiteral("8.5"));
        m.agregue_dato();
        m.gDatos->item(m.gDatos->rowCount() - 1, 0)->setText(QStringLiteral("REFERENCIA"));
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
        mv.opciones[0]->setChecked(true);
        mv.ePosiciones->setText(QStringLiteral("100"));
        const bool movido = mv.grabe();
        QVERIFY2(movido, qPrintable(d.texts().join(QLatin1Char('|'))));
        QCOMPARE(Formato::cargue(dm.Velmora, 11, QStringLiteral("0000"))->dato(QStringLiteral("NUMERO"))->posx.value_or(0), 1400);

        // Delete asks first.
        d.answers << DialogService::Yes;
        lista.grid->selectRow(entrada + 1);
        lista.eliminar();
        QVERIFY(d.texts().last().startsWith(QString::fromUtf8("Esta seguro de borrar el formato de Entrada de mercancía")));
        QCOMPARE(lista.grid->model()->rowCount(), layouts);
    }

    void testPrintThroughTheRegisteredForm()
    {
        TestEnv env(20);
        env.companySql(QStringLiteral("INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE) VALUES (7, '0000')"));
        env.companySql(QStringLiteral("INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE) VALUES (9, '0000')"));
        Tfdm dm;
        Tprincipal core({QStringLiteral("velmora"), QStringLiteral("ENTRADA"), QStringLiteral("ADMIN"), QStringLiteral("01"),
                         QStringLiteral("masterkey"), env.location()});
        QCOMPARE(core.arranque(), Tprincipal::Resultado::Exito);
        auto &d = TestEnv::scriptDialogs();
        // The stock kind registers its test-print row: query, print form, notice, hand-over.
        QString entregado;
        int abiertas = 0;
        PruebaImpresion::registre({11, QStringLiteral("select max(entr_id) from entradas where pref_pre = ?"),
                                   QStringLiteral("Tfimprentrada"), QStringLiteral("Debe registrar antes al menos una entrada."),
                                   [&](const QString &id) { entregado = id; }});
        WindowRegistry::instance().add(QStringLiteral("Tfimprentrada"), [&](QWidget *parent) -> QWidget * {
            auto *w = new QDialog(parent);
            ++abiertas;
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

    void visitReport()
    {
        TestEnv env(20);
        FbConnection c;
        c.setDatabase(env.companyDb());
        c.setUser(QStringLiteral("SYSDBA"));
        c.connect();
        auto &d = TestEnv::scriptDialogs();
        InformeVisita inf(c);
        QVERIFY(!inf.imprima(QDate(2026, 12, 2), env.appDir(), QStringLiteral("X")));
        QCOMPARE(d.texts().last(), QStringLiteral("No hay datos para el reporte."));
        const QString txt = env.root() + QStringLiteral("/visita.txt");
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
        QCOMPARE(InformeVisita::nombre_propuesto(QDate(2026, 3, 7)), QStringLiteral("Visita3-7"));
        const QString csv = env.root() + QStringLiteral("/Visita12-1");
        QVERIFY(inf.exporte(QDate(2026, 12, 1), csv, QStringLiteral("Valores separados por comas (*.csv)")));
        QFile fc(csv + QStringLiteral(".csv"));
        QVERIFY(fc.open(QIODevice::ReadOnly));
        QCOMPARE(fc.readLine().trimmed(), QByteArray("SOPO_ID,SOPO_FECHA,SOPO_HORA,MODU_NOMBRE,OPCI_NOMBRE,SOPO_TEMA,"
                                                     "SOPO_EXPLICACION,SOPO_RESPUESTA,SOPO_ESTADO,SOPO_PENDIENTE,ASES_NOMBRE"));
    }
};

QTEST_MAIN(TstVentanasImpresion)
#include "tst_ventanasimpresion.moc"
