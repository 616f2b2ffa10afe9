// The prints of the customer application, the customer advance and the returned cheque on their
// demo layouts, caught at the preview: what each prints, the annulled watermark, the copy count
// (only a completed print, with its setting) and its name on the next copy, a layout missing for
// the prefix; the viewers' F2 handing the document to its print window.

#include "tests/support/capturaimpresion.h"
#include "tests/support/entorno.h"
#include "platform/windowregistry.h"
#include "receivables/dmbnc.h"
#include "receivables/dmcar.h"
#include "receivables/imprcartera.h"
#include "receivables/ui/consultacartera.h"
#include "shell/tipodocumento.h"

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
    int imagenes() const
    {
        int n = 0;
        for (const auto &p : paginas.pages())
            for (const CanvasOp &o : p.ops) n += o.kind == CanvasOp::Image;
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
        QTest::addColumn<QStringList>("textos");
        QTest::newRow("application") << int(D::Aplicacion) << 79451 << QString::fromUtf8("Aplicación de créditos No. AC090001")
                                     << QStringList{"AC", "090001", "CRUCE ANTICIPO CON FACTURA FE00090004", "ANTICLIE", "FACTVENT",
                                                    "$100,000.00"};
        QTest::newRow("advance") << int(D::Anticipo) << 79501 << QStringLiteral("Anticipo Cliente No. AN090001")
                                 << QStringList{"AN", "090001", "900555111", "$300,000.0", "ORIGINAL"};
        QTest::newRow("returned cheque") << int(D::DevolucionCheque) << 79701 << QString::fromUtf8("Devolución No. CD090001")
                                         << QStringList{"CD", "090001", "BANCOLOMBIA", "BANCO DEL VALLE", "0045871", "400,000.00",
                                                        "CHEQUE DEVUELTO BANCO"};
    }
    void imprime()
    {
        QFETCH(int, documento);
        QFETCH(int, id);
        QFETCH(QString, titulo);
        QFETCH(QStringList, textos);
        Captura cap;
        auto p = impresion(D(documento), id);
        QVERIFY(p->encontrado());
        QCOMPARE(p->imprima(), TrabajoImpresion::Impreso);
        QCOMPARE(p->sistema().titulo_trabajo, titulo);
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

    // F2 on a viewer hands its document to the kind's print window, once.
    void desdeVisor_data()
    {
        QTest::addColumn<QString>("visor");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("impresion");
        QTest::newRow("application") << "TfaplicacionCaR" << 79451 << "Tfimprimeplicacion";
        QTest::newRow("advance") << "Tfconsanticipocar" << 79501 << "Tfimprimeanticiposcar";
        QTest::newRow("returned cheque") << "Tfconsdevolucioncheque" << 79701 << "Tfimprdevcheque";
    }
    void desdeVisor()
    {
        QFETCH(QString, visor);
        QFETCH(int, id);
        QFETCH(QString, impresion);
        QStringList abiertas;
        const int tipo = visor == QLatin1String("TfaplicacionCaR") ? 43 : visor == QLatin1String("Tfconsanticipocar") ? 45 : 77;
        WindowRegistry::instance().add(impresion, [&abiertas, impresion, tipo](QWidget *) -> QWidget * {
            abiertas << impresion + QLatin1Char(' ') + QString::number(TipoDocumento::tome_documento(tipo));
            return nullptr;
        });
        QString *campo = tipo == 43 ? &fdmcar->id_aplicacion : tipo == 45 ? &fdmcar->id_anticipo : &fdmcar->id_devolucion_cheque;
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
