#pragma once
// The rules of the customer movements (Tfmovcliente) and of the payments applied to one
// receivable (Tfabonoscli): the queries, the opening and closing balances, and the viewer of
// the document behind a row.

#include "parties/visorescartera.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QPair>

class ClientDataSet;

class MovimientosCliente : public QObject
{
    Q_OBJECT
public:
    // Takes and clears nit_seleccionado. Dates: the first of this month to today.
    explicit MovimientosCliente(QObject *parent = nullptr);
    ClientDataSet &ds() { return *m_ds; }
    QString nit() const { return m_nit; }
    QString nombre() const { return m_nombre; }
    bool con_moneda() const { return m_conMoneda; }
    // The branch chooser is shown only to a user without a branch: ("Todas", 0) and every branch.
    bool con_agencias() const { return fdm_sucursal() == 0; }
    QList<QPair<QString, int>> agencias() const;

    QDate desde, hasta;
    int sucursal = 0;
    int moneda = 0;
    void abra();
    double saldo_inicial() const { return m_inicial; }
    double saldo_final() const { return m_final; }

    VisorCartera consulte(bool dobleClic = false);
    bool tiene_recibo_provisional() const;
    VisorCartera recibo_provisional();
    // F8 on one of the six kinds: the payments window's hand-over; empty otherwise.
    QString abonos();

private:
    static int fdm_sucursal();
    ClientDataSet *m_ds;
    QString m_nit, m_nombre;
    bool m_conMoneda = false;
    double m_inicial = 0, m_final = 0;
};

class AbonosCliente : public QObject
{
    Q_OBJECT
public:
    // Reads and clears tipo_documento and id_documento, and lists the payments.
    explicit AbonosCliente(QObject *parent = nullptr);
    ~AbonosCliente() override = default;
    ClientDataSet &ds() { return *m_ds; }
    int tipo() const { return m_tipo; }
    int id() const { return m_id; }
    // F4: the applying document's viewer (43, 61, 62, 48; nothing for other types).
    virtual VisorCartera consulte();

protected:
    // The payments of another ledger: its selectable procedure of (type, id).
    AbonosCliente(const QString &procedimiento, QObject *parent);

private:
    ClientDataSet *m_ds;
    int m_tipo = 0, m_id = 0;
};
