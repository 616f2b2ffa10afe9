#include "stock/vistadocumento.h"

#include "catalog/replica.h"
#include "accounting/consultadocumento.h"
#include "accounting/dmcnt.h"
#include "platform/dialogservice.h"
#include "platform/fbquery.h"
#include "shell/dm.h"
#include "shell/tipodocumento.h"
#include "shell/menus.h"
#include "stock/captura.h"
#include "stock/dminv.h"
#include "stock/lineas.h"

TVistaDocumento::TVistaDocumento(Definicion definicion, QObject *parent)
    : QObject(parent), encabezado(this, &fdm->Velmora), lineas(this, &fdm->Velmora), m_def(std::move(definicion)),
      m_documento(&TfdmInv::descripcion(m_def.tipo)), m_ajustes(AjustesInventario::lea())
{
    encabezado.setObjectName(QStringLiteral("encabezado"));
    lineas.setObjectName(QStringLiteral("lineas"));
    fdm->ConfigurarProviders(this);
}

TVistaDocumento::~TVistaDocumento() = default;

void TVistaDocumento::prepare_edicion(const TLineasDocumento::Opciones &opciones)
{
    TCapturaDocumento::Definicion d;
    d.tipo = m_def.tipo;
    d.solo_lineas_vigentes = m_def.solo_lineas_vigentes;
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
        m_captura->cabecera.mergeChangeLog();
    });
}

TVistaDocumento::Apertura TVistaDocumento::abra()
{
    const DocumentoInventario &d = documento();
    m_id = TipoDocumento::tome_documento(d.tipo);
    // A kind without a view option (an inventory order) opens for every user.
    if (!ConsultaDocumento::acceso(QStringLiteral("INVENTARIO"), d.opcion_vista)) return Apertura::SinAcceso;
    const Apertura abierta = FbConnection::guarded([&] {
        encabezado.close();
        encabezado.setCommandText(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(d.encabezado, d.columna_id));
        encabezado.setParams({m_id});
        encabezado.open();
        if (m_id == 0 || encabezado.isEmpty()) {
            dialogs().message(DialogService::Information, m_def.no_encontrado);
            return Apertura::NoEncontrada;
        }
        lineas.close();
        const QString vigentes = m_def.solo_lineas_vigentes && !d.lineas.anulado.isEmpty()
                                     ? QStringLiteral(" AND COALESCE(%1, 'N') = 'N'").arg(d.lineas.anulado)
                                     : QString();
        lineas.setCommandText(m_def.consulta_lineas.isEmpty()
                                  ? QStringLiteral("SELECT * FROM %1 WHERE %2 = ?%4 ORDER BY %3")
                                        .arg(d.detalle, d.columna_id, d.lineas.item, vigentes)
                                  : m_def.consulta_lineas);
        lineas.setParams({m_id});
        lineas.open();
        lineas.fetchAll();
        if (lineas.fieldIndex(d.lineas.cantidad) >= 0) lineas.field(d.lineas.cantidad).scale = -m_ajustes.decimales_cantidad;
        const QString a = ConsultaDocumento::registro(m_def.tipo, m_id);
        m_auditoria = a.isEmpty() ? QString() : QStringLiteral("Registro: ") + a;
        return Apertura::Abierta;
    }).value_or(Apertura::NoEncontrada);
    if (abierta != Apertura::Abierta) return abierta;
    m_razon = anulado() ? ConsultaDocumento::razon_anulacion(m_def.tipo, m_id) : QString();
    return Apertura::Abierta;
}

QString TVistaDocumento::prefijo() const
{
    return encabezado.active() ? encabezado.text(QStringLiteral("PREF_PRE")) : QString();
}

QString TVistaDocumento::numero() const
{
    return encabezado.active() ? encabezado.text(documento().columna_numero) : QString();
}

QDate TVistaDocumento::fecha() const
{
    return encabezado.active() ? encabezado.value(documento().columna_fecha).toDate() : QDate();
}

bool TVistaDocumento::anulado() const
{
    return encabezado.active() && !encabezado.isEmpty() &&
           encabezado.text(documento().raiz + QStringLiteral("_ANULADO")) == QLatin1String("S");
}

QString TVistaDocumento::nombre_bodega(const QString &codigo) const
{
    if (codigo.isEmpty()) return {};
    return FbConnection::guarded([&] {
        return fdm->Velmora.scalar(QStringLiteral("SELECT BODE_NOM FROM BODEGA WHERE BODE_COD = ?"), {codigo}).toString();
    }).value_or(QString());
}

QString TVistaDocumento::referencia_linea() const
{
    if (!lineas.active() || lineas.isEmpty()) return {};
    const ColumnasLinea &c = documento().lineas;
    const QString articulo = lineas.text(c.articulo);
    if (!c.codbar.isEmpty() && lineas.fieldIndex(c.codbar) >= 0 && !lineas.text(c.codbar).isEmpty()) return articulo;
    return FbConnection::guarded([&] {
        return fdm->Velmora
            .scalar(QStringLiteral("SELECT FIRST 1 COBA_COD FROM BARRAS_ARTICULO WHERE ARTI_COD = ? ORDER BY COBA_COD"),
                    {articulo})
            .toString();
    }).value_or(QString());
}

void TVistaDocumento::prepare_impresion()
{
    documento().id() = QString::number(m_id);
}

TVistaDocumento::Contable TVistaDocumento::contabilidad()
{
    if (m_id <= 0 || documento().contabil_local.isEmpty() || rechace_anulado()) return Contable::Nada;
    const ProcedimientoContable proc = TfdmInv::procedimiento(m_def.tipo);
    const QString pref = prefijo();
    const QDate f = fecha();
    switch (Tcontabilizacion::contabilice_o_abra(
        m_def.tipo, int(m_id), [&] { return fdminv->abre_interfaz(m_def.tipo, pref, true); },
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
    if (m_def.anulado_rechazo.isEmpty() || !anulado()) return false;
    dialogs().warning(m_def.anulado_rechazo);
    return true;
}

bool TVistaDocumento::replique_inventario()
{
    const DocumentoInventario &d = documento();
    if (!m_ajustes.replicar || !d.mapa_copia || m_id == 0 || rechace_anulado()) return false;
    return TReplica::replique_existencias(d.copias(), m_def.tipo, m_id, prefijo(), numero(), d.cola, d.concepto_copia,
                                          false, true);
}
