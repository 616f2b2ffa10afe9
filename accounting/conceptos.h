#pragma once
// Rules of the accounting concepts: the list, rows without code dropped on post, the pick.

#include "platform/clientdataset.h"

#include <QObject>

class Tconceptos : public QObject
{
    Q_OBJECT
public:
    explicit Tconceptos(QObject *parent = nullptr);
    ClientDataSet lista;
    void abra();
    // Stores the row in edit; a row without code is dropped without a word.
    bool poste();
    bool seleccione();
    bool grabe();
};
