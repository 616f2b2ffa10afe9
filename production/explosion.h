#pragma once
// The bill of materials of a product turned into component quantities, and the arithmetic that
// goes with it: the weight balance of a product made by weight, the product's unit cost and the
// stock a document needs per article and warehouse. Pure functions; only lea_composicion reads
// the database.
#include <QList>
#include <QString>

// One row of a product's bill of materials (ARTICULOS_PRODUCTO), in the order read.
struct FilaComposicion
{
    int item = 0;            // ARPR_ITEM
    QString componente;      // ARPR_COMP: the component's article code
    QString codbar;          // ARPR_CODBAR: the code written to the line, resolved like a typed one
    double cantidad = 0.0;   // ARPR_CANT: per unit of product
    QString unidad;          // ARPR_UNIDAD
    double porcentaje = 0.0; // ARPR_PORC: share of the product's weight; replaces the quantity when not 0
    double merma = 0.0;      // ARPR_MERMA: waste percentage added to the quantity
    QString base;            // ARPR_BASE
};

// Totals mode: the lines hold the quantities for the whole document quantity. Per-unit mode: the
// lines hold the quantities of one unit of product.
enum class ModoFormacion { PorUnidad, Totales };

// A component line the explosion proposes: its bill-of-materials row, quantity and unit.
struct ComponenteExplotado
{
    FilaComposicion fila;
    double cantidad = 0.0;
    QString unidad;
};

// The sum of the percentages as the database casts it: two decimals, an exact half away from 0.
double suma_porcentajes(const QList<FilaComposicion> &filas);

// The explosion of `filas` for `cantidad` units of a unit of factor `factor`; `peso` is the
// product's weight per base unit as the caller takes it (ARTI_PESO, 0 or 1 when it has none).
// A percentage row: factor x cantidad x peso x porcentaje / S in both modes; otherwise the row's
// quantity times cantidad x factor in totals mode, the row's quantity per unit; then the waste.
// Every value is rounded to four decimals (half to even) as it is written.
QList<ComponenteExplotado> explote_composicion(const QList<FilaComposicion> &filas, double cantidad, double factor,
                                              ModoFormacion modo, double peso);

// The weight balance of a product made by weight. `pesos` is the sum of the component lines'
// weights, `peso_producto` the document's weight, `cant_sobrante` the remnant quantity and
// `peso_sobrante` the remnant's weight per unit (kilograms; 0 or less counts as 1). Compared at
// four decimals; when it does not balance, the remnant that would balance it (0 when negative).
struct BalancePeso
{
    bool cuadra = true;
    double sobrante = 0.0;
};
BalancePeso balance_peso(double pesos, double peso_producto, double cant_sobrante, double peso_sobrante);

// The product's unit cost from the lines' total: the total itself in per-unit mode, the total
// over the quantity in totals mode (0 for a quantity of 0).
double costo_producto(double total_lineas, double cantidad, ModoFormacion modo);

// The quantity of stock one base quantity of the lines stands for: itself in totals mode,
// cantidad x base x factor in per-unit mode.
double cantidad_existencia(double base, double cantidad, double factor, ModoFormacion modo);

// Base quantities per article and warehouse, in the order the pairs first appear.
struct LineaExistencia
{
    QString articulo, bodega;
    double cantidad = 0.0, factor = 1.0;
};
struct ExistenciaRequerida
{
    QString articulo, bodega;
    double base = 0.0;
    int primera = -1; // index of the first line of the pair
};
QList<ExistenciaRequerida> agrupe_existencias(const QList<LineaExistencia> &lineas);

// The bill of materials of `producto`, in the order of its items.
class FbConnection;
QList<FilaComposicion> lea_composicion(FbConnection &conexion, const QString &producto);
