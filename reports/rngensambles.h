#pragma once
// "Ensambles": the assemblies of a period on REP_ENSAMBLES, in total or with their components,
// by prefixes, operator, machine, warehouses and branch.

#include "reports/rangoinforme.h"

class RangoEnsambles : public TRangoInforme
{
public:
    QString clase() const override { return QStringLiteral("Tfrngensambles"); }
    QString caption() const override { return QStringLiteral("Ensambles"); }
    QString nombreArchivo() const override { return QStringLiteral("Ensambles"); }
    QStringList agrupaciones() const override { return {}; }
    Sentencia sentencia(const EstadoRango &e) const override;
    QString titulo(const EstadoRango &e) const override;
    EleccionInforme informe(const EstadoRango &e) const override;
    QList<QPair<QString, QString>> columnas() const override;
    ControlesRango controles() const override;

    // Warehouses after their defaults: both empty give "0" .. "zz", else the two texts as typed.
    static QPair<QString, QString> bodegas(const EstadoRango &e);
};
