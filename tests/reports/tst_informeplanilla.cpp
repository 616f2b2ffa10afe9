// The inventory analysis sheet: its statement after the range defaults, the bands each grouping
// empties ("Marca" keeps the group level), the quantities per kind of document, the closing
// stock and the sales of the month and year on a small ledger, the branch's warehouses, the
// printed sheet, no rows and the export right.

#include "tests/support/entorno.h"
#include "tests/support/informesrango.h"
#include "platform/canvas.h"
#include "platform/windowregistry.h"
#include "printing/reportebandas.h"
#include "printing/sistemareporte.h"
#include "reports/ejecucioninforme.h"
#include "reports/rngplanilla.h"
#include "reports/ui/rngbase.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {
const QDate kDesde(2031, 5, 1), kHasta(2031, 5, 31);
}

class TstInformePlanilla : public QObject
{
    Q_OBJECT
    EntornoDemo demo;

    static TfrngBase *abra()
    {
        auto *r = qobject_cast<TfrngBase *>(WindowRegistry::instance().create(QStringLiteral("Tfrnganalisisinve"), nullptr));
        if (r) {
            r->show();
            r->ponga_fecha_inicial(kDesde);
            r->ponga_fecha_final(kHasta);
            r->findChild<QLineEdit *>(QStringLiteral("EDesde"))->setText(QStringLiteral("PLA001"));
            r->findChild<QLineEdit *>(QStringLiteral("EHasta"))->setText(QStringLiteral("PLA002"));
        }
        return r;
    }
    // The exported rows: code, warehouse and the named columns, one text per row.
    QStringList exporte(bool sinMovimiento)
    {
        QPointer<TfrngBase> w = abra();
        w->marque(QStringLiteral("CkSinMov"), sinMovimiento);
        QStringList filas = informes_rango::exportados(demo, w, QStringLiteral("planilla%1.csv").arg(int(sinMovimiento)));
        if (filas.value(0) == QLatin1String("abierta")) return filas;
        const QStringList cab = filas.takeFirst().split(QLatin1Char(','));
        QStringList r;
        for (const QString &l : filas) {
            const QStringList c = l.split(QLatin1Char(','));
            QStringList t{c.value(0), c.value(20)};
            for (const char *n : {"Inicial", "Compras", "Ventas", "Devoluciones ventas", "Traslados", "Ajustes", "Final",
                                  "Ventas mes", "Ventas año", "Promedio año"})
                t << QString::number(c.value(cab.indexOf(QString::fromUtf8(n))).toDouble());
            r << t.join(QLatin1Char('/'));
        }
        return r;
    }

private slots:
    void initTestCase()
    {
        demo.abra_entorno(10);
        demo.sql("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_UNIDAD, GRUP_COD, SUBG_COD, MARC_COD, ARTI_COSTO) "
                 "VALUES ('PLA001', 'PLANILLA UNO', 'UND', '01', '01', 'M1', 100)");
        demo.sql("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_UNIDAD, GRUP_COD, SUBG_COD, MARC_COD, ARTI_COSTO) "
                 "VALUES ('PLA002', 'PLANILLA DOS', 'UND', '01', '01', 'M1', 50)");
        const char *mov = "INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, MVAR_FECHA, MVAR_TIPODOC, MVAR_IDREF, MVAR_ITEM, "
                          "MVAR_CANT, MVAR_COSTO) VALUES (?, ?, ?, ?, ?, 1, ?, ?)";
        const QList<QVariantList> filas = {
            {"PLA001", "01", QDate(2031, 2, 1), 31, 1, -5.0, 100.0},  // a sale earlier in the year
            {"PLA001", "01", QDate(2031, 4, 10), 11, 2, 10.0, 100.0}, // before the period
            {"PLA001", "01", QDate(2031, 5, 3), 21, 3, 20.0, 100.0},  // purchase
            {"PLA001", "01", QDate(2031, 5, 5), 31, 4, -4.0, 100.0},  // sale
            {"PLA001", "01", QDate(2031, 5, 6), 33, 5, 1.0, 100.0},   // customer return
            {"PLA001", "01", QDate(2031, 5, 7), 13, 6, -3.0, 100.0},  // transfer out
            {"PLA001", "02", QDate(2031, 5, 7), 13, 6, 3.0, 100.0},   // and in
            {"PLA001", "01", QDate(2031, 5, 8), 14, 7, -2.0, 100.0},  // adjustment
            {"PLA001", "01", QDate(2031, 6, 2), 21, 8, 50.0, 100.0},  // after the period
            {"PLA002", "01", QDate(2031, 4, 1), 11, 9, 6.0, 50.0},    // stock, no movement in May
        };
        for (const QVariantList &f : filas) demo.sql(mov, f);
    }
    void cleanupTestCase() { demo.cierre_entorno(); }
    void init() { demo.limpie_dialogos(); }

    void statement_data()
    {
        QTest::addColumn<int>("orden");
        QTest::addColumn<int>("agrupa");
        QTest::addColumn<QString>("grpFin");
        QTest::addColumn<bool>("sinMov");
        QTest::addColumn<QString>("esperado");
        const QString base = QStringLiteral("select * from rep_planilla_inventario('2031/05/01', '2031/05/31',0,");
        QTest::newRow("todo vacio") << 0 << 0 << "" << false
                                    << base + "'0', 'zz','0', 'zz','0', 'zz','0', 'zz', 'N') order by codigo";
        QTest::newRow("marca") << 1 << 3 << "" << true
                               << base + "'0', 'zz','0', 'zz','0', 'zz','0', 'zz', 'S') order by codgrp, marca, descripcion";
        QTest::newRow("grupo hasta") << 0 << 2 << "03" << false
                                     << base + "'0', 'zz','0', 'zz','', '03','0', 'zz', 'N') order by codgrp, codsubg, codigo";
    }
    void statement()
    {
        QFETCH(int, orden);
        QFETCH(int, agrupa);
        QFETCH(QString, grpFin);
        QFETCH(bool, sinMov);
        QFETCH(QString, esperado);
        EstadoRango e;
        e.fechaIni = kDesde;
        e.fechaFin = kHasta;
        e.orden = orden;
        e.agrupa = agrupa;
        e.grpFin = {grpFin, grpFin};
        e.marque(QStringLiteral("CkSinMov"), sinMov);
        QCOMPARE(RangoAnalisisInve().sentencia(e).comoTexto(), esperado);
    }

    void bands_data()
    {
        QTest::addColumn<int>("agrupa");
        QTest::addColumn<QStringList>("vacias");
        QTest::newRow("Ninguna") << 0 << QStringList{"Grupo", "SubGrupo", "Marca", "TotGrupo", "TotSubg", "TotMarca"};
        QTest::newRow("Grupo") << 1 << QStringList{"SubGrupo", "TotSubg", "Marca", "TotMarca"};
        QTest::newRow("Subgrupo") << 2 << QStringList{"Marca", "TotMarca"};
        QTest::newRow("Marca") << 3 << QStringList{"SubGrupo", "TotSubg"};
    }
    void bands()
    {
        QFETCH(int, agrupa);
        QFETCH(QStringList, vacias);
        EstadoRango e;
        e.agrupa = agrupa;
        const EleccionInforme r = RangoAnalisisInve().informe(e);
        QCOMPARE(r.informe, QStringLiteral("Analisisinve"));
        QCOMPARE(r.bandasVacias, vacias);
    }

    // Per warehouse: opening 5 (10 in, 5 sold in February), the kinds of May, closing 17; the
    // receiving warehouse 3; sales of May 3 and of the year 8 (1.6 a month). The article without
    // movement in May only when asked for.
    void quantities_data()
    {
        QTest::addColumn<bool>("sinMov");
        QTest::addColumn<QStringList>("filas");
        const QStringList movidas = {"PLA001/01/5/20/-4/1/-3/-2/17/3/8/1.6", "PLA001/02/0/0/0/0/3/0/3/0/0/0"};
        QTest::newRow("con movimiento") << false << movidas;
        QTest::newRow("sin movimiento") << true << (QStringList(movidas) << "PLA002/01/6/0/0/0/0/0/6/0/0/0");
    }
    void quantities()
    {
        QFETCH(bool, sinMov);
        QFETCH(QStringList, filas);
        QStringList r = exporte(sinMov);
        r.sort();
        QCOMPARE(r.join(QLatin1Char(';')), filas.join(QLatin1Char(';')));
    }

    // A user of branch 1 sees the warehouses of branches 1 and 0 and sends 1; the print shows the
    // sheet under its composed title.
    void branchAndPrint()
    {
        fdm->sucursal = 1;
        QPointer<TfrngBase> w = abra();
        fdm->sucursal = 0;
        auto *bod = w->findChild<QComboBox *>(QStringLiteral("bodini"));
        QStringList codigos;
        for (int i = 1; i < bod->count(); ++i) codigos << bod->itemData(i).toString();
        QCOMPARE(codigos, (QStringList{"01", "02", "04"}));
        QCOMPARE(w->estado().agencia, 1);
        QVERIFY(RangoAnalisisInve().sentencia(w->estado()).comoTexto().contains(QStringLiteral("'2031/05/31',1,")));

        const QStringList textos = informes_rango::impresos(w);
        QTRY_VERIFY(!w);
        const QString todo = textos.join(QLatin1Char('|'));
        QVERIFY2(todo.contains(QStringLiteral("PLANILLA UNO")), qPrintable(todo.left(300)));
        QVERIFY(todo.contains(QString::fromUtf8("Bod:0...zzCódigo:PLA001...PLA002 Fechas:2031/05/01...2031/05/31;Agrup:Ninguna")));
    }

    // F2 pressed while a date box still holds what was typed: the typed date is the one that
    // runs, and a wrong one is refused with nothing run.
    void keyInTypedDate_data()
    {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("esperado"); // the printed title's dates, empty: nothing printed
        QTest::newRow("fecha nueva") << "2031/05/20" << "Fechas:2031/05/01...2031/05/20";
        QTest::newRow("31 de febrero") << "2031/02/31" << "";
    }
    void keyInTypedDate()
    {
        QFETCH(QString, tecleado);
        QFETCH(QString, esperado);
        QPointer<TfrngBase> w = abra();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto *hasta = w->findChild<QLineEdit *>(QStringLiteral("FechaFin"));
        QVERIFY(hasta);
        hasta->setFocus();
        QTRY_VERIFY(hasta->hasFocus());
        hasta->setText(tecleado);
        const QString todo = informes_rango::impresos(w).join(QLatin1Char('|'));
        if (esperado.isEmpty()) {
            QVERIFY(todo.isEmpty());
            QCOMPARE(demo.dialogs->texts().size(), 1);
            QVERIFY(w);
            w->close();
        } else {
            QVERIFY2(todo.contains(esperado), qPrintable(todo.left(300)));
            QTRY_VERIFY(!w);
        }
    }

    // No rows: the message; without option 124 the export is refused and the dialog stays.
    void noRowsAndRight()
    {
        QPointer<TfrngBase> w = abra();
        w->ponga_fecha_inicial(QDate(2032, 5, 1));
        w->ponga_fecha_final(QDate(2032, 5, 31));
        w->findChild<QLineEdit *>(QStringLiteral("EDesde"))->setText(QStringLiteral("ZZZ"));
        QTest::keyClick(w, Qt::Key_F2);
        QCOMPARE(demo.dialogs->texts(), QStringList{QStringLiteral("No hay datos que cumplan con los rangos indicados.")});
        QTRY_VERIFY(!w);

        demo.limpie_dialogos();
        demo.core->es_administrador = false;
        const QString antes = fdm->usuario;
        fdm->usuario = QStringLiteral("VENDEDOR");
        w = abra();
        const QString archivo = demo.env->root() + QStringLiteral("/planilla_sin_derecho.csv");
        demo.dialogs->fileAnswers = {archivo};
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("BotonExportar")), Qt::LeftButton);
        fdm->usuario = antes;
        demo.core->es_administrador = true;
        QCOMPARE(demo.dialogs->texts(),
                 QStringList{QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema.")});
        QVERIFY(!QFile::exists(archivo));
        QVERIFY(w && w->isVisible());
        w->close();
    }
    // The pages of these dialogs' reports, drawn with the widest values, keep every column on the
    // sheet: the analysis sheet's 24 columns and the production orders' 17 once ran past its edge.
    void everyPageFitsItsSheet_data()
    {
        QTest::addColumn<QString>("proyecto");
        QTest::addColumn<QString>("informe");
        for (const char *i : {"Listproductos", "Listproductosc", "Codbarras", "Grupos", "Marcas", "Bodegas"})
            QTest::newRow(i) << "articulos.rav" << i;
        for (const char *i : {"Analisisinve", "Comprartidet", "Comprarticons", "Ajusartidet", "Ajusarticons", "Comparativo"})
            QTest::newRow(i) << "movimiento.rav" << i;
        for (const char *i : {"faltantes", "FaltantesProd"}) QTest::newRow(i) << "comprobantes.rav" << i;
        QTest::newRow("Produccion") << "ensambles.rav" << "Produccion";
    }
    void everyPageFitsItsSheet()
    {
        QFETCH(QString, proyecto);
        QFETCH(QString, informe);
        ProyectoReporte p = ProyectoReporte::desde_json(TEjecucionInforme::proyectoIncluido(proyecto));
        ReporteBandas *pagina = p.pagina(informe, informe + QStringLiteral(".Page1"));
        QVERIFY(pagina);
        QVariantMap fila;
        for (const ColumnaBanda &c : pagina->columnas)
            fila[c.campo] = c.decimales >= 0 ? QVariant(-9876543.21) : QVariant(QString(40, QLatin1Char('W')));
        RecordingCanvas canvas(pagina->horizontal ? QSizeF(11, 8.5) : QSizeF(8.5, 11));
        pagina->dibuje(canvas, {fila, fila});
        const double borde = canvas.pageSize().width() - pagina->margen + 0.01;
        for (const RecordingCanvas::Text &t : canvas.texts())
            QVERIFY2(t.x <= borde, qPrintable(QStringLiteral("%1 at %2 of %3").arg(t.text.left(20)).arg(t.x).arg(borde)));
        // The last column's heading is on the sheet too.
        QVERIFY(canvas.find(pagina->columnas.last().titulo).page == 1);
    }
};

QTEST_MAIN(TstInformePlanilla)
#include "tst_informeplanilla.moc"
