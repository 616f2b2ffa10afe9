/*
 * Runs the accounting voucher window in its two forms, entry and editor, over a header and two
 * grids of lines, local and NIIF. Each derived constructor calls monte() with its core, loads a
 * voucher and then calls muestre(). Header boxes hand their text to the core when left, and
 * muestre() copies the record back with m_mostrando set so the signals it causes are ignored.
 * Lines are stored when the grid cursor leaves their row. Pickers leave their choice in the shared
 * modules, and tome_entregas() collects it when the window becomes active or the picker closes.
 */
#include "accounting/ui/movimien.h"
#include "accounting/notasdoc.h"

#include "accounting/comprobante.h"
#include "accounting/dmcnt.h"
#include "platform/modelolineas.h"
#include "platform/navegador.h"
#include "parties/dmter.h"
#include "platform/campodigitado.h"
#include "platform/digitado.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfmovimien);
VELMORA_REGISTER_WINDOW(Tfedtmovimien);

using namespace Ventanas;

namespace {
// The order is a contract: the rest of the code addresses cells by these positions, such as 0 for
// the account, 1 for the third party, 5 for the category, 9 and 10 for debit and credit and 11 for
// "Desc.". The header titles and the column widths in cree_grilla() follow the same order.
const QStringList kCampos{QStringLiteral("CUEN_COD"),     QStringLiteral("TERC_NIT"),    QStringLiteral("PROY_COD"),
                          QStringLiteral("CENT_COD"),     QStringLiteral("CODE_CONCEPTO"), QStringLiteral("CONC_COD"),
                          QStringLiteral("CODE_REFER"),   QStringLiteral("CODE_BASE"),   QStringLiteral("CODE_PORC"),
                          QStringLiteral("CODE_DEBITO"),  QStringLiteral("CODE_CREDITO"), QStringLiteral("CODE_DESCONTABLE")};

// Cells the line rules close (third party, centre, rate) open no editor. The third party, project,
// centre and concept cells offer the values last typed in this grid (7, 3, 3 and 10 of them);
// the category cell is a list of every category.
class Celdas : public QStyledItemDelegate
{
public:
    Celdas(std::function<bool(int)> cerrada, QStringList categorias, QObject *parent)
        : QStyledItemDelegate(parent), m_cerrada(std::move(cerrada)), m_categorias(std::move(categorias))
    {
    }
    // Returning null is what keeps a closed cell from opening. The category cell gets an editable
    // list limited to 4 characters, where typing a new value does not add it to the list; with no
    // categories loaded it falls back to the plain editor.
    QWidget *createEditor(QWidget *p, const QStyleOptionViewItem &o, const QModelIndex &i) const override
    {
        if (m_cerrada(i.column())) return nullptr;
        if (i.column() == 5 && !m_categorias.isEmpty()) {
            auto *c = new QComboBox(p);
            c->setEditable(true);
            c->addItems(m_categorias);
            c->lineEdit()->setMaxLength(4);
            c->setInsertPolicy(QComboBox::NoInsert);
            return c;
        }
        QWidget *w = QStyledItemDelegate::createEditor(p, o, i);
        auto *e = qobject_cast<QLineEdit *>(w);
        const auto it = m_recientes.find(i.column());
        if (e && it != m_recientes.end() && !it->isEmpty()) {
            // The completer belongs to the editor and goes away with it. The unfiltered popup
            // offers all the remembered values, not just those that start with what is typed.
            auto *c = new QCompleter(*it, e);
            c->setCaseSensitivity(Qt::CaseInsensitive);
            c->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
            e->setCompleter(c);
        }
        return w;
    }
    void setEditorData(QWidget *w, const QModelIndex &i) const override
    {
        // Sets the text itself and not an index, so a stored category that is missing from the
        // list is still shown.
        if (auto *c = qobject_cast<QComboBox *>(w)) return c->setEditText(i.data(Qt::EditRole).toString());
        QStyledItemDelegate::setEditorData(w, i);
    }
    void setModelData(QWidget *w, QAbstractItemModel *m, const QModelIndex &i) const override
    {
        QString texto;
        if (auto *c = qobject_cast<QComboBox *>(w)) {
            texto = c->currentText().trimmed();
            m->setData(i, texto, Qt::EditRole);
        } else {
            QStyledItemDelegate::setModelData(w, m, i);
            if (auto *e = qobject_cast<QLineEdit *>(w)) texto = e->text().trimmed();
        }
        // Maps each remembering column to how many values it keeps. The newest goes first and a
        // repeated one moves up instead of doubling: in column 2, A B C followed by B gives B A C,
        // and a D after that gives D B A.
        static const QMap<int, int> cuantos{{1, 7}, {2, 3}, {3, 3}, {4, 10}};
        if (texto.isEmpty() || !cuantos.contains(i.column())) return;
        QStringList &l = m_recientes[i.column()];
        l.removeAll(texto);
        l.prepend(texto);
        while (l.size() > cuantos.value(i.column())) l.removeLast();
    }

private:
    std::function<bool(int)> m_cerrada;
    QStringList m_categorias;
    // Mutable because the delegate's editing methods are const. Each grid has its own delegate, so
    // the local and NIIF grids remember separate values.
    mutable QMap<int, QStringList> m_recientes;
};

// A length of 0 keeps the line edit's own limit; it is used for the boxes that only display text.
QLineEdit *caja(int largo, bool soloLectura = false)
{
    auto *e = new QLineEdit;
    if (largo > 0) e->setMaxLength(largo);
    e->setReadOnly(soloLectura);
    return e;
}
} // namespace

// The core is a member of the derived class and does not exist yet while this constructor runs, so
// the widgets are built later, by monte().
VentanaMovimien::VentanaMovimien(bool editor, QWidget *parent) : QWidget(parent), m_editor(editor) {}

// The child widgets are deleted by the QWidget destructor, when the derived core and the members
// of this class are already gone. A signal sent by a child at that moment, such as a box losing
// the focus, would run a lambda that reads them, so all their connections to this window are cut
// first.
VentanaMovimien::~VentanaMovimien()
{
    for (QObject *o : findChildren<QObject *>()) o->disconnect(this);
}

// Called once from the derived constructor, before anything that touches a widget. The core is not
// owned here: the models, the delegates and the lambdas keep using it for the life of the window.
void VentanaMovimien::monte(Tmovimien *core)
{
    m_core = core;
    dimensione_hija(this, 140, 140);
    // A move of the keyboard inside this window says whether a grid has it; coming back from
    // another window (a search a cell opened) leaves it as it was, so the search's choice goes
    // into the grid's line.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *antes, QWidget *ahora) {
        if (!antes || !ahora || !isAncestorOf(antes) || !isAncestorOf(ahora)) return;
        m_focoGrilla = false;
        for (QWidget *g : {static_cast<QWidget *>(m_gridLocal), static_cast<QWidget *>(m_gridNiif)})
            if (g && (g == ahora || g->isAncestorOf(ahora))) m_focoGrilla = true;
    });
    m_tipo = new QComboBox;
    m_tipo->setObjectName(QStringLiteral("tipo"));
    // The item shows the description and carries the type code as its data; the code is what goes
    // to the core and what muestre() looks for.
    for (const auto &t : core->tipos) m_tipo->addItem(t.second, t.first);
    m_prefijo = new QComboBox;
    m_prefijo->setObjectName(QStringLiteral("prefijo"));
    m_numero = caja(6);
    m_numero->setObjectName(QStringLiteral("numero"));
    m_dia = new QSpinBox;
    m_dia->setObjectName(QStringLiteral("dia"));
    m_dia->setRange(1, 31);
    m_ano = caja(0, true);
    m_mes = caja(0, true);
    m_concepto = caja(60);
    m_concepto->setObjectName(QStringLiteral("concepto"));
    vigile_texto(m_concepto, QStringLiteral("Concepto"));
    m_referencia = caja(20);
    vigile_texto(m_referencia, QStringLiteral("Referencia"));
    m_tercero = caja(20);
    m_tercero->setObjectName(QStringLiteral("tercero"));
    m_nomTercero = caja(0, true);
    m_monto = caja(18);
    m_monto->setObjectName(QStringLiteral("monto"));
    m_mandante = caja(20);
    m_nomMandante = caja(0, true);
    m_obs = new QPlainTextEdit;
    m_obs->setMaximumHeight(44);
    m_descontable = new QCheckBox(QStringLiteral("Descontable"));
    m_repniif = new QCheckBox(QStringLiteral("Generar comprobante NIIF"));
    m_info = new QLabel;
    m_info->setObjectName(QStringLiteral("informacion"));

    auto *cab = new QGridLayout;
    cab->addWidget(new QLabel(QStringLiteral("Tipo:")), 0, 0);
    cab->addWidget(m_tipo, 0, 1);
    cab->addWidget(m_prefijo, 0, 2);
    cab->addWidget(new QLabel(QStringLiteral("Número:")), 0, 3);
    cab->addWidget(m_numero, 0, 4);
    cab->addWidget(new QLabel(QStringLiteral("Día:")), 0, 5);
    cab->addWidget(m_dia, 0, 6);
    m_periodo = new QWidget;
    auto *per = new QHBoxLayout(m_periodo);
    per->setContentsMargins(0, 0, 0, 0);
    auto *antes = new QToolButton;
    antes->setArrowType(Qt::LeftArrow);
    auto *despues = new QToolButton;
    despues->setArrowType(Qt::RightArrow);
    per->addWidget(m_ano);
    per->addWidget(antes);
    per->addWidget(m_mes);
    per->addWidget(despues);
    cab->addWidget(m_periodo, 0, 7);
    auto *buscar = new QToolButton;
    buscar->setText(QStringLiteral("..."));
    buscar->setToolTip(QStringLiteral("Buscar comprobantes"));
    buscar->setVisible(!m_editor);
    cab->addWidget(buscar, 0, 8);
    cab->addWidget(new QLabel(QStringLiteral("Concepto:")), 1, 0);
    cab->addWidget(m_concepto, 1, 1, 1, 4);
    cab->addWidget(new QLabel(QStringLiteral("Referencia:")), 1, 5);
    cab->addWidget(m_referencia, 1, 6, 1, 2);
    m_lTercero = new QLabel(QStringLiteral("Tercero:"));
    m_lTercero->setObjectName(QStringLiteral("etiquetaTercero"));
    m_lTercero->installEventFilter(this);
    cab->addWidget(m_lTercero, 2, 0);
    cab->addWidget(m_tercero, 2, 1);
    cab->addWidget(m_nomTercero, 2, 2, 1, 3);
    cab->addWidget(new QLabel(QStringLiteral("Monto:")), 2, 5);
    cab->addWidget(m_monto, 2, 6, 1, 2);
    auto *lMandante = m_lMandante = new QLabel(QStringLiteral("Mandante:"));
    lMandante->installEventFilter(this);
    cab->addWidget(lMandante, 3, 0);
    cab->addWidget(m_mandante, 3, 1);
    cab->addWidget(m_nomMandante, 3, 2, 1, 3);
    for (QWidget *w : {static_cast<QWidget *>(lMandante), static_cast<QWidget *>(m_mandante), static_cast<QWidget *>(m_nomMandante)})
        w->setVisible(core->preguntar_mandante);
    cab->addWidget(new QLabel(QStringLiteral("Observac:")), 4, 0);
    cab->addWidget(m_obs, 4, 1, 1, 4);
    cab->addWidget(m_descontable, 4, 5);
    m_filtro = new QCheckBox(QStringLiteral("Filtro"));
    m_filtro->setObjectName(QStringLiteral("filtro"));
    cab->addWidget(m_filtro, 3, 5);
    auto *bPlantilla = new QPushButton(QStringLiteral("Plantilla"));
    // The button takes no focus, so the keyboard stays in the box or grid where it was.
    bPlantilla->setFocusPolicy(Qt::NoFocus);
    cab->addWidget(bPlantilla, 4, 6);
    connect(bPlantilla, &QPushButton::clicked, this, &VentanaMovimien::plantilla);

    m_modLocal = new ModeloLineas(&core->local, this);
    m_modNiif = new ModeloLineas(&core->niif, this);
    m_gridLocal = cree_grilla(m_modLocal, false);
    m_gridNiif = cree_grilla(m_modNiif, true);
    m_gridLocal->setObjectName(QStringLiteral("GridLocal"));
    m_gridNiif->setObjectName(QStringLiteral("GridNiif"));
    m_tabs = new QTabWidget;
    m_audLocal = new QLabel;
    m_audNiif = new QLabel;
    // The page number doubles as the book flag: 0 is the local book and 1 is NIIF, here and in
    // m_pie, pagina_niif() and the calls to reglas() and lineas().
    for (int n = 0; n < 2; ++n) {
        auto *w = new QWidget;
        auto *l = new QVBoxLayout(w);
        l->setContentsMargins(2, 2, 2, 2);
        DbGrid *g = n ? m_gridNiif : m_gridLocal;
        l->addWidget(g, 1);
        const bool enNiif = n == 1;
        l->addWidget(new Navegador(g, {[this] { nueva_linea(); }, [this, enNiif] { elimine_linea(enNiif); },
                                       [this, enNiif] {
                                           // The model is reset only after the line was stored;
                                           // when the rules refuse it, the row stays in edit with
                                           // what was typed.
                                           if (m_core->reglas(enNiif).poste_pendiente()) static_cast<ModeloLineas *>(grilla(enNiif)->model())->reset();
                                           refresque();
                                       },
                                       [this, enNiif] {
                                           m_core->lineas(enNiif).cancel();
                                           static_cast<ModeloLineas *>(grilla(enNiif)->model())->reset();
                                           refresque();
                                       }}));
        m_pie[n] = new QLabel;
        m_pie[n]->setObjectName(n ? QStringLiteral("pieNiif") : QStringLiteral("pieLocal"));
        l->addWidget(m_pie[n]);
        if (m_editor) l->addWidget(n ? m_audNiif : m_audLocal);
        m_tabs->addTab(w, n ? QStringLiteral("NIIF") : QStringLiteral("Dec. 2649"));
    }
    m_tabs->tabBar()->setTabTextColor(1, QColor(0, 0x80, 0));
    QHBoxLayout *fila = nullptr;
    QFrame *panel = panel_botones(this, &fila);
    m_grabar = boton(fila, QStringLiteral("F2:Grabar"), QStringLiteral("grabar"));
    connect(m_grabar, &QPushButton::clicked, this, [this] { grabe(); });
    if (m_editor) {
        // The cast holds because m_editor is true only when Tfedtmovimien built the window; the
        // entry window has no such button.
        connect(boton(fila, QStringLiteral("F3:Borrar"), QStringLiteral("borrar")), &QPushButton::clicked, this,
                [this] { static_cast<Tfedtmovimien *>(this)->borrar(); });
        QPushButton *doctos = boton(fila, QStringLiteral("F8:Doctos"), QStringLiteral("doctos"));
        doctos->setEnabled(disponible(QStringLiteral("Tfnotasdoc")));
        connect(doctos, &QPushButton::clicked, this, [this] {
            // The notes of the voucher (type 1), once it has its id.
            if (m_core->id() == 0) return;
            NotasDocumento::entregue(1, m_core->id());
            abra(QStringLiteral("Tfnotasdoc"), this);
        });
    }
    fila->addStretch();
    connect(boton(fila, QStringLiteral("Esc:Cancelar"), QStringLiteral("cancelar")), &QPushButton::clicked, this,
            &VentanaMovimien::cancelar);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(cab);
    lay->addWidget(m_info);
    lay->addWidget(m_tabs, 1);
    cree_paneles();
    lay->addWidget(m_panelArt);
    lay->addWidget(m_panelCart);
    lay->addWidget(m_repniif);
    lay->addWidget(panel);

    // Header boxes hand what was typed to the record when they are left.
    connect(m_tipo, &QComboBox::activated, this, [this](int) {
        if (m_mostrando) return;
        m_core->cambie_tipo(m_tipo->currentData().toString());
        muestre();
    });
    connect(m_prefijo, &QComboBox::activated, this, [this](int) {
        if (m_mostrando) return;
        m_core->cambie_prefijo(m_prefijo->currentText());
        muestre();
    });
    connect(m_numero, &QLineEdit::editingFinished, this, [this] {
        // editingFinished comes with Enter and also when the focus leaves, so an unchanged number
        // is skipped; otherwise the core would check the same number again each time the user
        // passed through the box.
        if (m_mostrando || m_numero->isReadOnly() || m_numero->text() == m_core->texto(QStringLiteral("ENCO_NUMERO"))) return;
        m_core->cambie_numero(m_numero->text());
        // A used number the person asked to consult opens it in the editor.
        if (!fdmcnt->comprobante_editar.isEmpty()) abra(QStringLiteral("Tfedtmovimien"), this);
        muestre();
    });
    connect(m_dia, &QSpinBox::editingFinished, this, [this] {
        if (m_mostrando) return;
        m_core->salga_dia(m_dia->value());
        muestre();
    });
    // Binds a plain text box to a header field, writing only a text that differs so that walking
    // through the header does not put the record into edit.
    auto texto = [this](QLineEdit *e, const QString &campo) {
        connect(e, &QLineEdit::editingFinished, this, [this, e, campo] {
            if (!m_mostrando && e->text() != m_core->texto(campo)) m_core->ponga_encabezado(campo, e->text());
        });
    };
    texto(m_concepto, QStringLiteral("ENCO_CONCEPTO"));
    texto(m_referencia, QStringLiteral("ENCO_REFER"));
    connect(m_monto, &QLineEdit::editingFinished, this, [this] {
        if (m_mostrando) return;
        const ValorDigitado d = Digitado::numero(QStringLiteral("Monto"), m_monto->text());
        // A refused amount is replaced on screen by the stored one. An empty box is stored as
        // null, which muestre() shows as empty again and not as zero.
        if (!Digitado::acepte(d)) return muestre();
        m_core->ponga_encabezado(QStringLiteral("ENCO_MONTO"), m_monto->text().trimmed().isEmpty() ? QVariant() : d.valor);
    });
    connect(m_tercero, &QLineEdit::editingFinished, this, [this] {
        if (m_mostrando || m_tercero->text() == m_core->texto(QStringLiteral("TERC_NIT"))) return;
        m_core->cambie_tercero(m_tercero->text());
        // In the editor the header's third party also becomes the default one for the local lines.
        // It is read back from the core, since cambie_tercero() may leave something other than the
        // typed text.
        if (m_editor && !m_core->texto(QStringLiteral("TERC_NIT")).isEmpty())
            m_core->reglas_local.tercero_defecto = m_core->texto(QStringLiteral("TERC_NIT"));
        muestre();
    });
    connect(m_mandante, &QLineEdit::editingFinished, this, [this] {
        if (m_mostrando || m_mandante->text() == m_core->texto(QStringLiteral("ENCO_MANDANTE"))) return;
        // A text beginning with "?" marks the coming choice as the header's mandante;
        // tome_entregas() reads the flag to write the NIT into ENCO_MANDANTE and not into
        // TERC_NIT.
        if (m_mandante->text().startsWith(QLatin1Char('?'))) fdmter->mandante_elegido = true;
        QString nombre;
        m_core->cambie_mandante(m_mandante->text(), nombre);
        muestre();
        // Set after muestre(), which does not fill this box.
        m_nomMandante->setText(nombre);
    });
    // A plain text edit has no editingFinished signal, so the notes are handed over at every
    // change.
    connect(m_obs, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_mostrando) m_core->ponga_encabezado(QStringLiteral("ENCO_OBS"), m_obs->toPlainText());
    });
    connect(m_descontable, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_mostrando) m_core->ponga_encabezado(QStringLiteral("ENCO_DESCONTABLE"), on ? QStringLiteral("S") : QStringLiteral("N"));
    });
    connect(m_filtro, &QCheckBox::toggled, m_gridLocal, &DbGrid::setFiltrosVisibles);
    connect(m_repniif, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_mostrando) m_core->ponga_encabezado(QStringLiteral("ENCO_REPNIIF"), on ? QStringLiteral("S") : QStringLiteral("N"));
    });
    connect(antes, &QToolButton::clicked, this, [this] {
        // Only the entry window can change period. In the editor the cast gives null, and the
        // whole period panel is disabled as well.
        if (auto *f = qobject_cast<Tfmovimien *>(this)) f->periodo_anterior();
    });
    connect(despues, &QToolButton::clicked, this, [this] {
        if (auto *f = qobject_cast<Tfmovimien *>(this)) f->periodo_siguiente();
    });
    connect(buscar, &QToolButton::clicked, this, [this] {
        fdmcnt->tipo_buscar = m_core->texto(QStringLiteral("TICO_COD"));
        abra(QStringLiteral("Tfbuscomproba"), this);
    });
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int i) {
        // m_pagina holds the last page that was accepted, so a signal for that same page has
        // nothing to do.
        if (i == m_pagina) return;
        if (!cambio_pagina(i == 1)) {
            // The refused page is undone with the tab signals blocked; otherwise going back would
            // start another page change.
            QSignalBlocker b(m_tabs);
            m_tabs->setCurrentIndex(m_pagina);
            refresque();
            return;
        }
        m_pagina = i;
        muestre();
    });
    // These boxes share the window's function keys and move on with Enter. The notes box is not
    // among them, because there Enter has to start a new line.
    for (QWidget *w : std::initializer_list<QWidget *>{m_tipo, m_numero, m_dia, m_concepto, m_referencia, m_tercero, m_monto,
                                                        m_mandante, m_descontable})
        w->installEventFilter(this);
}

// Builds the grid of one book and ties it to that book's rules: which cells open, how a line is
// stored, and what the popup, the double click and a cursor move do. The model is set before the
// signals are connected, because a view gets a new selection model together with its model.
DbGrid *VentanaMovimien::cree_grilla(ModeloLineas *m, bool niif)
{
    auto *g = new DbGrid;
    g->setModelo(m);
    estilo_grilla(g);
    g->setSelectionBehavior(QAbstractItemView::SelectItems);
    g->setSelectionMode(QAbstractItemView::ExtendedSelection);
    g->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    g->verticalHeader()->hide();
    g->installEventFilter(this);
    // The delegate asks at each opening, so a cell follows the account now on the line as well as
    // the state of the whole book.
    g->setItemDelegate(new Celdas(
        [this, niif](int c) { return libro_cerrado(niif) || m_core->reglas(niif).columna_solo_lectura(c); }, m_core->categorias, g));
    // The model calls this before it edits another row; false means the rules refused the pending
    // line.
    m->poste = [this, niif] { return m_core->reglas(niif).poste_pendiente(); };
    // The titles change while the fields do not: in the local grid PROY_COD reads "Proy" in the
    // entry window and "Centro" in the editor, and CENT_COD reads "Centro" and "Subc.".
    m->setColumns(kCampos, niif ? QStringList{QStringLiteral("Cuenta"), QStringLiteral("NIT"), QStringLiteral("Proy"),
                                              QStringLiteral("Centro"), QStringLiteral("Concepto"), QStringLiteral("Categoria"),
                                              QStringLiteral("Referencia"), QStringLiteral("Base"), QStringLiteral("Porc."),
                                              QStringLiteral("Debito"), QStringLiteral("Crédito"), QStringLiteral("Desc.")}
                                : QStringList{QStringLiteral("Código"), QStringLiteral("Tercero"),
                                              m_editor ? QStringLiteral("Centro") : QStringLiteral("Proy"),
                                              m_editor ? QStringLiteral("Subc.") : QStringLiteral("Centro"),
                                              QStringLiteral("Concepto"), QStringLiteral("Categoría"), QStringLiteral("Ref."),
                                              QStringLiteral("Base"), QStringLiteral("Porc."), QStringLiteral("Débito"),
                                              QStringLiteral("Crédito"), QStringLiteral("Desc.")});
    const int caracteres[] = {12, 14, 5, 6, 30, 9, 10, 13, 6, 14, 14, 5};
    const int digito = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // The width is a number of digits plus 12 pixels of margin: with digits 7 pixels wide, the 12
    // characters of the account column give 96 pixels.
    for (int c = 0; c < 12; ++c) g->setColumnWidth(c, caracteres[c] * digito + 12);
    connect(g->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, niif](const QModelIndex &a, const QModelIndex &b) { fila_cambiada(niif, a, b); });
    connect(m, &QAbstractItemModel::dataChanged, this, [this] { refresque(); });
    // The shared grid popup with "Cor&tar", "&Pegar" and "&Borrar"; its files are proposed as
    // "CompConta" (entry) or "EdCompCont" (editor).
    g->setProperty("nombre_archivo", m_editor ? QStringLiteral("EdCompCont") : QStringLiteral("CompConta"));
    g->setTituloImpresion(QStringLiteral("Comprobantes contables"));
    g->habiliteEdicion([this, niif](const QString &t) { pegue(niif, t); }, [this, niif] { borre_celdas(niif); });
    g->habiliteCorte();
    if (m_editor) {
        g->popup()->addSeparator();
        g->popup()->addAction(QStringLiteral("Replicar a NIIF"), this, [this] { static_cast<Tfedtmovimien *>(this)->replicar(); });
    }
    // Entry form: selecting several rows drops a local line that is being inserted.
    if (!m_editor)
        connect(g->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, g] {
            // Cells are selected one by one, so the rows are gathered in a set: three cells of one
            // row count as one row and do not drop the line.
            QSet<int> filas;
            for (const QModelIndex &i : g->selectionModel()->selectedIndexes()) filas.insert(i.row());
            if (filas.size() > 1 && m_core->local.state() == ClientDataSet::Insert) {
                m_core->local.cancel();
                // The reset waits for the event loop, because resetting the model here would clear
                // the selection while its own signal is still being delivered.
                QTimer::singleShot(0, this, [this] {
                    m_modLocal->reset();
                    refresque();
                });
            }
        });
    connect(g, &QTableView::doubleClicked, this, [this, niif](const QModelIndex &ix) {
        // Project and centre open the same picker, which hands back both codes together. Columns
        // without a case, such as the reference and the base, do nothing more here.
        switch (ix.column()) {
        case 0: abra_selector(niif ? QStringLiteral("Tfcuentasniif") : QStringLiteral("Tfcuentas")); break;
        case 1: abra_selector(QStringLiteral("Tfterceros")); break;
        case 2:
        case 3: abra_selector(QStringLiteral("Tfcentros")); break;
        case 5: abra_selector(QStringLiteral("Tfconceptos")); break;
        case 9:
        case 10: sugiera_db_cr(); break;
        default: break;
        }
    });
    return g;
}

bool VentanaMovimien::pagina_niif() const
{
    return m_tabs->currentIndex() == 1;
}

// Follows the grid cursor in three steps whose order matters: the rules of the column left, then
// the storing of the row left, and last the move of the dataset to the new row. Moving the dataset
// first would lose the pending line. All of it works on the book given by niif, not on the visible
// page.
void VentanaMovimien::fila_cambiada(bool niif, const QModelIndex &actual, const QModelIndex &anterior)
{
    Tlineascomprobante &r = m_core->reglas(niif);
    ClientDataSet &ds = m_core->lineas(niif);
    QTableView *g = grilla(niif);
    auto *m = static_cast<ModeloLineas *>(g->model());
    // Going up or down within one column does not run the column's rules. Leaving column 0 may
    // have changed the account, so the article or cartera panel is shown or hidden to match it.
    if (anterior.isValid() && anterior.column() != actual.column()) {
        r.salga_columna(anterior.column());
        if (anterior.column() == 0) muestre_panel(niif);
    }
    if (anterior.isValid() && actual.row() != anterior.row() && ds.state() != ClientDataSet::Browse) {
        // The row to return to if storing fails. An inserted line stands after the stored ones, so
        // with 4 records it is row 4; an edited one is at its record number.
        const int fila = ds.state() == ClientDataSet::Insert ? ds.recordCount() : ds.recNo();
        if (!r.poste_pendiente()) {
            // The view is still finishing its own move, so the cursor goes back to the refused
            // line afterwards, through the event loop.
            QTimer::singleShot(0, g, [g, m, fila, anterior] { g->setCurrentIndex(m->index(fila, anterior.column())); });
            return;
        }
        m->reset();
        // The reset loses the current cell, so it is set again. The row is capped at the last one,
        // because storing may have dropped a new line left without an account and the grid then
        // has one row less.
        g->setCurrentIndex(m->index(std::min(actual.row(), m->rowCount() - 1), actual.column()));
    }
    // Only a stored row in a browsing dataset can be followed; the row being inserted has no
    // record to move to. The rules are told of the move only when the row changed, not for each
    // cell.
    if (actual.isValid() && actual.row() < ds.recordCount() && ds.state() == ClientDataSet::Browse) {
        ds.setRecNo(actual.row());
        if (actual.row() != anterior.row()) r.movido_a_linea();
    }
    refresque();
}

// Adds a line to the book on the visible page. A header still in edit is stored first, as in
// edite_linea() and pegue(). When the rules refuse, the grid stays as it was; otherwise the model
// is reset to show the new line, which is the last row, and the cursor goes to its account cell.
void VentanaMovimien::nueva_linea()
{
    const bool n = pagina_niif();
    if (libro_cerrado(n)) return;
    if (m_core->encabezado.state() != ClientDataSet::Browse) m_core->poste_encabezado();
    if (!m_core->reglas(n).nueva_linea()) return;
    QTableView *g = grilla(n);
    static_cast<ModeloLineas *>(g->model())->reset();
    g->setCurrentIndex(g->model()->index(g->model()->rowCount() - 1, 0));
    refresque();
}

// Reached with F5 and with a double click on the debit or credit cell. The rules write to the
// dataset directly, so the model is reset for the grid to show the amount.
void VentanaMovimien::sugiera_db_cr()
{
    const bool n = pagina_niif();
    if (libro_cerrado(n)) return;
    m_core->reglas(n).sugiera_db_cr();
    static_cast<ModeloLineas *>(grilla(n)->model())->reset();
    refresque();
}

void VentanaMovimien::plantilla()
{
    fdm->modo_mantenimiento = false;
    // Emptied before opening, so that closing the picker without a choice leaves nothing to load.
    fdmcnt->plantilla_elegida.clear();
    const QString tipo = m_core->texto(QStringLiteral("TICO_COD"));
    Apertura a = modal();
    // The picker is reached through a property and a slot called by name, so its class is not
    // needed here. It gets the voucher's type first and then runs its search with it.
    a.prepare = [tipo](QWidget *d) {
        d->setProperty("tipo", tipo);
        QMetaObject::invokeMethod(d, "buscar");
    };
    abra(QStringLiteral("Tfbuscplantilla"), this, a);
    // The picker is modal, so the choice is already made here and is taken without waiting for an
    // activation.
    tome_entregas();
}

// The difference goes in the first place when the debits are greater and in the second when the
// credits are: 500 against 300 shows 200 first, and 300 against 500 shows 200 second, without a
// sign.
QString VentanaMovimien::totales(bool niif) const
{
    double db = 0, cr = 0;
    m_core->reglas(niif).sumas(db, cr);
    const double d = db - cr;
    return QStringLiteral("TOTALES: %1  %2    Diferencia: %3  %4")
        .arg(Tlineascomprobante::moneda(db), Tlineascomprobante::moneda(cr),
             d > 0 ? Tlineascomprobante::moneda(d) : QString(), d > 0 ? QString() : Tlineascomprobante::moneda(-d));
}

// Rewrites the footers of both pages, names and totals, from what the rules hold. It leaves the
// models alone, so it can run while a cell is being typed, which muestre() cannot.
void VentanaMovimien::refresque()
{
    for (int n = 0; n < 2; ++n) {
        const Tlineascomprobante &r = m_core->reglas(n);
        QString t = QStringLiteral("Cuenta: ") + r.nombre_cuenta + QStringLiteral("   Tercero: ") + r.nombre_tercero +
                    QStringLiteral("   Centro costo: ") + r.nombre_proyecto + QLatin1Char(' ') + r.nombre_centro;
        if (!r.saldo_cuenta.isEmpty() || !r.saldo_tercero.isEmpty() || !r.saldo_centro.isEmpty())
            t += QStringLiteral("   Saldo: ") + r.saldo_cuenta + QStringLiteral(" / ") + r.saldo_tercero +
                 QStringLiteral(" / ") + r.saldo_centro;
        m_pie[n]->setText(t + QLatin1Char('\n') + totales(n));
    }
}

// Copies the whole voucher from the core to the screen. It resets both models, which closes an
// open cell editor, so callers use it after a real change of the record and refresque() for the
// rest.
void VentanaMovimien::muestre()
{
    // The setters below send the same signals as the user's own changes; with this flag on, their
    // handlers write nothing back to the record.
    m_mostrando = true;
    const Tmovimien &c = *m_core;
    m_tipo->setCurrentIndex(m_tipo->findData(c.texto(QStringLiteral("TICO_COD")).trimmed()));
    m_prefijo->clear();
    for (const auto &p : c.prefijos) m_prefijo->addItem(p.prefijo);
    m_prefijo->setCurrentIndex(m_prefijo->findText(c.texto(QStringLiteral("PRCO_PREF"))));
    // The editor keeps the prefix and the number of an existing voucher; in the entry window the
    // core says whether they can change.
    m_prefijo->setEnabled(!m_editor && !c.prefijo_bloqueado());
    m_numero->setText(c.texto(QStringLiteral("ENCO_NUMERO")));
    m_numero->setReadOnly(m_editor || c.numero_solo_lectura());
    m_dia->setValue(c.dia);
    m_ano->setText(c.ano);
    // The core counts periods from one less than the list of names: period 0 takes the entry at 1.
    m_mes->setText(fdmcnt->nombre_periodo.value(c.periodo + 1));
    m_concepto->setText(c.texto(QStringLiteral("ENCO_CONCEPTO")));
    m_referencia->setText(c.texto(QStringLiteral("ENCO_REFER")));
    m_tercero->setText(c.texto(QStringLiteral("TERC_NIT")));
    m_nomTercero->setText(c.texto(QStringLiteral("ENCO_NOMTERC")));
    const QVariant monto = c.encabezado.value(QStringLiteral("ENCO_MONTO"));
    m_monto->setText(monto.isValid() && !monto.isNull() ? Tlineascomprobante::moneda(monto.toDouble()) : QString());
    m_mandante->setText(c.texto(QStringLiteral("ENCO_MANDANTE")));
    // Setting the text again would send the cursor to the start and clear the undo history, so it
    // is done only when the notes differ.
    if (m_obs->toPlainText() != c.texto(QStringLiteral("ENCO_OBS"))) m_obs->setPlainText(c.texto(QStringLiteral("ENCO_OBS")));
    m_descontable->setChecked(c.texto(QStringLiteral("ENCO_DESCONTABLE")) == QLatin1String("S"));
    m_repniif->setChecked(c.texto(QStringLiteral("ENCO_REPNIIF")) == QLatin1String("S"));
    m_modLocal->reset();
    m_modNiif->reset();
    m_mostrando = false;
    refresque();
}

// Takes what the pickers left in the shared modules. Each value is cleared when taken, so a second
// activation does not apply it again. The line is opened for editing only if there is something to
// write, and a value is dropped when the line cannot be opened, for example in a closed book.
void VentanaMovimien::tome_entregas()
{
    const bool n = pagina_niif();
    ClientDataSet &ds = m_core->lineas(n);
    auto linea = [&] { return edite_linea(n); };
    // Only a value handed back changes the grids (a reset would close a cell being typed).
    bool hubo = false;
    if (!fdmter->nit_seleccionado.isEmpty()) {
        hubo = true;
        const QString nit = fdmter->nit_seleccionado;
        fdmter->nit_seleccionado.clear();
        // The keyboard's last place in this window decides the target: outside the grids the NIT
        // goes to the header, inside them to the current line. The mandante flag is cleared either
        // way, so it does not affect the next choice.
        if (!m_focoGrilla) m_core->ponga_encabezado(fdmter->mandante_elegido ? QStringLiteral("ENCO_MANDANTE") : QStringLiteral("TERC_NIT"), nit);
        else if (linea()) ds.setValue(QStringLiteral("TERC_NIT"), nit);
        fdmter->mandante_elegido = false;
    }
    // In the entry window these choices belong to a line, so with the focus in the header they are
    // left where they are. The editor takes them wherever the keyboard is.
    if (m_focoGrilla || m_editor) {
        if (!fdmcnt->cuenta_elegida.isEmpty()) {
            hubo = true;
            if (linea()) ds.setValue(QStringLiteral("CUEN_COD"), fdmcnt->cuenta_elegida);
            fdmcnt->cuenta_elegida.clear();
            fdmcnt->eleccion_niif = false;
        }
        if (!fdmcnt->proyecto_elegido.isEmpty()) {
            hubo = true;
            if (linea()) {
                // The picker hands both codes over together, so a line does not keep the centre of
                // one project under another.
                ds.setValue(QStringLiteral("PROY_COD"), fdmcnt->proyecto_elegido);
                ds.setValue(QStringLiteral("CENT_COD"), fdmcnt->centro_elegido);
            }
            fdmcnt->proyecto_elegido.clear();
            fdmcnt->centro_elegido.clear();
        }
        if (!fdmcnt->concepto_elegido.isEmpty()) {
            hubo = true;
            if (linea()) ds.setValue(QStringLiteral("CONC_COD"), fdmcnt->concepto_elegido);
            fdmcnt->concepto_elegido.clear();
        }
    }
    // The article or asset list's choice goes to the panel and the line while the panel shows.
    if (m_panelArt->isVisible()) {
        // A reference to whichever shared field the open panel uses, so that the same lines read
        // and clear the right one. The code is copied before clearing, since both names are the
        // same string.
        QString &elegido = m_core->reglas(m_panelNiif).panel == Tlineascomprobante::Panel::Articulo ? fdm->articulo_lista
                                                                                                 : fdmcnt->activo_actual;
        if (!elegido.isEmpty()) {
            hubo = true;
            const QString codigo = elegido;
            elegido.clear();
            // Goes to the book whose account opened the panel, which m_panelNiif remembers. The
            // description is read from the rules after the code has been written.
            if (edite_linea(m_panelNiif)) m_core->lineas(m_panelNiif).setValue(QStringLiteral("ARTI_COD"), codigo);
            m_artCodigo->setText(codigo);
            m_artDesc->setText(m_core->reglas(m_panelNiif).descripcion_articulo);
        }
    }
    if (!fdmcnt->plantilla_elegida.isEmpty()) {
        hubo = true;
        const QString id = fdmcnt->plantilla_elegida;
        fdmcnt->plantilla_elegida.clear();
        tome_plantilla(id);
    }
    if (hubo) muestre();
    else refresque();
}

// Makes the current line of a book ready to be written and tells whether it is. A line already in
// edit or insert is used as it is. With no lines, or on one without an account, a new line is
// started; a stored line with an account is put into edit.
bool VentanaMovimien::edite_linea(bool n)
{
    ClientDataSet &ds = m_core->lineas(n);
    if (libro_cerrado(n)) return false;
    if (ds.state() == ClientDataSet::Browse) {
        if (ds.isEmpty() || ds.text(QStringLiteral("CUEN_COD")).isEmpty()) {
            if (m_core->encabezado.state() != ClientDataSet::Browse) m_core->poste_encabezado();
            return m_core->reglas(n).nueva_linea();
        }
        return ds.edit();
    }
    return true;
}

// Builds the two panels that complete a line according to its account: one for an article or fixed
// asset, the other for a cartera document. Both start hidden and muestre_panel() shows them. What
// is entered goes to the line of the book in m_panelNiif.
void VentanaMovimien::cree_paneles()
{
    m_panelArt = new QGroupBox;
    m_panelArt->setObjectName(QStringLiteral("panelArticulo"));
    // Read only: the code comes from the list, opened with the button or with a double click on
    // this box.
    m_artCodigo = caja(15, true);
    m_artCodigo->setObjectName(QStringLiteral("codigoArticulo"));
    m_artCodigo->installEventFilter(this);
    m_artDesc = caja(0, true);
    auto *buscaArt = new QToolButton;
    buscaArt->setText(QStringLiteral("..."));
    buscaArt->setObjectName(QStringLiteral("buscarArticulo"));
    auto *sigueArt = new QPushButton(QStringLiteral("Continuar"));
    sigueArt->setObjectName(QStringLiteral("continuarArticulo"));
    auto *la = new QHBoxLayout(m_panelArt);
    la->addWidget(new QLabel(QStringLiteral("Código:")));
    la->addWidget(m_artCodigo);
    la->addWidget(buscaArt);
    la->addWidget(m_artDesc, 1);
    la->addWidget(sigueArt);
    connect(buscaArt, &QToolButton::clicked, this, &VentanaMovimien::abra_lista_articulos);
    connect(sigueArt, &QPushButton::clicked, this, [this] {
        if (edite_linea(m_panelNiif)) m_core->lineas(m_panelNiif).setValue(QStringLiteral("ARTI_COD"), m_artCodigo->text());
        m_panelArt->hide();
        grilla(m_panelNiif)->setFocus();
        refresque();
    });

    m_panelCart = new QGroupBox(QStringLiteral("Documento cartera "));
    m_panelCart->setObjectName(QStringLiteral("panelCartera"));
    m_cartTipo = new QComboBox;
    m_cartTipo->setObjectName(QStringLiteral("tipoCartera"));
    m_cartTipoApl = new QComboBox;
    m_cartTipoApl->setObjectName(QStringLiteral("tipoAplica"));
    for (QComboBox *c : {m_cartTipo, m_cartTipoApl}) {
        // The first item is blank and without data, so choosing it empties the field;
        // ponga_cartera() stores it as null.
        c->addItem(QString(), QVariant());
        for (const auto &t : m_core->tipos_cartera) c->addItem(t.second, t.first);
    }
    m_cartNumero = caja(10);
    m_cartNumero->setObjectName(QStringLiteral("numeroCartera"));
    m_cartAplica = caja(10);
    m_cartAplica->setObjectName(QStringLiteral("numeroAplica"));
    m_cartVence = new QDateEdit;
    m_cartVence->setObjectName(QStringLiteral("vence"));
    m_cartVence->setCalendarPopup(true);
    m_cartVence->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    auto *sigueCart = new QPushButton(QStringLiteral("Continuar"));
    sigueCart->setObjectName(QStringLiteral("continuarCartera"));
    auto *lc = new QGridLayout(m_panelCart);
    lc->addWidget(new QLabel(QStringLiteral("Tipo:")), 0, 0);
    lc->addWidget(m_cartTipo, 0, 1);
    lc->addWidget(new QLabel(QStringLiteral("Número:")), 0, 2);
    lc->addWidget(m_cartNumero, 0, 3);
    lc->addWidget(new QLabel(QStringLiteral("Vence:")), 0, 4);
    lc->addWidget(m_cartVence, 0, 5);
    lc->addWidget(new QLabel(QStringLiteral("Aplica a:")), 1, 0);
    lc->addWidget(m_cartTipoApl, 1, 1);
    lc->addWidget(m_cartAplica, 1, 3);
    lc->addWidget(sigueCart, 1, 5);
    lc->setColumnStretch(1, 1);
    connect(m_cartTipo, &QComboBox::activated, this, [this] { ponga_cartera(QStringLiteral("CODE_TIPONUE"), m_cartTipo->currentData()); });
    connect(m_cartTipoApl, &QComboBox::activated, this,
            [this] { ponga_cartera(QStringLiteral("CODE_TIPOAPL"), m_cartTipoApl->currentData()); });
    connect(m_cartNumero, &QLineEdit::editingFinished, this,
            [this] { ponga_cartera(QStringLiteral("CNDE_DOCNUMERO"), m_cartNumero->text().trimmed()); });
    connect(m_cartAplica, &QLineEdit::editingFinished, this,
            [this] { ponga_cartera(QStringLiteral("CNDE_DOCAPLICA"), m_cartAplica->text().trimmed()); });
    // dateChanged is also sent when the code sets the date. Only a change made with the focus in
    // the box or through its calendar is stored here; muestre_panel() stores its own date itself.
    connect(m_cartVence, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        if (m_cartVence->hasFocus() || m_cartVence->calendarWidget()->isVisible())
            ponga_cartera(QStringLiteral("DOCO_VENCE"), d.toString(QStringLiteral("yyyyMMdd")));
    });
    connect(sigueCart, &QPushButton::clicked, this, [this] {
        m_panelCart->hide();
        m_gridLocal->setFocus();
    });
    for (QWidget *w : std::initializer_list<QWidget *>{m_cartTipo, m_cartNumero, m_cartVence, m_cartTipoApl, m_cartAplica, sigueCart})
        w->installEventFilter(this);
    m_panelArt->hide();
    m_panelCart->hide();
    // Leaving a panel for another box of this window hides it (a picker window keeps it showing).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *nuevo) {
        // A null widget means that the focus left the application, and one outside this window may
        // be a picker; neither hides a panel.
        if (!nuevo || !isAncestorOf(nuevo)) return;
        for (QGroupBox *p : {m_panelArt, m_panelCart})
            if (p->isVisible() && !p->isAncestorOf(nuevo)) p->hide();
    });
}

// Shows the panel that the account of the line asks for, filled from that line, or hides both. The
// rules hold a single panel kind, so the two are not shown together. It also records which book
// the panel serves.
void VentanaMovimien::muestre_panel(bool niif)
{
    const Tlineascomprobante &r = m_core->reglas(niif);
    const ClientDataSet &ds = m_core->lineas(niif);
    m_panelNiif = niif;
    const bool art = r.panel == Tlineascomprobante::Panel::Articulo || r.panel == Tlineascomprobante::Panel::Activo;
    if (art) {
        m_panelArt->setTitle(r.panel == Tlineascomprobante::Panel::Articulo ? QStringLiteral("Artículo del inventario ")
                                                                            : QStringLiteral("Activo fijo"));
        m_artCodigo->setText(ds.text(QStringLiteral("ARTI_COD")));
        m_artDesc->setText(r.descripcion_articulo);
    }
    m_panelArt->setVisible(art);
    const bool cart = r.panel == Tlineascomprobante::Panel::Cartera;
    if (cart) {
        // findData() gives -1 for a type that is empty or not in the list; the lower limit of 0
        // turns it into the blank item.
        m_cartTipo->setCurrentIndex(std::max(0, m_cartTipo->findData(ds.value(QStringLiteral("CODE_TIPONUE")))));
        m_cartTipoApl->setCurrentIndex(std::max(0, m_cartTipoApl->findData(ds.value(QStringLiteral("CODE_TIPOAPL")))));
        m_cartNumero->setText(ds.text(QStringLiteral("CNDE_DOCNUMERO")));
        m_cartAplica->setText(ds.text(QStringLiteral("CNDE_DOCAPLICA")));
    }
    m_panelCart->setVisible(cart);
    // The focus moves to the panel once the grid has finished moving its cursor.
    if (art || cart)
        QTimer::singleShot(0, this, [this, art] {
            if (art) m_artCodigo->setFocus();
            else {
                // Entering the panel dates the document today.
                m_cartVence->setDate(QDate::currentDate());
                ponga_cartera(QStringLiteral("DOCO_VENCE"), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
                m_cartTipo->setFocus();
            }
        });
}

void VentanaMovimien::abra_lista_articulos()
{
    // An inventory account opens the article list; any other the fixed-asset list.
    if (m_core->reglas(m_panelNiif).panel == Tlineascomprobante::Panel::Articulo) {
        fdm->modo_mantenimiento = false;
        abra_selector(QStringLiteral("Tfarticulos"));
    } else {
        abra_selector(QStringLiteral("Tfactivos"));
    }
}

// A picker opened without waiting: what it hands back is taken as soon as it closes, since the
// area gives this window back without an activation of its own.
void VentanaMovimien::abra_selector(const QString &clase)
{
    // The picker can outlive this window, so the callback holds a guarded pointer that becomes
    // null when the window is deleted, and it also does nothing once the window has begun to
    // close.
    abra(clase, this, hija([self = QPointer<VentanaMovimien>(this)] {
             if (self && !self->m_cerrado && self->m_core) self->tome_entregas();
         }));
}

// A box sends editingFinished as well when its panel is being left, so nothing is written unless
// the panel still shows and the line can be edited. Empty values are stored as null.
void VentanaMovimien::ponga_cartera(const QString &campo, const QVariant &valor)
{
    if (!m_panelCart->isVisible() || !edite_linea(m_panelNiif)) return;
    const bool vacio = !valor.isValid() || valor.isNull() || valor.toString().isEmpty();
    m_core->lineas(m_panelNiif).setValue(campo, vacio ? QVariant() : valor);
}

// Adds one line for each pasted row, with the cells split by tabs and placed from the current
// column onwards. Cells that fall past the last column are ignored: starting at the debit, column
// 9, only three of them fit. Each row is stored before the next one starts, and the first one
// refused ends the paste, while the rows before it remain.
void VentanaMovimien::pegue(bool niif, const QString &texto)
{
    if (libro_cerrado(niif)) return;
    DbGrid *g = static_cast<DbGrid *>(grilla(niif));
    auto *m = static_cast<ModeloLineas *>(g->model());
    // The pending local line is posted (or dropped without an account) before the rows arrive.
    if (!m_core->reglas_local.poste_pendiente()) return;
    if (niif && !m_core->reglas_niif.poste_pendiente()) return;
    // With no current cell the column is -1, and the paste then starts at the account.
    const int desde = std::max(g->currentIndex().column(), 0);
    // Spreadsheets usually end the text with a line break: a single row closed by a carriage
    // return and a line feed splits into that row and an empty one. The return is cut and the
    // empty rows at the end are dropped, so one line is added and not two.
    QStringList filas = texto.split(QLatin1Char('\n'));
    for (QString &f : filas)
        if (f.endsWith(QLatin1Char('\r'))) f.chop(1);
    while (!filas.isEmpty() && filas.last().isEmpty()) filas.removeLast();
    Tlineascomprobante &r = m_core->reglas(niif);
    for (const QString &f : std::as_const(filas)) {
        if (m_core->encabezado.state() != ClientDataSet::Browse) m_core->poste_encabezado();
        if (!r.nueva_linea()) break;
        // The reset makes the new line appear in the model before its row number is asked for.
        m->reset();
        const int fila = m->fila_nueva();
        const QStringList celdas = f.split(QLatin1Char('\t'));
        // Pasted values go in whatever the account closes (third party, project, centre).
        for (int j = 0; j < celdas.size() && desde + j < kCampos.size(); ++j)
            m->setData(m->index(fila, desde + j), celdas[j], Qt::EditRole);
        if (!r.poste_pendiente()) break;
    }
    m->reset();
    refresque();
    m_tabs->setCurrentIndex(0);
    if (m_modLocal->rowCount() > 0) m_gridLocal->setCurrentIndex(m_modLocal->index(0, 0));
}

// Empties the selected cells through the model, as if each had been typed blank. Cells that the
// account closes are skipped, so clearing a mixed selection changes only those the user could have
// edited.
void VentanaMovimien::borre_celdas(bool niif)
{
    if (libro_cerrado(niif)) return;
    DbGrid *g = static_cast<DbGrid *>(grilla(niif));
    for (const QModelIndex &i : g->celdasEditablesSeleccionadas())
        if (!m_core->reglas(niif).columna_solo_lectura(i.column())) g->model()->setData(i, QString(), Qt::EditRole);
    refresque();
}

// A line still being inserted is dropped without a question, since nothing of it is stored yet. A
// stored one is asked for first.
void VentanaMovimien::elimine_linea(bool niif)
{
    ClientDataSet &ds = m_core->lineas(niif);
    if (libro_cerrado(niif)) return;
    auto *m = static_cast<ModeloLineas *>(grilla(niif)->model());
    if (ds.state() == ClientDataSet::Insert) ds.cancel();
    else if (!ds.isEmpty() && dialogs().yesNo(QStringLiteral("¿Borrar el registro?"))) {
        // Changes pending on the line are undone first, so that the removal acts on a dataset at
        // rest.
        if (ds.state() != ClientDataSet::Browse) ds.cancel();
        ds.remove();
    }
    m->reset();
    refresque();
}

// Covers activation as a window of its own; event() covers activation among the main window's
// children. Qt can send these events before monte() has set the core and while the window closes,
// and both cases are left out.
void VentanaMovimien::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && m_core && !m_cerrado) tome_entregas();
}

bool VentanaMovimien::event(QEvent *e)
{
    // Active again among the main window's children (a search its cell opened has closed).
    if (e->type() == QEvent::WindowActivate && m_core && !m_cerrado) tome_entregas();
    return QWidget::event(e);
}

// Esc works in two steps: with the keyboard on a grid whose line is in edit it undoes that line,
// and only otherwise does it close the voucher.
void VentanaMovimien::cancelar()
{
    const bool n = pagina_niif();
    ClientDataSet &ds = m_core->lineas(n);
    // Esc inside a line being typed drops that line only.
    if (grilla(n)->hasFocus() && ds.state() != ClientDataSet::Browse) {
        ds.cancel();
        static_cast<ModeloLineas *>(grilla(n)->model())->reset();
        refresque();
        return;
    }
    // The editor asks only when something changed, the entry window when there are lines; an empty
    // new voucher closes without a question.
    if ((m_editor ? m_core->hay_cambios() : m_core->hay_lineas(false)) &&
        !dialogs().yesNo(QStringLiteral("Desea salir del comprobante y perder los movimientos que no ha grabado?")))
        return;
    m_core->descarte();
    // Set before closing, so that an activation sent while the window goes away no longer collects
    // any choice.
    m_cerrado = true;
    cierre(this);
}

// F2 does not move the focus, so the box being typed has not sent its signal yet. It is sent here
// by hand, and the same handlers as always pass the text to the record.
void VentanaMovimien::pase_encabezado()
{
    // A box still being typed hands its text over before a save.
    if (QWidget *f = focusWidget()) {
        if (auto *e = qobject_cast<QLineEdit *>(f)) emit e->editingFinished();
    }
}

// Sees the events of the grids, the header boxes, two labels and the panels before they do.
// Returning true keeps the widget from handling the event as well, and that is what lets one key
// mean the same across the window.
bool VentanaMovimien::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (o == m_lTercero || o == m_lMandante) {
            // The same picker serves both labels, so the flag tells tome_entregas() which header
            // field receives the NIT. It is written both ways, which also clears a leftover from
            // an earlier choice.
            fdmter->mandante_elegido = o == m_lMandante;
            abra_selector(QStringLiteral("Tfterceros"));
            return true;
        }
        if (o == m_artCodigo) {
            abra_lista_articulos();
            return true;
        }
    }
    if (e->type() == QEvent::FocusIn && (o == m_gridLocal || o == m_gridNiif)) m_focoGrilla = true;
    if (e->type() == QEvent::FocusIn && (o == m_gridLocal || o == m_gridNiif) && !m_editor &&
        m_core->encabezado.state() != ClientDataSet::Browse)
        m_core->poste_encabezado();
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        const bool grid = o == m_gridLocal || o == m_gridNiif;
        // A NIT typed on the line of an account without third party is not taken in silence.
        if (grid && !k->text().isEmpty() && k->text().at(0).isPrint() && !(k->modifiers() & ~Qt::ShiftModifier)) {
            const bool niif = o == m_gridNiif;
            auto *g = static_cast<QTableView *>(o);
            // The message is only for a column closed by the account. In a closed book the key
            // goes on its way and the cell simply does not open.
            if (g->currentIndex().column() == 1 && !libro_cerrado(niif) && m_core->reglas(niif).columna_solo_lectura(1)) {
                dialogs().info(QStringLiteral("La cuenta ") + m_core->lineas(niif).text(QStringLiteral("CUEN_COD")) +
                               QStringLiteral(" no maneja terceros."));
                return true;
            }
        }
        if (sin_modificadores(k->modifiers())) {
            // Without this a grid would use some of these keys itself: F2, for one, opens the cell
            // editor in an item view, while here it has to save the voucher.
            switch (k->key()) {
            case Qt::Key_F2: case Qt::Key_F3: case Qt::Key_F5: case Qt::Key_F6: case Qt::Key_F7: case Qt::Key_F8:
            case Qt::Key_F9: case Qt::Key_F11: case Qt::Key_F12: case Qt::Key_Escape:
                keyPressEvent(k);
                return true;
            case Qt::Key_Insert:
                if (grid) {
                    nueva_linea();
                    return true;
                }
                break;
            case Qt::Key_Down:
                if (grid) {
                    auto *g = static_cast<QTableView *>(o);
                    // Down on the last row, or in an empty grid, starts a new line; on the other
                    // rows it only moves the cursor.
                    if (g->model()->rowCount() == 0 || g->currentIndex().row() == g->model()->rowCount() - 1) {
                        nueva_linea();
                        return true;
                    }
                }
                break;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // Enter walks from one header box to the next. In a grid it is left to the view.
                if (!grid) {
                    focusNextChild();
                    return true;
                }
                break;
            default: break;
            }
        } else if (k->modifiers() == Qt::AltModifier && (k->key() == Qt::Key_Left || k->key() == Qt::Key_Right)) {
            // Goes to the keyPressEvent() of the derived class: the entry window changes the
            // period with Alt and the arrows, so they must not move a text cursor or a cell.
            keyPressEvent(k);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// Keys common to both windows. Tfmovimien looks at its own first and passes the rest here, so a
// key it takes, such as F11, does not reach this switch from there.
void VentanaMovimien::keyPressEvent(QKeyEvent *e)
{
    if (!sin_modificadores(e->modifiers())) return QWidget::keyPressEvent(e);
    switch (e->key()) {
    // The header text is handed over before saving, and a disabled save button disables the key
    // too.
    case Qt::Key_F2: pase_encabezado(); if (m_grabar->isEnabled()) grabe(); return;
    case Qt::Key_F5: sugiera_db_cr(); return;
    case Qt::Key_F6: abra_selector(QStringLiteral("Tfterceros")); return;
    case Qt::Key_F7: abra_selector(QStringLiteral("Tfcentros")); return;
    case Qt::Key_F9: abra_selector(pagina_niif() && !m_editor ? QStringLiteral("Tfcuentasniif") : QStringLiteral("Tfcuentas")); return;
    case Qt::Key_Escape: cancelar(); return;
    case Qt::Key_F11:
    case Qt::Key_F12:
        // The editor hides and shows the local "Desc." column.
        if (m_editor) m_gridLocal->setColumnHidden(11, e->key() == Qt::Key_F11);
        return;
    default: QWidget::keyPressEvent(e);
    }
}

// ---- voucher entry ---------------------------------------------------------------------------------

Tfmovimien::Tfmovimien(QWidget *parent) : VentanaMovimien(false, parent), core(this)
{
    setObjectName(QStringLiteral("Tfmovimien"));
    setWindowTitle(QStringLiteral("Comprobantes contables"));
    monte(&core);
    m_info->hide();
    // A voucher left pending is taken up again if the core finds one; otherwise a new one is
    // started.
    if (!core.recupere()) core.nuevo();
    m_tabs->setCurrentIndex(core.inicia_en_niif ? 1 : 0);
    // Brings the accepted page in line with the one shown, so the next tab change is compared with
    // the right one.
    m_pagina = m_tabs->currentIndex();
    muestre();
    if (!fdm->valide_acceso(QStringLiteral("CONTABILIDAD"), 30)) {
        dialogs().info(Tcomprobante::acceso_negado());
        m_cerrado = true;
        // The window is still being built and its opener has not received it yet, so the closing
        // waits for the event loop. Setting m_cerrado already stops the window from taking choices
        // in the meantime.
        QTimer::singleShot(0, this, [this] { cierre(this); });
    }
}

void Tfmovimien::periodo_anterior()
{
    core.periodo_anterior();
    // The day is handed over again because the month under it changed: a 31 has no place in April.
    core.salga_dia(core.dia);
    muestre();
}

void Tfmovimien::periodo_siguiente()
{
    core.periodo_siguiente();
    core.salga_dia(core.dia);
    muestre();
}

// After a failed save the screen is filled again from the record and the voucher stays open. After
// a good one the voucher goes to the print window and the form starts a new one, with the keyboard
// in the concept box.
bool Tfmovimien::grabe()
{
    if (!core.grabar()) {
        muestre();
        return false;
    }
    fdmcnt->comprobante_editar = QString::number(core.id());
    abra(QStringLiteral("Tfimprcomproba"), this, modal());
    // Cleared once the print window closes. If it stayed set, the number box would take it as a
    // voucher to consult and open the editor.
    fdmcnt->comprobante_editar.clear();
    core.nuevo();
    muestre();
    m_concepto->setFocus();
    return true;
}

bool Tfmovimien::cambio_pagina(bool hacia_niif)
{
    // The header is stored before the core decides on the page change, so the change starts from
    // what was typed.
    if (core.encabezado.state() != ClientDataSet::Browse) core.poste_encabezado();
    return core.cambio_pagina(hacia_niif);
}

void Tfmovimien::tome_plantilla(const QString &id)
{
    core.cargue_plantilla(id);
}

void Tfmovimien::keyPressEvent(QKeyEvent *e)
{
    // These combinations are tested first because the base method passes every modified key
    // straight to QWidget.
    if (e->modifiers() == Qt::AltModifier && e->key() == Qt::Key_Left) return periodo_anterior();
    if (e->modifiers() == Qt::AltModifier && e->key() == Qt::Key_Right) return periodo_siguiente();
    if (sin_modificadores(e->modifiers()) && e->key() == Qt::Key_F11) return plantilla();
    if (sin_modificadores(e->modifiers()) && e->key() == Qt::Key_F8) {
        // The ledger opens on the account of the current local line, even while the NIIF page is
        // showing.
        fdmcnt->cuenta_consulta = core.local.text(QStringLiteral("CUEN_COD"));
        abra(QStringLiteral("Tfauxiliar"), this);
        return;
    }
    VentanaMovimien::keyPressEvent(e);
}

// ---- voucher editor --------------------------------------------------------------------------------

Tfedtmovimien::Tfedtmovimien(QWidget *parent) : VentanaMovimien(true, parent), core(this)
{
    setObjectName(QStringLiteral("Tfedtmovimien"));
    setWindowTitle(QStringLiteral("Editar comprobantes contables"));
    monte(&core);
    // The type, the day and the period of an existing voucher are fixed; the prefix and the number
    // are locked in muestre().
    m_tipo->setEnabled(false);
    m_dia->setEnabled(false);
    m_periodo->setEnabled(false);
    abierta = core.abra_editar();
    // When the voucher cannot be opened the rest of the setup is skipped, and the closing waits
    // until the constructor has finished and the opener has the window.
    if (!abierta) {
        m_cerrado = true;
        QTimer::singleShot(0, this, [this] { cierre(this); });
        return;
    }
    m_info->setText(core.informacion);
    m_audLocal->setText(core.auditoria_local);
    m_audNiif->setText(core.auditoria_niif);
    m_grabar->setEnabled(core.puede_grabar);
    m_tabs->setCurrentIndex(core.inicia_en_niif ? 1 : 0);
    m_pagina = m_tabs->currentIndex();
    aplique_bloqueo();
    muestre();
}

// Puts on screen what the core allows now: whether F2 saves or only prints, and whether typing
// opens cells in each grid. It runs again after a page change and after a failed save, since the
// permissions may have changed there.
void Tfedtmovimien::aplique_bloqueo()
{
    m_grabar->setText(core.solo_imprime() ? QStringLiteral("F2:Imprime") : QStringLiteral("F2:Grabar"));
    m_gridLocal->setEditTriggers(core.local_cambiable ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked |
                                                            QAbstractItemView::EditKeyPressed
                                                      : QAbstractItemView::NoEditTriggers);
    m_gridNiif->setEditTriggers(core.niif_cambiable ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked |
                                                          QAbstractItemView::EditKeyPressed
                                                    : QAbstractItemView::NoEditTriggers);
}

// The edit triggers stop only the typing in cells. Pasting, clearing, deleting and adding lines do
// not depend on them, so each of those asks here first.
bool Tfedtmovimien::libro_cerrado(bool niif) const
{
    return niif ? !core.niif_cambiable : !core.local_cambiable;
}

bool Tfedtmovimien::grabe()
{
    // A voucher that can only be printed skips the save and goes straight to the print window. In
    // both cases the editor closes afterwards, unlike the entry window, which goes on with a new
    // voucher.
    if (!core.solo_imprime()) {
        if (!core.grabar_editor()) {
            aplique_bloqueo();
            muestre();
            return false;
        }
    }
    fdmcnt->comprobante_editar = QString::number(core.id());
    abra(QStringLiteral("Tfimprcomproba"), this, modal());
    fdmcnt->comprobante_editar.clear();
    m_cerrado = true;
    cierre(this);
    return true;
}

bool Tfedtmovimien::cambio_pagina(bool hacia_niif)
{
    const bool ok = core.cambio_pagina_editor(hacia_niif);
    // Applied whether the change was accepted or not, because the attempt itself may have altered
    // what can be edited.
    aplique_bloqueo();
    return ok;
}

void Tfedtmovimien::tome_plantilla(const QString &id)
{
    // In the editor a template fills the local book alone, and only while that book is open to
    // changes.
    if (core.local_cambiable) core.cargue_plantilla_local(id);
}

void Tfedtmovimien::borrar()
{
    const Tcomprobante::Borrado r = Tcomprobante::pida_borrar(core.id());
    // The window closes when the voucher no longer exists and also when access is denied; with any
    // other result it stays open with its changes. The pending changes are discarded before
    // closing, with m_cerrado already set.
    if (r == Tcomprobante::Borrado::Borrado || r == Tcomprobante::Borrado::SinAcceso) {
        m_cerrado = true;
        core.descarte();
        cierre(this);
    }
}

void Tfedtmovimien::replicar()
{
    // The popup action is in both grids whatever the state of the NIIF book, so the check is made
    // here.
    if (!core.niif_cambiable) return;
    core.replique_niif();
    muestre();
}
