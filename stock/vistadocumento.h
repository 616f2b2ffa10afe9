#pragma once
// One saved stock document shown read-only: its header and lines read by the id of its hand-over
// field (which is always cleared), the access right, the audit line, the annulment text, the
// settings the view obeys, and the print and accounting steps. One mechanism; each document kind
// is a definition.

#include "catalog/replica.h"
#include "platform/clientdataset.h"

#include <QDate>
#include <QObject>
#include <QString>

class TfdmInv;

class TVistaDocumento : public QObject
{
    Q_OBJECT
public:
    struct Definicion
    {
        int tipo = 0;
        QString tabla, detalle; // header and lines tables
        QString p;              // column prefix of the header ("ENTR")
        QString item;           // line number column ("ENDE_ITEM")
        int opcion = 0;         // "INVENTARIO" option of the view
        QString no_encontrado;  // message of an unknown id
        QString impresion;      // print window class
        QString &(TfdmInv::*campo_id)() const = nullptr;
        // Copy into the stock company: columns, queue letter and concept words of the copy.
        const TReplica::MapaDocumento *mapa_copia = nullptr;
        QString cola, concepto_copia;
    };

    enum class Apertura { Abierta, SinAcceso, NoEncontrada };
    // What F11 did.
    enum class Contable { Nada, Contabilizado, Comprobante, SinAcceso };

    explicit TVistaDocumento(Definicion definicion, QObject *parent = nullptr);
    const Definicion &definicion() const { return m_def; }

    ClientDataSet encabezado;
    ClientDataSet lineas;

    // Reads the id of the hand-over field, checks the right and reads the document; the field
    // is empty afterwards whatever happened. Shows the refusal or not-found message.
    Apertura abra();

    qint64 id() const { return m_id; }
    QString prefijo() const;
    QString numero() const;
    QDate fecha() const;
    // "Registro: " + date-time-user of the document's registration (empty when none).
    QString auditoria() const { return m_auditoria; }
    bool anulado() const;
    // The annulment text (reason, user, date); empty when the document is not annulled.
    QString razon() const { return m_razon; }

    // Settings.
    int decimales_cantidad() const { return m_decimales; }
    bool bodega_por_item() const { return m_bodegaItem; }
    bool replica_existencias() const { return m_replica; }

    // Name of a warehouse ("" when unknown).
    QString nombre_bodega(const QString &codigo) const;
    // "Ref:" of the current line: the article code when a bar code was typed on it, otherwise
    // the article's first bar code.
    QString referencia_linea() const;

    // F2: the id into the hand-over field the print reads.
    void prepare_impresion();
    // F11: posts the document when it has no voucher yet (interface, posting, review); otherwise
    // puts its voucher into Tfdmcnt.comprobante_editar for the voucher editor when the user may
    // open it (the refusal is shown).
    Contable contabilidad();
    // "Replica Inv": the document into the stock company, once; true when a copy was written.
    bool replique_inventario();
    // The document's voucher (0 when none).
    int comprobante() const;

protected:
    Definicion m_def;
    qint64 m_id = 0;
    QString m_auditoria, m_razon;
    int m_decimales = 2;
    bool m_bodegaItem = false;
    bool m_replica = false;
};

// The stock entry view (type 11).
TVistaDocumento::Definicion definicion_vista_entrada();
