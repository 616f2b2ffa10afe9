/*
 * Captures a merchandise order on the shared document window, supplying its texts and columns and
 * adding a destination warehouse, an arrival date and suggested lines. The data live in orden:
 * edits in the controls are written to it, and the refresh methods copy it back to the controls.
 * m_refrescando separates the two directions, since a signal raised while it is set must not count
 * as a user's edit. Saving passes through the grabe hook, after which orden is started afresh.
 */
#include "stock/ui/ordenmcia.h"

#include "catalog/dmart.h"
#include "platform/campodigitado.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using namespace CapturaVentana;

VELMORA_REGISTER_WINDOW(Tfordenmcia);

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

TfcapturaDocumento::Textos textos_orden()
{
    using C = ColumnaCaptura;
    TfcapturaDocumento::Textos x;
    x.clase = t("Tfordenmcia");
    x.titulo = t("Ordenes de mercancia");
    x.grilla = t("GridOrden");
    x.archivo = t("OrdenMerc");
    x.borrar = false;
    x.continua_obs = t("F5:Continuar");
    x.busqueda = t("Búsqueda de ordenes de inventario");
    // Each entry gives the field, the title, the kind of value and a final flag, which is true for
    // the description, VAT, consumption and total.
    x.columnas = {{t("ORID_CODBAR"), t("Artículo"), C::Texto, false},   {t("ORID_DESC"), t("Descripción"), C::Texto, true},
                  {t("ORID_CANT"), t("Cantidad"), C::Numero, false},    {t("ORID_UNIDAD"), t("Unidad"), C::Texto, false},
                  {t("BODE_COD"), t("Bod."), C::Texto, false},          {t("ORIN_COSTO"), t("Costo Unit."), C::Numero, false},
                  {t("ORID_DTOPORC"), t("% Dto."), C::Numero, false},   {t("ORID_IVAMONTO"), t("IVA"), C::Numero, true},
                  {t("ORID_CONSUMO"), t("Consumo"), C::Numero, true},   {t("ORID_TOTAL"), t("Total"), C::Numero, true}};
    // One width per column in the same order, so the third, 75, belongs to ORID_CANT. Adding or
    // moving a column means changing both lists.
    x.anchos = {110, 260, 75, 55, 40, 95, 60, 80, 70, 100};
    x.sumas = {t("ORID_CANT"), t("ORID_IVAMONTO"), t("ORID_TOTAL")};
    return x;
}

const QString kBodDes = QStringLiteral("ORIN_BODDES");
const QString kLlega = QStringLiteral("ORIN_FECLLEGA");
} // namespace

Tfordenmcia::Tfordenmcia(QWidget *parent) : TfcapturaDocumento(parent)
{
    // The hook's own arguments go unused because TGrabacionOrden works on the whole order, which
    // already holds the document and its lines.
    grabe = [this](TCapturaDocumento &, TLineasDocumento &) {
        TGrabacionOrden g(orden);
        g.estado = estado;
        return g.grabe();
    };
    construya({&orden.doc, &orden.reglas, &orden.lineas, &orden.config}, textos_orden());
    setProperty("margen_ancho", 140);
    // The base may have decided to close while being built; the label and date connections are
    // then not needed.
    if (cerrando()) return;
    // The base creates this label without a member to reach it by, so it is found by its text.
    // Only a direct child of the window qualifies, and the search stops at the first.
    for (QLabel *l : findChildren<QLabel *>())
        if (l->text() == QLatin1String("Bodega:") && l->parentWidget() == this) {
            l->setText(QStringLiteral("Bodega origen:"));
            break;
        }
    // The base writes the order date first; the arrival follows it.
    connect(m_fecha, &CampoFecha::fechaDigitada, this, [this] {
        // A date set by a refresh must not recalculate the arrival date.
        if (m_refrescando) return;
        orden.fecha_cambiada();
        refresque_encabezado();
    });
}

void Tfordenmcia::agregue_encabezado(QGridLayout *enc)
{
    m_destino = new QComboBox;
    m_destino->setObjectName(QStringLiteral("destino"));
    m_llegada = new CampoFecha(QStringLiteral("Fecha llegada"));
    m_llegada->setObjectName(QStringLiteral("llegada"));
    enc->addWidget(new QLabel(QStringLiteral("Bodega destino:")), 2, 5);
    enc->addWidget(m_destino, 2, 6);
    enc->addWidget(new QLabel(QStringLiteral("Fecha llegada:")), 4, 0);
    enc->addWidget(m_llegada, 4, 1);
    connect(m_destino, &QComboBox::currentIndexChanged, this, [this] {
        // Filling or selecting in the combo from code also emits this signal, and only a user's
        // choice may change the order.
        if (!m_refrescando) orden.cambie_destino(m_destino->currentData().toString());
    });
    connect(m_llegada, &CampoFecha::fechaDigitada, this, [this](const QDate &d) {
        if (!m_refrescando) orden.doc.asigne(kLlega, d);
    });
}

void Tfordenmcia::agregue_botones(QHBoxLayout *barra)
{
    auto *b = new QPushButton(QStringLiteral("F7:Sugerido"));
    b->setObjectName(QStringLiteral("Sugerido"));
    b->setAutoDefault(false);
    // Without focus of its own, the button leaves the cursor where the user was typing.
    b->setFocusPolicy(Qt::NoFocus);
    barra->addWidget(b);
    connect(b, &QPushButton::clicked, this, &Tfordenmcia::sugerido);
}

void Tfordenmcia::aplique_configuracion()
{
    TfcapturaDocumento::aplique_configuracion();
    // Costs, discounts, VAT and totals are shown to users with option 83 only.
    const bool costos = fdm->valide_acceso(QStringLiteral("INVENTARIO"), 83);
    for (const char *c : {"ORIN_COSTO", "ORID_DTOPORC", "ORID_IVAMONTO", "ORID_TOTAL"}) {
        // Looked up by name, so a column that is missing from the model is skipped.
        const int i = m_modelo->columna(QString::fromLatin1(c));
        if (i >= 0) m_grid->setColumnHidden(i, !costos);
    }
}

void Tfordenmcia::llene_listas()
{
    // The previous value is kept and restored, so a call made inside a longer refresh does not end
    // that refresh's protection early.
    const bool r = m_refrescando;
    m_refrescando = true;
    // Taken before the combo is emptied, to select the same warehouse again afterwards.
    const QString actual = orden.destino();
    m_destino->clear();
    m_destino->addItem(QString(), QString());
    for (const QVariantMap &b : orden.destinos)
        m_destino->addItem(b.value(QStringLiteral("BODE_NOM")).toString(), b.value(QStringLiteral("BODE_COD")).toString().trimmed());
    // findData gives -1 for a code not in the list, and max turns that into 0, the blank entry
    // added first. The codes are stored trimmed, so the order's code has to be trimmed to match.
    m_destino->setCurrentIndex(std::max(0, m_destino->findData(actual)));
    m_refrescando = r;
    TfcapturaDocumento::llene_listas();
}

void Tfordenmcia::refresque_encabezado()
{
    TfcapturaDocumento::refresque_encabezado();
    const bool r = m_refrescando;
    m_refrescando = true;
    // An order whose destination is empty or unknown shows the blank entry.
    m_destino->setCurrentIndex(std::max(0, m_destino->findData(orden.destino())));
    m_llegada->setDate(orden.doc.valor(kLlega).toDate());
    m_refrescando = r;
}

bool Tfordenmcia::tome_entregas()
{
    bool cargadas = false;
    // The flag stays false if the check fails, and the window is then left as it is.
    FbConnection::guarded([&] { cargadas = orden.active(); });
    if (cargadas) {
        refresque();
        // Puts the cursor on the first cell of the last line; an empty order has no cell to
        // select.
        if (m_modelo->rowCount() > 0) m_grid->setCurrentIndex(m_modelo->index(m_modelo->rowCount() - 1, 0));
    }
    return false;
}

bool Tfordenmcia::tecla_propia(QKeyEvent *k)
{
    // F7 with Shift, Ctrl or Alt is left to others. The plain key loads the suggestion directly,
    // whereas the button opens the suggestion window.
    if (k->key() == Qt::Key_F7 && (k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0) {
        sugerido_bd();
        return true;
    }
    return false;
}

void Tfordenmcia::despues_grabar()
{
    orden.reinicie();
}

void Tfordenmcia::sugerido_bd()
{
    FbConnection::guarded([this] { orden.cargue_sugerido_bd(); });
    // Runs whether or not the load succeeded, so the window shows what orden now holds.
    refresque();
    m_grid->setFocus();
}

void Tfordenmcia::sugerido()
{
    // Hands the destination warehouse over before the window opens, because a window reads such
    // fields while it is being built.
    if (fdmart) fdmart->bodega_existencia = orden.destino();
    abra(QStringLiteral("Tfordensugeridainv"));
}
