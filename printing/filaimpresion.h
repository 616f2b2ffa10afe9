#pragma once
// A print row: the values of one row of a query by column index, and the column names of the
// reading it came from, shared by all its rows. Items read a value by name (one hash lookup) or
// through a ColumnaFila, which resolves the name once per reading and then reads by index. A row
// keeps the fetched values as compact bytes in its reading's store (only the bytes used, nothing
// for a null) and converts a value when an item reads it (a layout prints a few of the rows'
// columns); it keeps only the texts converted and the values set.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include "platform/fbquery.h"
#include <atomic>
#include <memory>
#include <vector>

class FbConnection;

// The column names of one reading. A name a row sets that the query did not return is added at
// the end (the other rows read it as null).
class ColumnasFila
{
public:
    ColumnasFila();
    int indice(const QString &nombre) const { return m_indice.value(nombre, -1); }
    int agregue(const QString &nombre);
    // The next column of the reading (a name already there now reads this one).
    int siguiente(const QString &nombre);
    const QStringList &nombres() const { return m_nombres; }
    // Tells one reading from another for the resolved-index caches (never reused).
    quint64 serie() const { return m_serie; }
    // The fetched message's layout (the query's columns; none for rows made by hand).
    QVector<FbColumn> mensaje;
    // The rows keep the whole fetched message (too large for the compact copy's offsets).
    bool completas = false;
    // The most values a row of the reading has held (the room the next rows take).
    qsizetype valores_por_fila = 0;
    // Room for n bytes of a row's fetched values, kept while the reading's rows live.
    unsigned char *reserve(qsizetype n);

private:
    std::vector<std::unique_ptr<unsigned char[]>> m_bloques;
    unsigned char *m_actual = nullptr; // the free room of the last block
    qsizetype m_libre = 0;
    QHash<QString, int> m_indice; // a name returned twice: its last column
    QStringList m_nombres;
    quint64 m_serie;
};

class ColumnaFila;

class FilaImpresion
{
public:
    FilaImpresion() = default;
    // A row of values by index of the reading's names.
    FilaImpresion(std::shared_ptr<ColumnasFila> columnas, const QVariantList &valores);
    // A row of its own names (a row made by hand, a fixture).
    static FilaImpresion de(const QVariantMap &m);

    QVariant value(int i) const
    {
        if (i < 0 || i >= m_pos.size()) return {};
        const quint16 p = m_pos.at(i);
        return p ? m_valores.at(p - 1) : convierta(i);
    }
    QVariant value(const QString &nombre) const { return m_columnas ? value(m_columnas->indice(nombre)) : QVariant(); }
    QVariant value(const QString &nombre, const QVariant &si_no) const;
    bool contains(const QString &nombre) const;
    QVariant value(const ColumnaFila &c) const;
    // The value of a name, added to the reading's names when new. The reference lasts until the
    // row's next value is read or set.
    QVariant &operator[](const QString &nombre);
    QVariant &operator[](const ColumnaFila &c);
    void insert(const QString &nombre, const QVariant &v) { (*this)[nombre] = v; }
    bool isEmpty() const { return m_pos.isEmpty(); }
    const ColumnasFila *columnas() const { return m_columnas.get(); }
    // The row as name -> value (for what takes a map: the banded reports, the annexes).
    QVariantMap mapa() const;

    // Every row of a query, sharing one set of names.
    static QList<FilaImpresion> lea(FbConnection &conn, const QString &sql, const QVariantList &parametros);

private:
    QVariant &valor_en(int i);
    // The fetched value of column i (null past the fetched columns), and that value kept when
    // converting it again would cost more than keeping it.
    QVariant lectura(int i) const;
    QVariant convierta(int i) const;
    QVariant &guarde(int i, QVariant v) const;
    std::shared_ptr<ColumnasFila> m_columnas;
    // The fetched values in the reading's store: per fetched column the offset of its bytes from
    // here (0: null, or a blob read at fetch time), then the bytes.
    const unsigned char *m_datos = nullptr;
    // Per name of the reading this row has: 1 + the place of its value in m_valores, 0 when not
    // kept (a number or a date is read from its bytes each time) or not set yet.
    mutable QList<quint16> m_pos;
    mutable QVariantList m_valores;
};

// A column of the print rows read by index: the name is looked up on the first row of each
// reading and its index kept until a row of another reading comes.
class ColumnaFila
{
public:
    explicit ColumnaFila(QString nombre = {}) : m_nombre(std::move(nombre)) {}
    ColumnaFila(const ColumnaFila &o) : m_nombre(o.m_nombre) {}
    ColumnaFila &operator=(const ColumnaFila &o)
    {
        m_nombre = o.m_nombre;
        m_cache.store(0, std::memory_order_relaxed);
        return *this;
    }
    const QString &nombre() const { return m_nombre; }
    // Its index in the row's reading, -1 when the reading has no such name.
    int indice(const FilaImpresion &f) const;
    QVariant de(const FilaImpresion &f) const { return f.value(indice(f)); }

private:
    QString m_nombre;
    // The reading's serial number (upper 44 bits) and index + 1 (lower 20 bits); 0: none yet.
    mutable std::atomic<quint64> m_cache{0};
};

inline QVariant FilaImpresion::value(const ColumnaFila &c) const
{
    return value(c.indice(*this));
}
