/*
 * Shows an account's balances by third party in a grid over core.saldos, and keeps the core, the
 * grid and the period controls in step. A period change, a header click and the window's
 * activation all go through recalcule, which recomputes the data, binds the grid again and
 * restores the cursor. auxiliar moves the data set to the grid's row before the core hands over to
 * the ledger window. Keys pressed in the grid pass through the event filter to keyPressEvent.
 */
#include "accounting/ui/saldotercniif.h"

#include "accounting/dmcnt.h"
#include "accounting/ui/auxiliar.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "shell/ui/ventanas.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfsaldotercniif);

using namespace Ventanas;

namespace {
// In grid column order: a header click indexes this list, and the titles and the width of column 3
// (NOMBRE) in recalcule rely on the same positions.
const QStringList kCampos{QStringLiteral("CODIGO"),  QStringLiteral("DV"),      QStringLiteral("TIPOID"),
                          QStringLiteral("NOMBRE"),  QStringLiteral("INICIAL"), QStringLiteral("DEBITOS"),
                          QStringLiteral("CREDITOS"), QStringLiteral("FINAL")};
}

Tfsaldotercniif::Tfsaldotercniif(QWidget *parent) : QWidget(parent), core(this)
{
    setObjectName(QStringLiteral("Tfsaldotercniif"));
    setWindowTitle(QStringLiteral("Saldos por tercero en NIIF"));
    resize(830, 350);
    setProperty("tamano_fijo", true);
    // Opened before the header fields are built: they copy the account's code and name once, and
    // recalcule doesn't refresh them.
    core.abra();
    auto *cab = new QGridLayout;
    auto *codigo = new QLineEdit(core.cuenta);
    codigo->setReadOnly(true);
    auto *nombre = new QLineEdit(core.nombre_cuenta);
    nombre->setReadOnly(true);
    cab->addWidget(new QLabel(QStringLiteral("Cuenta:")), 0, 0);
    cab->addWidget(codigo, 0, 1);
    cab->addWidget(nombre, 0, 2);
    m_periodo = new ControlesPeriodo;
    cab->addWidget(m_periodo, 1, 1, 1, 2);
    connect(m_periodo, &ControlesPeriodo::cambiado, this, [this] { recalcule(QStringLiteral("CODIGO"), true); });

    m_grid = new DbGrid;
    m_grid->setObjectName(QStringLiteral("grilla"));
    estilo_grilla(m_grid);
    m_grid->installEventFilter(this);
    m_grid->setTituloImpresion(windowTitle());
    m_grid->setProperty("nombre_archivo", QStringLiteral("SaldoTercNIIF"));
    m_grid->setSortingEnabled(false);
    connect(m_grid, &QTableView::doubleClicked, this, &Tfsaldotercniif::auxiliar);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        // The clicked column names the order: column 4 recalculates by INICIAL. mantener_nit stays
        // false here, unlike on a period change.
        if (c >= 0 && c < kCampos.size()) recalcule(kCampos[c]);
    });

    QHBoxLayout *fila = nullptr;
    QFrame *panel = panel_botones(this, &fila);
    connect(boton(fila, QStringLiteral("F8:Auxiliar"), QStringLiteral("auxiliar")), &QPushButton::clicked, this,
            &Tfsaldotercniif::auxiliar);
    auto *filtros = new QCheckBox(QStringLiteral("Habilitar filtros"));
    filtros->setFocusPolicy(Qt::NoFocus);
    connect(filtros, &QCheckBox::toggled, m_grid, &DbGrid::setFiltrosVisibles);
    fila->addWidget(filtros);
    fila->addStretch();
    connect(boton(fila, QStringLiteral("Esc:Cancelar"), QStringLiteral("cancelar")), &QPushButton::clicked, this,
            [this] { cierre(this); });
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(cab);
    lay->addWidget(m_grid, 1);
    lay->addWidget(panel);
    // Comes last because recalcule uses both the grid and the period controls.
    recalcule();
}

void Tfsaldotercniif::recalcule(const QString &orden, bool mantener_nit)
{
    const int fila = m_grid->filaActual();
    // The data set's position is brought to the grid's row first, so the core starts from the row
    // the person is on. Without an active data set or a current row, it is left alone.
    if (fila >= 0 && core.saldos.active()) core.saldos.setRecNo(fila);
    core.recalcule(orden, mantener_nit);
    // The core may have moved to another record, so its position is read after the calculation and
    // used as the grid row, both counted from zero.
    const int actual = core.saldos.recNo();
    // The titles pair with kCampos by position, eight of each. Sums, the name's width and the
    // cursor are set after this call, on the newly bound data.
    m_grid->setDataSet(&core.saldos, kCampos,
                       {QStringLiteral("NIT"), QStringLiteral("DV"), QStringLiteral("T.ID"), QStringLiteral("Nombre"),
                        QStringLiteral("S. Inicial"), QStringLiteral("Débitos"), QStringLiteral("Créditos"),
                        QStringLiteral("S. Final")});
    m_grid->setSumas({QStringLiteral("INICIAL"), QStringLiteral("DEBITOS"), QStringLiteral("CREDITOS"), QStringLiteral("FINAL")});
    m_grid->setColumnWidth(3, 220);
    if (actual >= 0) m_grid->setCurrentIndex(m_grid->model()->index(actual, 0));
    m_periodo->muestre();
}

void Tfsaldotercniif::auxiliar()
{
    const int fila = m_grid->filaActual();
    // Must precede entregue_auxiliar, which works from the core and knows nothing of the grid's
    // cursor.
    if (fila >= 0) core.saldos.setRecNo(fila);
    // When the core has nothing to hand over, no ledger is opened.
    if (!core.entregue_auxiliar()) return;
    Apertura a;
    a.dueno = this;
    abra(QStringLiteral("Tfauxiliartercniif"), this, a);
}

bool Tfsaldotercniif::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_grid && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Alt must be the sole modifier: Alt+Shift+Left stays with the grid.
        const bool alt = k->modifiers() == Qt::AltModifier && (k->key() == Qt::Key_Left || k->key() == Qt::Key_Right);
        // These keys are taken whatever their modifiers. Ctrl+Enter, for one, goes to
        // keyPressEvent, which leaves it to QWidget, and the grid doesn't act on it.
        if (alt || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape ||
            k->key() == Qt::Key_F8) {
            keyPressEvent(k);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void Tfsaldotercniif::keyPressEvent(QKeyEvent *e)
{
    if (e->modifiers() == Qt::AltModifier && e->key() == Qt::Key_Left) return m_periodo->anterior();
    if (e->modifiers() == Qt::AltModifier && e->key() == Qt::Key_Right) return m_periodo->siguiente();
    if (!sin_modificadores(e->modifiers())) return QWidget::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // While the filters are visible Enter is consumed without opening the ledger; F8 still
        // opens it.
        if (!m_grid->filtrosVisibles()) auxiliar();
        return;
    case Qt::Key_F8: auxiliar(); return;
    case Qt::Key_Escape: cierre(this); return;
    default: QWidget::keyPressEvent(e);
    }
}

void Tfsaldotercniif::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    // ActivationChange also comes when the window loses activation, hence the second test. Coming
    // back, for instance from the ledger, recalculates in CODIGO order and asks to keep the third
    // party, so an order chosen by a header click is not kept.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) recalcule(QStringLiteral("CODIGO"), true);
}
