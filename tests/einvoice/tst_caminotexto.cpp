// The text-file hand-off: the file byte for byte against a golden file written by hand from the
// layout (Windows-1252, CR LF, label widths, tab labels, "|" and line breaks in values made
// blanks), its name stored as the code, and a failed copy that stores nothing.

#include "tests/support/entorno.h"
#include "einvoice/caminotexto.h"
#include "einvoice/compositoresfe.h"

#include <QtTest>

// Runs the text-file sender for invoice FT 000101 of the demo database and checks the delivered
// file, the code stored on the invoice and the dialogs shown. initTestCase must come first: it
// finds the invoice's id and settles the VAT rate code that documento() builds its column names
// from. Each send test then points the hand-off folder setting at a path, sends that document and
// reads the outcome back through cufe(). The invoice row is shared by the tests, so init() clears
// its code before each one.
class TstCaminoTexto : public QObject
{
    Q_OBJECT
    EntornoDemo e;
    // The folder the files are handed off to; it is deleted with its contents when the test object
    // is destroyed.
    QTemporaryDir entrega;
    QString id;
    int k19 = 0; // the code of the 19 % rate (1 to 8)

    // Built in memory instead of read from the invoice, so the figures stay fixed for the golden
    // file. It needs id and k19 already set: with k19 = 8 the VAT base goes in SUMA8 and the tax
    // in IVA8.
    DocumentoFE documento() const
    {
        DocumentoFE d;
        d.id = id;
        d.prefijo = QStringLiteral("FT");
        d.numero = QStringLiteral("000101");
        d.proveedor = QStringLiteral("SI");
        // The amounts agree with each other: 100 x 1500 = 150000 with 28500 of VAT, plus the
        // second line's 500 x 100 = 50000 with 9500, give the base of 200000 and the VAT of 38000.
        // A change to a line must be carried to the totals and to the golden file. OBS holds a
        // line break and a "|" on purpose, to exercise their replacement.
        QVariantMap f{{"PREF", "FT"},
                      {"NUMERO", "000101"},
                      {"FECHA", QDate(2026, 12, 1)},
                      {"HORA", QTime(9, 5, 7)},
                      {"OBS", QStringLiteral("Entrega en\r\nportería|bodega 2")},
                      {"NIT", "900123456"},
                      {"DV", "8"},
                      {"NOMCLIENTE", "DISTRIBUIDORA ANDINA S.A.S."},
                      {"DIRECCION", "CALLE 50 # 45-20"},
                      {"TELEFONO", "604 4440000"},
                      {"SUBTOTAL", 200000.0},
                      {"TOTALFAC", 238000.0},
                      {"IVAMONTO", 38000.0},
                      {"DESPACHO", "BODEGA PRINCIPAL"},
                      {"REMISION", "RM-5"},
                      {"PEDIDO", "PD-17"},
                      {"CONTCRED", "CREDITO 30 DIAS"},
                      {"NOMVENDEDOR", "CAROLINA RESTREPO"},
                      {"TOTALPAGAR", 238000.0},
                      {"RTEFTEMONTO", 0.0},
                      {"RTEIVAMONTO", 0.0},
                      {"RTEICAMONTO", 0.0},
                      {"VENCE", QDate(2026, 12, 31)},
                      {"SUMAEX", 0.0},
                      {QStringLiteral("SUMA%1").arg(k19), 200000.0},
                      {QStringLiteral("IVA%1").arg(k19), 38000.0},
                      {"CANT", 100.0},
                      {"PRNETO", 1500.0},
                      {"ARTIDES", "TORNILLO HEXAGONAL 1/2"},
                      {"ARTICULO", "DEMO-01"},
                      {"SUBTOTIT", 150000.0},
                      {"IVAPORC", 19.0},
                      {"IVAITMONTO", 28500.0}};
        // Each row repeats the invoice's header values, so the second line is a copy with only its
        // item columns replaced. IVAPORC stays at 19.
        QVariantMap g = f;
        g["CANT"] = 500.0;
        g["PRNETO"] = 100.0;
        g["ARTIDES"] = QStringLiteral("ARANDELA | PLANA");
        g["ARTICULO"] = QStringLiteral("DEMO-02");
        g["SUBTOTIT"] = 50000.0;
        g["IVAITMONTO"] = 9500.0;
        d.datos = {f, g};
        return d;
    }
    // Read from the database on each call, so it shows what the send really stored; a NULL code
    // comes back as an empty string.
    QString cufe() const
    {
        return fdm->Velmora.scalar(QStringLiteral("SELECT FACT_CUFE FROM FACTURAS WHERE FACT_ID = ?"), {id.toLongLong()}).toString();
    }

private slots:
    void initTestCase()
    {
        e.abra_entorno(20);
        id = fdm->Velmora.scalar(QStringLiteral("SELECT FACT_ID FROM FACTURAS WHERE PREF_PRE = 'FT' AND FACT_NUMERO = '000101'")).toString();
        QVERIFY(!id.isEmpty());
        // The 19 % rate with a code in 1 to 8 (the print data's SUMAk and IVAk); the customer's
        // tax responsibilities.
        bool ok = false;
        k19 = fdm->Velmora.scalar(QStringLiteral("SELECT FIRST 1 TAIV_COD FROM TARIFA_IVA WHERE TAIV_PORC = 19")).toString().toInt(&ok);
        // An empty result, a code that is not a number or one outside 1 to 8 has no SUMA and IVA
        // column to go in, so code 8 is made the 19 % rate.
        if (!ok || k19 < 1 || k19 > 8) {
            // This must run before the insert below; afterwards it would turn the new code 8 to 16
            // % as well.
            e.env->companySql("UPDATE TARIFA_IVA SET TAIV_PORC = 16 WHERE TAIV_PORC = 19");
            k19 = 8;
            e.env->companySql("UPDATE OR INSERT INTO TARIFA_IVA (TAIV_COD, TAIV_NOMBRE, TAIV_PORC) VALUES ('8', 'IVA 19%', 19) MATCHING (TAIV_COD)");
        }
        e.env->companySql("UPDATE TERCEROS SET TERC_RESPRUT = 'R-99-PN', TERC_REGIMEN = '48' WHERE TERC_NIT = '900123456'");
    }
    void cleanupTestCase() { e.cierre_entorno(); }
    // Also runs before each data row. Without the reset, copiaFallida could find the code left by
    // an earlier successful send.
    void init()
    {
        fdm->Velmora.execute(QStringLiteral("UPDATE FACTURAS SET FACT_CUFE = NULL WHERE FACT_ID = ?"), {id.toLongLong()});
        e.limpie_dialogos();
    }

    void archivoComoElFormato()
    {
        e.configure("FACTURACION", "FACTURAS", "UBICACION DEL ARCHIVO DE TEXTO PARA FACTURA ELECTRONICA", entrega.path());
        CaminoTextoFE c(FamiliaFE::facturas());
        DocumentoFE d = documento();
        c.enviar(d);
        QVERIFY2(e.dialogs->texts().isEmpty(), qPrintable(e.dialogs->texts().join('\n')));
        QFile hecho(entrega.path() + QStringLiteral("/FT101.txt"));
        QVERIFY(hecho.open(QIODevice::ReadOnly));
        QFile golden(QStringLiteral(VELMORA_TEST_SUPPORT_DIR "/../einvoice/datos/FT101.txt"));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        // Splitting on LF alone leaves the CR at the end of each piece, so the line endings are
        // compared too.
        const QList<QByteArray> a = hecho.readAll().split('\n'), b = golden.readAll().split('\n');
        // Comparing by line makes a failure point to the first line that differs. value(i) gives
        // an empty array past the end of the shorter list, so the loop can run to the longer one.
        for (int i = 0; i < qMax(a.size(), b.size()); ++i) QCOMPARE(a.value(i), b.value(i));
        QCOMPARE(cufe(), QStringLiteral("FT101.txt"));
        QVERIFY(!QFile::exists(e.env->appDir() + QStringLiteral("/FT101.txt"))); // the working copy is gone
        // The stored file name must not pass for a real unique code.
        QVERIFY(!ComposicionFE::es_codigo_unico(cufe()));
    }

    // Names: "-" made blanks and trimmed, leading zeros dropped.
    void nombres_data()
    {
        QTest::addColumn<QString>("prefijo");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("guion final") << "FE-" << "FE12.txt";
        QTest::newRow("guion medio") << "F-E" << "F E12.txt";
    }
    void nombres()
    {
        QFETCH(QString, prefijo);
        QFETCH(QString, nombre);
        // Only the prefix and number are needed for the name. "FE-" becomes "FE " and then "FE",
        // while the blank inside "F E" stays; "00012" becomes "12".
        DocumentoFE d;
        d.prefijo = prefijo;
        d.numero = QStringLiteral("00012");
        QCOMPARE(CaminoTextoFE::nombre_archivo(d), nombre);
    }

    // A copy that fails (no hand-off folder) stores nothing and keeps the working copy.
    void copiaFallida()
    {
        e.configure("FACTURACION", "FACTURAS", "UBICACION DEL ARCHIVO DE TEXTO PARA FACTURA ELECTRONICA",
                    entrega.path() + QStringLiteral("/no-existe"));
        CaminoTextoFE c(FamiliaFE::facturas());
        DocumentoFE d = documento();
        c.enviar(d);
        QVERIFY(cufe().isEmpty());
        // The error text shows the path with the platform's own separators, so the expected one is
        // converted before comparing.
        const QString copia = QDir::toNativeSeparators(e.env->appDir() + QStringLiteral("/FT101.txt"));
        QCOMPARE(e.dialogs->texts(), QStringList{QStringLiteral("Error copiando archivo ") + copia});
        QVERIFY(QFile::exists(copia));
    }
};

QTEST_GUILESS_MAIN(TstCaminoTexto)
#include "tst_caminotexto.moc"
