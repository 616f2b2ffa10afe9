// Speed of a production plan's save in the database: a plan of N lines whose products have
// 10-component formulas (one in five components an assembly of its own with 3 components) is
// consolidated by CONSOLIDE_PRODUCCION (first save), then saved again twice as the program does
// (the procedure run again over the plan's earlier rows), each in one transaction. The growth check: the
// milliseconds per line at every size against the smallest size's first save (the floor), which
// stay flat when the save's cost is linear in the plan's lines.
// Usage: bench/planproduccion [LOCATION [ROUNDS [SIZES]]] (default: a fresh temporary demo of 20
// articles, 3 rounds, sizes 500,2000,4000).

#include "bench/instalacion.h"
#include "bench/medida.h"
#include "platform/fbconnection.h"
#include "platform/fbenvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {
constexpr int kProductos = 50, kComponentes = 100, kSubcomponentes = 3;

// The bench's own articles: components PLC001.., products PLP01.. with 10 components each; every
// fifth component (PLC005, PLC010, ..) is itself made of three others.
void articulos(FbConnection &c)
{
    FbTransaction t(c);
    c.executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE J INTEGER; BEGIN "
        "WHILE (I <= %1) DO BEGIN "
        "  INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_UNIDAD, GRUP_COD, ESAR_COD, ARTI_EXIST, ARTI_COSTO) "
        "  VALUES ('PLC' || LPAD(:I, 3, '0'), 'COMPONENTE DEL PLAN', 'UND', '01', 'A', 'B', 10); I = I + 1; END "
        "I = 1; WHILE (I <= %2) DO BEGIN "
        "  INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_UNIDAD, GRUP_COD, ESAR_COD, ARTI_EXIST, ARTI_COSTO) "
        "  VALUES ('PLP' || LPAD(:I, 2, '0'), 'PRODUCTO DEL PLAN', 'UND', '01', 'A', 'B', 0); "
        "  J = 1; WHILE (J <= 10) DO BEGIN "
        "    INSERT INTO ARTICULOS_PRODUCTO (ARTI_COD, ARPR_ITEM, ARPR_CODBAR, ARPR_COMP, ARPR_CANT, ARPR_UNIDAD) "
        "    VALUES ('PLP' || LPAD(:I, 2, '0'), :J, 'PLC' || LPAD(MOD(:I * 7 + :J * 3, %1) + 1, 3, '0'), "
        "            'PLC' || LPAD(MOD(:I * 7 + :J * 3, %1) + 1, 3, '0'), :J * 0.5, 'UND'); J = J + 1; END "
        "  I = I + 1; END "
        "I = 5; WHILE (I <= %1) DO BEGIN J = 1; WHILE (J <= %3) DO BEGIN "
        "    INSERT INTO ARTICULOS_PRODUCTO (ARTI_COD, ARPR_ITEM, ARPR_CODBAR, ARPR_COMP, ARPR_CANT, ARPR_UNIDAD) "
        "    VALUES ('PLC' || LPAD(:I, 3, '0'), :J, 'PLC' || LPAD(MOD(:I + :J, 4) + 1, 3, '0'), "
        "            'PLC' || LPAD(MOD(:I + :J, 4) + 1, 3, '0'), 2, 'UND'); J = J + 1; END "
        "  I = I + 5; END END")
                           .arg(kComponentes)
                           .arg(kProductos)
                           .arg(kSubcomponentes));
    t.commit();
}

// A plan of `lineas` lines, each a product of the bench's, in warehouse 01.
void plan(FbConnection &c, int id, int lineas)
{
    FbTransaction t(c);
    c.execute(QStringLiteral("INSERT INTO PLAN_PRODUCCION (PLPR_ID, PLPR_PREF, PLPR_NUMERO, PLPR_FECINI, PLPR_FECFIN, PLPR_BODORI, "
                             "PLPR_BODDES) VALUES (?, 'PLB', ?, CURRENT_DATE, CURRENT_DATE, '01', '01')"),
              {id, QString::number(id)});
    c.executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
        "INSERT INTO PLAN_PRODUCCION_DET (PLPR_ID, PLPD_ITEM, ARTI_COD, PLPD_CODBAR, PLPD_DESC, PLPD_CANT, PLPD_UNIDAD, "
        "PLPD_FACTOR, PLPD_ANULADO, PLPD_TRANSMIT) VALUES (%2, :I, 'PLP' || LPAD(MOD(:I, %3) + 1, 2, '0'), "
        "'PLP' || LPAD(MOD(:I, %3) + 1, 2, '0'), 'PRODUCTO', MOD(:I, 9) + 1, 'UND', 1, 'N', 'S'); I = I + 1; END END")
                           .arg(lineas)
                           .arg(id)
                           .arg(kProductos));
    t.commit();
}

// One save's database work, in its own transaction, as the program's save runs it (a re-save
// the same: the procedure replaces the earlier rows).
double grabe(FbConnection &c, int id)
{
    QElapsedTimer e;
    e.start();
    FbTransaction t(c);
    c.execute(QStringLiteral("EXECUTE PROCEDURE CONSOLIDE_PRODUCCION(?)"), {id});
    c.execute(QStringLiteral("UPDATE PLAN_PRODUCCION_DET SET PLPD_TRANSMIT = 'N' WHERE PLPR_ID = ?"), {id});
    t.commit();
    return e.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    FbEnvironment::prepare();
    InstalacionBench inst(argc, argv, 20);
    const int rondas = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 3;
    std::vector<int> tamanos;
    for (const QByteArray &n : QByteArray(argc > 3 ? argv[3] : "500,2000,4000").split(','))
        if (n.toInt() > 0) tamanos.push_back(n.toInt());
    if (tamanos.empty()) return 1;
    FbConnection c;
    c.setDatabase(inst.location + QStringLiteral("/datos/01/velmora.fdb"));
    c.setUser(QStringLiteral("SYSDBA"));
    c.connect();
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM ARTICULO WHERE ARTI_COD = 'PLP01'")).toInt() == 0) articulos(c);
    int id = c.scalar(QStringLiteral("SELECT COALESCE(MAX(PLPR_ID), 0) FROM PLAN_PRODUCCION")).toInt() + 1000;

    // Per size: the first save, the re-save and a third save, each round a new plan, the sizes in turn.
    std::map<int, std::vector<double>> primera, segunda, tercera;
    std::map<int, int> filas;
    for (int r = 0; r < rondas; ++r)
        for (int n : tamanos) {
            plan(c, ++id, n);
            primera[n].push_back(grabe(c, id) / n);
            segunda[n].push_back(grabe(c, id) / n);
            tercera[n].push_back(grabe(c, id) / n);
            filas[n] = c.scalar(QStringLiteral("SELECT COUNT(*) FROM PLAN_PRODUCCION_CONS_PROD WHERE PLPD_ID = ?"), {id}).toInt();
        }
    const double piso = mediana(primera[tamanos.front()]);
    std::printf("plan save (CONSOLIDE_PRODUCCION in one transaction), medians of %d rounds; floor: the first save of "
                "%d lines, %.3f ms per line\n",
                rondas, tamanos.front(), piso);
    for (int n : tamanos) {
        const double a = mediana(primera[n]), b = mediana(segunda[n]), d = mediana(tercera[n]);
        std::printf("%5d lines (%6d exploded rows): first save %.3f ms/line (%.0f ms, ratio %.2f); re-save %.3f ms/line "
                    "(ratio %.2f); third save %.3f ms/line (ratio %.2f)\n",
                    n, filas[n], a, a * n, razon(a, piso), b, razon(b, piso), d, razon(d, piso));
    }
    std::printf("peak memory of this process %.0f MB\n", pico_memoria_mb());
    return 0;
}
