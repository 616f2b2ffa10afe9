#pragma once
// "Búsqueda de comprobantes": vouchers found by type, prefix, number, dates, concept and
// reference (typed values reach the query as parameters), and the review mark of one voucher.

#include "platform/clientdataset.h"

#include <QList>
#include <QObject>
#include <QPair>

class Tbuscomproba : public QObject
{
    Q_OBJECT
public:
    explicit Tbuscomproba(QObject *parent = nullptr);

    // "__" "Todos" first, then every voucher type ordered by name.
    QList<QPair<QString, QString>> tipos;
    ClientDataSet lista;

    struct Filtro
    {
        QString tipo, prefijo, numero, desde, hasta, concepto, referencia;
    };
    // The statement and its parameters: each filled condition joined by "where" then "and".
    static QString sql(const Filtro &f, QVariantList &params);
    void busque(const Filtro &f);

    int id_actual() const;
    // "F9:Revisado" on a voucher not yet reviewed: asks, marks and refreshes; false otherwise.
    bool marque_revisado();

private:
    Filtro m_filtro;
};
