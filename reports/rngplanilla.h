#pragma once
// "Analisis inventario": the inventory analysis sheet on REP_PLANILLA_INVENTARIO, per article and
// warehouse over a date range, by warehouses, articles, groups, sub-groups and branch.

#include "reports/rangoinforme.h"

class RangoAnalisisInve : public TRangoInforme
{
public:
    QString clase() const override { return QStringLiteral("Tfrnganalisisinve"); }
    QString caption() const override { return QStringLiteral("Analisis inventario"); }
    QString nombreArchivo() const override { return QStringLiteral("Analisis Inventario"); }
    Sentencia sentencia(const EstadoRango &e) const override;
    QString titulo(const EstadoRango &e) const override;
    EleccionInforme informe(const EstadoRango &e) const override;
    QList<QPair<QString, QString>> columnas() const override;
    ControlesRango controles() const override;
};
