// Trace of every row the postings and stock movements write: the pending postings and their
// lines, both voucher books, ERRORES and the stock ledger. Every demo document of every posting
// kind is posted through each interface of its prefix (local book and NIIF twin), posted again,
// turned into its voucher, and posted through a missing interface; the first document of each
// stock kind is annulled and restored and has a line changed, removed and written again. The
// trace, with generated ids numbered by appearance and each step's rows sorted, must equal the
// one kept in tests/accounting/huella (VELMORA_HUELLA_ESCRIBA=1 rewrites it).

#include "tests/support/testenv.h"
#include "accounting/activos.h"
#include "platform/fbconnection.h"
#include "shell/tipodocumento.h"

#include <QDir>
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
    {33, "CONTABIL_DEVOLCLI", "CONTABIL_DEVOLCLI_NIIF", "INTERFAZ_VENTAS", "INVE_ID"},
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
// item and quantity columns.
struct Movimiento
{
    int tipo;
    const char *encabezado, *id, *anulado, *lineas, *item, *cantidad;
};
const Movimiento kMovimientos[] = {
    {10, "CAMBIO_COSTO", "CACO_ID", "CACO_ANULADO", "CAMBIO_COSTOS_DET", "CACO_ITEM", "CACD_COSTONVO"},
    {11, "ENTRADAS", "ENTR_ID", "ENTR_ANULADO", "ENTRADAS_DETALLE", "ENDE_ITEM", "ENDE_CANT"},
    {12, "SALIDAS", "SALI_ID", "SALI_ANULADO", "SALIDAS_DETALLE", "SADE_ITEM", "SADE_CANT"},
    {13, "TRASFERENCIAS", "TRAN_ID", "TRAN_ANULADO", "TRASFERENCIAS_DETALLE", "TRAS_ITEM", "TRAS_CANT"},
    {14, "AJUSTES", "AJUS_ID", "AJUS_ANULADO", "AJUSTES_DETALLE", "AJUS_ITEM", "AJUS_EXNUE"},
    {15, "ENSAMBLES", "ENSA_ID", "ENSA_ANULADO", "ENSAMBLES_DETALLE", "ESDE_ITEM", "ESDE_CANT"},
    {16, "DESENSAMBLES", "DESE_ID", "DESE_ANULADO", "DESENSAMBLES_DETALLE", "DESE_ITEM", "DEDE_CANT"},
    {19, "PRODUCCION_ORDEN", "PROR_ID", "PROR_ANULADO", "PRODUCCION_ORDEN_DETALLE", "PODE_ITEM", "PODE_CANT"},
    {20, "PRODUCCION_ENTRADA_ENC", "PRDE_ID", "PRDE_ANULADO", "PRODUCCION_ENTRADA_DET", "PREN_ITEM", "PREN_CANTOK"},
    {28, "PRODUCCION_SALIDA_ENC", "PRSA_ID", "PRSA_ANULADO", "PRODUCCION_SALIDA_DET", "PRSA_ITEM", "PRSA_CANT"},
    {29, "PRODUCCION_DEVOLUCION", "PRDD_ID", "PRDD_ANULADO", "PRODUCCION_DEVOLUCION_DET", "PRDD_ITEM", "PRDD_CANT"},
};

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
} // namespace

class TstHuellaContable : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    FbConnection conn{QStringLiteral("huella")};
    QHash<QString, QStringList> columnas; // traced columns of each table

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
        auto cierre = [&] {
            std::sort(bloque.begin(), bloque.end());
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
        r << paso(QStringLiteral("inicio"));
        for (const Movimiento &m : kMovimientos) {
            const int id = conn.scalar(QStringLiteral("SELECT MIN(%1) FROM %2 WHERE %1 > 0").arg(QLatin1String(m.id), QLatin1String(m.encabezado))).toInt();
            const QString doc = QStringLiteral("%1 doc %2").arg(m.tipo).arg(id);
            if (id == 0) {
                r << QStringLiteral("# ") + doc + QStringLiteral(" sin documentos");
                continue;
            }
            const QString enc = QString::fromLatin1(m.encabezado), idc = QString::fromLatin1(m.id);
            const QString lin = QString::fromLatin1(m.lineas), anul = QString::fromLatin1(m.anulado);
            for (const char *v : {"S", "N"}) {
                r << intente([&] { conn.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(enc, anul, idc), {v, id}); });
                r << paso(doc + QStringLiteral(" anulado ") + QLatin1String(v));
            }
            if (!*m.item) continue;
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
            if (filas.isEmpty()) continue;
            r << intente([&] { conn.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?").arg(lin, idc, item), {id, primero}); });
            r << paso(doc + QStringLiteral(" linea quitada"));
            r << intente([&] { conn.insert(lin, filas.first()); });
            r << paso(doc + QStringLiteral(" linea escrita"));
        }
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
        const QByteArray texto = (lineas.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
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
        for (int i = 0; i < std::max(guardadas.size(), nuevas.size()); ++i) {
            const QString a = guardadas.value(i), b = nuevas.value(i);
            QVERIFY2(a == b, qPrintable(QStringLiteral("%1 line %2:\n kept: %3\n now:  %4").arg(nombre).arg(i + 1).arg(a, b)));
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
