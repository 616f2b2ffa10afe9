#pragma once
// The dismantling (type 16): its row of the document-kind registry, its capture, save, view and
// search definitions, and the dismantling's capture: the product that leaves its warehouse (its
// stock checked as it is typed and again at the save), the components proposed from the bill of
// materials by the assembly's explosion, each entering its own warehouse at the average cost (or
// a typed one), with the product's batch and its own provisional serials.
#include "production/explosion.h"
#include "production/productodocumento.h"
#include "stock/busqueda.h"
#include "stock/captura.h"
#include "stock/dminv.h"
#include "stock/grabacion.h"
#include "stock/lineas.h"
#include "stock/vistadocumento.h"

const DocumentoInventario &documento_desensamble();
TCapturaDocumento::Definicion definicion_desensamble();
TVistaDocumento::Definicion definicion_vista_desensamble();

class TDesensamble
{
public:
    struct Configuracion : AjustesInventario
    {
        bool totales = false;         // "FORMACIONES CON CANTIDADES TOTALES"
        bool traer_componentes = false; // "TRAER COMPONENTES AUTOMATICAMENTE AL HACER DESENSAMBLES" "SI"
        bool costo_editable = true;   // "PERMITIR DIGITAR COSTO UNITARIO ..." other than "NO"
        static Configuracion lea();
    };

    TDesensamble();
    TDesensamble(const TDesensamble &) = delete;
    TDesensamble &operator=(const TDesensamble &) = delete;

    Configuracion config;
    TCapturaDocumento doc;
    TLineasDocumento reglas;
    TEdicionLineas lineas;
    ModoFormacion modo() const { return config.totales ? ModoFormacion::Totales : ModoFormacion::PorUnidad; }

    TProductoDocumento producto;
    // The product quantity and unit the components were last proposed for (0 and empty on a new
    // document).
    double cantidad_propuesta = 0;
    QString unidad_propuesta;

    bool abra();
    void reinicie();

    // Header steps. False when the value was refused (the product cleared, the quantity set to 0).
    bool cambie_producto(const QString &texto);
    bool cambie_cantidad(double cantidad);
    bool cambie_unidad(const QString &unidad);
    void cambie_lote(const QString &lote);
    // The product against the stock of its warehouse; a refusal sets its quantity to 0.
    bool revise_existencia_producto();

    // The bill of materials into lines through the explosion (the product's stored weight).
    void proponga();

    bool grabe(const std::function<void(const QString &)> &estado = {});

private:
    bool despues_campo(TEdicionLineas &l, const QString &campo);
};

class TGrabacionDesensamble : public TGrabacionDocumento
{
public:
    explicit TGrabacionDesensamble(TDesensamble &desensamble);

protected:
    bool revise_documento() override;
    void imprima() override;

private:
    TDesensamble &m_des;
};

class TBusquedaDesensamble : public TBusquedaDocumento
{
    Q_OBJECT
public:
    explicit TBusquedaDesensamble(QObject *parent = nullptr);
    static Definicion definicion_desensamble();
};
