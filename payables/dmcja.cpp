/*
 * Posts cash documents to the books and answers questions about cash boxes: the cash they hold,
 * the payment documents still in them, vouchers, blocked dates and names. The posting procedures
 * are registered by document type during static initialisation; each proc_ method looks its own up
 * on first use and the matching contabilice_ method passes it to Tcontabilizacion. Most queries
 * here run unguarded, so a caller that must survive a database error has to wrap the call itself,
 * as TConsReciprov::nombre_caja does.
 */
#include "payables/dmcja.h"

#include "accounting/contabilizacion.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "printing/trabajoimpresion.h"
#include "shell/dm.h"
#include "shell/modulos.h"
#include "shell/tipodocumento.h"

// Null until the module is constructed and again after it is destroyed, which is why the viewers'
// hand-over lambdas test it.
Tfdmcja *fdmcja = nullptr;
VELMORA_REGISTER_DATAMODULE(8, Tfdmcja, fdmcja);

QString &Tfdmcja::id_egreso()
{
    // Returns a reference into the shell's slot for type 62, not a copy, so assigning to the
    // result changes the value other windows read.
    return fdm->id_documento_slot(62);
}

Tfdmcja::Tfdmcja()
{
    fdmcja = this;
    // Hands out the address of a member, so the destructor has to retire it before the object goes
    // away.
    HechosCartera::instale(&m_hechos);
}

Tfdmcja::~Tfdmcja()
{
    // Clears the pointer only if it still refers to this object, so destroying an older instance
    // does not disconnect a newer one.
    if (fdmcja == this) fdmcja = nullptr;
    HechosCartera::retire(&m_hechos);
}

namespace {
// The cash documents' postings, in their rows of the kind table; NIIF errors are read under the
// document's own type, like the local ones.
const bool kContables = [] {
    // Pairs each type with its local and NIIF procedures. Types 61 and 65 are also registered by
    // their viewers, which add windows to the same rows.
    const struct
    {
        int tipo;
        const char *local, *niif;
    } filas[] = {{61, "CONTABIL_RECICAJA", "CONTABIL_RECICAJA_NIIF"},
                 {65, "CONTABIL_RECIPROV", "CONTABIL_RECIPROV_NIIF"},
                 {62, "CONTABIL_EGRESO", "CONTABIL_EGRESO_NIIF"},
                 {66, "CONTABIL_TRASLACAJA", "CONTABIL_TRASLACAJA_NIIF"},
                 {64, "CONTABIL_CONSIGNATAR", "CONTABIL_CONSIGNATAR_NIIF"}};
    for (const auto &f : filas) {
        // A fresh object on each pass keeps one type's values from carrying over into the next.
        TipoDocumento t;
        t.tipo = f.tipo;
        t.contabil_local = QString::fromLatin1(f.local);
        t.contabil_niif = QString::fromLatin1(f.niif);
        TipoDocumento::registre(t);
    }
    // The value itself is not needed; initialising the constant is what makes the registration run
    // once.
    return true;
}();
} // namespace

const ProcedimientoContable &Tfdmcja::proc_recibo()
{
    // Looked up once and kept, so a registration made after the first call would not be seen here.
    // The other proc_ methods work the same way.
    static const ProcedimientoContable p = Tcontabilizacion::procedimiento(61);
    return p;
}

const ProcedimientoContable &Tfdmcja::proc_reciprov()
{
    static const ProcedimientoContable p = Tcontabilizacion::procedimiento(65);
    return p;
}

const ProcedimientoContable &Tfdmcja::proc_egreso()
{
    static const ProcedimientoContable p = Tcontabilizacion::procedimiento(62);
    return p;
}

const ProcedimientoContable &Tfdmcja::proc_trascaja()
{
    static const ProcedimientoContable p = Tcontabilizacion::procedimiento(66);
    return p;
}

const ProcedimientoContable &Tfdmcja::proc_consignatj()
{
    static const ProcedimientoContable p = Tcontabilizacion::procedimiento(64);
    return p;
}

int Tfdmcja::contabilice_recibo(int id, int interfaz, const QDate &fecha)
{
    return Tcontabilizacion::contabilice(proc_recibo(), id, interfaz, fecha);
}

int Tfdmcja::contabilice_reciprov(int id, int interfaz, const QDate &fecha)
{
    return Tcontabilizacion::contabilice(proc_reciprov(), id, interfaz, fecha);
}

int Tfdmcja::contabilice_egreso(int id, int interfaz, const QDate &fecha)
{
    return Tcontabilizacion::contabilice(proc_egreso(), id, interfaz, fecha);
}

int Tfdmcja::contabilice_trascaja(int id, int interfaz, const QDate &fecha)
{
    return Tcontabilizacion::contabilice(proc_trascaja(), id, interfaz, fecha);
}

int Tfdmcja::contabilice_consignatj(int id, int interfaz, const QDate &fecha)
{
    return Tcontabilizacion::contabilice(proc_consignatj(), id, interfaz, fecha);
}

int Tfdmcja::contabilice_recicaja(int id, const QString &prefijo, const QDate &fecha, int interfaz)
{
    // An interfaz of 0 asks for a lookup by prefix, where the lowest id wins: with 4 and 9
    // registered, 4 is used. When none matches, MIN yields NULL, toInt turns it into 0 and the
    // test below catches it.
    if (interfaz == 0 && fdm)
        interfaz = fdm->Velmora.scalar(QStringLiteral("SELECT MIN(INCJ_ID) FROM INTERFAZ_CAJA WHERE TIDO_COD = 61 AND PREF_PRE = ?"),
                                       {prefijo})
                       .toInt();
    if (interfaz == 0) {
        dialogs().warning(QString::fromUtf8("Interfaz de recibo no encontrada. No se contabilizará el recibo."));
        // Nothing is posted on this path, so the flag that shows the posting is switched off
        // before 0 is returned.
        if (fdm) fdm->mostrar_contabilizacion = false;
        return 0;
    }
    return contabilice_recibo(id, interfaz, fecha);
}

int Tfdmcja::abre_interfaz(int tipo, const QString &prefijo, bool elegir)
{
    return Tcontabilizacion::abre_interfaz(QStringLiteral("INTERFAZ_CAJA"), QStringLiteral("INCJ_ID"), QStringLiteral("INCJ_NOMBRE"),
                                           tipo, prefijo, elegir);
}

QString Tfdmcja::nombre_copia(int tipo, qint64 id)
{
    QString nombre;
    // A failed lookup leaves the name empty, so printing code gets a text in either case.
    FbConnection::guarded([&] { nombre = TrabajoImpresion::nombre_copia(fdm->Velmora, tipo, id); });
    return nombre;
}

double Tfdmcja::efectivo_caja(int caja, double monto, const QDate &fecha)
{
    // The day after, so the date's own movements count.
    const QVariantList r =
        fdm->Velmora.selectRow(QStringLiteral("SELECT * FROM SALDO_EN_EFECTIVO(?, ?)"), {caja, fecha.addDays(1)});
    // For 10 March the procedure was asked about 11 March. No row counts as a balance of 0 for the
    // check below.
    const double saldo = r.isEmpty() ? 0.0 : r.value(0).toDouble();
    // Only warns; the caller still gets a figure and decides whether to go on. The warning needs
    // the setting to be exactly "SI" and an amount above the balance, so paying out the whole
    // balance is accepted.
    if (fdm->configuracion(QStringLiteral("CAJA"), QStringLiteral("EGRESOS"), QStringLiteral("VALIDAR EFECTIVO EN CAJA")) ==
            QLatin1String("SI") &&
        monto > saldo)
        dialogs().warning(QStringLiteral("El saldo de efectivo es insuficiente."));
    // Without a row the requested amount comes back instead of 0. With a balance of 300 and a
    // request for 500 the result is 300; with no row it is 500.
    return r.isEmpty() ? monto : saldo;
}

QVariantList Tfdmcja::documento_en_caja(int caja, int fopa, const QString &banco, const QString &cuenta, const QString &numero)
{
    // The two zero conditions keep only documents with no exit recorded, so one that has already
    // left the box is not found. The parameters follow the SQL, with the box last, and the callers
    // read the columns by position: amount, date, entry type, entry id.
    return fdm->Velmora.selectRow(QStringLiteral("SELECT DPCA_MONTO, DPCA_FECHA, DPCA_TIPOENT, DPCA_IDENT FROM DOCUMENTOS_PAGO_CAJA "
                                                 "WHERE FOPA_ID = ? AND DPCA_BANCO = ? AND DPCA_CUENTA = ? AND DPCA_NUMERO = ? AND "
                                                 "CAJA_ID = ? AND DPCA_TIPOSAL = 0 AND DPCA_IDSAL = 0"),
                                  {fopa, banco, cuenta, numero, caja});
}

bool Tfdmcja::valide_doc_en_caja(int caja, int fopa, const QString &banco, const QString &cuenta, const QString &numero)
{
    // Means of payment 1 is refused without a query, and so is a document lacking its bank,
    // account or number, since all three are needed to identify it.
    if (fopa == 1 || banco.isEmpty() || cuenta.isEmpty() || numero.isEmpty()) return false;
    return !documento_en_caja(caja, fopa, banco, cuenta, numero).isEmpty();
}

double Tfdmcja::monto_doc_en_caja(int caja, int fopa, const QString &banco, const QString &cuenta, const QString &numero,
                                  QDate *fecha)
{
    const QVariantList r = documento_en_caja(caja, fopa, banco, cuenta, numero);
    // When the document is not found the result is 0 and fecha keeps its earlier value. Callers
    // that do not need the date may pass null.
    if (r.isEmpty()) return 0;
    if (fecha) *fecha = r.value(1).toDate();
    return r.value(0).toDouble();
}

double Tfdmcja::iva_doc_en_caja(int caja, int fopa, const QString &banco, const QString &cuenta, const QString &numero)
{
    const QVariantList r = documento_en_caja(caja, fopa, banco, cuenta, numero);
    // Only a document that entered through a cash receipt (type 61) with a known id has a payment
    // line to read the tax from. That line is found by the receipt id plus the same means, bank,
    // account and number.
    if (r.isEmpty() || r.value(2).toInt() != 61 || r.value(3).toInt() == 0) return 0;
    return fdm->Velmora
        .scalar(QStringLiteral("SELECT RCPA_IVAMONTO FROM RECIBOS_CAJA_PAGO WHERE RECA_ID = ? AND FOPA_ID = ? AND RCPA_BANCO = ? "
                               "AND RCPA_CUENTA = ? AND RCPA_NUMERO = ?"),
                {r.value(3), fopa, banco, cuenta, numero})
        .toDouble();
}

bool Tfdmcja::valide_bono(QString &banco, QString &cuenta, const QDate &fecha, double monto, QString &numero, QDate &fechabono)
{
    const QVariantList r = fdm->Velmora.selectRow(QStringLiteral("SELECT * FROM VALIDE_BONO(?, ?)"), {fecha, monto});
    // Without a row none of the output arguments is touched; with one, all four are filled by
    // column position, so the procedure's column order matters.
    if (r.isEmpty()) return false;
    banco = r.value(0).toString().trimmed();
    cuenta = r.value(1).toString().trimmed();
    numero = r.value(2).toString().trimmed();
    fechabono = r.value(3).toDate();
    return true;
}

void Tfdmcja::valide_fecha_caja(int caja, QDate &fecha)
{
    // The general check comes first because it may itself change fecha; the box's block is then
    // tested against the resulting date.
    fdm->valide_fecha(fecha);
    const QDate bloqueo = fdm->Velmora.scalar(QStringLiteral("SELECT CAJA_FECBLO FROM CAJAS WHERE CAJA_ID = ?"), {caja}).toDate();
    // The block date itself is allowed. With a block on 2024/03/10, that day passes unchanged,
    // while 2024/03/09 brings the warning and is moved to 2024/03/10. A box without a block date,
    // or an invalid fecha, is left alone.
    if (!bloqueo.isValid() || !fecha.isValid() || fecha >= bloqueo) return;
    dialogs().warning(QStringLiteral("La fecha indicada ") + fecha.toString(QStringLiteral("yyyy/MM/dd")) +
                      QStringLiteral(" es anterior a la fecha de bloqueo de la caja ") + QString::number(caja) + QStringLiteral(": ") +
                      bloqueo.toString(QStringLiteral("yyyy/MM/dd")));
    fecha = bloqueo;
}

QString Tfdmcja::nombre_caja(const QVariant &caja)
{
    // An unknown box gives an empty name. Database errors are left to the caller.
    return fdm->Velmora.scalar(QStringLiteral("SELECT CAJA_NOMBRE FROM CAJAS WHERE CAJA_ID = ?"), {caja}).toString().trimmed();
}

QString Tfdmcja::nombre_clase_egreso(const QVariant &clase)
{
    return fdm->Velmora.scalar(QStringLiteral("SELECT CLEG_NOMBRE FROM CLASE_EGRESO WHERE CLEG_ID = ?"), {clase}).toString().trimmed();
}
