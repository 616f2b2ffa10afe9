#pragma once
// The inventory order (type 18): a warehouse asks another for goods. Its row of the document-kind
// registry (no stock moves, no posting, no copies), its capture, save, search and view
// definitions, and the order's own rules: source and destination warehouses, the arrival date,
// the lines from the database's suggestion or from the suggested order window, the search's
// selection mode, the processed mark and the consolidation of several orders.
#include "stock/busqueda.h"
#include "stock/captura.h"
#include "stock/dminv.h"
#include "stock/grabacion.h"
#include "stock/lineas.h"
#include "stock/vistadocumento.h"

const DocumentoInventario &documento_orden();
TCapturaDocumento::Definicion definicion_orden();
TVistaDocumento::Definicion definicion_vista_orden();

class TOrdenMcia
{
public:
    struct Configuracion : AjustesInventario
    {
        // "IMPOCONSUMO INCLUIDO EN EL PRECIO BASE DE VENTA ANTES DE IVA"
        bool consumo_incluido = false;
        static Configuracion lea();
    };

    TOrdenMcia();
    TOrdenMcia(const TOrdenMcia &) = delete;
    TOrdenMcia &operator=(const TOrdenMcia &) = delete;

    Configuracion config;
    TCapturaDocumento doc;
    TLineasDocumento reglas;
    TEdicionLineas lineas;
    // Active warehouses of the user's branch and branch 0, by name: the destinations.
    QList<QVariantMap> destinos;

    // Opens the order (a new one arrives the day after today).
    bool abra();
    // Lists and hand-overs on activation: the third party, the article search's selection and
    // the suggested order's lines; true when lines were added.
    bool active();
    // After a save: the next order.
    void reinicie();

    QString origen() const;
    QString destino() const;
    void cambie_origen(const QString &bodega);
    void cambie_destino(const QString &bodega);
    // The order date (lock dates apply); the arrival moves to 30 days later.
    void cambie_fecha(QDate fecha);
    // The order date was changed by the capture window: the arrival follows it.
    void fecha_cambiada();
    // The taxes-included mark: every line's amounts again.
    void marque_impuestos(bool incluidos);

    // F7: after "Perderá los items previamente digitados, Continuar?", the lines of
    // orden_sugerida_bod for the third party, the source warehouse and the order date.
    bool cargue_sugerido_bd();
    // The lines the suggested order window left in Tfdmcmp.Csugerido (emptied, flag cleared).
    bool cargue_sugerido();
    // The article search's multi-row selection in TfdmArt.id_seleccion (cleared here).
    bool cargue_seleccion();

private:
    using Campos = QList<std::pair<QString, QVariant>>;
    bool cargue_linea(const Campos &campos);
    void fije_llegada();
};

// The save of an order: a source warehouse, then the shared steps (the order moves no stock, has
// no posting and no copies; its print follows) and the next order arrives the day after today.
class TGrabacionOrden : public TGrabacionDocumento
{
public:
    explicit TGrabacionOrden(TOrdenMcia &orden);

protected:
    bool revise_documento() override;
    void siguiente() override;

private:
    TOrdenMcia &m_o;
};

// The order search: its own list (branch rule, selection mode without processed orders), the
// processed mark, the single order handed back as prefix and number, and the consolidation.
class TBusquedaOrden : public TBusquedaDocumento
{
    Q_OBJECT
public:
    explicit TBusquedaOrden(QObject *parent = nullptr);
    static Definicion definicion_orden();

    // Selection mode (seleccion()): opened by an entry, exit or transfer through
    // Tfdm.busqueda_documento, with the asking document's type.
    int tipo_destino = 0;
    // "VER ORDENES DE INVENTARIO DE TODAS LAS AGENCIAS"
    bool todas_las_agencias = false;

    Sentencia sentencia() const override;
    // "Selecciona": prefix and number into TfdmInv.orden_elegida.
    void seleccione() override;
    bool procesado_actual() const;
    // "F9:Procesado": a live order not yet processed, after its confirmation; true when marked.
    bool marque_procesado();
    // "F4:Consolidar": the chosen orders (ids in selection order) consolidated for the asking
    // document; the id also goes to Tfdm.consolidacion_elegida. 0 when nothing was done.
    int consolide(const QList<qint64> &ordenes);

protected:
    QString columnas() const override;
};

namespace VistaOrden {
// The validarSalidas body of the order shown in the view, in the namespace of the setting.
QString mensaje(const TVistaDocumento &v, const QString &espacio);
// "F11:WMS": sends the order to the warehouse-management service.
void envie(const TVistaDocumento &v);
} // namespace VistaOrden
