#pragma once

#include <QHash>
// The sales force's master tables as catalog grids: salespeople, their commission ranges,
// collectors and theirs, salesperson groups and lists, and the zones with their sub-zones and
// sectors saved together.

#include <QString>
#include <QStringList>

class CatalogoGrilla;
class CatalogoMaestroDetalle;
class QObject;

namespace FuerzaVentas {
CatalogoGrilla *vendedores(QObject *parent = nullptr);
CatalogoGrilla *cobradores(QObject *parent = nullptr);
CatalogoGrilla *grupos(QObject *parent = nullptr);
CatalogoGrilla *listas(QObject *parent = nullptr);
// The commission ranges of one salesperson (collector): a new row takes the code and the next
// number after the largest stored when the grid was made (numbers of dropped rows are not reused).
CatalogoGrilla *comisiones_venta(int vendedor, QObject *parent = nullptr);
CatalogoGrilla *comisiones_cobro(int cobrador, QObject *parent = nullptr);
// Zones (those of the user's branch and branch 0 when the installation filters them), their
// sub-zones and sectors: one save writes the three levels or none.
struct Zonas
{
    CatalogoGrilla *zonas, *subzonas, *sectores;
    CatalogoMaestroDetalle *zona_subzona, *subzona_sector;
    void lea();
    bool grabe();
    void cancele();
};
Zonas zonas(QObject *parent);
// Collectors and salespeople share codes: the collectors' save is off.
bool codigos_unificados();
// The codes the salespeople's columns offer: points of sale (those of the user's branch and
// branch 0 when the user has one, else all), branches, salesperson lists and cost centres; and
// the sub-centres of one centre.
struct ListasVendedor
{
    QStringList puntos, sucursales, listas, centros;
    // The names the point-of-sale, branch and list codes stand for, by code.
    QHash<QString, QString> nombre_punto, nombre_sucursal, nombre_lista;
};
ListasVendedor listas_vendedor(int sucursal_usuario);
QStringList subcentros(const QString &centro);
} // namespace FuerzaVentas
