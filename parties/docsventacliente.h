#pragma once
// The rules of the customer's sales documents still open upstream of invoicing: orders or quotes
// of the last year (Tfdocvtaxcli), orders still to invoice with their consolidation
// (Tfdocxcliente), an order's advances, and the pending items of one document (Tffaltadoc).

#include "parties/visorescartera.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QPair>

class ClientDataSet;

class DocumentosVentaCliente : public QObject
{
    Q_OBJECT
public:
    // Reads and clears tipo_destino (34 orders, 35 quotes) and nit_consulta; clears
    // documento_elegido; lists the year up to today.
    explicit DocumentosVentaCliente(QObject *parent = nullptr);
    ClientDataSet &ds() { return *m_ds; }
    ClientDataSet &anticipos() { return *m_anticipos; }
    int tipo() const { return m_tipo; }
    QString nit() const { return m_nit; }
    QString nombre() const { return m_nombre; }
    QDate desde() const { return m_desde; }
    QDate hasta() const { return m_hasta; }

    // F4: an order with an id above 0, or any quote.
    VisorCartera consulte();
    // F8, F9: hand-overs; the window to open.
    QString pendientes();
    QString cruces();
    // "F5:Anticipos": the advances of the current order (false for quotes).
    bool lea_anticipos();

private:
    ClientDataSet *m_ds, *m_anticipos;
    int m_tipo = 34;
    QString m_nit, m_nombre;
    QDate m_desde, m_hasta;
};

class PedidosPorFacturar : public QObject
{
    Q_OBJECT
public:
    // Reads and clears tipo_documento (origin), tipo_destino, nit_consulta, sucursal_documentos
    // and fecha_corte; clears documento_elegido; lists on the statement's branch.
    explicit PedidosPorFacturar(QObject *parent = nullptr);
    ClientDataSet &ds() { return *m_ds; }
    ClientDataSet &anticipos() { return *m_anticipos; }
    int origen() const { return m_origen; }
    int destino() const { return m_destino; }
    QString nit() const { return m_nit; }
    QString nombre() const { return m_nombre; }
    // "Todas" and the customer's branch codes.
    QStringList sucursales() const { return m_sucursales; }
    // "Todas" or a branch code; re-reads with the same date.
    void abra(const QString &sucursal);
    bool puede_consolidar() const { return m_consolidar; }

    VisorCartera consulte();
    QString pendientes();
    QString cruces();
    bool lea_anticipos();
    // "Seleccionar": prefix and number into documento_elegido.
    bool seleccione();
    // "F4:Consolidar": the rows (in selection order) as one set, processed; the set id, 0 when
    // nothing was written (no row, refused, or an error shown).
    int consolide(const QList<int> &filas);

private:
    ClientDataSet *m_ds, *m_anticipos;
    int m_origen = 34, m_destino = 31;
    QString m_nit, m_nombre, m_fecha;
    QStringList m_sucursales;
    bool m_consolidar = true;
};

class FaltantesDocumento : public QObject
{
    Q_OBJECT
public:
    // Reads and clears tipo_documento, tipo_destino and id_documento.
    explicit FaltantesDocumento(QObject *parent = nullptr);
    ClientDataSet &ds() { return *m_ds; }
    // Origin type's short name, prefix and number.
    QString documento() const { return m_documento; }

private:
    ClientDataSet *m_ds;
    QString m_documento;
};
