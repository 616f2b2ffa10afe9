/*
 * Lists the saved documents of one kind and lets the user open, annul or pick one; the kind comes
 * from the TBusquedaDocumento core and the Textos given by the derived window. The constructor
 * builds the controls and then runs the first search. reabra is the centre: it copies the controls
 * to the core, searches or refreshes, and restores the row, the widths and the filters. Annulling
 * goes through Anular and, when the core asks for a reason, waits for Continua. Window keys typed
 * in child widgets pass through eventFilter to keyPressEvent, and m_cerrando stops refreshes on
 * activation once the window is closing.
 */
#include "stock/ui/buscdocumento.h"

#include "shell/ui/comunes.h"
#include "shell/ui/ventanas.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "shell/dm.h"
#include "shell/menus.h"
#include "stock/dminv.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

using namespace Ventanas;

namespace {
// S/N columns drawn as a check box.
class Casilla : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *o, const QModelIndex &i) const override
    {
        QStyledItemDelegate::initStyleOption(o, i);
        // Only S counts as checked; N, empty or null are drawn unchecked. Just the painting
        // changes, the value in the model does not.
        const QString v = i.data(Qt::EditRole).toString();
        o->features |= QStyleOptionViewItem::HasCheckIndicator;
        o->checkState = v == QLatin1String("S") ? Qt::Checked : Qt::Unchecked;
        o->text.clear();
        o->displayAlignment = Qt::AlignCenter;
    }
};
} // namespace

TfbuscDocumento::TfbuscDocumento(std::unique_ptr<TBusquedaDocumento> core, Textos textos, QWidget *parent)
    : QWidget(parent), m_core(std::move(core)), m_textos(std::move(textos))
{
    setObjectName(m_textos.clase);
    setWindowTitle(m_textos.titulo);
    dimensione_hija(this, m_textos.margen_alto, m_textos.margen_ancho);

    // Search values.
    m_texto = new QLineEdit(this);
    m_texto->setObjectName(QStringLiteral("texto"));
    m_desde = new QDateEdit(m_core->desde, this);
    m_desde->setObjectName(QStringLiteral("desde"));
    m_hasta = new QDateEdit(m_core->hasta, this);
    m_hasta->setObjectName(QStringLiteral("hasta"));
    for (QDateEdit *d : {m_desde, m_hasta}) {
        d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        d->setCalendarPopup(true);
    }
    auto *grupo = new QGroupBox(QStringLiteral("Buscar por "), this);
    grupo->setObjectName(QStringLiteral("buscar_por"));
    auto *lg = new QHBoxLayout(grupo);
    for (int i = 0; i < m_textos.buscar_por.size(); ++i) {
        auto *r = new QRadioButton(m_textos.buscar_por.at(i), grupo);
        r->setObjectName(QStringLiteral("opcion%1").arg(i));
        lg->addWidget(r);
        m_opciones << r;
    }
    // An index outside the options falls back to the first one, so some option is checked when
    // this runs: 2 in the cost changes picks the concept.
    if (!m_opciones.isEmpty()) m_opciones.value(m_textos.buscar_inicial, m_opciones.first())->setChecked(true);
    m_cualquier = new QCheckBox(QStringLiteral("Buscar e&n cualquier posición"), this);
    m_cualquier->setObjectName(QStringLiteral("cualquier_posicion"));
    m_cualquier->setChecked(m_textos.cualquier_inicial);
    m_habFiltros = new QCheckBox(QStringLiteral("Habilitar filtros"), this);
    m_habFiltros->setObjectName(QStringLiteral("habilitar_filtros"));
    auto *bBuscar = new QPushButton(QStringLiteral("Buscar"), this);
    bBuscar->setObjectName(QStringLiteral("Buscar"));
    bBuscar->setAutoDefault(false);
    connect(bBuscar, &QPushButton::clicked, this, &TfbuscDocumento::Buscar);

    auto *arriba = new QGridLayout;
    arriba->addWidget(new QLabel(QStringLiteral("Texto a buscar:")), 0, 0);
    arriba->addWidget(m_texto, 0, 1, 1, 3);
    auto *lDesde = new QLabel(QStringLiteral("Desde:")), *lHasta = new QLabel(QStringLiteral("Hasta:"));
    arriba->addWidget(lDesde, 1, 0);
    arriba->addWidget(m_desde, 1, 1);
    arriba->addWidget(lHasta, 1, 2);
    arriba->addWidget(m_hasta, 1, 3);
    // Members without a period list every date.
    if (!m_core->definicion().periodo)
        for (QWidget *w : std::initializer_list<QWidget *>{lDesde, m_desde, lHasta, m_hasta}) w->hide();
    arriba->addWidget(grupo, 0, 4, 2, 1);
    auto *casillas = new QVBoxLayout;
    casillas->addWidget(m_cualquier);
    casillas->addWidget(m_habFiltros);
    for (const Textos::Marca &m : std::as_const(m_textos.marcas)) {
        auto *c = new QCheckBox(m.texto, this);
        c->setObjectName(m.nombre);
        casillas->addWidget(c);
        // The action runs before the search, so that what it changes in the window or its core can
        // take part in it.
        connect(c, &QCheckBox::toggled, this, [this, accion = m.al_marcar](bool marcada) {
            accion(*this, marcada);
            Buscar();
        });
    }
    arriba->addLayout(casillas, 0, 5, 2, 1);
    arriba->addWidget(bBuscar, 0, 6, 2, 1);
    arriba->setColumnStretch(1, 1);
    arriba->setColumnStretch(3, 1);
    // With a fixed list the search controls are hidden. The check boxes sit in a nested layout,
    // whose item has no widget, so this loop misses them and m_cualquier is hidden apart; the
    // filter box stays.
    if (m_textos.lista_fija)
        for (int i = 0; i < arriba->count(); ++i)
            if (QWidget *w = arriba->itemAt(i)->widget(); w && w != m_habFiltros) w->hide();
    if (m_textos.lista_fija) m_cualquier->hide();

    // The list and its filter row.
    m_grilla = new DbGrid(this);
    m_grilla->setObjectName(QStringLiteral("grilla"));
    m_grilla->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grilla->setTituloImpresion(m_textos.titulo);
    // The grid is bound to the core's own list once; later searches refill that list and need just
    // a refresque() of the grid.
    m_grilla->setDataSet(&m_core->lista, m_textos.campos, m_textos.titulos);
    for (const QString &c : m_textos.casillas) {
        const int col = m_textos.campos.indexOf(c);
        if (col >= 0) m_grilla->setItemDelegateForColumn(col, new Casilla(m_grilla));
    }
    m_grilla->setProperty("nombre_archivo", m_textos.archivo); // proposed by "&Guardar selección"
    m_grilla->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder); // the statement's order
    connect(m_grilla, &QAbstractItemView::doubleClicked, this, &TfbuscDocumento::DobleClic);
    m_filaFiltros = new QWidget(this);
    m_filaFiltros->setObjectName(QStringLiteral("filtros"));
    // Filters are made in the order of campos, so index c means the same field in m_filtros and in
    // the grid, which aplique_filtros and coloque_filtros rely on.
    for (int i = 0; i < m_textos.campos.size(); ++i) {
        auto *e = new QLineEdit(m_filaFiltros);
        e->setObjectName(QStringLiteral("filtro_") + m_textos.campos.at(i));
        e->setPlaceholderText(m_textos.titulos.value(i));
        connect(e, &QLineEdit::textChanged, this, &TfbuscDocumento::aplique_filtros);
        m_filtros << e;
    }
    m_filaFiltros->setFixedHeight(m_filtros.isEmpty() ? 0 : m_filtros.first()->sizeHint().height());
    m_filaFiltros->hide();
    connect(m_habFiltros, &QCheckBox::toggled, this, [this](bool on) {
        m_filaFiltros->setVisible(on);
        // Clearing a filled field fires textChanged and so aplique_filtros, which brings back the
        // rows the filters had hidden.
        if (!on)
            for (QLineEdit *e : std::as_const(m_filtros)) e->clear();
        coloque_filtros();
    });
    // The filters are not in a layout, so a resized column or a sideways scroll has to move them
    // by hand.
    connect(m_grilla->horizontalHeader(), &QHeaderView::sectionResized, this, &TfbuscDocumento::coloque_filtros);
    connect(m_grilla->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TfbuscDocumento::coloque_filtros);

    // The reason panel.
    m_panelRazon = new QFrame(this);
    m_panelRazon->setObjectName(QStringLiteral("panel_razon"));
    m_panelRazon->setFrameShape(QFrame::StyledPanel);
    m_panelRazon->setStyleSheet(QStringLiteral("QFrame#panel_razon { background: #fff8dc; }"));
    auto *lr = new QHBoxLayout(m_panelRazon);
    lr->addWidget(new QLabel(QStringLiteral("Indique la razon por la cual está anulando este documento :"), m_panelRazon));
    m_razon = new QLineEdit(m_panelRazon);
    m_razon->setObjectName(QStringLiteral("razon"));
    m_razon->setMaxLength(250); // AUDI_RAZON
    lr->addWidget(m_razon, 1);
    auto *bCont = new QPushButton(QStringLiteral("F5:Continua"), m_panelRazon);
    bCont->setObjectName(QStringLiteral("Continua"));
    bCont->setFocusPolicy(Qt::NoFocus);
    lr->addWidget(bCont);
    connect(bCont, &QPushButton::clicked, this, &TfbuscDocumento::Continua);
    m_panelRazon->hide();

    QHBoxLayout *f = nullptr;
    QFrame *botones = panel_botones(this, &f);
    connect(boton(f, m_textos.consultar, QStringLiteral("Consultar")), &QPushButton::clicked, this,
            &TfbuscDocumento::Consultar);
    connect(boton(f, m_textos.anular, QStringLiteral("Anular")), &QPushButton::clicked, this,
            &TfbuscDocumento::Anular);
    if (m_textos.cruces)
        connect(boton(f, QStringLiteral("F8:Cruces"), QStringLiteral("Cruces")), &QPushButton::clicked, this,
                &TfbuscDocumento::Cruces);
    if (m_textos.selecciona)
        connect(boton(f, QStringLiteral("Selecciona"), QStringLiteral("Selecciona")), &QPushButton::clicked, this,
                &TfbuscDocumento::Selecciona);
    for (const Textos::Boton &b : std::as_const(m_textos.botones))
        if (b.accion) connect(boton(f, b.texto, b.nombre), &QPushButton::clicked, this, [this, a = b.accion] { a(*this); });
    f->addStretch(1);
    connect(boton(f, QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this,
            &TfbuscDocumento::cierre_ventana);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(arriba);
    lay->addWidget(m_filaFiltros);
    lay->addWidget(m_grilla, 1);
    lay->addWidget(m_panelRazon);
    lay->addWidget(botones);

    // findChildren returns the widgets that exist now, so this has to follow the building of the
    // controls; one added later would not pass its keys to the window.
    for (QWidget *w : findChildren<QWidget *>()) w->installEventFilter(this);
    // An option of 0 asks for no right.
    if (const int opcion = m_core->definicion().opcion_abrir; opcion && !fdm->valide_acceso(QStringLiteral("INVENTARIO"), opcion)) {
        // Without the right to open it the window says so and closes as soon as it is shown.
        dialogs().message(DialogService::Information, Tmenus::rechazo());
        // Marked as closing so that the activation on showing does not refresh the list; the close
        // itself waits for the event loop, and the return skips the first search.
        m_cerrando = true;
        QTimer::singleShot(0, this, [this] {
            cierre(this);
            deleteLater();
        });
        return;
    }
    reabra(false);
}

TfbuscDocumento::~TfbuscDocumento() = default;

void TfbuscDocumento::tome_valores()
{
    TBusquedaDocumento &c = *m_core;
    c.texto = m_texto->text();
    c.desde = m_desde->date();
    c.hasta = m_hasta->date();
    // Stays 0, the first option, when no button is checked.
    c.buscar_por = 0;
    for (int i = 0; i < m_opciones.size(); ++i)
        if (m_opciones[i]->isChecked()) c.buscar_por = i;
    c.cualquier_posicion = m_cualquier->isChecked();
}

void TfbuscDocumento::reabra(bool conservar)
{
    tome_valores();
    // refresque() is for coming back to the same document, after an annulment or a change of
    // window; busque() starts a new search.
    if (conservar) m_core->refresque();
    else m_core->busque();
    // Both are taken before the grid refresh and used afterwards to make the same document current
    // again.
    const qint64 id = m_core->id_actual();
    const int fila = m_core->lista.recNo();
    m_grilla->refresque();
    for (int c = 0; c < m_textos.campos.size(); ++c) m_grilla->resizeColumnToContents(c);
    // The concept field ends in _CONC or _CONCEPTO depending on the kind, as in AJUS_CONC and
    // CACO_CONCEPTO. It gets at least 260 pixels: a width of 180 becomes 260 and 400 stays 400.
    int concepto = m_textos.campos.indexOf(m_core->documento().raiz + QStringLiteral("_CONC"));
    if (concepto < 0) concepto = m_textos.campos.indexOf(m_core->documento().raiz + QStringLiteral("_CONCEPTO"));
    if (concepto >= 0) m_grilla->setColumnWidth(concepto, std::max(m_grilla->columnWidth(concepto), 260));
    if (id > 0 && fila >= 0) {
        // The list may be sorted by a header: the dataset's row through the grid's sort.
        QModelIndex i = m_grilla->dataSetModel()->index(fila, 0);
        if (auto *orden = qobject_cast<QSortFilterProxyModel *>(m_grilla->model())) i = orden->mapFromSource(i);
        if (i.isValid()) m_grilla->setCurrentIndex(i);
    }
    // The rows and the column widths may have changed, so the filters are applied and placed again
    // after every reading.
    aplique_filtros();
    coloque_filtros();
}

// A row shows when it meets every filled filter, whatever the case of the letters: 12 under the
// number and caja under the concept leave only rows with both. An empty filter lets everything
// through.
void TfbuscDocumento::aplique_filtros()
{
    QAbstractItemModel *m = m_grilla->model();
    if (!m) return;
    for (int r = 0; r < m->rowCount(); ++r) {
        bool ve = true;
        for (int c = 0; c < m_filtros.size() && ve; ++c) {
            const QString t = m_filtros[c]->text();
            // Both the displayed text and the raw value are tried, as they can differ, for
            // instance in a formatted date.
            if (!t.isEmpty()) ve = m->index(r, c).data(Qt::DisplayRole).toString().contains(t, Qt::CaseInsensitive) ||
                                   m->index(r, c).data(Qt::EditRole).toString().contains(t, Qt::CaseInsensitive);
        }
        m_grilla->setRowHidden(r, !ve);
    }
}

void TfbuscDocumento::coloque_filtros()
{
    // A hidden row needs no placing; eventFilter calls this again when the row is shown.
    if (!m_filaFiltros->isVisible()) return;
    // Each filter sits over its column.
    const int x0 = m_grilla->geometry().x() - m_filaFiltros->geometry().x() + m_grilla->frameWidth();
    for (int c = 0; c < m_filtros.size(); ++c) {
        // sectionViewportPosition already counts the sideways scroll: with x0 at 1, a column
        // starting at 200 and scrolled by 150 sits at 50, and its filter goes to 51.
        const int x = x0 + m_grilla->horizontalHeader()->sectionViewportPosition(c);
        m_filtros[c]->setGeometry(x, 0, m_grilla->horizontalHeader()->sectionSize(c), m_filaFiltros->height());
    }
}

void TfbuscDocumento::Buscar()
{
    m_habFiltros->setFocus();
    reabra(false);
}

void TfbuscDocumento::Consultar()
{
    if (!m_core->consulte()) return;
    Ventanas::abra(m_core->ventana_consulta(), this);
}

void TfbuscDocumento::Anular()
{
    // Without the right to annul the user is told and the whole window closes.
    if (!m_core->puede_anular()) {
        dialogs().message(DialogService::Information, Tmenus::rechazo());
        cierre_ventana();
        return;
    }
    if (!m_core->pide_razon()) {
        // With no reason to ask for, the document is annulled at once, and the refresh stays on
        // it.
        m_paso = m_core->anule();
        reabra(true);
        return;
    }
    m_razon->clear();
    m_panelRazon->show();
    m_razon->setFocus();
}

void TfbuscDocumento::Continua()
{
    // Acts only while the panel is open, so a call at another time cannot annul anything.
    if (!m_panelRazon->isVisible()) return;
    const QString razon = m_razon->text().trimmed();
    // The text was trimmed, so blanks alone count as no reason; the panel stays open for another
    // try.
    if (razon.isEmpty()) {
        dialogs().message(DialogService::Information,
                          QStringLiteral("Debera ingresar una razon por la cual esta anulando/eliminando el documento. "
                                         "Intentelo de nuevo."));
        m_razon->setFocus();
        return;
    }
    m_paso = m_core->anule(razon);
    reabra(true);
    m_razon->clear();
    m_panelRazon->hide();
    m_grilla->setFocus();
}

void TfbuscDocumento::Cruces()
{
    if (m_core->id_actual() <= 0) return;
    m_core->cruces();
    Ventanas::abra(QStringLiteral("Tfcrucesdoc"), this);
}

void TfbuscDocumento::Selecciona()
{
    m_core->seleccione();
    cierre_ventana();
}

void TfbuscDocumento::DobleClic()
{
    if (m_core->seleccion()) Selecciona();
    else Consultar();
}

void TfbuscDocumento::cierre_ventana()
{
    // Set before closing, because an activation on the way out would otherwise read the list
    // again.
    m_cerrando = true;
    cierre(this);
}

bool TfbuscDocumento::event(QEvent *e)
{
    // Coming back to the window shows what changed elsewhere, on the same document: as a child
    // of the main window when its frame becomes active, otherwise when the window does.
    auto *marco = qobject_cast<QMdiSubWindow *>(parentWidget());
    // The window may get its frame after construction, so the frame is looked up when shown;
    // m_enMarco keeps a later show from connecting again, which would refresh the list twice.
    if (e->type() == QEvent::Show && marco && !m_enMarco) {
        m_enMarco = true;
        connect(marco, &QMdiSubWindow::aboutToActivate, this, [this] {
            if (!m_cerrando && m_core->lista.active()) reabra(true);
        });
    }
    // Used only without a frame, which has its own signal. A list that is not active has nothing
    // to refresh and is left alone.
    if (e->type() == QEvent::WindowActivate && !marco && !m_cerrando && m_core->lista.active()) reabra(true);
    return QWidget::event(e);
}

bool TfbuscDocumento::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && o != this) {
        auto *k = static_cast<QKeyEvent *>(e);
        // These keys belong to the window whichever child has the focus; passing them on here and
        // returning true keeps the child from using them first.
        bool propia = k->key() == Qt::Key_F3 || k->key() == Qt::Key_F4 || k->key() == Qt::Key_F5 ||
                      k->key() == Qt::Key_Escape || (k->key() == Qt::Key_F12 && k->modifiers() == Qt::ShiftModifier);
        for (const Textos::Boton &b : std::as_const(m_textos.botones)) propia = propia || (b.tecla && k->key() == b.tecla);
        // Enter selects in the members that hand a document back (not while typing the reason).
        if (m_core->definicion().enter_selecciona && o != m_razon &&
            (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter))
            propia = true;
        if (propia) {
            keyPressEvent(k);
            return true;
        }
    }
    // While the row is hidden coloque_filtros does nothing, so showing it is what first places the
    // filters.
    if (o == m_filaFiltros && (e->type() == QEvent::Resize || e->type() == QEvent::Show)) coloque_filtros();
    return QWidget::eventFilter(o, e);
}

void TfbuscDocumento::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F12 && e->modifiers() == Qt::ShiftModifier) {
        m_texto->setFocus();
        return;
    }
    if (!sin_modificadores(e->modifiers())) {
        QWidget::keyPressEvent(e);
        return;
    }
    // Own buttons come before the fixed keys, so a window can take over F5, as the adjustments do;
    // a button whose key is 0 is skipped.
    for (const Textos::Boton &b : std::as_const(m_textos.botones))
        if (b.tecla && e->key() == b.tecla && b.accion) {
            b.accion(*this);
            return;
        }
    if (m_core->definicion().enter_selecciona && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        Selecciona();
        return;
    }
    switch (e->key()) {
    case Qt::Key_F3: Anular(); return;
    case Qt::Key_F4: Consultar(); return;
    case Qt::Key_F5:
        if (m_panelRazon->isVisible()) Continua();
        return;
    case Qt::Key_Escape:
        // The first Esc drops the reason panel and the typed reason without annulling; a second
        // one closes the window.
        if (m_panelRazon->isVisible()) {
            m_panelRazon->hide();
            m_razon->clear();
            m_grilla->setFocus();
        } else {
            cierre_ventana();
        }
        return;
    default: QWidget::keyPressEvent(e);
    }
}
