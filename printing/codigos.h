#pragma once
// Bar codes (zint) and QR codes (libqrencode) for the prints. The codes are drawn as vectors,
// one filled rectangle per bar or run of dark modules, so a printer or PDF keeps them sharp at
// any resolution; the pictures remain for screens that want one.

#include <QImage>
#include <QRectF>
#include <QString>
#include <vector>

class ReportCanvas;

namespace Codigos {
// The dark modules of a symbol, its quiet zone included, row by row.
struct Matriz
{
    int ancho = 0, alto = 0;
    std::vector<unsigned char> oscuro; // ancho * alto, 1 for a dark module
    bool vacia() const { return ancho <= 0 || alto <= 0; }
    bool en(int x, int y) const { return oscuro[size_t(y) * size_t(ancho) + size_t(x)] != 0; }
};

// Quiet zones in modules: bar codes 10 on each side, QR 4 all around.
constexpr int kMargenBarras = 10;
constexpr int kMargenQr = 4;

// Code 128 of the text (Code 39 when code39 is set): one row of modules, quiet zones included.
Matriz modulosBarras(const QString &texto, bool code39 = false);
// QR of the text (UTF-8, level M), quiet zone included.
Matriz modulosQr(const QString &texto);

// Draws the symbol filling the target (inches); false when the text cannot be encoded.
bool dibujeBarras(ReportCanvas &c, const QRectF &destino, const QString &texto, bool code39 = false);
bool dibujeQr(ReportCanvas &c, const QRectF &destino, const QString &texto);

// The same symbols as monochrome pictures, one pixel per module.
QImage barras(const QString &texto, bool code39 = false);
QImage qr(const QString &texto);
}
