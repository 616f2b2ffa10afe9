#include "stock/repsalidaens.h"

#include "platform/fbconnection.h"
#include "shell/dm.h"

TRepSalidaEns::TRepSalidaEns()
    : prefijos_salida(prefijos(12)), prefijos_ensamble(prefijos(15))
{
    const QDate hoy = fdm ? fdm->hoy() : QDate::currentDate();
    desde = QDate(hoy.year(), hoy.month(), 1);
    hasta = desde.addMonths(1).addDays(-1);
}

QStringList TRepSalidaEns::prefijos(int tipo)
{
    QString sql = QStringLiteral("SELECT PREF_PRE FROM PREFIJOS WHERE TIDO_COD = ? AND PREF_ACTIVO = 'S'");
    QVariantList p{tipo};
    if (fdm->sucursal != 0) {
        sql += QStringLiteral(" AND (SUCU_ID = ? OR SUCU_ID = 0)");
        p << fdm->sucursal;
    }
    QStringList r;
    FbConnection::guarded([&] {
        for (const QVariantList &f : fdm->Velmora.select(sql + QStringLiteral(" ORDER BY PREF_PRE"), p))
            r << f.value(0).toString().trimmed();
    });
    return r;
}

bool TRepSalidaEns::reparta(const QString &prefs, const QString &numero, const QString &prefe, const QDate &ini,
                            const QDate &fin)
{
    // The procedure decides: an unknown or annulled exit, or a range without assemblies that can
    // take its lines, is refused with its message and nothing changes.
    m_ensambles = 0;
    if (aviso) aviso(true);
    // The spreading and the annulment are one transaction: a refusal of the database leaves both undone.
    const bool ok = FbConnection::guarded([&] {
        FbTransaction tra(fdm->Velmora);
        m_ensambles = int(fdm->Velmora.select(QStringLiteral("SELECT IDENS FROM REPARTE_SALIDA(?, ?, ?, ?, ?)"),
                                              {prefs, numero, prefe, ini, fin})
                              .size());
        tra.commit();
    });
    if (aviso) aviso(false);
    return ok;
}
