#pragma once
// "Ciudades", "Paises" and the customer classifications ("Grupos cartera", "Segmentos", "Canal",
// "Convenios cartera"): catalog grids edited in memory, F2 saves and closes, Esc discards.

#include "shell/ui/catalogos.h"

#include <QList>
#include <QSize>
#include <QWidget>

class Tfciudades : public VentanaCatalogo
{
    Q_OBJECT
public:
    explicit Tfciudades(QWidget *parent = nullptr);
    // "F5:Selecciona": the city code into ciudad_seleccionada, and close.
    void Selecciona() override;
};

class Tfpaises : public VentanaCatalogo
{
    Q_OBJECT
public:
    explicit Tfpaises(QWidget *parent = nullptr);
};

// The customer classifications: one member per table, their differences set in the constructor.
class VentanaClasificacion : public VentanaCatalogo
{
    Q_OBJECT
public:
    struct Forma
    {
        const char *clase, *titulo, *archivo;
        QSize tamano;
        int margen_alto, margen_ancho;
        QStringList casillas; // "S"/"N" columns shown as check boxes
        QList<int> anchos;
    };
    VentanaClasificacion(CatalogoGrilla *core, const Forma &forma, const QStringList &campos, const QStringList &titulos,
                         QWidget *parent);
};

class TfGrupsCart : public VentanaClasificacion
{
    Q_OBJECT
public:
    explicit TfGrupsCart(QWidget *parent = nullptr);
};

class TfSegmentos : public VentanaClasificacion
{
    Q_OBJECT
public:
    explicit TfSegmentos(QWidget *parent = nullptr);
};

class Tfcanalcli : public VentanaClasificacion
{
    Q_OBJECT
public:
    explicit Tfcanalcli(QWidget *parent = nullptr);
    // A click on a title orders the rows by that column (read again; not while changes wait).
    void ordene(int columna);
};

class TfConvcart : public VentanaClasificacion
{
    Q_OBJECT
public:
    explicit TfConvcart(QWidget *parent = nullptr);
};
