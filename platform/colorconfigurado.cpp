/*
 * Turns a colour written as text in the configuration into a QColor. The text is trimmed and its
 * forms are tried in turn: hexadecimal after "$", a decimal number, a name with or without "cl",
 * and last whatever QColor itself can parse. Numbers and names share one table of system colours,
 * so both spellings of such a colour give the same result. An invalid QColor marks failure between
 * the helpers, and lea turns it into the caller's fallback.
 */
#include "platform/colorconfigurado.h"

#include <QHash>

namespace {

// The low byte is red and the third byte blue, the reverse of QRgb: 255 gives pure red and
// 0xFF0000 pure blue.
QColor bgr(quint32 v)
{
    return QColor(int(v & 0xff), int((v >> 8) & 0xff), int((v >> 16) & 0xff));
}

// The system colours by their index, with the desktop's default values.
QColor sistema(int indice)
{
    static const QRgb tabla[] = {
        qRgb(200, 200, 200), qRgb(0, 0, 0),       qRgb(153, 180, 209), qRgb(191, 205, 219), qRgb(240, 240, 240),
        qRgb(255, 255, 255), qRgb(100, 100, 100), qRgb(0, 0, 0),       qRgb(0, 0, 0),       qRgb(0, 0, 0),
        qRgb(180, 180, 180), qRgb(244, 247, 252), qRgb(171, 171, 171), qRgb(0, 120, 215),   qRgb(255, 255, 255),
        qRgb(240, 240, 240), qRgb(160, 160, 160), qRgb(109, 109, 109), qRgb(0, 0, 0),       qRgb(0, 0, 0),
        qRgb(255, 255, 255), qRgb(105, 105, 105), qRgb(227, 227, 227), qRgb(0, 0, 0),       qRgb(255, 255, 225),
        qRgb(0, 0, 0),       qRgb(0, 102, 204),   qRgb(185, 209, 234), qRgb(215, 228, 242), qRgb(0, 120, 215),
        qRgb(240, 240, 240)};
    // Valid indexes run from 0 to 30; anything else gives an invalid colour, so lea answers with
    // its fallback.
    if (indice < 0 || indice >= int(std::size(tabla))) return {};
    return QColor(tabla[indice]);
}

// A number as the former platform stores a colour: red in the low byte, or a system colour.
QColor de_numero(quint32 v)
{
    // Only the lowest byte counts as the index: 0xFF00000F is entry 15, the grey (240, 240, 240)
    // also reached as "btnface". Any high byte other than 0 or 0xFF is refused by the next test.
    if ((v & 0xff000000u) == 0xff000000u) return sistema(int(v & 0xffu));
    if ((v & 0xff000000u) != 0) return {};
    return bgr(v);
}

const QHash<QString, QColor> &nombres()
{
    // Built on the first call and only read afterwards. Keys are lower case and lack the "cl", so
    // callers must bring the text to that form.
    static const QHash<QString, QColor> t = [] {
        QHash<QString, QColor> h{
            {QStringLiteral("black"), QColor(0, 0, 0)},         {QStringLiteral("maroon"), QColor(128, 0, 0)},
            {QStringLiteral("green"), QColor(0, 128, 0)},       {QStringLiteral("olive"), QColor(128, 128, 0)},
            {QStringLiteral("navy"), QColor(0, 0, 128)},        {QStringLiteral("purple"), QColor(128, 0, 128)},
            {QStringLiteral("teal"), QColor(0, 128, 128)},      {QStringLiteral("gray"), QColor(128, 128, 128)},
            {QStringLiteral("silver"), QColor(192, 192, 192)},  {QStringLiteral("red"), QColor(255, 0, 0)},
            {QStringLiteral("lime"), QColor(0, 255, 0)},        {QStringLiteral("yellow"), QColor(255, 255, 0)},
            {QStringLiteral("blue"), QColor(0, 0, 255)},        {QStringLiteral("fuchsia"), QColor(255, 0, 255)},
            {QStringLiteral("aqua"), QColor(0, 255, 255)},      {QStringLiteral("white"), QColor(255, 255, 255)},
            {QStringLiteral("ltgray"), QColor(192, 192, 192)},  {QStringLiteral("dkgray"), QColor(128, 128, 128)},
            {QStringLiteral("moneygreen"), QColor(192, 220, 192)}, {QStringLiteral("skyblue"), QColor(166, 202, 240)},
            {QStringLiteral("cream"), QColor(255, 251, 240)},   {QStringLiteral("medgray"), QColor(160, 160, 164)}};
        // The system colours by name, in the order of their index.
        static const char *const sistema_[] = {"scrollbar",       "background",         "activecaption", "inactivecaption",
                                               "menu",            "window",             "windowframe",   "menutext",
                                               "windowtext",      "captiontext",        "activeborder",  "inactiveborder",
                                               "appworkspace",    "highlight",          "highlighttext", "btnface",
                                               "btnshadow",       "graytext",           "btntext",       "inactivecaptiontext",
                                               "btnhighlight",    "3ddkshadow",         "3dlight",       "infotext",
                                               "infobk",          nullptr,              "hotlight",      "gradientactivecaption",
                                               "gradientinactivecaption", "menuhighlight", "menubar"};
        // The position in the list is the index given to sistema, so the order must match its
        // table. The nullptr at 25 has no name but holds the place, keeping "hotlight" at 26.
        for (int i = 0; i < int(std::size(sistema_)); ++i)
            if (sistema_[i]) h.insert(QLatin1String(sistema_[i]), sistema(i));
        return h;
    }();
    return t;
}

} // namespace

QColor ColorConfigurado::lea(const QString &texto, const QColor &defecto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) return defecto;
    bool ok = false;
    // A text starting with "$" is settled here: bad digits or a value beyond 32 bits give the
    // fallback and are not tried as a name.
    if (t.startsWith(QLatin1Char('$'))) {
        const quint32 v = t.mid(1).toUInt(&ok, 16);
        const QColor c = ok ? de_numero(v) : QColor();
        return c.isValid() ? c : defecto;
    }
    // Read as 64 bits so that signed and unsigned 32-bit spellings both fit: -16777201 and
    // 4278190095 are the same 0xFF00000F. A number outside that range gives the fallback instead
    // of being cut to 32 bits.
    const qint64 n = t.toLongLong(&ok);
    if (ok) {
        const QColor c = n >= -0x80000000LL && n <= 0xffffffffLL ? de_numero(quint32(n)) : QColor();
        return c.isValid() ? c : defecto;
    }
    QString nombre = t.toLower();
    if (nombre.startsWith(QLatin1String("cl"))) {
        const QString sin = nombre.mid(2);
        if (sin == QLatin1String("none") || sin == QLatin1String("default")) return defecto;
        const auto i = nombres().constFind(sin);
        if (i != nombres().cend()) return *i;
    }
    // The table is asked before QColor, so its values win where the two differ: "skyblue" is (166,
    // 202, 240) here, not the SVG colour of that name.
    const auto i = nombres().constFind(nombre);
    if (i != nombres().cend()) return *i;
    // In the "#" form red comes first: "#FF0000" is red, while "$FF0000" is blue.
    const QColor c = QColor::fromString(t);
    return c.isValid() ? c : defecto;
}
