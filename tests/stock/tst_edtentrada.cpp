// The stock entry view offscreen on the demo company: opened by the id of its hand-over field
// (always cleared), refused or not found, its audit line and annulment mark, and F2, F9 and F11
// reaching the print, the labels, the posting and the voucher editor.

#include "tests/support/entorno.h"
#include "catalog/dmart.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "stock/ui/edtentrada.h"
#include "stock/ui/edtsalidas.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {
// What the windows opened by name saw of their hand-over fields.
QStringList abiertas;

// Stand-ins of the windows the view opens by name: they record what they saw and close.
class Sustituta : public QDialog
{
public:
    // Notes the name and the value seen as "name=value" while it is being built, so the record
    // exists even before the window shows. The zero timer accepts the dialog on the first pass of
    // the event loop, so a modal call returns without anyone closing it.
    Sustituta(const QString &nombre, const QString &visto, QWidget *parent) : QDialog(parent)
    {
        setObjectName(nombre);
        abiertas << nombre + QLatin1Char('=') + visto;
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

// Registers a factory under the class name. visto is called when the window is opened, not at
// registration, so the record holds the hand-over field as it was at that moment.
void sustituya(const QString &clase, std::function<QString()> visto)
{
    WindowRegistry::instance().add(clase, [clase, visto](QWidget *parent) -> QWidget * {
        return new Sustituta(clase, visto(), parent);
    });
}
} // namespace

// Works on three stored entries: 301 with two lines, 302 annulled and 303 of a prefix without
// accounting interface. What the view opens by name ends up in abiertas and what it tells the user
// in dialogs; init empties both before each test. It also restores the administrator, because
// no_abre and contabilidad take the rights away.
class TstEdtentrada : public QObject, public EntornoDemo
{
    Q_OBJECT

    std::unique_ptr<Tfedtentrada> abra(const QString &id)
    {
        // The id has to be in the field before the view is built: the constructor reads it, and
        // the tests ask for cerrada() and the emptied field before showing anything.
        inv->id_entrada() = id;
        auto w = std::make_unique<Tfedtentrada>();
        w->resize(1000, 560);
        return w;
    }

private slots:
    void initTestCase()
    {
        abra_entorno(5, true);
        sustituya(QStringLiteral("Tfimprentrada"), [] { return fdminv->id_entrada(); });
        sustituya(QStringLiteral("Tfimprarticulo"), [] { return fdminv->id_entrada(); });
        sustituya(QStringLiteral("Tfedtmovimien"), [] { return fdmcnt->comprobante_editar; });
        sustituya(QStringLiteral("Tfdatosadicart"), [] { return fdm->articulo_precios; });
        auto &c = fdm->Velmora;
        // The doubled quote is SQL for a single one, so the view must show the name with one
        // apostrophe.
        c.execute(QStringLiteral("INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE, ENTR_NUMERO, ENTR_FECHA, BODE_COD, ENTR_CONC, "
                                 "ENTR_REFER, ENTR_NOMTERC, ENTR_IMPTOS, ENTR_ORDEN, ENTR_OBS, ENTR_USUARIO) VALUES "
                                 "(301, 'EN00', '000301', CURRENT_DATE, '01', 'COMPRA DE CONTADO', 'FAC-8841', "
                                 "'DISTRIBUIDORA O''HARA', 'S', 'OI00000012', 'Llegó con la caja abierta', 'ADMIN')"));
        // 12.5 units at 1000 make 12500, and 19 % tax adds 2375, which gives 14875. The bar code
        // differs from the article code, so the view has a reference to show.
        c.execute(QStringLiteral("INSERT INTO ENTRADAS_DETALLE (ENTR_ID, ENDE_ITEM, ARTI_COD, ENDE_DESC, BODE_COD, "
                                 "ENDE_CANT, ENDE_UNIDAD, ENDE_COSTO, ENDE_IVAPORC, ENDE_IVAMONTO, ENDE_TOTAL, ENDE_CODBAR, "
                                 "ENDE_OBS) VALUES (301, 1, 'A000001', 'PRIMER ARTICULO', '01', 12.5, 'UND', 1000, 19, "
                                 "2375, 14875, '7701234567890', 'Revisar fechas')"));
        // The counterpart of the first line: no tax, 3 x 500 = 1500, a warehouse other than the
        // header's 01, and the article's own code as the typed bar code.
        c.execute(QStringLiteral("INSERT INTO ENTRADAS_DETALLE (ENTR_ID, ENDE_ITEM, ARTI_COD, ENDE_DESC, BODE_COD, "
                                 "ENDE_CANT, ENDE_UNIDAD, ENDE_COSTO, ENDE_IVAPORC, ENDE_IVAMONTO, ENDE_TOTAL, ENDE_CODBAR) VALUES "
                                 "(301, 2, 'A000002', 'SEGUNDO ARTICULO', '02', 3, 'UND', 500, 0, 0, 1500, 'A000002')"));
        // An annulled entry with its reason, and one whose prefix has no accounting interface.
        c.execute(QStringLiteral("INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE, ENTR_NUMERO, ENTR_FECHA, BODE_COD, ENTR_CONC) "
                                 "VALUES (302, 'EN00', '000302', CURRENT_DATE, '01', 'ANULADA')"));
        // Annulled by an update after the insert, as the next statement relies on the audit row
        // with operation A that the annulment leaves.
        c.execute(QStringLiteral("UPDATE ENTRADAS SET ENTR_ANULADO = 'S' WHERE ENTR_ID = 302"));
        // The reason lives in the audit row, not in the entry; anulada expects the view to show it
        // from there.
        c.execute(QStringLiteral("UPDATE AUDITORIA SET AUDI_RAZON = 'Proveedor equivocado' WHERE TIDO_COD = 11 AND "
                                 "AUDI_IDDOC = 302 AND AUDI_OPER = 'A'"));
        c.execute(QStringLiteral("INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE, ENTR_NUMERO, ENTR_FECHA, BODE_COD, ENTR_CONC) "
                                 "VALUES (303, 'EN09', '000303', CURRENT_DATE, '01', 'SIN INTERFAZ')"));
    }
    void init()
    {
        limpie_dialogos();
        abiertas.clear();
        principal->es_administrador = true;
        fdm->usuario = QStringLiteral("ADMIN");
    }
    void cleanupTestCase() { cierre_entorno(); }

    // The exit view of the same family: its order box, its warehouse caption and export name.
    void salida()
    {
        fdm->Velmora.execute(QStringLiteral("INSERT INTO SALIDAS (SALI_ID, PREF_PRE, SALI_NUMERO, SALI_FECHA, BODE_COD, SALI_CONC, "
                                            "SALI_ORDEN) VALUES (401, 'SA00', '000401', CURRENT_DATE, '01', 'CONSUMO', 'OI00000077')"));
        // The exit view has a hand-over field of its own, separate from that of the entries.
        inv->id_salida() = QStringLiteral("401");
        Tfedtsalidas w;
        QVERIFY(!w.cerrada());
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("orden"))->text(), QStringLiteral("OI00000077"));
        QCOMPARE(w.grilla()->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Bod."));
        QCOMPARE(w.grilla()->property("nombre_archivo").toString(), QStringLiteral("Edsalida"));
        // Its own columns (no consumption tax) and no labels key: they come with the exit's print.
        QStringList titulos;
        // The titles are gathered in order and compared as one list, so an added, missing or moved
        // column fails the test.
        for (int c = 0; c < w.grilla()->model()->columnCount(); ++c)
            titulos << w.grilla()->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titulos, (QStringList{QStringLiteral("Artículo"), QStringLiteral("Descripción"), QStringLiteral("Bod."),
                                       QStringLiteral("Cantidad"), QStringLiteral("Unidad"), QStringLiteral("Lote"),
                                       QStringLiteral("Costo"), QStringLiteral("IVA"), QStringLiteral("Total")}));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // A child widget is never visible before its window is shown, so this check means
        // something only after show().
        QVERIFY(!w.findChild<QPushButton *>(QStringLiteral("Rotulos"))->isVisible());
        // Hiding the button would not by itself silence the key, so F9 is pressed as well and must
        // open nothing.
        QTest::keyClick(w.grilla(), Qt::Key_F9);
        QVERIFY(abiertas.isEmpty());
    }

    void abierta_con_id()
    {
        auto w = abra(QStringLiteral("301"));
        QVERIFY(!w->cerrada());
        // The id is used once: left in the field, it could be taken up by the next view that is
        // opened.
        QVERIFY(inv->id_entrada().isEmpty());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCOMPARE(w->windowTitle(), QStringLiteral("Consulta de Entradas de mercancía"));
        QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("numero"))->text(), QStringLiteral("000301"));
        QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("bodega"))->text(), QStringLiteral("BODEGA PRINCIPAL"));
        QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("tercero"))->text(), QStringLiteral("DISTRIBUIDORA O'HARA"));
        QCOMPARE(w->grilla()->model()->rowCount(), 2);
        // The model's count includes hidden columns, such as the warehouse column 2 checked below.
        QCOMPARE(w->grilla()->model()->columnCount(), 16);
        QCOMPARE(w->grilla()->property("nombre_archivo").toString(), QStringLiteral("Edentrada")); // "&Guardar selección"
        QVERIFY(w->grilla()->isColumnHidden(2)); // one warehouse per entry by default
        // 14875 + 1500 = 16375, the totals of the two lines.
        QCOMPARE(w->grilla()->suma(QStringLiteral("ENDE_TOTAL")), 16375.0);
        QCOMPARE(w->grilla()->model()->index(0, 3).data().toString(), QStringLiteral("12.50"));
        // Audit line: date, time and the user of the registration.
        const QString hoy = fdm->hoy().toString(QStringLiteral("yyyy-MM-dd"));
        // Only the start and the end of the text are compared, as the time between them changes
        // with each run.
        QVERIFY2(w->texto_auditoria().startsWith(QStringLiteral("Registro: ") + hoy + QLatin1Char('-')),
                 qPrintable(w->texto_auditoria()));
        QVERIFY(w->texto_auditoria().endsWith(QStringLiteral("-ADMIN")));
        QVERIFY(!w->panel_anulado()->isVisible());
        // The line with a typed bar code shows its article as "Ref:"; each line its warehouse.
        QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("ref"))->text(), QStringLiteral("A000001"));
        QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("bodega_linea"))->text(), QStringLiteral("BODEGA PRINCIPAL"));
        // The boxes under test follow the current line: moving down changes the description, and
        // the warehouse from 01 to 02.
        QTest::keyClick(w->grilla(), Qt::Key_Down);
        QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("articulo"))->text(), QStringLiteral("SEGUNDO ARTICULO"));
        QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("bodega_linea"))->text(), QStringLiteral("ALMACEN MEDELLIN"));
        // Typed by its own code: the article's first bar code, as the capture shows it.
        QVERIFY(!fdmart->barras_articulo(QStringLiteral("A000002")).isEmpty());
        // The expected text comes from the same lookup as the view's. It was checked not to be
        // empty first, so the comparison cannot pass on two blanks.
        QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("ref"))->text(), fdmart->barras_articulo(QStringLiteral("A000002")));
        QTest::keyClick(w->grilla(), Qt::Key_Up);
        foto(w.get(), QStringLiteral("edtentrada.png"));
        // F5 shows and hides the line's observations.
        QTest::keyClick(w->grilla(), Qt::Key_F5);
        QVERIFY(w->findChild<QFrame *>(QStringLiteral("panel_obs"))->isVisible());
        // The first F5 went to the grid and this one goes to the window itself; the key must
        // toggle the panel from both places.
        QTest::keyClick(w.get(), Qt::Key_F5);
        QVERIFY(!w->findChild<QFrame *>(QStringLiteral("panel_obs"))->isVisible());
    }

    void no_abre_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("derecho");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("no existe") << "999999" << true << "No se encuentra la entrada solicitada";
        QTest::newRow("vacio") << "" << true << "No se encuentra la entrada solicitada";
        // Uses the existing entry 301, so it is the missing right and not a missing entry that
        // stops the view.
        QTest::newRow("sin derecho") << "301" << false
                                     << "Acceso no permitido. comuníquese con el administrador del sistema.";
    }
    void no_abre()
    {
        QFETCH(QString, id);
        QFETCH(bool, derecho);
        QFETCH(QString, mensaje);
        if (!derecho) {
            // The rights are taken away before abra, because the view decides in its constructor
            // whether it may open.
            principal->es_administrador = false;
            fdm->usuario = QStringLiteral("VENDEDOR");
        }
        auto w = abra(id);
        // A constructor cannot return a refusal, so the view reports it through this flag and the
        // caller still gets an object.
        QVERIFY(w->cerrada());
        QVERIFY(inv->id_entrada().isEmpty());
        QCOMPARE(dialogs->texts(), QStringList{mensaje});
        // Showing a refused view must not leave it on screen. It may hide a little later through
        // the event loop, hence the waiting check.
        w->show();
        QTRY_VERIFY(!w->isVisible());
    }

    void anulada()
    {
        auto w = abra(QStringLiteral("302"));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY(w->panel_anulado()->isVisible());
        // The reason stored in the audit row comes first, followed by who annulled the entry. The
        // user and the time are left out of the comparison.
        QVERIFY2(w->texto_anulado().startsWith(QStringLiteral("Proveedor equivocado. Anulado por:")),
                 qPrintable(w->texto_anulado()));
        // This text writes the date with slashes, while the audit line of abierta_con_id uses
        // hyphens.
        QVERIFY(w->texto_anulado().contains(fdm->hoy().toString(QStringLiteral("yyyy/MM/dd"))));
        foto(w.get(), QStringLiteral("edtentrada_anulada.png"));
    }

    // F2 prints and F9 prints labels, each with the id in the hand-over field; Shift+F6 hands the
    // line's article over.
    void imprimir_y_rotulos()
    {
        auto w = abra(QStringLiteral("301"));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTest::keyClick(w->grilla(), Qt::Key_F2);
        QCOMPARE(abiertas.value(0), QStringLiteral("Tfimprentrada=301"));
        // Emptied by hand so that the id seen after F9 must have been set again by the view and
        // cannot be a leftover from F2.
        inv->id_entrada().clear();
        QTest::keyClick(w->grilla(), Qt::Key_F9);
        QTRY_COMPARE(abiertas.value(1), QStringLiteral("Tfimprarticulo=301"));
        // Shift+F6: the additional data of the current line's article.
        QTest::keyClick(w->grilla(), Qt::Key_Down);
        QTest::keyClick(w->grilla(), Qt::Key_F6, Qt::ShiftModifier);
        QTRY_COMPARE(abiertas.value(2), QStringLiteral("Tfdatosadicart=A000002"));
    }

    // F11: an entry with a voucher opens it; without one it is posted (here its prefix has no
    // interface, so nothing is posted); the voucher needs the accounting option 31.
    void contabilidad()
    {
        // The voucher is tied to the entry by the pair ENCO_TIPOREF 11 and ENCO_IDREF 301; its own
        // key, 9301, is what the editor must receive.
        fdm->Velmora.execute(QStringLiteral("INSERT INTO COMPROBANTE_ENCABEZADO (ENCO_CONSEC, TICO_COD, PRCO_PREF, "
                                            "ENCO_NUMERO, ENCO_FECHA, ENCO_TIPOREF, ENCO_IDREF) VALUES (9301, 'CI', "
                                            "'01', '009301', '20260101', 11, 301)"));
        {
            // The inner block destroys this view at its end, before the view of entry 303 is
            // opened under the same name.
            auto w = abra(QStringLiteral("301"));
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            QTest::keyClick(w->grilla(), Qt::Key_F11);
            QTRY_COMPARE(abiertas, QStringList{QStringLiteral("Tfedtmovimien=9301")});
            // Opening an existing voucher must not post the entry a second time, so no posting row
            // may appear.
            QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM CONTABILIZACION WHERE CNTB_TIPOREF = 11 "
                                                        "AND CNTB_IDREF = 301")).toInt(),
                     0);
            // Without the right: the refusal, no editor.
            abiertas.clear();
            // The field still holds 9301 from the first F11. Emptied here, it shows at the end
            // that the refused key wrote nothing into it.
            fdmcnt->comprobante_editar.clear();
            // The rights go away while the view is open, so F11 has to check them when it is
            // pressed and not rely on the check at opening.
            principal->es_administrador = false;
            fdm->usuario = QStringLiteral("VENDEDOR");
            QTest::keyClick(w->grilla(), Qt::Key_F11);
            QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Acceso no permitido. comuníquese con el administrador del "
                                                              "sistema.")});
            QVERIFY(abiertas.isEmpty());
            QVERIFY(fdmcnt->comprobante_editar.isEmpty());
        }
        // Without its rights back the user could not open entry 303. The old refusal is cleared as
        // well, so the single message counted below is the one from the posting.
        principal->es_administrador = true;
        fdm->usuario = QStringLiteral("ADMIN");
        dialogs->clear();
        auto w = abra(QStringLiteral("303"));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTest::keyClick(w->grilla(), Qt::Key_F11);
        QCOMPARE(dialogs->texts().size(), 1);
        // The message names the document type in the middle; the test fixes just its beginning and
        // the prefix at its end.
        QVERIFY2(dialogs->texts().value(0).startsWith(QStringLiteral("No se han definido interfaces para el tipo ")),
                 qPrintable(dialogs->texts().value(0)));
        QVERIFY(dialogs->texts().value(0).contains(QStringLiteral(" con prefijo EN09.")));
        QVERIFY(abiertas.isEmpty());
    }
};

QTEST_MAIN(TstEdtentrada)
#include "tst_edtentrada.moc"
