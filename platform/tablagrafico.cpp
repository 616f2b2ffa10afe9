/*
 * Stacks a grid and a chart in one widget and feeds both from the same dataset, which only the
 * grid holds. Title, column names, style and the 3D flag are just stored; a redraw gathers them
 * with the dataset's rows into one description and hands it to the chart view. Showing the chart
 * and printing it both redraw first, so neither depends on an earlier drawing. The printer object
 * is created on first use and shared by the setup dialog and the print entry of the menu.
 */
#include "platform/tablagrafico.h"

#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/grafico.h"
#include "platform/rounding.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

TablaGrafico::TablaGrafico(QWidget *parent) : QStackedWidget(parent)
{
    m_grilla = new DbGrid(this);
    m_grilla->setObjectName(QStringLiteral("grilla"));
    m_vista = new Grafico(this);
    m_vista->setObjectName(QStringLiteral("grafico"));
    addWidget(m_grilla);
    addWidget(m_vista);
    setCurrentWidget(m_grilla);

    m_popup = new QMenu(this);
    // The lambda reads m_3d when the entry is clicked, so each click flips the current state.
    m_popup->addAction(QStringLiteral("3D/2D"), this, [this] { setTresD(!m_3d); })->setObjectName(QStringLiteral("tresd"));
    m_popup->addAction(QStringLiteral("Configurar impresora"), this, &TablaGrafico::configureImpresora)
        ->setObjectName(QStringLiteral("configurar"));
    m_popup->addAction(QStringLiteral("Imprimir"), this, [this] { imprimaGrafico(); })->setObjectName(QStringLiteral("imprimir"));
    m_vista->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_vista, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { m_popup->popup(m_vista->mapToGlobal(p)); });
}

// Defined here, where QPrinter is a complete type: the header only declares it, and the unique_ptr
// needs the full type to delete it.
TablaGrafico::~TablaGrafico() = default;

void TablaGrafico::setTresD(bool si)
{
    m_3d = si;
    // A hidden chart needs no redraw, because muestre() rebuilds it before showing it.
    if (graficoVisible()) redibuje();
}

QPrinter &TablaGrafico::impresora()
{
    if (!m_impresora) m_impresora = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_impresora;
}

void TablaGrafico::configureImpresora()
{
    if (!dialogs().interactive()) return;
    QPrintDialog d(&impresora(), this);
    d.setWindowTitle(QStringLiteral("Configurar impresora"));
    d.exec();
}

bool TablaGrafico::imprimaGrafico()
{
    QPrinter &p = impresora();
    // A PDF is asked for only when no output file is set and no printer is installed. Cancelling
    // the file dialog returns false without an error message, as nothing was attempted.
    if (p.outputFileName().isEmpty() && QPrinterInfo::availablePrinterNames().isEmpty()) {
        const QString archivo = dialogs().saveFileName(QStringLiteral("Imprimir"), QStringLiteral("grafico.pdf"),
                                                       QStringLiteral("Documentos PDF (*.pdf)"));
        if (archivo.isEmpty()) return false;
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(archivo.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? archivo
                                                                                          : archivo + QStringLiteral(".pdf"));
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = imprima(p);
    // The cursor is restored before the error dialog, which would otherwise appear under the
    // hourglass.
    QApplication::restoreOverrideCursor();
    if (!ok) {
        p.abort();
        dialogs().error(QStringLiteral("No se pudo imprimir el gráfico en ") +
                        (p.outputFileName().isEmpty() ? p.printerName() : p.outputFileName()) + QStringLiteral("."));
    }
    return ok;
}

// Only stores the names; a chart already on screen changes at the next redraw, so call this before
// setDataSet() or muestre().
void TablaGrafico::setSerie(const QString &titulo, const QString &x, const QString &y)
{
    m_titulo = titulo;
    m_x = x;
    m_y = y;
}

void TablaGrafico::setDataSet(ClientDataSet *ds, const QStringList &campos, const QStringList &titulos)
{
    m_grilla->setDataSet(ds, campos, titulos);
    if (graficoVisible()) redibuje();
}

bool TablaGrafico::graficoVisible() const
{
    return currentWidget() == m_vista;
}

void TablaGrafico::muestre(bool grafico)
{
    // Redrawn before the switch, so the page comes up with the current rows.
    if (grafico) redibuje();
    setCurrentWidget(grafico ? static_cast<QWidget *>(m_vista) : m_grilla);
}

void TablaGrafico::redibuje()
{
    LineaGrafico g;
    g.titulo = m_titulo;
    g.serie = m_estilo.serie;
    g.color = m_estilo.color;
    g.marcas = m_estilo.marcas;
    g.degradado = m_estilo.degradado;
    g.tresD = m_3d;
    ClientDataSet *ds = m_grilla->dataSet();
    if (ds && ds->active()) {
        // All rows are fetched before recordCount() bounds the loop, so the chart is not limited
        // to the rows the grid has loaded so far.
        ds->fetchAll();
        const int cx = ds->fieldIndex(m_x), cy = ds->fieldIndex(m_y);
        // If either column is not in the dataset, the loop never runs and the chart is drawn
        // without points.
        for (int r = 0; cx >= 0 && cy >= 0 && r < ds->recordCount(); ++r) {
            const QVariant vx = ds->rowValue(r, cx);
            const double vy = ds->rowValue(r, cy).toDouble();
            g.categorias << (vx.metaType().id() == QMetaType::QDate ? vx.toDate().toString(QStringLiteral("yyyy/MM/dd"))
                                                                    : vx.toString());
            g.valores << vy;
            // Value marks as whole amounts with thousands separators (a chart's own point labels
            // write large amounts in exponent notation).
            if (m_estilo.valores) g.marcas_valor << NumberMask::format(vy, QStringLiteral("#,##0"));
        }
    }
    m_puntos = int(g.valores.size());
    m_vista->dibuje(g);
}

bool TablaGrafico::imprima(QPrinter &printer)
{
    // Needed because the table may be the page showing, with the chart never drawn or drawn from
    // older rows.
    redibuje();
    QPainter p;
    if (!p.begin(&printer)) return false;
    const QRect pagina = printer.pageLayout().paintRectPixels(printer.resolution());
    // One tenth of the width is left free on each side, and the chart runs from one third to nine
    // tenths of the height. A printable area of 1000 by 1500 pixels gives x 100, y 500, width 800
    // and height 1350 - 500 = 850.
    const QRect area(pagina.width() / 10, pagina.height() / 3, pagina.width() * 8 / 10, pagina.height() * 9 / 10 - pagina.height() / 3);
    p.setFont(QFont(QStringLiteral("Arial"), 10));
    // Laid out 900 pixels wide in the rectangle's shape, so the chart fills it.
    m_vista->pinte(p, area, 900.0);
    return p.end();
}
