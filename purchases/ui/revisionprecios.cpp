/*
 * Puts a price review, m_rev, on screen and carries the user's choices back to it. A consult calls
 * revise(), which makes the panel if needed and opens it over the articles of its lines. From then
 * on each choice or typed cell goes into m_rev first, and the widgets are refilled from it, so the
 * grid never holds data of its own. The m_poniendo flag marks the refills, so that their change
 * signals are not taken for user input. Accepting or cancelling only hides the panel, which keeps
 * its review.
 */
#include "purchases/ui/revisionprecios.h"

#include "platform/clientdataset.h"
#include "platform/rounding.h"
#include "purchases/consremiprov.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The values are the grid's column numbers. The header labels and the list of texts in
// muestre_filas() follow the same order, so a column added or moved here must be changed in all
// three places.
enum ColRevision { Codigo, Descripcion, Precio, Unidad, Costo, Porc, Sugerido, Diferencia, Nuevo, Cambiar };
QString monto_revision(double v)
{
    return NumberMask::format(v, QStringLiteral("#,###.00"));
}
} // namespace

Tfrevisionprecios::Tfrevisionprecios(const QString &modulo, QWidget *parent) : QFrame(parent), m_rev(modulo)
{
    setObjectName(QStringLiteral("Tfrevisionprecios"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto *lay = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Revision Precios Compras"));
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    lay->addWidget(titulo);
    auto *cab = new QGridLayout;
    m_prefijo = new QComboBox;
    m_numero = new QLineEdit;
    m_numero->setReadOnly(true);
    m_lista = new QComboBox;
    m_lista->setObjectName(QStringLiteral("lista"));
    m_util = new QLineEdit;
    m_util->setReadOnly(true);
    m_margen = new QLineEdit;
    m_margen->setReadOnly(true);
    m_iva = new QCheckBox(QStringLiteral("Iva incluido:"));
    // The mark only displays the list's setting. Letting the mouse pass through and refusing focus
    // stops the user from toggling it, without the grey look of a disabled box.
    m_iva->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_iva->setFocusPolicy(Qt::NoFocus);
    cab->addWidget(new QLabel(QStringLiteral("Número:")), 0, 0);
    cab->addWidget(m_prefijo, 0, 1);
    cab->addWidget(m_numero, 0, 2);
    cab->addWidget(new QLabel(QStringLiteral("Lista de precios:")), 0, 3);
    cab->addWidget(m_lista, 0, 4);
    cab->addWidget(new QLabel(QStringLiteral("Utilidad:")), 1, 0);
    cab->addWidget(m_util, 1, 1);
    cab->addWidget(new QLabel(QStringLiteral("Margen:")), 1, 3);
    cab->addWidget(m_margen, 1, 4);
    cab->addWidget(m_iva, 1, 5);
    lay->addLayout(cab);
    m_grid = new QTableWidget(0, 10);
    m_grid->setObjectName(QStringLiteral("grillaRevision"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descripción"), QStringLiteral("Precio"), QStringLiteral("Unidad"),
                                       QStringLiteral("Costo"), QStringLiteral("Porc."), QStringLiteral("Precio sugerido"),
                                       QStringLiteral("Diferencia"), QStringLiteral("Nuevo"), QStringLiteral("Cambiar")});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    lay->addWidget(m_grid, 1);
    auto *botones = new QHBoxLayout;
    auto *aceptar = new QPushButton(QStringLiteral("F2:Aceptar"));
    aceptar->setObjectName(QStringLiteral("aceptar"));
    auto *cancelar = new QPushButton(QStringLiteral("Esc:Cancelar"));
    botones->addStretch();
    botones->addWidget(aceptar);
    botones->addWidget(cancelar);
    lay->addLayout(botones);
    connect(aceptar, &QPushButton::clicked, this, &Tfrevisionprecios::acepte);
    connect(cancelar, &QPushButton::clicked, this, &QWidget::hide);
    // Filling the combo also changes its index, hence the flag test. A real choice changes the
    // list in the review first, and then both the list's figures and the rows are shown again.
    connect(m_lista, &QComboBox::currentIndexChanged, this, [this](int) {
        if (m_poniendo) return;
        m_rev.elija_lista(m_lista->currentData().toInt());
        muestre_lista();
        muestre_filas();
    });
    // A new prefix affects only the number shown, so the rows are not redrawn.
    connect(m_prefijo, &QComboBox::currentTextChanged, this, [this](const QString &p) {
        if (m_poniendo) return;
        m_rev.elija_prefijo(p);
        m_numero->setText(m_rev.numero());
    });
    // Typed values reach the review; a number is read in the workstation's own format.
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *it) {
        // setItem() in muestre_filas() also raises itemChanged. Without the flag each refill would
        // start another one. The row test keeps the index inside m_rev.filas.
        if (m_poniendo || it->row() >= m_rev.filas.size()) return;
        TRevisionPrecios::Fila &fila = m_rev.filas[it->row()];
        bool ok = false;
        // A text that is no number, such as "12x", leaves ok false. The row then keeps its value
        // and the redraw below puts the old figure back.
        const double v = QLocale().toDouble(it->text().trimmed(), &ok);
        // A new price goes through the review's own method, while the percentage and the change
        // mark are written straight into the row. The mark is trimmed and put in capitals, so " s
        // " is stored as "S".
        if (it->column() == Nuevo && ok) m_rev.cambie_nuevo(it->row(), v);
        else if (it->column() == Porc && ok) fila.porc = v;
        else if (it->column() == Cambiar) fila.cambiar = it->text().trimmed().toUpper();
        // The redraw replaces every item and setItem() deletes the old ones, so "it" must not be
        // used after this call.
        muestre_filas();
    });
    hide();
}

bool Tfrevisionprecios::abra(const QStringList &articulos)
{
    // Has to be read before m_rev.abra(), which opens the review. Only the first opening fills the
    // combos and rows; later ones show the panel as it was left, typed values included.
    const bool primera = !m_rev.abierta();
    if (m_rev.abra(articulos) != TRevisionPrecios::Apertura::Abierta) return false;
    if (primera) {
        m_poniendo = true;
        m_prefijo->clear();
        m_prefijo->addItems(m_rev.prefijos());
        m_prefijo->setCurrentText(m_rev.prefijo());
        // With a single prefix there is nothing to choose, so the combo is locked.
        m_prefijo->setEnabled(m_rev.prefijos().size() > 1);
        m_lista->clear();
        for (const auto &l : m_rev.listas()) m_lista->addItem(QString::number(l.codigo) + QStringLiteral(" - ") + l.nombre, l.codigo);
        m_lista->setCurrentIndex(m_lista->findData(m_rev.lista()));
        m_poniendo = false;
        m_numero->setText(m_rev.numero());
        muestre_lista();
        muestre_filas();
    }
    // The panel covers its parent less 20 pixels on each side: a parent of 800 by 600 gives 760 by
    // 560. The size is taken again at each opening.
    if (parentWidget()) setGeometry(parentWidget()->rect().adjusted(20, 20, -20, -20));
    show();
    raise();
    m_grid->setFocus();
    return true;
}

// The pointer belongs to the caller and is passed by reference, so the panel made on the first
// call is found again on the next. The consult is its Qt parent and deletes it.
void Tfrevisionprecios::revise(Tfrevisionprecios *&panel, QWidget *consulta, const ClientDataSet &lineas)
{
    if (!panel) panel = new Tfrevisionprecios(TConsRemiProv::modulo_revision(), consulta);
    QStringList articulos;
    for (int i = 0; i < lineas.recordCount(); ++i)
        articulos << lineas.rowValue(i, lineas.fieldIndex(QStringLiteral("ARTI_COD"))).toString().trimmed();
    panel->abra(articulos);
}

// Finds the current list by its code and shows its figures with four decimals, 30 as "30.0000". If
// no list matches, the fields keep what they had.
void Tfrevisionprecios::muestre_lista()
{
    for (const auto &l : m_rev.listas())
        if (l.codigo == m_rev.lista()) {
            m_util->setText(QString::number(l.utilidad, 'f', 4));
            m_margen->setText(QString::number(l.margen, 'f', 4));
            m_iva->setChecked(l.iva_incluido);
        }
}

// Rebuilds every cell from m_rev.filas with m_poniendo set from the first change to the last. An
// early return added in between would leave the flag on and make the panel ignore later input.
void Tfrevisionprecios::muestre_filas()
{
    m_poniendo = true;
    m_grid->setRowCount(m_rev.filas.size());
    for (int i = 0; i < m_rev.filas.size(); ++i) {
        const TRevisionPrecios::Fila &f = m_rev.filas[i];
        const QStringList v{f.articulo,       f.descripcion,          monto_revision(f.precio), f.unidad,        monto_revision(f.costo),
                            QString::number(f.porc, 'f', 4), monto_revision(f.sugerido), monto_revision(f.diferencia), monto_revision(f.nuevo), f.cambiar};
        for (int c = 0; c < v.size(); ++c) {
            auto *it = new QTableWidgetItem(v[c]);
            // A new item is editable by default, so the flag is removed from all columns but the
            // three the user may type in.
            if (c != Porc && c != Nuevo && c != Cambiar) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            if (c == Precio || c == Costo || c == Porc || c == Sugerido || c == Diferencia || c == Nuevo)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(i, c, it);
        }
    }
    m_poniendo = false;
}

void Tfrevisionprecios::acepte()
{
    // The panel stays open when the review does not accept, leaving the rows on screen to be
    // corrected.
    if (m_rev.acepte()) hide();
}

void Tfrevisionprecios::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F2) acepte();
    else if (e->key() == Qt::Key_Escape) hide();
    else QFrame::keyPressEvent(e);
}
