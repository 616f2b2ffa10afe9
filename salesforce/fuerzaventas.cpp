/*
 * Builds the catalog grids of the sales force and reads the code lists their columns offer. Each
 * grid factory hands its statement, table, key and new-row defaults to a CatalogoGrilla owned by
 * the given parent. The zones are the one compound case: three grids tied by two master-detail
 * links and read, saved and cancelled together through Zonas. List reads are guarded and come back
 * empty when the query fails.
 */
#include "salesforce/fuerzaventas.h"

#include "platform/clientdataset.h"
#include "platform/fbconnection.h"
#include "shell/catalogo.h"
#include "shell/dm.h"

#include <memory>

namespace {

// A range grid whose rows belong to one owner and are numbered from the largest stored.
CatalogoGrilla *rangos(const QString &nombre, const QString &tabla, const QString &duenio, const QString &item, int codigo,
                       QObject *parent)
{
    // The two-argument arg fills %1 and %2 together, then the single ones fill %3 and %4 in turn.
    // Salesperson 7 gives SELECT * FROM COMISIONES WHERE VEND_COD = 7 ORDER BY COMI_ID. The code
    // is an int, so it needs no quoting in the text.
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2 = %3 ORDER BY %4").arg(tabla, duenio).arg(codigo).arg(item);
    auto *c = new CatalogoGrilla(nombre, sql, tabla, item, {{duenio, codigo}}, parent);
    c->indice({duenio, item});
    // The counter lives in a shared pointer because al_nuevo outlives this function, and copies of
    // the callback must advance the same number. With 4 as the largest stored, new rows get 5,
    // then 6; an owner without rows starts at 1.
    auto siguiente = std::make_shared<int>(0);
    FbConnection::guarded([&] {
        *siguiente = fdm->Velmora.scalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2 WHERE %3 = ?").arg(item, tabla, duenio),
                                         {codigo})
                         .toInt();
    });
    c->al_nuevo = [siguiente, item](ClientDataSet &ds) { ds.setValue(item, ++*siguiente); };
    return c;
}

} // namespace

CatalogoGrilla *FuerzaVentas::vendedores(QObject *parent)
{
    // New salespeople start with state A, while new collectors below start with S: the two tables
    // do not share their state letters.
    auto *c = new CatalogoGrilla(QStringLiteral("TVendedores"), QStringLiteral("SELECT * FROM VENDEDORES ORDER BY VEND_COD"),
                                 QStringLiteral("VENDEDORES"), QStringLiteral("VEND_COD"),
                                 {{QStringLiteral("VEND_ESTADO"), QStringLiteral("A")}, {QStringLiteral("VEND_CONTADO"), QStringLiteral("N")}},
                                 parent);
    c->descarte_sin({QStringLiteral("VEND_NOMBRE")});
    c->intente_todas = true;
    return c;
}

CatalogoGrilla *FuerzaVentas::cobradores(QObject *parent)
{
    auto *c = new CatalogoGrilla(QStringLiteral("TCobradores"), QStringLiteral("SELECT * FROM COBRADORES ORDER BY COBR_COD"),
                                 QStringLiteral("COBRADORES"), QStringLiteral("COBR_COD"),
                                 {{QStringLiteral("COBR_ESTADO"), QStringLiteral("S")}}, parent);
    c->descarte_sin({QStringLiteral("COBR_NOMBRE")});
    c->intente_todas = true;
    return c;
}

CatalogoGrilla *FuerzaVentas::grupos(QObject *parent)
{
    return new CatalogoGrilla(QStringLiteral("TGrupoVendedor"), QStringLiteral("SELECT * FROM GRUPO_VENDEDOR ORDER BY GRVR_COD"),
                              QStringLiteral("GRUPO_VENDEDOR"), QStringLiteral("GRVR_COD"), {}, parent);
}

CatalogoGrilla *FuerzaVentas::listas(QObject *parent)
{
    return new CatalogoGrilla(QStringLiteral("TListasVendedor"), QStringLiteral("SELECT * FROM LISTAS_VENDEDOR ORDER BY LIVE_ID"),
                              QStringLiteral("LISTAS_VENDEDOR"), QStringLiteral("LIVE_ID"), {}, parent);
}

CatalogoGrilla *FuerzaVentas::comisiones_venta(int vendedor, QObject *parent)
{
    return rangos(QStringLiteral("TComisiones"), QStringLiteral("COMISIONES"), QStringLiteral("VEND_COD"), QStringLiteral("COMI_ID"),
                  vendedor, parent);
}

CatalogoGrilla *FuerzaVentas::comisiones_cobro(int cobrador, QObject *parent)
{
    return rangos(QStringLiteral("TComisionCobro"), QStringLiteral("COMISION_COBRO"), QStringLiteral("COBR_COD"),
                  QStringLiteral("CMCB_ITEM"), cobrador, parent);
}

bool FuerzaVentas::codigos_unificados()
{
    // Only the exact text SI turns this on; any other value, or no fdm, counts as separate codes.
    return fdm && fdm->configuracion(QStringLiteral("CARTERA"), QStringLiteral("COMISIONES"),
                                     QStringLiteral("UNIFICAR CODIGOS DE VENDEDORES Y COBRADORES")) == QLatin1String("SI");
}

namespace {
// Returns the first column in statement order. Trimming removes the padding a fixed-width column
// carries, so the codes compare equal to trimmed values elsewhere.
QStringList codigos_de(const QString &sql, const QVariantList &params = {})
{
    QStringList r;
    FbConnection::guarded([&] {
        for (const QVariantList &f : fdm->Velmora.select(sql, params)) r << f.value(0).toString().trimmed();
    });
    return r;
}
} // namespace

namespace {
// The codes of a (code, name) statement, their names kept by code.
QStringList pares_de(const QString &sql, QHash<QString, QString> &nombres, const QVariantList &params = {})
{
    QStringList r;
    FbConnection::guarded([&] {
        for (const QVariantList &f : fdm->Velmora.select(sql, params)) {
            const QString c = f.value(0).toString().trimmed();
            r << c;
            // The list keeps the order and any repeated code, while the hash keeps one name per
            // code, the last one read.
            nombres.insert(c, f.value(1).toString().trimmed());
        }
    });
    return r;
}
} // namespace

FuerzaVentas::ListasVendedor FuerzaVentas::listas_vendedor(int sucursal_usuario)
{
    ListasVendedor l;
    // Branch 0 means the user has none and sees every point of sale; branch 3 sees those of 3 and
    // of 0. The names are collected in the same pass as the codes.
    l.puntos = sucursal_usuario
                   ? pares_de(QStringLiteral("SELECT PTVT_ID, PTVT_NOMBRE FROM PUNTO_VENTA WHERE SUCU_ID = ? OR SUCU_ID = 0 ORDER BY PTVT_ID"),
                              l.nombre_punto, {sucursal_usuario})
                   : pares_de(QStringLiteral("SELECT PTVT_ID, PTVT_NOMBRE FROM PUNTO_VENTA ORDER BY PTVT_ID"), l.nombre_punto);
    l.sucursales = pares_de(QStringLiteral("SELECT SUCU_ID, SUCU_NOMBRE FROM SUCURSALES ORDER BY SUCU_ID"), l.nombre_sucursal);
    l.listas = pares_de(QStringLiteral("SELECT LIVE_ID, LIVE_NOMBRE FROM LISTAS_VENDEDOR ORDER BY LIVE_ID"), l.nombre_lista);
    l.centros = codigos_de(QStringLiteral("SELECT PROY_COD FROM PROYECTOS ORDER BY PROY_COD"));
    return l;
}

QStringList FuerzaVentas::subcentros(const QString &centro)
{
    // The centre is trimmed the same way as the codes offered in ListasVendedor::centros.
    return codigos_de(QStringLiteral("SELECT CENT_COD FROM CENTROS WHERE PROY_COD = ? ORDER BY CENT_COD"), {centro.trimmed()});
}

// All five objects get the same parent and Zonas holds plain pointers to them, so a copy of the
// struct refers to the same grids and must not be used after the parent is gone.
FuerzaVentas::Zonas FuerzaVentas::zonas(QObject *parent)
{
    QString sql = QStringLiteral("SELECT * FROM ZONAS");
    // The branch filter needs a user with a branch and the setting at SI. It has to be appended
    // before the ORDER BY below. Only the zones' statement is narrowed; sub-zones and sectors are
    // read whole.
    if (fdm && fdm->sucursal != 0 &&
        fdm->configuracion(QStringLiteral("CARTERA"), QStringLiteral("GENERAL"), QStringLiteral("FILTRAR ZONAS DE CARTERA POR AGENCIAS")) ==
            QLatin1String("SI"))
        sql += QStringLiteral(" WHERE SUCU_ID = %1 OR SUCU_ID = 0").arg(fdm->sucursal);
    sql += QStringLiteral(" ORDER BY ZONA_COD");
    Zonas z;
    z.zonas = new CatalogoGrilla(QStringLiteral("TZonas"), sql, QStringLiteral("ZONAS"), QStringLiteral("ZONA_COD"), {}, parent);
    z.subzonas = new CatalogoGrilla(QStringLiteral("TSubzona"), QStringLiteral("SELECT * FROM SUBZONA ORDER BY ZONA_COD, SUBZ_COD"),
                                    QStringLiteral("SUBZONA"), QStringLiteral("SUBZ_COD"),
                                    {{QStringLiteral("SUBZ_ACTIVA"), QStringLiteral("S")}}, parent);
    // The index starts with the field that links to the zone, so the sub-zones of one zone lie
    // together, ordered by their own code.
    z.subzonas->indice({QStringLiteral("ZONA_COD"), QStringLiteral("SUBZ_COD")});
    z.sectores = new CatalogoGrilla(QStringLiteral("TSector"),
                                    QStringLiteral("SELECT * FROM SECTOR ORDER BY ZONA_COD, SUBZ_COD, SECT_COD"),
                                    QStringLiteral("SECTOR"), QStringLiteral("SECT_COD"),
                                    {{QStringLiteral("SECT_ACTIVA"), QStringLiteral("S")}}, parent);
    z.sectores->indice({QStringLiteral("ZONA_COD"), QStringLiteral("SUBZ_COD"), QStringLiteral("SECT_COD")});
    z.zona_subzona = new CatalogoMaestroDetalle(z.zonas, z.subzonas, {QStringLiteral("ZONA_COD")}, parent);
    // Sectors need both fields to find their parent: linked by SUBZ_COD alone, sub-zone 2 of zone
    // 1 would also match the sectors of sub-zone 2 in zone 5.
    z.subzona_sector =
        new CatalogoMaestroDetalle(z.subzonas, z.sectores, {QStringLiteral("ZONA_COD"), QStringLiteral("SUBZ_COD")}, parent);
    return z;
}

void FuerzaVentas::Zonas::lea()
{
    // Reads from the top level down, masters before their details.
    zonas->lea();
    subzonas->lea();
    sectores->lea();
}

bool FuerzaVentas::Zonas::grabe()
{
    // The zones' apply writes the sub-zones and their sectors in its transaction.
    if (!sectores->revise() || !subzonas->revise()) return false;
    // Reached only when both lower levels pass their check, so a refused sector or sub-zone stops
    // the save before anything is written. Sectors are checked first, and a refusal there skips
    // the sub-zones' check.
    return zonas->grabe();
}

void FuerzaVentas::Zonas::cancele()
{
    // Undoes the levels in the reverse order of reading, details before the masters they hang
    // from.
    sectores->cancele();
    subzonas->cancele();
    zonas->cancele();
}
