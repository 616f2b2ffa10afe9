#pragma once
// Purchases data module: the hand-over fields between the purchase windows, the suggested
// purchases the stock window and the suggested inventory order hand over, the purchases
// accounting interface, the postings of the purchase invoice, the purchase return and the
// supplier remission, and the copy name of a purchase document. One global instance, fdmcmp,
// created at start-up.

#include "catalog/sugeridoscompra.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

struct ProcedimientoContable;

class Tfdmcmp : public QObject
{
    Q_OBJECT
public:
    Tfdmcmp();
    ~Tfdmcmp() override;

    // ---- hand-over to the prints: their types' slots (ids as text; the print clears them) ----
    static QString &id_factura();    // FACO_ID of the purchase invoice to print
    static QString &id_remision();   // REPR_ID of the supplier remission to print
    static QString &id_devolucion(); // DVCO_ID of the purchase return to print
    static QString &id_orden();      // ORDC_ID of the purchase order to print

    using Sugerido = SugeridoCompra;
    // Suggested purchases; open while a purchase window that takes suggestions is open.
    bool csugerido_abierto = false;
    QList<Sugerido> Csugerido;
    bool sugeridos_copiados = false;
    double precio_sugerido = 0;
    // Csugerido holds the suggested inventory order's lines for the order capture, which clears it.
    bool sugerido_listo = false;
    // Where the stock window copies its suggestions (the fields above).
    SugeridosCompra::Destino destino_sugeridos{&csugerido_abierto, &Csugerido, &sugeridos_copiados, &precio_sugerido};

    // ---- what the consult, print and copy forms read ----
    // Header and line queries of a purchase document (the lines follow the header's id).
    struct Conjunto
    {
        QString encabezado, detalle, columna_id, columna_item;
    };
    static const Conjunto &factura();
    static const Conjunto &devolucion();
    static const Conjunto &remision();
    static const Conjunto &orden();

    // The purchases accounting interface (INTERFAZ_COMPRAS) of a type and prefix, or 0.
    int abre_interfaz(int tipo, const QString &prefijo, bool elegir);
    // Postings: the posting id, or 0 (errors are listed; Tfdm.mostrar_contabilizacion is set).
    int contabilice_facturac(int id, int interfaz, const QDate &fecha);
    int contabilice_devolucionc(int id, int interfaz, const QDate &fecha);
    int contabilice_remiprov(int id, int interfaz, const QDate &fecha);
    static const ProcedimientoContable &proc_facturac();
    static const ProcedimientoContable &proc_devolucionc();
    static const ProcedimientoContable &proc_remiprov();
    // The copy name printed on a document ("ORIGINAL", "COPIA n"); empty when none.
    QString nombre_copia(int tipo, qint64 id);
};

extern Tfdmcmp *fdmcmp;
