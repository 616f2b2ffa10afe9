#pragma once
// Sales data module: the posting of the sales documents (interface choice, posting routines),
// the copy name of a printed sales document, a customer's surcharge and discount, the catalogue
// of the sales documents' datasets, and the hand-over fields through which one sales window tells
// the next which document to open or print. One global instance, fdmfact.

#include "accounting/contabilizacion.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class Tfdmfact : public QObject
{
    Q_OBJECT
public:
    Tfdmfact();
    ~Tfdmfact() override;

    // ---- hand-over fields (ids as text; the reader clears what it consumes) ----
    // Documents found by Tfdm::existe_numero live in the main module's found-document slots, so
    // both modules see one value.
    QString &id_factura();     // invoice to consult (type 31)
    QString &id_remision();    // 32
    QString &id_devolucion();  // 33
    QString &id_pedido();      // 34
    QString &id_cotizacion();  // 35
    QString &id_pendiente();   // 40
    QString &id_causacion();   // 48
    QString &id_cuotas();      // 49
    QString &id_proforma();    // 50
    QString &id_documento_181();
    QString &id_documento_182();
    // Purchase invoice (21) and purchase return (24) to consult: their types' slots, which the
    // article and cross-reference windows also fill.
    QString &id_factura_compra();
    QString &id_devolucion_compra();

    QString factura_imprimir;          // sales invoice to print, or whose marked articles get labels
    bool documento_recien_grabado = false; // the document was just saved
    bool enviar_en_contingencia = false;   // transmit although the numbering is in contingency
    bool enviar_documento = false;         // transmit the electronic document now
    QString devolucion_imprimir;
    // The quote's, the order's and the remission's prints take them from their types' slots.
    QString &remision_imprimir() { return id_remision(); }
    QString &cotizacion_imprimir() { return id_cotizacion(); }
    QString &pedido_imprimir() { return id_pedido(); }
    QString pendiente_imprimir;
    QString fecha_pendiente;  // empty: today
    bool solo_pendiente = false;
    QString revision_etiquetas;
    bool pedido_editable = false;
    bool pedidos_para_plan = false;

    // ---- datasets of the sales documents, as data ----
    struct Conjunto
    {
        QString documento;
        QString encabezado;      // header table
        QString columna_id;      // its key, the parameter ID of the header query
        QStringList detalles;    // detail tables linked by the header key
        QString procedimiento_id; // CAMBIE_ID_... (empty: none)
    };
    static const QList<Conjunto> &conjuntos();
    static const Conjunto *conjunto(const QString &encabezado);
    // "SELECT * FROM <header> WHERE <key> = ?" and each detail's "... WHERE <key> = ?".
    static QString consulta_encabezado(const Conjunto &c);
    static QString consulta_detalle(const Conjunto &c, const QString &detalle);

    // ---- posting ----
    static const ProcedimientoContable &proc_factura();
    static const ProcedimientoContable &proc_factprofv();
    static const ProcedimientoContable &proc_devolucion();
    static const ProcedimientoContable &proc_remiclie();
    static const ProcedimientoContable &proc_rutero();

    // Sales accounting interface (INTERFAZ_VENTAS) of the type and prefix; 0 when none or cancelled.
    int abre_interfaz(int tipo, const QString &prefijo, bool elegir);
    // Posting id of the document, 0 when nothing was posted. A cash-numbering invoice is left to
    // the cash closing unless on-line posting of cash invoices is configured.
    int contabilice_factura(int id, int interfaz, const QDate &fecha);
    int contabilice_factprofv(int id, int interfaz, const QDate &fecha);
    int contabilice_devolucion(int id, int interfaz, const QDate &fecha);
    int contabilice_remiclie(int id, int interfaz, const QDate &fecha);
    int contabilice_rutero(int id, int interfaz, const QDate &fecha);
    // True when the invoice's numbering is a cash one and such invoices are not posted on line.
    bool omite_contado(int id);

    // Copy name of a printed document (first column of NRO_COPIA); empty when none.
    QString nombre_copia(int tipo, qint64 id);
    // Surcharge of a customer branch; discount rate of a customer (0 when none).
    double recargo_cliente(const QString &nit, const QString &sucursal);
    double descuento_cliente(const QString &nit);
};

extern Tfdmfact *fdmfact;
