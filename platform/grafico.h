#pragma once
// A chart in a window: the chart module's view (platform/vistasqt.h), loaded with the first chart
// made; without the module the place says why. Its context menu is the owner's.

#include "platform/vistamodulo.h"

class Grafico : public VistaModulo
{
    Q_OBJECT
public:
    explicit Grafico(QWidget *parent = nullptr);

    void dibuje(const LineaGrafico &g);
    void dibuje(const BarrasGrafico &g);
    void dibuje(const TortaGrafico &g);
    // What the drawn chart holds.
    QString titulo() const;
    int series() const;
    QString nombre_serie() const;
    QStringList etiquetas() const;
    QList<bool> etiquetas_visibles() const;
    // The chart laid out `ancho` wide in the shape of `destino` and drawn there.
    void pinte(QPainter &p, const QRectF &destino, qreal ancho);
    // The view as it shows, into `destino` keeping its proportions (empty: the whole device);
    // con_marco with the view's frame.
    void pinte_vista(QPainter &p, const QRectF &destino = QRectF(), bool con_marco = false);
    bool guarde_svg(const QString &archivo);
};
