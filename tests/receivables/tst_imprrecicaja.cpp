// The cash-receipt print on the demo company and its receipt layout: recorded pages (page breaks
// over the sources walked in step, page totals, cuts, amounts, the grid, the watermark), the copy
// count, the deposits opened one by one through the window registry, and the e-mail at an SMTP
// stand-in with STARTTLS on 127.0.0.1 and its failures.

#include "tests/support/capturaimpresion.h"
#include "tests/support/entorno.h"
#include "tests/support/testservers.h"
#include "payables/dmcja.h"
#include "platform/canvas.h"
#include "platform/httpclient.h"
#include "platform/windowregistry.h"
#include "printing/motorimpresion.h"
#include "printing/sistemareporte.h"
#include "receivables/dmbnc.h"
#include "receivables/imprrecicaja.h"
#include "payables/ui/imprrecicaja.h"
#include "shell/tipodocumento.h"

#include <QCheckBox>
#include <QDialog>
#include <QJsonArray>
#include <QPushButton>
#include <QTcpServer>
#include <QtTest>

using namespace testservers;

namespace {
const QString kClave = QStringLiteral("Clave-Caja-4471");

// A print run's pages, caught at the preview step.
struct Captura : CapturaImpresion
{
    // The texts of a page, in drawing order.
    QStringList textos(int pagina) const
    {
        QStringList r;
        for (const auto &t : paginas.texts())
            if (t.page == pagina) r << t.text;
        return r;
    }
    const RecordingCanvas::Text *texto(const QString &s, int pagina = 0) const
    {
        static RecordingCanvas::Text uno;
        for (const auto &t : paginas.texts())
            if (t.text == s && (pagina == 0 || t.page == pagina)) {
                uno = t;
                return &uno;
            }
        return nullptr;
    }
    // The text drawn at (x, y) of a page.
    QString en(double x, double y, int pagina) const
    {
        for (const auto &t : paginas.texts())
            if (t.page == pagina && qAbs(t.x - x) < 1e-9 && qAbs(t.y - y) < 1e-9) return t.text;
        return {};
    }
    int imagenes(int pagina) const
    {
        int n = 0;
        for (const CanvasOp &o : paginas.pages().value(pagina - 1).ops) n += o.kind == CanvasOp::Image;
        return n;
    }
};

// Stand-in of the deposit print: records the deposit it was opened with and clears the slot.
QStringList consignaciones_abiertas;
class ConsignaFalsa : public QDialog
{
public:
    explicit ConsignaFalsa(QWidget *parent) : QDialog(parent)
    {
        consignaciones_abiertas << fdmbnc->id_consignacion();
        fdmbnc->id_consignacion().clear();
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};
} // namespace

class TstImprReciCaja : public QObject, public EntornoDemo
{
    Q_OBJECT

    std::unique_ptr<Tfdmcja> cja;
    std::unique_ptr<Tfdmbnc> bnc;

    QVariant uno(const QString &s, const QVariantList &p = {}) { return dm->Velmora.scalar(s, p); }
    int copias() { return uno("SELECT COALESCE(MAX(CODO_COPIAS), 0) FROM COPIAS_DOCUMENTO WHERE TIDO_COD = 61 AND CODO_IDDOC = 79601").toInt(); }

    // A receipt RC 777001 of the demo customer paying `docs` documents through `pagos` payments.
    void recibo(int docs, int pagos, bool anulado = false)
    {
        sql("INSERT INTO RECIBOS_CAJA (RECA_ID, PREF_PRE, RECA_NUMERO, TERC_NIT, RECA_FECHA, CAJA_ID, COBR_COD, RECA_CONC, "
            "RECA_MONTO, RECA_ANULADO) VALUES (777001, 'RC', '777001', '900555111', '2026-03-10', 1, 1, 'ABCDEFGH', 1234.56, ?)",
            {anulado ? QStringLiteral("S") : QStringLiteral("N")});
        for (int i = 1; i <= docs; ++i)
            sql("INSERT INTO RECIBOS_CAJA_DETALLE (RECA_ID, RCDE_ITEM, RCDE_TIPODOC, RCDE_IDDOC, RCDE_SUCURSAL, RCDE_ABONO) "
                "VALUES (777001, ?, 31, 79001, '01', ?)",
                {i, i == 1 ? 1234.56 : 100.0 * i});
        for (int i = 1; i <= pagos; ++i)
            sql("INSERT INTO RECIBOS_CAJA_PAGO (RECA_ID, RCPA_ITEM, FOPA_ID, RCPA_BANCO, RCPA_MONTO) VALUES (777001, ?, 1, ?, 10)",
                {i, QStringLiteral("BANCO %1").arg(i)});
    }
    std::unique_ptr<ImprReciCaja> impresion(qint64 id)
    {
        auto p = std::make_unique<ImprReciCaja>(dm->Velmora, id);
        p->carpeta = env->appDir();
        p->preparar = Captura::a_vista;
        p->cargue();
        return p;
    }

private slots:
    void init()
    {
        abra_entorno(10, true);
        cja = std::make_unique<Tfdmcja>();
        bnc = std::make_unique<Tfdmbnc>();
        consignaciones_abiertas.clear();
        limpie_dialogos();
    }
    void cleanup()
    {
        bnc.reset();
        cja.reset();
        cierre_entorno();
    }

    // 12 paid documents and 3 payments at 10 lines a page: two pages with the header on both,
    // the page total 2, the payments on page 1 only and documents 11 and 12 at the top of page 2.
    void dos_paginas_y_fuentes_en_paso()
    {
        recibo(12, 3);
        Captura cap;
        auto p = impresion(777001);
        QCOMPARE(p->imprima(), TrabajoImpresion::Impreso);
        QCOMPARE(cap.paginas.pageCount(), 2);
        for (int pag : {1, 2}) {
            QVERIFY(cap.textos(pag).contains(QStringLiteral("FERRETERIA EL TORNILLO FELIZ S.A.S.")));
            QCOMPARE(cap.en(1300 * 0.0057, 1900 * 0.0055, pag), QStringLiteral("2"));
            QCOMPARE(cap.en(1200 * 0.0057, 1900 * 0.0055, pag), QString::number(pag));
        }
        for (const char *banco : {"BANCO 1", "BANCO 2", "BANCO 3"}) {
            QVERIFY(cap.texto(QLatin1String(banco), 1));
            QVERIFY(!cap.texto(QLatin1String(banco), 2));
        }
        // Document 11 (1,100.00) is the first line of page 2; the closing items only there.
        const auto *once = cap.texto(QStringLiteral("1,100.00"), 2);
        QVERIFY(once);
        QCOMPARE(once->y, 560 * 0.0055);
        QVERIFY(!cap.textos(1).contains(QStringLiteral("$1,234.56")));
        QVERIFY(cap.textos(2).contains(QStringLiteral("$1,234.56")));
        QCOMPARE(p->prefijo_formato(), QStringLiteral("RC"));
    }

    // 5 rows at 3 lines: with more pages the closing follows the 2 lines of page 2, without them
    // one page of 3 rows and the closing 3 lines down.
    void paginas_si_y_no_data()
    {
        QTest::addColumn<QString>("paginas");
        QTest::addColumn<int>("hojas");
        QTest::addColumn<int>("lineas_cierre");
        QTest::newRow("S") << QStringLiteral("S") << 2 << 2;
        QTest::newRow("N") << QStringLiteral("N") << 1 << 3;
    }
    void paginas_si_y_no()
    {
        QFETCH(QString, paginas);
        QFETCH(int, hojas);
        QFETCH(int, lineas_cierre);
        recibo(5, 0);
        sql("UPDATE FORMATOS SET FORM_NROITEMS = 3, FORM_PAGINAS = ? WHERE TIDO_COD = 61 AND PREF_PRE = 'RC'", {paginas});
        sql("UPDATE FORMATO_DATOS SET DAFO_POSYVAR = 'S' WHERE TIDO_COD = 61 AND PREF_PRE = 'RC' AND DAFO_DATO = 'TOTAL RECIBIDO'");
        Captura cap;
        QCOMPARE(impresion(777001)->imprima(), TrabajoImpresion::Impreso);
        QCOMPARE(cap.paginas.pageCount(), hojas);
        const auto *cierre = cap.texto(QStringLiteral("$1,234.56"));
        QVERIFY(cierre);
        QCOMPARE(cierre->page, hojas);
        QVERIFY(qAbs(cierre->y - (1580 + 45 * lineas_cierre) * 0.0055) < 1e-9);
        QCOMPARE(bool(cap.texto(QStringLiteral("500.00"))), paginas == QLatin1String("S"));
    }

    // Cuts and amounts as the layout asks: INI 3 LONG 4 of ABCDEFGH, 1234.56 at 0 decimals and
    // at a format that is no number, an item at the grid's corner on a letter sheet.
    void cortes_importes_y_rejilla()
    {
        QCOMPARE(MotorImpresion::escala(8.5, 1500), 0.0057);
        QCOMPARE(MotorImpresion::escala(11, 2000), 0.0055);
        recibo(1, 0);
        sql("UPDATE FORMATO_DATOS SET DAFO_INI = 3, DAFO_LONG = 4 WHERE TIDO_COD = 61 AND PREF_PRE = 'RC' AND DAFO_DATO = 'CONCEPTO'");
        sql("UPDATE FORMATO_DATOS SET DAFO_FORMATO = '0' WHERE TIDO_COD = 61 AND PREF_PRE = 'RC' AND DAFO_DATO = 'DOCUMENTO ABONO'");
        sql("UPDATE FORMATO_DATOS SET DAFO_FORMATO = 'X', DAFO_POSX = 1500, DAFO_POSY = 2000 "
            "WHERE TIDO_COD = 61 AND PREF_PRE = 'RC' AND DAFO_DATO = 'TOTAL RECIBIDO'");
        Captura cap;
        QCOMPARE(impresion(777001)->imprima(), TrabajoImpresion::Impreso);
        QVERIFY(cap.texto(QStringLiteral("CDEF")));
        QVERIFY(!cap.texto(QStringLiteral("ABCDEFGH")));
        QVERIFY(cap.texto(QStringLiteral("1,235")));
        const auto *total = cap.texto(QStringLiteral("$1,234.56"));
        QVERIFY(total);
        QVERIFY(total->right);
        QVERIFY(qAbs(total->x - 8.55) < 1e-9);
        QVERIFY(qAbs(total->y - 11.0) < 1e-9);
    }

    // An annulled receipt of two pages carries the stamp on each (the drawn one without
    // "anulado.bmp", the picture when it is there); a valid one carries none.
    void marca_de_anulado()
    {
        recibo(12, 0, true);
        for (bool archivo : {false, true}) {
            if (archivo) {
                QImage img(40, 20, QImage::Format_RGB32);
                img.fill(Qt::red);
                QVERIFY(img.save(env->appDir() + QStringLiteral("/anulado.bmp"), "BMP"));
            }
            Captura cap;
            QCOMPARE(impresion(777001)->imprima(), TrabajoImpresion::Impreso);
            QCOMPARE(cap.paginas.pageCount(), 2);
            for (int pag : {1, 2}) {
                QCOMPARE(cap.imagenes(pag), 1);
                const CanvasOp *img = nullptr;
                for (const CanvasOp &o : cap.paginas.pages()[pag - 1].ops)
                    if (o.kind == CanvasOp::Image) img = &o;
                QCOMPARE(img->picture.size() == QSize(40, 20), archivo);
            }
        }
        QFile::remove(env->appDir() + QStringLiteral("/anulado.bmp"));
        Captura cap;
        QCOMPARE(impresion(79601)->imprima(), TrabajoImpresion::Impreso);
        QCOMPARE(cap.imagenes(1), 0);
    }

    // The demo receipt: its items from the six sources, F10's "0000" layout from then on, and the
    // copy count only for completed prints.
    void recibo_demo_copias_y_prefijo_base()
    {
        configure("CAJA", "DOCUMENTOS", "LLEVAR CONTROL DEL NUMERO DE VECES QUE SE IMPRIME UN DOCUMENTO.", "SI");
        Captura cap;
        auto p = impresion(79601);
        QCOMPARE(p->consignaciones(), (QList<int>{79901, 79902}));
        QCOMPARE(p->imprima(), TrabajoImpresion::Impreso);
        const QStringList t = cap.textos(1);
        for (const char *s : {"RC", "090001", "900555111", "compras@tornillofeliz.example", "CAJA PRINCIPAL", "GLORIA BETANCUR",
                              "FACTVENT", "00090001", "965,340.00", "25,000.00", "CONTADO", "BANCOLOMBIA", "500,000.00", "$965,340.00"})
            QVERIFY2(t.contains(QString::fromUtf8(s)), s);
        QCOMPARE(copias(), 1);
        // For a person to look at: the receipt as a PDF file, when VELMORA_SHOTS names a folder.
        if (const QString dir = qEnvironmentVariable("VELMORA_SHOTS"); !dir.isEmpty()) {
            p->preparar = [dir](SistemaReporte &s) {
                s.destino_predeterminado = SistemaReporte::Archivo;
                s.archivo_salida = dir + QStringLiteral("/recibo.pdf");
                s.renderizador = 0;
            };
            QCOMPARE(p->imprima(), TrabajoImpresion::Impreso);
            p->preparar = Captura::a_vista;
            sql("UPDATE COPIAS_DOCUMENTO SET CODO_COPIAS = 1 WHERE TIDO_COD = 61 AND CODO_IDDOC = 79601");
        }
        QCOMPARE(p->imprima(true), TrabajoImpresion::Impreso);
        QCOMPARE(p->prefijo_formato(), QStringLiteral("0000"));
        QCOMPARE(p->imprima(), TrabajoImpresion::Impreso);
        QCOMPARE(p->prefijo_formato(), QStringLiteral("0000"));
        QCOMPARE(copias(), 3);
        // A run cancelled in the options dialog counts nothing.
        configure("INVENTARIO", "GENERAL", "PREVISUALIZAR IMPRESION DE DOCUMENTOS", "SI");
        const auto dialogo = SistemaReporte::dialogo_configuracion;
        SistemaReporte::dialogo_configuracion = [](SistemaReporte &) { return false; };
        QCOMPARE(p->imprima(), TrabajoImpresion::Cancelado);
        SistemaReporte::dialogo_configuracion = dialogo;
        configure("INVENTARIO", "GENERAL", "PREVISUALIZAR IMPRESION DE DOCUMENTOS", "NO");
        QCOMPARE(copias(), 3);
        // No layout for the prefix: the message, nothing counted.
        sql("DELETE FROM FORMATOS WHERE TIDO_COD = 61 AND PREF_PRE = '0000'");
        QCOMPARE(p->imprima(), TrabajoImpresion::SinFormato);
        QCOMPARE(dialogs->texts().last(), QStringLiteral("No se encontró el formato de impresión."));
        QCOMPARE(copias(), 3);
    }

    // The window opened through the registry with its slot: the two deposits open their prints
    // one after the other with their ids after the receipt; unticked, none; a receipt without
    // deposits hides the box.
    void ventana_y_consignaciones()
    {
        WindowRegistry::instance().add(QStringLiteral("Tfimprconsignabco"),
                                       [](QWidget *parent) -> QWidget * { return new ConsignaFalsa(parent); });
        Captura cap;
        for (bool marcada : {true, false}) {
            consignaciones_abiertas.clear();
            QVERIFY(TipoDocumento::de(61).entregue_impresion(79601));
            auto *w = qobject_cast<Tfimprrecicaja *>(WindowRegistry::instance().create(QStringLiteral("Tfimprrecicaja"), nullptr));
            QVERIFY(w);
            QVERIFY(TipoDocumento::de(61).id().isEmpty());
            QVERIFY(!w->cConsignaciones->isHidden());
            QVERIFY(w->cConsignaciones->isChecked());
            w->impresion()->preparar = Captura::a_vista;
            w->cConsignaciones->setChecked(marcada);
            w->show();
            if (marcada) foto(w, QStringLiteral("imprrecicaja.png"));
            QTest::keyClick(w, Qt::Key_F2);
            QCOMPARE(cap.vistas, marcada ? 1 : 2);
            QCOMPARE(consignaciones_abiertas, marcada ? (QStringList{"79901", "79902"}) : QStringList());
            QVERIFY(!w->isVisible());
            delete w;
        }
        QVERIFY(TipoDocumento::de(61).entregue_impresion(79602));
        Tfimprrecicaja sin;
        QVERIFY(sin.cConsignaciones->isHidden());
        QVERIFY(!sin.cConsignaciones->isChecked());
    }

    // The e-mail: a customer without an address gets the notice and no PDF is written; with an
    // address the stand-in receives "-RECIBO DE CAJA" with the PDF, the deposit prints open and
    // the copy is counted as for paper; a refused login, a server that never answers and a certificate the
    // installation does not trust give "ERROR: " and send nothing.
    void correo()
    {
        TestCa ca;
        TestSmtpServer smtp(ca, QStringLiteral("caja"), kClave);
        env->setSetting(HttpClient::caBundleKey(), ca.caFile());
        env->setSetting(HttpClient::timeoutKey(), QStringLiteral("1"));
        sql("UPDATE USUARIO SET USER_EMAIL = 'caja@velmora-demo.example', USER_MAILSERVER = '127.0.0.1', USER_MAILUSER = 'caja', "
            "USER_MAILPASS = ? WHERE USER_COD = 'ADMIN'",
            {kClave});
        configure("GENERAL", "GENERAL", "PUERTO TCP PARA ENVIO DE CORREO ELECTRONICO", QString::number(smtp.port()));
        configure("CAJA", "DOCUMENTOS", "LLEVAR CONTROL DEL NUMERO DE VECES QUE SE IMPRIME UN DOCUMENTO.", "SI");
        auto p = impresion(79601);
        p->preparar = nullptr; // the e-mail's PDF goes to its file
        int depositos = 0;
        p->imprima_consignacion = [&](int) { ++depositos; };
        const QString pdf = p->archivo_correo();
        QVERIFY(pdf.endsWith(QStringLiteral("Recibo de Caja No RC090001.PDF")));

        sql("UPDATE TERCEROS SET TERC_EMAIL = NULL WHERE TERC_NIT = '900555111'");
        QCOMPARE(p->email(), EntregaDocumento::Resultado::SinDestinatario);
        QCOMPARE(dialogs->texts(), QStringList{ImprReciCaja::sin_correo_cliente()});
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(smtp.messageCount(), 0);

        limpie_dialogos();
        sql("UPDATE TERCEROS SET TERC_EMAIL = 'compras@tornillofeliz.example' WHERE TERC_NIT = '900555111'");
        QCOMPARE(p->email(), EntregaDocumento::Resultado::Enviado);
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Correo enviado a compras@tornillofeliz.example.")});
        QCOMPARE(smtp.messageCount(), 1);
        const QJsonObject m = smtp.parsed(0);
        QVERIFY2(m.value(QStringLiteral("subject")).toString().endsWith(QStringLiteral("-RECIBO DE CAJA")),
                 qPrintable(m.value(QStringLiteral("subject")).toString()));
        QCOMPARE(m.value(QStringLiteral("to")).toString(), QStringLiteral("compras@tornillofeliz.example"));
        QVERIFY(m.value(QStringLiteral("body")).toString().startsWith(QStringLiteral("Adjunto recibo de caja expedido a su nombre.\r\n\r\n____")));
        const QJsonArray adj = m.value(QStringLiteral("attachments")).toArray();
        QCOMPARE(adj.size(), 1);
        QCOMPARE(adj[0].toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Recibo de Caja No RC090001.PDF"));
        QVERIFY(QByteArray::fromBase64(adj[0].toObject().value(QStringLiteral("data")).toString().toLatin1()).startsWith("%PDF"));
        QCOMPARE(depositos, 2);
        QCOMPARE(copias(), 1);
        // The next print goes to the printer (here the preview) again.
        Captura cap;
        p->preparar = Captura::a_vista;
        QCOMPARE(p->imprima(), TrabajoImpresion::Impreso);
        QCOMPARE(cap.vistas, 1);
        QCOMPARE(depositos, 4);
        QCOMPARE(copias(), 2);
        p->preparar = nullptr;

        QTcpServer mudo;
        QVERIFY(mudo.listen(QHostAddress::LocalHost));
        TestCa otra;
        struct Falla
        {
            const char *nombre;
            std::function<void()> prepare, deshaga;
        };
        const Falla fallas[] = {
            {"clave rechazada", [&] { sql("UPDATE USUARIO SET USER_MAILPASS = 'otra' WHERE USER_COD = 'ADMIN'"); },
             [&] { sql("UPDATE USUARIO SET USER_MAILPASS = ? WHERE USER_COD = 'ADMIN'", {kClave}); }},
            {"servidor mudo",
             [&] { configure("GENERAL", "GENERAL", "PUERTO TCP PARA ENVIO DE CORREO ELECTRONICO", QString::number(mudo.serverPort())); },
             [&] { configure("GENERAL", "GENERAL", "PUERTO TCP PARA ENVIO DE CORREO ELECTRONICO", QString::number(smtp.port())); }},
            {"certificado ajeno", [&] { env->setSetting(HttpClient::caBundleKey(), otra.caFile()); },
             [&] { env->setSetting(HttpClient::caBundleKey(), ca.caFile()); }},
        };
        for (const Falla &f : fallas) {
            limpie_dialogos();
            f.prepare();
            QCOMPARE(p->email(), EntregaDocumento::Resultado::Error);
            QCOMPARE(dialogs->texts().size(), 1);
            QVERIFY2(dialogs->texts().first().startsWith(QStringLiteral("ERROR: ")), f.nombre);
            QCOMPARE(smtp.messageCount(), 1);
            f.deshaga();
        }

        // The window: a customer without an address keeps it open; a sent mail ends it as a
        // print does.
        limpie_dialogos();
        sql("UPDATE TERCEROS SET TERC_EMAIL = NULL WHERE TERC_NIT = '900555111'");
        QVERIFY(TipoDocumento::de(61).entregue_impresion(79601));
        std::unique_ptr<Tfimprrecicaja> w(
            qobject_cast<Tfimprrecicaja *>(WindowRegistry::instance().create(QStringLiteral("Tfimprrecicaja"), nullptr)));
        QVERIFY(w);
        w->cConsignaciones->setChecked(false);
        w->show();
        w->bEmail->click();
        QVERIFY(w->isVisible());
        sql("UPDATE TERCEROS SET TERC_EMAIL = 'compras@tornillofeliz.example' WHERE TERC_NIT = '900555111'");
        w->bEmail->click();
        QCOMPARE(smtp.messageCount(), 2);
        QVERIFY(!w->isVisible());
    }
};

QTEST_MAIN(TstImprReciCaja)
#include "tst_imprrecicaja.moc"
