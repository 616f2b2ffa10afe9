// The supplier remission consult: the remission from its hand-over, the missing remission, the
// footer in four decimals, the warehouse's times, no posting of an annulled remission, and
// "Replica Inv" into a stock company made by the test (once, queued as a remission's copy when
// unreachable and retried as one, not as a price change of the same letter).

#include "tests/support/entorno.h"
#include "catalog/errreplica.h"
#include "invoicing/dmfact.h"
#include "platform/windowregistry.h"
#include "purchases/consremiprov.h"
#include "purchases/dmcmp.h"
#include "purchases/ui/consremiprov.h"
#include "shell/tipodocumento.h"

#include <QPushButton>
#include <QtTest>

class TstConsRemiProv : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmfact> fact;
    std::unique_ptr<Tfdmcmp> cmp;
    QStringList abiertas;

    std::unique_ptr<TConsRemiProv> abra(const QString &id)
    {
        fact->id_remision() = id;
        auto c = std::make_unique<TConsRemiProv>();
        if (c->abra() != TConsRemiProv::Apertura::Abierta) return nullptr;
        return c;
    }
    QVariantList en_02(const QString &s, const QVariantList &p = {})
    {
        FbConnection c(QStringLiteral("otra"));
        c.setDatabase(env->companyDb(QStringLiteral("02")));
        c.setUser(QStringLiteral("SYSDBA"));
        c.setPassword(QStringLiteral("masterkey"));
        c.connect();
        const QVariantList r = c.selectRow(s, p);
        c.disconnect();
        return r;
    }

private slots:
    void initTestCase()
    {
        copias_compania = {QStringLiteral("02")};
        abra_entorno(10, true);
        fact = std::make_unique<Tfdmfact>();
        cmp = std::make_unique<Tfdmcmp>();
        WindowRegistry::instance().add("Tfimprremisionc", [this](QWidget *) -> QWidget * {
            abiertas << "Tfimprremisionc " + TipoDocumento::tome_id(22);
            return nullptr;
        });
        configure("INVENTARIO", "ARTICULOS", "NOMBRE DE USUARIO PARA REPLICACION DE ARTICULOS", QStringLiteral("SYSDBA"));
        configure("INVENTARIO", "ARTICULOS", "CLAVE DE USUARIO PARA REPLICACION DE ARTICULOS", QStringLiteral("masterkey"));
    }
    void cleanupTestCase()
    {
        cmp.reset();
        fact.reset();
        cierre_entorno();
    }
    void init()
    {
        limpie_dialogos();
        abiertas.clear();
    }

    // The demo remission: slot cleared, goods and total in four decimals; no warehouse times
    // until the warehouse records them; a missing id says so.
    void apertura()
    {
        auto c = abra(QStringLiteral("1"));
        QVERIFY(c);
        QCOMPARE(fact->id_remision(), QString());
        QCOMPARE(TConsRemiProv::cuatro(c->suma_mercancia()), QStringLiteral("170,000.0000"));
        QCOMPARE(TConsRemiProv::cuatro(c->total("TOTAL")), QStringLiteral("202,300.0000"));
        QVERIFY(!c->entrega());
        QVERIFY(c->auditoria().startsWith(QStringLiteral("ID:1 Registro: ")));
        sql("INSERT INTO ENTREGA_DOCUMENTOS (TIDO_COD, ENDO_IDDOC, ENDO_FECHAA, ENDO_HORAA, ENDO_FECHAC, ENDO_HORAC) "
            "VALUES (22, 1, DATE '2026-02-12', TIME '08:15:00', DATE '2026-02-12', TIME '09:40:00')");
        auto e = abra(QStringLiteral("1"));
        QVERIFY(e->entrega());
        QCOMPARE(e->entrega()->hora_conf, QTime(9, 40));
        sql("DELETE FROM ENTREGA_DOCUMENTOS WHERE TIDO_COD = 22");
        QCOMPARE(dialogs->texts(), QStringList());
        QVERIFY(!abra(QStringLiteral("999")));
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("No se encontró la remisión indicada.")});
    }

    // "Replica Inv": one entry in the stock company, the second press finds it silently; an
    // unreachable company queues the remission ("P", type 22) and the retry copies it.
    void replica()
    {
        configure("INVENTARIO", "EXISTENCIAS", "REPLICAR MOVIMIENTOS DE INVENTARIO EN COMPANIA DE EXISTENCIAS", QStringLiteral("SI"));
        configure("INVENTARIO", "EXISTENCIAS", "CODIGO COMPANIA CONSULTA EXISTENCIAS", QStringLiteral("02"));
        auto c = abra(QStringLiteral("1"));
        QVERIFY(c->ajustes().replicar);
        QCOMPARE(c->replique_inventario(), TReplicaCompra::Inventario::Copiada);
        QCOMPARE(c->replique_inventario(), TReplicaCompra::Inventario::Existente);
        QCOMPARE(dialogs->texts(), QStringList());
        const QVariantList e = en_02("SELECT COUNT(*), MIN(ENTR_CONC), MIN(ENTR_REFER), MIN(ENTR_ID) FROM ENTRADAS WHERE ENTR_TIPOREF = 22 "
                                     "AND ENTR_IDREF = 1");
        QCOMPARE(e.value(0).toInt(), 1);
        QCOMPARE(e.value(1).toString(), QStringLiteral("Remisión proveedor No.RP0000001-REM-4410"));
        QCOMPARE(e.value(2).toString(), QStringLiteral("RP0000001"));
        QCOMPARE(en_02("SELECT SUM(ENDE_COSTO * ENDE_CANT), COUNT(*) FROM ENTRADAS_DETALLE WHERE ENTR_ID = ?", {e.value(3)}),
                 (QVariantList{170000.0, 2}));

        FbConnection o(QStringLiteral("o"));
        o.setDatabase(env->companyDb(QStringLiteral("02")));
        o.setUser(QStringLiteral("SYSDBA"));
        o.setPassword(QStringLiteral("masterkey"));
        o.connect();
        o.execute("DELETE FROM ENTRADAS WHERE ENTR_TIPOREF = 22 AND ENTR_IDREF = 1");
        o.disconnect();
        const QString inalcanzable = QStringLiteral("127.0.0.1/1:/no/existe/velmora.fdb");
        configure("INVENTARIO", "EXISTENCIAS", "CODIGO COMPANIA CONSULTA EXISTENCIAS", inalcanzable);
        sql("DELETE FROM REPLICA_ARTICULO_ESTADO");
        QCOMPARE(c->replique_inventario(), TReplicaCompra::Inventario::Encolada);
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("No se pudo entablar la conexión con ") + inalcanzable});
        sql("UPDATE REPLICA_ARTICULO_ESTADO SET RPAE_SERVIDOR = ?", {env->companyDb(QStringLiteral("02"))});
        // The price letter's own retry is on: the row must still go as the remission.
        configure("INVENTARIO", "ARTICULOS", "REPLICAR CAMBIOS EN ARTICULOS", QStringLiteral("SI"));
        const QList<TReplica::FilaCola> filas = TErrreplica::pendientes();
        QCOMPARE(filas.size(), 1);
        QCOMPARE(filas[0].tipo, QStringLiteral("P"));
        QCOMPARE(filas[0].tipodoc, 22);
        QCOMPARE(TErrreplica::reintente(filas[0]), TErrreplica::Resultado::Copiado);
        QCOMPARE(en_02("SELECT COUNT(*) FROM ENTRADAS WHERE ENTR_TIPOREF = 22 AND ENTR_IDREF = 1").value(0).toInt(), 1);
        configure("INVENTARIO", "ARTICULOS", "REPLICAR CAMBIOS EN ARTICULOS", QStringLiteral("NO"));
        configure("INVENTARIO", "EXISTENCIAS", "REPLICAR MOVIMIENTOS DE INVENTARIO EN COMPANIA DE EXISTENCIAS", QStringLiteral("NO"));
    }

    // The window offscreen: the footer in four decimals; F2 hands the remission to its print and
    // the consult closes; an annulled remission has no posting and no copy.
    void ventana()
    {
        {
            fact->id_remision() = QStringLiteral("1");
            auto *w = new Tfconsremiprov;
            QVERIFY(w->abierta());
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            QCOMPARE(w->valor(QStringLiteral("Suma Mercancía:")), QStringLiteral("170,000.0000"));
            QCOMPARE(w->valor(QStringLiteral("I. V. A.")), QStringLiteral("32,300.0000"));
            QVERIFY(w->boton_contabilidad()->isEnabled());
            QVERIFY(!w->boton_replica()->isVisible());
            QPointer<Tfconsremiprov> vivo(w);
            // F5 opens the line panel on its warehouse; F2 there only closes it.
            QTest::keyClick(w, Qt::Key_F5);
            QCOMPARE(w->focusWidget()->objectName(), QStringLiteral("BODE_COD"));
            QTest::keyClick(w, Qt::Key_F2);
            QVERIFY(abiertas.isEmpty());
            QTest::keyClick(w, Qt::Key_F2);
            QCOMPARE(abiertas, QStringList{QStringLiteral("Tfimprremisionc 1")});
            QTRY_VERIFY(!vivo || !vivo->isVisible());
            delete vivo.data();
        }
        sql("UPDATE REMISION_PROVEEDOR SET REPR_ANULADO = 'S' WHERE REPR_ID = 1");
        configure("INVENTARIO", "EXISTENCIAS", "REPLICAR MOVIMIENTOS DE INVENTARIO EN COMPANIA DE EXISTENCIAS", QStringLiteral("SI"));
        fact->id_remision() = QStringLiteral("1");
        Tfconsremiprov a;
        a.show();
        QVERIFY(QTest::qWaitForWindowExposed(&a));
        QVERIFY(!a.boton_contabilidad()->isEnabled());
        QVERIFY(!a.boton_replica()->isVisible());
        QTest::keyClick(&a, Qt::Key_F11);
        QCOMPARE(dialogs->texts(), QStringList());
        sql("UPDATE REMISION_PROVEEDOR SET REPR_ANULADO = 'N' WHERE REPR_ID = 1");
        configure("INVENTARIO", "EXISTENCIAS", "REPLICAR MOVIMIENTOS DE INVENTARIO EN COMPANIA DE EXISTENCIAS", QStringLiteral("NO"));
    }

    // "F11:Contabilidad" of the demo remission through its prefix's interface: one balanced
    // voucher referring to the remission (goods and VAT against the payable), no error list;
    // the next press finds that voucher instead of posting again.
    void contabilidad()
    {
        auto c = abra(QStringLiteral("1"));
        QVERIFY(c);
        const auto a = c->contabilice();
        QVERIFY2(a == Tcontabilizacion::Accion::Contabilizado || a == Tcontabilizacion::Accion::Comprobante,
                 qPrintable(dialogs->texts().join('|')));
        QCOMPARE(dialogs->texts(), QStringList());
        const QVariantList v = dm->Velmora.selectRow(
            "SELECT COUNT(DISTINCT E.ENCO_CONSEC), SUM(D.CODE_DEBITO), SUM(D.CODE_CREDITO) FROM COMPROBANTE_ENCABEZADO E "
            "JOIN COMPROBANTE_DETALLE D ON D.ENCO_CONSEC = E.ENCO_CONSEC WHERE E.ENCO_TIPOREF = 22 AND E.ENCO_IDREF = 1");
        QCOMPARE(v.value(0).toInt(), 1);
        QCOMPARE(v.value(1).toDouble(), 202300.0);
        QCOMPARE(v.value(2).toDouble(), 202300.0);
        auto otra = abra(QStringLiteral("1"));
        const auto b = otra->contabilice();
        QVERIFY(b != Tcontabilizacion::Accion::Contabilizado);
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 22 AND ENCO_IDREF = 1").toInt(), 1);
    }
};

QTEST_MAIN(TstConsRemiProv)
#include "tst_consremiprov.moc"
