/*
 * Browses the fixed assets and runs the forms that act on them: the depreciation run, the
 * disposal, the new value and the vouchers of one asset. The list hands its current code over in
 * fdmcnt->activo_actual, which must be set before a form is opened because the forms that need a
 * code read it while they are built. The three saving forms share PanelComprobante for the
 * voucher's type, prefix, number and date; each fills a record from its boxes and passes it to
 * Tactivos::grabe, where 0 means refused and leaves the form open. Lists read their rows again
 * when they are activated or when a form opened from them closes.
 */
#include "accounting/ui/activos.h"

#include "accounting/dmcnt.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/dbgrid.h"
#include "platform/digitado.h"
#include "shell/listas.h"
#include "shell/ui/navegador.h"
#include "platform/dialogservice.h"
#include "platform/rounding.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

// These windows are opened by class name given as text, in the button table of the list and in the
// calls to abra, so a class renamed here has to be renamed in those strings too; the compiler does
// not notice a mismatch.
VELMORA_REGISTER_WINDOW(Tfactivos);
VELMORA_REGISTER_WINDOW(Tfcalculadep);
VELMORA_REGISTER_WINDOW(Tfbajaactivo);
VELMORA_REGISTER_WINDOW(Tfvalactivo);
VELMORA_REGISTER_WINDOW(Tfbuscdep);
VELMORA_REGISTER_WINDOW(Tfmovactivo);

using namespace Ventanas;

namespace {
const QString kSinAcceso = QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema.");

// Tells the user about the refusal itself, so a caller only has to stop when it gets false.
bool con_acceso(int opcion)
{
    if (fdm->valide_acceso(QStringLiteral("CONTABILIDAD"), opcion)) return true;
    dialogs().info(kSinAcceso);
    return false;
}

// For figures that are only shown: the grid and the labels of the new value form. A box that is
// read back is filled with Digitado::texto_numero instead, see recalcule.
QString monto(double v)
{
    return NumberMask::format(v, QStringLiteral("#,##0.00"));
}

// What a box holds as a number while it is typed; a text that is not one counts as nothing
// until it is mended (the save refuses it with its message).
double lea_monto(const QLineEdit *e)
{
    // No caption is passed because no message is shown at this point; Tfvalactivo::Grabar parses
    // the same text again with the caption and lets Digitado::acepte report it.
    const ValorDigitado d = Digitado::numero(QString(), e->text());
    return d.ok() ? d.valor.toDouble() : 0;
}

// A form opened from the list, after its access check, with the current code handed over; the
// list reads its rows again when the form closes (the area gives it back without activating it).
void abra_con(VentanaListaBusqueda *desde, const QString &clase, int opcion, const QString &codigo, bool con_codigo)
{
    // A negative option skips the access check, which is how "Movto" opens with -1. The check
    // comes before the hand-over, so a refused user leaves activo_actual as it was.
    if (opcion >= 0 && !con_acceso(opcion)) return;
    if (con_codigo) {
        // On an empty list there is no current code, and a form that works on one asset is not
        // opened without it.
        if (codigo.isEmpty()) return;
        fdmcnt->activo_actual = codigo;
    }
    // The list is held through a QPointer because it can be gone by the time the opened form
    // closes; the callback then does nothing.
    abra(clase, desde, hija([lista = QPointer<VentanaListaBusqueda>(desde)] {
             if (lista) lista->Buscar();
         }));
}

// Runs as an argument of the base class constructor, when the Tfactivos object does not exist yet.
// self may therefore be stored in the lambdas, which run later from the buttons, but must not be
// used directly in this function.
VentanaListaBusqueda::Definicion lista_activos(Tfactivos *self)
{
    using A = VentanaListaBusqueda::Accion;
    VentanaListaBusqueda::Definicion d;
    d.clase = QStringLiteral("Tfactivos");
    d.titulo = QStringLiteral("Activos fijos");
    d.consulta = QStringLiteral("QActivos");
    d.archivo = QStringLiteral("Activos");
    // Wider than the list's columns need: the nine buttons show their whole captions.
    d.tamano = QSize(960, 304);
    d.sql = &Tactivos::sql_lista;
    // campos, titulos and anchos run in parallel, eight entries each: the third field,
    // ACFJ_FECING, has the title "Ingreso" and a width of 80. A column added to one has to be
    // added at the same position in the other two.
    d.campos = {QStringLiteral("ACFJ_COD"),    QStringLiteral("ACFJ_DESC"),  QStringLiteral("ACFJ_FECING"),
                QStringLiteral("ACFJ_FECGAR"), QStringLiteral("ACFJ_MODELO"), QStringLiteral("ACFJ_MARCA"),
                QStringLiteral("ACFJ_ACTIVO"), QStringLiteral("ACFJ_DEP")};
    d.titulos = {QStringLiteral("Código"), QStringLiteral("Descripción"), QStringLiteral("Ingreso"), QStringLiteral("Garantía"),
                 QStringLiteral("Modelo"), QStringLiteral("Marca"),       QStringLiteral("Activo"),  QStringLiteral("Depreciar")};
    d.anchos = {80, 300, 80, 80, 90, 110, 50, 60};
    // The fields drawn as check boxes; they are named as in campos.
    d.casillas = {QStringLiteral("ACFJ_ACTIVO"), QStringLiteral("ACFJ_DEP")};
    d.fila_completa = true;
    // Builds the handler of a button that opens a form. The values are copied into the inner
    // lambda because it outlives this function; the code it receives is the row's current one, and
    // con_codigo decides in abra_con whether it is handed over or ignored.
    auto forma = [self](const QString &clase, int opcion, bool con_codigo) {
        return [self, clase, opcion, con_codigo](const QString &c) { abra_con(self, clase, opcion, c, con_codigo); };
    };
    // The third text of each entry is the name by which elija finds the button to hide it, so a
    // button added or renamed here has to be followed in that list. Creating and modifying share
    // access option 170; modifying, disposing, revaluing and the movements need a current asset,
    // while creating, the report and the depreciation runs do not.
    d.botones = {
        {A::Otra, QStringLiteral("F5: Nuevo"), QStringLiteral("Nuevo"), forma(QStringLiteral("Tfnvoactivo"), 170, false), Qt::Key_F5},
        {A::Otra, QStringLiteral("F4:Modificar"), QStringLiteral("Modificar"), forma(QStringLiteral("Tfedtactivo"), 170, true),
         Qt::Key_F4},
        {A::Otra, QStringLiteral("F3:Eliminar"), QStringLiteral("Eliminar"),
         [self](const QString &) {
             if (con_acceso(172)) self->Eliminar();
         },
         Qt::Key_F3},
        {A::Otra, QStringLiteral("F8:Movto."), QStringLiteral("Movto"), forma(QStringLiteral("Tfmovactivo"), -1, true), Qt::Key_F8},
        {A::Otra, QStringLiteral("F9:Reporte"), QStringLiteral("Reporte"), forma(QStringLiteral("Tfcataactivos"), 176, false)},
        {A::Otra, QStringLiteral("F7:Depreciar"), QStringLiteral("Depreciar"), forma(QStringLiteral("Tfbuscdep"), 173, false)},
        {A::Otra, QStringLiteral("F6:Dar Baja"), QStringLiteral("DarBaja"), forma(QStringLiteral("Tfbajaactivo"), 175, true)},
        {A::Otra, QStringLiteral("F5.Deterioro"), QStringLiteral("Deterioro"), forma(QStringLiteral("Tfvalactivo"), 174, true)},
        {A::Selecciona, QStringLiteral("Selecciona"), QStringLiteral("Selecciona")}};
    d.pregunta_borrar = QStringLiteral("Desea borrar definitivamente el activo ");
    d.borrar = &Tactivos::borre;
    // Where a pick ends up: elija reads the chosen code from activo_actual after the list has
    // closed.
    d.elegido = [](const QString &c) { fdmcnt->activo_actual = c; };
    return d;
}

// Adds a captioned one-line box as a new row of the form and returns it, so that the caller keeps
// the pointer and reads the text when it saves. largo caps the characters that can be typed.
QLineEdit *campo(QFormLayout *f, const QString &titulo, const QString &nombre, int largo, QWidget *padre)
{
    auto *e = new QLineEdit(padre);
    e->setObjectName(nombre);
    e->setMaxLength(largo);
    f->addRow(titulo, e);
    // Enter moves to the next field.
    QObject::connect(e, &QLineEdit::returnPressed, e, [e] {
        // Sending a Tab press leaves the choice of the next box to the form's tab order, so no box
        // has to know its neighbour. sendEvent delivers at once, which is why the event can live
        // on the stack.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(e, &tab);
    });
    return e;
}

// A framed label in place of a box, for results the user must not type over; it is created empty
// and the caller sets its text after calculating.
QLabel *solo_lectura(QFormLayout *f, const QString &titulo, const QString &nombre, QWidget *padre)
{
    auto *l = new QLabel(padre);
    l->setObjectName(nombre);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::StyledPanel);
    f->addRow(titulo, l);
    return l;
}

// "F2:Grabar" and "Esc:Cancelar" under a form.
void botones_forma(QWidget *w, QVBoxLayout *v, const std::function<void()> &grabar)
{
    QHBoxLayout *fila = nullptr;
    v->addWidget(panel_botones(w, &fila));
    // w is the context of both connections, so they end with it and grabar is not called for a
    // panel that has been destroyed.
    QObject::connect(boton(fila, QStringLiteral("F2:Grabar"), QStringLiteral("Grabar")), &QPushButton::clicked, w, grabar);
    fila->addStretch();
    QObject::connect(boton(fila, QStringLiteral("Esc:Cancelar"), QStringLiteral("Cancelar")), &QPushButton::clicked, w,
                     [w] { cierre(w); });
}

// F2 and Esc without modifiers; true when the key was taken.
bool teclas_forma(QKeyEvent *e, QWidget *w, const std::function<void()> &grabar)
{
    // A false return tells the caller to pass the key on to QWidget::keyPressEvent; a key counted
    // as taken must not be passed on as well.
    if (!sin_modificadores(e->modifiers())) return false;
    if (e->key() == Qt::Key_F2) {
        grabar();
        return true;
    }
    if (e->key() == Qt::Key_Escape) {
        cierre(w);
        return true;
    }
    return false;
}
} // namespace

// ---- list --------------------------------------------------------------------------------------

Tfactivos::Tfactivos(QWidget *parent) : VentanaListaBusqueda(lista_activos(this), parent) {}

// Lets another window pick an asset: opens the list modally with only "Selecciona" left of its
// buttons and returns the chosen code, or an empty text when the list was closed without a pick.
QString Tfactivos::elija(QWidget *desde)
{
    // Cleared before opening, since a code left over from an earlier hand-over would otherwise
    // come back as if it had been picked.
    fdmcnt->activo_actual.clear();
    Apertura a = modal();
    a.prepare = [](QWidget *w) {
        // prepare receives a plain QWidget, so the cast makes sure that it is the asset list
        // before its buttons are looked up.
        auto *lista = qobject_cast<Tfactivos *>(w);
        if (!lista) return;
        for (const char *b : {"Nuevo", "Modificar", "Eliminar", "Depreciar", "DarBaja", "Deterioro", "Movto", "Reporte"})
            if (QWidget *x = lista->boton(QString::fromLatin1(b))) x->hide();
    };
    abra(QStringLiteral("Tfactivos"), desde, a);
    // The code is copied first and the shared field cleared after it, so that the pick does not
    // stay behind for the next form that reads activo_actual. This depends on the modal opening
    // returning once the list is closed.
    const QString c = fdmcnt->activo_actual;
    fdmcnt->activo_actual.clear();
    return c;
}

// ---- voucher block -----------------------------------------------------------------------------

PanelComprobante::PanelComprobante(BloqueComprobante::Variante v, QWidget *parent) : QWidget(parent), bloque(v)
{
    // The user's period, today's month when nothing set it yet this run.
    fdmcnt->inicie_periodo();
    auto *f = new QFormLayout(this);
    f->setContentsMargins(0, 0, 0, 0);
    tipo = new QComboBox(this);
    tipo->setObjectName(QStringLiteral("TICO_COD"));
    // The types have to be loaded before the combo is filled from them. Each item carries the type
    // code as its data and shows the name, and cambie_tipo is given the code.
    bloque.cargue_tipos();
    for (const auto &[cod, nom] : std::as_const(bloque.tipos)) tipo->addItem(nom, cod);
    // Qt selects the first item by itself when items are added to an empty combo. Going back to -1
    // leaves the choice to entre, which sets the block and the combo together.
    tipo->setCurrentIndex(-1);
    f->addRow(QStringLiteral("Tipo:"), tipo);
    prefijo = new QComboBox(this);
    prefijo->setObjectName(QStringLiteral("PRCO_PREF"));
    numero = new QLineEdit(this);
    numero->setObjectName(QStringLiteral("ENCO_NUMERO"));
    numero->setMaxLength(6);
    auto *fila = new QHBoxLayout;
    fila->addWidget(prefijo);
    fila->addWidget(new QLabel(QStringLiteral("Número:"), this));
    fila->addWidget(numero);
    f->addRow(QStringLiteral("Prefijo:"), fila);
    auto *lineaFecha = new QHBoxLayout;
    auto *ano = new QLabel(BloqueComprobante::ano(), this);
    ano->setObjectName(QStringLiteral("ano"));
    auto *mes = new QLabel(BloqueComprobante::mes(), this);
    mes->setObjectName(QStringLiteral("mes"));
    dia = new QLineEdit(QStringLiteral("1"), this);
    dia->setObjectName(QStringLiteral("dia"));
    dia->setMaxLength(2);
    dia->setFixedWidth(40);
    // Only a day of the month is typed; one past the month's end becomes its last day.
    dia->setValidator(new QIntValidator(1, 31, dia));
    lineaFecha->addWidget(ano);
    lineaFecha->addWidget(mes);
    lineaFecha->addWidget(new QLabel(QStringLiteral("Día:"), this));
    lineaFecha->addWidget(dia);
    lineaFecha->addStretch();
    f->addRow(QStringLiteral("Año:"), lineaFecha);

    // activated is raised only by the user's choice, not by setCurrentIndex, so code that moves
    // the combo has to update the block itself, as entre does. A new type can bring other prefixes
    // and another number, hence the refill.
    connect(tipo, &QComboBox::activated, this, [this](int i) {
        bloque.cambie_tipo(tipo->itemData(i).toString());
        muestre_prefijos();
    });
    connect(prefijo, &QComboBox::activated, this, [this](int i) {
        bloque.cambie_prefijo(prefijo->itemText(i));
        numero->setText(bloque.numero);
    });
    // textEdited is raised by typing only. The setText calls that show the block's number do not
    // come back through here.
    connect(numero, &QLineEdit::textEdited, this, [this](const QString &t) { bloque.numero = t.trimmed(); });
    // The date text is not needed here; fecha is called for its side effects, which correct the
    // day in its box and propose a number if there is none.
    connect(dia, &QLineEdit::editingFinished, this, [this] { fecha(); });
    // Leaving the prefix list with an empty number proposes the prefix's number.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *antes, QWidget *) {
        // focusChanged reports the moves of the whole application, so the widget losing the focus
        // is compared with this panel's own prefix list; other panels and windows are ignored.
        if (antes == prefijo) salga_prefijo();
    });
    entre();
}

// Carries the prefix on screen into the block, lets the block settle the number for it and shows
// the result. It runs when the focus leaves the list and again from fecha while the number is
// empty.
void PanelComprobante::salga_prefijo()
{
    bloque.prefijo = prefijo->currentText();
    bloque.salga_prefijo();
    numero->setText(bloque.numero);
}

// Copies the block's state to the screen after a change of type: the prefixes on offer, the one
// selected, whether it may be changed, and the number. The block is the source, so its fields must
// be up to date before this is called.
void PanelComprobante::muestre_prefijos()
{
    prefijo->clear();
    for (const BloqueComprobante::Prefijo &p : std::as_const(bloque.prefijos)) prefijo->addItem(p.prefijo);
    // On a list that is not editable this selects the item with that text; if none has it, the
    // selection stays where it was.
    prefijo->setCurrentText(bloque.prefijo);
    prefijo->setEnabled(bloque.prefijo_habilitado);
    numero->setText(bloque.numero);
}

// Called at the end of the constructor and each time the form's window is activated, so it must
// not disturb what the user has chosen: it refills the day only when the box is empty and takes
// the first type only while the block has none. With no types loaded, the combo stays without a
// selection.
void PanelComprobante::entre()
{
    if (dia->text().trimmed().isEmpty()) dia->setText(QStringLiteral("1"));
    if (bloque.tipo.isEmpty() && !bloque.tipos.isEmpty()) {
        bloque.entre_tipo();
        // Moving the combo from code does not raise activated, so the prefixes are shown by an
        // explicit call right after it.
        tipo->setCurrentIndex(0);
        muestre_prefijos();
    }
}

// Returns the voucher's date for the typed day and brings the panel to its final state on the way.
// The forms call it before they read the number and the prefix: with an empty number it proposes
// one, which an earlier read would miss.
QString PanelComprobante::fecha()
{
    // Saving leaves the prefix list too.
    if (numero->text().trimmed().isEmpty()) salga_prefijo();
    // An empty box gives toInt() = 0, and salga_dia settles which day is used. Its result is read
    // back from bloque.dia, so the box shows the day that goes into the date: 31 typed in a month
    // of 30 days turns into 30.
    const QString f = bloque.salga_dia(dia->text().toInt());
    dia->setText(QString::number(bloque.dia));
    return f;
}

// ---- depreciation run --------------------------------------------------------------------------

Tfcalculadep::Tfcalculadep(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Tfcalculadep"));
    setWindowTitle(QStringLiteral("Cálculo depreciación"));
    setFixedSize(560, 221);
    setProperty("tamano_fijo", true);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(8, 8, 8, 0);
    // Everything of the first step, its buttons included, sits in this one widget, so that Grabar
    // can replace it with the units table by a single hide().
    m_cabecera = new QWidget(this);
    auto *cv = new QVBoxLayout(m_cabecera);
    cv->setContentsMargins(0, 0, 0, 0);
    m_bloque = new PanelComprobante(BloqueComprobante::Variante::Completo, m_cabecera);
    cv->addWidget(m_bloque);
    auto *f = new QFormLayout;
    m_concepto = campo(f, QStringLiteral("Concepto:"), QStringLiteral("DEPR_CONC"), 60, this);
    m_referencia = campo(f, QStringLiteral("Referencia:"), QStringLiteral("DEPR_REFER"), 20, this);
    auto *libros = new QHBoxLayout;
    m_local = new QRadioButton(QStringLiteral("Solo Norma local"), this);
    m_niif = new QRadioButton(QStringLiteral("Solo NIIF"), this);
    m_ambas = new QRadioButton(QStringLiteral("Ambas"), this);
    m_ambas->setChecked(true);
    // The three end up under the same parent, so Qt keeps exactly one of them checked. guarde
    // counts on that: it tests the first two and takes the third for granted.
    for (QRadioButton *r : {m_local, m_niif, m_ambas}) libros->addWidget(r);
    f->addRow(QStringLiteral("Depreciar en:"), libros);
    cv->addLayout(f);
    botones_forma(m_cabecera, cv, [this] { Grabar(); });
    v->addWidget(m_cabecera);

    m_unidades = new QGroupBox(QStringLiteral("Activos a depreciar en unidades/horas producción"), this);
    auto *uv = new QVBoxLayout(m_unidades);
    m_tabla = new QTableWidget(0, 6, m_unidades);
    m_tabla->setObjectName(QStringLiteral("unidades"));
    m_tabla->setHorizontalHeaderLabels({QStringLiteral("#"), QStringLiteral("Activo"), QStringLiteral("Descripción"),
                                        QStringLiteral("Ult.Dep."), QStringLiteral("Uni.Rest."), QStringLiteral("Unidades")});
    m_tabla->horizontalHeader()->setStretchLastSection(true);
    m_tabla->verticalHeader()->hide();
    // F2 is the form's key (it continues), never the cell editor's.
    m_tabla->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                             QAbstractItemView::SelectedClicked);
    // Widths for the first five columns only; the sixth, "Unidades", stretches over the space
    // left.
    int columna = 0;
    for (int ancho : {30, 80, 150, 80, 70}) m_tabla->setColumnWidth(columna++, ancho);
    uv->addWidget(m_tabla);
    // The navigator: a row added takes an asset typed in its code cell; an asset that produced
    // nothing this period is taken off the run; refresh lists the assets of the run again.
    uv->addLayout(navegador(m_unidades, m_tabla,
                            {{"+", "nuevaUnidad", [this] { agregue_unidad(); }},
                             {"-", "borrarUnidad",
                              [this] {
                                  // currentRow() is -1 when no cell is current, and then nothing
                                  // is removed. Taking the row out is enough to leave the asset
                                  // out of the run, because Continuar builds the list again from
                                  // the rows that remain.
                                  if (m_tabla->currentRow() >= 0) m_tabla->removeRow(m_tabla->currentRow());
                                  renumere_unidades();
                                  m_tabla->setFocus();
                              }},
                             {"Refrescar", "refrescarUnidades", [this] { muestre_unidades(Tactivos::por_unidades(m_bloque->fecha())); }}}));
    connect(m_tabla, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *i) {
        // An asset typed in a row added shows its description.
        if (i->column() != 1 || !(i->flags() & Qt::ItemIsEditable)) return;
        // Writing the description changes another item of the same table, which would raise
        // itemChanged again from inside its own handler.
        const QSignalBlocker b(m_tabla);
        if (QTableWidgetItem *d = m_tabla->item(i->row(), 2)) d->setText(fdmcnt->desc_activo(i->text().trimmed()));
    });
    auto *continuar = new QPushButton(QStringLiteral("Continuar"), m_unidades);
    continuar->setObjectName(QStringLiteral("Continuar"));
    connect(continuar, &QPushButton::clicked, this, &Tfcalculadep::Continuar);
    uv->addWidget(continuar, 0, Qt::AlignRight);
    m_unidades->hide();
    v->addWidget(m_unidades, 1);
}

// The hidden state of the units group tells the step the form is in. isHidden reports the explicit
// hide() or show() of the group itself, so the answer does not depend on the form being on screen.
bool Tfcalculadep::en_unidades() const
{
    return !m_unidades->isHidden();
}

// The save common to both steps: gathers the voucher and the texts, adds them to the units already
// in m_corrida, posts the run and closes the form. It returns false when the run was refused,
// which Continuar uses to put the keyboard back in the table.
bool Tfcalculadep::guarde()
{
    // Has to come first: fecha() may still fill in the prefix and the number that the next lines
    // read.
    m_corrida.fecha = m_bloque->fecha();
    m_corrida.tipo = m_bloque->bloque.tipo;
    m_corrida.prefijo = m_bloque->bloque.prefijo;
    m_corrida.numero = m_bloque->numero->text().trimmed();
    m_corrida.concepto = m_concepto->text();
    m_corrida.referencia = m_referencia->text();
    // The books as the run stores them: "C" for the local rules only, "N" for NIIF only and "A"
    // for both.
    m_corrida.libros = m_local->isChecked() ? QStringLiteral("C") : m_niif->isChecked() ? QStringLiteral("N") : QStringLiteral("A");
    // A refused run keeps the form open with what was typed.
    if (Tactivos::grabe(m_corrida) == 0) return false;
    cierre(this);
    return true;
}

// F2 and the "F2:Grabar" button arrive here in the first step. If no asset is depreciated by
// units, the run is saved at once; otherwise the header gives way to the units table and the save
// waits for a second F2 or "Continuar", which both go through Continuar.
void Tfcalculadep::Grabar()
{
    if (en_unidades()) return Continuar();
    // The assets are looked up for the date in the panel, so the day is settled by fecha() before
    // the query.
    m_corrida.unidades = Tactivos::por_unidades(m_bloque->fecha());
    if (m_corrida.unidades.isEmpty()) {
        guarde();
        return;
    }
    muestre_unidades(m_corrida.unidades);
    m_cabecera->hide();
    m_unidades->show();
    // The form has a fixed size, so the room for the table has to be given by a new one: 360 high
    // in place of 221.
    setFixedSize(560, 360);
    // The frame around the form grows with it, so the units and "Continuar" show whole.
    if (auto *marco = qobject_cast<QMdiSubWindow *>(parentWidget())) marco->adjustSize();
    m_tabla->setFocus();
    // Starts on the units of the first asset, the only column that can be typed in the rows listed
    // from the query.
    m_tabla->setCurrentCell(0, 5);
}

// Replaces all the rows by the given assets; units typed before and rows added by hand are
// dropped. Signals are blocked while the cells are filled, so that the itemChanged handler does
// not run for each of them.
void Tfcalculadep::muestre_unidades(const QList<UnidadesActivo> &unidades)
{
    const QSignalBlocker b(m_tabla);
    m_tabla->setRowCount(0);
    for (const UnidadesActivo &u : unidades) {
        const int fila = m_tabla->rowCount();
        m_tabla->insertRow(fila);
        const QStringList textos{QString(), u.activo, u.descripcion, u.fecult, QString::number(u.unirest), QString::number(u.unidades)};
        for (int c = 0; c < textos.size(); ++c) {
            auto *item = new QTableWidgetItem(textos.at(c));
            // Only the units can be typed in these rows. A code that cannot be edited also marks
            // the row as coming from the query, since the itemChanged handler looks up a
            // description only for editable codes.
            if (c != 5) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            m_tabla->setItem(fila, c, item);
        }
    }
    renumere_unidades();
}

// Adds an empty row for an asset the query did not list. Unlike in muestre_unidades, the code in
// column 1 is editable here; the units start at 0 and the description is filled in when the code
// is typed.
void Tfcalculadep::agregue_unidad()
{
    const QSignalBlocker b(m_tabla);
    const int fila = m_tabla->rowCount();
    m_tabla->insertRow(fila);
    for (int c = 0; c < 6; ++c) {
        auto *item = new QTableWidgetItem(c == 5 ? QStringLiteral("0") : QString());
        if (c != 1 && c != 5) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        m_tabla->setItem(fila, c, item);
    }
    renumere_unidades();
    m_tabla->setFocus();
    m_tabla->setCurrentCell(fila, 1);
}

// Writes the position of each row, from 1, in its first column. It is called after rows are added,
// removed or listed again, so removing the second of four rows leaves 1, 2, 3 and not 1, 3, 4.
void Tfcalculadep::renumere_unidades()
{
    const QSignalBlocker b(m_tabla);
    for (int i = 0; i < m_tabla->rowCount(); ++i)
        if (QTableWidgetItem *n = m_tabla->item(i, 0)) n->setText(QString::number(i + 1));
}

// The second step: turns the table into the list of units of the run and saves it. The list is
// emptied and built anew on every call, so a second attempt after a refusal does not add the
// assets twice.
void Tfcalculadep::Continuar()
{
    // A cell still being typed keeps its units: leaving it writes them.
    if (QWidget *c = m_unidades->findChild<QPushButton *>(QStringLiteral("Continuar"))) c->setFocus();
    // The rows as the grid holds them; a row added without an asset is left out.
    m_corrida.unidades.clear();
    for (int i = 0; i < m_tabla->rowCount(); ++i) {
        // A missing cell reads as empty text, and a text that is not a whole number becomes 0
        // units through toInt().
        const auto celda = [&](int c) { return m_tabla->item(i, c) ? m_tabla->item(i, c)->text().trimmed() : QString(); };
        if (celda(1).isEmpty()) continue;
        m_corrida.unidades << UnidadesActivo{celda(1), celda(2), celda(3), celda(4).toInt(), celda(5).toInt()};
    }
    if (guarde()) return;
    // Refused: the keyboard goes back to the first asset still without units.
    int fila = 0;
    while (fila < m_tabla->rowCount() - 1 && m_tabla->item(fila, 5) && m_tabla->item(fila, 5)->text().toInt() > 0) ++fila;
    // fila is the first row whose units are not above zero, or the last row when all have some.
    // With units 12, 0 and 5 it is 1, the second row; with 12, 4 and 5 it is 2.
    m_tabla->setFocus();
    m_tabla->setCurrentCell(fila, 5);
}

// Goes through Grabar in both steps, which passes the call on to Continuar when the units are on
// screen.
void Tfcalculadep::keyPressEvent(QKeyEvent *e)
{
    if (!teclas_forma(e, this, [this] { Grabar(); })) QWidget::keyPressEvent(e);
}

bool Tfcalculadep::event(QEvent *e)
{
    // Activating the window refills an empty day and picks the first type if there is none yet;
    // the event then goes on to QWidget as usual.
    if (e->type() == QEvent::WindowActivate) m_bloque->entre();
    return QWidget::event(e);
}

// ---- disposal ----------------------------------------------------------------------------------

Tfbajaactivo::Tfbajaactivo(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Tfbajaactivo"));
    setWindowTitle(QStringLiteral("Baja de activo"));
    setFixedSize(560, 177 + 30);
    setProperty("tamano_fijo", true);
    // Takes the code handed over by the list and empties the shared field, so that it does not
    // reach a form opened later. From here on the form works only with m_baja.activo.
    m_baja.activo = fdmcnt->activo_actual;
    fdmcnt->activo_actual.clear();
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(8, 8, 8, 0);
    auto *a = new QLabel(m_baja.activo + QStringLiteral("  ") + fdmcnt->desc_activo(m_baja.activo), this);
    a->setObjectName(QStringLiteral("activo"));
    v->addWidget(a);
    m_bloque = new PanelComprobante(BloqueComprobante::Variante::SinCambioTipo, this);
    v->addWidget(m_bloque);
    auto *f = new QFormLayout;
    m_concepto = campo(f, QStringLiteral("Concepto:"), QStringLiteral("DEPR_CONC"), 60, this);
    m_referencia = campo(f, QStringLiteral("Referencia:"), QStringLiteral("DEPR_REFER"), 20, this);
    v->addLayout(f);
    botones_forma(this, v, [this] { Grabar(); });
}

// Fills the disposal from the boxes and posts it. The asset was set in the constructor and is not
// read again, and a result of 0 leaves the form open with everything that was typed.
void Tfbajaactivo::Grabar()
{
    // Read before the number, because fecha() proposes one when the box is empty.
    m_baja.fecha = m_bloque->fecha();
    m_baja.tipo = m_bloque->bloque.tipo;
    m_baja.prefijo = m_bloque->prefijo->currentText();
    m_baja.numero = m_bloque->numero->text().trimmed();
    m_baja.concepto = m_concepto->text();
    m_baja.referencia = m_referencia->text();
    if (Tactivos::grabe(m_baja) != 0) cierre(this);
}

void Tfbajaactivo::keyPressEvent(QKeyEvent *e)
{
    if (!teclas_forma(e, this, [this] { Grabar(); })) QWidget::keyPressEvent(e);
}

bool Tfbajaactivo::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate) m_bloque->entre();
    return QWidget::event(e);
}

// ---- new value ---------------------------------------------------------------------------------

Tfvalactivo::Tfvalactivo(QWidget *parent) : QWidget(parent), m_bloque(nullptr)
{
    setObjectName(QStringLiteral("Tfvalactivo"));
    setWindowTitle(QStringLiteral("Nuevo valor activo"));
    // Taller than the original so its fifteen rows of boxes show at their height.
    setFixedSize(706, 560);
    setProperty("tamano_fijo", true);
    valor.activo = fdmcnt->activo_actual;
    fdmcnt->activo_actual.clear();
    // PanelComprobante does this too, but it is created further down, and compone_fecha needs the
    // period already here.
    fdmcnt->inicie_periodo();
    // The book value is taken once, on the 1st of the user's period.
    valor.fecha = fdmcnt->compone_fecha(1);
    valor.valor = Tactivos::valor(valor.activo, valor.fecha, false);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(8, 8, 8, 0);
    auto *cab = new QFormLayout;
    auto *cod = new QLabel(valor.activo, this);
    cod->setObjectName(QStringLiteral("ACFJ_COD"));
    cab->addRow(QStringLiteral("Código:"), cod);
    cab->addRow(QStringLiteral("Descripción:"), new QLabel(fdmcnt->desc_activo(valor.activo), this));
    v->addLayout(cab);

    auto *grilla = new QTableWidget(0, 8, this);
    grilla->setObjectName(QStringLiteral("valores"));
    grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grilla->setHorizontalHeaderLabels({QStringLiteral("Fecha"), QStringLiteral("Valor"), QStringLiteral("Vr. Uso"),
                                       QStringLiteral("Costo Uso"), QStringLiteral("Vr. Venta"), QStringLiteral("Costo Venta"),
                                       QStringLiteral("Vr. Recuperable"), QStringLiteral("Diferencia")});
    // Each row must bring at least eight values in the order of the headings: the date, shown as
    // text, and seven amounts, shown with the mask.
    const QList<QVariantList> filas = Tactivos::valores(valor.activo);
    grilla->setRowCount(filas.size());
    for (int i = 0; i < filas.size(); ++i)
        for (int c = 0; c < 8; ++c)
            grilla->setItem(i, c, new QTableWidgetItem(c == 0 ? filas[i][c].toString() : monto(filas[i][c].toDouble())));
    v->addWidget(grilla, 1);

    auto *f = new QFormLayout;
    m_valor = solo_lectura(f, QStringLiteral("Valor en libros:"), QStringLiteral("ACFV_VALOR"), this);
    m_vruso = campo(f, QStringLiteral("Valor en Uso  =  Valor uso producción:"), QStringLiteral("ACFV_VRUSO"), 18, this);
    m_csuso = campo(f, QStringLiteral("- Costo uso:"), QStringLiteral("ACFJ_CSUSO"), 18, this);
    m_uso = solo_lectura(f, QStringLiteral("="), QStringLiteral("uso"), this);
    m_prventa = campo(f, QStringLiteral("Valor Razonable  =  Precio de venta:"), QStringLiteral("ACFV_PRVENTA"), 18, this);
    m_csventa = campo(f, QStringLiteral("- Costo venta:"), QStringLiteral("ACFV_CSVENTA"), 18, this);
    m_razonable = solo_lectura(f, QStringLiteral("="), QStringLiteral("razonable"), this);
    m_recuperable = solo_lectura(f, QStringLiteral("Valor recuperable:"), QStringLiteral("ACFV_VRRECUP"), this);
    m_diferencia = campo(f, QStringLiteral("Deterioro/Superavit:"), QStringLiteral("ACFV_DIFER"), 18, this);
    v->addLayout(f);
    m_bloque = new PanelComprobante(BloqueComprobante::Variante::ConPrefijo, this);
    v->addWidget(m_bloque);
    auto *fc = new QFormLayout;
    m_concepto = campo(fc, QStringLiteral("Concepto:"), QStringLiteral("ACFV_CONC"), 60, this);
    v->addLayout(fc);
    // Typing in one of these four recalculates everything; the difference is not among them, so it
    // can be corrected by hand without starting the calculation over.
    for (QLineEdit *e : {m_vruso, m_csuso, m_prventa, m_csventa})
        connect(e, &QLineEdit::textEdited, this, &Tfvalactivo::recalcule);
    connect(m_diferencia, &QLineEdit::textEdited, this, [this] { valor.diferencia = lea_monto(m_diferencia); });
    botones_forma(this, v, [this] { Grabar(); });
    m_valor->setText(monto(valor.valor));
    // Fills the result boxes once with the amounts still empty, each of which counts as 0.
    recalcule();
}

// Reads the four amounts, lets the record calculate and shows the results. The difference is
// written over each time, so one typed by hand lasts until one of the four amounts is edited
// again. The setText calls do not raise textEdited, so this does not call itself.
void Tfvalactivo::recalcule()
{
    valor.vruso = lea_monto(m_vruso);
    valor.csuso = lea_monto(m_csuso);
    valor.prventa = lea_monto(m_prventa);
    valor.csventa = lea_monto(m_csventa);
    valor.calcule();
    m_uso->setText(monto(valor.valor_uso()));
    m_razonable->setText(monto(valor.valor_razonable()));
    m_recuperable->setText(monto(valor.recuperable));
    // This result goes into a box that lea_monto and Grabar read back, so it is written with
    // Digitado's own number text and not with the display mask of the labels.
    m_diferencia->setText(Digitado::texto_numero(valor.diferencia));
}

// Checks the five amounts before anything is stored. This matters because lea_monto turns a text
// that is not a number into 0, and without the check such a box would be saved as zero. The first
// box refused gets the keyboard and the save stops there.
void Tfvalactivo::Grabar()
{
    // A box that does not hold a number is told and the row waits for it.
    const std::pair<QLineEdit *, const char *> cajas[] = {{m_vruso, "Valor uso producción"}, {m_csuso, "Costo uso"},
                                                         {m_prventa, "Precio de venta"},   {m_csventa, "Costo venta"},
                                                         {m_diferencia, "Deterioro/Superavit"}};
    for (const auto &[caja, titulo] : cajas)
        if (!Digitado::acepte(Digitado::numero(QString::fromUtf8(titulo), caja->text()))) {
            caja->setFocus();
            return;
        }
    valor.diferencia = lea_monto(m_diferencia);
    // The date follows the day; the book value stays the one of the 1st.
    valor.fecha = m_bloque->fecha();
    valor.tipo = m_bloque->bloque.tipo;
    valor.prefijo = m_bloque->prefijo->currentText();
    valor.numero = m_bloque->numero->text().trimmed();
    valor.concepto = m_concepto->text();
    if (Tactivos::grabe(valor) != 0) cierre(this);
}

void Tfvalactivo::keyPressEvent(QKeyEvent *e)
{
    if (!teclas_forma(e, this, [this] { Grabar(); })) QWidget::keyPressEvent(e);
}

bool Tfvalactivo::event(QEvent *e)
{
    // The panel is tested because events, such as the one for the change of title, already arrive
    // while the constructor runs; m_bloque stays null until the panel is created.
    if (e->type() == QEvent::WindowActivate && m_bloque) {
        m_bloque->entre();
        // Coming to the form puts the keyboard on "Tipo:"; a message closing over it leaves the
        // keyboard in the box it was in (a refused amount is mended there).
        const QWidget *foco = QApplication::focusWidget();
        if (!foco || !isAncestorOf(foco)) m_bloque->tipo->setFocus();
    }
    return QWidget::event(e);
}

// ---- list of runs ------------------------------------------------------------------------------

Tfbuscdep::Tfbuscdep(QWidget *parent) : QWidget(parent), m_ds(new ClientDataSet(this, &fdm->Velmora))
{
    setObjectName(QStringLiteral("Tfbuscdep"));
    setWindowTitle(QStringLiteral("Depreciaciones"));
    setFixedSize(715, 278);
    setProperty("tamano_fijo", true);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 0);
    auto *filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Concepto:"), this));
    m_concepto = new QLineEdit(this);
    m_concepto->setObjectName(QStringLiteral("concepto"));
    m_concepto->setMaxLength(60);
    filtros->addWidget(m_concepto, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Fecha:"), this));
    m_fecha = new QLineEdit(this);
    m_fecha->setObjectName(QStringLiteral("fecha"));
    m_fecha->setMaxLength(8);
    m_fecha->setPlaceholderText(QStringLiteral("aaaammdd"));
    // Written as 'yyyymmdd': only digits are typed.
    m_fecha->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,8}")), m_fecha));
    filtros->addWidget(m_fecha);
    auto *buscar = new QPushButton(QStringLiteral("Buscar"), this);
    buscar->setObjectName(QStringLiteral("Buscar"));
    filtros->addWidget(buscar);
    v->addLayout(filtros);
    connect(buscar, &QPushButton::clicked, this, [this] { Buscar(); });
    m_grilla = new DbGrid(this);
    m_grilla->setObjectName(QStringLiteral("grilla"));
    m_grilla->setTituloImpresion(windowTitle());
    m_grilla->setProperty("nombre_archivo", QStringLiteral("Depreciaciones"));
    m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    estilo_grilla(m_grilla);
    // A click on a title applies the filters ordered by that column.
    m_grilla->setOrdenPorConsulta([this](const QString &campo) { Buscar(campo); });
    v->addWidget(m_grilla, 1);
    QHBoxLayout *fila = nullptr;
    v->addWidget(panel_botones(this, &fila));
    connect(boton(fila, QStringLiteral("F5: Nuevo"), QStringLiteral("Nuevo")), &QPushButton::clicked, this, &Tfbuscdep::Nuevo);
    connect(boton(fila, QStringLiteral("F4:Modificar"), QStringLiteral("Modificar")), &QPushButton::clicked, this,
            &Tfbuscdep::Modificar);
    connect(boton(fila, QStringLiteral("F3:Eliminar"), QStringLiteral("Eliminar")), &QPushButton::clicked, this,
            &Tfbuscdep::Eliminar);
    fila->addStretch();
    connect(boton(fila, QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this, [this] { cierre(this); });
    // Shows the runs as soon as the form opens, with both filters still empty.
    Buscar();
}

// Reads the runs for the two filters in the given order and binds them to the grid. The order is
// kept in m_orden so that reads not asked for by the user, after a run is created or deleted or
// when the window is activated, keep the column chosen; the "Buscar" button goes back to the
// default order.
void Tfbuscdep::Buscar(const QString &orden)
{
    m_orden = orden;
    QVariantList params;
    Listas::prepare(*m_ds, Tactivos::sql_corridas(m_concepto->text(), m_fecha->text(), orden, params), params);
    FbConnection::guarded([&] {
        // A set that is already open is closed first, so that opening it reads the rows of the
        // statement just prepared.
        if (m_ds->active()) m_ds->close();
        m_ds->open();
    });
    m_grilla->setDataSet(m_ds,
                         {QStringLiteral("TICO_COD"), QStringLiteral("PRCO_PREF"), QStringLiteral("ENCO_NUMERO"),
                          QStringLiteral("DEPR_FECHA"), QStringLiteral("DEPR_CONC")},
                         {QStringLiteral("Comp."), QStringLiteral("Pref."), QStringLiteral("Número"), QStringLiteral("Fecha"),
                          QStringLiteral("Concepto")});
    int c = 0;
    // Set after setDataSet, because on the first read the grid has no columns before that.
    for (int ancho : {60, 50, 70, 80, 360}) m_grilla->setColumnWidth(c++, ancho);
}

// A field of the current row, or an invalid QVariant when the set is closed or empty or no row is
// current. The callers rely on its conversions: toInt() gives 0, which they treat as nothing
// selected, and toString() gives an empty text.
QVariant Tfbuscdep::actual(const char *campo) const
{
    if (!m_ds->active() || m_ds->isEmpty()) return {};
    const int f = m_grilla->filaActual();
    if (f < 0) return {};
    return m_ds->rowValue(f, m_ds->fieldIndex(QLatin1String(campo)));
}

void Tfbuscdep::Nuevo()
{
    // The run's form can outlive this list, so the callback checks the QPointer before it reads
    // the rows again in the same order.
    abra(QStringLiteral("Tfcalculadep"), this, hija([self = QPointer<Tfbuscdep>(this)] {
             if (self) self->Buscar(self->m_orden);
         }));
}

void Tfbuscdep::Modificar()
{
    // The voucher of the run is what gets opened, not the run itself. Its number goes into
    // comprobante_editar before the form is opened.
    const int consec = actual("ENCO_CONSEC").toInt();
    if (consec == 0) return;
    fdmcnt->comprobante_editar = QString::number(consec);
    abra(QStringLiteral("Tfedtmovimien"), this);
}

// Deletes the current run after asking. It is identified by DEPR_ID, while the question names its
// voucher by type, prefix and number separated by spaces. The rows are read again only if elimine
// reports success, so after a failure the list stays as it was.
void Tfbuscdep::Eliminar()
{
    const int id = actual("DEPR_ID").toInt();
    if (id == 0) return;
    const QString texto = actual("TICO_COD").toString() + QLatin1Char(' ') + actual("PRCO_PREF").toString() +
                          QLatin1Char(' ') + actual("ENCO_NUMERO").toString();
    if (!dialogs().yesNo(QStringLiteral("Desea borrar definitivamente la depreciación ") + texto + QStringLiteral("?"))) return;
    if (Tactivos::elimine(id)) Buscar(m_orden);
}

void Tfbuscdep::keyPressEvent(QKeyEvent *e)
{
    // Shift+F12 takes the keyboard to the concept filter. It has to be tested before the next
    // check, which passes every key with a modifier on to QWidget.
    if (e->key() == Qt::Key_F12 && e->modifiers() == Qt::ShiftModifier) {
        m_concepto->setFocus();
        return;
    }
    if (!sin_modificadores(e->modifiers())) return QWidget::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_F3: Eliminar(); return;
    case Qt::Key_F4: Modificar(); return;
    case Qt::Key_F5: Nuevo(); return;
    case Qt::Key_Escape: cierre(this); return;
    default: QWidget::keyPressEvent(e);
    }
}

bool Tfbuscdep::event(QEvent *e)
{
    // Brings the rows up to date when the user comes back from another window, for instance after
    // changing a voucher opened with F4.
    if (e->type() == QEvent::WindowActivate && m_ds->active()) Buscar(m_orden);
    return QWidget::event(e);
}

// ---- vouchers of an asset ----------------------------------------------------------------------

Tfmovactivo::Tfmovactivo(QWidget *parent) : QWidget(parent), m_ds(new ClientDataSet(this, &fdm->Velmora))
{
    setObjectName(QStringLiteral("Tfmovactivo"));
    setWindowTitle(QStringLiteral("Movimiento por activo"));
    setFixedSize(676, 273);
    setProperty("tamano_fijo", true);
    // The form keeps its own copy, so a later change of the shared field does not alter which
    // asset Lea reads.
    m_activo = fdmcnt->activo_actual;
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 0);
    auto *cab = new QHBoxLayout;
    auto *cod = new QLabel(m_activo, this);
    cod->setObjectName(QStringLiteral("ACFJ_COD"));
    auto *desc = new QLabel(fdmcnt->desc_activo(m_activo), this);
    desc->setObjectName(QStringLiteral("ACFJ_DESC"));
    cab->addWidget(new QLabel(QStringLiteral("Activo:"), this));
    cab->addWidget(cod);
    cab->addWidget(desc, 1);
    m_niif = new QCheckBox(QStringLiteral("Cuentas NIIF"), this);
    m_niif->setObjectName(QStringLiteral("niif"));
    // The box starts ticked unless the setting is exactly "2649"; an empty or any other value
    // shows the NIIF accounts.
    m_niif->setChecked(fdm->configuracion(QStringLiteral("CONTABILIDAD"), QStringLiteral("GENERAL"),
                                          QStringLiteral("MOSTRAR VENTANAS 2649 O NIIF INICIALMENTE AL REGISTRAR "
                                                         "COMPROBANTES Y HACER CONSULTAS")) != QLatin1String("2649"));
    cab->addWidget(m_niif);
    v->addLayout(cab);
    // clicked is raised by the user only. The first read is therefore the call to Lea at the end
    // of the constructor, made once the grid exists.
    connect(m_niif, &QCheckBox::clicked, this, &Tfmovactivo::Lea);
    m_grilla = new DbGrid(this);
    m_grilla->setObjectName(QStringLiteral("grilla"));
    m_grilla->setTituloImpresion(windowTitle());
    m_grilla->setProperty("nombre_archivo", QStringLiteral("Movactivo"));
    m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    estilo_grilla(m_grilla);
    connect(m_grilla, &QAbstractItemView::doubleClicked, this, &Tfmovactivo::Consultar);
    v->addWidget(m_grilla, 1);
    QHBoxLayout *fila = nullptr;
    v->addWidget(panel_botones(this, &fila));
    connect(boton(fila, QStringLiteral("F4:Consultar"), QStringLiteral("Consultar")), &QPushButton::clicked, this,
            &Tfmovactivo::Consultar);
    fila->addStretch();
    connect(boton(fila, QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this, [this] { cierre(this); });
    Lea();
}

// Reads the vouchers of the asset for the set of accounts chosen in the check box. It runs on
// opening, on each click of the box and when the window is activated, and it sets the columns,
// masks, totals and widths again every time.
void Tfmovactivo::Lea()
{
    QVariantList params;
    Listas::prepare(*m_ds, Tactivos::sql_comprobantes(m_activo, m_niif->isChecked(), params), params);
    FbConnection::guarded([&] {
        if (m_ds->active()) m_ds->close();
        m_ds->open();
    });
    m_grilla->setDataSet(m_ds,
                         {QStringLiteral("TIPO"), QStringLiteral("PREFIJO"), QStringLiteral("NUMERO"), QStringLiteral("FECHA"),
                          QStringLiteral("CONCEPTO"), QStringLiteral("DEBITO"), QStringLiteral("CREDITO")},
                         {QStringLiteral("TIPO"), QStringLiteral("Pref."), QStringLiteral("Número"), QStringLiteral("Fecha"),
                          QStringLiteral("Concepto"), QStringLiteral("Débitos"), QStringLiteral("Créditos")});
    for (const char *c : {"DEBITO", "CREDITO"}) m_grilla->dataSetModel()->setMascara(QLatin1String(c), QStringLiteral("#,##0.00"));
    // The two columns that carry the amount mask are also the ones totalled under the grid.
    m_grilla->setSumas({QStringLiteral("DEBITO"), QStringLiteral("CREDITO")});
    int c = 0;
    // One width for each of the seven fields bound above, in the same order.
    for (int ancho : {45, 45, 65, 75, 200, 105, 105}) m_grilla->setColumnWidth(c++, ancho);
}

// Opens the voucher of the current row, from the button, a double click or the keyboard. Nothing
// happens without a current row or when its ID is 0, so the voucher form is not opened without a
// voucher.
void Tfmovactivo::Consultar()
{
    if (!m_ds->active() || m_ds->isEmpty() || m_grilla->filaActual() < 0) return;
    const int id = m_ds->rowValue(m_grilla->filaActual(), m_ds->fieldIndex(QStringLiteral("ID"))).toInt();
    if (id == 0) return;
    fdmcnt->comprobante_editar = QString::number(id);
    abra(QStringLiteral("Tfedtmovimien"), this);
}

void Tfmovactivo::keyPressEvent(QKeyEvent *e)
{
    if (!sin_modificadores(e->modifiers())) return QWidget::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_F8:
    case Qt::Key_Return:
    case Qt::Key_Enter: Consultar(); return;
    case Qt::Key_Escape: cierre(this); return;
    default: QWidget::keyPressEvent(e);
    }
}

bool Tfmovactivo::event(QEvent *e)
{
    // A voucher opened from here may have been changed in the meantime, so coming back reads the
    // rows again.
    if (e->type() == QEvent::WindowActivate && m_ds->active()) Lea();
    return QWidget::event(e);
}
