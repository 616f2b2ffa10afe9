/*
 * Keeps an editable table in memory and writes its changes on request. lea loads the rows, nuevo
 * and borre edit them in place, and grabe first runs revise, which posts, drops blank new rows and
 * checks the required columns, and then applies what is left. CatalogoMaestroDetalle joins two
 * such grids on shared columns and saves both through the master's grabe. Columns named with
 * libres take effect only if set before lea.
 */
#include "shell/catalogo.h"

#include <memory>
#include "shell/dm.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"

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

void CatalogoGrilla::lea()
{
    FbConnection::guarded([&] {
        m_ds->open();
        // A row without its key is dropped, never refused: the key is not checked on post.
        m_ds->field(m_clave).required = false;
        for (const QString &c : m_libres) m_ds->field(c).required = false;
    });
}

void CatalogoGrilla::nuevo()
{
    if (!m_ds->active()) return;
    descarte_sin_clave();
    // The sort is off while the row is added and filled, so a key that is still blank or changing
    // cannot move it; m_indice restores the order afterwards.
    m_ds->setIndexFields({});
    if (m_ds->append()) {
        for (auto it = m_defectos.constBegin(); it != m_defectos.constEnd(); ++it) m_ds->setValue(it.key(), it.value());
        if (al_nuevo) al_nuevo(*m_ds);
        m_ds->post();
    }
    m_ds->setIndexFields(m_indice);
}

void CatalogoGrilla::indice(const QStringList &campos)
{
    m_indice = campos;
    m_ds->setIndexFields(campos);
}

void CatalogoGrilla::borre()
{
    if (m_ds->active() && !m_ds->isEmpty()) m_ds->remove();
}

void CatalogoGrilla::descarte_sin_clave(int filaActual)
{
    if (!m_ds->active()) return;
    const int col = m_ds->fieldIndex(m_clave);
    // Goes from the end, since removing a row shifts only those after it: with blanks at 1 and 3,
    // 3 goes first and 1 keeps its number. Rows read from the database are not dropped, even when
    // their key was blanked.
    for (int r = m_ds->recordCount() - 1; r >= 0; --r) {
        if (r == filaActual) continue;
        if (m_ds->rowStatus(r) != ClientDataSet::Inserted) continue;
        bool vacia = m_ds->rowValue(r, col).toString().trimmed().isEmpty();
        for (const QString &c : m_descarte) vacia = vacia || m_ds->rowValue(r, m_ds->fieldIndex(c)).toString().trimmed().isEmpty();
        if (vacia) {
            m_ds->setRecNo(r);
            m_ds->remove();
        }
    }
}

bool CatalogoGrilla::revise()
{
    if (!m_ds->post()) return false;
    descarte_sin_clave();
    for (int r = 0; r < m_ds->recordCount(); ++r) {
        // Rows nobody changed are not checked, so old data lacking a required value does not block
        // a save.
        if (m_ds->rowStatus(r) == ClientDataSet::Unmodified) continue;
        for (const QString &c : m_requeridos) {
            const QVariant v = m_ds->rowValue(r, m_ds->fieldIndex(c));
            if (v.isNull() || v.toString().trimmed().isEmpty()) {
                m_ds->setRecNo(r);
                if (!mensaje_requeridos.isEmpty()) dialogs().info(mensaje_requeridos);
                else fdm->ManejarClientError(*m_ds, QStringLiteral("El campo %1 debe tener un valor").arg(c));
                return false;
            }
        }
    }
    return true;
}

bool CatalogoGrilla::grabe()
{
    if (!revise()) return false;
    // Read before the write and the refresh, which may move the cursor, so the hook gets the key
    // of the row the user was on.
    const QString actual = m_ds->isEmpty() ? QString() : m_ds->text(m_clave);
    if ((intente_todas ? m_ds->applyEach() : m_ds->applyUpdates(0)) != 0) return false;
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

CatalogoMaestroDetalle::CatalogoMaestroDetalle(CatalogoGrilla *maestro, CatalogoGrilla *detalle, const QStringList &enlace,
                                               QObject *parent)
    : QObject(parent), m_maestro(maestro), m_detalle(detalle), m_enlace(enlace)
{
    // The hook already on the detail is kept and runs after the link columns are set. A hook
    // assigned to the detail later would replace this one and new rows would lose their link, so
    // set it before building this object.
    auto anterior = detalle->al_nuevo;
    detalle->al_nuevo = [this, anterior](ClientDataSet &ds) {
        ClientDataSet &m = m_maestro->ds();
        for (const QString &c : m_enlace) ds.setValue(c, m.active() && m.recNo() >= 0 ? m.value(c) : QVariant());
        if (anterior) anterior(ds);
    };
    maestro->ds().addDetail(&detalle->ds(), enlace, enlace);
}

void CatalogoMaestroDetalle::lea()
{
    m_maestro->lea();
    m_detalle->lea();
}

QString CatalogoMaestroDetalle::actual() const
{
    ClientDataSet &m = m_maestro->ds();
    if (!m.active() || m.isEmpty() || m.recNo() < 0) return {};
    return m.text(m_enlace.value(0)).trimmed();
}

void CatalogoMaestroDetalle::nuevo_detalle()
{
    m_detalle->nuevo();
}

bool CatalogoMaestroDetalle::grabe()
{
    // Only the master's grabe runs, so its intente_todas and despues_grabar apply and the detail's
    // own do not.
    if (!m_detalle->revise()) return false;
    return m_maestro->grabe();
}

void CatalogoMaestroDetalle::cancele()
{
    m_detalle->cancele();
    m_maestro->cancele();
}


void CatalogoGrilla::revise_columnas(const QStringList &campos, std::function<QString(const QString &)> revise)
{
    // Setting the value below fires onFieldChange again; the flag stops the handler from revising
    // its own answer. It is shared so that copies of the handler use the same one.
    auto dentro = std::make_shared<bool>(false);
    m_ds->onFieldChange = [campos, revise = std::move(revise), dentro](ClientDataSet &ds, const DsField &f) {
        if (*dentro || !campos.contains(f.name)) return;
        const QString v = ds.text(f.name).trimmed();
        if (v.isEmpty()) return;
        const QString r = revise(v);
        if (r == v) return;
        *dentro = true;
        ds.setValue(f.name, r.isEmpty() ? QVariant() : QVariant(r));
        *dentro = false;
    };
}
