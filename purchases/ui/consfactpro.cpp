// Over the thin size: the import invoice's expenses are edited here (list, new expense form, type picker) beside its costed lines.
#include "purchases/ui/consfactpro.h"

#include "accounting/dmcnt.h"
#include "accounting/lineascomprobante.h"
#include "parties/dmter.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/digitado.h"
#include "platform/rounding.h"
#include "platform/windowregistry.h"
#include "purchases/dmimport.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(TFconsfactpro);

using namespace Ventanas;

namespace {
QString dinero_fp(double v) { return Tlineascomprobante::moneda(v); }
// An invalid date gives an empty text; 5 March 2024 gives 2024/03/05.
QString fecha_fp(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("yyyy/MM/dd")) : QString(); }
// Reads one purchasing setting. It is trimmed because callers compare the text exactly.
QString ajuste_fp(const char *categoria, const char *clave)
{
    return fdm->configuracion(QStringLiteral("COMPRAS"), QString::fromLatin1(categoria), QString::fromUtf8(clave)).trimmed();
}

// The new-expense panel's boxes: caption, whether typed, its kind (number, date, text width).
struct CampoGastoFp
{
    // The caption is also the box's object name and its key in m_campos. The literals in
    // muestre_panel, lea_panel and campo_cambiado must match it to the letter, colon included.
    const char *rotulo;
    bool editable;
    char tipo; // 'n' number, 'd' date, 't' text
    // Longest text the box takes; 0 sets no limit of its own.
    int largo;
};
// The order here is the order on screen, three boxes to a row. The boxes that are not editable
// show names and amounts worked out from the others, and are refreshed by muestre_panel.
const CampoGastoFp kCamposGasto[] = {
    {"Nit", true, 't', 21},        {"Nombre", false, 't', 0},        {"Fecha:", true, 'd', 0},
    {"Concepto:", true, 't', 60},  {"Vence:", true, 'd', 0},         {"Nro. doc.:", true, 't', 12},
    {"Exentos:", true, 'n', 0},    {"Gravados:", true, 'n', 0},      {"Iva:", true, 'n', 0},
    {"Iva monto", false, 'n', 0},  {"Total con IVA", false, 'n', 0}, {"Retefuente:", true, 'n', 0},
    {"Retefuente monto", false, 'n', 0}, {"Reteiva:", true, 'n', 0}, {"Reteiva monto", false, 'n', 0},
    {"Reteica:", true, 'n', 0},    {"Reteica monto", false, 'n', 0}, {"Base Retefuente:", true, 'n', 0},
    {"Moneda:", true, 'n', 0},     {"TRM", true, 'n', 0},            {"Total", false, 'n', 0},
    {"Tipo gasto:", true, 't', 10}, {"Nombre gasto", false, 't', 0},
};
} // namespace

// Declares the keys and buttons, then opens the document, and builds the widgets only if the core
// reports it open. cancelar and busque_nit therefore test m_nuevo before using it.
TFconsfactpro::TFconsfactpro(QWidget *parent) : TfconsultaDocumento(parent), m_core(this)
{
    using T = TeclasConsulta;
    // The actions read the button members when they run, not here, because cree() sets them later.
    m_teclas = {T::boton(QStringLiteral("F2: Grabar"), QStringLiteral("grabar"), [this] { grabar(); }, Qt::Key_F2),
                {Qt::Key_F6, [this] { busque_nit(); }},
                T::boton(QStringLiteral("F11:Contabilidad"), QStringLiteral("contabilidad"), [this] { contabilice([this] { return m_core.contabilice(); }, m_bContabil); }, Qt::Key_F11),
                T::boton(QStringLiteral("Conta. Cierre"), QStringLiteral("cierre"), [this] { contabilice([this] { return m_core.contabilice_cierre(); }, m_bCierre); }),
                T::boton(QStringLiteral("ESC:Cancelar"), QStringLiteral("cancelar"), [this] { cancelar(); }, Qt::Key_Escape)};
    m_teclas.agregue_todas(siguiente_caja());
    m_abierta = abra_documento(QStringLiteral("Consulta Factura"), QStringLiteral("TFconsfactpro"), 140, 145,
                               [this] { return m_core.abra() == TConsultaTipo::Apertura::Abierta; });
    if (m_abierta) cree();
}

// Builds the window once, in the order the parts depend on each other: the lines are costed before
// their grid is bound, and the totals and expenses are written last, when their boxes exist. The
// expenses and new-expense panels are built hidden; later methods only swap them with the lines'
// grid and the foot.
void TFconsfactpro::cree()
{
    const TConsultaFactpro &c = m_core;
    auto *cab = new QGridLayout;
    using F = FormaCampos::Formato;
    FormaCampos forma(cab, c.encabezado, m_cajas, 8);
    forma.ponga({{QStringLiteral("Número:"), {}, 1, F::Texto, true, [&] { return c.prefijo() + QLatin1Char(' ') + c.numero_documento(); }},
                 {QStringLiteral("Importación:"), QStringLiteral("FAPO_IMPORTACION")},
                 {QStringLiteral("Nro. Prov:"), QStringLiteral("FAPO_NUMPROV")},
                 {QStringLiteral("Fecha:"), QStringLiteral("FAPO_FECHA"), 1, F::Fecha},
                 {QStringLiteral("Proveedor:"), {}, 3, F::Texto, true,
                  [&] { return c.texto(QStringLiteral("TERC_NIT")) + QStringLiteral(" - ") + c.proveedor(); }},
                 {QStringLiteral("Vence:"), QStringLiteral("FAPO_VENCE"), 1, F::Fecha},
                 {QStringLiteral("Llega dias:"), QStringLiteral("FAPO_VALIDEZ")},
                 {QStringLiteral("Moneda:"), {}, 1, F::Texto, true, [&] { return c.moneda(); }},
                 {QStringLiteral("TRM:"), {}, 1, F::Texto, true,
                  [&] { return NumberMask::format(c.numero(QStringLiteral("TACA_MONTO")), QStringLiteral("#,##0.0000")); }},
                 {QStringLiteral("Orden imp.:"), QStringLiteral("FAPO_SOLIMP")},
                 {QStringLiteral("Bodega:"), QStringLiteral("BODE_COD")},
                 {QStringLiteral("Centro costos:"), {}, 1, F::Texto, true,
                  [&] { return (c.texto(QStringLiteral("FAPO_PROY")) + QLatin1Char(' ') + c.texto(QStringLiteral("FAPO_CENTRO"))).trimmed(); }},
                 {QStringLiteral("Cierre:"), QStringLiteral("FAPO_FECCIE"), 1, F::Fecha}});

    // Lines: the stored columns, with the FOB and total as the costing gives them.
    m_core.lineas.close();
    // Added while the dataset is closed, so that the open below brings them along with the stored
    // columns.
    m_core.lineas.addCalculatedField(QStringLiteral("VALOR_FOB"), QMetaType::Double);
    m_core.lineas.addCalculatedField(QStringLiteral("VALOR_TOTAL"), QMetaType::Double);
    m_core.lineas.open();
    // The grid is not made yet, which is why llene_lineas tests m_grid before refreshing it.
    llene_lineas();
    // Only the exact text SI turns the flag on; an empty or lower-case value leaves it off.
    const bool lote = ajuste_fp("DOCUMENTOS", "MOSTRAR COLUMNA DE LOTE POR ITEM") == QLatin1String("SI");
    const bool bodega = ajuste_fp("DOCUMENTOS", "PERMITIR CAMBIAR BODEGA POR ITEM") == QLatin1String("SI");
    m_grid = new DbGrid;
    m_grid->setObjectName(QStringLiteral("grilla"));
    grilla_lineas(m_grid, &m_core.lineas,
                  {{"FPDE_CODBAR", "Código"}, {"BODE_COD", "Bodega", true, bodega}, {"FPDE_CANT", "Cantidad"},
                   {"FPDE_UNIDAD", "Unidad"}, {"FPDE_LOTE", "Lote", true, lote}, {"FPDE_LOTEV", "Vence lote", true, lote},
                   {"FPDE_PESO", "Peso"}, {"FPDE_VOLUMEN", "Volumen"}, {"FPDE_TRM", "TRM"}, {"FPDE_PRUNITME", "Pr.Unit.ME"},
                   {"FPDE_DTOPORC", "Dto %"}, {"VALOR_FOB", "FOB"}, {"FPDE_FLETE", "Fletes"}, {"FPDE_SEGURO", "Seguro"},
                   {"FPDE_OTROGTO", "Otro"}, {"FPDE_IVAMONTO", "Impuestos"}, {"VALOR_TOTAL", "Total"}},
                  {QStringLiteral("FPDE_CANT"), QStringLiteral("FPDE_PESO"), QStringLiteral("VALOR_FOB"), QStringLiteral("FPDE_FLETE"),
                   QStringLiteral("FPDE_SEGURO"), QStringLiteral("FPDE_OTROGTO"), QStringLiteral("FPDE_IVAMONTO"),
                   QStringLiteral("VALOR_TOTAL")});
    m_grid->setProperty("nombre_archivo", QStringLiteral("ordcompra") + c.prefijo() + c.numero_documento());

    // Totals on the right; the current article, the observations and the expenses on the left.
    QGridLayout *tot = cajas_totales({{QStringLiteral("Suma Mercancía:"), {}}, {QStringLiteral("Descuento:"), {}},
                                      {QStringLiteral("Valor Adicional:"), {}}, {QStringLiteral("Fletes:"), {}},
                                      {QStringLiteral("Seguros:"), {}}, {QStringLiteral("Otros gastos:"), {}},
                                      {QStringLiteral("Impuestos:"), {}}, {QStringLiteral("Valor Extra:"), {}},
                                      {QStringLiteral("T O T A L :"), {}}},
                                     9);
    auto *izq = new QGridLayout;
    izq->addWidget(new QLabel(QStringLiteral("Artículo:")), 0, 0);
    // Left empty here; it follows the current line through the selection connection near the end
    // of this method.
    izq->addWidget(m_cajas.nueva(QStringLiteral("Artículo:"), QString()), 0, 1, 1, 2);
    izq->addWidget(new QLabel(QStringLiteral("Observaciones :")), 1, 0);
    izq->addWidget(m_cajas.nueva(QStringLiteral("Observaciones :"), c.texto(QStringLiteral("FAPO_OBS"))), 1, 1, 1, 2);
    izq->addWidget(new QLabel(QStringLiteral("Gastos:")), 2, 0);
    QLineEdit *gastos = m_cajas.nueva(QStringLiteral("Gastos:"), QString());
    gastos->setAlignment(Qt::AlignRight);
    izq->addWidget(gastos, 2, 1);
    m_bGastos = new QPushButton(QStringLiteral("..."));
    m_bGastos->setObjectName(QStringLiteral("bGastos"));
    // An annulled invoice does not open its expenses; abra_gastos tests this same button state.
    m_bGastos->setEnabled(!c.anulado());
    connect(m_bGastos, &QPushButton::clicked, this, &TFconsfactpro::abra_gastos);
    izq->addWidget(m_bGastos, 2, 2);
    auto *audit = new QLabel(QStringLiteral("Ult.modificación: ") + c.auditoria());
    audit->setObjectName(QStringLiteral("auditoria"));
    izq->addWidget(audit, 3, 0, 1, 3);
    izq->setRowStretch(4, 1);

    // Expenses panel.
    m_gastos = new QGroupBox(QStringLiteral("Gastos asociados a la factura"));
    m_gastos->setObjectName(QStringLiteral("panelGastos"));
    auto *pg = new QVBoxLayout(m_gastos);
    m_grillaGastos = new QTableWidget;
    m_grillaGastos->setObjectName(QStringLiteral("grillaGastos"));
    m_grillaGastos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grillaGastos->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grillaGastos->setSelectionMode(QAbstractItemView::SingleSelection);
    // These 19 titles must stay in step with the 19 values that muestre_gastos puts in each row.
    // The first one, "Nombre", holds the expense type's name; the third party's name goes to the
    // label under the grid.
    const QStringList titulos{"Nombre",   "Fecha",    "Nit",         "Nro. doc.",       "Vence",    "Concepto",
                              "Moneda",   "TRM",      "Exentos",     "Gravados",        "% Iva",    "Iva",
                              "Rte. Fte.", "Rte. Fte. Monto", "Rte. IVA", "Rte. IVA Monto", "Rte. ICA", "Rte. ICA Monto",
                              "Total"};
    m_grillaGastos->setColumnCount(titulos.size());
    m_grillaGastos->setHorizontalHeaderLabels(titulos);
    estilo_grilla(m_grillaGastos);
    m_grillaGastos->setMinimumHeight(110);
    pg->addWidget(m_grillaGastos, 1);
    m_nombreGasto = new QLabel;
    m_nombreGasto->setObjectName(QStringLiteral("nombreTercero"));
    pg->addWidget(m_nombreGasto);
    auto *fg = new QHBoxLayout;
    m_bNuevo = boton(fg, QStringLiteral("F5:Nuevo"), QStringLiteral("nuevoGasto"));
    // A closed invoice takes no new expenses; nuevo_gasto tests this state again.
    m_bNuevo->setEnabled(!c.cerrada());
    connect(m_bNuevo, &QPushButton::clicked, this, &TFconsfactpro::nuevo_gasto);
    connect(boton(fg, QStringLiteral("F3: Borrar"), QStringLiteral("borrarGasto")), &QPushButton::clicked, this, &TFconsfactpro::borre_gasto);
    fg->addStretch();
    connect(boton(fg, QStringLiteral("F2: Continuar"), QStringLiteral("continuar")), &QPushButton::clicked, this, &TFconsfactpro::continuar);
    pg->addLayout(fg);
    // A grid row is also an index into gastos(). The range test matters because Qt reports row -1
    // when there is no current cell, and the label is then cleared.
    connect(m_grillaGastos, &QTableWidget::currentCellChanged, this, [this](int f) {
        m_nombreGasto->setText(f >= 0 && f < m_core.gastos().size() ? m_core.gastos()[f].nombre : QString());
    });
    m_gastos->hide();

    // New-expense panel.
    m_nuevo = new QGroupBox(QStringLiteral("Nuevo gasto asociado a la factura"));
    m_nuevo->setObjectName(QStringLiteral("panelNuevo"));
    auto *pn = new QGridLayout(m_nuevo);
    int i = 0;
    for (const CampoGastoFp &k : kCamposGasto) {
        const QString rotulo = QString::fromUtf8(k.rotulo);
        auto *e = new QLineEdit;
        e->setObjectName(rotulo);
        e->setReadOnly(!k.editable);
        // Calculated boxes are skipped by the focus chain, so typing goes from one editable box to
        // the next.
        if (!k.editable) e->setFocusPolicy(Qt::NoFocus);
        if (k.tipo == 'n') e->setAlignment(Qt::AlignRight);
        // 0 has to be skipped: setMaxLength(0) would let nothing be shown in the box.
        if (k.largo) e->setMaxLength(k.largo);
        m_campos.insert(rotulo, e);
        // Each box uses two grid columns, caption and edit. "TRM" is entry 19, so it falls in row
        // 19 / 3 = 6, with its caption in column (19 % 3) * 2 = 2 and its box in column 3.
        pn->addWidget(new QLabel(rotulo), i / 3, (i % 3) * 2);
        if (rotulo == QLatin1String("Tipo gasto:")) {
            // The type's box with the button that opens the expense types' catalog beside it.
            auto *celda = new QHBoxLayout;
            celda->setContentsMargins(0, 0, 0, 0);
            celda->addWidget(e, 1);
            auto *bTipo = new QPushButton(QStringLiteral("..."));
            bTipo->setObjectName(QStringLiteral("bTipoGasto"));
            // Without focus of its own, the button does not pull the cursor out of the type box
            // when clicked.
            bTipo->setFocusPolicy(Qt::NoFocus);
            bTipo->setFixedWidth(32);
            connect(bTipo, &QPushButton::clicked, this, &TFconsfactpro::elija_tipo);
            celda->addWidget(bTipo);
            pn->addLayout(celda, i / 3, (i % 3) * 2 + 1);
        } else {
            pn->addWidget(e, i / 3, (i % 3) * 2 + 1);
        }
        // editingFinished comes from Enter or from leaving the box, not from setText().
        // muestre_panel can thus rewrite the boxes without calling back here, and the pickers must
        // call campo_cambiado themselves.
        if (k.editable) connect(e, &QLineEdit::editingFinished, this, [this, rotulo] { campo_cambiado(rotulo); });
        ++i;
    }
    auto *fn = new QHBoxLayout;
    fn->addStretch();
    connect(boton(fn, QStringLiteral("F2: Grabar"), QStringLiteral("grabarGasto")), &QPushButton::clicked, this, &TFconsfactpro::grabar);
    connect(boton(fn, QStringLiteral("Esc:Cancelar"), QStringLiteral("cancelarGasto")), &QPushButton::clicked, this, &TFconsfactpro::cancelar);
    // Rounds up to the first free row: 23 boxes fill rows 0 to 7, and (23 + 2) / 3 = 8.
    pn->addLayout(fn, (i + 2) / 3, 0, 1, 6);
    // Lets eventFilter see a double click on the NIT box.
    m_campos.value(QStringLiteral("Nit"))->installEventFilter(this);
    m_nuevo->hide();

    QFrame *botones = fila_botones_salida();
    m_bContabil = boton_de(QStringLiteral("contabilidad"));
    m_bContabil->setEnabled(!c.anulado());
    m_bCierre = boton_de(QStringLiteral("cierre"));
    // The closing entry needs an invoice that is closed and not annulled.
    m_bCierre->setEnabled(!c.anulado() && c.cerrada());

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(cab);
    lay->addWidget(panel_anulado(QStringLiteral("ANULADA: ") + c.razon(), c.anulado()));
    lay->addWidget(m_grid, 1);
    lay->addWidget(m_gastos, 1);
    lay->addWidget(m_nuevo);
    // Article, observations, expenses and totals share one widget, so the new-expense panel can
    // take their place with a single hide().
    m_pie = new QWidget;
    auto *abajo = new QHBoxLayout(m_pie);
    abajo->setContentsMargins(0, 0, 0, 0);
    abajo->addLayout(izq, 1);
    abajo->addLayout(tot, 1);
    lay->addWidget(m_pie);
    lay->addWidget(botones);
    // Moves the dataset to the grid's row first, because text() reads the current record. A row
    // out of range leaves the dataset where it was.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        const int f = m_grid->filaActual();
        if (f >= 0 && f < m_core.lineas.recordCount()) m_core.lineas.setRecNo(f);
        m_cajas.caja(QStringLiteral("Artículo:"))->setText(m_core.lineas.text(QStringLiteral("FPDE_DESC")));
    });
    // The connection above fires only on a change of row, so the first description is written by
    // hand.
    if (m_core.lineas.recordCount()) m_cajas.caja(QStringLiteral("Artículo:"))->setText(m_core.lineas.text(QStringLiteral("FPDE_DESC")));
    muestre_totales();
    muestre_gastos();
}

// Opens the supplier search on a double click in the NIT box. Returning true ends the event there,
// so the box does not also select the word under the mouse.
bool TFconsfactpro::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonDblClick && o == m_campos.value(QStringLiteral("Nit"))) {
        busque_nit();
        return true;
    }
    return TfconsultaDocumento::eventFilter(o, e);
}

// Writes the core's totals into the foot. When lines or expenses have changed, llene_lineas must
// run first, since that is where the core recalculates; the callers here keep that order.
void TFconsfactpro::muestre_totales()
{
    const EncabezadoCosteo &e = m_core.totales();
    auto pon = [&](const char *r, const QString &t) { m_cajas.caja(QString::fromUtf8(r))->setText(t); };
    pon("Suma Mercancía:", dinero_fp(e.suma_mercancia));
    // Rate and amount share one box: a rate of 5 is written as "5.00% " followed by the amount.
    pon("Descuento:", QString::number(e.dtoporc, 'f', 2) + QStringLiteral("% ") + dinero_fp(e.dtomonto));
    pon("Valor Adicional:", dinero_fp(e.adicional));
    pon("Fletes:", dinero_fp(e.fletes));
    pon("Seguros:", dinero_fp(e.seguros));
    pon("Otros gastos:", dinero_fp(e.otros));
    pon("Impuestos:", dinero_fp(e.ivamonto));
    pon("Valor Extra:", dinero_fp(e.extra));
    pon("T O T A L :", dinero_fp(e.total));
    pon("Gastos:", dinero_fp(e.totgtos));
}

// Rebuilds the expenses grid from the core's list, in the same order, so that a row number can be
// used as an index into gastos().
void TFconsfactpro::muestre_gastos()
{
    const auto &g = m_core.gastos();
    m_grillaGastos->setRowCount(g.size());
    for (int f = 0; f < g.size(); ++f) {
        const TConsultaFactpro::Gasto &x = g[f];
        // An annulled expense says so beside its type: it stays listed but counts in no total.
        const QString tipo = m_core.nombre_tipo_gasto(x.tipo) + (x.c.anulado ? QStringLiteral(" (ANULADO)") : QString());
        const QStringList v{tipo, fecha_fp(x.fecha), x.nit, x.numprov, fecha_fp(x.vence), x.concepto,
                            m_core.nombre_moneda(x.moneda), QString::number(x.trm, 'f', 4), dinero_fp(x.c.baseex), dinero_fp(x.c.basegr),
                            QString::number(x.c.ivaporc, 'f', 2), dinero_fp(x.c.ivamonto), QString::number(x.c.rtfteporc, 'f', 2),
                            dinero_fp(x.c.rtftemonto), QString::number(x.c.rtivaporc, 'f', 2), dinero_fp(x.c.rtivamonto),
                            QString::number(x.c.rticaporc, 'f', 2), dinero_fp(x.c.rticamonto), dinero_fp(x.c.neto())};
        for (int c = 0; c < v.size(); ++c) {
            // The table owns its items: setItem() deletes the one that was in the cell, so
            // refilling leaks nothing.
            auto *it = new QTableWidgetItem(v[c]);
            // Annulled expenses are shown in red.
            if (x.c.anulado) it->setForeground(Qt::red);
            // Column 7 is TRM; from there to the last column the values are figures.
            if (c >= 7) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grillaGastos->setItem(f, c, it);
        }
    }
    m_grillaGastos->resizeColumnsToContents();
}

// Does one of two things. With the new-expense panel open it stores that expense and returns to
// the list; otherwise it opens the print window for the invoice and then closes this one.
void TFconsfactpro::grabar()
{
    // isHidden() tells whether the panel itself was hidden, whatever the state of the window
    // around it.
    if (!m_nuevo->isHidden()) {
        // F2 can arrive while the cursor is still in a box, before editingFinished, so the texts
        // are read directly.
        lea_panel();
        const auto r = m_core.grabe_gasto(m_gasto);
        // The panel stays open with what was typed, so it can be corrected and stored again.
        if (r == TConsultaFactpro::Grabacion::Rechazado || r == TConsultaFactpro::Grabacion::Error) return;
        m_nuevo->hide();
        m_pie->show();
        // The expense changes the costing of the lines, so they are recalculated before the totals
        // are shown.
        llene_lineas();
        muestre_totales();
        muestre_gastos();
        if (!m_core.gastos().isEmpty()) m_grillaGastos->selectRow(m_core.gastos().size() - 1);
        return;
    }
    if (m_core.lineas.isEmpty()) {
        dialogs().info(QStringLiteral("Debe indicar los artículos facturados."));
        return;
    }
    // The print window gets the invoice through the shared module. The id is set just before the
    // call and cleared right after it, so a later opening does not find an old one.
    fdmimport->id_factpro_imprimir = QString::number(m_core.id());
    abra(QStringLiteral("TFimprfactpro"), this, modal());
    fdmimport->id_factpro_imprimir.clear();
    cierre(this);
}

// Steps back one level at a time: with the new-expense panel open, Esc only closes that panel and
// brings the foot back; otherwise it closes the window.
void TFconsfactpro::cancelar()
{
    if (m_nuevo && !m_nuevo->isHidden()) {
        m_nuevo->hide();
        m_pie->show();
        return;
    }
    // Nothing on this window is kept: header and lines are read-only, expenses are stored at once.
    cierre(this);
}

// Recalculates the costing and copies FOB and total into the two calculated columns. The match is
// by position: costing line i belongs to record i, so both must keep the same order.
void TFconsfactpro::llene_lineas()
{
    // The calculated columns hold nothing of their own: they are filled again each time the lines are read.
    if (!m_core.lineas.active()) m_core.lineas.open();
    // Brings in the remaining rows first, so that recordCount() and the loop below cover them.
    m_core.lineas.fetchAll();
    // The loop moves the dataset's cursor, so its place is kept; a negative number, when there is
    // no current record, becomes 0.
    const int actual = std::max(0, m_core.lineas.recNo());
    m_core.recalcule();
    // Stops at the shorter of the two lists, so neither is read past its end.
    for (int i = 0; i < m_core.lineas.recordCount() && i < m_core.lineas_costeo().size(); ++i) {
        m_core.lineas.setRecNo(i);
        m_core.lineas.edit();
        m_core.lineas.setValue(QStringLiteral("VALOR_FOB"), m_core.lineas_costeo()[i].fob);
        m_core.lineas.setValue(QStringLiteral("VALOR_TOTAL"), m_core.lineas_costeo()[i].total);
        m_core.lineas.post();
    }
    // Goes back to the earlier row, or to the last one if there are fewer now: from row 4 with 4
    // records left, min(4, 3) = 3. With no records there is nowhere to go.
    if (m_core.lineas.recordCount()) m_core.lineas.setRecNo(std::min(actual, m_core.lineas.recordCount() - 1));
    if (m_grid) m_grid->refresque();
}

// Shows the expenses in place of the lines. Nothing changes on screen if the button is disabled or
// the core refuses to open them.
void TFconsfactpro::abra_gastos()
{
    if (!m_bGastos->isEnabled() || !m_core.abra_gastos()) return;
    // The expenses take the lines' place while they are open.
    m_grid->hide();
    m_gastos->show();
    // Starts on the last expense; with 4 of them that is row 3.
    if (!m_core.gastos().isEmpty()) m_grillaGastos->selectRow(m_core.gastos().size() - 1);
}

// Starts an expense in m_gasto, the working copy the panel edits until grabar passes it to the
// core. If the core refuses, the panel stays closed.
void TFconsfactpro::nuevo_gasto()
{
    if (!m_bNuevo->isEnabled() || !m_core.nuevo_gasto(m_gasto)) return;
    muestre_panel();
    // The new expense's boxes take the totals' place while it is typed.
    m_pie->hide();
    m_nuevo->show();
    // Focus is given after show(), because a hidden box cannot receive the keyboard.
    m_campos.value(QStringLiteral("Nit"))->setFocus();
}

// Removes the selected expense by its item number, not by its row. When the core returns false the
// list, lines and totals are left as they are.
void TFconsfactpro::borre_gasto()
{
    const int f = m_grillaGastos->currentRow();
    if (f < 0 || f >= m_core.gastos().size()) return;
    if (!m_core.borre_gasto(m_core.gastos()[f].item)) return;
    llene_lineas();
    muestre_totales();
    muestre_gastos();
    // The cursor stays on the annulled expense, or on its neighbour once it is deleted.
    if (!m_core.gastos().isEmpty()) m_grillaGastos->selectRow(std::min(f, int(m_core.gastos().size()) - 1));
}

// Returns from the expenses to the lines, costed again with the expenses as they now stand. A new
// expense still being typed is hidden without being stored.
void TFconsfactpro::continuar()
{
    llene_lineas();
    muestre_totales();
    m_nuevo->hide();
    m_gastos->hide();
    m_grid->show();
    m_pie->show();
}

// Opens the expense-type catalog in picking mode. The choice comes back through the shared module,
// and an empty one leaves the panel untouched.
void TFconsfactpro::elija_tipo()
{
    fdmimport->elegir_tipo_gasto = true;
    abra(QStringLiteral("TFtipogtos"), this, hija([this] {
             if (!fdmimport || fdmimport->tipo_gasto_elegido.isEmpty()) return;
             // The choice is copied and then cleared, so it is not taken again next time.
             // campo_cambiado is called because setText() does not emit editingFinished.
             m_campos.value(QStringLiteral("Tipo gasto:"))->setText(fdmimport->tipo_gasto_elegido);
             fdmimport->tipo_gasto_elegido.clear();
             campo_cambiado(QStringLiteral("Tipo gasto:"));
         }));
}

// Searches for a supplier, and only while the new-expense panel is open, since F6 reaches this
// method at other times too. The chosen NIT is taken, cleared and validated in the same way as the
// type in elija_tipo.
void TFconsfactpro::busque_nit()
{
    if (!m_nuevo || m_nuevo->isHidden()) return;
    abra(QStringLiteral("Tfbuscprove"), this, hija([this] {
             if (!fdmter || fdmter->nit_seleccionado.isEmpty()) return;
             m_campos.value(QStringLiteral("Nit"))->setText(fdmter->nit_seleccionado);
             fdmter->nit_seleccionado.clear();
             campo_cambiado(QStringLiteral("Nit"));
         }));
}

// Writes m_gasto into the boxes. Because it shows the stored values and not the typed ones,
// calling it after a refused entry puts the last accepted value back.
void TFconsfactpro::muestre_panel()
{
    const TConsultaFactpro::Gasto &g = m_gasto;
    const QLocale l;
    auto pon = [&](const char *r, const QString &t) { m_campos.value(QString::fromUtf8(r))->setText(t); };
    auto num = [&](double v) { return Digitado::texto_numero(v, l); };
    // Amounts as they will be stored (two decimals, half to even), with the separators of the
    // rates typed beside them.
    auto dinero_fp = [&](double v) { return l.toString(CosteoImportacion::dos(v), 'f', 2); };
    pon("Nit", g.nit);
    pon("Nombre", g.nombre);
    pon("Fecha:", fecha_fp(g.fecha));
    pon("Concepto:", g.concepto);
    pon("Vence:", fecha_fp(g.vence));
    pon("Nro. doc.:", g.numprov);
    pon("Exentos:", num(g.c.baseex));
    pon("Gravados:", num(g.c.basegr));
    pon("Iva:", num(g.c.ivaporc));
    // The totals of the columns as they will be stored, so the panel and the grid agree.
    GastoCosteo guardado = g.c;
    // A copy is rounded, so m_gasto keeps its full precision for later calculations. The order
    // matters: 10.004 + 5.004 rounds to 15.01 as a sum, but to 15.00 when each part is rounded
    // first.
    CosteoImportacion::redondee_columnas(guardado);
    pon("Iva monto", dinero_fp(g.c.ivamonto));
    pon("Total con IVA", dinero_fp(guardado.total_con_iva()));
    pon("Retefuente:", num(g.c.rtfteporc));
    pon("Retefuente monto", dinero_fp(g.c.rtftemonto));
    pon("Reteiva:", num(g.c.rtivaporc));
    pon("Reteiva monto", dinero_fp(g.c.rtivamonto));
    pon("Reteica:", num(g.c.rticaporc));
    pon("Reteica monto", dinero_fp(g.c.rticamonto));
    pon("Base Retefuente:", num(g.c.baseret));
    // The currency is shown by its number, as it is typed; the grid shows its name.
    pon("Moneda:", QString::number(g.moneda));
    pon("TRM", num(g.trm));
    pon("Total", dinero_fp(guardado.neto()));
    pon("Tipo gasto:", g.tipo);
    pon("Nombre gasto", m_core.nombre_tipo_gasto(g.tipo));
}

// Copies the four text boxes into m_gasto as typed, trimmed but not validated. Dates and numbers
// are not read here: they enter through campo_cambiado, which parses them and recalculates what
// depends on them.
void TFconsfactpro::lea_panel()
{
    for (const QString &r : {QStringLiteral("Nit"), QStringLiteral("Concepto:"), QStringLiteral("Nro. doc.:"), QStringLiteral("Tipo gasto:")}) {
        const QString t = m_campos.value(r)->text().trimmed();
        if (r == QLatin1String("Nit")) m_gasto.nit = t;
        else if (r == QLatin1String("Concepto:")) m_gasto.concepto = t;
        else if (r == QLatin1String("Nro. doc.:")) m_gasto.numprov = t;
        else m_gasto.tipo = t;
    }
}

// Takes one edited box into m_gasto: it checks the text, stores the value, recalculates the
// amounts that depend on it and redraws the panel. A refused value is not stored, and the redraw
// puts the earlier one back in the box.
void TFconsfactpro::campo_cambiado(const QString &rotulo)
{
    QLineEdit *e = m_campos.value(rotulo);
    // Hiding the panel takes the focus from its boxes and can emit editingFinished; the test keeps
    // a cancelled entry from being validated.
    if (!e || m_nuevo->isHidden()) return;
    const QString t = e->text().trimmed();
    TConsultaFactpro::Gasto &g = m_gasto;
    // Looked up with the type held before this change. An empty or unknown code gives a
    // default-built entry, so the branches below can use it without a test.
    const auto tipo = m_core.tipos_gasto().value(g.tipo.toInt());
    // The messages name the field without the caption's colon.
    const QString campo = rotulo.endsWith(QLatin1Char(':')) ? rotulo.chopped(1) : rotulo;
    if (rotulo == QLatin1String("Nit")) {
        // Leaving the box unchanged does not repeat the search once a name is known. With an empty
        // name the NIT is validated again.
        if (t == g.nit && !g.nombre.isEmpty()) return;
        g.nit = t;
        // Cleared before validating, so the name of the previous NIT cannot remain beside the new
        // one.
        g.nombre.clear();
        if (!t.isEmpty()) m_core.valide_nit(g);
    } else if (rotulo == QLatin1String("Tipo gasto:")) {
        g.tipo = t;
        // The amounts are recalculated only for a type the core accepts; an empty or refused one
        // leaves them as they were.
        if (!t.isEmpty() && m_core.valide_tipo(g)) {
            // Looked up again, because the entry read at the top belongs to the previous type.
            const auto k = m_core.tipos_gasto().value(t.toInt());
            CosteoImportacion::cambie_valor(g.c, k.liquidacion, k.imptos);
        }
    } else if (rotulo == QLatin1String("Concepto:") || rotulo == QLatin1String("Nro. doc.:")) {
        // The limit comes from the box itself: 60 characters for the concept, 12 for the document
        // number.
        const ValorDigitado v = Digitado::texto(campo, t, e->maxLength());
        if (!Digitado::acepte(v)) return muestre_panel();
        (rotulo == QLatin1String("Concepto:") ? g.concepto : g.numprov) = t;
    } else if (rotulo == QLatin1String("Fecha:") || rotulo == QLatin1String("Vence:")) {
        const ValorDigitado v = Digitado::fecha(campo, t);
        if (!Digitado::acepte(v)) return muestre_panel();
        (rotulo == QLatin1String("Fecha:") ? g.fecha : g.vence) = v.valor.toDate();
    } else {
        // Reached by the numeric boxes only; the text and date captions were dealt with above.
        const ValorDigitado v = Digitado::numero(campo, t);
        if (!Digitado::acepte(v)) return muestre_panel();
        const double n = v.valor.toDouble();
        if (rotulo == QLatin1String("Exentos:") || rotulo == QLatin1String("Gravados:")) {
            (rotulo == QLatin1String("Exentos:") ? g.c.baseex : g.c.basegr) = n;
            // The bases need the type's liquidation letter and tax setting; the rates below are
            // applied without them.
            CosteoImportacion::cambie_bases(g.c, tipo.liquidacion, tipo.imptos);
        } else if (rotulo == QLatin1String("Iva:")) {
            CosteoImportacion::cambie_iva(g.c, n);
        } else if (rotulo == QLatin1String("Retefuente:")) {
            CosteoImportacion::cambie_retefuente(g.c, n);
        } else if (rotulo == QLatin1String("Reteiva:")) {
            CosteoImportacion::cambie_reteiva(g.c, n);
        } else if (rotulo == QLatin1String("Reteica:")) {
            CosteoImportacion::cambie_reteica(g.c, n);
        } else if (rotulo == QLatin1String("Base Retefuente:")) {
            // The base is stored first, because the recalculation receives only g.c and takes the
            // new base from there.
            g.c.baseret = n;
            CosteoImportacion::cambie_base_retencion(g.c);
        } else if (rotulo == QLatin1String("Moneda:")) {
            // The cast drops decimals, so 2.7 is kept as currency 2.
            g.moneda = int(n);
        } else if (rotulo == QLatin1String("TRM")) {
            g.trm = n;
        }
    }
    // The whole panel is redrawn, since one box can change several others: a new IVA rate also
    // affects the amounts and totals shown.
    muestre_panel();
}
