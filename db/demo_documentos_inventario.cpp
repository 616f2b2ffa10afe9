// Demo stock documents of the kinds that post and have no other demo document: a cost change,
// an entry, a posting count adjustment, an assembly and a dismantling of the demo product, and the
// issue, return and receipt of its production order. All are dated today and saved after every
// other demo movement, so the costs of the documents before them stay as they were. They take
// their ids as the program does and numbers of their own (the prefixes still propose their first).

#include "db/schema.h"
#include "platform/fbconnection.h"

#include <QDate>

namespace {
// Checks that the data it builds on exists, takes all the ids, and then writes each document as a
// header followed by its details. The ids tie the two together. Costs and quantities are read from
// the database where they depend on earlier movements, and the rest are fixed values.
void documentos_demo(FbConnection &conn, const DemoData::Options &o)
{
    Q_UNUSED(o);
    // These checks come before the transaction and the ids, so a demo without this product, these
    // articles or a production order is left untouched. Many inserts below are INSERT ... SELECT,
    // which would add no row and raise no error if their source were missing.
    if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ARTICULOS_PRODUCTO WHERE ARTI_COD = 'A000008'")).toInt() == 0) return;
    // Both articles are needed, so a count of 1 is not enough.
    if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ARTICULO WHERE ARTI_COD IN ('A000009', 'A000010')")).toInt() < 2) return;
    // MIN over no rows is null, which toInt turns into 0; that is why 0 means there is no order.
    const int orden = conn.scalar(QStringLiteral("SELECT MIN(PROR_ID) FROM PRODUCCION_ORDEN WHERE PREF_PRE = 'OP00'")).toInt();
    if (orden == 0) return;
    const QDate hoy = QDate::currentDate();
    // All the documents can share this number because each kind is written to its own table.
    const QString numero = QStringLiteral("800001"), proveedor = QStringLiteral("900123456");
    FbTransaction tra(conn);
    auto ejecute = [&](const char *sql, const QVariantList &p) { conn.execute(QString::fromUtf8(sql), p); };
    // Average cost of an article as of today, read from a selectable procedure; a null cost
    // becomes 0.
    auto promedio = [&](const char *arti) {
        return conn.scalar(QStringLiteral("SELECT COALESCE(COSTOP, 0) FROM COSTO_PROMEDIO(?, ?)"), {QString::fromLatin1(arti), hoy})
            .toDouble();
    };
    // Rounds to cents, with halves going away from zero: 1234.567 becomes 1234.57.
    auto redondo = [](double v) { return std::round(v * 100) / 100; };
    // The procedure's name is joined to the SQL because a ? can stand only for a value, not for a
    // name. The callers pass literals only.
    auto nuevo_id = [&](const char *procedimiento) {
        return conn.scalar(QStringLiteral("SELECT ID FROM ") + QLatin1String(procedimiento)).toInt();
    };
    // One id per document, each from the procedure of its own kind, and each used again as the key
    // of the detail rows.
    const int cambio = nuevo_id("CAMBIE_ID_CAMBCOSTO"), entrada = nuevo_id("CAMBIE_ID_ENTRADA"),
              ajuste = nuevo_id("CAMBIE_ID_AJUSTEINV"), ensamble = nuevo_id("CAMBIE_ID_ENSAMBLE"),
              desensamble = nuevo_id("CAMBIE_ID_DESENSAMBLE"), salida = nuevo_id("CAMBIE_ID_PRODSAL"),
              devolucion = nuevo_id("CAMBIE_ID_PRODDEV"), recibo = nuevo_id("CAMBIE_ID_PRODENT");

    // Cost change (type 10): A000010's cost up 2 % on both books.
    const double costo10 = redondo(promedio("A000010"));
    // NULLIF turns a zero cost of the second book into null, so COALESCE falls through to the
    // ordinary average, and to 0 if that is null too.
    const double niif10 = redondo(conn.scalar(QStringLiteral("SELECT COALESCE(NULLIF(EXAR_COSPRONIIF, 0), EXAR_COSPRO, 0) FROM "
                                                             "EXISTENCIAS_ARTICULO WHERE ARTI_COD = 'A000010'"))
                                      .toDouble());
    ejecute("INSERT INTO CAMBIO_COSTO (CACO_ID, PREF_PRE, CACO_NUMERO, CACO_FECHA, CACO_CONCEPTO, CACO_ANULADO, CACO_USUARIO) "
            "VALUES (?, '0000', ?, ?, 'ALZA DE PRECIOS DEL PROVEEDOR', 'N', 'ADMIN')",
            {cambio, numero, hoy});
    // Stores the old and the new cost of each book as a pair. A cost of 1000.00 is written with
    // 1020.00 as its new value; both sides are rounded, so the row holds cents only.
    ejecute("INSERT INTO CAMBIO_COSTOS_DET (CACO_ID, CACO_ITEM, ARTI_COD, CACD_COSTOANT, CACD_COSTONVO, CACD_COSTONANT, "
            "CACD_COSTONNVO) VALUES (?, 1, 'A000010', ?, ?, ?, ?)",
            {cambio, costo10, redondo(costo10 * 1.02), niif10, redondo(niif10 * 1.02)});

    // Entry (type 11): two A000009 bought with VAT 19 %.
    ejecute("INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE, ENTR_NUMERO, ENTR_FECHA, BODE_COD, ENTR_CONC, TERC_NIT, ENTR_IMPTOS, "
            "ENTR_ANULADO, ENTR_USUARIO) VALUES (?, 'EN00', ?, ?, '01', 'COMPRA DE CONTADO', ?, 'N', 'N', 'ADMIN')",
            {entrada, numero, hoy, proveedor});
    // The cost is per unit, while the tax and the total are for the whole line: 2 x 50000 =
    // 100000, plus 19 % or 19000, makes 119000. The amounts are literals, so changing one means
    // working out the others again.
    ejecute("INSERT INTO ENTRADAS_DETALLE (ENTR_ID, ENDE_ITEM, ARTI_COD, ENDE_CODBAR, BODE_COD, ENDE_CANT, ENDE_UNIDAD, ENDE_FACTOR, "
            "ENDE_COSTO, ENDE_IVAPORC, ENDE_IVAMONTO, ENDE_TOTAL, ENDE_ANULADO) "
            "VALUES (?, 1, 'A000009', 'A000009', '01', 2, 'UND', 1, 50000, 19, 19000, 119000, 'N')",
            {entrada});

    // Count adjustment (type 14) that moves stock: one A000010 fewer than the balance.
    const double saldo = conn.scalar(QStringLiteral("SELECT COALESCE(EXBO_SALDO, 0) FROM EXISTENCIAS_BODEGA WHERE "
                                                    "ARTI_COD = 'A000010' AND BODE_COD = '01'"))
                             .toDouble();
    // The header names the warehouse whose balance was just read, and the detail must use the same
    // one or the difference would be measured against another stock.
    ejecute("INSERT INTO AJUSTES (AJUS_ID, PREF_PRE, AJUS_NUMERO, BODE_COD, AJUS_FECHA, AJUS_CONC, AJUS_ANULADO, AJUS_NOAJUSTAR, "
            "AJUS_STAND, AJUS_USUARIO) VALUES (?, '0000', ?, '01', ?, 'FALTANTE EN CONTEO', 'N', 'N', 'A1', 'ADMIN')",
            {ajuste, numero, hoy});
    // Records the balance before and after, not the difference: 40 becomes 39. The cost is
    // costo10, read before the cost change above was written, so it does not include the 2 % rise.
    // Unit and description come from the article itself.
    ejecute("INSERT INTO AJUSTES_DETALLE (AJUS_ID, AJUS_ITEM, BODE_COD, AJUS_EXANT, AJUS_EXNUE, AJUS_UNIDAD, AJUS_FACTOR, ARTI_COD, "
            "AJUS_CODBAR, AJDE_DESC, AJDE_COSTO) SELECT ?, 1, '01', ?, ?, ARTI_UNIDAD, 1, ARTI_COD, ARTI_COD, ARTI_DES, ? "
            "FROM ARTICULO WHERE ARTI_COD = 'A000010'",
            {ajuste, saldo, saldo - 1, costo10});

    // Assembly (type 15) of one A000008 from its bill of materials, per unit of product, and the
    // dismantling (type 16) of another into its components.
    ejecute("INSERT INTO ENSAMBLES (ENSA_ID, PREF_PRE, ENSA_NUMERO, ENSA_FECHA, ARTI_COD, ENSA_CODBAR, ENSA_DESC, ENSA_CANT, "
            "ENSA_UNIDAD, ENSA_FACTOR, BODE_COD, ENSA_CONC, ENSA_ANULADO, ENSA_USUARIO) SELECT ?, '0000', ?, ?, ARTI_COD, "
            "ARTI_COD, ARTI_DES, 1, ARTI_UNIDAD, 1, '01', 'ENSAMBLE PARA PEDIDO', 'N', 'ADMIN' FROM ARTICULO WHERE ARTI_COD = 'A000008'",
            {ensamble, numero, hoy});
    // Adds one row per component, keeping the item numbers of the bill of materials. Waste
    // enlarges the quantity, with null counting as none: 2 units with 5 % waste become 2.1. The
    // cost procedure is joined per component, so each row gets its own average as of today. The
    // first ? is the document id and the second the date, in the order they appear in the SQL.
    ejecute("INSERT INTO ENSAMBLES_DETALLE (ENSA_ID, ESDE_ITEM, ARTI_COD, ESDE_CODBAR, ESDE_DESC, BODE_COD, ESDE_CANT, ESDE_UNIDAD, "
            "ESDE_FACTOR, ESDE_COSTO, ESDE_TOTAL) SELECT ?, P.ARPR_ITEM, A.ARTI_COD, A.ARTI_COD, A.ARTI_DES, '01', "
            "P.ARPR_CANT * (1 + COALESCE(P.ARPR_MERMA, 0) / 100), A.ARTI_UNIDAD, 1, C.COSTOP, "
            "ROUND(C.COSTOP * P.ARPR_CANT * (1 + COALESCE(P.ARPR_MERMA, 0) / 100), 2) "
            "FROM ARTICULOS_PRODUCTO P JOIN ARTICULO A ON A.ARTI_COD = P.ARPR_COMP "
            "CROSS JOIN COSTO_PROMEDIO(A.ARTI_COD, ?) C WHERE P.ARTI_COD = 'A000008'",
            {ensamble, hoy});
    ejecute("INSERT INTO DESENSAMBLES (DESE_ID, PREF_PRE, DESE_NUMERO, DESE_FECHA, ARTI_COD, DESE_CODBAR, DESE_DESC, DESE_CANT, "
            "DESE_UNIDAD, DESE_FACTOR, BODE_COD, DESE_CONC, DESE_ANULADO, DESE_USUARIO) SELECT ?, '0000', ?, ?, ARTI_COD, "
            "ARTI_COD, ARTI_DES, 1, ARTI_UNIDAD, 1, '01', 'PRODUCTO DEVUELTO INCOMPLETO', 'N', 'ADMIN' FROM ARTICULO "
            "WHERE ARTI_COD = 'A000008'",
            {desensamble, numero, hoy});
    // Works like the assembly's detail but without waste: components that have a waste percentage
    // are left out altogether, and the others return in their plain quantity.
    ejecute("INSERT INTO DESENSAMBLES_DETALLE (DESE_ID, DESE_ITEM, ARTI_COD, DEDE_CODBAR, DEDE_DESC, BODE_COD, DEDE_CANT, DEDE_UNIDAD, "
            "DEDE_FACTOR, DEDE_COSTO, DEDE_TOTAL) SELECT ?, P.ARPR_ITEM, A.ARTI_COD, A.ARTI_COD, A.ARTI_DES, '01', P.ARPR_CANT, "
            "A.ARTI_UNIDAD, 1, C.COSTOP, ROUND(C.COSTOP * P.ARPR_CANT, 2) "
            "FROM ARTICULOS_PRODUCTO P JOIN ARTICULO A ON A.ARTI_COD = P.ARPR_COMP "
            "CROSS JOIN COSTO_PROMEDIO(A.ARTI_COD, ?) C WHERE P.ARTI_COD = 'A000008' AND COALESCE(P.ARPR_MERMA, 0) = 0",
            {desensamble, hoy});

    // The production order's materials: part issued (type 28), one unit back (type 29), and two
    // units of product received (type 20) at the order's cost per unit.
    ejecute("INSERT INTO PRODUCCION_SALIDA_ENC (PRSA_ID, PRSA_PREF, PRSA_NUMERO, PROR_ID, PRSA_FECHA, PRSA_BODEGA, PRSA_PRODUCTO, "
            "PRSA_ANULADO, PRSA_USUARIO) VALUES (?, 'SP00', ?, ?, ?, '01', 'A000008', 'N', 'ADMIN')",
            {salida, numero, orden, hoy});
    // Issues a fifth of each planned quantity at the order's own cost, so a line of 10 units
    // issues 2. The total is worked out from the same fifth and rounded to cents.
    ejecute("INSERT INTO PRODUCCION_SALIDA_DET (PRSA_ID, PRSA_ITEM, ARTI_COD, PRSA_CODBAR, PRSA_DESC, BODE_COD, PRSA_CANT, "
            "PRSA_UNIDAD, PRSA_FACTOR, PRSA_COSTO, PRSA_TOTAL) SELECT ?, PODE_ITEM, ARTI_COD, ARTI_COD, PODE_DESC, '01', "
            "PODE_CANT / 5, PODE_UNIDAD, 1, PODE_COSTO, ROUND(PODE_COSTO * PODE_CANT / 5, 2) FROM PRODUCCION_ORDEN_DETALLE "
            "WHERE PROR_ID = ?",
            {salida, orden});
    ejecute("INSERT INTO PRODUCCION_DEVOLUCION (PRDD_ID, PRDD_PREF, PRDD_NUMERO, PROR_ID, PRDD_FECHA, PRDD_BODEGA, PRDD_PRODUCTO, "
            "PRDD_ANULADO, PRDD_USUARIO) VALUES (?, 'DP00', ?, ?, ?, '01', 'A000008', 'N', 'ADMIN')",
            {devolucion, numero, orden, hoy});
    // Returns one unit of the order's first line, found by its lowest item number. The order id is
    // bound twice, once for the outer query and once for the subquery. With a quantity of 1, the
    // total equals the cost.
    ejecute("INSERT INTO PRODUCCION_DEVOLUCION_DET (PRDD_ID, PRDD_ITEM, ARTI_COD, PRDD_CODBAR, PRDD_DESC, BODE_COD, PRDD_CANT, "
            "PRDD_UNIDAD, PRDD_FACTOR, PRDD_COSTO, PRDD_TOTAL) SELECT ?, 1, ARTI_COD, ARTI_COD, PODE_DESC, '01', 1, "
            "PODE_UNIDAD, 1, PODE_COSTO, PODE_COSTO FROM PRODUCCION_ORDEN_DETALLE WHERE PROR_ID = ? AND PODE_ITEM = "
            "(SELECT MIN(PODE_ITEM) FROM PRODUCCION_ORDEN_DETALLE WHERE PROR_ID = ?)",
            {devolucion, orden, orden});
    ejecute("INSERT INTO PRODUCCION_ENTRADA_ENC (PRDE_ID, PRDE_PREF, PRDE_NUMERO, PROR_ID, PRDE_FECHA, PRDE_BODPROD, PROR_PRODUCTO, "
            "PRDE_ANULADO, PRDE_USUARIO) VALUES (?, 'EP00', ?, ?, ?, '01', 'A000008', 'N', 'ADMIN')",
            {recibo, numero, orden, hoy});
    // The cost per unit is the sum of the order's line totals divided by the quantity ordered:
    // 50000 over 10 units gives 5000. The quantity ordered must therefore not be zero. The two
    // units received are all good, with none rejected.
    ejecute("INSERT INTO PRODUCCION_ENTRADA_DET (PRDE_ID, PREN_ITEM, ARTI_COD, PREN_DESC, PREN_CANTOK, PREN_CANTMAL, PREN_UNIDAD, "
            "PREN_FACTOR, BODE_COD, PREN_COSTO) SELECT ?, 1, O.ARTI_COD, O.PROR_DESC, 2, 0, O.PROR_UNIDAD, 1, '01', "
            "ROUND((SELECT SUM(D.PODE_TOTAL) FROM PRODUCCION_ORDEN_DETALLE D WHERE D.PROR_ID = O.PROR_ID) / O.PROR_CANT, 2) "
            "FROM PRODUCCION_ORDEN O WHERE O.PROR_ID = ?",
            {recibo, orden});
    // All the documents are committed together, so an error thrown earlier never reaches this
    // point and no document is committed without the others.
    tra.commit();
}

// Nothing here calls the function directly; this static object hands it over when it is
// constructed at program start.
static RegistroDemo registro(980, &documentos_demo);
} // namespace
