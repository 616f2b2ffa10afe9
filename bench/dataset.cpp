// Fetch speed of the data-access layer: a buffered dataset over 100,000 articles against the
// client library's bare fetch. Usage: bench/dataset [LOCATION] (default: a fresh temporary
// demo installation made with --articles 100000).

#include "db/schema.h"
#include "platform/clientdataset.h"
#include "platform/fbconnection.h"
#include "platform/fbenvironment.h"
#include "platform/fbquery.h"

#include <firebird/Interface.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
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

    for (int round = 0; round < 3; ++round) {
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

        std::printf("round %d: bare client %ld rows %.0f ms (%.0f rows/s) | FbQuery %ld rows %.0f ms | "
                    "dataset %d rows %.0f ms (%.0f rows/s), first packet %.1f ms\n",
                    round + 1, bare, bareMs, bare / (bareMs / 1000), viaQuery, queryMs, ds.recordCount(), dsMs,
                    ds.recordCount() / (dsMs / 1000), firstPacketMs);
    }
    return 0;
}
