// The supplier application and supplier advance prints on real databases. The application: 25
// applied documents at 10 lines a page print 9, 10 and 6 with the page numbers, the logo on the
// first page only, and only the first 9 when the layout keeps to one page. The advance: one page
// where a closing-pass row prints like any other and an item row never; the annulled stamp. Both:
// no layout gives the message and counts no copy; a print counts one under "CXPAGAR".

#include "tests/support/entorno.h"
#include "payables/dmcxp.h"
#include "payables/impranticipoprv.h"
#include "payables/impraplicacionp.h"
#include "platform/canvas.h"
#include "printing/formato.h"
#include "printing/sistemareporte.h"
#include "shell/principal.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QtTest>

namespace {
DatoFormato dato(const QString &nombre, int x, int y, const QString &repite = QStringLiteral("N"), const QString &liquida = QStringLiteral("N"),
                 int lon = 40)
{
    DatoFormato d;
    d.dato = nombre;
    d.posx = x;
    d.posy = y;
    d.lon = lon;
    d.repite = repite;
    d.liquida = liquida;
    return d;
}
int imagenes(const RecordingCanvas &c, int pagina)
{
    int n = 0;
    for (const CanvasOp &o : c.pages().at(pagina - 1).ops)
        if (o.kind == CanvasOp::Image) ++n;
    return n;
}
} // namespace

class TstImprAplicacionP : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmcxp> cxp;
    QList<RecordingCanvas> corridas;

    void formato(int tipo, const QString &pref, const QString &paginas, QList<DatoFormato> datos)
    {
        Formato f;
        f.tipo = tipo;
        f.prefijo = pref;
        f.nroitems = 10;
        f.paginas = paginas;
        f.entrelinea = 40;
        f.font = QStringLiteral("Arial");
        f.fsize = 9;
        f.papelan = 8.5;
        f.papelal = 11;
        for (int i = 0; i < datos.size(); ++i) datos[i].item = i + 1;
        f.datos = datos;
        f.grabe(dm->Velmora);
    }
    int copias(int tipo, int id)
    {
        return dm->Velmora.scalar(QStringLiteral("SELECT COPIAS FROM NRO_COPIA(?, ?)"), {tipo, id}).toInt();
    }
    template <class T>
    std::unique_ptr<T> impresion(int id)
    {
        auto p = std::make_unique<T>(dm->Velmora, id);
        p->carpeta = env->appDir();
        p->cargue();
        p->preparar = [](SistemaReporte &s) { s.destino_predeterminado = SistemaReporte::Vista; };
        return p;
    }
    static int cuenta(const RecordingCanvas &c, int pagina, const QString &prefijo)
    {
        int n = 0;
        for (const auto &t : c.textsOnPage(pagina))
            if (t.text.startsWith(prefijo)) ++n;
        return n;
    }

private slots:
    void initTestCase()
    {
        abra_entorno(10, true);
        cxp = std::make_unique<Tfdmcxp>();
        SistemaReporte::vista_previa = [this](SistemaReporte &, RecordingCanvas &r) { corridas << r; };
        QImage logo(20, 20, QImage::Format_RGB32);
        logo.fill(Qt::red);
        QBuffer b(&principal->logo_compania);
        b.open(QIODevice::WriteOnly);
        logo.save(&b, "PNG");
        configure("CXPAGAR", "DOCUMENTOS", "LLEVAR CONTROL DEL NUMERO DE VECES QUE SE IMPRIME UN DOCUMENTO.", "SI");
        // 25 applied documents N01 .. N25.
        sql("UPDATE APLICACION_PROVEEDOR_DETALLE SET APPD_NUMERO = 'N0' || APPD_ITEM WHERE APPR_ID = 1");
        for (int i = 3; i <= 25; ++i)
            sql("INSERT INTO APLICACION_PROVEEDOR_DETALLE (APPR_ID, APPD_ITEM, APPD_TIPODOC, APPD_IDDOC, APPD_PREFIJO, APPD_NUMERO, "
                "APPD_APLICADO) VALUES (1, ?, 21, 1, 'FC', ?, 0)",
                {i, QStringLiteral("N%1").arg(i, 2, 10, QLatin1Char('0'))});
    }
    void init()
    {
        limpie_dialogos();
        corridas.clear();
    }
    void cleanupTestCase()
    {
        SistemaReporte::vista_previa = nullptr;
        cxp.reset();
        cierre_entorno();
    }

    // 10 lines a page and more pages allowed: 9, 10 and 6 documents, "NUMERO PAGINA" 1, 2, 3, the
    // logo on page 1 only, one copy counted; on a one-page layout only the first 9 print.
    void paginas_data()
    {
        QTest::addColumn<QString>("varias");
        QTest::addColumn<QList<int>>("porPagina");
        QTest::newRow("pages") << QStringLiteral("S") << QList<int>{9, 10, 6};
        QTest::newRow("one page") << QStringLiteral("N") << QList<int>{9};
    }
    void paginas()
    {
        QFETCH(QString, varias);
        QFETCH(QList<int>, porPagina);
        formato(53, QStringLiteral("PA"), varias,
                {dato(QStringLiteral("LOGO COMPANIA"), 80, 40, QStringLiteral("N"), QStringLiteral("N"), 100),
                 dato(QStringLiteral("NUMERO PAGINA"), 1300, 100), dato(QStringLiteral("NUMDOC"), 100, 500, QStringLiteral("S"))});
        const int antes = copias(53, 1);
        auto p = impresion<ImprAplicacionP>(1);
        QCOMPARE(p->imprima(), TrabajoImpresion::Impreso);
        const RecordingCanvas &c = corridas.last();
        QCOMPARE(c.pageCount(), int(porPagina.size()));
        for (int i = 0; i < porPagina.size(); ++i) {
            QCOMPARE(cuenta(c, i + 1, QStringLiteral("N")), porPagina.at(i));
            QVERIFY(c.textsOnPage(i + 1).size() > 0);
            bool numero = false;
            for (const auto &t : c.textsOnPage(i + 1)) numero = numero || t.text == QString::number(i + 1);
            QVERIFY2(numero, qPrintable(QString::number(i + 1)));
            QCOMPARE(imagenes(c, i + 1), i == 0 ? 1 : 0);
        }
        // The first document one line step below the items' place, the 10th at it on page 2.
        QVERIFY(c.find(QStringLiteral("N01")).y > c.find(QStringLiteral("N10")).y);
        QCOMPARE(copias(53, 1), antes + 1);
        QCOMPARE(p->sistema().titulo_trabajo, QString::fromUtf8("Aplicación de crédito No. PA0000001"));
        QCOMPARE(p->sistema().titulo_informe, QString::fromUtf8("Aplicación Proveedor No. PA0000001"));
    }

    // The advance: a closing-pass row prints, an item row never, all on one page.
    void anticipo()
    {
        formato(55, QStringLiteral("AP"), QStringLiteral("S"),
                {dato(QStringLiteral("CONCEPTO"), 100, 300, QStringLiteral("N"), QStringLiteral("S")),
                 dato(QStringLiteral("NIT"), 100, 400, QStringLiteral("S")), dato(QStringLiteral("TERC NOMBRE"), 100, 500),
                 dato(QStringLiteral("LOGO COMPANIA"), 80, 40, QStringLiteral("N"), QStringLiteral("N"), 100)});
        const int antes = copias(55, 2);
        auto p = impresion<ImprAnticipoPrv>(2);
        QCOMPARE(p->imprima(), TrabajoImpresion::Impreso);
        // The job's title, and the report's own as it prints.
        const QString numero = p->prefijo() + p->numero_documento();
        QCOMPARE(p->sistema().titulo_trabajo, QStringLiteral("Anticipo proveedor No. ") + numero);
        QCOMPARE(p->sistema().titulo_informe, QStringLiteral("Anticipo Proveedor No. ") + numero);
        const RecordingCanvas &c = corridas.last();
        QCOMPARE(c.pageCount(), 1);
        QStringList t;
        for (const auto &x : c.texts()) t << x.text;
        QVERIFY(t.contains(QStringLiteral("ANTICIPO HERRAMIENTA ABRIL")));
        QVERIFY(!t.contains(QStringLiteral("900555111")));
        QVERIFY(t.contains(QStringLiteral("FERRETERIA EL TORNILLO FELIZ S.A.S.")));
        QCOMPARE(imagenes(c, 1), 1);
        QCOMPARE(copias(55, 2), antes + 1);
        // The annulled advance carries the stamp besides the logo.
        auto q = impresion<ImprAnticipoPrv>(3);
        QVERIFY(q->anulado());
        QCOMPARE(q->imprima(), TrabajoImpresion::Impreso);
        QCOMPARE(imagenes(corridas.last(), 1), 2);
    }

    // No layout for the prefix: the message, nothing printed, no copy counted.
    void sinFormato_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("id");
        QTest::newRow("application") << 53 << 1;
        QTest::newRow("advance") << 55 << 2;
    }
    void sinFormato()
    {
        QFETCH(int, tipo);
        QFETCH(int, id);
        sql("DELETE FROM FORMATO_DATOS WHERE TIDO_COD = ?", {tipo});
        sql("DELETE FROM FORMATO_LINEAS WHERE TIDO_COD = ?", {tipo});
        sql("DELETE FROM FORMATOS WHERE TIDO_COD = ?", {tipo});
        const int antes = copias(tipo, id);
        std::unique_ptr<ImpresionCompras> p;
        if (tipo == 53) p = impresion<ImprAplicacionP>(id);
        else p = impresion<ImprAnticipoPrv>(id);
        QCOMPARE(p->imprima(), TrabajoImpresion::SinFormato);
        QCOMPARE(dialogs->texts(), QStringList{QString::fromUtf8("No se encontró el formato de impresión.")});
        QVERIFY(corridas.isEmpty());
        QCOMPARE(copias(tipo, id), antes);
    }
};

// The prints draw text: a GUI application without widgets.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TstImprAplicacionP t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_impraplicacionp.moc"
