// The chart, PDF and SVG views on Qt's own libraries, built as the module libvelmora_vistas.so
// that the program loads on its first such view (platform/vistasqt.h).

#include "platform/vistasqt.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFontMetricsF>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QLinearGradient>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPieSeries>
#include <QPieSlice>
#include <QSvgGenerator>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include <algorithm>

namespace {
// Null when the widget is null or no chart view; the callers test for it and then do nothing or
// give an empty answer.
QChartView *vista(QWidget *w)
{
    return qobject_cast<QChartView *>(w);
}

// The chart goes in and the one it replaces goes away.
void ponga(QChartView *v, QChart *chart)
{
    // setChart takes ownership of the new chart and leaves the old one to the caller, so it is
    // deleted here, once the view has let go of it. Pointers to the old chart's series are dead
    // after this.
    QChart *viejo = v->chart();
    v->setChart(chart);
    delete viejo;
}

// Null unless the first series is a pie, so the label readers below give empty lists for line and
// bar charts.
QPieSeries *torta(QWidget *w)
{
    QChartView *v = vista(w);
    if (!v || !v->chart() || v->chart()->series().isEmpty()) return nullptr;
    return qobject_cast<QPieSeries *>(v->chart()->series().first());
}

// Which slice labels show, for the pie's present geometry.
void ajuste_etiquetas(QChart *chart, QPieSeries *serie, const TortaGrafico &g)
{
    // Without the callback the slices keep Qt's default, hidden labels.
    if (!g.visibles) return;
    const QList<QPieSlice *> porciones = serie->slices();
    const QRectF area = chart->plotArea();
    // pieSize is the pie's share of the plot's shorter side: a plot of 300 by 200 with 0.7 gives
    // 200 / 2 * 0.7 = 70. Taking the plot's centre as the pie's relies on the series keeping its
    // default central position.
    const qreal radio = std::min(area.width(), area.height()) / 2 * serie->pieSize();
    QList<QPair<qreal, qreal>> angulos;
    QList<QSizeF> tamanos;
    for (QPieSlice *s : porciones) {
        angulos.append({s->startAngle(), s->angleSpan()});
        // Measured with each slice's own font, so the callback can compare real label sizes with
        // the room around the pie.
        tamanos.append(QFontMetricsF(s->labelFont()).size(0, s->label()));
    }
    const QList<bool> visibles = g.visibles(angulos, tamanos, area.center(), radio);
    // Answers go by slice order; a slice the callback gave no answer for is hidden.
    for (int i = 0; i < porciones.size(); ++i) porciones[i]->setLabelVisible(visibles.value(i));
}

// A background from white at the top to `abajo` at the bottom.
void degradado(QChart *chart, const QColor &abajo)
{
    QLinearGradient fondo(0, 0, 0, 1);
    // The coordinates run from 0 to 1 over the painted shape, so the gradient stretches with the
    // chart.
    fondo.setCoordinateMode(QGradient::ObjectBoundingMode);
    fondo.setColorAt(0, Qt::white);
    fondo.setColorAt(1, abajo);
    chart->setBackgroundBrush(fondo);
}

QPdfDocument *documento(QWidget *w)
{
    auto *v = qobject_cast<QPdfView *>(w);
    return v ? v->document() : nullptr;
}

// Keeps no state of its own: everything lives in the widgets it is handed, which is why one
// instance can serve all views.
class Vistas final : public VistasQt
{
public:
    QWidget *grafico(QWidget *padre) override
    {
        auto *v = new QChartView(padre);
        v->setRenderHint(QPainter::Antialiasing);
        return v;
    }

    // Builds a complete new chart and swaps it in at the end, so nothing of the former drawing
    // survives. Series, axes and marks are children of the chart and go away with it.
    void dibuje(QWidget *w, const LineaGrafico &g) override
    {
        QChartView *v = vista(w);
        if (!v) return;
        auto *chart = new QChart;
        chart->setTitle(g.titulo);
        chart->legend()->hide();
        if (g.degradado) degradado(chart, QColor(0x60, 0x90, 0xe0));
        auto *serie = new QLineSeries(chart);
        serie->setName(g.serie);
        serie->setPointsVisible(g.marcas);
        if (g.color.isValid()) serie->setColor(g.color);
        double minimo = 0, maximo = 0;
        for (int i = 0; i < g.valores.size(); ++i) {
            const double y = g.valores[i];
            // The index is the x value because a category axis centres category i on x = i.
            serie->append(i, y);
            // The first value seeds both limits, so a series of -5 and -3 has a maximum of -3 and
            // not 0.
            minimo = i == 0 ? y : std::min(minimo, y);
            maximo = i == 0 ? y : std::max(maximo, y);
        }
        // 3D: the line stands in front of a ribbon that runs back and up from it.
        QAreaSeries *cinta = nullptr;
        double fondo = 0;
        if (g.tresD && !g.valores.isEmpty()) {
            // The ribbon's height is 6% of the span from the lower of zero and the minimum up to
            // the maximum: values from 0 to 200 give 12. A flat span gives 0, replaced by 1 so the
            // ribbon still has height.
            fondo = (maximo - std::min(0.0, minimo)) * 0.06;
            if (fondo <= 0) fondo = 1;
            auto *atras = new QLineSeries(chart), *frente = new QLineSeries(chart);
            for (const QPointF &p : serie->points()) {
                // The back edge is the line moved 0.3 of a category to the right and up by the
                // ribbon's height; the front edge is the line itself.
                atras->append(p.x() + 0.3, p.y() + fondo);
                frente->append(p);
            }
            cinta = new QAreaSeries(atras, frente);
            cinta->setColor(QColor(120, 160, 220));
            cinta->setBorderColor(QColor(60, 90, 160));
            // Added before the line so that the line is drawn over it.
            chart->addSeries(cinta);
        }
        chart->addSeries(serie);
        auto *ejeX = new QBarCategoryAxis(chart);
        // One blank category stands in when there are none, so the axis still has something to
        // span.
        ejeX->append(g.categorias.isEmpty() ? QStringList{QString()} : g.categorias);
        auto *ejeY = new QValueAxis(chart);
        const double tope = maximo + fondo;
        // Zero is always in range, with 10% of room over the top: a maximum of 200 with a ribbon
        // of 12 ends at 212 * 1.1 = 233.2. When nothing rises above zero the top is 1.
        ejeY->setRange(std::min(0.0, minimo), tope > 0 ? tope * 1.1 : 1.0);
        ejeY->setLabelFormat(QStringLiteral("%.2f"));
        chart->addAxis(ejeX, Qt::AlignBottom);
        chart->addAxis(ejeY, Qt::AlignLeft);
        // A series can be attached only to axes already in its chart, so this follows both addAxis
        // calls; the ribbon needs the same axes to line up with the line.
        if (cinta) {
            cinta->attachAxis(ejeX);
            cinta->attachAxis(ejeY);
        }
        serie->attachAxis(ejeX);
        serie->attachAxis(ejeY);
        // The value marks over each point, placed again whenever the plot moves.
        if (!g.marcas_valor.isEmpty()) {
            QList<QGraphicsSimpleTextItem *> marcas;
            // One mark per point; a missing text gives an empty mark, which keeps the indexes of
            // marks and points equal.
            for (int i = 0; i < serie->count(); ++i) marcas << new QGraphicsSimpleTextItem(g.marcas_valor.value(i), chart);
            // Connected before the chart enters the view, so that its first layout there places
            // the marks too.
            QObject::connect(chart, &QChart::plotAreaChanged, chart, [chart, serie, marcas] {
                for (int i = 0; i < marcas.size(); ++i) {
                    const QRectF r = marcas[i]->boundingRect();
                    // Centred over the point with a gap of 2: a mark of 40 by 12 over a point at
                    // (100, 80) goes to (80, 66).
                    marcas[i]->setPos(chart->mapToPosition(serie->at(i), serie) - QPointF(r.width() / 2, r.height() + 2));
                }
            });
        }
        ponga(v, chart);
    }

    void dibuje(QWidget *w, const BarrasGrafico &g) override
    {
        QChartView *v = vista(w);
        if (!v) return;
        // Made without a parent; the series takes over its bar sets, and the chart takes over the
        // series and the axes when they are added.
        auto *serie = new QBarSeries;
        double maximo = 0;
        for (const BarrasGrafico::Serie &s : g.series) {
            auto *b = new QBarSet(s.nombre);
            for (double x : s.valores) {
                *b << x;
                maximo = std::max(maximo, x);
            }
            b->setColor(s.color);
            serie->append(b);
        }
        auto *chart = new QChart;
        chart->setTitle(g.titulo);
        chart->addSeries(serie);
        auto *ejeX = new QBarCategoryAxis;
        ejeX->append(g.categorias);
        // Small upright labels, so every category is read whole under the bars of a narrow chart.
        QFont letra = ejeX->labelsFont();
        letra.setPointSizeF(letra.pointSizeF() * 0.75);
        ejeX->setLabelsFont(letra);
        ejeX->setLabelsAngle(-90);
        chart->addAxis(ejeX, Qt::AlignBottom);
        serie->attachAxis(ejeX);
        auto *ejeY = new QValueAxis;
        ejeY->setRange(0, maximo > 0 ? maximo * 1.1 : 1);
        ejeY->setLabelFormat(QStringLiteral("%.0f"));
        ejeY->applyNiceNumbers();
        // Whole-number labels need whole steps: small amounts (or none) get one mark per unit,
        // not marks of a fraction that read 0, 0, 1, 1.
        if ((ejeY->max() - ejeY->min()) / std::max(1, ejeY->tickCount() - 1) < 1) {
            // If the rounded axis runs from 0 to 2.5 in steps of 0.5, the top becomes 3 with 4
            // marks: 0, 1, 2, 3. The extra mark is the one at zero.
            const int tope = std::max(1, int(std::ceil(ejeY->max())));
            ejeY->setRange(0, tope);
            ejeY->setTickCount(tope + 1);
        }
        ejeY->setLabelsFont(letra);
        chart->addAxis(ejeY, Qt::AlignLeft);
        serie->attachAxis(ejeY);
        chart->legend()->setAlignment(Qt::AlignBottom);
        chart->setMargins(QMargins(2, 2, 2, 2));
        ponga(v, chart);
    }

    void dibuje(QWidget *w, const TortaGrafico &g) override
    {
        QChartView *v = vista(w);
        if (!v) return;
        auto *chart = new QChart;
        chart->setTitle(g.titulo);
        chart->legend()->hide();
        degradado(chart, QColor(0xc8, 0xd8, 0xf0));
        auto *serie = new QPieSeries(chart);
        serie->setName(g.serie);
        for (const TortaGrafico::Porcion &p : g.porciones) {
            QPieSlice *s = serie->append(p.nombre, p.valor);
            s->setLabel(p.etiqueta);
            s->setBrush(p.color);
        }
        chart->addSeries(serie);
        // The labels that fit depend on the size of the pie.
        QObject::connect(chart, &QChart::plotAreaChanged, chart, [chart, serie, g] { ajuste_etiquetas(chart, serie, g); });
        ponga(v, chart);
        // Run once more by hand after the swap, so the labels are right even if the plot area did
        // not change on entering the view.
        ajuste_etiquetas(chart, serie, g);
    }

    QString titulo(QWidget *w) const override
    {
        QChartView *v = vista(w);
        return v && v->chart() ? v->chart()->title() : QString();
    }
    int series(QWidget *w) const override
    {
        QChartView *v = vista(w);
        // A bar chart counts as one series however many sets it has, since they share one
        // QBarSeries.
        return v && v->chart() ? int(v->chart()->series().size()) : 0;
    }
    QString nombre_serie(QWidget *w) const override
    {
        QChartView *v = vista(w);
        return v && v->chart() && !v->chart()->series().isEmpty() ? v->chart()->series().first()->name() : QString();
    }
    QStringList etiquetas(QWidget *w) const override
    {
        QStringList r;
        if (QPieSeries *s = torta(w))
            for (QPieSlice *p : s->slices()) r << p->label();
        return r;
    }
    QList<bool> etiquetas_visibles(QWidget *w) const override
    {
        QList<bool> r;
        if (QPieSeries *s = torta(w))
            for (QPieSlice *p : s->slices()) r << p->isLabelVisible();
        return r;
    }

    void pinte(QWidget *w, QPainter &p, const QRectF &destino, qreal ancho) override
    {
        QChartView *v = vista(w);
        if (!v || !v->chart()) return;
        // The chart is laid out at a screen size of the rectangle's shape, so it fills the
        // rectangle instead of keeping the window's proportions; then it goes back to its size.
        QChart *chart = v->chart();
        const QSizeF antes = chart->size();
        // For a rectangle of 400 by 200 and ancho 800 the chart becomes 800 by 400. The lower
        // bound of 1 avoids a division by zero width.
        chart->resize(ancho, ancho * destino.height() / std::max<qreal>(1, destino.width()));
        v->scene()->render(&p, destino, QRectF(QPointF(0, 0), chart->size()));
        // Each resize that changes the plot area also runs the handlers connected in dibuje, so
        // marks and labels are placed for the painted size and then again for the window's.
        chart->resize(antes);
    }

    void pinte_vista(QWidget *w, QPainter &p, const QRectF &destino, bool con_marco) override
    {
        // With the frame the source is the widget's whole rectangle; a null rectangle makes Qt
        // take the viewport alone. The proportions are kept, so unlike pinte this may leave part
        // of the rectangle unpainted.
        if (QChartView *v = vista(w)) v->render(&p, destino, con_marco ? v->rect() : QRect(), Qt::KeepAspectRatio);
    }

    bool svg(QWidget *w, const QString &archivo) override
    {
        QChartView *v = vista(w);
        if (!v) return false;
        QSvgGenerator svg;
        svg.setFileName(archivo);
        svg.setSize(v->size());
        // The same size as the image, so one drawing unit equals one pixel of the view.
        svg.setViewBox(QRect(QPoint(0, 0), v->size()));
        svg.setTitle(titulo(v));
        // Declared after the generator so that it is destroyed first; a painter must not outlive
        // the device it paints on.
        QPainter p;
        if (!p.begin(&svg)) return false;
        v->render(&p);
        // Ending the painter is what completes the file, so it must happen before success is
        // reported.
        return p.end();
    }

    QWidget *visor_pdf(QWidget *padre) override
    {
        auto *v = new QPdfView(padre);
        // setDocument does not take ownership; the view as parent deletes the document, and
        // documento() finds it again through the view.
        v->setDocument(new QPdfDocument(v));
        v->setPageMode(QPdfView::PageMode::MultiPage);
        v->setZoomMode(QPdfView::ZoomMode::FitToWidth);
        return v;
    }
    bool abra_pdf(QWidget *w, const QString &archivo) override
    {
        QPdfDocument *d = documento(w);
        if (!d) return false;
        // The former document is closed before the load, so a file that fails leaves the viewer
        // empty and not on the old pages.
        d->close();
        d->load(archivo);
        // Loading by file name finishes before it returns, so the status already tells the
        // outcome.
        return d->status() == QPdfDocument::Status::Ready;
    }
    void cierre_pdf(QWidget *w) override
    {
        if (QPdfDocument *d = documento(w)) d->close();
    }
    bool pdf_listo(QWidget *w) const override
    {
        QPdfDocument *d = documento(w);
        return d && d->status() == QPdfDocument::Status::Ready;
    }
};
} // namespace

// C linkage keeps the symbol's name plain, so it can be looked up by that name in the loaded
// module.
extern "C" Q_DECL_EXPORT VistasQt *velmora_vistas_qt()
{
    // Made on the first call and shared by all later ones; the module owns it, so callers must not
    // delete it.
    static Vistas v;
    return &v;
}
