/*
 * Describes the view window of a saved stock entry as data. textos_entrada() fills a Textos value
 * with the header boxes, line grid and footer sums, and the constructor passes it with the
 * definition from definicion_vista_entrada() to the TfedtDocumento base, which holds the view core
 * and handles the keys.
 */
#include "stock/ui/edtentrada.h"

#include "platform/windowregistry.h"
#include "stock/entrada.h"

VELMORA_REGISTER_WINDOW(Tfedtentrada);

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

TfedtDocumento::Textos textos_entrada()
{
    using C = TfedtDocumento::Campo;
    TfedtDocumento::Textos x;
    x.clase = t("Tfedtentrada");
    x.titulo = t("Consulta de Entradas de mercancía");
    x.archivo = t("Edentrada");
    // The last four values are row, grid column, span and maximum pixels. "concepto" starts at
    // column 1 and spans 5, so it ends at 5 and leaves column 6 free before "orden" at 7.
    x.campos = {{t("prefijo"), t("Prefijo: "), t("PREF_PRE"), C::Texto, 0, 1, 1, 80},
                {t("numero"), t("Número: "), t("ENTR_NUMERO"), C::Texto, 0, 3, 1, 110},
                {t("fecha"), t("Fecha:"), t("ENTR_FECHA"), C::Fecha, 0, 5, 1, 100},
                {t("imptos"), t("Imptos incluídos"), t("ENTR_IMPTOS"), C::Casilla, 0, 6, 1, 0},
                {t("concepto"), t("Concepto:"), t("ENTR_CONC"), C::Texto, 1, 1, 5, 0},
                {t("orden"), t("Orden Inv.:"), t("ENTR_ORDEN"), C::Texto, 1, 7, 1, 0},
                {t("referencia"), t("Referencia:"), t("ENTR_REFER"), C::Texto, 2, 1, 3, 0},
                {t("bodega"), t("Bodega:"), t("BODE_COD"), C::Bodega, 2, 5, 3, 0},
                {t("tercero"), t("Tercero:"), t("ENTR_NOMTERC"), C::Texto, 3, 1, 7, 0}};
    // columnas, titulos and anchos run in parallel, 16 entries each; a column added to one list
    // needs its partner at the same position in the others.
    x.columnas = {t("ARTI_COD"),    t("ENDE_DESC"),    t("BODE_COD"),      t("ENDE_CANT"),    t("ENDE_UNIDAD"),
                  t("ENDE_LOTE"),   t("LOTE_VENCE"),   t("ENDE_STAND"),    t("ENDE_COSTO"),   t("ENDE_COSTON"),
                  t("ENDE_DTOPORC"), t("ENDE_IVAMONTO"), t("ENDE_CONSUMO"), t("ENDE_TOTAL"),   t("ENDE_TOTALN"),
                  t("ENDE_COSTONEG")};
    x.titulos = {t("Artículo"),   t("Descripción"), t("Bod."),    t("Cantidad"), t("Unidad"),     t("Lote"),
                 t("Lote vence"), t("Stand"),       t("Costo Unit."), t("Costo Niif"), t("%Dto."), t("IVA"),
                 t("Consumo"),    t("Total"),       t("Total Niif"), t("Costo Negoc.")};
    x.anchos = {90, 220, 40, 70, 50, 80, 80, 50, 85, 85, 50, 75, 70, 90, 90, 85};
    x.sumas = {t("ENDE_CANT"), t("ENDE_IVAMONTO"), t("ENDE_TOTAL")};
    x.columna_obs = t("ENTR_OBS");
    x.archivo = t("Edentrada");
    x.columna_elastica = 5;
    x.datos_adicionales = true;
    return x;
}
} // namespace

Tfedtentrada::Tfedtentrada(QWidget *parent) : TfedtDocumento(definicion_vista_entrada(), textos_entrada(), parent) {}
