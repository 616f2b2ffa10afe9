#include "stock/repsalidaens.h"

#include "platform/dberror.h"
#include "platform/dialogservice.h"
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
    m_ensambles = 0;
    const QString salida = prefs + numero;
    QVariantList s;
    if (!FbConnection::guarded([&] {
            s = fdm->Velmora.selectRow(QStringLiteral("SELECT SALI_ID, SALI_ANULADO FROM SALIDAS WHERE PREF_PRE = ? AND "
                                                      "SALI_NUMERO = ? AND SALI_ID <> 0"),
                                       {prefs, numero});
        }))
        return false;
    if (s.isEmpty()) {
        dialogs().warning(QStringLiteral("No se encuentra la salida ") + salida);
        return false;
    }
    if (s.value(1).toString() == QLatin1String("S")) {
        dialogs().warning(QStringLiteral("La salida ") + salida + QString::fromUtf8(" está anulada."));
        return false;
    }
    if (prefe.isEmpty() || !ini.isValid() || !fin.isValid() || fin < ini) {
        dialogs().warning(QStringLiteral("Debe indicar el prefijo de los ensambles y un rango de fechas válido."));
        return false;
    }
    int ensambles = 0;
    if (!FbConnection::guarded([&] {
            ensambles = fdm->Velmora
                            .scalar(QStringLiteral("SELECT COUNT(*) FROM ENSAMBLES WHERE PREF_PRE = ? AND ENSA_FECHA BETWEEN ? "
                                                   "AND ? AND ENSA_ANULADO = 'N' AND ENSA_ID <> 0"),
                                    {prefe, ini, fin})
                            .toInt();
        }))
        return false;
    if (ensambles == 0) {
        dialogs().warning(QStringLiteral("No hay ensambles del prefijo ") + prefe + QStringLiteral(" en el rango de fechas indicado."));
        return false;
    }
    if (!dialogs().yesNo(QStringLiteral("Desea repartir la salida ") + salida + QStringLiteral(" entre los ensambles del prefijo ") +
                             prefe + QStringLiteral(" del ") + ini.toString(QStringLiteral("yyyy/MM/dd")) +
                             QStringLiteral(" al ") + fin.toString(QStringLiteral("yyyy/MM/dd")) +
                             QString::fromUtf8("? La salida quedará anulada."),
                         false))
        return false;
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
    if (!ok) return false;
    dialogs().info(QStringLiteral("La salida ") + salida + QString::fromUtf8(" se repartió en ") + QString::number(m_ensambles) +
                   QString::fromUtf8(" ensambles y quedó anulada. Se requiere recontabilizar los costos de los ensambles."));
    return true;
}
