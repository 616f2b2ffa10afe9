/*
 * Opens a saved stock document for viewing and, where a view edits lines, for changing them. Table
 * and column names come from the kind's DocumentoInventario row, so the same code serves different
 * kinds. Editing has an order: abra_edicion needs both prepare_edicion and a document opened by
 * abra, whose m_id it loads into the capture, and grabe_cambios then writes the result. Name
 * lookups that fail give an empty text.
 */
#include "stock/vistadocumento.h"

#include "catalog/replica.h"
#include "parties/dmter.h"
#include "shell/consultadocumento.h"
#include "accounting/dmcnt.h"
#include "platform/dialogservice.h"
#include "platform/fbquery.h"
#include "shell/dm.h"
#include "shell/tipodocumento.h"
#include "shell/menus.h"
#include "stock/captura.h"
#include "stock/dminv.h"
#include "stock/lineas.h"

namespace {
// The core's part of a view: a kind without a view option (an inventory order) opens for every user.
TConsultaTipo::Definicion de_vista(const TVistaDocumento::Definicion &d)
{
    return {d.tipo, QStringLiteral("INVENTARIO"), TfdmInv::descripcion(d.tipo).opcion_vista, d.no_encontrado};
}
} // namespace

// The base is initialised first, so de_vista reads definicion before it is moved into m_vista.
// m_documento in turn reads m_vista.tipo, which relies on m_vista being declared before it.
TVistaDocumento::TVistaDocumento(Definicion definicion, QObject *parent)
    : TConsultaTipo(de_vista(definicion), parent), m_vista(std::move(definicion)),
      m_documento(&TfdmInv::descripcion(m_vista.tipo)), m_ajustes(AjustesInventario::lea())
{
}

// Defined here because the header only forward-declares TCapturaDocumento, and its unique_ptr
// needs the complete type to delete it.
TVistaDocumento::~TVistaDocumento() = default;

void TVistaDocumento::prepare_edicion(const TLineasDocumento::Opciones &opciones)
{
    TCapturaDocumento::Definicion d;
    d.tipo = m_vista.tipo;
    d.solo_lineas_vigentes = m_vista.solo_lineas_vigentes;
    // The open line was built over the capture and the rules, so on a repeated call it goes before
    // they are replaced.
    m_edicion.reset();
    m_captura = std::make_unique<TCapturaDocumento>(d);
    m_reglas = std::make_unique<TLineasDocumento>(documento().lineas, opciones);
    m_edicion = std::make_unique<TEdicionLineas>(*m_captura, *m_reglas);
}

bool TVistaDocumento::abra_edicion()
{
    return m_captura && m_id > 0 && m_captura->abra_guardado(m_id);
}

bool TVistaDocumento::grabe_cambios(const std::function<void()> &dentro)
{
    if (!m_captura) return false;
    // Lines added here hang from the document by its id.
    ClientDataSet &d = m_captura->detalle;
    const int cid = d.fieldIndex(documento().columna_id);
    // Only rows with another id are edited: with m_id 57, an added line holding 0 gets 57, while a
    // line already at 57 is not touched. A missing id column gives -1 and skips the loop.
    for (int i = 0; cid >= 0 && i < m_captura->num_lineas(); ++i)
        if (d.storedValue(i, cid).toLongLong() != m_id) {
            d.setRecNo(i);
            d.edit();
            d.setValue(cid, m_id);
            d.post();
        }
    return FbConnection::guarded([&] {
        FbTransaction t(fdm->Velmora);
        m_captura->cabecera.writeUpdates();
        if (dentro) dentro();
        t.commit();
        // Merged only after the commit: if a write, dentro or the commit throws, this is not
        // reached and the changes stay pending for another try.
        m_captura->cabecera.mergeChangeLog();
    });
}

QString TVistaDocumento::consulta_lineas() const
{
    if (!m_vista.consulta_lineas.isEmpty()) return m_vista.consulta_lineas;
    const DocumentoInventario &d = documento();
    // COALESCE takes a null flag as 'N', so lines that were never flagged stay in.
    const QString vigentes = m_vista.solo_lineas_vigentes && !d.lineas.anulado.isEmpty()
                                 ? QStringLiteral(" AND COALESCE(%1, 'N') = 'N'").arg(d.lineas.anulado)
                                 : QString();
    // The filter brings its own leading space and AND, so it fits right after the ?: "WHERE ID = ?
    // AND COALESCE(ANULADO, 'N') = 'N' ORDER BY ITEM", or plain "WHERE ID = ? ORDER BY ITEM" when
    // it is empty.
    return QStringLiteral("SELECT * FROM %1 WHERE %2 = ?%4 ORDER BY %3").arg(d.detalle, d.columna_id, d.lineas.item, vigentes);
}

void TVistaDocumento::lea_registro()
{
    const QString a = ConsultaDocumento::registro(m_vista.tipo, m_id);
    m_auditoria = a.isEmpty() ? QString() : QStringLiteral("Registro: ") + a;
}

TVistaDocumento::Apertura TVistaDocumento::abra(qint64 id)
{
    // A database error leaves no value, so it ends as NoEncontrada, like an id that could not be
    // read.
    const Apertura abierta = FbConnection::guarded([&] {
        if (lea(id) != Apertura::Abierta) return Apertura::NoEncontrada;
        const QString &cantidad = documento().lineas.cantidad;
        // The scale is a negative power of ten: two decimals give -2. A view's own statement may
        // lack the quantity column, hence the check.
        if (lineas.fieldIndex(cantidad) >= 0) lineas.field(cantidad).scale = -m_ajustes.decimales_cantidad;
        lea_registro();
        return Apertura::Abierta;
    }).value_or(Apertura::NoEncontrada);
    if (abierta != Apertura::Abierta) return abierta;
    // Set on each successful opening, so the reason of a document shown earlier does not remain.
    m_razon = anulado() ? ConsultaDocumento::razon_anulacion(m_vista.tipo, m_id) : QString();
    return Apertura::Abierta;
}

QString TVistaDocumento::prefijo() const
{
    return encabezado.active() ? encabezado.text(documento().prefijo()) : QString();
}

QString TVistaDocumento::numero() const
{
    return encabezado.active() ? encabezado.text(documento().columna_numero) : QString();
}

QDate TVistaDocumento::fecha() const
{
    return encabezado.active() ? encabezado.value(documento().columna_fecha).toDate() : QDate();
}

QString TVistaDocumento::nombre_bodega(const QString &codigo) const
{
    if (codigo.isEmpty()) return {};
    return FbConnection::guarded([&] {
        return fdm->Velmora.scalar(QStringLiteral("SELECT BODE_NOM FROM BODEGA WHERE BODE_COD = ?"), {codigo}).toString();
    }).value_or(QString());
}

QString TVistaDocumento::nombre_tercero(const QString &nit) const
{
    if (nit.trimmed().isEmpty() || !fdmter) return {};
    return FbConnection::guarded([&] { return fdmter->nom_tercero(nit.trimmed()); }).value_or(QString());
}

QString TVistaDocumento::referencia_linea() const
{
    if (!lineas.active() || lineas.isEmpty()) return {};
    const ColumnasLinea &c = documento().lineas;
    const QString articulo = lineas.text(c.articulo);
    // The code typed on the line names its article only when it was another code (a bar code).
    if (!c.codbar.isEmpty() && lineas.fieldIndex(c.codbar) >= 0) {
        // Both codes are compared trimmed, so padding does not make them differ. With article A10,
        // a typed 7701 returns A10, while a typed A10 goes on to the query for its lowest bar
        // code.
        const QString tecleado = lineas.text(c.codbar).trimmed();
        if (!tecleado.isEmpty() && tecleado != articulo.trimmed()) return articulo;
    }
    return FbConnection::guarded([&] {
        return fdm->Velmora
            .scalar(QStringLiteral("SELECT FIRST 1 COBA_COD FROM BARRAS_ARTICULO WHERE ARTI_COD = ? ORDER BY COBA_COD"),
                    {articulo})
            .toString();
    }).value_or(QString());
}

void TVistaDocumento::prepare_impresion()
{
    documento().entregue_impresion(m_id);
}

TVistaDocumento::Contable TVistaDocumento::contabilidad()
{
    // rechace_anulado comes last because it shows a warning: a kind without local accounting, or
    // no open document, leaves quietly.
    if (m_id <= 0 || documento().contabil_local.isEmpty() || rechace_anulado()) return Contable::Nada;
    const ProcedimientoContable proc = TfdmInv::procedimiento(m_vista.tipo);
    const QString pref = prefijo();
    const QDate f = fecha();
    // The first lambda yields the accounting interface, and the second posts with the one it is
    // given.
    switch (Tcontabilizacion::contabilice_o_abra(
        m_vista.tipo, int(m_id), [&] { return fdminv->abre_interfaz(m_vista.tipo, pref, true); },
        [&](int interfaz) { return Tcontabilizacion::contabilice(proc, int(m_id), interfaz, f); }, nullptr,
        proc.confirmar_siempre)) {
    case Tcontabilizacion::Accion::Contabilizado: return Contable::Contabilizado;
    case Tcontabilizacion::Accion::Comprobante: return Contable::Comprobante;
    case Tcontabilizacion::Accion::SinAcceso: return Contable::SinAcceso;
    case Tcontabilizacion::Accion::Nada: break;
    }
    return Contable::Nada;
}

bool TVistaDocumento::rechace_anulado() const
{
    if (m_vista.anulado_rechazo.isEmpty() || !anulado()) return false;
    dialogs().warning(m_vista.anulado_rechazo);
    return true;
}

bool TVistaDocumento::replique_inventario()
{
    const DocumentoInventario &d = documento();
    // The refusal is again tested last, so its message appears only where a copy could have been
    // made.
    if (!m_ajustes.replicar || !d.mapa_copia || m_id == 0 || rechace_anulado()) return false;
    return TReplica::replique_existencias(d.copias(), m_vista.tipo, m_id, prefijo(), numero(), d.cola, d.concepto_copia,
                                          false, true);
}
