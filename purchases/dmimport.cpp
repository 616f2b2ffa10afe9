/*
 * Registers document types 137 and 132 at start-up, looks up carrier and deposit names, and hands
 * the import postings to Tcontabilizacion. The posting methods hold no logic of their own: each
 * passes a procedure description, built once with one field changed, along with the caller's id,
 * interface and date. The id accessors return references into fdm's slots, so fdm must exist
 * before they are used.
 */
#include "purchases/dmimport.h"

#include "accounting/contabilizacion.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"
#include "shell/modulos.h"
#include "shell/tipodocumento.h"

Tfdmimport *fdmimport = nullptr;
VELMORA_REGISTER_DATAMODULE(3, Tfdmimport, fdmimport);

namespace {
// The import invoice and its closing: one header table, the lines, their postings and the consult.
const bool kFilas = [] {
    // The registrations are a side effect of initialising kFilas; the bool carries no information.
    // Both types name the same line table, but only 137 names a NIIF posting table and a consult
    // window.
    TipoDocumento f;
    f.tipo = 137;
    f.detalle = QStringLiteral("FACTURA_PROFORMA_DET");
    f.raiz_detalle = QStringLiteral("FPDE");
    f.contabil_local = QStringLiteral("CONTABIL_FACTCOMP_INT");
    f.contabil_niif = QStringLiteral("CONTABIL_FACTCOMP_INTN");
    f.ventana_consulta = QStringLiteral("TFconsfactpro");
    TipoDocumento::registre(f);
    TipoDocumento c;
    c.tipo = 132;
    c.detalle = QStringLiteral("FACTURA_PROFORMA_DET");
    c.raiz_detalle = QStringLiteral("FPDE");
    c.contabil_local = QStringLiteral("CONTABIL_CIERRE_COMP_INT");
    TipoDocumento::registre(c);
    return true;
}();
} // namespace

QString &Tfdmimport::id_factpro() { return fdm->id_documento_slot(137); }
QString &Tfdmimport::id_importacion() { return fdm->id_documento_slot(133); }
QString &Tfdmimport::id_solicitud() { return fdm->id_documento_slot(139); }

Tfdmimport::Tfdmimport()
{
    (void)kFilas;
    fdmimport = this;
}

Tfdmimport::~Tfdmimport()
{
    // Cleared only while it still points here, so destroying another instance leaves the current
    // global alone.
    if (fdmimport == this) fdmimport = nullptr;
}

QString Tfdmimport::nombre_transportador(const QString &nit)
{
    QString nombre;
    FbConnection::guarded([&] {
        nombre = fdm->Velmora
                     .scalar(QStringLiteral("SELECT FIRST 1 T.TERC_NOM FROM TERCEROS T JOIN TRANSPORTADORES_INTERNAC P "
                                            "ON T.TERC_NIT = P.TERC_NIT WHERE T.TERC_NIT = ? AND T.TERC_TRANS = 'S'"),
                             {nit})
                     .toString();
    });
    return nombre;
}

QString Tfdmimport::nombre_deposito(int codigo)
{
    // Reset before the query, so a miss cannot leave the previous code behind: after finding
    // deposit 7, looking up an unknown 9 gives an empty name and 0.
    deposito_encontrado = 0;
    QString nombre;
    FbConnection::guarded([&] {
        const QVariantList r = fdm->Velmora.selectRow(
            QStringLiteral("SELECT FIRST 1 T.TERC_NOM, P.DETO_COD FROM TERCEROS T JOIN DEPOSITOS P ON T.TERC_NIT = P.TERC_NIT "
                           "WHERE T.TERC_DEPOS = 'S' AND P.DETO_COD = ?"),
            {codigo});
        if (r.isEmpty()) return;
        nombre = r.value(0).toString();
        deposito_encontrado = r.value(1).toInt();
    });
    return nombre;
}

const ProcedimientoContable &Tfdmimport::proc_facturai()
{
    static const ProcedimientoContable p = [] {
        ProcedimientoContable r = Tcontabilizacion::procedimiento(137);
        r.tipo_errores_niif = 1137;
        return r;
    }();
    return p;
}

// The closing's voucher belongs to 132; its errors are recorded under the invoice's 137.
const ProcedimientoContable &Tfdmimport::proc_cierrefaci()
{
    static const ProcedimientoContable p = [] {
        ProcedimientoContable r = Tcontabilizacion::procedimiento(132);
        // Changed on a copy and after the lookup: asking for 137 directly would bring the
        // invoice's procedure instead of the closing's.
        r.tipo = 137;
        return r;
    }();
    return p;
}

int Tfdmimport::contabilice_facturai(int id, int interfaz, const QDate &fecha)
{
    return Tcontabilizacion::contabilice(proc_facturai(), id, interfaz, fecha);
}

int Tfdmimport::contabilice_cierrefaci(int id, int interfaz, const QDate &fecha)
{
    return Tcontabilizacion::contabilice(proc_cierrefaci(), id, interfaz, fecha);
}
