/*
 * Six dialogs for the catalog listings, each handing its own report definition to TfrngBase and
 * registered as a window. Articles, bar codes and products have their own definition classes;
 * groups, brands and warehouses share ListadoCatalogo and differ only by the argument.
 */
#include "reports/ui/rngcatalogo.h"

#include "platform/windowregistry.h"
#include "reports/rngcatalogo.h"
#include "shell/dm.h"

Tfrngarticulos::Tfrngarticulos(QWidget *parent) : TfrngBase(std::make_unique<RangoArticulos>(), parent) {}
Tfrngartbarras::Tfrngartbarras(QWidget *parent) : TfrngBase(std::make_unique<RangoArtBarras>(), parent) {}
Tfrngproductos::Tfrngproductos(QWidget *parent) : TfrngBase(std::make_unique<RangoProductos>(), parent)
{
    // Both cost switches start as the labour-cost question of the assemblies is set.
    const bool si = fdm->configuracion(QStringLiteral("INVENTARIO"), QStringLiteral("ENSAMBLES"),
                                       QStringLiteral("PREGUNTAR COSTOS DE MANO DE OBRA POR PRODUCTO")) == QLatin1String("SI");
    // Runs in the constructor body because marque needs the base already built on its definition.
    // The setting is read through fdm, so the data module must exist before this dialog does.
    marque(QStringLiteral("CkUltimo"), si);
    marque(QStringLiteral("CkCostos"), si);
}
Tfrnggrupos::Tfrnggrupos(QWidget *parent) : TfrngBase(std::make_unique<ListadoCatalogo>(ListadoCatalogo::grupos), parent) {}
Tfrngmarcas::Tfrngmarcas(QWidget *parent) : TfrngBase(std::make_unique<ListadoCatalogo>(ListadoCatalogo::marcas), parent) {}
Tfrngbodegas::Tfrngbodegas(QWidget *parent) : TfrngBase(std::make_unique<ListadoCatalogo>(ListadoCatalogo::bodegas), parent) {}

VELMORA_REGISTER_WINDOW(Tfrngarticulos);
VELMORA_REGISTER_WINDOW(Tfrngartbarras);
VELMORA_REGISTER_WINDOW(Tfrngproductos);
VELMORA_REGISTER_WINDOW(Tfrnggrupos);
VELMORA_REGISTER_WINDOW(Tfrngmarcas);
VELMORA_REGISTER_WINDOW(Tfrngbodegas);
