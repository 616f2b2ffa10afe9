#pragma once
// The production masters "Operarios", "Máquinas", "Supervisores" and "Turnos": one window over
// the catalog grid, configured per master (table, code and name columns, captions, file name).
// The code is typed; a new row without one is dropped; F2 writes every change and closes (a
// refused write keeps the window open with the changes); Esc leaves without writing.

#include "parties/ui/catalogos.h"

struct MaestroProduccion;

class TfmaestroProduccion : public VentanaCatalogo
{
    Q_OBJECT
public:
    TfmaestroProduccion(const MaestroProduccion &maestro, QWidget *parent = nullptr);
};
