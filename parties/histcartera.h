#pragma once
// The rules of the receivables history (Tfhistcartera) and of the yearly sales chart
// (Tfvtasanualesc) of one customer.

#include <QDate>
#include <QList>
#include <QObject>
#include <QPair>

class ClientDataSet;

class HistoricoCartera : public QObject
{
    Q_OBJECT
public:
    // Reads nit_consulta, sucursal_historia and fecha_historia, queries the year up to that date
    // on that branch (the first branch when the statement showed all) and clears the three.
    explicit HistoricoCartera(QObject *parent = nullptr);
    ClientDataSet &ds() { return *m_ds; }
    QString nit() const { return m_nit; }
    QString nombre() const { return m_nombre; }
    QList<QPair<QString, QString>> sucursales() const { return m_sucursales; }
    QDate desde, hasta;
    QString sucursal;
    void abra();

private:
    ClientDataSet *m_ds;
    QString m_nit, m_nombre;
    QList<QPair<QString, QString>> m_sucursales;
};

class VentasAnualesCliente : public QObject
{
    Q_OBJECT
public:
    // Reads and clears nit_consulta; one query for the months up to this one.
    explicit VentasAnualesCliente(QObject *parent = nullptr);
    ClientDataSet &ds() { return *m_ds; }
    QString nit() const { return m_nit; }
    QString nombre() const { return m_nombre; }

private:
    ClientDataSet *m_ds;
    QString m_nit, m_nombre;
};
