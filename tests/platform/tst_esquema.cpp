// The schema the SQL files of db/ make, read back from the engine's system tables (tables and
// views with their columns, types, defaults and constraints, indices, triggers, procedures with
// their parameters and text, generators), against the listing kept in esquema.txt: a change in
// how the files are written must leave the databases as they were. A deliberate change of the
// schema updates the listing: VELMORA_ESQUEMA_NUEVO=1 writes it.

#include "tests/support/testenv.h"
#include "platform/fbconnection.h"
#include "platform/fbquery.h"

#include <QFile>
#include <QtTest>

namespace {
// Guards the database schema in three ways. listado turns an engine's system tables into sorted
// text lines, which sameAsListed compares with the file named here or writes to it. plan_de
// prepares a query and returns the engine's plan, so that the lookup tests can check which index
// is read and that the rows are sorted. The last test looks for the same sort expressions in the
// stored procedures, which ties the plans to the code that runs. Tests make their own databases
// through TestEnv.
const QString kListado = QStringLiteral(VELMORA_TEST_SUPPORT_DIR "/../platform/esquema.txt");

// A null becomes "-", which keeps it apart from an empty text, and the blanks that pad the
// engine's fixed-width names are dropped.
QString texto(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("-") : v.toString().trimmed();
}

// Works from the outside in: each table or view is followed by its columns, constraints, indices
// and triggers, and then come the procedures, database triggers and generators. Names decide the
// order, except where position has a meaning, as for columns, index segments and parameters, so
// moving a CREATE statement within the SQL files need not change the listing.
QStringList listado(const QString &db, const QString &nombre)
{
    FbConnection c;
    c.setDatabase(db);
    c.setUser(QStringLiteral("SYSDBA"));
    c.connect();
    QStringList out{QStringLiteral("== ") + nombre};
    const auto filas = [&](const char *sql, const QVariantList &p = {}) { return c.select(QString::fromLatin1(sql), p); };
    // A null system flag counts as 0, that is, as an object of the user's.
    for (const auto &r : filas("SELECT TRIM(RDB$RELATION_NAME), RDB$VIEW_SOURCE FROM RDB$RELATIONS "
                               "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1")) {
        const QString rel = r[0].toString();
        // A table has no view source; that null is what tells the two apart.
        out << (r[1].isNull() ? QStringLiteral("TABLE ") : QStringLiteral("VIEW ")) + rel;
        // simplified() folds line breaks and runs of blanks into one blank, here and for the other
        // sources, so indenting the SQL differently is not a schema change.
        if (!r[1].isNull()) out << QStringLiteral("  AS ") + texto(r[1]).simplified();
        // The column's own null flag and default win over those of its domain, as in the engine.
        // The default and computed texts are put in by a second arg() call, after the other
        // values, so a % inside them is not taken for a place marker.
        for (const auto &f : filas("SELECT RF.RDB$FIELD_POSITION, TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, "
                                   "F.RDB$FIELD_SUB_TYPE, F.RDB$FIELD_LENGTH, F.RDB$FIELD_SCALE, F.RDB$FIELD_PRECISION, "
                                   "F.RDB$CHARACTER_LENGTH, COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG), "
                                   "COALESCE(RF.RDB$DEFAULT_SOURCE, F.RDB$DEFAULT_SOURCE), F.RDB$COMPUTED_SOURCE "
                                   "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                   "WHERE RF.RDB$RELATION_NAME = ? ORDER BY RF.RDB$FIELD_POSITION",
                                   {rel}))
            out << QStringLiteral("  %1 %2 type=%3/%4 len=%5 scale=%6 prec=%7 chars=%8 notnull=%9 default=%10 computed=%11")
                       .arg(texto(f[0]), texto(f[1]), texto(f[2]), texto(f[3]), texto(f[4]), texto(f[5]), texto(f[6]),
                            texto(f[7]), texto(f[8]))
                       .arg(texto(f[9]).simplified(), texto(f[10]).simplified());
        // NOT NULL constraints are left out because the notnull value of the column already tells
        // them. The left join keeps the constraints that are not foreign keys; their ref and
        // delete come out as "-".
        for (const auto &k : filas("SELECT TRIM(RC.RDB$CONSTRAINT_NAME), TRIM(RC.RDB$CONSTRAINT_TYPE), "
                                   "TRIM(RC.RDB$INDEX_NAME), TRIM(REF.RDB$CONST_NAME_UQ), TRIM(REF.RDB$DELETE_RULE) "
                                   "FROM RDB$RELATION_CONSTRAINTS RC LEFT JOIN RDB$REF_CONSTRAINTS REF "
                                   "ON REF.RDB$CONSTRAINT_NAME = RC.RDB$CONSTRAINT_NAME "
                                   "WHERE RC.RDB$RELATION_NAME = ? AND RC.RDB$CONSTRAINT_TYPE <> 'NOT NULL' ORDER BY 1",
                                   {rel})) {
            // Constraint names the engine makes up (INTEG_n) depend on creation order: not kept.
            QString n = k[0].toString();
            if (n.startsWith(QLatin1String("INTEG_"))) n = QStringLiteral("(auto)");
            QStringList seg;
            // The columns of a constraint are those of its index. A check constraint has no index,
            // so the null matches nothing and its parentheses stay empty.
            for (const auto &s : filas("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$INDEX_SEGMENTS WHERE RDB$INDEX_NAME = ? "
                                       "ORDER BY RDB$FIELD_POSITION",
                                       {k[2]}))
                seg << s[0].toString();
            // ref is the unique or primary key constraint a foreign key points to. Its name gets
            // the same treatment as the constraint's own: one made up by the engine is written as
            // (auto).
            out << QStringLiteral("  CONSTRAINT %1 %2 (%3) ref=%4 delete=%5")
                       .arg(n, texto(k[1]), seg.join(QLatin1Char(',')), texto(k[3]).startsWith(QLatin1String("RDB$")) ||
                                                                                 texto(k[3]).startsWith(QLatin1String("INTEG_"))
                                                                             ? QStringLiteral("(auto)")
                                                                             : texto(k[3]),
                            texto(k[4]));
        }
        // Indices that serve a constraint are skipped, since the constraint lines above already
        // give their columns.
        for (const auto &i : filas("SELECT TRIM(I.RDB$INDEX_NAME), I.RDB$UNIQUE_FLAG, I.RDB$INDEX_TYPE FROM RDB$INDICES I "
                                   "WHERE I.RDB$RELATION_NAME = ? AND COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 AND NOT EXISTS ("
                                   "SELECT 1 FROM RDB$RELATION_CONSTRAINTS RC WHERE RC.RDB$INDEX_NAME = I.RDB$INDEX_NAME) "
                                   "ORDER BY 1",
                                   {rel})) {
            QStringList seg;
            for (const auto &s : filas("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$INDEX_SEGMENTS WHERE RDB$INDEX_NAME = ? "
                                       "ORDER BY RDB$FIELD_POSITION",
                                       {i[0]}))
                seg << s[0].toString();
            out << QStringLiteral("  INDEX %1 unique=%2 desc=%3 (%4)").arg(texto(i[0]), texto(i[1]), texto(i[2]), seg.join(QLatin1Char(',')));
        }
        // Type, sequence and inactive flag are listed as the engine's raw numbers, so a trigger
        // that was switched off or moved in the firing order shows as a change.
        for (const auto &t : filas("SELECT TRIM(RDB$TRIGGER_NAME), RDB$TRIGGER_TYPE, RDB$TRIGGER_SEQUENCE, "
                                   "RDB$TRIGGER_INACTIVE, RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS WHERE RDB$RELATION_NAME = ? "
                                   "AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1",
                                   {rel}))
            out << QStringLiteral("  TRIGGER %1 type=%2 seq=%3 inactive=%4 %5")
                       .arg(texto(t[0]), texto(t[1]), texto(t[2]), texto(t[3]), texto(t[4]).simplified());
    }
    for (const auto &p : filas("SELECT TRIM(RDB$PROCEDURE_NAME), RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES "
                               "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1")) {
        QStringList params;
        // Ordering by type first keeps input and output parameters in separate runs, each in its
        // declared order, which callers that pass values by position depend on.
        for (const auto &a : filas("SELECT RDB$PARAMETER_TYPE, TRIM(RDB$PARAMETER_NAME), F.RDB$FIELD_TYPE, F.RDB$FIELD_LENGTH, "
                                   "F.RDB$FIELD_SCALE, F.RDB$FIELD_PRECISION FROM RDB$PROCEDURE_PARAMETERS P "
                                   "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE WHERE P.RDB$PROCEDURE_NAME = ? "
                                   "ORDER BY RDB$PARAMETER_TYPE, RDB$PARAMETER_NUMBER",
                                   {p[0]}))
            params << QStringLiteral("%1:%2 %3/%4/%5/%6").arg(texto(a[0]), texto(a[1]), texto(a[2]), texto(a[3]), texto(a[4]), texto(a[5]));
        out << QStringLiteral("PROCEDURE %1 (%2) %3").arg(p[0].toString(), params.join(QStringLiteral(", ")), texto(p[1]).simplified());
    }
    // Triggers without a table belong to the database itself and were not reached by the loop over
    // relations.
    for (const auto &t : filas("SELECT TRIM(RDB$TRIGGER_NAME), RDB$TRIGGER_TYPE, RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS "
                               "WHERE RDB$RELATION_NAME IS NULL AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"))
        out << QStringLiteral("DBTRIGGER %1 type=%2 %3").arg(texto(t[0]), texto(t[1]), texto(t[2]).simplified());
    // Just the names: the current values are data, not schema.
    for (const auto &g : filas("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                               "ORDER BY 1"))
        out << QStringLiteral("GENERATOR ") + g[0].toString();
    return out;
}
} // namespace

// The data functions list the queries and fragments; the tests under them share conecte and
// plan_de. Every call of plan_de builds a fresh environment, so a row cannot affect the plan of
// another.
class TstEsquema : public QObject
{
    Q_OBJECT

    static void conecte(FbConnection &c, const TestEnv &env)
    {
        c.setDatabase(env.companyDb());
        c.setUser(QStringLiteral("SYSDBA"));
        c.connect();
    }
    // The plan the engine makes for a statement on the company database.
    static QString plan_de(const QString &sql)
    {
        TestEnv env(0);
        FbConnection c;
        conecte(c, env);
        // The statement is prepared inside this read transaction.
        FbTransaction t(c, FbTransaction::ReadScope);
        FbQuery q(c);
        // Preparing is enough to get the plan. The query is never run, so its ? markers need no
        // values.
        q.prepare(sql);
        return q.plan();
    }

private slots:
    void sameAsListed()
    {
        TestEnv env(0);
        QStringList actual = listado(env.generalDb(), QStringLiteral("general"));
        actual += listado(env.companyDb(), QStringLiteral("company"));
        // The final line end gives both sides the same empty last element when they are split
        // below.
        const QByteArray texto = actual.join(QLatin1Char('\n')).toUtf8() + '\n';
        // Being set is what counts, whatever the value. The run then writes the file and returns
        // without comparing, so it passes even if the schema changed by mistake: read the
        // difference in the listing before keeping it.
        if (qEnvironmentVariableIsSet("VELMORA_ESQUEMA_NUEVO")) {
            QFile f(kListado);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(texto);
            return;
        }
        QFile f(kListado);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(kListado));
        const QStringList esperado = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        const QStringList leido = QString::fromUtf8(texto).split(QLatin1Char('\n'));
        // Goes up to the longer of the two; value(i) is empty past the end, so a line missing on
        // either side is reported too. The test stops at the first difference.
        for (int i = 0; i < std::max(esperado.size(), leido.size()); ++i)
            QVERIFY2(esperado.value(i) == leido.value(i),
                     qPrintable(QStringLiteral("line %1\n  listed: %2\n  made:   %3").arg(i + 1).arg(esperado.value(i), leido.value(i))));
    }

    // The per-row "first bar code of the article" lookups (stock report, invoice and order prints)
    // read that article's codes through its index, never a walk of the primary key.
    void firstBarCodePlans_data()
    {
        QTest::addColumn<QString>("sql");
        // Sorting by an expression in place of the bare column keeps the engine from using an
        // index on COBA_COD for the order. With FIRST 1 it might otherwise walk the primary key
        // from its start until it met a row of the article.
        QTest::newRow("stock report") << QStringLiteral(
            "SELECT FIRST 1 COBA_COD FROM BARRAS_ARTICULO WHERE ARTI_COD = ? ORDER BY COBA_COD || ''");
        // The same lookup as a subquery, run for each invoice line. The outer walk of
        // FACTURAS_DETALLE is expected, so this test does not forbid a NATURAL scan.
        QTest::newRow("print lines") << QStringLiteral(
            "SELECT D.ARTI_COD, (SELECT FIRST 1 COBA_COD FROM BARRAS_ARTICULO BA WHERE BA.ARTI_COD = D.ARTI_COD "
            "ORDER BY COBA_COD || '') FROM FACTURAS_DETALLE D");
    }
    void firstBarCodePlans()
    {
        QFETCH(QString, sql);
        const QString plan = plan_de(sql);
        // The plan names a table by its alias if it has one: BA in the second query, the full name
        // in the first.
        QVERIFY2(plan.contains(QLatin1String("SORT (BA")) || plan.contains(QLatin1String("SORT (BARRAS_ARTICULO")),
                 qPrintable(plan));
        QVERIFY2(!plan.contains(QLatin1String("PK_BARRAS_ARTICULO")), qPrintable(plan));
    }

    // Other lookups run once per row or per line (line checks, receivables aging, an order's
    // invoice, a payment's document, the negotiated cost): each reads the few rows of its key
    // through that key's index and sorts them, never walking another index in its order.
    void perRowLookupPlans_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("indice");
        // Here the expected index is the primary key itself. Finding the article's rows through it
        // is right; reading it in order to avoid the sort is not, and the + 0 rules that out.
        QTest::newRow("article alert") << QStringLiteral(
            "SELECT FIRST 1 ARAL_MENSAJE FROM ARTICULO_ALERTAS WHERE ARTI_COD = ? AND ARAL_FECHAINI <= ? "
            "AND ARAL_FECHAFIN >= ? ORDER BY ARTI_ITEM + 0") << QStringLiteral("PK_ARTICULO_ALERTAS");
        QTest::newRow("customer document") << QStringLiteral(
            "SELECT FIRST 1 MVCL_PREFIJO FROM MOVIMIENTO_CLIENTES WHERE MVCL_TIPODOC = ? AND MVCL_IDDOC = ? "
            "AND MVCL_TIPOREF = ? AND MVCL_IDREF = ? ORDER BY MVCL_ID + 0") << QStringLiteral("IX_MVCL_DOC");
        QTest::newRow("order's invoice") << QStringLiteral(
            "SELECT FIRST 1 LEFT(F.PREF_PRE || F.FACT_NUMERO, 12) FROM FACTURAS F WHERE F.FACT_PEDIDO = CAST(? AS VARCHAR(20)) "
            "AND COALESCE(F.FACT_ANULADO, 'N') = 'N' ORDER BY F.FACT_ID + 0") << QStringLiteral("IX_FACTURAS_PEDIDO");
        QTest::newRow("supplier document") << QStringLiteral(
            "SELECT FIRST 1 MOPR_IDDOC FROM MOVIMIENTO_PROVEEDOR WHERE MOPR_TIPODOC = ? AND PREF_PRE = ? "
            "AND MOPR_NUMERO = ? ORDER BY MOPR_ID + 0") << QStringLiteral("IX_MOVPROV_NUM");
        // The + 0 in the join keeps an index on D.CACO_ID from being used to go from C to D. The
        // engine has to start from the article's rows in D and reach each C from there, not go
        // through the cost changes by date.
        QTest::newRow("negotiated cost") << QStringLiteral(
            "SELECT FIRST 1 C.CACO_FECHA FROM CAMBIO_COSTOS_DET D JOIN CAMBIO_COSTO C ON C.CACO_ID = D.CACO_ID + 0 "
            "WHERE D.ARTI_COD = ? AND C.CACO_ID <> 0 AND C.CACO_ANULADO = 'N' AND C.CACO_FECHA <= ? "
            "ORDER BY C.CACO_FECHA DESC, C.CACO_ID DESC, D.CACO_ITEM DESC") << QStringLiteral("IX_CAMBIO_COSTOS_DET_ARTI");
        // NULLS LAST puts a supplier with a date ahead of one without; the NIT settles ties so
        // that the answer is repeatable.
        QTest::newRow("catalog supplier") << QStringLiteral(
            "SELECT FIRST 1 P.TERC_NIT, T.TERC_NOM FROM PROVEEDOR_ARTICULO P LEFT JOIN TERCEROS T ON T.TERC_NIT = P.TERC_NIT "
            "WHERE P.ARTI_COD = ? ORDER BY P.PVAR_FECHA DESC NULLS LAST, P.TERC_NIT || ''") << QStringLiteral("IX_PROVEEDOR_ARTICULO_ART");
        // The index that serves a foreign key carries the constraint's name, hence the FK_ prefix
        // here.
        QTest::newRow("catalog unit") << QStringLiteral(
            "SELECT FIRST 1 UNAR_UNIDAD, UNAR_FACCAN FROM UNIDAD_ARTICULO WHERE ARTI_COD = ? "
            "ORDER BY UNAR_FACCAN DESC, UNAR_UNIDAD || ''") << QStringLiteral("FK_UNIDAD_ARTICULO");
    }
    void perRowLookupPlans()
    {
        QFETCH(QString, sql);
        QFETCH(QString, indice);
        const QString plan = plan_de(sql);
        // Four conditions together: the rows are sorted, they are found through the key's own
        // index, no index is walked in its order, and no table is read from end to end. A plan can
        // meet one and still be slow; for example, a sort fed by a NATURAL scan has "PLAN SORT"
        // too.
        QVERIFY2(plan.contains(QLatin1String("PLAN SORT")), qPrintable(plan));
        QVERIFY2(plan.contains(QLatin1String("INDEX (") + indice), qPrintable(plan));
        QVERIFY2(!plan.contains(QLatin1String(" ORDER ")), qPrintable(plan));
        QVERIFY2(!plan.contains(QLatin1String("NATURAL")), qPrintable(plan));
    }

    // The procedures hold those lookups as the plans above were taken of.
    void perRowLookupsInProcedures_data()
    {
        QTest::addColumn<QString>("procedimiento");
        QTest::addColumn<QString>("texto");
        // The fragment is the part of the query that forces the plan. If it changes in a
        // procedure, change the matching query above as well, or the plan test goes on checking a
        // statement that nobody runs.
        QTest::newRow("line check") << QStringLiteral("VALIDE_ARTICULO_LINEA") << QStringLiteral("ORDER BY ARTI_ITEM + 0");
        QTest::newRow("aging") << QStringLiteral("CARTERA_CLIENTE_BASE") << QStringLiteral("ORDER BY MVCL_ID + 0");
        QTest::newRow("order consult") << QStringLiteral("DOCVTA_X_CLIENTE") << QStringLiteral("ORDER BY F.FACT_ID + 0");
        QTest::newRow("payment") << QStringLiteral("BUSCA_ID_DOC_CXPAGAR_BASE") << QStringLiteral("ORDER BY MOPR_ID + 0");
        QTest::newRow("cost") << QStringLiteral("COSTO_NEG_PROMEDIO_Y_ULTIMO") << QStringLiteral("C.CACO_ID = D.CACO_ID + 0");
        QTest::newRow("catalog supplier") << QStringLiteral("REP_ARTICULOS_CONTABIL") << QStringLiteral("P.TERC_NIT || ''");
        QTest::newRow("catalog bar code") << QStringLiteral("REP_ARTICULOS_CONTABIL") << QStringLiteral("ORDER BY COBA_COD || ''");
    }
    void perRowLookupsInProcedures()
    {
        QFETCH(QString, procedimiento);
        QFETCH(QString, texto);
        TestEnv env(0);
        FbConnection c;
        conecte(c, env);
        // The source is a blob; the cast asks for it as text so that it can be searched as a
        // string.
        const QString fuente = c.scalar(QStringLiteral("SELECT CAST(RDB$PROCEDURE_SOURCE AS BLOB SUB_TYPE TEXT) FROM RDB$PROCEDURES "
                                                       "WHERE RDB$PROCEDURE_NAME = ?"),
                                        {procedimiento})
                                   .toString();
        // A procedure that was renamed or dropped gives an empty text and fails here, apart from
        // the case where its fragment is gone.
        QVERIFY2(!fuente.isEmpty(), qPrintable(procedimiento));
        // An exact match, blanks included: unlike the listing, this source is not simplified, so
        // writing "ARTI_ITEM+0" would fail although the plan is the same.
        QVERIFY2(fuente.contains(texto), qPrintable(procedimiento));
    }
};

// No widgets are used, so the test runs without a display.
QTEST_GUILESS_MAIN(TstEsquema)
#include "tst_esquema.moc"
