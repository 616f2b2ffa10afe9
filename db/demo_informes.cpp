// Demo rows of the inventory reports: reservations for customers (one of them beyond the stock,
// lines with remarks), an open inventory order, goods in transit (a transfer whose delivery is not
// confirmed), remissions to customers' branches with a return, and a count waiting for its
// confirmation, all dated in the current month.

#include "db/schema.h"
#include "platform/fbconnection.h"
#include "platform/fbquery.h"

#include <QDate>

namespace {
void informes_demo(FbConnection &conn, const DemoData::Options &o)
{
    Q_UNUSED(o);
    if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ARTICULO WHERE ARTI_COD IN ('A000002', 'A000004', 'A000006')")).toInt() < 3)
        return;
    const QDate hoy = QDate::currentDate();
    const QDate dia(hoy.year(), hoy.month(), std::min(hoy.day(), 2));
    const QString cliente = QStringLiteral("900555111"), otro = QStringLiteral("900123456");
    FbTransaction tra(conn);
    auto ejecute = [&](const char *sql, const QVariantList &p) { conn.execute(QString::fromUtf8(sql), p); };

    // Reservations (type 17) with their lines in warehouse 01; the lines write the reservation
    // rows of the commitments, and the prefix's number follows them.
    ejecute("INSERT INTO RESERVAS (RESE_ID, PREF_PRE, RESE_NUMERO, RESE_FECHA, RESE_VENCE, TERC_NIT, VEND_COD, BODE_COD, "
            "RESE_CONC, RESE_ANULADO) VALUES (?, '0000', ?, ?, ?, ?, 1, '01', 'SEPARADO PARA CLIENTE', 'N')",
            {9501, QStringLiteral("000001"), dia, dia.addDays(30), cliente});
    ejecute("INSERT INTO RESERVAS (RESE_ID, PREF_PRE, RESE_NUMERO, RESE_FECHA, RESE_VENCE, TERC_NIT, VEND_COD, BODE_COD, "
            "RESE_CONC, RESE_ANULADO) VALUES (?, '0000', ?, ?, ?, ?, 2, '01', 'RESERVA PARA OBRA', 'N')",
            {9502, QStringLiteral("000002"), dia, dia.addDays(30), otro});
    ejecute("UPDATE RESERVAS R SET RESE_NOMTERC = (SELECT LEFT(T.TERC_NOM, 60) FROM TERCEROS T WHERE T.TERC_NIT = R.TERC_NIT) "
            "WHERE RESE_ID IN (9501, 9502)", {});
    ejecute("UPDATE PREFIJOS SET PREF_ACTUAL = '000003' WHERE TIDO_COD = 17 AND PREF_PRE = '0000'", {});
    const double saldo = conn.scalar(QStringLiteral("SELECT COALESCE(SUM(MVAR_CANT), 0) FROM MOVIMIENTO_ARTICULO WHERE ARTI_COD = 'A000004'")).toDouble();
    const char *reservada = "INSERT INTO RESERVAS_DETALLE (RESE_ID, RSDE_ITEM, ARTI_COD, RSDE_CODBAR, RSDE_DESC, RDSE_CANT, RSDE_UNIDAD, "
                            "RSDE_FACTOR, BODE_COD, RSDE_OBS) SELECT ?, ?, ARTI_COD, ARTI_COD, ARTI_DES, ?, ARTI_UNIDAD, 1, '01', ? "
                            "FROM ARTICULO WHERE ARTI_COD = ?";
    ejecute(reservada, {9501, 1, 5.0, QStringLiteral("ENTREGAR EN OBRA"), QStringLiteral("A000002")});
    ejecute(reservada, {9501, 2, 3.0, QVariant(), QStringLiteral("A000004")});
    ejecute(reservada, {9502, 1, saldo + 7.0, QStringLiteral("SEPARAR HASTA EL VIERNES"), QStringLiteral("A000004")}); // more than the stock

    // An open inventory order (type 18).
    const int orden = conn.scalar(QStringLiteral("SELECT NEXT VALUE FOR GEN_ORDENES_INVENTARIO FROM RDB$DATABASE")).toInt() + 9000;
    ejecute("INSERT INTO ORDENES_INVENTARIO (ORIN_ID, PREF_PRE, ORIN_NUMERO, ORIN_FECHA, BODE_COD, ORIN_BODDES, ORIN_CONC, TERC_NIT, "
            "ORIN_NOMTERC, ORIN_USUARIO) VALUES (?, '0000', '900001', ?, '02', '01', 'SURTIDO DE ALMACEN', ?, "
            "'FERRETERIA EL TORNILLO FELIZ S.A.S.', 'ADMIN')",
            {orden, dia, cliente});
    const char *linea = "INSERT INTO ORDENINVENTARIO_DETALLE (ORIN_ID, ORID_ITEM, ARTI_COD, ORID_DESC, ORID_CANT, ORID_UNIDAD, ORID_FACTOR, "
                        "ORIN_COSTO) SELECT ?, ?, ARTI_COD, ARTI_DES, ?, ARTI_UNIDAD, 1, ARTI_COSTO FROM ARTICULO WHERE ARTI_COD = ?";
    ejecute(linea, {orden, 1, 12.0, QStringLiteral("A000002")});
    ejecute(linea, {orden, 2, 4.0, QStringLiteral("A000006")});

    // Goods in transit: a transfer from the main warehouse to Medellín, delivery not confirmed.
    const int traslado = conn.scalar(QStringLiteral("SELECT ID FROM CAMBIE_ID_TRANSFER")).toInt();
    ejecute("INSERT INTO TRASFERENCIAS (TRAN_ID, PREF_PRE, TRAN_NUMERO, TRAN_FECHA, TRAN_CONC, BODE_COD, TRAN_BODDES, TRAN_CONFIRMA, "
            "TRAN_USUARIO) VALUES (?, 'TR00', '900001', ?, 'SURTIDO DE ALMACEN', '01', '02', 'N', 'ADMIN')",
            {traslado, dia});
    ejecute("INSERT INTO TRASFERENCIAS_DETALLE (TRAN_ID, TRAS_ITEM, ARTI_COD, TRAS_DESC, TRAS_CANT, TRAS_UNIDAD, TRAS_FACTOR, TRAS_COSTO) "
            "SELECT ?, 1, ARTI_COD, ARTI_DES, 6, ARTI_UNIDAD, 1, ARTI_COSTO FROM ARTICULO WHERE ARTI_COD = 'A000006'",
            {traslado});

    // Remissions to customers (type 32) and a return (type 33), through the stock ledger.
    const char *mov = "INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, MVAR_FECHA, MVAR_TIPODOC, MVAR_IDREF, MVAR_ITEM, "
                      "MVAR_TERCERO, MVAR_CANT) VALUES (?, '01', ?, ?, ?, ?, ?, ?)";
    // Each names the customer's branch it went to.
    ejecute("INSERT INTO REMISIONES_VENTA (REVT_ID, PREF_PRE, REVT_NUMERO, REVT_SUCURSAL) VALUES (9601, '0000', '000101', '01')", {});
    ejecute("INSERT INTO REMISIONES_VENTA (REVT_ID, PREF_PRE, REVT_NUMERO, REVT_SUCURSAL) VALUES (9602, '0000', '000102', '02')", {});
    ejecute("INSERT INTO DEVOLUCIONES_VENTAS (DEVT_ID, PREF_PRE, DEVT_NUMERO, DEVT_SUCURSAL) VALUES (9701, '0000', '000201', '01')", {});
    ejecute(mov, {QStringLiteral("A000002"), dia, 32, 9601, 1, cliente, -4.0});
    ejecute(mov, {QStringLiteral("A000006"), dia, 32, 9601, 2, cliente, -2.0});
    ejecute(mov, {QStringLiteral("A000002"), dia, 32, 9602, 1, otro, -3.0});
    ejecute(mov, {QStringLiteral("A000002"), dia.addDays(hoy > dia ? 1 : 0), 33, 9701, 1, cliente, 1.0});

    // A count of the main warehouse still waiting for its confirmation: it moves no stock, and the
    // balance adjustments report lists it.
    const int ajuste = conn.scalar(QStringLiteral("SELECT ID FROM CAMBIE_ID_AJUSTEINV")).toInt();
    ejecute("INSERT INTO AJUSTES (AJUS_ID, PREF_PRE, AJUS_NUMERO, BODE_COD, AJUS_FECHA, AJUS_CONC, AJUS_NOAJUSTAR, AJUS_PASADA, "
            "AJUS_STAND, AJUS_USUARIO) VALUES (?, '0000', '700001', '01', ?, 'CONTEO DE ESTANTERIA', 'S', 3, 'Z9', 'ADMIN')",
            {ajuste, dia});
    ejecute("INSERT INTO AJUSTES_DETALLE (AJUS_ID, AJUS_ITEM, BODE_COD, AJUS_EXANT, AJUS_EXNUE, AJUS_UNIDAD, AJUS_FACTOR, ARTI_COD, "
            "AJUS_CODBAR, AJDE_DESC, AJDE_COSTO) SELECT ?, 1, '01', 10, 9, ARTI_UNIDAD, 1, ARTI_COD, ARTI_COD, ARTI_DES, ARTI_COSTO "
            "FROM ARTICULO WHERE ARTI_COD = 'A000006'",
            {ajuste});
    tra.commit();
}

static RegistroDemo registro(196, &informes_demo);
} // namespace
