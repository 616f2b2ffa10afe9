// Demo stock movements of the purchase-side documents, written once the articles exist, so that
// an article's movements list them and open them: the live import invoices (type 137), supplier
// remissions (22), the purchase invoices that have none yet (21) and the purchase returns (24).

#include "db/schema.h"
#include "platform/fbconnection.h"

namespace {
// One movement per line the statement gives as article, warehouse, lot, date, document id,
// item, third party, signed quantity and unit cost (empty: the movement takes the average).
void mueva(FbConnection &conn, int tipo, const QString &lineas)
{
    for (const QVariantList &l : conn.select(lineas))
        conn.execute(QStringLiteral("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, LOTE_NRO, MVAR_FECHA, MVAR_TIPODOC, "
                                    "MVAR_IDREF, MVAR_ITEM, MVAR_TERCERO, MVAR_CANT, MVAR_COSTO, MVAR_COSTONIIF) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {l[0], l[1], l[2], l[3], tipo, l[4], l[5], l[6], l[7], l[8], l[8]});
}

void movimientos_compras_demo(FbConnection &conn, const DemoData::Options &o)
{
    Q_UNUSED(o);
    FbTransaction tra(conn);
    mueva(conn, 137,
          QStringLiteral("SELECT D.ARTI_COD, COALESCE(D.BODE_COD, F.BODE_COD), NULL, F.FAPO_FECHA, F.FAPO_ID, D.FPDE_ITEM, "
                         "F.TERC_NIT, D.FPDE_CANT * COALESCE(NULLIF(D.FPDE_FACTOR, 0), 1), "
                         "(D.FPDE_TOTAL - D.FPDE_IVAMONTO) / NULLIF(D.FPDE_CANT * COALESCE(NULLIF(D.FPDE_FACTOR, 0), 1), 0) "
                         "FROM FACTURA_PROFORMA F JOIN FACTURA_PROFORMA_DET D ON D.FAPO_ID = F.FAPO_ID "
                         "JOIN ARTICULO A ON A.ARTI_COD = D.ARTI_COD WHERE F.FAPO_ANULADO = 'N' AND D.FPDE_CANT > 0 "
                         "AND A.ARTI_EXIST = 'B' ORDER BY F.FAPO_FECHA, F.FAPO_ID, D.FPDE_ITEM"));
    mueva(conn, 22,
          QStringLiteral("SELECT D.ARTI_COD, COALESCE(D.BODE_COD, R.BODE_COD), NULLIF(TRIM(D.RPVD_LOTE), ''), R.REPR_FECHA, "
                         "R.REPR_ID, D.RPVD_ITEM, R.TERC_NIT, D.RPVD_CANT, D.RPVD_PRUNIT "
                         "FROM REMISION_PROVEEDOR R JOIN REMISION_PROVEEDOR_DET D ON D.REPR_ID = R.REPR_ID "
                         "JOIN ARTICULO A ON A.ARTI_COD = D.ARTI_COD WHERE COALESCE(R.REPR_ANULADO, 'N') = 'N' "
                         "AND D.RPVD_CANT > 0 AND A.ARTI_EXIST IN ('B', 'L') ORDER BY R.REPR_FECHA, R.REPR_ID, D.RPVD_ITEM"));
    mueva(conn, 21,
          QStringLiteral("SELECT D.ARTI_COD, COALESCE(D.BODE_COD, F.BODE_COD), NULLIF(TRIM(D.FCDE_LOTE), ''), F.FACO_FECHA, "
                         "F.FACO_ID, D.FCDE_ITEM, F.TERC_NIT, D.FCDE_CANT * COALESCE(NULLIF(D.FCDE_FACTOR, 0), 1), "
                         "(D.FCDE_TOTAL - D.FCDE_IVAMONTO) / (D.FCDE_CANT * COALESCE(NULLIF(D.FCDE_FACTOR, 0), 1)) "
                         "FROM FACTURAS_COMPRA F JOIN FACTURAS_COMPRAS_DETALLE D ON D.FACO_ID = F.FACO_ID "
                         "JOIN ARTICULO A ON A.ARTI_COD = D.ARTI_COD WHERE COALESCE(F.FACO_ANULADO, 'N') = 'N' "
                         "AND D.FCDE_CANT > 0 AND A.ARTI_EXIST IN ('B', 'L') AND NOT EXISTS (SELECT 1 FROM "
                         "MOVIMIENTO_ARTICULO M WHERE M.MVAR_TIPODOC = 21 AND M.MVAR_IDREF = F.FACO_ID) "
                         "ORDER BY F.FACO_FECHA, F.FACO_ID, D.FCDE_ITEM"));
    // A return leaves at the average cost.
    mueva(conn, 24,
          QStringLiteral("SELECT D.ARTI_COD, COALESCE(D.BODE_COD, V.BODE_COD), NULLIF(TRIM(D.DVCD_LOTE), ''), V.DVCO_FECHA, "
                         "V.DVCO_ID, D.DVCD_ITEM, V.TERC_NIT, -D.DVCD_CANT * COALESCE(NULLIF(D.DVCD_FACTOR, 0), 1), NULL "
                         "FROM DEVOLUCIONES_COMPRAS V JOIN DEVOLUCIONES_COMPRAS_DET D ON D.DVCO_ID = V.DVCO_ID "
                         "JOIN ARTICULO A ON A.ARTI_COD = D.ARTI_COD WHERE COALESCE(V.DVCO_ANULADO, 'N') = 'N' "
                         "AND D.DVCD_CANT > 0 AND A.ARTI_EXIST IN ('B', 'L') ORDER BY V.DVCO_FECHA, V.DVCO_ID, D.DVCD_ITEM"));
    tra.commit();
}

// After the catalogue's own movements and the purchase documents.
static RegistroDemo registro(720, &movimientos_compras_demo);
} // namespace
