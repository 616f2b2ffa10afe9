#pragma once
// "Ordenes y saldos en producción": the production orders of a period with their progress on
// REP_PRODUCCION, by prefixes, customers, machine and branch, grouped by customer on request.

#include "reports/rangoinforme.h"

class RangoProduccion : public TRangoInforme
{
public:
    QString clase() const override { return QStringLiteral("Tfrngproduccion"); }
    QString caption() const override { return QString::fromUtf8("Ordenes y saldos en producción"); }
    QString nombreArchivo() const override { return QStringLiteral("Ensambles"); }
    QStringList agrupaciones() const override { return {}; }
    Sentencia sentencia(const EstadoRango &e) const override;
    QString titulo(const EstadoRango &e) const override;
    EleccionInforme informe(const EstadoRango &e) const override;
    QList<QPair<QString, QString>> columnas() const override;
    ControlesRango controles() const override;
};
