// The record forms as one family: the field-row builder places every field where its declaration
// says (a table of layouts), and a form declared here alone, on the record forms' base, opens
// through the registry, shows the record in its fields, writes a typed field and a check box on
// F2, refuses a malformed number naming its caption, and drops its changes on Esc.

#include "tests/support/entorno.h"
#include "parties/dmter.h"
#include "parties/edtercero.h"
#include "parties/ui/formaregistro.h"
#include "shell/ui/formacampos.h"
#include "shell/ui/principal.h"
#include "shell/ui/ventanas.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// A third party's form that exists only here: it declares its fields and nothing else.
class Tftstforma : public FormaRegistro
{
public:
    explicit Tftstforma(QWidget *parent) : FormaRegistro(QString(), parent)
    {
        setObjectName(QStringLiteral("Tftstforma"));
        m_core = new EdicionTercero(EdicionTercero::Cambio, this);
        auto *raiz = new QVBoxLayout(this);
        auto *g = new QGridLayout;
        raiz->addLayout(g);
        FormaCampos f(g, 4);
        identificacion(f, false);
        texto(f, QStringLiteral("Dirección"), QStringLiteral("TERC_DIR"), 60, 3);
        ciudad = lista(f, QStringLiteral("Ciudad"), QStringLiteral("CIUD_COD"));
        texto(f, QStringLiteral("Vr. Activos"), QStringLiteral("TERC_VRACTIVO"), 18, 1, 0);
        casilla(f, QStringLiteral("Exento de IVA"), QStringLiteral("TERC_EXENTO"), 2);
        rejilla = g;
        connect(m_core, &EdicionTercero::cambiado, this, &Tftstforma::refresque);
        m_core->abra();
        llene(ciudad, m_core->ciudades(), false);
        refresque();
    }
    void Grabar() override
    {
        confirme_editores();
        m_core->grabe();
        refresque();
    }
    EdicionTercero &core() { return *m_core; }
    QComboBox *ciudad = nullptr;
    QGridLayout *rejilla = nullptr;

protected:
    EdicionTercero &registro() override { return *m_core; }
    ClientDataSet &detalle() override { return m_core->ds(); }
    void ponga_detalle(const QString &c, const QVariant &v) override { m_core->ponga(c, v); }
    void refresque() override
    {
        if (!m_core->ds().active()) return;
        m_refrescando = true;
        muestre_editores();
        m_refrescando = false;
    }

private:
    EdicionTercero *m_core;
};
VELMORA_REGISTER_WINDOW(Tftstforma);

// The grid cell of a widget: row, column, column span.
QList<int> celda(QGridLayout *g, QWidget *w)
{
    const int i = g->indexOf(w);
    if (i < 0) return {};
    int f, c, alto, ancho;
    g->getItemPosition(i, &f, &c, &alto, &ancho);
    return {f, c, ancho};
}
} // namespace

class TstFamiliaFormas : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfprincipal> ventana;

    void escriba(QLineEdit *e, const QString &t)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, t);
        QTest::keyClick(e, Qt::Key_Return);
    }
    QVariantList fila(const char *nit)
    {
        return fdm->Velmora.selectRow(QStringLiteral("SELECT TERC_DIR, TERC_EXENTO, TERC_VRACTIVO FROM TERCEROS WHERE TERC_NIT = ?"),
                                      {QLatin1String(nit)});
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>(5);
        arranque(QStringLiteral("ADMIN"), 0);
        fdm->usuario = QStringLiteral("ADMIN");
        ter = std::make_unique<Tfdmter>();
        ventana = std::make_unique<Tfprincipal>(*core);
        ventana->resize(1400, 900);
        ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(ventana.get()));
        dialogs->clear();
    }
    void cleanup()
    {
        ventana.reset();
        cierre_entorno();
    }

    // Each field lands where its declaration puts it: after the one before, on a new row when
    // the row is full or its column is left of the current place, alone without a caption.
    void builderPlacesTheFields_data()
    {
        QTest::addColumn<int>("columnas");
        QTest::addColumn<QString>("campos"); // caption|width|column, ";" between fields ("-": none)
        QTest::addColumn<QString>("celdas");  // row,col,span of each editor
        QTest::newRow("two a row") << 4 << "A|1|-;B|1|-;C|3|-;D|1|-" << "0,1,1;0,3,1;1,1,3;2,1,1";
        QTest::newRow("column left of the place starts a row") << 6 << "A|1|-;B|1|3;C|1|0;D|1|3" << "0,1,1;0,4,1;1,1,1;1,4,1";
        QTest::newRow("a button without caption takes one cell") << 6 << "A|1|-;|1|-;B|1|-;|1|-;C|1|-" << "0,1,1;0,2,1;0,4,1;0,5,1;1,1,1";
        QTest::newRow("a column to the right leaves cells empty") << 6 << "A|1|3;B|4|0" << "0,4,1;1,1,4";
        QTest::newRow("a wide field without caption fills the row") << 4 << "A|1|-;|2|-;B|1|-" << "0,1,1;0,2,2;1,1,1";
    }
    void builderPlacesTheFields()
    {
        QFETCH(int, columnas);
        QFETCH(QString, campos);
        QFETCH(QString, celdas);
        QWidget w;
        auto *g = new QGridLayout(&w);
        FormaCampos f(g, columnas);
        QStringList vistas;
        for (const QString &c : campos.split(QLatin1Char(';'))) {
            const QStringList p = c.split(QLatin1Char('|'));
            auto *e = new QLineEdit(&w);
            QLabel *l = f.ponga(p[0], e, p[1].toInt(), p[2] == QLatin1String("-") ? -1 : p[2].toInt());
            QCOMPARE(l != nullptr, !p[0].isEmpty());
            const QList<int> en = celda(g, e);
            if (l) QCOMPARE(celda(g, l), (QList<int>{en[0], en[1] - 1, 1})); // the caption just before it
            vistas << QStringLiteral("%1,%2,%3").arg(en[0]).arg(en[1]).arg(en[2]);
        }
        QCOMPARE(vistas.join(QLatin1Char(';')), celdas);
    }

    void aFormDeclaredHereShowsSavesAndRefuses()
    {
        fdmter->nit_consulta = QStringLiteral("900555111");
        QPointer<Tftstforma> w = dynamic_cast<Tftstforma *>(Ventanas::abra(QStringLiteral("Tftstforma"), ventana.get()));
        QVERIFY(w);
        // The record in its fields, the captions on the rows the declaration gives.
        QCOMPARE(w->linea("TERC_NIT")->text(), QStringLiteral("900555111"));
        QVERIFY(w->linea("TERC_NIT")->isReadOnly());
        QCOMPARE(w->linea("TERC_NOM")->text(), QStringLiteral("FERRETERIA EL TORNILLO FELIZ S.A.S."));
        QCOMPARE(w->linea("TERC_DIR")->text(), fila("900555111").value(0).toString());
        QCOMPARE(w->ciudad->currentData().toString(),
                 fdm->Velmora.scalar(QStringLiteral("SELECT CIUD_COD FROM TERCEROS WHERE TERC_NIT = '900555111'")).toString());
        QCOMPARE(celda(w->rejilla, w->linea("TERC_NOM")), (QList<int>{1, 1, 3}));
        QCOMPARE(celda(w->rejilla, w->linea("TERC_DIR")), (QList<int>{4, 1, 3}));
        QCOMPARE(celda(w->rejilla, w->editor("TERC_EXENTO")), (QList<int>{6, 2, 2}));
        const bool exento = fila("900555111").value(1).toString() == QLatin1String("S");
        QCOMPARE(qobject_cast<QCheckBox *>(w->editor("TERC_EXENTO"))->isChecked(), exento);

        // A malformed number is refused with its caption; the record keeps its value.
        const double activos = w->core().ds().value(QStringLiteral("TERC_VRACTIVO")).toDouble();
        escriba(w->linea("TERC_VRACTIVO"), "12,5");
        QCOMPARE(dialogs->texts(), QStringList{"Vr. Activos: \"12,5\" no es un número. El separador decimal es \".\"."});
        QCOMPARE(w->core().ds().value(QStringLiteral("TERC_VRACTIVO")).toDouble(), activos);
        dialogs->clear();
        escriba(w->linea("TERC_VRACTIVO"), "1500000");

        // F2 writes what was typed and checked.
        escriba(w->linea("TERC_DIR"), "CALLE 1 # 2-3");
        qobject_cast<QCheckBox *>(w->editor("TERC_EXENTO"))->setChecked(!exento);
        QTest::keyClick(w, Qt::Key_F2);
        QVERIFY2(dialogs->texts().isEmpty(), qPrintable(dialogs->texts().join("; ")));
        const QVariantList grabada = fila("900555111");
        QCOMPARE(grabada.value(0).toString(), QStringLiteral("CALLE 1 # 2-3"));
        QCOMPARE(grabada.value(1).toString(), exento ? QStringLiteral("N") : QStringLiteral("S"));
        QCOMPARE(grabada.value(2).toDouble(), 1500000.0);

        // Esc drops what was typed since and closes the form.
        escriba(w->linea("TERC_DIR"), "OTRA");
        QTest::keyClick(w, Qt::Key_Escape);
        QTRY_VERIFY(!w);
        QCOMPARE(fila("900555111").value(0).toString(), QStringLiteral("CALLE 1 # 2-3"));
    }
};

QTEST_MAIN(TstFamiliaFormas)
#include "tst_familiaformas.moc"
