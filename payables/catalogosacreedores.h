#pragma once
// The catalogs the creditor windows choose from: supplier groups with the accounts their
// suppliers post to, and banks. Each a grid held in memory, F2 writes it in one apply.

#include <QString>
#include <QStringList>
#include <functional>

class CatalogoGrilla;
class QObject;

namespace CatalogosAcreedores {
CatalogoGrilla *grupos(QObject *parent = nullptr);
CatalogoGrilla *bancos(QObject *parent = nullptr);
// The groups' account columns: the local chart's (the first four checked when typed) and NIIF's.
QStringList cuentas_locales();
QStringList cuentas_niif();
// A typed value of a checked account column goes through `revise` (the chart's check: the
// value, or empty when refused); other columns and empty values stand as typed.
void revise_cuentas(CatalogoGrilla &grupos, std::function<QString(const QString &)> revise);
} // namespace CatalogosAcreedores
