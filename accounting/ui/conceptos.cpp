/*
 * Edits a two-column list in a grid and lets the user pick one of its rows. Posting a line, saving
 * and selecting are decided by core, and each can be refused; cierre closes the window only after
 * a successful save or selection, or when the user leaves, in which case the pending updates are
 * cancelled. The grid passes its command keys to the dialog through the event filter.
 */
#include "accounting/ui/conceptos.h"

#include "platform/modelolineas.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfconceptos);

Tfconceptos::Tfconceptos(QWidget *parent) : QDialog(parent), core(this)
{
    setObjectName(QStringLiteral("Tfconceptos"));
    setWindowTitle(QStringLiteral("Conceptos"));
    resize(270, 201);
    // Cleared before core.abra, so the list is opened with this shared switch off.
    fdm->modo_mantenimiento = false;
    core.abra();
    m_model = new ModeloLineas(&core.lista, this);
    m_model->setColumns({QStringLiteral("CONC_COD"), QStringLiteral("CONC_NOMBRE")},
                        {QStringLiteral("Código"), QStringLiteral("Descripción")});
    // The model posts a line through this hook; false means that core refused it.
    m_model->poste = [this] { return core.poste(); };
    m_grid = new QTableView;
    m_grid->setModel(m_model);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->installEventFilter(this);
    auto *bNuevo = new QPushButton(QStringLiteral("+"));
    auto *bSel = new QPushButton(QStringLiteral("Seleccionar"));
    auto *bGrabar = new QPushButton(QStringLiteral("F2: Grabar"));
    auto *bSalir = new QPushButton(QStringLiteral("Esc:Salir"));
    auto *botones = new QHBoxLayout;
    for (QPushButton *b : {bNuevo, bSel, bGrabar, bSalir}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        botones->addWidget(b);
    }
    connect(bNuevo, &QPushButton::clicked, this, [this] {
        // The line in edit has to be accepted before another is appended; a refused one stays as
        // it is.
        if (!core.poste()) return;
        core.lista.append();
        // The model must learn of the appended record before the cursor can go to it. With 5 rows
        // after the reset, the new one is row 4.
        m_model->reset();
        m_grid->setCurrentIndex(m_model->index(m_model->rowCount() - 1, 0));
    });
    connect(bSel, &QPushButton::clicked, this, &Tfconceptos::seleccionar);
    connect(bGrabar, &QPushButton::clicked, this, &Tfconceptos::grabar);
    connect(bSalir, &QPushButton::clicked, this, [this] { cierre(QDialog::Rejected); });
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addWidget(m_grid, 1);
    lay->addLayout(botones);
}

void Tfconceptos::cierre(int r)
{
    // Must come before the window closes. Any result but Accepted throws away the changes not yet
    // saved.
    if (r != QDialog::Accepted) core.lista.cancelUpdates();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) sub->close();
    else done(r);
}

void Tfconceptos::seleccionar()
{
    const int r = m_grid->currentIndex().row();
    // The list moves only in Browse state, so a line still in edit is not left behind by the move.
    // The upper bound keeps out a row that has no record: with 5 records, row 5 is skipped.
    if (r >= 0 && r < core.lista.recordCount() && core.lista.state() == ClientDataSet::Browse) core.lista.setRecNo(r);
    if (core.seleccione()) cierre(QDialog::Accepted);
}

void Tfconceptos::grabar()
{
    if (core.grabe()) cierre(QDialog::Accepted);
}

bool Tfconceptos::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_grid && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // These keys must reach the dialog before the table, which has its own use for some of
        // them, such as F2 to open a cell editor.
        if (k->key() == Qt::Key_F2 || k->key() == Qt::Key_Escape || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            keyPressEvent(k);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void Tfconceptos::keyPressEvent(QKeyEvent *e)
{
    if (e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier)) return;
    switch (e->key()) {
    case Qt::Key_F2: grabar(); return;
    case Qt::Key_Escape: cierre(QDialog::Rejected); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: seleccionar(); return;
    default: QDialog::keyPressEvent(e);
    }
}
