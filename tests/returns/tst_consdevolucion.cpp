// The sales-return consult on the demo returns: opening through the hand-over, the unknown
// return, the registration line, description lines without VAT or total, the net to pay by the
// self-withholding dates; "Env. sin referencia a FE" written once by F2 and only for a return
// without its CUDE whose invoice has its code; F11 into a voucher balanced in both books, the
// annulled return not posted by key or button; "Replica Inv" as a type-11 entry once, with its
// 60-character concept, and an unreachable company queued under 'D'; the window offscreen.

#include "tests/support/entorno.h"
#include "accounting/dmcnt.h"
#include "catalog/replica.h"
#include "invoicing/dmfact.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "returns/consdevolucion.h"
#include "returns/ui/consdevolucion.h"
#include "shell/dm.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <QLineEdit>
#include <QtTest>

class TstConsDevolucion : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmfact> fact;
    QStringList abiertas;

    QVariant uno(const QString &s, const QVariantList &p = {}) { return dm->Velmora.scalar(s, p); }
    std::unique_ptr<TConsDevolucion> abra(const QString &id)
    {
        fact->id_devolucion() = id;
        auto c = std::make_unique<TConsDevolucion>();
        if (c->abra() != TConsDevolucion::Apertura::Abierta) return nullptr;
        return c;
    }
    QPair<double, double> libro(qint64 id, bool niif)
    {
        const QVariantList f = dm->Velmora.selectRow(
            QStringLiteral("SELECT COALESCE(SUM(D.CODE_DEBITO), 0), COALESCE(SUM(D.CODE_CREDITO), 0) FROM %1 D JOIN "
                           "COMPROBANTE_ENCABEZADO E ON E.ENCO_CONSEC = D.ENCO_CONSEC WHERE E.ENCO_TIPOREF = 33 AND E.ENCO_IDREF = ?")
                .arg(niif ? QStringLiteral("COMPROBANTE_DETALLE_NIIF") : QStringLiteral("COMPROBANTE_DETALLE")),
            {id});
        return {f.value(0).toDouble(), f.value(1).toDouble()};
    }

private slots:
    void initTestCase()
    {
        copias_compania = {QStringLiteral("02")};
        abra_entorno(10, true);
        fact = std::make_unique<Tfdmfact>();
        // The print sends the credit note and stores its code, as the real one does.
        for (const char *clase : {"Tfimprdevolucion", "Tfedtmovimien"})
            WindowRegistry::instance().add(clase, [this, clase](QWidget *) -> QWidget * {
                const QString id = TipoDocumento::tome_id(33);
                abiertas << QLatin1String(clase) + QLatin1Char(' ') + id;
                if (QLatin1String(clase) == QLatin1String("Tfimprdevolucion"))
                    sql(QStringLiteral("UPDATE DEVOLUCIONES_VENTAS SET DEVT_NRONCE = 'CUDE-ENVIADO' WHERE DEVT_ID = %1").arg(id));
                return nullptr;
            });
    }
    void cleanupTestCase()
    {
        fact.reset();
        cierre_entorno();
    }
    void init() { limpie_dialogos(); }

    void apertura()
    {
        auto c = abra(QStringLiteral("33002"));
        QVERIFY(c);
        QCOMPARE(fact->id_devolucion(), QString());
        QVERIFY2(c->auditoria().startsWith(QStringLiteral("ID:33002 Registro: ")), qPrintable(c->auditoria()));
        QCOMPARE(c->lineas.recordCount(), 3);
        QCOMPARE(c->archivo_grilla(), QStringLiteral("devolucionDV000002"));
        QCOMPARE(c->suma_iva(), 63840.0);
        QCOMPARE(c->suma_mercancia(), 336000.0);
        // The description line shows no VAT and no total; the others their own.
        QVERIFY(c->linea_texto(2) && !c->linea_texto(0));
        QCOMPARE(c->total_linea(2), 0.0);
        QCOMPARE(c->total_linea(0), 357000.0);
        QCOMPARE(c->prneto(0), 150000.0);
        QCOMPARE(c->nombre_punto_venta(), QStringLiteral("CAJA MEDELLIN"));
        QVERIFY(!c->anulado());
        // Coded: the mark cannot be set.
        QVERIFY(!c->sin_referencia_posible());

        auto a = abra(QStringLiteral("33003"));
        QVERIFY(a && a->anulado());
        QVERIFY2(a->razon().startsWith(QStringLiteral("DEVOLUCION REGISTRADA DOS VECES")), qPrintable(a->razon()));

        QVERIFY(!abra(QStringLiteral("999999")));
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("No se encontró la devolución a consultar")});
        QCOMPARE(fact->id_devolucion(), QString());
    }

    // The net to pay: the total less the VAT withholding and each withholding whose
    // self-withholding date is after the return (or unset).
    void neto_data()
    {
        QTest::addColumn<QString>("cree");
        QTest::addColumn<QString>("ica");
        QTest::addColumn<QString>("retenciones");
        QTest::addColumn<double>("neto");
        // total 1000, rteiva 10, cree 20, ica 40, rtefte 80, dated 2026/06/15
        QTest::newRow("sin fechas: todas") << "" << "" << "" << 850.0;
        QTest::newRow("autoretenedor cree desde antes") << "2026/01/01" << "" << "" << 870.0;
        QTest::newRow("cree despues de la fecha") << "2026/07/01" << "" << "" << 850.0;
        QTest::newRow("autoretenedor de todo") << "2026/01/01" << "2026/06/15" << "2025/12/31" << 990.0;
    }
    void neto()
    {
        QFETCH(QString, cree);
        QFETCH(QString, ica);
        QFETCH(QString, retenciones);
        QFETCH(double, neto);
        TConsDevolucion::Ajustes a;
        const auto d = [](const QString &t) { return QDate::fromString(t, QStringLiteral("yyyy/MM/dd")); };
        a.fecha_cree = d(cree);
        a.fecha_ica = d(ica);
        a.fecha_retenciones = d(retenciones);
        QCOMPARE(TConsDevolucion::neto(1000, 10, 20, 40, 80, QDate(2026, 6, 15), a), neto);
        // Through the opening: the settings read as the consult reads them.
        sql(QStringLiteral("UPDATE DEVOLUCIONES_VENTAS SET DEVT_FECHA = '2026-06-15', DEVT_TOTAL = 1000, DEVT_RTIVAMONTO = 10, "
                           "DEVT_RTCREEM = 20, DEVT_RTICAMONTO = 40, DEVT_RTFTEMONTO = 80 WHERE DEVT_ID = 33003"));
        configure("CARTERA", "SALDOS", "FECHA AUTORETENEDOR DE RETENCION CREE", cree);
        configure("CARTERA", "SALDOS", "FECHA AUTORETENEDOR DE ICA", ica);
        configure("CARTERA", "SALDOS", "FECHA AUTORETENEDOR NO DESCONTAR RETENCIONES DEL SALDO PERO SI CONTABILIZARLAS", retenciones);
        auto c = abra(QStringLiteral("33003"));
        QVERIFY(c);
        QCOMPARE(c->neto_pagar(), neto);
        for (const char *k : {"FECHA AUTORETENEDOR DE RETENCION CREE", "FECHA AUTORETENEDOR DE ICA",
                              "FECHA AUTORETENEDOR NO DESCONTAR RETENCIONES DEL SALDO PERO SI CONTABILIZARLAS"})
            configure("CARTERA", "SALDOS", QString::fromLatin1(k), QString());
    }

    // "Env. sin referencia a FE": offered without a CUDE and with the invoice's code, written by
    // F2 once; then the return goes to its print.
    void sinReferencia()
    {
        sql(QStringLiteral("UPDATE DEVOLUCIONES_VENTAS SET DEVT_NRONCE = NULL, DEVT_NOREFDIAN = 'N' WHERE DEVT_ID = 33002"));
        auto c = abra(QStringLiteral("33002"));
        QVERIFY(c && c->sin_referencia_posible());
        QVERIFY(c->prepare_impresion(true));
        QCOMPARE(TipoDocumento::tome_id(33), QStringLiteral("33002"));
        QCOMPARE(uno(QStringLiteral("SELECT DEVT_NOREFDIAN FROM DEVOLUCIONES_VENTAS WHERE DEVT_ID = 33002")).toString(), QStringLiteral("S"));
        // A code arriving meanwhile keeps the mark as it was.
        sql(QStringLiteral("UPDATE DEVOLUCIONES_VENTAS SET DEVT_NOREFDIAN = 'N', DEVT_NRONCE = 'CUDE-X' WHERE DEVT_ID = 33002"));
        QVERIFY(c->prepare_impresion(true));
        TipoDocumento::tome_id(33);
        QCOMPARE(uno(QStringLiteral("SELECT DEVT_NOREFDIAN FROM DEVOLUCIONES_VENTAS WHERE DEVT_ID = 33002")).toString(), QStringLiteral("N"));
        // Without the invoice's code the mark is not offered.
        sql(QStringLiteral("UPDATE DEVOLUCIONES_VENTAS SET DEVT_NRONCE = NULL, DEVT_CUFE = NULL WHERE DEVT_ID = 33002"));
        QVERIFY(!abra(QStringLiteral("33002"))->sin_referencia_posible());
        sql(QStringLiteral("UPDATE DEVOLUCIONES_VENTAS SET DEVT_NRONCE = 'a3f1c9e07b2d', DEVT_CUFE = 'cufe-demo-fe00000001' "
                           "WHERE DEVT_ID = 33002"));
    }

    // F11: a voucher balanced in both books (income, VAT and withholdings back, the customer
    // credited, the goods back at their cost), a second F11 opens it; the annulled return is
    // not posted.
    void contabilidad()
    {
        auto c = abra(QStringLiteral("33002"));
        QVERIFY(c);
        QCOMPARE(c->contabilice(), Tcontabilizacion::Accion::Comprobante);
        QVERIFY2(dialogs->texts().isEmpty(), qPrintable(dialogs->texts().join(QLatin1Char('|'))));
        const auto [db, cr] = libro(33002, false);
        QCOMPARE(db, cr);
        // 336000 income + 63840 VAT + 2*90000 + 3*7000 goods back
        QCOMPARE(db, 336000.0 + 63840.0 + 2 * 90000.0 + 3 * 7000.0);
        // Like the invoice it returns, the return posts the local book only.
        QCOMPARE(libro(33002, true), (QPair<double, double>(0.0, 0.0)));
        const QVariant cartera = uno(QStringLiteral(
            "SELECT SUM(D.CODE_CREDITO) FROM COMPROBANTE_DETALLE D JOIN COMPROBANTE_ENCABEZADO E ON E.ENCO_CONSEC = D.ENCO_CONSEC "
            "WHERE E.ENCO_TIPOREF = 33 AND E.ENCO_IDREF = 33002 AND D.CUEN_COD = '130505'"));
        QCOMPARE(cartera.toDouble(), 399840.0 - 8400.0);
        fdmcnt->comprobante_editar.clear();
        QCOMPARE(c->contabilice(), Tcontabilizacion::Accion::Comprobante);
        QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 33 AND ENCO_IDREF = 33002")).toInt(), 1);
        fdmcnt->comprobante_editar.clear();

        QCOMPARE(abra(QStringLiteral("33003"))->contabilice(), Tcontabilizacion::Accion::Nada);
        // The window: the key follows the disabled button.
        fact->id_devolucion() = QStringLiteral("33003");
        Tfconsdevolucion w;
        QVERIFY(w.abierta());
        QVERIFY(!w.bContabilidad->isEnabled());
        abiertas.clear();
        QTest::keyClick(&w, Qt::Key_F11);
        QVERIFY(abiertas.isEmpty());
        QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 33 AND ENCO_IDREF = 33003")).toInt(), 0);
        QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM CONTABILIZACION WHERE CNTB_TIPOREF = 33 AND CNTB_IDREF = 33003")).toInt(), 0);
    }

    // "Replica Inv": the entry once, type 11 referring to the return, concept cut at 60, each
    // line at the average cost; an unreachable company queued under 'D'.
    void replica()
    {
        configure("INVENTARIO", "EXISTENCIAS", "REPLICAR MOVIMIENTOS DE INVENTARIO EN COMPANIA DE EXISTENCIAS", QStringLiteral("SI"));
        configure("INVENTARIO", "EXISTENCIAS", "CODIGO COMPANIA CONSULTA EXISTENCIAS", QStringLiteral("02"));
        configure("INVENTARIO", "ARTICULOS", "NOMBRE DE USUARIO PARA REPLICACION DE ARTICULOS", QStringLiteral("SYSDBA"));
        configure("INVENTARIO", "ARTICULOS", "CLAVE DE USUARIO PARA REPLICACION DE ARTICULOS", QStringLiteral("masterkey"));
        sql(QStringLiteral("UPDATE DEVOLUCIONES_VENTAS SET DEVT_NOMTERC = 'DEPOSITO DEMO PEDIDOS S.A.S. SUCURSAL ZONA INDUSTRIAL NORTE' "
                           "WHERE DEVT_ID = 33002"));
        QVERIFY(!abra(QStringLiteral("33003"))->ajustes().replicar); // annulled: never copied
        auto c = abra(QStringLiteral("33002"));
        QVERIFY(c && c->ajustes().replicar);
        const TConsDevolucion::Replica hecha = c->replique_inventario();
        QVERIFY2(hecha == TConsDevolucion::Replica::Copiada, qPrintable(dialogs->texts().join(QLatin1Char('|'))));
        QCOMPARE(c->replique_inventario(), TConsDevolucion::Replica::Existente);
        QVERIFY2(dialogs->texts().isEmpty(), qPrintable(dialogs->texts().join(QLatin1Char('|'))));
        FbConnection otra(QStringLiteral("otra"));
        otra.setDatabase(env->companyDb(QStringLiteral("02")));
        otra.setUser(QStringLiteral("SYSDBA"));
        otra.setPassword(QStringLiteral("masterkey"));
        otra.connect();
        const QVariantList s = otra.selectRow(QStringLiteral(
            "SELECT COUNT(*), MIN(ENTR_ID), MIN(ENTR_CONC), MIN(TIDO_COD), MIN(ENTR_NUMERO), MIN(ENTR_REFER), MIN(PREF_PRE) "
            "FROM ENTRADAS WHERE ENTR_TIPOREF = 33 AND ENTR_IDREF = 33002"));
        QCOMPARE(s.value(0).toInt(), 1);
        const QString concepto = QStringLiteral("DV No.DV000002-DEPOSITO DEMO PEDIDOS S.A.S. SUCURSAL ZONA INDUSTRIAL NORTE").left(60);
        QCOMPARE(s.value(2).toString(), concepto);
        QCOMPARE(s.value(3).toInt(), 11);
        QCOMPARE(s.value(4).toString(), QStringLiteral("000002"));
        QCOMPARE(s.value(5).toString(), QStringLiteral("DV000002"));
        QCOMPARE(s.value(6).toString(), QStringLiteral("DV"));
        const QVariantList l = otra.selectRow(QStringLiteral("SELECT COUNT(*), SUM(ENDE_CANT) FROM ENTRADAS_DETALLE WHERE ENTR_ID = ?"),
                                              {s.value(1)});
        QCOMPARE(l.value(0).toInt(), 3);
        QCOMPARE(l.value(1).toDouble(), 5.0);
        otra.disconnect();

        const QString inalcanzable = QStringLiteral("127.0.0.1/1:/no/existe/velmora.fdb");
        configure("INVENTARIO", "EXISTENCIAS", "CODIGO COMPANIA CONSULTA EXISTENCIAS", inalcanzable);
        QCOMPARE(c->replique_inventario(), TConsDevolucion::Replica::Encolada);
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("No se pudo entablar la conexión con ") + inalcanzable});
        const QVariantList q = dm->Velmora.selectRow(QStringLiteral(
            "SELECT RPAE_ID, ARTI_COD, RPAE_CIA, RPAE_TIPO FROM REPLICA_ARTICULO_ESTADO WHERE RPAE_TIPO = 'D'"));
        QCOMPARE(q, (QVariantList{33002, QStringLiteral("DV000002"), QStringLiteral("INV"), QStringLiteral("D")}));
        configure("INVENTARIO", "EXISTENCIAS", "REPLICAR MOVIMIENTOS DE INVENTARIO EN COMPANIA DE EXISTENCIAS", QStringLiteral("NO"));
    }

    // The window offscreen: caption, registration line, grid file name, F2 into the print with
    // the mark written when ticked.
    void ventana()
    {
        sql(QStringLiteral("UPDATE DEVOLUCIONES_VENTAS SET DEVT_NRONCE = NULL, DEVT_NOREFDIAN = 'N' WHERE DEVT_ID = 33002"));
        fact->id_devolucion() = QStringLiteral("33002");
        Tfconsdevolucion w;
        QVERIFY(w.abierta());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Consulta de devolución en ventas"));
        QVERIFY(w.lAuditoria->text().startsWith(QStringLiteral("ID:33002 Registro: ")));
        QCOMPARE(w.grilla->property("nombre_archivo").toString(), QStringLiteral("devolucionDV000002"));
        QVERIFY(w.CkNoRef->isEnabled());
        w.CkNoRef->setChecked(true);
        abiertas.clear();
        QTest::keyClick(&w, Qt::Key_F2);
        QCOMPARE(abiertas, QStringList{QStringLiteral("Tfimprdevolucion 33002")});
        // The code the print stored shows at once.
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("CUDE:"))->text(), QStringLiteral("CUDE-ENVIADO"));
        QCOMPARE(uno(QStringLiteral("SELECT DEVT_NOREFDIAN FROM DEVOLUCIONES_VENTAS WHERE DEVT_ID = 33002")).toString(), QStringLiteral("S"));
        QTest::keyClick(&w, Qt::Key_Escape);
    }
};

QTEST_MAIN(TstConsDevolucion)
#include "tst_consdevolucion.moc"
