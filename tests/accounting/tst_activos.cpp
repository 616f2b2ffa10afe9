// Fixed assets on a real company database: depreciation runs in both books by each method,
// units, disposals, value tests, their vouchers and the deletion of a run.

#include "tests/support/entorno.h"
#include "accounting/activos.h"
#include "accounting/bloquecomprobante.h"
#include "accounting/contabilizacion.h"
#include "accounting/dmcnt.h"
#include "accounting/edtmovimien.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"
#include "shell/catalogo.h"
#include "shell/dm.h"
#include "shell/tipodocumento.h"

#include <QtTest>

class TstActivos : public QObject, public EntornoDemo
{
    Q_OBJECT

    QVariant one(const QString &s, const QVariantList &p = {}) { return fdm->Velmora.scalar(s, p); }
    // A test asset of group `grupo` (method `metodo`), entered in January 2026.
    void activo(const QString &cod, int metodo, double costo, int vida, int vidaNiif, double rescate,
                bool unidades = false, int unitot = 0)
    {
        sql("UPDATE OR INSERT INTO ACTIVOS_GRUPOS (ACGR_ID, ACGR_NOM, ACGR_TIPODEP) VALUES (?, ?, ?) MATCHING (ACGR_ID)",
            {100 + metodo, QStringLiteral("METODO %1").arg(metodo), metodo});
        sql("INSERT INTO ACTIVOS_FIJOS (ACFJ_COD, ACFJ_DESC, ACFJ_FECING, ACGR_ID, ACFJ_VRORIG, ACFJ_MESDEP, ACFJ_DEPNIIF, "
            "ACFJ_RESCATE, ACFJ_UNIDADES, ACFJ_UNITOT, ACFJ_CTACONTA, ACFJ_CTADEPD, ACFJ_CTADEPC, ACFJ_CTANIIF, "
            "ACFJ_CTANIIFD, ACFJ_CTANIIFC, ACFJ_CTADETERD, ACFJ_CTADETERC) VALUES (?, ?, '2026-01-10', ?, ?, ?, ?, ?, ?, ?, "
            "'152405', '516020', '159215', '152405', '516020', '159215', '519905', '159705')",
            {cod, QStringLiteral("ACTIVO ") + cod, 100 + metodo, costo, vida, vidaNiif, rescate,
             unidades ? QStringLiteral("S") : QStringLiteral("N"), unitot});
    }
    CorridaDepreciacion corrida(const QString &fecha, const QString &libros = QStringLiteral("A"))
    {
        CorridaDepreciacion c;
        c.fecha = fecha;
        c.tipo = QStringLiteral("CD");
        c.prefijo = QStringLiteral("01");
        c.numero = QStringLiteral("000001");
        c.concepto = QStringLiteral("DEPRECIACION ") + fecha.left(6);
        c.libros = libros;
        return c;
    }
    // The months charged to an asset in a book, in order: "333.33,333.33,333.34".
    QString meses(const QString &cod, const char *libro)
    {
        QStringList r;
        for (const QVariantList &f : fdm->Velmora.select(
                 QStringLiteral("SELECT DEDE_VALOR FROM DEPRECIACION_DETALLE WHERE ACFJ_COD = ? AND DEDE_LIBRO = ? "
                                "ORDER BY DEDE_PERIODO"),
                 {cod, QString::fromLatin1(libro)}))
            r << QString::number(f[0].toDouble(), 'f', 2);
        return r.join(QLatin1Char(','));
    }
    // A voucher's book: "account D|C amount" per line in item order, after the debit and credit sums.
    QStringList libro(int consec, bool niif)
    {
        QStringList r;
        double d = 0, c = 0;
        for (const QVariantList &f : fdm->Velmora.select(
                 QStringLiteral("SELECT CUEN_COD, CODE_DEBITO, CODE_CREDITO, ARTI_COD, PROY_COD FROM %1 WHERE ENCO_CONSEC = ? "
                                "ORDER BY CODE_ITEM")
                     .arg(niif ? QStringLiteral("COMPROBANTE_DETALLE_NIIF") : QStringLiteral("COMPROBANTE_DETALLE")),
                 {consec})) {
            d += f[1].toDouble();
            c += f[2].toDouble();
            r << QStringLiteral("%1 %2 %3 %4%5")
                     .arg(f[0].toString(), f[1].toDouble() != 0 ? QStringLiteral("D") : QStringLiteral("C"),
                          QString::number(f[1].toDouble() + f[2].toDouble(), 'f', 2), f[3].toString(),
                          f[4].toString().isEmpty() ? QString() : QStringLiteral(" ") + f[4].toString());
        }
        r.prepend(QString::number(d, 'f', 2) + QStringLiteral("=") + QString::number(c, 'f', 2));
        return r;
    }
    int consec(int id) { return one(QStringLiteral("SELECT ENCO_CONSEC FROM DEPRECIACION WHERE DEPR_ID = ?"), {id}).toInt(); }
    // A posted value test of an asset on a date whose difference is `diferencia`.
    void valor_probado(const QString &cod, const QString &fecha, double diferencia)
    {
        ValorActivo v;
        v.activo = cod;
        v.fecha = fecha;
        v.valor = 1000;
        v.prventa = 1000 + diferencia;
        v.calcule();
        QCOMPARE(v.diferencia, diferencia);
        v.tipo = QStringLiteral("CD");
        v.prefijo = QStringLiteral("01");
        QVERIFY(Tactivos::grabe(v) > 0);
    }

private slots:
    // Before any asset work: the run's and the value test's rows are already in the kind table.
    void initTestCase()
    {
        QCOMPARE(TipoDocumento::de(Tactivos::kTipoDepreciacion).columna_numero, QStringLiteral("ENCO_NUMERO"));
        QCOMPARE(TipoDocumento::de(Tactivos::kTipoValor).columna_prefijo, QStringLiteral("PRCO_PREF"));
    }
    void init()
    {
        abra_entorno(10, true);
        sin_comprobantes_demo(*env);
        sin_corridas_demo(*env);
        // Only the assets a test makes take part in its runs.
        sql("UPDATE ACTIVOS_FIJOS SET ACFJ_DEP = 'N'");
        Tcontabilizacion::revisar = nullptr;
        dialogs->clear();
    }
    void cleanup() { cierre_entorno(); }

    void linea_recta_en_ambos_libros()
    {
        activo(QStringLiteral("T1"), 1, 1200, 12, 12, 120);
        CorridaDepreciacion c = corrida(QStringLiteral("20260131"));
        const int id = Tactivos::grabe(c);
        QVERIFY2(id > 0, qPrintable(dialogs->texts().join(QLatin1Char('|'))));
        QCOMPARE(c.id, id);
        // Local book over the life down to zero, NIIF down to the salvage.
        QCOMPARE(meses(QStringLiteral("T1"), "C"), QStringLiteral("100.00"));
        QCOMPARE(meses(QStringLiteral("T1"), "N"), QStringLiteral("90.00"));
        const int v = consec(id);
        QVERIFY(v > 0);
        QCOMPARE(one(QStringLiteral("SELECT ENCO_TIPOREF || '/' || ENCO_IDREF FROM COMPROBANTE_ENCABEZADO WHERE ENCO_CONSEC = ?"),
                     {v}).toString(),
                 QStringLiteral("90/%1").arg(id));
        QCOMPARE(libro(v, false), (QStringList{"100.00=100.00", "516020 D 100.00 T1", "159215 C 100.00 T1"}));
        QCOMPARE(libro(v, true), (QStringList{"90.00=90.00", "516020 D 90.00 T1", "159215 C 90.00 T1"}));
        QCOMPARE(Tactivos::valor(QStringLiteral("T1"), QStringLiteral("20260131"), false), 1100.0);
        QCOMPARE(Tactivos::valor(QStringLiteral("T1"), QStringLiteral("20260131"), true), 1110.0);
        QCOMPARE(Tactivos::valor(QStringLiteral("T1"), QStringLiteral("20251231"), false), 1200.0);

        // A second run of the period stores nothing.
        const int corridas = one(QStringLiteral("SELECT COUNT(*) FROM DEPRECIACION")).toInt();
        CorridaDepreciacion otra = corrida(QStringLiteral("20260115"));
        QCOMPARE(Tactivos::grabe(otra), 0);
        QCOMPARE(otra.id, 0);
        QVERIFY(dialogs->texts().join(QLatin1Char('|')).contains(QStringLiteral("No hay activos por depreciar en el periodo")));
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM DEPRECIACION")).toInt(), corridas);
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO")).toInt(), 1);
    }

    // The voucher of a run and of a value test opens in the voucher editor naming what it came
    // from, its type and voucher number.
    void el_comprobante_dice_de_donde_viene()
    {
        activo(QStringLiteral("T1"), 1, 1200, 12, 12, 120);
        CorridaDepreciacion c = corrida(QStringLiteral("20260131"));
        QVERIFY(Tactivos::grabe(c) > 0);
        ValorActivo v;
        v.activo = QStringLiteral("T1");
        v.fecha = QStringLiteral("20260201");
        v.tipo = QStringLiteral("CD");
        v.prefijo = QStringLiteral("01");
        v.prventa = 500;
        v.calcule();
        const int idv = Tactivos::grabe(v);
        QVERIFY(idv > 0);
        // Each row keeps the number its voucher took.
        const QList<std::pair<int, QString>> casos{
            {consec(c.id), QStringLiteral("Original:DEPRECIACION 01") +
                               one(QStringLiteral("SELECT ENCO_NUMERO FROM DEPRECIACION WHERE DEPR_ID = ?"), {c.id}).toString()},
            {one(QStringLiteral("SELECT ACFV_IDCOMP FROM ACTIVOS_FIJOS_VALOR WHERE ACFV_ID = ?"), {idv}).toInt(),
             QStringLiteral("Original:VALOR ACTIVO 01") +
                 one(QStringLiteral("SELECT ENCO_NUMERO FROM ACTIVOS_FIJOS_VALOR WHERE ACFV_ID = ?"), {idv}).toString()}};
        for (const auto &[id, origen] : casos) {
            dialogs->clear();
            cnt->comprobante_editar = QString::number(id);
            Tedtmovimien e;
            QVERIFY(e.abra_editar());
            QCOMPARE(e.informacion, QStringLiteral("Id: %1 ").arg(id) + origen);
            QCOMPARE(dialogs->texts(), QStringList());
        }
    }

    void solo_local_y_solo_niif_data()
    {
        QTest::addColumn<QString>("libros");
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("niif");
        QTest::addColumn<int>("lineasNiif");
        QTest::newRow("C") << "C" << "100.00" << "" << 0;
        QTest::newRow("N") << "N" << "" << "90.00" << 2;
    }
    void solo_local_y_solo_niif()
    {
        QFETCH(QString, libros);
        QFETCH(QString, local);
        QFETCH(QString, niif);
        QFETCH(int, lineasNiif);
        activo(QStringLiteral("T1"), 1, 1200, 12, 12, 120);
        CorridaDepreciacion c = corrida(QStringLiteral("20260131"), libros);
        const int id = Tactivos::grabe(c);
        QVERIFY(id > 0);
        QCOMPARE(meses(QStringLiteral("T1"), "C"), local);
        QCOMPARE(meses(QStringLiteral("T1"), "N"), niif);
        QCOMPARE(libro(consec(id), true).size() - 1, lineasNiif);
        QCOMPARE(libro(consec(id), false).size() - 1, local.isEmpty() ? 0 : 2);
        // The book not run is still open for the period.
        CorridaDepreciacion resto = corrida(QStringLiteral("20260131"), libros == QLatin1String("C") ? "N" : "C");
        QVERIFY(Tactivos::grabe(resto) > 0);
        QCOMPARE(meses(QStringLiteral("T1"), "C"), QStringLiteral("100.00"));
        QCOMPARE(meses(QStringLiteral("T1"), "N"), QStringLiteral("90.00"));
    }

    // Each method over a three-month life: the months charged, the last one closing the asset at
    // zero (local) or at the salvage (NIIF); a fourth run finds nothing to charge.
    void metodos_hasta_el_ultimo_mes_data()
    {
        QTest::addColumn<int>("metodo");
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("niif");
        QTest::newRow("linea recta") << 1 << "333.33,333.33,333.34" << "300.00,300.00,300.00";
        QTest::newRow("suma de digitos") << 3 << "500.00,333.33,166.67" << "450.00,300.00,150.00";
        QTest::newRow("doble decreciente") << 4 << "666.67,222.22,111.11" << "666.67,222.22,11.11";
        QTest::newRow("porcentaje fijo") << 5 << "900.00,90.00,10.00" << "535.84,248.72,115.44";
    }
    void metodos_hasta_el_ultimo_mes()
    {
        QFETCH(int, metodo);
        QFETCH(QString, local);
        QFETCH(QString, niif);
        activo(QStringLiteral("M"), metodo, 1000, 3, 3, 100);
        for (const char *f : {"20260131", "20260228", "20260331"}) {
            CorridaDepreciacion c = corrida(QString::fromLatin1(f));
            QVERIFY2(Tactivos::grabe(c) > 0, f);
            const QStringList l = libro(consec(c.id), false), n = libro(consec(c.id), true);
            QCOMPARE(l.first().section(QLatin1Char('='), 0, 0), l.first().section(QLatin1Char('='), 1));
            QCOMPARE(n.first().section(QLatin1Char('='), 0, 0), n.first().section(QLatin1Char('='), 1));
        }
        QCOMPARE(meses(QStringLiteral("M"), "C"), local);
        QCOMPARE(meses(QStringLiteral("M"), "N"), niif);
        QCOMPARE(Tactivos::valor(QStringLiteral("M"), QStringLiteral("20260331"), false), 0.0);
        QCOMPARE(Tactivos::valor(QStringLiteral("M"), QStringLiteral("20260331"), true), 100.0);
        CorridaDepreciacion cuarta = corrida(QStringLiteral("20260430"));
        QCOMPARE(Tactivos::grabe(cuarta), 0);
    }

    void por_unidades()
    {
        activo(QStringLiteral("U1"), 2, 1100, 0, 0, 100, true, 1000);
        activo(QStringLiteral("U2"), 1, 500, 10, 10, 0);
        const QList<UnidadesActivo> lista = Tactivos::por_unidades(QStringLiteral("20260131"));
        QCOMPARE(lista.size(), 1);
        QCOMPARE(lista[0].activo, QStringLiteral("U1"));
        QCOMPARE(lista[0].descripcion, QStringLiteral("ACTIVO U1"));
        QCOMPARE(lista[0].unirest, 1000);
        QCOMPARE(lista[0].unidades, 0);

        // No units: refused with the message, nothing stored.
        CorridaDepreciacion c = corrida(QStringLiteral("20260131"));
        c.unidades = lista;
        QCOMPARE(Tactivos::grabe(c), 0);
        QCOMPARE(dialogs->texts(), QStringList{Tactivos::kSinUnidades});
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM DEPRECIACION")).toInt(), 0);

        c.unidades[0].unidades = 250;
        QVERIFY(Tactivos::grabe(c) > 0);
        QCOMPARE(meses(QStringLiteral("U1"), "C"), QStringLiteral("275.00"));
        QCOMPARE(meses(QStringLiteral("U1"), "N"), QStringLiteral("250.00"));
        QCOMPARE(meses(QStringLiteral("U2"), "C"), QStringLiteral("50.00"));
        QCOMPARE(Tactivos::por_unidades(QStringLiteral("20260228"))[0].unirest, 750);
        QCOMPARE(Tactivos::por_unidades(QStringLiteral("20260228"))[0].fecult, QStringLiteral("20260131"));

        // The database refuses a units row without units even when the program does not check.
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 sql("INSERT INTO DEPRECIACION_UNIDADES VALUES (?, 9, 'U1', 0)", {c.id}));

        // Deleting the run takes its units, detail and voucher: the units are to use again.
        const int v = consec(c.id);
        QVERIFY(Tactivos::elimine(c.id));
        for (const char *q : {"SELECT COUNT(*) FROM DEPRECIACION_UNIDADES WHERE DEPR_ID = ?",
                              "SELECT COUNT(*) FROM DEPRECIACION_DETALLE WHERE DEPR_ID = ?"})
            QCOMPARE(one(QString::fromLatin1(q), {c.id}).toInt(), 0);
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE_DETALLE_NIIF WHERE ENCO_CONSEC = ?"), {v}).toInt(), 0);
        QCOMPARE(Tactivos::por_unidades(QStringLiteral("20260131"))[0].unirest, 1000);
    }

    // An impairment in the second month of a three-month life: from then on the NIIF book spreads
    // what is left of the lowered carrying amount over what is left of the life, so it still
    // ends at the salvage (and never below it); the local book does not see it.
    void deterioro_en_niif_data()
    {
        QTest::addColumn<int>("metodo");
        QTest::addColumn<QString>("niif");
        QTest::newRow("linea recta") << 1 << "300.00,200.00,200.00";
        QTest::newRow("suma de digitos") << 3 << "450.00,166.67,83.33";
        QTest::newRow("doble decreciente") << 4 << "666.67,33.33";
        QTest::newRow("porcentaje fijo") << 5 << "535.84,141.55,22.61";
    }
    void deterioro_en_niif()
    {
        QFETCH(int, metodo);
        QFETCH(QString, niif);
        activo(QStringLiteral("M"), metodo, 1000, 3, 3, 100);
        CorridaDepreciacion enero = corrida(QStringLiteral("20260131"));
        QVERIFY(Tactivos::grabe(enero) > 0);
        valor_probado(QStringLiteral("M"), QStringLiteral("20260201"), -200);
        for (const char *f : {"20260228", "20260331"}) {
            CorridaDepreciacion c = corrida(QString::fromLatin1(f));
            Tactivos::grabe(c); // the declining balance has nothing left in March
        }
        QCOMPARE(meses(QStringLiteral("M"), "N"), niif);
        QCOMPARE(Tactivos::valor(QStringLiteral("M"), QStringLiteral("20260331"), true), 100.0);
        QCOMPARE(Tactivos::valor(QStringLiteral("M"), QStringLiteral("20260331"), false), 0.0);
    }

    // Units after an impairment: what is left over the units still to use.
    void deterioro_por_unidades()
    {
        activo(QStringLiteral("U1"), 2, 1100, 0, 0, 100, true, 1000);
        for (const auto &[fecha, unidades] : {std::pair{"20260131", 250}, std::pair{"20260228", 250}}) {
            if (QLatin1String(fecha) == QLatin1String("20260228")) valor_probado(QStringLiteral("U1"), QStringLiteral("20260201"), -200);
            CorridaDepreciacion c = corrida(QString::fromLatin1(fecha));
            c.unidades = Tactivos::por_unidades(c.fecha);
            QCOMPARE(c.unidades.size(), 1);
            c.unidades[0].unidades = unidades;
            QVERIFY(Tactivos::grabe(c) > 0);
        }
        // 1,000 over 1,000 units, then (1,100 - 200 - 100 - 250) over the 750 units left.
        QCOMPARE(meses(QStringLiteral("U1"), "N"), QStringLiteral("250.00,183.33"));
        QCOMPARE(meses(QStringLiteral("U1"), "C"), QStringLiteral("275.00,275.00"));
    }

    // A disposal after an impairment closes the impairment too: the expense is the carrying
    // amount left, and the asset's accounts are all at zero afterwards in the NIIF book.
    void baja_despues_de_deterioro()
    {
        activo(QStringLiteral("B1"), 1, 1200, 12, 12, 0);
        CorridaDepreciacion enero = corrida(QStringLiteral("20260131"));
        QVERIFY(Tactivos::grabe(enero) > 0);
        valor_probado(QStringLiteral("B1"), QStringLiteral("20260201"), -100);
        CorridaDepreciacion b = corrida(QStringLiteral("20260315"));
        b.activo = QStringLiteral("B1");
        QVERIFY2(Tactivos::grabe(b) > 0, qPrintable(dialogs->texts().join(QLatin1Char('|'))));
        // February and March over the eleven and ten months left of 1,100.
        QCOMPARE(meses(QStringLiteral("B1"), "N"), QStringLiteral("100.00,90.91,90.91"));
        QCOMPARE(libro(consec(b.id), true),
                 (QStringList{"1381.82=1381.82", "516020 D 181.82 B1", "159215 C 181.82 B1", "159215 D 281.82 B1",
                              "159705 D 100.00 B1", "516020 D 818.18 B1", "152405 C 1200.00 B1"}));
        for (const char *cuenta : {"159215", "159705", "152405"})
            QCOMPARE(one(QStringLiteral("SELECT COALESCE(SUM(CODE_DEBITO - CODE_CREDITO), 0) FROM COMPROBANTE_DETALLE_NIIF "
                                        "WHERE ARTI_COD = 'B1' AND CUEN_COD = ?"),
                         {QString::fromLatin1(cuenta)})
                         .toDouble(),
                     QLatin1String(cuenta) == QLatin1String("152405") ? -1200.0 : 0.0);
        // The local book knows no value tests.
        QCOMPARE(libro(consec(b.id), false).first(), QStringLiteral("1400.00=1400.00"));
    }

    void baja()
    {
        activo(QStringLiteral("B1"), 1, 1200, 12, 12, 0);
        CorridaDepreciacion enero = corrida(QStringLiteral("20260131"));
        QVERIFY(Tactivos::grabe(enero) > 0);

        // The disposal in March charges February and March, then retires the cost.
        CorridaDepreciacion b = corrida(QStringLiteral("20260315"));
        b.activo = QStringLiteral("B1");
        b.concepto = QStringLiteral("BAJA B1");
        QVERIFY2(Tactivos::grabe(b) > 0, qPrintable(dialogs->texts().join(QLatin1Char('|'))));
        QCOMPARE(meses(QStringLiteral("B1"), "C"), QStringLiteral("100.00,100.00,100.00"));
        const QStringList esperado{"1400.00=1400.00",      "516020 D 200.00 B1", "159215 C 200.00 B1",
                                   "159215 D 300.00 B1",  "516020 D 900.00 B1", "152405 C 1200.00 B1"};
        QCOMPARE(libro(consec(b.id), false), esperado);
        QCOMPARE(libro(consec(b.id), true), esperado);
        // Accumulated depreciation closed over the asset's vouchers, the asset inactive.
        QCOMPARE(one(QStringLiteral("SELECT SUM(CODE_DEBITO - CODE_CREDITO) FROM COMPROBANTE_DETALLE "
                                    "WHERE ARTI_COD = 'B1' AND CUEN_COD = '159215'")).toDouble(), 0.0);
        QCOMPARE(one(QStringLiteral("SELECT ACFJ_ACTIVO FROM ACTIVOS_FIJOS WHERE ACFJ_COD = 'B1'")).toString(),
                 QStringLiteral("N"));
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTES_ACTIVO('B1', 'N')")).toInt(), 2);

        // A second disposal is refused and stores nothing.
        dialogs->clear();
        CorridaDepreciacion otra = corrida(QStringLiteral("20260331"));
        otra.activo = QStringLiteral("B1");
        QCOMPARE(Tactivos::grabe(otra), 0);
        QVERIFY(dialogs->texts().join(QLatin1Char('|')).contains(QStringLiteral("El activo ya fue dado de baja")));
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM DEPRECIACION")).toInt(), 2);

        // Deleting the disposal takes its detail and voucher and gives the asset back.
        const int v = consec(b.id);
        QVERIFY(Tactivos::elimine(b.id));
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM DEPRECIACION_DETALLE WHERE DEPR_ID = ?"), {b.id}).toInt(), 0);
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_CONSEC = ?"), {v}).toInt(), 0);
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE_DETALLE WHERE ENCO_CONSEC = ?"), {v}).toInt(), 0);
        QCOMPARE(one(QStringLiteral("SELECT ACFJ_ACTIVO FROM ACTIVOS_FIJOS WHERE ACFJ_COD = 'B1'")).toString(),
                 QStringLiteral("S"));
    }

    void reparto_por_centros()
    {
        sql("UPDATE ACTIVOS_FIJOS SET ACFJ_DEP = 'S' WHERE ACFJ_COD = 'AF001'");
        CorridaDepreciacion c = corrida(QStringLiteral("20260131"));
        QVERIFY(Tactivos::grabe(c) > 0);
        // 2,400,000 over 120 months, 60 % and 40 % on the two centres of the demo asset.
        QCOMPARE(libro(consec(c.id), false),
                 (QStringList{"20000.00=20000.00", "516015 D 12000.00 AF001 01", "516015 D 8000.00 AF001 02",
                              "159215 C 20000.00 AF001"}));
    }

    void nuevo_valor_data()
    {
        QTest::addColumn<double>("vruso");
        QTest::addColumn<double>("csuso");
        QTest::addColumn<double>("prventa");
        QTest::addColumn<double>("csventa");
        QTest::addColumn<double>("recuperable");
        QTest::addColumn<double>("diferencia");
        QTest::addColumn<QStringList>("niif");
        QTest::newRow("deterioro") << 1200.0 << 200.0 << 1000.0 << 100.0 << 1000.0 << -100.0
                                   << QStringList{"100.00=100.00", "519905 D 100.00 T1", "159705 C 100.00 T1"};
        QTest::newRow("empate") << 1000.0 << 100.0 << 950.0 << 50.0 << 900.0 << -200.0
                                << QStringList{"200.00=200.00", "519905 D 200.00 T1", "159705 C 200.00 T1"};
        QTest::newRow("superavit") << 1500.0 << 0.0 << 1000.0 << 0.0 << 1500.0 << 400.0
                                   << QStringList{"400.00=400.00", "159705 D 400.00 T1", "519905 C 400.00 T1"};
    }
    void nuevo_valor()
    {
        QFETCH(double, vruso);
        QFETCH(double, csuso);
        QFETCH(double, prventa);
        QFETCH(double, csventa);
        QFETCH(double, recuperable);
        QFETCH(double, diferencia);
        QFETCH(QStringList, niif);
        activo(QStringLiteral("T1"), 1, 1100, 12, 12, 0);
        ValorActivo v;
        v.activo = QStringLiteral("T1");
        v.fecha = QStringLiteral("20260201");
        v.valor = Tactivos::valor(v.activo, v.fecha, false);
        QCOMPARE(v.valor, 1100.0);
        v.vruso = vruso;
        v.csuso = csuso;
        v.prventa = prventa;
        v.csventa = csventa;
        v.calcule();
        QCOMPARE(v.recuperable, recuperable);
        QCOMPARE(v.diferencia, diferencia);
        v.tipo = QStringLiteral("CD");
        v.prefijo = QStringLiteral("01");
        v.concepto = QStringLiteral("PRUEBA DE VALOR");
        const int id = Tactivos::grabe(v);
        QVERIFY2(id > 0, qPrintable(dialogs->texts().join(QLatin1Char('|'))));
        const int comp = one(QStringLiteral("SELECT ACFV_IDCOMP FROM ACTIVOS_FIJOS_VALOR WHERE ACFV_ID = ?"), {id}).toInt();
        QVERIFY(comp > 0);
        QCOMPARE(libro(comp, true), niif);
        QCOMPARE(libro(comp, false), QStringList{"0.00=0.00"});
        QCOMPARE(Tactivos::valor(v.activo, QStringLiteral("20260228"), true), 1100.0 + diferencia);
    }

    void bloque_comprobante()
    {
        cnt->ano_contable = QStringLiteral("2026");
        cnt->periodo_contable = 3; // April
        BloqueComprobante b;
        b.cargue_tipos();
        b.entre_tipo();
        QCOMPARE(b.tipo, QStringLiteral("CD"));
        QCOMPARE(BloqueComprobante::mes(), QStringLiteral("Abril"));
        // One prefix fills the number and locks the prefix; two leave both open until the prefix is left.
        QCOMPARE(b.prefijo, QStringLiteral("01"));
        QCOMPARE(b.numero, QStringLiteral("000001"));
        QVERIFY(!b.prefijo_habilitado);
        QVERIFY(b.cambie_tipo(QStringLiteral("CI")));
        QVERIFY(b.prefijo_habilitado);
        QCOMPARE(b.prefijo, QStringLiteral("01"));
        QVERIFY(b.numero.isEmpty());
        b.salga_prefijo();
        QCOMPARE(b.numero, QStringLiteral("000001"));
        // Day 31 of a 30-day month gives the 30th and a beep.
        const int pitidos = cnt->pitidos;
        QCOMPARE(b.salga_dia(31), QStringLiteral("20260430"));
        QCOMPARE(b.dia, 30);
        QCOMPARE(cnt->pitidos, pitidos + 1);
        QCOMPARE(b.salga_dia(15), QStringLiteral("20260415"));
        // A type without prefixes stops with the message.
        sql("INSERT INTO TIPO_COMPROBANTE VALUES ('XX', 'SIN PREFIJOS')");
        dialogs->clear();
        QVERIFY(!b.cambie_tipo(QStringLiteral("XX")));
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("@Debe registrar antes los prefijos.")});

        // The value test's block: a prefix change takes that prefix's number.
        sql("UPDATE PREFIJOS_CONTA SET PREF_NUMERO = '000007' WHERE TICO_COD = 'CI' AND PRCO_PREF = '02'");
        BloqueComprobante valor(BloqueComprobante::Variante::ConPrefijo);
        QVERIFY(valor.cambie_tipo(QStringLiteral("CI")));
        valor.cambie_prefijo(QStringLiteral("02"));
        QCOMPARE(valor.numero, QStringLiteral("000007"));
        // The disposal's block: a type change proposes nothing; leaving the prefix does.
        BloqueComprobante baja(BloqueComprobante::Variante::SinCambioTipo);
        QVERIFY(baja.cambie_tipo(QStringLiteral("CD")));
        QVERIFY(baja.numero.isEmpty());
        baja.prefijo = QStringLiteral("01");
        baja.salga_prefijo();
        QCOMPARE(baja.numero, QStringLiteral("000001"));
        // The disposal stays silent on a type without prefixes.
        dialogs->clear();
        QVERIFY(!baja.cambie_tipo(QStringLiteral("XX")));
        QVERIFY(baja.prefijos.isEmpty());
        QVERIFY(dialogs->texts().isEmpty());
    }

    void registro_del_activo()
    {
        // A new asset: the defaults, the group's lives, a refused save keeps what was typed.
        TActivoFijo nuevo;
        ClientDataSet &ds = nuevo.ds();
        QCOMPARE(ds.text(QStringLiteral("ACFJ_ACTIVO")) + ds.text(QStringLiteral("ACFJ_DEP")) + ds.text(QStringLiteral("ACFJ_UNIDADES")),
                 QStringLiteral("SSN"));
        nuevo.cambie_grupo(2);
        QCOMPARE(ds.value(QStringLiteral("ACFJ_MESDEP")).toInt(), 60);
        QCOMPARE(ds.value(QStringLiteral("ACFJ_DEPNIIF")).toInt(), 36);
        ds.setValue(QStringLiteral("ACFJ_MESDEP"), 48); // a life changed by hand is saved as typed
        ds.setValue(QStringLiteral("ACFJ_COD"), QStringLiteral("AF001"));
        ds.setValue(QStringLiteral("ACFJ_DESC"), QStringLiteral("IMPRESORA"));
        QVERIFY(!nuevo.grabe());
        QVERIFY(!dialogs->texts().isEmpty());
        QCOMPARE(ds.text(QStringLiteral("ACFJ_DESC")), QStringLiteral("IMPRESORA"));
        ds.setValue(QStringLiteral("ACFJ_COD"), QStringLiteral("AF100"));
        QVERIFY(nuevo.grabe());
        QCOMPARE(one(QStringLiteral("SELECT ACFJ_DESC || ACGR_ID || ACFJ_MESDEP || ACFJ_DEPNIIF FROM ACTIVOS_FIJOS "
                                    "WHERE ACFJ_COD = 'AF100'")).toString(),
                 QStringLiteral("IMPRESORA24836"));

        // The split continues its numbering over two sessions of one opening.
        TActivoFijo af(QStringLiteral("AF001"));
        QVERIFY(af.existe());
        af.nuevo_centro();
        // The new row is one of the panel's rows; its cells are typed afterwards.
        QVERIFY(af.centros().edit());
        af.centros().setValue(QStringLiteral("ACCE_PROY"), QStringLiteral("01"));
        QVERIFY(af.grabe_centros());
        af.nuevo_centro();
        QVERIFY(af.grabe_centros());
        QCOMPARE(one(QStringLiteral("SELECT LIST(ACCE_ITEM, ',') FROM (SELECT ACCE_ITEM FROM ACTIVOS_CENTROS "
                                    "WHERE ACFJ_COD = 'AF001' ORDER BY ACCE_ITEM)")).toString(),
                 QStringLiteral("1,2,3,4"));
        // Book values at the end of the user's period.
        sql("UPDATE ACTIVOS_FIJOS SET ACFJ_DEP = 'S' WHERE ACFJ_COD = 'AF001'");
        CorridaDepreciacion c = corrida(QStringLiteral("20260131"));
        QVERIFY(Tactivos::grabe(c) > 0);
        cnt->ano_contable = QStringLiteral("2026");
        cnt->periodo_contable = 0;
        QCOMPARE(af.valor_actual(false), 2380000.0);
        QCOMPARE(af.valor_actual(true), 2382000.0);
        cnt->ano_contable = QStringLiteral("2025");
        cnt->periodo_contable = 11;
        QCOMPARE(af.valor_actual(false), 2400000.0);
        // An asset with a run refuses its deletion.
        dialogs->clear();
        QVERIFY(!Tactivos::borre(QStringLiteral("AF001")));
        QCOMPARE(dialogs->texts().size(), 1);
    }

    void grupos_y_subgrupos()
    {
        TGruposActivos g;
        g.lea();
        ClientDataSet &gr = g.grupos().ds();
        QCOMPARE(gr.recordCount(), 4);
        QCOMPARE(TGruposActivos::metodos().value(1), QStringLiteral("Unidades/Horas producción"));
        // A new group with a subgroup, written in one apply; the subgroup takes the group's id.
        g.grupos().nuevo();
        gr.edit();
        gr.setValue(QStringLiteral("ACGR_ID"), 9);
        gr.setValue(QStringLiteral("ACGR_NOM"), QStringLiteral("TERRENOS"));
        gr.setValue(QStringLiteral("ACGR_TIPODEP"), 4);
        gr.post();
        g.nuevo_subgrupo();
        ClientDataSet &sg = g.subgrupos().ds();
        sg.edit();
        sg.setValue(QStringLiteral("ACSG_ID"), 1);
        sg.setValue(QStringLiteral("ACSG_NOMBRE"), QStringLiteral("URBANOS"));
        sg.post();
        QCOMPARE(sg.value(QStringLiteral("ACGR_ID")).toInt(), 9);
        QVERIFY(g.grabe());
        QCOMPARE(one(QStringLiteral("SELECT G.ACGR_NOM || G.ACGR_TIPODEP || G.ACGR_DEP || S.ACSG_NOMBRE FROM ACTIVOS_GRUPOS G "
                                    "JOIN ACTIVOS_SUBGRUPO S ON S.ACGR_ID = G.ACGR_ID WHERE G.ACGR_ID = 9")).toString(),
                 QStringLiteral("TERRENOS4SURBANOS"));
        // A method outside 1..5 is refused by the database.
        dialogs->clear();
        gr.edit();
        gr.setValue(QStringLiteral("ACGR_TIPODEP"), 7);
        gr.post();
        QVERIFY(!g.grabe());
        QVERIFY(!dialogs->texts().isEmpty());
        g.cancele();
        // The pick hands group and subgroup.
        g.lea();
        g.elija(0);
        QCOMPARE(cnt->grupo_elegido + QLatin1Char('/') + cnt->subgrupo_elegido, QStringLiteral("1/1"));
    }

    void documentos_toman_el_siguiente_item()
    {
        for (int i = 0; i < 3; ++i)
            sql("INSERT INTO ACTIVOS_DOCUMENTOS (ACFJ_COD, ACDO_ITEM, ACDO_NOMBRE) VALUES ('AF002', 1, ?)",
                {QStringLiteral("DOC %1").arg(i)});
        QCOMPARE(one(QStringLiteral("SELECT LIST(ACDO_ITEM, ',') FROM (SELECT ACDO_ITEM FROM ACTIVOS_DOCUMENTOS "
                                    "WHERE ACFJ_COD = 'AF002' ORDER BY ACDO_ITEM)")).toString(),
                 QStringLiteral("1,2,3"));
    }
};

QTEST_MAIN(TstActivos)
#include "tst_activos.moc"
