// Loyalty points on the demo company: the points an invoice earns and a return or an annulment
// takes back, the initial-points import, the redemptions' numbering, prize choice, provisional
// rows and annulment, their print, and the customer ledger's redemption key.

#include "tests/support/capturaimpresion.h"
#include "tests/support/entorno.h"
#include "platform/dbgrid.h"
#include "platform/campodigitado.h"
#include "platform/datasetmodel.h"
#include "platform/clientdataset.h"
#include "salesforce/puntos.h"
#include "salesforce/ui/puntos.h"
#include "shell/catalogo.h"
#include "shell/ui/ventanas.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QFile>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QRadioButton>
#include <QtTest>

namespace {
QStringList textos(const RecordingCanvas &c)
{
    QStringList r;
    for (const auto &t : c.texts()) r << t.text;
    return r;
}
int imagenes(const RecordingCanvas &c)
{
    int n = 0;
    for (const auto &p : c.pages())
        for (const CanvasOp &o : p.ops) n += o.kind == CanvasOp::Image;
    return n;
}
} // namespace

class TstPuntos : public QObject, public EntornoDemo
{
    Q_OBJECT
    QVariant uno(const QString &s, const QVariantList &p = {}) { return dm->Velmora.scalar(s, p); }
    double saldo(const QString &nit)
    {
        return dm->Velmora.scalar("SELECT PTACUM FROM CONSULTA_PUNTOS_CLIENTE(0, ?, CURRENT_DATE)", {nit}).toDouble();
    }
    // An invoice of one line of `base` before its 19% VAT, at the date and hour.
    void factura(int id, const QString &nit, const QString &articulo, double base, const QDate &fecha, const QTime &hora)
    {
        sql("INSERT INTO FACTURAS (FACT_ID, PREF_PRE, FACT_NUMERO, FACT_FECHA, FACT_HORA, TERC_NIT, VEND_COD) VALUES (?, 'FV', ?, ?, ?, ?, 2)",
            {id, QString::number(id), fecha, hora, nit});
        sql("INSERT INTO FACTURAS_DETALLE (FACT_ID, FADE_ITEM, ARTI_COD, FADE_CANT, FADE_PRUNIT, FADE_IVAMONTO, FADE_TOTAL) VALUES (?, 1, ?, 1, ?, ?, ?)",
            {id, articulo, base, base * 0.19, base * 1.19});
    }

private slots:
    void initTestCase()
    {
        abra_entorno(20);
        // Two articles of a subgroup that earns points, one of another that does not.
        sql("UPDATE ARTICULO SET GRUP_COD = '01', SUBG_COD = '01' WHERE ARTI_COD IN ('A000001', 'A000003')");
        sql("UPDATE ARTICULO SET GRUP_COD = '03', SUBG_COD = '01' WHERE ARTI_COD = 'A000004'");
        sql("UPDATE SUBGRUPO SET SUBG_ACUMPTOS = 'N' WHERE GRUP_COD = '03'");
    }
    void cleanupTestCase() { cierre_entorno(); }
    void init() { limpie_dialogos(); }

    // Points of an invoice line: base x customer factor (0.1 %) x article factor x the special day's
    // factor; an article whose subgroup earns nothing adds nothing; a return takes its lines' points
    // back on the invoice's date; annulling the invoice gives everything back.
    void puntosDeFactura()
    {
        const QString nit = QStringLiteral("811044882");
        const QDate dia = QDate::currentDate().addDays(-20);
        sql("INSERT INTO PUNTOS_DIASESPECIAL (PTDE_ID, PTDE_FECINI, PTDE_FECFIN, PTDE_HORINI, PTDE_HORFIN, PTDE_FACTOR) VALUES (90, ?, ?, '14:00', '16:00', 5)",
            {dia, dia});
        factura(91001, nit, QStringLiteral("A000001"), 100000, dia, QTime(10, 0)); // 100 x 2 (article) = 200
        factura(91002, nit, QStringLiteral("A000003"), 50000, dia, QTime(15, 0));  // 50 x 1 x 5 (day) = 250
        factura(91003, nit, QStringLiteral("A000004"), 80000, dia, QTime(15, 0));  // subgroup earns nothing
        QCOMPARE(uno("SELECT PTCL_DB FROM PUNTOS_CLIENTE WHERE PTCL_TIPODOC = 31 AND PTCL_IDDOC = 91001").toDouble(), 200.0);
        QCOMPARE(uno("SELECT PTCL_DB FROM PUNTOS_CLIENTE WHERE PTCL_TIPODOC = 31 AND PTCL_IDDOC = 91002").toDouble(), 250.0);
        QCOMPARE(uno("SELECT COUNT(*) FROM PUNTOS_CLIENTE WHERE PTCL_TIPODOC = 31 AND PTCL_IDDOC = 91003").toInt(), 0);
        // The salesperson earns 0.05 % of the base.
        QCOMPARE(uno("SELECT PTVT_DB FROM PUNTOS_VENDEDOR WHERE PTVT_TIPODOC = 31 AND PTVT_IDDOC = 91001").toDouble(), 50.0);
        QCOMPARE(saldo(nit), 450.0);

        // A return of the special-day line takes its 250 back, whatever the return's own date.
        sql("INSERT INTO DEVOLUCIONES_VENTAS (DEVT_ID, PREF_PRE, DEVT_NUMERO, DEVT_FECHA, DEVT_HORA, TERC_NIT, VEND_COD, DEVT_FACTID) "
            "VALUES (91101, 'DV', '91101', CURRENT_DATE, '09:00', ?, 2, 91002)",
            {nit});
        sql("INSERT INTO DEVOLUCIONES_VENTAS_DETALLE (DEVT_ID, DVDE_ITEM, ARTI_COD, DVDE_CANT, DVDE_IVAMONTO, DVDE_TOTAL) VALUES (91101, 1, 'A000003', 1, 9500, 59500)");
        QCOMPARE(uno("SELECT PTCL_CR FROM PUNTOS_CLIENTE WHERE PTCL_TIPODOC = 33 AND PTCL_IDDOC = 91101").toDouble(), 250.0);
        QCOMPARE(saldo(nit), 200.0);

        sql("UPDATE FACTURAS SET FACT_ANULADO = 'S' WHERE FACT_ID = 91001");
        QCOMPARE(saldo(nit), 0.0); // the special-day invoice and its return remain
        sql("UPDATE FACTURAS SET FACT_ANULADO = 'N' WHERE FACT_ID = 91001");
        QCOMPARE(saldo(nit), 200.0);
    }

    // Balance at a date: earned points live 365 days, redemptions use the oldest first, and the
    // points that leave within 30 days are "to expire".
    void vencimiento()
    {
        const QString nit = QStringLiteral("900321654");
        sql("INSERT INTO PUNTOS_CLIENTE (PTCL_ID, PTCL_NIT, PTCL_FECHA, PTCL_TIPODOC, PTCL_IDDOC, PTCL_DB) VALUES (0, ?, DATEADD(-400 DAY TO CURRENT_DATE), 31, 0, 100)", {nit});
        sql("INSERT INTO PUNTOS_CLIENTE (PTCL_ID, PTCL_NIT, PTCL_FECHA, PTCL_TIPODOC, PTCL_IDDOC, PTCL_DB) VALUES (0, ?, DATEADD(-350 DAY TO CURRENT_DATE), 31, 0, 70)", {nit});
        sql("INSERT INTO PUNTOS_CLIENTE (PTCL_ID, PTCL_NIT, PTCL_FECHA, PTCL_TIPODOC, PTCL_IDDOC, PTCL_DB) VALUES (0, ?, DATEADD(-10 DAY TO CURRENT_DATE), 31, 0, 50)", {nit});
        sql("INSERT INTO PUNTOS_CLIENTE (PTCL_ID, PTCL_NIT, PTCL_FECHA, PTCL_TIPODOC, PTCL_IDDOC, PTCL_CR) VALUES (0, ?, DATEADD(-380 DAY TO CURRENT_DATE), 81, 0, 30)", {nit});
        const QVariantList r = dm->Velmora.selectRow("SELECT PTACUM, PTVENCER FROM CONSULTA_PUNTOS_CLIENTE(0, ?, CURRENT_DATE)", {nit});
        // 100 earned 400 days ago: 30 used, 70 expired; 70 of 350 days ago expire within 30 days.
        QCOMPARE(r.value(0).toDouble(), 120.0);
        QCOMPARE(r.value(1).toDouble(), 70.0);
    }

    // The import as a table of files: quoted comma, a leading comma, CR LF and LF, a last line
    // without its end (imported), a line over 51 fields (its first fields taken), a row the
    // database refuses (skipped), a points text that is no number (stops the import).
    void importacion_data()
    {
        QTest::addColumn<QByteArray>("datos");
        QTest::addColumn<int>("escritas");
        QTest::addColumn<int>("rechazadas");
        QTest::addColumn<bool>("detenida");
        QTest::addColumn<double>("puntos_x");
        QTest::newRow("CR LF y LF") << QByteArray("IMPX1,150\r\nIMPX2,20\nIMPX3,5\r\n") << 3 << 0 << false << 150.0;
        QTest::newRow("coma entre comillas") << QByteArray("\"IMPX1,A\",7\r\n") << 1 << 0 << false << 0.0;
        QTest::newRow("primer campo vacío") << QByteArray(",9\r\n\r\nIMPX1,4\r\n") << 1 << 0 << false << 4.0;
        QTest::newRow("sin fin de línea") << QByteArray("IMPX1,1\r\nIMPX1,2") << 2 << 0 << false << 3.0;
        QTest::newRow("más de 51 campos") << QByteArray("IMPX1,8" + QByteArray(",x").repeated(60) + "\r\n") << 1 << 0 << false << 8.0;
        QTest::newRow("fila rechazada") << QByteArray("NIT-DEMASIADO-LARGO-PARA-LA-COLUMNA,5\r\nIMPX1,6\r\n") << 1 << 1 << false << 6.0;
        QTest::newRow("campos de más") << QByteArray("IMPX1,3\r\nIMPX2,12,5\r\nIMPX1,2,0\r\nIMPX1,9\r\n") << 4 << 0 << false << 14.0;
        QTest::newRow("coma decimal detiene") << QByteArray("IMPX1,3\r\nIMPX2,\"12,5\"\r\nIMPX1,9\r\n") << 1 << 0 << true << 3.0;
    }
    void importacion()
    {
        QFETCH(QByteArray, datos);
        QFETCH(int, escritas);
        QFETCH(int, rechazadas);
        QFETCH(bool, detenida);
        QFETCH(double, puntos_x);
        sql("DELETE FROM PUNTOS_CLIENTE WHERE PTCL_NIT STARTING WITH 'IMPX' OR PTCL_NIT STARTING WITH 'NIT-'");
        const auto r = Puntos::importe(Puntos::Quien::Cliente, datos, QDate(2026, 3, 1));
        QCOMPARE(r.escritas, escritas);
        QCOMPARE(r.rechazadas, rechazadas);
        QCOMPARE(r.detenida, detenida);
        QCOMPARE(uno("SELECT COALESCE(SUM(PTCL_DB), 0) FROM PUNTOS_CLIENTE WHERE PTCL_NIT = 'IMPX1'").toDouble(), puntos_x);
        QCOMPARE(uno("SELECT COUNT(*) FROM PUNTOS_CLIENTE WHERE PTCL_NIT STARTING WITH 'IMPX' AND (PTCL_TIPODOC <> 31 OR PTCL_FECHA <> '2026-03-01')").toInt(), 0);
    }

    // A salesperson file: a code that is not an integer stops the import, the rows before stay.
    void importacionVendedor()
    {
        sql("DELETE FROM PUNTOS_VENDEDOR WHERE PTVT_FECHA = '2026-04-01'");
        const auto r = Puntos::importe(Puntos::Quien::Vendedor, "1,10\r\nX2,5\r\n2,7\r\n", QDate(2026, 4, 1));
        QVERIFY(r.detenida);
        QCOMPARE(r.escritas, 1);
        QCOMPARE(uno("SELECT SUM(PTVT_DB) FROM PUNTOS_VENDEDOR WHERE PTVT_FECHA = '2026-04-01'").toDouble(), 10.0);
    }

    // A customer with 80 points sees the active prizes of 80 or fewer; an automatic prefix at
    // 000123 shows it locked; the save stores that number, advances the prefix, writes its
    // registration row and takes the points off the ledger once; annulling gives them back.
    void redencionCliente()
    {
        const QString nit = QStringLiteral("890900608");
        sql("INSERT INTO PUNTOS_CLIENTE (PTCL_ID, PTCL_NIT, PTCL_FECHA, PTCL_TIPODOC, PTCL_IDDOC, PTCL_DB) VALUES (0, ?, CURRENT_DATE, 31, 0, 80)", {nit});
        sql("UPDATE PREFIJOS SET PREF_ACTUAL = '000123', PREF_AUTO = 'S' WHERE TIDO_COD = 81");
        RedencionPuntos r(Puntos::Quien::Cliente, nit);
        QVERIFY(!r.hay_provisional());
        QCOMPARE(r.fila.text("PTRE_NUMERO"), QStringLiteral("000123"));
        QVERIFY(r.numero_bloqueado());
        QCOMPARE(r.saldo(), 80.0);
        QStringList codigos;
        for (const auto &p : r.premios) codigos << p.value("PTPR_COD").toString();
        QCOMPARE(codigos, (QStringList{"P001", "P003"})); // 80 and 0 points; P005 (50) is not active
        r.cambie_premio(QStringLiteral("P001"));
        QVERIFY(r.puntos_bloqueados());
        QCOMPARE(r.fila.value("PTRE_PUNTOS").toInt(), 80);
        const qint64 id = r.grabe();
        QVERIFY(id > 0);
        QCOMPARE(uno("SELECT PTRE_NUMERO FROM PUNTOS_REDENCION WHERE PTRE_ID = ?", {id}).toString(), QStringLiteral("000123"));
        QCOMPARE(uno("SELECT PREF_ACTUAL FROM PREFIJOS WHERE TIDO_COD = 81").toString(), QStringLiteral("000124"));
        QCOMPARE(uno("SELECT COUNT(*) FROM AUDITORIA WHERE TIDO_COD = 81 AND AUDI_OPER = 'I' AND AUDI_IDDOC = ?", {id}).toInt(), 1);
        // The consult's registration line: date, hour and user of that row, as the document consults show it.
        const QString registro = ConsultaRedencion::lea(Puntos::Quien::Cliente, id).registro;
        QVERIFY2(registro.startsWith(QStringLiteral("Registro: ") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('-')),
                 qPrintable(registro));
        QCOMPARE(saldo(nit), 0.0);

        // The search annuls it (points back), then only an administrator deletes it.
        BusquedaRedencion b(Puntos::Quien::Cliente);
        b.texto = QStringLiteral("000123");
        b.buscar_por = 0;
        b.busque();
        QCOMPARE(b.id_actual(), id);
        dialogs->answers << DialogService::Yes;
        QCOMPARE(b.anule(), BusquedaRedencion::Paso::Anulado);
        QCOMPARE(saldo(nit), 80.0);
        QVERIFY(b.anulado_actual());
        core->es_administrador = false;
        QCOMPARE(b.anule(), BusquedaRedencion::Paso::Nada);
        core->es_administrador = true;
        dialogs->answers << DialogService::Yes;
        QCOMPARE(b.anule(), BusquedaRedencion::Paso::Eliminado);
        QCOMPARE(uno("SELECT COUNT(*) FROM PUNTOS_REDENCION WHERE PTRE_ID = ?", {id}).toInt(), 0);
    }

    // A prize tied to a group takes only an article of that group; a NIT that is no customer is
    // refused and cleared.
    void articuloYCliente()
    {
        RedencionPuntos r(Puntos::Quien::Cliente, QStringLiteral("NO-EXISTE"));
        QVERIFY(dialogs->texts().contains(QStringLiteral("Cliente no encontrado.")));
        QVERIFY(r.fila.text("PTRE_NIT").isEmpty());
        r.cambie_cliente(QStringLiteral("890900608"));
        r.cambie_premio(QStringLiteral("P003"));
        QVERIFY(r.articulo_habilitado());
        QVERIFY(!r.puntos_bloqueados());
        r.cambie_articulo(QStringLiteral("A000004"));
        QCOMPARE(dialogs->texts().last(), QString::fromUtf8("El artículo indicado no pertenece al grupo 05-01"));
        QCOMPARE(r.fila.text("PTRE_ARTICULO"), QStringLiteral("A000004"));
        r.fila.cancel();
    }

    // Salesperson numbers: 000042 after 000041, 000001 on an empty table; two windows proposing one
    // number store two numbers.
    void numeroVendedor()
    {
        sql("DELETE FROM PUNTOS_VEND_REDENCION");
        {
            RedencionPuntos r(Puntos::Quien::Vendedor, QStringLiteral("1"));
            QCOMPARE(r.fila.text("PTVR_NUMERO"), QStringLiteral("000001"));
        }
        sql("INSERT INTO PUNTOS_VEND_REDENCION (PTVR_ID, PTVR_NUMERO, PTVR_VEND, PTVR_PUNTOS) VALUES (901, '000041', 1, 5)");
        // Stored rows are numbered by the database; this one is set to 000041 afterwards.
        sql("UPDATE PUNTOS_VEND_REDENCION SET PTVR_NUMERO = '000041' WHERE PTVR_ID = 901");
        RedencionPuntos a(Puntos::Quien::Vendedor, QStringLiteral("1")), b(Puntos::Quien::Vendedor, QStringLiteral("2"));
        QCOMPARE(a.fila.text("PTVR_NUMERO"), QStringLiteral("000042"));
        QCOMPARE(b.fila.text("PTVR_NUMERO"), QStringLiteral("000042"));
        a.fila.setValue("PTVR_PUNTOS", 10);
        b.fila.setValue("PTVR_PUNTOS", 20);
        const qint64 ia = a.grabe(), ib = b.grabe();
        QVERIFY(ia > 0 && ib > 0);
        QCOMPARE(uno("SELECT PTVR_NUMERO FROM PUNTOS_VEND_REDENCION WHERE PTVR_ID = ?", {ia}).toString(), QStringLiteral("000042"));
        QCOMPARE(uno("SELECT PTVR_NUMERO FROM PUNTOS_VEND_REDENCION WHERE PTVR_ID = ?", {ib}).toString(), QStringLiteral("000043"));
        // The salesperson's ledger carries the redemption as a credit.
        QCOMPARE(uno("SELECT PTVT_CR FROM PUNTOS_VENDEDOR WHERE PTVT_TIPODOC = 81 AND PTVT_IDDOC = ?", {ib}).toDouble(), 20.0);
    }

    // The customer redemptions list shows the annulment as a check box and has its navigator, as
    // the customer ledger does.
    void busquedaYLibroConNavegador()
    {
        sql("INSERT INTO PUNTOS_REDENCION (PTRE_ID, PTRE_NUMERO, PTRE_FECHA, PTRE_NIT, PTPR_COD, PTRE_PUNTOS, PTRE_ANULADO) "
            "VALUES (99001, '990001', CURRENT_DATE, '890900608', 'P001', 10, 'S')");
        auto *w = new Tfbuscredencion;
        QPointer<Tfbuscredencion> vivo(w);
        w->show();
        // The database numbers the redemption from its prefix.
        w->texto()->setText(uno("SELECT PTRE_NUMERO FROM PUNTOS_REDENCION WHERE PTRE_ID = 99001").toString());
        w->findChildren<QRadioButton *>().first()->setChecked(true); // "&Número"
        w->Buscar();
        QAbstractItemModel *m = w->grilla_redenciones()->model();
        QCOMPARE(m->rowCount(), 1);
        QCOMPARE(m->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Anulado"));
        QCOMPARE(m->index(0, 4).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QVERIFY(m->index(0, 4).data().toString().isEmpty());
        QVERIFY(w->findChild<QToolButton *>(QStringLiteral("ultimo")));
        delete vivo.data();
        sql("DELETE FROM PUNTOS_REDENCION WHERE PTRE_ID = 99001");

        // The ledger's balances follow its final date: 40 points earned ten days ago are not
        // there at a final date twenty days back.
        const QString nit = QStringLiteral("800197268");
        sql("INSERT INTO PUNTOS_CLIENTE (PTCL_ID, PTCL_NIT, PTCL_FECHA, PTCL_TIPODOC, PTCL_IDDOC, PTCL_DB) "
            "VALUES (0, ?, DATEADD(-10 DAY TO CURRENT_DATE), 31, 0, 40)",
            {nit});
        ter->nit_consulta = nit;
        auto *l = new Tfptoscliente;
        QPointer<Tfptoscliente> libro(l);
        l->show();
        for (const char *b : {"primero", "anterior", "siguiente", "ultimo"}) QVERIFY2(l->findChild<QToolButton *>(QLatin1String(b)), b);
        auto *acum = l->findChild<QLabel *>(QStringLiteral("acumulados"));
        QVERIFY(acum);
        QCOMPARE(acum->text(), QStringLiteral("40"));
        QCOMPARE(l->grilla_libro()->textoPie(QStringLiteral("PTCL_DB")), QStringLiteral("40")); // "#,###", as its column
        auto *hasta = l->findChild<CampoFecha *>(QStringLiteral("hasta"));
        QVERIFY(hasta);
        const QDate antes = QDate::currentDate().addDays(-20);
        hasta->setDate(antes);
        emit hasta->fechaDigitada(antes);
        QCOMPARE(acum->text(), QStringLiteral("0"));
        QCOMPARE(l->libro().movimientos.recordCount(), 0);
        delete libro.data();
        sql("DELETE FROM PUNTOS_CLIENTE WHERE PTCL_NIT = ?", {nit});
    }

    // A provisional row left by this user is recovered with its values; Abort deletes only it.
    void provisional()
    {
        sql("DELETE FROM PUNTOS_REDENCION WHERE PTRE_ID = 0");
        sql("INSERT INTO PUNTOS_REDENCION (PTRE_ID, PTRE_NUMERO, PTRE_FECHA, PTRE_NIT, PTPR_COD, PTRE_PUNTOS, PTRE_USUARIO) "
            "VALUES (0, '777777', CURRENT_DATE, '900555111', 'P001', 80, ?)",
            {dm->usuario});
        {
            RedencionPuntos r(Puntos::Quien::Cliente, QString());
            QVERIFY(r.hay_provisional());
            QCOMPARE(r.fila.text("PTRE_NIT"), QStringLiteral("900555111"));
            QCOMPARE(r.fila.value("PTRE_PUNTOS").toInt(), 80);
            r.descarte_provisional();
        }
        QCOMPARE(uno("SELECT COUNT(*) FROM PUNTOS_REDENCION WHERE PTRE_ID = 0").toInt(), 0);
        sql("INSERT INTO PUNTOS_REDENCION (PTRE_ID, PTRE_NUMERO, PTRE_USUARIO) VALUES (0, '777777', 'OTRO')");
        {
            RedencionPuntos r(Puntos::Quien::Cliente, QString());
            QVERIFY(!r.hay_provisional());
            r.fila.cancel();
        }
        QCOMPARE(uno("SELECT COUNT(*) FROM PUNTOS_REDENCION WHERE PTRE_ID = 0").toInt(), 1);
        sql("DELETE FROM PUNTOS_REDENCION WHERE PTRE_ID = 0");
    }

    // The print: the company's own row, the holder and prize, the balances; the watermark of an
    // annulled redemption; a salesperson's redemption prints its own row (no article items).
    void impresion()
    {
        const qint64 id = uno("SELECT MIN(PTRE_ID) FROM PUNTOS_REDENCION WHERE PTRE_ID > 0").toLongLong();
        CapturaImpresion cap;
        ImprRedencion p(dm->Velmora, Puntos::Quien::Cliente, id);
        p.carpeta = env->appDir();
        p.preparar = CapturaImpresion::a_vista;
        p.cargue();
        QCOMPARE(p.imprima(), TrabajoImpresion::Impreso);
        const QStringList t = textos(cap.paginas);
        QVERIFY2(t.contains(QStringLiteral("000001")), qPrintable(t.join('|')));
        QVERIFY(t.contains(QStringLiteral("900555111")));
        QVERIFY(t.contains(QStringLiteral("BONO DE COMPRA $20.000")));
        QVERIFY(t.contains(core->nombre_compania));
        QCOMPARE(imagenes(cap.paginas), 0);
        // Never the user's branch.
        sql("UPDATE SUCURSALES SET SUCU_DIRECCION = 'CALLE 10 # 40-12' WHERE SUCU_ID = 1");
        dm->sucursal = 1;
        const QString nombre = p.encabezado(QStringLiteral("NOMBRE COMPANIA"), {}).texto;
        const QString direccion = p.encabezado(QStringLiteral("DIR COMPANIA"), {}).texto;
        dm->sucursal = 0;
        QCOMPARE(nombre, core->nombre_compania);
        QCOMPARE(direccion, core->direccion_compania);
        sql("UPDATE PUNTOS_REDENCION SET PTRE_ANULADO = 'S' WHERE PTRE_ID = ?", {id});
        ImprRedencion a(dm->Velmora, Puntos::Quien::Cliente, id);
        a.carpeta = env->appDir();
        a.preparar = CapturaImpresion::a_vista;
        a.cargue();
        QCOMPARE(a.imprima(), TrabajoImpresion::Impreso);
        QCOMPARE(imagenes(cap.paginas), 1);
        sql("UPDATE PUNTOS_REDENCION SET PTRE_ANULADO = 'N' WHERE PTRE_ID = ?", {id});

        const qint64 iv = uno("SELECT MAX(PTVR_ID) FROM PUNTOS_VEND_REDENCION").toLongLong();
        // A salesperson's points keep their decimals on paper.
        sql("UPDATE PUNTOS_VEND_REDENCION SET PTVR_PREMIO = 'DIA LIBRE', PTVR_PUNTOS = 30.5 WHERE PTVR_ID = ?", {iv});
        ImprRedencion v(dm->Velmora, Puntos::Quien::Vendedor, iv);
        v.carpeta = env->appDir();
        v.preparar = CapturaImpresion::a_vista;
        v.cargue();
        QCOMPARE(v.imprima(), TrabajoImpresion::Impreso);
        const QStringList tv = textos(cap.paginas);
        QVERIFY2(tv.contains(QStringLiteral("DIA LIBRE")), qPrintable(tv.join('|')));
        QVERIFY2(tv.contains(QStringLiteral("30.50")), qPrintable(tv.join('|')));
        QVERIFY(tv.contains(uno("SELECT V.VEND_NOMBRE FROM VENDEDORES V JOIN PUNTOS_VEND_REDENCION R ON R.PTVR_VEND = V.VEND_COD "
                                "WHERE R.PTVR_ID = ?",
                                {iv})
                                .toString()));
    }

    // "F5:Redimir" takes the window's own customer, also with an empty ledger in the period; the
    // concept factors' grid keeps its rows and stays open when the save is refused.
    // Special days: hours shown and typed as hours and minutes; a text that is no hour is said
    // and the cell keeps its hour.
    void horasDiasEspeciales()
    {
        sql("INSERT INTO PUNTOS_DIASESPECIAL (PTDE_ID, PTDE_FECINI, PTDE_FECFIN, PTDE_HORINI, PTDE_HORFIN, PTDE_FACTOR) "
            "VALUES (95, '2024-03-01', '2024-03-02', '14:00', '16:00', 2)");
        auto *w = new Tfptosdiasesp;
        QPointer<Tfptosdiasesp> vivo(w);
        w->show();
        QAbstractItemModel *m = w->grilla()->model();
        int fila = -1;
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data(Qt::EditRole).toDate() == QDate(2024, 3, 1)) fila = r;
        QVERIFY(fila >= 0);
        const QModelIndex fin = m->index(fila, 3);
        QAbstractItemDelegate *d = w->grilla()->itemDelegateForColumn(3);
        QVERIFY(d);
        auto *sd = static_cast<QStyledItemDelegate *>(d);
        QCOMPARE(sd->displayText(fin.data(Qt::EditRole), QLocale()), QStringLiteral("16:00"));
        auto *dia = static_cast<QStyledItemDelegate *>(w->grilla()->itemDelegateForColumn(0));
        QVERIFY(dia);
        QCOMPARE(dia->displayText(m->index(fila, 0).data(Qt::EditRole), QLocale()), QStringLiteral("2024/03/01"));
        const auto escriba = [&](const QString &t) {
            QLineEdit e;
            e.setText(t);
            d->setModelData(&e, m, fin);
            QCoreApplication::processEvents();
        };
        escriba(QStringLiteral("17:30"));
        QCOMPARE(fin.data(Qt::EditRole).toTime(), QTime(17, 30));
        escriba(QStringLiteral("25:99"));
        QCOMPARE(fin.data(Qt::EditRole).toTime(), QTime(17, 30));
        QVERIFY(!dialogs->texts().isEmpty());
        w->Grabar();
        QCOMPARE(uno("SELECT PTDE_HORFIN FROM PUNTOS_DIASESPECIAL WHERE PTDE_ID = 95").toTime(), QTime(17, 30));
        delete vivo.data();
        sql("DELETE FROM PUNTOS_DIASESPECIAL WHERE PTDE_ID = 95");
    }

    void ventanas()
    {
        ter->nit_consulta = QStringLiteral("830037946");
        auto *w = new Tfptoscliente;
        QPointer<Tfptoscliente> vivo(w);
        w->show();
        w->libro().desde = QDate(2000, 1, 1);
        w->libro().hasta = QDate(2000, 1, 2);
        w->Actualizar();
        QVERIFY(w->libro().movimientos.isEmpty());
        w->Redimir();
        QWidget *nueva = nullptr;
        for (QWidget *x : QApplication::topLevelWidgets())
            if (x->objectName() == QLatin1String("Tfredimirptos")) nueva = x;
        QVERIFY(nueva);
        auto *red = qobject_cast<VentanaRedencion *>(nueva);
        QVERIFY(red);
        QCOMPARE(red->core()->fila.text("PTRE_NIT"), QStringLiteral("830037946"));
        // The window shows the new redemption: its customer, its number and today's date.
        QCOMPARE(red->findChild<QLineEdit *>(QStringLiteral("nit"))->text(), QStringLiteral("830037946"));
        QVERIFY(!red->findChild<QLineEdit *>(QStringLiteral("numero"))->text().isEmpty());
        red->Salir();
        // "F4:Exportar": the report's rows fill the panel's grid and go to the file.
        QTemporaryDir dir;
        w->archivo_exportacion_prueba = dir.filePath(QStringLiteral("puntos.csv"));
        w->muestre_reporte();
        w->Imprimir(true);
        const int filas = uno("SELECT COUNT(*) FROM REPORTE_PUNTOS('0', 'zz', CURRENT_DATE, CURRENT_DATE, 'N', 'N')").toInt();
        QVERIFY(filas > 0);
        QCOMPARE(w->grilla_reporte()->model()->rowCount(), filas);
        QCOMPARE(w->grilla_reporte()->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Por vencer"));
        QFile csv(w->archivo_exportacion_prueba);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QCOMPARE(csv.readAll().count('\n'), filas + 1);
        if (vivo) Ventanas::cierre(w);

        auto *f = new Tffactorptosv;
        QPointer<Tffactorptosv> fv(f);
        f->show();
        ClientDataSet &ds = f->core().ds();
        f->core().nuevo();
        ds.edit();
        ds.setValue("COPU_COD", "ZZ");
        ds.setValue("COPU_FACTOR", 1);
        ds.post();
        f->core().nuevo();
        ds.edit();
        ds.setValue("COPU_COD", "FV"); // already stored: the save is refused
        ds.post();
        f->Grabar();
        QVERIFY(fv);
        QVERIFY(f->isVisible());
        QCOMPARE(uno("SELECT COUNT(*) FROM COMISIONES_PUNTOS WHERE COPU_COD = 'ZZ'").toInt(), 0);
        Ventanas::cierre(f);
    }
};

QTEST_MAIN(TstPuntos)
#include "tst_puntos.moc"
