// The demo layouts of the assembly and dismantling prints, rendered to a real PDF and read back:
// the product with its batch and warehouse, the assembly's operator, machine, shift, weight and
// remnant, a component with its batch and serial, the totals and the headings of both books' voucher block.

#include "tests/support/entorno.h"
#include "production/imprdesensamble.h"
#include "production/imprensamble.h"

#include <QProcess>
#include <QtTest>

// Both tests follow one path: insert a document with id 9950, load it into its print class, turn
// the PDF into text and look for the stored values in it.
class TstFormatosEnsambles : public QObject, public EntornoDemo
{
    Q_OBJECT

    QString texto_pdf(ImpresionInventario &p, const QString &nombre)
    {
        // The PDF goes under the environment's root, one name per layout, so the two tests do not
        // overwrite each other's output.
        const QString pdf = env->root() + QLatin1Char('/') + nombre + QStringLiteral(".pdf");
        p.cargue();
        p.archivo_pdf = pdf;
        const auto r = p.imprima();
        // A print that fails returns the dialogs' messages as the text; the caller's first search
        // then fails and shows the reason.
        if (r != TrabajoImpresion::Impreso) return QStringLiteral("no impreso: ") + dialogs->texts().join(QLatin1Char('|'));
        QProcess q;
        // The final "-" sends the text to standard output, and -layout keeps columns side by side.
        // If pdftotext cannot start, the text is empty and the first search fails.
        q.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        q.waitForFinished(30000);
        return QString::fromUtf8(q.readAllStandardOutput());
    }

private slots:
    void initTestCase()
    {
        abra_entorno(8, true);
        // Both documents use id 9950 and item 1, so the document type, 15 or 16, is what tells
        // their serial rows apart.
        env->companySql("INSERT INTO SERIALES_DOCUMENTO (TIDO_COD, SEDO_IDDOC, SEDO_ITEM, SEDO_CONS, SEDO_ARTICULO, SEDO_BOD, "
                        "SEDO_SERIAL) VALUES (?, 9950, 1, 1, 'A000002', '01', 'SN-0042')",
                        {15});
        env->companySql("INSERT INTO SERIALES_DOCUMENTO (TIDO_COD, SEDO_IDDOC, SEDO_ITEM, SEDO_CONS, SEDO_ARTICULO, SEDO_BOD, "
                        "SEDO_SERIAL) VALUES (?, 9950, 1, 1, 'A000002', '01', 'SN-0042')",
                        {16});
    }
    void cleanupTestCase() { cierre_entorno(); }

    void assemblyLayout()
    {
        // Operator, machine and shift are stored as the codes 1, 2 and 3; the print has to look up
        // their names, which the test searches for.
        env->companySql("INSERT INTO ENSAMBLES (ENSA_ID, PREF_PRE, ENSA_NUMERO, ENSA_FECHA, ARTI_COD, ENSA_CODBAR, ENSA_DESC, "
                        "ENSA_CANT, ENSA_UNIDAD, ENSA_LOTE, BODE_COD, ENSA_ANULADO, ENSA_OPER, ENSA_MAQUINA, ENSA_TURNO, "
                        "ENSA_CODRETAL, ENSA_CANTRETAL, ENSA_PESO, ENSA_CONC, ENSA_REFER) VALUES (9950, '0000', '000779', "
                        "CURRENT_DATE, 'A000005', 'A000005', 'MESA ARMADA', 3, 'UND', 'LP-7', '01', 'N', 1, 2, 3, 'A000006', "
                        "1.5, 12.5, 'ARMADO DE PRUEBA', 'REF-88')");
        env->companySql("INSERT INTO ENSAMBLES_DETALLE (ENSA_ID, ESDE_ITEM, ARTI_COD, ESDE_CODBAR, BODE_COD, ESDE_CANT, ESDE_COSTO, "
                        "ESDE_TOTAL, ESDE_PESO, ESDE_LOTE) VALUES (9950, 1, 'A000002', 'A000002', '01', 2, 100, 200, 4.25, 'LC-1')");
        ImprEnsamble p(fdm->Velmora, 9950);
        const QString txt = texto_pdf(p, QStringLiteral("ensamble"));
        // Amounts are expected with two decimals, so the stored 1.5 is searched as 1.50. The
        // serial comes from the rows inserted in initTestCase, not from the detail line.
        for (const char *s : {"ENSAMBLE", "000779", "MESA ARMADA", "LP-7", "CARLOS MARIO GIRALDO", "PRENSA HIDRAULICA", "NOCHE",
                              "A000006", "1.50", "12.50", "A000002", "LC-1", "SN-0042", "4.25", "200.00", "ARMADO DE PRUEBA",
                              "REF-88", "Cuenta NIIF"})
            QVERIFY2(txt.contains(QString::fromUtf8(s)), qPrintable(QString::fromUtf8(s) + QStringLiteral("\n") + txt));
    }

    void dismantlingLayout()
    {
        env->companySql("INSERT INTO DESENSAMBLES (DESE_ID, PREF_PRE, DESE_NUMERO, DESE_FECHA, ARTI_COD, DESE_CODBAR, DESE_CANT, "
                        "DESE_UNIDAD, DESE_LOTE, BODE_COD, DESE_ANULADO, DESE_CONC) VALUES (9950, '0000', '000902', CURRENT_DATE, "
                        "'A000005', 'A000005', 2, 'UND', 'LD-3', '01', 'N', 'DESARME DE PRUEBA')");
        // The line's total is 4 x 50 = 200 and its consumption 8. Their sum, 208.00, is stored
        // nowhere in these rows, so finding it shows that the print adds them up.
        env->companySql("INSERT INTO DESENSAMBLES_DETALLE (DESE_ID, DESE_ITEM, ARTI_COD, DEDE_CODBAR, BODE_COD, DEDE_CANT, "
                        "DEDE_COSTO, DEDE_TOTAL, DEDE_CONSUMO, DEDE_LOTE) VALUES (9950, 1, 'A000002', 'A000002', '01', 4, 50, 200, "
                        "8, 'LD-3')");
        ImprDesensamble p(fdm->Velmora, 9950);
        const QString txt = texto_pdf(p, QStringLiteral("desensamble"));
        for (const char *s : {"DESENSAMBLE", "000902", "LD-3", "A000005", "A000002", "SN-0042", "200.00", "208.00", "8.00",
                              "DESARME DE PRUEBA", "Cuenta NIIF"})
            QVERIFY2(txt.contains(QString::fromUtf8(s)), qPrintable(QString::fromUtf8(s) + QStringLiteral("\n") + txt));
    }
};

QTEST_MAIN(TstFormatosEnsambles)
#include "tst_formatosensambles.moc"
