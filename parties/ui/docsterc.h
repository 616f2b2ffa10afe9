#pragma once
// "Documentos por tercero" (list with an embedded PDF viewer) and "Registrar documento del tercero".

#include "shell/ui/documentosadjuntos.h"

class Tfdocsterc : public VentanaDocumentos
{
    Q_OBJECT
public:
    explicit Tfdocsterc(QWidget *parent = nullptr);
};

class Tfnvodocterc : public VentanaNuevoDocumento
{
    Q_OBJECT
public:
    explicit Tfnvodocterc(QWidget *parent = nullptr);
};
