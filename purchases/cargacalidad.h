#pragma once
// Upload of purchase invoices, supplier debit notes and disbursements to the quality-management
// service: the login (multipart form), the document's fields as JSON with the service's code, on
// the one outside-exchange base, and the code kept so nothing goes up twice. Each document kind
// is a definition of its fields; the exchange is one.

#include <QList>
#include <QString>

class FbConnection;

struct CampoCalidad
{
    QString nombre, valor;
};

struct DocumentoCalidad
{
    QString codigo;              // the supplier's NIT, "-" and its own number of the document
    QList<CampoCalidad> campos;  // in the order they are sent
};

class CargaCalidad
{
public:
    enum class Resultado { NoConfigurado, YaCargado, ErrorLogin, LoginRechazado, Rechazado, SinCodigo, Cargado, SinFila };

    // The settings of one kind: API key (module, category), log file, and where its code is kept.
    struct Clase
    {
        int tipo = 0;
        QString modulo_clave, categoria_clave; // "API KEY ALMERA" of the kind
        QString log;                           // "\\Compras\\LOGRESTALM.TXT" ...
        QString log_login;                     // the login's own log when not `log`
        bool sin_codigo_callado = false;       // an accepted answer without code: nothing said
    };
    static const Clase &factura();
    static const Clase &nota_debito();
    static const Clase &egreso();

    explicit CargaCalidad(FbConnection &conn) : m_conn(conn) {}

    // The address and the kind's API key are both set (the "Almera" button shows).
    static bool configurado(const Clase &c);

    // The documents of each kind as the service takes them.
    DocumentoCalidad factura(qint64 id, double neto, double subtotal);
    DocumentoCalidad nota_debito(qint64 id);
    // One per paid document of the disbursement, in the lines' order: the paid document's type
    // and id (its ledger row of the disbursement keeps the code) and what goes up.
    struct PagadoCalidad
    {
        int tipo = 0;
        qint64 id = 0;
        DocumentoCalidad documento;
    };
    QList<PagadoCalidad> egreso(qint64 id);

    // Invoice and debit note: refused when a code is kept; login, upload, the code stored on the
    // document's payables movement. Messages through the dialog service.
    Resultado cargue(const Clase &c, qint64 id, const DocumentoCalidad &d);
    // The disbursement: one login, then each paid document from the first whose ledger row of the
    // disbursement holds no code yet; each code got goes on that document's row. With every one
    // already sent, their codes are shown and nothing is sent.
    Resultado cargue_egreso(qint64 id);

    // The exact bodies.
    static QByteArray cuerpo_login(const QString &usuario, const QString &clave);
    static QByteArray cuerpo(const DocumentoCalidad &d);
    // The answer's "status" is true (read as JSON); its "jwt" and "code" texts.
    static bool estado(const QByteArray &respuesta);
    static QString texto(const QByteArray &respuesta, const QString &clave);

    static QString frontera() { return QStringLiteral("--------------------------384376808364460597288332"); }

private:
    bool ingrese(const Clase &c, QString &token);
    // The upload of one document; its code when the service gave one (empty otherwise, with the
    // message shown).
    QString suba(const Clase &c, const DocumentoCalidad &d, const QString &token, Resultado &r);
    FbConnection &m_conn;
};
