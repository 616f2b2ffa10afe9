#pragma once
// Lines of a stock document loaded from inventory orders: one order typed by its prefix and
// number (its pending quantities consolidated at once), a consolidation of several orders made
// in the order search, and the check of a typed article against the order in use. The entry,
// the exit and the transfer give their columns and their own header steps; every line is
// written field by field through the open line, so each passes the steps of a typed line.

#include <QString>
#include <QVariantMap>
#include <functional>

class TCapturaDocumento;
class TEdicionLineas;
class TLineasDocumento;

class TCargaOrden
{
public:
    struct Destino
    {
        int tipo = 0;               // the asking document's type (CEFA_TIPODES)
        QString columna_orden_id;   // header column of the order's id (ENTR_ORDENID ...)
        QString columna_consolida;  // header column of the consolidation id (ENTR_CONSOLIDA ...)
        bool verificar = false;     // "VERIFICAR CODIGOS DE LA ORDEN": the order's lines are typed
        bool precio = true;         // a single order's lines take its unit price as their cost
        // A single order's lines: a zero quantity is kept (entries, transfers) or refused as a
        // typed one (exits); a lot line left without lot stops the load (entries) or is dropped,
        // the load going on (exits, transfers).
        bool acepta_cero = true;
        bool quitar_sin_lote = false;
        // The found order's header (ORIN_* columns of ORDENES_INVENTARIO) into the document.
        std::function<void(const QVariantMap &orden)> encabezado;
        // Before the lines of a consolidation: the largest source and destination of its orders.
        std::function<void(const QString &origen, const QString &destino)> bodegas;
        // A line loaded from one order, before it is posted.
        std::function<void(TEdicionLineas &)> antes_de_postear;
    };

    TCargaOrden(TCapturaDocumento &doc, TLineasDocumento &reglas, TEdicionLineas &lineas, Destino destino);

    // "Orden:" text: the last six characters are the number, the rest the prefix.
    static void divida_orden(const QString &texto, QString &prefijo, QString &numero);

    // Id of the order in use ("0": none). While an order is in use the unit step keeps its price.
    QString orden_id() const { return m_orden; }
    bool orden_cargada() const { return m_orden != QLatin1String("0"); }
    void ponga_orden(const QString &id);

    enum class Orden { Ninguna, Anulada, Verificar, SinItems, Cargada, Detenida };
    // Leaving "Orden:" with a text. The open line is closed first: when its checks refuse it,
    // nothing is loaded (Detenida).
    Orden cargue_orden(const QString &texto);
    // A consolidation made in the order search ("F4:Consolidar"); false when nothing was loaded
    // (the open line refused, declined).
    bool cargue_consolidacion(int id);
    // The typed article of the open line against order `orden`: refused with "El artículo
    // indicado no fue ordenado.", or given the quantity and unit of its only order line. True
    // when the line may go on.
    static bool verifique_articulo(TEdicionLineas &l, int orden);
    // The same against the order in use, when the setting asks for it.
    bool verifique_articulo(TEdicionLineas &l) const
    {
        return !m_dest.verificar || !orden_cargada() || verifique_articulo(l, m_orden.toInt());
    }

    // One loaded line: the open line closed, a new one inserted, the fields written in order (a
    // refused field leaves its value as the step left it), `antes_de_postear` and the post.
    // False when the line's checks stopped the loading (the line stays open for correction); a
    // line without article, or dropped by its post, lets the loading go on.
    using Campos = QList<std::pair<QString, QVariant>>;
    static bool cargue_linea(TEdicionLineas &l, const Campos &campos, const std::function<void()> &antes_de_postear = {});

private:
    TCapturaDocumento &m_doc;
    TLineasDocumento &m_reglas;
    TEdicionLineas &m_lineas;
    Destino m_dest;
    QString m_orden = QStringLiteral("0");
};
