/*
 * Captures, changes, saves, searches and closes production orders (kind 19), each a product with
 * its component lines and assembly steps. Choosing a product reads its composition and explodes it
 * into lines, and later changes of quantity or unit on a new order rebuild them. A new order is
 * written through TGrabacionProduccion, which checks stock and header on the way, while a saved
 * one goes through grabe_guardada, which protects what has been posted. The search passes orders
 * to the receipt, issue and return windows, and its cierre closes an order and posts its receipts
 * again.
 */
#include "production/produccion.h"

#include "accounting/contabilizacion.h"
#include "catalog/dmart.h"
#include "parties/dmter.h"
#include "platform/dberror.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "production/dmpro.h"
#include "shell/dm.h"

#include <algorithm>

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }
// Gives an empty text for a missing column, which is how an unknown component is detected after
// its code is assigned.
QString txt(const QVariantMap &m, const QString &c) { return m.value(c).toString(); }
// A missing or non-numeric value counts as 0.
double num(const QVariantMap &m, const QString &c) { return m.value(c).toDouble(); }

ColumnasLinea columnas_produccion()
{
    ColumnasLinea c;
    c.item = t("PODE_ITEM");
    c.codbar = t("PODE_CODBAR");
    c.articulo = t("ARTI_COD");
    c.descripcion = t("PODE_DESC");
    c.bodega = t("PODE_BODEGA");
    c.cantidad = t("PODE_CANT");
    c.unidad = t("PODE_UNIDAD");
    c.factor = t("PODE_FACTOR");
    c.lote = t("PODE_LOTE");
    c.costo = t("PODE_COSTO");
    c.total = t("PODE_TOTAL");
    c.obs = t("PODE_OBS");
    c.anulado = t("PODE_ANULADO");
    c.transmit = t("PODE_TRANSMIT");
    // Taxes are kept with the row but not worked out here: working fields, never written.
    return c;
}

// Describes kind 19 to the stock engines. Unlike the plan it names posting procedures, and it has
// an annex table for the assembly steps.
DocumentoInventario fila_produccion()
{
    DocumentoInventario d;
    d.tipo = 19;
    d.encabezado = t("PRODUCCION_ORDEN");
    d.detalle = t("PRODUCCION_ORDEN_DETALLE");
    d.columna_id = t("PROR_ID");
    d.columna_numero = t("PROR_NUMERO");
    d.procedimiento_id = t("CAMBIE_ID_ORDENPROD");
    d.contabil_local = t("CONTABIL_PRODUCCION");
    d.contabil_niif = t("CONTABIL_PRODUCCION_NIIF");
    d.raiz = t("PROR");
    d.raiz_detalle = t("PODE");
    d.columna_fecha = t("PROR_FECHA");
    d.columna_bodega = t("PROR_BODEGA");
    d.columna_nit = t("PROR_NIT");
    d.columna_nomterc = t("PROR_NOMCLIENTE");
    d.columna_usuario = t("PROR_USUARIO");
    d.lineas = columnas_produccion();
    d.anexo = t("PRODUCCION_MONTAJE");
    d.columna_item_anexo = t("PRMO_ITEM");
    d.importes = VarianteImportes::Salida;
    d.seriales_entran = false;
    // State 'A' is the one prepare_documento and cierre accept as active. Quantity and factor
    // start at 1, so the product of both is never zero on a fresh header.
    d.valores_nuevos = {{t("PROR_ANULADO"), t("N")}, {t("PROR_TRANSMIT"), t("N")}, {t("PROR_NUMOK"), t("N")},
                        {t("PROR_ESTADO"), t("A")},  {t("PROR_CANT"), 1.0},      {t("PROR_FACTOR"), 1.0},
                        {t("PROR_PRIORIDAD"), 1}};
    d.ventana_captura = t("Tfproduccion");
    d.ventana_vista = t("Tfedtproduccion");
    d.ventana_busqueda = t("Tfbuscordenpro");
    // The capture's print; the format designer tries no layout of its own on it.
    d.ventana_impresion = t("Tfimprproduccion");
    d.prueba_formato = false;
    return d;
}

// Registered during static initialisation, so other static initialisers must not depend on
// documento_produccion() being ready.
const DocumentoInventario &registro_produccion = TfdmInv::registre(fila_produccion());

// Only the exact text "SI" turns a setting on; an empty or different value counts as off.
bool si(const char *m, const char *c, const char *p)
{
    return fdm->configuracion(QLatin1String(m), QLatin1String(c), QString::fromUtf8(p)) == QLatin1String("SI");
}

TLineasDocumento::Opciones opciones()
{
    TLineasDocumento::Opciones o;
    // Components leave at their average cost; their lots exist already.
    o.sugerir_promedio = true;
    o.consumo_fuera_del_costo = false;
    o.vence_obligatorio = false;
    return o;
}
} // namespace

const DocumentoInventario &documento_produccion()
{
    return registro_produccion;
}

TCapturaDocumento::Definicion definicion_produccion()
{
    TCapturaDocumento::Definicion d;
    d.tipo = 19;
    d.pregunta_recuperacion =
        t("Se encontró una orden previa que no está correctamente registrada. Desea Eliminarla o Recuperarla?");
    return d;
}

// Reads the common stock settings first and then adds those of the production order.
TProduccion::Configuracion TProduccion::Configuracion::lea()
{
    Configuracion c;
    // Assigns just the inherited part, leaving this type's own fields for the lines below.
    static_cast<AjustesInventario &>(c) = AjustesInventario::lea();
    c.costo_niif = fdm->configuracion(t("INVENTARIO"), t("ENSAMBLES"), t("MOSTRAR COSTO LOCAL/NIIF EN ORDENES DE PRODUCCION")) ==
                   QLatin1String("NIIF");
    c.cantidades_totales = si("INVENTARIO", "ENSAMBLES", "FORMACIONES CON CANTIDADES TOTALES");
    c.modificar_composicion = si("INVENTARIO", "ENSAMBLES", "PERMITIR MODIFICAR LA COMPOSICION DE LOS PRODUCTOS");
    c.maquina_obligatoria = si("INVENTARIO", "ENSAMBLES", "OPERARIO Y MAQUINA OBLIGATORIOS");
    c.verificar_existencias = si("INVENTARIO", "ENSAMBLES", "VERIFICAR EXISTENCIAS AL DIGITAR CANTIDADES Y UNIDADES");
    // The raw text is kept beside the flag because cantidad_editable requires an exact "NO": an
    // empty value is neither "SI" nor "NO", and locks the quantity.
    c.valor_descargar =
        fdm->configuracion(t("PRODUCCION"), t("ORDENES"), t("DESCARGAR MATERIA PRIMA AL ABRIR LA ORDEN DE PRODUCCION"));
    c.descargar = c.valor_descargar == QLatin1String("SI");
    return c;
}

// lineas works on doc and reglas, so they must be initialised first. The hooks capture this
// object, which must therefore outlive the line editor's use of them.
TProduccion::TProduccion(bool guardada)
    : config(Configuracion::lea()), doc(definicion_produccion()), reglas(doc.documento().lineas, opciones()),
      lineas(doc, reglas), m_guardada(guardada)
{
    if (guardada) config.costo_niif = false; // a saved order's lines are always at the local average
    lineas.despues_articulo = [this](TEdicionLineas &l) { return despues_articulo(l); };
    lineas.despues_campo = [this](TEdicionLineas &l, const QString &campo) { return despues_campo(l, campo); };
}

// Machines are read before reinicie, which takes the first as default. A recovered order keeps its
// header and restores m_articulo, so entering the same product again does not copy its assembly
// steps twice.
bool TProduccion::abra()
{
    maquinas = fdm->Velmora.selectMaps(QStringLiteral("SELECT * FROM ENSAMBLE_MAQUINA ORDER BY ENMA_ID"));
    if (!doc.abra()) return false;
    if (doc.recuperado()) {
        m_articulo = valor(t("ARTI_COD")).toString();
        if (!m_articulo.isEmpty()) fdmart->lista_unidades(m_articulo, unidades);
    } else {
        reinicie();
    }
    return true;
}

// Sets the defaults of a blank order and forgets the previous product. It runs on opening and
// again after each save moves to the next order.
void TProduccion::reinicie()
{
    asigne(t("PROR_CANT"), 1.0);
    asigne(t("PROR_FACTOR"), 1.0);
    // The first warehouse and the first machine are proposed only when their lists have rows.
    if (!doc.bodegas.isEmpty()) asigne(t("PROR_BODEGA"), doc.bodegas.first().value(t("BODE_COD")));
    if (!maquinas.isEmpty()) asigne(t("PROR_MAQUINA"), maquinas.first().value(t("ENMA_ID")));
    m_articulo.clear();
    unidades.clear();
    producto_lote = false;
    fila_rechazada = -1;
}

// Opens a stored order for change and keeps a snapshot of its quantity and lines, which
// grabe_guardada compares when the order has been posted.
bool TProduccion::abra_guardada(int id)
{
    maquinas = fdm->Velmora.selectMaps(QStringLiteral("SELECT * FROM ENSAMBLE_MAQUINA ORDER BY ENMA_ID"));
    if (!doc.abra_guardado(id)) return false;
    m_articulo = valor(t("ARTI_COD")).toString();
    if (!m_articulo.isEmpty()) {
        fdmart->lista_unidades(m_articulo, unidades);
        // The factor is worked out again from the article and its unit, not taken from the stored
        // header.
        asigne(t("PROR_FACTOR"), fdmart->factor_unidad(m_articulo, valor(t("PROR_UNIDAD")).toString()));
        producto_lote = fdmart->control_existe_articulo(m_articulo) == QLatin1String("L");
    }
    m_cantidad_original = valor(t("PROR_CANT")).toDouble();
    m_lineas_originales = doc.lineas();
    // Recomputing the factor counts as an edit; merging the change log makes the header start
    // without pending changes.
    doc.cabecera.mergeChangeLog();
    return true;
}

// The article's weight divided by 1000, so 2500 gives 2.5. An article with no weight returns
// sin_peso: 0 makes percentage rows vanish, while 1 lets the quantity stand for the weight.
double TProduccion::peso_producto(double sin_peso) const
{
    const double p =
        fdm->Velmora.scalar(QStringLiteral("SELECT ARTI_PESO FROM ARTICULO WHERE ARTI_COD = ?"), {valor(t("ARTI_COD"))})
            .toDouble();
    return p == 0 ? sin_peso : TfdmArt::fijo4(p / 1000.0);
}

// Validates the typed product, fills the header from it and rebuilds the component lines. True
// means that the composition was exploded, or that it was empty and may be typed by hand.
bool TProduccion::cambie_producto(const QString &texto)
{
    if (texto.isEmpty()) return false;
    asigne(t("PROR_PRODUCTO"), texto);
    if (texto.startsWith(QLatin1Char('?'))) {
        // A leading question mark asks for the article search: the rest of the text becomes the
        // search text and the present article is handed over as the selected one.
        fdmart->texto_busqueda = texto.mid(1);
        fdm->articulo_seleccionado = valor(t("ARTI_COD")).toString();
        return false;
    }
    // Emptied before the validation, because an empty description afterwards is the sign that the
    // product does not exist.
    asigne(t("PROR_DESC"), QString());
    asigne(t("PROR_UNIDAD"), QString());
    const QVariant clase = fdm->Velmora.scalar(QStringLiteral("SELECT ARTI_EXIST FROM ARTICULO WHERE ARTI_COD = ?"), {texto});
    // The class is found only if the text is itself an article code. For other codes, such as a
    // bar code, it is looked up further down with the code that the validation returned.
    if (clase.isValid()) producto_lote = clase.toString() == QLatin1String("L");
    QString codigo = valor(t("ARTI_COD")).toString(), desc, unidad;
    fdmart->valide_articulo(texto, codigo, desc, unidad);
    if (desc.isEmpty()) {
        asigne(t("PROR_PRODUCTO"), QString());
        return false;
    }
    if (!clase.isValid()) producto_lote = fdmart->control_existe_articulo(codigo) == QLatin1String("L");
    asigne(t("ARTI_COD"), codigo);
    asigne(t("PROR_DESC"), desc);
    asigne(t("PROR_UNIDAD"), unidad);
    asigne(t("PROR_FACTOR"), fdmart->factor_unidad(codigo, unidad));
    // Assembly steps are appended, so they are copied only when the article really changes.
    if (codigo != m_articulo) {
        m_articulo = codigo;
        copie_montaje(codigo);
    }
    fdmart->lista_unidades(codigo, unidades);
    if (valor(t("PROR_BODEGA")).toString().isEmpty() && !doc.bodegas.isEmpty())
        asigne(t("PROR_BODEGA"), doc.bodegas.first().value(t("BODE_COD")));
    // On entry a product without weight explodes its percentage rows to nothing.
    return explote_composicion(peso_producto(0));
}

// Stores quantity and weight, then explodes the composition again. With a quantity of 10 and a
// weight of 2500 the order weighs 25; with no weight it gets 10.
void TProduccion::cambie_cantidad(double cantidad)
{
    asigne(t("PROR_CANT"), cantidad);
    const double w = peso_producto(1);
    asigne(t("PROR_PESO"), TfdmArt::fijo4(cantidad * w));
    // Without a product or with a zero quantity the existing lines stay as they are.
    if (valor(t("ARTI_COD")).toString().isEmpty() || cantidad == 0) return;
    explote_composicion(w);
}

void TProduccion::cambie_unidad(const QString &unidad)
{
    QString u = unidad;
    const QString articulo = valor(t("ARTI_COD")).toString();
    // u is a copy of the argument, as the unit stored is whatever the validation leaves in it.
    if (!articulo.isEmpty()) fdmart->valide_unidad(articulo, u);
    asigne(t("PROR_UNIDAD"), u);
    asigne(t("PROR_FACTOR"), fdmart->factor_unidad(articulo, u));
    if (!m_guardada) {
        // On a new order the lines depend on the factor just set, so the quantity is entered again
        // to rebuild them.
        cambie_cantidad(valor(t("PROR_CANT")).toDouble());
        return;
    }
    // A saved order's unit changes only after a new product: its rows by quantity, no weight share.
    const double cantidad = valor(t("PROR_CANT")).toDouble();
    asigne(t("PROR_PESO"), TfdmArt::fijo4(cantidad * peso_producto(1)));
    if (config.cantidades_totales && cantidad != 0) componentes_directos();
}

// Replaces the product of a stored order. The refusal and the validation both come before the
// first change to the header, so a rejected code leaves the order intact.
bool TProduccion::cambie_producto_guardada(const QString &codigo)
{
    if (codigo.isEmpty()) return false;
    const QString rechazo = rechazo_producto();
    if (!rechazo.isEmpty()) {
        dialogs().info(rechazo);
        return false;
    }
    QString articulo = valor(t("ARTI_COD")).toString(), desc, unidad;
    fdmart->valide_articulo(codigo, articulo, desc, unidad);
    if (desc.isEmpty()) return false;
    asigne(t("PROR_PRODUCTO"), codigo);
    producto_lote = fdmart->control_existe_articulo(articulo) == QLatin1String("L");
    // A product not controlled by lots must not keep the lot and expiry of the one it replaces.
    if (!producto_lote) {
        asigne(t("PROR_LOTE"), QString());
        asigne(t("PROR_LOTEVENCE"), QVariant());
    }
    asigne(t("ARTI_COD"), articulo);
    asigne(t("PROR_DESC"), desc);
    asigne(t("PROR_UNIDAD"), unidad);
    asigne(t("PROR_FACTOR"), fdmart->factor_unidad(articulo, unidad));
    m_articulo = articulo;
    fdmart->lista_unidades(articulo, unidades);
    if (valor(t("PROR_BODEGA")).toString().isEmpty() && !doc.bodegas.isEmpty())
        asigne(t("PROR_BODEGA"), doc.bodegas.first().value(t("BODE_COD")));
    asigne(t("PROR_PESO"), TfdmArt::fijo4(valor(t("PROR_CANT")).toDouble() * peso_producto(1)));
    return componentes_directos();
}

// Returns the reason for refusing, or an empty text when the product may change. Posting is tested
// first because cantidad_editable is false for a posted order too, and would give the less exact
// message.
QString TProduccion::rechazo_producto() const
{
    if (contabilizada()) return t("La orden ya está contabilizada: no puede cambiar su cantidad ni sus componentes.");
    // The stock its components took, or the documents made against it, came from the product it has.
    if (!cantidad_editable())
        return t("La orden ya descargó su materia prima o tiene documentos de producción: no puede cambiar su producto.");
    return {};
}

// Rebuilds the lines straight from the composition, without weight or percentage shares. The old
// lines are gone before the composition is read, so an early return leaves the order with whatever
// was added up to then.
bool TProduccion::componentes_directos()
{
    lineas.elimine_todas();
    const QList<FilaComposicion> filas = lea_composicion(fdm->Velmora, valor(t("ARTI_COD")).toString());
    if (filas.isEmpty()) {
        // When the composition may be edited, a product without one is accepted and its lines are
        // typed by hand.
        if (config.modificar_composicion) return true;
        dialogs().info(t("El producto indicado no tiene una composición."));
        asigne(t("PROR_PRODUCTO"), QString());
        return false;
    }
    if (valor(t("PROR_BODEGA")).toString().isEmpty() && !doc.bodegas.isEmpty())
        asigne(t("PROR_BODEGA"), doc.bodegas.first().value(t("BODE_COD")));
    const double factor = valor(t("PROR_FACTOR")).toDouble(), cantidad = valor(t("PROR_CANT")).toDouble();
    const ColumnasLinea &c = reglas.col;
    for (const FilaComposicion &f : filas) {
        lineas.inserte();
        lineas.asigne(c.codbar, f.codbar);
        // No article after assigning the code means that the component is unknown, so the
        // half-made line is dropped.
        if (txt(lineas.linea, c.articulo).isEmpty()) {
            lineas.cancele();
            return false;
        }
        // A component of 2 per base unit, for 10 units of factor 12, gives 240. A zero factor
        // counts as 1, so it does not wipe out the quantity.
        lineas.asigne(c.cantidad, TfdmArt::fijo4(f.cantidad * cantidad * (factor == 0 ? 1 : factor)));
        if (!f.unidad.isEmpty()) lineas.asigne(c.unidad, f.unidad);
        // A percentage row comes with no quantity: the line check refuses it and the rows stop.
        if (!lineas.poste()) return false;
    }
    return true;
}

// With an editable composition the lines may have warehouses of their own and are left alone;
// otherwise each of them follows the header.
void TProduccion::cambie_bodega(const QString &bodega)
{
    asigne(t("PROR_BODEGA"), bodega);
    if (config.modificar_composicion) return;
    for (int i = 0; i < doc.num_lineas(); ++i) {
        QVariantMap l = doc.linea(i);
        l.insert(reglas.col.bodega, bodega);
        doc.escriba_linea(i, l);
    }
}

bool TProduccion::revise_vence(const QDate &vence)
{
    if (!vence.isValid()) {
        dialogs().info(t("Debe indicar la fecha de vencimiento del lote."));
        return false;
    }
    asigne(t("PROR_LOTEVENCE"), vence);
    return true;
}

void TProduccion::cambie_cliente(const QString &nit)
{
    // A question mark is a request to search, not an identifier, so the header keeps its client.
    // An empty identifier is stored but leaves the name as it is.
    if (nit.startsWith(QLatin1Char('?'))) return;
    asigne(t("PROR_NIT"), nit);
    if (!nit.isEmpty()) asigne(t("PROR_NOMCLIENTE"), fdmter->nombre_cliente(nit));
}

// Sets how the shared explosion treats factors and waste for this document, and gives it a
// callback that returns a component's weight divided by 1000 and its base unit.
PoliticaExplosion TProduccion::politica()
{
    PoliticaExplosion p;
    p.porcentaje_con_factor = false;
    p.merma_solo_porcentaje = true;
    p.componente = [](const FilaComposicion &f) {
        // The composition's code may be an article code or a bar code, so both are tried. With no
        // match the weight is 0 and the unit empty.
        const QVariantList a = fdm->Velmora.selectRow(
            QStringLiteral("SELECT FIRST 1 ARTI_PESO, ARTI_UNIDAD FROM ARTICULO WHERE ARTI_COD = ? OR ARTI_COD = "
                           "(SELECT FIRST 1 ARTI_COD FROM BARRAS_ARTICULO WHERE COBA_COD = ?)"),
            {f.codbar, f.codbar});
        return std::make_pair(TfdmArt::fijo4(a.value(0).toDouble() / 1000.0), a.value(1).toString());
    };
    return p;
}

// Replaces the lines with the exploded composition, where w is the product's weight for percentage
// rows. Each component is assigned code first, then quantity and unit, and finally posted. False
// means that it stopped part way, with the earlier lines kept.
bool TProduccion::explote_composicion(double w)
{
    const QString articulo = valor(t("ARTI_COD")).toString();
    lineas.elimine_todas();
    // A new order numbers its exploded lines from 1 again; a saved one continues after its stored items.
    if (!m_guardada) doc.contador_lineas = 0;
    const QList<FilaComposicion> filas = lea_composicion(fdm->Velmora, articulo);
    if (filas.isEmpty()) {
        if (config.modificar_composicion) return true;
        dialogs().info(t("El producto indicado no tiene una composición."));
        asigne(t("PROR_PRODUCTO"), QString());
        return false;
    }
    const double factor = valor(t("PROR_FACTOR")).toDouble();
    // The leading :: picks the shared function; without it the member of the same name would be
    // found instead.
    const QList<ComponenteExplotado> partes = ::explote_composicion(
        filas, valor(t("PROR_CANT")).toDouble(), factor == 0 ? 1 : factor, ModoFormacion::Totales, w, politica());
    const ColumnasLinea &c = reglas.col;
    for (const ComponenteExplotado &e : partes) {
        lineas.inserte();
        lineas.asigne(c.codbar, e.fila.codbar);
        if (txt(lineas.linea, c.articulo).isEmpty()) {
            // An unknown component: its line is dropped and the explosion stops there.
            lineas.cancele();
            return false;
        }
        // A row that comes to nothing, such as a percentage row of a product without weight, is
        // skipped and the explosion goes on.
        if (e.cantidad == 0) {
            lineas.cancele();
            continue;
        }
        lineas.asigne(c.cantidad, e.cantidad);
        if (!e.unidad.isEmpty()) lineas.asigne(c.unidad, e.unidad);
        if (!lineas.poste()) return false; // the refused line stays open for the user
    }
    return true;
}

void TProduccion::copie_montaje(const QString &articulo)
{
    const auto filas = fdm->Velmora.select(
        QStringLiteral("SELECT PRMO_PROCESO, PRMO_MINUTOS FROM PRODUCTO_MONTAJE WHERE ARTI_COD = ? ORDER BY PRMO_ITEM"),
        {articulo});
    for (const QVariantList &f : filas) agregue_proceso(f.value(0).toString(), f.value(1).toInt());
}

// Adds one step to the annex, numbered one above the last. On a new order its PROR_ID stays 0 here
// because the order has no id yet.
void TProduccion::agregue_proceso(const QString &proceso, int minutos)
{
    doc.agregue_anexo({{t("PROR_ID"), m_guardada ? valor(t("PROR_ID")).toInt() : 0},
                       {t("PRMO_ITEM"), ++doc.contador_anexo},
                       {t("PRMO_PROCESO"), proceso},
                       {t("PRMO_MINUTOS"), minutos},
                       {t("PRMO_MINUTOSR"), 0},
                       {t("PRMO_ANULADO"), t("N")},
                       {t("PRMO_TRANSMIT"), t("N")}});
}

// Quantity times factor times the article's weight, divided by 1000: 3 units of factor 12 and
// weight 250 give 9. A line without a factor uses 1.
void TProduccion::peso_linea(QVariantMap &l) const
{
    const double p =
        fdm->Velmora.scalar(QStringLiteral("SELECT ARTI_PESO FROM ARTICULO WHERE ARTI_COD = ?"), {txt(l, reglas.col.articulo)})
            .toDouble();
    const double factor = l.contains(reglas.col.factor) ? num(l, reglas.col.factor) : 1.0;
    l.insert(t("PODE_PESO"), TfdmArt::fijo4(num(l, reglas.col.cantidad) * factor * p / 1000.0));
}

// Runs once the engine has accepted an article. Tax fields are zeroed, and with the NIIF setting
// its average cost overwrites the cost in the line.
bool TProduccion::despues_articulo(TEdicionLineas &l)
{
    const ColumnasLinea &c = reglas.col;
    l.linea.insert(c.iva_porc, 0.0);
    l.linea.insert(c.consumo, 0.0);
    if (config.costo_niif)
        l.linea.insert(c.costo, TfdmArt::fijo4(fdmart->costo_promedio_niif(txt(l.linea, c.articulo), txt(l.linea, c.unidad),
                                                                           valor(t("PROR_FECHA")).toDate())));
    peso_linea(l.linea);
    return true;
}

// Runs after a field of the line has changed. The weight is worked out last because it depends on
// the quantity and factor that the change may have altered.
bool TProduccion::despues_campo(TEdicionLineas &l, const QString &campo)
{
    const ColumnasLinea &c = reglas.col;
    QVariantMap &ln = l.linea;
    const QDate fecha = valor(t("PROR_FECHA")).toDate();
    ln.insert(c.iva_porc, 0.0);
    ln.insert(c.consumo, 0.0);
    // The average is asked for per unit, so a new unit needs a new cost, while a new quantity does
    // not.
    if (campo == c.unidad && config.costo_niif)
        ln.insert(c.costo, TfdmArt::fijo4(fdmart->costo_promedio_niif(txt(ln, c.articulo), txt(ln, c.unidad), fecha)));
    if ((campo == c.cantidad || campo == c.unidad) && !txt(ln, c.articulo).isEmpty()) {
        // A different quantity or unit may call for another lot, so the proposal is made again for
        // lot-controlled lines.
        if (l.es_lote) reglas.proponga_lote(ln, txt(ln, c.bodega));
        // The result is not used here, so the change stands either way; revise_existencias is what
        // can stop a save.
        if (config.verificar_existencias)
            fdmart->existencia_insuficiente(txt(ln, c.articulo), txt(ln, c.bodega), fecha,
                                            num(ln, c.cantidad) * valor(t("PROR_CANT")).toDouble() *
                                                valor(t("PROR_FACTOR")).toDouble(),
                                            txt(ln, c.unidad), true);
    }
    peso_linea(ln);
    return true;
}

// Checks stock for the whole order before a new one is saved. Lines are grouped by article and
// warehouse, so two lines that fit separately are still refused if together they need too much.
// Stops at the first shortage and leaves its line in fila_rechazada, which is -1 when there is
// none.
bool TProduccion::revise_existencias()
{
    fila_rechazada = -1;
    const ColumnasLinea &c = reglas.col;
    const QList<QVariantMap> ls = doc.lineas();
    // In article-code order, per article and warehouse (the assembly's grouping).
    QList<int> orden;
    for (int i = 0; i < ls.size(); ++i) orden << i;
    // Sorts indexes and not the lines, so the document keeps its order; the stable sort keeps
    // lines of the same article in their original sequence.
    std::stable_sort(orden.begin(), orden.end(),
                     [&](int a, int b) { return txt(ls[a], c.articulo) < txt(ls[b], c.articulo); });
    QList<LineaExistencia> grupo;
    for (int i : std::as_const(orden))
        grupo << LineaExistencia{txt(ls[i], c.articulo), txt(ls[i], c.bodega), num(ls[i], c.cantidad),
                                 ls[i].contains(c.factor) ? num(ls[i], c.factor) : 1.0};
    const QDate fecha = valor(t("PROR_FECHA")).toDate();
    // A null factor counts as 1.
    const double factor = valor(t("PROR_FACTOR")).isNull() ? 1.0 : valor(t("PROR_FACTOR")).toDouble();
    const ModoFormacion modo = config.cantidades_totales ? ModoFormacion::Totales : ModoFormacion::PorUnidad;
    for (const ExistenciaRequerida &x : agrupe_existencias(grupo)) {
        const QString unidad =
            fdm->Velmora.scalar(QStringLiteral("SELECT ARTI_UNIDAD FROM ARTICULO WHERE ARTI_COD = ?"), {x.articulo}).toString();
        const double requerida = cantidad_existencia(x.base, valor(t("PROR_CANT")).toDouble(), factor, modo);
        // Despite the name, false is the answer that rejects; true lets the check continue.
        if (!fdmart->existencia_insuficiente(x.articulo, x.bodega, fecha, requerida, unidad, true)) {
            fila_rechazada = orden.value(x.primera);
            return false;
        }
    }
    return true;
}

// Shared by both saves: a new order must also have a warehouse, which a stored order is not asked
// for. The first failure is the one reported.
bool TProduccion::valide_encabezado(bool con_bodega)
{
    if (valor(t("ARTI_COD")).toString().isEmpty() || valor(t("PROR_CANT")).toDouble() == 0) {
        dialogs().info(t("Debe especificar el código de producto y la cantidad a desensamblar."));
        return false;
    }
    if (config.maquina_obligatoria && valor(t("PROR_MAQUINA")).toString().isEmpty()) {
        dialogs().info(t("Debe indicar la máquina de la orden de producción."));
        return false;
    }
    if (con_bodega && valor(t("PROR_BODEGA")).toString().isEmpty()) {
        dialogs().info(t("Debe indicar la bodega de destino del producto."));
        return false;
    }
    return true;
}

// An order counts as posted when a voucher refers to it by kind 19 and its id. A new order has id
// 0 and is answered without a query.
bool TProduccion::contabilizada() const
{
    const int id = valor(t("PROR_ID")).toInt();
    return id != 0 &&
           fdm->Velmora
                   .scalar(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 19 AND ENCO_IDREF = ?"),
                           {id})
                   .toInt() > 0;
}

// Needs the setting to be exactly "NO", no voucher and no production document counted by the
// database. The setting is tested first, which saves the queries when it already decides.
bool TProduccion::cantidad_editable() const
{
    const int id = valor(t("PROR_ID")).toInt();
    if (config.valor_descargar != QLatin1String("NO") || contabilizada()) return false;
    return fdm->Velmora.scalar(QStringLiteral("SELECT NRO FROM DOCS_PRODUCCION(?)"), {id}).toInt() == 0;
}

bool TProduccion::lineas_editables() const
{
    return config.modificar_composicion && !contabilizada();
}

// The save object is made for one save and calls back into this order for its checks and for the
// reset afterwards.
bool TProduccion::grabe()
{
    lineas.cierre();
    TGrabacionProduccion g(*this);
    return g.grabe();
}

// Writes changes to an order already stored, outside the engine's save for new documents, so stock
// is not checked here.
bool TProduccion::grabe_guardada()
{
    lineas.cierre();
    if (!valide_encabezado(false)) return false;
    // A posted order keeps the quantity and components its voucher was made from.
    if (contabilizada() && (valor(t("PROR_CANT")).toDouble() != m_cantidad_original || doc.lineas() != m_lineas_originales)) {
        dialogs().info(t("La orden ya está contabilizada: no puede cambiar su cantidad ni sus componentes."));
        return false;
    }
    const int id = valor(t("PROR_ID")).toInt();
    // Gives lines and steps the order's id where theirs differs. Comparing first matters: editing
    // a row that already has it would mark it as changed.
    for (ClientDataSet *ds : {&doc.detalle, &doc.anexo}) {
        if (!ds->active()) continue;
        const int cid = ds->fieldIndex(t("PROR_ID"));
        for (int i = 0; i < ds->recordCount(); ++i)
            if (ds->storedValue(i, cid).toInt() != id) {
                ds->setRecNo(i);
                ds->edit();
                ds->setValue(cid, id);
                ds->post();
            }
    }
    if (!FbConnection::guarded([&] {
        FbTransaction tra(fdm->Velmora);
        doc.cabecera.writeUpdates();
        tra.commit();
        // Merged only after the commit, so a failed write keeps its pending changes and the save
        // can be tried again.
        doc.cabecera.mergeChangeLog();
    }))
        return false;
    if (fdmpro) fdmpro->id_orden_impr = QString::number(id);
    // What was just stored becomes the new reference for the posted-order check.
    m_cantidad_original = valor(t("PROR_CANT")).toDouble();
    m_lineas_originales = doc.lineas();
    return true;
}

// ---- save ------------------------------------------------------------------------------------

namespace {
TGrabacionDocumento::Variante variante_produccion()
{
    TGrabacionDocumento::Variante v;
    v.tipo = 19;
    v.sin_lineas = t("Debe indicar la composición del producto.");
    return v;
}
} // namespace

TGrabacionProduccion::TGrabacionProduccion(TProduccion &p)
    : TGrabacionDocumento(p.doc, p.reglas, variante_produccion()), m_prod(p)
{
}

// Rejects a zero quantity before the stock check, since the requirement is computed from that
// quantity.
bool TGrabacionProduccion::revise_documento()
{
    if (m_prod.valor(t("PROR_CANT")).toDouble() == 0) {
        dialogs().info(t("Debe indicar la cantidad a formar del producto."));
        return false;
    }
    return m_prod.revise_existencias();
}

bool TGrabacionProduccion::escriba()
{
    // The id is taken already: a refused header keeps it for the next save.
    if (!m_prod.valide_encabezado(true)) return false;
    return TGrabacionDocumento::escriba();
}

void TGrabacionProduccion::siguiente()
{
    // The engine moves on first, and the defaults then go into the new header; the other way round
    // they would be set on the order just saved.
    TGrabacionDocumento::siguiente();
    m_prod.reinicie();
}

// ---- search ----------------------------------------------------------------------------------

TBusquedaDocumento::Definicion TBusquedaProduccion::definicion_produccion()
{
    Definicion d;
    d.tipo = 19;
    d.buscar_por = {t("PROR_NUMERO"), t("PROR_FECHA"), t("PROR_DESC"), t("PROR_NOMCLIENTE")};
    d.opcion_anular = 162;
    d.nombre = t("la orden");
    d.nombre_eliminar = t("la orden");
    d.periodo = false;
    d.anula_lineas = false;
    return d;
}

TBusquedaProduccion::TBusquedaProduccion(QObject *parent) : TBusquedaDocumento(definicion_produccion(), parent)
{
    // Index 2 of buscar_por is the product description; reordering that list in
    // definicion_produccion would change the default search.
    buscar_por = 2;
    cualquier_posicion = true;
}

// Reads from a stored procedure whose single argument is the branch, 0 when there is no fdm. The
// search text is bound after it, matching the order of the question marks.
TBusquedaDocumento::Sentencia TBusquedaProduccion::sentencia() const
{
    Sentencia s;
    s.sql = t("select * from busqueda_produccion(?) e");
    s.parametros << (fdm ? fdm->sucursal : 0);
    if (!texto.isEmpty() && buscar_por >= 0 && buscar_por < m_def.buscar_por.size()) {
        const QString &col = m_def.buscar_por.at(buscar_por);
        // CONTAINING ignores case and takes the text literally; dates compare as their text.
        if (cualquier_posicion)
            s.sql += t(" where cast(e.%1 as varchar(300)) containing ?").arg(col);
        else
            s.sql += t(" where upper(cast(e.%1 as varchar(300))) >= upper(cast(? as varchar(300)))").arg(col);
        s.parametros << texto;
    }
    if (ordenar) s.sql += t(" order by e.PROR_FECHA desc, e.PROR_ID desc");
    return s;
}

// Without a current row the state is empty, which equals neither "A" nor "O", so the callers'
// tests refuse it.
QString TBusquedaProduccion::estado_actual() const
{
    return lista.active() && !lista.isEmpty() ? lista.text(t("PROR_ESTADO")) : QString();
}

bool TBusquedaProduccion::admite_anulacion(qint64 id)
{
    if (fdm->Velmora.scalar(t("select count(prde_id) from produccion_entrada_enc where pror_id = ?"), {id}).toInt() > 0) {
        dialogs().info(t("Anule antes las entradas de producto registradas a esta orden."));
        return false;
    }
    return true;
}

// Prepares a receipt, issue or return for the selected order. The slot of that document is emptied
// and the order's id goes into id_produccion, where the opening window can find it.
bool TBusquedaProduccion::prepare_documento(Documento d)
{
    const qint64 id = id_actual();
    if (id <= 0) return false;
    // An annulled order is not active either, whatever its state says.
    if (estado_actual() != QLatin1String("A") || anulado_actual()) {
        dialogs().info(d == Documento::Entrada  ? t("No se pueden hacer entradas sobre una orden que no está activa.")
                       : d == Documento::Salida ? t("No se pueden hacer salidas sobre una orden que no está activa.")
                                                : t("No se pueden hacer devoluciones sobre una orden que no está activa."));
        return false;
    }
    // The window opens a new document, not one to view.
    fdminv->abrir_documento = false;
    if (d == Documento::Entrada) fdminv->id_prodentrada().clear();
    else if (d == Documento::Salida) fdminv->id_prodsalida().clear();
    else fdminv->id_proddevolucion().clear();
    fdminv->id_produccion() = QString::number(id);
    return true;
}

// Closes the selected order after a confirmation and posts its receipts again. The result says
// whether it was closed and lists the receipts that could not be posted; leaving early returns it
// with cerrada still unset.
TBusquedaProduccion::Cierre TBusquedaProduccion::cierre()
{
    Cierre r;
    const qint64 id = id_actual();
    if (id <= 0 || anulado_actual()) return r;
    const QString estado = estado_actual();
    // State "O" may be closed too, although prepare_documento accepts new documents only in state
    // "A".
    if (estado != QLatin1String("A") && estado != QLatin1String("O")) {
        dialogs().info(t("No se pueden cerrar una orden que no está activa."));
        return r;
    }
    // Adds both quantities of the live receipts, so 8 and 2 count as 10. With no receipts the sum
    // is null, which becomes 0 and is refused below.
    const double producido =
        fdm->Velmora
            .scalar(t("SELECT CAST(SUM(ED.pren_cantok+ED.pren_cantmal) AS NUMERIC(18,2)) FROM produccion_entrada_det ed, "
                      "produccion_entrada_enc PE WHERE ED.prde_id = PE.prde_id AND PRDE_ANULADO = 'N' AND PE.pror_id = ?"),
                    {id})
            .toDouble();
    if (!(producido > 0)) {
        dialogs().info(t("Debe ingresar antes al menos una entrada de producto."));
        return r;
    }
    if (!dialogs().yesNo(t("La orden ") + prefijo_actual() + numero_actual() + t(" tiene ") + lista.text(t("PROR_ENTRADAS")) +
                             t(" unidades producidas. Desea cerrarla?"),
                         false))
        return r;

    // The live receipts and their interfaces, all chosen before anything changes.
    struct Recibo
    {
        int id = 0;
        QString documento;
        QDate fecha;
        int interfaz = 0;
    };
    QList<Recibo> recibos;
    for (const QVariantList &f : fdm->Velmora.select(t("select prde_id, prde_pref, prde_numero, prde_fecha from "
                                                       "produccion_entrada_enc where pror_id = ? and prde_anulado = 'N' "
                                                       "order by prde_id"),
                                                     {id}))
        recibos << Recibo{f.value(0).toInt(), f.value(1).toString() + f.value(2).toString(), f.value(3).toDate(),
                          fdminv->abre_interfaz(20, f.value(1).toString(), true)};

    // The state change has its own transaction, so a receipt that later fails to post does not
    // reopen the order.
    if (!FbConnection::guarded([&] {
            FbTransaction tra(fdm->Velmora);
            fdm->Velmora.execute(t("update produccion_orden set pror_estado = 'C', pror_usuario = ? where pror_id = ?"),
                                 {fdm->usuario, id});
            tra.commit();
        }))
        return r;
    r.cerrada = true;

    // Each receipt loses its vouchers and gets its new one in one transaction; a receipt whose
    // posting fails keeps what it had.
    const ProcedimientoContable proc = TfdmInv::procedimiento(20);
    for (const Recibo &x : std::as_const(recibos)) {
        // With no interface chosen the receipt is not touched and is reported as failed.
        if (x.interfaz == 0) {
            r.fallidas << x.documento;
            continue;
        }
        bool hecho = false;
        FbConnection::guarded([&] {
            FbTransaction tra(fdm->Velmora);
            // The receipt takes what the order consumed in the end, then its vouchers are made again.
            fdm->Velmora.execute(t("EXECUTE PROCEDURE COSTEE_PRODUCCION_ENTRADA(?)"), {x.id});
            Tcontabilizacion::anule_comprobante(20, x.id, true);
            const Tcontabilizacion::Pendiente p = Tcontabilizacion::escriba_pendiente(proc, x.id, x.interfaz, x.fecha);
            // Both the pending entry and its posting must give a non-zero result. Otherwise the
            // transaction ends without a commit, which also undoes the new costing and the removal
            // of the old vouchers.
            if (p.idcnt != 0 && Tcontabilizacion::contabiliza_pendiente(p.idcnt) != 0) {
                tra.commit();
                // Set after the commit, so a commit that fails also puts the receipt among the
                // failed ones.
                hecho = true;
            }
        });
        if (!hecho) r.fallidas << x.documento;
    }
    if (!r.fallidas.isEmpty())
        dialogs().info(t("La orden quedó cerrada, pero no se pudieron contabilizar de nuevo las entradas: ") +
                       r.fallidas.join(t(", ")) + QLatin1Char('.'));
    // The list is read again so that it shows the order's new state.
    refresque();
    return r;
}
