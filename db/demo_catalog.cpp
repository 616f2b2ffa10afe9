// The demo catalogue: groups, brands, warehouses, price lists with quantity scales, articles with
// units and factors, bar codes, supplier codes, batches with expiry dates and stock in several
// warehouses (through the movement ledger, so balances and costs are the database's own).

#include "db/demo_catalog.h"

#include "platform/fbconnection.h"
#include "platform/fbquery.h"

#include <QDate>

#include <cstring>

namespace {

// Runs one statement given as a C string literal, with p filling its ? marks in order; p stays
// empty when the values are written in the SQL itself. It serves the small catalogue tables, while
// the article rows go through prepared queries.
void ejecute(FbConnection &c, const char *sql, const QVariantList &p = {})
{
    c.execute(QString::fromUtf8(sql), p);
}

} // namespace

// Fills the small catalogues first and then loops over the articles, because the article rows
// carry group, subgroup, brand, list and warehouse codes made above. Every value comes from the
// article number and fixed dates, so the same count gives the same rows on each run. The inserts
// use fixed codes and are not upserts, so a second run would insert the same codes again. A count
// of zero leaves only the catalogues.
void DemoCatalogo::llenar(FbConnection &conn, int articulos)
{
    // The lengths of these tables are repeated as plain numbers in the loop (16 kinds, 12 sizes, 5
    // units), so a longer or shorter table needs its modulus changed too.
    static const char *const kinds[] = {"TORNILLO", "TUERCA", "ARANDELA", "CABLE", "TUBO PVC", "CODO", "BOMBILLO",
                                        "INTERRUPTOR", "PINTURA", "BROCHA", "CINTA", "PEGANTE", "LIJA", "MARTILLO",
                                        "DESTORNILLADOR", "ALICATE"};
    static const char *const sizes[] = {"1/4\"", "3/8\"", "1/2\"", "3/4\"", "1\"", "2\"", "GALON", "CUARTO", "ROLLO 10 M",
                                        "CAJA X 100", "UNIDAD", "PAR"};
    // UND stands at indexes 0 and 1 on purpose of the box rule below: articles whose number leaves
    // 0 or 1 when divided by 5 are the ones counted in UND and also the ones that get a box.
    static const char *const units[] = {"UND", "UND", "ROL", "GAL", "PAR"};

    // Everything down to the commit belongs to this one transaction, so the catalogue becomes
    // visible to other connections as a whole.
    FbTransaction tra(conn);
    // Catalogues.
    const char *grupos[][2] = {{"01", "FERRETERIA"}, {"02", "ELECTRICOS"}, {"03", "PLOMERIA"}, {"04", "PINTURAS"},
                               {"05", "HERRAMIENTAS"}, {"06", "ALIMENTOS"}};
    // Only group 06 gets "S" in GRUP_DEC1818; qstrcmp returns 0 on equality, hence the comparison
    // with 0.
    for (auto &g : grupos) {
        ejecute(conn, "INSERT INTO GRUPO (GRUP_COD, GRUP_NOM, GRUP_DEC1818) VALUES (?, ?, ?)",
                {QLatin1String(g[0]), QLatin1String(g[1]), QLatin1String(qstrcmp(g[0], "06") == 0 ? "S" : "N")});
        // Makes subgroups 01 to 03 in each group, the same three codes that 1 + i % 3 gives the
        // articles. The last flag looks for the second character of the group code in "125", so
        // groups 01, 02 and 05 get "S".
        for (int s = 1; s <= 3; ++s)
            // Hardware, electrical goods and tools earn loyalty points.
            ejecute(conn, "INSERT INTO SUBGRUPO (GRUP_COD, SUBG_COD, SUBG_NOM, SUBG_VALEX, SUBG_ACUMPTOS) VALUES (?, ?, ?, ?, ?)",
                    {QLatin1String(g[0]), QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0')),
                     QStringLiteral("%1 LINEA %2").arg(QLatin1String(g[1])).arg(s), s == 1 ? "S" : "N",
                     QLatin1String(strchr("125", g[0][1]) ? "S" : "N")});
    }
    const char *marcas[] = {"ACME", "TITAN", "PROMAX", "ELECTRA", "AQUAFLEX", "COLORTEX", "FORZA", "GENERICA"};
    // Codes run from M1 to M8, matching 1 + i % 8 in the article rows; the flag is "S" for M1, M3,
    // M5 and M7.
    for (int i = 0; i < 8; ++i)
        ejecute(conn, "INSERT INTO MARCAS (MARC_COD, MARC_NOM, MARC_VALEX) VALUES (?, ?, ?)",
                {QStringLiteral("M%1").arg(i + 1), QLatin1String(marcas[i]), i % 2 == 0 ? "S" : "N"});
    ejecute(conn, "INSERT INTO FABRICANTES (FABR_COD, FABR_NOM) VALUES ('F1', 'INDUSTRIAS DEL VALLE')");
    ejecute(conn, "INSERT INTO FABRICANTES (FABR_COD, FABR_NOM) VALUES ('F2', 'METALURGICA ANDINA')");

    // Warehouses: the main one handles batches; one per branch; a damaged-goods one.
    ejecute(conn, "INSERT INTO BODEGA (BODE_COD, BODE_NOM, BODE_LOTES, SUCU_ID, BODE_PREDET) VALUES ('01', 'BODEGA PRINCIPAL', 'S', 0, 'S')");
    ejecute(conn, "INSERT INTO BODEGA (BODE_COD, BODE_NOM, BODE_LOTES, SUCU_ID) VALUES ('02', 'ALMACEN MEDELLIN', 'S', 1)");
    ejecute(conn, "INSERT INTO BODEGA (BODE_COD, BODE_NOM, BODE_LOTES, SUCU_ID) VALUES ('03', 'ALMACEN BOGOTA', 'N', 2)");
    ejecute(conn, "INSERT INTO BODEGA (BODE_COD, BODE_NOM, BODE_LOTES, SUCU_ID, BODE_FACTURA) VALUES ('04', 'AVERIAS', 'N', 0, 'N')");
    // One counter numbers the rows of all the warehouses together, so the items of a single
    // warehouse have gaps: warehouse 01 gets 1, 5, 9 and so on.
    int item = 1;
    for (auto &g : grupos) {
        for (const char *b : {"01", "02", "04"})
            ejecute(conn, "INSERT INTO BODEGA_GRUPOS (BODE_COD, BODG_ITEM, BODG_GRUPO) VALUES (?, ?, ?)",
                    {QLatin1String(b), item++, QLatin1String(g[0])});
        // Group 06 is left out of warehouse 03. The branch stock below agrees with this, since
        // only odd multiples of 3 go to 03 and those articles belong to group 04.
        if (qstrcmp(g[0], "06") != 0)
            ejecute(conn, "INSERT INTO BODEGA_GRUPOS (BODE_COD, BODG_ITEM, BODG_GRUPO) VALUES ('03', ?, ?)",
                    {item++, QLatin1String(g[0])});
    }

    // Price lists: general, wholesale, a weekend happy hour, two quantity scales, a fixed list.
    ejecute(conn, "INSERT INTO LISTA_PRECIOS (LIPR_COD, LIPR_NOM, SUCU_ID, LIPR_PREDET) VALUES (1, 'PRECIO PUBLICO', 0, 'S')");
    ejecute(conn, "INSERT INTO LISTA_PRECIOS (LIPR_COD, LIPR_NOM, SUCU_ID) VALUES (2, 'MAYORISTAS', 0)");
    ejecute(conn, "INSERT INTO LISTA_PRECIOS (LIPR_COD, LIPR_NOM, SUCU_ID, LIPR_DIASEM, LIPR_HORAINI, LIPR_HORAFIN) "
                  "VALUES (3, 'HORA FELIZ FIN DE SEMANA', 0, 96, '17:00:00', '20:00:00')");
    // The scale lists carry no quantity here; the minimum of 12 or 24 units is set in each
    // article's price row.
    ejecute(conn, "INSERT INTO LISTA_PRECIOS (LIPR_COD, LIPR_NOM, SUCU_ID) VALUES (4, 'ESCALA DOCENA', 0)");
    ejecute(conn, "INSERT INTO LISTA_PRECIOS (LIPR_COD, LIPR_NOM, SUCU_ID) VALUES (5, 'ESCALA DOS DOCENAS', 0)");
    ejecute(conn, "INSERT INTO LISTA_PRECIOS (LIPR_COD, LIPR_NOM, SUCU_ID) VALUES (6, 'MEDELLIN', 1)");
    ejecute(conn, "INSERT INTO PUNTO_VENTA (PTVT_ID, PTVT_NOMBRE, SUCU_ID) VALUES (1, 'CAJA MEDELLIN', 1)");
    ejecute(conn, "INSERT INTO PUNTO_VENTA (PTVT_ID, PTVT_NOMBRE, SUCU_ID) VALUES (2, 'CAJA BOGOTA', 2)");

    // Each query is prepared once and run many times, so the loop only sends new values instead of
    // having the SQL parsed again for every article.
    FbQuery art(conn), und(conn), bar(conn), pre(conn), prov(conn), mov(conn), alert(conn), arbo(conn);
    art.prepare(QStringLiteral(
        "INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_DESCORTA, ARTI_UNIDAD, ARTI_UNDCMP, ESAR_COD, ARTI_EXIST, "
        "ARTI_DECIMALES, GRUP_COD, SUBG_COD, MARC_COD, TAIV_COD, ARTI_PRECIO, ARTI_PRMAX, ARTI_CONSUMO, ARTI_DTOMAX, "
        "ARTI_COSTO, ARTI_MIN, ARTI_MAX, ARTI_PESO, ARTI_ANCHO, ARTI_LARGO, ARTI_ALTO, ARTI_FECHA, ARTI_FECCREA) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    und.prepare(QStringLiteral("INSERT INTO UNIDAD_ARTICULO (ARTI_COD, UNAR_UNIDAD, UNAR_FACCAN, UNAR_FACPRE) VALUES (?, ?, ?, ?)"));
    bar.prepare(QStringLiteral("INSERT INTO BARRAS_ARTICULO (COBA_COD, ARTI_COD, COBA_UNIDAD) VALUES (?, ?, ?)"));
    pre.prepare(QStringLiteral("INSERT INTO PRECIOS_ARTICULO (LIPR_COD, ARTI_COD, PRAR_FIJO, PRAR_CONSUMO, PRAR_CANTMIN, "
                               "PRAR_ESCALAS) VALUES (?, ?, ?, ?, ?, ?)"));
    prov.prepare(QStringLiteral("INSERT INTO PROVEEDOR_ARTICULO (TERC_NIT, ARTI_COD, PVAR_COD, PVAR_COSTO, PVAR_FECHA, "
                                "PVAR_UNIDAD, PVAR_FACTOR) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    mov.prepare(QStringLiteral("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, BODE_COD, LOTE_NRO, LOTE_VENCE, MVAR_FECHA, "
                               "MVAR_TIPODOC, MVAR_IDREF, MVAR_ITEM, MVAR_CANT, MVAR_COSTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    alert.prepare(QStringLiteral("INSERT INTO ARTICULO_ALERTAS (ARTI_COD, ARTI_ITEM, ARAL_MENSAJE, ARAL_FECHAINI, ARAL_FECHAFIN) VALUES (?, 1, ?, ?, ?)"));
    arbo.prepare(QStringLiteral("INSERT INTO ARTICULO_BODEGA (ARTI_COD, BODE_COD, SUCU_ID, ARBO_MINIMO, ARBO_MAXIMO) VALUES (?, ?, ?, ?, ?)"));

    const QDate base(2025, 1, 2);
    const QDate entrada(2026, 1, 5), segunda(2026, 6, 1), salida(2026, 9, 15);
    // Binds a whole row by position and runs it. The values must follow the column order of the
    // prepared statement, and the old bindings are cleared first so that nothing remains from the
    // previous article.
    auto run = [](FbQuery &q, const QVariantList &v) {
        q.clearBindings();
        q.bindAll(v);
        q.execute();
    };
    // The remainders of i decide which features an article has, so that the combinations mix.
    // Numbering starts at 1, which makes A000001 the first code.
    for (int i = 1; i <= articulos; ++i) {
        // Six digits with leading zeros; other demo data looks for codes such as A000008, so the
        // format must stay.
        const QString cod = QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0'));
        // The kind changes with every article and the size after each 16, so a pair comes back
        // after 192 articles. Article 20 has k = 4 and s = 1, a TUBO PVC of 3/8".
        const int k = i % 16, s = (i / 16) % 12;
        const QString grupo = QStringLiteral("0%1").arg(1 + i % 6);
        const QString unidad = QLatin1String(units[i % 5]);
        const bool lotes = i % 7 == 0;
        const bool servicio = i % 50 == 0;
        const bool caja = i % 5 == 0 || i % 5 == 1;
        // Multiplying by a prime scatters the amounts while keeping them repeatable. Article 8
        // gives 63352 % 9000 + 100 = 452, so its cost is 2712 and its price 4520. Cost is thus 60
        // % of the public price, below even the deepest scale price of 75 %.
        const double costo = double(((i * 7919) % 9000 + 100) * 6);
        const double precio = double(((i * 7919) % 9000 + 100) * 10);
        // The test for 97 comes first, so a number divisible by both 97 and 89 gets "I".
        const QString estado = i % 97 == 0 ? QStringLiteral("I") : i % 89 == 0 ? QStringLiteral("N") : QStringLiteral("A");
        // A service wins over batches in ARTI_EXIST: article 350 is a multiple of 50 and of 7 and
        // gets "N". Multiples of 3 have a null maximum discount, the others 5, 10, 15 or 20. The
        // minimum stays within 5 to 14 and the maximum within 200 to 499, so they never cross.
        run(art, {cod, QStringLiteral("%1 %2 REF %3").arg(QLatin1String(kinds[k]), QString::fromUtf8(sizes[s])).arg(i),
                  QStringLiteral("%1 %2").arg(QLatin1String(kinds[k])).arg(i), unidad, caja ? QStringLiteral("CAJ") : unidad,
                  estado, servicio ? QStringLiteral("N") : lotes ? QStringLiteral("L") : QStringLiteral("B"),
                  unidad == QLatin1String("UND") || unidad == QLatin1String("PAR") ? QStringLiteral("N") : QStringLiteral("S"),
                  grupo, QStringLiteral("0%1").arg(1 + i % 3), QStringLiteral("M%1").arg(1 + i % 8),
                  i % 11 == 0 ? QStringLiteral("0") : i % 13 == 0 ? QStringLiteral("1") : QStringLiteral("2"),
                  precio * 0.8, precio * 1.5, grupo == QLatin1String("06") ? 50.0 : 0.0,
                  i % 3 == 0 ? QVariant() : QVariant(double(5 + i % 4 * 5)), costo, double(5 + i % 10),
                  double(200 + i % 300), 250.0 + i % 700, 10.0, 20.0, 5.0 + i % 10, base.addDays(i % 700), base.addDays(i % 700)});
        // Both presentations hold 12 units, but the price factor of DOC is 11.5, so a dozen is
        // charged as eleven and a half units. The article's own unit gets no row here.
        if (caja) {
            run(und, {cod, QStringLiteral("CAJ"), 12.0, 12.0});
            run(und, {cod, QStringLiteral("DOC"), 12.0, 11.5});
        }
        // Adding the number to 1000000000 keeps ten digits after the prefix, thirteen in all:
        // article 8 gets 7701000000008. The box code starts with 771, so it cannot equal a unit
        // code.
        run(bar, {QStringLiteral("770%1").arg(qint64(1000000000) + i, 10, 10, QLatin1Char('0')), cod, unidad});
        if (caja) run(bar, {QStringLiteral("771%1").arg(qint64(1000000000) + i, 10, 10, QLatin1Char('0')), cod, QStringLiteral("CAJ")});
        run(pre, {1, cod, precio, 0.0, 0.0, QStringLiteral("N")});
        if (i % 2 == 0) run(pre, {2, cod, precio * 0.85, 0.0, 0.0, QStringLiteral("N")});
        if (i % 3 == 0) run(pre, {3, cod, precio * 0.9, 0.0, 0.0, QStringLiteral("N")});
        // Article 10 has a public price of 72900, so it costs 58320 each from 12 units and 54675
        // from 24.
        if (i % 10 == 0) {
            run(pre, {4, cod, precio * 0.8, 0.0, 12.0, QStringLiteral("S")});
            run(pre, {5, cod, precio * 0.75, 0.0, 24.0, QStringLiteral("S")});
        }
        // The supplier's cost is for a box of 12 with 5 % off. For article 20, with a unit cost of
        // 32880, that is 374832.
        if (i % 4 == 0)
            run(prov, {QStringLiteral("900123456"), cod, QStringLiteral("PRV-%1").arg(i), costo * 12 * 0.95, entrada,
                       QStringLiteral("CAJ"), 12.0});
        if (i % 40 == 0)
            run(alert, {cod, QStringLiteral("REVISAR FECHA DE VENCIMIENTO"), QDate(2026, 1, 1), QDate(2026, 12, 31)});
        if (i % 9 == 0) run(arbo, {cod, QStringLiteral("01"), 0, double(20 + i % 30), double(300 + i % 200)});
        // Services leave here, after their codes and prices are written but before any ledger row,
        // so they have no stock.
        if (servicio) continue;

        // Stock: a purchase entry in the main warehouse, a second one at another cost, some
        // sales; a third of the articles are also in a branch warehouse. These ledger rows stand
        // for no saved document: their ids lie far above the documents' generators, so that no
        // real entry or exit shares (and on annulment removes) them.
        const int ref = 1000000000 + i;
        const double q1 = double(40 + (i * 31) % 400);
        // Both batches are items of one entry and take half the quantity each. Batch A expires 180
        // to 379 days after the entry and batch B 400 to 599, so A is always the earlier one.
        if (lotes) {
            run(mov, {cod, QStringLiteral("01"), QStringLiteral("L%1A").arg(i), entrada.addDays(180 + i % 200), entrada, 11, ref,
                      1, q1 / 2, costo});
            run(mov, {cod, QStringLiteral("01"), QStringLiteral("L%1B").arg(i), entrada.addDays(400 + i % 200), entrada, 11, ref,
                      2, q1 / 2, costo});
            // The exit must name batch A exactly as the entry did. It takes a quarter of the
            // total, which is half of A: with q1 = 74, A enters with 37 and keeps 18.5.
            run(mov, {cod, QStringLiteral("01"), QStringLiteral("L%1A").arg(i), QVariant(), salida, 12, ref, 1, -(q1 / 4), QVariant()});
        } else {
            run(mov, {cod, QStringLiteral("01"), QString(), QVariant(), entrada, 11, ref, 1, q1, costo});
            // The offsets 500000 and 900000 keep the second entry and the branch entry apart from
            // the first one's id; they stay distinct while there are at most 400000 articles.
            if (i % 2 == 0) run(mov, {cod, QStringLiteral("01"), QString(), QVariant(), segunda, 11, ref + 500000, 1, q1 / 2, costo * 1.1});
            run(mov, {cod, QStringLiteral("01"), QString(), QVariant(), salida, 12, ref, 1, -(q1 / 5), QVariant()});
            if (i % 3 == 0) run(mov, {cod, i % 2 ? QStringLiteral("03") : QStringLiteral("02"), QString(), QVariant(), entrada,
                                      11, ref + 900000, 1, double(10 + i % 50), costo});
        }
    }
    tra.commit();
}
