// The quote consult and change on the demo quotes: opening through the hand-over, the carried x
// option-53 table with the window's buttons, a change of quantities and discounts saved in one
// transaction and found in the database, the save's refusals that store nothing, and a row
// changed meanwhile by another connection reported with the edits kept.

#include "shell/ui/ventanaconsulta.h"
#include "tests/support/entorno.h"
#include "invoicing/dmfact.h"
#include "platform/fbconnection.h"
#include "platform/modelolineas.h"
#include "salesforce/conscotizacion.h"
#include "salesforce/ui/conscotizacion.h"
#include "salesforce/imprcotizacion.h"
#include "sales/ui/vistaventa.h"
#include "tests/support/capturaimpresion.h"
#include <QLineEdit>

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPointer>
#include <QTimer>
#include <QtTest>

class TstConsCotizacion : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmfact> fact;

    QVariant uno(const QString &s, const QVariantList &p = {}) { return dm->Velmora.scalar(s, p); }
    // The header figures of the quote's print, by the item that drew each (none when it did not print).
    QMap<QString, QString> impresos(qint64 id)
    {
        CapturaImpresion cap;
        ImprCotizacion p(dm->Velmora, id);
        p.preparar = CapturaImpresion::a_vista;
        QMap<QString, QString> r;
        if (!p.abra() || p.imprima().renderizaciones == 0) return r;
        for (const auto &t : cap.paginas.texts())
            if (!t.item.isEmpty() && t.row < 0) r[t.item] = t.text;
        return r;
    }
    std::unique_ptr<TConsCotizacion> abra(const QString &id)
    {
        fact->id_cotizacion() = id;
        auto c = std::make_unique<TConsCotizacion>();
        if (c->abra() != TConsCotizacion::Apertura::Abierta) return nullptr;
        return c;
    }
    // Option 53 given or taken from ADMIN, no longer an administrator.
    void opcion53(bool si)
    {
        core->es_administrador = false;
        env->companySql("DELETE FROM ACCESO_USUARIO WHERE USER_COD = 'ADMIN' AND ACUS_MODULO = 'FACTURACION'");
        for (int o : {51, 54})
            env->companySql("INSERT INTO ACCESO_USUARIO (USER_COD, ACUS_MODULO, ACUS_OPCION, ACUS_SI) VALUES ('ADMIN', 'FACTURACION', ?, 'S')", {o});
        if (si) env->companySql("INSERT INTO ACCESO_USUARIO (USER_COD, ACUS_MODULO, ACUS_OPCION, ACUS_SI) VALUES ('ADMIN', 'FACTURACION', 53, 'S')");
    }
    int fila_de(TConsCotizacion &c, const QString &articulo)
    {
        for (int i = 0; i < c.lineas.recordCount(); ++i)
            if (c.lineas.rowValue(i, c.lineas.fieldIndex(QStringLiteral("ARTI_COD"))).toString().trimmed() == articulo) return i;
        return -1;
    }

private slots:
    void initTestCase()
    {
        abra_entorno(20);
        fact = std::make_unique<Tfdmfact>();
    }
    void cleanupTestCase()
    {
        fact.reset();
        cierre_entorno();
    }
    void init() { limpie_dialogos(); }
    void cleanup() { core->es_administrador = true; }

    // The demo quote: hand-over consumed, registration line, the lines and foot as stored.
    void apertura()
    {
        auto c = abra(QStringLiteral("35001"));
        QVERIFY(c);
        QCOMPARE(fact->id_cotizacion(), QString());
        QVERIFY2(c->auditoria().startsWith(QStringLiteral("ID:35001 Registro: ")), qPrintable(c->auditoria()));
        QCOMPARE(c->lineas.recordCount(), 2);
        QCOMPARE(c->encabezado.value(QStringLiteral("COTI_TOTAL")).toDouble(), 975193.0);
        QCOMPARE(c->suma_mercancia(), 819490.0);
        QCOMPARE(c->archivo_grilla(), QStringLiteral("cotizacionCT0000001"));
        QVERIFY2(!c->modificada(), "the demo quote reads as today's figures give it");
        QVERIFY(!abra(QStringLiteral("999999")));
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("No se encontró la cotización a consultar")});
        // The annulled quote opens with its reason.
        auto a = abra(QStringLiteral("35004"));
        QVERIFY(a->anulado());
        QVERIFY2(a->razon().contains(QStringLiteral("EL CLIENTE DESISTIO")), qPrintable(a->razon()));
    }

    // Carried into another document x option 53: what the form offers, and F2 without
    // "F2: Grabar" stores nothing.
    void derechos_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("opcion");
        QTest::addColumn<bool>("grabar");
        QTest::addColumn<bool>("editable");
        QTest::newRow("libre con 53") << "35001" << true << true << true;
        QTest::newRow("pasada con 53") << "35003" << true << false << true;
        QTest::newRow("libre sin 53") << "35001" << false << false << false;
        QTest::newRow("pasada sin 53") << "35003" << false << false << false;
        QTest::newRow("anulada con 53") << "35004" << true << true << true;
    }
    void derechos()
    {
        QFETCH(QString, id);
        QFETCH(bool, opcion);
        QFETCH(bool, grabar);
        QFETCH(bool, editable);
        opcion53(opcion);
        fact->id_cotizacion() = id;
        Tfconscotizacion w;
        QVERIFY(w.abierta());
        QCOMPARE(w.consulta()->grabable(), grabar);
        QCOMPARE(w.consulta()->editable(), editable);
        QCOMPARE(w.bGrabar->isVisibleTo(&w), grabar);
        QCOMPARE(w.bImprimir->isVisibleTo(&w), !grabar);
        QCOMPARE(w.eObs->isReadOnly(), !grabar);
        if (!grabar) {
            // An edit where allowed, then F2: printing is asked for, nothing is stored.
            const double antes = uno(QStringLiteral("SELECT CTDE_CANT FROM COTIZACIONES_DETALLE WHERE COTI_ID = ? AND CTDE_ITEM = 1"), {id}).toDouble();
            QCOMPARE(w.consulta()->asigne(0, QStringLiteral("CTDE_CANT"), antes + 1), editable);
            QCOMPARE(w.consulta()->grabe(), TConsCotizacion::Grabacion::SinDerecho);
            // The quote's print opens on it and takes the hand-over.
            QString abierta, traspaso = QStringLiteral("sin leer");
            QTimer::singleShot(0, [&] {
                if (auto *m = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                    abierta = QString::fromLatin1(m->metaObject()->className());
                    traspaso = fact->cotizacion_imprimir();
                    m->reject();
                }
            });
            QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
            QApplication::sendEvent(&w, &f2);
            QCOMPARE(abierta, QStringLiteral("Tfimprcotizacion"));
            QCOMPARE(traspaso, QString());
            fact->cotizacion_imprimir().clear();
            QCOMPARE(uno(QStringLiteral("SELECT CTDE_CANT FROM COTIZACIONES_DETALLE WHERE COTI_ID = ? AND CTDE_ITEM = 1"), {id}).toDouble(), antes);
        }
        // A quote whose only takeover rows carry nothing is still savable.
        if (id == QLatin1String("35003") && opcion) {
            env->companySql("UPDATE CONSOLIDADO_FALTANTES SET COFA_CANTCR = 0 WHERE COFA_TIPOORI = 35 AND COFA_IDORI = 35003");
            QVERIFY(abra(id)->grabable());
            env->companySql("UPDATE CONSOLIDADO_FALTANTES SET COFA_CANTCR = 4 WHERE COFA_TIPOORI = 35 AND COFA_IDORI = 35003");
        }
    }

    // Quantities and discounts changed move the totals; the save writes header and lines and
    // hands the quote to its print.
    void grabacion()
    {
        auto c = abra(QStringLiteral("35001"));
        QVERIFY(c);
        const int f = fila_de(*c, QStringLiteral("A000002"));
        const double total = c->encabezado.value(QStringLiteral("COTI_TOTAL")).toDouble();
        QVERIFY(c->asigne(f, QStringLiteral("CTDE_CANT"), 12.0));
        const double conCantidad = c->encabezado.value(QStringLiteral("COTI_TOTAL")).toDouble();
        QVERIFY(conCantidad > total);
        QVERIFY(c->asigne(f, QStringLiteral("CTDE_DTOPORC"), 10.0));
        const double conDescuento = c->encabezado.value(QStringLiteral("COTI_TOTAL")).toDouble();
        QVERIFY(conDescuento < conCantidad);
        QVERIFY(c->asigne_encabezado(QStringLiteral("COTI_OBS"), QStringLiteral("NUEVAS CONDICIONES")));
        QVERIFY(c->modificada());
        QCOMPARE(c->grabe(), TConsCotizacion::Grabacion::Grabada);
        QCOMPARE(dialogs->texts(), QStringList());
        QCOMPARE(fact->cotizacion_imprimir(), QStringLiteral("35001"));
        fact->cotizacion_imprimir().clear();
        const QVariantList l = dm->Velmora.selectRow(
            QStringLiteral("SELECT CTDE_CANT, CTDE_DTOPORC, CTDE_TOTAL FROM COTIZACIONES_DETALLE WHERE COTI_ID = 35001 AND ARTI_COD = 'A000002'"));
        QCOMPARE(l.value(0).toDouble(), 12.0);
        QCOMPARE(l.value(1).toDouble(), 10.0);
        QCOMPARE(uno(QStringLiteral("SELECT COTI_TOTAL FROM COTIZACIONES WHERE COTI_ID = 35001")).toDouble(), conDescuento);
        QCOMPARE(uno(QStringLiteral("SELECT COTI_OBS FROM COTIZACIONES WHERE COTI_ID = 35001")).toString(), QStringLiteral("NUEVAS CONDICIONES"));
        // Read again, the form holds no pending change.
        QVERIFY(!c->modificada());
    }

    // F2 in the window saves the quote and opens the quote's print on it, which takes the
    // hand-over; closing the print closes the consult.
    void grabacionVentana()
    {
        opcion53(true);
        fact->id_cotizacion() = QStringLiteral("35001");
        auto *w = new Tfconscotizacion;
        QPointer<Tfconscotizacion> vivo(w);
        QVERIFY(w->abierta());
        QVERIFY(w->consulta()->grabable());
        const int f = fila_de(*w->consulta(), QStringLiteral("A000002"));
        QVERIFY(w->consulta()->asigne(f, QStringLiteral("CTDE_CANT"), 7.0));
        QString abierta, traspaso = QStringLiteral("sin leer");
        QTimer::singleShot(0, [&] {
            if (auto *m = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                abierta = QString::fromLatin1(m->metaObject()->className());
                traspaso = fact->cotizacion_imprimir();
                m->reject();
            }
        });
        QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
        QApplication::sendEvent(w, &f2);
        QCOMPARE(abierta, QStringLiteral("Tfimprcotizacion"));
        QCOMPARE(traspaso, QString());
        QCOMPARE(dialogs->texts(), QStringList());
        QCOMPARE(uno(QStringLiteral("SELECT CTDE_CANT FROM COTIZACIONES_DETALLE WHERE COTI_ID = 35001 AND ARTI_COD = 'A000002'")).toDouble(), 7.0);
        QTRY_VERIFY(vivo.isNull() || !vivo->isVisible());
        delete vivo.data();
    }

    // Opened from a list that does not offer them, the save, discounts and purchases buttons are
    // hidden and F2 saves nothing.
    void botonesOcultos()
    {
        opcion53(true);
        fact->id_cotizacion() = QStringLiteral("35001");
        Tfconscotizacion w;
        QVERIFY(w.abierta());
        const QVariant antes = uno(QStringLiteral("SELECT CTDE_CANT FROM COTIZACIONES_DETALLE WHERE COTI_ID = 35001 AND ARTI_COD = 'A000002'"));
        QVERIFY(w.consulta()->asigne(fila_de(*w.consulta(), QStringLiteral("A000002")), QStringLiteral("CTDE_CANT"), 9.0));
        w.oculte_botones({QStringLiteral("F2: Grabar"), QStringLiteral("Descuentos"), QStringLiteral("F11:Ult.Compras")});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (const char *b : {"SBGrabar", "bDescuentos", "bCompras"}) QVERIFY(!w.findChild<QPushButton *>(QLatin1String(b))->isVisible());
        QVERIFY(w.findChild<QPushButton *>(QStringLiteral("bNotas"))->isVisible());
        QString abierta;
        QTimer::singleShot(0, [&] {
            if (QWidget *m = QApplication::activeModalWidget()) {
                abierta = QString::fromLatin1(m->metaObject()->className());
                m->close();
            }
        });
        QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
        QApplication::sendEvent(&w, &f2);
        QCoreApplication::processEvents();
        QCOMPARE(abierta, QString());
        QCOMPARE(uno(QStringLiteral("SELECT CTDE_CANT FROM COTIZACIONES_DETALLE WHERE COTI_ID = 35001 AND ARTI_COD = 'A000002'")), antes);
        QCOMPARE(dialogs->texts(), QStringList());
    }

    // A footer discount typed in the window: the discount box the Tab reaches shows its amount at
    // once (5.5 % of the goods, in whole pesos), the quote is saved with it, and its print shows it
    // and adds up with it to the saved total.
    // The sums of the three additional line discounts show in the foot with their columns only.
    void descuentosAdicionalesPie()
    {
        for (const bool si : {false, true}) {
            configure(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"), QStringLiteral("COLUMNAS DE DESCUENTO POR ITEM ADICIONALES"),
                      si ? QStringLiteral("SI") : QStringLiteral("NO"));
            fact->id_cotizacion() = QStringLiteral("35001");
            Tfconscotizacion w;
            QVERIFY(w.abierta());
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QStringList vistas;
            for (QLineEdit *e : w.findChildren<QLineEdit *>())
                if (e->property("titulo").toString().startsWith(QLatin1String("Descuento ")) && e->isVisible())
                    vistas << e->property("titulo").toString() + QLatin1Char('=') + e->text();
            const auto suma = [&](const char *col) {
                return QStringLiteral("=") + VentanaConsulta::dinero(w.consulta()->encabezado.value(QLatin1String(col)));
            };
            const QStringList esperadas = si ? QStringList{QStringLiteral("Descuento 1") + suma("COTI_DTOIT1"),
                                                           QStringLiteral("Descuento 2") + suma("COTI_DTOIT2"),
                                                           QStringLiteral("Descuento 3") + suma("COTI_DTOIT3")}
                                             : QStringList();
            QCOMPARE(vistas, esperadas);
        }
        configure(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"), QStringLiteral("COLUMNAS DE DESCUENTO POR ITEM ADICIONALES"),
                  QStringLiteral("NO"));
    }

    // The description column takes the configured background, written as the former platform
    // wrote colours (names, numbers with red in the low byte, "$" hexadecimal, system colours);
    // an empty or unknown value leaves the grid's own.
    void colorDescripcion_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QColor>("color");
        QTest::newRow("nombre") << "clYellow" << QColor(255, 255, 0);
        QTest::newRow("nombre sin cl") << "MoneyGreen" << QColor(192, 220, 192);
        QTest::newRow("numero") << "65535" << QColor(255, 255, 0);
        QTest::newRow("numero azul") << "16711680" << QColor(0, 0, 255);
        QTest::newRow("hexadecimal") << "$00FF8000" << QColor(0, 128, 255);
        QTest::newRow("sistema") << "clInfoBk" << QColor(255, 255, 225);
        QTest::newRow("sistema por numero") << "-16777201" << QColor(240, 240, 240);
        QTest::newRow("vacio") << "" << QColor();
        QTest::newRow("ninguno") << "clNone" << QColor();
        QTest::newRow("desconocido") << "clTurquesa" << QColor();
    }
    void colorDescripcion()
    {
        QFETCH(QString, valor);
        QFETCH(QColor, color);
        const QString clave = QStringLiteral("COLOR DE FONDO PARA LA DESCRIPCION DE ARTICULOS EN DOCUMENTOS");
        configure(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"), clave, valor);
        fact->id_cotizacion() = QStringLiteral("35001");
        Tfconscotizacion w;
        configure(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"), clave, QString());
        QVERIFY(w.abierta());
        const int d = w.modelo->columna(QStringLiteral("CTDE_DESC"));
        QCOMPARE(w.modelo->data(w.modelo->index(0, d), Qt::BackgroundRole).value<QColor>(), color);
        // The other columns keep the grid's colours.
        QVERIFY(!w.modelo->data(w.modelo->index(0, w.modelo->columna(QStringLiteral("CTDE_CANT"))), Qt::BackgroundRole).isValid());
        QCOMPARE(dialogs->texts(), QStringList());
    }

    void descuentoPie()
    {
        opcion53(true);
        fact->id_cotizacion() = QStringLiteral("35004");
        Tfconscotizacion w;
        QVERIFY(w.abierta());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QLineEdit *porc = nullptr, *monto = nullptr;
        for (QLineEdit *e : w.findChildren<QLineEdit *>()) {
            if (e->property("titulo").toString() == QLatin1String("%Dto")) porc = e;
            if (e->property("titulo").toString() == QLatin1String("Descuento")) monto = e;
        }
        QVERIFY(porc && monto && !porc->isReadOnly());
        porc->setFocus();
        porc->selectAll();
        QTest::keyClicks(porc, QStringLiteral("5.5"));
        monto->setFocus(); // the Tab to the next box
        QTRY_VERIFY(monto->hasFocus());
        const TConsCotizacion &c = *w.consulta();
        const double dto = c.encabezado.value(QStringLiteral("COTI_DTOMONTO")).toDouble();
        QVERIFY(dto > 0);
        QCOMPARE(dto, std::round(c.suma_mercancia() * 5.5 / 100.0));
        QCOMPARE(monto->text(), VistaVenta::dinero(dto));
        const double total = c.encabezado.value(QStringLiteral("COTI_TOTAL")).toDouble();
        QCOMPARE(w.consulta()->grabe(), TConsCotizacion::Grabacion::Grabada);
        fact->cotizacion_imprimir().clear();

        QMap<QString, double> impreso;
        const auto textos = impresos(35004);
        for (auto i = textos.cbegin(); i != textos.cend(); ++i)
            impreso[i.key()] = QString(i.value()).remove(QLatin1Char('$')).remove(QLatin1Char(',')).toDouble();
        QCOMPARE(impreso.value(QStringLiteral("DESCUENTO PIE MONTO")), dto);
        QCOMPARE(impreso.value(QStringLiteral("TOTAL FACTURA")), total);
        QCOMPARE(impreso.value(QStringLiteral("SUBTOTAL")) - impreso.value(QStringLiteral("DESCUENTO PIE MONTO")) +
                     impreso.value(QStringLiteral("IVA TOTAL")),
                 total);
        QCOMPARE(uno(QStringLiteral("SELECT COTI_TOTAL FROM COTIZACIONES WHERE COTI_ID = 35004")).toDouble(), total);
    }

    // The cents of the lines' VAT are rounded once, at the totals' digit (whole pesos in the demo):
    // the consult, the database and the paper show the same VAT and total, the lines' sum rounded.
    void centavos()
    {
        auto c = abra(QStringLiteral("35003"));
        QVERIFY(c);
        const QVariantList l = dm->Velmora.selectRow(QStringLiteral(
            "SELECT SUM(CTDE_IVAMONTO), SUM(CTDE_TOTAL) FROM COTIZACIONES_DETALLE WHERE COTI_ID = 35003"));
        const double iva = c->encabezado.value(QStringLiteral("COTI_IVAMONTO")).toDouble();
        const double total = c->encabezado.value(QStringLiteral("COTI_TOTAL")).toDouble();
        QVERIFY(l.value(0).toDouble() != iva); // the lines carry cents the footer does not
        QCOMPARE(iva, std::round(l.value(0).toDouble()));
        QCOMPARE(total, std::round(l.value(1).toDouble()));
        QCOMPARE(uno(QStringLiteral("SELECT COTI_IVAMONTO FROM COTIZACIONES WHERE COTI_ID = 35003")).toDouble(), iva);
        const QMap<QString, QString> impreso = impresos(35003);
        QCOMPARE(impreso.value(QStringLiteral("IVA TOTAL")), QLocale(QLocale::English).toString(iva, 'f', 0).prepend(QLatin1Char('$')));
        QCOMPARE(impreso.value(QStringLiteral("TOTAL FACTURA")), QLocale(QLocale::English).toString(total, 'f', 0).prepend(QLatin1Char('$')));
    }

    // Refusals of the save, each with its message, nothing stored.
    void rechazos()
    {
        {
            auto c = abra(QStringLiteral("35005"));
            c->borre_linea(0);
            QCOMPARE(c->grabe(), TConsCotizacion::Grabacion::Rechazada);
            QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Debe incluir al menos un item en la remisión.")});
            QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM COTIZACIONES_DETALLE WHERE COTI_ID = 35005")).toInt(), 1);
        }
        limpie_dialogos();
        {
            auto c = abra(QStringLiteral("35005"));
            c->asigne_encabezado(QStringLiteral("VEND_COD"), QVariant());
            c->asigne_encabezado(QStringLiteral("COTI_FECHA"), QVariant());
            c->asigne_encabezado(QStringLiteral("PTVT_ID"), QVariant());
            QCOMPARE(c->grabe(), TConsCotizacion::Grabacion::Rechazada);
            QCOMPARE(dialogs->texts(), (QStringList{QStringLiteral("Debe indicar el vendedor."), QStringLiteral("Debe indicar la fecha del documento."),
                                                    QStringLiteral("Debe indicar el punto de venta.")}));
            QCOMPARE(c->campo_faltante(), QStringLiteral("VEND_COD"));
            QCOMPARE(uno(QStringLiteral("SELECT VEND_COD FROM COTIZACIONES WHERE COTI_ID = 35005")).toInt(), 2);
        }
        limpie_dialogos();
        {
            // A line left at quantity 0 is refused by the line checks.
            auto c = abra(QStringLiteral("35005"));
            c->asigne(0, QStringLiteral("CTDE_CANT"), 0.0);
            QCOMPARE(c->grabe(), TConsCotizacion::Grabacion::Rechazada);
            QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("No puede dejar la cantidad en cero.")});
        }
    }

    // A line another connection changed meanwhile: the apply fails with the translator's
    // message, nothing of ours is stored and the edits stay for another try.
    void concurrente()
    {
        auto c = abra(QStringLiteral("35002"));
        QVERIFY(c);
        QVERIFY(c->asigne(0, QStringLiteral("CTDE_CANT"), 7.0));
        env->companySql("UPDATE COTIZACIONES_DETALLE SET CTDE_DESC = 'CAMBIADA POR OTRO' WHERE COTI_ID = 35002 AND CTDE_ITEM = 1");
        QCOMPARE(c->grabe(), TConsCotizacion::Grabacion::Error);
        QCOMPARE(dialogs->texts().size(), 1);
        QVERIFY2(dialogs->texts().first().startsWith(QStringLiteral("Otro usuario está modificando")), qPrintable(dialogs->texts().first()));
        QCOMPARE(uno(QStringLiteral("SELECT CTDE_CANT FROM COTIZACIONES_DETALLE WHERE COTI_ID = 35002 AND CTDE_ITEM = 1")).toDouble(), 3.0);
        QCOMPARE(c->lineas.rowValue(0, c->lineas.fieldIndex(QStringLiteral("CTDE_CANT"))).toDouble(), 7.0);
        QVERIFY(c->modificada());
    }
};

QTEST_MAIN(TstConsCotizacion)
#include "tst_conscotizacion.moc"
