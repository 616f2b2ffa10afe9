/*
 * Sets up the supplier group and bank grids and lists the groups' account columns. revise_cuentas
 * hooks a caller's check into a group grid, so it must be called on the grid that grupos returned.
 */
#include "payables/catalogosacreedores.h"
#include "shell/catalogo.h"
#include "platform/clientdataset.h"

#include <memory>

CatalogoGrilla *CatalogosAcreedores::grupos(QObject *parent)
{
    auto *c = new CatalogoGrilla(QStringLiteral("CGruprov"), QStringLiteral("SELECT * FROM GRUPOS_PROVEEDORES ORDER BY GRPR_COD"),
                                 QStringLiteral("GRUPOS_PROVEEDORES"), QStringLiteral("GRPR_COD"), {}, parent);
    c->requeridos({QStringLiteral("GRPR_NOM")});
    return c;
}

CatalogoGrilla *CatalogosAcreedores::bancos(QObject *parent)
{
    auto *c = new CatalogoGrilla(QStringLiteral("CBancos"), QStringLiteral("SELECT * FROM BANCOS ORDER BY BANC_COD"),
                                 QStringLiteral("BANCOS"), QStringLiteral("BANC_COD"), {}, parent);
    c->requeridos({QStringLiteral("BANC_NOMBRE")});
    return c;
}

QStringList CatalogosAcreedores::cuentas_locales()
{
    return {QStringLiteral("GRPR_CTAPROV"), QStringLiteral("GRPR_CTARTFTE"), QStringLiteral("GRPR_CTARTIVA"),
            QStringLiteral("GRPR_CTARTICA"), QStringLiteral("GRPR_CTAANTI")};
}

QStringList CatalogosAcreedores::cuentas_niif()
{
    return {QStringLiteral("GRPR_CTAPROVNIIF"), QStringLiteral("GRPR_CTARFTENIIF"), QStringLiteral("GRPR_CTARIVANIIF"),
            QStringLiteral("GRPR_CTARICANIIF"), QStringLiteral("GRPR_CTAANTINIIF")};
}

// An accepted value comes back unchanged and nothing is written; a different one replaces it, and
// an empty answer stores a null.
void CatalogosAcreedores::revise_cuentas(CatalogoGrilla &grupos, std::function<QString(const QString &)> revise)
{
    // Takes the first four of five columns, leaving out GRPR_CTAANTI; reordering cuentas_locales
    // changes what is checked.
    const QStringList revisadas = cuentas_locales().mid(0, 4);
    // Shared because the handler outlives this call. The flag stops the handler's own setValue
    // from starting another check.
    auto dentro = std::make_shared<bool>(false);
    grupos.ds().onFieldChange = [revisadas, revise, dentro](ClientDataSet &ds, const DsField &f) {
        if (*dentro || !revisadas.contains(f.name)) return;
        const QString v = ds.text(f.name).trimmed();
        if (v.isEmpty()) return;
        const QString r = revise(v);
        if (r != v) {
            *dentro = true;
            ds.setValue(f.name, r.isEmpty() ? QVariant() : QVariant(r));
            *dentro = false;
        }
    };
}
