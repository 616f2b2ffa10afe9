/*
 * Searches third parties by one column and hands the chosen one back through the shared fdmter
 * fields. The constructor takes the opener's mode, which decides for the object's whole life
 * whether inactive rows are listed. busque builds the statement and fills m_ds; the other methods
 * act on its current row, so they need a search first.
 */
#include "parties/busqterceros.h"
#include "parties/dmter.h"
#include "shell/dm.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"

namespace {
const char *const kBase = "select TERC_NIT, TERC_NOM, TERC_CONTACTO, TERC_TEL, TERC_CIU, TERC_CLIE, TERC_PROV, "
                          "TERC_EMPL, TERC_ESTADO from terceros";
}

BusquedaTerceros::BusquedaTerceros(QObject *parent) : QObject(parent)
{
    // Browse or pick: the flags are taken and cleared, so the next opener starts from a pick.
    m_mantenimiento = fdm->modo_consulta;
    fdm->modo_consulta = false;
    m_modal = fdm->modo_seleccion;
    fdm->modo_seleccion = false;
    if (fdmter) fdmter->nombre_seleccionado.clear();
    bool ok = false;
    const int seg = fdm->configuracion(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"),
                                       QStringLiteral("DURACION DE LAS BUSQUEDAS")).toInt(&ok);
    // The setting is in seconds: "2" gives 2000 ms. Text that isn't a number falls back to 1000.
    m_duracion = ok ? seg * 1000 : 1000;
    m_cursorBusqueda = fdm->configuracion(QStringLiteral("CARTERA"), QStringLiteral("CLIENTES"),
                                          QStringLiteral("UBICAR CURSOR INCIALMENTE EN LA CASILLA DE BUSQUEDA O EN LA "
                                                         "GRILLA DE DATOS")) == QLatin1String("BUSQUEDA");
    m_ds = new ClientDataSet(this, &fdm->Velmora);
    m_ds->setObjectName(QStringLiteral("QTerceros"));
    fdm->ConfigurarProviders(this);
}

void BusquedaTerceros::busque(const QString &texto)
{
    m_texto = texto;
    // Indexed by Columna, so the order must follow the enum: Nit, Nombre, Contacto. A new enum
    // value needs its entry here.
    static const char *const cols[] = {"terc_nit", "terc_nom", "terc_contacto"};
    const QString col = QLatin1String(cols[columna]);
    QStringList cond;
    QVariantList params;
    // Pick mode lists only active third parties.
    if (!m_mantenimiento) cond.append(QStringLiteral("terc_estado = 'S'"));
    if (!texto.isEmpty()) {
        // CONTAINING ignores case in Firebird, while >= compares the text as stored and lists
        // everything from it onwards. Pick mode with "ana" gives terc_estado = 'S' and terc_nom
        // containing ?, with one parameter.
        cond.append(col + (cualquier_posicion ? QStringLiteral(" containing ?") : QStringLiteral(" >= ?")));
        params.append(texto);
    }
    QString sql = QLatin1String(kBase);
    if (!cond.isEmpty()) sql += QStringLiteral(" where ") + cond.join(QStringLiteral(" and "));
    sql += QStringLiteral(" order by ") + col;
    m_ds->setCommandText(sql);
    m_ds->setParams(params);
    FbConnection::guarded([&] {
        m_ds->open();
    });
}

void BusquedaTerceros::actualice()
{
    // Read before the new search replaces the rows; afterwards the cursor goes back to this NIT if
    // it is still listed.
    const QString nit = m_ds->active() ? m_ds->text(QStringLiteral("TERC_NIT")) : QString();
    busque(m_texto);
    if (!nit.isEmpty()) m_ds->locate(QStringLiteral("TERC_NIT"), nit);
}

bool BusquedaTerceros::seleccione()
{
    // Without a row the hand-over fields keep their earlier values, so they count only when this
    // returns true.
    if (!m_ds->active() || m_ds->isEmpty()) return false;
    fdmter->nombre_seleccionado = m_ds->text(QStringLiteral("TERC_NOM"));
    fdmter->nit_seleccionado = m_ds->text(QStringLiteral("TERC_NIT"));
    return true;
}

bool BusquedaTerceros::elimine()
{
    if (!fdm->valide_acceso(modulo_acceso_terceros(), 12)) {
        dialogs().message(DialogService::Information,
                          QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema."));
        return false;
    }
    // Having nothing to delete is not a refusal: true keeps the window open, as it does after a
    // "No".
    if (!m_ds->active() || m_ds->isEmpty()) return true;
    const QString nit = m_ds->text(QStringLiteral("TERC_NIT"));
    if (nit.isEmpty()) return true;
    if (dialogs().ask(DialogService::Question,
                      QStringLiteral("Desea borrar definitivamente el tercero con NIT ") + nit + QStringLiteral(" ?"),
                      DialogService::Yes | DialogService::No, DialogService::No) != DialogService::Yes)
        return true;
    FbConnection::guarded([&] {
        fdm->Velmora.execute(QStringLiteral("delete from terceros where terc_nit = ?"), {nit});
    });
    // Runs even when the delete failed, so the list shows what the database holds.
    busque(m_texto);
    return true;
}

bool BusquedaTerceros::puede_crear()
{
    if (fdm->valide_acceso(modulo_acceso_terceros(), 10)) return true;
    dialogs().message(DialogService::Information,
                      QStringLiteral("Acceso no permitido. Comuníquese con el administrador del sistema."));
    return false;
}

bool BusquedaTerceros::prepare_cambio()
{
    // On false nit_consulta is unchanged, so the result must be checked before the field is used.
    if (!m_ds->active() || m_ds->isEmpty()) return false;
    fdmter->nit_consulta = m_ds->text(QStringLiteral("TERC_NIT"));
    return true;
}
