#pragma once
// Copies of purchase documents into other company databases: a purchase invoice or a supplier
// remission as an entry, and a purchase return as an exit, in the stock company ("Replica Inv");
// invoices, returns and supplier notes whole into the purchase companies of their prefix. Each
// queued copy names its document type, and its retry is registered here.

#include "catalog/replica.h"

#include <QString>

class TReplicaCompra
{
public:
    // What "Replica Inv" did.
    enum class Inventario {
        Copiada,
        Existente,     // the stock company holds the copy already
        SinMovimiento, // an invoice that moved no stock
        Deshabilitada, // copying stock movements is off, or no stock company is set
        Encolada,      // the stock company could not be reached: queued and reported
        Fallo,         // refused there (reported)
        NoEncontrada,
    };

    // A purchase invoice (21), a purchase return (24) or a supplier remission (22) into the
    // stock company, once. An invoice's second press shows "Ya se encontro la entrada.".
    static Inventario replique_inventario(int tipo, qint64 id);
    // A purchase invoice (21), return (24), credit note (52) or debit note (51) into every
    // purchase company of its prefix; the number of companies that hold it afterwards.
    static int replique_compras(int tipo, qint64 id);

    // The stock-company setting is on ("REPLICAR MOVIMIENTOS DE INVENTARIO EN COMPANIA DE
    // EXISTENCIAS" is "SI").
    static bool replicar_inventario();

    // The maps: the stock copy of a document of `tipo`, and its whole copy to a purchase company.
    static TReplica::MapaDocumento mapa_inventario(int tipo);
    static TReplica::MapaDocumento mapa_compras(int tipo);
};
