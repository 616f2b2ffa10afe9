/*
 * Holds the small catalogue windows around an article: alerts, equivalences and kitchen times,
 * plus the operators and kitchen functions. The first three share VentanaLineasArticulo, which
 * adds a header with the article and moves the cursor past cells that cannot be written. Two of
 * them also let the article search fill a line. Their public constructor takes the article from
 * fdm once and delegates to one that receives it as a parameter. Each window edits the data set of
 * its core, and saving goes through VentanaCatalogo::Grabar, in some cases after a check or a save
 * of its own.
 */
#include "catalog/ui/lineasarticulo.h"

#include "catalog/dmart.h"
#include "catalog/lineasarticulo.h"
#include "catalog/ui/descripcionarticulo.h"
#include "shell/catalogo.h"
#include "shell/ui/comunes.h"
#include "platform/campodigitado.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/dbgrid.h"
#include "platform/digitado.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace Ventanas;

// Tfcocineros and Tfcocinafunc are opened further down by these class names written as strings, so
// renaming a class means changing those strings too.
VELMORA_REGISTER_WINDOW(Tfalertas);
VELMORA_REGISTER_WINDOW(Tfequivaleart);
VELMORA_REGISTER_WINDOW(Tfarticulococi);
VELMORA_REGISTER_WINDOW(Tfcocineros);
VELMORA_REGISTER_WINDOW(Tfcocinafunc);

namespace {
QString tlu(const char *s) { return QString::fromUtf8(s); }

// Takes the article handed over in fdm and empties it, so a second call gives an empty code. That
// is why the constructors call it once and pass the result on as a parameter, which both the query
// and the header need.
QString articulo_lado()
{
    if (!fdm) return {};
    const QString a = fdm->articulo_precios;
    fdm->articulo_precios.clear();
    return a;
}

// A blank code or a missing fdmart gives an empty description without a query.
QString descripcion_lado(const QString &codigo)
{
    if (codigo.trimmed().isEmpty() || !fdmart) return {};
    QString d;
    FbConnection::guarded([&] { d = fdmart->desc_articulo(codigo); });
    return d;
}

void botones_lado(VentanaCatalogo *v, QHBoxLayout *fila, const QString &grabar)
{
    QObject::connect(boton(fila, grabar, QStringLiteral("Grabar")), &QPushButton::clicked, v, &VentanaCatalogo::Grabar);
    fila->addStretch();
    QObject::connect(boton(fila, QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, v,
                     &VentanaCatalogo::Salir);
}

// The size is given as width and height, but the two margins come as height first and then width:
// {560, 206}, 140, 125 means 560 wide, 206 high, margen_alto 140 and margen_ancho 125.
void tamano_lado(QWidget *w, const QSize &s, int alto, int ancho)
{
    w->setFixedSize(s);
    w->setProperty("tamano_fijo", true);
    w->setProperty("margen_alto", alto);
    w->setProperty("margen_ancho", ancho);
}
} // namespace

// Adds the article header and the cursor rules to the grid that VentanaCatalogo has already built.
// Derived constructors run after this one, so the lambdas here read members such as
// m_campoBusqueda when they fire and not now.
VentanaLineasArticulo::VentanaLineasArticulo(const QString &articulo, CatalogoGrilla *core, const QStringList &campos,
                                             const QStringList &titulos, QWidget *parent)
    : VentanaCatalogo(core, campos, titulos, parent), m_articulo(articulo)
{
    auto *cab = new QWidget(this);
    auto *h = new QHBoxLayout(cab);
    h->setContentsMargins(6, 4, 6, 4);
    h->addWidget(new QLabel(tlu("Artículo:"), cab));
    auto *cod = new QLineEdit(articulo, cab);
    cod->setObjectName(QStringLiteral("articulo"));
    cod->setReadOnly(true);
    cod->setFocusPolicy(Qt::NoFocus);
    cod->setFixedWidth(110);
    h->addWidget(cod);
    auto *nom = new QLabel(descripcion_lado(articulo), cab);
    nom->setObjectName(QStringLiteral("descripcion_articulo"));
    h->addWidget(nom, 1);
    // The cast relies on the base class having installed a QVBoxLayout. Position 0 puts the header
    // above everything else; the kitchen times window later inserts its own fields at position 1,
    // just below.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, cab);
    fechas_y_horas(m_grilla, *m_modelo, m_core->ds());
    // A double click opens the article search; typing edits a cell.
    m_grilla->setEditTriggers(QAbstractItemView::AnyKeyPressed);
    connect(m_grilla, &QAbstractItemView::doubleClicked, this, [this] {
        // A window that leaves m_campoBusqueda empty, such as the alerts, has no article column to
        // fill, so a double click does nothing there.
        if (!m_campoBusqueda.isEmpty()) busque_articulo();
    });
    // A cell that cannot be written (the line number, the user) hands the cursor to the next one
    // that can, so what is typed is not lost.
    connect(m_grilla->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &i) {
        if (!i.isValid() || (i.flags() & Qt::ItemIsEditable)) return;
        const QAbstractItemModel *m = i.model();
        // Only cells to the right in the same row are tried. In the equivalences, landing on the
        // read-only number in column 0 moves the cursor to column 1; in the alerts, the user in
        // the last column has nothing after it, so the cursor stays.
        for (int c = i.column() + 1; c < m->columnCount(); ++c) {
            const QModelIndex j = m->index(i.row(), c);
            if (j.flags() & Qt::ItemIsEditable) {
                // The move is queued because the selection model is still in the middle of the
                // current change. By the time it runs the rows may have changed, so the index is
                // persistent and checked again.
                QMetaObject::invokeMethod(this, [this, j = QPersistentModelIndex(j)] {
                    if (j.isValid()) m_grilla->setCurrentIndex(j);
                }, Qt::QueuedConnection);
                return;
            }
        }
    });
}

// Opens the article search and puts its pick into a line when it closes.
void VentanaLineasArticulo::busque_articulo()
{
    // A pick left over from an earlier search would otherwise be taken when this one closes
    // without a choice.
    fdm->articulo_seleccionado.clear();
    // The window may be gone by the time the search closes; the guarded pointer then reads as null
    // and the pick is left alone.
    QPointer<VentanaLineasArticulo> yo(this);
    Ventanas::abra(QStringLiteral("TFBuscarti"), this, Ventanas::hija([yo] {
                       if (!yo || !fdm) return;
                       const QString c = fdm->articulo_seleccionado;
                       // The pick is copied and emptied before it is used, so it is taken only
                       // once.
                       fdm->articulo_seleccionado.clear();
                       if (!c.isEmpty()) yo->tome_articulo(c);
                   }));
}

// Puts an article code into the search column and posts the line. A record already being edited or
// inserted receives the code; otherwise a blank new line under the cursor is used again, and
// failing that a new one is created. A finished line that merely has the cursor is therefore not
// overwritten.
void VentanaLineasArticulo::tome_articulo(const QString &codigo)
{
    ClientDataSet &ds = m_core->ds();
    const int d = m_grilla->filaDatos(m_grilla->currentIndex());
    if (ds.state() != ClientDataSet::Edit && ds.state() != ClientDataSet::Insert) {
        // A row counts as free when it has been inserted in this session and its key is still
        // blank. A negative d means the cursor is on no data row, so it is tested first.
        if (d >= 0 && ds.rowStatus(d) == ClientDataSet::Inserted &&
            ds.rowValue(d, ds.fieldIndex(m_core->clave())).toString().trimmed().isEmpty())
            ds.setRecNo(d);
        else {
            m_insertando = true;
            m_core->nuevo();
            m_insertando = false;
        }
    }
    m_fila_actual = ds.recNo();
    ds.edit();
    ds.setValue(m_campoBusqueda, codigo);
    ds.post();
    m_modelo->reset();
    // The row is looked up afresh by its record number after the reset, as its place in the grid
    // need not be the same as before.
    const QModelIndex i = m_grilla->indiceDatos(ds.recNo(), 0);
    if (i.isValid()) m_grilla->setCurrentIndex(i);
    m_grilla->setFocus();
}

// ---- alerts ---------------------------------------------------------------------------------------

Tfalertas::Tfalertas(QWidget *parent) : Tfalertas(articulo_lado(), parent) {}

// The column for the user is read-only, and m_campoBusqueda stays empty, so this window makes no
// use of the article search.
Tfalertas::Tfalertas(const QString &articulo, QWidget *parent)
    : VentanaLineasArticulo(articulo, LineasArticulo::alertas(articulo),
                            {"ARAL_MENSAJE", "ARAL_FECHAINI", "ARAL_FECHAFIN", "ARAL_USUARIO"},
                            {"Mensaje", "Fec.Inicial", "Fec. Final", "Usuario"}, parent)
{
    setObjectName(QStringLiteral("Tfalertas"));
    setWindowTitle(tlu("Alertas artículo"));
    m_core->ds().field(QStringLiteral("ARAL_USUARIO")).readOnly = true;
    botones_lado(this, fila(), QStringLiteral("F2: Grabar"));
    m_grilla->setColumnWidth(0, 250);
    m_grilla->setColumnWidth(1, 80);
    m_grilla->setColumnWidth(2, 80);
    tamano_lado(this, {560, 206}, 140, 125);
}

void Tfalertas::Grabar()
{
    // A refusal stops the save before the base class is reached; the window and its edits stay as
    // they are.
    if (!LineasArticulo::puede_grabar_alertas()) return;
    VentanaCatalogo::Grabar();
}

// ---- equivalences ---------------------------------------------------------------------------------

Tfequivaleart::Tfequivaleart(QWidget *parent) : Tfequivaleart(articulo_lado(), parent) {}

// AREQ_EQUIVALE is listed twice on purpose: column 1 holds the code that is typed or searched, and
// column 2 is turned into the description of that same code further down.
Tfequivaleart::Tfequivaleart(const QString &articulo, QWidget *parent)
    : VentanaLineasArticulo(articulo, LineasArticulo::equivalencias(articulo), {"AREQ_ITEM", "AREQ_EQUIVALE", "AREQ_EQUIVALE"},
                            {"#", "Equivalencia", "Descripción"}, parent)
{
    setObjectName(QStringLiteral("Tfequivaleart"));
    setWindowTitle(QStringLiteral("Equivalencias"));
    m_campoBusqueda = QStringLiteral("AREQ_EQUIVALE");
    m_grilla->setProperty("nombre_archivo", QStringLiteral("Equivalencias"));
    m_core->ds().field(QStringLiteral("AREQ_ITEM")).readOnly = true;
    botones_lado(this, fila(), QStringLiteral("F2: Grabar"));
    // Every line shows its equivalent article's description, read-only.
    columna_descripcion_articulo(*m_modelo, 2);
    m_grilla->setColumnWidth(0, 40);
    m_grilla->setColumnWidth(1, 140);
    m_grilla->setColumnWidth(2, 250);
    // An article without equivalences starts on a new line numbered 1.
    if (m_core->ds().isEmpty()) {
        m_insertando = true;
        m_core->nuevo();
        // The new line was added straight to the data set, so the model has to be reset before
        // rowCount below can count it.
        m_modelo->reset();
        m_fila_actual = m_core->ds().recNo();
        m_insertando = false;
    }
    // The cursor starts on the code in column 1, as the number in column 0 is read-only.
    if (m_modelo->rowCount() > 0) m_grilla->setCurrentIndex(m_modelo->index(0, 1));
    tamano_lado(this, {476, 216}, 140, 135);
}

// ---- kitchen times --------------------------------------------------------------------------------

Tfarticulococi::Tfarticulococi(QWidget *parent) : Tfarticulococi(articulo_lado(), parent) {}

// Besides the lines, this window edits three times that belong to the article itself; they are
// read and saved apart from the grid. It also holds back fdm's reabrir_articulo while it is open:
// the initializer keeps the value in m_recargar before the body sets the flag to false.
Tfarticulococi::Tfarticulococi(const QString &articulo, QWidget *parent)
    : VentanaLineasArticulo(articulo, LineasArticulo::minimos(articulo),
                            {"ARMN_ARTICULO", "ARMN_BODEGA", "ARMN_DIA", "ARMN_HORAINI", "ARMN_HORAFIN", "ARMN_MINIMO"},
                            {"Codigo", "Bod.", "Dia", "Hora Ini", "Hora Fin", "Minimo"}, parent),
      m_recargar(fdm && fdm->reabrir_articulo)
{
    if (fdm) fdm->reabrir_articulo = false;
    setObjectName(QStringLiteral("Tfarticulococi"));
    setWindowTitle(QStringLiteral("Tiempos Cocina"));
    m_campoBusqueda = QStringLiteral("ARMN_ARTICULO");
    m_grilla->setProperty("nombre_archivo", QStringLiteral("CompProducto"));
    habilite_pegar();
    auto *campos = new QWidget(this);
    auto *g = new QGridLayout(campos);
    g->setContentsMargins(6, 2, 6, 2);
    // Each field takes two grid columns, label and editor, so the calls below use columns 0, 2 and
    // 4 and the stretch goes to column 6.
    auto linea = [&](const char *rotulo, const char *nombre, int col) {
        g->addWidget(new QLabel(tlu(rotulo), campos), 0, col);
        auto *e = new QLineEdit(campos);
        e->setObjectName(QLatin1String(nombre));
        e->setMaxLength(12);
        e->setFixedWidth(70);
        g->addWidget(e, 0, col + 1);
        return e;
    };
    m_fijo = linea("Tiempo Fijo:", "tiempo_fijo", 0);
    m_operario = linea("Tiempo Operario:", "tiempo_operario", 2);
    m_cola = linea("Cola:", "cola", 4);
    g->setColumnStretch(6, 1);
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, campos);
    const LineasArticulo::TiemposCocina tc = LineasArticulo::lea_tiempos(m_articulo);
    m_fijo->setText(tc.fijo);
    m_operario->setText(tc.operario);
    m_cola->setText(tc.cola);
    m_descripcion = new QLabel(this);
    m_descripcion->setObjectName(QStringLiteral("descripcion"));
    connect(m_grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &i) {
        // The description follows the cursor's row and is read from that row's data by number.
        // With no data row under the cursor the label is emptied.
        const int d = m_grilla->filaDatos(i);
        ClientDataSet &ds = m_core->ds();
        m_descripcion->setText(d < 0 ? QString() : descripcion_lado(ds.rowValue(d, ds.fieldIndex(QStringLiteral("ARMN_ARTICULO"))).toString()));
    });
    // Connected to this class's own Grabar, so the button saves the three times as well as the
    // lines.
    connect(boton(fila(), QStringLiteral("F2: Grabar"), QStringLiteral("Grabar")), &QPushButton::clicked, this, &Tfarticulococi::Grabar);
    connect(boton(fila(), QStringLiteral("F6:Cocinero"), QStringLiteral("Cocinero")), &QPushButton::clicked, this,
            [this] { Ventanas::abra(QStringLiteral("Tfcocineros"), this); });
    connect(boton(fila(), QStringLiteral("F8:Funciones"), QStringLiteral("Funciones")), &QPushButton::clicked, this,
            [this] { Ventanas::abra(QStringLiteral("Tfcocinafunc"), this); });
    fila()->addWidget(m_descripcion, 1);
    connect(boton(fila(), QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this, &VentanaCatalogo::Salir);
    const int anchos[] = {80, 40, 36, 64, 64, 70};
    for (int i = 0; i < 6; ++i) m_grilla->setColumnWidth(i, anchos[i]);
    tamano_lado(this, {519, 265}, 140, 135);
}

// Gives the flag back as it was found: true on opening is false while the window lives and true
// again afterwards. A value set by others in the meantime is overwritten.
Tfarticulococi::~Tfarticulococi()
{
    if (fdm) fdm->reabrir_articulo = m_recargar;
}

// The times go first, and when they are refused the lines are not saved either. The order matters,
// since the two saves are separate calls.
void Tfarticulococi::Grabar()
{
    if (!LineasArticulo::grabe_tiempos(m_articulo, {m_fijo->text(), m_operario->text(), m_cola->text()})) return;
    VentanaCatalogo::Grabar();
}

// F9 searches an article for the current line, as a double click does. F6 and F8 repeat their
// buttons; other keys, and those with modifiers, go on to VentanaCatalogo.
void Tfarticulococi::keyPressEvent(QKeyEvent *e)
{
    if (sin_modificadores(e->modifiers())) {
        switch (e->key()) {
        case Qt::Key_F6: Ventanas::abra(QStringLiteral("Tfcocineros"), this); return;
        case Qt::Key_F8: Ventanas::abra(QStringLiteral("Tfcocinafunc"), this); return;
        case Qt::Key_F9: busque_articulo(); return;
        default: break;
        }
    }
    VentanaCatalogo::keyPressEvent(e);
}

// ---- operators and functions ----------------------------------------------------------------------

Tfcocineros::Tfcocineros(QWidget *parent)
    : VentanaCatalogo(LineasArticulo::operarios(), {"COOP_ID", "COOP_NOMBRE", "COOP_ACTIVO", "COOP_FUNCION"},
                      {"Codigo", "Nombre", "Estado", "Funcion"}, parent)
{
    setObjectName(QStringLiteral("Tfcocineros"));
    setWindowTitle(QStringLiteral("Cocineros"));
    m_vista->columnas_casilla({"COOP_ACTIVO"}, true);
    // The code cannot be typed. This window derives directly from VentanaCatalogo, so it lacks the
    // cursor jump that the article windows have, and the cursor can rest on this column.
    m_core->ds().field(QStringLiteral("COOP_ID")).readOnly = true;
    connect(boton(fila(), QStringLiteral("F2:Grabar"), QStringLiteral("Grabar")), &QPushButton::clicked, this, &VentanaCatalogo::Grabar);
    connect(boton(fila(), QStringLiteral("F5:Funciones Cocina"), QStringLiteral("Funciones")), &QPushButton::clicked, this,
            [this] { Ventanas::abra(QStringLiteral("Tfcocinafunc"), this); });
    fila()->addStretch();
    connect(boton(fila(), QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this, &VentanaCatalogo::Salir);
    m_grilla->setColumnWidth(0, 56);
    m_grilla->setColumnWidth(1, 200);
    m_grilla->setColumnWidth(2, 50);
    tamano_lado(this, {456, 240}, 120, 125);
}

// F5 repeats the functions button; other keys are left to the base class.
void Tfcocineros::keyPressEvent(QKeyEvent *e)
{
    if (sin_modificadores(e->modifiers()) && e->key() == Qt::Key_F5) {
        Ventanas::abra(QStringLiteral("Tfcocinafunc"), this);
        return;
    }
    VentanaCatalogo::keyPressEvent(e);
}

// This list belongs to no article, so nothing is taken from fdm. It is opened from both the
// kitchen times and the operators, and needs no key handling of its own.
Tfcocinafunc::Tfcocinafunc(QWidget *parent)
    : VentanaCatalogo(LineasArticulo::funciones(), {"COFU_ID", "COFU_NOMBRE", "COFU_ACTIVA"}, {"Codigo", "Nombre", "Estado"}, parent)
{
    setObjectName(QStringLiteral("Tfcocinafunc"));
    setWindowTitle(QStringLiteral("Funciones Cocina"));
    m_vista->columnas_casilla({"COFU_ACTIVA"}, true);
    m_core->ds().field(QStringLiteral("COFU_ID")).readOnly = true;
    // The shared pair of buttons is enough here, as saving needs no step before the base class's
    // Grabar.
    botones_lado(this, fila(), QStringLiteral("F2: Grabar"));
    m_grilla->setColumnWidth(0, 50);
    m_grilla->setColumnWidth(1, 150);
    m_grilla->setColumnWidth(2, 50);
    tamano_lado(this, {307, 220}, 120, 125);
}
