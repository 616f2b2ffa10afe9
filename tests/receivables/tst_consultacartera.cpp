// The receivables viewers opened through the window registry with their hand-over set, as the
// customer statement opens them: each on its demo document, without a document and refused;
// the debit note's total by the CREE date, its discounts and VAT-bases panel, the advance's NIT
// lookup, the credit note's list of third parties, the notes' "Enviar sin referencia a factura"
// stored by F2, F11 posting a note and off on an annulled one, the returned cheque opening its
// receipt, a viewer opened over a maximized window, collectors and salespeople by name, and the
// application's crossed payables documents with their posting.

#include "tests/support/entorno.h"
#include "accounting/contabilizacion.h"
#include "accounting/dmcnt.h"
#include "payables/dmcja.h"
#include "platform/windowregistry.h"
#include "receivables/dmbnc.h"
#include "receivables/dmcar.h"
#include "platform/dbgrid.h"
#include "receivables/ui/consultacartera.h"
#include "shell/principal.h"
#include "shell/ui/ventanas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

class TstConsultaCartera : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmcar> car;
    std::unique_ptr<Tfdmbnc> bnc;
    std::unique_ptr<Tfdmcja> cja;
    QStringList abiertas;

    static QString *campo(const QString &clase)
    {
        if (clase == QLatin1String("Tfconsnotadebicar")) return &fdmcar->id_nota_debito;
        if (clase == QLatin1String("Tfconsnotacredcar")) return &fdmcar->id_nota_credito;
        if (clase == QLatin1String("TfaplicacionCaR")) return &fdmcar->id_aplicacion;
        if (clase == QLatin1String("Tfconsanticipocar")) return &fdmcar->id_anticipo;
        return &fdmcar->id_devolucion_cheque;
    }
    std::unique_ptr<TfconsultaCartera> abra(const QString &clase, const QString &id)
    {
        *campo(clase) = id;
        auto w = std::unique_ptr<TfconsultaCartera>(qobject_cast<TfconsultaCartera *>(WindowRegistry::instance().create(clase)));
        if (w) w->show();
        return w;
    }
    QString sinref(int id) { return dm->Velmora.scalar("SELECT NDCL_SINREF FROM NOTAS_DEBITO_CLIENTES WHERE NDCL_ID = ?", {id}).toString(); }

private slots:
    void initTestCase()
    {
        abra_entorno(10, true);
        car = std::make_unique<Tfdmcar>();
        bnc = std::make_unique<Tfdmbnc>();
        cja = std::make_unique<Tfdmcja>();
        Tcontabilizacion::revisar = nullptr;
        // The notes' print windows are the print tests' business: here F2 only records them.
        for (const char *clase : {"Tfconsrecicaja", "Tfedtmovimien", "Tfimprimenotadebitocar", "Tfimprimenotacreditocar"})
            WindowRegistry::instance().add(QString::fromLatin1(clase), [this, clase](QWidget *) -> QWidget * {
                abiertas << QString::fromLatin1(clase) + QLatin1Char(' ') +
                                (QByteArray(clase) == "Tfconsrecicaja" ? fdmcja->id_recibo : QString());
                return nullptr;
            });
    }
    void init()
    {
        limpie_dialogos();
        abiertas.clear();
    }
    void cleanupTestCase()
    {
        cja.reset();
        bnc.reset();
        car.reset();
        cierre_entorno();
    }

    // Each viewer on its demo document: caption, number, the hand-over cleared or kept.
    void abre_data()
    {
        QTest::addColumn<QString>("clase");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<bool>("conserva");
        QTest::newRow("debit note") << "Tfconsnotadebicar" << "79401" << "Consulta Nota Debito" << "ND 090001" << false;
        QTest::newRow("credit note") << "Tfconsnotacredcar" << "79402" << "Consulta Nota Credito " << "NC 090001" << false;
        QTest::newRow("application") << "TfaplicacionCaR" << "79451" << "Consulta Aplicaciones" << "AC 090001" << true;
        QTest::newRow("advance") << "Tfconsanticipocar" << "79501" << "Consulta Anticipos" << "AN 090001" << true;
        QTest::newRow("returned cheque") << "Tfconsdevolucioncheque" << "79701" << QString::fromUtf8("Consulta de devolución de cheques")
                                         << "CD 090001" << false;
    }
    void abre()
    {
        QFETCH(QString, clase);
        QFETCH(QString, id);
        QFETCH(QString, titulo);
        QFETCH(QString, numero);
        QFETCH(bool, conserva);
        auto w = abra(clase, id);
        QVERIFY(w && w->abierta());
        QVERIFY2(dialogs->texts().isEmpty(), qPrintable(dialogs->texts().join('|')));
        QCOMPARE(w->windowTitle(), titulo);
        QCOMPARE(w->valor(QStringLiteral("Número:")), numero);
        QCOMPARE(*campo(clase), conserva ? id : QString());
        QVERIFY(w->anulado()->isHidden());
        QCOMPARE(w->boton_contabilidad() != nullptr, clase != QLatin1String("Tfconsanticipocar"));
        campo(clase)->clear();
    }

    // Without a document, or refused: its own message, the window closes, a kept slot stays.
    void sinDocumento_data()
    {
        QTest::addColumn<QString>("clase");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("administrador");
        QTest::addColumn<QString>("mensaje");
        const QString acceso = QString::fromUtf8("Acceso no permitido. comuníquese con el administrador del sistema.");
        QTest::newRow("debit note, none") << "Tfconsnotadebicar" << "" << true << "No se encuentra la Nota Debito solicitada";
        QTest::newRow("debit note, refused") << "Tfconsnotadebicar" << "79401" << false << acceso;
        QTest::newRow("credit note, unknown") << "Tfconsnotacredcar" << "4711" << true << "No se encuentra el Nota Credito solicitada";
        QTest::newRow("credit note, refused") << "Tfconsnotacredcar" << "79402" << false << acceso;
        QTest::newRow("application, none") << "TfaplicacionCaR" << "" << true << QString::fromUtf8("No se encuentra la Aplicación solicitada ");
        QTest::newRow("application, no check") << "TfaplicacionCaR" << "4711" << false
                                               << QString::fromUtf8("No se encuentra la Aplicación solicitada ");
        QTest::newRow("advance, refused") << "Tfconsanticipocar" << "79501" << false << acceso;
        QTest::newRow("advance, unknown") << "Tfconsanticipocar" << "4711" << true << QString::fromUtf8("No se encuentra la Aplicación solicitada ");
        QTest::newRow("cheque, none") << "Tfconsdevolucioncheque" << "" << true << QString::fromUtf8("No se encontró la devolución solicitada.");
        QTest::newRow("cheque, refused") << "Tfconsdevolucioncheque" << "79701" << false << acceso;
    }
    void sinDocumento()
    {
        QFETCH(QString, clase);
        QFETCH(QString, id);
        QFETCH(bool, administrador);
        QFETCH(QString, mensaje);
        principal->es_administrador = administrador;
        auto w = abra(clase, id);
        principal->es_administrador = true;
        QVERIFY(w && !w->abierta());
        QCOMPARE(dialogs->texts(), QStringList{mensaje});
        const bool conserva = clase == QLatin1String("TfaplicacionCaR") || clase == QLatin1String("Tfconsanticipocar");
        QCOMPARE(*campo(clase), conserva ? id : QString());
        campo(clase)->clear();
    }

    // The application and the advance need a prefix of their type.
    void sinPrefijo()
    {
        sql("UPDATE PREFIJOS SET TIDO_COD = 145 WHERE TIDO_COD = 45");
        auto w = abra(QStringLiteral("Tfconsanticipocar"), QStringLiteral("79501"));
        sql("UPDATE PREFIJOS SET TIDO_COD = 45 WHERE TIDO_COD = 145");
        QVERIFY(w && !w->abierta());
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Debe existir un prefijo para este tipo de documento")});
        fdmcar->id_anticipo.clear();
    }

    // The debit note's total takes the CREE self-withholding off only when the setting's date is
    // after the note's.
    void totalCree_data()
    {
        QTest::addColumn<QString>("ajuste");
        QTest::addColumn<QString>("total");
        QTest::newRow("setting after") << "2024/06/01" << "49,000.00";
        QTest::newRow("setting the same day") << "2024/05/10" << "50,000.00";
        QTest::newRow("empty") << "" << "50,000.00";
    }
    void totalCree()
    {
        QFETCH(QString, ajuste);
        QFETCH(QString, total);
        sql("UPDATE NOTAS_DEBITO_CLIENTES SET NDCL_FECHA = DATE '2024-05-10', NDCL_RTCREEM = 1000 WHERE NDCL_ID = 79401");
        configure("CARTERA", "SALDOS", "FECHA AUTORETENEDOR DE RETENCION CREE", ajuste);
        auto w = abra(QStringLiteral("Tfconsnotadebicar"), QStringLiteral("79401"));
        configure("CARTERA", "SALDOS", "FECHA AUTORETENEDOR DE RETENCION CREE", "");
        sql("UPDATE NOTAS_DEBITO_CLIENTES SET NDCL_FECHA = DATEADD(-25 DAY TO CURRENT_DATE), NDCL_RTCREEM = 0 WHERE NDCL_ID = 79401");
        QVERIFY(w && w->abierta());
        QCOMPARE(w->valor(QStringLiteral("Total con IVA:")), QStringLiteral("50,000.00"));
        QCOMPARE(w->valor(QStringLiteral("Total:")), total);
    }

    // The debit note's financial discount and its foot discount in their own boxes; its VAT
    // bases behind the button, with the focus on the exempt base, until "F5:Continua" or F5.
    // The credit note has neither.
    void basesIva()
    {
        sql("UPDATE NOTAS_DEBITO_CLIENTES SET NDCL_DTOPIEM = 1234 WHERE NDCL_ID = 79401");
        auto w = abra(QStringLiteral("Tfconsnotadebicar"), QStringLiteral("79401"));
        sql("UPDATE NOTAS_DEBITO_CLIENTES SET NDCL_DTOPIEM = 0 WHERE NDCL_ID = 79401");
        QVERIFY(w && w->abierta() && w->bases_iva() && w->boton_bases());
        QCOMPARE(w->valor(QStringLiteral("Descuento:")), QStringLiteral("1,234.00"));
        QCOMPARE(w->valor(QStringLiteral("Monto dto.:")), QStringLiteral("840.34"));
        QCOMPARE(w->valor(QStringLiteral("Porc. dto.:")), QStringLiteral("2.00"));
        const QDate vence = dm->Velmora.scalar("SELECT NDCL_DTOFECHA FROM NOTAS_DEBITO_CLIENTES WHERE NDCL_ID = 79401").toDate();
        QCOMPARE(w->valor(QStringLiteral("Fecha dto.:")), vence.toString(QStringLiteral("yyyy/MM/dd")));
        QVERIFY(w->bases_iva()->isHidden());
        w->boton_bases()->click();
        QVERIFY(w->bases_iva()->isVisible());
        QCOMPARE(w->focusWidget(), w->caja(QStringLiteral("Exentos:")));
        const QList<QPair<QString, QString>> bases{{"Exentos:", "0.00"},   {"Gravados 1:", "42,017.00"}, {"I.V.A. 1:", "7,983.00"},
                                                   {"Gravados 2:", "0.00"}, {"I.V.A. 2:", "0.00"},       {"Gravados 3:", "0.00"},
                                                   {"I.V.A. 3:", "0.00"}};
        for (const auto &[rotulo, monto] : bases) QCOMPARE(w->valor(rotulo), monto);
        w->findChild<QPushButton *>(QStringLiteral("continuaBases"))->click();
        QVERIFY(w->bases_iva()->isHidden());
        w->boton_bases()->click();
        QTest::keyClick(w.get(), Qt::Key_F5);
        QVERIFY(w->bases_iva()->isHidden());
        QVERIFY(w->isVisible());

        auto cr = abra(QStringLiteral("Tfconsnotacredcar"), QStringLiteral("79402"));
        QVERIFY(cr && cr->abierta());
        QVERIFY(!cr->bases_iva() && !cr->boton_bases());
        QVERIFY(!cr->caja(QStringLiteral("Monto dto.:")));
    }

    // The advance's tax-id box: an unknown NIT is told once and leaves no name nor branches; a
    // known one typed with blanks comes back as stored, with its name and the customer's
    // branches; nothing is stored.
    void nitAnticipo()
    {
        sql("UPDATE ANTICIPOS_CLIENTE SET ANCL_SUCURSAL = '02' WHERE ANCL_ID = 79501");
        auto w = abra(QStringLiteral("Tfconsanticipocar"), QStringLiteral("79501"));
        sql("UPDATE ANTICIPOS_CLIENTE SET ANCL_SUCURSAL = '01' WHERE ANCL_ID = 79501");
        QVERIFY(w && w->abierta() && w->nit() && w->sucursal());
        const QString nombre = w->valor(QStringLiteral("Nombre:"));
        QVERIFY(!nombre.isEmpty());
        QCOMPARE(w->sucursal()->count(), 2);
        QCOMPARE(w->sucursal()->currentData().toString(), QStringLiteral("02"));

        w->nit()->setText(QStringLiteral("4711"));
        QVERIFY(w->valor(QStringLiteral("Nombre:")).isEmpty());
        w->deje_nit();
        w->deje_nit();
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("no existe el nit No  4711")});
        QCOMPARE(w->sucursal()->count(), 0);

        limpie_dialogos();
        w->nit()->setText(QStringLiteral(" 900555111 "));
        w->deje_nit();
        QVERIFY2(dialogs->texts().isEmpty(), qPrintable(dialogs->texts().join('|')));
        QCOMPARE(w->nit()->text(), QStringLiteral("900555111"));
        QCOMPARE(w->valor(QStringLiteral("Nombre:")), nombre);
        QCOMPARE(w->sucursal()->count(), 2);
        QCOMPARE(dm->Velmora.scalar("SELECT TERC_NIT FROM ANTICIPOS_CLIENTE WHERE ANCL_ID = 79501").toString(), QStringLiteral("900555111"));
        fdmcar->id_anticipo.clear();
    }

    // Collectors and salespeople by name, the notes' commission and note type by name; the
    // advance names only those of the user's branch or of none (collector 3 belongs to branch 2).
    void nombres_data()
    {
        QTest::addColumn<QString>("clase");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("cobrador");
        QTest::addColumn<int>("sucursal");
        QTest::addColumn<QString>("nombreCobrador");
        QTest::addColumn<QString>("nombreVendedor");
        QTest::addColumn<QString>("comision");
        const QString marta = QString::fromUtf8("MARTA LUCÍA GÓMEZ");
        QTest::newRow("debit note") << "Tfconsnotadebicar" << "79401" << 1 << 0 << "GLORIA BETANCUR" << "CAROLINA RESTREPO" << "2.50";
        QTest::newRow("credit note") << "Tfconsnotacredcar" << "79402" << 1 << 0 << "GLORIA BETANCUR" << "CAROLINA RESTREPO" << "0.00";
        QTest::newRow("application") << "TfaplicacionCaR" << "79451" << 1 << 0 << "GLORIA BETANCUR" << "" << "";
        QTest::newRow("advance") << "Tfconsanticipocar" << "79501" << 1 << 0 << "GLORIA BETANCUR" << "CAROLINA RESTREPO" << "";
        QTest::newRow("advance, other branch, no branch") << "Tfconsanticipocar" << "79501" << 3 << 0 << marta << "CAROLINA RESTREPO" << "";
        QTest::newRow("advance, other branch, user's branch") << "Tfconsanticipocar" << "79501" << 3 << 1 << "" << "CAROLINA RESTREPO" << "";
        // Salesperson 1 works in branch 1.
        QTest::newRow("advance, collector's branch") << "Tfconsanticipocar" << "79501" << 3 << 2 << marta << "" << "";
        QTest::newRow("debit note, other branch") << "Tfconsnotadebicar" << "79401" << 3 << 1 << marta << "CAROLINA RESTREPO" << "2.50";
    }
    void nombres()
    {
        QFETCH(QString, clase);
        QFETCH(QString, id);
        QFETCH(int, cobrador);
        QFETCH(int, sucursal);
        QFETCH(QString, nombreCobrador);
        QFETCH(QString, nombreVendedor);
        QFETCH(QString, comision);
        const QString documento = clase == QLatin1String("Tfconsnotadebicar")   ? QStringLiteral("NOTAS_DEBITO_CLIENTES WHERE NDCL_ID")
                                  : clase == QLatin1String("Tfconsnotacredcar") ? QStringLiteral("NOTAS_CREDITO_CLIENTES WHERE NCCL_ID")
                                  : clase == QLatin1String("TfaplicacionCaR")   ? QStringLiteral("APLICACION_CLIENTE WHERE APCL_ID")
                                                                                : QStringLiteral("ANTICIPOS_CLIENTE WHERE ANCL_ID");
        const QString cambie = QStringLiteral("UPDATE ") + QString(documento).replace(QStringLiteral(" WHERE"), QStringLiteral(" SET COBR_COD = ? WHERE")) +
                               QStringLiteral(" = ?");
        sql(cambie, {cobrador, id.toInt()});
        fdm->sucursal = sucursal;
        auto w = abra(clase, id);
        fdm->sucursal = 0;
        sql(cambie, {1, id.toInt()});
        QVERIFY(w && w->abierta());
        QCOMPARE(w->valor(QStringLiteral("Cobrador:")), nombreCobrador);
        if (clase == QLatin1String("TfaplicacionCaR")) QVERIFY(!w->caja(QStringLiteral("Vendedor:")));
        else QCOMPARE(w->valor(QStringLiteral("Vendedor:")), nombreVendedor);
        if (comision.isEmpty()) QVERIFY(!w->caja(QString::fromUtf8("Comisión %:")));
        else QCOMPARE(w->valor(QString::fromUtf8("Comisión %:")), comision);
        if (clase == QLatin1String("Tfconsnotadebicar")) QCOMPARE(w->valor(QStringLiteral("Tipo nota:")), QStringLiteral("INTERESES DE MORA"));
        if (clase == QLatin1String("Tfconsnotacredcar")) QCOMPARE(w->valor(QStringLiteral("Tipo nota:")), QStringLiteral("DESCUENTO COMERCIAL"));
        campo(clase)->clear();
    }

    // "Cruce cuentas" shows the payables documents the application crosses over the applied
    // ones, with the focus on their grid and their sum; F2 there is its "F2:Continuar" and
    // prints nothing; F11 posts the cross against the payables account in both books.
    void cruceCuentas()
    {
        auto w = abra(QStringLiteral("TfaplicacionCaR"), QStringLiteral("79451"));
        QVERIFY(w && w->abierta() && w->panel_cruces());
        QVERIFY(w->panel_cruces()->isHidden());
        QCOMPARE(w->panel_cruces()->title(), QStringLiteral("Pago cuenta por pagar "));
        auto *boton = w->findChild<QPushButton *>(QStringLiteral("cruces"));
        QVERIFY(boton);
        QCOMPARE(boton->text(), QStringLiteral("Cruce cuentas"));
        boton->click();
        QVERIFY(w->panel_cruces()->isVisible());
        QCOMPARE(w->focusWidget(), static_cast<QWidget *>(w->grilla_cruces()));
        const ClientDataSet &c = w->consulta().cruces;
        QCOMPARE(c.recordCount(), 1);
        QCOMPARE(c.rowValue(0, c.fieldIndex(QStringLiteral("TIDO_NOMCORTO"))).toString().trimmed(), QStringLiteral("FACT COMPRA"));
        QCOMPARE(c.rowValue(0, c.fieldIndex(QStringLiteral("APCC_NUMPRV"))).toString().trimmed(), QStringLiteral("FE-88120"));
        QCOMPARE(w->consulta().suma_cruces(), 40000.0);
        // The panel lies within the window, over the applied documents.
        QVERIFY(w->rect().contains(w->panel_cruces()->geometry()));

        QTest::keyClick(w.get(), Qt::Key_F2);
        QVERIFY(w->panel_cruces()->isHidden());
        QVERIFY(abiertas.isEmpty());
        w->muestre_cruces();
        w->findChild<QPushButton *>(QStringLiteral("panelCrucesCerrar"))->click();
        QVERIFY(w->panel_cruces()->isHidden());

        QTest::keyClick(w.get(), Qt::Key_F11);
        QVERIFY2(dialogs->texts().isEmpty(), qPrintable(dialogs->texts().join(QLatin1Char('|'))));
        QCOMPARE(abiertas, QStringList{QStringLiteral("Tfedtmovimien ")});
        for (const char *detalle : {"COMPROBANTE_DETALLE", "COMPROBANTE_DETALLE_NIIF"})
            QCOMPARE(dm->Velmora
                         .scalar(QStringLiteral("SELECT SUM(D.CODE_DEBITO) FROM %1 D JOIN COMPROBANTE_ENCABEZADO E ON E.ENCO_CONSEC = "
                                                "D.ENCO_CONSEC WHERE E.ENCO_TIPOREF = 43 AND E.ENCO_IDREF = 79451 AND D.CUEN_COD = '220505'")
                                     .arg(QString::fromLatin1(detalle)))
                         .toDouble(),
                     40000.0);
        fdmcnt->comprobante_editar.clear();
        fdmcar->id_aplicacion.clear();
        // The application unposted again for the tests after this one.
        for (const char *t : {"COMPROBANTE_DETALLE", "COMPROBANTE_DETALLE_NIIF"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ENCO_CONSEC IN (SELECT ENCO_CONSEC FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 43)")
                    .arg(QLatin1String(t)));
        sql("DELETE FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 43");
        sql("DELETE FROM CONTABILIZACION WHERE CNTB_TIPOREF = 43");
    }

    // The credit note's tax id lists every third party, on the note's own; another pick shows
    // its name.
    void tercerosNotaCredito()
    {
        auto w = abra(QStringLiteral("Tfconsnotacredcar"), QStringLiteral("79402"));
        QVERIFY(w && w->abierta() && w->terceros());
        QCOMPARE(w->terceros()->count(), dm->Velmora.scalar("SELECT COUNT(*) FROM TERCEROS").toInt());
        QCOMPARE(w->terceros()->currentText(), QStringLiteral("900555111"));
        QCOMPARE(w->valor(QStringLiteral("Nombre:")), w->terceros()->currentData().toString().trimmed());
        const int otro = w->terceros()->findText(QStringLiteral("830037946"));
        QVERIFY(otro >= 0);
        w->terceros()->setCurrentIndex(otro);
        QCOMPARE(w->valor(QStringLiteral("Nombre:")),
                 dm->Velmora.scalar("SELECT TERC_NOM FROM TERCEROS WHERE TERC_NIT = '830037946'").toString().trimmed());
    }

    // Opened from a maximized window of the main area, a viewer comes up over it at its own
    // size, and the window it came from stays maximized.
    void sobreMaximizada()
    {
        QMainWindow principal_;
        auto *area = new QMdiArea;
        principal_.setCentralWidget(area);
        principal_.resize(1200, 900);
        principal_.show();
        auto *movimientos = new QLabel(QStringLiteral("Movimientos"));
        QMdiSubWindow *mov = area->addSubWindow(movimientos);
        mov->showMaximized();
        fdmcar->id_nota_debito = QStringLiteral("79401");
        QPointer<QWidget> w = Ventanas::abra(QStringLiteral("Tfconsnotadebicar"), movimientos);
        QVERIFY(w);
        QApplication::processEvents();
        auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
        QVERIFY(sub);
        QCOMPARE(area->activeSubWindow(), sub);
        QCOMPARE(area->subWindowList(QMdiArea::StackingOrder).last(), sub);
        QVERIFY(!sub->isMaximized());
        QVERIFY(sub->width() < area->viewport()->width());
        QVERIFY(mov->isMaximized());
        // Back to the maximized window and again to the viewer (the "Ventana" menu): on top again,
        // at its own size.
        const QSize propio = sub->size();
        area->setActiveSubWindow(mov);
        QApplication::processEvents();
        area->setActiveSubWindow(sub);
        QApplication::processEvents();
        QApplication::processEvents();
        QCOMPARE(area->subWindowList(QMdiArea::StackingOrder).last(), sub);
        QVERIFY(!sub->isMaximized());
        QCOMPARE(sub->size(), propio);
        delete sub;
    }

    // F2 stores the ticked mark once on a note not yet sent; with a provider number, or
    // unticked, nothing is stored.
    void sinReferencia_data()
    {
        QTest::addColumn<QString>("proveedor");
        QTest::addColumn<bool>("marcado");
        QTest::addColumn<QString>("guardado");
        QTest::newRow("ticked, not sent") << "" << true << "S";
        QTest::newRow("ticked, sent") << "NDE-1" << true << "N";
        QTest::newRow("unticked") << "" << false << "N";
    }
    void sinReferencia()
    {
        QFETCH(QString, proveedor);
        QFETCH(bool, marcado);
        QFETCH(QString, guardado);
        sql("UPDATE NOTAS_DEBITO_CLIENTES SET NDCL_SINREF = 'N', NDCL_NRONDE = ? WHERE NDCL_ID = 79401", {proveedor.isEmpty() ? QVariant() : proveedor});
        auto w = abra(QStringLiteral("Tfconsnotadebicar"), QStringLiteral("79401"));
        QVERIFY(w && w->sin_referencia());
        w->sin_referencia()->setChecked(marcado);
        QTest::keyClick(w.get(), Qt::Key_F2);
        QCOMPARE(sinref(79401), guardado);
        // A second F2 finds it stored and leaves it.
        QCOMPARE(w->consulta().marque_sin_referencia(marcado), false);
        sql("UPDATE NOTAS_DEBITO_CLIENTES SET NDCL_SINREF = 'N', NDCL_NRONDE = NULL WHERE NDCL_ID = 79401");
    }

    // F11 posts the note and shows its voucher; an annulled note has F11 off.
    void contabilidad()
    {
        auto w = abra(QStringLiteral("Tfconsnotadebicar"), QStringLiteral("79401"));
        QVERIFY(w->boton_contabilidad()->isEnabled());
        QTest::keyClick(w.get(), Qt::Key_F11);
        QCOMPARE(abiertas, QStringList{QStringLiteral("Tfedtmovimien ")});
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 41 AND ENCO_IDREF = 79401").toInt(), 1);
        fdmcnt->comprobante_editar.clear();

        abiertas.clear();
        sql("UPDATE NOTAS_CREDITO_CLIENTES SET NCCL_ANULADO = 'S' WHERE NCCL_ID = 79402");
        auto a = abra(QStringLiteral("Tfconsnotacredcar"), QStringLiteral("79402"));
        sql("UPDATE NOTAS_CREDITO_CLIENTES SET NCCL_ANULADO = 'N' WHERE NCCL_ID = 79402");
        QVERIFY(a && a->abierta());
        QVERIFY(!a->anulado()->isHidden());
        QVERIFY(!a->boton_contabilidad()->isEnabled());
        QTest::keyClick(a.get(), Qt::Key_F11);
        QVERIFY(abiertas.isEmpty());
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 42 AND ENCO_IDREF = 79402").toInt(), 0);

        // An annulled application is not posted either.
        sql("UPDATE APLICACION_CLIENTE SET APCL_ANULADO = 'S' WHERE APCL_ID = 79451");
        auto ap = abra(QStringLiteral("TfaplicacionCaR"), QStringLiteral("79451"));
        sql("UPDATE APLICACION_CLIENTE SET APCL_ANULADO = 'N' WHERE APCL_ID = 79451");
        QVERIFY(ap && ap->abierta());
        QVERIFY(!ap->boton_contabilidad()->isEnabled());
        QTest::keyClick(ap.get(), Qt::Key_F11);
        QVERIFY(abiertas.isEmpty());
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 43 AND ENCO_IDREF = 79451").toInt(), 0);

        // The returned cheque chooses its bank interface by its own prefix column and posts.
        auto ch = abra(QStringLiteral("Tfconsdevolucioncheque"), QStringLiteral("79701"));
        QVERIFY(ch && ch->abierta());
        QTest::keyClick(ch.get(), Qt::Key_F11);
        QVERIFY2(dialogs->texts().isEmpty(), qPrintable(dialogs->texts().join(QLatin1Char('|'))));
        QCOMPARE(abiertas, QStringList{QStringLiteral("Tfedtmovimien ")});
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 77 AND ENCO_IDREF = 79701").toInt(), 1);
        fdmcnt->comprobante_editar.clear();
    }

    // The returned cheque: the receipt that took it opens in its viewer, with its concept shown;
    // a cheque no receipt took opens nothing.
    void reciboDelCheque()
    {
        sql("UPDATE DEVOLUCION_CHEQUES SET DVCH_NROCH = '0045871' WHERE DVCH_ID = 79701");
        auto sin = abra(QStringLiteral("Tfconsdevolucioncheque"), QStringLiteral("79701"));
        sql("UPDATE DEVOLUCION_CHEQUES SET DVCH_NROCH = '0045870' WHERE DVCH_ID = 79701");
        QCOMPARE(sin->valor(QStringLiteral("Cuenta:")), QStringLiteral("1 - 031-456789-12"));
        sin->abra_recibo();
        QVERIFY(abiertas.isEmpty());
        auto w = abra(QStringLiteral("Tfconsdevolucioncheque"), QStringLiteral("79701"));
        QCOMPARE(w->valor(QStringLiteral("Concepto recibo:")), QStringLiteral("ABONO FACTURA FE00090001"));
        w->abra_recibo();
        QCOMPARE(abiertas, QStringList{QStringLiteral("Tfconsrecicaja 79601")});
        fdmcja->id_recibo.clear();
    }
};

QTEST_MAIN(TstConsultaCartera)
#include "tst_consultacartera.moc"
