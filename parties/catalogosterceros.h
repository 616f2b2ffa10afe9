#pragma once
// The parties' catalog grids: cities, countries and the customer classifications (collection
// groups, segments, sales channels, agreements).

class CatalogoGrilla;
class QObject;

namespace CatalogosTerceros {
CatalogoGrilla *ciudades(QObject *parent = nullptr);
CatalogoGrilla *paises(QObject *parent = nullptr);
CatalogoGrilla *grupos_cartera(QObject *parent = nullptr);
CatalogoGrilla *segmentos(QObject *parent = nullptr);
CatalogoGrilla *canales(QObject *parent = nullptr);
CatalogoGrilla *convenios(QObject *parent = nullptr);
// The sales channels in the order of a column (read again).
void ordene_canales(CatalogoGrilla &canales, const QString &campo);
} // namespace CatalogosTerceros
