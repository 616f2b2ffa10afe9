#pragma once
// Purchases data module: the hand-over of suggested quantities from the stock window to the
// purchase window that is open. One global instance, fdmcmp, created by the purchase windows.

#include <QList>
#include <QString>

class Tfdmcmp
{
public:
    Tfdmcmp();
    ~Tfdmcmp();

    struct Sugerido
    {
        QString Articulo, Bodega;
        double Sugerido = 0;
        QString Unidad;
    };
    // Suggested purchases; open while a purchase window that takes suggestions is open.
    bool csugerido_abierto = false;
    QList<Sugerido> Csugerido;
    bool sugeridos_copiados = false;
    double precio_sugerido = 0;
};

extern Tfdmcmp *fdmcmp;
