#pragma once
// The one rounding unit of the program: amounts, quantities, prices and every printed or sent
// number are rounded here, on the decimal value of the double (its 15 significant digits), not
// on its binary approximation, so 1.005 is one thousand and five thousandths. The decimal masks
// ("#0.00", "#,##0.00", "0.0000" ...) stand on the same rounding.

#include <QString>

namespace Rounding {
// What an exact half does.
enum class Half {
    Up,           // to the larger value: 2.5 -> 3, -2.5 -> -2
    AwayFromZero, // 2.5 -> 3, -2.5 -> -3
    Even          // to the even neighbour: 2.5 -> 2, 3.5 -> 4
};
// The value rounded to `decimals` decimals; a negative count rounds to tens, hundreds ...
double round(double value, int decimals, Half half);
// |value| rounded to `decimals` (>= 0) decimals as plain digits: "1234.50", "0".
QString digits(double value, int decimals, Half half);
} // namespace Rounding

// Fixed decimal masks shared by prints and outside documents ("." decimal separator, ","
// thousands); an exact half rounds away from zero (1.005 gives 1.01).
namespace NumberMask {
QString format(double value, const QString &mask);
// Plain decimal: at most `decimals` decimals, no grouping, no trailing zeros ("0.25", "12").
// halfEven: an exact half goes to the even neighbour.
QString plain(double value, int decimals, bool halfEven = false);
} // namespace NumberMask
