// The accounting data module's calendar and account rules, and the posting road end to end on a
// real company database: interface choice, both books, errors, the unattended review and the
// voucher made by CONTABILIZA_PENDIENTE.

#include "tests/support/entorno.h"
#include "accounting/contabiliza.h"
#include "accounting/contabilizacion.h"
#include "accounting/dmcnt.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QtTest>

namespace {
// Type 990 with its two posting procedures, local book first and NIIF second. A test that needs
// another procedure builds its own value, as niif_fallido_no_deja_media_contabilizacion does.
const ProcedimientoContable kDemo{990, QStringLiteral("CONTABIL_DEMO_DOCUMENTO"),
                                  QStringLiteral("CONTABIL_DEMO_DOCUMENTO_NIIF")};
}

// QObject has to stay the first base class, because moc requires it when a Q_OBJECT class inherits
// from several.
class TstContabilizacion : public QObject, public EntornoDemo
{
    Q_OBJECT

    QVariant one(const QString &sql, const QVariantList &p = {}) { return fdm->Velmora.scalar(sql, p); }
    // Changes one property for the current test and reloads the configuration, so the running
    // module works with the new value. It is an UPDATE: a property name that is not in the table
    // changes no row and raises no error, so the spelling must match exactly.
    void config(const QString &prop, const QString &valor)
    {
        fdm->Velmora.execute(QStringLiteral("UPDATE CONFIGURACION SET CONF_VALOR = ? WHERE CONF_PROPIEDAD = ?"),
                             {valor, prop});
        fdm->cargue_configuracion();
    }
    // Sums of a voucher's lines in one book: debits, credits, line count.
    QVariantList libro(int consec, bool niif)
    {
        // The table name goes in through arg() because a bound parameter can stand for a value but
        // not for a table. A voucher without lines in the book gives NULL sums and a count of 0,
        // which is why tests for an absent book look at index 2.
        return fdm->Velmora.selectRow(
            QStringLiteral("SELECT SUM(CODE_DEBITO), SUM(CODE_CREDITO), COUNT(*) FROM %1 WHERE ENCO_CONSEC = ?")
                .arg(niif ? QStringLiteral("COMPROBANTE_DETALLE_NIIF") : QStringLiteral("COMPROBANTE_DETALLE")),
            {consec});
    }

private slots:
    // QtTest runs this before every test function and every data row, so beep counts, dialogs and
    // vouchers from one case don't reach the next.
    void init()
    {
        abra_entorno(10, true, true);
        sin_comprobantes_demo(*env);
        // Both hooks are static and outlive a test. eleccion_de_interfaz installs a lambda that
        // holds a reference to one of its local variables, so it must be gone before another test
        // can call it.
        Tcontabilizacion::revisar = nullptr;
        Tcontabilizacion::preguntar_interfaz = nullptr;
        // Done last, so that messages logged while the environment was being prepared don't count
        // in the exact comparisons of dialogs->texts().
        dialogs->clear();
    }
    void cleanup() { cierre_entorno(); }

    // Periods count from 0 while the composed date carries month numbers from 1: period 3 is April
    // and comes out as 04. Period 12 is the adjustments period and comes out as month 13.
    void calendario_data()
    {
        QTest::addColumn<QString>("ano");
        QTest::addColumn<int>("periodo");
        QTest::addColumn<int>("dia");
        QTest::addColumn<QString>("fecha");
        QTest::addColumn<int>("pitidos");
        QTest::newRow("feb bisiesto") << "2024" << 1 << 29 << "20240229" << 0;
        // Day 29 doesn't exist in February 2023, so it is lowered to 28 and one beep tells the
        // person.
        QTest::newRow("feb comun") << "2023" << 1 << 29 << "20230228" << 1;
        // 2100 divides by 4, so day 29 stays, although the Gregorian calendar gives that February
        // 28 days. Replacing the rule with QDate's calendar would break this row.
        QTest::newRow("feb 2100 sin regla de siglo") << "2100" << 1 << 29 << "21000229" << 0;
        QTest::newRow("abril 31 a 30") << "2026" << 3 << 31 << "20260430" << 1;
        QTest::newRow("ajustes dia 15") << "2026" << 12 << 15 << "20261315" << 0;
        // Month 13 accepts day 31 without a beep. QDate can't represent such a date, so these
        // values must stay as text.
        QTest::newRow("ajustes 31 dias") << "2026" << 12 << 31 << "20261331" << 0;
        QTest::newRow("enero dia 1") << "2026" << 0 << 1 << "20260101" << 0;
    }
    void calendario()
    {
        QFETCH(QString, ano);
        QFETCH(int, periodo);
        QFETCH(int, dia);
        QFETCH(QString, fecha);
        QFETCH(int, pitidos);
        cnt->ano_contable = ano;
        cnt->periodo_contable = periodo;
        // The date is composed first because the beep is a side effect of that call. The rows that
        // expect 0 rely on the counter starting afresh for each row.
        QCOMPARE(cnt->compone_fecha(dia), fecha);
        QCOMPARE(cnt->pitidos, pitidos);
        // The names are indexed by the month number of the composed date, not by periodo_contable:
        // period 12 is month 13, hence "Ajustes" at 13.
        QCOMPARE(cnt->nombre_periodo[13], QStringLiteral("Ajustes"));
        QCOMPARE(cnt->nombre_periodo[14], QStringLiteral("Cierre"));
    }

    void pasos_de_periodo()
    {
        // Start year 2020, month 1 (the schema's defaults).
        cnt->ano_contable = QStringLiteral("2026");
        cnt->periodo_contable = 0;
        // One step back from January 2026 (period 0) lands on the adjustments of 2025 (period 12),
        // not on December (period 11).
        cnt->mes_menos();
        QCOMPARE(cnt->ano_contable, QStringLiteral("2025"));
        QCOMPARE(cnt->periodo_contable, 12);
        // The step is also written to the user's row at once, with the period still counted from
        // 0: '2025-12' means period 12.
        QCOMPARE(one(QStringLiteral("SELECT USER_ANOCNT || '-' || USER_PERCNT FROM USUARIO WHERE USER_COD = 'ADMIN'"))
                     .toString(),
                 QStringLiteral("2025-12"));
        // The way forward mirrors it: from period 12 the next step is period 0 of the following
        // year, so stepping doesn't stop at the closing period.
        cnt->mes_mas();
        QCOMPARE(cnt->ano_contable, QStringLiteral("2026"));
        QCOMPARE(cnt->periodo_contable, 0);
        cnt->mes_mas();
        QCOMPARE(cnt->periodo_contable, 1);

        // The start year never steps back past its start month.
        config(QStringLiteral("MES DE INICIO"), QStringLiteral("3"));
        // The configured start month counts from 1 and the period from 0, so month 3 makes period
        // 2 the earliest one allowed in 2020. The first step back goes from 3 to 2, and the second
        // stays at 2.
        cnt->ano_contable = QStringLiteral("2020");
        cnt->periodo_contable = 3;
        cnt->mes_menos();
        QCOMPARE(cnt->periodo_contable, 2);
        cnt->mes_menos();
        QCOMPARE(cnt->periodo_contable, 2);
        QCOMPARE(cnt->ano_contable, QStringLiteral("2020"));
        // The count covers the whole test, so it also shows that the four steps that moved made no
        // sound; the beep belongs to the step that was refused.
        QCOMPARE(cnt->pitidos, 1);

        // With no accounting year there is nothing to step from, and the call throws instead of
        // inventing a year.
        cnt->ano_contable.clear();
        QVERIFY_THROWS_EXCEPTION(AppError, cnt->mes_mas());
    }

    // Each row gives a code, the expected result and the exact message. The rows also fix which
    // check wins when several could apply: "14" has accounts beneath it, like "1435", but the
    // level message is the one shown.
    void valide_cuenta_data()
    {
        QTest::addColumn<bool>("niif");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("resultado");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("valida") << false << "143505" << true << "";
        // The result is false because calendar-style rows aside, the test answers No to this
        // question; cuenta_nueva_y_nombres shows that Yes gives true for the same code.
        QTest::newRow("no existe") << false << "143599" << false << "La cuenta especificada no existe. Desea Crearla?";
        QTest::newRow("incompleta") << false << "14350" << false << "El código de cuenta está incompleto o demasiado largo.";
        QTest::newRow("nivel") << false << "14" << false << "La cuenta es de nivel inferior al mínimo afectable.";
        QTest::newRow("auxiliares") << false << "1435" << false << "La cuenta indicada tiene auxiliares definidos.";
        QTest::newRow("niif valida") << true << "220505" << true << "";
        QTest::newRow("niif no existe") << true << "220599" << false
                                        << "La cuenta NIIF especificada no existe. Desea Crearla?";
        QTest::newRow("niif auxiliares") << true << "2205" << false << "La cuenta NIIF indicada tiene auxiliares definidos.";
    }
    void valide_cuenta()
    {
        QFETCH(bool, niif);
        QFETCH(QString, codigo);
        QFETCH(bool, resultado);
        QFETCH(QString, mensaje);
        // The answer is queued before the call, since the dialog opens inside it. It matters to
        // the "no existe" rows, whose message is a question.
        dialogs->answers = {DialogService::No};
        QCOMPARE(niif ? cnt->valide_cuenta_niif(codigo) : cnt->valide_cuenta(codigo), resultado);
        // The complete list is compared, so a valid account must show nothing and a refused one
        // exactly one message, without a second check adding its own.
        QCOMPARE(dialogs->texts(), mensaje.isEmpty() ? QStringList() : QStringList{mensaje});
    }

    void cuenta_nueva_y_nombres()
    {
        // "Yes" opens the new-account form and the caller goes on with true.
        QString abierta;
        // The opener is a shared hook returned by reference. It is saved and put back below,
        // because the replacement captures the local variable abierta and must not remain
        // installed after the test returns.
        const WindowRegistry::Opener antes = WindowRegistry::opener();
        WindowRegistry::opener() = [&](const QString &c, WindowRegistry::Mode) {
            abierta = c;
            return true;
        };
        dialogs->answers = {DialogService::Yes};
        QVERIFY(cnt->valide_cuenta(QStringLiteral("143599")));
        QCOMPARE(abierta, QStringLiteral("Tfnvacuenta"));
        // The rejected code is left in cuenta_elegida, which is how the new-account form learns
        // which account to start with.
        QCOMPARE(cnt->cuenta_elegida, QStringLiteral("143599"));
        WindowRegistry::opener() = antes;

        dialogs->clear();
        QCOMPARE(cnt->nom_cuenta(QStringLiteral("143505")), QStringLiteral("MERCANCIAS EN EXISTENCIA"));
        // An unknown code and an inactive account both give an empty name, but just the inactive
        // one shows a message. The exact list below proves it: both of its entries belong to
        // 613595.
        QCOMPARE(cnt->nom_cuenta(QStringLiteral("000000")), QString());
        QCOMPARE(cnt->nom_cuenta(QStringLiteral("613595")), QString());
        QCOMPARE(cnt->nom_cuenta_niif(QStringLiteral("613595")), QString());
        QCOMPARE(dialogs->texts(), (QStringList{QStringLiteral("La cuenta 613595 está inactiva."),
                                            QStringLiteral("La cuenta NIIF 613595 está inactiva.")}));
        dialogs->clear();
        QVERIFY(cnt->valide_centro(QStringLiteral("02"), QStringLiteral("01")));
        // The pair is checked as a whole: 02-01 exists and 02-09 doesn't, and the message names
        // both parts. The successful lookups around it leave nothing in the dialog list.
        QVERIFY(!cnt->valide_centro(QStringLiteral("02"), QStringLiteral("09")));
        QCOMPARE(cnt->nom_subcentro(QStringLiteral("01"), QStringLiteral("01")), QStringLiteral("GERENCIA"));
        QCOMPARE(cnt->nom_centro(QStringLiteral("77")), QString());
        QCOMPARE(dialogs->texts(), (QStringList{QStringLiteral("Proyecto-Centro 02-09 no encontrado."),
                                            QStringLiteral("Proyecto no encontrado.")}));
    }

    void numeracion_de_comprobantes()
    {
        // Numbers 000007 and 000008 are taken in advance, so the search for a free number has to
        // pass over more than one voucher.
        for (int n : {7, 8})
            fdm->Velmora.execute(QStringLiteral("INSERT INTO COMPROBANTE_ENCABEZADO (ENCO_CONSEC, TICO_COD, PRCO_PREF, "
                                                "ENCO_NUMERO, ENCO_FECHA) VALUES (?, 'CD', '01', ?, '20260101')"),
                                 {n, QStringLiteral("00000%1").arg(n)});
        // The number is found without its leading zeros, and comprobante_editar keeps it as it was
        // typed, "7" and not "000007".
        QVERIFY(cnt->existe_ComContable(QStringLiteral("CD"), QStringLiteral("01"), QStringLiteral("7")));
        QCOMPARE(cnt->comprobante_editar, QStringLiteral("7"));
        QString numero = QStringLiteral("000007");
        // The suggested number and the current one are equal, so the person didn't choose it. It
        // moves on without a question, 7 and 8 being used, to 000009; the result comes back
        // through the last argument, and the prefix's row is updated too.
        QVERIFY(cnt->valide_NumComConta(QStringLiteral("CD"), QStringLiteral("01"), QStringLiteral("000007"), numero));
        QCOMPARE(numero, QStringLiteral("000009"));
        QVERIFY(cnt->comprobante_editar.isEmpty());
        QCOMPARE(one(QStringLiteral("SELECT PREF_NUMERO FROM PREFIJOS_CONTA WHERE TICO_COD = 'CD' AND PRCO_PREF = '01'"))
                     .toString(),
                 QStringLiteral("000009"));
        // A used number typed by the person: consult it or not.
        numero = QStringLiteral("000008");
        dialogs->answers = {DialogService::No};
        // Here the current number 000008 differs from the suggested 000009, which marks it as
        // typed. The module asks instead of renumbering, and No makes the call return false.
        QVERIFY(!cnt->valide_NumComConta(QStringLiteral("CD"), QStringLiteral("01"), QStringLiteral("000009"), numero));
        QCOMPARE(dialogs->texts().last(), QStringLiteral("Comprobante 000008 previamente registrado. Consultar?"));
    }

    void eleccion_de_interfaz()
    {
        int preguntas = 0;
        // Stands in for the person's choice and counts the questions. It picks the second option,
        // and just when exactly two are offered, so the 5 expected below proves both the number of
        // options and their order.
        Tcontabilizacion::preguntar_interfaz = [&](const Tcontabilizacion::Opciones &o) {
            ++preguntas;
            return o.size() == 2 ? o.at(1).first : 0;
        };
        // Prefix DM2 has no interface: the result is 0 and the person is told that saving is not
        // possible until one is defined.
        QCOMPARE(Tcontabilizacion::abre_interfaz_inventario(990, QStringLiteral("DM2"), true), 0);
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("No se han definido interfaces para el tipo DEMO con prefijo DM2. "
                                                          "No podrá grabar hasta no definirla.")});
        // With a single interface there is nothing to choose, so it is taken without a question.
        QCOMPARE(Tcontabilizacion::abre_interfaz_inventario(990, QStringLiteral("DM"), true), 1);
        QCOMPARE(preguntas, 0);
        fdm->Velmora.execute(QStringLiteral("INSERT INTO INTERFAZ_INVENTARIO (ININ_ID, TIDO_COD, PREF_PRE, ININ_NOMBRE, "
                                            "TICO_COD, PRCO_PREF) VALUES (5, 990, 'DM', 'OTRA', 'CI', '02')"));
        // The last argument says whether asking is allowed. With two interfaces and no permission
        // to ask, the result is 0 and not an arbitrary pick.
        QCOMPARE(Tcontabilizacion::abre_interfaz_inventario(990, QStringLiteral("DM"), false), 0);
        QCOMPARE(preguntas, 0);
        QCOMPARE(Tcontabilizacion::abre_interfaz_inventario(990, QStringLiteral("DM"), true), 5);
        QCOMPARE(preguntas, 1);
        // The one message is still that of DM2; neither the choice nor the refusal to choose adds
        // another.
        QCOMPARE(dialogs->texts().size(), 1);
    }

    void documento_en_ambos_libros()
    {
        // The whole road in one call: the lines are staged, confirmed without a person and turned
        // into a voucher, whose ENCO_CONSEC is returned.
        const int consec = Tcontabilizacion::contabilice_documento(kDemo, 1, 1, QDate(2026, 3, 10));
        QVERIFY(consec > 0);
        QVERIFY(dialogs->texts().isEmpty());
        const QVariantList local = libro(consec, false), niif = libro(consec, true);
        // Debits and credits agree at 1,190,000 over three lines, and the NIIF book reaches the
        // same totals in its own table under the same ENCO_CONSEC.
        QCOMPARE(local[0].toDouble(), 1190000.0);
        QCOMPARE(local[1].toDouble(), 1190000.0);
        QCOMPARE(local[2].toInt(), 3);
        QCOMPARE(niif[0].toDouble(), 1190000.0);
        QCOMPARE(niif[1].toDouble(), 1190000.0);
        const QVariantList enc = fdm->Velmora.selectRow(
            QStringLiteral("SELECT TICO_COD, PRCO_PREF, ENCO_NUMERO, ENCO_FECHA, ENCO_TIPOREF, ENCO_IDREF FROM "
                           "COMPROBANTE_ENCABEZADO WHERE ENCO_CONSEC = ?"),
            {consec});
        // Type CI and prefix 01 are the voucher's own; 990 and 1 lead back to the document it came
        // from. The date is stored as yyyymmdd text.
        QCOMPARE(enc, (QVariantList{QStringLiteral("CI"), QStringLiteral("01"), QStringLiteral("000001"),
                                    QStringLiteral("20260310"), 990, 1}));
        // The third party goes only on the accounts that ask for one.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE_DETALLE WHERE ENCO_CONSEC = ? AND TERC_NIT = "
                                    "'900123456'"),
                     {consec})
                     .toInt(),
                 2);
        // The staged posting is removed once its voucher exists, so what remains in
        // CONTABILIZACION is work still pending.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM CONTABILIZACION")).toInt(), 0);

        // Posting it again replaces the voucher and keeps its number.
        const int otra = Tcontabilizacion::contabilice_documento(kDemo, 1, 1, QDate(2026, 3, 10));
        // The replacement is a new row with a higher ENCO_CONSEC, so a caller must not go on using
        // the old one. What stays the same is the visible number.
        QVERIFY(otra > consec);
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_IDREF = 1")).toInt(), 1);
        QCOMPARE(one(QStringLiteral("SELECT ENCO_NUMERO FROM COMPROBANTE_ENCABEZADO")).toString(), QStringLiteral("000001"));
        // The count has no filter on purpose: 3 and not 6 shows that the old voucher's lines went
        // with it.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE_DETALLE")).toInt(), 3);
        // PREF_NUMERO holds the next free number. It stands at 000002 after two postings, because
        // the second reused 000001.
        QCOMPARE(one(QStringLiteral("SELECT PREF_NUMERO FROM PREFIJOS_CONTA WHERE TICO_COD = 'CI' AND PRCO_PREF = '01'"))
                     .toString(),
                 QStringLiteral("000002"));
    }

    void niif_desde_el_ano_de_apertura()
    {
        config(QStringLiteral("ANO BALANCE DE APERTURA NIIF"), QStringLiteral("2027"));
        // The day before the opening year posts the local book alone; on 1 January 2027 the same
        // document gets its three lines in the NIIF book as well.
        int consec = Tcontabilizacion::contabilice_documento(kDemo, 1, 1, QDate(2026, 12, 31));
        QVERIFY(consec > 0);
        QCOMPARE(libro(consec, false)[2].toInt(), 3);
        // The count is checked and not the sums, which are NULL when there are no lines.
        QCOMPARE(libro(consec, true)[2].toInt(), 0);
        consec = Tcontabilizacion::contabilice_documento(kDemo, 1, 1, QDate(2027, 1, 1));
        QCOMPARE(libro(consec, true)[2].toInt(), 3);

        // An opening year that is not a number stops before anything is posted.
        config(QStringLiteral("ANO BALANCE DE APERTURA NIIF"), QStringLiteral("dos mil"));
        // The return value 0 means nothing was staged, and the empty table confirms that the local
        // lines were not left behind.
        QCOMPARE(Tcontabilizacion::contabilice(kDemo, 1, 1, QDate(2027, 1, 1)), 0);
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM CONTABILIZACION")).toInt(), 0);
    }

    void niif_descuadrado_no_se_confirma_solo()
    {
        // Takes one line out of the NIIF side and leaves the local book as it was, so just one of
        // the two books is unbalanced.
        fdm->Velmora.execute(QStringLiteral("UPDATE INTERFAZ_INVENTARIO_NIIF SET ININ_IVAV = 'N' WHERE ININ_ID = 1"));
        // contabilice stages the lines and returns the id of the pending posting; making the
        // voucher is left to revise. Calling them apart lets the test look at the state in
        // between.
        const int idcnt = Tcontabilizacion::contabilice(kDemo, 1, 1, QDate(2026, 3, 10));
        QVERIFY(idcnt > 0);
        QVERIFY(!fdm->mostrar_contabilizacion);
        // The review is unattended, since mostrar_contabilizacion is false, and an unbalanced NIIF
        // book is enough to stop it. Neither book gets a voucher, although the local one balances.
        QCOMPARE(Tcontabilizacion::revise(990, 1, idcnt), 0);
        QCOMPARE(dialogs->texts(), (QStringList{QStringLiteral("No puede grabar un comprobante NIIF descuadrado"),
                                            QStringLiteral("El documento queda pendiente por contabilizar. Puede terminar "
                                                           "la contabilización desde la consulta del documento.")}));
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO")).toInt(), 0);
        // The refusal keeps the staged lines, 3 local and 2 NIIF, so the posting can be finished
        // later.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM CONTABILIZACION_DET WHERE CNTB_ID = ?"), {idcnt}).toInt(), 5);

        // With unbalanced vouchers allowed it goes through.
        config(QStringLiteral("PERMITIR COMPROBANTES DESCUADRADOS"), QStringLiteral("SI"));
        // The same idcnt is used again without a new contabilice, which works because the pending
        // lines were kept.
        QVERIFY(Tcontabilizacion::revise(990, 1, idcnt) > 0);
    }

    void niif_fallido_no_deja_media_contabilizacion()
    {
        // The local procedure is the working one, so the failure comes from the NIIF step, when
        // local lines may already be staged.
        const ProcedimientoContable roto{990, QStringLiteral("CONTABIL_DEMO_DOCUMENTO"),
                                         QStringLiteral("CONTABIL_NIIF_QUE_NO_EXISTE")};
        QCOMPARE(Tcontabilizacion::contabilice(roto, 1, 1, QDate(2026, 3, 10)), 0);
        QCOMPARE(dialogs->texts().size(), 1); // the database's error reaches the person
        // Both steps stand or fall together: the local lines are undone when the NIIF step fails.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM CONTABILIZACION")).toInt(), 0);
        QVERIFY(!fdm->mostrar_contabilizacion);
    }

    void errores_registrados()
    {
        // Two faults in one document: no VAT account, and an article account that is not in the
        // chart. Both must reach the person in a single message.
        fdm->Velmora.execute(QStringLiteral("UPDATE DEMO_DOCUMENTO SET DEDO_CTAIVA = NULL, DEDO_CTAARTICULO = '143599'"));
        const int idcnt = Tcontabilizacion::contabilice(kDemo, 1, 1, QDate(2026, 3, 10));
        // Errors recorded by the procedure still leave a pending posting to correct, unlike a
        // database failure, which returns 0 and leaves nothing.
        QVERIFY(idcnt > 0);
        // The errors in one message, in order; no NIIF step; never confirmed without a person.
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral(
                                   "Se presentaron los siguientes errores en la contabilización: CTA:La cuenta 143599 de "
                                   "Inventario no existe CTA:No hay cuenta para I.V.A. ")});
        QCOMPARE(dialogs->shown.first().icon, DialogService::Error);
        // The errors switch on the attended review, even though the flag was not set by the test.
        QVERIFY(fdm->mostrar_contabilizacion);
        // NIIF lines are numbered from 100000 up within the same table, so this condition singles
        // them out.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM CONTABILIZACION_DET WHERE CNDE_ITEM >= 100000")).toInt(), 0);
        // init left revisar null, so there is no person to take the review, and the posting stays
        // pending without a voucher.
        QCOMPARE(Tcontabilizacion::revise(990, 1, idcnt), 0);
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO")).toInt(), 0);

        // In the review, the line with an amount and no account is refused.
        dialogs->clear();
        Tcontabiliza rev;
        QVERIFY(rev.abra(990, 1));
        QVERIFY(!rev.confirmacion_automatica);
        QVERIFY(!rev.grabar()); // the untouched line without account is refused too
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Debe indicar una cuenta para el movimiento.")});
        // After a refusal the cursor rests on the offending line, item 2, so the person sees which
        // one to correct.
        QCOMPARE(rev.local.value(QStringLiteral("CNDE_ITEM")).toInt(), 2);
        dialogs->clear();
        QVERIFY(rev.local.locate(QStringLiteral("CNDE_ITEM"), 2));
        QVERIFY(rev.local.edit());
        QVERIFY(!rev.poste_linea());
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Debe indicar una cuenta para el movimiento.")});
        // A refused line remains in edit state. That lets the test correct one field after another
        // below without calling edit() again.
        QCOMPARE(rev.local.state(), ClientDataSet::Edit);
        rev.local.setValue(QStringLiteral("CNDE_CUENTA"), QStringLiteral("240810"));
        // With the account filled in, the next rule applies: 240810 asks for a third party, so the
        // line is refused again for another reason.
        QVERIFY(!rev.poste_linea());
        QCOMPARE(dialogs->texts().last(), QStringLiteral("Debe indicar un NIT para el movimiento."));
        // Queued before the NIT is set, so the answer is ready whenever the question about the
        // unregistered third party comes.
        dialogs->answers = {DialogService::Yes}; // the third party is not registered: create it
        rev.local.setValue(QStringLiteral("CNDE_TERC"), QStringLiteral("900123456"));
        QVERIFY(rev.poste_linea());
        QVERIFY(rev.local.locate(QStringLiteral("CNDE_ITEM"), 1));
        rev.local.edit();
        // Item 1 gets an account that exists in the chart. No poste_linea follows: grabar is
        // called with the line still in edit.
        rev.local.setValue(QStringLiteral("CNDE_CUENTA"), QStringLiteral("143505"));
        QVERIFY(rev.grabar());
        // grabar stores the corrected lines, and contabiliza_pendiente then makes the voucher from
        // them. The balance below can do without a filter because no other voucher exists.
        QVERIFY(Tcontabilizacion::contabiliza_pendiente(rev.idcnt) > 0);
        QCOMPARE(one(QStringLiteral("SELECT SUM(CODE_DEBITO) - SUM(CODE_CREDITO) FROM COMPROBANTE_DETALLE")).toDouble(), 0.0);
    }

    void sin_lineas_ni_revision()
    {
        // A pending posting with a header and no lines in CONTABILIZACION_DET.
        fdm->Velmora.execute(QStringLiteral("INSERT INTO CONTABILIZACION (CNTB_ID, CNTB_TIPOREF, CNTB_IDREF, CNTB_PREFREF, "
                                            "CNTB_NUMREF, CNTB_FECHA, CNTB_TIPOCOMP, CNTB_PREFCNT) VALUES "
                                            "(50, 990, 7, 'DM', '000007', '20260101', 'CD', '01')"));
        fdm->mostrar_contabilizacion = false;
        Tcontabiliza rev;
        // abra returns false because there is nothing to review, yet revise still confirms the
        // posting and returns a voucher, without a message.
        QVERIFY(!rev.abra(990, 7));
        QVERIFY(Tcontabilizacion::revise(990, 7, 50) > 0);
        QVERIFY(dialogs->texts().isEmpty());
    }

    void reglas_de_linea()
    {
        fdm->mostrar_contabilizacion = true;
        const int idcnt = Tcontabilizacion::contabilice(kDemo, 1, 1, QDate(2026, 3, 10));
        // Set again after contabilice, so the review opens as an attended one whatever value the
        // posting left in the flag.
        fdm->mostrar_contabilizacion = true;
        Tcontabiliza rev;
        QVERIFY(rev.abra(990, 1));
        QCOMPARE(rev.idcnt, idcnt);
        // Each counter holds the last item number used in its book. The three lines per book give
        // 3 and 100003, and a new local line takes 4.
        QCOMPARE(rev.contador_local, 3);
        QCOMPARE(rev.contador_niif, 100003);
        // A withholding line: base 1,000.00 at 2.5 % gives a debit of 25.00; a negative base a credit.
        QVERIFY(rev.nueva_linea());
        QCOMPARE(rev.local.value(QStringLiteral("CNDE_ITEM")).toInt(), 4);
        rev.local.setValue(QStringLiteral("CNDE_CUENTA"), QStringLiteral("236540"));
        // 999 doesn't reach the minimum base of account 236540, so the rate stays at 0; 1,000 does
        // reach it and brings the 2.5 %.
        rev.local.setValue(QStringLiteral("CNDE_BASE"), 999.0);
        QCOMPARE(rev.local.value(QStringLiteral("CNDE_PORC")).toDouble(), 0.0);
        rev.local.setValue(QStringLiteral("CNDE_BASE"), 1000.0);
        QCOMPARE(rev.local.value(QStringLiteral("CNDE_PORC")).toDouble(), 2.5);
        QCOMPARE(rev.local.value(QStringLiteral("CNDE_DEBITOS")).toDouble(), 25.0);
        // The minimum is compared with the size of the base, not its sign. The earlier debit is
        // cleared when the amount moves to the credit side, so the line doesn't carry both.
        rev.local.setValue(QStringLiteral("CNDE_BASE"), -1000.0);
        QCOMPARE(rev.local.value(QStringLiteral("CNDE_DEBITOS")).toDouble(), 0.0);
        QCOMPARE(rev.local.value(QStringLiteral("CNDE_CREDITOS")).toDouble(), 25.0);
        QVERIFY(!rev.poste_linea());
        QCOMPARE(dialogs->texts().last(), QStringLiteral("Debe indicar un NIT para el movimiento."));
        // The quotation mark repeats the value of an accepted line. No line has been accepted in
        // this review yet, so the field ends up empty.
        rev.local.setValue(QStringLiteral("CNDE_TERC"), QStringLiteral("\""));
        QCOMPARE(rev.local.text(QStringLiteral("CNDE_TERC")), QString());
        // Drops the withholding line, which would otherwise count in the balance and the record
        // counts that follow.
        rev.local.cancel();
        // F5 on a new line balances the page; the "\"" concept repeats the last accepted line's.
        rev.local.first();
        rev.local.edit();
        // The page was balanced, so raising this debit from 1,000,000 to 1,000,300 leaves 300
        // missing on the credit side, the amount suggested below.
        rev.local.setValue(QStringLiteral("CNDE_DEBITOS"), 1000300.0);
        QVERIFY(rev.poste_linea());
        QVERIFY(rev.nueva_linea());
        rev.sugiera_db_cr();
        QCOMPARE(rev.local.value(QStringLiteral("CNDE_CREDITOS")).toDouble(), 300.0);
        rev.local.setValue(QStringLiteral("CNDE_CUENTA"), QStringLiteral("110505"));
        rev.local.setValue(QStringLiteral("CNDE_CONC"), QStringLiteral("\""));
        QCOMPARE(rev.local.text(QStringLiteral("CNDE_CONC")), QStringLiteral("COMPRA DE MERCANCIA A PROVEEDOR"));
        QVERIFY(rev.poste_linea());
        QVERIFY(rev.nueva_linea());
        // The 300 credit has balanced the page, so there is no difference to suggest and both
        // amounts stay at 0.
        rev.sugiera_db_cr();
        QCOMPARE(rev.local.value(QStringLiteral("CNDE_DEBITOS")).toDouble(), 0.0);
        QCOMPARE(rev.local.value(QStringLiteral("CNDE_CREDITOS")).toDouble(), 0.0);
        // A line with nothing in it is discarded and still counts as success, so leaving a blank
        // line doesn't hold the person up. Three original lines and the 300 credit make 4.
        QVERIFY(rev.poste_linea()); // empty line dropped
        QCOMPARE(rev.local.recordCount(), 4);

        // A template replaces only the lines of the page shown.
        rev.muestre_pagina(true);
        // The template replaces existing lines, so the confirmation must be waiting before the
        // call.
        dialogs->answers = {DialogService::Yes};
        QVERIFY(rev.cargue_plantilla(QStringLiteral("1")));
        QCOMPARE(rev.niif.recordCount(), 2);
        QCOMPARE(rev.local.recordCount(), 4);
        // Numbering goes on from the counter and doesn't reuse the replaced items: after 100003
        // the two template lines are 100004 and 100005, and the cursor is on the last.
        QCOMPARE(rev.niif.value(QStringLiteral("CNDE_ITEM")).toInt(), 100005);
        QVERIFY(rev.grabar());
        // Both pages are saved together whichever one is shown: 4 local lines and 2 NIIF lines.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM CONTABILIZACION_DET WHERE CNTB_ID = ?"), {idcnt}).toInt(), 6);
    }
};

// Runs on a QCoreApplication, without windows, which is why dialogs and forms are answered through
// replaceable services. The .moc include below is needed because the Q_OBJECT class is declared in
// a .cpp file.
QTEST_GUILESS_MAIN(TstContabilizacion)
#include "tst_contabilizacion.moc"
