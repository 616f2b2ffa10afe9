/*
 * Turns typed text into a value or into a message that names the field, never both. numero, fecha
 * and texto return a ValorDigitado whose empty message means success, and acepte shows a refusal
 * and tells the caller whether to go on. texto relies on the character check, which can also be
 * called alone. No state is kept between calls.
 */
#include "platform/digitado.h"
#include "platform/dialogservice.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace Digitado {

ValorDigitado numero(const QString &campo, const QString &texto, const QLocale &local)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) return {0.0, {}};
    bool ok = false;
    const double v = local.toDouble(t, &ok);
    // A double keeps 15 significant digits: a longer number would be stored as another one.
    int cifras = 0;
    for (const QChar c : t) cifras += c.isDigit() ? 1 : 0;
    // Both tests are needed: 1234567890123456 has 16 digits and is refused, while a long fraction
    // such as 0.1234567890123456 stays below 1e15 and is simply rounded.
    if (ok && std::isfinite(v) && cifras > 15 && std::fabs(v) >= 1e15)
        return {{}, QStringLiteral("%1: \"%2\" tiene más de 15 cifras.").arg(campo, t)};
    if (ok && std::isfinite(v)) return {v, {}};
    QString m = QStringLiteral("%1: \"%2\" no es un número.").arg(campo, t);
    const QString decimal = local.decimalPoint();
    if (t.contains(QLatin1Char('.')) || t.contains(QLatin1Char(',')))
        m += QStringLiteral(" El separador decimal es \"%1\".").arg(decimal);
    return {{}, m};
}

ValorDigitado fecha(const QString &campo, const QString &texto, const QString &formato)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) return {{}, {}};
    const QDate d = QDate::fromString(t, formato);
    if (d.isValid()) return {d, {}};
    // Same shape as the format, digits where it has digits: the day does not exist.
    const QString forma = QString(formato).replace(QRegularExpression(QStringLiteral("[yMd]")), QStringLiteral("9"));
    QString tf = t;
    for (QChar &c : tf)
        if (c.isDigit()) c = QLatin1Char('9');
    // The message shows the format in Spanish letters: yyyy/MM/dd becomes aaaa/mm/dd.
    const QString aviso = QString(formato).replace(QLatin1Char('y'), QLatin1Char('a')).replace(QLatin1Char('M'), QLatin1Char('m'));
    // With yyyy/MM/dd the shape is 9999/99/99, so 2024/02/30 is told as a day that does not exist
    // and 30-02-2024 as a wrong format.
    if (tf == forma) return {{}, QStringLiteral("%1: la fecha \"%2\" no existe.").arg(campo, t)};
    return {{}, QStringLiteral("%1: \"%2\" no es una fecha en el formato %3.").arg(campo, t, aviso.toLower())};
}

ValorDigitado texto(const QString &campo, const QString &texto, int largo)
{
    const QString malos = no_permitidos(texto);
    if (!malos.isEmpty()) return {{}, campo + QStringLiteral(": ") + mensaje_no_permitidos(malos)};
    // Only characters up to U+00FF get this far, so size() counts each as one. Unlike numbers and
    // dates, the text is not trimmed.
    if (largo > 0 && texto.size() > largo)
        return {{}, QStringLiteral("%1: el texto tiene %2 caracteres y el campo admite %3.").arg(campo).arg(texto.size()).arg(largo)};
    return {texto, {}};
}

QString texto_numero(double valor, const QLocale &local)
{
    QLocale l = local;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(valor, 'f', QLocale::FloatingPointShortest);
}

QString no_permitidos(const QString &texto, bool controles)
{
    QString r;
    QStringList vistos;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        const ushort u = c.unicode();
        QString uno;
        // A surrogate pair is reported as one character; a lone half falls into the next branch
        // and is refused as well.
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) {
            uno = texto.mid(i, 2);
            ++i;
        } else if (u > 0xFF) {
            uno = c;
        } else if (u == 0 || (controles && ((u < 0x20 && u != '\t' && u != '\n' && u != '\r') || u == 0x7F))) {
            // These characters are invisible, so the message shows their code, for example U+001F.
            // NUL comes here even without `controles`.
            uno = QStringLiteral("U+") + QStringLiteral("%1").arg(u, 4, 16, QLatin1Char('0')).toUpper();
        } else {
            continue;
        }
        if (vistos.contains(uno)) continue;
        vistos << uno;
        if (!r.isEmpty()) r += QLatin1Char(' ');
        r += uno;
    }
    return r;
}

QString mensaje_no_permitidos(const QString &malos)
{
    return QStringLiteral("El texto contiene caracteres no permitidos: ") + malos;
}

QString codigo_no_encontrado(const QString &codigo)
{
    return QStringLiteral("Código no encontrado: %1").arg(codigo);
}

bool acepte(const ValorDigitado &v)
{
    if (!v.ok()) dialogs().message(DialogService::Warning, v.mensaje);
    return v.ok();
}

QString patron_contiene(const QString &texto)
{
    QString e = texto;
    // The backslash goes first, or those added before "%" and "_" would be doubled too. The text
    // 50%_a gives %50\%\_a%.
    e.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('%'), QStringLiteral("\\%")).replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + e + QLatin1Char('%');
}

} // namespace Digitado
