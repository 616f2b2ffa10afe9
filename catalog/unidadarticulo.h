#pragma once
// The presentations of one article ("Presentaciones") and its bar codes ("Códigos de barras") as
// catalog grids over UNIDAD_ARTICULO and BARRAS_ARTICULO: their new-row values and row checks,
// the save behind the access check, the default purchase unit, and the copies to related
// companies (kinds "U" and "B").

#include <QString>
#include <QStringList>

class CatalogoGrilla;
class QObject;

namespace UnidadArticulo {
// "Acceso no permitido. NO se grabarán los cambios." when option 0 of INVENTARIO is refused.
bool acceso_grabar(bool avisar = true);

// The article's presentations: a new row takes the article, "S" for active, purchases and
// sales, and factor 1; a quantity factor is copied into the price factor; a warehouse must be active; a row
// with a unit and without either factor is refused.
CatalogoGrilla *unidades(const QString &articulo, QObject *parent = nullptr);
// F2 of the units window: access, write, then the default purchase unit (when `compra` is not
// empty) and the copy. False keeps the window open with its changes.
bool grabe_unidades(CatalogoGrilla &c, const QString &articulo, const QString &compra);

// The article's bar codes: a new row takes the article, its description, its first unit and
// "S"; a typed code that is already an article's code or bar code is reported and cleared.
CatalogoGrilla *barras(const QString &articulo, QObject *parent = nullptr);
bool grabe_barras(CatalogoGrilla &c, const QString &articulo);
} // namespace UnidadArticulo
