#pragma once
// "Documentos por vendedor" (list with an embedded PDF viewer) and "Registrar documento del vendedor".

#include "shell/ui/documentosadjuntos.h"

class Tfdocsvend : public VentanaDocumentos
{
    Q_OBJECT
public:
    explicit Tfdocsvend(QWidget *parent = nullptr);
};

class Tfnvodocvend : public VentanaNuevoDocumento
{
    Q_OBJECT
public:
    explicit Tfnvodocvend(QWidget *parent = nullptr);
};
