// Demo rows of the shell: a week of sales and purchases in the stock ledger (when the stock model
// is installed), so the inventory-today dashboard shows movement, and one article sold out. Each
// ledger row belongs to a saved cash invoice or purchase invoice, so the article's movements
// open the document behind them.

#include "db/schema.h"
#include "platform/fbconnection.h"
#include "platform/fbquery.h"
#include "platform/rounding.h"

#include <QDate>

namespace {
// Runs as one transaction: sales and purchases for each day, then a last sale that empties one
// article. Sales go through the venta helper and purchases are written inline, both drawing on one
// id counter. Without a ledger table or stocked articles it returns before writing anything.
void semana_demo(FbConnection &conn, const DemoData::Options &o)
{
    // Firebird's own catalogue tells whether the ledger table exists; preparing the insert below
    // against a missing table would raise an error and abort the whole demo creation.
    if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'MOVIMIENTO_ARTICULO'")).toInt() == 0)
        return;
    // The order by code makes the choice repeatable. Index 0 is kept for the sold-out article. The
    // others sell at most 9 units in the week, so a balance above 20 stays positive.
    const auto articulos = conn.select(QStringLiteral(
        "SELECT FIRST 40 E.ARTI_COD, E.EXBO_SALDO FROM EXISTENCIAS_BODEGA E JOIN ARTICULO A ON A.ARTI_COD = E.ARTI_COD "
        "WHERE E.BODE_COD = '01' AND E.EXBO_SALDO > 20 AND A.ARTI_EXIST = 'B' ORDER BY E.ARTI_COD"));
    if (articulos.isEmpty()) return;
    // Both prefixes must exist, one row each, for the count to be 2. Otherwise no invoices are
    // written at all, but the ledger rows still are.
    const bool documentos =
        conn.scalar(QStringLiteral("SELECT COUNT(*) FROM PREFIJOS WHERE (TIDO_COD = 31 AND PREF_PRE = 'FC') OR "
                                   "(TIDO_COD = 21 AND PREF_PRE = 'FC')"))
            .toInt() == 2;
    const QString cliente = QStringLiteral("1017123456"), proveedor = QStringLiteral("900555111");
    FbTransaction tra(conn);
    FbQuery mov(conn);
    // Prepared once and rebound for every movement; the warehouse is fixed at '01', so the eight
    // markers are article, date, document type, document id, item, quantity, cost and third party.
    mov.prepare(QStringLiteral("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, MVAR_FECHA, MVAR_TIPODOC, MVAR_IDREF, "
                               "MVAR_ITEM, MVAR_CANT, MVAR_COSTO, MVAR_TERCERO) VALUES (?, '01', ?, ?, ?, ?, ?, ?, ?)"));
    auto ejecute = [&](const char *sql, const QVariantList &p) { conn.execute(QString::fromUtf8(sql), p); };
    // A cash sale of one line at list price 1 plus VAT 19 %, numbered after the prefix's own.
    auto venta = [&](int id, const QDate &f, const QString &art, double cant) {
        if (documentos) {
            // The list price falls back to 0 when the article has none. Reading a[0] relies on the
            // article existing, which holds because the codes come from a join with ARTICULO.
            const auto a = conn.select(QStringLiteral("SELECT A.ARTI_DES, A.ARTI_UNIDAD, COALESCE(A.ARTI_COSTO, 0), "
                                                      "COALESCE((SELECT P.PRAR_FIJO FROM PRECIOS_ARTICULO P WHERE P.LIPR_COD = 1 "
                                                      "AND P.ARTI_COD = A.ARTI_COD), 0) FROM ARTICULO A WHERE A.ARTI_COD = ?"),
                                       {art});
            // VAT is taken on the already rounded subtotal, so the stored amounts add up: 4 units
            // at 1250 give 5000, VAT 950 and total 5950.
            const double precio = a[0][3].toDouble(), sub = Rounding::round(cant * precio, 2, Rounding::Half::Up),
                         iva = Rounding::round(sub * 0.19, 2, Rounding::Half::Up);
            // The id padded to seven digits is also the invoice number, so 700001 becomes 0700001.
            // Being cash, it falls due the same day with balance 0 and the total as received.
            ejecute("INSERT INTO FACTURAS (FACT_ID, PREF_PRE, FACT_NUMERO, FACT_FECHA, FACT_HORA, FACT_VENCE, TERC_NIT, "
                    "FACT_NOMCLIENTE, VEND_COD, PTVT_ID, BODE_COD, FACT_FORMAP, FACT_CONTADO, FACT_SUBTOTAL, FACT_DTOMONTO, "
                    "FACT_DTOPOR, FACT_IVAMONTO, FACT_CONSUMO, FACT_TOTAL, FACT_SALDO, FACT_RECIBIDO, FACT_TRM, FACT_MONEDA, "
                    "FACT_ANULADO, FACT_USUARIO) VALUES (?, 'FC', ?, ?, '10:00:00', ?, ?, 'CONSUMIDOR DE CONTADO', 1, 1, '01', "
                    "'CONTADO', 'S', ?, 0, 0, ?, 0, ?, 0, ?, 1, 'COP', 'N', 'ADMIN')",
                    {id, QStringLiteral("%1").arg(id, 7, 10, QLatin1Char('0')), f, f, cliente, sub, iva, sub + iva, sub + iva});
            ejecute("INSERT INTO FACTURAS_DETALLE (FACT_ID, FADE_ITEM, ARTI_COD, FADE_CODBAR, FADE_DESC, FADE_UNIDAD, FADE_CANT, "
                    "FADE_PRUNIT, FADE_DTOPORC, FADE_DTOMONTO, FADE_TIVA, FADE_IVAPORC, FADE_IVAMONTO, FADE_CONSUMO, FADE_TOTAL, "
                    "FADE_COSTO, BODE_COD) VALUES (?, 1, ?, ?, ?, ?, ?, ?, 0, 0, '2', 19, ?, 0, ?, ?, '01')",
                    {id, art, art, a[0][0], a[0][1], cant, precio, iva, sub + iva, a[0][2]});
        }
        // The ledger row points at the invoice by type 31, id and item 1, the same item as the
        // detail line. Goods leave, so the quantity is negative; the cost stays null.
        mov.clearBindings();
        mov.bindAll({art, f, 31, id, 1, -cant, QVariant(), cliente});
        mov.execute();
    };
    const QDate hoy = QDate::currentDate();
    int id = 700000;
    // Days run from the oldest to today, so ids rise with the dates.
    for (int d = 6; d >= 0; --d) {
        const QDate f = hoy.addDays(-d);
        for (int k = 1; k < articulos.size(); ++k) {
            // Each article sells every third day, shifted by its index: k = 1 sells when d is 5
            // and 2.
            if ((k + d) % 3 != 0) continue;
            const QString art = articulos[k][0].toString();
            // As k + d is a multiple of 3 here, the quantity is 1 or 4: k = 1 gives 1 at d = 5 and
            // 4 at d = 2.
            venta(++id, f, art, double(1 + (k * 7 + d) % 6));
            // Together with the test above, a purchase needs k + d to be a multiple of 12. For k =
            // 12 and d = 0 it is 8 units at 1444: subtotal 11552, VAT 2194.88.
            if ((k + d) % 4 == 0) {
                const double cant = double(6 + (k + d) % 10), costo = double(1000 + 37 * k);
                const double sub = cant * costo, iva = Rounding::round(sub * 0.19, 2, Rounding::Half::Up);
                ++id;
                if (documentos) {
                    ejecute("INSERT INTO FACTURAS_COMPRA (FACO_ID, PREF_PRE, FACO_NUMERO, TERC_NIT, FACO_FECHA, FACO_VENCE, "
                            "FACO_FECDOC, FACO_NUMPROV, BODE_COD, FACO_IMPTOS, FACO_CONFIRMA, FACO_IVAMONTO, FACO_TOTAL, "
                            "FACO_USUARIO) VALUES (?, 'FC', ?, ?, ?, ?, ?, ?, '01', 'N', 'S', ?, ?, 'ADMIN')",
                            {id, QStringLiteral("%1").arg(id, 7, 10, QLatin1Char('0')), proveedor, f, f.addDays(30), f,
                             QStringLiteral("FE-%1").arg(id), iva, sub + iva});
                    // Description and unit are copied from the article by the SELECT itself, so no
                    // separate read is needed as in venta.
                    ejecute("INSERT INTO FACTURAS_COMPRAS_DETALLE (FACO_ID, FCDE_ITEM, ARTI_COD, FCDE_CODBAR, FCDE_DESC, BODE_COD, "
                            "FCDE_CANT, FCDE_UNIDAD, FCDE_PRUNIT, FCDE_COSTONEG, FCDE_TIVA, FCDE_IVAPORC, FCDE_IVAMONTO, FCDE_TOTAL) "
                            "SELECT ?, 1, ARTI_COD, ARTI_COD, ARTI_DES, '01', ?, ARTI_UNIDAD, ?, ?, 1, 19, ?, ? FROM ARTICULO "
                            "WHERE ARTI_COD = ?",
                            {id, cant, costo, costo, iva, sub + iva, art});
                }
                mov.clearBindings();
                mov.bindAll({art, f, 21, id, 1, cant, costo, proveedor});
                mov.execute();
            }
        }
    }
    // The first article sells its whole balance in the main warehouse two days ago.
    const QString agotado = articulos[0][0].toString();
    // The loop started at index 1, so none of its movements touched this article, and the balance
    // read here is the exact quantity to sell.
    const double saldo = conn.scalar(QStringLiteral("SELECT EXBO_SALDO FROM EXISTENCIAS_BODEGA WHERE ARTI_COD = ? AND BODE_COD = '01'"),
                                     {agotado})
                             .toDouble();
    venta(++id, hoy.addDays(-2), agotado, saldo);
    tra.commit();
    Q_UNUSED(o);
}

// Step 190 runs before the remissions' step 650, which measures its stock against the ledger these
// rows are part of.
static RegistroDemo registro(190, &semana_demo);
} // namespace
