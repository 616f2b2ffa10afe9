/*
 * Captures both the issue and the return of a production order's materials with one window class.
 * The kind given at construction goes into `material`, from which the titles, column names and
 * saving follow; two registered names choose the kind, and a flag in fdminv chooses between a new
 * document and a view. The supervisor combo writes into `material.doc`, and each refresh rebuilds
 * it from there under the m_refrescando guard. PanelOrden only displays the order and takes no
 * input.
 */
#include "production/ui/produccionsal.h"

#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "production/ui/edtproducciondoc.h"
#include "shell/dm.h"
#include "stock/dminv.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTimer>
#include <QToolButton>

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

// A new document of the kind, or the view of the one handed over.
QWidget *abra_material(TProduccionMaterial::Clase clase, QWidget *parent)
{
    if (fdminv && fdminv->abrir_documento) {
        // Both window names share this flag, so it is cleared as soon as it is read; left set, it
        // would turn the next opening of either into a view.
        fdminv->abrir_documento = false;
        return new TfedtProduccionDoc(clase == TProduccionMaterial::Clase::Salida ? 28 : 29, parent);
    }
    return new Tfproduccionsal(clase, parent);
}
const WindowRegistration registro_salida("Tfproduccionsal", [](QWidget *p) -> QWidget * {
    return abra_material(TProduccionMaterial::Clase::Salida, p);
});
const WindowRegistration registro_devolucion("Tfproducciondev", [](QWidget *p) -> QWidget * {
    return abra_material(TProduccionMaterial::Clase::Devolucion, p);
});

TfcapturaDocumento::Textos textos(const TProduccionMaterial &m)
{
    using C = ColumnaCaptura;
    // Apart from BODE_COD, the column names are built from the kind's root, so one list serves
    // both kinds: a root ABCD would give ABCD_CANT and ABCD_LOTE.
    const QString r = m.def.raiz;
    TfcapturaDocumento::Textos x;
    const bool s = m.es_salida();
    x.clase = s ? t("Tfproduccionsal") : t("Tfproducciondev");
    x.titulo = s ? t("Salidas de materia prima adicionales") : t("Devolución materiales de producción");
    x.grilla = t("GridProduccion");
    x.archivo = t("OrdenProd");
    x.pegar = false;
    // Under the lines: the material's description.
    x.rotulo_descripcion = t("Componente:");
    x.pie_bodega = x.pie_ultima_compra = x.pie_referencia = false;
    x.columnas = {{r + t("_CODBAR"), t("Artículo"), C::Texto, false}, {t("BODE_COD"), t("Bod."), C::Texto, false},
                  {r + t("_CANT"), t("Cantidad"), C::Numero, false},  {r + t("_UNIDAD"), t("Unidad"), C::Texto, false},
                  {r + t("_LOTE"), t("Lote"), C::Texto, false},       {r + t("_COSTO"), t("Costo"), C::Numero, true},
                  {r + t("_TOTAL"), t("Total"), C::Numero, true},     {r + t("_PESO"), t("Peso"), C::Numero, true}};
    // Eight widths in the order of the eight columns above; a column added or moved there needs
    // the same change here.
    x.anchos = {120, 50, 85, 60, 100, 95, 105, 80};
    // Only the issue totals its value and weight; the return leaves the sums unset.
    if (s) x.sumas = {r + t("_TOTAL"), r + t("_PESO")};
    x.lista_lotes = true;
    x.columna_lotes = r + t("_LOTE");
    // The batch picked in the batch list fills the line's batch.
    x.toma_lote = true;
    return x;
}
} // namespace

PanelOrden::PanelOrden(QWidget *parent) : QWidget(parent)
{
    setObjectName(t("panel_orden"));
    // Fields made here refuse both typing and focus, so the Tab key passes over the panel.
    const auto campo = [this](const char *nombre) {
        auto *e = new QLineEdit(this);
        e->setObjectName(t(nombre));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    m_numero = campo("orden");
    m_nit = campo("nit_orden");
    m_cliente = campo("cliente_orden");
    m_producto = campo("producto_orden");
    m_descripcion = campo("desc_orden");
    m_cantidad = campo("cant_orden");
    m_unidad = campo("unidad_orden");
    // The labels are created without a parent; the layout hands them to the panel, which then
    // deletes them.
    auto *g = new QGridLayout(this);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(new QLabel(t("Orden:")), 0, 0);
    g->addWidget(m_numero, 0, 1);
    g->addWidget(new QLabel(t("Cliente:")), 0, 2);
    g->addWidget(m_nit, 0, 3);
    g->addWidget(m_cliente, 0, 4, 1, 3);
    g->addWidget(new QLabel(t("Producto:")), 1, 0);
    g->addWidget(m_producto, 1, 1);
    g->addWidget(m_descripcion, 1, 2, 1, 3);
    g->addWidget(new QLabel(t("Cantidad:")), 1, 5);
    g->addWidget(m_cantidad, 1, 6);
    g->addWidget(m_unidad, 1, 7);
    // Column 4 takes most of the spare width because the client's name and the product's
    // description both span it.
    g->setColumnStretch(4, 2);
}

// All seven fields are overwritten, so nothing of an earlier order stays on view.
void PanelOrden::muestre(const OrdenDocumento &o)
{
    m_numero->setText(o.numero);
    m_nit->setText(o.nit);
    m_cliente->setText(o.cliente);
    m_producto->setText(o.producto);
    m_descripcion->setText(o.descripcion);
    m_cantidad->setText(CapturaVentana::dinero(o.cantidad));
    m_unidad->setText(o.unidad);
}

Tfproduccionsal::Tfproduccionsal(TProduccionMaterial::Clase clase, QWidget *parent)
    : TfcapturaDocumento(parent), material(clase)
{
    grabe = [this](TCapturaDocumento &, TLineasDocumento &) { return material.grabe(estado); };
    // `material` is already built with its kind in the initializer list, which textos needs to
    // pick the root and the titles.
    construya({&material.doc, &material.reglas, &material.lineas, &material.config}, textos(material));
    setProperty("margen_alto", 150);
    setProperty("margen_ancho", 140);
}

bool Tfproduccionsal::abra_documento()
{
    // The order's id is expected in fdminv before the window opens; without fdminv the document is
    // opened with 0.
    const int orden = fdminv ? fdminv->id_produccion().toInt() : 0;
    return material.abra(orden);
}

void Tfproduccionsal::agregue_encabezado(QGridLayout *enc)
{
    // The production documents have no concept, reference, taxes flag nor third party.
    for (int i = 0; i < enc->count(); ++i) {
        int fila = 0, col = 0, rs = 0, cs = 0;
        enc->getItemPosition(i, &fila, &col, &rs, &cs);
        QWidget *w = enc->itemAt(i)->widget();
        // The cell alone decides what is hidden, so a change in the base header's layout means
        // revising these rows and columns. Layout items that hold no widget give null and are
        // skipped.
        if (w && (fila == 1 || fila == 3 || (fila == 0 && (col == 4 || col == 7)))) w->hide();
    }
    m_supervisor = new QComboBox;
    m_supervisor->setObjectName(t("supervisor"));
    enc->addWidget(new QLabel(t("Supervisor:")), 2, 5);
    enc->addWidget(m_supervisor, 2, 6);
    enc->addWidget(boton_buscar(t("Supervisores"), [this] { abra(t("Tfsupervisor")); }), 2, 7);
    m_panel = new PanelOrden;
    enc->addWidget(m_panel, 4, 0, 1, 8);
    connect(m_supervisor, &QComboBox::currentIndexChanged, this, [this] {
        // Clearing the combo emits index -1 and refilling it emits 0; neither is a choice of the
        // user, so neither may reach the document.
        if (m_refrescando || m_supervisor->currentIndex() < 0) return;
        material.doc.asigne(material.columna("SUPERVISOR"), m_supervisor->currentData());
    });
}

void Tfproduccionsal::llene_supervisores()
{
    // Kept and put back at the end, because this also runs while other code may already be
    // refreshing.
    const bool r = m_refrescando;
    m_refrescando = true;
    m_supervisor->clear();
    for (const auto &s : std::as_const(material.supervisores)) m_supervisor->addItem(s.second, s.first);
    // The selection is taken from the document after the refill, since clear() lost it. A
    // supervisor not in the list leaves the combo blank.
    m_supervisor->setCurrentIndex(m_supervisor->findData(material.doc.valor(material.columna("SUPERVISOR")).toInt()));
    m_refrescando = r;
}

void Tfproduccionsal::aplique_configuracion()
{
    TfcapturaDocumento::aplique_configuracion();
    // Each line names the warehouse it moves.
    const int b = m_modelo->columna(t("BODE_COD"));
    if (b >= 0) m_grid->setColumnHidden(b, false);
}

void Tfproduccionsal::refresque_encabezado()
{
    TfcapturaDocumento::refresque_encabezado();
    // A refresh that comes before agregue_encabezado has no panel or supervisor combo to fill.
    if (!m_panel) return;
    m_panel->muestre(material.orden);
    llene_supervisores();
}

bool Tfproduccionsal::tome_entregas()
{
    // The button beside the combo opens the supervisors' window, so the list is read again before
    // the combo is rebuilt.
    material.lea_supervisores();
    llene_supervisores();
    return TfcapturaDocumento::tome_entregas();
}

bool Tfproduccionsal::tecla_propia(QKeyEvent *k)
{
    // Only Alt, Control and Shift count; other modifier bits, such as the keypad's, do not
    // disqualify a key.
    const Qt::KeyboardModifiers mods = k->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
    if (mods != Qt::NoModifier) return false;
    // These documents have no search of their own, no third party and no serials box.
    return k->key() == Qt::Key_F4 || k->key() == Qt::Key_F6 || k->key() == Qt::Key_F7;
}

void Tfproduccionsal::despues_grabar()
{
    // A saved document closes its window; its id stays in the kind's slot.
    QTimer::singleShot(0, this, [this] {
        m_cerrado = true;
        // Inside an MDI area the parent is the subwindow frame, and closing it removes frame and
        // content together; a free-standing window closes itself.
        if (auto *s = qobject_cast<QMdiSubWindow *>(parentWidget())) s->close();
        else close();
    });
}
