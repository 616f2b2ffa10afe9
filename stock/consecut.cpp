/*
 * Supplies the editor of document prefixes with its data: the inventory document types, a grid
 * over their prefixes, and pick lists of codes and names. The pick lists share one helper that
 * runs a query and turns its first two columns into pairs. The methods are static and keep no
 * state; what links the grid to the screen is the pointer to the current type, read each time a
 * row is added.
 */
#include "stock/consecut.h"

#include "shell/catalogo.h"
#include "platform/clientdataset.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"

namespace {
TConsecut::Codigos codigos_consecut(const QString &sql, const QVariantList &valores = {})
{
    TConsecut::Codigos r;
    // A failed query leaves the list empty, so the caller cannot tell it from a table without
    // rows.
    FbConnection::guarded([&] {
        // The code stays a QVariant because the lists differ in key type; the name is trimmed for
        // display.
        for (const QVariantList &f : fdm->Velmora.select(sql, valores)) r.append({f.value(0), f.value(1).toString().trimmed()});
    });
    return r;
}
} // namespace

QList<QPair<int, QString>> TConsecut::tipos()
{
    QList<QPair<int, QString>> r;
    FbConnection::guarded([&] {
        for (const QVariantList &f : fdm->Velmora.select(QStringLiteral(
                 "SELECT TIDO_COD, TIDO_NOMLARGO FROM TIPO_DOCUMENTO WHERE TIDO_MODULO = 'INVENTARIO' AND TIDO_INVE = 'S' "
                 "ORDER BY TIDO_NOMLARGO")))
            r.append({f.value(0).toInt(), f.value(1).toString().trimmed()});
    });
    return r;
}

CatalogoGrilla *TConsecut::prefijos(const int *tipo_actual, QObject *parent)
{
    auto *c = new CatalogoGrilla(
        QStringLiteral("TPrefijos"),
        QStringLiteral("SELECT P.* FROM PREFIJOS P WHERE P.TIDO_COD IN (SELECT TIDO_COD FROM TIPO_DOCUMENTO WHERE "
                       "TIDO_MODULO = 'INVENTARIO' AND TIDO_INVE = 'S') ORDER BY P.TIDO_COD, P.PREF_PRE"),
        QStringLiteral("PREFIJOS"), QStringLiteral("PREF_PRE"),
        {{QStringLiteral("PREF_AUTO"), QStringLiteral("S")},
         {QStringLiteral("PREF_IVAINC"), QStringLiteral("N")},
         {QStringLiteral("PREF_ACTIVO"), QStringLiteral("S")}},
        parent);
    // The same prefix may exist under several document types, so the type is part of the key.
    c->indice({QStringLiteral("TIDO_COD"), QStringLiteral("PREF_PRE")});
    c->descarte_sin({QStringLiteral("PREF_ACTUAL")});
    c->libres({QStringLiteral("PREF_ACTUAL")});
    // The pointer is captured, not the number: a new row takes the type selected at that moment.
    // The integer it points to must outlive the grid.
    c->al_nuevo = [tipo_actual](ClientDataSet &ds) {
        ds.setValue(QStringLiteral("TIDO_COD"), *tipo_actual);
        // The database's own default would otherwise stand for an untyped current number.
        ds.setValue(QStringLiteral("PREF_ACTUAL"), QVariant());
    };
    return c;
}

TConsecut::Codigos TConsecut::proyectos()
{
    return codigos_consecut(QStringLiteral("SELECT PROY_COD, PROY_NOM FROM PROYECTOS ORDER BY PROY_COD"));
}

TConsecut::Codigos TConsecut::centros(const QString &proyecto)
{
    return codigos_consecut(QStringLiteral("SELECT CENT_COD, CENT_NOM FROM CENTROS WHERE PROY_COD = ? ORDER BY CENT_COD"), {proyecto});
}

TConsecut::Codigos TConsecut::comprobantes()
{
    return codigos_consecut(QStringLiteral("SELECT TICO_COD, TICO_NOM FROM TIPO_COMPROBANTE ORDER BY TICO_COD"));
}

TConsecut::Codigos TConsecut::sucursales()
{
    return codigos_consecut(QStringLiteral("SELECT SUCU_ID, SUCU_NOMBRE FROM SUCURSALES ORDER BY SUCU_ID"));
}
