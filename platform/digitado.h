#pragma once
// Reads what a person typed (or a file brought) into a field: a number in the workstation's
// decimal separator, a calendar date in the format the field shows, a text the database can
// hold. A text that is not such a value gives a message naming the field; it never becomes
// another value.

#include <QLocale>
#include <QString>
#include <QVariant>

struct ValorDigitado
{
    QVariant valor;  // the value read (invalid for an empty date)
    QString mensaje; // why the text was refused; empty when it was read
    bool ok() const { return mensaje.isEmpty(); }
};

namespace Digitado {
// A number; an empty text is 0. Group separators count only where the locale puts them.
ValorDigitado numero(const QString &campo, const QString &texto, const QLocale &local = QLocale());
// A date in `formato` (the one the field shows); an empty text is no date.
ValorDigitado fecha(const QString &campo, const QString &texto, const QString &formato = QStringLiteral("yyyy/MM/dd"));
// A text the database can hold and that fits in `largo` characters (0: no limit).
ValorDigitado texto(const QString &campo, const QString &texto, int largo = 0);

// The number as it is typed back into its field: the locale's decimal separator, no groups.
QString texto_numero(double valor, const QLocale &local = QLocale());
// The characters of `texto` the database cannot hold (outside ISO8859-1 or NUL; with `controles`
// also the other control characters but tab and line ends), each once, as the message shows them.
QString no_permitidos(const QString &texto, bool controles = true);
// "El texto contiene caracteres no permitidos: …" for those characters.
QString mensaje_no_permitidos(const QString &malos);
// The message for a code that was looked up and not found.
QString codigo_no_encontrado(const QString &codigo);
// Shows the message of a refused value (through the dialog service); true when it was read.
bool acepte(const ValorDigitado &v);
// A LIKE pattern that finds `texto` anywhere, with "%", "_" and "\" taken as plain characters;
// use it with ESCAPE '\'.
QString patron_contiene(const QString &texto);
} // namespace Digitado
