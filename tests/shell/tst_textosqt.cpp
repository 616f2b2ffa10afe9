// Qt's own dialogs, as the program opens them (print, printer properties, page setup, print
// preview, file, input, progress and message boxes, a field's context menu): every text they ask
// a translation for is answered by the catalogues the program loads at start-up.

#include "shell/ui/aplicacion.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Asked first (installed last), it answers nothing and keeps what was asked.
class Espia : public QTranslator
{
public:
    // The strings are copied into byte arrays because the pointers given to translate need not
    // outlive the call. The number n is kept too, as it selects the plural form when the request
    // is repeated.
    struct Pedido
    {
        QByteArray contexto, texto, desambiguacion;
        int n;
    };
    // Mutable because translate is const in QTranslator and still has to record.
    mutable QList<Pedido> pedidos;
    // No catalogue is loaded here, so the base class would report empty, and installTranslator
    // returns false and sends no language change for an empty translator.
    bool isEmpty() const override { return false; }
    QString translate(const char *c, const char *t, const char *d, int n) const override
    {
        pedidos << Pedido{c, t, d, n};
        // A null string means "no answer", so Qt goes on to the next translator and the dialogs
        // still get their usual texts.
        return {};
    }
};

} // namespace

// Works in two phases: the dialogs are shown with an Espia installed that records each request,
// and afterwards the recorded requests are put again to the program's own catalogues. The test
// fails with a list of the texts that none of them answers.
class TstTextosQt : public QObject
{
    Q_OBJECT

private slots:
    void dialogos_de_qt_en_espanol()
    {
        Espia espia;
        QCoreApplication::installTranslator(&espia);
        QTemporaryDir dir;
        // Opening for writing creates an empty file; with the subfolder it gives the file dialogs
        // one row of each kind to describe.
        QFile(dir.filePath(QStringLiteral("a.pdf"))).open(QIODevice::WriteOnly);
        QDir(dir.path()).mkdir(QStringLiteral("sub"));
        QPrinter printer;
        // PDF output lets the print dialogs work without an installed printer.
        printer.setOutputFormat(QPrinter::PdfFormat);
        // Shows without exec, so nothing blocks. Several rounds of events are run because handling
        // one event can post others, such as layout and paint.
        auto muestre = [](QWidget &w) {
            w.show();
            for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        };
        {
            QPrintDialog d(&printer);
            muestre(d);
            // The printer's properties open modally from the dialog's button.
            bool propiedades = false;
            // Queued before the click because the click blocks in the modal dialog's own event
            // loop. The timer fires inside that loop, finds the dialog and rejects it, which lets
            // click return. The dialog is found by class name, as its class is private to Qt.
            QTimer::singleShot(0, [&propiedades] {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *p = qobject_cast<QDialog *>(w); p && p->isVisible() && p->inherits("QPrintPropertiesDialog")) {
                        propiedades = true;
                        p->reject();
                    }
            });
            // Found by object name, since the visible label changes with the language.
            for (QPushButton *b : d.findChildren<QPushButton *>())
                if (b->objectName() == QLatin1String("properties") && b->isEnabled()) b->click();
            // Without this check a missing or disabled button would leave the properties' texts
            // unasked and the test would still pass.
            QVERIFY(propiedades);
        }
        {
            QPageSetupDialog d(&printer);
            muestre(d);
        }
        {
            QPrintPreviewDialog d(&printer);
            muestre(d);
        }
        for (const auto modo : {QFileDialog::AcceptSave, QFileDialog::AcceptOpen}) {
            QFileDialog d(nullptr, QStringLiteral("Archivo"), dir.path(), QStringLiteral("PDF (*.pdf)"));
            d.setAcceptMode(modo);
            // The detail view has the columns for size, type and date, whose headers and values
            // are translated as well.
            d.setViewMode(QFileDialog::Detail);
            muestre(d);
            QTest::qWait(100); // the folder is read in a thread
            // Reads the models directly, so texts are requested even for cells that were not
            // painted. The returned values can be dropped because Espia has already noted the
            // requests.
            for (QAbstractItemView *v : d.findChildren<QAbstractItemView *>()) {
                QAbstractItemModel *m = v->model();
                for (int c = 0; c < m->columnCount(v->rootIndex()); ++c) {
                    m->headerData(c, Qt::Horizontal);
                    for (int r = 0; r < m->rowCount(v->rootIndex()); ++r) m->data(m->index(r, c, v->rootIndex()));
                }
            }
        }
        {
            QInputDialog d;
            muestre(d);
            QProgressDialog p;
            muestre(p);
            // Many standard buttons at once, so that the label of each is requested.
            QMessageBox b(QMessageBox::Critical, QStringLiteral("t"), QStringLiteral("x"),
                          QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No | QMessageBox::Retry |
                              QMessageBox::Ignore | QMessageBox::Abort | QMessageBox::Close | QMessageBox::Save);
            // A detailed text adds the button that shows and hides the details.
            b.setDetailedText(QStringLiteral("z"));
            muestre(b);
        }
        {
            QLineEdit e;
            muestre(e);
            // Building the menu already translates its actions, so it need not be opened. The
            // caller owns it and deletes it.
            delete e.createStandardContextMenu();
            QMdiArea a;
            QMdiSubWindow *s = a.addSubWindow(new QWidget);
            muestre(a);
            s->show();
            QCoreApplication::processEvents();
        }
        // Ends the recording, so the list stays fixed while it is walked below.
        QCoreApplication::removeTranslator(&espia);

        // A text is answered when one of the program's catalogues has it; texts without a word
        // ("%1%", "...") need none.
        const QList<QTranslator *> catalogos = qApp->findChildren<QTranslator *>();
        QVERIFY(catalogos.size() >= 2);
        // Two letters in a row count as a word: "&Yes" must be answered, while "%1%" is skipped.
        static const QRegularExpression palabra(QStringLiteral("[A-Za-z]{2}"));
        QStringList faltan;
        for (const Espia::Pedido &p : std::as_const(espia.pedidos)) {
            const QString texto = QString::fromUtf8(p.texto);
            if (!texto.contains(palabra)) continue;
            // The catalogues are asked directly because QCoreApplication::translate falls back to
            // the source text, which would make a missing translation look answered. An empty
            // disambiguation is passed as null, since copying it into a byte array lost the
            // difference.
            const bool respondido = std::any_of(catalogos.cbegin(), catalogos.cend(), [&](QTranslator *t) {
                return !t->translate(p.contexto.constData(), p.texto.constData(),
                                     p.desambiguacion.isEmpty() ? nullptr : p.desambiguacion.constData(), p.n)
                            .isEmpty();
            });
            // Context and text form the key, so a text asked for repeatedly is listed once.
            const QString k = QString::fromUtf8(p.contexto) + QLatin1Char('|') + texto;
            if (!respondido && !faltan.contains(k)) faltan << k;
        }
        // Guards against passing on an empty recording, where nothing could be missing.
        QVERIFY2(espia.pedidos.size() > 100, "the dialogs asked for their texts");
        QVERIFY2(faltan.isEmpty(), qPrintable(faltan.join(QLatin1Char('\n'))));
    }
};

// A main of its own, as the test needs TAplicacion, and with it the program's catalogues, instead
// of the plain application object of Qt's test macros.
int main(int argc, char **argv)
{
    TAplicacion app(argc, argv);
    TstTextosQt t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_textosqt.moc"
