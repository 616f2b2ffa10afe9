#pragma once
// "Catálogo de activos": the assets with their local and NIIF values at a date (rep_activos),
// active ones only or all, by code or description, printed as "RActivos" or "RActivosniif".

#include "reports/rangoinforme.h"

class RangoActivos : public TRangoInforme
{
public:
    QString clase() const override { return QStringLiteral("Tfcataactivos"); }
    QString caption() const override { return QString::fromUtf8("Catálogo de activos"); }
    QString nombreArchivo() const override { return QStringLiteral("RepActivos."); }
    QStringList agrupaciones() const override { return {}; }
    Sentencia sentencia(const EstadoRango &e) const override;
    // "Orden:" with the order's caption, ":" and the date as typed (aaaammdd).
    QString titulo(const EstadoRango &e) const override;
    EleccionInforme informe(const EstadoRango &e) const override;
    QList<QPair<QString, QString>> columnas() const override;
    ControlesRango controles() const override;
    QString invalido(const EstadoRango &e) const override;
};
