/*
 * Configures the shared document search window for assemblies: the constructor supplies a
 * TBusquedaEnsamble as the core and the texts to show, and the window adds no behaviour of its
 * own.
 */
#include "production/ui/buscensamble.h"

#include "platform/windowregistry.h"
#include "production/ensamble.h"

VELMORA_REGISTER_WINDOW(Tfbuscensamble);

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

TfbuscDocumento::Textos textos_ensamble()
{
    TfbuscDocumento::Textos x;
    x.clase = t("Tfbuscensamble");
    x.titulo = t("Búsqueda de ensambles de productos");
    // The nine fields match the nine captions below by position, so both lists change together.
    x.campos = {t("PREF_PRE"),  t("ENSA_NUMERO"), t("ENSA_FECHA"), t("ARTI_COD"),    t("ENSA_CANT"),
                t("ENSA_UNIDAD"), t("ENSA_CONC"), t("ENSA_REFER"), t("ENSA_ANULADO")};
    x.titulos = {t("Prefijo"), t("Número"),   t("Fecha"),      t("Producto"), t("Cant."),
                 t("Unidad"),  t("Concepto"), t("Referencia"), t("Anulado")};
    x.buscar_por = {t("&Número"), t("&Fecha"), t("Conce&pto"), t("&Referencia")};
    x.archivo = t("BuscEnsamProd");
    x.casillas = {t("ENSA_ANULADO")};
    x.cruces = false;
    x.selecciona = false;
    return x;
}
} // namespace

Tfbuscensamble::Tfbuscensamble(QWidget *parent)
    : TfbuscDocumento(std::make_unique<TBusquedaEnsamble>(), textos_ensamble(), parent)
{
}
