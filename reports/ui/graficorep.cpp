#include "reports/ui/graficorep.h"

#include "platform/dialogservice.h"
#include "platform/windowregistry.h"
#include "reports/ui/rngbase.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QFontMetricsF>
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
#include <QtMath>

#include <cmath>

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
    // The labels that fit depend on the size of the pie.
    connect(chart, &QChart::plotAreaChanged, this, &Tfgraficorep::ajuste_etiquetas);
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
    m_porcentajes.clear();
    const QList<RangoAbc::Porcion> porciones = RangoAbc::porciones(filas);
    for (int i = 0; i < porciones.size(); ++i) {
        const RangoAbc::Porcion &p = porciones[i];
        QPieSlice *s = m_serie->append(p.nombre, p.valor);
        s->setLabel(QStringLiteral("%1 %2%").arg(p.nombre, QLocale(QLocale::Spanish, QLocale::Colombia).toString(p.porcentaje, 'f', 1)));
        s->setBrush(QColor::fromHsv((i * 47) % 360, 150, 230));
        m_porcentajes.append(p.porcentaje);
    }
    ajuste_etiquetas();
}

QList<bool> Tfgraficorep::etiquetas_visibles(const QList<QPair<qreal, qreal>> &angulos, const QList<QSizeF> &tamanos,
                                             const QList<qreal> &porcentajes, const QPointF &centro, qreal radio)
{
    // The arm leaves the pie radially and turns level under the text, as Qt Charts draws it.
    const qreal brazo = radio * 0.15;
    QList<QRectF> ocupados;
    QList<bool> r;
    for (int i = 0; i < angulos.size(); ++i) {
        if (porcentajes.value(i) < 1 || i >= tamanos.size()) {
            r.append(false);
            continue;
        }
        const qreal medio = qDegreesToRadians(angulos[i].first + angulos[i].second / 2);
        const QPointF punta(centro.x() + (radio + brazo) * std::sin(medio), centro.y() - (radio + brazo) * std::cos(medio));
        const QSizeF t = tamanos[i];
        const qreal x = punta.x() >= centro.x() ? punta.x() : punta.x() - t.width();
        const QRectF caja(x, punta.y() - t.height(), t.width(), t.height());
        bool libre = true;
        for (const QRectF &o : std::as_const(ocupados))
            if (o.intersects(caja)) {
                libre = false;
                break;
            }
        if (libre) ocupados.append(caja);
        r.append(libre);
    }
    return r;
}

void Tfgraficorep::ajuste_etiquetas()
{
    const QList<QPieSlice *> porciones = m_serie->slices();
    const QRectF area = m_vista->chart()->plotArea();
    const qreal radio = std::min(area.width(), area.height()) / 2 * m_serie->pieSize();
    QList<QPair<qreal, qreal>> angulos;
    QList<QSizeF> tamanos;
    for (QPieSlice *s : porciones) {
        angulos.append({s->startAngle(), s->angleSpan()});
        tamanos.append(QFontMetricsF(s->labelFont()).size(0, s->label()));
    }
    const QList<bool> visibles = etiquetas_visibles(angulos, tamanos, m_porcentajes, area.center(), radio);
    for (int i = 0; i < porciones.size(); ++i) porciones[i]->setLabelVisible(visibles.value(i));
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
