// Spreading a saved exit over assemblies on the demo company: the question, the refusals of an
// unknown or annulled exit and of a range without assemblies, the component lines in the
// proportion of each assembly, the exit annulled with its stock back, and the window.

#include "tests/support/entorno.h"
#include "platform/campodigitado.h"
#include "platform/fbconnection.h"
#include "stock/repsalidaens.h"
#include "stock/ui/repsalidaens.h"

#include <QComboBox>
#include <QLabel>
#include <QtTest>

class TstRepSalidaEns : public QObject, public EntornoDemo
{
    Q_OBJECT

    QVariant uno(const QString &sql, const QVariantList &p = {}) { return dm->Velmora.scalar(sql, p); }

private slots:
    void initTestCase()
    {
        abra_entorno(10, true);
        // The spreading writes each assembly's whole quantities of the exit's articles.
        configure("INVENTARIO", "ENSAMBLES", "FORMACIONES CON CANTIDADES TOTALES", "SI");
        env->companySql("INSERT INTO PREFIJOS (TIDO_COD, PREF_PRE, PREF_NOMBRE, PREF_AUTO, PREF_ACTUAL, PREF_IVAINC, PREF_ACTIVO, "
                        "SUCU_ID) VALUES (15, 'EM00', 'ENSAMBLES', 'N', '000001', 'N', 'S', 0)");
        env->companySql("INSERT INTO SALIDAS (SALI_ID, PREF_PRE, SALI_NUMERO, SALI_FECHA, BODE_COD, SALI_CONC, SALI_ANULADO) "
                        "VALUES (801, 'SA00', '000801', '2026-11-10', '01', 'INSUMOS DE PRODUCCION', 'N')");
        env->companySql("INSERT INTO SALIDAS_DETALLE (SALI_ID, SADE_ITEM, SADE_CODBAR, ARTI_COD, BODE_COD, SADE_CANT, SADE_UNIDAD, "
                        "SADE_FACTOR, SADE_COSTO, SADE_TOTAL) VALUES (801, 1, 'A000002', 'A000002', '01', 10, 'ROL', 1, 1000, 10000)");
        env->companySql("INSERT INTO SALIDAS_DETALLE (SALI_ID, SADE_ITEM, SADE_CODBAR, ARTI_COD, BODE_COD, SADE_CANT, SADE_UNIDAD, "
                        "SADE_FACTOR, SADE_COSTO, SADE_TOTAL) VALUES (801, 2, 'A000003', 'A000003', '01', 1, 'GAL', 1, 600, 600)");
        const struct
        {
            int id;
            const char *numero, *fecha;
            double cant;
        } e[] = {{901, "000001", "2026-11-05", 1}, {902, "000002", "2026-11-20", 3}, {903, "000003", "2026-12-02", 5}};
        for (const auto &x : e)
            env->companySql("INSERT INTO ENSAMBLES (ENSA_ID, PREF_PRE, ENSA_NUMERO, ENSA_FECHA, ENSA_CANT, ENSA_FACTOR, ARTI_COD, "
                            "BODE_COD) VALUES (?, 'EM00', ?, ?, ?, 1, 'A000005', '01')",
                            {x.id, QLatin1String(x.numero), QDate::fromString(QLatin1String(x.fecha), Qt::ISODate), x.cant});
    }
    void init() { limpie_dialogos(); }
    void cleanupTestCase() { cierre_entorno(); }

    void spreadsAndAnnuls()
    {
        TRepSalidaEns r;
        QVERIFY(r.prefijos_ensamble.contains("EM00"));
        const QDate ini(2026, 11, 1), fin(2026, 11, 30);
        QVERIFY(!r.reparta("SA00", "999999", "EM00", ini, fin));
        QCOMPARE(dialogs->texts(), QStringList{"No se encuentra la salida SA00999999"});
        // Declined: nothing changes.
        limpie_dialogos();
        dialogs->answers = {DialogService::No};
        QVERIFY(!r.reparta("SA00", "000801", "EM00", ini, fin));
        QCOMPARE(uno("SELECT COUNT(*) FROM ENSAMBLES_DETALLE").toInt(), 0);
        // A range without assemblies is refused before anything is asked; the exit stays live.
        limpie_dialogos();
        QVERIFY(!r.reparta("SA00", "000801", "EM00", QDate(2026, 1, 1), QDate(2026, 1, 31)));
        QCOMPARE(dialogs->texts(), QStringList{"No hay ensambles del prefijo EM00 en el rango de fechas indicado."});
        QCOMPARE(uno("SELECT SALI_ANULADO FROM SALIDAS WHERE SALI_ID = 801").toString(), QString("N"));
        // The procedure refuses it too, and nothing is changed then.
        QVERIFY(!FbConnection::guarded([&] {
            dm->Velmora.select("SELECT IDENS FROM REPARTE_SALIDA('SA00', '000801', 'EM00', '2026-01-01', '2026-01-31')");
        }));
        QCOMPARE(uno("SELECT SALI_ANULADO FROM SALIDAS WHERE SALI_ID = 801").toString(), QString("N"));
        limpie_dialogos();

        const double saldo = uno("SELECT EXBO_SALDO FROM EXISTENCIAS_BODEGA WHERE ARTI_COD = 'A000002' AND BODE_COD = '01'").toDouble();
        limpie_dialogos();
        dialogs->answers = {DialogService::Yes};
        QVERIFY(r.reparta("SA00", "000801", "EM00", ini, fin));
        QCOMPARE(r.ensambles(), 2);
        QVERIFY(dialogs->texts().last().startsWith(QString::fromUtf8("La salida SA00000801 se repartió en 2 ensambles")));
        // One quarter and three quarters of each line, at its cost per base unit.
        const auto lineas = dm->Velmora.select(
            "SELECT ENSA_ID, ARTI_COD, ESDE_CANT, ESDE_COSTO, ESDE_TOTAL FROM ENSAMBLES_DETALLE ORDER BY ENSA_ID, ESDE_ITEM");
        QCOMPARE(lineas, (QList<QVariantList>{{901, "A000002", 2.5, 1000.0, 2500.0},
                                              {901, "A000003", 0.25, 600.0, 150.0},
                                              {902, "A000002", 7.5, 1000.0, 7500.0},
                                              {902, "A000003", 0.75, 600.0, 450.0}}));
        QCOMPARE(uno("SELECT SALI_ANULADO FROM SALIDAS WHERE SALI_ID = 801").toString(), QString("S"));
        // The exit's goods now leave through the assemblies: the annulled exit gives them back and
        // the assemblies' lines take them again.
        QCOMPARE(uno("SELECT EXBO_SALDO FROM EXISTENCIAS_BODEGA WHERE ARTI_COD = 'A000002' AND BODE_COD = '01'").toDouble(),
                 saldo);
        // Annulled now: refused.
        limpie_dialogos();
        QVERIFY(!r.reparta("SA00", "000801", "EM00", ini, fin));
        QCOMPARE(dialogs->texts(), QStringList{QString::fromUtf8("La salida SA00000801 está anulada.")});
    }

    void window()
    {
        Tfrepsalidaens w;
        w.show();
        QCOMPARE(w.size(), QSize(331, 267));
        const QDate hoy = dm->hoy();
        QCOMPARE(w.inicial->date(), QDate(hoy.year(), hoy.month(), 1));
        QCOMPARE(w.final_->date(), QDate(hoy.year(), hoy.month(), hoy.daysInMonth()));
        QVERIFY(w.prefijo_ensambles->findText("EM00") >= 0);
        QVERIFY(w.prefijo_salida->findText("SA00") >= 0);
        QVERIFY(!w.aviso->isVisible());
        // F5 on an unknown exit: its message, the window stays.
        w.numero->setText("777777");
        QTest::keyClick(&w, Qt::Key_F5);
        QVERIFY(w.isVisible());
        QVERIFY(dialogs->texts().last().startsWith("No se encuentra la salida"));
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }
};

QTEST_MAIN(TstRepSalidaEns)
#include "tst_repsalidaens.moc"
