#pragma once
// The payables inquiries of one creditor: its open documents at a date (Tfconscxpagar), its
// movements between two dates with the balances around them (Tfmovimientos) and the payments of
// one document (Tfabonosprv); each row leads to its document's consult window.

#include "parties/movcliente.h"
#include "parties/visorescartera.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class ClientDataSet;

namespace ConsultasCxpagar {
// The consult window of a payables row among the types a window may open (any other: nothing);
// the id goes to the type's hand-over slot first.
VisorCartera visor(int tipo, int id, const QList<int> &permitidos);
// The document type whose payments F8 of the movements lists for a short name, 0 for none.
int tipo_abonos(const QString &nombre_corto);
// The currencies offered (code, name), and whether the selector shows.
QList<QPair<int, QString>> monedas();
bool con_moneda();
} // namespace ConsultasCxpagar

class CuentasPorPagar : public QObject
{
    Q_OBJECT
public:
    // Takes and clears nit_seleccionado; takes modo_consulta (true: browsing). The date: today.
    explicit CuentasPorPagar(QObject *parent = nullptr);
    ClientDataSet &ds() { return *m_ds; }
    QString nit() const { return m_nit; }
    QString nombre() const { return m_nombre; }
    bool consulta() const { return m_consulta; }

    QDate fecha;
    int moneda = 0;
    void abra();
    bool vacia() const;

    // F4 (and Enter while browsing); an empty list or a row without document says so and closes.
    VisorCartera consulte();
    // F8: the payments window of the row (its hand-over written).
    QString abonos();
    // Enter while picking: the row into the picked-document fields.
    bool seleccione();
    // F5 while picking: the rows (in selection order) as a consolidation set for a disbursement;
    // the set id (also in Tfdmcxp's id_consolidacion), 0 when nothing was written.
    int seleccione_varios(const QList<int> &filas);

private:
    ClientDataSet *m_ds;
    QString m_nit, m_nombre;
    bool m_consulta = false;
};

class MovimientosProveedor : public QObject
{
    Q_OBJECT
public:
    // Takes and clears nit_seleccionado. Dates: the first and last day of this month.
    explicit MovimientosProveedor(QObject *parent = nullptr);
    ClientDataSet &ds() { return *m_ds; }
    QString nit() const { return m_nit; }
    QString nombre() const { return m_nombre; }

    QDate desde, hasta;
    int moneda = 0;
    // The list and both balances.
    void abra();
    // The list only (back from a consult window).
    void refresque();
    double saldo_inicial() const { return m_inicial; }
    double saldo_final() const { return m_final; }

    // F4: the consult of the row's type; a short name without type says so and closes.
    VisorCartera consulte();
    // F8: the payments window for the row's kind; empty for other rows.
    QString abonos();

private:
    double saldo(const QDate &fecha) const;
    ClientDataSet *m_ds;
    QString m_nit, m_nombre;
    double m_inicial = 0, m_final = 0;
};

class AbonosProveedor : public AbonosCliente
{
    Q_OBJECT
public:
    // Reads and clears tipo_documento and id_documento, and lists the payments.
    explicit AbonosProveedor(QObject *parent = nullptr);
    // F4: the paying document's consult (53, 61, 62; nothing for other types).
    VisorCartera consulte() override;
};
