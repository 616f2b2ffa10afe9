/*
 * Sets up the search window for reservations by giving the shared base a TBusquedaReserva core and
 * texts that also change some opening defaults.
 */
#include "stock/ui/buscreserva.h"

#include "platform/windowregistry.h"
#include "stock/reservas.h"

VELMORA_REGISTER_WINDOW(Tfbuscreserva);

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

TfbuscDocumento::Textos textos_reserva()
{
    TfbuscDocumento::Textos x;
    x.clase = t("Tfbuscreserva");
    x.titulo = t("Búsqueda de reservas");
    x.campos = {t("PREF_PRE"), t("RESE_NUMERO"), t("RESE_FECHA"), t("RESE_CONC"), t("RESE_NOMTERC"), t("RESE_ANULADO")};
    x.titulos = {t("Prefijo"), t("Número"), t("Fecha"), t("Concepto"), t("Tercero"), t("Anulado")};
    x.buscar_por = {t("&Número"), t("&Fecha"), t("Conce&pto"), t("&Tercero")};
    x.archivo = t("BuscReservas");
    x.casillas = {t("RESE_ANULADO")};
    // Counted from 0, so 2 opens on "Conce&pto"; inserting a caption before it in buscar_por means
    // raising this number.
    x.buscar_inicial = 2;
    x.cualquier_inicial = true;
    // Switches off the cross references button, which the other searches keep by default.
    x.cruces = false;
    return x;
}
} // namespace

Tfbuscreserva::Tfbuscreserva(QWidget *parent) : TfbuscDocumento(std::make_unique<TBusquedaReserva>(), textos_reserva(), parent)
{
}
