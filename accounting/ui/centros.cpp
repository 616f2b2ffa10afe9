/*
 * Edits projects and cost centres in two grids over the data sets of core, and also serves as a
 * picker of centres. The mode is taken once, in the constructor, from fdm->seleccion_modal, so a
 * caller sets that flag before the window is created. A pick goes through core.seleccione and
 * callers read it from fdmcnt; grabar saves both lists through core, and the Escape key discards
 * the changes.
 */
#include "accounting/ui/centros.h"

#include "accounting/dmcnt.h"
#include "platform/datasetmodel.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfcentros);

Tfcentros::Tfcentros(QWidget *parent) : QDialog(parent), core(this)
{
    setObjectName(QStringLiteral("Tfcentros"));
    setWindowTitle(QStringLiteral("Registro de centros de costo"));
    resize(382, 312);
    // The flag is taken and cleared at once, so a window of this class opened later does not
    // become a modal picker by accident.
    seleccion_modal = fdm->seleccion_modal;
    fdm->seleccion_modal = false;
    core.abra();
    m_modProyectos = new DataSetModel(&core.proyectos, this);
    m_modProyectos->setColumns({QStringLiteral("PROY_COD"), QStringLiteral("PROY_NOM")},
                               {QStringLiteral("Código"), QStringLiteral("Nombre")});
    m_modProyectos->setEditable(true);
    m_modCentros = new DataSetModel(&core.centros, this);
    m_modCentros->setColumns({QStringLiteral("PROY_COD"), QStringLiteral("CENT_COD"), QStringLiteral("CENT_NOM"),
                              QStringLiteral("SUCU_ID")},
                             {QStringLiteral("Proyecto"), QStringLiteral("Código"), QStringLiteral("Nombre"),
                              QStringLiteral("Agencia")});
    m_modCentros->setEditable(true);
    auto grid = [](DataSetModel *m) {
        auto *g = new QTableView;
        g->setModel(m);
        g->verticalHeader()->hide();
        g->verticalHeader()->setDefaultSectionSize(20);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->horizontalHeader()->setStretchLastSection(true);
        return g;
    };
    m_gridProyectos = grid(m_modProyectos);
    m_gridCentros = grid(m_modCentros);
    auto *gp = new QGroupBox(QStringLiteral("Proyectos"));
    (new QVBoxLayout(gp))->addWidget(m_gridProyectos);
    auto *gc = new QGroupBox(QStringLiteral("Centros de costo"));
    (new QVBoxLayout(gc))->addWidget(m_gridCentros);
    auto *bSel = new QPushButton(QStringLiteral("Selecciona"));
    auto *bGrabar = new QPushButton(QStringLiteral("F2:Modificar"));
    auto *bSalir = new QPushButton(QStringLiteral("Esc:Salir"));
    auto *botones = new QHBoxLayout;
    for (QPushButton *b : {bSel, bGrabar, bSalir}) {
        b->setAutoDefault(false);
        // A click on a button leaves the focus in the grid, so the F12 switch still knows which
        // grid the user was in.
        b->setFocusPolicy(Qt::NoFocus);
        botones->addWidget(b);
    }
    connect(bSel, &QPushButton::clicked, this, &Tfcentros::selecciona);
    connect(bGrabar, &QPushButton::clicked, this, &Tfcentros::grabar);
    connect(bSalir, &QPushButton::clicked, this, &QDialog::reject);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addWidget(gp, 1);
    lay->addWidget(gc, 2);
    lay->addLayout(botones);
    // Column 1 is the centre code; column 0 repeats the project code.
    if (!core.centros.isEmpty()) m_gridCentros->setCurrentIndex(m_modCentros->index(0, 1));
}

void Tfcentros::selecciona()
{
    const int r = m_gridCentros->currentIndex().row();
    if (r >= 0) core.centros.setRecNo(r);
    // A refused selection leaves the window open for another try.
    if (!core.seleccione()) return;
    // A modal picker has to end with Accepted. Otherwise the MDI frame is closed, or the dialog
    // itself when it has no such frame.
    if (seleccion_modal) {
        accept();
        return;
    }
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) sub->close();
    else close();
}

void Tfcentros::grabar()
{
    core.grabe();
    // As a plain dialog this ends with Rejected, so a caller that looks at the result does not
    // take a save for a pick.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) sub->close();
    else done(QDialog::Rejected);
}

void Tfcentros::changeEvent(QEvent *e)
{
    QDialog::changeEvent(e);
    // Each activation drops the earlier pick. Leaving without choosing then gives the caller empty
    // values and not the last centre picked elsewhere.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        fdmcnt->centro_elegido.clear();
        fdmcnt->proyecto_elegido.clear();
    }
}

void Tfcentros::keyPressEvent(QKeyEvent *e)
{
    if (e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier)) return;
    switch (e->key()) {
    case Qt::Key_F2: grabar(); return;
    // With the focus in the projects grid this goes to the centres; from anywhere else it goes to
    // the projects.
    case Qt::Key_F12:
        (m_gridProyectos->hasFocus() ? m_gridCentros : m_gridProyectos)->setFocus();
        return;
    case Qt::Key_Escape:
        // The pending changes are dropped before the dialog ends.
        core.descarte();
        reject();
        return;
    default: QDialog::keyPressEvent(e);
    }
}
