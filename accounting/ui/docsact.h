#pragma once
// "Documentos por activo" (list with an embedded PDF viewer) and "Registrar documento al activo".

#include "shell/ui/documentosadjuntos.h"

class Tfdocsact : public VentanaDocumentos
{
    Q_OBJECT
public:
    explicit Tfdocsact(QWidget *parent = nullptr);
};

class Tfnvodocact : public VentanaNuevoDocumento
{
    Q_OBJECT
public:
    explicit Tfnvodocact(QWidget *parent = nullptr);
};
