/*
 * Loads the monthly movement of articles into one dataset, in units or in values, and passes the
 * selected article on to the detail window. Both loaders go through cargue, which swaps the
 * statement and tries to keep the same article current. The detail is handed over through shared
 * fields of fdm.
 */
#include "stock/consmovcons.h"

#include "shell/dm.h"

TConsMovCons::TConsMovCons(QObject *parent) : QObject(parent), lista(this, &fdm->Velmora)
{
    lista.setObjectName(QStringLiteral("lista"));
    fdm->ConfigurarProviders(this);
    const QDate hoy = fdm->hoy();
    desde = QDate(hoy.year(), hoy.month(), 1);
    // The last day is found by stepping into the next month and back one day, which handles month
    // lengths and leap years: from 1 February 2024 it gives 29 February.
    hasta = desde.addMonths(1).addDays(-1);
}

QString TConsMovCons::codigo_actual() const
{
    return lista.active() && !lista.isEmpty() ? lista.text(QStringLiteral("CODIGO")).trimmed() : QString();
}

void TConsMovCons::cargue(const QString &sql, const QVariantList &params, Vista v)
{
    // Read before the close, since a closed list has no current article.
    const QString actual = codigo_actual();
    lista.close();
    lista.setCommandText(sql);
    lista.setParams(params);
    // On failure the view keeps its former value, although the list was already closed and has the
    // new statement.
    if (!FbConnection::guarded([&] {
            lista.open();
            lista.fetchAll();
        }))
        return;
    m_vista = v;
    if (!actual.isEmpty() && !lista.locate(QStringLiteral("CODIGO"), actual)) lista.first();
}

void TConsMovCons::unidades()
{
    cargue(QStringLiteral("select * from movimiento_inventario_mes(?, ?, ?)"), {desde, hasta, bodega.trimmed()},
           Vista::Unidades);
}

void TConsMovCons::valores()
{
    cargue(QStringLiteral("select * from kardex_inventario_mes(?, ?)"), {desde, hasta}, Vista::Valores);
}

bool TConsMovCons::prepare_detalle() const
{
    const QString c = codigo_actual();
    // With no current article the shared fields stay as they were.
    if (c.isEmpty()) return false;
    fdm->articulo_seleccionado = c;
    fdm->fecha_inicial_consulta = desde.toString(QStringLiteral("yyyy/MM/dd"));
    fdm->fecha_final_consulta = hasta.toString(QStringLiteral("yyyy/MM/dd"));
    return true;
}
