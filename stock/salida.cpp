/*
 * Captures, saves, searches and annuls stock exits, and can copy a saved exit into another
 * company's database as an entry. TSalida joins a document, its line rules and a line editor:
 * typed or scanned values pass through the hooks set in its constructor, which check stock and
 * lots before a line is accepted. Lines can also be loaded from a reservation, an entry, an order
 * or a range of stock. For the copy, conecte_copia must succeed before copie_como_entrada, and
 * both work on the shared state in copia. The link stored with each copy lets TBusquedaSalida
 * annul the entry together with the exit.
 */
#include "stock/salida.h"

#include "catalog/dmart.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/rounding.h"
#include "shell/dm.h"
#include "stock/cargaorden.h"
#include "stock/dminv.h"

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

ColumnasLinea columnas_salida()
{
    ColumnasLinea c;
    c.item = t("SADE_ITEM");
    c.codbar = t("SADE_CODBAR");
    c.articulo = t("ARTI_COD");
    c.descripcion = t("SADE_DESC");
    c.bodega = t("BODE_COD");
    c.cantidad = t("SADE_CANT");
    c.unidad = t("SADE_UNIDAD");
    c.factor = t("SADE_FACTOR");
    c.lote = t("SADE_LOTE");
    c.vence = t("LOTE_VENCE");
    c.costo = t("SADE_COSTO");
    c.iva_porc = t("SADE_IVAPORC");
    c.iva_monto = t("SADE_IVAMONTO");
    c.consumo = t("SADE_CONSUMO");
    c.total = t("SADE_TOTAL");
    c.obs = t("SADE_OBS");
    c.anulado = t("SADE_ANULADO");
    c.transmit = t("SADE_TRANSMIT");
    return c;
}

} // namespace

TReplica::MapaDocumento mapa_copia_salida(int tiporef)
{
    return TReplica::mapa_salida(tiporef);
}

namespace {
DocumentoInventario fila_salida()
{
    DocumentoInventario d;
    d.tipo = 12;
    d.encabezado = t("SALIDAS");
    d.detalle = t("SALIDAS_DETALLE");
    d.columna_id = t("SALI_ID");
    d.columna_numero = t("SALI_NUMERO");
    d.procedimiento_id = t("CAMBIE_ID_SALIDA");
    d.contabil_local = t("CONTABIL_SALIDA");
    d.contabil_niif = t("CONTABIL_SALIDA_NIIF");
    d.raiz = t("SALI");
    d.raiz_detalle = t("SADE");
    d.columna_fecha = t("SALI_FECHA");
    d.columna_bodega = t("BODE_COD");
    d.columna_imptos = t("SALI_IMPTOS");
    d.columna_nit = t("TERC_NIT");
    d.columna_nomterc = t("SALI_NOMTERC");
    d.columna_usuario = t("SALI_USUARIO");
    d.columna_orden = t("SALI_ORDEN");
    d.lineas = columnas_salida();
    d.importes = VarianteImportes::Salida;
    d.seriales_entran = false;
    // An id of 0 means that the exit comes from no order and no reservation; cargue_reserva writes
    // the same 0 when it drops a reservation.
    d.valores_nuevos = {{t("SALI_ANULADO"), t("N")}, {t("SALI_TRANSMIT"), t("N")}, {t("SALI_ORDENID"), 0},
                        {t("SALI_RESEID"), 0}};
    d.ventana_captura = t("TFSalidas");
    d.ventana_vista = t("Tfedtsalidas");
    d.ventana_busqueda = t("Tfbuscsalida");
    d.ventana_impresion = t("Tfimprsalida");
    // Gives one row for each line of the exit whose article has ARTI_IMPLABF at S, in line order,
    // with a constant 1 in the quantity's place.
    d.rotulos = {t("SELECT D.ARTI_COD, 1, D.SADE_ITEM FROM SALIDAS_DETALLE D JOIN ARTICULO A ON A.ARTI_COD = D.ARTI_COD "
                   "WHERE D.SALI_ID = ? AND A.ARTI_IMPLABF = 'S' ORDER BY D.SADE_ITEM"),
                 TipoDocumento::Rotulos::Cantidad::Uno, true};
    d.aviso_prueba = t("Debe registrar antes al menos una salida.");
    d.opcion_vista = 21;
    // The queue codes differ only by case, S for the copy and s for its annulment, so they must
    // not be compared without regard to case. The entry copies further down use E and e in the
    // same way.
    d.cola = t("S");
    d.cola_anulacion = t("s");
    d.concepto_copia = t("Salida No.");
    // The copy in the stock company: the same exit, carrying type 12 and this exit's id.
    d.mapa_copia = mapa_copia_salida(12);
    return d;
}

// Registered when the program loads, so every engine finds the exit by its type.
const DocumentoInventario &registro_salida = TfdmInv::registre(fila_salida());

// Reads a yes/no setting, where just the exact text SI counts as yes. The last part of the key is
// converted from UTF-8 because one of the keys has an accent (CÓDIGOS), which Latin-1 conversion
// would garble.
bool si(const char *m, const char *c, const char *p)
{
    return fdm->configuracion(QLatin1String(m), QLatin1String(c), QString::fromUtf8(p)) == QLatin1String("SI");
}

TLineasDocumento::Opciones opciones(const TSalida::Configuracion &c)
{
    TLineasDocumento::Opciones o;
    o.lote_desde_codigo = c.lote_desde_codigo;
    o.consumo_en_costo = c.consumo_en_costo;
    o.filtrar_bodega_grupo = c.filtrar_bodegas_grupo;
    // An exit leaves at the average cost, and no maximum applies to it.
    o.sugerir_promedio = true;
    o.consumo_fuera_del_costo = false;
    o.consumo_en_unidad = false;
    o.accion_maximo = QStringLiteral("IGNORAR");
    // The lot's expiry is shown ("Vence Lote"), not asked for: the lot already exists.
    o.vence_obligatorio = false;
    o.bodega_ajena_al_usuario = true;
    o.costo_del_articulo = true;
    return o;
}
} // namespace

const DocumentoInventario &documento_salida()
{
    return registro_salida;
}

TCapturaDocumento::Definicion definicion_salida()
{
    TCapturaDocumento::Definicion d;
    d.tipo = 12;
    d.pregunta_recuperacion = QStringLiteral(
        "Se encontró una salida previa que no está correctamente registrada. Desea Eliminarla o Recuperarla?");
    d.clave_tercero_obligatorio = {QStringLiteral("INVENTARIO"), QStringLiteral("SALIDAS"),
                                   QStringLiteral("TERCERO OBLIGATORIO EN SALIDAS DE MERCANCIA")};
    d.rechazo_devuelve_propuesto = true;
    return d;
}

TVistaDocumento::Definicion definicion_vista_salida()
{
    TVistaDocumento::Definicion d;
    d.tipo = 12;
    d.no_encontrado = QStringLiteral("No se encuentra la salida solicitada");
    // An annulled exit is neither posted nor copied again.
    d.anulado_rechazo = QStringLiteral("La salida está anulada.");
    return d;
}

std::unique_ptr<TGrabacionSalida> grabacion_salida(TCapturaDocumento &documento, TLineasDocumento &reglas)
{
    TGrabacionDocumento::Variante v;
    v.tipo = 12;
    v.sin_lineas = QStringLiteral("Debe incluir al menos un item en la entrada.");
    // Configuracion::lea reads this same key into consolidar_repetidos, so a change to the text
    // must be made in both places or the two will disagree.
    v.clave_consolidar = {QStringLiteral("INVENTARIO"), QStringLiteral("SALIDAS"),
                          QStringLiteral("CONSOLIDE CANTIDADES DE ARTICULOS REPETIDOS EN LA UNIDAD PRINCIPAL")};
    return std::make_unique<TGrabacionSalida>(documento, reglas, v);
}

TBusquedaDocumento::Definicion TBusquedaSalida::definicion_salida()
{
    Definicion d;
    d.tipo = 12;
    d.buscar_por = {QStringLiteral("SALI_NUMERO"), QStringLiteral("SALI_CONC"), QStringLiteral("SALI_NOMTERC"),
                    QStringLiteral("SALI_REFER")};
    d.opcion_anular = 22;
    d.nombre = QStringLiteral("la salida");
    d.nombre_eliminar = QStringLiteral("la salida");
    return d;
}

TBusquedaSalida::TBusquedaSalida(QObject *parent) : TBusquedaDocumento(definicion_salida(), parent) {}

void TBusquedaSalida::anule_copias(qint64 id, const QString &documento)
{
    // Every entry this exit left in a related company, in the database that holds it, whatever
    // the switch of the copy says now: a live entry there would keep goods that never left.
    QList<QVariantList> copias;
    // These are the rows that copie_como_entrada stored. If the read fails the list stays empty,
    // and the method goes straight on to the base class's annulment.
    FbConnection::guarded([&] {
        copias = fdm->Velmora.select(
            t("SELECT RPSE_CIA, RPSE_BASE, RPSE_ENTRID FROM REPLICA_SALIDA_ENTRADA WHERE SALI_ID = ? ORDER BY RPSE_BASE"), {id});
    });
    for (const QVariantList &c : copias)
        anule_en(c.value(1).toString(), id, documento, c.value(0).toString().trimmed(), t("e"), 12, [&] {
            // The query asks for the entry's id, for this exit's document in ENTR_REFER and for an
            // entry not yet annulled. An id that belongs to some other entry, or an entry annulled
            // earlier, therefore gives no row.
            anule_filas(t("ENTRADAS"), t("ENTR"), t("ENTRADAS_DETALLE"), t("ENDE"),
                        t("SELECT ENTR_ID FROM ENTRADAS WHERE ENTR_ID = ? AND ENTR_REFER = ? AND ENTR_ANULADO <> 'S'"),
                        {c.value(2), documento});
        });
    TBusquedaDocumento::anule_copias(id, documento);
}

void TBusquedaSalida::seleccione()
{
    if (!fdminv) return;
    // This field is shared with the hand-over of entries: TSalida::active takes the prefix only
    // when entrada_elegida is filled as well.
    fdminv->prefijo_elegido = prefijo_actual();
    fdminv->salida_elegida = numero_actual();
}

TSalida::Configuracion TSalida::Configuracion::lea()
{
    Configuracion c;
    // Assigns just the inherited part of the settings, which the shared lea reads; the fields
    // below belong to the exit and are read one by one.
    static_cast<AjustesInventario &>(c) = AjustesInventario::lea();
    c.solo_barras = si("INVENTARIO", "SALIDAS", "CAPTURAR SOLO CÓDIGOS DE BARRAS");
    c.consolidar_repetidos = si("INVENTARIO", "SALIDAS", "CONSOLIDE CANTIDADES DE ARTICULOS REPETIDOS EN LA UNIDAD PRINCIPAL");
    c.replicar_como_entrada = si("INVENTARIO", "SALIDAS", "REPLICAR COMO ENTRADA EN OTRA COMPANIA");
    c.verificar_reserva = si("INVENTARIO", "SALIDAS", "VERIFICAR CODIGOS DE LA RESERVA");
    c.lote_sin_cantidad =
        si("INVENTARIO", "EXISTENCIAS", "SUGERIR EL LOTE MAS NUEVO O MAS VIEJO SIN IMPORTAR LA CANTIDAD A SALIR");
    return c;
}

// The members depend on one another: opciones needs config, reglas needs doc, and the editor and
// the order loader need both doc and reglas. The Destino is built by a lambda called on the spot,
// whose inner callback keeps this and runs later, when an order is loaded. The hooks below keep
// this too, so the object must stay where it was built.
TSalida::TSalida()
    : config(Configuracion::lea()), doc(definicion_salida()), reglas(doc.documento().lineas, opciones(config)),
      lineas(doc, reglas), ordenes(doc, reglas, lineas, [this] {
          TCargaOrden::Destino d;
          d.tipo = 12;
          d.columna_orden_id = QStringLiteral("SALI_ORDENID");
          d.columna_consolida = QStringLiteral("SALI_CONSOLIDA");
          d.precio = false; // the exit leaves at the average cost, not at the order's price
          d.acepta_cero = false;
          d.quitar_sin_lote = true;
          d.encabezado = [this](const QVariantMap &o) {
              const auto v = [&o](const char *c) { return o.value(QLatin1String(c)).toString().trimmed(); };
              doc.asigne(QStringLiteral("SALI_NOMTERC"), v("ORIN_NOMTERC"));
              // An order without a third party leaves the one already on the exit, while the name
              // and the warehouse are assigned even when the order has them empty.
              if (!v("TERC_NIT").isEmpty()) doc.asigne(QStringLiteral("TERC_NIT"), v("TERC_NIT"));
              doc.asigne(QStringLiteral("BODE_COD"), v("BODE_COD"));
          };
          return d;
      }())
{
    lineas.mensaje_ensamble = QStringLiteral("No puede hacer una salida de un producto con ensamble automático.");
    lineas.despues_articulo = [this](TEdicionLineas &l) { return despues_articulo(l); };
    lineas.despues_campo = [this](TEdicionLineas &l, const QString &campo) {
        // A changed lot does not alter the quantity that leaves, so it gets the lot check alone
        // and skips the stock check below.
        if (campo == reglas.col.lote) return revise_lote();
        // The argument is true just when the warehouse changed, and then the line is checked on
        // its own. On a refusal revise_existencia has already set the quantity to 0, so what
        // follows decides only where the user goes on.
        if (!revise_existencia(campo == reglas.col.bodega)) {
            // Scanning: a refused quantity drops the line and the next code waits on a new one.
            if (config.solo_barras && campo == reglas.col.cantidad) return descarte_escaneo(l);
            // The quantity went to 0: a refused unit is corrected by its quantity, a refused
            // quantity or warehouse by its unit.
            l.columna_cursor = campo == reglas.col.unidad ? reglas.col.cantidad : reglas.col.unidad;
            return false;
        }
        // A lot article takes the warehouse's lot that covers the quantity (which may lower it),
        // unless lots are proposed without regard to the quantity.
        if ((campo == reglas.col.cantidad || campo == reglas.col.unidad) && l.es_lote && !config.lote_sin_cantidad &&
            l.linea.value(reglas.col.cantidad).toDouble() != 0)
            reglas.proponga_lote(l.linea, l.linea.value(reglas.col.bodega).toString());
        return true;
    };
}

bool TSalida::abra()
{
    // What is left of the previous exit is dropped before the document opens, so its reservation,
    // order and open line cannot reach the new one.
    reinicie();
    if (config.replicar_como_entrada) lea_servidores();
    return doc.abra();
}

void TSalida::reinicie()
{
    reserva_id = QStringLiteral("0");
    ordenes.ponga_orden(QStringLiteral("0"));
    lineas.cargando = false;
    // A new exit counts reserved goods again.
    if (fdmart) fdmart->validar_reservas = true;
    // The open line is cancelled, not closed, because it belongs to the exit being left and must
    // not be added to any document.
    if (lineas.abierta()) lineas.cancele();
}

void TSalida::active()
{
    doc.active();
    // An entry handed over is taken once: both fields are emptied after being copied, so the next
    // activation does not bring the same entry again. Without one, entrada_prefijo and
    // entrada_numero keep their values.
    if (fdminv->entrada_elegida.isEmpty()) return;
    entrada_prefijo = fdminv->prefijo_elegido;
    entrada_numero = fdminv->entrada_elegida;
    fdminv->prefijo_elegido.clear();
    fdminv->entrada_elegida.clear();
}

void TSalida::cambie_imptos(bool incluidos)
{
    doc.asigne(doc.documento().columna_imptos, incluidos ? QStringLiteral("S") : QStringLiteral("N"));
    // The switch changes how the amounts of lines already entered are worked out, so they are
    // recalculated at once and not just the lines still to come.
    lineas.recalcule_todas();
}

// Adds up an article over the exit in base units, as quantity times factor, with a factor of 0
// counted as 1. A line of 2 boxes of 12 and a line of 5 single units give 2 * 12 + 5 = 29.
double TSalida::unidades_articulo(const QString &articulo) const
{
    const ColumnasLinea &c = reglas.col;
    const auto base = [&](const QVariantMap &l) {
        const double f = l.value(c.factor).toDouble();
        return l.value(c.cantidad).toDouble() * (f == 0 ? 1.0 : f);
    };
    // The line being edited may also be among the document's lines with its earlier values. Its
    // item number is skipped in the loop and its present values are added afterwards, so it counts
    // once; -1 stands for no open line.
    const int abierto = lineas.abierta() ? lineas.linea.value(c.item).toInt() : -1;
    double total = 0;
    for (const QVariantMap &l : doc.lineas())
        if (l.value(c.articulo).toString() == articulo && l.value(c.item).toInt() != abierto) total += base(l);
    if (lineas.abierta() && lineas.linea.value(c.articulo).toString() == articulo) total += base(lineas.linea);
    return total;
}

// Checks the open line against the stock and returns true when it may stay. On a refusal the
// quantity becomes 0, so a caller that gets false must ask for a new quantity or drop the line.
// Loaded reservations, empty articles and zero quantities pass without a check.
bool TSalida::revise_existencia(bool solo_linea)
{
    if (reserva_cargada() || !lineas.abierta()) return true;
    QVariantMap &l = lineas.linea;
    const ColumnasLinea &c = reglas.col;
    const QString articulo = l.value(c.articulo).toString();
    if (articulo.isEmpty() || l.value(c.cantidad).toDouble() == 0) return true;
    // The factor turns the total in base units back into the line's unit: 29 base units on a line
    // in boxes of 12 are checked as 29 / 12, about 2.42 boxes. A factor of 0 becomes 1, as in
    // unidades_articulo, which also avoids dividing by zero.
    const double f = l.value(c.factor).toDouble() == 0 ? 1.0 : l.value(c.factor).toDouble();
    // The article's other lines leave from the same stock: the check counts them all, in this
    // line's unit; a line moved to another warehouse is checked there on its own.
    if (fdmart->existencia_insuficiente(articulo, l.value(c.bodega).toString(), lineas.fecha(),
                                        solo_linea ? l.value(c.cantidad).toDouble() : unidades_articulo(articulo) / f,
                                        l.value(c.unidad).toString(),
                                        fdmart->validar_reservas))
        return true;
    l.insert(c.cantidad, 0.0);
    return false;
}

// Completes and checks the lot of the open line. Articles without lots, and lines that still lack
// an article or a lot, pass because there is nothing to compare yet.
bool TSalida::revise_lote()
{
    if (!lineas.abierta() || !lineas.es_lote) return true;
    QVariantMap &l = lineas.linea;
    const ColumnasLinea &c = reglas.col;
    const QString articulo = l.value(c.articulo).toString(), lote = l.value(c.lote).toString().trimmed();
    const QString bodega = l.value(c.bodega).toString();
    if (articulo.isEmpty() || lote.isEmpty()) return true;
    // Filled in before the return for assembled articles below, so that their lines get the lot's
    // expiry too.
    l.insert(c.vence, TLineasDocumento::vence_lote(articulo, bodega, lote));
    // An assembled article is made as it leaves: its lot has no balance to check.
    if (fdm->Velmora.scalar(QStringLiteral("SELECT ARTI_ENSAMBLE FROM ARTICULO WHERE ARTI_COD = ?"), {articulo}).toString() ==
        QLatin1String("S"))
        return true;
    return reglas.revise_saldo_lote(l, bodega, lineas.fecha(), config.lote_sin_cantidad);
}

// Empties the exit if the user agrees, and asks nothing when it has no lines. A no does not stop
// the caller: the present lines stay and the loaded ones are added to them.
void TSalida::reemplace(const QString &pregunta)
{
    if (doc.num_lineas() > 0 && dialogs().yesNo(pregunta)) lineas.elimine_todas();
}

// Looks up a reservation by prefix and number and brings its header and lines into the exit.
// Ninguna means an empty text or no such reservation, Anulada a cancelled one, and Verificar that
// it was found but its lines are to be typed or scanned. Detenida means that a line could not be
// closed or loaded, and Cargada that the whole reservation is in.
TSalida::Reserva TSalida::cargue_reserva(const QString &texto)
{
    // Reset before anything is looked up, so that an empty, unknown or cancelled reservation
    // leaves no link to the one chosen before.
    reserva_id = QStringLiteral("0");
    doc.asigne(QStringLiteral("SALI_RESEID"), 0);
    if (texto.trimmed().isEmpty()) return Reserva::Ninguna;
    QString prefijo, numero;
    TCargaOrden::divida_orden(texto.trimmed(), prefijo, numero);
    const QVariantList r = fdm->Velmora.selectRow(
        QStringLiteral("SELECT RESE_ID, RESE_ANULADO, BODE_COD, RESE_NOMTERC, TERC_NIT FROM RESERVAS WHERE PREF_PRE = ? AND "
                       "RESE_NUMERO = ?"),
        {prefijo, numero});
    if (r.isEmpty()) return Reserva::Ninguna;
    if (r.value(1).toString() == QLatin1String("S")) {
        dialogs().info(QStringLiteral("Reserva previamente cancelada."));
        return Reserva::Anulada;
    }
    reserva_id = r.value(0).toString();
    // In this mode no lines are loaded: reserva_id alone is kept, and despues_articulo compares
    // each article entered with the rows of that reservation.
    if (config.verificar_reserva) return Reserva::Verificar;
    // An open line has to be closed first, because the next step may remove the lines and the load
    // then opens lines of its own.
    if (lineas.abierta() && !lineas.cierre()) return Reserva::Detenida;
    reemplace(QString::fromUtf8("Perderá los items actuales y se reemplazarán por los items de la reserva"));
    // The reserved goods are the ones leaving: the exit's stock checks no longer count them.
    fdmart->validar_reservas = false;
    doc.asigne(QStringLiteral("SALI_RESEID"), r.value(0));
    doc.asigne(QStringLiteral("SALI_NOMTERC"), r.value(3));
    doc.asigne(QStringLiteral("TERC_NIT"), r.value(4));
    doc.asigne(QStringLiteral("BODE_COD"), r.value(2));
    const ColumnasLinea &c = reglas.col;
    // The article code goes in as the bar code, the field that a scan fills. The load stops at the
    // first line refused, and the lines loaded before it stay in the exit.
    for (const QVariantList &f : fdm->Velmora.select(QStringLiteral("SELECT ARTI_COD, RDSE_CANT, RSDE_UNIDAD, BODE_COD FROM "
                                                                    "RESERVAS_DETALLE WHERE RESE_ID = ? ORDER BY RSDE_ITEM"),
                                                     {r.value(0)}))
        if (!lineas.cargue_linea({{c.codbar, f.value(0).toString().trimmed()},
                                  {c.cantidad, f.value(1).toDouble()},
                                  {c.unidad, f.value(2).toString().trimmed()},
                                  {c.bodega, f.value(3).toString().trimmed()}}))
            return Reserva::Detenida;
    return Reserva::Cargada;
}

void TSalida::lea_servidores()
{
    // Starts from an empty state, so prefixes, warehouses and flags from an earlier connection do
    // not carry over to the new exit.
    copia = CopiaEntrada();
    // Each company gives one database path: server srv with code C01 becomes
    // srv/datos/C01/velmora.fdb. compania_de takes the code back out of that text, so the two must
    // keep the same layout.
    FbConnection::guarded([&] {
        for (const QVariantList &f :
             fdm->Velmora.select(QStringLiteral("SELECT RPCO_SERVIDOR, RPCO_COD FROM REPLICA_COMPANIA ORDER BY RPCO_COD")))
            copia.servidores << f.value(0).toString().trimmed() + QStringLiteral("/datos/") + f.value(1).toString().trimmed() +
                                    QStringLiteral("/velmora.fdb");
    });
    // With no company configured, or after a failed read, this gives an empty text rather than an
    // error.
    copia.servidor = copia.servidores.value(0);
}

QString TSalida::compania_de(const QString &servidor)
{
    // The code ends at the next "/" (codes have three characters; a shorter one stops there).
    const int i = servidor.indexOf(QStringLiteral("/datos/"));
    // The 7 is the length of the text searched for above. From srv/datos/C01/velmora.fdb the
    // result is C01; a path without that part gives an empty code.
    return i < 0 ? QString() : servidor.mid(i + 7).section(QLatin1Char('/'), 0, 0).left(3);
}

// Connects to the company chosen for the copy and loads what the user picks from: its entry
// prefixes and its warehouses. It returns true with the connection left open for
// copie_como_entrada. If the server cannot be reached, the copy is queued under this exit's id and
// number and the user is warned.
bool TSalida::conecte_copia(const QString &servidor)
{
    copia.servidor = servidor;
    copia.compania = compania_de(servidor);
    // Cleared before the attempt, so a failure at any step below leaves the copy marked as not
    // connected.
    copia.conectada = false;
    copia.prefijos.clear();
    copia.bodegas.clear();
    if (!TReplica::conecte(servidor)) {
        // The queue names the company of the server chosen, not of another list row.
        TReplica::encole(doc.valor(QStringLiteral("SALI_ID")).toLongLong(),
                         doc.valor(QStringLiteral("PREF_PRE")).toString() + doc.valor(QStringLiteral("SALI_NUMERO")).toString(),
                         copia.compania, QStringLiteral("E"), servidor, 12);
        dialogs().warning(QString::fromUtf8("No se pudo entablar la conexión con ") + servidor);
        return false;
    }
    const bool ok = FbConnection::guarded([&] {
        for (const QVariantList &f : fdm->ConReplica.select(
                 QStringLiteral("SELECT PREF_PRE FROM PREFIJOS WHERE TIDO_COD = 11 ORDER BY PREF_PRE")))
            copia.prefijos << f.value(0).toString().trimmed();
        for (const QVariantList &f : fdm->ConReplica.select(QStringLiteral("SELECT BODE_COD FROM BODEGA ORDER BY BODE_COD")))
            copia.bodegas << f.value(0).toString().trimmed();
        copia.prefijo = fdm->Velmora
                            .scalar(QStringLiteral("SELECT RPCO_PREFENT FROM REPLICA_COMPANIA WHERE RPCO_COD = ?"), {copia.compania})
                            .toString()
                            .trimmed();
    });
    // The connection had opened but the lists could not be read, so it is closed again instead of
    // being left half prepared.
    if (!ok) {
        fdm->ConReplica.disconnect();
        return false;
    }
    copia.conectada = true;
    copia.bodega = copia.bodegas.value(0);
    // The prefix configured for the company is used only if it exists there; otherwise the first
    // one is proposed, or an empty text when there are none.
    if (copia.prefijo.isEmpty() || !copia.prefijos.contains(copia.prefijo)) copia.prefijo = copia.prefijos.value(0);
    // Has to come after conectada is set, because cambie_prefijo_copia reads no number without a
    // connection.
    cambie_prefijo_copia(copia.prefijo);
    return true;
}

void TSalida::cambie_prefijo_copia(const QString &prefijo)
{
    copia.prefijo = prefijo;
    if (!copia.conectada) return;
    FbConnection::guarded([&] {
        const QVariantList p = fdm->ConReplica.selectRow(
            QStringLiteral("SELECT PREF_ACTUAL, PREF_AUTO FROM PREFIJOS WHERE TIDO_COD = 11 AND PREF_PRE = ?"), {prefijo});
        // The number can be edited unless PREF_AUTO is S. A prefix that is not found gives no row,
        // which leaves an empty number that can be typed.
        copia.numero = p.value(0).toString().trimmed();
        copia.numero_editable = p.value(1).toString() != QLatin1String("S");
    });
}

// Writes a saved exit into the connected company as an entry and records the link between the two
// here. It needs copia.generar and an open connection from conecte_copia, and returns false at
// once without them. After that, false means that the attempt failed and was queued.
bool TSalida::copie_como_entrada(qint64 id)
{
    if (!copia.generar || !copia.conectada) return false;
    const QVariantList s = fdm->Velmora.selectRow(
        QStringLiteral("SELECT PREF_PRE, SALI_NUMERO, SALI_CONC, SALI_FECHA FROM SALIDAS WHERE SALI_ID = ?"), {id});
    // This text is stored in ENTR_REFER, which anule_copias compares with the document it is
    // given, so prefix and number must be joined the same way on both sides.
    const QString documento = s.value(0).toString().trimmed() + s.value(1).toString().trimmed();
    TReplica::MapaDocumento m;
    m.encabezado = t("ENTRADAS");
    m.detalle = t("ENTRADAS_DETALLE");
    m.col_id = t("ENTR_ID");
    m.col_item = t("ENDE_ITEM");
    m.procedimiento_id = t("CAMBIE_ID_ENTRADA");
    // The target columns pair by position with the Origen lists below: ENDE_CANT is third here and
    // receives SADE_CANT, third there. A column added to or moved in one list needs the same
    // change in the other.
    m.columnas_encabezado = {t("ENTR_FECHA"), t("ENTR_IMPTOS"), t("ENTR_NOMTERC"), t("TERC_NIT"), t("ENTR_USUARIO"), t("ENTR_OBS")};
    m.columnas_detalle = {t("ENDE_ITEM"),     t("ARTI_COD"),     t("ENDE_CANT"),   t("ENDE_UNIDAD"), t("ENDE_LOTE"),
                          t("ENDE_FACTOR"),   t("ENDE_DESC"),    t("ENDE_OBS"),    t("ENDE_IVAPORC"), t("ENDE_IVAMONTO"),
                          t("ENDE_CONSUMO"),  t("ENDE_CODBAR"),  t("ENDE_TOTAL"),  t("ENDE_COSTO"),  t("LOTE_VENCE")};
    m.fijos_encabezado = {{t("TIDO_COD"), 11}, {t("ENTR_ANULADO"), t("N")}, {t("ENTR_TRANSMIT"), t("N")}, {t("NUMOK"), t("N")}};
    // Every line arrives in the warehouse chosen in the group.
    m.fijos_detalle = {{t("BODE_COD"), copia.bodega}, {t("ENDE_DTOPORC"), 0},      {t("ENDE_DTOMONTO"), 0},
                       {t("ENDE_ANULADO"), t("N")},  {t("ENDE_TRANSMIT"), t("N")}};
    TReplica::MapaDocumento::Origen o;
    o.encabezado = t("SALIDAS");
    o.detalle = t("SALIDAS_DETALLE");
    o.col_id = t("SALI_ID");
    o.col_item = t("SADE_ITEM");
    o.columnas_encabezado = {t("SALI_FECHA"), t("SALI_IMPTOS"), t("SALI_NOMTERC"), t("TERC_NIT"), t("SALI_USUARIO"), t("SALI_OBS")};
    o.columnas_detalle = {t("SADE_ITEM"),    t("ARTI_COD"),    t("SADE_CANT"),  t("SADE_UNIDAD"), t("SADE_LOTE"),
                          t("SADE_FACTOR"),  t("SADE_DESC"),   t("SADE_OBS"),   t("SADE_IVAPORC"), t("SADE_IVAMONTO"),
                          t("SADE_CONSUMO"), t("SADE_CODBAR"), t("SADE_TOTAL"), t("SADE_COSTO"),  t("LOTE_VENCE")};
    m.origen = o;
    // These values are set for this copy and are not read from the exit's columns. For exit
    // SA000042 with the concept Traslado, ENTR_CONC becomes SL No.SA000042-Traslado, cut at 60
    // characters.
    const QVariantMap valores{{t("PREF_PRE"), copia.prefijo},
                              {t("BODE_COD"), copia.bodega},
                              {t("ENTR_NUMERO"), copia.numero},
                              {t("ENTR_CONC"), (t("SL No.") + documento + t("-") + s.value(2).toString()).left(60)},
                              {t("ENTR_REFER"), documento}};
    // Case and outer spaces do not matter. Any setting other than ORIGEN, an empty one included,
    // has the entry costed by the receiving company.
    const bool origen = fdm->configuracion(t("INVENTARIO"), t("SALIDAS"), t("REPLICAR ENTRADA CON COSTO DE ORIGEN O DE DESTINO"))
                            .trimmed()
                            .toUpper() == QLatin1String("ORIGEN");
    bool ok = FbConnection::guarded([&] {
        // A result of 0 ends the block without an error, so no link is recorded and nothing is
        // queued from here.
        const int nuevo = TReplica::copie_documento(m, id, valores);
        if (nuevo == 0) return;
        // Kept here, so that annulling the exit finds the entry in its own company.
        fdm->Velmora.execute(t("INSERT INTO REPLICA_SALIDA_ENTRADA (SALI_ID, RPSE_CIA, RPSE_BASE, RPSE_ENTRID) VALUES (?, ?, ?, ?)"),
                             {id, copia.compania.left(3), copia.servidor.left(255), nuevo});
        if (origen) return;
        // The cost there: its average cost of one base unit at the exit date, in the line's unit.
        FbTransaction tr(fdm->ConReplica);
        // An average cost of 500 on a line with factor 12 gives 6000. An article without an
        // average cost gets 0, and a null or zero factor counts as 1.
        fdm->ConReplica.execute(t("UPDATE ENTRADAS_DETALLE D SET ENDE_COSTO = COALESCE((SELECT COSTOP FROM COSTO_PROMEDIO(D.ARTI_COD, ?)), 0) "
                                  "* COALESCE(NULLIF(D.ENDE_FACTOR, 0), 1) WHERE ENTR_ID = ?"),
                                {s.value(3), nuevo});
        tr.commit();
    });
    if (!ok) {
        // Refused after connecting: queued like an unreachable company, and said.
        TReplica::encole(id, documento, copia.compania, t("E"), copia.servidor, 12);
        dialogs().warning(t("No se pudo copiar la salida ") + documento + t(" como entrada en ") + copia.servidor);
    }
    // Reached after success and failure alike: one connection serves one copy, and the next exit
    // has to connect and ask for its copy again.
    fdm->ConReplica.disconnect();
    copia.conectada = false;
    copia.generar = false;
    return ok;
}

QStringList TSalida::prefijos_entrada()
{
    QStringList r;
    for (const QVariantList &f :
         fdm->Velmora.select(QStringLiteral("SELECT PREF_PRE FROM PREFIJOS WHERE TIDO_COD = 11 AND PREF_ACTIVO = 'S' ORDER BY PREF_PRE")))
        r << f.value(0).toString().trimmed();
    return r;
}

// Brings the lines of an entry into the exit after the user confirms. It returns false when the
// entry does not exist, the user declines or the open line cannot be closed; an entry without
// lines is reported and still returns true.
bool TSalida::cargue_entrada(const QString &prefijo, const QString &numero)
{
    const QVariant id = fdm->Velmora.scalar(QStringLiteral("SELECT ENTR_ID FROM ENTRADAS WHERE PREF_PRE = ? AND ENTR_NUMERO = ?"),
                                            {prefijo, numero});
    if (!id.isValid() || id.isNull()) return false;
    if (!dialogs().yesNo(QStringLiteral("Desea traer los items de la entrada ") + prefijo + numero + QLatin1Char('?'), true))
        return false;
    if (lineas.abierta() && !lineas.cierre()) return false;
    reemplace(QString::fromUtf8("Perderá los items actuales y se reemplazarán por las existencias a la fecha"));
    // The rows are read by position, so article, quantity, unit and lot must stay in this order
    // for cargue_filas.
    const QList<QVariantList> filas = fdm->Velmora.select(
        QStringLiteral("SELECT ARTI_COD, ENDE_CANT, ENDE_UNIDAD, ENDE_LOTE FROM ENTRADAS_DETALLE WHERE ENTR_ID = ? ORDER BY ENDE_ITEM"),
        {id});
    if (filas.isEmpty()) {
        dialogs().info(QString::fromUtf8("No hay artículos en la entrada."));
        return true;
    }
    lineas.cargue_filas(filas);
    return true;
}

bool TSalida::cargue_existencias(const QString &grupo_desde, const QString &grupo_hasta, const QString &subgrupo_desde,
                                 const QString &subgrupo_hasta, const QString &marca_desde, const QString &marca_hasta)
{
    if (lineas.abierta() && !lineas.cierre()) return false;
    reemplace(QStringLiteral("Desea borrar los items actuales y reemplazar por las existencias a la fecha del rango seleccionado?"));
    // The date and the warehouse come from the exit itself, so they decide which stock is loaded;
    // the arguments only narrow the articles by group, subgroup and brand.
    const QList<QVariantList> filas =
        TEdicionLineas::existencias_rango(lineas.fecha(), doc.valor(QStringLiteral("BODE_COD")).toString(), grupo_desde,
                                          grupo_hasta, subgrupo_desde, subgrupo_hasta, marca_desde, marca_hasta);
    if (filas.isEmpty()) {
        dialogs().info(QString::fromUtf8("No hay artículos en la bodega a esa fecha."));
        return false;
    }
    return lineas.cargue_filas(filas);
}

// Runs after an article is entered on a line. It first applies the reservation being verified, if
// there is one, and then, when scanning, finishes the line without waiting for more fields.
// Returning false refuses the article.
bool TSalida::despues_articulo(TEdicionLineas &l)
{
    QVariantMap &linea = l.linea;
    const ColumnasLinea &c = reglas.col;
    if (config.verificar_reserva && reserva_cargada()) {
        // Only what the reservation holds may leave; one reserved row gives quantity and unit.
        const QList<QVariantList> r = fdm->Velmora.select(
            QStringLiteral("SELECT ARTI_COD, RDSE_CANT, RSDE_UNIDAD FROM RESERVAS_DETALLE WHERE RESE_ID = ? AND ARTI_COD = ?"),
            {reserva_id.toInt(), linea.value(c.articulo)});
        if (r.isEmpty()) {
            dialogs().info(QStringLiteral("El artículo indicado no fue reservado."));
            // Article, bar code and cost are cleared together, so nothing of the refused article
            // stays on the line.
            linea.insert(c.articulo, QString());
            linea.insert(c.codbar, QString());
            linea.insert(c.costo, 0.0);
            return false;
        }
        // When the reservation has several rows of the article there is no single quantity or unit
        // to propose, and the line keeps what it has.
        if (r.size() == 1) {
            linea.insert(c.cantidad, r[0].value(1).toDouble());
            linea.insert(c.unidad, r[0].value(2).toString().trimmed());
            reglas.paso_unidad(linea, l.fecha(), l.impuestos_incluidos(), true);
        }
    }
    if (!config.solo_barras) return true;
    // Scanning: every scan is one line of quantity 1, and the cursor waits on a new empty line
    // shown first.
    linea.insert(reglas.col.cantidad, 1.0);
    // The quantity has to be set before this call, since a line with quantity 0 passes the check
    // unexamined.
    if (!revise_existencia()) return descarte_escaneo(l);
    reglas.recalcule(linea, doc.documento().importes, l.impuestos_incluidos());
    // The next line is opened only once this one is posted; if posting is refused, the scanned
    // line stays open.
    if (l.poste()) l.inserte(true);
    return true;
}

// Drops the refused scan and opens a new line with the cursor on the bar code, ready for the next
// one. It returns false so that the hooks can pass its result straight on as their refusal.
bool TSalida::descarte_escaneo(TEdicionLineas &l)
{
    l.cancele();
    l.inserte(true);
    l.columna_cursor = reglas.col.codbar;
    return false;
}
