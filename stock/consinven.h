#pragma once
// Stock by warehouse at a cut date: the call of EXISTENCIAS_DESDE_HASTA for a warehouse range
// and branch (its rows are one per article and warehouse), and the pivot that folds them into one
// row per article with a column per warehouse, the first row's unit cost and the sum of the total
// costs.

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <optional>

class FbConnection;

struct BodegaConsulta
{
    QString codigo, nombre;
};

class PivoteBodegas
{
public:
    struct Fila
    {
        QString codigo, nombre, grupo, subgrupo, marca, fabricante, unidad;
        QVector<std::optional<double>> cantidades; // per warehouse column; empty where it has no row
        double costo = 0, total = 0;
    };

    explicit PivoteBodegas(QList<BodegaConsulta> bodegas = {});
    const QList<BodegaConsulta> &bodegas() const { return m_bodegas; }
    // One row of the procedure: a new article takes its descriptive columns and unit cost; each
    // further row of the article puts its warehouse's quantity and adds its total cost.
    void agregue(const QString &codigo, const QString &nombre, const QString &grupo, const QString &subgrupo,
                 const QString &marca, const QString &fabricante, const QString &unidad, const QString &bodega,
                 double cantidad, double costo, double costo_total);
    const QList<Fila> &filas() const { return m_filas; }
    // The warehouse column of a code, -1 when it is not in the range.
    int columna(const QString &bodega) const { return m_columnas.value(bodega, -1); }

private:
    QList<BodegaConsulta> m_bodegas;
    QHash<QString, int> m_columnas;
    QHash<QString, int> m_articulos;
    QList<Fila> m_filas;
};

class TConsultaInventario
{
public:
    explicit TConsultaInventario(FbConnection &conn);

    QDate corte;
    QString bodega_desde, bodega_hasta;
    bool niif = false;
    int sucursal = 0; // 0: every branch

    // The active warehouses (of the branch when it is not 0), for the range pickers.
    QList<BodegaConsulta> bodegas_activas() const;
    // The active warehouses of the range, in the order the database returns them.
    QList<BodegaConsulta> bodegas_rango() const;
    // The procedure's call and its values: the day after the cut date, every article and group,
    // the range, by code, by group, per warehouse, with reservations, no weights, no taxes, active
    // articles, local or NIIF cost, the branch, no article list.
    QString sentencia() const;
    QVariantList parametros() const;
    // Runs the call and folds its rows.
    PivoteBodegas calcule() const;

private:
    FbConnection &m_conn;
};
