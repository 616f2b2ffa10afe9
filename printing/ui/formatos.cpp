#include "printing/ui/formatos.h"

#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/digitado.h"
#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/principal.h"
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
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

VELMORA_REGISTER_WINDOW(Tfformatos);
VELMORA_REGISTER_WINDOW(Tfdefformato);
VELMORA_REGISTER_WINDOW(Tfmodformato);
VELMORA_REGISTER_WINDOW(TFmoverforma);

namespace {
bool sinModificadores(QKeyEvent *e)
{
    return (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
}

QString opt(const std::optional<int> &v)
{
    return v ? QString::number(*v) : QString();
}
// A typed whole number; an empty text is no value. A text that is no whole number is no value
// either, and the first such field is told in `error`, so the save refuses it instead of storing
// an empty column.
std::optional<int> aInt(const QString &t, const QString &campo, QString *error)
{
    const QString v = t.trimmed();
    if (v.isEmpty()) return std::nullopt;
    bool ok = false;
    const int n = v.toInt(&ok);
    if (ok) return n;
    if (error && error->isEmpty()) *error = QStringLiteral("%1: \"%2\" no es un número entero.").arg(campo, v);
    return std::nullopt;
}
std::optional<double> aDouble(const QString &t, const QString &campo, QString *error)
{
    if (t.trimmed().isEmpty()) return std::nullopt;
    const ValorDigitado v = Digitado::numero(campo, t);
    if (v.ok()) return v.valor.toDouble();
    if (error && error->isEmpty()) *error = v.mensaje;
    return std::nullopt;
}
// A font column: the cell is chosen from the installed fonts; an empty cell keeps the header's.
class DelegadoFuente : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *c = new QFontComboBox(parent);
        c->setEditable(true);
        return c;
    }
    void setEditorData(QWidget *ed, const QModelIndex &i) const override
    {
        auto *c = static_cast<QFontComboBox *>(ed);
        const QString f = i.data(Qt::EditRole).toString();
        if (!f.isEmpty()) c->setCurrentFont(QFont(f));
        c->setEditText(f);
    }
    void setModelData(QWidget *ed, QAbstractItemModel *m, const QModelIndex &i) const override
    {
        m->setData(i, static_cast<QFontComboBox *>(ed)->currentText().trimmed(), Qt::EditRole);
    }
};

// A grid cell's name in a message: its column title and its row.
QString campo(QTableWidget *g, int columna, const QString &fila)
{
    const QTableWidgetItem *t = g->horizontalHeaderItem(columna);
    return (t ? t->text() : QString()) + QStringLiteral(" (") + fila + QLatin1Char(')');
}
QTableWidgetItem *texto(const QString &t)
{
    return new QTableWidgetItem(t);
}
QTableWidgetItem *marca(const QString &sn)
{
    auto *i = new QTableWidgetItem;
    i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    i->setCheckState(sn == QLatin1String("S") ? Qt::Checked : Qt::Unchecked);
    return i;
}
QString sn(QTableWidget *g, int r, int c)
{
    auto *i = g->item(r, c);
    return i && i->checkState() == Qt::Checked ? QStringLiteral("S") : QStringLiteral("N");
}
QString cel(QTableWidget *g, int r, int c)
{
    auto *i = g->item(r, c);
    return i ? i->text() : QString();
}
QFrame *panelBotones(QHBoxLayout *&h)
{
    auto *f = new QFrame;
    f->setFrameShape(QFrame::StyledPanel);
    h = new QHBoxLayout(f);
    h->setContentsMargins(6, 4, 6, 4);
    return f;
}
void filtre(QTableWidget *g, const QString &texto)
{
    for (int r = 0; r < g->rowCount(); ++r) {
        bool ve = texto.isEmpty();
        for (int c = 0; c < g->columnCount() && !ve; ++c) ve = cel(g, r, c).contains(texto, Qt::CaseInsensitive);
        g->setRowHidden(r, !ve);
    }
}

const QStringList kTipos{QStringLiteral("Texto"), QStringLiteral("Linea"), QStringLiteral("Cuadro"), QStringLiteral("Grafico")};
const QString kLetras = QStringLiteral("TLCG");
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
    m_ds = new ClientDataSet(this, fdm ? &fdm->Velmora : nullptr);
    ListaFormatos::prepare(*m_ds);
    if (fdm) fdm->ConfigurarProviders(this);
    grid = new DbGrid;
    grid->setObjectName(QStringLiteral("grilla"));
    grid->setTituloImpresion(windowTitle());
    grid->setProperty("nombre_archivo", QStringLiteral("Formatos"));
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
        if (!cNuevoPrefijo->currentText().isEmpty()) copie_a(cNuevoPrefijo->currentText());
    });
    connect(bSalirCopia, &QPushButton::clicked, this, [this] { panelCopia->setVisible(false); });
    connect(cFiltros, &QCheckBox::toggled, grid, &DbGrid::setFiltrosVisibles);
    refresque();
}

void Tfformatos::refresque()
{
    if (!fdm) return;
    const int fila = std::max(0, grid->filaActual());
    if (!FbConnection::guarded([&] {
        if (m_ds->active()) m_ds->close();
        m_ds->open();
        m_ds->fetchAll();
    }))
        return;
    filas.clear();
    for (int i = 0; i < m_ds->recordCount(); ++i) {
        m_ds->setRecNo(i);
        filas.append({m_ds->value(QStringLiteral("TIDO_COD")).toInt(), m_ds->text(QStringLiteral("TIDO_NOMLARGO")),
                      m_ds->text(QStringLiteral("PREF_PRE"))});
    }
    if (!grid->dataSet()) {
        grid->setDataSet(m_ds, {QStringLiteral("TIDO_NOMLARGO"), QStringLiteral("PREF_PRE")},
                         {QStringLiteral("Tipo documento"), QStringLiteral("Prefijo")});
        grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    } else {
        grid->refresque();
    }
    if (!filas.isEmpty()) grid->setCurrentIndex(grid->indiceDatos(std::min(fila, int(filas.size()) - 1)));
}

const ListaFormatos::Fila *Tfformatos::actual() const
{
    const int r = grid->filaActual();
    return r >= 0 && r < filas.size() ? &filas[r] : nullptr;
}

bool Tfformatos::event(QEvent *e)
{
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
        close();
        return;
    }
    fdm->tipo_formato = f->tipo;
    fdm->prefijo_formato = f->prefijo;
    auto *w = new Tfmodformato;
    if (!w->abierto()) {
        delete w;
        return;
    }
    abra_ventana_hija(w, this);
}

void Tfformatos::eliminar()
{
    const auto *f = actual();
    if (!f || f->tipo <= 0) return;
    if (!dialogs().yesNo(ListaFormatos::pregunta_borrar(*f), false)) return;
    FbConnection::guarded([&] {
        Formatos::borre(fdm->Velmora, f->tipo, f->prefijo);
    });
    refresque();
}

void Tfformatos::copiar()
{
    const auto *f = actual();
    if (!f) return;
    cNuevoPrefijo->clear();
    FbConnection::guarded([&] {
        cNuevoPrefijo->addItems(ListaFormatos::prefijos(fdm->Velmora, f->tipo));
    });
    cNuevoPrefijo->setCurrentIndex(-1);
    panelCopia->setVisible(true);
}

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

enum ColDato { dDato, dImprimir, dPosX, dPosY, dInicio, dLongitud, dFormato, dRep, dFont, dTamano, dLiq, dYvar, dCortar, dJust };
enum ColLinea { lTipo, lPosX, lPosY, lLonX, lLonY, lCadena, lFont, lTamano, lYvar, lRep };

FormaFormato::FormaFormato(DefinicionFormato::Modo modo, QWidget *parent) : QWidget(parent), def(fdm->Velmora)
{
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
    cDocumento->setVisible(modo == DefinicionFormato::Nuevo);
    cPrefijo->setVisible(modo == DefinicionFormato::Nuevo);
    lDocumento->setVisible(modo == DefinicionFormato::Modificar);
    lPrefijo->setVisible(modo == DefinicionFormato::Modificar);
    v->addWidget(cab);

    auto grilla = [&](const QString &titulo, QTableWidget *&grid, QCheckBox *&filtro, const QStringList &cols, auto alta) {
        auto *box = new QGroupBox(titulo);
        auto *bv = new QVBoxLayout(box);
        filtro = new QCheckBox(QStringLiteral("Filtrar"));
        auto *eF = new QLineEdit;
        eF->setVisible(false);
        grid = new QTableWidget(0, int(cols.size()));
        grid->setHorizontalHeaderLabels(cols);
        grid->verticalHeader()->setDefaultSectionSize(22);
        grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        grid->horizontalHeader()->setStretchLastSection(false);
        QTableWidget *gg = grid;
        auto borre = [this, gg] {
            const int r = gg->currentRow();
            if (r < 0) return;
            if (gg == gLineas) m_lineas.removeAt(r);
            else m_datos.removeAt(r);
            gg->removeRow(r);
        };
        // The shared navigator: first, prior, next, last, then insert and delete.
        QHBoxLayout *nav = navegador(this, grid, {{"+", "insertar", alta}, {"-", "eliminar", borre}});
        nav->addWidget(filtro);
        nav->addWidget(eF);
        bv->addLayout(nav);
        bv->addWidget(grid);
        connect(filtro, &QCheckBox::toggled, eF, &QLineEdit::setVisible);
        connect(eF, &QLineEdit::textChanged, this, [gg](const QString &t) { filtre(gg, t); });
        v->addWidget(box, 1);
    };
    QStringList colsDatos{QStringLiteral("Dato"), QStringLiteral("Imprimir"), QStringLiteral("Pos. X"), QStringLiteral("Pos Y"),
                          QStringLiteral("Inicio"), QStringLiteral("Longitud"), QStringLiteral("Formato"), QStringLiteral("Rep."),
                          QStringLiteral("Font"), QStringLiteral("Tamaño"), QStringLiteral("Liq."), QStringLiteral("Y var")};
    if (modo == DefinicionFormato::Modificar) colsDatos << QStringLiteral("Cortar") << QStringLiteral("Just");
    grilla(QStringLiteral("Datos a imprimir"), gDatos, cFiltrarDatos, colsDatos, [this] { agregue_dato(); });
    grilla(QStringLiteral("Lineas y cuadros"), gLineas, cFiltrarLineas,
           {QStringLiteral("Tipo"), QStringLiteral("PosX"), QStringLiteral("PosY"), QStringLiteral("Lon.X"), QStringLiteral("Lon.Y"),
            QStringLiteral("Cadena"), QStringLiteral("Font"), QStringLiteral("Tamaño"), QStringLiteral("Y var"), QStringLiteral("Rep.")},
           [this] { agregue_linea(); });
    cFiltrarDatos->setVisible(modo == DefinicionFormato::Modificar);
    cFiltrarLineas->setVisible(modo == DefinicionFormato::Modificar);
    gDatos->setItemDelegateForColumn(dFont, new DelegadoFuente(gDatos));
    gLineas->setItemDelegateForColumn(lFont, new DelegadoFuente(gLineas));
    connect(gLineas, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { muestre_grafico(r); });

    QHBoxLayout *h;
    v->addWidget(panelBotones(h));
    bGrabar = new QPushButton(QStringLiteral("F2: Grabar"));
    bMover = new QPushButton(QStringLiteral("F5:Mover"));
    bPrevia = new QPushButton(QStringLiteral("F8:V.Previa"));
    bExportar = new QPushButton(QStringLiteral("F11:Exportar"));
    bSalir = new QPushButton(QStringLiteral("Esc:Salir"));
    h->addWidget(bGrabar);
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
        cDocumento->addItem(QString(), 0);
        for (const auto &t : def.tipos()) cDocumento->addItem(t.nombre, t.codigo);
        connect(cDocumento, &QComboBox::activated, this, [this](int i) {
            const int tipo = cDocumento->itemData(i).toInt();
            if (tipo <= 0) return;
            const QStringList p = def.elija_tipo(tipo);
            cPrefijo->clear();
            if (p.isEmpty()) {
                m_abierto = false;
                close();
                return;
            }
            cPrefijo->addItems(p);
            cPrefijo->setCurrentIndex(0);
            if (!def.elija_prefijo(p.first())) cPrefijo->setCurrentIndex(-1);
        });
        connect(cPrefijo, &QComboBox::activated, this, [this](int i) {
            if (!def.elija_prefijo(cPrefijo->itemText(i))) cPrefijo->setCurrentIndex(-1);
        });
        de_formato();
    } else {
        const int tipo = fdm->tipo_formato;
        const QString prefijo = fdm->prefijo_formato;
        fdm->tipo_formato = 0;
        fdm->prefijo_formato.clear();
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

void FormaFormato::fila_dato(int r, const DatoFormato &d)
{
    gDatos->setItem(r, dDato, texto(d.dato));
    gDatos->setItem(r, dImprimir, marca(d.imprime));
    gDatos->setItem(r, dPosX, texto(opt(d.posx)));
    gDatos->setItem(r, dPosY, texto(opt(d.posy)));
    gDatos->setItem(r, dInicio, texto(opt(d.ini)));
    gDatos->setItem(r, dLongitud, texto(opt(d.lon)));
    gDatos->setItem(r, dFormato, texto(d.formato));
    gDatos->setItem(r, dRep, marca(d.repite));
    gDatos->setItem(r, dFont, texto(d.font));
    gDatos->setItem(r, dTamano, texto(opt(d.fsize)));
    gDatos->setItem(r, dLiq, marca(d.liquida));
    gDatos->setItem(r, dYvar, marca(d.posyvar));
    if (gDatos->columnCount() > dJust) {
        gDatos->setItem(r, dCortar, marca(d.cortar));
        auto *j = new QComboBox;
        j->addItems({QStringLiteral("N"), QStringLiteral("A"), QStringLiteral("D")});
        j->setToolTip(QStringLiteral("N: sin justificar, A: llenar la longitud, D: alinear a la derecha"));
        j->setCurrentIndex(std::max(0, int(QStringLiteral("NAD").indexOf(d.justifica.left(1)))));
        if (d.justifica == QLatin1String("S")) j->setCurrentIndex(1);
        gDatos->setCellWidget(r, dJust, j);
    }
}

void FormaFormato::fila_linea(int r, const LineaFormato &l)
{
    auto *t = new QComboBox;
    t->addItems(kTipos);
    t->setCurrentIndex(std::max(0, int(kLetras.indexOf(l.tipo.left(1)))));
    gLineas->setCellWidget(r, lTipo, t);
    gLineas->setItem(r, lPosX, texto(opt(l.posx)));
    gLineas->setItem(r, lPosY, texto(opt(l.posy)));
    gLineas->setItem(r, lLonX, texto(opt(l.x)));
    gLineas->setItem(r, lLonY, texto(opt(l.y)));
    gLineas->setItem(r, lCadena, texto(l.cadena));
    gLineas->setItem(r, lFont, texto(l.font));
    gLineas->setItem(r, lTamano, texto(opt(l.fsize)));
    gLineas->setItem(r, lYvar, marca(l.liquida));
    gLineas->setItem(r, lRep, marca(l.repite));
}

void FormaFormato::de_formato()
{
    const Formato &f = def.formato;
    eImpresora->setText(f.impresora);
    eItems->setText(opt(f.nroitems));
    eEntrelinea->setText(opt(f.entrelinea));
    if (!f.font.isEmpty()) cFuente->setCurrentFont(QFont(f.font));
    cFuente->setEditText(f.font);
    eTamano->setText(opt(f.fsize));
    eAncho->setText(f.papelan ? QString::number(*f.papelan, 'f', 2) : QString());
    eAlto->setText(f.papelal ? QString::number(*f.papelal, 'f', 2) : QString());
    cPaginas->setChecked(f.paginas == QLatin1String("S"));
    cHorizontal->setChecked(f.horiz == QLatin1String("S"));
    m_datos = f.datos;
    std::stable_sort(m_datos.begin(), m_datos.end(), [](auto &a, auto &b) { return a.dato < b.dato; });
    m_lineas = f.lineas;
    std::stable_sort(m_lineas.begin(), m_lineas.end(), [](auto &a, auto &b) { return a.cadena < b.cadena; });
    gDatos->setRowCount(int(m_datos.size()));
    for (int i = 0; i < m_datos.size(); ++i) fila_dato(i, m_datos[i]);
    gLineas->setRowCount(int(m_lineas.size()));
    for (int i = 0; i < m_lineas.size(); ++i) fila_linea(i, m_lineas[i]);
}

QString FormaFormato::a_formato()
{
    QString error;
    Formato &f = def.formato;
    f.impresora = eImpresora->text();
    f.nroitems = aInt(eItems->text(), QStringLiteral("Número de repeticiones items"), &error);
    f.entrelinea = aInt(eEntrelinea->text(), QStringLiteral("Espacio entre líneas"), &error);
    f.font = cFuente->currentText();
    f.fsize = aInt(eTamano->text(), QStringLiteral("Tamaño de la letra"), &error);
    f.papelan = aDouble(eAncho->text(), QStringLiteral("Ancho papel"), &error);
    f.papelal = aDouble(eAlto->text(), QStringLiteral("Alto papel"), &error);
    f.paginas = cPaginas->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    f.horiz = cHorizontal->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    f.datos.clear();
    for (int r = 0; r < gDatos->rowCount() && r < m_datos.size(); ++r) {
        DatoFormato d = m_datos[r];
        d.dato = cel(gDatos, r, dDato).trimmed();
        if (d.dato.isEmpty()) continue;
        d.imprime = sn(gDatos, r, dImprimir);
        d.posx = aInt(cel(gDatos, r, dPosX), campo(gDatos, dPosX, d.dato), &error);
        d.posy = aInt(cel(gDatos, r, dPosY), campo(gDatos, dPosY, d.dato), &error);
        d.ini = aInt(cel(gDatos, r, dInicio), campo(gDatos, dInicio, d.dato), &error);
        d.lon = aInt(cel(gDatos, r, dLongitud), campo(gDatos, dLongitud, d.dato), &error);
        d.formato = cel(gDatos, r, dFormato);
        d.repite = sn(gDatos, r, dRep);
        d.font = cel(gDatos, r, dFont);
        d.fsize = aInt(cel(gDatos, r, dTamano), campo(gDatos, dTamano, d.dato), &error);
        d.liquida = sn(gDatos, r, dLiq);
        d.posyvar = sn(gDatos, r, dYvar);
        if (gDatos->columnCount() > dJust) {
            d.cortar = sn(gDatos, r, dCortar);
            if (auto *j = qobject_cast<QComboBox *>(gDatos->cellWidget(r, dJust))) d.justifica = j->currentText();
        }
        f.datos << d;
    }
    f.lineas.clear();
    for (int r = 0; r < gLineas->rowCount() && r < m_lineas.size(); ++r) {
        LineaFormato l = m_lineas[r];
        if (auto *t = qobject_cast<QComboBox *>(gLineas->cellWidget(r, lTipo))) l.tipo = kLetras.at(std::max(0, t->currentIndex()));
        l.posx = aInt(cel(gLineas, r, lPosX), campo(gLineas, lPosX, QString::number(r + 1)), &error);
        l.posy = aInt(cel(gLineas, r, lPosY), campo(gLineas, lPosY, QString::number(r + 1)), &error);
        l.x = aInt(cel(gLineas, r, lLonX), campo(gLineas, lLonX, QString::number(r + 1)), &error);
        l.y = aInt(cel(gLineas, r, lLonY), campo(gLineas, lLonY, QString::number(r + 1)), &error);
        l.cadena = cel(gLineas, r, lCadena);
        l.font = cel(gLineas, r, lFont);
        l.fsize = aInt(cel(gLineas, r, lTamano), campo(gLineas, lTamano, QString::number(r + 1)), &error);
        l.liquida = sn(gLineas, r, lYvar);
        l.repite = sn(gLineas, r, lRep);
        f.lineas << l;
    }
    return error;
}

void FormaFormato::agregue_dato()
{
    a_formato();
    const auto d = def.nuevo_dato();
    if (!d) return; // no document type yet
    m_datos << *d;
    const int r = gDatos->rowCount();
    gDatos->insertRow(r);
    fila_dato(r, *d);
    gDatos->setCurrentCell(r, dDato);
}

void FormaFormato::agregue_linea()
{
    a_formato();
    const auto l = def.nueva_linea();
    if (!l) return;
    m_lineas << *l;
    const int r = gLineas->rowCount();
    gLineas->insertRow(r);
    fila_linea(r, *l);
    gLineas->setCurrentCell(r, lPosX);
}

bool FormaFormato::grabe(bool cerrar)
{
    const QString error = a_formato();
    if (!error.isEmpty()) {
        dialogs().warning(error);
        return false;
    }
    if (!def.grabe()) return false;
    if (cerrar) {
        m_abierto = false;
        close();
    }
    return true;
}

void FormaFormato::mover()
{
    if (!grabe(false)) return;
    fdm->tipo_formato = def.formato.tipo;
    fdm->prefijo_formato = def.formato.prefijo;
    auto *m = new TFmoverforma(this);
    m->setAttribute(Qt::WA_DeleteOnClose);
    // Its place in the main window: 600 above the client area's bottom, 800 left of its right edge.
    if (QMdiArea *a = Ventanas::area_de(this)) {
        const QSize c = a->viewport()->size();
        m->move(a->viewport()->mapToGlobal(QPoint(std::max(0, c.width() - 800), std::max(0, c.height() - 600))));
    }
    m->open();
}

void FormaFormato::vista_previa()
{
    if (!grabe(false)) return;
    const auto *t = PruebaImpresion::tipo(def.formato.tipo);
    if (!t || !WindowRegistry::instance().contains(t->forma)) return;
    std::optional<QString> id;
    if (!FbConnection::guarded([&] {
        id = PruebaImpresion::documento(fdm->Velmora, t->tipo, def.formato.prefijo);
    }))
        return;
    if (!id) return;
    if (t->entrega) t->entrega(*id);
    Ventanas::abra(t->forma, this, Ventanas::modal());
}

void FormaFormato::exportar()
{
    const QString error = a_formato();
    if (!error.isEmpty()) {
        dialogs().warning(error);
        return;
    }
    def.exporte(principal ? principal->Diraplicacion() : QString());
}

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
            salir();
            return;
        }
    }
    QWidget::keyPressEvent(e);
}

void FormaFormato::muestre_grafico(int fila)
{
    if (fila < 0 || fila >= m_lineas.size()) return;
    auto *t = qobject_cast<QComboBox *>(gLineas->cellWidget(fila, lTipo));
    if (!t || t->currentIndex() != 3) return;
    QDialog caja(this);
    caja.setWindowTitle(QStringLiteral("Gráfico"));
    auto *v = new QVBoxLayout(&caja);
    auto *imagen = new QPushButton;
    imagen->setFlat(true);
    imagen->setMinimumSize(240, 160);
    auto pinte = [&] {
        QPixmap p;
        p.loadFromData(m_lineas[fila].imagen);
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
        if (!f.isEmpty() && file.open(QIODevice::ReadOnly)) {
            m_lineas[fila].imagen = file.readAll();
            pinte();
        }
    });
    connect(seguir, &QPushButton::clicked, &caja, &QDialog::accept);
    caja.exec();
}

// ---------------------------------------------------------------------------------------------

TFmoverforma::TFmoverforma(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Mover Formato"));
    resize(443, 261);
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
        move(o.x() + std::max(0, a->width() - 800), o.y() + std::max(0, a->height() - 600));
    }
}

void TFmoverforma::estado()
{
    if (!ePosiciones) return;
    for (int i = 0; i < opciones.size(); ++i) {
        if (!opciones[i]->isChecked()) continue;
        const bool escala = MoverFormato::acciones().at(i).escala;
        if (escala) ePosiciones->clear();
        for (QLineEdit *e : {ePosiciones, eDesde, eHasta}) e->setEnabled(!escala);
    }
}

bool TFmoverforma::grabe()
{
    QChar accion = QLatin1Char('R');
    for (int i = 0; i < opciones.size(); ++i)
        if (opciones[i]->isChecked()) accion = MoverFormato::acciones().at(i).letra;
    const bool ok = MoverFormato::ejecute(fdm->Velmora, tipo, prefijo, ePosiciones->text(), eDesde->text(), eHasta->text(), accion);
    if (fdm) {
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
    QDialog::keyPressEvent(e);
}
