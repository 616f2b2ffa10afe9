/*
 * Keeps an editable grid over one database table: rows are read into a client dataset, changed
 * there, and written back only by grabe. The constructor binds the query, the update table and the
 * key; the static factories supply these per catalog, and lea must run before the rows can be
 * edited. Saving goes through revise, which posts the row in progress, drops new rows without a
 * key and checks the required fields. The key name in m_clave and the order in m_indice are shared
 * by these steps.
 */
#include "parties/catalogo.h"
#include "parties/dmter.h"
#include "shell/dm.h"
#include "platform/clientdataset.h"

// m_indice starts as the key alone, matching the index set below, so nuevo has an order to return
// to even when indice was never called.
CatalogoGrilla::CatalogoGrilla(const QString &nombre, const QString &sql, const QString &tabla, const QString &clave,
                               QVariantMap defectos, QObject *parent)
    : QObject(parent), m_clave(clave), m_defectos(std::move(defectos)), m_indice{clave}
{
    m_ds = new ClientDataSet(this, &fdm->Velmora);
    m_ds->setObjectName(nombre);
    m_ds->setCommandText(sql);
    m_ds->setUpdateTable(tabla);
    m_ds->setIndexFields({clave});
    fdm->ConfigurarProviders(this);
    m_ds->setPacketRecords(-1);
}

CatalogoGrilla *CatalogoGrilla::ciudades(QObject *parent)
{
    return new CatalogoGrilla(QStringLiteral("TCiudades"), Tfdmter::sql_ciudades(), QStringLiteral("CIUDADES"),
                              QStringLiteral("CIUD_COD"), {{QStringLiteral("CIUD_ACTIVA"), QStringLiteral("S")}},
                              parent);
}

CatalogoGrilla *CatalogoGrilla::paises(QObject *parent)
{
    return new CatalogoGrilla(QStringLiteral("TPaises"), Tfdmter::sql_paises(), QStringLiteral("PAISES"),
                              QStringLiteral("PAIS_ID"), {}, parent);
}

CatalogoGrilla *CatalogoGrilla::grupos_cartera(QObject *parent)
{
    auto *c = new CatalogoGrilla(QStringLiteral("TGrupos"), QStringLiteral("SELECT * FROM GRUPO_CARTERA ORDER BY GRCA_COD"),
                              QStringLiteral("GRUPO_CARTERA"), QStringLiteral("GRCA_COD"), {}, parent);
    c->libres({QStringLiteral("GRCA_NOMBRE")});
    return c;
}

CatalogoGrilla *CatalogoGrilla::segmentos(QObject *parent)
{
    return new CatalogoGrilla(QStringLiteral("TSegmentos"), QStringLiteral("SELECT * FROM SEGMENTOS ORDER BY SEGM_COD"),
                              QStringLiteral("SEGMENTOS"), QStringLiteral("SEGM_COD"), {}, parent);
}

CatalogoGrilla *CatalogoGrilla::canales(QObject *parent)
{
    auto *c = new CatalogoGrilla(QStringLiteral("TCanal"), QStringLiteral("SELECT * FROM CANAL_CLI ORDER BY CANA_COD"),
                                 QStringLiteral("CANAL_CLI"), QStringLiteral("CANA_COD"),
                                 {{QStringLiteral("CANA_ACTIVO"), QStringLiteral("S")}}, parent);
    // With this flag grabe saves the channels through applyEach instead of applyUpdates(0).
    c->intente_todas = true;
    c->libres({QStringLiteral("CANA_NOM")});
    return c;
}

CatalogoGrilla *CatalogoGrilla::convenios(QObject *parent)
{
    return new CatalogoGrilla(QStringLiteral("TConvenios"), QStringLiteral("SELECT * FROM CONVENIOS_CARTERA ORDER BY CNVC_ID"),
                              QStringLiteral("CONVENIOS_CARTERA"), QStringLiteral("CNVC_ID"),
                              {{QStringLiteral("CNVC_CONTADO"), QStringLiteral("N")}, {QStringLiteral("CNVC_COMIS"), 0}},
                              parent);
}

// The required flags are cleared after each open, so a set that is closed and read again gets the
// same treatment.
void CatalogoGrilla::lea()
{
    FbConnection::guarded([&] {
        m_ds->open();
        // A row without its key is dropped, never refused: the key is not checked on post.
        m_ds->field(m_clave).required = false;
        for (const QString &c : m_libres) m_ds->field(c).required = false;
    });
}

// Leftover new rows without a key are dropped first, so repeated calls do not pile up blank rows.
// The defaults are written before al_nuevo runs, so that hook can override them. The post accepts
// an empty key because lea cleared its required flag.
void CatalogoGrilla::nuevo()
{
    if (!m_ds->active()) return;
    descarte_sin_clave();
    // The index is lifted while the row is added and filled, so a row with an empty key is not
    // sorted away meanwhile; the order comes back below even when append refuses.
    m_ds->setIndexFields({});
    if (m_ds->append()) {
        for (auto it = m_defectos.constBegin(); it != m_defectos.constEnd(); ++it) m_ds->setValue(it.key(), it.value());
        if (al_nuevo) al_nuevo(*m_ds);
        m_ds->post();
    }
    m_ds->setIndexFields(m_indice);
}

// The order is remembered as well as applied, because nuevo lifts the index and restores it from
// m_indice.
void CatalogoGrilla::indice(const QStringList &campos)
{
    m_indice = campos;
    m_ds->setIndexFields(campos);
}

void CatalogoGrilla::borre()
{
    if (m_ds->active() && !m_ds->isEmpty()) m_ds->remove();
}

// Only inserted rows are candidates: a stored row whose key was blanked stays. A key of spaces
// counts as empty. The row filaActual is spared, for a caller that still has it in use. The
// current record moves whenever something is removed.
void CatalogoGrilla::descarte_sin_clave(int filaActual)
{
    if (!m_ds->active()) return;
    const int col = m_ds->fieldIndex(m_clave);
    // Walks from the end because a removal shifts the rows after it: with rows 3 and 5 to drop,
    // removing 5 first leaves number 3 valid.
    for (int r = m_ds->recordCount() - 1; r >= 0; --r) {
        if (r == filaActual) continue;
        if (m_ds->rowStatus(r) == ClientDataSet::Inserted && m_ds->rowValue(r, col).toString().trimmed().isEmpty()) {
            m_ds->setRecNo(r);
            m_ds->remove();
        }
    }
}

bool CatalogoGrilla::revise()
{
    if (!m_ds->post()) return false;
    descarte_sin_clave();
    // Untouched rows are skipped, so old stored data with a blank required field does not block
    // saving other rows. The first failing row becomes the current one before the message, and the
    // check stops there.
    for (int r = 0; r < m_ds->recordCount(); ++r) {
        if (m_ds->rowStatus(r) == ClientDataSet::Unmodified) continue;
        for (const QString &c : m_requeridos) {
            const QVariant v = m_ds->rowValue(r, m_ds->fieldIndex(c));
            if (v.isNull() || v.toString().trimmed().isEmpty()) {
                m_ds->setRecNo(r);
                fdm->ManejarClientError(*m_ds, QStringLiteral("El campo %1 debe tener un valor").arg(c));
                return false;
            }
        }
    }
    return true;
}

bool CatalogoGrilla::grabe()
{
    if (!revise()) return false;
    // The key is taken before applying, since the refresh below may lose the position;
    // despues_grabar receives it, empty when the grid has no rows.
    const QString actual = m_ds->isEmpty() ? QString() : m_ds->text(m_clave);
    if ((intente_todas ? m_ds->applyEach() : m_ds->applyUpdates(0)) != 0) return false;
    // The refresh happens only when a hook is set. By then the changes are stored, so a failed
    // refresh does not turn the result into false.
    if (despues_grabar) {
        FbConnection::guarded([&] {
            m_ds->refresh();
        });
        despues_grabar(actual);
    }
    return true;
}

void CatalogoGrilla::cancele()
{
    m_ds->cancelUpdates();
}

bool CatalogoGrilla::pendiente() const
{
    return m_ds->changeCount() > 0;
}
