/*
 * Captures, saves, searches and confirms a transfer of goods from one warehouse to another, and
 * describes how it is copied to the stock company as an exit plus an entry. The registry row and
 * the retry handler are registered during static initialisation, and the shared engines find the
 * transfer through that row. While a transfer is being typed, TTraslado ties together the header,
 * the line editor and the order loader: warehouse changes recompute the delivery confirmation, and
 * line changes come back through despues_campo for the stock, maximum and lot checks. The destinos
 * list has to be loaded before a warehouse is set, because the branch comparison and the lot
 * setting are read from it. At the save TGrabacionTraslado checks the whole document again, and
 * VistaTraslado later marks a saved transfer as delivered.
 */
#include "stock/traslado.h"

#include "catalog/dmart.h"
#include "platform/dialogservice.h"
#include "shell/dm.h"
#include "stock/dminv.h"
#include "stock/salida.h"

#include <QMap>

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }
// A missing key gives an empty text, the same as a blank column, so callers test only for empty.
QString txt(const QVariantMap &m, const QString &k) { return m.value(k).toString().trimmed(); }

ColumnasLinea columnas_traslado()
{
    ColumnasLinea c;
    c.item = t("TRAS_ITEM");
    c.codbar = t("TRAS_CODBAR");
    c.articulo = t("ARTI_COD");
    c.descripcion = t("TRAS_DESC");
    // The line's warehouse is the origin's, a working value: lots, serials and stock come from it.
    c.bodega = t("BODE_COD");
    c.cantidad = t("TRAS_CANT");
    c.unidad = t("TRAS_UNIDAD");
    c.factor = t("TRAS_FACTOR");
    c.lote = t("TRAS_LOTE");
    c.vence = t("LOTE_VENCE");
    c.costo = t("TRAS_COSTO");
    c.iva_porc = t("TRAS_IVAPORC");
    c.iva_monto = t("TRAS_IVAMONTO");
    c.consumo = t("TRAS_CONSUMO");
    c.total = t("TRAS_TOTAL");
    c.obs = t("TRAS_OBS");
    c.anulado = t("TRAS_ANULADO");
    c.transmit = t("TRAS_TRANSMIT");
    return c;
}

// The transfer as the stock company receives it: one exit out of the origin and one entry into
// the destination, each carrying type 13 and the transfer's id.
TReplica::MapaDocumento mapa_salida()
{
    // The target side comes from the exit's own map, so the half that leaves the origin follows
    // the columns of an ordinary exit. Only the source side is replaced here. The order of both
    // source lists matters: mapa_entrada_destino overwrites header entry 1 and line entries 2 and
    // 5 by index.
    TReplica::MapaDocumento m = mapa_copia_salida(13);
    TReplica::MapaDocumento::Origen o;
    o.encabezado = t("TRASFERENCIAS");
    o.detalle = t("TRASFERENCIAS_DETALLE");
    o.col_id = t("TRAN_ID");
    o.col_item = t("TRAS_ITEM");
    // The alias X keeps the inner table apart, while TRASFERENCIAS names the row of the outer
    // query. The lines' warehouse is fetched the same way, from the header of each line.
    const QString nombre = t("(SELECT TERC_NOM FROM TERCEROS X WHERE X.TERC_NIT = TRASFERENCIAS.TERC_NIT)");
    o.columnas_encabezado = {t("PREF_PRE"),    t("BODE_COD"), t("TRAN_NUMERO"), t("TRAN_FECHA"),  t("TRAN_IMPTOS"),
                             nombre,           t("TRAN_OBS"), t("TERC_NIT"),    t("TRAN_USUARIO")};
    o.columnas_detalle = {t("TRAS_ITEM"),
                          t("ARTI_COD"),
                          t("(SELECT BODE_COD FROM TRASFERENCIAS X WHERE X.TRAN_ID = TRASFERENCIAS_DETALLE.TRAN_ID)"),
                          t("TRAS_CANT"),
                          t("TRAS_UNIDAD"),
                          t("TRAS_LOTE"),
                          t("TRAS_FACTOR"),
                          t("TRAS_DESC"),
                          t("TRAS_OBS"),
                          t("TRAS_IVAPORC"),
                          t("TRAS_IVAMONTO"),
                          t("TRAS_CONSUMO"),
                          t("TRAS_CODBAR"),
                          t("TRAS_COSTO"),
                          t("TRAS_TOTAL")};
    m.origen = o;
    return m;
}

TReplica::MapaDocumento mapa_entrada_destino()
{
    // The entry is derived from the exit's map by renaming column prefixes, so a column added to
    // the exit is carried over too. A header column SALI_X becomes ENTR_X and a line column SADE_X
    // becomes ENDE_X; a name without the prefix passes unchanged. The loops take each name by
    // value because replace() changes the text in place.
    TReplica::MapaDocumento s = mapa_salida();
    TReplica::MapaDocumento m;
    m.encabezado = t("ENTRADAS");
    m.detalle = t("ENTRADAS_DETALLE");
    m.col_id = t("ENTR_ID");
    m.col_item = t("ENDE_ITEM");
    m.procedimiento_id = t("CAMBIE_ID_ENTRADA");
    for (QString c : s.columnas_encabezado) m.columnas_encabezado << c.replace(t("SALI_"), t("ENTR_"));
    for (QString c : s.columnas_detalle) m.columnas_detalle << c.replace(t("SADE_"), t("ENDE_"));
    // The document is written as type 11 while its reference type stays 13, which keeps it apart
    // from an entry captured as such.
    m.fijos_encabezado = {{t("TIDO_COD"), 11},   {t("ENTR_ANULADO"), t("N")}, {t("ENTR_TRANSMIT"), t("N")},
                          {t("ENTR_TIPOREF"), 13}, {t("NUMOK"), t("N")}};
    m.fijos_detalle = {{t("ENDE_ANULADO"), t("N")}, {t("ENDE_TRANSMIT"), t("N")}};
    // mapa_salida has just filled origen, so it can be dereferenced here. Working on a copy leaves
    // the exit's map as it was.
    TReplica::MapaDocumento::Origen o = *s.origen;
    // Into the destination, under the destination lot (the origin's when none was given).
    o.columnas_encabezado[1] = t("TRAN_BODDES");
    o.columnas_detalle[2] = t("(SELECT TRAN_BODDES FROM TRASFERENCIAS X WHERE X.TRAN_ID = TRASFERENCIAS_DETALLE.TRAN_ID)");
    // A null or blank destination lot falls through to the origin's lot. With origin lot A1 and
    // destination lot B2 the entry is written under B2; with no destination lot, under A1.
    o.columnas_detalle[5] = t("COALESCE(NULLIF(TRIM(TRAS_LOTEDES), ''), TRAS_LOTE)");
    m.origen = o;
    return m;
}

DocumentoInventario fila_traslado()
{
    DocumentoInventario d;
    d.tipo = 13;
    d.encabezado = t("TRASFERENCIAS");
    d.detalle = t("TRASFERENCIAS_DETALLE");
    d.columna_id = t("TRAN_ID");
    d.columna_numero = t("TRAN_NUMERO");
    d.procedimiento_id = t("CAMBIE_ID_TRANSFER");
    d.contabil_local = t("CONTABIL_TRASLAMERCANCIA");
    d.contabil_niif = t("CONTABIL_TRASMERC_NIIF");
    d.raiz = t("TRAN");
    d.raiz_detalle = t("TRAS");
    d.columna_fecha = t("TRAN_FECHA");
    d.columna_bodega = t("BODE_COD");
    d.columna_imptos = t("TRAN_IMPTOS");
    d.columna_nit = t("TERC_NIT");
    d.columna_nomterc = t("TRAN_NOMTERC");
    d.columna_usuario = t("TRAN_USUARIO");
    d.columna_orden = t("TRAN_ORDEN");
    // The shared line engine knows the columns only through this table, so a column renamed in the
    // database has to be changed there as well as in the copy map's source lists.
    d.lineas = columnas_traslado();
    d.importes = VarianteImportes::Traslado;
    d.seriales_entran = false;
    d.valores_nuevos = {{t("TRAN_ANULADO"), t("N")}, {t("TRAN_TRANSMIT"), t("N")}, {t("TRAN_ORDENID"), 0},
                        {t("TRAN_CONFIRMA"), t("N")}, {t("NUMOK"), t("N")}};
    d.ventana_captura = t("Tftraslado");
    d.ventana_vista = t("Tfedttraslado");
    d.ventana_busqueda = t("Tfbusctraslado");
    d.ventana_impresion = t("Tfimprtrasferen");
    d.aviso_prueba = t("Debe registrar antes al menos una transferencia.");
    d.opcion_vista = 31;
    // The two queue codes differ only in case, so they must be compared case-sensitively. The
    // retry handler below is registered under this same "T".
    d.cola = t("T");
    d.cola_anulacion = t("t");
    d.concepto_copia = t("Traslado No.");
    // The two halves of the copy: the exit from the origin, then the entry into the destination.
    // reenvie_traslado goes through them with copias().
    d.mapa_copia = mapa_salida();
    d.otras_copias = {mapa_entrada_destino()};
    return d;
}

// Registering while the statics are initialised means no start-up code has to name the transfer.
// The retry handler further down reads the row through this reference.
const DocumentoInventario &registro_traslado = TfdmInv::registre(fila_traslado());

// A queued transfer copy sent again by the retry window, the connection already open there: the
// exit and the entry that are not there yet.
bool reenvie_traslado(const TReplica::FilaCola &f)
{
    const DocumentoInventario &d = registro_traslado;
    // When the guarded block yields no value, value_or(false) turns it into a failed retry, just
    // like an explicit false.
    return FbConnection::guarded([&] {
        const QVariantList r = fdm->Velmora.selectRow(
            QStringLiteral("SELECT PREF_PRE, TRAN_NUMERO FROM TRASFERENCIAS WHERE TRAN_ID = ?"), {f.id});
        // Without its transfer there are no values to copy, so the retry reports the queued code
        // and fails.
        if (r.isEmpty()) {
            dialogs().info(QStringLiteral("No se encuentra el traslado ") + f.codigo);
            return false;
        }
        for (const TReplica::MapaDocumento &m : d.copias()) {
            bool copiar = false;
            const QVariantMap v = TReplica::valores_existencias(m, d.tipo, f.id, r[0].toString().trimmed(),
                                                                r[1].toString().trimmed(), d.concepto_copia, true, &copiar);
            if (!copiar) return true;
            // The first failed copy ends the retry with false; the maps after it are not
            // attempted.
            if (TReplica::copie_conectado(m, d.tipo, f.id, v, true) == TReplica::Copia::Fallo) return false;
        }
        return true;
    }).value_or(false);
}
// The comma expression exists only to run the registration during static initialisation; the
// constant itself is never read.
[[maybe_unused]] const bool reintento_traslado = (TReplica::registre_reintento(QStringLiteral("T"), reenvie_traslado), true);

bool si(const char *m, const char *c, const char *p)
{
    // Only the exact text "SI" switches an option on; a blank or any other value leaves it off.
    // The option name is read as UTF-8 because some carry accents, while the module and section
    // names must stay plain ASCII.
    return fdm->configuracion(QLatin1String(m), QLatin1String(c), QString::fromUtf8(p)) == QLatin1String("SI");
}

TLineasDocumento::Opciones opciones(const TTraslado::Configuracion &c)
{
    TLineasDocumento::Opciones o;
    o.lote_desde_codigo = c.lote_desde_codigo;
    o.consumo_en_costo = c.consumo_en_costo;
    o.filtrar_bodega_grupo = c.filtrar_bodegas_grupo;
    // The maximum is the destination's, checked by the transfer itself.
    o.accion_maximo = QStringLiteral("IGNORAR");
    return o;
}
} // namespace

const DocumentoInventario &documento_traslado()
{
    return registro_traslado;
}

TCapturaDocumento::Definicion definicion_traslado()
{
    TCapturaDocumento::Definicion d;
    d.tipo = 13;
    d.pregunta_recuperacion = QStringLiteral(
        "Se encontró un traslado previo que no está correctamente registrada. Desea Eliminarla o Recuperarla?");
    d.clave_tercero_obligatorio = {QStringLiteral("INVENTARIO"), QStringLiteral("TRASLADOS"),
                                   QStringLiteral("TERCERO OBLIGATORIO EN TRASLADOS DE MERCANCIA")};
    return d;
}

TVistaDocumento::Definicion definicion_vista_traslado()
{
    TVistaDocumento::Definicion d;
    d.tipo = 13;
    d.no_encontrado = QStringLiteral("No se encuentra el traslado solicitado");
    return d;
}

TBusquedaDocumento::Definicion TBusquedaTraslado::definicion_traslado()
{
    Definicion d;
    d.tipo = 13;
    d.buscar_por = {QStringLiteral("TRAN_NUMERO"), QStringLiteral("TRAN_FECHA"), QStringLiteral("TRAN_CONC"),
                    QStringLiteral("TRAN_REFER")};
    // A branch also sees what is sent to its warehouses, and the company-wide transfers.
    d.sucursal = Definicion::Sucursal::PrefijoODestino;
    // The column that the PrefijoODestino filter compares with the branch's warehouses.
    d.columna_destino = QStringLiteral("TRAN_BODDES");
    d.opcion_abrir = 31;
    d.opcion_anular = 32;
    d.nombre = QStringLiteral("la traslado");
    d.nombre_eliminar = QStringLiteral("el traslado");
    return d;
}

TBusquedaTraslado::TBusquedaTraslado(QObject *parent) : TBusquedaDocumento(definicion_traslado(), parent) {}

QString TBusquedaTraslado::columnas() const
{
    // The alias e is the one the base query gives the header table; if it changes there, these
    // columns must follow.
    return TBusquedaDocumento::columnas() + QStringLiteral(", e.BODE_COD, e.TRAN_BODDES, e.TRAN_CONFIRMA");
}

void TBusquedaTraslado::seleccione()
{
    // The id is handed over as text through the shared inventory module; when that module does not
    // exist the choice has no effect.
    if (fdminv) fdminv->id_traslado() = QString::number(id_actual());
}

// The first matching case wins: the policy, then the branch, then the user's own mark. SIEMPRE
// gives a marked, locked box even between branches; NUNCA an unmarked, locked one. With any other
// policy text, a transfer to another branch is unmarked and locked even if it was marked before,
// and one within the branch keeps marcada_antes and stays editable. The comparison is exact, so
// the policy must arrive trimmed and in capitals.
Confirmacion Confirmacion::segun(const QString &politica, bool otra_sucursal, bool marcada_antes)
{
    Confirmacion c;
    if (politica == QLatin1String("SIEMPRE")) {
        c.marcada = true;
        c.editable = false;
    } else if (politica == QLatin1String("NUNCA")) {
        c.marcada = false;
        c.editable = false;
    } else if (otra_sucursal) {
        c.marcada = false;
        c.editable = false;
    } else {
        c.marcada = marcada_antes;
        c.editable = true;
    }
    return c;
}

TTraslado::Configuracion TTraslado::Configuracion::lea()
{
    Configuracion c;
    // Assigns only the base part, the settings shared by the stock documents; the transfer's own
    // switches are filled one by one below.
    static_cast<AjustesInventario &>(c) = AjustesInventario::lea();
    c.solo_barras = si("INVENTARIO", "TRASLADOS", "CAPTURAR SOLO CÓDIGOS DE BARRAS");
    c.consolidar_repetidos = si("INVENTARIO", "TRASLADOS", "CONSOLIDE CANTIDADES DE ARTICULOS REPETIDOS EN LA UNIDAD PRINCIPAL");
    c.verificar_orden = si("INVENTARIO", "TRASLADOS", "VERIFICAR CODIGOS DE LA ORDEN");
    c.lote_sin_cantidad =
        si("INVENTARIO", "EXISTENCIAS", "SUGERIR EL LOTE MAS NUEVO O MAS VIEJO SIN IMPORTAR LA CANTIDAD A SALIR");
    // Trimmed and put in capitals because Confirmacion::segun compares exactly: "siempre " becomes
    // "SIEMPRE".
    c.politica_confirmacion = fdm->configuracion(QStringLiteral("INVENTARIO"), QStringLiteral("TRASLADOS"),
                                                 QStringLiteral("ACTIVAR SIEMPRE LA ENTREGA CONFIRMADA EN TRASLADOS"))
                                  .trimmed()
                                  .toUpper();
    return c;
}

// Members are initialised in the order of their declaration, so config must be declared before
// reglas and ordenes, which read it here, and doc before reglas, which takes its columns from it.
// The lambda that builds the order settings runs at once, but the callbacks inside it keep `this`
// and run later, so the object must stay at the same address while they can be called.
TTraslado::TTraslado()
    : config(Configuracion::lea()), doc(definicion_traslado()), reglas(doc.documento().lineas, opciones(config)),
      lineas(doc, reglas), ordenes(doc, reglas, lineas, [this] {
          TCargaOrden::Destino d;
          d.tipo = 13;
          d.columna_orden_id = QStringLiteral("TRAN_ORDENID");
          d.columna_consolida = QStringLiteral("TRAN_CONSOLIDA");
          d.verificar = config.verificar_orden;
          d.quitar_sin_lote = true;
          d.encabezado = [this](const QVariantMap &o) {
              doc.asigne(QStringLiteral("TRAN_CONC"), txt(o, QStringLiteral("ORIN_CONC")));
              // An order without a third party leaves the one already in the header; the concept,
              // by contrast, is overwritten even when the order's is blank.
              if (!txt(o, QStringLiteral("TERC_NIT")).isEmpty()) doc.asigne(QStringLiteral("TERC_NIT"), txt(o, QStringLiteral("TERC_NIT")));
              bodegas_de_orden(txt(o, QStringLiteral("BODE_COD")), txt(o, QStringLiteral("ORIN_BODDES")));
          };
          d.bodegas = [this](const QString &origen, const QString &destino) { bodegas_de_orden(origen, destino); };
          return d;
      }())
{
    // Returning false from this hook refuses the field just written; the stock, maximum and lot
    // checks are applied through it.
    lineas.despues_campo = [this](TEdicionLineas &l, const QString &campo) { return despues_campo(l, campo); };
    // With "VERIFICAR CODIGOS DE LA ORDEN" every typed article must be on the order in use.
    lineas.despues_articulo = [this](TEdicionLineas &l) { return ordenes.verifique_articulo(l); };
}

void TTraslado::bodegas_de_orden(const QString &origen, const QString &destino)
{
    // Both warehouses are cleared first so the order's pair is not compared with the old one. If
    // the header went from 01 to 02 and the order leaves from 02, setting the origin directly
    // would be refused against the old destination.
    doc.asigne(QStringLiteral("BODE_COD"), QString());
    doc.asigne(QStringLiteral("TRAN_BODDES"), QString());
    if (!origen.isEmpty() && doc.existe_bodega(origen)) cambie_origen(origen);
    bool ofrecido = false;
    // The destination must be in the loaded list of active warehouses, while the origin only has
    // to pass existe_bodega. A code that fails its test leaves that warehouse blank for the user
    // to choose.
    for (const QVariantMap &b : destinos) ofrecido = ofrecido || txt(b, QStringLiteral("BODE_COD")) == destino;
    if (!destino.isEmpty() && ofrecido) cambie_destino(destino);
}

bool TTraslado::abra()
{
    // Runs before the engine opens the document because it loads destinos, which
    // aplique_confirmacion needs below. The confirmation is then read from the header the engine
    // left, which may be a recovered one with its own mark.
    reinicie();
    if (!doc.abra()) return false;
    aplique_confirmacion(doc.valor(QStringLiteral("TRAN_CONFIRMA")).toString() == QLatin1String("S"));
    return true;
}

void TTraslado::reinicie()
{
    // Order "0" means none is in use. A line still open belongs to the previous document and is
    // cancelled, not posted.
    ordenes.ponga_orden(QStringLiteral("0"));
    lineas.cargando = false;
    if (lineas.abierta()) lineas.cancele();
    destinos = fdm->Velmora.selectMaps(
        QStringLiteral("SELECT * FROM BODEGA WHERE BODE_ACTIVA = 'S' ORDER BY BODE_NOM"));
}

void TTraslado::active()
{
    doc.active();
    // Read again on activation so that a warehouse created, closed or moved to another branch in
    // the meantime is taken into account.
    destinos = fdm->Velmora.selectMaps(QStringLiteral("SELECT * FROM BODEGA WHERE BODE_ACTIVA = 'S' ORDER BY BODE_NOM"));
}

QString TTraslado::origen() const
{
    return doc.valor(QStringLiteral("BODE_COD")).toString().trimmed();
}

QString TTraslado::destino() const
{
    return doc.valor(QStringLiteral("TRAN_BODDES")).toString().trimmed();
}

bool TTraslado::cambie_origen(const QString &bodega)
{
    // The origin is written before the comparison and is kept even when it clashes; the
    // destination is the one that gives way. Going from 01 to 02 to an origin of 02 leaves the
    // origin at 02 and the destination blank.
    doc.asigne(QStringLiteral("BODE_COD"), bodega);
    if (!bodega.isEmpty() && bodega == destino()) {
        dialogs().info(QStringLiteral("La Bodega de destino no puede ser la misma de origen."));
        doc.asigne(QStringLiteral("TRAN_BODDES"), QString());
        return false;
    }
    aplique_confirmacion(doc.valor(QStringLiteral("TRAN_CONFIRMA")).toString() == QLatin1String("S"));
    return true;
}

bool TTraslado::cambie_destino(const QString &bodega)
{
    // Checked before anything is written, but a clash still clears the destination instead of
    // restoring the earlier one. A blank destination is accepted, and is refused only at the save.
    if (!bodega.isEmpty() && bodega == origen()) {
        dialogs().info(QStringLiteral("La Bodega de destino no puede ser la misma de origen."));
        doc.asigne(QStringLiteral("TRAN_BODDES"), QString());
        return false;
    }
    doc.asigne(QStringLiteral("TRAN_BODDES"), bodega);
    // Lots are assumed at the destination unless its row says 'N'; a blank code or one outside the
    // list therefore leaves this true.
    m_loteDestino = true;
    for (const QVariantMap &b : destinos)
        if (txt(b, QStringLiteral("BODE_COD")) == bodega) m_loteDestino = txt(b, QStringLiteral("BODE_LOTES")) != QLatin1String("N");
    aplique_confirmacion(doc.valor(QStringLiteral("TRAN_CONFIRMA")).toString() == QLatin1String("S"));
    return true;
}

void TTraslado::aplique_confirmacion(bool marcada_antes)
{
    // A user working in a branch who sends to another branch's warehouse leaves the delivery to
    // be confirmed by the receiving side.
    bool otra = false;
    // Branch 0 and a missing destination skip the comparison, which leaves the policy and the
    // earlier mark to decide.
    if (fdm->sucursal != 0 && !destino().isEmpty()) {
        // A warehouse outside the list keeps -1, so one found and one missing count as different
        // branches. With the origin in branch 2 and the destination in branch 3, otra becomes
        // true.
        int so = -1, sd = -1;
        for (const QVariantMap &b : destinos) {
            if (txt(b, QStringLiteral("BODE_COD")) == origen()) so = b.value(QStringLiteral("SUCU_ID")).toInt();
            if (txt(b, QStringLiteral("BODE_COD")) == destino()) sd = b.value(QStringLiteral("SUCU_ID")).toInt();
        }
        otra = so != sd;
    }
    // The result overwrites the header's mark, and that is where later calls read marcada_antes. A
    // mark cleared by a destination in another branch therefore does not come back when the
    // destination is changed again; the user has to set it once more.
    confirmacion = Confirmacion::segun(config.politica_confirmacion, otra, marcada_antes);
    doc.asigne(QStringLiteral("TRAN_CONFIRMA"), confirmacion.marcada ? QStringLiteral("S") : QStringLiteral("N"));
}

void TTraslado::marque_confirmacion(bool si)
{
    // A mark fixed by the policy or the branch ignores the user's click.
    if (!confirmacion.editable) return;
    confirmacion.marcada = si;
    doc.asigne(QStringLiteral("TRAN_CONFIRMA"), si ? QStringLiteral("S") : QStringLiteral("N"));
}

// Adds up the article over the document in base units, taking the open line as it stands on
// screen. With stored lines of 2 boxes of 12 and 5 units, and the first one open and changed to 3
// boxes, the result is 36 + 5 = 41.
double TTraslado::cantidad_base_articulo(const QString &articulo) const
{
    const ColumnasLinea &c = reglas.col;
    auto base = [&](const QVariantMap &l) {
        // A factor of 0, as on a line whose unit is not filled in yet, counts as 1 so its quantity
        // is not lost from the sum.
        const double f = l.value(c.factor).toDouble();
        return l.value(c.cantidad).toDouble() * (f == 0 ? 1.0 : f);
    };
    double q = 0;
    // Only a line being edited already has a stored row to leave out. A line being inserted has
    // none, so -1 skips nothing and its quantity is simply added.
    const int abierta = lineas.abierta() && lineas.estado() == TEdicionLineas::Estado::Edicion ? lineas.fila() : -1;
    const QList<QVariantMap> todas = doc.lineas();
    for (int i = 0; i < todas.size(); ++i)
        if (i != abierta && txt(todas[i], c.articulo) == articulo) q += base(todas[i]);
    if (lineas.abierta() && txt(lineas.linea, c.articulo) == articulo) q += base(lineas.linea);
    return q;
}

bool TTraslado::cargue_existencias(const QString &grupo_desde, const QString &grupo_hasta, const QString &subgrupo_desde,
                                   const QString &subgrupo_hasta, const QString &marca_desde, const QString &marca_hasta)
{
    // The open line has to close first; if it is refused, nothing is asked, removed or loaded.
    if (lineas.abierta() && !lineas.cierre()) return false;
    // Answering No does not cancel the load: the current lines stay and the stock is still brought
    // in.
    if (doc.num_lineas() > 0 &&
        dialogs().yesNo(QStringLiteral("Desea borrar los items actuales y reemplazar por las existencias a la fecha del "
                                       "rango seleccionado?")))
        lineas.elimine_todas();
    const QList<QVariantList> filas =
        TEdicionLineas::existencias_rango(doc.valor(QStringLiteral("TRAN_FECHA")).toDate(), origen(), grupo_desde, grupo_hasta,
                                          subgrupo_desde, subgrupo_hasta, marca_desde, marca_hasta);
    if (filas.isEmpty()) {
        dialogs().info(QStringLiteral("No hay artículos en la bodega a esa fecha."));
        return false;
    }
    return lineas.cargue_filas(filas);
}

bool TTraslado::cargue_reversion(const QString &prefijo, const QString &numero)
{
    if (lineas.abierta() && !lineas.cierre()) return false;
    if (doc.num_lineas() > 0 &&
        dialogs().yesNo(QStringLiteral("Perderá los items actuales y se reemplazarán por los del documento a traer")))
        lineas.elimine_todas();
    // The rows carry no column names, so the order code, quantity, unit, lot is what tells
    // cargue_filas which value is which.
    const QList<QVariantList> filas =
        fdm->Velmora.select(QStringLiteral("select CODIGO, CANT, UNIDAD, LOTE from REVERSA_TRASLADO(?, ?, ?)"),
                            {prefijo, numero, doc.valor(QStringLiteral("TRAN_FECHA")).toDate()});
    if (filas.isEmpty()) {
        dialogs().info(QStringLiteral("No hay artículos en la transferencia a reversar."));
        return false;
    }
    return lineas.cargue_filas(filas);
}

bool TTraslado::escanee(const QString &codigo)
{
    const QString texto = codigo.trimmed();
    if (texto.isEmpty()) return false;
    if (lineas.abierta() && !lineas.cierre()) return false;
    const ColumnasLinea &c = reglas.col;
    // An unknown code or a refused quantity leaves no line behind.
    const auto descarte = [&] {
        // With solo_barras, a refused quantity has already been replaced by a new empty line in
        // despues_campo; this removes that one too, since the next scan inserts its own.
        if (lineas.abierta() && txt(lineas.linea, c.articulo).isEmpty()) lineas.cancele();
        return false;
    };
    if (!lineas.inserte()) return false;
    if (!lineas.asigne(c.codbar, texto)) return descarte();
    // Writing the code can already finish the line; there is then nothing left to give a quantity
    // or to post.
    if (!lineas.abierta()) return true;
    if (!lineas.asigne(c.cantidad, 1.0)) return descarte();
    return lineas.poste();
}

bool TTraslado::cargue_seleccion()
{
    return lineas.cargue_seleccion();
}

bool TTraslado::despues_campo(TEdicionLineas &l, const QString &campo)
{
    const ColumnasLinea &c = reglas.col;
    QVariantMap &linea = l.linea;
    const QString articulo = txt(linea, c.articulo);
    const QDate fecha = l.fecha();
    // Without an article there is no stock, maximum or lot to look up, so the field is accepted.
    if (articulo.isEmpty()) return true;
    if (campo == c.cantidad || campo == c.unidad) {
        // Base units are converted to the line's unit by dividing by this factor: 41 base units on
        // a line in boxes of 12 are checked as about 3.42 boxes. A factor of 0 counts as 1, which
        // also avoids dividing by zero.
        const double factor = linea.value(c.factor).toDouble() == 0 ? 1.0 : linea.value(c.factor).toDouble();
        if (linea.value(c.cantidad).toDouble() == 0) return true;
        // The origin's stock for the article's whole quantity in the document, in this line's unit.
        if (!fdmart->existencia_insuficiente(articulo, origen(), fecha, cantidad_base_articulo(articulo) / factor,
                                            txt(linea, c.unidad), fdmart->validar_reservas)) {
            // Despite its name, existencia_insuficiente gives false when the quantity must be
            // refused; true lets the line go on.
            if (config.solo_barras) {
                // Scanning: the refused line goes, and a new one waits for the next code.
                l.cancele();
                l.inserte();
                return false;
            }
            // Written straight into the map and not through asigne, so this check is not triggered
            // again from inside itself.
            linea.insert(c.cantidad, 0.0);
            l.columna_cursor = c.cantidad;
            return false;
        }
        // The maximum belongs to the destination and is asked in base units: 3 boxes of 12 are
        // passed as 36. Only PROHIBIR with an excess above zero refuses the line; under other
        // actions the call is made and the line goes on.
        if (config.accion_maximo != QLatin1String("IGNORAR") && !destino().isEmpty()) {
            const double exceso =
                fdmart->maximo_articulo(articulo, destino(), fecha, linea.value(c.cantidad).toDouble() * factor);
            if (config.accion_maximo == QLatin1String("PROHIBIR") && exceso > 0) {
                linea.insert(c.cantidad, 0.0);
                l.columna_cursor = c.cantidad;
                return false;
            }
        }
        // A lot article gets the origin's lot that covers the quantity (which may change it),
        // unless lots are proposed without regard to the quantity; the destination lot follows.
        if (l.es_lote && !config.lote_sin_cantidad && txt(linea, c.lote).isEmpty()) reglas.proponga_lote(linea, origen());
        // Filled only while blank, so a destination lot typed by the user survives a later change
        // of quantity or unit. Changing the origin's lot, below, does overwrite it.
        if (l.es_lote && txt(linea, QStringLiteral("TRAS_LOTEDES")).isEmpty() && !txt(linea, c.lote).isEmpty())
            linea.insert(QStringLiteral("TRAS_LOTEDES"), txt(linea, c.lote));
        return true;
    }
    if (campo == c.lote) {
        const QString lote = txt(linea, c.lote);
        if (lote.isEmpty()) return true;
        linea.insert(QStringLiteral("TRAS_LOTEDES"), lote);
        // The lot is looked up in the origin, where the goods leave from. An invalid or null
        // expiry counts as a lot not found, and the expiry and both lots are cleared together so
        // no half-filled lot stays on the line.
        const QVariant vence = TLineasDocumento::vence_lote(articulo, origen(), lote);
        if (!vence.isValid() || vence.isNull()) {
            dialogs().info(QStringLiteral("No se encontró el lote ") + lote + QStringLiteral(" para el artículo ") +
                           articulo + QStringLiteral(" en la bodega ") + origen());
            linea.insert(c.vence, QVariant());
            linea.insert(c.lote, QString());
            linea.insert(QStringLiteral("TRAS_LOTEDES"), QString());
            return false;
        }
        linea.insert(c.vence, vence);
        // Its result is not used, so an expiry alert does not refuse the lot.
        fdmart->alerta_vencimiento_lote(articulo, origen(), fecha, lote);
    }
    return true;
}

TGrabacionTraslado::TGrabacionTraslado(TTraslado &traslado)
    : TGrabacionDocumento(traslado.doc, traslado.reglas,
                          Variante{13, QStringLiteral("Debe incluir al menos un item en la entrada."),
                                   {QStringLiteral("INVENTARIO"), QStringLiteral("TRASLADOS"),
                                    QStringLiteral("CONSOLIDE CANTIDADES DE ARTICULOS REPETIDOS EN LA UNIDAD PRINCIPAL")}}),
      m_t(traslado)
{
}

bool TGrabacionTraslado::revise_documento()
{
    TCapturaDocumento &d = m_t.doc;
    if (m_t.destino().isEmpty()) {
        dialogs().info(QStringLiteral("Debe indicar la bodega de destino."));
        return false;
    }
    // The delivery confirmation goes into the header and every line.
    const QString conf = m_t.confirmacion.marcada ? QStringLiteral("S") : QStringLiteral("N");
    d.asigne(QStringLiteral("TRAN_CONFIRMA"), conf);
    for (int i = 0; i < d.num_lineas(); ++i) {
        // The line is copied, changed and written back; changing the copy alone would not reach
        // the document.
        QVariantMap l = d.linea(i);
        l.insert(QStringLiteral("TRAS_CONFIRMA"), conf);
        d.escriba_linea(i, l);
    }
    // The origin's stock, per article over all its lines, in its base unit.
    return revise_existencias(m_t.origen());
}

namespace VistaTraslado {
bool puede_confirmar(const TVistaDocumento &v)
{
    // The cheap conditions come first, so the access right is asked for only when a loaded, valid
    // transfer is still pending. The mark must be exactly 'N'; a blank one does not count as
    // pending.
    if (v.id() == 0 || v.anulado()) return false;
    if (v.encabezado.text(QStringLiteral("TRAN_CONFIRMA")).trimmed() != QLatin1String("N")) return false;
    return fdm->valide_acceso(QStringLiteral("INVENTARIO"), 33);
}

QString linea_confirmacion(const TVistaDocumento &v)
{
    // Takes the newest 'U' audit row of the transfer and joins date, time to the second and user,
    // where audi_datos comes before audi_usuario. In SQL a null part makes the whole joined text
    // null, and the result is then an empty line, as when there is no such row.
    const QVariant a = fdm->Velmora.scalar(
        QStringLiteral("select first 1 audi_fecha || '-' || substring(audi_hora from 1 for 8) || '-' || "
                       "coalesce(audi_datos, audi_usuario) from auditoria where tido_cod = 13 and audi_oper = 'U' and "
                       "audi_iddoc = ? order by audi_fecha desc, audi_hora desc"),
        {v.id()});
    return a.isValid() && !a.isNull() ? QStringLiteral("Confirmacion: ") + a.toString() : QString();
}

bool confirme(TVistaDocumento &v)
{
    // The conditions are tested again here, so calling this without having asked puede_confirmar
    // first changes nothing on a transfer that does not qualify.
    if (!puede_confirmar(v)) return false;
    return FbConnection::guarded([&] {
        // Header and lines change in one transaction, so a failure between the two updates cannot
        // leave a confirmed header over unconfirmed lines. The header's user becomes the one who
        // confirms.
        FbTransaction tra(fdm->Velmora);
        fdm->Velmora.execute(
            QStringLiteral("update TRASFERENCIAS set TRAN_CONFIRMA = 'S', TRAN_USUARIO = ? where TRAN_ID = ?"),
            {fdm->usuario, v.id()});
        fdm->Velmora.execute(QStringLiteral("update TRASFERENCIAS_DETALLE set TRAS_CONFIRMA = 'S' where TRAN_ID = ?"),
                             {v.id()});
        tra.commit();
        // Read again after the commit so the view holds 'S' and puede_confirmar stops offering the
        // confirmation.
        v.encabezado.refresh();
    });
}
} // namespace VistaTraslado
