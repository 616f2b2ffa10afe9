// The production masters: one window configured four times (class, caption, table, columns,
// size), a new row without a code dropped without a word, F2 writing and closing, Esc writing
// nothing, and a save the database refuses keeping the window open with the edits.

#include "tests/support/entorno.h"
#include "platform/clientdataset.h"
#include "platform/windowregistry.h"
#include "stock/catalogosinventario.h"
#include "stock/ui/maestrosproduccion.h"

#include <QAbstractItemModel>
#include <QPointer>
#include <QTableView>

class TstMaestrosProduccion : public QObject, public EntornoDemo
{
    Q_OBJECT

    static TfmaestroProduccion *abra(const QString &clase, QPointer<QWidget> &vivo)
    {
        auto *w = qobject_cast<TfmaestroProduccion *>(WindowRegistry::instance().create(clase));
        if (!w) return nullptr;
        w->setAttribute(Qt::WA_DeleteOnClose);
        vivo = w;
        w->show();
        return w;
    }
    static void escriba(ClientDataSet &ds, const QVariantMap &valores)
    {
        QVERIFY(ds.edit());
        for (auto it = valores.constBegin(); it != valores.constEnd(); ++it) ds.setValue(it.key(), it.value());
        QVERIFY(ds.post());
    }

private slots:
    void initTestCase() { abra_entorno(3); }
    void cleanupTestCase() { cierre_entorno(); }
    void init() { limpie_dialogos(); }

    void fourMasters_data()
    {
        QTest::addColumn<QString>("clase");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QStringList>("titulos");
        QTest::newRow("operators") << "Tfoperarios" << "Operarios" << "ENSAMBLE_OPERARIO" << "ENOP_ID" << "ENOP_NOMBRE"
                                   << QStringList{"Cód", "Nombre"};
        QTest::newRow("machines") << "Tfmaquinas" << "Máquinas" << "ENSAMBLE_MAQUINA" << "ENMA_ID" << "ENMA_NOMBRE"
                                  << QStringList{"Cód.", "Máquina"};
        QTest::newRow("supervisors") << "Tfsupervisor" << "Supervisores" << "SUPERVISOR" << "SUPE_ID" << "SUPE_NOM"
                                     << QStringList{"Cód.", "Nombre"};
        QTest::newRow("shifts") << "Tfturnos" << "Turnos" << "ENSAMBLE_TURNO" << "ENSA_TURNO" << "ENSA_NOMBRE"
                                << QStringList{"Cód", "Nombre"};
    }
    // Each master: the demo rows listed; a new row without a code dropped; Esc writes nothing; F2
    // writes the new row and the deletion and closes.
    void fourMasters()
    {
        QFETCH(QString, clase);
        QFETCH(QString, titulo);
        QFETCH(QString, tabla);
        QFETCH(QString, codigo);
        QFETCH(QString, nombre);
        QFETCH(QStringList, titulos);
        const QString sql = QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY 1").arg(codigo, nombre, tabla);
        const auto antes = dm->Velmora.select(sql);
        QVERIFY(antes.size() >= 2);
        {
            QPointer<QWidget> vivo;
            TfmaestroProduccion *w = abra(clase, vivo);
            QVERIFY(w);
            QCOMPARE(w->objectName(), clase);
            QCOMPARE(w->windowTitle(), titulo);
            QCOMPARE(w->size(), QSize(292, 350));
            QAbstractItemModel *m = w->grilla()->model();
            QCOMPARE((QStringList{m->headerData(0, Qt::Horizontal).toString(), m->headerData(1, Qt::Horizontal).toString()}),
                     titulos);
            QCOMPARE(m->rowCount(), int(antes.size()));
            ClientDataSet &ds = w->core().ds();
            escriba(ds, {{nombre, "CAMBIADO"}});
            w->core().borre();
            QTest::keyClick(w->grilla(), Qt::Key_Escape);
            QTRY_VERIFY(vivo.isNull() || !vivo->isVisible());
        }
        QCOMPARE(dm->Velmora.select(sql), antes);
        {
            QPointer<QWidget> vivo;
            TfmaestroProduccion *w = abra(clase, vivo);
            ClientDataSet &ds = w->core().ds();
            w->core().nuevo();
            escriba(ds, {{nombre, "SIN CODIGO"}});
            w->core().nuevo(); // moving on drops the row without a code
            escriba(ds, {{codigo, 90}, {nombre, "NUEVO"}});
            QVERIFY(ds.locate(codigo, antes.first().value(0)));
            w->core().borre();
            QTest::keyClick(w->grilla(), Qt::Key_F2);
            QTRY_VERIFY(vivo.isNull() || !vivo->isVisible());
        }
        QCOMPARE(dialogs->texts(), QStringList());
        auto despues = antes.mid(1);
        despues.append({90, "NUEVO"});
        QCOMPARE(dm->Velmora.select(sql), despues);
    }

    // Another user wrote the same code meanwhile: the error is said, the window stays open with
    // the edit, and a second F2 writes it once the clash is gone.
    void refusedSaveKeepsTheEdits()
    {
        QPointer<QWidget> vivo;
        TfmaestroProduccion *w = abra(QStringLiteral("Tfturnos"), vivo);
        w->core().nuevo();
        escriba(w->core().ds(), {{"ENSA_TURNO", 77}, {"ENSA_NOMBRE", "MIO"}});
        env->companySql("INSERT INTO ENSAMBLE_TURNO (ENSA_TURNO, ENSA_NOMBRE) VALUES (77, 'DE OTRO')");
        QTest::keyClick(w->grilla(), Qt::Key_F2);
        QCOMPARE(dialogs->texts().size(), 1);
        QVERIFY(w->isVisible());
        QVERIFY(w->core().pendiente());
        env->companySql("DELETE FROM ENSAMBLE_TURNO WHERE ENSA_TURNO = 77");
        QTest::keyClick(w->grilla(), Qt::Key_F2);
        QTRY_VERIFY(vivo.isNull() || !vivo->isVisible());
        QCOMPARE(dm->Velmora.scalar("SELECT ENSA_NOMBRE FROM ENSAMBLE_TURNO WHERE ENSA_TURNO = 77").toString(),
                 QStringLiteral("MIO"));
    }
};

QTEST_MAIN(TstMaestrosProduccion)
#include "tst_maestrosproduccion.moc"
