/*
 * Shows and edits sales budgets and targets one month at a time. GrillaMes owns a grid whose
 * statement takes the period as parameters, and periodo closes and reopens it for another month.
 * PresupuestoVentas and MetasVentas supply the statement and parameters, open the current month on
 * construction, and fill the grid in bulk through agregue, from an earlier budget or from
 * suggested targets. Bulk-filled rows stay in the grid's dataset until it is saved, and changing
 * month discards them.
 */
#include "salesforce/presupuesto.h"

#include "platform/clientdataset.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"

QStringList Presupuesto::meses()
{
    // Positions count from 0, so month 3, Marzo, is at index 2.
    return {QStringLiteral("Enero"),   QStringLiteral("Febrero"), QStringLiteral("Marzo"),     QStringLiteral("Abril"),
            QStringLiteral("Mayo"),    QStringLiteral("Junio"),   QStringLiteral("Julio"),     QStringLiteral("Agosto"),
            QStringLiteral("Septiembre"), QStringLiteral("Octubre"), QStringLiteral("Noviembre"), QStringLiteral("Diciembre")};
}

QPair<int, int> Presupuesto::mes_anterior(int anio, int mes)
{
    // January steps back into the previous year: (2024, 1) gives (2023, 12), and (2024, 7) gives
    // (2024, 6).
    return mes <= 1 ? qMakePair(anio - 1, 12) : qMakePair(anio, mes - 1);
}

QPair<int, int> Presupuesto::mes_siguiente(int anio, int mes)
{
    return mes >= 12 ? qMakePair(anio + 1, 1) : qMakePair(anio, mes + 1);
}

ParesCodigo Presupuesto::vendedores()
{
    ParesCodigo r;
    FbConnection::guarded([&] { r = Listas::lea(QStringLiteral("SELECT VEND_COD, VEND_NOMBRE FROM VENDEDORES ORDER BY VEND_COD")); });
    return r;
}

// ---- one month's grid ------------------------------------------------------------------------

GrillaMes::GrillaMes(CatalogoGrilla *grilla, std::function<QVariantList(int, int)> parametros, QObject *parent)
    : QObject(parent), m_grilla(grilla), m_parametros(std::move(parametros))
{
    // The derived constructors create the grid without a parent; from here it is deleted together
    // with this object.
    m_grilla->setParent(this);
}

// Both arrows and the first opening come through here, so this is the one place where the period
// changes.
void GrillaMes::periodo(int anio, int mes)
{
    m_anio = anio;
    m_mes = mes;
    ClientDataSet &ds = m_grilla->ds();
    if (ds.active()) {
        // Pending edits belong to the month being left and are dropped. The dataset is closed so
        // that the next read runs with the new parameters.
        ds.cancelUpdates();
        ds.close();
    }
    // The values must follow the order of the question marks in the grid's statement: year and
    // month for the budget, salesperson, year and month for the targets.
    ds.setParams(m_parametros(anio, mes));
    m_grilla->lea();
}

void GrillaMes::anterior()
{
    const auto p = Presupuesto::mes_anterior(m_anio, m_mes);
    periodo(p.first, p.second);
}

void GrillaMes::siguiente()
{
    const auto p = Presupuesto::mes_siguiente(m_anio, m_mes);
    periodo(p.first, p.second);
}

int GrillaMes::agregue(const QList<QVariantMap> &filas)
{
    ClientDataSet &ds = m_grilla->ds();
    // Settles a row still being edited before others are added.
    ds.post();
    for (const QVariantMap &f : filas) {
        m_grilla->nuevo();
        ds.edit();
        // The values go in after the new row has its defaults, so a given value replaces a default
        // and omitted fields keep theirs. The budget's year and month arrive that way when copie
        // fills the grid.
        for (auto it = f.begin(); it != f.end(); ++it) ds.setValue(it.key(), it.value());
        ds.post();
    }
    return int(filas.size());
}

// ---- budget ----------------------------------------------------------------------------------

PresupuestoVentas::PresupuestoVentas(QObject *parent)
    : GrillaMes(new CatalogoGrilla(QStringLiteral("TPresupuesto"),
                                   QStringLiteral("SELECT * FROM PRESUPUESTO_VENTAS WHERE PRVE_ANO = ? AND PRVE_MES = ? ORDER BY VEND_COD"),
                                   QStringLiteral("PRESUPUESTO_VENTAS"), QStringLiteral("VEND_COD"), {{QStringLiteral("PRVE_PENDIENTE"), 0}}),
                [](int anio, int mes) { return QVariantList{anio, mes}; }, parent)
{
    m_grilla->indice({QStringLiteral("VEND_COD"), QStringLiteral("PRVE_ANO"), QStringLiteral("PRVE_MES")});
    // The period is read when a row is added, not when the callback is set, so new rows take the
    // month on view at that time.
    m_grilla->al_nuevo = [this](ClientDataSet &ds) {
        ds.setValue(QStringLiteral("PRVE_ANO"), anio());
        ds.setValue(QStringLiteral("PRVE_MES"), mes());
    };
    const QDate hoy = fdm ? fdm->hoy() : QDate::currentDate();
    periodo(hoy.year(), hoy.month());
}

bool PresupuestoVentas::con_filas() const
{
    return m_grilla->ds().recordCount() > 0;
}

// Replaces the month on view with the rows of the given one: with January 2025 open, copie(2024,
// 12) brings in December's sales and collection figures under January. PRVE_PENDIENTE is not
// copied and starts at 0.
int PresupuestoVentas::copie(int anio, int mes)
{
    QList<QVariantList> filas;
    // The source is read before anything is removed, so a failed query returns 0 and leaves the
    // grid as it was.
    if (!FbConnection::guarded([&] {
            filas = fdm->Velmora.select(QStringLiteral("SELECT VEND_COD, PRVE_VENTA, PRVE_RECAUDO FROM PRESUPUESTO_VENTAS "
                                                       "WHERE PRVE_ANO = ? AND PRVE_MES = ? ORDER BY VEND_COD"),
                                        {anio, mes});
        }))
        return 0;
    ClientDataSet &ds = m_grilla->ds();
    ds.post();
    // Always removes the first row, since the rest move up after each removal; counting forward
    // would skip rows.
    while (!ds.isEmpty()) {
        ds.setRecNo(0);
        ds.remove();
    }
    QList<QVariantMap> nuevas;
    for (const QVariantList &f : std::as_const(filas))
        nuevas.append({{QStringLiteral("VEND_COD"), f.value(0)}, {QStringLiteral("PRVE_VENTA"), f.value(1)},
                       {QStringLiteral("PRVE_RECAUDO"), f.value(2)}});
    return agregue(nuevas);
}

bool PresupuestoVentas::grabe()
{
    return m_grilla->grabe();
}

// ---- history ---------------------------------------------------------------------------------

CatalogoGrilla *historico_ventas(QObject *parent)
{
    auto *c = new CatalogoGrilla(QStringLiteral("THistorico"), QStringLiteral("SELECT * FROM HISTORICO_VENTAS ORDER BY HIVE_ANO, HIVE_MES, SUCU_ID"),
                                 QStringLiteral("HISTORICO_VENTAS"), QStringLiteral("HIVE_ANO"), {{QStringLiteral("SUCU_ID"), 0}}, parent);
    // A year repeats across months and branches, so the index needs all three fields to tell rows
    // apart.
    c->indice({QStringLiteral("HIVE_ANO"), QStringLiteral("HIVE_MES"), QStringLiteral("SUCU_ID")});
    c->descarte_sin({QStringLiteral("HIVE_VENTA")});
    return c;
}

// ---- targets ---------------------------------------------------------------------------------

MetasVentas::MetasVentas(int vendedor, QObject *parent)
    : GrillaMes(new CatalogoGrilla(QStringLiteral("TMetas"),
                                   QStringLiteral("SELECT * FROM VENDEDOR_META WHERE VEND_ID = ? AND EXTRACT(YEAR FROM VEME_FECHA) = ? "
                                                  "AND EXTRACT(MONTH FROM VEME_FECHA) = ? ORDER BY VEME_FECHA"),
                                   QStringLiteral("VENDEDOR_META"), QStringLiteral("VEME_FECHA"),
                                   {{QStringLiteral("VEND_ID"), vendedor}, {QStringLiteral("VEME_META"), 0}}),
                [vendedor](int anio, int mes) { return QVariantList{vendedor, anio, mes}; }, parent),
      m_vendedor(vendedor)
{
    m_grilla->indice({QStringLiteral("VEND_ID"), QStringLiteral("VEME_FECHA")});
    FbConnection::guarded([&] {
        m_nombre = fdm->Velmora.scalar(QStringLiteral("SELECT VEND_NOMBRE FROM VENDEDORES WHERE VEND_COD = ?"), {vendedor}).toString();
    });
    const QDate hoy = fdm ? fdm->hoy() : QDate::currentDate();
    periodo(hoy.year(), hoy.month());
}

// Takes the percentage of the range with the lowest COMI_ID, whatever amounts the ranges cover. No
// range or a failed query gives 0.
double MetasVentas::porcentaje_comision() const
{
    return FbConnection::guarded([&] {
        return fdm->Velmora
            .scalar(QStringLiteral("SELECT FIRST 1 COMI_PORC FROM COMISIONES WHERE VEND_COD = ? ORDER BY COMI_ID"), {m_vendedor})
            .toDouble();
    }).value_or(0.0);
}

int MetasVentas::sugiera(const QString &base, double crecimiento)
{
    // Read once, so every suggested day carries the same percentage.
    const double p = porcentaje_comision();
    const QDate desde(anio(), mes(), 1);
    // Going to the first of the next month and back one day gives the right end for any length:
    // February 2024 runs from the 1st to the 29th.
    const QDate hasta = desde.addMonths(1).addDays(-1);
    QList<QVariantList> filas;
    if (!FbConnection::guarded([&] {
            filas = fdm->Velmora.select(QStringLiteral("SELECT FECHA, VENTAS FROM SUGIERE_METAS_VENTAS(?, ?, ?, ?, ?)"),
                                        {m_vendedor, desde, hasta, base, crecimiento});
        }))
        return 0;
    QList<QVariantMap> nuevas;
    for (const QVariantList &f : std::as_const(filas))
        nuevas.append({{QStringLiteral("VEME_FECHA"), f.value(0)}, {QStringLiteral("VEME_META"), f.value(1)},
                       {QStringLiteral("VEME_COMIPOR"), p}});
    // Rows already in the grid stay, unlike in copie; the suggestions are added after them.
    return agregue(nuevas);
}
