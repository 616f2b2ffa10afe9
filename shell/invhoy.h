#pragma once
// The figures of the inventory-today dashboard at a date: summary, the week's sales and
// purchases, articles sold out this week and articles with stock but no movement for 90 days,
// each from its database procedure; and the hand-over to the windows its grids open.

#include <QDate>
#include <QObject>
#include <QStringList>

class ClientDataSet;

class Tinvhoy : public QObject
{
    Q_OBJECT
public:
    explicit Tinvhoy(QObject *parent = nullptr);

    ClientDataSet *resumen() const { return m_resumen; }
    ClientDataSet *semana() const { return m_semana; }
    ClientDataSet *agotados() const { return m_agotados; }
    ClientDataSet *sin_movimiento() const { return m_sinmov; }

    // Re-runs AGOTADOS_HOY, INVENTARIO_HOY, INVENTARIO_SEMANA and ARTICULOS_SIN_MOV for the date,
    // in this order. False when a procedure failed (reported by the error translator).
    bool refresque(const QDate &fecha);
    QDate fecha() const { return m_fecha; }

    // A double click on a sold-out article (option 6): hands article and the week to the
    // movement window; false (nothing to open) without the option.
    bool prepare_movimiento(int fila);
    // A double click on an article without movement (option 4): hands the article to the stock
    // window; false without the option.
    bool prepare_existencias(int fila);

    // Export names: "Resumen" for the summary, "vtasemana" for the others.
    static QString nombre_exportacion(int panel) { return panel == 0 ? QStringLiteral("Resumen") : QStringLiteral("vtasemana"); }

private:
    ClientDataSet *m_resumen, *m_semana, *m_agotados, *m_sinmov;
    QDate m_fecha;
};
