#pragma once
// The reservations and sales orders that hold one article at a date (reservas_articulo_fecha),
// with the short name of each row's document type, limited to one warehouse when the opener
// names one, and the hand-over that opens a row's document.

#include "platform/clientdataset.h"

#include <QObject>
#include <QString>

class TReservasArticulo : public QObject
{
    Q_OBJECT
public:
    // Takes the article, the date (yyyy/mm/dd) and the warehouse the opener left in Tfdm and
    // clears them, so a later opener that names no warehouse lists every one.
    explicit TReservasArticulo(QObject *parent = nullptr);

    QString articulo, fecha, bodega;
    ClientDataSet lista;

    void lea();
    // The current row's document into its hand-over field: the window class to open ("" when
    // the type has no window here or the list is empty).
    QString prepare_documento();
};
