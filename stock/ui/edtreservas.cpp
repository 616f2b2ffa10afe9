/*
 * Shows a saved reservation read-only on the shared document view. textos_reserva() describes the
 * header and lines, and the base builds the window from it and definicion_vista_reserva(). The
 * constructor then hides the buttons that do not apply and forces the warehouse column visible,
 * while keyPressEvent stops the matching keys.
 */
#include "stock/ui/edtreservas.h"

#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "stock/reservas.h"

#include <QKeyEvent>
#include <QPushButton>

VELMORA_REGISTER_WINDOW(Tfedtreservas);

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

TfedtDocumento::Textos textos_reserva()
{
    using C = TfedtDocumento::Campo;
    TfedtDocumento::Textos x;
    x.clase = t("Tfedtreservas");
    x.titulo = t("Reservas de mercancía");
    x.campos = {{t("prefijo"), t("Prefijo: "), t("PREF_PRE"), C::Texto, 0, 1, 1, 80},
                {t("numero"), t("Número: "), t("RESE_NUMERO"), C::Texto, 0, 3, 1, 110},
                {t("fecha"), t("Fecha:"), t("RESE_FECHA"), C::Fecha, 0, 5, 1, 100},
                {t("vence"), t("Vence:"), t("RESE_VENCE"), C::Fecha, 0, 7, 1, 100},
                {t("concepto"), t("Concepto:"), t("RESE_CONC"), C::Texto, 1, 1, 5, 0},
                {t("referencia"), t("Referencia:"), t("RESE_REFER"), C::Texto, 2, 1, 3, 0},
                {t("bodega"), t("Bodega:"), t("BODE_COD"), C::Bodega, 2, 5, 3, 0},
                {t("tercero"), t("Tercero:"), t("RESE_NOMTERC"), C::Texto, 3, 1, 3, 0},
                {t("nit"), t("NIT:"), t("TERC_NIT"), C::Texto, 3, 5, 1, 0}};
    // BODE_COD must stay at position 2, counted from 0, because the constructor unhides that
    // column by number. No sumas are given for this kind, so that list stays empty.
    x.columnas = {t("RSDE_CODBAR"), t("RSDE_DESC"), t("BODE_COD"), t("RDSE_CANT"), t("RSDE_UNIDAD")};
    x.titulos = {t("Artículo"), t("Descripción"), t("Bodega"), t("Cantidad"), t("Unidad")};
    x.anchos = {130, 300, 60, 90, 60};
    x.columna_obs = t("RESE_OBS");
    x.archivo = t("ReservMerc");
    x.columna_elastica = 5;
    return x;
}
} // namespace

Tfedtreservas::Tfedtreservas(QWidget *parent) : TfedtDocumento(definicion_vista_reserva(), textos_reserva(), parent)
{
    // After a refused opening the window is closing itself, so its buttons and grid are left
    // alone.
    if (cerrada()) return;
    // A reservation is never posted, labelled or copied.
    for (const char *n : {"Contabilidad", "Rotulos", "ReplicaInv"})
        if (auto *b = findChild<QPushButton *>(QLatin1String(n))) b->hide();
    // Every line shows its warehouse.
    grilla()->setColumnHidden(2, false);
}

void Tfedtreservas::keyPressEvent(QKeyEvent *e)
{
    // Both keys end here whatever the modifiers, since hidden buttons alone would not keep them
    // from the base handler.
    if (e->key() == Qt::Key_F11 || e->key() == Qt::Key_F9) return;
    TfedtDocumento::keyPressEvent(e);
}
