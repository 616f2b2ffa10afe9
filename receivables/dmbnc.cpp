/*
 * Reads returned cheques and bank accounts, picks the accounting interface a bank document is
 * posted through, and posts the returned cheque. The queries run on fdm's connection under
 * FbConnection::guarded, and a failed read leaves the result at its empty start value. The
 * procedures of type 77 are registered at start-up and looked up by proc_devolcheq when first
 * needed. Posting takes two steps: abre_interfaz gives the interface id, which then goes with the
 * document id and date to contabilice_devolcheq.
 */
#include "receivables/dmbnc.h"

#include "accounting/contabilizacion.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"
#include "shell/modulos.h"
#include "shell/tipodocumento.h"

Tfdmbnc *fdmbnc = nullptr;
VELMORA_REGISTER_DATAMODULE(7, Tfdmbnc, fdmbnc);

QString &Tfdmbnc::id_consignacion()
{
    return fdm->id_documento_slot(71);
}

Tfdmbnc::Tfdmbnc()
{
    fdmbnc = this;
}

Tfdmbnc::~Tfdmbnc()
{
    // Cleared only while it still points here: a second instance takes the pointer over in its
    // constructor, and destroying the first must not null it.
    if (fdmbnc == this) fdmbnc = nullptr;
}

QVariantMap Tfdmbnc::devolucion_cheque(int id)
{
    QVariantMap fila;
    FbConnection::guarded([&] {
        const auto filas = fdm->Velmora.selectMaps(
            QStringLiteral("SELECT D.DVCH_ID, D.CUBA_COD, D.PRBA_PREF, D.DVCH_NUMDOC, D.DVCH_CONC, D.DVCH_BANCO, D.DVCH_CUENTA, "
                           "D.DVCH_NROCH, D.DVCH_FECCH, D.DVCH_FECHA, D.DVCH_CARTERA, D.DVCH_MONTO, D.DVCH_ANULADO, "
                           "D.DVCH_TRANSMIT, D.TERC_NIT, D.DVCH_NOMTERC, D.CAJA_ID, D.DVCH_USUARIO, D.DVCH_SUCURSAL, "
                           "D.PRBA_PREF || D.DVCH_NUMDOC NUMOK, D.COBR_COD, D.VEND_COD FROM DEVOLUCION_CHEQUES D "
                           "WHERE D.DVCH_ID = ?"),
            {id});
        if (!filas.isEmpty()) fila = filas.first();
    });
    return fila;
}

QList<QVariantMap> Tfdmbnc::cuentas_banco()
{
    QList<QVariantMap> filas;
    FbConnection::guarded([&] {
        filas = fdm->Velmora.selectMaps(QStringLiteral(
            "SELECT CUBA_COD, BANC_COD, CUBA_CODCTA, CUBA_NUMERO, CUBA_TITULAR, CUBA_SUCURSAL, CUBA_CTACONTA, CUBA_GMFPOR, "
            "CUBA_CTAGMF, CUBA_CTAIVA, CUBA_ESTADO FROM CUENTAS_BANCO ORDER BY CUBA_COD"));
    });
    return filas;
}

int Tfdmbnc::abre_interfaz(int tipo, int cuenta, const QString &prefijo, bool elegir)
{
    // Types other than 77 go by account without the setting being read. For 77, anything but
    // exactly SI drops CUBA_COD from the search, so the interfaces of the prefix are listed
    // whichever account they belong to.
    const bool por_cuenta = tipo != 77 || fdm->configuracion(QStringLiteral("BANCOS"), QStringLiteral("DEVOLUCIONES"),
                                                             QStringLiteral("CONSECUTIVOS POR CUENTA")) == QLatin1String("SI");
    Tcontabilizacion::Opciones opciones;
    // A failed read gives 0 here, before elija_interfaz could take the empty list for a missing
    // definition.
    if (!FbConnection::guarded([&] {
            const auto filas =
                por_cuenta ? fdm->Velmora.select(QStringLiteral("SELECT INBA_ID, INBA_NOMBRE FROM INTERFAZ_BANCOS WHERE TIDO_COD = ? "
                                                                "AND CUBA_COD = ? AND PREF_PRE = ? ORDER BY INBA_ID"),
                                                 {tipo, cuenta, prefijo})
                           : fdm->Velmora.select(QStringLiteral("SELECT INBA_ID, INBA_NOMBRE FROM INTERFAZ_BANCOS WHERE TIDO_COD = ? "
                                                                "AND PREF_PRE = ? ORDER BY INBA_ID"),
                                                 {tipo, prefijo});
            for (const auto &f : filas) opciones.append({f[0].toInt(), f[1].toString()});
        }))
        return 0;
    return Tcontabilizacion::elija_interfaz(opciones, elegir,
                                            QStringLiteral("No se han definido interfaces para el documento ") + fdm->nombre_tipo(tipo) +
                                                QStringLiteral(" con prefijo ") + prefijo +
                                                QStringLiteral(". No podrá grabar hasta no definirla."));
}

namespace {
// The returned cheque's posting, in its row of the kind table; NIIF errors are read under the
// document's own type, like the local ones.
const bool kContable = [] {
    TipoDocumento t;
    t.tipo = 77;
    t.contabil_local = QStringLiteral("CONTABIL_DEVOLCHEQ");
    t.contabil_niif = QStringLiteral("CONTABIL_DEVOLCHEQ_NIIF");
    TipoDocumento::registre(t);
    return true;
}();
} // namespace

const ProcedimientoContable &Tfdmbnc::proc_devolcheq()
{
    // Looked up on the first call, not at start-up: the row of type 77 is registered during static
    // initialization, whose order between source files is not fixed.
    static const ProcedimientoContable p = Tcontabilizacion::procedimiento(77);
    return p;
}

int Tfdmbnc::contabilice_devolcheq(int id, int interfaz, const QDate &fecha)
{
    return Tcontabilizacion::contabilice(proc_devolcheq(), id, interfaz, fecha);
}
