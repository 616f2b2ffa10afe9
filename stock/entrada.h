#pragma once
// The stock entry (type 11) on the capture engine: its tables, columns and texts, and the entry's
// capture: the configuration switches, the line rules, the open line and what only entries do
// with a line (the inventory order check, scanning mode, the warning on articles not for sale).
#include "stock/captura.h"
#include "stock/lineas.h"

TCapturaDocumento::Definicion definicion_entrada();

class TEntrada
{
public:
    // Configuration read when the window is created ("SI" switches on).
    struct Configuracion
    {
        bool filtrar_bodegas_grupo = false, mostrar_consumo = false, mostrar_costo_negociacion = true,
             lote_desde_codigo = false, solo_barras = false, consolidar_repetidos = false,
             imptos_solo_lectura = false, avisar_no_vender = false, verificar_orden = false,
             fecha_solo_lectura = false, bodega_por_item = false, consumo_en_costo = false, replicar = false;
        QString accion_maximo = QStringLiteral("IGNORAR");
        QString formato_cantidad = QStringLiteral("#,###.0000");
        int decimales_cantidad = 4;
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
