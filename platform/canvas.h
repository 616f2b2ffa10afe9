#pragma once
// The report canvas: what every print draws on, in inches from the sheet's top-left corner.
// Backends: QPainter on a printer or a PDF file (PainterCanvas), and the recording canvas that
// keeps the pages as operations (preview, saved snapshots, tests).
//
// Text convention: y is the top of the text line; a right-aligned text ends at x.

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <map>
#include <tuple>
#include <memory>
#include <optional>

class QPainter;
class QPagedPaintDevice;

// A value inside a text that mixes fixed words and values ("FOB: 1,250.00"): the item that gave
// it and its place in the text.
struct TextField
{
    QString item;
    qsizetype start = 0, length = 0;
};

class ReportCanvas
{
public:
    virtual ~ReportCanvas() = default;

    // The whole sheet (unprintable margins included), after paper and orientation.
    virtual QSizeF pageSize() const = 0;
    double pageWidth() const { return pageSize().width(); }
    double pageHeight() const { return pageSize().height(); }

    virtual void setFont(const QString &name, double points, bool italic = false);
    // Bold and underlined text from here on (the font in force, drawn again with the style).
    void setStyle(bool bold, bool underline);
    QString fontName() const { return m_fontName; }
    double fontSize() const { return m_fontSize; }
    bool fontItalic() const { return m_italic; }
    // True when the font in force is already this one (a caller may skip setting it again).
    bool fontIs(const QString &name, double points, bool italic) const;
    // Pen width in device pixels as the layouts give it (drawn as width / 96 inch).
    virtual void setPen(double width, Qt::PenStyle style = Qt::SolidLine, const QColor &color = Qt::black);

    virtual void line(double x1, double y1, double x2, double y2) = 0;
    virtual void rectangle(double x1, double y1, double x2, double y2) = 0;
    // A solid black rectangle with no outline (the bars and modules of printed codes).
    virtual void fill(double x1, double y1, double x2, double y2) = 0;
    virtual void image(const QRectF &target, const QImage &picture) = 0;
    virtual void textLeft(double x, double y, const QString &text) = 0;
    virtual void textRight(double x, double y, const QString &text) = 0;
    virtual void newPage() = 0;
    // Pages begun so far (1 after the first drawing).
    virtual int pageCount() const = 0;
    // The layout item the following texts print and its detail row (-1: none); the recording
    // canvas keeps it with each text so a reader finds a figure by the item that drew it.
    void setOrigin(const QString &item, int row = -1)
    {
        m_origin = item;
        m_originRow = row;
        m_fields.clear();
    }
    // The following texts are fixed words with values inside, each value from its own item.
    void setOrigin(QList<TextField> fields, int row = -1)
    {
        m_origin.clear();
        m_originRow = row;
        m_fields = std::move(fields);
    }

    // Metrics of the current font, in inches.
    double lineHeight() const;
    double textWidth(const QString &text) const;
    // Lines of the current font left from y to the bottom of the sheet.
    int linesLeft(double y) const;
    // A paragraph wrapped between x1 and x2 at the current font (words kept whole when they fit).
    QStringList wrap(const QString &text, double x1, double x2) const;

    // The font used for a layout font name (metric-compatible families on this system).
    static QFont fontFor(const QString &name, double points, bool italic);

protected:
    QString m_fontName = QStringLiteral("Arial");
    double m_fontSize = 10;
    bool m_italic = false;
    // Metrics of the font in force, built on first use after each change.
    mutable std::optional<QFontMetricsF> m_metrics;
    bool m_bold = false, m_underline = false;
    QString m_origin;
    int m_originRow = -1;
    QList<TextField> m_fields;
    // The font's style as recorded: 1 italic, 2 bold, 4 underlined.
    int fontFlags() const { return (m_italic ? 1 : 0) | (m_bold ? 2 : 0) | (m_underline ? 4 : 0); }
    double m_penWidth = 1;
    Qt::PenStyle m_penStyle = Qt::SolidLine;
    QColor m_penColor = Qt::black;
};

// One recorded drawing operation.
struct CanvasOp
{
    enum Kind : quint8 { Font, Pen, Line, Rect, Image, TextLeft, TextRight, Fill };
    Kind kind = Line;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // Font: x1 = size, y1 = style flags (1 italic, 2 bold, 4 underlined); Pen: x1 = width, y1 = style
    QString text;                          // Font: name; texts: the text
    QString item;                          // texts: the layout item that drew it (not saved)
    int row = -1;                          // texts: its detail row, -1 outside the detail
    QList<TextField> fields;               // texts: the values inside it when item is empty
    QColor color;                          // Pen colour
    QImage picture;                        // Image
};

struct CanvasPage
{
    QSizeF size;
    QList<CanvasOp> ops;
};

// Keeps every page as operations. Tests read texts(); the preview replays the pages.
class RecordingCanvas : public ReportCanvas
{
public:
    explicit RecordingCanvas(QSizeF page = QSizeF(8.5, 11));
    QSizeF pageSize() const override { return m_size; }
    void setPageSize(QSizeF size) { m_size = size; }

    void setFont(const QString &name, double points, bool italic = false) override;
    void setPen(double width, Qt::PenStyle style = Qt::SolidLine, const QColor &color = Qt::black) override;
    void line(double x1, double y1, double x2, double y2) override;
    void rectangle(double x1, double y1, double x2, double y2) override;
    void fill(double x1, double y1, double x2, double y2) override;
    void image(const QRectF &target, const QImage &picture) override;
    void textLeft(double x, double y, const QString &text) override;
    void textRight(double x, double y, const QString &text) override;
    void newPage() override;
    int pageCount() const override { return m_pages.size(); }

    const QList<CanvasPage> &pages() const { return m_pages; }
    void setPages(QList<CanvasPage> pages) { m_pages = std::move(pages); }

    // A text as drawn, with the font in force.
    struct Text
    {
        int page = 0; // from 1
        double x = 0, y = 0;
        bool right = false;
        QString text, font;
        double size = 0;
        bool italic = false;
        bool bold = false, underline = false;
        QString item; // the layout item that drew it (empty: a fixed text of the layout)
        int row = -1; // its detail row from 0, -1 outside the detail
        QList<TextField> fields; // values inside a text of fixed words
    };
    QList<Text> texts() const;
    // The texts with the values inside them taken apart: each value and each run of fixed words
    // a left-aligned text of its own where it is drawn, the value carrying its item.
    QList<Text> pieces() const;
    QList<Text> textsOnPage(int page) const;
    // The first drawn text equal to s (page 0 when none).
    Text find(const QString &s) const;
    int count(CanvasOp::Kind kind, int page = 0) const;

    // Our own snapshot format of the preview (".ndr"): serialised pages.
    QByteArray save() const;
    bool load(const QByteArray &data);
    bool saveFile(const QString &path) const;
    bool loadFile(const QString &path);

    // Draws one page with a painter whose device has the given pixels per inch.
    static void replay(const CanvasPage &page, QPainter &painter, double dpiX, double dpiY);
    // Plain text of the pages: texts placed on a grid of 10 columns and 6 lines per inch.
    QStringList plainText() const;

private:
    CanvasPage &current();
    QSizeF m_size;
    QList<CanvasPage> m_pages;
};

// QPainter on a printer (QPrinter) or a PDF file (QPdfWriter); the device's page is the sheet.
class PainterCanvas : public ReportCanvas
{
public:
    // The device must stay alive while the canvas draws; end() finishes the document.
    explicit PainterCanvas(QPagedPaintDevice *device, QSizeF sheetInches);
    ~PainterCanvas() override;
    QSizeF pageSize() const override { return m_size; }
    void setFont(const QString &name, double points, bool italic = false) override;
    void setPen(double width, Qt::PenStyle style = Qt::SolidLine, const QColor &color = Qt::black) override;
    void line(double x1, double y1, double x2, double y2) override;
    void rectangle(double x1, double y1, double x2, double y2) override;
    void fill(double x1, double y1, double x2, double y2) override;
    void image(const QRectF &target, const QImage &picture) override;
    void textLeft(double x, double y, const QString &text) override;
    void textRight(double x, double y, const QString &text) override;
    void newPage() override;
    int pageCount() const override { return m_pages; }
    bool end();
    bool ok() const;

    // Replays recorded pages onto this canvas.
    void draw(const QList<CanvasPage> &pages);

private:
    void begin();
    void applyFont();
    QPagedPaintDevice *m_device;
    std::unique_ptr<QPainter> m_painter;
    // The painter's font and its metrics at the device's resolution, kept per font the print
    // uses (by name, size and style); m_painterFont is the key of the one in force (none when
    // unknown).
    struct DeviceFont
    {
        QFont font;
        QFontMetricsF metrics;
    };
    using FontKey = std::tuple<QString, double, int>;
    std::map<FontKey, DeviceFont> m_deviceFonts; // nodes stay put: m_current points into it
    const FontKey *m_painterFont = nullptr;
    const DeviceFont *m_current = nullptr;
    QSizeF m_size;
    int m_pages = 0;
    double m_dpiX = 96, m_dpiY = 96; // the device's, read when the painter begins
    bool m_penSet = false;           // the painter's pen is the canvas's
};
