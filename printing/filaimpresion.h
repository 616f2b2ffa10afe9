#pragma once
// A print row: the values of one row of a query by column index, and the column names of the
// reading it came from, shared by all its rows. Items read a value by name (one hash lookup) or
// through a ColumnaFila, which resolves the name once per reading and then reads by index. A row
// keeps the fetched message and converts a value the first time it is read (a layout prints a
// few of the rows' columns).

#include <QBitArray>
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

private:
    QHash<QString, int> m_indice; // a name returned twice: its last column
    QStringList m_nombres;
    quint64 m_serie;
};

class ColumnaFila;

class FilaImpresion
{
public:
    FilaImpresion() = default;
    FilaImpresion(std::shared_ptr<ColumnasFila> columnas, QVariantList valores)
        : m_columnas(std::move(columnas)), m_valores(std::move(valores)) {}
    // A row of its own names (a row made by hand, a fixture).
    static FilaImpresion de(const QVariantMap &m);

    QVariant value(int i) const
    {
        if (i < 0 || i >= m_valores.size()) return {};
        if (i < m_pendientes.size() && m_pendientes.testBit(i)) convierta(i);
        return m_valores.at(i);
    }
    QVariant value(const QString &nombre) const { return m_columnas ? value(m_columnas->indice(nombre)) : QVariant(); }
    QVariant value(const QString &nombre, const QVariant &si_no) const;
    bool contains(const QString &nombre) const;
    QVariant value(const ColumnaFila &c) const;
    // The value of a name, added to the reading's names when new.
    QVariant &operator[](const QString &nombre);
    QVariant &operator[](const ColumnaFila &c);
    void insert(const QString &nombre, const QVariant &v) { (*this)[nombre] = v; }
    bool isEmpty() const { return m_valores.isEmpty(); }
    const ColumnasFila *columnas() const { return m_columnas.get(); }
    // The row as name -> value (for what takes a map: the banded reports, the annexes).
    QVariantMap mapa() const;

    // Every row of a query, sharing one set of names.
    static QList<FilaImpresion> lea(FbConnection &conn, const QString &sql, const QVariantList &parametros);

private:
    QVariant &valor_en(int i);
    void convierta(int i) const;
    std::shared_ptr<ColumnasFila> m_columnas;
    mutable QVariantList m_valores;
    QByteArray m_mensaje;              // the fetched message, while values are still in it
    mutable QBitArray m_pendientes;    // the values not converted yet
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
