// The adjustment windows offscreen on the demo company: the capture's zone label per count mode,
// a blind count without previous stock or adjustment, the header fields an adjustment has not,
// and the view of a saved adjustment: a confirmed one read-only and printing with F2, the count
// columns hidden from a user without option 43; the automatic search of the article search.

#include "tests/support/entorno.h"
#include "platform/dbgrid.h"
#include "shell/principal.h"
#include "stock/ui/ajustes.h"
#include "stock/ui/buscarticulos.h"
#include "stock/ui/edtajuste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class TstVentanaAjuste : public QObject, public EntornoDemo
{
    Q_OBJECT

    int ajuste(const char *noajustar)
    {
        const int id = dm->Velmora.scalar("SELECT ID FROM CAMBIE_ID_AJUSTEINV").toInt();
        env->companySql("INSERT INTO AJUSTES (AJUS_ID, PREF_PRE, AJUS_NUMERO, BODE_COD, AJUS_FECHA, AJUS_NOAJUSTAR, AJUS_PASADA) "
                        "VALUES (?, '0000', ?, '01', ?, ?, 3)",
                        {id, QStringLiteral("8%1").arg(id, 5, 10, QLatin1Char('0')), dm->hoy(), QString::fromLatin1(noajustar)});
        env->companySql("INSERT INTO AJUSTES_DETALLE (AJUS_ID, AJUS_ITEM, BODE_COD, AJUS_EXANT, AJUS_EXNUE, AJUS_UNIDAD, AJUS_FACTOR, "
                        "ARTI_COD, AJUS_CODBAR) VALUES (?, 7, '01', 3, 2, 'DOC', 12, 'A000005', 'A000005')",
                        {id});
        return id;
    }

private slots:
    void initTestCase() { abra_entorno(10, true); }
    void init() { limpie_dialogos(); }
    void cleanupTestCase() { cierre_entorno(); }

    void captura_data()
    {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("anterior");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<bool>("visible");
        QTest::newRow("free zone, previous stock shown") << "NO" << "SI" << "Zona:" << true;
        QTest::newRow("stand, blind count") << "SI" << "NO" << "Stand:" << false;
        QTest::newRow("subgroup") << "SUBGRUPO" << "SI" << "SubGrupo:" << true;
    }
    void captura()
    {
        QFETCH(QString, modo);
        QFETCH(QString, anterior);
        configure("INVENTARIO", "AJUSTES", "HACER AJUSTES POR CONTEO FISICO POR STAND", modo);
        configure("INVENTARIO", "AJUSTES", "VER EXISTENCIA ANTERIOR AL HACER AJUSTES DE INVENTARIO", anterior);
        Tfajustes w;
        w.show();
        QVERIFY(!w.cerrando());
        QTEST(w.rotulo_zona()->text(), "rotulo");
        QFETCH(bool, visible);
        QCOMPARE(w.columna("AJUS_EXANT") >= 0, visible);
        QCOMPARE(w.columna("AJUSTE") >= 0, visible);
        QVERIFY(w.columna("AJUS_EXNUE") >= 0);
        // No third party, taxes or reference on an adjustment.
        QVERIFY(!w.findChild<QLineEdit *>("nomTercero")->isVisible());
        for (QCheckBox *c : w.findChildren<QCheckBox *>()) QVERIFY(c->text() != "Imptos incluídos" || !c->isVisible());
        QCOMPARE(w.pasada()->currentText(), QString("Unica"));
        QVERIFY(w.sin_confirmar()->isChecked() && w.sin_confirmar()->isEnabled());
        // Choosing the first count makes the adjustment unconfirmed for good.
        w.pasada()->setCurrentIndex(0);
        QVERIFY(!w.sin_confirmar()->isEnabled());
        configure("INVENTARIO", "AJUSTES", "VER EXISTENCIA ANTERIOR AL HACER AJUSTES DE INVENTARIO", "SI");
        configure("INVENTARIO", "AJUSTES", "HACER AJUSTES POR CONTEO FISICO POR STAND", "NO");
    }

    void vistaConfirmada()
    {
        fdminv->id_ajuste() = QString::number(ajuste("N"));
        Tfedtajuste w;
        w.show();
        QVERIFY(!w.cerrando());
        QCOMPARE(w.boton_grabar()->text(), QString("F2: Imprime"));
        QVERIFY(!w.sin_confirmar()->isEnabled());
        QCOMPARE(w.grilla()->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(w.texto_pie("AJUSTE").contains("21"));
        QVERIFY(w.auditoria()->text().startsWith("Registro: "));
    }

    void vistaSinOpcion43()
    {
        const int id = ajuste("S");
        principal->es_administrador = false;
        env->companySql("DELETE FROM ACCESO_USUARIO WHERE USER_COD = 'ADMIN' AND ACUS_MODULO = 'INVENTARIO' AND ACUS_OPCION = 43");
        env->companySql("UPDATE OR INSERT INTO ACCESO_USUARIO (USER_COD, ACUS_MODULO, ACUS_OPCION, ACUS_SI) "
                        "VALUES ('ADMIN', 'INVENTARIO', 41, 'S') MATCHING (USER_COD, ACUS_MODULO, ACUS_OPCION)");
        fdminv->id_ajuste() = QString::number(id);
        Tfedtajuste w;
        w.show();
        QVERIFY(!w.cerrando());
        QCOMPARE(w.columna("AJUS_EXNUE"), -1);
        QCOMPARE(w.columna("EXNUEVA"), -1);
        QVERIFY(w.columna("AJUS_EXANT") >= 0);
        QVERIFY(!w.sin_confirmar()->isEnabled());
        QCOMPARE(w.boton_grabar()->text(), QString("F2: Grabar"));
        principal->es_administrador = true;
    }

    // The automatic search of the adjustment's article search: two characters never search; a
    // third searches once, a second after the last keystroke.
    void busquedaAutomatica()
    {
        configure("INVENTARIO", "ARTICULOS", "BUSCAR AUTOMATICAMENTE AL DIGITAR TEXTO A BUSCAR", "SI");
        TFBuscarticulos w;
        w.show();
        QTest::keyClicks(w.texto(), "re");
        QTest::qWait(1300);
        QCOMPARE(w.busquedas(), 0);
        QTest::keyClicks(w.texto(), "f");
        QTest::qWait(500);
        QCOMPARE(w.busquedas(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(w.busquedas(), 1, 3000);
        QVERIFY(w.grilla()->model()->rowCount() > 0);
        configure("INVENTARIO", "ARTICULOS", "BUSCAR AUTOMATICAMENTE AL DIGITAR TEXTO A BUSCAR", "NO");
    }
};

QTEST_MAIN(TstVentanaAjuste)
#include "tst_ventanaajuste.moc"
