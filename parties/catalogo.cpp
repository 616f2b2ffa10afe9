#include "parties/catalogo.h"
#include "parties/dmter.h"
#include "shell/dm.h"
#include "platform/clientdataset.h"

CatalogoGrilla::CatalogoGrilla(const QString &nombre, const QString &sql, const QString &tabla, const QString &clave,
                               QVariantMap defectos, QObject *parent)
    : QObject(parent), m_clave(clave), m_defectos(std::move(defectos))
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

void CatalogoGrilla::lea()
{
    FbConnection::guarded([&] {
        m_ds->open();
        // A row without its key is dropped, never refused: the key is not checked on post.
        m_ds->field(m_clave).required = false;
    });
}

void CatalogoGrilla::nuevo()
{
    if (!m_ds->active()) return;
    descarte_sin_clave();
    m_ds->setIndexFields({});
    if (m_ds->append()) {
        for (auto it = m_defectos.constBegin(); it != m_defectos.constEnd(); ++it) m_ds->setValue(it.key(), it.value());
        m_ds->post();
    }
    m_ds->setIndexFields({m_clave});
}

void CatalogoGrilla::borre()
{
    if (m_ds->active() && !m_ds->isEmpty()) m_ds->remove();
}

void CatalogoGrilla::descarte_sin_clave(int filaActual)
{
    if (!m_ds->active()) return;
    const int col = m_ds->fieldIndex(m_clave);
    for (int r = m_ds->recordCount() - 1; r >= 0; --r) {
        if (r == filaActual) continue;
        if (m_ds->rowStatus(r) == ClientDataSet::Inserted && m_ds->rowValue(r, col).toString().trimmed().isEmpty()) {
            m_ds->setRecNo(r);
            m_ds->remove();
        }
    }
}

bool CatalogoGrilla::grabe()
{
    m_ds->post();
    descarte_sin_clave();
    return m_ds->applyUpdates(0) == 0;
}

void CatalogoGrilla::cancele()
{
    m_ds->cancelUpdates();
}

bool CatalogoGrilla::pendiente() const
{
    return m_ds->changeCount() > 0;
}
