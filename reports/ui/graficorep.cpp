/*
 * Shows the ABC inventory report as a pie chart and lets the person copy, export or print it. Rows
 * enter through muestre, become slices with a parallel list of percentages, and reach the Grafico
 * view through dibuje. The view calls back to learn which labels fit, and the same view does the
 * painting for the screen, the clipboard and the printer. A static object at the end hooks the
 * window into the range dialogs, so they can open it without creating it themselves.
 */
#include "reports/ui/graficorep.h"

#include "platform/dialogservice.h"
#include "platform/grafico.h"
#include "platform/windowregistry.h"
#include "reports/ui/rngbase.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QVBoxLayout>
#include <QtMath>

#include <cmath>

Tfgraficorep::Tfgraficorep(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfgraficorep"));
    setWindowTitle(QStringLiteral("ABC del inventario"));
    resize(870, 500);
    m_vista = new Grafico(this);
    m_vista->setObjectName(QStringLiteral("Chart1"));
    // An empty pie gives the view its title before muestre supplies any rows.
    dibuje(QStringLiteral("ABC del inventario"), {}, {});
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_vista);

    m_popup = new QMenu(this);
    m_popup->addAction(QStringLiteral("&Copiar"), this, &Tfgraficorep::copie)->setObjectName(QStringLiteral("Copiar"));
    m_popup->addAction(QStringLiteral("&Exportar"), this, &Tfgraficorep::exporte)->setObjectName(QStringLiteral("Exportar"));
    m_popup->addAction(QStringLiteral("&Imprimir"), this, &Tfgraficorep::imprima)->setObjectName(QStringLiteral("Imprimir"));
    // Without this policy Qt does not emit the signal connected next. The point it carries is
    // relative to the view, hence the mapping to screen coordinates.
    m_vista->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_vista, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) { m_popup->popup(m_vista->mapToGlobal(p)); });
}

void Tfgraficorep::muestre(const QList<QVariantMap> &filas, const QString &titulo)
{
    QList<TortaGrafico::Porcion> porciones;
    QList<qreal> porcentajes;
    // Slices and percentages are appended in the same pass so that index i means the same slice in
    // both; etiquetas_visibles depends on that.
    const QList<RangoAbc::Porcion> abc = RangoAbc::porciones(filas);
    for (int i = 0; i < abc.size(); ++i) {
        const RangoAbc::Porcion &p = abc[i];
        // Name and number go into one arg call, so a "%1" inside a name is not substituted again.
        // The Colombian locale writes 12.5 as "12,5". Hues advance by 47 degrees and wrap: slice 1
        // gets 47, slice 8 gets 376 - 360 = 16.
        porciones.append({p.nombre,
                          QStringLiteral("%1 %2%").arg(p.nombre, QLocale(QLocale::Spanish, QLocale::Colombia).toString(p.porcentaje, 'f', 1)),
                          p.valor, QColor::fromHsv((i * 47) % 360, 150, 230)});
        porcentajes.append(p.porcentaje);
    }
    dibuje(QStringLiteral("ABC del inventario:") + titulo, porciones, porcentajes);
}

void Tfgraficorep::dibuje(const QString &titulo, const QList<TortaGrafico::Porcion> &porciones, const QList<qreal> &porcentajes)
{
    TortaGrafico g;
    g.titulo = titulo;
    g.serie = QStringLiteral("Utilidad");
    g.porciones = porciones;
    // The percentages are captured by copy because the view may call this long after the
    // function's arguments are gone.
    g.visibles = [porcentajes](const QList<QPair<qreal, qreal>> &angulos, const QList<QSizeF> &tamanos, const QPointF &centro,
                               qreal radio) { return etiquetas_visibles(angulos, tamanos, porcentajes, centro, radio); };
    m_vista->dibuje(g);
}

// Places labels greedily in the order given: each one is kept if its box is clear of those already
// kept. The result has one entry per angle.
QList<bool> Tfgraficorep::etiquetas_visibles(const QList<QPair<qreal, qreal>> &angulos, const QList<QSizeF> &tamanos,
                                             const QList<qreal> &porcentajes, const QPointF &centro, qreal radio)
{
    // The arm leaves the pie radially and turns level under the text, as Qt Charts draws it.
    const qreal brazo = radio * 0.15;
    QList<QRectF> ocupados;
    QList<bool> r;
    for (int i = 0; i < angulos.size(); ++i) {
        // A missing percentage reads as 0 and hides the label, and so does a missing size.
        if (porcentajes.value(i) < 1 || i >= tamanos.size()) {
            r.append(false);
            continue;
        }
        // Angles run clockwise from the top and y grows downwards, hence sine for x and minus
        // cosine for y. With radius 100 the arm is 15, so a slice from 0 spanning 90 has its
        // middle at 45 degrees and its tip about 81 right of and 81 above the centre.
        const qreal medio = qDegreesToRadians(angulos[i].first + angulos[i].second / 2);
        const QPointF punta(centro.x() + (radio + brazo) * std::sin(medio), centro.y() - (radio + brazo) * std::cos(medio));
        const QSizeF t = tamanos[i];
        // The box rests on the tip with its bottom edge and extends away from the pie on either
        // side.
        const qreal x = punta.x() >= centro.x() ? punta.x() : punta.x() - t.width();
        const QRectF caja(x, punta.y() - t.height(), t.width(), t.height());
        bool libre = true;
        for (const QRectF &o : std::as_const(ocupados))
            if (o.intersects(caja)) {
                libre = false;
                break;
            }
        // A rejected label takes up no space, so it cannot block a smaller slice after it. Boxes
        // that merely touch do not count as overlapping.
        if (libre) ocupados.append(caja);
        r.append(libre);
    }
    return r;
}

void Tfgraficorep::copie()
{
    QPixmap imagen(m_vista->size());
    // A new pixmap has undefined contents, so it is filled before painting.
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    m_vista->pinte_vista(p);
    // Painting must end before the pixmap is handed to the clipboard.
    p.end();
    QApplication::clipboard()->setPixmap(imagen);
}

bool Tfgraficorep::guarde_svg(const QString &archivo) const
{
    return m_vista->guarde_svg(archivo);
}

bool Tfgraficorep::exporte()
{
    const QString archivo = dialogs().saveFileName(QStringLiteral("Exportar"), QStringLiteral("ABCinventario.svg"),
                                                   QStringLiteral("Todos los archivos(*.*)"));
    // Cancelling returns false without a message; a failed write also returns false but tells the
    // person.
    if (archivo.isEmpty()) return false;
    if (!guarde_svg(archivo)) {
        dialogs().error(QStringLiteral("No se pudo escribir el gráfico en ") + archivo + QStringLiteral("."));
        return false;
    }
    return true;
}

bool Tfgraficorep::imprima_en(QPrinter &printer) const
{
    const QPageLayout::Orientation antes = printer.pageLayout().orientation();
    // Set before painting begins, so that the first page is already landscape and the page
    // rectangle below is measured that way.
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter p;
    bool ok = p.begin(&printer);
    if (ok) {
        const QRectF hoja = printer.pageRect(QPrinter::DevicePixel);
        m_vista->pinte_vista(p, hoja, true);
        // The result of end replaces that of begin, so a failure while finishing the page is
        // reported as well.
        ok = p.end();
    }
    printer.setPageOrientation(antes);
    return ok;
}

bool Tfgraficorep::imprima()
{
    QPrinter printer(QPrinter::HighResolution);
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        // No printer installed: the page goes to a PDF file the person names.
        QString archivo = dialogs().saveFileName(QStringLiteral("Imprimir"), QStringLiteral("ABCinventario.pdf"),
                                                 QStringLiteral("Documentos PDF (*.pdf)"));
        if (archivo.isEmpty()) return false;
        // The check ignores case: "abc" becomes "abc.pdf", while "abc.PDF" is left alone.
        if (!archivo.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) archivo += QStringLiteral(".pdf");
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(archivo);
    } else {
        // The printer dialog needs someone to answer it, so without an interactive session nothing
        // is printed.
        if (!dialogs().interactive()) return false;
        QPrintDialog d(&printer, this);
        if (d.exec() != QDialog::Accepted) return false;
    }
    if (!imprima_en(printer)) {
        dialogs().error(QStringLiteral("No se pudo imprimir el gráfico."));
        return false;
    }
    return true;
}

void Tfgraficorep::keyPressEvent(QKeyEvent *e)
{
    // Escape stops here whatever the modifiers: plain or from the keypad it closes the window, and
    // with Ctrl or Shift it does nothing.
    if (e->key() == Qt::Key_Escape) {
        if (e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier) close();
        return;
    }
    QDialog::keyPressEvent(e);
}

namespace {
// The ABC dialog's "F5:Gráfico" shows this window modally over the open result.
struct Registro
{
    // Runs while static objects are being built, so the hook is in place before any dialog exists.
    Registro()
    {
        TfrngBase::muestre_grafico = [](QWidget *dialogo, const QList<QVariantMap> &filas, const QString &titulo) {
            // The chart lives on the stack and is gone when the call returns. Without an
            // interactive session it is filled but not shown.
            Tfgraficorep g(dialogo);
            g.muestre(filas, titulo);
            if (dialogs().interactive()) g.exec();
        };
    }
} registro;
} // namespace

VELMORA_REGISTER_WINDOW(Tfgraficorep);
