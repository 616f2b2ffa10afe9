#pragma once
// The chart of the ABC report: one pie of the rows' `valor` labelled by their names, largest
// first, each slice with its percentage. Esc closes it; its popup menu copies the chart to the
// clipboard, exports it as an SVG drawing and prints it in landscape.

#include "platform/vistasqt.h"
#include "reports/rngabc.h"

#include <QDialog>

class Grafico;
class QMenu;
class QPrinter;

class Tfgraficorep : public QDialog
{
    Q_OBJECT
public:
    explicit Tfgraficorep(QWidget *parent = nullptr);

    // Draws the rows; the title line is "ABC del inventario:" + the report title.
    void muestre(const QList<QVariantMap> &filas, const QString &titulo);
    // The pie (its title, series, slices' labels and which of them show).
    Grafico *vista() const { return m_vista; }
    QMenu *popup() const { return m_popup; }

    // "&Copiar": the chart as a picture on a white background on the clipboard.
    void copie();
    // "&Exportar": proposes "ABCinventario.svg" and writes the chart there as SVG.
    bool exporte();
    // Writes the chart as SVG to the file.
    bool guarde_svg(const QString &archivo) const;
    // "&Imprimir": the printer dialog (or, without printers, a PDF file), the chart in landscape,
    // the printer's orientation restored afterwards.
    bool imprima();
    bool imprima_en(QPrinter &printer) const;

    // The label of each slice that can be shown without covering the label of a larger slice.
    // A slice i spans `angulos[i]` (start, span in degrees, clockwise from twelve o'clock) of a
    // pie of `radio` around `centro`; its label of size `tamanos[i]` stands outside the pie at the
    // end of its arm, to the right of the arm on the right half and to the left on the left half.
    // Slices come largest first; a slice under 1 % shows no label.
    static QList<bool> etiquetas_visibles(const QList<QPair<qreal, qreal>> &angulos, const QList<QSizeF> &tamanos,
                                          const QList<qreal> &porcentajes, const QPointF &centro, qreal radio);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    // The pie of the slices with the title; the labels shown are those etiquetas_visibles keeps
    // for the chart's geometry, whenever it changes.
    void dibuje(const QString &titulo, const QList<TortaGrafico::Porcion> &porciones, const QList<qreal> &porcentajes);

    Grafico *m_vista;
    QMenu *m_popup;
};
