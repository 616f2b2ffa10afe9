// An electronic-document family defined only here, with no shared file changed: a voucher kind
// with its table and print procedure, its descriptor, its own values in the frame (its own
// numbering, held back while its amount is zero) and one composer on a provider path of its own
// registered by key, against an HTTPS stand-in on 127.0.0.1. The shared frame sends it, claims
// it while it goes, stores its code in the kind's column and logs the exchange in the kind's
// folder; a coded voucher is not sent again, a held-back one not at all, and a refusal stores
// nothing and leaves no claim behind.

#include "tests/einvoice/proveedoresweb.h"
#include "einvoice/estrategiasfe.h"
#include "platform/apppath.h"
#include "platform/textwriters.h"

#include <QDir>

using namespace proveedoresweb;

namespace {
const int kTipo = 995;
const QByteArray kCodigo = QByteArray("0a1b2c3d4e5f6a7b").repeated(6);

const char *kEsquema = R"(
CREATE TABLE VALES_FE (
  VAFE_ID INTEGER NOT NULL PRIMARY KEY, PREF_PRE VARCHAR(10) NOT NULL, VAFE_NUMERO VARCHAR(20), TERC_NIT VARCHAR(20),
  VAFE_FECHA DATE, VAFE_MONTO NUMERIC(15,2), VAFE_CONC VARCHAR(100), VAFE_CODIGO VARCHAR(100), VAFE_FECHADIAN TIMESTAMP,
  VAFE_ESTADO INTEGER, VAFE_UUID VARCHAR(100), VAFE_ANULADO CHAR(1) DEFAULT 'N');
SET TERM ^ ;
CREATE PROCEDURE IMPR_VALEFE (ID INTEGER)
RETURNS (PREF VARCHAR(10), NUMERO VARCHAR(20), NIT VARCHAR(20), FECHA DATE, MONTO NUMERIC(15,2), CONCEPTO VARCHAR(100)) AS
BEGIN
  FOR SELECT PREF_PRE, VAFE_NUMERO, TERC_NIT, VAFE_FECHA, VAFE_MONTO, VAFE_CONC FROM VALES_FE WHERE VAFE_ID = :ID
    INTO :PREF, :NUMERO, :NIT, :FECHA, :MONTO, :CONCEPTO DO SUSPEND;
END^
SET TERM ; ^
UPDATE OR INSERT INTO TIPO_DOCUMENTO (TIDO_COD, TIDO_NOMCORTO, TIDO_NOMLARGO, TIDO_MODULO, TIDO_INVE)
  VALUES (995, 'VALE', 'VALE ELECTRONICO', 'FACTURACION', 'N') MATCHING (TIDO_COD);
INSERT INTO VALES_FE (VAFE_ID, PREF_PRE, VAFE_NUMERO, TERC_NIT, VAFE_FECHA, VAFE_MONTO, VAFE_CONC)
  VALUES (1, 'VA', '000007', '900555111', '2026-12-03', 45000, 'VALE DE "REGALO" <NAVIDAD> & FIN');
INSERT INTO VALES_FE (VAFE_ID, PREF_PRE, VAFE_NUMERO, TERC_NIT, VAFE_FECHA, VAFE_MONTO, VAFE_CONC)
  VALUES (2, 'VA', '000008', '900555111', '2026-12-03', 0, 'VALE SIN VALOR');
)";

// The voucher kind: its table and columns, folder, words, print procedure and one dispatch row.
const FamiliaFE &vales()
{
    static const FamiliaFE f = [] {
        FamiliaFE x;
        x.tipo_documento = kTipo;
        x.tabla = QStringLiteral("VALES_FE");
        x.columna_id = QStringLiteral("VAFE_ID");
        x.columna_prefijo = QStringLiteral("PREF_PRE");
        x.columna_numero = QStringLiteral("VAFE_NUMERO");
        x.columna_cufe = QStringLiteral("VAFE_CODIGO");
        x.columna_fechadian = QStringLiteral("VAFE_FECHADIAN");
        x.columna_estado = QStringLiteral("VAFE_ESTADO");
        x.columna_uuid = QStringLiteral("VAFE_UUID");
        x.columna_anulado = QStringLiteral("VAFE_ANULADO");
        x.carpeta = QStringLiteral("\\Vales\\");
        x.prefijo_pdf = QStringLiteral("VALE");
        x.titulo_envio = QStringLiteral("Enviar VALE ");
        x.documento_electronico = QStringLiteral("el Vale electrónico");
        x.procedimiento_impresion = QStringLiteral("IMPR_VALEFE");
        x.impresion_con_moneda = false;
        x.clave_envio_automatico.clear(); // every opening without a code sends
        x.despacho = {{QStringLiteral("VALEDEMO")}};
        return x;
    }();
    return f;
}

// The voucher's document: its JSON from the print row.
QString vale_json(const DocumentoFE &doc)
{
    JsonWriter j(QStringLiteral("\r\n"));
    j.beginObject();
    j.value(QStringLiteral("numero"), doc.documento());
    j.value(QStringLiteral("cliente"), doc.dato(QStringLiteral("NIT")).toString());
    j.value(QStringLiteral("concepto"), doc.dato(QStringLiteral("CONCEPTO")).toString());
    j.raw(QStringLiteral("valor"), QString::number(doc.dato(QStringLiteral("MONTO")).toDouble(), 'f', 2));
    j.endObject();
    return j.text();
}

// The provider path of the kind: the composed document to the numbering's address + "vales",
// its code in the answer's "codigo".
class CaminoValeFE : public ProveedorFE
{
public:
    explicit CaminoValeFE(const FamiliaFE &f) : ProveedorFE(f, QStringLiteral("VALEDEMO")) {}
    void enviar(DocumentoFE &doc) override { envie_compuesto(doc, true); }
    QList<DocumentoProveedorFE> documentos() const override { return {{kTipo, &vale_json, QStringLiteral("vales")}}; }
    RespuestaFE lea_respuesta(const QString &respuesta) const override
    {
        RespuestaFE r;
        r.codigo = AnswerReader::jsonMember(respuesta, QStringLiteral("codigo")).toString();
        return r;
    }
};
} // namespace

class TstFamiliaFE : public QObject
{
    Q_OBJECT
    Fixtura x;
    QStringList claves_vistas; // the documents the frame closed
    QList<bool> reclamado;     // at each send's visible step: whether the document was claimed

    QVariantList vale(int id) const
    {
        return fdm->Velmora.selectRow(QStringLiteral("SELECT VAFE_CODIGO FROM VALES_FE WHERE VAFE_ID = ?"), {id});
    }
    ResultadoFE abra(int id)
    {
        ContextoFE c;
        c.id = QString::number(id);
        TEnvioFE envio(vales());
        envio.paso = [this, &c](const QString &texto) {
            if (!texto.isEmpty()) reclamado << TEnvioFE(vales()).reclamo_vivo(c.id).value_or(false);
        };
        envio.al_cerrar = [this](ContextoFE &k, const ResultadoFE &) {
            claves_vistas << k.documento();
            // While the path ran the document was claimed; once its outcome is known, no longer.
            QVERIFY(!TEnvioFE(vales()).reclamo_vivo(k.id).has_value());
        };
        return envio.abra(c);
    }
    static QString log()
    {
        QFile f(ExchangeLog::path(vales().archivo_log()));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private slots:
    void initTestCase()
    {
        x.abra(QStringLiteral("DA"), QStringLiteral("DATAICO"));
        x.e.env->companyScriptText(QString::fromUtf8(kEsquema));
        x.e.env->setSetting(ProveedorFE::clave_host(QStringLiteral("VALEDEMO"), false), QStringLiteral("127.0.0.1:%1").arg(x.server->port()));
        x.e.sql("INSERT INTO AUTORIZACIONES (TIDO_COD, PREF_PRE, AUTO_NUMERO, AUTO_FECHA, AUTO_VENCE, AUTO_INICIAL, AUTO_FINAL, "
                "AUTO_ARCHFE, AUTO_URL, AUTO_TOKENEMP, AUTO_TOKENPSW) VALUES (995, 'VA', '18764000000995', '2026-01-01', '2027-12-31', "
                "'000001', '000999', 'VALEDEMO', ?, 'demo-usuario-vales', 'demo-clave-vales')",
                {x.server->url(QStringLiteral("/api/"))});
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM AUTORIZACIONES WHERE TIDO_COD = 995")).toInt(), 1);
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM VALES_FE")).toInt(), 2);
        QVERIFY(QDir().mkpath(AppPath::join(ProveedorFE::carpeta_aplicacion(), vales().carpeta)));
        // The kind's values and its path, registered from here.
        EstrategiasFE e = EstrategiasFE::comunes();
        e.paso = [](const ContextoFE &c) {
            return c.dato(QStringLiteral("MONTO")).toDouble() == 0 ? EstrategiasFE::Paso::Retener : EstrategiasFE::Paso::Enviar;
        };
        EstrategiasFE::registre(vales(), e);
        ProveedorFE::registrar(QStringLiteral("VALEDEMO"), [](const FamiliaFE &f) { return std::make_unique<CaminoValeFE>(f); });
    }
    void cleanupTestCase() { x.cierre(); }
    void init()
    {
        x.server->clearRequests();
        x.e.limpie_dialogos();
        claves_vistas.clear();
        reclamado.clear();
    }

    // Sent through the shared frame: the document composed by the kind's composer on the kind's
    // address, the code stored in the kind's columns, the exchange in the kind's log without the
    // credentials; a second opening sends nothing.
    void envio()
    {
        x.server->setAnswers({respuesta(201, "{\"codigo\":\"" + kCodigo + "\"}")});
        const ResultadoFE r = abra(1);
        QVERIFY2(r.estado == ResultadoFE::Aceptado, qPrintable(QString::number(r.estado) + QLatin1Char(' ') + r.texto + QLatin1Char(' ') +
                                                              x.e.dialogs->texts().join(QLatin1Char('|'))));
        QCOMPARE(r.camino, QStringLiteral("VALEDEMO"));
        QCOMPARE(claves_vistas, QStringList{QStringLiteral("VA7")});
        QCOMPARE(reclamado, QList<bool>{true});
        const QList<testservers::RecordedRequest> q = x.server->requests();
        QCOMPARE(q.size(), 1);
        QCOMPARE(q.first().requestLine, QStringLiteral("POST /api/vales HTTP/1.1"));
        QCOMPARE(q.first().body, QByteArray("{\r\n\"numero\":\"VA7\",\r\n\"cliente\":\"900555111\",\r\n"
                                            "\"concepto\":\"VALE DE \\\"REGALO\\\" <NAVIDAD> & FIN\",\r\n\"valor\":45000.00\r\n}"));
        QCOMPARE(vale(1).value(0).toString(), QString::fromLatin1(kCodigo));
        const QString l = log();
        QVERIFY2(l.contains(QStringLiteral("Enviar VALE VA000007")), qPrintable(l));
        QVERIFY(!l.contains(QStringLiteral("demo-clave-vales")));
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM ENVIOS_FE WHERE ENFE_TIPO = 995")).toInt(), 0);

        x.server->clearRequests();
        QCOMPARE(abra(1).estado, ResultadoFE::YaCodificado);
        QVERIFY(x.server->requests().isEmpty());
    }

    // The kind's gate holds back a voucher without value; a refusal stores nothing, tells the
    // provider's words and leaves no claim.
    void retenido_y_rechazo()
    {
        QCOMPARE(abra(2).estado, ResultadoFE::SinEnvio);
        QVERIFY(x.server->requests().isEmpty());
        x.e.sql("UPDATE VALES_FE SET VAFE_MONTO = 100 WHERE VAFE_ID = 2");
        x.server->setAnswers({respuesta(422, "{\"message\":\"Cliente no habilitado\"}")});
        QCOMPARE(abra(2).estado, ResultadoFE::Rechazado);
        QCOMPARE(x.server->requests().size(), 1);
        QVERIFY(vale(2).value(0).isNull());
        QVERIFY2(x.e.dialogs->texts().join(QLatin1Char('\n')).contains(QStringLiteral("Cliente no habilitado")),
                 qPrintable(x.e.dialogs->texts().join(QLatin1Char('\n'))));
        QCOMPARE(fdm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM ENVIOS_FE WHERE ENFE_TIPO = 995")).toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(TstFamiliaFE)
#include "tst_familiafe.moc"
