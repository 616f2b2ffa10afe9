// Demo production plan lines, written once the articles exist: the two PDPR sales orders ask for
// three and two A000008 (the assembled article of the demo formula), and plan PL 000001 makes a thousand
// of it, more than the demo has; the database consolidates the plan's requirements.

#include "db/schema.h"
#include "platform/fbconnection.h"

namespace {
void plan_demo(FbConnection &conn, const DemoData::Options &o)
{
    Q_UNUSED(o);
    if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ARTICULO WHERE ARTI_COD = 'A000008'")).toInt() == 0) return;
    FbTransaction tra(conn);
    const char *pedido = "INSERT INTO PEDIDOS_DETALLE (PEDI_ID, PEDE_ITEM, ARTI_COD, PEDE_CODBAR, PEDE_DESC, PEDE_CANT, "
                         "PEDE_UNIDAD, PEDE_FACTOR, LIPR_COD, PEDE_PRUNIT, PEDE_PRLISTA, PEDE_TIVA, PEDE_IVAPORC, "
                         "PEDE_IVAMONTO, PEDE_CONSUMO, PEDE_TOTAL, BODE_COD) SELECT ?, 1, ARTI_COD, ARTI_COD, ARTI_DES, ?, "
                         "ARTI_UNIDAD, 1, '1', 0, 0, '0', 0, 0, 0, 0, '01' FROM ARTICULO WHERE ARTI_COD = 'A000008'";
    conn.execute(QString::fromUtf8(pedido), {34051, 3.0});
    conn.execute(QString::fromUtf8(pedido), {34052, 2.0});
    conn.execute(QStringLiteral("INSERT INTO PLAN_PRODUCCION_DET (PLPR_ID, PLPD_ITEM, ARTI_COD, PLPD_CODBAR, PLPD_DESC, "
                                "PLPD_CANT, PLPD_UNIDAD, PLPD_FACTOR, PLPD_ANULADO, PLPD_TRANSMIT, PLPD_MERMA, PLPD_PESO, "
                                "PLPD_PEDID) SELECT 1, 1, ARTI_COD, ARTI_COD, ARTI_DES, 1000, ARTI_UNIDAD, 1, 'N', 'N', "
                                "COALESCE(ARTI_MERMA, 0), COALESCE(ARTI_PESO, 0), 0 FROM ARTICULO WHERE ARTI_COD = 'A000008'"));
    conn.execute(QStringLiteral("EXECUTE PROCEDURE CONSOLIDE_PRODUCCION(1)"));
    tra.commit();
}

// After the demo formula (592).
static RegistroDemo registro(775, &plan_demo);
} // namespace
