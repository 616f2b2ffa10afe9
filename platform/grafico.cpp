/*
 * Passes a chart's drawing, query and export calls on to the chart module through m_vistas,
 * handing it m_vista as the view to act on. Each call tests m_vistas first, so without the module
 * drawing and painting do nothing, the queries give an empty or zero result, and the owner needs
 * no check of its own.
 */
#include "platform/grafico.h"

Grafico::Grafico(QWidget *parent) : VistaModulo(parent, QStringLiteral("el módulo de gráficos"), &VistasQt::grafico)
{
    // Right clicks reach this widget, whose owner shows the chart's menu.
    if (m_vista) m_vista->setContextMenuPolicy(Qt::NoContextMenu);
}

void Grafico::dibuje(const LineaGrafico &g)
{
    if (m_vistas) m_vistas->dibuje(m_vista, g);
}

void Grafico::dibuje(const BarrasGrafico &g)
{
    if (m_vistas) m_vistas->dibuje(m_vista, g);
}

void Grafico::dibuje(const TortaGrafico &g)
{
    if (m_vistas) m_vistas->dibuje(m_vista, g);
}

QString Grafico::titulo() const
{
    return m_vistas ? m_vistas->titulo(m_vista) : QString();
}

int Grafico::series() const
{
    return m_vistas ? m_vistas->series(m_vista) : 0;
}

QString Grafico::nombre_serie() const
{
    return m_vistas ? m_vistas->nombre_serie(m_vista) : QString();
}

QStringList Grafico::etiquetas() const
{
    return m_vistas ? m_vistas->etiquetas(m_vista) : QStringList();
}

QList<bool> Grafico::etiquetas_visibles() const
{
    return m_vistas ? m_vistas->etiquetas_visibles(m_vista) : QList<bool>();
}

void Grafico::pinte(QPainter &p, const QRectF &destino, qreal ancho)
{
    if (m_vistas) m_vistas->pinte(m_vista, p, destino, ancho);
}

void Grafico::pinte_vista(QPainter &p, const QRectF &destino, bool con_marco)
{
    if (m_vistas) m_vistas->pinte_vista(m_vista, p, destino, con_marco);
}

bool Grafico::guarde_svg(const QString &archivo)
{
    // Without the module the && stops before m_vistas is used and the caller gets false.
    return m_vistas && m_vistas->svg(m_vista, archivo);
}
