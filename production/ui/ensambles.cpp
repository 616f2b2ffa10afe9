/*
 * Captures an assembly: the product to make in the header and its components in the line grid. The
 * base window and this class work on the same document, held by the ensamble member; header edits
 * go into it through the signal handlers, and refresque_encabezado() copies it back to the
 * widgets. m_refrescando must be true during that copy, or filling the widgets would count as user
 * edits. Searches open another window, and their result is collected later in tome_entregas(),
 * where flags set beforehand decide whether it goes to the product, the remnant or the lines.
 */
#include "production/ui/ensambles.h"

#include "catalog/dmart.h"
#include "platform/campodigitado.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/digitado.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTimer>

VELMORA_REGISTER_WINDOW(Tfensambles);

using namespace CapturaVentana;

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

TfcapturaDocumento::Textos textos_ensamble()
{
    using C = ColumnaCaptura;
    TfcapturaDocumento::Textos x;
    x.clase = t("Tfensambles");
    x.titulo = t("Ensamble de productos");
    x.grilla = t("GridEnsamble");
    x.archivo = t("EnsambProd");
    x.busqueda = t("Búsqueda de ensambles");
    x.columnas = {{t("ESDE_CODBAR"), t("Componente"), C::Texto, false}, {t("BODE_COD"), t("Bodega"), C::Texto, false},
                  {t("ESDE_CANT"), t("Cantidad"), C::Numero, false},    {t("ESDE_UNIDAD"), t("Unidad"), C::Texto, false},
                  {t("ESDE_LOTE"), t("Lote"), C::Texto, false},         {t("ESDE_COSTO"), t("Costo"), C::Numero, true},
                  {t("ESDE_TOTAL"), t("Total"), C::Numero, true},       {t("ESDE_PESO"), t("Peso"), C::Numero, true, 4}};
    // One width per column, in the same order: eight columns, eight widths.
    x.anchos = {120, 55, 85, 60, 100, 95, 105, 85};
    x.sumas = {t("ESDE_TOTAL"), t("ESDE_PESO")};
    return x;
}

// The id is stored as item data, which the change handlers read with currentData() and
// refresque_encabezado() looks up with findData(). Clearing and filling emit index changes, so the
// caller must have m_refrescando set.
void llene(QComboBox *c, const QList<TEnsamble::Opcion> &l)
{
    c->clear();
    for (const TEnsamble::Opcion &o : l) c->addItem(o.nombre, o.id);
}
} // namespace

Tfensambles::Tfensambles(QWidget *parent) : TfcapturaDocumento(parent)
{
    // The planned quantity is copied before construya() and stored after it, so nothing done while
    // the window is built can lose it. Zero means there is no plan.
    const double plan = fdminv ? fdminv->cantidad_ensamble : 0.0;
    // The callback ignores its arguments because ensamble already owns the document and lines, and
    // it saves them itself.
    grabe = [this](TCapturaDocumento &, TLineasDocumento &) { return ensamble.grabe(estado); };
    // The base receives pointers, not copies: what it changes in the document or lines is seen at
    // once through ensamble, and the other way round.
    construya({&ensamble.doc, &ensamble.reglas, &ensamble.lineas, &ensamble.config}, textos_ensamble());
    setProperty("margen_ancho", 150);
    setProperty("margen_alto", 140);
    if (plan != 0) ensamble.cantidad_plan = plan;
    // The serials box names whose serials it shows: the product's (item 0) or a component's.
    if (const auto mostrar = m_lineas->mostrar_seriales) {
        // The previous callback is kept by value and run first, so the title set below is the one
        // that remains.
        m_lineas->mostrar_seriales = [this, mostrar](int item) {
            mostrar(item);
            QString articulo = ensamble.doc.valor(t("ARTI_COD")).toString();
            if (item != 0) {
                const ColumnasLinea &c = m_reglas->col;
                articulo.clear();
                // The line being edited is looked at first, since its article may differ from the
                // stored one. Otherwise the document's lines are scanned for the item number; if
                // none matches, the title is just "Componente:".
                if (m_lineas->abierta() && m_lineas->linea.value(c.item).toInt() == item)
                    articulo = m_lineas->linea.value(c.articulo).toString();
                else
                    for (const QVariantMap &l : ensamble.doc.lineas())
                        if (l.value(c.item).toInt() == item) articulo = l.value(c.articulo).toString();
            }
            m_seriales->setTitle((item == 0 ? t("Producto:") : t("Componente:")) + articulo);
        };
    }
}

bool Tfensambles::abra_documento()
{
    return ensamble.abra();
}

void Tfensambles::agregue_encabezado(QGridLayout *enc)
{
    // The assembly has no third party, reference nor taxes flag: those cells of the base stay hidden.
    for (int i = 0; i < enc->count(); ++i) {
        int fila = 0, col = 0, rs = 0, cs = 0;
        enc->getItemPosition(i, &fila, &col, &rs, &cs);
        QWidget *w = enc->itemAt(i)->widget();
        // A layout item without a widget, such as a spacer or nested layout, has nothing to hide
        // or rename.
        if (!w) continue;
        // Hidden are row 3, the cell at row 0, column 7, and row 1 from column 5 on: a widget at
        // row 1, column 6 goes, one at column 4 stays. The loop runs before this window adds its
        // own widgets, so it tests just the cells already there.
        if (fila == 3 || (fila == 0 && col == 7) || (fila == 1 && col >= 5)) w->hide();
        // The product's warehouse needs its own label because the components' warehouse is added
        // further along the same row.
        if (fila == 2 && col == 0)
            if (auto *l = qobject_cast<QLabel *>(w)) l->setText(t("Bod. producto:"));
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
    m_vence = new CampoFecha(t("Vence"));
    m_peso = new QLabel;
    m_peso->setObjectName(t("peso"));
    m_operario = new QComboBox;
    m_maquina = new QComboBox;
    m_turno = new QComboBox;
    m_bodComp = new QComboBox;
    m_bodComp->setObjectName(t("bodegaComponentes"));
    enc->addWidget(new QLabel(t("Producto:")), 4, 0);
    enc->addWidget(m_producto, 4, 1);
    enc->addWidget(m_descProducto, 4, 2, 1, 3);
    enc->addWidget(new QLabel(t("Unidad:")), 4, 5);
    enc->addWidget(m_unidad, 4, 6);
    enc->addWidget(new QLabel(t("Cantidad:")), 5, 0);
    enc->addWidget(m_cantidad, 5, 1);
    enc->addWidget(new QLabel(t("Lote:")), 5, 2);
    enc->addWidget(m_lote, 5, 3);
    enc->addWidget(new QLabel(t("Vence:")), 5, 5);
    enc->addWidget(m_vence, 5, 6);
    enc->addWidget(new QLabel(t("Peso:")), 5, 7);
    enc->addWidget(m_peso, 5, 8);
    enc->addWidget(new QLabel(t("Operario:")), 6, 0);
    enc->addWidget(m_operario, 6, 1);
    enc->addWidget(new QLabel(t("Máquina:")), 6, 2);
    enc->addWidget(m_maquina, 6, 3);
    enc->addWidget(new QLabel(t("Turno:")), 6, 5);
    enc->addWidget(m_turno, 6, 6);
    enc->addWidget(new QLabel(t("Bod. articulos:")), 2, 5);
    enc->addWidget(m_bodComp, 2, 6);

    m_cajaRetal = new QGroupBox(t("Material sobrante"));
    auto *rl = new QHBoxLayout(m_cajaRetal);
    m_retal = new QLineEdit;
    m_retal->setObjectName(t("sobrante"));
    m_retal->setMaxLength(20);
    vigile_texto(m_retal, t("Material sobrante"));
    m_descRetal = new QLabel;
    m_cantRetal = new QLineEdit;
    m_cantRetal->setObjectName(t("cantidadSobrante"));
    m_bodRetal = new QComboBox;
    rl->addWidget(new QLabel(t("Código:")));
    rl->addWidget(m_retal);
    rl->addWidget(m_descRetal, 1);
    rl->addWidget(new QLabel(t("Cantidad:")));
    rl->addWidget(m_cantRetal);
    rl->addWidget(new QLabel(t("Bodega:")));
    rl->addWidget(m_bodRetal);
    // The box spans nine columns, 0 to 8, the last being the one that holds the weight.
    enc->addWidget(m_cajaRetal, 7, 0, 1, 9);

    // These are the five header widgets that doble_clic() tests for; another one handled there
    // needs the filter too.
    for (QWidget *w : {static_cast<QWidget *>(m_producto), static_cast<QWidget *>(m_cantidad),
                       static_cast<QWidget *>(m_cantRetal), static_cast<QWidget *>(m_retal), static_cast<QWidget *>(m_peso)})
        w->installEventFilter(this);

    connect(m_producto, &QLineEdit::editingFinished, this, [this] {
        if (m_refrescando) return;
        // editingFinished comes on Enter and again when focus leaves, so a code already resolved
        // is not processed twice. If the text matches but ARTI_COD is empty, the product was not
        // found before and is tried again.
        if (m_producto->text().trimmed() == ensamble.doc.valor(t("ENSA_CODBAR")).toString() &&
            !ensamble.doc.valor(t("ARTI_COD")).toString().isEmpty())
            return;
        producto_digitado();
    });
    connect(m_cantidad, &QLineEdit::editingFinished, this, [this] {
        if (!m_refrescando) cantidad_digitada();
    });
    connect(m_unidad, &QComboBox::currentTextChanged, this, [this](const QString &u) {
        // Rebuilding the unit list also emits this signal, and the flag keeps that from being
        // taken for a change of unit. Choosing the unit already stored does nothing.
        if (m_refrescando || u == ensamble.doc.valor(t("ENSA_UNIDAD")).toString()) return;
        FbConnection::guarded([&] { ensamble.cambie_unidad(u); });
        refresque();
        refresque_encabezado();
        muestre_seriales_producto();
    });
    // textEdited reports typing but not setText(), so this handler needs no m_refrescando test.
    connect(m_lote, &QLineEdit::textEdited, this, [this](const QString &l) { ensamble.doc.asigne(t("ENSA_LOTE"), l); });
    connect(m_vence, &CampoFecha::fechaDigitada, this, [this](const QDate &d) {
        if (m_refrescando) return;
        if (!d.isValid() && ensamble.producto.lote) {
            dialogs().info(t("Debe indicar la fecha de vencimiento del lote."));
            // The zero timer returns the focus after the current event has finished; set at once,
            // it could be undone by the focus change still in progress.
            QTimer::singleShot(0, m_vence, qOverload<>(&QWidget::setFocus));
        }
        // An invalid date is stored as an empty value, even after the message, so the old expiry
        // date does not remain.
        ensamble.doc.asigne(t("LOTE_VENCE"), d.isValid() ? QVariant(d) : QVariant());
    });
    // One handler serves the four combos whose choice goes straight to a document field. The field
    // name is captured as a bare pointer, which stays valid because the calls below pass string
    // literals.
    const auto combo = [this](QComboBox *c, const char *campo) {
        connect(c, &QComboBox::currentIndexChanged, this, [this, c, campo] {
            if (m_refrescando) return;
            ensamble.doc.asigne(t(campo), c->currentData());
            // With the composition locked, every component takes the product's warehouse.
            if (!ensamble.config.modificar_composicion) {
                const QString b = ensamble.doc.valor(t("BODE_COD")).toString();
                for (int i = 0; i < ensamble.doc.num_lineas(); ++i) {
                    // l is a copy of the line, so the new warehouse takes effect only when
                    // escriba_linea() writes it back.
                    QVariantMap l = ensamble.doc.linea(i);
                    l.insert(t("BODE_COD"), b);
                    ensamble.doc.escriba_linea(i, l);
                }
                refresque();
            }
        });
    };
    combo(m_operario, "ENSA_OPER");
    combo(m_maquina, "ENSA_MAQUINA");
    combo(m_turno, "ENSA_TURNO");
    combo(m_bodRetal, "ENSA_BODRETAL");
    // This choice belongs to ensamble and not to a document field, hence a handler separate from
    // the shared one above.
    connect(m_bodComp, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_refrescando) ensamble.bodega_componentes = m_bodComp->currentData().toString();
    });
    connect(m_bodega, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_refrescando) ensamble.cambie_bodega(m_bodega->currentData().toString());
    });
    connect(m_retal, &QLineEdit::editingFinished, this, [this] {
        if (m_refrescando || m_retal->text().trimmed() == ensamble.doc.valor(t("ENSA_CODRETAL")).toString()) return;
        const QString texto = m_retal->text().trimmed();
        QString desc;
        FbConnection::guarded([&] { desc = ensamble.cambie_sobrante(texto); });
        // A text beginning with "?" asks for the search, which opens after cambie_sobrante() has
        // received the text. The remnant chosen there arrives through tome_entregas().
        if (texto.startsWith(QLatin1Char('?'))) busque_articulo(true);
        refresque_encabezado();
        // refresque_encabezado() does not fill this label, so the description is set here by hand.
        m_descRetal->setText(desc);
    });
    connect(m_cantRetal, &QLineEdit::editingFinished, this, [this] {
        if (m_refrescando) return;
        const ValorDigitado v = Digitado::numero(t("Cantidad sobrante"), m_cantRetal->text());
        if (!Digitado::acepte(v)) {
            // A rejected number is replaced on screen by the quantity still stored in the
            // document.
            refresque_encabezado();
            return;
        }
        ensamble.doc.asigne(t("ENSA_CANTRETAL"), TfdmArt::fijo4(v.valor.toDouble()));
    });
}

void Tfensambles::aplique_configuracion()
{
    // The base goes first because the lines below override grid settings, such as the visibility
    // of the warehouse column.
    TfcapturaDocumento::aplique_configuracion();
    // Components' warehouses are always shown: each line leaves its own.
    const int b = m_modelo->columna(t("BODE_COD"));
    if (b >= 0) m_grid->setColumnHidden(b, false);
    if (!fdm->valide_acceso(t("INVENTARIO"), 53)) m_grid->hide();
    // This stops the view from opening cell editors. F9, Delete and double clicks are refused
    // separately in tecla_propia() and doble_clic().
    if (!ensamble.config.modificar_composicion) m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (ensamble.config.articulo_base) m_cajaRetal->setTitle(t("Artículo base"));
}

void Tfensambles::llene_listas()
{
    TfcapturaDocumento::llene_listas();
    // The flag's earlier value is restored at the end instead of a plain false: when called during
    // a refresh, it stays true and the handlers remain quiet until the outer call ends.
    const bool r = m_refrescando;
    m_refrescando = true;
    llene(m_operario, ensamble.operarios);
    llene(m_maquina, ensamble.maquinas);
    llene(m_turno, ensamble.turnos);
    for (QComboBox *c : {m_bodRetal, m_bodComp}) {
        c->clear();
        for (const QVariantMap &b : ensamble.doc.bodegas)
            c->addItem(b.value(t("BODE_NOM")).toString(), b.value(t("BODE_COD")));
    }
    m_refrescando = r;
    // Filling a combo leaves its first entry selected, so the document's own values must be
    // selected again.
    refresque_encabezado();
}

void Tfensambles::refresque_encabezado()
{
    TfcapturaDocumento::refresque_encabezado();
    // The base may refresh before agregue_encabezado() has run. That method creates this window's
    // header widgets together, so testing one is enough.
    if (!m_producto) return;
    const bool r = m_refrescando;
    m_refrescando = true;
    const TCapturaDocumento &d = ensamble.doc;
    m_producto->setText(d.valor(t("ENSA_CODBAR")).toString());
    m_descProducto->setText(d.valor(t("ENSA_DESC")).toString());
    m_unidad->clear();
    // The units belong to the current product, so the list is rebuilt on each refresh. A stored
    // unit that is not in the list leaves the first one selected.
    m_unidad->addItems(ensamble.producto.unidades);
    m_unidad->setCurrentText(d.valor(t("ENSA_UNIDAD")).toString());
    m_cantidad->setText(Digitado::texto_numero(d.valor(t("ENSA_CANT")).toDouble()));
    m_lote->setText(d.valor(t("ENSA_LOTE")).toString());
    // Lot and expiry date can be edited only for a product that is handled by lots.
    m_lote->setEnabled(ensamble.producto.lote);
    m_vence->setDate(d.valor(t("LOTE_VENCE")).toDate());
    m_vence->setEnabled(ensamble.producto.lote);
    m_peso->setText(dinero(d.valor(t("ENSA_PESO")).toDouble(), 4));
    m_retal->setText(d.valor(t("ENSA_CODRETAL")).toString());
    m_cantRetal->setText(Digitado::texto_numero(d.valor(t("ENSA_CANTRETAL")).toDouble()));
    // findData() gives -1 for a value not in the list, which leaves the combo with nothing
    // selected.
    m_operario->setCurrentIndex(m_operario->findData(d.valor(t("ENSA_OPER"))));
    m_maquina->setCurrentIndex(m_maquina->findData(d.valor(t("ENSA_MAQUINA"))));
    m_turno->setCurrentIndex(m_turno->findData(d.valor(t("ENSA_TURNO"))));
    m_bodRetal->setCurrentIndex(m_bodRetal->findData(d.valor(t("ENSA_BODRETAL")).toString()));
    m_bodComp->setCurrentIndex(m_bodComp->findData(ensamble.bodega_componentes));
    m_refrescando = r;
}

void Tfensambles::busque_articulo(bool sobrante)
{
    // Both flags are set before the search opens because tome_entregas() reads them when the
    // choice comes back: the first picks remnant or product, the second keeps the choice out of
    // the lines.
    ensamble.busqueda_sobrante = sobrante;
    m_grillaEnfocada = false;
    abra(t("TFBuscarti"));
}

void Tfensambles::producto_digitado()
{
    const QString texto = m_producto->text().trimmed();
    // An emptied box changes nothing in the document.
    if (texto.isEmpty()) return;
    if (texto.startsWith(QLatin1Char('?'))) {
        // The question mark is cut off and the rest becomes the search text: "?tor" searches for
        // "tor".
        fdmart->texto_busqueda = texto.mid(1);
        busque_articulo(false);
        return;
    }
    FbConnection::guarded([&] { ensamble.cambie_producto(texto); });
    // A new product can bring other components, units and lot rules, so lines and header are both
    // redrawn before its serials are shown.
    refresque();
    refresque_encabezado();
    muestre_seriales_producto();
}

void Tfensambles::cantidad_digitada()
{
    const ValorDigitado v = Digitado::numero(t("Cantidad"), m_cantidad->text());
    if (!Digitado::acepte(v)) {
        // The stored quantity is put back and the focus returns to the box, so the user can try
        // again.
        refresque_encabezado();
        m_cantidad->setFocus();
        return;
    }
    // Leaving the box without a real change ends here: with 12 stored, typing 12 again does not
    // recalculate the components or overwrite quantities edited by hand.
    if (v.valor.toDouble() == ensamble.doc.valor(t("ENSA_CANT")).toDouble()) return;
    FbConnection::guarded([&] { ensamble.cambie_cantidad(TfdmArt::fijo4(v.valor.toDouble())); });
    refresque();
    refresque_encabezado();
    muestre_seriales_producto();
}

void Tfensambles::muestre_seriales_producto()
{
    // Nothing is shown when the product needs no serials or no callback is installed, since
    // calling an empty one would throw. Item 0 stands for the product itself.
    if (!ensamble.seriales_producto() || !m_lineas->mostrar_seriales) return;
    m_lineas->mostrar_seriales(0);
}

bool Tfensambles::tome_entregas()
{
    ensamble.active();
    // The article chosen in the search goes to the remnant or to the product.
    if (!m_grillaEnfocada && !fdm->articulo_seleccionado.isEmpty()) {
        // The code is copied and the slot emptied before it is applied, so one choice is used
        // once.
        const QString codigo = fdm->articulo_seleccionado;
        fdm->articulo_seleccionado.clear();
        if (ensamble.busqueda_sobrante) {
            // The flag is reset so that the next article chosen goes to the product unless the
            // remnant is asked for again.
            ensamble.busqueda_sobrante = false;
            QString desc;
            FbConnection::guarded([&] { desc = ensamble.cambie_sobrante(codigo); });
            m_descRetal->setText(desc);
        } else {
            FbConnection::guarded([&] { ensamble.cambie_producto(codigo); });
            if (fdminv && fdminv->cantidad_ensamble != 0) {
                // A planned quantity waiting in fdminv is applied after the product, whose
                // components it must scale, and zeroed there so that a later product does not
                // receive it again.
                ensamble.cantidad_plan = fdminv->cantidad_ensamble;
                fdminv->cantidad_ensamble = 0;
                FbConnection::guarded([&] { ensamble.cambie_cantidad(ensamble.cantidad_plan); });
            }
            refresque();
        }
    }
    // Articles chosen for the grid come through a different slot, id_seleccion, and become
    // component lines.
    if (m_grillaEnfocada && !fdmart->id_seleccion.isEmpty()) {
        FbConnection::guarded([this] { ensamble.lineas.cargue_seleccion(); });
        refresque();
    }
    return false;
}

bool Tfensambles::tecla_propia(QKeyEvent *k)
{
    // Only Alt, Ctrl and Shift count as modifiers, so a flag such as the keypad's does not stop a
    // function key from being recognized. Returning true means the key is dealt with here; false
    // leaves it to the base.
    const Qt::KeyboardModifiers mods = k->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
    QWidget *f = QApplication::focusWidget();
    // A cell editor is a child of the grid, so it counts as being in the grid too.
    const bool enGrilla = f && (f == m_grid || m_grid->isAncestorOf(f));
    if (k->key() == Qt::Key_F3 && mods == Qt::ShiftModifier) {
        muestre_seriales();
        return true;
    }
    if (mods != Qt::NoModifier) return false;
    switch (k->key()) {
    case Qt::Key_F6:
    case Qt::Key_F7:
        return true; // no third party, no serials key of its own here
    case Qt::Key_F8:
        // Inside the grid F8 is left to the base. Elsewhere it opens the stock of the header's
        // product in the header's warehouse, and without a product the key is used up with no
        // effect.
        if (enGrilla) return false;
        if (!ensamble.doc.valor(t("ARTI_COD")).toString().isEmpty()) {
            fdm->articulo_consulta = ensamble.doc.valor(t("ARTI_COD")).toString();
            fdmart->bodega_existencia = ensamble.doc.valor(t("BODE_COD")).toString();
            abra(t("TFExistencias"));
        }
        return true;
    case Qt::Key_F9:
        if (!ensamble.config.modificar_composicion) {
            // The line in progress is cancelled before the message, and the refresh then shows the
            // lines as the document has them.
            m_lineas->cancele();
            dialogs().info(t("No esta permitido modificar los componentes del ensamble"));
            refresque();
            return true;
        }
        return false;
    case Qt::Key_Delete:
        // The test on f limits the refusal to the grid itself: in a cell editor Delete is still a
        // text key.
        if (enGrilla && f == m_grid && !ensamble.config.modificar_composicion) {
            dialogs().info(t("No esta permitido modificar los componentes del ensamble"));
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool Tfensambles::doble_clic(QWidget *w)
{
    if (w == m_producto) {
        m_grillaEnfocada = false;
        // Clears what an earlier remnant search may have left, so that the article chosen now goes
        // to the product.
        ensamble.busqueda_sobrante = false;
        abra(t("TFBuscarti"));
        return true;
    }
    if (w == m_retal) {
        busque_articulo(true);
        return true;
    }
    if (w == m_cantidad || w == m_cantRetal || w == m_peso) {
        if (!ensamble.doc.valor(t("ARTI_COD")).toString().isEmpty()) {
            fdm->articulo_consulta = ensamble.doc.valor(t("ARTI_COD")).toString();
            // Unlike F8, no warehouse is passed to the stock window here.
            fdmart->bodega_existencia.clear();
            abra(t("TFExistencias"));
        }
        return true;
    }
    // Item views receive their mouse events on the viewport, so that is the widget to compare, not
    // the grid.
    if (w == m_grid->viewport() && !ensamble.config.modificar_composicion) {
        dialogs().info(t("No esta permitido modificar los componentes del ensamble"));
        return true;
    }
    return false;
}

void Tfensambles::despues_grabar()
{
    // The remnant's description has to be cleared here because refresque_encabezado() does not
    // touch it.
    m_descRetal->clear();
    if (ensamble.cerrar) {
        // Opened from the production plan: the id went back; the window closes.
        QTimer::singleShot(0, this, [this] {
            // The close waits for the event loop, so the save in progress can finish first. Inside
            // an MDI area the subwindow is closed, since closing the inner widget alone would
            // leave its frame behind.
            if (auto *s = qobject_cast<QMdiSubWindow *>(parentWidget())) s->close();
            else close();
        });
        return;
    }
    refresque_encabezado();
    // The window stays open for another assembly, with the cursor on the number.
    m_numero->setFocus();
}
