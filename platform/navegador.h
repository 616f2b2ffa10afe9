#pragma once
// The navigator under an editable lines grid: first, prior, next and last move the grid's cursor
// (keeping its column); insert, delete, post, cancel and refresh run the window's own handlers. A button
// whose handler is not given is left out. The buttons take no focus, so the grid keeps it.

#include <QWidget>
#include <functional>

class QTableView;

class Navegador : public QWidget
{
    Q_OBJECT
public:
    struct Acciones
    {
        std::function<void()> insertar, eliminar, grabar, cancelar, refrescar;
    };
    Navegador(QTableView *grilla, const Acciones &acciones, QWidget *parent = nullptr);

    // Cursor to grid row `fila` (clamped to the rows), same column, focus on the grid.
    void vaya(int fila);

private:
    QTableView *m_grilla;
};
