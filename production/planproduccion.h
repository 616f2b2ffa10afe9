#pragma once
// The production plan (type 27): its row of the document-kind registry, its capture over the
// stock document engines (lines from a typed sales order, from the orders consolidated in the
// sales-order pick, from the production suggestion or typed, "F6:Agotar"), its save (the order
// quantities it takes, the database's consolidation of its requirements, no stock moved), the
// plan search with annulment, the sales-order pick and the consolidated plan.

#include "stock/busqueda.h"
#include "stock/captura.h"
#include "stock/dminv.h"
#include "stock/grabacion.h"
#include "stock/lineas.h"
#include "stock/vistadocumento.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <memory>

const DocumentoInventario &documento_plan();
TCapturaDocumento::Definicion definicion_plan();
TVistaDocumento::Definicion definicion_vista_plan();

// A plan line has no warehouse of its own: the plan's origin warehouse stands for it.
class TLineasPlan : public TLineasDocumento
{
public:
    using TLineasDocumento::TLineasDocumento;
    Revision valide_linea(const QVariantMap &linea, bool es_lote, bool cargando,
                          const std::function<bool(const QString &)> &existe_bodega) const override;
};

class TPlanProduccion
{
public:
    TPlanProduccion();
    TPlanProduccion(const TPlanProduccion &) = delete;
    TPlanProduccion &operator=(const TPlanProduccion &) = delete;
    ~TPlanProduccion();

    AjustesInventario config; // the stock documents' settings the window obeys
    TCapturaDocumento doc;
    TLineasPlan reglas;
    TEdicionLineas lineas;
    QList<QVariantMap> operarios, maquinas, bodegas_destino;

    // Opens the capture (recovering or removing an unsaved plan); false: no prefix, close.
    bool abra();
    // Defaults of a new plan after the engine's new header.
    void reinicie();
    // A saved plan reloaded for change (header, lines); false when there is none.
    bool abra_guardado(qint64 id);
    bool guardado() const { return m_guardado != 0; }
    qint64 id() const { return doc.valor(QStringLiteral("PLPR_ID")).toLongLong(); }

    QVariant valor(const QString &campo) const { return doc.valor(campo); }
    void asigne(const QString &campo, const QVariant &v) { doc.asigne(campo, v); }
    // The start date: checked, and the end date follows it.
    void cambie_fecha(const QDate &fecha);

    // The order field left. "?" asks for the sales-order pick (pedidos_para_plan set); an empty
    // text or the order last loaded does nothing; an unknown or annulled order is reported and the
    // field cleared; a found one appends its pending lines.
    enum class Pedido { Nada, Seleccion, NoExiste, Producido, Cargado, Detenido };
    Pedido cargue_pedido(const QString &texto);
    // The lines of a consolidation of picked orders (the order text, one line per pending line,
    // or one per article in base units when the pending quantities are summed).
    bool cargue_consolidacion(int id);
    // Activation: the plan reloaded from its slot, the pick's consolidation, the order chosen in
    // the pick. True when something was loaded.
    bool active();

    // "F7:Sugerir" once confirmed: every line replaced by the production suggestion at the start
    // date (the plan may end empty).
    void sugiera();
    // "F6:Agotar" on grid row `fila`: the quantity that takes the whole stock of its base; false
    // with its message when the row has no article.
    bool agote(int fila);

    // F2: the open line closed, then the plan written (a new one takes its id), the order
    // quantities it took carried, its requirements consolidated, all in one transaction.
    bool grabe();
    // Esc: a new plan without changes closes; otherwise after the question. A saved plan is
    // never deleted here.
    bool puede_salir(bool linea_en_edicion);

    QString pedido_cargado; // the order text last loaded
    QList<int> consolidaciones; // consolidation ids whose order quantities the save takes

private:
    class Grabacion;
    std::unique_ptr<Grabacion> m_grabacion;
    qint64 m_guardado = 0;
    bool anada(const QVariantMap &fila, const QVariant &pedido);
};

// The plan search: plans by number, date or concept; annulment under option 52 and deletion of
// an annulled plan by an administrator.
class TBusquedaPlan : public TBusquedaDocumento
{
    Q_OBJECT
public:
    explicit TBusquedaPlan(QObject *parent = nullptr);
    static Definicion definicion_plan();
};

// The sales-order pick of the plan capture: the planning filter (valid orders none of whose
// quantities went into a production plan) or, with "Pendientes por facturar", the invoicing one.
class TBusquedaPedido : public TBusquedaDocumento
{
    Q_OBJECT
public:
    explicit TBusquedaPedido(QObject *parent = nullptr);
    static Definicion definicion_pedido();
    // "Desde:" is today less "NUMERO DE DIAS PARA BUSCAR DOCUMENTOS" days (365 when 0 or not a number).
    static int dias_busqueda();
    bool por_facturar = false;
    Sentencia sentencia() const override;
    // "Seleccionar": the order's id in the type-34 slot.
    void seleccione() override;
    // "F6:Consolidar": the orders of `ids` consolidated for the plan; the id left in
    // Tfdm.consolidacion_elegida (0: nothing selected or refused).
    int consolide(const QList<qint64> &ids);

protected:
    QString columnas() const override;
};

// The consolidated plan: its requirement rows, read-only; a row to be assembled hands its
// article and quantity to the assembly capture, and the assembly made comes back into the row.
class TPlanConsolidado
{
public:
    // Set when the consolidated plan was printed and accepted (F2), for the capture that waits on it.
    static inline bool aceptado = false;
    bool abra(qint64 id);
    qint64 id = 0;
    QVariantMap encabezado;
    QList<QVariantMap> filas;
    // Whether a row launches the assembly capture (type 19, something to order, an article).
    bool lanza_ensamble(int fila) const;
    // Hands the row over to the assembly capture; false for a row that does not launch it.
    bool prepare_ensamble(int fila);
    // The assembly just saved (TfdmInv.id_ensamble, cleared) into the row that launched it, stored.
    bool tome_ensamble();

private:
    int m_fila = -1;
};
