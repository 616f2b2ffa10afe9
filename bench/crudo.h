#pragma once
// The bare client's side of the benchmarks: rows of a table read back as the client's messages,
// changed in place and inserted again with one prepare per table, one execute per row and one
// transaction, so the same triggers write the same rows as the program did; and the cursors a
// path of the program opened, recorded from the data-access layer and replayed. Like the
// data-access layer, the bare client clears the vector registers' upper halves before its client
// calls (fbCleanVectorState), so neither side pays the engine's penalty for them.

#include "platform/fbconnection.h"
#include "platform/fbobservador.h"
#include "platform/fbstatus_p.h"

#include <firebird/Interface.h>
#include <QElapsedTimer>
#include <QHash>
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

// A read-committed write transaction on the bare client, as the baselines' inserts use.
inline ITransaction *transaccion_escritura(FbConnection &c, ThrowStatusWrapper &st)
{
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                 isc_tpb_wait};
    fbCleanVectorState();
    return c.attachment()->startTransaction(&st, sizeof tpb, tpb);
}

// The bare client's insert of the rows: one prepare per table, one execute per row, one
// transaction. Returns milliseconds.
inline double inserte_crudo(FbConnection &c, const std::vector<FilasCrudas *> &tablas)
{
    QElapsedTimer t;
    t.start();
    ThrowStatusWrapper st(fb_get_master_interface()->getStatus());
    ITransaction *tra = transaccion_escritura(c, st);
    for (FilasCrudas *f : tablas) {
        QStringList marcas;
        for (int i = 0; i < f->columnas.size(); ++i) marcas << QStringLiteral("?");
        const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(f->tabla, f->columnas.join(QLatin1Char(',')), marcas.join(QLatin1Char(',')))
                                   .toLatin1();
        fbCleanVectorState();
        IStatement *stmt = c.attachment()->prepare(&st, tra, 0, sql.constData(), 3, 0);
        for (auto &m : f->filas) stmt->execute(&st, tra, f->meta, m.data(), nullptr, nullptr);
        stmt->free(&st);
    }
    tra->commit(&st);
    st.dispose();
    return t.nsecsElapsed() / 1e6;
}

// A cursor as the data-access layer opened it: its text, input layout and input message.
struct Cursor
{
    QByteArray sql;
    IMessageMetadata *entrada = nullptr;
    std::vector<unsigned char> mensaje;
};

// An observer for fbObserveCursores that keeps every cursor opened at the end of `*destino`
// (the pointer may be moved between the path's parts).
inline FbObservadorCursor grabador(std::vector<Cursor> **destino)
{
    return [destino](const QByteArray &sql, IMessageMetadata *entrada, const std::vector<unsigned char> &m) {
        if (entrada) entrada->addRef();
        (*destino)->push_back({sql, entrada, m});
    };
}

// Recorded cursors run through the bare client: each statement prepared the first time it comes,
// every row fetched.
class Reproduccion
{
public:
    explicit Reproduccion(IAttachment *att) : m_att(att), m_st(fb_get_master_interface()->getStatus()) {}
    ~Reproduccion()
    {
        for (IStatement *s : std::as_const(m_preparadas)) s->free(&m_st);
        m_st.dispose();
    }
    Reproduccion(const Reproduccion &) = delete;
    Reproduccion &operator=(const Reproduccion &) = delete;

    ITransaction *inicie()
    {
        static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                                            isc_tpb_wait};
        fbCleanVectorState();
        return m_att->startTransaction(&m_st, sizeof tpb, tpb);
    }
    void termine(ITransaction *tra) { tra->commit(&m_st); }
    // The rows the cursors gave.
    long abra(const std::vector<Cursor> &cursores, ITransaction *tra)
    {
        long filas = 0;
        for (const Cursor &s : cursores) {
            IStatement *stmt = m_preparadas.value(s.sql);
            if (!stmt) {
                fbCleanVectorState();
                stmt = m_att->prepare(&m_st, tra, 0, s.sql.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
                m_preparadas.insert(s.sql, stmt);
                IMessageMetadata *out = stmt->getOutputMetadata(&m_st);
                m_salidas.insert(s.sql, std::vector<unsigned char>(out->getMessageLength(&m_st)));
                out->release();
            }
            std::vector<unsigned char> &buf = m_salidas[s.sql];
            fbCleanVectorState(); // after the lookups by text
            IResultSet *rs = stmt->openCursor(&m_st, tra, s.entrada,
                                              s.entrada ? const_cast<unsigned char *>(s.mensaje.data()) : nullptr, nullptr, 0);
            while (rs->fetchNext(&m_st, buf.data()) == IStatus::RESULT_OK) ++filas;
            rs->close(&m_st);
        }
        return filas;
    }

private:
    IAttachment *m_att;
    ThrowStatusWrapper m_st;
    QHash<QByteArray, IStatement *> m_preparadas;
    QHash<QByteArray, std::vector<unsigned char>> m_salidas;
};

// The rows of several tables inserted line by line, as a program that reads one line at a time
// writes them: for line i, first `consulta` run with the text of column `clave` of the first
// table's row i (the line's own check, a cursor of one parameter), then row i of every table that
// has one; each statement prepared once, one transaction. The tables' rows must be in the same
// order (row i of each belongs to line i). Returns milliseconds.
inline double inserte_por_linea(FbConnection &c, const std::vector<FilasCrudas *> &tablas, const QByteArray &consulta,
                                const QString &clave)
{
    QElapsedTimer t;
    t.start();
    ThrowStatusWrapper st(fb_get_master_interface()->getStatus());
    ITransaction *tra = transaccion_escritura(c, st);
    IStatement *chequeo = c.attachment()->prepare(&st, tra, 0, consulta.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata *entrada = chequeo->getInputMetadata(&st), *salida = chequeo->getOutputMetadata(&st);
    std::vector<unsigned char> in(entrada->getMessageLength(&st)), out(salida->getMessageLength(&st));
    FilasCrudas *primera = tablas.front();
    const unsigned k = unsigned(primera->columnas.indexOf(clave));
    const unsigned desde = primera->meta->getOffset(&st, k), largo = primera->meta->getLength(&st, k);
    std::vector<IStatement *> inserciones;
    for (FilasCrudas *f : tablas) {
        QStringList marcas;
        for (int i = 0; i < f->columnas.size(); ++i) marcas << QStringLiteral("?");
        const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(f->tabla, f->columnas.join(QLatin1Char(',')), marcas.join(QLatin1Char(',')))
                                   .toLatin1();
        inserciones.push_back(c.attachment()->prepare(&st, tra, 0, sql.constData(), 3, 0));
    }
    for (size_t i = 0; i < primera->filas.size(); ++i) {
        // The key column's value (a VARCHAR: length and text) as the check's one parameter.
        std::memcpy(in.data() + entrada->getOffset(&st, 0), primera->filas[i].data() + desde,
                    std::min<unsigned>(largo, entrada->getLength(&st, 0)) + 2);
        *reinterpret_cast<short *>(in.data() + entrada->getNullOffset(&st, 0)) = 0;
        IResultSet *rs = chequeo->openCursor(&st, tra, entrada, in.data(), salida, 0);
        while (rs->fetchNext(&st, out.data()) == IStatus::RESULT_OK) {
        }
        rs->close(&st);
        for (size_t n = 0; n < tablas.size(); ++n)
            if (i < tablas[n]->filas.size())
                inserciones[n]->execute(&st, tra, tablas[n]->meta, tablas[n]->filas[i].data(), nullptr, nullptr);
    }
    for (IStatement *s : inserciones) s->free(&st);
    entrada->release();
    salida->release();
    chequeo->free(&st);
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
