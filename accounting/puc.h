#pragma once
// The national chart of accounts of the company's kind ("TIPO DE PUC A UTILIZAR") and the NIIF
// standards linked to NIIF accounts, without a screen.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class Tpuc
{
public:
    // TIPU_COD of the configured kind: "COMERCIAL" 1, "OFICIAL" 2, "COOPERATIVO" 3, "SERVICIOSP" 4,
    // any other value (empty included) 5.
    static int tipo();
    // The chart's rows of that kind: by code or name, the text contained (any position) or
    // from it on, ordered by the chosen column.
    static QString sql(int tipo, bool por_nombre, const QString &texto, bool cualquier, QVariantList &params);
    // "Crear Seleccionados": CREE_CUENTA_PUC for each code in turn; the first refusal is
    // reported and stops the loop, the accounts made before it stay. The number created.
    static int cree(const QStringList &codigos);
};

class TnormasNiif
{
public:
    // The items linked to a NIIF account: NNIF_ID, NNID_ITEM, the item's name and text.
    static QList<QVariantList> de_cuenta(const QString &cuenta);
    // Links an item to the account; a link that exists stays the one link. False when refused.
    static bool vincule(const QString &cuenta, int norma, int item);
    static bool desvincule(const QString &cuenta, int norma, int item);
};
