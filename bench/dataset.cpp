// Fetch speed of the data-access layer: a buffered dataset over 100,000 articles against the
// client library's bare fetch. Usage: bench/dataset [LOCATION] (default: a fresh temporary
// demo installation made with --articles 100000).

#include "bench/medida.h"
#include "db/schema.h"
#include "platform/clientdataset.h"
#include "platform/fbconnection.h"
#include "platform/fbenvironment.h"
#include "platform/fbquery.h"

#include <firebird/Interface.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace Firebird;

static const char *kSql = "SELECT ARTI_COD, ARTI_DES, ARTI_UNIDAD, ARTI_PRECIO, ARTI_EXIST, ARTI_FECHA FROM ARTICULO";

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    FbEnvironment::prepare();
    QTemporaryDir tmp;
    QString location = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path() + QStringLiteral("/loc");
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

    // The machine may be busy: seven rounds, and the ratio of the best times at the end.
    double bestBare = 1e18, bestQuery = 1e18, bestDs = 1e18;
    for (int round = 0; round < 7; ++round) {
        // Bare client: the same statement fetched into the message buffer, nothing converted.
        QElapsedTimer t;
        t.start();
        long bare = 0;
        {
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
        }
        const double bareMs = t.nsecsElapsed() / 1e6;

        t.restart();
        long viaQuery = 0;
        {
            FbQuery q(conn);
            q.prepare(QString::fromLatin1(kSql));
            q.open();
            while (q.next()) ++viaQuery;
        }
        const double queryMs = t.nsecsElapsed() / 1e6;

        t.restart();
        ClientDataSet ds(nullptr, &conn);
        ds.setCommandText(QString::fromLatin1(kSql));
        ds.setPacketRecords(1000);
        ds.open();
        const double firstPacketMs = t.nsecsElapsed() / 1e6;
        ds.fetchAll();
        const double dsMs = t.nsecsElapsed() / 1e6;

        // Every value of every row read once, as a grid or a report does.
        t.restart();
        double suma = 0;
        for (int r = 0; r < ds.recordCount(); ++r)
            for (int c = 0; c < ds.fieldCount(); ++c) suma += ds.rowValue(r, c).isValid() ? 1 : 0;
        const double readMs = t.nsecsElapsed() / 1e6;

        std::printf("round %d: bare client %ld rows %.0f ms (%.0f rows/s) | FbQuery %ld rows %.0f ms, ratio %.2f | "
                    "dataset %d rows %.0f ms (%.0f rows/s), first packet %.1f ms, ratio %.2f | every value read "
                    "once %.0f ms (%.0f values) | peak %.0f MB\n",
                    round + 1, bare, bareMs, bare / (bareMs / 1000), viaQuery, queryMs, razon(queryMs, bareMs),
                    ds.recordCount(), dsMs, ds.recordCount() / (dsMs / 1000), firstPacketMs, razon(dsMs, bareMs),
                    readMs, suma, pico_memoria_mb());
        bestBare = std::min(bestBare, bareMs);
        bestQuery = std::min(bestQuery, queryMs);
        bestDs = std::min(bestDs, dsMs);
    }
    std::printf("best of 7: bare client %.0f ms | FbQuery %.0f ms, ratio %.2f | dataset %.0f ms, ratio %.2f | peak %.0f MB\n",
                bestBare, bestQuery, razon(bestQuery, bestBare), bestDs, razon(bestDs, bestBare), pico_memoria_mb());
    return 0;
}
