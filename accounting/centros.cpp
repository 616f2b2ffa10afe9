/*
 * Keeps the projects and their cost centres as a master and detail pair for editing or picking.
 * abra opens both lists and links them, so it comes before the other operations. seleccione hands
 * the current centre to other forms through fdmcnt, while grabe posts and applies the pending
 * changes and descarte drops them.
 */
#include "accounting/centros.h"

#include "accounting/dmcnt.h"
#include "platform/dialogservice.h"
#include "shell/dm.h"

Tcentros::Tcentros(QObject *parent) : QObject(parent), proyectos(this, &fdm->Velmora), centros(this, &fdm->Velmora)
{
    proyectos.setObjectName(QStringLiteral("TProyectos"));
    centros.setObjectName(QStringLiteral("TCentros"));
    fdm->ConfigurarProviders(this);
    proyectos.setPacketRecords(-1);
    centros.setPacketRecords(-1);
}

void Tcentros::abra()
{
    // Branch 0 turns the filter off even when the setting says "SI". With the filter on, centres
    // whose SUCU_ID is 0 are listed for every branch.
    filtrado = fdm->configuracion(QStringLiteral("CONTABILIDAD"), QStringLiteral("COMPROBANTES"),
                                  QStringLiteral("FILTRAR CENTROS DE COSTO POR AGENCIA")) == QLatin1String("SI") &&
               fdm->sucursal != 0;
    proyectos.setCommandText(QStringLiteral("SELECT * FROM PROYECTOS ORDER BY PROY_COD"));
    proyectos.setUpdateTable(QStringLiteral("PROYECTOS"));
    proyectos.setKeyFields({QStringLiteral("PROY_COD")});
    proyectos.open();
    if (filtrado) {
        centros.setCommandText(QStringLiteral("SELECT * FROM CENTROS WHERE SUCU_ID = 0 OR SUCU_ID = ? ORDER BY PROY_COD, CENT_COD"));
        centros.setParams({fdm->sucursal});
    } else {
        centros.setCommandText(QStringLiteral("SELECT * FROM CENTROS ORDER BY PROY_COD, CENT_COD"));
    }
    centros.setUpdateTable(QStringLiteral("CENTROS"));
    centros.setKeyFields({QStringLiteral("PROY_COD"), QStringLiteral("CENT_COD")});
    // A new centre takes the key of the project where the master stands. Its SUCU_ID of 0 keeps it
    // inside the filtered list, whichever branch the user has.
    centros.onNewRecord = [this](ClientDataSet &d) {
        d.setValue(QStringLiteral("PROY_COD"), proyectos.value(QStringLiteral("PROY_COD")));
        d.setValue(QStringLiteral("SUCU_ID"), 0);
    };
    centros.open();
    proyectos.addDetail(&centros, {QStringLiteral("PROY_COD")}, {QStringLiteral("PROY_COD")});
}

bool Tcentros::seleccione()
{
    if (centros.isEmpty()) return false;
    fdmcnt->centro_elegido = centros.text(QStringLiteral("CENT_COD"));
    fdmcnt->proyecto_elegido = centros.text(QStringLiteral("PROY_COD"));
    return true;
}

bool Tcentros::grabe()
{
    if (!fdm->valide_acceso(QStringLiteral("CONTABILIDAD"), 20)) {
        dialogs().info(QStringLiteral("Acceso no permitido. NO se grabarán los cambios."));
        descarte();
        return false;
    }
    // A row still in edit is posted before the changes are counted or applied; a refused post ends
    // the save with nothing applied.
    if (centros.state() != ClientDataSet::Browse && !centros.post()) return false;
    if (proyectos.state() != ClientDataSet::Browse && !proyectos.post()) return false;
    if (proyectos.changeCount() == 0 && centros.changeCount() > 0) {
        // Only centres changed: the master's apply writes its details all the same.
        return centros.applyUpdates(0) == 0;
    }
    return proyectos.applyUpdates(0) == 0;
}

void Tcentros::descarte()
{
    // The row in edit is cancelled first, then the changes already posted to the list are undone,
    // centres before their projects.
    for (ClientDataSet *ds : {&centros, &proyectos}) {
        if (ds->state() != ClientDataSet::Browse) ds->cancel();
        ds->cancelUpdates();
    }
}
