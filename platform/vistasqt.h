#pragma once
// The views that stand on Qt's chart, PDF and SVG libraries live in a module of their own
// (libvelmora_vistas.so, platform/vistas/) that the program loads on the first such view: its
// start maps none of those libraries, nor the network and Kerberos ones the PDF library brings.
// The module knows Qt only; what it draws comes to it as plain data. Windows use it through
// Grafico and VisorPdf.

#include <QColor>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>

class QPainter;
class QWidget;

// A line of values over categories; with tresD a ribbon runs back and up from it.
struct LineaGrafico
{
    QString titulo, serie;
    QColor color; // invalid: the chart theme's
    bool marcas = true, degradado = false, tresD = false;
    QStringList categorias;
    QList<double> valores;
    QStringList marcas_valor; // the value written over each point; empty: none
};

// Bars of several series over categories.
struct BarrasGrafico
{
    struct Serie
    {
        QString nombre;
        QColor color;
        QList<double> valores;
    };
    QString titulo;
    QStringList categorias;
    QList<Serie> series;
};

// A pie whose slices come largest first; `visibles` says which labels show, from each slice's
// start and span (degrees, clockwise from twelve o'clock), its label's size, the pie's centre and
// its radius, whenever the pie's place changes.
struct TortaGrafico
{
    struct Porcion
    {
        QString nombre, etiqueta;
        double valor = 0;
        QColor color;
    };
    QString titulo, serie;
    QList<Porcion> porciones;
    std::function<QList<bool>(const QList<QPair<qreal, qreal>> &, const QList<QSizeF> &, const QPointF &, qreal)> visibles;
};

class VistasQt
{
public:
    // A chart view (antialiased, empty until a chart is drawn in it).
    virtual QWidget *grafico(QWidget *padre) = 0;
    virtual void dibuje(QWidget *grafico, const LineaGrafico &g) = 0;
    virtual void dibuje(QWidget *grafico, const BarrasGrafico &g) = 0;
    virtual void dibuje(QWidget *grafico, const TortaGrafico &g) = 0;
    // What the drawn chart holds: its title, its series, its slices' labels and which show.
    virtual QString titulo(QWidget *grafico) const = 0;
    virtual int series(QWidget *grafico) const = 0;
    virtual QString nombre_serie(QWidget *grafico) const = 0;
    virtual QStringList etiquetas(QWidget *grafico) const = 0;
    virtual QList<bool> etiquetas_visibles(QWidget *grafico) const = 0;
    // The chart laid out `ancho` wide in the shape of `destino`, drawn there, and laid out again
    // at the view's size.
    virtual void pinte(QWidget *grafico, QPainter &p, const QRectF &destino, qreal ancho) = 0;
    // The view as it shows, drawn into `destino` keeping its proportions (empty: the painter's
    // whole device); con_marco takes the view's frame too, else its inside only.
    virtual void pinte_vista(QWidget *grafico, QPainter &p, const QRectF &destino, bool con_marco) = 0;
    // The view as an SVG drawing of its size with the chart's title.
    virtual bool svg(QWidget *grafico, const QString &archivo) = 0;

    // A PDF viewer of whole pages fitted to its width.
    virtual QWidget *visor_pdf(QWidget *padre) = 0;
    // Shows the file; true when it reads as a PDF.
    virtual bool abra_pdf(QWidget *visor, const QString &archivo) = 0;
    virtual void cierre_pdf(QWidget *visor) = 0;
    virtual bool pdf_listo(QWidget *visor) const = 0;

protected:
    ~VistasQt() = default;
};

// The module's views, loaded on the first call; nullptr, with the loader's reason in error, when
// the module cannot be loaded.
VistasQt *vistas_qt(QString *error = nullptr);
