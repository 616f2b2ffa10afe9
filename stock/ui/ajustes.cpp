/*
 * Captures a stock adjustment or count on the shared capture window and passes each change to the
 * core object `ajuste`. A handler in the header writes the user's change to the core, then redraws
 * the grid, the header or both from what the core now holds. Those redraws also set the widgets,
 * so m_refrescando marks them and keeps the handlers from taking them for user input. The save is
 * routed back to `ajuste` as well.
 */
#include "stock/ui/ajustes.h"

#include "catalog/dmart.h"
#include "platform/campodigitado.h"
#include "platform/dbgrid.h"
#include "platform/digitado.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfajustes);

using namespace CapturaVentana;

namespace {
// Literals are decoded as UTF-8, so accented captions such as "Artículo" come out right.
QString t(const char *s) { return QString::fromUtf8(s); }

TfcapturaDocumento::Textos textos_ajuste()
{
    using C = ColumnaCaptura;
    TfcapturaDocumento::Textos x;
    x.clase = t("Tfajustes");
    x.titulo = t("Ajuste de existencias");
    x.grilla = t("GridAjuste");
    x.pie_bodega = x.pie_ultima_compra = false;
    x.archivo = t("Ajuste Exis");
    x.busqueda = t("Búsqueda de ajustes");
    x.columnas = {{t("AJUS_CODBAR"), t("Artículo"), C::Texto, false},   {t("AJDE_DESC"), t("Descripción"), C::Texto, true},
                  {t("BODE_COD"), t("Bodega"), C::Texto, false},        {t("AJUS_LOTE"), t("Lote"), C::Texto, false},
                  {t("AJDE_LVENCE"), t("Vence"), C::Fecha, false},      {t("AJUS_EXANT"), t("Exist.Anterior"), C::Numero, true},
                  {t("AJUS_EXNUE"), t("Nueva exist."), C::Numero, false}, {t("AJUS_UNIDAD"), t("Unidad"), C::Texto, false},
                  {t("AJUSTE"), t("Ajuste"), C::Numero, true}};
    // One width per column above, in the same order: 110 for AJUS_CODBAR, 280 for AJDE_DESC, down
    // to 95 for AJUSTE. A column added or moved needs its width changed with it.
    x.anchos = {110, 280, 50, 90, 75, 95, 95, 60, 95};
    x.sumas = {t("AJUSTE")};
    x.lista_lotes = true;
    x.columna_lotes = t("AJUS_EXANT");
    return x;
}
} // namespace

Tfajustes::Tfajustes(QWidget *parent) : TfcapturaDocumento(parent)
{
    // Both arguments are ignored because `ajuste` already owns the document and rules that
    // construya is given on the next line.
    grabe = [this](TCapturaDocumento &, TLineasDocumento &) { return ajuste.grabe(estado); };
    construya({&ajuste.doc, &ajuste.reglas, &ajuste.lineas, &ajuste.config}, textos_ajuste());
    // The adjustment keeps 150 pixels of the main window's height and 130 of its width.
    setProperty("margen_ancho", 130);
    // Once the window is closing, the hooks below are not installed and m_lineas is not touched.
    if (cerrando()) return;
    m_lineas->busqueda_articulo = [this](const QString &texto) {
        fdmart->texto_busqueda = texto;
        abra_busqueda();
    };
    // The recount loads and the empty recount's save come from the count rules.
    const auto anterior = ajuste.conteo.grabar_vacio;
    // Wraps the callback already installed instead of replacing it: the earlier one runs first,
    // then the lists and grid are redrawn. `anterior` is captured by value because the local is
    // gone when the constructor returns.
    ajuste.conteo.grabar_vacio = [this, anterior] {
        if (anterior) anterior();
        llene_listas();
        refresque();
    };
}

void Tfajustes::agregue_encabezado(QGridLayout *enc)
{
    m_sinConfirmar = new QCheckBox(t("Ajuste sin confirmar"));
    m_sinConfirmar->setObjectName(t("sinConfirmar"));
    m_rotuloZona = new QLabel(TConteo::rotulo(TConteo::modo_de(ajuste.config.modo)));
    m_zona = new QLineEdit;
    m_zona->setObjectName(t("zona"));
    m_zona->setMaxLength(20);
    vigile_texto(m_zona, t("Zona"));
    m_pasada = new QComboBox;
    m_pasada->setObjectName(t("pasada"));
    // Passes are added in order from 0, so the combo index is the pass number and is used directly
    // as such below.
    for (int p = 0; p <= 3; ++p) m_pasada->addItem(TConteo::nombre_pasada(p));
    enc->addWidget(m_sinConfirmar, 4, 1);
    enc->addWidget(m_rotuloZona, 4, 2);
    enc->addWidget(m_zona, 4, 3);
    enc->addWidget(new QLabel(t("Conteo:")), 4, 5);
    enc->addWidget(m_pasada, 4, 6);
    connect(m_sinConfirmar, &QCheckBox::toggled, this, [this](bool si) {
        if (m_refrescando) return;
        ajuste.confirme(si);
        refresque_encabezado();
    });
    connect(m_zona, &QLineEdit::editingFinished, this, [this] {
        // editingFinished also fires when the box is left without a change. Comparing the trimmed
        // text avoids a needless zone change: "A1 " typed over zone "A1" does nothing.
        if (m_refrescando || m_zona->text().trimmed() == ajuste.conteo.zona()) return;
        FbConnection::guarded([this] { ajuste.cambie_zona(m_zona->text()); });
        refresque();
        refresque_encabezado();
    });
    connect(m_pasada, &QComboBox::currentIndexChanged, this, [this](int p) {
        // A combo with no selection reports index -1, which is not a pass.
        if (m_refrescando || p < 0 || p == ajuste.conteo.pasada()) return;
        FbConnection::guarded([this, p] { ajuste.conteo.cambie_pasada(p); });
        refresque();
        refresque_encabezado();
    });
    connect(m_bodega, &QComboBox::currentIndexChanged, this, [this] {
        if (m_refrescando) return;
        const QString nueva = m_bodega->currentData().toString();
        // The combo has already moved, so the old warehouse comes from m_bodegaMostrada. Going
        // from "01" to "02" calls cambie_bodega("01", "02"), and only then does "02" become the
        // shown one.
        FbConnection::guarded([this, nueva] { ajuste.cambie_bodega(m_bodegaMostrada, nueva); });
        m_bodegaMostrada = nueva;
        refresque();
    });
}

void Tfajustes::agregue_cajas(QVBoxLayout *lay)
{
    m_rango = caja_rango(lay, [this](const QStringList &r) { FbConnection::guarded([this, &r] { ajuste.traiga_rango(r); }); });
}

void Tfajustes::agregue_botones(QHBoxLayout *barra)
{
    auto *b = new QPushButton(t("S+F7:Trae Art."));
    b->setAutoDefault(false);
    // Without focus, a click on the button does not take the keyboard away from the cell or box
    // being edited.
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, &Tfajustes::muestre_rango);
    barra->addWidget(b);
}

void Tfajustes::muestre_rango()
{
    muestre_caja(m_rango);
}

void Tfajustes::aplique_configuracion()
{
    TfcapturaDocumento::aplique_configuracion();
    // A blind count shows neither the previous stock nor the adjustment.
    for (const char *c : {"AJUS_EXANT", "AJUSTE"}) {
        const int i = m_modelo->columna(t(c));
        if (i >= 0) m_grid->setColumnHidden(i, !ajuste.config.ver_anterior);
    }
    m_modelo->setDecimales(t("AJUS_EXANT"), ajuste.config.decimales_cantidad);
    m_modelo->setDecimales(t("AJUSTE"), ajuste.config.decimales_cantidad);
}

void Tfajustes::refresque_encabezado()
{
    TfcapturaDocumento::refresque_encabezado();
    // The header widgets are null until agregue_encabezado creates them together, so this one test
    // covers them all.
    if (!m_sinConfirmar) return;
    // The earlier value is put back at the end instead of false, so a call made inside another
    // refresh does not lift the guard too soon.
    const bool r = m_refrescando;
    m_refrescando = true;
    // Only "N" clears the box; an empty or null field shows it checked.
    m_sinConfirmar->setChecked(ajuste.doc.valor(t("AJUS_NOAJUSTAR")).toString() != QLatin1String("N"));
    m_sinConfirmar->setEnabled(ajuste.conteo.casilla_editable());
    // setText moves the cursor to the end even for equal text, so it is skipped when nothing
    // changed.
    if (m_zona->text() != ajuste.conteo.zona()) m_zona->setText(ajuste.conteo.zona());
    m_pasada->setCurrentIndex(ajuste.conteo.pasada());
    m_bodegaMostrada = ajuste.doc.valor(t("BODE_COD")).toString();
    m_refrescando = r;
}

bool Tfajustes::tome_entregas()
{
    ajuste.active();
    refresque();
    return false;
}

void Tfajustes::abra_busqueda()
{
    // The alternative search needs both the setting and an available window; otherwise the
    // standard one opens.
    const QString clase = ajuste.config.busqueda_propia && Ventanas::disponible(t("TFBuscarticulos")) ? t("TFBuscarticulos")
                                                                                                      : t("TFBuscarti");
    abra(clase);
}

// True ends the key here, while false leaves it to be handled elsewhere. Only Alt, Ctrl and Shift
// count as modifiers, so the keypad flag is ignored and Shift+F7 is not caught by the F7 case.
bool Tfajustes::tecla_propia(QKeyEvent *k)
{
    const Qt::KeyboardModifiers mods = k->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
    if (mods != Qt::NoModifier) return false;
    switch (k->key()) {
    // With the previous stock hidden this returns true and F8 does nothing; with it shown, F8
    // passes on.
    case Qt::Key_F8:
        // The stock query belongs to a count that shows the previous stock.
        return !ajuste.config.ver_anterior;
    case Qt::Key_F9: {
        // The current line's article is left in fdm before the search opens. With no line, or one
        // without an article, the earlier selection stays as it was.
        const std::optional<QVariantMap> l = linea_en(m_grid->currentIndex().row());
        if (l && !l->value(m_reglas->col.articulo).toString().isEmpty())
            fdm->articulo_seleccionado = l->value(m_reglas->col.articulo).toString();
        m_grillaEnfocada = true;
        abra_busqueda();
        return true;
    }
    case Qt::Key_F5:
    case Qt::Key_F6:
    case Qt::Key_F7:
        return true; // no serials, observations box or third party here
    default:
        return false;
    }
}
