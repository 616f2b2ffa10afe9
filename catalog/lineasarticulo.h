#pragma once
// The grids of one article's side windows, on the catalog grid: its dated alerts, its equivalent
// articles, its kitchen times with the minimums table, and the kitchen operators and functions.
// Each new line takes the next number after the highest one stored or typed.

#include <QString>
#include <QVariant>

class CatalogoGrilla;
class ClientDataSet;
class QObject;

namespace LineasArticulo {
// New rows of `grilla` number `campo` from the highest value stored (the statement, with its
// values) or already in the grid, plus one.
void numere(CatalogoGrilla *grilla, const QString &campo, const QString &sql_mayor, const QVariantList &valores = {});

// ARTICULO_ALERTAS of the article: new lines with the article, the next item and the user.
CatalogoGrilla *alertas(const QString &articulo, QObject *parent = nullptr);
// F2 of the alerts: option 0 of the running module ("INVENTARIO" for "CARTERA"); refused: the
// message and false, nothing stored.
bool puede_grabar_alertas();

// ARTICULO_EQUIVALENCIA of the article in item order; a line without code is dropped, the article
// itself is refused with its message and the code emptied.
CatalogoGrilla *equivalencias(const QString &articulo, QObject *parent = nullptr);

// ARTICULO_MINIMOS (the whole table); a new line takes the article.
CatalogoGrilla *minimos(const QString &articulo, QObject *parent = nullptr);

// The kitchen operators (state 'S' for a new one) and functions; a line without name is dropped.
CatalogoGrilla *operarios(QObject *parent = nullptr);
CatalogoGrilla *funciones(QObject *parent = nullptr);

// The three kitchen values of an article as typed: times and queue, empty when not given.
struct TiemposCocina
{
    QString fijo, operario, cola;
};
// Read from ARTICULO: an empty time shows "0"; a missing article gives "0" for both.
TiemposCocina lea_tiempos(const QString &articulo);
// Writes the typed times (only those filled) and the queue (null when empty), as bound values,
// when any of the three is filled. A text that is no number is said and nothing is written:
// false.
bool grabe_tiempos(const QString &articulo, const TiemposCocina &t);
} // namespace LineasArticulo
