// Baselines of the start-up benchmark: a program that links only the Firebird client, attaches
// to the company database and reads the configuration rows, as the program's start-up does
// first. Built a second time with VENTANA_QT, it then also starts Qt Widgets, attaches the
// general database too (GENERAL) and shows a maximised main window with a menu bar of 12 menus
// of 25 items until the window system shows it: the floor of a Qt program that opens such a
// window on both databases. Usage: arranque_base DATABASE USER PASSWORD [GENERAL]

#include <firebird/Interface.h>
#include <cstdio>
#include <cstring>
#include <vector>

#ifdef VENTANA_QT
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>
#include "platform/fbstatus_p.h"
#endif

using namespace Firebird;

int main(int argc, char **argv)
{
    if (argc < 4) return 2;
#ifdef VENTANA_QT
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int n = 1;
    QApplication app(n, argv);
    // Qt's start leaves the vector registers' upper halves in use; the program clears them before
    // its client calls, and so does its floor.
    fbCleanVectorState();
#endif
    IMaster *master = fb_get_master_interface();
    ThrowStatusWrapper st(master->getStatus());
    try {
        IXpbBuilder *dpb = master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, argv[2]);
        dpb->insertString(&st, isc_dpb_password, argv[3]);
        dpb->insertString(&st, isc_dpb_lc_ctype, "ISO8859_1");
        dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
        IProvider *prov = master->getDispatcher();
        IAttachment *att = prov->attachDatabase(&st, argv[1], dpb->getBufferLength(&st), dpb->getBuffer(&st));
        IAttachment *general = argc > 4 ? prov->attachDatabase(&st, argv[4], dpb->getBufferLength(&st), dpb->getBuffer(&st))
                                        : nullptr;
        const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                     isc_tpb_wait};
        ITransaction *tra = att->startTransaction(&st, sizeof tpb, tpb);
        IStatement *stmt = att->prepare(&st, tra, 0,
                                        "SELECT CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD, CONF_VALOR FROM CONFIGURACION",
                                        3, IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata *out = stmt->getOutputMetadata(&st);
        std::vector<unsigned char> buf(out->getMessageLength(&st));
        IResultSet *rs = stmt->openCursor(&st, tra, nullptr, nullptr, out, 0);
        long rows = 0;
        while (rs->fetchNext(&st, buf.data()) == IStatus::RESULT_OK) ++rows;
        rs->close(&st);
        out->release();
        stmt->free(&st);
        tra->commit(&st);
        if (general) {
            // The users' rows, as the program reads its user there.
            ITransaction *g = general->startTransaction(&st, sizeof tpb, tpb);
            IStatement *u = general->prepare(&st, g, 0, "SELECT USUA_COD, USUA_NOMBRE, USUA_ADMIN FROM USUARIO", 3,
                                             IStatement::PREPARE_PREFETCH_METADATA);
            IMessageMetadata *um = u->getOutputMetadata(&st);
            std::vector<unsigned char> ub(um->getMessageLength(&st));
            IResultSet *ur = u->openCursor(&st, g, nullptr, nullptr, um, 0);
            while (ur->fetchNext(&st, ub.data()) == IStatus::RESULT_OK) ++rows;
            ur->close(&st);
            um->release();
            u->free(&st);
            g->commit(&st);
            general->detach(&st);
        }
        att->detach(&st);
        prov->release();
        dpb->dispose();
        std::printf("%ld\n", rows);
    } catch (const FbException &e) {
        char text[512];
        master->getUtilInterface()->formatStatus(text, sizeof text, e.getStatus());
        std::fprintf(stderr, "%s\n", text);
        return 1;
    }
    st.dispose();
#ifdef VENTANA_QT
    QMainWindow ventana;
    for (int m = 0; m < 12; ++m) {
        QMenu *menu = ventana.menuBar()->addMenu(QStringLiteral("&Menú %1").arg(m + 1));
        for (int a = 0; a < 25; ++a) menu->addAction(QStringLiteral("Opción %1 del menú %2...").arg(a + 1).arg(m + 1));
    }
    ventana.showMaximized();
    QTimer listo;
    QObject::connect(&listo, &QTimer::timeout, [&] {
        if (ventana.windowHandle() && ventana.windowHandle()->isExposed()) app.quit();
    });
    listo.start(1);
    return app.exec();
#else
    return 0;
#endif
}
