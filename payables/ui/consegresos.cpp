// Over the thin size: its voucher lines are typed over and checked here (an editable grid with pickers), beside four payment panels.
#include "payables/ui/consegresos.h"

#include "accounting/lineascomprobante.h"
#include "accounting/notasdoc.h"
#include "payables/dmcja.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/modelolineas.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

// Shows one saved disbursement: the constructor fills the key table and opens the document through
// m_core, and cree() builds the widgets only if that succeeded. Header, totals and payment grids
// display what m_core holds. The accounting grid edits m_core's in-memory dataset, where leaving a
// column checks the value and leaving a row posts the line. Account, third-party and centre
// pickers open beside the window, and their choice reaches the edited line either when the picker
// closes or when this window becomes active again. Four detail panels are shown on request, and F2
// closes one before it will print.
VELMORA_REGISTER_WINDOW(Tfconsegresos);

using namespace Ventanas;

namespace {
QString dinero(double v)
{
    return Tlineascomprobante::moneda(v);
}

// A value that does not convert to a date is shown as its own trimmed text, so a null gives an
// empty string and 5 March 2024 gives "2024/03/05".
QString fecha(const QVariant &v)
{
    return v.toDate().isValid() ? v.toDate().toString(QStringLiteral("yyyy/MM/dd")) : v.toString().trimmed();
}

// The accounting grid's columns; leaving one checks its value.
const char *const kCamposCont[] = {"CUEN_COD", "EGCO_NIT", "EGCO_PROY", "EGCO_CENTRO", "EGCO_CONC",
                                   "EGCO_CATEG", "EGCO_BASEM", "EGCO_PORC", "EGCO_DEBITOS", "EGCO_CREDITOS"};
// Paired with kCamposCont by position: entry 5 of both is the category. The loops in cree() count
// to 10 and abra_elector() switches on the column number, so adding or moving a column means
// changing both arrays, the width table and that switch together.
const char *const kTitulosCont[] = {"Cuenta", "Tercero", "Centro", "Subcentro", "Concepto",
                                    "Categoría", "Base", "Porc.", "Débitos", "Créditos"};
} // namespace

// The second argument of each entry is the name by which cree() later asks boton_de() for the
// button, so a name changed here has to change there too.
Tfconsegresos::Tfconsegresos(QWidget *parent) : TfconsultaDocumento(parent)
{
    using T = TeclasConsulta;
    m_teclas = {T::boton(QStringLiteral("F2: Imprimir"), QStringLiteral("imprimir"), [this] { imprimir(); }, Qt::Key_F2),
                T::boton(QStringLiteral("F11:Contabilidad"), QStringLiteral("contabilidad"), [this] { contabilizar(); }, Qt::Key_F11),
                T::boton(QStringLiteral("F12:Notas"), QStringLiteral("notas"), [this] { abra_notas(); }, Qt::Key_F12),
                T::boton(QStringLiteral("Detalle Pago"), QStringLiteral("detalle"), [this] { muestre_documentos(); }),
                T::boton(QStringLiteral("F4:Pago Caja"), QStringLiteral("pagocaja"), [this] { muestre_caja(); }, Qt::Key_F4),
                T::boton(QStringLiteral("F5:Pago Banco"), QStringLiteral("pagobanco"), [this] { muestre_banco(); }, Qt::Key_F5),
                T::boton(QStringLiteral("F6:Cruce cuentas"), QStringLiteral("cruces"), [this] { muestre_cruces(); }),
                T::boton(QStringLiteral("Almera"), QStringLiteral("almera"), [this] { almera(); }),
                T::boton(QStringLiteral("Esc:Salir"), QStringLiteral("salir"), [this] { cierre(this); }, Qt::Key_Escape)};
    // When the core answers anything but Abierta, cree() is not run and the grid, panel and button
    // pointers stay null. m_abierta records this for changeEvent(), which may be called on a
    // window without contents.
    m_abierta = abra_documento(QStringLiteral("Consulta de egresos"), QStringLiteral("Tfconsegresos"), 140, 150,
                               [this] { return m_core.abra() == TConsultaCompra::Apertura::Abierta; });
    if (m_abierta) cree();
}

Tfconsegresos::~Tfconsegresos()
{
    // Runs while m_core and its datasets still exist, because members are destroyed only after
    // this body ends.
    m_core.descarte_contables();
}

// The last argument joins the grid's name with the document's prefix and number, so each grid of
// each document gets its own: with prefix EG and number 15 the cash grid passes "pagocajaEG15".
DbGrid *Tfconsegresos::grilla(ClientDataSet *ds, const QList<ColumnaLinea> &columnas, const QStringList &sumas, const QString &nombre)
{
    return grilla_lectura(ds, columnas, sumas, nombre, nombre + m_core.consulta.prefijo() + m_core.consulta.numero_documento());
}

// The four panels share the same button caption and the same way back: the accounting grid takes
// the focus. m_gridCont is read when the lambda runs, not when the panel is made.
QGroupBox *Tfconsegresos::panel(const QString &titulo, QWidget *contenido, const QString &nombre)
{
    return panel_detalle(titulo, contenido, nombre, QStringLiteral("F2:Continuar"), [this] { m_gridCont->setFocus(); });
}

// Called once, from the constructor, with the document already open. The order matters: the
// accounting grid needs its model before its selection is connected, the panels must exist before
// they enter the layout, and the button row must exist before its buttons are looked up.
void Tfconsegresos::cree()
{
    TConsultaCompra &c = m_core.consulta;
    auto d = [&](const char *campo) { return dinero(c.numero(QString::fromLatin1(campo))); };
    // Only the answer SI, after trimming, sets this flag; a blank or any other answer leaves it
    // false. It goes with the rate, origin value and exchange difference totals and with the
    // exchange difference column of the documents paid.
    const bool tasa = fdm->configuracion(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"),
                                         QStringLiteral("PREGUNTAR TASA DE CAMBIO EN DOCUMENTOS DE CUENTAS POR PAGAR"))
                          .trimmed() == QLatin1String("SI");

    // Header.
    auto *cab = new QGridLayout;
    QString nombreCaja, nombreClase;
    // An empty id skips its lookup and leaves the name blank. Both lookups share one guarded call,
    // so if the first throws, the second is not reached and its name stays blank as well.
    FbConnection::guarded([&] {
        if (!c.texto(QStringLiteral("CAJA_ID")).isEmpty())
            nombreCaja = Tfdmcja::nombre_caja(c.encabezado.value(QStringLiteral("CAJA_ID")));
        if (!c.texto(QStringLiteral("CLEG_ID")).isEmpty())
            nombreClase = Tfdmcja::nombre_clase_egreso(c.encabezado.value(QStringLiteral("CLEG_ID")));
    });
    auto *tipo = new QComboBox;
    tipo->setObjectName(QStringLiteral("tipo"));
    tipo->addItem(QStringLiteral("CUENTA POR PAGAR"), QStringLiteral("1"));
    tipo->addItem(QStringLiteral("TRASLADO A CAJA"), QStringLiteral("2"));
    tipo->addItem(QStringLiteral("OTROS EGRESOS"), QStringLiteral("3"));
    // The stored code is matched against the item data, not the caption: "2" selects index 1,
    // TRASLADO A CAJA. An unknown code gives -1, which leaves the combo with nothing selected.
    tipo->setCurrentIndex(tipo->findData(c.texto(QStringLiteral("EGRE_TIPO"))));
    tipo->setEnabled(false);
    using F = FormaCampos::Formato;
    // Entries without a field name get their text from a lambda. These lambdas hold nombreCaja and
    // nombreClase by reference, so they may run only while cree() is still running, and both names
    // must be looked up before this point.
    FormaCampos(cab, c.encabezado, m_cajas, 8)
        .ponga({{QStringLiteral("Número:"), {}, 1, F::Texto, true, [&] { return c.prefijo() + QLatin1Char(' ') + c.numero_documento(); }},
                {QStringLiteral("Fecha:"), QStringLiteral("EGRE_FECHA"), 1, F::Fecha},
                {QStringLiteral("Beneficiario:"), {}, 3, F::Texto, true,
                 [&] { return c.texto(QStringLiteral("TERC_NIT")) + QStringLiteral(" - ") + c.texto(QStringLiteral("EGRE_NOMTERC")); }},
                {QStringLiteral("Concepto:"), QStringLiteral("EGRE_CONC"), 3},
                {QStringLiteral("Tipo:"), {}, 1, F::Texto, true, {}, tipo},
                {QStringLiteral("Caja:"), {}, 1, F::Texto, true, [&] { return nombreCaja; }},
                {QStringLiteral("Clase:"), {}, 3, F::Texto, true, [&] { return nombreClase; }}});

    // Totals.
    QGridLayout *tot = cajas_totales({{QStringLiteral("Valor:"), d("EGRE_MONTO")},
                                      {QStringLiteral("Ret. Fuente:"), d("EGRE_RTFTEMONTO")},
                                      {QStringLiteral("Ret. I.V.A.:"), d("EGRE_RTIVAMONTO")},
                                      {QStringLiteral("Ret. ICA:"), d("EGRE_RTICAMONTO")},
                                      {QStringLiteral("AutoRenta:"), d("EGRE_RTCREE")},
                                      {QStringLiteral("Descuento:"), d("EGRE_DTOF")},
                                      {QStringLiteral("Excedente:"), d("EGRE_EXCEDENTE")},
                                      {QStringLiteral("De caja:"), dinero(m_core.total_caja())},
                                      {QStringLiteral("Del Banco:"), dinero(m_core.total_banco())},
                                      {QStringLiteral("Cruce cuentas:"), dinero(m_core.total_cruces())},
                                      {QStringLiteral("Tasa cambio:"), QString::number(c.numero(QStringLiteral("EGRE_TRM")), 'f', 2), tasa},
                                      {QStringLiteral("Vr.Origen:"), QString::number(m_core.vr_origen(), 'f', 4), tasa},
                                      {QStringLiteral("Dif. cambio:"), dinero(c.suma(QStringLiteral("EGDE_DIFCAMBIO"))), tasa}},
                                     5);
    auto *obs = m_cajas.nueva(QStringLiteral("Observaciones:"), c.texto(QStringLiteral("EGRE_OBS")));

    // Accounting lines: typed over in memory, checked when a column is left.
    QStringList camposCont, titulosCont;
    // Field names are plain ASCII, but the captions carry accents, as in "Categoría", and
    // therefore need fromUtf8().
    for (int i = 0; i < 10; ++i) {
        camposCont << QString::fromLatin1(kCamposCont[i]);
        titulosCont << QString::fromUtf8(kTitulosCont[i]);
    }
    // The model works on the core's dataset itself, not on a copy, so a typed value is already
    // there when valide_contable() checks its column.
    m_modCont = new ModeloLineas(&m_core.contabilidad, this);
    m_modCont->setColumns(camposCont, titulosCont);
    // With no edit pending there is nothing to post and the answer is true; otherwise the result
    // of post() is passed back.
    m_modCont->poste = [this] {
        ClientDataSet &ds = m_core.contabilidad;
        return ds.state() == ClientDataSet::Browse || ds.post();
    };
    m_gridCont = new DbGrid;
    m_gridCont->setObjectName(QStringLiteral("grillaContable"));
    m_gridCont->setModelo(m_modCont);
    estilo_grilla(m_gridCont);
    // Set after estilo_grilla() so that cell selection is what remains: editing and checking here
    // go cell by cell, not by whole rows.
    m_gridCont->setSelectionBehavior(QAbstractItemView::SelectItems);
    // F2 prints here, so it does not open a cell; typing over a cell does.
    m_gridCont->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    {
        const int caracteres[] = {12, 14, 7, 9, 32, 9, 13, 8, 15, 15};
        const int digito = fontMetrics().horizontalAdvance(QLatin1Char('0'));
        // Without this the credits column could be stretched over the free space and lose the
        // width computed for it below.
        m_gridCont->horizontalHeader()->setStretchLastSection(false);
        // Widths are given in characters and follow the window's font: with a digit 7 pixels wide,
        // the account column takes 12 * 7 + 12 = 96 pixels and the concept column 32 * 7 + 12 =
        // 236.
        for (int i = 0; i < 10; ++i) m_gridCont->setColumnWidth(i, caracteres[i] * digito + 12);
    }
    m_gridCont->setSumas({QStringLiteral("EGCO_DEBITOS"), QStringLiteral("EGCO_CREDITOS")});
    m_gridCont->setProperty("nombre_archivo", QStringLiteral("egreso") + c.prefijo() + c.numero_documento());
    // A Qt view gets a new selection model with each model set on it, so this connection has to
    // come after setModelo(). Going from debits in row 2 to the account in row 3 first checks
    // EGCO_DEBITOS, then posts row 2, and then selects the new cell in a later pass.
    connect(m_gridCont->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &actual, const QModelIndex &anterior) {
                ClientDataSet &ds = m_core.contabilidad;
                // A typed line is checked on leaving the column, and kept in memory on leaving the row.
                if (anterior.isValid() && ds.state() != ClientDataSet::Browse && !m_core.valide_contable(m_modCont->campo(anterior.column())))
                    m_modCont->refresque();
                // Moving sideways within a row keeps the edit pending; only a change of row posts
                // it. The first selection has no previous cell, so it neither checks nor posts.
                if (anterior.isValid() && anterior.row() != actual.row() && ds.state() != ClientDataSet::Browse) {
                    ds.post();
                    // Keeps the target inside the model: with 5 rows, a target row of 5 would
                    // become 4.
                    const int fila = std::min(actual.row(), m_modCont->rowCount() - 1);
                    // The reset waits for the event loop because it invalidates the indexes this
                    // signal is still delivering. Row and column are therefore captured as plain
                    // numbers; c here is the column and hides the document of the same name. With
                    // the grid as context, the call is dropped if the grid is destroyed first.
                    QTimer::singleShot(0, m_gridCont, [this, fila, c = actual.column()] {
                        m_modCont->reset();
                        m_gridCont->setCurrentIndex(m_modCont->index(fila, c));
                    });
                    // The record cursor is not moved in this pass. Selecting the cell after the
                    // reset raises the signal again, and with the dataset back in Browse that
                    // second pass moves it.
                    return;
                }
                // Record numbers count from 0, like rows. With 4 records, rows 0 to 3 move the
                // cursor, while a row past the last record has nothing to move to. Outside Browse
                // the cursor stays on the line being edited.
                if (actual.isValid() && actual.row() < ds.recordCount() && ds.state() == ClientDataSet::Browse) ds.setRecNo(actual.row());
            });
    connect(m_gridCont, &QTableView::doubleClicked, this, [this](const QModelIndex &ix) { abra_elector(ix.column()); });

    // Documents paid, with their type's short name.
    ClientDataSet &docs = c.lineas;
    // Remembers the names already asked for, so twenty lines of two document types call
    // nombre_tipo() twice rather than twenty times.
    QHash<int, QString> nombres;
    calcule(docs, {{QStringLiteral("TIPO"),
                    [&](int fila) {
                        const int t = docs.rowValue(fila, docs.fieldIndex(QStringLiteral("EGDE_TIPODOC"))).toInt();
                        if (!nombres.contains(t)) nombres.insert(t, m_core.nombre_tipo(t));
                        return QVariant(nombres.value(t));
                    },
                    QMetaType::QString}});
    // Filling TIPO counts as a change to the dataset; merging the log makes the column part of the
    // loaded data instead of a pending edit.
    docs.mergeChangeLog();
    m_gridDocs = grilla(&docs,
                        {{"TIPO", "Tipo"}, {"EGDE_PREFIJO", "Prefijo"}, {"EGDE_NUMERO", "Número"}, {"EGDE_NUMPROV", "Nro. Prov."},
                         {"EGDE_ABONO", "Abono"}, {"EGDE_RTFTE", "Ret.Fuente"}, {"EGDE_RTIVA", "Ret.IVA"}, {"EGDE_RTICA", "Ret.ICA"},
                         {"EGDE_RCREE", "AutoRenta"}, {"EGDE_DTOF", "Descuento"}, {"EGDE_DIFCAMBIO", "Dif.Cambio", true, tasa}},
                        {QStringLiteral("EGDE_ABONO"), QStringLiteral("EGDE_RTFTE"), QStringLiteral("EGDE_RTIVA"),
                         QStringLiteral("EGDE_RTICA"), QStringLiteral("EGDE_RCREE"), QStringLiteral("EGDE_DTOF"),
                         QStringLiteral("EGDE_DIFCAMBIO")},
                        QStringLiteral("pagocxp"));
    m_panelDocs = panel(QStringLiteral("Pago cuenta por pagar "), m_gridDocs, QStringLiteral("panelDocumentos"));

    // Cash payments.
    m_gridCaja = grilla(&m_core.caja,
                        {{"CAJA_NOMBRE", "Caja"}, {"FOPA_NOM", "Forma de pago"}, {"EGCA_BANCO", "Banco"}, {"EGCA_CUENTA", "Cuenta"},
                         {"EGCA_NUMERO", "Número"}, {"EGCA_FECHA", "Fecha"}, {"EGCA_MONTO", "Monto"}},
                        {QStringLiteral("EGCA_MONTO")}, QStringLiteral("pagocaja"));
    m_panelCaja = panel(QStringLiteral("Pago de caja "), m_gridCaja, QStringLiteral("panelCaja"));

    // Bank payment: its first row.
    auto *banco = new QWidget;
    auto *bl = new QGridLayout(banco);
    // With no bank row, value(0) gives an empty map: the texts taken from it are blank and the
    // amount is formatted from 0. The boxes are built all the same, so the panel always has its
    // full form.
    const QVariantMap b = m_core.banco.value(0);
    const QList<QPair<QString, QString>> filasBanco{
        {QStringLiteral("Tipo:"), m_core.tipo_banco()},
        {QStringLiteral("Cuenta:"), b.value(QStringLiteral("CUBA_COD")).toString().trimmed() + QStringLiteral(" ") + m_core.numero_cuenta_banco()},
        {QStringLiteral("Número:"), b.value(QStringLiteral("EGBC_NUMERO")).toString().trimmed()},
        {QStringLiteral("Fecha pago:"), fecha(b.value(QStringLiteral("EGBC_FECHA")))},
        {QStringLiteral("Prefijo:"), b.value(QStringLiteral("PRBA_PREF")).toString().trimmed()},
        {QStringLiteral("Beneficiario:"), b.value(QStringLiteral("EGBC_BENEF")).toString().trimmed()},
        {QStringLiteral("Monto:"), dinero(b.value(QStringLiteral("EGBC_MONTO")).toDouble())},
        {QStringLiteral("Concepto pago:"), b.value(QStringLiteral("EGBC_CONCEPTO")).toString().trimmed()}};
    for (int i = 0; i < filasBanco.size(); ++i) {
        auto *e = new QLineEdit(filasBanco[i].second);
        e->setReadOnly(true);
        e->setObjectName(QStringLiteral("banco ") + filasBanco[i].first);
        // Registered with the "Banco " prefix because the header already has boxes captioned
        // "Número:", "Tipo:" and "Beneficiario:". A lookup through caja() must use the longer
        // name, such as "Banco Número:".
        m_cajas.agregue(QStringLiteral("Banco ") + filasBanco[i].first, e);
        // Two label and box pairs per row: item 3, the payment date, lands in row 1 with its label
        // in column 2 and its box in column 3.
        bl->addWidget(new QLabel(filasBanco[i].first), i / 2, (i % 2) * 2);
        bl->addWidget(e, i / 2, (i % 2) * 2 + 1);
    }
    auto *gmf = new QCheckBox(QStringLiteral("Causar GMF"));
    gmf->setChecked(b.value(QStringLiteral("EGBC_GMF")).toString().trimmed() == QLatin1String("S"));
    // Ignoring the mouse and refusing the focus keeps the box from being changed without the
    // greyed look of a disabled one.
    gmf->setAttribute(Qt::WA_TransparentForMouseEvents);
    gmf->setFocusPolicy(Qt::NoFocus);
    // Eight items fill rows 0 to 3, and (8 + 1) / 2 = 4 puts the check box on the next one.
    // Rounding up keeps this right for an odd number of items too.
    bl->addWidget(gmf, int(filasBanco.size() + 1) / 2, 0, 1, 2);
    m_panelBanco = panel(QStringLiteral("Pago del Banco "), banco, QStringLiteral("panelBanco"));

    // Cross-offs against receivables.
    m_gridCruces = grilla(&m_core.cruces,
                          {{"TIDO_NOMCORTO", "Tipo"}, {"EGCC_PREFIJO", "Prefijo"}, {"EGCC_NUMERO", "Número"}, {"EGCC_SUCURSAL", "Sucursal"},
                           {"EGCC_ABONO", "Abono"}, {"EGCC_RTFTE", "Ret.Fuente"}, {"EGCC_RTIVA", "Ret.IVA"}, {"EGCC_RTICA", "Ret.ICA"},
                           {"EGCC_RCREE", "AutoRenta"}, {"EGCC_DTOF", "Descuento"}, {"EGCC_DIFCAMBIO", "Dif.Cambio"}},
                          {QStringLiteral("EGCC_ABONO")}, QStringLiteral("cruceegreso"));
    m_panelCruces = panel(QStringLiteral("Pago de Cliente"), m_gridCruces, QStringLiteral("panelCruces"));
    // The documents and cash panels hide when the focus leaves them.
    m_gridDocs->installEventFilter(this);
    m_gridCaja->installEventFilter(this);

    m_anulado = panel_anulado(QStringLiteral("ANULADO: ") + c.razon(), c.anulado());
    m_auditoria = new QLabel(c.auditoria());
    m_auditoria->setObjectName(QStringLiteral("auditoria"));

    // Has to come before the boton_de() calls below, which look for the buttons by name.
    QFrame *botones = fila_botones_salida();
    m_bContabil = boton_de(QStringLiteral("contabilidad"));
    m_bContabil->setEnabled(m_core.contabilidad_activa());
    boton_de(QStringLiteral("notas"))->setEnabled(disponible(QStringLiteral("Tfnotasdoc")));
    m_bDetalle = boton_de(QStringLiteral("detalle"));
    m_bDetalle->setEnabled(m_core.detalle_pago_activo());
    m_bAlmera = boton_de(QStringLiteral("almera"));
    m_bAlmera->setVisible(CargaCalidad::configurado(CargaCalidad::egreso()));

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(cab);
    lay->addWidget(m_anulado);
    lay->addWidget(m_gridCont, 1);
    for (QGroupBox *p : {m_panelDocs, m_panelCaja, m_panelBanco, m_panelCruces}) lay->addWidget(p, 1);
    auto *abajo = new QHBoxLayout;
    auto *izq = new QVBoxLayout;
    izq->addWidget(new QLabel(QStringLiteral("Observaciones:")));
    izq->addWidget(obs);
    izq->addWidget(m_auditoria);
    izq->addStretch();
    abajo->addLayout(izq, 1);
    abajo->addLayout(tot, 2);
    lay->addLayout(abajo);
    lay->addWidget(botones);
    m_gridCont->setFocus();
}

// Only watches: the event goes on to the base class, so the grid still handles its own loss of
// focus.
bool Tfconsegresos::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusOut && (o == m_gridDocs || o == m_gridCaja)) {
        QGroupBox *p = o == m_gridDocs ? m_panelDocs : m_panelCaja;
        // Postponed until the focus has settled on its new widget, which is not yet certain while
        // FocusOut is being delivered.
        QTimer::singleShot(0, p, [p] {
            QWidget *f = QApplication::focusWidget();
            // The panel stays open when no widget of the application has the focus, when the focus
            // is in another window, or when it went to the panel's own button. Moving to the
            // accounting grid hides it.
            if (f && !p->isAncestorOf(f) && f->window() == p->window()) p->hide();
        });
    }
    return QWidget::eventFilter(o, e);
}

// Column numbers follow kCamposCont: 0 is the account, 1 the third party, and 2 and 3 both choose
// from the centres window. A double click on a later column opens nothing.
void Tfconsegresos::abra_elector(int columna)
{
    // The picker is a child window beside this one: its choice is read when it closes, before
    // the opener clears what it left.
    const auto al_volver = hija([this] {
        if (m_core.tome_elecciones()) m_modCont->refresque();
    });
    switch (columna) {
    case 0: abra(QStringLiteral("Tfcuentas"), this, al_volver); break;
    case 1: abra(QStringLiteral("Tfterceros"), this, al_volver); break;
    case 2:
    case 3: abra(QStringLiteral("Tfcentros"), this, al_volver); break;
    default: break;
    }
}

// This event arrives both on gaining and on losing activation, hence the isActiveWindow() test.
// m_abierta is checked before m_modCont is used, since that pointer is null if cree() did not run.
// tome_elecciones() stands last so that a choice is taken only when the other conditions hold.
void Tfconsegresos::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    // Back from a picker: its choice goes into the line being edited, or a new one.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && m_abierta && m_core.tome_elecciones()) {
        m_modCont->refresque();
    }
}

// Closes at most one panel per call and tells the caller whether it did. A panel must hold the
// focus to be closed, except the bank one, which opens without taking it. With the cross-offs
// panel open but the focus in the accounting grid, the answer is false and F2 goes on to print.
bool Tfconsegresos::cierre_panel()
{
    // F2 inside a panel only closes it.
    for (QGroupBox *p : {m_panelDocs, m_panelCaja, m_panelBanco, m_panelCruces})
        if (p->isVisible() && (p->isAncestorOf(focusWidget()) || p == m_panelBanco)) {
            p->hide();
            m_gridCont->setFocus();
            return true;
        }
    return false;
}

void Tfconsegresos::imprimir()
{
    if (cierre_panel()) return;
    imprima(m_core.consulta.tipo_documento().tipo, m_core.consulta.id());
}

void Tfconsegresos::abra_notas()
{
    if (!disponible(QStringLiteral("Tfnotasdoc"))) return;
    // The document is handed over before the window opens, because abra() is given only the
    // window's name and carries no id.
    NotasDocumento::entregue(62, m_core.consulta.id());
    abra(QStringLiteral("Tfnotasdoc"), this);
}

void Tfconsegresos::muestre_documentos()
{
    if (!m_bDetalle->isEnabled()) return;
    m_panelDocs->show();
    m_gridDocs->setFocus();
}

void Tfconsegresos::muestre_caja()
{
    // The core decides whether there is anything to show. Unlike the detail button, this one is
    // not disabled in cree(), so the test has to be made on each call.
    if (!m_core.panel_caja()) return;
    m_panelCaja->show();
    m_gridCaja->setFocus();
}

// Leaves the focus where it was, which is why cierre_panel() accepts this panel without looking at
// the focus.
void Tfconsegresos::muestre_banco()
{
    if (!m_core.panel_banco()) return;
    m_panelBanco->show();
}

// Opens without any condition. Its grid is not watched by eventFilter(), so the panel stays when
// the focus leaves it.
void Tfconsegresos::muestre_cruces()
{
    m_panelCruces->show();
    m_gridCruces->setFocus();
}

void Tfconsegresos::almera()
{
    if (!CargaCalidad::configurado(CargaCalidad::egreso())) return;
    FbConnection::guarded([this] { m_core.almera(); });
}
