/*
 * Collects the articles whose labels are to be printed and hands them with the print options to
 * the core. The list lives in m_core.filas and the grid is a copy of it, row for row:
 * muestre_filas writes the grid from the list and lea_filas reads typed cells back. Rows come from
 * the "+" button, the article search or the range panel, and descarte_invalidas drops unfinished
 * ones before new rows or printing. m_llenando marks the moments when the code itself fills cells,
 * so that the grid's signals are not taken for typing.
 */
#include "catalog/ui/imprarticulo.h"
#include "catalog/listascatalogo.h"

#include "catalog/dmart.h"
#include "shell/ui/navegador.h"
#include "platform/campodigitado.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Ventanas;

VELMORA_REGISTER_WINDOW(Tfimprarticulo);

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

// A look-up of codes with their names; the first entry is empty (no bound).
void llene(QComboBox *c, const std::function<ParesCodigo()> &lea)
{
    // The list is rebuilt from nothing, so the function can be called again whenever its source
    // changes, as the subgroup lists do.
    c->clear();
    c->addItem(QString(), QString());
    FbConnection::guarded([&] {
        // The trimmed code travels as the item's data, which is what codigo() reads back; the text
        // is only the label.
        for (const ParCodigo &p : lea()) c->addItem(Listas::rotulo(p, QStringLiteral(" ")), p.codigo.toString().trimmed());
    });
}
// The blank first entry, or no entry at all, gives an empty string, which the callers pass on as
// "no bound".
QString codigo(const QComboBox *c) { return c->currentData().toString(); }
} // namespace

Tfimprarticulo::Tfimprarticulo(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Tfimprarticulo"));
    setWindowTitle(t("Imprimir rótulo artículo"));
    setFixedSize(470, 420);
    setProperty("tamano_fijo", true);
    // Runs before the widgets are built because they start from the core's values: m_texto takes
    // texto_fijo, and the last muestre_filas shows the rows already in filas.
    m_core.cargue_traspasos();

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 0);
    auto *g = new QGridLayout;
    auto etiqueta = [&](const char *texto, int f, int c) { g->addWidget(new QLabel(t(texto), this), f, c); };
    etiqueta("Prefijo:", 0, 0);
    m_prefijo = new QComboBox(this);
    m_prefijo->setObjectName(QStringLiteral("prefijo"));
    g->addWidget(m_prefijo, 0, 1);
    etiqueta("Lista 1:", 0, 2);
    m_lista1 = new QComboBox(this);
    m_lista1->setObjectName(QStringLiteral("lista1"));
    g->addWidget(m_lista1, 0, 3);
    etiqueta("Lista 2:", 1, 2);
    m_lista2 = new QComboBox(this);
    m_lista2->setObjectName(QStringLiteral("lista2"));
    g->addWidget(m_lista2, 1, 3);
    etiqueta("Fila Inicio:", 1, 0);
    auto *inicio = new QHBoxLayout;
    m_fila = new QLineEdit(QStringLiteral("1"), this);
    m_fila->setObjectName(QStringLiteral("filaInicio"));
    m_col = new QLineEdit(QStringLiteral("1"), this);
    m_col->setObjectName(QStringLiteral("colInicio"));
    // Whole numbers only: a start row or column typed otherwise is refused as it is typed.
    for (QLineEdit *e : {m_fila, m_col}) {
        // The range admits 0 as well as 999. A cleared field is only an intermediate state for the
        // validator, so empty text can still reach the core.
        e->setValidator(new QIntValidator(0, 999, e));
        e->setMaximumWidth(40);
    }
    inicio->addWidget(m_fila);
    inicio->addWidget(new QLabel(t("Col. Inicio:"), this));
    inicio->addWidget(m_col);
    inicio->addStretch();
    g->addLayout(inicio, 1, 1);
    etiqueta("Texto fijo:", 2, 0);
    m_texto = new QLineEdit(m_core.texto_fijo, this);
    m_texto->setObjectName(QStringLiteral("textoFijo"));
    vigile_texto(m_texto, t("Texto fijo"), 100);
    g->addWidget(m_texto, 2, 1, 1, 3);
    v->addLayout(g);

    m_grilla = new QTableWidget(0, 3, this);
    m_grilla->setObjectName(QStringLiteral("grilla"));
    m_grilla->setHorizontalHeaderLabels({t("Articulo"), t("NomArt"), t("Cantidad")});
    m_grilla->setColumnWidth(0, 92);
    m_grilla->setColumnWidth(1, 277);
    m_grilla->setColumnWidth(2, 47);
    m_grilla->verticalHeader()->hide();
    m_grilla->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                              QAbstractItemView::EditKeyPressed);
    estilo_grilla(m_grilla);
    v->addWidget(m_grilla, 1);
    // Each committed edit goes straight to the core, so m_core.filas is current without a separate
    // save step. A change in column 0 also looks up the article's name and redraws the rows, as
    // the name column cannot be typed in.
    connect(m_grilla, &QTableWidget::cellChanged, this, [this](int f, int c) {
        if (m_llenando) return;
        lea_filas();
        // The list may hold fewer rows than the grid index suggests, so the index is checked
        // before it is used.
        if (c == 0 && f < m_core.filas.size()) {
            QString nombre;
            FbConnection::guarded([&] { nombre = fdmart->desc_articulo(m_core.filas[f].articulo); });
            m_core.filas[f].nombre = nombre;
            muestre_filas();
        }
    });
    connect(m_grilla, &QTableWidget::currentCellChanged, this, [this](int f, int, int antes, int) {
        // Moving between columns of one row keeps that row, even half filled; only leaving it
        // triggers the clean-up. The row being entered is passed as the exception, since a new one
        // is still blank at that moment.
        if (m_llenando || f == antes) return;
        descarte_invalidas(f);
    });
    connect(m_grilla, &QTableWidget::cellDoubleClicked, this, [this] { Buscar(); });

    v->addLayout(navegador(this, m_grilla,
                           {{"+", "insertar",
                             [this] {
                                 // Earlier unfinished rows go first, so repeated use of "+" does
                                 // not pile up blank ones. The new row survives setCurrentCell
                                 // below because the row change spares the row it moves to.
                                 descarte_invalidas();
                                 m_core.filas << TImprArticulo::Fila{};
                                 muestre_filas();
                                 m_grilla->setCurrentCell(m_grilla->rowCount() - 1, 0);
                                 m_grilla->setFocus();
                             }},
                            {"-", "borrar", [this] {
                                 const int f = m_grilla->currentRow();
                                 // With no current row currentRow() is -1, and there is nothing to
                                 // delete.
                                 if (f < 0 || f >= m_core.filas.size()) return;
                                 m_core.filas.removeAt(f);
                                 muestre_filas();
                             }}}));

    // The add panel.
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("panelAgregar"));
    // The member is declared as a plain QWidget, so the frame shape has to be set through a cast.
    static_cast<QFrame *>(m_panel)->setFrameShape(QFrame::StyledPanel);
    auto *pg = new QGridLayout(m_panel);
    pg->addWidget(new QLabel(t("Agregar artículos"), m_panel), 0, 0, 1, 2);
    auto *cerrar = new QToolButton(m_panel);
    cerrar->setText(QStringLiteral("X"));
    cerrar->setObjectName(QStringLiteral("cerrarPanel"));
    connect(cerrar, &QToolButton::clicked, m_panel, &QWidget::hide);
    pg->addWidget(cerrar, 0, 3, Qt::AlignRight);
    pg->addWidget(new QLabel(t("Desde:"), m_panel), 1, 0);
    m_desde = new QLineEdit(m_panel);
    m_desde->setObjectName(QStringLiteral("desde"));
    pg->addWidget(m_desde, 1, 1);
    pg->addWidget(new QLabel(t("Hasta:"), m_panel), 1, 2);
    m_hasta = new QLineEdit(m_panel);
    m_hasta->setObjectName(QStringLiteral("hasta"));
    pg->addWidget(m_hasta, 1, 3);
    for (QLineEdit *e : {m_desde, m_hasta}) vigile_texto(e, t("Artículo"), 20);
    // Builds one line of the panel with a "from" and a "to" list. The combo boxes are taken by
    // reference to the pointer, so the call itself sets members such as m_grupo1 and m_grupo2.
    auto par = [&](const char *texto, int f, QComboBox *&a, QComboBox *&b, const char *na, const char *nb) {
        pg->addWidget(new QLabel(t(texto), m_panel), f, 0);
        a = new QComboBox(m_panel);
        b = new QComboBox(m_panel);
        a->setObjectName(QLatin1String(na));
        b->setObjectName(QLatin1String(nb));
        pg->addWidget(a, f, 1);
        pg->addWidget(b, f, 3);
    };
    par("Grupos:", 2, m_grupo1, m_grupo2, "grupo1", "grupo2");
    par("Subgrupos:", 3, m_sub1, m_sub2, "subgrupo1", "subgrupo2");
    par("Fabricantes:", 4, m_marca1, m_marca2, "marca1", "marca2");
    auto *agregar = new QPushButton(t("F2: Agregar"), m_panel);
    agregar->setObjectName(QStringLiteral("Agregar"));
    connect(agregar, &QPushButton::clicked, this, &Tfimprarticulo::Agregar);
    pg->addWidget(agregar, 5, 3);
    m_panel->hide();
    v->addWidget(m_panel);
    // Lists are filled before the signals are connected. Adding the first entry to an empty combo
    // box changes its current index, so an earlier connection would read the subgroups needlessly.
    // The subgroups come after the groups because they depend on the group selected.
    for (QComboBox *g : {m_grupo1, m_grupo2}) llene(g, [] { return ListasCatalogo::grupos(); });
    for (QComboBox *m : {m_marca1, m_marca2}) llene(m, [] { return ListasCatalogo::marcas(); });
    llene_subgrupos(m_grupo1, m_sub1);
    llene_subgrupos(m_grupo2, m_sub2);
    connect(m_grupo1, &QComboBox::currentIndexChanged, this, [this] { llene_subgrupos(m_grupo1, m_sub1); });
    connect(m_grupo2, &QComboBox::currentIndexChanged, this, [this] { llene_subgrupos(m_grupo2, m_sub2); });

    QHBoxLayout *fila = nullptr;
    v->addWidget(panel_botones(this, &fila));
    connect(boton(fila, t("F2: Imprimir"), QStringLiteral("Imprimir")), &QPushButton::clicked, this,
            &Tfimprarticulo::SpeedButton1Click);
    connect(boton(fila, t("F5: Agregar"), QStringLiteral("MostrarAgregar")), &QPushButton::clicked, m_panel, &QWidget::show);
    fila->addStretch();
    connect(boton(fila, t("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this, [this] { cierre(this); });

    // Prefixes and lists.
    const QStringList prefijos = TImprArticulo::prefijos();
    m_prefijo->addItems(prefijos);
    m_lista1->addItem(QString(), QString());
    m_lista2->addItem(QString(), QString());
    for (const auto &[cod, nom] : TImprArticulo::listas()) {
        m_lista1->addItem(nom, cod);
        m_lista2->addItem(nom, cod);
    }
    // Index 0 is the blank entry and findData gives -1 for a code that is not there, so only a
    // result above 0 selects a real list. Otherwise list 1 stays blank, as list 2 does at the
    // start.
    const int predet = m_lista1->findData(TImprArticulo::lista_predeterminada());
    if (predet > 0) m_lista1->setCurrentIndex(predet);
    muestre_filas();
    // The window is still built when there are no prefixes; the user is only told.
    if (prefijos.isEmpty()) dialogs().info(t("Debe crear antes un prefijo válido para el documento."));
}

void Tfimprarticulo::llene_subgrupos(QComboBox *grupo, QComboBox *sub)
{
    // The code is copied into the lambda. With no group chosen the reader returns no pairs, which
    // leaves just the blank entry and avoids a query.
    const QString g = codigo(grupo);
    llene(sub, [g] { return g.isEmpty() ? ParesCodigo() : ListasCatalogo::subgrupos(g); });
}

// Redraws the whole grid from m_core.filas. Cells typed but not yet read back would be lost, so
// callers rely on cellChanged or lea_filas having run before. The flag stays set throughout, or
// each setItem would run the cellChanged handler against a half-filled grid.
void Tfimprarticulo::muestre_filas()
{
    m_llenando = true;
    m_grilla->setRowCount(int(m_core.filas.size()));
    for (int i = 0; i < m_core.filas.size(); ++i) {
        const auto &f = m_core.filas[i];
        auto *a = new QTableWidgetItem(f.articulo);
        auto *n = new QTableWidgetItem(f.nombre);
        n->setFlags(n->flags() & ~Qt::ItemIsEditable);
        auto *c = new QTableWidgetItem(QString::number(f.cantidad));
        c->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grilla->setItem(i, 0, a);
        m_grilla->setItem(i, 1, n);
        m_grilla->setItem(i, 2, c);
    }
    m_llenando = false;
}

// Copies article and quantity from the grid to the core, pairing them by row number. The loop
// stops at the shorter of the two, as the grid and the list can differ for a moment. The name is
// not read, since it is derived from the article.
void Tfimprarticulo::lea_filas()
{
    for (int i = 0; i < m_grilla->rowCount() && i < m_core.filas.size(); ++i) {
        auto &f = m_core.filas[i];
        if (auto *a = m_grilla->item(i, 0)) f.articulo = a->text().trimmed();
        if (auto *c = m_grilla->item(i, 2)) {
            bool ok = false;
            const int n = c->text().trimmed().toInt(&ok);
            // Text such as "abc" brings a message and the cell returns to the last good quantity.
            // An empty cell is no error and counts as 0, while " 12 " is trimmed and gives 12.
            if (!ok && !c->text().trimmed().isEmpty()) {
                dialogs().info(t("La cantidad debe ser un número entero."));
                // Restoring the cell is a change too; without the flag it would call this method
                // again through cellChanged.
                m_llenando = true;
                c->setText(QString::number(f.cantidad));
                m_llenando = false;
            } else {
                f.cantidad = ok ? n : 0;
            }
        }
    }
}

// Reads the grid and then removes the rows that the core does not accept, except the one numbered
// excepto. The default of -1 matches no row, so then none is spared.
void Tfimprarticulo::descarte_invalidas(int excepto)
{
    lea_filas();
    bool cambio = false;
    // Going from the last row to the first keeps the remaining indexes right: removing row 3
    // leaves rows 0 to 2, and the number in excepto, in place for the comparisons still to come
    // when excepto is lower.
    for (int i = int(m_core.filas.size()) - 1; i >= 0; --i)
        if (i != excepto && !TImprArticulo::fila_valida(m_core.filas[i])) {
            m_core.filas.removeAt(i);
            cambio = true;
        }
    if (cambio) muestre_filas();
}

// An empty limit or a blank list entry is passed as an empty string. The panel stays open, so
// several ranges can be added one after another.
void Tfimprarticulo::Agregar()
{
    m_core.agregue_rango(m_desde->text(), m_hasta->text(), codigo(m_grupo1), codigo(m_grupo2), codigo(m_sub1), codigo(m_sub2),
                         codigo(m_marca1), codigo(m_marca2));
    muestre_filas();
}

void Tfimprarticulo::Buscar()
{
    // The search's pick becomes a row when the search closes.
    abra(QStringLiteral("TFBuscarti"), this, hija([this] { tome_elegido(); }));
}

// Reached both when the search closes and when this window becomes active again, in whichever
// order these happen. An empty selection means there was no pick or it has been taken already.
void Tfimprarticulo::tome_elegido()
{
    if (fdm->articulo_seleccionado.isEmpty()) return;
    descarte_invalidas();
    m_core.agregue_articulo(fdm->articulo_seleccionado);
    // Emptied after use, or the second of the two callers would add the same article again.
    fdm->articulo_seleccionado.clear();
    muestre_filas();
}

void Tfimprarticulo::SpeedButton1Click()
{
    // Brings in the last typed cells and removes unfinished rows before the core sees the list.
    descarte_invalidas();
    m_core.prefijo = m_prefijo->currentText();
    m_core.lista1 = m_lista1->currentData().toString();
    m_core.lista2 = m_lista2->currentData().toString();
    m_core.fila_inicio = m_fila->text();
    m_core.col_inicio = m_col->text();
    m_core.texto_fijo = m_texto->text();
    const auto r = m_core.imprima();
    // These two results leave the window open so that the user can choose again; after the others
    // it closes.
    if (r == TImprArticulo::Resultado::SinPrefijo || r == TImprArticulo::Resultado::SinFormato) return;
    cierre(this);
}

bool Tfimprarticulo::event(QEvent *e)
{
    // The article search's pick becomes a row when the window is active again.
    if (e->type() == QEvent::WindowActivate) tome_elegido();
    return QWidget::event(e);
}

// F2 and Esc depend on the range panel. While it is visible F2 adds the range and Esc hides the
// panel; otherwise F2 prints and Esc closes the window. Keys with modifiers go to the base class.
void Tfimprarticulo::keyPressEvent(QKeyEvent *e)
{
    if (!sin_modificadores(e->modifiers())) return QWidget::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_F9: Buscar(); return;
    case Qt::Key_F5: m_panel->show(); m_desde->setFocus(); return;
    case Qt::Key_F2:
        if (m_panel->isVisible()) Agregar();
        else SpeedButton1Click();
        return;
    case Qt::Key_Escape:
        if (m_panel->isVisible()) m_panel->hide();
        else cierre(this);
        return;
    default: QWidget::keyPressEvent(e);
    }
}
