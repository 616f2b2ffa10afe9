/*
 * Assembles a product from its components, document type 15: the components leave stock as lines
 * and the product comes in. TEnsamble holds the document being typed; a change of product,
 * quantity or unit recomputes the product's weight, may rebuild the lines through explote and then
 * adjusts the product's serials. Line hooks keep taxes, batch and weight in step with the edited
 * line. TGrabacionEnsamble checks quantities, batches, stock and the weight balance before the
 * save and works out the product's cost. The end of the file searches assemblies and sends a saved
 * one to the warehouse system as a SOAP message.
 */
#include "production/ensamble.h"

#include "catalog/dmart.h"
#include "parties/dmter.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/rounding.h"
#include "platform/textwriters.h"
#include "shell/dm.h"
#include "shell/exportawms.h"
#include "shell/menus.h"
#include "shell/principal.h"

#include <algorithm>
#include <cmath>

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }
double f4(double v) { return TfdmArt::fijo4(v); }

// vence is left unset, so these lines carry no expiry date; the dismantling's do.
ColumnasLinea columnas_ensamble()
{
    ColumnasLinea c;
    c.item = t("ESDE_ITEM");
    c.codbar = t("ESDE_CODBAR");
    c.articulo = t("ARTI_COD");
    c.descripcion = t("ESDE_DESC");
    c.bodega = t("BODE_COD");
    c.cantidad = t("ESDE_CANT");
    c.unidad = t("ESDE_UNIDAD");
    c.factor = t("ESDE_FACTOR");
    c.lote = t("ESDE_LOTE");
    c.costo = t("ESDE_COSTO");
    c.total = t("ESDE_TOTAL");
    c.obs = t("ESDE_OBS");
    c.anulado = t("ESDE_ANULADO");
    c.transmit = t("ESDE_TRANSMIT");
    return c;
}

DocumentoInventario fila_ensamble()
{
    DocumentoInventario d;
    d.tipo = 15;
    d.encabezado = t("ENSAMBLES");
    d.detalle = t("ENSAMBLES_DETALLE");
    d.columna_id = t("ENSA_ID");
    d.columna_numero = t("ENSA_NUMERO");
    d.procedimiento_id = t("CAMBIE_ID_ENSAMBLE");
    d.contabil_local = t("CONTABIL_ENSAMBLE");
    d.contabil_niif = t("CONTABIL_ENSAMBLE_NIIF");
    d.raiz = t("ENSA");
    d.raiz_detalle = t("ESDE");
    d.columna_fecha = t("ENSA_FECHA");
    d.columna_bodega = t("BODE_COD");
    d.columna_nit = t("TERC_NIT");
    d.columna_usuario = t("ENSA_USUARIO");
    d.lineas = columnas_ensamble();
        // The line is worth its cost times its quantity: the article's taxes stand in their own
    // columns (imptos_componente), out of the amounts, so the order's arithmetic gives just that.
    d.importes = VarianteImportes::Orden;
    // The components leave stock; the product's serials (item 0) enter, each row says so.
    d.seriales_entran = false;
    // Quantity and factor start at 1 because the per-unit stock check multiplies by both, and a 0
    // in either would make the needed stock 0.
    d.valores_nuevos = {{t("ENSA_ANULADO"), t("N")}, {t("ENSA_TRANSMIT"), t("N")}, {t("ENSA_CANT"), 1.0},
                        {t("ENSA_FACTOR"), 1.0}};
    d.ventana_captura = t("Tfensambles");
    d.ventana_vista = t("Tfedtensambles");
    d.ventana_busqueda = t("Tfbuscensamble");
    d.ventana_impresion = t("Tfimprensamble");
    d.aviso_prueba = t("Debe registrar antes al menos un ensamble.");
    d.opcion_vista = 51;
    return d;
}

// Registered when the program loads, so every engine finds the assembly by its type.
const DocumentoInventario &registro_ensamble = TfdmInv::registre(fila_ensamble());

// True for an exact SI alone; an empty or differently written setting counts as no.
bool si(const char *c, const char *p)
{
    return fdm->configuracion(QStringLiteral("INVENTARIO"), QString::fromUtf8(c), QString::fromUtf8(p)) == QLatin1String("SI");
}

TLineasDocumento::Opciones opciones(const TEnsamble::Configuracion &c)
{
    TLineasDocumento::Opciones o;
    o.filtrar_bodega_grupo = c.filtrar_bodegas_grupo;
    // Components leave at their average cost; quantities and batches are checked by the save.
    o.sugerir_promedio = true;
    o.consumo_fuera_del_costo = false;
    o.consumo_en_unidad = false;
    o.vence_obligatorio = false;
    o.revision_minima = true;
    return o;
}

// The statement must give the id first and the name second, since the columns are read by
// position.
QList<TEnsamble::Opcion> opciones_de(const QString &sql)
{
    QList<TEnsamble::Opcion> r;
    for (const QVariantList &f : fdm->Velmora.select(sql)) r.append({f.value(0).toInt(), f.value(1).toString()});
    return r;
}
} // namespace

const DocumentoInventario &documento_ensamble()
{
    return registro_ensamble;
}

TCapturaDocumento::Definicion definicion_ensamble()
{
    TCapturaDocumento::Definicion d;
    d.tipo = 15;
    d.pregunta_recuperacion =
        t("Se encontró un ensamble previo que no está correctamente registrada. Desea Eliminarla o Recuperarla?");
    return d;
}

TVistaDocumento::Definicion definicion_vista_ensamble()
{
    TVistaDocumento::Definicion d;
    d.tipo = 15;
    d.no_encontrado = t("No se encuentra el ensamble solicitado.");
    return d;
}

TEnsamble::Configuracion TEnsamble::Configuracion::lea()
{
    Configuracion c;
    // Assigns the inherited settings alone, filtrar_bodegas_grupo among them; the assembly's own
    // follow.
    static_cast<AjustesInventario &>(c) = AjustesInventario::lea();
    c.totales = si("ENSAMBLES", "FORMACIONES CON CANTIDADES TOTALES");
    c.modificar_composicion = si("ENSAMBLES", "PERMITIR MODIFICAR LA COMPOSICION DE LOS PRODUCTOS");
    c.operario_obligatorio = si("ENSAMBLES", "OPERARIO Y MAQUINA OBLIGATORIOS");
    c.verificar_al_digitar = si("ENSAMBLES", "VERIFICAR EXISTENCIAS AL DIGITAR CANTIDADES Y UNIDADES");
    c.articulo_base = si("ENSAMBLES", "ENSAMBLES CON UN ARTICULO PRINCIPAL COMO BASE");
    c.lote_sin_cantidad = si("EXISTENCIAS", "SUGERIR EL LOTE MAS NUEVO O MAS VIEJO SIN IMPORTAR LA CANTIDAD A SALIR");
    return c;
}

// The initialisers use one another: reglas needs config and doc, lineas needs doc and reglas.
// Members are built in the order of their declaration, so that order has to match. The hooks
// capture this and are valid as long as the object stays where it is.
TEnsamble::TEnsamble()
    : config(Configuracion::lea()), doc(definicion_ensamble()), reglas(doc.documento().lineas, opciones(config)),
      lineas(doc, reglas), producto(doc, t("ENSA"), config.filtrar_bodegas_grupo)
{
    lineas.despues_articulo = [this](TEdicionLineas &l) { return despues_articulo(l); };
    lineas.despues_campo = [this](TEdicionLineas &l, const QString &campo) { return despues_campo(l, campo); };
    lineas.valores_linea = [this](QVariantMap &l) {
        // A new line takes the components' warehouse, which can differ from the one the product
        // enters; if it is empty, the document's warehouse serves.
        const QString b = bodega_componentes.isEmpty() ? doc.valor(t("BODE_COD")).toString() : bodega_componentes;
        l.insert(reglas.col.bodega, b);
        // The weight starts at 0 so that the line has a value before its article is known.
        l.insert(t("ESDE_PESO"), 0.0);
    };
    doc.revise_encabezado = [this] {
        const double q = doc.valor(t("ENSA_CANT")).toDouble();
        if (doc.valor(t("ARTI_COD")).toString().trimmed().isEmpty() || q == 0) {
            dialogs().info(t("Debe especificar el código de producto y la cantidad a desensamblar."));
            return false;
        }
        // A null operator or machine reads as 0, so leaving either one blank is refused as well.
        if (config.operario_obligatorio &&
            (doc.valor(t("ENSA_OPER")).toInt() == 0 || doc.valor(t("ENSA_MAQUINA")).toInt() == 0)) {
            dialogs().info(t("Debe indicar el operario y máquina del ensamble."));
            return false;
        }
        return true;
    };
}

void TEnsamble::lea_listas()
{
    operarios = opciones_de(t("SELECT ENOP_ID, ENOP_NOMBRE FROM ENSAMBLE_OPERARIO ORDER BY ENOP_ID"));
    maquinas = opciones_de(t("SELECT ENMA_ID, ENMA_NOMBRE FROM ENSAMBLE_MAQUINA ORDER BY ENMA_ID"));
    turnos = opciones_de(t("SELECT ENSA_TURNO, ENSA_NOMBRE FROM ENSAMBLE_TURNO ORDER BY ENSA_TURNO"));
}

bool TEnsamble::abra()
{
    // The lists have to be read before reinicie, which takes the first entry of each as the
    // default.
    lea_listas();
    if (fdmart) fdmart->validar_reservas = true;
    if (!doc.abra()) return false;
    if (!doc.recuperado()) reinicie();
    else {
        // The components' warehouse and the weighed flag are kept outside the document, so a
        // recovered one has them worked out again: the first from the document's warehouse, the
        // second from the article.
        bodega_componentes = doc.valor(t("BODE_COD")).toString();
        const QString p = producto.articulo();
        producto.recupere();
        producto_pesado = !p.isEmpty() && fdm->Velmora.scalar(t("SELECT ARTI_PRODCANT FROM ARTICULO WHERE ARTI_COD = ?"), {p})
                                                  .toString() == QLatin1String("S");
    }
    return true;
}

void TEnsamble::reinicie()
{
    // An open line is cancelled before the header is rewritten, so it can't end up in the next
    // assembly.
    if (lineas.abierta()) lineas.cancele();
    const QString b = doc.bodega_predeterminada();
    // An empty list leaves the field null, which the header check refuses if operator and machine
    // are compulsory.
    doc.asigne(t("ENSA_OPER"), operarios.isEmpty() ? QVariant() : QVariant(operarios.first().id));
    doc.asigne(t("ENSA_MAQUINA"), maquinas.isEmpty() ? QVariant() : QVariant(maquinas.first().id));
    doc.asigne(t("ENSA_TURNO"), turnos.isEmpty() ? QVariant() : QVariant(turnos.first().id));
    // The default warehouse is written to the product, the surplus and the components alike,
    // replacing the previous choice; the dismantling keeps its own.
    doc.asigne(t("BODE_COD"), b);
    doc.asigne(t("ENSA_BODRETAL"), b);
    doc.asigne(t("ENSA_PESO"), 0.0);
    doc.asigne(t("ENSA_CANTRETAL"), 0.0);
    doc.asigne(t("NUMOK"), t("N"));
    bodega_componentes = b;
    doc.seriales.clear();
    producto.unidades.clear();
    producto.lote = producto_pesado = false;
    busqueda_sobrante = false;
    if (fdmart) fdmart->validar_reservas = true;
}

void TEnsamble::active()
{
    doc.active();
    // Operators, machines and shifts may have been edited in another window meanwhile, so the
    // lists are read again.
    lea_listas();
}

double TEnsamble::peso_articulo(const QString &codigo) const
{
    return fdm->Velmora.scalar(t("SELECT ARTI_PESO FROM ARTICULO WHERE ARTI_COD = ?"), {codigo}).toDouble();
}

void TEnsamble::peso_producto()
{
    // The document's weight: quantity x factor x weight per base unit (kilograms), or the
    // quantity itself for a product without weight.
    const QString p = doc.valor(t("ARTI_COD")).toString();
    const double q = doc.valor(t("ENSA_CANT")).toDouble();
    const double f = doc.valor(t("ENSA_FACTOR")).toDouble();
    // An empty code skips the query and counts as no weight, so the document's weight falls back
    // to the quantity.
    const double w = p.isEmpty() ? 0.0 : peso_articulo(p);
    // For 3 boxes of factor 12 with a weight of 250 per base unit, 3 x 12 x 250 / 1000 gives 9. A
    // factor of 0 counts as 1, so the weight isn't lost before a unit is set.
    doc.asigne(t("ENSA_PESO"), w == 0 ? f4(q) : f4(q * (f == 0 ? 1.0 : f) * w / 1000.0));
}

// The factor is looked up from article and unit instead of read from the line, so the result
// doesn't depend on the factor column being up to date. A quantity of 2 at factor 12 and weight
// 500 gives 12. An article without weight gives 0 here, not its quantity as in peso_producto, so
// it adds nothing to the balance at the save.
void TEnsamble::peso_linea(QVariantMap &l) const
{
    const QString a = l.value(reglas.col.articulo).toString();
    const double w = a.isEmpty() ? 0.0 : peso_articulo(a);
    l.insert(t("ESDE_PESO"), w == 0 ? 0.0
                                    : f4(l.value(reglas.col.cantidad).toDouble() *
                                         fdmart->factor_unidad(a, l.value(reglas.col.unidad).toString()) * w / 1000.0));
}

// Completes a line whose article was just set. The weight and the serials come last because they
// rest on the article, quantity and unit already in the line.
bool TEnsamble::despues_articulo(TEdicionLineas &l)
{
    const ColumnasLinea &c = reglas.col;
    imptos_componente(l.linea, t("ESDE"), c.iva_porc, c.consumo);
    if (l.es_lote) {
        QString lote;
        // q is a local copy, so whatever the batch selection does with it, the line keeps its
        // quantity.
        double q = l.linea.value(c.cantidad).toDouble();
        fdmart->seleccione_lote(l.linea.value(c.articulo).toString(), l.linea.value(c.bodega).toString(), q,
                                l.linea.value(c.unidad).toString(), lote);
        // When no batch was chosen the line keeps the one it had; after a change of quantity or
        // unit, despues_campo does overwrite it.
        if (!lote.isEmpty()) l.linea.insert(c.lote, lote);
    }
    peso_linea(l.linea);
    l.ajuste_seriales();
    return true;
}

bool TEnsamble::despues_campo(TEdicionLineas &l, const QString &campo)
{
    const ColumnasLinea &c = reglas.col;
    QVariantMap &ln = l.linea;
    if (campo == c.unidad) imptos_componente(ln, t("ESDE"), c.iva_porc, c.consumo);
    const QString a = ln.value(c.articulo).toString(), b = ln.value(c.bodega).toString();
    // A missing factor counts as 1, which also keeps the division by f below from dividing by 0.
    const double f = ln.value(c.factor).toDouble() == 0 ? 1.0 : ln.value(c.factor).toDouble();
    if (campo == c.lote) {
        const QString lote = ln.value(c.lote).toString().trimmed();
        const double base = f4(ln.value(c.cantidad).toDouble() * f);
        // There is nothing to compare without batch control, a batch or a positive quantity. The
        // quantity hasn't changed, so the weight needs no update either.
        if (!l.es_lote || lote.isEmpty() || base <= 0) return true;
        // The balance is compared with the quantity in base units, at the document's date: 5 boxes
        // of factor 12 need 60.
        const double saldo = fdm->Velmora.scalar(t("SELECT SALDO FROM SALDO_LOTE_FECHA(?, ?, ?, ?)"), {a, b, lote, l.fecha()})
                                 .toDouble();
        if (saldo >= base) return true;
        dialogs().info(t("El saldo del lote ") + a + QLatin1Char('-') + lote + t(" es insuficiente. Disponible:") +
                       NumberMask::format(saldo, t("0.00")));
        // If batches are suggested regardless of quantity, the batch stays and the quantity
        // shrinks to what it holds: a balance of 36 at factor 12 leaves 3. A negative balance
        // leaves 0. Otherwise the quantity stays and the batch is cleared for the user to choose
        // another.
        if (config.lote_sin_cantidad) ln.insert(c.cantidad, f4(std::max(saldo, 0.0) / f));
        else ln.insert(c.lote, QString());
        // The quantity may just have been cut, so the weight has to follow it.
        peso_linea(ln);
        return true;
    }
    if (campo == c.cantidad || campo == c.unidad) {
        // A batch chosen for the old quantity may not cover the new one, so it is chosen again.
        // With lote_sin_cantidad the choice ignores quantity and the batch can stay.
        if (l.es_lote && !config.lote_sin_cantidad && ln.value(c.cantidad).toDouble() != 0) {
            QString lote;
            double q = ln.value(c.cantidad).toDouble();
            fdmart->seleccione_lote(a, b, q, ln.value(c.unidad).toString(), lote);
            // Written even when empty, so a batch picked for another quantity doesn't stay on the
            // line.
            ln.insert(c.lote, lote);
        }
        if (config.verificar_al_digitar && !a.isEmpty()) {
            const double q = ln.value(c.cantidad).toDouble();
            // In totals mode the line already holds the full quantity. Per unit it holds what one
            // product takes: 2 per unit for 10 boxes of factor 12 needs 10 x 2 x 12 = 240.
            const double qs = modo() == ModoFormacion::Totales
                                  ? q
                                  : doc.valor(t("ENSA_CANT")).toDouble() * q * doc.valor(t("ENSA_FACTOR")).toDouble();
            // Only its messages matter: the line stays as typed.
            fdmart->existencia_insuficiente(a, b, l.fecha(), qs, ln.value(c.unidad).toString(), fdmart->validar_reservas);
        }
    }
    peso_linea(ln);
    return true;
}

bool TEnsamble::cambie_producto(const QString &texto)
{
    // A product search is starting, so its result must not be taken for the surplus article that
    // cambie_sobrante may have been looking for.
    if (texto.trimmed().startsWith(QLatin1Char('?'))) busqueda_sobrante = false;
    if (!producto.valide(texto)) return false;
    const QString codigo = producto.articulo();
    // If users may not change compositions, a product without one could never get lines, so it is
    // refused and cleared here rather than at the save.
    if (!config.modificar_composicion && lea_composicion(fdm->Velmora, codigo).isEmpty()) {
        dialogs().info(t("El producto indicado no tiene una composición."));
        producto.limpie();
        return false;
    }
    // Clears the expiry date left by an earlier product that was kept in batches.
    if (!producto.lote) doc.asigne(t("LOTE_VENCE"), QVariant());
    // This flag decides whether the save demands that the components' weight match the product's.
    producto_pesado =
        fdm->Velmora.scalar(t("SELECT ARTI_PRODCANT FROM ARTICULO WHERE ARTI_COD = ?"), {codigo}).toString() == QLatin1String("S");
    if (doc.valor(t("BODE_COD")).toString().isEmpty()) doc.asigne(t("BODE_COD"), doc.bodega_predeterminada());
    peso_producto();
    // At the product's entry a product without weight weighs 0: its percentage rows give nothing.
    explote(peso_articulo(codigo));
    // Runs after explote, which carries over the product serials it finds; this call then fits
    // them to the new article.
    seriales_producto();
    return true;
}

// Lines are rebuilt in totals mode alone; per unit they hold what one product takes and don't
// change with the quantity. A quantity of 0 leaves the existing lines in place. Unlike the
// dismantling, a repeated quantity explodes again and discards edits to the lines.
void TEnsamble::cambie_cantidad(double cantidad)
{
    const QString p = producto.articulo();
    cantidad = producto.cantidad(cantidad);
    doc.asigne(t("ENSA_CANT"), cantidad);
    peso_producto();
    if (doc.valor(t("BODE_COD")).toString().isEmpty()) doc.asigne(t("BODE_COD"), doc.bodega_predeterminada());
    if (modo() == ModoFormacion::Totales && cantidad != 0 && !p.isEmpty()) {
        const double w = peso_articulo(p);
        // A product without weight counts as 1 here, so its percentage components get a quantity,
        // while at the product's entry they get none.
        explote(w == 0 ? 1.0 : w);
    }
    seriales_producto();
}

// A new unit changes the product's factor, and through it the weight, the totals and the number of
// serials, so these follow in that order.
void TEnsamble::cambie_unidad(const QString &u)
{
    const QString p = producto.articulo();
    producto.cambie_unidad(u);
    peso_producto();
    if (modo() == ModoFormacion::Totales && doc.valor(t("ENSA_CANT")).toDouble() != 0 && !p.isEmpty()) {
        if (doc.valor(t("BODE_COD")).toString().isEmpty()) doc.asigne(t("BODE_COD"), doc.bodega_predeterminada());
        const double w = peso_articulo(p);
        explote(w == 0 ? 1.0 : w);
    }
    seriales_producto();
}

void TEnsamble::cambie_bodega(const QString &bodega)
{
    doc.asigne(t("BODE_COD"), bodega);
    // The product's serials carry the warehouse they enter, so they are adjusted when it changes.
    seriales_producto();
}

// Returns the description to show, or an empty text when no article was accepted. In the refused
// cases the stored code is emptied too, so the document isn't left with an unknown or inactive
// surplus article.
QString TEnsamble::cambie_sobrante(const QString &texto)
{
    const QString codigo = texto.trimmed();
    if (codigo.startsWith(QLatin1Char('?'))) {
        // The text after the question mark becomes the search text: "?tubo" searches for "tubo".
        // The flag tells the window that the article found belongs to the surplus and not to the
        // product.
        fdmart->texto_busqueda = codigo.mid(1);
        busqueda_sobrante = true;
        doc.asigne(t("ENSA_CODRETAL"), QString());
        return QString();
    }
    doc.asigne(t("ENSA_CODRETAL"), codigo);
    if (codigo.isEmpty()) return QString();
    const QString desc = fdmart->desc_articulo(codigo);
    if (desc.isEmpty()) {
        doc.asigne(t("ENSA_CODRETAL"), QString());
        return QString();
    }
    if (fdmart->estado_articulo(codigo) == QLatin1String("I")) {
        fdm->mostrar_advertencia(t("El artículo ") + codigo + t(" está inactivo."));
        doc.asigne(t("ENSA_CODRETAL"), QString());
        return QString();
    }
    return desc;
}

void TEnsamble::explote(double peso)
{
    // The components' lines go, with their serials; the product's serials (item 0) stay.
    QList<QVariantMap> producto;
    // The product's serials are set aside before the lines go, because deleting the lines may
    // touch the shared serial list; assigning them back also drops whatever the components left
    // there.
    for (const QVariantMap &s : std::as_const(doc.seriales))
        if (s.value(t("SEDO_ITEM")).toInt() == 0) producto << s;
    lineas.elimine_todas();
    doc.seriales = producto;
    // The counter goes back to 0 after the deletion, so that the new lines don't continue the old
    // numbering.
    doc.contador_lineas = 0;
    const QString p = doc.valor(t("ARTI_COD")).toString();
    // An empty product ends here with its lines already gone, so no components of an earlier
    // product remain.
    if (p.isEmpty()) return;
    const auto componentes = explote_composicion(lea_composicion(fdm->Velmora, p), doc.valor(t("ENSA_CANT")).toDouble(),
                                                 doc.valor(t("ENSA_FACTOR")).toDouble(), modo(), peso);
    const ColumnasLinea &c = reglas.col;
    for (const ComponenteExplotado &k : componentes) {
        if (!lineas.inserte()) return;
        // Written field by field: the component is validated as if it were typed.
        lineas.asigne(c.codbar, k.fila.codbar);
        lineas.asigne(c.cantidad, k.cantidad);
        lineas.asigne(c.unidad, k.unidad);
        lineas.poste();
    }
}

// Returns true when the serials were adjusted. With the product, warehouse, unit or quantity
// missing, or for an article whose control isn't "S", it returns false and leaves the list as it
// was, so callers can run it after each header step without checking first.
bool TEnsamble::seriales_producto()
{
    const QString p = doc.valor(t("ARTI_COD")).toString(), b = doc.valor(t("BODE_COD")).toString();
    const double q = doc.valor(t("ENSA_CANT")).toDouble();
    if (p.isEmpty() || b.isEmpty() || doc.valor(t("ENSA_UNIDAD")).toString().isEmpty() || q == 0 ||
        fdmart->control_existe_articulo(p) != QLatin1String("S"))
        return false;
    const double f = doc.valor(t("ENSA_FACTOR")).toDouble();
    // The rows go under item 0, which keeps them apart from those of the component lines, and the
    // final true marks them as entering stock.
    TLineasDocumento::ajuste_seriales(doc.seriales, 15, 0, 0, p, b, q, f == 0 ? 1.0 : f, true);
    return true;
}

// A line without a value in the column adds 0. The total goes through f4 like the single weights,
// so the balance compares figures treated alike.
double TEnsamble::suma(const QString &campo) const
{
    double s = 0;
    for (const QVariantMap &l : doc.lineas()) s += l.value(campo).toDouble();
    return f4(s);
}

bool TEnsamble::grabe(const std::function<void(const QString &)> &estado)
{
    // A line still being edited has to be accepted first; if it is refused, nothing is saved and
    // the user stays on it.
    if (lineas.abierta() && !lineas.cierre()) return false;
    TGrabacionEnsamble g(*this);
    g.estado = estado;
    if (!g.grabe()) return false;
    // siguiente sets cerrar when a production plan asked for this assembly; the window is then
    // about to close and needs no fresh document.
    if (!cerrar) reinicie();
    return true;
}

// ---- the save ------------------------------------------------------------------------------------

namespace {
TGrabacionDocumento::Variante variante_ensamble()
{
    TGrabacionDocumento::Variante v;
    v.tipo = 15;
    v.sin_lineas = t("Debe indicar la composición del producto.");
    return v;
}
} // namespace

TGrabacionEnsamble::TGrabacionEnsamble(TEnsamble &ensamble)
    : TGrabacionDocumento(ensamble.doc, ensamble.reglas, variante_ensamble()), m_ens(ensamble)
{
}

// Last check before writing, run from the simplest refusal to the costliest: missing quantity,
// empty lines, missing batches, then stock and weight. False stops the save with the document
// still open for correction.
bool TGrabacionEnsamble::revise_documento()
{
    TCapturaDocumento &d = m_doc;
    const ColumnasLinea &c = m_reglas.col;
    const double cantidad = d.valor(t("ENSA_CANT")).toDouble();
    // A null quantity would read as 0, so it is told apart here and gets its own message.
    if (d.valor(t("ENSA_CANT")).isNull() || !d.valor(t("ENSA_CANT")).isValid()) {
        dialogs().info(t("Debe indicar la cantidad a formar del producto."));
        return false;
    }
    // Works on a copy, so sorting by article sets the order of the checks and messages without
    // moving the lines in the document. The stable sort keeps lines of the same article in their
    // typed order.
    QList<QVariantMap> lineas = d.lineas();
    std::stable_sort(lineas.begin(), lineas.end(), [&](const QVariantMap &a, const QVariantMap &b) {
        return a.value(c.articulo).toString() < b.value(c.articulo).toString();
    });
    QList<LineaExistencia> cantidades;
    for (const QVariantMap &l : lineas) {
        if (l.value(c.cantidad).toDouble() == 0) {
            dialogs().info(t("No puede dejar la cantidad del artículo ") + l.value(c.codbar).toString() + t("en cero."));
            return false;
        }
        const double f = l.value(c.factor).toDouble();
        cantidades.append({l.value(c.articulo).toString(), l.value(c.bodega).toString(), l.value(c.cantidad).toDouble(),
                           f == 0 ? 1.0 : f});
    }
    // A separate loop, so missing batches are reported once no line has a quantity of 0. "L" marks
    // an article kept in batches, as "S" marks serials in seriales_producto.
    for (const QVariantMap &l : lineas) {
        const QString a = l.value(c.articulo).toString();
        if (fdmart->control_existe_articulo(a) == QLatin1String("L") && l.value(c.lote).toString().trimmed().isEmpty()) {
            dialogs().info(t("Debe indicar un número de lote para el artículo ") + a);
            return false;
        }
    }
    // Stock per article and warehouse; at the first refusal the weight balance still runs.
    bool existencias = true;
    const QDate fecha = d.valor(t("ENSA_FECHA")).toDate();
    for (const ExistenciaRequerida &e : agrupe_existencias(cantidades)) {
        // The grouped quantities are in base units, so the check has to be given the article's own
        // unit and not the one typed on a line.
        const QString unidad =
            fdm->Velmora.scalar(t("SELECT ARTI_UNIDAD FROM ARTICULO WHERE ARTI_COD = ?"), {e.articulo}).toString();
        // Per unit the grouped quantity covers one product and has to be scaled by the document's
        // quantity and factor; the mode tells the function which case it is.
        const double q = cantidad_existencia(e.base, cantidad, d.valor(t("ENSA_FACTOR")).toDouble(), m_ens.modo());
        if (!fdmart->existencia_insuficiente(e.articulo, e.bodega, fecha, q, unidad, fdmart->validar_reservas)) {
            existencias = false;
            break;
        }
    }
    if (m_ens.producto_pesado) {
        const QString retal = d.valor(t("ENSA_CODRETAL")).toString().trimmed();
        // Turns the surplus quantity into weight: an article with ARTI_PESO 500 counts 0.5 per
        // unit. Without a surplus article the quantity itself is taken as the weight.
        const double r = retal.isEmpty()
                             ? 1.0
                             : fdm->Velmora.scalar(t("SELECT ARTI_PESO / 1000 FROM ARTICULO WHERE ARTI_COD = ?"), {retal})
                                   .toDouble();
        const BalancePeso b = balance_peso(m_ens.suma(t("ESDE_PESO")), d.valor(t("ENSA_PESO")).toDouble(),
                                           d.valor(t("ENSA_CANTRETAL")).toDouble(), r);
        if (!b.cuadra) {
            dialogs().info(t("La suma de los componentes debe ser igual a la cantidad producida."));
            // The surplus worked out by the balance is put in the header, yet the save stops, so
            // the user sees the figure and can accept or correct it before saving again.
            d.asigne(t("ENSA_CANTRETAL"), b.sobrante);
            return false;
        }
        // A surplus quantity needs an article to be booked under, even when the weights already
        // match.
        if (d.valor(t("ENSA_CANTRETAL")).toDouble() != 0 && retal.isEmpty()) {
            dialogs().info(t("Debe indicar el código del artículo para el sobrante."));
            return false;
        }
    }
    // The stock refusal is held until here so that one attempt reports both a shortage and a
    // weight difference.
    if (!existencias) return false;
    // The warehouse and the cost are filled in once nothing can refuse the document any more, so a
    // stopped save leaves these fields as they were.
    if (d.valor(t("ENSA_BODRETAL")).toString().isEmpty()) d.asigne(t("ENSA_BODRETAL"), d.bodega_predeterminada());
    d.asigne(t("ENSA_COSTO"), costo_producto(m_ens.suma(c.total), cantidad, m_ens.modo()));
    return true;
}

void TGrabacionEnsamble::imprima()
{
    // Without option 54 the assembly stays saved and the print step is passed over.
    if (fdm->valide_acceso(t("INVENTARIO"), 54)) TGrabacionDocumento::imprima();
}

void TGrabacionEnsamble::siguiente()
{
    // A quantity other than 0 means the capture was opened from a production plan. Both quantities
    // go back to 0 so that a later assembly isn't taken for the plan's.
    if (m_ens.cantidad_plan != 0) {
        // The production plan takes the new id back; the window closes.
        fdminv->id_ensamble() = QString::number(m_id);
        fdminv->cantidad_ensamble = 0;
        m_ens.cantidad_plan = 0;
        m_ens.cerrar = true;
    }
    TGrabacionDocumento::siguiente();
}

// ---- the search ------------------------------------------------------------------------------

TBusquedaDocumento::Definicion TBusquedaEnsamble::definicion_ensamble()
{
    // Called by the constructor before the base object exists, so it must not use members. Within
    // the class its name hides the free function that defines the capture.
    Definicion d;
    d.tipo = 15;
    d.buscar_por = {t("ENSA_NUMERO"), t("ENSA_FECHA"), t("ENSA_CONC"), t("ENSA_REFER")};
    d.opcion_anular = 52;
    d.nombre = t("el ensamble");
    d.nombre_eliminar = t("el ensamble");
    d.sucursal = Definicion::Sucursal::PrefijosYCero;
    d.columnas = {t("ENSA_ID"),     t("PREF_PRE"),  t("ENSA_NUMERO"), t("ENSA_FECHA"), t("ARTI_COD"),
                  t("ENSA_CANT"),   t("ENSA_UNIDAD"), t("ENSA_CONC"), t("ENSA_REFER"), t("ENSA_ANULADO")};
    d.tope = 1000;
    d.anula_lineas = false;
    return d;
}

TBusquedaEnsamble::TBusquedaEnsamble(QObject *parent) : TBusquedaDocumento(definicion_ensamble(), parent) {}

// ---- the warehouse-management dispatch -------------------------------------------------------

namespace VistaEnsamble {
// Builds the order the warehouse system receives for an assembly. It announces the finished
// product as goods to expect, with one detail holding the product and its quantity; the component
// lines supply nothing but the warehouse in campo3. The company's own tax number goes as supplier,
// since the goods come from no third party.
QString mensaje(const TVistaDocumento &v, const QString &espacio)
{
    const ClientDataSet &e = v.encabezado;
    const QString nit = principal ? principal->nit_compania : QString();
    const QString contacto = fdmter ? fdmter->nombre_proveedor(nit) : QString();
    const ClientDataSet &l = v.lineas;
    const int cb = l.fieldIndex(t("BODE_COD"));
    // The warehouse of the component line under the grid's cursor (the first one until the user moves).
    const int fila = l.recNo() >= 0 && l.recNo() < l.recordCount() ? l.recNo() : 0;
    // Reads the row by position, which leaves the grid's cursor where it is. No lines or a missing
    // column give an empty warehouse.
    const QString bodega = l.recordCount() > 0 && cb >= 0 ? l.storedValue(fila, cb).toString().trimmed() : QString();
    // The value is escaped but the name isn't, so names have to be literals that are valid in XML:
    // a value of A&B arrives as A&amp;B.
    const auto el = [](const QString &nombre, const QString &valor) {
        return QLatin1Char('<') + nombre + QLatin1Char('>') + XmlWriter::escape(valor) + QStringLiteral("</") + nombre +
               QLatin1Char('>');
    };
    QString x = QStringLiteral("<CrearDocumentos xmlns=\"") + XmlWriter::escapeAttribute(espacio) + QStringLiteral("\">");
    x += QLatin1Char(' ') + el(t("punto"), t("CEDI"));
    x += QLatin1Char(' ') + el(t("tipo_documento"), e.text(t("PREF_PRE")).trimmed());
    x += QLatin1Char(' ') + el(t("documento"), e.text(t("ENSA_NUMERO")).trimmed());
    x += QLatin1Char(' ') + el(t("fecha_documento"), e.value(t("ENSA_FECHA")).toDate().toString(t("yyyy-MM-dd")));
    x += QLatin1Char(' ') + el(t("proveedor"), nit);
    // The name goes through the warehouse system's own encoding first and is then escaped for XML
    // like the other values.
    x += QLatin1Char(' ') + el(t("contacto"), Texportawms::wmsencode(contacto));
    x += QLatin1Char(' ') + el(t("moneda"), t("COP"));
    x += QLatin1Char(' ') + el(t("porcentaje_descuento_global"), t("0"));
    x += QLatin1Char(' ') + el(t("multiple_recepcion"), t("S"));
    x += QLatin1Char(' ') + el(t("clasificador2"), t("ENSAMBLE"));
    x += QLatin1Char(' ') + el(t("campo1"), t("ENSAMBLE"));
    x += QLatin1Char(' ') + el(t("campo3"), bodega);
    x += QLatin1Char(' ') + el(t("campo4"), t("00"));
    x += t(" <arreglo_detalles>");
    x += t("   ") + el(t("articulo"), e.text(t("ARTI_COD")).trimmed());
    // Written as a plain number rather than in the workstation's format, so a decimal comma or
    // thousands separator doesn't get into the message.
    x += t("   ") + el(t("cantidad_esperada"), NumberMask::plain(e.value(t("ENSA_CANT")).toDouble(), 8));
    x += t("   ") + el(t("valor_comercial"), t("0"));
    x += t("   ") + el(t("porcentaje_descuento_linea"), t("0"));
    x += t("   ") + el(t("valor_porcentaje_iva"), t("0"));
    x += t("   ") + el(t("es_bonificado"), t("N"));
    x += t(" </arreglo_detalles></CrearDocumentos>");
    return Soap::envelope(x, t(" "));
}

void envie(const TVistaDocumento &v)
{
    // An id of 0 means no assembly is loaded in the view, so there is nothing to send.
    if (v.id() == 0) return;
    Texportawms::Envio e;
    // Module and category are those of purchase orders, the same place the namespace is read from
    // below, so assemblies share that configuration.
    e.modulo = t("COMPRAS");
    e.categoria = t("ORDENES");
    e.encabezado = t("Enviar ENSAMBLE ") + v.prefijo().trimmed() + v.numero().trimmed();
    e.exito = t("Pedido correctamente enviado al WMS");
    e.prefijo = t("WMS:");
    e.respuesta_completa = true;
    const QString espacio =
        fdm->configuracion(t("COMPRAS"), t("ORDENES"), t("NAMESPACE WEBSERVICE WMS"));
    // The message is built when the sender asks for it. The lambda refers to v and espacio without
    // copying them, so it has to be called before this function returns.
    Texportawms::envie(e, [&] { return mensaje(v, espacio); });
}
} // namespace VistaEnsamble
