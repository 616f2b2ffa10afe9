/*
 * Builds the article list's query, deletes an article by code, and holds one article's row open
 * for editing in a client dataset. The constructor loads the row and puts it in edit or append;
 * grabe posts it and then applies it to the database, while nuevo and cancele discard what is
 * pending. Everything runs on the shared fdm, which must exist first.
 */
#include "catalog/articulos.h"

#include "catalog/consultasarticulo.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"
#include "shell/dm.h"

QString Articulos::sql_lista(bool por_descripcion, const QString &texto, bool cualquier_orden, QVariantList &params)
{
    const QString col = por_descripcion ? QStringLiteral("ARTI_DES") : QStringLiteral("ARTI_COD");
    QString sql = QStringLiteral("SELECT ARTI_COD, ARTI_DES, ARTI_UNIDAD FROM ARTICULO");
    params.clear();
    if (!texto.isEmpty()) {
        if (cualquier_orden) {
            sql += QStringLiteral(" WHERE %1 CONTAINING ?").arg(col);
        } else {
            // The list starts at the typed text and runs on to the end: "M" also brings the rows
            // from N onwards, unlike CONTAINING, which keeps only matches.
            sql += QStringLiteral(" WHERE %1 >= ?").arg(col);
        }
        params << texto;
    }
    return sql + QStringLiteral(" ORDER BY ") + col;
}

bool Articulos::borre(const QString &codigo)
{
    if (codigo.isEmpty()) return false;
    if (!fdm->valide_acceso(ConsultasArticulo::modulo_acceso(), 2)) {
        dialogs().info(QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema."));
        return false;
    }
    return FbConnection::guarded(
        [&] { fdm->Velmora.execute(QStringLiteral("DELETE FROM ARTICULO WHERE ARTI_COD = ?"), {codigo}); });
}

TArticuloSimple::TArticuloSimple(const QString &codigo) : m_ds(new ClientDataSet(this, &fdm->Velmora))
{
    m_ds->setObjectName(QStringLiteral("TArticulo"));
    m_ds->setCommandText(QStringLiteral("SELECT * FROM ARTICULO WHERE ARTI_COD = ?"));
    m_ds->setParams({codigo.isEmpty() ? QStringLiteral("0") : codigo});
    m_ds->setUpdateTable(QStringLiteral("ARTICULO"));
    m_ds->setKeyFields({QStringLiteral("ARTI_COD")});
    // Set before the open below, since the append there already needs these defaults.
    m_ds->onNewRecord = [](ClientDataSet &d) {
        d.setValue(QStringLiteral("ARTI_DESVAR"), QStringLiteral("S"));
        d.setValue(QStringLiteral("ARTI_TIPO"), QStringLiteral("A"));
        d.setValue(QStringLiteral("ARTI_EXIST"), QStringLiteral("B"));
        d.setValue(QStringLiteral("ARTI_UNIDAD"), QStringLiteral("UNIDAD"));
        d.setValue(QStringLiteral("ARTI_USUARIO"), fdm->usuario);
        d.setValue(QStringLiteral("TAIV_COD"), QStringLiteral("0"));
    };
    m_ds->afterEdit = [](ClientDataSet &d) { d.setValue(QStringLiteral("ARTI_USUARIO"), fdm->usuario); };
    fdm->ConfigurarProviders(this);
    FbConnection::guarded([&] {
        m_ds->open();
        m_ds->field(QStringLiteral("ARTI_COD")).required = true;
        // An empty code queries "0", so finding that row must not count as existing. A given code
        // that is not found gets neither edit nor append: the dataset stays open and empty.
        m_existe = !codigo.isEmpty() && !m_ds->isEmpty();
        if (m_existe) m_ds->edit();
        else if (codigo.isEmpty()) m_ds->append();
    });
}

bool TArticuloSimple::grabe()
{
    if (!m_ds->active()) return false;
    if (!m_ds->post()) return false;
    if (m_ds->applyUpdates(0) != 0) {
        // The row stays as typed: back in edit so the window shows it.
        if (!m_ds->isEmpty()) m_ds->edit();
        return false;
    }
    return true;
}

void TArticuloSimple::nuevo()
{
    if (!m_ds->active()) return;
    // Two steps: cancel drops the edit in progress, cancelUpdates the changes posted but not
    // applied, as a failed grabe can leave.
    m_ds->cancel();
    m_ds->cancelUpdates();
    m_ds->append();
}

void TArticuloSimple::cancele()
{
    if (!m_ds->active()) return;
    m_ds->cancel();
    m_ds->cancelUpdates();
}
