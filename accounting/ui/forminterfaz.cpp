/*
 * Edits one accounting interface: a header, two pages of four rows that pair a mode with an
 * account, and a grid of extra accounts. The datasets live in core; cargue copies them into the
 * widgets, and the widgets' signals bring the user's changes back through asigne, which does not
 * post them. Saving is left to grabar, which closes the window when core accepts. Since filling
 * the widgets can fire the same signals as the user, m_cargando blocks asigne while cargue runs.
 * The constructor builds the widgets, opens the data, fills the form and connects the header
 * fields last.
 */
#include "accounting/ui/forminterfaz.h"

#include "shell/ui/campocuenta.h"
#include "shell/ui/catalogos.h"
#include "shell/ui/comunes.h"
#include "shell/ui/navegador.h"
#include "platform/dbgrid.h"
#include "platform/datasetmodel.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Describes one mode-and-account row. The letters of modos are the choices of the row's combo, one
// item per character, so a mode is added or removed by editing that string.
struct DefFila
{
    const char *titulo, *modo, *cuenta, *modos;
};
// The position here is both the grid row and the second index of m_filas. The field names serve
// the local and the NIIF page alike, because ds() picks the dataset they are looked up in.
const DefFila kFilas[4] = {{"Inventario", "ININ_BASE", "ININ_CTABASE", "ATKN"},
                           {"I.V.A.", "ININ_IVAV", "ININ_CTAIVA", "AKN"},
                           {"Impoconsumo", "ININ_CONSUMO", "ININ_CTACONSUMO", "AKN"},
                           {"Total", "ININ_TOTAL", "ININ_CTACIERRE", "TKN"}};
} // namespace

Tfforminterfaz::Tfforminterfaz(bool nueva, QWidget *parent) : QWidget(parent), core(this), es_nueva(nueva)
{
    resize(571, nueva ? 378 : 400);
    // Opens at its own size, centred in the main window.
    setProperty("tamano_fijo", true);
    m_documento = new QComboBox;
    // The code travels as item data: cargue finds the item by it and the activated handler hands
    // it to core, so the visible name can change freely.
    for (const auto &d : core.documentos) m_documento->addItem(d.second, d.first);
    m_prefijo = new QComboBox;
    m_nombre = new QLineEdit;
    m_nombre->setMaxLength(60);
    m_comprobante = new QComboBox;
    for (const auto &c : core.comprobantes) m_comprobante->addItem(c.second, c.first);
    m_prefConta = new QComboBox;
    m_centro = new QComboBox;
    // Mode K for the cost centre is offered just when creating. Text and data are the same letter,
    // which lets cargue look up the stored value with findData.
    const QStringList modosCentro = nueva ? QStringList{QStringLiteral("B"), QStringLiteral("P"), QStringLiteral("K")}
                                          : QStringList{QStringLiteral("B"), QStringLiteral("P")};
    for (const QString &c : modosCentro) m_centro->addItem(c, c);
    m_proyecto = new QLineEdit;
    m_proyecto->setMaxLength(4);
    m_codCentro = new QLineEdit;
    m_codCentro->setMaxLength(4);
    m_confirmar = new QCheckBox(QStringLiteral("Ver comprobante en pantalla antes de grabar"));
    m_equivalencia = new QCheckBox(QStringLiteral("Generar  NIIF por equivalencia"));

    auto *cab = new QGridLayout;
    cab->addWidget(new QLabel(QStringLiteral("Documento:")), 0, 0);
    cab->addWidget(m_documento, 0, 1);
    cab->addWidget(new QLabel(QStringLiteral("Prefijo:")), 0, 2);
    cab->addWidget(m_prefijo, 0, 3);
    cab->addWidget(new QLabel(QStringLiteral("Nombre:")), 1, 0);
    cab->addWidget(m_nombre, 1, 1, 1, 3);
    cab->addWidget(new QLabel(QStringLiteral("Comprobante:")), 2, 0);
    cab->addWidget(m_comprobante, 2, 1);
    cab->addWidget(new QLabel(QStringLiteral("Prefijo conta:")), 2, 2);
    cab->addWidget(m_prefConta, 2, 3);
    cab->addWidget(new QLabel(QStringLiteral("C.Costos:")), 3, 0);
    auto *cc = new QHBoxLayout;
    cc->addWidget(m_centro);
    cc->addWidget(new QLabel(QStringLiteral("Proyecto:")));
    cc->addWidget(m_proyecto);
    cc->addWidget(new QLabel(QStringLiteral("Centro:")));
    cc->addWidget(m_codCentro);
    cab->addLayout(cc, 3, 1, 1, 3);
    cab->addWidget(m_confirmar, 4, 0, 1, 2);
    cab->addWidget(m_equivalencia, 4, 2, 1, 2);

    auto *tabs = new QTabWidget;
    // Page 0 is the local book and page 1 the NIIF one. The same numbering lets the bool niif
    // index m_filas directly elsewhere.
    for (int p = 0; p < 2; ++p) {
        auto *w = new QWidget;
        auto *g = new QGridLayout(w);
        for (int f = 0; f < 4; ++f) {
            Fila &fila = m_filas[p][f];
            fila.campoModo = QLatin1String(kFilas[f].modo);
            fila.campoCuenta = QLatin1String(kFilas[f].cuenta);
            fila.modo = new QComboBox;
            // Walks the string up to its terminating zero: "ATKN" gives the items A, T, K and N at
            // indexes 0 to 3. Index 0 matters, since cargue falls back to it for a mode the row
            // does not offer.
            for (const char *m = kFilas[f].modos; *m; ++m) fila.modo->addItem(QString(QLatin1Char(*m)), QString(QLatin1Char(*m)));
            fila.cuenta = new QLineEdit;
            fila.cuenta->setMaxLength(20);
            g->addWidget(new QLabel(QLatin1String(kFilas[f].titulo)), f, 0);
            g->addWidget(fila.modo, f, 1);
            g->addWidget(fila.cuenta, f, 2);
            const bool niif = p == 1;
            // The activated signal comes from a choice by the user and not from setCurrentIndex,
            // so loading the form does not run modo_dejado. Page and row are captured by value
            // because the loop variables are gone when the signal arrives.
            connect(fila.modo, &QComboBox::activated, this, [this, niif, f] { modo_dejado(niif, f); });
            connect(fila.cuenta, &QLineEdit::editingFinished, this, [this, niif, f] { cuenta_dejada(niif, f); });
            fila.cuenta->installEventFilter(this);
        }
        g->addWidget(new QLabel(QStringLiteral("A: Artículo T:Tercero K:Constante N:No mover")), 4, 0, 1, 3);
        tabs->addTab(w, p == 0 ? QStringLiteral("Colgap-Dec.2649") : QStringLiteral("NIIF"));
    }

    m_model = new DataSetModel(&core.cuentas, this);
    m_model->setEditable(true);
    m_grid = new DbGrid;
    m_grid->setObjectName(QStringLiteral("cuentas"));
    m_grid->setTituloImpresion(QStringLiteral("Cuentas adicionales"));
    m_grid->setModelo(m_model);
    m_casillas = new ModeloGrilla(m_model, this);
    m_casillas->columnas_casilla({QStringLiteral("INIC_DB")}, true);
    m_grid->setVista(m_casillas);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    // A row still being edited is posted first, and if that fails no new one is added. The new row
    // is then posted at once, or cancelled if refused, so no half-inserted record stays behind the
    // grid. The model is reset because the dataset changed without going through it.
    auto alta = [this] {
        if (core.cuentas.state() != ClientDataSet::Browse && !core.cuentas.post()) return;
        if (!core.nueva_cuenta()) return;
        if (!core.cuentas.post()) core.cuentas.cancel();
        m_model->reset();
    };
    // The dataset's cursor need not be on the row selected in the grid, so it is moved there
    // before remove, which acts on the current record. A negative row means that nothing is
    // selected.
    auto borre = [this] {
        const int r = m_grid->filaActual();
        if (r < 0) return;
        core.cuentas.setRecNo(r);
        core.cuentas.remove();
        m_model->reset();
    };
    // The shared navigator under the grid: first, prior, next, last, then insert and delete.
    auto *adic = new QVBoxLayout;
    adic->addWidget(m_grid, 1);
    adic->addLayout(navegador(this, m_grid, {{"+", "insertar", alta}, {"-", "eliminar", borre}}));

    auto *bGrabar = new QPushButton(QStringLiteral("F2: Grabar"));
    auto *bSalir = new QPushButton(QStringLiteral("Esc:Salir"));
    for (QPushButton *b : {bGrabar, bSalir}) b->setFocusPolicy(Qt::NoFocus);
    connect(bGrabar, &QPushButton::clicked, this, &Tfforminterfaz::grabar);
    connect(bSalir, &QPushButton::clicked, this, &Tfforminterfaz::cierre);
    auto *botones = new QHBoxLayout;
    botones->addWidget(bGrabar);
    botones->addWidget(bSalir);
    botones->addStretch();

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addLayout(cab);
    lay->addWidget(tabs);
    lay->addWidget(new QLabel(QStringLiteral("Cuentas adicionales")));
    lay->addLayout(adic, 1);
    lay->addLayout(botones);

    // If the existing interface cannot be opened the constructor ends here: no grid columns, no
    // first load, and the header fields stay unconnected.
    if (nueva) core.abra_nueva();
    else if (!core.abra_existente()) return;
    // The order of these columns counts: the delegate set below goes to column 1, which is
    // INIC_BASE.
    m_model->setColumns({QStringLiteral("INIC_CUENTA"), QStringLiteral("INIC_BASE"), QStringLiteral("INIC_PORC"),
                         QStringLiteral("INIC_VALOR"), QStringLiteral("INIC_DB")},
                        {QStringLiteral("Cuenta"), QStringLiteral("Base"), QStringLiteral("Porc"), QStringLiteral("Valor"),
                         nueva ? QStringLiteral("Db.") : QStringLiteral("Débito")});
    // "Base" is chosen from its four values; numbers are typed in the workstation's separator.
    const QStringList bases{QStringLiteral("Subtotal"), QStringLiteral("IVA"), QStringLiteral("Consumo"), QStringLiteral("Total")};
    // Code and label are the same text, so what the list shows is also what the field stores.
    m_grid->setItemDelegateForColumn(1, new DelegadoCodigos([bases](const QModelIndex &) {
        DelegadoCodigos::Codigos c;
        for (const QString &b : bases) c.append({b, b});
        return c;
    }, false, m_grid));
    editores_por_campo(m_grid, *m_model, core.cuentas);
    cargue();

    // Reloads the whole form, because the list of prefixes depends on the document; cargue
    // rebuilds it from TIDO_COD. The voucher type below does the same for the accounting prefixes
    // through TICO_COD.
    connect(m_documento, &QComboBox::activated, this, [this] {
        core.elija_documento(m_documento->currentData().toInt());
        cargue();
    });
    connect(m_comprobante, &QComboBox::activated, this, [this] {
        core.elija_comprobante(m_comprobante->currentData().toString());
        cargue();
    });
    connect(m_prefijo, &QComboBox::activated, this, [this] { asigne(false, QStringLiteral("PREF_PRE"), m_prefijo->currentText()); });
    connect(m_prefConta, &QComboBox::activated, this,
            [this] { asigne(false, QStringLiteral("PRCO_PREF"), m_prefConta->currentText()); });
    connect(m_centro, &QComboBox::activated, this,
            [this] { asigne(false, QStringLiteral("ININ_CENTRO"), m_centro->currentData()); });
    // The textEdited signal reports typing and stays silent on setText, so cargue can fill these
    // fields without triggering a write.
    connect(m_nombre, &QLineEdit::textEdited, this, [this] { asigne(false, QStringLiteral("ININ_NOMBRE"), m_nombre->text()); });
    connect(m_proyecto, &QLineEdit::textEdited, this,
            [this] { asigne(false, QStringLiteral("ININ_CODPROY"), m_proyecto->text()); });
    connect(m_codCentro, &QLineEdit::textEdited, this,
            [this] { asigne(false, QStringLiteral("ININ_CODCENT"), m_codCentro->text()); });
    // Unlike activated and textEdited, toggled also fires on setChecked. Without the m_cargando
    // guard in asigne, loading a record would put it into edit state by itself.
    connect(m_confirmar, &QCheckBox::toggled, this, [this](bool on) {
        asigne(false, QStringLiteral("ININ_CONFIRMAR"), on ? QStringLiteral("S") : QStringLiteral("N"));
    });
    connect(m_equivalencia, &QCheckBox::toggled, this, [this](bool on) {
        asigne(false, QStringLiteral("ININ_EQUIVALENCIA"), on ? QStringLiteral("S") : QStringLiteral("N"));
    });
}

// Chooses the dataset behind a page; both hold the same row fields under the same names.
ClientDataSet &Tfforminterfaz::ds(bool niif)
{
    return niif ? core.niif : core.encabezado;
}

// The one way from a widget into the header and NIIF datasets. Nothing is written while cargue
// runs. For the NIIF page asegure_niif comes before the dataset is touched, and edit() is called
// just from Browse, since a record already in insert or edit state takes values as it is. The
// change stays unposted here; grabar starts the save.
void Tfforminterfaz::asigne(bool niif, const QString &campo, const QVariant &v)
{
    if (m_cargando) return;
    if (niif) core.asegure_niif();
    ClientDataSet &d = ds(niif);
    if (d.state() == ClientDataSet::Browse) d.edit();
    d.setValue(campo, v);
}

// Rebuilds the widgets from the datasets, and may be called again at any time after opening. Both
// prefix lists are refilled before their current text is set, because a combo that is not editable
// can select just a text already in its list.
void Tfforminterfaz::cargue()
{
    m_cargando = true;
    ClientDataSet &e = core.encabezado;
    m_documento->setCurrentIndex(m_documento->findData(e.value(QStringLiteral("TIDO_COD")).toInt()));
    m_prefijo->clear();
    m_prefijo->addItems(core.prefijos(e.value(QStringLiteral("TIDO_COD")).toInt()));
    m_prefijo->setCurrentText(e.text(QStringLiteral("PREF_PRE")));
    m_comprobante->setCurrentIndex(m_comprobante->findData(e.text(QStringLiteral("TICO_COD"))));
    m_prefConta->clear();
    m_prefConta->addItems(core.prefijos_conta(e.text(QStringLiteral("TICO_COD"))));
    m_prefConta->setCurrentText(e.text(QStringLiteral("PRCO_PREF")));
    m_nombre->setText(e.text(QStringLiteral("ININ_NOMBRE")));
    // An unknown or empty code makes findData return -1, which max turns into the first item, B.
    m_centro->setCurrentIndex(std::max(0, m_centro->findData(e.text(QStringLiteral("ININ_CENTRO")))));
    m_proyecto->setText(e.text(QStringLiteral("ININ_CODPROY")));
    m_codCentro->setText(e.text(QStringLiteral("ININ_CODCENT")));
    m_confirmar->setChecked(e.text(QStringLiteral("ININ_CONFIRMAR")) == QLatin1String("S"));
    m_equivalencia->setChecked(e.text(QStringLiteral("ININ_EQUIVALENCIA")) == QLatin1String("S"));
    for (int p = 0; p < 2; ++p) {
        ClientDataSet &d = ds(p == 1);
        // A record being inserted counts as present whatever isEmpty says. With no record, as for
        // an interface without NIIF data, each row shows N and a blank account; N is in all four
        // mode lists.
        const bool hay = d.state() == ClientDataSet::Insert || !d.isEmpty();
        for (Fila &f : m_filas[p]) {
            const QString m = hay ? d.text(f.campoModo) : QStringLiteral("N");
            // A stored T on the I.V.A. row is not among A, K and N: findData gives -1 and the
            // combo shows A.
            f.modo->setCurrentIndex(std::max(0, f.modo->findData(m)));
            f.cuenta->setText(hay ? d.text(f.campoCuenta) : QString());
            // The edit form enables at open the local accounts in mode 'K'.
            f.cuenta->setEnabled(m == QLatin1String("K"));
        }
    }
    m_model->reset();
    // Released last, after all the widgets are filled; an earlier release would let the remaining
    // setChecked calls write back.
    m_cargando = false;
}

// The mode is written first because modo_cambiado works on the dataset, not on the combo, and its
// answer tells whether the row takes an account. The field is enabled before it gets the focus, as
// a disabled widget cannot take it. Clearing the edit by code emits no editingFinished, so
// cuenta_dejada does not run for it.
void Tfforminterfaz::modo_dejado(bool niif, int fila)
{
    Fila &f = m_filas[niif][fila];
    asigne(niif, f.campoModo, f.modo->currentData());
    const bool k = Tinterfaz::modo_cambiado(ds(niif), f.campoModo, f.campoCuenta);
    f.cuenta->setEnabled(k);
    if (k) {
        f.cuenta->setFocus();
    } else {
        f.cuenta->clear();
    }
}

// Runs when an account field is left or Enter is pressed in it. CampoCuenta::revise receives the
// typed text together with the stored account, and its result goes to both the widget and the
// dataset. An empty result is stored as null rather than as an empty string.
void Tfforminterfaz::cuenta_dejada(bool niif, int fila)
{
    Fila &f = m_filas[niif][fila];
    QString v = f.cuenta->text();
    // Local accounts, and the NIIF total of the edit form, are checked against their chart.
    const bool valida = !niif || (!es_nueva && f.campoCuenta == QLatin1String("ININ_CTACIERRE"));
    // "?" opens the chart's picker; nothing chosen keeps the stored account.
    v = CampoCuenta::revise(this, v, ds(niif).text(f.campoCuenta), niif, valida);
    f.cuenta->setText(v);
    asigne(niif, f.campoCuenta, v.isEmpty() ? QVariant() : QVariant(v));
}

bool Tfforminterfaz::grabar()
{
    // A save the database refuses keeps the window with what was typed, in either form.
    const bool ok = core.grabe();
    if (ok) cierre();
    return ok;
}

// Inside the main window's MDI area the parent is the subwindow that frames the form, and closing
// that frame is what removes both. With another parent, or none, the form closes itself.
void Tfforminterfaz::cierre()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) sub->close();
    else close();
}

bool Tfforminterfaz::eventFilter(QObject *o, QEvent *e)
{
    // A double click on an account opens its chart's picker on the account's current text.
    if (e->type() == QEvent::MouseButtonDblClick) {
        for (int p = 0; p < 2; ++p)
            for (int f = 0; f < 4; ++f)
                if (o == m_filas[p][f].cuenta && m_filas[p][f].cuenta->isEnabled()) {
                    // The leading "?" reuses the picker road of cuenta_dejada: "1105" becomes
                    // "?1105" and the search starts from it. Returning true afterwards keeps the
                    // line edit from handling the double click too, which would select a word.
                    m_filas[p][f].cuenta->setText(QLatin1Char('?') + m_filas[p][f].cuenta->text());
                    cuenta_dejada(p == 1, f);
                    return true;
                }
    }
    return QWidget::eventFilter(o, e);
}

// A key with Alt, Ctrl or Shift is consumed without effect, so Shift+F2 does not save. The keypad
// modifier is not in the mask, which keeps the keypad's Enter working. Enter advances to the next
// field like Tab.
void Tfforminterfaz::keyPressEvent(QKeyEvent *e)
{
    if (e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier)) return;
    switch (e->key()) {
    case Qt::Key_F2: grabar(); return;
    case Qt::Key_Escape: cierre(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QWidget::keyPressEvent(e);
    }
}

// This body runs while core still exists; core is destroyed right after it, and the QWidget base
// deletes the children later still. The lambdas were connected with this as their context, so
// disconnecting by receiver removes them as well as the plain slots.
Tfforminterfaz::~Tfforminterfaz()
{
    // The child widgets outlive the rules object: their last signals (focus lost while they are
    // destroyed) must not reach it.
    for (QObject *o : findChildren<QObject *>()) o->disconnect(this);
}
