/*
 * Sets up the search window for stock entries. The behaviour comes from TfbuscDocumento; what is
 * added here is a TBusquedaEntrada core, which the base takes over through a unique_ptr, and the
 * texts that fit the shared window to it.
 */
#include "stock/ui/buscentrada.h"

#include "platform/windowregistry.h"
#include "stock/entrada.h"

VELMORA_REGISTER_WINDOW(Tfbuscentrada);

namespace {
TfbuscDocumento::Textos textos_entrada()
{
    TfbuscDocumento::Textos t;
    t.clase = QStringLiteral("Tfbuscentrada");
    t.titulo = QStringLiteral("Búsqueda de entradas de mercancía");
    t.campos = {QStringLiteral("PREF_PRE"),  QStringLiteral("ENTR_NUMERO"),  QStringLiteral("ENTR_FECHA"),
                QStringLiteral("ENTR_CONC"), QStringLiteral("ENTR_REFER"),   QStringLiteral("ENTR_NOMTERC"),
                QStringLiteral("ENTR_ANULADO")};
    t.titulos = {QStringLiteral("Prefijo"),  QStringLiteral("Número"),  QStringLiteral("Fecha"), QStringLiteral("Concepto"),
                 QStringLiteral("Referencia"), QStringLiteral("Tercero"), QStringLiteral("Anul.")};
    // The position in this list is what links a choice to the core, so a caption moved here alone
    // would label a different search.
    t.buscar_por = {QStringLiteral("&Número"), QStringLiteral("Conce&pto"), QStringLiteral("&Tercero"),
                    QStringLiteral("&Referencia")};
    t.archivo = QStringLiteral("BuscEntrMerc");
    t.casillas = {QStringLiteral("ENTR_ANULADO")};
    return t;
}
} // namespace

Tfbuscentrada::Tfbuscentrada(QWidget *parent)
    : TfbuscDocumento(std::make_unique<TBusquedaEntrada>(), textos_entrada(), parent)
{
}
