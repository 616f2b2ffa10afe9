#pragma once
// The small catalogs articles refer to, as catalog grids: brands, manufacturers, VAT rates and
// inspection levels, each with its new-row values, its required columns and, for brands and
// manufacturers, the copy to related companies after a save.

class CatalogoGrilla;
class QObject;

namespace CatalogosArticulo {
CatalogoGrilla *marcas(QObject *parent = nullptr);
CatalogoGrilla *fabricantes(QObject *parent = nullptr);
CatalogoGrilla *tarifas_iva(QObject *parent = nullptr);
CatalogoGrilla *niveles_inspeccion(QObject *parent = nullptr);
} // namespace CatalogosArticulo
