// The tax-registry import on PDFs that the test draws itself: pdftotext turns them into "rut.txt",
// the reader takes the fields by line and marker, and the new-third-party rules react to them.

#include "tests/support/entorno.h"
#include "parties/dmter.h"
#include "parties/edtercero.h"
#include "parties/leerut.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"

#include "tests/parties/rutpdf.h"

#include <QtTest>


using namespace rutpdf;

// Checks the tax-registry import at two depths: the reader alone, on lines built in memory, and
// the whole path from a chosen PDF through its text and the field rules to the saved row in
// TERCEROS. The reader returns name and value pairs in reading order, and the import passes them
// to a callback, in these tests the ponga of a new EdicionTercero, so derived fields are exercised
// too. One environment serves all the tests and saved rows stay in it; only the scripted dialogs
// are cleared between tests. The file prompt is answered through fileAnswers, which must be filled
// before the import runs.
class TstLeeRut : public QObject, public EntornoDemo
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnv>(5);
        arranque(QStringLiteral("ADMIN"), ModuloTerceros);
    }
    void init() { dialogs->clear(); }
    void cleanupTestCase()
    {
        cierre_entorno();
    }

    void readerRules()
    {
        // The reader finds fields by zero-based line index, so the filler keeps the wanted lines
        // in place: 6 for the NIT, 12 for the kind of person, 20 for the names, 30 for country and
        // city, 34 for the address, 36 for the e-mail, 38 for postal zone and telephones.
        QStringList l(40, QStringLiteral("x"));
        // Blanks are dropped and the text before "Impuestos" is split at its last digit: "1 2 3 4"
        // gives 1234, then NIT 123 and check digit 4.
        l[6] = QStringLiteral("1 2 3 4 Impuestos");
        l[12] = QStringLiteral("Persona 2");
        // Runs of blanks count as one separator; the first two words are the surnames and the next
        // two the given names.
        l[20] = QStringLiteral("  GIL   DIAZ  ANA  MARIA ");
        l[30] = QStringLiteral("169 999 05001");
        l[34] = QStringLiteral("CALLE    5      SUR");
        l[36] = QStringLiteral("12345678901234567890123 a b@c .co");
        l[38] = QStringLiteral("43. Código postal 0500 44.Teléfono1 555 45.Teléfono2 777");
        LectorRut::Campos c = LectorRut::lea(l);
        QMap<QString, QString> m;
        for (const auto &p : c) m.insert(p.first, p.second.toString());
        QCOMPARE(m["TERC_NIT"], QStringLiteral("123"));
        QCOMPARE(m["TERC_DV"], QStringLiteral("4"));
        QCOMPARE(m["TERC_TIPOID"], QStringLiteral("N"));
        QCOMPARE(m["TERC_APELLIDO1"] + "|" + m["TERC_APELLIDO2"] + "|" + m["TERC_NOMBRE1"] + "|" + m["TERC_NOMBRE2"],
                 QStringLiteral("GIL|DIAZ|ANA|MARIA"));
        QCOMPARE(m["PAIS_ID"], QStringLiteral("169"));    // digits between are ignored
        QCOMPARE(m["CIUD_COD"], QStringLiteral("05001"));
        QCOMPARE(m["TERC_DIR"], QStringLiteral("CALLE 5 SUR"));
        QCOMPARE(m["TERC_EMAIL"], QStringLiteral("ab@c.co"));
        QCOMPARE(m["TERC_ZONAPOSTAL"], QStringLiteral("0500"));
        QCOMPARE(m["TERC_TEL"], QStringLiteral("555"));
        QCOMPARE(m["TERC_CEL"], QStringLiteral("777"));

        // Without the telephone markers: no postal zone, no telephone, the mobile from position 9 on.
        l[38] = QStringLiteral("43. Código postal 0500 555");
        // The map still holds the first reading, so the empty checks below pass only if the reader
        // returns these fields empty; leaving them out would keep 0500 and 555. Blanks are removed
        // before counting: the ninth character of "43.Códigopostal0500555" is the last letter of
        // "Código", which is where the mobile starts.
        for (const auto &p : LectorRut::lea(l)) m.insert(p.first, p.second.toString());
        QCOMPARE(m["TERC_ZONAPOSTAL"], QString());
        QCOMPARE(m["TERC_TEL"], QString());
        QCOMPARE(m["TERC_CEL"], QStringLiteral("opostal0500555"));

        l[6] = QStringLiteral("1 2 3 4");
        l[12] = QStringLiteral("Persona jurídica 1");
        QCOMPARE(LectorRut::lea(l).value(0).second.toString(), QString()); // no marker: no NIT, no digit
        // The pairs are read by position here: the NIT comes first and the kind of person third. A
        // line without its marker gives empty values, while a missing line throws, as the next
        // cases show.
        QCOMPARE(LectorRut::lea(l).value(2).second.toString(), QStringLiteral("J"));

        // Too few lines: the message of the first missing line; what came before is kept.
        l[12] = QStringLiteral("Persona 2");
        // Both lengths keep index 36, the e-mail, and lack index 38, so the reader stops at the
        // same field. The fields read so far come back through the second argument, since a throw
        // leaves no return value.
        for (int n : {37, 38}) {
            LectorRut::Campos antes;
            try {
                LectorRut::lea(l.mid(0, n), &antes);
                QFAIL("no error");
            } catch (const AppError &e) {
                QCOMPARE(e.message(), QStringLiteral("Línea fuera de rango"));
            }
            QCOMPARE(antes.last().first, QStringLiteral("TERC_EMAIL"));
        }
        LectorRut::Campos antes;
        try {
            // With 35 lines the last index is 34: the address is read and the e-mail line at 36 is
            // out of range.
            LectorRut::lea(l.mid(0, 35), &antes);
            QFAIL("no error");
        } catch (const AppError &e) {
            QCOMPARE(e.message(), QStringLiteral("Línea fuera de rango"));
        }
        QCOMPARE(antes.last().first, QStringLiteral("TERC_DIR"));
        try {
            // Six lines end at index 5, so not even the NIT line exists; that case has its own
            // message instead of the range one.
            LectorRut::lea(l.mid(0, 6));
            QFAIL("no error");
        } catch (const AppError &e) {
            QCOMPARE(e.message(), QStringLiteral("No se encontró el campo NIT"));
        }
    }

    void importsAPersonAndACompanyFromTheirPdf_data()
    {
        QTest::addColumn<bool>("juridica");
        QTest::newRow("natural person") << false;
        QTest::newRow("legal person") << true;
    }
    void importsAPersonAndACompanyFromTheirPdf()
    {
        QFETCH(bool, juridica);
        const QString pdf = env->root() + (juridica ? "/rut_j.pdf" : "/rut_n.pdf");
        dibuje(pdf, juridica ? persona_juridica() : persona_natural(), juridica ? 37 : 39);

        EdicionTercero n(EdicionTercero::Nuevo);
        n.inicie();
        // The scripted service gives this path to the file prompt that the import opens, so it has
        // to be set before the call.
        dialogs->fileAnswers = {pdf};
        QVERIFY(LectorRut::importe([&n](const QString &c, const QVariant &v) { n.ponga(c, v); }));
        QVERIFY2(dialogs->texts().isEmpty(), qPrintable(dialogs->texts().join("; ")));
        // The text went to a private temporary folder that is gone, not to the application folder.
        QVERIFY(!QFile::exists(env->appDir() + "/rut.txt"));
        if (juridica) {
            QCOMPARE(n.texto("TERC_NIT"), QStringLiteral("901444555"));
            QCOMPARE(n.texto("TERC_DV"), QStringLiteral("1"));
            // The digit drawn in the PDF must agree with the one computed from the NIT, which
            // keeps the sample data consistent with the check digit rule.
            QCOMPARE(n.texto("TERC_DV"), QString::number(Tfdmter::dv("901444555")));
            QCOMPARE(n.texto("TERC_TIPOID"), QStringLiteral("J"));
            QCOMPARE(n.texto("TERC_NOM"), QStringLiteral("SOLUCIONES INDUSTRIALES DEL NORTE S.A.S."));
            // This differs from the 05001 that a new record holds before any import, so it can
            // only have come from the PDF.
            QCOMPARE(n.texto("CIUD_COD"), QStringLiteral("11001"));
            QCOMPARE(n.texto("TERC_CIU"), QStringLiteral("BOGOTA D.C."));
            QCOMPARE(n.texto("TERC_DIR"), QStringLiteral("AV CALLE 26 # 69 - 76 TO 3"));
            QCOMPARE(n.texto("TERC_EMAIL"), QStringLiteral("facturacion@sinorte.example"));
            QCOMPARE(n.texto("TERC_ZONAPOSTAL"), QStringLiteral("111321"));
            QCOMPARE(n.texto("TERC_TEL"), QStringLiteral("6017450000"));
            QCOMPARE(n.texto("TERC_CEL"), QStringLiteral("3157450000"));
        } else {
            QCOMPARE(n.texto("TERC_NIT"), QStringLiteral("1152345679"));
            QCOMPARE(n.texto("TERC_DV"), QString::number(Tfdmter::dv("1152345679")));
            QCOMPARE(n.texto("TERC_TIPOID"), QStringLiteral("N"));
            QCOMPARE(n.texto("TERC_APELLIDO1"), QStringLiteral("RAMÍREZ"));
            QCOMPARE(n.texto("TERC_APELLIDO2"), QStringLiteral("TORRES"));
            QCOMPARE(n.texto("TERC_NOMBRE1"), QStringLiteral("ANA"));
            QCOMPARE(n.texto("TERC_NOMBRE2"), QStringLiteral("LUCÍA"));
            QCOMPARE(n.texto("CIUD_COD"), QStringLiteral("05001"));
            QCOMPARE(n.texto("PAIS_ID"), QStringLiteral("169"));
            QCOMPARE(n.texto("TERC_CIU"), QStringLiteral("MEDELLIN"));
            QCOMPARE(n.texto("TERC_DIR"), QStringLiteral("CL 10 # 20 - 30 AP 401"));
            QCOMPARE(n.texto("TERC_EMAIL"), QStringLiteral("ana.ramirez@correo.example"));
            QCOMPARE(n.texto("TERC_ZONAPOSTAL"), QStringLiteral("050021"));
            QCOMPARE(n.texto("TERC_TEL"), QStringLiteral("6044445566"));
            QCOMPARE(n.texto("TERC_CEL"), QStringLiteral("3001234567"));
        }
        QVERIFY(n.grabe());
        // The environment is shared by both data rows, so each uses its own NIT and exactly one
        // record is expected for it.
        QCOMPARE(fdm->Velmora.scalar("SELECT COUNT(*) FROM TERCEROS WHERE TERC_NIT = ?",
                                     {juridica ? "901444555" : "1152345679"}).toInt(), 1);
        // The full name of a person is put together from its four parts, surnames first; a
        // company's name is checked above as one text.
        if (!juridica)
            QCOMPARE(fdm->Velmora.scalar("SELECT TERC_NOM FROM TERCEROS WHERE TERC_NIT = '1152345679'").toString(),
                     QStringLiteral("RAMÍREZ TORRES ANA LUCÍA"));
    }

    void aPdfThatIsNotARegistryFormChangesNothing()
    {
        EdicionTercero n(EdicionTercero::Nuevo);
        n.inicie();
        // A value typed by hand before the import shows whether a refused file overwrites
        // anything.
        n.ponga("TERC_NOM", "ESCRITO A MANO");
        const QString corto = env->root() + "/factura.pdf";
        dibuje(corto, {{1, "FACTURA ELECTRONICA DE VENTA"}, {2, "Total 100.000"}}, 3);
        const QString largo = env->root() + "/informe.pdf";
        dibuje(largo, {{1, "INFORME DE VENTAS"}}, 45);
        const QString roto = env->root() + "/roto.pdf";
        QFile f(roto);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a pdf at all");
        f.close();

        // The first two files are readable PDFs without the registry's content, while the third
        // cannot be converted at all, hence the two different messages. Each failure must give
        // exactly one message and leave the record as it was.
        for (const QString &pdf : {corto, largo, roto}) {
            dialogs->clear();
            dialogs->fileAnswers = {pdf};
            QVERIFY(!LectorRut::importe([&n](const QString &c, const QVariant &v) { n.ponga(c, v); }));
            QCOMPARE(dialogs->texts().size(), 1);
            QVERIFY2(dialogs->texts().first().contains(pdf == roto ? "No se pudo leer el archivo PDF" : "no es un formulario del RUT"),
                     qPrintable(dialogs->texts().first()));
            QCOMPARE(n.texto("TERC_NOM"), QStringLiteral("ESCRITO A MANO"));
            QCOMPARE(n.texto("TERC_NIT"), QString());
            // The city a new record starts with is still there, so no partly read field got
            // through.
            QCOMPARE(n.texto("CIUD_COD"), QStringLiteral("05001"));
        }
        // Cancelled file prompt: nothing happens.
        dialogs->clear();
        // A null path stands for a cancelled prompt. The import returns false as it does for a bad
        // file, but shows no message.
        dialogs->fileAnswers = {QString()};
        QVERIFY(!LectorRut::importe([&n](const QString &c, const QVariant &v) { n.ponga(c, v); }));
        QVERIFY(dialogs->texts().isEmpty());
        // The program gets an argument list: a path with quotes and blanks is one argument.
        QCOMPARE(LectorRut::argumentos_pdftotext("/a b/\"x\".pdf", "/t/rut.txt").mid(4),
                 (QStringList{"--", "/a b/\"x\".pdf", "/t/rut.txt"}));
    }
};

QTEST_MAIN(TstLeeRut)
#include "tst_leerut.moc"
