// Demo rows of the shell: a week of sales and purchases in the stock ledger (when the stock model
// is installed), so the inventory-today dashboard shows movement, and one article sold out.

#include "db/schema.h"
#include "platform/fbconnection.h"
#include "platform/fbquery.h"

#include <QDate>

namespace {
void semana_demo(FbConnection &conn, const DemoData::Options &o)
{
    if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'MOVIMIENTO_ARTICULO'")).toInt() == 0)
        return;
    const auto articulos = conn.select(QStringLiteral(
        "SELECT FIRST 40 E.ARTI_COD, E.EXBO_SALDO FROM EXISTENCIAS_BODEGA E JOIN ARTICULO A ON A.ARTI_COD = E.ARTI_COD "
        "WHERE E.BODE_COD = '01' AND E.EXBO_SALDO > 20 AND A.ARTI_EXIST = 'B' ORDER BY E.ARTI_COD"));
    if (articulos.isEmpty()) return;
    FbTransaction tra(conn);
    FbQuery mov(conn);
    mov.prepare(QStringLiteral("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, MVAR_FECHA, MVAR_TIPODOC, MVAR_IDREF, "
                               "MVAR_ITEM, MVAR_CANT, MVAR_COSTO) VALUES (?, '01', ?, ?, ?, ?, ?, ?)"));
    const QDate hoy = QDate::currentDate();
    int id = 700000;
    for (int d = 6; d >= 0; --d) {
        const QDate f = hoy.addDays(-d);
        for (int k = 1; k < articulos.size(); ++k) {
            if ((k + d) % 3 != 0) continue;
            const QString art = articulos[k][0].toString();
            mov.clearBindings();
            mov.bindAll({art, f, 31, ++id, 1, -double(1 + (k * 7 + d) % 6), QVariant()});
            mov.execute();
            if ((k + d) % 4 == 0) {
                mov.clearBindings();
                mov.bindAll({art, f, 21, ++id, 1, double(6 + (k + d) % 10), double(1000 + 37 * k)});
                mov.execute();
            }
        }
    }
    // The first article sells its whole balance in the main warehouse two days ago.
    const QString agotado = articulos[0][0].toString();
    const double saldo = conn.scalar(QStringLiteral("SELECT EXBO_SALDO FROM EXISTENCIAS_BODEGA WHERE ARTI_COD = ? AND BODE_COD = '01'"),
                                     {agotado})
                             .toDouble();
    mov.clearBindings();
    mov.bindAll({agotado, hoy.addDays(-2), 31, ++id, 1, -saldo, QVariant()});
    mov.execute();
    tra.commit();
    Q_UNUSED(o);
}

static RegistroDemo registro(190, &semana_demo);
} // namespace
