// The prints of the purchase invoice, the purchase return and the supplier notes on the demo's
// documents and layouts: the invoice per warehouse with its own page numbers, the open warehouse
// bounds, the "0000" layout and one copy count per command; the items of the four kinds (amounts,
// computed fields, authorisation, words) and the support document's QR text; the posting lines of
// both books on more pages than one; the notes' PDF mailed to an SMTP stand-in.

#include "tests/support/capturaimpresion.h"
#include "tests/support/entorno.h"
#include "tests/support/testservers.h"
#include "platform/canvas.h"
#include "platform/httpclient.h"
#include "printing/sistemareporte.h"
#include "purchasedocs/imprdevolucionc.h"
#include "purchasedocs/imprfacturac.h"
#include "purchasedocs/imprnotacrp.h"
#include "purchasedocs/imprnotadbp.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QtTest>
#include <algorithm>
#include <cmath>

using namespace testservers;

namespace {
const QString kClaveCorreo = QStringLiteral("Clave-Cxpagar-7781");

void a_vista(SistemaReporte &s)
{
    s.destino_predeterminado = SistemaReporte::Vista;
}

// The texts of a run whose x is that of a layout column (grid units on a letter sheet).
QStringList columna(const RecordingCanvas &c, int x, int desde_y, int hasta_y)
{
    const double ex = 8.5 / 1500, ey = 11.0 / 2000;
    QStringList r;
    for (const auto &t : c.texts())
        if (std::abs(t.x - std::round(ex * 10000) / 10000 * x) < 0.01 && t.y > desde_y * ey && t.y < hasta_y * ey) r << t.text;
    return r;
}

// "1" to "n": the page numbers of a run of n pages.
QStringList paginas(int n)
{
    QStringList r;
    for (int i = 1; i <= n; ++i) r << QString::number(i);
    return r;
}

QStringList articulos(const RecordingCanvas &c)
{
    QStringList r;
    for (const auto &t : c.texts())
        if (t.text.startsWith(QLatin1String("A000"))) r << t.text;
    return r;
}
} // namespace

class TstImprDocsCompra : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<TestSmtpServer> smtp;

    int copias(int tipo, int id)
    {
        return dm->Velmora.scalar(QStringLiteral("SELECT COPIAS FROM NRO_COPIA(?, ?)"), {tipo, id}).toInt();
    }
    template <class T>
    std::unique_ptr<T> abra(qint64 id)
    {
        auto p = std::make_unique<T>(dm->Velmora, id);
        p->carpeta = env->appDir();
        p->preparar = a_vista;
        p->cargue();
        return p;
    }

private slots:
    void initTestCase()
    {
        abra_entorno(10, true);
        ca = std::make_unique<TestCa>();
        smtp = std::make_unique<TestSmtpServer>(*ca, QStringLiteral("cxpagar"), kClaveCorreo);
        env->setSetting(HttpClient::caBundleKey(), ca->caFile());
        env->setSetting(HttpClient::timeoutKey(), QStringLiteral("5"));
        sql(QStringLiteral("UPDATE USUARIO SET USER_EMAIL = 'cxpagar@velmora-demo.example', USER_MAILSERVER = '127.0.0.1', "
                           "USER_MAILUSER = 'cxpagar', USER_MAILPASS = ? WHERE USER_COD = 'ADMIN'"),
            {kClaveCorreo});
        configure("GENERAL", "GENERAL", "PUERTO TCP PARA ENVIO DE CORREO ELECTRONICO", QString::number(smtp->port()));
        configure("GENERAL", "GENERAL", "USAR SSL PARA ENVIO DE CORREO ELECTRONICO", "SI");
        core->nit_compania = QStringLiteral("900100200");
        core->texto_nombre_compania = QStringLiteral("COMERCIALIZADORA DEMO");
    }

    // Invoice FC0000004 has two lines in warehouse 01 and one in 02. One run per warehouse in the
    // order of their names, each with its own lines and pages from 1; both lookups empty print the
    // whole invoice ("0" to "zz"), only "Desde:" runs to "zz"; F10 takes the "0000" layout; one
    // copy count per command, none for a cancelled print.
    void facturaPorBodega()
    {
        sql(QStringLiteral("UPDATE FORMATOS SET FORM_NROITEMS = 2 WHERE TIDO_COD = 21"));
        configure("COMPRAS", "DOCUMENTOS", "LLEVAR CONTROL DEL NUMERO DE VECES QUE SE IMPRIME UN DOCUMENTO.", "SI");
        const int antes = copias(21, 4);
        const QVariantList orden = dm->Velmora.selectRow(
            QStringLiteral("SELECT LIST(BODE_COD, ',') FROM (SELECT BODE_COD FROM BODEGA WHERE BODE_COD IN ('01', '02') ORDER BY BODE_NOM)"));
        const QStringList bodegas = orden.value(0).toString().split(QLatin1Char(','));
        {
            CapturaImpresion cap;
            auto p = abra<ImprFacturac>(4);
            p->por_bodega = true;
            QCOMPARE(p->imprima(), TrabajoImpresion::Impreso);
            QCOMPARE(cap.corridas.size(), 2);
            for (int i = 0; i < 2; ++i) {
                const RecordingCanvas &c = cap.corridas.at(i);
                const QStringList esperados = bodegas.at(i) == QLatin1String("01") ? QStringList{"A000151", "A000003"} : QStringList{"A000002"};
                QCOMPARE(articulos(c), esperados);
                QCOMPARE(columna(c, 1400, 30, 50), paginas(c.pageCount())); // "NUMERO PAGINA"
            }
            QCOMPARE(copias(21, 4), antes + 1);
        }
        {
            // The whole invoice: three lines on pages of two.
            CapturaImpresion cap;
            auto p = abra<ImprFacturac>(4);
            QCOMPARE(p->rango(), (QPair<QString, QString>{QStringLiteral("0"), QStringLiteral("zz")}));
            QCOMPARE(p->imprima(), TrabajoImpresion::Impreso);
            QCOMPARE(cap.corridas.size(), 1);
            QCOMPARE(articulos(cap.ultima()), (QStringList{"A000151", "A000002", "A000003"}));
            QCOMPARE(columna(cap.ultima(), 1400, 30, 50), paginas(cap.ultima().pageCount()));
            QCOMPARE(cap.veces(QStringLiteral("FACTURA DE COMPRA")), cap.ultima().pageCount());
            QCOMPARE(copias(21, 4), antes + 2);
        }
        {
            CapturaImpresion cap;
            auto p = abra<ImprFacturac>(4);
            p->desde = QStringLiteral("02");
            QCOMPARE(p->rango(), (QPair<QString, QString>{QStringLiteral("02"), QStringLiteral("zz")}));
            p->prefijo_base = true;
            QCOMPARE(p->imprima(), TrabajoImpresion::Impreso);
            QCOMPARE(articulos(cap.ultima()), QStringList{"A000002"});
            QCOMPARE(cap.veces(QStringLiteral("FACTURA DE COMPRA (FORMATO GENERAL)")), cap.ultima().pageCount());
            QCOMPARE(cap.veces(QStringLiteral("FACTURA DE COMPRA")), 0);
        }
        configure(dm->modulo, "GENERAL", "PREVISUALIZAR IMPRESION DE DOCUMENTOS", "SI");
        SistemaReporte::dialogo_configuracion = [](SistemaReporte &) { return false; };
        {
            auto p = abra<ImprFacturac>(4);
            p->por_bodega = true;
            QCOMPARE(p->imprima(), TrabajoImpresion::Cancelado);
        }
        SistemaReporte::dialogo_configuracion = nullptr;
        configure(dm->modulo, "GENERAL", "PREVISUALIZAR IMPRESION DE DOCUMENTOS", "NO");
        QCOMPARE(copias(21, 4), antes + 3);
        sql(QStringLiteral("UPDATE FORMATOS SET FORM_NROITEMS = 15 WHERE TIDO_COD = 21"));
    }

    // What the items of each kind print on the demo's documents.
    void items_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("valor"); // empty: the item prints nothing
        QTest::newRow("invoice subtotal") << 21 << 4 << "SUBTOTAL" << "220000.0000";
        QTest::newRow("invoice without taxes") << 21 << 4 << "SUBTOTAL SIN IMPTOS" << "220000.0000";
        QTest::newRow("invoice to pay") << 21 << 4 << "TOTAL A PAGAR" << "256300.0000";
        QTest::newRow("invoice number") << 21 << 4 << "NUMERO SIN CEROS" << "4";
        QTest::newRow("invoice bars") << 21 << 4 << "NUMERO COMPLETO BARRAS" << "*FC0000004*";
        // 0000004 lies in 1..5000 as a number, not as a text.
        QTest::newRow("invoice authorisation") << 21 << 4 << "NUMERO AUTORIZACION" << "18764000000021 de 2026-01-02 del FC 1 al FC 5000";
        QTest::newRow("invoice due") << 21 << 4 << "VENCE" << "2026/04/09";
        QTest::newRow("invoice document date") << 21 << 4 << "FECHA DOCUMENTO" << "2026/03/09";
        QTest::newRow("invoice supplier mail") << 21 << 4 << "TERCERO EMAIL" << "cartera@suminorte.example,pagos@suminorte.example";
        QTest::newRow("return invoice") << 24 << 1 << "FACTURA" << "FC0000003";
        QTest::newRow("return support") << 24 << 1 << "DOCUMENTO SOPORTE" << "FC0000003";
        QTest::newRow("return kind") << 24 << 1 << "TIPO NOTA" << "Devolución parcial de los bienes y/o servicios";
        QTest::newRow("return no due") << 24 << 1 << "VENCE" << "";
        QTest::newRow("return no authorisation") << 24 << 1 << "NUMERO AUTORIZACION" << "";
        QTest::newRow("credit subtotal") << 52 << 1 << "SUBTOTAL" << "950.0000";
        QTest::newRow("credit support kind") << 52 << 1 << "TIPO DOC SOPORTE" << "Factura compra";
        QTest::newRow("credit no page") << 52 << 1 << "NUMERO PAGINA" << "";
        QTest::newRow("credit no date in words") << 52 << 1 << "FECHA LETRAS" << "";
        QTest::newRow("credit total") << 52 << 2 << "TOTAL" << "5950.0000";
        QTest::newRow("debit subtotal") << 51 << 1 << "SUBTOTAL" << "1000.0000";
        QTest::newRow("debit days due") << 51 << 1 << "DIAS VENCE" << "2026/03/25";
        QTest::newRow("debit number") << 51 << 1 << "NUMERO SIN CEROS" << "1";
        QTest::newRow("debit own authorisation") << 51 << 2 << "NUMERO AUTORIZACION" << "18764000000051 de 2026-01-02 del ND1 al ND5000";
        QTest::newRow("debit range authorisation") << 51 << 1 << "NUMERO AUTORIZACION" << "18764000000051 de 2026-01-02 del ND 1 al ND 5000";
    }
    void items()
    {
        QFETCH(int, tipo);
        QFETCH(int, id);
        QFETCH(QString, item);
        QFETCH(QString, valor);
        std::unique_ptr<ImpresionCompras> p;
        if (tipo == 21) p = abra<ImprFacturac>(id);
        else if (tipo == 24) p = abra<ImprDevolucionc>(id);
        else if (tipo == 52) p = abra<ImprNotacrp>(id);
        else p = abra<ImprNotadbp>(id);
        const Valor v = p->encabezado(item, ContextoImpresion{});
        QCOMPARE(v.tipo == Valor::Nada ? QString() : v.texto, valor);
    }

    // The amount in words; the unit price without taxes when the invoice's prices include them
    // (its consumption tax per unit taken off first), the price itself when they do not.
    void calculados()
    {
        {
            auto p = abra<ImprNotacrp>(2);
            QVERIFY2(p->encabezado(QStringLiteral("TOTAL LETRAS"), {}).texto.startsWith(QStringLiteral("CINCO MIL NOVECIENTOS CINCUENTA")),
                     qPrintable(p->encabezado(QStringLiteral("TOTAL LETRAS"), {}).texto));
        }
        auto precios = [&] {
            auto p = abra<ImprFacturac>(4);
            QList<double> r;
            for (const FilaImpresion &f : p->filas_impresion()) r << f.value(QStringLiteral("PrsinIVA")).toDouble();
            return r;
        };
        QCOMPARE(precios(), (QList<double>{50000, 100000, 1000}));
        sql(QStringLiteral("UPDATE FACTURAS_COMPRA SET FACO_IMPTOS = 'S' WHERE FACO_ID = 4"));
        sql(QStringLiteral("UPDATE FACTURAS_COMPRAS_DETALLE SET FCDE_CONSUMO = 1000 WHERE FACO_ID = 4 AND FCDE_ITEM = 1"));
        QCOMPARE(precios(), (QList<double>{41596.6387, 84033.6134, 840.3361}));
        sql(QStringLiteral("UPDATE FACTURAS_COMPRAS_DETALLE SET FCDE_CONSUMO = 0 WHERE FACO_ID = 4 AND FCDE_ITEM = 1"));
        sql(QStringLiteral("UPDATE FACTURAS_COMPRA SET FACO_IMPTOS = 'N' WHERE FACO_ID = 4"));
    }

    // The support document's QR in the authority's layout: one "Key: value" line each, joined by
    // LF, dates yyyy-mm-dd, the time with its offset, both NITs without check digit, two decimals,
    // no software PIN, and the lookup address of the production site or, in test mode, the test site.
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
        sql(QStringLiteral("UPDATE FACTURAS_COMPRA SET FACO_NRONDE = 'cuds-fc4' WHERE FACO_ID = 4"));
        configure("FACTURACION", "FACTURAS", "HABILITAR MODO DEBUG ENVIO FACTURA ELECTRONICA", pruebas ? "SI" : "NO");
        const auto hora = [&](int tipo, int id) {
            const QString h = ImprCompra::hora_registro(dm->Velmora, tipo, id);
            return QStringLiteral("HorDS: ") + (h.isEmpty() ? QString() : h + QStringLiteral("-05:00"));
        };
        const QString factura = abra<ImprFacturac>(4)->texto_qr();
        const QString devolucion = abra<ImprDevolucionc>(1)->encabezado(QStringLiteral("CODIGO QR"), {}).texto;
        const QString nota = abra<ImprNotacrp>(2)->encabezado(QStringLiteral("CODIGO QR"), {}).texto;
        configure("FACTURACION", "FACTURAS", "HABILITAR MODO DEBUG ENVIO FACTURA ELECTRONICA", "NO");
        sql(QStringLiteral("UPDATE FACTURAS_COMPRA SET FACO_NRONDE = NULL WHERE FACO_ID = 4"));
        const QString direccion = sitio + QStringLiteral("/document/searchqr?documentkey=");
        QCOMPARE(factura.split(QLatin1Char('\n')),
                 (QStringList{"NumDS: FC4", "FecDS: 2026-03-10", hora(21, 4), "NumSNO: 901555321", "DocABS: 900100200", "ValDS: 220000.00",
                              "ValIva: 41800.00", "ValTolDS: 261800.00", "CUDS: cuds-fc4", direccion + "cuds-fc4"}));
        // The return and the notes: their own amounts; an empty code ends the address in its key.
        QVERIFY2(devolucion.contains(QStringLiteral("\nValTolDS: 1190.00\n")), qPrintable(devolucion));
        QVERIFY(devolucion.endsWith(QStringLiteral("\nCUDS: \n") + direccion));
        QVERIFY2(nota.startsWith(QStringLiteral("NumDS: NC2\n")), qPrintable(nota));
        QVERIFY2(nota.contains(QStringLiteral("\nValDS: 5000.00\n")) && nota.contains(QStringLiteral("\nValTolDS: 5950.00\n")), qPrintable(nota));
        for (const QString &t : {factura, devolucion, nota}) QVERIFY(!t.contains(QStringLiteral("PIN")) && !t.contains(QLatin1Char('\r')));
    }

    // The posting lines of both books on pages that hold two: every line once, in order, the
    // header again on each page; a layout that holds none still prints them all, one a page.
    void bloqueContable()
    {
        const auto cuentas = [&](const char *libro) {
            QStringList r;
            for (const FilaImpresion &f : ImpresionDocumento::lea(dm->Velmora, QStringLiteral("SELECT CUENTA FROM IMPR_CONTABILIZACION(21, 4, ?)"),
                                                                {QString::fromLatin1(libro)}))
                r << f.value(QStringLiteral("CUENTA")).toString().trimmed();
            return r;
        };
        const QStringList locales = cuentas("C"), niif = cuentas("N");
        QVERIFY(locales.size() > 3);
        QVERIFY(!niif.isEmpty());
        for (const int items : {3, 1}) {
            sql(QStringLiteral("UPDATE FORMATOS SET FORM_NROITEMS = ? WHERE TIDO_COD = 21 AND PREF_PRE = 'FC'"), {items});
            CapturaImpresion cap;
            auto p = abra<ImprFacturac>(4);
            QCOMPARE(p->imprima(), TrabajoImpresion::Impreso);
            const RecordingCanvas &c = cap.ultima();
            QCOMPARE(columna(c, 90, 1490, 1710), locales); // below the block's title
            QCOMPARE(columna(c, 90, 1740, 2000), niif);
            // Two lines a page, or one.
            QVERIFY(c.pageCount() >= int(locales.size()) / (items == 3 ? 2 : 1));
            QCOMPARE(cap.veces(QStringLiteral("FACTURA DE COMPRA")), c.pageCount());
        }
        sql(QStringLiteral("UPDATE FORMATOS SET FORM_NROITEMS = 15 WHERE TIDO_COD = 21 AND PREF_PRE = 'FC'"));
    }

    // The set-up dialog's caption: "Output Options" on the credit note, "Opciones" on the debit note.
    void tituloOpciones()
    {
        CapturaImpresion cap;
        auto c = abra<ImprNotacrp>(1);
        QCOMPARE(c->imprima(), TrabajoImpresion::Impreso);
        QCOMPARE(c->sistema().titulo_configuracion, QStringLiteral("Output Options"));
        auto d = abra<ImprNotadbp>(1);
        QCOMPARE(d->imprima(), TrabajoImpresion::Impreso);
        QCOMPARE(d->sistema().titulo_configuracion, QStringLiteral("Opciones"));
    }

    // "F12:Email" of both notes: the supplier's two addresses and the copy, the subject and text of
    // each note, its own PDF; no account or no supplier address sends nothing and says which; no
    // layout mails nothing, not even an older file of the same note.
    void correoNotas()
    {
        configure("FACTURACION", "GENERAL", "DIRECCION DE CORREO ELECTRONICO PARA COPIAS DE ENVIO DE DOCUMENTOS", "copias@velmora-demo.example");
        configure("CXPAGAR", "DOCUMENTOS", "LLEVAR CONTROL DEL NUMERO DE VECES QUE SE IMPRIME UN DOCUMENTO.", "SI");
        const int antes = smtp->messageCount();
        const int copia = copias(52, 2);
        {
            auto p = abra<ImprNotacrp>(2);
            p->preparar = nullptr;
            QCOMPARE(p->correo(), EntregaDocumento::Resultado::Enviado);
            QCOMPARE(copias(52, 2), copia + 1);
        }
        {
            auto p = abra<ImprNotadbp>(2);
            p->preparar = nullptr;
            QCOMPARE(p->correo(), EntregaDocumento::Resultado::Enviado);
        }
        QCOMPARE(smtp->messageCount(), antes + 2);
        const struct
        {
            const char *asunto, *texto, *archivo;
        } esperado[] = {{"COMERCIALIZADORA DEMO - DESCUENTO CUENTAS POR PAGAR", "Adjunto Nota de descuento expedido a su nombre.",
                         "DescuentoNC0000002.PDF"},
                        {"COMERCIALIZADORA DEMO - CARGO POR PAGAR", "Adjunto Nota expedida a su nombre.", "CargoND0000002.PDF"}};
        for (int i = 0; i < 2; ++i) {
            const QJsonObject m = smtp->parsed(antes + i);
            QCOMPARE(m[QStringLiteral("to")].toString(), QStringLiteral("cartera@suminorte.example, pagos@suminorte.example"));
            QCOMPARE(m[QStringLiteral("cc")].toString(), QStringLiteral("copias@velmora-demo.example"));
            QCOMPARE(m[QStringLiteral("subject")].toString(), QString::fromUtf8(esperado[i].asunto));
            QVERIFY(m[QStringLiteral("body")].toString().startsWith(QString::fromUtf8(esperado[i].texto) + QStringLiteral("\r\n\r\n\r\n") +
                                                                    QString(24, QLatin1Char('_')) + QStringLiteral("\r\n")));
            const QJsonArray a = m[QStringLiteral("attachments")].toArray();
            QCOMPARE(a.size(), 1);
            QCOMPARE(a[0].toObject()[QStringLiteral("name")].toString(), QString::fromLatin1(esperado[i].archivo));
            QVERIFY(QByteArray::fromBase64(a[0].toObject()[QStringLiteral("data")].toString().toLatin1()).startsWith("%PDF"));
        }

        sql(QStringLiteral("UPDATE USUARIO SET USER_MAILSERVER = NULL WHERE USER_COD = 'ADMIN'"));
        limpie_dialogos();
        QCOMPARE(abra<ImprNotacrp>(2)->correo(), EntregaDocumento::Resultado::SinCuenta);
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Debe configurar una cuenta de correo para el usuario.")});
        sql(QStringLiteral("UPDATE USUARIO SET USER_MAILSERVER = '127.0.0.1' WHERE USER_COD = 'ADMIN'"));

        sql(QStringLiteral("UPDATE TERCEROS SET TERC_EMAIL = NULL WHERE TERC_NIT = '901555321'"));
        limpie_dialogos();
        QCOMPARE(abra<ImprNotadbp>(2)->correo(), EntregaDocumento::Resultado::SinDestinatario);
        QCOMPARE(dialogs->texts().size(), 1);
        QVERIFY2(dialogs->texts().first().contains(QStringLiteral("SUMINISTROS DEL NORTE S.A.S.")), qPrintable(dialogs->texts().first()));
        sql(QStringLiteral("UPDATE TERCEROS SET TERC_EMAIL = 'cartera@suminorte.example,pagos@suminorte.example' WHERE TERC_NIT = '901555321'"));

        sql(QStringLiteral("UPDATE FORMATOS SET PREF_PRE = 'NZ' WHERE TIDO_COD = 52 AND PREF_PRE = 'NC'"));
        auto p = abra<ImprNotacrp>(2);
        QFile viejo(p->archivo_nota());
        QVERIFY(viejo.open(QIODevice::WriteOnly));
        viejo.write("%PDF-1.4 viejo");
        viejo.close();
        limpie_dialogos();
        QCOMPARE(p->correo(), EntregaDocumento::Resultado::SinPdf);
        QVERIFY(!QFile::exists(p->archivo_nota()));
        QCOMPARE(dialogs->texts().value(0), QStringLiteral("No se encontró el formato de impresión."));
        QVERIFY(dialogs->texts().value(1).startsWith(QStringLiteral("No se generó el archivo PDF de la nota: ")));
        QCOMPARE(smtp->messageCount(), antes + 2);
        QCOMPARE(copias(52, 2), copia + 1);
        sql(QStringLiteral("UPDATE FORMATOS SET PREF_PRE = 'NC' WHERE TIDO_COD = 52 AND PREF_PRE = 'NZ'"));
    }

    void cleanupTestCase() { cierre_entorno(); }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TstImprDocsCompra t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_imprdocscompra.moc"
