#pragma once
// The stock entry (type 11): its row of the document-kind registry (tables, columns, windows,
// copy and posting), its capture, save, search and view definitions, and the entry's capture:
// the configuration switches, the line rules, the open line, the hand-overs it takes and what
// only entries do with a line (the inventory order check, scanning mode, articles not for sale).
#include "stock/busqueda.h"
#include "stock/captura.h"
#include "stock/dminv.h"
#include "stock/grabacion.h"
#include "stock/lineas.h"
#include "stock/vistadocumento.h"

#include <memory>

// The entry's registry row.
const DocumentoInventario &documento_entrada();
// An entry as a copy in another database writes it: its columns, carrying type `tiporef` (11 for
// an entry, 33 for a sales return).
TReplica::MapaDocumento mapa_copia_entrada(int tiporef);
// The engines' own texts and keys for the entry.
TCapturaDocumento::Definicion definicion_entrada();
TVistaDocumento::Definicion definicion_vista_entrada();
std::unique_ptr<TGrabacionDocumento> grabacion_entrada(TCapturaDocumento &documento, TLineasDocumento &reglas);

// The stock entry search: "Selecciona" hands the entry over to the capture that copies it.
class TBusquedaEntrada : public TBusquedaDocumento
{
    Q_OBJECT
public:
    explicit TBusquedaEntrada(QObject *parent = nullptr);
    static Definicion definicion_entrada();
    void seleccione() override;
};

class TEntrada
{
public:
    // Configuration read when the window is created: the stock documents' settings and the
    // entry's own switches ("SI" switches on).
    struct Configuracion : AjustesInventario
    {
        bool mostrar_costo_negociacion = true, solo_barras = false, consolidar_repetidos = false,
             verificar_orden = false;
        static Configuracion lea();
    };

    TEntrada();
    TEntrada(const TEntrada &) = delete;
    TEntrada &operator=(const TEntrada &) = delete;

    Configuracion config;
    TCapturaDocumento doc;
    TLineasDocumento reglas;
    TEdicionLineas lineas;
    // Id of the inventory order loaded into the entry, as text; "0" when none.
    QString orden_id = QStringLiteral("0");
    bool orden_cargada() const { return orden_id != QLatin1String("0") && !orden_id.isEmpty(); }
    // Sets the loaded order; while one is loaded a unit change keeps the line's cost.
    void ponga_orden(const QString &id);

    // Activation: the lists again, then the hand-overs of other windows (the exit chosen for
    // copying into the exit-copy box, the inventory order). True when an order was handed over:
    // the caller loads it.
    bool active();
    QString salida_prefijo, salida_numero; // the exit-copy box
    // Active prefixes of the exits, for the exit-copy box.
    static QStringList prefijos_salida();

    // Opens the entry (recovering or removing a provisional one); false: no prefix, close.
    bool abra();
    // State of a new entry: order, loading flag (after the engine's new header).
    void reinicie();
    // "Sugerir costo promedio".
    void sugiera_promedio(bool si) { reglas.opc.sugerir_promedio = si; }
    // "Imptos incluídos" changed: every line's amounts again.
    void cambie_imptos(bool incluidos);

    struct Sumas
    {
        int lineas = 0;
        double cantidad = 0, iva = 0, total = 0;
    };
    // Footer sums of the stored lines.
    Sumas sumas() const;

private:
    bool despues_articulo(TEdicionLineas &l);
};
