#pragma once
// The cost change (type 10): new local, NIIF and negotiation unit costs of articles from the
// document's date. Its row of the document-kind registry (no warehouse, no third party, posted,
// its voucher written whatever the review does), its capture, line rules, save and view
// definitions. The database turns the saved lines into revaluations of the articles' averages.
#include "stock/busqueda.h"
#include "stock/captura.h"
#include "stock/dminv.h"
#include "stock/grabacion.h"
#include "stock/lineas.h"
#include "stock/vistadocumento.h"

const DocumentoInventario &documento_cambcosto();
TCapturaDocumento::Definicion definicion_cambcosto();
TVistaDocumento::Definicion definicion_vista_cambcosto();

// Line rules of a cost change: the previous costs of an accepted article, and the checks of a
// line (one new cost must differ, a zero new cost is confirmed).
class TLineasCambioCosto : public TLineasDocumento
{
public:
    // The line's columns of previous and new costs.
    static const QString kCostoAnt, kCostoNvo, kNiifAnt, kNiifNvo, kNegAnt, kNegNvo;

    explicit TLineasCambioCosto(bool consumo_en_costo);

    // The three previous costs of the line's article at the date in its main unit, with the
    // taxes when the document's costs include them; the new costs start equal to them.
    void costos_anteriores(QVariantMap &linea, const QDate &fecha, bool imptos) const;
    // A cost as shown with taxes included (the article's VAT and consumption tax).
    double con_impuestos(const QString &articulo, double costo) const;

    Revision valide_linea(const QVariantMap &linea, bool es_lote, bool cargando,
                          const std::function<bool(const QString &)> &existe_bodega) const override;
};

class TCambCosto
{
public:
    struct Configuracion : AjustesInventario
    {
        // The negotiation columns are shown: "FECHA A PARTIR DE LA CUAL CONTROLAR COSTO DE
        // NEGOCIACION INDEPENDIENTE DEL COSTO FACTURADO" empty or not after today.
        bool negociacion = true;
        static Configuracion lea();
    };
    static bool muestra_negociacion(const QString &fecha_clave, const QDate &hoy);

    TCambCosto();
    TCambCosto(const TCambCosto &) = delete;
    TCambCosto &operator=(const TCambCosto &) = delete;

    Configuracion config;
    TCapturaDocumento doc;
    TLineasCambioCosto reglas;
    TEdicionLineas lineas;

    // Opens the document (a provisional one taken up again keeps its lines).
    bool abra();
    // The taxes-included mark: lines already entered keep their costs.
    void marque_impuestos(bool incluidos);
};

// The save of a cost change: the shared steps; no line merge, the posting through the kind's
// row (its voucher whatever the review does), its print and the next document.
class TGrabacionCambioCosto : public TGrabacionDocumento
{
public:
    explicit TGrabacionCambioCosto(TCambCosto &cambio);
};

// The cost change search: no period, no warehouse; the reason is the first line typed.
class TBusquedaCambioCosto : public TBusquedaDocumento
{
    Q_OBJECT
public:
    explicit TBusquedaCambioCosto(QObject *parent = nullptr);
    static Definicion definicion_cambcosto();
};
