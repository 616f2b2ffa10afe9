/*
 * Searches vouchers by type, prefix, number, dates, concept and reference, and approves them one
 * at a time or by ranges. buscar() turns the fields into a filter, core fills its list and the
 * grid shows it. Actions on a voucher first call sincronice(), so that core's current record is
 * the selected row, and take the id from there. The id is handed over in shared state before the
 * next window opens, and the search is repeated when this window becomes active again. Tfokmov
 * gathers the ranges and leaves the approval to Tokmov, showing its progress in a bar.
 */
#include "accounting/ui/buscomproba.h"
#include "accounting/listascontables.h"
#include "accounting/notasdoc.h"

#include "accounting/comprobante.h"
#include "accounting/dmcnt.h"
#include "parties/dmter.h"
#include "platform/campodigitado.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfbuscomproba);
VELMORA_REGISTER_WINDOW(Tfokmov);

using namespace Ventanas;

namespace {
// Builds a named field; the name is what campo() looks up later. With digitos the validator
// accepts digits alone, and also an empty text, so a numeric filter can be left blank. The
// validator belongs to the field and is deleted with it.
QLineEdit *texto(const QString &nombre, int largo, bool digitos = false)
{
    auto *e = new QLineEdit;
    e->setObjectName(nombre);
    e->setMaxLength(largo);
    if (digitos) e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    else vigile_texto(e, nombre);
    return e;
}
} // namespace

// ---- search -----------------------------------------------------------------------------------

Tfbuscomproba::Tfbuscomproba(QWidget *parent) : QWidget(parent), core(this)
{
    setObjectName(QStringLiteral("Tfbuscomproba"));
    setWindowTitle(QStringLiteral("Búsqueda de comprobantes"));
    resize(634, 297);
    setProperty("tamano_fijo", true);
    m_tipo = new QComboBox;
    m_tipo->setObjectName(QStringLiteral("tipo"));
    // The second member of the pair is shown and the first travels as item data, which buscar()
    // puts in the filter.
    for (const auto &t : core.tipos) m_tipo->addItem(t.second, t.first);
    const int i = m_tipo->findData(fdmcnt->tipo_buscar.trimmed());
    // A type left in tipo_buscar is preselected when the list has it. Emptiness is tested apart
    // because findData() would also match an item whose code is empty.
    if (!fdmcnt->tipo_buscar.isEmpty() && i >= 0) m_tipo->setCurrentIndex(i);
    // Called before the dates are composed from ano_contable, so that a year set by this call is
    // the one they use.
    fdmcnt->inicie_periodo();
    m_prefijo = texto(QStringLiteral("prefijo"), 4);
    m_numero = texto(QStringLiteral("numero"), 6, true);
    m_desde = texto(QStringLiteral("desde"), 8, true);
    m_hasta = texto(QStringLiteral("hasta"), 8, true);
    m_desde->setText(fdmcnt->ano_contable + QStringLiteral("0101"));
    // The upper limit uses month 13, which compares above December: for 2024 the range runs from
    // 20240101 to 20241331, so dates written with a thirteenth month fall inside it too.
    m_hasta->setText(fdmcnt->ano_contable + QStringLiteral("1331"));
    m_concepto = texto(QStringLiteral("concepto"), 60);
    m_referencia = texto(QStringLiteral("referencia"), 20);
    auto *f = new QGridLayout;
    f->addWidget(new QLabel(QStringLiteral("Tipo:")), 0, 0);
    f->addWidget(m_tipo, 0, 1);
    f->addWidget(new QLabel(QStringLiteral("Prefijo:")), 0, 2);
    f->addWidget(m_prefijo, 0, 3);
    f->addWidget(new QLabel(QStringLiteral("Número:")), 0, 4);
    f->addWidget(m_numero, 0, 5);
    f->addWidget(new QLabel(QStringLiteral("Fechas (aaaammdd):")), 1, 0);
    f->addWidget(m_desde, 1, 1);
    f->addWidget(m_hasta, 1, 3);
    f->addWidget(new QLabel(QStringLiteral("Concepto:")), 2, 0);
    f->addWidget(m_concepto, 2, 1, 1, 3);
    f->addWidget(new QLabel(QStringLiteral("Ref.:")), 2, 4);
    f->addWidget(m_referencia, 2, 5);
    auto *bBuscar = new QPushButton(QStringLiteral("Buscar"));
    bBuscar->setObjectName(QStringLiteral("buscar"));
    bBuscar->setAutoDefault(false);
    f->addWidget(bBuscar, 1, 5);
    connect(bBuscar, &QPushButton::clicked, this, &Tfbuscomproba::buscar);
    // The fields share the grid's filter, so Enter moves on from them and the function keys work
    // while typing.
    for (QLineEdit *e : {m_prefijo, m_numero, m_desde, m_hasta, m_concepto, m_referencia}) e->installEventFilter(this);

    m_grid = new DbGrid;
    m_grid->setObjectName(QStringLiteral("grilla"));
    estilo_grilla(m_grid);
    m_grid->setTituloImpresion(windowTitle());
    m_grid->setProperty("nombre_archivo", QStringLiteral("BuscCompro"));
    m_grid->installEventFilter(this);
    connect(m_grid, &QTableView::doubleClicked, this, &Tfbuscomproba::modificar);

    QHBoxLayout *fila = nullptr;
    QFrame *panel = panel_botones(this, &fila);
    connect(boton(fila, QStringLiteral("F2:Imprimir"), QStringLiteral("imprimir")), &QPushButton::clicked, this,
            &Tfbuscomproba::imprimir);
    connect(boton(fila, QStringLiteral("F4:Modificar"), QStringLiteral("modificar")), &QPushButton::clicked, this,
            &Tfbuscomproba::modificar);
    connect(boton(fila, QStringLiteral("F3:Eliminar"), QStringLiteral("eliminar")), &QPushButton::clicked, this,
            &Tfbuscomproba::eliminar);
    connect(boton(fila, QStringLiteral("F9:Revisado"), QStringLiteral("revisado")), &QPushButton::clicked, this,
            &Tfbuscomproba::revisado);
    connect(boton(fila, QStringLiteral("F11:OK rango"), QStringLiteral("okrango")), &QPushButton::clicked, this,
            &Tfbuscomproba::ok_rango);
    QPushButton *bDoctos = boton(fila, QStringLiteral("F8:Doctos"), QStringLiteral("doctos"));
    // The document notes are a later window; the button waits for it.
    bDoctos->setEnabled(disponible(QStringLiteral("Tfnotasdoc")));
    connect(bDoctos, &QPushButton::clicked, this, &Tfbuscomproba::doctos);
    auto *filtros = new QCheckBox(QStringLiteral("Habilitar filtros"));
    filtros->setFocusPolicy(Qt::NoFocus);
    connect(filtros, &QCheckBox::toggled, m_grid, &DbGrid::setFiltrosVisibles);
    fila->addWidget(filtros);
    fila->addStretch();
    connect(boton(fila, QStringLiteral("Esc:Salir"), QStringLiteral("salir")), &QPushButton::clicked, this,
            [this] { cierre(this); });
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(f);
    lay->addWidget(m_grid, 1);
    lay->addWidget(panel);

    // The constructor cannot stop the window from being created, so when access is denied the
    // closing is queued for the event loop, after construction has ended. With this as context,
    // the call is dropped if the window is destroyed earlier.
    if (!fdm->valide_acceso(QStringLiteral("CONTABILIDAD"), 31)) {
        dialogs().info(Tcomprobante::acceso_negado());
        QTimer::singleShot(0, this, [this] { cierre(this); });
    }
}

Tfbuscomproba::~Tfbuscomproba()
{
    // The preselected type serves one opening; cleared here, it does not carry over to the next
    // search window.
    fdmcnt->tipo_buscar.clear();
}

QLineEdit *Tfbuscomproba::campo(const QString &nombre) const
{
    // Finds the field by the object name given in texto(), such as "desde"; an unknown name gives
    // a null pointer.
    return findChild<QLineEdit *>(nombre);
}

void Tfbuscomproba::buscar()
{
    Tbuscomproba::Filtro f;
    f.tipo = m_tipo->currentData().toString();
    f.prefijo = m_prefijo->text();
    // An empty number stays empty, meaning none was typed; completing it would turn it into a
    // value to search for.
    f.numero = m_numero->text().isEmpty() ? QString() : Tfdm::complete_numero(m_numero->text());
    f.desde = m_desde->text();
    f.hasta = m_hasta->text();
    f.concepto = m_concepto->text();
    f.referencia = m_referencia->text();
    core.busque(f);
    m_grid->setDataSet(&core.lista,
                       {QStringLiteral("ENCO_FECHA"), QStringLiteral("TICO_COD"), QStringLiteral("PRCO_PREF"),
                        QStringLiteral("ENCO_NUMERO"), QStringLiteral("ENCO_CONCEPTO"), QStringLiteral("ENCO_REFER"),
                        QStringLiteral("ENCO_OK")},
                       {QStringLiteral("Fecha"), QStringLiteral("Tipo"), QStringLiteral("Prefijo"), QStringLiteral("Número"),
                        QStringLiteral("Concepto"), QStringLiteral("Ref."), QStringLiteral("OK")});
    // Column 4 is the concept, the longest text. The width is set after setDataSet(), which is
    // given the columns anew at each search.
    m_grid->setColumnWidth(4, 220);
    // Selects the first result, so that the keys have a voucher to act on right after a search.
    if (!core.lista.isEmpty()) m_grid->setCurrentIndex(m_grid->model()->index(0, 0));
}

// Moves core's current record to the row selected in the grid. id_actual() and marque_revisado()
// work on that record, so an action that skips this step could reach another voucher. With no row
// selected the record stays where it was.
void Tfbuscomproba::sincronice()
{
    const int fila = m_grid->filaActual();
    if (fila >= 0) core.lista.setRecNo(fila);
}

void Tfbuscomproba::imprimir()
{
    sincronice();
    const int id = core.id_actual();
    // Id 0 means there is no current voucher, for instance before a search, and nothing is opened.
    if (id == 0) return;
    // Set before abra(), because the print window finds its voucher here and not in an argument.
    fdmcnt->comprobante_editar = QString::number(id);
    abra(QStringLiteral("Tfimprcomproba"), this, modal());
}

void Tfbuscomproba::modificar()
{
    sincronice();
    const int id = core.id_actual();
    if (id == 0) return;
    fdmcnt->comprobante_editar = QString::number(id);
    Apertura a;
    a.dueno = this;
    // Nothing is read again at this point; changeEvent() repeats the search when this window is
    // active once more.
    abra(QStringLiteral("Tfedtmovimien"), this, a);
}

void Tfbuscomproba::eliminar()
{
    sincronice();
    const int id = core.id_actual();
    if (id == 0) return;
    const Tcomprobante::Borrado r = Tcomprobante::pida_borrar(id);
    // Refused access closes the search window, a deletion repeats the search with the fields as
    // they stand, and other outcomes leave the list alone.
    if (r == Tcomprobante::Borrado::SinAcceso) return cierre(this);
    if (r == Tcomprobante::Borrado::Borrado) buscar();
}

void Tfbuscomproba::revisado()
{
    // Marking asks for its own right, a different one from the right checked on opening. Without
    // it the window closes and no voucher is touched.
    if (!fdm->valide_acceso(QStringLiteral("CONTABILIDAD"), 33)) {
        dialogs().info(Tcomprobante::acceso_negado());
        return cierre(this);
    }
    sincronice();
    // The position is noted before marking, so that the same row can be selected again after the
    // refresh. The list is not searched again, so the row still holds the same voucher.
    const int fila = core.lista.recNo();
    if (core.marque_revisado()) {
        m_grid->refresque();
        if (fila >= 0) m_grid->setCurrentIndex(m_grid->model()->index(fila, 0));
    }
}

void Tfbuscomproba::ok_rango()
{
    // The same right as for marking a single voucher, checked before the range window opens.
    if (!fdm->valide_acceso(QStringLiteral("CONTABILIDAD"), 33)) {
        dialogs().info(Tcomprobante::acceso_negado());
        return cierre(this);
    }
    abra(QStringLiteral("Tfokmov"), this);
}

void Tfbuscomproba::doctos()
{
    sincronice();
    const int id = core.id_actual();
    // Checked here as well as on the button, because F8 reaches this method even when the button
    // is disabled.
    if (id == 0 || !disponible(QStringLiteral("Tfnotasdoc"))) return;
    // The voucher id is handed over before the notes window opens, as abra() carries no data for
    // it.
    NotasDocumento::entregue(1, id);
    abra(QStringLiteral("Tfnotasdoc"), this);
}

// One filter serves the text fields and the grid. Enter goes to the next control from a field, but
// opens the voucher from the grid. The listed keys go to keyPressEvent() and are consumed, so they
// are not handled twice; others continue to the control.
bool Tfbuscomproba::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (o != m_grid && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            focusNextChild();
            return true;
        }
        if (o == m_grid && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            modificar();
            return true;
        }
        switch (k->key()) {
        case Qt::Key_F2: case Qt::Key_F3: case Qt::Key_F4: case Qt::Key_F8: case Qt::Key_F9: case Qt::Key_F11:
        case Qt::Key_Escape: keyPressEvent(k); return true;
        default: break;
        }
    }
    return QWidget::eventFilter(o, e);
}

void Tfbuscomproba::keyPressEvent(QKeyEvent *e)
{
    // Has to stand before the modifier test, since it is a Shift combination: it takes the focus
    // back to the type list.
    if (e->key() == Qt::Key_F12 && e->modifiers() == Qt::ShiftModifier) return m_tipo->setFocus();
    if (!sin_modificadores(e->modifiers())) return QWidget::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_F2: imprimir(); return;
    case Qt::Key_F3: eliminar(); return;
    case Qt::Key_F4: modificar(); return;
    case Qt::Key_F8: doctos(); return;
    case Qt::Key_F9: revisado(); return;
    case Qt::Key_F11: ok_rango(); return;
    case Qt::Key_Escape: cierre(this); return;
    default: QWidget::keyPressEvent(e);
    }
}

void Tfbuscomproba::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    // Runs on gaining activation, and not before a first search has made the list active, so
    // opening the window does not start a search by itself.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && core.lista.active()) {
        sincronice();
        const int fila = core.lista.recNo();
        buscar();
        // buscar() has just selected the first row; the earlier position is restored if it still
        // exists. With row 4 selected and four records left, numbered 0 to 3, the first row stays
        // selected. It is a position and not a voucher, so after insertions it may show another
        // one.
        if (fila >= 0 && fila < core.lista.recordCount()) m_grid->setCurrentIndex(m_grid->model()->index(fila, 0));
        m_tipo->setFocus();
    }
}

// ---- approval by ranges ------------------------------------------------------------------------

Tfokmov::Tfokmov(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Tfokmov"));
    setWindowTitle(QStringLiteral("Aprobar movimientos"));
    resize(400, 245);
    setProperty("tamano_fijo", true);
    m_tipo = new QComboBox;
    m_tipo->setObjectName(QStringLiteral("tipo"));
    FbConnection::guarded([&] {
        // The code is trimmed before it becomes item data, because that value goes as it is to
        // Tokmov::prefijos() and into the range.
        for (const ParCodigo &r : ListasContables::tipos_comprobante()) m_tipo->addItem(r.nombre, r.codigo.toString().trimmed());
    });
    m_prefijo = new QComboBox;
    m_prefijo->setObjectName(QStringLiteral("prefijo"));
    m_desde = texto(QStringLiteral("desde"), 8, true);
    m_hasta = texto(QStringLiteral("hasta"), 8, true);
    m_numDesde = texto(QStringLiteral("numDesde"), 6, true);
    m_numHasta = texto(QStringLiteral("numHasta"), 6, true);
    m_tercDesde = texto(QStringLiteral("tercDesde"), 20);
    m_tercHasta = texto(QStringLiteral("tercHasta"), 20);
    auto *f = new QGridLayout;
    f->addWidget(new QLabel(QStringLiteral("Comprobante:")), 0, 0);
    f->addWidget(m_tipo, 0, 1, 1, 2);
    f->addWidget(new QLabel(QStringLiteral("Prefijo:")), 1, 0);
    f->addWidget(m_prefijo, 1, 1);
    f->addWidget(new QLabel(QStringLiteral("Seleccione '...' para todos")), 1, 2);
    f->addWidget(new QLabel(QStringLiteral("Fechas:")), 2, 0);
    f->addWidget(m_desde, 2, 1);
    f->addWidget(m_hasta, 2, 2);
    f->addWidget(new QLabel(QStringLiteral("(aaaammdd)")), 2, 3);
    f->addWidget(new QLabel(QStringLiteral("Números:")), 3, 0);
    f->addWidget(m_numDesde, 3, 1);
    f->addWidget(m_numHasta, 3, 2);
    f->addWidget(new QLabel(QStringLiteral("Terceros:")), 4, 0);
    f->addWidget(m_tercDesde, 4, 1);
    f->addWidget(m_tercHasta, 4, 2);
    // Just the two third-party fields are watched, for the double click that opens the search of
    // third parties.
    for (QLineEdit *e : {m_tercDesde, m_tercHasta}) e->installEventFilter(this);
    m_barra = new QProgressBar;
    m_barra->setRange(0, 100);
    // The bar stays hidden until cambiar() starts an approval with both dates given.
    m_barra->hide();
    QHBoxLayout *fila = nullptr;
    QFrame *panel = panel_botones(this, &fila);
    connect(boton(fila, QStringLiteral("F2:Cambiar"), QStringLiteral("cambiar")), &QPushButton::clicked, this,
            &Tfokmov::cambiar);
    fila->addStretch();
    connect(boton(fila, QStringLiteral("Esc:Salir"), QStringLiteral("salir")), &QPushButton::clicked, this,
            [this] { cierre(this); });
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(f);
    lay->addWidget(m_barra);
    lay->addStretch();
    lay->addWidget(panel);
    // Connected after the types are loaded: adding the first item already changes the current
    // index and would load the prefixes early. The direct call below loads them once for the type
    // selected.
    connect(m_tipo, &QComboBox::currentIndexChanged, this, &Tfokmov::cargue_prefijos);
    cargue_prefijos();
}

QLineEdit *Tfokmov::campo(const QString &nombre) const
{
    return findChild<QLineEdit *>(nombre);
}

void Tfokmov::cargue_prefijos()
{
    m_prefijo->clear();
    m_prefijo->addItems(Tokmov::prefijos(m_tipo->currentData().toString()));
    // Filling an empty combo selects its first item. Index -1 undoes that, so no prefix counts as
    // chosen until the user picks one, and currentText() is empty meanwhile.
    m_prefijo->setCurrentIndex(-1);
}

// Collects the ranges, runs the approval and returns the result of Tokmov::apruebe(). Zero or more
// closes the window; a negative result leaves it open with the fields as typed.
int Tfokmov::cambiar()
{
    Tokmov::Rango r;
    r.tipo = m_tipo->currentData().toString();
    r.prefijo = m_prefijo->currentText();
    r.desde = m_desde->text();
    r.hasta = m_hasta->text();
    // The limits are completed like the number in the search; an empty one stays empty.
    r.numero_desde = m_numDesde->text().isEmpty() ? QString() : Tfdm::complete_numero(m_numDesde->text());
    r.numero_hasta = m_numHasta->text().isEmpty() ? QString() : Tfdm::complete_numero(m_numHasta->text());
    r.tercero_desde = m_tercDesde->text();
    r.tercero_hasta = m_tercHasta->text();
    // With a date missing, the range goes to apruebe() without the progress bar, its result is
    // returned and the window stays open in any case.
    if (r.desde.isEmpty() || r.hasta.isEmpty()) return Tokmov::apruebe(r);
    m_barra->setFormat(QStringLiteral("Aprobando movimientos ... %p%"));
    m_barra->setValue(0);
    m_barra->show();
    // The bar runs from 0 to 100, so the step passed to this function is taken as a percentage.
    const int n = Tokmov::apruebe(r, [this](int paso) { m_barra->setValue(paso); });
    if (n >= 0) cierre(this);
    return n;
}

// A double click on a third-party field opens the search of third parties in selection mode. The
// field is remembered, so that the NIT chosen goes to the one that asked, and returning true keeps
// the double click from selecting text in it.
bool Tfokmov::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonDblClick && (o == m_tercDesde || o == m_tercHasta)) {
        m_terceroElegido = static_cast<QLineEdit *>(o);
        // A NIT left from an earlier selection would otherwise be taken as the answer; cleared,
        // leaving the search without choosing keeps the field's text.
        fdmter->nit_seleccionado.clear();
        fdm->modo_seleccion = true;
        abra(QStringLiteral("Tfterceros"), this, modal([this] {
                 if (m_terceroElegido && !fdmter->nit_seleccionado.isEmpty())
                     m_terceroElegido->setText(fdmter->nit_seleccionado);
             }));
        // The mode is shared by the whole program, so it is lowered once abra() returns; left on,
        // a later opening of that window would also find it set.
        fdm->modo_seleccion = false;
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void Tfokmov::keyPressEvent(QKeyEvent *e)
{
    if (!sin_modificadores(e->modifiers())) return QWidget::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_F3: cambiar(); return;
    case Qt::Key_Escape: cierre(this); return;
    default: QWidget::keyPressEvent(e);
    }
}

// Works beside the function passed to modal() in eventFilter(), with the same two conditions: a
// field has asked for a NIT and one was chosen.
void Tfokmov::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    // A NIT picked in the search of third parties goes into the field that asked for it.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && m_terceroElegido &&
        !fdmter->nit_seleccionado.isEmpty())
        m_terceroElegido->setText(fdmter->nit_seleccionado);
}
