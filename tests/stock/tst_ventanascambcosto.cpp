// The cost change and reservation windows offscreen on the demo company: the capture without
// warehouse or third party and its negotiation columns by the configured date, the view of an
// annulled cost change (its panel, no posting) and of a posted one (its voucher), the reservation
// capture's expiry and line warehouse, and the reservation view's right.

#include "tests/support/entorno.h"
#include "accounting/contabilizacion.h"
#include "platform/campodigitado.h"
#include "platform/dbgrid.h"
#include "stock/cambcosto.h"
#include "stock/ui/cambcosto.h"
#include "stock/ui/edtcambcosto.h"
#include "stock/ui/edtreservas.h"
#include "stock/ui/reservas.h"

#include "platform/windowregistry.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {
// The print the save opens by name closes at once.
class Sustituta : public QDialog
{
public:
    explicit Sustituta(QWidget *parent) : QDialog(parent) { QTimer::singleShot(0, this, &QDialog::accept); }
};
} // namespace

class TstVentanasCambCosto : public QObject, public EntornoDemo
{
    Q_OBJECT

    // A saved cost change of A000002 with a new local cost; its id.
    int cambio()
    {
        TCambCosto c;
        if (!c.abra()) return 0;
        TEdicionLineas &l = c.lineas;
        l.inserte();
        l.asigne("CACD_CODIGO", QStringLiteral("A000002"));
        l.asigne("CACD_COSTONVO", l.linea.value("CACD_COSTOANT").toDouble() + 1);
        dialogs->answers << DialogService::Yes; // its negotiation cost is zero
        if (!l.poste()) return 0;
        TGrabacionCambioCosto g(c);
        return g.grabe() ? g.id() : 0;
    }

private slots:
    void initTestCase()
    {
        abra_entorno(10, true);
        // The posting review without its window: a posting that asks for nobody is confirmed.
        Tcontabilizacion::revisar = nullptr;
        WindowRegistry::instance().add(QStringLiteral("Tfimprcambcosto"), [](QWidget *p) -> QWidget * { return new Sustituta(p); });
    }
    void init() { limpie_dialogos(); }
    void cleanupTestCase() { cierre_entorno(); }

    void captureWithoutWarehouseAndNegotiationByDate()
    {
        const QString clave = QStringLiteral("FECHA A PARTIR DE LA CUAL CONTROLAR COSTO DE NEGOCIACION INDEPENDIENTE DEL COSTO FACTURADO");
        for (const auto &[fecha, visibles] : {std::pair{QString(), true}, std::pair{QStringLiteral("2999/01/01"), false}}) {
            configure("COMPRAS", "DOCUMENTOS", clave, fecha);
            Tfcambcosto w;
            QVERIFY(!w.cerrando());
            QCOMPARE(w.windowTitle(), QStringLiteral("Cambio de costo (Valor Neto Realizable)"));
            QCOMPARE(w.columna("CACD_COSTONEGN") >= 0, visibles);
            QVERIFY(w.columna("CACD_COSTONVO") >= 0);
            // No warehouse, third party nor reference on the header.
            for (QLabel *l : w.findChildren<QLabel *>())
                if (QStringList{"Bodega:", "Tercero:", "NIT:", "Referencia:"}.contains(l->text())) QVERIFY(!l->isVisibleTo(&w));
            QCOMPARE(w.cambio.doc.valor("CACO_CLASE").toInt(), 1);
        }
        configure("COMPRAS", "DOCUMENTOS", clave, QString());
    }

    void viewOfAnAnnulledAndOfAPostedCostChange()
    {
        const int id = cambio();
        QVERIFY2(id > 0, qPrintable(dialogs->texts().join('|')));
        {
            // Posted: F11 hands its voucher to the voucher editor.
            inv->id_cambcosto() = QString::number(id);
            Tfedtcambcosto v;
            QVERIFY(!v.cerrada());
            QVERIFY(v.texto_auditoria().startsWith(QStringLiteral("Registro: ")));
            QVERIFY(v.findChild<QPushButton *>("Contabilidad")->isEnabled());
            QCOMPARE(v.core.contabilidad(), TVistaDocumento::Contable::Comprobante);
            QVERIFY(!cnt->comprobante_editar.isEmpty());
            QCOMPARE(v.grilla()->model()->rowCount(), 1);
        }
        env->companySql("UPDATE CAMBIO_COSTO SET CACO_ANULADO = 'S' WHERE CACO_ID = ?", {id});
        env->companySql("INSERT INTO AUDITORIA (TIDO_COD, AUDI_IDDOC, AUDI_OPER, AUDI_RAZON) VALUES (10, ?, 'A', 'ERROR')", {id});
        inv->id_cambcosto() = QString::number(id);
        Tfedtcambcosto v;
        QVERIFY(v.panel_anulado()->isVisibleTo(&v));
        QVERIFY(!v.findChild<QPushButton *>("Contabilidad")->isEnabled());
        // An unknown id says so and closes.
        inv->id_cambcosto() = QStringLiteral("999999");
        dialogs->clear();
        Tfedtcambcosto nada;
        QVERIFY(nada.cerrada());
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("No se encontró el cambio de costo registrado.")});
    }

    void reservationCaptureAndView()
    {
        Tfreservas w;
        QVERIFY(!w.cerrando());
        QCOMPARE(w.vence()->date(), dm->hoy().addDays(30));
        QVERIFY(w.columna("BODE_COD") >= 0);
        // Without option 71 the view is refused.
        inv->reserva_elegida() = QStringLiteral("1");
        core->es_administrador = false;
        Tfedtreservas v;
        core->es_administrador = true;
        QVERIFY(v.cerrada());
        QCOMPARE(dialogs->texts().last(), QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema."));
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TstVentanasCambCosto t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_ventanascambcosto.moc"
