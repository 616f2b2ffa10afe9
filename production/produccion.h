#pragma once
// The production order (type 19): its row of the document-kind registry (header, component
// lines and the routing as the second nested set), the capture over the shared engine with the
// product entry, the explosion of its bill of materials, the routing copy and the stock check per
// article and warehouse, its save, the editing of a saved order and the search with annulment
// and closing.

#include "production/explosion.h"
#include "stock/busqueda.h"
#include "stock/captura.h"
#include "stock/dminv.h"
#include "stock/grabacion.h"
#include "stock/lineas.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>

const DocumentoInventario &documento_produccion();
TCapturaDocumento::Definicion definicion_produccion();

class TProduccion
{
public:
    struct Configuracion : AjustesInventario
    {
        bool costo_niif = false;            // "MOSTRAR COSTO LOCAL/NIIF EN ORDENES DE PRODUCCION" "NIIF"
        bool cantidades_totales = false;    // "FORMACIONES CON CANTIDADES TOTALES"
        bool modificar_composicion = false; // "PERMITIR MODIFICAR LA COMPOSICION DE LOS PRODUCTOS"
        bool maquina_obligatoria = false;   // "OPERARIO Y MAQUINA OBLIGATORIOS"
        bool verificar_existencias = false; // "VERIFICAR EXISTENCIAS AL DIGITAR CANTIDADES Y UNIDADES"
        bool descargar = false;             // "DESCARGAR MATERIA PRIMA AL ABRIR LA ORDEN DE PRODUCCION"
        QString valor_descargar;
        static Configuracion lea();
    };

    // `guardada`: a saved order is edited (lines take its id, costs are always local).
    explicit TProduccion(bool guardada = false);
    TProduccion(const TProduccion &) = delete;
    TProduccion &operator=(const TProduccion &) = delete;

    Configuracion config;
    TCapturaDocumento doc;
    TLineasDocumento reglas;
    TEdicionLineas lineas;
    QList<QVariantMap> maquinas; // ENSAMBLE_MAQUINA rows
    QStringList unidades;        // the product's units (the unit box)
    bool producto_lote = false;  // the product is managed by lots (batch and expiry fields)

    // Opens the capture (recovering or removing an unsaved order); false: no prefix, close.
    bool abra();
    // Defaults of a new order after the engine's new header.
    void reinicie();
    // Opens a saved order for editing by its id; false when it does not exist.
    bool abra_guardada(int id);

    QVariant valor(const QString &campo) const { return doc.valor(campo); }
    void asigne(const QString &campo, const QVariant &v) { doc.asigne(campo, v); }

    // The product typed: a "?" code asks for the article search (false); otherwise the article,
    // its units and lot mode, the warehouse default, the routing when the article changed, and
    // the explosion with the product's weight taken as 0 when it has none.
    bool cambie_producto(const QString &texto);
    // Quantity or unit of the order changed: weight and a new explosion (weight 1 when none).
    void cambie_cantidad(double cantidad);
    void cambie_unidad(const QString &unidad);
    // A saved order takes a new product: its article, units and lot mode, the warehouse default,
    // and every bill-of-materials row as a line of its quantity x order quantity x factor in its
    // unit (no routing copy, no weight share); false when refused or a line stopped it. Only while
    // the quantity may change (not posted, stock not taken, no production document).
    bool cambie_producto_guardada(const QString &codigo);
    // Why a saved order may not take a new product (empty: it may).
    QString rechazo_producto() const;
    // The header's warehouse: every line takes it when the composition may not be changed.
    void cambie_bodega(const QString &bodega);
    // The product's expiry left: an empty one is refused with its message.
    bool revise_vence(const QDate &vence);
    void cambie_cliente(const QString &nit);

    // The production order's policy over the shared explosion (production/explosion.h): fixed
    // rows are quantity x order quantity x factor; percentage rows take their share of the
    // product's mass (w kilograms per unit) without the factor, their waste, and are divided by
    // the component's weight per base unit when it has one.
    static PoliticaExplosion politica();
    // Replaces the lines with the product's exploded bill of materials; false when a line was
    // refused (it stays open) or the product has none and may not be composed by hand.
    bool explote_composicion(double w);
    // Appends the product's processes to the routing.
    void copie_montaje(const QString &articulo);
    void agregue_proceso(const QString &proceso, int minutos);

    // The save's stock check: the base units of each article in each warehouse over the lines,
    // by the order's quantity unless the lines are totals; the first refused stops (its row in
    // `fila_rechazada`).
    bool revise_existencias();
    int fila_rechazada = -1;
    // The header checks of the save and of the edited order's save.
    bool valide_encabezado(bool con_bodega);

    // A saved order's quantity may change while the setting is "NO" and no issue, receipt or
    // return was recorded; never once it is posted.
    bool cantidad_editable() const;
    // The components may change when the setting allows it and the order is not posted.
    bool lineas_editables() const;
    bool contabilizada() const;
    // F2 of the capture: the open line is stored (or dropped) and the order saved.
    bool grabe();
    // Saves an edited order in one transaction (header checks first); false leaves it as it is.
    bool grabe_guardada();

private:
    bool m_guardada = false;
    bool despues_articulo(TEdicionLineas &l);
    bool despues_campo(TEdicionLineas &l, const QString &campo);
    // The bill-of-materials rows as lines of ARPR_CANT x quantity x factor in ARPR_UNIDAD.
    bool componentes_directos();
    void peso_linea(QVariantMap &l) const;
    double peso_producto(double sin_peso) const;
    QString m_articulo; // article whose routing was last copied
    double m_cantidad_original = 0;          // an edited order as it was opened or last saved
    QList<QVariantMap> m_lineas_originales;
};

// The save of a new order: the shared steps, the composition and quantity checks, the stock
// check, the header check after the id is taken (a refused order keeps it), the posting, the
// print through the kind's slot and the next order's defaults.
class TGrabacionProduccion : public TGrabacionDocumento
{
public:
    explicit TGrabacionProduccion(TProduccion &p);

protected:
    bool revise_documento() override;
    bool escriba() override;
    void siguiente() override;

private:
    TProduccion &m_prod;
};

// The order search: busqueda_produccion of the user's branch, annulment and deletion refused
// while receipts exist, the production documents only on active orders, and the closing.
class TBusquedaProduccion : public TBusquedaDocumento
{
    Q_OBJECT
public:
    explicit TBusquedaProduccion(QObject *parent = nullptr);
    static Definicion definicion_produccion();
    Sentencia sentencia() const override;
    // On activation the list comes newest first.
    bool ordenar = true;

    QString estado_actual() const;
    // F6, F7, F8: the order must be active and not annulled; the document kind's id is cleared
    // and the order's id handed over. False after the refusal message.
    enum class Documento { Entrada, Salida, Devolucion };
    bool prepare_documento(Documento d);
    // F9: the order becomes "C" and every receipt is posted again, each in one transaction with
    // the removal of its old vouchers. The receipts whose posting failed or had no interface are
    // listed in `fallidas`.
    struct Cierre
    {
        bool cerrada = false;
        QStringList fallidas;
    };
    Cierre cierre();

protected:
    // Annulment and deletion are refused while the order has receipts, annulled or not.
    bool admite_anulacion(qint64 id) override;
};
