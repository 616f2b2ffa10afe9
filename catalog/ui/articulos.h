#pragma once
// "Artículos del inventario": the light article list with its search, delete, change and new;
// "Nuevo artículo" and "Modificar artículo" over code, description and unit.

#include "shell/ui/listabusqueda.h"

#include <QWidget>

class QLineEdit;
class TArticuloSimple;

class Tfarticulos : public VentanaListaBusqueda
{
    Q_OBJECT
public:
    explicit Tfarticulos(QWidget *parent = nullptr);
};

// The new and change windows: the three fields of one article row.
class VentanaArticuloSimple : public QWidget
{
    Q_OBJECT
public:
    VentanaArticuloSimple(const QString &codigo, QWidget *parent);
    TArticuloSimple &core() { return *m_core; }
    void Grabar(); // F2

protected:
    void muestre();
    void lea_campos();
    QLineEdit *m_codigo, *m_descripcion, *m_unidad;
    TArticuloSimple *m_core;
    class QHBoxLayout *m_fila;
};

class Tfnvoarticulo : public VentanaArticuloSimple
{
    Q_OBJECT
public:
    explicit Tfnvoarticulo(QWidget *parent = nullptr);
    void Cancelar(); // Esc: a fresh article, the window stays

protected:
    void keyPressEvent(QKeyEvent *e) override;
};

class Tfedtarticulo : public VentanaArticuloSimple
{
    Q_OBJECT
public:
    explicit Tfedtarticulo(QWidget *parent = nullptr);
    void Salir();

protected:
    void keyPressEvent(QKeyEvent *e) override;
};
