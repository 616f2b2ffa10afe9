/*
 * Holds the state the production windows share, chooses the accounting interface of a document and
 * checks whether resources suffice to programme an article. Both availability checks go through
 * revise_recursos, with a separate number marking the rows of each. A new check deletes the rows
 * of its previous run first, and the destructor deletes the last ones.
 */
#include "production/dmpro.h"

#include "accounting/contabilizacion.h"
#include "platform/dialogservice.h"
#include "shell/dm.h"
#include "shell/modulos.h"

Tfdmpro *fdmpro = nullptr;
VELMORA_REGISTER_DATAMODULE(5, Tfdmpro, fdmpro);

Tfdmpro::Tfdmpro()
{
    fdmpro = this;
}

Tfdmpro::~Tfdmpro()
{
    // The working rows of both checks go with the module; a lost connection leaves nothing to do.
    FbConnection::guarded([&] {
        borre_trabajo(consecutivo_disponibilidad);
        borre_trabajo(consecutivo_disponibilidad_grilla);
    }, FbConnection::Guard::Silent);
    if (fdmpro == this) fdmpro = nullptr;
}

void Tfdmpro::borre_trabajo(const QString &consecutivo)
{
    // The number is empty until a first check has run, and at shutdown fdm or the connection may
    // already be gone; in those cases nothing is deleted.
    if (consecutivo.isEmpty() || !fdm || !fdm->Velmora.connected()) return;
    fdm->Velmora.execute(QStringLiteral("DELETE FROM PROD_PLANPROD_CONSOLIDADO WHERE PRCOP_USO_CONSEC = ?"),
                         {consecutivo.toInt()});
}

std::optional<int> Tfdmpro::abre_interfaz(int tipo, const QString &prefijo, bool elegir)
{
    // Counted separately because an id of 0 can't tell "none defined" from "none chosen". With 3
    // interfaces and no choice made the caller gets 0 and may go on; with 0 interfaces it gets no
    // value.
    const int hay = fdm->Velmora
                        .scalar(QStringLiteral("SELECT COUNT(*) FROM INTERFAZ_PRODUCCION WHERE TIDO_COD = ? AND PREF_PRE = ?"),
                                {tipo, prefijo})
                        .toInt();
    // The shared choice shows the missing-interface message itself.
    const int id = Tcontabilizacion::abre_interfaz(QStringLiteral("INTERFAZ_PRODUCCION"), QStringLiteral("INPR_ID"),
                                                   QStringLiteral("INPR_NOMBRE"), tipo, prefijo, elegir);
    if (hay == 0) return std::nullopt;
    return id;
}

bool Tfdmpro::recurso_insuficiente(const QString &articulo, const QString &unidad, const QDate &fecha, double cantidad)
{
    return revise_recursos(consecutivo_disponibilidad, false, articulo, unidad, fecha, cantidad);
}

bool Tfdmpro::recurso_insuficiente_grilla(const QString &articulo, const QString &unidad, const QDate &fecha,
                                          double cantidad)
{
    return revise_recursos(consecutivo_disponibilidad_grilla, true, articulo, unidad, fecha, cantidad);
}

// True lets the programming go on, the reverse of what the callers' names suggest.
bool Tfdmpro::revise_recursos(QString &consecutivo, bool grilla, const QString &articulo, const QString &unidad,
                              const QDate &fecha, double cantidad)
{
    // Nothing to programme without an article or a date: nothing is short.
    const QString dia = fecha.isValid() ? fecha.toString(QStringLiteral("yyyy/MM/dd")) : QString();
    if (articulo.isEmpty() || dia.isEmpty()) return true;
    borre_trabajo(consecutivo);
    const int id = fdm->Velmora.scalar(QStringLiteral("SELECT ID FROM CAMBIE_ID_ARBOLPROD")).toInt();
    // Kept before the procedure runs, so that its rows can still be found and deleted if the query
    // fails.
    consecutivo = QString::number(id);
    const auto cortos = fdm->Velmora.select(
        QStringLiteral("SELECT RECURSO FROM DISPONIBILIDAD_RECURSOS(?, ?, ?, ?, 'N', ?) WHERE DISPONIBLE = 'N'"),
        {articulo, dia, unidad, cantidad, id});
    if (cortos.isEmpty()) return true;
    const QString accion = fdm->configuracion(QStringLiteral("PRODUCCION"), QStringLiteral("DOCUMENTOS"),
                                              QStringLiteral("ACCION A TOMAR SI EL RECURSO ES INSUFICIENTE"));
    const QString texto = QStringLiteral("El artículo ") + articulo +
                          QStringLiteral(" No cuenta con los recursos sufientes para ser programado ");
    const QString modal = grilla ? texto + QStringLiteral("en la fecha ") + dia : texto;
    // AVISAR and AVISARG inform and continue, PROHIBIR informs and refuses, and another value lets
    // the shortage pass in silence. The AVISAR text has no date, even when the grid asks.
    if (accion == QLatin1String("AVISAR")) {
        fdm->mostrar_advertencia(texto);
    } else if (accion == QLatin1String("AVISARG")) {
        dialogs().info(modal);
    } else if (accion == QLatin1String("PROHIBIR")) {
        dialogs().info(modal);
        return false;
    }
    return true;
}
