/*
 * Configures the shared document search window for dismantlings: the constructor hands it a
 * TBusquedaDesensamble as its core and a set of texts, and the base class does the rest.
 */
#include "production/ui/buscdesensamble.h"

#include "platform/windowregistry.h"
#include "production/desensamble.h"

VELMORA_REGISTER_WINDOW(Tfbuscdesensamble);

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

TfbuscDocumento::Textos textos_desensamble()
{
    TfbuscDocumento::Textos x;
    x.clase = t("Tfbuscdesensamble");
    x.titulo = t("Búsqueda de desensambles de productos");
    // Field names and captions pair up by position, nine of each, so a column is added or moved in
    // both lists together.
    x.campos = {t("PREF_PRE"),    t("DESE_NUMERO"), t("DESE_FECHA"), t("ARTI_COD"),    t("DESE_CANT"),
                t("DESE_UNIDAD"), t("DESE_CONC"),   t("DESE_REFER"), t("DESE_ANULADO")};
    x.titulos = {t("Prefijo"), t("Número"),   t("Fecha"),      t("Producto"), t("Cant."),
                 t("Unidad"),  t("Concepto"), t("Referencia"), t("Anulado")};
    x.buscar_por = {t("&Número"), t("&Fecha"), t("Conce&pto"), t("&Referencia")};
    x.archivo = t("BuscDesemProduc");
    x.casillas = {t("DESE_ANULADO")};
    x.cruces = false;
    x.selecciona = false;
    return x;
}
} // namespace

Tfbuscdesensamble::Tfbuscdesensamble(QWidget *parent)
    : TfbuscDocumento(std::make_unique<TBusquedaDesensamble>(), textos_desensamble(), parent)
{
}
