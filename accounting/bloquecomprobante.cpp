/*
 * Holds the voucher heading's choices: type, prefix, number and day. Choosing a type loads its
 * active prefixes, and the prefix then supplies the number, at a moment that depends on variante.
 * Year and month are not kept here but read from fdmcnt, so dates follow the current accounting
 * period.
 */
#include "accounting/bloquecomprobante.h"

#include "accounting/dmcnt.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"

QList<QPair<QString, QString>> BloqueComprobante::tipos_de(const QString &orden)
{
    QList<QPair<QString, QString>> r;
    // Anything but TICO_NOM orders by code, so the argument itself never becomes part of the SQL.
    const QString columna = orden == QLatin1String("TICO_NOM") ? QStringLiteral("TICO_NOM") : QStringLiteral("TICO_COD");
    FbConnection::guarded([&] {
        for (const QVariantList &f :
             fdm->Velmora.select(QStringLiteral("SELECT TICO_COD, TICO_NOM FROM TIPO_COMPROBANTE ORDER BY ") + columna))
            r << qMakePair(f[0].toString().trimmed(), f[1].toString());
    });
    return r;
}

QList<BloqueComprobante::Prefijo> BloqueComprobante::prefijos_de(const QString &tipo)
{
    QList<Prefijo> lista;
    FbConnection::guarded([&] {
        for (const QVariantList &r : fdm->Velmora.select(
                 QStringLiteral("SELECT PRCO_PREF, PREF_NUMERO, PRCO_AUTO FROM PREFIJOS_CONTA WHERE TICO_COD = ? AND "
                                "PRCO_ACTIVO = 'S' ORDER BY PRCO_PREF"),
                 {tipo}))
            lista << Prefijo{r[0].toString(), r[1].toString(), r[2].toString() == QLatin1String("S")};
    });
    return lista;
}

// Proposes the first type only when none is set, so coming back to the field keeps the earlier
// choice.
void BloqueComprobante::entre_tipo()
{
    if (tipo.isEmpty() && !tipos.isEmpty()) cambie_tipo(tipos.first().first);
}

bool BloqueComprobante::cambie_tipo(const QString &t)
{
    tipo = t;
    prefijos = prefijos_de(t);
    if (variante == Variante::SinCambioTipo) {
        // The disposal only reloads the prefixes; an empty list is simply empty.
        prefijo_habilitado = true;
        return !prefijos.isEmpty();
    }
    numero.clear();
    if (prefijos.isEmpty()) {
        prefijo.clear();
        dialogs().error(kSinPrefijos);
        return false;
    }
    prefijo_habilitado = true;
    prefijo = prefijos.first().prefijo;
    if (prefijos.size() == 1) {
        // A single prefix leaves nothing to choose, so its number is filled at once and the field
        // is locked. With several, the first is proposed and the number stays empty until a prefix
        // is changed or left.
        numero = prefijos.first().numero;
        prefijo_habilitado = false;
    }
    return true;
}

void BloqueComprobante::cambie_prefijo(const QString &p)
{
    prefijo = p;
    if (variante == Variante::ConPrefijo) numero = numero_de(p);
}

void BloqueComprobante::salga_prefijo()
{
    // Fills only an empty number, so one already typed is kept.
    if (numero.isEmpty()) numero = numero_de(prefijo);
}

// Gives an empty text for a prefix that is not in the loaded list.
QString BloqueComprobante::numero_de(const QString &p) const
{
    for (const Prefijo &x : prefijos)
        if (x.prefijo == p) return x.numero;
    return QString();
}

// Days below 1 become 1. The day is read back from the composed date, so dia agrees with the text
// returned even if fdmcnt adjusted it.
QString BloqueComprobante::salga_dia(int d)
{
    if (d < 1) d = 1;
    const QString f = fdmcnt->compone_fecha(d);
    dia = f.right(2).toInt();
    return f;
}

QString BloqueComprobante::fecha()
{
    return salga_dia(dia);
}

QString BloqueComprobante::ano()
{
    return fdmcnt->ano_contable;
}

QString BloqueComprobante::mes()
{
    const int i = fdmcnt->periodo_contable + 1;
    // The bounds are checked first because indexing outside the list is not allowed; such a period
    // shows no name.
    return i >= 0 && i < fdmcnt->nombre_periodo.size() ? fdmcnt->nombre_periodo[i] : QString();
}
