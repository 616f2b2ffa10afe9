#pragma once
// Inventory data module: the stock documents' tables and id procedures, the choice of their
// accounting interface, their postings (each through the one posting flow), the copy name and
// the hand-over fields between inventory windows. One global instance, fdminv.

#include "accounting/contabilizacion.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

// Where a stock document lives: header and detail tables, key column, number column and the
// procedure that issues its internal id.
struct DocumentoInventario
{
    int tipo = 0;
    QString encabezado, detalle, columna_id, columna_numero, procedimiento_id;
    QString contabil_local, contabil_niif; // posting procedures (empty: not posted)
};

class TfdmInv : public QObject
{
    Q_OBJECT
public:
    TfdmInv();
    ~TfdmInv() override;

    // ---- hand-over fields --------------------------------------------------------------------
    // The document ids are the found-document slots of the numbering service, so the number
    // check clears them and leaves there the id of a document the user chose to consult.
    QString &id_entrada() const { return slot(11); }
    QString &id_salida() const { return slot(12); }
    QString &id_traslado() const { return slot(13); }
    QString &id_ajuste() const { return slot(14); }
    QString &id_cambcosto() const { return slot(10); }
    QString &id_ensamble() const { return slot(15); }
    QString &id_desensamble() const { return slot(16); }
    QString &reserva_elegida() const { return slot(17); }
    QString &orden_elegida() const { return slot(18); }
    QString &id_produccion() const { return slot(19); }
    QString &id_prodentrada() const { return slot(20); }
    QString &id_prodsalida() const { return slot(28); }
    QString &id_proddevolucion() const { return slot(29); }
    QString &id_planproduccion() const { return slot(27); }

    bool abrir_documento = false;
    double cantidad_ensamble = 0;
    QDate fecha_conteo;
    QString bodega_conteo, stand_conteo;
    QString prefijo_elegido;  // entry or exit chosen with "Selecciona"
    QString entrada_elegida;  // number of the entry chosen in the entry search
    QString salida_elegida;   // number of the exit chosen in the exit search

    // ---- documents ----------------------------------------------------------------------------
    static const DocumentoInventario *documento(int tipo);
    static const QList<DocumentoInventario> &documentos();
    // Next free internal id of a document type (its CAMBIE_ID_ procedure).
    int nuevo_id(int tipo);

    // Interface of a document type and prefix (0: none, or none chosen).
    int abre_interfaz(int tipo, const QString &prefijo, bool elegir);

    // Postings: the document's procedures through the one posting flow; the posting id or 0.
    int contabilice(int tipo, int id, int interfaz, const QDate &fecha);
    int contabilice_entrada(int id, int interfaz, const QDate &fecha) { return contabilice(11, id, interfaz, fecha); }
    // The posting procedures of a document type (no local procedure: the type is not posted).
    static ProcedimientoContable procedimiento(int tipo);

    // The copy name printed in a document's heading (empty when none).
    QString nombre_copia(int tipo, qint64 id);

private:
    static QString &slot(int tipo);
};

extern TfdmInv *fdminv;
