/*
 * Lists the inventory interfaces and starts what can be done with one: delete, modify, create, or
 * copy to another prefix. The rows come from core.lista, and an action on a row first moves that
 * dataset to the grid's current row, because core and the other windows work from the dataset's
 * record. Whenever the window becomes active the list is read again, which shows what the forms
 * opened from here have saved. Copying takes two steps: copiar opens a small panel and copie does
 * the work.
 */
#include "accounting/ui/interfaces.h"

#include "accounting/dmcnt.h"
#include "platform/datasetmodel.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/comunes.h"
#include "shell/ui/ventanas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfinterfaces);

Tfinterfaces::Tfinterfaces(QWidget *parent) : QWidget(parent), core(this)
{
    setObjectName(QStringLiteral("Tfinterfaces"));
    setWindowTitle(QStringLiteral("Interfaces inventario"));
    resize(601, 306);
    // Opens at its own size, centred in the main window.
    setProperty("tamano_fijo", true);
    m_grid = new DbGrid;
    m_grid->setObjectName(QStringLiteral("grilla"));
    m_grid->setTituloImpresion(windowTitle());
    m_grid->setProperty("nombre_archivo", QStringLiteral("InterfInv"));
    // Falls back to 2000 when there is no data module or its value is zero or negative.
    m_grid->setTiempoBusqueda(fdm && fdm->duracion_busqueda > 0 ? fdm->duracion_busqueda : 2000);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    // The grid normally has the focus and would receive the function keys first, so eventFilter
    // takes them from it.
    m_grid->installEventFilter(this);
    connect(m_grid, &QTableView::doubleClicked, this, &Tfinterfaces::modificar);

    m_copia = new QFrame;
    m_copia->setFrameShape(QFrame::StyledPanel);
    m_prefijo = new QComboBox;
    auto *bCopiar = new QPushButton(QStringLiteral("F2:Copiar"));
    auto *bSalirCopia = new QPushButton(QStringLiteral("Esc:Salir"));
    auto *cl = new QHBoxLayout(m_copia);
    cl->addWidget(new QLabel(QStringLiteral("Nuevo prefijo:")));
    cl->addWidget(m_prefijo, 1);
    cl->addWidget(bCopiar);
    cl->addWidget(bSalirCopia);
    m_copia->hide();
    connect(bCopiar, &QPushButton::clicked, this, &Tfinterfaces::copie);
    connect(bSalirCopia, &QPushButton::clicked, m_copia, &QWidget::hide);

    auto *botones = new QHBoxLayout;
    // Pairs each caption with its slot, so a button and its action are added in one place; the key
    // itself is handled in keyPressEvent.
    const std::pair<const char *, void (Tfinterfaces::*)()> bs[] = {{"F3:Eliminar", &Tfinterfaces::eliminar},
                                                                    {"F4:Modificar", &Tfinterfaces::modificar},
                                                                    {"F5:Nuevo", &Tfinterfaces::nuevo},
                                                                    {"F8:Copiar", &Tfinterfaces::copiar}};
    for (const auto &[t, f] : bs) {
        auto *b = new QPushButton(QString::fromUtf8(t));
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, f);
        botones->addWidget(b);
    }
    auto *bSalir = new QPushButton(QStringLiteral("Esc:Salir"));
    bSalir->setFocusPolicy(Qt::NoFocus);
    connect(bSalir, &QPushButton::clicked, this, [this] {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) sub->close();
        else close();
    });
    botones->addWidget(bSalir);
    botones->addStretch();
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    auto *filtros = new QCheckBox(QStringLiteral("Activar filtros"));
    filtros->setObjectName(QStringLiteral("filtros"));
    filtros->setFocusPolicy(Qt::NoFocus);
    connect(filtros, &QCheckBox::toggled, m_grid, &DbGrid::setFiltrosVisibles);
    lay->addWidget(filtros);
    lay->addWidget(m_grid, 1);
    lay->addWidget(m_copia);
    lay->addLayout(botones);
    core.recargue();
    m_grid->setDataSet(&core.lista,
                       {QStringLiteral("TIDO_NOMLARGO"), QStringLiteral("PREF_PRE"), QStringLiteral("ININ_NOMBRE"),
                        QStringLiteral("TICO_COD"), QStringLiteral("PRCO_PREF"), QStringLiteral("ININ_CONFIRMAR")},
                       {QStringLiteral("Documento"), QStringLiteral("Prefijo"), QStringLiteral("Interfaz"),
                        QStringLiteral("Tipo Conta"), QStringLiteral("Pref Conta"), QStringLiteral("Conf.")});
    auto *casillas = new ModeloGrilla(m_grid->dataSetModel(), this);
    casillas->columnas_casilla({QStringLiteral("ININ_CONFIRMAR")}, false);
    m_grid->setVista(casillas);
    m_grid->setColumnWidth(0, 180);
    m_grid->setColumnWidth(2, 180);
    sincronice();
}

// The record number is read before the refresh, which may move the cursor, and the selection is
// then put back on that record. It goes through indiceDatos because the filtered view's rows need
// not match the dataset's. An empty list has no row to select.
void Tfinterfaces::sincronice()
{
    const int fila = core.lista.recNo();
    m_grid->refresque();
    if (!core.lista.isEmpty()) m_grid->setCurrentIndex(m_grid->indiceDatos(fila));
}

// ActivationChange arrives on losing activation as well as on gaining it; isActiveWindow keeps the
// reload to the second case.
void Tfinterfaces::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        core.recargue();
        sincronice();
    }
}

void Tfinterfaces::eliminar()
{
    const int r = m_grid->filaActual();
    if (r >= 0) core.lista.setRecNo(r);
    if (core.elimine()) sincronice();
}

// The chosen id travels to the modify window in fdm->id_interfaz, so it must be set before the
// window is opened. If the window does not open, the id is cleared so that it does not linger for
// a later one.
void Tfinterfaces::modificar()
{
    const int r = m_grid->filaActual();
    if (r < 0) return;
    core.lista.setRecNo(r);
    fdm->id_interfaz = core.lista.value(QStringLiteral("ININ_ID")).toString();
    if (!Ventanas::abra(QStringLiteral("Tfmodinterfaz"), this)) fdm->id_interfaz.clear();
}

void Tfinterfaces::nuevo()
{
    Ventanas::abra(QStringLiteral("Tfnvainterfaz"), this);
}

// Opens the copy panel without copying anything. The record is set first because prefijos_copia
// takes no argument and relies on core's own state.
void Tfinterfaces::copiar()
{
    const int r = m_grid->filaActual();
    if (r < 0) return;
    core.lista.setRecNo(r);
    m_prefijo->clear();
    m_prefijo->addItems(core.prefijos_copia());
    m_copia->show();
    m_prefijo->setFocus();
}

// Does the copy that copiar prepared, using the id of the dataset's current record and the prefix
// picked in the panel. With no prefix available or an empty list it just hides the panel. The list
// is reloaded after a successful copy; a failed one leaves it as it was.
void Tfinterfaces::copie()
{
    m_copia->hide();
    if (m_prefijo->currentText().isEmpty() || core.lista.isEmpty()) return;
    if (Tinterfaces::copie(core.lista.value(QStringLiteral("ININ_ID")).toInt(), m_prefijo->currentText())) {
        core.recargue();
        sincronice();
    }
    m_grid->setFocus();
}

// Sends the window's own keys to keyPressEvent and reports them as handled, so the grid does not
// act on them too. Other keys, such as the arrows, stay with the grid.
bool Tfinterfaces::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_grid && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        switch (k->key()) {
        case Qt::Key_F2: case Qt::Key_F3: case Qt::Key_F4: case Qt::Key_F5: case Qt::Key_F8: case Qt::Key_Escape:
            keyPressEvent(k);
            return true;
        default: break;
        }
    }
    return QWidget::eventFilter(o, e);
}

void Tfinterfaces::keyPressEvent(QKeyEvent *e)
{
    if (e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier)) return;
    switch (e->key()) {
    case Qt::Key_F3: eliminar(); return;
    case Qt::Key_F4: modificar(); return;
    case Qt::Key_F5: nuevo(); return;
    case Qt::Key_F8: copiar(); return;
    // F2 has a meaning just while the copy panel is open.
    case Qt::Key_F2: if (m_copia->isVisible()) copie(); return;
    // Escape works in layers: the first press hides an open copy panel, and the next one closes
    // the window, through its MDI frame if it has one.
    case Qt::Key_Escape:
        if (m_copia->isVisible()) m_copia->hide();
        else if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) sub->close();
        else close();
        return;
    default: QWidget::keyPressEvent(e);
    }
}
