#include "platform/tablagrafico.h"

#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/rounding.h"

#include <QApplication>
#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QGraphicsSimpleTextItem>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QValueAxis>

TablaGrafico::TablaGrafico(QWidget *parent) : QStackedWidget(parent)
{
    m_grilla = new DbGrid(this);
    m_grilla->setObjectName(QStringLiteral("grilla"));
    m_vista = new QChartView(this);
    m_vista->setObjectName(QStringLiteral("grafico"));
    m_vista->setRenderHint(QPainter::Antialiasing);
    addWidget(m_grilla);
    addWidget(m_vista);
    setCurrentWidget(m_grilla);

    m_popup = new QMenu(this);
    m_popup->addAction(QStringLiteral("3D/2D"), this, [this] { setTresD(!m_3d); })->setObjectName(QStringLiteral("tresd"));
    m_popup->addAction(QStringLiteral("Configurar impresora"), this, &TablaGrafico::configureImpresora)
        ->setObjectName(QStringLiteral("configurar"));
    m_popup->addAction(QStringLiteral("Imprimir"), this, [this] { imprimaGrafico(); })->setObjectName(QStringLiteral("imprimir"));
    m_vista->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_vista, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { m_popup->popup(m_vista->mapToGlobal(p)); });
}

TablaGrafico::~TablaGrafico() = default;

void TablaGrafico::setTresD(bool si)
{
    m_3d = si;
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
    QApplication::restoreOverrideCursor();
    if (!ok) {
        p.abort();
        dialogs().error(QStringLiteral("No se pudo imprimir el gráfico en ") +
                        (p.outputFileName().isEmpty() ? p.printerName() : p.outputFileName()) + QStringLiteral("."));
    }
    return ok;
}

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
    if (grafico) redibuje();
    setCurrentWidget(grafico ? static_cast<QWidget *>(m_vista) : m_grilla);
}

void TablaGrafico::redibuje()
{
    auto *chart = new QChart;
    chart->setTitle(m_titulo);
    chart->legend()->hide();
    if (m_estilo.degradado) {
        QLinearGradient fondo(0, 0, 0, 1);
        fondo.setCoordinateMode(QGradient::ObjectBoundingMode);
        fondo.setColorAt(0, Qt::white);
        fondo.setColorAt(1, QColor(0x60, 0x90, 0xe0));
        chart->setBackgroundBrush(fondo);
    }
    auto *serie = new QLineSeries(chart);
    serie->setName(m_estilo.serie);
    serie->setPointsVisible(m_estilo.marcas);
    serie->setPointLabelsVisible(m_estilo.valores);
    serie->setPointLabelsFormat(QStringLiteral("@yPoint"));
    if (m_estilo.color.isValid()) serie->setColor(m_estilo.color);
    QStringList categorias;
    m_puntos = 0;
    ClientDataSet *ds = m_grilla->dataSet();
    double minimo = 0, maximo = 0;
    if (ds && ds->active()) {
        ds->fetchAll();
        const int cx = ds->fieldIndex(m_x), cy = ds->fieldIndex(m_y);
        for (int r = 0; cx >= 0 && cy >= 0 && r < ds->recordCount(); ++r) {
            const QVariant vx = ds->rowValue(r, cx);
            const double vy = ds->rowValue(r, cy).toDouble();
            categorias << (vx.metaType().id() == QMetaType::QDate ? vx.toDate().toString(QStringLiteral("yyyy/MM/dd"))
                                                                  : vx.toString());
            serie->append(m_puntos++, vy);
            minimo = m_puntos == 1 ? vy : std::min(minimo, vy);
            maximo = m_puntos == 1 ? vy : std::max(maximo, vy);
        }
    }
    // 3D: the line stands in front of a ribbon that runs back and up from it.
    QAreaSeries *cinta = nullptr;
    double fondo = 0;
    if (m_3d && m_puntos > 0) {
        fondo = (maximo - std::min(0.0, minimo)) * 0.06;
        if (fondo <= 0) fondo = 1;
        auto *atras = new QLineSeries(chart), *frente = new QLineSeries(chart);
        for (const QPointF &p : serie->points()) {
            atras->append(p.x() + 0.3, p.y() + fondo);
            frente->append(p);
        }
        cinta = new QAreaSeries(atras, frente);
        cinta->setColor(QColor(120, 160, 220));
        cinta->setBorderColor(QColor(60, 90, 160));
        chart->addSeries(cinta);
    }
    chart->addSeries(serie);
    auto *ejeX = new QBarCategoryAxis(chart);
    ejeX->append(categorias.isEmpty() ? QStringList{QString()} : categorias);
    auto *ejeY = new QValueAxis(chart);
    const double tope = maximo + fondo;
    ejeY->setRange(std::min(0.0, minimo), tope > 0 ? tope * 1.1 : 1.0);
    ejeY->setLabelFormat(QStringLiteral("%.2f"));
    chart->addAxis(ejeX, Qt::AlignBottom);
    chart->addAxis(ejeY, Qt::AlignLeft);
    if (cinta) {
        cinta->attachAxis(ejeX);
        cinta->attachAxis(ejeY);
    }
    serie->attachAxis(ejeX);
    serie->attachAxis(ejeY);
    // Value marks as whole amounts with thousands separators (the series' own labels would write
    // large amounts in exponent notation), placed over each point whenever the plot moves.
    if (m_estilo.valores) {
        serie->setPointLabelsVisible(false);
        QList<QGraphicsSimpleTextItem *> marcas;
        for (int i = 0; i < serie->count(); ++i)
            marcas << new QGraphicsSimpleTextItem(NumberMask::format(serie->at(i).y(), QStringLiteral("#,##0")), chart);
        connect(chart, &QChart::plotAreaChanged, chart, [chart, serie, marcas] {
            for (int i = 0; i < marcas.size(); ++i) {
                const QRectF r = marcas[i]->boundingRect();
                marcas[i]->setPos(chart->mapToPosition(serie->at(i), serie) - QPointF(r.width() / 2, r.height() + 2));
            }
        });
    }
    QChart *viejo = m_vista->chart();
    m_vista->setChart(chart);
    delete viejo;
}

bool TablaGrafico::imprima(QPrinter &printer)
{
    redibuje();
    QPainter p;
    if (!p.begin(&printer)) return false;
    const QRect pagina = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRect area(pagina.width() / 10, pagina.height() / 3, pagina.width() * 8 / 10, pagina.height() * 9 / 10 - pagina.height() / 3);
    p.setFont(QFont(QStringLiteral("Arial"), 10));
    // The chart is laid out at a screen size of the rectangle's shape, so it fills the rectangle
    // instead of keeping the window's proportions; then it goes back to the window's size.
    QChart *chart = m_vista->chart();
    const QSizeF antes = chart->size();
    const double ancho = 900.0;
    chart->resize(ancho, ancho * area.height() / std::max(1, area.width()));
    m_vista->scene()->render(&p, area, QRectF(QPointF(0, 0), chart->size()));
    chart->resize(antes);
    return p.end();
}
