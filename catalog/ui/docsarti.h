#pragma once
// "Documentos por artículo" (list with an embedded PDF viewer) and "Registrar documento al
// articulo".

#include "shell/ui/documentosadjuntos.h"

class Tfdocsarti : public VentanaDocumentos
{
    Q_OBJECT
public:
    explicit Tfdocsarti(QWidget *parent = nullptr);
};

class Tfnvodocarti : public VentanaNuevoDocumento
{
    Q_OBJECT
public:
    explicit Tfnvodocarti(QWidget *parent = nullptr);
};
