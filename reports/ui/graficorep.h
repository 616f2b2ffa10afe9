#pragma once
// The chart of the ABC report: one pie of the rows' `valor` labelled by their names, largest
// first, each slice with its percentage. Esc closes it; its popup menu copies the chart to the
// clipboard, exports it as an SVG drawing and prints it in landscape.

#include "reports/rngabc.h"

#include <QDialog>

class QChartView;
class QMenu;
class QPieSeries;
class QPrinter;

class Tfgraficorep : public QDialog
{
    Q_OBJECT
public:
    explicit Tfgraficorep(QWidget *parent = nullptr);

    // Draws the rows; the title line is "ABC del inventario:" + the report title.
    void muestre(const QList<QVariantMap> &filas, const QString &titulo);
    QPieSeries *serie() const { return m_serie; }
    QChartView *vista() const { return m_vista; }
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

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    QChartView *m_vista;
    QPieSeries *m_serie;
    QMenu *m_popup;
};
