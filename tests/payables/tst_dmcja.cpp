// The cash data module on real databases and the disbursement consult over it: the disbursements posted into vouchers balanced in
// both books, the receipt posting without an interface, the cash balance of a box, the cheques
// held in a box, the gift-voucher lookup, the interface choice and the box's lock date.

#include "tests/support/entorno.h"
#include "accounting/contabilizacion.h"
#include "payables/consegresos.h"
#include "payables/dmcja.h"
#include "accounting/dmcnt.h"

#include <QtTest>

class TstDmcja : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmcja> cja;

    QVariant uno(const QString &s, const QVariantList &p = {}) { return dm->Velmora.scalar(s, p); }
    QPair<double, double> libro(int id, bool niif)
    {
        const QVariantList f = dm->Velmora.selectRow(
            QStringLiteral("SELECT COALESCE(SUM(D.CODE_DEBITO), 0), COALESCE(SUM(D.CODE_CREDITO), 0) FROM %1 D JOIN "
                           "COMPROBANTE_ENCABEZADO E ON E.ENCO_CONSEC = D.ENCO_CONSEC WHERE E.ENCO_TIPOREF = 62 AND E.ENCO_IDREF = ?")
                .arg(niif ? QStringLiteral("COMPROBANTE_DETALLE_NIIF") : QStringLiteral("COMPROBANTE_DETALLE")),
            {id});
        return {f.value(0).toDouble(), f.value(1).toDouble()};
    }

private slots:
    void initTestCase()
    {
        abra_entorno(10, true);
        cja = std::make_unique<Tfdmcja>();
        Tcontabilizacion::revisar = nullptr;
    }
    void init()
    {
        limpie_dialogos();
        Tcontabilizacion::preguntar_interfaz = nullptr;
    }
    void cleanupTestCase()
    {
        cja.reset();
        cierre_entorno();
    }

    // The cash and the cheque disbursement post into vouchers balanced in both books, crediting
    // the cash box's account and the bank payment's account.
    void egresosContabilizados_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("credito");
        QTest::newRow("efectivo") << 1 << 2380.0 << QStringLiteral("110505");
        QTest::newRow("cheque") << 2 << 500000.0 << QStringLiteral("111005");
    }
    void egresosContabilizados()
    {
        QFETCH(int, id);
        QFETCH(double, valor);
        QFETCH(QString, credito);
        const int idcnt = cja->contabilice_egreso(id, cja->abre_interfaz(62, QStringLiteral("CE"), true), QDate(2026, 3, 10));
        QVERIFY2(idcnt > 0 && dialogs->texts().isEmpty(), qPrintable(dialogs->texts().join(QLatin1Char('|'))));
        QVERIFY(Tcontabilizacion::contabiliza_pendiente(idcnt) > 0);
        for (bool niif : {false, true}) {
            const auto [db, cr] = libro(id, niif);
            QCOMPARE(db, valor);
            QCOMPARE(cr, valor);
        }
        QCOMPARE(uno("SELECT D.CODE_CREDITO FROM COMPROBANTE_DETALLE D JOIN COMPROBANTE_ENCABEZADO E ON E.ENCO_CONSEC = "
                     "D.ENCO_CONSEC WHERE E.ENCO_TIPOREF = 62 AND E.ENCO_IDREF = ? AND D.CUEN_COD = ?",
                     {id, credito})
                     .toDouble(),
                 valor);
    }

    // A disbursement whose payments do not cover what it settles is listed, not posted in silence;
    // an annulled one posts nothing.
    void egresoDescuadrado()
    {
        sql("INSERT INTO EGRESOS_CONTABILIDAD (EGRE_ID, EGCO_ITEM, CUEN_COD, EGCO_DEBITOS, EGCO_CREDITOS) VALUES (1, 1, '513550', 100, 0)");
        const int idcnt = cja->contabilice_egreso(1, 1, QDate(2026, 3, 10));
        QVERIFY(idcnt > 0);
        QCOMPARE(dialogs->texts().size(), 1);
        QVERIFY2(dialogs->texts().first().contains(QStringLiteral("no cuadra")), qPrintable(dialogs->texts().first()));
        sql("DELETE FROM EGRESOS_CONTABILIDAD WHERE EGRE_ID = 1");
        sql("UPDATE EGRESOS SET EGRE_ANULADO = 'S' WHERE EGRE_ID = 2");
        limpie_dialogos();
        cja->contabilice_egreso(2, 1, QDate(2026, 3, 12));
        QVERIFY(dialogs->texts().value(0).contains(QStringLiteral("está anulado")));
        sql("UPDATE EGRESOS SET EGRE_ANULADO = 'N' WHERE EGRE_ID = 2");
    }

    // A receipt without a known interface and none of type 61 for its prefix: the message, 0,
    // no review.
    void reciboSinInterfaz()
    {
        fdm->mostrar_contabilizacion = true;
        QCOMPARE(cja->contabilice_recicaja(1, QStringLiteral("ZZ"), QDate(2026, 3, 1), 0), 0);
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Interfaz de recibo no encontrada. No se contabilizará el recibo.")});
        QVERIFY(!fdm->mostrar_contabilizacion);
    }

    // The interface: none says so; asking without choosing gives 0; one is taken without the
    // chooser, two go through it.
    void interfaz()
    {
        QCOMPARE(cja->abre_interfaz(62, QStringLiteral("CE"), false), 0);
        QVERIFY(dialogs->texts().isEmpty());
        int preguntas = 0;
        Tcontabilizacion::preguntar_interfaz = [&](const Tcontabilizacion::Opciones &o) {
            ++preguntas;
            return o.last().first;
        };
        QCOMPARE(cja->abre_interfaz(62, QStringLiteral("CE"), true), 1);
        QCOMPARE(preguntas, 0);
        sql("INSERT INTO INTERFAZ_CAJA (INCJ_ID, TIDO_COD, PREF_PRE, INCJ_NOMBRE, TICO_COD, PRCO_PREF) VALUES (2, 62, 'CE', 'OTRA', 'CE', '01')");
        QCOMPARE(cja->abre_interfaz(62, QStringLiteral("CE"), true), 2);
        QCOMPARE(preguntas, 1);
        sql("DELETE FROM INTERFAZ_CAJA WHERE INCJ_ID = 2");
        QCOMPARE(cja->abre_interfaz(62, QStringLiteral("ZZ"), true), 0);
        QCOMPARE(dialogs->texts().size(), 1);
        QVERIFY(dialogs->texts().first().startsWith(QStringLiteral("No se han definido interfaces para el tipo ")));
    }

    // The balance counts the date's own movements; a box without movements gives the amount asked;
    // the check warns and stops nothing.
    void efectivoCaja()
    {
        QCOMPARE(cja->efectivo_caja(3, 0, QDate(2026, 3, 10)), 797620.0);
        QCOMPARE(cja->efectivo_caja(3, 0, QDate(2026, 3, 9)), 800000.0);
        QCOMPARE(cja->efectivo_caja(7, 1500, QDate(2026, 3, 9)), 1500.0);
        QVERIFY(dialogs->texts().isEmpty());
        configure("CAJA", "EGRESOS", "VALIDAR EFECTIVO EN CAJA", "SI");
        QCOMPARE(cja->efectivo_caja(3, 900000, QDate(2026, 3, 10)), 797620.0);
        QCOMPARE(cja->efectivo_caja(7, 1500, QDate(2026, 3, 9)), 1500.0);
        QCOMPARE(dialogs->texts(), (QStringList{QStringLiteral("El saldo de efectivo es insuficiente."),
                                                QStringLiteral("El saldo de efectivo es insuficiente.")}));
        configure("CAJA", "EGRESOS", "VALIDAR EFECTIVO EN CAJA", "NO");
    }

    // A cheque held in the box is found with its amount and date; cash, a blank bank, account or
    // number, or a cheque that left the box is not; text with quotes stays a value.
    void documentosEnCaja()
    {
        sql("INSERT INTO DOCUMENTOS_PAGO_CAJA (FOPA_ID, CAJA_ID, DPCA_BANCO, DPCA_CUENTA, DPCA_NUMERO, DPCA_FECHA, DPCA_MONTO) "
            "VALUES (4, 3, '13', '220-11', '0045871', DATE '2026-03-02', 150000)");
        sql("INSERT INTO DOCUMENTOS_PAGO_CAJA (FOPA_ID, CAJA_ID, DPCA_BANCO, DPCA_CUENTA, DPCA_NUMERO, DPCA_MONTO) "
            "VALUES (1, 3, '13', '220-11', '1', 10)");
        sql("INSERT INTO DOCUMENTOS_PAGO_CAJA (FOPA_ID, CAJA_ID, DPCA_BANCO, DPCA_CUENTA, DPCA_NUMERO, DPCA_MONTO, DPCA_TIPOSAL, DPCA_IDSAL) "
            "VALUES (4, 3, '13', '220-11', '0045872', 99, 71, 1)");
        const struct
        {
            int fopa;
            const char *banco, *cuenta, *numero;
            bool esta;
        } casos[] = {{4, "13", "220-11", "0045871", true}, {1, "13", "220-11", "1", false},  {4, "", "220-11", "0045871", false},
                     {4, "13", "", "0045871", false},      {4, "13", "220-11", "", false},   {4, "13", "220-11", "0045872", false},
                     {4, "13", "220-11", "0045871' OR '1'='1", false}};
        for (const auto &c : casos)
            QCOMPARE(cja->valide_doc_en_caja(3, c.fopa, QString::fromLatin1(c.banco), QString::fromLatin1(c.cuenta),
                                             QString::fromLatin1(c.numero)),
                     c.esta);
        QDate fecha;
        QCOMPARE(cja->monto_doc_en_caja(3, 4, QStringLiteral("13"), QStringLiteral("220-11"), QStringLiteral("0045871"), &fecha), 150000.0);
        QCOMPARE(fecha, QDate(2026, 3, 2));
        QCOMPARE(cja->monto_doc_en_caja(3, 4, QStringLiteral("13"), QStringLiteral("220-11"), QStringLiteral("9")), 0.0);
        QCOMPARE(cja->iva_doc_en_caja(3, 4, QStringLiteral("13"), QStringLiteral("220-11"), QStringLiteral("0045871")), 0.0);
    }

    // A gift voucher of the amount, unused and in force on the date, fills the fields; none
    // changes nothing.
    void bono()
    {
        sql("INSERT INTO BONOS (BONO_BANCO, BONO_CUENTA, BONO_NUMERO, BONO_FECHA, BONO_VENCE, BONO_MONTO) "
            "VALUES ('07', 'BONOS', 'B-100', DATE '2026-01-15', DATE '2026-12-31', 50000)");
        QString banco = QStringLiteral("x"), cuenta = QStringLiteral("y"), numero = QStringLiteral("z");
        QDate fecha(2000, 1, 1);
        QVERIFY(!cja->valide_bono(banco, cuenta, QDate(2026, 3, 1), 40000, numero, fecha));
        QCOMPARE(banco, QStringLiteral("x"));
        QVERIFY(cja->valide_bono(banco, cuenta, QDate(2026, 3, 1), 50000, numero, fecha));
        QCOMPARE((QStringList{banco, cuenta, numero}), (QStringList{QStringLiteral("07"), QStringLiteral("BONOS"), QStringLiteral("B-100")}));
        QCOMPARE(fecha, QDate(2026, 1, 15));
    }

    // The disbursement consult: the hand-over read once, the payments' totals, F11 only for "N",
    // VrOrigen at a rate and without one, "Detalle Pago" only for an active supplier, and a second
    // F11 that opens the voucher the first made.
    void consultaEgreso()
    {
        fdmcja->id_egreso() = QStringLiteral("2");
        TConsEgresos c;
        QCOMPARE(c.abra(), TConsultaCompra::Apertura::Abierta);
        QVERIFY(fdmcja->id_egreso().isEmpty());
        QCOMPARE(c.total_banco(), 500000.0);
        QCOMPARE(c.tipo_banco(), QStringLiteral("CHEQUE"));
        QCOMPARE(c.total_caja(), 0.0);
        QVERIFY(c.panel_banco() && c.panel_caja());
        QCOMPARE(c.vr_origen(), 500000.0);
        sql("UPDATE EGRESOS SET EGRE_TRM = 3900 WHERE EGRE_ID = 2");
        c.abra(2);
        QCOMPARE(c.vr_origen(), 128.2051);
        QVERIFY(c.detalle_pago_activo()); // an active supplier of the payables
        sql("UPDATE TERCEROS SET TERC_ESTADO = 'N' WHERE TERC_NIT = '900555111'");
        QVERIFY(!c.detalle_pago_activo());
        sql("UPDATE TERCEROS SET TERC_ESTADO = 'S' WHERE TERC_NIT = '900555111'");
        const struct
        {
            const char *anulado;
            bool activa;
        } casos[] = {{"N", true}, {"S", false}, {"X", false}};
        for (const auto &k : casos) {
            sql("UPDATE EGRESOS SET EGRE_ANULADO = ? WHERE EGRE_ID = 2", {QString::fromLatin1(k.anulado)});
            c.abra(2);
            QCOMPARE(c.contabilidad_activa(), k.activa);
        }
        sql("UPDATE EGRESOS SET EGRE_ANULADO = 'N', EGRE_TRM = 0 WHERE EGRE_ID = 2");
        sql("INSERT INTO TERCEROS (TERC_NIT, TERC_NOM, TERC_CLIE, TERC_PROV) VALUES ('70111222', 'CLIENTE DE MOSTRADOR', 'S', 'N')");
        sql("UPDATE EGRESOS SET TERC_NIT = '70111222' WHERE EGRE_ID = 1");
        QCOMPARE(c.abra(1), TConsultaCompra::Apertura::Abierta);
        QCOMPARE(c.total_caja(), 2380.0);
        QVERIFY(!c.detalle_pago_activo());
        sql("UPDATE EGRESOS SET TERC_NIT = '900555111' WHERE EGRE_ID = 1");
        fdmcja->id_egreso() = QStringLiteral("999");
        QCOMPARE(c.abra(), TConsultaCompra::Apertura::NoEncontrada);
        QCOMPARE(dialogs->texts().last(), QStringLiteral("No se encontró el comprobante de egreso solicitado."));
    }
    void consultaF11()
    {
        sql("DELETE FROM COMPROBANTE_DETALLE WHERE ENCO_CONSEC IN (SELECT ENCO_CONSEC FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 62)");
        sql("DELETE FROM COMPROBANTE_DETALLE_NIIF WHERE ENCO_CONSEC IN (SELECT ENCO_CONSEC FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 62)");
        sql("DELETE FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 62");
        sql("DELETE FROM CONTABILIZACION WHERE CNTB_TIPOREF = 62");
        TConsEgresos c;
        QCOMPARE(c.abra(1), TConsultaCompra::Apertura::Abierta);
        QCOMPARE(c.contabilice(), Tcontabilizacion::Accion::Comprobante); // written, and shown at once
        QVERIFY(!fdmcnt->comprobante_editar.isEmpty());
        fdmcnt->comprobante_editar.clear();
        QCOMPARE(libro(1, false), (QPair<double, double>{2380.0, 2380.0}));
        QCOMPARE(c.contabilice(), Tcontabilizacion::Accion::Comprobante);
        QVERIFY(!fdmcnt->comprobante_editar.isEmpty());
        fdmcnt->comprobante_editar.clear();
    }

    // A date before the box's lock date becomes the lock date with the message; the lock date
    // itself and a box without one are accepted.
    void fechaCaja()
    {
        sql("UPDATE CAJAS SET CAJA_FECBLO = DATE '2026-03-05' WHERE CAJA_ID = 3");
        QDate f(2026, 3, 1);
        cja->valide_fecha_caja(3, f);
        QCOMPARE(f, QDate(2026, 3, 5));
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("La fecha indicada 2026/03/01 es anterior a la fecha de bloqueo de la caja 3: 2026/03/05")});
        limpie_dialogos();
        f = QDate(2026, 3, 5);
        cja->valide_fecha_caja(3, f);
        QCOMPARE(f, QDate(2026, 3, 5));
        sql("UPDATE CAJAS SET CAJA_FECBLO = NULL WHERE CAJA_ID = 3");
        f = QDate(2026, 3, 1);
        cja->valide_fecha_caja(3, f);
        QCOMPARE(f, QDate(2026, 3, 1));
        QVERIFY(dialogs->texts().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstDmcja)
#include "tst_dmcja.moc"
