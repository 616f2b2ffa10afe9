/*
 * Answers questions about a third party by its NIT, mostly with one parameterised query per
 * question on the shared connection fdm->Velmora. The helpers texto and monto turn a missing row
 * into an empty text or 0, and cuatro rounds amounts and rates to four decimals. The valide_
 * methods that take CampoSalida arguments also write withholding rates, salesperson or collector
 * into the caller's fields and return the name; an empty name means no matching row, and the
 * fields then stay untouched. Other windows reach the module through the global fdmter, which the
 * constructor sets. The check digit is computed without the database.
 */
#include "parties/dmter.h"
#include "shell/dm.h"
#include "shell/modulos.h"
#include "platform/dialogservice.h"

#include <cmath>

// Null until the constructor runs and again once the current instance is destroyed, so users such
// as docsterc.cpp test it first.
Tfdmter *fdmter = nullptr;
VELMORA_REGISTER_DATAMODULE(10, Tfdmter, fdmter);

namespace {
// A null column counts as 0. Halves round away from zero: 2.50006 becomes 25000.6, then 25001, and
// gives 2.5001.
double cuatro(const QVariant &v)
{
    if (!v.isValid() || v.isNull()) return 0;
    return std::round(v.toDouble() * 10000.0) / 10000.0;
}
// The code is given only for a collector in state "S". A client without a collector has a null
// state from the LEFT JOIN and so gets an empty text as well.
QString texto_cobrador(const QVariant &cod, const QVariant &estado)
{
    return estado.toString() == QLatin1String("S") ? cod.toString() : QString();
}
} // namespace

Tfdmter::Tfdmter()
{
    fdmter = this;
}

Tfdmter::~Tfdmter()
{
    // A later instance may have taken over the pointer; only the one it still names may clear it.
    if (fdmter == this) fdmter = nullptr;
}

// Returns the first column of the row. A missing row and a null column both come back empty, so
// callers cannot tell them apart.
QString Tfdmter::texto(const QString &sql, const QString &nit)
{
    const QVariantList r = fdm->Velmora.selectRow(sql, {nit});
    return r.isEmpty() ? QString() : r.value(0).toString();
}

double Tfdmter::monto(const QString &sql, const QString &nit)
{
    const QVariantList r = fdm->Velmora.selectRow(sql, {nit});
    return r.isEmpty() ? 0.0 : cuatro(r.value(0));
}

// ---- existence and names ------------------------------------------------------------------------

bool Tfdmter::existe_nit(const QString &nit)
{
    return !fdm->Velmora.selectRow(QStringLiteral("SELECT TERC_NIT FROM TERCEROS WHERE TERC_NIT = ?"), {nit}).isEmpty();
}

// Finds active third parties only (TERC_ESTADO 'S'); nombre_tercero is the variant that ignores
// the state.
QString Tfdmter::nom_tercero(const QString &nit)
{
    return texto(QStringLiteral("SELECT TERC_NOM FROM TERCEROS WHERE TERC_NIT = ? AND TERC_ESTADO = 'S'"), nit);
}

QString Tfdmter::nombre_tercero(const QString &nit)
{
    return fdm->Velmora.scalar(QStringLiteral("SELECT TERC_NOM FROM TERCEROS WHERE TERC_NIT = ?"), {nit}).toString();
}

Tfdmter::Contacto Tfdmter::contacto_tercero(const QString &nit)
{
    const QVariantList t =
        fdm->Velmora.selectRow(QStringLiteral("SELECT TERC_EMAIL, TERC_CONTACTO, TERC_NOM FROM TERCEROS WHERE TERC_NIT = ?"), {nit});
    // value() on an empty list gives an invalid QVariant, whose text is empty, so a missing row
    // needs no check of its own.
    return {t.value(0).toString(), t.value(1).toString(), t.value(2).toString()};
}

QString Tfdmter::nombre_proveedor(const QString &nit)
{
    return texto(QStringLiteral("SELECT T.TERC_NOM FROM TERCEROS T JOIN PROVEEDORES P ON P.TERC_NIT = T.TERC_NIT "
                                "WHERE T.TERC_NIT = ? AND T.TERC_ESTADO = 'S' AND T.TERC_PROV = 'S'"),
                 nit);
}

// Returns the TERC_PROV flag and not a name. A non-empty answer is therefore no approval yet: the
// caller has to compare it with "S".
QString Tfdmter::valide_proveedor(const QString &nit)
{
    return texto(QStringLiteral("SELECT T.TERC_PROV FROM TERCEROS T JOIN PROVEEDORES P ON P.TERC_NIT = T.TERC_NIT "
                                "WHERE T.TERC_NIT = ? AND T.TERC_ESTADO = 'S'"),
                 nit);
}

// TERC_ESTADO is not tested here, unlike in nombre_proveedor and nombre_empleado, so an inactive
// client still gets its name.
QString Tfdmter::nombre_cliente(const QString &nit)
{
    return texto(QStringLiteral("SELECT T.TERC_NOM FROM TERCEROS T JOIN CLIENTES C ON C.TERC_NIT = T.TERC_NIT "
                                "WHERE T.TERC_NIT = ? AND T.TERC_CLIE = 'S'"),
                 nit);
}

// Gives the TERC_CLIE flag from TERCEROS alone; it does not tell whether a CLIENTES row exists.
QString Tfdmter::valide_solocliente(const QString &nit)
{
    return texto(QStringLiteral("SELECT TERC_CLIE FROM TERCEROS WHERE TERC_NIT = ?"), nit);
}

QString Tfdmter::nombre_empleado(const QString &nit)
{
    return texto(QStringLiteral("SELECT T.TERC_NOM FROM TERCEROS T JOIN EMPLEADOS E ON E.TERC_NIT = T.TERC_NIT "
                                "WHERE T.TERC_NIT = ? AND T.TERC_ESTADO = 'S' AND T.TERC_EMPL = 'S'"),
                 nit);
}

bool Tfdmter::valide_conductor(const QString &nit)
{
    return !fdm->Velmora
                .selectRow(QStringLiteral("SELECT 1 FROM TERCEROS WHERE TERC_NIT = ? AND TERC_CONDUCTOR = 'S'"), {nit})
                .isEmpty();
}

QString Tfdmter::nombre_conductor(const QString &nit)
{
    return texto(QStringLiteral("SELECT TERC_NOM FROM TERCEROS WHERE TERC_NIT = ? AND TERC_CONDUCTOR = 'S'"), nit);
}

namespace {
// The branch condition is appended as " AND ...", so sql must already end in a WHERE condition
// whose single parameter is the code. A code that is not an integer returns empty without a query.
// For " 7 " and branch 3 the parameters are 7 and 3, and rows with SUCU_ID null, 0 or 3 match;
// branch 0 adds no filter.
QString nombre_por_codigo(const QString &sql, const QString &codigo, int sucursal)
{
    bool ok = false;
    const int cod = codigo.trimmed().toInt(&ok);
    if (!ok) return QString();
    QVariantList p{cod};
    QString s = sql;
    if (sucursal != 0) {
        s += QStringLiteral(" AND COALESCE(SUCU_ID, 0) IN (0, ?)");
        p << sucursal;
    }
    const QVariantList r = fdm->Velmora.selectRow(s, p);
    return r.isEmpty() ? QString() : r.value(0).toString();
}
} // namespace

QString Tfdmter::nombre_vendedor(const QString &codigo, int sucursal)
{
    return nombre_por_codigo(QStringLiteral("SELECT VEND_NOMBRE FROM VENDEDORES WHERE VEND_COD = ?"), codigo, sucursal);
}

QString Tfdmter::nombre_cobrador(const QString &codigo, int sucursal)
{
    return nombre_por_codigo(QStringLiteral("SELECT COBR_NOMBRE FROM COBRADORES WHERE COBR_COD = ?"), codigo, sucursal);
}

// 0 stands for no client row as well as for a client without collector. The collector's own state
// is not looked at, whereas valide_clientCartera blanks a collector who is not in state "S".
int Tfdmter::cobrador_cliente(const QString &nit)
{
    const QVariantList r = fdm->Velmora.selectRow(
        QStringLiteral("SELECT C.COBR_COD FROM CLIENTES C JOIN TERCEROS T ON T.TERC_NIT = C.TERC_NIT "
                       "WHERE C.TERC_NIT = ? AND T.TERC_CLIE = 'S'"),
        {nit});
    return r.isEmpty() ? 0 : r.value(0).toInt();
}

// The decision is left to the database procedure EXISTE_TERCERO. This method shows the warning
// itself, so callers need only stop on false.
bool Tfdmter::valide_tercero(const QString &nit)
{
    const QVariantList r = fdm->Velmora.selectRow(QStringLiteral("SELECT OK FROM EXISTE_TERCERO(?)"), {nit});
    if (!r.isEmpty() && r.value(0).toString() == QLatin1String("S")) return true;
    dialogs().message(DialogService::Warning, QStringLiteral("Tercero ") + nit + QStringLiteral(" Inactivo o no encontrado."));
    return false;
}

// ---- validations with output fields --------------------------------------------------------------

QString Tfdmter::valide_cliente_estado(const QString &nit, bool soloActivo, const CampoSalida &rtefte,
                                       const CampoSalida &rteiva, const CampoSalida &rteica, const CampoSalida &rtcree,
                                       const CampoSalida &vendedor)
{
    const QVariantList r = fdm->Velmora.selectRow(
        QStringLiteral("SELECT T.TERC_NOM, C.CLIE_ESTADO, C.CLIE_RTEFTE, C.CLIE_RTEIVA, C.CLIE_RTEICA, C.CLIE_RTCREE, "
                       "C.VEND_COD FROM CLIENTES C JOIN TERCEROS T ON T.TERC_NIT = C.TERC_NIT "
                       "WHERE C.TERC_NIT = ? AND T.TERC_CLIE = 'S'"),
        {nit});
    // An unknown client returns empty without any message, unlike a blocked one.
    if (r.isEmpty()) return QString();
    const QString estado = r.value(1).toString();
    // With soloActivo only state "A" passes; otherwise only "I" is refused. A client in state "B"
    // thus passes valide_cliente but is refused by valide_cliente_fac. A null state reads as empty
    // text and behaves the same way.
    const bool bloqueado = soloActivo ? estado != QLatin1String("A") : estado == QLatin1String("I");
    if (bloqueado) {
        dialogs().message(DialogService::Information,
                          QStringLiteral("Cliente ") + nit +
                              QStringLiteral(" inactivo o bloqueado. consulte el estado del cliente."));
        // The marker is not empty, so callers must compare the result with inactivo() before using
        // it as a name. The output fields have not been written at this point.
        return inactivo();
    }
    rtefte.poner(cuatro(r.value(2)));
    rteiva.poner(cuatro(r.value(3)));
    rteica.poner(cuatro(r.value(4)));
    rtcree.poner(cuatro(r.value(5)));
    // Passed on as the raw column value, without the rounding used for the rates.
    vendedor.poner(r.value(6));
    return r.value(0).toString();
}

QString Tfdmter::valide_cliente(const QString &nit, const CampoSalida &rtefte, const CampoSalida &rteiva,
                                const CampoSalida &rteica, const CampoSalida &rtcree, const CampoSalida &vendedor)
{
    return valide_cliente_estado(nit, false, rtefte, rteiva, rteica, rtcree, vendedor);
}

QString Tfdmter::valide_cliente_fac(const QString &nit, const CampoSalida &rtefte, const CampoSalida &rteiva,
                                    const CampoSalida &rteica, const CampoSalida &rtcree, const CampoSalida &vendedor)
{
    return valide_cliente_estado(nit, true, rtefte, rteiva, rteica, rtcree, vendedor);
}

// CLIE_ESTADO is not read, so blocked clients are accepted here. The LEFT JOIN keeps clients that
// have no collector; an inner join would make them look unknown.
QString Tfdmter::valide_clientCartera(const QString &nit, const CampoSalida &cobrador)
{
    const QVariantList r = fdm->Velmora.selectRow(
        QStringLiteral("SELECT T.TERC_NOM, C.COBR_COD, B.COBR_ESTADO FROM CLIENTES C "
                       "JOIN TERCEROS T ON T.TERC_NIT = C.TERC_NIT LEFT JOIN COBRADORES B ON B.COBR_COD = C.COBR_COD "
                       "WHERE C.TERC_NIT = ? AND T.TERC_CLIE = 'S'"),
        {nit});
    if (r.isEmpty()) return QString();
    cobrador.poner(texto_cobrador(r.value(1), r.value(2)));
    return r.value(0).toString();
}

// The rates come in the order rtefte, rtcree, rteiva, rteica, while valide_cliente takes rtefte,
// rteiva, rteica, rtcree. All are CampoSalida, so swapped arguments still compile. The query does
// not require TERC_CLIE = 'S', unlike valide_clientCartera.
QString Tfdmter::valide_retenCartera(const QString &nit, const CampoSalida &rtefte, const CampoSalida &rtcree,
                                     const CampoSalida &rteiva, const CampoSalida &rteica, const CampoSalida &cobrador)
{
    const QVariantList r = fdm->Velmora.selectRow(
        QStringLiteral("SELECT T.TERC_NOM, C.CLIE_RTEFTE, C.CLIE_RTCREE, C.CLIE_RTEIVA, C.CLIE_RTEICA, C.COBR_COD, "
                       "B.COBR_ESTADO FROM CLIENTES C JOIN TERCEROS T ON T.TERC_NIT = C.TERC_NIT "
                       "LEFT JOIN COBRADORES B ON B.COBR_COD = C.COBR_COD WHERE C.TERC_NIT = ?"),
        {nit});
    if (r.isEmpty()) return QString();
    rtefte.poner(cuatro(r.value(1)));
    rtcree.poner(cuatro(r.value(2)));
    rteiva.poner(cuatro(r.value(3)));
    rteica.poner(cuatro(r.value(4)));
    cobrador.poner(texto_cobrador(r.value(5), r.value(6)));
    return r.value(0).toString();
}

QString Tfdmter::valide_proveedor_ret(const QString &nit, const CampoSalida &rtefte, const CampoSalida &rteiva,
                                      const CampoSalida &rteica, const CampoSalida &rtcree,
                                      const CampoSalida &simplificado)
{
    const QVariantList r = fdm->Velmora.selectRow(
        QStringLiteral("SELECT T.TERC_NOM, P.PROV_RETEFTE, P.PROV_RTEIVA, P.PROV_RTEICA, P.PROV_RTCREE, "
                       "P.PROV_SIMPLIFICADO FROM PROVEEDORES P JOIN TERCEROS T ON T.TERC_NIT = P.TERC_NIT "
                       "WHERE P.TERC_NIT = ? AND T.TERC_ESTADO = 'S' AND T.TERC_PROV = 'S'"),
        {nit});
    if (r.isEmpty()) return QString();
    rtefte.poner(cuatro(r.value(1)));
    rteiva.poner(cuatro(r.value(2)));
    rteica.poner(cuatro(r.value(3)));
    rtcree.poner(cuatro(r.value(4)));
    // Must be written before the next test, which reads the text back from this field.
    simplificado.poner(r.value(5).toString());
    if (simplificado.texto() == QLatin1String("S")) {
        const QString tasa = fdm->configuracion(QStringLiteral("COMPRAS"), QStringLiteral("FACTURAS"),
                                                QStringLiteral("PORCENTAJE DE RETENCION DE IVA PARA REGIMEN SIMPLIFICADO"));
        bool ok = false;
        const double v = tasa.trimmed().toDouble(&ok);
        if (!ok) throw AppError(QStringLiteral("'%1' is not a valid floating point value").arg(tasa));
        // Replaces the supplier's own rate written above, so for the simplified regime the setting
        // wins over PROV_RTEIVA.
        rteiva.poner(cuatro(v));
    }
    return r.value(0).toString();
}

// Looser than valide_proveedor_ret: TERC_PROV is not required and the simplified regime does not
// change the rteiva rate. The order of the outputs differs too, with rtcree in second place.
QString Tfdmter::valide_retenciones(const QString &nit, const CampoSalida &rtefte, const CampoSalida &rtcree,
                                    const CampoSalida &rteiva, const CampoSalida &rteica)
{
    const QVariantList r = fdm->Velmora.selectRow(
        QStringLiteral("SELECT T.TERC_NOM, P.PROV_RETEFTE, P.PROV_RTCREE, P.PROV_RTEIVA, P.PROV_RTEICA "
                       "FROM PROVEEDORES P JOIN TERCEROS T ON T.TERC_NIT = P.TERC_NIT "
                       "WHERE P.TERC_NIT = ? AND T.TERC_ESTADO = 'S'"),
        {nit});
    if (r.isEmpty()) return QString();
    rtefte.poner(cuatro(r.value(1)));
    rtcree.poner(cuatro(r.value(2)));
    rteiva.poner(cuatro(r.value(3)));
    rteica.poner(cuatro(r.value(4)));
    return r.value(0).toString();
}

// ---- amounts ----------------------------------------------------------------------------------------

static QString sql_proveedor(const char *columna)
{
    // A column name cannot be bound as a query parameter, so it is put into the text. Pass fixed
    // names only, as the callers below do; the NIT stays a bound parameter.
    return QStringLiteral("SELECT P.%1 FROM PROVEEDORES P JOIN TERCEROS T ON T.TERC_NIT = P.TERC_NIT "
                          "WHERE P.TERC_NIT = ? AND T.TERC_PROV = 'S'")
        .arg(QLatin1String(columna));
}

static QString sql_cliente(const char *columna)
{
    return QStringLiteral("SELECT C.%1 FROM CLIENTES C JOIN TERCEROS T ON T.TERC_NIT = C.TERC_NIT "
                          "WHERE C.TERC_NIT = ? AND T.TERC_CLIE = 'S'")
        .arg(QLatin1String(columna));
}

double Tfdmter::base_rtfte(const QString &nit) { return monto(sql_proveedor("PROV_RTFTEBASE"), nit); }
double Tfdmter::base_rtiva(const QString &nit) { return monto(sql_proveedor("PROV_RTIVABASE"), nit); }
double Tfdmter::base_rtica(const QString &nit) { return monto(sql_proveedor("PROV_RTICABASE"), nit); }
double Tfdmter::base_rtfte_cli(const QString &nit) { return monto(sql_cliente("CLIE_RTFTEBASE"), nit); }
double Tfdmter::base_rtiva_cli(const QString &nit) { return monto(sql_cliente("CLIE_RTIVABASE"), nit); }
double Tfdmter::descuento_max(const QString &nit) { return monto(sql_cliente("CLIE_DTOMAX"), nit); }
double Tfdmter::cupo_credito(const QString &nit) { return monto(sql_cliente("CLIE_CUPO"), nit); }

double Tfdmter::cartera_vencida_cliente(const QString &nit, const QDate &fecha)
{
    // An empty NIT means no balance and saves the query.
    if (nit.isEmpty()) return 0;
    const QVariantList r = fdm->Velmora.selectRow(
        QStringLiteral("SELECT CAST(SUM(SALDO) AS NUMERIC(18,2)) FROM VENCIDO_CLIENTE(?, ?, 0, 'S')"),
        {nit, fecha.toString(QStringLiteral("yyyy/MM/dd"))});
    // SUM over no rows still returns one row holding null, which cuatro turns into 0.
    return r.isEmpty() ? 0.0 : cuatro(r.value(0));
}

// Both price methods end here and differ only in the procedure name, which goes into the SQL text
// and so must be a fixed name. An empty a or b gives 0 without a query, while an empty c is passed
// on.
double Tfdmter::costo(const QString &procedimiento, const QString &a, const QString &b, const QString &c,
                      const QDate &fecha, double cantidad, int entero)
{
    if (a.isEmpty() || b.isEmpty()) return 0;
    const QVariantList r = fdm->Velmora.selectRow(
        QStringLiteral("SELECT FIRST 1 COSTO FROM %1(?, ?, ?, ?, ?, ?)").arg(procedimiento),
        {a, b, cantidad, c, fecha.toString(QStringLiteral("yyyy/MM/dd")), entero});
    return r.isEmpty() ? 0.0 : cuatro(r.value(0));
}

double Tfdmter::precio_proveedor(const QString &a, const QString &b, const QString &c, const QDate &fecha,
                                 double cantidad, int entero)
{
    return costo(QStringLiteral("COSTO_PROVEEDOR"), a, b, c, fecha, cantidad, entero);
}

double Tfdmter::precio_proveedor_escala(const QString &a, const QString &b, const QString &c, const QDate &fecha,
                                        double cantidad, int entero)
{
    return costo(QStringLiteral("COSTO_PROVEEDOR_ESCALA"), a, b, c, fecha, cantidad, entero);
}

// ---- check digit ----------------------------------------------------------------------------------

QString Tfdmter::revise_nit(const QString &nit)
{
    // The limit matches the 15 weights in dv, so a longer number would have no weight for its
    // first digits.
    if (nit.size() > 15) return QStringLiteral("NIT: \"%1\" tiene %2 dígitos y admite 15.").arg(nit).arg(nit.size());
    for (const QChar c : nit)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return QStringLiteral("NIT: \"%1\" no es un número.").arg(nit);
    return {};
}

// Weights the digits from right to left and takes the sum modulo 11. For "830" the sum is 0*3 +
// 3*7 + 8*13 = 125, the remainder is 4 and the check digit is 11 - 4 = 7.
int Tfdmter::dv(const QString &nit)
{
    static const int pesos[15] = {3, 7, 13, 17, 19, 23, 29, 37, 41, 43, 47, 53, 59, 67, 71};
    const int n = int(nit.size());
    // Must come before the loop, which relies on plain digits and on at most 15 of them to stay
    // inside pesos.
    if (const QString m = revise_nit(nit); !m.isEmpty()) throw AppError(m);
    int suma = 0;
    for (int k = 0; k < n; ++k) suma += (nit.at(n - 1 - k).unicode() - '0') * pesos[k];
    const int r = suma % 11;
    // Remainders 0 and 1 are returned as they are, since 11 - r would give 11 or 10, which is not
    // a single digit.
    return r <= 1 ? r : 11 - r;
}

QString modulo_acceso_terceros()
{
    // Before the main data module exists there is no running module to ask, so a fixed one is
    // used.
    if (!fdm) return QStringLiteral("INVENTARIO");
    return fdm->modulo == QLatin1String("C. X PAGAR") ? QStringLiteral("CAJA") : fdm->modulo;
}
