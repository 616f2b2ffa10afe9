// The receivables and banks data modules on the demo company: the document lookups with their
// error codes and the advance's sign, the accounting interfaces, and the postings of notes,
// applications, deterioration and returned cheques into balanced vouchers of both books through
// the one F11 action.

#include "tests/support/entorno.h"
#include "receivables/dmbnc.h"
#include "receivables/dmcar.h"

#include <QtTest>

class TstDmcar : public QObject, public EntornoDemo
{
    Q_OBJECT

    std::unique_ptr<Tfdmcar> car;
    std::unique_ptr<Tfdmbnc> bnc;

    QVariant uno(const QString &s, const QVariantList &p = {}) { return dm->Velmora.scalar(s, p); }
    // Debits and credits of a document's voucher in one book.
    QPair<double, double> libro(int tipo, int id, bool niif)
    {
        const QVariantList f = dm->Velmora.selectRow(
            QStringLiteral("SELECT COALESCE(SUM(D.CODE_DEBITO), 0), COALESCE(SUM(D.CODE_CREDITO), 0) FROM %1 D JOIN "
                           "COMPROBANTE_ENCABEZADO E ON E.ENCO_CONSEC = D.ENCO_CONSEC WHERE E.ENCO_TIPOREF = ? AND E.ENCO_IDREF = ?")
                .arg(niif ? QStringLiteral("COMPROBANTE_DETALLE_NIIF") : QStringLiteral("COMPROBANTE_DETALLE")),
            {tipo, id});
        return {f.value(0).toDouble(), f.value(1).toDouble()};
    }
    int comprobantes(int tipo, int id)
    {
        return uno("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = ? AND ENCO_IDREF = ?", {tipo, id}).toInt();
    }
    int lineas_niif(int idcnt)
    {
        return uno("SELECT COUNT(*) FROM CONTABILIZACION_DET WHERE CNTB_ID = ? AND CNDE_ITEM >= 100000", {idcnt}).toInt();
    }

private slots:
    void init()
    {
        abra_entorno(10, true);
        car = std::make_unique<Tfdmcar>();
        bnc = std::make_unique<Tfdmbnc>();
        Tcontabilizacion::revisar = nullptr;
        Tcontabilizacion::preguntar_interfaz = nullptr;
        limpie_dialogos();
    }
    void cleanup()
    {
        bnc.reset();
        car.reset();
        cierre_entorno();
    }

    // id_doc answers 0 for every failure without a message and clears the document values; a
    // found receivable leaves its balance and withholdings.
    void busqueda_de_documentos()
    {
        const QDate hoy = QDate::currentDate();
        QVERIFY(car->id_doc(31, QStringLiteral("FE"), QStringLiteral("00090001"), QStringLiteral("900555111"), hoy) == 79001);
        QCOMPARE(car->saldo, 2000000.0 - 1000000.0);
        QCOMPARE(car->rtfte, 25000.0);
        QCOMPARE(car->rtica, 9660.0);
        // Another customer's invoice (NERROR 2), a number that does not exist (1), a date before
        // the invoice (3).
        QCOMPARE(car->id_doc(31, QStringLiteral("FE"), QStringLiteral("00090001"), QStringLiteral("830037946"), hoy), 0);
        QCOMPARE(car->saldo + car->rtfte + car->rtiva + car->rtica + car->rcree, 0.0);
        QCOMPARE(car->id_doc(31, QStringLiteral("FE"), QStringLiteral("99999999"), QStringLiteral("900555111"), hoy), 0);
        QCOMPARE(car->id_doc(31, QStringLiteral("FE"), QStringLiteral("00090001"), QStringLiteral("900555111"), hoy.addYears(-3)), 0);
        QVERIFY(dialogs->texts().isEmpty());
    }

    // valide_doc_cartera: each NERROR's message with the fields cleared; an advance's amounts
    // keep their sign when a cash receipt took it and turn when none did; the branch comes from
    // the ledger only when it has the document.
    void validacion_y_signo_del_anticipo()
    {
        const QDate hoy = QDate::currentDate();
        struct Caso
        {
            const char *nit, *numero;
            QDate fecha;
            const char *mensaje;
        };
        const Caso casos[] = {
            {"900555111", "99999999", hoy, "No se encontró el documento indicado."},
            {"830037946", "00090001", hoy, "El documento indicado pertenece a otro Cliente."},
            {"900555111", "00090001", hoy.addYears(-3), "La fecha del abono es anterior al documento."},
        };
        for (const Caso &c : casos) {
            limpie_dialogos();
            Tfdmcar::Documento d;
            d.id = 5;
            d.saldo = 7;
            QVERIFY(!car->valide_doc_cartera(QLatin1String(c.nit), 31, QStringLiteral("FE"), QLatin1String(c.numero), c.fecha, d));
            QCOMPARE(dialogs->texts(), QStringList{QString::fromUtf8(c.mensaje)});
            QCOMPARE(d.id, 0);
            QCOMPARE(d.saldo, 0.0);
        }
        // An invoice paid in full: code 4.
        limpie_dialogos();
        sql("INSERT INTO MOVIMIENTO_CLIENTES (TERC_NIT, MVCL_FECHA, MVCL_TIPODOC, MVCL_IDDOC, MVCL_TIPOREF, MVCL_IDREF, "
            "MVCL_CREDITO) VALUES ('830037946', CURRENT_DATE, 61, 1, 31, 79006, "
            "(SELECT SUM(MVCL_DEBITO - MVCL_CREDITO) FROM MOVIMIENTO_CLIENTES WHERE MVCL_TIPOREF = 31 AND MVCL_IDREF = 79006))");
        Tfdmcar::Documento pagado;
        QVERIFY(!car->valide_doc_cartera(QStringLiteral("830037946"), 31, QStringLiteral("FE"), QStringLiteral("00090006"), hoy, pagado));
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Documento totalmente cancelado.")});

        // The demo advance was not taken through a receipt: its credit balance (300,000 less the
        // 60,000 its application consumed) reads as available.
        limpie_dialogos();
        Tfdmcar::Documento a;
        QVERIFY(car->valide_doc_cartera(QStringLiteral("900555111"), 45, QStringLiteral("AN"), QStringLiteral("090001"), hoy, a));
        QCOMPARE(a.id, 79501);
        QCOMPARE(a.saldo, 240000.0);
        QCOMPARE(a.sucursal, QStringLiteral("01"));
        QCOMPARE(car->saldo_doc_cartera(45, 79501, hoy), 240000.0);
        sql("UPDATE ANTICIPOS_CLIENTE SET RECA_ID = 79601 WHERE ANCL_ID = 79501");
        QVERIFY(car->valide_doc_cartera(QStringLiteral("900555111"), 45, QStringLiteral("AN"), QStringLiteral("090001"), hoy, a));
        QCOMPARE(a.saldo, -240000.0);
        QCOMPARE(car->saldo_doc_cartera(45, 79501, hoy), -240000.0);
        // Without its advance row: the id only, the caller's amounts untouched, and no balance.
        sql("DELETE FROM ANTICIPOS_CLIENTE WHERE ANCL_ID = 79501");
        a.saldo = 12;
        QVERIFY(car->valide_doc_cartera(QStringLiteral("900555111"), 45, QStringLiteral("AN"), QStringLiteral("090001"), hoy, a));
        QCOMPARE(a.id, 79501);
        QCOMPARE(a.saldo, 12.0);
        QCOMPARE(car->saldo_doc_cartera(45, 79501, hoy), 0.0);
        QVERIFY(dialogs->texts().isEmpty());
        // The balance before withholdings adds back what the payments withheld.
        QCOMPARE(car->saldo_doc_cartera(31, 79001, hoy), 1000000.0);
        QCOMPARE(car->saldo_doc_cartera_sinr(31, 79001, hoy), 1000000.0 + 25000.0 + 9660.0);
        QCOMPARE(car->saldo_doc_cartera(31, 123456, hoy), 0.0);
    }

    // The receivables interface: none defined gives the message; one is taken without asking;
    // with two, `elegir` false asks nothing and a cancelled chooser gives 0 without a message.
    // The bank interface of a returned cheque goes by bank account only with numbering by account.
    void interfaces()
    {
        int preguntas = 0;
        int respuesta = -1;
        Tcontabilizacion::preguntar_interfaz = [&](const Tcontabilizacion::Opciones &o) {
            ++preguntas;
            return respuesta == 0 ? o.last().first : respuesta;
        };
        QCOMPARE(car->abre_interfaz(41, QStringLiteral("ZZ"), true), 0);
        QCOMPARE(dialogs->texts().size(), 1);
        QVERIFY(dialogs->texts().first().endsWith(QStringLiteral(" con prefijo ZZ. No podrá grabar hasta no definirla.")));
        limpie_dialogos();
        QCOMPARE(car->abre_interfaz(41, QStringLiteral("ND"), true), 1);
        sql("INSERT INTO INTERFAZ_CARTERA (INCA_ID, TIDO_COD, PREF_PRE, INCA_NOMBRE, TICO_COD, PRCO_PREF) "
            "VALUES (9, 41, 'ND', 'OTRA', 'CR', '01')");
        QCOMPARE(car->abre_interfaz(41, QStringLiteral("ND"), false), 0);
        QCOMPARE(preguntas, 0);
        QCOMPARE(car->abre_interfaz(41, QStringLiteral("ND"), true), 0);
        QCOMPARE(preguntas, 1);
        respuesta = 0;
        QCOMPARE(car->abre_interfaz(41, QStringLiteral("ND"), true), 9);
        QVERIFY(dialogs->texts().isEmpty());

        // Bank interfaces: one of account 1 and one of account 2, both for prefix CD.
        sql("INSERT INTO INTERFAZ_BANCOS (INBA_ID, TIDO_COD, CUBA_COD, PREF_PRE, INBA_NOMBRE, TICO_COD, PRCO_PREF) "
            "VALUES (2, 77, 2, 'CD', 'CUENTA DOS', 'CR', '01')");
        preguntas = 0;
        respuesta = -1;
        configure("BANCOS", "DEVOLUCIONES", "CONSECUTIVOS POR CUENTA", "SI");
        QCOMPARE(bnc->abre_interfaz(77, 2, QStringLiteral("CD"), true), 2);
        QCOMPARE(bnc->abre_interfaz(77, 1, QStringLiteral("CD"), true), 1);
        QCOMPARE(preguntas, 0);
        QCOMPARE(bnc->abre_interfaz(77, 3, QStringLiteral("CD"), true), 0);
        QCOMPARE(dialogs->texts().size(), 1);
        QVERIFY(dialogs->texts().first().startsWith(QStringLiteral("No se han definido interfaces para el documento ")));
        limpie_dialogos();
        configure("BANCOS", "DEVOLUCIONES", "CONSECUTIVOS POR CUENTA", "NO");
        QCOMPARE(bnc->abre_interfaz(77, 3, QStringLiteral("CD"), true), 0);
        QCOMPARE(preguntas, 1); // both accounts' interfaces offered
        QVERIFY(dialogs->texts().isEmpty());
    }

    // F11 of each receivables document: a voucher balanced in each book with the document's
    // amount; a second F11 opens that voucher and posts nothing.
    void contabiliza_y_abre_comprobante_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("id");
        QTest::addColumn<double>("valor");
        QTest::newRow("nota debito") << 41 << 79401 << 50000.0;
        QTest::newRow("nota credito") << 42 << 79402 << 80000.0;
        QTest::newRow("aplicacion") << 43 << 79451 << 100000.0;
        QTest::newRow("cheque devuelto") << 77 << 79701 << 400000.0;
    }
    void contabiliza_y_abre_comprobante()
    {
        QFETCH(int, tipo);
        QFETCH(int, id);
        QFETCH(double, valor);
        QCOMPARE(car->contabilidad(tipo, id), Tcontabilizacion::Accion::Contabilizado);
        QVERIFY2(dialogs->texts().isEmpty(), qPrintable(dialogs->texts().join(QLatin1Char('|'))));
        for (bool niif : {false, true}) {
            const auto [db, cr] = libro(tipo, id, niif);
            QCOMPARE(db, cr);
            QCOMPARE(db, valor);
        }
        fdmcnt->comprobante_editar.clear();
        QCOMPARE(car->contabilidad(tipo, id), Tcontabilizacion::Accion::Comprobante);
        QCOMPARE(fdmcnt->comprobante_editar,
                 uno("SELECT ENCO_CONSEC FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = ? AND ENCO_IDREF = ?", {tipo, id}).toString());
        QCOMPARE(comprobantes(tipo, id), 1);
        QCOMPARE(uno("SELECT COUNT(*) FROM CONTABILIZACION WHERE CNTB_TIPOREF = ? AND CNTB_IDREF = ?", {tipo, id}).toInt(), 0);
    }

    // The NIIF twin runs from the opening year on; three local errors are listed under the
    // note's type, stop the twin and still give the posting id; the deterioration has no twin;
    // NIIF errors are read under the document's own type.
    void ano_niif_errores_y_deterioro()
    {
        sql("UPDATE NOTAS_DEBITO_CLIENTES SET NDCL_FECHA = '2016-05-10' WHERE NDCL_ID = 79401");
        configure("CONTABILIDAD", "GENERAL", "ANO BALANCE DE APERTURA NIIF", "2017");
        const int local = car->contabilice_notadb(79401, 1, QDate(2016, 5, 10));
        QVERIFY(local > 0);
        QCOMPARE(lineas_niif(local), 0);
        configure("CONTABILIDAD", "GENERAL", "ANO BALANCE DE APERTURA NIIF", "2016");
        const int ambos = car->contabilice_notadb(79401, 1, QDate(2016, 5, 10));
        QVERIFY(ambos > 0);
        QVERIFY(lineas_niif(ambos) > 0);
        QVERIFY(dialogs->texts().isEmpty());

        sql("UPDATE INTERFAZ_CARTERA SET INCA_CTACOBRAR = '999991', INCA_CTACAUSA = '999992', INCA_CTAIVA = '999993' "
            "WHERE INCA_ID = 1");
        const int conErrores = car->contabilice_notadb(79401, 1, QDate(2016, 5, 10));
        QVERIFY(conErrores > 0);
        QCOMPARE(dialogs->texts().size(), 1);
        const QString t = dialogs->texts().first();
        QVERIFY2(t.startsWith(QStringLiteral("Se presentaron los siguientes errores en la contabilización: ")), qPrintable(t));
        QCOMPARE(t.count(QStringLiteral("CTA:")), 3);
        QCOMPARE(lineas_niif(conErrores), 0);
        QVERIFY(fdm->mostrar_contabilizacion);

        // NIIF errors: the equivalent of the receivable account is missing from the NIIF chart.
        limpie_dialogos();
        sql("UPDATE INTERFAZ_CARTERA SET INCA_CTACOBRAR = '130505', INCA_CTACAUSA = '421005', INCA_CTAIVA = '240815' "
            "WHERE INCA_ID = 1");
        sql("UPDATE CUENTAS SET CUEN_EQNIIF = '139999' WHERE CUEN_COD = '421005'");
        sql("INSERT INTO ERRORES (ERRO_TIPODOC, ERRO_IDDOC, ERRO_CODIGO, ERRO_CADENA) VALUES (31, 79401, 'OTRO', 'de una factura')");
        QVERIFY(car->contabilice_notadb(79401, 1, QDate(2016, 5, 10)) > 0);
        QCOMPARE(dialogs->texts().size(), 1);
        QVERIFY(dialogs->texts().first().contains(QStringLiteral("NIIF:La cuenta 139999")));
        QVERIFY(!dialogs->texts().first().contains(QStringLiteral("de una factura")));

        // The deterioration: local book only, balanced, through the review.
        limpie_dialogos();
        const int det = car->contabilice_deterioro(79471, 4, QDate::currentDate());
        QVERIFY(det > 0);
        QCOMPARE(lineas_niif(det), 0);
        QVERIFY(Tcontabilizacion::revise(47, 79471, det) > 0);
        const auto [db, cr] = libro(47, 79471, false);
        QCOMPARE(db, 250000.0);
        QCOMPARE(cr, 250000.0);
        QCOMPARE(libro(47, 79471, true).first, 0.0);
        // A document that does not exist proposes nothing.
        QCOMPARE(car->contabilice_notacr(123456, 2, QDate::currentDate()), 0);
        QVERIFY(dialogs->texts().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstDmcar)
#include "tst_dmcar.moc"
