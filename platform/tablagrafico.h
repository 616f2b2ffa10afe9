#pragma once
// A dataset shown as a table (the shared grid) or as a line chart of one column against another,
// switched by the window. The chart is rebuilt from the dataset's rows each time it is shown.

#include <QColor>
#include <QStackedWidget>
#include <QString>

class ClientDataSet;
class DbGrid;
class QChartView;

class TablaGrafico : public QStackedWidget
{
    Q_OBJECT
public:
    explicit TablaGrafico(QWidget *parent = nullptr);

    DbGrid *grilla() const { return m_grilla; }
    QChartView *vista() const { return m_vista; }
    // The chart: `x` gives the category of each point (text or date), `y` its value.
    void setSerie(const QString &titulo, const QString &x, const QString &y);
    // How the line is drawn: its name and colour, point markers, value labels and a background
    // shading to blue.
    struct Estilo
    {
        QString serie;
        QColor color;                 // invalid: the chart theme's
        bool marcas = true;
        bool valores = false;
        bool degradado = false;
    };
    void setEstilo(const Estilo &e) { m_estilo = e; }
    void setDataSet(ClientDataSet *ds, const QStringList &campos, const QStringList &titulos);

    bool graficoVisible() const;
    // Shows the chart (true) or the table; the chart is redrawn from the rows.
    void muestre(bool grafico);
    void alterne() { muestre(!graficoVisible()); }
    // Number of points of the drawn chart.
    int puntos() const { return m_puntos; }
    // Draws the chart on one page of the printer (the middle of the page, Arial 10).
    bool imprima(class QPrinter &printer);

private:
    void redibuje();
    DbGrid *m_grilla;
    QChartView *m_vista;
    QString m_titulo, m_x, m_y;
    Estilo m_estilo;
    int m_puntos = 0;
};
