/*
 * Builds grids that are ready to use: each function joins a statement, the table and key to write,
 * the values of a new row and the rules for saving. Nothing is read here, and the hooks run later,
 * when the grid adds or saves a row. The caller receives a new object and passes the parent that
 * is to own it.
 */
#include "catalog/catalogos.h"

#include "catalog/replicacatalogo.h"
#include "shell/catalogo.h"
#include "platform/clientdataset.h"

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }
} // namespace

CatalogoGrilla *CatalogosArticulo::marcas(QObject *parent)
{
    auto *c = new CatalogoGrilla(t("TMarcas"), t("SELECT * FROM MARCAS ORDER BY MARC_NOM"), t("MARCAS"), t("MARC_COD"),
                                 {{t("MARC_DSCTO"), 0}, {t("MARC_COMIPOR"), 0}, {t("MARC_VALEX"), t("S")}}, parent);
    c->requeridos({t("MARC_NOM")});
    // The hook hands on the value the grid reports after saving, with "M" marking brands;
    // manufacturers use "F". Swapping the letters would send a code to the wrong catalogue.
    c->despues_grabar = [](const QString &actual) { TReplicaCatalogo::replique(t("M"), actual); };
    return c;
}

CatalogoGrilla *CatalogosArticulo::fabricantes(QObject *parent)
{
    auto *c = new CatalogoGrilla(t("TFabricantes"), t("SELECT * FROM FABRICANTES ORDER BY FABR_COD"), t("FABRICANTES"),
                                 t("FABR_COD"), {{t("FABR_ACTIVO"), t("S")}}, parent);
    c->requeridos({t("FABR_NOM")});
    c->despues_grabar = [](const QString &actual) { TReplicaCatalogo::replique(t("F"), actual); };
    return c;
}

CatalogoGrilla *CatalogosArticulo::tarifas_iva(QObject *parent)
{
    return new CatalogoGrilla(t("TTarifaIva"), t("SELECT * FROM TARIFA_IVA ORDER BY TAIV_COD"), t("TARIFA_IVA"), t("TAIV_COD"),
                              {}, parent);
}

CatalogoGrilla *CatalogosArticulo::niveles_inspeccion(QObject *parent)
{
    auto *c = new CatalogoGrilla(t("TNivelInsp"), t("SELECT * FROM NIVEL_INSPECCION ORDER BY NIIN_ID"), t("NIVEL_INSPECCION"),
                                 t("NIIN_ID"), {}, parent);
    c->requeridos({t("NIIN_NIVEL"), t("NIIN_MUESTRA")});
    c->mensaje_requeridos = t("Debe completr todos los campos del nivel de inspección");
    // The next number after the highest one in the grid, saved or not.
    c->al_nuevo = [](ClientDataSet &ds) {
        const int col = ds.fieldIndex(t("NIIN_ID"));
        // Starting from 0 gives an empty grid the number 1. Gaps are not refilled: with 1, 2 and 5
        // present the next is 6.
        int mayor = 0;
        for (int r = 0; r < ds.recordCount(); ++r) mayor = std::max(mayor, ds.rowValue(r, col).toInt());
        ds.setValue(t("NIIN_ID"), mayor + 1);
    };
    return c;
}
