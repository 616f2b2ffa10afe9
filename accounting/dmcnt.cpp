/*
 * Keeps the accounting period and answers the questions that accounting windows ask about
 * accounts, cost centres and voucher numbers. The calendar methods change ano_contable and
 * periodo_contable together, and the month steps save them to the user's row. Lookups and checks
 * run against fdm->Velmora and mostly report a problem to the person themselves, so callers only
 * test for an empty name or false. Some checks also leave a result in a shared field: valide sets
 * cuenta_elegida for the new-account window, and existe_ComContable sets comprobante_editar to the
 * voucher it found.
 */
#include "accounting/dmcnt.h"

#include "platform/dialogservice.h"
#include "platform/fbquery.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/modulos.h"
#include "shell/principal.h"

#include <QDate>

Tfdmcnt *fdmcnt = nullptr;
VELMORA_REGISTER_DATAMODULE(9, Tfdmcnt, fdmcnt);

namespace {
const QString kAcceso = QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema.");

// Pads to two digits, 7 becoming "07", so that composed dates have fixed positions and compare
// correctly as text.
QString dos(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}
} // namespace

Tfdmcnt::Tfdmcnt()
{
    fdmcnt = this;
    // The empty first entry shifts the names by one against periodo_contable: period 0 is entry 1,
    // "Enero", and period 12 is entry 13, "Ajustes".
    nombre_periodo = {QString(), QStringLiteral("Enero"), QStringLiteral("Febrero"), QStringLiteral("Marzo"),
                      QStringLiteral("Abril"), QStringLiteral("Mayo"), QStringLiteral("Junio"),
                      QStringLiteral("Julio"), QStringLiteral("Agosto"), QStringLiteral("Septiembre"),
                      QStringLiteral("Octubre"), QStringLiteral("Noviembre"), QStringLiteral("Diciembre"),
                      QStringLiteral("Ajustes"), QStringLiteral("Cierre")};
    if (fdm) fdm->ConfigurarProviders(this);
    dia_comprobante = 1;
}

Tfdmcnt::~Tfdmcnt()
{
    // The constructor hands the global to the newest instance, so an older one being destroyed
    // must not clear a pointer that is no longer its own.
    if (fdmcnt == this) fdmcnt = nullptr;
}

void Tfdmcnt::beep()
{
    ++pitidos;
    // Calling an empty std::function throws, hence the test; the count above goes up even when no
    // sound is installed.
    if (pitido) pitido();
}

// ---- calendar ---------------------------------------------------------------------------------

QString Tfdmcnt::dias_periodo() const
{
    // Periods count from 0, so case 1 is February and cases 3, 5, 8 and 10 are April, June,
    // September and November. The adjustment period 12 falls to the default and gets 31 days. For
    // February, 2024 divides by 4 and gives 29, while 2025 gives 28.
    switch (periodo_contable) {
    case 1: return texto_a_entero(ano_contable) % 4 == 0 ? QStringLiteral("29") : QStringLiteral("28");
    case 3: case 5: case 8: case 10: return QStringLiteral("30");
    default: return QStringLiteral("31");
    }
}

QString Tfdmcnt::compone_fecha(int dia)
{
    // With year 2025 and period 1, day 31 beeps, becomes 28 and yields "20250228". Period 12
    // yields month "13", which sorts after every December date of that year.
    const int ultimo = dias_periodo().toInt();
    if (dia > ultimo) {
        beep();
        dia = ultimo;
    }
    return ano_contable + dos(periodo_contable + 1) + dos(dia);
}

QString Tfdmcnt::compone_fecha_admin(int dia)
{
    const QString f = compone_fecha(dia);
    // Cuts by position, "20250228" becoming "2025/02/28", and so relies on a four-digit year.
    return f.left(4) + QLatin1Char('/') + f.mid(4, 2) + QLatin1Char('/') + f.mid(6, 2);
}

void Tfdmcnt::mes_menos()
{
    const int anoInicio = texto_a_entero(fdm->configuracion(QStringLiteral("CONTABILIDAD"), QStringLiteral("GENERAL"),
                                                            QStringLiteral("ANO DE INICIO")));
    const int mesInicio = texto_a_entero(fdm->configuracion(QStringLiteral("CONTABILIDAD"), QStringLiteral("GENERAL"),
                                                            QStringLiteral("MES DE INICIO")));
    const int ano = texto_a_entero(ano_contable);
    // In the starting year the configured month is the floor. With MES DE INICIO 3, period 3
    // (April) still steps back to 2 (March), but at 2 the call beeps and returns without saving.
    if (ano <= anoInicio) {
        if (periodo_contable > mesInicio - 1) {
            --periodo_contable;
        } else {
            beep();
            return;
        }
    } else if (periodo_contable <= 0) {
        // Stepping back from January lands on the adjustment period of the year before, not on
        // December.
        periodo_contable = 12;
        ano_contable = QString::number(ano - 1);
    } else {
        --periodo_contable;
    }
    guarde_periodo();
}

void Tfdmcnt::mes_mas()
{
    const int ano = texto_a_entero(ano_contable);
    // Period 11 (December) still advances to 12, the adjustments; only from 12 does the calendar
    // roll over to period 0 of the next year.
    if (periodo_contable > 11) {
        periodo_contable = 0;
        ano_contable = QString::number(ano + 1);
    } else {
        ++periodo_contable;
    }
    guarde_periodo();
}

void Tfdmcnt::inicie_periodo()
{
    // A filled year means the calendar is already set, so opening a ledger does not throw away the
    // period being worked on. The date taken from today is not saved here.
    if (!ano_contable.isEmpty()) return;
    const QDate hoy = QDate::currentDate();
    ano_contable = QString::number(hoy.year());
    periodo_contable = hoy.month() - 1;
}

void Tfdmcnt::guarde_periodo()
{
    // The main window's user comes first; fdm->usuario serves while that window does not exist.
    const QString usuario = principal ? principal->codigo_usuario : fdm->usuario;
    FbConnection::guarded([&] {
        fdm->Velmora.execute(QStringLiteral("UPDATE USUARIO SET USER_ANOCNT = ?, USER_PERCNT = ? WHERE USER_COD = ?"),
                             {ano_contable.toInt(), periodo_contable, usuario});
    });
}

// ---- accounts and centres ---------------------------------------------------------------------

QString Tfdmcnt::nom_cuenta(const QString &codigo)
{
    // An unknown account, an inactive one and a failed query all return an empty name; only the
    // inactive one shows a message here. The account counts as inactive just when CUEN_ACTIVA is
    // exactly "N".
    return FbConnection::guarded([&] {
        const auto r = fdm->Velmora.selectRow(
            QStringLiteral("SELECT CUEN_NOM, CUEN_ACTIVA FROM CUENTAS WHERE CUEN_COD = ?"), {codigo});
        if (r.isEmpty()) return QString();
        if (r[1].toString() == QLatin1String("N")) {
            dialogs().info(QStringLiteral("La cuenta ") + codigo + QStringLiteral(" está inactiva."));
            return QString();
        }
        return r[0].toString();
    }).value_or(QString());
}

QString Tfdmcnt::nom_cuenta_niif(const QString &codigo)
{
    // Same outcome as nom_cuenta, read from the NIIF chart.
    return FbConnection::guarded([&] {
        const auto r = fdm->Velmora.selectRow(
            QStringLiteral("SELECT CUEN_NOM, CUEN_ACTIVA FROM CUENTAS_NIIF WHERE CUEN_COD = ?"), {codigo});
        if (r.isEmpty()) return QString();
        if (r[1].toString() == QLatin1String("N")) {
            dialogs().info(QStringLiteral("La cuenta NIIF ") + codigo + QStringLiteral(" está inactiva."));
            return QString();
        }
        return r[0].toString();
    }).value_or(QString());
}

bool Tfdmcnt::valide(const QString &codigo, bool niif)
{
    // -1 stands for no answer from the procedure and ends in the default branch, which refuses the
    // account without a message.
    int nerror = -1;
    if (!FbConnection::guarded([&] {
        const QVariant v = fdm->Velmora.scalar(niif ? QStringLiteral("SELECT NERROR FROM VALIDE_CUENTA_NIIF_C(?)")
                                                    : QStringLiteral("SELECT NERROR FROM VALIDE_CUENTA_C(?)"),
                                               {codigo});
        nerror = v.isValid() ? v.toInt() : -1;
    }))
        return false;
    const QString n = niif ? QStringLiteral(" NIIF") : QString();
    switch (nerror) {
    case 0: return true;
    case 1:
        if (!fdm->valide_acceso(QStringLiteral("CONTABILIDAD"), 0)) {
            dialogs().info(kAcceso);
            return false;
        }
        if (!dialogs().yesNo(QStringLiteral("La cuenta") + n + QStringLiteral(" especificada no existe. Desea Crearla?")))
            return false;
        // Has to be set before the window opens, because the new row takes its code from this
        // field. The result of open becomes the answer, so true here does not yet mean that the
        // account exists.
        cuenta_elegida = codigo;
        // The caller goes on while the person fills the new account.
        return WindowRegistry::open(niif ? QStringLiteral("Tfnvacuentaniif") : QStringLiteral("Tfnvacuenta"));
    case 2:
        dialogs().warning(QStringLiteral("El código de cuenta") + n + QStringLiteral(" está incompleto o demasiado largo."));
        return false;
    case 3:
        dialogs().warning(QStringLiteral("La cuenta") + n + QStringLiteral(" es de nivel inferior al mínimo afectable."));
        return false;
    case 4:
        dialogs().warning(QStringLiteral("La cuenta") + n + QStringLiteral(" indicada tiene auxiliares definidos."));
        return false;
    default: return false;
    }
}

bool Tfdmcnt::valide_cuenta(const QString &codigo) { return valide(codigo, false); }
bool Tfdmcnt::valide_cuenta_niif(const QString &codigo) { return valide(codigo, true); }

QString Tfdmcnt::nom_centro(const QString &proyecto)
{
    QString nombre;
    // A failed query returns before the warning, so "no encontrado" is shown only when the query
    // ran and gave no name.
    if (!FbConnection::guarded([&] {
        nombre = fdm->Velmora.scalar(QStringLiteral("SELECT PROY_NOM FROM PROYECTOS WHERE PROY_COD = ?"), {proyecto})
                     .toString();
    }))
        return QString();
    if (nombre.isEmpty()) dialogs().warning(QStringLiteral("Proyecto no encontrado."));
    return nombre;
}

QString Tfdmcnt::nom_subcentro(const QString &proyecto, const QString &centro)
{
    QString nombre;
    // Centre codes are looked up within their project, so both parts form the key. A failed query
    // again leaves without the not-found message.
    if (!FbConnection::guarded([&] {
        nombre = fdm->Velmora
                     .scalar(QStringLiteral("SELECT CENT_NOM FROM CENTROS WHERE PROY_COD = ? AND CENT_COD = ?"),
                             {proyecto, centro})
                     .toString();
    }))
        return QString();
    if (nombre.isEmpty())
        dialogs().info(QStringLiteral("Centro de costos ") + proyecto + QLatin1Char('-') + centro +
                       QStringLiteral(" no encontrado."));
    return nombre;
}

bool Tfdmcnt::valide_centro(const QString &proyecto, const QString &centro)
{
    // The optional separates two kinds of no: empty when the query failed, which returns quietly,
    // and false when the centre does not exist, which is reported.
    const std::optional<bool> existe = FbConnection::guarded([&] {
        return fdm->Velmora.scalar(QStringLiteral("SELECT OK FROM EXISTE_CENTRO(?, ?)"), {proyecto, centro}).toString() ==
               QLatin1String("S");
    });
    if (!existe) return false;
    if (*existe) return true;
    dialogs().info(QStringLiteral("Proyecto-Centro ") + proyecto + QLatin1Char('-') + centro +
                   QStringLiteral(" no encontrado."));
    return false;
}

// ---- vouchers -----------------------------------------------------------------------------------

bool Tfdmcnt::existe_ComContable(const QString &tipo, const QString &prefijo, const QString &numero)
{
    // An empty number returns before comprobante_editar is touched, so the field keeps its earlier
    // value. Otherwise each call overwrites it, with the voucher's id when found and with an empty
    // text when not.
    if (numero.isEmpty()) return false;
    const QVariant v = fdm->Velmora.scalar(
        QStringLiteral("SELECT FIRST 1 ENCO_CONSEC FROM COMPROBANTE_ENCABEZADO WHERE TICO_COD = ? AND PRCO_PREF = ? "
                       "AND ENCO_NUMERO = ? ORDER BY ENCO_CONSEC"),
        {tipo, prefijo, Tfdm::complete_numero(numero)});
    comprobante_editar = v.isValid() ? v.toString() : QString();
    return v.isValid();
}

bool Tfdmcnt::valide_NumComConta(const QString &tipo, const QString &prefijo, const QString &propuesto,
                                 QString &numero)
{
    // True covers three cases: the number is free, it was replaced by a free one, or the person
    // wants to consult the existing voucher. Only in the last is comprobante_editar left filled
    // once a number has been checked, so callers can tell them apart by it.
    if (numero.isEmpty()) return true;
    comprobante_editar.clear();
    return FbConnection::guarded([&] {
        if (!existe_ComContable(tipo, prefijo, numero)) return true;
        // A number typed by hand is never replaced: the person either consults the voucher or gets
        // false and must type another. Only an untouched proposal moves on by itself.
        if (numero != propuesto) {
            if (dialogs().yesNo(QStringLiteral("Comprobante ") + numero + QStringLiteral(" previamente registrado. Consultar?")))
                return true;
            comprobante_editar.clear();
            return false;
        }
        int n = texto_a_entero(propuesto);
        QString libre;
        // The prefix is updated on each try, before the candidate is tested. With 15 proposed and
        // 16 also used, it stores 16, finds it taken, stores 17 and stops there. The last test
        // finds nothing and so empties comprobante_editar.
        do {
            libre = Tfdm::complete_numero(QString::number(++n));
            fdm->Velmora.execute(
                QStringLiteral("UPDATE PREFIJOS_CONTA SET PREF_NUMERO = ? WHERE TICO_COD = ? AND PRCO_PREF = ?"),
                {libre, tipo, prefijo});
        } while (existe_ComContable(tipo, prefijo, libre));
        numero = libre;
        return true;
    }).value_or(false);
}

QString Tfdmcnt::desc_activo(const QString &codigo)
{
    if (codigo.isEmpty()) return QString();
    return FbConnection::guarded([&] {
        return fdm->Velmora.scalar(QStringLiteral("SELECT ACFJ_DESC FROM ACTIVOS_FIJOS WHERE ACFJ_COD = ?"), {codigo})
            .toString();
    }, FbConnection::Guard::Silent).value_or(QString()); // fixed assets are not installed
}

QString Tfdmcnt::padre(const QString &codigo)
{
    // Runs without guarded, so a database error goes on to the caller; no row gives an empty code.
    return fdm->Velmora.scalar(QStringLiteral("SELECT PADRE FROM PADRE(?)"), {codigo}).toString();
}

double Tfdmcnt::saldo_cuenta(const QString &cuenta, const QString &fecha)
{
    // No row and a null balance both read as 0. Errors are not caught here.
    return fdm->Velmora.scalar(QStringLiteral("SELECT SALDO FROM SALDO_CUENTA(?, ?)"), {cuenta, fecha}).toDouble();
}
