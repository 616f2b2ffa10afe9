#pragma once
// The suggested inventory order for one warehouse: the days of availability of today's weekday,
// the proposal of orden_sugerida_totali with the quantities the user may change, and the
// hand-back of the positive ones to the order capture through the purchases data module.

#include "platform/clientdataset.h"

#include <QObject>
#include <QString>

class TOrdenSugeridaInv : public QObject
{
    Q_OBJECT
public:
    explicit TOrdenSugeridaInv(QObject *parent = nullptr);

    QString bodega; // taken from TfdmArt.bodega_existencias on creation
    ClientDataSet propuesta;

    // DIASINV_SUGERIDO for today's weekday; "2" when it has no row.
    static QString dias_del_dia();
    // Reads the proposal for the days typed; false (empty list, the database's message shown)
    // when the text is not a whole number.
    bool lea(const QString &dias);
    // "F5:Copiar": the rows whose suggested quantity is above zero into Tfdmcmp.Csugerido and
    // the ready flag set; false when the proposal is empty.
    bool copie();
    // The current row's article ("" on an empty list).
    QString articulo_actual() const;
};
