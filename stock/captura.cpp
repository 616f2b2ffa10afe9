#include "stock/captura.h"

#include "parties/dmter.h"
#include "platform/dialogservice.h"
#include "platform/fbquery.h"
#include "shell/dm.h"
#include "stock/dminv.h"
#include "stock/lineas.h"

#include <algorithm>

namespace {
QList<QVariantMap> filas(const QString &sql, const QVariantList &params)
{
    FbQuery q(fdm->Velmora);
    q.prepare(sql);
    q.bindAll(params);
    q.open();
    QList<QVariantMap> r;
    while (q.next()) {
        QVariantMap m;
        for (int c = 0; c < q.columnCount(); ++c) m.insert(q.column(c).name, q.value(c));
        r << m;
    }
    return r;
}
} // namespace

TCapturaDocumento::TCapturaDocumento(Definicion definicion)
    : m_def(std::move(definicion)), m_documento(&TfdmInv::descripcion(m_def.tipo))
{
}

void TCapturaDocumento::lea_prefijos()
{
    QString sql = QStringLiteral("SELECT * FROM PREFIJOS WHERE TIDO_COD = ? AND PREF_ACTIVO = 'S'");
    QVariantList p{m_def.tipo};
    if (fdm->sucursal != 0) {
        sql += QStringLiteral(" AND (SUCU_ID = ? OR SUCU_ID = 0)");
        p << fdm->sucursal;
    }
    prefijos = filas(sql + QStringLiteral(" ORDER BY PREF_PRE"), p);
}

void TCapturaDocumento::lea_bodegas()
{
    QString sql = QStringLiteral("SELECT * FROM BODEGA WHERE BODE_ACTIVA = 'S'");
    QVariantList p;
    if (fdm->sucursal != 0) {
        sql += QStringLiteral(" AND (SUCU_ID = ? OR SUCU_ID = 0)");
        p << fdm->sucursal;
    }
    bodegas = filas(sql + QStringLiteral(" ORDER BY BODE_COD"), p);
    m_bodegaPredet.clear();
    for (const QVariantMap &b : bodegas)
        if (b.value(QStringLiteral("BODE_PREDET")).toString() == QLatin1String("S")) {
            m_bodegaPredet = b.value(QStringLiteral("BODE_COD")).toString();
            break;
        }
    if (m_bodegaPredet.isEmpty() && !bodegas.isEmpty()) m_bodegaPredet = bodegas.first().value(QStringLiteral("BODE_COD")).toString();
}

void TCapturaDocumento::lea_conceptos()
{
    conceptos.clear();
    for (const QVariantMap &c : filas(QStringLiteral("SELECT COFR_DESC FROM CONCEPTOS_FRECUENTES WHERE TIDO_COD = ? "
                                                     "ORDER BY COFR_ITEM"),
                                      {m_def.tipo}))
        conceptos << c.value(QStringLiteral("COFR_DESC")).toString();
}

void TCapturaDocumento::refresque_listas()
{
    lea_bodegas();
    lea_prefijos();
    lea_conceptos();
}

void TCapturaDocumento::active()
{
    refresque_listas();
    if (fdmter && !fdmter->nombre_seleccionado.isEmpty()) {
        encabezado.insert(m_documento->columna_nomterc, fdmter->nombre_seleccionado);
        encabezado.insert(m_documento->columna_nit, fdmter->nit_seleccionado);
        fdmter->nombre_seleccionado.clear();
        fdmter->nit_seleccionado.clear();
    }
}

bool TCapturaDocumento::asigne_serial(int fila, const QString &texto)
{
    if (fila < 0 || fila >= seriales.size()) return false;
    QVariantMap &s = seriales[fila];
    const QString serial = texto.trimmed();
    const QString msg = TLineasDocumento::valide_serial(seriales, fila, s.value(QStringLiteral("SEDO_ARTICULO")).toString(),
                                                        s.value(QStringLiteral("SEDO_BOD")).toString(), serial);
    if (!msg.isEmpty()) {
        dialogs().message(DialogService::Information, msg);
        s.insert(QStringLiteral("SEDO_SERIAL"), QString());
        return false;
    }
    s.insert(QStringLiteral("SEDO_SERIAL"), serial);
    return true;
}

bool TCapturaDocumento::existe_bodega(const QString &codigo) const
{
    for (const QVariantMap &b : bodegas)
        if (b.value(QStringLiteral("BODE_COD")).toString() == codigo) return true;
    return false;
}

const QVariantMap *TCapturaDocumento::prefijo(const QString &p) const
{
    for (const QVariantMap &m : prefijos)
        if (m.value(QStringLiteral("PREF_PRE")).toString() == p) return &m;
    return nullptr;
}

bool TCapturaDocumento::abra()
{
    lea_bodegas();
    m_recuperado = false;
    const QList<QVariantMap> previa =
        filas(QStringLiteral("SELECT * FROM %1 WHERE %2 = 0").arg(m_documento->encabezado, m_documento->columna_id), {});
    bool nueva = true;
    if (!previa.isEmpty()) {
        const int r = dialogs().ask(DialogService::Question, m_def.pregunta_recuperacion,
                                    DialogService::Abort | DialogService::Retry, DialogService::Retry);
        if (r == DialogService::Abort) {
            // Lines first, then the header they hang from.
            FbTransaction t(fdm->Velmora);
            fdm->Velmora.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = 0").arg(m_documento->detalle, m_documento->columna_id));
            fdm->Velmora.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = 0").arg(m_documento->encabezado, m_documento->columna_id));
            t.commit();
        } else {
            encabezado = previa.first();
            lineas = filas(QStringLiteral("SELECT * FROM %1 WHERE %2 = 0 ORDER BY %3")
                               .arg(m_documento->detalle, m_documento->columna_id, m_documento->lineas.item),
                           {});
            contador_lineas = 0;
            for (const QVariantMap &l : lineas) contador_lineas = std::max(contador_lineas, l.value(m_documento->lineas.item).toInt());
            m_recuperado = true;
            nueva = false;
        }
    }
    if (nueva) nuevo();
    lea_prefijos();
    if (prefijos.isEmpty()) {
        dialogs().message(DialogService::Information, QStringLiteral("Debe crear antes un prefijo válido para el documento."));
        return false;
    }
    const QString actual = encabezado.value(QStringLiteral("PREF_PRE")).toString();
    if (nueva || !prefijo(actual)) aplique_prefijo(prefijos.first().value(QStringLiteral("PREF_PRE")).toString());
    lea_conceptos();
    return true;
}

void TCapturaDocumento::nuevo()
{
    encabezado = m_documento->valores_nuevos;
    encabezado.insert(m_documento->columna_id, 0);
    encabezado.insert(QStringLiteral("TIDO_COD"), m_def.tipo);
    encabezado.insert(m_documento->columna_fecha, fdm->hoy());
    encabezado.insert(m_documento->columna_bodega, m_bodegaPredet);
    encabezado.insert(QStringLiteral("NUMOK"), QStringLiteral("N"));
    if (!m_documento->columna_usuario.isEmpty()) encabezado.insert(m_documento->columna_usuario, fdm->usuario);
    lineas.clear();
    contador_lineas = 0;
    m_recuperado = false;
}

void TCapturaDocumento::aplique_prefijo(const QString &p)
{
    encabezado.insert(QStringLiteral("PREF_PRE"), p);
    const QVariantMap *m = prefijo(p);
    if (!m) return;
    encabezado.insert(m_documento->columna_numero, fdm->complete_numero(m->value(QStringLiteral("PREF_ACTUAL")).toString()));
    if (!m_documento->columna_imptos.isEmpty()) encabezado.insert(m_documento->columna_imptos, m->value(QStringLiteral("PREF_IVAINC")).toString());
    m_numeroSoloLectura = m->value(QStringLiteral("PREF_AUTO")).toString() == QLatin1String("S");
    if (!m_documento->contabil_local.isEmpty()) fdminv->abre_interfaz(m_def.tipo, p, false);
}

bool TCapturaDocumento::cambie_numero(const QString &texto)
{
    if (texto.size() <= 5 && !texto.isEmpty()) {
        encabezado.insert(m_documento->columna_numero, Tfdm::complete_numero(texto));
        return cambie_numero(Tfdm::complete_numero(texto));
    }
    const QString pref = encabezado.value(QStringLiteral("PREF_PRE")).toString();
    const QVariantMap *m = prefijo(pref);
    const QString propuesto = m ? Tfdm::complete_numero(m->value(QStringLiteral("PREF_ACTUAL")).toString()) : QString();
    QString campo = texto;
    if (!fdm->valide_numero(m_def.tipo, pref, propuesto, campo)) {
        encabezado.insert(m_documento->columna_numero, QString());
        return false;
    }
    const QString id = fdm->id_documento_encontrado(m_def.tipo);
    if (!id.isEmpty()) {
        // The user chose to consult the saved document: the number goes back to the proposal.
        if (consultar) consultar(id);
        encabezado.insert(m_documento->columna_numero, propuesto);
        return true;
    }
    encabezado.insert(m_documento->columna_numero, campo);
    return true;
}

void TCapturaDocumento::cambie_fecha(QDate fecha)
{
    fdm->valide_fecha(fecha);
    encabezado.insert(m_documento->columna_fecha, fecha);
}

void TCapturaDocumento::cambie_nit(const QString &nit)
{
    encabezado.insert(m_documento->columna_nit, nit);
    if (nit.isEmpty()) return;
    const QString nombre = fdmter->nom_tercero(nit);
    if (nombre.isEmpty())
        dialogs().message(DialogService::Information,
                          QStringLiteral("El NIT indicado ") + nit + QStringLiteral(" no está registrado como tercero."));
    else
        encabezado.insert(m_documento->columna_nomterc, nombre);
}

bool TCapturaDocumento::valide_encabezado()
{
    const QStringList &k = m_def.clave_tercero_obligatorio;
    if (k.size() == 3 && fdm->configuracion(k[0], k[1], k[2]) == QLatin1String("SI") &&
        encabezado.value(m_documento->columna_nit).toString().trimmed().isEmpty()) {
        dialogs().message(DialogService::Information, QStringLiteral("Debe indicar un tercero para el movmiiento."));
        return false;
    }
    return true;
}

bool TCapturaDocumento::puede_salir(bool en_lineas, bool linea_en_edicion)
{
    if (en_lineas) return !linea_en_edicion;
    if (lineas.isEmpty()) return true;
    return dialogs().yesNo(QStringLiteral("Si cancela ahora perderá los datos no grabados, continuar?"), false);
}
