#pragma once
// "Comparativo por artículo": the movement of two periods side by side per article and warehouse
// on COMPARA_MOVIMIENTO_ARTICULO, by articles (on the order's column), groups, brands,
// manufacturers and warehouses.

#include "reports/rangoinforme.h"

class RangoCompara : public TRangoInforme
{
public:
    QString clase() const override { return QStringLiteral("Tfrngcompara"); }
    QString caption() const override { return QString::fromUtf8("Comparativo por artículo"); }
    QString nombreArchivo() const override { return QStringLiteral("CompArti"); }
    Sentencia sentencia(const EstadoRango &e) const override;
    QString titulo(const EstadoRango &e) const override;
    EleccionInforme informe(const EstadoRango &e) const override;
    QList<QPair<QString, QString>> columnas() const override;
    ControlesRango controles() const override;
};
