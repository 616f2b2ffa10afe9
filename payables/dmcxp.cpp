/*
 * Finds supplier documents through stored procedures and turns each row into an id, a balance and
 * withholdings. busque leaves its amounts in the shared fields of the global instance, while
 * valide_doc_cxpagar fills the caller's own struct and shows a message for a known error code.
 * Advances (type 55) take a further step in valide_doc_cxpagar and saldo_doc_cxpagar:
 * egreso_anticipo tells whether a disbursement paid them, and that decides the sign. Postings hand
 * Tcontabilizacion the procedure of their type, built once and kept.
 */
#include "payables/dmcxp.h"

#include "accounting/contabilizacion.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "printing/trabajoimpresion.h"
#include "shell/dm.h"
#include "shell/modulos.h"

Tfdmcxp *fdmcxp = nullptr;
VELMORA_REGISTER_DATAMODULE(11, Tfdmcxp, fdmcxp);

QString &Tfdmcxp::id_notacredito()
{
    return fdm->id_documento_slot(52);
}

QString &Tfdmcxp::id_notadebito()
{
    return fdm->id_documento_slot(51);
}

Tfdmcxp::Tfdmcxp()
{
    fdmcxp = this;
}

Tfdmcxp::~Tfdmcxp()
{
    // Clears the global pointer only while it still points here, so destroying an older instance
    // does not wipe out a newer one.
    if (fdmcxp == this) fdmcxp = nullptr;
}

int Tfdmcxp::busque(const QString &procedimiento, int tipo, const QString &prefijo, const QString &numero, const QString &nit,
                    const QDate &fecha)
{
    // Zeroed before the query, so a failed lookup leaves zeros and not the amounts of the document
    // found before it.
    saldo_doc = rtfte_doc = rtiva_doc = rtica_doc = rcree_doc = 0;
    QVariantList f;
    if (!FbConnection::guarded([&] {
            // A procedure name cannot be a bound parameter, so it goes into the text through
            // identifier(); the five search values are bound.
            f = fdm->Velmora.selectRow(QStringLiteral("SELECT ID, SALDO, RTFTE, RTIVA, RTICA, RCREE, NERROR FROM %1(?, ?, ?, ?, ?)")
                                           .arg(FbConnection::identifier(procedimiento)),
                                       {tipo, prefijo, numero, nit, fecha});
        }))
        return 0;
    // NERROR is the seventh column. A short row or a non-zero code returns 0 without a message,
    // and the five fields stay at zero.
    if (f.size() < 7 || f[6].toInt() != 0) return 0;
    saldo_doc = f[1].toDouble();
    rtfte_doc = f[2].toDouble();
    rtiva_doc = f[3].toDouble();
    rtica_doc = f[4].toDouble();
    rcree_doc = f[5].toDouble();
    return f[0].toInt();
}

int Tfdmcxp::id_doc(int tipo, const QString &prefijo, const QString &numero, const QString &nit, const QDate &fecha)
{
    return busque(QStringLiteral("BUSCA_ID_DOC_CXPAGAR"), tipo, prefijo, numero, nit, fecha);
}

int Tfdmcxp::id_doc_p(int tipo, const QString &prefijo, const QString &numero, const QString &nit, const QDate &fecha)
{
    return busque(QStringLiteral("BUSCA_ID_DOC_CXPAGAR_P"), tipo, prefijo, numero, nit, fecha);
}

QString Tfdmcxp::mensaje_error(int nerror)
{
    switch (nerror) {
    case 1: return QStringLiteral("No se encontró el documento indicado.");
    case 2: return QStringLiteral("El documento indicado pertenece a otro Cliente.");
    case 3: return QStringLiteral("La fecha del abono es anterior al documento.");
    case 4: return QStringLiteral("Documento totalmente cancelado.");
    default: return {};
    }
}

int Tfdmcxp::egreso_anticipo(int id)
{
    const QVariant v = fdm->Velmora.scalar(QStringLiteral("SELECT COALESCE(EGRE_ID, 0) FROM ANTICIPOS_PROVEEDOR WHERE ANPR_ID = ?"), {id});
    // COALESCE already turns a null EGRE_ID into 0, so a null result here can only mean that no
    // advance row exists. The query has no guard of its own: both callers run it inside theirs.
    return v.isValid() && !v.isNull() ? v.toInt() : -1;
}

bool Tfdmcxp::valide_doc_cxpagar(const QString &nit, int tipo, const QString &prefijo, const QString &numero, const QDate &fecha,
                                 Documento &doc)
{
    // The caller's struct is reset first, so a false return never leaves an earlier document's
    // values in it.
    doc = Documento();
    QVariantList f;
    int egreso = 0;
    if (!FbConnection::guarded([&] {
            f = fdm->Velmora.selectRow(QStringLiteral("SELECT ID, RTFTE, RTIVA, RTICA, RCREE, DTOF, SALDO, NUMPROV, NERROR "
                                                      "FROM BUSCA_ID_DOC_CXPAGAR(?, ?, ?, ?, ?)"),
                                       {tipo, prefijo, numero, nit, fecha});
            // Read inside the same guard as the lookup, so a failure here also refuses the
            // document. For other types egreso stays 0 and is not used.
            if (f.size() >= 9 && f[8].toInt() == 0 && tipo == 55) egreso = egreso_anticipo(f[0].toInt());
        }))
        return false;
    if (f.size() < 9) return false;
    if (const int nerror = f[8].toInt()) {
        const QString m = mensaje_error(nerror);
        if (!m.isEmpty()) dialogs().info(m);
        return false;
    }
    doc.id = f[0].toInt();
    // An advance with no advance row gives its id only; one not paid by a disbursement is a
    // balance in the supplier's favour, so its amounts change sign.
    if (tipo == 55 && egreso < 0) return true;
    // With a balance of 500, an advance whose egreso is 0 gives -500; with egreso 12 it gives 500,
    // as does a document of another type.
    const double signo = tipo == 55 && egreso == 0 ? -1 : 1;
    doc.rtfte = signo * f[1].toDouble();
    doc.rtiva = signo * f[2].toDouble();
    doc.rtica = signo * f[3].toDouble();
    doc.rcree = signo * f[4].toDouble();
    doc.dtof = signo * f[5].toDouble();
    doc.saldo = signo * f[6].toDouble();
    doc.numprov = f[7].toString().trimmed();
    return true;
}

double Tfdmcxp::saldo_doc_cxpagar(int tipo, int id, const QDate &fecha)
{
    double saldo = 0;
    FbConnection::guarded([&] {
        const QVariantList f = fdm->Velmora.selectRow(QStringLiteral("SELECT SALDO FROM SALDO_DOC_CXPAGAR(?, ?, ?, 1)"), {tipo, id, fecha});
        if (f.isEmpty()) return;
        saldo = f[0].toDouble();
        if (tipo != 55) return;
        const int egreso = egreso_anticipo(id);
        // For a balance of 500: no advance row gives 0, no disbursement gives -500, and a
        // disbursement gives 500. The sign rule must stay the same as in valide_doc_cxpagar.
        saldo = egreso < 0 ? 0 : egreso == 0 ? -saldo : saldo;
    });
    return saldo;
}

int Tfdmcxp::abre_interfaz(int tipo, const QString &prefijo, bool elegir)
{
    return Tcontabilizacion::abre_interfaz_cxpagar(tipo, prefijo, elegir);
}

// NIIF errors are read under the document's own type, like the local ones.
const ProcedimientoContable &Tfdmcxp::proc_notadb()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const ProcedimientoContable p = Tcontabilizacion::procedimiento(51);
    return p;
}

const ProcedimientoContable &Tfdmcxp::proc_notacr()
{
    static const ProcedimientoContable p = Tcontabilizacion::procedimiento(52);
    return p;
}

const ProcedimientoContable &Tfdmcxp::proc_aplicapr()
{
    static const ProcedimientoContable p = Tcontabilizacion::procedimiento(53);
    return p;
}

int Tfdmcxp::contabilice_notadb(int id, int interfaz, const QDate &fecha)
{
    return Tcontabilizacion::contabilice(proc_notadb(), id, interfaz, fecha);
}

int Tfdmcxp::contabilice_notacr(int id, int interfaz, const QDate &fecha)
{
    return Tcontabilizacion::contabilice(proc_notacr(), id, interfaz, fecha);
}

int Tfdmcxp::contabilice_aplicapr(int id, int interfaz, const QDate &fecha)
{
    return Tcontabilizacion::contabilice(proc_aplicapr(), id, interfaz, fecha);
}

QString Tfdmcxp::nombre_copia(int tipo, qint64 id)
{
    QString nombre;
    // The name is assigned only when the read completes; otherwise it stays empty.
    FbConnection::guarded([&] { nombre = TrabajoImpresion::nombre_copia(fdm->Velmora, tipo, id); });
    return nombre;
}
