/*
 * Prepares the grids for the units and the bar codes of an article and carries out their saves.
 * Each factory returns a CatalogoGrilla with its query, the defaults for new rows, handlers that
 * check cells as they change and a callback that replicates the saved data. The save functions
 * check the access right first and then let the grid write. For units, replication is held back
 * until the article's purchase unit has been written too.
 */
#include "catalog/unidadarticulo.h"

#include "catalog/dmart.h"
#include "catalog/replicacatalogo.h"
#include "shell/catalogo.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"
#include "shell/dm.h"

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

// Null, empty and blank-only values count as empty; a number 0 becomes the text "0" and counts as
// a value.
bool vacio(const QVariant &v) { return v.isNull() || v.toString().trimmed().isEmpty(); }
} // namespace

bool UnidadArticulo::acceso_grabar(bool avisar)
{
    if (fdm->valide_acceso(t("INVENTARIO"), 0)) return true;
    if (avisar) dialogs().info(t("Acceso no permitido. NO se grabarán los cambios."));
    return false;
}

CatalogoGrilla *UnidadArticulo::unidades(const QString &articulo, QObject *parent)
{
    auto *c = new CatalogoGrilla(t("TArticuloUnidad"), t("SELECT * FROM UNIDAD_ARTICULO WHERE ARTI_COD = ? ORDER BY UNAR_UNIDAD"),
                                 t("UNIDAD_ARTICULO"), t("UNAR_UNIDAD"),
                                 {{t("ARTI_COD"), articulo}, {t("UNAR_ACTIVA"), t("S")}, {t("UNAR_COMPRA"), t("S")},
                                  {t("UNAR_VENTA"), t("S")}, {t("UNAR_FACCAN"), 1}, {t("UNAR_FACPRE"), 1}},
                                 parent);
    ClientDataSet &ds = c->ds();
    ds.setParams({articulo});
    // The same unit can exist for many articles, so the key needs both columns. Bar codes use
    // COBA_COD alone, which identifies a row without its article.
    ds.setKeyFields({t("ARTI_COD"), t("UNAR_UNIDAD")});
    // The grid posts every typed cell, so a new row starts with factor 1 (the table's default)
    // and the factor check only stops a factor that was cleared.
    ds.onFieldChange = [](ClientDataSet &d, const DsField &f) {
        if (f.name == QLatin1String("UNAR_FACCAN")) {
            // The price factor follows the quantity factor: typing 12 in one sets 12 in the other.
            // It can then be changed on its own, but a new quantity factor overwrites it again.
            d.setValue(t("UNAR_FACPRE"), d.value(t("UNAR_FACCAN")));
        } else if (f.name == QLatin1String("UNAR_BODEGA")) {
            const QString b = d.text(t("UNAR_BODEGA")).trimmed();
            // An empty warehouse is accepted, which also ends the work if clearing the field below
            // calls this handler again.
            if (b.isEmpty()) return;
            bool activa = false;
            // activa starts false, so a failed query rejects the warehouse just like an unknown or
            // inactive one.
            FbConnection::guarded([&] {
                activa = fdm->Velmora
                             .scalar(t("SELECT COUNT(*) FROM BODEGA WHERE BODE_COD = ? AND BODE_ACTIVA = 'S'"), {b})
                             .toInt() > 0;
            });
            if (!activa) {
                dialogs().info(t("No se encontró la bodega indicada o esta inactiva."));
                d.setValue(t("UNAR_BODEGA"), QVariant());
            }
        }
    };
    ds.beforePost = [](ClientDataSet &d) {
        if (vacio(d.value(t("UNAR_UNIDAD")))) return true; // dropped, never refused
        if (vacio(d.value(t("UNAR_FACCAN"))) || vacio(d.value(t("UNAR_FACPRE")))) {
            dialogs().info(t("No puede dejar el factor de cantidad vacio."));
            return false;
        }
        return true;
    };
    c->despues_grabar = [articulo](const QString &) { TReplicaCatalogo::replique(t("U"), articulo, articulo); };
    return c;
}

bool UnidadArticulo::grabe_unidades(CatalogoGrilla &c, const QString &articulo, const QString &compra)
{
    if (!acceso_grabar()) return false;
    // The copy waits for the purchase unit, so it carries the saved article.
    auto copia = std::move(c.despues_grabar);
    // A moved-from callback is not guaranteed to be empty, so it is cleared explicitly to keep
    // grabe() from replicating early.
    c.despues_grabar = nullptr;
    const bool ok = c.grabe();
    // Put back before the result is looked at, so a failed save can be tried again with
    // replication still in place.
    c.despues_grabar = std::move(copia);
    if (!ok) return false;
    // An empty unit means that none was chosen, and the article keeps the one it has.
    if (!compra.isEmpty())
        FbConnection::guarded([&] {
            fdm->Velmora.execute(t("UPDATE ARTICULO SET ARTI_UNDCMP = ? WHERE ARTI_COD = ?"), {compra, articulo});
        });
    // The empty argument does no harm because the callback set in unidades() ignores it and uses
    // the captured article.
    if (c.despues_grabar) c.despues_grabar(QString());
    return true;
}

CatalogoGrilla *UnidadArticulo::barras(const QString &articulo, QObject *parent)
{
    QStringList unidades;
    QString descripcion;
    FbConnection::guarded([&] {
        fdmart->lista_unidades(articulo, unidades);
        descripcion = fdmart->desc_articulo(articulo);
    });
    // New rows start with the article's description and its first unit; value(0) yields an empty
    // string when the article has no units.
    auto *c = new CatalogoGrilla(t("TArticuloBarras"), t("SELECT * FROM BARRAS_ARTICULO WHERE ARTI_COD = ? ORDER BY COBA_COD"),
                                 t("BARRAS_ARTICULO"), t("COBA_COD"),
                                 {{t("ARTI_COD"), articulo}, {t("COBA_DES"), descripcion},
                                  {t("COBA_UNIDAD"), unidades.value(0)}, {t("COBA_ACTIVO"), t("S")}},
                                 parent);
    ClientDataSet &ds = c->ds();
    ds.setParams({articulo});
    ds.setKeyFields({t("COBA_COD")});
    ds.onFieldChange = [](ClientDataSet &d, const DsField &f) {
        if (f.name != QLatin1String("COBA_COD")) return;
        const QString codigo = d.text(t("COBA_COD")).trimmed();
        if (codigo.isEmpty()) return;
        QVariantList r;
        // If the lookup itself fails, the typed code stays in the cell without a message.
        if (!FbConnection::guarded([&] {
                r = fdm->Velmora.selectRow(t("SELECT TIPO, DESCRIPCION, UNIDAD, ID FROM VALIDE_ARTICULO(?)"), {codigo});
            }))
            return;
        // No row, or a TIPO of 0, means the lookup found no use of the code, so it is kept.
        if (r.isEmpty() || r.value(0).toInt() == 0) return;
        // The message follows what the code is: an article's own code, or one of its bar codes.
        const QString id = r.value(3).toString().trimmed();
        // If the user types "a100" and ID comes back as "A100", the code is that article's main
        // code. If ID is "B200" instead, the code is a bar code of article B200.
        if (id.compare(codigo, Qt::CaseInsensitive) == 0)
            dialogs().info(t("El código ya está asignado como código principal del artículo ") + r.value(1).toString());
        else
            dialogs().info(t("El artículo ") + id + t(" ya tiene ese código de barras."));
        // Both cases empty the cell, so a code already in use does not stay in the row.
        d.setValue(t("COBA_COD"), QVariant());
    };
    // Unlike the units callback, this one passes on the value it receives along with the article.
    c->despues_grabar = [articulo](const QString &actual) { TReplicaCatalogo::replique(t("B"), actual, articulo); };
    return c;
}

bool UnidadArticulo::grabe_barras(CatalogoGrilla &c, const QString &)
{
    // The article is not needed here, since barras() already captured it for replication.
    if (!acceso_grabar()) return false;
    return c.grabe();
}
