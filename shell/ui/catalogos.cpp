/*
 * Builds the windows that edit a catalogue in a grid, alone or as a master with its detail rows,
 * and the cell editors they use. Edits pass from a delegate through the model to the core's
 * dataset, and saving or cancelling is left to the core. Grid rows and dataset rows differ once
 * the user sorts or a filter applies, so code crosses between them with filaDatos and indiceDatos.
 * After code changes a dataset directly it resets the model, and the modelReset handlers put the
 * cursor, and the detail filter, back in step.
 */
#include "shell/ui/catalogos.h"
#include "shell/catalogo.h"
#include "shell/ui/comunes.h"
#include "shell/dm.h"
#include "shell/ui/navegador.h"
#include "shell/ui/ventanas.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/dbgrid.h"
#include "platform/dbgridenter.h"
#include "platform/digitado.h"
#include "platform/windowregistry.h"
#include "platform/fbconnection.h"
#include <QEvent>
#include <cmath>
#include <QComboBox>
#include <QHBoxLayout>
#include <QStyledItemDelegate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace Ventanas;

VentanaCatalogo::VentanaCatalogo(CatalogoGrilla *core, const QStringList &campos, const QStringList &titulos, QWidget *parent)
    : QWidget(parent), m_core(core)
{
    // The window owns the core from here on, so the caller must not delete it.
    core->setParent(this);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_core->lea();
    // The shared grid (popup, type-ahead, order by a title click); rows are addressed by their
    // dataset row, whatever order the grid shows.
    m_grilla = new DbGrid(this);
    m_grilla->setObjectName(QStringLiteral("grilla"));
    m_grilla->setDataSet(&m_core->ds(), campos, titulos);
    m_modelo = m_grilla->dataSetModel();
    m_modelo->setEditable(true);
    m_vista = new ModeloGrilla(m_modelo, this);
    m_grilla->setVista(m_vista);
    numeros();
    if (fdm && fdm->duracion_busqueda > 0) m_grilla->setTiempoBusqueda(fdm->duracion_busqueda);
    m_grilla->setSelectionMode(QAbstractItemView::ExtendedSelection);
    estilo_grilla(m_grilla);
    // Comes after estilo_grilla, so selection by cells stands whatever that shared style sets.
    m_grilla->setSelectionBehavior(QAbstractItemView::SelectItems);
    // F2 is the window's save key, so it never opens a cell editor.
    m_grilla->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    lay->addWidget(m_grilla, 1);
    // Enter or Esc in a cell leaves the focus in the grid (so F2 saves); once the window's own
    // column editors are set.
    QTimer::singleShot(0, this, [this] { vuelva_tras_editar(m_grilla, false); });

    // Navigator: first, prior, next, last, insert, delete.
    auto *nav = new QHBoxLayout;
    nav->setContentsMargins(4, 2, 4, 2);
    // Takes a row as the grid shows it and clamps it: with five rows, "anterior" on row 0 asks for
    // -1 and stays at 0, and "siguiente" on row 4 asks for 5 and stays at 4. The column falls back
    // to 0 when there is no current cell.
    auto ir = [this](int fila) {
        const int n = m_grilla->model()->rowCount();
        if (n == 0) return;
        fila = std::clamp(fila, 0, n - 1);
        m_grilla->setCurrentIndex(m_grilla->model()->index(fila, std::max(0, m_grilla->currentIndex().column())));
    };
    // A dataset row, wherever the order shows it.
    auto ir_datos = [this](int fila) {
        const QModelIndex i = m_grilla->indiceDatos(fila, std::max(0, m_grilla->currentIndex().column()));
        if (i.isValid()) m_grilla->setCurrentIndex(i);
    };
    const char *const flechas[][2] = {{"|<", "primero"}, {"<", "anterior"}, {">", "siguiente"}, {">|", "ultimo"},
                                      {"+", "insertar"}, {"-", "borrar"}};
    for (const auto &fl : flechas) {
        auto *b = new QPushButton(QLatin1String(fl[0]), this);
        b->setObjectName(QLatin1String(fl[1]));
        b->setFixedWidth(34);
        // A click leaves the keyboard in the grid, so F2 and typing go on working there.
        b->setFocusPolicy(Qt::NoFocus);
        nav->addWidget(b);
        const QString n = QLatin1String(fl[1]);
        connect(b, &QPushButton::clicked, this, [this, n, ir, ir_datos] {
            // The row on screen, not the dataset's; only the delete branch needs the latter and
            // converts it.
            const int r = m_grilla->currentIndex().row();
            if (n == QLatin1String("primero")) ir(0);
            else if (n == QLatin1String("anterior")) ir(r - 1);
            else if (n == QLatin1String("siguiente")) ir(r + 1);
            else if (n == QLatin1String("ultimo")) ir(m_grilla->model()->rowCount() - 1);
            else if (n == QLatin1String("insertar")) {
                // Silences the currentRowChanged handler while the row is added and the cursor
                // travels to it; otherwise the new row, still without a key, could be dropped at
                // once.
                m_insertando = true;
                m_core->nuevo();
                m_modelo->reset();
                // Marks the new row as the current one, so the handler acts when the user leaves
                // it and not before.
                m_fila_actual = m_core->ds().recNo();
                ir_datos(m_fila_actual);
                m_insertando = false;
                m_grilla->setFocus();
            } else {
                const int d = m_grilla->filaDatos(m_grilla->currentIndex());
                // The core works on the dataset's record, which need not be the one under the
                // grid's cursor until it is moved there.
                if (d >= 0) m_core->ds().setRecNo(d);
                m_core->borre();
                m_modelo->reset();
                // Stays at the same place on screen; after deleting row 4 of five, the clamp gives
                // row 3.
                ir(r);
            }
        });
    }
    nav->addStretch();
    lay->addLayout(nav);
    lay->addWidget(panel_botones(this, &m_fila));

    // Moving off a new row that still has no key drops it.
    connect(m_grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &actual, const QModelIndex &) {
                const int fila = m_grilla->filaDatos(actual);
                // Moves within the same row, and those made by an insertion, discard nothing.
                if (m_insertando || fila < 0 || fila == m_fila_actual) return;
                const int antes = m_core->ds().recordCount();
                // Read before the discard, because dropping a row shifts the ones after it. Moving
                // from an unkeyed row 3 to row 5, the target becomes row 4 once row 3 is gone, so
                // it is found again by its key and not by its number.
                const QString clave = m_core->ds().rowValue(fila, m_core->ds().fieldIndex(m_core->clave())).toString();
                m_core->descarte_sin_clave(fila);
                m_fila_actual = fila;
                if (m_core->ds().recordCount() != antes) {
                    m_modelo->reset();
                    if (!clave.isEmpty() && m_core->ds().locate(m_core->clave(), clave)) {
                        m_fila_actual = m_core->ds().recNo();
                        m_grilla->setCurrentIndex(m_grilla->indiceDatos(m_core->ds().recNo(), actual.column()));
                    }
                }
            });
    // The model is rebuilt after each posted cell (and the order may move the row): keep the
    // cursor on the dataset's row.
    connect(m_modelo, &QAbstractItemModel::modelReset, this, [this] {
        const QModelIndex i = m_grilla->indiceDatos(m_core->ds().recNo(), std::max(0, m_grilla->currentIndex().column()));
        // NoUpdate moves the cursor without selecting anything.
        if (i.isValid()) m_grilla->selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    });
}

namespace {
// A drop-down of fixed values for one column.
class DelegadoLista : public QStyledItemDelegate
{
public:
    DelegadoLista(QStringList valores, QObject *parent) : QStyledItemDelegate(parent), m_valores(std::move(valores)) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *c = new QComboBox(parent);
        c->addItems(m_valores);
        return c;
    }
    void setEditorData(QWidget *ed, const QModelIndex &i) const override
    {
        // A value that is not in the list gives -1, raised to 0, so the editor opens on the first
        // entry.
        if (auto *c = qobject_cast<QComboBox *>(ed)) c->setCurrentIndex(std::max(0, int(m_valores.indexOf(i.data(Qt::EditRole).toString().trimmed()))));
    }
    void setModelData(QWidget *ed, QAbstractItemModel *m, const QModelIndex &i) const override
    {
        if (auto *c = qobject_cast<QComboBox *>(ed)) m->setData(i, c->currentText(), Qt::EditRole);
    }

private:
    QStringList m_valores;
};

// Numbers typed as text in the workstation's decimal separator; a text that is not a number is
// refused with a message and the cell keeps its value.
class DelegadoNumero : public QStyledItemDelegate
{
public:
    DelegadoNumero(QString campo, QObject *parent, bool entero = false)
        : QStyledItemDelegate(parent), m_campo(std::move(campo)), m_entero(entero)
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *e = new QLineEdit(parent);
        e->setFrame(false);
        return e;
    }
    void setEditorData(QWidget *ed, const QModelIndex &i) const override
    {
        if (auto *e = qobject_cast<QLineEdit *>(ed)) {
            const QVariant v = i.data(Qt::EditRole);
            // Null opens as an empty text, and an empty text is stored back as null, so an
            // untouched empty cell does not turn into zero.
            e->setText(v.isNull() ? QString() : Digitado::texto_numero(v.toDouble()));
        }
    }
    void setModelData(QWidget *ed, QAbstractItemModel *m, const QModelIndex &i) const override
    {
        auto *e = qobject_cast<QLineEdit *>(ed);
        if (!e) return;
        const QString texto = e->text().trimmed();
        ValorDigitado v = Digitado::numero(m_campo, texto);
        // An integer column takes a whole number only, stored as one.
        if (v.ok() && m_entero) {
            // 12.5 differs from its floor, 12, and is refused; 12 goes on as a qlonglong. The 9e15
            // limit stays under 2^53 (about 9.007e15), up to which a double holds whole numbers
            // exactly, so the conversion loses nothing. Setting mensaje is what turns the value
            // into a refused one.
            const double d = v.valor.toDouble();
            if (d != std::floor(d) || std::fabs(d) > 9e15) v.mensaje = QStringLiteral("%1: \"%2\" no es un número entero.").arg(m_campo, texto);
            else v.valor = qlonglong(d);
        }
        if (!v.ok()) {
            // Said once the editor has closed: a message box inside the commit would let the
            // view close the same editor twice.
            QTimer::singleShot(0, [v] { Digitado::acepte(v); });
            return;
        }
        m->setData(i, texto.isEmpty() ? QVariant() : v.valor, Qt::EditRole);
    }

private:
    QString m_campo;
    bool m_entero;
};

} // namespace

// Gives other files the number editor, which is private to this one, in the form that accepts
// decimals. It belongs to the parent passed in.
QStyledItemDelegate *delegado_numero(const QString &campo, QObject *parent)
{
    return new DelegadoNumero(campo, parent);
}

namespace {
// A text column whose editor stops at the field's length, as the window's own text boxes do.
class DelegadoTexto : public QStyledItemDelegate
{
public:
    DelegadoTexto(int largo, QObject *parent) : QStyledItemDelegate(parent), m_largo(largo) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &o, const QModelIndex &i) const override
    {
        QWidget *w = QStyledItemDelegate::createEditor(parent, o, i);
        // The default editor depends on the value's type, so the limit is applied only where it is
        // a line edit.
        if (auto *e = qobject_cast<QLineEdit *>(w)) e->setMaxLength(m_largo);
        return w;
    }

private:
    int m_largo;
};
} // namespace

namespace {
// A date (yyyy/MM/dd) or a time (HH:mm) typed in a cell; a text that is none is said once the
// editor has closed and the cell keeps its value.
class DelegadoFechaHora : public QStyledItemDelegate
{
public:
    DelegadoFechaHora(QString campo, bool hora, QObject *parent) : QStyledItemDelegate(parent), m_campo(std::move(campo)), m_hora(hora) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *e = new QLineEdit(parent);
        e->setFrame(false);
        // Ten characters hold yyyy/MM/dd, and eight hold HH:mm:ss, which setModelData also
        // accepts.
        e->setMaxLength(m_hora ? 8 : 10);
        return e;
    }
    QString displayText(const QVariant &v, const QLocale &l) const override
    {
        if (v.isNull()) return {};
        // The format is applied only when the value really has the column's type; anything else
        // falls through to Qt's own text.
        if (m_hora && v.typeId() == QMetaType::QTime) return v.toTime().toString(QStringLiteral("HH:mm"));
        if (!m_hora && v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("yyyy/MM/dd"));
        return QStyledItemDelegate::displayText(v, l);
    }
    void setEditorData(QWidget *ed, const QModelIndex &i) const override
    {
        auto *e = qobject_cast<QLineEdit *>(ed);
        if (!e) return;
        const QVariant v = i.data(Qt::EditRole);
        if (v.isNull()) e->clear();
        else if (m_hora) e->setText(v.toTime().toString(QStringLiteral("HH:mm")));
        else e->setText(v.toDate().toString(QStringLiteral("yyyy/MM/dd")));
    }
    void setModelData(QWidget *ed, QAbstractItemModel *m, const QModelIndex &i) const override
    {
        auto *e = qobject_cast<QLineEdit *>(ed);
        if (!e) return;
        const QString texto = e->text().trimmed();
        // Emptying the cell is a valid entry that stores null, so it must be handled before
        // parsing, where an empty time would be refused.
        if (texto.isEmpty()) {
            m->setData(i, QVariant(), Qt::EditRole);
            return;
        }
        if (m_hora) {
            // "H" takes one or two digits, so "7:05" and "07:05" give the same time; the form with
            // seconds is tried only when this one fails.
            QTime h = QTime::fromString(texto, QStringLiteral("H:mm"));
            if (!h.isValid()) h = QTime::fromString(texto, QStringLiteral("H:mm:ss"));
            if (!h.isValid()) {
                const QString msg = QString::fromUtf8("%1: \"%2\" no es una hora válida (HH:MM).").arg(m_campo, texto);
                QTimer::singleShot(0, [msg] { Digitado::acepte(ValorDigitado{QVariant(), msg}); });
                return;
            }
            m->setData(i, h, Qt::EditRole);
            return;
        }
        const ValorDigitado v = Digitado::fecha(m_campo, texto);
        if (!v.ok()) {
            QTimer::singleShot(0, [v] { Digitado::acepte(v); });
            return;
        }
        m->setData(i, v.valor, Qt::EditRole);
    }

private:
    QString m_campo;
    bool m_hora;
};
} // namespace

// Gives date and time columns their editor, with the column's heading as the name used in
// messages. It replaces a delegate already set on such a column. It can run before or after
// editores_por_campo, which handles only numbers and texts.
void fechas_y_horas(QTableView *g, const DataSetModel &modelo, const ClientDataSet &ds)
{
    for (int c = 0; c < modelo.columnCount(); ++c) {
        const int f = modelo.fieldOfColumn(c);
        if (f < 0) continue;
        const int tipo = ds.field(f).metaType;
        if (tipo == QMetaType::QDate || tipo == QMetaType::QTime)
            g->setItemDelegateForColumn(c, new DelegadoFechaHora(modelo.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(),
                                                             tipo == QMetaType::QTime, g));
    }
}

// Chooses a column's editor from its field type. Columns that already have a delegate are skipped,
// so a window's own editor survives if it was set earlier; one set later simply replaces this one.
// Types not handled here keep the grid's default editor.
void editores_por_campo(QTableView *grilla, const DataSetModel &modelo, const ClientDataSet &ds)
{
    for (int c = 0; c < modelo.columnCount(); ++c) {
        const int f = modelo.fieldOfColumn(c);
        if (f < 0 || grilla->itemDelegateForColumn(c)) continue;
        const DsField &campo = ds.field(f);
        const int t = campo.metaType;
        // Integer fields get the whole-number form of the editor. Line breaks in a heading become
        // spaces, so the refusal message names the column on one line.
        if (t == QMetaType::Double || t == QMetaType::Int || t == QMetaType::LongLong)
            grilla->setItemDelegateForColumn(
                c, new DelegadoNumero(modelo.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().replace(QLatin1Char('\n'), QLatin1Char(' ')),
                                      grilla, t != QMetaType::Double));
        else if (t == QMetaType::QString && campo.size > 0)
            grilla->setItemDelegateForColumn(c, new DelegadoTexto(campo.size, grilla));
    }
}

void VentanaCatalogo::numeros()
{
    editores_por_campo(m_grilla, *m_modelo, m_core->ds());
}

// Finds the column through its field, since the two are numbered apart, and replaces the editor
// the constructor gave it.
void VentanaCatalogo::lista(const QString &campo, const QStringList &valores)
{
    const int f = m_core->ds().fieldIndex(campo);
    for (int c = 0; c < m_modelo->columnCount(); ++c)
        if (m_modelo->fieldOfColumn(c) == f) m_grilla->setItemDelegateForColumn(c, new DelegadoLista(valores, this));
}

QTableView *VentanaCatalogo::grilla() const
{
    return m_grilla;
}

void VentanaCatalogo::changeEvent(QEvent *e)
{
    // The printed grid is headed with the window's title.
    if (e->type() == QEvent::WindowTitleChange) m_grilla->setTituloImpresion(windowTitle());
    QWidget::changeEvent(e);
}

void VentanaCatalogo::habilite_pegar()
{
    // Pasting goes through pegue, which first settles a half-edited row; clearing goes straight to
    // the grid.
    m_grilla->habiliteEdicion([this](const QString &t) { pegue(t); }, [this] { m_grilla->limpieCeldas(); });
}

void VentanaCatalogo::pegue(const QString &texto)
{
    ClientDataSet &ds = m_core->ds();
    // A row still being edited is settled before the paste: without a key it is cancelled,
    // otherwise posted, and a refused post stops the paste with the row left as it was.
    if (ds.state() == ClientDataSet::Edit || ds.state() == ClientDataSet::Insert) {
        if (ds.text(m_core->clave()).trimmed().isEmpty()) ds.cancel();
        else if (!ds.post()) return;
    }
    // The grid calls back here for a new row and gets its dataset row number, the address that
    // holds whatever the sort order.
    m_grilla->pegueCeldas(texto, [this] {
        m_insertando = true;
        m_core->nuevo();
        // Taken before the reset, because reset handlers can move the dataset's record, as filtre
        // does in the master-detail window.
        const int fila = m_core->ds().recNo();
        m_modelo->reset();
        m_insertando = false;
        return fila;
    });
    m_modelo->reset();
}

void VentanaCatalogo::Grabar()
{
    // When the core refuses to save, the window stays open with the edits in it.
    if (m_core->grabe()) cierre(this);
}

void VentanaCatalogo::Salir()
{
    m_core->cancele();
    cierre(this);
}

void VentanaCatalogo::keyPressEvent(QKeyEvent *e)
{
    // A key with a modifier stops here and is not passed on to the parent widget; only plain keys
    // reach the cases below.
    if (!sin_modificadores(e->modifiers())) return;
    switch (e->key()) {
    case Qt::Key_F2: Grabar(); return;
    case Qt::Key_Escape: Salir(); return;
    default: QWidget::keyPressEvent(e);
    }
}

// The base constructor builds the master half and takes ownership of its core; this one adds the
// detail grid beneath it. Rows pass through three layers: the dataset model, the ModeloGrilla and
// the filter that the grid displays.
VentanaMaestroDetalle::VentanaMaestroDetalle(CatalogoMaestroDetalle *md, const QStringList &campos, const QStringList &titulos,
                                             const QStringList &camposDetalle, const QStringList &titulosDetalle,
                                             QWidget *parent)
    : VentanaCatalogo(&md->maestro(), campos, titulos, parent), m_md(md)
{
    md->setParent(this);
    md->detalle().setParent(this);
    md->detalle().lea();
    // The cast relies on the base constructor having installed a QVBoxLayout.
    auto *v = static_cast<QVBoxLayout *>(layout());
    // The detail shows the current master row's rows through a filter on the link, kept as a
    // hidden last column.
    const QString enlace = md->maestro().clave();
    m_detalle = new DbGrid(this);
    m_detalle->setObjectName(QStringLiteral("detalle"));
    m_detalle->setDataSet(&md->detalle().ds(), camposDetalle + QStringList{enlace}, titulosDetalle + QStringList{enlace});
    m_modeloDetalle = m_detalle->dataSetModel();
    m_modeloDetalle->setEditable(true);
    m_vistaDetalle = new ModeloGrilla(m_modeloDetalle, this);
    m_filtro = new QSortFilterProxyModel(this);
    m_filtro->setSourceModel(m_vistaDetalle);
    // The link is appended after the detail's own fields, so their count is its index: with three
    // fields at 0 to 2, it is column 3. Hiding it affects only the view, so the filter still reads
    // it.
    m_filtro->setFilterKeyColumn(camposDetalle.size());
    m_detalle->setVista(m_filtro);
    editores_por_campo(m_detalle, *m_modeloDetalle, md->detalle().ds());
    if (fdm && fdm->duracion_busqueda > 0) m_detalle->setTiempoBusqueda(fdm->duracion_busqueda);
    estilo_grilla(m_detalle);
    m_detalle->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_detalle->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    m_detalle->setColumnHidden(camposDetalle.size(), true);
    QTimer::singleShot(0, this, [this] { vuelva_tras_editar(m_detalle, false); });

    QHBoxLayout *nav = navegador(this, m_detalle,
                                 {{"+", "insertarDetalle", [this] { nuevo_detalle(); }},
                                  {"-", "borrarDetalle", [this] { borre_detalle(); }}});
    nav->setContentsMargins(4, 2, 4, 2);
    // Below the master's grid and navigator, above the buttons.
    v->insertWidget(2, m_detalle, 1);
    // The base layout has the grid at 0, the navigator at 1 and the buttons at 2; inserting at 2
    // and then at 3 moves the buttons to 4.
    v->insertLayout(3, nav);

    connect(m_grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { filtre(); });
    // Qt runs slots in the order they were connected, so the base's handler has already returned
    // the cursor to the dataset's row when filtre reads it.
    connect(m_modelo, &QAbstractItemModel::modelReset, this, [this] { filtre(); });
    // The signals above may have fired before they were connected, so the first filter is set by
    // hand.
    filtre();
}

void VentanaMaestroDetalle::filtre()
{
    const int f = m_grilla->filaActual();
    // The master dataset has to stand on the grid's row before actual() is asked for the link.
    if (f >= 0) m_core->ds().setRecNo(f);
    // The pattern is anchored at both ends, so link "1" does not also show the rows of "10" or
    // "21", and escaped, so a dot in a key matches only a dot.
    const QString g = m_md->actual();
    // No master row: a pattern no row matches.
    m_filtro->setFilterRegularExpression(
        QRegularExpression(g.isEmpty() ? QStringLiteral("^\\x01$") : QStringLiteral("^%1$").arg(QRegularExpression::escape(g))));
}

int VentanaMaestroDetalle::fila_detalle() const
{
    return m_detalle->filaActual();
}

void VentanaMaestroDetalle::nuevo_detalle()
{
    // Puts the master dataset on the row the user sees, so the new line is added under that one.
    // With no current master key nothing is added.
    filtre();
    if (m_md->actual().isEmpty()) return;
    m_md->nuevo_detalle();
    // Noted before the reset and used after the second filtre, when the new row can be found again
    // through the sort and the filter.
    const int nuevo = m_md->detalle().ds().recNo();
    m_modeloDetalle->reset();
    filtre();
    m_detalle->setCurrentIndex(m_detalle->indiceDatos(nuevo, 0));
    m_detalle->setFocus();
}

void VentanaMaestroDetalle::borre_detalle()
{
    const int f = m_detalle->filaActual();
    if (f < 0) return;
    // The row shown is turned into the dataset's record first, because sorting and filtering give
    // it another number on screen.
    m_md->detalle().ds().setRecNo(f);
    m_md->detalle().borre();
    m_modeloDetalle->reset();
    filtre();
}

void VentanaMaestroDetalle::Grabar()
{
    if (m_md->grabe()) {
        cierre(this);
        return;
    }
    // The save was refused: the window stays open and both grids are redrawn from what their
    // datasets now hold.
    m_modelo->reset();
    m_modeloDetalle->reset();
}

void VentanaMaestroDetalle::Salir()
{
    m_md->cancele();
    cierre(this);
}

void VentanaMaestroDetalle::keyPressEvent(QKeyEvent *e)
{
    // F12 goes back to the master only when the detail grid itself has the focus; from anywhere
    // else it goes to the detail.
    if (sin_modificadores(e->modifiers()) && e->key() == Qt::Key_F12) {
        (m_detalle->hasFocus() ? static_cast<QWidget *>(m_grilla) : m_detalle)->setFocus();
        return;
    }
    VentanaCatalogo::keyPressEvent(e);
}

// A drop-down of codes whose choices come from calling lista with the cell's index, so they can
// vary from row to row. With nombre the cell shows the name, while the code remains the stored
// value.
DelegadoCodigos::DelegadoCodigos(Lista lista, bool nombre, QObject *parent)
    : QStyledItemDelegate(parent), m_lista(std::move(lista)), m_nombre(nombre)
{
}

QString DelegadoCodigos::texto(const QModelIndex &i) const
{
    const QString v = i.data(Qt::EditRole).toString().trimmed();
    if (!m_nombre || v.isEmpty()) return v;
    // Runs each time a cell is painted, so lista should answer quickly. Codes are compared as
    // trimmed text, and one that is not in the list is shown as it is.
    for (const auto &[codigo, nombre] : m_lista(i))
        if (codigo.toString().trimmed() == v) return nombre;
    return v;
}

QWidget *DelegadoCodigos::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &i) const
{
    auto *c = new QComboBox(parent);
    // The blank entry carries a null value, so choosing it clears the field.
    c->addItem(QString(), QVariant());
    for (const auto &[codigo, nombre] : m_lista(i))
        c->addItem(m_nombre ? nombre : m_listaConNombre ? codigo.toString() + QLatin1Char(' ') + nombre : codigo.toString(), codigo);
    return c;
}

void DelegadoCodigos::setEditorData(QWidget *ed, const QModelIndex &i) const
{
    auto *c = qobject_cast<QComboBox *>(ed);
    if (!c) return;
    const QString v = i.data(Qt::EditRole).toString().trimmed();
    // Position 0, the blank entry, stands for an empty or unlisted code, which is why the search
    // starts at 1.
    int k = 0;
    for (int j = 1; j < c->count(); ++j)
        if (c->itemData(j).toString().trimmed() == v) k = j;
    c->setCurrentIndex(k);
}

void DelegadoCodigos::setModelData(QWidget *ed, QAbstractItemModel *m, const QModelIndex &i) const
{
    // Stores the entry's data, which is the code in its own type, and not the text on display.
    if (auto *c = qobject_cast<QComboBox *>(ed)) m->setData(i, c->currentData(), Qt::EditRole);
}

void DelegadoCodigos::initStyleOption(QStyleOptionViewItem *o, const QModelIndex &i) const
{
    // The base call fills the option from the model, so the name and its alignment must be set
    // after it.
    QStyledItemDelegate::initStyleOption(o, i);
    if (!m_nombre) return;
    o->text = texto(i);
    o->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
}
