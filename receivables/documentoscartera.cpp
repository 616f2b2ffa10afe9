/*
 * Describes the five receivables documents to the consult core and builds the viewer object for
 * each. definicion holds the fixed part (type, access option, message, posting), and consulta adds
 * the hand-over field, the queries and the interface choice that depend on the document. Both
 * reach the data modules through callables that test fdmcar or fdmbnc when they run, so a
 * definition can outlive a module. The remaining functions take an opened returned cheque and find
 * the cash receipt that brought it in, or its bank account number. Posting procedures are
 * registered at start-up, except those of type 77, which the banks module registers.
 */
#include "receivables/documentoscartera.h"

#include "receivables/dmbnc.h"
#include "receivables/dmcar.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"
#include "shell/tipodocumento.h"

namespace {
// The postings of the customer notes, applications and the impairment.
const bool filas_cartera = [] {
    {
        // Each type gets its own t in its own block: registre takes the row by move, and a field
        // left from one type must not pass to the next.
        TipoDocumento t;
        t.tipo = 41;
        t.contabil_local = QStringLiteral("CONTABIL_NOTADBCL");
        t.contabil_niif = QStringLiteral("CONTABIL_NOTADBCL_NIIF");
        TipoDocumento::registre(std::move(t));
    }
    {
        TipoDocumento t;
        t.tipo = 42;
        t.contabil_local = QStringLiteral("CONTABIL_NOTACRCL");
        t.contabil_niif = QStringLiteral("CONTABIL_NOTACRCL_NIIF");
        TipoDocumento::registre(std::move(t));
    }
    {
        TipoDocumento t;
        t.tipo = 43;
        t.contabil_local = QStringLiteral("CONTABIL_APLICACL");
        t.contabil_niif = QStringLiteral("CONTABIL_APLICACL_NIIF");
        TipoDocumento::registre(std::move(t));
    }
    {
        TipoDocumento t;
        t.tipo = 47;
        t.contabil_local = QStringLiteral("CONTABIL_DETERIORO");
        TipoDocumento::registre(std::move(t));
    }
    return true;
}();
} // namespace

namespace DocumentosCartera {

namespace {
using D = TConsultaCartera::Definicion;

// Builds the definition shared by the types whose interface depends on the prefix alone. tipo and
// posteo are captured by value because the callables live on after this call.
D cartera(int tipo, const QString &modulo, int opcion, const char *mensaje, int (Tfdmcar::*posteo)(int, int, const QDate &))
{
    D d{tipo, modulo, opcion, QString::fromUtf8(mensaje), [tipo](const QString &p) { return fdmcar ? fdmcar->abre_interfaz(tipo, p, true) : 0; }};
    // With a null posteo, as for the advance, contabilice stays unset.
    if (posteo) d.contabilice = [posteo](int id, int i, const QDate &f) { return fdmcar ? (fdmcar->*posteo)(id, i, f) : 0; };
    return d;
}

// Resolves the member on the module alive at the moment of the call, so a viewer doesn't hold the
// address of a field in a destroyed module. Null when there is no module.
QString *campo_cartera(QString Tfdmcar::*campo)
{
    return fdmcar ? &(fdmcar->*campo) : nullptr;
}
} // namespace

const TConsultaCartera::Definicion &definicion(Documento d)
{
    // Built once on the first call and kept until the program ends, so the returned reference
    // stays valid.
    static const D nd = cartera(41, QStringLiteral("CARTERA"), 11, "No se encuentra la Nota Debito solicitada", &Tfdmcar::contabilice_notadb);
    static const D nc = cartera(42, QStringLiteral("CARTERA"), 21, "No se encuentra el Nota Credito solicitada", &Tfdmcar::contabilice_notacr);
    static const D ap = cartera(43, QString(), 0, "No se encuentra la Aplicación solicitada ", &Tfdmcar::contabilice_aplica);
    static const D an = cartera(45, QStringLiteral("CARTERA"), 51, "No se encuentra la Aplicación solicitada ", nullptr);
    // The interface chooser is left empty because a prefix isn't enough for type 77; consulta
    // supplies one that also knows the bank account.
    static const D dc{77, QStringLiteral("BANCOS"), 41, QString::fromUtf8("No se encontró la devolución solicitada."), {},
                      [](int id, int i, const QDate &f) { return fdmbnc ? fdmbnc->contabilice_devolcheq(id, i, f) : 0; }};
    switch (d) {
    case Documento::NotaDebito: return nd;
    case Documento::NotaCredito: return nc;
    case Documento::Aplicacion: return ap;
    case Documento::Anticipo: return an;
    case Documento::DevolucionCheque: break;
    }
    return dc;
}

// The new object belongs to parent; with a null parent the caller has to delete it.
TConsultaCartera *consulta(Documento d, QObject *parent)
{
    TConsultaCartera::Entrega e;
    switch (d) {
    case Documento::NotaDebito: e.campo = [] { return campo_cartera(&Tfdmcar::id_nota_debito); }; break;
    case Documento::NotaCredito: e.campo = [] { return campo_cartera(&Tfdmcar::id_nota_credito); }; break;
    case Documento::Aplicacion:
        e.campo = [] { return campo_cartera(&Tfdmcar::id_aplicacion); };
        e.conserva = true;
        e.tipo_prefijo = 43;
        // The ledger join asks for the same type and id as document and as reference, which picks
        // the document's own entry and not those of payments against it. An entry of 43/9
        // referring to 41/5 is skipped; the one with 41/5 on both sides gives the number. The left
        // joins keep detail lines that have no match.
        e.lineas = QStringLiteral("SELECT D.*, T.TIDO_NOMCORTO, M.MVCL_PREFIJO, M.MVCL_NUMERO FROM APLICACION_CLIENTE_DETALLE D "
                                  "LEFT JOIN TIPO_DOCUMENTO T ON T.TIDO_COD = D.APCD_TIPODOC "
                                  "LEFT JOIN MOVIMIENTO_CLIENTES M ON M.MVCL_TIPODOC = D.APCD_TIPODOC AND M.MVCL_IDDOC = D.APCD_IDDOC "
                                  "AND M.MVCL_TIPOREF = D.APCD_TIPODOC AND M.MVCL_IDREF = D.APCD_IDDOC "
                                  "WHERE D.APCL_ID = ? ORDER BY D.APCD_ITEM");
        e.cruces = QStringLiteral("SELECT C.*, T.TIDO_NOMCORTO FROM APLICACION_CLIENTE_CRUCE C LEFT JOIN TIPO_DOCUMENTO T ON "
                                  "T.TIDO_COD = C.APCC_TIPODOC WHERE C.APCL_ID = ? ORDER BY C.APCC_ITEM");
        e.abono_cruce = QStringLiteral("APCC_ABONO");
        break;
    case Documento::Anticipo:
        e.campo = [] { return campo_cartera(&Tfdmcar::id_anticipo); };
        e.conserva = true;
        e.tipo_prefijo = 45;
        break;
    case Documento::DevolucionCheque:
        e.campo = [] { return campo_cartera(&Tfdmcar::id_devolucion_cheque); };
        // Reads the account and prefix from the open document, so it can only be used once the
        // cheque has been loaded.
        e.interfaz = [](const TConsultaCartera &c) {
            return fdmbnc ? fdmbnc->abre_interfaz(77, c.encabezado.value(QStringLiteral("CUBA_COD")).toInt(),
                                                  c.texto(QStringLiteral("PRBA_PREF")), true)
                          : 0;
        };
        break;
    }
    return new TConsultaCartera(definicion(d), std::move(e), parent);
}

namespace {
// Finds a value of the receipts paid with this cheque, matched by bank, account and cheque number.
// MAX brings the answer to one row, null when nothing matches, and makes the rows repeated by the
// detail join harmless. A receipt without detail lines is not found.
QVariant del_cheque(const TConsultaCartera &c, const QString &columna, bool antes)
{
    QVariant v;
    FbConnection::guarded([&] {
        // The column is placed in the text because a placeholder binds values only; the callers
        // pass fixed names.
        QString sql = QStringLiteral("SELECT MAX(%1) FROM RECIBOS_CAJA R, RECIBOS_CAJA_PAGO P, RECIBOS_CAJA_DETALLE D "
                                     "WHERE R.RECA_ID = P.RECA_ID AND R.RECA_ID = D.RECA_ID AND P.RCPA_BANCO = ? "
                                     "AND P.RCPA_CUENTA = ? AND P.RCPA_NUMERO = ?")
                          .arg(columna);
        QVariantList p{c.texto(QStringLiteral("DVCH_BANCO")), c.texto(QStringLiteral("DVCH_CUENTA")), c.texto(QStringLiteral("DVCH_NROCH"))};
        if (antes) {
            // Strictly earlier: for a cheque returned on 10 March, a receipt of 9 March counts and
            // one of the 10th doesn't. The date is appended last to match the order of the
            // placeholders.
            sql += QStringLiteral(" AND R.RECA_FECHA < ?");
            p << c.encabezado.value(QStringLiteral("DVCH_FECHA"));
        }
        v = fdm->Velmora.scalar(sql, p);
    });
    return v;
}
} // namespace

QString concepto_recibo_cheque(const TConsultaCartera &c)
{
    // With several earlier receipts, MAX compares the texts themselves, so the concept that sorts
    // last is given; empty when there is none.
    return del_cheque(c, QStringLiteral("R.RECA_CONC"), true).toString().trimmed();
}

int recibo_del_cheque(const TConsultaCartera &c)
{
    // No date limit here: with receipts 120 and 135 for the same cheque the answer is 135. No
    // receipt or a failed read gives 0.
    return del_cheque(c, QStringLiteral("R.RECA_ID"), false).toInt();
}

QString numero_cuenta_banco(const TConsultaCartera &c)
{
    QString n;
    FbConnection::guarded([&] {
        // A null CUBA_COD is searched as 0; an account not found gives an empty text, the same as
        // a failed read.
        n = fdm->Velmora.scalar(QStringLiteral("SELECT CUBA_NUMERO FROM CUENTAS_BANCO WHERE CUBA_COD = ?"),
                                {c.encabezado.value(QStringLiteral("CUBA_COD")).toInt()})
                .toString()
                .trimmed();
    });
    return n;
}

} // namespace DocumentosCartera
