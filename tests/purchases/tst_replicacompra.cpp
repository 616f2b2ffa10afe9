// Copies of purchase documents into other companies made by the test (copies of the demo
// company): the whole copy into the purchase companies of the prefix under their destination
// prefix, once, an unreachable or refusing company queued with the document's type and retried
// as a document; the stock entry of an invoice and the exit of a return in the stock company.

#include "tests/support/entorno.h"
#include "catalog/errreplica.h"
#include "catalog/replica.h"
#include "purchases/dmcmp.h"
#include "purchases/replicacompra.h"

#include <QtTest>

class TstReplicaCompra : public QObject, public EntornoDemo
{
    Q_OBJECT

    std::unique_ptr<Tfdmcmp> cmp;

    QVariant uno(const QString &s, const QVariantList &p = {}) { return dm->Velmora.scalar(s, p); }
    // One statement on another company's database.
    QVariantList en(const QString &compania, const QString &s, const QVariantList &p = {}, bool ejecutar = false)
    {
        FbConnection c(QStringLiteral("otra"));
        c.setDatabase(env->companyDb(compania));
        c.setUser(QStringLiteral("SYSDBA"));
        c.setPassword(QStringLiteral("masterkey"));
        c.connect();
        QVariantList r;
        if (ejecutar) c.execute(s, p);
        else r = c.selectRow(s, p);
        c.disconnect();
        return r;
    }
    TReplica::FilaCola fila(const QString &where)
    {
        for (const TReplica::FilaCola &f : TErrreplica::pendientes())
            if (uno(QStringLiteral("SELECT COUNT(*) FROM REPLICA_ARTICULO_ESTADO WHERE RPAE_CONS = ? AND ") + where, {f.cons}).toInt())
                return f;
        return {};
    }

private slots:
    void initTestCase()
    {
        copias_compania = {QStringLiteral("02"), QStringLiteral("04")};
        abra_entorno(10, true);
        cmp = std::make_unique<Tfdmcmp>();
        configure("INVENTARIO", "ARTICULOS", "NOMBRE DE USUARIO PARA REPLICACION DE ARTICULOS", QStringLiteral("SYSDBA"));
        configure("INVENTARIO", "ARTICULOS", "CLAVE DE USUARIO PARA REPLICACION DE ARTICULOS", QStringLiteral("masterkey"));
    }
    void cleanupTestCase()
    {
        cmp.reset();
        cierre_entorno();
    }
    void init() { limpie_dialogos(); }

    // Each kind into a reachable company under its destination prefix, with the source number,
    // a new id and its lines (none for the notes); a second press adds nothing.
    void companias_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("origen");
        QTest::addColumn<QString>("destino");
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("raiz");
        QTest::addColumn<QString>("lineas");
        QTest::addColumn<int>("nlineas");
        QTest::newRow("factura") << 21 << "FC" << "FR" << "FACTURAS_COMPRA" << "FACO" << "FACTURAS_COMPRAS_DETALLE" << 2;
        QTest::newRow("devolucion") << 24 << "DC" << "DR" << "DEVOLUCIONES_COMPRAS" << "DVCO" << "DEVOLUCIONES_COMPRAS_DET" << 1;
        QTest::newRow("nota credito") << 52 << "NC" << "NR" << "NOTAS_CREDITO_PROVEEDOR" << "NCPR" << "" << 0;
        QTest::newRow("nota debito") << 51 << "ND" << "" << "NOTAS_DEBITO_PROVEEDOR" << "NDPR" << "" << 0;
    }
    void companias()
    {
        QFETCH(int, tipo);
        QFETCH(QString, origen);
        QFETCH(QString, destino);
        QFETCH(QString, tabla);
        QFETCH(QString, raiz);
        QFETCH(QString, lineas);
        QFETCH(int, nlineas);
        sql("DELETE FROM REPLICA_COMPRAS");
        // An empty destination prefix keeps the source one: the copy of a debit note into a copy of
        // this company finds the note there already and adds nothing.
        sql("INSERT INTO REPLICA_COMPRAS VALUES ('04', ?, ?, ?)", {env->location(), origen, destino});
        sql("INSERT INTO REPLICA_COMPRAS VALUES ('02', ?, 'XX', 'FR')", {env->location()}); // another prefix
        const QString pref = destino.isEmpty() ? origen : destino;
        const QString cuenta = QStringLiteral("SELECT COUNT(*), MAX(%1_ID) FROM %2 WHERE PREF_PRE = ? AND %1_NUMERO = '0000001'").arg(raiz, tabla);
        const QString filas = QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabla);
        const int antes = en("04", filas).value(0).toInt();
        QCOMPARE(TReplicaCompra::replique_compras(tipo, 1), 1);
        QVERIFY2(dialogs->texts().isEmpty(), qPrintable(dialogs->texts().join('|')));
        const QVariantList c = en("04", cuenta, {pref});
        QCOMPARE(c.value(0).toInt(), 1);
        if (destino.isEmpty()) {
            QCOMPARE(c.value(1).toInt(), 1);
        } else {
            // A new row under an id of its own there.
            QCOMPARE(en("04", filas).value(0).toInt(), antes + 1);
            QVERIFY(c.value(1).toInt() != 1);
            const QString cabeza = QStringLiteral("SELECT %1_FECHA, TERC_NIT, %1_USUARIO FROM %2 WHERE %1_ID = ?").arg(raiz, tabla);
            QCOMPARE(en("04", cabeza, {c.value(1)}), dm->Velmora.selectRow(cabeza, {1}));
            if (!lineas.isEmpty())
                QCOMPARE(en("04", QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2_ID = ?").arg(lineas, raiz), {c.value(1)}).value(0).toInt(),
                         nlineas);
        }
        QCOMPARE(TReplicaCompra::replique_compras(tipo, 1), 1);
        QCOMPARE(en("04", cuenta, {pref}).value(0).toInt(), 1);
        QCOMPARE(en("02", QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PREF_PRE = 'FR'").arg(tabla)).value(0).toInt(), 0);
        QCOMPARE(uno("SELECT COUNT(*) FROM REPLICA_ARTICULO_ESTADO WHERE RPAE_OK = 'N'").toInt(), 0);
    }

    // An unreachable company: one queue row with the invoice's type, the next company still
    // served; a company that refuses the copy: reported and queued. The retry sends the invoice
    // as a document ("C" is a catalog letter too) and marks the row done.
    void cola_y_reintento()
    {
        sql("DELETE FROM REPLICA_COMPRAS");
        sql("DELETE FROM REPLICA_ARTICULO_ESTADO");
        sql("INSERT INTO REPLICA_COMPRAS VALUES ('02', '127.0.0.1/1:/no/existe', 'FC', 'FX')");
        sql("INSERT INTO REPLICA_COMPRAS VALUES ('04', ?, 'FC', 'FY')", {env->location()});
        QCOMPARE(TReplicaCompra::replique_compras(21, 3), 1);
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("No se pudo entablar la conexión con 127.0.0.1/1:/no/existe/datos/02/velmora.fdb")});
        QCOMPARE(en("04", "SELECT COUNT(*) FROM FACTURAS_COMPRA WHERE PREF_PRE = 'FY' AND FACO_NUMERO = '0000003'").value(0).toInt(), 1);
        QCOMPARE(dm->Velmora.select("SELECT RPAE_ID, ARTI_COD, RPAE_CIA, RPAE_TIPO, RPAE_TIPODOC FROM REPLICA_ARTICULO_ESTADO"),
                 (QList<QVariantList>{{3, QStringLiteral("FC0000003"), QStringLiteral("02"), QStringLiteral("C"), 21}}));

        // Company 04 now refuses debit notes under its prefix.
        en("04", "ALTER TABLE NOTAS_DEBITO_PROVEEDOR ADD CONSTRAINT CK_SIN_NZ CHECK (PREF_PRE <> 'NZ')", {}, true);
        sql("INSERT INTO REPLICA_COMPRAS VALUES ('04', ?, 'ND', 'NZ')", {env->location()});
        // An unreachable company of debit notes: its message also gives the connection's error.
        sql("INSERT INTO REPLICA_COMPRAS VALUES ('02', '127.0.0.1/1:/no/existe', 'ND', 'NX')");
        limpie_dialogos();
        QCOMPARE(TReplicaCompra::replique_compras(51, 1), 0);
        const QString sin = QStringLiteral("No se pudo entablar la conexión con 127.0.0.1/1:/no/existe/datos/02/velmora.fdb Error:");
        QVERIFY(dialogs->texts().size() >= 2);
        QVERIFY2(dialogs->texts().first().startsWith(sin) && dialogs->texts().first().size() > sin.size(), qPrintable(dialogs->texts().first()));
        QCOMPARE(uno("SELECT COUNT(*) FROM REPLICA_ARTICULO_ESTADO WHERE RPAE_CIA = '04' AND RPAE_TIPO = 'N' AND RPAE_TIPODOC = 51 "
                     "AND RPAE_ID = 1").toInt(),
                 1);

        // The retry: the row names company 02 at a server that now answers.
        sql("UPDATE REPLICA_COMPRAS SET RPCM_SERVIDOR = ? WHERE RPCM_COD = '02'", {env->location()});
        sql("UPDATE REPLICA_ARTICULO_ESTADO SET RPAE_SERVIDOR = ? WHERE RPAE_CIA = '02'", {env->location()});
        configure("INVENTARIO", "ARTICULOS", "REPLICAR CAMBIOS EN ARTICULOS", QStringLiteral("SI"));
        const TReplica::FilaCola f = fila(QStringLiteral("RPAE_CIA = '02'"));
        QCOMPARE(f.tipodoc, 21);
        limpie_dialogos();
        QCOMPARE(TErrreplica::reintente(f), TErrreplica::Resultado::Copiado);
        QVERIFY2(dialogs->texts().isEmpty(), qPrintable(dialogs->texts().join('|')));
        QCOMPARE(en("02", "SELECT COUNT(*) FROM FACTURAS_COMPRA WHERE PREF_PRE = 'FX' AND FACO_NUMERO = '0000003'").value(0).toInt(), 1);
        QCOMPARE(uno("SELECT RPAE_OK FROM REPLICA_ARTICULO_ESTADO WHERE RPAE_CONS = ?", {f.cons}).toString(), QStringLiteral("S"));
        configure("INVENTARIO", "ARTICULOS", "REPLICAR CAMBIOS EN ARTICULOS", QStringLiteral("NO"));
    }

    // "Replica Inv" of an invoice: nothing without a stock movement; then one entry in the stock
    // company with the invoice's concept, costs net of the line discount and the consumption tax
    // per unit (none for a line of no quantity); the second press finds it and says so.
    void entrada_factura()
    {
        configure("INVENTARIO", "EXISTENCIAS", "REPLICAR MOVIMIENTOS DE INVENTARIO EN COMPANIA DE EXISTENCIAS", QStringLiteral("SI"));
        configure("INVENTARIO", "EXISTENCIAS", "CODIGO COMPANIA CONSULTA EXISTENCIAS", QStringLiteral("02"));
        sql("UPDATE FACTURAS_COMPRAS_DETALLE SET FCDE_CONSUMO = 100, FCDE_DTOMONTO = 50 WHERE FACO_ID = 3 AND FCDE_ITEM = 1");
        sql("INSERT INTO FACTURAS_COMPRAS_DETALLE (FACO_ID, FCDE_ITEM, ARTI_COD, BODE_COD, FCDE_CANT, FCDE_UNIDAD, FCDE_PRUNIT, "
            "FCDE_CONSUMO, FCDE_TOTAL) VALUES (3, 2, 'A000004', '01', 0, 'UND', 500, 30, 0)");
        sql("DELETE FROM MOVIMIENTO_ARTICULO WHERE MVAR_TIPODOC = 21 AND MVAR_IDREF = 3");
        QCOMPARE(TReplicaCompra::replique_inventario(21, 3), TReplicaCompra::Inventario::SinMovimiento);
        sql("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, LOTE_NRO, MVAR_FECHA, MVAR_TIPODOC, MVAR_IDREF, MVAR_ITEM, MVAR_CANT) "
            "VALUES ('A000003', '01', '', CURRENT_DATE, 21, 3, 1, 2)");
        QCOMPARE(TReplicaCompra::replique_inventario(21, 3), TReplicaCompra::Inventario::Copiada);
        QVERIFY2(dialogs->texts().isEmpty(), qPrintable(dialogs->texts().join('|')));
        const QVariantList e = en("02", "SELECT COUNT(*), MIN(ENTR_ID), MIN(ENTR_CONC), MIN(ENTR_REFER), MIN(PREF_PRE), MIN(TIDO_COD), "
                                        "MIN(ENTR_NOMTERC) FROM ENTRADAS WHERE ENTR_TIPOREF = 21 AND ENTR_IDREF = 3");
        QCOMPARE(e.value(0).toInt(), 1);
        QCOMPARE(e.value(2).toString(), QStringLiteral("FC No.FC0000003-FE-88311"));
        QCOMPARE(e.value(3).toString(), QStringLiteral("FC0000003"));
        QCOMPARE(e.value(4).toString(), QStringLiteral("FC"));
        QCOMPARE(e.value(5).toInt(), 11);
        QCOMPARE(e.value(6).toString(), fdmter->nom_tercero(QStringLiteral("900555111")));
        FbConnection c(QStringLiteral("otra"));
        c.setDatabase(env->companyDb("02"));
        c.setUser(QStringLiteral("SYSDBA"));
        c.setPassword(QStringLiteral("masterkey"));
        c.connect();
        const auto l = c.select("SELECT ENDE_ITEM, ENDE_CANT, ENDE_COSTO, ENDE_CONSUMO, ENDE_TOTAL FROM ENTRADAS_DETALLE WHERE ENTR_ID = ? "
                                "ORDER BY ENDE_ITEM",
                                {e.value(1)});
        c.disconnect();
        QCOMPARE(l.size(), 2);
        QCOMPARE(l[0].value(2).toDouble(), 950.0);
        QCOMPARE(l[0].value(3).toDouble(), 50.0);
        QCOMPARE(l[0].value(4).toDouble(), 2380.0);
        QCOMPARE(l[1].value(3).toDouble(), 0.0);
        dm->fin_mensaje_barra();
        QCOMPARE(TReplicaCompra::replique_inventario(21, 3), TReplicaCompra::Inventario::Existente);
        QCOMPARE(dm->texto_barra(), QStringLiteral("RECORDAR: Ya se encontro la entrada."));
        QCOMPARE(en("02", "SELECT COUNT(*) FROM ENTRADAS WHERE ENTR_TIPOREF = 21 AND ENTR_IDREF = 3").value(0).toInt(), 1);
    }

    // "Replica Inv" of a return: the exit at the stock company's average cost; an unreachable
    // stock company queues it as a return's copy ("V", 24), which the retry sends.
    void salida_devolucion()
    {
        configure("INVENTARIO", "EXISTENCIAS", "REPLICAR MOVIMIENTOS DE INVENTARIO EN COMPANIA DE EXISTENCIAS", QStringLiteral("SI"));
        const QString inalcanzable = QStringLiteral("127.0.0.1/1:/no/existe/velmora.fdb");
        configure("INVENTARIO", "EXISTENCIAS", "CODIGO COMPANIA CONSULTA EXISTENCIAS", inalcanzable);
        sql("DELETE FROM REPLICA_ARTICULO_ESTADO");
        QCOMPARE(TReplicaCompra::replique_inventario(24, 1), TReplicaCompra::Inventario::Encolada);
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("No se pudo entablar la conexión con ") + inalcanzable});
        QCOMPARE(dm->Velmora.select("SELECT RPAE_ID, ARTI_COD, RPAE_CIA, RPAE_TIPO, RPAE_TIPODOC FROM REPLICA_ARTICULO_ESTADO"),
                 (QList<QVariantList>{{1, QStringLiteral("DC0000001"), QStringLiteral("INV"), QStringLiteral("V"), 24}}));
        sql("UPDATE REPLICA_ARTICULO_ESTADO SET RPAE_SERVIDOR = ?", {env->companyDb("02")});
        const TReplica::FilaCola f = fila(QStringLiteral("RPAE_TIPO = 'V'"));
        QCOMPARE(TErrreplica::reintente(f), TErrreplica::Resultado::Copiado);
        const QVariantList s = en("02", "SELECT COUNT(*), MIN(SALI_CONC), MIN(TIDO_COD), MIN(SALI_ID) FROM SALIDAS "
                                        "WHERE SALI_TIPOREF = 24 AND SALI_IDREF = 1");
        QCOMPARE(s.value(0).toInt(), 1);
        QCOMPARE(s.value(1).toString(), QStringLiteral("DC No.DC0000001"));
        QCOMPARE(s.value(2).toInt(), 12);
        const QVariantList l = en("02", "SELECT SADE_CANT, SADE_COSTO, SADE_TOTAL FROM SALIDAS_DETALLE WHERE SALI_ID = ?", {s.value(3)});
        // The exit line keeps the average to the cent.
        const double costo = qRound64(uno("SELECT COSTO FROM COSTO_PROMEDIO_UNIDAD('A000003', DATE '2026-03-05', 'UND')").toDouble() * 100) / 100.0;
        QCOMPARE(l.value(1).toDouble(), costo);
        QCOMPARE(l.value(2).toDouble(), qRound64(costo * 100) / 100.0);
        // Pressed again with the stock company reachable: already there.
        configure("INVENTARIO", "EXISTENCIAS", "CODIGO COMPANIA CONSULTA EXISTENCIAS", QStringLiteral("02"));
        QCOMPARE(TReplicaCompra::replique_inventario(24, 1), TReplicaCompra::Inventario::Existente);
        configure("INVENTARIO", "EXISTENCIAS", "REPLICAR MOVIMIENTOS DE INVENTARIO EN COMPANIA DE EXISTENCIAS", QStringLiteral("NO"));
        QCOMPARE(TReplicaCompra::replique_inventario(24, 1), TReplicaCompra::Inventario::Deshabilitada);
    }
};

QTEST_MAIN(TstReplicaCompra)
#include "tst_replicacompra.moc"
