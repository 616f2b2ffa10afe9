/*
 * Shows the chart of accounts in a searchable grid and starts every action on the current account.
 * The constructor takes its mode from flags in the shared module, builds the widgets, opens the
 * core's list and then binds the grid to it. Searches go through buscar(), which refills
 * core.lista, and sincronice() brings the grid cursor back in step with the dataset. Actions run
 * the other way: they copy the grid row into the dataset first and then let the core, or a window
 * opened by name, work on that record. Keys reach keyPressEvent() from the dialog itself or,
 * through the event filter, from the grid.
 */
#include "accounting/ui/listacuentas.h"

#include "accounting/dmcnt.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/comunes.h"
#include "shell/ui/ventanas.h"

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The NIIF chart's rows: a class (one-character code) bold at 10 points, a group (two) bold at
// 9, every longer code regular at 8.
class VistaCuentasNiif : public ModeloGrilla
{
public:
    using ModeloGrilla::ModeloGrilla;
    // The font depends on column 0 of the row, not on the cell asked for, so a whole row shares
    // one style. "11" has two characters and comes out bold at 9; "1105" has four and comes out
    // regular at 8.
    QVariant data(const QModelIndex &i, int role) const override
    {
        if (role != Qt::FontRole) return ModeloGrilla::data(i, role);
        const int largo = int(index(i.row(), 0).data(Qt::DisplayRole).toString().trimmed().size());
        QFont f;
        f.setPointSize(largo == 1 ? 10 : largo == 2 ? 9 : 8);
        f.setBold(largo <= 2);
        return f;
    }
};
} // namespace

// The request flags live in the shared module, so they are copied into this window and cleared at
// once; left set, the next list opened would also turn into a picker. The maintenance flag is read
// for the NIIF chart alone, and the local list keeps the false it starts with.
Tflistacuentas::Tflistacuentas(bool niif, QWidget *parent) : QDialog(parent), core(niif, this)
{
    seleccion_modal = fdm->seleccion_modal;
    fdm->seleccion_modal = false;
    if (niif) {
        modo_mantenimiento = fdm->modo_mantenimiento;
        fdm->modo_mantenimiento = false;
    }
    m_texto = new QLineEdit;
    m_codigo = new QRadioButton(niif ? QStringLiteral("Có&digo") : QStringLiteral("&Código"));
    m_nombre = new QRadioButton(niif ? QStringLiteral("No&mbre") : QStringLiteral("&Nombre"));
    m_codigo->setChecked(true);
    m_cualquiera = new QCheckBox(QStringLiteral("Buscar e&n cualquier posición"));
    m_cualquiera->setChecked(true);
    auto *bBuscar = new QPushButton(QStringLiteral("Buscar"));
    auto *en = new QGroupBox(QStringLiteral("Buscar en:"));
    auto *enl = new QHBoxLayout(en);
    enl->addWidget(m_codigo);
    enl->addWidget(m_nombre);
    auto *busq = new QHBoxLayout;
    busq->addWidget(new QLabel(QStringLiteral("Buscar:")));
    busq->addWidget(m_texto, 1);
    busq->addWidget(en);
    busq->addWidget(m_cualquiera);
    if (niif) {
        m_inactivas = new QCheckBox(QStringLiteral("Mostrar inactivas"));
        busq->addWidget(m_inactivas);
        // Bound to clicked, which a setChecked() from code does not emit, so the search runs again
        // only when the user changes the box.
        connect(m_inactivas, &QCheckBox::clicked, this, &Tflistacuentas::buscar);
    }
    busq->addWidget(bBuscar);
    auto *filtros = new QCheckBox(QStringLiteral("Habilitar filtros"));
    filtros->setObjectName(QStringLiteral("filtros"));

    // The shared grid: its popup menu (copy, print, save the selection) and its filter row.
    m_grid = new DbGrid;
    m_grid->setObjectName(QStringLiteral("grilla"));
    m_grid->setTituloImpresion(niif ? QStringLiteral("Mantenimiento de cuentas NIIF") : QStringLiteral("Mantenimiento de cuentas"));
    m_grid->setProperty("nombre_archivo", niif ? QStringLiteral("Cuentasniif") : QStringLiteral("Cuentas"));
    m_grid->setSortingEnabled(false);
    connect(filtros, &QCheckBox::toggled, m_grid, &DbGrid::setFiltrosVisibles);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->setAlternatingRowColors(true);
    // The grid usually holds the keyboard, so its keys have to be seen here before the view uses
    // them for itself.
    m_grid->installEventFilter(this);
    connect(m_grid, &QTableView::doubleClicked, this, [this] {
        if (modo_mantenimiento) modificar();
        else seleccionar();
    });

    m_eliminar = new QPushButton(QStringLiteral("F3:Eliminar"));
    m_modificar = new QPushButton(QStringLiteral("F4:Modificar"));
    m_nueva = new QPushButton(QStringLiteral("F5: Nueva"));
    m_seleccionar = new QPushButton(QStringLiteral("Seleccionar"));
    auto *bSalir = new QPushButton(QStringLiteral("Esc:Salir"));
    auto *botones = new QHBoxLayout;
    // Without focus the buttons leave the keyboard in the grid when clicked, and without
    // autoDefault none of them becomes the dialog's Enter button, which keyPressEvent() decides on
    // its own.
    for (QPushButton *b : {m_eliminar, m_modificar, m_nueva, m_seleccionar, bSalir}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        botones->addWidget(b);
    }
    if (niif) {
        // The NIIF chart opens the balances by third party and the ledger of the account.
        for (auto [texto, ventana] : {std::pair{QStringLiteral("F7:Saldos"), QStringLiteral("Tfsaldotercniif")},
                                      std::pair{QStringLiteral("F8:Movto."), QStringLiteral("Tfauxiliarniif")}}) {
            auto *b = new QPushButton(texto);
            b->setObjectName(ventana);
            b->setAutoDefault(false);
            b->setFocusPolicy(Qt::NoFocus);
            botones->addWidget(b);
            // The init capture copies the window name into the lambda; the structured binding
            // itself ends with each turn of the loop.
            connect(b, &QPushButton::clicked, this, [this, v = ventana] { consulte(v); });
        }
        auto *b = new QPushButton(QStringLiteral("F11:Norma"));
        b->setObjectName(QStringLiteral("Tfnormacuenta"));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        botones->addWidget(b);
        connect(b, &QPushButton::clicked, this, &Tflistacuentas::norma);
    }
    botones->addStretch();
    botones->addWidget(filtros);
    connect(bBuscar, &QPushButton::clicked, this, &Tflistacuentas::buscar);
    connect(m_eliminar, &QPushButton::clicked, this, &Tflistacuentas::eliminar);
    connect(m_modificar, &QPushButton::clicked, this, &Tflistacuentas::modificar);
    connect(m_nueva, &QPushButton::clicked, this, &Tflistacuentas::nueva);
    connect(m_seleccionar, &QPushButton::clicked, this, &Tflistacuentas::seleccionar);
    connect(bSalir, &QPushButton::clicked, this, &QDialog::reject);

    // Each edit restarts this one-second timer, so typing "banco" quickly gives one search after
    // the last letter, not five. Texts of one or two characters do not search by themselves; the
    // button or Enter still does it.
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(1000);
    connect(m_texto, &QLineEdit::textEdited, m_timer, qOverload<>(&QTimer::start));
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (m_texto->text().size() > 2) buscar();
    });

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 6, 6, 6);
    lay->addLayout(busq);
    lay->addWidget(m_grid, 1);
    lay->addLayout(botones);

    // The list is opened before the grid is bound to it, and the view model is built afterwards
    // because it wraps the model that setDataSet() leaves in the grid.
    core.abra();
    m_grid->setDataSet(&core.lista, {QStringLiteral("CUEN_COD"), QStringLiteral("CUEN_NOM"), QStringLiteral("CUEN_TERCERO"),
                         QStringLiteral("CUEN_CENTRO"), QStringLiteral("CUEN_RETENCION"), QStringLiteral("CUEN_TIPO"),
                         QStringLiteral("CUEN_ACTIVA")},
                        {QStringLiteral("Código"), QStringLiteral("Nombre"), QStringLiteral("Terc"),
                         QStringLiteral("Cent"), QStringLiteral("Rete"), QStringLiteral("Tipo"), QStringLiteral("Act.")});
    // The flags as check boxes; the NIIF chart draws its inactive accounts in red.
    ModeloGrilla *vista = niif ? new VistaCuentasNiif(m_grid->dataSetModel(), this) : new ModeloGrilla(m_grid->dataSetModel(), this);
    vista->columnas_casilla({QStringLiteral("CUEN_TERCERO"), QStringLiteral("CUEN_CENTRO"), QStringLiteral("CUEN_RETENCION"),
                             QStringLiteral("CUEN_ACTIVA")},
                            false);
    if (niif) vista->fila_roja(QStringLiteral("CUEN_ACTIVA"), QStringLiteral("N"));
    m_grid->setVista(vista);
    // Column 6 is CUEN_ACTIVA, the last of the seven fields bound above; changing their order
    // means changing this index and the widths below.
    if (!niif) m_grid->hideColumn(6);
    m_grid->setColumnWidth(0, 110);
    m_grid->setColumnWidth(1, 320);
    for (int c = 2; c < 7; ++c) m_grid->setColumnWidth(c, 40);
    sincronice();
    if (seleccion_modal) como_selector();
}

// Hiding the buttons also turns off F3, F4 and F5, because keyPressEvent() tests the buttons
// before acting.
void Tflistacuentas::como_selector()
{
    m_modificar->hide();
    m_nueva->hide();
    m_eliminar->hide();
}

// Puts the grid cursor on the dataset's current record, turning the data row into a view index
// with indiceDatos(). An empty list has no record to point at, so only the refresh and the focus
// are done. As the focus ends in the grid, the next Enter acts on the account and does not search
// again.
void Tflistacuentas::sincronice()
{
    m_grid->refresque();
    if (!core.lista.isEmpty()) m_grid->setCurrentIndex(m_grid->indiceDatos(core.lista.recNo(), 0));
    m_grid->setFocus();
}

void Tflistacuentas::buscar()
{
    // Stops a delayed search still pending from the typing; otherwise it would repeat this one a
    // moment later and move the cursor.
    m_timer->stop();
    // The inactive box exists in the NIIF chart alone; in the local chart the pointer is null and
    // the argument is false.
    core.busque(m_texto->text(), m_nombre->isChecked(), m_cualquiera->isChecked(),
                m_inactivas && m_inactivas->isChecked());
    sincronice();
}

// When the grid has no current row, the dataset keeps its own record and the core decides on that
// one. A refusal from the core leaves the window open.
void Tflistacuentas::seleccionar()
{
    const int r = m_grid->filaActual();
    if (r >= 0) core.lista.setRecNo(r);
    if (!core.seleccione()) return;
    if (seleccion_modal) {
        accept();
    } else {
        // As a child window: the opener takes the choice when it becomes active again.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) sub->close();
        else close();
    }
}

void Tflistacuentas::eliminar()
{
    const int r = m_grid->filaActual();
    if (r >= 0) core.lista.setRecNo(r);
    if (core.elimine()) sincronice();
}

// The code travels to the edit window in fdmcnt->cuenta_elegida, the same field in which the
// voucher window looks for a chosen account. When the edit window does not open the field is
// emptied, so the code cannot be mistaken later for a choice.
void Tflistacuentas::modificar()
{
    const int r = m_grid->filaActual();
    if (r < 0) return;
    core.lista.setRecNo(r);
    fdmcnt->cuenta_elegida = core.lista.text(QStringLiteral("CUEN_COD"));
    if (!Ventanas::abra(core.niif ? QStringLiteral("Tfmodcuentaniif") : QStringLiteral("Tfmodcuenta"), this))
        fdmcnt->cuenta_elegida.clear();
}

// The code is checked before it is handed over in cuenta_consulta; a refused account beeps and
// opens nothing, leaving the previous cuenta_consulta as it was.
void Tflistacuentas::consulte(const QString &ventana)
{
    const int r = m_grid->filaActual();
    if (r < 0) return;
    core.lista.setRecNo(r);
    const QString codigo = core.lista.text(QStringLiteral("CUEN_COD"));
    if (!fdmcnt->valide_cuenta_niif(codigo)) {
        fdmcnt->beep();
        return;
    }
    fdmcnt->cuenta_consulta = codigo;
    Ventanas::abra(ventana, this);
}

void Tflistacuentas::norma()
{
    const int r = m_grid->filaActual();
    if (r < 0) return;
    core.lista.setRecNo(r);
    fdmcnt->cuenta_consulta = core.lista.text(QStringLiteral("CUEN_COD"));
    Ventanas::abra(QStringLiteral("Tfnormacuenta"), this);
}

void Tflistacuentas::nueva()
{
    Ventanas::abra(core.niif ? QStringLiteral("Tfnvacuentaniif") : QStringLiteral("Tfnvacuenta"), this);
}

// Coming back from the edit or new window reloads the list, so its changes show. A picker does not
// reload, and the check on active() covers activations that arrive before the list is open.
void Tflistacuentas::changeEvent(QEvent *e)
{
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && core.lista.active() && !seleccion_modal) {
        core.recargue();
        sincronice();
    }
}

// The listed keys are handed to the dialog and reported as handled, so the grid does not act on
// them too. Every other key, such as the arrows, follows its normal way.
bool Tflistacuentas::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_grid && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        switch (k->key()) {
        case Qt::Key_F3: case Qt::Key_F4: case Qt::Key_F5: case Qt::Key_F7: case Qt::Key_F8: case Qt::Key_F11:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            keyPressEvent(k);
            return true;
        default: break;
        }
    }
    return QDialog::eventFilter(o, e);
}

void Tflistacuentas::keyPressEvent(QKeyEvent *e)
{
    // Tested before the line below, which drops every key with Alt, Ctrl or Shift and would
    // swallow this one as well.
    if (core.niif && e->key() == Qt::Key_F12 && e->modifiers() == Qt::ShiftModifier) {
        m_texto->setFocus();
        return;
    }
    // The keypad modifier is not in the mask, so Enter on the numeric keypad works like Return.
    if (e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier)) return;
    switch (e->key()) {
    case Qt::Key_F3: if (!m_eliminar->isHidden()) eliminar(); return;
    case Qt::Key_F4: if (!m_modificar->isHidden()) modificar(); return;
    case Qt::Key_F5: if (!m_nueva->isHidden()) nueva(); return;
    case Qt::Key_F7: if (core.niif) consulte(QStringLiteral("Tfsaldotercniif")); return;
    case Qt::Key_F8: if (core.niif) consulte(QStringLiteral("Tfauxiliarniif")); return;
    case Qt::Key_F11: if (core.niif) norma(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The same key has three meanings: in the search box it searches, in maintenance mode it
        // edits the account, and otherwise it chooses it.
        if (m_texto->hasFocus()) buscar();
        else if (modo_mantenimiento) modificar();
        else seleccionar();
        return;
    case Qt::Key_Escape: reject(); return;
    default: QDialog::keyPressEvent(e);
    }
}
