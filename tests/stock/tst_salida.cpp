// The stock exit on the demo company: the line amounts of its four tax cases, the stock check
// over every line of an article, and on the database the stock and average cost after the save
// and after the annulment, and the voucher the save posts on both books.

#include "tests/support/entorno.h"
#include "catalog/dmart.h"
#include "platform/fbconnection.h"
#include "platform/fbobservador.h"
#include "platform/rounding.h"
#include "shell/dm.h"
#include "stock/grabacion.h"
#include "stock/lineas.h"
#include "stock/salida.h"
#include "stock/vistadocumento.h"
#include "platform/dialogservice.h"

#include <QDir>
#include <QFile>
#include <QtTest>

class TstSalida : public QObject, public EntornoDemo
{
    Q_OBJECT

    QVariant uno(const QString &sql, const QVariantList &p = {}) { return dm->Velmora.scalar(sql, p); }
    double saldo(const char *a, const char *b = "01")
    {
        return uno("SELECT COALESCE(SUM(EXBO_SALDO), 0) FROM EXISTENCIAS_BODEGA WHERE ARTI_COD = ? AND BODE_COD = ?",
                   {QString::fromLatin1(a), QString::fromLatin1(b)})
            .toDouble();
    }
    double promedio(const char *a)
    {
        return uno("SELECT EXAR_COSPRO FROM EXISTENCIAS_ARTICULO WHERE ARTI_COD = ?", {QString::fromLatin1(a)}).toDouble();
    }

    std::unique_ptr<VentanasAnotadas> ventanas;

private slots:
    void initTestCase()
    {
        ventanas = std::make_unique<VentanasAnotadas>();
        abra_entorno(10, true);
        // The stock company: a second company database, made from this one before any exit.
        QVERIFY(QDir().mkpath(env->location() + "/datos/02"));
        QVERIFY(QFile::copy(env->companyDb("01"), env->companyDb("02")));
        configure("INVENTARIO", "ARTICULOS", "NOMBRE DE USUARIO PARA REPLICACION DE ARTICULOS", "SYSDBA");
        configure("INVENTARIO", "ARTICULOS", "CLAVE DE USUARIO PARA REPLICACION DE ARTICULOS", "masterkey");
    }
    void cleanupTestCase()
    {
        cierre_entorno();
        ventanas.reset();
    }

    // Q = 2 boxes of F = 12 at C = 1,000 a box, P = 19 %, K = 50 a unit: the consumption tax
    // counts Q × K × F in every case.
    void amounts_data()
    {
        QTest::addColumn<bool>("incluidos");
        QTest::addColumn<bool>("enCosto");
        QTest::addColumn<double>("iva");
        QTest::addColumn<double>("total");
        // T = 2,000; Q × K × F = 1,200.
        QTest::newRow("incluidos, consumo en el costo") << true << true << 127.7311 << 2000.0;
        QTest::newRow("incluidos, consumo aparte") << true << false << 319.3277 << 3200.0;
        QTest::newRow("sin impuestos, consumo en el costo") << false << true << 152.0 << 2152.0;
        QTest::newRow("sin impuestos, consumo aparte") << false << false << 380.0 << 3580.0;
    }
    void amounts()
    {
        QFETCH(bool, incluidos);
        QFETCH(bool, enCosto);
        QFETCH(double, iva);
        QFETCH(double, total);
        ImportesLinea::Datos d;
        d.cantidad = 2;
        d.costo = 1000;
        d.iva = 19;
        d.consumo = 50;
        d.factor = 12;
        d.impuestos_incluidos = incluidos;
        d.consumo_en_costo = enCosto;
        const ImportesLinea r = ImportesLinea::calcule(VarianteImportes::Salida, d);
        QCOMPARE(r.iva, iva);
        QCOMPARE(r.total, total);
    }

    void saveMovesStockAndAnnulmentReturnsIt()
    {
        configure("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE", "PROHIBIR");
        // Goods bought yesterday, so the article has stock and an average to leave at.
        env->companySql("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, MVAR_FECHA, MVAR_TIPODOC, MVAR_IDREF, MVAR_ITEM, "
                        "MVAR_CANT, MVAR_COSTO, MVAR_COSTONIIF) VALUES ('A000001', '01', ?, 11, 9901, 1, 10, 2000, 2000)",
                        {dm->hoy().addDays(-1)});
        const double s0 = saldo("A000001"), c0 = promedio("A000001");
        QVERIFY(s0 >= 2);
        TSalida s;
        QVERIFY(s.abra());
        s.doc.aplique_prefijo("SA00");
        s.doc.asigne("SALI_CONC", "CONSUMO INTERNO");
        TEdicionLineas &l = s.lineas;
        QVERIFY(l.inserte());
        QVERIFY(l.asigne("SADE_CODBAR", "A000001"));
        // The exit leaves at the average cost.
        QCOMPARE(l.linea.value("SADE_COSTO").toDouble(), TfdmArt::fijo4(fdmart->costo_promedio("A000001", "UND", fdm->hoy())));
        QVERIFY(l.asigne("SADE_CANT", s0 - 1));
        QVERIFY(l.poste());
        // A second line of the article is checked with the first one's units: 2 more is too many.
        QVERIFY(l.inserte());
        QVERIFY(l.asigne("SADE_CODBAR", "A000001"));
        limpie_dialogos();
        QVERIFY(!l.asigne("SADE_CANT", 2.0));
        QCOMPARE(l.linea.value("SADE_CANT").toDouble(), 0.0);
        QVERIFY(!dialogs->texts().isEmpty());
        QVERIFY(l.asigne("SADE_CANT", 1.0));
        QVERIFY(l.poste());
        QCOMPARE(s.unidades_articulo("A000001"), s0);

        const qint64 marca = uno("SELECT MAX(MVAR_CONS) FROM MOVIMIENTO_ARTICULO").toLongLong();
        auto g = grabacion_salida(s.doc, s.reglas);
        ventanas->abiertas.clear();
        QVERIFY(g->grabe());
        const int id = g->id();
        QVERIFY(id > 0);
        QCOMPARE(ventanas->abiertas, QStringList{QStringLiteral("Tfimprsalida")}); // the print form, waited for
        QCOMPARE(saldo("A000001"), 0.0);
        QCOMPARE(uno("SELECT SUM(MVAR_CANT) FROM MOVIMIENTO_ARTICULO WHERE MVAR_TIPODOC = 12 AND MVAR_IDREF = ? AND "
                     "MVAR_CONS > ?",
                     {id, marca})
                     .toDouble(),
                 -s0);
        QCOMPARE(s.doc.num_lineas(), 0); // the next exit is ready
        // The voucher credits the inventory and debits the cost at the average, on both books.
        const int consec =
            uno("SELECT MAX(ENCO_CONSEC) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 12 AND ENCO_IDREF = ?", {id}).toInt();
        QVERIFY2(consec > 0, "no voucher");
        // The exit's lines keep their cost to the cent; the average may carry four decimals.
        const double valor = qRound64(s0 * (qRound64(c0 * 100) / 100.0) * 100) / 100.0;
        for (const char *t : {"COMPROBANTE_DETALLE", "COMPROBANTE_DETALLE_NIIF"}) {
            const auto filas = dm->Velmora.select(
                QStringLiteral("SELECT CUEN_COD, SUM(CODE_DEBITO), SUM(CODE_CREDITO) FROM %1 WHERE ENCO_CONSEC = ? GROUP BY "
                               "CUEN_COD ORDER BY CUEN_COD")
                    .arg(t),
                {consec});
            QCOMPARE(filas, (QList<QVariantList>{{"143505", 0.0, valor}, {"613505", valor, 0.0}}));
        }
        QCOMPARE(s.doc.valor("PREF_PRE").toString(), QStringLiteral("SA00"));

        // Annulled, the goods are back and the average is what it was.
        env->companySql("UPDATE SALIDAS SET SALI_ANULADO = 'S' WHERE SALI_ID = ?", {id});
        QCOMPARE(saldo("A000001"), s0);
        QCOMPARE(promedio("A000001"), c0);
        configure("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE", "AVISAR");
    }

    // The save counts the stock of every article and warehouse once more: goods another
    // workstation took after the lines were typed stop it on the article's first line, with
    // nothing written. An exit without lines says so, in the words the transfer uses too.
    void saveChecksStockAgain()
    {
        configure("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE", "PROHIBIR");
        env->companySql("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, MVAR_FECHA, MVAR_TIPODOC, MVAR_IDREF, MVAR_ITEM, "
                        "MVAR_CANT, MVAR_COSTO, MVAR_COSTONIIF) VALUES ('A000001', '01', ?, 11, 9903, 1, 4, 2000, 2000)",
                        {dm->hoy().addDays(-1)});
        const double s0 = saldo("A000001");
        QVERIFY(s0 >= 4);
        TSalida s;
        QVERIFY(s.abra());
        limpie_dialogos();
        QVERIFY(!grabacion_salida(s.doc, s.reglas)->grabe());
        QCOMPARE(dialogs->texts(), QStringList{"Debe incluir al menos un item en la entrada."});

        TEdicionLineas &l = s.lineas;
        for (double q : {s0 - 2, 2.0}) {
            QVERIFY(l.inserte());
            QVERIFY(l.asigne("SADE_CODBAR", "A000001"));
            QVERIFY(l.asigne("SADE_CANT", q));
            QVERIFY(l.poste());
        }
        env->companySql("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, MVAR_FECHA, MVAR_TIPODOC, MVAR_IDREF, MVAR_ITEM, "
                        "MVAR_CANT, MVAR_COSTO, MVAR_COSTONIIF) VALUES ('A000001', '01', ?, 12, 9903, 1, -1, 2000, 2000)",
                        {dm->hoy().addDays(-1)});
        const int antes = uno("SELECT COUNT(*) FROM SALIDAS").toInt();
        limpie_dialogos();
        s.doc.fila_senalada = -1;
        QVERIFY(!grabacion_salida(s.doc, s.reglas)->grabe());
        QVERIFY(!dialogs->texts().isEmpty());
        QCOMPARE(s.doc.fila_senalada, 0);
        QCOMPARE(s.doc.num_lineas(), 2);
        QCOMPARE(uno("SELECT COUNT(*) FROM SALIDAS").toInt(), antes);
        QCOMPARE(saldo("A000001"), s0 - 1);
        configure("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE", "AVISAR");
    }

    // A line's warehouse the user cannot use is refused as such and the header's comes back.
    void foreignWarehouseTakesTheHeaders()
    {
        TSalida s;
        QVERIFY(s.abra());
        QVERIFY(s.doc.existe_bodega("02"));
        s.doc.asigne("BODE_COD", "01");
        TEdicionLineas &l = s.lineas;
        QVERIFY(l.inserte());
        QVERIFY(l.asigne("SADE_CODBAR", "A000001"));
        QVERIFY(l.asigne("BODE_COD", "02"));
        limpie_dialogos();
        QVERIFY(!l.asigne("BODE_COD", "ZZ"));
        QCOMPARE(dialogs->texts(), QStringList{"La bodega indicada no existe o no esta disponible para el usuario."});
        QCOMPARE(l.linea.value("BODE_COD").toString(), QStringLiteral("01"));
        l.cancele();
    }

    // A line moved to another warehouse is checked against that warehouse's stock on its own:
    // the article's lines left in the first warehouse do not count there.
    void lineMovedToAnotherWarehouse()
    {
        configure("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE", "PROHIBIR");
        const auto ponga = [&](const char *bodega, double cuanto, int ref) {
            const double falta = cuanto - saldo("A000001", bodega);
            if (falta > 0)
                env->companySql("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, MVAR_FECHA, MVAR_TIPODOC, MVAR_IDREF, "
                                "MVAR_ITEM, MVAR_CANT, MVAR_COSTO, MVAR_COSTONIIF) VALUES ('A000001', ?, ?, 11, ?, 1, ?, 2000, 2000)",
                                {QString::fromLatin1(bodega), dm->hoy().addDays(-1), ref, falta});
        };
        ponga("01", 4, 9904);
        ponga("02", 3, 9905);
        QVERIFY(saldo("A000001", "02") < 5);
        TSalida s;
        QVERIFY(s.abra());
        s.doc.asigne("BODE_COD", "01");
        TEdicionLineas &l = s.lineas;
        for (int i = 0; i < 2; ++i) {
            QVERIFY(l.inserte());
            QVERIFY(l.asigne("SADE_CODBAR", "A000001"));
            QVERIFY(l.asigne("SADE_CANT", 2.0));
            if (i == 0) QVERIFY(l.poste());
        }
        limpie_dialogos();
        QVERIFY(l.asigne("BODE_COD", "02"));
        QCOMPARE(l.linea.value("SADE_CANT").toDouble(), 2.0);
        QVERIFY(dialogs->texts().isEmpty());
        l.cancele();
        configure("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE", "AVISAR");
    }

    // A refused stock check says where the user corrects it: a refused quantity or warehouse at
    // the unit, a refused unit at the quantity.
    void refusalNamesTheCellToCorrect_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("cursor");
        QTest::newRow("warehouse") << "BODE_COD" << "SADE_UNIDAD";
        QTest::newRow("quantity") << "SADE_CANT" << "SADE_UNIDAD";
        QTest::newRow("unit") << "SADE_UNIDAD" << "SADE_CANT";
    }
    void refusalNamesTheCellToCorrect()
    {
        QFETCH(QString, campo);
        QFETCH(QString, cursor);
        configure("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE", "PROHIBIR");
        // Warehouse 01 holds more than 02 and at least one unit.
        const double en02 = std::max(0.0, saldo("A000001", "02"));
        const double falta = en02 + 2 - saldo("A000001", "01");
        if (falta > 0)
            env->companySql("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, MVAR_FECHA, MVAR_TIPODOC, MVAR_IDREF, "
                            "MVAR_ITEM, MVAR_CANT, MVAR_COSTO, MVAR_COSTONIIF) VALUES ('A000001', '01', ?, 11, 9906, 1, ?, 2000, 2000)",
                            {dm->hoy().addDays(-1), falta});
        const double en01 = saldo("A000001", "01");
        TSalida s;
        QVERIFY(s.abra());
        s.doc.asigne("BODE_COD", "01");
        TEdicionLineas &l = s.lineas;
        QVERIFY(l.inserte());
        QVERIFY(l.asigne("SADE_CODBAR", "A000001"));
        // A quantity 01 lets leave; in boxes of 12 it is more than 01 holds.
        const double q = campo == "BODE_COD" ? std::floor(en02) + 1 : std::floor(en01 / 12) + 1;
        QVERIFY(l.asigne("SADE_CANT", q));
        QVERIFY(l.columna_cursor.isEmpty());
        limpie_dialogos();
        const QVariant valor = campo == "BODE_COD" ? QVariant("02") : campo == "SADE_UNIDAD" ? QVariant("CAJ") : QVariant(en01 + 1);
        QVERIFY(!l.asigne(campo, valor));
        QCOMPARE(l.linea.value("SADE_CANT").toDouble(), 0.0);
        QCOMPARE(l.columna_cursor, cursor);
        l.cancele();
        configure("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE", "AVISAR");
    }

    // 2 boxes of 12 and 5 units of one article leave 29 base units: the second line is checked
    // with the first one's, in its own unit.
    void boxesAndUnitsCountTogether()
    {
        configure("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE", "PROHIBIR");
        const double falta = 29 - saldo("A000001");
        if (falta != 0)
            env->companySql("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, MVAR_FECHA, MVAR_TIPODOC, MVAR_IDREF, "
                            "MVAR_ITEM, MVAR_CANT, MVAR_COSTO, MVAR_COSTONIIF) VALUES ('A000001', '01', ?, 11, 9902, 1, ?, 2000, 2000)",
                            {dm->hoy().addDays(-1), falta});
        QCOMPARE(saldo("A000001"), 29.0);
        TSalida s;
        QVERIFY(s.abra());
        TEdicionLineas &l = s.lineas;
        QVERIFY(l.inserte());
        QVERIFY(l.asigne("SADE_CODBAR", "A000001"));
        QVERIFY(l.asigne("SADE_UNIDAD", "CAJ"));
        QCOMPARE(l.linea.value("SADE_FACTOR").toDouble(), 12.0);
        QVERIFY(l.asigne("SADE_CANT", 2.0));
        QVERIFY(l.poste());
        QVERIFY(l.inserte());
        QVERIFY(l.asigne("SADE_CODBAR", "A000001"));
        QVERIFY(l.asigne("SADE_CANT", 5.0));
        QCOMPARE(s.unidades_articulo("A000001"), 29.0);
        limpie_dialogos();
        QVERIFY(!l.asigne("SADE_CANT", 6.0)); // 30 base units
        QCOMPARE(l.linea.value("SADE_CANT").toDouble(), 0.0);
        QVERIFY(!dialogs->texts().isEmpty());
        l.cancele();
        configure("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE", "AVISAR");
    }

    // Scanning: each code is a line of 1; a code the stock refuses, or a quantity typed over a
    // scanned line that the stock refuses, drops that line and a new empty one waits first.
    void scanningRefusalDropsTheLine()
    {
        configure("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE", "PROHIBIR");
        configure("INVENTARIO", "SALIDAS", "CAPTURAR SOLO CÓDIGOS DE BARRAS", "SI");
        const double falta = 2 - saldo("A000001");
        if (falta != 0)
            env->companySql("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, MVAR_FECHA, MVAR_TIPODOC, MVAR_IDREF, "
                            "MVAR_ITEM, MVAR_CANT, MVAR_COSTO, MVAR_COSTONIIF) VALUES ('A000001', '01', ?, 11, 9907, 1, ?, 2000, 2000)",
                            {dm->hoy().addDays(-1), falta});
        TSalida s;
        QVERIFY(s.config.solo_barras);
        QVERIFY(s.abra());
        s.doc.asigne("BODE_COD", "01");
        TEdicionLineas &l = s.lineas;
        const auto escaneadas = [&s] {
            int n = 0;
            for (const QVariantMap &x : s.doc.lineas())
                if (x.value("ARTI_COD").toString() == "A000001" && x.value("SADE_CANT").toDouble() == 1) ++n;
            return n;
        };
        const auto espera_codigo = [&l] {
            return l.arriba() && l.linea.value("ARTI_COD").toString().isEmpty() && l.linea.value("SADE_CANT").toDouble() == 0;
        };
        QVERIFY(l.inserte(true));
        for (int i = 0; i < 2; ++i) {
            QVERIFY(l.asigne("SADE_CODBAR", "A000001"));
            QVERIFY(espera_codigo());
        }
        QCOMPARE(escaneadas(), 2);
        QVERIFY(!l.asigne("SADE_CODBAR", "A000001")); // a third unit is more than 01 holds
        QVERIFY(espera_codigo());
        QCOMPARE(l.columna_cursor, QString("SADE_CODBAR"));
        QCOMPARE(escaneadas(), 2);
        int fila = -1;
        for (int i = 0; i < s.doc.num_lineas(); ++i)
            if (s.doc.linea(i).value("ARTI_COD").toString() == "A000001") fila = i;
        QVERIFY(fila >= 0);
        QVERIFY(l.edite(fila));
        QVERIFY(!l.asigne("SADE_CANT", 5.0));
        QVERIFY(espera_codigo());
        QCOMPARE(l.columna_cursor, QString("SADE_CODBAR"));
        QCOMPARE(escaneadas(), 2); // the edited line kept its 1
        l.cancele();
        configure("INVENTARIO", "SALIDAS", "CAPTURAR SOLO CÓDIGOS DE BARRAS", "NO");
        configure("INVENTARIO", "EXISTENCIAS", "ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE", "AVISAR");
    }

    // The exit leaves at the average cost: marking its costs as including taxes puts the VAT
    // (and the consumption tax kept apart) into the cost of every line; unmarking takes it out.
    void taxesFlagWorksTheCostAgain()
    {
        TSalida s;
        QVERIFY(s.abra());
        s.cambie_imptos(false);
        TEdicionLineas &l = s.lineas;
        QVERIFY(l.inserte());
        QVERIFY(l.asigne("SADE_CODBAR", "A000001"));
        QVERIFY(l.asigne("SADE_CANT", 2.0));
        QVERIFY(l.poste());
        const QVariantMap a = s.doc.linea(0);
        const double c = a.value("SADE_COSTO").toDouble(), p = a.value("SADE_IVAPORC").toDouble();
        const double k = a.value("SADE_CONSUMO").toDouble(), f = a.value("SADE_FACTOR").toDouble();
        QVERIFY(c > 0);
        QVERIFY(p > 0);
        s.cambie_imptos(true);
        const QVariantMap b = s.doc.linea(0);
        const double con = TfdmArt::fijo4(c * (1 + p / 100) + (s.reglas.opc.consumo_en_costo ? 0.0 : k * f));
        QCOMPARE(b.value("SADE_COSTO").toDouble(), con);
        QCOMPARE(b.value("SADE_IVAMONTO").toDouble(),
                 Tfdm::Redondear(-2, ImportesLinea::calcule(VarianteImportes::Salida, [&] {
                                         ImportesLinea::Datos d;
                                         d.cantidad = 2;
                                         d.costo = con;
                                         d.iva = p;
                                         d.consumo = k;
                                         d.factor = f;
                                         d.impuestos_incluidos = true;
                                         d.consumo_en_costo = s.reglas.opc.consumo_en_costo;
                                         return d;
                                     }()).iva));
        s.cambie_imptos(false);
        QCOMPARE(s.doc.linea(0).value("SADE_COSTO").toDouble(), c);
        l.elimine_todas();
    }

    // A lot article takes the lot that covers its quantity, with its expiry; a lot short of the
    // quantity at the exit date is cleared, or with the suggestion switch on cuts the quantity.
    void lotsProposedAndChecked()
    {
        const double a = uno("SELECT SALDO FROM SALDO_LOTE_FECHA('A000007', '01', 'L7A', ?)", {dm->hoy()}).toDouble();
        QVERIFY(a > 10);
        TSalida s;
        QVERIFY(s.abra());
        TEdicionLineas &l = s.lineas;
        QVERIFY(l.inserte());
        QVERIFY(l.asigne("SADE_CODBAR", "A000007"));
        QVERIFY(l.es_lote);
        QVERIFY(l.asigne("SADE_CANT", 10.0));
        QVERIFY(!l.linea.value("SADE_LOTE").toString().isEmpty());
        QVERIFY(l.linea.value("LOTE_VENCE").toDate().isValid());
        limpie_dialogos();
        QVERIFY(l.asigne("SADE_CANT", a + 5));
        QVERIFY(!l.asigne("SADE_LOTE", "L7A"));
        QCOMPARE(dialogs->texts().last(), "El saldo del lote es insuficiente. Disponible:" + NumberMask::format(a, "#,##0.00"));
        QCOMPARE(l.linea.value("SADE_LOTE").toString(), QString());
        configure("INVENTARIO", "EXISTENCIAS", "SUGERIR EL LOTE MAS NUEVO O MAS VIEJO SIN IMPORTAR LA CANTIDAD A SALIR", "SI");
        TSalida t;
        QVERIFY(t.abra());
        QVERIFY(t.lineas.inserte());
        QVERIFY(t.lineas.asigne("SADE_CODBAR", "A000007"));
        QVERIFY(t.lineas.asigne("SADE_CANT", a + 5));
        QVERIFY(t.lineas.linea.value("SADE_LOTE").toString().isEmpty()); // no proposal with the switch on
        QVERIFY(t.lineas.asigne("SADE_LOTE", "L7A"));
        QCOMPARE(t.lineas.linea.value("SADE_CANT").toDouble(), a);
        QVERIFY(t.lineas.poste());
        configure("INVENTARIO", "EXISTENCIAS", "SUGERIR EL LOTE MAS NUEVO O MAS VIEJO SIN IMPORTAR LA CANTIDAD A SALIR", "NO");
        t.lineas.elimine_todas();
        l.cancele();
    }

    // Serials leave from the warehouse's stock: too few leave the quantity at 0; the rows take
    // the serials in stock; a serial not in stock or used twice is refused, and "F5:Continua"
    // stops at a repeated one.
    void serialsFromStock()
    {
        env->companySql("UPDATE ARTICULO SET ARTI_EXIST = 'S' WHERE ARTI_COD = 'A000004'");
        for (const char *sn : {"SN-4-01", "SN-4-02"})
            env->companySql("INSERT INTO SERIALES_ARTICULO (ARTI_COD, SEAR_COD, BODE_COD, SEAR_EXISTE) VALUES ('A000004', ?, '01', 'S')",
                            {QString::fromLatin1(sn)});
        env->companySql("INSERT INTO SERIALES_ARTICULO (ARTI_COD, SEAR_COD, BODE_COD, SEAR_EXISTE) VALUES ('A000004', 'SN-4-00', '01', 'N')");
        TSalida s;
        QVERIFY(s.abra());
        TEdicionLineas &l = s.lineas;
        QVERIFY(l.inserte());
        QVERIFY(l.asigne("SADE_CODBAR", "A000004"));
        limpie_dialogos();
        l.asigne("SADE_CANT", 3.0);
        QVERIFY(dialogs->texts().contains("No hay seriales suficientes para la cantidad."));
        QCOMPARE(l.linea.value("SADE_CANT").toDouble(), 0.0);
        QVERIFY(l.asigne("SADE_CANT", 2.0));
        QStringList sn;
        for (const QVariantMap &r : s.doc.seriales) sn << r.value("SEDO_SERIAL").toString() + "/" + r.value("SEDO_CONS").toString();
        QCOMPARE(sn, QStringList({"SN-4-01/1", "SN-4-02/2"}));
        limpie_dialogos();
        QVERIFY(!s.doc.asigne_serial(1, "SN-4-00"));
        QCOMPARE(dialogs->texts().last(), QString("Serial no encontrado para el artículo A000004 en la bodega 01"));
        QVERIFY(!s.doc.asigne_serial(1, "SN-4-01"));
        QCOMPARE(dialogs->texts().last(), QString("Ya se usó el serial SN-4-01 para el artículo A000004 en este documento."));
        s.doc.seriales[1].insert("SEDO_SERIAL", "SN-4-01"); // as pasted into the box
        QVERIFY(!s.doc.revise_seriales({0, 1}));
        QCOMPARE(dialogs->texts().last(), QString("Ya se usó el serial SN-4-01 para el artículo A000004 en este documento."));
        QCOMPARE(s.doc.seriales[0].value("SEDO_SERIAL").toString(), QString());
        QVERIFY(s.doc.asigne_serial(0, "SN-4-02"));
        QVERIFY(s.doc.revise_seriales({0, 1}));
        l.cancele();
        env->companySql("UPDATE ARTICULO SET ARTI_EXIST = 'B' WHERE ARTI_COD = 'A000004'");
    }

    // A reservation typed as prefix and number ("A1000012": A1 and 000012) loads its lines,
    // third party and warehouse and stops counting reserved goods; an annulled one loads nothing;
    // in verification mode only the reservation is in force and typed articles are checked.
    void loadsReservation()
    {
        env->companySql("INSERT INTO RESERVAS (RESE_ID, PREF_PRE, RESE_NUMERO, BODE_COD, RESE_NOMTERC, TERC_NIT, RESE_ANULADO) "
                        "VALUES (41, 'A1', '000012', '01', 'DISTRIBUIDORA ANDINA S.A.S.', '900123456', 'N')");
        env->companySql("INSERT INTO RESERVAS (RESE_ID, PREF_PRE, RESE_NUMERO, BODE_COD, RESE_ANULADO) "
                        "VALUES (42, 'A1', '000013', '01', 'S')");
        env->companySql("INSERT INTO RESERVAS_DETALLE (RESE_ID, RSDE_ITEM, ARTI_COD, RDSE_CANT, RSDE_UNIDAD, BODE_COD) VALUES "
                        "(41, 1, 'A000002', 2, 'ROL', '01')");
        env->companySql("INSERT INTO RESERVAS_DETALLE (RESE_ID, RSDE_ITEM, ARTI_COD, RDSE_CANT, RSDE_UNIDAD, BODE_COD) VALUES "
                        "(41, 2, 'A000003', 1, 'GAL', '01')");
        TSalida s;
        QVERIFY(s.abra());
        QVERIFY(fdmart->validar_reservas);
        limpie_dialogos();
        QCOMPARE(s.cargue_reserva("A1000013"), TSalida::Reserva::Anulada);
        QCOMPARE(dialogs->texts(), QStringList{"Reserva previamente cancelada."});
        QCOMPARE(s.cargue_reserva("A1999999"), TSalida::Reserva::Ninguna);
        QCOMPARE(s.cargue_reserva("A1000012"), TSalida::Reserva::Cargada);
        QCOMPARE(s.doc.num_lineas(), 2);
        QCOMPARE(s.doc.linea(0).value("ARTI_COD").toString(), QString("A000002"));
        QCOMPARE(s.doc.linea(0).value("SADE_CANT").toDouble(), 2.0);
        QCOMPARE(s.doc.linea(1).value("SADE_UNIDAD").toString(), QString("GAL"));
        QCOMPARE(s.doc.valor("SALI_RESEID").toInt(), 41);
        QCOMPARE(s.doc.valor("TERC_NIT").toString(), QString("900123456"));
        QCOMPARE(s.reserva_id, QString("41"));
        QVERIFY(!fdmart->validar_reservas);
        s.lineas.elimine_todas();
        s.reinicie();
        QVERIFY(fdmart->validar_reservas);

        configure("INVENTARIO", "SALIDAS", "VERIFICAR CODIGOS DE LA RESERVA", "SI");
        TSalida v;
        QVERIFY(v.abra());
        QCOMPARE(v.cargue_reserva("A1000012"), TSalida::Reserva::Verificar);
        QCOMPARE(v.doc.num_lineas(), 0);
        QCOMPARE(v.doc.valor("SALI_RESEID").toInt(), 0);
        limpie_dialogos();
        QVERIFY(v.lineas.inserte());
        QVERIFY(!v.lineas.asigne("SADE_CODBAR", "A000001"));
        QCOMPARE(dialogs->texts(), QStringList{"El artículo indicado no fue reservado."});
        QCOMPARE(v.lineas.linea.value("ARTI_COD").toString(), QString());
        QVERIFY(v.lineas.asigne("SADE_CODBAR", "A000003"));
        QCOMPARE(v.lineas.linea.value("SADE_CANT").toDouble(), 1.0);
        QCOMPARE(v.lineas.linea.value("SADE_UNIDAD").toString(), QString("GAL"));
        v.lineas.cancele();
        configure("INVENTARIO", "SALIDAS", "VERIFICAR CODIGOS DE LA RESERVA", "NO");
    }

    // An order typed as prefix and number loads its pending lines at the exit's average cost,
    // not at the order's price, with its third party and warehouse; leaving the box again runs
    // the whole load again; an annulled order only says so; a lot line that finds no lot in the
    // order's warehouse is dropped and the load goes on.
    void loadsOrder()
    {
        const auto orden = [this](int id, const char *numero, const char *anulado) {
            env->companySql("INSERT INTO ORDENES_INVENTARIO (ORIN_ID, PREF_PRE, ORIN_NUMERO, ORIN_FECHA, BODE_COD, ORIN_BODDES, "
                            "ORIN_CONC, TERC_NIT, ORIN_NOMTERC, ORIN_ANULADO) VALUES (?, 'OI00', ?, CURRENT_DATE, '01', '02', "
                            "'DESPACHO', '900123456', 'DISTRIBUIDORA ANDINA S.A.S.', ?)",
                            {id, QString::fromLatin1(numero), QString::fromLatin1(anulado)});
            env->companySql("INSERT INTO ORDENINVENTARIO_DETALLE (ORIN_ID, ORID_ITEM, ARTI_COD, ORID_CODBAR, ORID_CANT, "
                            "ORID_UNIDAD, ORID_FACTOR, ORIN_COSTO) SELECT ?, 1, ARTI_COD, ARTI_COD, 1, ARTI_UNIDAD, 1, 1234 "
                            "FROM ARTICULO WHERE ARTI_COD = 'A000003'",
                            {id});
        };
        orden(960, "000960", "N");
        orden(961, "000961", "S");
        TSalida s;
        QVERIFY(s.abra());
        limpie_dialogos();
        QCOMPARE(s.ordenes.cargue_orden("OI00000961"), TCargaOrden::Orden::Anulada);
        QCOMPARE(dialogs->texts(), QStringList{QString::fromUtf8("Orden de mercancía previamente cancelada.")});
        QCOMPARE(s.ordenes.cargue_orden("OI00999999"), TCargaOrden::Orden::Ninguna);
        QCOMPARE(s.doc.num_lineas(), 0);

        dialogs->answers = {DialogService::Yes};
        QCOMPARE(s.ordenes.cargue_orden("OI00000960"), TCargaOrden::Orden::Cargada);
        QCOMPARE(s.doc.num_lineas(), 1);
        QCOMPARE(s.doc.linea(0).value("ARTI_COD").toString(), QString("A000003"));
        const double costo = s.doc.linea(0).value("SADE_COSTO").toDouble();
        QVERIFY2(costo > 0 && costo != 1234, qPrintable(QString::number(costo)));
        QCOMPARE(s.doc.valor("SALI_ORDENID").toInt(), 960);
        QCOMPARE(s.doc.valor("SALI_NOMTERC").toString(), QString("DISTRIBUIDORA ANDINA S.A.S."));
        QCOMPARE(s.doc.valor("TERC_NIT").toString(), QString("900123456"));
        const int cons = s.doc.valor("SALI_CONSOLIDA").toInt();
        QCOMPARE(uno("SELECT CEFA_TIPODES FROM CONSOLIDE_FALTANTES WHERE CEFA_ID = ?", {cons}).toInt(), 12);

        // Again: a new consolidation, the replacement asked, the same line.
        dialogs->answers = {DialogService::Yes, DialogService::Yes};
        QCOMPARE(s.ordenes.cargue_orden("OI00000960"), TCargaOrden::Orden::Cargada);
        QVERIFY(s.doc.valor("SALI_CONSOLIDA").toInt() != cons);
        QCOMPARE(s.doc.num_lineas(), 1);
        dialogs->answers.clear();
        s.lineas.elimine_todas();
        s.reinicie();
        limpie_dialogos();

        // From warehouse 02, where the lot article A000007 has no lot: its line goes, A000006's
        // stays, and the user is told which article was left out.
        env->companySql("INSERT INTO ORDENES_INVENTARIO (ORIN_ID, PREF_PRE, ORIN_NUMERO, ORIN_FECHA, BODE_COD, ORIN_BODDES, "
                        "ORIN_CONC, ORIN_ANULADO) VALUES (962, 'OI00', '000962', CURRENT_DATE, '02', '01', 'DESPACHO', 'N')");
        for (const auto &[item, arti] : {std::pair{1, "A000007"}, std::pair{2, "A000006"}})
            env->companySql("INSERT INTO ORDENINVENTARIO_DETALLE (ORIN_ID, ORID_ITEM, ARTI_COD, ORID_CODBAR, ORID_CANT, "
                            "ORID_UNIDAD, ORID_FACTOR, ORIN_COSTO) SELECT 962, ?, ARTI_COD, ARTI_COD, 2, ARTI_UNIDAD, 1, 0 "
                            "FROM ARTICULO WHERE ARTI_COD = ?",
                            {item, QLatin1String(arti)});
        QVERIFY(s.lineas.inserte());
        QVERIFY(s.lineas.asigne("SADE_CODBAR", "A000003"));
        limpie_dialogos();
        dialogs->answers = {DialogService::Yes, DialogService::Yes};
        // The open line is closed first; its quantity 0 refuses it and nothing is loaded.
        QCOMPARE(s.ordenes.cargue_orden("OI00000962"), TCargaOrden::Orden::Detenida);
        QCOMPARE(s.doc.num_lineas(), 0);
        s.lineas.cancele();
        limpie_dialogos();
        dialogs->answers = {DialogService::Yes};
        QCOMPARE(s.ordenes.cargue_orden("OI00000962"), TCargaOrden::Orden::Cargada);
        QCOMPARE(s.doc.num_lineas(), 1);
        QCOMPARE(s.doc.linea(0).value("ARTI_COD").toString(), QString("A000006"));
        QCOMPARE(s.doc.linea(0).value("BODE_COD").toString(), QString("02"));
        QCOMPARE(s.doc.linea(0).value("SADE_CANT").toDouble(), 2.0);
        QCOMPARE(dialogs->texts().last(), QString::fromUtf8("No se cargaron los artículos sin lote: A000007"));
        QVERIFY(!s.lineas.quitar_sin_lote);
        // A lot line typed without lot is still refused, not dropped.
        QVERIFY(s.lineas.inserte());
        QVERIFY(s.lineas.asigne("SADE_CODBAR", "A000007"));
        s.lineas.linea.insert("SADE_CANT", 1.0);
        QVERIFY(!s.lineas.poste());
        QCOMPARE(s.lineas.mensaje, QString::fromUtf8("Debe indicar un número de lote para el artículo."));
        s.lineas.cancele();
        // From warehouse 04, where A000001 never had stock: the stock check zeroes the line, the
        // zero quantity refuses it and the load stops there, the line open for correction.
        s.lineas.elimine_todas();
        env->companySql("INSERT INTO ORDENES_INVENTARIO (ORIN_ID, PREF_PRE, ORIN_NUMERO, ORIN_FECHA, BODE_COD, ORIN_BODDES, "
                        "ORIN_CONC, ORIN_ANULADO) VALUES (963, 'OI00', '000963', CURRENT_DATE, '04', '01', 'DESPACHO', 'N')");
        for (const auto &[item, arti] : {std::pair{1, "A000001"}, std::pair{2, "A000003"}})
            env->companySql("INSERT INTO ORDENINVENTARIO_DETALLE (ORIN_ID, ORID_ITEM, ARTI_COD, ORID_CODBAR, ORID_CANT, "
                            "ORID_UNIDAD, ORID_FACTOR, ORIN_COSTO) SELECT 963, ?, ARTI_COD, ARTI_COD, 2, ARTI_UNIDAD, 1, 0 "
                            "FROM ARTICULO WHERE ARTI_COD = ?",
                            {item, QLatin1String(arti)});
        limpie_dialogos();
        dialogs->answers = {DialogService::Yes};
        QCOMPARE(s.ordenes.cargue_orden("OI00000963"), TCargaOrden::Orden::Detenida);
        QCOMPARE(s.doc.num_lineas(), 0);
        QVERIFY(s.lineas.abierta());
        QCOMPARE(s.lineas.linea.value("ARTI_COD").toString(), QString("A000001"));
        QCOMPARE(dialogs->texts().last(), QString::fromUtf8("No puede dejar la cantidad en cero."));
        s.lineas.cancele();
        limpie_dialogos();

        s.lineas.elimine_todas();
        s.reinicie();
        limpie_dialogos();
    }

    // An entry's lines and the header warehouse's stock of a range load as typed lines.
    void loadsEntryAndStockRange()
    {
        env->companySql("INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE, ENTR_NUMERO, ENTR_FECHA, BODE_COD) VALUES (9701, 'EN00', '009701', ?, '01')",
                        {dm->hoy()});
        env->companySql("INSERT INTO ENTRADAS_DETALLE (ENTR_ID, ENDE_ITEM, ARTI_COD, BODE_COD, ENDE_CANT, ENDE_UNIDAD, ENDE_FACTOR) "
                        "VALUES (9701, 1, 'A000002', '01', 3, 'ROL', 1)");
        TSalida s;
        QVERIFY(s.abra());
        QVERIFY(!s.cargue_entrada("EN00", "999999"));
        dialogs->answers = {DialogService::No};
        QVERIFY(!s.cargue_entrada("EN00", "009701"));
        QCOMPARE(s.doc.num_lineas(), 0);
        dialogs->answers.clear();
        QVERIFY(s.cargue_entrada("EN00", "009701"));
        QCOMPARE(s.doc.num_lineas(), 1);
        QCOMPARE(s.doc.linea(0).value("SADE_CANT").toDouble(), 3.0);
        // Replacing the lines by the warehouse's stock of group 02.
        QVERIFY(s.cargue_existencias("02", "02", "", "", "", ""));
        QVERIFY(s.doc.num_lineas() > 0);
        for (int i = 0; i < s.doc.num_lineas(); ++i) {
            const QString a = s.doc.linea(i).value("ARTI_COD").toString();
            QCOMPARE(uno("SELECT GRUP_COD FROM ARTICULO WHERE ARTI_COD = ?", {a}).toString(), QString("02"));
            QCOMPARE(s.doc.linea(i).value("BODE_COD").toString(), QString("01"));
        }
        limpie_dialogos();
        s.lineas.elimine_todas();
    }

    // Loaded rows read their article's figures in one call each: the same lines and messages as
    // the same rows typed step by step, without the article lookup's own statement and with
    // fewer of the unit's and stock's.
    void loadedLinesReadTheirFiguresOnce()
    {
        const QList<QVariantList> filas{{"A000001", 2.0, "", ""},       {"7701000000003", 1.0, "", ""},
                                        {"A000004", 100000.0, "", ""},  {"A000005", 2.0, "CAJ", ""},
                                        {"7711000000006", 1.0, "CAJ", ""}, {"A000007", 3.0, "", ""},
                                        {"NOEXISTE", 1.0, "", ""}};
        QStringList sql;
        fbObserveCursores([&](const QByteArray &q, Firebird::IMessageMetadata *, const std::vector<unsigned char> &) {
            sql << QString::fromUtf8(q);
        });
        const auto cuente = [&](const char *que) {
            return int(std::count_if(sql.begin(), sql.end(), [&](const QString &x) { return x.contains(QLatin1String(que)); }));
        };
        QStringList avisos;
        const auto advertencia = dm->advertencia;
        dm->advertencia = [&](const QString &t) { avisos << t; };
        struct Paso { QList<QVariantMap> lineas; QStringList textos; int revisiones, validaciones, otras, pie; };
        const auto cargue = [&](bool tecleadas) {
            TSalida s;
            [&] { QVERIFY(s.abra()); }();
            limpie_dialogos();
            sql.clear();
            avisos.clear();
            TEdicionLineas &l = s.lineas;
            const ColumnasLinea &c = s.reglas.col;
            if (tecleadas) {
                for (const QVariantList &f : filas) {
                    if (!l.inserte() || !l.asigne(c.codbar, f[0]) || !l.asigne(c.cantidad, f[1]) ||
                        (!f[2].toString().isEmpty() && !l.asigne(c.unidad, f[2])) || !l.poste())
                        break;
                }
            } else {
                l.cargue_filas(filas);
            }
            Paso p{s.doc.lineas(), dialogs->texts() + avisos, cuente("REVISE_LINEA_ARTICULO"), cuente("VALIDE_ARTICULO_LINEA"),
                   cuente("FACTOR_UNIDAD_CANT") + cuente("EXISTENCIAS_UNIDAD_BOD") + cuente("MINIMO_ARTICULO"),
                   cuente("BARRAS_ARTICULO") + cuente("facturas_compras_detalle")};
            l.cancele();
            s.lineas.elimine_todas();
            return p;
        };
        const Paso tecleadas = cargue(true), cargadas = cargue(false);
        fbObserveCursores({});
        dm->advertencia = advertencia;
        QCOMPARE(cargadas.lineas.size(), 6);
        QCOMPARE(cargadas.lineas, tecleadas.lineas);
        QCOMPARE(cargadas.textos, tecleadas.textos);
        QCOMPARE(cargadas.lineas[2].value("SADE_CANT").toDouble(), 100000.0); // warned: far over the stock
        // The unknown code, and the stock warning once (a row without unit keeps the article's).
        QCOMPARE(cargadas.textos.size(), 2);
        QCOMPARE(tecleadas.revisiones, 0);
        QCOMPARE(cargadas.revisiones, filas.size());
        QCOMPARE(cargadas.validaciones, 0);
        QVERIFY2(cargadas.otras < tecleadas.otras, qPrintable(QStringLiteral("%1 against %2").arg(cargadas.otras).arg(tecleadas.otras)));
        // The footer's "Ref:" and "Ult.Compra:" are read for typed lines only: a loaded line
        // posted at once never shows them.
        QVERIFY(tecleadas.pie > 0);
        QCOMPARE(cargadas.pie, 0);
        // A loaded line that stays open (a zero quantity refused) shows them as typed.
        const auto pie = [&](bool tecleada) {
            TSalida s;
            [&] { QVERIFY(s.abra()); }();
            limpie_dialogos();
            TEdicionLineas &l = s.lineas;
            const ColumnasLinea &c = s.reglas.col;
            bool posted = false;
            if (tecleada) posted = l.inserte() && l.asigne(c.codbar, QStringLiteral("7701000000003")) && l.asigne(c.cantidad, 0.0) && l.poste();
            else posted = l.cargue_linea({{c.codbar, QStringLiteral("7701000000003")}, {c.cantidad, 0.0}});
            const QStringList r{posted ? QStringLiteral("posted") : QStringLiteral("open"), l.referencia, l.ultima_compra,
                                QString::number(l.abierta())};
            l.cancele();
            return r;
        };
        const QStringList abierta = pie(false);
        QCOMPARE(abierta, pie(true));
        QCOMPARE(abierta.value(0), QStringLiteral("open"));
        QCOMPARE(abierta.value(1), QStringLiteral("A000003")); // the code of the typed barcode
    }

    // The save copies the exit into the stock company, carrying type 12 and its id; an
    // unreachable company leaves the exit saved and posted and one "S" row queued.
    void stockCompanyCopy_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("encolada");
        QTest::newRow("stock company") << "02" << false;
        QTest::newRow("unreachable company") << "09" << true;
    }
    void stockCompanyCopy()
    {
        QFETCH(QString, codigo);
        QFETCH(bool, encolada);
        configure("INVENTARIO", "EXISTENCIAS", "REPLICAR MOVIMIENTOS DE INVENTARIO EN COMPANIA DE EXISTENCIAS", "SI");
        configure("INVENTARIO", "EXISTENCIAS", "CODIGO COMPANIA CONSULTA EXISTENCIAS", codigo);
        env->companySql("DELETE FROM REPLICA_ARTICULO_ESTADO");
        TSalida s;
        QVERIFY(s.abra());
        s.doc.aplique_prefijo("SA00");
        s.doc.asigne("SALI_CONC", "MUESTRAS");
        QVERIFY(s.lineas.inserte());
        QVERIFY(s.lineas.asigne("SADE_CODBAR", "A000002"));
        QVERIFY(s.lineas.asigne("SADE_CANT", 1.0));
        QVERIFY(s.lineas.poste());
        const QString numero = s.doc.valor("SALI_NUMERO").toString();
        limpie_dialogos();
        auto g = grabacion_salida(s.doc, s.reglas);
        QVERIFY(g->grabe());
        const int id = g->id();
        QVERIFY(uno("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 12 AND ENCO_IDREF = ?", {id}).toInt() > 0);
        const auto cola = dm->Velmora.select("SELECT RPAE_ID, ARTI_COD, RPAE_CIA, RPAE_TIPO FROM REPLICA_ARTICULO_ESTADO");
        FbConnection otra("existencias");
        otra.setDatabase(env->companyDb("02"));
        otra.setUser("SYSDBA");
        otra.connect();
        const auto copia = otra.select("SELECT PREF_PRE, SALI_NUMERO, SALI_CONC, SALI_REFER, TIDO_COD FROM SALIDAS "
                                       "WHERE SALI_TIPOREF = 12 AND SALI_IDREF = ?",
                                       {id});
        if (encolada) {
            QCOMPARE(cola, (QList<QVariantList>{{id, "SA00" + numero, "INV", "S"}}));
            QVERIFY(dialogs->texts().last().startsWith("No se pudo entablar la conexión con "));
        } else {
            QVERIFY(cola.isEmpty());
            QCOMPARE(copia, (QList<QVariantList>{{"SA00", numero, "Salida No.SA00" + numero, "SA00" + numero, 12}}));
        }
        otra.disconnect();
        configure("INVENTARIO", "EXISTENCIAS", "REPLICAR MOVIMIENTOS DE INVENTARIO EN COMPANIA DE EXISTENCIAS", "NO");
    }

    // "Replicar como entrada ": the servers of the related companies, "Conectar" proposing the
    // company's entry prefix, and at the save an entry there in the warehouse chosen, at the
    // exit's cost or the average cost there; an unreachable server queues its own company.
    void copyAsEntryInAnotherCompany_data()
    {
        QTest::addColumn<QString>("costo");
        QTest::addColumn<QString>("numero");
        QTest::newRow("origin cost") << "ORIGEN" << "007001";
        QTest::newRow("destination cost") << "DESTINO" << "007002";
    }
    void copyAsEntryInAnotherCompany()
    {
        QFETCH(QString, costo);
        QFETCH(QString, numero);
        configure("INVENTARIO", "SALIDAS", "REPLICAR COMO ENTRADA EN OTRA COMPANIA", "SI");
        configure("INVENTARIO", "SALIDAS", "REPLICAR ENTRADA CON COSTO DE ORIGEN O DE DESTINO", costo);
        env->companySql("DELETE FROM REPLICA_COMPANIA");
        env->companySql("INSERT INTO REPLICA_COMPANIA (RPCO_COD, RPCP_NOMBRE, RPCO_SERVIDOR, RPCO_PREFENT) VALUES ('02', 'OTRA', ?, 'EN00')",
                        {env->location()});
        TSalida s;
        QVERIFY(s.abra());
        QCOMPARE(s.copia.servidores, QStringList{env->location() + "/datos/02/velmora.fdb"});
        QCOMPARE(TSalida::compania_de(s.copia.servidores[0]), QString("02"));
        QCOMPARE(TSalida::compania_de("srv:/x/datos/002/velmora.fdb"), QString("002"));
        QVERIFY(s.conecte_copia(s.copia.servidores[0]));
        QCOMPARE(s.copia.prefijo, QString("EN00"));
        QVERIFY(s.copia.bodegas.contains("02"));
        s.copia.bodega = "02";
        s.copia.numero = numero;
        s.copia.generar = true;
        s.doc.aplique_prefijo("SA00");
        s.doc.asigne("SALI_CONC", "TRASLADO A LA OTRA");
        QVERIFY(s.lineas.inserte());
        QVERIFY(s.lineas.asigne("SADE_CODBAR", "A000002"));
        QVERIFY(s.lineas.asigne("SADE_CANT", 2.0));
        QVERIFY(s.lineas.poste());
        const QString salida = "SA00" + s.doc.valor("SALI_NUMERO").toString();
        auto g = grabacion_salida(s.doc, s.reglas);
        g->copia_entrada = [&s](qint64 id) { s.copie_como_entrada(id); };
        QVERIFY(g->grabe());
        const double costo_aqui = uno("SELECT SADE_COSTO FROM SALIDAS_DETALLE WHERE SALI_ID = ?", {g->id()}).toDouble();
        QVERIFY(!s.copia.conectada);
        FbConnection otra("otra");
        otra.setDatabase(env->companyDb("02"));
        otra.setUser("SYSDBA");
        otra.connect();
        const auto e = otra.selectRow("SELECT ENTR_ID, ENTR_CONC, ENTR_REFER, BODE_COD, TIDO_COD FROM ENTRADAS WHERE PREF_PRE = 'EN00' "
                                      "AND ENTR_NUMERO = ?",
                                      {numero});
        QVERIFY(!e.isEmpty());
        QCOMPARE(e.mid(1), (QVariantList{"SL No." + salida + "-TRASLADO A LA OTRA", salida, "02", 11}));
        const auto l = otra.selectRow("SELECT BODE_COD, ENDE_CANT, ENDE_COSTO FROM ENTRADAS_DETALLE WHERE ENTR_ID = ?", {e[0]});
        QCOMPARE(l.value(0).toString(), QString("02"));
        QCOMPARE(l.value(1).toDouble(), 2.0);
        const double esperado = costo == "ORIGEN"
                                    ? costo_aqui
                                    : qRound64(otra.scalar("SELECT COSTOP FROM COSTO_PROMEDIO('A000002', ?)", {dm->hoy()}).toDouble() *
                                               100) / 100.0;
        QCOMPARE(l.value(2).toDouble(), esperado);
        otra.disconnect();
        configure("INVENTARIO", "SALIDAS", "REPLICAR COMO ENTRADA EN OTRA COMPANIA", "NO");
    }
    // Annulling the exit annuls the entry it left in the related company, in that company's
    // database and with the copy's switch off by then; an entry there with the same reference
    // that is not the copy stays live, and a company that cannot be reached is queued ("e", the
    // exit's type) and said.
    void annulmentReachesTheEntryCopy()
    {
        configure("INVENTARIO", "SALIDAS", "REPLICAR COMO ENTRADA EN OTRA COMPANIA", "SI");
        configure("INVENTARIO", "SALIDAS", "REPLICAR ENTRADA CON COSTO DE ORIGEN O DE DESTINO", "ORIGEN");
        env->companySql("DELETE FROM REPLICA_COMPANIA");
        env->companySql("INSERT INTO REPLICA_COMPANIA (RPCO_COD, RPCP_NOMBRE, RPCO_SERVIDOR, RPCO_PREFENT) VALUES ('02', 'OTRA', ?, 'EN00')",
                        {env->location()});
        env->companySql("DELETE FROM REPLICA_ARTICULO_ESTADO");
        TSalida s;
        QVERIFY(s.abra());
        QVERIFY(s.conecte_copia(s.copia.servidores.value(0)));
        s.copia.bodega = "02";
        s.copia.numero = "007101";
        s.copia.generar = true;
        s.doc.aplique_prefijo("SA00");
        s.doc.asigne("SALI_CONC", "PARA ANULAR");
        QVERIFY(s.lineas.inserte());
        QVERIFY(s.lineas.asigne("SADE_CODBAR", "A000002"));
        QVERIFY(s.lineas.asigne("SADE_CANT", 1.0));
        QVERIFY(s.lineas.poste());
        const QString salida = "SA00" + s.doc.valor("SALI_NUMERO").toString();
        auto g = grabacion_salida(s.doc, s.reglas);
        g->copia_entrada = [&s](qint64 id) { s.copie_como_entrada(id); };
        QVERIFY(g->grabe());
        const int id = g->id();
        configure("INVENTARIO", "SALIDAS", "REPLICAR COMO ENTRADA EN OTRA COMPANIA", "NO");

        FbConnection otra("otra");
        otra.setDatabase(env->companyDb("02"));
        otra.setUser("SYSDBA");
        otra.connect();
        const QVariant copia = otra.scalar("SELECT ENTR_ID FROM ENTRADAS WHERE PREF_PRE = 'EN00' AND ENTR_NUMERO = '007101'");
        QVERIFY(copia.isValid());
        // Another company's exit of the same prefix and number, copied here as well.
        otra.execute("INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE, ENTR_NUMERO, ENTR_FECHA, BODE_COD, ENTR_CONC, ENTR_REFER) "
                     "VALUES (990001, 'EN00', '990001', CURRENT_DATE, '02', ?, ?)",
                     {"SL No." + salida + "-DE OTRA", salida});
        otra.disconnect();
        // A second copy kept for a company that cannot be reached.
        const QString lejana = env->location() + "/datos/009/velmora.fdb";
        env->companySql("INSERT INTO REPLICA_SALIDA_ENTRADA (SALI_ID, RPSE_CIA, RPSE_BASE, RPSE_ENTRID) VALUES (?, '009', ?, 1)",
                        {id, lejana});

        TBusquedaSalida b;
        b.busque();
        QVERIFY(b.lista.locate("SALI_ID", id));
        limpie_dialogos();
        dialogs->answers = {DialogService::Yes};
        QCOMPARE(b.anule(), TBusquedaDocumento::Paso::Anulado);
        QCOMPARE(dialogs->texts(), (QStringList{"Esta seguro de anular la salida " + salida + "?",
                                                QString::fromUtf8("No se pudo entablar la conexión con ") + lejana}));
        otra.connect();
        QCOMPARE(otra.select("SELECT ENTR_ID, ENTR_ANULADO FROM ENTRADAS WHERE ENTR_REFER = ? ORDER BY ENTR_NUMERO", {salida}),
                 (QList<QVariantList>{{copia, "S"}, {990001, "N"}}));
        QCOMPARE(otra.select("SELECT DISTINCT ENDE_ANULADO FROM ENTRADAS_DETALLE WHERE ENTR_ID = ?", {copia}),
                 (QList<QVariantList>{{"S"}}));
        otra.disconnect();
        QCOMPARE(dm->Velmora.select("SELECT RPAE_ID, ARTI_COD, RPAE_CIA, RPAE_TIPO, RPAE_SERVIDOR, RPAE_TIPODOC FROM "
                                    "REPLICA_ARTICULO_ESTADO"),
                 (QList<QVariantList>{{id, salida, "009", "e", lejana, 12}}));
        QVERIFY(!dm->ConReplica.connected());
    }
    void unreachableServerQueuesItsCompany()
    {
        env->companySql("DELETE FROM REPLICA_ARTICULO_ESTADO");
        TSalida s;
        QVERIFY(s.abra());
        limpie_dialogos();
        const QString servidor = env->location() + "/datos/009/velmora.fdb";
        QVERIFY(!s.conecte_copia(servidor));
        QCOMPARE(dialogs->texts(), QStringList{QString::fromUtf8("No se pudo entablar la conexión con ") + servidor});
        // The exit's type keeps the row from the retry of an entry's stock-company copy ("E" as well).
        const auto cola = dm->Velmora.select("SELECT RPAE_CIA, RPAE_TIPO, RPAE_SERVIDOR, RPAE_TIPODOC FROM REPLICA_ARTICULO_ESTADO");
        QCOMPARE(cola, (QList<QVariantList>{{"009", "E", servidor, 12}}));
    }

    // The view of an annulled exit neither posts it (F11) nor copies it ("Replica Inv").
    void annulledExitIsNotPostedNorCopied()
    {
        env->companySql("INSERT INTO SALIDAS (SALI_ID, PREF_PRE, SALI_NUMERO, SALI_FECHA, BODE_COD, SALI_CONC, SALI_ANULADO) "
                        "VALUES (9801, 'SA00', '009801', ?, '01', 'ANULADA', 'S')",
                        {dm->hoy()});
        configure("INVENTARIO", "EXISTENCIAS", "REPLICAR MOVIMIENTOS DE INVENTARIO EN COMPANIA DE EXISTENCIAS", "SI");
        TVistaDocumento v(definicion_vista_salida());
        fdminv->id_salida() = "9801";
        QCOMPARE(v.abra(), TVistaDocumento::Apertura::Abierta);
        QVERIFY(v.anulado());
        limpie_dialogos();
        QCOMPARE(v.contabilidad(), TVistaDocumento::Contable::Nada);
        QCOMPARE(dialogs->texts().value(0), QString::fromUtf8("La salida está anulada."));
        QVERIFY(!v.replique_inventario());
        QCOMPARE(dialogs->texts().size(), 2);
        QCOMPARE(uno("SELECT COUNT(*) FROM CONTABILIZACION WHERE CNTB_TIPOREF = 12 AND CNTB_IDREF = 9801").toInt(), 0);
        QCOMPARE(uno("SELECT COUNT(*) FROM REPLICA_ARTICULO_ESTADO WHERE RPAE_ID = 9801").toInt(), 0);
        configure("INVENTARIO", "EXISTENCIAS", "REPLICAR MOVIMIENTOS DE INVENTARIO EN COMPANIA DE EXISTENCIAS", "NO");
    }
};

QTEST_MAIN(TstSalida)
#include "tst_salida.moc"
