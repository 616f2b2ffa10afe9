// The demo's new-article and composition data: automatic codes by group with four digits
// (group 01 starts at 010001), the percentages the public and wholesale lists propose, two
// labour profiles, and the labour, other process and steps of the demo product A000008.

#include "db/schema.h"
#include "platform/fbconnection.h"

namespace {
void composicion_demo(FbConnection &conn, const DemoData::Options &)
{
    FbTransaction tra(conn);
    const char *conf = "UPDATE OR INSERT INTO CONFIGURACION (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD, CONF_VALOR) "
                       "VALUES ('INVENTARIO', 'ARTICULOS', ?, ?) MATCHING (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD)";
    conn.execute(QString::fromUtf8(conf), {QStringLiteral("CODIFICAR CON NUMERACION CONSECUTIVA"), QStringLiteral("GRUPO")});
    conn.execute(QString::fromUtf8(conf),
                 {QStringLiteral("NUMERO DE CARACTERES DEL CODIGO CONSECUTIVO AUTOMATICO"), QStringLiteral("4")});
    conn.execute(QStringLiteral("UPDATE LISTA_PRECIOS SET LIPR_UTIL = 35, LIPR_MARGEN = 25.9259 WHERE LIPR_COD = 1"));
    conn.execute(QStringLiteral("UPDATE LISTA_PRECIOS SET LIPR_UTIL = 20, LIPR_MARGEN = 16.6667 WHERE LIPR_COD = 2"));
    conn.execute(QStringLiteral("INSERT INTO PERFIL_PRODUCCION (PRRH_ID, PRRH_NOMBRE, PRRH_VRMINUTO) VALUES (1, 'OPERARIO ENSAMBLE', 150)"));
    conn.execute(QStringLiteral("INSERT INTO PERFIL_PRODUCCION (PRRH_ID, PRRH_NOMBRE, PRRH_VRMINUTO) VALUES (2, 'SUPERVISOR', 320)"));
    if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ARTICULO WHERE ARTI_COD = 'A000008'")).toInt() == 1) {
        conn.execute(QStringLiteral("INSERT INTO ARTICULOS_MANO_OBRA (ARTI_COD, ARMO_ITEM, ARMO_SERVICIO, PRRH_ID, ARMO_CANT, "
                                    "ARMO_PRUNIT, ARMO_TOTAL) VALUES ('A000008', 1, 'ARMADO', 1, 12, 150, 1800)"));
        conn.execute(QStringLiteral("INSERT INTO ARTICULOS_OTROS_PROCESOS (ARTI_COD, AROP_ITEM, AROP_PROCESO, AROP_CANT, "
                                    "AROP_PRUNIT, AROP_TOTAL) VALUES ('A000008', 1, 'EMPAQUE', 5, 40, 200)"));
    }
    tra.commit();
}

static RegistroDemo registro(573, &composicion_demo);
} // namespace
