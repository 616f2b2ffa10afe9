// Purchase and payables documents consulted and posted: the postings into balanced vouchers of
// both books and their errors, the interface choice, the payables lookups, the consult windows'
// figures and keys, and the purchases of one article.

#include "tests/support/entorno.h"
#include "invoicing/dmfact.h"
#include "payables/dmcxp.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "shell/tipodocumento.h"
#include "purchases/dmcmp.h"
#include "purchases/ui/cmpxarti.h"
#include "purchases/ui/consultacompra.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

class TstCompras : public QObject, public EntornoDemo
{
    Q_OBJECT

    std::unique_ptr<Tfdmfact> fact;
    std::unique_ptr<Tfdmcmp> cmp;
    std::unique_ptr<Tfdmcxp> cxp;
    QStringList abiertas; // windows the consults opened, with the id each took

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

private slots:
    void init()
    {
        abra_entorno(10, true);
        fact = std::make_unique<Tfdmfact>();
        cmp = std::make_unique<Tfdmcmp>();
        cxp = std::make_unique<Tfdmcxp>();
        Tcontabilizacion::revisar = nullptr;
        Tcontabilizacion::preguntar_interfaz = nullptr;
        limpie_dialogos();
        abiertas.clear();
        // The labels take the invoice from their hand-over, the print from its kind's slot.
        WindowRegistry::instance().add("Tfimprarticulo", [this](QWidget *) -> QWidget * {
            abiertas << "Tfimprarticulo " + fdmart->id_rotulos.take(21);
            return nullptr;
        });
        // The print sends the support document and stores its code, as the real one does.
        WindowRegistry::instance().add("Tfimprfacturac", [this](QWidget *) -> QWidget * {
            const QString id = TipoDocumento::tome_id(21);
            abiertas << "Tfimprfacturac " + id;
            dm->Velmora.execute(QStringLiteral("UPDATE FACTURAS_COMPRA SET FACO_NRONDE = 'cuds-enviado' WHERE FACO_ID = ?"), {id});
            return nullptr;
        });
    }
    void cleanup()
    {
        cxp.reset();
        cmp.reset();
        fact.reset();
        cierre_entorno();
    }

    // Each consult's F11 posts its document into a voucher balanced in both books, and a second
    // F11 opens that voucher in the editor; the demo's invoice 1 is posted already.
    // Every purchase in the demo's stock ledger is a purchase invoice the consult opens.
    void movimientosConFactura()
    {
        const auto ids = fdm->Velmora.select(QStringLiteral("SELECT DISTINCT MVAR_IDREF FROM MOVIMIENTO_ARTICULO WHERE MVAR_TIPODOC = 21"));
        QVERIFY(!ids.isEmpty());
        for (const auto &i : ids) {
            TConsultaCompra c(TConsultaCompra::factura());
            QCOMPARE(c.abra(i[0].toLongLong()), TConsultaCompra::Apertura::Abierta);
            QCOMPARE(c.lineas.recordCount(),
                     fdm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM FACTURAS_COMPRAS_DETALLE WHERE FACO_ID = ?"), {i[0]}).toInt());
        }
    }

    void contabiliza_y_abre_comprobante_data()
    {
        QTest::addColumn<int>("cual"); // 0 invoice, 1 return, 2 credit note, 3 debit note
        QTest::addColumn<qint64>("id");
        QTest::addColumn<double>("valor");
        QTest::newRow("factura 3") << 0 << qint64(3) << 2380.0;
        QTest::newRow("devolucion 1") << 1 << qint64(1) << 1190.0;
        QTest::newRow("descuento 1") << 2 << qint64(1) << 1190.0;
        QTest::newRow("cargo 1") << 3 << qint64(1) << 1071.0;
    }
    void contabiliza_y_abre_comprobante()
    {
        QFETCH(int, cual);
        QFETCH(qint64, id);
        QFETCH(double, valor);
        const TConsultaCompra::Definicion *defs[] = {&TConsultaCompra::factura(), &TConsultaCompra::devolucion(),
                                                     &TConsultaCompra::nota_credito(), &TConsultaCompra::nota_debito()};
        const TConsultaCompra::Definicion &def = *defs[cual];
        TConsultaCompra c(def);
        QCOMPARE(c.abra(id), TConsultaCompra::Apertura::Abierta);
        // The voucher just written opens in the editor at once.
        QCOMPARE(c.contabilice(), Tcontabilizacion::Accion::Comprobante);
        QVERIFY2(dialogs->texts().isEmpty(), qPrintable(dialogs->texts().join(QLatin1Char('|'))));
        QCOMPARE(fdmcnt->comprobante_editar,
                 fdm->Velmora.scalar(QStringLiteral("SELECT MAX(ENCO_CONSEC) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = ? "
                                                    "AND ENCO_IDREF = ?"),
                                     {def.tipo, id})
                     .toString());
        fdmcnt->comprobante_editar.clear();
        for (bool niif : {false, true}) {
            const auto [db, cr] = libro(def.tipo, int(id), niif);
            QCOMPARE(db, cr);
            QCOMPARE(db, valor);
        }
        QCOMPARE(c.contabilice(), Tcontabilizacion::Accion::Comprobante);
        QVERIFY(!fdmcnt->comprobante_editar.isEmpty());
        // The editor needs "CONTABILIDAD" 31 of a user who is not the administrator.
        fdmcnt->comprobante_editar.clear();
    }

    // Local errors are listed in the database's order after the "2649" heading, the posting id
    // still comes back and the NIIF step does not run; a year before the NIIF opening runs the
    // local step only; the remission's errors are kept under 24.
    void errores_y_ano_niif()
    {
        sql("UPDATE INTERFAZ_COMPRAS SET INCO_CTAIVA = '999999', INCO_CTAPAGAR = NULL WHERE INCO_ID = 1");
        sql("UPDATE GRUPO SET GRUP_CTAINVENT = '999998'");
        const int idcnt = cmp->contabilice_facturac(3, 1, QDate(2026, 3, 2));
        QVERIFY(idcnt > 0);
        QCOMPARE(dialogs->texts().size(), 1);
        const QString t = dialogs->texts().first();
        QVERIFY2(t.startsWith(QStringLiteral("Se presentaron los siguientes errores en la contabilización 2649: ")), qPrintable(t));
        QCOMPARE(t.count(QStringLiteral("CTA:")), 3);
        QVERIFY(t.indexOf(QStringLiteral("999999")) < t.indexOf(QStringLiteral("Cuentas por pagar")));
        QCOMPARE(uno("SELECT COUNT(*) FROM CONTABILIZACION_DET WHERE CNTB_ID = ? AND CNDE_ITEM >= 100000", {idcnt}).toInt(), 0);
        QVERIFY(fdm->mostrar_contabilizacion);

        limpie_dialogos();
        sql("UPDATE INTERFAZ_COMPRAS SET INCO_CTAIVA = '240810', INCO_CTAPAGAR = '220505' WHERE INCO_ID = 1");
        sql("UPDATE GRUPO SET GRUP_CTAINVENT = '143505'");
        configure("CONTABILIDAD", "GENERAL", "ANO BALANCE DE APERTURA NIIF", "2027");
        const int local = cmp->contabilice_facturac(3, 1, QDate(2026, 3, 2));
        QVERIFY(local > 0);
        QCOMPARE(uno("SELECT COUNT(*) FROM CONTABILIZACION_DET WHERE CNTB_ID = ? AND CNDE_ITEM >= 100000", {local}).toInt(), 0);
        configure("CONTABILIDAD", "GENERAL", "ANO BALANCE DE APERTURA NIIF", "2026");
        const int ambos = cmp->contabilice_facturac(3, 1, QDate(2026, 3, 2));
        QVERIFY(uno("SELECT COUNT(*) FROM CONTABILIZACION_DET WHERE CNTB_ID = ? AND CNDE_ITEM >= 100000", {ambos}).toInt() > 0);

        // A document that does not exist gives no row: 0 and no message.
        limpie_dialogos();
        QCOMPARE(cmp->contabilice_facturac(777, 1, QDate(2026, 3, 2)), 0);
        QVERIFY(!fdm->mostrar_contabilizacion);
        QVERIFY(dialogs->texts().isEmpty());

        sql("INSERT INTO REMISION_PROVEEDOR (REPR_ID, PREF_PRE, REPR_NUMERO, TERC_NIT, REPR_FECHA, REPR_TOTAL) "
            "VALUES (5, 'RP', '0000005', '900555111', '2026-03-03', 100)");
        QVERIFY(cmp->contabilice_remiprov(5, 99, QDate(2026, 3, 3)) == 0);
        QCOMPARE(uno("SELECT COUNT(*) FROM ERRORES WHERE ERRO_TIPODOC = 24 AND ERRO_IDDOC = 5").toInt(), 1);
        QCOMPARE(uno("SELECT COUNT(*) FROM ERRORES WHERE ERRO_TIPODOC = 22").toInt(), 0);
    }

    // Interfaces with 0, 1 and 2 rows and one of id 0.
    void interfaces()
    {
        QCOMPARE(cmp->abre_interfaz(21, QStringLiteral("ZZ"), true), 0);
        QVERIFY(dialogs->texts().first().contains(QStringLiteral("con prefijo ZZ. No podrá grabar hasta no definirla.")));
        limpie_dialogos();
        QCOMPARE(cmp->abre_interfaz(21, QStringLiteral("FC"), true), 1);
        QCOMPARE(cmp->abre_interfaz(21, QStringLiteral("FC"), false), 0);
        QVERIFY(dialogs->texts().isEmpty());
        sql("INSERT INTO INTERFAZ_COMPRAS (INCO_ID, TIDO_COD, PREF_PRE, INCO_NOMBRE, TICO_COD, PRCO_PREF) VALUES (0, 21, 'FC', 'MAL', 'CP', '01')");
        int ofrecidas = 0;
        Tcontabilizacion::preguntar_interfaz = [&](const Tcontabilizacion::Opciones &o) {
            ofrecidas = o.size();
            return o.first().first;
        };
        QCOMPARE(cmp->abre_interfaz(21, QStringLiteral("FC"), true), 0);
        QCOMPARE(ofrecidas, 2);
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("La interfaz contable para este documento es incorrecta (ID=0).")});
    }

    // The payables lookups: an advance's sign by its disbursement, NERROR 2's message, balances.
    void documentos_por_pagar()
    {
        Tfdmcxp::Documento d;
        QVERIFY(cxp->valide_doc_cxpagar(QStringLiteral("900555111"), 55, QStringLiteral("AP"), QStringLiteral("0000001"), QDate(2026, 3, 1), d));
        QCOMPARE(d.saldo, 500000.0);
        sql("UPDATE ANTICIPOS_PROVEEDOR SET EGRE_ID = 7 WHERE ANPR_ID = 1");
        QVERIFY(cxp->valide_doc_cxpagar(QStringLiteral("900555111"), 55, QStringLiteral("AP"), QStringLiteral("0000001"), QDate(2026, 3, 1), d));
        QCOMPARE(d.saldo, -500000.0);
        QCOMPARE(cxp->saldo_doc_cxpagar(55, 1, QDate(2026, 3, 1)), -500000.0);
        QVERIFY(!cxp->valide_doc_cxpagar(QStringLiteral("811044882"), 21, QStringLiteral("FC"), QStringLiteral("0000001"), QDate(2026, 3, 1), d));
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("El documento indicado pertenece a otro Cliente.")});
        QCOMPARE(d.id, 0);
        // Invoice 1 less its withholding and the credit note applied to it.
        QCOMPARE(cxp->id_doc(21, QStringLiteral("FC"), QStringLiteral("0000001"), QStringLiteral("900555111"), QDate(2026, 3, 1)), 1);
        QCOMPARE(cxp->saldo_doc, 1190000.0 - 25000.0 - 1190.0);
        QCOMPARE(cxp->rtfte_doc, 25000.0);
        QCOMPARE(cxp->saldo_doc_cxpagar(21, 3, QDate(2026, 3, 9)), 2380.0 - 1190.0);
        // The next day's cash disbursement CE0000001 paid the whole invoice after its return.
        QCOMPARE(cxp->saldo_doc_cxpagar(21, 3, QDate(2026, 3, 10)), 2380.0 - 1190.0 - 2380.0);
        QCOMPARE(cxp->id_doc(21, QStringLiteral("FC"), QStringLiteral("0000002"), QStringLiteral("900555111"), QDate(2026, 3, 1)), 0);
        QCOMPARE(cxp->nombre_copia(52, 1), QStringLiteral("ORIGINAL"));
    }

    // The invoice window: the negotiated-cost total of 2 units at 1,000.00 with 19 % outside the
    // price, the lot setting, F5 then F2 hiding the panel, an annulled invoice without F11.
    void ventana_factura()
    {
        configure("COMPRAS", "DOCUMENTOS", "MOSTRAR COLUMNA DE LOTE POR ITEM", "NO");
        fdmfact->id_factura_compra() = QStringLiteral("3");
        Tfconsfactcomp w;
        QVERIFY(w.abierta());
        QVERIFY(fdmfact->id_factura_compra().isEmpty());
        w.resize(1200, 700);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.grilla()->textoPie(QStringLiteral("TOTAL_COSTONEG")), QStringLiteral("2,380.00"));
        QCOMPARE(w.valor(QStringLiteral("Suma Mercancía:")), QStringLiteral("2,000.00"));
        QCOMPARE(w.valor(QStringLiteral("Neto a pagar:")), QStringLiteral("2,380.00"));
        int ocultas = 0;
        for (int c = 0; c < w.grilla()->model()->columnCount(); ++c) {
            const QString t = w.grilla()->model()->headerData(c, Qt::Horizontal).toString();
            if ((t == QLatin1String("Lote") || t == QLatin1String("Vence")) && w.grilla()->isColumnHidden(c)) ++ocultas;
        }
        QCOMPARE(ocultas, 2);
        QTest::keyClick(&w, Qt::Key_F5);
        QVERIFY(w.panel_linea()->isVisible());
        QVERIFY(w.panel_linea()->isAncestorOf(QApplication::focusWidget()));
        limpie_dialogos();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        QVERIFY(!w.panel_linea()->isVisible());
        QVERIFY(dialogs->texts().isEmpty()); // nothing printed
        QVERIFY(abiertas.isEmpty());
        foto(&w, QStringLiteral("consfactcomp.png"));
        // F2 prints through the kind's print window, F9 gives the labels: each takes the id once.
        QVERIFY(w.valor(QStringLiteral("CUDS:")) != QLatin1String("cuds-enviado"));
        QTest::keyClick(&w, Qt::Key_F2);
        // The code the print stored shows at once.
        QCOMPARE(w.valor(QStringLiteral("CUDS:")), QStringLiteral("cuds-enviado"));
        QTest::keyClick(&w, Qt::Key_F9);
        QCOMPARE(abiertas, (QStringList{"Tfimprfacturac 3", "Tfimprarticulo 3"}));
        QVERIFY(TipoDocumento::de(21).id().isEmpty() && fdmart->id_rotulos.isEmpty());

        // The lines' navigator inserts and deletes in memory only; a confirmed invoice only moves.
        {
            const auto boton = [](QWidget &v, const char *n) { return v.findChild<QToolButton *>(QString::fromUtf8(n)); };
            QVERIFY(boton(w, "Primero") && boton(w, "Insertar") && boton(w, "Eliminar") && boton(w, "Cancelar"));
            const int lineas = w.grilla()->model()->rowCount();
            const QVariant guardadas = fdm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM FACTURAS_COMPRAS_DETALLE WHERE FACO_ID = 3"));
            boton(w, "Insertar")->click();
            QCOMPARE(w.grilla()->model()->rowCount(), lineas + 1);
            boton(w, "Cancelar")->click();
            QCOMPARE(w.grilla()->model()->rowCount(), lineas);
            boton(w, "Primero")->click();
            boton(w, "Eliminar")->click();
            QCOMPARE(w.grilla()->model()->rowCount(), lineas - 1);
            QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM FACTURAS_COMPRAS_DETALLE WHERE FACO_ID = 3")), guardadas);
            sql("UPDATE FACTURAS_COMPRA SET FACO_CONFIRMA = 'S' WHERE FACO_ID = 3");
            fdmfact->id_factura_compra() = QStringLiteral("3");
            Tfconsfactcomp confirmada;
            QVERIFY(boton(confirmada, "Siguiente") && !boton(confirmada, "Insertar") && !boton(confirmada, "Eliminar"));
            sql("UPDATE FACTURAS_COMPRA SET FACO_CONFIRMA = 'N' WHERE FACO_ID = 3");
        }

        fdmfact->id_factura_compra() = QStringLiteral("2");
        Tfconsfactcomp anulada;
        QVERIFY(anulada.abierta());
        QVERIFY(!anulada.boton_contabilidad()->isEnabled());
        fdmfact->id_factura_compra() = QStringLiteral("9999");
        Tfconsfactcomp ninguna;
        QVERIFY(!ninguna.abierta());
        QVERIFY(dialogs->texts().contains(QStringLiteral("No se encontró la factura indicada.")));
    }

    // The notes' figures: the credit note's "Monto:" 950 while its total uses 1,000; the debit
    // note's 1,000 from 900 and four discounts; the CREE withholding on the date and the day before.
    void ventanas_notas()
    {
        sql("UPDATE NOTAS_CREDITO_PROVEEDOR SET NCPR_RTCREEM = 10 WHERE NCPR_ID = 1");
        configure("CARTERA", "SALDOS", "FECHA AUTORETENEDOR DE RETENCION CREE", "2026/02/20");
        fdmcxp->id_notacredito() = QStringLiteral("1");
        Tfnotascredito2 cr;
        QVERIFY(cr.abierta());
        QCOMPARE(cr.valor(QStringLiteral("Monto:")), QStringLiteral("950.00"));
        QCOMPARE(cr.valor(QStringLiteral("Total:")), QStringLiteral("1,190.00"));
        QCOMPARE(cr.valor(QStringLiteral("Neto:")), QStringLiteral("1,190.00"));
        QCOMPARE(cr.valor(QStringLiteral("Aplicar a factura:")).remove(QLatin1Char(' ')), QStringLiteral("FC0000001"));
        configure("CARTERA", "SALDOS", "FECHA AUTORETENEDOR DE RETENCION CREE", "2026/02/21");
        fdmcxp->id_notacredito() = QStringLiteral("1");
        Tfnotascredito2 antes;
        QCOMPARE(antes.valor(QStringLiteral("Neto:")), QStringLiteral("1,180.00"));
        cr.show();
        QTest::keyClick(&cr, Qt::Key_F5);
        QVERIFY(cr.bases_iva()->isVisible());
        foto(&cr, QStringLiteral("notascredito2.png"));

        sql("UPDATE NOTAS_DEBITO_PROVEEDOR SET NDPR_ACUMULADO = 'S', NDPR_CONTADO = 'N', NDPR_DTOFFECHA = '2026-03-10', "
            "NDPR_DTOFPOR = 2.5, NDPR_DTOFMONTO = 25 WHERE NDPR_ID = 1");
        fdmcxp->id_notadebito() = QStringLiteral("1");
        Tfnotasdebito2 db;
        QVERIFY(db.abierta());
        QCOMPARE(db.valor(QStringLiteral("Monto:")), QStringLiteral("1,000.00"));
        // The weekly-summary and cash flags, and the discount for paying early.
        const auto marca = [&db](const char *n) {
            for (QCheckBox *b : db.findChildren<QCheckBox *>())
                if (b->text() == QLatin1String(n)) return b;
            return static_cast<QCheckBox *>(nullptr);
        };
        QVERIFY(marca("Resumen semanal") && marca("Resumen semanal")->isChecked());
        QVERIFY(marca("FE Contado") && !marca("FE Contado")->isChecked());
        QCOMPARE(db.valor(QStringLiteral("Si paga antes de:")), QStringLiteral("2026/03/10"));
        QCOMPARE(db.valor(QStringLiteral("% :")), QStringLiteral("2.50"));
        QCOMPARE(db.valor(QStringLiteral("descuente:")), QStringLiteral("25.00"));
        QCOMPARE(db.valor(QStringLiteral("Total:")), QStringLiteral("1,071.00"));
        QVERIFY(db.valor(QStringLiteral("Centro costos:")).contains(QStringLiteral("ADMINISTRACION")));
        QCOMPARE(db.valor(QStringLiteral("Cta. por pagar:")), QString()); // the note names no account
        // The article-lines button sits below the centre's half-filled row, not over its label.
        db.show();
        QVERIFY(QTest::qWaitForWindowExposed(&db));
        foto(&db, QStringLiteral("notasdebito2.png"));
        QLabel *centro = nullptr;
        for (QLabel *l : db.findChildren<QLabel *>())
            if (l->text() == QLatin1String("Centro costos:")) centro = l;
        auto *ver = db.findChild<QPushButton *>(QStringLiteral("verArticulos"));
        QVERIFY(centro && ver && centro->isVisible());
        QVERIFY(!centro->geometry().intersects(ver->geometry()));

        // With the four discounts the additional value ends a left half: the VAT starts the
        // next row instead of sharing its cell.
        configure("CXPAGAR", "DOCUMENTOS", "INCLUIR CAMPOS DE DESCUENTOS ADICIONALES EN CARGOS POR PAGAR", "SI");
        fdmcxp->id_notadebito() = QStringLiteral("1");
        Tfnotasdebito2 mas;
        mas.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mas));
        auto *adicional = mas.findChild<QLineEdit *>(QStringLiteral("Valor adicional:"));
        auto *iva = mas.findChild<QLineEdit *>(QStringLiteral("IVA:"));
        QVERIFY(adicional && iva && adicional->isVisible() && iva->isVisible());
        QVERIFY(!adicional->geometry().intersects(iva->geometry()));
        QVERIFY(iva->geometry().top() > adicional->geometry().top());
    }

    // Purchases of one article: the default dates, invoice and order rows, the re-read on
    // activation and F4 handing the invoice to its consult.
    void compras_por_articulo()
    {
        QCOMPARE(Tcmpxarti::desde_defecto(QDate(2026, 12, 17)), QDate(2025, 12, 1));
        QCOMPARE(Tcmpxarti::hasta_defecto(QDate(2026, 2, 10)), QDate(2026, 2, 28));
        fdm->articulo_consulta = QStringLiteral("A000001");
        Tfcmpxarti w;
        QVERIFY(fdm->articulo_consulta.isEmpty());
        w.desde()->setDate(QDate(2026, 1, 1));
        QCOMPARE(w.core().filas.recordCount(), 2); // invoice 1 and the order; invoice 2 is annulled
        w.core().lea();
        QStringList tipos;
        for (int i = 0; i < w.core().filas.recordCount(); ++i)
            tipos << w.core().filas.rowValue(i, w.core().filas.fieldIndex(QStringLiteral("TIPODOC"))).toString();
        QVERIFY(tipos.contains(QStringLiteral("FACTURA")));
        QVERIFY(tipos.contains(QStringLiteral("ORDENCMP")));
        sql("INSERT INTO FACTURAS_COMPRAS_DETALLE (FACO_ID, FCDE_ITEM, ARTI_COD, FCDE_CANT, FCDE_PRUNIT, FCDE_TOTAL) "
            "VALUES (3, 2, 'A000001', 1, 500, 500)");
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QEvent activa(QEvent::ActivationChange);
        QApplication::sendEvent(&w, &activa);
        QCOMPARE(w.core().filas.recordCount(), 3);
    }
};

QTEST_MAIN(TstCompras)
#include "tst_compras.moc"
