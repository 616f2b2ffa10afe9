// Data safety of the stock documents' save on the demo company: forced writes on fresh
// databases, document numbers checked again inside the save, the pending posting written with
// the document (a process killed right after the commit leaves it for the review), a row held by
// another workstation, and the books following an annulment or a delete.

#include "tests/support/entorno.h"
#include "accounting/contabiliza.h"
#include "accounting/contabilizacion.h"
#include "platform/fbconnection.h"
#include "stock/busqueda.h"
#include "stock/entrada.h"
#include "stock/grabacion.h"
#include "stock/lineas.h"
#include "stock/vistadocumento.h"

#include <QProcess>
#include <QtTest>
#include <csignal>

namespace {
const char *kHijo = "VELMORA_INTEGRIDAD_HIJO"; // the child run: the location to save an entry in

const QString kPendiente = QStringLiteral("El documento queda pendiente por contabilizar. Puede terminar la "
                                          "contabilización desde la consulta del documento.");

TLineasDocumento &reglas()
{
    static TLineasDocumento r{documento_entrada().lineas, {}};
    return r;
}

// An entry of prefix EN00 for the demo supplier with two lines, one of them with VAT.
std::unique_ptr<TCapturaDocumento> nueva_entrada()
{
    auto c = std::make_unique<TCapturaDocumento>(definicion_entrada());
    if (!c->abra()) return nullptr;
    c->aplique_prefijo(QStringLiteral("EN00"));
    c->asigne(QStringLiteral("ENTR_IMPTOS"), QStringLiteral("N"));
    c->asigne(QStringLiteral("TERC_NIT"), QStringLiteral("900123456"));
    c->asigne(QStringLiteral("ENTR_CONC"), QStringLiteral("COMPRA"));
    const struct { const char *articulo; double cant, costo, iva; } lineas[] = {{"A000008", 10, 1500, 19},
                                                                              {"A000009", 2, 800, 0}};
    for (const auto &l : lineas) {
        QVariantMap m{{"ENDE_ITEM", c->siguiente_item()}, {"ARTI_COD", l.articulo}, {"BODE_COD", "01"},
                      {"ENDE_CANT", l.cant}, {"ENDE_UNIDAD", "UND"}, {"ENDE_FACTOR", 1.0},
                      {"ENDE_COSTO", l.costo}, {"ENDE_COSTON", l.costo}, {"ENDE_IVAPORC", l.iva},
                      {"ENDE_CONSUMO", 0.0}, {"ENDE_LOTE", ""}};
        reglas().recalcule(m, VarianteImportes::Entrada, false);
        c->agregue_linea(m);
    }
    return c;
}

// The child: opens the location as the program does, saves an entry and dies by SIGKILL right
// after the document's commit, before anything of the posting runs.
int hijo(const QString &ubicacion)
{
    Tfdm dm;
    TestEnv::scriptDialogs();
    Tprincipal core({"velmora", "ENTRADA", "ADMIN", "01", "masterkey", ubicacion});
    if (core.arranque() != Tprincipal::Resultado::Exito) return 2;
    TfdmArt art;
    Tfdmter ter;
    TfdmInv inv;
    auto c = nueva_entrada();
    if (!c) return 3;
    auto g = grabacion_entrada(*c, reglas());
    g->paso_terminado = [](const QString &paso) {
        if (paso == QLatin1String("grabacion")) std::raise(SIGKILL);
    };
    g->grabe();
    return 4; // not reached when the save worked
}
} // namespace

class TstIntegridad : public QObject, public EntornoDemo
{
    Q_OBJECT

    QVariant uno(const QString &sql, const QVariantList &p = {}) { return dm->Velmora.scalar(sql, p); }
    int grabe(TCapturaDocumento &c)
    {
        auto g = grabacion_entrada(c, reglas());
        return g->grabe() ? g->id() : 0;
    }
    // Debits equal credits in each book over the document's vouchers; the local book's total.
    double libros_cuadrados(int id)
    {
        double total = -1;
        for (const char *t : {"COMPROBANTE_DETALLE", "COMPROBANTE_DETALLE_NIIF"}) {
            const QVariantList s = dm->Velmora.selectRow(
                QStringLiteral("SELECT COALESCE(SUM(D.CODE_DEBITO), 0), COALESCE(SUM(D.CODE_CREDITO), 0) FROM %1 D JOIN "
                               "COMPROBANTE_ENCABEZADO E ON E.ENCO_CONSEC = D.ENCO_CONSEC WHERE E.ENCO_TIPOREF = 11 AND "
                               "E.ENCO_IDREF = ?")
                    .arg(QLatin1String(t)),
                {id});
            if (s[0].toDouble() != s[1].toDouble()) return -1;
            if (total < 0) total = s[0].toDouble();
        }
        return total;
    }

private slots:
    // Durability is what this test checks: its copies keep forced writes on.
    void initTestCase()
    {
        escrituras_forzadas = true;
        abra_entorno(10, true);
    }
    void init()
    {
        limpie_dialogos();
        Tcontabilizacion::revisar = nullptr;
    }
    void cleanupTestCase()
    {
        Tcontabilizacion::revisar = nullptr;
        cierre_entorno();
    }

    // The copies this test asked for have forced writes on, as the engine's own statistics say.
    void forcedWrites()
    {
        for (const QString &db : {env->companyDb(), env->generalDb()}) {
            QProcess p;
            p.start(QStringLiteral("fbstat"), {QStringLiteral("-h"), db});
            QVERIFY(p.waitForFinished(60000));
            const QString salida = QString::fromLocal8Bit(p.readAllStandardOutput());
            const QString atributos = salida.section(QStringLiteral("Attributes"), 1).section(QLatin1Char('\n'), 0, 0);
            QVERIFY2(atributos.contains(QStringLiteral("force write")), qPrintable(db + QLatin1Char('\n') + salida));
        }
    }

    // Two captures on the same prefix propose the same number; both saves keep their document
    // and the second takes the next free number and says so.
    void twoCapturesOneNumber()
    {
        auto a = nueva_entrada();
        auto b = nueva_entrada();
        QVERIFY(a && b);
        const QString n = a->valor("ENTR_NUMERO").toString();
        QCOMPARE(b->valor("ENTR_NUMERO").toString(), n);
        dialogs->clear();
        const int ia = grabe(*a);
        QVERIFY(ia > 0);
        QVERIFY(dialogs->texts().isEmpty());
        const int ib = grabe(*b);
        QVERIFY(ib > 0);
        const QString siguiente = Tfdm::complete_numero(QString::number(n.toInt() + 1));
        QCOMPARE(dialogs->texts().value(0), QStringLiteral("El número ") + n +
                                                QStringLiteral(" ya fue registrado por otro documento. El documento se "
                                                               "grabó con el número ") +
                                                siguiente + QLatin1Char('.'));
        QCOMPARE(uno("SELECT ENTR_NUMERO FROM ENTRADAS WHERE ENTR_ID = ?", {ia}).toString(), n);
        QCOMPARE(uno("SELECT ENTR_NUMERO FROM ENTRADAS WHERE ENTR_ID = ?", {ib}).toString(), siguiente);
        // The prefix proposes the number after both, and each entry has its own voucher.
        QCOMPARE(b->valor("ENTR_NUMERO").toString(), Tfdm::complete_numero(QString::number(n.toInt() + 2)));
        QVERIFY(libros_cuadrados(ia) > 0);
        QVERIFY(libros_cuadrados(ib) > 0);
        // The database refuses a second entry with a prefix and number already used.
        bool rechazada = false;
        try {
            env->companySql("INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE, ENTR_NUMERO) VALUES (?, 'EN00', ?)", {ia + 100000, n});
        } catch (const DbError &) {
            rechazada = true;
        }
        QVERIFY(rechazada);
    }

    // An empty number: refused on a prefix numbered by hand, the next free one on a prefix that
    // numbers by itself; nothing is saved empty.
    void emptyNumber_data()
    {
        QTest::addColumn<QString>("automatico");
        QTest::addColumn<bool>("grabada");
        QTest::newRow("numbered by hand") << "N" << false;
        QTest::newRow("numbered by the prefix") << "S" << true;
    }
    void emptyNumber()
    {
        QFETCH(QString, automatico);
        QFETCH(bool, grabada);
        env->companySql("UPDATE PREFIJOS SET PREF_AUTO = ? WHERE TIDO_COD = 11 AND PREF_PRE = 'EN00'", {automatico});
        auto c = nueva_entrada();
        QVERIFY(c);
        const QString propuesto = c->valor("ENTR_NUMERO").toString();
        c->asigne("ENTR_NUMERO", QString());
        dialogs->clear();
        const int antes = uno("SELECT COUNT(*) FROM ENTRADAS").toInt();
        const int id = grabe(*c);
        QCOMPARE(uno("SELECT COUNT(*) FROM ENTRADAS WHERE ENTR_NUMERO IS NULL OR TRIM(ENTR_NUMERO) = ''").toInt(), 0);
        if (grabada) {
            QVERIFY(id > 0);
            QCOMPARE(uno("SELECT ENTR_NUMERO FROM ENTRADAS WHERE ENTR_ID = ?", {id}).toString(), propuesto);
            QCOMPARE(dialogs->texts().value(0), QStringLiteral("El documento se grabó con el número ") + propuesto +
                                                    QLatin1Char('.'));
        } else {
            QCOMPARE(id, 0);
            QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Debe indicar un número de documento.")});
            QCOMPARE(uno("SELECT COUNT(*) FROM ENTRADAS").toInt(), antes);
            QCOMPARE(c->lineas().size(), 2);
        }
        env->companySql("UPDATE PREFIJOS SET PREF_AUTO = 'N' WHERE TIDO_COD = 11 AND PREF_PRE = 'EN00'");
    }

    // A process killed right after the document's commit: the entry and its pending posting are
    // there, no voucher; the view's F11 opens the review on it, which shows the lines, and its F2
    // gives a balanced voucher in both books.
    void killAfterCommit()
    {
        const int antes = uno("SELECT COALESCE(MAX(ENTR_ID), 0) FROM ENTRADAS").toInt();
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QString::fromLatin1(kHijo), env->location());
        p.setProcessEnvironment(e);
        p.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        const int id = uno("SELECT MAX(ENTR_ID) FROM ENTRADAS").toInt();
        QVERIFY2(id > antes, p.readAllStandardError().constData());
        QCOMPARE(uno("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 11 AND ENCO_IDREF = ?", {id}).toInt(), 0);
        const int idcnt = Tcontabilizacion::pendiente_de(11, id);
        QVERIFY(idcnt > 0);
        QCOMPARE(uno("SELECT COUNT(*) FROM CONTABILIZACION_DET WHERE CNTB_ID = ? AND CNDE_ITEM < 100000", {idcnt}).toInt(), 3);

        int lineas = 0;
        Tcontabilizacion::revisar = [&lineas](int tipo, int documento) {
            Tcontabiliza r;
            if (!r.abra(tipo, documento)) return -1;
            lineas = r.local.recordCount();
            return r.grabar() ? 1 : 0;
        };
        // F11 of the entry's view opens the review on the pending posting as it was left.
        fdminv->id_entrada() = QString::number(id);
        TVistaDocumento vista(definicion_vista_entrada());
        QCOMPARE(vista.abra(), TVistaDocumento::Apertura::Abierta);
        QCOMPARE(vista.contabilidad(), TVistaDocumento::Contable::Contabilizado);
        QCOMPARE(lineas, 3);
        QCOMPARE(libros_cuadrados(id), 15000 * 1.19 + 1600);
        QCOMPARE(Tcontabilizacion::pendiente_de(11, id), 0);
    }

    // An Esc in the review keeps the pending posting and says so; the review opened again later
    // finishes it, NIIF lines included.
    void escInReview()
    {
        Tcontabilizacion::revisar = [](int, int) { return 0; };
        auto c = nueva_entrada();
        QVERIFY(c);
        const int id = grabe(*c);
        QVERIFY(id > 0);
        QVERIFY(dialogs->texts().contains(kPendiente));
        const int idcnt = Tcontabilizacion::pendiente_de(11, id);
        QVERIFY(idcnt > 0);
        QCOMPARE(uno("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 11 AND ENCO_IDREF = ?", {id}).toInt(), 0);
        const int niif = uno("SELECT COUNT(*) FROM CONTABILIZACION_DET WHERE CNTB_ID = ? AND CNDE_ITEM >= 100000", {idcnt}).toInt();
        QVERIFY(niif > 0);

        // Corrected in the review: a local line's concept; the NIIF lines go to the voucher too.
        Tcontabilizacion::revisar = [](int tipo, int documento) {
            Tcontabiliza r;
            if (!r.abra(tipo, documento)) return -1;
            r.muestre_pagina(false);
            r.local.first();
            r.local.edit();
            r.local.setValue(QStringLiteral("CNDE_CONC"), QStringLiteral("CORREGIDA"));
            r.local.post();
            r.encabezado.edit();
            r.encabezado.setValue(QStringLiteral("CNTB_CONCEPTO"), QStringLiteral("CONCEPTO CORREGIDO"));
            r.encabezado.post();
            return r.grabar() ? 1 : 0;
        };
        dialogs->clear();
        fdm->mostrar_contabilizacion = true;
        const int consec = Tcontabilizacion::revise(11, id, idcnt);
        QVERIFY(consec > 0);
        QVERIFY(!dialogs->texts().contains(kPendiente));
        QCOMPARE(uno("SELECT COUNT(*) FROM COMPROBANTE_DETALLE_NIIF WHERE ENCO_CONSEC = ?", {consec}).toInt(), niif);
        QCOMPARE(uno("SELECT COUNT(*) FROM COMPROBANTE_DETALLE WHERE ENCO_CONSEC = ? AND CODE_CONCEPTO = 'CORREGIDA'", {consec})
                     .toInt(), 1);
        QVERIFY(libros_cuadrados(id) > 0);
    }

    // Another workstation holds the prefix's row: the whole save waits the lock time-out once
    // (not once per try), then says how long it waited and the window keeps the document; once
    // the row is free the same capture saves.
    void rowHeldByAnotherWorkstation()
    {
        FbConnection otra(QStringLiteral("otra"));
        otra.setDatabase(env->companyDb());
        otra.setUser(QStringLiteral("SYSDBA"));
        otra.connect();
        auto c = nueva_entrada();
        QVERIFY(c);
        const QString numero = c->valor("ENTR_NUMERO").toString();
        const int antes = uno("SELECT COUNT(*) FROM ENTRADAS").toInt();
        dm->Velmora.setLockTimeout(2);
        {
            FbTransaction t(otra);
            otra.execute(QStringLiteral("UPDATE PREFIJOS SET PREF_ACTUAL = PREF_ACTUAL WHERE TIDO_COD = 11 AND PREF_PRE = 'EN00'"));
            dialogs->clear();
            QElapsedTimer reloj;
            reloj.start();
            QCOMPARE(grabe(*c), 0);
            // One time-out of 2 s, not three of them (6 s); the margin is for a loaded machine.
            QVERIFY2(reloj.elapsed() < 5500, qPrintable(QString::number(reloj.elapsed())));
            QCOMPARE(dialogs->texts(),
                     QStringList{QStringLiteral("Otro usuario está modificando la misma información; se esperó 2 segundos y no "
                                                "se pudo grabar. Intente de nuevo en unos momentos; los datos de la ventana se "
                                                "conservan.")});
            QCOMPARE(dm->Velmora.lockTimeout(), 2);
            QCOMPARE(c->lineas().size(), 2);
            QCOMPARE(c->valor("ENTR_NUMERO").toString(), numero);
            t.rollback();
        }
        dm->Velmora.setLockTimeout(30);
        QCOMPARE(uno("SELECT COUNT(*) FROM ENTRADAS").toInt(), antes);
        const int id = grabe(*c);
        QVERIFY(id > 0);
        QCOMPARE(uno("SELECT ENTR_NUMERO FROM ENTRADAS WHERE ENTR_ID = ?", {id}).toString(), numero);
        otra.disconnect();
    }

    // Annulling a posted entry annuls its voucher in both books (number kept, no movement);
    // deleting the annulled entry removes the voucher.
    void annulAndDeleteReachTheVoucher()
    {
        auto c = nueva_entrada();
        QVERIFY(c);
        const int id = grabe(*c);
        QVERIFY(id > 0);
        QVERIFY(libros_cuadrados(id) > 0);
        const QVariantList antes = dm->Velmora.selectRow(
            "SELECT ENCO_CONSEC, ENCO_NUMERO FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 11 AND ENCO_IDREF = ?", {id});
        QCOMPARE(antes.size(), 2);

        fdm->usuario = QStringLiteral("ADMIN");
        TBusquedaEntrada b;
        b.desde = QDate(2000, 1, 1);
        b.hasta = QDate(2100, 1, 1);
        b.busque();
        QVERIFY(b.lista.locate(QStringLiteral("ENTR_ID"), id));
        dialogs->answers = {DialogService::Yes};
        QCOMPARE(b.anule(QString()), TBusquedaDocumento::Paso::Anulado);
        QCOMPARE(dm->Velmora.selectRow("SELECT ENCO_CONSEC, ENCO_NUMERO, ENCO_ANULADO, ENCO_MONTO FROM COMPROBANTE_ENCABEZADO "
                                       "WHERE ENCO_TIPOREF = 11 AND ENCO_IDREF = ?",
                                       {id}),
                 (QVariantList{antes[0], antes[1], QStringLiteral("S"), 0.0}));
        QCOMPARE(libros_cuadrados(id), 0.0);

        b.refresque();
        QVERIFY(b.lista.locate(QStringLiteral("ENTR_ID"), id));
        principal->es_administrador = true;
        dialogs->answers = {DialogService::Yes};
        QCOMPARE(b.anule(QString()), TBusquedaDocumento::Paso::Eliminado);
        QCOMPARE(uno("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 11 AND ENCO_IDREF = ?", {id}).toInt(), 0);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kHijo)) return hijo(qEnvironmentVariable(kHijo));
    TstIntegridad t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "tst_integridad.moc"
