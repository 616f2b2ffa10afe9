#pragma once
// Rules of projects and cost centres: the lists (centres filtered by the user's branch when
// "FILTRAR CENTROS DE COSTO POR AGENCIA" says so), the pick, and the save under access option 20.

#include "platform/clientdataset.h"

#include <QObject>

class Tcentros : public QObject
{
    Q_OBJECT
public:
    explicit Tcentros(QObject *parent = nullptr);

    ClientDataSet proyectos;
    ClientDataSet centros;
    bool filtrado = false;

    void abra();
    // The current centre and its project into Tfdmcnt.centro_elegido / proyecto_elegido.
    bool seleccione();
    // Applies every change with access option 20; without it the changes are dropped with the
    // message. Both close the window.
    bool grabe();
    void descarte();
};
