#pragma once
// What the readers of the neutral documents share: a print-data row read by column (the readers
// are the only places that name the print columns) and the date and time of a database value.

#include "einvoice/compositoresfe.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVariantMap>

namespace ComposicionFE::Lectura {

struct Fila
{
    const QVariantMap &m;
    QVariant v(const char *c) const { return m.value(QLatin1String(c)); }
    bool tiene(const char *c) const { return m.contains(QLatin1String(c)); }
    double n(const char *c) const { return numero(v(c)); }
    QString t(const char *c) const { return texto(v(c)); }
    // Trimmed text.
    QString d(const char *c) const { return t(c).trimmed(); }
    // "text": the stored value in plain notation.
    QString x(const char *c) const { return texto(n(c)); }
};

inline QDate fecha_de(const QVariant &v)
{
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}
inline QTime hora_de(const QVariant &v)
{
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().time() : v.toTime();
}

} // namespace ComposicionFE::Lectura

namespace ComposicionFE {
struct TotalesFE;
// The detail lines' consumption tax summed by article and the bag article's quantity, of an
// invoice or of a return (TotalesFE::consumo_articulos, cantidad_bolsas).
void lea_consumo_detalle(TotalesFE &t, qlonglong id, bool devolucion);
} // namespace ComposicionFE
