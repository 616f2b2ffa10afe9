#pragma once
// Rules of the voucher template search: the voucher types offered and the search statement.

#include "platform/clientdataset.h"

#include <QObject>

class Tplantillas : public QObject
{
    Q_OBJECT
public:
    explicit Tplantillas(QObject *parent = nullptr);

    ClientDataSet lista;
    // "__" "Todos" first, then every voucher type.
    QList<QPair<QString, QString>> tipos;
    // Empty texts (and the type "__") add no condition; typed texts reach the query as parameters.
    void busque(const QString &tipo, const QString &prefijo, const QString &concepto, const QString &referencia);
    // The current template's PLAN_ID into Tfdmcnt.plantilla_elegida (empty on an empty list).
    void seleccione();
};
