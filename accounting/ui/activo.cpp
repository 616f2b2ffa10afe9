/*
 * Builds the form that creates a fixed asset or edits an existing one, and moves values between
 * its boxes and the record held by m_activo. Boxes are kept in m_campos under their column name,
 * and that name decides how muestre prints a value, how Grabar parses it and which chart a double
 * click opens. Account and group pickers are separate windows that answer through the shared
 * fdmcnt; tome_elecciones collects the answer and clears it. Editing adds a panel of centres with
 * its own save and cancel.
 */
#include "accounting/ui/activo.h"

#include "accounting/activos.h"
#include "accounting/dmcnt.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/dbgrid.h"
#include "platform/digitado.h"
#include "platform/dialogservice.h"
#include "platform/rounding.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/campocuenta.h"
#include "shell/ui/catalogos.h"
#include "shell/ui/navegador.h"
#include "shell/ui/ventanas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfnvoactivo);
VELMORA_REGISTER_WINDOW(Tfedtactivo);

using namespace Ventanas;

namespace {
// These lists sort the columns by kind. A box whose name is in none of the first three is read and
// shown as plain text, so a new date, amount or whole-number column has to be added here as well
// as to the form.
const QStringList kFechas{QStringLiteral("ACFJ_FECING"), QStringLiteral("ACFJ_FECGAR")};
const QStringList kMontos{QStringLiteral("ACFJ_VRORIG"), QStringLiteral("ACFJ_RESCATE")};
const QStringList kEnteros{QStringLiteral("ACFJ_MESDEP"), QStringLiteral("ACFJ_DEPNIIF")};
// The two account lists decide which chart a code is checked against and which one a double click
// opens. A name must be in one of them to get the account handling at all.
const QStringList kCuentasLocal{QStringLiteral("ACFJ_CTACONTA"), QStringLiteral("ACFJ_CTADEPD"), QStringLiteral("ACFJ_CTADEPC"),
                                QStringLiteral("ACFJ_CTAIVA")};
const QStringList kCuentasNiif{QStringLiteral("ACFJ_CTANIIF"),   QStringLiteral("ACFJ_CTANIIFD"),  QStringLiteral("ACFJ_CTANIIFC"),
                               QStringLiteral("ACFJ_CTADETERD"), QStringLiteral("ACFJ_CTADETERC"), QStringLiteral("ACFJ_CTAIVANIIF")};

QString monto_activo(double v)
{
    return NumberMask::format(v, QStringLiteral("#,##0.00"));
}

// A column shown and never typed.
class SoloLectura : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Without an editor the view has nothing to open on a double click or key press, so the cell
    // stays as it is even though the model is editable.
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override { return nullptr; }
};
} // namespace

VentanaActivo::VentanaActivo(bool edicion, QWidget *parent) : QWidget(parent), m_edicion(edicion)
{
    if (fdmcnt) fdmcnt->inicie_periodo(); // the book values are those at the end of the user's period
    const QString codigo = edicion && fdmcnt ? fdmcnt->activo_actual : QString();
    // An empty code stands for a new asset. Editing with no asset chosen passes a single blank
    // instead, so that case is not taken for a new one and ends in the "No se encontró" message
    // when no record matches.
    m_activo = new TActivoFijo(edicion ? (codigo.isEmpty() ? QStringLiteral(" ") : codigo) : QString(), this);
    setObjectName(edicion ? QStringLiteral("Tfedtactivo") : QStringLiteral("Tfnvoactivo"));
    setWindowTitle(edicion ? QStringLiteral("Consultar Activo") : QStringLiteral("Nuevo Activo"));
    // Taller than the original so the eight rows of the "NIIF" tab show at their height.
    setFixedSize(edicion ? QSize(422 + 180, 425 + 130) : QSize(417 + 180, 431 + 100));
    setProperty("tamano_fijo", true);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(8, 8, 8, 0);
    // Makes one box and registers it under its column name. The object name, the key in m_campos
    // and the dataset column must be the same text: eventFilter looks at the first, while muestre
    // and Grabar use the key to reach the column. The title without its colon is kept for the
    // messages about a wrong value.
    auto linea = [this](QFormLayout *f, const QString &titulo, const QString &nombre, int largo) {
        auto *e = new QLineEdit(this);
        e->setObjectName(nombre);
        e->setMaxLength(largo);
        f->addRow(titulo, e);
        m_campos.insert(nombre, e);
        m_titulos.insert(nombre, QString(titulo).remove(QLatin1Char(':')));
        // Lives are whole months: only digits are typed.
        if (kEnteros.contains(nombre)) e->setValidator(new QIntValidator(0, 9999, e));
        // Enter acts as Tab and moves to the next box. sendEvent delivers the event before it
        // returns, so the event can live on the stack.
        connect(e, &QLineEdit::returnPressed, e, [e] {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(e, &tab);
        });
        return e;
    };
    auto *f = new QFormLayout;
    // The code identifies the record, so it can be typed for a new asset but not changed later;
    // Grabar skips it when editing for the same reason.
    linea(f, QStringLiteral("Código:"), QStringLiteral("ACFJ_COD"), 15)->setReadOnly(edicion);
    linea(f, QStringLiteral("Descripción:"), QStringLiteral("ACFJ_DESC"), 60);
    auto *fechas = new QHBoxLayout;
    // Two boxes share one row here, so they are made by hand instead of through linea. They still
    // have to be entered in m_campos and m_titulos, or they would be neither loaded nor saved.
    for (const auto &[titulo, nombre] : {std::pair{"Fecha ingreso:", "ACFJ_FECING"}, std::pair{"Fecha garantía:", "ACFJ_FECGAR"}}) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nombre));
        e->setPlaceholderText(QStringLiteral("aaaa/mm/dd"));
        e->setMaxLength(10);
        m_campos.insert(QLatin1String(nombre), e);
        m_titulos.insert(QLatin1String(nombre), QString::fromUtf8(titulo).remove(QLatin1Char(':')));
        fechas->addWidget(new QLabel(QString::fromUtf8(titulo), this));
        fechas->addWidget(e);
    }
    f->addRow(fechas);
    auto *marca = new QHBoxLayout;
    for (const auto &[titulo, nombre] : {std::pair{"Marca:", "ACFJ_MARCA"}, std::pair{"Modelo:", "ACFJ_MODELO"}}) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nombre));
        e->setMaxLength(30);
        m_campos.insert(QLatin1String(nombre), e);
        m_titulos.insert(QLatin1String(nombre), QString::fromUtf8(titulo).remove(QLatin1Char(':')));
        marca->addWidget(new QLabel(QString::fromUtf8(titulo), this));
        marca->addWidget(e);
    }
    f->addRow(marca);
    auto *grupo = new QHBoxLayout;
    m_grupo = new QComboBox(this);
    m_grupo->setObjectName(QStringLiteral("ACGR_ID"));
    // The group's id travels as item data behind its name, and the code compares and stores that
    // id. Index -1 leaves the box without a group until muestre or the user sets one.
    for (const QVariantList &g : TActivoFijo::grupos()) m_grupo->addItem(g[1].toString(), g[0]);
    m_grupo->setCurrentIndex(-1);
    m_subgrupo = new QComboBox(this);
    m_subgrupo->setObjectName(QStringLiteral("ACSG_ID"));
    auto *grupos = new QPushButton(QStringLiteral("..."), this);
    grupos->setObjectName(QStringLiteral("grupos"));
    grupos->setFocusPolicy(Qt::NoFocus);
    grupo->addWidget(m_grupo, 1);
    grupo->addWidget(grupos);
    grupo->addWidget(new QLabel(QStringLiteral("Subgrupo:"), this));
    grupo->addWidget(m_subgrupo, 1);
    f->addRow(QStringLiteral("Grupo activos:"), grupo);
    linea(f, QStringLiteral("Vr. original:"), QStringLiteral("ACFJ_VRORIG"), 18)->setAlignment(Qt::AlignRight);
    auto *marcas = new QHBoxLayout;
    m_dep = new QCheckBox(QStringLiteral("Depreciar"), this);
    m_estado = new QCheckBox(QStringLiteral("Estado Activo:"), this);
    m_unidades = new QCheckBox(QStringLiteral("Depreciar unidades/horas producción"), this);
    // Both marks are hidden for a new asset, and Grabar leaves their columns alone in that case,
    // so an unseen box cannot write an "N".
    m_dep->setVisible(edicion);
    m_estado->setVisible(edicion);
    for (QCheckBox *c : {m_dep, m_estado, m_unidades}) marcas->addWidget(c);
    f->addRow(marcas);
    m_obs = new QTextEdit(this);
    m_obs->setObjectName(QStringLiteral("ACFJ_OBS"));
    m_obs->setFixedHeight(40);
    f->addRow(QStringLiteral("Observaciones:"), m_obs);
    v->addLayout(f);

    m_tabs = new QTabWidget(this);
    auto *local = new QWidget(m_tabs);
    auto *fl = new QFormLayout(local);
    linea(fl, QStringLiteral("Meses depreciación:"), QStringLiteral("ACFJ_MESDEP"), 4);
    linea(fl, QStringLiteral("Cuenta asociada al activo:"), QStringLiteral("ACFJ_CTACONTA"), 20);
    linea(fl, QStringLiteral("Cuentas Depreciación débito:"), QStringLiteral("ACFJ_CTADEPD"), 20);
    linea(fl, QStringLiteral("Crédito:"), QStringLiteral("ACFJ_CTADEPC"), 20);
    linea(fl, QStringLiteral("Cta. IVA:"), QStringLiteral("ACFJ_CTAIVA"), 20);
    auto *niif = new QWidget(m_tabs);
    auto *fn = new QFormLayout(niif);
    linea(fn, QStringLiteral("Vida útil:"), QStringLiteral("ACFJ_DEPNIIF"), 4);
    linea(fn, QStringLiteral("Valor Rescate:"), QStringLiteral("ACFJ_RESCATE"), 18)->setAlignment(Qt::AlignRight);
    linea(fn, QStringLiteral("Cuenta asociada al activo:"), QStringLiteral("ACFJ_CTANIIF"), 20);
    linea(fn, QStringLiteral("Cuenta Depreciación débito:"), QStringLiteral("ACFJ_CTANIIFD"), 20);
    linea(fn, QStringLiteral("Crédito:"), QStringLiteral("ACFJ_CTANIIFC"), 20);
    linea(fn, QStringLiteral("Cuenta Deterioro débito:"), QStringLiteral("ACFJ_CTADETERD"), 20);
    linea(fn, QStringLiteral("Crédito:"), QStringLiteral("ACFJ_CTADETERC"), 20);
    linea(fn, QStringLiteral("CTa. IVA:"), QStringLiteral("ACFJ_CTAIVANIIF"), 20);
    if (edicion) {
        // The same label is added to both tabs: false asks for the value in the local book, true
        // for the NIIF one. The figures are read once here and are not refreshed while the form is
        // open.
        for (auto [form, enNiif] : {std::pair{fl, false}, std::pair{fn, true}}) {
            auto *l = new QLabel(monto_activo(m_activo->valor_actual(enNiif)), this);
            l->setObjectName(enNiif ? QStringLiteral("valorNiif") : QStringLiteral("valorLocal"));
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->setFrameShape(QFrame::StyledPanel);
            form->addRow(QStringLiteral("Valor actual:"), l);
        }
    }
    m_tabs->addTab(local, QStringLiteral("Dec. 2349"));
    m_tabs->addTab(niif, QStringLiteral("NIIF"));
    v->addWidget(m_tabs, 1);
    for (const QString &c : kCuentasLocal + kCuentasNiif) {
        QLineEdit *e = m_campos.value(c);
        // The filter supplies two things the box lacks: the text it had when it got the focus, and
        // the double click that opens the chart.
        e->installEventFilter(this);
        // A typed code goes through the shared account field: "?..." opens the chart, an
        // account its chart refuses is cleared (the value before typing stays for "?").
        const bool niif = kCuentasNiif.contains(c);
        connect(e, &QLineEdit::editingFinished, this, [this, e, niif] {
            // The flag is set by typing, while setText clears it. A code put in by muestre or by a
            // pick from the chart is therefore not checked again when the box loses the focus.
            if (!e->isModified()) return;
            // Cleared before the check, because revise may open another window; if the box then
            // loses the focus and signals again, the second call stops at the test above.
            e->setModified(false);
            e->setText(CampoCuenta::revise(this, e->text(), e->property("anterior").toString(), niif));
            // What was accepted becomes the value to return to, so a second entry without leaving
            // the box does not go back to an older code.
            e->setProperty("anterior", e->text());
        });
    }

    // The panel and its grid exist when editing and not for a new asset, so code that uses them
    // has to test m_edicion or the pointer first, as Centros and keyPressEvent do.
    if (edicion) {
        m_panelCentros = new QWidget(this);
        auto *pc = new QVBoxLayout(m_panelCentros);
        pc->addWidget(new QLabel(QStringLiteral("Centros por activo"), m_panelCentros));
        m_centros = new DbGrid(m_panelCentros);
        m_centros->setObjectName(QStringLiteral("centros"));
        m_centros->setSelectionBehavior(QAbstractItemView::SelectItems);
        m_centros->setSelectionMode(QAbstractItemView::SingleSelection);
        m_centros->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
        pc->addWidget(m_centros);
        // The navigator: a new row numbered on (its cells are typed next), the current one taken
        // away; the panel's F2 writes them.
        auto *bc = navegador(m_panelCentros, m_centros,
                             {{"+", "nuevoCentro",
                               [this] {
                                   m_activo->nuevo_centro();
                                   // The grid's model is reset so it takes in the new row. The
                                   // cursor then goes to the last row, column 1, because column 0
                                   // holds the number that is not typed: with three rows that is
                                   // row 2. Without rows there is no cell to select.
                                   m_centros->dataSetModel()->reset();
                                   const int n = m_centros->model()->rowCount();
                                   if (n > 0) m_centros->setCurrentIndex(m_centros->model()->index(n - 1, 1));
                                   m_centros->setFocus();
                               }},
                              {"-", "borrarCentro",
                               [this] {
                                   m_activo->borre_centro(m_centros->filaActual());
                                   m_centros->dataSetModel()->reset();
                               }}});
        auto *grabar = new QPushButton(QStringLiteral("F2:Grabar"), m_panelCentros);
        grabar->setObjectName(QStringLiteral("grabarCentros"));
        auto *cancela = new QPushButton(QStringLiteral("Esc:Cancela"), m_panelCentros);
        cancela->setObjectName(QStringLiteral("cancelaCentros"));
        bc->addWidget(grabar);
        bc->addWidget(cancela);
        pc->addLayout(bc);
        connect(grabar, &QPushButton::clicked, this, [this] {
            // A refused save leaves the panel open with its rows, so they can be corrected.
            if (m_activo->grabe_centros()) m_panelCentros->hide();
        });
        connect(cancela, &QPushButton::clicked, this, [this] {
            m_activo->cancele_centros();
            m_panelCentros->hide();
        });
        m_panelCentros->hide();
        v->addWidget(m_panelCentros, 1);
    }

    QHBoxLayout *fila = nullptr;
    v->addWidget(panel_botones(this, &fila));
    connect(boton(fila, QStringLiteral("F2:Grabar"), QStringLiteral("Grabar")), &QPushButton::clicked, this, &VentanaActivo::Grabar);
    if (edicion) {
        connect(boton(fila, QStringLiteral("F5:Centros"), QStringLiteral("Centros")), &QPushButton::clicked, this,
                &VentanaActivo::Centros);
        for (const auto &[texto, nombre, clase] : {std::tuple{"F7:Mod. Valor", "ModValor", "Tfvalactivo"},
                                                   std::tuple{"F8:Docum.", "Docum", "Tfdocsact"}}) {
            const QString c = QLatin1String(clase);
            connect(boton(fila, QString::fromUtf8(texto), QLatin1String(nombre)), &QPushButton::clicked, this, [this, c] {
                // The next window learns which asset to work on from this shared field, so it has
                // to be set before abra. The code comes from the record, not from the box.
                fdmcnt->activo_actual = m_activo->ds().text(QStringLiteral("ACFJ_COD"));
                abra(c, this);
            });
        }
    }
    fila->addStretch();
    connect(boton(fila, QStringLiteral("Esc:Cancelar"), QStringLiteral("Cancelar")), &QPushButton::clicked, this,
            [this] { cierre(this); });

    // activated comes from a choice by the user and not from setCurrentIndex. Loading a record
    // through muestre therefore does not run cambie_grupo, which would act on the lives already
    // stored in it.
    connect(m_grupo, &QComboBox::activated, this, [this](int i) {
        m_activo->cambie_grupo(m_grupo->itemData(i).toInt());
        // The two lives are read back from the record after the group change. The other boxes are
        // left alone, because reloading them would lose what was typed and not yet saved.
        m_campos.value(QStringLiteral("ACFJ_MESDEP"))->setText(m_activo->ds().text(QStringLiteral("ACFJ_MESDEP")));
        m_campos.value(QStringLiteral("ACFJ_DEPNIIF"))->setText(m_activo->ds().text(QStringLiteral("ACFJ_DEPNIIF")));
        muestre_subgrupos();
    });
    connect(grupos, &QPushButton::clicked, this, [this] {
        // The call back can come after this form is gone. QPointer turns null when the form is
        // destroyed, so the test skips the call instead of using a dead object.
        abra(QStringLiteral("Tfgruposact"), this, hija([self = QPointer<VentanaActivo>(this)] {
                 if (self) self->tome_elecciones();
             }));
    });

    if (edicion && !m_activo->existe())
        dialogs().info(QStringLiteral("No se encontró el activo ") + codigo);
    muestre();
}

// Refills the subgroups for the group now shown in m_grupo, so that box has to be set first. The
// subgroup is then looked up by the record's ACSG_ID; when it is not in this group, findData gives
// -1 and the box shows no choice.
void VentanaActivo::muestre_subgrupos()
{
    m_subgrupo->clear();
    for (const QVariantList &s : TActivoFijo::subgrupos(m_grupo->currentData().toInt())) m_subgrupo->addItem(s[1].toString(), s[0]);
    const int i = m_subgrupo->findData(m_activo->ds().value(QStringLiteral("ACSG_ID")));
    m_subgrupo->setCurrentIndex(i);
}

void VentanaActivo::muestre()
{
    ClientDataSet &ds = m_activo->ds();
    // An empty dataset in Browse has no row to show. A new asset can also be empty, but in another
    // state, and goes on so that its starting values appear.
    if (!ds.active() || (ds.isEmpty() && ds.state() == ClientDataSet::Browse)) return;
    for (auto it = m_campos.cbegin(); it != m_campos.cend(); ++it) {
        const QVariant v = ds.value(it.key());
        // Dates as the program shows them, amounts as they are typed back.
        if (kFechas.contains(it.key())) it.value()->setText(v.toDate().toString(QStringLiteral("yyyy/MM/dd")));
        else if (kMontos.contains(it.key())) it.value()->setText(v.isNull() ? QString() : Digitado::texto_numero(v.toDouble()));
        else it.value()->setText(v.toString());
    }
    // The group goes before muestre_subgrupos, which reads the group's id from this box.
    m_grupo->setCurrentIndex(m_grupo->findData(ds.value(QStringLiteral("ACGR_ID"))));
    muestre_subgrupos();
    m_dep->setChecked(ds.text(QStringLiteral("ACFJ_DEP")) == QLatin1String("S"));
    m_estado->setChecked(ds.text(QStringLiteral("ACFJ_ACTIVO")) == QLatin1String("S"));
    m_unidades->setChecked(ds.text(QStringLiteral("ACFJ_UNIDADES")) == QLatin1String("S"));
    m_obs->setPlainText(ds.text(QStringLiteral("ACFJ_OBS")));
}

// Works in two passes: the first parses the boxes into valores, the second copies them to the
// record and saves. A box that is refused stops the first pass, gets the focus, and none of the
// typed values has reached the record by then.
void VentanaActivo::Grabar()
{
    ClientDataSet &ds = m_activo->ds();
    if (!ds.active() || (ds.isEmpty() && ds.state() == ClientDataSet::Browse)) return; // nothing to save
    // Every box is read first: a date that does not exist, a number that is not one or a text
    // the database cannot hold is told and nothing is written.
    QHash<QString, QVariant> valores;
    for (auto it = m_campos.cbegin(); it != m_campos.cend(); ++it) {
        if (m_edicion && it.key() == QLatin1String("ACFJ_COD")) continue;
        const QString t = it.value()->text().trimmed();
        const QString titulo = m_titulos.value(it.key());
        ValorDigitado d;
        // An emptied box becomes a null value, so clearing a date or an account on the form
        // removes it from the record too.
        if (t.isEmpty()) d.valor = QVariant();
        else if (kFechas.contains(it.key())) d = Digitado::fecha(titulo, t);
        else if (kMontos.contains(it.key()) || kEnteros.contains(it.key())) d = Digitado::numero(titulo, t);
        else d = Digitado::texto(titulo, t);
        if (!Digitado::acepte(d)) {
            it.value()->setFocus();
            return;
        }
        // Whole-number columns are rounded from the parsed double to an int, so 60.0 is stored as
        // 60. The isValid test keeps an empty box null; without it, it would turn into 0 months.
        valores.insert(it.key(), kEnteros.contains(it.key()) && d.valor.isValid() ? QVariant(qRound(d.valor.toDouble())) : d.valor);
    }
    // A record in Browse must be opened for editing before setValue. One already being inserted or
    // edited, for instance after a group change, is used as it stands.
    if (ds.state() == ClientDataSet::Browse && !ds.edit()) return;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) ds.setValue(it.key(), it.value());
    // No selection is stored as null, not as an id of 0.
    ds.setValue(QStringLiteral("ACGR_ID"), m_grupo->currentIndex() < 0 ? QVariant() : m_grupo->currentData());
    ds.setValue(QStringLiteral("ACSG_ID"), m_subgrupo->currentIndex() < 0 ? QVariant() : m_subgrupo->currentData());
    if (m_edicion) {
        ds.setValue(QStringLiteral("ACFJ_DEP"), m_dep->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
        ds.setValue(QStringLiteral("ACFJ_ACTIVO"), m_estado->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    }
    ds.setValue(QStringLiteral("ACFJ_UNIDADES"), m_unidades->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    ds.setValue(QStringLiteral("ACFJ_OBS"), m_obs->toPlainText());
    // A refused save keeps the form open with what was typed.
    if (m_activo->grabe()) cierre(this);
}

void VentanaActivo::Centros()
{
    // F5 reaches this method in a new asset too, where the grid was not created; the first test
    // keeps that null grid from being used. An asset that was not found has no centres to show.
    if (!m_edicion || !m_activo->existe()) return;
    ClientDataSet &ds = m_activo->centros();
    m_centros->setDataSet(&ds,
                          {QStringLiteral("ACCE_ITEM"), QStringLiteral("ACCE_PROY"), QStringLiteral("ACCE_CENTRO"),
                           QStringLiteral("ACCE_PORC")},
                          {QStringLiteral("#"), QStringLiteral("Proy"), QStringLiteral("Centro"), QStringLiteral("Porc%")});
    m_centros->dataSetModel()->setEditable(true);
    // "#" is the row's number: shown, never typed; the codes fit their columns, the share is a
    // number in the workstation's separator.
    if (!m_centros->itemDelegateForColumn(0)) m_centros->setItemDelegateForColumn(0, new SoloLectura(m_centros));
    editores_por_campo(m_centros, *m_centros->dataSetModel(), ds);
    m_panelCentros->show();
    m_centros->setFocus();
}

void VentanaActivo::abra_cuentas(bool niif)
{
    fdmcnt->eleccion_niif = niif;
    // An earlier pick is cleared before the chart opens. Otherwise closing the chart without
    // choosing would let tome_elecciones put the old account in the field.
    fdmcnt->cuenta_elegida.clear();
    abra(niif ? QStringLiteral("Tfcuentasniif") : QStringLiteral("Tfcuentas"), this,
         hija([self = QPointer<VentanaActivo>(this)] {
             if (self) self->tome_elecciones();
         }));
}

bool VentanaActivo::eventFilter(QObject *o, QEvent *e)
{
    // The text at the moment of focus is kept as the "anterior" value that the account check
    // receives. The event itself goes on to the box.
    if (e->type() == QEvent::FocusIn)
        if (auto *l = qobject_cast<QLineEdit *>(o)) l->setProperty("anterior", l->text());
    if (e->type() == QEvent::MouseButtonDblClick) {
        const QString nombre = o->objectName();
        const bool niif = kCuentasNiif.contains(nombre);
        // The field is remembered per chart, so the pick knows where to land. Returning true ends
        // the double click here, so the box does not also select a word.
        if (niif || kCuentasLocal.contains(nombre)) {
            (niif ? m_recordadoNiif : m_recordadoLocal) = nombre;
            abra_cuentas(niif);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// Runs both when a picker calls back and when this window is activated again, in whichever order
// they come. Clearing each pick once it is used makes the second run find nothing to do.
void VentanaActivo::tome_elecciones()
{
    if (!fdmcnt) return;
    // The chart's pick lands in the field remembered for the tab that is showing.
    if (!fdmcnt->cuenta_elegida.isEmpty()) {
        // Tab 1 is "NIIF" because the constructor adds it second; changing the order of the tabs
        // would send the pick to the other book's field.
        const QString campo = recordado(m_tabs->currentIndex() == 1);
        if (QLineEdit *c = m_campos.value(campo)) c->setText(fdmcnt->cuenta_elegida);
        fdmcnt->cuenta_elegida.clear();
        fdmcnt->eleccion_niif = false;
    }
    // The group form's pick: a group without subgroup hands back nothing.
    if (!fdmcnt->grupo_elegido.isEmpty()) {
        const int g = m_grupo->findData(fdmcnt->grupo_elegido.toInt());
        // A group that the box does not list changes nothing on the form, but the pick is cleared
        // below all the same, so it does not come back at the next activation.
        if (g >= 0) {
            m_grupo->setCurrentIndex(g);
            // Called by hand because setCurrentIndex does not send activated. The subgroup is
            // written after the group change and before muestre_subgrupos, which selects it from
            // the record.
            m_activo->cambie_grupo(fdmcnt->grupo_elegido.toInt());
            m_activo->ds().setValue(QStringLiteral("ACSG_ID"), fdmcnt->subgrupo_elegido.toInt());
            m_campos.value(QStringLiteral("ACFJ_MESDEP"))->setText(m_activo->ds().text(QStringLiteral("ACFJ_MESDEP")));
            m_campos.value(QStringLiteral("ACFJ_DEPNIIF"))->setText(m_activo->ds().text(QStringLiteral("ACFJ_DEPNIIF")));
            muestre_subgrupos();
        }
        fdmcnt->grupo_elegido.clear();
        fdmcnt->subgrupo_elegido.clear();
    }
}

bool VentanaActivo::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate) tome_elecciones();
    return QWidget::event(e);
}

void VentanaActivo::keyPressEvent(QKeyEvent *e)
{
    // A key with a modifier is not a shortcut of this form and goes to the base class.
    if (!sin_modificadores(e->modifiers())) return QWidget::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_F2: Grabar(); return;
    case Qt::Key_F5: Centros(); return;
    case Qt::Key_F9:
        // F9 opens the chart of the tab showing, in a new asset; when editing, the key is taken
        // without effect.
        if (!m_edicion) abra_cuentas(m_tabs->currentIndex() == 1);
        return;
    case Qt::Key_Escape:
        // Esc closes the innermost thing first: with the centres panel open it drops their changes
        // and hides the panel, and a second Esc closes the form. The pointer is tested because a
        // new asset has no panel.
        if (m_panelCentros && !m_panelCentros->isHidden()) {
            m_activo->cancele_centros();
            m_panelCentros->hide();
            return;
        }
        cierre(this);
        return;
    default: QWidget::keyPressEvent(e);
    }
}
