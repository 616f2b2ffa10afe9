#pragma once
// The assembly (type 15): its row of the document-kind registry, its capture, save, view and
// search definitions, and the assembly's capture: the product, quantity, unit, batch, remnant,
// operator, machine and shift of the header, the components as lines exploded from the bill of
// materials (each written through the line editor, so it passes every step of a typed line), the
// product's serials, and the checks of the save (quantities, batches, stock per article and
// warehouse, the weight balance of a product made by weight) and the product's cost.
#include "production/explosion.h"
#include "production/productodocumento.h"
#include "stock/busqueda.h"
#include "stock/captura.h"
#include "stock/dminv.h"
#include "stock/grabacion.h"
#include "stock/lineas.h"
#include "stock/vistadocumento.h"

#include <memory>

const DocumentoInventario &documento_ensamble();
TCapturaDocumento::Definicion definicion_ensamble();
TVistaDocumento::Definicion definicion_vista_ensamble();

class TEnsamble
{
public:
    // Settings read when the window is created ("SI" switches on).
    struct Configuracion : AjustesInventario
    {
        bool totales = false;               // "FORMACIONES CON CANTIDADES TOTALES"
        bool modificar_composicion = true;  // "PERMITIR MODIFICAR LA COMPOSICION DE LOS PRODUCTOS"
        bool operario_obligatorio = false;  // "OPERARIO Y MAQUINA OBLIGATORIOS"
        bool verificar_al_digitar = false;  // "VERIFICAR EXISTENCIAS AL DIGITAR CANTIDADES Y UNIDADES"
        bool articulo_base = false;         // "ENSAMBLES CON UN ARTICULO PRINCIPAL COMO BASE"
        bool lote_sin_cantidad = false;     // batches proposed only when the component is entered
        static Configuracion lea();
    };

    TEnsamble();
    TEnsamble(const TEnsamble &) = delete;
    TEnsamble &operator=(const TEnsamble &) = delete;

    Configuracion config;
    TCapturaDocumento doc;
    TLineasDocumento reglas;
    TEdicionLineas lineas;
    ModoFormacion modo() const { return config.totales ? ModoFormacion::Totales : ModoFormacion::PorUnidad; }

    // Operators, machines and shifts (ENOP_ID / ENMA_ID / ENSA_TURNO with their names).
    struct Opcion
    {
        int id = 0;
        QString nombre;
    };
    QList<Opcion> operarios, maquinas, turnos;
    QString bodega_componentes; // "Bod. articulos": the warehouse of new component lines
    TProductoDocumento producto;
    bool producto_pesado = false; // ARTI_PRODCANT "S": its weight must balance at the save
    // The quantity handed over by the production plan (0 when opened from the menu); after the
    // save the id goes back in TfdmInv.id_ensamble and the window closes.
    double cantidad_plan = 0;
    bool cerrar = false;

    // Opens the assembly (recovering or removing a provisional one); false: no prefix, close.
    bool abra();
    // The defaults of a new header beyond the engine's.
    void reinicie();
    // Activation: the lists, then the article chosen in the search for the header (the product,
    // or the remnant when `sobrante`), with the production plan's quantity.
    void active();
    void lea_listas();

    // Header steps. The product code left with a text: its article step, units, warehouse and the
    // explosion; false when refused (cleared) or a search was asked ("?").
    bool cambie_producto(const QString &texto);
    void cambie_cantidad(double cantidad);
    void cambie_unidad(const QString &unidad);
    void cambie_bodega(const QString &bodega);
    // The remnant's code: its description, or empty when unknown or inactive (cleared).
    QString cambie_sobrante(const QString &codigo);
    bool busqueda_sobrante = false; // "?" typed in the remnant: the search's article goes there

    // The bill of materials into new lines (the old ones go first); `peso` is the product's
    // weight per base unit as the explosion takes it.
    void explote(double peso);
    // The product's serial rows brought to its quantity (item 0, entering stock).
    bool seriales_producto();

    // The save: its checks, the product's cost, the shared steps; the next document after it.
    bool grabe(const std::function<void(const QString &)> &estado = {});
    // Sum of the line weights and of the line totals (the footer).
    double suma(const QString &campo) const;

private:
    bool despues_articulo(TEdicionLineas &l);
    bool despues_campo(TEdicionLineas &l, const QString &campo);
    void peso_linea(QVariantMap &l) const;
    double peso_articulo(const QString &codigo) const;
    void peso_producto();
};

// The save of an assembly: quantities, batches, stock and weight balance before the shared steps;
// the print only with option 54; the id handed back to the production plan.
class TGrabacionEnsamble : public TGrabacionDocumento
{
public:
    TGrabacionEnsamble(TEnsamble &ensamble);

protected:
    bool revise_documento() override;
    void imprima() override;
    void siguiente() override;

private:
    TEnsamble &m_ens;
};

// The assembly search: branch users also see the documents under branch-0 prefixes.
class TBusquedaEnsamble : public TBusquedaDocumento
{
    Q_OBJECT
public:
    explicit TBusquedaEnsamble(QObject *parent = nullptr);
    static Definicion definicion_ensamble();
};

namespace VistaEnsamble {
// The CrearDocumentos body of the assembly shown in the view, in namespace `espacio`; `bodega`
// is the warehouse of its first component line.
QString mensaje(const TVistaDocumento &v, const QString &espacio);
// "F11:WMS": the assembly to the warehouse-management service.
void envie(const TVistaDocumento &v);
} // namespace VistaEnsamble
