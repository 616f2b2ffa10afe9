#pragma once
// The order and filter of the shared grid: rows sorted by several columns in turn (a title click
// sorts by one column, a Ctrl+click adds the column as a further key or turns its direction), and
// the filter row: one text per column, a row shows when each column's shown text holds its text.
// The header draws the sort marks of every key and holds the filter row's edits under the titles.

#include <QHeaderView>
#include <QList>
#include <QMap>
#include <QSortFilterProxyModel>

class QLineEdit;

class DbGridOrden : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    struct Clave
    {
        int columna;
        Qt::SortOrder orden;
        bool operator==(const Clave &o) const { return columna == o.columna && orden == o.orden; }
    };

    explicit DbGridOrden(QObject *parent = nullptr);

    QList<Clave> claves() const { return m_claves; }
    // Sorts by the keys in turn; no key: the dataset's own order.
    void setClaves(const QList<Clave> &claves);
    // A further key after the present ones; a column already among them turns its direction.
    void agregueClave(int columna);
    // One key (what a plain title click asks for); a negative column drops the order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    void setFiltro(int columna, const QString &texto);
    QString filtro(int columna) const { return m_filtros.value(columna); }
    void limpieFiltros();
    bool filtrando() const { return !m_filtros.isEmpty(); }

signals:
    void clavesCambiadas();
    void filtroCambiado();

protected:
    bool lessThan(const QModelIndex &a, const QModelIndex &b) const override;
    bool filterAcceptsRow(int fila, const QModelIndex &padre) const override;

private:
    // -1, 0 or 1 for two cells of a column.
    int compare(const QModelIndex &x, const QModelIndex &y) const;
    QList<Clave> m_claves;
    QMap<int, QString> m_filtros;
};

class DbGridEncabezado : public QHeaderView
{
    Q_OBJECT
public:
    explicit DbGridEncabezado(QWidget *parent = nullptr);

    void setOrden(DbGridOrden *orden);
    // Shows or hides the filter row; hiding it clears its texts, so every row shows again.
    void setFiltrosVisibles(bool si);
    bool filtrosVisibles() const { return m_filtrosVisibles; }
    // The filter edit of a column (nullptr when the row was not built for it).
    QLineEdit *editorFiltro(int columna) const { return m_editores.value(columna); }
    // Places the edits under their columns (after a resize, a scroll or a new model).
    void ubiqueFiltros();

    QSize sizeHint() const override;

    // A title "Ventas|Cantidad" prints "Ventas" over the run of neighbouring columns of that
    // group and "Cantidad" under it; a title without "|" takes both lines.
    QString grupo(int seccion) const;
    QString titulo(int seccion) const;
    bool agrupado() const;

protected:
    void paintSection(QPainter *p, const QRect &r, int seccion) const override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void construyaFiltros();
    int altoFiltro() const;
    int altoGrupo() const;
    QString texto(int seccion) const;
    DbGridOrden *m_orden = nullptr;
    QList<QLineEdit *> m_editores;
    bool m_filtrosVisibles = false;
    int m_pulsada = -1;
};
