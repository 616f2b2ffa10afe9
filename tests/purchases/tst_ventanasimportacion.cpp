// The import windows: the expense types' catalog ("Peso" stores "P", a row without code
// vanishes, a double click hands the code back only as a picker), the import invoice consult
// (totals shown, the new expense stored with its picked type and refused with an unknown NIT,
// annulled and closed invoices, F2 printing and closing) and the print window's F2 to the
// preview.

#include "tests/support/entorno.h"
#include "tests/support/modal.h"
#include "platform/canvas.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "printing/sistemareporte.h"
#include "purchases/dmcmp.h"
#include "purchases/dmimport.h"
#include "purchases/ui/consfactpro.h"
#include "purchases/ui/imprfactpro.h"
#include "purchases/ui/tipogtos.h"
#include "printing/ui/disenoplantilla.h"
#include "accounting/dmcnt.h"
#include "parties/dmter.h"
#include "shell/catalogo.h"
#include "shell/ui/ventanas.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QScopeGuard>
#include <QtTest>

class TstVentanasImportacion : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmcmp> cmp;
    std::unique_ptr<Tfdmimport> imp;
    QList<RecordingCanvas> corridas;
    QStringList abiertas;

    template <class T> std::unique_ptr<T> cree(const QString &clase)
    {
        return std::unique_ptr<T>(qobject_cast<T *>(WindowRegistry::instance().create(clase)));
    }
    // An open window of the class (the tests have no main window: children open on their own).
    static QWidget *ventana(const char *clase)
    {
        for (QWidget *t : QApplication::topLevelWidgets())
            if (t->objectName() == QLatin1String(clase) && t->isVisible()) return t;
        return nullptr;
    }
    int tipos() { return dm->Velmora.scalar("SELECT COUNT(*) FROM TIPO_GASTOS_IMPORTACION").toInt(); }

private slots:
    void initTestCase()
    {
        abra_entorno(10, true);
        cmp = std::make_unique<Tfdmcmp>();
        imp = std::make_unique<Tfdmimport>();
        SistemaReporte::vista_previa = [this](SistemaReporte &, RecordingCanvas &r) { corridas << r; };
        SistemaReporte::dialogo_configuracion = [](SistemaReporte &s) {
            s.destino = SistemaReporte::Vista;
            return true;
        };
        Tcontabilizacion::revisar = nullptr;
    }
    void init()
    {
        limpie_dialogos();
        corridas.clear();
        abiertas.clear();
    }
    void cleanupTestCase()
    {
        SistemaReporte::vista_previa = nullptr;
        SistemaReporte::dialogo_configuracion = nullptr;
        imp.reset();
        cmp.reset();
        cierre_entorno();
    }

    // "Peso" chosen in the liquidation column stores "P"; a new row left without code vanishes
    // without a word when the grid is stored.
    void catalogoTipos()
    {
        const int antes = tipos();
        auto w = cree<TFtipogtos>("TFtipogtos");
        QVERIFY(w);
        QTableView *g = w->grilla();
        const int col = 3;
        QCOMPARE(g->model()->headerData(col, Qt::Horizontal).toString(), QStringLiteral("Liquidación"));
        const QModelIndex i = g->model()->index(1, col); // type 2, "V"
        auto *d = g->itemDelegateForColumn(col);
        QVERIFY(d);
        std::unique_ptr<QWidget> ed(d->createEditor(g, {}, i));
        auto *combo = qobject_cast<QComboBox *>(ed.get());
        QVERIFY(combo);
        combo->setCurrentIndex(combo->findText("Peso"));
        d->setModelData(combo, g->model(), i);
        w->core().nuevo();
        w->Grabar();
        QVERIFY2(dialogs->texts().isEmpty(), qPrintable(dialogs->texts().join('|')));
        QCOMPARE(dm->Velmora.scalar("SELECT TIGI_LIQUIDACION FROM TIPO_GASTOS_IMPORTACION WHERE TIGI_COD = 2").toString(), QStringLiteral("P"));
        QCOMPARE(tipos(), antes);
        sql("UPDATE TIPO_GASTOS_IMPORTACION SET TIGI_LIQUIDACION = 'V' WHERE TIGI_COD = 2");
    }

    // A typed account is checked against the chart: one the chart refuses is cleared, an existing
    // one stays.
    void cuentasTipos()
    {
        std::unique_ptr<Tfdmcnt> contabilidad;
        if (!fdmcnt) contabilidad = std::make_unique<Tfdmcnt>();
        auto w = cree<TFtipogtos>("TFtipogtos");
        ClientDataSet &ds = w->core().ds();
        ds.setRecNo(0);
        QVERIFY(ds.edit());
        // The chart offers to create the missing account; declined, the account is refused.
        dialogs->answers = {DialogService::No};
        ds.setValue("TIGI_CTAGASTO", "999999");
        QVERIFY(ds.value("TIGI_CTAGASTO").isNull());
        QCOMPARE(dialogs->texts().size(), 1);
        ds.setValue("TIGI_CTACONTA", "220505");
        QCOMPARE(ds.text("TIGI_CTACONTA").trimmed(), QStringLiteral("220505"));
        QCOMPARE(dialogs->texts().size(), 1);
        w->Salir();
    }

    // A double click on "Pref," or the interface puts the row into edit and opens the chart, which
    // writes nothing into those columns.
    void grafoDesdePrefijo()
    {
        std::unique_ptr<Tfdmcnt> contabilidad;
        if (!fdmcnt) contabilidad = std::make_unique<Tfdmcnt>();
        auto w = cree<TFtipogtos>("TFtipogtos");
        ClientDataSet &ds = w->core().ds();
        for (int columna : {6, 9}) {
            w->grilla()->setCurrentIndex(w->grilla()->model()->index(0, columna));
            const QString prefijo = ds.text("TIGI_PREF"), interfaz = ds.text("TIGI_INTERFAZ");
            QString abierta;
            cuando_abra<QWidget>([&abierta](QWidget *m) { abierta = QLatin1String(m->metaObject()->className()); });
            w->doble_clic(columna);
            QCOMPARE(abierta, QStringLiteral("Tfcuentas"));
            QCOMPARE(ds.state(), ClientDataSet::Edit);
            QCOMPARE(ds.text("TIGI_PREF"), prefijo);
            QCOMPARE(ds.text("TIGI_INTERFAZ"), interfaz);
            ds.cancel();
        }
        w->Salir();
    }

    // Opened from a menu a double click on the name does nothing; opened as the expense's
    // picker it hands the row's code back and closes.
    void elegirTipo()
    {
        {
            auto w = cree<TFtipogtos>("TFtipogtos");
            QVERIFY(!w->selector());
            w->grilla()->setCurrentIndex(w->grilla()->model()->index(2, 1));
            w->doble_clic(1);
            QVERIFY(imp->tipo_gasto_elegido.isEmpty());
        }
        imp->elegir_tipo_gasto = true;
        auto w = cree<TFtipogtos>("TFtipogtos");
        QVERIFY(w->selector());
        QVERIFY(!imp->elegir_tipo_gasto);
        w->grilla()->setCurrentIndex(w->grilla()->model()->index(2, 1));
        w->doble_clic(1);
        QCOMPARE(imp->tipo_gasto_elegido, QStringLiteral("3"));
        imp->tipo_gasto_elegido.clear();
    }

    // The open invoice: its totals; a new expense with an unknown NIT is said and not stored,
    // with a known one and its type it is stored and the expenses total follows; F2 with the
    // expense panels closed prints and closes.
    void consulta()
    {
        Tfdmimport::id_factpro() = "1";
        auto w = cree<TFconsfactpro>("TFconsfactpro");
        QVERIFY(w && w->abierta());
        QCOMPARE(w->valor("T O T A L :"), QStringLiteral("1,450,530.00"));
        QCOMPARE(w->valor("Gastos:"), QStringLiteral("3,650.00"));
        QVERIFY(w->findChild<QPushButton *>("cierre") && !w->findChild<QPushButton *>("cierre")->isEnabled());
        // The lines' calculated columns, read off the grid as it shows them.
        auto calculadas = [&] {
            auto *g = w->findChild<DbGrid *>("grilla");
            QStringList r;
            if (!g || !g->model()) return r;
            for (int c = 0; c < g->model()->columnCount(); ++c) {
                const QString h = g->model()->headerData(c, Qt::Horizontal).toString();
                if (h != QLatin1String("FOB") && h != QLatin1String("Total")) continue;
                for (int f = 0; f < g->model()->rowCount(); ++f) r << g->model()->index(f, c).data().toString();
            }
            return r;
        };
        const QStringList columnas = calculadas();
        QCOMPARE(columnas.size(), 6);
        QVERIFY(!columnas.contains(QString()));
        w->abra_gastos();
        QVERIFY(w->panel_gastos()->isVisibleTo(w.get()));
        QCOMPARE(w->grilla_gastos()->rowCount(), 3);
        // The expenses' currency by its name.
        QCOMPARE(w->grilla_gastos()->item(0, 6)->text(), QStringLiteral("PESOS"));
        // The listed expenses that are not marked annulled add up to "Gastos:"; the annulled 500 says so.
        double activos = 0;
        int anulados = 0;
        for (int f = 0; f < w->grilla_gastos()->rowCount(); ++f) {
            const bool anulado = w->grilla_gastos()->item(f, 0)->text().endsWith(QStringLiteral(" (ANULADO)"));
            anulados += anulado;
            if (!anulado) activos += QLocale(QLocale::English).toDouble(w->grilla_gastos()->item(f, 18)->text());
        }
        QCOMPARE(anulados, 1);
        QCOMPARE(activos, 3650.0);
        w->nuevo_gasto();
        QVERIFY(w->panel_nuevo()->isVisibleTo(w.get()));
        const int antes = dm->Velmora.scalar("SELECT COUNT(*) FROM FACTURA_PROFORMA_GASTOS").toInt();
        auto pon = [&](const char *r, const QString &v) {
            QLineEdit *e = w->campo(QString::fromUtf8(r));
            QVERIFY2(e, r);
            e->setText(v);
            emit e->editingFinished();
        };
        pon("Nit", "999");
        QCOMPARE(dialogs->texts(), QStringList{"Tercero no encontrado"});
        limpie_dialogos();
        pon("Nit", "811044882");
        QCOMPARE(w->campo("Nombre")->text(), QStringLiteral("PINTURAS Y ACABADOS DEL VALLE S.A."));
        // The type comes back from the catalog opened as a picker.
        imp->tipo_gasto_elegido = "4";
        pon("Tipo gasto:", imp->tipo_gasto_elegido);
        imp->tipo_gasto_elegido.clear();
        pon("Concepto:", "Almacenaje");
        pon("Gravados:", QLocale().toString(1000.5, 'f', 1));
        pon("Iva:", "19");
        QCOMPARE(w->campo("Iva monto")->text(), QStringLiteral("190.10"));
        pon("Exentos:", "abc");
        QCOMPARE(dialogs->texts().size(), 1);
        limpie_dialogos();
        w->grabar();
        QVERIFY2(dialogs->texts().isEmpty(), qPrintable(dialogs->texts().join('|')));
        QVERIFY(!w->panel_nuevo()->isVisibleTo(w.get()));
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM FACTURA_PROFORMA_GASTOS").toInt(), antes + 1);
        QCOMPARE(dm->Velmora.scalar("SELECT FPGA_VALORCANT FROM FACTURA_PROFORMA_GASTOS WHERE FAPO_ID = 1 AND FPGA_ITEM = 4").toDouble(), 1000.5);
        QCOMPARE(w->valor("Gastos:"), QStringLiteral("4,650.50"));
        QCOMPARE(w->grilla_gastos()->rowCount(), 4);
        QCOMPARE(calculadas(), columnas);
        dialogs->answers = {DialogService::Yes, DialogService::Yes};
        w->grilla_gastos()->selectRow(3);
        w->borre_gasto();
        w->borre_gasto();
        QCOMPARE(w->grilla_gastos()->rowCount(), 3);
        QCOMPARE(w->valor("Gastos:"), QStringLiteral("3,650.00"));

        limpie_dialogos();
        w->continuar();
        QVERIFY(!w->panel_gastos()->isVisibleTo(w.get()));
        QCOMPARE(calculadas(), columnas);
        WindowRegistry::instance().add("TFimprfactpro", [this](QWidget *) -> QWidget * {
            abiertas << "TFimprfactpro " + imp->id_factpro_imprimir;
            return nullptr;
        });
        w->grabar();
        QCOMPARE(abiertas, QStringList{"TFimprfactpro 1"});
        QVERIFY(imp->id_factpro_imprimir.isEmpty());
        WindowRegistry::instance().add("TFimprfactpro", [](QWidget *p) -> QWidget * { return new TFimprfactpro(p); });
    }

    // The new expense's picks come back when the picker closes: a double click on "Nit" opens
    // the supplier search, whose NIT fills the third party and its withholdings; the type's
    // button opens the catalog as a picker, whose code fills the type and its name.
    void eleccionesDelGasto()
    {
        Tfdmimport::id_factpro() = "1";
        auto w = cree<TFconsfactpro>("TFconsfactpro");
        QVERIFY(w && w->abierta());
        w->abra_gastos();
        w->nuevo_gasto();
        QLineEdit *nit = w->campo("Nit");
        QTest::mouseDClick(nit, Qt::LeftButton);
        QWidget *buscador = nullptr;
        QTRY_VERIFY((buscador = ventana("Tfbuscprove")));
        fdmter->nit_seleccionado = "811044882";
        Ventanas::cierre(buscador);
        QTRY_COMPARE(nit->text(), QStringLiteral("811044882"));
        QVERIFY(fdmter->nit_seleccionado.isEmpty());
        QCOMPARE(w->campo("Nombre")->text(), QStringLiteral("PINTURAS Y ACABADOS DEL VALLE S.A."));
        QCOMPARE(w->campo("Retefuente:")->text(), QLocale().toString(2.5));
        // The panel's totals add the columns as they are stored (two decimals each): 300.50 +
        // 38.10 VAT - 7.51 - 5.71 - 0.21 withheld, where the unrounded figures give 325.16.
        for (const auto &[r, v] : {std::pair{"Exentos:", 100.0}, {"Gravados:", 200.5}, {"Iva:", 19.0}}) {
            QLineEdit *e = w->campo(r);
            e->setText(QLocale().toString(v));
            emit e->editingFinished();
        }
        QCOMPARE(w->campo("Iva monto")->text(), QStringLiteral("38.10"));
        QCOMPARE(w->campo("Total con IVA")->text(), QStringLiteral("338.60"));
        QCOMPARE(w->campo("Total")->text(), QStringLiteral("325.17"));

        w->findChild<QPushButton *>("bTipoGasto")->click();
        QWidget *catalogo = nullptr;
        QTRY_VERIFY((catalogo = ventana("TFtipogtos")));
        auto *t = qobject_cast<TFtipogtos *>(catalogo);
        QVERIFY(t && t->selector());
        t->grilla()->setCurrentIndex(t->grilla()->model()->index(3, 1));
        t->doble_clic(1);
        QTRY_COMPARE(w->campo("Tipo gasto:")->text(), QStringLiteral("4"));
        QCOMPARE(w->campo("Nombre gasto")->text(), QStringLiteral("AGENCIAMIENTO ADUANERO"));
        QVERIFY(imp->tipo_gasto_elegido.isEmpty());
        QVERIFY2(dialogs->texts().isEmpty(), qPrintable(dialogs->texts().join('|')));
        w->cancelar();
    }

    // Annulled: its mark, no posting and no expenses; closed: no new expense, its closing
    // enabled.
    void anuladaYCerrada()
    {
        Tfdmimport::id_factpro() = "3";
        auto a = cree<TFconsfactpro>("TFconsfactpro");
        QVERIFY(a->abierta());
        QVERIFY(!a->findChild<QPushButton *>("contabilidad")->isEnabled());
        QVERIFY(!a->findChild<QPushButton *>("bGastos")->isEnabled());
        a->abra_gastos();
        QVERIFY(!a->panel_gastos()->isVisibleTo(a.get()));
        Tfdmimport::id_factpro() = "2";
        auto c = cree<TFconsfactpro>("TFconsfactpro");
        QVERIFY(c->findChild<QPushButton *>("cierre")->isEnabled());
        QVERIFY(!c->findChild<QPushButton *>("nuevoGasto")->isEnabled());
        c->abra_gastos();
        c->nuevo_gasto();
        QVERIFY(!c->panel_nuevo()->isVisibleTo(c.get()));
    }

    // The print window takes its id once and its F2 draws three lines on the preview.
    void impresion()
    {
        imp->id_factpro_imprimir = "1";
        TFimprfactpro w;
        QVERIFY(imp->id_factpro_imprimir.isEmpty());
        QTest::keyClick(&w, Qt::Key_F2);
        QCOMPARE(corridas.size(), 1);
        QVERIFY(corridas[0].find("ARTICULO DEMO 1").page > 0);
        QVERIFY(corridas[0].find("ARTICULO DEMO 3").page > 0);
    }

    // F3 opens the template's editor; a text that is not a template is refused and the file kept,
    // a good one is stored and printed from.
    void disenoPlantilla()
    {
        TFimprfactpro w;
        QString archivo;
        QByteArray antes;
        bool existia = false, visto = false;
        auto lea = [&] {
            QFile f(archivo);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        QTimer::singleShot(0, this, [&] {
            auto *d = qobject_cast<TfDisenoPlantilla *>(QApplication::activeModalWidget());
            QVERIFY(d);
            // A failed check must not leave the editor waiting for a user.
            const auto cierre = qScopeGuard([d] {
                if (d->isVisible()) d->reject();
            });
            d->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(d));
            archivo = d->findChild<QLabel *>("archivo")->text();
            existia = QFile::exists(archivo);
            antes = lea();
            auto *t = d->findChild<QPlainTextEdit *>("texto");
            QVERIFY(t->toPlainText().contains("\"titulo\": \"Descripción\""));
            const QString bueno = t->toPlainText().replace("\"titulo\": \"Descripción\"", "\"titulo\": \"Detalle\"");
            t->setPlainText("xx" + bueno);
            t->setFocus();
            QTest::keyClick(t, Qt::Key_F2);
            QCOMPARE(dialogs->texts().size(), 1);
            QVERIFY(d->isVisible());
            QCOMPARE(QFile::exists(archivo), existia);
            QCOMPARE(lea(), antes);
            limpie_dialogos();
            t->setPlainText(bueno);
            QTest::keyClick(t, Qt::Key_F2);
            QVERIFY2(dialogs->texts().isEmpty(), qPrintable(dialogs->texts().join('|')));
            visto = true;
        });
        // "F3: Diseñar" is a button; the key has no action.
        w.findChild<QPushButton *>(QStringLiteral("disenar"))->click();
        QVERIFY(visto);
        QVERIFY(lea().contains("\"titulo\": \"Detalle\""));
        imp->id_factpro_imprimir = "1";
        TFimprfactpro otra;
        QTest::keyClick(&otra, Qt::Key_F2);
        QFile::remove(archivo);
        if (existia) {
            QFile f(archivo);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(antes) == antes.size());
        }
        QCOMPARE(corridas.size(), 1);
        QVERIFY(corridas[0].find("Detalle").page > 0);
        QCOMPARE(corridas[0].find("Descripción").page, 0);
    }
};

QTEST_MAIN(TstVentanasImportacion)
#include "tst_ventanasimportacion.moc"
