/*
 * A search list whose texts, SQL, columns, buttons and actions come from a Definicion, so one
 * class serves many lists. Busque() records a sort column and calls Buscar(), which builds the
 * query, opens m_ds, binds the grid again and returns to the row that was current. The row actions
 * start from actual(), the key of the current row, and hand it to the definition's callbacks.
 * Modificar and Nuevo open another window and pass a callback that repeats the search. Buscar()
 * also runs on activation, so it has to leave the user's place in the list intact.
 */
#include "shell/ui/listabusqueda.h"
#include "shell/listas.h"

#include "shell/ui/comunes.h"
#include "shell/ui/navegador.h"
#include "platform/campodigitado.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Ventanas;

VentanaListaBusqueda::VentanaListaBusqueda(Definicion d, QWidget *parent)
    : QWidget(parent), m_def(std::move(d)), m_ds(new ClientDataSet(this, &fdm->Velmora))
{
    setObjectName(m_def.clase);
    setWindowTitle(m_def.titulo);
    setFixedSize(m_def.tamano);
    setProperty("tamano_fijo", true);
    if (m_def.margen_alto > 0) setProperty("margen_alto", m_def.margen_alto);
    m_ds->setObjectName(m_def.consulta);
    fdm->ConfigurarProviders(this);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 0);
    auto *busca = new QHBoxLayout;
    busca->addWidget(new QLabel(m_def.texto_por, this));
    auto *porCodigo = new QRadioButton(m_def.texto_codigo, this);
    porCodigo->setObjectName(QStringLiteral("porCodigo"));
    m_porNombre = new QRadioButton(m_def.texto_nombre, this);
    m_porNombre->setObjectName(QStringLiteral("porDescripcion"));
    porCodigo->setChecked(true);
    busca->addWidget(porCodigo);
    busca->addWidget(m_porNombre);
    m_texto = new QLineEdit(this);
    m_texto->setObjectName(QStringLiteral("texto"));
    vigile_texto(m_texto, QStringLiteral("Buscar"), m_def.largo_texto);
    busca->addWidget(m_texto, 1);
    auto *buscar = new QPushButton(m_def.texto_buscar, this);
    buscar->setObjectName(QStringLiteral("Buscar"));
    busca->addWidget(buscar);
    v->addLayout(busca);
    auto *opciones = new QHBoxLayout;
    m_cualquier = new QCheckBox(m_def.texto_cualquier, this);
    m_cualquier->setObjectName(QStringLiteral("cualquierOrden"));
    opciones->addWidget(m_cualquier);
    opciones->addStretch();
    auto *filtros = new QCheckBox(QStringLiteral("Habilitar filtros"), this);
    filtros->setObjectName(QStringLiteral("filtros"));
    opciones->addWidget(filtros);
    v->addLayout(opciones);
    connect(buscar, &QPushButton::clicked, this, [this] { Busque(); });
    connect(m_texto, &QLineEdit::returnPressed, this, [this] { Busque(); });

    m_grilla = new DbGrid(this);
    m_grilla->setObjectName(QStringLiteral("grilla"));
    m_grilla->setTituloImpresion(windowTitle());
    m_grilla->setProperty("nombre_archivo", m_def.archivo);
    m_grilla->setTiempoBusqueda(fdm->duracion_busqueda > 0 ? fdm->duracion_busqueda : 2000);
    m_grilla->setSelectionMode(QAbstractItemView::SingleSelection);
    // Without this flag the window does not turn off cell editing, and a double click does not
    // choose the row.
    if (m_def.fila_completa) {
        m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
        connect(m_grilla, &QAbstractItemView::doubleClicked, this, &VentanaListaBusqueda::Selecciona);
    }
    estilo_grilla(m_grilla);
    // Connected only if the definition can build SQL for a given column; the column then becomes
    // the order of the next search.
    if (m_def.sql_por_titulo) m_grilla->setOrdenPorConsulta([this](const QString &campo) { Busque(campo); });
    connect(filtros, &QCheckBox::toggled, this, [this](bool si) { m_grilla->setFiltrosVisibles(si); });
    v->addWidget(m_grilla, 1);
    // Refreshing calls Buscar() directly and so keeps the order in m_orden, while the search
    // button goes through Busque(), which sets it again.
    v->addLayout(navegador(this, m_grilla, {{"\u21bb", "refrescar", [this] { Buscar(); }}}));

    QHBoxLayout *fila = nullptr;
    v->addWidget(panel_botones(this, &fila));
    for (const Boton &b : std::as_const(m_def.botones)) {
        // Starts at Selecciona, so that case has nothing to assign.
        void (VentanaListaBusqueda::*accion)() = &VentanaListaBusqueda::Selecciona;
        switch (b.accion) {
        case Accion::Eliminar: accion = &VentanaListaBusqueda::Eliminar; break;
        case Accion::Modificar: accion = &VentanaListaBusqueda::Modificar; break;
        case Accion::Nuevo: accion = &VentanaListaBusqueda::Nuevo; break;
        case Accion::Selecciona: break;
        case Accion::Otra:
            connect(Ventanas::boton(fila, b.texto, b.nombre), &QPushButton::clicked, this,
                    [this, hacer = b.hacer] { hacer(actual()); });
            // Continues the for loop, not the switch, and so skips the shared connect below.
            continue;
        }
        connect(Ventanas::boton(fila, b.texto, b.nombre), &QPushButton::clicked, this, accion);
    }
    fila->addStretch();
    connect(Ventanas::boton(fila, QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this,
            [this] { cierre(this); });
    // Comes last because the search reads the text field and both options and fills the grid.
    Buscar();
}

void VentanaListaBusqueda::Busque(const QString &orden)
{
    // Stored rather than passed on, so that later refreshes and activations keep the same order.
    m_orden = orden;
    Buscar();
}

void VentanaListaBusqueda::Buscar()
{
    // Read before the dataset is closed; afterwards the old row could no longer be identified.
    const QString antes = actual();
    QVariantList params;
    // The builder also fills `params`. The controls are read live, so text typed but not yet
    // searched for counts in any refresh. `sql` is called whenever sql_por_titulo is not set, so a
    // definition needs one of the two.
    const QString sql = m_def.sql_por_titulo
                            ? m_def.sql_por_titulo(m_porNombre->isChecked(), m_texto->text(), m_cualquier->isChecked(), m_orden, params)
                            : m_def.sql(m_porNombre->isChecked(), m_texto->text(), m_cualquier->isChecked(), params);
    Listas::prepare(*m_ds, sql, params);
    FbConnection::guarded([&] {
        // An open dataset is closed first so that open() runs the new query.
        if (m_ds->active()) m_ds->close();
        m_ds->open();
    });
    m_grilla->setDataSet(m_ds, m_def.campos, m_def.titulos);
    // Masks, the check-box model and column widths are applied after setDataSet in each search,
    // because they belong to the newly made model or its columns.
    for (const auto &[campo, mascara] : std::as_const(m_def.mascaras)) m_grilla->dataSetModel()->setMascara(campo, mascara);
    if (!m_def.casillas.isEmpty()) {
        // The grid's model is made anew by each search.
        delete m_casillas;
        m_casillas = new ModeloGrilla(m_grilla->dataSetModel(), this);
        m_casillas->columnas_casilla(m_def.casillas, false);
        m_grilla->setVista(m_casillas);
    }
    for (int i = 0; i < m_def.anchos.size(); ++i) m_grilla->setColumnWidth(i, m_def.anchos.at(i));
    int fila = 0;
    // The key is turned into the type of its column for locate(): "15" is looked up as the number
    // 15 when clave_entera is set.
    const QVariant clave = m_def.clave_entera ? QVariant(antes.toInt()) : QVariant(antes);
    // A key that is gone, for example after a delete, leaves `fila` at 0, the first row. If B2 was
    // current and the new order is C3, B2, A1, `fila` becomes 1.
    if (!antes.isEmpty() && m_ds->locate(m_def.campos.value(0), clave)) fila = m_ds->recNo();
    const QModelIndex i = m_grilla->indiceDatos(fila, 0);
    // An empty list has no valid index, so nothing is selected.
    if (i.isValid()) m_grilla->selectRow(i.row());
}

QWidget *VentanaListaBusqueda::boton(const QString &nombre) const
{
    return findChild<QWidget *>(nombre);
}

QString VentanaListaBusqueda::actual() const
{
    if (!m_ds->active() || m_ds->isEmpty()) return {};
    const int f = m_grilla->filaActual();
    if (f < 0) return {};
    // The first entry of `campos` must be the key column, as Buscar() looks the same field up
    // again. Callers take an empty string as "no row", so a row with an empty key counts as none.
    return m_ds->rowValue(f, m_ds->fieldIndex(m_def.campos.value(0))).toString();
}

void VentanaListaBusqueda::Eliminar()
{
    const QString c = actual();
    if (c.isEmpty()) return;
    if (!dialogs().yesNo(m_def.pregunta_borrar + c + QStringLiteral(" ?"))) return;
    // The list is read again only if borrar reports success.
    if (m_def.borrar(c)) Buscar();
}

void VentanaListaBusqueda::Modificar()
{
    const QString c = actual();
    if (c.isEmpty()) return;
    // The key is handed over before the window opens.
    m_def.a_modificar(c);
    // The list may be closed while the other window is still open; the QPointer is then null and
    // the callback does nothing.
    abra(m_def.ventana_modificar, this, hija([self = QPointer<VentanaListaBusqueda>(this)] {
             if (self) self->Buscar();
         }));
}

void VentanaListaBusqueda::Nuevo()
{
    // Needs no current row, so it also works on an empty list.
    abra(m_def.ventana_nuevo, this, hija([self = QPointer<VentanaListaBusqueda>(this)] {
             if (self) self->Buscar();
         }));
}

void VentanaListaBusqueda::Selecciona()
{
    const QString c = actual();
    // With elige_vacio an empty key is passed on as a valid choice.
    if (c.isEmpty() && !m_def.elige_vacio) return;
    // Must come before cierre(), since the callback belongs to this window.
    m_def.elegido(c);
    cierre(this);
}

bool VentanaListaBusqueda::event(QEvent *e)
{
    // Every activation reads the list again.
    if (e->type() == QEvent::WindowActivate && m_ds->active()) Buscar();
    return QWidget::event(e);
}

void VentanaListaBusqueda::keyPressEvent(QKeyEvent *e)
{
    // Tested ahead of the modifier check, which sends other modified keys to the base class.
    if (e->key() == Qt::Key_F12 && e->modifiers() == Qt::ShiftModifier) {
        m_texto->setFocus();
        return;
    }
    if (!sin_modificadores(e->modifiers())) return QWidget::keyPressEvent(e);
    for (const Boton &b : std::as_const(m_def.botones)) {
        // The definition's own keys are tried before the fixed ones, so a button of kind Otra can
        // take over F3, for example. A `tecla` of 0 means the button has no key.
        if (b.accion != Accion::Otra || b.tecla == 0 || b.tecla != e->key()) continue;
        b.hacer(actual());
        return;
    }
    switch (e->key()) {
    case Qt::Key_F3: Eliminar(); return;
    case Qt::Key_F4: Modificar(); return;
    case Qt::Key_F5: Nuevo(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter searches while the text field has the focus and chooses the current row from
        // anywhere else.
        if (m_texto->hasFocus()) Busque();
        else Selecciona();
        return;
    case Qt::Key_Escape: cierre(this); return;
    default: QWidget::keyPressEvent(e);
    }
}
