// The transfer windows offscreen on the demo company: the capture's two warehouses and the
// delivery confirmation as the setting wants it, a transfer saved from the window, and the view
// recording the confirmation later.

#include "tests/support/entorno.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "stock/ui/edttraslado.h"
#include "stock/ui/traslado.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QApplication>
#include <QtTest>

namespace {
// The windows the save and the view open by name close at once.
class Sustituta : public QDialog
{
public:
    Sustituta(const QString &nombre, QWidget *parent) : QDialog(parent)
    {
        setObjectName(nombre);
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};
} // namespace

class TstVentanaTraslado : public QObject, public EntornoDemo
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        abra_entorno(10, true);
        for (const char *c : {"Tfimprtrasferen", "Tfcontabiliza"})
            WindowRegistry::instance().add(QString::fromLatin1(c), [c](QWidget *p) -> QWidget * {
                return new Sustituta(QString::fromLatin1(c), p);
            });
    }
    void init()
    {
        limpie_dialogos();
        configure("INVENTARIO", "TRASLADOS", "ACTIVAR SIEMPRE LA ENTREGA CONFIRMADA EN TRASLADOS", "NO");
    }
    void cleanupTestCase() { cierre_entorno(); }

    void captureWarehousesAndConfirmation()
    {
        configure("INVENTARIO", "TRASLADOS", "ACTIVAR SIEMPRE LA ENTREGA CONFIRMADA EN TRASLADOS", "NUNCA");
        Tftraslado w;
        w.resize(1100, 600);
        w.show();
        QVERIFY(!w.cerrando());
        QCOMPARE(w.windowTitle(), QString::fromUtf8("Traslados de mercancía"));
        QCOMPARE(w.grilla()->property("nombre_archivo").toString(), QStringLiteral("TrasladosMerc"));
        bool etiqueta = false;
        for (QLabel *l : w.findChildren<QLabel *>()) etiqueta = etiqueta || l->text() == QLatin1String("Bodega de origen:");
        QVERIFY(etiqueta);
        QVERIFY(!w.confirmacion()->isChecked());
        QVERIFY(!w.confirmacion()->isEnabled());
        // The origin chosen as destination is refused and the destination stays empty.
        const QString origen = w.traslado.origen();
        QVERIFY(!origen.isEmpty());
        for (const QString &m : dialogs->texts()) QVERIFY2(!m.startsWith("No se encontró la configuración"), qPrintable(m));
        dialogs->clear(); // the opening's own notices
        w.destino()->setCurrentIndex(w.destino()->findData(origen));
        QCOMPARE(w.traslado.destino(), QString());
        QCOMPARE(w.destino()->currentIndex(), 0);
        QCOMPARE(dialogs->texts(), QStringList{"La Bodega de destino no puede ser la misma de origen."});
    }

    void saveFromTheWindowThenConfirmInTheView()
    {
        int id = 0;
        {
            Tftraslado w;
            w.resize(1100, 600);
            w.show();
            w.traslado.doc.aplique_prefijo("TR00");
            w.destino()->setCurrentIndex(w.destino()->findData("02"));
            QCOMPARE(w.traslado.destino(), QString("02"));
            QVERIFY(w.confirmacion()->isEnabled());
            TEdicionLineas &l = w.traslado.lineas;
            QVERIFY(l.inserte());
            l.asigne("TRAS_CODBAR", "A000006");
            QVERIFY(l.asigne("TRAS_CANT", 3.0));
            QVERIFY(l.poste());
            dialogs->clear();
            QVERIFY2(w.grabar(), qPrintable(dialogs->texts().join('|')));
            id = dm->Velmora.scalar("SELECT MAX(TRAN_ID) FROM TRASFERENCIAS").toInt();
            QVERIFY(id > 0);
            QCOMPARE(w.traslado.doc.num_lineas(), 0); // the next transfer is ready
        }
        QCOMPARE(dm->Velmora.scalar("SELECT TRAN_CONFIRMA FROM TRASFERENCIAS WHERE TRAN_ID = ?", {id}).toString(), QString("N"));
        dm->Velmora.execute("UPDATE TRASFERENCIAS SET TERC_NIT = '900123456' WHERE TRAN_ID = ?", {id});
        fdminv->id_traslado() = QString::number(id);
        configure("INVENTARIO", "DOCUMENTOS", "MOSTRAR COLUMNA DE IMPOCONSUMO EN DOCUMENTOS", "NO");
        configure("INVENTARIO", "EXISTENCIAS", "REPLICAR MOVIMIENTOS DE INVENTARIO EN COMPANIA DE EXISTENCIAS", "SI");
        Tfedttraslado v;
        v.resize(1100, 600);
        v.show();
        QVERIFY(!v.cerrada());
        configure("INVENTARIO", "EXISTENCIAS", "REPLICAR MOVIMIENTOS DE INVENTARIO EN COMPANIA DE EXISTENCIAS", "NO");
        // The third party by its NIT with its name beside it.
        QCOMPARE(v.findChild<QLineEdit *>("tercero")->text(), QString("900123456"));
        QCOMPARE(v.findChild<QLineEdit *>("nombre_tercero")->text(), QString("DISTRIBUIDORA ANDINA S.A.S."));
        // The transfer was copied when saved: the view offers no copy; F11 does not post here
        // (only the button does).
        QVERIFY(!v.findChild<QPushButton *>("ReplicaInv")->isVisible());
        QVERIFY(v.findChild<QPushButton *>("Contabilidad")->isVisible());
        const auto posteos = [&] {
            return dm->Velmora.scalar("SELECT COUNT(*) FROM CONTABILIZACION WHERE CNTB_TIPOREF = 13 AND CNTB_IDREF = ?", {id}).toInt();
        };
        const int antes = posteos();
        dialogs->clear();
        QTest::keyClick(v.grilla(), Qt::Key_F11);
        QCOMPARE(posteos(), antes);
        QVERIFY(dialogs->texts().isEmpty());
        QVERIFY(!v.findChild<QDialog *>());
        // The consumption column by its setting (off here); the line export's file name.
        QVERIFY(v.grilla()->isColumnHidden(9));
        QVERIFY(!v.grilla()->isColumnHidden(10));
        QCOMPARE(v.grilla()->property("nombre_archivo").toString(), QString("TrasladoMerc"));
        QVERIFY(v.boton_grabar()->isVisible());
        QVERIFY(v.casilla_confirmacion()->isEnabled());
        QVERIFY(QTest::qWaitForWindowActive(&v));
        v.casilla_confirmacion()->setFocus();
        v.casilla_confirmacion()->setChecked(true);
        v.Grabar();
        // The box is read-only now; the keys still reach the window.
        QVERIFY(QApplication::focusWidget() && v.isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(dm->Velmora.scalar("SELECT TRAN_CONFIRMA FROM TRASFERENCIAS WHERE TRAN_ID = ?", {id}).toString(), QString("S"));
        QVERIFY(!v.boton_grabar()->isVisible());
        QVERIFY(!v.casilla_confirmacion()->isEnabled());
        QVERIFY(v.texto_auditoria().contains("Confirmacion: "));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!v.isVisible());
    }
};

QTEST_MAIN(TstVentanaTraslado)
#include "tst_ventanatraslado.moc"
