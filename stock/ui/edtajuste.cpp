/*
 * Shows a saved stock adjustment in the shared capture window, with its data and rules coming from
 * `vista`. The constructor connects the core's saving and printing to the base, and the overrides
 * add header fields, buttons, column settings and key handling. While the adjustment is editable
 * its lines can change; otherwise the same window only shows them and its F2 button is captioned
 * for printing. refresque_encabezado copies the core's state to the controls under the
 * m_refrescando flag, so that filling the check box is not taken for a click by the user.
 */
#include "stock/ui/edtajuste.h"

#include "accounting/dmcnt.h"
#include "platform/campodigitado.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>

VELMORA_REGISTER_WINDOW(Tfedtajuste);

using namespace CapturaVentana;

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

TfcapturaDocumento::Textos textos_vista()
{
    using C = ColumnaCaptura;
    TfcapturaDocumento::Textos x;
    x.clase = t("Tfedtajuste");
    x.titulo = t("Ajuste de existencias");
    x.grilla = t("GridAjuste");
    x.pie_bodega = x.pie_ultima_compra = false;
    x.archivo = t("AjsuteExis");
    x.pegar = false;
    x.busqueda = t("Búsqueda de ajustes");
    x.columnas = {{t("AJUS_CODBAR"), t("Artículo"), C::Texto, false},  {t("AJDE_DESC"), t("Descripción"), C::Texto, true},
                  {t("BODE_COD"), t("Bod."), C::Texto, false},         {t("AJUS_LOTE"), t("Lote"), C::Texto, false},
                  {t("AJDE_LVENCE"), t("Vence"), C::Fecha, false},     {t("AJUS_EXNUE"), t("Conteo"), C::Numero, false},
                  {t("AJUS_UNIDAD"), t("Unidad"), C::Texto, false},    {t("AJUS_EXANT"), t("Ex.Anterior"), C::Numero, true},
                  {t("EXNUEVA"), t("Ex. Nueva"), C::Numero, true},     {t("UPRINCIPAL"), t("U.Principal"), C::Texto, true},
                  {t("AJUSTE"), t("Ajuste"), C::Numero, true}};
    // Widths match the columns by position, eleven for eleven: the third, 40, belongs to BODE_COD.
    // A column added or moved above needs the same change here.
    x.anchos = {100, 250, 40, 80, 75, 85, 55, 90, 90, 70, 90};
    x.sumas = {t("AJUSTE")};
    x.lista_lotes = true;
    x.columna_lotes = t("AJUS_EXANT");
    return x;
}
} // namespace

Tfedtajuste::Tfedtajuste(QWidget *parent) : TfcapturaDocumento(parent)
{
    // The two arguments go unused because the window's capture is the one that `vista` itself
    // hands to construya below.
    grabe = [this](TCapturaDocumento &, TLineasDocumento &) { return vista.grabe(); };
    vista.imprimir = [this] { Ventanas::abra(vista.documento().ventana_impresion, this, Ventanas::modal()); };
    construya({vista.captura(), vista.reglas(), vista.edicion(), &vista.ajustes()}, textos_vista());
    setProperty("margen_ancho", 150);
}

// Every result other than Abierta is reported to the base as a document that did not open.
bool Tfedtajuste::abra_documento()
{
    return vista.abra_ajuste() == TVistaDocumento::Apertura::Abierta;
}

void Tfedtajuste::agregue_encabezado(QGridLayout *enc)
{
    m_sinConfirmar = new QCheckBox(t("Sólo imprimir sin ajustar"));
    m_sinConfirmar->setObjectName(t("sinConfirmar"));
    m_rotuloZona = new QLabel(t("Stand:"));
    m_zona = new QLineEdit;
    m_zona->setReadOnly(true);
    m_pasada = new QLineEdit;
    m_pasada->setObjectName(t("pasada"));
    m_pasada->setReadOnly(true);
    enc->addWidget(m_sinConfirmar, 4, 1);
    enc->addWidget(m_rotuloZona, 4, 2);
    enc->addWidget(m_zona, 4, 3);
    enc->addWidget(new QLabel(t("Conteo:")), 4, 5);
    enc->addWidget(m_pasada, 4, 6);
    // The stand controls are created in both cases and only hidden when counting is not by stand,
    // so refresque_encabezado can write to m_zona without asking for the mode.
    const bool stand = TConteo::modo_de(fdm->configuracion(t("INVENTARIO"), t("AJUSTES"),
                                                            t("HACER AJUSTES POR CONTEO FISICO POR STAND"))) ==
                       TConteo::Modo::Stand;
    m_rotuloZona->setVisible(stand);
    m_zona->setVisible(stand);
    connect(m_sinConfirmar, &QCheckBox::toggled, this, [this](bool si) {
        // setChecked during a refresh also emits toggled, and without this test it would call
        // vista.confirme. After a real click the header is read back, so the box ends up showing
        // what the core holds.
        if (m_refrescando) return;
        vista.confirme(si);
        refresque_encabezado();
    });
}

void Tfedtajuste::agregue_botones(QHBoxLayout *barra)
{
    auto *f11 = new QPushButton(t("F11:Contabilidad"));
    f11->setAutoDefault(false);
    f11->setFocusPolicy(Qt::NoFocus);
    connect(f11, &QPushButton::clicked, this, &Tfedtajuste::Contabilidad);
    barra->addWidget(f11);
    barra->addWidget(new QLabel(t("Ult.modificación:")));
    m_auditoria = new QLabel;
    m_auditoria->setObjectName(t("auditoria"));
    barra->addWidget(m_auditoria);
    m_anulado = new QLabel;
    m_anulado->setObjectName(t("anulado"));
    m_anulado->setStyleSheet(t("QLabel { color: red; font-weight: bold; }"));
    barra->addWidget(m_anulado);
}

void Tfedtajuste::aplique_configuracion()
{
    TfcapturaDocumento::aplique_configuracion();
    for (const char *c : {"AJUS_EXANT", "EXNUEVA", "AJUSTE"}) m_modelo->setDecimales(t(c), vista.decimales_cantidad());
    // The count itself is seen only with option 43.
    for (const char *c : {"AJUS_EXNUE", "EXNUEVA"}) {
        // The index is tested before use because a negative one means the model has no such
        // column.
        const int i = m_modelo->columna(t(c));
        if (i >= 0) m_grid->setColumnHidden(i, !vista.ver_conteo());
    }
    if (!vista.editable()) m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void Tfedtajuste::refresque_encabezado()
{
    TfcapturaDocumento::refresque_encabezado();
    // The check box is null until agregue_encabezado has run, so an earlier refresh ends after the
    // base's part.
    if (!m_sinConfirmar) return;
    // The previous value is restored at the end instead of a plain false, so a nested refresh does
    // not lift the guard of the outer one.
    const bool r = m_refrescando;
    m_refrescando = true;
    // The header of a saved adjustment is shown, not changed.
    m_prefijo->setEnabled(false);
    m_numero->setReadOnly(true);
    m_fecha->setReadOnly(true);
    m_concepto->setEnabled(false);
    m_bodega->setEnabled(false);
    m_obs->setReadOnly(true);
    TCapturaDocumento &c = *vista.captura();
    // The box is unticked only for exactly "N"; an empty value shows it ticked.
    m_sinConfirmar->setChecked(c.valor(t("AJUS_NOAJUSTAR")).toString() != QLatin1String("N"));
    m_sinConfirmar->setEnabled(vista.puede_confirmar());
    m_zona->setText(c.valor(t("AJUS_STAND")).toString());
    m_pasada->setText(TConteo::nombre_pasada(c.valor(t("AJUS_PASADA")).toInt()));
    m_auditoria->setText(vista.auditoria());
    m_anulado->setText(vista.anulado() ? t("ANULADO ") + vista.razon() : QString());
    // The shared bar's save button, found once the bar belongs to the window.
    if (!m_f2)
        for (QPushButton *b : findChildren<QPushButton *>())
            if (b->text() == QLatin1String("F2: Grabar")) m_f2 = b;
    // The pointer is kept because the caption changes here: once it reads "F2: Imprime", a search
    // for "F2: Grabar" would no longer find the button.
    if (m_f2) {
        m_f2->setText(vista.editable() ? t("F2: Grabar") : t("F2: Imprime"));
        m_f2->setEnabled(!vista.anulado());
    }
    m_refrescando = r;
}

// True means the key is finished with here, which is how F4 to F7 and F11 do nothing; false leaves
// it to the base window.
bool Tfedtajuste::tecla_propia(QKeyEvent *k)
{
    const Qt::KeyboardModifiers mods = k->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
    if (mods != Qt::NoModifier) return false;
    switch (k->key()) {
    case Qt::Key_F2:
        if (vista.anulado()) return true;
        return false;
    case Qt::Key_F11:
        return true; // the posting button is used by click
    // When the adjustment is not editable, Insert is stopped on any row but Down only on the last
    // one. With 5 rows, Down is stopped on row 4 (5 - 1) and still moves from row 3 to row 4.
    case Qt::Key_Insert:
    case Qt::Key_Down:
        // A confirmed adjustment takes no new lines.
        return !vista.editable() && (k->key() == Qt::Key_Insert || m_grid->currentIndex().row() == m_modelo->rowCount() - 1);
    case Qt::Key_Escape: {
        // Esc with a line open in the grid is left to the base, as is Esc with header changes
        // pending; only when neither holds does the window close from here.
        const bool enGrilla = m_grid->hasFocus() && m_lineas->abierta();
        if (enGrilla) return false;
        // Leaving asks only when there are changes not written.
        if (vista.captura()->cabecera.changeCount() > 0 || m_lineas->abierta()) return false;
        if (auto *s = qobject_cast<QMdiSubWindow *>(parentWidget())) s->close();
        else close();
        return true;
    }
    case Qt::Key_F4:
    case Qt::Key_F5:
    case Qt::Key_F6:
    case Qt::Key_F7:
        return true;
    default:
        return false;
    }
}

void Tfedtajuste::despues_grabar()
{
    // Saving can turn an editable adjustment into one that is not, after aplique_configuracion has
    // already set the grid, so the edit triggers are checked again.
    if (!vista.editable()) m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void Tfedtajuste::Contabilidad()
{
    // This becomes true only after contabilice has returned, so a posting that is cut short opens
    // no voucher window.
    bool hecho = false;
    TVistaDocumento::Contable r = TVistaDocumento::Contable::Nada;
    FbConnection::guarded([&] { r = vista.contabilice(); hecho = true; });
    if (hecho && r == TVistaDocumento::Contable::Comprobante) Ventanas::abra(t("Tfedtmovimien"), this);
}
