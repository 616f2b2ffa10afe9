// The opening of a sales return's credit note on the demo returns, with a provider path the test
// registers: the gate (void, automatic sending off, coded or undoing a remission, due), the
// numbering row (own row by integers and only with its user, else the invoice's type-31 row
// without its representation flag), the representation rebuilt and stored only when configured,
// and a path fault that stores nothing and lets the next opening send.

#include "tests/support/entorno.h"
#include "einvoice/devolucionfe.h"
#include "einvoice/enviofe.h"
#include "invoicing/dmfact.h"

#include <QtTest>

namespace {
struct Registro
{
    QStringList llamadas;
    bool lanzar = false;
    QString codigo = QStringLiteral("CUDE-DE-PRUEBA");
};
Registro &registro()
{
    static Registro r;
    return r;
}
class CaminoPrueba : public ProveedorFE
{
public:
    using ProveedorFE::ProveedorFE;
    void enviar(DocumentoFE &doc) override
    {
        registro().llamadas << clave() + QLatin1Char(':') + doc.token_empresa;
        if (registro().lanzar) throw DbError(QStringLiteral("conexión perdida con el proveedor"));
        guarde_codigo(doc, registro().codigo);
    }
};
const qint64 kNp = 3301;     // demo return NP000001 of PLEMSI's numbering
const qint64 kRemision = 33001; // demo return DV000001 undoing remission RM0000001
} // namespace

class TstEnvioDevolucion : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmfact> fact;

    QVariant uno(const QString &s, const QVariantList &p = {}) { return dm->Velmora.scalar(s, p); }
    void facturas(const char *clave, const char *valor)
    {
        configure(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"), QString::fromLatin1(clave), QString::fromLatin1(valor));
    }
    // One opening as the print form does it, with a render that writes a small PDF.
    ResultadoFE abra(qint64 id, int *renders = nullptr)
    {
        DevolucionFE::Opciones o;
        o.representacion = [renders](const QString &pdf) {
            if (renders) ++*renders;
            QFile f(pdf);
            if (!f.open(QIODevice::WriteOnly)) return false;
            f.write("%PDF-1.4 prueba");
            return true;
        };
        return DevolucionFE::envie(QString::number(id), o);
    }
    QString cude(qint64 id) { return uno(QStringLiteral("SELECT DEVT_NRONCE FROM DEVOLUCIONES_VENTAS WHERE DEVT_ID = ?"), {id}).toString(); }

private slots:
    void initTestCase()
    {
        for (const char *k : {"PLEMSI", "DATAICO"})
            ProveedorFE::registrar(QString::fromLatin1(k), [k](const FamiliaFE &f) {
                return std::make_unique<CaminoPrueba>(f, QString::fromLatin1(k));
            });
    }
    void init()
    {
        abra_entorno(10, true);
        fact = std::make_unique<Tfdmfact>();
        registro() = Registro();
        limpie_dialogos();
        facturas("ENVIAR FACTURA ELECTRONICA AUTOMATICAMENTE AL GRABAR", "SI");
        // The returned invoices were sent: a return waits for its invoice's code.
        sql(QStringLiteral("UPDATE FACTURAS SET FACT_CUFE = ? WHERE FACT_ID IN (SELECT DEVT_FACTID FROM DEVOLUCIONES_VENTAS)"),
            {QStringLiteral("5e1f").repeated(24)});
    }
    void cleanup()
    {
        fact.reset();
        cierre_entorno();
    }

    // The credit note's dispatch: the library only with both tokens, the hand-offs not for a
    // return of a remission, no contingency on any path.
    void despacho_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<bool>("tokens");
        QTest::addColumn<bool>("remision");
        QTest::addColumn<QString>("camino"); // "-": none
        QTest::newRow("libreria con tokens") << "" << true << false << "";
        QTest::newRow("clave desconocida con tokens") << "HKA" << true << false << "HKA";
        QTest::newRow("libreria sin tokens") << "" << false << false << "-";
        QTest::newRow("texto") << "SI" << false << false << "SI";
        QTest::newRow("texto de remision") << "SI" << false << true << "-";
        QTest::newRow("carvajal de remision") << "CARVAJAL" << true << true << "-";
        QTest::newRow("carvajal") << "CARVAJAL" << false << false << "CARVAJAL";
        QTest::newRow("plemsi de remision") << "PLEMSI" << false << true << "PLEMSI";
        QTest::newRow("factura1 en contingencia") << "FACTURA1" << false << false << "FACTURA1";
    }
    void despacho()
    {
        QFETCH(QString, clave);
        QFETCH(bool, tokens);
        QFETCH(bool, remision);
        QFETCH(QString, camino);
        ContextoFE c;
        c.proveedor = clave;
        c.token_empresa = c.token_clave = tokens ? QStringLiteral("t") : QString();
        c.contingencia = QStringLiteral("S");
        c.de_remision = remision;
        const auto k = TEnvioFE::camino(FamiliaFE::devoluciones(), c);
        QCOMPARE(k ? *k : QStringLiteral("-"), camino);
    }

    void compuerta_data()
    {
        QTest::addColumn<QString>("anulado");
        QTest::addColumn<QString>("automatico");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<int>("estado");
        QTest::addColumn<int>("envios");
        QTest::addColumn<QString>("factura"); // the invoice's code, "-" the demo's; "sinref" sent without reference
        QTest::newRow("anulada: solo correo") << "S" << "SI" << "" << kNp << int(ResultadoFE::SinEnvio) << 0 << "-";
        QTest::newRow("envio automatico apagado") << "N" << "NO" << "" << kNp << int(ResultadoFE::SinEnvio) << 0 << "-";
        QTest::newRow("ya codificada") << "N" << "SI" << "CUDE-ANTERIOR" << kNp << int(ResultadoFE::YaCodificado) << 0 << "-";
        QTest::newRow("deshace una remision") << "N" << "SI" << "" << kRemision << int(ResultadoFE::SinEnvio) << 0 << "-";
        QTest::newRow("se envia") << "N" << "SI" << "" << kNp << int(ResultadoFE::Aceptado) << 1 << "-";
        QTest::newRow("factura sin codigo: espera") << "N" << "SI" << "" << kNp << int(ResultadoFE::SinEnvio) << 0 << "";
        QTest::newRow("sin referencia a la factura") << "N" << "SI" << "" << kNp << int(ResultadoFE::Aceptado) << 1 << "sinref";
    }
    // The gate: what an opening sends, in the order the tests are made.
    void compuerta()
    {
        QFETCH(QString, anulado);
        QFETCH(QString, automatico);
        QFETCH(QString, codigo);
        QFETCH(qint64, id);
        QFETCH(int, estado);
        QFETCH(int, envios);
        QFETCH(QString, factura);
        facturas("ENVIAR FACTURA ELECTRONICA AUTOMATICAMENTE AL GRABAR", automatico.toLatin1().constData());
        if (factura != QLatin1String("-"))
            sql(QStringLiteral("UPDATE FACTURAS SET FACT_CUFE = NULL WHERE FACT_ID = (SELECT DEVT_FACTID FROM DEVOLUCIONES_VENTAS WHERE "
                               "DEVT_ID = ?)"),
                {id});
        if (factura == QLatin1String("sinref"))
            sql(QStringLiteral("UPDATE DEVOLUCIONES_VENTAS SET DEVT_NOREFDIAN = 'S' WHERE DEVT_ID = ?"), {id});
        // The remission's return goes by a numbering of its own that would send it.
        sql(QStringLiteral("INSERT INTO AUTORIZACIONES (TIDO_COD, PREF_PRE, AUTO_NUMERO, AUTO_INICIAL, AUTO_FINAL, AUTO_ARCHFE, "
                           "AUTO_TOKENEMP) VALUES (33, 'DV', 'R-DV', '1', '9999', 'PLEMSI', 'usuario-dv')"));
        sql(QStringLiteral("UPDATE DEVOLUCIONES_VENTAS SET DEVT_ANULADO = ?, DEVT_NRONCE = ? WHERE DEVT_ID = ?"),
            {anulado, codigo.isEmpty() ? QVariant() : QVariant(codigo), id});
        const ResultadoFE r = abra(id);
        QCOMPARE(int(r.estado), estado);
        QCOMPARE(registro().llamadas.size(), envios);
        QCOMPARE(cude(id), envios ? registro().codigo : codigo);
        // Held back for its invoice: told once, naming the invoice and what to do.
        const QStringList avisos = dialogs->texts();
        if (factura.isEmpty()) {
            QCOMPARE(avisos.size(), 1);
            QVERIFY2(avisos.first().contains(QStringLiteral("la factura PL000101 a la que se refiere aún no tiene su código único (CUFE). "
                                                            "Envíe primero esa factura")),
                     qPrintable(avisos.first()));
            QCOMPARE(r.motivo, avisos.first());
        } else if (automatico == QLatin1String("SI")) {
            QVERIFY2(r.motivo.isEmpty(), qPrintable(r.motivo));
        }
    }

    // A coded note, or one undoing a remission, rebuilds its representation when its own row
    // asks for it; it is stored only with the setting, and only once.
    void reconstruccion()
    {
        sql(QStringLiteral("UPDATE AUTORIZACIONES SET AUTO_REPGRA = 'S' WHERE TIDO_COD = 33 AND PREF_PRE = 'NP'"));
        sql(QStringLiteral("UPDATE DEVOLUCIONES_VENTAS SET DEVT_NRONCE = 'CUDE-ANTERIOR' WHERE DEVT_ID = ?"), {kNp});
        const QString archivo = env->appDir() + QStringLiteral("/Devolucion No NP000001.PDF");
        int renders = 0;
        QCOMPARE(abra(kNp, &renders).estado, ResultadoFE::YaCodificado);
        QCOMPARE(renders, 1);
        QVERIFY(QFile::exists(archivo));
        QVERIFY(uno(QStringLiteral("SELECT DEVT_REPGRA FROM DEVOLUCIONES_VENTAS WHERE DEVT_ID = ?"), {kNp}).isNull());

        facturas("GUARDAR REPRESENTACION GRAFICA EN BASE DE DATOS", "SI");
        QCOMPARE(abra(kNp, &renders).estado, ResultadoFE::YaCodificado);
        QCOMPARE(renders, 2);
        QVERIFY(uno(QStringLiteral("SELECT DEVT_REPGRA FROM DEVOLUCIONES_VENTAS WHERE DEVT_ID = ?"), {kNp}).toByteArray().startsWith("%PDF"));
        abra(kNp, &renders);
        QCOMPARE(renders, 2); // stored: not rendered again
        QVERIFY(registro().llamadas.isEmpty());

        // The return of a remission: nothing sent, its representation rebuilt from its own row.
        sql(QStringLiteral("INSERT INTO AUTORIZACIONES (TIDO_COD, PREF_PRE, AUTO_NUMERO, AUTO_INICIAL, AUTO_FINAL, AUTO_ARCHFE, "
                           "AUTO_TOKENEMP, AUTO_REPGRA) VALUES (33, 'DV', 'R-DV', '1', '9999', 'PLEMSI', 'usuario-dv', 'S')"));
        QCOMPARE(abra(kRemision, &renders).estado, ResultadoFE::SinEnvio);
        QCOMPARE(renders, 3);
        QVERIFY(registro().llamadas.isEmpty());
        QVERIFY(!uno(QStringLiteral("SELECT DEVT_REPGRA FROM DEVOLUCIONES_VENTAS WHERE DEVT_ID = ?"), {kRemision}).isNull());
    }

    // The numbering: the own row by integers for type 33 and only with its user; else the
    // invoice's numbering of type 31 by integers, never with its representation flag.
    void numeracion()
    {
        sql(QStringLiteral("INSERT INTO DEVOLUCIONES_VENTAS (DEVT_ID, PREF_PRE, DEVT_NUMERO, DEVT_FECHA, TERC_NIT, DEVT_TOTAL, "
                           "DEVT_ANULADO, DEVT_FACTURA) VALUES (3390, 'NZ', '00001234', '2026-12-05', '900555111', 1000, 'N', "
                           "'FZ00000077')"));
        sql(QStringLiteral("INSERT INTO AUTORIZACIONES (TIDO_COD, PREF_PRE, AUTO_NUMERO, AUTO_INICIAL, AUTO_FINAL, AUTO_ARCHFE, "
                           "AUTO_TOKENEMP, AUTO_REPGRA) VALUES (33, 'NZ', 'R-NZ', '1', '9999', 'PLEMSI', 'usuario-nc', 'N')"));
        // The invoice's numbering: its range as text would not hold 00000077 ('1' > '0').
        sql(QStringLiteral("INSERT INTO AUTORIZACIONES (TIDO_COD, PREF_PRE, AUTO_NUMERO, AUTO_INICIAL, AUTO_FINAL, AUTO_ARCHFE, "
                           "AUTO_TOKENEMP, AUTO_REPGRA) VALUES (31, 'FZ', 'R-FZ77', '50', '100', 'DATAICO', 'usuario-fz', 'S')"));
        // A type-33 row of the invoice's prefix is not the invoice's numbering.
        sql(QStringLiteral("INSERT INTO AUTORIZACIONES (TIDO_COD, PREF_PRE, AUTO_NUMERO, AUTO_INICIAL, AUTO_FINAL, AUTO_ARCHFE, "
                           "AUTO_TOKENEMP) VALUES (33, 'FZ', 'R-FZ33', '1', '100', 'PLEMSI', 'usuario-fz33')"));
        const auto contexto = [&] {
            ContextoFE c;
            c.id = QStringLiteral("3390");
            c.representacion = [](const QString &) { return false; };
            TEnvioFE e(FamiliaFE::devoluciones());
            e.abra(c);
            return c;
        };
        ContextoFE c = contexto();
        QCOMPARE(c.proveedor, QStringLiteral("PLEMSI"));
        QCOMPARE(c.token_empresa, QStringLiteral("usuario-nc"));
        QCOMPARE(registro().llamadas, QStringList{QStringLiteral("PLEMSI:usuario-nc")});

        // An own row without its user counts as not found: the invoice's numbering.
        sql(QStringLiteral("UPDATE AUTORIZACIONES SET AUTO_TOKENEMP = '', AUTO_REPGRA = 'S' WHERE AUTO_NUMERO = 'R-NZ'"));
        sql(QStringLiteral("UPDATE DEVOLUCIONES_VENTAS SET DEVT_NRONCE = NULL WHERE DEVT_ID = 3390"));
        c = contexto();
        QCOMPARE(c.proveedor, QStringLiteral("DATAICO"));
        QCOMPARE(c.token_empresa, QStringLiteral("usuario-fz"));
        QCOMPARE(c.rep_grafica, QString()); // the invoice's flag is not the note's
        QCOMPARE(registro().llamadas.last(), QStringLiteral("DATAICO:usuario-fz"));

        // A number out of the own range and an invoice out of every range: nothing found, nothing sent.
        sql(QStringLiteral("UPDATE AUTORIZACIONES SET AUTO_TOKENEMP = 'usuario-nc', AUTO_FINAL = '1233' WHERE AUTO_NUMERO = 'R-NZ'"));
        sql(QStringLiteral("UPDATE DEVOLUCIONES_VENTAS SET DEVT_NRONCE = NULL, DEVT_FACTURA = 'FZ00000177' WHERE DEVT_ID = 3390"));
        const int antes = registro().llamadas.size();
        c = contexto();
        QCOMPARE(c.proveedor, QString());
        QCOMPARE(registro().llamadas.size(), antes);
        QVERIFY(dialogs->texts().isEmpty());
    }

    // A path fault stores nothing and says why; the next opening sends again and stores once.
    void fallaDelCamino()
    {
        registro().lanzar = true;
        const ResultadoFE r = abra(kNp);
        QCOMPARE(r.estado, ResultadoFE::Error);
        QVERIFY(cude(kNp).isEmpty());
        QVERIFY(dialogs->texts().join(QString()).contains(QStringLiteral("conexión perdida")));
        registro().lanzar = false;
        limpie_dialogos();
        // The fault left the outcome unknown: the registered path has no state query, so the
        // user is asked before it is sent again.
        dialogs->answers << DialogService::Yes;
        QCOMPARE(abra(kNp).estado, ResultadoFE::Aceptado);
        QCOMPARE(registro().llamadas.size(), 2);
        QCOMPARE(cude(kNp), registro().codigo);
        QCOMPARE(abra(kNp).estado, ResultadoFE::YaCodificado);
        QCOMPARE(registro().llamadas.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TstEnvioDevolucion)
#include "tst_enviodevolucion.moc"
