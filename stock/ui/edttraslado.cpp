/*
 * Shows a saved warehouse transfer and lets a permitted user confirm its delivery. The base builds
 * the window from textos_traslado(); the constructor then finds the "confirma" box and adds the
 * save button. Ticking the box changes nothing by itself: Grabar() passes core to
 * VistaTraslado::confirme(), and muestre_confirmacion() redraws the box, button and audit line
 * from core. That redraw runs once on opening and again after each save attempt.
 */
#include "stock/ui/edttraslado.h"

#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "stock/traslado.h"
#include "stock/ui/capturadocumento.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

VELMORA_REGISTER_WINDOW(Tfedttraslado);

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

TfedtDocumento::Textos textos_traslado()
{
    using C = TfedtDocumento::Campo;
    TfedtDocumento::Textos x;
    x.clase = t("Tfedttraslado");
    x.titulo = t("Consulta de traslados de mercancía");
    x.archivo = t("TrasladoMerc");
    // The last two fields both read TERC_NIT: the first shows the number in a box of at most 130
    // pixels, the second, with no caption, shows the name for it across columns 2 to 7.
    x.campos = {{t("prefijo"), t("Prefijo: "), t("PREF_PRE"), C::Texto, 0, 1, 1, 80},
                {t("numero"), t("Número: "), t("TRAN_NUMERO"), C::Texto, 0, 3, 1, 110},
                {t("fecha"), t("Fecha:"), t("TRAN_FECHA"), C::Fecha, 0, 5, 1, 100},
                {t("imptos"), t("Imptos incluídos"), t("TRAN_IMPTOS"), C::Casilla, 0, 6, 1, 0},
                {t("concepto"), t("Concepto:"), t("TRAN_CONC"), C::Texto, 1, 1, 5, 0},
                {t("orden"), t("Orden:"), t("TRAN_ORDEN"), C::Texto, 1, 7, 1, 0},
                {t("referencia"), t("Referencia:"), t("TRAN_REFER"), C::Texto, 2, 1, 3, 0},
                {t("confirma"), t("Entrega confirmada"), t("TRAN_CONFIRMA"), C::Casilla, 2, 6, 1, 0},
                {t("bodega"), t("Bodega de origen:"), t("BODE_COD"), C::Bodega, 3, 1, 3, 0},
                {t("destino"), t("Bodega destino:"), t("TRAN_BODDES"), C::Bodega, 3, 5, 3, 0},
                {t("tercero"), t("Tercero:"), t("TERC_NIT"), C::Texto, 4, 1, 1, 130},
                {t("nombre_tercero"), QString(), t("TERC_NIT"), C::NombreTercero, 4, 2, 6, 0}};
    x.columnas = {t("ARTI_COD"),  t("TRAS_DESC"),    t("TRAS_CANT"),    t("TRAS_UNIDAD"), t("TRAS_LOTE"),
                  t("TRAS_LOTEDES"), t("LOTE_VENCE"), t("TRAS_COSTO"),  t("TRAS_IVAMONTO"), t("TRAS_CONSUMO"),
                  t("TRAS_TOTAL")};
    x.titulos = {t("Artículo"),   t("Descripción"), t("Cantidad"), t("Unidad"), t("Lote"),  t("Lote destino"),
                 t("Vence lote"), t("Costo"),       t("IVA"),      t("Consumo"), t("Total")};
    x.anchos = {90, 230, 75, 55, 90, 90, 85, 90, 80, 70, 95};
    x.sumas = {t("TRAS_CANT"), t("TRAS_IVAMONTO"), t("TRAS_TOTAL")};
    x.columna_obs = t("TRAN_OBS");
    x.archivo = t("TrasladoMerc");
    // TRAS_CONSUMO is listed here and in columna_consumo, so it depends on both the cost right and
    // the consumption-tax setting.
    x.columnas_costo = {t("TRAS_COSTO"), t("TRAS_IVAMONTO"), t("TRAS_CONSUMO"), t("TRAS_TOTAL")};
    x.columna_consumo = t("TRAS_CONSUMO");
    x.columna_elastica = 5;
    // Posting by click only; the transfer is copied into the stock company when it is saved.
    x.tecla_contabilidad = false;
    x.replica = false;
    x.datos_adicionales = true;
    return x;
}
} // namespace

Tfedttraslado::Tfedttraslado(QWidget *parent) : TfedtDocumento(definicion_vista_traslado(), textos_traslado(), parent)
{
    if (cerrada()) return;
    // The name must match the "confirma" entry in textos_traslado(); the later uses of the pointer
    // test it for null.
    m_confirma = findChild<QCheckBox *>(QStringLiteral("confirma"));
    // "F2: Grabar" sits before "Esc:Salir"; F2 itself keeps printing in this window.
    auto *salir = findChild<QPushButton *>(QStringLiteral("Salir"));
    m_grabar = new QPushButton(QStringLiteral("F2: Grabar"), this);
    m_grabar->setObjectName(QStringLiteral("Grabar"));
    m_grabar->setFocusPolicy(Qt::NoFocus);
    m_grabar->setAutoDefault(false);
    // Inserting at the index of Salir pushes Salir right: with Salir at 5, Grabar takes 5 and
    // Salir becomes 6.
    if (salir && salir->parentWidget())
        if (auto *l = qobject_cast<QBoxLayout *>(salir->parentWidget()->layout())) l->insertWidget(l->indexOf(salir), m_grabar);
    connect(m_grabar, &QPushButton::clicked, this, &Tfedttraslado::Grabar);
    muestre_confirmacion();
}

void Tfedttraslado::muestre_confirmacion()
{
    const bool puede = VistaTraslado::puede_confirmar(core);
    if (m_confirma) {
        // Trimmed before comparing, so a padded "S " still counts as confirmed; any other value,
        // empty included, leaves the box clear.
        m_confirma->setChecked(core.encabezado.text(QStringLiteral("TRAN_CONFIRMA")).trimmed() == QLatin1String("S"));
        m_confirma->setEnabled(puede);
    }
    // Follows the same condition as the box, so the button shows only while the box can be ticked.
    m_grabar->setVisible(puede);
    if (auto *a = findChild<QLabel *>(QStringLiteral("auditoria"))) {
        const QString c = VistaTraslado::linea_confirmacion(core);
        // Rebuilt from core.auditoria() and not from the label's present text, so repeated calls
        // do not pile up confirmation lines.
        a->setText(c.isEmpty() ? core.auditoria() : core.auditoria() + QLatin1Char('\n') + c);
    }
}

void Tfedttraslado::Grabar()
{
    // Saving with the box clear does nothing, so a confirmation cannot be withdrawn from here.
    if (!m_confirma || !m_confirma->isChecked()) return;
    FbConnection::guarded([this] { VistaTraslado::confirme(core); });
    // Redrawn from core, so the box ends up showing what core holds and not merely what the user
    // ticked.
    muestre_confirmacion();
    // The box that had the focus is read-only now: the keys go on to the lines.
    QWidget *f = QApplication::focusWidget();
    // Focus moves only if it is nowhere, on a disabled widget or outside this window's children; a
    // user already working in another enabled box keeps it.
    if (!f || !f->isEnabled() || !isAncestorOf(f))
        if (auto *g = findChild<QTableView *>()) g->setFocus(Qt::OtherFocusReason);
}

void Tfedttraslado::keyPressEvent(QKeyEvent *e)
{
    // The modifier must be exactly Alt: Alt+Shift+F12 goes to the base. If the box is disabled,
    // setFocus() has no effect, but the key is still consumed.
    if (e->key() == Qt::Key_F12 && e->modifiers() == Qt::AltModifier && m_confirma) {
        m_confirma->setFocus();
        return;
    }
    TfedtDocumento::keyPressEvent(e);
}
