/*
 * Lists the stored print formats, edits one in a designer, and shifts its positions in a small
 * dialog. The windows pass the chosen format through two fields of fdm, tipo_formato and
 * prefijo_formato: the sender fills them before creating the next window, whose constructor copies
 * them. In the designer the header lives in widgets and the rows in two in-memory datasets;
 * de_formato loads both from def, and a_formato writes both back. A save must run in that order:
 * confirm the open cells, a_formato, then def.grabe. Moving and previewing save first because they
 * work from the database, and the list reloads whenever its window is activated.
 */
#include "printing/ui/formatos.h"

#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/digitado.h"
#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "shell/ui/catalogos.h"
#include "shell/ui/comunes.h"
#include "shell/ui/navegador.h"
#include "shell/ui/ventanas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFontComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <cmath>

VELMORA_REGISTER_WINDOW(Tfformatos);
VELMORA_REGISTER_WINDOW(Tfdefformato);
VELMORA_REGISTER_WINDOW(Tfmodformato);
VELMORA_REGISTER_WINDOW(TFmoverforma);

namespace {
// Tests Shift, Ctrl and Alt alone, so a key with the keypad or Meta flag still counts as plain.
// Shift+F2, for example, is not taken as F2 and goes on to the base class.
bool sinModificadores(QKeyEvent *e)
{
    return (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
}

// Reads an optional decimal. Empty text and refused text both give nullopt, so the caller tells
// them apart by error: it stays untouched for empty text and receives a message for refused text.
std::optional<double> aDouble(const QString &t, const QString &campo, QString *error)
{
    if (t.trimmed().isEmpty()) return std::nullopt;
    const ValorDigitado v = Digitado::numero(campo, t);
    if (v.ok()) return v.valor.toDouble();
    // The first message wins. If the paper width and the paper height are both refused, the user
    // sees the one about the width, which is read first.
    if (error && error->isEmpty()) *error = v.mensaje;
    return std::nullopt;
}
// An unset value becomes empty text while a stored 0 becomes "0", so the two stay distinct on
// screen.
QString opt(const std::optional<int> &v)
{
    return v ? QString::number(*v) : QString();
}
// A font column: the cell is chosen from the installed fonts; an empty cell keeps the header's.
class DelegadoFuente : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *c = new QFontComboBox(parent);
        // Editable so that the cell can be left empty or hold a font name that is not installed
        // here.
        c->setEditable(true);
        return c;
    }
    void setEditorData(QWidget *ed, const QModelIndex &i) const override
    {
        auto *c = static_cast<QFontComboBox *>(ed);
        const QString f = i.data(Qt::EditRole).toString();
        // An empty name is skipped because QFont would resolve it to some default font. The text
        // is then set in any case, so the editor shows exactly what the cell holds, even for a
        // font missing on this machine.
        if (!f.isEmpty()) c->setCurrentFont(QFont(f));
        c->setEditText(f);
    }
    void setModelData(QWidget *ed, QAbstractItemModel *m, const QModelIndex &i) const override
    {
        // Takes the typed text, not currentFont(): the latter always names a font, and an emptied
        // cell would come back filled.
        m->setData(i, static_cast<QFontComboBox *>(ed)->currentText().trimmed(), Qt::EditRole);
    }
};

// Returns a frame without a parent and hands its layout back through h. The caller must add the
// frame to a layout, which then gives it an owner.
QFrame *panelBotones(QHBoxLayout *&h)
{
    auto *f = new QFrame;
    f->setFrameShape(QFrame::StyledPanel);
    h = new QHBoxLayout(f);
    h->setContentsMargins(6, 4, 6, 4);
    return f;
}
} // namespace

void abra_ventana_hija(QWidget *ventana, QWidget *desde)
{
    // The designer's forms are resizable children with their own margins.
    if (qobject_cast<FormaFormato *>(ventana)) Ventanas::dimensione_hija(ventana, 180, 150);
    Ventanas::muestre_hija(desde, ventana);
}

// ---------------------------------------------------------------------------------------------

Tfformatos::Tfformatos(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Formatos de impresión"));
    resize(392, 300);
    // Opens at its own size, centred in the main window.
    setProperty("tamano_fijo", true);
    auto *v = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    cFiltros = new QCheckBox(QStringLiteral("Activar filtros"));
    cFiltros->setFocusPolicy(Qt::NoFocus);
    top->addWidget(cFiltros);
    top->addStretch();
    v->addLayout(top);
    // Without fdm the dataset gets no connection. The window can still be built, since refresque
    // returns at once in that case.
    m_ds = new ClientDataSet(this, fdm ? &fdm->Velmora : nullptr);
    ListaFormatos::prepare(*m_ds);
    if (fdm) fdm->ConfigurarProviders(this);
    grid = new DbGrid;
    grid->setObjectName(QStringLiteral("grilla"));
    // Reads the title set at the top of the constructor, so that call has to stay above this one.
    grid->setTituloImpresion(windowTitle());
    grid->setProperty("nombre_archivo", QStringLiteral("Formatos"));
    // A missing or non-positive configured time falls back to 2000.
    grid->setTiempoBusqueda(fdm && fdm->duracion_busqueda > 0 ? fdm->duracion_busqueda : 2000);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setVisible(false);
    v->addWidget(grid);
    panelCopia = new QFrame;
    panelCopia->setFrameShape(QFrame::StyledPanel);
    auto *pc = new QHBoxLayout(panelCopia);
    cNuevoPrefijo = new QComboBox;
    bCopiarF2 = new QPushButton(QStringLiteral("F2:Copiar"));
    bSalirCopia = new QPushButton(QStringLiteral("Esc:Salir"));
    pc->addWidget(new QLabel(QStringLiteral("Nuevo prefijo:")));
    pc->addWidget(cNuevoPrefijo, 1);
    pc->addWidget(bCopiarF2);
    pc->addWidget(bSalirCopia);
    // Hidden until copiar fills the combo and shows it.
    panelCopia->setVisible(false);
    v->addWidget(panelCopia);
    QHBoxLayout *h;
    v->addWidget(panelBotones(h));
    bNuevo = new QPushButton(QStringLiteral("F5:Nuevo"));
    bModificar = new QPushButton(QStringLiteral("F4:Modificar"));
    bEliminar = new QPushButton(QStringLiteral("F3:Eliminar"));
    bCopiar = new QPushButton(QStringLiteral("F8:Copiar"));
    bSalir = new QPushButton(QStringLiteral("Esc:Salir"));
    for (auto *b : {bNuevo, bModificar, bEliminar, bCopiar, bSalir}) {
        // Buttons without focus leave the keyboard in the grid when clicked, so its current row
        // and the function keys go on working.
        b->setFocusPolicy(Qt::NoFocus);
        h->addWidget(b);
    }
    connect(bNuevo, &QPushButton::clicked, this, &Tfformatos::nuevo);
    connect(bModificar, &QPushButton::clicked, this, &Tfformatos::modificar);
    connect(grid, &QAbstractItemView::doubleClicked, this, &Tfformatos::modificar);
    connect(bEliminar, &QPushButton::clicked, this, &Tfformatos::eliminar);
    connect(bCopiar, &QPushButton::clicked, this, &Tfformatos::copiar);
    connect(bSalir, &QPushButton::clicked, this, &QWidget::close);
    connect(bCopiarF2, &QPushButton::clicked, this, [this] {
        panelCopia->setVisible(false);
        // Empty text means no prefix was chosen, so the panel closes and nothing is copied.
        if (!cNuevoPrefijo->currentText().isEmpty()) copie_a(cNuevoPrefijo->currentText());
    });
    connect(bSalirCopia, &QPushButton::clicked, this, [this] { panelCopia->setVisible(false); });
    connect(cFiltros, &QCheckBox::toggled, grid, &DbGrid::setFiltrosVisibles);
    // Comes last because it needs both the dataset and the grid.
    refresque();
}

void Tfformatos::refresque()
{
    if (!fdm) return;
    // The row is noted before the dataset is closed so that the selection can be restored after
    // the reload. No current row counts as row 0.
    const int fila = std::max(0, grid->filaActual());
    if (!FbConnection::guarded([&] {
        // An open dataset is closed first so that open() reads the rows again. If reading fails,
        // the method returns before filas is rebuilt.
        if (m_ds->active()) m_ds->close();
        m_ds->open();
        m_ds->fetchAll();
    }))
        return;
    filas.clear();
    // filas repeats the dataset's rows in the same order, which lets actual() index it with the
    // grid's data row. It also keeps the type code, which the grid does not show.
    for (int i = 0; i < m_ds->recordCount(); ++i) {
        m_ds->setRecNo(i);
        filas.append({m_ds->value(QStringLiteral("TIDO_COD")).toInt(), m_ds->text(QStringLiteral("TIDO_NOMLARGO")),
                      m_ds->text(QStringLiteral("PREF_PRE"))});
    }
    // The columns are bound on the first load only; later loads just redraw the grid over the same
    // dataset.
    if (!grid->dataSet()) {
        grid->setDataSet(m_ds, {QStringLiteral("TIDO_NOMLARGO"), QStringLiteral("PREF_PRE")},
                         {QStringLiteral("Tipo documento"), QStringLiteral("Prefijo")});
        grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    } else {
        grid->refresque();
    }
    // Clamps the remembered row to the new count. After deleting the last of four rows, fila is 3
    // and three rows remain, so min(3, 2) selects row 2. An empty list selects nothing.
    if (!filas.isEmpty()) grid->setCurrentIndex(grid->indiceDatos(std::min(fila, int(filas.size()) - 1)));
}

// Returns a pointer into filas, or null when no row is current. The pointer holds only until
// refresque clears and refills the list, so it must not be kept.
const ListaFormatos::Fila *Tfformatos::actual() const
{
    const int r = grid->filaActual();
    return r >= 0 && r < filas.size() ? &filas[r] : nullptr;
}

bool Tfformatos::event(QEvent *e)
{
    // Reloads on activation so that formats created or changed in the designer appear when the
    // user comes back. The event still goes to the base class.
    if (e->type() == QEvent::WindowActivate) refresque();
    return QWidget::event(e);
}

void Tfformatos::keyPressEvent(QKeyEvent *e)
{
    if (!sinModificadores(e)) return QWidget::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_F5: nuevo(); break;
    case Qt::Key_F4: modificar(); break;
    case Qt::Key_F3: eliminar(); break;
    case Qt::Key_F8: copiar(); break;
    case Qt::Key_Escape: close(); break;
    default: QWidget::keyPressEvent(e);
    }
}

void Tfformatos::nuevo()
{
    abra_ventana_hija(new Tfdefformato, this);
}

void Tfformatos::modificar()
{
    const auto *f = actual();
    if (!f) {
        dialogs().info(QStringLiteral("No Existe un Documento A modificar"));
        // With no row to modify the list itself closes after the message.
        close();
        return;
    }
    // Must be set before the form is created, because its constructor reads these two fields and
    // clears them.
    fdm->tipo_formato = f->tipo;
    fdm->prefijo_formato = f->prefijo;
    auto *w = new Tfmodformato;
    // The format could not be loaded. The form has not been shown yet, so it is simply deleted
    // here and no empty designer appears.
    if (!w->abierto()) {
        delete w;
        return;
    }
    abra_ventana_hija(w, this);
}

void Tfformatos::eliminar()
{
    const auto *f = actual();
    // A row whose type code is not positive cannot be deleted.
    if (!f || f->tipo <= 0) return;
    if (!dialogs().yesNo(ListaFormatos::pregunta_borrar(*f), false)) return;
    FbConnection::guarded([&] {
        Formatos::borre(fdm->Velmora, f->tipo, f->prefijo);
    });
    // Runs whether or not the delete succeeded, so the list shows what the database holds.
    refresque();
}

// Only prepares the copy: it loads the prefixes for the current row's type and shows the panel.
// The copy itself starts from the panel's own button, which calls copie_a.
void Tfformatos::copiar()
{
    const auto *f = actual();
    if (!f) return;
    cNuevoPrefijo->clear();
    FbConnection::guarded([&] {
        cNuevoPrefijo->addItems(ListaFormatos::prefijos(fdm->Velmora, f->tipo));
    });
    // addItems selects the first entry by itself. Clearing the selection forces a deliberate
    // choice, and leaving it clear makes the panel's button copy nothing.
    cNuevoPrefijo->setCurrentIndex(-1);
    panelCopia->setVisible(true);
}

// Copies the current row's format to another prefix of the same document type, then reloads so the
// new row shows.
void Tfformatos::copie_a(const QString &prefijo)
{
    const auto *f = actual();
    if (!f) return;
    FbConnection::guarded([&] {
        Formatos::copie(fdm->Velmora, f->tipo, f->prefijo, prefijo);
    });
    refresque();
}

// ---------------------------------------------------------------------------------------------

FormaFormato::FormaFormato(DefinicionFormato::Modo modo, QWidget *parent) : QWidget(parent), def(fdm->Velmora)
{
    // fdm must exist before this form is created, since the initialiser list already binds def to
    // its connection.
    setWindowTitle(QStringLiteral("Definición de formatos documentos"));
    resize(1100, 700);
    auto *v = new QVBoxLayout(this);
    auto *cab = new QGroupBox;
    auto *g = new QGridLayout(cab);
    cDocumento = new QComboBox;
    cPrefijo = new QComboBox;
    lDocumento = new QLabel;
    lPrefijo = new QLabel;
    eImpresora = new QLineEdit;
    eItems = new QLineEdit;
    eEntrelinea = new QLineEdit;
    cFuente = new QFontComboBox;
    eTamano = new QLineEdit;
    eTamano->setMaximumWidth(50);
    eAncho = new QLineEdit;
    eAlto = new QLineEdit;
    cPaginas = new QCheckBox(QStringLiteral("Permitir varias páginas"));
    cHorizontal = new QCheckBox(QStringLiteral("Imprimir horizontalmente"));
    auto etiqueta = [](const char *t) { return new QLabel(QString::fromUtf8(t)); };
    g->addWidget(etiqueta("Documento:"), 0, 0);
    // Both the combos and the labels are created in either mode, but only one pair enters the
    // layout: combos to choose a document for a new format, labels to name the one being modified.
    g->addWidget(modo == DefinicionFormato::Nuevo ? static_cast<QWidget *>(cDocumento) : lDocumento, 0, 1);
    g->addWidget(etiqueta("Prefijo:"), 0, 2);
    g->addWidget(modo == DefinicionFormato::Nuevo ? static_cast<QWidget *>(cPrefijo) : lPrefijo, 0, 3);
    g->addWidget(etiqueta("Impresora:"), 0, 4);
    g->addWidget(eImpresora, 0, 5);
    g->addWidget(etiqueta("Número de repeticiones items:"), 1, 0);
    g->addWidget(eItems, 1, 1);
    g->addWidget(etiqueta("Espacio entre líneas:"), 1, 2);
    g->addWidget(eEntrelinea, 1, 3);
    g->addWidget(etiqueta("Tipo de letra:"), 1, 4);
    auto *hf = new QHBoxLayout;
    hf->addWidget(cFuente, 1);
    hf->addWidget(eTamano);
    g->addLayout(hf, 1, 5);
    g->addWidget(etiqueta("Ancho papel:"), 2, 0);
    g->addWidget(eAncho, 2, 1);
    g->addWidget(etiqueta("Alto papel:"), 2, 2);
    g->addWidget(eAlto, 2, 3);
    g->addWidget(cPaginas, 2, 4);
    g->addWidget(cHorizontal, 2, 5);
    // Done after the layout has given the visible pair a parent; setVisible(true) on a widget
    // without one would open it as a separate window.
    cDocumento->setVisible(modo == DefinicionFormato::Nuevo);
    cPrefijo->setVisible(modo == DefinicionFormato::Nuevo);
    lDocumento->setVisible(modo == DefinicionFormato::Modificar);
    lPrefijo->setVisible(modo == DefinicionFormato::Modificar);
    v->addWidget(cab);

    // The grids are the program's grid over the rows of two in-memory datasets: its menu (copy,
    // select all, print, save the selection) and, in the edit form, its filter row.
    def.modo = modo;
    m_dsDatos = new ClientDataSet(this);
    m_dsLineas = new ClientDataSet(this);
    // The fields must exist before the grids are built, because the columns and the delegate
    // lookup below search them by name. Later steps test active() in case this failed.
    FbConnection::guarded([&] { def.prepare_filas(*m_dsDatos, *m_dsLineas); });
    const QString archivo = modo == DefinicionFormato::Nuevo ? QStringLiteral("DefFormatos") : QStringLiteral("Modformato");
    // Builds one framed grid with its model, filter box and navigator. The reference parameters
    // fill the form's member pointers, so one body serves both the data grid and the lines grid.
    auto grilla = [&](const QString &titulo, DbGrid *&grid, DataSetModel *&modelo, QCheckBox *&filtro, ClientDataSet *ds,
                      const QList<DefinicionFormato::Columna> &cols, const QStringList &casillas, auto alta) {
        auto *box = new QGroupBox(titulo);
        auto *bv = new QVBoxLayout(box);
        filtro = new QCheckBox(QStringLiteral("Filtrar"));
        filtro->setFocusPolicy(Qt::NoFocus);
        modelo = new DataSetModel(ds, this);
        modelo->setEditable(true);
        QStringList campos, titulos;
        for (const auto &c : cols) {
            campos << c.campo;
            titulos << c.titulo;
        }
        modelo->setColumns(campos, titulos);
        grid = new DbGrid;
        // Compares with the exact title passed by the first call below. If that title changes here
        // or there alone, both grids end up named "lineas".
        grid->setObjectName(titulo == QLatin1String("Datos a imprimir") ? QStringLiteral("datos") : QStringLiteral("lineas"));
        grid->setTituloImpresion(titulo);
        grid->setProperty("nombre_archivo", archivo);
        grid->setModelo(modelo);
        auto *vista = new ModeloGrilla(modelo, this);
        vista->columnas_casilla(casillas, true);
        grid->setVista(vista);
        grid->setSelectionBehavior(QAbstractItemView::SelectItems);
        grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // F2 saves the layout, so it does not open the cell.
        grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
        grid->verticalHeader()->setDefaultSectionSize(22);
        // The columns follow what they hold, as the rows are added and typed.
        grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        // borre runs from the navigator long after this lambda has returned, so it captures plain
        // pointer copies and no references to the parameters.
        DbGrid *gg = grid;
        DataSetModel *mm = modelo;
        auto borre = [gg, mm, ds] {
            const int r = gg->filaActual();
            // Nothing current, or a row outside the dataset: there is nothing to delete.
            if (r < 0 || r >= ds->recordCount()) return;
            ds->setRecNo(r);
            // Removes the row from the in-memory dataset. The format in def follows when a_formato
            // next reads the rows, and the model is reset so the grid drops the row.
            ds->remove();
            mm->reset();
        };
        // The shared navigator: first, prior, next, last, then insert and delete.
        QHBoxLayout *nav = navegador(this, grid, {{"+", "insertar", alta}, {"-", "eliminar", borre}});
        nav->addWidget(filtro);
        bv->addLayout(nav);
        bv->addWidget(grid);
        connect(filtro, &QCheckBox::toggled, grid, &DbGrid::setFiltrosVisibles);
        v->addWidget(box, 1);
    };
    grilla(QStringLiteral("Datos a imprimir"), gDatos, m_modDatos, cFiltrarDatos, m_dsDatos, def.columnas_datos(),
           {QStringLiteral("DAFO_IMPRIME"), QStringLiteral("DAFO_REPITE"), QStringLiteral("DAFO_LIQUIDA"), QStringLiteral("DAFO_POSYVAR"),
            QStringLiteral("DAFO_CORTARPALABRAS")},
           [this] { agregue_dato(); });
    grilla(QStringLiteral("Lineas y cuadros"), gLineas, m_modLineas, cFiltrarLineas, m_dsLineas, DefinicionFormato::columnas_lineas(),
           {QStringLiteral("FOLI_LIQUIDA"), QStringLiteral("FOLI_REPITE")}, [this] { agregue_linea(); });
    cFiltrarDatos->setVisible(modo == DefinicionFormato::Modificar);
    cFiltrarLineas->setVisible(modo == DefinicionFormato::Modificar);
    // The font columns choose among the installed fonts, an element's kind among its four and
    // the justification among N, A and D; numbers and texts take the columns' own editors.
    auto columna = [](const DataSetModel *m, const QString &campo) {
        // Finds the grid column that shows a field, ignoring case. Columns without a field are
        // skipped, and -1 means the field is not shown.
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->fieldOfColumn(c) >= 0 && m->dataset()->field(m->fieldOfColumn(c)).name.compare(campo, Qt::CaseInsensitive) == 0) return c;
        return -1;
    };
    // The view does not take ownership of a column delegate, so each one gets its grid as parent
    // and is freed with it.
    gDatos->setItemDelegateForColumn(columna(m_modDatos, QStringLiteral("DAFO_FONT")), new DelegadoFuente(gDatos));
    gLineas->setItemDelegateForColumn(columna(m_modLineas, QStringLiteral("FOLI_FONT")), new DelegadoFuente(gLineas));
    gLineas->setItemDelegateForColumn(columna(m_modLineas, QStringLiteral("TIPO")), new DelegadoCodigos([](const QModelIndex &) {
        DelegadoCodigos::Codigos c;
        // Code and shown text are the same here, unlike the justification column below, whose
        // letters need an explanation.
        for (const QString &t : DefinicionFormato::tipos_elemento()) c.append({t, t});
        return c;
    }, false, gLineas));
    if (const int j = columna(m_modDatos, QStringLiteral("DAFO_JUSTIFICA")); j >= 0) {
        auto *d = new DelegadoCodigos([](const QModelIndex &) {
            return DelegadoCodigos::Codigos{{QStringLiteral("N"), QStringLiteral("sin justificar")},
                                            {QStringLiteral("A"), QStringLiteral("llenar la longitud")},
                                            {QStringLiteral("D"), QStringLiteral("alinear a la derecha")}};
        }, false, gDatos);
        d->lista_con_nombre();
        gDatos->setItemDelegateForColumn(j, d);
    }
    if (m_dsDatos->active()) editores_por_campo(gDatos, *m_modDatos, *m_dsDatos);
    if (m_dsLineas->active()) editores_por_campo(gLineas, *m_modLineas, *m_dsLineas);
    // filaDatos turns the clicked cell into a dataset row, which can differ from the visible row
    // while a filter is on.
    connect(gLineas, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) { muestre_grafico(gLineas->filaDatos(i)); });

    QHBoxLayout *h;
    v->addWidget(panelBotones(h));
    bGrabar = new QPushButton(QStringLiteral("F2: Grabar"));
    bMover = new QPushButton(QStringLiteral("F5:Mover"));
    bPrevia = new QPushButton(QStringLiteral("F8:V.Previa"));
    bExportar = new QPushButton(QStringLiteral("F11:Exportar"));
    bSalir = new QPushButton(QStringLiteral("Esc:Salir"));
    h->addWidget(bGrabar);
    // For a new format only save and exit are laid out. The other three buttons are hidden but
    // still exist, because the focus and connect lines below use them in both modes.
    if (modo == DefinicionFormato::Modificar) {
        h->addWidget(bMover);
        h->addWidget(bPrevia);
        h->addWidget(bExportar);
    } else {
        bMover->hide();
        bPrevia->hide();
        bExportar->hide();
    }
    h->addStretch();
    h->addWidget(bSalir);
    for (auto *b : {bGrabar, bMover, bPrevia, bExportar, bSalir}) b->setFocusPolicy(Qt::NoFocus);
    connect(bGrabar, &QPushButton::clicked, this, [this] { grabe(true); });
    connect(bMover, &QPushButton::clicked, this, &FormaFormato::mover);
    connect(bPrevia, &QPushButton::clicked, this, &FormaFormato::vista_previa);
    connect(bExportar, &QPushButton::clicked, this, &FormaFormato::exportar);
    connect(bSalir, &QPushButton::clicked, this, &FormaFormato::salir);

    if (modo == DefinicionFormato::Nuevo) {
        def.nuevo();
        // The blank first entry carries type 0, which the handler ignores, so no document type is
        // taken until the user picks one.
        cDocumento->addItem(QString(), 0);
        for (const auto &t : def.tipos()) cDocumento->addItem(t.nombre, t.codigo);
        // activated fires on a user's choice and not on changes made in code. That is why the
        // handler calls elija_prefijo itself after filling the prefix combo.
        connect(cDocumento, &QComboBox::activated, this, [this](int i) {
            const int tipo = cDocumento->itemData(i).toInt();
            if (tipo <= 0) return;
            const QStringList p = def.elija_tipo(tipo);
            cPrefijo->clear();
            // With no prefix to offer for this type there is nothing to define, so the form
            // closes.
            if (p.isEmpty()) {
                m_abierto = false;
                close();
                return;
            }
            cPrefijo->addItems(p);
            cPrefijo->setCurrentIndex(0);
            // When def refuses the prefix the combo goes blank, so the screen does not show a
            // choice that def has not accepted.
            if (!def.elija_prefijo(p.first())) cPrefijo->setCurrentIndex(-1);
        });
        connect(cPrefijo, &QComboBox::activated, this, [this](int i) {
            if (!def.elija_prefijo(cPrefijo->itemText(i))) cPrefijo->setCurrentIndex(-1);
        });
        de_formato();
    } else {
        // Copies the request and then clears it, so a window opened later cannot pick up this
        // format by mistake. The copies must come first.
        const int tipo = fdm->tipo_formato;
        const QString prefijo = fdm->prefijo_formato;
        fdm->tipo_formato = 0;
        fdm->prefijo_formato.clear();
        // The constructor stops here with m_abierto false. Tfformatos::modificar then deletes the
        // form without showing it.
        if (!def.abra(tipo, prefijo)) {
            m_abierto = false;
            return;
        }
        lDocumento->setText(def.nombre_tipo);
        lPrefijo->setText(def.formato.prefijo);
        de_formato();
        // Types without a test print only save; the others wait for their print form.
        const auto *t = PruebaImpresion::tipo(tipo);
        bPrevia->setEnabled(!t || WindowRegistry::instance().contains(t->forma));
        if (!bPrevia->isEnabled()) bPrevia->setToolTip(QStringLiteral("La impresión de este documento aún no está disponible"));
    }
    // Enter moves to the next header field.
    for (QLineEdit *e : {eImpresora, eItems, eEntrelinea, eTamano, eAncho, eAlto})
        connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
}

// Fills the screen from def: header widgets first, then the rows of both datasets. The models are
// reset at the end so the grids read the new rows. It is the counterpart of a_formato.
void FormaFormato::de_formato()
{
    const Formato &f = def.formato;
    eImpresora->setText(f.impresora);
    eItems->setText(opt(f.nroitems));
    eEntrelinea->setText(opt(f.entrelinea));
    // As in the grid's font editor, an empty name must stay empty, because it means that no font
    // is stored.
    if (!f.font.isEmpty()) cFuente->setCurrentFont(QFont(f.font));
    cFuente->setEditText(f.font);
    eTamano->setText(opt(f.fsize));
    // Shown with two decimals, and a_formato reads this text back. A stored 27.941 appears as
    // 27.94 and is kept as 27.94 at the next save.
    eAncho->setText(f.papelan ? QString::number(*f.papelan, 'f', 2) : QString());
    eAlto->setText(f.papelal ? QString::number(*f.papelal, 'f', 2) : QString());
    // Any value other than "S", including an empty one, leaves the box unchecked.
    cPaginas->setChecked(f.paginas == QLatin1String("S"));
    cHorizontal->setChecked(f.horiz == QLatin1String("S"));
    if (m_dsDatos->active() && m_dsLineas->active()) FbConnection::guarded([&] { def.llene_filas(*m_dsDatos, *m_dsLineas); });
    m_modDatos->reset();
    m_modLineas->reset();
}

// Copies header and rows into def and returns the first message, or empty text when all was
// accepted. Refused header numbers become unset in def, so a caller that saves or exports must
// check the result first.
QString FormaFormato::a_formato()
{
    QString error;
    Formato &f = def.formato;
    f.impresora = eImpresora->text();
    f.nroitems = DefinicionFormato::entero(eItems->text(), QStringLiteral("Número de repeticiones items"), &error);
    f.entrelinea = DefinicionFormato::entero(eEntrelinea->text(), QStringLiteral("Espacio entre líneas"), &error);
    f.font = cFuente->currentText();
    f.fsize = DefinicionFormato::entero(eTamano->text(), QStringLiteral("Tamaño de la letra"), &error);
    f.papelan = aDouble(eAncho->text(), QStringLiteral("Ancho papel"), &error);
    f.papelal = aDouble(eAlto->text(), QStringLiteral("Alto papel"), &error);
    f.paginas = cPaginas->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    f.horiz = cHorizontal->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    // Runs even after a header error, because agregue_dato and agregue_linea ignore the message
    // yet need def to hold the current rows. A header message takes precedence over one from the
    // rows.
    const QString filas = def.lea_filas(*m_dsDatos, *m_dsLineas);
    return error.isEmpty() ? filas : error;
}

void FormaFormato::agregue_dato()
{
    // The typed cell must reach the dataset before a_formato reads the rows, and def must be
    // current before it builds a new one. Messages are ignored here; grabe reports them when
    // saving.
    celdas_confirmadas();
    a_formato();
    const auto d = def.nuevo_dato();
    if (!d) return; // no document type yet
    DefinicionFormato::agregue(*m_dsDatos, *d);
    m_modDatos->reset();
    gDatos->setFocus();
    // Selects the row just added, the last one: with five rows after the insert, that is index 4.
    gDatos->setCurrentIndex(gDatos->indiceDatos(m_dsDatos->recordCount() - 1, 0));
}

void FormaFormato::agregue_linea()
{
    celdas_confirmadas();
    a_formato();
    const auto l = def.nueva_linea();
    // No line could be made, so dataset and grid stay as they are.
    if (!l) return;
    DefinicionFormato::agregue(*m_dsLineas, *l);
    m_modLineas->reset();
    gLineas->setFocus();
    // Starts in column 1, whereas a new data row starts in column 0.
    gLineas->setCurrentIndex(gLineas->indiceDatos(m_dsLineas->recordCount() - 1, 1));
}

bool FormaFormato::celdas_confirmadas()
{
    // Both grids, so each open cell is written or refused.
    const bool datos = gDatos->confirmeEdicion();
    // Kept in its own variable: joining both calls with && would skip this grid when the first one
    // refuses its cell.
    const bool lineas = gLineas->confirmeEdicion();
    return datos && lineas;
}

// Saves the format and returns true only if everything was accepted and written. With cerrar false
// the form stays open, which mover and vista_previa need before going on.
bool FormaFormato::grabe(bool cerrar)
{
    // A cell refused as it was left keeps the form open on it.
    if (!celdas_confirmadas()) return false;
    const QString error = a_formato();
    if (!error.isEmpty()) {
        dialogs().warning(error);
        return false;
    }
    if (!def.grabe()) return false;
    if (cerrar) {
        // Cleared before close(), as on every path here that closes the form itself.
        m_abierto = false;
        close();
    }
    return true;
}

void FormaFormato::mover()
{
    // The move runs on the stored format, so what is on screen has to be saved first. A refused
    // save stops here.
    if (!grabe(false)) return;
    // Set again because this form's constructor cleared them; the dialog reads them as it is
    // created.
    fdm->tipo_formato = def.formato.tipo;
    fdm->prefijo_formato = def.formato.prefijo;
    auto *m = new TFmoverforma(this);
    // open() returns at once, so the dialog has to free itself when it is closed.
    m->setAttribute(Qt::WA_DeleteOnClose);
    // Its place in the main window: 600 above the client area's bottom, 800 left of its right edge.
    if (QMdiArea *a = Ventanas::area_de(this)) {
        const QSize c = a->viewport()->size();
        // Replaces the position chosen in the dialog's constructor. A viewport of 1280 by 900
        // gives the point (480, 300); one smaller than 800 by 600 gives its top left corner. The
        // point is mapped to the screen because a dialog is a top-level window.
        m->move(a->viewport()->mapToGlobal(QPoint(std::max(0, c.width() - 800), std::max(0, c.height() - 600))));
    }
    m->open();
}

void FormaFormato::vista_previa()
{
    // The test print reads the stored format, so the save comes first. For a type without a test
    // print the save is all that happens.
    if (!grabe(false)) return;
    const auto *t = PruebaImpresion::tipo(def.formato.tipo);
    if (!t || !WindowRegistry::instance().contains(t->forma)) return;
    std::optional<QString> id;
    if (!FbConnection::guarded([&] {
        id = PruebaImpresion::documento(fdm->Velmora, t->tipo, def.formato.prefijo);
    }))
        return;
    // No document of this type and prefix was found to print, so no preview opens.
    if (!id) return;
    // The document id is handed over before the print form opens, for the types that define such a
    // step.
    if (t->entrega) t->entrega(*id);
    Ventanas::abra(t->forma, this, Ventanas::modal());
}

// Makes the same checks as grabe but does not save: the export takes what def holds now, including
// changes not yet stored.
void FormaFormato::exportar()
{
    if (!celdas_confirmadas()) return;
    const QString error = a_formato();
    if (!error.isEmpty()) {
        dialogs().warning(error);
        return;
    }
    // Without the main window the export gets an empty folder name.
    def.exporte(principal ? principal->Diraplicacion() : QString());
}

// Asks for confirmation only while defining a new format; an existing one closes without a
// question.
void FormaFormato::salir()
{
    if (def.modo == DefinicionFormato::Nuevo &&
        !dialogs().yesNo(QStringLiteral("Si cancela ahora perderá los datos no grabados, continuar?"), false))
        return;
    m_abierto = false;
    close();
}

void FormaFormato::keyPressEvent(QKeyEvent *e)
{
    if (sinModificadores(e)) {
        if (e->key() == Qt::Key_F2) {
            grabe(true);
            return;
        }
        if (e->key() == Qt::Key_Escape) {
            // Esc goes through salir, not straight to close(), so a new format still gets its
            // question.
            salir();
            return;
        }
    }
    QWidget::keyPressEvent(e);
}

// Shows the picture of one line row and lets the user replace it. Every double click in the lines
// grid arrives here, so rows that hold no picture are turned away first.
void FormaFormato::muestre_grafico(int fila)
{
    ClientDataSet &ds = *m_dsLineas;
    if (fila < 0 || fila >= ds.recordCount()) return;
    // The picture kind is the fourth entry of tipos_elemento, so the order of that list matters
    // here.
    if (ds.rowValue(fila, ds.fieldIndex(QStringLiteral("TIPO"))).toString() != DefinicionFormato::tipos_elemento().at(3)) return;
    const int imagenCampo = ds.fieldIndex(QStringLiteral("FOLI_IMAGEN"));
    QDialog caja(this);
    caja.setWindowTitle(QStringLiteral("Gráfico"));
    auto *v = new QVBoxLayout(&caja);
    auto *imagen = new QPushButton;
    imagen->setFlat(true);
    imagen->setMinimumSize(240, 160);
    // Reads the picture from the dataset each time, so it shows what is really stored. Bytes that
    // are no image, or none at all, leave the pixmap null and the text takes its place. Capturing
    // locals by reference works because exec() keeps this method running while the dialog is open.
    auto pinte = [&] {
        QPixmap p;
        p.loadFromData(ds.rowValue(fila, imagenCampo).toByteArray());
        imagen->setIcon(QIcon(p));
        imagen->setIconSize(QSize(220, 150));
        imagen->setText(p.isNull() ? QStringLiteral("(sin imagen)") : QString());
    };
    pinte();
    auto *seguir = new QPushButton(QStringLiteral("Continuar"));
    v->addWidget(imagen);
    v->addWidget(seguir);
    connect(imagen, &QPushButton::clicked, &caja, [&] {
        const QString f = dialogs().openFileName(QStringLiteral("Gráfico"), QString(), QStringLiteral("Archivos de mapas de bits (*.bmp)"));
        QFile file(f);
        // A cancelled file dialog gives an empty name, and the present picture stays.
        if (!f.isEmpty() && file.open(QIODevice::ReadOnly)) {
            // This local hides the button of the same name inside the handler; pinte still refers
            // to the button.
            const QByteArray imagen = file.readAll();
            // edit() works on the current record, so the dataset is first moved to the row that
            // was double-clicked. The picture stays in memory until the format is saved.
            ds.setRecNo(fila);
            if (ds.edit()) {
                ds.setValue(imagenCampo, imagen);
                ds.post();
            }
            pinte();
        }
    });
    connect(seguir, &QPushButton::clicked, &caja, &QDialog::accept);
    // The result is not needed: a chosen picture was already posted, so closing the dialog does
    // not undo it.
    caja.exec();
}

// ---------------------------------------------------------------------------------------------

TFmoverforma::TFmoverforma(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Mover Formato"));
    resize(443, 261);
    // Copied now because grabe clears the shared fields once the move has run.
    tipo = fdm ? fdm->tipo_formato : 0;
    prefijo = fdm ? fdm->prefijo_formato : QString();
    auto *v = new QVBoxLayout(this);
    auto *h = new QHBoxLayout;
    auto *g = new QGroupBox(QStringLiteral("Opciones"));
    auto *gv = new QVBoxLayout(g);
    for (const auto &a : MoverFormato::acciones()) {
        auto *r = new QRadioButton(a.texto);
        gv->addWidget(r);
        opciones << r;
        connect(r, &QRadioButton::toggled, this, &TFmoverforma::estado);
    }
    // Fires estado while the text fields do not exist yet, which its first line allows for. The
    // call further down, after they are created, sets their real state.
    opciones.first()->setChecked(true);
    h->addWidget(g);
    auto *fl = new QFormLayout;
    ePosiciones = new QLineEdit;
    eDesde = new QLineEdit;
    eHasta = new QLineEdit;
    fl->addRow(QStringLiteral("Numero de posiciones:"), ePosiciones);
    fl->addRow(QStringLiteral("Empezando en:"), eDesde);
    fl->addRow(QStringLiteral("Terminando en:"), eHasta);
    h->addLayout(fl);
    v->addLayout(h);
    estado();
    auto *b = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("F2:Grabar"));
    auto *no = new QPushButton(QStringLiteral("Esc:Cancelar"));
    b->addStretch();
    b->addWidget(ok);
    b->addWidget(no);
    v->addLayout(b);
    connect(ok, &QPushButton::clicked, this, [this] { grabe(); });
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    // Top = main client height - 600, left = main client width - 800.
    if (QMdiArea *a = Ventanas::area_de(parent)) {
        const QPoint o = a->mapToGlobal(QPoint(0, 0));
        // Keeps the dialog inside the main area. With its corner at (100, 80) and a size of 1200
        // by 700, the result is (100 + 400, 80 + 100) = (500, 180).
        move(o.x() + std::max(0, a->width() - 800), o.y() + std::max(0, a->height() - 600));
    }
}

// Enables the text fields according to the checked option. Buttons and actions share one order,
// since the constructor made a button for each action, so the same index serves both lists.
void TFmoverforma::estado()
{
    if (!ePosiciones) return;
    for (int i = 0; i < opciones.size(); ++i) {
        if (!opciones[i]->isChecked()) continue;
        const bool escala = MoverFormato::acciones().at(i).escala;
        // A scale action takes no positions or range. The number of positions is cleared, while
        // the two range fields are disabled but keep their text.
        if (escala) ePosiciones->clear();
        for (QLineEdit *e : {ePosiciones, eDesde, eHasta}) e->setEnabled(!escala);
    }
}

bool TFmoverforma::grabe()
{
    // The letter used if no option is checked; otherwise the checked action's own letter replaces
    // it.
    QChar accion = QLatin1Char('R');
    for (int i = 0; i < opciones.size(); ++i)
        if (opciones[i]->isChecked()) accion = MoverFormato::acciones().at(i).letra;
    // The three fields go over as typed, so reading the numbers is left to ejecute.
    const bool ok = MoverFormato::ejecute(fdm->Velmora, tipo, prefijo, ePosiciones->text(), eDesde->text(), eHasta->text(), accion);
    if (fdm) {
        // Clears the request, as the designer's constructor does, so that no later window takes it
        // for its own.
        fdm->tipo_formato = 0;
        fdm->prefijo_formato.clear();
    }
    accept();
    return ok;
}

void TFmoverforma::keyPressEvent(QKeyEvent *e)
{
    if (sinModificadores(e) && e->key() == Qt::Key_F2) {
        grabe();
        return;
    }
    // Esc is handled by QDialog, which rejects the dialog without moving anything.
    QDialog::keyPressEvent(e);
}
