#pragma once
// Bar codes (zint) and QR codes (libqrencode) as pictures for the prints.

#include <QImage>
#include <QString>

namespace Codigos {
// Code 128 of the text (Code 39 when code39 is set), black on white, no human-readable line.
QImage barras(const QString &texto, bool code39 = false);
// QR of the text, automatic mode, quiet zone of 4 modules, one pixel per module.
QImage qr(const QString &texto);
}
