#pragma once
// The navigator under a grid: first, prior, next and last row, then the window's own buttons
// (refresh, insert, delete), none of them taking the focus.

#include <QList>
#include <functional>

class QHBoxLayout;
class QTableView;
class QWidget;

struct BotonNavegador
{
    const char *texto, *nombre;
    std::function<void()> hacer;
};

// The row of buttons, ended by a stretch; the caller adds it to its layout.
QHBoxLayout *navegador(QWidget *padre, QTableView *vista, const QList<BotonNavegador> &propios = {});
