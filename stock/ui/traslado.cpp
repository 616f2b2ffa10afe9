/*
 * Binds the widgets of a transfer's capture window to the TTraslado core: edits go to the core,
 * and the header and lines are then repainted from it. The m_refrescando flag, shared with the
 * base, marks those repaints, and the handlers of edited fields return early while it is set.
 * Loads of orders, selections, scans and reversals run inside FbConnection::guarded, and the lines
 * are refreshed whether or not they succeeded. What other windows picked arrives through the
 * shared fdmart and fdminv and is taken in tome_entregas.
 */
#include "stock/ui/traslado.h"
#include "stock/lecturasinventario.h"
#include "shell/ui/ventanas.h"

#include "platform/campodigitado.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"
#include "catalog/dmart.h"
#include "shell/dm.h"
#include "stock/dminv.h"

#include <QApplication>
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

using namespace CapturaVentana;

// Lets WindowRegistry create this window from its class name, the way VentanasStock::abra opens
// windows.
VELMORA_REGISTER_WINDOW(Tftraslado);

namespace {
// Decodes the literal as UTF-8, which the accented titles below need; read as Latin-1 they would
// be garbled.
QString t(const char *s) { return QString::fromUtf8(s); }

TfcapturaDocumento::Textos textos_traslado()
{
    using C = ColumnaCaptura;
    TfcapturaDocumento::Textos x;
    x.clase = t("Tftraslado");
    x.titulo = t("Traslados de mercancía");
    x.archivo = t("TrasladosMerc");
    x.grilla = t("GridTraslado");
    x.busqueda = t("Búsqueda de traslados");
    x.columnas = {{t("TRAS_CODBAR"), t("Artículo"), C::Texto, false},     {t("TRAS_DESC"), t("Descripción"), C::Texto, true},
                  {t("TRAS_CANT"), t("Cantidad"), C::Numero, false},      {t("TRAS_UNIDAD"), t("Unidad"), C::Texto, false},
                  {t("TRAS_LOTE"), t("Lote origen"), C::Texto, false},    {t("TRAS_LOTEDES"), t("Lote destino"), C::Texto, false},
                  {t("LOTE_VENCE"), t("Vence"), C::Fecha, true},          {t("TRAS_COSTO"), t("Costo Unit."), C::Numero, true},
                  {t("TRAS_IVAMONTO"), t("IVA"), C::Numero, true},        {t("TRAS_CONSUMO"), t("Consumo"), C::Numero, true},
                  {t("TRAS_TOTAL"), t("Total"), C::Numero, true}};
    // One width per entry of x.columnas, in the same order: eleven of each, so 230 belongs to
    // TRAS_DESC. A column added or moved above needs the same change here.
    x.anchos = {115, 230, 75, 55, 90, 90, 90, 90, 80, 70, 95};
    x.sumas = {t("TRAS_CANT"), t("TRAS_IVAMONTO"), t("TRAS_TOTAL")};
    x.columna_lotes = t("TRAS_LOTE");
    return x;
}
} // namespace

Tftraslado::Tftraslado(QWidget *parent) : TfcapturaDocumento(parent)
{
    // The two arguments go unused because the saver works on the whole traslado, which holds its
    // own document and lines. Each save builds a fresh saver and gives it the window's estado
    // before writing.
    grabe = [this](TCapturaDocumento &, TLineasDocumento &) {
        TGrabacionTraslado g(traslado);
        g.estado = estado;
        return g.grabe();
    };
    // Called from this constructor because virtual calls made while the base is still being
    // constructed would not reach this class's overrides. The pointers lead into members of
    // traslado, which is already built when this body runs.
    construya({&traslado.doc, &traslado.reglas, &traslado.lineas, &traslado.config}, textos_traslado());
    // The transfer keeps 150 pixels of the main window's height and 130 of its width.
    setProperty("margen_ancho", 130);
    if (cerrando()) return;
    // The base's warehouse is the origin here.
    for (QLabel *l : findChildren<QLabel *>())
        if (l->text() == QLatin1String("Bodega:") && l->parentWidget() == this) {
            // The label is found by its text and must be a direct child of the window, so one
            // inside a group box keeps its wording.
            l->setText(QStringLiteral("Bodega de origen:"));
            break;
        }
    // The header is repainted after the change because the destination, the confirmation and the
    // lot column show what the core holds once the origin is new.
    connect(m_bodega, &QComboBox::currentIndexChanged, this, [this] {
        if (m_refrescando) return;
        traslado.cambie_origen(m_bodega->currentData().toString());
        refresque_encabezado();
    });
}

// Creates the widgets that llene_listas and refresque_encabezado work on, so it has to run before
// either of them.
void Tftraslado::agregue_encabezado(QGridLayout *enc)
{
    m_destino = new QComboBox;
    m_destino->setObjectName(QStringLiteral("destino"));
    m_confirma = new QCheckBox(QStringLiteral("Entrega confirmada"));
    m_confirma->setObjectName(QStringLiteral("confirma"));
    enc->addWidget(new QLabel(QStringLiteral("Bodega destino:")), 2, 5);
    enc->addWidget(m_destino, 2, 6);
    enc->addWidget(m_confirma, 1, 7);
    // "CAPTURAR SOLO CÓDIGOS DE BARRAS": a box a scanner reads code after code into.
    m_barras = new QLineEdit;
    m_barras->setObjectName(QStringLiteral("barras"));
    m_barras->setMaxLength(50);
    auto *lbBarras = new QLabel(QString::fromUtf8("Código barras:"));
    enc->addWidget(lbBarras, 4, 5);
    enc->addWidget(m_barras, 4, 6);
    // The box exists even when it is hidden, because tecla_propia asks for its visibility in every
    // configuration: that is what turns F11 on.
    lbBarras->setVisible(traslado.config.solo_barras);
    m_barras->setVisible(traslado.config.solo_barras);
    m_barras->installEventFilter(this);
    connect(m_barras, &QLineEdit::editingFinished, this, &Tftraslado::lea_barras);
    connect(m_destino, &QComboBox::currentIndexChanged, this, [this] {
        if (m_refrescando) return;
        traslado.cambie_destino(m_destino->currentData().toString());
        refresque_encabezado();
    });
    // toggled fires on setChecked too, so without the flag a repaint of the header would mark the
    // confirmation as if the user had clicked it.
    connect(m_confirma, &QCheckBox::toggled, this, [this](bool si) {
        if (m_refrescando) return;
        traslado.marque_confirmacion(si);
    });
    m_orden = new QLineEdit;
    m_orden->setObjectName(QStringLiteral("orden"));
    m_orden->setMaxLength(20);
    vigile_texto(m_orden, QStringLiteral("Orden"));
    auto *ord = new QHBoxLayout;
    ord->addWidget(m_orden, 1);
    ord->addWidget(boton_buscar(QStringLiteral("Búsqueda de ordenes de inventario"), [this] { busque_ordenes(); }));
    enc->addWidget(new QLabel(QStringLiteral("Orden:")), 4, 0);
    enc->addLayout(ord, 4, 1);
    connect(m_orden, &QLineEdit::editingFinished, this, [this] {
        const QString c = QStringLiteral("TRAN_ORDEN");
        // editingFinished can fire on Enter and again when the focus leaves. After "125 " is
        // stored as "125", the second signal finds both equal and the order is not loaded twice.
        // An emptied box is stored, but orden_digitada then loads nothing.
        if (m_refrescando || m_orden->text().trimmed() == traslado.doc.valor(c).toString().trimmed()) return;
        traslado.doc.asigne(c, m_orden->text().trimmed());
        orden_digitada();
    });
}

// Reads the order from TRAN_ORDEN and not from the box, so a caller must store it there first, as
// the typed path and busque_ordenes do.
void Tftraslado::orden_digitada()
{
    const QString texto = traslado.doc.valor(QStringLiteral("TRAN_ORDEN")).toString();
    if (texto.trimmed().isEmpty()) return;
    FbConnection::guarded([this, &texto] { traslado.ordenes.cargue_orden(texto); });
    refresque_encabezado();
    refresque();
}

void Tftraslado::busque_ordenes()
{
    QString orden;
    const int id = elija_ordenes(13, orden);
    // A positive id is a consolidation and wins over the text in orden. Otherwise a single order
    // follows the same path as a typed one, and with neither nothing changes.
    if (id > 0) {
        FbConnection::guarded([this, id] { traslado.ordenes.cargue_consolidacion(id); });
        refresque_encabezado();
        refresque();
        return;
    }
    if (!orden.isEmpty()) {
        traslado.doc.asigne(QStringLiteral("TRAN_ORDEN"), orden);
        orden_digitada();
    }
}

void Tftraslado::agregue_cajas(QVBoxLayout *lay)
{
    const CajaDocumento d = caja_documento(lay, QStringLiteral("Reversar traslado"), QStringLiteral("Buscar eventos"),
                                           QStringLiteral("Tfbusctraslado"), QStringLiteral("F2:Aceptar"),
                                           QStringLiteral("Esc:Cancelar"), [this] { reverse(); });
    m_reversion = d.caja;
    m_reversion->setObjectName(QStringLiteral("reversion"));
    m_revPrefijo = d.prefijo;
    m_revNumero = d.numero;

    // The lambda reads v[0] to v[5], so the box must deliver at least six values, in the order
    // cargue_existencias takes them.
    m_existencias = caja_rango(lay, [this](const QStringList &v) {
        FbConnection::guarded([&] { traslado.cargue_existencias(v[0], v[1], v[2], v[3], v[4], v[5]); });
    });
}

void Tftraslado::agregue_botones(QHBoxLayout *barra)
{
    // The captions only name the keys; tecla_propia binds them, and both routes call the same
    // methods.
    connect(Ventanas::boton(barra, QStringLiteral("S+F7:Trae Exist."), QString()), &QPushButton::clicked, this,
            &Tftraslado::muestre_existencias);
    connect(Ventanas::boton(barra, QStringLiteral("S+F9:Reversar"), QString()), &QPushButton::clicked, this,
            &Tftraslado::muestre_reversion);
}

void Tftraslado::llene_listas()
{
    // Clearing and filling a combo emits currentIndexChanged, which would send an empty
    // destination to the core. The earlier flag is put back instead of false, so a refill inside a
    // wider refresh does not wake the handlers early.
    const bool r = m_refrescando;
    m_refrescando = true;
    m_destino->clear();
    // Index 0 stands for no destination.
    m_destino->addItem(QString(), QString());
    // Codes are trimmed because findData looks for an equal value, and padding would hide a match.
    for (const QVariantMap &b : traslado.destinos)
        m_destino->addItem(b.value(QStringLiteral("BODE_NOM")).toString(), b.value(QStringLiteral("BODE_COD")).toString().trimmed());
    m_revPrefijo->clear();
    for (const QVariantMap &p : traslado.doc.prefijos) m_revPrefijo->addItem(p.value(QStringLiteral("PREF_PRE")).toString());
    m_refrescando = r;
    TfcapturaDocumento::llene_listas();
}

void Tftraslado::refresque_encabezado()
{
    TfcapturaDocumento::refresque_encabezado();
    const bool r = m_refrescando;
    m_refrescando = true;
    // findData gives -1 for a code that is not listed; max turns it into 0, the blank entry.
    m_destino->setCurrentIndex(std::max(0, m_destino->findData(traslado.destino())));
    m_confirma->setChecked(traslado.confirmacion.marcada);
    m_orden->setText(traslado.doc.valor(QStringLiteral("TRAN_ORDEN")).toString());
    m_confirma->setEnabled(traslado.confirmacion.editable);
    // A destination that keeps no lots shows the destination lot without taking it.
    m_modelo->setSoloLectura(QStringLiteral("TRAS_LOTEDES"), !traslado.lote_destino_editable());
    m_refrescando = r;
}

bool Tftraslado::tome_entregas()
{
    traslado.active();
    if (!fdmart->id_seleccion.isEmpty()) {
        FbConnection::guarded([this] { traslado.cargue_seleccion(); });
        refresque();
        if (m_modelo->rowCount() > 0) m_grid->setCurrentIndex(m_modelo->index(m_modelo->rowCount() - 1, 0));
    }
    // A transfer chosen in the search while the reversal box is showing fills the box.
    QString &id = fdminv->id_traslado();
    // id refers to the shared field itself, so clearing it below keeps the same choice from being
    // taken twice. While the box is hidden the id is left alone.
    if (!id.isEmpty() && m_reversion->isVisible()) {
        QStringList r;
        FbConnection::guarded([&] { r = LecturasInventario::prefijo_numero_traslado(id.toLongLong()); });
        // A failed read leaves r empty, and the box then keeps what it had; the id is cleared in
        // both cases.
        if (r.size() == 2) {
            m_revPrefijo->setCurrentText(r[0]);
            m_revNumero->setText(r[1]);
        }
        id.clear();
    }
    return false;
}

void Tftraslado::lea_barras()
{
    const QString codigo = m_barras->text().trimmed();
    if (m_refrescando || codigo.isEmpty()) return;
    // Emptied before the code goes to the core: if a message takes the focus, editingFinished can
    // fire again, and that second call finds no text and returns.
    m_barras->clear();
    // A refused code's message took the window's activation; the next scan must reach the box.
    if (!FbConnection::guarded([this, &codigo] { traslado.escanee(codigo); })) activateWindow();
    refresque();
    if (m_modelo->rowCount() > 0) m_grid->setCurrentIndex(m_modelo->index(m_modelo->rowCount() - 1, 0));
    m_barras->setFocus();
}

bool Tftraslado::eventFilter(QObject *o, QEvent *e)
{
    // While the scanner's box has the focus the lines grid takes no typing.
    if (o == m_barras && e->type() == QEvent::FocusIn) m_grid->setEnabled(false);
    return TfcapturaDocumento::eventFilter(o, e);
}

bool Tftraslado::tecla_propia(QKeyEvent *k)
{
    if (k->key() == Qt::Key_F11 && k->modifiers() == Qt::NoModifier && m_barras->isVisible()) {
        if (m_barras->hasFocus()) {
            // Enabled before it is focused: eventFilter disabled the grid when the box took the
            // focus, and a disabled widget cannot receive it.
            m_grid->setEnabled(true);
            m_grid->setFocus();
        } else {
            m_barras->setFocus();
        }
        return true;
    }
    if (k->key() == Qt::Key_F9 && k->modifiers() == Qt::ShiftModifier) {
        muestre_reversion();
        return true;
    }
    if (k->key() == Qt::Key_F7 && k->modifiers() == Qt::ShiftModifier) {
        muestre_existencias();
        return true;
    }
    // F2 inside the reversal box accepts it instead of saving.
    QWidget *f = QApplication::focusWidget();
    if (k->key() == Qt::Key_F2 && k->modifiers() == Qt::NoModifier && m_reversion->isVisible() && f &&
        m_reversion->isAncestorOf(f)) {
        reverse();
        return true;
    }
    // Escape closes just the box while the focus is inside it; elsewhere the key falls through as
    // not handled here.
    if (k->key() == Qt::Key_Escape && m_reversion->isVisible() && f && m_reversion->isAncestorOf(f)) {
        m_reversion->hide();
        m_grid->setFocus();
        return true;
    }
    return false;
}

void Tftraslado::despues_grabar()
{
    traslado.reinicie();
    m_reversion->hide();
    m_existencias->hide();
}

void Tftraslado::muestre_reversion()
{
    // Visibility is the box's state: tome_entregas fills it, and reverse, F2 and Escape act on it,
    // only while it shows.
    m_reversion->show();
    m_revNumero->setFocus();
}

void Tftraslado::reverse()
{
    if (!m_reversion->isVisible()) return;
    const QString prefijo = m_revPrefijo->currentText(), numero = Tfdm::complete_numero(m_revNumero->text().trimmed());
    FbConnection::guarded([&] { traslado.cargue_reversion(prefijo, numero); });
    m_reversion->hide();
    refresque();
    m_grid->setFocus();
}

void Tftraslado::muestre_existencias()
{
    muestre_caja(m_existencias);
}
