#pragma once
// The warehouse transfer (type 13): its row of the document-kind registry (tables, columns,
// windows, the copy as an exit and an entry into the stock company, posting), its capture, save,
// search and view definitions, and the transfer's own rules: two warehouses that never match,
// the delivery confirmation, the origin's stock and the destination's maximum on every line,
// lots out of the origin with their expiry there, and the confirmation in the view.
#include "stock/busqueda.h"
#include "stock/captura.h"
#include "stock/cargaorden.h"
#include "stock/dminv.h"
#include "stock/grabacion.h"
#include "stock/lineas.h"
#include "stock/vistadocumento.h"

#include <memory>

const DocumentoInventario &documento_traslado();
TCapturaDocumento::Definicion definicion_traslado();
TVistaDocumento::Definicion definicion_vista_traslado();

class TBusquedaTraslado : public TBusquedaDocumento
{
    Q_OBJECT
public:
    explicit TBusquedaTraslado(QObject *parent = nullptr);
    static Definicion definicion_traslado();
    // "Selecciona": the transfer's id for the reversal box of the capture.
    void seleccione() override;

protected:
    QString columnas() const override;
};

// "Entrega confirmada" as "ACTIVAR SIEMPRE LA ENTREGA CONFIRMADA EN TRASLADOS" and the
// warehouses' branches want it.
struct Confirmacion
{
    bool marcada = false, editable = true;
    // `politica` the setting; `otra_sucursal` true when a user working in a branch sends to a
    // warehouse of another branch (confirmed later by the receiving side).
    static Confirmacion segun(const QString &politica, bool otra_sucursal, bool marcada_antes);
};

class TTraslado
{
public:
    struct Configuracion : AjustesInventario
    {
        bool solo_barras = false, consolidar_repetidos = false, verificar_orden = false, lote_sin_cantidad = false;
        QString politica_confirmacion;
        static Configuracion lea();
    };

    TTraslado();
    TTraslado(const TTraslado &) = delete;
    TTraslado &operator=(const TTraslado &) = delete;

    Configuracion config;
    TCapturaDocumento doc;
    TLineasDocumento reglas;
    TEdicionLineas lineas;
    QList<QVariantMap> destinos; // active warehouses of every branch
    // Inventory orders: one by number ("Orden:") or a consolidation made in the order search
    // ("F4:Consolidar"); origin and destination follow the orders when offered.
    TCargaOrden ordenes;

    bool abra();
    void reinicie();
    void active();

    QString origen() const;
    QString destino() const;
    // Warehouse changes; false when the destination was cleared because it equals the origin
    // (after the message).
    bool cambie_origen(const QString &bodega);
    bool cambie_destino(const QString &bodega);
    Confirmacion confirmacion;
    void marque_confirmacion(bool si);
    bool lote_destino_editable() const { return m_loteDestino; }

    // The article's base quantity in the document: the open line's plus every stored line's.
    double cantidad_base_articulo(const QString &articulo) const;

    // Lines loaded from elsewhere, each written field by field (code, quantity, unit, lot) so it
    // passes a typed line's steps; false when nothing was loaded or a line's checks stopped it.
    // "Traer" of "Rango artículos a traer": the origin's stock at the transfer date; an empty
    // pair of boxes takes every group, subgroup or brand.
    bool cargue_existencias(const QString &grupo_desde, const QString &grupo_hasta, const QString &subgrupo_desde,
                            const QString &subgrupo_hasta, const QString &marca_desde, const QString &marca_hasta);
    // "F2:Aceptar" of "Reversar traslado": the lines of a former transfer.
    bool cargue_reversion(const QString &prefijo, const QString &numero);
    // The article search's multi-row selection in TfdmArt.id_seleccion (cleared here).
    bool cargue_seleccion();
    // The bar-code box: a line of the code read with quantity 1, posted at once; an unknown code
    // or a quantity the origin's stock refuses leaves no line. False when no line was added.
    bool escanee(const QString &codigo);

private:
    // Origin and destination taken from orders, each only when it is among those offered.
    void bodegas_de_orden(const QString &origen, const QString &destino);
    bool despues_campo(TEdicionLineas &l, const QString &campo);
    void aplique_confirmacion(bool marcada_antes);
    bool m_loteDestino = true;
};

// The save of a transfer: the confirmation into the header and its lines and the origin's stock
// per article, then the shared steps (the stock moves in the database; the stock company gets an
// exit and an entry).
class TGrabacionTraslado : public TGrabacionDocumento
{
public:
    TGrabacionTraslado(TTraslado &traslado);

protected:
    bool revise_documento() override;

private:
    TTraslado &m_t;
};

// The transfer view: the delivery confirmation an authorised user records later.
namespace VistaTraslado {
// An unconfirmed, live transfer and option 33 of "INVENTARIO".
bool puede_confirmar(const TVistaDocumento &v);
// "Confirmacion: " + date-time-user of the latest confirmation (empty when none).
QString linea_confirmacion(const TVistaDocumento &v);
// Writes the confirmation and the confirming user into the header and its lines.
bool confirme(TVistaDocumento &v);
} // namespace VistaTraslado
