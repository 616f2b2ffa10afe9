#pragma once
// Gives the keyboard back once a modal window or box opened over the work has closed: without a
// window manager (or offscreen) nothing else does, and the window's keys would go nowhere.

#include <QAbstractItemView>
#include <QPointer>
#include <QWidget>

class FocoDevuelto
{
public:
    // Editor: the field that had the keyboard takes it back (a cell's editor closed by the commit
    // that showed the box: its grid). Grilla: a grid's cell editor that had
    // it is being closed by its cell's commit (a search window opened from the cell), so the grid
    // takes it back.
    enum class Celda { Editor, Grilla };
    explicit FocoDevuelto(Celda celda = Celda::Editor);
    ~FocoDevuelto();
    FocoDevuelto(const FocoDevuelto &) = delete;
    FocoDevuelto &operator=(const FocoDevuelto &) = delete;

private:
    QPointer<QWidget> m_ventana;
    QPointer<QWidget> m_campo;
    QPointer<QAbstractItemView> m_vista; // the grid around a cell editor that had the keyboard
    Celda m_celda;
};
