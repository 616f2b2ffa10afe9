/*
 * Lets the user arrange a pivot's fields by dragging between lists or with buttons, and shows the
 * computed table in a grid. Drops and buttons edit the public layout `diseno` and then call
 * refresque, which refills the lists from it, has the pivot compute a result and hands both to the
 * grid's model. The lists are thus a picture of the layout: a row in the row, column or measure
 * list must equal the entry's index in `diseno`. The constructor fills just the field list; the
 * table is computed with the first refresque.
 */
#include "platform/vistapivote.h"

#include "platform/dbgrid.h"

#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <functional>

namespace {
// kEje holds the raw text behind an entry: the field name in the field list, the filter's key in
// the filter list, the unaltered value in the filter dialog. kParte holds the date part as a
// number and is set in the field list alone.
const int kEje = Qt::UserRole, kParte = Qt::UserRole + 1;

// A list of the pivot's panel whose entries are dragged onto the other lists, which take them.
class ListaPivote : public QListWidget
{
public:
    using QListWidget::QListWidget;
    std::function<void(QListWidget *origen, int fila)> soltado;

protected:
    // Gives the list a drag started from, or null when that is this same list, a widget of another
    // kind or another program, whose drags carry no source widget here.
    static QListWidget *de_otra(QDropEvent *e, const QListWidget *yo)
    {
        auto *o = qobject_cast<QListWidget *>(e->source());
        return o && o != yo ? o : nullptr;
    }
    void dragEnterEvent(QDragEnterEvent *e) override
    {
        if (de_otra(e, this)) e->acceptProposedAction();
        else e->ignore();
    }
    void dragMoveEvent(QDragMoveEvent *e) override
    {
        if (de_otra(e, this)) e->acceptProposedAction();
        else e->ignore();
    }
    void dropEvent(QDropEvent *e) override
    {
        QListWidget *o = de_otra(e, this);
        if (!o || !soltado) {
            e->ignore();
            return;
        }
        // A copy: the source list keeps its entries; the panel is rebuilt after the drag ends.
        e->setDropAction(Qt::CopyAction);
        e->accept();
        // Only the row number and the list are carried to the handler, not a pointer to the entry,
        // because the handler clears and refills the lists. With `this` as context the call is
        // dropped if the target list is destroyed first.
        const int fila = o->currentRow();
        QTimer::singleShot(0, this, [this, o, fila] { soltado(o, fila); });
    }
};

// Groups thousands and keeps two decimals whatever the system's locale: 1234.5 gives "1,234.50".
QString cifra(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }

// The prefix is picked by the numeric value of the aggregate, so prefijos must keep that
// enumeration's order and have an entry for each of its values.
QString titulo_medida(const Pivote &p, const Pivote::Medida &m)
{
    static const char *const prefijos[] = {"", "Cuenta de ", "Mínimo de ", "Máximo de "};
    return QString::fromUtf8(prefijos[int(m.agregado)]) + p.etiqueta_campo(m.campo);
}

// Puts the field's label in place of its name and lets nombre_eje add the part. For display only:
// filters are keyed by nombre_eje over the raw field name.
QString titulo_eje(const Pivote &p, const Pivote::Eje &e)
{
    return Pivote::nombre_eje({p.etiqueta_campo(e.campo), e.parte});
}
} // namespace

// Layout, result and titles change together inside one model reset, because the row and column
// counts depend on both m_d and m_r. The titles are built here since the model keeps no reference
// to the pivot.
void ModeloPivote::muestre(const Pivote &p, const Pivote::Diseno &d, Pivote::Resultado r)
{
    beginResetModel();
    m_d = d;
    m_r = std::move(r);
    m_titulos_filas.clear();
    for (const Pivote::Eje &e : d.filas) m_titulos_filas << titulo_eje(p, e);
    m_titulos_medidas.clear();
    for (const Pivote::Medida &m : d.medidas) m_titulos_medidas << titulo_medida(p, m);
    endResetModel();
}

int ModeloPivote::rowCount(const QModelIndex &i) const
{
    // The extra row is the totals, present even when the result has no rows. A valid parent has no
    // children, as the table is flat.
    return i.isValid() ? 0 : int(m_r.filas.size()) + 1;
}

int ModeloPivote::columnCount(const QModelIndex &i) const
{
    // With 2 row fields, 3 column keys and 2 measures: 2 + (3 + 1) * 2 = 10 columns, the last two
    // being the row totals.
    return i.isValid() ? 0 : int(m_d.filas.size() + (m_r.columnas.size() + 1) * m_r.medidas);
}

QVariant ModeloPivote::data(const QModelIndex &i, int role) const
{
    if (!i.isValid()) return {};
    // At least 1, so that the divisions below hold when the layout has no measures; such a table
    // has key columns only.
    const int nf = int(m_d.filas.size()), m = std::max(m_r.medidas, 1);
    const bool total = i.row() == m_r.filas.size();
    if (role == Qt::TextAlignmentRole) return int((i.column() < nf ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    if (i.column() < nf) return total ? (i.column() == 0 ? QStringLiteral("Total") : QString()) : m_r.filas[i.row()].value(i.column());
    if (m_r.medidas == 0) return {};
    // c is the column key's block and k the measure within it. With nf = 2 and m = 2, column 7
    // gives c = 2, k = 1: the third key's second measure.
    const int c = (i.column() - nf) / m, k = (i.column() - nf) % m;
    double v = 0;
    // The block after the last column key holds the row totals; where it meets the last row stands
    // the grand total.
    if (c == m_r.columnas.size()) v = total ? m_r.total.value(k) : m_r.total_filas[i.row()].value(k);
    else v = total ? m_r.total_columnas[c].value(k) : m_r.celda(i.row(), c, k);
    // The edit role carries the number itself (the status zone formats it).
    return role == Qt::EditRole ? QVariant(v) : QVariant(cifra(v));
}

QVariant ModeloPivote::headerData(int s, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(s, o, role);
    const int nf = int(m_d.filas.size()), m = std::max(m_r.medidas, 1);
    if (s < nf) return m_titulos_filas.value(s);
    // The same split as in data(); the two must change together or titles would stand over the
    // wrong numbers.
    const int c = (s - nf) / m, k = (s - nf) % m;
    const QString medida = m_titulos_medidas.value(k);
    if (c == m_r.columnas.size()) return QStringLiteral("Total ") + medida;
    const QString clave = m_r.columnas[c].join(QStringLiteral(" / "));
    // The line break separates key from measure in the grid's header; muestre_estado turns it into
    // " - ". An empty key leaves the measure's title alone.
    return clave.isEmpty() ? medida : clave + QLatin1Char('\n') + medida;
}

QString ModeloPivote::texto_estado(double v)
{
    // Always written with two decimals, so the zeros stripped next stop at the point: 1200 becomes
    // "1200.00", then "1200." and "1200", while 12.5 becomes "12.5".
    QString t = QString::number(std::round(v * 100) / 100, 'f', 2);
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    // A tiny negative such as -0.001 rounds to negative zero and would otherwise show its sign.
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

VistaPivote::VistaPivote(Pivote &pivote, QWidget *parent) : QWidget(parent), m_p(pivote)
{
    m_modelo = new ModeloPivote(this);
    m_grilla = new DbGrid(this);
    m_grilla->setObjectName(QStringLiteral("pivote"));
    m_grilla->setSortingEnabled(false);
    m_grilla->setModel(m_modelo);
    const auto lista = [this](const char *nombre) {
        auto *l = new ListaPivote(this);
        l->setObjectName(QLatin1String(nombre));
        l->setMaximumWidth(190);
        l->setDragEnabled(true);
        l->setAcceptDrops(true);
        l->setDragDropMode(QAbstractItemView::DragDrop);
        l->setDefaultDropAction(Qt::CopyAction);
        // The target is fixed per list here; suelte compares it with the member pointers, which
        // are set by the time a drop can happen.
        l->soltado = [this, l](QListWidget *origen, int fila) { suelte(origen, fila, l); };
        return l;
    };
    m_campos = lista("campos");
    m_filas = lista("filas");
    m_columnas = lista("columnas");
    m_medidas = lista("medidas");
    m_filtros = lista("filtros");
    auto *panel = new QGridLayout;
    panel->addWidget(new QLabel(QStringLiteral("Campos:")), 0, 0);
    panel->addWidget(m_campos, 1, 0, 1, 2);
    const struct
    {
        const char *texto;
        int destino;
    } botones[] = {{"Filas", 0}, {"Columnas", 1}, {"Valores", 2}, {"Filtrar", 3}, {"Quitar", 4}};
    int f = 2;
    for (const auto &b : botones) {
        auto *p = new QPushButton(QString::fromUtf8(b.texto), this);
        p->setObjectName(QStringLiteral("b_") + QString::fromUtf8(b.texto).toLower());
        // Keeps Enter from pressing one of these buttons when the view sits in a dialog.
        p->setAutoDefault(false);
        const int destino = b.destino;
        connect(p, &QPushButton::clicked, this, [this, destino] {
            if (destino == 3) filtre();
            else if (destino == 4) quite();
            else agregue(destino);
        });
        // f starts at 2, so the buttons fill two columns beside the field list: f = 2 goes to row
        // 1, column 2; f = 3 to row 1, column 3; f = 4 to row 2, column 2.
        panel->addWidget(p, f / 2, 2 + f % 2);
        ++f;
    }
    panel->addWidget(new QLabel(QStringLiteral("Filas:")), 4, 0);
    panel->addWidget(m_filas, 5, 0, 1, 2);
    panel->addWidget(new QLabel(QStringLiteral("Columnas:")), 6, 0);
    panel->addWidget(m_columnas, 7, 0, 1, 2);
    panel->addWidget(new QLabel(QStringLiteral("Valores:")), 8, 0);
    panel->addWidget(m_medidas, 9, 0, 1, 2);
    panel->addWidget(new QLabel(QStringLiteral("Filtros:")), 10, 0);
    panel->addWidget(m_filtros, 11, 0, 1, 2);
    panel->addWidget(new QLabel(QStringLiteral("Arrastre los campos a las listas, o use los botones.")), 12, 0, 1, 4);
    // The status zone: the current cell's number.
    m_estado = new QLabel(this);
    m_estado->setObjectName(QStringLiteral("estado"));
    m_estado->setFrameShape(QFrame::StyledPanel);
    m_estado->setMinimumHeight(m_estado->fontMetrics().height() + 6);
    // Must come after setModel, which gives the grid a new selection model; a connection to the
    // earlier one would go unheard.
    connect(m_grilla->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &i) { muestre_estado(i); });
    auto *derecha = new QVBoxLayout;
    derecha->addWidget(m_grilla, 1);
    derecha->addWidget(m_estado);
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addLayout(panel);
    lay->addLayout(derecha, 1);
    llene_campos();
}

void VistaPivote::muestre_estado(const QModelIndex &i)
{
    const QVariant v = i.isValid() ? m_grilla->model()->data(i, Qt::EditRole) : QVariant();
    // In the edit role only measure cells carry a double. Row keys and the "Total" label are shown
    // as plain text, and an invalid index empties the zone.
    if (v.typeId() != QMetaType::Double) {
        m_estado->setText(v.toString());
        return;
    }
    const QString titulo = m_grilla->model()->headerData(i.column(), Qt::Horizontal, Qt::DisplayRole).toString();
    m_estado->setText(QString(titulo).replace(QLatin1Char('\n'), QStringLiteral(" - ")) + QStringLiteral(": ") +
                      ModeloPivote::texto_estado(v.toDouble()));
}

void VistaPivote::suelte(QListWidget *origen, int fila, QListWidget *destino)
{
    if (!origen || !destino || origen == destino) return;
    if (origen == m_campos) {
        // agregue and filtre work on the field list's current entry, so the dragged one is made
        // current first.
        if (fila >= 0) m_campos->setCurrentRow(fila);
        if (destino == m_filas) agregue(0);
        else if (destino == m_columnas) agregue(1);
        else if (destino == m_medidas) agregue(2);
        else if (destino == m_filtros) filtre();
        return;
    }
    if (fila < 0) return;
    // Null when the source is the measure or filter list, whose entries are no axes: they can be
    // dropped back onto the fields, but a drop on another list is refused below.
    QList<Pivote::Eje> *de = origen == m_filas ? &diseno.filas : origen == m_columnas ? &diseno.columnas : nullptr;
    if (destino == m_campos) {
        if (de && fila < de->size()) de->removeAt(fila);
        else if (origen == m_medidas && fila < diseno.medidas.size()) diseno.medidas.removeAt(fila);
        else if (origen == m_filtros && origen->item(fila)) diseno.filtros.remove(origen->item(fila)->data(kEje).toString());
        refresque();
        return;
    }
    QList<Pivote::Eje> *a = destino == m_filas ? &diseno.filas : destino == m_columnas ? &diseno.columnas : nullptr;
    if (!de || !a || fila >= de->size()) return;
    // Taken out of the source even when the target already holds the same field and part, so the
    // two merge into one entry instead of repeating.
    const Pivote::Eje e = de->takeAt(fila);
    if (!a->contains(e)) a->append(e);
    refresque();
}

void VistaPivote::llene_campos()
{
    m_campos->clear();
    // A field holding dates is offered also by its parts.
    for (const QString &c : m_p.campos()) {
        // The first value present decides whether the field is a date; rows where it is missing or
        // null are passed over, and a field with no values at all counts as no date.
        bool fecha = false;
        for (const QVariantMap &f : m_p.filas())
            if (f.value(c).isValid() && !f.value(c).isNull()) {
                fecha = f.value(c).typeId() == QMetaType::QDate || f.value(c).typeId() == QMetaType::QDateTime;
                break;
            }
        // Part 0 is offered for each field; the numbers 1 to 4, cast to Pivote::Parte, only for
        // dates, so such a field takes five entries.
        for (int p = 0; p <= (fecha ? 4 : 0); ++p) {
            auto *it = new QListWidgetItem(titulo_eje(m_p, {c, Pivote::Parte(p)}), m_campos);
            it->setData(kEje, c);
            it->setData(kParte, p);
        }
    }
}

Pivote::Eje VistaPivote::eje_elegido() const
{
    const QListWidgetItem *it = m_campos->currentItem();
    // Without a current entry the empty field name tells the callers to do nothing.
    if (!it) return {};
    return {it->data(kEje).toString(), Pivote::Parte(it->data(kParte).toInt())};
}

void VistaPivote::agregue(int destino)
{
    const Pivote::Eje e = eje_elegido();
    if (e.campo.isEmpty()) return;
    if (destino == 2) {
        // A measure may be added twice, unlike an axis, which is refused when its list already
        // holds the same field and part.
        diseno.medidas.append({e.campo, Pivote::Agregado::Suma});
    } else {
        QList<Pivote::Eje> &l = destino == 0 ? diseno.filas : diseno.columnas;
        if (!l.contains(e)) l.append(e);
    }
    refresque();
}

void VistaPivote::quite()
{
    // The selected entry of whichever list holds it.
    if (m_filas->currentRow() >= 0 && m_filas->hasFocus()) diseno.filas.removeAt(m_filas->currentRow());
    else if (m_columnas->currentRow() >= 0 && m_columnas->hasFocus()) diseno.columnas.removeAt(m_columnas->currentRow());
    else if (m_medidas->currentRow() >= 0 && m_medidas->hasFocus()) diseno.medidas.removeAt(m_medidas->currentRow());
    else if (QListWidgetItem *it = m_filtros->currentItem()) diseno.filtros.remove(it->data(kEje).toString());
    refresque();
}

void VistaPivote::filtre()
{
    const Pivote::Eje e = eje_elegido();
    if (e.campo.isEmpty()) return;
    const QString nombre = Pivote::nombre_eje(e);
    QDialog d(this);
    d.setWindowTitle(QStringLiteral("Filtro de ") + titulo_eje(m_p, e));
    auto *l = new QListWidget(&d);
    const QStringList actuales = diseno.filtros.value(nombre);
    for (const QString &v : m_p.valores(e)) {
        auto *it = new QListWidgetItem(v.isEmpty() ? QStringLiteral("(vacío)") : v, l);
        // The raw value is kept apart from the text, since an empty one is shown as "(vacío)" but
        // must be stored as empty.
        it->setData(kEje, v);
        // No filter on this axis means that all values pass, so all start ticked; with one, only
        // its listed values do.
        it->setCheckState(!diseno.filtros.contains(nombre) || actuales.contains(v) ? Qt::Checked : Qt::Unchecked);
    }
    auto *bb = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    bb->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
    bb->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(bb, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    connect(bb, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    auto *lay = new QVBoxLayout(&d);
    lay->addWidget(l);
    lay->addWidget(bb);
    if (d.exec() != QDialog::Accepted) return;
    QStringList elegidos;
    bool todos = true;
    for (int i = 0; i < l->count(); ++i) {
        if (l->item(i)->checkState() == Qt::Checked) elegidos << l->item(i)->data(kEje).toString();
        else todos = false;
    }
    // With everything ticked the filter is dropped rather than stored as a full list, so values
    // that appear later are not left out of it. With nothing ticked an empty list is stored, which
    // still counts as a filter when the dialog opens again.
    if (todos) diseno.filtros.remove(nombre);
    else diseno.filtros.insert(nombre, elegidos);
    refresque();
}

void VistaPivote::llene_diseno()
{
    const auto ejes = [this](QListWidget *w, const QList<Pivote::Eje> &l) {
        w->clear();
        for (const Pivote::Eje &e : l) w->addItem(titulo_eje(m_p, e));
    };
    ejes(m_filas, diseno.filas);
    ejes(m_columnas, diseno.columnas);
    m_medidas->clear();
    for (const Pivote::Medida &m : diseno.medidas) m_medidas->addItem(titulo_medida(m_p, m));
    m_filtros->clear();
    for (auto it = diseno.filtros.constBegin(); it != diseno.filtros.constEnd(); ++it) {
        auto *i = new QListWidgetItem(it.key() + QStringLiteral(": ") + it.value().join(QStringLiteral(", ")), m_filtros);
        // The key goes along because the visible text also has the chosen values in it; suelte and
        // quite remove the filter by this key.
        i->setData(kEje, it.key());
    }
}

void VistaPivote::refresque()
{
    llene_campos();
    llene_diseno();
    m_resultado = m_p.calcule(diseno);
    m_modelo->muestre(m_p, diseno, m_resultado);
    // Cleared by hand: a model reset drops the grid's current cell without sending currentChanged,
    // so the old number would stay.
    m_estado->clear();
}
