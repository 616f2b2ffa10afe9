// The consult windows of the document kinds as one family: every kind whose row names a consult
// window opens it as the kind's search does (its first demo document handed over in the kind's
// slot, through Ventanas::abra), and every member gets the same from the shared base: the slot
// taken, the document's number in its header, a button per captioned entry of its key table,
// the lines grid's footer sums equal to the document's stored lines, and the annulled panel
// shown for an annulled document only.

#include "tests/support/entorno.h"
#include "tests/support/testenv.h"
#include "tests/support/traspasos.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"
#include "shell/modulos.h"
#include "shell/principal.h"
#include "shell/tipodocumento.h"
#include "shell/ui/consultadocumento.h"
#include "shell/ui/principal.h"
#include "shell/ui/ventanas.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {
// The members the family must hold: a consult that leaves the kind table or the shared base
// fails here by name.
const QStringList kMiembros = {
    "Tfconspedido",    "Tfconsremision",  "Tfconsdevolucion", "Tfconscotizacion", "Tfconsfactventa", "Tfconsfactcomp",
    "Tfconsdevolcomp", "Tfnotasdebito2",  "Tfnotascredito2",  "Tfconsordencomp",  "Tfconsremiprov",  "TFconsfactpro",
    "Tfconsreciprov",  "Tfconsegresos",   "Tfconsanticipocxp", "Tfconsaplicacxp"};

// Members whose callers hand the document over in a module's field, not in the kind's slot.
const QHash<QString, QString> kTraspasoPropio = {{"Tfconsaplicacxp", "fdmcxp.id_aplicacion"},
                                                 {"Tfconsanticipocxp", "fdmcxp.id_anticipo"},
                                                 {"Tfconsreciprov", "fdmcja.id_recibo_provisional"}};

QString texto(const QVariant &v)
{
    return v.toString().trimmed();
}
} // namespace

class TstFamiliaConsultas : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<Tprincipal> core;
    std::unique_ptr<Tfprincipal> ventana;

    QVariant uno(const QString &sql, const QVariantList &p = {}) { return fdm->Velmora.scalar(sql, p); }

    // The kind's consult opened on the document as its search opens it; null when it closed itself.
    TfconsultaDocumento *abra(const TipoDocumento &t, const QString &id)
    {
        if (QString *campo = Traspasos::campo(kTraspasoPropio.value(t.ventana_consulta)))
            *campo = id;
        else
            t.id() = id;
        QWidget *w = Ventanas::abra(t.ventana_consulta, ventana->area());
        QCoreApplication::processEvents();
        return qobject_cast<TfconsultaDocumento *>(w);
    }
    // The annulled panel ("anulada" on the invoice).
    static QWidget *panel_anulado(QWidget *w)
    {
        QWidget *p = w->findChild<QWidget *>(QStringLiteral("anulado"));
        return p ? p : w->findChild<QWidget *>(QStringLiteral("anulada"));
    }
    void cierre_todas()
    {
        ventana->area()->closeAllSubWindows();
        QCoreApplication::processEvents();
        TestEnv::scriptDialogs().clear();
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnv>(50);
        TestEnv::scriptDialogs();
        ModulosDatos::crear(1, 99);
        core = std::make_unique<Tprincipal>(QStringList{"velmora", "ENTRADA", "ADMIN", "01", "masterkey", env->location()});
        QCOMPARE(core->arranque(), Tprincipal::Resultado::Exito);
        ventana = std::make_unique<Tfprincipal>(*core);
        ventana->resize(1400, 900);
        ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(ventana.get()));
    }
    void cleanupTestCase()
    {
        ventana.reset();
        if (fdm) fdm->ConReplica.disconnect();
        core.reset();
        ModulosDatos::liberar();
        env.reset();
    }
    void cleanup() { cierre_todas(); }

    // Every expected member is a kind's consult window on the shared base.
    void miembros()
    {
        QStringList hallados;
        for (const TipoDocumento *t : TipoDocumento::todos())
            if (kMiembros.contains(t->ventana_consulta)) hallados << t->ventana_consulta;
        for (const QString &m : kMiembros) QVERIFY2(hallados.contains(m), qPrintable(m + " is no kind's consult window"));
        for (const QString &m : kMiembros) {
            std::unique_ptr<QWidget> w(WindowRegistry::instance().create(m, nullptr));
            // Created without a document it may refuse at once; it still has to be of the family.
            QVERIFY2(!w || qobject_cast<TfconsultaDocumento *>(w.get()), qPrintable(m + " is not on the consult base"));
        }
    }

    void consulta_data()
    {
        QTest::addColumn<int>("tipo");
        QSet<QString> vistos;
        for (const TipoDocumento *t : TipoDocumento::todos()) {
            if (!kMiembros.contains(t->ventana_consulta) || vistos.contains(t->ventana_consulta)) continue;
            vistos << t->ventana_consulta;
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(t->ventana_consulta).arg(t->tipo))) << t->tipo;
        }
    }
    void consulta()
    {
        QFETCH(int, tipo);
        const TipoDocumento &t = TipoDocumento::de(tipo);
        const QString filtro = t.filtra_tipo ? QStringLiteral(" WHERE TIDO_COD = %1").arg(tipo) : QString();
        const QString id = texto(uno(QStringLiteral("SELECT FIRST 1 %1 FROM %2%3 ORDER BY 1").arg(t.columna_id, t.encabezado, filtro)));
        if (id.isEmpty()) QSKIP("no demo document of the kind");

        QPointer<TfconsultaDocumento> w = abra(t, id);
        QVERIFY2(w, "the consult did not open on the handed-over document");
        if (!kTraspasoPropio.contains(t.ventana_consulta)) QCOMPARE(t.id(), QString()); // the slot is taken once

        // The document's number in the header.
        if (!t.columna_numero.isEmpty()) {
            const QString numero = texto(uno(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(t.columna_numero, t.encabezado, t.columna_id), {id}));
            bool visto = false;
            for (const QLineEdit *e : w->findChildren<QLineEdit *>())
                visto = visto || (!numero.isEmpty() && e->text().contains(numero));
            for (const QLabel *e : w->findChildren<QLabel *>())
                visto = visto || (!numero.isEmpty() && e->text().contains(numero));
            QVERIFY2(visto, qPrintable("no header box shows the number " + numero));
        }

        // One button per captioned entry of the key table, with its caption.
        int captionadas = 0;
        for (const TeclasConsulta::Tecla &k : w->teclas().entradas()) {
            if (k.boton.isEmpty()) continue;
            ++captionadas;
            QPushButton *b = k.nombre.isEmpty() ? nullptr : w->findChild<QPushButton *>(k.nombre);
            if (!b)
                for (QPushButton *c : w->findChildren<QPushButton *>())
                    if (c->text() == k.boton) b = c;
            QVERIFY2(b, qPrintable("no button for " + k.boton));
            QCOMPARE(b->text(), k.boton);
        }
        QVERIFY2(captionadas > 0, "the key table gives no button");

        // The footer sums of a lines grid over the document's stored lines.
        if (!t.detalle.isEmpty()) {
            const QStringList columnas = [&] {
                QStringList c;
                for (const QVariantList &f : fdm->Velmora.select(
                         QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ?"), {t.detalle}))
                    c << texto(f.value(0));
                return c;
            }();
            for (const DbGrid *g : w->findChildren<DbGrid *>()) {
                if (!g->dataSet()) continue;
                for (const QString &c : columnas) {
                    if (!g->esSumada(c) || c == t.columna_id) continue;
                    const double guardada =
                        uno(QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM %2 WHERE %3 = ?").arg(c, t.detalle, t.columna_id), {id}).toDouble();
                    QVERIFY2(qAbs(g->suma(c) - guardada) < 0.005,
                             qPrintable(QStringLiteral("%1: footer %2, stored %3").arg(c).arg(g->suma(c)).arg(guardada)));
                }
            }
        }

        // The annulled panel: hidden on a live document, shown once the document is annulled.
        const QString anulado = (t.raiz.isEmpty() ? t.encabezado.left(4) : t.raiz) + QStringLiteral("_ANULADO");
        const QString estado = texto(uno(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(anulado, t.encabezado, t.columna_id), {id}));
        QWidget *panel = panel_anulado(w);
        QVERIFY2(panel, "no annulled panel");
        QCOMPARE(panel->isVisibleTo(w), estado == QLatin1String("S"));
        cierre_todas();
        env->companySql(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(t.encabezado, anulado, t.columna_id),
                             {estado == QLatin1String("S") ? QStringLiteral("N") : QStringLiteral("S"), id});
        w = abra(t, id);
        QVERIFY(w);
        panel = panel_anulado(w);
        QVERIFY(panel);
        QCOMPARE(panel->isVisibleTo(w), estado != QLatin1String("S"));
        env->companySql(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(t.encabezado, anulado, t.columna_id), {estado, id});
    }

    // Esc on a document just opened closes the consult without a question; where a line can be
    // typed in, a typed cell makes Esc ask before losing it. The first and the last demo document
    // of each kind: the last ones (the customer hub's) hold stored lines the opening figures anew.
    void salida_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("orden");
        QSet<QString> vistos;
        for (const TipoDocumento *t : TipoDocumento::todos()) {
            if (!kMiembros.contains(t->ventana_consulta) || vistos.contains(t->ventana_consulta)) continue;
            vistos << t->ventana_consulta;
            for (const QString orden : {QStringLiteral("ASC"), QStringLiteral("DESC")})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(t->ventana_consulta).arg(t->tipo).arg(orden))) << t->tipo << orden;
        }
    }
    void salida()
    {
        QFETCH(int, tipo);
        QFETCH(QString, orden);
        const TipoDocumento &t = TipoDocumento::de(tipo);
        const QString filtro = t.filtra_tipo ? QStringLiteral(" WHERE TIDO_COD = %1").arg(tipo) : QString();
        const QString id =
            texto(uno(QStringLiteral("SELECT FIRST 1 %1 FROM %2%3 ORDER BY 1 %4").arg(t.columna_id, t.encabezado, filtro, orden)));
        if (id.isEmpty()) QSKIP("no demo document of the kind");
        const QString pregunta = QStringLiteral("Si cancela ahora perderá los datos no grabados, continuar?");
        auto &dialogos = TestEnv::scriptDialogs();

        QPointer<TfconsultaDocumento> w = abra(t, id);
        QVERIFY(w);
        dialogos.clear();
        QTest::keyClick(w, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY2(!dialogos.texts().contains(pregunta), "Esc asked although nothing was typed");
        QTRY_VERIFY2(!w, "Esc left the untouched consult open");

        w = abra(t, id);
        QVERIFY(w);
        // The first cell of a line the user can type in, given a new value as the grid's editor does.
        bool tecleada = false;
        for (DbGrid *g : w->findChildren<DbGrid *>()) {
            QAbstractItemModel *m = g->model();
            if (!m || !g->isVisibleTo(w)) continue;
            for (int c = 0; c < m->columnCount() && !tecleada && m->rowCount() > 0; ++c) {
                const QModelIndex i = m->index(0, c);
                if (!(m->flags(i) & Qt::ItemIsEditable)) continue;
                const QVariant v = m->data(i, Qt::EditRole);
                bool numero = false;
                const double n = v.toString().toDouble(&numero);
                if (!numero || v.toString().trimmed().isEmpty()) continue;
                tecleada = m->setData(i, n + 1, Qt::EditRole) && m->data(i, Qt::EditRole).toDouble() != n;
            }
            if (tecleada) break;
        }
        if (!tecleada) return; // nothing of the lines can be typed in here
        dialogos.clear();
        QTest::keyClick(w, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QCOMPARE(dialogos.texts(), QStringList{pregunta});
        QVERIFY2(w, "answered no, the consult stays open with what was typed");
    }
};

QTEST_MAIN(TstFamiliaConsultas)
#include "tst_familiaconsultas.moc"
