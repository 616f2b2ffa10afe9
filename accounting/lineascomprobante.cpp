/*
 * Applies the entry rules to debit and credit lines held in a data set that the caller supplies. A
 * changed field goes to campo_cambiado, which validates it, looks up names and balances and writes
 * derived values back through ponga; leaving a cell goes to salga_columna, and valide_linea judges
 * whether a line may be stored. Field names come from a Campos table, so the same rules serve two
 * tables with different columns. The flag m_enCambio stops the class's own writes from starting
 * the rules again. lea_configuracion supplies the rounding and the switches, so it belongs before
 * any typing.
 */
#include "accounting/lineascomprobante.h"
#include "parties/dmter.h"

#include "accounting/dmcnt.h"
#include "catalog/dmart.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/rounding.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"

#include <QLocale>
#include <cmath>

namespace {
// A lone quotation mark typed in the concept or reference works as a ditto mark: it stands for the
// text of the line checked before.
const QString kComilla = QStringLiteral("\"");

// Sums and comparisons are made in whole cents because doubles do not add exactly: 0.10 + 0.20 is
// not 0.30, but 10 + 20 is 30. llround takes halves away from zero.
qint64 enCentavos(double v)
{
    return std::llround(v * 100.0);
}
} // namespace

// The names are given by position, so their order has to follow the members of Campos. The table
// is static, which keeps the returned reference valid for the whole run.
const Tlineascomprobante::Campos &Tlineascomprobante::campos_comprobante()
{
    static const Campos c{QStringLiteral("CODE_ITEM"),       QStringLiteral("CUEN_COD"),      QStringLiteral("TERC_NIT"),
                          QStringLiteral("PROY_COD"),        QStringLiteral("CENT_COD"),      QStringLiteral("CODE_CONCEPTO"),
                          QStringLiteral("CONC_COD"),        QStringLiteral("CODE_REFER"),    QStringLiteral("CODE_BASE"),
                          QStringLiteral("CODE_PORC"),       QStringLiteral("CODE_DEBITO"),   QStringLiteral("CODE_CREDITO"),
                          QStringLiteral("CODE_DESCONTABLE"), QStringLiteral("ARTI_COD")};
    return c;
}

// The same order as in campos_comprobante, with an empty name where this table has no such column.
// nueva_linea skips that field, and ponga ignores an empty name.
const Tlineascomprobante::Campos &Tlineascomprobante::campos_contabilizacion()
{
    static const Campos c{QStringLiteral("CNDE_ITEM"),   QStringLiteral("CNDE_CUENTA"), QStringLiteral("CNDE_TERC"),
                          QStringLiteral("CNDE_PROY"),   QStringLiteral("CNDE_CENTRO"), QStringLiteral("CNDE_CONC"),
                          QStringLiteral("CNDE_CONCOD"), QStringLiteral("CNDE_REF"),    QStringLiteral("CNDE_BASE"),
                          QStringLiteral("CNDE_PORC"),   QStringLiteral("CNDE_DEBITOS"), QStringLiteral("CNDE_CREDITOS"),
                          QString(),                     QStringLiteral("CNDE_ARTICULO")};
    return c;
}

// Without further arguments the lines use the voucher's own columns and a default Politica.
Tlineascomprobante::Tlineascomprobante(ClientDataSet &lineas, bool enNiif)
    : Tlineascomprobante(lineas, enNiif, campos_comprobante(), Politica())
{
}

Tlineascomprobante::Tlineascomprobante(ClientDataSet &lineas, bool enNiif, const Campos &campos, const Politica &p)
    : ds(lineas), niif(enNiif), c(campos), politica(p)
{
}

void Tlineascomprobante::lea_configuracion()
{
    auto conf = [](const QString &cat, const QString &prop) {
        return fdm->configuracion(QStringLiteral("CONTABILIDAD"), cat, prop);
    };
    // This number is the power of ten that redondee uses for calculated amounts.
    potencia = texto_a_entero(conf(QStringLiteral("GENERAL"), QStringLiteral("REDONDEO AL MULTIPLO DE DIEZ EN COMPROBANTES")));
    // The switches are on only for the exact text "SI"; an empty or different setting leaves them
    // off.
    mostrar_saldos = conf(QStringLiteral("COMPROBANTES"),
                          QStringLiteral("MOSTRAR SALDO POR CUENTA Y POR TERCERO AL DIGITAR MOVIMIENTOS")) == QLatin1String("SI");
    inhabilitar_porcentaje = conf(QStringLiteral("COMPROBANTES"),
                                  QStringLiteral("INHABILITAR PORCENTAJE EN CUENTAS DE RETENCION")) == QLatin1String("SI");
    filtrar_centros = conf(QStringLiteral("COMPROBANTES"), QStringLiteral("FILTRAR CENTROS DE COSTO POR AGENCIA")) ==
                      QLatin1String("SI");
}

// ---- shared arithmetic ------------------------------------------------------------------------

double Tlineascomprobante::redondee(double x, int n)
{
    // The sign is turned because n counts places to the left of the decimal point. With n = 2 the
    // result is a multiple of 100, and halves go to the even one: 1250 gives 1200 and 1350 gives
    // 1400. With n = 0 it is a whole number.
    return Rounding::round(x, -n, Rounding::Half::Even);
}

double Tlineascomprobante::centavos(double x)
{
    // Two decimals with halves going up: 0.125 becomes 0.13.
    return Rounding::round(x, 2, Rounding::Half::Up);
}

bool Tlineascomprobante::retencion(double base, double porc, const std::function<double(double)> &redondeo,
                                   double &debito, double &credito)
{
    // On false the two outputs are left untouched, so the caller must not use them. A negative
    // rate counts as no rate.
    if (porc <= 0 || base == 0) return false;
    // The sign of the base chooses the side. At 2.5 percent a base of 1,000,000 gives a debit of
    // 25,000, and a base of -1,000,000 gives a credit of 25,000; the amount itself stays positive.
    if (base > 0) {
        debito = redondeo(base * porc / 100.0);
        credito = 0;
    } else {
        debito = 0;
        credito = redondeo(-base * porc / 100.0);
    }
    return true;
}

QString Tlineascomprobante::moneda(double v)
{
    // The fixed English locale gives 1,234,567.50 whatever the settings of the machine.
    return QLocale(QLocale::English).toString(v, 'f', 2);
}

QString Tlineascomprobante::nombre_tercero_de(const QString &nit)
{
    if (nit.isEmpty()) return QString();
    // A database error is kept silent and ends as an empty name, the same answer callers get for a
    // NIT without a name.
    return FbConnection::guarded([&] { return Tfdmter::nombre_tercero(nit); }, FbConnection::Guard::Silent)
        .value_or(QString()); // third parties are not installed
}

bool Tlineascomprobante::abra_ventana(const QString &clase)
{
    return WindowRegistry::open(clase);
}

bool Tlineascomprobante::cree_tercero(const QString &nit)
{
    // The NIT already typed is left in the data module for the window to pick up. The window is
    // opened even when that module does not exist.
    if (fdmter) fdmter->nit_seleccionado = nit;
    return abra_ventana(QStringLiteral("Tfnvotercero"));
}

double Tlineascomprobante::redondeo(double x) const
{
    // Under the cents policy potencia plays no part; otherwise the amount goes to the configured
    // power of ten.
    return politica.centavos ? centavos(x) : redondee(x, potencia);
}

// ---- helpers ------------------------------------------------------------------------------------

Tlineascomprobante::Atributos Tlineascomprobante::atributos(const QString &cuenta) const
{
    Atributos a;
    if (cuenta.isEmpty()) return a;
    QVariantList r;
    FbConnection::guarded([&] {
        // The fields below are taken by position, so both queries must list the same columns in
        // the same order. Nothing is cached: each call goes to the database.
        r = fdm->Velmora.selectRow(
            niif ? QStringLiteral("SELECT CUEN_TERCERO, CUEN_CENTRO, CUEN_RETENCION, CUEN_TIPO, CUEN_BASEMIN, CUEN_PORC "
                                  "FROM CUENTAS_NIIF WHERE CUEN_COD = ?")
                 : QStringLiteral("SELECT CUEN_TERCERO, CUEN_CENTRO, CUEN_RETENCION, CUEN_TIPO, CUEN_BASEMIN, CUEN_PORC "
                                  "FROM CUENTAS WHERE CUEN_COD = ?"),
            {cuenta});
    });
    // An unknown account and a failed query look alike: existe stays false and the texts stay
    // empty, so comparisons with "S" or "N" do not match.
    if (r.isEmpty()) return a;
    a.existe = true;
    a.tercero = r[0].toString();
    a.centro = r[1].toString();
    a.retencion = r[2].toString();
    a.tipo = r[3].toString();
    a.basemin = r[4].toDouble();
    a.porc = r[5].toDouble();
    return a;
}

bool Tlineascomprobante::editando() const
{
    return ds.state() == ClientDataSet::Edit || ds.state() == ClientDataSet::Insert;
}

void Tlineascomprobante::ponga(const QString &campo, const QVariant &v)
{
    if (campo.isEmpty()) return;
    // A line at rest is opened for editing first; if the data set refuses, the value is not
    // written.
    if (!editando() && !ds.edit()) return;
    // The earlier flag is restored instead of simply being cleared, so a ponga inside another
    // guarded change does not lift the protection too soon.
    const bool antes = m_enCambio;
    m_enCambio = true;
    ds.setValue(campo, v);
    m_enCambio = antes;
}

double Tlineascomprobante::num(const QString &campo) const
{
    const QVariant v = ds.value(campo);
    // An invalid or null value counts as 0, which the rules treat as not filled in.
    return v.isValid() ? v.toDouble() : 0.0;
}

void Tlineascomprobante::detenga(const QString &mensaje)
{
    dialogs().warning(mensaje); // a refusal: the line stays to be corrected
}

// A failed query leaves the text empty, while a query that returns no value shows as 0.00.
QString Tlineascomprobante::saldo(const QString &sql, const QVariantList &p) const
{
    QString s;
    FbConnection::guarded([&] {
        const QVariant v = fdm->Velmora.scalar(sql, p);
        s = moneda(v.toDouble());
    });
    return s;
}

// ---- field rules ----------------------------------------------------------------------------------

bool Tlineascomprobante::nueva_linea()
{
    // The line being edited has to be settled first. If it cannot be posted, the user stays on it
    // and no new line appears.
    if (editando() && !poste_pendiente()) return false;
    if (!ds.append()) return false;
    m_enCambio = true;
    // The counter advances only once the line exists. It does not go back if the line is cancelled
    // later, so item numbers can have gaps. Both values are set under m_enCambio, as they are not
    // user changes.
    ds.setValue(c.item, ++contador);
    if (!c.descontable.isEmpty() && descontable_encabezado) ds.setValue(c.descontable, descontable_encabezado());
    m_enCambio = false;
    // The names and balances on show still belong to the previous line.
    nombre_cuenta.clear();
    nombre_tercero.clear();
    nombre_proyecto.clear();
    nombre_centro.clear();
    saldo_cuenta.clear();
    saldo_tercero.clear();
    saldo_centro.clear();
    return true;
}

// Called with true when the account was typed and with false when the cursor merely arrives on the
// line. Only the typed case may fill in the default third party.
void Tlineascomprobante::valide_cuenta(bool enCambio)
{
    const QString v = ds.text(c.cuenta);
    const bool ok = niif ? fdmcnt->valide_cuenta_niif(v) : fdmcnt->valide_cuenta(v);
    if (!ok) {
        nombre_cuenta.clear();
        saldo_cuenta.clear();
        // A refused account is emptied, and the name and balance shown for it go too.
        ponga(c.cuenta, QString());
        return;
    }
    nombre_cuenta = niif ? fdmcnt->nom_cuenta_niif(v) : fdmcnt->nom_cuenta(v);
    // The balance costs one more query for each validation, so it is asked for only when the
    // setting wants it shown.
    if (mostrar_saldos)
        saldo_cuenta = saldo(niif ? QStringLiteral("SELECT * FROM SALDO_CUENTA_MES_NIIF(?, ?, ?, 'N')")
                                  : QStringLiteral("SELECT * FROM SALDO_CUENTA_MES(?, ?, ?, 'N')"),
                             {v, ano, periodo});
    // The default goes in only where the account demands a third party and the user has not given
    // one.
    if (enCambio && ds.text(c.tercero).isEmpty() && atributos(v).tercero == QLatin1String("S") &&
        !tercero_defecto.isEmpty())
        ponga(c.tercero, tercero_defecto);
}

void Tlineascomprobante::valide_tercero()
{
    const QString nit = ds.text(c.tercero);
    nombre_tercero = nombre_tercero_de(nit);
    saldo_tercero.clear();
    // Choosing to create the third party leaves the typed NIT on the line; declining empties it.
    // Either way there is no balance to look up.
    if (nombre_tercero.isEmpty()) {
        if (dialogs().yesNo(QStringLiteral("Tercero no encontrado. Desea crearlo?"))) {
            cree_tercero(nit);
        } else {
            ponga(c.tercero, QString());
        }
        return;
    }
    if (mostrar_saldos)
        saldo_tercero = saldo(niif ? QStringLiteral("SELECT * FROM SALDO_TERCERO_MES_NIIF(?, ?, ?, ?, 'N')")
                                   : QStringLiteral("SELECT * FROM SALDO_TERCERO_MES(?, ?, ?, ?, 'N')"),
                              {ds.text(c.cuenta), nit, ano, periodo});
}

void Tlineascomprobante::valide_centro()
{
    const QString proy = ds.text(c.proyecto);
    const QString cent = ds.text(c.centro);
    // A cost centre needs both codes, so after the first is typed nothing is checked until the
    // second is there.
    if (proy.isEmpty() || cent.isEmpty()) return;
    nombre_proyecto = fdmcnt->nom_centro(proy);
    // With the filter on, a branch sees its own subcentres and those with SUCU_ID 0. Branch 0 is
    // not filtered, and neither is the local book.
    if (niif && filtrar_centros && fdm->sucursal != 0) {
        FbConnection::guarded([&] {
            nombre_centro = fdm->Velmora
                                .scalar(QStringLiteral("SELECT CENT_NOM FROM CENTROS WHERE PROY_COD = ? AND CENT_COD = ? "
                                                       "AND (SUCU_ID = 0 OR SUCU_ID = ?)"),
                                        {proy, cent, fdm->sucursal})
                                .toString();
        });
    } else {
        nombre_centro = fdmcnt->nom_subcentro(proy, cent);
    }
    saldo_centro.clear();
    if (!fdmcnt->valide_centro(proy, cent)) {
        // Only the subcentre is emptied; the centre stays, so another subcentre can be typed under
        // it.
        ponga(c.centro, QString());
        return;
    }
    if (mostrar_saldos)
        saldo_centro = saldo(niif ? QStringLiteral("SELECT * FROM SALDO_CENTRO_MES_NIIF(?, ?, ?, ?, ?, 'N')")
                                  : QStringLiteral("SELECT * FROM SALDO_CENTRO_MES(?, ?, ?, ?, ?, 'N')"),
                             {ds.text(c.cuenta), proy, cent, ano, periodo});
}

void Tlineascomprobante::calcule()
{
    double db = 0, cr = 0;
    // Without a base or a rate the amounts stay as they are, so a value typed by hand is not wiped
    // out.
    if (!retencion(num(c.base), num(c.porc), [this](double x) { return redondeo(x); }, db, cr)) return;
    ponga(c.debito, db);
    ponga(c.credito, cr);
}

void Tlineascomprobante::campo_cambiado(const QString &campo)
{
    // Writes made by ponga and nueva_linea stop here; without this a calculated debit would run
    // the debit rule in turn.
    if (m_enCambio) return;
    const QString v = ds.text(campo);
    if (campo == c.cuenta) {
        if (v.isEmpty()) return;
        // Typing "?1105" opens the chart with "1105" as the search text.
        if (v.startsWith(QLatin1Char('?'))) {
            // A search: the chart opens on the text after "?" and the choice comes back later.
            // Opened before the cell is emptied: the grid is still where the keyboard is, and
            // the choice comes back into its line.
            fdmcnt->cuenta_buscar = v.mid(1);
            abra_ventana(niif ? QStringLiteral("Tfcuentasniif") : QStringLiteral("Tfcuentas"));
            ponga(c.cuenta, QString());
            return;
        }
        valide_cuenta(true);
    } else if (campo == c.tercero) {
        if (v.isEmpty()) return;
        // The search text for third parties travels in the same cuenta_buscar that the chart of
        // accounts uses.
        if (v.startsWith(QLatin1Char('?'))) {
            fdmcnt->cuenta_buscar = v.mid(1);
            abra_ventana(QStringLiteral("Tfterceros"));
            ponga(c.tercero, QString());
            return;
        }
        valide_tercero();
    } else if (campo == c.centro || campo == c.proyecto) {
        if (v.isEmpty()) return;
        if (v.startsWith(QLatin1Char('?'))) {
            abra_ventana(QStringLiteral("Tfcentros"));
            // The cell emptied is the one that held the question mark, centre or subcentre; the
            // other keeps its code.
            ponga(campo, QString());
            return;
        }
        valide_centro();
    } else if (campo == c.categoria) {
        if (v.isEmpty()) return;
        QVariant nombre;
        FbConnection::guarded([&] {
            nombre = fdm->Velmora.scalar(QStringLiteral("SELECT CONC_NOMBRE FROM CONCEPTO_CONTABLE WHERE CONC_COD = ?"), {v});
        });
        if (!nombre.isValid()) {
            detenga(niif ? QStringLiteral("La categoria indicada no existe.") : QStringLiteral("El concepto indicado no existe."));
            ponga(c.categoria, QString());
        }
    } else if (campo == c.articulo) {
        if (v.isEmpty()) return;
        descripcion_articulo = atributos(ds.text(c.cuenta)).tipo == QLatin1String("I") && fdmart
                                   ? fdmart->desc_articulo(v)
                                   : fdmcnt->desc_activo(v);
    } else if (campo == c.debito) {
        // A line carries a single side, so a debit other than 0 clears the credit. A debit of 0
        // changes nothing, otherwise clearing one cell would erase the other amount.
        if (editando() && num(c.debito) != 0) ponga(c.credito, 0.0);
    } else if (campo == c.credito) {
        if (editando() && num(c.credito) != 0) ponga(c.debito, 0.0);
    } else if (campo == c.base) {
        if (!editando() || ds.text(c.cuenta).isEmpty()) return;
        // With a minimum of 1,000,000 and a rate of 2.5, a base of 900,000 gets no rate and no
        // amount, while 1,200,000 gets 2.5 and 30,000 before rounding. The size of the base is
        // compared without its sign, so -1,200,000 qualifies too and lands on the credit side.
        const Atributos a = atributos(ds.text(c.cuenta));
        // A rate already on the line stays, whatever the base.
        if (num(c.porc) == 0 && a.existe && std::fabs(num(c.base)) >= a.basemin && a.porc != 0) ponga(c.porc, a.porc);
        calcule();
    } else if (campo == c.porc) {
        if (editando()) calcule();
    }
}

// ---- column rules ------------------------------------------------------------------------------

bool Tlineascomprobante::columna_solo_lectura(int columna)
{
    const QString cuenta = ds.text(c.cuenta);
    if (cuenta.isEmpty()) return false;
    const Atributos a = atributos(cuenta);
    switch (columna) {
    // Only an explicit "N" locks the cell. An account that was not found has empty attributes and
    // leaves the third party and centre columns open.
    case 1: return a.tercero == QLatin1String("N");
    case 2:
    case 3: return a.centro == QLatin1String("N");
    // The rate is locked only if the account is a withholding one and the setting asks for it; it
    // then comes from the account through the base rule.
    case 8: return a.retencion == QLatin1String("S") && inhabilitar_porcentaje;
    default: return false;
    }
}

void Tlineascomprobante::salga_columna(int columna)
{
    const QString cuenta = ds.text(c.cuenta);
    if (cuenta.isEmpty()) return;
    // Leaving the account column picks the side panel by the account's type. This happens before
    // the editing test because the panel should also follow a line that is only being looked at.
    if (columna == 0) {
        const Atributos a = atributos(cuenta);
        descripcion_articulo.clear();
        if (a.tipo == QLatin1String("I") || a.tipo == QLatin1String("A")) {
            panel = a.tipo == QLatin1String("I") ? Panel::Articulo : Panel::Activo;
            const QString art = ds.text(c.articulo);
            // An article is described by fdmart; an asset, or an article when that module is
            // absent, goes to desc_activo.
            if (!art.isEmpty())
                descripcion_articulo = panel == Panel::Articulo && fdmart ? fdmart->desc_articulo(art) : fdmcnt->desc_activo(art);
        } else if (a.tipo == QLatin1String("C")) {
            panel = Panel::Cartera;
        } else {
            panel = Panel::Ninguno;
        }
        return;
    }
    // From here on values are written, and a line at rest must not be put into editing just
    // because the cursor crosses it.
    if (!editando()) return;
    if (columna == 1) {
        if (ds.text(c.tercero).isEmpty() && !tercero_defecto.isEmpty() && atributos(cuenta).tercero == QLatin1String("S"))
            ponga(c.tercero, tercero_defecto);
    } else if (columna == 4) {
        const QString t = ds.text(c.concepto);
        // A ditto mark brings back the concept of the last line checked; an empty cell takes the
        // concept of the header, if the caller supplied a way to read it.
        if (t == kComilla) ponga(c.concepto, concepto_recordado);
        else if (t.isEmpty() && concepto_encabezado) ponga(c.concepto, concepto_encabezado());
    } else if (columna == 6) {
        if (ds.text(c.referencia).isEmpty() && referencia_encabezado) ponga(c.referencia, referencia_encabezado());
    } else if (ds.text(c.referencia) == kComilla) {
        ponga(c.referencia, referencia_recordada);
    }
}

// ---- posting and moving ------------------------------------------------------------------------

bool Tlineascomprobante::valide_linea()
{
    const QString cuenta = ds.text(c.cuenta);
    if (cuenta.isEmpty()) {
        // Under this policy an amount without an account is an error to correct, and the message
        // keeps it from being lost.
        if (politica.valor_sin_cuenta && (num(c.debito) != 0 || num(c.credito) != 0)) {
            detenga(QStringLiteral("Debe indicar una cuenta para el movimiento."));
            return false;
        }
        // A line without account is never stored; poste_pendiente drops it.
        return politica.valor_sin_cuenta;
    }
    // The texts are remembered before the checks, so the ditto mark can use them even if this line
    // is refused below.
    concepto_recordado = ds.text(c.concepto);
    referencia_recordada = ds.text(c.referencia);
    const QString tercero = ds.text(c.tercero);
    // With this option the third party just used becomes the default for the following lines.
    if (tercero_de_linea && !tercero.isEmpty()) tercero_defecto = tercero;
    const Atributos a = atributos(cuenta);
    // A withholding account needs third party, base and rate together. The checks stop at the
    // first gap, so the user sees one message at a time.
    if (a.retencion == QLatin1String("S")) {
        if (tercero.isEmpty()) {
            detenga(QStringLiteral("Debe indicar un NIT para el movimiento."));
            return false;
        }
        if (num(c.base) == 0) {
            detenga(QStringLiteral("Debe indicar una base para el movimiento."));
            return false;
        }
        if (num(c.porc) == 0) {
            detenga(QStringLiteral("Debe indicar un porcentaje para el movimiento."));
            return false;
        }
    }
    if (a.tercero == QLatin1String("S") && tercero.isEmpty()) {
        detenga(QStringLiteral("Debe indicar un NIT para el movimiento."));
        return false;
    }
    if (a.centro == QLatin1String("S") && (ds.text(c.proyecto).isEmpty() || ds.text(c.centro).isEmpty())) {
        detenga(QStringLiteral("Debe indicar un Proyecto-Centro para el movimiento."));
        return false;
    }
    // Comes last, so a missing third party or centre is reported before a missing amount.
    if (politica.exige_valor && num(c.debito) == 0 && num(c.credito) == 0) {
        detenga(QStringLiteral("Debe indicar un valor débito o crédito para la cuenta ") + cuenta +
                QStringLiteral(" o eliminar el registro completo."));
        return false;
    }
    return true;
}

// True means the way is clear: nothing was being edited, the line was dropped or it was stored.
// False means the line was not posted and the caller must stay on it.
bool Tlineascomprobante::poste_pendiente()
{
    if (!editando()) return true;
    // A line without account is dropped silently unless the policy objects to its amount. In that
    // case it goes on to post instead of disappearing.
    if (ds.text(c.cuenta).isEmpty() &&
        !(politica.valor_sin_cuenta && (num(c.debito) != 0 || num(c.credito) != 0))) {
        ds.cancel();
        return true;
    }
    return ds.post();
}

void Tlineascomprobante::movido_a_linea()
{
    // Everything is cleared first because the checks below run only for fields with a value;
    // otherwise an empty cell would keep the name from the previous line.
    nombre_cuenta.clear();
    nombre_tercero.clear();
    nombre_proyecto.clear();
    nombre_centro.clear();
    saldo_cuenta.clear();
    saldo_tercero.clear();
    saldo_centro.clear();
    // A line being edited is left to the field rules, which act as each value changes.
    if (!validar_al_moverse || ds.isEmpty() || editando()) return;
    // Passing false means that arriving on a line does not fill in a default third party.
    if (!ds.text(c.cuenta).isEmpty()) valide_cuenta(false);
    if (!ds.text(c.tercero).isEmpty()) valide_tercero();
    valide_centro();
}

void Tlineascomprobante::sumas(double &debitos, double &creditos) const
{
    qint64 db = 0, cr = 0;
    const int cdb = ds.fieldIndex(c.debito);
    const int ccr = ds.fieldIndex(c.credito);
    for (int r = 0; r < ds.recordCount(); ++r) {
        db += enCentavos(ds.rowValue(r, cdb).toDouble());
        cr += enCentavos(ds.rowValue(r, ccr).toDouble());
    }
    // A line still being inserted is added separately from the loop over the stored rows, so the
    // totals already include what is being typed.
    if (ds.state() == ClientDataSet::Insert) {
        db += enCentavos(ds.value(cdb).toDouble());
        cr += enCentavos(ds.value(ccr).toDouble());
    }
    debitos = db / 100.0;
    creditos = cr / 100.0;
}

// Compares whole cents, so tiny differences between doubles do not count. With no lines both sums
// are 0 and the result is true, so vacio has to be asked separately.
bool Tlineascomprobante::cuadrado() const
{
    double db = 0, cr = 0;
    sumas(db, cr);
    return enCentavos(db) == enCentavos(cr);
}

bool Tlineascomprobante::vacio() const
{
    // A first line still being inserted counts as content once it has an account; without one it
    // does not.
    return ds.isEmpty() && !(ds.state() == ClientDataSet::Insert && !ds.text(c.cuenta).isEmpty());
}

void Tlineascomprobante::sugiera_db_cr()
{
    if (ds.isEmpty() && ds.state() != ClientDataSet::Insert) return;
    // An amount already on the line is respected. It also means that the current line adds 0 to
    // the sums taken below.
    if (num(c.debito) != 0 || num(c.credito) != 0) return;
    if (!editando() && !ds.edit()) return;
    double db = 0, cr = 0;
    sumas(db, cr);
    // With debits of 500 and credits of 300 the difference is 200 and goes to the credit. With 300
    // and 500 it is -200, and its opposite goes to the debit. If the lines already balance, both
    // sides get 0.
    const double d = centavos(db - cr);
    if (d > 0) {
        ponga(c.credito, d);
        ponga(c.debito, 0.0);
    } else {
        ponga(c.debito, -d);
        ponga(c.credito, 0.0);
    }
}
