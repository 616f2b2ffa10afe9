/*
 * Marks as approved the vouchers that fall within a range of type, dates and optional prefix,
 * numbers and third parties. apruebe drives the work: complete fills in or rejects the range, sql
 * turns it into a query with its parameters, and the ids found are updated one by one in a single
 * transaction.
 */
#include "accounting/okmov.h"

#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"

QStringList Tokmov::prefijos(const QString &tipo)
{
    QStringList r;
    FbConnection::guarded([&] {
        for (const QVariantList &f : fdm->Velmora.select(
                 QStringLiteral("SELECT PRCO_PREF FROM PREFIJOS_CONTA WHERE TICO_COD = ? ORDER BY PRCO_PREF"), {tipo}))
            r << f[0].toString();
    });
    // "..." stands for no prefix filter, as sql reads it, and is offered even when the query
    // fails.
    if (!r.contains(QStringLiteral("..."))) r.prepend(QStringLiteral("..."));
    return r;
}

bool Tokmov::complete(Rango &r)
{
    // A single bound means one value: from "000120" with no upper end becomes "000120" to
    // "000120". With both empty, sql adds no number filter.
    if (r.numero_desde.isEmpty() != r.numero_hasta.isEmpty()) {
        if (r.numero_desde.isEmpty()) r.numero_desde = r.numero_hasta;
        else r.numero_hasta = r.numero_desde;
    }
    if (r.tercero_desde.isEmpty() != r.tercero_hasta.isEmpty()) {
        if (r.tercero_desde.isEmpty()) r.tercero_desde = r.tercero_hasta;
        else r.tercero_hasta = r.tercero_desde;
    }
    if (r.desde.isEmpty() || r.hasta.isEmpty()) {
        dialogs().info(QStringLiteral("Debe indicar el rango de fechas a aprobar."));
        return false;
    }
    return true;
}

QString Tokmov::sql(const Rango &r, QVariantList &p)
{
    QString s = QStringLiteral("SELECT ENCO_CONSEC FROM COMPROBANTE_ENCABEZADO CE WHERE TICO_COD = ? AND ENCO_FECHA >= ? "
                               "AND ENCO_FECHA <= ?");
    p = {r.tipo, r.desde, r.hasta};
    if (r.prefijo != QLatin1String("...")) {
        s += QStringLiteral(" AND PRCO_PREF = ?");
        p << r.prefijo;
    }
    if (!r.numero_desde.isEmpty() && !r.numero_hasta.isEmpty()) {
        s += QStringLiteral(" AND ENCO_NUMERO >= ? AND ENCO_NUMERO <= ?");
        p << r.numero_desde << r.numero_hasta;
    }
    if (!r.tercero_desde.isEmpty() && !r.tercero_hasta.isEmpty()) {
        // A voucher qualifies when either book has a line in the range, so the two bounds are
        // bound twice, in the order of the placeholders.
        s += QStringLiteral(" AND ((EXISTS (SELECT ENCO_CONSEC FROM COMPROBANTE_DETALLE WHERE ENCO_CONSEC = CE.ENCO_CONSEC "
                            "AND TERC_NIT >= ? AND TERC_NIT <= ?)) OR (EXISTS (SELECT ENCO_CONSEC FROM "
                            "COMPROBANTE_DETALLE_NIIF WHERE ENCO_CONSEC = CE.ENCO_CONSEC AND TERC_NIT >= ? AND TERC_NIT <= ?)))");
        p << r.tercero_desde << r.tercero_hasta << r.tercero_desde << r.tercero_hasta;
    }
    return s;
}

int Tokmov::apruebe(Rango r, const std::function<void(int)> &avance)
{
    if (!complete(r)) return -1;
    int marcados = 0;
    const bool ok = FbConnection::guarded([&] {
        QVariantList p;
        const QString s = sql(r, p);
        const QList<QVariantList> ids = fdm->Velmora.select(s, p);
        const int n = int(ids.size());
        // With 1000 vouchers the step is 10 and avance receives 1 to 100; below 100 vouchers the
        // step is 0 and it is not called.
        const int paso = n >= 100 ? n / 100 : 0;
        FbTransaction tra(fdm->Velmora);
        for (int i = 0; i < n; ++i) {
            // The ENCO_OK = 'N' condition keeps vouchers already approved out of the count.
            marcados += fdm->Velmora.execute(
                QStringLiteral("UPDATE COMPROBANTE_ENCABEZADO SET ENCO_OK = 'S' WHERE ENCO_OK = 'N' AND ENCO_CONSEC = ?"),
                {ids[i][0]});
            if (paso > 0 && (i + 1) % paso == 0 && avance) avance((i + 1) / paso);
        }
        tra.commit();
    });
    // -1 means a rejected range or a database error, while 0 means that nothing needed marking.
    return ok ? marcados : -1;
}
