/*
 * Shows one voucher for review and editing: header boxes above two grids of lines, local and NIIF,
 * one per tab. After construction the caller must call abra, which loads the voucher into core,
 * fills the widgets and connects them. core holds the lines, the current page and the names; the
 * handlers change core and then call refresque, which copies its state to the screen. A line is
 * posted when the cursor leaves its row or the page changes, and grabar saves the whole voucher.
 * Until it is saved, done and closeEvent both ask puede_cerrar before the window may go.
 */
#include "accounting/ui/contabiliza.h"

#include "shell/ui/campocuenta.h"
#include "accounting/contabilizacion.h"
#include "accounting/dmcnt.h"
#include "accounting/ui/activos.h"
#include "platform/clientdataset.h"
#include "platform/modelolineas.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"
#include "parties/dmter.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QDate>
#include <QTimer>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfcontabiliza);

namespace {
// The position in this list is the grid column. The titles below and the widths in abra follow the
// same order, and the handlers turn a column back into its field with it: column 2 is CNDE_PROY,
// shown as "Centro". A field added here needs an entry in all three places.
const QStringList kCampos{QStringLiteral("CNDE_CUENTA"), QStringLiteral("CNDE_TERC"),    QStringLiteral("CNDE_PROY"),
                          QStringLiteral("CNDE_CENTRO"), QStringLiteral("CNDE_CONC"),    QStringLiteral("CNDE_REF"),
                          QStringLiteral("CNDE_CONCOD"), QStringLiteral("CNDE_BASE"),    QStringLiteral("CNDE_PORC"),
                          QStringLiteral("CNDE_DEBITOS"), QStringLiteral("CNDE_CREDITOS")};
const QStringList kTitulos{QStringLiteral("Cuenta"),   QStringLiteral("Tercero"), QStringLiteral("Centro"),
                           QStringLiteral("Subc"),     QStringLiteral("Concepto"), QStringLiteral("Ref."),
                           QStringLiteral("Categoría"), QStringLiteral("Base"),    QStringLiteral("Porc."),
                           QStringLiteral("Débito"),   QStringLiteral("Crédito")};

QString importe(double v)
{
    // The English locale is fixed, so 1234.5 reads 1,234.50 whatever the regional settings of the
    // machine.
    return QLocale(QLocale::English).toString(v, 'f', 2);
}
} // namespace

Tfcontabiliza::Tfcontabiliza(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfcontabiliza"));
    setWindowTitle(QStringLiteral("Contabilización"));
    resize(751, 365);
    m_timer = new QTimer(this);
    m_timer->setInterval(20);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // The automatic confirmation can be switched off between the start of the timer and its
        // tick; the tick then stops the timer without saving.
        if (!core.confirmacion_automatica) {
            m_timer->stop();
            return;
        }
        grabar();
    });

    auto *top = new QGridLayout;
    m_fecha = new QLabel;
    m_comprobante = new QLabel;
    m_numero = new QLabel;
    m_concepto = new QLineEdit;
    m_concepto->setMaxLength(60);
    m_referencia = new QLineEdit;
    m_referencia->setMaxLength(20);
    m_mandante = new QLineEdit;
    m_mandante->setMaxLength(20);
    m_nomMandante = new QLabel;
    top->addWidget(new QLabel(QStringLiteral("Fecha:")), 0, 0);
    top->addWidget(m_fecha, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Comprobante:")), 0, 2);
    top->addWidget(m_comprobante, 0, 3);
    top->addWidget(new QLabel(QStringLiteral("Número:")), 0, 4);
    top->addWidget(m_numero, 0, 5);
    top->addWidget(new QLabel(QStringLiteral("Concepto:")), 1, 0);
    top->addWidget(m_concepto, 1, 1, 1, 3);
    top->addWidget(new QLabel(QStringLiteral("Referencia:")), 1, 4);
    top->addWidget(m_referencia, 1, 5);
    top->addWidget(new QLabel(QStringLiteral("Mandante:")), 2, 0);
    top->addWidget(m_mandante, 2, 1);
    top->addWidget(m_nomMandante, 2, 2, 1, 4);

    m_modLocal = new ModeloLineas(&core.local, this);
    m_modNiif = new ModeloLineas(&core.niif, this);
    m_gridLocal = cree_grilla(m_modLocal);
    m_gridNiif = cree_grilla(m_modNiif);
    m_gridLocal->setObjectName(QStringLiteral("GridLocal"));
    m_gridNiif->setObjectName(QStringLiteral("GridNiif"));
    m_sumLocal = new QLabel;
    m_sumNiif = new QLabel;
    m_tabs = new QTabWidget;
    // The order decides the tab numbers: local is 0 and NIIF is 1. The rest of the class counts on
    // this when it turns core.pagina_niif into a tab index and back.
    for (auto [g, s, t] : {std::tuple{m_gridLocal, m_sumLocal, QStringLiteral("Dec.2649")},
                           std::tuple{m_gridNiif, m_sumNiif, QStringLiteral("NIIF")}}) {
        auto *w = new QWidget;
        auto *l = new QVBoxLayout(w);
        l->setContentsMargins(2, 2, 2, 2);
        l->addWidget(g);
        s->setAlignment(Qt::AlignRight);
        l->addWidget(s);
        m_tabs->addTab(w, t);
    }

    m_nomCuenta = new QLabel;
    m_nomTercero = new QLabel;
    auto *nombres = new QHBoxLayout;
    nombres->addWidget(new QLabel(QStringLiteral("Cuenta:")));
    nombres->addWidget(m_nomCuenta, 1);
    nombres->addWidget(new QLabel(QStringLiteral("Tercero:")));
    nombres->addWidget(m_nomTercero, 1);

    m_activo = new QFrame;
    m_activo->setFrameShape(QFrame::StyledPanel);
    auto *al = new QHBoxLayout(m_activo);
    m_activoCodigo = new QLineEdit;
    m_activoDesc = new QLabel;
    auto *continuar = new QPushButton(QStringLiteral("Continuar"));
    al->addWidget(new QLabel(QStringLiteral("Activo  Código:")));
    al->addWidget(m_activoCodigo);
    // The asset list as a picker: the chosen asset goes on the current line.
    auto *elegir = new QPushButton(QStringLiteral("..."));
    elegir->setObjectName(QStringLiteral("elegirActivo"));
    elegir->setFocusPolicy(Qt::NoFocus);
    al->addWidget(elegir);
    connect(elegir, &QPushButton::clicked, this, [this] {
        const QString cod = Tfactivos::elija(this);
        // Leaving the list without a choice gives an empty code, and the line keeps the asset it
        // had.
        if (cod.isEmpty()) return;
        ClientDataSet &ds = core.lineas();
        // A value can only be set on a line in edit or insert. A line in Browse is put in edit
        // first, and if that is refused nothing is written.
        if (ds.state() == ClientDataSet::Browse && !ds.edit()) return;
        ds.setValue(QStringLiteral("CNDE_ARTICULO"), cod);
        m_activoCodigo->setText(cod);
        m_activoDesc->setText(fdmcnt->desc_activo(cod));
    });
    al->addWidget(new QLabel(QStringLiteral("Descripción:")));
    al->addWidget(m_activoDesc, 1);
    al->addWidget(continuar);
    m_activo->hide();
    // Hides the frame only until the next refresque, which follows core.activo_visible again.
    connect(continuar, &QPushButton::clicked, m_activo, &QWidget::hide);

    auto *botones = new QHBoxLayout;
    auto *bGrabar = new QPushButton(QStringLiteral("F2: Grabar"));
    auto *bPlantilla = new QPushButton(QStringLiteral("F9:Plantilla"));
    auto *bSalir = new QPushButton(QStringLiteral("Esc:Salir"));
    for (QPushButton *b : {bGrabar, bPlantilla, bSalir}) {
        b->setAutoDefault(false);
        // Clicking a button leaves the focus where it was. escape depends on this, since it asks
        // whether the local grid has the focus.
        b->setFocusPolicy(Qt::NoFocus);
        botones->addWidget(b);
    }
    botones->addStretch();
    connect(bGrabar, &QPushButton::clicked, this, [this] { grabar(); });
    connect(bPlantilla, &QPushButton::clicked, this, &Tfcontabiliza::plantilla);
    connect(bSalir, &QPushButton::clicked, this, &Tfcontabiliza::escape);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 6, 6, 6);
    lay->addLayout(top);
    lay->addWidget(m_tabs, 1);
    lay->addLayout(nombres);
    lay->addWidget(m_activo);
    lay->addLayout(botones);

    // Pickers of the lines: the charts, the third parties and the centres, opened modally.
    // Each pick is read when its window closes; a window that leaves nothing gives nothing.
    core.elegir_cuenta = [this](bool niif, const QString &buscar) { return CampoCuenta::elija(this, niif, buscar); };
    core.elegir_centro = [this](QString &proyecto, QString &centro) {
        // Tfcentros reads this flag in its constructor, so it has to be set before the window is
        // opened. The earlier picks are cleared too, so that leaving without a choice is seen as
        // an empty project.
        fdm->seleccion_modal = true;
        fdmcnt->proyecto_elegido.clear();
        fdmcnt->centro_elegido.clear();
        bool ok = false;
        // The callback writes into ok, proyecto and centro by reference, so this call must not
        // return before the window has closed.
        Ventanas::abra(QStringLiteral("Tfcentros"), this, Ventanas::modal([&] {
                           ok = !fdmcnt->proyecto_elegido.isEmpty();
                           proyecto = fdmcnt->proyecto_elegido;
                           centro = fdmcnt->centro_elegido;
                       }));
        // tome_entregas would find these values at the next activation of this window and write
        // them into the line again.
        fdmcnt->proyecto_elegido.clear();
        fdmcnt->centro_elegido.clear();
        fdm->seleccion_modal = false;
        return ok;
    };
    core.elegir_tercero = [this]() {
        // The search of third parties reads its own switch: a modal picker of active ones.
        fdm->modo_seleccion = true;
        QString nit;
        Ventanas::abra(QStringLiteral("Tfterceros"), this,
                       Ventanas::modal([&nit] { nit = fdmter->nit_seleccionado; }));
        // Off again once the window has closed, so a list of third parties opened later does not
        // start as a picker.
        fdm->modo_seleccion = false;
        return nit;
    };

}

// Loads the voucher and prepares the window to be shown. False means there is nothing to show and
// the object is about to be deleted, so the caller must not keep the pointer.
bool Tfcontabiliza::abra(int tipo, int id)
{
    abierta = core.abra(tipo, id);
    if (!abierta) {
        // Nothing to review: the window releases itself without being shown.
        setAttribute(Qt::WA_DeleteOnClose);
        // The deletion waits for the event loop, so the caller still gets its answer from a living
        // object.
        QTimer::singleShot(0, this, &QObject::deleteLater);
        return false;
    }
    m_modLocal->setColumns(kCampos, kTitulos);
    m_modNiif->setColumns(kCampos, kTitulos);
    // Lines already present in the NIIF book keep its tab reachable even when niif_habilitado is
    // off.
    m_tabs->setTabEnabled(1, core.niif_habilitado || !core.niif.isEmpty());
    // The voucher keeps its date as yyyymmdd text; it is shown as the program shows dates.
    const QString fecha = core.encabezado.text(QStringLiteral("CNTB_FECHA")).trimmed();
    // 20240315 is shown as 2024/03/15. A text that is no valid date, such as 20241340, is shown
    // just as it is stored.
    const QDate dia = QDate::fromString(fecha, QStringLiteral("yyyyMMdd"));
    m_fecha->setText(dia.isValid() ? dia.toString(QStringLiteral("yyyy/MM/dd")) : fecha);
    m_comprobante->setText(core.encabezado.text(QStringLiteral("CNTB_TIPOCOMP")) + QStringLiteral("  ") +
                           core.encabezado.text(QStringLiteral("CNTB_PREFCNT")));
    m_numero->setText(core.encabezado.text(QStringLiteral("CNTB_NUMERO")));
    m_concepto->setText(core.encabezado.text(QStringLiteral("CNTB_CONCEPTO")));
    m_referencia->setText(core.encabezado.text(QStringLiteral("CNTB_REF")));
    m_mandante->setText(core.encabezado.text(QStringLiteral("CNTB_MANDANTE")));
    m_nomMandante->setText(core.nombre_mandante);
    // Ties one header box to its field. Unchanged text is ignored, so merely passing through the
    // box does not put the header in edit.
    auto cabecera = [this](const QString &campo, QLineEdit *e) {
        connect(e, &QLineEdit::editingFinished, this, [this, campo, e] {
            if (core.encabezado.text(campo) == e->text()) return;
            if (core.encabezado.state() == ClientDataSet::Browse) core.encabezado.edit();
            core.encabezado.setValue(campo, e->text());
        });
    };
    cabecera(QStringLiteral("CNTB_CONCEPTO"), m_concepto);
    cabecera(QStringLiteral("CNTB_REF"), m_referencia);
    connect(m_mandante, &QLineEdit::editingFinished, this, [this] {
        QString nit = m_mandante->text();
        // A leading question mark asks for the picker. Leaving the picker without a choice gives
        // an empty number, which empties the box and then the field.
        if (nit.startsWith(QLatin1Char('?'))) {
            nit = core.elegir_tercero ? core.elegir_tercero() : QString();
            m_mandante->setText(nit);
        }
        if (core.encabezado.text(QStringLiteral("CNTB_MANDANTE")) != nit) {
            if (core.encabezado.state() == ClientDataSet::Browse) core.encabezado.edit();
            core.encabezado.setValue(QStringLiteral("CNTB_MANDANTE"), nit);
        }
        // The name is looked up again each time, so the label always belongs to the number in the
        // box. An empty number gives no warning.
        core.nombre_mandante = Tcontabiliza::nombre_tercero_de(nit);
        m_nomMandante->setText(core.nombre_mandante);
        if (!nit.isEmpty() && core.nombre_mandante.isEmpty())
            dialogs().warning(QStringLiteral("Tercero Inactivo o no encontrado."));
    });
    // Widths in characters, so account codes, NITs, concepts and amounts show whole.
    const int caracteres[] = {12, 14, 6, 6, 32, 10, 9, 13, 6, 15, 15};
    const int digito = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    int total = 0;
    for (QTableView *g : {m_gridLocal, m_gridNiif})
        for (int c = 0; c < 11; ++c) g->setColumnWidth(c, caracteres[c] * digito + 12);
    for (int c = 0; c < 11; ++c) total += caracteres[c] * digito + 12;
    // With digits 7 pixels wide, the 138 characters and a 12-pixel margin in each of 11 columns
    // make 138 * 7 + 11 * 12 = 1098, so the window becomes at least 1138 wide. A window that is
    // already larger is not shrunk.
    resize(std::max(width(), total + 40), std::max(height(), 440));
    // Done before currentChanged is connected, so showing the page that core starts on does not
    // run pagina_cambiada.
    m_tabs->setCurrentIndex(core.pagina_niif ? 1 : 0);
    connect(m_tabs, &QTabWidget::currentChanged, this, &Tfcontabiliza::pagina_cambiada);
    refresque();
    return true;
}

// Builds one of the two grids with the same behaviour. The handlers ask core.lineas for the data
// set in use and do not keep one per grid, so they work on the current page.
QTableView *Tfcontabiliza::cree_grilla(ModeloLineas *modelo)
{
    auto *g = new QTableView;
    g->setModel(modelo);
    g->setSelectionBehavior(QAbstractItemView::SelectItems);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    // Double click is left out of the edit triggers because it opens the pickers, in the handler
    // below.
    g->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    g->installEventFilter(this);
    g->verticalHeader()->setDefaultSectionSize(20);
    g->verticalHeader()->hide();
    g->setAlternatingRowColors(true);
    // The screen is refreshed after a refusal too, since core may have changed names or totals
    // while checking the line.
    modelo->poste = [this] {
        const bool ok = core.poste_linea();
        refresque();
        return ok;
    };
    // The selection model only exists once setModel has run, and another setModel would replace it
    // and lose this connection.
    connect(g->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, g](const QModelIndex &a, const QModelIndex &b) { fila_cambiada(g, a, b); });
    connect(modelo, &QAbstractItemModel::dataChanged, this, [this] { refresque(); });
    connect(g, &QTableView::doubleClicked, this, [this, g, modelo](const QModelIndex &ix) {
        ClientDataSet &ds = core.lineas();
        // A line still in edit is another one than the clicked one only when leaving it was
        // refused: the edited line stays as it is and nothing is picked.
        if (ds.state() != ClientDataSet::Browse) {
            // A line being inserted has no record number yet, so its row comes from the model.
            const int editada = ds.state() == ClientDataSet::Insert ? modelo->fila_nueva() : ds.recNo();
            if (ix.row() != editada) return;
        }
        // With no lines a new one is begun; in Browse the clicked row becomes the record in edit.
        // A line already in edit is the clicked one, by the test above, and needs neither.
        if (ds.isEmpty() && ds.state() != ClientDataSet::Insert) {
            core.nueva_linea();
            modelo->reset();
        } else if (ds.state() == ClientDataSet::Browse) {
            ds.setRecNo(ix.row());
            ds.edit();
        }
        // A question mark in a field asks for its picker. Account and third party keep their text
        // behind it, so 1105 becomes ?1105; project and centre are picked together and both get
        // the bare mark.
        const QString campo = kCampos.value(ix.column());
        if (campo == QLatin1String("CNDE_CUENTA") || campo == QLatin1String("CNDE_TERC"))
            ds.setValue(campo, QLatin1Char('?') + ds.text(campo));
        else if (campo == QLatin1String("CNDE_PROY") || campo == QLatin1String("CNDE_CENTRO")) {
            ds.setValue(QStringLiteral("CNDE_PROY"), QStringLiteral("?"));
            ds.setValue(QStringLiteral("CNDE_CENTRO"), QStringLiteral("?"));
        }
        refresque();
    });
    return g;
}

// Follows the cursor of a grid. The column left is checked first, then the line left is posted,
// and last the data set moves to the new row.
void Tfcontabiliza::fila_cambiada(QTableView *g, const QModelIndex &actual, const QModelIndex &anterior)
{
    // Runs before any move of the data set, while core still stands on the line being left.
    if (anterior.isValid() && anterior.column() != actual.column())
        core.salga_columna(kCampos.value(anterior.column()));
    ClientDataSet &ds = core.lineas();
    auto *m = static_cast<ModeloLineas *>(g->model());
    // A line being inserted is not counted among the records: with 3 records in rows 0 to 2 it
    // stands in row 3.
    const int fila = ds.state() == ClientDataSet::Insert ? ds.recordCount() : ds.recNo();
    // Only leaving the line in edit posts it: the cursor brought back to a refused line comes
    // from another one and must not refuse it again.
    if (anterior.isValid() && actual.row() != anterior.row() && ds.state() != ClientDataSet::Browse &&
        anterior.row() == fila) {
        // A refused line gets the cursor back in the column it was left from. This waits for the
        // event loop because the view is still in the middle of its own move; with g as context,
        // the call is dropped if the grid is gone by then.
        if (!core.poste_linea()) {
            QTimer::singleShot(0, g, [g, m, fila, anterior] { g->setCurrentIndex(m->index(fila, anterior.column())); });
            return;
        }
        // The view keeps its indexes, so a double click that began this move still reaches the
        // clicked line.
        m->refresque();
        // Posting can change the number of rows, so the target is held to the last one: with 4
        // rows left, a move to row 4 ends in row 3. The data set is no longer in edit here, so the
        // nested call does not post again.
        g->setCurrentIndex(m->index(std::min(actual.row(), m->rowCount() - 1), actual.column()));
    }
    // A row past the last record belongs to a line that is not stored yet, so the data set is not
    // moved there.
    if (actual.isValid() && actual.row() < ds.recordCount() && ds.state() == ClientDataSet::Browse) {
        ds.setRecNo(actual.row());
    }
    refresque();
}

void Tfcontabiliza::pagina_cambiada(int index)
{
    // The tab has already changed when this runs, but core is still on the old page, so these are
    // the lines being left.
    ClientDataSet &antes = core.lineas();
    if (antes.state() != ClientDataSet::Browse && !core.poste_linea()) {
        // Without the blocker, putting the tab back would call this slot again and post the
        // refused line a second time.
        QSignalBlocker b(m_tabs);
        m_tabs->setCurrentIndex(core.pagina_niif ? 1 : 0);
        return;
    }
    core.muestre_pagina(index == 1);
    refresque();
}

QString Tfcontabiliza::sumas_texto(bool niif) const
{
    double db = 0, cr = 0;
    core.sumas(niif, db, cr);
    return QStringLiteral("Débitos: %1   Créditos: %2").arg(importe(db), importe(cr));
}

// Copies one way, from core to the totals, names, asset frame and tab. It fills neither the header
// boxes nor the grids, so a caller that changes those has to update them itself.
void Tfcontabiliza::refresque()
{
    m_sumLocal->setText(sumas_texto(false));
    m_sumNiif->setText(sumas_texto(true));
    m_nomCuenta->setText(core.nombre_cuenta);
    m_nomTercero->setText(core.nombre_tercero);
    m_activo->setVisible(core.activo_visible);
    if (core.activo_visible) {
        const QString cod = core.lineas().text(QStringLiteral("CNDE_ARTICULO"));
        m_activoCodigo->setText(cod);
        m_activoDesc->setText(fdmcnt->desc_activo(cod));
    }
    // core can change page on its own, and the tab then follows. The signals are blocked because
    // pagina_cambiada would take it for a click by the user.
    if (m_tabs->currentIndex() != (core.pagina_niif ? 1 : 0)) {
        QSignalBlocker b(m_tabs);
        m_tabs->setCurrentIndex(core.pagina_niif ? 1 : 0);
    }
}

void Tfcontabiliza::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A show event can come again later in the life of the window; the first focus, the first row
    // and the timer belong to the first one only.
    if (m_primera) {
        m_primera = false;
        refresque();
        grilla(core.pagina_niif)->setFocus();
        if (core.lineas().recordCount() > 0) grilla(core.pagina_niif)->setCurrentIndex(grilla(core.pagina_niif)->model()->index(0, 0));
        // Started only now, so an automatic save runs on a window that is already shown and
        // filled.
        if (!fdm->mostrar_contabilizacion && core.confirmacion_automatica) m_timer->start();
    }
}

void Tfcontabiliza::changeEvent(QEvent *e)
{
    QDialog::changeEvent(e);
    // An activation that comes before the first show has finished its set-up is passed over.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !m_primera) tome_entregas();
}

void Tfcontabiliza::tome_entregas()
{
    // Values handed back by windows opened without waiting (new account, new centre).
    ClientDataSet &ds = core.lineas();
    const bool hay = !fdmcnt->cuenta_elegida.isEmpty() || !fdmcnt->proyecto_elegido.isEmpty();
    if (!hay) return;
    // A current line that already has an account is put in edit and receives the new value. With
    // no lines, or with a current line lacking its account, a new line is begun. A line already in
    // edit or insert is used as it is.
    if (ds.state() == ClientDataSet::Browse) {
        if (ds.isEmpty() || ds.text(QStringLiteral("CNDE_CUENTA")).isEmpty()) core.nueva_linea();
        else ds.edit();
    }
    if (!fdmcnt->cuenta_elegida.isEmpty()) {
        ds.setValue(QStringLiteral("CNDE_CUENTA"), fdmcnt->cuenta_elegida);
        // Cleared once used, or the next activation would enter the same account again.
        fdmcnt->cuenta_elegida.clear();
    }
    if (!fdmcnt->proyecto_elegido.isEmpty()) {
        ds.setValue(QStringLiteral("CNDE_PROY"), fdmcnt->proyecto_elegido);
        ds.setValue(QStringLiteral("CNDE_CENTRO"), fdmcnt->centro_elegido);
        fdmcnt->proyecto_elegido.clear();
        fdmcnt->centro_elegido.clear();
    }
    // The values went straight into the data set, so the grid has to be told to read it again.
    static_cast<ModeloLineas *>(grilla(core.pagina_niif)->model())->reset();
    refresque();
}

void Tfcontabiliza::sugiera_db_cr()
{
    core.sugiera_db_cr();
    static_cast<ModeloLineas *>(grilla(core.pagina_niif)->model())->reset();
    refresque();
}

// Saves the voucher and closes the window on success. On a refusal it stays open with the focus in
// the current grid. The button, F2 and the timer all come here.
bool Tfcontabiliza::grabar()
{
    // The header boxes hand over what was typed in them.
    for (auto [campo, e] : {std::pair{QStringLiteral("CNTB_CONCEPTO"), m_concepto},
                            std::pair{QStringLiteral("CNTB_REF"), m_referencia}}) {
        // The buttons take no focus and F2 does not move it, so editingFinished may not have come
        // yet for the box being typed in.
        if (core.encabezado.text(campo) != e->text()) {
            if (core.encabezado.state() == ClientDataSet::Browse) core.encabezado.edit();
            core.encabezado.setValue(campo, e->text());
        }
    }
    const bool ok = core.grabar();
    // Both models are reset whatever the answer, because core.grabar works on the data sets behind
    // them.
    m_modLocal->reset();
    m_modNiif->reset();
    refresque();
    if (!ok) {
        // Without this, an automatic confirmation that was refused would be tried again 20 ms
        // later, over and over.
        m_timer->stop();
        grilla(core.pagina_niif)->setFocus();
        return false;
    }
    m_timer->stop();
    // Must be set before accept, which ends in done: there an unsaved voucher goes through
    // puede_cerrar and leaves as Rejected.
    m_grabado = true;
    accept();
    return true;
}

void Tfcontabiliza::plantilla()
{
    // Cleared so that leaving the search without a choice is not taken for an earlier pick.
    fdmcnt->plantilla_elegida.clear();
    const QString tipo = core.encabezado.text(QStringLiteral("CNTB_TIPOCOMP"));
    Ventanas::Apertura a = Ventanas::modal();
    // The search window has already searched once in its constructor with its first type, so the
    // type is set and buscar is run again. Both are reached by name: the property and the slot
    // must keep these names, and the compiler does not check them.
    a.prepare = [tipo](QWidget *d) {
        d->setProperty("tipo", tipo);
        QMetaObject::invokeMethod(d, "buscar");
    };
    Ventanas::abra(QStringLiteral("Tfbuscplantilla"), this, a);
    const QString id = fdmcnt->plantilla_elegida;
    fdmcnt->plantilla_elegida.clear();
    if (id.isEmpty()) return;
    core.cargue_plantilla(id);
    // refresque does not fill the header boxes, so the concept that core now holds is copied here.
    m_concepto->setText(core.encabezado.text(QStringLiteral("CNTB_CONCEPTO")));
    m_modLocal->reset();
    m_modNiif->reset();
    refresque();
}

void Tfcontabiliza::escape()
{
    ClientDataSet &ds = core.lineas();
    // In the local grid the first Escape only cancels the line in edit, and another one is needed
    // to leave. In any other case Escape goes on to the closing rule.
    if (!core.pagina_niif && m_gridLocal->hasFocus() && ds.state() != ClientDataSet::Browse) {
        ds.cancel();
        m_modLocal->reset();
        refresque();
        return;
    }
    if (core.cerrar_sin_grabar) {
        // Ends in done, where puede_cerrar asks about unsaved changes.
        reject();
        return;
    }
    dialogs().info(QStringLiteral("Es necesario grabar el comprobante para poder cerrar"));
}

// Decides whether the window may close. A saved voucher always may; an unsaved one only when core
// allows it, and then the user confirms the loss of any changes.
bool Tfcontabiliza::puede_cerrar()
{
    if (m_grabado) return true;
    if (!core.cerrar_sin_grabar) {
        dialogs().info(QStringLiteral("Es necesario grabar el comprobante para poder cerrar"));
        return false;
    }
    // Closing the window from its frame asks twice, since closeEvent calls this and
    // QDialog::closeEvent then leads to done, which calls it again. m_descartado keeps the
    // question and the discard to one time.
    if (core.hay_cambios() && !m_descartado) {
        if (!dialogs().yesNo(QStringLiteral("Desea salir del comprobante y perder los movimientos que no ha grabado?")))
            return false;
        m_descartado = true;
        core.descarte();
    }
    return true;
}

void Tfcontabiliza::done(int r)
{
    // Accepted only stands for a saved voucher. Any other ending has to pass puede_cerrar and is
    // turned into Rejected.
    if (r != QDialog::Accepted || !m_grabado) {
        if (!puede_cerrar()) return;
        r = QDialog::Rejected;
    }
    // A tick still to come must not save a voucher whose window has been closed.
    m_timer->stop();
    QDialog::done(r);
}

void Tfcontabiliza::closeEvent(QCloseEvent *e)
{
    if (!m_grabado && !puede_cerrar()) {
        // An ignored close event leaves the window open.
        e->ignore();
        return;
    }
    m_timer->stop();
    QDialog::closeEvent(e);
}

bool Tfcontabiliza::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && (o == m_gridLocal || o == m_gridNiif)) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Combinations with Alt, Ctrl or Shift stay with the grid.
        if (!(k->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier))) {
            switch (k->key()) {
            case Qt::Key_F2:
            case Qt::Key_F5:
            case Qt::Key_F9:
            case Qt::Key_Escape:
            case Qt::Key_Insert:
                // The dialog has to get these keys before the table, which would use some of them
                // itself, such as F2 to open an editor.
                keyPressEvent(k);
                return true;
            case Qt::Key_Down: {
                // Down on the last line starts a new one.
                auto *g = static_cast<QTableView *>(o);
                if (g->currentIndex().row() == g->model()->rowCount() - 1 ||
                    g->model()->rowCount() == 0) {
                    // A made-up Insert key reuses that branch of keyPressEvent, so both keys start
                    // a line in the same way. It is handled at once, so a local event object is
                    // enough.
                    QKeyEvent ins(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
                    keyPressEvent(&ins);
                    return true;
                }
                break;
            }
            default: break;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

void Tfcontabiliza::keyPressEvent(QKeyEvent *e)
{
    if (e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier)) {
        QDialog::keyPressEvent(e);
        return;
    }
    switch (e->key()) {
    case Qt::Key_F2: grabar(); return;
    case Qt::Key_F5: sugiera_db_cr(); return;
    case Qt::Key_F9: plantilla(); return;
    case Qt::Key_Escape: escape(); return;
    case Qt::Key_Insert: {
        // When core refuses the new line, the grid and its cursor stay as they are.
        if (core.nueva_linea()) {
            auto *g = grilla(core.pagina_niif);
            // The reset makes the new line known to the view, and only then can the cursor go to
            // it, in the last row.
            static_cast<ModeloLineas *>(g->model())->reset();
            g->setCurrentIndex(g->model()->index(g->model()->rowCount() - 1, 0));
            refresque();
        }
        return;
    }
    default: break;
    }
    QDialog::keyPressEvent(e);
}

// The disconnection has to be in this body, because core is destroyed right after it and the child
// widgets later, in the base class. It also cuts the lambdas connected with this dialog as their
// context.
Tfcontabiliza::~Tfcontabiliza()
{
    // The child widgets outlive the rules object: their last signals (focus lost while they are
    // destroyed) must not reach it.
    for (QObject *o : findChildren<QObject *>()) o->disconnect(this);
}
