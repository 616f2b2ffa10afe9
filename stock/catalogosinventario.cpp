/*
 * Builds the grid catalogues for warehouses, frequent concepts and the production masters on top
 * of CatalogoGrilla. Group and concept rows are numbered here: a counter starts from the larger of
 * the stored maximum and the maximum among the rows in memory, and goes up by one per new row. So
 * abra_grupos has to run before nuevo_grupo, and tipo before a concept is added, or the row gets
 * the wrong parent and number. The groups hang from the warehouse dataset as a detail, and
 * grabe_todo cleans them before the save.
 */
#include "stock/catalogosinventario.h"

#include "platform/clientdataset.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"

#include <algorithm>

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

// The highest number of the column among the rows in memory whose field holds the value.
int mayor_en_memoria(const ClientDataSet &ds, const QString &campo, const QVariant &valor, const QString &numero)
{
    const int c = ds.fieldIndex(campo), n = ds.fieldIndex(numero);
    // Zero is the answer when no row matches, so the caller's first new item becomes 1.
    int mayor = 0;
    // The two sides are compared as text, so a number 3 matches a field holding "3"; blanks are
    // not trimmed and do count.
    for (int r = 0; r < ds.recordCount(); ++r)
        if (ds.rowValue(r, c).toString() == valor.toString()) mayor = std::max(mayor, ds.rowValue(r, n).toInt());
    return mayor;
}
} // namespace

CatalogoBodegas::CatalogoBodegas(QObject *parent)
    : CatalogoGrilla(t("TBodegas"), t("SELECT * FROM BODEGA ORDER BY BODE_NOM"), t("BODEGA"), t("BODE_COD"),
                     {{t("BODE_ACTIVA"), t("S")},
                      {t("BODE_LOTES"), t("S")},
                      {t("BODE_FACTURA"), t("S")},
                      {t("BODE_AUTO"), t("N")},
                      {t("BODE_PREDET"), t("N")}},
                     parent)
{
    m_grupos = new ClientDataSet(&ds(), &fdm->Velmora);
    m_grupos->setObjectName(t("TBodegaGrupos"));
    m_grupos->setCommandText(t("SELECT * FROM BODEGA_GRUPOS ORDER BY BODE_COD, BODG_ITEM"));
    m_grupos->setUpdateTable(t("BODEGA_GRUPOS"));
    m_grupos->setIndexFields({t("BODE_COD"), t("BODG_ITEM")});
    ds().addDetail(m_grupos, {t("BODE_COD")}, {t("BODE_COD")});
    fdm->ConfigurarProviders(this);
    // Set after ConfigurarProviders, so these packet sizes stand whatever that call has chosen.
    m_grupos->setPacketRecords(-1);
    ds().setPacketRecords(-1);
    // The detail is opened from the master's own event, so a reopening after ordene brings the
    // groups back without a separate call.
    ds().afterOpen = [this](ClientDataSet &) { m_grupos->open(); };
}

void CatalogoBodegas::abra_grupos(const QString &bodega)
{
    m_bodega = bodega;
    // Cleared first: if the query fails, the counter must not keep the number of the warehouse
    // chosen before.
    m_item = 0;
    FbConnection::guarded([&] {
        m_item = fdm->Velmora.scalar(t("SELECT MAX(BODG_ITEM) FROM BODEGA_GRUPOS WHERE BODE_COD = ?"), {bodega}).toInt();
    });
    // Unsaved rows count too. With 4 as the highest stored item and 6 in memory, the counter is 6
    // and the next group gets 7; a warehouse without groups gives a null maximum, read as 0.
    m_item = std::max(m_item, mayor_en_memoria(*m_grupos, t("BODE_COD"), bodega, t("BODG_ITEM")));
}

void CatalogoBodegas::nuevo_grupo()
{
    // Without a chosen warehouse or an open detail the call does nothing and reports nothing.
    if (m_bodega.isEmpty() || !m_grupos->active()) return;
    if (!m_grupos->append()) return;
    m_grupos->setValue(t("BODE_COD"), m_bodega);
    // The counter goes up only once the append has been accepted, and it is not lowered when a row
    // is dropped later, so item numbers may have gaps.
    m_grupos->setValue(t("BODG_ITEM"), ++m_item);
    m_grupos->post();
}

bool CatalogoBodegas::grabe_todo()
{
    // The row being edited is posted first so that the loop sees its final values; if the post is
    // refused, nothing is dropped or written.
    if (!m_grupos->post()) return false;
    const int c = m_grupos->fieldIndex(t("BODG_GRUPO"));
    // Runs from the last row to the first because a removal shifts the rows behind it: with rows 0
    // to 4, removing 3 moves 4 into its place, and that one is already checked.
    for (int r = m_grupos->recordCount() - 1; r >= 0; --r) {
        // Untouched rows are skipped, so a stored row with an empty group is not deleted by a
        // save.
        if (m_grupos->rowStatus(r) == ClientDataSet::Unmodified) continue;
        if (m_grupos->rowValue(r, c).toString().trimmed().isEmpty()) {
            m_grupos->setRecNo(r);
            m_grupos->remove();
        }
    }
    return grabe();
}

CatalogoConceptos::CatalogoConceptos(QObject *parent)
    : CatalogoGrilla(t("TConceptosFrecuentes"), t("SELECT * FROM CONCEPTOS_FRECUENTES ORDER BY TIDO_COD, COFR_ITEM"),
                     t("CONCEPTOS_FRECUENTES"), t("COFR_DESC"), {}, parent)
{
    // Both fields are needed, since items are counted per type: types 1 and 2 can each have an
    // item 1.
    indice({t("TIDO_COD"), t("COFR_ITEM")});
    // The type and counter are read when the row is created, so a later call to tipo applies to
    // the next new row without setting this handler again.
    al_nuevo = [this](ClientDataSet &d) {
        d.setValue(t("TIDO_COD"), m_tipo);
        d.setValue(t("COFR_ITEM"), ++m_ultimo);
    };
}

void CatalogoConceptos::tipo(int tido)
{
    m_tipo = tido;
    m_ultimo = 0;
    FbConnection::guarded([&] {
        m_ultimo =
            fdm->Velmora.scalar(t("SELECT MAX(COFR_ITEM) FROM CONCEPTOS_FRECUENTES WHERE TIDO_COD = ?"), {tido}).toInt();
    });
    // Concepts typed for the type earlier in this window are not in the database yet.
    m_ultimo = std::max(m_ultimo, mayor_en_memoria(ds(), t("TIDO_COD"), tido, t("COFR_ITEM")));
}

const QList<MaestroProduccion> &MaestroProduccion::todos()
{
    // Built on the first call and kept until the program ends, so references to the list stay
    // valid. The operators give their own width margin, 135; the other rows leave it out and take
    // the default 125.
    static const QList<MaestroProduccion> m = {
        {t("Tfoperarios"), t("Operarios"), t("ENSAMBLE_OPERARIO"), t("ENOP_ID"), t("ENOP_NOMBRE"), t("Cód"), t("Nombre"),
         t("Operarios"), 135},
        {t("Tfmaquinas"), t("Máquinas"), t("ENSAMBLE_MAQUINA"), t("ENMA_ID"), t("ENMA_NOMBRE"), t("Cód."), t("Máquina"),
         t("Maquinas")},
        {t("Tfsupervisor"), t("Supervisores"), t("SUPERVISOR"), t("SUPE_ID"), t("SUPE_NOM"), t("Cód."), t("Nombre"),
         t("Supervisores")},
        {t("Tfturnos"), t("Turnos"), t("ENSAMBLE_TURNO"), t("ENSA_TURNO"), t("ENSA_NOMBRE"), t("Cód"), t("Nombre"), t("Turnos")},
    };
    return m;
}

void CatalogoBodegas::ordene(const QString &campo, bool descendente)
{
    ds().close();
    // A column name cannot be a bound parameter, so it passes through identifier before it joins
    // the statement.
    ds().setCommandText(QStringLiteral("SELECT * FROM BODEGA ORDER BY ") + FbConnection::identifier(campo) +
                        (descendente ? QStringLiteral(" DESC") : QString()));
}

CatalogoGrilla *MaestroProduccion::catalogo() const
{
    // Each call creates a new grid and passes no parent, so the caller has to take care of its
    // lifetime.
    return new CatalogoGrilla(clase, QStringLiteral("SELECT * FROM ") + tabla, tabla, codigo);
}
