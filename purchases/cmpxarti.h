#pragma once
// Purchases of one article ("Compras por artículo"): the purchase-invoice and purchase-order lines
// of the article between two dates, with the kind of document and the line total of each row.

#include "platform/clientdataset.h"

#include <QDate>
#include <QObject>

class Tcmpxarti : public QObject
{
    Q_OBJECT
public:
    explicit Tcmpxarti(QObject *parent = nullptr);

    // Takes the article from Tfdm.articulo_consulta (and clears it); the dates by default.
    void abra();
    QString articulo, descripcion;
    QDate desde, hasta;
    ClientDataSet filas;
    // Reads the rows again ("TIPODOC" and "TOTAL" computed per row).
    void lea();

    // First day of the month of today - 360 days; last day of this month.
    static QDate desde_defecto(const QDate &hoy);
    static QDate hasta_defecto(const QDate &hoy);
    static QString tipo_documento(int tipo);
    int tipo(int fila) const;
    int id(int fila) const;
};
