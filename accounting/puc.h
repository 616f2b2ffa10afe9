#pragma once
// The national chart of accounts of the company's kind ("TIPO DE PUC A UTILIZAR") and the NIIF
// standards linked to NIIF accounts, without a screen.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

// One row of the national chart as the new-account form takes it.
struct FilaPuc
{
    QString codigo, nombre, terc, reten, ctaajus, ctacorr, ajdb;
};

class Tpuc
{
public:
    // TIPU_COD of the configured kind: "COMERCIAL" 1, "OFICIAL" 2, "COOPERATIVO" 3, "SERVICIOSP" 4,
    // any other value (empty included) 5.
    static int tipo();
    // The chart's rows of that kind: by code or name, the text contained (any position) or
    // from it on, ordered by `orden` when it is a column of the list (a title clicked), else by
    // the chosen column.
    static QString sql(int tipo, bool por_nombre, const QString &texto, bool cualquier, QVariantList &params,
                       const QString &orden = {});
    // "Crear Seleccionados": CREE_CUENTA_PUC for each code in turn; the first refusal is
    // reported and stops the loop, the accounts made before it stay. The number created.
    static int cree(const QStringList &codigos);
    // The columns of a row of sql() in the order of FilaPuc.
    static FilaPuc fila(const QVariantList &valores);
};

class TnormasNiif
{
public:
    // The items linked to a NIIF account: NNIF_ID, NNID_ITEM, the item's name and text.
    static QList<QVariantList> de_cuenta(const QString &cuenta);
    // Links an item to the account; a link that exists stays the one link. False when refused.
    static bool vincule(const QString &cuenta, int norma, int item);
    static bool desvincule(const QString &cuenta, int norma, int item);
    // The same list as a statement with its parameter, for a grid.
    static QString sql_de_cuenta(const QString &cuenta, QVariantList &params);
    // The item chosen in "Normas NIIF" (Tfdmcnt.norma_elegida, item_norma_elegido) linked to the
    // account once and the choice cleared, so it never reaches another account. True when one
    // was taken.
    static bool tome_eleccion(const QString &cuenta);
};

class CatalogoGrilla;
class CatalogoMaestroDetalle;

// "Normas NIIF": the standards with their numbered items, one apply writing both; the pick hands
// the current item to Tfdmcnt.norma_elegida and item_norma_elegido.
class TNormas : public QObject
{
    Q_OBJECT
public:
    explicit TNormas(QObject *parent = nullptr);
    CatalogoGrilla &normas() { return *m_normas; }
    CatalogoGrilla &items() { return *m_items; }
    CatalogoMaestroDetalle &nucleo() { return *m_md; }
    // "Selecciona": the item row `fila` of the items; nothing when there is none.
    void elija(int fila);

private:
    CatalogoGrilla *m_normas, *m_items;
    CatalogoMaestroDetalle *m_md;
};
