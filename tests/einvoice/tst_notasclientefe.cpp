// The customer debit (41) and credit (42) notes opened as their print form opens them
// (ImprCartera::abra): the provider row chosen (own numbering with its user, else the modified
// invoice's), the dispatch by key, the PLEMSI request on an HTTPS stand-in, the stand-in provider
// library, the "SI" hand-off folder and OpenSSH's sshd for CARVAJAL; the code stored once and
// printed, the faults that store nothing, and another workstation's send never repeated.

#include "tests/einvoice/proveedoresweb.h"
#include "tests/support/servidorsftp.h"
#include "tests/support/capturaimpresion.h"
#include "einvoice/bibliotecafe.h"
#include "einvoice/caminobiblioteca.h"
#include "einvoice/caminocarvajal.h"
#include "platform/fbquery.h"
#include "receivables/imprcartera.h"

using namespace proveedoresweb;
Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {
const QString kCude = QStringLiteral("d0e1a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e");
const QByteArray kAceptada = "{\"success\":true,\"cude\":\"" + kCude.toLatin1() + "\",\"QRStr\":\"x\"}";
constexpr qint64 kDebito = 79401;   // ND 090001: its own numbering goes to PLEMSI
constexpr qint64 kTexto = 79404;    // ND 090004: "SI"
constexpr qint64 kLibreria = 79405; // NC 090003: the provider library
constexpr qint64 kCarvajal = 79406; // NC 090004: CARVAJAL
using D = ImprCartera::Documento;
} // namespace

class TstNotasClienteFE : public QObject
{
    Q_OBJECT
    Fixtura x;
    QTemporaryDir guion;
    QString m_nombre; // the demo customer's name

    QString log() const
    {
        QFile f(ExchangeLog::path(FamiliaFE::notas_debito().archivo_log()));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    static bool debito(qint64 id) { return id == kDebito || id == kTexto; }
    QString codigo(qint64 id) const
    {
        return fdm->Velmora
            .scalar(debito(id) ? QStringLiteral("SELECT NDCL_NRONDE FROM NOTAS_DEBITO_CLIENTES WHERE NDCL_ID = ?")
                               : QStringLiteral("SELECT NCCL_NRONCE FROM NOTAS_CREDITO_CLIENTES WHERE NCCL_ID = ?"),
                    {id})
            .toString();
    }
    QString cufe_factura(qint64 id) const
    {
        return fdm->Velmora
            .scalar(debito(id) ? QStringLiteral("SELECT NDCL_CUFE FROM NOTAS_DEBITO_CLIENTES WHERE NDCL_ID = ?")
                               : QStringLiteral("SELECT NCCL_CUFE FROM NOTAS_CREDITO_CLIENTES WHERE NCCL_ID = ?"),
                    {id})
            .toString();
    }
    // The opening of the note's print form; `impreso` gets the code its print would show.
    ResultadoFE abra(qint64 id, QString *impreso = nullptr)
    {
        ImprCartera p(fdm->Velmora, debito(id) ? D::NotaDebito : D::NotaCredito, id);
        const ResultadoFE r = p.abra();
        if (impreso) *impreso = p.codigo();
        return r;
    }
    // A send cut short between the provider's answer and the store: the store of the note's
    // code fails (as a workstation killed there stores nothing) and the claim stays behind.
    void corte(bool activo)
    {
        x.e.sql(activo ? "ALTER SEQUENCE G_PRUEBA_CORTE RESTART WITH 10" : "ALTER SEQUENCE G_PRUEBA_CORTE RESTART WITH 0");
    }
    void abra_cortada(qint64 id)
    {
        corte(true);
        const ResultadoFE r = abra(id);
        corte(false);
        QCOMPARE(r.estado, ResultadoFE::Error);
        QCOMPARE(codigo(id), QString());
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM ENVIOS_FE WHERE ENFE_DOCID = ?"), {id}).toInt(), 1);
        x.e.limpie_dialogos();
    }
    QString textos() const { return x.e.dialogs->texts().join(QLatin1Char('\n')); }
    // CARVAJAL by SFTP to the server's test folder, the file written in `entrega`.
    void configure_carvajal(const testservers::TestSftpServer &sftp, const QString &entrega, const QString &prueba)
    {
        x.e.configure("FACTURACION", "FACTURAS", "UBICACION DEL ARCHIVO DE TEXTO PARA FACTURA ELECTRONICA", entrega);
        x.e.env->setSetting(CaminoCarvajalFE::clave_ajuste(QStringLiteral("Host")), QStringLiteral("127.0.0.1:%1").arg(sftp.port()));
        x.e.env->setSetting(CaminoCarvajalFE::clave_ajuste(QStringLiteral("Usuario")), testservers::TestSftpServer::usuario());
        x.e.env->setSetting(CaminoCarvajalFE::clave_ajuste(QStringLiteral("LlavePrivada")), sftp.keyFile());
        x.e.env->setSetting(CaminoCarvajalFE::clave_ajuste(QStringLiteral("CarpetaEntrada")), QFileInfo(prueba).path() + QStringLiteral("/PRODUCCION"));
        x.e.env->setSetting(CaminoCarvajalFE::clave_ajuste(QStringLiteral("CarpetaPrueba")), prueba);
        x.e.env->setSetting(CaminoCarvajalFE::clave_ajuste(QStringLiteral("HuellaServidor")), sftp.hostKey());
        x.e.configure("FACTURACION", "FACTURAS", "HABILITAR MODO DEBUG ENVIO FACTURA ELECTRONICA", "SI");
    }

    QList<QJsonObject> llamadas() const
    {
        QList<QJsonObject> l;
        QFile f(guion.filePath(QStringLiteral("llamadas.jsonl")));
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray &linea : f.readAll().split('\n'))
                if (!linea.trimmed().isEmpty()) l << QJsonDocument::fromJson(linea).object();
        return l;
    }

private slots:
    void initTestCase()
    {
        x.abra(QStringLiteral("PL"), QStringLiteral("PLEMSI"));
        m_nombre = fdm->Velmora.scalar(QStringLiteral("SELECT TERC_NOM FROM TERCEROS WHERE TERC_NIT = '900555111'")).toString();
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_URL = ? WHERE TIDO_COD = 41 AND PREF_PRE = 'ND' AND AUTO_ARCHFE = 'PLEMSI'",
                {x.server->url(QStringLiteral("/"))});
        x.e.env->setSetting(BibliotecaFE::claveAjuste(),
                            QFileInfo(QStringLiteral(VELMORA_BINARY)).path() + QStringLiteral("/libvelmora-fe-standin.so"));
        qputenv("VELMORA_FE_GUION", guion.path().toLocal8Bit());
        x.e.sql("CREATE SEQUENCE G_PRUEBA_CORTE");
        x.e.sql("CREATE EXCEPTION E_PRUEBA_CORTE 'La estacion termino antes de guardar el codigo'");
        x.e.sql("CREATE TRIGGER T_PRUEBA_CORTE_ND FOR NOTAS_DEBITO_CLIENTES BEFORE UPDATE AS BEGIN IF (GEN_ID(G_PRUEBA_CORTE, 0) > 0 "
                "AND NEW.NDCL_NRONDE IS DISTINCT FROM OLD.NDCL_NRONDE) THEN EXCEPTION E_PRUEBA_CORTE; END");
        x.e.sql("CREATE TRIGGER T_PRUEBA_CORTE_NC FOR NOTAS_CREDITO_CLIENTES BEFORE UPDATE AS BEGIN IF (GEN_ID(G_PRUEBA_CORTE, 0) > 0 "
                "AND NEW.NCCL_NRONCE IS DISTINCT FROM OLD.NCCL_NRONCE) THEN EXCEPTION E_PRUEBA_CORTE; END");
        x.e.sql("GRANT USAGE ON SEQUENCE G_PRUEBA_CORTE TO PUBLIC");
        x.e.sql("GRANT USAGE ON EXCEPTION E_PRUEBA_CORTE TO PUBLIC");
    }
    void cleanupTestCase()
    {
        qunsetenv("VELMORA_FE_GUION");
        QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/1")).removeRecursively();
        x.cierre();
    }
    void init()
    {
        // What the cases change, back to the demo's.
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_TOKENEMP = 'demo-cuenta-plemsi', AUTO_ARCHFE = 'PLEMSI', AUTO_INICIAL = '090001', "
                "AUTO_FINAL = '090001' WHERE TIDO_COD = 41 AND AUTO_NUMERO = '18764000000041'");
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_TOKENEMP = 'demo-usuario-libreria', AUTO_ARCHFE = '' WHERE TIDO_COD = 42 AND "
                "AUTO_NUMERO = '18764000000043'");
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_FINAL = '5000', AUTO_ARCHFE = '', AUTO_URL = 'https://127.0.0.1/demo-proveedor' "
                "WHERE TIDO_COD = 31 AND PREF_PRE = 'FE'");
        x.e.sql("DELETE FROM AUTORIZACIONES WHERE AUTO_NUMERO = 'DECOY'");
        x.e.sql("UPDATE NOTAS_DEBITO_CLIENTES SET NDCL_ANULADO = 'N', NDCL_FACTELE = 'FE00090001', NDCL_DTOMONTO = 0, NDCL_DTOPORC = 0 "
                "WHERE NDCL_ID = 79401");
        x.e.sql("UPDATE NOTAS_DEBITO_CLIENTES SET NDCL_IVAPORC = 19, NDCL_IVAMONTO = 1900 WHERE NDCL_ID = 79404");
        x.e.sql("UPDATE NOTAS_CREDITO_CLIENTES SET NCCL_DTOMONTO = 0, NCCL_DTOPORC = 0");
        // The notes' invoices were sent: a note waits for its invoice's code.
        x.e.sql("UPDATE FACTURAS SET FACT_CUFE = ? WHERE FACT_ID IN (79001, 79002) AND COALESCE(TRIM(FACT_CUFE), '') = ''",
                {QStringLiteral("c0de").repeated(24)});
        x.e.sql("UPDATE NOTAS_DEBITO_CLIENTES SET NDCL_SINREF = 'N' WHERE NDCL_ID = 79401");
        x.e.sql("UPDATE TERCEROS SET TERC_NOM = ? WHERE TERC_NIT = '900555111'", {m_nombre});
        x.e.limpie_dialogos();
        x.server->clearRequests();
        x.server->answer(201, kAceptada);
        x.e.sql("UPDATE NOTAS_DEBITO_CLIENTES SET NDCL_NRONDE = NULL, NDCL_CUFE = NULL WHERE NDCL_ID <> 79403");
        x.e.sql("UPDATE NOTAS_CREDITO_CLIENTES SET NCCL_NRONCE = NULL, NCCL_CUFE = NULL WHERE NCCL_ID <> 79402");
        x.e.sql("DELETE FROM ENVIOS_FE");
        x.e.env->setSetting(CaminoCarvajalFE::clave_ajuste(QStringLiteral("CarpetaPrueba")), QString());
        QFile::remove(guion.filePath(QStringLiteral("llamadas.jsonl")));
        QFile::remove(guion.filePath(QStringLiteral("respuesta.txt")));
    }

    // The dispatch: a key with a path of its own needs no user; any other key (empty, lower
    // case, one without a note path) is the provider library, which needs both user and password.
    void camino_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("clave_usuario");
        QTest::addColumn<std::optional<QString>>("camino");
        const std::optional<QString> ninguno;
        const QString v;
        QTest::newRow("PLEMSI sin usuario") << QStringLiteral("PLEMSI") << v << v << std::optional<QString>(QStringLiteral("PLEMSI"));
        QTest::newRow("SI sin usuario") << QStringLiteral("SI") << v << v << std::optional<QString>(QStringLiteral("SI"));
        QTest::newRow("CARVAJAL sin usuario") << QStringLiteral("CARVAJAL") << v << v << std::optional<QString>(QStringLiteral("CARVAJAL"));
        QTest::newRow("vacia con ambos") << v << QStringLiteral("u") << QStringLiteral("p") << std::optional<QString>(QString());
        QTest::newRow("vacia sin clave") << v << QStringLiteral("u") << v << ninguno;
        QTest::newRow("YABI con ambos") << QStringLiteral("YABI") << QStringLiteral("u") << QStringLiteral("p") << std::optional<QString>(QStringLiteral("YABI"));
        QTest::newRow("YABI sin usuario") << QStringLiteral("YABI") << v << QStringLiteral("p") << ninguno;
        QTest::newRow("minusculas con ambos") << QStringLiteral("plemsi") << QStringLiteral("u") << QStringLiteral("p") << std::optional<QString>(QStringLiteral("plemsi"));
        QTest::newRow("minusculas sin ambos") << QStringLiteral("plemsi") << v << v << ninguno;
    }
    void camino()
    {
        QFETCH(QString, clave);
        QFETCH(QString, usuario);
        QFETCH(QString, clave_usuario);
        QFETCH(std::optional<QString>, camino);
        for (const FamiliaFE *f : {&FamiliaFE::notas_debito(), &FamiliaFE::notas_credito()}) {
            ContextoFE c;
            c.proveedor = clave;
            c.token_empresa = usuario;
            c.token_clave = clave_usuario;
            const std::optional<QString> k = TEnvioFE::camino(*f, c);
            QCOMPARE(k, camino);
            if (k) QCOMPARE(TEnvioFE::es_biblioteca(*f, *k), clave.isEmpty() || clave == QLatin1String("YABI") || clave == QLatin1String("plemsi"));
        }
    }

    // The gate and the provider row of a debit note: void or coded sends nothing; the own row
    // counts only with its user, else the modified invoice's row of type 31 (never another type's
    // row of the same prefix); without either nothing is sent and nothing shown.
    void fila_data()
    {
        QTest::addColumn<QString>("preparacion");
        QTest::addColumn<int>("estado");
        QTest::addColumn<int>("peticiones");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("propia con usuario") << QString() << int(ResultadoFE::Aceptado) << 1 << QString();
        QTest::newRow("anulada") << QStringLiteral("UPDATE NOTAS_DEBITO_CLIENTES SET NDCL_ANULADO = 'S' WHERE NDCL_ID = 79401") << int(ResultadoFE::SinEnvio) << 0 << QString();
        QTest::newRow("codificada") << "UPDATE NOTAS_DEBITO_CLIENTES SET NDCL_NRONDE = '" + kCude + "' WHERE NDCL_ID = 79401"
                                    << int(ResultadoFE::YaCodificado) << 0 << QString();
        QTest::newRow("propia sin usuario: la de la factura")
            << QStringLiteral("UPDATE AUTORIZACIONES SET AUTO_TOKENEMP = '', AUTO_ARCHFE = 'SI' WHERE TIDO_COD = 41 AND AUTO_NUMERO = '18764000000041'")
            << int(ResultadoFE::Aceptado) << 1 << QString();
        QTest::newRow("sin fila y sin factura")
            << QStringLiteral("UPDATE AUTORIZACIONES SET AUTO_INICIAL = '1', AUTO_FINAL = '2' WHERE TIDO_COD = 41 AND AUTO_NUMERO = '18764000000041'; "
                              "UPDATE NOTAS_DEBITO_CLIENTES SET NDCL_FACTELE = NULL WHERE NDCL_ID = 79401")
            << int(ResultadoFE::SinCamino) << 0 << QString();
        // The invoice not sent yet: the note waits, and says for which; marked to go without
        // reference to it, it goes.
        QTest::newRow("factura sin codigo: espera")
            << QStringLiteral("UPDATE FACTURAS SET FACT_CUFE = NULL WHERE FACT_ID = 79001") << int(ResultadoFE::SinEnvio) << 0
            << QStringLiteral("Nota débito electrónica ND90001 no se envió: la factura FE00090001 a la que se refiere aún no tiene su "
                              "código único (CUFE).");
        QTest::newRow("factura sin codigo, nota sin referencia")
            << QStringLiteral("UPDATE FACTURAS SET FACT_CUFE = NULL WHERE FACT_ID = 79001; "
                              "UPDATE NOTAS_DEBITO_CLIENTES SET NDCL_SINREF = 'S' WHERE NDCL_ID = 79401")
            << int(ResultadoFE::Aceptado) << 1 << QString();
    }
    void fila()
    {
        QFETCH(QString, preparacion);
        QFETCH(int, estado);
        QFETCH(int, peticiones);
        QFETCH(QString, aviso);
        // The invoice's numbering goes to PLEMSI too; a row of the same prefix under another type
        // names CARVAJAL, which must never be chosen.
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_FINAL = '99999999', AUTO_ARCHFE = 'PLEMSI', AUTO_URL = ? WHERE TIDO_COD = 31 AND PREF_PRE = 'FE'",
                {x.server->url(QStringLiteral("/"))});
        x.e.sql("INSERT INTO AUTORIZACIONES (TIDO_COD, PREF_PRE, AUTO_NUMERO, AUTO_INICIAL, AUTO_FINAL, AUTO_ARCHFE, AUTO_TOKENEMP) "
                "VALUES (33, 'FE', 'DECOY', '1', '99999999', 'CARVAJAL', 'x')");
        for (const QString &s : preparacion.split(QStringLiteral("; "), Qt::SkipEmptyParts)) x.e.sql(s);
        QString impreso;
        const ResultadoFE r = abra(kDebito, &impreso);
        QVERIFY2(int(r.estado) == estado, qPrintable(r.texto + QLatin1Char(' ') + x.e.dialogs->texts().join(QLatin1Char('|'))));
        QCOMPARE(x.server->requests().size(), peticiones);
        if (estado == ResultadoFE::SinCamino || estado == ResultadoFE::SinEnvio)
            QCOMPARE(x.e.dialogs->texts(), aviso.isEmpty() ? QStringList() : QStringList{r.motivo});
        QVERIFY2(aviso.isEmpty() ? r.motivo.isEmpty() : r.motivo.contains(aviso), qPrintable(r.motivo));
        if (peticiones) {
            QCOMPARE(x.server->requests().value(0).requestLine, QStringLiteral("POST /billing/debit HTTP/1.1"));
            QCOMPARE(impreso, kCude);
        }
    }

    // PLEMSI: the note at its resource with one bearer line, its free texts escaped, its totals
    // with the discount taken off; the CUDE stored and printed; a second opening sends nothing.
    void plemsi_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("linea");
        QTest::newRow("debito") << kDebito << QStringLiteral("POST /billing/debit HTTP/1.1");
        QTest::newRow("credito") << kLibreria << QStringLiteral("POST /billing/credit HTTP/1.1");
    }
    void plemsi()
    {
        QFETCH(qint64, id);
        QFETCH(QString, linea);
        const QString nombre = QStringLiteral("Ferretería \"El <Tornillo> & Cía\"\nLtda");
        x.e.sql("UPDATE TERCEROS SET TERC_NOM = ? WHERE TERC_NIT = '900555111'", {nombre});
        x.e.sql("UPDATE NOTAS_DEBITO_CLIENTES SET NDCL_DTOMONTO = 1000, NDCL_DTOPORC = 10 WHERE NDCL_ID = ?", {id});
        x.e.sql("UPDATE NOTAS_CREDITO_CLIENTES SET NCCL_DTOMONTO = 1000, NCCL_DTOPORC = 10 WHERE NCCL_ID = ?", {id});
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_ARCHFE = 'PLEMSI', AUTO_URL = ? WHERE TIDO_COD = 42 AND PREF_PRE = 'NC' AND AUTO_NUMERO = '18764000000043'",
                {x.server->url(QStringLiteral("/"))});
        QString impreso;
        x.e.dialogs->steps.clear();
        const ResultadoFE r = abra(id, &impreso);
        QCOMPARE(r.estado, ResultadoFE::Aceptado);
        QCOMPARE(codigo(id), kCude);
        QCOMPARE(impreso, kCude);
        QCOMPARE(x.server->requests().size(), 1);
        QCOMPARE(x.e.dialogs->steps.size(), 2);
        QVERIFY2(x.e.dialogs->steps.first().startsWith(QStringLiteral("Enviando la Nota ")) &&
                     x.e.dialogs->steps.first().endsWith(QStringLiteral(" al proveedor PLEMSI…")),
                 qPrintable(x.e.dialogs->steps.first()));
        const testservers::RecordedRequest q = x.server->requests().value(0);
        QCOMPARE(q.requestLine, linea);
        QCOMPARE(q.headerLines().filter(QStringLiteral("Authorization: Bearer ")).size(), 1);
        const QJsonObject b = Fixtura::json(QString::fromUtf8(q.body));
        QCOMPARE(b[QStringLiteral("customer")].toObject()[QStringLiteral("name")].toString(), nombre);
        const double base = b[QStringLiteral("invoiceBaseTotal")].toDouble();
        const double iva = b[QStringLiteral("items")].toArray()[0].toObject()[QStringLiteral("tax_totals")].toArray()[0].toObject()[QStringLiteral("tax_amount")].toDouble();
        // The dollar note goes in dollars: its discount too.
        const double dto = b[QStringLiteral("allowanceTotal")].toDouble();
        QVERIFY(dto > 0);
        QCOMPARE(b[QStringLiteral("totalToPay")].toDouble(), base - dto + iva);
        QVERIFY(b[QStringLiteral("invoiceReference")].toObject()[QStringLiteral("number")].toString().startsWith(QLatin1String("FE9000")));
        QVERIFY(!log().contains(QStringLiteral("demo-token-plemsi")));

        x.server->clearRequests();
        QCOMPARE(abra(id).estado, ResultadoFE::YaCodificado);
        QCOMPARE(x.server->requests().size(), 0);
    }

    // The note's currency: foreign only when the note names one other than pesos and a rate
    // other than 0 and 1. The print, its amount in words, the request and the QR then state one
    // figure: the dollar note's 50,000 pesos at 3,900 are 12.82 dollars everywhere; a rate with
    // no currency named (or pesos named, or no usable rate) leaves the note in pesos.
    void moneda_data()
    {
        QTest::addColumn<QVariant>("moneda");
        QTest::addColumn<double>("trm");
        QTest::addColumn<bool>("extranjera");
        QTest::addColumn<QString>("total");  // as the print, the request and the QR carry it
        QTest::addColumn<QString>("letras"); // empty: the configured words of 50,000 pesos
        const QVariant ninguna(QMetaType(QMetaType::Int));
        QTest::newRow("rate, no currency") << ninguna << 3900.0 << false << "50000.00" << QString();
        QTest::newRow("pesos named") << QVariant(0) << 3900.0 << false << "50000.00" << QString();
        QTest::newRow("dollars") << QVariant(1) << 3900.0 << true << "12.82" << "DOCE DOLARES 82 /100";
        QTest::newRow("euros") << QVariant(2) << 4000.0 << true << "12.50" << "DOCE EUROS 50 /100";
        QTest::newRow("dollars at rate 1") << QVariant(1) << 1.0 << false << "50000.00" << QString();
        QTest::newRow("dollars, no rate") << QVariant(1) << 0.0 << false << "50000.00" << QString();
    }
    void moneda()
    {
        QFETCH(QVariant, moneda);
        QFETCH(double, trm);
        QFETCH(bool, extranjera);
        QFETCH(QString, total);
        QFETCH(QString, letras);
        const auto demo = qScopeGuard([&] { x.e.sql("UPDATE NOTAS_DEBITO_CLIENTES SET NDCL_MONEDA = 1, NDCL_TRM = 3900 WHERE NDCL_ID = ?", {kDebito}); });
        x.e.sql("UPDATE NOTAS_DEBITO_CLIENTES SET NDCL_MONEDA = ?, NDCL_TRM = ? WHERE NDCL_ID = ?", {moneda, trm, kDebito});
        CapturaImpresion cap;
        ImprCartera p(fdm->Velmora, D::NotaDebito, kDebito);
        p.preparar = CapturaImpresion::a_vista;
        QCOMPARE(p.abra().estado, ResultadoFE::Aceptado);
        QCOMPARE(p.extranjera(), extranjera);
        QCOMPARE(p.moneda_extranjera, extranjera);

        QCOMPARE(x.server->requests().size(), 1);
        const QJsonObject b = Fixtura::json(QString::fromUtf8(x.server->requests().value(0).body));
        QCOMPARE(QString::number(b[QStringLiteral("invoiceTaxInclusiveTotal")].toDouble(), 'f', 2), total);
        QVERIFY2(p.texto_qr().contains(QStringLiteral("\nValTolFac: ") + total + QLatin1Char('\n')), qPrintable(p.texto_qr()));

        QCOMPARE(p.imprima(), TrabajoImpresion::Impreso);
        QVERIFY(x.e.dialogs->texts().isEmpty());
        const QString impreso = QLocale(QLocale::English).toCurrencyString(total.toDouble(), QStringLiteral("$"));
        QVERIFY2(cap.veces(impreso) > 0, qPrintable(impreso));
        if (extranjera) QCOMPARE(cap.veces(QStringLiteral("$50,000.00")), 0);
        QCOMPARE(cap.veces(letras.isEmpty() ? fdm->numero_a_letras(50000) : letras), 1);
    }

    // A provider fault stores nothing and says why; the next opening sends again and stores.
    void fallas_data()
    {
        QTest::addColumn<Answer>("respuesta");
        QTest::addColumn<bool>("certificado_ajeno");
        QTest::addColumn<QString>("mensaje");
        Answer e500;
        e500.status = 500;
        e500.body = "Server Error";
        e500.contentType = QStringLiteral("text/plain");
        QTest::newRow("500") << e500 << false << QStringLiteral("Server Error");
        Answer basura;
        basura.body = "\x01\x02 garbage";
        basura.contentType = QStringLiteral("application/octet-stream");
        QTest::newRow("basura") << basura << false << QStringLiteral("El proveedor no devolvió el código único de la Nota débito electrónica ND90001");
        Answer sin;
        sin.status = 201;
        sin.body = "{\"success\":true,\"QRStr\":\"x\"}";
        QTest::newRow("2xx sin codigo") << sin << false << QStringLiteral("El proveedor no devolvió el código único");
        QTest::newRow("certificado ajeno") << Answer{} << true << QStringLiteral("El certificado del servicio no es de confianza.");
        Answer lenta;
        lenta.body = kAceptada;
        lenta.delay = 4;
        QTest::newRow("sin respuesta a tiempo") << lenta << false << QStringLiteral("El servicio no respondió en 2 segundos.");
    }
    void fallas()
    {
        QFETCH(Answer, respuesta);
        QFETCH(bool, certificado_ajeno);
        QFETCH(QString, mensaje);
        x.server->setAnswers({respuesta});
        testservers::TestCa otra;
        if (certificado_ajeno) x.e.env->setSetting(HttpClient::caBundleKey(), otra.caFile());
        const ResultadoFE r = abra(kDebito);
        x.e.env->setSetting(HttpClient::caBundleKey(), x.ca->caFile());
        QCOMPARE(r.estado, ResultadoFE::Rechazado);
        QCOMPARE(codigo(kDebito), QString());
        QVERIFY2(x.e.dialogs->texts().join(QLatin1Char('\n')).contains(mensaje), qPrintable(x.e.dialogs->texts().join(QLatin1Char('\n'))));
        x.e.dialogs->clear();
        // An answer that may have come after the time-out leaves the outcome unknown: the note goes
        // again unasked, since the provider refuses a second copy of one it holds.
        x.server->answer(200, kAceptada);
        QCOMPARE(abra(kDebito).estado, ResultadoFE::Aceptado);
        QCOMPARE(codigo(kDebito), kCude);
    }

    // Another workstation's live send of the note is never repeated: the user is told; once that
    // workstation dies mid-send, the next opening sends the note again and the provider's answer
    // to the duplicate gives the code it holds, stored once.
    void unaVez()
    {
        FbConnection otra(QStringLiteral("otra estacion"));
        otra.setDatabase(x.e.env->companyDb());
        otra.setUser(QStringLiteral("SYSDBA"));
        otra.connect();
        otra.execute(QStringLiteral("INSERT INTO ENVIOS_FE (ENFE_TIPO, ENFE_DOCID, ENFE_PROVEEDOR, ENFE_ESTACION, ENFE_CONEXION) "
                                    "VALUES (41, ?, 'PLEMSI', 'CAJA 2', CURRENT_CONNECTION)"),
                     {kDebito});
        auto guardia = std::make_unique<FbTransaction>(otra, FbTransaction::Independent);
        {
            FbQuery q(otra, *guardia);
            q.prepare(QStringLiteral("SELECT ENFE_DOCID FROM ENVIOS_FE WHERE ENFE_TIPO = 41 AND ENFE_DOCID = ? WITH LOCK"));
            q.bindAll({kDebito});
            q.open();
            QVERIFY(q.next());
            q.close();
        }
        x.e.env->setSetting(HttpClient::timeoutKey(), QStringLiteral("1"));
        const ResultadoFE r = abra(kDebito);
        x.e.env->setSetting(HttpClient::timeoutKey(), QStringLiteral("2"));
        QCOMPARE(r.estado, ResultadoFE::EnCurso);
        QCOMPARE(x.server->requests().size(), 0);
        QVERIFY(x.e.dialogs->texts().value(0).contains(QStringLiteral("se está enviando desde la estación CAJA 2")));
        // The other workstation dies mid-send: its claim stays without its holder.
        guardia.reset();
        otra.disconnect();
        x.e.dialogs->clear();
        x.server->answer(400, "{\"success\":false,\"ErrorMessage\":{\"string\":[\"Documento duplicado\"]},\"cude\":\"" + kCude.toLatin1() + "\"}");
        QCOMPARE(abra(kDebito).estado, ResultadoFE::Aceptado);
        QCOMPARE(x.server->requests().size(), 1);
        QCOMPARE(codigo(kDebito), kCude);
        QCOMPARE(x.e.dialogs->texts(), QStringList{QStringLiteral("La Nota débito electrónica ND90001: el proveedor PLEMSI ya tenía el "
                                                                  "documento (Documento duplicado); se guardó el código único que tiene "
                                                                  "registrado y no se registró otro documento.")});
    }

    // A PLEMSI send cut short after the provider accepted it: the next opening sends the same
    // note, whose duplicate the provider refuses with its code; the code is stored and printed.
    void cortePlemsi()
    {
        abra_cortada(kDebito);
        QCOMPARE(x.server->requests().size(), 1);
        x.server->answer(400, "{\"success\":false,\"ErrorMessage\":{\"string\":[\"Documento duplicado\"]},\"cude\":\"" + kCude.toLatin1() + "\"}");
        QString impreso;
        QCOMPARE(abra(kDebito, &impreso).estado, ResultadoFE::Aceptado);
        QCOMPARE(codigo(kDebito), kCude);
        QCOMPARE(impreso, kCude);
        QCOMPARE(x.server->requests().size(), 2);
        QCOMPARE(x.server->requests().at(1).body, x.server->requests().at(0).body);
        QVERIFY2(textos().contains(QStringLiteral("ya tenía el documento (Documento duplicado)")), qPrintable(textos()));
        x.server->clearRequests();
        QCOMPARE(abra(kDebito).estado, ResultadoFE::YaCodificado);
        QCOMPARE(x.server->requests().size(), 0);
    }

    // The library cut short after its answer: the answer file it left gives the code, stored with
    // no second call; without that file nothing tells, and the note goes only on the user's word.
    void corteLibreria_data()
    {
        QTest::addColumn<bool>("con_respuesta");
        QTest::newRow("respuesta dejada") << true;
        QTest::newRow("sin respuesta") << false;
    }
    void corteLibreria()
    {
        QFETCH(bool, con_respuesta);
        abra_cortada(kLibreria);
        QCOMPARE(llamadas().size(), 1);
        const QString archivo = CaminoBibliotecaFE::carpeta_trabajo(DocumentoFE{}) + QStringLiteral("/NC90003.txt");
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString dado = QString::fromLatin1(f.readAll()).section(QLatin1Char('|'), 3, 3);
        f.close();
        QCOMPARE(dado.size(), 96);
        if (!con_respuesta) QVERIFY(f.remove());
        x.e.dialogs->answers = {DialogService::No};
        QString impreso;
        const ResultadoFE r = abra(kLibreria, &impreso);
        QCOMPARE(llamadas().size(), 1);
        if (con_respuesta) {
            QCOMPARE(r.estado, ResultadoFE::Aceptado);
            QCOMPARE(codigo(kLibreria), dado);
            QCOMPARE(impreso, dado);
            QVERIFY(!QFile::exists(archivo));
            QVERIFY2(textos().contains(QStringLiteral("el proveedor de la librería ya tenía el documento de un envío anterior")), qPrintable(textos()));
        } else {
            QCOMPARE(r.estado, ResultadoFE::Pendiente);
            QCOMPARE(codigo(kLibreria), QString());
            QVERIFY2(textos().contains(QStringLiteral("pudo quedar registrado en el proveedor de la librería")), qPrintable(textos()));
        }
    }

    // "SI" cut short after the hand-off: a file handed off is marked, never handed off again,
    // though the collector took it; one whose rename never happened is handed off now.
    void corteTexto_data()
    {
        QTest::addColumn<bool>("renombrado");
        QTest::newRow("tomado por el colector") << true;
        QTest::newRow("sin renombrar") << false;
    }
    void corteTexto()
    {
        QFETCH(bool, renombrado);
        QTemporaryDir carpeta;
        x.e.configure("FACTURACION", "FACTURAS", "UBICACION DEL ARCHIVO DE TEXTO PARA FACTURA ELECTRONICA", carpeta.path());
        abra_cortada(kTexto);
        const QString entregado = carpeta.filePath(QStringLiteral("ND90004.txt"));
        QVERIFY(QFile::exists(entregado));
        if (renombrado)
            QVERIFY(QFile::remove(entregado)); // the collector took it
        else
            QVERIFY(QFile::rename(entregado, entregado + QStringLiteral(".tmp")));
        QCOMPARE(abra(kTexto).estado, ResultadoFE::Aceptado);
        QCOMPARE(codigo(kTexto), QStringLiteral("ND90004.txt"));
        QCOMPARE(QFile::exists(entregado), !renombrado);
        QVERIFY(!QFile::exists(entregado + QStringLiteral(".tmp")));
        QCOMPARE(textos().contains(QStringLiteral("ya se había entregado al proveedor SI")), renombrado);
    }

    // CARVAJAL cut short after the upload: the file found in the provider's folder is marked and
    // not uploaded again; one no longer there (the provider took it) goes only on the user's word.
    void corteCarvajal_data()
    {
        QTest::addColumn<bool>("en_carpeta");
        QTest::newRow("en la carpeta") << true;
        QTest::newRow("tomado por el proveedor") << false;
    }
    void corteCarvajal()
    {
        QFETCH(bool, en_carpeta);
        testservers::TestSftpServer sftp;
        QTemporaryDir entrega, servidor;
        const QString prueba = servidor.filePath(QStringLiteral("PRUEBAS/IN"));
        QVERIFY(QDir().mkpath(prueba));
        configure_carvajal(sftp, entrega.path(), prueba);
        abra_cortada(kCarvajal);
        x.e.configure("FACTURACION", "FACTURAS", "HABILITAR MODO DEBUG ENVIO FACTURA ELECTRONICA", "NO");
        const QString subido = prueba + QStringLiteral("/NC90004.txt");
        QVERIFY(QFile::exists(subido));
        // What lies there now tells whether anything is uploaded again.
        if (en_carpeta) {
            QFile f(subido);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("recibido");
        } else {
            QVERIFY(QFile::remove(subido));
        }
        x.e.dialogs->answers = {DialogService::No};
        const ResultadoFE r = abra(kCarvajal);
        if (en_carpeta) {
            QCOMPARE(r.estado, ResultadoFE::Aceptado);
            QCOMPARE(codigo(kCarvajal), QStringLiteral("NC90004.txt"));
            QFile f(subido);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("recibido"));
            QVERIFY2(textos().contains(QStringLiteral("ya estaba en la carpeta de entrada del proveedor CARVAJAL")), qPrintable(textos()));
        } else {
            QCOMPARE(r.estado, ResultadoFE::Pendiente);
            QCOMPARE(codigo(kCarvajal), QString());
            QCOMPARE(QDir(prueba).entryList(QDir::Files), QStringList());
            QVERIFY2(textos().contains(QStringLiteral("pudo quedar registrado en el proveedor CARVAJAL")), qPrintable(textos()));
        }
    }

    // The provider library: the 17 arguments of EnviarCustom (the credit note's endpoint from the
    // configuration, no attachments, no health section for a plain invoice, the answer file by
    // name); the code stored alone through the own row, with the invoice's code through the
    // invoice's row; a refused line told with its text; an answer for another note ignored; an
    // old answer that cannot be removed stops the send.
    void libreria()
    {
        x.e.configure("FACTURACION", "FACTURAS", "URL WEBSERVICE FACTURA ELECTRONICA", "https://servicio.configurado/notas");
        QString impreso;
        QCOMPARE(abra(kLibreria, &impreso).estado, ResultadoFE::Aceptado);
        QCOMPARE(codigo(kLibreria).size(), 96);
        QCOMPARE(impreso, codigo(kLibreria));
        QCOMPARE(cufe_factura(kLibreria), QString());
        QList<QJsonObject> l = llamadas();
        QCOMPARE(l.size(), 1);
        const QJsonArray a = l[0][QStringLiteral("argumentos")].toArray();
        QCOMPARE(l[0][QStringLiteral("funcion")].toString(), QStringLiteral("EnviarCustom"));
        QCOMPARE(a.size(), 17);
        QCOMPARE(a[0].toString(), QStringLiteral("https://servicio.configurado/notas"));
        QCOMPARE(a[1].toString(), QStringLiteral("demo-usuario-libreria"));
        QVERIFY(a[4].toString().startsWith(QLatin1String("NOTACREDITO|NC|090003|")));
        QCOMPARE(a[13].toString(), QStringLiteral("0"));
        QCOMPARE(a[14].toString(), QStringLiteral("%%%%%"));
        QCOMPARE(a[15].toString(), QStringLiteral("NC90003.txt"));
        QCOMPARE(a[16].toString(), QStringLiteral("1"));

        // Through the invoice's numbering: its code goes with the note's.
        init();
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_TOKENEMP = '' WHERE TIDO_COD = 42 AND AUTO_NUMERO = '18764000000043'");
        x.e.sql("UPDATE AUTORIZACIONES SET AUTO_FINAL = '99999999' WHERE TIDO_COD = 31 AND PREF_PRE = 'FE'");
        const QString cufe = fdm->Velmora.scalar(QStringLiteral("SELECT FACT_CUFE FROM FACTURAS WHERE PREF_PRE = 'FE' AND "
                                                                "LPAD(TRIM(FACT_NUMERO), 8, '0') = '00090003'")).toString();
        QVERIFY(!cufe.isEmpty());
        QCOMPARE(abra(kLibreria).estado, ResultadoFE::Aceptado);
        QCOMPARE(cufe_factura(kLibreria), cufe);

        // A refused line, and an accepted one for another note: nothing stored.
        const auto responda = [&](const QByteArray &t) {
            QFile f(guion.filePath(QStringLiteral("respuesta.txt")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(t);
        };
        init();
        responda("1|400|NC90003|||Documento con errores de forma. Regla 90.1\r\n1|200|NC77|" + kCude.toLatin1() + "|2026-12-02 10:00:00\r\n");
        QCOMPARE(abra(kLibreria).estado, ResultadoFE::Rechazado);
        QCOMPARE(codigo(kLibreria), QString());
        // The line as the library wrote it, its blanks shown as "_" and its points kept.
        QCOMPARE(x.e.dialogs->texts(),
                 QStringList{QStringLiteral("Error enviando nota crédito electrónica:1|400|NC90003|||Documento_con_errores_de_forma._Regla_90.1")});

        // An old answer that cannot be removed (here a folder of its name) is set aside, never
        // read, and the note goes.
        init();
        const QString viejo = CaminoBibliotecaFE::carpeta_trabajo(DocumentoFE{}) + QStringLiteral("/NC90003.txt");
        const QString aparte = CaminoBibliotecaFE::carpeta_trabajo(DocumentoFE{}) + QStringLiteral("/NC90003_anterior.txt");
        QFile::remove(viejo);
        QDir(aparte).removeRecursively();
        QVERIFY(QDir().mkpath(viejo + QStringLiteral("/x")));
        QCOMPARE(abra(kLibreria).estado, ResultadoFE::Aceptado);
        QVERIFY(QFileInfo(aparte + QStringLiteral("/x")).isDir());
        QDir(aparte).removeRecursively();
        QCOMPARE(llamadas().size(), 1);
        QCOMPARE(codigo(kLibreria).size(), 96);
        QVERIFY2(!x.e.dialogs->texts().join(QLatin1Char('\n')).contains(QStringLiteral("Error borrando")), qPrintable(x.e.dialogs->texts().join(QLatin1Char('\n'))));
    }

    // "SI": the note's file in the hand-off folder with its own VAT rate; its name stored as the
    // hand-off mark, which the print does not show as a code; a marked note goes no more.
    void texto()
    {
        QTemporaryDir carpeta;
        x.e.configure("FACTURACION", "FACTURAS", "UBICACION DEL ARCHIVO DE TEXTO PARA FACTURA ELECTRONICA", carpeta.path());
        x.e.sql("UPDATE NOTAS_DEBITO_CLIENTES SET NDCL_IVAPORC = 5, NDCL_IVAMONTO = 500 WHERE NDCL_ID = ?", {kTexto});
        QString impreso = QStringLiteral("-");
        QCOMPARE(abra(kTexto, &impreso).estado, ResultadoFE::Aceptado);
        QCOMPARE(codigo(kTexto), QStringLiteral("ND90004.txt"));
        QCOMPARE(impreso, QString());
        QFile f(carpeta.filePath(QStringLiteral("ND90004.txt")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString t = QString::fromLatin1(f.readAll());
        QVERIFY2(t.contains(QStringLiteral("NumeroDocumento").leftJustified(41) + QStringLiteral("|ND90004\r\n")), qPrintable(t.left(300)));
        QVERIFY2(t.contains(QStringLiteral("TipoDocumento").leftJustified(41) + QStringLiteral("|2\r\n")), qPrintable(t.left(400)));
        QVERIFY2(t.contains(QStringLiteral("IMPUESTO   \t|01          |IVA         |5          |10000|500\r\n")), qPrintable(t));
        QVERIFY2(t.contains(QStringLiteral("                |FE|90001|Afectacion|")), qPrintable(t.right(300)));
        f.close();
        QVERIFY(f.remove());
        QCOMPARE(abra(kTexto).estado, ResultadoFE::YaCodificado);
        QVERIFY(!QFile::exists(carpeta.filePath(QStringLiteral("ND90004.txt"))));
    }

    // CARVAJAL: in test mode the file reaches the provider's test folder by SFTP, its commas made
    // blanks, and its name is stored as the mark; another server key or a test mode without its
    // folder uploads and stores nothing and says why.
    void carvajal()
    {
        testservers::TestSftpServer sftp;
        QTemporaryDir entrega, servidor;
        const QString prueba = servidor.filePath(QStringLiteral("PRUEBAS/IN"));
        QVERIFY(QDir().mkpath(prueba));
        x.e.configure("FACTURACION", "FACTURAS", "UBICACION DEL ARCHIVO DE TEXTO PARA FACTURA ELECTRONICA", entrega.path());
        x.e.env->setSetting(CaminoCarvajalFE::clave_ajuste(QStringLiteral("Host")), QStringLiteral("127.0.0.1:%1").arg(sftp.port()));
        x.e.env->setSetting(CaminoCarvajalFE::clave_ajuste(QStringLiteral("Usuario")), testservers::TestSftpServer::usuario());
        x.e.env->setSetting(CaminoCarvajalFE::clave_ajuste(QStringLiteral("LlavePrivada")), sftp.keyFile());
        x.e.env->setSetting(CaminoCarvajalFE::clave_ajuste(QStringLiteral("CarpetaEntrada")), servidor.filePath(QStringLiteral("PRODUCCION")));
        x.e.configure("FACTURACION", "FACTURAS", "HABILITAR MODO DEBUG ENVIO FACTURA ELECTRONICA", "SI");

        // Test mode without a test folder: nothing goes to production.
        x.e.env->setSetting(CaminoCarvajalFE::clave_ajuste(QStringLiteral("HuellaServidor")), sftp.hostKey());
        QCOMPARE(abra(kCarvajal).estado, ResultadoFE::Rechazado);
        QCOMPARE(codigo(kCarvajal), QString());
        QVERIFY(x.e.dialogs->texts().value(0).startsWith(QStringLiteral("No hay carpeta de pruebas del proveedor CARVAJAL configurada")));
        x.e.dialogs->clear();

        x.e.env->setSetting(CaminoCarvajalFE::clave_ajuste(QStringLiteral("CarpetaPrueba")), prueba);
        x.e.env->setSetting(CaminoCarvajalFE::clave_ajuste(QStringLiteral("HuellaServidor")),
                            QStringLiteral("ssh-rsa 2048 nThbg6kXUpJWGl7E1IGOCspRomTxdCARLviKw6E5SY8"));
        QCOMPARE(abra(kCarvajal).estado, ResultadoFE::Rechazado);
        QCOMPARE(codigo(kCarvajal), QString());
        QCOMPARE(QDir(prueba).entryList(QDir::Files), QStringList());
        QVERIFY2(x.e.dialogs->texts().value(0).contains(QStringLiteral("no corresponde a la huella configurada")),
                 qPrintable(x.e.dialogs->texts().join(QLatin1Char('\n'))));
        x.e.dialogs->clear();

        x.e.env->setSetting(CaminoCarvajalFE::clave_ajuste(QStringLiteral("HuellaServidor")), sftp.hostKey());
        // Created before ten: the hour keeps its two digits.
        x.e.sql("UPDATE AUDITORIA SET AUDI_HORA = TIME '09:05:07' WHERE TIDO_COD = 42 AND AUDI_IDDOC = 79406 AND AUDI_OPER = 'I'");
        const auto hora = qScopeGuard([this] {
            x.e.sql("UPDATE AUDITORIA SET AUDI_HORA = TIME '10:45:00' WHERE TIDO_COD = 42 AND AUDI_IDDOC = 79406 AND AUDI_OPER = 'I'");
        });
        QCOMPARE(abra(kCarvajal).estado, ResultadoFE::Aceptado);
        x.e.configure("FACTURACION", "FACTURAS", "HABILITAR MODO DEBUG ENVIO FACTURA ELECTRONICA", "NO");
        QCOMPARE(codigo(kCarvajal), QStringLiteral("NC90004.txt"));
        QCOMPARE(QDir(prueba).entryList(QDir::Files), QStringList{QStringLiteral("NC90004.txt")});
        QFile f(prueba + QStringLiteral("/NC90004.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> r = f.readAll().split('\n');
        QVERIFY2(r.value(0).startsWith("ENC,NC,") && r.value(0).trimmed().endsWith(",2,10,"), r.value(0).constData());
        QVERIFY2(r.value(0).contains(",2026-12-03,09:05:07-05:00,"), r.value(0).constData());
        bool ite = false;
        for (const QByteArray &linea : r)
            if (linea.startsWith("ITE,")) ite = linea.contains(",DESCUENTO  POR VOLUMEN,");
        QVERIFY(ite);
    }
};

QTEST_GUILESS_MAIN(TstNotasClienteFE)
#include "tst_notasclientefe.moc"
