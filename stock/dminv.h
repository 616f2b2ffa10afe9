#pragma once
// Inventory data module: the stock documents' tables and id procedures, the choice of their
// accounting interface, their postings (each through the one posting flow), the copy name and
// the hand-over fields between inventory windows. One global instance, fdminv.

#include "accounting/contabilizacion.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "catalog/replica.h"
#include "stock/lineas.h"
#include "shell/tipodocumento.h"

// The stock extension of a kind's row in the program's kind table: line columns, amounts,
// serials and copies. The capture engine, the save, the search, the view and the replication
// read it; each engine's own definition keeps only its texts and configuration keys. A kind
// registers its row once (TfdmInv::registre); a stock kind without a file of its own gets an
// extension built from its shared row.
struct DocumentoInventario : TipoDocumento
{
    // Header columns the engines use.
    QString columna_fecha, columna_bodega, columna_imptos, columna_nit, columna_nomterc, columna_usuario;
    QString columna_orden;             // inventory order the document fulfils (empty: none)
    ColumnasLinea lineas;              // line columns (item, article, quantity, cost ...)
    // A second set of rows nested in the header (a production order's routing) and its item
    // column; empty: the kind has none. It is held, recovered and written with the lines.
    QString anexo, columna_item_anexo;
    VarianteImportes importes = VarianteImportes::Entrada;
    bool seriales_entran = true;       // its serials come into stock ("S") or go out
    bool lotes_seriales = true;        // its lines carry lots and serials (an order does not)
    QVariantMap valores_nuevos;        // fixed values of a new header (annulled flag ...)
    QStringList calculados_detalle;    // numbers the kind works out per line (shown, never written)
    QStringList textos_detalle;        // texts the kind works out per line (shown, never written)

    QString aviso_prueba;              // the designer's test print when the prefix has no document
    bool prueba_formato = true;        // the designer tries its layouts on the print window
    int opcion_vista = 0;              // "INVENTARIO" option that opens the view
    QString columna_concepto;          // header concept (empty: <raiz>_CONC)
    bool contabiliza_siempre = false;  // its voucher is written also after a review closed without OK

    // Copies: the price copy to related companies, and the copy into the stock company with its
    // queue letter, concept words and columns (no map: not copied).
    bool copia_precios = false;
    QString cola, cola_anulacion, concepto_copia; // queue letters of a failed copy and of a failed annulment
    std::optional<TReplica::MapaDocumento> mapa_copia;
    // Further documents written there with the first (a transfer is an exit and an entry).
    QList<TReplica::MapaDocumento> otras_copias;
    QList<TReplica::MapaDocumento> copias() const
    {
        QList<TReplica::MapaDocumento> r;
        if (mapa_copia) r << *mapa_copia << otras_copias;
        return r;
    }
};

// Settings every stock document obeys, read once when its engine is created.
struct AjustesInventario
{
    int decimales_cantidad = 4;
    QString formato_cantidad = QStringLiteral("#,###.0000");
    bool bodega_por_item = false, fecha_solo_lectura = false, imptos_solo_lectura = false, mostrar_consumo = false;
    bool filtrar_bodegas_grupo = false, lote_desde_codigo = false, consumo_en_costo = false, avisar_no_vender = false;
    bool replicar = false; // "REPLICAR MOVIMIENTOS DE INVENTARIO EN COMPANIA DE EXISTENCIAS"
    QString accion_maximo = QStringLiteral("IGNORAR");
    static AjustesInventario lea();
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
    // The row of a kind; an empty row (no tables) when the type has none.
    static const DocumentoInventario &descripcion(int tipo);
    static QList<const DocumentoInventario *> documentos();
    // Adds (or replaces) a kind's row; the row lives until the program ends.
    static const DocumentoInventario &registre(DocumentoInventario documento,
                                               std::source_location donde = std::source_location::current());
    // Next free internal id of a document type (its CAMBIE_ID_ procedure).
    int nuevo_id(int tipo);

    // Interface of a document type and prefix (0: none, or none chosen).
    int abre_interfaz(int tipo, const QString &prefijo, bool elegir);

    // Postings: the document's procedures through the one posting flow; the posting id or 0.
    int contabilice(int tipo, int id, int interfaz, const QDate &fecha);
    // The whole road: posting, review and voucher; the voucher's number or 0.
    int contabilice_documento(int tipo, int id, int interfaz, const QDate &fecha);
    // The posting procedures of a document type (no local procedure: the type is not posted).
    static ProcedimientoContable procedimiento(int tipo);

    // The copy name printed in a document's heading (empty when none).
    QString nombre_copia(int tipo, qint64 id);

private:
    static QString &slot(int tipo);
};

extern TfdmInv *fdminv;
