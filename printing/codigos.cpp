/*
 * Turns texts into matrices of dark modules and draws those on a canvas or copies them into
 * pictures. The encoders come from two libraries loaded at run time, whose functions are kept in
 * shared tables. A library that cannot be loaded, an empty text and a failed encoding all end the
 * same way: an empty matrix, which becomes false from the drawing functions and a null picture
 * from the others.
 */
#include "printing/codigos.h"

#include "platform/bibliotecadiferida.h"
#include "sonames.h"
#include "platform/canvas.h"

#include <QHash>
#include <mutex>
#include <qrencode.h>
#include <zint.h>

namespace {
// zint and libqrencode, loaded on the first code drawn.
struct Zint
{
    decltype(&::ZBarcode_Create) crear = nullptr;
    decltype(&::ZBarcode_Encode) codificar = nullptr;
    decltype(&::ZBarcode_Delete) borrar = nullptr;
};
struct Qr
{
    decltype(&::QRcode_encodeString8bit) codificar = nullptr;
    decltype(&::QRcode_free) liberar = nullptr;
};
BibliotecaDiferida g_libzint(VELMORA_SONAME_ZINT);
BibliotecaDiferida g_libqr(VELMORA_SONAME_QRENCODE);
Zint g_zint;
Qr g_qr;

const Zint *funciones_zint()
{
    // The && makes one missing symbol fail the whole load, so a caller that gets the table can use
    // every pointer in it without testing each.
    const bool lista = g_libzint.cargue([] {
        return g_libzint.tome(g_zint.crear, "ZBarcode_Create") && g_libzint.tome(g_zint.codificar, "ZBarcode_Encode") &&
               g_libzint.tome(g_zint.borrar, "ZBarcode_Delete");
    });
    return lista ? &g_zint : nullptr;
}

const Qr *funciones_qr()
{
    const bool lista = g_libqr.cargue([] {
        return g_libqr.tome(g_qr.codificar, "QRcode_encodeString8bit") && g_libqr.tome(g_qr.liberar, "QRcode_free");
    });
    return lista ? &g_qr : nullptr;
}
} // namespace

namespace Codigos {

Matriz modulosBarras(const QString &texto, bool code39)
{
    Matriz m;
    const QByteArray data = texto.toLatin1();
    const Zint *z = funciones_zint();
    if (data.isEmpty() || !z) return m;
    zint_symbol *s = z->crear();
    if (!s) return m;
    s->symbology = code39 ? BARCODE_CODE39 : BARCODE_CODE128;
    s->show_hrt = 0;
    // Codes below ZINT_ERROR are success or mere warnings, which still leave a symbol to read.
    if (z->codificar(s, reinterpret_cast<const unsigned char *>(data.constData()), int(data.size())) < ZINT_ERROR &&
        s->width > 0 && s->rows > 0) {
        // Both margins are added to the width: 68 modules make 88 cells. Module 10 is then read
        // from bit 2 of byte 1 and lands in cell 20.
        m.ancho = s->width + 2 * kMargenBarras;
        m.alto = 1;
        m.oscuro.assign(size_t(m.ancho), 0);
        // zint keeps each row's modules as bits, the first module in the lowest bit.
        for (int x = 0; x < s->width; ++x)
            m.oscuro[size_t(x + kMargenBarras)] = (s->encoded_data[0][x >> 3] >> (x & 7)) & 1;
    }
    // Reached after a failed encoding too, since the symbol belongs to this function from its
    // creation on.
    z->borrar(s);
    return m;
}

static Matriz codifiqueQr(const QString &texto);

Matriz modulosQr(const QString &texto)
{
    // A print draws the same code on every page: the matrices of the last texts are kept.
    static std::mutex cerrojo;
    static QHash<QString, Matriz> hechas;
    {
        // The lock also covers the copy being returned, so another thread cannot clear the table
        // under it.
        const std::lock_guard<std::mutex> l(cerrojo);
        const auto it = hechas.constFind(texto);
        if (it != hechas.constEnd()) return *it;
    }
    // Encoded with the lock released, so other threads' lookups don't wait. Two threads may both
    // encode a new text; the second insert just replaces an equal matrix.
    Matriz m = codifiqueQr(texto);
    const std::lock_guard<std::mutex> l(cerrojo);
    // Bounds the memory without tracking age: a new text that finds 16 held drops them all and
    // starts again.
    if (hechas.size() >= 16) hechas.clear();
    hechas.insert(texto, m);
    return m;
}

static Matriz codifiqueQr(const QString &texto)
{
    Matriz m;
    const QByteArray data = texto.toUtf8();
    const Qr *q = funciones_qr();
    if (data.isEmpty() || !q) return m;
    // Version 0 lets the library pick the smallest symbol that holds the data.
    QRcode *c = q->codificar(data.constData(), 0, QR_ECLEVEL_M);
    if (!c) return m;
    // A symbol 21 modules wide becomes 29 by 29 cells, and its first module goes to cell 4 * 29 +
    // 4 = 120.
    m.ancho = m.alto = c->width + 2 * kMargenQr;
    m.oscuro.assign(size_t(m.ancho) * size_t(m.alto), 0);
    for (int y = 0; y < c->width; ++y)
        for (int x = 0; x < c->width; ++x)
            m.oscuro[size_t(y + kMargenQr) * size_t(m.ancho) + size_t(x + kMargenQr)] = c->data[y * c->width + x] & 1;
    q->liberar(c);
    return m;
}

namespace {
// One filled rectangle per horizontal run of dark modules; bars run the whole height.
void dibuje(ReportCanvas &c, const QRectF &d, const Matriz &m)
{
    // The matrix must not be empty, or these divide by zero; the callers test it first. Each axis
    // has its own scale, so a target of other proportions stretches the symbol.
    const double mx = d.width() / m.ancho, my = d.height() / m.alto;
    for (int y = 0; y < m.alto; ++y) {
        int x = 0;
        while (x < m.ancho) {
            if (!m.en(x, y)) {
                ++x;
                continue;
            }
            const int x0 = x;
            while (x < m.ancho && m.en(x, y)) ++x;
            // x stands one past the run, so it gives the right edge: with 0.1 inch modules, dark
            // modules 4 to 10 fill from 0.4 to 1.1 inches.
            c.fill(d.left() + x0 * mx, d.top() + y * my, d.left() + x * mx, d.top() + (y + 1) * my);
        }
    }
}

QImage imagen(const Matriz &m)
{
    if (m.vacia()) return {};
    QImage img(m.ancho, m.alto, QImage::Format_Mono);
    img.setColor(0, qRgb(255, 255, 255));
    img.setColor(1, qRgb(0, 0, 0));
    // A new QImage holds uninitialised pixels, and the loop below sets the dark ones only.
    img.fill(0);
    for (int y = 0; y < m.alto; ++y)
        for (int x = 0; x < m.ancho; ++x)
            if (m.en(x, y)) img.setPixel(x, y, 1);
    return img;
}
} // namespace

bool dibujeBarras(ReportCanvas &c, const QRectF &destino, const QString &texto, bool code39)
{
    const Matriz m = modulosBarras(texto, code39);
    if (m.vacia()) return false;
    dibuje(c, destino, m);
    return true;
}

bool dibujeQr(ReportCanvas &c, const QRectF &destino, const QString &texto)
{
    const Matriz m = modulosQr(texto);
    if (m.vacia()) return false;
    dibuje(c, destino, m);
    return true;
}

QImage barras(const QString &texto, bool code39)
{
    return imagen(modulosBarras(texto, code39));
}

QImage qr(const QString &texto)
{
    return imagen(modulosQr(texto));
}

} // namespace Codigos
