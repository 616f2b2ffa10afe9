#include "printing/filaimpresion.h"

#include "platform/fbconnection.h"
#include "platform/fbquery.h"

#include <algorithm>

namespace {
std::atomic<quint64> series{0};
constexpr int bitsIndice = 20;
constexpr quint64 mascaraIndice = (quint64(1) << bitsIndice) - 1;
} // namespace

ColumnasFila::ColumnasFila() : m_serie(series.fetch_add(1, std::memory_order_relaxed) + 1) {}

int ColumnasFila::agregue(const QString &nombre)
{
    const int i = indice(nombre);
    return i >= 0 ? i : siguiente(nombre);
}

int ColumnasFila::siguiente(const QString &nombre)
{
    m_nombres << nombre;
    m_indice.insert(nombre, int(m_nombres.size()) - 1);
    return int(m_nombres.size()) - 1;
}

FilaImpresion FilaImpresion::de(const QVariantMap &m)
{
    auto columnas = std::make_shared<ColumnasFila>();
    QVariantList valores;
    for (auto it = m.cbegin(); it != m.cend(); ++it) {
        columnas->agregue(it.key());
        valores << it.value();
    }
    return FilaImpresion(std::move(columnas), std::move(valores));
}

QVariant FilaImpresion::value(const QString &nombre, const QVariant &si_no) const
{
    return contains(nombre) ? value(nombre) : si_no;
}

bool FilaImpresion::contains(const QString &nombre) const
{
    if (!m_columnas) return false;
    const int i = m_columnas->indice(nombre);
    return i >= 0 && i < m_valores.size();
}

QVariant &FilaImpresion::operator[](const QString &nombre)
{
    if (!m_columnas) m_columnas = std::make_shared<ColumnasFila>();
    return valor_en(m_columnas->agregue(nombre));
}

QVariant &FilaImpresion::operator[](const ColumnaFila &c)
{
    const int i = c.indice(*this);
    return i < 0 ? (*this)[c.nombre()] : valor_en(i);
}

QVariant &FilaImpresion::valor_en(int i)
{
    if (i < m_pendientes.size()) m_pendientes.clearBit(i);
    // A row short of its reading's names takes them all at once (the rows after the first that
    // sets a new name).
    if (m_valores.size() <= i) m_valores.resize(std::max<qsizetype>(i + 1, m_columnas->nombres().size()));
    return m_valores[i];
}

QVariantMap FilaImpresion::mapa() const
{
    QVariantMap m;
    if (!m_columnas) return m;
    const QStringList &n = m_columnas->nombres();
    for (int i = 0; i < n.size(); ++i)
        if (m_columnas->indice(n.at(i)) == i && i < m_valores.size()) m.insert(n.at(i), value(i));
    return m;
}

namespace {
// Room each fetched row keeps for the values a print adds to it (totals, derived amounts).
constexpr qsizetype reserva_calculadas = 32;
} // namespace

QList<FilaImpresion> FilaImpresion::lea(FbConnection &conn, const QString &sql, const QVariantList &parametros)
{
    FbQuery q(conn);
    q.prepare(sql);
    q.bindAll(parametros);
    q.open();
    auto columnas = std::make_shared<ColumnasFila>();
    // A name the statement returns twice reads its last column, as a map keyed by name would.
    for (int i = 0; i < q.columnCount(); ++i) columnas->siguiente(q.column(i).name);
    QList<FilaImpresion> out;
    columnas->mensaje = q.columns();
    const int n = q.columnCount();
    QList<int> blobs;
    for (int i = 0; i < n; ++i)
        if (q.column(i).blob()) blobs << i;
    const int largo = int(q.messageLength());
    for (;;) {
        // Each row fetches into its own message, kept as it is (no copy of the message a row).
        QByteArray msg(largo, Qt::Uninitialized);
        if (!q.fetchMessage(reinterpret_cast<unsigned char *>(msg.data()))) break;
        QVariantList valores;
        valores.reserve(n + reserva_calculadas); // the values a print computes per row, without regrowing
        valores.resize(n);
        FilaImpresion f(columnas, std::move(valores));
        f.m_pendientes = QBitArray(n, true);
        // A blob is read while the statement's transaction lives.
        for (int i : blobs) {
            f.m_valores[i] = q.messageValue(i, reinterpret_cast<const unsigned char *>(msg.constData()));
            f.m_pendientes.clearBit(i);
        }
        f.m_mensaje = std::move(msg);
        out << std::move(f);
    }
    q.close();
    return out;
}

void FilaImpresion::convierta(int i) const
{
    m_valores[i] = fbMessageScalar(m_columnas->mensaje.at(i), reinterpret_cast<const unsigned char *>(m_mensaje.constData()));
    m_pendientes.clearBit(i);
}

int ColumnaFila::indice(const FilaImpresion &f) const
{
    const ColumnasFila *c = f.columnas();
    if (!c) return -1;
    quint64 k = m_cache.load(std::memory_order_relaxed);
    // A name not found is looked up again: a row may set it later.
    if ((k >> bitsIndice) != c->serie() || (k & mascaraIndice) == 0) {
        k = (c->serie() << bitsIndice) | quint64(c->indice(m_nombre) + 1);
        m_cache.store(k, std::memory_order_relaxed);
    }
    return int(k & mascaraIndice) - 1;
}
