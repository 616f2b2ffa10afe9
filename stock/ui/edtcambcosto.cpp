/*
 * Adapts the saved-document window to cost changes by supplying the view definition with its
 * fields and columns, then taking away what this kind does not use. The base constructor builds
 * the controls and opens the document, so the changes here act on controls that already exist.
 * Keys are restricted apart from the buttons, because hiding or disabling a button does not stop
 * its function key.
 */
#include "stock/ui/edtcambcosto.h"

#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "stock/cambcosto.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

VELMORA_REGISTER_WINDOW(Tfedtcambcosto);

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

TfedtDocumento::Textos textos_cambcosto()
{
    using C = TfedtDocumento::Campo;
    TfedtDocumento::Textos x;
    x.clase = t("Tfedtcambcosto");
    x.titulo = t("Cambio de costo (Valor Neto Realizable)");
    // After the type come the row, the grid column, the span and the maximum width, where 0 sets
    // no maximum. The base puts each label one column to the left, which is why the text boxes
    // stand in columns 1, 3 and 5.
    x.campos = {{t("prefijo"), t("Prefijo: "), t("PREF_PRE"), C::Texto, 0, 1, 1, 80},
                {t("numero"), t("Número: "), t("CACO_NUMERO"), C::Texto, 0, 3, 1, 110},
                {t("fecha"), t("Fecha:"), t("CACO_FECHA"), C::Fecha, 0, 5, 1, 100},
                {t("imptos"), t("Imptos incluídos"), t("CACO_IMPTOS"), C::Casilla, 0, 6, 1, 0},
                {t("concepto"), t("Concepto:"), t("CACO_CONCEPTO"), C::Texto, 1, 1, 5, 0}};
    x.columnas = {t("ARTI_COD"),       t("CACD_DESC"),      t("CACD_UNIDAD"),    t("CACD_COSTOANT"), t("CACD_COSTONVO"),
                  t("CACD_COSTONANT"), t("CACD_COSTONNVO"), t("CACD_COSTONEGA"), t("CACD_COSTONEGN")};
    x.titulos = {t("Artículo"),        t("Descripción"),     t("Unidad"),          t("Costo Anterior"), t("Nuevo costo"),
                 t("Costo NIIF Ant."), t("Costo NIIF Nvo."), t("Costo Neg. Ant."), t("Costo Neg. Nvo.")};
    x.anchos = {110, 260, 55, 112, 112, 112, 112, 112, 112};
    x.columna_obs = t("CACO_OBS");
    x.archivo = t("CambioCostos");
    x.columna_elastica = 5;
    return x;
}
} // namespace

Tfedtcambcosto::Tfedtcambcosto(QWidget *parent)
    : TfedtDocumento(definicion_vista_cambcosto(), textos_cambcosto(), parent)
{
    setProperty("margen_ancho", 140);
    // When the document did not open, the base has returned before giving the grid its columns and
    // has already scheduled the close.
    if (cerrada()) return;
    // A cost change has no labels and no copy in the stock company.
    for (const char *n : {"Rotulos", "ReplicaInv"})
        if (auto *b = findChild<QPushButton *>(QLatin1String(n))) b->hide();
    if (auto *b = findChild<QPushButton *>(QStringLiteral("Contabilidad"))) b->setEnabled(!core.anulado());
    // Counted from 0, columns 7 and 8 are CACD_COSTONEGA and CACD_COSTONEGN; reordering x.columnas
    // means changing these numbers too.
    if (!TCambCosto::Configuracion::lea().negociacion)
        for (int c : {7, 8}) grilla()->setColumnHidden(c, true);
}

void Tfedtcambcosto::keyPressEvent(QKeyEvent *e)
{
    // No labels; an annulled document is not posted.
    if (e->key() == Qt::Key_F9 || (e->key() == Qt::Key_F11 && core.anulado())) return;
    TfedtDocumento::keyPressEvent(e);
}
