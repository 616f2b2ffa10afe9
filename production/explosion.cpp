/*
 * Turns a product's bill of materials into component quantities and does the arithmetic around
 * them: weight balance, unit cost and stock needed per article and warehouse. Only lea_composicion
 * queries the database; its rows can go straight to explote_composicion, which keeps their order.
 * The other functions work on their arguments alone, and the formation mode decides whether
 * quantities are per unit or for the whole document.
 */
#include "production/explosion.h"

#include "catalog/dmart.h"
#include "platform/fbconnection.h"
#include "platform/fbquery.h"

#include <algorithm>
#include <cmath>

namespace {
double f4(double v) { return TfdmArt::fijo4(v); }
} // namespace

// Integer sums avoid binary drift; halves round away from zero: 33.335 + 66.66 gives 999950, then
// 10000, so 100.00.
double suma_porcentajes(const QList<FilaComposicion> &filas)
{
    // Summed in hundredths of hundredths, the column's own scale, so the cast sees the exact sum.
    qint64 s = 0;
    for (const FilaComposicion &f : filas) s += std::llround(f.porcentaje * 10000.0);
    const qint64 centesimas = s >= 0 ? (s + 50) / 100 : -((-s + 50) / 100);
    return static_cast<double>(centesimas) / 100.0;
}

QList<ComponenteExplotado> explote_composicion(const QList<FilaComposicion> &filas, double cantidad, double factor,
                                              ModoFormacion modo, double peso)
{
    const double s = suma_porcentajes(filas);
    QList<ComponenteExplotado> r;
    r.reserve(filas.size());
    for (const FilaComposicion &f : filas) {
        ComponenteExplotado c;
        c.fila = f;
        c.unidad = f.unidad;
        // A percentage takes precedence over the row's quantity and ignores the mode. It is a
        // share of the actual sum, not of 100: 30 out of 60 takes half the weight. A zero sum
        // yields 0 instead of a division by zero.
        if (f.porcentaje != 0.0)
            c.cantidad = s == 0.0 ? 0.0 : f4(factor * cantidad * peso * f.porcentaje / s);
        else if (modo == ModoFormacion::Totales)
            c.cantidad = f4(f.cantidad * cantidad * factor);
        else
            c.cantidad = f4(f.cantidad);
        // Waste is added to the already fixed quantity: 10 with 5 becomes 10.5.
        if (f.merma != 0.0) c.cantidad = f4(c.cantidad * (100.0 + f.merma) / 100.0);
        r.append(c);
    }
    return r;
}

BalancePeso balance_peso(double pesos, double peso_producto, double cant_sobrante, double peso_sobrante)
{
    // Without a remnant weight, each remnant unit counts as 1.
    const double r = peso_sobrante > 0.0 ? peso_sobrante : 1.0;
    BalancePeso b;
    b.cuadra = f4(pesos) == f4(peso_producto + cant_sobrante * r);
    // Out of balance, the remnant that would absorb the excess is proposed: (10.5 - 10) / 0.25
    // gives 2; a shortfall gives 0.
    b.sobrante = b.cuadra ? cant_sobrante : std::max(0.0, f4((pesos - peso_producto) / r));
    return b;
}

double costo_producto(double total_lineas, double cantidad, ModoFormacion modo)
{
    // Per-unit lines already add up to the cost of one unit.
    if (modo == ModoFormacion::PorUnidad) return f4(total_lineas);
    return cantidad == 0.0 ? 0.0 : f4(total_lineas / cantidad);
}

double cantidad_existencia(double base, double cantidad, double factor, ModoFormacion modo)
{
    return modo == ModoFormacion::Totales ? f4(base) : f4(cantidad * base * factor);
}

QList<ExistenciaRequerida> agrupe_existencias(const QList<LineaExistencia> &lineas)
{
    QList<ExistenciaRequerida> r;
    for (int i = 0; i < lineas.size(); ++i) {
        const LineaExistencia &l = lineas.at(i);
        auto it = std::find_if(r.begin(), r.end(), [&](const ExistenciaRequerida &e) {
            return e.articulo == l.articulo && e.bodega == l.bodega;
        });
        if (it == r.end()) {
            // Keeps the index of the first line of each article and warehouse pair.
            r.append({l.articulo, l.bodega, 0.0, i});
            // The append may invalidate iterators, so it is taken again.
            it = r.end() - 1;
        }
        it->base = f4(it->base + l.cantidad * l.factor);
    }
    return r;
}

QList<FilaComposicion> lea_composicion(FbConnection &conexion, const QString &producto)
{
    FbQuery q(conexion);
    q.prepare(QStringLiteral("SELECT ARPR_ITEM, ARPR_COMP, ARPR_CODBAR, ARPR_CANT, ARPR_UNIDAD, ARPR_PORC, "
                             "ARPR_MERMA, ARPR_BASE FROM ARTICULOS_PRODUCTO WHERE ARTI_COD = ? ORDER BY ARPR_ITEM"));
    q.bind(0, producto);
    q.open();
    QList<FilaComposicion> r;
    while (q.next()) {
        FilaComposicion f;
        f.item = q.value(0).toInt();
        f.componente = q.value(1).toString();
        f.codbar = q.value(2).toString();
        f.cantidad = q.value(3).toDouble();
        f.unidad = q.value(4).toString();
        f.porcentaje = q.value(5).toDouble();
        f.merma = q.value(6).toDouble();
        f.base = q.value(7).toString();
        r.append(f);
    }
    q.close();
    return r;
}
