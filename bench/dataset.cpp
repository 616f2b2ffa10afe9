// Fetch speed of the data-access layer: a buffered dataset over the articles against the client
// library's bare fetch. Usage: bench/dataset [LOCATION [ROUNDS]] (default: a fresh temporary demo
// installation made with --articles 100000, and 21 rounds).
//
// The machine may be busy: each round times the three paths in turn (the order reversed every
// other round, so neither side always runs first), and the end gives the ratio of the best times
// beside the median of the rounds' own ratios. The bare client starts with the vector registers'
// upper halves cleared, as the data-access layer does before its client calls (Qt's string
// hashing leaves them in use and the engine's SSE code then runs slower): both sides run clean.

#include "bench/medida.h"
#include "db/schema.h"
#include "platform/clientdataset.h"
#include "platform/fbconnection.h"
#include "platform/fbenvironment.h"
#include "platform/fbquery.h"
#include "platform/fbstatus_p.h"

#include <firebird/Interface.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace Firebird;

static const char *kSql = "SELECT ARTI_COD, ARTI_DES, ARTI_UNIDAD, ARTI_PRECIO, ARTI_EXIST, ARTI_FECHA FROM ARTICULO";

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    FbEnvironment::prepare();
    QTemporaryDir tmp;
    QString location = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path() + QStringLiteral("/loc");
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 21;
    if (argc <= 1) {
        QElapsedTimer t;
        t.start();
        DemoData::Options o;
        o.articles = 100000;
        DemoData::create(location, o);
        std::printf("demo with 100000 articles created in %.1f s\n", t.elapsed() / 1000.0);
    }
    const QString db = location + QStringLiteral("/datos/01/velmora.fdb");
    FbConnection conn;
    conn.setDatabase(db);
    conn.setUser(QStringLiteral("ADMIN"));
    conn.connect();

    // Bare client: the same statement fetched into the message buffer, nothing converted.
    long bare = 0;
    auto bareFetch = [&] {
        QElapsedTimer t;
        t.start();
        bare = 0;
        fbCleanVectorState();
        ThrowStatusWrapper st(fb_get_master_interface()->getStatus());
        const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version};
        ITransaction *tra = conn.attachment()->startTransaction(&st, sizeof tpb, tpb);
        IStatement *stmt = conn.attachment()->prepare(&st, tra, 0, kSql, 3, IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata *out = stmt->getOutputMetadata(&st);
        std::vector<unsigned char> buf(out->getMessageLength(&st));
        IResultSet *rs = stmt->openCursor(&st, tra, nullptr, nullptr, out, 0);
        while (rs->fetchNext(&st, buf.data()) == IStatus::RESULT_OK) ++bare;
        rs->close(&st);
        out->release();
        stmt->free(&st);
        tra->commit(&st);
        st.dispose();
        return t.nsecsElapsed() / 1e6;
    };
    long viaQuery = 0;
    auto queryFetch = [&] {
        QElapsedTimer t;
        t.start();
        viaQuery = 0;
        FbQuery q(conn);
        q.prepare(QString::fromLatin1(kSql));
        q.open();
        while (q.next()) ++viaQuery;
        return t.nsecsElapsed() / 1e6;
    };
    int dsRows = 0;
    double firstPacketMs = 0, readMs = 0, suma = 0;
    auto datasetFetch = [&] {
        QElapsedTimer t;
        t.start();
        ClientDataSet ds(nullptr, &conn);
        ds.setCommandText(QString::fromLatin1(kSql));
        ds.setPacketRecords(1000);
        ds.open();
        firstPacketMs = t.nsecsElapsed() / 1e6;
        ds.fetchAll();
        const double ms = t.nsecsElapsed() / 1e6;
        dsRows = ds.recordCount();
        // Every value of every row read once, as a grid or a report does.
        QElapsedTimer r;
        r.start();
        suma = 0;
        for (int row = 0; row < ds.recordCount(); ++row)
            for (int c = 0; c < ds.fieldCount(); ++c) suma += ds.rowValue(row, c).isValid() ? 1 : 0;
        readMs = r.nsecsElapsed() / 1e6;
        return ms;
    };

    std::vector<double> bareT, queryT, dsT, queryR, dsR;
    for (int round = 0; round < rounds; ++round) {
        double bareMs, queryMs, dsMs;
        if (round % 2 == 0) {
            bareMs = bareFetch();
            queryMs = queryFetch();
            dsMs = datasetFetch();
        } else {
            dsMs = datasetFetch();
            queryMs = queryFetch();
            bareMs = bareFetch();
        }
        std::printf("round %d: bare client %ld rows %.1f ms (%.0f rows/s) | FbQuery %ld rows %.1f ms, ratio %.2f | "
                    "dataset %d rows %.1f ms (%.0f rows/s), first packet %.1f ms, ratio %.2f | every value read "
                    "once %.0f ms (%.0f values) | peak %.0f MB\n",
                    round + 1, bare, bareMs, bare / (bareMs / 1000), viaQuery, queryMs, razon(queryMs, bareMs), dsRows,
                    dsMs, dsRows / (dsMs / 1000), firstPacketMs, razon(dsMs, bareMs), readMs, suma, pico_memoria_mb());
        bareT.push_back(bareMs);
        queryT.push_back(queryMs);
        dsT.push_back(dsMs);
        queryR.push_back(razon(queryMs, bareMs));
        dsR.push_back(razon(dsMs, bareMs));
    }
    const double bestBare = *std::min_element(bareT.begin(), bareT.end());
    const double bestQuery = *std::min_element(queryT.begin(), queryT.end());
    const double bestDs = *std::min_element(dsT.begin(), dsT.end());
    std::printf("best of %d: bare client %.1f ms | FbQuery %.1f ms, ratio %.2f | dataset %.1f ms, ratio %.2f | peak %.0f MB\n",
                rounds, bestBare, bestQuery, razon(bestQuery, bestBare), bestDs, razon(bestDs, bestBare), pico_memoria_mb());
    std::printf("medians of %d: bare client %.1f ms | FbQuery %.1f ms | dataset %.1f ms | median of the rounds' ratios: "
                "FbQuery %.2f, dataset %.2f\n",
                rounds, mediana(bareT), mediana(queryT), mediana(dsT), mediana(queryR), mediana(dsR));
    return 0;
}
