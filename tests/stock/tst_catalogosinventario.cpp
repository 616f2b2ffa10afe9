// The warehouse and frequent-concept catalogues and the production masters: a new warehouse's
// flags, a row without code dropped, groups numbered after the warehouse's highest item and
// written with F2 from the open groups panel, concepts numbered per document type, an empty
// concept dropped without a word, Esc writing nothing, and a save the database refuses keeping
// the window open with the edits; the masters are one window configured four times.

#include "tests/support/entorno.h"
#include "platform/clientdataset.h"
#include "platform/windowregistry.h"
#include "stock/catalogosinventario.h"
#include "stock/ui/bodegas.h"
#include "stock/ui/concfrec.h"
#include "stock/ui/maestrosproduccion.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPointer>
#include <QTableView>

class TstCatalogosInventario : public QObject, public EntornoDemo
{
    Q_OBJECT

    template <class W> static W *abierta(QPointer<W> &vivo)
    {
        auto *w = new W;
        w->setAttribute(Qt::WA_DeleteOnClose);
        vivo = w;
        w->show();
        return w;
    }
    static void escriba(ClientDataSet &ds, const QVariantMap &valores)
    {
        QVERIFY(ds.edit());
        for (auto it = valores.constBegin(); it != valores.constEnd(); ++it) ds.setValue(it.key(), it.value());
        QVERIFY(ds.post());
    }
    // The concept added in the window for the type chosen by its long name.
    static void concepto(TFConcfrec &w, const QString &tipo, const QString &texto, int esperado)
    {
        w.documento()->setCurrentIndex(w.documento()->findText(tipo));
        w.core().nuevo();
        QCOMPARE(w.core().ds().value("COFR_ITEM").toInt(), esperado);
        if (!texto.isEmpty()) escriba(w.core().ds(), {{"COFR_DESC", texto}});
    }
    static TfmaestroProduccion *abra(const QString &clase, QPointer<QWidget> &vivo)
    {
        auto *w = qobject_cast<TfmaestroProduccion *>(WindowRegistry::instance().create(clase));
        if (!w) return nullptr;
        w->setAttribute(Qt::WA_DeleteOnClose);
        vivo = w;
        w->show();
        return w;
    }
    QList<QVariantList> conceptos(int tipo)
    {
        return dm->Velmora.select("SELECT COFR_ITEM, COFR_DESC FROM CONCEPTOS_FRECUENTES WHERE TIDO_COD = ? ORDER BY COFR_ITEM",
                                  {tipo});
    }

private slots:
    void initTestCase() { abra_entorno(3); }
    void cleanupTestCase() { cierre_entorno(); }
    void init() { limpie_dialogos(); }

    void registeredForTheCaptureButtons()
    {
        QVERIFY(WindowRegistry::instance().contains("TFBodega"));
        QVERIFY(WindowRegistry::instance().contains("TFConcfrec"));
    }

    // A new warehouse with its flags, a row left without code dropped, two groups after item 4
    // numbered 5 and 6 (a third without group dropped), all written by F2 in the open panel.
    void warehouseAndGroupsSavedFromThePanel()
    {
        env->companySql("DELETE FROM BODEGA_GRUPOS");
        env->companySql("INSERT INTO BODEGA_GRUPOS (BODE_COD, BODG_ITEM, BODG_GRUPO) VALUES ('02', 4, '01')");
        QPointer<TFBodega> vivo;
        TFBodega *w = abierta(vivo);
        QCOMPARE(w->windowTitle(), QStringLiteral("Bodegas"));
        QCOMPARE(w->size(), QSize(534, 436));
        QCOMPARE(w->grilla()->property("nombre_archivo").toString(), QStringLiteral("CompProducto"));
        ClientDataSet &ds = w->core().ds();
        w->core().nuevo();
        w->core().nuevo(); // the first, still without a code, is dropped
        escriba(ds, {{"BODE_COD", "09"}, {"BODE_NOM", "NUEVA"}});
        w->core().nuevo(); // left without a code

        QVERIFY(ds.locate("BODE_COD", "02"));
        w->grilla()->setCurrentIndex(w->grilla()->model()->index(ds.recNo(), 1));
        QTest::keyClick(w->grilla(), Qt::Key_F5);
        QVERIFY(w->panel_grupos()->isVisible());
        ClientDataSet &g = w->bodegas().grupos();
        QList<int> items;
        for (const char *grupo : {"02", "03", ""}) {
            w->nuevo_grupo();
            items << g.value("BODG_ITEM").toInt();
            if (*grupo) escriba(g, {{"BODG_GRUPO", grupo}});
        }
        QCOMPARE(items, (QList<int>{5, 6, 7}));
        QTest::keyClick(w->grilla_grupos(), Qt::Key_F2);
        QTRY_VERIFY(vivo.isNull() || !vivo->isVisible());
        QCOMPARE(dialogs->texts(), QStringList());
        QCOMPARE(dm->Velmora.select("SELECT BODE_NOM, BODE_ACTIVA, BODE_LOTES, BODE_FACTURA, BODE_AUTO, BODE_PREDET "
                                    "FROM BODEGA WHERE BODE_COD = '09'"),
                 (QList<QVariantList>{{"NUEVA", "S", "S", "S", "N", "N"}}));
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM BODEGA WHERE BODE_COD IS NULL OR BODE_COD = ''").toInt(), 0);
        QCOMPARE(dm->Velmora.select("SELECT BODG_ITEM, BODG_GRUPO FROM BODEGA_GRUPOS WHERE BODE_COD = '02' ORDER BY 1"),
                 (QList<QVariantList>{{4, "01"}, {5, "02"}, {6, "03"}}));
    }

    void escWritesNothing()
    {
        const auto antes = dm->Velmora.select("SELECT BODE_COD, BODE_NOM FROM BODEGA ORDER BY 1");
        const auto grupos = dm->Velmora.select("SELECT BODE_COD, BODG_ITEM FROM BODEGA_GRUPOS ORDER BY 1, 2");
        {
            QPointer<TFBodega> vivo;
            TFBodega *w = abierta(vivo);
            ClientDataSet &ds = w->core().ds();
            for (int r = 0; r < 2; ++r) {
                ds.setRecNo(r);
                escriba(ds, {{"BODE_NOM", QStringLiteral("CAMBIADA %1").arg(r)}});
            }
            w->Grupos();
            w->nuevo_grupo();
            escriba(w->bodegas().grupos(), {{"BODG_GRUPO", "09"}});
            QTest::keyClick(w, Qt::Key_Escape);
            QTRY_VERIFY(vivo.isNull() || !vivo->isVisible());
        }
        {
            QPointer<TFConcfrec> vivo;
            TFConcfrec *w = abierta(vivo);
            concepto(*w, "Entrada de mercancía", "NO QUEDA", 4);
            QTest::keyClick(w, Qt::Key_Escape);
            QTRY_VERIFY(vivo.isNull() || !vivo->isVisible());
        }
        QCOMPARE(dm->Velmora.select("SELECT BODE_COD, BODE_NOM FROM BODEGA ORDER BY 1"), antes);
        QCOMPARE(dm->Velmora.select("SELECT BODE_COD, BODG_ITEM FROM BODEGA_GRUPOS ORDER BY 1, 2"), grupos);
        QCOMPARE(conceptos(11).size(), 3);
    }

    // None -> 1; highest 7 -> 8 and 9; each type after its own highest while switching back and
    // forth; an empty concept disappears without a message; F2 writes and closes.
    void conceptsNumberedPerType()
    {
        env->companySql("DELETE FROM CONCEPTOS_FRECUENTES WHERE TIDO_COD IN (14, 16)");
        env->companySql("INSERT INTO CONCEPTOS_FRECUENTES (TIDO_COD, COFR_ITEM, COFR_DESC) VALUES (16, 7, 'SIETE')");
        QPointer<TFConcfrec> vivo;
        TFConcfrec *w = abierta(vivo);
        QCOMPARE(w->windowTitle(), QStringLiteral("Conceptos frecuentes"));
        // The grid's "Guardar como..." proposes the concepts' own file name.
        QCOMPARE(w->findChild<QTableView *>()->property("nombre_archivo").toString(), QStringLiteral("Consecut"));
        QVERIFY(w->documento()->findText("Entrada de mercancía") >= 0);
        QCOMPARE(w->documento()->findText("Comprobante contable"), -1);
        concepto(*w, "Ajuste de existencias", "PRIMERO", 1);
        concepto(*w, "Desensamble", "OCHO", 8);
        concepto(*w, "Ajuste de existencias", "SEGUNDO", 2);
        concepto(*w, "Desensamble", "", 9); // left empty: dropped
        concepto(*w, "Desensamble", "DIEZ", 10); // the dropped row's number is not taken again
        int visibles = 0;
        for (int r = 0; r < w->grilla()->model()->rowCount(); ++r) visibles += w->grilla()->isRowHidden(r) ? 0 : 1;
        QCOMPARE(visibles, 3); // SIETE, OCHO, DIEZ
        QTest::keyClick(w->grilla(), Qt::Key_F2);
        QTRY_VERIFY(vivo.isNull() || !vivo->isVisible());
        QCOMPARE(dialogs->texts(), QStringList());
        QCOMPARE(conceptos(14), (QList<QVariantList>{{1, "PRIMERO"}, {2, "SEGUNDO"}}));
        QCOMPARE(conceptos(16), (QList<QVariantList>{{7, "SIETE"}, {8, "OCHO"}, {10, "DIEZ"}}));
    }

    // The picked columns show names where the warehouse stores codes: the branch, the user to
    // notify (a user of the company, from the general database), the groups and subgroups; the
    // sub-centres offered are those of the row's cost centre.
    void pickedColumnsByName()
    {
        env->companySql("UPDATE BODEGA SET SUCU_ID = 1, BODE_USUARIO = 'VENDEDOR', BODE_PROY = '02' WHERE BODE_COD = '02'");
        env->companySql("DELETE FROM BODEGA_GRUPOS WHERE BODE_COD = '02'");
        env->companySql("INSERT INTO BODEGA_GRUPOS (BODE_COD, BODG_ITEM, BODG_GRUPO, BODG_SUBG) "
                        "SELECT FIRST 1 '02', 1, GRUP_COD, SUBG_COD FROM SUBGRUPO ORDER BY GRUP_COD, SUBG_COD");
        QPointer<TFBodega> vivo;
        TFBodega *w = abierta(vivo);
        ClientDataSet &ds = w->core().ds();
        QVERIFY(ds.locate("BODE_COD", "02"));
        QAbstractItemModel *m = w->grilla()->model();
        const auto delegado = [](QTableView *t, int col) { return dynamic_cast<DelegadoCodigos *>(t->itemDelegateForColumn(col)); };
        const auto mostrado = [&](QTableView *t, int fila, int col) {
            return delegado(t, col) ? delegado(t, col)->texto(t->model()->index(fila, col)) : QString();
        };
        QCOMPARE(mostrado(w->grilla(), ds.recNo(), 4), dm->Velmora.scalar("SELECT SUCU_NOMBRE FROM SUCURSALES WHERE SUCU_ID = 1").toString());
        QCOMPARE(mostrado(w->grilla(), ds.recNo(), 5), QStringLiteral("CAROLINA RESTREPO"));
        QCOMPARE(m->index(ds.recNo(), 4).data(Qt::EditRole).toInt(), 1); // the number is what is kept
        QCOMPARE(delegado(w->grilla(), 3)->opciones(m->index(ds.recNo(), 3)).size(),
                 dm->Velmora.scalar("SELECT COUNT(*) FROM CENTROS WHERE PROY_COD = '02'").toInt());
        w->grilla()->setCurrentIndex(m->index(ds.recNo(), 1));
        w->Grupos();
        const ClientDataSet &g = w->bodegas().grupos();
        int fila = -1;
        for (int r = 0; r < g.recordCount(); ++r)
            if (g.rowValue(r, g.fieldIndex("BODE_COD")).toString() == QLatin1String("02")) fila = r;
        QVERIFY(fila >= 0);
        const QVariantList nombres = dm->Velmora.selectRow(
            "SELECT G.GRUP_NOM, S.SUBG_NOM FROM SUBGRUPO S JOIN GRUPO G ON G.GRUP_COD = S.GRUP_COD "
            "ORDER BY S.GRUP_COD, S.SUBG_COD ROWS 1");
        QCOMPARE(mostrado(w->grilla_grupos(), fila, 0), nombres.value(0).toString().trimmed());
        QCOMPARE(mostrado(w->grilla_grupos(), fila, 1), nombres.value(1).toString().trimmed());
        QTest::keyClick(w, Qt::Key_Escape);
        QTRY_VERIFY(vivo.isNull() || !vivo->isVisible());
    }

    // A title click orders this window's list, descending on a second click; with an unwritten
    // edit the list keeps its order and the edit.
    void titleClickOrdersThisList()
    {
        QPointer<TFBodega> vivo;
        TFBodega *w = abierta(vivo);
        ClientDataSet &ds = w->core().ds();
        const auto codigos = [&] {
            QStringList r;
            for (int i = 0; i < ds.recordCount(); ++i) r << ds.rowValue(i, ds.fieldIndex("BODE_COD")).toString();
            return r;
        };
        QStringList asc = codigos();
        std::sort(asc.begin(), asc.end());
        w->ordene(0);
        QCOMPARE(codigos(), asc);
        w->ordene(0);
        QStringList desc = asc;
        std::reverse(desc.begin(), desc.end());
        QCOMPARE(codigos(), desc);
        escriba(ds, {{"BODE_NOM", "EDITADA"}});
        w->ordene(1);
        QCOMPARE(codigos(), desc);
        QVERIFY(w->core().pendiente());
        QTest::keyClick(w, Qt::Key_Escape);
        QTRY_VERIFY(vivo.isNull() || !vivo->isVisible());
    }

    void enterMovesOnInTheConcepts()
    {
        QPointer<TFConcfrec> vivo;
        TFConcfrec *w = abierta(vivo);
        w->activateWindow();
        w->documento()->setFocus();
        QTest::keyClick(w->documento(), Qt::Key_Return);
        QVERIFY(!w->documento()->hasFocus());
        QVERIFY(w->isVisible());
        QTest::keyClick(w, Qt::Key_Escape);
    }

    // Rows another user wrote meanwhile make the database refuse the save: the error is said and
    // the window stays open with the edits, which a second F2 writes once the clash is gone.
    void refusedSaveKeepsTheEdits()
    {
        QPointer<TFBodega> bodega;
        TFBodega *b = abierta(bodega);
        b->core().nuevo();
        escriba(b->core().ds(), {{"BODE_COD", "77"}, {"BODE_NOM", "MIA"}});
        QPointer<TFConcfrec> concepto_;
        TFConcfrec *c = abierta(concepto_);
        concepto(*c, "Salida de mercancía", "MIO", conceptos(12).size() + 1);
        env->companySql("INSERT INTO BODEGA (BODE_COD, BODE_NOM) VALUES ('77', 'DE OTRO')");
        env->companySql("INSERT INTO CONCEPTOS_FRECUENTES (TIDO_COD, COFR_ITEM, COFR_DESC) VALUES (12, ?, 'DE OTRO')",
                        {conceptos(12).size() + 1});
        for (QWidget *w : {static_cast<QWidget *>(b), static_cast<QWidget *>(c)}) {
            limpie_dialogos();
            QTest::keyClick(w, Qt::Key_F2);
            QCOMPARE(dialogs->texts().size(), 1);
            QVERIFY(w->isVisible());
        }
        QVERIFY(b->core().pendiente());
        QVERIFY(c->core().pendiente());
        env->companySql("DELETE FROM BODEGA WHERE BODE_COD = '77'");
        env->companySql("DELETE FROM CONCEPTOS_FRECUENTES WHERE COFR_DESC = 'DE OTRO'");
        QTest::keyClick(b, Qt::Key_F2);
        QTest::keyClick(c, Qt::Key_F2);
        QTRY_VERIFY(bodega.isNull() || !bodega->isVisible());
        QTRY_VERIFY(concepto_.isNull() || !concepto_->isVisible());
        QCOMPARE(dm->Velmora.scalar("SELECT BODE_NOM FROM BODEGA WHERE BODE_COD = '77'").toString(), QStringLiteral("MIA"));
        QCOMPARE(conceptos(12).last().value(1).toString(), QStringLiteral("MIO"));
    }

    void fourMasters_data()
    {
        QTest::addColumn<QString>("clase");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QStringList>("titulos");
        QTest::addColumn<int>("margen"); // width margin of the centring
        QTest::newRow("operators") << "Tfoperarios" << "Operarios" << "ENSAMBLE_OPERARIO" << "ENOP_ID" << "ENOP_NOMBRE"
                                   << QStringList{"Cód", "Nombre"} << 135;
        QTest::newRow("machines") << "Tfmaquinas" << "Máquinas" << "ENSAMBLE_MAQUINA" << "ENMA_ID" << "ENMA_NOMBRE"
                                  << QStringList{"Cód.", "Máquina"} << 125;
        QTest::newRow("supervisors") << "Tfsupervisor" << "Supervisores" << "SUPERVISOR" << "SUPE_ID" << "SUPE_NOM"
                                     << QStringList{"Cód.", "Nombre"} << 125;
        QTest::newRow("shifts") << "Tfturnos" << "Turnos" << "ENSAMBLE_TURNO" << "ENSA_TURNO" << "ENSA_NOMBRE"
                                << QStringList{"Cód", "Nombre"} << 125;
    }
    // Each master: the demo rows listed; a new row without a code dropped; Esc writes nothing; F2
    // writes the new row and the deletion and closes.
    void fourMasters()
    {
        QFETCH(QString, clase);
        QFETCH(QString, titulo);
        QFETCH(QString, tabla);
        QFETCH(QString, codigo);
        QFETCH(QString, nombre);
        QFETCH(QStringList, titulos);
        QFETCH(int, margen);
        const QString sql = QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY 1").arg(codigo, nombre, tabla);
        const auto antes = dm->Velmora.select(sql);
        QVERIFY(antes.size() >= 2);
        {
            QPointer<QWidget> vivo;
            TfmaestroProduccion *w = abra(clase, vivo);
            QVERIFY(w);
            QCOMPARE(w->objectName(), clase);
            QCOMPARE(w->windowTitle(), titulo);
            QCOMPARE(w->size(), QSize(292, 350));
            QCOMPARE(w->property("margen_ancho").toInt(), margen);
            QAbstractItemModel *m = w->grilla()->model();
            QCOMPARE((QStringList{m->headerData(0, Qt::Horizontal).toString(), m->headerData(1, Qt::Horizontal).toString()}),
                     titulos);
            QCOMPARE(m->rowCount(), int(antes.size()));
            ClientDataSet &ds = w->core().ds();
            escriba(ds, {{nombre, "CAMBIADO"}});
            w->core().borre();
            QTest::keyClick(w->grilla(), Qt::Key_Escape);
            QTRY_VERIFY(vivo.isNull() || !vivo->isVisible());
        }
        QCOMPARE(dm->Velmora.select(sql), antes);
        {
            QPointer<QWidget> vivo;
            TfmaestroProduccion *w = abra(clase, vivo);
            ClientDataSet &ds = w->core().ds();
            w->core().nuevo();
            escriba(ds, {{nombre, "SIN CODIGO"}});
            w->core().nuevo(); // moving on drops the row without a code
            escriba(ds, {{codigo, 90}, {nombre, "NUEVO"}});
            QVERIFY(ds.locate(codigo, antes.first().value(0)));
            w->core().borre();
            QTest::keyClick(w->grilla(), Qt::Key_F2);
            QTRY_VERIFY(vivo.isNull() || !vivo->isVisible());
        }
        QCOMPARE(dialogs->texts(), QStringList());
        auto despues = antes.mid(1);
        despues.append({90, "NUEVO"});
        QCOMPARE(dm->Velmora.select(sql), despues);
    }

    // Another user wrote the same code meanwhile: the error is said, the window stays open with
    // the edit, and a second F2 writes it once the clash is gone.
    void refusedMasterSaveKeepsTheEdits()
    {
        QPointer<QWidget> vivo;
        TfmaestroProduccion *w = abra(QStringLiteral("Tfturnos"), vivo);
        w->core().nuevo();
        escriba(w->core().ds(), {{"ENSA_TURNO", 77}, {"ENSA_NOMBRE", "MIO"}});
        env->companySql("INSERT INTO ENSAMBLE_TURNO (ENSA_TURNO, ENSA_NOMBRE) VALUES (77, 'DE OTRO')");
        QTest::keyClick(w->grilla(), Qt::Key_F2);
        QCOMPARE(dialogs->texts().size(), 1);
        QVERIFY(w->isVisible());
        QVERIFY(w->core().pendiente());
        env->companySql("DELETE FROM ENSAMBLE_TURNO WHERE ENSA_TURNO = 77");
        QTest::keyClick(w->grilla(), Qt::Key_F2);
        QTRY_VERIFY(vivo.isNull() || !vivo->isVisible());
        QCOMPARE(dm->Velmora.scalar("SELECT ENSA_NOMBRE FROM ENSAMBLE_TURNO WHERE ENSA_TURNO = 77").toString(),
                 QStringLiteral("MIO"));
    }
};

QTEST_MAIN(TstCatalogosInventario)
#include "tst_catalogosinventario.moc"
