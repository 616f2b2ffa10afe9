#pragma once
// The bare client's side of the benchmarks: rows of a table read back as the client's messages,
// changed in place and inserted again with one prepare per table, one execute per row and one
// transaction, so the same triggers write the same rows as the program did.

#include "platform/fbconnection.h"

#include <firebird/Interface.h>
#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <vector>

namespace crudo {
using namespace Firebird;

// The rows of one table of a saved document as the client's messages, ready to be inserted again.
struct FilasCrudas
{
    QString tabla;
    QStringList columnas;
    IMessageMetadata *meta = nullptr;
    std::vector<std::vector<unsigned char>> filas;
};

inline FilasCrudas lea_filas(FbConnection &c, const QString &tabla, const QString &condicion)
{
    FilasCrudas f;
    f.tabla = tabla;
    for (const auto &r : c.select(QStringLiteral("SELECT TRIM(R.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON "
                                                 "F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = ? AND "
                                                 "F.RDB$COMPUTED_BLR IS NULL ORDER BY R.RDB$FIELD_POSITION"),
                                  {tabla}))
        f.columnas << r[0].toString();
    ThrowStatusWrapper st(fb_get_master_interface()->getStatus());
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version};
    ITransaction *tra = c.attachment()->startTransaction(&st, sizeof tpb, tpb);
    const QByteArray sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(f.columnas.join(QLatin1Char(',')), tabla, condicion).toLatin1();
    IStatement *stmt = c.attachment()->prepare(&st, tra, 0, sql.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
    f.meta = stmt->getOutputMetadata(&st);
    std::vector<unsigned char> buf(f.meta->getMessageLength(&st));
    IResultSet *rs = stmt->openCursor(&st, tra, nullptr, nullptr, f.meta, 0);
    while (rs->fetchNext(&st, buf.data()) == IStatus::RESULT_OK) f.filas.push_back(buf);
    rs->close(&st);
    stmt->free(&st);
    tra->commit(&st);
    st.dispose();
    return f;
}

// Writes an integer or a text into column k of every row.
inline void cambie(FilasCrudas &f, const QString &columna, const QByteArray &valor)
{
    ThrowStatusWrapper st(fb_get_master_interface()->getStatus());
    const unsigned k = unsigned(f.columnas.indexOf(columna));
    const unsigned tipo = f.meta->getType(&st, k) & ~1u, off = f.meta->getOffset(&st, k), largo = f.meta->getLength(&st, k);
    for (auto &m : f.filas) {
        unsigned char *p = m.data() + off;
        *reinterpret_cast<short *>(m.data() + f.meta->getNullOffset(&st, k)) = 0;
        if (tipo == SQL_LONG) { const ISC_LONG v = valor.toInt(); std::memcpy(p, &v, sizeof v); }
        else if (tipo == SQL_INT64) { const ISC_INT64 v = valor.toLongLong(); std::memcpy(p, &v, sizeof v); }
        else if (tipo == SQL_VARYING) {
            const unsigned short n = std::min<unsigned short>(largo, valor.size());
            std::memcpy(p, &n, 2);
            std::memcpy(p + 2, valor.constData(), n);
        } else if (tipo == SQL_TEXT) {
            std::memset(p, ' ', largo);
            std::memcpy(p, valor.constData(), std::min<unsigned>(largo, valor.size()));
        }
    }
    st.dispose();
}

// The bare client's insert of the rows: one prepare per table, one execute per row, one
// transaction. Returns milliseconds.
inline double inserte_crudo(FbConnection &c, const std::vector<FilasCrudas *> &tablas)
{
    QElapsedTimer t;
    t.start();
    ThrowStatusWrapper st(fb_get_master_interface()->getStatus());
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                 isc_tpb_wait};
    ITransaction *tra = c.attachment()->startTransaction(&st, sizeof tpb, tpb);
    for (FilasCrudas *f : tablas) {
        QStringList marcas;
        for (int i = 0; i < f->columnas.size(); ++i) marcas << QStringLiteral("?");
        const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(f->tabla, f->columnas.join(QLatin1Char(',')), marcas.join(QLatin1Char(',')))
                                   .toLatin1();
        IStatement *stmt = c.attachment()->prepare(&st, tra, 0, sql.constData(), 3, 0);
        for (auto &m : f->filas) stmt->execute(&st, tra, f->meta, m.data(), nullptr, nullptr);
        stmt->free(&st);
    }
    tra->commit(&st);
    st.dispose();
    return t.nsecsElapsed() / 1e6;
}

// The rows of one document's table.
inline FilasCrudas lea_filas(FbConnection &c, const QString &tabla, const QString &col_id, int id)
{
    return lea_filas(c, tabla, QStringLiteral("%1 = %2").arg(col_id).arg(id));
}
} // namespace crudo
