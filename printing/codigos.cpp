#include "printing/codigos.h"

#include <qrencode.h>
#include <zint.h>

QImage Codigos::barras(const QString &texto, bool code39)
{
    zint_symbol *s = ZBarcode_Create();
    if (!s) return {};
    s->symbology = code39 ? BARCODE_CODE39 : BARCODE_CODE128;
    s->show_hrt = 0;
    s->scale = 1;
    const QByteArray data = texto.toLatin1();
    QImage img;
    if (ZBarcode_Encode_and_Buffer(s, reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()), 0) < 5 &&
        s->bitmap) {
        img = QImage(s->bitmap_width, s->bitmap_height, QImage::Format_RGB32);
        for (int y = 0; y < s->bitmap_height; ++y)
            for (int x = 0; x < s->bitmap_width; ++x) {
                const unsigned char *p = s->bitmap + 3 * (y * s->bitmap_width + x);
                img.setPixel(x, y, qRgb(p[0], p[1], p[2]));
            }
    }
    ZBarcode_Delete(s);
    return img;
}

QImage Codigos::qr(const QString &texto)
{
    const QByteArray data = texto.toUtf8();
    QRcode *c = QRcode_encodeString8bit(data.constData(), 0, QR_ECLEVEL_M);
    if (!c) return {};
    const int q = 4, n = c->width + 2 * q;
    QImage img(n, n, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 0; y < c->width; ++y)
        for (int x = 0; x < c->width; ++x)
            if (c->data[y * c->width + x] & 1) img.setPixel(x + q, y + q, qRgb(0, 0, 0));
    QRcode_free(c);
    return img;
}
