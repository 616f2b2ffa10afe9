#include "reports/ui/graficorep.h"

#include "platform/dialogservice.h"
#include "platform/windowregistry.h"
#include "reports/ui/rngbase.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSvgGenerator>
#include <QVBoxLayout>

Tfgraficorep::Tfgraficorep(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfgraficorep"));
    setWindowTitle(QStringLiteral("ABC del inventario"));
    resize(870, 500);
    auto *chart = new QChart;
    chart->setTitle(QStringLiteral("ABC del inventario"));
    chart->legend()->hide();
    QLinearGradient fondo(0, 0, 0, 1);
    fondo.setCoordinateMode(QGradient::ObjectBoundingMode);
    fondo.setColorAt(0, Qt::white);
    fondo.setColorAt(1, QColor(0xc8, 0xd8, 0xf0));
    chart->setBackgroundBrush(fondo);
    m_serie = new QPieSeries(chart);
    m_serie->setName(QStringLiteral("Utilidad"));
    chart->addSeries(m_serie);
    m_vista = new QChartView(chart, this);
    m_vista->setObjectName(QStringLiteral("Chart1"));
    m_vista->setRenderHint(QPainter::Antialiasing);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_vista);

    m_popup = new QMenu(this);
    m_popup->addAction(QStringLiteral("&Copiar"), this, &Tfgraficorep::copie)->setObjectName(QStringLiteral("Copiar"));
    m_popup->addAction(QStringLiteral("&Exportar"), this, &Tfgraficorep::exporte)->setObjectName(QStringLiteral("Exportar"));
    m_popup->addAction(QStringLiteral("&Imprimir"), this, &Tfgraficorep::imprima)->setObjectName(QStringLiteral("Imprimir"));
    m_vista->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_vista, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) { m_popup->popup(m_vista->mapToGlobal(p)); });
}

void Tfgraficorep::muestre(const QList<QVariantMap> &filas, const QString &titulo)
{
    m_vista->chart()->setTitle(QStringLiteral("ABC del inventario:") + titulo);
    m_serie->clear();
    const QList<RangoAbc::Porcion> porciones = RangoAbc::porciones(filas);
    for (int i = 0; i < porciones.size(); ++i) {
        const RangoAbc::Porcion &p = porciones[i];
        QPieSlice *s = m_serie->append(p.nombre, p.valor);
        s->setLabel(QStringLiteral("%1 %2%").arg(p.nombre, QLocale(QLocale::Spanish, QLocale::Colombia).toString(p.porcentaje, 'f', 1)));
        // Each slice its own colour; the marks of slices under 1 % would only cover one another.
        s->setBrush(QColor::fromHsv((i * 47) % 360, 150, 230));
        s->setLabelVisible(p.porcentaje >= 1);
    }
}

void Tfgraficorep::copie()
{
    QPixmap imagen(m_vista->size());
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    m_vista->render(&p);
    p.end();
    QApplication::clipboard()->setPixmap(imagen);
}

bool Tfgraficorep::guarde_svg(const QString &archivo) const
{
    QSvgGenerator svg;
    svg.setFileName(archivo);
    svg.setSize(m_vista->size());
    svg.setViewBox(QRect(QPoint(0, 0), m_vista->size()));
    svg.setTitle(m_vista->chart()->title());
    QPainter p;
    if (!p.begin(&svg)) return false;
    m_vista->render(&p);
    return p.end();
}

bool Tfgraficorep::exporte()
{
    const QString archivo = dialogs().saveFileName(QStringLiteral("Exportar"), QStringLiteral("ABCinventario.svg"),
                                                   QStringLiteral("Todos los archivos(*.*)"));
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
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter p;
    bool ok = p.begin(&printer);
    if (ok) {
        const QRectF hoja = printer.pageRect(QPrinter::DevicePixel);
        m_vista->render(&p, hoja, m_vista->rect(), Qt::KeepAspectRatio);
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
        if (!archivo.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) archivo += QStringLiteral(".pdf");
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(archivo);
    } else {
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
    Registro()
    {
        TfrngBase::muestre_grafico = [](QWidget *dialogo, const QList<QVariantMap> &filas, const QString &titulo) {
            Tfgraficorep g(dialogo);
            g.muestre(filas, titulo);
            if (dialogs().interactive()) g.exec();
        };
    }
} registro;
} // namespace

VELMORA_REGISTER_WINDOW(Tfgraficorep);
