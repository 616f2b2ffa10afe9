/*
 * Drives the production order window on the shared capture window, both for entering a new order
 * and for viewing a saved one. Header edits go to the order core in m_prod, and the widgets are
 * then refilled from it, with m_refrescando raised so that the handlers testing it ignore the
 * refill. Search windows leave their choice in fdm or fdmter, and tome_entregas collects it. In
 * view mode m_vista has to find the saved order before m_prod can load it, and a save there opens
 * the reprint and then closes the window.
 */
#include "production/ui/ordenproduccion.h"
#include "production/lecturasproduccion.h"

#include "catalog/dmart.h"
#include "parties/dmter.h"
#include "platform/campodigitado.h"
#include "platform/datasetmodel.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/digitado.h"
#include "production/dmpro.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"
#include "stock/vistadocumento.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace CapturaVentana;

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

// Gives the shared window its captions, columns and totals for the chosen mode. With editable
// false the component columns are locked too; cost, total and weight are read-only in both cases.
TfcapturaDocumento::Textos textos_orden(TfordenProduccion::Modo modo, bool editable)
{
    using C = ColumnaCaptura;
    TfcapturaDocumento::Textos x;
    x.clase = modo == TfordenProduccion::Modo::Captura ? t("Tfproduccion") : t("Tfedtproduccion");
    x.titulo = t("Ordenes de producción");
    x.grilla = t("GridOrden");
    x.archivo = t("OrdenProd");
    x.borrar = false;
    // Under the lines: the component's description and the order's remarks.
    x.rotulo_descripcion = t("Componente:");
    x.rotulo_obs = t("Observaciones:");
    x.pie_bodega = x.pie_ultima_compra = x.pie_referencia = false;
    // The components' own observation is carried as stored; F5 only closes the routing box.
    x.obs_linea = false;
    x.busqueda = t("Búsqueda de ordenes de producción");
    const bool ro = !editable;
    x.columnas = {{t("PODE_CODBAR"), t("Artículo"), C::Texto, ro}, {t("PODE_CANT"), t("Cantidad"), C::Numero, ro},
                  {t("PODE_UNIDAD"), t("Unidad"), C::Texto, ro},   {t("PODE_BODEGA"), t("Bodega"), C::Texto, ro},
                  {t("PODE_LOTE"), t("Lote"), C::Texto, ro},       {t("PODE_COSTO"), t("Costo"), C::Numero, true},
                  {t("PODE_TOTAL"), t("Total"), C::Numero, true},  {t("PODE_PESO"), t("Peso"), C::Numero, true}};
    // Widths pair with the columns by position, eight of each, so a column added or moved above
    // needs the same change here.
    x.anchos = {110, 85, 60, 55, 90, 90, 100, 80};
    x.sumas = {t("PODE_TOTAL"), t("PODE_PESO")};
    return x;
}

// The caller must test ok before using the result, since a number comes back even when the typed
// text was not accepted.
double lea_numero(QLineEdit *e, const QString &campo, bool *ok)
{
    const ValorDigitado v = Digitado::numero(campo, e->text());
    *ok = Digitado::acepte(v);
    return v.valor.toDouble();
}
} // namespace

TfordenProduccion::TfordenProduccion(Modo modo, QWidget *parent)
    : TfcapturaDocumento(parent), m_modo(modo), m_prod(std::make_unique<TProduccion>(modo == Modo::Vista))
{
    // The capture leaves m_vista null, which contabilidad and documentos test before using it.
    if (modo == Modo::Vista) {
        TVistaDocumento::Definicion d;
        d.tipo = 19;
        d.no_encontrado = t("No se encontró la orden de producción registrada.");
        m_vista = std::make_unique<TVistaDocumento>(d);
    }
    // Saves the order in place of a shared save. In the capture, a refusal that names a row moves
    // the grid to that row so the user lands on the component to correct. In the view, a
    // successful save also opens the reprint as a modal window; returning false skips it.
    grabe = [this](TCapturaDocumento &, TLineasDocumento &) {
        if (m_modo == Modo::Captura) {
            const bool ok = m_prod->grabe();
            if (!ok && m_prod->fila_rechazada >= 0) m_grid->setCurrentIndex(m_modelo->index(m_prod->fila_rechazada, 0));
            return ok;
        }
        if (!m_prod->grabe_guardada()) return false;
        Ventanas::abra(t("Tfimprordproduccion"), this, Ventanas::modal());
        return true;
    };
    // The shared window receives pointers into m_prod, so m_prod must exist by now and must not be
    // replaced while the window lives.
    construya({&m_prod->doc, &m_prod->reglas, &m_prod->lineas, &m_prod->config},
              textos_orden(modo, m_prod->config.modificar_composicion));
    setProperty("margen_ancho", modo == Modo::Captura ? 135 : 140);
    // The third party of the shared header is the order's customer.
    for (QLabel *l : findChildren<QLabel *>()) {
        if (l->text() == t("Tercero:")) l->setText(t("Cliente:"));
        else if (l->text() == t("NIT:")) l->setText(t("Nit:"));
        else if (l->text() == t("Concepto:") || l->text() == t("Referencia:")) l->hide();
    }
    for (QWidget *w : {static_cast<QWidget *>(m_concepto), static_cast<QWidget *>(m_referencia),
                       static_cast<QWidget *>(m_imptos)})
        w->hide();
    // This button has no member to reach it by, so its tooltip identifies it.
    for (QToolButton *b : findChildren<QToolButton *>())
        if (b->toolTip() == t("Conceptos frecuentes")) b->hide();
}

// Members such as m_prod are destroyed before the QWidget base deletes the child widgets. A field
// losing the focus at that point would call a handler on a destroyed order, so the event filter
// and the children's connections to this window are cut first.
TfordenProduccion::~TfordenProduccion()
{
    // The fields lose the focus while the window goes: the order is gone by then.
    qApp->removeEventFilter(this);
    for (QWidget *w : findChildren<QWidget *>()) QObject::disconnect(w, nullptr, this, nullptr);
}

// Returns false when the order cannot be opened. In the view, m_vista looks up the saved document
// first, because its id is what abra_guardada loads from.
bool TfordenProduccion::abra_documento()
{
    if (m_modo == Modo::Captura) return m_prod->abra();
    if (m_vista->abra() != TVistaDocumento::Apertura::Abierta) return false;
    return m_prod->abra_guardada(int(m_vista->id()));
}

// Adds rows 4 to 6 of the header grid and connects their fields to the order. The fields are
// created empty; refresque_encabezado fills them from m_prod.
void TfordenProduccion::agregue_encabezado(QGridLayout *enc)
{
    m_producto = new QLineEdit;
    m_producto->setObjectName(t("producto"));
    m_producto->setMaxLength(15);
    vigile_texto(m_producto, t("Producto"));
    m_descProducto = new QLineEdit;
    m_descProducto->setReadOnly(true);
    m_descProducto->setFocusPolicy(Qt::NoFocus);
    m_cantidad = new QLineEdit;
    m_cantidad->setObjectName(t("cantidad"));
    m_unidad = new QComboBox;
    m_unidad->setObjectName(t("unidad"));
    m_maquina = new QComboBox;
    m_maquina->setObjectName(t("maquina"));
    m_lote = new QLineEdit;
    m_lote->setMaxLength(50);
    vigile_texto(m_lote, t("Lote"));
    m_vence = new CampoFecha(t("F. vence"));
    m_peso = new QLineEdit;
    m_peso->setReadOnly(true);
    m_peso->setFocusPolicy(Qt::NoFocus);
    m_prioridad = new QComboBox;
    // The numbers 1 and 2 are what is stored in PROR_PRIORIDAD; the texts are for display.
    m_prioridad->addItem(t("Normal"), 1);
    m_prioridad->addItem(t("Alta"), 2);
    enc->addWidget(new QLabel(t("Producto:")), 4, 0);
    enc->addWidget(m_producto, 4, 1);
    enc->addWidget(m_descProducto, 4, 2, 1, 3);
    enc->addWidget(new QLabel(t("Cantidad:")), 4, 5);
    enc->addWidget(m_cantidad, 4, 6);
    enc->addWidget(new QLabel(t("Unidad:")), 4, 7);
    enc->addWidget(m_unidad, 4, 8);
    enc->addWidget(new QLabel(t("Máquina:")), 5, 0);
    enc->addWidget(m_maquina, 5, 1, 1, 3);
    enc->addWidget(boton_buscar(t("Máquinas"), [this] { abra(t("Tfmaquinas")); }), 5, 4);
    enc->addWidget(new QLabel(t("Lote:")), 5, 5);
    enc->addWidget(m_lote, 5, 6);
    enc->addWidget(new QLabel(t("F. vence:")), 5, 7);
    enc->addWidget(m_vence, 5, 8);
    enc->addWidget(new QLabel(t("Peso total:")), 6, 0);
    enc->addWidget(m_peso, 6, 1);
    auto *lp = new QLabel(t("Prioridad:"));
    enc->addWidget(lp, 6, 5);
    enc->addWidget(m_prioridad, 6, 6);
    // The view has no priority box.
    if (m_modo == Modo::Vista) {
        lp->hide();
        m_prioridad->hide();
    }

    // editingFinished also fires when the user leaves the field without changing it, so both slots
    // compare with the stored value before acting.
    connect(m_producto, &QLineEdit::editingFinished, this, &TfordenProduccion::producto_digitado);
    connect(m_cantidad, &QLineEdit::editingFinished, this, &TfordenProduccion::cantidad_digitada);
    connect(m_unidad, &QComboBox::activated, this, [this] {
        if (m_refrescando) return;
        // The unit is passed as its text, since the list is filled from plain names without item
        // data. Header and lines are both refreshed afterwards.
        FbConnection::guarded([this] { m_prod->cambie_unidad(m_unidad->currentText()); });
        refresque_encabezado();
        refresque();
    });
    connect(m_maquina, &QComboBox::activated, this, [this] {
        if (m_refrescando) return;
        // The machine is stored before cambie_bodega is called again with the order's current
        // warehouse, so that call already works with the new machine.
        m_prod->asigne(t("PROR_MAQUINA"), m_maquina->currentData());
        FbConnection::guarded([this] { m_prod->cambie_bodega(m_prod->valor(t("PROR_BODEGA")).toString()); });
        refresque();
    });
    connect(m_bodega, &QComboBox::activated, this, [this] {
        if (m_refrescando) return;
        FbConnection::guarded([this] { m_prod->cambie_bodega(m_bodega->currentData().toString()); });
        refresque();
    });
    connect(m_prioridad, &QComboBox::activated, this,
            [this] { m_prod->asigne(t("PROR_PRIORIDAD"), m_prioridad->currentData()); });
    // textEdited fires for typing and not for setText, so a refill of the header does not write
    // the batch back and no m_refrescando test is needed.
    connect(m_lote, &QLineEdit::textEdited, this, [this](const QString &s) { m_prod->asigne(t("PROR_LOTE"), s); });
    connect(m_vence, &CampoFecha::editingFinished, this, [this] {
        // A disabled date belongs to a product without batches, or to a saved order whose product
        // was not replaced, and is not checked.
        if (m_refrescando || !m_vence->isEnabled()) return;
        // Focus taken by another window (the print after the save) is not the user leaving the field.
        if (QApplication::activeWindow() != window()) return;
        // The focus is still moving while editingFinished runs, so returning it to a refused date
        // waits for the next turn of the event loop.
        if (!m_prod->revise_vence(m_vence->date())) QTimer::singleShot(0, m_vence, [this] { m_vence->setFocus(); });
    });
    connect(m_nit, &QLineEdit::editingFinished, this, [this] {
        if (m_refrescando) return;
        // Above the shared rule: the customer's name comes from the customers.
        const QString nit = m_nit->text().trimmed();
        // A leading question mark asks for the customer search instead of naming a customer. The
        // earlier choice is cleared first, or tome_entregas could take a stale one if the search
        // is left without choosing.
        if (nit.startsWith(QLatin1Char('?'))) {
            fdmter->nit_seleccionado.clear();
            abra(t("Tfbuscclie"));
            return;
        }
        FbConnection::guarded([this, nit] { m_prod->cambie_cliente(nit); });
        refresque_encabezado();
    });
}

// Builds the routing box, hidden until muestre_montaje shows it, and the audit and annulment
// labels, which aplique_configuracion fills in the view.
void TfordenProduccion::agregue_cajas(QVBoxLayout *lay)
{
    m_montaje = new QGroupBox(t("Montaje"));
    m_montaje->setObjectName(t("montaje"));
    auto *ml = new QVBoxLayout(m_montaje);
    m_gridMontaje = new DbGrid;
    m_gridMontaje->setObjectName(t("GridMontaje"));
    // The model works directly on the order's own anexo dataset, so the box keeps no second copy
    // of the processes.
    m_modMontaje = new DataSetModel(&m_prod->doc.anexo, this);
    QStringList campos{t("PRMO_PROCESO"), t("PRMO_MINUTOS")}, titulos{t("Proceso"), t("Minutos")};
    // Real minutes appear as a third column in the view; the capture shows the process and its
    // planned minutes.
    if (m_modo == Modo::Vista) {
        campos << t("PRMO_MINUTOSR");
        titulos << t("Minutos reales");
    }
    m_modMontaje->setColumns(campos, titulos);
    m_modMontaje->setEditable(true);
    m_gridMontaje->setModelo(m_modMontaje);
    m_gridMontaje->setMaximumHeight(160);
    ml->addWidget(m_gridMontaje);
    auto *fila = new QHBoxLayout;
    auto *nuevo = new QPushButton(t("Agregar proceso"));
    nuevo->setAutoDefault(false);
    connect(nuevo, &QPushButton::clicked, this, [this] {
        m_prod->agregue_proceso(QString(), 0);
        // The model has to be reset before the new row is selected, as a reset drops the current
        // index. With three processes after the append, rowCount() - 1 selects row 2, the new one.
        refresque_montaje();
        m_gridMontaje->setFocus();
        m_gridMontaje->setCurrentIndex(m_modMontaje->index(m_modMontaje->rowCount() - 1, 0));
    });
    auto *continua = new QPushButton(t("F5:Continua"));
    continua->setAutoDefault(false);
    connect(continua, &QPushButton::clicked, this, [this] {
        m_montaje->hide();
        m_grid->setFocus();
    });
    fila->addWidget(nuevo);
    fila->addStretch();
    fila->addWidget(continua);
    ml->addLayout(fila);
    m_montaje->hide();
    lay->addWidget(m_montaje);

    m_auditoria = new QLabel;
    m_auditoria->setObjectName(t("auditoria"));
    m_anulado = new QLabel;
    m_anulado->setObjectName(t("anulado"));
    m_anulado->setStyleSheet(t("QLabel { color: red; font-weight: bold; }"));
    m_anulado->hide();
    lay->addWidget(m_auditoria);
    lay->addWidget(m_anulado);
}

void TfordenProduccion::agregue_botones(QHBoxLayout *barra)
{
    auto *b = new QPushButton(t("Montaje"));
    b->setObjectName(t("Montaje"));
    b->setAutoDefault(false);
    // Without focus of its own, the button leaves the cursor in the field being edited when it is
    // clicked.
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, &TfordenProduccion::muestre_montaje);
    barra->addWidget(b);
    if (m_modo != Modo::Vista) return;
    // Each caption is paired with the member function its button calls, so a further action for
    // the view takes one more entry.
    const std::pair<const char *, void (TfordenProduccion::*)()> acciones[] = {
        {"F8:Documentos", &TfordenProduccion::documentos}, {"F11:Contabilidad", &TfordenProduccion::contabilidad}};
    for (const auto &[texto, f] : acciones) {
        auto *x = new QPushButton(t(texto));
        x->setAutoDefault(false);
        x->setFocusPolicy(Qt::NoFocus);
        connect(x, &QPushButton::clicked, this, f);
        barra->addWidget(x);
    }
}

void TfordenProduccion::aplique_configuracion()
{
    // The base goes first, so the column and field settings below override what it applied.
    TfcapturaDocumento::aplique_configuracion();
    // Each component names the warehouse it leaves.
    const int b = m_modelo->columna(m_reglas->col.bodega);
    // columna gives a negative index when the column is absent, and there is then nothing to show.
    if (b >= 0) m_grid->setColumnHidden(b, false);
    // A saved order keeps its number, customer, product and unit locked here; refresque_encabezado
    // may later unlock the unit once the product has been replaced.
    if (m_modo == Modo::Vista) {
        m_prefijo->setEnabled(false);
        m_numero->setReadOnly(true);
        m_nit->setReadOnly(true);
        m_producto->setReadOnly(true);
        m_unidad->setEnabled(false);
        // A posted order keeps the components its voucher was made from.
        if (!m_prod->lineas_editables()) m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_auditoria->setText(m_vista->auditoria());
        m_anulado->setText(m_vista->razon());
        m_anulado->setVisible(m_vista->anulado());
    }
}

void TfordenProduccion::llene_listas()
{
    TfcapturaDocumento::llene_listas();
    // The earlier value is restored rather than false, so a call made during another refill does
    // not end that refill's protection too soon.
    const bool r = m_refrescando;
    m_refrescando = true;
    m_maquina->clear();
    for (const QVariantMap &m : m_prod->maquinas)
        m_maquina->addItem(m.value(t("ENMA_NOMBRE")).toString(), m.value(t("ENMA_ID")));
    m_refrescando = r;
    // Clearing the combo lost its selection, and this refill selects the order's machine again.
    refresque_encabezado();
}

// Copies the order's stored values into the header widgets, replacing typed text that was not
// accepted. Handlers call it after a change so the user sees what the order actually holds.
void TfordenProduccion::refresque_encabezado()
{
    TfcapturaDocumento::refresque_encabezado();
    // The product field is null until agregue_encabezado has run, and a call before that has just
    // the shared fields to fill.
    if (!m_producto) return;
    const bool r = m_refrescando;
    m_refrescando = true;
    TProduccion &p = *m_prod;
    m_producto->setText(p.valor(t("PROR_PRODUCTO")).toString());
    m_descProducto->setText(p.valor(t("PROR_DESC")).toString());
    m_cantidad->setText(Digitado::texto_numero(p.valor(t("PROR_CANT")).toDouble()));
    // The units depend on the product, so the list is rebuilt before the order's unit is selected
    // in it.
    m_unidad->clear();
    m_unidad->addItems(p.unidades);
    m_unidad->setCurrentText(p.valor(t("PROR_UNIDAD")).toString());
    // findData gives -1 for a machine that is not in the list, which leaves the combo with no
    // selection.
    m_maquina->setCurrentIndex(m_maquina->findData(p.valor(t("PROR_MAQUINA"))));
    m_lote->setText(p.valor(t("PROR_LOTE")).toString());
    m_vence->setDate(p.valor(t("PROR_LOTEVENCE")).toDate());
    // Batch and expiry can be typed when the product uses batches and the order is new or its
    // product was replaced in this view. A saved order with an unchanged batch product shows both
    // disabled; after a replacement by another batch product both open.
    const bool tipeable = m_modo == Modo::Captura || m_productoNuevo;
    m_lote->setEnabled(p.producto_lote && tipeable);
    m_vence->setEnabled(p.producto_lote && tipeable);
    if (m_modo == Modo::Vista) m_unidad->setEnabled(m_productoNuevo);
    m_peso->setText(dinero(p.valor(t("PROR_PESO")).toDouble(), 4));
    // A stored priority that is neither 1 nor 2 gives -1 from findData, which max turns into 0,
    // the Normal entry.
    m_prioridad->setCurrentIndex(std::max(0, m_prioridad->findData(p.valor(t("PROR_PRIORIDAD")).toInt())));
    if (m_modo == Modo::Vista) m_cantidad->setReadOnly(!p.cantidad_editable());
    m_refrescando = r;
    refresque_montaje();
}

void TfordenProduccion::refresque_montaje()
{
    if (m_modMontaje) m_modMontaje->reset();
}

// Applies a product typed in the capture. Empty or unchanged text is ignored, so passing through
// the field does not rebuild the order.
void TfordenProduccion::producto_digitado()
{
    if (m_refrescando || m_modo == Modo::Vista) return;
    const QString texto = m_producto->text().trimmed();
    if (texto.isEmpty() || texto == m_prod->valor(t("PROR_PRODUCTO")).toString()) return;
    bool busqueda = false;
    FbConnection::guarded([&] {
        m_prod->cambie_producto(texto);
        // The flag is set after cambie_producto returns, so an exception in that call leaves no
        // search to open.
        busqueda = texto.startsWith(QLatin1Char('?'));
    });
    if (busqueda) {
        // Marks the coming choice as the header's product, so that tome_entregas applies it there
        // and not to a component.
        m_buscaProducto = true;
        m_grillaEnfocada = false;
        abra(t("TFBuscarti"));
    }
    refresque_encabezado();
    refresque();
}

// Applies the typed quantity to the order. Text that is not accepted is replaced by the stored
// quantity. With 12 stored, leaving the field at 12 returns without work, while 15 calls
// cambie_cantidad(15) and refreshes header and lines.
void TfordenProduccion::cantidad_digitada()
{
    if (m_refrescando || m_cantidad->isReadOnly()) return;
    bool ok = false;
    const double q = lea_numero(m_cantidad, t("Cantidad"), &ok);
    if (!ok) {
        refresque_encabezado();
        return;
    }
    if (q == m_prod->valor(t("PROR_CANT")).toDouble()) return;
    FbConnection::guarded([&] { m_prod->cambie_cantidad(q); });
    refresque_encabezado();
    refresque();
}

void TfordenProduccion::muestre_montaje()
{
    refresque_montaje();
    m_montaje->show();
    m_gridMontaje->setFocus();
}

// Collects what the search windows left behind when the user returns to this window. The header's
// own choices are taken and cleared before the shared handling runs, so the base finds them
// already empty.
bool TfordenProduccion::tome_entregas()
{
    if (m_buscaProducto) {
        m_buscaProducto = false;
        const QString elegido = fdm->articulo_seleccionado;
        fdm->articulo_seleccionado.clear();
        if (!elegido.isEmpty() && m_modo == Modo::Vista) {
            const QVariant antes = m_prod->valor(t("ARTI_COD"));
            FbConnection::guarded([&] { m_prod->cambie_producto_guardada(elegido); });
            // Comparing ARTI_COD before and after shows whether the replacement took effect. Going
            // from A1 to B2 sets the flag, while a refused change leaves A1 and the flag as it
            // was. Once set it stays set, because the new product's unit and batch remain to be
            // filled in.
            m_productoNuevo = m_productoNuevo || m_prod->valor(t("ARTI_COD")) != antes;
            refresque_encabezado();
            refresque();
        } else if (!elegido.isEmpty()) {
            // The old code is blanked first, so cambie_producto starts from an empty product field
            // even when the same article is chosen again.
            m_prod->asigne(t("PROR_PRODUCTO"), QString());
            FbConnection::guarded([&] { m_prod->cambie_producto(elegido); });
            refresque();
        }
    }
    if (fdmter && !fdmter->nit_seleccionado.isEmpty()) {
        const QString nit = fdmter->nit_seleccionado;
        fdmter->nit_seleccionado.clear();
        fdmter->nombre_seleccionado.clear();
        FbConnection::guarded([&] { m_prod->cambie_cliente(nit); });
        // Deferred so that the focus changes of the window's activation do not override it.
        QTimer::singleShot(0, m_nomTercero, [this] { m_nomTercero->setFocus(); });
    }
    const bool r = TfcapturaDocumento::tome_entregas();
    // The machines window can be opened from the header, so the list is read again on return;
    // llene_listas is what puts it into the combo.
    m_prod->maquinas = LecturasProduccion::maquinas();
    return r;
}

// Handles this window's keys when pressed without Alt, Ctrl or Shift. True means the key is used
// up; false leaves it to the shared window.
bool TfordenProduccion::tecla_propia(QKeyEvent *k)
{
    const Qt::KeyboardModifiers mods = k->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
    if (mods != Qt::NoModifier) return false;
    QWidget *f = QApplication::focusWidget();
    // With no focused widget this is false, so F8 is not taken as a header key.
    const bool enEncabezado = f && !(f == m_grid || m_grid->isAncestorOf(f));
    switch (k->key()) {
    case Qt::Key_F4:
        // The view has no order search.
        return m_modo == Modo::Vista;
    // An open routing box takes F5 and gives the focus back to the components; with the box hidden
    // the key passes on.
    case Qt::Key_F5:
        if (m_montaje->isVisible()) {
            m_montaje->hide();
            m_grid->setFocus();
            return true;
        }
        return false;
    case Qt::Key_F6:
        // Clearing the previous choice keeps a cancelled search from delivering an old customer.
        fdmter->nit_seleccionado.clear();
        abra(t("Tfbuscclie"));
        return true;
    // From the header, F8 shows the stock of the order's product in the order's warehouse, both
    // handed over through shared modules before the window opens. In the grid, or with no product,
    // the key passes on.
    case Qt::Key_F8:
        if (enEncabezado && !m_prod->valor(t("ARTI_COD")).toString().isEmpty()) {
            fdm->articulo_consulta = m_prod->valor(t("ARTI_COD")).toString();
            fdmart->bodega_existencia = m_prod->valor(t("PROR_BODEGA")).toString();
            abra(t("TFExistencias"));
            return true;
        }
        return false;
    case Qt::Key_Escape:
        // Escape closes the routing box just when the focus is inside it; elsewhere the key keeps
        // its shared meaning.
        if (m_montaje->isVisible() && f && m_montaje->isAncestorOf(f)) {
            m_montaje->hide();
            m_grid->setFocus();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void TfordenProduccion::despues_grabar()
{
    m_montaje->hide();
    if (m_modo == Modo::Vista) {
        // The view closes once the reprint has closed.
        QTimer::singleShot(0, this, [this] {
            m_cerrado = true;
            if (auto *s = qobject_cast<QMdiSubWindow *>(parentWidget())) s->close();
            else close();
        });
        return;
    }
    // The capture stays open, with the cursor on the number.
    m_numero->setFocus();
}

// Returns true when the double click was handled here. The order of the tests matters: in the
// view, a product that may not be replaced shows its reason before the test that would open the
// article search.
bool TfordenProduccion::doble_clic(QWidget *w)
{
    if (w == m_producto && m_modo == Modo::Vista && !m_prod->rechazo_producto().isEmpty()) {
        dialogs().info(m_prod->rechazo_producto());
        return true;
    }
    if (w == m_producto) {
        // The article search; the chosen code comes back into the product on activation.
        fdm->articulo_seleccionado = m_prod->valor(t("ARTI_COD")).toString();
        m_buscaProducto = true;
        m_grillaEnfocada = false;
        abra(t("TFBuscarti"));
        return true;
    }
    // Quantity and weight both lead to the stock of the order's product, provided it has one.
    if ((w == m_cantidad || w == m_peso) && !m_prod->valor(t("ARTI_COD")).toString().isEmpty()) {
        fdm->articulo_consulta = m_prod->valor(t("ARTI_COD")).toString();
        fdmart->bodega_existencia = m_prod->valor(t("PROR_BODEGA")).toString();
        abra(t("TFExistencias"));
        return true;
    }
    // The view's customer is read-only, so the search is offered in the capture alone.
    if (w == m_nit && m_modo == Modo::Captura) {
        fdmter->nit_seleccionado.clear();
        abra(t("Tfbuscclie"));
        return true;
    }
    return false;
}

// Opens the voucher window when m_vista reports a voucher for the order; other outcomes open
// nothing from here.
void TfordenProduccion::contabilidad()
{
    if (!m_vista) return;
    if (m_vista->contabilidad() == TVistaDocumento::Contable::Comprobante) Ventanas::abra(t("Tfedtmovimien"), this);
}

void TfordenProduccion::documentos()
{
    if (!m_vista || !fdminv) return;
    // The documents window gets the order through this shared id, so it is written as text before
    // the window opens.
    fdminv->id_produccion() = QString::number(m_vista->id());
    abra(t("Tfbuscdocspro"));
}
