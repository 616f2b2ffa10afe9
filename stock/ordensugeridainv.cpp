/*
 * Turns a number of days into an editable list of suggested quantities, read through a stored
 * procedure, and hands the accepted rows on to purchasing. The dataset propuesta carries the state
 * between the steps: lea fills it, the user edits SUGERIDO in it and copie reads it back, so copie
 * returns false until lea has opened a list with rows.
 */
#include "stock/ordensugeridainv.h"

#include "catalog/dmart.h"
#include "purchases/dmcmp.h"
#include "shell/dm.h"

TOrdenSugeridaInv::TOrdenSugeridaInv(QObject *parent) : QObject(parent), propuesta(this, &fdm->Velmora)
{
    propuesta.setObjectName(QStringLiteral("propuesta"));
    fdm->ConfigurarProviders(this);
    // Without the article module the warehouse code stays empty here.
    if (fdmart) bodega = fdmart->bodega_existencia;
}

QString TOrdenSugeridaInv::dias_del_dia()
{
    // Firebird's WEEKDAY counts from 0 for Sunday to 6 for Saturday, so on a Wednesday the row
    // with DISU_DIAPED 3 is read.
    const QVariant d = fdm->Velmora.scalar(QStringLiteral(
        "SELECT DISU_DIAS FROM DIASINV_SUGERIDO WHERE DISU_DIAPED = EXTRACT(WEEKDAY FROM CAST('NOW' AS DATE))"));
    return d.isValid() && !d.isNull() ? d.toString() : QStringLiteral("2");
}

bool TOrdenSugeridaInv::lea(const QString &dias)
{
    propuesta.close();
    bool entero = false;
    const int n = dias.trimmed().toInt(&entero);
    // A days value that is not a whole number reads nothing (the window says so once the box is
    // left): the list stays empty.
    if (!entero) return false;
    propuesta.setCommandText(QStringLiteral("select * from orden_sugerida_totali(?, ?, ?)"));
    propuesta.setParams({bodega, fdm->hoy(), n});
    // The grid shows the first packet and fetches on as it scrolls; the copy reads the rest.
    return FbConnection::guarded([&] {
        propuesta.open();
        // The suggested quantity is the one column the user changes.
        for (int i = 0; i < propuesta.fieldCount(); ++i) {
            propuesta.field(i).readOnly = propuesta.field(i).name != QLatin1String("SUGERIDO");
            propuesta.field(i).required = false;
        }
    });
}

bool TOrdenSugeridaInv::copie()
{
    if (!propuesta.active() || propuesta.isEmpty() || !fdmcmp) return false;
    // An edit still open in the grid is posted first, so the last quantity typed is copied too.
    if (propuesta.state() != ClientDataSet::Browse) propuesta.post();
    if (!FbConnection::guarded([&] { propuesta.fetchAll(); })) return false;
    // Emptied only after the fetch has succeeded, so a failed read leaves the earlier hand-over as
    // it was.
    fdmcmp->Csugerido.clear();
    const int a = propuesta.fieldIndex(QStringLiteral("ARTICULO")), b = propuesta.fieldIndex(QStringLiteral("BODEGA")),
              s = propuesta.fieldIndex(QStringLiteral("SUGERIDO")), u = propuesta.fieldIndex(QStringLiteral("UNIDAD")),
              c = propuesta.fieldIndex(QStringLiteral("COSTO"));
    for (int i = 0; i < propuesta.recordCount(); ++i) {
        const QVariant v = propuesta.storedValue(i, s);
        if (!v.isValid() || v.isNull() || !(v.toDouble() > 0)) continue;
        Tfdmcmp::Sugerido r;
        r.Articulo = propuesta.storedValue(i, a).toString().trimmed();
        r.Bodega = propuesta.storedValue(i, b).toString().trimmed();
        r.Sugerido = v.toDouble();
        r.Unidad = propuesta.storedValue(i, u).toString().trimmed();
        r.Costo = propuesta.storedValue(i, c).toDouble();
        fdmcmp->Csugerido << r;
    }
    // Set even when no row was positive, so Csugerido can be empty while the flag is true.
    fdmcmp->sugerido_listo = true;
    return true;
}

QString TOrdenSugeridaInv::articulo_actual() const
{
    return propuesta.active() && !propuesta.isEmpty() ? propuesta.text(QStringLiteral("ARTICULO")).trimmed() : QString();
}
