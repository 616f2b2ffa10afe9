/*
 * Searches third parties and lists them in a grid, either to maintain them or to hand one back to
 * the caller. BusquedaTerceros holds the mode, the query options and the rows; Buscar copies the
 * widgets' choices into it, runs the query and refreshes the grid. Actions on a row first move the
 * dataset to the grid's current row, because the core works on that record. Modal and non-modal
 * use close differently, so leaving goes through reject(). The rows are read again when the window
 * is activated and when an edit window is destroyed.
 */
#include "parties/ui/terceros.h"
#include "parties/busqterceros.h"
#include "parties/dmter.h"
#include "shell/ui/comunes.h"
#include "shell/ui/ventanas.h"
#include "parties/ui/modtercero.h"
#include "parties/ui/nvotercero.h"
#include "shell/dm.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace Ventanas;

VELMORA_REGISTER_WINDOW(Tfterceros);

Tfterceros::Tfterceros(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfterceros"));
    setWindowTitle(QStringLiteral("Busqueda de Terceros"));
    m_core = new BusquedaTerceros(this);
    // A child of the main window, or a window of its own when opened as a modal picker.
    setWindowFlags(m_core->seleccion_modal() ? Qt::Dialog : Qt::Widget);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 0);
    auto *arriba = new QHBoxLayout;
    auto *grupo = new QGroupBox(QStringLiteral("Buscar en:"), this);
    auto *g = new QHBoxLayout(grupo);
    m_porNit = new QRadioButton(QStringLiteral("&NIT"), grupo);
    m_porNombre = new QRadioButton(QStringLiteral("No&mbre"), grupo);
    m_porContacto = new QRadioButton(QStringLiteral("Con&tacto"), grupo);
    // Checked before the toggled signals are connected further down, so this default does not
    // start a search.
    m_porNombre->setChecked(true);
    g->addWidget(m_porNit);
    g->addWidget(m_porNombre);
    g->addWidget(m_porContacto);
    arriba->addWidget(grupo);
    m_texto = new QLineEdit(this);
    m_texto->setObjectName(QStringLiteral("busqueda"));
    m_texto->setPlaceholderText(QStringLiteral("Texto a buscar"));
    arriba->addWidget(m_texto, 1);
    auto *buscar = new QPushButton(QStringLiteral("Buscar"), this);
    buscar->setObjectName(QStringLiteral("Buscar"));
    arriba->addWidget(buscar);
    m_cualquiera = new QCheckBox(QStringLiteral("Buscar e&n cualquier posición"), this);
    m_cualquiera->setChecked(true);
    arriba->addWidget(m_cualquiera);

    m_filtros = new QCheckBox(QStringLiteral("Habilitar filtros"), this);
    m_filtros->setObjectName(QStringLiteral("habilitar_filtros"));
    arriba->addWidget(m_filtros);
    lay->addLayout(arriba);

    // A first search with an empty text is run before the grid is bound to the dataset.
    m_core->busque(QString());
    m_grilla = new DbGrid(this);
    m_grilla->setObjectName(QStringLiteral("grilla"));
    m_grilla->setDataSet(&m_core->ds(),
                         {"TERC_NIT", "TERC_NOM", "TERC_CONTACTO", "TERC_CIU", "TERC_TEL", "TERC_CLIE", "TERC_PROV",
                          "TERC_EMPL", "TERC_ESTADO"},
                         {"NIT", "Nombre", "Contacto", "Ciudad", "Teléfonos", "Cli", "Prv", "Emp", "Activo"});
    m_modelo = m_grilla->dataSetModel();
    // The view sits between the dataset model and the grid and draws the flag columns as check
    // boxes; rows whose TERC_ESTADO is N are shown in red.
    m_vista = new ModeloGrilla(m_modelo, this);
    m_vista->columnas_casilla({"TERC_CLIE", "TERC_PROV", "TERC_EMPL", "TERC_ESTADO"}, false);
    m_vista->fila_roja(QStringLiteral("TERC_ESTADO"), QStringLiteral("N"));
    m_grilla->setVista(m_vista);
    m_grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grilla->setTiempoBusqueda(m_core->duracion_busqueda_ms());
    m_grilla->setProperty("nombre_archivo", QStringLiteral("Terceros"));
    m_grilla->setTituloImpresion(windowTitle());
    estilo_grilla(m_grilla);
    m_grilla->horizontalHeader()->setStretchLastSection(false);
    connect(m_filtros, &QCheckBox::toggled, m_grilla, &DbGrid::setFiltrosVisibles);
    lay->addWidget(m_grilla, 1);

    QHBoxLayout *fila = nullptr;
    lay->addWidget(panel_botones(this, &fila));
    connect(boton(fila, QStringLiteral("F3:Eliminar"), QStringLiteral("Eliminar")), &QPushButton::clicked, this, &Tfterceros::Eliminar);
    connect(boton(fila, QStringLiteral("F4:Modificar"), QStringLiteral("Modificar")), &QPushButton::clicked, this, &Tfterceros::Modificar);
    connect(boton(fila, QStringLiteral("F5:Nuevo"), QStringLiteral("Nuevo")), &QPushButton::clicked, this, &Tfterceros::Nuevo);
    m_selecciona = boton(fila, QStringLiteral("Selecciona"), QStringLiteral("Selecciona"));
    connect(m_selecciona, &QPushButton::clicked, this, &Tfterceros::Selecciona);
    connect(boton(fila, QStringLiteral("Actualizar"), QStringLiteral("Actualizar")), &QPushButton::clicked, this, &Tfterceros::Actualizar);
    fila->addStretch();
    connect(boton(fila, QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this, &QDialog::reject);
    // In maintenance there is no caller to receive a row, so the pick button is hidden.
    m_selecciona->setVisible(!m_core->mantenimiento());

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    // Every edit restarts the second: keys at 0, 400 and 800 ms give one search at 1800 ms, and
    // only if the text is long enough for the core.
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (BusquedaTerceros::texto_suficiente(m_texto->text())) Buscar();
    });
    // textEdited, unlike textChanged, is not sent when the program sets the text, so only typing
    // starts the timer.
    connect(m_texto, &QLineEdit::textEdited, this, [this] { m_timer->start(); });
    connect(buscar, &QPushButton::clicked, this, &Tfterceros::Buscar);
    // A change of choice toggles two buttons, the one left and the one chosen; testing on keeps it
    // to a single search.
    for (QRadioButton *r : {m_porNit, m_porNombre, m_porContacto})
        connect(r, &QRadioButton::toggled, this, [this](bool on) { if (on) Buscar(); });
    connect(m_grilla, &QTableView::doubleClicked, this, [this] {
        if (m_core->mantenimiento()) Modificar();
        else Selecciona();
    });
    m_texto->installEventFilter(this);
    m_grilla->installEventFilter(this);

    // Column 8 is TERC_ESTADO, shown as "Activo", which appears only in maintenance.
    m_grilla->setColumnHidden(8, !m_core->mantenimiento());
    // One width per column, in the order of the field list given to setDataSet; a new column needs
    // a width here and a higher loop limit.
    const int anchos[] = {100, 300, 170, 110, 120, 34, 34, 34, 44};
    for (int i = 0; i < 9; ++i) m_grilla->setColumnWidth(i, anchos[i]);
    resize(1000, 560);
    dimensione_hija(this);
}

Tfterceros::~Tfterceros() = default;

void Tfterceros::Buscar()
{
    // A search asked for directly replaces the one still waiting on the timer, which would
    // otherwise run the same query again.
    m_timer->stop();
    // Name is the fallback when neither of the other two buttons is checked.
    m_core->columna = m_porNit->isChecked()       ? BusquedaTerceros::Nit
                      : m_porContacto->isChecked() ? BusquedaTerceros::Contacto
                                                   : BusquedaTerceros::Nombre;
    m_core->cualquier_posicion = m_cualquiera->isChecked();
    m_core->busque(m_texto->text());
    m_grilla->refresque();
    // The first row becomes current, so Enter in the grid can pick it at once. Column 1 is the
    // name.
    if (m_grilla->model()->rowCount() > 0) m_grilla->setCurrentIndex(m_grilla->model()->index(0, 1));
}

void Tfterceros::Actualizar()
{
    m_core->actualice();
    m_grilla->refresque();
    // The core's current record is selected again after the reload. recNo counts dataset rows, so
    // indiceDatos has to turn it into a grid index; a negative number leaves the selection alone.
    const int r = m_core->ds().recNo();
    if (r >= 0) m_grilla->setCurrentIndex(m_grilla->indiceDatos(r, 1));
}

// Moves the dataset to the grid's current row. It must run before seleccione, elimine or
// prepare_cambio, which would otherwise act on whatever record the dataset was on.
static void sincronice(Tfterceros *w)
{
    const int fila = w->grilla()->filaActual();
    if (fila >= 0) w->core().ds().setRecNo(fila);
}

void Tfterceros::Selecciona()
{
    sincronice(this);
    // If the core refuses the choice the window stays open. As a modal picker it ends with
    // accept(), so the caller's exec() returns Accepted.
    if (!m_core->seleccione()) return;
    if (m_core->seleccion_modal())
        accept();
    else
        cierre(this);
}

// Esc and the Salir button both end here. QDialog::reject only suits the modal picker; otherwise
// the window is closed with cierre, as Selecciona does.
void Tfterceros::reject()
{
    if (m_core->seleccion_modal())
        QDialog::reject();
    else
        cierre(this);
}

void Tfterceros::Eliminar()
{
    sincronice(this);
    // A false result closes the window; a true one leaves it open with the grid refreshed.
    if (!m_core->elimine()) {
        cierre(this);
        return;
    }
    m_grilla->refresque();
}

void Tfterceros::vigile(QWidget *hija)
{
    // Tied to the child's destruction and not to its saving, so the list is reread after a
    // cancelled edit as well.
    connect(hija, &QObject::destroyed, this, [this] { Actualizar(); });
}

void Tfterceros::Modificar()
{
    sincronice(this);
    // The core must accept the record before the form is built, since the form's constructor takes
    // only a parent.
    if (!m_core->prepare_cambio()) return;
    auto *w = new Tfmodtercero(this);
    // The form can already be closed when its constructor returns; it is then discarded without
    // being shown or watched.
    if (w->cerrada()) {
        w->deleteLater();
        return;
    }
    vigile(w);
    muestre_hija(this, w);
}

void Tfterceros::Nuevo()
{
    // Asked before the form is created, so a refusal leaves nothing to clean up.
    if (!m_core->puede_crear()) return;
    auto *w = new Tfnvotercero(this);
    vigile(w);
    muestre_hija(this, w);
}

void Tfterceros::ubique_cursor()
{
    if (m_core->cursor_en_busqueda())
        m_texto->setFocus();
    else
        m_grilla->setFocus();
}

void Tfterceros::closeEvent(QCloseEvent *e)
{
    // A child of the main window closes like any other; only the modal picker ends as a dialog.
    if (!m_core->seleccion_modal()) {
        e->accept();
        return;
    }
    QDialog::closeEvent(e);
}

void Tfterceros::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    ubique_cursor();
}

bool Tfterceros::event(QEvent *e)
{
    // Back in the window: its rows read again, the cursor where the configuration puts it.
    if (e->type() == QEvent::WindowActivate && isVisible()) {
        Actualizar();
        ubique_cursor();
    }
    return QDialog::event(e);
}

bool Tfterceros::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // This filter sees the keys of the search text and of the grid. While the filter row is
        // visible Enter in the grid picks nothing, and it is still consumed.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && sin_modificadores(k->modifiers())) {
            if (o == m_texto) {
                // The search typed and run with Enter hands the keyboard to its rows: the next
                // Enter picks the first of them.
                Buscar();
                // With no rows the focus stays in the text, ready for another search.
                if (m_modelo->rowCount() > 0) m_grilla->setFocus(Qt::OtherFocusReason);
            } else if (!m_grilla->filtrosVisibles()) {
                Selecciona();
            }
            // Stopping the key here also keeps it from reaching keyPressEvent, where Enter would
            // pick again.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void Tfterceros::keyPressEvent(QKeyEvent *e)
{
    // Tested ahead of the modifier check below, which sends modified keys to the base class.
    if (e->key() == Qt::Key_F12 && e->modifiers() == Qt::ShiftModifier) {
        m_texto->setFocus();
        return;
    }
    if (!sin_modificadores(e->modifiers())) return QDialog::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_F3: Eliminar(); return;
    case Qt::Key_F4: Modificar(); return;
    case Qt::Key_F5: Nuevo(); return;
    case Qt::Key_Escape: reject(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!m_grilla->filtrosVisibles()) Selecciona();
        // The base class is not called for Enter even when nothing is picked, because QDialog
        // would press its default button.
        return;
    default: QDialog::keyPressEvent(e);
    }
}
