#include "stock/vistadocumento.h"

#include "accounting/contabilizacion.h"
#include "accounting/dmcnt.h"
#include "platform/dialogservice.h"
#include "shell/dm.h"
#include "shell/menus.h"
#include "stock/dminv.h"

TVistaDocumento::TVistaDocumento(Definicion definicion, QObject *parent)
    : QObject(parent), encabezado(this, &fdm->Velmora), lineas(this, &fdm->Velmora), m_def(std::move(definicion))
{
    encabezado.setObjectName(QStringLiteral("encabezado"));
    lineas.setObjectName(QStringLiteral("lineas"));
    fdm->ConfigurarProviders(this);
    const QString d = fdm->configuracion(QStringLiteral("INVENTARIO"), QStringLiteral("DOCUMENTOS"),
                                         QStringLiteral("NUMERO DE DECIMALES EN CANTIDADES"))
                          .trimmed();
    m_decimales = (d == QLatin1String("2") || d == QLatin1String("3")) ? d.toInt() : 4;
    m_bodegaItem = fdm->configuracion(QStringLiteral("INVENTARIO"), QStringLiteral("DOCUMENTOS"),
                                      QStringLiteral("PERMITIR CAMBIAR BODEGA POR ITEM")) == QLatin1String("SI");
    m_replica = fdm->configuracion(QStringLiteral("INVENTARIO"), QStringLiteral("EXISTENCIAS"),
                                   QStringLiteral("REPLICAR MOVIMIENTOS DE INVENTARIO EN COMPANIA DE EXISTENCIAS")) ==
                QLatin1String("SI");
}

TVistaDocumento::Apertura TVistaDocumento::abra()
{
    QString texto;
    if (fdminv && m_def.campo_id) {
        QString &campo = (fdminv->*m_def.campo_id)();
        texto = campo;
        campo.clear();
    }
    if (!fdm->valide_acceso(QStringLiteral("INVENTARIO"), m_def.opcion)) {
        dialogs().message(DialogService::Information, Tmenus::rechazo());
        return Apertura::SinAcceso;
    }
    bool ok = false;
    m_id = texto.trimmed().toLongLong(&ok);
    if (!ok) m_id = 0;
    const QString &p = m_def.p;
    try {
        encabezado.close();
        encabezado.setCommandText(QStringLiteral("SELECT * FROM %1 WHERE %2_ID = ?").arg(m_def.tabla, p));
        encabezado.setParams({m_id});
        encabezado.open();
        if (m_id == 0 || encabezado.isEmpty()) {
            dialogs().message(DialogService::Information, m_def.no_encontrado);
            return Apertura::NoEncontrada;
        }
        lineas.close();
        lineas.setCommandText(
            QStringLiteral("SELECT * FROM %1 WHERE %2_ID = ? ORDER BY %3").arg(m_def.detalle, p, m_def.item));
        lineas.setParams({m_id});
        lineas.open();
        lineas.fetchAll();
        if (lineas.fieldIndex(QStringLiteral("ENDE_CANT")) >= 0) lineas.field(QStringLiteral("ENDE_CANT")).scale = -m_decimales;
        const QVariant a = fdm->Velmora.scalar(
            QStringLiteral("select first 1 audi_fecha || '-' || substring(audi_hora from 1 for 8) || '-' || audi_usuario "
                           "AUDIT from auditoria where tido_cod = ? and audi_oper = 'I' and audi_iddoc = ? "
                           "order by audi_fecha desc, audi_hora desc"),
            {m_def.tipo, m_id});
        m_auditoria = a.isValid() ? QStringLiteral("Registro: ") + a.toString() : QString();
    } catch (const DbError &e) {
        fdm->ManejarError(e.message());
        return Apertura::NoEncontrada;
    }
    m_razon = anulado() ? fdm->razon_anulacion(m_def.tipo, m_id) : QString();
    return Apertura::Abierta;
}

QString TVistaDocumento::prefijo() const
{
    return encabezado.active() ? encabezado.text(QStringLiteral("PREF_PRE")) : QString();
}

QString TVistaDocumento::numero() const
{
    return encabezado.active() ? encabezado.text(m_def.p + QStringLiteral("_NUMERO")) : QString();
}

QDate TVistaDocumento::fecha() const
{
    return encabezado.active() ? encabezado.value(m_def.p + QStringLiteral("_FECHA")).toDate() : QDate();
}

bool TVistaDocumento::anulado() const
{
    return encabezado.active() && !encabezado.isEmpty() &&
           encabezado.text(m_def.p + QStringLiteral("_ANULADO")) == QLatin1String("S");
}

QString TVistaDocumento::nombre_bodega(const QString &codigo) const
{
    if (codigo.isEmpty()) return {};
    try {
        return fdm->Velmora.scalar(QStringLiteral("SELECT BODE_NOM FROM BODEGA WHERE BODE_COD = ?"), {codigo}).toString();
    } catch (const DbError &e) {
        fdm->ManejarError(e.message());
        return {};
    }
}

QString TVistaDocumento::referencia_linea() const
{
    if (!lineas.active() || lineas.isEmpty()) return {};
    const QString articulo = lineas.text(QStringLiteral("ARTI_COD"));
    if (lineas.fieldIndex(QStringLiteral("ENDE_CODBAR")) >= 0 && !lineas.text(QStringLiteral("ENDE_CODBAR")).isEmpty())
        return articulo;
    try {
        return fdm->Velmora
            .scalar(QStringLiteral("SELECT FIRST 1 COBA_COD FROM BARRAS_ARTICULO WHERE ARTI_COD = ? ORDER BY COBA_COD"),
                    {articulo})
            .toString();
    } catch (const DbError &e) {
        fdm->ManejarError(e.message());
        return {};
    }
}

void TVistaDocumento::prepare_impresion()
{
    if (fdminv && m_def.campo_id) (fdminv->*m_def.campo_id)() = QString::number(m_id);
}

int TVistaDocumento::comprobante() const
{
    try {
        return fdm->Velmora
            .scalar(QStringLiteral("select first 1 enco_consec from comprobante_encabezado where enco_tiporef = ? and "
                                   "enco_idref = ? order by enco_consec"),
                    {m_def.tipo, m_id})
            .toInt();
    } catch (const DbError &e) {
        fdm->ManejarError(e.message());
        return 0;
    }
}

TVistaDocumento::Contable TVistaDocumento::contabilidad()
{
    if (m_id <= 0) return Contable::Nada;
    const int consec = comprobante();
    if (consec == 0) {
        // A posting left pending (an Esc in the review, a crash) is finished as it was left.
        if (const int pendiente = anulado() ? 0 : Tcontabilizacion::pendiente_de(m_def.tipo, int(m_id))) {
            fdm->mostrar_contabilizacion = true;
            Tcontabilizacion::revise(m_def.tipo, int(m_id), pendiente);
            return Contable::Contabilizado;
        }
        const int interfaz = fdminv->abre_interfaz(m_def.tipo, prefijo(), true);
        if (interfaz == 0) return Contable::Nada;
        const int idcnt = fdminv->contabilice(m_def.tipo, int(m_id), interfaz, fecha());
        if (idcnt == 0) return Contable::Nada;
        Tcontabilizacion::revise(m_def.tipo, int(m_id), idcnt);
        return Contable::Contabilizado;
    }
    if (!fdm->acceso_editacomproba(fdm->usuario, QStringLiteral("CONTABILIDAD"), 31)) {
        dialogs().message(DialogService::Information, Tmenus::rechazo());
        return Contable::SinAcceso;
    }
    if (fdmcnt) fdmcnt->comprobante_editar = QString::number(consec);
    return Contable::Comprobante;
}

bool TVistaDocumento::replique_inventario()
{
    if (!m_replica || !m_def.mapa_copia || m_id == 0) return false;
    const QString ref = prefijo() + numero();
    return TReplica::copie_a_existencias(*m_def.mapa_copia, m_def.tipo, m_id, ref, m_def.cola,
                                         {{QStringLiteral("PREF_PRE"), prefijo()},
                                          {m_def.p + QStringLiteral("_CONC"), m_def.concepto_copia + ref},
                                          {m_def.p + QStringLiteral("_REFER"), ref},
                                          {m_def.p + QStringLiteral("_IDREF"), m_id}},
                                         true);
}

TVistaDocumento::Definicion definicion_vista_entrada()
{
    TVistaDocumento::Definicion d;
    d.tipo = 11;
    d.tabla = QStringLiteral("ENTRADAS");
    d.detalle = QStringLiteral("ENTRADAS_DETALLE");
    d.p = QStringLiteral("ENTR");
    d.item = QStringLiteral("ENDE_ITEM");
    d.opcion = 11;
    d.no_encontrado = QStringLiteral("No se encuentra la entrada solicitada");
    d.impresion = QStringLiteral("Tfimprentrada");
    d.campo_id = &TfdmInv::id_entrada;
    d.mapa_copia = &TReplica::mapa_entrada();
    d.cola = QStringLiteral("E");
    d.concepto_copia = QStringLiteral("Ent No.");
    return d;
}
