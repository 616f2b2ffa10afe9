/*
 * Sets up the search window for transfers between warehouses. The constructor hands the shared
 * base a TBusquedaTraslado core and the texts built here, and adds no steps of its own.
 */
#include "stock/ui/busctraslado.h"

#include "platform/windowregistry.h"
#include "stock/traslado.h"

VELMORA_REGISTER_WINDOW(Tfbusctraslado);

namespace {
TfbuscDocumento::Textos textos_traslado()
{
    TfbuscDocumento::Textos t;
    t.clase = QStringLiteral("Tfbusctraslado");
    t.titulo = QStringLiteral("Búsqueda de traslados");
    // A transfer has two warehouses: BODE_COD is captioned as the origin and TRAN_BODDES as the
    // destination, so swapping either list alone would show the goods moving the wrong way.
    t.campos = {QStringLiteral("PREF_PRE"),   QStringLiteral("TRAN_NUMERO"), QStringLiteral("TRAN_FECHA"),
                QStringLiteral("TRAN_CONC"),  QStringLiteral("TRAN_REFER"),  QStringLiteral("BODE_COD"),
                QStringLiteral("TRAN_BODDES"), QStringLiteral("TRAN_CONFIRMA"), QStringLiteral("TRAN_ANULADO")};
    t.titulos = {QStringLiteral("Prefijo"),    QStringLiteral("Número"),  QStringLiteral("Fecha"),
                 QStringLiteral("Concepto"),   QStringLiteral("Referencia"), QStringLiteral("Origen"),
                 QStringLiteral("Destino"),    QStringLiteral("Confirmado"), QStringLiteral("Anulado")};
    t.buscar_por = {QStringLiteral("&Número"), QStringLiteral("&Fecha"), QStringLiteral("Conce&pto"),
                    QStringLiteral("&Referencia")};
    t.archivo = QStringLiteral("BuscTrasl");
    // Confirmation and annulment are separate S/N columns, hence two check boxes.
    t.casillas = {QStringLiteral("TRAN_CONFIRMA"), QStringLiteral("TRAN_ANULADO")};
    return t;
}
} // namespace

Tfbusctraslado::Tfbusctraslado(QWidget *parent)
    : TfbuscDocumento(std::make_unique<TBusquedaTraslado>(), textos_traslado(), parent)
{
}
