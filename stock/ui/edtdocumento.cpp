/*
 * Presents a saved document read-only: header fields, a grid of lines, details of the current line
 * and a bar of actions, all shaped by the Textos and the Definicion that each kind supplies. The
 * constructor creates the controls, opens the document through `core` and only then binds the
 * data. From there each change of row runs muestre_linea, which reads the core's current line.
 * Function keys pressed in a child control are sent by an event filter to the window's
 * keyPressEvent, which calls the same methods as the buttons. Other windows receive their article
 * through the shared fdm, set just before they open.
 */
#include "stock/ui/edtdocumento.h"

#include "catalog/dmart.h"

#include "shell/ui/comunes.h"
#include "shell/ui/ventanas.h"
#include "platform/datasetmodel.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Ventanas;

namespace {
// The window sees the function keys before the focused control, and Enter moves on like Tab.
class Teclas : public QObject
{
public:
    explicit Teclas(TfedtDocumento *w) : QObject(w), m_w(w) {}
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress) return false;
        auto *k = static_cast<QKeyEvent *>(e);
        const int key = k->key();
        if ((key >= Qt::Key_F1 && key <= Qt::Key_F12) || key == Qt::Key_Escape) {
            // The filter sits on the child controls and not on the window, so this event does not
            // come back here. Returning true keeps the control from acting on the key as well.
            QCoreApplication::sendEvent(m_w, k);
            return true;
        }
        // Enter on a push button is left alone so that the button can use it. Elsewhere a Tab is
        // sent to the same control; it passes through this filter again, matches neither test and
        // goes on to the control.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !qobject_cast<QPushButton *>(o)) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(o, &tab);
            return true;
        }
        return false;
    }

private:
    TfedtDocumento *m_w;
};
} // namespace

QLineEdit *TfedtDocumento::campo(const QString &nombre)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(nombre);
    e->setReadOnly(true);
    return e;
}

// Creates the controls first and opens the document afterwards, so the members exist even when the
// opening fails. The body has to read m_textos, because `textos` has been moved from.
TfedtDocumento::TfedtDocumento(TVistaDocumento::Definicion definicion, Textos textos, QWidget *parent)
    : QWidget(parent), core(std::move(definicion), this), m_textos(std::move(textos))
{
    setObjectName(m_textos.clase);
    setWindowTitle(m_textos.titulo);
    dimensione_hija(this, 150, m_textos.margen_ancho);

    // Header, from the kind's field list.
    auto *cab = new QGridLayout;
    for (const Campo &c : m_textos.campos) {
        QWidget *w = nullptr;
        if (c.tipo == Campo::Casilla) {
            auto *k = new QCheckBox(c.etiqueta, this);
            k->setEnabled(false);
            w = k;
        } else {
            QLineEdit *e = campo(c.nombre);
            if (c.maximo > 0) e->setMaximumWidth(c.maximo);
            w = e;
            // The label takes the cell to the left, so a labelled text field needs a
            // columna_rejilla of at least 1. A check box carries its own label and has no such
            // need.
            if (!c.etiqueta.isEmpty()) cab->addWidget(new QLabel(c.etiqueta), c.fila, c.columna_rejilla - 1);
        }
        w->setObjectName(c.nombre);
        cab->addWidget(w, c.fila, c.columna_rejilla, 1, c.ancho);
        // m_campos holds one widget for each entry of m_textos.campos, in the same order;
        // muestre_encabezado pairs the two lists by index.
        m_campos << w;
    }
    cab->setColumnStretch(m_textos.columna_elastica, 1);

    // Annulment mark: a stamp and the annulment text.
    m_anulado = new QFrame(this);
    m_anulado->setObjectName(QStringLiteral("anulado"));
    // The selector names the frame because QLabel derives from QFrame: a plain QFrame rule would
    // also draw this background and border on the labels inside.
    m_anulado->setStyleSheet(QStringLiteral("QFrame#anulado { background: #fff0f0; border: 1px solid #c00000; }"));
    auto *sello = new QLabel(QStringLiteral("ANULADO"), m_anulado);
    sello->setObjectName(QStringLiteral("sello"));
    sello->setStyleSheet(QStringLiteral("QLabel { color: #c00000; font: bold 18pt; border: 3px solid #c00000; "
                                        "padding: 2px 10px; }"));
    m_textoAnulado = new QLabel(m_anulado);
    m_textoAnulado->setObjectName(QStringLiteral("texto_anulado"));
    m_textoAnulado->setWordWrap(true);
    m_textoAnulado->setStyleSheet(QStringLiteral("QLabel { color: #800000; font-weight: bold; }"));
    auto *la = new QHBoxLayout(m_anulado);
    la->addWidget(sello);
    la->addWidget(m_textoAnulado, 1);
    m_anulado->hide();

    // Lines.
    m_grilla = new DbGrid(this);
    m_grilla->setObjectName(QStringLiteral("grilla"));
    m_grilla->verticalHeader()->show();
    m_grilla->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grilla->setTituloImpresion(m_textos.titulo);
    if (!m_textos.archivo.isEmpty()) m_grilla->setProperty("nombre_archivo", m_textos.archivo);
    auto *nav = new QHBoxLayout;
    nav->setSpacing(2);
    const QList<QPair<QString, QString>> flechas{{QStringLiteral("|<"), QStringLiteral("primero")},
                                                  {QStringLiteral("<"), QStringLiteral("anterior")},
                                                  {QStringLiteral(">"), QStringLiteral("siguiente")},
                                                  {QStringLiteral(">|"), QStringLiteral("ultimo")}};
    for (int i = 0; i < flechas.size(); ++i) {
        auto *b = new QToolButton(this);
        b->setText(flechas[i].first);
        b->setObjectName(flechas[i].second);
        b->setFocusPolicy(Qt::NoFocus);
        nav->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, i] {
            QAbstractItemModel *m = m_grilla->model();
            // With no rows, the last-row calculation below would give -1.
            if (!m || m->rowCount() == 0) return;
            const int actual = std::max(0, m_grilla->currentIndex().row());
            // The target row is kept within the grid. With 10 rows and row 9 current, next gives
            // min(9, 10) = 9. With no current row, -1 is first raised to 0, so next goes to row 1
            // and previous to row 0.
            const int fila = i == 0 ? 0 : i == 1 ? std::max(0, actual - 1) : i == 2 ? std::min(m->rowCount() - 1, actual + 1)
                                                                                  : m->rowCount() - 1;
            m_grilla->setCurrentIndex(m->index(fila, std::max(0, m_grilla->currentIndex().column())));
        });
    }
    nav->addStretch(1);

    // Below the lines.
    m_obs = campo(QStringLiteral("obs"));
    m_articulo = campo(QStringLiteral("articulo"));
    m_bodegaLinea = campo(QStringLiteral("bodega_linea"));
    m_ref = campo(QStringLiteral("ref"));
    auto *pie = new QGridLayout;
    pie->addWidget(new QLabel(QStringLiteral("Obs:")), 0, 0);
    pie->addWidget(m_obs, 0, 1, 1, 3);
    pie->addWidget(new QLabel(QStringLiteral("Artículo:")), 1, 0);
    pie->addWidget(m_articulo, 1, 1);
    auto *rotuloRef = new QLabel(QStringLiteral("Ref:"));
    pie->addWidget(rotuloRef, 1, 2);
    pie->addWidget(m_ref, 1, 3);
    auto *rotuloBodega = new QLabel(QStringLiteral("Bodega:"));
    pie->addWidget(rotuloBodega, 2, 0);
    pie->addWidget(m_bodegaLinea, 2, 1);
    // A kind whose view names neither leaves them out.
    rotuloRef->setVisible(m_textos.pie_referencia);
    m_ref->setVisible(m_textos.pie_referencia);
    rotuloBodega->setVisible(m_textos.pie_bodega);
    m_bodegaLinea->setVisible(m_textos.pie_bodega);
    auto *ult = new QLabel(QStringLiteral("Ult.modificación:"));
    pie->addWidget(ult, 2, 2);
    m_auditoria = new QLabel(this);
    m_auditoria->setObjectName(QStringLiteral("auditoria"));
    pie->addWidget(m_auditoria, 2, 3);
    pie->setColumnStretch(1, 2);
    pie->setColumnStretch(3, 1);

    // Line observations, shown by F5.
    m_panelObs = new QFrame(this);
    m_panelObs->setObjectName(QStringLiteral("panel_obs"));
    m_panelObs->setFrameShape(QFrame::StyledPanel);
    m_obsLinea = new QPlainTextEdit(m_panelObs);
    m_obsLinea->setObjectName(QStringLiteral("obs_linea"));
    m_obsLinea->setReadOnly(true);
    m_obsLinea->setMaximumHeight(80);
    auto *lo = new QHBoxLayout(m_panelObs);
    lo->addWidget(m_obsLinea, 1);
    auto *bCont = new QPushButton(m_textos.continua_obs, m_panelObs);
    bCont->setObjectName(QStringLiteral("Continua"));
    bCont->setFocusPolicy(Qt::NoFocus);
    lo->addWidget(bCont, 0, Qt::AlignTop);
    // The button and F5 share this slot, so the button inside the panel serves to close it.
    connect(bCont, &QPushButton::clicked, this, &TfedtDocumento::Observaciones);
    m_panelObs->hide();

    QHBoxLayout *f = nullptr;
    QFrame *botones = panel_botones(this, &f);
    connect(boton(f, QStringLiteral("F2: Imprimir"), QStringLiteral("Imprimir")), &QPushButton::clicked, this,
            &TfedtDocumento::Imprimir);
    m_contabilidad = boton(f, QStringLiteral("F11:Contabilidad"), QStringLiteral("Contabilidad"));
    connect(m_contabilidad, &QPushButton::clicked, this, &TfedtDocumento::Contabilidad);
    m_rotulos = boton(f, QStringLiteral("F9: Rótulos"), QStringLiteral("Rotulos"));
    connect(m_rotulos, &QPushButton::clicked, this, &TfedtDocumento::Rotulos);
    m_replica = boton(f, QStringLiteral("Replica Inv"), QStringLiteral("ReplicaInv"));
    connect(m_replica, &QPushButton::clicked, this, &TfedtDocumento::ReplicaInv);
    f->addStretch(1);
    connect(boton(f, QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this,
            [this] { cierre(this); });

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(cab);
    lay->addWidget(m_anulado);
    lay->addWidget(m_grilla, 1);
    lay->addLayout(nav);
    lay->addWidget(m_panelObs);
    lay->addLayout(pie);
    lay->addWidget(botones);

    auto *teclas = new Teclas(this);
    // findChildren sees only the controls that exist at this moment, so this comes after the whole
    // window is built. A control that a derived class creates later needs the filter installed on
    // it separately.
    for (QWidget *w : findChildren<QWidget *>()) w->installEventFilter(teclas);

    if (core.abra() != TVistaDocumento::Apertura::Abierta) {
        m_cerrada = true;
        // Closing waits for the event loop because this constructor, and that of a derived class,
        // are still running. Until then m_cerrada makes printing, posting, labels and the article
        // queries return at once.
        QTimer::singleShot(0, this, [this] { cierre(this); });
        return;
    }
    // The copy button needs three things together: a kind that allows it, a true
    // core.replica_existencias() and a document with a mapa_copia. ReplicaInv later relies on this
    // visibility instead of repeating the test.
    m_replica->setVisible(m_textos.replica && core.replica_existencias() && core.documento().mapa_copia.has_value());
    // A kind that posts nothing or prints no labels (a production plan) shows no key for it.
    m_contabilidad->setVisible(tiene_contabilidad());
    m_rotulos->setVisible(tiene_rotulos());
    muestre_encabezado();
    // The data is bound before any column is hidden or sized, since those calls refer to columns
    // by their position in m_textos.columnas.
    m_grilla->setDataSet(&core.lineas, m_textos.columnas, m_textos.titulos);
    m_grilla->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder); // line order
    m_grilla->setSumas(m_textos.sumas);
    const int bodega = m_textos.columnas.indexOf(core.documento().lineas.bodega);
    // indexOf gives -1 when the kind does not list the line's warehouse, and then there is no
    // column to hide.
    if (bodega >= 0) m_grilla->setColumnHidden(bodega, !core.bodega_por_item());
    if (const int c = m_textos.columnas.indexOf(m_textos.columna_consumo); c >= 0 && !m_textos.columna_consumo.isEmpty())
        m_grilla->setColumnHidden(c, !core.ajustes().mostrar_consumo);
    // The access is consulted only for a kind that lists cost columns. Listed fields that are
    // missing from the grid's columns are skipped.
    if (!m_textos.columnas_costo.isEmpty() && fdm && !fdm->valide_acceso(QStringLiteral("INVENTARIO"), 5))
        for (const QString &campo : m_textos.columnas_costo)
            if (const int c = m_textos.columnas.indexOf(campo); c >= 0) m_grilla->setColumnHidden(c, true);
    // Widths go by position, so they must follow the order of m_textos.columnas; columns beyond
    // the end of the list keep the width they have.
    for (int c = 0; c < m_textos.anchos.size(); ++c) m_grilla->setColumnWidth(c, m_textos.anchos[c]);
    m_grilla->horizontalHeader()->setStretchLastSection(false);
    // This connection comes after setDataSet because a Qt view gets a new selection model when a
    // model is set; one made earlier could be listening to the old one.
    connect(m_grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { muestre_linea(); });
    if (m_textos.consultas_linea)
        connect(m_grilla, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
            // The clicked column's position gives its field name, and the name decides the action:
            // article code or barcode opens the search, quantity or unit opens the stock query.
            // Other columns do nothing.
            const ColumnasLinea &c = core.documento().lineas;
            const QString campo = m_textos.columnas.value(i.column());
            if (campo == c.articulo || campo == c.codbar) BuscarArticulo();
            else if (campo == c.cantidad || campo == c.unidad) Existencias();
        });
    // A signal comes only when the current row really changes, so the line is also shown by a
    // direct call below; with no lines that call returns without touching the fields.
    if (m_grilla->model()->rowCount() > 0) m_grilla->setCurrentIndex(m_grilla->model()->index(0, 0));
    muestre_linea();
    m_grilla->setFocus();
}

void TfedtDocumento::muestre_encabezado()
{
    const ClientDataSet &e = core.encabezado;
    for (int i = 0; i < m_textos.campos.size(); ++i) {
        const Campo &c = m_textos.campos[i];
        const QString v = e.text(c.columna);
        if (auto *k = qobject_cast<QCheckBox *>(m_campos[i])) {
            // Only an exact "S" ticks the box; an empty value leaves it clear.
            k->setChecked(v == QLatin1String("S"));
            continue;
        }
        // The cast holds because the constructor makes nothing but check boxes and line edits for
        // m_campos, and check boxes have already been dealt with.
        auto *l = static_cast<QLineEdit *>(m_campos[i]);
        // Dates are read as values and formatted here, so a null date shows as empty text. The
        // warehouse and third-party kinds show the name that the core finds for the code.
        if (c.tipo == Campo::Fecha) l->setText(e.value(c.columna).toDate().toString(QStringLiteral("yyyy/MM/dd")));
        else if (c.tipo == Campo::Bodega) l->setText(core.nombre_bodega(v));
        else if (c.tipo == Campo::NombreTercero) l->setText(core.nombre_tercero(v));
        else l->setText(v);
    }
    // simplified() turns line breaks and runs of spaces into single spaces, so that the text fits
    // a one-line field.
    if (!m_textos.columna_obs.isEmpty()) m_obs->setText(e.text(m_textos.columna_obs).simplified());
    m_auditoria->setText(core.auditoria());
    if (core.anulado()) {
        m_textoAnulado->setText(core.razon());
        m_anulado->show();
    }
}

void TfedtDocumento::muestre_linea()
{
    const ClientDataSet &l = core.lineas;
    if (!l.active() || l.isEmpty()) return;
    const ColumnasLinea &c = core.documento().lineas;
    // Kinds differ in their line fields, so each is looked up first; a missing one blanks its
    // control instead of leaving the previous row's text there.
    m_articulo->setText(l.fieldIndex(c.descripcion) >= 0 ? l.text(c.descripcion) : QString());
    // Lines without a warehouse of their own (a transfer's) move from the header's; a kind
    // without warehouse (a cost change) shows none.
    const QString &bodega = core.documento().columna_bodega;
    // When the lines do have a warehouse field it is used even if its value is blank; the header's
    // is taken only when the field itself does not exist.
    m_bodegaLinea->setText(core.nombre_bodega(l.fieldIndex(c.bodega) >= 0 ? l.text(c.bodega)
                                              : bodega.isEmpty()          ? QString()
                                                                          : core.encabezado.text(bodega)));
    m_ref->setText(core.referencia_linea());
    m_obsLinea->setPlainText(l.fieldIndex(c.obs) >= 0 ? l.text(c.obs) : QString());
}

QString TfedtDocumento::texto_anulado() const
{
    // isVisibleTo(this) tells whether the mark would show with its window, so the answer is right
    // even before the window itself is on screen, when isVisible() would be false.
    return m_anulado->isVisibleTo(this) ? m_textoAnulado->text() : QString();
}

QString TfedtDocumento::texto_auditoria() const
{
    return m_auditoria->text();
}

void TfedtDocumento::Imprimir()
{
    if (m_cerrada) return;
    // The core is prepared before the print window opens, and the document's own definition says
    // which window that is.
    core.prepare_impresion();
    Ventanas::abra(core.documento().ventana_impresion, this, Ventanas::modal());
}

bool TfedtDocumento::tiene_contabilidad() const
{
    return !core.documento().contabil_local.isEmpty();
}

bool TfedtDocumento::tiene_rotulos() const { return m_textos.rotulos && !core.documento().rotulos.consulta.isEmpty(); }

void TfedtDocumento::Contabilidad()
{
    // The posting rule is tested again because F11 can arrive here while the button is hidden.
    if (m_cerrada || !tiene_contabilidad()) return;
    // Only the Comprobante result opens the voucher window; after any other there is nothing more
    // to do here.
    if (core.contabilidad() == TVistaDocumento::Contable::Comprobante)
        Ventanas::abra(QStringLiteral("Tfedtmovimien"), this);
}

void TfedtDocumento::ReplicaInv()
{
    if (m_cerrada || !m_replica->isVisible()) return;
    core.replique_inventario();
}

void TfedtDocumento::Rotulos()
{
    if (m_cerrada || !tiene_rotulos()) return;
    core.prepare_impresion();
    Ventanas::abra(QStringLiteral("Tfimprarticulo"), this);
}

void TfedtDocumento::Observaciones()
{
    m_panelObs->setVisible(!m_panelObs->isVisible());
    // The focus follows the panel: into the text when it opens, back to the lines when it closes,
    // so the arrow keys work on the grid again.
    if (m_panelObs->isVisible()) m_obsLinea->setFocus();
    else m_grilla->setFocus();
}

void TfedtDocumento::DatosAdicionales()
{
    if (m_cerrada || !m_textos.datos_adicionales) return;
    const ClientDataSet &l = core.lineas;
    const QString &articulo = core.documento().lineas.articulo;
    // Without a line an empty code is handed over and the window still opens, whereas Existencias
    // returns in that case.
    fdm->articulo_precios = l.active() && !l.isEmpty() && l.fieldIndex(articulo) >= 0 ? l.text(articulo) : QString();
    Ventanas::abra(QStringLiteral("Tfdatosadicart"), this);
}

// Gives the article of the list's current line, or an empty string when the list is closed, has no
// lines or lacks the article field; callers need no test of their own before asking.
QString TfedtDocumento::articulo_linea() const
{
    const ClientDataSet &l = core.lineas;
    const QString &articulo = core.documento().lineas.articulo;
    return l.active() && !l.isEmpty() && l.fieldIndex(articulo) >= 0 ? l.text(articulo) : QString();
}

void TfedtDocumento::Existencias()
{
    if (m_cerrada || !m_textos.consultas_linea || articulo_linea().isEmpty()) return;
    fdm->articulo_consulta = articulo_linea();
    // Clearing the shared warehouse keeps one left by an earlier query from reaching the stock
    // window; like the article, it must be set before the window opens.
    fdmart->bodega_existencia.clear();
    Ventanas::abra(QStringLiteral("TFExistencias"), this);
}

void TfedtDocumento::BuscarArticulo()
{
    if (m_cerrada || !m_textos.consultas_linea) return;
    // The search starts on the line's article; what is chosen there changes nothing here, so
    // it is not left behind for another window to take.
    fdm->articulo_seleccionado = articulo_linea();
    Ventanas::Apertura a;
    a.al_volver = [] { fdm->articulo_seleccionado.clear(); };
    Ventanas::abra(QStringLiteral("TFBuscarti"), this, a);
}

void TfedtDocumento::keyPressEvent(QKeyEvent *e)
{
    // Shift+F6 is looked at first because the modifier test below sends every modified key on to
    // QWidget.
    if (e->key() == Qt::Key_F6 && (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::ShiftModifier) {
        DatosAdicionales();
        return;
    }
    if (!sin_modificadores(e->modifiers())) {
        QWidget::keyPressEvent(e);
        return;
    }
    switch (e->key()) {
    case Qt::Key_F2: Imprimir(); return;
    case Qt::Key_F5: Observaciones(); return;
    case Qt::Key_F8: Existencias(); return;
    // F9 has two meanings: with line queries it searches for the article, and the labels are then
    // reached by their button only.
    case Qt::Key_F9:
        if (m_textos.consultas_linea) BuscarArticulo();
        else Rotulos();
        return;
    // Where the kind gives F11 no posting, the key is still consumed here and not passed on to
    // QWidget.
    case Qt::Key_F11:
        if (m_textos.tecla_contabilidad) Contabilidad();
        return;
    case Qt::Key_Escape: cierre(this); return;
    default: QWidget::keyPressEvent(e);
    }
}
