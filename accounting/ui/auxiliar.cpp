/*
 * Shows the movements of one account, or of one account and third party, under year and month
 * controls. ControlesPeriodo keeps no period of its own: it writes the choice to fdmcnt and emits
 * cambiado, and the ledger window answers with recalcule(). That call has core read the movements
 * again, sets up the grid columns and ends by showing the period held in fdmcnt. The derived
 * windows pick the ledger class handed to the base and set the titles and file names. Returning to
 * the window recalculates as well, so the voucher windows need not report what they changed.
 */
#include "accounting/ui/auxiliar.h"

#include "accounting/dmcnt.h"
#include "accounting/lineascomprobante.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "shell/ui/ventanas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfauxiliar);
VELMORA_REGISTER_WINDOW(Tfauxiliarniif);
VELMORA_REGISTER_WINDOW(Tfauxiliartercniif);

using namespace Ventanas;

// ---- period controls ---------------------------------------------------------------------------

ControlesPeriodo::ControlesPeriodo(QWidget *parent) : QWidget(parent)
{
    m_ano = new QSpinBox;
    m_ano->setObjectName(QStringLiteral("ano"));
    m_ano->setRange(1900, 2999);
    // Without keyboard tracking, valueChanged waits until the typed year is finished, so typing
    // 2024 does not recalculate at each digit.
    m_ano->setKeyboardTracking(false);
    m_mes = new QComboBox;
    m_mes->setObjectName(QStringLiteral("mes"));
    // nombre_periodo is read from 1 while combo items count from 0, so item 0 holds name 1.
    // periodo_contable uses the item index, which makes the first month 0 and the last one 11.
    for (int i = 1; i <= 12; ++i) m_mes->addItem(fdmcnt->nombre_periodo.value(i));
    m_antes = new QToolButton;
    m_antes->setObjectName(QStringLiteral("anterior"));
    m_antes->setArrowType(Qt::LeftArrow);
    m_antes->setToolTip(QStringLiteral("Periodo anterior (Alt+Izquierda)"));
    m_despues = new QToolButton;
    m_despues->setObjectName(QStringLiteral("siguiente"));
    m_despues->setArrowType(Qt::RightArrow);
    m_despues->setToolTip(QStringLiteral("Periodo siguiente (Alt+Derecha)"));
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(QStringLiteral("Año:")));
    l->addWidget(m_ano);
    l->addWidget(m_antes);
    l->addWidget(m_mes);
    l->addWidget(m_despues);
    connect(m_antes, &QToolButton::clicked, this, &ControlesPeriodo::anterior);
    connect(m_despues, &QToolButton::clicked, this, &ControlesPeriodo::siguiente);
    connect(m_ano, &QSpinBox::valueChanged, this, [this](int v) {
        // muestre() sets the spin box from code; without this test that would emit cambiado, and
        // its listener calls muestre() again.
        if (m_mostrando) return;
        fdmcnt->ano_contable = QString::number(v);
        emit cambiado();
    });
    // activated is emitted for a choice by the user and not for setCurrentIndex(), so this handler
    // needs no m_mostrando test.
    connect(m_mes, &QComboBox::activated, this, [this](int i) {
        fdmcnt->periodo_contable = i;
        emit cambiado();
    });
}

void ControlesPeriodo::muestre()
{
    // Raised while the controls are being filled, so that showing the period does not count as
    // changing it.
    m_mostrando = true;
    m_ano->setValue(fdmcnt->ano_contable.toInt());
    // The adjustments period ("Ajustes") is shown by name although the list holds the months.
    if (fdmcnt->periodo_contable > 11) {
        // A combo that is not editable can show just its own items; an editable one accepts the
        // name of a period that is not in the list.
        m_mes->setEditable(true);
        // Clearing the index also empties the edit text, so the name has to be written afterwards.
        // Period 12 takes name 13, by the same shift of one as the months.
        m_mes->setCurrentIndex(-1);
        m_mes->setEditText(fdmcnt->nombre_periodo.value(fdmcnt->periodo_contable + 1));
    } else {
        m_mes->setEditable(false);
        m_mes->setCurrentIndex(fdmcnt->periodo_contable);
    }
    m_mostrando = false;
}

// Moves the shared period and announces it, without touching the controls. They follow when the
// listener calls muestre(), as recalcule() does, so a new user of these controls must do the same.
void ControlesPeriodo::anterior()
{
    fdmcnt->mes_menos();
    emit cambiado();
}

void ControlesPeriodo::siguiente()
{
    fdmcnt->mes_mas();
    emit cambiado();
}

// ---- ledger window ---------------------------------------------------------------------------

VentanaAuxiliar::VentanaAuxiliar(Tauxiliar::Clase clase, QWidget *parent) : QWidget(parent), core(clase, this)
{
    const bool tercero = clase == Tauxiliar::Clase::TerceroNiif;
    resize(tercero ? 638 : 680, 350);
    setProperty("tamano_fijo", true);
    // The read-only fields below copy their texts from core once, when they are built, and
    // recalcule() does not refill them. Whatever abra() sets must therefore be in place first.
    core.abra();

    auto *cab = new QGridLayout;
    auto *codigo = new QLineEdit(core.cuenta);
    codigo->setReadOnly(true);
    codigo->setMaximumWidth(150);
    auto *nombre = new QLineEdit(core.nombre_cuenta);
    nombre->setReadOnly(true);
    cab->setColumnStretch(2, 1);
    cab->addWidget(new QLabel(QStringLiteral("Cuenta:")), 0, 0);
    cab->addWidget(codigo, 0, 1);
    cab->addWidget(nombre, 0, 2, 1, 2);
    m_periodo = new ControlesPeriodo;
    m_saldo = new QLineEdit;
    m_saldo->setObjectName(QStringLiteral("Saldoi"));
    m_saldo->setReadOnly(true);
    m_saldo->setAlignment(Qt::AlignRight);
    if (tercero) {
        auto *nit = new QLineEdit(core.nit);
        nit->setReadOnly(true);
        nit->setMaximumWidth(150);
        auto *nomt = new QLineEdit(core.nombre_tercero);
        nomt->setReadOnly(true);
        cab->addWidget(new QLabel(QStringLiteral("Tercero:")), 1, 0);
        cab->addWidget(nit, 1, 1);
        cab->addWidget(nomt, 1, 2, 1, 2);
        cab->addWidget(m_periodo, 2, 1, 1, 3);
        // The third-party ledger does not show the opening balance, but the field must still
        // exist, because recalcule() writes to it and saldo_texto() reads it for each ledger
        // class.
        m_saldo->hide();
    } else {
        cab->addWidget(m_periodo, 1, 1, 1, 2);
        cab->addWidget(new QLabel(QStringLiteral("Saldo inicial:")), 2, 0);
        cab->addWidget(m_saldo, 2, 1);
    }
    // Called without an argument, so a change of period returns the rows to date order even after
    // a click on another column title.
    connect(m_periodo, &ControlesPeriodo::cambiado, this, [this] { recalcule(); });

    m_grid = new DbGrid;
    m_grid->setObjectName(QStringLiteral("grilla"));
    estilo_grilla(m_grid);
    // The grid has the focus most of the time and would take Enter, Escape and the arrows for
    // itself; eventFilter() sees them first.
    m_grid->installEventFilter(this);
    m_grid->setTituloImpresion(windowTitle());
    connect(m_grid, &QTableView::doubleClicked, this, &VentanaAuxiliar::modificar);
    // A click on a column title orders the rows by it.
    m_grid->setSortingEnabled(false);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        // The field list is the one recalcule() stored for the columns now shown, so the same
        // position can mean different fields: column 5 is NIT in the account ledgers and REF in
        // the third-party one.
        const QStringList campos = m_grid->property("campos").toStringList();
        if (c >= 0 && c < campos.size()) recalcule(campos[c]);
    });

    QHBoxLayout *fila = nullptr;
    QFrame *panel = panel_botones(this, &fila);
    auto *filtros = new QCheckBox(QStringLiteral("Habilitar filtros"));
    // Without focus the box can be clicked while the keyboard stays in the grid, where the
    // function keys are caught.
    filtros->setFocusPolicy(Qt::NoFocus);
    connect(filtros, &QCheckBox::toggled, m_grid, &DbGrid::setFiltrosVisibles);
    connect(boton(fila, QStringLiteral("F4:Modificar"), QStringLiteral("modificar")), &QPushButton::clicked, this,
            &VentanaAuxiliar::modificar);
    connect(boton(fila, QStringLiteral("F5: Nuevo"), QStringLiteral("nuevo")), &QPushButton::clicked, this,
            &VentanaAuxiliar::nuevo);
    connect(boton(fila, QStringLiteral("F3:Eliminar"), QStringLiteral("eliminar")), &QPushButton::clicked, this,
            &VentanaAuxiliar::eliminar);
    fila->addWidget(filtros);
    fila->addStretch();
    connect(boton(fila, QStringLiteral("Esc:Salir"), QStringLiteral("salir")), &QPushButton::clicked, this,
            [this] { cierre(this); });

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(cab);
    lay->addWidget(m_grid, 1);
    lay->addWidget(panel);
    // Has to come last: it fills the grid, the balance field and the period controls, which must
    // all exist by now.
    recalcule();
}

QString VentanaAuxiliar::saldo_texto() const
{
    return m_saldo->text();
}

// Reads the movements again in the given order and sets up the whole view from them. Columns are
// named afresh because they depend on the class: twelve in the account ledgers, ten by third
// party, where NIT and CIUDAD are left out.
void VentanaAuxiliar::recalcule(const QString &orden)
{
    core.recalcule(orden);
    const bool tercero = core.clase == Tauxiliar::Clase::TerceroNiif;
    QStringList campos{QStringLiteral("TIPOCOMP"), QStringLiteral("PREFIJO"), QStringLiteral("NUMERO"),
                       QStringLiteral("FECHA"),    QStringLiteral("CONCEPTO")};
    QStringList titulos{QStringLiteral("Tipo"), QStringLiteral("Prefijo"), QStringLiteral("Número"), QStringLiteral("Fecha"),
                        QStringLiteral("Concepto")};
    if (!tercero) {
        campos << QStringLiteral("NIT") << QStringLiteral("CIUDAD");
        titulos << QStringLiteral("NIT") << QStringLiteral("Mcpio");
    }
    campos << QStringLiteral("REF") << QStringLiteral("BASE") << QStringLiteral("PORC") << QStringLiteral("DEBITO")
           << QStringLiteral("CREDITO");
    titulos << (tercero ? QStringLiteral("Ref.") : QStringLiteral("Referencia")) << QStringLiteral("Base")
            << QStringLiteral("Porc.") << QStringLiteral("Débito") << QStringLiteral("Crédito");
    // Kept on the grid for the title click, which turns a column number back into a field name. It
    // must match the list given to setDataSet().
    m_grid->setProperty("campos", campos);
    m_grid->setDataSet(&core.movimientos, campos, titulos);
    m_grid->setSumas({QStringLiteral("BASE"), QStringLiteral("DEBITO"), QStringLiteral("CREDITO")});
    // Widths in characters so that a row fits the window.
    const int digito = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // The width is the character count times the width of a zero, plus 10 pixels. With 7-pixel
    // digits CONCEPTO gets 24 * 7 + 10 = 178, DEBITO 94, FECHA 66 and the fields not named here
    // 52.
    for (int c = 0; c < campos.size(); ++c) {
        const QString &f = campos[c];
        const int ancho = f == QLatin1String("CONCEPTO") ? 24 : f == QLatin1String("NIT") ? 11
                        : (f == QLatin1String("BASE") || f == QLatin1String("DEBITO") || f == QLatin1String("CREDITO")) ? 12
                        : f == QLatin1String("FECHA") || f == QLatin1String("REF") ? 8 : 6;
        m_grid->setColumnWidth(c, ancho * digito + 10);
    }
    m_saldo->setText(Tlineascomprobante::moneda(core.saldo_inicial));
    m_periodo->muestre();
}

void VentanaAuxiliar::modificar()
{
    const int id = core.id_actual();
    if (id == 0) return;
    // The editor gets no argument from abra(); the voucher id travels as text in fdmcnt, so it has
    // to be set before the window opens.
    fdmcnt->comprobante_editar = QString::number(id);
    Apertura a;
    a.dueno = this;
    abra(QStringLiteral("Tfedtmovimien"), this, a);
}

void VentanaAuxiliar::nuevo()
{
    abra(QStringLiteral("Tfmovimien"), this);
}

void VentanaAuxiliar::eliminar()
{
    const int fila = m_grid->filaActual();
    // The deletion works on the current record of core.movimientos, so that record is first moved
    // to the selected row. With no row selected the position is left as it is.
    if (fila >= 0) core.movimientos.setRecNo(fila);
    const Tcomprobante::Borrado r = core.borre_actual();
    // A refused access closes the ledger itself. A deletion reads the rows again in the order in
    // use, and another outcome leaves the view unchanged.
    if (r == Tcomprobante::Borrado::SinAcceso) {
        cierre(this);
        return;
    }
    if (r == Tcomprobante::Borrado::Borrado) recalcule(core.orden());
}

// Passes the window's keys from the grid straight to keyPressEvent() and returns true, so that the
// grid does not act on them too. Keys not listed go on to the grid.
bool VentanaAuxiliar::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_grid && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_F3:
        case Qt::Key_F4:
        case Qt::Key_F5:
            keyPressEvent(k);
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right:
            // Plain arrows still move inside the grid; just the Alt pair changes the period.
            if (k->modifiers() == Qt::AltModifier) {
                keyPressEvent(k);
                return true;
            }
            break;
        default: break;
        }
    }
    return QWidget::eventFilter(o, e);
}

void VentanaAuxiliar::keyPressEvent(QKeyEvent *e)
{
    // The Alt arrows are handled before the modifier test below, which sends keys with modifiers
    // on to QWidget.
    if (e->modifiers() == Qt::AltModifier && e->key() == Qt::Key_Left) {
        m_periodo->anterior();
        return;
    }
    if (e->modifiers() == Qt::AltModifier && e->key() == Qt::Key_Right) {
        m_periodo->siguiente();
        return;
    }
    if (!sin_modificadores(e->modifiers())) return QWidget::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_F3: eliminar(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // While the filters are showing, Enter is consumed without opening the voucher.
        if (!m_grid->filtrosVisibles()) modificar();
        return;
    case Qt::Key_F4: modificar(); return;
    case Qt::Key_F5: nuevo(); return;
    case Qt::Key_Escape: cierre(this); return;
    default: QWidget::keyPressEvent(e);
    }
}

// ActivationChange arrives both when the window gains and when it loses activation, hence the
// isActiveWindow() test. Passing core.orden() keeps the column order the user chose instead of
// falling back to date.
void VentanaAuxiliar::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    // Coming back from the voucher editor shows what changed there.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) recalcule(core.orden());
}

// The base constructor runs first, when no window title is set yet, so the derived constructors
// give the grid its print title themselves.
Tfauxiliar::Tfauxiliar(QWidget *parent) : VentanaAuxiliar(Tauxiliar::Clase::Local, parent)
{
    setObjectName(QStringLiteral("Tfauxiliar"));
    setWindowTitle(QStringLiteral("Auxiliar"));
    grilla()->setTituloImpresion(QStringLiteral("Auxiliar"));
    grilla()->setProperty("nombre_archivo", QStringLiteral("Auxiliar"));
}

Tfauxiliarniif::Tfauxiliarniif(QWidget *parent) : VentanaAuxiliar(Tauxiliar::Clase::Niif, parent)
{
    setObjectName(QStringLiteral("Tfauxiliarniif"));
    setWindowTitle(QStringLiteral("Auxiliar cuenta NIIF"));
    grilla()->setTituloImpresion(QStringLiteral("Auxiliar cuenta NIIF"));
    grilla()->setProperty("nombre_archivo", QStringLiteral("AuxiliarNIIF"));
}

// TerceroNiif makes the base add the third-party row and leave out the opening balance.
Tfauxiliartercniif::Tfauxiliartercniif(QWidget *parent) : VentanaAuxiliar(Tauxiliar::Clase::TerceroNiif, parent)
{
    setObjectName(QStringLiteral("Tfauxiliartercniif"));
    setWindowTitle(QStringLiteral("Auxiliar por tercero NIIF"));
    grilla()->setTituloImpresion(QStringLiteral("Auxiliar por tercero NIIF"));
    grilla()->setProperty("nombre_archivo", QStringLiteral("AuxTerc"));
}
