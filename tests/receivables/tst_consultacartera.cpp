// The receivables viewers opened through the window registry with their hand-over set, as the
// customer statement opens them: each on its demo document, without a document and refused;
// the debit note's total by the CREE date, the notes' "Enviar sin referencia a factura" stored by
// F2, F11 posting a note and off on an annulled one, and the returned cheque opening its receipt.

#include "tests/support/entorno.h"
#include "accounting/contabilizacion.h"
#include "accounting/dmcnt.h"
#include "payables/dmcja.h"
#include "platform/windowregistry.h"
#include "receivables/dmbnc.h"
#include "receivables/dmcar.h"
#include "receivables/ui/consultacartera.h"
#include "shell/principal.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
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
        auto sin = abra(QStringLiteral("Tfconsdevolucioncheque"), QStringLiteral("79701"));
        QCOMPARE(sin->valor(QStringLiteral("Cuenta:")), QStringLiteral("1 - 031-456789-12"));
        sin->abra_recibo();
        QVERIFY(abiertas.isEmpty());
        sql("UPDATE DEVOLUCION_CHEQUES SET DVCH_NROCH = '0045870' WHERE DVCH_ID = 79701");
        auto w = abra(QStringLiteral("Tfconsdevolucioncheque"), QStringLiteral("79701"));
        sql("UPDATE DEVOLUCION_CHEQUES SET DVCH_NROCH = '0045871' WHERE DVCH_ID = 79701");
        QCOMPARE(w->valor(QStringLiteral("Concepto recibo:")), QStringLiteral("ABONO FACTURA FE00090001"));
        w->abra_recibo();
        QCOMPARE(abiertas, QStringList{QStringLiteral("Tfconsrecicaja 79601")});
        fdmcja->id_recibo.clear();
    }
};

QTEST_MAIN(TstConsultaCartera)
#include "tst_consultacartera.moc"
