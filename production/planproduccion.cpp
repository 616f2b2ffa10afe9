/*
 * Captures, saves and searches production plans (kind 27) and reads their consolidated
 * requirements. The kind's row is registered during static initialisation, and TPlanProduccion
 * then ties the stock engines together: the capture in doc, the line rules in reglas and the line
 * being edited in lineas. Lines from a sales order, a consolidation or the suggestion pass through
 * anada, while consolidation ids gather in consolidaciones until the save stamps them with the
 * plan's id. The sales-order pick hands its choice over through fields of fdm, which active
 * empties as it loads them. TPlanConsolidado hands requirement rows to the assembly capture.
 */
#include "production/planproduccion.h"
#include "catalog/dmart.h"

#include "invoicing/dmfact.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"

namespace {
// Literals are decoded as UTF-8 because the messages contain accented letters.
QString t(const char *s) { return QString::fromUtf8(s); }
// A missing column, a null and an empty text all come out as an empty string, so one isEmpty()
// test covers the three.
QString txt(const QVariantMap &m, const char *c) { return m.value(QLatin1String(c)).toString(); }
// The stored procedures here receive their dates as text in this form; an invalid date gives an
// empty string.
QString fecha_texto(const QVariant &f) { return f.toDate().toString(QStringLiteral("yyyy/MM/dd")); }

// Maps the engine's line roles to the plan's detail columns. Cost and total, which a production
// order does map, stay unset because a plan carries no cost.
ColumnasLinea columnas_plan()
{
    ColumnasLinea c;
    c.item = t("PLPD_ITEM");
    c.codbar = t("PLPD_CODBAR");
    c.articulo = t("ARTI_COD");
    c.descripcion = t("PLPD_DESC");
    // The line's warehouse is the origin one, held only while the line is open.
    c.bodega = t("PLPD_BODEGA");
    c.cantidad = t("PLPD_CANT");
    c.unidad = t("PLPD_UNIDAD");
    c.factor = t("PLPD_FACTOR");
    c.lote = t("PLPD_LOTE");
    c.vence = t("PLPD_VLOTE");
    c.obs = t("PLPD_OBS");
    c.anulado = t("PLPD_ANULADO");
    c.transmit = t("PLPD_TRANSMIT");
    return c;
}

// Describes kind 27 to the stock engines: tables, key columns, id procedure, windows and starting
// values. No posting procedure is named.
DocumentoInventario fila_plan()
{
    DocumentoInventario d;
    d.tipo = 27;
    d.encabezado = t("PLAN_PRODUCCION");
    d.detalle = t("PLAN_PRODUCCION_DET");
    d.columna_id = t("PLPR_ID");
    d.columna_prefijo = t("PLPR_PREF");
    d.columna_numero = t("PLPR_NUMERO");
    d.procedimiento_id = t("CAMBIE_ID_PLANPROD");
    d.raiz = t("PLPR");
    d.raiz_detalle = t("PLPD");
    d.columna_fecha = t("PLPR_FECINI");
    d.columna_bodega = t("PLPR_BODORI");
    d.columna_usuario = t("PLPR_USUARIO");
    d.columna_concepto = t("PLPR_CONC");
    d.lineas = columnas_plan();
    d.lotes_seriales = false;
    // A new header starts with PLPR_IDCONS at 0; loading an order or a consolidation later puts
    // its id there.
    d.valores_nuevos = {{t("PLPR_ANULADO"), t("N")}, {t("PLPR_TRANSMIT"), t("N")}, {t("PLPR_ENTRADA"), t("S")},
                        {t("PLPR_NUMOK"), t("N")},   {t("PLPR_IDCONS"), 0}};
    d.ventana_captura = t("Tfplanproduc");
    d.ventana_vista = t("Tfedtplanproduc");
    d.ventana_busqueda = t("Tfbuscplanp");
    d.ventana_impresion = t("Tfimprplanprod");
    return d;
}

// Registration is a side effect of initialising this reference. The order of initialisation
// between translation units is not fixed, so a static object elsewhere must not rely on
// documento_plan() in its own initialiser.
const DocumentoInventario &registro_plan = TfdmInv::registre(fila_plan());

TLineasDocumento::Opciones opciones()
{
    TLineasDocumento::Opciones o;
    // A plan moves no stock: no cost, no lot expiry asked, no maximum.
    o.sugerir_promedio = false;
    o.vence_obligatorio = false;
    o.accion_maximo = QStringLiteral("IGNORAR");
    return o;
}

// The list stays empty when the select does not complete, so to a caller that looks the same as
// finding no rows.
QList<QVariantMap> filas(const QString &sql, const QVariantList &p = {})
{
    QList<QVariantMap> r;
    FbConnection::guarded([&] { r = fdm->Velmora.selectMaps(sql, p); });
    return r;
}
} // namespace

// Lets the base rules run on a line without a warehouse. The caller's warehouse check is ignored
// and an empty function goes to the base class, because the filler "-" is no real warehouse code.
TLineasDocumento::Revision TLineasPlan::valide_linea(const QVariantMap &linea, bool es_lote, bool cargando,
                                                     const std::function<bool(const QString &)> &) const
{
    // Works on a copy, so the filler never reaches the caller's line; a warehouse already present
    // is kept.
    QVariantMap l = linea;
    if (l.value(col.bodega).toString().isEmpty()) l.insert(col.bodega, QStringLiteral("-"));
    return TLineasDocumento::valide_linea(l, es_lote, cargando, {});
}

const DocumentoInventario &documento_plan()
{
    return registro_plan;
}

TCapturaDocumento::Definicion definicion_plan()
{
    // The kind number must match the one in fila_plan, since it is what links this definition to
    // the registered row.
    TCapturaDocumento::Definicion d;
    d.tipo = 27;
    d.pregunta_recuperacion = t("Se encontró una producción previa que no está correctamente registrada. Desea Eliminarla o "
                                "Recuperarla?");
    return d;
}

TVistaDocumento::Definicion definicion_vista_plan()
{
    TVistaDocumento::Definicion d;
    d.tipo = 27;
    d.no_encontrado = t("No se encontró el plan de producción.");
    return d;
}

// The save of a plan: the engine's write with no posting, copy, print or next document. Inside
// its transaction a re-saved plan drops any stock rows, the order quantities loaded are carried
// to the plan, and the database consolidates its requirements (replacing the earlier exploded
// and consolidated rows), so a refused save leaves every row as it was.
class TPlanProduccion::Grabacion : public TGrabacionDocumento
{
public:
    // Keeps a reference to the plan; the plan owns this object through m_grabacion, so the
    // reference stays valid as long as the object lives.
    Grabacion(TPlanProduccion &plan, TGrabacionDocumento::Variante v)
        : TGrabacionDocumento(plan.doc, plan.reglas, std::move(v)), m_plan(plan)
    {
    }

protected:
    // Receives the plan's id in m_id, which the engine has settled by now, and does the follow-up
    // work on the same connection. Stamping the orders, consolidating and resetting the flags all
    // key on that id.
    void despues_escribir() override
    {
        FbConnection &c = fdm->Velmora;
        // A new plan has m_guardado at 0, so the two ids match only when a plan opened as saved is
        // written again.
        if (m_plan.m_guardado == m_id)
            c.execute(t("delete from movimiento_articulo where mvar_tipodoc = 27 and mvar_idref = ?"), {m_id});
        // Setting cofa_cantcr to the full cofa_cant marks the quantity as taken: a row pending for
        // 5 becomes 5 taken. TBusquedaPedido's planning filter then leaves the order out, because
        // it looks for a non-zero cofa_cantcr with destination 27. Without loaded orders the loop
        // does nothing.
        for (int cons : std::as_const(m_plan.consolidaciones))
            c.execute(t("update consolidado_faltantes set cofa_cantcr = cofa_cant, cofa_iddes = ? where cofa_id = ? and "
                        "cofa_tipoori = 34 and cofa_tipodes = 27"),
                      {m_id, cons});
        c.execute(t("EXECUTE PROCEDURE CONSOLIDE_PRODUCCION(?)"), {m_id});
        // New lines are inserted with PLPD_TRANSMIT at 'S' by valores_linea; this turns every line
        // of the plan to 'N' once it is written.
        c.execute(t("update plan_produccion_det set plpd_transmit = 'N' where plpr_id = ?"), {m_id});
    }
    void imprima() override {}
    // TPlanProduccion::grabe reloads the plan just saved, so the engine must not move on to a
    // blank one.
    void siguiente() override {}

private:
    TPlanProduccion &m_plan;
};

// lineas holds on to doc and reglas, so those members must stay declared before it. The hooks and
// m_grabacion capture this object's address, which is why the class cannot be copied.
TPlanProduccion::TPlanProduccion()
    : config(AjustesInventario::lea()), doc(definicion_plan()), reglas(documento_plan().lineas, opciones()), lineas(doc, reglas)
{
    TGrabacionDocumento::Variante v;
    v.tipo = 27;
    v.sin_lineas = t("No puede registrar un documento en cero.");
    m_grabacion = std::make_unique<Grabacion>(*this, v);
    // Starting values of a blank line; the waste stays at 0 until an article is chosen and
    // despues_articulo reads its own.
    lineas.valores_linea = [](QVariantMap &l) {
        l.insert(t("PLPD_TRANSMIT"), t("S"));
        l.insert(t("PLPD_MERMA"), 0.0);
    };
    lineas.despues_articulo = [](TEdicionLineas &l) {
        // An article that is not found gives an empty row, whose missing values convert to 0, and
        // the line is still accepted.
        const QVariantList a = fdm->Velmora.selectRow(t("select arti_merma, arti_peso from articulo where arti_cod = ?"),
                                                      {l.linea.value(t("ARTI_COD"))});
        l.linea.insert(t("PLPD_MERMA"), a.value(0).toDouble());
        l.linea.insert(t("PLPD_PESO"), a.value(1).toDouble());
        return true;
    };
    // Refuses a header without both warehouses, reporting the first one missing. The two load
    // methods call this hook themselves before they bring in lines.
    doc.revise_encabezado = [this] {
        if (valor(t("PLPR_BODORI")).toString().trimmed().isEmpty()) {
            dialogs().info(t("Debe indicar la bodega de origen de los componentes."));
            return false;
        }
        if (valor(t("PLPR_BODDES")).toString().trimmed().isEmpty()) {
            dialogs().info(t("Debe indicar la bodega de destino de los productos."));
            return false;
        }
        return true;
    };
}

// Defined here because Grabacion is complete only in this file, and unique_ptr needs the complete
// type to delete it.
TPlanProduccion::~TPlanProduccion() = default;

// Loads the lists for the window, then opens the capture. A recovered plan skips reinicie, which
// would overwrite its end date with the start date.
bool TPlanProduccion::abra()
{
    operarios = filas(t("select * from ensamble_operario order by enop_id"));
    maquinas = filas(t("select * from ensamble_maquina order by enma_id"));
    bodegas_destino = filas(t("select * from bodega where bode_activa = 'S' order by bode_nom"));
    if (!doc.abra()) return false;
    if (!doc.recuperado()) reinicie();
    return true;
}

void TPlanProduccion::reinicie()
{
    asigne(t("PLPR_FECFIN"), valor(t("PLPR_FECINI")));
    pedido_cargado.clear();
    consolidaciones.clear();
    // Zero means a plan not yet stored; guardado(), the save and puede_salir all depend on it.
    m_guardado = 0;
}

// Nothing changes here when the engine cannot open the plan. On success the pending consolidation
// ids are dropped, since they belong to what was loaded before and must not be stamped with this
// plan's id.
bool TPlanProduccion::abra_guardado(qint64 id)
{
    if (!doc.abra_guardado(id)) return false;
    m_guardado = id;
    consolidaciones.clear();
    return true;
}

void TPlanProduccion::cambie_fecha(const QDate &fecha)
{
    doc.cambie_fecha(fecha);
    // Reads the start date back from the header instead of using the argument, so the end date
    // matches whatever the engine stored.
    asigne(t("PLPR_FECFIN"), valor(t("PLPR_FECINI")));
}

// Turns a row with COFA_ names into a line and loads it. An invalid pedido leaves PLPD_PEDID out
// altogether, whereas a valid 0 is written: the suggestion passes the first and a summed
// consolidation the second. Returns false when the line is refused.
bool TPlanProduccion::anada(const QVariantMap &f, const QVariant &pedido)
{
    TEdicionLineas::Campos c;
    // The bar code wins when there is one, so the line is loaded by the same code the order used;
    // otherwise the article code serves.
    const QString codigo = txt(f, "COFA_CODBAR").isEmpty() ? txt(f, "ARTI_COD") : txt(f, "COFA_CODBAR");
    c << std::pair{reglas.col.codbar, QVariant(codigo)} << std::pair{reglas.col.cantidad, f.value(t("COFA_CANT"))}
      << std::pair{reglas.col.unidad, f.value(t("COFA_UNIDAD"))};
    // Description and note go in only when they have text, so an empty one is not assigned over
    // what the article brings.
    if (!txt(f, "COFA_DESCITE").isEmpty()) c << std::pair{reglas.col.descripcion, f.value(t("COFA_DESCITE"))};
    if (!txt(f, "CODE_OBSIT").isEmpty()) c << std::pair{reglas.col.obs, f.value(t("CODE_OBSIT"))};
    if (pedido.isValid()) c << std::pair{t("PLPD_PEDID"), pedido};
    return lineas.cargue_linea(c);
}

// Resolves the typed order, consolidates what is pending of it and appends one line per pending
// row. The result tells the window whether to open the pick, and only Cargado means that every
// pending row went in.
TPlanProduccion::Pedido TPlanProduccion::cargue_pedido(const QString &texto)
{
    const QString s = texto.trimmed();
    if (s.startsWith(QLatin1Char('?'))) {
        // This flag makes TBusquedaPedido::sentencia apply the planning filter.
        if (fdmfact) fdmfact->pedidos_para_plan = true;
        return Pedido::Seleccion;
    }
    if (s.isEmpty() || s == pedido_cargado) return Pedido::Nada;
    // The warehouses are asked for before any line comes in, not in the middle of the insert.
    if (doc.revise_encabezado && !doc.revise_encabezado()) return Pedido::Detenido;
    // Remembered only after the header check, so an order stopped for lack of a warehouse can be
    // left again and tried once more.
    pedido_cargado = s;
    // The last six characters are the number, the rest the prefix; a number longer than six (a
    // prefix whose orders number with seven digits) is matched on prefix and number together.
    const QString prefijo = s.size() > 6 ? s.left(s.size() - 6) : QString();
    // "PV000123" splits into prefix "PV" and number "000123", while "123" has an empty prefix.
    // "AB1234567" splits into "AB1" and "234567", which finds nothing if the order is really "AB"
    // with "1234567"; the joined comparison below then matches it.
    const QString numero = s.right(6);
    QVariant id;
    FbConnection::guarded([&] {
        id = fdm->Velmora.scalar(t("select pedi_id from pedidos where pref_pre = ? and coalesce(pedi_anulado, 'N') = 'N' "
                                   "and pedi_numero = ?"),
                                 {prefijo, numero});
        // Runs only after the exact split fails, so with the text "A1234567" an order "A1" +
        // "234567" is preferred over "A" + "1234567".
        if (!id.isValid() || id.isNull())
            id = fdm->Velmora.scalar(t("select first 1 pedi_id from pedidos where coalesce(pedi_anulado, 'N') = 'N' and "
                                       "trim(pref_pre) || trim(pedi_numero) = ?"),
                                     {s});
    });
    if (!id.isValid() || id.isNull()) {
        dialogs().warning(t("El número de pedido indicado no existe."));
        asigne(t("PLPR_PEDIDO"), QString());
        return Pedido::NoExiste;
    }
    int cons = 0;
    // Destination kind 27 and origin kind 34 are the same pair the save's update filters on. A
    // failure or a 0 leaves the header and consolidaciones untouched.
    if (!FbConnection::guarded([&] { cons = fdm->consolide_ordenes({id.toLongLong()}, 27, 34); }) || cons == 0)
        return Pedido::Nada;
    asigne(t("PLPR_PEDIDO"), s.left(60));
    asigne(t("PLPR_IDCONS"), cons);
    consolidaciones << cons;
    const QList<QVariantMap> pendientes =
        filas(t("select arti_cod, cofa_cant, cofa_unidad, cofa_codbar, cofa_descite, code_obsit from consolidado_faltantes "
                "where cofa_id = ? order by cofa_item"),
              {cons});
    if (pendientes.isEmpty()) {
        dialogs().info(t("Pedido totalmente producido."));
        return Pedido::Producido;
    }
    // The lines' steps only read: they share the connection's kept read transaction instead of
    // starting (and syncing) transactions of their own for each statement.
    LecturaLinea lectura;
    // Each line keeps the order's id. A refused line stops the load, and the lines before it
    // remain.
    for (const QVariantMap &f : pendientes)
        if (!anada(f, id)) return Pedido::Detenido;
    return Pedido::Cargado;
}

// Loads a consolidation made in the pick. The cefa_ rows name the orders it came from and fill the
// header text; the cofa_ rows hold the pending quantities and become lines. False means it was
// refused or stopped, with the lines already added left in place.
bool TPlanProduccion::cargue_consolidacion(int id)
{
    if (id <= 0) return false;
    if (doc.revise_encabezado && !doc.revise_encabezado()) return false;
    QStringList pedidos;
    for (const QVariantMap &o :
         filas(t("select p.pref_pre, p.pedi_numero from consolide_faltantes c join pedidos p on p.pedi_id = c.cefa_idori "
                 "where c.cefa_id = ? order by c.cefa_item"),
               {id}))
        pedidos << txt(o, "PREF_PRE").trimmed() + txt(o, "PEDI_NUMERO").trimmed();
    // The field takes up to 60 characters, so a long list of orders is cut.
    if (!pedidos.isEmpty()) asigne(t("PLPR_PEDIDO"), pedidos.join(t(", ")).left(60));
    asigne(t("PLPR_IDCONS"), id);
    consolidaciones << id;
    const bool sumar = fdm->configuracion(t("FACTURACION"), t("DOCUMENTOS"),
                                          t("SUMAR CANTIDADES PENDIENTES AL CONSOLIDAR DOCUMENTOS")) == QLatin1String("SI");
    // Summed, the quantity is in base units, so the line takes the article's base unit.
    const QList<QVariantMap> pendientes =
        sumar ? filas(t("select c.arti_cod, max(c.cofa_codbar) cofa_codbar, max(a.arti_unidad) cofa_unidad, "
                        "max(c.cofa_descite) cofa_descite, "
                        "max(cast(substring(c.code_obsit from 1 for 1000) as varchar(1000))) code_obsit, "
                        "cast(sum(c.cofa_cant * coalesce(nullif(c.cofa_factor, 0), 1)) as numeric(18,4)) cofa_cant "
                        "from consolidado_faltantes c join articulo a on a.arti_cod = c.arti_cod where c.cofa_id = ? "
                        "group by c.arti_cod order by min(c.cofa_item)"),
                      {id})
              : filas(t("select arti_cod, cofa_codbar, cofa_cant, cofa_unidad, cofa_descite, code_obsit, cofa_idori "
                        "from consolidado_faltantes where cofa_id = ? order by cofa_item"),
                      {id});
    LecturaLinea lectura; // the lines' steps only read, as in the order's load
    for (const QVariantMap &f : pendientes)
        if (!anada(f, sumar ? QVariant(0) : f.value(t("COFA_IDORI")))) return false;
    return true;
}

// The saved plan must come first, because abra_guardado clears consolidaciones and would lose the
// ids that the two later loads add.
bool TPlanProduccion::active()
{
    doc.active();
    bool cargado = false;
    // Each hand-over is taken once, so later activations do not load it again.
    if (const QString id = TipoDocumento::tome_id(27); !id.isEmpty()) cargado = abra_guardado(id.toLongLong());
    if (const int cons = fdm->consolidacion_elegida.toInt(); cons != 0) {
        fdm->consolidacion_elegida.clear();
        // The call stands to the left of ||, so it runs even when something was loaded before it.
        cargado = cargue_consolidacion(cons) || cargado;
    }
    if (const qint64 pedido = fdm->id_documento_slot(34).toLongLong(); pedido > 0) {
        fdm->id_documento_slot(34).clear();
        const QString texto = fdm->num_documento(34, pedido);
        asigne(t("PLPR_PEDIDO"), texto);
        cargado = cargue_pedido(texto) == Pedido::Cargado || cargado;
    }
    return cargado;
}

// Existing lines are removed before the suggestion is read, and the counter goes back to 0 so that
// the new lines are numbered afresh.
void TPlanProduccion::sugiera()
{
    lineas.elimine_todas();
    doc.contador_lineas = 0;
    const QList<QVariantMap> sugeridas =
        filas(t("select * from produccion_sugerida(?)"), {fecha_texto(valor(t("PLPR_FECINI")))});
    LecturaLinea lectura; // the lines' steps only read, as in the order's load
    for (const QVariantMap &s : sugeridas) {
        // Renames the procedure's columns to those anada reads. There is no source order, hence
        // the invalid value passed below.
        const QVariantMap f{{t("ARTI_COD"), s.value(t("ARTICULO"))},
                            {t("COFA_CANT"), s.value(t("CANT"))},
                            {t("COFA_UNIDAD"), s.value(t("UNIDAD"))}};
        if (!anada(f, {})) break;
    }
}

bool TPlanProduccion::agote(int fila)
{
    const bool abierta = lineas.abierta() && lineas.fila() == fila;
    // An open line may hold an article not yet written to the document, so it is read from the
    // editor and the others from doc.
    const QString articulo = abierta ? lineas.linea.value(reglas.col.articulo).toString()
                                     : doc.linea(fila).value(reglas.col.articulo).toString();
    if (articulo.isEmpty()) {
        dialogs().info(t("Debe indicar el artículo cuya base desea consumir totalmente"));
        return false;
    }
    QVariant cant;
    if (!FbConnection::guarded([&] {
            cant = fdm->Velmora.scalar(t("SELECT CANT FROM CONSUMIR_TODO(?, ?, ?)"),
                                       {articulo, valor(t("PLPR_BODORI")), fecha_texto(valor(t("PLPR_FECFIN")))});
        }))
        return false;
    // A stored line is put in edit first, so the quantity is its own and is checked at its post.
    if (!abierta && !lineas.edite(fila)) return false;
    return lineas.asigne(reglas.col.cantidad, cant.toDouble());
}

bool TPlanProduccion::grabe()
{
    // Closing may report failure and still leave no line open; the save stops only when the line
    // is still open afterwards, which is why it is asked twice.
    if (lineas.abierta() && !lineas.cierre() && lineas.abierta()) return false;
    if (doc.num_lineas() == 0) {
        dialogs().info(t("No puede registrar un documento en cero."));
        return false;
    }
    if (!m_grabacion->grabe()) return false;
    // The saved plan stays for change, read again as stored.
    const qint64 id = m_grabacion->id();
    // Reloading sets m_guardado and empties consolidaciones, so the next save is treated as a
    // re-save and does not stamp the same orders again.
    abra_guardado(id);
    return true;
}

bool TPlanProduccion::puede_salir(bool linea_en_edicion)
{
    if (linea_en_edicion) return false;
    const bool cambios = doc.cabecera.changeCount() > 0 || doc.detalle.changeCount() > 0;
    // A new plan that has lines asks even when its change counts are zero, as its lines are not
    // yet a saved plan.
    if (!cambios && (m_guardado != 0 || doc.num_lineas() == 0)) return true;
    return dialogs().yesNo(t("Si cancela ahora perderá los datos no grabados, continuar?"), false);
}

// ---- plan search ------------------------------------------------------------------------------

TBusquedaDocumento::Definicion TBusquedaPlan::definicion_plan()
{
    Definicion d;
    d.tipo = 27;
    d.buscar_por = {t("PLPR_NUMERO"), t("PLPR_FECINI"), t("PLPR_CONC")};
    d.opcion_anular = 52;
    d.nombre = t("el plan");
    d.nombre_eliminar = t("el plan");
    d.sucursal = Definicion::Sucursal::Todas;
    d.con_bodega = false;
    d.periodo = false;
    d.columnas = {t("PLPR_ID"),     t("PLPR_PREF"),        t("PLPR_NUMERO"),  t("PLPR_FECINI"), t("PLPR_FECFIN"),
                  t("PLPR_CONC"),   t("PLPR_RESPONSABLE"), t("PLPR_ANULADO"), t("PLPR_BODORI"), t("PLPR_BODDES")};
    // Newest start date first, with the id settling equal dates.
    d.orden = t("e.PLPR_FECINI desc, e.PLPR_ID desc");
    return d;
}

TBusquedaPlan::TBusquedaPlan(QObject *parent) : TBusquedaDocumento(definicion_plan(), parent) {}

// ---- sales-order pick -------------------------------------------------------------------------

TBusquedaDocumento::Definicion TBusquedaPedido::definicion_pedido()
{
    Definicion d;
    d.tipo = 34;
    d.buscar_por = {t("PEDI_NUMERO"), t("PEDI_NOMTERC"), t("PEDI_ORDENC")};
    d.nombre = t("el pedido");
    d.nombre_eliminar = t("el pedido");
    return d;
}

TBusquedaPedido::TBusquedaPedido(QObject *parent) : TBusquedaDocumento(definicion_pedido(), parent)
{
    // Sales orders are no stock kind: the pick reads their row of the kind table.
    static const DocumentoInventario pedidos = [] {
        // Only the general kind part is filled from the kind table. The object is static because
        // m_documento keeps its address beyond this constructor.
        DocumentoInventario d;
        static_cast<TipoDocumento &>(d) = TipoDocumento::de(34);
        if (d.raiz.isEmpty()) d.raiz = t("PEDI");
        return d;
    }();
    m_documento = &pedidos;
    hasta = fdm->hoy();
    desde = hasta.addDays(-dias_busqueda());
    cualquier_posicion = true;
}

// "30" gives 30 days; an empty text, "abc" or "0" gives 365.
int TBusquedaPedido::dias_busqueda()
{
    bool ok = false;
    const int n = fdm->configuracion(t("FACTURACION"), t("DOCUMENTOS"), t("NUMERO DE DIAS PARA BUSCAR DOCUMENTOS"))
                      .trimmed()
                      .toInt(&ok);
    return ok && n != 0 ? n : 365;
}

QString TBusquedaPedido::columnas() const
{
    // The aliases e, te and pt are those given in the joins of sentencia; the two texts must
    // change together.
    return t("e.PEDI_ID, e.PREF_PRE, e.PEDI_NUMERO, e.PEDI_FECHA, e.TERC_NIT, e.PEDI_NOMTERC, e.PEDI_TOTAL, "
             "e.PEDI_IVAMONTO, e.VEND_COD, pt.PTVT_NOMBRE PTVT_NOM, e.PEDI_ANULADO, e.PEDI_ORDENC, te.CIUD_COD, "
             "e.PEDI_TIPOENTREGA, e.PEDI_ENTREGA, e.PEDI_CONSDIA");
}

// Builds the query piece by piece. Parameters are bound by position, so each one is appended in
// the order in which its question mark enters the text.
TBusquedaDocumento::Sentencia TBusquedaPedido::sentencia() const
{
    Sentencia s;
    s.sql = t("select ") + columnas() +
            t(" from pedidos e join terceros te on te.terc_nit = e.terc_nit left join punto_venta pt on pt.ptvt_id = "
              "e.ptvt_id");
    if (fdm->sucursal != 0) {
        s.sql += t(" join prefijos p on p.pref_pre = e.pref_pre and p.tido_cod = 34 and p.sucu_id = ?");
        s.parametros << fdm->sucursal;
    }
    s.sql += t(" where e.pedi_fecha >= ? and e.pedi_fecha <= ?");
    s.parametros << desde << hasta;
    // An order dated 1 March with 15 days of validity still qualifies on 16 March; without a
    // validity it qualifies on its own date only. Holds one question mark, for today.
    const QString vigente = t(" and coalesce(e.pedi_anulado, 'N') = 'N' and dateadd(coalesce(e.pedi_validez, 0) day to "
                              "e.pedi_fecha) >= ?");
    // True for orders with no quantity taken by the given destination kind. It has no question
    // mark, so its place beside vigente does not affect the parameters.
    const auto llevado = [](int destino) {
        return QStringLiteral(" and not exists (select c.cofa_id from consolidado_faltantes c where c.cofa_tipoori = 34 "
                              "and c.cofa_idori = e.pedi_id and c.cofa_tipodes = %1 and c.cofa_cantcr <> 0)")
            .arg(destino);
    };
    // The invoicing filter takes precedence over the planning one; with neither, annulled and
    // expired orders are listed too.
    if (por_facturar) {
        s.sql += vigente + llevado(31);
        s.parametros << fdm->hoy();
    } else if (fdmfact && fdmfact->pedidos_para_plan) {
        s.sql += llevado(27) + vigente;
        s.parametros << fdm->hoy();
    }
    if (!texto.isEmpty() && buscar_por >= 0 && buscar_por < m_def.buscar_por.size()) {
        const QString &col = m_def.buscar_por.at(buscar_por);
        // The typed text is a bound value; the column comes from the definition.
        if (cualquier_posicion) {
            s.sql += QStringLiteral(" and upper(e.%1) like upper(?)").arg(col);
            s.parametros << QString(QLatin1Char('%') + texto + QLatin1Char('%'));
        } else {
            // Lists from the typed text onwards in upper-case order, rather than the rows that
            // contain it.
            s.sql += QStringLiteral(" and upper(e.%1) >= upper(?)").arg(col);
            s.parametros << texto;
        }
    }
    return s;
}

void TBusquedaPedido::seleccione()
{
    // With no current row the slot is emptied, so an earlier choice is not loaded by
    // TPlanProduccion::active.
    fdm->id_documento_slot(34) = id_actual() > 0 ? QString::number(id_actual()) : QString();
}

int TBusquedaPedido::consolide(const QList<qint64> &ids)
{
    if (ids.isEmpty()) return 0;
    int id = 0;
    // A failure leaves consolidacion_elegida as it was; a returned 0 is stored but ignored by
    // active.
    if (!FbConnection::guarded([&] { id = fdm->consolide_ordenes(ids, 27, 34); })) return 0;
    fdm->consolidacion_elegida = QString::number(id);
    return id;
}

// ---- consolidated plan ------------------------------------------------------------------------

bool TPlanConsolidado::abra(qint64 plan)
{
    // Everything is reset first, so a plan that cannot be read does not leave the previous one's
    // rows or its launched row behind.
    id = plan;
    encabezado.clear();
    filas.clear();
    m_fila = -1;
    bool hay = false;
    FbConnection::guarded([&] {
        const QList<QVariantMap> e = fdm->Velmora.selectMaps(t("select * from plan_produccion where plpr_id = ?"), {plan});
        if (e.isEmpty()) return;
        encabezado = e.first();
        // In this table plpd_id holds the plan's id, as the bound value shows.
        filas = fdm->Velmora.selectMaps(t("select * from plan_produccion_cons where plpd_id = ? order by plpc_item"), {plan});
        hay = true;
    });
    if (!hay) dialogs().info(t("No se encontró el plan de producción consolidado"));
    return hay;
}

bool TPlanConsolidado::lanza_ensamble(int fila) const
{
    if (fila < 0 || fila >= filas.size()) return false;
    const QVariantMap &f = filas.at(fila);
    return !txt(f, "ARTI_COD").isEmpty() && f.value(t("PLPC_ORDENAR")).toDouble() != 0 &&
           f.value(t("PLPC_ORDENTIPO")).toInt() == 19;
}

bool TPlanConsolidado::prepare_ensamble(int fila)
{
    if (!lanza_ensamble(fila)) return false;
    fdm->articulo_seleccionado = txt(filas.at(fila), "ARTI_COD");
    fdminv->cantidad_ensamble = filas.at(fila).value(t("PLPC_ORDENAR")).toDouble();
    // Remembers which row is waiting, because the assembly's id comes back without naming it.
    m_fila = fila;
    return true;
}

// Takes back the assembly's id once: the slot is cleared and m_fila reset, so a second call
// returns false. The row in memory is updated before the table, and the result tells whether the
// table was.
bool TPlanConsolidado::tome_ensamble()
{
    const QString ensamble = fdminv->id_ensamble();
    if (ensamble.isEmpty() || m_fila < 0 || m_fila >= filas.size()) return false;
    fdminv->id_ensamble().clear();
    QVariantMap &f = filas[m_fila];
    f.insert(t("PLPC_ORDENID"), ensamble.toInt());
    // The link between the row and the assembly made for it is kept with the plan.
    const bool ok = FbConnection::guarded([&] {
        fdm->Velmora.execute(t("update plan_produccion_cons set plpc_ordenid = ? where plpd_id = ? and plpc_item = ?"),
                             {ensamble.toInt(), id, f.value(t("PLPC_ITEM"))});
    });
    m_fila = -1;
    return ok;
}
