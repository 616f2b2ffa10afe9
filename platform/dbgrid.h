#pragma once
// The grid of the program's windows: a QTableView over a ClientDataSet (through DataSetModel and
// a sort proxy) with type-ahead search in the current column, sort by header click, footer sums
// of chosen columns and the shared popup: copy, select all, print preview headed with a title and
// the date, and save the selection as text, CSV, HTML, RTF or Excel.

#include "platform/gridexport.h"

#include <QStringList>
#include <QHash>
#include <QTableView>
#include <QTimer>
#include <functional>

class ClientDataSet;
class DataSetModel;
class DbGridEncabezado;
class DbGridOrden;
class QAbstractProxyModel;
class QMenu;
class QTextDocument;

class DbGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DbGrid(QWidget *parent = nullptr);

    void setDataSet(ClientDataSet *ds, const QStringList &fields = {}, const QStringList &captions = {});
    // An editable grid over a model of its own (the lines of a document): shown in the model's
    // order, without sorting; the footer reads the model's dataset.
    void setModelo(DataSetModel *modelo);
    ClientDataSet *dataSet() const { return m_ds; }
    DataSetModel *dataSetModel() const { return m_model; }
    // A proxy of the window's own (check boxes, colours) between dataSetModel() and the order;
    // its source must be dataSetModel(). Set after setDataSet.
    void setVista(QAbstractProxyModel *vista);
    // Re-reads the dataset after it was opened or refreshed.
    void refresque();

    // Dataset row under the cursor (after sorting), -1 when none; the dataset follows the cursor.
    int filaActual() const;
    // The dataset row of a shown index, through the order and any window proxy (-1 when none),
    // and the shown index of a dataset row and column (invalid when the row is filtered out).
    int filaDatos(const QModelIndex &i) const;
    QModelIndex indiceDatos(int fila, int columna = 0) const;

    // Type-ahead: keys typed within the time-out extend the text searched in the current column.
    void setTiempoBusqueda(int ms) { m_tiempoBusqueda = ms; }
    int tiempoBusqueda() const { return m_tiempoBusqueda; }
    void keyboardSearch(const QString &search) override;

    // Footer sums of the given fields (empty: no footer), and the count of rows under a field.
    void setSumas(const QStringList &fields);
    double suma(const QString &field) const;
    // The field is one of the footer's sums.
    bool esSumada(const QString &field) const { return m_sumas.contains(field, Qt::CaseInsensitive); }
    void setConteo(const QString &field);
    // A fixed text of the footer under a field (a caption such as "TOTALES").
    void setRotuloPie(const QString &field, const QString &texto);
    // The footer's text under a field (empty when it shows nothing there).
    QString textoPie(const QString &field) const;

    // Heading of the printed grid; the print ends with "Impreso: " and the date.
    void setTituloImpresion(const QString &t) { m_titulo = t; }
    QString tituloImpresion() const { return m_titulo; }

    // Selected rows (all rows when none is selected) in the shown order and columns.
    GridData datos(bool soloSeleccion = true) const;
    QString textoCopia() const; // tab-separated selection for the clipboard
    QTextDocument *documentoImpresion(QObject *parent) const;
    QString htmlImpresion() const;

    // The filter row ("Habilitar filtros"): one text per column under the titles; hiding it
    // clears the texts.
    void setFiltrosVisibles(bool si);
    bool filtrosVisibles() const;
    void setFiltro(int columna, const QString &texto);
    // Fetches further packets while the filtered rows do not fill the grid.
    void completeFiltradas();
    DbGridOrden *orden() const { return m_proxy; }
    DbGridEncabezado *encabezado() const { return m_encabezado; }

    // Find: the next row after the current one whose shown text in the column (-1: any shown
    // column) holds the text, fetching further packets as needed, from the top again after the
    // last row. The cursor goes there; false when no row holds it.
    bool busqueSiguiente(const QString &texto, int columna = -1);

    // A click on a column title reads the rows again ordered by that column: `leer` gets the
    // column's field, and the grid no longer sorts the rows it holds.
    void setOrdenPorConsulta(std::function<void(const QString &campo)> leer);

    QMenu *popup() const { return m_popup; }
    // Adds "&Pegar" and "&Borrar" to the popup (also Ctrl+V and Delete) with the window's
    // handlers: `pegar` gets the clipboard's text, `borrar` clears the selection. The popup then
    // reads "&Copiar", "&Pegar", "&Borrar", "Se&lecccionar todo" and, with `impresion`,
    // "&Imprimir" and "&Guardar selección"; without a `borrar` handler there is no "&Borrar" (and
    // Delete clears nothing). Off unless called.
    void habiliteEdicion(std::function<void(const QString &)> pegar, std::function<void()> borrar, bool impresion = true);
    bool edicionHabilitada() const { return bool(m_pegar); }
    // Adds "Cor&tar" before "&Copiar" (also Ctrl+X): the selection is copied, then cleared by the
    // `borrar` handler. Needs habiliteEdicion first.
    void habiliteCorte();
    // Writes the cell being typed and closes its editor, as leaving it would (a save asked while
    // a cell is open); false when the cell refused the text (its editor says why).
    bool confirmeEdicion();
    // Editable shown cells of the selection (the current cell when none is selected), in order.
    QModelIndexList celdasEditablesSeleccionadas() const;
    // Tab-separated rows of text into the editable cells from the current cell down and right;
    // rows past the last are started by `nueva`, which returns the new row's data row (without
    // it the text past the last row is left out). Empty cells become null.
    void pegueCeldas(const QString &texto, const std::function<int()> &nueva);
    // Empties the editable cells of the selection (the grid menu's "&Borrar" of an edit grid).
    void limpieCeldas();

public slots:
    void copiar();
    void cortar();
    void pegar();
    void borrar();
    void seleccionarTodo();
    void vistaPreliminar();
    // Asks for a file (proposing the name given; the popup proposes the property "nombre_archivo") and writes the selection in the chosen format,
    // appending its extension when the name lacks it; false when cancelled or failed.
    bool guardarComo(const QString &nombre = QString());
    bool exporte(const QString &archivo, GridExport::Format f);
    // The find dialog "Buscar" over this grid.
    void dialogoBuscar();

protected:
    void resizeEvent(QResizeEvent *e) override;
    // A cell too narrow for its text shows the whole text as its tooltip.
    bool viewportEvent(QEvent *e) override;
    void updateGeometries() override;
    void keyPressEvent(QKeyEvent *e) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void actualiceSumas();
    // Over a model of editable lines (no proxy between) the filter row hides the rows that do
    // not hold its texts, so every row keeps its position.
    void filtreFilas();
    // The footer text of sum i, and the width a column needs to show its whole sum (0: no sum).
    QString textoSuma(int i) const;
    int anchoSuma(int columna) const;
    // The width a number or date column needs to show its widest value among the first rows
    // (0 for text columns and columns that fit): measured when rows are loaded or changed.
    void midaDatos();
    int anchoMinimo(int columna) const;
    void posicionePie();

    ClientDataSet *m_ds = nullptr;
    DataSetModel *m_model = nullptr;
    DbGridOrden *m_proxy;
    DbGridEncabezado *m_encabezado;
    QMenu *m_popup;
    QWidget *m_pie = nullptr;
    QStringList m_sumas;
    QString m_conteo;
    QHash<QString, QString> m_rotulos; // footer captions by upper-case field name
    bool m_modeloPropio = false;
    QModelIndex fuente(const QModelIndex &i) const;
    QList<double> m_valores;
    QHash<int, int> m_anchoDatos;
    QString m_titulo;
    QString m_busqueda;
    QTimer m_relojBusqueda;
    int m_tiempoBusqueda = 2000;
    std::function<void(const QString &)> m_ordenConsulta;
    std::function<void(const QString &)> m_pegar;
    std::function<void()> m_borrar;
    bool m_corte = false;
    friend class DbGridPie;
};
