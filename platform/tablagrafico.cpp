#include "platform/tablagrafico.h"

#include "platform/clientdataset.h"
#include "platform/dbgrid.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QLinearGradient>
#include <QPainter>
#include <QPrinter>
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
    chart->addSeries(serie);
    auto *ejeX = new QBarCategoryAxis(chart);
    ejeX->append(categorias.isEmpty() ? QStringList{QString()} : categorias);
    auto *ejeY = new QValueAxis(chart);
    ejeY->setRange(std::min(0.0, minimo), maximo > 0 ? maximo * 1.1 : 1.0);
    ejeY->setLabelFormat(QStringLiteral("%.2f"));
    chart->addAxis(ejeX, Qt::AlignBottom);
    chart->addAxis(ejeY, Qt::AlignLeft);
    serie->attachAxis(ejeX);
    serie->attachAxis(ejeY);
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
    m_vista->render(&p, area);
    return p.end();
}
