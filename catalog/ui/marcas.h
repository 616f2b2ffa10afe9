#pragma once
// The small catalogs of the articles on the one catalog grid: "Definición de marcas",
// "Fabricantes", "Tarifas de IVA" and "Nivel de inspección". F2 saves and closes (brands and
// manufacturers are then copied to the related companies), Esc discards.

#include "parties/ui/catalogos.h"

class TFMarcas : public VentanaCatalogo
{
    Q_OBJECT
public:
    explicit TFMarcas(QWidget *parent = nullptr);
};

class Tffabricante : public VentanaCatalogo
{
    Q_OBJECT
public:
    explicit Tffabricante(QWidget *parent = nullptr);
};

class Tftarifiva : public VentanaCatalogo
{
    Q_OBJECT
public:
    explicit Tftarifiva(QWidget *parent = nullptr);
};

class Tfnivelinsp : public VentanaCatalogo
{
    Q_OBJECT
public:
    explicit Tfnivelinsp(QWidget *parent = nullptr);
};
