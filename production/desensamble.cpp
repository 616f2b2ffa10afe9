/*
 * Dismantles a finished product, document type 16: the product leaves its warehouse and its
 * components come in as lines. The registry row describes the tables, and the shared capture,
 * line, save, view and search classes work from it. TDesensamble holds the document being typed;
 * its cambie_ methods store header changes, and those for product, quantity and unit may rebuild
 * the lines through proponga. Hooks set by the constructor fill taxes, factor and cost while a
 * line is edited. grabe closes the open line, passes the document to TGrabacionDesensamble, which
 * repeats the stock check, and then clears the state for the next one.
 */
#include "production/desensamble.h"

#include "catalog/dmart.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

// The names follow no single pattern: the item column begins with DESE while most of the others
// begin with DEDE, and article and warehouse have no document root at all. They can't be built
// from raiz_detalle, so a new column has to be spelled out here.
ColumnasLinea columnas_desensamble()
{
    ColumnasLinea c;
    c.item = t("DESE_ITEM");
    c.codbar = t("DEDE_CODBAR");
    c.articulo = t("ARTI_COD");
    c.descripcion = t("DEDE_DESC");
    c.bodega = t("BODE_COD");
    c.cantidad = t("DEDE_CANT");
    c.unidad = t("DEDE_UNIDAD");
    c.factor = t("DEDE_FACTOR");
    c.lote = t("DEDE_LOTE");
    c.vence = t("DEDE_LVENCE");
    c.costo = t("DEDE_COSTO");
    c.total = t("DEDE_TOTAL");
    c.obs = t("DEDE_OBS");
    c.anulado = t("DEDE_ANULADO");
    c.transmit = t("DEDE_TRANSMIT");
    return c;
}

DocumentoInventario fila_desensamble()
{
    DocumentoInventario d;
    d.tipo = 16;
    d.encabezado = t("DESENSAMBLES");
    d.detalle = t("DESENSAMBLES_DETALLE");
    d.columna_id = t("DESE_ID");
    d.columna_numero = t("DESE_NUMERO");
    d.procedimiento_id = t("CAMBIE_ID_DESENSAMBLE");
    d.contabil_local = t("CONTABIL_DESENSAMBLE");
    d.contabil_niif = t("CONTABIL_DESENSAMBLE_NIIF");
    d.raiz = t("DESE");
    d.raiz_detalle = t("DEDE");
    d.columna_fecha = t("DESE_FECHA");
    d.columna_bodega = t("BODE_COD");
    d.columna_nit = t("TERC_NIT");
    d.columna_usuario = t("DESE_USUARIO");
    d.lineas = columnas_desensamble();
        // The line is worth its cost times its quantity: the article's taxes stand in their own
    // columns (imptos_componente), out of the amounts, so the order's arithmetic gives just that.
    d.importes = VarianteImportes::Orden;
    // The components come into stock, so their serials are entries; the assembly sets the
    // opposite.
    d.seriales_entran = true;
    // A new document starts as one unit at factor 1; a starting quantity of 0 would be refused by
    // revise_encabezado.
    d.valores_nuevos = {{t("DESE_ANULADO"), t("N")}, {t("DESE_TRANSMIT"), t("N")}, {t("DESE_CANT"), 1.0},
                        {t("DESE_FACTOR"), 1.0}};
    d.ventana_captura = t("Tfdesensambles");
    d.ventana_vista = t("Tfedtdesensamble");
    d.ventana_busqueda = t("Tfbuscdesensamble");
    d.ventana_impresion = t("Tfimprdesensamble");
    d.aviso_prueba = t("Debe registrar antes al menos un desensamble.");
    d.opcion_vista = 61;
    return d;
}

// fila_desensamble runs while the program loads, so it must not read settings or the database
// through fdm.
const DocumentoInventario &registro_desensamble = TfdmInv::registre(fila_desensamble());

QString conf(const char *c, const char *p)
{
    return fdm->configuracion(QStringLiteral("INVENTARIO"), QString::fromUtf8(c), QString::fromUtf8(p));
}

TLineasDocumento::Opciones opciones(const TDesensamble::Configuracion &c)
{
    TLineasDocumento::Opciones o;
    o.filtrar_bodega_grupo = c.filtrar_bodegas_grupo;
    o.sugerir_promedio = true;
    o.consumo_fuera_del_costo = false;
    o.consumo_en_unidad = false;
    o.vence_obligatorio = false;
    return o;
}
} // namespace

const DocumentoInventario &documento_desensamble()
{
    return registro_desensamble;
}

TCapturaDocumento::Definicion definicion_desensamble()
{
    TCapturaDocumento::Definicion d;
    d.tipo = 16;
    d.pregunta_recuperacion =
        t("Se encontró un desensamble previo que no está correctamente registrada. Desea Eliminarla o Recuperarla?");
    return d;
}

TVistaDocumento::Definicion definicion_vista_desensamble()
{
    TVistaDocumento::Definicion d;
    d.tipo = 16;
    d.no_encontrado = t("No se encuentra el desensamble solicitada");
    return d;
}

TDesensamble::Configuracion TDesensamble::Configuracion::lea()
{
    Configuracion c;
    // Fills just the inherited part of c, filtrar_bodegas_grupo among it; the fields declared in
    // Configuracion itself are read below.
    static_cast<AjustesInventario &>(c) = AjustesInventario::lea();
    c.totales = conf("ENSAMBLES", "FORMACIONES CON CANTIDADES TOTALES") == QLatin1String("SI");
    c.traer_componentes = conf("ENSAMBLES", "TRAER COMPONENTES AUTOMATICAMENTE AL HACER DESENSAMBLES") == QLatin1String("SI");
    // Typing a cost is allowed unless the setting says NO, so an empty setting allows it, while
    // the two options above need an exact SI.
    c.costo_editable = conf("ENSAMBLES", "PERMITIR DIGITAR COSTO UNITARIO DE COMPONENTES EN DESENSAMBLES") != QLatin1String("NO");
    return c;
}

// reglas is built from config and doc, lineas from doc and reglas, and producto from doc and
// config, so the class must go on declaring them in this order. The hooks capture this, so a
// copied object would still call into the first one.
TDesensamble::TDesensamble()
    : config(Configuracion::lea()), doc(definicion_desensamble()), reglas(doc.documento().lineas, opciones(config)),
      lineas(doc, reglas), producto(doc, t("DESE"), config.filtrar_bodegas_grupo)
{
    lineas.despues_campo = [this](TEdicionLineas &l, const QString &campo) { return despues_campo(l, campo); };
    lineas.despues_articulo = [this](TEdicionLineas &l) {
        imptos_componente(l.linea, t("DEDE"), reglas.col.iva_porc, reglas.col.consumo);
        return true;
    };
    doc.revise_encabezado = [this] {
        // revise_existencia_producto leaves the quantity at 0 when stock is short, so this test
        // also holds back a document refused there.
        if (doc.valor(t("ARTI_COD")).toString().trimmed().isEmpty() || doc.valor(t("DESE_CANT")).toDouble() == 0) {
            dialogs().info(t("Debe especificar el código de producto y la cantidad a desensamblar."));
            return false;
        }
        return true;
    };
}

// A recovered document keeps its contents and producto restores its own state from them; a fresh
// one goes through reinicie. False means the capture didn't open.
bool TDesensamble::abra()
{
    if (fdmart) fdmart->validar_reservas = true;
    if (!doc.abra()) return false;
    if (!doc.recuperado()) reinicie();
    else
        producto.recupere();
    return true;
}

// The open line is cancelled first so that it isn't carried into the next document. With the
// proposed quantity back at 0 and the unit empty, the next values typed count as changes and can
// bring a proposal. A warehouse already in the header is kept; just a blank one gets the default.
void TDesensamble::reinicie()
{
    if (lineas.abierta()) lineas.cancele();
    cantidad_propuesta = 0;
    unidad_propuesta.clear();
    producto.unidades.clear();
    producto.lote = false;
    doc.seriales.clear();
    if (doc.valor(t("BODE_COD")).toString().isEmpty()) doc.asigne(t("BODE_COD"), doc.bodega_predeterminada());
    if (fdmart) fdmart->validar_reservas = true;
}

// Typing a quantity or a unit rewrites the cost, so a manual cost has to be typed after both. A
// change in another field returns at once, which leaves that cost alone. A line without an article
// can't be priced and stays as typed.
bool TDesensamble::despues_campo(TEdicionLineas &l, const QString &campo)
{
    const ColumnasLinea &c = reglas.col;
    if (campo != c.cantidad && campo != c.unidad) return true;
    if (campo == c.unidad) imptos_componente(l.linea, t("DEDE"), c.iva_porc, c.consumo);
    const QString a = l.linea.value(c.articulo).toString(), u = l.linea.value(c.unidad).toString();
    if (a.isEmpty()) return true;
    // The average cost of one unit at the document's date replaces a typed one.
    l.linea.insert(c.factor, fdmart->factor_unidad(a, u));
    l.linea.insert(c.costo, TfdmArt::fijo4(fdmart->costo_promedio(a, u, l.fecha())));
    return true;
}

// True means the document may go on: existencia_insuficiente, despite its name, returns true when
// the quantity may leave. An empty product or a quantity of 0 passes here, because
// revise_encabezado is the one that refuses those.
bool TDesensamble::revise_existencia_producto()
{
    const QString p = doc.valor(t("ARTI_COD")).toString();
    const double q = doc.valor(t("DESE_CANT")).toDouble();
    if (p.isEmpty() || q == 0) return true;
    if (fdmart->existencia_insuficiente(p, doc.valor(t("BODE_COD")).toString(), doc.valor(t("DESE_FECHA")).toDate(), q,
                                        doc.valor(t("DESE_UNIDAD")).toString(), fdmart->validar_reservas))
        return true;
    doc.asigne(t("DESE_CANT"), 0.0);
    return false;
}

bool TDesensamble::cambie_producto(const QString &texto)
{
    if (!producto.valide(texto)) return false;
    // With automatic components a new product replaces the lines; without it, lines typed by hand
    // stay under the new product.
    if (config.traer_componentes) {
        lineas.elimine_todas();
        doc.contador_lineas = 0;
        proponga();
    }
    return true;
}

bool TDesensamble::cambie_cantidad(double cantidad)
{
    const QString p = producto.articulo();
    // Zero is stored with no stock check and no new proposal, and the lines stay as they are.
    if (cantidad == 0) {
        doc.asigne(t("DESE_CANT"), cantidad);
        return true;
    }
    cantidad = producto.cantidad(cantidad);
    doc.asigne(t("DESE_CANT"), cantidad);
    if (!revise_existencia_producto()) return false;
    // In totals mode the line quantities depend on the product quantity, so they are rebuilt when
    // it changes. After a proposal for 5, typing 8 rebuilds the lines; typing 8 again doesn't,
    // which keeps the user's edits to them.
    if (modo() == ModoFormacion::Totales && cantidad != cantidad_propuesta) {
        // proponga begins by deleting the lines, so a product without a composition must not reach
        // it or its hand-typed lines would be lost.
        if (config.traer_componentes && !p.isEmpty() && !lea_composicion(fdm->Velmora, p).isEmpty()) proponga();
        cantidad_propuesta = cantidad;
    }
    return true;
}

bool TDesensamble::cambie_unidad(const QString &u)
{
    const QString p = producto.articulo();
    const QString unidad = producto.cambie_unidad(u);
    if (!revise_existencia_producto()) return false;
    const double q = doc.valor(t("DESE_CANT")).toDouble();
    // A new unit changes the factor the explosion multiplies by. With a quantity of 0 the unit
    // isn't remembered, so the same unit can still bring a proposal later.
    if (modo() == ModoFormacion::Totales && q != 0 && unidad != unidad_propuesta) {
        if (config.traer_componentes && !p.isEmpty() && !lea_composicion(fdm->Velmora, p).isEmpty()) {
            if (doc.valor(t("BODE_COD")).toString().isEmpty()) doc.asigne(t("BODE_COD"), doc.bodega_predeterminada());
            proponga();
        }
        unidad_propuesta = unidad;
    }
    return true;
}

void TDesensamble::cambie_lote(const QString &lote)
{
    doc.asigne(t("DESE_LOTE"), lote);
}

void TDesensamble::proponga()
{
    lineas.elimine_todas();
    const QString p = doc.valor(t("ARTI_COD")).toString();
    if (p.isEmpty()) return;
    // A product without a stored weight passes 0 on to the explosion, whereas the assembly puts 1
    // in its place when the quantity or unit changes.
    const double w = fdm->Velmora.scalar(t("SELECT ARTI_PESO FROM ARTICULO WHERE ARTI_COD = ?"), {p}).toDouble();
    const auto componentes = explote_composicion(lea_composicion(fdm->Velmora, p), doc.valor(t("DESE_CANT")).toDouble(),
                                                 doc.valor(t("DESE_FACTOR")).toDouble(), modo(), w);
    const ColumnasLinea &c = reglas.col;
    const QString lote = doc.valor(t("DESE_LOTE")).toString();
    // A proposed line of quantity 0 (a percentage of a product without weight) stays, after the
    // message, for the user to complete.
    lineas.cargando = true;
    for (const ComponenteExplotado &k : componentes) {
        if (!lineas.inserte()) return;
        // Written field by field: the component is validated as if it were typed.
        lineas.asigne(c.codbar, k.fila.codbar);
        // Quantity and unit come after the code because despues_campo looks up factor and cost
        // just for a line that has an article.
        lineas.asigne(c.cantidad, k.cantidad);
        lineas.asigne(c.unidad, k.unidad);
        if (!lote.isEmpty()) lineas.asigne(c.lote, lote);
        // A component that poste refuses is dropped if its line is still open, so the loop can go
        // on with the next one.
        if (!lineas.poste() && lineas.abierta()) lineas.cancele();
    }
    lineas.cargando = false;
}

bool TDesensamble::grabe(const std::function<void(const QString &)> &estado)
{
    // An open line that can't be closed stops the save, otherwise the document could be written
    // without it. reinicie waits for success, so a refused save leaves the document ready to
    // correct.
    if (lineas.abierta() && !lineas.cierre()) return false;
    TGrabacionDesensamble g(*this);
    g.estado = estado;
    if (!g.grabe()) return false;
    reinicie();
    return true;
}

namespace {
TGrabacionDocumento::Variante variante_desensamble()
{
    TGrabacionDocumento::Variante v;
    v.tipo = 16;
    v.sin_lineas = t("Debe indicar la composición del producto.");
    return v;
}
} // namespace

TGrabacionDesensamble::TGrabacionDesensamble(TDesensamble &desensamble)
    : TGrabacionDocumento(desensamble.doc, desensamble.reglas, variante_desensamble()), m_des(desensamble)
{
}

bool TGrabacionDesensamble::revise_documento()
{
    // The product's stock again: the warehouse may have changed after the quantity was checked.
    return m_des.revise_existencia_producto();
}

void TGrabacionDesensamble::imprima()
{
    // A user without option 63 still gets the document saved; just the printing is skipped.
    if (fdm->valide_acceso(t("INVENTARIO"), 63)) TGrabacionDocumento::imprima();
}

// Shares its name with the free function that defines the capture; within this class the static
// one is found first. It has to be static because the constructor calls it before the base object
// exists.
TBusquedaDocumento::Definicion TBusquedaDesensamble::definicion_desensamble()
{
    Definicion d;
    d.tipo = 16;
    d.buscar_por = {t("DESE_NUMERO"), t("DESE_FECHA"), t("DESE_CONC"), t("DESE_REFER")};
    d.opcion_anular = 62;
    d.nombre = t("el desensamble");
    d.nombre_eliminar = t("el desensamble");
    d.sucursal = Definicion::Sucursal::PrefijosYCero;
    d.columnas = {t("DESE_ID"),   t("PREF_PRE"),    t("DESE_NUMERO"), t("DESE_FECHA"), t("ARTI_COD"),
                  t("DESE_CANT"), t("DESE_UNIDAD"), t("DESE_CONC"),   t("DESE_REFER"), t("DESE_ANULADO")};
    d.anula_lineas = false;
    return d;
}

TBusquedaDesensamble::TBusquedaDesensamble(QObject *parent) : TBusquedaDocumento(definicion_desensamble(), parent) {}
