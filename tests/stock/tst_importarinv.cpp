// The import wizard's windows on the demo company: step 1 enables the entry's data for an
// opening stock and refuses a used number, step 2 checks the file, step 3 shows the layout,
// imports, tells the outcome and closes.

#include "tests/support/entorno.h"
#include "stock/ui/importarinv1.h"
#include "stock/ui/importarinv2.h"
#include "stock/ui/importarinv3.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QtTest>

// Walks one opening stock entry through the wizard with clicks and F2 presses, each step opening
// the next as its own top-level window. The test holds no pointer to the second and third windows,
// so it finds them by object name. The prefix number read from the database before the first
// window opens is the thread through the run: step 1 must propose it, and the closing message must
// name it as the stored entry's number.
class TstImportarinv : public QObject, public EntornoDemo
{
    Q_OBJECT

    template <class T> T *abierta(const char *nombre)
    {
        // Hidden windows are passed over, so a step that has closed does not count as open. The
        // result is null when no visible window has the name, or when the one found is not a T.
        for (QWidget *t : QApplication::topLevelWidgets())
            if (t->objectName() == QLatin1String(nombre) && t->isVisible()) return qobject_cast<T *>(t);
        return nullptr;
    }

private slots:
    void initTestCase() { abra_entorno(8); }
    void init() { limpie_dialogos(); }
    void cleanupTestCase() { cierre_entorno(); }

    void openingStockThroughTheSteps()
    {
        // Empty when prefix EN00 has no entry besides id 0; the check that a used number is
        // refused is then skipped.
        const QString usado = dm->Velmora.scalar("SELECT FIRST 1 ENTR_NUMERO FROM ENTRADAS WHERE PREF_PRE = 'EN00' AND "
                                                 "ENTR_ID <> 0").toString();
        const QString actual = Tfdm::complete_numero(
            dm->Velmora.scalar("SELECT PREF_ACTUAL FROM PREFIJOS WHERE TIDO_COD = 11 AND PREF_PRE = 'EN00'").toString());
        auto *w1 = new Tfimportarinv1;
        w1->show();
        QVERIFY(!w1->Documento->isEnabled());
        w1->Importar->button(3)->click();
        QVERIFY(w1->Documento->isEnabled());
        QCOMPARE(w1->Numero->text(), actual);
        foto(w1, "importarinv1.png");
        if (!usado.isEmpty()) {
            w1->Numero->setText(usado);
            QTest::keyClick(w1, Qt::Key_F2);
            QVERIFY(dialogs->texts().value(0).contains("ya fue registrado"));
            QVERIFY(!abierta<Tfimportarinv2>("Tfimportarinv2"));
            limpie_dialogos();
        }
        w1->Numero->setText(actual);
        QTest::keyClick(w1, Qt::Key_F2);
        auto *w2 = abierta<Tfimportarinv2>("Tfimportarinv2");
        QVERIFY(w2);
        QTest::keyClick(w2, Qt::Key_F2);
        w2->Ubicacion->setText(env->root() + "/no-existe.csv");
        QTest::keyClick(w2, Qt::Key_F2);
        // Both refusals are compared at once and in order: the first F2 was pressed with no path,
        // the second with a path to no file.
        QCOMPARE(dialogs->texts(), (QStringList{"Debe indicar antes el archivo con los datos a importar.",
                                                "No se encontró el archivo a importar."}));
        limpie_dialogos();
        const QString ruta = env->root() + "/saldos.txt";
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("A000002;3;;1000\r\nNOEXISTE;1;;1\r\n");
        f.close();
        w2->Ubicacion->setText(ruta);
        // The file written above is split by semicolons, so this choice must select that separator
        // for its codes to be read apart from the quantities.
        w2->Separador->setCurrentIndex(1);
        foto(w2, "importarinv2.png");
        QTest::keyClick(w2, Qt::Key_F2);
        // The window closes and is destroyed after the import, so a guarded pointer is needed: it
        // turns null by itself, and the QTRY_VERIFY below runs the event loop until it does.
        QPointer<Tfimportarinv3> w3 = abierta<Tfimportarinv3>("Tfimportarinv3");
        QVERIFY(w3);
        QCOMPARE(w3->Grilla->rowCount(), 8);
        QCOMPARE(w3->Grilla->item(0, 0)->text(), QStringLiteral("Artículo o código de barras"));
        foto(w3, "importarinv3.png");
        const int antes = dm->Velmora.scalar("SELECT COUNT(*) FROM ENTRADAS").toInt();
        const auto r = w3->Ejecute();
        QVERIFY(r.grabado);
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM ENTRADAS").toInt(), antes + 1);
        QCOMPARE(dialogs->texts().size(), 1);
        QVERIFY(dialogs->texts().first().startsWith(QStringLiteral("Importación finalizada. Entrada número ") + actual));
        QVERIFY(dialogs->texts().first().contains(QStringLiteral("Línea 2: Código de articulo no existe NOEXISTE")));
        QTRY_VERIFY(w3.isNull());
        // Steps 1 and 2 stay open behind.
        QVERIFY(abierta<Tfimportarinv2>("Tfimportarinv2"));
        QVERIFY(w1->isVisible());
        w2->close();
        w1->close();
    }
};

// The windows are widgets and need a QApplication, which this main creates and the guiless one
// does not.
QTEST_MAIN(TstImportarinv)
#include "tst_importarinv.moc"
