// Demo production order: ten A000008 to make in warehouse 01, active, with the components of its
// bill of materials at their average cost, so its materials can be issued and returned and its
// units received.

#include "db/schema.h"
#include "platform/fbconnection.h"

#include <QDate>

namespace {
void orden_demo(FbConnection &conn, const DemoData::Options &o)
{
    Q_UNUSED(o);
    if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ARTICULOS_PRODUCTO WHERE ARTI_COD = 'A000008'")).toInt() == 0) return;
    if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM BODEGA WHERE BODE_COD = '01'")).toInt() == 0) return;
    FbTransaction tra(conn);
    const int id = conn.scalar(QStringLiteral("SELECT ID FROM CAMBIE_ID_ORDENPROD")).toInt();
    const QDate hoy = QDate::currentDate();
    conn.execute(QStringLiteral(
                     "INSERT INTO PRODUCCION_ORDEN (PROR_ID, PREF_PRE, PROR_NUMERO, PROR_FECHA, PROR_PRODUCTO, ARTI_COD, "
                     "PROR_DESC, PROR_BODEGA, PROR_CANT, PROR_UNIDAD, PROR_FACTOR, PROR_USUARIO, PROR_ESTADO, PROR_FECHAENT) "
                     "SELECT ?, 'OP00', '000001', ?, ARTI_COD, ARTI_COD, ARTI_DES, '01', 10, ARTI_UNIDAD, 1, 'ADMIN', 'A', ? "
                     "FROM ARTICULO WHERE ARTI_COD = 'A000008'"),
                 {id, hoy, hoy.addDays(7)});
    // Each component: its quantity per unit times ten, with its waste, at the average cost.
    conn.execute(QStringLiteral(
                     "INSERT INTO PRODUCCION_ORDEN_DETALLE (PROR_ID, PODE_ITEM, PODE_CODBAR, ARTI_COD, PODE_DESC, PODE_CANT, "
                     "PODE_UNIDAD, PODE_FACTOR, PODE_BODEGA, PODE_COSTO, PODE_TOTAL) "
                     "SELECT ?, P.ARPR_ITEM, A.ARTI_COD, A.ARTI_COD, A.ARTI_DES, "
                     "P.ARPR_CANT * 10 * (1 + COALESCE(P.ARPR_MERMA, 0) / 100), A.ARTI_UNIDAD, 1, '01', "
                     "COALESCE((SELECT COSTOP FROM COSTO_PROMEDIO(A.ARTI_COD, ?)), 0), "
                     "COALESCE((SELECT COSTOP FROM COSTO_PROMEDIO(A.ARTI_COD, ?)), 0) * P.ARPR_CANT * 10 * "
                     "(1 + COALESCE(P.ARPR_MERMA, 0) / 100) "
                     "FROM ARTICULOS_PRODUCTO P JOIN ARTICULO A ON A.ARTI_COD = P.ARPR_COMP WHERE P.ARTI_COD = 'A000008'"),
                 {id, hoy, hoy});
    conn.execute(QStringLiteral("INSERT INTO PRODUCCION_MONTAJE (PROR_ID, PRMO_ITEM, PRMO_PROCESO, PRMO_MINUTOS) "
                                "SELECT ?, PRMO_ITEM, PRMO_PROCESO, PRMO_MINUTOS FROM PRODUCTO_MONTAJE WHERE ARTI_COD = 'A000008'"),
                 {id});
    conn.execute(QStringLiteral("UPDATE PREFIJOS SET PREF_ACTUAL = '000002' WHERE TIDO_COD = 19 AND PREF_PRE = 'OP00'"));
    tra.commit();
}

static RegistroDemo registro(597, &orden_demo);
} // namespace
