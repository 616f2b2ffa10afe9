// Speed of the balance and cost recalculation of every active article of the 100,000-article demo
// with their movements: the program started with batch code 139 (empty article boxes, start date
// 1900/01/01), one CHEQUEO_INVENTARIO_FECHA per article, a block of articles a transaction, to its exit,
// against isql-fb running one EXECUTE BLOCK that calls the procedure for every active article in a
// single statement.
// Usage: bench/recalculo [LOCATION [ROUNDS]] (default: a fresh temporary demo of 100,000 articles,
// one round).

#include "bench/instalacion.h"
#include "bench/medida.h"
#include "platform/fbenvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    FbEnvironment::prepare();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    InstalacionBench inst(argc, argv, 100000);
    const QString base = inst.location + QStringLiteral("/datos/01/velmora.fdb");
    const QString script = inst.tmp.path() + QStringLiteral("/recalculo.sql");
    {
        QFile f(script);
        f.open(QIODevice::WriteOnly);
        f.write("SET TERM ^ ;\n"
                "EXECUTE BLOCK AS DECLARE A VARCHAR(20); BEGIN\n"
                "  FOR SELECT ARTI_COD FROM ARTICULO WHERE ESAR_COD <> 'I' ORDER BY ARTI_COD INTO :A DO\n"
                "    EXECUTE PROCEDURE CHEQUEO_INVENTARIO_FECHA(:A, :A, DATE '1900-01-01', 1);\n"
                "END^\nCOMMIT^\nSET TERM ; ^\n");
    }
    const QString velmora = QCoreApplication::applicationDirPath() + QStringLiteral("/../velmora");
    const QStringList lote = {QStringLiteral("ENTRADA"), QStringLiteral("ADMIN"), QStringLiteral("01"), QStringLiteral("masterkey"),
                              inst.location, QString(), QStringLiteral("139"), QString(), QString(),
                              QStringLiteral("1900/01/01")};
    const QStringList isql = {QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-password"), QStringLiteral("masterkey"),
                              QStringLiteral("-ch"), QStringLiteral("ISO8859_1"), QStringLiteral("-i"), script, base};
    // The program's own start and end: the same batch run on a range without articles.
    QStringList vacio = lote;
    vacio[7] = vacio[8] = QStringLiteral("~~~~");
    // The two in turn, each round's pair as a ratio: the machine's drift falls on both sides.
    std::vector<double> programas, bases, razones, arranques;
    const int rondas = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 1;
    for (int r = 0; r < rondas; ++r) {
        bases.push_back(tiempo_proceso(QStringLiteral("isql-fb"), isql));
        programas.push_back(tiempo_proceso(velmora, lote));
        razones.push_back(razon(programas.back(), bases.back()));
        arranques.push_back(tiempo_proceso(velmora, vacio));
    }
    std::printf("batch 139 recalculation of every active article (medians of %d rounds): program %.0f ms (start-up, a "
                "transaction per block of articles, exit); isql-fb one EXECUTE BLOCK %.0f ms; ratio %.2f (median of the "
                "rounds' ratios %.2f); the program on a range without articles %.0f ms, the recalculation without it %.2f "
                "of isql-fb's; peak memory of this process %.0f MB\n",
                rondas, mediana(programas), mediana(bases), razon(mediana(programas), mediana(bases)), mediana(razones),
                mediana(arranques), razon(mediana(programas) - mediana(arranques), mediana(bases)), pico_memoria_mb());
    return 0;
}
