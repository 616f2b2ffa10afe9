#pragma once
// A dataset shown as a table (the shared grid) or as a line chart of one column against another,
// switched by the window. The chart is rebuilt from the dataset's rows each time it is shown. The
// chart's popup menu: "3D/2D" (the line drawn as a ribbon with depth, or flat), "Configurar
// impresora" (the printer setup dialog) and "Imprimir" (the chart alone on one page).

#include <QColor>
#include <QStackedWidget>
#include <QString>
#include <memory>

class ClientDataSet;
class DbGrid;
class Grafico;
class QMenu;
class QPrinter;

class TablaGrafico : public QStackedWidget
{
    Q_OBJECT
public:
    explicit TablaGrafico(QWidget *parent = nullptr);
    ~TablaGrafico() override;

    DbGrid *grilla() const { return m_grilla; }
    Grafico *vista() const { return m_vista; }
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
    bool imprima(QPrinter &printer);

    // The chart's popup menu and what its entries do.
    QMenu *popup() const { return m_popup; }
    bool tresD() const { return m_3d; }
    void setTresD(bool si);
    // The printer "Imprimir" prints on, as the printer setup dialog left it.
    QPrinter &impresora();
    void configureImpresora();
    // Prints the chart with the hourglass cursor; without any installed printer the page goes to
    // a PDF file the person names. A failure aborts the job and is reported.
    bool imprimaGrafico();

private:
    void redibuje();
    QMenu *m_popup;
    std::unique_ptr<QPrinter> m_impresora;
    bool m_3d = false;
    DbGrid *m_grilla;
    Grafico *m_vista;
    QString m_titulo, m_x, m_y;
    Estilo m_estilo;
    int m_puntos = 0;
};
