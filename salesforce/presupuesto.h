#pragma once
// The sales force's monthly figures: the sales and collection budget of every salesperson for
// one month, with its copy from another month, the monthly sales history per branch, and the
// dated targets of one salesperson with their suggestion from past sales. Each is a catalog grid
// kept in memory until saved; a save writes every change in one transaction or none.

#include "shell/catalogo.h"
#include "shell/listas.h"

#include <QDate>
#include <QObject>
#include <functional>

namespace Presupuesto {
// "Enero" .. "Diciembre".
QStringList meses();
// The month before and after (January steps back to December of the year before).
QPair<int, int> mes_anterior(int anio, int mes);
QPair<int, int> mes_siguiente(int anio, int mes);
// Code and name of every salesperson.
ParesCodigo vendedores();
} // namespace Presupuesto

// A catalog grid of one month's rows, read with the parameters the member gives for it.
class GrillaMes : public QObject
{
    Q_OBJECT
public:
    GrillaMes(CatalogoGrilla *grilla, std::function<QVariantList(int anio, int mes)> parametros, QObject *parent);
    CatalogoGrilla &grilla() { return *m_grilla; }
    int anio() const { return m_anio; }
    int mes() const { return m_mes; }
    // Shows the rows of a month (pending changes are dropped).
    void periodo(int anio, int mes);
    void anterior();
    void siguiente();

protected:
    // Adds the rows as new ones of the grid (each a map of column values); the number added.
    int agregue(const QList<QVariantMap> &filas);
    CatalogoGrilla *m_grilla;

private:
    std::function<QVariantList(int, int)> m_parametros;
    int m_anio = 0, m_mes = 0;
};

// "Nuevo presupuesto": the budget rows of one month.
class PresupuestoVentas : public GrillaMes
{
    Q_OBJECT
public:
    explicit PresupuestoVentas(QObject *parent = nullptr);
    // Whether the shown month has rows.
    bool con_filas() const;
    // Replaces the shown month's rows by the salespeople, sales and collection targets of
    // another month (pending 0). Nothing is written until grabe, which deletes the old rows and
    // inserts the copies in one transaction. The number of rows copied.
    int copie(int anio, int mes);
    bool grabe();
};

// "Histórico de ventas": the sales of each month per branch.
CatalogoGrilla *historico_ventas(QObject *parent = nullptr);

// "Metas Vendedores": one salesperson's dated targets of a month.
class MetasVentas : public GrillaMes
{
    Q_OBJECT
public:
    MetasVentas(int vendedor, QObject *parent = nullptr);
    int vendedor() const { return m_vendedor; }
    QString nombre() const { return m_nombre; }
    // The salesperson's first commission percentage (0 when it has none).
    double porcentaje_comision() const;
    // The month's suggested targets from past sales ('M' the month before, 'T' the average of the
    // three before, 'A' the same month a year before) grown by `crecimiento` percent, added as new
    // rows with the first commission percentage. The number of rows added.
    int sugiera(const QString &base, double crecimiento);

private:
    int m_vendedor;
    QString m_nombre;
};
