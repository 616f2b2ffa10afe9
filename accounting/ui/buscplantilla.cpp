/*
 * Searches a list by four filters and hands the chosen row to the rules object core. buscar passes
 * the filters to core.busque and shows core.lista through a table model; seleccionar moves
 * core.lista to the current row, lets core take it and closes the window. The constructor already
 * runs one search, so a caller that sets the type afterwards has to call buscar again to see its
 * effect.
 */
#include "accounting/ui/buscplantilla.h"

#include "platform/campodigitado.h"
#include "platform/datasetmodel.h"
#include "platform/dberror.h"
#include "shell/dm.h"
#include "platform/windowregistry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// Other windows name this class only as a string given to Ventanas::abra, so renaming it means
// changing those strings too.
VELMORA_REGISTER_WINDOW(Tfbuscplantilla);

Tfbuscplantilla::Tfbuscplantilla(QWidget *parent) : QDialog(parent), core(this)
{
    setObjectName(QStringLiteral("Tfbuscplantilla"));
    setWindowTitle(QStringLiteral("Búsqueda de plantillas"));
    resize(553, 351);
    m_tipo = new QComboBox;
    // The label is what the user sees and the code is the item data. tipo and setTipo work on the
    // data, so a label can change without touching the search.
    for (const auto &t : core.tipos) m_tipo->addItem(t.second, t.first);
    m_prefijo = new QLineEdit;
    m_concepto = new QLineEdit;
    m_referencia = new QLineEdit;
    vigile_texto(m_prefijo, QStringLiteral("Prefijo"));
    vigile_texto(m_concepto, QStringLiteral("Concepto"));
    vigile_texto(m_referencia, QStringLiteral("Referencia"));
    auto *filtros = new QGridLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Tipo:")), 0, 0);
    filtros->addWidget(m_tipo, 0, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Prefijo:")), 0, 2);
    filtros->addWidget(m_prefijo, 0, 3);
    filtros->addWidget(new QLabel(QStringLiteral("Concepto:")), 1, 0);
    filtros->addWidget(m_concepto, 1, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Referencia:")), 1, 2);
    filtros->addWidget(m_referencia, 1, 3);
    // The model works straight on core.lista. Its columns are set in buscar, after a search has
    // succeeded.
    m_model = new DataSetModel(&core.lista, this);
    m_grid = new QTableView;
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->setAlternatingRowColors(true);
    m_grid->setStyleSheet(QStringLiteral("QTableView { alternate-background-color: silver; } "
                                         "QTableView::item:selected { background: grey; color: white; } "
                                         "QTableView:focus::item:selected { background: blue; color: yellow; }"));
    m_grid->installEventFilter(this);
    connect(m_grid, &QTableView::doubleClicked, this, &Tfbuscplantilla::seleccionar);
    auto *bBuscar = new QPushButton(QStringLiteral("Buscar"));
    auto *bSel = new QPushButton(QStringLiteral("Seleccionar"));
    auto *bSalir = new QPushButton(QStringLiteral("Esc:Salir"));
    auto *botones = new QHBoxLayout;
    for (QPushButton *b : {bBuscar, bSel, bSalir}) {
        // A focused auto-default button would take Enter as its own click. With this off, Enter
        // goes on to the dialog and chooses the current row.
        b->setAutoDefault(false);
        botones->addWidget(b);
    }
    connect(bBuscar, &QPushButton::clicked, this, &Tfbuscplantilla::buscar);
    connect(bSel, &QPushButton::clicked, this, &Tfbuscplantilla::seleccionar);
    connect(bSalir, &QPushButton::clicked, this, &QDialog::reject);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(filtros);
    lay->addWidget(m_grid, 1);
    lay->addLayout(botones);
    buscar();
}

QString Tfbuscplantilla::tipo() const
{
    return m_tipo->currentData().toString();
}

void Tfbuscplantilla::setTipo(const QString &t)
{
    // findData gives -1 for a type that is not in the list, and the current type then stays.
    // Nothing is searched here.
    const int i = m_tipo->findData(t);
    if (i >= 0) m_tipo->setCurrentIndex(i);
}

void Tfbuscplantilla::buscar()
{
    // When the guarded search fails, the columns, the current row and the focus stay as they were.
    if (!FbConnection::guarded([&] {
        core.busque(tipo(), m_prefijo->text(), m_concepto->text(), m_referencia->text());
    }))
        return;
    m_model->setColumns({QStringLiteral("TICO_COD"), QStringLiteral("PRCO_PREF"), QStringLiteral("PLAN_CONCEPTO"),
                         QStringLiteral("PLAN_REFER")},
                        {QStringLiteral("Tipo"), QStringLiteral("Prefijo"), QStringLiteral("Concepto"), QStringLiteral("Ref.")});
    m_grid->setColumnWidth(2, 280);
    if (!core.lista.isEmpty()) m_grid->setCurrentIndex(m_model->index(0, 0));
    m_grid->setFocus();
}

void Tfbuscplantilla::seleccionar()
{
    // Grid rows and record numbers both start at 0, so row 0 is record 0. With no current row the
    // index gives -1 and the list is not moved.
    const int r = m_grid->currentIndex().row();
    if (r >= 0) core.lista.setRecNo(r);
    core.seleccione();
    // Inside an MDI area the parent is the frame, which has to close as well; as a plain dialog
    // the cast gives null and accept alone ends it.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) sub->close();
    accept();
}

bool Tfbuscplantilla::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_grid && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape) {
            // Returning true afterwards keeps the table from handling the same key a second time.
            keyPressEvent(k);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void Tfbuscplantilla::keyPressEvent(QKeyEvent *e)
{
    // Has to come before the modifier test below, which drops any other combination with Alt, Ctrl
    // or Shift.
    if (e->key() == Qt::Key_F12 && e->modifiers() == Qt::ShiftModifier) {
        m_tipo->setFocus();
        return;
    }
    if (e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier)) return;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: seleccionar(); return;
    case Qt::Key_Escape: reject(); return;
    default: QDialog::keyPressEvent(e);
    }
}
