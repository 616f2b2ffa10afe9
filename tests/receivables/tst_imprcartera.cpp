// The prints of the customer application, the customer advance, the returned cheque and the
// customer notes on their demo layouts, caught at the preview: what each prints, the
// application's crossed documents and their pages, the annulled watermark, the copy count (only
// a completed print, with its setting) and its name on the next copy, a layout missing for the
// prefix, the voucher lines of both books; the notes' currency box, unique code and QR text; the
// viewers' F2 handing the document to its print window.

#include "tests/support/capturaimpresion.h"
#include "tests/support/entorno.h"
#include "platform/windowregistry.h"
#include "receivables/dmbnc.h"
#include "receivables/dmcar.h"
#include "receivables/imprcartera.h"
#include "receivables/ui/consultacartera.h"
#include "receivables/ui/imprcartera.h"
#include "accounting/contabilizacion.h"
#include "printing/notaelectronica.h"
#include "shell/principal.h"
#include "shell/tipodocumento.h"

#include <QCheckBox>

#include <QtTest>

namespace {
struct Captura : CapturaImpresion
{
    using CapturaImpresion::CapturaImpresion;
    QStringList textos() const
    {
        QStringList r;
        for (const auto &t : paginas.texts()) r << t.text;
        return r;
    }
    int imagenes() const { return cuenta(CanvasOp::Image); }
    int cuenta(CanvasOp::Kind k) const
    {
        int n = 0;
        for (const auto &p : paginas.pages())
            for (const CanvasOp &o : p.ops) n += o.kind == k;
        return n;
    }
};
using D = ImprCartera::Documento;
} // namespace

class TstImprCartera : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmcar> car;
    std::unique_ptr<Tfdmbnc> bnc;

    std::unique_ptr<ImprCartera> impresion(D d, qint64 id)
    {
        auto p = std::make_unique<ImprCartera>(dm->Velmora, d, id);
        p->carpeta = env->appDir();
        p->preparar = Captura::a_vista;
        p->cargue();
        return p;
    }
    int copias(int tipo, int id)
    {
        return dm->Velmora.scalar("SELECT COALESCE(MAX(CODO_COPIAS), 0) FROM COPIAS_DOCUMENTO WHERE TIDO_COD = ? AND CODO_IDDOC = ?", {tipo, id})
            .toInt();
    }

private slots:
    void initTestCase()
    {
        abra_entorno(10, true);
        car = std::make_unique<Tfdmcar>();
        bnc = std::make_unique<Tfdmbnc>();
    }
    void init() { limpie_dialogos(); }
    void cleanupTestCase()
    {
        bnc.reset();
        car.reset();
        cierre_entorno();
    }

    // Each document on its layout: its number, its own items, the title of the run.
    void imprime_data()
    {
        QTest::addColumn<int>("documento");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("informe");
        QTest::addColumn<QStringList>("textos");
        QTest::newRow("application") << int(D::Aplicacion) << 79451 << QString::fromUtf8("Aplicación de créditos No. AC090001")
                                     << QString::fromUtf8("Aplicación No. AC090001")
                                     << QStringList{"AC", "090001", "CRUCE ANTICIPO CON FACTURA FE00090004", "ANTICLIE", "FACTVENT",
                                                    "$100,000.00", "FACTCOMP", "FC", "0000001", "FE-88120", "1,000.00", "40,000.00"};
        QTest::newRow("advance") << int(D::Anticipo) << 79501 << QStringLiteral("Anticipo Cliente No. AN090001") << QString()
                                 << QStringList{"AN", "090001", "900555111", "$300,000.0", "ORIGINAL"};
        QTest::newRow("returned cheque") << int(D::DevolucionCheque) << 79701 << QString::fromUtf8("Devolución No. CD090001") << QString()
                                         << QStringList{"CD", "090001", "BANCOLOMBIA", "BANCO DEL VALLE", "0045870", "400,000.00",
                                                        "CHEQUE DEVUELTO BANCO"};
    }
    void imprime()
    {
        QFETCH(int, documento);
        QFETCH(int, id);
        QFETCH(QString, titulo);
        QFETCH(QString, informe);
        QFETCH(QStringList, textos);
        Captura cap;
        auto p = impresion(D(documento), id);
        QVERIFY(p->encontrado());
        QCOMPARE(p->imprima(), TrabajoImpresion::Impreso);
        QCOMPARE(p->sistema().titulo_trabajo, titulo);
        QCOMPARE(p->sistema().titulo_informe, informe);
        const QStringList t = cap.textos();
        for (const QString &s : textos) QVERIFY2(t.contains(s), qPrintable(s + QStringLiteral(" | ") + t.join('|')));
        QCOMPARE(cap.imagenes(), 0);
        QVERIFY(dialogs->texts().isEmpty());
    }

    // Annulled: the watermark (drawn when "anulado.bmp" is missing).
    void anulado()
    {
        sql("UPDATE ANTICIPOS_CLIENTE SET ANCL_ANULADO = 'S' WHERE ANCL_ID = 79501");
        Captura cap;
        auto p = impresion(D::Anticipo, 79501);
        sql("UPDATE ANTICIPOS_CLIENTE SET ANCL_ANULADO = 'N' WHERE ANCL_ID = 79501");
        QVERIFY(p->anulado());
        QCOMPARE(p->imprima(), TrabajoImpresion::Impreso);
        QCOMPARE(cap.imagenes(), 1);
    }

    // The application's crossed documents print in their own pass after the applied ones, one
    // pitch below their items and at most FORM_NROITEMS - 1 a page; the page break they cause
    // numbers the page and starts the detail's count again. Five applied documents and four
    // crossed ones at 4 items a page: page 1 applied 1-4, page 2 applied 5 and crossed 1-3,
    // page 3 crossed 4.
    void crucesPaginas()
    {
        sql("INSERT INTO APLICACION_CLIENTE (APCL_ID, PREF_PRE, APCL_NUMERO, TERC_NIT, APCL_FECHA, APCL_CONC) "
            "VALUES (79459, 'AC', '090009', '900555111', CURRENT_DATE, 'PAGINAS')");
        for (int i = 1; i <= 5; ++i)
            sql("INSERT INTO APLICACION_CLIENTE_DETALLE (APCL_ID, APCD_ITEM, APCD_TIPODOC, APCD_IDDOC, APCD_VALOR, APCD_DB) "
                "VALUES (79459, ?, 31, 79004, ?, 'N')",
                {i, 1000 + i});
        for (int i = 1; i <= 4; ++i)
            sql("INSERT INTO APLICACION_CLIENTE_CRUCE (APCL_ID, APCC_ITEM, APCC_TIPODOC, APCC_IDDOC, APCC_PREFIJO, APCC_NUMERO, "
                "APCC_NUMPRV, APCC_ABONO) VALUES (79459, ?, 21, 1, 'FC', '0000001', ?, 10)",
                {i, QStringLiteral("REF-%1").arg(i)});
        sql("UPDATE FORMATOS SET FORM_NROITEMS = 4 WHERE TIDO_COD = 43 AND PREF_PRE = 'AC'");
        Captura cap;
        auto p = impresion(D::Aplicacion, 79459);
        const auto r = p->imprima();
        sql("UPDATE FORMATOS SET FORM_NROITEMS = 10 WHERE TIDO_COD = 43 AND PREF_PRE = 'AC'");
        sql("DELETE FROM APLICACION_CLIENTE WHERE APCL_ID = 79459");
        QCOMPARE(r, TrabajoImpresion::Impreso);
        QCOMPARE(cap.paginas.pageCount(), 3);
        const auto en = [&](const QString &t) { return cap.paginas.find(t); };
        const QList<QPair<QString, int>> paginas{{"$1,001.00", 1}, {"$1,004.00", 1}, {"$1,005.00", 2}, {"REF-1", 2},
                                                 {"REF-3", 2},     {"REF-4", 3}};
        for (const auto &[texto, pagina] : paginas) QCOMPARE(en(texto).page, pagina);
        // Applied document 5 stands where document 1 did; crossed 4 where crossed 1 did, a pitch
        // below the crosses' items.
        QCOMPARE(en("$1,005.00").y, en("$1,001.00").y);
        QCOMPARE(en("REF-4").y, en("REF-1").y);
        QVERIFY(en("REF-2").y > en("REF-1").y);
        QCOMPARE(cap.veces(QStringLiteral("REF-2")), 1);
        QStringList numeros;
        for (const auto &t : cap.paginas.texts())
            if (t.x == en("REF-1").x && t.text.startsWith(QLatin1String("REF"))) numeros << t.text;
        QCOMPARE(numeros, (QStringList{"REF-1", "REF-2", "REF-3", "REF-4"}));
        bool tercera = false;
        for (const auto &t : cap.paginas.textsOnPage(3)) tercera = tercera || t.text == QLatin1String("3");
        QVERIFY(tercera); // "NUMERO PAGINA"
        // The crossed documents' items print nothing in the header passes.
        QCOMPARE(cap.veces(QStringLiteral("FACTCOMP")), 4);
    }

    // With the copy setting, each completed print counts one copy under its module and the next
    // one prints the copy's name; a print cancelled in the setup dialog counts none.
    void copias_data()
    {
        QTest::addColumn<int>("documento");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("modulo");
        QTest::newRow("application") << int(D::Aplicacion) << 79451 << "CARTERA";
        QTest::newRow("returned cheque") << int(D::DevolucionCheque) << 79701 << "CAJA";
    }
    void copias()
    {
        QFETCH(int, documento);
        QFETCH(int, id);
        QFETCH(QString, modulo);
        const int tipo = ImprCartera::tipo_de(D(documento));
        configure(modulo, "DOCUMENTOS", "LLEVAR CONTROL DEL NUMERO DE VECES QUE SE IMPRIME UN DOCUMENTO.", "SI");
        {
            Captura cap;
            auto p = impresion(D(documento), id);
            QCOMPARE(p->imprima(), TrabajoImpresion::Impreso);
            QCOMPARE(copias(tipo, id), 1);
        }
        {
            Captura cap(true);
            cap.aceptar = false;
            configure("INVENTARIO", "GENERAL", "PREVISUALIZAR IMPRESION DE DOCUMENTOS", "SI");
            auto p = impresion(D(documento), id);
            p->preparar = nullptr;
            QCOMPARE(p->imprima(), TrabajoImpresion::Cancelado);
            configure("INVENTARIO", "GENERAL", "PREVISUALIZAR IMPRESION DE DOCUMENTOS", "NO");
            QCOMPARE(copias(tipo, id), 1);
        }
        {
            Captura cap;
            const QString nombre = TrabajoImpresion::nombre_copia(dm->Velmora, tipo, id);
            QVERIFY(!nombre.isEmpty() && nombre != QLatin1String("ORIGINAL"));
            auto p = impresion(D(documento), id);
            QCOMPARE(p->imprima(), TrabajoImpresion::Impreso);
            QCOMPARE(copias(tipo, id), 2);
            QVERIFY2(cap.textos().contains(nombre), qPrintable(nombre));
        }
        configure(modulo, "DOCUMENTOS", "LLEVAR CONTROL DEL NUMERO DE VECES QUE SE IMPRIME UN DOCUMENTO.", "NO");
    }

    // No layout for the document's prefix: said, nothing printed, no copy.
    void sinFormato()
    {
        sql("UPDATE FORMATOS SET PREF_PRE = 'ZZ' WHERE TIDO_COD = 45 AND PREF_PRE = 'AN'");
        Captura cap;
        auto p = impresion(D::Anticipo, 79501);
        QCOMPARE(p->imprima(), TrabajoImpresion::SinFormato);
        sql("UPDATE FORMATOS SET PREF_PRE = 'AN' WHERE TIDO_COD = 45 AND PREF_PRE = 'ZZ'");
        QCOMPARE(cap.vistas, 0);
        QCOMPARE(dialogs->texts(), QStringList{TrabajoImpresion::sin_formato()});
    }

    // The notes: the debit note in dollars (its box ticked) or, unticked, in pesos, without its
    // unique code yet (the user is told; no code, no QR); the sent credit note with its code and
    // QR; both books' voucher lines once posted; the annulled note's stamp to 1400 units across.
    void notas_data()
    {
        QTest::addColumn<int>("documento");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("extranjera");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("informe"); // the report's title as it prints
        QTest::addColumn<QStringList>("textos");
        QTest::addColumn<QStringList>("ausentes");
        QTest::addColumn<bool>("codigo");
        const QString cude = QStringLiteral("3cb8dbe4bd0016c8efc024913fac608eb85d385084efbdb70c5034f9fb184d30fee42eea7d151b72512247ab34cb58f7");
        QTest::newRow("debit note in dollars") << int(D::NotaDebito) << 79401 << true << QString::fromUtf8("Nota débito No. ND090001")
                                               << QString::fromUtf8("Nota Débito Cliente No. ND090001")
                                               << QStringList{"NOTA DEBITO", "ND", "090001", "900555111", "INTERESES DE MORA", "$10.77",
                                                              "$2.05", "$12.82", "FE00090001"}
                                               << QStringList{"$42,017.00"} << false;
        QTest::newRow("debit note in pesos") << int(D::NotaDebito) << 79401 << false << QString::fromUtf8("Nota débito No. ND090001")
                                             << QString::fromUtf8("Nota Débito Cliente No. ND090001")
                                             << QStringList{"$42,017.00", "$7,983.00", "$50,000.00"} << QStringList{"$10.77"} << false;
        QTest::newRow("sent credit note") << int(D::NotaCredito) << 79402 << false << QString::fromUtf8("Nota crédito No. NC090001")
                                          << QString::fromUtf8("Nota Crédito Cliente No. NC090001")
                                          << QStringList{"NOTA CREDITO", "NC", "090001", "DESCUENTO COMERCIAL", "$67,227.00", "$80,000.00",
                                                         "FE00090003", cude, "130505", "417505"}
                                          << QStringList{} << true;
    }
    void notas()
    {
        QFETCH(int, documento);
        QFETCH(int, id);
        QFETCH(bool, extranjera);
        QFETCH(QString, titulo);
        QFETCH(QString, informe);
        QFETCH(QStringList, textos);
        QFETCH(QStringList, ausentes);
        QFETCH(bool, codigo);
        Tcontabilizacion::revisar = nullptr;
        Tcontabilizacion::preguntar_interfaz = nullptr;
        if (codigo) QCOMPARE(car->contabilidad(42, id), Tcontabilizacion::Accion::Contabilizado);
        limpie_dialogos();
        Captura cap;
        auto p = impresion(D(documento), id);
        QVERIFY(p->encontrado());
        QCOMPARE(p->extranjera(), documento == int(D::NotaDebito));
        p->moneda_extranjera = extranjera;
        QCOMPARE(p->imprima(), TrabajoImpresion::Impreso);
        QCOMPARE(p->sistema().titulo_trabajo, titulo);
        QCOMPARE(p->sistema().titulo_informe, informe);
        const QStringList t = cap.textos();
        for (const QString &s : textos) QVERIFY2(t.contains(s), qPrintable(s + QStringLiteral(" | ") + t.join('|')));
        for (const QString &s : ausentes) QVERIFY2(!t.contains(s), qPrintable(s));
        QCOMPARE(cap.cuenta(CanvasOp::Fill) > 0, codigo);
        if (codigo) {
            QVERIFY(dialogs->texts().isEmpty());
            // Both books' lines: the local block and, below it, the NIIF one.
            QVERIFY(cap.veces(QStringLiteral("130505")) >= 2);
        } else {
            QCOMPARE(dialogs->texts(), QStringList{NotaElectronica::sin_codigo(QString::fromUtf8("nota débito ND090001"))});
        }
    }

    // The company items: the user's branch name, address and phones when the user works in a
    // branch, else the company's; a branch without phones falls back to the company's.
    void compania()
    {
        sql("UPDATE SUCURSALES SET SUCU_DIRECCION = 'CALLE 10 # 40-12', SUCU_TELEFONOS = NULL WHERE SUCU_ID = 1");
        const ContextoImpresion c;
        for (const auto &[d, id] : QList<std::pair<D, int>>{{D::NotaDebito, 79401}, {D::NotaCredito, 79402}, {D::Anticipo, 79501}}) {
            auto p = impresion(d, id);
            const auto texto = [&](const char *n) { return p->encabezado(QString::fromLatin1(n), c).texto; };
            QCOMPARE(texto("DIR COMPANIA"), principal->direccion_compania);
            dm->sucursal = 1;
            const QString nombre = texto("NOMBRE COMPANIA"), direccion = texto("DIR COMPANIA"), telefonos = texto("TELS COMPANIA");
            dm->sucursal = 0;
            QCOMPARE(nombre, QStringLiteral("MEDELLIN CENTRO"));
            QCOMPARE(direccion, QStringLiteral("CALLE 10 # 40-12"));
            QCOMPARE(telefonos, principal->telefonos_compania);
        }
    }

    void notaAnulada()
    {
        Captura cap;
        auto p = impresion(D::NotaDebito, 79403);
        QVERIFY(p->anulado());
        QCOMPARE(p->imprima(), TrabajoImpresion::Impreso);
        QVERIFY(dialogs->texts().isEmpty());
        QCOMPARE(cap.imagenes(), 1);
        const CanvasPage &pagina = cap.paginas.pages().first();
        for (const CanvasOp &o : pagina.ops)
            if (o.kind == CanvasOp::Image)
                QVERIFY2(std::abs(o.x2 - 1400 * MotorImpresion::escala(pagina.size.width(), 1500)) < 0.02, qPrintable(QString::number(o.x2)));
    }

    // The QR text of the sent credit note in the authority's layout: the address of the test site
    // only in test mode, no line break after the last.
    void textoQr_data()
    {
        QTest::addColumn<bool>("pruebas");
        QTest::addColumn<QString>("sitio");
        QTest::newRow("production") << false << "https://catalogo-vpfe.dian.gov.co";
        QTest::newRow("test") << true << "https://catalogo-vpfe-hab.dian.gov.co";
    }
    void textoQr()
    {
        QFETCH(bool, pruebas);
        QFETCH(QString, sitio);
        configure("FACTURACION", "FACTURAS", "HABILITAR MODO DEBUG ENVIO FACTURA ELECTRONICA", pruebas ? "SI" : "NO");
        auto p = impresion(D::NotaCredito, 79402);
        configure("FACTURACION", "FACTURAS", "HABILITAR MODO DEBUG ENVIO FACTURA ELECTRONICA", "NO");
        const QString cude = p->codigo();
        QCOMPARE(cude.size(), 96);
        const QDate fecha = dm->Velmora.scalar("SELECT NCCL_FECHA FROM NOTAS_CREDITO_CLIENTES WHERE NCCL_ID = 79402").toDate();
        // The note's own number, date, time and values under the invoice's keys, and its CUDE.
        const QStringList lineas{QStringLiteral("NumFac: NC90001"),
                                 QStringLiteral("FecFac: ") + fecha.toString(QStringLiteral("yyyy-MM-dd")),
                                 QStringLiteral("HorFac: 09:40:05-05:00"),
                                 QStringLiteral("NitFac: ") + principal->nit_compania.section(QLatin1Char('-'), 0, 0),
                                 QStringLiteral("DocAdq: 900555111"),
                                 QStringLiteral("ValFac: 67227.00"),
                                 QStringLiteral("ValIva: 12773.00"),
                                 QStringLiteral("ValOtroIm: 0.00"),
                                 QStringLiteral("ValTolFac: 80000.00"),
                                 QStringLiteral("CUDE: ") + cude,
                                 sitio + QStringLiteral("/document/searchqr?documentkey=") + cude};
        QCOMPARE(p->texto_qr(), lineas.join(QLatin1Char('\n')));
    }

    // The window: the currency box shown ticked only for the note in dollars; unticked, the
    // print is in pesos; F2 prints and closes.
    void ventanaNota()
    {
        for (const auto &[tipo, id, ventana] : {std::tuple{41, 79401, "Tfimprimenotadebitocar"}, std::tuple{42, 79402, "Tfimprimenotacreditocar"}}) {
            TipoDocumento::de(tipo).entregue_impresion(id);
            std::unique_ptr<TfimprCartera> w(qobject_cast<TfimprCartera *>(WindowRegistry::instance().create(QLatin1String(ventana))));
            QVERIFY(w && w->impresion() && w->moneda());
            QCOMPARE(w->moneda()->isVisibleTo(w.get()), tipo == 41);
            QCOMPARE(w->moneda()->isChecked(), tipo == 41);
            if (tipo != 41) continue;
            w->moneda()->setChecked(false);
            w->impresion()->preparar = Captura::a_vista;
            limpie_dialogos();
            Captura cap;
            w->show();
            QTest::keyClick(w.get(), Qt::Key_F2);
            QVERIFY(cap.textos().contains(QStringLiteral("$42,017.00")));
            QCOMPARE(w->result(), int(QDialog::Accepted));
        }
    }

    // The returned cheque's voucher lines of both books, once it is posted.
    void chequeContable()
    {
        Tcontabilizacion::revisar = nullptr;
        Tcontabilizacion::preguntar_interfaz = nullptr;
        if (dm->Velmora.scalar("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 77 AND ENCO_IDREF = 79701").toInt() == 0)
            QCOMPARE(car->contabilidad(77, 79701), Tcontabilizacion::Accion::Contabilizado);
        sql("INSERT INTO FORMATO_DATOS (TIDO_COD, PREF_PRE, DAFO_DATO, DAFO_IMPRIME, DAFO_POSX, DAFO_POSY, DAFO_INI, DAFO_LONG, "
            "DAFO_REPITE, DAFO_LIQUIDA, DAFO_POSYVAR, DAFO_ITEM) VALUES (77, 'CD', 'CUENTA CONTABLE', 'S', 100, 600, 1, 12, 'S', 'N', 'N', 90)");
        sql("INSERT INTO FORMATO_DATOS (TIDO_COD, PREF_PRE, DAFO_DATO, DAFO_IMPRIME, DAFO_POSX, DAFO_POSY, DAFO_INI, DAFO_LONG, "
            "DAFO_REPITE, DAFO_LIQUIDA, DAFO_POSYVAR, DAFO_ITEM) VALUES (77, 'CD', 'CUENTA CONTABLE NIIF', 'S', 100, 1000, 1, 12, 'S', 'N', 'N', 91)");
        limpie_dialogos();
        Captura cap;
        auto p = impresion(D::DevolucionCheque, 79701);
        QCOMPARE(p->imprima(), TrabajoImpresion::Impreso);
        sql("DELETE FROM FORMATO_DATOS WHERE TIDO_COD = 77 AND PREF_PRE = 'CD' AND DAFO_ITEM IN (90, 91)");
        QVERIFY2(cap.veces(QStringLiteral("130505")) >= 2, qPrintable(cap.textos().join('|')));
    }

    // F2 on a viewer hands its document to the kind's print window, once.
    void desdeVisor_data()
    {
        QTest::addColumn<QString>("visor");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("impresion");
        QTest::newRow("application") << "TfaplicacionCaR" << 79451 << "Tfimprimeplicacion";
        QTest::newRow("advance") << "Tfconsanticipocar" << 79501 << "Tfimprimeanticiposcar";
        QTest::newRow("returned cheque") << "Tfconsdevolucioncheque" << 79701 << "Tfimprdevcheque";
        QTest::newRow("debit note") << "Tfconsnotadebicar" << 79401 << "Tfimprimenotadebitocar";
        QTest::newRow("credit note") << "Tfconsnotacredcar" << 79402 << "Tfimprimenotacreditocar";
    }
    void desdeVisor()
    {
        QFETCH(QString, visor);
        QFETCH(int, id);
        QFETCH(QString, impresion);
        QStringList abiertas;
        const int tipo = visor == QLatin1String("TfaplicacionCaR")     ? 43
                         : visor == QLatin1String("Tfconsanticipocar") ? 45
                         : visor == QLatin1String("Tfconsnotadebicar") ? 41
                         : visor == QLatin1String("Tfconsnotacredcar") ? 42
                                                                       : 77;
        WindowRegistry::instance().add(impresion, [&abiertas, impresion, tipo](QWidget *) -> QWidget * {
            abiertas << impresion + QLatin1Char(' ') + QString::number(TipoDocumento::tome_documento(tipo));
            return nullptr;
        });
        QString *campo = tipo == 43   ? &fdmcar->id_aplicacion
                         : tipo == 45 ? &fdmcar->id_anticipo
                         : tipo == 41 ? &fdmcar->id_nota_debito
                         : tipo == 42 ? &fdmcar->id_nota_credito
                                      : &fdmcar->id_devolucion_cheque;
        *campo = QString::number(id);
        std::unique_ptr<TfconsultaCartera> w(qobject_cast<TfconsultaCartera *>(WindowRegistry::instance().create(visor)));
        QVERIFY(w && w->abierta());
        campo->clear();
        w->show();
        QTest::keyClick(w.get(), Qt::Key_F2);
        QCOMPARE(abiertas, QStringList{impresion + QLatin1Char(' ') + QString::number(id)});
        QCOMPARE(TipoDocumento::tome_documento(tipo), 0);
    }
};

QTEST_MAIN(TstImprCartera)
#include "tst_imprcartera.moc"
