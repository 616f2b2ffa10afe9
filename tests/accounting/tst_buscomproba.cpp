// Voucher search conditions, the review mark and the approval by ranges, over the demo year.

#include "tests/support/entorno.h"
#include "accounting/buscomproba.h"
#include "accounting/okmov.h"

#include <QtTest>

// The slots share nothing but the demo company database, and Qt Test runs init and cleanup around
// each slot and each data row, so marks written by one test do not reach the next.
class TstBuscomproba : public QObject, public EntornoDemo
{
    Q_OBJECT

    QVariant one(const QString &sql, const QVariantList &p = {}) { return fdm->Velmora.scalar(sql, p); }
    QString ano() const { return QString::number(QDate::currentDate().year()); }
    // Asks the database on each call, so a test can compare the count before and after an
    // approval. A voucher whose ENCO_OK is null would not be counted.
    int pendientes(const QString &tipo)
    {
        return one(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO WHERE TICO_COD = ? AND ENCO_OK = 'N'"), {tipo}).toInt();
    }

private slots:
    void init()
    {
        abra_entorno(5, true);
        limpie_dialogos();
    }
    // Qt Test also calls this after a failed check, so the environment is closed either way.
    void cleanup() { cierre_entorno(); }

    // Each row pairs a filter with the exact statement it must give. "__" as the type means no
    // type was chosen, so the row "nada" expects no where clause and no parameters.
    void condiciones_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("prefijo");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("concepto");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("parametros");
        // The order is part of the contract, not decoration: the search test below relies on dates
        // falling within each type.
        const QString orden = QStringLiteral("order by tico_cod, enco_fecha desc");
        QTest::newRow("nada") << "__" << "" << "" << "" << QStringLiteral("select * from comprobante_encabezado ") + orden << 0;
        // The number is a lower bound, not an exact match, so "000010" also brings the later
        // numbers.
        QTest::newRow("solo numero") << "__" << "" << "000010" << ""
                                     << QStringLiteral("select * from comprobante_encabezado where enco_numero >= ? ") + orden << 1;
        // Conditions are joined with "and", the prefix first. The placeholders are positional, so
        // values must be added in the same order as the conditions. "containing" is Firebird's
        // substring match that ignores case.
        QTest::newRow("prefijo y concepto")
            << "__" << "01" << "" << "PAGO"
            << QStringLiteral("select * from comprobante_encabezado where prco_pref = ? and enco_concepto containing ? ") + orden
            << 2;
        QTest::newRow("tipo") << "CE" << "" << "" << ""
                              << QStringLiteral("select * from comprobante_encabezado where tico_cod = ? ") + orden << 1;
    }
    void condiciones()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, prefijo);
        QFETCH(QString, numero);
        QFETCH(QString, concepto);
        Tbuscomproba::Filtro f;
        f.tipo = tipo;
        f.prefijo = prefijo;
        f.numero = numero;
        f.concepto = concepto;
        QVariantList p;
        QTEST(Tbuscomproba::sql(f, p), "sql");
        // QTEST needs the same type as the data column, hence the cast of the size to int.
        QTEST(int(p.size()), "parametros");
    }

    void busqueda_por_numero_mas_reciente_primero()
    {
        Tbuscomproba b;
        Tbuscomproba::Filtro f;
        f.numero = QStringLiteral("000040");
        // Bound as a parameter, this text is just a concept that no voucher has, so the search
        // finds nothing. Pasted into the statement, its quotes would close the literal and the
        // "or" would let every voucher through.
        f.concepto = QStringLiteral("' OR '1'='1");
        b.busque(f);
        QCOMPARE(b.lista.recordCount(), 0);
        // With the same number and no concept there must be rows, which shows that the zero above
        // came from the concept.
        f.concepto.clear();
        b.busque(f);
        QVERIFY(b.lista.recordCount() > 0);
        QString tipo, fecha;
        // tipo and fecha hold the previous row. On the first row tipo is still empty, so no date
        // is compared; the same happens whenever the type changes.
        for (int r = 0; r < b.lista.recordCount(); ++r) {
            b.lista.setRecNo(r);
            // Comparing as text works because the numbers are padded with zeros: "000100" sorts
            // after "000040", while "100" and "40" would not.
            QVERIFY(b.lista.text(QStringLiteral("ENCO_NUMERO")) >= QLatin1String("000040"));
            if (b.lista.text(QStringLiteral("TICO_COD")) == tipo) QVERIFY(b.lista.text(QStringLiteral("ENCO_FECHA")) <= fecha);
            tipo = b.lista.text(QStringLiteral("TICO_COD"));
            fecha = b.lista.text(QStringLiteral("ENCO_FECHA"));
        }
    }

    void marca_de_revisado()
    {
        Tbuscomproba b;
        Tbuscomproba::Filtro f;
        f.tipo = QStringLiteral("CE");
        b.busque(f);
        QVERIFY(b.lista.locate(QStringLiteral("ENCO_OK"), QStringLiteral("S")));
        // A voucher already marked "S" is turned down before any question is asked, so the dialog
        // list must stay empty.
        QVERIFY(!b.marque_revisado());
        QVERIFY(dialogs->texts().isEmpty());
        QVERIFY(b.lista.locate(QStringLiteral("ENCO_OK"), QStringLiteral("N")));
        // Kept before marking, so the final query looks at the same voucher wherever the list
        // stands afterwards.
        const int id = b.id_actual();
        dialogs->answers = {DialogService::Yes};
        QVERIFY(b.marque_revisado());
        QVERIFY(dialogs->texts().first().startsWith(QStringLiteral("Esta seguro de marcar como revisado el comprobante CE-01")));
        QCOMPARE(one(QStringLiteral("SELECT ENCO_OK FROM COMPROBANTE_ENCABEZADO WHERE ENCO_CONSEC = ?"), {id}).toString(),
                 QStringLiteral("S"));
    }

    void aprobacion_del_ano_con_ajustes()
    {
        // A voucher of the adjustments period (month 13) is approved with the rest of the year.
        env->companySql("INSERT INTO COMPROBANTE_ENCABEZADO (ENCO_CONSEC, TICO_COD, PRCO_PREF, ENCO_NUMERO, ENCO_FECHA, ENCO_OK) "
                        "VALUES (90001, 'CD', '01', '900001', ?, 'N')",
                        {ano() + QStringLiteral("1315")});
        // More than one, so that at least one ordinary voucher is pending besides the one inserted
        // here.
        QVERIFY(pendientes(QStringLiteral("CD")) > 1);
        // "..." stands for all prefixes. The dates are yyyymmdd text, so the end must reach month
        // 13: "1315" sorts after "1231", and a range closed in December would leave the adjustment
        // voucher out.
        Tokmov::Rango r{QStringLiteral("CD"), QStringLiteral("..."), ano() + QStringLiteral("0101"), ano() + QStringLiteral("1331")};
        QList<int> pasos;
        const int n = Tokmov::apruebe(r, [&](int p) { pasos << p; });
        QVERIFY(n > 1);
        QCOMPARE(pendientes(QStringLiteral("CD")), 0);
        QVERIFY(pasos.isEmpty()); // fewer than 100 vouchers: the bar does not move
        // No prefix chosen approves nothing.
        QCOMPARE(pendientes(QStringLiteral("CE")) > 0, true);
        r.tipo = QStringLiteral("CE");
        // An empty prefix differs from "...". CE still has pending vouchers here, so the 0 comes
        // from the prefix and not from a lack of candidates.
        r.prefijo.clear();
        QCOMPARE(Tokmov::apruebe(r), 0);
    }

    void aprobacion_por_numero_y_tercero()
    {
        const QString desde = ano() + QStringLiteral("0101"), hasta = ano() + QStringLiteral("1331");
        const int antes = pendientes(QStringLiteral("CE"));
        const QString numero = one(QStringLiteral("SELECT MIN(ENCO_NUMERO) FROM COMPROBANTE_ENCABEZADO WHERE TICO_COD = 'CE' "
                                                  "AND ENCO_OK = 'N'"))
                                   .toString();
        // mid(3) drops the first three characters, so "000012" would go in as "012"; the range
        // must still settle on a single voucher.
        Tokmov::Rango r{QStringLiteral("CE"), QStringLiteral("01"), desde, hasta, numero.mid(3)};
        r.numero_desde = numero;
        QCOMPARE(Tokmov::apruebe(r), 1);
        QCOMPARE(pendientes(QStringLiteral("CE")), antes - 1);
        // Dates are required.
        Tokmov::Rango sin{QStringLiteral("CE"), QStringLiteral("...")};
        // -1 means the request was refused, while 0 means it ran and nothing matched.
        QCOMPARE(Tokmov::apruebe(sin), -1);
        QCOMPARE(dialogs->texts().last(), QStringLiteral("Debe indicar el rango de fechas a aprobar."));
        // A third party found only on a NIIF line qualifies; a quote in the range is a value.
        const int id = one(QStringLiteral("SELECT MAX(ENCO_CONSEC) FROM COMPROBANTE_ENCABEZADO WHERE TICO_COD = 'CE' AND "
                                          "ENCO_OK = 'N'"))
                           .toInt();
        // With the third party removed from the local lines, only the NIIF line changed next can
        // make this voucher match.
        env->companySql("UPDATE COMPROBANTE_DETALLE SET TERC_NIT = NULL WHERE ENCO_CONSEC = ?", {id});
        env->companySql("UPDATE COMPROBANTE_DETALLE_NIIF SET TERC_NIT = 'ZZZ-NIIF' WHERE ENCO_CONSEC = ? AND CODE_ITEM = 1", {id});
        Tokmov::Rango t{QStringLiteral("CE"), QStringLiteral("..."), desde, hasta};
        t.tercero_desde = QStringLiteral("' OR ''='");
        // Nothing may be approved here, or the voucher would no longer be pending for the call
        // that expects 1.
        QCOMPARE(Tokmov::apruebe(t), 0);
        t.tercero_desde = QStringLiteral("ZZZ-NIIF");
        QCOMPARE(Tokmov::apruebe(t), 1);
        QCOMPARE(one(QStringLiteral("SELECT ENCO_OK FROM COMPROBANTE_ENCABEZADO WHERE ENCO_CONSEC = ?"), {id}).toString(),
                 QStringLiteral("S"));
    }
};

// Runs with a QCoreApplication, so no test in this class may create a widget.
QTEST_GUILESS_MAIN(TstBuscomproba)
#include "tst_buscomproba.moc"
