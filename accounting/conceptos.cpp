/*
 * Keeps the list of accounting concepts for editing and picking. Both seleccione and grabe go
 * through poste first, so a row still in edit is settled before it is used or saved.
 */
#include "accounting/conceptos.h"

#include "accounting/dmcnt.h"
#include "shell/dm.h"

Tconceptos::Tconceptos(QObject *parent) : QObject(parent), lista(this, &fdm->Velmora)
{
    lista.setObjectName(QStringLiteral("TConceptoconta"));
    fdm->ConfigurarProviders(this);
    lista.setPacketRecords(-1);
}

void Tconceptos::abra()
{
    lista.setCommandText(QStringLiteral("SELECT * FROM CONCEPTO_CONTABLE ORDER BY CONC_COD"));
    lista.setUpdateTable(QStringLiteral("CONCEPTO_CONTABLE"));
    lista.setKeyFields({QStringLiteral("CONC_COD")});
    lista.open();
}

bool Tconceptos::poste()
{
    if (lista.state() == ClientDataSet::Browse) return true;
    // Dropping the row counts as success, so an abandoned blank row doesn't stop grabe or
    // seleccione.
    if (lista.text(QStringLiteral("CONC_COD")).isEmpty()) {
        lista.cancel();
        return true;
    }
    return lista.post();
}

bool Tconceptos::seleccione()
{
    if (!poste() || lista.isEmpty()) return false;
    fdmcnt->concepto_elegido = lista.text(QStringLiteral("CONC_COD"));
    return true;
}

bool Tconceptos::grabe()
{
    return poste() && lista.applyUpdates(0) == 0;
}
