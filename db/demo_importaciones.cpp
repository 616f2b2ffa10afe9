// Demo stock entries of the live import invoices, written once the articles exist, so that an
// article's movements list the import invoice (type 137) and open it.

#include "db/schema.h"
#include "platform/fbconnection.h"

namespace {
void importaciones_demo(FbConnection &conn, const DemoData::Options &o)
{
    Q_UNUSED(o);
    FbTransaction tra(conn);
    for (const QVariantList &l :
         conn.select(QStringLiteral("SELECT D.ARTI_COD, COALESCE(D.BODE_COD, F.BODE_COD), F.FAPO_FECHA, F.FAPO_ID, D.FPDE_ITEM, "
                                    "F.TERC_NIT, D.FPDE_CANT * COALESCE(NULLIF(D.FPDE_FACTOR, 0), 1), "
                                    "(D.FPDE_TOTAL - D.FPDE_IVAMONTO) / NULLIF(D.FPDE_CANT * COALESCE(NULLIF(D.FPDE_FACTOR, 0), 1), 0) "
                                    "FROM FACTURA_PROFORMA F JOIN FACTURA_PROFORMA_DET D ON D.FAPO_ID = F.FAPO_ID "
                                    "JOIN ARTICULO A ON A.ARTI_COD = D.ARTI_COD WHERE F.FAPO_ANULADO = 'N' AND D.FPDE_CANT > 0 "
                                    "AND A.ARTI_EXIST = 'B' ORDER BY F.FAPO_FECHA, F.FAPO_ID, D.FPDE_ITEM")))
        conn.execute(QStringLiteral("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, MVAR_FECHA, MVAR_TIPODOC, MVAR_IDREF, "
                                    "MVAR_ITEM, MVAR_TERCERO, MVAR_CANT, MVAR_COSTO, MVAR_COSTONIIF) VALUES (?, ?, ?, 137, ?, ?, ?, ?, ?, ?)"),
                     {l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7], l[7]});
    tra.commit();
}

// After the catalogue's own movements.
static RegistroDemo registro(720, &importaciones_demo);
} // namespace
