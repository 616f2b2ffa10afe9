#pragma once
// Colours held in the configuration as the former platform wrote them: a decimal number with red
// in its low byte (255 is red), the same in hexadecimal after "$" ("$0000FF"), a system colour
// (the number with its high byte set, or its name, "clBtnFace") or a colour name ("clYellow",
// "clMoneyGreen"; the "cl" may be left out). Plain colour names and "#RRGGBB" are taken too.

#include <QColor>
#include <QString>

namespace ColorConfigurado {
// The colour of `texto`; `defecto` for an empty text, "clNone" / "clDefault" or a text that is
// no colour.
QColor lea(const QString &texto, const QColor &defecto = QColor());
} // namespace ColorConfigurado
