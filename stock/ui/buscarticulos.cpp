/*
 * Searches articles by code or description and hands the pick back to the window that opened it
 * through shared data. The constructor takes and clears what the opener left in fdm and fdmart,
 * builds the window and, when configured, runs a first search. Buscar copies the search values to
 * core, which prepares the query on m_ds, and the grid shows that dataset. Selecciona leaves one
 * code in fdm->articulo_seleccionado and SelVarios passes a list to TBuscarti; the window then
 * closes. An event filter on the text and the grid catches the function keys.
 */
#include "stock/ui/buscarticulos.h"

#include "catalog/dmart.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(TFBuscarticulos);

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }
// Both lists and the grid's columns share one order: the index of a clicked title picks the sort
// field here, and column 1, DES, is the one widened after a search.
const QStringList kCampos = {t("CODIGO"), t("DES"), t("UNIDAD"), t("TIVA"), t("IVA"), t("CONSUMO"), t("EXISTEN"), t("PRECIO"),
                             t("CLASE")};
const QStringList kTitulos = {t("Artículo"), t("Descripción"), t("Unidad"), t("TIVA"), t("IVA"), t("Consumo"),
                              t("Existencia"), t("Precio"), t("Clase")};
bool si(const char *m, const char *c, const char *p)
{
    return fdm->configuracion(QString::fromUtf8(m), QString::fromUtf8(c), QString::fromUtf8(p)) == QLatin1String("SI");
}
} // namespace

TFBuscarticulos::TFBuscarticulos(QWidget *parent) : QWidget(parent), m_ds(std::make_unique<ClientDataSet>())
{
    setObjectName(t("TFBuscarticulos"));
    setWindowTitle(t("Busqueda de artículos"));
    Ventanas::dimensione_hija(this, 140, 150);
    fdm->ConfigurarProviders(this);
    // Browse only: the opener's consultation flag, taken and cleared.
    m_solo_consulta = fdm->modo_consulta;
    fdm->modo_consulta = false;
    // The code found in the mailbox is kept aside and the mailbox emptied at once, so closing
    // without a choice returns no article.
    const QString incoming = fdm->articulo_seleccionado;
    fdm->articulo_seleccionado.clear();
    // fdmart may be null, and the search then starts with an empty text. Otherwise the text is
    // used once and cleared, so the next opening does not find it again.
    core.texto = fdmart ? fdmart->texto_busqueda : QString();
    if (fdmart) fdmart->texto_busqueda.clear();

    m_texto = new QLineEdit(core.texto);
    m_texto->setObjectName(t("texto"));
    m_texto->setMaxLength(300);
    auto *bBuscar = new QPushButton(t("Buscar"));
    bBuscar->setAutoDefault(false);
    connect(bBuscar, &QPushButton::clicked, this, &TFBuscarticulos::Buscar);
    auto *grupo = new QGroupBox(t(" Buscar por : "));
    auto *lg = new QHBoxLayout(grupo);
    m_codigo = new QRadioButton(t("&Código"));
    m_descripcion = new QRadioButton(t("&Descripción"));
    m_descripcion->setChecked(true);
    lg->addWidget(m_codigo);
    lg->addWidget(m_descripcion);
    m_cualquier = new QCheckBox(t("Buscar e&n cualquier posición"));
    m_cualquier->setChecked(true);
    m_palabras = new QCheckBox(t("Busqueda por palabras"));
    m_palabras->setChecked(core.por_palabras);
    auto *arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(t("Texto a buscar:")));
    arriba->addWidget(m_texto, 1);
    arriba->addWidget(bBuscar);
    arriba->addWidget(grupo);
    auto *casillas = new QVBoxLayout;
    casillas->addWidget(m_cualquier);
    casillas->addWidget(m_palabras);
    arriba->addLayout(casillas);

    m_grilla = new DbGrid(this);
    m_grilla->setObjectName(t("grilla"));
    m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grilla->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grilla->setAlternatingRowColors(true);
    m_grilla->setTituloImpresion(windowTitle());
    m_grilla->setProperty("nombre_archivo", t("BusArti"));
    Ventanas::estilo_grilla(m_grilla);
    // The setting is multiplied by 1000 for the grid, so 2 is passed as 2000; zero or less keeps
    // the grid's own time.
    if (fdm->duracion_busqueda > 0) m_grilla->setTiempoBusqueda(fdm->duracion_busqueda * 1000);
    // A click on a title searches again ordered by that column.
    connect(m_grilla->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        if (c >= 0 && c < kCampos.size()) {
            core.columna_orden = kCampos[c];
            Buscar();
        }
    });
    connect(m_grilla, &QAbstractItemView::doubleClicked, this, &TFBuscarticulos::Selecciona);

    auto *panel = new QLabel(t("Para ubicar un artículo seleccione la columna por la que lo quiere ubicar y digite parte "
                               "del dato del artículo a buscar."));
    panel->setWordWrap(true);
    auto *barra = new QHBoxLayout;
    const std::pair<const char *, std::function<void()>> acciones[] = {
        {"Selecciona", [this] { Selecciona(); }},
        {"F5:Sel. varios", [this] { SelVarios(); }},
        {"Esc:Salir", [this] { cierre(); }},
    };
    for (const auto &[texto, f] : acciones) {
        auto *b = new QPushButton(t(texto));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, f);
        if (QLatin1String(texto) == QLatin1String("Selecciona")) b->setVisible(!m_solo_consulta);
        barra->addWidget(b);
    }
    barra->addStretch();
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(arriba);
    lay->addWidget(m_grilla, 1);
    lay->addWidget(panel);
    lay->addLayout(barra);

    // Each typed change starts the single-shot timer again, so only a pause of pausa_ms lets it
    // fire; busca_al_digitar then decides whether the text leads to a search.
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(TBuscarticulos::pausa_ms);
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (TBuscarticulos::busca_al_digitar(m_texto->text())) Buscar();
    });
    if (si("INVENTARIO", "ARTICULOS", "BUSCAR AUTOMATICAMENTE AL DIGITAR TEXTO A BUSCAR"))
        connect(m_texto, &QLineEdit::textEdited, m_timer, qOverload<>(&QTimer::start));
    m_texto->installEventFilter(this);
    m_grilla->installEventFilter(this);
    // Without access the rest of the setup is skipped and the window closes from the event loop,
    // after the constructor has returned, since cierre() looks at the parent the window has by
    // then.
    if (!core.acceso(1)) {
        QTimer::singleShot(0, this, [this] { cierre(); });
        return;
    }
    if (!fdm->valide_acceso(core.modulo_acceso.isEmpty() ? fdm->modulo : core.modulo_acceso, 4))
        m_grilla->setColumnHidden(int(kCampos.indexOf(t("IVA"))), true);
    if (si("FACTURACION", "POS", "TRAER TODOS LOS ARTICULOS INICIALMENTE AL BUSCAR ARTICULOS")) {
        // ubique needs an open dataset, so it follows the search. When this first load is off, the
        // incoming code is not used.
        Buscar();
        ubique(incoming);
    }
    if (fdm->configuracion(t("INVENTARIO"), t("ARTICULOS"),
                           t("UBICAR CURSOR INCIALMENTE EN LA CASILLA DE BUSQUEDA O EN LA GRILLA DE DATOS")) ==
        QLatin1String("BUSQUEDA"))
        m_texto->setFocus();
    else
        m_grilla->setFocus();
}

TFBuscarticulos::~TFBuscarticulos() = default;

void TFBuscarticulos::Buscar()
{
    // A search started by hand cancels the one waiting in the timer, which would repeat it.
    m_timer->stop();
    core.texto = m_texto->text();
    core.modo = m_codigo->isChecked() ? 0 : 1;
    core.cualquier_palabra = m_cualquier->isChecked();
    core.por_palabras = m_palabras->isChecked();
    ++m_busquedas;
    FbConnection::guarded([&] {
        core.prepare(*m_ds);
        m_ds->open();
    });
    m_grilla->setDataSet(m_ds.get(), kCampos, kTitulos);
    // Section -1 shows no sort mark and leaves the rows in the query's order.
    m_grilla->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_grilla->setColumnWidth(1, 300);
    // The first row becomes current but not selected: Selecciona can use it at once, while
    // SelVarios, which reads selected rows, does not count it.
    if (m_grilla->model()->rowCount() > 0)
        m_grilla->selectionModel()->setCurrentIndex(m_grilla->model()->index(0, 0), QItemSelectionModel::NoUpdate);
}

void TFBuscarticulos::ubique(const QString &codigo)
{
    if (codigo.trimmed().isEmpty() || !m_ds->active()) return;
    // All rows are fetched first, since the article may lie beyond those already read. Codes are
    // compared trimmed on both sides, so "A1  " finds "A1"; without a match the current row stays.
    m_ds->fetchAll();
    const int col = m_ds->fieldIndex(t("CODIGO"));
    for (int r = 0; col >= 0 && r < m_ds->recordCount(); ++r) {
        if (m_ds->rowValue(r, col).toString().trimmed() != codigo.trimmed()) continue;
        const QModelIndex i = m_grilla->indiceDatos(r, 1);
        if (i.isValid()) m_grilla->setCurrentIndex(i);
        return;
    }
}

void TFBuscarticulos::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    // Only a selection fills the mailbox: what another window left there is dropped.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) fdm->articulo_seleccionado.clear();
}

QString TFBuscarticulos::codigo_actual() const
{
    QModelIndex i = m_grilla->currentIndex();
    if (!i.isValid() || !m_ds->active()) return {};
    // The grid may show the dataset through a sorting proxy, so the view's row is mapped back to
    // the dataset's row before reading: row 0 on screen can be record 7.
    if (auto *p = qobject_cast<QSortFilterProxyModel *>(m_grilla->model())) i = p->mapToSource(i);
    return m_ds->rowValue(i.row(), m_ds->fieldIndex(t("CODIGO"))).toString();
}

void TFBuscarticulos::Selecciona()
{
    const QString c = codigo_actual();
    if (c.isEmpty()) return;
    fdm->articulo_seleccionado = c;
    cierre();
}

void TFBuscarticulos::SelVarios()
{
    QStringList codigos;
    // Before the first search there is no open dataset and col is -1, so no code is collected; the
    // empty list is still passed on and the window closes.
    const int col = m_ds->active() ? m_ds->fieldIndex(t("CODIGO")) : -1;
    const QModelIndexList filas = m_grilla->selectionModel() ? m_grilla->selectionModel()->selectedRows() : QModelIndexList();
    for (const QModelIndex &i : filas) {
        QModelIndex s = i;
        if (auto *p = qobject_cast<QSortFilterProxyModel *>(m_grilla->model())) s = p->mapToSource(i);
        if (col >= 0 && s.row() >= 0 && s.row() < m_ds->recordCount()) codigos << m_ds->rowValue(s.row(), col).toString();
    }
    TBuscarti::seleccione_varios(codigos);
    cierre();
}

void TFBuscarticulos::cierre()
{
    // Inside the main window the frame is what must close; closing just the child could leave its
    // frame behind.
    if (auto *s = qobject_cast<QMdiSubWindow *>(parentWidget())) s->close();
    else close();
}

void TFBuscarticulos::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        cierre();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool TFBuscarticulos::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(o, e);
    auto *k = static_cast<QKeyEvent *>(e);
    if (k->key() == Qt::Key_F12 && k->modifiers() == Qt::ShiftModifier) {
        m_texto->setFocus();
        return true;
    }
    // Only these three modifiers are tested, so Enter on the numeric keypad, which carries the
    // keypad modifier, still counts as a plain key.
    if ((k->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier)) != Qt::NoModifier)
        return QWidget::eventFilter(o, e);
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (o == m_texto) Buscar();
        else if (!m_solo_consulta) Selecciona();
        return true;
    case Qt::Key_F2: {
        // The code is saved first because Buscar replaces the rows and moves to the first one;
        // ubique then returns to the article if it is still listed.
        const QString c = codigo_actual();
        Buscar();
        ubique(c);
        return true;
    }
    case Qt::Key_F5:
        SelVarios();
        return true;
    case Qt::Key_F7:
        // The bar codes window reads the article of the one-article windows, not the pick.
        fdm->articulo_precios = codigo_actual();
        Ventanas::abra(t("Tfcodigosbarrart"), this);
        return true;
    case Qt::Key_F8:
        if (!core.acceso(4)) {
            cierre();
            return true;
        }
        fdm->articulo_consulta = codigo_actual();
        Ventanas::abra(t("TFExistencias"), this);
        return true;
    case Qt::Key_Escape:
        cierre();
        return true;
    default:
        return QWidget::eventFilter(o, e);
    }
}
