/*
 * Sets up the shared document search for cost changes: the texts and starting options are given
 * here and the base class does the rest.
 */
#include "stock/ui/busccambcosto.h"

#include "platform/windowregistry.h"
#include "stock/cambcosto.h"

VELMORA_REGISTER_WINDOW(Tfbusccambcosto);

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

TfbuscDocumento::Textos textos_cambcosto()
{
    TfbuscDocumento::Textos x;
    x.clase = t("Tfbusccambcosto");
    x.titulo = t("Búsqueda de cambios de costos");
    x.campos = {t("PREF_PRE"), t("CACO_NUMERO"), t("CACO_FECHA"), t("CACO_CONCEPTO"), t("CACO_ANULADO")};
    x.titulos = {t("Pref."), t("Número"), t("Fecha"), t("Concepto"), t("Anul.")};
    x.buscar_por = {t("&Número"), t("&Fecha"), t("Conce&pto")};
    x.archivo = t("BuscCambCosto");
    x.casillas = {t("CACO_ANULADO")};
    x.margen_alto = 150;
    x.margen_ancho = 140;
    // Option 2 is the concept, since the options of buscar_por count from 0; a text is first
    // searched there, at any position.
    x.buscar_inicial = 2;
    x.cualquier_inicial = true;
    x.cruces = false;
    x.selecciona = false;
    return x;
}
} // namespace

Tfbusccambcosto::Tfbusccambcosto(QWidget *parent)
    : TfbuscDocumento(std::make_unique<TBusquedaCambioCosto>(), textos_cambcosto(), parent)
{
}
