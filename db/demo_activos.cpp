// Demo fixed-asset documents that post: the month's depreciation run of the active assets on both
// books, dated by the day of the month the other demo documents take (the asset by units has no
// units typed, so it waits), and a value test of the data server dated today that records an
// impairment. Neither is turned into its voucher yet.

#include "db/schema.h"
#include "platform/fbconnection.h"

#include <QDate>

namespace {
void activos_demo(FbConnection &conn, const DemoData::Options &o)
{
    Q_UNUSED(o);
    if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ACTIVOS_FIJOS WHERE ACFJ_COD = 'AF004'")).toInt() == 0) return;
    const QDate hoy = QDate::currentDate();
    const QDate dia(hoy.year(), hoy.month(), std::min(hoy.day(), 2));
    FbTransaction tra(conn);
    const int corrida = conn.scalar(QStringLiteral("SELECT ID FROM CAMBIE_ID_DEPRECIA")).toInt();
    const int valor = conn.scalar(QStringLiteral("SELECT GEN_ID(GEN_ACTIVOS_VALOR, 1) FROM RDB$DATABASE")).toInt();
    conn.execute(QStringLiteral("INSERT INTO DEPRECIACION (DEPR_ID, DEPR_FECHA, TICO_COD, PRCO_PREF, DEPR_CONC, DEPR_NIIF, "
                                "DEPR_USUARIO) VALUES (?, ?, 'CD', '01', 'DEPRECIACION DEL MES', 'A', 'ADMIN')"),
                 {corrida, dia.toString(QStringLiteral("yyyyMMdd"))});
    conn.execute(QStringLiteral("EXECUTE PROCEDURE DEPRECIE_CORRIDA(?)"), {corrida});
    conn.execute(QStringLiteral("INSERT INTO ACTIVOS_FIJOS_VALOR (ACFV_ID, ACFJ_COD, ACFV_FECHA, ACFV_VALOR, ACFV_VRUSO, "
                                "ACFJ_CSUSO, ACFV_PRVENTA, ACFV_CSVENTA, ACFV_VRRECUP, ACFV_DIFER, TICO_COD, PRCO_PREF, "
                                "ACFV_CONC) VALUES (?, 'AF004', ?, 5400000, 5200000, 100000, 5000000, 200000, 5100000, "
                                "-300000, 'CD', '01', 'PRUEBA DE DETERIORO DEL SERVIDOR')"),
                 {valor, hoy.toString(QStringLiteral("yyyyMMdd"))});
    tra.commit();
}

static RegistroDemo registro(441, &activos_demo);
} // namespace
