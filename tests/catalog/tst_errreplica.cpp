// The replication-error window offscreen: the pending rows in its grid, F2 on a row whose kind
// has no retry keeps it listed and says so, F2 on an unreachable article row keeps it, and the
// filter row narrows the list.

#include "tests/support/entorno.h"
#include "catalog/ui/errreplica.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>

// Seeds the demo database once, then drives a single window through every step in turn. Each step
// expects both pending rows to be still listed from the step before, so the order of the checks
// matters. Messages are compared as recorded texts in the dialog service, which is cleared between
// attempts.
class TstErrreplica : public QObject, public EntornoDemo
{
    Q_OBJECT

    int visibles(DbGrid *g)
    {
        // Counts through the view's hidden flags, because the model's row count alone cannot tell
        // a filtered row from a shown one.
        int n = 0;
        for (int i = 0; i < g->model()->rowCount(); ++i) n += g->isRowHidden(i) ? 0 : 1;
        return n;
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnv>(5);
        arranque(QStringLiteral("ADMIN"), 0);
        env->companySql("UPDATE OR INSERT INTO CONFIGURACION VALUES ('INVENTARIO', 'ARTICULOS', 'REPLICAR CAMBIOS EN ARTICULOS', "
                        "'SI') MATCHING (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD)");
        // Has to follow the direct SQL write, so that the reload finds the new value.
        dm->cargue_configuracion();
        env->companySql("INSERT INTO REPLICA_ARTICULO_ESTADO (ARTI_COD, RPAE_CIA, RPAE_TIPO, RPAE_SERVIDOR) VALUES "
                        "('X1', '02', 'Z', '/no/existe')");
        env->companySql("INSERT INTO REPLICA_ARTICULO_ESTADO (ARTI_COD, RPAE_CIA, RPAE_TIPO, RPAE_SERVIDOR) VALUES "
                        "('A000001', '09', 'A', '/no/existe')");
        // Differs from the two inserts above in setting RPAE_OK to 'S'; that mark is what keeps it
        // out of the list.
        env->companySql("INSERT INTO REPLICA_ARTICULO_ESTADO (ARTI_COD, RPAE_CIA, RPAE_TIPO, RPAE_SERVIDOR, RPAE_OK) VALUES "
                        "('A000002', '09', 'A', '/no/existe', 'S')");
    }
    void cleanupTestCase()
    {
        cierre_entorno();
    }

    void window()
    {
        Tferrreplica w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Errores de replicación"));
        QCOMPARE(w.size(), QSize(481, 454));
        DbGrid *g = w.grilla();
        QCOMPARE(g->model()->rowCount(), 2); // the done row is not listed
        QStringList titulos;
        for (int c = 0; c < g->model()->columnCount(); ++c) titulos << g->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titulos, (QStringList{"Fecha", "Hora", "Servidor", "Cia", "Tipo", "Artículo"}));

        // The expected messages depend on the list order: type Z at row 0, type A at row 1.
        g->selectRow(0);
        g->setFocus();
        QTest::keyClick(&w, Qt::Key_F2);
        QCOMPARE(dialogs->texts(),
                 QStringList{"Las copias de tipo Z no se pueden transmitir desde aquí; la fila queda pendiente."});
        QCOMPARE(g->model()->rowCount(), 2);
        dialogs->clear();
        g->selectRow(1);
        w.Transmitir();
        QCOMPARE(dialogs->texts(), QStringList{"No hay conexión con el servidor /no/existe"});
        QCOMPARE(g->model()->rowCount(), 2);

        QCheckBox *filtros = w.findChild<QCheckBox *>("filtros");
        filtros->setChecked(true);
        // Lower case on purpose: "a" has to match type A and hide type Z, leaving one row.
        w.findChild<QLineEdit *>("filtro_RPAE_TIPO")->setText("a");
        QCOMPARE(visibles(g), 1);
        // The filter text is still "a" here, so unchecking alone must bring both rows back.
        filtros->setChecked(false);
        QCOMPARE(visibles(g), 2);
    }
};

QTEST_MAIN(TstErrreplica)
#include "tst_errreplica.moc"
