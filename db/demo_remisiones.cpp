// Demo stock movements of the live sales remissions and sales returns (articles without lots), written once the
// articles exist, so that an article's movements list them (and open them) as they list any other document.

#include "db/schema.h"
#include "platform/fbconnection.h"

namespace {
void remisiones_demo(FbConnection &conn, const DemoData::Options &o)
{
    Q_UNUSED(o);
    FbTransaction tra(conn);
    // A remission takes out only what the warehouse holds, so the demo keeps no negative stock;
    // a return brings its goods back.
    struct Documento
    {
        int tipo;
        const char *consulta;
        double signo;
    };
    const Documento documentos[] = {
        {32, "SELECT D.ARTI_COD, D.BODE_COD, R.REVT_FECHA, R.REVT_ID, D.RVDE_ITEM, R.TERC_NIT, "
             "D.RVDE_CANT * COALESCE(NULLIF(D.RVDE_FACTOR, 0), 1) FROM REMISIONES_VENTA R JOIN REMISIONES_VENTA_DETALLE D "
             "ON D.REVT_ID = R.REVT_ID JOIN ARTICULO A ON A.ARTI_COD = D.ARTI_COD WHERE R.REVT_ANULADO = 'N' "
             "AND A.ARTI_EXIST = 'B' ORDER BY R.REVT_FECHA, R.REVT_ID, D.RVDE_ITEM",
         -1},
        {33, "SELECT D.ARTI_COD, D.BODE_COD, R.DEVT_FECHA, R.DEVT_ID, D.DVDE_ITEM, R.TERC_NIT, "
             "D.DVDE_CANT * COALESCE(NULLIF(D.DVDE_FACTOR, 0), 1) FROM DEVOLUCIONES_VENTAS R JOIN DEVOLUCIONES_VENTAS_DETALLE D "
             "ON D.DEVT_ID = R.DEVT_ID JOIN ARTICULO A ON A.ARTI_COD = D.ARTI_COD WHERE R.DEVT_ANULADO = 'N' "
             "AND A.ARTI_EXIST = 'B' AND D.DVDE_CANT > 0 ORDER BY R.DEVT_FECHA, R.DEVT_ID, D.DVDE_ITEM",
         1}};
    for (const Documento &d : documentos)
        for (const QVariantList &l : conn.select(QString::fromLatin1(d.consulta))) {
            if (d.signo < 0) {
                const double saldo = conn.scalar(QStringLiteral("SELECT COALESCE(SUM(MVAR_CANT), 0) FROM MOVIMIENTO_ARTICULO "
                                                                "WHERE ARTI_COD = ? AND BODE_COD = ?"),
                                                 {l[0], l[1]})
                                         .toDouble();
                if (saldo < l[6].toDouble()) continue;
            }
            conn.execute(QStringLiteral("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, MVAR_FECHA, MVAR_TIPODOC, MVAR_IDREF, "
                                        "MVAR_ITEM, MVAR_TERCERO, MVAR_CANT) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                         {l[0], l[1], l[2], d.tipo, l[3], l[4], l[5], d.signo * l[6].toDouble()});
        }
    tra.commit();
}

// After the catalogue's own movements.
static RegistroDemo registro(650, &remisiones_demo);
} // namespace
