#pragma once
// Purchases data module: the hand-over of suggested quantities from the stock window to the
// purchase window that is open, and from the suggested inventory order to the order capture.
// One global instance, fdmcmp.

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
        double Costo = 0;
    };
    // Suggested purchases; open while a purchase window that takes suggestions is open.
    bool csugerido_abierto = false;
    QList<Sugerido> Csugerido;
    bool sugeridos_copiados = false;
    double precio_sugerido = 0;
    // Csugerido holds the suggested inventory order's lines for the order capture, which clears it.
    bool sugerido_listo = false;
};

extern Tfdmcmp *fdmcmp;
