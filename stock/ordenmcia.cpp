/*
 * Defines what is particular to inventory orders, document type 18, on top of the shared capture,
 * save, search and view classes. A registry row names the tables, columns and windows those
 * classes work with. TOrdenMcia joins the header, the line rules and the line editor, and feeds
 * lines in from three sources through cargue_linea; TGrabacionOrden saves that same object.
 * TBusquedaOrden builds the list query and hands a chosen order or a consolidation back through
 * the data modules, while VistaOrden turns the displayed order into a SOAP message for the
 * warehouse service.
 */
#include "stock/ordenmcia.h"

#include "catalog/dmart.h"
#include "platform/dialogservice.h"
#include "platform/rounding.h"
#include "platform/textwriters.h"
#include "purchases/dmcmp.h"
#include "shell/dm.h"
#include "shell/exportawms.h"
#include "shell/principal.h"
#include "stock/dminv.h"

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }
// Invalid and null values both become an empty string, so callers need only one test, and
// surrounding blanks are dropped.
QString txt(const QVariant &v) { return v.isValid() && !v.isNull() ? v.toString().trimmed() : QString(); }

ColumnasLinea columnas_orden()
{
    ColumnasLinea c;
    c.item = t("ORID_ITEM");
    c.codbar = t("ORID_CODBAR");
    c.articulo = t("ARTI_COD");
    c.descripcion = t("ORID_DESC");
    c.bodega = t("BODE_COD");
    c.cantidad = t("ORID_CANT");
    c.unidad = t("ORID_UNIDAD");
    c.factor = t("ORID_FACTOR");
    // The unit cost of a line carries the header's stem.
    c.costo = t("ORIN_COSTO");
    c.descuento = t("ORID_DTOPORC");
    c.iva_porc = t("ORID_IVAPORC");
    c.iva_monto = t("ORID_IVAMONTO");
    c.consumo = t("ORID_CONSUMO");
    c.total = t("ORID_TOTAL");
    c.obs = t("ORID_OBS");
    c.anulado = t("ORID_ANULADO");
    return c;
}

DocumentoInventario fila_orden()
{
    DocumentoInventario d;
    d.tipo = 18;
    d.encabezado = t("ORDENES_INVENTARIO");
    d.detalle = t("ORDENINVENTARIO_DETALLE");
    d.columna_id = t("ORIN_ID");
    d.columna_numero = t("ORIN_NUMERO");
    d.procedimiento_id = t("CAMBIE_ID_ORDENMCIA");
    d.raiz = t("ORIN");
    d.raiz_detalle = t("ORID");
    d.columna_fecha = t("ORIN_FECHA");
    d.columna_bodega = t("BODE_COD");
    d.columna_imptos = t("ORIN_IMPTOS");
    d.columna_nit = t("TERC_NIT");
    d.columna_nomterc = t("ORIN_NOMTERC");
    d.columna_usuario = t("ORIN_USUARIO");
    d.lineas = columnas_orden();
    d.importes = VarianteImportes::Orden;
    d.lotes_seriales = false;
    // A new order starts unprocessed: the search's selection mode lists only rows with 'N' in
    // ORIN_PROCESADO, and marque_procesado is what turns it into 'S'.
    d.valores_nuevos = {{t("ORIN_ANULADO"), t("N")}, {t("ORIN_TRANSMIT"), t("N")}, {t("NUMOK"), t("N")},
                        {t("ORIN_PROCESADO"), t("N")}};
    d.ventana_captura = t("Tfordenmcia");
    d.ventana_vista = t("Tfedtordenmcia");
    d.ventana_busqueda = t("Tfbuscordeninv");
    d.ventana_impresion = t("Tfimprordeninv");
    d.aviso_prueba = t("Debe registrar antes al menos una orden.");
    return d;
}

// Initialised together with the namespace's other statics, so fila_orden must not depend on fdm or
// on a database connection. kFecLlega and kBodDes are defined further down and are not to be used
// in it either.
const DocumentoInventario &registro_orden = TfdmInv::registre(fila_orden());

// Only the exact text "SI" counts as yes; an empty or differently written setting is a no.
bool si(const char *m, const char *c, const char *p)
{
    return fdm->configuracion(QLatin1String(m), QLatin1String(c), QString::fromUtf8(p)) == QLatin1String("SI");
}

TLineasDocumento::Opciones opciones(const TOrdenMcia::Configuracion &c)
{
    TLineasDocumento::Opciones o;
    // With taxes included the last cost takes the VAT and, when the consumption tax is in the
    // base price, the tax of the line's units.
    o.consumo_en_costo = !c.consumo_incluido;
    o.consumo_fuera_del_costo = false;
    // The consumption tax of a line is the article's, per base unit.
    o.consumo_en_unidad = false;
    o.accion_maximo = QStringLiteral("IGNORAR");
    return o;
}

const QString kFecLlega = QStringLiteral("ORIN_FECLLEGA");
const QString kBodDes = QStringLiteral("ORIN_BODDES");
} // namespace

const DocumentoInventario &documento_orden()
{
    return registro_orden;
}

TCapturaDocumento::Definicion definicion_orden()
{
    TCapturaDocumento::Definicion d;
    d.tipo = 18;
    d.pregunta_recuperacion =
        QStringLiteral("Se encontró una orden previa que no está correctamente registrada. Desea Eliminarla o Recuperarla?");
    return d;
}

TVistaDocumento::Definicion definicion_vista_orden()
{
    TVistaDocumento::Definicion d;
    d.tipo = 18;
    d.no_encontrado = QStringLiteral("No se encuentra la orden solicitada");
    return d;
}

// ---- capture --------------------------------------------------------------------------------

TOrdenMcia::Configuracion TOrdenMcia::Configuracion::lea()
{
    Configuracion c;
    // AjustesInventario::lea returns only the base part, so it is assigned through a base
    // reference; the order's own setting is then read separately.
    static_cast<AjustesInventario &>(c) = AjustesInventario::lea();
    c.consumo_incluido = si("FACTURACION", "ARTICULOS", "IMPOCONSUMO INCLUIDO EN EL PRECIO BASE DE VENTA ANTES DE IVA");
    return c;
}

// Members are built in the order the class declares them: reglas needs config and the columns of
// doc, and lineas needs both doc and reglas. Moving a declaration in the header would hand an
// unbuilt member to the next one.
TOrdenMcia::TOrdenMcia()
    : config(Configuracion::lea()), doc(definicion_orden()), reglas(doc.documento().lineas, opciones(config)),
      lineas(doc, reglas)
{
}

void TOrdenMcia::fije_llegada()
{
    doc.asigne(kFecLlega, fdm->hoy().addDays(1));
}

bool TOrdenMcia::abra()
{
    // The reset comes first so that a line left open from an earlier order is cancelled before the
    // document is opened again.
    reinicie();
    if (!doc.abra()) return false;
    // A recovered order keeps the arrival date it was stored with; only a fresh one gets
    // tomorrow's.
    if (!doc.recuperado()) fije_llegada();
    return true;
}

void TOrdenMcia::reinicie()
{
    lineas.cargando = false;
    if (lineas.abierta()) lineas.cancele();
    QString sql = QStringLiteral("select * from bodega where bode_activa = 'S'");
    QVariantList p;
    // Branch 0 sees every active warehouse; any other branch sees its own and those of branch 0.
    // The sort is appended last because this condition has to stay inside the where clause.
    if (fdm->sucursal != 0) {
        sql += QStringLiteral(" and ((SUCU_ID = ?) OR (SUCU_ID = 0))");
        p << fdm->sucursal;
    }
    destinos = fdm->Velmora.selectMaps(sql + QStringLiteral(" order by bode_nom"), p);
}

bool TOrdenMcia::active()
{
    doc.active();
    bool cargadas = false;
    // The load stands to the left of ||, so it always runs once its condition holds. Written the
    // other way round, lines already added from the selection would short-circuit the suggested
    // order and leave it waiting.
    if (fdmart && !fdmart->id_seleccion.isEmpty()) cargadas = cargue_seleccion() || cargadas;
    if (fdmcmp && fdmcmp->sugerido_listo) cargadas = cargue_sugerido() || cargadas;
    return cargadas;
}

QString TOrdenMcia::origen() const
{
    return doc.valor(QStringLiteral("BODE_COD")).toString().trimmed();
}

QString TOrdenMcia::destino() const
{
    return doc.valor(kBodDes).toString().trimmed();
}

void TOrdenMcia::cambie_origen(const QString &bodega)
{
    doc.asigne(QStringLiteral("BODE_COD"), bodega);
}

void TOrdenMcia::cambie_destino(const QString &bodega)
{
    doc.asigne(kBodDes, bodega);
}

void TOrdenMcia::cambie_fecha(QDate fecha)
{
    doc.cambie_fecha(fecha);
    // The arrival is worked out from the date the document holds after the change, not from the
    // argument, so it follows whatever cambie_fecha really stored.
    fecha_cambiada();
}

void TOrdenMcia::fecha_cambiada()
{
    const QDate f = doc.valor(QStringLiteral("ORIN_FECHA")).toDate();
    // An order dated 2024/03/01 arrives on 2024/03/31. An invalid order date leaves the arrival as
    // it was.
    if (f.isValid()) doc.asigne(kFecLlega, f.addDays(30));
}

void TOrdenMcia::marque_impuestos(bool incluidos)
{
    doc.asigne(QStringLiteral("ORIN_IMPTOS"), incluidos ? QStringLiteral("S") : QStringLiteral("N"));
    // The mark is already in the header and the line being edited is closed before the amounts of
    // all lines are worked out again.
    if (lineas.abierta()) lineas.cierre();
    lineas.recalcule_todas();
}

// Adds one line by playing the given values through the editor, as if they were typed. True means
// that the caller may go on with its next row, not that a line was necessarily added. Values are
// assigned in list order; the callers put the article code first and, where they have one, the
// cost last, so that it comes after anything the earlier fields looked up.
bool TOrdenMcia::cargue_linea(const Campos &campos)
{
    if (!lineas.inserte()) return false;
    // Held in a local so that it lives until the line is finished; as a discarded temporary it
    // would end before the first assignment.
    const auto lectura = lineas.lectura_cargada(campos);
    for (const auto &[campo, valor] : campos) {
        lineas.asigne(campo, valor);
        // An assignment can itself end the edit. There is then nothing left to post, and the row
        // counts as handled.
        if (!lineas.abierta()) return true;
    }
    if (lineas.poste()) return true;
    // A line without article is dropped silently; any other check stops the loading here.
    return lineas.mensaje.isEmpty();
}

bool TOrdenMcia::cargue_sugerido_bd()
{
    // A line still being edited is dropped before the question; a "no" afterwards leaves the
    // posted lines alone.
    if (lineas.abierta()) lineas.cancele();
    if (!dialogs().yesNo(QStringLiteral("Perderá los items previamente digitados, Continuar?"), true)) return false;
    lineas.elimine_todas();
    // The line counter goes back to zero with the lines, so loading starts as on an empty order.
    doc.contador_lineas = 0;
    const QString nit = doc.valor(QStringLiteral("TERC_NIT")).toString().trimmed();
    // The rows are read by position below: 0 article, 1 quantity, 2 unit, 3 cost. Changing the
    // select list means changing those indexes.
    const QList<QVariantList> filas =
        fdm->Velmora.select(QStringLiteral("select ARTICULO, CANT, UNIDAD, COSTO from orden_sugerida_bod(?, ?, ?)"),
                            {nit, origen(), doc.valor(QStringLiteral("ORIN_FECHA")).toDate()});
    const ColumnasLinea &c = reglas.col;
    // The unit comes with the suggestion and its cost too: no cost lookup while loading.
    lineas.sugerir_costo = false;
    bool completa = true;
    for (const QVariantList &f : filas) {
        completa = cargue_linea({{c.codbar, txt(f.value(0))},
                                 {c.bodega, origen()},
                                 {c.unidad, txt(f.value(2))},
                                 {c.cantidad, f.value(1).toDouble()},
                                 {c.costo, f.value(3).toDouble()}});
        // Leaves the loop instead of returning, because sugerir_costo has to be switched on again
        // below; otherwise lines typed later would get no suggested cost.
        if (!completa) break;
        // The repaint hook is optional and lets the window show each line as it comes in.
        if (fdm->repinte) fdm->repinte();
    }
    lineas.sugerir_costo = true;
    // False also when the suggestion brought no rows. After a stop halfway, the lines loaded
    // before it remain.
    return completa && !filas.isEmpty();
}

bool TOrdenMcia::cargue_sugerido()
{
    if (!fdmcmp || !fdmcmp->sugerido_listo) return false;
    // The rows are copied and the hand-over emptied before any line is loaded, so a load that
    // stops halfway is not repeated at the next activation.
    const QList<Tfdmcmp::Sugerido> filas = fdmcmp->Csugerido;
    fdmcmp->Csugerido.clear();
    fdmcmp->sugerido_listo = false;
    // A half-entered new line is thrown away, while an existing line under edit is closed with its
    // changes. Either way the editor must be free before cargue_linea inserts.
    if (lineas.abierta() && lineas.estado() == TEdicionLineas::Estado::Insercion) lineas.cancele();
    else if (lineas.abierta()) lineas.cierre();
    const ColumnasLinea &c = reglas.col;
    // A suggestion without a warehouse of its own takes the order's source warehouse.
    for (const Tfdmcmp::Sugerido &s : filas) {
        // The unit's factor and last cost are looked up; the suggestion's cost stays.
        if (!cargue_linea({{c.codbar, s.Articulo},
                           {c.bodega, s.Bodega.isEmpty() ? origen() : s.Bodega},
                           {c.unidad, s.Unidad},
                           {c.cantidad, s.Sugerido},
                           {c.costo, s.Costo}}))
            return false;
    }
    return !filas.isEmpty();
}

bool TOrdenMcia::cargue_seleccion()
{
    // A reference to the shared field, so clearing it below consumes the selection for everyone.
    // The number must be taken out first: "57" becomes 57 in cona, and then the field is empty.
    // fdmart has to exist here, which active checks before calling.
    QString &id = fdmart->id_seleccion;
    if (id.isEmpty()) return false;
    const int cona = id.toInt();
    id.clear();
    if (lineas.abierta() && !lineas.cierre()) return false;
    const QList<QVariantList> filas = fdm->Velmora.select(
        QStringLiteral("SELECT ARTI_COD FROM CONSOLIDE_ARTICULOS WHERE CONA_ID = ? ORDER BY CONA_ITEM"), {cona});
    // The selection carries article codes only, so each line starts with a quantity of 1, in the
    // order the articles have in the consolidation.
    for (const QVariantList &f : filas)
        if (!cargue_linea({{reglas.col.codbar, txt(f.value(0))}, {reglas.col.cantidad, 1.0}})) return false;
    return !filas.isEmpty();
}

// Works on the order's own document and rules and keeps a reference to the order, which must
// therefore outlive this object.
TGrabacionOrden::TGrabacionOrden(TOrdenMcia &orden)
    : TGrabacionDocumento(orden.doc, orden.reglas, Variante{18, QStringLiteral("Debe incluir al menos un item en la orden."), {}}),
      m_o(orden)
{
}

bool TGrabacionOrden::revise_documento()
{
    if (m_o.origen().isEmpty()) {
        dialogs().info(QStringLiteral("Debe indicar una bodega para el movimiento."));
        return false;
    }
    return true;
}

void TGrabacionOrden::siguiente()
{
    // The shared step goes first so that the arrival date lands on the next order and not on the
    // one just saved.
    TGrabacionDocumento::siguiente();
    m_o.doc.asigne(kFecLlega, fdm->hoy().addDays(1));
}

// ---- search ---------------------------------------------------------------------------------

TBusquedaDocumento::Definicion TBusquedaOrden::definicion_orden()
{
    Definicion d;
    d.tipo = 18;
    d.buscar_por = {QStringLiteral("ORIN_NUMERO"), QStringLiteral("ORIN_FECHA"), QStringLiteral("ORIN_CONC"),
                    QStringLiteral("ORIN_NOMTERC")};
    d.opcion_anular = 82;
    d.nombre = QStringLiteral("la orden");
    d.nombre_eliminar = QStringLiteral("la orden");
    // The stock documents' picker flag, read once and cleared; only a picker takes Enter.
    d.bandera_seleccion = &Tfdm::busqueda_documento;
    // Evaluated while the definition is being built, before the base class constructor runs, so
    // the flag still has the value its opener set. Without a data module the answer is no.
    d.enter_selecciona = fdm && fdm->busqueda_documento;
    return d;
}

TBusquedaOrden::TBusquedaOrden(QObject *parent) : TBusquedaDocumento(definicion_orden(), parent)
{
    todas_las_agencias = si("INVENTARIO", "TRASLADOS", "VER ORDENES DE INVENTARIO DE TODAS LAS AGENCIAS");
    // When the range covers a single day it is widened to the 365 days before: 2023/06/30 on both
    // ends becomes 2022/06/30 to 2023/06/30. A range that already spans several days is kept.
    if (desde == hasta) desde = hasta.addDays(-365);
}

QString TBusquedaOrden::columnas() const
{
    // The e. prefix is required, as BODE_COD and PREF_PRE also exist in the tables that sentencia
    // joins. ORIN_PROCESADO has to stay in the list because procesado_actual reads it from the
    // current row.
    return QStringLiteral("e.ORIN_ID, e.PREF_PRE, e.ORIN_NUMERO, e.ORIN_FECHA, e.ORIN_CONC, e.ORIN_NOMTERC, e.BODE_COD, "
                          "e.ORIN_ANULADO, e.ORIN_PROCESADO");
}

// Placeholders are positional, so each piece of SQL and its parameters must be added in the same
// order. For branch 3 with a search text the list is 3, 3, desde, hasta, texto; without the branch
// rule it starts at desde.
TBusquedaDocumento::Sentencia TBusquedaOrden::sentencia() const
{
    Sentencia s;
    // The setting for all branches widens the list only in selection mode; in the ordinary search
    // only a user of branch 0 sees every order.
    if (fdm->sucursal == 0 || (seleccion() && todas_las_agencias)) {
        s.sql = QStringLiteral("select %1 from ORDENES_INVENTARIO e, BODEGA b where e.BODE_COD = b.BODE_COD").arg(columnas());
    } else {
        // An order of the user's branch: its prefix or its source warehouse belongs to it or to branch 0.
        s.sql = QStringLiteral("select %1 from ORDENES_INVENTARIO e, PREFIJOS p, BODEGA b where e.BODE_COD = b.BODE_COD "
                               "and e.PREF_PRE = p.PREF_PRE and p.TIDO_COD = 18 and ((p.SUCU_ID = 0) or (p.SUCU_ID = ?) "
                               "or (b.SUCU_ID = 0) or (b.SUCU_ID = ?))")
                    .arg(columnas());
        s.parametros << fdm->sucursal << fdm->sucursal;
    }
    s.sql += QStringLiteral(" and e.ORIN_ID <> 0 and e.ORIN_FECHA >= ? and e.ORIN_FECHA <= ?");
    s.parametros << desde << hasta;
    if (seleccion()) s.sql += QStringLiteral(" and e.ORIN_PROCESADO = 'N'");
    // The column name becomes part of the SQL text, so it is taken from the definition's own list
    // and the index is checked first. An index out of range leaves the text filter out.
    if (!texto.isEmpty() && buscar_por >= 0 && buscar_por < m_def.buscar_por.size()) {
        const QString &col = m_def.buscar_por.at(buscar_por);
        // The date column is compared as its yyyy/mm/dd text.
        const QString campo = col == QLatin1String("ORIN_FECHA")
                                  ? QStringLiteral("replace(cast(e.ORIN_FECHA as varchar(10)), '-', '/')")
                                  : QStringLiteral("e.") + col;
        if (cualquier_posicion)
            s.sql += QStringLiteral(" and upper(%1) containing upper(?)").arg(campo);
        else
            s.sql += QStringLiteral(" and upper(%1) >= upper(?)").arg(campo);
        s.parametros << texto;
    }
    // Newest first; the id settles the order among those of the same day.
    s.sql += QStringLiteral(" order by e.ORIN_FECHA desc, e.ORIN_ID desc");
    return s;
}

void TBusquedaOrden::seleccione()
{
    // Outside selection mode, or with no current row, the hand-over field keeps what it had.
    if (!seleccion() || id_actual() <= 0 || !fdminv) return;
    // Prefix and number are joined without a separator: "OI" and "125" give "OI125".
    fdminv->orden_elegida() = prefijo_actual() + numero_actual();
}

bool TBusquedaOrden::procesado_actual() const
{
    return lista.active() && !lista.isEmpty() && lista.text(QStringLiteral("ORIN_PROCESADO")) == QLatin1String("S");
}

bool TBusquedaOrden::marque_procesado()
{
    const qint64 id = id_actual();
    // Annulled and already processed orders are turned away before the user is asked anything.
    if (id <= 0 || anulado_actual() || procesado_actual()) return false;
    if (!dialogs().yesNo(QStringLiteral("Esta seguro de marcar como procesada la orden ") + prefijo_actual() +
                             numero_actual() + QLatin1Char('?'),
                         false))
        return false;
    // The commit is inside the guarded block, so the list is refreshed only after update and
    // commit have both gone through.
    const bool ok = FbConnection::guarded([&] {
        FbTransaction tra(fdm->Velmora);
        fdm->Velmora.execute(QStringLiteral("update ordenes_inventario set orin_procesado = 'S' where orin_id = ?"), {id});
        tra.commit();
    });
    if (ok) refresque();
    return ok;
}

int TBusquedaOrden::consolide(const QList<qint64> &ordenes)
{
    // The opener must have set tipo_destino beforehand, since it is passed on as the type of the
    // document that will receive the goods.
    if (!seleccion() || ordenes.isEmpty()) return 0;
    int id = 0;
    if (!FbConnection::guarded([&] { id = fdm->consolide_ordenes(ordenes, tipo_destino); })) return 0;
    // Reached only after the consolidation succeeded, so a failure leaves the earlier hand-over
    // untouched.
    fdm->consolidacion_elegida = QString::number(id);
    return id;
}

// ---- view: the warehouse-management dispatch ------------------------------------------------

namespace VistaOrden {
QString mensaje(const TVistaDocumento &v, const QString &espacio)
{
    const ClientDataSet &e = v.encabezado;
    const QString nit_compania = principal ? principal->nit_compania : QString();
    const QString nomterc = e.text(QStringLiteral("ORIN_NOMTERC")).trimmed();
    // Location of the order's third party; the defaults when it has no city.
    const QVariantList u = fdm->Velmora.selectRow(
        QStringLiteral("SELECT T.PAIS_ID, PAIS_NOM, T.CIUD_COD, CIUD_DPTO, CIUD_NOM FROM TERCEROS T, CIUDADES C, PAISES P "
                       "WHERE T.CIUD_COD = C.CIUD_COD AND T.PAIS_ID = P.PAIS_ID AND T.TERC_NIT = ?"),
        {e.text(QStringLiteral("TERC_NIT")).trimmed()});
    // Falls back field by field, so a third party with only part of its location filled in still
    // keeps that part.
    const auto o = [](const QString &v, const char *d) { return v.isEmpty() ? QString::fromUtf8(d) : v; };
    QString pais = QStringLiteral("169"), nompais = QStringLiteral("Colombia"), dpto = QStringLiteral("11"),
            nomdpto = t("Bogotá D.C."), ciudad = QStringLiteral("001"), nomciudad = t("Bogotá D.C.");
    if (!u.isEmpty()) {
        // The city code holds the department in its first two characters and the city in its last
        // three: "05001" gives "05" and "001". A code shorter than three characters takes the
        // default city.
        const QString cod = txt(u.value(2));
        pais = o(txt(u.value(0)), "169");
        nompais = o(txt(u.value(1)), "Colombia");
        dpto = o(cod.left(2), "11");
        nomdpto = o(txt(u.value(3)), "Bogotá D.C.");
        ciudad = o(cod.size() >= 3 ? cod.right(3) : QString(), "001");
        // The name up to its first " - ", keeping the blank before the dash.
        const QString nom = u.value(4).toString();
        const int guion = nom.indexOf(QLatin1String(" - "));
        // "Cali - Valle" has the dash group at position 4, so five characters are kept: "Cali" and
        // one blank.
        nomciudad = guion < 0 ? QString() : nom.left(guion + 1);
    }
    // This row is the user's company, not the order's third party. If it is not found, c is empty
    // and value() yields null values that txt turns into empty strings.
    const QVariantList c = fdm->Velmora.selectRow(
        QStringLiteral("SELECT terc_email, terc_contacto, terc_dir FROM TERCEROS T WHERE T.TERC_NIT = ?"), {nit_compania});
    const QString email = txt(c.value(0));
    // The contact follows the e-mail: without one, the order's third party is named instead of the
    // company's contact.
    const QString contacto = email.isEmpty() ? nomterc : txt(c.value(1));
    const QString fecha = e.value(QStringLiteral("ORIN_FECHA")).toDate().toString(QStringLiteral("yyyy/MM/dd"));
    const QString numero = e.text(QStringLiteral("ORIN_NUMERO")).trimmed();

    XmlWriter x(QStringLiteral(" "));
    x.open(QStringLiteral("validarSalidas"), {QStringLiteral("xmlns"), espacio});
    x.open(QStringLiteral("arreglo_salidas"));
    x.element(QStringLiteral("punto"), QStringLiteral("CEDI"));
    x.element(QStringLiteral("salida"), numero);
    // The same day goes out in two forms, 2024-03-05 here and 2024/03/05 in fecha_envio. replace
    // changes the string in place, hence the copy.
    x.element(QStringLiteral("fecha"), QString(fecha).replace(QLatin1Char('/'), QLatin1Char('-')));
    x.element(QStringLiteral("identificacion"), nit_compania);
    x.element(QStringLiteral("nombre"), Texportawms::wmsencode(nomterc));
    x.element(QStringLiteral("pais"), pais);
    x.element(QStringLiteral("nombre_pais"), nompais);
    x.element(QStringLiteral("departamento"), dpto);
    x.element(QStringLiteral("nombre_departamento"), nomdpto);
    x.element(QStringLiteral("ciudad"), ciudad);
    x.element(QStringLiteral("nombre_ciudad"), nomciudad);
    x.element(QStringLiteral("zona"), QStringLiteral("SIN"));
    x.element(QStringLiteral("email"), email);
    x.element(QStringLiteral("contacto"), Texportawms::wmsencode(contacto));
    x.element(QStringLiteral("tipo_salida"), QStringLiteral("C"));
    x.element(QStringLiteral("clasificador2"), QStringLiteral("TRASLADO"));
    x.element(QStringLiteral("campo1"), QStringLiteral("TRASLADO"));
    x.element(QStringLiteral("campo3"), e.text(QStringLiteral("BODE_COD")).trimmed());
    x.element(QStringLiteral("campo4"), e.text(kBodDes).trimmed());
    x.element(QStringLiteral("direccion"), Texportawms::wmsencode(txt(c.value(2))));
    x.element(QStringLiteral("tipo_documento_referencia"), e.text(QStringLiteral("PREF_PRE")).trimmed());
    x.element(QStringLiteral("documento_referencia"), numero);
    x.element(QStringLiteral("prioridad"), QStringLiteral("1"));
    x.element(QStringLiteral("fecha_envio"), fecha);
    // Inside each line the elements are preceded by three blanks.
    XmlWriter d(QStringLiteral("   "));
    const ClientDataSet &l = v.lineas;
    // Rows are read by index, so the message does not depend on which line is current in the view.
    for (int i = 0; i < l.recordCount(); ++i) {
        d.element(QStringLiteral("articulo"), l.storedValue(i, l.fieldIndex(QStringLiteral("ARTI_COD"))).toString().trimmed());
        d.element(QStringLiteral("sscc_completo"), QStringLiteral("N"));
        d.element(QStringLiteral("cantidad"),
                  NumberMask::plain(l.storedValue(i, l.fieldIndex(QStringLiteral("ORID_CANT"))).toDouble(), 8));
        // Added as ready-made markup, since d has already written the line's elements.
        x.raw(QStringLiteral("<detalles>   ") + d.text() + QStringLiteral(" </detalles>"));
        // A fresh writer for each line; otherwise every detalles block would repeat the articles
        // of the lines before it.
        d = XmlWriter(QStringLiteral("   "));
    }
    // Closed in the reverse order of opening, and only after all the lines are in.
    x.close(QStringLiteral("arreglo_salidas"));
    x.close(QStringLiteral("validarSalidas"));
    return Soap::envelope(x.text(), QStringLiteral(" "));
}

void envie(const TVistaDocumento &v)
{
    // Id 0 means the view holds no order, so nothing is sent.
    if (v.id() == 0) return;
    Texportawms::Envio e;
    e.modulo = QStringLiteral("FACTURACION");
    e.categoria = QStringLiteral("PEDIDOS");
    e.encabezado = QStringLiteral("Enviar ORDEN INVENTARIO ") + v.prefijo().trimmed() + v.numero().trimmed();
    e.exito = QStringLiteral("Pedido correctamente enviado al WMS");
    e.prefijo = QStringLiteral("WMS:");
    e.respuesta_completa = true;
    const QString espacio = fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("PEDIDOS"),
                                               QStringLiteral("NAMESPACE WEBSERVICE WMS"));
    // The body is built by the callback, which holds v and espacio by reference and so must run
    // before this function returns.
    Texportawms::envie(e, [&] { return mensaje(v, espacio); });
}
} // namespace VistaOrden
