// Speed of the balance and cost recalculation of every active article of the 100,000-article demo
// with their movements: the program started with batch code 139 (empty article boxes, start date
// 1900/01/01), one CHEQUEO_INVENTARIO_FECHA per article, a block of articles a transaction, to its exit,
// against isql-fb running one EXECUTE BLOCK that calls the procedure for every active article in a
// single statement. A second baseline does in isql-fb what the program asks of the engine: blocks
// of 500 articles, each an EXECUTE BLOCK that empties the work table before every article as the
// program does, then a commit.
// Usage: bench/recalculo [LOCATION [ROUNDS]] (default: a fresh temporary demo of 100,000 articles,
// one round).

#include "bench/instalacion.h"
#include "bench/medida.h"
#include "platform/fbconnection.h"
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
    // The program's engine work in isql-fb: the same blocks, the same statements, the same commits.
    const QString script_bloques = inst.tmp.path() + QStringLiteral("/recalculo_bloques.sql");
    {
        FbConnection c;
        c.setDatabase(base);
        c.setUser(QStringLiteral("SYSDBA"));
        c.connect();
        QStringList codigos;
        for (const QVariantList &r :
             c.select(QStringLiteral("SELECT ARTI_COD FROM ARTICULO WHERE ESAR_COD <> 'I' ORDER BY ARTI_COD")))
            codigos << r.value(0).toString().trimmed();
        c.disconnect();
        QFile f(script_bloques);
        f.open(QIODevice::WriteOnly);
        f.write("SET TERM ^ ;\n");
        for (qsizetype i = 0; i < codigos.size(); i += 500) {
            const QString desde = codigos[i], hasta = codigos[std::min(codigos.size(), i + 500) - 1];
            f.write(QStringLiteral(
                        "EXECUTE BLOCK AS DECLARE A VARCHAR(20); DECLARE ANTERIOR VARCHAR(20); BEGIN\n"
                        "  FOR SELECT ARTI_COD FROM ARTICULO WHERE ESAR_COD <> 'I' AND ARTI_COD >= '%1' AND ARTI_COD <= '%2' "
                        "ORDER BY ARTI_COD INTO :A DO BEGIN\n"
                        "    IF (ANTERIOR IS NULL) THEN DELETE FROM DOCUMENTOS_ARREGLAR_COSTO WHERE DOAC_CONEXION = CURRENT_CONNECTION;\n"
                        "    ELSE DELETE FROM DOCUMENTOS_ARREGLAR_COSTO WHERE DOAC_CONEXION = CURRENT_CONNECTION AND ARTI_COD = :ANTERIOR;\n"
                        "    EXECUTE PROCEDURE CHEQUEO_INVENTARIO_FECHA(:A, :A, DATE '1900-01-01', 1);\n"
                        "    ANTERIOR = A;\n"
                        "  END\nEND^\nCOMMIT^\n")
                        .arg(desde, hasta)
                        .toLatin1());
        }
        f.write("SET TERM ; ^\n");
    }
    const QString velmora = QCoreApplication::applicationDirPath() + QStringLiteral("/../velmora");
    const QStringList lote = {QStringLiteral("ENTRADA"), QStringLiteral("ADMIN"), QStringLiteral("01"), QStringLiteral("masterkey"),
                              inst.location, QString(), QStringLiteral("139"), QString(), QString(),
                              QStringLiteral("1900/01/01")};
    const QStringList isql = {QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-password"), QStringLiteral("masterkey"),
                              QStringLiteral("-ch"), QStringLiteral("ISO8859_1"), QStringLiteral("-i"), script, base};
    // The program's own start and end: the same batch run on a range without articles.
    QStringList isql_bloques = isql;
    isql_bloques[7] = script_bloques;
    QStringList vacio = lote;
    vacio[7] = vacio[8] = QStringLiteral("~~~~");
    // The two in turn, each round's pair as a ratio: the machine's drift falls on both sides.
    std::vector<double> programas, bases, razones, arranques, bloques, razones_bloques;
    const int rondas = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 1;
    for (int r = 0; r < rondas; ++r) {
        bases.push_back(tiempo_proceso(QStringLiteral("isql-fb"), isql));
        programas.push_back(tiempo_proceso(velmora, lote));
        razones.push_back(razon(programas.back(), bases.back()));
        arranques.push_back(tiempo_proceso(velmora, vacio));
        bloques.push_back(tiempo_proceso(QStringLiteral("isql-fb"), isql_bloques));
        razones_bloques.push_back(razon(programas.back(), bloques.back()));
    }
    std::printf("batch 139 recalculation of every active article (medians of %d rounds): program %.0f ms (start-up, a "
                "transaction per block of articles, exit); isql-fb one EXECUTE BLOCK %.0f ms; ratio %.2f (median of the "
                "rounds' ratios %.2f); the program on a range without articles %.0f ms, the recalculation without it %.2f "
                "of isql-fb's; peak memory of this process %.0f MB\n",
                rondas, mediana(programas), mediana(bases), razon(mediana(programas), mediana(bases)), mediana(razones),
                mediana(arranques), razon(mediana(programas) - mediana(arranques), mediana(bases)), pico_memoria_mb());
    std::printf("the program's engine work in isql-fb (blocks of 500 articles, the work table emptied before each "
                "article, a commit a block): %.0f ms, %.2f of the one block; the program against it %.2f (median of the "
                "rounds' ratios %.2f)\n",
                mediana(bloques), razon(mediana(bloques), mediana(bases)), razon(mediana(programas), mediana(bloques)),
                mediana(razones_bloques));
    return 0;
}
