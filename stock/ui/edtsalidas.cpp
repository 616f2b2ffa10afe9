/*
 * Describes the view window of a saved stock exit as data: textos_salida() sets the fields,
 * columns, sums and switches, and the base constructor takes them together with
 * definicion_vista_salida(). The class adds no handling of its own, so behaviour is changed
 * through the Textos switches.
 */
#include "stock/ui/edtsalidas.h"

#include "platform/windowregistry.h"
#include "stock/salida.h"

VELMORA_REGISTER_WINDOW(Tfedtsalidas);

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

TfedtDocumento::Textos textos_salida()
{
    using C = TfedtDocumento::Campo;
    TfedtDocumento::Textos x;
    x.clase = t("Tfedtsalidas");
    x.titulo = t("Consulta de Salidas de mercancía");
    x.archivo = t("Edsalida");
    // Spans are chosen to leave the caption column free: "tercero" covers columns 1 to 5, and
    // "orden" on the same row starts at 7.
    x.campos = {{t("prefijo"), t("Prefijo: "), t("PREF_PRE"), C::Texto, 0, 1, 1, 80},
                {t("numero"), t("Número: "), t("SALI_NUMERO"), C::Texto, 0, 3, 1, 110},
                {t("fecha"), t("Fecha:"), t("SALI_FECHA"), C::Fecha, 0, 5, 1, 100},
                {t("imptos"), t("Imptos incluídos"), t("SALI_IMPTOS"), C::Casilla, 0, 6, 1, 0},
                {t("concepto"), t("Concepto:"), t("SALI_CONC"), C::Texto, 1, 1, 5, 0},
                {t("reserva"), t("Reserva:"), t("SALI_RESERVA"), C::Texto, 1, 7, 1, 0},
                {t("referencia"), t("Referencia:"), t("SALI_REFER"), C::Texto, 2, 1, 3, 0},
                {t("bodega"), t("Bodega:"), t("BODE_COD"), C::Bodega, 2, 5, 3, 0},
                {t("tercero"), t("Tercero:"), t("SALI_NOMTERC"), C::Texto, 3, 1, 5, 0},
                {t("orden"), t("Orden:"), t("SALI_ORDEN"), C::Texto, 3, 7, 1, 0}};
    // Nine entries, matched by position with titulos and anchos; sumas refers to columns by name
    // instead, so it survives a reorder but not a rename.
    x.columnas = {t("ARTI_COD"),  t("SADE_DESC"),  t("BODE_COD"),      t("SADE_CANT"), t("SADE_UNIDAD"),
                  t("SADE_LOTE"), t("SADE_COSTO"), t("SADE_IVAMONTO"), t("SADE_TOTAL")};
    x.titulos = {t("Artículo"), t("Descripción"), t("Bod."), t("Cantidad"), t("Unidad"),
                 t("Lote"),     t("Costo"),       t("IVA"),  t("Total")};
    x.anchos = {90, 260, 50, 70, 50, 90, 85, 75, 90};
    x.sumas = {t("SADE_CANT"), t("SADE_IVAMONTO"), t("SADE_TOTAL")};
    x.columna_obs = t("SALI_OBS");
    x.archivo = t("Edsalida");
    // Spare width goes to column 1, where the concept, reference and third-party boxes begin.
    x.columna_elastica = 1;
    x.margen_ancho = 130;
    x.rotulos = false; // the exit's labels come with its print
    x.datos_adicionales = true;
    return x;
}
} // namespace

// Needs no cerrada() check, because nothing is done after the base constructor.
Tfedtsalidas::Tfedtsalidas(QWidget *parent) : TfedtDocumento(definicion_vista_salida(), textos_salida(), parent) {}
