/*
 * Configures the shared document search window as a fixed list of a production order's documents,
 * with TBusquedaDocsProduccion as its core and direct access to that core for the opener.
 */
#include "production/ui/buscdocspro.h"

#include "platform/windowregistry.h"
#include "production/buscdocspro.h"

VELMORA_REGISTER_WINDOW(Tfbuscdocspro);

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

TfbuscDocumento::Textos textos_docs()
{
    TfbuscDocumento::Textos x;
    x.clase = t("Tfbuscdocspro");
    x.titulo = t("Documentos ordenes de producción");
    x.campos = {t("NOMTIPO"), t("PREFIJO"), t("NUMERO"), t("FECHA"), t("ANULADO")};
    x.titulos = {t("Tipo de documento"), t("Prefijo"), t("Número"), t("Fecha"), t("Anul.")};
    x.archivo = t("BuscProduccion");
    x.margen_alto = 150;
    x.margen_ancho = 140;
    x.cruces = false;
    x.selecciona = false;
    x.lista_fija = true;
    x.consultar = t("F4:Modificar");
    return x;
}
} // namespace

Tfbuscdocspro::Tfbuscdocspro(QWidget *parent) : TfbuscDocumento(std::make_unique<TBusquedaDocsProduccion>(), textos_docs(), parent)
{
}

TBusquedaDocsProduccion &Tfbuscdocspro::documentos() const
{
    // The cast holds because the constructor passes no other kind of core to the base.
    return static_cast<TBusquedaDocsProduccion &>(core());
}
