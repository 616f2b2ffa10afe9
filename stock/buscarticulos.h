#pragma once
// Rules of the adjustment's article search: the article search's words over
// consulta_articulos_vtas with the adjustment's two kinds (code, description), every state, the
// ordering by a clicked column, and the automatic search that waits one second after typing and
// needs more than two characters.

#include "catalog/buscarti.h"

class TBuscarticulos : public TBuscarti
{
public:
    TBuscarticulos();
    // The pause after the last keystroke before the automatic search, and whether a text searches.
    static constexpr int pausa_ms = 1000;
    static bool busca_al_digitar(const QString &texto) { return texto.size() > 2; }

    QString columna_orden; // the clicked column's field (empty: by the kind)
    // The statement with its order; the order column is left in Tfdm.orden_articulos.
    QString sentencia();
    QVariantList argumentos() const;
    void prepare(ClientDataSet &ds);
};
