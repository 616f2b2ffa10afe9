/*
 * Builds the catalog grids of the parties, each with its own query, table, key and new-row
 * defaults. The factories return a configured CatalogoGrilla that has not been read, so the caller
 * runs lea before using its rows. Ownership follows the Qt parent passed in; without one, the
 * caller must delete the object. The sales channels can also be read again in another column's
 * order.
 */
#include "parties/catalogosterceros.h"
#include "parties/dmter.h"
#include "shell/catalogo.h"
#include "platform/clientdataset.h"
#include "platform/fbconnection.h"

CatalogoGrilla *CatalogosTerceros::ciudades(QObject *parent)
{
    return new CatalogoGrilla(QStringLiteral("TCiudades"), Tfdmter::sql_ciudades(), QStringLiteral("CIUDADES"),
                              QStringLiteral("CIUD_COD"), {{QStringLiteral("CIUD_ACTIVA"), QStringLiteral("S")}},
                              parent);
}

CatalogoGrilla *CatalogosTerceros::paises(QObject *parent)
{
    return new CatalogoGrilla(QStringLiteral("TPaises"), Tfdmter::sql_paises(), QStringLiteral("PAISES"),
                              QStringLiteral("PAIS_ID"), {}, parent);
}

CatalogoGrilla *CatalogosTerceros::grupos_cartera(QObject *parent)
{
    auto *c = new CatalogoGrilla(QStringLiteral("TGrupos"), QStringLiteral("SELECT * FROM GRUPO_CARTERA ORDER BY GRCA_COD"),
                              QStringLiteral("GRUPO_CARTERA"), QStringLiteral("GRCA_COD"), {}, parent);
    c->libres({QStringLiteral("GRCA_NOMBRE")});
    return c;
}

CatalogoGrilla *CatalogosTerceros::segmentos(QObject *parent)
{
    return new CatalogoGrilla(QStringLiteral("TSegmentos"), QStringLiteral("SELECT * FROM SEGMENTOS ORDER BY SEGM_COD"),
                              QStringLiteral("SEGMENTOS"), QStringLiteral("SEGM_COD"), {}, parent);
}

// Differs from the plain catalogs in two ways: saving goes through applyEach, and CANA_NOM is
// passed to libres. New channels start with CANA_ACTIVO at S.
CatalogoGrilla *CatalogosTerceros::canales(QObject *parent)
{
    auto *c = new CatalogoGrilla(QStringLiteral("TCanal"), QStringLiteral("SELECT * FROM CANAL_CLI ORDER BY CANA_COD"),
                                 QStringLiteral("CANAL_CLI"), QStringLiteral("CANA_COD"),
                                 {{QStringLiteral("CANA_ACTIVO"), QStringLiteral("S")}}, parent);
    c->intente_todas = true;
    c->libres({QStringLiteral("CANA_NOM")});
    return c;
}

// The defaults give a new agreement N in CNVC_CONTADO and 0 in CNVC_COMIS, so neither is left null
// when the user fills in only the rest.
CatalogoGrilla *CatalogosTerceros::convenios(QObject *parent)
{
    return new CatalogoGrilla(QStringLiteral("TConvenios"), QStringLiteral("SELECT * FROM CONVENIOS_CARTERA ORDER BY CNVC_ID"),
                              QStringLiteral("CONVENIOS_CARTERA"), QStringLiteral("CNVC_ID"),
                              {{QStringLiteral("CNVC_CONTADO"), QStringLiteral("N")}, {QStringLiteral("CNVC_COMIS"), 0}},
                              parent);
}

// A column name cannot be a bound parameter, so it goes into the SQL text and passes through
// FbConnection::identifier first. The set is closed before its command changes, and lea opens it
// again and clears the required flags once more.
void CatalogosTerceros::ordene_canales(CatalogoGrilla &canales, const QString &campo)
{
    canales.ds().close();
    canales.ds().setCommandText(QStringLiteral("SELECT * FROM CANAL_CLI ORDER BY %1").arg(FbConnection::identifier(campo)));
    canales.lea();
}
