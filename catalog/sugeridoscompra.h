#pragma once
// The suggested purchases the stock window copies into the purchase capture open for them,
// without the catalog knowing purchases: purchases' data module installs where they go while
// it lives.

#include <QList>
#include <QString>

struct SugeridoCompra
{
    QString Articulo, Bodega;
    double Sugerido = 0;
    QString Unidad;
    double Costo = 0;
};

namespace SugeridosCompra {
struct Destino
{
    bool *abierto = nullptr;           // a purchase window that takes suggestions is open
    QList<SugeridoCompra> *lineas = nullptr;
    bool *copiados = nullptr;
    double *precio = nullptr;
};
void instale(Destino *destino);
void retire(const Destino *destino);
// The installed destination when it has a window open for suggestions; nullptr otherwise.
Destino *abierto();
} // namespace SugeridosCompra
