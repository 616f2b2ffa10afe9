// Production plans on the demo company (orders PDPR 000001 and 000002 ask for 3 and 2 of the
// assembled A000008, formed from 2 A000002, 1 A000003 and 1 A000004): a typed order, the orders
// consolidated in the pick with and without summing, the order a saved plan takes and its
// annulment gives back, the suggestion and the empty plan, the re-save under the same id, the
// database's consolidation, "F6:Agotar", a refused save and Esc on a saved plan, and the
// consolidated plan's hand-over to the assembly capture.

#include "tests/support/entorno.h"
#include "invoicing/dmfact.h"
#include "production/imprplanproduccion.h"
#include "production/planproduccion.h"
#include "platform/canvas.h"
#include "printing/sistemareporte.h"

#include <QtTest>

class TstPlanProduccion : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmfact> fact;

    QVariant uno(const QString &sql, const QVariantList &p = {}) { return dm->Velmora.scalar(sql, p); }
    QStringList textos() const { return dialogs->texts(); }
    QString linea(TPlanProduccion &p, int fila, const char *col) const
    {
        return p.doc.linea(fila).value(QLatin1String(col)).toString();
    }
    // A new plan with both warehouses.
    void nuevo(TPlanProduccion &p)
    {
        QVERIFY(p.abra());
        p.asigne(QStringLiteral("PLPR_BODORI"), QStringLiteral("01"));
        p.asigne(QStringLiteral("PLPR_BODDES"), QStringLiteral("01"));
    }
    bool pedido_listado(qint64 id)
    {
        TBusquedaPedido b;
        b.busque();
        return b.lista.locate(QStringLiteral("PEDI_ID"), id);
    }
    // The demo plan printed to the preview: the recorded pages and the layout prefix used.
    struct Impreso
    {
        RecordingCanvas paginas;
        QString prefijo;
        int marcas = 0;
    };
    Impreso imprima(bool previos, bool entrega, bool general = false)
    {
        Impreso r;
        SistemaReporte::vista_previa = [&r](SistemaReporte &, RecordingCanvas &c) { r.paginas = c; };
        ImprPlanProduccion p(dm->Velmora, 1);
        p.previos = previos;
        p.entrega = entrega;
        p.cargue();
        p.preparar = [](SistemaReporte &s) { s.destino_predeterminado = SistemaReporte::Vista; };
        p.imprima(general);
        SistemaReporte::vista_previa = nullptr;
        r.prefijo = p.prefijo_formato();
        r.marcas = r.paginas.count(CanvasOp::Image, 1);
        return r;
    }
    static RecordingCanvas::Text texto(const RecordingCanvas &c, const QString &s)
    {
        for (const auto &x : c.texts())
            if (x.text.startsWith(s)) return x;
        return {};
    }
    void existencia(const QString &cod, double cant)
    {
        static int item = 0;
        env->companySql("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, MVAR_FECHA, MVAR_TIPODOC, MVAR_IDREF, "
                        "MVAR_ITEM, MVAR_CANT, MVAR_COSTO, MVAR_COSTONIIF) VALUES (?, '01', ?, 11, 9701, ?, ?, 1000, 1000)",
                        {cod, dm->hoy().addDays(-1), ++item, cant});
    }

private slots:
    void initTestCase()
    {
        abra_entorno(10);
        fact = std::make_unique<Tfdmfact>();
        fact->pedidos_para_plan = true;
    }
    void cleanupTestCase()
    {
        fact.reset();
        cierre_entorno();
    }
    void init() { limpie_dialogos(); }

    // The demo plan is consolidated into one row per article: the product to assemble (19) and
    // its components to buy (23), in base units, each with the origin warehouse's stock.
    void consolidacion_demo()
    {
        const auto filas = dm->Velmora.selectMaps(QStringLiteral(
            "SELECT ARTI_COD, PLPC_CANT, PLPC_ORDENTIPO FROM PLAN_PRODUCCION_CONS WHERE PLPD_ID = 1 ORDER BY PLPC_ITEM"));
        QCOMPARE(filas.size(), 4);
        const QList<std::tuple<QString, double, int>> esperadas = {
            {QStringLiteral("A000008"), 1000, 19}, {QStringLiteral("A000002"), 2000, 23},
            {QStringLiteral("A000003"), 1000, 23}, {QStringLiteral("A000004"), 1000, 23}};
        for (int i = 0; i < esperadas.size(); ++i) {
            QCOMPARE(filas[i].value(QStringLiteral("ARTI_COD")).toString(), std::get<0>(esperadas[i]));
            QCOMPARE(filas[i].value(QStringLiteral("PLPC_CANT")).toDouble(), std::get<1>(esperadas[i]));
            QCOMPARE(filas[i].value(QStringLiteral("PLPC_ORDENTIPO")).toInt(), std::get<2>(esperadas[i]));
        }
    }

    // A typed order: ten characters are four of prefix and six of number; the same text loads
    // once; an unknown or annulled order is refused and adds nothing; a seven-digit demo number
    // is found on prefix and number together.
    void pedido_digitado()
    {
        TPlanProduccion p;
        nuevo(p);
        QCOMPARE(p.cargue_pedido(QStringLiteral("PDPR000001")), TPlanProduccion::Pedido::Cargado);
        QCOMPARE(p.doc.num_lineas(), 1);
        QCOMPARE(linea(p, 0, "ARTI_COD"), QStringLiteral("A000008"));
        QCOMPARE(p.doc.linea(0).value(QStringLiteral("PLPD_CANT")).toDouble(), 3.0);
        QCOMPARE(p.doc.linea(0).value(QStringLiteral("PLPD_PEDID")).toInt(), 34051);
        QCOMPARE(p.cargue_pedido(QStringLiteral("PDPR000001")), TPlanProduccion::Pedido::Nada);
        QCOMPARE(p.doc.num_lineas(), 1);
        for (const char *texto : {"PDPR999999", "PD0000002"}) {
            limpie_dialogos();
            QCOMPARE(p.cargue_pedido(QString::fromLatin1(texto)), TPlanProduccion::Pedido::NoExiste);
            QCOMPARE(textos(), QStringList{QStringLiteral("El número de pedido indicado no existe.")});
            QCOMPARE(p.doc.num_lineas(), 1);
            QCOMPARE(p.valor(QStringLiteral("PLPR_PEDIDO")).toString(), QString());
        }
        QCOMPARE(p.cargue_pedido(QStringLiteral("PD0000001")), TPlanProduccion::Pedido::Cargado);
        QCOMPARE(p.doc.num_lineas(), 4); // the demo order's three lines appended
        QCOMPARE(p.cargue_pedido(QStringLiteral("?")), TPlanProduccion::Pedido::Seleccion);
    }

    // An order picked before the destination warehouse is chosen asks for it once, before any
    // line comes in, and loads once it is chosen.
    void pedido_sin_bodega_destino()
    {
        TPlanProduccion p;
        QVERIFY(p.abra());
        p.asigne(QStringLiteral("PLPR_BODORI"), QStringLiteral("01"));
        p.asigne(QStringLiteral("PLPR_BODDES"), QString());
        limpie_dialogos();
        QCOMPARE(p.cargue_pedido(QStringLiteral("PDPR000001")), TPlanProduccion::Pedido::Detenido);
        QCOMPARE(textos(), QStringList{QStringLiteral("Debe indicar la bodega de destino de los productos.")});
        QCOMPARE(p.doc.num_lineas(), 0);
        p.asigne(QStringLiteral("PLPR_BODDES"), QStringLiteral("01"));
        QCOMPARE(p.cargue_pedido(QStringLiteral("PDPR000001")), TPlanProduccion::Pedido::Cargado);
        QCOMPARE(p.doc.num_lineas(), 1);
    }

    // Two picked orders asking for one article: one line in base units when the pending
    // quantities are summed, otherwise one line per order carrying its id.
    void pedidos_consolidados_data()
    {
        QTest::addColumn<QString>("sumar");
        QTest::addColumn<QList<double>>("cantidades");
        QTest::addColumn<QList<int>>("pedidos");
        QTest::newRow("sumadas") << QStringLiteral("SI") << QList<double>{5} << QList<int>{0};
        QTest::newRow("por pedido") << QStringLiteral("NO") << QList<double>{3, 2} << QList<int>{34051, 34052};
    }
    void pedidos_consolidados()
    {
        QFETCH(QString, sumar);
        QFETCH(QList<double>, cantidades);
        QFETCH(QList<int>, pedidos);
        configure(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"),
                  QStringLiteral("SUMAR CANTIDADES PENDIENTES AL CONSOLIDAR DOCUMENTOS"), sumar);
        TBusquedaPedido pick;
        QVERIFY(pick.consolide({34051, 34052}) > 0);
        TPlanProduccion p;
        nuevo(p);
        QVERIFY(p.active());
        QVERIFY(dm->consolidacion_elegida.isEmpty());
        QCOMPARE(p.valor(QStringLiteral("PLPR_PEDIDO")).toString(), QStringLiteral("PDPR000001, PDPR000002"));
        QCOMPARE(p.doc.num_lineas(), cantidades.size());
        for (int i = 0; i < cantidades.size(); ++i) {
            QCOMPARE(p.doc.linea(i).value(QStringLiteral("PLPD_CANT")).toDouble(), cantidades[i]);
            QCOMPARE(p.doc.linea(i).value(QStringLiteral("PLPD_PEDID")).toInt(), pedidos[i]);
            QCOMPARE(linea(p, i, "PLPD_UNIDAD"), uno("SELECT ARTI_UNIDAD FROM ARTICULO WHERE ARTI_COD = 'A000008'").toString());
        }
        QVERIFY(!p.active()); // taken once
    }

    // The pick's filters: for planning, valid orders without quantities in a plan; "Pendientes
    // por facturar" the invoicing filter in its place; "Desde:" from the days setting (365 when
    // 0 or not a number); a typed text never breaks the statement.
    void filtros_pedidos()
    {
        const QList<std::tuple<QString, int>> dias = {{QStringLiteral("30"), 30}, {QStringLiteral("0"), 365},
                                                      {QStringLiteral("X"), 365}};
        for (const auto &[valor, esperado] : dias) {
            configure(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"),
                      QStringLiteral("NUMERO DE DIAS PARA BUSCAR DOCUMENTOS"), valor);
            TBusquedaPedido b;
            QCOMPARE(b.desde.daysTo(b.hasta), esperado);
        }
        env->companySql("UPDATE PEDIDOS SET PEDI_FECHA = ? WHERE PEDI_ID = 34052", {dm->hoy().addDays(-40)});
        QVERIFY(!pedido_listado(34052)); // past its 30 days of validity
        env->companySql("UPDATE PEDIDOS SET PEDI_FECHA = ? WHERE PEDI_ID = 34052", {dm->hoy()});
        QVERIFY(pedido_listado(34052));
        TBusquedaPedido b;
        b.busque();
        QVERIFY(b.lista.locate(QStringLiteral("PEDI_ID"), 34003)); // carried to invoices, not to a plan
        b.por_facturar = true;
        b.busque();
        QVERIFY(!b.lista.locate(QStringLiteral("PEDI_ID"), 34003));
        QVERIFY(b.lista.locate(QStringLiteral("PEDI_ID"), 34051));
        b.buscar_por = 1;
        b.texto = QStringLiteral("O'BRIEN");
        b.busque();
        QVERIFY(b.lista.active());
        QCOMPARE(b.lista.recordCount(), 0);
        QVERIFY(textos().isEmpty());
    }

    // A saved plan's order leaves the pick, and its annulment offers it again; the save kept the
    // plan under its id and the re-save keeps it, consolidating again.
    void grabacion_y_anulacion()
    {
        QVERIFY(pedido_listado(34052));
        TPlanProduccion p;
        nuevo(p);
        QCOMPARE(p.cargue_pedido(QStringLiteral("PDPR000002")), TPlanProduccion::Pedido::Cargado);
        QVERIFY(p.grabe());
        const qint64 id = p.id();
        QVERIFY(id > 1);
        QVERIFY(p.guardado());
        QCOMPARE(uno("SELECT PLPR_PREF || PLPR_NUMERO FROM PLAN_PRODUCCION WHERE PLPR_ID = ?", {id}).toString(),
                 QStringLiteral("PL000002"));
        QCOMPARE(uno("SELECT PLPC_CANT FROM PLAN_PRODUCCION_CONS WHERE PLPD_ID = ? AND ARTI_COD = 'A000002'", {id}).toDouble(), 4.0);
        QCOMPARE(uno("SELECT COUNT(*) FROM AUDITORIA WHERE TIDO_COD = 27 AND AUDI_IDDOC = ? AND AUDI_OPER = 'I'", {id}).toInt(), 1);
        QCOMPARE(uno("SELECT COUNT(*) FROM MOVIMIENTO_ARTICULO WHERE MVAR_TIPODOC = 27").toInt(), 0); // no stock moved
        QVERIFY(!pedido_listado(34052));
        {
            // The pick lists and hands over orders by their id.
            TBusquedaPedido pick;
            pick.busque();
            QVERIFY(pick.lista.locate(QStringLiteral("PEDI_ID"), 34051));
            pick.seleccione();
            QCOMPARE(dm->id_documento_slot(34), QStringLiteral("34051"));
            dm->id_documento_slot(34).clear();
        }

        // Re-saved with another quantity: the same id, consolidated again; Esc then closes
        // without a question and keeps the plan.
        QVERIFY(p.lineas.edite(0));
        QVERIFY(p.lineas.asigne(QStringLiteral("PLPD_CANT"), 5.0));
        QVERIFY(p.grabe());
        QCOMPARE(p.id(), id);
        QCOMPARE(uno("SELECT COUNT(*) FROM PLAN_PRODUCCION").toInt(), 2);
        QCOMPARE(uno("SELECT PLPC_CANT FROM PLAN_PRODUCCION_CONS WHERE PLPD_ID = ? AND ARTI_COD = 'A000002'", {id}).toDouble(), 10.0);
        limpie_dialogos();
        QVERIFY(p.puede_salir(false));
        QVERIFY(textos().isEmpty());
        QCOMPARE(uno("SELECT COUNT(*) FROM PLAN_PRODUCCION WHERE PLPR_ID = ?", {id}).toInt(), 1);

        // A save the database refuses keeps the stored plan and its consolidated rows.
        QVERIFY(p.lineas.edite(0));
        QVERIFY(p.lineas.asigne(QStringLiteral("PLPD_CANT"), 7.0));
        p.asigne(QStringLiteral("PLPR_CONC"), QString(80, QLatin1Char('X')));
        QVERIFY(!p.grabe());
        QCOMPARE(uno("SELECT PLPC_CANT FROM PLAN_PRODUCCION_CONS WHERE PLPD_ID = ? AND ARTI_COD = 'A000002'", {id}).toDouble(), 10.0);
        QCOMPARE(uno("SELECT PLPD_CANT FROM PLAN_PRODUCCION_DET WHERE PLPR_ID = ?", {id}).toDouble(), 5.0);

        // Annulled from the plan search: listed with its mark, and the order is offered again.
        TBusquedaPlan b;
        env->companySql("UPDATE PLAN_PRODUCCION SET PLPR_CONC = 'PLAN DE O''BRIEN' WHERE PLPR_ID = ?", {id});
        b.buscar_por = 2;
        b.cualquier_posicion = true;
        b.texto = QStringLiteral("o'brien");
        b.busque();
        QCOMPARE(b.lista.recordCount(), 1);
        b.texto.clear();
        b.busque();
        QVERIFY(b.lista.locate(QStringLiteral("PLPR_ID"), id));
        QCOMPARE(b.prefijo_actual() + b.numero_actual(), QStringLiteral("PL000002"));
        limpie_dialogos();
        dialogs->answers = {DialogService::Yes};
        QCOMPARE(b.anule(QStringLiteral("PLAN REPETIDO")), TBusquedaDocumento::Paso::Anulado);
        QCOMPARE(textos(), QStringList{QStringLiteral("Esta seguro de anular el plan PL000002?")});
        b.refresque();
        QVERIFY(b.anulado_actual());
        QCOMPARE(uno("SELECT AUDI_RAZON FROM AUDITORIA WHERE TIDO_COD = 27 AND AUDI_IDDOC = ? AND AUDI_OPER = 'A'", {id})
                     .toString(),
                 QStringLiteral("PLAN REPETIDO"));
        QVERIFY(pedido_listado(34052));
    }

    // "F7:Sugerir" replaces the lines, even by none; a zero quantity and an empty plan are refused.
    void sugerencia_y_rechazos()
    {
        TPlanProduccion p;
        nuevo(p);
        QCOMPARE(p.cargue_pedido(QStringLiteral("PDPR000001")), TPlanProduccion::Pedido::Cargado);
        p.sugiera();
        QCOMPARE(p.doc.num_lineas(), 0);
        env->companySql("UPDATE ARTICULO SET ARTI_MIN = 50000, ARTI_MAX = 80000 WHERE ARTI_COD = 'A000008'");
        p.sugiera();
        QCOMPARE(p.doc.num_lineas(), 1);
        const double existe =
            uno("SELECT COALESCE(SUM(MVAR_CANT), 0) FROM MOVIMIENTO_ARTICULO WHERE ARTI_COD = 'A000008'").toDouble();
        QCOMPARE(p.doc.linea(0).value(QStringLiteral("PLPD_CANT")).toDouble(), 80000 - existe);
        env->companySql("UPDATE ARTICULO SET ARTI_MIN = 0, ARTI_MAX = 0 WHERE ARTI_COD = 'A000008'");
        p.sugiera();

        limpie_dialogos();
        QVERIFY(p.lineas.asigne(QStringLiteral("PLPD_CODBAR"), QStringLiteral("A000001")));
        QVERIFY(!p.lineas.poste());
        QVERIFY(textos().contains(QStringLiteral("No puede dejar la cantidad en cero.")));
        p.lineas.cancele();
        limpie_dialogos();
        const int planes = uno("SELECT COUNT(*) FROM PLAN_PRODUCCION").toInt();
        QVERIFY(!p.grabe());
        QCOMPARE(textos(), QStringList{QStringLiteral("No puede registrar un documento en cero.")});
        QCOMPARE(uno("SELECT COUNT(*) FROM PLAN_PRODUCCION").toInt(), planes);
    }

    // "F6:Agotar" puts a stored line in edit and gives it the product quantity that takes the
    // whole stock of its base component (two A000002 a unit); without article it is refused.
    void agotar_base()
    {
        existencia(QStringLiteral("A000002"), 9);
        const double base =
            uno("SELECT EXISTENCIA FROM EXISTENCIA_BODEGA_FECHA('A000002', '01', CURRENT_DATE)").toDouble();
        TPlanProduccion p;
        nuevo(p);
        QCOMPARE(p.cargue_pedido(QStringLiteral("PDPR000001")), TPlanProduccion::Pedido::Cargado);
        QVERIFY(!p.lineas.abierta());
        QVERIFY(p.agote(0));
        QVERIFY(p.lineas.abierta());
        QCOMPARE(p.lineas.linea.value(QStringLiteral("PLPD_CANT")).toDouble(), std::floor(base / 2 * 10000) / 10000);
        p.lineas.cancele();
        limpie_dialogos();
        QVERIFY(p.lineas.inserte());
        QVERIFY(!p.agote(p.lineas.fila()));
        QCOMPARE(textos(), QStringList{QStringLiteral("Debe indicar el artículo cuya base desea consumir totalmente")});
    }

    // The consolidated plan: only a row to assemble with something to order launches the
    // assembly capture, with its article and quantity; the assembly made comes back into the row.
    void consolidado_y_ensamble()
    {
        TPlanConsolidado c;
        QVERIFY(c.abra(1));
        QCOMPARE(c.filas.size(), 4);
        const double ordenar = c.filas[0].value(QStringLiteral("PLPC_ORDENAR")).toDouble();
        QVERIFY(ordenar > 0);
        QVERIFY(!c.prepare_ensamble(1)); // a component to buy
        QVERIFY(c.prepare_ensamble(0));
        QCOMPARE(dm->articulo_seleccionado, QStringLiteral("A000008"));
        QCOMPARE(inv->cantidad_ensamble, ordenar);
        dm->articulo_seleccionado.clear();
        inv->cantidad_ensamble = 0;
        inv->id_ensamble() = QStringLiteral("77");
        QVERIFY(c.tome_ensamble());
        QVERIFY(inv->id_ensamble().isEmpty());
        QCOMPARE(uno("SELECT PLPC_ORDENID FROM PLAN_PRODUCCION_CONS WHERE PLPD_ID = 1 AND ARTI_COD = 'A000008'").toInt(), 77);
        limpie_dialogos();
        QVERIFY(!c.abra(999));
        QCOMPARE(textos(), QStringList{QStringLiteral("No se encontró el plan de producción consolidado")});
    }

    // The print: the plan's own layout, the delivery format always on "ENTR" and F10 on "0000";
    // the title row of the assemblies needed first in bold, a plan product underlined, a zero
    // printed blank; an annulled plan with the stamp.
    void impresion()
    {
        const Impreso plan = imprima(false, false);
        QCOMPARE(plan.prefijo, QStringLiteral("PL"));
        const QString producto = uno("SELECT ARTI_DES FROM ARTICULO WHERE ARTI_COD = 'A000008'").toString().left(40);
        QVERIFY(texto(plan.paginas, producto).underline);
        QVERIFY(!texto(plan.paginas, producto).bold);
        QVERIFY(texto(plan.paginas, QStringLiteral("A000002")).text.size() > 0); // its formula
        QCOMPARE(plan.marcas, 0);
        QCOMPARE(imprima(true, true).prefijo, QStringLiteral("ENTR"));
        QCOMPARE(imprima(false, false, true).prefijo, QStringLiteral("0000"));

        // The assemblies needed first: a formula component with its own formula still to be made.
        env->companySql("INSERT INTO ARTICULOS_PRODUCTO (ARTI_COD, ARPR_ITEM, ARPR_CODBAR, ARPR_COMP, ARPR_CANT, ARPR_UNIDAD) "
                        "SELECT 'A000003', 1, 'A000001', 'A000001', 1, ARTI_UNIDAD FROM ARTICULO WHERE ARTI_COD = 'A000001'");
        env->companySql("EXECUTE PROCEDURE CONSOLIDE_PRODUCCION(1)");
        const Impreso previos = imprima(true, false);
        const auto titulo = texto(previos.paginas, QStringLiteral("ENSAMBLES PREVIOS"));
        QVERIFY(titulo.bold);
        QVERIFY(texto(previos.paginas, QStringLiteral("A000003")).text.size() > 0);

        env->companySql("UPDATE PLAN_PRODUCCION SET PLPR_ANULADO = 'S' WHERE PLPR_ID = 1");
        QVERIFY(imprima(false, false).marcas > 0);
        env->companySql("UPDATE PLAN_PRODUCCION SET PLPR_ANULADO = 'N' WHERE PLPR_ID = 1");
        env->companySql("DELETE FROM ARTICULOS_PRODUCTO WHERE ARTI_COD = 'A000003'");
        env->companySql("EXECUTE PROCEDURE CONSOLIDE_PRODUCCION(1)");
    }

    // The explosion numbers its rows in one run over the lines and down every level (a component
    // with its own formula under its product); a second consolidation of the same plan writes the
    // same rows again from number 1, one of a plan that lost a line leaves none of the earlier
    // rows behind, and one that got it back writes them all again; the assembly an earlier row
    // led to is not kept by the row that replaces it.
    void explosion_numerada()
    {
        for (const auto &[comp, item, cant] : {std::tuple{"A000001", 1, 2}, std::tuple{"A000005", 2, 1}})
            env->companySql("INSERT INTO ARTICULOS_PRODUCTO (ARTI_COD, ARPR_ITEM, ARPR_CODBAR, ARPR_COMP, ARPR_CANT, ARPR_UNIDAD) "
                            "SELECT 'A000004', ?, ARTI_COD, ARTI_COD, ?, ARTI_UNIDAD FROM ARTICULO WHERE ARTI_COD = ?",
                            {item, cant, QString::fromLatin1(comp)});
        env->companySql("INSERT INTO PLAN_PRODUCCION (PLPR_ID, PLPR_PREF, PLPR_NUMERO, PLPR_FECINI, PLPR_BODORI, PLPR_BODDES) "
                        "VALUES (9901, 'PLX', '9901', CURRENT_DATE, '01', '01')");
        for (const auto &[item, arti, cant, anulado] : {std::tuple{1, "A000008", 3, "N"}, std::tuple{2, "A000003", 5, "S"},
                                                        std::tuple{3, "A000004", 1, "N"}})
            env->companySql("INSERT INTO PLAN_PRODUCCION_DET (PLPR_ID, PLPD_ITEM, ARTI_COD, PLPD_CODBAR, PLPD_CANT, PLPD_UNIDAD, "
                            "PLPD_FACTOR, PLPD_ANULADO) SELECT 9901, ?, ARTI_COD, ARTI_COD, ?, ARTI_UNIDAD, 1, ? FROM ARTICULO "
                            "WHERE ARTI_COD = ?",
                            {item, cant, QString::fromLatin1(anulado), QString::fromLatin1(arti)});
        // PLCP_ITEM, line, product, component, quantity in base units, level.
        const QStringList esperadas = {
            "1 1 A000008 A000008 3 0", "2 1 A000008 A000002 6 1", "3 1 A000008 A000003 3 1", "4 1 A000008 A000004 3 1",
            "5 1 A000004 A000001 6 2", "6 1 A000004 A000005 3 2", "7 3 A000004 A000004 1 0", "8 3 A000004 A000001 2 1",
            "9 3 A000004 A000005 1 1"};
        const QStringList consolidadas = {"A000008 3", "A000002 6", "A000003 3", "A000004 4", "A000001 8", "A000005 4"};
        const QStringList sin_primera = {"1 3 A000004 A000004 1 0", "2 3 A000004 A000001 2 1", "3 3 A000004 A000005 1 1"};
        const QStringList cons_sin_primera = {"A000004 1", "A000001 2", "A000005 1"};
        struct Vez { const char *primera_anulada; QStringList filas, cons; };
        const QList<Vez> veces = {{"N", esperadas, consolidadas}, {"N", esperadas, consolidadas},
                                  {"S", sin_primera, cons_sin_primera}, {"N", esperadas, consolidadas}};
        for (const Vez &v : veces) {
            env->companySql("UPDATE PLAN_PRODUCCION_DET SET PLPD_ANULADO = ? WHERE PLPR_ID = 9901 AND PLPD_ITEM = 1",
                            {QString::fromLatin1(v.primera_anulada)});
            env->companySql("UPDATE PLAN_PRODUCCION_CONS SET PLPC_ORDENID = 77 WHERE PLPD_ID = 9901");
            env->companySql("EXECUTE PROCEDURE CONSOLIDE_PRODUCCION(9901)");
            QCOMPARE(uno("SELECT COUNT(*) FROM PLAN_PRODUCCION_CONS WHERE PLPD_ID = 9901 AND PLPC_ORDENID IS NOT NULL").toInt(), 0);
            QStringList filas, cons;
            for (const QVariantList &r : dm->Velmora.select(QStringLiteral(
                     "SELECT PLCP_ITEM, PLPD_ITEM, ARTI_PROD, ARTI_COD, PLCP_CANT, PLCP_NIVEL FROM PLAN_PRODUCCION_CONS_PROD "
                     "WHERE PLPD_ID = 9901 ORDER BY PLCP_ITEM")))
                filas << QStringLiteral("%1 %2 %3 %4 %5 %6").arg(r[0].toInt()).arg(r[1].toInt()).arg(r[2].toString(),
                                                                                                  r[3].toString())
                             .arg(r[4].toDouble()).arg(r[5].toInt());
            for (const QVariantList &r : dm->Velmora.select(QStringLiteral(
                     "SELECT ARTI_COD, PLPC_CANT FROM PLAN_PRODUCCION_CONS WHERE PLPD_ID = 9901 ORDER BY PLPC_ITEM")))
                cons << r[0].toString() + QLatin1Char(' ') + QString::number(r[1].toDouble());
            QCOMPARE(filas, v.filas);
            QCOMPARE(cons, v.cons);
        }
        env->companySql("DELETE FROM PLAN_PRODUCCION WHERE PLPR_ID = 9901");
        env->companySql("DELETE FROM ARTICULOS_PRODUCTO WHERE ARTI_COD = 'A000004'");
    }
};

QTEST_MAIN(TstPlanProduccion)
#include "tst_planproduccion.moc"
