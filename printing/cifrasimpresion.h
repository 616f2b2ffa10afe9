#pragma once
// How the figures of a document's print add up, as its print kind declares them beside its item
// names: the line items whose sum a header item prints, the total as the subtotal less what is
// taken off plus what is added, and the database figure each header item prints. Prints are read
// by these names (the engine marks each text with the item that drew it).

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

struct CifrasImpresion
{
    // A detail item and the header item that prints the sum of its lines.
    QList<std::pair<QString, QString>> sumas;
    // subtotal - each of `menos` (discounts, withholdings) + each of `mas` (taxes, charges) =
    // total; every name a header item.
    QString subtotal, total;
    QStringList menos, mas;
    // total - each of `retenciones` (what is withheld from it) = neto; every name a header item.
    QString neto;
    QStringList retenciones;
    // A header item and the statement, with the document's id as its parameter, of the database
    // figure it prints.
    QList<std::pair<QString, QString>> columnas;

    bool vacia() const { return sumas.isEmpty() && total.isEmpty() && columnas.isEmpty(); }
};
