#include "stock/ui/salidas.h"

#include "platform/windowregistry.h"
#include "stock/grabacion.h"

VELMORA_REGISTER_WINDOW(TFSalidas);

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

TfcapturaDocumento::Textos textos_salida()
{
    using C = ColumnaCaptura;
    TfcapturaDocumento::Textos x;
    x.clase = t("TFSalidas");
    x.titulo = t("Salidas de mercancía");
    x.grilla = t("GridSalida");
    x.busqueda = t("Búsqueda de salidas");
    x.columnas = {{t("SADE_CODBAR"), t("Artículo"), C::Texto, false}, {t("SADE_DESC"), t("Descripción"), C::Texto, false},
                  {t("BODE_COD"), t("Bodega"), C::Texto, false},      {t("SADE_CANT"), t("Cantidad"), C::Numero, false},
                  {t("SADE_UNIDAD"), t("Unidad"), C::Texto, false},   {t("SADE_LOTE"), t("Lote"), C::Texto, false},
                  {t("LOTE_VENCE"), t("Vence Lote"), C::Fecha, true}, {t("SADE_COSTO"), t("Costo"), C::Numero, true},     {t("SADE_IVAMONTO"), t("IVA"), C::Numero, true},
                  {t("SADE_CONSUMO"), t("Consumo"), C::Numero, true}, {t("SADE_TOTAL"), t("Total"), C::Numero, true}};
    x.anchos = {100, 260, 50, 75, 55, 90, 75, 90, 80, 70, 95};
    x.sumas = {t("SADE_IVAMONTO"), t("SADE_TOTAL")};
    x.columnas_costo = {t("SADE_COSTO"), t("SADE_IVAMONTO"), t("SADE_CONSUMO"), t("SADE_TOTAL")};
    return x;
}
} // namespace

TFSalidas::TFSalidas(QWidget *parent) : TfcapturaDocumento(parent)
{
    grabe = [this](TCapturaDocumento &d, TLineasDocumento &r) {
        auto g = grabacion_salida(d, r);
        g->estado = estado;
        return g->grabe();
    };
    construya({&salida.doc, &salida.reglas, &salida.lineas, &salida.config}, textos_salida());
    // The exit keeps 150 pixels of the main window's height and 130 of its width.
    setProperty("margen_ancho", 130);
}

bool TFSalidas::tome_entregas()
{
    salida.active();
    return false;
}
