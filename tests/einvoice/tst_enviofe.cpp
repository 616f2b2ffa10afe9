// The electronic-document frame on the demo invoices: the dispatch table, the opening's gate,
// state and already-coded branch, a path that throws, and the print form's press with copies,
// cancel, layout choice and the PDF copy.

#include "tests/support/capturaimpresion.h"
#include "tests/support/entorno.h"
#include "invoicing/dmfact.h"
#include "einvoice/enviofe.h"
#include "invoicing/formaimprfactura.h"
#include "platform/canvas.h"
#include "printing/sistemareporte.h"

#include <QtTest>

namespace {
// A path the test registers: it stores a code, or throws, as the test says.
struct Registro
{
    // One key is added per call, before a possible throw, so a failed send counts here too and an
    // empty list proves that no path was reached.
    QStringList llamadas;
    QStringList articulos; // the print data's articles the path was given
    // When true, the path throws after noting the call and before storing the code.
    bool lanzar = false;
    QString codigo = QStringLiteral("CUFE-DE-PRUEBA");
};
// The factory builds the path objects inside the program and the test never holds them, so both
// sides meet in this single static. init() resets it by assignment.
Registro &registro()
{
    static Registro r;
    return r;
}
class CaminoPrueba : public ProveedorFE
{
public:
    using ProveedorFE::ProveedorFE;
    // The order matters: the call is noted first, then the fault is thrown, and only then is the
    // code stored. A test with lanzar set can therefore see that the path was tried and still find
    // FACT_CUFE null.
    void enviar(DocumentoFE &doc) override
    {
        registro().llamadas << clave();
        for (const QVariantMap &m : doc.datos) registro().articulos << m.value(QStringLiteral("ARTICULO")).toString();
        if (registro().lanzar) throw DbError(QStringLiteral("conexión perdida con el proveedor"));
        guarde_codigo(doc, registro().codigo);
    }
};
// The key is captured by value because the stored factory runs long after this function has
// returned; a reference would dangle.
void registre(const QString &clave)
{
    ProveedorFE::registrar(clave, [clave](const FamiliaFE &f) { return std::make_unique<CaminoPrueba>(f, clave); });
}

// Prints go to a recording canvas: the setup step picks the preview and counts.
// The preview and the setup dialog taken, the dialog sending the run to the preview.
struct Captura : CapturaImpresion
{
    Captura() : CapturaImpresion(true) {}
};
} // namespace

// Tests check an opening from up to three sides: the result it returns, what the database holds
// afterwards, and what registro() and the dialogs recorded.
class TstEnvioFE : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmfact> fact;

    // Reads the database itself, so a check sees what was really stored and not what a form keeps
    // in memory.
    QVariant uno(const QString &s, const QVariantList &p = {}) { return dm->Velmora.scalar(s, p); }
    // Both texts are decoded as Latin-1, so a caller must pass plain ASCII or Latin-1 bytes.
    void facturas(const char *clave, const char *valor)
    {
        configure(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"), QString::fromLatin1(clave), QString::fromLatin1(valor));
    }
    // Both tokens get the same value, so an invoice has both or neither. Only the type-31
    // numbering of prefix FE changes; an invoice of another prefix, such as 104 with FV, is not
    // affected.
    void autorizacion(const QString &clave, const QString &tokens, const QString &contingencia)
    {
        sql(QStringLiteral("UPDATE AUTORIZACIONES SET AUTO_ARCHFE = ?, AUTO_TOKENEMP = ?, AUTO_TOKENPSW = ?, AUTO_CONTINGENCIA = ? "
                           "WHERE TIDO_COD = 31 AND PREF_PRE = 'FE'"),
            {clave, tokens, tokens, contingencia});
    }

private slots:
    // Runs once, before the first test, so these four keys lead to CaminoPrueba for the whole run.
    // A key not listed here, such as DIANVELMORA, uses whatever path the program has for it.
    void initTestCase()
    {
        for (const char *k : {"DATAICO", "PLEMSI", "SI", "YABI"}) registre(QString::fromLatin1(k));
    }
    void init()
    {
        abra_entorno(10, true);
        fact = std::make_unique<Tfdmfact>();
        // Without this reset, the lanzar = true that apertura() leaves behind would make the sends
        // of later tests fail.
        registro() = Registro();
        limpie_dialogos();
    }
    void cleanup()
    {
        // Released before the environment closes, the reverse of the order in init().
        fact.reset();
        cierre_entorno();
    }

    // Contingency stops the library, PLEMSI and FACTURA1 but not DATAICO or YABI, and the
    // permission lifts the stop in the two rows that try it. Tokens matter to the library rows
    // only: SI and DATAICO go out without them.
    void despacho_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<bool>("tokens");
        QTest::addColumn<QString>("contingencia");
        QTest::addColumn<bool>("permiso");
        QTest::addColumn<QString>("camino"); // "-": none
        QTest::newRow("libreria con tokens") << "" << true << "N" << false << "";
        QTest::newRow("libreria sin tokens") << "HKA" << false << "N" << false << "-";
        QTest::newRow("libreria en contingencia") << "" << true << "S" << false << "-";
        QTest::newRow("libreria contingencia con permiso") << "" << true << "S" << true << "";
        QTest::newRow("texto sin tokens") << "SI" << false << "N" << false << "SI";
        QTest::newRow("dataico en contingencia") << "DATAICO" << false << "S" << false << "DATAICO";
        QTest::newRow("plemsi en contingencia") << "PLEMSI" << false << "S" << false << "-";
        QTest::newRow("plemsi con permiso") << "PLEMSI" << false << "S" << true << "PLEMSI";
        QTest::newRow("factura1 en contingencia") << "FACTURA1" << false << "S" << false << "-";
        QTest::newRow("yabi en contingencia") << "YABI" << false << "S" << false << "YABI";
        // Tokens are present and there is no contingency, so the refusal comes from the key
        // itself. The credit-note test expects a path for this same key, so the answer depends on
        // the family.
        QTest::newRow("carvajal no se envia") << "CARVAJAL" << true << "N" << false << "-";
    }
    // Checks the choice alone: the context is filled by hand and camino() is static, so nothing is
    // opened or sent.
    void despacho()
    {
        QFETCH(QString, clave);
        QFETCH(bool, tokens);
        QFETCH(QString, contingencia);
        QFETCH(bool, permiso);
        QFETCH(QString, camino);
        ContextoFE c;
        c.proveedor = clave;
        c.token_empresa = c.token_clave = tokens ? QStringLiteral("t") : QString();
        c.contingencia = contingencia;
        c.permiso_contingencia = permiso;
        const auto k = TEnvioFE::camino(FamiliaFE::facturas(), c);
        // An empty key is a valid answer, the library's path, so a missing result needs its own
        // mark: "" means a path was chosen and "-" means none was.
        QCOMPARE(k ? *k : QStringLiteral("-"), camino);
    }

    // Through the opening: a registered path stores its code; a key whose path is not in the
    // program says so and sends nothing.
    void envioPorCaminoRegistrado()
    {
        autorizacion(QStringLiteral("PLEMSI"), QString(), QStringLiteral("N"));
        FormaImprFactura f(dm->Velmora);
        const ResultadoFE r = f.abra({QStringLiteral("101"), false, true, false});
        QCOMPARE(r.estado, ResultadoFE::YaCodificado); // the demo invoice 1 has its code
        // With the code still there, the next opening would also end in YaCodificado and never
        // reach the path.
        sql(QStringLiteral("UPDATE FACTURAS SET FACT_CUFE = NULL WHERE FACT_ID = 101"));
        FormaImprFactura g(dm->Velmora);
        const ResultadoFE s = g.abra({QStringLiteral("101"), false, true, false});
        QCOMPARE(s.estado, ResultadoFE::Aceptado);
        // Checked after both openings: a single entry also proves that the first one, on the coded
        // invoice, sent nothing.
        QCOMPARE(registro().llamadas, QStringList{QStringLiteral("PLEMSI")});
        QCOMPARE(uno(QStringLiteral("SELECT FACT_CUFE FROM FACTURAS WHERE FACT_ID = 101")).toString(), QStringLiteral("CUFE-DE-PRUEBA"));
        QVERIFY(!g.envio_en_curso());

        // Every key has its path now: one taken out stands for a key whose path is not in the program.
        ProveedorFE::registrar(QStringLiteral("DISPAPELES"), [](const FamiliaFE &) { return std::unique_ptr<ProveedorFE>(); });
        // The empty factory stays registered for the rest of the run, as neither init() nor
        // cleanup() here puts another in its place.
        autorizacion(QStringLiteral("DISPAPELES"), QString(), QStringLiteral("N"));
        sql(QStringLiteral("UPDATE FACTURAS SET FACT_CUFE = NULL WHERE FACT_ID = 101"));
        // Cleared so that the text found below can only come from this opening.
        limpie_dialogos();
        FormaImprFactura h(dm->Velmora);
        const ResultadoFE t = h.abra({QStringLiteral("101"), false, true, false});
        QCOMPARE(t.estado, ResultadoFE::NoDisponible);
        QVERIFY(dialogs->texts().join(QString()).contains(TEnvioFE::texto_no_disponible(QStringLiteral("DISPAPELES"))));
        QVERIFY(uno(QStringLiteral("SELECT FACT_CUFE FROM FACTURAS WHERE FACT_ID = 101")).isNull());
    }

    // A line whose article begins with four blanks is paper only: the path is not given it.
    void lineasDeSoloPapel()
    {
        autorizacion(QStringLiteral("PLEMSI"), QString(), QStringLiteral("N"));
        sql(QStringLiteral("UPDATE FACTURAS SET FACT_CUFE = NULL WHERE FACT_ID = 101"));
        // The four leading blanks are the whole point of this row; with a trimmed article it would
        // be an ordinary line and reach the path.
        sql(QStringLiteral("INSERT INTO FACTURAS_DETALLE (FACT_ID, FADE_ITEM, ARTI_COD, FADE_DESC, FADE_CANT, FADE_PRUNIT, FADE_TOTAL, "
                           "BODE_COD) VALUES (101, 9, '    NOTA', 'ENTREGA EN PORTERIA', 0, 0, 0, '01')"));
        FormaImprFactura f(dm->Velmora);
        QCOMPARE(f.abra({QStringLiteral("101"), false, true, false}).estado, ResultadoFE::Aceptado);
        // The whole list is compared, so a paper-only line that got through would show up as a
        // fourth entry, and a change of order would fail as well.
        QCOMPARE(registro().articulos,
                 (QStringList{QStringLiteral("A000001"), QStringLiteral("A000002"), QStringLiteral("A000003")}));
    }

    // A path with no service address sends nothing: the form says so, not that it was refused.
    void sinDireccionDelProveedor()
    {
        // This key is not one of those registered in initTestCase(), so the program's own path
        // runs. The tokens are filled in so that the missing address is what stops it.
        autorizacion(QStringLiteral("DIANVELMORA"), QStringLiteral("t"), QStringLiteral("N"));
        sql(QStringLiteral("UPDATE AUTORIZACIONES SET AUTO_URL = NULL WHERE TIDO_COD = 31 AND PREF_PRE = 'FE'"));
        sql(QStringLiteral("UPDATE FACTURAS SET FACT_CUFE = NULL WHERE FACT_ID = 101"));
        FormaImprFactura f(dm->Velmora);
        const ResultadoFE r = f.abra({QStringLiteral("101"), false, true, false});
        QCOMPARE(r.estado, ResultadoFE::Rechazado);
        // The state is Rechazado here too, so only this flag separates "nowhere to send" from a
        // real refusal; the form's text has to follow the flag.
        QVERIFY(r.sin_direccion);
        QVERIFY2(f.sin_impresion.contains(QStringLiteral("dirección del servicio del proveedor DIANVELMORA")), qPrintable(f.sin_impresion));
        QVERIFY(!f.sin_impresion.contains(QStringLiteral("no la aceptó")));
        QVERIFY(uno(QStringLiteral("SELECT FACT_CUFE FROM FACTURAS WHERE FACT_ID = 101")).isNull());
    }

    // The blocks share one database and build on each other: 102 is made void, then also not
    // closed, then restored for the fault at the end. Moving a block changes what the later ones
    // test.
    void apertura()
    {
        // A void invoice is not sent, even with automatic sending; its closing steps run.
        facturas("ENVIAR FACTURA ELECTRONICA AUTOMATICAMENTE AL GRABAR", "SI");
        // This setting gives the closing steps a visible trace: imprimir_orden_entrega shows that
        // they ran even when nothing was sent.
        facturas("GENERAR ORDEN DE ENTREGA POR BODEGA AL IMPRIMIR", "SI");
        // PLEMSI is a registered path, so a wrongly sent void invoice would appear in llamadas.
        autorizacion(QStringLiteral("PLEMSI"), QString(), QStringLiteral("N"));
        // The code is removed together with the voiding; otherwise the opening could skip the send
        // for being already coded, and the void check would prove nothing.
        sql(QStringLiteral("UPDATE FACTURAS SET FACT_ANULADO = 'S', FACT_CUFE = NULL WHERE FACT_ID = 102"));
        {
            FormaImprFactura f(dm->Velmora);
            QCOMPARE(f.abra({QStringLiteral("102")}).estado, ResultadoFE::SinEnvio);
            QVERIFY(registro().llamadas.isEmpty());
            QVERIFY(f.anulada);
            QVERIFY(f.imprimir_orden_entrega && f.orden_marcada);
        }
        // Not closed at the point of sale: the message, nothing loaded, the window closes.
        sql(QStringLiteral("UPDATE FACTURAS SET FACT_TRANSMIT = 'S' WHERE FACT_ID = 102"));
        {
            FormaImprFactura f(dm->Velmora);
            // Invoice 102 is still void at this point, so this also shows that the not-closed
            // answer comes before the void one.
            QCOMPARE(f.abra({QStringLiteral("102")}).estado, ResultadoFE::NoCerrado);
            QVERIFY(f.cerrar);
            // The dialogs were not cleared since init(), so this exact match also proves that the
            // void opening above showed no message.
            QCOMPARE(dialogs->texts(), QStringList{FamiliaFE::facturas().texto_no_cerrado});
            QVERIFY(!f.impresion());
        }
        // A coded invoice stores its representation once.
        facturas("GUARDAR REPRESENTACION GRAFICA EN BASE DE DATOS", "SI");
        // Invoice 101 keeps its demo code, so the openings below take the already-coded branch and
        // send nothing.
        sql(QStringLiteral("UPDATE AUTORIZACIONES SET AUTO_REPGRA = 'S' WHERE PREF_PRE = 'FE'"));
        for (int vez = 0; vez < 2; ++vez) {
            FormaImprFactura f(dm->Velmora);
            QCOMPARE(f.abra({QStringLiteral("101")}).estado, ResultadoFE::YaCodificado);
            QCOMPARE(f.nombre_documento, QStringLiteral("FVFE0000001"));
        }
        const QByteArray pdf = uno(QStringLiteral("SELECT FACT_REPGRA FROM FACTURAS WHERE FACT_ID = 101")).toByteArray();
        QVERIFY(pdf.startsWith("%PDF"));
        QVERIFY(QFile::exists(env->appDir() + QStringLiteral("/FVFE0000001.PDF")));
        // With the file gone and the PDF already in the database, a file found after the next
        // opening could only come from a new render.
        QFile::remove(env->appDir() + QStringLiteral("/FVFE0000001.PDF"));
        {
            FormaImprFactura f(dm->Velmora);
            f.abra({QStringLiteral("101")});
            QVERIFY(!QFile::exists(env->appDir() + QStringLiteral("/FVFE0000001.PDF"))); // not rendered again
        }
        // A path that throws: shown, no flag left, the invoice unsent, the closing steps ran.
        sql(QStringLiteral("UPDATE FACTURAS SET FACT_TRANSMIT = 'N', FACT_ANULADO = 'N' WHERE FACT_ID = 102"));
        // The update above sets both flags back to N, and FACT_CUFE is still null from the first
        // block, so this opening does reach the path and its fault.
        registro().lanzar = true;
        limpie_dialogos();
        FormaImprFactura f(dm->Velmora);
        const ResultadoFE r = f.abra({QStringLiteral("102")});
        QCOMPARE(r.estado, ResultadoFE::Error);
        QVERIFY(!f.envio_en_curso());
        QVERIFY(uno(QStringLiteral("SELECT FACT_CUFE FROM FACTURAS WHERE FACT_ID = 102")).isNull());
        QVERIFY(f.imprimir_orden_entrega);
        QVERIFY(dialogs->texts().join(QString()).contains(QStringLiteral("conexión perdida")));
        QVERIFY(f.impresion() && f.impresion()->existe()); // it still prints
    }

    void prensaConCopias()
    {
        Captura cap;
        configure(QStringLiteral("INVENTARIO"), QStringLiteral("GENERAL"), QStringLiteral("PREVISUALIZAR IMPRESION DE DOCUMENTOS"),
                  QStringLiteral("SI"));
        FormaImprFactura f(dm->Velmora);
        f.abra({QStringLiteral("104")});
        f.copias = 3;
        const ResultadoPrensa r = f.prensa();
        QCOMPARE(r.impresiones, 3);
        QCOMPARE(r.contadas, 3);
        QCOMPARE(uno(QStringLiteral("SELECT CODO_COPIAS FROM COPIAS_DOCUMENTO WHERE TIDO_COD = 31 AND CODO_IDDOC = 104")).toInt(), 3);
        // Copies and audit count differently: three copies raise CODO_COPIAS to 3, but the press
        // as a whole leaves one AUDITORIA row.
        QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM AUDITORIA WHERE TIDO_COD = 231 AND AUDI_IDDOC = 104")).toInt(), 1);
        QVERIFY(r.cerrar);
        // A cancelled print counts nothing.
        cap.aceptar = false;
        const ResultadoPrensa c = f.prensa();
        QCOMPARE(c.impresiones, 0);
        // The same form is pressed again with copias still at 3; had the cancelled press counted,
        // this would read 6.
        QCOMPARE(uno(QStringLiteral("SELECT CODO_COPIAS FROM COPIAS_DOCUMENTO WHERE TIDO_COD = 31 AND CODO_IDDOC = 104")).toInt(), 3);
        QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM AUDITORIA WHERE TIDO_COD = 231 AND AUDI_IDDOC = 104")).toInt(), 1);
    }

    void eleccionDeFormato_data()
    {
        QTest::addColumn<int>("factura");
        QTest::addColumn<bool>("general");
        QTest::addColumn<bool>("porItems");
        QTest::addColumn<bool>("extranjera");
        QTest::addColumn<QString>("prefijo");
        QTest::newRow("su prefijo") << 104 << false << false << false << "FV";
        QTest::newRow("F10 general") << 104 << true << false << false << "0000";
        QTest::newRow("moneda extranjera") << 105 << false << false << true << "EXTR";
        // All three switches are on and AIU still wins, so that layout is decided before the
        // general, per-line and foreign-currency choices.
        QTest::newRow("AIU siempre") << 108 << true << true << true << "AIU";
        QTest::newRow("por items: el menor que alcanza") << 102 << false << true << false << "F40";
        QTest::newRow("por items: el mayor cuando ninguno alcanza") << 101 << false << true << false << "F2";
    }
    void eleccionDeFormato()
    {
        QFETCH(int, factura);
        QFETCH(bool, general);
        QFETCH(bool, porItems);
        QFETCH(bool, extranjera);
        QFETCH(QString, prefijo);
        // Layouts chosen by line count for the prefix FE: 2 and 40 lines.
        sql(QStringLiteral("UPDATE FORMATOS SET FORM_PREFITE = NULL WHERE TIDO_COD = 31"));
        // These rows go in after the update above, which would otherwise clear their FORM_PREFITE
        // too. In them PREF_PRE names the layout and FORM_PREFITE the invoice prefix it serves, so
        // only F2 and F40 compete for FE.
        for (const auto &[p, n] : {std::pair{"F2", 2}, std::pair{"F40", 40}})
            sql(QStringLiteral("INSERT INTO FORMATOS (TIDO_COD, PREF_PRE, FORM_NROITEMS, FORM_PREFITE) VALUES (31, ?, ?, 'FE')"),
                {QString::fromLatin1(p), n});
        // Lowers F40 to 1 line so that no layout fits: the limits are then 2 and 1, invoice 101
        // has three article lines, and the larger limit wins, which is F2. Its name alone would
        // suggest F40.
        if (factura == 101) sql(QStringLiteral("UPDATE FORMATOS SET FORM_NROITEMS = 1 WHERE PREF_PRE = 'F40'"));
        ImprFactura p(dm->Velmora, factura);
        // Set by the test before cargue(), so the layout choice is checked without a form or a
        // press.
        p.extranjera = extranjera;
        p.cargue();
        QCOMPARE(p.prefijo_formato(general, porItems), prefijo);
    }

    void copiaPdfUnaVez()
    {
        Captura cap;
        const QString carpeta = env->root() + QStringLiteral("/copias");
        QDir().mkpath(carpeta);
        // The temporary behind qPrintable lives until the end of this statement, long enough for
        // the call to copy the text into a QString.
        facturas("CARPETA PARA GENERAR COPIA EN PDF DE LA FACTURA AL MOMENTO DE IMPRIMIR EL ORIGINAL", qPrintable(carpeta));
        configure(QStringLiteral("INVENTARIO"), QStringLiteral("GENERAL"), QStringLiteral("PREVISUALIZAR IMPRESION DE DOCUMENTOS"),
                  QStringLiteral("SI"));
        FormaImprFactura f(dm->Velmora);
        f.abra({QStringLiteral("104")});
        QVERIFY(f.prensa().copia_pdf);
        // The name is FV, then the invoice's prefix FV, then its number 1, just as invoice 101
        // gives FVFE0000001.
        const QString copia = carpeta + QStringLiteral("/FVFV1.PDF");
        QVERIFY(QFile::exists(copia));
        const QDateTime antes = QFileInfo(copia).lastModified();
        QVERIFY(!f.prensa().copia_pdf);
        // An unchanged timestamp shows that the file was left alone, not merely that the result
        // reported no copy.
        QCOMPARE(QFileInfo(copia).lastModified(), antes);
        // The invoice PDF of the e-mail: nothing on paper, nothing counted.
        const int copias = uno(QStringLiteral("SELECT CODO_COPIAS FROM COPIAS_DOCUMENTO WHERE TIDO_COD = 31 AND CODO_IDDOC = 104")).toInt();
        const ResultadoPrensa r = f.prensa(true);
        QVERIFY(QFile::exists(r.pdf));
        QVERIFY(!r.cerrar);
        QCOMPARE(uno(QStringLiteral("SELECT CODO_COPIAS FROM COPIAS_DOCUMENTO WHERE TIDO_COD = 31 AND CODO_IDDOC = 104")).toInt(), copias);
    }

    // The press of an electronic invoice without its code and out of contingency refuses.
    void sinCufeNoImprime()
    {
        sql(QStringLiteral("UPDATE FACTURAS SET FACT_CUFE = NULL WHERE FACT_ID = 101"));
        FormaImprFactura f(dm->Velmora);
        // Opened once and pressed three times below, so each change made to AUTORIZACIONES in
        // between has to be noticed by the press itself.
        f.abra({QStringLiteral("101")});
        const ResultadoPrensa r = f.prensa();
        QVERIFY(!r.permitida);
        // An exact match: the refused press shows this one message and no other.
        QCOMPARE(dialogs->texts(), QStringList{PrensaFactura::no_permitida(QStringLiteral("FE"), QStringLiteral("0000001"))});
        sql(QStringLiteral("UPDATE AUTORIZACIONES SET AUTO_CONTINGENCIA = 'S' WHERE PREF_PRE = 'FE'"));
        // The recording canvas is needed only from here on, since the press above was refused
        // before printing.
        Captura cap;
        QVERIFY(f.prensa().permitida);
        // A number no authorisation covers is no electronic number: it prints.
        sql(QStringLiteral("UPDATE AUTORIZACIONES SET AUTO_CONTINGENCIA = 'N', AUTO_INICIAL = '100' WHERE PREF_PRE = 'FE'"));
        // Contingency is back to N, so only the range can allow this press: it now starts at 100,
        // and number 0000001 counts as 1, below it.
        QVERIFY(f.prensa().permitida);
    }
};

// The presses draw and preview, so this test needs a GUI application, unlike the credit-note test
// with its guiless main.
QTEST_MAIN(TstEnvioFE)
#include "tst_enviofe.moc"
