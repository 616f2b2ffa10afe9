#pragma once
// "Aprobar movimientos": marks as reviewed every voucher of one type in a date range, narrowed by
// prefix ("..." all), number range and range of third parties on either book.

#include <QString>
#include <QStringList>
#include <functional>

class Tokmov
{
public:
    struct Rango
    {
        QString tipo, prefijo, desde, hasta, numero_desde, numero_hasta, tercero_desde, tercero_hasta;
    };
    // Prefixes of the type for the choice, "..." added when the type has none of that name.
    static QStringList prefijos(const QString &tipo);
    // The vouchers the range selects (bound parameters throughout).
    static QString sql(const Rango &r, QVariantList &params);
    // Fills the missing end of a range from the other; false with the message when a date is empty.
    static bool complete(Rango &r);
    // Marks the selected vouchers not yet reviewed; `avance` gets each of the 100 steps of a run of
    // 100 vouchers or more. The number of vouchers marked, -1 when stopped.
    static int apruebe(Rango r, const std::function<void(int)> &avance = {});
};
