/*
 * Shows one saved dismantling on the shared document view. textos_desensamble() supplies the field
 * and column layout, and the base class receives it together with definicion_vista_desensamble().
 * The constructor then adjusts what the base built: printing goes through an option check, the
 * label button is hidden, and the component grid depends on option 53.
 */
#include "production/ui/edtdesensamble.h"

#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "production/desensamble.h"
#include "shell/dm.h"

#include <QKeyEvent>
#include <QPushButton>

VELMORA_REGISTER_WINDOW(Tfedtdesensamble);

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

TfedtDocumento::Textos textos_desensamble()
{
    using C = TfedtDocumento::Campo;
    TfedtDocumento::Textos x;
    x.clase = t("Tfedtdesensamble");
    x.archivo = t("DesemProduc");
    x.titulo = t("Desensamble de productos");
    x.campos = {{t("prefijo"), t("Prefijo: "), t("PREF_PRE"), C::Texto, 0, 1, 1, 80},
                {t("numero"), t("Número: "), t("DESE_NUMERO"), C::Texto, 0, 3, 1, 110},
                {t("fecha"), t("Fecha:"), t("DESE_FECHA"), C::Fecha, 0, 5, 1, 100},
                {t("concepto"), t("Concepto:"), t("DESE_CONC"), C::Texto, 1, 1, 5, 0},
                {t("bodega"), t("Bodega:"), t("BODE_COD"), C::Bodega, 2, 1, 3, 0},
                {t("producto"), t("Producto:"), t("DESE_CODBAR"), C::Texto, 3, 1, 1, 0},
                {t("descripcion"), t("Descripción:"), t("DESE_DESC"), C::Texto, 3, 3, 3, 0},
                {t("lote"), t("Lote:"), t("DESE_LOTE"), C::Texto, 4, 1, 1, 0},
                {t("unidad"), t("Unidad:"), t("DESE_UNIDAD"), C::Texto, 4, 3, 1, 0},
                {t("cantidad"), t("Cantidad:"), t("DESE_CANT"), C::Texto, 4, 5, 1, 0}};
    // columnas, titulos and anchos run in parallel, eight entries apiece: DEDE_CANT, third, has
    // the title "Cantidad" and width 85. The constructor addresses BODE_COD as column 1, so a
    // reordering must change that index too.
    x.columnas = {t("DEDE_CODBAR"), t("BODE_COD"),    t("DEDE_CANT"),  t("DEDE_UNIDAD"),
                  t("DEDE_LOTE"),   t("DEDE_LVENCE"), t("DEDE_COSTO"), t("DEDE_TOTAL")};
    x.titulos = {t("Componente"), t("Bodega"), t("Cantidad"), t("Unidad"), t("Lote"), t("Vencimiento"), t("Costo"), t("Total")};
    x.anchos = {120, 55, 85, 60, 100, 90, 95, 105};
    x.sumas = {t("DEDE_CANT"), t("DEDE_TOTAL")};
    x.columna_obs = t("DESE_OBS");
    x.columna_elastica = 3;
    return x;
}
} // namespace

Tfedtdesensamble::Tfedtdesensamble(QWidget *parent)
    : TfedtDocumento(definicion_vista_desensamble(), textos_desensamble(), parent)
{
    setProperty("margen_alto", 150);
    setProperty("margen_ancho", 150);
    if (auto *b = findChild<QPushButton *>(t("Imprimir"))) {
        // Drops the button's existing connections to this window; otherwise a click would also run
        // the earlier handler, without the option check.
        b->disconnect(this);
        connect(b, &QPushButton::clicked, this, &Tfedtdesensamble::ImprimirDesensamble);
    }
    if (auto *r = findChild<QPushButton *>(t("Rotulos"))) r->hide();
    if (cerrada()) return;
    if (grilla()->model()) grilla()->setColumnHidden(1, false);
    if (!fdm->valide_acceso(t("INVENTARIO"), 53)) grilla()->hide();
}

void Tfedtdesensamble::ImprimirDesensamble()
{
    // Without option 63 nothing happens.
    if (cerrada() || !fdm->valide_acceso(t("INVENTARIO"), 63)) return;
    Imprimir();
}

void Tfedtdesensamble::keyPressEvent(QKeyEvent *e)
{
    // Plain F2 is taken before the base sees it, so the key passes the same check as the button.
    // F2 with a modifier still goes to the base.
    if (e->key() == Qt::Key_F2 && e->modifiers() == Qt::NoModifier) {
        ImprimirDesensamble();
        return;
    }
    TfedtDocumento::keyPressEvent(e);
}
