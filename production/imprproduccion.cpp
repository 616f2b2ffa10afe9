/*
 * Prints a production order from three row lists: the order with its components, its routing and
 * its receipts. abra must run first, as it fixes the order id and fills the lists; imprima then
 * loads a report project, pairs each list with its page, fills the page parameters from the first
 * order row and draws the pages in one run. A failure is kept in m_error and shown in a dialog.
 * captura and vista give the options, and one of these decides where abra finds the id.
 */
#include "production/imprproduccion.h"

#include "platform/apppath.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "production/dmpro.h"
#include "shell/dm.h"
#include "shell/tipodocumento.h"

#include <QFile>

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

// The built-in project: the order's components, its routing and its receipts; "ProduccionE"
// takes the pages of "Produccion" where a project has no pages of its own for it.
const char *const kProyecto = R"({
 "reportes": [
  {"nombre": "Produccion", "paginas": [
   {"nombre": "Componentes", "titulo": "{Titulo}",
    "subtitulos": ["{Compania}", "Producto: {Producto}   Cantidad: {Cantidad} {Unidad}   Lote: {Lote}",
                   "Fecha: {Fecha}   Bodega: {Bodega}   Máquina: {Maquina}   Prioridad: {Prioridad}   Estado: {Estado}",
                   "Cliente: {Cliente}   Peso total: {Peso}   Usuario: {Usuario}", "{Obs}"],
    "tamano": 8,
    "columnas": [
     {"titulo": "Item", "campo": "ITEM", "ancho": 0.35},
     {"titulo": "Artículo", "campo": "CODBAR", "ancho": 0.9},
     {"titulo": "Descripción", "campo": "ARTIDES", "ancho": 1.5, "memo": true},
     {"titulo": "Cantidad", "campo": "CANT", "ancho": 0.8, "decimales": 2, "alineacion": "derecha"},
     {"titulo": "Unidad", "campo": "UNIDAD", "ancho": 0.5},
     {"titulo": "Bodega", "campo": "BODITEM", "ancho": 0.5},
     {"titulo": "Lote", "campo": "LOTE", "ancho": 0.6},
     {"titulo": "Costo", "campo": "COSTO", "ancho": 0.75, "decimales": 2, "alineacion": "derecha"},
     {"titulo": "Total", "campo": "TOTAL", "ancho": 0.9, "decimales": 2, "alineacion": "derecha", "suma": true},
     {"titulo": "Peso", "campo": "PESO", "ancho": 0.7, "decimales": 2, "alineacion": "derecha", "suma": true}]},
   {"nombre": "Montaje", "titulo": "Montaje", "tamano": 8,
    "columnas": [
     {"titulo": "Item", "campo": "ITEM", "ancho": 0.4},
     {"titulo": "Proceso", "campo": "PROCESO", "ancho": 3.5},
     {"titulo": "Minutos", "campo": "MINUTOS", "ancho": 0.9, "decimales": 0, "alineacion": "derecha", "suma": true},
     {"titulo": "Reales", "campo": "REALES", "ancho": 0.9, "decimales": 0, "alineacion": "derecha", "suma": true}]},
   {"nombre": "Entradas", "titulo": "Entradas de producto", "tamano": 8,
    "columnas": [
     {"titulo": "Entrada", "campo": "DOCUMENTO", "ancho": 1.0},
     {"titulo": "Fecha", "campo": "FECHA", "ancho": 0.8},
     {"titulo": "Turno", "campo": "TURNO", "ancho": 0.5},
     {"titulo": "Buenas", "campo": "CANTOK", "ancho": 0.8, "decimales": 2, "alineacion": "derecha", "suma": true},
     {"titulo": "Malas", "campo": "CANTMAL", "ancho": 0.8, "decimales": 2, "alineacion": "derecha", "suma": true},
     {"titulo": "Unidad", "campo": "UNIDAD", "ancho": 0.5},
     {"titulo": "Bodega", "campo": "BODITEM", "ancho": 0.5},
     {"titulo": "Operario", "campo": "OPERARIO", "ancho": 1.4},
     {"titulo": "Peso", "campo": "PESO", "ancho": 0.7, "decimales": 2, "alineacion": "derecha", "suma": true}]}]}
 ]
})";

// Runs a query with the id as its single parameter and gives one map per row, keyed by column
// name; the pages' "campo" entries refer to those keys.
QList<QVariantMap> filas(const QString &sql, const QVariant &id)
{
    return fdm->Velmora.selectMaps(sql, {id});
}
} // namespace

TImpresionProduccion::Opciones TImpresionProduccion::captura()
{
    // The final false makes abra take the order from the kind's slot.
    return {t("Tfimprproduccion"), 125, true, false};
}

TImpresionProduccion::Opciones TImpresionProduccion::vista()
{
    // The final true makes abra read the order from fdmpro and clear it there afterwards.
    return {t("Tfimprordproduccion"), 135, false, true};
}

TImpresionProduccion::TImpresionProduccion(Opciones opciones) : m_op(std::move(opciones)) {}

QByteArray TImpresionProduccion::proyecto_incluido()
{
    return QByteArray(kProyecto);
}

void TImpresionProduccion::abra()
{
    // The capture's print takes the order from the kind's slot, the view's from Tfdmpro.
    id = m_op.limpia_orden_impr ? (fdmpro ? fdmpro->id_orden_impr : QString()) : TipoDocumento::tome_id(19);
    // An empty id converts to 0, so the three reads still run, with 0 as their parameter.
    const qint64 n = id.toLongLong();
    produccion = filas(t("SELECT * FROM IMPR_PRODUCCION(?)"), n);
    montaje = filas(t("SELECT * FROM IMPR_PRODUCCION_MONTAJE(?)"), n);
    entradas = filas(t("SELECT * FROM IMPR_PRODUCCION_ENT(?)"), n);
    // The "Entradas" page prints prefix and number as one column, DOCUMENTO, which the procedure's
    // row does not supply under that name here: "EP" and "45" become "EP45". The loop goes by
    // reference because the rows themselves are changed.
    for (QVariantMap &e : entradas) e.insert(t("DOCUMENTO"), e.value(t("PREF")).toString() + e.value(t("NUMERO")).toString());
    // Cleared once the rows are read, so a later call does not pick up the same order again; the
    // member id keeps it for usuario.
    if (m_op.limpia_orden_impr && fdmpro) fdmpro->id_orden_impr.clear();
}

QString TImpresionProduccion::usuario() const
{
    const QVariant u = fdm->Velmora.scalar(
        t("SELECT FIRST 1 AUDI_USUARIO FROM AUDITORIA WHERE TIDO_COD = 19 AND AUDI_IDDOC = ? ORDER BY AUDI_ID"),
        {id.toLongLong()});
    // Covers both an order without an audit row and a row whose user is empty.
    return u.isValid() && !u.toString().isEmpty() ? u.toString() : fdm->usuario;
}

QString TImpresionProduccion::titulo() const
{
    // value(0) gives an empty map when there are no rows, where first would not be allowed; the
    // title then ends after "No. ".
    const QVariantMap c = produccion.value(0);
    return t("Orden de producción  No. ") + c.value(t("PREF")).toString() + c.value(t("NUMERO")).toString();
}

SistemaReporte::Resultado TImpresionProduccion::imprima()
{
    m_error.clear();
    // Leaves without a message when abra found no order, and also protects the call to first
    // below, which needs a row.
    if (produccion.isEmpty()) return SistemaReporte::Cancelado;
    ProyectoReporte proyecto;
    // Built even when carpeta is empty, because the message about a missing report names it too.
    const QString ruta = AppPath::join(carpeta, t("\\inventario\\Reportes\\documentos.rav"));
    if (!carpeta.isEmpty() && QFile::exists(ruta)) {
        // A project file that exists but cannot be loaded ends the print; the built-in project
        // stands in only for an absent file or an empty carpeta.
        if (!ProyectoReporte::cargue(ruta, proyecto, &m_error)) {
            dialogs().message(DialogService::Error, m_error);
            return SistemaReporte::Fallo;
        }
    } else {
        proyecto = ProyectoReporte::desde_json(proyecto_incluido(), &m_error);
    }
    const QString nombre = informe();
    QList<ReporteBandas::Parte> partes;
    const QVariantMap c = produccion.first();
    QList<QVariantMap> componentes;
    // Each row carries the order's header, and one with a null ITEM has nothing but that, so it
    // does not count as a component line.
    for (const QVariantMap &f : produccion)
        if (f.value(t("ITEM")).isValid() && !f.value(t("ITEM")).isNull()) componentes << f;
    // Each key is the name written in braces in the project's texts, such as {Lote}. Renaming one
    // here breaks the project files that use it.
    QHash<QString, QString> parametros{
        {t("Compania"), fdm->configuracion(t("GENERAL"), t("GENERAL"), t("NOMBRE COMPANIA"))},
        {t("Usuario"), usuario()},
        {t("Titulo"), titulo()},
        {t("Producto"), c.value(t("PRODCODBAR")).toString() + QLatin1Char(' ') + c.value(t("PRODDES")).toString()},
        {t("Cantidad"), ReporteBandas::valor(c.value(t("PRODCANT")), 2)},
        {t("Unidad"), c.value(t("PRODUNIDAD")).toString()},
        {t("Lote"), c.value(t("PRODLOTE")).toString()},
        {t("Fecha"), c.value(t("FECHA")).toDate().toString(t("yyyy/MM/dd"))},
        {t("Bodega"), c.value(t("CODBODEGA")).toString() + QLatin1Char(' ') + c.value(t("NOMBODEGA")).toString()},
        {t("Maquina"), c.value(t("MAQUINA")).toString()},
        {t("Prioridad"), c.value(t("PRIORIDAD")).toString()},
        {t("Estado"), c.value(t("ESTADO")).toString()},
        {t("Cliente"), c.value(t("CLIENTE")).toString() + QLatin1Char(' ') + c.value(t("NOMCLIENTE")).toString()},
        {t("Peso"), ReporteBandas::valor(c.value(t("PESOTOTAL")), 2)},
        {t("Obs"), c.value(t("OBS")).toString()}};
    // The order's header always prints, also without components.
    if (componentes.isEmpty()) componentes << QVariantMap();
    // The order of this list is the order in which the pages print. It holds pointers to avoid
    // copying the lists, which all outlive the loop.
    const QList<QPair<QString, const QList<QVariantMap> *>> fuentes{
        {t("Componentes"), &componentes}, {t("Montaje"), &montaje}, {t("Entradas"), &entradas}};
    for (const auto &[pagina, datos] : fuentes) {
        ReporteBandas *p = proyecto.pagina(nombre, pagina);
        // The built-in project has no "ProduccionE", so for an order with receipts each of its
        // pages is found by this second search.
        if (!p) p = proyecto.pagina(t("Produccion"), pagina);
        // An order without routing or receipts simply loses that page. The components page is not
        // dropped for lack of rows, thanks to the blank row added above.
        if (!p || datos->isEmpty()) continue;
        // Parameters belong to a page, not to the project, so each page that prints gets the full
        // set.
        for (auto it = parametros.cbegin(); it != parametros.cend(); ++it) p->parametros.insert(it.key(), it.value());
        partes << ReporteBandas::Parte{p, *datos};
    }
    // Reached when no list with rows has a page in the project, under either report name.
    if (partes.isEmpty()) {
        m_error = t("El reporte %1 no existe en el proyecto %2").arg(nombre, ruta);
        dialogs().message(DialogService::Error, m_error);
        return SistemaReporte::Fallo;
    }
    SistemaReporte sistema;
    // The job's name is worded apart from titulo(), which heads the pages with "Orden de
    // producción" and two blanks.
    sistema.titulo_trabajo = t("Orden producción No. ") + c.value(t("PREF")).toString() + c.value(t("NUMERO")).toString();
    sistema.destino_predeterminado = SistemaReporte::Impresora;
    // Called after the defaults are set, so the hook can replace the job title or the destination.
    if (preparar) preparar(sistema);
    // The page count is stored by the drawing callback, so a run that ends before drawing leaves
    // the earlier count in place.
    const auto r = sistema.ejecute([&](ReportCanvas &canvas) { m_paginas = ReporteBandas::dibuje_partes(canvas, partes); });
    // Only a failure is reported; the other results go back to the caller without a message.
    if (r == SistemaReporte::Fallo) {
        m_error = sistema.error();
        dialogs().message(DialogService::Error, m_error);
    }
    return r;
}
