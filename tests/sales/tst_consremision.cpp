// The customer-remission consult on the demo remissions: opening through the hand-over, the
// registration line, lot expiry, the annulled one; F11 into vouchers balanced in both books and a
// second F11 opening the voucher, errors under type 32; "Replica Inv" into a stock company made
// by the test, once, with its 60-character concept, nothing without a stock movement, and an
// unreachable company queued; the print rows of a remission, of its pending delivery and of a
// return of part of it.

#include "tests/support/entorno.h"
#include "accounting/dmcnt.h"
#include "catalog/errreplica.h"
#include "catalog/replica.h"
#include "invoicing/dmfact.h"
#include "sales/consremision.h"
#include "sales/ui/consremision.h"
#include "platform/dbgrid.h"
#include "shell/dm.h"
#include "platform/windowregistry.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <QtTest>
#include <utility>

class TstConsRemision : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmfact> fact;
    QStringList abiertas;

    QVariant uno(const QString &s, const QVariantList &p = {}) { return dm->Velmora.scalar(s, p); }
    // Leaves the id in the hand-over and opens a consult from it. Every result but Abierta becomes
    // a null pointer, so callers check the pointer first and find the reason in the recorded
    // dialogs.
    std::unique_ptr<TConsRemision> abra(const QString &id)
    {
        fact->id_remision() = id;
        auto c = std::make_unique<TConsRemision>();
        if (c->abra() != TConsRemision::Apertura::Abierta) return nullptr;
        return c;
    }
    // Sums debits and credits of the vouchers that refer to this remission, in the ordinary book
    // or the NIIF one. Without a voucher COALESCE gives 0 and 0, which would pass as balanced, so
    // the caller must also compare the amount.
    QPair<double, double> libro(qint64 id, bool niif)
    {
        const QVariantList f = dm->Velmora.selectRow(
            QStringLiteral("SELECT COALESCE(SUM(D.CODE_DEBITO), 0), COALESCE(SUM(D.CODE_CREDITO), 0) FROM %1 D JOIN "
                           "COMPROBANTE_ENCABEZADO E ON E.ENCO_CONSEC = D.ENCO_CONSEC WHERE E.ENCO_TIPOREF = 32 AND E.ENCO_IDREF = ?")
                .arg(niif ? QStringLiteral("COMPROBANTE_DETALLE_NIIF") : QStringLiteral("COMPROBANTE_DETALLE")),
            {id});
        return {f.value(0).toDouble(), f.value(1).toDouble()};
    }

private slots:
    void initTestCase()
    {
        // Company 02 is named before the environment is opened; replica() later connects to its
        // database as the stock company.
        copias_compania = {QStringLiteral("02")};
        abra_entorno(10, true);
        fact = std::make_unique<Tfdmfact>();
        for (const char *clase : {"TFExistencias", "TFBuscarti"})
            WindowRegistry::instance().add(clase, [this, clase](QWidget *) -> QWidget * {
                // The date is emptied as it is read, so one double click cannot lend its date to
                // the next note. With neither article nor date, trimming leaves the bare class
                // name.
                abiertas << (QLatin1String(clase) + QLatin1Char(' ') + fdm->articulo_consulta + QLatin1Char(' ') +
                             std::exchange(fdm->fecha_existencia, {})).trimmed();
                return nullptr;
            });
        for (const char *clase : {"Tfimprremision", "Tfedtmovimien"})
            WindowRegistry::instance().add(clase, [this, clase](QWidget *) -> QWidget * {
                // Notes the id that the hand-over holds for document type 32, which shows that the
                // right remission reached the print or the voucher editor.
                abiertas << QLatin1String(clase) + QLatin1Char(' ') + TipoDocumento::tome_id(32);
                return nullptr;
            });
    }
    void cleanupTestCase()
    {
        // The module was made after the environment was opened, so it is released before the
        // environment closes.
        fact.reset();
        cierre_entorno();
    }
    // Runs before every test slot. The exact comparisons of dialog texts depend on it, since they
    // must see only what the current slot caused.
    void init() { limpie_dialogos(); }

    void apertura()
    {
        auto c = abra(QStringLiteral("32001"));
        QVERIFY(c);
        // The opening takes the id and leaves the hand-over empty, so a later opening cannot pick
        // up this remission by mistake.
        QCOMPARE(fact->id_remision(), QString());
        QVERIFY2(c->auditoria().startsWith(QStringLiteral("ID:32001 Registro: ")), qPrintable(c->auditoria()));
        QCOMPARE(c->lineas.recordCount(), 3);
        // Goods of 782000 and tax of 119500 add up to 901500, the total that impresiones() expects
        // on the printed rows of the same remission.
        QCOMPARE(c->suma_mercancia(), 782000.0);
        QCOMPARE(c->suma_iva(), 119500.0);
        QCOMPARE(c->vence_lote(0), QDate(2027, 3, 31));
        // A line without a lot expiry gives a null date, not an error.
        QCOMPARE(c->vence_lote(1), QDate());
        QCOMPARE(c->archivo_grilla(), QStringLiteral("remisionRM0000001"));
        QVERIFY(!c->anulado());
        // F2 hands the remission to its print.
        QVERIFY(c->prepare_impresion());
        QCOMPARE(fact->remision_imprimir(), QStringLiteral("32001"));
        // The accessor returns a reference, and no print window has consumed the id here, so the
        // test empties it itself.
        fact->remision_imprimir().clear();

        // The annulled one: its reason, and never a copy to the stock company.
        configure("INVENTARIO", "EXISTENCIAS", "REPLICAR MOVIMIENTOS DE INVENTARIO EN COMPANIA DE EXISTENCIAS", QStringLiteral("SI"));
        // Copying is already switched on when this remission is opened, so the false value below
        // comes from the annulment and not from the setting.
        auto a = abra(QStringLiteral("32002"));
        QVERIFY(a && a->anulado());
        QVERIFY2(a->razon().startsWith(QStringLiteral("DIRECCION DE ENTREGA ERRADA")), qPrintable(a->razon()));
        QVERIFY(!a->ajustes().replicar);
        QCOMPARE(a->replique_inventario(), TConsRemision::Replica::Deshabilitada);
        // The counterpart: under the same setting, a remission that is not annulled does allow
        // copying.
        QVERIFY(abra(QStringLiteral("32001"))->ajustes().replicar);
        configure("INVENTARIO", "EXISTENCIAS", "REPLICAR MOVIMIENTOS DE INVENTARIO EN COMPANIA DE EXISTENCIAS", QStringLiteral("NO"));

        // An unknown remission, with the message as the users know it.
        QVERIFY(!abra(QStringLiteral("999999")));
        // The list must hold this text alone, so the earlier openings in this slot are also shown
        // to have raised no dialog.
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("No se encontró la resmisión a consultar")});
        // A failed opening consumes the id as well.
        QCOMPARE(fact->id_remision(), QString());
    }

    // The window offscreen: its header and lines, F2 into the print, the boxes by their keys,
    // "Replica Inv" only for a remission that is not annulled when copying is on.
    void ventana()
    {
        configure(QStringLiteral("INVENTARIO"), QStringLiteral("EXISTENCIAS"),
                  QStringLiteral("REPLICAR MOVIMIENTOS DE INVENTARIO EN COMPANIA DE EXISTENCIAS"), QStringLiteral("SI"));
        // The current values of this setting and the next are kept so that the end of the slot can
        // put them back.
        const QString descripcion = fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"),
                                                       QStringLiteral("PERMITIR RENGLONES DE DESCRIPCION ADICIONALES"));
        const QString bodega = fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"),
                                                  QStringLiteral("PERMITIR CAMBIAR BODEGA POR ITEM"));
        configure(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"), QStringLiteral("PERMITIR RENGLONES DE DESCRIPCION ADICIONALES"),
                  QStringLiteral("SI"));
        configure(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"), QStringLiteral("PERMITIR CAMBIAR BODEGA POR ITEM"),
                  QStringLiteral("SI"));
        // The window has no id parameter: its constructor opens whatever remission the hand-over
        // names, so this must be set first.
        fact->id_remision() = QStringLiteral("32001");
        Tfconsremision w;
        QVERIFY(w.abierta());
        QCOMPARE(fact->id_remision(), QString());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Consulta de remisiones a clientes"));
        QVERIFY(w.lAuditoria->text().startsWith(QStringLiteral("ID:32001 Registro: ")));
        QCOMPARE(w.grilla->property("nombre_archivo").toString(), QStringLiteral("remisionRM0000001"));
        QCOMPARE(w.lVence->text(), QStringLiteral("Vence lote: 2027/03/31"));
        // The box shows the stored value but is disabled, because a consult does not let the user
        // change it.
        QVERIFY(w.kFlete->isChecked() && !w.kFlete->isEnabled());
        QVERIFY(!w.kImptos->isChecked());
        QVERIFY(w.bReplica->isVisible());
        abiertas.clear();
        QTest::keyClick(&w, Qt::Key_F2);
        QCOMPARE(abiertas, QStringList{QStringLiteral("Tfimprremision 32001")});
        // Double clicks on the lines: description and warehouse give the stock of the line's
        // article at the remission's date, the article column the search, the others nothing.
        const QByteArray existencias =
            "TFExistencias A000001 " + w.consulta()->fecha().toString(QStringLiteral("yyyy/MM/dd")).toLatin1();
        // Each case pairs a column header with the note expected from a double click; a null
        // pointer means that nothing may open. The pointers into existencias stay valid because
        // that byte array outlives the loop.
        const struct
        {
            const char *columna, *abre;
        } clics[] = {{"Descripción", existencias.constData()}, {"Bod.", existencias.constData()},
                     {"Artículo", "TFBuscarti"}, {"Cantidad", nullptr}};
        for (const auto &k : clics) {
            // The column is looked up by its header text, so the test does not depend on column
            // order. If no header matches, col stays -1 and the check below fails with the name of
            // the column.
            int col = -1;
            for (int i = 0; i < w.grilla->model()->columnCount(); ++i)
                if (w.grilla->model()->headerData(i, Qt::Horizontal).toString() == QString::fromUtf8(k.columna)) col = i;
            QVERIFY2(col >= 0, k.columna);
            abiertas.clear();
            // Without this, the article from an earlier click would appear in the TFBuscarti note,
            // which is expected to be the bare class name.
            fdm->articulo_consulta.clear();
            // The signal is emitted directly, so the cell need not be scrolled into view or hit by
            // a mouse position.
            emit w.grilla->doubleClicked(w.grilla->model()->index(0, col));
            // value(0) gives an empty string when nothing was noted, which is what the "Cantidad"
            // case expects.
            QCOMPARE(abiertas.value(0).trimmed(), k.abre ? QString::fromUtf8(k.abre) : QString());
        }
        // After F5, Esc must leave the window itself open.
        QTest::keyClick(&w, Qt::Key_F5);
        QVERIFY(w.findChildren<QFrame *>().size() > 0);
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(w.isVisible());

        fact->id_remision() = QStringLiteral("32002");
        Tfconsremision a;
        a.show();
        QVERIFY(QTest::qWaitForWindowExposed(&a));
        QVERIFY(!a.bReplica->isVisible());
        // The mark is searched among all labels by its text, and it must be visible: a hidden
        // label with the same text does not count.
        bool anulada = false;
        for (QLabel *l : a.findChildren<QLabel *>()) anulada = anulada || (l->isVisible() && l->text() == QStringLiteral("ANULADA"));
        QVERIFY(anulada);
        configure(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"), QStringLiteral("PERMITIR RENGLONES DE DESCRIPCION ADICIONALES"),
                  descripcion);
        configure(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"), QStringLiteral("PERMITIR CAMBIAR BODEGA POR ITEM"), bodega);
        configure(QStringLiteral("INVENTARIO"), QStringLiteral("EXISTENCIAS"),
                  QStringLiteral("REPLICAR MOVIMIENTOS DE INVENTARIO EN COMPANIA DE EXISTENCIAS"), QStringLiteral("NO"));
    }

    // F11 writes a voucher balanced in both books at the lines' cost and shows it; the second
    // F11 opens it; an annulled remission is not posted; posting errors stay under type 32.
    void contabilidad()
    {
        auto c = abra(QStringLiteral("32001"));
        QVERIFY(c);
        // The first call posts the voucher, and its number then waits in comprobante_editar for
        // the voucher editor.
        QCOMPARE(c->contabilice(), Tcontabilizacion::Accion::Comprobante);
        QVERIFY2(dialogs->texts().isEmpty(), qPrintable(dialogs->texts().join(QLatin1Char('|'))));
        const QString consec = uno(QStringLiteral("SELECT MAX(ENCO_CONSEC) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 32 AND "
                                                  "ENCO_IDREF = 32001")).toString();
        QCOMPARE(fdmcnt->comprobante_editar, consec);
        // The same check runs on the ordinary book and then on the NIIF book.
        for (bool niif : {false, true}) {
            const auto [db, cr] = libro(32001, niif);
            QCOMPARE(db, cr);
            // Quantity times cost: 360000 + 70000 + 48000 = 478000, well below the sale value of
            // 782000. Comparing with this amount also keeps two empty books from passing as
            // balanced.
            QCOMPARE(db, 4 * 90000.0 + 10 * 7000.0 + 6 * 8000.0);
        }
        // Emptied so that the second call has to set the number itself; the same number and a
        // count of 1 then show that nothing was posted twice.
        fdmcnt->comprobante_editar.clear();
        QCOMPARE(c->contabilice(), Tcontabilizacion::Accion::Comprobante);
        QCOMPARE(fdmcnt->comprobante_editar, consec);
        QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 32 AND ENCO_IDREF = 32001")).toInt(), 1);
        fdmcnt->comprobante_editar.clear();

        QCOMPARE(abra(QStringLiteral("32002"))->contabilice(), Tcontabilizacion::Accion::Nada);

        // An account the chart lacks: the list under 32, nothing under other types.
        sql(QStringLiteral("UPDATE INTERFAZ_VENTAS SET INVE_CTACOSTO = '999999' WHERE INVE_ID = 4"));
        sql(QStringLiteral("UPDATE GRUPO SET GRUP_CTACOSTOS = NULL"));
        limpie_dialogos();
        // Posts remission 32003 directly through the module, because 32001 already has its
        // voucher. A result above zero reports errors, which must appear in one dialog and in
        // ERRORES under type 32.
        QVERIFY(fdmfact->contabilice_remiclie(32003, 4, QDate::currentDate()) > 0);
        QCOMPARE(dialogs->texts().size(), 1);
        QVERIFY2(dialogs->texts().first().contains(QStringLiteral("999999")), qPrintable(dialogs->texts().first()));
        QVERIFY(uno(QStringLiteral("SELECT COUNT(*) FROM ERRORES WHERE ERRO_TIPODOC = 32 AND ERRO_IDDOC = 32003")).toInt() > 0);
        sql(QStringLiteral("UPDATE INTERFAZ_VENTAS SET INVE_CTACOSTO = '613505' WHERE INVE_ID = 4"));
    }

    // "Replica Inv": nothing without a stock movement, then the exit once under a new id, its
    // concept cut at 60; an unreachable company queued with 'R' and reported.
    void replica()
    {
        configure("INVENTARIO", "EXISTENCIAS", "REPLICAR MOVIMIENTOS DE INVENTARIO EN COMPANIA DE EXISTENCIAS", QStringLiteral("SI"));
        configure("INVENTARIO", "EXISTENCIAS", "CODIGO COMPANIA CONSULTA EXISTENCIAS", QStringLiteral("02"));
        configure("INVENTARIO", "ARTICULOS", "NOMBRE DE USUARIO PARA REPLICACION DE ARTICULOS", QStringLiteral("SYSDBA"));
        configure("INVENTARIO", "ARTICULOS", "CLAVE DE USUARIO PARA REPLICACION DE ARTICULOS", QStringLiteral("masterkey"));
        // The name has 59 characters and the prefix "RV No.RM0000001-" has 16, so the concept
        // would be 75 long and has to be cut.
        sql(QStringLiteral("UPDATE REMISIONES_VENTA SET REVT_NOMTERC = 'DEPOSITO DEMO PEDIDOS S.A.S. SUCURSAL ZONA INDUSTRIAL NORTE' "
                           "WHERE REVT_ID = 32001"));
        // With its stock movements removed, the remission has nothing to copy, and the attempt
        // must end silently as SinMovimiento.
        sql(QStringLiteral("DELETE FROM MOVIMIENTO_ARTICULO WHERE MVAR_TIPODOC = 32 AND MVAR_IDREF = 32001"));
        auto c = abra(QStringLiteral("32001"));
        QVERIFY(c);
        QCOMPARE(c->replique_inventario(), TConsRemision::Replica::SinMovimiento);
        QVERIFY(dialogs->texts().isEmpty());
        // One movement row is enough to allow the copy. It covers only the second line, yet all
        // three lines of the remission are expected in the copy.
        sql(QStringLiteral("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, LOTE_NRO, MVAR_FECHA, MVAR_TIPODOC, MVAR_IDREF, "
                           "MVAR_ITEM, MVAR_CANT) VALUES ('A000002', '01', '', CURRENT_DATE, 32, 32001, 2, -10)"));
        // A separate connection to the stock company. It is closed while the copy runs and opened
        // again afterwards, so the checks read what was really stored there.
        FbConnection otra(QStringLiteral("otra"));
        otra.setDatabase(env->companyDb(QStringLiteral("02")));
        otra.setUser(QStringLiteral("SYSDBA"));
        otra.setPassword(QStringLiteral("masterkey"));
        otra.connect();
        // The highest id before the copy, or 0 in an empty table; the copied exit must get a
        // higher one.
        const int antes = otra.scalar(QStringLiteral("SELECT COALESCE(MAX(SALI_ID), 0) FROM SALIDAS")).toInt();
        otra.disconnect();
        const TConsRemision::Replica hecha = c->replique_inventario();
        QVERIFY2(hecha == TConsRemision::Replica::Copiada, qPrintable(dialogs->texts().join(QLatin1Char('|'))));
        // The second attempt finds the earlier copy and adds nothing, as the count of 1 below
        // confirms.
        QCOMPARE(c->replique_inventario(), TConsRemision::Replica::Existente);
        QVERIFY2(dialogs->texts().isEmpty(), qPrintable(dialogs->texts().join(QLatin1Char('|'))));
        otra.connect();
        // The MIN calls let one row carry both the count and the column values; with a single exit
        // they are simply its values.
        const QVariantList s = otra.selectRow(QStringLiteral(
            "SELECT COUNT(*), MIN(SALI_ID), MIN(SALI_CONC), MIN(TIDO_COD), MIN(SALI_NUMERO), MIN(SALI_REFER), MIN(PREF_PRE) "
            "FROM SALIDAS WHERE SALI_TIPOREF = 32 AND SALI_IDREF = 32001"));
        QCOMPARE(s.value(0).toInt(), 1);
        QVERIFY(s.value(1).toInt() > antes);
        // The cut keeps 44 characters of the name after the 16 of the prefix, so the concept ends
        // in "ZONA I".
        const QString concepto = QStringLiteral("RV No.RM0000001-DEPOSITO DEMO PEDIDOS S.A.S. SUCURSAL ZONA INDUSTRIAL NORTE").left(60);
        QCOMPARE(s.value(2).toString(), concepto);
        QCOMPARE(s.value(2).toString().size(), 60);
        QCOMPARE(s.value(3).toInt(), 12);
        QCOMPARE(s.value(4).toString(), QStringLiteral("0000001"));
        QCOMPARE(s.value(5).toString(), QStringLiteral("RM0000001"));
        QCOMPARE(s.value(6).toString(), QStringLiteral("RM"));
        const QVariantList l = otra.selectRow(QStringLiteral("SELECT COUNT(*), SUM(SADE_CANT) FROM SALIDAS_DETALLE WHERE SALI_ID = ?"),
                                              {s.value(1)});
        QCOMPARE(l.value(0).toInt(), 3);
        // The quantities 4, 10 and 6 arrive as positive numbers in the exit, although the stock
        // movement above is stored as -10.
        QCOMPARE(l.value(1).toDouble(), 20.0);
        otra.disconnect();

        // A server and path in the setting are the whole database text; unreachable: queued.
        const QString inalcanzable = QStringLiteral("127.0.0.1/1:/no/existe/velmora.fdb");
        configure("INVENTARIO", "EXISTENCIAS", "CODIGO COMPANIA CONSULTA EXISTENCIAS", inalcanzable);
        // The consult was opened while the setting still named company 02, so this result shows
        // that the target is read at each copy and not kept from the opening.
        QCOMPARE(c->replique_inventario(), TConsRemision::Replica::Encolada);
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("No se pudo entablar la conexión con ") + inalcanzable});
        const QVariantList q = dm->Velmora.selectRow(QStringLiteral(
            "SELECT RPAE_ID, ARTI_COD, RPAE_CIA, RPAE_TIPO, RPAE_SERVIDOR FROM REPLICA_ARTICULO_ESTADO WHERE RPAE_TIPO = 'R'"));
        // For a queued remission, ARTI_COD holds prefix and number instead of an article code, and
        // RPAE_ID holds the remission id.
        QCOMPARE(q, (QVariantList{32001, QStringLiteral("RM0000001"), QStringLiteral("INV"), QStringLiteral("R"), inalcanzable}));

        // The retry of the queued row: refused while the company is unreachable; once the row
        // names the stock company again, the remission is copied there anew and the row is done.
        otra.connect();
        // The first copy must go, or the retry would find it already there. Lines are deleted
        // before their header, so none is left without one.
        otra.execute(QStringLiteral("DELETE FROM SALIDAS_DETALLE WHERE SALI_ID = ?"), {s.value(1)});
        otra.execute(QStringLiteral("DELETE FROM SALIDAS WHERE SALI_ID = ?"), {s.value(1)});
        otra.disconnect();
        // Reads the queued row anew at each call, so the second retry sees the changed server. The
        // columns are selected in the order of the FilaCola fields.
        const auto fila = [this] {
            const QVariantList r = dm->Velmora.selectRow(QStringLiteral(
                "SELECT RPAE_CONS, RPAE_ID, ARTI_COD, RPAE_CIA, RPAE_TIPO, RPAE_SERVIDOR FROM REPLICA_ARTICULO_ESTADO WHERE RPAE_TIPO = 'R'"));
            return TReplica::FilaCola{r.value(0).toLongLong(), r.value(1).toLongLong(), r.value(2).toString(), r.value(3).toString(),
                                      r.value(4).toString(), r.value(5).toString()};
        };
        dialogs->clear();
        QCOMPARE(TErrreplica::reintente(fila(), {}), TErrreplica::Resultado::SinConexion);
        // Only the row is corrected; the setting still names the unreachable database. The success
        // below therefore shows that the retry connects to the server stored in the row.
        sql(QStringLiteral("UPDATE REPLICA_ARTICULO_ESTADO SET RPAE_SERVIDOR = '%1' WHERE RPAE_TIPO = 'R'")
                .arg(env->companyDb(QStringLiteral("02"))));
        QCOMPARE(TErrreplica::reintente(fila(), {}), TErrreplica::Resultado::Copiado);
        otra.connect();
        QCOMPARE(otra.scalar(QStringLiteral("SELECT COUNT(*) FROM SALIDAS WHERE SALI_TIPOREF = 32 AND SALI_IDREF = 32001")).toInt(), 1);
        QCOMPARE(otra.scalar(QStringLiteral("SELECT MIN(SALI_CONC) FROM SALIDAS WHERE SALI_TIPOREF = 32 AND SALI_IDREF = 32001"))
                     .toString(),
                 concepto);
        otra.disconnect();
        // A finished row stays in the queue table, marked 'S', instead of being deleted.
        QCOMPARE(uno(QStringLiteral("SELECT RPAE_OK FROM REPLICA_ARTICULO_ESTADO WHERE RPAE_TIPO = 'R'")).toString(), QStringLiteral("S"));
        configure("INVENTARIO", "EXISTENCIAS", "REPLICAR MOVIMIENTOS DE INVENTARIO EN COMPANIA DE EXISTENCIAS", QStringLiteral("NO"));
    }

    // The print rows: header and totals on every line, the vehicle; the pending delivery at the
    // remission's date keeps every line, the balance only drops what nothing is pending of.
    void impresiones()
    {
        const auto r = dm->Velmora.select(QStringLiteral("SELECT ITEM, NUMITEMS, TOTALFAC, SUMA2, SUMA1, SUMAEX, VEHICULO, VLOTE, "
                                                         "PAGTOTAL FROM IMPR_REMISION(32001)"));
        QCOMPARE(r.size(), 3);
        // The procedure repeats header data and totals on every line. The three bases, 600000 +
        // 110000 + 72000, make the goods of 782000, and with the tax of 119500 they give 901500.
        for (const auto &f : r) {
            QCOMPARE(f[1].toInt(), 3);
            QCOMPARE(f[2].toDouble(), 901500.0);
            QCOMPARE(f[3].toDouble(), 600000.0);
            QCOMPARE(f[4].toDouble(), 110000.0);
            QCOMPARE(f[5].toDouble(), 72000.0); // the excluded line
            QCOMPARE(f[6].toString(), QStringLiteral("VH-001"));
            QCOMPARE(f[8].toInt(), 1);
        }
        QCOMPARE(r[0][7].toDate(), QDate(2027, 3, 31));
        QCOMPARE(uno(QStringLiteral("SELECT TERC_NOM FROM VEHICULOS V, TERCEROS T WHERE T.TERC_NIT = V.VEHI_CONDUCTOR AND VEHI_COD = 'VH-001'"))
                     .toString(),
                 QStringLiteral("TRANSPORTES LA MONTAÑA S.A."));

        // The date of remission 32003 is the cut-off for the cases that name no date of their own.
        const QString fecha = uno(QStringLiteral("SELECT REVT_FECHA FROM REMISIONES_VENTA WHERE REVT_ID = 32003")).toDate().toString(QStringLiteral("yyyy/MM/dd"));
        // Confirms what the cases rest on: remission 32003 is recorded as a delivery against
        // pending document 40001.
        QCOMPARE(uno(QStringLiteral("SELECT MAX(COFA_IDORI) FROM CONSOLIDADO_FALTANTES WHERE COFA_TIPOORI = 40 AND COFA_TIPODES = 32 "
                                    "AND COFA_IDDES = 32003 AND COFA_CANTCR <> 0")).toInt(), 40001);
        // At the remission's date 3 units of the first line and none of the second are pending,
        // worth 450000. In 2000, before the delivery, 5 and 3 were pending: 750000 + 36000 =
        // 786000. The filter drops the zero line but leaves the sum as it was.
        const struct
        {
            const char *fecha, *filtro;
            QList<double> pendientes;
            double suma;
        } casos[] = {
            {"", "", {3, 0}, 3 * 150000.0},
            {"", " where cantpend <> 0", {3}, 3 * 150000.0},
            {"2000/01/01", "", {5, 3}, 5 * 150000.0 + 3 * 12000.0},
        };
        for (const auto &k : casos) {
            // An empty date in the case selects the remission's own date.
            const QString corte = *k.fecha ? QLatin1String(k.fecha) : fecha;
            const auto p = dm->Velmora.select(QStringLiteral("select CANTPEND, SUMAPEND, PREF || NUMERO from impr_pendiente(40001, '%1')%2")
                                                  .arg(corte, QLatin1String(k.filtro)));
            QList<double> pend;
            for (const auto &f : p) {
                pend << f[0].toDouble();
                QCOMPARE(f[1].toDouble(), k.suma);
                QCOMPARE(f[2].toString(), QStringLiteral("PE000001"));
            }
            // Compares the whole list, so the number of lines and their order count too.
            QCOMPARE(pend, k.pendientes);
        }
    }
    // The print rows of a return of part of a remission: the remission it undoes by its id, the
    // referenced invoice's code and date, and every amount in the foreign currency when asked.
    void devolucion()
    {
        // The code and date are read from the invoice itself, so the test does not repeat demo
        // values that the print must match.
        const QVariantList fac = dm->Velmora.selectRow(QStringLiteral(
            "SELECT FACT_CUFE, CAST(FACT_FECHADIAN AS DATE) FROM FACTURAS WHERE FACT_ID = 101"));
        // With "S" the expected amounts are divided by 4000: the total of 178500 becomes 44.625
        // and the base of 150000 becomes 37.5. With "N" the divisor is 1 and they stay as stored.
        const struct
        {
            const char *moneda;
            double tasa;
        } casos[] = {{"N", 1}, {"S", 4000}};
        for (const auto &k : casos) {
            const auto r = dm->Velmora.select(
                QStringLiteral("select PREF || NUMERO, REMISION, NIT, VENDEDOR, TOTAL, TOTALFAC, IVAMONTO, SUMA2, IVA2, "
                               "PRUNIT, CUFE, FECFACDIAN, MOTIVO, NUMITEMS, ITEM, SUBTOTIT from impr_devolucion(33001, '%1')")
                    .arg(QLatin1String(k.moneda)));
            QCOMPARE(r.size(), 1);
            const auto &f = r[0];
            QCOMPARE(f[0].toString(), QStringLiteral("DV000001"));
            QCOMPARE(f[1].toString(), QStringLiteral("RM0000001"));
            QCOMPARE(f[2].toString(), QStringLiteral("901555222"));
            QCOMPARE(f[3].toInt(), 1);
            QCOMPARE(f[4].toDouble(), 178500 / k.tasa);
            QCOMPARE(f[5].toDouble(), 178500 / k.tasa);
            QCOMPARE(f[6].toDouble(), 28500 / k.tasa);
            QCOMPARE(f[7].toDouble(), 150000 / k.tasa);
            QCOMPARE(f[8].toDouble(), 28500 / k.tasa);
            QCOMPARE(f[9].toDouble(), 150000 / k.tasa);
            QCOMPARE(f[10].toString(), fac.value(0).toString());
            QCOMPARE(f[11].toDate(), fac.value(1).toDate());
            QCOMPARE(f[12].toString(), QStringLiteral("PRODUCTO AVERIADO"));
            QCOMPARE(f[13].toInt(), 1);
            QCOMPARE(f[14].toInt(), 1);
            QCOMPARE(f[15].toDouble(), 150000 / k.tasa);
        }
        // Guards the comparison in the loop, where an empty code on both sides would also have
        // matched.
        QVERIFY(!fac.value(0).toString().isEmpty());
        // A return of no remission names none; one without lines gives its header once.
        dm->Velmora.execute(QStringLiteral("INSERT INTO DEVOLUCIONES_VENTAS (DEVT_ID, PREF_PRE, DEVT_NUMERO, TERC_NIT, DEVT_TOTAL) "
                                        "VALUES (33999, 'DV', '000999', '901555222', 0)"));
        const auto v = dm->Velmora.select(QStringLiteral("select REMISION, ITEM, NUMITEMS from impr_devolucion(33999, 'N')"));
        // The temporary return is deleted before the checks, because a failed check leaves the
        // slot at once and would leave the row behind.
        dm->Velmora.execute(QStringLiteral("DELETE FROM DEVOLUCIONES_VENTAS WHERE DEVT_ID = 33999"));
        QCOMPARE(v.size(), 1);
        QVERIFY(v[0][0].toString().isEmpty());
        // The single row carries the header only: no item number, and a line count of 0.
        QVERIFY(v[0][1].isNull());
        QCOMPARE(v[0][2].toInt(), 0);
    }
};

// Builds the program's main function and runs the slots in the order of their declaration. Since
// the class is declared in a .cpp file, its generated meta-object code has to be included after
// it.
QTEST_MAIN(TstConsRemision)
#include "tst_consremision.moc"
