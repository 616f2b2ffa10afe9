/*
 * Runs the capture window for taking a product apart: the header holds the product, its unit,
 * quantity and lot, and the grid holds the components. The shared capture base gets pointers to
 * the document, rules, lines and configuration inside desensamble, so window and core work on the
 * same data. Header edits go through desensamble's cambie_ methods, after which the fields are
 * redrawn from the document. m_refrescando keeps that redraw from counting as typing, and
 * m_grillaEnfocada decides whether a search result goes to the header product or to the lines.
 */
#include "production/ui/desensambles.h"

#include "catalog/dmart.h"
#include "platform/campodigitado.h"
#include "platform/dbgrid.h"
#include "platform/digitado.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

VELMORA_REGISTER_WINDOW(Tfdesensambles);

using namespace CapturaVentana;

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

// The fourth value of a column is the opposite of editable: with costo_editable true, DEDE_COSTO
// gets false like the typed columns, while DEDE_TOTAL stays true. Columns and widths are parallel
// lists of eight, so a new column needs its width at the same position; DEDE_COSTO, the seventh,
// has 95.
TfcapturaDocumento::Textos textos_desensamble(bool costo_editable)
{
    using C = ColumnaCaptura;
    TfcapturaDocumento::Textos x;
    x.clase = t("Tfdesensambles");
    x.titulo = t("Desensamble de productos");
    x.grilla = t("GridDesensamble");
    x.archivo = t("DesensambleProd");
    // Under the lines: the description, the line's warehouse and the observations; the lines'
    // own observation is carried as stored, never typed here.
    x.pie_ultima_compra = x.pie_referencia = false;
    x.obs_linea = false;
    x.busqueda = t("Búsqueda de desensambles");
    x.columnas = {{t("DEDE_CODBAR"), t("Componente"), C::Texto, false}, {t("BODE_COD"), t("Bodega"), C::Texto, false},
                  {t("DEDE_CANT"), t("Cantidad"), C::Numero, false},    {t("DEDE_UNIDAD"), t("Unidad"), C::Texto, false},
                  {t("DEDE_LOTE"), t("Lote"), C::Texto, false},         {t("DEDE_LVENCE"), t("Vencimiento"), C::Fecha, false},
                  {t("DEDE_COSTO"), t("Costo"), C::Numero, !costo_editable}, {t("DEDE_TOTAL"), t("Total"), C::Numero, true}};
    x.anchos = {120, 55, 85, 60, 100, 90, 95, 105};
    x.sumas = {t("DEDE_TOTAL")};
    return x;
}
} // namespace

Tfdesensambles::Tfdesensambles(QWidget *parent) : TfcapturaDocumento(parent)
{
    // Both arguments are ignored because desensamble already owns the document and lines handed to
    // the base below.
    grabe = [this](TCapturaDocumento &, TLineasDocumento &) { return desensamble.grabe(estado); };
    construya({&desensamble.doc, &desensamble.reglas, &desensamble.lineas, &desensamble.config},
              textos_desensamble(desensamble.config.costo_editable));
    setProperty("margen_ancho", 130);
    setProperty("margen_alto", 140);
}

bool Tfdesensambles::abra_documento()
{
    return desensamble.abra();
}

// Existing cells are hidden, not removed, so the base's pointers to them stay valid. The new
// fields go in rows 4 and 5, which the hiding test does not match.
void Tfdesensambles::agregue_encabezado(QGridLayout *enc)
{
    // The dismantling has no third party, reference nor taxes flag: those cells stay hidden.
    for (int i = 0; i < enc->count(); ++i) {
        int fila = 0, col = 0, rs = 0, cs = 0;
        enc->getItemPosition(i, &fila, &col, &rs, &cs);
        QWidget *w = enc->itemAt(i)->widget();
        if (w && (fila == 3 || (fila == 0 && col == 7) || (fila == 1 && col >= 5))) w->hide();
    }
    m_producto = new QLineEdit;
    m_producto->setObjectName(t("producto"));
    m_producto->setMaxLength(50);
    vigile_texto(m_producto, t("Producto"));
    m_descProducto = new QLineEdit;
    m_descProducto->setReadOnly(true);
    m_descProducto->setFocusPolicy(Qt::NoFocus);
    m_unidad = new QComboBox;
    m_unidad->setObjectName(t("unidad"));
    m_cantidad = new QLineEdit;
    m_cantidad->setObjectName(t("cantidad"));
    m_lote = new QLineEdit;
    m_lote->setObjectName(t("lote"));
    m_lote->setMaxLength(50);
    vigile_texto(m_lote, t("Lote"));
    enc->addWidget(new QLabel(t("Producto:")), 4, 0);
    enc->addWidget(m_producto, 4, 1);
    enc->addWidget(m_descProducto, 4, 2, 1, 3);
    enc->addWidget(new QLabel(t("Unidad:")), 4, 5);
    enc->addWidget(m_unidad, 4, 6);
    enc->addWidget(new QLabel(t("Cantidad:")), 5, 0);
    enc->addWidget(m_cantidad, 5, 1);
    enc->addWidget(new QLabel(t("Lote:")), 5, 2);
    enc->addWidget(m_lote, 5, 3);
    for (QWidget *w : {static_cast<QWidget *>(m_producto), static_cast<QWidget *>(m_cantidad)}) w->installEventFilter(this);

    // editingFinished also fires when focus merely leaves the field. Unchanged text is skipped so
    // the product is not loaded again, unless ARTI_COD is still empty, in which case the same code
    // is tried once more.
    connect(m_producto, &QLineEdit::editingFinished, this, [this] {
        if (m_refrescando) return;
        if (m_producto->text().trimmed() == desensamble.doc.valor(t("DESE_CODBAR")).toString() &&
            !desensamble.doc.valor(t("ARTI_COD")).toString().isEmpty())
            return;
        producto_digitado();
    });
    connect(m_cantidad, &QLineEdit::editingFinished, this, [this] {
        if (!m_refrescando) cantidad_digitada();
    });
    // Refilling the combo changes its text too, so both the flag and the comparison with
    // DESE_UNIDAD are needed to let through just a real change. A refused unit is replaced by the
    // stored one in the redraw, and focus goes to the quantity.
    connect(m_unidad, &QComboBox::currentTextChanged, this, [this](const QString &u) {
        if (m_refrescando || u == desensamble.doc.valor(t("DESE_UNIDAD")).toString()) return;
        bool ok = true;
        FbConnection::guarded([&] { ok = desensamble.cambie_unidad(u); });
        refresque();
        refresque_encabezado();
        if (!ok) m_cantidad->setFocus();
    });
    // textEdited is not emitted by setText, so this needs no m_refrescando check.
    connect(m_lote, &QLineEdit::textEdited, this, [this](const QString &l) { desensamble.cambie_lote(l); });
}

// The base runs first so that showing BODE_COD here has the last word. Without access 53 of
// INVENTARIO the whole grid is hidden.
void Tfdesensambles::aplique_configuracion()
{
    TfcapturaDocumento::aplique_configuracion();
    const int b = m_modelo->columna(t("BODE_COD"));
    if (b >= 0) m_grid->setColumnHidden(b, false);
    if (!fdm->valide_acceso(t("INVENTARIO"), 53)) m_grid->hide();
}

// Does nothing of its own until agregue_encabezado has created the fields.
void Tfdesensambles::refresque_encabezado()
{
    TfcapturaDocumento::refresque_encabezado();
    if (!m_producto) return;
    // The previous flag is restored rather than set to false, so a call nested in another refresh
    // does not end the outer one's protection.
    const bool r = m_refrescando;
    m_refrescando = true;
    const TCapturaDocumento &d = desensamble.doc;
    m_producto->setText(d.valor(t("DESE_CODBAR")).toString());
    m_descProducto->setText(d.valor(t("DESE_DESC")).toString());
    m_unidad->clear();
    m_unidad->addItems(desensamble.producto.unidades);
    m_unidad->setCurrentText(d.valor(t("DESE_UNIDAD")).toString());
    m_cantidad->setText(Digitado::texto_numero(d.valor(t("DESE_CANT")).toDouble()));
    m_lote->setText(d.valor(t("DESE_LOTE")).toString());
    m_lote->setEnabled(desensamble.producto.lote);
    m_refrescando = r;
}

// A leading "?" opens the article search with the rest as its text: "?abc" searches for "abc".
// m_grillaEnfocada is cleared first so that tome_entregas gives the chosen article to the header.
void Tfdesensambles::producto_digitado()
{
    const QString texto = m_producto->text().trimmed();
    if (texto.isEmpty()) return;
    if (texto.startsWith(QLatin1Char('?'))) {
        fdmart->texto_busqueda = texto.mid(1);
        m_grillaEnfocada = false;
        abra(t("TFBuscarti"));
        return;
    }
    FbConnection::guarded([&] { desensamble.cambie_producto(texto); });
    refresque();
    refresque_encabezado();
}

// Text that is not accepted is replaced by the stored quantity and focus returns to the field. An
// equal number ends here, so leaving the field untouched recalculates nothing.
void Tfdesensambles::cantidad_digitada()
{
    const ValorDigitado v = Digitado::numero(t("Cantidad"), m_cantidad->text());
    if (!Digitado::acepte(v)) {
        refresque_encabezado();
        m_cantidad->setFocus();
        return;
    }
    if (v.valor.toDouble() == desensamble.doc.valor(t("DESE_CANT")).toDouble()) return;
    bool ok = true;
    FbConnection::guarded([&] { ok = desensamble.cambie_cantidad(TfdmArt::fijo4(v.valor.toDouble())); });
    refresque();
    refresque_encabezado();
    if (!ok) m_cantidad->setFocus();
}

// Collects what a search left in the shared modules. With the grid unfocused, the selected article
// becomes the header product; otherwise the selection is loaded as lines and the last row becomes
// current, index 4 of 5 rows.
bool Tfdesensambles::tome_entregas()
{
    if (!m_grillaEnfocada && !fdm->articulo_seleccionado.isEmpty()) {
        const QString codigo = fdm->articulo_seleccionado;
        // Cleared before use, so a later call does not apply the same article again.
        fdm->articulo_seleccionado.clear();
        FbConnection::guarded([&] { desensamble.cambie_producto(codigo); });
        refresque();
    }
    if (m_grillaEnfocada && !fdmart->id_seleccion.isEmpty()) {
        FbConnection::guarded([this] { desensamble.lineas.cargue_seleccion(); });
        refresque();
        if (m_modelo->rowCount() > 0) m_grid->setCurrentIndex(m_modelo->index(m_modelo->rowCount() - 1, 0));
    }
    return false;
}

bool Tfdesensambles::tecla_propia(QKeyEvent *k)
{
    // Masking drops flags such as the keypad one, which would otherwise make a plain key look
    // modified.
    const Qt::KeyboardModifiers mods = k->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
    QWidget *f = QApplication::focusWidget();
    const bool enGrilla = f && (f == m_grid || m_grid->isAncestorOf(f));
    if (k->key() == Qt::Key_F3 && mods == Qt::ShiftModifier) {
        muestre_seriales();
        return true;
    }
    if (mods != Qt::NoModifier) return false;
    switch (k->key()) {
    case Qt::Key_F6:
    case Qt::Key_F7:
        return true;
    // Inside the grid F8 is left unhandled here. Elsewhere it is consumed even without a product,
    // and the stock query uses the document's warehouse.
    case Qt::Key_F8:
        if (enGrilla) return false;
        if (!desensamble.doc.valor(t("ARTI_COD")).toString().isEmpty()) {
            fdm->articulo_consulta = desensamble.doc.valor(t("ARTI_COD")).toString();
            fdmart->bodega_existencia = desensamble.doc.valor(t("BODE_COD")).toString();
            abra(t("TFExistencias"));
        }
        return true;
    default:
        return false;
    }
}

bool Tfdesensambles::doble_clic(QWidget *w)
{
    if (w == m_producto) {
        m_grillaEnfocada = false;
        abra(t("TFBuscarti"));
        return true;
    }
    if (w == m_cantidad && !desensamble.doc.valor(t("ARTI_COD")).toString().isEmpty()) {
        fdm->articulo_consulta = desensamble.doc.valor(t("ARTI_COD")).toString();
        // Unlike F8, the double click passes no warehouse to the stock window.
        fdmart->bodega_existencia.clear();
        abra(t("TFExistencias"));
        return true;
    }
    return false;
}

void Tfdesensambles::despues_grabar()
{
    refresque_encabezado();
    m_numero->setFocus();
}
