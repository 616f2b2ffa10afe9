// The article services on real company databases: validation by code, bar code and supplier
// code, states and alerts; units and batches; the stock-sufficiency decision and its queries;
// price choice and rounding; taxes; costs read back after ledger movements; the second company.

#include "tests/support/testenv.h"
#include "catalog/dmart.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QFile>
#include <QtTest>

namespace {
// The price tests depend on this moment falling inside a list whose mask is 8 and whose hours run
// from 08:00 to 12:00. Moving it to another weekday or past noon changes which list they get.
const QDateTime kMiercoles(QDate(2026, 12, 16), QTime(10, 0)); // a Wednesday
}

// Qt Test runs the private slots as tests, with init() before each one and cleanup() after it, so
// no test sees another's data. The helpers stay outside the slots section, or they would be run as
// tests too. Most tests write rows first, then call start(), then compare what the article module
// answers with figures worked out by hand from those rows.
class TstDmart : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    // These three work on the databases inside env, so they are built after it and released before
    // it.
    std::unique_ptr<Tfdm> dm;
    std::unique_ptr<TfdmArt> art;
    std::unique_ptr<Tprincipal> core;
    // Not owned: it points at the dialog service that TestEnv hands out, and init() takes the
    // pointer again for each test.
    ScriptedDialogService *dialogs = nullptr;
    QStringList avisos;  // status-bar warnings
    QStringList alertas; // "RECORDAR" alerts

    // For statements that may fail by design, such as creating a table that is already there. Only
    // DbError is swallowed; anything else still ends the test. Rows a test really depends on go
    // through companySql directly, so that their failure shows.
    void sqlIgnorando(const QString &s)
    {
        try {
            env->companySql(s);
        } catch (const DbError &) {
        }
    }
    // Stores one setting. MATCHING on module, category and property makes a second call replace
    // the value instead of adding a row, so a test can switch a setting back and forth. It reaches
    // through fdm without a check, so it may be called only after init().
    void config(const QString &mod, const QString &cat, const QString &prop, const QString &valor)
    {
        env->companySql(QStringLiteral("UPDATE OR INSERT INTO CONFIGURACION VALUES (?, ?, ?, ?) MATCHING (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD)"),
            {mod, cat, prop, valor});
        // While the connection is open the program already holds its settings, so they are
        // reloaded for the new value to count at once. Before start() there is nothing to reload,
        // and the stored row is enough.
        if (fdm->Velmora.connected()) fdm->cargue_configuracion();
    }
    // Starts the program as the given user. Because it may be called twice in a test, note that
    // the new Tprincipal is built before the assignment destroys the old one. The QCOMPARE returns
    // from this helper alone: after a failed start the calling test still runs on, already marked
    // as failed. The lists are emptied last so that start-up messages do not mix with those the
    // test provokes.
    void start(const QString &user = QStringLiteral("ADMIN"))
    {
        core = std::make_unique<Tprincipal>(QStringList{"velmora", "ENTRADA", user, "01", "masterkey", env->location()});
        QCOMPARE(core->arranque(), Tprincipal::Resultado::Exito);
        dialogs->clear();
        avisos.clear();
        alertas.clear();
    }
    // Writes one ledger row directly: a positive quantity is an entry, a negative one an exit.
    // Costs left out are bound as null, which the cost test uses to see what stands in for them.
    // The helper touches no balance or average; tests read those right afterwards, so they check
    // what the database itself derives from the row.
    void mov(const QString &a, const QString &b, const QDate &f, double cant, const QVariant &costo = {},
             const QString &lote = {}, const QVariant &vence = {}, const QVariant &costoNiif = {},
             const QVariant &afecta = {})
    {
        env->companySql(QStringLiteral("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, MVAR_FECHA, MVAR_CANT, MVAR_COSTO, LOTE_NRO, "
                           "LOTE_VENCE, MVAR_COSTONIIF, MVAR_AFECTACOSTO, MVAR_TIPODOC, MVAR_IDREF) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 11, 1)"),
            {a, b, f, cant, costo, lote, vence, costoNiif, afecta});
    }
    // Adds an article with unit UND, group 01, sub-group 01, brand M1 and tax code 2, which the
    // tax test expects to mean 19 %. The two extra strings are spliced into the column and value
    // lists, so each must start with a comma and both must name the same number of items in the
    // same order.
    void articulo(const QString &cod, const QString &extra = {}, const QString &valores = {})
    {
        // Both strings go into one arg() call, which replaces %1 and %2 in a single pass; chained
        // calls could replace a marker that came in with the first string.
        env->companySql(QStringLiteral("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_UNIDAD, GRUP_COD, SUBG_COD, MARC_COD, TAIV_COD%1) "
                           "VALUES (?, ?, 'UND', '01', '01', 'M1', '2'%2)").arg(extra, valores),
            {cod, QStringLiteral("ARTICULO ") + cod});
    }
    // Gives the article a second unit, CAJ, with one factor for quantities and one for prices. The
    // tests here pass equal factors, 12 and 12 or 6 and 6, so they would not notice if the two
    // were swapped.
    void caja(const QString &cod, double faccan = 12, double facpre = 12)
    {
        env->companySql(QStringLiteral("INSERT INTO UNIDAD_ARTICULO (ARTI_COD, UNAR_UNIDAD, UNAR_FACCAN, UNAR_FACPRE) VALUES (?, 'CAJ', ?, ?)"),
            {cod, faccan, facpre});
    }

private slots:
    // The environment comes first because the modules need its databases. The clock, the alert and
    // the status-bar warning are replaced by functions that return a fixed time or append to a
    // list, so no test depends on the hour or waits for a user. The functions capture this, which
    // outlives both modules.
    void init()
    {
        env = std::make_unique<TestEnv>(20);
        dm = std::make_unique<Tfdm>();
        art = std::make_unique<TfdmArt>();
        // Price lists with weekdays and hours, and article alerts with a date range, are tested
        // against this time. Tests that move the clock to another hour must put it back before
        // checks that count on Wednesday morning.
        art->reloj = [] { return kMiercoles; };
        art->alerta = [this](const QString &t) { alertas << t; };
        dm->advertencia = [this](const QString &t) { avisos << t; };
        dialogs = &TestEnv::scriptDialogs();
    }
    // Releases in the reverse order of creation, so nothing outlives the databases it uses. Doing
    // it here rather than leaving it to the next init() matters: make_unique would build the new
    // environment while the old one was still alive.
    void cleanup()
    {
        core.reset();
        art.reset();
        dm.reset();
        env.reset();
    }

    // Each row of the table types one text into a line and states what the line, the dialogs, the
    // alerts and the decimals flag must hold afterwards. The second half does the same for the
    // purchase variants, which also know the supplier's own codes, and then checks the small
    // lookups with empty and unknown codes.
    void validationByCodeBarCodeAndSupplierCode()
    {
        // V1 refuses decimals with 'N'. V3 has a null there, which must count as allowing them,
        // and its stock control 'L' is what makes valide_articulo answer true.
        articulo(QStringLiteral("V1"), QStringLiteral(", ARTI_DECIMALES"), QStringLiteral(", 'N'"));
        articulo(QStringLiteral("V3"), QStringLiteral(", ARTI_DECIMALES, ARTI_EXIST"), QStringLiteral(", NULL, 'L'"));
        // Two articles without a unit that must behave differently: V2 keeps its code and
        // description but brings a message, while the text line .t passes in silence.
        env->companySql(QStringLiteral("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_UNIDAD) VALUES ('V2', 'SIN UNIDAD', '')"));
        env->companySql(QStringLiteral("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_UNIDAD) VALUES ('.t', 'LINEA DE TEXTO', NULL)"));
        env->companySql(QStringLiteral("INSERT INTO BARRAS_ARTICULO (COBA_COD, ARTI_COD) VALUES ('B123', 'V1')"));
        env->companySql(QStringLiteral("INSERT INTO PROVEEDOR_ARTICULO (TERC_NIT, ARTI_COD, PVAR_COD, PVAR_UNIDAD) VALUES ('NIT9', 'V1', 'SUP-1', 'CAJ')"));
        caja(QStringLiteral("V1"));
        // The fixed clock, 16 December, lies inside this alert's range, so typing V1 must raise
        // it.
        env->companySql(QStringLiteral("INSERT INTO ARTICULO_ALERTAS (ARTI_COD, ARTI_ITEM, ARAL_MENSAJE, ARAL_FECHAINI, ARAL_FECHAFIN) "
                           "VALUES ('V1', 1, 'PRODUCTO FRAGIL', '2026-12-01', '2026-12-31')"));
        start();

        struct Case
        {
            // The first three fields go in, the typed text and what the line already held; the
            // others are what must come out. An empty mensaje or alerta means that none may
            // appear.
            const char *tecleado, *descPrevia, *unidadPrevia;
            bool lote;
            const char *codigo, *desc, *unidad, *mensaje, *alerta;
            bool decimales;
        };
        const Case cases[] = {
            {"V1", "", "", false, "V1", "ARTICULO V1", "UND", "", "PRODUCTO FRAGIL. ARTICULO:V1", false},
            // A bar code is replaced by the article code; the alert looks for the typed text.
            {"B123", "", "", false, "V1", "ARTICULO V1", "UND", "", "", false},
            // What the line already holds stays.
            {"V1", "MI TEXTO", "CAJ", false, "V1", "MI TEXTO", "CAJ", "", "PRODUCTO FRAGIL. ARTICULO:V1", false},
            {"V3", "", "", true, "V3", "ARTICULO V3", "UND", "", "", true},
            {"NOEXISTE", "", "", false, "", "", "", "Código no encontrado: NOEXISTE", "", true},
            {"V2", "", "", false, "V2", "SIN UNIDAD", "", "No se encontró una unidad válida para el arrículo V2", "", true},
            {".t", "", "", false, ".t", "LINEA DE TEXTO", "", "", "", true},
            // The supplier code is not an article code outside purchases.
            {"SUP-1", "", "", false, "", "", "", "Código no encontrado: SUP-1", "", true},
        };
        for (const Case &c : cases) {
            dialogs->clear();
            alertas.clear();
            // The flag starts at the opposite of the expected value, so a call that forgets to set
            // it fails. The code starts as PREVIO for the same reason: an unknown article must
            // clear it, not leave it.
            art->admite_decimales = !c.decimales;
            QString codigo = QStringLiteral("PREVIO"), desc = QString::fromUtf8(c.descPrevia),
                    unidad = QString::fromUtf8(c.unidadPrevia);
            const bool lote = art->valide_articulo(QString::fromUtf8(c.tecleado), codigo, desc, unidad);
            QVERIFY2(lote == c.lote, c.tecleado);
            QCOMPARE(codigo, QString::fromUtf8(c.codigo));
            QCOMPARE(desc, QString::fromUtf8(c.desc));
            QCOMPARE(unidad, QString::fromUtf8(c.unidad));
            // All texts are joined before comparing, so a second, unexpected message fails the
            // case as surely as a missing one.
            QCOMPARE(dialogs->texts().join(QLatin1Char('|')), QString::fromUtf8(c.mensaje));
            QCOMPARE(alertas.join(QLatin1Char('|')), QString::fromUtf8(c.alerta));
            // For a code that is not found the decimals flag is not compared, so the true in those
            // rows of the table states no rule. V2 is the exception: it brings a message, yet the
            // article exists and its flag counts.
            if (QByteArray(c.mensaje).isEmpty() || QByteArray(c.tecleado) == "V2") QCOMPARE(art->admite_decimales, c.decimales);
        }

        // Purchases: the supplier's own code, its unit; the same article again only answers the flag.
        QString codigo, desc, unidad;
        // The answer is the batch flag, false for V1, not whether the code was found; that shows
        // in codigo. The unit must be the supplier's CAJ, not the article's UND.
        QVERIFY(!art->valide_articulo_cmp(QStringLiteral("NIT9"), QStringLiteral("SUP-1"), codigo, desc, unidad));
        QCOMPARE(codigo, QStringLiteral("V1"));
        QCOMPARE(unidad, QStringLiteral("CAJ"));
        QString desc2, unidad2;
        // codigo still holds V1 from the call before, so this is the repeated article: the
        // description and unit are left as they were, here empty.
        QVERIFY(!art->valide_articulo_cmp(QStringLiteral("NIT9"), QStringLiteral("SUP-1"), codigo, desc2, unidad2));
        QVERIFY(desc2.isEmpty() && unidad2.isEmpty());
        // The same code under another supplier is unknown. The answer is false as well, so the
        // emptied code is the sign to look at.
        QCOMPARE(art->valide_articulo_cmp(QStringLiteral("OTRO"), QStringLiteral("SUP-1"), codigo, desc, unidad), false);
        QCOMPARE(codigo, QString());
        // Purchase quotes warn on the status bar instead of a box.
        dialogs->clear();
        QVERIFY(!art->valide_articulo_cotcmp(QStringLiteral("NIT9"), QStringLiteral("XX"), codigo, desc, unidad));
        QVERIFY(dialogs->texts().isEmpty());
        QCOMPARE(avisos.last(), QString::fromUtf8("El artículo XX no existe."));

        // Existence accepts a bar code but not a supplier code, and an empty code does not exist.
        QVERIFY(art->existe_articulo(QStringLiteral("B123")));
        QVERIFY(!art->existe_articulo(QStringLiteral("SUP-1")));
        QVERIFY(!art->existe_articulo(QString()));
        QCOMPARE(art->desc_articulo(QStringLiteral("V1")), QStringLiteral("ARTICULO V1"));
        QCOMPARE(art->barras_articulo(QStringLiteral("V1")), QStringLiteral("B123"));
        QCOMPARE(art->control_existe_articulo(QStringLiteral("V3")), QStringLiteral("L"));
        // Empty and unknown codes have fixed answers here: no stock control is 'N', an empty code
        // takes no third party, and descvar_articulo says true for an empty code but false for an
        // unknown one. Callers can therefore ask before a line is filled in.
        QCOMPARE(art->control_existe_articulo(QStringLiteral("NOEXISTE")), QStringLiteral("N"));
        QCOMPARE(art->ingtercero_articulo(QString()), QStringLiteral("N"));
        QVERIFY(art->descvar_articulo(QString()));
        QVERIFY(!art->descvar_articulo(QStringLiteral("NOEXISTE")));
        QVERIFY(!art->tiene_movimiento(QStringLiteral("V1")));
        QVERIFY(art->tiene_movimiento(QStringLiteral("A000001"))); // demo stock
    }

    // Covers the state an article is seen in, with and without states by branch, then two
    // yes-or-no rules: entries of automatic assemblies and the groups a warehouse accepts.
    void statesBranchesAndFlags()
    {
        articulo(QStringLiteral("E1"), QStringLiteral(", ESAR_COD"), QStringLiteral(", 'K'"));
        articulo(QStringLiteral("E2"), QStringLiteral(", ESAR_COD"), QStringLiteral(", 'I'"));
        articulo(QStringLiteral("E3"), QStringLiteral(", ESAR_COD, ARTI_ENSAMBLE"), QStringLiteral(", 'A', 'S'"));
        articulo(QStringLiteral("E4"), QStringLiteral(", ESAR_COD"), QStringLiteral(", 'N'"));
        // Only E1 is assigned to branch 1. That is why E3, active in its own row, reads as 'I'
        // there once states by branch are switched on.
        env->companySql(QStringLiteral("INSERT INTO ARTICULOS_SUCURSAL VALUES ('E1', 1)"));
        start();
        struct Case { const char *cod; bool porSucursal; int sucursal; const char *estado; };
        // With the setting off the article's own state counts, except that 'K' reads as 'A'; an
        // empty code is active and an unknown one gives an empty state. With it on, branch 1 sees
        // E1 as active and E3 as inactive, while branch 0 has no assignment check and sees E3 as
        // 'A'. A state of 'I' stays 'I' either way.
        const Case cases[] = {
            {"", false, 0, "A"}, {"E1", false, 0, "A"}, {"E2", false, 0, "I"}, {"E4", false, 1, "N"},
            {"NOEXISTE", false, 0, ""},
            {"E1", true, 1, "A"}, {"E3", true, 1, "I"}, {"E3", true, 0, "A"}, {"E2", true, 1, "I"},
        };
        for (const Case &c : cases) {
            config(QStringLiteral("INVENTARIO"), QStringLiteral("ARTICULOS"), QStringLiteral("ACTIVAR ARTICULOS POR SUCURSAL"),
                   c.porSucursal ? QStringLiteral("SI") : QStringLiteral("NO"));
            // The branch is set directly on the module, so the cases can change it without a new
            // login.
            dm->sucursal = c.sucursal;
            QCOMPARE(art->estado_articulo(QString::fromUtf8(c.cod)), QString::fromUtf8(c.estado));
        }
        // Automatic assemblies are refused on entries only when the setting is exactly "NO".
        QVERIFY(!art->entrada_ensamble_automatico(QStringLiteral("E3")));
        config(QStringLiteral("INVENTARIO"), QStringLiteral("ENSAMBLES"),
               QStringLiteral("PERMITIR HACER INGRESOS AL INVENTARIO DE PRODUCTOS CON ENSAMBLE AUTOMATICO"), QStringLiteral("NO"));
        QVERIFY(art->entrada_ensamble_automatico(QStringLiteral("E3")));
        QVERIFY(!art->entrada_ensamble_automatico(QStringLiteral("E1")));
        // Warehouse groups: the demo warehouse 03 does not take group 06.
        env->companySql(QStringLiteral("UPDATE ARTICULO SET GRUP_COD = '06' WHERE ARTI_COD = 'E4'"));
        QVERIFY(art->grupo_bodega(QStringLiteral("E1"), QStringLiteral("03")));
        QVERIFY(!art->grupo_bodega(QStringLiteral("E4"), QStringLiteral("03")));
        QVERIFY(art->grupo_bodega(QStringLiteral("E4"), QStringLiteral("01")));
    }

    // Checks conversion between units and how a batch is chosen, listed and warned about. One box
    // is 12 units, and quantities asked in boxes are compared with batch balances held in units.
    void unitsFactorsAndBatches()
    {
        articulo(QStringLiteral("L1"), QStringLiteral(", ARTI_EXIST, ARTI_PESO, ARTI_ANCHO, ARTI_LARGO, ARTI_ALTO"),
                 QStringLiteral(", 'L', 500, 10, 20, 5"));
        caja(QStringLiteral("L1"));
        // On 31 January the balances are LA 18, LB 10 and LC 0; LD gets its 3 units only on 10
        // February. Expiry order is LC, LD, LB, LA, so a check that skipped the balance or the
        // movement date would point at LC or LD instead of LB.
        mov(QStringLiteral("L1"), QStringLiteral("01"), QDate(2026, 1, 10), 18, 100, QStringLiteral("LA"), QDate(2026, 3, 1));
        mov(QStringLiteral("L1"), QStringLiteral("01"), QDate(2026, 1, 10), 10, 100, QStringLiteral("LB"), QDate(2026, 2, 1));
        // Ignored by the expiry check: no balance left, or dated after the document.
        mov(QStringLiteral("L1"), QStringLiteral("01"), QDate(2026, 1, 10), 4, 100, QStringLiteral("LC"), QDate(2026, 1, 15));
        mov(QStringLiteral("L1"), QStringLiteral("01"), QDate(2026, 1, 11), -4, {}, QStringLiteral("LC"));
        mov(QStringLiteral("L1"), QStringLiteral("01"), QDate(2026, 2, 10), 3, 100, QStringLiteral("LD"), QDate(2026, 1, 20));
        start();

        QStringList unidades;
        art->lista_unidades(QStringLiteral("L1"), unidades);
        QCOMPARE(unidades, (QStringList{"UND", "CAJ"}));
        QCOMPARE(art->factor_unidad(QStringLiteral("L1"), QStringLiteral("CAJ")), 12.0);
        // An unknown unit or an empty article gives factor 1, so the quantity passes through
        // unchanged instead of becoming zero.
        QCOMPARE(art->factor_unidad(QStringLiteral("L1"), QStringLiteral("GAL")), 1.0);
        QCOMPARE(art->factor_unidad(QString(), QStringLiteral("CAJ")), 1.0);
        QString u = QStringLiteral("caj");
        art->valide_unidad(QStringLiteral("L1"), u);
        QCOMPARE(u, QStringLiteral("UND")); // exact comparison: the first unit

        struct Case { const char *bodega; double cantidad; const char *unidad; const char *lote; double queda; const char *aviso; };
        // A single batch has to cover the quantity. For 2.5 boxes, 30 units, the three batches
        // together hold 31, yet the case counts as insufficient: the fullest, LA, is proposed and
        // the quantity drops to 18 / 12 = 1.5 boxes. With no batch in the warehouse both the batch
        // and the quantity are cleared.
        const Case cases[] = {
            {"01", 0.5, "CAJ", "LB", 0.5, ""},      // 6 base units: the earliest expiry that covers them
            {"01", 1.0, "CAJ", "LA", 1.0, ""},      // 12: only LA covers
            {"01", 2.5, "CAJ", "LA", 1.5,           // 30: none does; the fullest (18) and 1.5 boxes
             "La existencia de cualquier lote de L1 es insuficiente. Se suguiere la cantidad máxima disponible."},
            {"03", 1.0, "UND", "", 0.0, "No hay ningún lote para ese artículo."},
        };
        for (const Case &c : cases) {
            avisos.clear();
            double cantidad = c.cantidad;
            // Starts with a batch that does not exist, so the empty answer for warehouse 03 proves
            // that the old value was cleared.
            QString lote = QStringLiteral("X");
            art->seleccione_lote(QStringLiteral("L1"), QLatin1String(c.bodega), cantidad, QLatin1String(c.unidad), lote);
            QCOMPARE(lote, QLatin1String(c.lote));
            QCOMPARE(cantidad, c.queda);
            QCOMPARE(avisos.join(QLatin1Char('|')), QString::fromUtf8(c.aviso));
        }

        QStringList lotes, textos;
        art->lista_lotesv(QStringLiteral("L1"), QStringLiteral("01"), 12, lotes, textos);
        // LA is the one that holds 12 or more, so it leads although it expires last. LD and LB
        // follow by date, 20 January and 1 February.
        QCOMPARE(lotes, (QStringList{"LA", "LD", "LB"})); // those that cover 12 first, then by expiry
        QCOMPARE(textos.last(), QStringLiteral("LB V:2026/02/01 Cnt:10"));
        QCOMPARE(art->saldo_lote(QStringLiteral("L1"), QStringLiteral("01"), QStringLiteral("LA")), 18.0);
        // An empty warehouse does not restrict the search, while an empty batch has no balance.
        QCOMPARE(art->saldo_lote(QStringLiteral("L1"), QString(), QStringLiteral("LB")), 10.0);
        QCOMPARE(art->saldo_lote(QStringLiteral("L1"), QStringLiteral("01"), QString()), 0.0);
        QVERIFY(art->bodega_lote(QStringLiteral("01")));
        QVERIFY(!art->bodega_lote(QStringLiteral("03")));

        // Expiry: LB (Feb) expires before LA (Mar); LC has no balance and LD is dated later.
        QVERIFY(!art->alerta_vencimiento_lote(QStringLiteral("L1"), QStringLiteral("01"), QDate(2026, 1, 31), QStringLiteral("LA")));
        QCOMPARE(dialogs->texts().last(), QString::fromUtf8("El lote LB del artículo L1 en la bodega 01 se vence antes "
                                                             "(2026/02/01) que el lote seleccionado:LA"));
        QVERIFY(art->alerta_vencimiento_lote(QStringLiteral("L1"), QStringLiteral("01"), QDate(2026, 1, 31), QStringLiteral("LB")));
        QVERIFY(art->alerta_vencimiento_lote(QStringLiteral("A000001"), QStringLiteral("01"), QDate(2026, 1, 31), QStringLiteral("LA")));

        // A batch already expired is proposed last, and no warning sends the user back to it.
        const QDate hoy = QDate::currentDate();
        articulo(QStringLiteral("L2"), QStringLiteral(", ARTI_EXIST"), QStringLiteral(", 'L'"));
        mov(QStringLiteral("L2"), QStringLiteral("01"), hoy.addDays(-60), 50, 100, QStringLiteral("VIEJO"), hoy.addDays(-10));
        mov(QStringLiteral("L2"), QStringLiteral("01"), hoy.addDays(-60), 20, 100, QStringLiteral("NUEVO"), hoy.addDays(100));
        // For 5 units both batches are enough and the one in date wins. For 80 neither is, and
        // NUEVO is proposed with its 20 although VIEJO holds 50. The loop checks the batch alone,
        // not the quantity that is left.
        for (const auto &[cantidad, esperado] : QList<std::pair<double, const char *>>{{5, "NUEVO"}, {30, "VIEJO"}, {80, "NUEVO"}}) {
            double q = cantidad;
            QString lote;
            art->seleccione_lote(QStringLiteral("L2"), QStringLiteral("01"), q, QStringLiteral("UND"), lote);
            QCOMPARE(lote, QLatin1String(esperado)); // 30: only the expired one covers; 80: the fullest in date
        }
        // VIEJO has stock and an earlier date, but it is already expired, so no warning asks for
        // it to go out first.
        QVERIFY(art->alerta_vencimiento_lote(QStringLiteral("L2"), QStringLiteral("01"), hoy, QStringLiteral("NUEVO")));

        double peso = -1, volumen = -1;
        // Two boxes are 24 units. The starting -1 shows that both results are written, and the
        // unknown article further down must overwrite the 12 left here with 0.
        art->peso_y_volumen(QStringLiteral("L1"), QStringLiteral("CAJ"), 2, peso, volumen);
        QCOMPARE(peso, 12.0);      // 500 g x 24 / 1000
        QCOMPARE(volumen, 24.0);   // 1000 cm3 x 24 / 1000
        art->peso_y_volumen(QStringLiteral("NOEXISTE"), QStringLiteral("UND"), 2, peso, volumen);
        QCOMPARE(peso, 0.0);
    }

    // Tests the decision by itself: decida() gets all its figures in one structure and returns the
    // permission and the messages, so start() is not needed and no stock is recorded. The next
    // test checks that the module fills that structure correctly from the database.
    void stockDecisionTable()
    {
        using E = DecisionExistencia::Entradas;
        // The common starting point: 12 in stock, 5 of them reserved, 12 requested, and
        // insufficient stock forbidden. Each case gets a fresh copy and changes just what its name
        // says. Reservations are not counted unless a case switches them on, or the first case
        // would fail with 7 available.
        auto base = [] {
            E e;
            e.codigo = QStringLiteral("S1");
            e.bodega = QStringLiteral("01");
            e.accion = QStringLiteral("PROHIBIR");
            e.arti_exist = QStringLiteral("B");
            e.arti_ensamble = QStringLiteral("N");
            e.existencia = 12;
            e.reservado = 5;
            e.cantidad = 12;
            return e;
        };
        // In the expected messages, M: marks a modal box and S: a status-bar warning, so a case
        // also fails when the right text goes to the wrong place.
        struct Case { const char *nombre; std::function<void(E &)> ajuste; bool permitir; QStringList mensajes; };
        const QString corto = QString::fromUtf8("la existencia del artículo S1 es insuficiente en la bodega 01");
        // The cases fix the order of the checks. IGNORAR ends everything, even for an article that
        // never had stock; without that history the answer is a refusal even under AVISAR. Then
        // stock is compared: 13 against 12 is refused, or warned about. Reservations follow, 12 -
        // 5 = 7 against 10, and last the minimum, 12 - 10 = 2 against 5. An unlisted action such
        // as OTRA says nothing about the shortage, but the later checks still run.
        const QList<Case> cases = {
            {"equal to stock passes", [](E &) {}, true, {}},
            {"one more is refused", [](E &e) { e.cantidad = 13; }, false, {QStringLiteral("M:") + corto}},
            {"with option 4 the figures", [](E &e) { e.cantidad = 13; e.acceso = true; }, false,
             {QStringLiteral("M:") + corto + QStringLiteral("\rDisponible: 12.00 Mov:13.00")}},
            {"AVISARG warns modally and passes", [](E &e) { e.cantidad = 1300; e.accion = QStringLiteral("AVISARG"); e.acceso = true;
                                                            e.existencia = 1200; }, true,
             {QStringLiteral("M:") + corto + QStringLiteral("\rDisponible: 1,200.00 Mov:1,300.00")}},
            {"AVISAR warns and skips the rest", [](E &e) { e.cantidad = 13; e.accion = QStringLiteral("AVISAR"); e.reservas = true;
                                                           e.accion_reservada = QStringLiteral("PROHIBIR"); e.avisar_minimo = true; e.minimo = 50; },
             true, {QStringLiteral("S:") + corto}},
            {"IGNORAR skips everything", [](E &e) { e.accion = QStringLiteral("IGNORAR"); e.tiene_existencia = false; }, true, {}},
            {"never had stock", [](E &e) { e.tiene_existencia = false; e.accion = QStringLiteral("AVISAR"); }, false,
             {QString::fromUtf8("M:El artículo nunca ha tenido existencia en la bodega.")}},
            {"no stock control", [](E &e) { e.arti_exist = QStringLiteral("N"); e.cantidad = 99; }, true, {}},
            {"stock by third party", [](E &e) { e.arti_exist = QStringLiteral("T"); e.cantidad = 99; }, true, {}},
            {"automatic assembly", [](E &e) { e.arti_ensamble = QStringLiteral("S"); e.cantidad = 99; }, true, {}},
            {"unknown article", [](E &e) { e.articulo_existe = false; e.cantidad = 99; }, true, {}},
            {"brand not validated", [](E &e) { e.negativos = QStringLiteral("MARCA"); e.valex = QString(); e.cantidad = 99; }, true, {}},
            {"brand validated", [](E &e) { e.negativos = QStringLiteral("MARCA"); e.valex = QStringLiteral("S"); e.cantidad = 99; }, false,
             {QStringLiteral("M:") + corto}},
            {"reserved: refused", [](E &e) { e.cantidad = 10; e.reservas = true; e.accion_reservada = QStringLiteral("PROHIBIR"); e.acceso = true; },
             false, {QString::fromUtf8("M:La existencia del artículo S1 está reservada.\rDisponible: 7.00")}},
            {"reserved: not counted", [](E &e) { e.cantidad = 10; e.accion_reservada = QStringLiteral("PROHIBIR"); }, true, {}},
            {"reserved: warned", [](E &e) { e.cantidad = 10; e.reservas = true; e.accion_reservada = QStringLiteral("AVISAR"); }, true,
             {QString::fromUtf8("S:La existencia del artículo S1 está reservada.")}},
            {"under the minimum", [](E &e) { e.cantidad = 10; e.avisar_minimo = true; e.minimo = 5; }, true,
             {QString::fromUtf8("S:La existencia quedará bajo el mínimo.")}},
            {"minimum 0 is none", [](E &e) { e.cantidad = 10; e.avisar_minimo = true; e.minimo = 0; }, true, {}},
            {"other action: later checks", [](E &e) { e.accion = QStringLiteral("OTRA"); e.cantidad = 20; e.reservas = true;
                                                      e.accion_reservada = QStringLiteral("PROHIBIR"); }, false,
             {QString::fromUtf8("M:La existencia del artículo S1 está reservada.")}},
        };
        for (const Case &c : cases) {
            E e = base();
            c.ajuste(e);
            const DecisionExistencia d = DecisionExistencia::decida(e);
            QStringList got;
            // The order of the messages counts, since the lists are compared whole.
            for (const auto &m : d.mensajes) got << (m.modal ? QStringLiteral("M:") : QStringLiteral("S:")) + m.texto;
            QVERIFY2(d.permitir == c.permitir, c.nombre);
            QVERIFY2(got == c.mensajes, qPrintable(QString::fromUtf8(c.nombre) + QStringLiteral(": ") + got.join(QLatin1Char('|'))));
        }
    }

    // The same rules as the decision table, with figures the module reads itself: stock on the
    // document's date, reservations, unit factors, settings and the user's rights.
    void stockChecksOnTheDatabase()
    {
        articulo(QStringLiteral("S1"), QStringLiteral(", ARTI_MAX"), QStringLiteral(", 20"));
        caja(QStringLiteral("S1"), 6, 6);
        mov(QStringLiteral("S1"), QStringLiteral("01"), QDate(2026, 1, 10), 12, 100);
        // This entry splits the year: a document of 30 June sees 12 units, and one of 31 December
        // sees 42.
        mov(QStringLiteral("S1"), QStringLiteral("01"), QDate(2026, 12, 20), 30, 100); // after the document date
        env->companySql(QStringLiteral("INSERT INTO MOVIMIENTO_COMPROMISO (ARTI_COD, BODE_COD, MVCO_CLASE, MVCO_CANT) VALUES ('S1', '01', 'R', 5)"));
        config(QStringLiteral("INVENTARIO"), QStringLiteral("EXISTENCIAS"),
               QStringLiteral("ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE"), QStringLiteral("PROHIBIR"));
        config(QStringLiteral("INVENTARIO"), QStringLiteral("EXISTENCIAS"),
               QStringLiteral("ACCION A TOMAR SI LA EXISTENCIA ESTA RESERVADA"), QStringLiteral("PROHIBIR"));
        start(QStringLiteral("VENDEDOR")); // without option 4: no figures
        const QDate fecha(2026, 6, 30);
        // Despite the name, true means that the movement may go ahead. Twelve units out of 12 pass
        // and 13 do not; two boxes of 6 are also 12 and pass. The last argument says whether
        // reservations count: with them 12 - 5 leaves 7, so 10 are refused.
        QVERIFY(art->existencia_insuficiente(QStringLiteral("S1"), QStringLiteral("01"), fecha, 12, QStringLiteral("UND"), false));
        QVERIFY(!art->existencia_insuficiente(QStringLiteral("S1"), QStringLiteral("01"), fecha, 13, QStringLiteral("UND"), false));
        QCOMPARE(dialogs->texts().last(), QString::fromUtf8("la existencia del artículo S1 es insuficiente en la bodega 01"));
        QVERIFY(art->existencia_insuficiente(QStringLiteral("S1"), QStringLiteral("01"), fecha, 2, QStringLiteral("CAJ"), false));
        QVERIFY(!art->existencia_insuficiente(QStringLiteral("S1"), QStringLiteral("01"), fecha, 10, QStringLiteral("UND"), true));
        QCOMPARE(dialogs->texts().last(), QString::fromUtf8("La existencia del artículo S1 está reservada."));
        // Warehouse 03 has no movement of S1 and gets its own message instead of the one for
        // insufficient stock. An empty warehouse is not checked at all.
        QVERIFY(!art->existencia_insuficiente(QStringLiteral("S1"), QStringLiteral("03"), fecha, 1, QStringLiteral("UND"), false));
        QCOMPARE(dialogs->texts().last(), QString::fromUtf8("El artículo nunca ha tenido existencia en la bodega."));
        QVERIFY(art->existencia_insuficiente(QStringLiteral("S1"), QString(), fecha, 1, QStringLiteral("UND"), false));
        // A released reservation frees the stock again.
        env->companySql(QStringLiteral("UPDATE MOVIMIENTO_COMPROMISO SET MVCO_CANT = 1 WHERE ARTI_COD = 'S1'"));
        // With one unit reserved, 11 are available and the 10 that were refused before now pass.
        QVERIFY(art->existencia_insuficiente(QStringLiteral("S1"), QStringLiteral("01"), fecha, 10, QStringLiteral("UND"), true));
        env->companySql(QStringLiteral("DELETE FROM MOVIMIENTO_COMPROMISO WHERE ARTI_COD = 'S1'"));
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT EXBO_RESERVADO FROM EXISTENCIAS_BODEGA WHERE ARTI_COD = 'S1' AND BODE_COD = '01'")).toDouble(), 0.0);
        // The reservation is put back after its removal was checked, so the available stock read
        // further down is tested with 5 units reserved.
        env->companySql(QStringLiteral("INSERT INTO MOVIMIENTO_COMPROMISO (ARTI_COD, BODE_COD, MVCO_CLASE, MVCO_CANT) VALUES ('S1', '01', 'R', 5)"));

        start(QStringLiteral("ADMIN")); // option 4: the figures
        QVERIFY(!art->existencia_insuficiente(QStringLiteral("S1"), QStringLiteral("01"), fecha, 13, QStringLiteral("UND"), false));
        QCOMPARE(dialogs->texts().last(),
                 QString::fromUtf8("la existencia del artículo S1 es insuficiente en la bodega 01\rDisponible: 12.00 Mov:13.00"));
        // Refused in June, but at the end of the year 42 units cover the 40.
        QVERIFY(art->existencia_insuficiente(QStringLiteral("S1"), QStringLiteral("01"), QDate(2026, 12, 31), 40,
                                             QStringLiteral("UND"), false));

        // Negative stock by sub-group or brand: only the articles whose sub-group or brand is
        // marked are checked (S1: sub-group 01 and brand M1 are; S4: sub-group 02 and brand M2 not).
        articulo(QStringLiteral("S4"));
        env->companySql(QStringLiteral("UPDATE ARTICULO SET SUBG_COD = '02', MARC_COD = 'M2' WHERE ARTI_COD = 'S4'"));
        struct Negativos { const char *base, *articulo; bool permitida; };
        // Under SUBGRUPO or MARCA, S4 passes although it has no movement at all, so the exemption
        // also covers the message about never having had stock. Under NO every article is checked
        // again, and S4 is refused.
        const Negativos negativos[] = {{"SUBGRUPO", "S1", false}, {"SUBGRUPO", "S4", true}, {"MARCA", "S1", false},
                                       {"MARCA", "S4", true}, {"NO", "S4", false}};
        for (const Negativos &n : negativos) {
            config(QStringLiteral("INVENTARIO"), QStringLiteral("EXISTENCIAS"),
                   QStringLiteral("PERMITIR EXISTENCIAS NEGATIVAS CON BASE EN CONFIGURACION DEL SUBGRUPO/MARCA DE INVENTARIO"),
                   QLatin1String(n.base));
            QVERIFY2(art->existencia_insuficiente(QLatin1String(n.articulo), QStringLiteral("01"), fecha, 13, QStringLiteral("UND"),
                                                  false) == n.permitida,
                     n.base);
        }

        // 12 / 6 = 2 boxes. The 5 reserved units are not taken off, or the result would be below
        // 2.
        QCOMPARE(art->existencia_disponible(QStringLiteral("S1"), QStringLiteral("01"), fecha, QStringLiteral("CAJ")), 2.0);
        QCOMPARE(art->existencia_disponible(QStringLiteral("S1"), QStringLiteral("03"), fecha, QStringLiteral("UND")), 0.0);
        dialogs->clear();
        // The result is stock plus quantity minus the maximum of 20. With 10.5 it is 12 + 10.5 -
        // 20 = 2.5, with a warning; with 3 it is -5, room to spare and no excess. A quantity of 0
        // is not worked out: it gives 0 rather than -8, and no message.
        QCOMPARE(art->maximo_articulo(QStringLiteral("S1"), QStringLiteral("01"), fecha, 0), 0.0);
        QVERIFY(dialogs->texts().isEmpty());
        QCOMPARE(art->maximo_articulo(QStringLiteral("S1"), QStringLiteral("01"), fecha, 10.5), 2.5);
        QCOMPARE(dialogs->texts().last(),
                 QString::fromUtf8("El artículo S1 quedará por encima del máximo recomendado en 2.5 unidades."));
        QCOMPARE(art->maximo_articulo(QStringLiteral("S1"), QStringLiteral("01"), fecha, 3), -5.0);
    }

    // Ties go to the even neighbour: 1250 to the hundred is 12.5 hundreds and gives 1200, while
    // 1350 is 13.5 and gives 1400. The digit is the number of zeros, a negative one counts
    // decimals, and 5 is special: it means multiples of 50, so 1225 is 24.5 fifties and gives
    // 1200, and 1230 gives 1250. The value 1.015 must be taken as an exact tie although a double
    // holds slightly less.
    void roundingRule()
    {
        struct Case { double valor; int d; double esperado; };
        const Case cases[] = {
            {1250, 2, 1200}, {1350, 2, 1400}, {1249.99, 2, 1200}, {1225, 5, 1200}, {1230, 5, 1250}, {1275, 5, 1300},
            {1224, 5, 1200}, {1234.5, 0, 1234}, {1235.5, 0, 1236}, {1.005, -2, 1.00}, {1.015, -2, 1.02}, {12345, 3, 12000},
        };
        for (const Case &c : cases) QCOMPARE(TfdmArt::redondee_precio(c.valor, c.d), c.esperado);
        QCOMPARE(TfdmArt::redondeo_a_cincuenta(102.5, 12), 1250.0); // 1230 to the nearest 50
        // Four decimals under the same tie rule: the fifth digit is a 5 in both, so the first goes
        // down to the even 0 and the second up to the even 2.
        QCOMPARE(TfdmArt::fijo4(2.00005), 2.0);
        QCOMPARE(TfdmArt::fijo4(2.00015), 2.0002);
    }

    // Follows one article through the ways a price is chosen: the line's own list, quantity
    // scales, lists valid at the moment, minimum quantities and currency. It then checks rounding,
    // price limits, discount limits and the list of price lists. Settings stay in force from one
    // block to the next, so the order of the blocks matters where one is not switched back.
    void priceChoice()
    {
        articulo(QStringLiteral("P1"), QStringLiteral(", ARTI_PRECIO, ARTI_CONSUMO, ARTI_DTOMAX"), QStringLiteral(", 1000, 30, NULL"));
        caja(QStringLiteral("P1"));
        // List 7 gets no row for P1, so a line on it shows what happens when its own list has no
        // price.
        env->companySql(QStringLiteral("INSERT INTO LISTA_PRECIOS (LIPR_COD, LIPR_NOM) VALUES (7, 'SIN FILA')"));
        env->companySql(QStringLiteral("INSERT INTO LISTA_PRECIOS (LIPR_COD, LIPR_NOM) VALUES (8, 'ESCALAS INVALIDAS')"));
        // Mask 8 is Wednesday, and the hours end at noon. The clock is moved later to fall outside
        // first by day and then by hour.
        env->companySql(QStringLiteral("INSERT INTO LISTA_PRECIOS (LIPR_COD, LIPR_NOM, LIPR_DIASEM, LIPR_HORAINI, LIPR_HORAFIN) "
                           "VALUES (9, 'MIERCOLES MANANA', 8, '08:00:00', '12:00:00')"));
        env->companySql(QStringLiteral("INSERT INTO LISTA_PRECIOS (LIPR_COD, LIPR_NOM) VALUES (11, 'DOLARES')"));
        env->companySql(QStringLiteral("INSERT INTO LISTA_PRECIOS (LIPR_COD, LIPR_NOM) VALUES (12, 'REDONDEO')"));
        // Adds a row of P1 to a list: unit price, consumption tax, minimum quantity, whether the
        // row is a quantity scale, and a rounding digit that is null unless given.
        auto fila = [this](int lista, double precio, double consumo, double min, const char *escala, const QVariant &redon = {}) {
            env->companySql(QStringLiteral("INSERT INTO PRECIOS_ARTICULO (LIPR_COD, ARTI_COD, PRAR_FIJO, PRAR_CONSUMO, PRAR_CANTMIN, PRAR_ESCALAS, "
                               "PRAR_REDON) VALUES (?, 'P1', ?, ?, ?, ?, ?)"),
                {lista, precio, consumo, min, QLatin1String(escala), redon});
        };
        // Scales start at 12 units with 900 and at 24 units with 800. List 8 offers 500 from 0.005
        // units, cheaper than both and reached by every quantity tried here, yet no case may
        // choose it: a scale with so small a minimum is not valid.
        fila(4, 900, 0, 12, "S");
        fila(5, 800, 40, 24, "S");
        fila(8, 500, 0, 0.005, "S");
        fila(9, 1000, 0, 0, "N");
        fila(11, 80000, 100, 10, "N");
        fila(12, 1250, 0, 0, "N", 2);
        start();

        struct Case
        {
            const char *nombre;
            int lista;
            double cantidad;
            const char *unidad;
            double trm;
            double precio;
            int listaFinal;
            double consumo;
        };
        // consumption field starts at -1 so that "left alone" shows.
        const Case cases[] = {
            {"2 boxes reach list 5", 7, 2, "CAJ", 1, 9600, 5, 40},
            {"1.5 boxes reach list 4", 7, 1.5, "CAJ", 1, 10800, 4, -1},
            {"0.5 box: no scale, own list without a row", 7, 0.5, "CAJ", 1, 0, 7, -1},
            {"ordinary row of the line's list", 9, 2, "CAJ", 1, 12000, 9, 30},
            {"foreign currency divides the price, not the tax", 11, 10, "UND", 4000, 20, 11, 100},
            {"list rounding digit 2", 12, 1, "UND", 0, 1200, 12, 30},
        };
        for (const Case &c : cases) {
            // List and tax are passed by reference and may be changed by the call, so each case
            // works on its own copies.
            int lista = c.lista;
            double consumo = -1;
            const double p = art->precio_articulo(QStringLiteral("P1"), QLatin1String(c.unidad), lista, consumo, c.cantidad, 0, c.trm);
            QVERIFY2(p == c.precio, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(c.nombre)).arg(p)));
            QVERIFY2(lista == c.listaFinal, c.nombre);
            QVERIFY2(consumo == c.consumo, c.nombre);
        }

        // The fixed-price list never counts as a scale, and a line on it skips the scale search.
        config(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"),
               QStringLiteral("LISTA DE PRECIOS FIJOS SIN TENER EN CUENTA LA CANTIDAD"), QStringLiteral("5"));
        int lista = 7;
        double consumo = 0;
        // With list 5 declared the fixed-price list, two boxes find only the scale of list 4. A
        // line already on list 5 stays there and gets 800 x 12 = 9600.
        QCOMPARE(art->precio_articulo(QStringLiteral("P1"), QStringLiteral("CAJ"), lista, consumo, 2, 0, 1), 10800.0);
        QCOMPARE(lista, 4);
        lista = 5;
        QCOMPARE(art->precio_articulo(QStringLiteral("P1"), QStringLiteral("CAJ"), lista, consumo, 3, 0, 1), 9600.0);
        QCOMPARE(lista, 5);
        config(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"),
               QStringLiteral("LISTA DE PRECIOS FIJOS SIN TENER EN CUENTA LA CANTIDAD"), QStringLiteral("0"));

        // Lists valid now: on Wednesday at 10:00 list 9 (mask 8, 08-12) replaces the line's list;
        // mask-0 lists are not chosen there but their scale rows still count.
        config(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"),
               QStringLiteral("SUGERIR SOLAMENTE LAS LISTAS DE PRECIOS VIGENTES"), QStringLiteral("SI"));
        // List 1 is left for list 9 because that one is valid at this moment; the new list comes
        // back through the reference.
        lista = 1;
        QCOMPARE(art->precio_articulo(QStringLiteral("P1"), QStringLiteral("UND"), lista, consumo, 1, 0, 1), 1000.0);
        QCOMPARE(lista, 9);
        // On Thursday list 9 is out, but 18 units still reach the scale of list 4. At 13:00 on
        // Wednesday a single unit reaches no scale, and list 7 stays with a price of 0.
        art->reloj = [] { return QDateTime(QDate(2026, 12, 17), QTime(10, 0)); }; // Thursday
        lista = 7;
        QCOMPARE(art->precio_articulo(QStringLiteral("P1"), QStringLiteral("CAJ"), lista, consumo, 1.5, 0, 1), 10800.0);
        QCOMPARE(lista, 4);
        art->reloj = [] { return QDateTime(QDate(2026, 12, 16), QTime(13, 0)); }; // Wednesday, after hours
        lista = 7;
        QCOMPARE(art->precio_articulo(QStringLiteral("P1"), QStringLiteral("UND"), lista, consumo, 1, 0, 1), 0.0);
        QCOMPARE(lista, 7);
        art->reloj = [] { return kMiercoles; };

        // The dated variant keeps the list; the point-of-sale variant takes the list valid now.
        consumo = 0;
        // The list is passed as a plain value here, so the caller's line cannot be moved to list 5
        // even though its scale sets the price.
        QCOMPARE(art->precio_articulo_fecha(QStringLiteral("P1"), QStringLiteral("CAJ"), 7, consumo, 2, 0, 1, QDate(2026, 12, 16)), 9600.0);
        consumo = 0;
        QCOMPARE(art->precio_articulo_pos(QStringLiteral("P1"), QStringLiteral("UND"), 1, consumo, 1, 0, QDate(2026, 12, 16)), 1000.0);
        art->reloj = [] { return QDateTime(QDate(2026, 12, 16), QTime(13, 0)); };
        consumo = 0;
        // 30 units reach list 5 at 800. The tax comes back as 40 x 30 = 1200, not per unit as in
        // the calls above.
        QCOMPARE(art->precio_articulo_pos(QStringLiteral("P1"), QStringLiteral("UND"), 7, consumo, 30, 0, QDate(2026, 12, 16)), 800.0);
        QCOMPARE(consumo, 1200.0); // the scale's tax for the whole line
        art->reloj = [] { return kMiercoles; };
        config(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"),
               QStringLiteral("SUGERIR SOLAMENTE LAS LISTAS DE PRECIOS VIGENTES"), QStringLiteral("NO"));

        // Minimum quantity of the list row.
        config(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"),
               QStringLiteral("VERIFICAR CANTIDAD MINIMA EN PRECIOS SIN TRAER PRECIO MINIMO"), QStringLiteral("SI"));
        // 3 units are under the 10 that list 11 asks for. The price is 0, the tax keeps its -1 and
        // the user is told why.
        lista = 11;
        consumo = -1;
        QCOMPARE(art->precio_articulo(QStringLiteral("P1"), QStringLiteral("UND"), lista, consumo, 3, 0, 1), 0.0);
        QCOMPARE(consumo, -1.0);
        QCOMPARE(dialogs->texts().last(), QString::fromUtf8("La cantidad indicada (3) es menor a la mínima para la lista (10)"));

        // Company digit 5: nearest 50 of the unit price.
        config(QStringLiteral("FACTURACION"), QStringLiteral("ARTICULOS"), QStringLiteral("REDONDEO AL MULTIPLO DE DIEZ EN PRECIOS"),
               QStringLiteral("5"));
        // The unit price is multiplied first and rounded afterwards: 102.5 x 12 = 1230 gives 1250.
        // Rounding 102.5 to 100 first would give 1200.
        env->companySql(QStringLiteral("UPDATE PRECIOS_ARTICULO SET PRAR_FIJO = 102.5 WHERE LIPR_COD = 9"));
        lista = 9;
        QCOMPARE(art->precio_articulo(QStringLiteral("P1"), QStringLiteral("CAJ"), lista, consumo, 1, 0, 1), 1250.0);
        // List 12 has its own digit 2, which goes before the company's 5; list 9 has none and
        // takes the company's.
        QCOMPARE(art->redondeo_articulo(QStringLiteral("P1"), 12), 2);
        QCOMPARE(art->redondeo_articulo(QStringLiteral("P1"), 9), 5);
        config(QStringLiteral("FACTURACION"), QStringLiteral("ARTICULOS"), QStringLiteral("REDONDEO AL MULTIPLO DE DIEZ EN PRECIOS"),
               QStringLiteral("0"));

        // Minimum and maximum prices.
        QCOMPARE(art->precio_minimo(QStringLiteral("P1"), QStringLiteral("UND"), QStringLiteral("N"), 1), 1000.0);
        // 1000 x 12 x 1.19 = 14280 with tax included. The next line divides by the exchange rate:
        // 1000 / 4 = 250.
        QCOMPARE(art->precio_minimo(QStringLiteral("P1"), QStringLiteral("CAJ"), QStringLiteral("S"), 1), 14280.0);
        QCOMPARE(art->precio_minimo(QStringLiteral("P1"), QStringLiteral("UND"), QStringLiteral("N"), 4), 250.0);
        config(QStringLiteral("INVENTARIO"), QStringLiteral("ARTICULOS"), QStringLiteral("IMPOCONSUMO COMO MAYOR VALOR DEL COSTO"),
               QStringLiteral("SI"));
        // When the consumption tax is part of the cost, VAT is not charged on it: 970 x 1.19 + 30
        // = 1184.3, rounded to 1184. The maximum price below follows the same rule with both
        // amounts times 12 and rounds 28491.6 to 28492. Without a maximum the answer is 0, which
        // means no limit.
        QCOMPARE(art->precio_minimo(QStringLiteral("P1"), QStringLiteral("UND"), QStringLiteral("S"), 1), 1184.0); // 970 x 1.19 + 30
        QCOMPARE(art->precio_maximov(QStringLiteral("P1"), QStringLiteral("UND"), QStringLiteral("S"), 1, 35, QStringLiteral("0000"),
                                     QString(), QString()), 0.0); // no maximum price
        env->companySql(QStringLiteral("UPDATE ARTICULO SET ARTI_PRMAX = 2000 WHERE ARTI_COD = 'P1'"));
        QCOMPARE(art->precio_maximov(QStringLiteral("P1"), QStringLiteral("CAJ"), QStringLiteral("S"), 1, 35, QStringLiteral("0000"),
                                     QString(), QString()), 28492.0); // (24000 - 360) x 1.19 + 360, price factor 12

        // Maximum discount.
        QCOMPARE(art->descuento_articulo(QStringLiteral("P1")), 100.0);
        env->companySql(QStringLiteral("UPDATE ARTICULO SET ARTI_DTOMAX = 0 WHERE ARTI_COD = 'P1'"));
        QCOMPARE(art->descuento_articulo(QStringLiteral("P1")), 100.0);
        config(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"),
               QStringLiteral("INTERPRETAR DESCUENTO MAXIMO POR ARTICULO EN CERO COMO LIMITE"), QStringLiteral("SI"));
        QCOMPARE(art->descuento_articulo(QStringLiteral("P1")), 0.0);
        env->companySql(QStringLiteral("UPDATE ARTICULO SET ARTI_DTOMAX = 15 WHERE ARTI_COD = 'P1'"));
        QCOMPARE(art->descuento_articulo(QStringLiteral("P1")), 15.0);

        QStringList nombres;
        // The answer is not the number of names: it is 4 while six lists hold a price of P1, and 4
        // is the lowest code among them.
        QCOMPARE(art->lista_listas(QStringLiteral("P1"), QStringLiteral("N"), QDate(2026, 12, 16), nombres), 4);
        QCOMPARE(nombres.size(), 6); // the lists that hold a price of P1
        // Valid now for a user without a branch: not the weekend list 3 nor branch 1's list 6.
        QCOMPARE(art->lista_listas(QStringLiteral("P1"), QStringLiteral("S"), QDate(2026, 12, 16), nombres), 1);
        QCOMPARE(nombres.size(), 9);
        QVERIFY(nombres.contains(QStringLiteral("MIERCOLES MANANA")) && !nombres.contains(QStringLiteral("MEDELLIN")));
    }

    // Checks the taxes of an article in sales, purchases and imports. An exemption needs a marked
    // group together with either a marked document prefix or a marked customer branch, and it must
    // clear all the sales taxes at once.
    void taxesAndExemption()
    {
        // The exemption tables of other areas, in the shape this module reads them.
        sqlIgnorando(QStringLiteral("CREATE TABLE PREFIJOS (TIDO_COD INTEGER NOT NULL, PREF_PRE VARCHAR(10) NOT NULL, PREF_DEC1818 CHAR(1))"));
        sqlIgnorando(QStringLiteral("CREATE TABLE CLIENTE_SUCURSALES (TERC_NIT VARCHAR(20) NOT NULL, CLCU_COD VARCHAR(10) NOT NULL, "
                                    "CLSU_DEC1818 CHAR(1))"));
        sqlIgnorando(QStringLiteral("CREATE TABLE PROVEEDORES (TERC_NIT VARCHAR(20) NOT NULL, PROV_IMPBA CHAR(1), PROV_IMPUP CHAR(1))"));
        // A new table belongs to whoever created it, and Firebird gives other users no rights on
        // it. Without the grant the module could not read these tables under its own login.
        for (const char *t : {"PREFIJOS", "CLIENTE_SUCURSALES", "PROVEEDORES"})
            sqlIgnorando(QStringLiteral("GRANT ALL ON %1 TO PUBLIC").arg(QLatin1String(t)));
        // These inserts are not ignored on failure, because the cases below mean nothing without
        // their rows.
        env->companySql(QStringLiteral("INSERT INTO PREFIJOS (TIDO_COD, PREF_PRE, PREF_DEC1818) VALUES (35, 'EXE', 'S')"));
        env->companySql(QStringLiteral("INSERT INTO PREFIJOS (TIDO_COD, PREF_PRE, PREF_DEC1818) VALUES (35, '0000', 'N')"));
        env->companySql(QStringLiteral("INSERT INTO CLIENTE_SUCURSALES (TERC_NIT, CLCU_COD, CLSU_DEC1818) VALUES ('800', '1', 'S')"));
        sqlIgnorando(QStringLiteral("INSERT INTO TERCEROS (TERC_NIT) VALUES ('900')")); // when the third-party table exists
        env->companySql(QStringLiteral("INSERT INTO PROVEEDORES (TERC_NIT, PROV_IMPBA, PROV_IMPUP) VALUES ('900', 'S', 'N')"));
        // X1 carries every tax with a different figure, so a mixed-up pair of results shows. X2
        // has a beverage tax of 35 but 'N' in ARTI_ISVTA, which must keep that tax out of sales.
        articulo(QStringLiteral("X1"), QStringLiteral(", ARTI_CONSUMO, ARTI_IMPBA, ARTI_IMPUP, ARTI_ISVTA, ARTI_PORCARAN"),
                 QStringLiteral(", 50, 35, 10, 'S', 15"));
        env->companySql(QStringLiteral("UPDATE ARTICULO SET GRUP_COD = '06' WHERE ARTI_COD = 'X1'")); // demo group 06 is DEC1818
        articulo(QStringLiteral("X2"), QStringLiteral(", ARTI_IMPBA, ARTI_ISVTA"), QStringLiteral(", 35, 'N'"));
        config(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"), QStringLiteral("RESPONSABLE DE IMPUESTO A BEBIDAS AZUCARADAS"),
               QStringLiteral("SI"));
        config(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"), QStringLiteral("RESPONSABLE DE IMPUESTO A ULTRAPROCESADOS"),
               QStringLiteral("SI"));
        start();

        double iva = -1, consumo = -1, ultra = -1, bebidas = -1, arancel = -1;
        art->imptos_articulo(QStringLiteral("X1"), iva, consumo);
        QCOMPARE(iva, 19.0);
        QCOMPARE(consumo, 50.0);
        art->imptos_articulo(QStringLiteral("NOEXISTE"), iva, consumo);
        QCOMPARE(iva + consumo, 0.0);
        struct Case { const char *pref; const char *nit; const char *suc; bool exento; };
        // The first row is exempt through its prefix and the second through branch 1 of customer
        // 800. Branch 2 of the same customer is not marked, and the last row has no customer at
        // all.
        const Case cases[] = {{"EXE", "", "", true}, {"0000", "800", "1", true}, {"0000", "800", "2", false}, {"0000", "", "", false}};
        for (const Case &c : cases) {
            art->imptos_articulovi(QStringLiteral("X1"), iva, consumo, ultra, bebidas, 35, QLatin1String(c.pref), QLatin1String(c.nit),
                                   QLatin1String(c.suc));
            // Exempt means that all four are 0. The variables keep their values between rounds, so
            // an exempt case after a taxed one also proves that the call clears them.
            QVERIFY2((iva + consumo + ultra + bebidas == 0) == c.exento, c.pref);
            if (!c.exento) QVERIFY(iva == 19 && consumo == 50 && ultra == 10 && bebidas == 35);
            art->imptos_articulov(QStringLiteral("X1"), iva, consumo, 35, QLatin1String(c.pref), QLatin1String(c.nit), QLatin1String(c.suc));
            QCOMPARE(iva == 0, c.exento);
        }
        art->imptos_articulovi(QStringLiteral("X2"), iva, consumo, ultra, bebidas, 35, QStringLiteral("0000"), QString(), QString());
        QCOMPARE(bebidas, 0.0); // the article does not carry the food taxes
        // In purchases the supplier decides tax by tax: 900 is marked for the first food tax and
        // not for the second, so 35 is charged and the 10 of X1 is not.
        art->imptos_articuloc(QStringLiteral("900"), QStringLiteral("X1"), iva, consumo, ultra, bebidas);
        QCOMPARE(bebidas, 35.0);
        QCOMPARE(ultra, 0.0);
        art->imptos_articuloimp(QStringLiteral("X1"), iva, consumo, arancel);
        QCOMPARE(arancel, 15.0);
        // The same exemption lowers the minimum sales price.
        env->companySql(QStringLiteral("UPDATE ARTICULO SET ARTI_PRECIO = 1000, ARTI_CONSUMO = 0, ARTI_ISVTA = 'N' WHERE ARTI_COD = 'X1'"));
        // With the exempt prefix the minimum is the bare 1000; with the ordinary one it is 1000 x
        // 1.19 = 1190.
        QCOMPARE(art->precio_minimov(QStringLiteral("X1"), QStringLiteral("UND"), QStringLiteral("S"), 1, 35, QStringLiteral("EXE"),
                                     QString(), QString()), 1000.0);
        QCOMPARE(art->precio_minimov(QStringLiteral("X1"), QStringLiteral("UND"), QStringLiteral("S"), 1, 35, QStringLiteral("0000"),
                                     QString(), QString()), 1190.0);
    }

    // Every figure here can be worked out from the ledger rows. The test adds, back-dates, deletes
    // and corrects rows, and after each step reads the average, last and NIIF costs as of a date,
    // to show that history is recalculated and not just the latest balance.
    void costsFollowTheLedger()
    {
        articulo(QStringLiteral("C1"), QStringLiteral(", ARTI_COSTO"), QStringLiteral(", 50"));
        caja(QStringLiteral("C1"));
        articulo(QStringLiteral("C2"), QStringLiteral(", ARTI_COSTO"), QStringLiteral(", 1000"));
        start();
        const QString c1 = QStringLiteral("C1"), und = QStringLiteral("UND"), caj = QStringLiteral("CAJ");
        const QDate d15(2026, 1, 15), d31(2026, 1, 31);
        // Without movements the average falls back to the article's cost of 50, while the last
        // cost is 0 because nothing has been bought. An empty unit gives 0.
        QCOMPARE(art->costo_promedio(c1, und, d31), 50.0); // before any movement: the article's cost
        QCOMPARE(art->ultimo_costo(c1, und, d31), 0.0);
        QCOMPARE(art->costo_promedio(c1, QString(), d31), 0.0);

        // The first entry has a NIIF cost of its own, 90. The second has none and its ordinary
        // cost of 200 stands in: (10 x 90 + 10 x 200) / 20 = 145.
        mov(c1, QStringLiteral("01"), QDate(2026, 1, 10), 10, 100, {}, {}, 90);
        mov(c1, QStringLiteral("01"), QDate(2026, 1, 20), 10, 200);
        mov(c1, QStringLiteral("01"), QDate(2026, 1, 25), -5);
        struct Case { QDate fecha; const char *unidad; double promedio, ultimo, promNiif; };
        auto verifique = [&](const QList<Case> &cases) {
            for (const Case &c : cases) {
                QCOMPARE(art->costo_promedio(c1, QLatin1String(c.unidad), c.fecha), c.promedio);
                QCOMPARE(art->ultimo_costo(c1, QLatin1String(c.unidad), c.fecha), c.ultimo);
                QCOMPARE(art->costo_promedio_niif(c1, QLatin1String(c.unidad), c.fecha), c.promNiif);
            }
        };
        // On the 31st the average is (10 x 100 + 10 x 200) / 20 = 150, and the exit of 5 leaves it
        // alone. Boxes multiply each cost by 12. On 1 January there is no movement yet, so the
        // article's cost is back.
        verifique({{d15, "UND", 100, 100, 90}, {d31, "UND", 150, 200, 145}, {d31, "CAJ", 1800, 2400, 1740},
                   {QDate(2026, 1, 1), "UND", 50, 0, 50}});
        QCOMPARE(art->ultimo_costo_niif(c1, und, d15), 90.0);

        // A back-dated entry is replayed into every later row; deleting it undoes it.
        mov(c1, QStringLiteral("01"), QDate(2026, 1, 5), 10, 400);
        verifique({{d15, "UND", 250, 100, 245}, {d31, "UND", 233.3333, 200, 230}});
        // A transfer moves stock between warehouses at the average: costs stay.
        mov(c1, QStringLiteral("01"), QDate(2026, 1, 26), -5);
        // The 'N' says that this entry does not affect costs, so its 999 must appear neither in
        // the average nor as the last cost.
        mov(c1, QStringLiteral("02"), QDate(2026, 1, 26), 5, 999, {}, {}, {}, QStringLiteral("N"));
        verifique({{d31, "UND", 233.3333, 200, 230}});
        // RDB$DATABASE always has one row, so five separate values arrive in one row. Each
        // subquery must find a single row; a second exit of 5 on 25 January would make the last
        // one fail.
        const QVariantList bal = fdm->Velmora.selectRow(QStringLiteral(
            "SELECT (SELECT EXBO_SALDO FROM EXISTENCIAS_BODEGA WHERE ARTI_COD = 'C1' AND BODE_COD = '01'), "
            "(SELECT EXBO_SALDO FROM EXISTENCIAS_BODEGA WHERE ARTI_COD = 'C1' AND BODE_COD = '02'), "
            "(SELECT EXAR_SALDO FROM EXISTENCIAS_ARTICULO WHERE ARTI_COD = 'C1'), "
            "(SELECT EXISTENCIA FROM EXISTENCIA_BODEGA_FECHA('C1', '01', '2026-01-22')), "
            "(SELECT MVAR_COSTOMOV FROM MOVIMIENTO_ARTICULO WHERE ARTI_COD = 'C1' AND MVAR_CANT = -5 AND MVAR_FECHA = '2026-01-25') "
            "FROM RDB$DATABASE"));
        // Warehouse 01 holds 30 - 5 - 5 = 20 and warehouse 02 the 5 transferred, 25 in all; on 22
        // January, before both exits, 01 held 30. The exit of the 25th carries 233.3333, so the
        // back-dated entry also revalued a row that was already written.
        QCOMPARE(bal[0].toDouble(), 20.0);
        QCOMPARE(bal[1].toDouble(), 5.0);
        QCOMPARE(bal[2].toDouble(), 25.0);
        QCOMPARE(bal[3].toDouble(), 30.0);
        QCOMPARE(bal[4].toDouble(), 233.3333);
        env->companySql(QStringLiteral("DELETE FROM MOVIMIENTO_ARTICULO WHERE ARTI_COD = 'C1' AND MVAR_FECHA = '2026-01-05'"));
        verifique({{d15, "UND", 100, 100, 90}, {d31, "UND", 150, 200, 145}});
        // A corrected cost on a line moves the average too.
        env->companySql(QStringLiteral("UPDATE MOVIMIENTO_ARTICULO SET MVAR_COSTO = 300 WHERE ARTI_COD = 'C1' AND MVAR_FECHA = '2026-01-20'"));
        // (1000 + 3000) / 20 = 200. The NIIF average moves too, to (900 + 3000) / 20 = 195,
        // because this row has no NIIF cost and follows the ordinary one.
        verifique({{d31, "UND", 200, 300, 195}});
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT EXAR_COSPRO FROM EXISTENCIAS_ARTICULO WHERE ARTI_COD = 'C1'")).toDouble(), 200.0);

        // The repair rebuilds balances and costs from the ledger alone.
        env->companySql(QStringLiteral("UPDATE EXISTENCIAS_BODEGA SET EXBO_SALDO = 999 WHERE ARTI_COD = 'C1'"));
        env->companySql(QStringLiteral("UPDATE EXISTENCIAS_ARTICULO SET EXAR_COSPRO = 1 WHERE ARTI_COD = 'C1'"));
        env->companySql(QStringLiteral("EXECUTE PROCEDURE RECALCULE_SALDOS_ARTICULO('C1')"));
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT SUM(EXBO_SALDO) FROM EXISTENCIAS_BODEGA WHERE ARTI_COD = 'C1'")).toDouble(), 15.0);
        verifique({{d31, "UND", 200, 300, 195}});

        // Negotiated costs per base unit, times the unit's factor.
        env->companySql(QStringLiteral("INSERT INTO PROVEEDOR_ARTICULO (TERC_NIT, ARTI_COD, PVAR_COSTO, PVAR_FECHA, PVAR_FACTOR) VALUES ('N1', 'C1', 1200, '2026-01-01', 12)"));
        env->companySql(QStringLiteral("INSERT INTO PROVEEDOR_ARTICULO (TERC_NIT, ARTI_COD, PVAR_COSTO, PVAR_FECHA, PVAR_FACTOR) VALUES ('N2', 'C1', 150, '2026-02-01', 1)"));
        // Per unit the suppliers ask 1200 / 12 = 100 and 150 / 1 = 150. Their average is 125, or
        // 1500 a box; the latest is 150, or 1800 a box. On 15 January the second price does not
        // exist yet, so 100 is the last.
        QCOMPARE(art->costo_promedio_neg(c1, caj, QDate(2026, 3, 1)), 1500.0);
        QCOMPARE(art->ultimo_costo_neg(c1, caj, QDate(2026, 3, 1)), 1800.0);
        QCOMPARE(art->ultimo_costo_neg(c1, und, QDate(2026, 1, 15)), 100.0);

        // Cost and profit of a sales line with VAT-included prices.
        double costo = 0, utilidad = 0;
        // The cost comes back per unit and the profit for the whole line. With VAT included the
        // cost is raised to match the price, 1000 x 1.19 = 1190, and the profit is (1500 - 1190) x
        // 2 = 620; without it, (1500 - 1000) x 2 = 1000.
        art->utilidad_doc(QStringLiteral("C2"), und, d31, 2, 1500, costo, utilidad, QStringLiteral("S"));
        QCOMPARE(costo, 1190.0);
        QCOMPARE(utilidad, 620.0);
        art->utilidad_doc(QStringLiteral("C2"), und, d31, 2, 1500, costo, utilidad, QStringLiteral("N"));
        QCOMPARE(utilidad, 1000.0);
    }

    // Stock can be looked up in another company through a second connection. This test prepares
    // that company as a copied file, gives it a balance that company 01 does not have, and checks
    // that the answers come from there.
    void secondCompanyConnection()
    {
        // Company 02 is a copy of 01 with stock of its own.
        QDir().mkpath(env->location() + QStringLiteral("/datos/02"));
        // QFile::copy neither creates folders nor overwrites, so the folder is made first. The
        // copy is taken before start(), while the program is not yet connected to the database.
        QVERIFY(QFile::copy(env->companyDb(), env->companyDb(QStringLiteral("02"))));
        {
            // A connection of its own, since the helpers write to company 01. The block ends its
            // life before the program opens the same file.
            FbConnection c;
            c.setDatabase(env->companyDb(QStringLiteral("02")));
            c.setUser(QStringLiteral("SYSDBA"));
            c.connect();
            c.execute(QStringLiteral("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, MVAR_FECHA, MVAR_CANT, MVAR_COSTO) "
                                     "VALUES ('A000003', '03', '2026-01-01', 777, 10)"));
        }
        // Set before start(), because the check right after it expects the second connection to be
        // open already.
        config(QStringLiteral("INVENTARIO"), QStringLiteral("EXISTENCIAS"), QStringLiteral("CODIGO COMPANIA CONSULTA EXISTENCIAS"),
               QStringLiteral("02"));
        start();
        QVERIFY(art->Compania2.connected());
        // The second connection uses the login of the person who started the program, not the one
        // used above to prepare the file.
        QCOMPARE(art->Compania2.user(), QStringLiteral("ADMIN"));
        const auto filas = art->Compania2.select(QStringLiteral("SELECT BODEGA, EXISTENCIA FROM EXISTENCIAS_UNIDAD(?, ?, ?) WHERE BODEGA = '03'"),
                                                 {QStringLiteral("A000003"), QDate(2026, 12, 31), QStringLiteral("UND")});
        QCOMPARE(filas.size(), 1);
        // The module's own dataset over the second company.
        art->QExistencia2->setParam(QStringLiteral("ARTI"), QStringLiteral("A000003"));
        // The parameters are set before open(), since the query takes their values when it runs.
        art->QExistencia2->setParam(QStringLiteral("FECHA"), QDate(2026, 12, 31));
        art->QExistencia2->setParam(QStringLiteral("UNIDAD"), QStringLiteral("UND"));
        art->QExistencia2->open();
        QVERIFY(art->QExistencia2->recordCount() >= 1);
        art->TGrupos->open();
        QCOMPARE(art->TGrupos->recordCount(), 6);
        // Each call takes a new number, so asking twice must give consecutive values. The second
        // call is inside the check itself and uses one up.
        const int id = art->SIdConsart();
        QVERIFY(id > 0 && art->SIdConsart() == id + 1);
        QVERIFY(art->SIdEsp() > 0);
        // The copy brought along whatever stock company 01 had in warehouse 03, so the expected
        // figure is that balance plus the 777 added. Reading it from company 01 keeps the check
        // right if the demo stock changes.
        QCOMPARE(filas[0][1].toDouble(), 777.0 + fdm->Velmora.scalar(QStringLiteral(
            "SELECT COALESCE(SUM(EXBO_SALDO), 0) FROM EXISTENCIAS_BODEGA WHERE ARTI_COD = 'A000003' AND BODE_COD = '03'")).toDouble());
    }
};

QTEST_GUILESS_MAIN(TstDmart)
#include "tst_dmart.moc"
