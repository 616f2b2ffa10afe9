// The one guard of a user operation with an error that is neither the database's nor the
// program's (a std::runtime_error from a library): a report window's export and the same export
// run as batch code 110 show it through the dialog service, and the window stays open.

#include "tests/support/entorno.h"
#include "platform/windowregistry.h"
#include "reports/ui/rngbase.h"

#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <stdexcept>

namespace {
// The save dialog, or the first message of the given start, fails the way a broken library would.
class DialogosQueFallan : public ScriptedDialogService
{
public:
    QString falla_mensaje; // the start of the message that throws once
    using ScriptedDialogService::saveFileName;
    QString saveFileName(const QString &, const QString &, const QString &, QString *) override
    {
        throw std::runtime_error("No hay espacio en el disco de destino");
    }
    void message(Icon icon, const QString &text, const QString &title = {}) override
    {
        if (!falla_mensaje.isEmpty() && text.startsWith(falla_mensaje)) {
            falla_mensaje.clear();
            throw std::runtime_error("No hay espacio en el disco de destino");
        }
        ScriptedDialogService::message(icon, text, title);
    }
};
} // namespace

class TstGuardia : public QObject
{
    Q_OBJECT
    EntornoDemo demo;
    DialogosQueFallan *m_dialogos = nullptr;

private slots:
    void initTestCase() { demo.abra_entorno(8); }
    void cleanupTestCase() { demo.cierre_entorno(); }
    void init()
    {
        auto d = std::make_unique<DialogosQueFallan>();
        m_dialogos = d.get();
        DialogService::install(std::move(d));
    }
    void cleanup() { demo.dialogs = &TestEnv::scriptDialogs(); }

    void windowShowsTheErrorAndStaysOpen()
    {
        QPointer<TfrngBase> w = qobject_cast<TfrngBase *>(WindowRegistry::instance().create(QStringLiteral("Tfrngexistencias"), nullptr));
        QVERIFY(w);
        w->show();
        QTest::mouseClick(w->findChild<QPushButton *>("BotonExportar"), Qt::LeftButton);
        QCOMPARE(m_dialogos->shown.size(), 1);
        QCOMPARE(m_dialogos->shown[0].icon, DialogService::Error);
        QVERIFY2(m_dialogos->shown[0].text.contains(QStringLiteral("No hay espacio en el disco de destino")),
                 qPrintable(m_dialogos->shown[0].text));
        QTest::qWait(50);
        QVERIFY(w);
        QVERIFY(w->isVisible());
        delete w.data();
    }

    void batchRunShowsTheErrorAndGoesOn()
    {
        // The batch code's plan with an output kind the export refuses; the refusal's message
        // is where the library fails.
        const QStringList args{"velmora", "ENTRADA", "ADMIN", "01", "masterkey", demo.env->location(), "", "110",
                               demo.env->root() + QStringLiteral("/existencias"), "XYZ"};
        const std::optional<Tprincipal::PlanLote> plan = Tprincipal::plan_lote(110, args, QDate::currentDate());
        QVERIFY(plan);
        m_dialogos->falla_mensaje = QStringLiteral("Formato de salida no reconocido");
        QPointer<TfrngBase> w = qobject_cast<TfrngBase *>(WindowRegistry::instance().create(plan->clase, nullptr));
        QVERIFY(w);
        w->hide();
        for (auto it = plan->campos.constBegin(); it != plan->campos.constEnd(); ++it)
            w->setProperty(it.key().toLatin1().constData(), it.value());
        QVERIFY(QMetaObject::invokeMethod(w, plan->accion.toLatin1().constData(), Qt::DirectConnection));
        QCOMPARE(m_dialogos->shown.size(), 1);
        QVERIFY2(m_dialogos->shown[0].text.contains(QStringLiteral("No hay espacio en el disco de destino")),
                 qPrintable(m_dialogos->shown[0].text));
        QVERIFY(m_dialogos->hadError());
        QVERIFY(w);
        // The same window runs the next export: a known kind writes the file.
        w->setProperty("tipo_salida", QStringLiteral("CSV"));
        QVERIFY(QMetaObject::invokeMethod(w, "exportar", Qt::DirectConnection));
        QVERIFY2(QFile::exists(demo.env->root() + QStringLiteral("/existencias.csv")) ||
                     QFile::exists(demo.env->root() + QStringLiteral("/existencias.CSV")) ||
                     QFile::exists(demo.env->root() + QStringLiteral("/existencias")),
                 qPrintable(m_dialogos->texts().join('|')));
        delete w.data();
    }
};

QTEST_MAIN(TstGuardia)
#include "tst_guardia.moc"
