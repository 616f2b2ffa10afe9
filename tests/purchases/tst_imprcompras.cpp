// The purchase and payables print family on real databases: placement and formatting on the
// layout grid, paging with its closing rows, the annulled stamp, the shared items (company or
// branch, audit rows), the purchase order by warehouse range or per warehouse with one copy count,
// its PDF read back and mailed to an SMTP stand-in, its export names; the supplier remission's lot
// expiry, risk words and copy key; the bank deposit's items, voucher lines and total.

#include "tests/support/capturaimpresion.h"
#include "tests/support/entorno.h"
#include "tests/support/testservers.h"
#include "payables/imprconsignabco.h"
#include "platform/canvas.h"
#include "platform/httpclient.h"
#include "printing/formato.h"
#include "printing/sistemareporte.h"
#include "purchases/dmcmp.h"
#include "purchases/improrden.h"
#include "purchases/imprremisionc.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QProcess>
#include <QtTest>

using namespace testservers;

namespace {
const QString kClaveCorreo = QStringLiteral("Clave-Compras-5521");

using Captura = CapturaImpresion;

void a_vista(SistemaReporte &s)
{
    s.destino_predeterminado = SistemaReporte::Vista;
}

QStringList textos(const RecordingCanvas &c, int pagina = 0)
{
    QStringList r;
    for (const auto &t : pagina ? c.textsOnPage(pagina) : c.texts()) r << t.text;
    return r;
}

// A layout row: name, position, length, repeat flag, closing flag, line-follow flag, decimals.
DatoFormato dato(const QString &nombre, int x, int y, std::optional<int> lon = 40, const QString &repite = QStringLiteral("N"),
                 const QString &liquida = QStringLiteral("N"), const QString &posyvar = QStringLiteral("N"),
                 const QString &formato = QString(), int ini = 1)
{
    DatoFormato d;
    d.dato = nombre;
    d.posx = x;
    d.posy = y;
    d.lon = lon;
    d.ini = ini;
    d.repite = repite;
    d.liquida = liquida;
    d.posyvar = posyvar;
    d.formato = formato;
    return d;
}
} // namespace

class TstImprCompras : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmcmp> cmp;
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<TestSmtpServer> smtp;
    std::optional<Formato> demoOrden;

    int copias(int tipo, int id)
    {
        return dm->Velmora.scalar(QStringLiteral("SELECT COPIAS FROM NRO_COPIA(?, ?)"), {tipo, id}).toInt();
    }
    // A layout of 10 items a page 40 units apart on letter paper with these rows.
    void formato(int tipo, const QString &pref, const QList<DatoFormato> &datos, int items = 10, const QString &horiz = QStringLiteral("N"),
                 const QList<LineaFormato> &lineas = {})
    {
        Formato f;
        f.tipo = tipo;
        f.prefijo = pref;
        f.nroitems = items;
        f.paginas = QStringLiteral("S");
        f.entrelinea = 40;
        f.font = QStringLiteral("Arial");
        f.fsize = 9;
        f.papelan = 8.5;
        f.papelal = 11;
        f.horiz = horiz;
        f.datos = datos;
        for (int i = 0; i < f.datos.size(); ++i) f.datos[i].item = i + 1;
        f.lineas = lineas;
        for (int i = 0; i < f.lineas.size(); ++i) f.lineas[i].item = i + 1;
        f.grabe(dm->Velmora);
    }
    // An order of `lineas` lines of one unit each, the warehouse of each line given in turn.
    void orden(int id, int lineas, const QStringList &bodegas = {QStringLiteral("01")}, const QString &anulado = QStringLiteral("N"))
    {
        sql(QStringLiteral("DELETE FROM ORDENES_COMPRA WHERE ORDC_ID = ?"), {id});
        sql(QStringLiteral("INSERT INTO ORDENES_COMPRA (ORDC_ID, PREF_PRE, ORDC_NUMERO, TERC_NIT, ORDC_FECHA, BODE_COD, ORDC_TOTAL, "
                           "ORDC_OBS, ORDC_CONDENTREGA, ORDC_ANULADO) VALUES (?, 'OC', ?, '900555111', DATE '2026-03-01', '01', 1234.5, 'ABCDEFG', "
                           "'XYZ', ?)"),
            {id, QStringLiteral("%1").arg(id, 7, 10, QLatin1Char('0')), anulado});
        for (int i = 1; i <= lineas; ++i)
            sql(QStringLiteral("INSERT INTO ORDENES_COMPRA_DETALLE (ORDC_ID, OCDE_ITEM, ARTI_COD, OCDE_DESC, OCDE_CANT, OCDE_UNIDAD, "
                               "OCDE_PRUNIT, OCDE_TOTAL, BODE_COD) VALUES (?, ?, 'A000001', ?, ?, 'UND', 100, 100, ?)"),
                {id, i, QStringLiteral("LINEA %1").arg(i), i, bodegas.at((i - 1) % bodegas.size())});
    }
    RecordingCanvas imprima_orden(int id, const QString &desde = {}, const QString &hasta = {}, bool por_bodega = false,
                                  int *corridas = nullptr)
    {
        Captura cap;
        ImprOrden p(dm->Velmora, id);
        p.desde = desde;
        p.hasta = hasta;
        p.por_bodega = por_bodega;
        p.cargue();
        p.preparar = a_vista;
        p.imprima();
        if (corridas) *corridas = int(cap.corridas.size());
        return cap.corridas.isEmpty() ? RecordingCanvas() : cap.ultima();
    }

private slots:
    void initTestCase()
    {
        abra_entorno(10, true);
        cmp = std::make_unique<Tfdmcmp>();
        ca = std::make_unique<TestCa>();
        smtp = std::make_unique<TestSmtpServer>(*ca, QStringLiteral("compras"), kClaveCorreo);
        env->setSetting(HttpClient::caBundleKey(), ca->caFile());
        env->setSetting(HttpClient::timeoutKey(), QStringLiteral("5"));
        sql(QStringLiteral("UPDATE USUARIO SET USER_EMAIL = 'compras@velmora-demo.example', USER_MAILSERVER = '127.0.0.1', "
                           "USER_MAILUSER = 'compras', USER_MAILPASS = ? WHERE USER_COD = 'ADMIN'"),
            {kClaveCorreo});
        configure("GENERAL", "GENERAL", "PUERTO TCP PARA ENVIO DE CORREO ELECTRONICO", QString::number(smtp->port()));
        configure("GENERAL", "GENERAL", "USAR SSL PARA ENVIO DE CORREO ELECTRONICO", "SI");
        sql(QStringLiteral("UPDATE SUCURSALES SET SUCU_DIRECCION = 'CRA 50 # 10-20', SUCU_TELEFONOS = '6045550101' WHERE SUCU_ID = 1"));
        core->nombre_compania = QStringLiteral("COMERCIALIZADORA DEMO");
        core->direccion_compania = QStringLiteral("CALLE 1 # 2-3");
        core->telefonos_compania = QStringLiteral("6015550000");
        demoOrden = Formato::cargue(dm->Velmora, 23, QStringLiteral("OC"));
        QVERIFY(demoOrden);
    }
    void init()
    {
        limpie_dialogos();
        dm->sucursal = 0;
        SistemaReporte::dialogo_configuracion = nullptr;
        configure(dm->modulo, "GENERAL", "PREVISUALIZAR IMPRESION DE DOCUMENTOS", "NO");
    }
    void cleanupTestCase()
    {
        smtp.reset();
        cmp.reset();
        cierre_entorno();
    }

    // Placement and the text and number rules: (750, 1000) is mid-sheet upright and across; a row
    // neither 'S' nor 'N' never prints; INI 3 LONG 4 cuts "CDEF"; "X" decimals are 2; money and
    // plain numbers are right-aligned at x.
    void colocacionYFormato()
    {
        orden(40, 1);
        const QList<DatoFormato> datos = {
            dato(QStringLiteral("PREFIJO"), 750, 1000, 4),
            dato(QStringLiteral("NIT"), 100, 100, 20, QStringLiteral("X")),
            dato(QStringLiteral("OBSERVACIONES"), 100, 200, 4, QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"), {}, 3),
            dato(QStringLiteral("TOTAL FACTURA"), 1400, 300, std::nullopt, QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"),
                 QStringLiteral("X")),
            dato(QStringLiteral("NUMERO DE ITEMS"), 1400, 340, std::nullopt, QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"),
                 QStringLiteral("0")),
            dato(QStringLiteral("CONDICIONES DE ENTREGA"), 100, 380, 0),
        };
        for (const QString &horiz : {QStringLiteral("N"), QStringLiteral("S")}) {
            formato(23, QStringLiteral("OC"), datos, 10, horiz);
            const RecordingCanvas c = imprima_orden(40);
            QCOMPARE(c.pageCount(), 1);
            const QSizeF hoja = c.pageSize();
            QCOMPARE(hoja.width() > hoja.height(), horiz == QLatin1String("S"));
            const auto medio = c.find(QStringLiteral("OC"));
            QVERIFY2(std::fabs(medio.x - hoja.width() / 2) < 0.06 && std::fabs(medio.y - hoja.height() / 2) < 0.06,
                     qPrintable(QStringLiteral("%1,%2 on %3x%4").arg(medio.x).arg(medio.y).arg(hoja.width()).arg(hoja.height())));
            QVERIFY(!textos(c).contains(QStringLiteral("900555111")));
            QVERIFY(textos(c).contains(QStringLiteral("CDEF")));
            const auto total = c.find(QStringLiteral("$1,234.50"));
            QVERIFY(total.right);
            QVERIFY(textos(c).contains(QStringLiteral("1")));
        }
    }

    // 23 lines at 10 a page: three pages, each with its header and page number, lines restarting
    // at the item position, the closing row that follows the lines 3 steps down on page 3; the
    // stamp of an annulled order on every page down to the lowest printed row; a layout whose page
    // holds no line prints one page.
    void paginasCierreYSello()
    {
        orden(41, 23, {QStringLiteral("01")}, QStringLiteral("S"));
        formato(23, QStringLiteral("OC"),
                {dato(QStringLiteral("NUMERO PAGINA"), 1300, 60, 4), dato(QStringLiteral("ARTICULO DESCRIPCION"), 100, 500, 20, QStringLiteral("S")),
                 dato(QStringLiteral("SUMA CANTIDADES"), 1400, 1000, std::nullopt, QStringLiteral("N"), QStringLiteral("S"),
                      QStringLiteral("S"), QStringLiteral("0")),
                 dato(QStringLiteral("NUMERO"), 1000, 1700, 10, QStringLiteral("N"), QStringLiteral("S"))});
        const RecordingCanvas c = imprima_orden(41);
        QCOMPARE(c.pageCount(), 3);
        const double sy = MotorImpresion::escala(c.pageSize().height(), 2000);
        for (int p = 1; p <= 3; ++p) {
            QVERIFY(textos(c, p).contains(QString::number(p)));
            QCOMPARE(c.count(CanvasOp::Image, p), 1);
        }
        QCOMPARE(c.find(QStringLiteral("LINEA 11")).page, 2);
        QCOMPARE(c.find(QStringLiteral("LINEA 11")).y, c.find(QStringLiteral("LINEA 1")).y);
        const auto suma = c.find(QStringLiteral("276")); // 1 + 2 + ... + 23
        QCOMPARE(suma.page, 3);
        QVERIFY(std::fabs(suma.y - (1000 + 3 * 40) * sy) < 1e-6);
        // The stamp reaches the lowest printed row (1700).
        const auto &ops = c.pages().at(0).ops;
        const auto sello = std::find_if(ops.begin(), ops.end(), [](const CanvasOp &o) { return o.kind == CanvasOp::Image; });
        QVERIFY(std::fabs(sello->y2 - 1700 * sy) < 1e-6);

        Formato f = *Formato::cargue(dm->Velmora, 23, QStringLiteral("OC"));
        for (int items : {0, -3}) {
            f.nroitems = items;
            f.grabe(dm->Velmora);
            QCOMPARE(imprima_orden(41).pageCount(), 1);
        }
    }

    // The shared items: the company, or the branch of a user who has one; the registration row of
    // the audit trail, nothing without one.
    void itemsCompartidos()
    {
        orden(42, 1);
        formato(23, QStringLiteral("OC"),
                {dato(QStringLiteral("NOMBRE COMPANIA"), 100, 60), dato(QStringLiteral("DIR COMPANIA"), 100, 100),
                 dato(QStringLiteral("TELS COMPANIA"), 100, 140), dato(QStringLiteral("FECHA REGISTRO"), 100, 180, 10),
                 dato(QStringLiteral("USUARIO REGISTRO"), 100, 220, 10), dato(QStringLiteral("FECHA LETRAS"), 100, 260, 40)});
        QStringList t = textos(imprima_orden(42));
        QVERIFY(t.contains(QStringLiteral("COMERCIALIZADORA DEMO")));
        QVERIFY(t.contains(QStringLiteral("CALLE 1 # 2-3")));
        QVERIFY(t.contains(QStringLiteral("domingo, marzo 1, 2026")));
        QCOMPARE(t.size(), 4);
        sql(QStringLiteral("INSERT INTO AUDITORIA (TIDO_COD, AUDI_OPER, AUDI_IDDOC, AUDI_FECHA, AUDI_HORA, AUDI_USUARIO) "
                           "VALUES (23, 'I', 42, CURRENT_DATE, CURRENT_TIME, CURRENT_USER)"));
        dm->sucursal = 1;
        t = textos(imprima_orden(42));
        QVERIFY(t.contains(QStringLiteral("MEDELLIN CENTRO")));
        QVERIFY(t.contains(QStringLiteral("CRA 50 # 10-20")));
        QVERIFY(t.contains(QStringLiteral("6045550101")));
        // The audit trail stamps its rows with the server's date and user.
        const QVariantList a = dm->Velmora.selectRow(
            QStringLiteral("SELECT FIRST 1 AUDI_FECHA, AUDI_USUARIO FROM AUDITORIA WHERE TIDO_COD = 23 AND AUDI_IDDOC = 42 ORDER BY AUDI_ID DESC"));
        QVERIFY2(t.contains(a.value(0).toDate().toString(QStringLiteral("yyyy/MM/dd"))), qPrintable(t.join(QLatin1Char('|'))));
        QVERIFY(t.contains(a.value(1).toString().trimmed()));
    }

    // Warehouses 01 to 03 with lines only in 01 and 03: two runs from page 1, each summing its own
    // quantities, one copy count; empty lookups print the whole order; a cancelled setup dialog
    // prints and counts nothing; no layout says so and counts nothing.
    void ordenPorBodega()
    {
        orden(43, 4, {QStringLiteral("01"), QStringLiteral("03")});
        formato(23, QStringLiteral("OC"),
                {dato(QStringLiteral("NUMERO PAGINA"), 1300, 60, 4), dato(QStringLiteral("BODEGA ITEM"), 100, 500, 2, QStringLiteral("S")),
                 dato(QStringLiteral("SUMA CANTIDADES"), 1400, 1000, std::nullopt, QStringLiteral("N"), QStringLiteral("S"),
                      QStringLiteral("N"), QStringLiteral("0"))});
        configure("COMPRAS", "DOCUMENTOS", "LLEVAR CONTROL DEL NUMERO DE VECES QUE SE IMPRIME UN DOCUMENTO.", "SI");
        const int antes = copias(23, 43);
        Captura cap;
        ImprOrden p(dm->Velmora, 43);
        p.desde = QStringLiteral("01");
        p.hasta = QStringLiteral("03");
        p.por_bodega = true;
        p.cargue();
        p.preparar = a_vista;
        QCOMPARE(p.imprima(), TrabajoImpresion::Impreso);
        QCOMPARE(cap.corridas.size(), 2);
        QCOMPARE(textos(cap.corridas[0]), (QStringList{QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("4")}));
        QCOMPARE(textos(cap.corridas[1]), (QStringList{QStringLiteral("1"), QStringLiteral("03"), QStringLiteral("03"), QStringLiteral("6")}));
        QCOMPARE(copias(23, 43), antes + 1);
        // A warehouse's rows carry the order's sums, as they carry its totals; only the item and
        // page counts are the warehouse's.
        const auto fila = [&](const char *bodega) {
            return dm->Velmora.selectRow(QStringLiteral("SELECT FIRST 1 SUBTOTAL, SUMAEX, NUMITEMS FROM IMPR_ORDENCMP(43, ?, ?)"),
                                         {QString::fromLatin1(bodega), QString::fromLatin1(bodega)});
        };
        QCOMPARE(fila("01").value(0).toDouble(), 400.0);
        QCOMPARE(fila("03").value(1).toDouble(), 400.0);
        QCOMPARE(fila("03").value(2).toInt(), 2);

        ImprOrden todo(dm->Velmora, 43);
        QCOMPARE(todo.rango(), (QPair<QString, QString>{QStringLiteral("0"), QStringLiteral("zz")}));
        QVERIFY(textos(imprima_orden(43)).contains(QStringLiteral("10")));
        QCOMPARE(copias(23, 43), antes + 2);

        configure(dm->modulo, "GENERAL", "PREVISUALIZAR IMPRESION DE DOCUMENTOS", "SI");
        SistemaReporte::dialogo_configuracion = [](SistemaReporte &) { return false; };
        int corridas = -1;
        imprima_orden(43, {}, {}, false, &corridas);
        QCOMPARE(corridas, 0);
        QCOMPARE(copias(23, 43), antes + 2);
        SistemaReporte::dialogo_configuracion = nullptr;
        configure(dm->modulo, "GENERAL", "PREVISUALIZAR IMPRESION DE DOCUMENTOS", "NO");

        sql(QStringLiteral("UPDATE ORDENES_COMPRA SET PREF_PRE = 'OX' WHERE ORDC_ID = 43"));
        imprima_orden(43);
        QCOMPARE(dialogs->texts(), QStringList{TrabajoImpresion::sin_formato()});
        QCOMPARE(copias(23, 43), antes + 2);
        sql(QStringLiteral("UPDATE ORDENES_COMPRA SET PREF_PRE = 'OC' WHERE ORDC_ID = 43"));
        configure("COMPRAS", "DOCUMENTOS", "LLEVAR CONTROL DEL NUMERO DE VECES QUE SE IMPRIME UN DOCUMENTO.", "NO");
    }

    // The demo order on its demo layout to PDF, per warehouse into one file each, read back.
    void pdfLeido()
    {
        demoOrden->grabe(dm->Velmora);
        ImprOrden p(dm->Velmora, 1);
        p.carpeta = env->appDir();
        p.cargue();
        p.archivo_pdf = p.archivo_orden();
        QCOMPARE(p.imprima(), TrabajoImpresion::Impreso);
        QCOMPARE(p.archivo_orden(), env->appDir() + QStringLiteral("/Orden compra No OC0000001.PDF"));
        QProcess pt;
        pt.start(QStringLiteral("pdftotext"), {p.archivo_orden(), QStringLiteral("-")});
        QVERIFY(pt.waitForFinished(30000));
        const QString texto = QString::fromUtf8(pt.readAllStandardOutput());
        QVERIFY2(texto.contains(QStringLiteral("ORDEN DE COMPRA")) && texto.contains(QStringLiteral("0000001")) &&
                     texto.contains(QStringLiteral("ARTICULO DEMO 3")),
                 qPrintable(texto));
        p.por_bodega = true;
        QCOMPARE(p.imprima(), TrabajoImpresion::Impreso);
        QCOMPARE(p.archivos(), (QStringList{p.archivo_bodega(QStringLiteral("01")), p.archivo_bodega(QStringLiteral("02")),
                                            p.archivo_bodega(QStringLiteral("03"))}));
        QVERIFY(p.archivo_bodega(QStringLiteral("02")).endsWith(QStringLiteral("/Orden compra No OC0000001-Bod02.PDF")));
    }

    // The order mailed: every address of the supplier, the copy key, the subject and CR LF body,
    // the PDF just written; per warehouse, the warehouses' files; an untrusted server: "ERROR: ",
    // nothing sent; a supplier without address: the notice and no PDF.
    void correoOrden()
    {
        sql(QStringLiteral("UPDATE TERCEROS SET TERC_EMAIL = 'compras@tornillofeliz.example; gerencia@tornillofeliz.example' "
                           "WHERE TERC_NIT = '900555111'"));
        configure("COMPRAS", "ORDENES", "CUENTA PARA ENVIAR COPIA DEL CORREO ELECTRONICO DE ORDENES DE COMPRA", "auditoria@velmora-demo.example");
        configure("COMPRAS", "ORDENES", "FIRMA DEL CORREO ELECTRONICO PARA ENVIO DE ORDENES DE COMPRA", "Jefe de compras");
        core->texto_nombre_compania = QStringLiteral("COMERCIALIZADORA DEMO");
        ImprOrden p(dm->Velmora, 1);
        p.carpeta = env->appDir();
        QFile viejo(p.archivo_orden());
        QVERIFY(viejo.open(QIODevice::WriteOnly));
        viejo.write("%PDF-1.4 viejo");
        viejo.close();
        p.cargue();
        const int antes = smtp->messageCount();
        QCOMPARE(p.correo(), EntregaDocumento::Resultado::Enviado);
        QCOMPARE(smtp->messageCount(), antes + 1);
        QJsonObject m = smtp->parsed(antes);
        QCOMPARE(m[QStringLiteral("to")].toString(), QStringLiteral("compras@tornillofeliz.example, gerencia@tornillofeliz.example"));
        QCOMPARE(m[QStringLiteral("cc")].toString(), QStringLiteral("auditoria@velmora-demo.example"));
        QCOMPARE(m[QStringLiteral("subject")].toString(), QStringLiteral("COMERCIALIZADORA DEMO-ORDEN DE COMPRA No OC0000001"));
        const QString cuerpo = m[QStringLiteral("body")].toString();
        QVERIFY2(cuerpo.startsWith(QStringLiteral("SEÑORES:\r\nFERRETERIA EL TORNILLO FELIZ S.A.S.\r\n\r\nAnexo órden de compra No. "
                                                  "OC0000001 de fecha 2026/02/01 expedida a su nombre.\r\n\r\nCordialmente,\r\n")),
                 qPrintable(cuerpo));
        QVERIFY(cuerpo.contains(QStringLiteral("Departamento de compras\r\n")));
        QVERIFY(cuerpo.contains(QStringLiteral("\r\n\r\nJefe de compras")));
        QJsonArray a = m[QStringLiteral("attachments")].toArray();
        QCOMPARE(a.size(), 1);
        QCOMPARE(a[0].toObject()[QStringLiteral("name")].toString(), QStringLiteral("Orden compra No OC0000001.PDF"));
        QVERIFY(QByteArray::fromBase64(a[0].toObject()[QStringLiteral("data")].toString().toLatin1()).size() > 1000);

        p.por_bodega = true;
        QCOMPARE(p.correo(), EntregaDocumento::Resultado::Enviado);
        a = smtp->parsed(antes + 1)[QStringLiteral("attachments")].toArray();
        QCOMPARE(a.size(), 3);
        QCOMPARE(a[2].toObject()[QStringLiteral("name")].toString(), QStringLiteral("Orden compra No OC0000001-Bod03.PDF"));
        p.por_bodega = false;

        TestCa otra;
        env->setSetting(HttpClient::caBundleKey(), otra.caFile());
        limpie_dialogos();
        QCOMPARE(p.correo(), EntregaDocumento::Resultado::Error);
        env->setSetting(HttpClient::caBundleKey(), ca->caFile());
        QCOMPARE(smtp->messageCount(), antes + 2);
        QVERIFY(dialogs->texts().value(0).startsWith(QStringLiteral("ERROR: ")));

        sql(QStringLiteral("UPDATE TERCEROS SET TERC_EMAIL = NULL WHERE TERC_NIT = '900555111'"));
        QFile::remove(p.archivo_orden());
        limpie_dialogos();
        QCOMPARE(p.correo(), EntregaDocumento::Resultado::SinDestinatario);
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Debe configurar una cuenta de correo para el usuario.")});
        QVERIFY(!QFile::exists(p.archivo_orden()));
        sql(QStringLiteral("UPDATE TERCEROS SET TERC_EMAIL = 'compras@tornillofeliz.example' WHERE TERC_NIT = '900555111'"));
    }

    // The export's name takes the kind's extension unless its last three letters are already it;
    // the rows of every warehouse are written up to DTOITEM3.
    void exportacion()
    {
        const struct
        {
            const char *nombre;
            int tipo;
            const char *sale;
        } casos[] = {{"Ordencmp", 0, "Ordencmp.txt"}, {"Ordencmp.CSV", 1, "Ordencmp.CSV"}, {"listahtm", 2, "listahtm"},
                     {"lista.html", 2, "lista.html.htm"}, {"x.rtf", 4, "x.rtf.xls"}};
        for (const auto &c : casos)
            QCOMPARE(ImprOrden::nombre_exportacion(QString::fromLatin1(c.nombre), c.tipo), QString::fromLatin1(c.sale));
        ImprOrden p(dm->Velmora, 1);
        const QString archivo = env->appDir() + QStringLiteral("/Ordencmp");
        QVERIFY(p.exporte(archivo, 1));
        QFile f(archivo + QStringLiteral(".csv"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lineas = QString::fromUtf8(f.readAll()).split(QStringLiteral("\n"), Qt::SkipEmptyParts);
        QCOMPARE(lineas.size(), 5); // heading and the order's four lines
        QVERIFY(lineas.first().contains(QStringLiteral("PREF")));
        QVERIFY(lineas.first().trimmed().endsWith(QStringLiteral("DTOITEM3")));
    }

    // The remission: a lot of year 9999 prints no expiry; risk class 5 prints nothing where the
    // order prints "NO APLICA"; its copies follow the inventory key only.
    void remision()
    {
        sql(QStringLiteral("UPDATE ARTICULO SET ARTI_NIVRIES = 5 WHERE ARTI_COD = 'A000002'"));
        sql(QStringLiteral("UPDATE ARTICULO SET ARTI_NIVRIES = 2 WHERE ARTI_COD = 'A000001'"));
        const QList<DatoFormato> datos = {dato(QStringLiteral("LOTE VENCE"), 100, 500, 10, QStringLiteral("S")),
                                          dato(QStringLiteral("ARTICULO NIVEL RIESGO"), 400, 500, 20, QStringLiteral("S")),
                                          dato(QStringLiteral("SERIALES"), 800, 500, 40, QStringLiteral("S"))};
        formato(22, QStringLiteral("RP"), datos);
        Captura cap;
        ImprRemisionc r(dm->Velmora, 1);
        r.cargue();
        r.preparar = a_vista;
        configure("COMPRAS", "DOCUMENTOS", "LLEVAR CONTROL DEL NUMERO DE VECES QUE SE IMPRIME UN DOCUMENTO.", "SI");
        configure("INVENTARIO", "DOCUMENTOS", "LLEVAR CONTROL DEL NUMERO DE VECES QUE SE IMPRIME UN DOCUMENTO.", "NO");
        const int antes = copias(22, 1);
        QCOMPARE(r.imprima(), TrabajoImpresion::Impreso);
        QStringList t = textos(cap.ultima());
        t.sort();
        QCOMPARE(t, (QStringList{QStringLiteral("2027/03/31"), QStringLiteral("RIESGO MODERADO"), QStringLiteral("SN-0001, SN-0002")}));
        QCOMPARE(copias(22, 1), antes);
        configure("INVENTARIO", "DOCUMENTOS", "LLEVAR CONTROL DEL NUMERO DE VECES QUE SE IMPRIME UN DOCUMENTO.", "SI");
        configure("COMPRAS", "DOCUMENTOS", "LLEVAR CONTROL DEL NUMERO DE VECES QUE SE IMPRIME UN DOCUMENTO.", "NO");
        r.imprima();
        QCOMPARE(copias(22, 1), antes + 1);
        configure("INVENTARIO", "DOCUMENTOS", "LLEVAR CONTROL DEL NUMERO DE VECES QUE SE IMPRIME UN DOCUMENTO.", "NO");

        orden(44, 1);
        sql(QStringLiteral("UPDATE ORDENES_COMPRA_DETALLE SET ARTI_COD = 'A000002' WHERE ORDC_ID = 44"));
        formato(23, QStringLiteral("OC"), {dato(QStringLiteral("ARTICULO NIVEL RIESGO"), 400, 500, 20, QStringLiteral("S"))});
        QCOMPARE(textos(imprima_orden(44)), QStringList{QStringLiteral("NO APLICA")});
    }

    // The deposit: 12 items at 10 lines give 9 and 3 (its count starts at 1); its voucher lines
    // count from 1 again on their own rows; "TOTAL" moves with the last page's items, twice with
    // DAFO_POSYVAR; the logo prints nothing; no copy is counted.
    void consignacion()
    {
        sql(QStringLiteral("DELETE FROM CONSIGNA_DETALLE WHERE CONS_ID = 1"));
        for (int i = 1; i <= 12; ++i)
            sql(QStringLiteral("INSERT INTO CONSIGNA_DETALLE (CONS_ID, CODE_ITEM, FOPA_ID, CODE_MONTO, CODE_RDC) VALUES (1, ?, 1, 100, ?)"),
                {i, QStringLiteral("RC%1").arg(i)});
        core->logo_compania = QByteArray::fromBase64(
            "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==");
        const auto hacer = [&](const QString &posyvar) {
            formato(71, QStringLiteral("CB"),
                    {dato(QStringLiteral("NUMERO RECIBO"), 100, 400, 10, QStringLiteral("S"), QStringLiteral("S")),
                     dato(QStringLiteral("CUENTA CONTABLE"), 100, 1200, 10, QStringLiteral("S")),
                     dato(QStringLiteral("CUENTA CONTABLE NIIF"), 400, 1200, 10, QStringLiteral("S")),
                     dato(QStringLiteral("TOTAL"), 1400, 600, std::nullopt, QStringLiteral("N"), QStringLiteral("S"), posyvar,
                          QStringLiteral("0")),
                     dato(QStringLiteral("LOGO COMPANIA"), 100, 50, 100)});
            Captura cap;
            ImprConsignaBco c(dm->Velmora, 1);
            c.cargue();
            c.preparar = a_vista;
            c.imprima();
            return cap.ultima();
        };
        configure("INVENTARIO", "DOCUMENTOS", "LLEVAR CONTROL DEL NUMERO DE VECES QUE SE IMPRIME UN DOCUMENTO.", "SI");
        const int antes = copias(71, 1);
        const RecordingCanvas c = hacer(QStringLiteral("N"));
        const double sy = MotorImpresion::escala(c.pageSize().height(), 2000);
        QCOMPARE(c.pageCount(), 2);
        QCOMPARE(c.find(QStringLiteral("RC1")).page, 1);
        QVERIFY(std::fabs(c.find(QStringLiteral("RC1")).y - 440 * sy) < 1e-6);
        QCOMPARE(c.find(QStringLiteral("RC9")).page, 1);
        QCOMPARE(c.find(QStringLiteral("RC10")).page, 2);
        QVERIFY(std::fabs(c.find(QStringLiteral("RC10")).y - 400 * sy) < 1e-6);
        // Both books' first line one step below their row, after three items on page 2.
        QCOMPARE(c.find(QStringLiteral("111005")).page, 2);
        QVERIFY(std::fabs(c.find(QStringLiteral("111005")).y - 1240 * sy) < 1e-6);
        QVERIFY(std::fabs(c.find(QStringLiteral("110505")).y - 1280 * sy) < 1e-6);
        QCOMPARE(c.count(CanvasOp::Image), 0);
        const auto total = c.find(QStringLiteral("1,200"));
        QCOMPARE(total.page, 2);
        QVERIFY(std::fabs(total.y - (600 + 3 * 40) * sy) < 1e-6);
        QVERIFY(std::fabs(hacer(QStringLiteral("S")).find(QStringLiteral("1,200")).y - (600 + 6 * 40) * sy) < 1e-6);
        QCOMPARE(copias(71, 1), antes);
        configure("INVENTARIO", "DOCUMENTOS", "LLEVAR CONTROL DEL NUMERO DE VECES QUE SE IMPRIME UN DOCUMENTO.", "NO");
        core->logo_compania.clear();
    }
};

// The prints draw text: a GUI application without widgets.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TstImprCompras t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_imprcompras.moc"
