#include "printing/filaimpresion.h"

#include "platform/fbconnection.h"
#include "platform/fbquery.h"

#include <algorithm>
#include <cstring>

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

unsigned char *ColumnasFila::reserve(qsizetype n)
{
    // Blocks of 64 KB shared by the rows of a reading; a row larger gets one of its own.
    constexpr qsizetype bloque = 64 * 1024;
    if (n > bloque) {
        m_bloques.push_back(std::make_unique_for_overwrite<unsigned char[]>(size_t(n)));
        return m_bloques.back().get();
    }
    if (n > m_libre) {
        m_bloques.push_back(std::make_unique_for_overwrite<unsigned char[]>(size_t(bloque)));
        m_actual = m_bloques.back().get();
        m_libre = bloque;
    }
    unsigned char *p = m_actual;
    m_actual += n;
    m_libre -= n;
    return p;
}

FilaImpresion::FilaImpresion(std::shared_ptr<ColumnasFila> columnas, const QVariantList &valores)
    : m_columnas(std::move(columnas)), m_valores(valores)
{
    m_pos.resize(m_valores.size());
    for (qsizetype i = 0; i < m_pos.size(); ++i) m_pos[i] = quint16(i + 1);
}

FilaImpresion FilaImpresion::de(const QVariantMap &m)
{
    auto columnas = std::make_shared<ColumnasFila>();
    QVariantList valores;
    for (auto it = m.cbegin(); it != m.cend(); ++it) {
        columnas->agregue(it.key());
        valores << it.value();
    }
    return FilaImpresion(std::move(columnas), valores);
}

QVariant FilaImpresion::value(const QString &nombre, const QVariant &si_no) const
{
    return contains(nombre) ? value(nombre) : si_no;
}

bool FilaImpresion::contains(const QString &nombre) const
{
    if (!m_columnas) return false;
    const int i = m_columnas->indice(nombre);
    return i >= 0 && i < m_pos.size();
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
    // A row short of its reading's names takes them all at once (the rows after the first that
    // sets a new name).
    if (m_pos.size() <= i) m_pos.resize(std::max<qsizetype>(i + 1, m_columnas->nombres().size()));
    const quint16 p = m_pos.at(i);
    if (p) return m_valores[p - 1];
    return guarde(i, lectura(i));
}

QVariant &FilaImpresion::guarde(int i, QVariant v) const
{
    // A row that outgrows its room takes at once what the reading's fullest row so far needed.
    if (m_valores.size() == m_valores.capacity())
        m_valores.reserve(std::max<qsizetype>(2 * m_valores.size(), m_columnas->valores_por_fila + 1));
    m_valores.append(std::move(v));
    m_columnas->valores_por_fila = std::max(m_columnas->valores_por_fila, m_valores.size());
    m_pos[i] = quint16(m_valores.size());
    return m_valores.last();
}

QVariantMap FilaImpresion::mapa() const
{
    QVariantMap m;
    if (!m_columnas) return m;
    const QStringList &n = m_columnas->nombres();
    for (int i = 0; i < n.size(); ++i)
        if (m_columnas->indice(n.at(i)) == i && i < m_pos.size()) m.insert(n.at(i), value(i));
    return m;
}

namespace {
// Room each fetched row keeps for the values and names a print reads or adds without regrowing.
constexpr qsizetype reserva = 32;

// A fetched column as the rows' copy reads it.
struct ColumnaLeida
{
    unsigned offset, nullOffset, largo;
    bool nullable, varia, blob;
};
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
    const unsigned largo = q.messageLength();
    // A row keeps 16-bit offsets; a message too large for them is kept whole.
    columnas->completas = qsizetype(largo) + 2 * qsizetype(n) >= 0xFFFF;
    std::vector<ColumnaLeida> leidas;
    leidas.reserve(size_t(n));
    QList<int> blobs;
    for (int i = 0; i < n; ++i) {
        const FbColumn &c = columnas->mensaje.at(i);
        leidas.push_back({c.offset, c.nullOffset, c.length, c.nullable, c.varying(), c.blob()});
        if (c.blob()) blobs << i;
    }
    // Each row is fetched into one message, which stays in the cache, and copied from it into the
    // reading's store: the offsets, then the bytes of each value that is not null.
    struct UltimoBlob
    {
        bool leido = false;
        unsigned char id[8];
        QVariant valor;
    };
    std::vector<UltimoBlob> ultimos(size_t(blobs.size()));
    std::vector<unsigned char> mensaje(largo), copia(columnas->completas ? 0 : largo + 2 * size_t(n));
    const unsigned char *msg = mensaje.data();
    while (q.fetchMessage(mensaje.data())) {
        FilaImpresion f;
        f.m_columnas = columnas;
        f.m_pos.reserve(n + reserva);
        f.m_pos.resize(n);
        f.m_valores.reserve(std::max(blobs.size() + reserva, columnas->valores_por_fila));
        if (columnas->completas) {
            unsigned char *datos = columnas->reserve(largo);
            std::memcpy(datos, msg, largo);
            f.m_datos = datos;
        } else {
            unsigned char *d = copia.data();
            qsizetype en = 2 * qsizetype(n);
            for (int i = 0; i < n; ++i) {
                const ColumnaLeida &c = leidas[size_t(i)];
                quint16 off = 0;
                if (!c.blob && !(c.nullable && *reinterpret_cast<const short *>(msg + c.nullOffset))) {
                    unsigned t = c.largo;
                    if (c.varia) {
                        quint16 l;
                        std::memcpy(&l, msg + c.offset, sizeof l);
                        t = 2u + std::min<unsigned>(l, c.largo);
                    }
                    std::memcpy(d + en, msg + c.offset, t);
                    off = quint16(en);
                    en += t;
                }
                std::memcpy(d + 2 * qsizetype(i), &off, sizeof off);
            }
            unsigned char *datos = columnas->reserve(en);
            std::memcpy(datos, d, size_t(en));
            f.m_datos = datos;
        }
        // A blob is read while the statement's transaction lives; rows that bring the same blob
        // (a header's text on every line) share the value read for the first.
        for (qsizetype k = 0; k < blobs.size(); ++k) {
            const int i = blobs.at(k);
            const FbColumn &c = columnas->mensaje.at(i);
            const bool nulo = c.nullable && *reinterpret_cast<const short *>(msg + c.nullOffset);
            UltimoBlob &u = ultimos[size_t(k)];
            if (!nulo && u.leido && std::memcmp(u.id, msg + c.offset, sizeof u.id) == 0) {
                f.guarde(i, u.valor);
                continue;
            }
            f.guarde(i, q.messageValue(i, msg));
            u.leido = !nulo;
            if (u.leido) {
                std::memcpy(u.id, msg + c.offset, sizeof u.id);
                u.valor = f.m_valores.last();
            }
        }
        out << std::move(f);
    }
    q.close();
    return out;
}

QVariant FilaImpresion::lectura(int i) const
{
    const QVector<FbColumn> &cols = m_columnas->mensaje;
    if (!m_datos || i >= cols.size()) return {};
    const FbColumn &c = cols.at(i);
    if (m_columnas->completas) {
        if (c.nullable && *reinterpret_cast<const short *>(m_datos + c.nullOffset)) return {};
        return fbScalarAt(c, m_datos + c.offset);
    }
    quint16 off;
    std::memcpy(&off, m_datos + 2 * qsizetype(i), sizeof off);
    return off ? fbScalarAt(c, m_datos + off) : QVariant();
}

QVariant FilaImpresion::convierta(int i) const
{
    QVariant v = lectura(i);
    // Texts are kept once converted; a null, a number or a date is read again from its bytes.
    switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QDateTime: return guarde(i, std::move(v));
    default: return v;
    }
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
