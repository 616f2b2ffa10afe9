/*
 * Sets up the search window for stock exits. A TBusquedaSalida core and a filled Textos go to the
 * TfbuscDocumento constructor, and the behaviour after that is the base's.
 */
#include "stock/ui/buscsalida.h"

#include "platform/windowregistry.h"
#include "stock/salida.h"

VELMORA_REGISTER_WINDOW(Tfbuscsalida);

namespace {
TfbuscDocumento::Textos textos_salida()
{
    TfbuscDocumento::Textos t;
    t.clase = QStringLiteral("Tfbuscsalida");
    t.titulo = QStringLiteral("Búsqueda de salidas de mercancía");
    // Captions pair with these fields by position, so a column added or moved here needs the same
    // change in titulos.
    t.campos = {QStringLiteral("PREF_PRE"),  QStringLiteral("SALI_NUMERO"), QStringLiteral("SALI_FECHA"),
                QStringLiteral("SALI_CONC"), QStringLiteral("SALI_REFER"),  QStringLiteral("SALI_NOMTERC"),
                QStringLiteral("SALI_ANULADO")};
    t.titulos = {QStringLiteral("Prefijo"),    QStringLiteral("Número"),  QStringLiteral("Fecha"), QStringLiteral("Concepto"),
                 QStringLiteral("Referencia"), QStringLiteral("Tercero"), QStringLiteral("Anul.")};
    t.buscar_por = {QStringLiteral("&Número"), QStringLiteral("Conce&pto"), QStringLiteral("&Tercero"),
                    QStringLiteral("&Referencia")};
    t.archivo = QStringLiteral("Buscacli");
    // This must repeat a name from campos for the column to appear as a check box.
    t.casillas = {QStringLiteral("SALI_ANULADO")};
    return t;
}
} // namespace

Tfbuscsalida::Tfbuscsalida(QWidget *parent)
    : TfbuscDocumento(std::make_unique<TBusquedaSalida>(), textos_salida(), parent)
{
}
