// Every kind of the kind table that posts (its posting procedure is in the database), over its
// demo documents: both procedures start on the shared preparation; the pending posting balances
// in the local book, and in the NIIF book from the NIIF opening year; every account it writes
// comes from the document's interface, the document itself, its third party, its articles'
// groups, the VAT rates or the cash, bank, expense and asset records it names (or their NIIF
// equivalents); the stock ledger rows of the document are those of its lines, or of an article
// its header names. A kind with no demo document that posts fails. A document posted twice keeps
// one pending posting with the same lines; an application that does not balance is refused with
// its error row.

#include "tests/support/testenv.h"
#include "platform/fbconnection.h"
#include "shell/tipodocumento.h"

#include <QSet>
#include <QtTest>

namespace {
// Interface tables a document's prefix chooses from, and their id columns.
const char *const kInterfaces[][2] = {
    {"INTERFAZ_INVENTARIO", "ININ_ID"}, {"INTERFAZ_COMPRAS", "INCO_ID"}, {"INTERFAZ_CXPAGAR", "INCP_ID"},
    {"INTERFAZ_VENTAS", "INVE_ID"},     {"INTERFAZ_CARTERA", "INCA_ID"}, {"INTERFAZ_BANCOS", "INBA_ID"},
    {"INTERFAZ_CAJA", "INCJ_ID"},
};
// Records whose every account a posting may name.
const char *const kCatalogos[] = {"GRUPO", "TARIFA_IVA", "CAJAS", "CUENTAS_BANCO", "TIPO_GASTOS_IMPORTACION", "ACTIVOS_FIJOS",
                                  "ACTIVOS_FIJOS_GRUPO"};
} // namespace

class TstTiposContables : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    FbConnection conn{QStringLiteral("tipos")};
    int apertura = 0;

    bool existe_procedimiento(const QString &nombre)
    {
        return !nombre.isEmpty() &&
               conn.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = ?"), {nombre}).toInt() > 0;
    }

    // Whether a procedure calls CONTABILIZACION_PREPARE, itself or through the procedures it calls.
    bool usa_preparacion(const QString &nombre)
    {
        return conn.scalar(QStringLiteral(
                               "WITH RECURSIVE R (P, N) AS (SELECT CAST(? AS VARCHAR(63)), 0 FROM RDB$DATABASE UNION ALL "
                               "SELECT TRIM(D.RDB$DEPENDED_ON_NAME), R.N + 1 FROM R JOIN RDB$DEPENDENCIES D ON "
                               "D.RDB$DEPENDENT_NAME = R.P AND D.RDB$DEPENDED_ON_TYPE = 5 WHERE R.N < 5) "
                               "SELECT COUNT(*) FROM R WHERE P = 'CONTABILIZACION_PREPARE'"),
                           {nombre})
                   .toInt() > 0;
    }

    // The interface table and the interfaces of a type and prefix (none: the kind names its voucher).
    QPair<int, QString> interfaz(int tipo, const QString &prefijo)
    {
        for (const auto &t : kInterfaces) {
            const QVariant id = conn.scalar(QStringLiteral("SELECT MIN(%1) FROM %2 WHERE TIDO_COD = ? AND PREF_PRE = ?")
                                                .arg(QLatin1String(t[1]), QLatin1String(t[0])),
                                            {tipo, prefijo});
            if (!id.isNull()) return {id.toInt(), QString::fromLatin1(t[0])};
        }
        return {0, QString()};
    }

    // Text values of rows, as possible account codes.
    void valores(QSet<QString> &s, const QString &sql, const QVariantList &p = {})
    {
        for (const auto &f : conn.select(sql, p))
            for (const QVariant &v : f)
                if (v.typeId() == QMetaType::QString) {
                    const QString t = v.toString().trimmed();
                    if (!t.isEmpty() && t.size() <= 20) s.insert(t); // an account code's length
                }
    }

    QSet<QString> cuentas_permitidas(const TipoDocumento &k, int id, const QPair<int, QString> &inter)
    {
        QSet<QString> s;
        const QVariantList doc{id};
        valores(s, QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(k.encabezado, k.columna_id), doc);
        if (!inter.second.isEmpty()) {
            const QString col = conn.columns(inter.second).value(0);
            for (const QString &t : {inter.second, inter.second + QStringLiteral("_NIIF"), inter.second + QStringLiteral("_CTAS")})
                if (t.size() <= 31 && !conn.columns(t).isEmpty()) valores(s, QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(t, col), {inter.first});
        }
        if (conn.columns(k.encabezado).contains(QStringLiteral("TERC_NIT")))
            valores(s, QStringLiteral("SELECT T.* FROM TERCEROS T JOIN %1 D ON D.TERC_NIT = T.TERC_NIT WHERE D.%2 = ?")
                           .arg(k.encabezado, k.columna_id),
                    doc);
        for (const char *c : kCatalogos)
            if (!conn.columns(QString::fromLatin1(c)).isEmpty()) valores(s, QStringLiteral("SELECT * FROM ") + QLatin1String(c));
        // The document's own tables (its payments, its accounting lines), where it has them.
        for (const auto &t : conn.select(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE "
                                                        "RDB$RELATION_NAME STARTING WITH ? AND RDB$VIEW_BLR IS NULL"),
                                         {k.encabezado + QLatin1Char('_')}))
            if (conn.columns(t[0].toString()).contains(k.columna_id))
                valores(s, QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(t[0].toString(), k.columna_id), doc);
        QSet<QString> niif;
        for (const QString &c : s)
            valores(niif, QStringLiteral("SELECT CUEN_EQNIIF FROM CUENTAS WHERE CUEN_COD = ?"), {c});
        return s | niif;
    }

    // The lines of the pending posting: account, debit, credit, NIIF book.
    struct Linea
    {
        QString cuenta;
        double debito, credito;
        bool niif;
    };
    QList<Linea> lineas(int idcnt)
    {
        QList<Linea> r;
        for (const auto &f : conn.select(QStringLiteral("SELECT CNDE_CUENTA, CNDE_DEBITOS, CNDE_CREDITOS, CNDE_ITEM FROM "
                                                        "CONTABILIZACION_DET WHERE CNTB_ID = ? ORDER BY CNDE_ITEM"),
                                         {idcnt}))
            r.append({f[0].toString().trimmed(), f[1].toDouble(), f[2].toDouble(), f[3].toInt() >= 100000});
        return r;
    }

    // Posts a document on both books as the program does; the pending posting id (0: none) and
    // the errors of each step.
    struct Resultado
    {
        int idcnt = 0, errores = 0, errores_niif = 0;
        bool niif = false;
        QString fecha;
    };
    Resultado contabilice(const TipoDocumento &k, int id, int interfaz)
    {
        Resultado r;
        const auto fila = conn.selectRow(QStringLiteral("SELECT * FROM %1(?, ?)").arg(k.contabil_local), {id, interfaz});
        if (fila.size() < 3) return r;
        r.errores = fila[0].toInt();
        r.idcnt = fila[2].toInt();
        if (r.idcnt > 0) r.fecha = conn.scalar(QStringLiteral("SELECT CNTB_FECHA FROM CONTABILIZACION WHERE CNTB_ID = ?"), {r.idcnt}).toString();
        if (r.errores == 0 && r.idcnt > 0 && existe_procedimiento(k.contabil_niif) && r.fecha.left(4).toInt() >= apertura) {
            const auto n = conn.selectRow(QStringLiteral("SELECT * FROM %1(?, ?, ?)").arg(k.contabil_niif), {id, interfaz, r.idcnt});
            r.niif = n.size() >= 3;
            if (r.niif) r.errores_niif = n[0].toInt();
        }
        return r;
    }

    QList<QVariantList> documentos(const TipoDocumento &k)
    {
        const QString prefijo = k.prefijo().isEmpty() ? QStringLiteral("''") : k.prefijo();
        return conn.select(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 > 0 %4 ORDER BY %1")
                               .arg(k.columna_id, prefijo, k.encabezado,
                                    k.filtra_tipo ? QStringLiteral("AND TIDO_COD = %1").arg(k.tipo) : QString()));
    }

    // The line table's item column: the lines' stem or the header's, as the kind names them.
    QString columna_item(const TipoDocumento &k)
    {
        if (k.detalle.isEmpty()) return {};
        const QStringList cols = conn.columns(k.detalle);
        for (const QString &c : {k.raiz_detalle + QStringLiteral("_ITEM"), k.columna_id.left(4) + QStringLiteral("_ITEM")})
            if (!c.startsWith(QLatin1Char('_')) && cols.contains(c) && cols.contains(k.columna_id) &&
                cols.contains(QStringLiteral("ARTI_COD")))
                return c;
        return {};
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnv>();
        conn.setDatabase(env->companyDb());
        conn.setUser(QStringLiteral("SYSDBA"));
        conn.connect();
        apertura = conn.scalar(QStringLiteral("SELECT CONF_VALOR FROM CONFIGURACION WHERE CONF_MODULO = 'CONTABILIDAD' AND "
                                              "CONF_CATEGORIA = 'GENERAL' AND CONF_PROPIEDAD = 'ANO BALANCE DE APERTURA NIIF'"))
                       .toInt();
        QVERIFY(apertura > 2000);
    }
    void cleanupTestCase()
    {
        conn.disconnect();
        env.reset();
    }

    void every_posting_kind_data()
    {
        QTest::addColumn<int>("tipo");
        int n = 0;
        for (const TipoDocumento *k : TipoDocumento::todos())
            if (existe_procedimiento(k->contabil_local)) {
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(k->tipo).arg(k->contabil_local))) << k->tipo;
                ++n;
            }
        QVERIFY(n >= 25);
    }
    void every_posting_kind()
    {
        QFETCH(int, tipo);
        const TipoDocumento &k = TipoDocumento::de(tipo);
        // Both procedures start on the shared preparation, which clears the earlier pending rows.
        for (const QString &p : {k.contabil_local, k.contabil_niif})
            if (existe_procedimiento(p)) QVERIFY2(usa_preparacion(p), qPrintable(p + QStringLiteral(" does not reach CONTABILIZACION_PREPARE")));
        const auto docs = documentos(k);
        const QString item = columna_item(k);
        int contabilizados = 0;
        for (const auto &d : docs) {
            const int id = d[0].toInt();
            const auto inter = interfaz(tipo, d[1].toString());
            FbTransaction tra(conn);
            const Resultado r = contabilice(k, id, inter.first);
            const QString doc = QStringLiteral("kind %1 document %2").arg(tipo).arg(id);
            if (r.idcnt > 0 && r.errores == 0 && r.errores_niif == 0) {
                ++contabilizados;
                const QSet<QString> permitidas = cuentas_permitidas(k, id, inter);
                double saldo[2] = {0, 0};
                for (const Linea &l : lineas(r.idcnt)) {
                    saldo[l.niif] += l.debito - l.credito;
                    QVERIFY2(permitidas.contains(l.cuenta), qPrintable(doc + QStringLiteral(": account ") + l.cuenta));
                }
                QVERIFY2(qAbs(saldo[0]) < 0.005, qPrintable(doc + QStringLiteral(": local book off by %1").arg(saldo[0])));
                if (r.niif) QVERIFY2(qAbs(saldo[1]) < 0.005, qPrintable(doc + QStringLiteral(": NIIF book off by %1").arg(saldo[1])));
            }
            // The document's ledger rows are those of its lines, with their articles (the reports'
            // demo headers without lines carry ledger rows of their own).
            const bool con_lineas = !item.isEmpty() &&
                conn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(k.detalle, k.columna_id), {id}).toInt() > 0;
            if (con_lineas) {
                const int ajenas = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO_ARTICULO M WHERE M.MVAR_TIPODOC = ? "
                                                              "AND M.MVAR_IDREF = ? AND M.MVAR_ITEM > 0 AND NOT EXISTS (SELECT 1 FROM %1 L WHERE "
                                                              "L.%2 = M.MVAR_IDREF AND L.%3 = M.MVAR_ITEM AND L.ARTI_COD = M.ARTI_COD)")
                                                   .arg(k.detalle, k.columna_id, item),
                                               {tipo, id})
                                       .toInt();
                QVERIFY2(ajenas == 0, qPrintable(doc + QStringLiteral(": %1 ledger rows without their line").arg(ajenas)));
                // Rows of no line (an assembly's product and remnant, a receipt's rejects) move
                // an article the header names.
                QSet<QString> cabecera;
                valores(cabecera, QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(k.encabezado, k.columna_id), {id});
                for (const auto &f : conn.select(QStringLiteral("SELECT TRIM(ARTI_COD) FROM MOVIMIENTO_ARTICULO WHERE MVAR_TIPODOC = ? "
                                                                "AND MVAR_IDREF = ? AND MVAR_ITEM <= 0"),
                                                 {tipo, id}))
                    QVERIFY2(cabecera.contains(f[0].toString()),
                             qPrintable(doc + QStringLiteral(": ledger row of %1, which the header does not name").arg(f[0].toString())));
            }
            tra.rollback();
        }
        QVERIFY2(contabilizados > 0, qPrintable(QStringLiteral("kind %1 posts and has no demo document that posts (%2 documents)")
                                                    .arg(tipo)
                                                    .arg(docs.size())));
    }

    // Posting again replaces the pending posting: one posting, the same lines.
    void posted_twice_replaces_its_pending_rows()
    {
        const TipoDocumento &k = TipoDocumento::de(21);
        const int id = documentos(k).value(0).value(0).toInt();
        QVERIFY(id > 0);
        const auto inter = interfaz(21, documentos(k).value(0).value(1).toString());
        FbTransaction tra(conn);
        const Resultado a = contabilice(k, id, inter.first);
        QVERIFY(a.idcnt > 0);
        const auto primeras = conn.select(QStringLiteral("SELECT CNDE_ITEM, CNDE_CUENTA, CNDE_DEBITOS, CNDE_CREDITOS FROM CONTABILIZACION_DET "
                                                         "WHERE CNTB_ID = ? ORDER BY CNDE_ITEM"),
                                          {a.idcnt});
        const Resultado b = contabilice(k, id, inter.first);
        QVERIFY(b.idcnt > 0 && b.idcnt != a.idcnt);
        QCOMPARE(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM CONTABILIZACION WHERE CNTB_TIPOREF = 21 AND CNTB_IDREF = ?"), {id}).toInt(), 1);
        QCOMPARE(conn.select(QStringLiteral("SELECT CNDE_ITEM, CNDE_CUENTA, CNDE_DEBITOS, CNDE_CREDITOS FROM CONTABILIZACION_DET "
                                            "WHERE CNTB_ID = ? ORDER BY CNDE_ITEM"),
                             {b.idcnt}),
                 primeras);
        tra.rollback();
    }

    // A customer application whose payments and applications differ records its balance error.
    void unbalanced_posting_is_refused_with_its_error()
    {
        const TipoDocumento &k = TipoDocumento::de(43);
        const auto d = documentos(k).value(0);
        QVERIFY(!d.isEmpty());
        const int id = d[0].toInt();
        FbTransaction tra(conn);
        conn.execute(QStringLiteral("UPDATE APLICACION_CLIENTE_DETALLE SET APCD_VALOR = APCD_VALOR + 1 WHERE APCL_ID = ? AND "
                                    "APCD_ITEM = (SELECT MIN(APCD_ITEM) FROM APLICACION_CLIENTE_DETALLE WHERE APCL_ID = ?)"),
                     {id, id});
        const Resultado r = contabilice(k, id, interfaz(43, d[1].toString()).first);
        QVERIFY(r.errores > 0);
        const auto errores = conn.select(QStringLiteral("SELECT ERRO_CODIGO, ERRO_CADENA FROM ERRORES WHERE ERRO_TIPODOC = 43 AND "
                                                        "ERRO_IDDOC = ? ORDER BY ERRO_ID"),
                                         {id});
        QCOMPARE(errores.size(), 1);
        QCOMPARE(errores[0][0].toString(), QStringLiteral("CUA"));
        QCOMPARE(errores[0][1].toString(), QStringLiteral("La aplicación no cuadra: lo que paga difiere de lo que aplica"));
        tra.rollback();
    }
};

QTEST_GUILESS_MAIN(TstTiposContables)
#include "tst_tiposcontables.moc"
