#pragma once
// The materials of a production order: its issue (type 28, "Salidas de materia prima
// adicionales") and its return (type 29, "Devolución materiales de producción"). One capture
// for both over the shared engine, each a definition: their rows of the document-kind registry,
// the order they belong to, the pending materials an issue proposes, the cost, weight, batch and
// stock steps of an issue line, the limit of a return line, and the save (stock per article and
// warehouse for an issue).
#include "production/ordendocumento.h"
#include "stock/captura.h"
#include "stock/dminv.h"
#include "stock/grabacion.h"
#include "stock/lineas.h"
#include "stock/vistadocumento.h"

#include <functional>

const DocumentoInventario &documento_prodsalida();
const DocumentoInventario &documento_proddevolucion();
TVistaDocumento::Definicion definicion_vista_prodsalida();
TVistaDocumento::Definicion definicion_vista_proddevolucion();

class TProduccionMaterial
{
public:
    enum class Clase { Salida, Devolucion };
    // What the two documents differ by.
    struct Definicion
    {
        Clase clase = Clase::Salida;
        int tipo = 28;
        QString raiz;            // column stem of header and lines ("PRSA", "PRDD")
        TCapturaDocumento::Definicion captura;
        QString sin_lineas;      // the save without lines
    };
    static Definicion definicion(Clase clase);

    struct Configuracion : AjustesInventario
    {
        bool costo_niif = false; // "MOSTRAR COSTO LOCAL/NIIF EN ORDENES DE PRODUCCION" "NIIF"
        static Configuracion lea();
    };

    explicit TProduccionMaterial(Clase clase);
    TProduccionMaterial(const TProduccionMaterial &) = delete;
    TProduccionMaterial &operator=(const TProduccionMaterial &) = delete;

    Definicion def;
    Configuracion config;
    TCapturaDocumento doc;
    TLineasDocumento reglas;
    TEdicionLineas lineas;
    OrdenDocumento orden;
    // Supervisors (SUPE_ID, SUPE_NOM).
    QList<QPair<int, QString>> supervisores;

    bool es_salida() const { return def.clase == Clase::Salida; }
    QString columna(const char *sufijo) const { return def.raiz + QLatin1Char('_') + QString::fromLatin1(sufijo); }

    // Opens the document for order `orden` (recovering or removing a provisional one); an issue
    // adds the order's pending materials as lines. False: no prefix, close.
    bool abra(int orden);
    void lea_supervisores();
    // The order's pending materials as lines, each written field by field; false (after the
    // message) when there are none.
    bool proponga_pendientes();

    // Base units of an article the order still lets a return take back, net of the order's live
    // returns and of this document's other lines (the line on `fila` left out); -1 when the article
    // was never in the order nor issued to it.
    double limite_devolucion(const QString &articulo, int fila) const;

    // The save: the open line closed, the stock per article and warehouse, the shared
    // steps. True when written; the id in `id_grabado`.
    bool grabe(const std::function<void(const QString &)> &estado = {});
    int id_grabado = 0;
    // Row of the first line of the article refused by the save's stock check (-1: none).
    int fila_rechazada = -1;
    bool revise_existencias();

private:
    bool despues_articulo(TEdicionLineas &l);
    bool despues_campo(TEdicionLineas &l, const QString &campo);
    void peso_linea(QVariantMap &l) const;
    bool limite_linea(TEdicionLineas &l);
};

// The save of an issue or a return: the stock check, the id back in the kind's slot.
class TGrabacionProduccionMaterial : public TGrabacionDocumento
{
public:
    explicit TGrabacionProduccionMaterial(TProduccionMaterial &m);

protected:
    bool revise_documento() override;
    void siguiente() override;

private:
    TProduccionMaterial &m_mat;
};
