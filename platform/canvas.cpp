/*
 * Lays out report pages in inches and either records the drawing or paints it on a paged device.
 * ReportCanvas holds the current font, pen and text measures; RecordingCanvas appends each
 * operation to its last page, from which texts can be listed, saved, loaded and replayed.
 * PainterCanvas opens its painter on first use and scales inches by the device's resolution; its
 * draw() replays recorded pages. The y of a text is the top of its line, and a page's operations
 * depend on the font and pen operations before them.
 */
#include "platform/canvas.h"

#include <QDataStream>
#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <map>

namespace {
// Fixed, so that line heights and wrapping come out the same whatever device the report ends on.
constexpr double kMetricDpi = 720.0; // resolution of the font metrics, pixels per inch

// `estilo`: 1 italic, 2 bold, 4 underlined.
QFont pixelFont(const QString &name, double points, int estilo, double dpi)
{
    QFont f = ReportCanvas::fontFor(name, points, estilo & 1);
    f.setBold(estilo & 2);
    f.setUnderline(estilo & 4);
    // The pixel size replaces the point size set by fontFor: 10 points at 720 per inch give 100
    // pixels, at 600 they give 83. It never falls below 1, as Qt refuses a pixel size of zero.
    f.setPixelSize(std::max(1, int(std::lround(points / 72.0 * dpi))));
    return f;
}
// A filled black rectangle without outline; the painter's pen and brush are kept.
void fillSharp(QPainter &p, const QRectF &r)
{
    p.fillRect(r, Qt::black);
}
} // namespace

// An empty name falls back to Arial and a size of zero or less to 10 points.
QFont ReportCanvas::fontFor(const QString &name, double points, bool italic)
{
    QFont f(name.isEmpty() ? QStringLiteral("Arial") : name);
    f.setPointSizeF(points > 0 ? points : 10);
    f.setItalic(italic);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

void ReportCanvas::setFont(const QString &name, double points, bool italic)
{
    m_fontName = name;
    m_fontSize = points > 0 ? points : 10;
    m_italic = italic;
    // The measures belong to the former font; the next lineHeight or textWidth builds them again.
    m_metrics.reset();
}

bool ReportCanvas::fontIs(const QString &name, double points, bool italic) const
{
    // Applies the same fallback as setFont, so asking for size 0 matches a stored 10.
    return m_fontName == name && m_fontSize == (points > 0 ? points : 10) && m_italic == italic;
}

void ReportCanvas::setStyle(bool bold, bool underline)
{
    if (bold == m_bold && underline == m_underline) return;
    m_bold = bold;
    m_underline = underline;
    setFont(m_fontName, m_fontSize, m_italic);
}

// Widths are in 1/96 inch, as the painting code scales them: width 2 at 600 dots per inch is drawn
// 12.5 pixels wide.
void ReportCanvas::setPen(double width, Qt::PenStyle style, const QColor &color)
{
    m_penWidth = width;
    m_penStyle = style;
    m_penColor = color;
}

double ReportCanvas::lineHeight() const
{
    if (!m_metrics) m_metrics.emplace(pixelFont(m_fontName, m_fontSize, fontFlags(), kMetricDpi));
    // Pixels back to inches: a height of 108 pixels is 0.15 inch.
    return m_metrics->height() / kMetricDpi;
}

double ReportCanvas::textWidth(const QString &text) const
{
    if (!m_metrics) m_metrics.emplace(pixelFont(m_fontName, m_fontSize, fontFlags(), kMetricDpi));
    return m_metrics->horizontalAdvance(text) / kMetricDpi;
}

int ReportCanvas::linesLeft(double y) const
{
    const double h = lineHeight();
    if (h <= 0) return 0;
    // The small addition keeps a rounding error from losing a line: 4.9999999999 lines count as 5.
    // A y below the page's end gives 0.
    return std::max(0, int(std::floor((pageHeight() - y) / h + 1e-9)));
}

// Fills each line with as many words as fit and breaks only at spaces. Runs of spaces shrink to
// one, and a width of zero or less puts each word on a line of its own.
QStringList ReportCanvas::wrap(const QString &text, double x1, double x2) const
{
    const double width = std::max(0.0, x2 - x1);
    QStringList out;
    const QStringList paragraphs = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    for (const QString &para : paragraphs) {
        const QStringList words = para.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QString cur;
        for (const QString &w : words) {
            const QString cand = cur.isEmpty() ? w : cur + QLatin1Char(' ') + w;
            // The first word of a line is taken without measuring, so a word wider than the space
            // stays whole and overruns it.
            if (cur.isEmpty() || textWidth(cand) <= width) {
                cur = cand;
            } else {
                out << cur;
                cur = w;
            }
        }
        // Added even when empty, which keeps blank lines: "a", an empty line and "b" come back as
        // three lines.
        out << cur;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------

RecordingCanvas::RecordingCanvas(QSizeF page) : m_size(page) {}

// The first page appears with the first operation, so an unused canvas has no pages. The reference
// must not be kept across newPage, which may move the list's elements.
CanvasPage &RecordingCanvas::current()
{
    if (m_pages.isEmpty()) m_pages.append(CanvasPage{m_size, {}});
    return m_pages.last();
}

void RecordingCanvas::setFont(const QString &name, double points, bool italic)
{
    ReportCanvas::setFont(name, points, italic);
    CanvasOp op;
    // A Font operation reuses the coordinate fields: x1 holds the size after the fallback, y1 the
    // style bits and text the name. textsOnPage and replay read them back this way.
    op.kind = CanvasOp::Font;
    op.text = m_fontName;
    op.x1 = m_fontSize;
    op.y1 = fontFlags();
    current().ops.append(op);
}

void RecordingCanvas::setPen(double width, Qt::PenStyle style, const QColor &color)
{
    ReportCanvas::setPen(width, style, color);
    CanvasOp op;
    // For a Pen operation x1 is the width and y1 the Qt pen style.
    op.kind = CanvasOp::Pen;
    op.x1 = width;
    op.y1 = int(style);
    op.color = color;
    current().ops.append(op);
}

void RecordingCanvas::line(double x1, double y1, double x2, double y2)
{
    CanvasOp op;
    op.kind = CanvasOp::Line;
    op.x1 = x1, op.y1 = y1, op.x2 = x2, op.y2 = y2;
    current().ops.append(op);
}

void RecordingCanvas::rectangle(double x1, double y1, double x2, double y2)
{
    CanvasOp op;
    op.kind = CanvasOp::Rect;
    op.x1 = x1, op.y1 = y1, op.x2 = x2, op.y2 = y2;
    current().ops.append(op);
}

void RecordingCanvas::fill(double x1, double y1, double x2, double y2)
{
    CanvasOp op;
    op.kind = CanvasOp::Fill;
    op.x1 = x1, op.y1 = y1, op.x2 = x2, op.y2 = y2;
    current().ops.append(op);
}

void RecordingCanvas::image(const QRectF &t, const QImage &picture)
{
    CanvasOp op;
    op.kind = CanvasOp::Image;
    op.x1 = t.left(), op.y1 = t.top(), op.x2 = t.right(), op.y2 = t.bottom();
    op.picture = picture;
    current().ops.append(op);
}

void RecordingCanvas::textLeft(double x, double y, const QString &text)
{
    CanvasOp op;
    op.kind = CanvasOp::TextLeft;
    op.x1 = x, op.y1 = y;
    op.text = text;
    // The item, row and fields current at this moment go with the text for texts() and pieces().
    // replay does not use them and save does not write them, so a loaded canvas lacks them.
    op.item = m_origin;
    op.row = m_originRow;
    op.fields = m_fields;
    current().ops.append(op);
}

void RecordingCanvas::textRight(double x, double y, const QString &text)
{
    CanvasOp op;
    op.kind = CanvasOp::TextRight;
    // x is the right edge. The text's width is not stored but subtracted by whoever draws or
    // measures it.
    op.x1 = x, op.y1 = y;
    op.text = text;
    op.item = m_origin;
    op.row = m_originRow;
    op.fields = m_fields;
    current().ops.append(op);
}

void RecordingCanvas::newPage()
{
    // Makes sure a first page exists, so newPage on an empty canvas leaves two pages.
    current();
    // The font and pen carry over to the new page.
    m_pages.append(CanvasPage{m_size, {}});
    // The base version is called by name to avoid recording a second Font operation; the one for
    // the new page is added below.
    ReportCanvas::setFont(m_fontName, m_fontSize, m_italic);
    CanvasOp f;
    f.kind = CanvasOp::Font;
    f.text = m_fontName;
    f.x1 = m_fontSize;
    f.y1 = fontFlags();
    CanvasOp p;
    p.kind = CanvasOp::Pen;
    p.x1 = m_penWidth;
    p.y1 = int(m_penStyle);
    p.color = m_penColor;
    // Each page added here opens with its own font and pen, so it can be replayed without the
    // pages before it.
    m_pages.last().ops << f << p;
}

QList<RecordingCanvas::Text> RecordingCanvas::texts() const
{
    QList<Text> out;
    for (int i = 0; i < m_pages.size(); ++i) out += textsOnPage(i + 1);
    return out;
}

// Pages count from 1, and a number out of range gives an empty list. The walk starts from Arial
// 10, as replay does, and gives each text the last font recorded before it.
QList<RecordingCanvas::Text> RecordingCanvas::textsOnPage(int page) const
{
    QList<Text> out;
    if (page < 1 || page > m_pages.size()) return out;
    QString font = QStringLiteral("Arial");
    double size = 10;
    int estilo = 0;
    for (const CanvasOp &op : m_pages.at(page - 1).ops) {
        if (op.kind == CanvasOp::Font) {
            font = op.text;
            size = op.x1;
            estilo = int(op.y1);
        } else if (op.kind == CanvasOp::TextLeft || op.kind == CanvasOp::TextRight) {
            out.append(Text{page, op.x1, op.y1, op.kind == CanvasOp::TextRight, op.text, font, size, (estilo & 1) != 0,
                            (estilo & 2) != 0, (estilo & 4) != 0, op.item, op.row, op.fields});
        }
    }
    return out;
}

// Cuts each text that has fields into separate left-aligned texts, one per field and one per
// stretch between them. In "Total: 50" with a field at 7 of length 2, "Total: " gets an empty item
// and "50" the field's item. The fields must come in ascending order without overlapping, since
// the cut only moves forward.
QList<RecordingCanvas::Text> RecordingCanvas::pieces() const
{
    QList<Text> out;
    // Serves only to measure; what it records is thrown away.
    RecordingCanvas medida;
    for (const Text &t : texts()) {
        if (t.fields.isEmpty()) {
            out << t;
            continue;
        }
        medida.setFont(t.font, t.size, t.italic);
        medida.setStyle(t.bold, t.underline);
        // Left edge of the whole text: right-aligned at 7.5 with a width of 1.25, it starts at
        // 6.25.
        const double x0 = t.right ? t.x - medida.textWidth(t.text) : t.x;
        auto pieza = [&](qsizetype desde, qsizetype largo, const QString &item) {
            // Adjacent fields, or one at the very start, leave no stretch between them to add.
            if (largo <= 0) return;
            Text p = t;
            p.right = false;
            p.x = x0 + medida.textWidth(t.text.left(desde));
            p.text = t.text.mid(desde, largo);
            p.item = item;
            p.fields.clear();
            out << p;
        };
        qsizetype en = 0;
        for (const TextField &f : t.fields) {
            pieza(en, f.start - en, QString());
            pieza(f.start, f.length, f.item);
            en = f.start + f.length;
        }
        pieza(en, t.text.size() - en, QString());
    }
    return out;
}

// Gives the first text equal to s in page order, or a default Text when there is none.
RecordingCanvas::Text RecordingCanvas::find(const QString &s) const
{
    for (const Text &t : texts())
        if (t.text == s) return t;
    return {};
}

int RecordingCanvas::count(CanvasOp::Kind kind, int page) const
{
    int n = 0;
    for (int i = 0; i < m_pages.size(); ++i) {
        // Page 0 counts over the whole canvas; other numbers count from 1.
        if (page && page != i + 1) continue;
        for (const CanvasOp &op : m_pages.at(i).ops) n += op.kind == kind;
    }
    return n;
}

// Opens the saved data and lets load refuse anything else. It is written without its closing zero,
// hence the sizeof minus 1.
static const char kMagic[] = "VELMORA-NDR1";

QByteArray RecordingCanvas::save() const
{
    QByteArray data;
    QDataStream s(&data, QIODevice::WriteOnly);
    // Fixes the encoding of sizes, colours and pictures whatever Qt the program runs on; load must
    // set the same version.
    s.setVersion(QDataStream::Qt_6_0);
    s.writeRawData(kMagic, int(sizeof kMagic - 1));
    s << qint32(m_pages.size());
    for (const CanvasPage &p : m_pages) {
        s << p.size << qint32(p.ops.size());
        for (const CanvasOp &op : p.ops) {
            // Each operation starts with the same fields; a colour or picture follows only for its
            // own kind. load reads in exactly this order, so both must change together.
            s << quint8(op.kind) << op.x1 << op.y1 << op.x2 << op.y2 << op.text;
            if (op.kind == CanvasOp::Pen) s << op.color;
            if (op.kind == CanvasOp::Image) s << op.picture;
        }
    }
    return data;
}

bool RecordingCanvas::load(const QByteArray &data)
{
    QDataStream s(data);
    s.setVersion(QDataStream::Qt_6_0);
    char magic[sizeof kMagic - 1];
    if (s.readRawData(magic, int(sizeof magic)) != int(sizeof magic) || memcmp(magic, kMagic, sizeof magic) != 0) return false;
    qint32 n = 0;
    s >> n;
    if (n < 0 || n > 1000000) return false;
    // Pages are gathered aside and replace m_pages only after the whole stream was read, so a
    // failed load leaves the canvas as it was.
    QList<CanvasPage> pages;
    for (int i = 0; i < n && s.status() == QDataStream::Ok; ++i) {
        CanvasPage p;
        qint32 m = 0;
        s >> p.size >> m;
        if (m < 0) return false;
        for (int j = 0; j < m && s.status() == QDataStream::Ok; ++j) {
            CanvasOp op;
            quint8 k = 0;
            s >> k >> op.x1 >> op.y1 >> op.x2 >> op.y2 >> op.text;
            // Checked before the cast. Fill is the highest kind accepted, so a kind added after it
            // needs this limit moved.
            if (k > CanvasOp::Fill) return false;
            op.kind = CanvasOp::Kind(k);
            if (op.kind == CanvasOp::Pen) s >> op.color;
            if (op.kind == CanvasOp::Image) s >> op.picture;
            p.ops.append(op);
        }
        pages.append(p);
    }
    if (s.status() != QDataStream::Ok) return false;
    m_pages = pages;
    // The first page's size becomes the size of pages added later; with no pages the former size
    // stays.
    if (!m_pages.isEmpty()) m_size = m_pages.first().size;
    return true;
}

bool RecordingCanvas::saveFile(const QString &path) const
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(save()) >= 0;
}

bool RecordingCanvas::loadFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    return load(f.readAll());
}

// dx and dy are the target's pixels per inch. The font and pen start from defaults, not from what
// the painter had, and the painter is left with the last ones used.
void RecordingCanvas::replay(const CanvasPage &page, QPainter &p, double dx, double dy)
{
    QString font = QStringLiteral("Arial");
    double size = 10;
    int estilo = 0;
    auto pt = [&](double x, double y) { return QPointF(x * dx, y * dy); };
    p.setFont(pixelFont(font, size, estilo, dy));
    p.setPen(QPen(Qt::black, std::max(1.0, dx / 96.0)));
    p.setBrush(Qt::NoBrush);
    std::optional<QFontMetricsF> metrics; // of the painter's font, built once after each change
    auto fm = [&]() -> const QFontMetricsF & {
        if (!metrics) metrics.emplace(p.font());
        return *metrics;
    };
    for (const CanvasOp &op : page.ops) {
        switch (op.kind) {
        case CanvasOp::Font:
            font = op.text, size = op.x1, estilo = int(op.y1);
            p.setFont(pixelFont(font, size, estilo, dy));
            metrics.reset();
            break;
        case CanvasOp::Pen:
            p.setPen(QPen(op.color, std::max(1.0, op.x1 * dx / 96.0), Qt::PenStyle(int(op.y1))));
            break;
        case CanvasOp::Line:
            p.drawLine(pt(op.x1, op.y1), pt(op.x2, op.y2));
            break;
        case CanvasOp::Rect:
            // Normalized, so the two corners may be recorded in either order.
            p.drawRect(QRectF(pt(op.x1, op.y1), pt(op.x2, op.y2)).normalized());
            break;
        case CanvasOp::Fill:
            fillSharp(p, QRectF(pt(op.x1, op.y1), pt(op.x2, op.y2)).normalized());
            break;
        case CanvasOp::Image:
            p.drawImage(QRectF(pt(op.x1, op.y1), pt(op.x2, op.y2)).normalized(), op.picture);
            break;
        case CanvasOp::TextLeft: {
            // drawText expects the baseline, so the ascent is added to the recorded top. The text
            // takes the colour of the current pen.
            p.drawText(QPointF(op.x1 * dx, op.y1 * dy + fm().ascent()), op.text);
            break;
        }
        case CanvasOp::TextRight: {
            p.drawText(QPointF(op.x1 * dx - fm().horizontalAdvance(op.text), op.y1 * dy + fm().ascent()), op.text);
            break;
        }
        }
    }
}

// Places the texts on a character grid of 10 columns and 6 rows per inch: x 2.0 and y 1.5 give
// column 20, row 9. A right-aligned "123" ending at 5.0 starts at column 47.
QStringList RecordingCanvas::plainText() const
{
    QStringList out;
    for (int i = 0; i < m_pages.size(); ++i) {
        // Keyed by row, so lines come out from top to bottom whatever order they were recorded in.
        std::map<int, QString> lines;
        for (const Text &t : textsOnPage(i + 1)) {
            const int row = int(std::lround(t.y * 6));
            int col = int(std::lround(t.x * 10));
            if (t.right) col -= int(t.text.size());
            col = std::max(0, col);
            QString &l = lines[row];
            if (l.size() < col) l += QString(col - l.size(), QLatin1Char(' '));
            // A later text overwrites the characters it covers and keeps those on both sides.
            l = l.left(col) + t.text + l.mid(col + int(t.text.size()));
        }
        int prev = -1;
        for (const auto &[row, text] : lines) {
            // Empty rows are filled in between texts, but not above the first one of the page.
            if (prev >= 0)
                for (int k = prev + 1; k < row; ++k) out << QString();
            prev = row;
            out << text;
        }
        // A form feed separates pages; none follows the last.
        if (i + 1 < m_pages.size()) out << QStringLiteral("\f");
    }
    return out;
}

// ---------------------------------------------------------------------------------------------

PainterCanvas::PainterCanvas(QPagedPaintDevice *device, QSizeF sheet) : m_device(device), m_size(sheet) {}

PainterCanvas::~PainterCanvas()
{
    end();
}

void PainterCanvas::begin()
{
    // Drawing methods call this first, so only the first call opens the painter; after end() the
    // next drawing opens it again.
    if (m_painter) return;
    m_painter = std::make_unique<QPainter>();
    m_painter->begin(m_device);
    m_dpiX = m_device->logicalDpiX();
    m_dpiY = m_device->logicalDpiY();
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_pages = 1;
    // Forgets the font set on an earlier painter, so that applyFont sets it on this new one.
    m_painterFont = nullptr;
    applyFont();
    m_painter->setPen(QPen(m_penColor, std::max(1.0, m_penWidth * m_dpiX / 96.0), m_penStyle));
    m_penSet = true;
}

bool PainterCanvas::ok() const
{
    return m_painter && m_painter->isActive();
}

// Returns true when no painter is open, so a second call, such as the destructor's, does no harm.
bool PainterCanvas::end()
{
    if (!m_painter) return true;
    const bool r = m_painter->end();
    m_painter.reset();
    return r;
}

void PainterCanvas::setFont(const QString &name, double points, bool italic)
{
    if (m_painter && fontIs(name, points, italic)) return;
    ReportCanvas::setFont(name, points, italic);
    begin();
    applyFont();
}

// Builds each combination of name, size and style once for the device and then takes it from
// m_deviceFonts.
void PainterCanvas::applyFont()
{
    FontKey key{m_fontName, m_fontSize, fontFlags()};
    if (m_painterFont && *m_painterFont == key && m_current) return;
    auto it = m_deviceFonts.find(key);
    if (it == m_deviceFonts.end()) {
        const QFont f = pixelFont(m_fontName, m_fontSize, fontFlags(), m_dpiY);
        m_painter->setFont(f);
        // Metrics of the painter's font as resolved for the device, as each text measured it.
        it = m_deviceFonts.emplace(key, DeviceFont{f, QFontMetricsF(m_painter->font())}).first;
    } else {
        m_painter->setFont(it->second.font);
    }
    // Both pointers refer into m_deviceFonts, so its entries must stay in place while the canvas
    // uses them.
    m_current = &it->second;
    m_painterFont = &it->first;
}

void PainterCanvas::setPen(double width, Qt::PenStyle style, const QColor &color)
{
    if (m_painter && m_penSet && width == m_penWidth && style == m_penStyle && color == m_penColor) return;
    // The pen is stored before begin(), which reads it when it opens the painter.
    ReportCanvas::setPen(width, style, color);
    begin();
    m_painter->setPen(QPen(color, std::max(1.0, width * m_dpiX / 96.0), style));
    m_penSet = true;
}

void PainterCanvas::line(double x1, double y1, double x2, double y2)
{
    begin();
    const double dx = m_dpiX, dy = m_dpiY;
    m_painter->drawLine(QPointF(x1 * dx, y1 * dy), QPointF(x2 * dx, y2 * dy));
}

void PainterCanvas::rectangle(double x1, double y1, double x2, double y2)
{
    begin();
    const double dx = m_dpiX, dy = m_dpiY;
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawRect(QRectF(QPointF(x1 * dx, y1 * dy), QPointF(x2 * dx, y2 * dy)).normalized());
}

void PainterCanvas::fill(double x1, double y1, double x2, double y2)
{
    begin();
    const double dx = m_dpiX, dy = m_dpiY;
    fillSharp(*m_painter, QRectF(QPointF(x1 * dx, y1 * dy), QPointF(x2 * dx, y2 * dy)).normalized());
}

void PainterCanvas::image(const QRectF &t, const QImage &picture)
{
    begin();
    const double dx = m_dpiX, dy = m_dpiY;
    m_painter->drawImage(QRectF(QPointF(t.left() * dx, t.top() * dy), QPointF(t.right() * dx, t.bottom() * dy)).normalized(),
                         picture);
}

void PainterCanvas::textLeft(double x, double y, const QString &text)
{
    begin();
    // begin() has run applyFont at least once, so m_current is set here.
    const QFontMetricsF &fm = m_current->metrics;
    m_painter->drawText(QPointF(x * m_dpiX, y * m_dpiY + fm.ascent()), text);
}

void PainterCanvas::textRight(double x, double y, const QString &text)
{
    begin();
    const QFontMetricsF &fm = m_current->metrics;
    m_painter->drawText(
        QPointF(x * m_dpiX - fm.horizontalAdvance(text), y * m_dpiY + fm.ascent()), text);
}

void PainterCanvas::newPage()
{
    // Called first, so a newPage before any drawing leaves page 1 blank and goes on to page 2.
    begin();
    m_device->newPage();
    ++m_pages;
}

void PainterCanvas::draw(const QList<CanvasPage> &pages)
{
    for (int i = 0; i < pages.size(); ++i) {
        begin();
        // The first recorded page goes on the device's current page; three pages therefore ask for
        // two new ones.
        if (i > 0) newPage();
        RecordingCanvas::replay(pages.at(i), *m_painter, m_dpiX, m_dpiY);
        m_painterFont = nullptr; // the replay set fonts and pens of its own
        m_penSet = false;
    }
}
