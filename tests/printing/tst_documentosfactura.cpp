// The documents a press of the invoice print button prints with the invoice: the delivery order
// of each warehouse with a layout, the withholding certificates, the raffle tickets and the
// delivery voucher, through the recording canvas, and the PDF-only press that writes only the
// certificates' PDF files (one read back with pdftotext).

#include "tests/support/impresion.h"
#include "tests/support/entorno.h"
#include "invoicing/dmfact.h"
#include "platform/canvas.h"
#include "invoicing/boletasorteo.h"
#include "invoicing/certificadoretencion.h"
#include "invoicing/prensafactura.h"
#include "invoicing/formaimprfactura.h"
#include "printing/sistemareporte.h"
#include "invoicing/valeentrega.h"

#include <QProcess>
#include <QtTest>

namespace {
// Every job goes to the preview, which keeps its title and pages.
struct Trabajos
{
    struct Trabajo
    {
        QString titulo;
        RecordingCanvas paginas;
    };
    QList<Trabajo> lista;
    Trabajos()
    {
        SistemaReporte::dialogo_configuracion = [](SistemaReporte &s) {
            s.destino_predeterminado = SistemaReporte::Vista;
            return true;
        };
        SistemaReporte::vista_previa = [this](SistemaReporte &s, RecordingCanvas &r) { lista.append({s.titulo_trabajo, r}); };
    }
    ~Trabajos()
    {
        SistemaReporte::dialogo_configuracion = nullptr;
        SistemaReporte::vista_previa = nullptr;
    }
    QStringList titulos() const
    {
        QStringList t;
        for (const auto &j : lista) t << j.titulo;
        return t;
    }
    const Trabajo *de(const QString &inicio) const
    {
        for (const auto &j : lista)
            if (j.titulo.startsWith(inicio)) return &j;
        return nullptr;
    }
};
QStringList textos(const RecordingCanvas &c)
{
    QStringList l;
    for (const auto &t : c.texts()) l << t.text;
    return l;
}
} // namespace

class TstDocumentosFactura : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmfact> fact;

    void facturas(const char *clave, const char *valor)
    {
        configure(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"), QString::fromLatin1(clave), QString::fromLatin1(valor));
    }
    // One press of invoice 104 with the documents asked for; the invoice's own job first.
    ResultadoPrensa prensa(bool certificados, bool sorteo, bool vale, bool orden, bool pdf = false)
    {
        ImprFactura p(dm->Velmora, 104);
        OpcionesPrensa o;
        o.previsualizar = true;
        o.generar_pdf = pdf;
        o.carpeta = env->root();
        o.certificados = certificados;
        o.sorteo = sorteo;
        o.vale = vale;
        o.orden_entrega = orden;
        return PrensaFactura(p).prensa(o);
    }

private slots:
    void init()
    {
        abra_entorno(10, true);
        fact = std::make_unique<Tfdmfact>();
        limpie_dialogos();
    }
    void cleanup()
    {
        fact.reset();
        cierre_entorno();
    }

    // Lines of warehouses 01 and 02 and an order layout only for 02: one order with the lines of
    // 02, unit price as currency, the line's discount rate without "%", pages from 1, the void
    // stamp on every page.
    void ordenDeEntregaPorBodega()
    {
        sql(QStringLiteral("UPDATE FACTURAS_DETALLE SET BODE_COD = '02', FADE_DTOPORC = 5 WHERE FACT_ID = 104 AND FADE_ITEM IN (2, 3)"));
        sql(QStringLiteral("INSERT INTO FORMATOS (TIDO_COD, PREF_PRE, FORM_NROITEMS, FORM_PAGINAS, FORM_ENTRELINEA, FORM_FONT, FORM_FSIZE) "
                           "VALUES (331, '02', 1, 'S', 40, 'Arial', 9)"));
        sql(QStringLiteral("UPDATE FORMATO_DATOS SET PREF_PRE = '02' WHERE TIDO_COD = 331"));
        sql(QStringLiteral("UPDATE FORMATO_LINEAS SET PREF_PRE = '02' WHERE TIDO_COD = 331"));
        sql(QStringLiteral("DELETE FROM FORMATOS WHERE TIDO_COD = 331 AND PREF_PRE = '01'"));
        facturas("ORDENAR ITEMS POR CODIGO DE ARTICULO", "BODEGA+GRUPO");
        Trabajos t;
        const ResultadoPrensa r = prensa(false, false, false, true);
        QCOMPARE(r.anexos, QStringList{QStringLiteral("Oerden entrega Bodega 02")});
        const auto *o = t.de(QStringLiteral("Oerden entrega Bodega 02 factura FV0000001"));
        QVERIFY(o);
        const QStringList l = textos(o->paginas);
        QVERIFY(l.contains(QStringLiteral("ARTICULO DEMO 8")) && l.contains(QStringLiteral("ARTICULO DEMO 9")));
        QVERIFY(!l.contains(QStringLiteral("ARTICULO DEMO 6")));
        QVERIFY(l.contains(QStringLiteral("$30,000.00")));
        QVERIFY(l.contains(QStringLiteral("5.00")) && !l.contains(QStringLiteral("5.00%")));
        QVERIFY(l.contains(QStringLiteral("CONSTRUCCIONES BOGOTÁ LTDA")));
        // One line a page: two pages, counted from 1, the carry word on the first.
        QCOMPARE(o->paginas.pageCount(), 2);
        const double x = 1350 * MotorImpresion::escala(o->paginas.pageSize().width(), 1500);
        QStringList pagina;
        for (const auto &tx : o->paginas.texts())
            if (std::fabs(tx.x - x) < 1e-6) pagina << tx.text;
        QCOMPARE(pagina, (QStringList{"1", "2"}));
        QVERIFY(textos(o->paginas).contains(QStringLiteral("PASAN")));
        // Annulled: the stamp under every page of the order.
        sql(QStringLiteral("UPDATE FACTURAS SET FACT_ANULADO = 'S' WHERE FACT_ID = 104"));
        Trabajos a;
        prensa(false, false, false, true);
        const auto *n = a.de(QStringLiteral("Oerden entrega"));
        QVERIFY(n);
        for (int pg = 1; pg <= n->paginas.pageCount(); ++pg) QVERIFY(n->paginas.count(CanvasOp::Image, pg) >= 1);
        // Unticked: no order.
        Trabajos s;
        QVERIFY(prensa(false, false, false, false).anexos.isEmpty());
    }

    // Which certificates print, by the invoice's withheld amounts and the ICA and VAT settings.
    void certificados_data()
    {
        QTest::addColumn<double>("fuente");
        QTest::addColumn<double>("ica");
        QTest::addColumn<double>("iva");
        QTest::addColumn<QString>("claves"); // ICA key, VAT key
        QTest::addColumn<QStringList>("impresos");
        const QStringList tres{"Certificado 82", "Certificado 282", "Certificado 283"};
        QTest::newRow("las tres") << 9550.0 << 3690.12 << 7125.0 << "SI SI" << tres;
        QTest::newRow("sin claves solo fuente") << 9550.0 << 3690.12 << 7125.0 << "NO NO" << QStringList{"Certificado 82"};
        QTest::newRow("solo ICA") << 0.0 << 3690.12 << 0.0 << "SI SI" << QStringList{"Certificado 282"};
        QTest::newRow("ICA con clave de IVA") << 0.0 << 3690.12 << 7125.0 << "NO SI" << QStringList{"Certificado 283"};
    }
    void certificados()
    {
        QFETCH(double, fuente);
        QFETCH(double, ica);
        QFETCH(double, iva);
        QFETCH(QString, claves);
        QFETCH(QStringList, impresos);
        sql(QStringLiteral("UPDATE FACTURAS SET FACT_RTFTEMONTO = ?, FACT_RTICAMONTO = ?, FACT_RTIVAMONTO = ? WHERE FACT_ID = 104"),
            {fuente, ica, iva});
        const QStringList k = claves.split(QLatin1Char(' '));
        facturas("IMPRIMIR ADICIONALMENTE CERTIFICADO DE RETEICA AL IMPRIMIR FACTURAS CON RETEICA", qPrintable(k[0]));
        facturas("IMPRIMIR ADICIONALMENTE CERTIFICADO DE RETEIVA AL IMPRIMIR FACTURAS CON RETEIVA", qPrintable(k[1]));
        Trabajos t;
        QCOMPARE(prensa(true, false, false, false).anexos, impresos);
        if (const auto *c = t.de(QStringLiteral("Certificado factura"))) {
            QCOMPARE(textos(c->paginas).count(QStringLiteral("$9,550.00")), 1);
            // The company's tax id has an empty DAFO_REPITE: not printed.
            QVERIFY(!textos(c->paginas).contains(principal->nit_compania));
            QVERIFY(textos(c->paginas).contains(principal->nombre_compania));
            QVERIFY(textos(c->paginas).contains(QStringLiteral("2.50%")));
            QVERIFY(textos(c->paginas).contains(dm->numero_a_letras(9550)));
            QVERIFY(textos(c->paginas).contains(QStringLiteral("CONSTRUCCIONES BOGOTÁ LTDA")));
        }
        if (const auto *c = t.de(QStringLiteral("Certificado ICA factura de venta No. FV0000001"))) {
            QVERIFY(textos(c->paginas).contains(QStringLiteral("0.97"))); // grouped number, no "%"
            QVERIFY(textos(c->paginas).contains(dm->numero_a_letras(3690.12)));
            QVERIFY(!textos(c->paginas).contains(QStringLiteral("$9,550.00")));
        }
        // Unticked: none.
        Trabajos s;
        QVERIFY(prensa(false, false, false, false).anexos.isEmpty());
        // A missing layout is named and the next certificate still prints.
        if (impresos.size() == 3) {
            sql(QStringLiteral("DELETE FROM FORMATO_DATOS WHERE TIDO_COD = 282"));
            sql(QStringLiteral("DELETE FROM FORMATO_LINEAS WHERE TIDO_COD = 282"));
            sql(QStringLiteral("DELETE FROM FORMATOS WHERE TIDO_COD = 282"));
            limpie_dialogos();
            QCOMPARE(prensa(true, false, false, false).anexos, (QStringList{"Certificado 82", "Certificado 283"}));
            QCOMPARE(dialogs->texts(), QStringList{CertificadoRetencion::sin_formato(CertificadoRetencion::Ica)});
        }
    }

    // A PDF-only press writes the invoice and its certificates to PDF files and nothing else:
    // no recorded job, no ticket, voucher or order.
    void prensaSoloPdf()
    {
        facturas("IMPRIMIR ADICIONALMENTE CERTIFICADO DE RETEICA AL IMPRIMIR FACTURAS CON RETEICA", "SI");
        facturas("IMPRIMIR ADICIONALMENTE CERTIFICADO DE RETEIVA AL IMPRIMIR FACTURAS CON RETEIVA", "SI");
        Trabajos t;
        const ResultadoPrensa r = prensa(true, true, true, true, true);
        const QString raiz = env->root();
        const QStringList pdfs{raiz + "/CertFVFV1.PDF", raiz + "/CertICAFVFV1.PDF", raiz + "/CertIVAFVFV1.PDF"};
        QCOMPARE(r.anexos, pdfs);
        for (const QString &f : pdfs) QVERIFY2(QFile::exists(f), qPrintable(f));
        QVERIFY(QFile::exists(r.pdf));
        QVERIFY(t.lista.isEmpty());
        const std::optional<QString> leido = texto_pdf(pdfs[0]);
        QVERIFY(leido);
        const QString texto = *leido;
        QVERIFY2(texto.contains(QStringLiteral("CERTIFICADO DE RETENCION EN LA FUENTE")), qPrintable(texto));
        QVERIFY(texto.contains(QStringLiteral("$9,550.00")));
        QVERIFY(texto.contains(QStringLiteral("CONSTRUCCIONES BOGOT")));
    }

    // Three tickets of two prefixes, three jobs on their prefixes' layouts; a second press prints
    // them again; a prefix without a layout is named and skipped.
    void boletasDeSorteo()
    {
        Trabajos t;
        QCOMPARE(prensa(false, true, false, false).anexos, (QStringList{"Sorteo SA000101", "Sorteo SA000102", "Sorteo SB000051"}));
        QCOMPARE(t.titulos().count(QStringLiteral("Sorteo factura de venta No. FV0000001")), 3);
        const QStringList tercera = textos(t.lista.last().paginas);
        QVERIFY(tercera.contains(QStringLiteral("BOLETA SORTEO FIN DE AÑO")));
        QVERIFY(tercera.contains(QStringLiteral("UNA CAJA DE HERRAMIENTAS")));
        QVERIFY(tercera.contains(QStringLiteral("$400,000")));
        QVERIFY(textos(t.de(QStringLiteral("Sorteo"))->paginas).contains(QStringLiteral("BOLETA SORTEO NAVIDEÑO")));
        QCOMPARE(prensa(false, true, false, false).anexos.size(), 3);
        sql(QStringLiteral("DELETE FROM FORMATO_DATOS WHERE TIDO_COD = 84 AND PREF_PRE = 'SB'"));
        sql(QStringLiteral("DELETE FROM FORMATO_LINEAS WHERE TIDO_COD = 84 AND PREF_PRE = 'SB'"));
        sql(QStringLiteral("DELETE FROM FORMATOS WHERE TIDO_COD = 84 AND PREF_PRE = 'SB'"));
        limpie_dialogos();
        QCOMPARE(prensa(false, true, false, false).anexos, (QStringList{"Sorteo SA000101", "Sorteo SA000102"}));
        QCOMPARE(dialogs->texts(), QStringList{BoletaSorteo::sin_formato(QStringLiteral("SB"))});
    }

    // Through the print form the tickets come out on the first paper press only: an e-mail's
    // PDF prints none and a second press of the same opening prints none either.
    void boletasUnaVezPorApertura()
    {
        facturas("GENERAR BOLETAS DE SORTEO POR COMPRAS", "SI");
        FormaImprFactura f(dm->Velmora);
        f.abra({QStringLiteral("104")});
        QVERIFY(f.imprimir_sorteo && f.sorteo_marcado);
        f.previsualizar = true;
        Trabajos t;
        QVERIFY(!f.prensa(true).anexos.contains(QStringLiteral("Sorteo SA000101")));
        QCOMPARE(f.prensa().anexos.filter(QStringLiteral("Sorteo")).size(), 3);
        QVERIFY(f.prensa().anexos.filter(QStringLiteral("Sorteo")).isEmpty());
        FormaImprFactura g(dm->Velmora);
        g.abra({QStringLiteral("104")});
        g.previsualizar = true;
        QCOMPARE(g.prensa().anexos.filter(QStringLiteral("Sorteo")).size(), 3);
    }

    // The voucher: padded bar-code number, the invoices that hang from this one, the total in
    // words; none for an invoice that hangs from another; a missing layout named.
    void valeDeEntrega()
    {
        sql(QStringLiteral("UPDATE FACTURAS SET FACT_NUMERO = '4521' WHERE FACT_ID = 104"));
        sql(QStringLiteral("UPDATE FACTURAS SET FACT_IDFMAR = 104 WHERE FACT_ID IN (106, 107)"));
        Trabajos t;
        QCOMPARE(prensa(false, false, true, false).anexos, QStringList{QStringLiteral("Vale entrega factura No. FV4521")});
        const QStringList l = textos(t.lista.last().paginas);
        QVERIFY(l.contains(QStringLiteral("*FV00004521*")));
        QVERIFY(l.contains(QStringLiteral("FV0000003-FV0000004-")));
        QVERIFY(l.contains(QStringLiteral("FV4521")));
        QVERIFY(l.contains(dm->numero_a_letras(424500)));
        QVERIFY(!l.contains(QStringLiteral("$382,000.00"))); // a closing-pass item never prints
        // Hanging from another invoice: nothing, without a word.
        sql(QStringLiteral("UPDATE FACTURAS SET FACT_IDFMAR = 106 WHERE FACT_ID = 104"));
        limpie_dialogos();
        QVERIFY(prensa(false, false, true, false).anexos.isEmpty());
        QVERIFY(dialogs->texts().isEmpty());
        sql(QStringLiteral("UPDATE FACTURAS SET FACT_IDFMAR = NULL WHERE FACT_ID = 104"));
        sql(QStringLiteral("DELETE FROM FORMATO_DATOS WHERE TIDO_COD = 30"));
        sql(QStringLiteral("DELETE FROM FORMATO_LINEAS WHERE TIDO_COD = 30"));
        sql(QStringLiteral("DELETE FROM FORMATOS WHERE TIDO_COD = 30"));
        QVERIFY(prensa(false, false, true, false).anexos.isEmpty());
        QCOMPARE(dialogs->texts(), QStringList{ValeEntrega::sin_formato()});
    }
};

QTEST_MAIN(TstDocumentosFactura)
#include "tst_documentosfactura.moc"
