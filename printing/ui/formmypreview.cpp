/*
 * Shows a recorded report one page at a time, drawing the current page into an image whose size
 * follows the zoom. Buttons, text boxes and keys change the view through vaya_a and fije_zoom,
 * which keep m_pagina and m_zoom in range and redraw through dibuje. Printing and saving start
 * from the recorded pages in reporte, not from the drawn image, so the zoom has no effect on them.
 * They work on a copy of *sistema, or on default settings when the pointer is null. The window
 * does not own sistema, so that object must outlive it.
 */
#include "printing/ui/formmypreview.h"

#include "platform/dialogservice.h"
#include "printing/sistemareporte.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QScreen>
#include <QPrinter>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

TFormMyPreview::TFormMyPreview(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Vista preliminar"));
    resize(900, 760);
    auto *v = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    auto boton = [&](const QString &texto) {
        auto *b = new QToolButton;
        b->setText(texto);
        b->setToolTip(texto);
        // Without focus the buttons leave the keyboard where it was, so the letter and scrolling
        // keys still work after a click.
        b->setFocusPolicy(Qt::NoFocus);
        bar->addWidget(b);
        return b;
    };
    bPrimera = boton(QStringLiteral("Primera página"));
    bAnterior = boton(QStringLiteral("Página anterior"));
    bSiguiente = boton(QStringLiteral("Página siguiente"));
    bUltima = boton(QStringLiteral("Ultima página"));
    bar->addWidget(new QLabel(QStringLiteral("Pág.")));
    ePagina = new QLineEdit;
    ePagina->setMaximumWidth(50);
    // The pattern also accepts an empty box; its text then converts to 0, which vaya_a raises to
    // page 1.
    ePagina->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), ePagina));
    bar->addWidget(ePagina);
    lDe = new QLabel;
    bar->addWidget(lDe);
    bMenos = boton(QStringLiteral("Disminuir zoom"));
    bMas = boton(QStringLiteral("Aumentar zoom"));
    bar->addWidget(new QLabel(QStringLiteral("Zoom:")));
    eZoom = new QLineEdit;
    eZoom->setMaximumWidth(70);
    eZoom->setMinimumWidth(60);
    bar->addWidget(eZoom);
    bImprimir = boton(QStringLiteral("Imprimir"));
    bAbrir = boton(QStringLiteral("Abrir"));
    bArchivo = boton(QStringLiteral("Archivo"));
    bCerrar = boton(QStringLiteral("Cerrar"));
    bar->addStretch();
    v->addLayout(bar);
    scroll = new QScrollArea;
    scroll->setAlignment(Qt::AlignHCenter);
    scroll->setBackgroundRole(QPalette::Dark);
    m_hoja = new QLabel;
    scroll->setWidget(m_hoja);
    // The scroll area would handle the arrow and page keys itself, so eventFilter must see them
    // first for scrolling to run on into the next page.
    scroll->installEventFilter(this);
    v->addWidget(scroll);

    connect(bPrimera, &QToolButton::clicked, this, [this] { vaya_a(1); });
    connect(bAnterior, &QToolButton::clicked, this, [this] { vaya_a(m_pagina - 1); });
    connect(bSiguiente, &QToolButton::clicked, this, [this] { vaya_a(m_pagina + 1); });
    connect(bUltima, &QToolButton::clicked, this, [this] { vaya_a(paginas()); });
    connect(bMas, &QToolButton::clicked, this, [this] { fije_zoom(std::min(100, m_zoom + 10)); });
    connect(bMenos, &QToolButton::clicked, this, [this] {
        // fije_zoom clamps the result, so from 15 % this asks for 5 and gets 10.
        if (m_zoom > 10) fije_zoom(m_zoom - 10);
    });
    // Takes "50" as well as "50%". A number outside 10 to 100, such as the "5" typed first, leaves
    // the zoom alone. fije_zoom rewrites the box with setText, which does not emit textEdited, so
    // this handler does not call itself.
    connect(eZoom, &QLineEdit::textEdited, this, [this](const QString &t) {
        QString d = t;
        d.remove(QLatin1Char('%'));
        bool ok = false;
        const int z = d.trimmed().toInt(&ok);
        if (ok && z >= 10 && z <= 100) fije_zoom(z);
    });
    connect(ePagina, &QLineEdit::editingFinished, this, [this] { vaya_a(ePagina->text().toInt()); });
    connect(bCerrar, &QToolButton::clicked, this, &QDialog::close);
    connect(bImprimir, &QToolButton::clicked, this, [this] {
        QPrinter p(QPrinter::HighResolution);
        QPrintDialog d(&p, this);
        // The maximum is kept at 1 or more so that an empty report still gives the dialog a valid
        // range.
        d.setMinMax(1, std::max(1, paginas()));
        if (d.exec() != QDialog::Accepted) return;
        QString error;
        if (!imprima_en(p, &error)) dialogs().error(error);
    });
    connect(bArchivo, &QToolButton::clicked, this, [this] {
        const SistemaReporte s = sistema ? *sistema : SistemaReporte();
        // The formats of the options dialog, PDF first.
        const QStringList filtros = s.filtro_dialogo().split(QStringLiteral(";;"));
        // Only this copy is reordered. filtros keeps the original order because a filter's
        // position there is the format number passed to guarde.
        QStringList orden = filtros;
        orden.move(s.formato_pdf(), 0);
        QString filtro;
        const QString n = dialogs().saveFileName(windowTitle(), s.archivo_salida, orden.join(QStringLiteral(";;")), &filtro);
        if (n.isEmpty()) return;
        // The name's extension, else the chosen filter, else PDF.
        const int elegido = int(filtros.indexOf(filtro));
        QString error;
        if (!guarde(n, elegido >= 0 ? elegido : s.formato_pdf(), &error)) dialogs().error(error);
    });
    connect(bAbrir, &QToolButton::clicked, this, [this] {
        const QString f = dialogs().openFileName(windowTitle(), QString(), QStringLiteral("Vista previa de reportes (*.ndr)"));
        if (!f.isEmpty()) abra_archivo(f);
    });
    // Must come last: it writes eZoom and calls dibuje, which uses ePagina and m_hoja.
    fije_zoom(100);
}

// The QPrinter only carries the choices of the print dialog: a PDF file name leads to guarde,
// otherwise the printer name and copy count go into a copy of the settings and the recorded pages
// are printed from there.
bool TFormMyPreview::imprima_en(const QPrinter &p, QString *error) const
{
    // The dialog's print to file (PDF) needs no printer.
    if (p.outputFormat() == QPrinter::PdfFormat && !p.outputFileName().isEmpty())
        return guarde(p.outputFileName(), SistemaReporte().formato_pdf(), error);
    SistemaReporte s = sistema ? *sistema : SistemaReporte();
    s.impresora = p.printerName();
    s.copias = p.copyCount();
    return SistemaReporte::imprima_paginas(reporte, s, error);
}

bool TFormMyPreview::guarde(const QString &archivo, int formato, QString *error) const
{
    SistemaReporte s = sistema ? *sistema : SistemaReporte();
    s.aplique_archivo(archivo, s.formato_de(archivo, formato));
    return s.guarde(reporte, error);
}

// Loads into a local canvas first, so a file that cannot be read leaves the current report and
// page on screen.
bool TFormMyPreview::abra_archivo(const QString &archivo)
{
    RecordingCanvas r;
    if (!r.loadFile(archivo)) {
        dialogs().error(QStringLiteral("No se pudo abrir ") + archivo);
        return false;
    }
    reporte = r;
    setWindowTitle(QApplication::applicationName() + QStringLiteral(" - [ ") + QFileInfo(archivo).fileName() +
                   QStringLiteral(" ]"));
    // The page goes back to 1 before dibuje because m_pagina indexes the new pages: page 8 of the
    // old report may not exist in a file of three.
    m_pagina = 1;
    lDe->setText(QStringLiteral("de %1").arg(paginas()));
    dibuje();
    return true;
}

// A snapshot that loads from nombre_archivo replaces the pages in memory; if it fails to load, the
// pages already in reporte are shown.
void TFormMyPreview::muestre_reporte()
{
    if (!nombre_archivo.isEmpty()) {
        RecordingCanvas r;
        if (r.loadFile(nombre_archivo)) reporte = r;
    }
    m_pagina = 1;
    lDe->setText(QStringLiteral("de %1").arg(paginas()));
    dibuje();
}

void TFormMyPreview::vaya_a(int pagina, bool abajo)
{
    // With no pages the clamp below would get an upper limit under its lower one, which std::clamp
    // does not allow.
    if (paginas() == 0) return;
    pagina = std::clamp(pagina, 1, paginas());
    if (pagina != m_pagina) {
        m_pagina = pagina;
        dibuje();
    }
    // Written even when the page stays the same, to replace an out-of-range entry: 99 in a report
    // of five pages becomes 5.
    ePagina->setText(QString::number(m_pagina));
    // Done after dibuje, so the scroll range belongs to the new page. abajo shows the bottom of
    // the page, for going backwards through the report.
    scroll->verticalScrollBar()->setValue(abajo ? scroll->verticalScrollBar()->maximum() : 0);
}

void TFormMyPreview::fije_zoom(int z)
{
    m_zoom = std::clamp(z, 10, 100);
    eZoom->setText(QStringLiteral("%1%").arg(m_zoom));
    dibuje();
}

// Expects m_pagina to be within the report whenever it has pages; the callers see to that.
void TFormMyPreview::dibuje()
{
    ePagina->setText(QString::number(m_pagina));
    if (paginas() == 0) {
        m_hoja->clear();
        return;
    }
    const CanvasPage &p = reporte.pages().at(m_pagina - 1);
    // Page sizes are in inches. At 50 % the resolution is 96 * 50 / 100 = 48 dots per inch, so a
    // page of 8.5 by 11 becomes 408 by 528 pixels.
    const double dpi = 96.0 * m_zoom / 100.0;
    QImage img(int(std::ceil(p.size.width() * dpi)), int(std::ceil(p.size.height() * dpi)), QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The inner block ends the painter before the image is turned into a pixmap.
        QPainter painter(&img);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        RecordingCanvas::replay(p, painter, dpi, dpi);
    }
    m_hoja->setPixmap(QPixmap::fromImage(img));
    // The scroll area does not resize its widget by itself, so the label must take the image's
    // size for the scroll bars to fit the page.
    m_hoja->resize(img.size());
}

// Returns true when the key is used up here; false hands it on to the normal handling of the
// scroll area or the dialog.
bool TFormMyPreview::tecla(QKeyEvent *e)
{
    // Dropping the keypad flag makes the keypad's arrow and page keys count as unmodified.
    const Qt::KeyboardModifiers m = e->modifiers() & ~Qt::KeypadModifier;
    QScrollBar *vb = scroll->verticalScrollBar(), *hb = scroll->horizontalScrollBar();
    const bool sinMod = m == Qt::NoModifier || m == Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_PageUp:
        if (!sinMod) return false;
        // At the top edge the key goes to the bottom of the previous page; elsewhere it scrolls
        // one view height and stops at the edge, so the next press turns the page. A page that
        // fits the view is at both edges at once and turns on the first press.
        if (vb->value() == vb->minimum() && m_pagina > 1) vaya_a(m_pagina - 1, true);
        else vb->setValue(vb->value() - scroll->viewport()->height());
        return true;
    case Qt::Key_PageDown:
        if (!sinMod) return false;
        if (vb->value() == vb->maximum() && m_pagina < paginas()) vaya_a(m_pagina + 1);
        else vb->setValue(vb->value() + scroll->viewport()->height());
        return true;
    case Qt::Key_Home:
        if (!sinMod) return false;
        vb->setValue(vb->minimum());
        return true;
    case Qt::Key_End:
        if (!sinMod) return false;
        vb->setValue(vb->maximum());
        return true;
    case Qt::Key_Up:
        if (!sinMod) return false;
        if (vb->value() == vb->minimum() && m_pagina > 1) vaya_a(m_pagina - 1, true);
        else vb->setValue(vb->value() - vb->singleStep());
        return true;
    case Qt::Key_Down:
        if (!sinMod) return false;
        if (vb->value() == vb->maximum() && m_pagina < paginas()) vaya_a(m_pagina + 1);
        else vb->setValue(vb->value() + vb->singleStep());
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int signo = e->key() == Qt::Key_Left ? -1 : 1;
        // Sideways scrolling needs Ctrl, by one step, or Ctrl+Shift, by one view width; a plain
        // arrow is handed on.
        if (m == Qt::ControlModifier) hb->setValue(hb->value() + signo * hb->singleStep());
        else if (m == (Qt::ControlModifier | Qt::ShiftModifier)) hb->setValue(hb->value() + signo * scroll->viewport()->width());
        else return false;
        return true;
    }
    case Qt::Key_Escape:
        close();
        return true;
    default: break;
    }
    const QString t = e->text();
    // Keys without a single character, such as function keys, are not commands here.
    if (t.size() != 1) return false;
    const QChar c = t.at(0);
    if (c == QLatin1Char('x')) close();
    else if (c == QLatin1Char('e') || c == QLatin1Char('E')) vaya_a(paginas());
    else if ((c == QLatin1Char('n') || c == QLatin1Char('N')) && m_pagina < paginas()) vaya_a(m_pagina + 1);
    else if ((c == QLatin1Char('p') || c == QLatin1Char('P')) && m_pagina > 1) vaya_a(m_pagina - 1);
    else if (QStringLiteral("wWfF+-.").contains(c) || c.isDigit() || c == QLatin1Char('\r') || c == QLatin1Char('\b')) {
        QWidget *foco = focusWidget();
        if (foco == ePagina || foco == eZoom) return false; // the box takes it
    }
    return true; // any other character is ignored
}

void TFormMyPreview::keyPressEvent(QKeyEvent *e)
{
    if (!tecla(e)) QDialog::keyPressEvent(e);
}

bool TFormMyPreview::eventFilter(QObject *o, QEvent *e)
{
    if (o == scroll && e->type() == QEvent::KeyPress) {
        if (tecla(static_cast<QKeyEvent *>(e))) return true;
    }
    return QDialog::eventFilter(o, e);
}

// exec blocks until the window closes, so pointing at the caller's settings and keeping the window
// on the stack are both valid. The pages are copied, so opening another file in the window does
// not change the caller's.
void TFormMyPreview::muestre(SistemaReporte &s, RecordingCanvas &paginas, QWidget *parent)
{
    TFormMyPreview f(parent ? parent : QApplication::activeWindow());
    f.setWindowTitle(s.titulo_vista);
    f.sistema = &s;
    f.reporte = paginas;
    f.muestre_reporte();
    if (s.vista_maximizada) {
        // Also the whole screen's size, for displays whose window manager does not maximise.
        if (QScreen *p = f.screen()) f.setGeometry(p->availableGeometry());
        f.setWindowState(f.windowState() | Qt::WindowMaximized);
    }
    f.exec();
}
