#pragma once
// The catalog writers' copies to related companies, as data: for each queue kind the tables it
// carries, their key and columns, which columns travel only when set, which numbers travel as 0
// when empty, and what happens to the other company's rows this company no longer has.

#include "catalog/replica.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class FbConnection;

class TReplicaCatalogo
{
public:
    struct Tabla
    {
        enum class Sobrantes {
            Quedan,    // rows there that are gone here stay
            Borrados,  // rows there whose key has no row here are deleted
            Reemplazo, // every row of the record is deleted there first, then inserted
        };
        QString tabla;
        QString padre;          // column that selects the record's rows; empty: the whole table
        QStringList llave;      // matching columns
        QStringList columnas;   // copied by update-or-insert (or insert on Reemplazo)
        QStringList opcionales; // set by a second update, each only when not empty here
        QStringList ceros;      // copied as 0 when empty
        QStringList vacios;     // copied as an empty text when empty
        Sobrantes sobrantes = Sobrantes::Quedan;
        // The record is only updated there (its key columns select it); a record they lack stays
        // missing.
        bool solo_actualiza = false;
        QVariantMap si_vacio; // copied as this value when empty
    };

    // The tables of a writer's kind: "G" groups and subgroups, "M" brands, "F" manufacturers,
    // "U" an article's units, "B" its bar codes, "C" its local accounts, "P" its prices (and the
    // price columns of the article the settings name), "R" its composition; "A" the whole
    // article as the retry sends it (prices only when `precios`). Empty for any other kind.
    static QList<Tabla> tablas(const QString &tipo, bool precios = false);

    // Runs one table's statements in `destino` for the record `valor` of its parent column.
    static void copie(FbConnection &destino, const Tabla &t, const QVariant &valor = {});
    // Every table of `tipo` for the record `valor`.
    static void copie(FbConnection &destino, const QString &tipo, const QVariant &valor, bool precios = false);

    // A writer's copy after its own save: nothing unless "REPLICAR CAMBIOS EN ARTICULOS" is "SI"
    // (and, for prices "P", "REPLICAR CAMBIOS DE PRECIOS");
    // otherwise every active company receives the kind's statements (one transaction each) and a
    // company that is unreachable or refuses them gets a queue row with `codigo`. The status
    // panel shows the progress. Returns the number of companies copied.
    static int replique(const QString &tipo, const QString &codigo, const QVariant &valor = {});
};
