/*
 * Edits the frequent concepts of one inventory document type at a time, on a dataset that can hold
 * rows of several types. Choosing a type runs elija_tipo(), which settles the row being edited,
 * gives the catalog the new type and resets the model. That reset triggers filtre(), which hides
 * the rows of other types in the grid. Hiding belongs to the view and not to the data, so it is
 * worked out again after each reset or layout change.
 */
#include "stock/ui/concfrec.h"
#include "shell/listas.h"

#include "shell/ui/comunes.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"
#include "shell/ui/ventanaconsulta.h"
#include "stock/catalogosinventario.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Ventanas;

VELMORA_REGISTER_WINDOW(TFConcfrec);

TFConcfrec::TFConcfrec(QWidget *parent)
    : VentanaCatalogo(new CatalogoConceptos, {"COFR_DESC"}, {"Descripcion"}, parent)
{
    m_conceptos = static_cast<CatalogoConceptos *>(m_core);
    setObjectName(QStringLiteral("TFConcfrec"));
    setWindowTitle(QStringLiteral("Conceptos frecuentes"));

    auto *arriba = new QHBoxLayout;
    arriba->setContentsMargins(6, 6, 6, 6);
    m_documento = new QComboBox(this);
    m_documento->setObjectName(QStringLiteral("Documento"));
    auto *etiqueta = new QLabel(QStringLiteral("Documento:"), this);
    etiqueta->setBuddy(m_documento);
    arriba->addWidget(etiqueta);
    arriba->addWidget(m_documento, 1);
    static_cast<QVBoxLayout *>(layout())->insertLayout(0, arriba);
    FbConnection::guarded([&] {
        for (const ParCodigo &t : Listas::tipos_documento_inventario()) m_documento->addItem(t.nombre, t.codigo);
    });
    // Connected after the combo is filled, because adding the first item already moves the index
    // from -1 to 0. The first load is the explicit call below, made once the modelReset connection
    // exists so that its reset is filtered too.
    connect(m_documento, &QComboBox::currentIndexChanged, this, &TFConcfrec::elija_tipo);
    connect(m_modelo, &QAbstractItemModel::modelReset, this, &TFConcfrec::filtre);
    connect(m_grilla->model(), &QAbstractItemModel::layoutChanged, this, &TFConcfrec::filtre);
    elija_tipo(m_documento->currentIndex());

    connect(boton(fila(), QStringLiteral("F2: Grabar"), QStringLiteral("Grabar")), &QPushButton::clicked, this,
            &VentanaCatalogo::Grabar);
    fila()->addStretch();
    connect(boton(fila(), QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this,
            &VentanaCatalogo::Salir);
    m_grilla->horizontalHeader()->setStretchLastSection(true);
    VentanaConsulta::archivo_exportacion(m_grilla, QStringLiteral("Consecut"));
    setFixedSize(350, 287);
    setProperty("tamano_fijo", true);
}

void TFConcfrec::elija_tipo(int indice)
{
    // The row in progress is posted and the discard done while the catalog still has the old type;
    // only then does the type change.
    m_core->ds().post();
    m_core->descarte_sin_clave();
    // An index of -1, as in an empty combo, selects type 0.
    m_conceptos->tipo(indice < 0 ? 0 : m_documento->itemData(indice).toInt());
    m_modelo->reset();
}

// Only the concepts of the chosen type are shown.
void TFConcfrec::filtre()
{
    const ClientDataSet &ds = m_core->ds();
    const int c = ds.fieldIndex(QStringLiteral("TIDO_COD"));
    const int tipo = m_conceptos->tipo();
    int visible = -1;
    // Shown rows in the grid's order, each judged by its dataset row.
    for (int v = 0; v < m_grilla->model()->rowCount(); ++v) {
        const int r = m_grilla->filaDatos(m_grilla->model()->index(v, 0));
        const bool oculta = ds.rowValue(r, c).toInt() != tipo;
        m_grilla->setRowHidden(v, oculta);
        // Keeps the first visible row unless the dataset's current record is visible too. If grid
        // rows 2, 5 and 7 match and the current record is at 5, the result is 5; if that record is
        // hidden, it stays 2.
        if (!oculta && (visible < 0 || r == ds.recNo())) visible = v;
    }
    // With no current cell the row is -1, which is taken as row 0. The cursor moves only when its
    // row has been hidden, and NoUpdate leaves the selection as it was.
    if (visible >= 0 && m_grilla->isRowHidden(std::max(0, m_grilla->currentIndex().row())))
        m_grilla->selectionModel()->setCurrentIndex(m_grilla->model()->index(visible, 0), QItemSelectionModel::NoUpdate);
}

void TFConcfrec::keyPressEvent(QKeyEvent *e)
{
    // Enter moves on to the next control (the grid keeps its own Enter for its cells).
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && sin_modificadores(e->modifiers())) {
        focusNextChild();
        return;
    }
    if (e->key() == Qt::Key_F12 && e->modifiers() == Qt::ShiftModifier) {
        m_documento->setFocus();
        return;
    }
    VentanaCatalogo::keyPressEvent(e);
}
