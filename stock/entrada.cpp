/*
 * Gives the stock entry, document type 11, its table row, its engine definitions and its capture.
 * The row is built and registered while the program loads, together with the routine that sends a
 * queued copy again, and the engines find it by its type. TEntrada joins the capture document, the
 * line rules and the open line, and hooks in what an entry does after an article is typed. Windows
 * pass choices through fields of fdminv: the search leaves the chosen entry there, and active
 * takes an exit or an inventory order from it.
 */
#include "stock/entrada.h"

#include "catalog/dmart.h"
#include "platform/dialogservice.h"
#include "shell/dm.h"
#include "stock/cargaorden.h"
#include "stock/dminv.h"

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

// These names are also the keys of each line's value map; sumas, despues_articulo and the
// consolidation before a save read through them. A map answers a missing key with an empty value,
// so a misspelt name shows up as 0 or blank text and not as an error.
ColumnasLinea columnas_entrada()
{
    ColumnasLinea c;
    c.item = t("ENDE_ITEM");
    c.codbar = t("ENDE_CODBAR");
    c.articulo = t("ARTI_COD");
    c.descripcion = t("ENDE_DESC");
    c.bodega = t("BODE_COD");
    c.cantidad = t("ENDE_CANT");
    c.unidad = t("ENDE_UNIDAD");
    c.factor = t("ENDE_FACTOR");
    c.lote = t("ENDE_LOTE");
    c.vence = t("LOTE_VENCE");
    c.stand = t("ENDE_STAND");
    c.costo = t("ENDE_COSTO");
    c.costo_niif = t("ENDE_COSTON");
    c.costo_neg = t("ENDE_COSTONEG");
    c.descuento = t("ENDE_DTOPORC");
    c.iva_porc = t("ENDE_IVAPORC");
    c.iva_monto = t("ENDE_IVAMONTO");
    c.consumo = t("ENDE_CONSUMO");
    c.total = t("ENDE_TOTAL");
    c.total_niif = t("ENDE_TOTALN");
    c.obs = t("ENDE_OBS");
    c.anulado = t("ENDE_ANULADO");
    c.transmit = t("ENDE_TRANSMIT");
    return c;
}

DocumentoInventario fila_entrada()
{
    DocumentoInventario d;
    d.tipo = 11;
    d.encabezado = t("ENTRADAS");
    d.detalle = t("ENTRADAS_DETALLE");
    d.columna_id = t("ENTR_ID");
    d.columna_numero = t("ENTR_NUMERO");
    d.procedimiento_id = t("CAMBIE_ID_ENTRADA");
    d.contabil_local = t("CONTABIL_ENTRADA");
    d.contabil_niif = t("CONTABIL_ENTRADA_NIIF");
    d.raiz = t("ENTR");
    d.raiz_detalle = t("ENDE");
    d.columna_fecha = t("ENTR_FECHA");
    d.columna_bodega = t("BODE_COD");
    d.columna_imptos = t("ENTR_IMPTOS");
    d.columna_nit = t("TERC_NIT");
    d.columna_nomterc = t("ENTR_NOMTERC");
    d.columna_usuario = t("ENTR_USUARIO");
    d.columna_orden = t("ENTR_ORDEN");
    d.lineas = columnas_entrada();
    d.importes = VarianteImportes::Entrada;
    d.seriales_entran = true;
    d.valores_nuevos = {{t("ENTR_ANULADO"), t("N")}, {t("ENTR_TRANSMIT"), t("N")}, {t("ENTR_ORDENID"), 0}};
    d.ventana_captura = t("Tfentrada");
    d.ventana_vista = t("Tfedtentrada");
    d.ventana_busqueda = t("Tfbuscentrada");
    d.ventana_impresion = t("Tfimprentrada");
    d.rotulos = {t("SELECT ARTI_COD, ENDE_CANT, ENDE_ITEM FROM ENTRADAS_DETALLE WHERE ENTR_ID = ? ORDER BY ENDE_ITEM"),
                 TipoDocumento::Rotulos::Cantidad::SegunAjuste, true};
    d.aviso_prueba = t("Debe registrar antes al menos una entrada.");
    d.opcion_vista = 11;
    d.copia_precios = true;
    // The same letter is registered with reenvie_entrada below; a copy queued under another letter
    // would not reach that routine.
    d.cola = t("E");
    d.cola_anulacion = t("e");
    d.concepto_copia = t("Ent No.");
    d.mapa_copia = mapa_copia_entrada(11);
    return d;
}

// Registered when the program loads, so every engine finds the entry by its type.
const DocumentoInventario &registro_entrada = TfdmInv::registre(fila_entrada());

// A queued copy of an entry into the stock company, sent again by the retry window with the
// replication connection already open there; an entry copied before is left as it is.
bool reenvie_entrada(const TReplica::FilaCola &f)
{
    // Prefix and number are read again from the entry by f.id, not taken from the queue row. A
    // missing entry, a failed copy and an exception caught by guarded give false.
    const DocumentoInventario &d = registro_entrada;
    return FbConnection::guarded([&] {
        const QVariantList r = fdm->Velmora.selectRow(
            QStringLiteral("SELECT PREF_PRE, %1 FROM %2 WHERE %3 = ?").arg(d.columna_numero, d.encabezado, d.columna_id), {f.id});
        if (r.isEmpty()) {
            dialogs().info(QStringLiteral("No se encuentra la entrada ") + f.codigo);
            return false;
        }
        bool copiar = false;
        const QVariantMap v = TReplica::valores_existencias(*d.mapa_copia, d.tipo, f.id, r[0].toString().trimmed(),
                                                            r[1].toString().trimmed(), d.concepto_copia, true, &copiar);
        if (!copiar) return true; // a copy rule keeps this prefix out of the stock company
        return TReplica::copie_conectado(*d.mapa_copia, d.tipo, f.id, v, true) != TReplica::Copia::Fallo;
    }).value_or(false);
}
// The variable exists for its initializer: the comma expression registers the routine at load time
// and then yields true. It stands after registro_entrada because namespace-scope objects of one
// file are initialized in the order they are written.
[[maybe_unused]] const bool reintento_entrada = (TReplica::registre_reintento(QStringLiteral("E"), reenvie_entrada), true);
} // namespace

const DocumentoInventario &documento_entrada()
{
    return registro_entrada;
}

TCapturaDocumento::Definicion definicion_entrada()
{
    TCapturaDocumento::Definicion d;
    d.tipo = 11;
    d.pregunta_recuperacion = QStringLiteral(
        "Se encontró una entrada previa que no está correctamente registrada. Desea Eliminarla o Recuperarla?");
    d.clave_tercero_obligatorio = {QStringLiteral("INVENTARIO"), QStringLiteral("ENTRADAS"),
                                   QStringLiteral("TERCERO OBLIGATORIO EN ENTRADAS DE MERCANCIA")};
    return d;
}

TVistaDocumento::Definicion definicion_vista_entrada()
{
    TVistaDocumento::Definicion d;
    d.tipo = 11;
    d.no_encontrado = QStringLiteral("No se encuentra la entrada solicitada");
    return d;
}

std::unique_ptr<TGrabacionDocumento> grabacion_entrada(TCapturaDocumento &documento, TLineasDocumento &reglas)
{
    TGrabacionDocumento::Variante v;
    v.tipo = 11;
    v.sin_lineas = QStringLiteral("Debe incluir al menos un item en la entrada.");
    // grabe asks for this setting at every save; config.consolidar_repetidos holds the same key as
    // it stood when TEntrada was built.
    v.clave_consolidar = {QStringLiteral("INVENTARIO"), QStringLiteral("ENTRADAS"),
                          QStringLiteral("CONSOLIDE CANTIDADES DE ARTICULOS REPETIDOS EN LA UNIDAD PRINCIPAL")};
    return std::make_unique<TGrabacionDocumento>(documento, reglas, v);
}

TBusquedaDocumento::Definicion TBusquedaEntrada::definicion_entrada()
{
    Definicion d;
    d.tipo = 11;
    d.buscar_por = {QStringLiteral("ENTR_NUMERO"), QStringLiteral("ENTR_CONC"), QStringLiteral("ENTR_NOMTERC"),
                    QStringLiteral("ENTR_REFER")};
    d.opcion_anular = 12;
    d.nombre = QStringLiteral("la entrada");
    d.nombre_eliminar = QStringLiteral("la entrada");
    return d;
}

TBusquedaEntrada::TBusquedaEntrada(QObject *parent) : TBusquedaDocumento(definicion_entrada(), parent) {}

// The prefix field is shared with the choice of an exit, so a later choice replaces it.
// TEntrada::active looks at salida_elegida first and so leaves an entry chosen here in place.
void TBusquedaEntrada::seleccione()
{
    if (!fdminv) return;
    fdminv->prefijo_elegido = prefijo_actual();
    fdminv->entrada_elegida = numero_actual();
}

namespace {
// Only the exact text SI switches an option on; an empty value or another spelling counts as off.
// The parameter goes through UTF-8 because it can hold accented letters, as in CÓDIGOS.
bool si(const char *m, const char *c, const char *p)
{
    return fdm->configuracion(QLatin1String(m), QLatin1String(c), QString::fromUtf8(p)) == QLatin1String("SI");
}
} // namespace

TEntrada::Configuracion TEntrada::Configuracion::lea()
{
    Configuracion c;
    static_cast<AjustesInventario &>(c) = AjustesInventario::lea();
    // Compared as text with today's date written yyyy/mm/dd; an empty key shows the column.
    const QString desde = fdm->configuracion(
        QStringLiteral("COMPRAS"), QStringLiteral("DOCUMENTOS"),
        QStringLiteral("FECHA A PARTIR DE LA CUAL CONTROLAR COSTO DE NEGOCIACION INDEPENDIENTE DEL COSTO FACTURADO"));
    // Year, month and day with leading zeros sort as text in date order. A setting equal to today
    // already shows the column; a setting of tomorrow hides it.
    c.mostrar_costo_negociacion = !(desde > fdm->hoy().toString(QStringLiteral("yyyy/MM/dd")));
    c.solo_barras = si("INVENTARIO", "ENTRADAS", "CAPTURAR SOLO CÓDIGOS DE BARRAS");
    c.consolidar_repetidos = si("INVENTARIO", "ENTRADAS", "CONSOLIDE CANTIDADES DE ARTICULOS REPETIDOS EN LA UNIDAD PRINCIPAL");
    c.verificar_orden = si("INVENTARIO", "ENTRADAS", "VERIFICAR CODIGOS DE LA ORDEN");
    return c;
}

namespace {
TLineasDocumento::Opciones opciones(const TEntrada::Configuracion &c)
{
    TLineasDocumento::Opciones o;
    o.lote_desde_codigo = c.lote_desde_codigo;
    o.consumo_en_costo = c.consumo_en_costo;
    o.filtrar_bodega_grupo = c.filtrar_bodegas_grupo;
    o.accion_maximo = c.accion_maximo;
    return o;
}
} // namespace

// Members are built in the order the class declares them: reglas needs doc's row and config, and
// lineas needs doc and reglas, so moving a declaration could hand over an unbuilt member. The hook
// captures this, which would go on pointing at the old object in a copy.
TEntrada::TEntrada()
    : config(Configuracion::lea()), doc(definicion_entrada()), reglas(doc.documento().lineas, opciones(config)),
      lineas(doc, reglas)
{
    lineas.mensaje_ensamble = QStringLiteral("No puede hacer una entada de un producto con ensamble automático.");
    lineas.despues_articulo = [this](TEdicionLineas &l) { return despues_articulo(l); };
}

bool TEntrada::abra()
{
    reinicie();
    return doc.abra();
}

// Takes each hand-over once: the field is emptied after it is read, so coming back to the window
// does not apply the same choice again. An exit only fills the copy box; an order goes into the
// header and is reported with true.
bool TEntrada::active()
{
    doc.active();
    if (!fdminv->salida_elegida.isEmpty()) {
        salida_prefijo = fdminv->prefijo_elegido;
        salida_numero = fdminv->salida_elegida;
        fdminv->prefijo_elegido.clear();
        fdminv->salida_elegida.clear();
    }
    QString &orden = fdminv->orden_elegida();
    if (orden.isEmpty()) return false;
    doc.asigne(doc.documento().columna_orden, orden);
    orden.clear();
    return true;
}

QStringList TEntrada::prefijos_salida()
{
    QStringList r;
    for (const QVariantList &p : fdm->Velmora.select(
             QStringLiteral("SELECT PREF_PRE FROM PREFIJOS WHERE TIDO_COD = ? AND PREF_ACTIVO = 'S' ORDER BY PREF_PRE"), {12}))
        r << p.value(0).toString();
    return r;
}

// An empty id is stored as 0, so there is one form for no order. sugerir_costo is set second
// because orden_cargada reads the new id: on without an order, off with one.
void TEntrada::ponga_orden(const QString &id)
{
    orden_id = id.isEmpty() ? QStringLiteral("0") : id;
    lineas.sugerir_costo = !orden_cargada();
}

void TEntrada::reinicie()
{
    ponga_orden(QStringLiteral("0"));
    lineas.cargando = false;
    if (lineas.abierta()) lineas.cancele();
}

void TEntrada::cambie_imptos(bool incluidos)
{
    doc.asigne(QStringLiteral("ENTR_IMPTOS"), incluidos ? QStringLiteral("S") : QStringLiteral("N"));
    lineas.recalcule_todas();
}

TEntrada::Sumas TEntrada::sumas() const
{
    Sumas s;
    s.lineas = doc.num_lineas();
    // Quantities are added in each line's own unit, without the factor: 2 boxes of 12 and 3 single
    // units give 5, not 27.
    for (const QVariantMap &l : doc.lineas()) {
        s.cantidad += l.value(reglas.col.cantidad).toDouble();
        s.iva += l.value(reglas.col.iva_monto).toDouble();
        s.total += l.value(reglas.col.total).toDouble();
    }
    return s;
}

bool TEntrada::despues_articulo(TEdicionLineas &l)
{
    QVariantMap &linea = l.linea;
    const ColumnasLinea &c = reglas.col;
    const QString codigo = linea.value(c.articulo).toString();
    // Each typed article must be on the loaded order; a single order line gives quantity and unit.
    if (config.verificar_orden && orden_cargada() && !TCargaOrden::verifique_articulo(l, orden_id.toInt())) return false;
    // Scanning: every scan is one line of quantity 1, and the cursor waits on a new empty line
    // shown first.
    if (config.solo_barras) {
        // The quantity goes in before the amounts are worked out, and both before poste, so that
        // the posted line is complete. If poste refuses it, no new line is opened.
        linea.insert(c.cantidad, 1.0);
        reglas.recalcule(linea, doc.documento().importes, l.impuestos_incluidos());
        if (l.poste()) l.inserte(true);
        return true;
    }
    // A notice only: the article stays on the line. Scanning has already returned above, so this
    // message does not interrupt it.
    if (config.avisar_no_vender && fdmart->estado_articulo(codigo) == QLatin1String("N"))
        dialogs().message(DialogService::Information,
                          QStringLiteral("El artículo ") + codigo + QStringLiteral(" se encuentra en estado NO VENDER."));
    return true;
}

TReplica::MapaDocumento mapa_copia_entrada(int tiporef)
{
    return TReplica::mapa_entrada(tiporef);
}
