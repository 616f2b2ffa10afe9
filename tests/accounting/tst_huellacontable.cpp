// Trace of every row the postings and stock movements write: the pending postings and their
// lines, both voucher books, ERRORES and the stock ledger. Every demo document of every posting
// kind, and the trace's own (kDocumentos), is posted through each interface of its prefix (local
// book and NIIF twin), posted again and turned into its voucher; a kind's first document and the
// trace's own are also posted through a missing interface and annulled. One document of each
// stock kind is annulled and restored and has a line changed, removed and written again. The
// trace, with generated ids numbered by appearance and each step's rows sorted, must equal the
// one kept in tests/accounting/huella (VELMORA_HUELLA_ESCRIBA=1 rewrites it). The demo dates
// follow the day the databases are made: dates are kept as days from that day, and a fixed date
// of the demo, whose count moves with the calendar, matches when it moved by the days since the
// trace was kept.

#include "tests/support/testenv.h"
#include "accounting/activos.h"
#include "platform/fbconnection.h"
#include "shell/tipodocumento.h"

#include <QDate>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QtTest>

namespace {
// A posting kind: its type, its procedures and the interface table its prefix chooses from
// (empty: the procedure reads no interface).
struct Clase
{
    int tipo;
    const char *local, *niif, *interfaz, *columna_interfaz;
};
const Clase kClases[] = {
    {10, "CONTABIL_CAMBCOSTO", "CONTABIL_CAMBCOSTO_NIIF", "INTERFAZ_INVENTARIO", "ININ_ID"},
    {11, "CONTABIL_ENTRADA", "CONTABIL_ENTRADA_NIIF", "INTERFAZ_INVENTARIO", "ININ_ID"},
    {12, "CONTABIL_SALIDA", "CONTABIL_SALIDA_NIIF", "INTERFAZ_INVENTARIO", "ININ_ID"},
    {13, "CONTABIL_TRASLAMERCANCIA", "CONTABIL_TRASMERC_NIIF", "INTERFAZ_INVENTARIO", "ININ_ID"},
    {14, "CONTABIL_AJUSTE", "CONTABIL_AJUSTE_NIIF", "INTERFAZ_INVENTARIO", "ININ_ID"},
    {15, "CONTABIL_ENSAMBLE", "CONTABIL_ENSAMBLE_NIIF", "INTERFAZ_INVENTARIO", "ININ_ID"},
    {16, "CONTABIL_DESENSAMBLE", "CONTABIL_DESENSAMBLE_NIIF", "INTERFAZ_INVENTARIO", "ININ_ID"},
    {19, "CONTABIL_PRODUCCION", "CONTABIL_PRODUCCION_NIIF", "INTERFAZ_INVENTARIO", "ININ_ID"},
    {20, "CONTABIL_PRODUCCION_ENT", "CONTABIL_PRODENT_NIIF", "INTERFAZ_INVENTARIO", "ININ_ID"},
    {28, "CONTABIL_PRODUCCION_SAL", "CONTABIL_PRODSAL_NIIF", "INTERFAZ_INVENTARIO", "ININ_ID"},
    {29, "CONTABIL_PRODUCCION_DEV", "CONTABIL_PRODDEV_NIIF", "INTERFAZ_INVENTARIO", "ININ_ID"},
    {21, "CONTABIL_FACTCOMP", "CONTABIL_FACTCOMP_NIIF", "INTERFAZ_COMPRAS", "INCO_ID"},
    {22, "CONTABIL_REMIPROV", "CONTABIL_REMIPROV_NIIF", "INTERFAZ_COMPRAS", "INCO_ID"},
    {24, "CONTABIL_DEVOLCOMP", "CONTABIL_DEVOLCOMP_NIIF", "INTERFAZ_COMPRAS", "INCO_ID"},
    {137, "CONTABIL_FACTCOMP_INT", "CONTABIL_FACTCOMP_INTN", "INTERFAZ_COMPRAS", "INCO_ID"},
    {132, "CONTABIL_CIERRE_COMP_INT", "", "INTERFAZ_COMPRAS", "INCO_ID"},
    {51, "CONTABIL_NOTADBPR", "CONTABIL_NOTADBPR_NIIF", "INTERFAZ_CXPAGAR", "INCP_ID"},
    {52, "CONTABIL_NOTACRPR", "CONTABIL_NOTACRPR_NIIF", "INTERFAZ_CXPAGAR", "INCP_ID"},
    {53, "CONTABIL_APLICAPR", "CONTABIL_APLICAPR_NIIF", "INTERFAZ_CXPAGAR", "INCP_ID"},
    {31, "CONTABIL_FACTURA", "", "INTERFAZ_VENTAS", "INVE_ID"},
    {32, "CONTABIL_REMICLIE", "CONTABIL_REMICLIE_NIIF", "INTERFAZ_VENTAS", "INVE_ID"},
    {33, "CONTABIL_DEVOLCLI", "", "INTERFAZ_VENTAS", "INVE_ID"},
    {41, "CONTABIL_NOTADBCL", "CONTABIL_NOTADBCL_NIIF", "INTERFAZ_CARTERA", "INCA_ID"},
    {42, "CONTABIL_NOTACRCL", "CONTABIL_NOTACRCL_NIIF", "INTERFAZ_CARTERA", "INCA_ID"},
    {43, "CONTABIL_APLICACL", "CONTABIL_APLICACL_NIIF", "INTERFAZ_CARTERA", "INCA_ID"},
    {47, "CONTABIL_DETERIORO", "", "INTERFAZ_CARTERA", "INCA_ID"},
    {77, "CONTABIL_DEVOLCHEQ", "CONTABIL_DEVOLCHEQ_NIIF", "INTERFAZ_BANCOS", "INBA_ID"},
    {61, "CONTABIL_RECICAJA", "CONTABIL_RECICAJA_NIIF", "INTERFAZ_CAJA", "INCJ_ID"},
    {62, "CONTABIL_EGRESO", "CONTABIL_EGRESO_NIIF", "INTERFAZ_CAJA", "INCJ_ID"},
    {65, "CONTABIL_RECIPROV", "CONTABIL_RECIPROV_NIIF", "INTERFAZ_CAJA", "INCJ_ID"},
    {90, "CONTABIL_DEPRECIACION", "CONTABIL_DEPRECIACION_NIIF", "", ""},
    {91, "CONTABIL_VALOR_ACTIVO", "CONTABIL_VALOR_ACTIVO_NIIF", "", ""},
};

// A stock kind whose lines write the ledger: header, id and annulment columns, lines table,
// item and quantity columns, and the document whose lines are changed: one of kDocumentos, or
// (0) the demo's first.
struct Movimiento
{
    int tipo;
    const char *encabezado, *id, *anulado, *lineas, *item, *cantidad;
    int documento;
};
const Movimiento kMovimientos[] = {
    {10, "CAMBIO_COSTO", "CACO_ID", "CACO_ANULADO", "CAMBIO_COSTOS_DET", "CACO_ITEM", "CACD_COSTONVO", 9810},
    {11, "ENTRADAS", "ENTR_ID", "ENTR_ANULADO", "ENTRADAS_DETALLE", "ENDE_ITEM", "ENDE_CANT", 9811},
    {12, "SALIDAS", "SALI_ID", "SALI_ANULADO", "SALIDAS_DETALLE", "SADE_ITEM", "SADE_CANT", 0},
    {13, "TRASFERENCIAS", "TRAN_ID", "TRAN_ANULADO", "TRASFERENCIAS_DETALLE", "TRAS_ITEM", "TRAS_CANT", 0},
    {14, "AJUSTES", "AJUS_ID", "AJUS_ANULADO", "AJUSTES_DETALLE", "AJUS_ITEM", "AJUS_EXNUE", 0},
    {15, "ENSAMBLES", "ENSA_ID", "ENSA_ANULADO", "ENSAMBLES_DETALLE", "ESDE_ITEM", "ESDE_CANT", 9815},
    {16, "DESENSAMBLES", "DESE_ID", "DESE_ANULADO", "DESENSAMBLES_DETALLE", "DESE_ITEM", "DEDE_CANT", 9816},
    {19, "PRODUCCION_ORDEN", "PROR_ID", "PROR_ANULADO", "PRODUCCION_ORDEN_DETALLE", "PODE_ITEM", "PODE_CANT", 0},
    {20, "PRODUCCION_ENTRADA_ENC", "PRDE_ID", "PRDE_ANULADO", "PRODUCCION_ENTRADA_DET", "PREN_ITEM", "PREN_CANTOK", 9820},
    {28, "PRODUCCION_SALIDA_ENC", "PRSA_ID", "PRSA_ANULADO", "PRODUCCION_SALIDA_DET", "PRSA_ITEM", "PRSA_CANT", 9828},
    {29, "PRODUCCION_DEVOLUCION", "PRDD_ID", "PRDD_ANULADO", "PRODUCCION_DEVOLUCION_DET", "PRDD_ITEM", "PRDD_CANT", 9829},
};

// Documents of the stock kinds beside the demo's (a lot line, a posting adjustment), with fixed
// dates: written once the trace is on, so their ledger rows are traced as they are written.
const char *const kDocumentos[] = {
    "INSERT INTO CAMBIO_COSTO (CACO_ID, PREF_PRE, CACO_NUMERO, CACO_FECHA, CACO_CONCEPTO, CACO_ANULADO) "
    "VALUES (9810, '0000', '009810', DATE '2026-11-20', 'CAMBIO HUELLA', 'N')",
    "INSERT INTO CAMBIO_COSTOS_DET (CACO_ID, CACO_ITEM, ARTI_COD, CACD_COSTOANT, CACD_COSTONVO) VALUES (9810, 1, 'A000001', 900, 1200)",
    "INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE, ENTR_NUMERO, ENTR_FECHA, BODE_COD, ENTR_CONC, TERC_NIT, ENTR_ANULADO) "
    "VALUES (9811, 'EN00', '009811', DATE '2026-11-20', '01', 'ENTRADA HUELLA', '900555111', 'N')",
    "INSERT INTO ENTRADAS_DETALLE (ENTR_ID, ENDE_ITEM, ARTI_COD, BODE_COD, ENDE_CANT, ENDE_FACTOR, ENDE_COSTO, ENDE_IVAMONTO, "
    "ENDE_TOTAL, ENDE_ANULADO) VALUES (9811, 1, 'A000001', '01', 3, 1, 1000, 570, 3570, 'N')",
    "INSERT INTO ENTRADAS_DETALLE (ENTR_ID, ENDE_ITEM, ARTI_COD, BODE_COD, ENDE_CANT, ENDE_FACTOR, ENDE_COSTO, ENDE_IVAMONTO, "
    "ENDE_TOTAL, ENDE_ANULADO, ENDE_LOTE) VALUES (9811, 2, 'A000007', '01', 2, 1, 500, 0, 1000, 'N', 'L-9811')",
    "INSERT INTO AJUSTES (AJUS_ID, PREF_PRE, AJUS_NUMERO, BODE_COD, AJUS_FECHA, AJUS_CONC, AJUS_ANULADO, AJUS_NOAJUSTAR) "
    "VALUES (9814, '0000', '009814', '01', DATE '2026-11-20', 'AJUSTE HUELLA', 'N', 'N')",
    "INSERT INTO AJUSTES_DETALLE (AJUS_ID, AJUS_ITEM, BODE_COD, AJUS_EXANT, AJUS_EXNUE, AJUS_FACTOR, ARTI_COD) "
    "VALUES (9814, 1, '01', 2, 5, 1, 'A000003')",
    "INSERT INTO AJUSTES_DETALLE (AJUS_ID, AJUS_ITEM, BODE_COD, AJUS_EXANT, AJUS_EXNUE, AJUS_FACTOR, ARTI_COD) "
    "VALUES (9814, 2, '01', 4, 1, 1, 'A000004')",
    "INSERT INTO ENSAMBLES (ENSA_ID, PREF_PRE, ENSA_NUMERO, ENSA_FECHA, ARTI_COD, ENSA_CANT, BODE_COD, ENSA_ANULADO) "
    "VALUES (9815, '0000', '009815', DATE '2026-11-20', 'A000005', 2, '01', 'N')",
    "INSERT INTO ENSAMBLES_DETALLE (ENSA_ID, ESDE_ITEM, ARTI_COD, BODE_COD, ESDE_CANT, ESDE_COSTO, ESDE_TOTAL) "
    "VALUES (9815, 1, 'A000002', '01', 1, 100, 100)",
    "INSERT INTO DESENSAMBLES (DESE_ID, PREF_PRE, DESE_NUMERO, DESE_FECHA, ARTI_COD, DESE_CODBAR, DESE_CANT, BODE_COD, "
    "DESE_ANULADO) VALUES (9816, '0000', '009816', DATE '2026-11-20', 'A000005', 'A000005', 1, '01', 'N')",
    "INSERT INTO DESENSAMBLES_DETALLE (DESE_ID, DESE_ITEM, ARTI_COD, DEDE_CODBAR, BODE_COD, DEDE_CANT, DEDE_COSTO, DEDE_TOTAL) "
    "VALUES (9816, 1, 'A000002', 'A000002', '01', 1, 100, 100)",
    "INSERT INTO PRODUCCION_ENTRADA_ENC (PRDE_ID, PRDE_PREF, PRDE_NUMERO, PROR_ID, PRDE_FECHA, PRDE_ANULADO) "
    "VALUES (9820, 'EP00', '009820', 1, DATE '2026-11-20', 'N')",
    "INSERT INTO PRODUCCION_ENTRADA_DET (PRDE_ID, PREN_ITEM, ARTI_COD, PREN_CANTOK, PREN_CANTMAL, PREN_UNIDAD, BODE_COD, "
    "PREN_COSTO) VALUES (9820, 1, 'A000005', 2, 1, 'UND', '01', 2500)",
    "INSERT INTO PRODUCCION_SALIDA_ENC (PRSA_ID, PRSA_PREF, PRSA_NUMERO, PROR_ID, PRSA_FECHA) "
    "VALUES (9828, 'SP00', '009828', 1, DATE '2026-11-20')",
    "INSERT INTO PRODUCCION_SALIDA_DET (PRSA_ID, PRSA_ITEM, ARTI_COD, BODE_COD, PRSA_CANT, PRSA_UNIDAD, PRSA_FACTOR, "
    "PRSA_COSTO, PRSA_TOTAL) VALUES (9828, 1, 'A000003', '01', 3, 'UND', 1, 2500, 7500)",
    "INSERT INTO PRODUCCION_DEVOLUCION (PRDD_ID, PRDD_PREF, PRDD_NUMERO, PROR_ID, PRDD_FECHA, PRDD_BODEGA) "
    "VALUES (9829, 'DP00', '009829', 1, DATE '2026-11-20', '01')",
    "INSERT INTO PRODUCCION_DEVOLUCION_DET (PRDD_ID, PRDD_ITEM, PRDD_CODBAR, ARTI_COD, BODE_COD, PRDD_CANT, PRDD_UNIDAD, "
    "PRDD_FACTOR) VALUES (9829, 1, 'A000003', 'A000003', '01', 1, 'UND', 1)",
};

// The headers of kDocumentos: each also takes the steps of a kind's first document.
const QList<int> kPropios{9810, 9811, 9814, 9815, 9816, 9820, 9828, 9829};

// The traced tables; the ledger only through the columns the documents write.
const char *const kTrazadas[] = {"CONTABILIZACION", "CONTABILIZACION_DET", "COMPROBANTE_ENCABEZADO",
                                 "COMPROBANTE_DETALLE", "COMPROBANTE_DETALLE_NIIF", "ERRORES", "MOVIMIENTO_ARTICULO"};
const QStringList kLedger{"ARTI_COD",   "BODE_COD",     "LOTE_NRO",   "LOTE_VENCE", "MVAR_SERIAL",
                          "MVAR_FECHA", "MVAR_TIPODOC", "MVAR_IDREF", "MVAR_ITEM",  "MVAR_TERCERO",
                          "MVAR_CANT",  "MVAR_COSTO",   "MVAR_COSTONIIF", "MVAR_AFECTACOSTO"};
// Generated ids, numbered by their first appearance in each file.
const QStringList kGenerados{"CNTB_ID", "ENCO_CONSEC", "ERRO_ID"};

QString carpeta()
{
    return QStringLiteral(VELMORA_TEST_SUPPORT_DIR "/../accounting/huella");
}

// A field that is a date ("yyyyMMdd" or "yyyy-MM-dd"), as days from today written "@n".
QString como_dia(const QString &v)
{
    static const QRegularExpression fecha(QStringLiteral("^(20[0-9]{2})-?([01][0-9])-?([0-3][0-9])$"));
    const auto m = fecha.match(v);
    if (!m.hasMatch()) return v;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return d.isValid() ? QStringLiteral("@%1").arg(QDate::currentDate().daysTo(d)) : v;
}

// Two trace lines are the same when their fields are, a day count also when it moved by the
// days between the day the trace was kept and today (a fixed date seen later), or when both
// are the days the demo dates some documents by: the 2nd of the month it is made in (the 1st on
// a first) and the day after it.
bool iguales(const QString &guardada, const QString &nueva, const QDate &dia_guardado, const QDate &hoy)
{
    const qint64 corrido = dia_guardado.daysTo(hoy);
    if (guardada == nueva) return true;
    const QStringList a = guardada.split(QLatin1Char('|')), b = nueva.split(QLatin1Char('|'));
    if (a.size() != b.size()) return false;
    for (int i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        // The first field carries the table and the operation before the value.
        const int ea = a[i].lastIndexOf(QLatin1Char(' ')) + 1, eb = b[i].lastIndexOf(QLatin1Char(' ')) + 1;
        if (a[i].left(ea) != b[i].left(eb)) return false;
        const QString va = a[i].mid(ea), vb = b[i].mid(eb);
        if (!va.startsWith(QLatin1Char('@')) || !vb.startsWith(QLatin1Char('@'))) return false;
        bool oka = false, okb = false;
        const qint64 da = va.mid(1).toLongLong(&oka), db = vb.mid(1).toLongLong(&okb);
        if (!oka || !okb) return false;
        if (db == da - corrido) continue;
        // The demo's day of the month (made on day h) and the day after it, which is that same day
        // when the demo is made on it or before.
        const auto del_mes = [](const QDate &h) { return QDate(h.year(), h.month(), std::min(h.day(), 2)); };
        const auto codigo = [&](const QDate &h, qint64 n) {
            const QDate f = h.addDays(n), m = del_mes(h);
            return f == m ? 0 : (h > m && f == m.addDays(1)) ? 1 : -1;
        };
        const int ca = codigo(dia_guardado, da), cb = codigo(hoy, db);
        const bool mismo = ca >= 0 && cb >= 0 &&
                           (ca == cb || (ca == 1 && hoy <= del_mes(hoy)) || (cb == 1 && dia_guardado <= del_mes(dia_guardado)));
        if (!mismo) return false;
    }
    return true;
}
} // namespace

class TstHuellaContable : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    FbConnection conn{QStringLiteral("huella")};
    QHash<QString, QStringList> columnas; // traced columns of each table
    QStringList documentos_prueba;        // the trace of writing kDocumentos

    // The traced columns of a table: every column but blobs, the ledger's own list.
    QStringList columnas_de(const QString &tabla)
    {
        if (tabla == QLatin1String("MOVIMIENTO_ARTICULO")) return kLedger;
        QStringList r;
        const auto filas = conn.select(
            QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F "
                           "ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = ? ORDER BY RF.RDB$FIELD_POSITION"),
            {tabla});
        for (const auto &f : filas)
            if (f[1].toInt() != 261) r << f[0].toString();
        return r;
    }

    // Log table and one trigger per traced table writing each row as text.
    void instale_traza()
    {
        QString s = QStringLiteral("CREATE TABLE HUELLA (N INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, "
                                   "TABLA VARCHAR(31), OP CHAR(1), FILA BLOB SUB_TYPE TEXT);\nSET TERM ^ ;\n");
        for (const char *t : kTrazadas) {
            const QString tabla = QString::fromLatin1(t);
            columnas[tabla] = columnas_de(tabla);
            auto fila = [&](const char *lado) {
                QStringList partes;
                for (const QString &c : columnas[tabla])
                    partes << QStringLiteral("COALESCE(CAST(%1.%2 AS VARCHAR(300)), '~')").arg(QLatin1String(lado), c);
                return partes.join(QStringLiteral(" || '|' || "));
            };
            const bool ledger = tabla == QLatin1String("MOVIMIENTO_ARTICULO");
            s += QStringLiteral("CREATE TRIGGER HUELLA_%1 FOR %2 AFTER INSERT OR %3 DELETE POSITION 32000 AS\nBEGIN\n"
                                "  IF (DELETING) THEN INSERT INTO HUELLA (TABLA, OP, FILA) VALUES ('%2', 'D', %4);\n"
                                "  ELSE INSERT INTO HUELLA (TABLA, OP, FILA) VALUES ('%2', IIF(INSERTING, 'I', 'U'), %5);\nEND^\n")
                     .arg(QString::number(columnas.size()), tabla, ledger ? QString() : QStringLiteral("UPDATE OR"),
                          fila("OLD"), fila("NEW"));
        }
        s += QStringLiteral("SET TERM ; ^\n");
        env->companyScriptText(s);
    }

    // The rows written since the last call, sorted, under the step's title.
    QStringList paso(const QString &titulo)
    {
        const auto filas = conn.select(QStringLiteral("SELECT TABLA, OP, FILA FROM HUELLA ORDER BY N"));
        conn.execute(QStringLiteral("DELETE FROM HUELLA"));
        QStringList r;
        for (const auto &f : filas) r << f[0].toString() + QLatin1Char(' ') + f[1].toString() + QLatin1Char(' ') + f[2].toString();
        return QStringList{QStringLiteral("## ") + titulo} + r;
    }

    // Numbers the generated ids of a file by their first appearance and sorts each step's rows.
    QStringList estable(const QStringList &lineas)
    {
        QHash<QString, QHash<QString, int>> vistos;
        QStringList r, bloque;
        // Sorted with the day counts left out, so a fixed date's moving count keeps its place.
        static const QRegularExpression dia(QStringLiteral("@-?[0-9]+"));
        auto cierre = [&] {
            std::stable_sort(bloque.begin(), bloque.end(), [](const QString &x, const QString &y) {
                return QString(x).replace(dia, QStringLiteral("@")) < QString(y).replace(dia, QStringLiteral("@"));
            });
            r << bloque;
            bloque.clear();
        };
        for (const QString &l : lineas) {
            if (l.startsWith(QLatin1String("## ")) || l.startsWith(QLatin1String("# "))) {
                cierre();
                r << l;
                continue;
            }
            const int e1 = l.indexOf(QLatin1Char(' ')), e2 = l.indexOf(QLatin1Char(' '), e1 + 1);
            const QString tabla = l.left(e1);
            QStringList valores = l.mid(e2 + 1).split(QLatin1Char('|'));
            const QStringList &cols = columnas[tabla];
            for (QString &v : valores) v = como_dia(v);
            for (int i = 0; i < cols.size() && i < valores.size(); ++i)
                if (kGenerados.contains(cols[i]) && valores[i] != QLatin1String("~")) {
                    auto &m = vistos[cols[i]];
                    if (!m.contains(valores[i])) m.insert(valores[i], int(m.size()) + 1);
                    valores[i] = cols[i].left(4) + QString::number(m.value(valores[i]));
                }
            bloque << l.left(e2 + 1) + valores.join(QLatin1Char('|'));
        }
        cierre();
        return r;
    }

    QStringList leyenda()
    {
        QStringList r;
        for (const char *t : kTrazadas)
            r << QStringLiteral("# ") + QString::fromLatin1(t) + QLatin1Char(' ') + columnas[QString::fromLatin1(t)].join(QLatin1Char('|'));
        return r;
    }

    // Runs a statement; its failure is part of the trace.
    QStringList intente(const std::function<void()> &f)
    {
        try {
            f();
            return {};
        } catch (const std::exception &e) {
            return {QStringLiteral("# error ") + QString::fromUtf8(e.what()).simplified().left(200)};
        }
    }

    // One posting of a document: local book, its NIIF twin into the same pending posting.
    QStringList contabilice(const Clase &c, int id, int interfaz, const QString &titulo, bool confirme)
    {
        QStringList r;
        int errores = 0, idcnt = 0;
        QString salida = QStringLiteral("# sin fila");
        // What the procedure answers: its error count, the review wanted, whether it made a posting.
        auto lea = [&](const QVariantList &fila) {
            salida = QStringLiteral("# errores %1 revisar %2 pendiente %3")
                         .arg(fila[0].toString(), fila[1].toString(), fila[2].toInt() > 0 ? QStringLiteral("S") : QStringLiteral("N"));
        };
        r << intente([&] {
            const auto fila = conn.selectRow(QStringLiteral("SELECT * FROM %1(?, ?)").arg(QLatin1String(c.local)), {id, interfaz});
            if (fila.size() < 3) return;
            lea(fila);
            errores = fila[0].toInt();
            idcnt = fila[2].toInt();
        });
        r << paso(titulo + QStringLiteral(" local")) << salida;
        if (idcnt > 0 && *c.niif) {
            r << intente([&] {
                salida = QStringLiteral("# sin fila");
                const auto fila = conn.selectRow(QStringLiteral("SELECT * FROM %1(?, ?, ?)").arg(QLatin1String(c.niif)),
                                                 {id, interfaz, idcnt});
                if (fila.size() < 3) return;
                lea(fila);
                errores += fila[0].toInt();
            });
            r << paso(titulo + QStringLiteral(" niif")) << salida;
        }
        if (confirme && idcnt > 0 && errores == 0) {
            r << intente([&] { conn.execute(QStringLiteral("EXECUTE PROCEDURE CONTABILIZA_PENDIENTE(?)"), {idcnt}); });
            r << paso(titulo + QStringLiteral(" comprobante"));
        }
        return r;
    }

    QStringList traza_clase(const Clase &c)
    {
        const TipoDocumento &k = TipoDocumento::de(c.tipo);
        QStringList r = leyenda();
        const QString prefijo = k.prefijo().isEmpty() ? QStringLiteral("''") : k.prefijo();
        const auto docs = conn.select(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 > 0 ORDER BY %1")
                                          .arg(k.columna_id, prefijo, k.encabezado));
        r << QStringLiteral("# documentos ") + QString::number(docs.size());
        bool primero = true;
        for (const auto &d : docs) {
            const int id = d[0].toInt();
            QList<int> interfaces;
            if (*c.interfaz)
                for (const auto &f : conn.select(QStringLiteral("SELECT %1 FROM %2 WHERE TIDO_COD = ? AND PREF_PRE = ? ORDER BY 1")
                                                     .arg(QLatin1String(c.columna_interfaz), QLatin1String(c.interfaz)),
                                                 {c.tipo, d[1].toString()}))
                    interfaces << f[0].toInt();
            else
                interfaces << 0;
            const QString doc = QStringLiteral("%1 doc %2").arg(c.tipo).arg(id);
            for (int i = 0; i < interfaces.size(); ++i) {
                const QString t = doc + QStringLiteral(" interfaz ") + QString::number(interfaces[i]);
                // The first interface posts twice: the second replaces the first's pending rows.
                if (i == 0) r << contabilice(c, id, interfaces[i], t, false);
                r << contabilice(c, id, interfaces[i], t + (i == 0 ? QStringLiteral(" otra vez") : QString()), true);
            }
            if (kPropios.contains(id)) primero = true;
            if (primero && *c.interfaz) r << contabilice(c, id, 999999, doc + QStringLiteral(" sin interfaz"), false);
            // The same document annulled, in a transaction that is rolled back.
            const QString anulado = k.columna_id.left(4) + QStringLiteral("_ANULADO");
            if (primero && !interfaces.isEmpty() && conn.columns(k.encabezado).contains(anulado)) {
                FbTransaction tra(conn);
                r << intente([&] {
                    conn.execute(QStringLiteral("UPDATE %1 SET %2 = 'S' WHERE %3 = ?").arg(k.encabezado, anulado, k.columna_id), {id});
                });
                paso(QString());
                r << contabilice(c, id, interfaces.first(), doc + QStringLiteral(" anulado"), false);
                tra.rollback();
            }
            primero = false;
        }
        return estable(r);
    }

    QStringList traza_movimientos()
    {
        QStringList r = leyenda();
        r << documentos_prueba;
        r << paso(QStringLiteral("inicio"));
        // The steps of one document of a stock kind.
        auto pasos = [&](const Movimiento &m, int id, const QString &doc) {
            const QString enc = QString::fromLatin1(m.encabezado), idc = QString::fromLatin1(m.id);
            const QString lin = QString::fromLatin1(m.lineas), anul = QString::fromLatin1(m.anulado);
            for (const char *v : {"S", "N"}) {
                r << intente([&] { conn.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(enc, anul, idc), {v, id}); });
                r << paso(doc + QStringLiteral(" anulado ") + QLatin1String(v));
            }
            if (!*m.item) return;
            const QString item = QString::fromLatin1(m.item);
            const int primero =
                conn.scalar(QStringLiteral("SELECT MIN(%1) FROM %2 WHERE %3 = ?").arg(item, lin, idc), {id}).toInt();
            if (*m.cantidad)
                for (const char *delta : {"+ 1", "- 1"}) {
                    r << intente([&] {
                        conn.execute(QStringLiteral("UPDATE %1 SET %2 = %2 %3 WHERE %4 = ? AND %5 = ?")
                                         .arg(lin, QLatin1String(m.cantidad), QLatin1String(delta), idc, item),
                                     {id, primero});
                    });
                    r << paso(doc + QStringLiteral(" cantidad ") + QLatin1String(delta));
                }
            const auto filas = conn.selectMaps(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? AND %3 = ?").arg(lin, idc, item), {id, primero});
            if (filas.isEmpty()) return;
            r << intente([&] { conn.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?").arg(lin, idc, item), {id, primero}); });
            r << paso(doc + QStringLiteral(" linea quitada"));
            r << intente([&] { conn.insert(lin, filas.first()); });
            r << paso(doc + QStringLiteral(" linea escrita"));
            // The line under another item, then on another document of its kind, and back.
            const QString mueva = QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %2 = ? AND %3 = ?").arg(lin, idc, item);
            r << intente([&] { conn.execute(mueva, {id, primero + 1000, id, primero}); });
            r << paso(doc + QStringLiteral(" linea renumerada"));
            const int otro = conn.scalar(QStringLiteral("SELECT MIN(%1) FROM %2 WHERE %1 > 0 AND %1 <> ?").arg(idc, enc), {id}).toInt();
            if (otro != 0) {
                r << intente([&] { conn.execute(mueva, {otro, primero + 1000, id, primero + 1000}); });
                r << paso(doc + QStringLiteral(" linea a otro documento"));
                r << intente([&] { conn.execute(mueva, {id, primero + 1000, otro, primero + 1000}); });
                r << paso(doc + QStringLiteral(" linea de vuelta"));
            }
            r << intente([&] { conn.execute(mueva, {id, primero, id, primero + 1000}); });
            r << paso(doc + QStringLiteral(" linea con su numero"));
            // A serial typed on the saved line, then taken off.
            if (m.tipo == 11 || m.tipo == 12 || m.tipo == 13) {
                r << intente([&] {
                    conn.execute(QStringLiteral("INSERT INTO SERIALES_DOCUMENTO (TIDO_COD, SEDO_IDDOC, SEDO_ITEM, SEDO_CONS, "
                                                "SEDO_SERIAL) VALUES (?, ?, ?, 9999, 'SERIAL-HUELLA')"),
                                 {m.tipo, id, primero});
                });
                r << paso(doc + QStringLiteral(" serial escrito"));
                r << intente([&] {
                    conn.execute(QStringLiteral("DELETE FROM SERIALES_DOCUMENTO WHERE TIDO_COD = ? AND SEDO_IDDOC = ? AND "
                                                "SEDO_ITEM = ? AND SEDO_CONS = 9999"),
                                 {m.tipo, id, primero});
                });
                r << paso(doc + QStringLiteral(" serial quitado"));
            }
        };
        const Movimiento *ajuste = nullptr, *orden = nullptr;
        for (const Movimiento &m : kMovimientos) {
            if (m.tipo == 14) ajuste = &m;
            if (m.tipo == 19) orden = &m;
            const int id = m.documento ? m.documento
                                       : conn.scalar(QStringLiteral("SELECT MIN(%1) FROM %2 WHERE %1 > 0")
                                                         .arg(QLatin1String(m.id), QLatin1String(m.encabezado)))
                                             .toInt();
            const QString doc = QStringLiteral("%1 doc %2").arg(m.tipo).arg(id);
            if (id == 0) {
                r << QStringLiteral("# ") + doc + QStringLiteral(" sin documentos");
                continue;
            }
            pasos(m, id, doc);
        }
        // An adjustment that moves stock, and the production order while its components leave at
        // its opening.
        pasos(*ajuste, 9814, QStringLiteral("14 doc 9814"));
        const QString descarga = QStringLiteral("UPDATE CONFIGURACION SET CONF_VALOR = ? WHERE CONF_MODULO = 'PRODUCCION' AND "
                                                "CONF_CATEGORIA = 'ORDENES' AND CONF_PROPIEDAD = 'DESCARGAR MATERIA PRIMA AL ABRIR "
                                                "LA ORDEN DE PRODUCCION'");
        const QVariant antes = conn.scalar(QStringLiteral("SELECT CONF_VALOR FROM CONFIGURACION WHERE CONF_MODULO = 'PRODUCCION' AND "
                                                          "CONF_CATEGORIA = 'ORDENES' AND CONF_PROPIEDAD = 'DESCARGAR MATERIA PRIMA AL "
                                                          "ABRIR LA ORDEN DE PRODUCCION'"));
        conn.execute(descarga, {QStringLiteral("SI")});
        pasos(*orden, conn.scalar(QStringLiteral("SELECT MIN(PROR_ID) FROM PRODUCCION_ORDEN WHERE PROR_ID > 0")).toInt(),
              QStringLiteral("19 descargando"));
        conn.execute(descarga, {antes});
        // The ledger as the demo documents and the steps above leave it.
        QStringList libro;
        for (const auto &f : conn.select(QStringLiteral("SELECT ") + kLedger.join(QLatin1String(", ")) +
                                         QStringLiteral(" FROM MOVIMIENTO_ARTICULO")))
        {
            QStringList v;
            for (const QVariant &x : f) v << (x.isNull() ? QStringLiteral("~") : x.toString());
            libro << QStringLiteral("MOVIMIENTO_ARTICULO = ") + v.join(QLatin1Char('|'));
        }
        r << QStringLiteral("## libro") << libro;
        return estable(r);
    }

    void compare(const QString &nombre, const QStringList &lineas)
    {
        const QString ruta = carpeta() + QLatin1Char('/') + nombre;
        const QString dia = QStringLiteral("# dia ") + QDate::currentDate().toString(Qt::ISODate);
        const QByteArray texto = (QStringList{dia} + lineas).join(QLatin1Char('\n')).toUtf8() + '\n';
        if (qEnvironmentVariableIsSet("VELMORA_HUELLA_ESCRIBA")) {
            QDir().mkpath(carpeta());
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(texto);
            return;
        }
        QFile f(ruta);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(ruta));
        const QStringList guardadas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        const QStringList nuevas = QString::fromUtf8(texto).split(QLatin1Char('\n'));
        const QDate guardada = QDate::fromString(guardadas.value(0).mid(6), Qt::ISODate);
        QVERIFY2(guardada.isValid(), qPrintable(nombre + QStringLiteral(": no day on its first line")));
        const QDate hoy = QDate::currentDate();
        for (int i = 1; i < std::max(guardadas.size(), nuevas.size()); ++i) {
            const QString a = guardadas.value(i), b = nuevas.value(i);
            QVERIFY2(iguales(a, b, guardada, hoy),
                     qPrintable(QStringLiteral("%1 line %2:\n kept: %3\n now:  %4").arg(nombre).arg(i + 1).arg(a, b)));
        }
    }

private slots:
    void initTestCase()
    {
        Tactivos::registre_tipos();
        env = std::make_unique<TestEnv>();
        conn.setDatabase(env->companyDb());
        conn.setUser(QStringLiteral("SYSDBA"));
        conn.connect();
        instale_traza();
        conn.execute(QStringLiteral("DELETE FROM HUELLA"));
        for (const char *d : kDocumentos)
            documentos_prueba << intente([&] { conn.execute(QString::fromLatin1(d)); });
        documentos_prueba << paso(QStringLiteral("documentos de prueba"));
    }
    void cleanupTestCase()
    {
        conn.disconnect();
        env.reset();
    }

    void postings_data()
    {
        QTest::addColumn<int>("indice");
        for (int i = 0; i < int(std::size(kClases)); ++i)
            QTest::newRow(kClases[i].local) << i;
    }
    // Kinds run in the table's order: the voucher numbers of one follow those of the one before.
    void postings()
    {
        QFETCH(int, indice);
        const Clase &c = kClases[indice];
        compare(QStringLiteral("tipo_%1.txt").arg(c.tipo), traza_clase(c));
    }

    void movements() { compare(QStringLiteral("movimientos.txt"), traza_movimientos()); }
};

QTEST_GUILESS_MAIN(TstHuellaContable)
#include "tst_huellacontable.moc"
