#pragma once
// The orders that involve one article at a date (inventory orders, transfers on their way and
// purchase orders, as ordenes_articulo_fecha returns them), with the short name of each row's
// document type, and the hand-over that opens a row's document.

#include "platform/clientdataset.h"

#include <QObject>
#include <QString>

class TOrdenesArticulo : public QObject
{
    Q_OBJECT
public:
    explicit TOrdenesArticulo(QObject *parent = nullptr);

    // Taken from Tfdm.articulo_consulta and Tfdm.fecha_corte (yyyy/mm/dd), which are cleared.
    QString articulo, fecha;
    ClientDataSet lista;

    // Reads the list; ordered by one of the procedure's columns when given.
    void lea(const QString &orden = {});
    // The current row's document into its hand-over field: the window class to open ("" when
    // the type has no window here or the list is empty).
    QString prepare_documento();
};
