// Spreading a saved exit over assemblies on the demo company: the procedure's refusals of an
// unknown or annulled exit and of a range without assemblies, the component lines in the
// proportion of each assembly with whole or per-unit quantities, the exit annulled with its stock
// back and taken again by the assemblies, and the window.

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

    // A live exit of 10 ROL of A000002 and 1 GAL of A000003.
    void salida(int id)
    {
        const QString numero = QString::number(id).rightJustified(6, QLatin1Char('0'));
        env->companySql("INSERT INTO SALIDAS (SALI_ID, PREF_PRE, SALI_NUMERO, SALI_FECHA, BODE_COD, SALI_CONC, SALI_ANULADO) "
                        "VALUES (?, 'SA00', ?, '2026-11-10', '01', 'INSUMOS DE PRODUCCION', 'N')",
                        {id, numero});
        env->companySql("INSERT INTO SALIDAS_DETALLE (SALI_ID, SADE_ITEM, SADE_CODBAR, ARTI_COD, BODE_COD, SADE_CANT, SADE_UNIDAD, "
                        "SADE_FACTOR, SADE_COSTO, SADE_TOTAL) VALUES (?, 1, 'A000002', 'A000002', '01', 10, 'ROL', 1, 1000, 10000)",
                        {id});
        env->companySql("INSERT INTO SALIDAS_DETALLE (SALI_ID, SADE_ITEM, SADE_CODBAR, ARTI_COD, BODE_COD, SADE_CANT, SADE_UNIDAD, "
                        "SADE_FACTOR, SADE_COSTO, SADE_TOTAL) VALUES (?, 2, 'A000003', 'A000003', '01', 1, 'GAL', 1, 600, 600)",
                        {id});
    }
    double saldo(const char *arti)
    {
        return uno("SELECT EXBO_SALDO FROM EXISTENCIAS_BODEGA WHERE ARTI_COD = ? AND BODE_COD = '01'", {QLatin1String(arti)})
            .toDouble();
    }

private slots:
    void initTestCase()
    {
        abra_entorno(10, true);
        // Only this test's assemblies: the demo's go.
        env->companySql("DELETE FROM ENSAMBLES_DETALLE");
        env->companySql("DELETE FROM ENSAMBLES");
        env->companySql("INSERT INTO PREFIJOS (TIDO_COD, PREF_PRE, PREF_NOMBRE, PREF_AUTO, PREF_ACTUAL, PREF_IVAINC, PREF_ACTIVO, "
                        "SUCU_ID) VALUES (15, 'EM00', 'ENSAMBLES', 'N', '000001', 'N', 'S', 0)");
        salida(801);
        // Three assemblies of 1, 3 and 0 units in November, one of 5 in December.
        const struct
        {
            int id;
            const char *numero, *fecha;
            double cant;
        } e[] = {{901, "000001", "2026-11-05", 1},
                 {902, "000002", "2026-11-20", 3},
                 {904, "000004", "2026-11-25", 0},
                 {903, "000003", "2026-12-02", 5}};
        for (const auto &x : e)
            env->companySql("INSERT INTO ENSAMBLES (ENSA_ID, PREF_PRE, ENSA_NUMERO, ENSA_FECHA, ENSA_CANT, ENSA_FACTOR, ARTI_COD, "
                            "BODE_COD) VALUES (?, 'EM00', ?, ?, ?, 1, 'A000005', '01')",
                            {x.id, QLatin1String(x.numero), QDate::fromString(QLatin1String(x.fecha), Qt::ISODate), x.cant});
    }
    void init() { limpie_dialogos(); }
    void cleanupTestCase() { cierre_entorno(); }

    void refusals()
    {
        TRepSalidaEns r;
        QVERIFY(r.prefijos_ensamble.contains("EM00"));
        const QDate ini(2026, 11, 1), fin(2026, 11, 30);
        QVERIFY(!r.reparta("SA00", "999999", "EM00", ini, fin));
        QCOMPARE(dialogs->texts().size(), 1);
        QVERIFY2(dialogs->texts().value(0).contains("No se encuentra la salida SA00999999"), qPrintable(dialogs->texts().join('|')));
        // A range without assemblies: refused, the exit stays live.
        limpie_dialogos();
        QVERIFY(!r.reparta("SA00", "000801", "EM00", QDate(2026, 1, 1), QDate(2026, 1, 31)));
        QVERIFY(dialogs->texts().join(' ').contains("No hay ensambles del prefijo EM00 en el rango de fechas indicado."));
        QCOMPARE(uno("SELECT SALI_ANULADO FROM SALIDAS WHERE SALI_ID = 801").toString(), QString("N"));
        // Lines of one unit of product cannot go to an assembly of none.
        configure("INVENTARIO", "ENSAMBLES", "FORMACIONES CON CANTIDADES TOTALES", "NO");
        limpie_dialogos();
        QVERIFY(!FbConnection::guarded([&] {
            dm->Velmora.select("SELECT IDENS FROM REPARTE_SALIDA('SA00', '000801', 'EM00', '2026-11-21', '2026-11-30')");
        }));
        QVERIFY(dialogs->texts().join(' ').contains("no tienen cantidad"));
        QCOMPARE(uno("SELECT SALI_ANULADO FROM SALIDAS WHERE SALI_ID = 801").toString(), QString("N"));
        QCOMPARE(uno("SELECT COUNT(*) FROM ENSAMBLES_DETALLE").toInt(), 0);
    }

    // With whole quantities each assembly's line holds its share; with one unit of product's
    // quantities it holds the share divided by the units formed. Either way the goods the
    // annulled exit gives back leave again through the assemblies, once, and each product
    // enters at the value of its share.
    void spreadsAndAnnuls_data()
    {
        QTest::addColumn<QString>("totales");
        QTest::addColumn<int>("salida");
        QTest::addColumn<QList<QVariantList>>("lineas");
        QTest::newRow("whole quantities") << "SI" << 802
                                          << QList<QVariantList>{{901, "A000002", 2.5, 1000.0, 2500.0},
                                                                 {901, "A000003", 0.25, 600.0, 150.0},
                                                                 {902, "A000002", 7.5, 1000.0, 7500.0},
                                                                 {902, "A000003", 0.75, 600.0, 450.0}};
        QTest::newRow("one unit of product") << "NO" << 803
                                             << QList<QVariantList>{{901, "A000002", 2.5, 1000.0, 2500.0},
                                                                    {901, "A000003", 0.25, 600.0, 150.0},
                                                                    {902, "A000002", 2.5, 1000.0, 2500.0},
                                                                    {902, "A000003", 0.25, 600.0, 150.0}};
    }
    void spreadsAndAnnuls()
    {
        QFETCH(QString, totales);
        QFETCH(int, salida);
        QFETCH(QList<QVariantList>, lineas);
        configure("INVENTARIO", "ENSAMBLES", "FORMACIONES CON CANTIDADES TOTALES", totales);
        env->companySql("DELETE FROM ENSAMBLES_DETALLE");
        this->salida(salida);
        const QString numero = QString::number(salida).rightJustified(6, QLatin1Char('0'));
        const double rollos = saldo("A000002"), galones = saldo("A000003");

        TRepSalidaEns r;
        limpie_dialogos();
        QVERIFY(r.reparta("SA00", numero, "EM00", QDate(2026, 11, 1), QDate(2026, 11, 30)));
        QCOMPARE(r.ensambles(), 2);
        QVERIFY(dialogs->texts().isEmpty()); // no question, no message
        // One quarter and three quarters of each line, at its cost per base unit.
        QCOMPARE(dm->Velmora.select(
                     "SELECT ENSA_ID, ARTI_COD, ESDE_CANT, ESDE_COSTO, ESDE_TOTAL FROM ENSAMBLES_DETALLE ORDER BY ENSA_ID, ESDE_ITEM"),
                 lineas);
        QCOMPARE(uno("SELECT SALI_ANULADO FROM SALIDAS WHERE SALI_ID = ?", {salida}).toString(), QString("S"));
        QCOMPARE(saldo("A000002"), rollos);
        QCOMPARE(saldo("A000003"), galones);
        QCOMPARE(uno("SELECT CAST(SUM(MVAR_CANT * MVAR_COSTO) AS DOUBLE PRECISION) FROM MOVIMIENTO_ARTICULO "
                     "WHERE MVAR_TIPODOC = 15 AND MVAR_IDREF = 902 AND MVAR_ITEM = 0")
                     .toDouble(),
                 7950.0);
        // Annulled now: refused.
        limpie_dialogos();
        QVERIFY(!r.reparta("SA00", numero, "EM00", QDate(2026, 11, 1), QDate(2026, 11, 30)));
        QVERIFY(dialogs->texts().join(' ').contains("La salida SA00" + numero + QString::fromUtf8(" está anulada.")));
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
        QVERIFY(dialogs->texts().last().contains("No se encuentra la salida"));
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        // F5 on a live exit spreads it and closes the window without a word.
        Tfrepsalidaens v;
        v.show();
        v.numero->setText("000801");
        v.prefijo_ensambles->setCurrentText("EM00");
        v.inicial->setDate(QDate(2026, 11, 1));
        v.final_->setDate(QDate(2026, 11, 30));
        limpie_dialogos();
        QTest::keyClick(&v, Qt::Key_F5);
        QVERIFY(!v.isVisible());
        QVERIFY(dialogs->texts().isEmpty());
        QCOMPARE(uno("SELECT SALI_ANULADO FROM SALIDAS WHERE SALI_ID = 801").toString(), QString("S"));
    }
};

QTEST_MAIN(TstRepSalidaEns)
#include "tst_repsalidaens.moc"
