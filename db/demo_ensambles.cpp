// Demo bill of materials: article A000008 is formed from two A000002, one A000003 and a 10 %
// waste of A000004, cut and assembled in two steps, so assemblies, dismantlings and production
// orders have a product to work on.

#include "db/schema.h"
#include "platform/fbconnection.h"

namespace {
void ensambles_demo(FbConnection &conn, const DemoData::Options &o)
{
    Q_UNUSED(o);
    if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ARTICULO WHERE ARTI_COD IN ('A000002', 'A000003', 'A000004', "
                                   "'A000008')"))
            .toInt() < 4)
        return;
    FbTransaction tra(conn);
    const char *sql = "INSERT INTO ARTICULOS_PRODUCTO (ARTI_COD, ARPR_ITEM, ARPR_NOMCOMP, ARPR_CODBAR, ARPR_COMP, ARPR_CANT, "
                      "ARPR_UNIDAD, ARPR_MERMA) SELECT 'A000008', ?, ARTI_DES, ARTI_COD, ARTI_COD, ?, ARTI_UNIDAD, ? "
                      "FROM ARTICULO WHERE ARTI_COD = ?";
    conn.execute(QString::fromUtf8(sql), {1, 2.0, 0.0, QStringLiteral("A000002")});
    conn.execute(QString::fromUtf8(sql), {2, 1.0, 0.0, QStringLiteral("A000003")});
    conn.execute(QString::fromUtf8(sql), {3, 1.0, 10.0, QStringLiteral("A000004")});
    // Its routing, which a production order of it copies.
    conn.execute(QStringLiteral("INSERT INTO PRODUCTO_MONTAJE (ARTI_COD, PRMO_ITEM, PRMO_PROCESO, PRMO_MINUTOS) VALUES "
                                "('A000008', 1, 'CORTE', 20)"));
    conn.execute(QStringLiteral("INSERT INTO PRODUCTO_MONTAJE (ARTI_COD, PRMO_ITEM, PRMO_PROCESO, PRMO_MINUTOS) VALUES "
                                "('A000008', 2, 'ARMADO', 35)"));
    tra.commit();
}

static RegistroDemo registro(592, &ensambles_demo);
} // namespace
