/*
 * Looks up a customer's receivable and its balance, turns the sign of advances no receipt took,
 * and posts notes, applications and deterioration. The amounts come from stored procedures; id_doc
 * leaves them in members that its next call overwrites, while valide_doc_cartera writes to the
 * caller's own Documento. The instance also installs m_hechos, through which the parties' windows
 * run the same lookups and reach the hand-over fields. contabilidad joins the posting steps: it
 * reads the document's prefix and date, has an interface chosen and runs the posting of the type,
 * passing returned cheques on to fdmbnc.
 */
#include "receivables/dmcar.h"

#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "printing/trabajoimpresion.h"
#include "receivables/dmbnc.h"
#include "shell/dm.h"
#include "shell/modulos.h"

Tfdmcar *fdmcar = nullptr;
VELMORA_REGISTER_DATAMODULE(7, Tfdmcar, fdmcar);

Tfdmcar::Tfdmcar()
{
    fdmcar = this;
    // The callbacks capture this and the pointers lead to its members, so the table is valid just
    // as long as this instance lives.
    m_hechos.id_documento = [this](int tipo, const QString &prefijo, const QString &numero, const QString &nit,
                                   const QDate &fecha) { return id_doc(tipo, prefijo, numero, nit, fecha); };
    m_hechos.saldo_documento = [this](int tipo, int id, const QDate &fecha) { return saldo_doc_cartera(tipo, id, fecha); };
    // Gives the address of the field, so the caller can write the id straight into it. A type
    // without a field here gives null, which has to be checked before writing.
    m_hechos.entrega = [this](int tipo) -> QString * {
        switch (tipo) {
        case 41: return &id_nota_debito;
        case 42: return &id_nota_credito;
        case 43: return &id_aplicacion;
        case 45: return &id_anticipo;
        case 77: return &id_devolucion_cheque;
        default: return nullptr;
        }
    };
    m_hechos.seleccionar_documento = &seleccionar_documento;
    HechosCartera::instale(&m_hechos);
}

Tfdmcar::~Tfdmcar()
{
    if (fdmcar == this) fdmcar = nullptr;
    // Runs even when fdmcar already points to another instance: the table is a member, destroyed
    // right after this body, and must not stay installed beyond that.
    HechosCartera::retire(&m_hechos);
}

int Tfdmcar::id_doc(int tipo, const QString &prefijo, const QString &numero, const QString &nit, const QDate &fecha)
{
    // Zeroed first, so a refused or failed lookup doesn't leave the amounts of the previous
    // document behind.
    saldo = rtfte = rtiva = rtica = rcree = 0;
    QVariantList r;
    if (!FbConnection::guarded([&] {
            r = fdm->Velmora.selectRow(
                QStringLiteral("SELECT NERROR, ID, SALDO, RTFTE, RTIVA, RTICA, RCREE FROM BUSCA_ID_DOC_CARTERA(?, ?, ?, ?, ?)"),
                {tipo, prefijo, numero, nit, fecha});
        }))
        return 0;
    // No row and a nonzero NERROR both end as 0; valide_doc_cartera is the lookup that tells the
    // user the reason.
    if (r.size() < 7 || r.value(0).toInt() != 0) return 0;
    saldo = r.value(2).toDouble();
    rtfte = r.value(3).toDouble();
    rtiva = r.value(4).toDouble();
    rtica = r.value(5).toDouble();
    rcree = r.value(6).toDouble();
    return r.value(1).toInt();
}

QString Tfdmcar::mensaje_error(int nerror)
{
    switch (nerror) {
    case 1: return QStringLiteral("No se encontró el documento indicado.");
    case 2: return QStringLiteral("El documento indicado pertenece a otro Cliente.");
    case 3: return QStringLiteral("La fecha del abono es anterior al documento.");
    case 4: return QStringLiteral("Documento totalmente cancelado.");
    default: return {};
    }
}

int Tfdmcar::recibo_anticipo(int id)
{
    // COALESCE turns a null RECA_ID into 0, which keeps an advance no receipt took (0) apart from
    // a missing row (-1). There is no guard here: both callers run this inside their own guarded
    // block.
    const QVariantList r = fdm->Velmora.selectRow(QStringLiteral("SELECT COALESCE(RECA_ID, 0) FROM ANTICIPOS_CLIENTE WHERE ANCL_ID = ?"), {id});
    return r.isEmpty() ? -1 : r.first().toInt();
}

bool Tfdmcar::valide_doc_cartera(const QString &nit, int tipo, const QString &prefijo, const QString &numero, const QDate &fecha,
                                 Documento &doc)
{
    QVariantList f;
    int recibo = 0;
    QVariantList sucursal;
    // The reads share one guard, so when one of them fails the method returns false before it has
    // touched doc.
    if (!FbConnection::guarded([&] {
            f = fdm->Velmora.selectRow(QStringLiteral("SELECT NERROR, ID, RTFTE, RTIVA, RTICA, RCREE, DTOF, SALDO "
                                                      "FROM BUSCA_ID_DOC_CARTERA(?, ?, ?, ?, ?)"),
                                       {tipo, prefijo, numero, nit, fecha});
            // Leaves just the lambda; the size and NERROR are tested again below, where the
            // message is shown and doc is cleared.
            if (f.size() < 8 || f[0].toInt() != 0) return;
            if (tipo == 45) recibo = recibo_anticipo(f[1].toInt());
            sucursal = fdm->Velmora.selectRow(QStringLiteral("SELECT FIRST 1 MVCL_SUCURSAL FROM MOVIMIENTO_CLIENTES WHERE "
                                                             "MVCL_TIPOREF = ? AND MVCL_IDREF = ? ORDER BY MVCL_ID"),
                                              {tipo, f[1].toInt()});
        }))
        return false;
    // The branch is not among the cleared fields: after a refusal doc.sucursal still holds what
    // the caller had.
    const auto limpie = [&doc] {
        doc.id = 0;
        doc.rtfte = doc.rtiva = doc.rtica = doc.rcree = doc.dtof = doc.saldo = 0;
    };
    if (f.size() < 8) {
        limpie();
        return false;
    }
    // A code without a text in mensaje_error also refuses the document, but silently.
    if (const int nerror = f[0].toInt()) {
        const QString m = mensaje_error(nerror);
        if (!m.isEmpty()) dialogs().info(m);
        limpie();
        return false;
    }
    doc.id = f[1].toInt();
    // An advance without its row gives its id only; one not taken through a cash receipt is a
    // balance in the customer's favour, so its amounts change sign.
    if (tipo != 45 || recibo >= 0) {
        // For example, a balance of -500 becomes 500 when recibo is 0 and stays -500 when a
        // receipt, say 37, took the advance. Types other than 45 keep their sign.
        const double signo = tipo == 45 && recibo == 0 ? -1 : 1;
        doc.rtfte = signo * f[2].toDouble();
        doc.rtiva = signo * f[3].toDouble();
        doc.rtica = signo * f[4].toDouble();
        doc.rcree = signo * f[5].toDouble();
        doc.dtof = signo * f[6].toDouble();
        doc.saldo = signo * f[7].toDouble();
    }
    if (!sucursal.isEmpty()) doc.sucursal = sucursal.first().toString().trimmed();
    return true;
}

// Shared by the two balance methods, which differ only in the procedure they name. Types other
// than 45 get the balance as read; no row gives 0.
double Tfdmcar::saldo_con_anticipo(const QString &procedimiento, int tipo, int id, const QDate &fecha)
{
    double s = 0;
    FbConnection::guarded([&] {
        // A procedure name can't be bound as a parameter, so it goes into the text through
        // FbConnection::identifier, while the values stay bound.
        const QVariantList r = fdm->Velmora.selectRow(
            QStringLiteral("SELECT SALDO FROM %1(?, ?, ?, 1)").arg(FbConnection::identifier(procedimiento)), {tipo, id, fecha});
        if (r.isEmpty()) return;
        s = r.first().toDouble();
        if (tipo != 45) return;
        const int recibo = recibo_anticipo(id);
        // With -500 read, a recibo of 0 gives 500, a receipt id such as 37 leaves -500, and -1
        // gives 0.
        s = recibo < 0 ? 0 : recibo == 0 ? -s : s;
    });
    return s;
}

double Tfdmcar::saldo_doc_cartera(int tipo, int id, const QDate &fecha)
{
    return saldo_con_anticipo(QStringLiteral("SALDO_DOC_CARTERA"), tipo, id, fecha);
}

double Tfdmcar::saldo_doc_cartera_sinr(int tipo, int id, const QDate &fecha)
{
    return saldo_con_anticipo(QStringLiteral("SALDO_DOC_CARTERA_SINR"), tipo, id, fecha);
}

int Tfdmcar::abre_interfaz(int tipo, const QString &prefijo, bool elegir)
{
    return Tcontabilizacion::abre_interfaz(QStringLiteral("INTERFAZ_CARTERA"), QStringLiteral("INCA_ID"),
                                           QStringLiteral("INCA_NOMBRE"), tipo, prefijo, elegir);
}

// NIIF errors are read under the document's own type, like the local ones.
const ProcedimientoContable &Tfdmcar::proc_notadb()
{
    // Looked up on first use and then kept, as in the three methods below: the rows of these types
    // are registered during static initialization, so an earlier lookup could miss them.
    static const ProcedimientoContable p = Tcontabilizacion::procedimiento(41);
    return p;
}

const ProcedimientoContable &Tfdmcar::proc_notacr()
{
    static const ProcedimientoContable p = Tcontabilizacion::procedimiento(42);
    return p;
}

const ProcedimientoContable &Tfdmcar::proc_aplica()
{
    static const ProcedimientoContable p = Tcontabilizacion::procedimiento(43);
    return p;
}

// The deterioration has no NIIF twin.
const ProcedimientoContable &Tfdmcar::proc_deterioro()
{
    static const ProcedimientoContable p = Tcontabilizacion::procedimiento(47);
    return p;
}

int Tfdmcar::contabilice_notadb(int id, int interfaz, const QDate &fecha)
{
    return Tcontabilizacion::contabilice(proc_notadb(), id, interfaz, fecha);
}

int Tfdmcar::contabilice_notacr(int id, int interfaz, const QDate &fecha)
{
    return Tcontabilizacion::contabilice(proc_notacr(), id, interfaz, fecha);
}

int Tfdmcar::contabilice_aplica(int id, int interfaz, const QDate &fecha)
{
    return Tcontabilizacion::contabilice(proc_aplica(), id, interfaz, fecha);
}

int Tfdmcar::contabilice_deterioro(int id, int interfaz, const QDate &fecha)
{
    return Tcontabilizacion::contabilice(proc_deterioro(), id, interfaz, fecha);
}

QString Tfdmcar::nombre_copia(int tipo, qint64 id)
{
    QString nombre;
    FbConnection::guarded([&] { nombre = TrabajoImpresion::nombre_copia(fdm->Velmora, tipo, id); });
    return nombre;
}

Tcontabilizacion::Accion Tfdmcar::contabilidad(int tipo, int id)
{
    // Prefix, date and bank account of the document, by its table.
    QString consulta;
    // The constant 0 stands in for the bank account, so the three columns are read alike for the
    // four types. Other types, the advance (45) among them, end in Nada.
    switch (tipo) {
    case 41: consulta = QStringLiteral("SELECT PREF_PRE, NDCL_FECHA, 0 FROM NOTAS_DEBITO_CLIENTES WHERE NDCL_ID = ?"); break;
    case 42: consulta = QStringLiteral("SELECT PREF_PRE, NCCL_FECHA, 0 FROM NOTAS_CREDITO_CLIENTES WHERE NCCL_ID = ?"); break;
    case 43: consulta = QStringLiteral("SELECT PREF_PRE, APCL_FECHA, 0 FROM APLICACION_CLIENTE WHERE APCL_ID = ?"); break;
    case 77: consulta = QStringLiteral("SELECT PRBA_PREF, DVCH_FECHA, COALESCE(CUBA_COD, 0) FROM DEVOLUCION_CHEQUES WHERE DVCH_ID = ?"); break;
    default: return Tcontabilizacion::Accion::Nada;
    }
    QVariantList doc;
    if (!FbConnection::guarded([&] { doc = fdm->Velmora.selectRow(consulta, {id}); }) || doc.size() < 3)
        return Tcontabilizacion::Accion::Nada;
    const QString prefijo = doc[0].toString().trimmed();
    const QDate fecha = doc[1].toDate();
    const int cuenta = doc[2].toInt();
    // Both steps are passed as callables, so no interface is looked for until contabilice_o_abra
    // calls the first. They capture locals by reference and must not be kept after this call.
    const auto interfaz = [&] {
        if (tipo == 77) return fdmbnc ? fdmbnc->abre_interfaz(77, cuenta, prefijo, true) : 0;
        return abre_interfaz(tipo, prefijo, true);
    };
    const auto contabilice = [&](int i) {
        switch (tipo) {
        case 41: return contabilice_notadb(id, i, fecha);
        case 42: return contabilice_notacr(id, i, fecha);
        case 43: return contabilice_aplica(id, i, fecha);
        // Only 77 gets here, since the first switch has already returned for types outside the
        // four. Without the banks module the answer is 0, nothing to review.
        default: return fdmbnc ? fdmbnc->contabilice_devolcheq(id, i, fecha) : 0;
        }
    };
    return Tcontabilizacion::contabilice_o_abra(tipo, id, interfaz, contabilice);
}
