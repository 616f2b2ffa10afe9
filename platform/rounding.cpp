#include "platform/rounding.h"

#include <cmath>

namespace {
// Rounds |value| to `decimals` decimals (negative: tens, hundreds ...). The result is the kept
// digits and the count of them before the decimal point (which may exceed the digits: zeros
// follow). negative tells Half::Up which way the half of a negative value goes.
void roundDigits(double value, int decimals, Rounding::Half half, QString &kept, int &intDigits)
{
    const double a = std::fabs(value);
    // d.dddddddddddddde±XX: 15 significant digits and the exponent.
    const QString e = QString::number(a, 'e', 14);
    const int ePos = int(e.indexOf(QLatin1Char('e')));
    QString all = e.left(ePos);
    all.remove(QLatin1Char('.'));
    intDigits = e.mid(ePos + 1).toInt() + 1;
    if (a == 0.0) {
        kept.clear();
        intDigits = 0;
        return;
    }
    const int k = intDigits + decimals; // significant digits kept
    if (k >= all.size()) {
        kept = all;
        return;
    }
    if (k < 0) {
        kept.clear();
        return;
    }
    kept = all.left(k);
    const QChar next = all.at(k);
    bool exactHalf = next == QLatin1Char('5');
    for (int i = k + 1; exactHalf && i < all.size(); ++i)
        if (all.at(i) != QLatin1Char('0')) exactHalf = false;
    bool up;
    if (!exactHalf) {
        up = next >= QLatin1Char('5');
    } else {
        switch (half) {
        case Rounding::Half::AwayFromZero: up = true; break;
        case Rounding::Half::Up: up = value > 0; break;
        case Rounding::Half::Even:
        default: up = !kept.isEmpty() && kept.back().digitValue() % 2 == 1; break;
        }
    }
    if (up) {
        int i = int(kept.size()) - 1;
        while (i >= 0 && kept[i] == QLatin1Char('9')) kept[i--] = QLatin1Char('0');
        if (i >= 0) {
            kept[i] = QChar(kept[i].unicode() + 1);
        } else {
            kept.prepend(QLatin1Char('1'));
            ++intDigits;
        }
    }
}

// Plain text of the kept digits with `decimals` (>= 0) decimals.
QString text(const QString &kept, int intDigits, int decimals)
{
    QString ip, fp;
    if (intDigits <= 0) {
        ip = QStringLiteral("0");
        fp = QString(-intDigits, QLatin1Char('0')) + kept;
    } else if (intDigits >= kept.size()) {
        ip = kept + QString(intDigits - kept.size(), QLatin1Char('0'));
    } else {
        ip = kept.left(intDigits);
        fp = kept.mid(intDigits);
    }
    if (fp.size() < decimals) fp += QString(decimals - fp.size(), QLatin1Char('0'));
    fp.truncate(decimals);
    while (ip.size() > 1 && ip.startsWith(QLatin1Char('0'))) ip.remove(0, 1);
    if (ip.isEmpty()) ip = QStringLiteral("0");
    return decimals > 0 ? ip + QLatin1Char('.') + fp : ip;
}

bool isZero(const QString &r)
{
    for (QChar c : r)
        if (c.isDigit() && c != QLatin1Char('0')) return false;
    return true;
}
} // namespace

double Rounding::round(double value, int decimals, Half half)
{
    if (!std::isfinite(value)) return value;
    // A value already at the decimals (a column read from the database, a sum of such) of at
    // most 15 digits: its 15 significant digits are that decimal, which comes back unchanged, as
    // the double nearest to it (one correctly rounded division).
    if (decimals >= 0 && decimals <= 15) {
        static constexpr double potencias[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const double p = potencias[decimals];
        const double s = value * p;
        if (std::fabs(s) < 1e15 && s == std::trunc(s)) return s == 0 ? 0.0 : s / p;
    }
    QString kept;
    int intDigits = 0;
    roundDigits(value, decimals, half, kept, intDigits);
    const QString t = text(kept, intDigits, std::max(decimals, 0));
    if (isZero(t)) return 0.0;
    // The decimal text read back is the double nearest to it.
    const double r = t.toDouble();
    return value < 0 ? -r : r;
}

QString Rounding::digits(double value, int decimals, Half half)
{
    QString kept;
    int intDigits = 0;
    roundDigits(value, decimals, half, kept, intDigits);
    return text(kept, intDigits, decimals);
}

QString NumberMask::format(double value, const QString &mask)
{
    int first = -1, last = -1;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (first < 0) first = i;
            last = i;
        }
    }
    if (first < 0) return mask;
    const QString prefix = mask.left(first), suffix = mask.mid(last + 1);
    const QString core = mask.mid(first, last - first + 1);
    const int dot = int(core.indexOf(QLatin1Char('.')));
    const QString im = dot < 0 ? core : core.left(dot);
    const QString fm = dot < 0 ? QString() : core.mid(dot + 1);
    const int minInt = int(im.count(QLatin1Char('0')));
    const bool group = im.contains(QLatin1Char(','));
    const int req = int(fm.count(QLatin1Char('0')));
    const int opt = int(fm.count(QLatin1Char('#')));
    const QString r = Rounding::digits(value, req + opt, Rounding::Half::AwayFromZero);
    QString ip = r.section(QLatin1Char('.'), 0, 0);
    QString fp = r.section(QLatin1Char('.'), 1);
    while (fp.size() > req && fp.endsWith(QLatin1Char('0'))) fp.chop(1);
    if (ip == QLatin1String("0") && minInt == 0) ip.clear();
    while (ip.size() < minInt) ip.prepend(QLatin1Char('0'));
    if (group) {
        for (int i = int(ip.size()) - 3; i > 0; i -= 3) ip.insert(i, QLatin1Char(','));
    }
    QString out = ip;
    if (!fp.isEmpty()) out += QLatin1Char('.') + fp;
    if (value < 0 && !isZero(out)) out.prepend(QLatin1Char('-'));
    return prefix + out + suffix;
}

QString NumberMask::plain(double value, int decimals, bool halfEven)
{
    QString r = Rounding::digits(value, decimals, halfEven ? Rounding::Half::Even : Rounding::Half::AwayFromZero);
    if (r.contains(QLatin1Char('.'))) {
        while (r.endsWith(QLatin1Char('0'))) r.chop(1);
        if (r.endsWith(QLatin1Char('.'))) r.chop(1);
    }
    if (value < 0 && !isZero(r)) r.prepend(QLatin1Char('-'));
    return r;
}
