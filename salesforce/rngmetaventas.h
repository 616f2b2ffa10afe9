#pragma once
// "Cumplimiento metas de ventas": the targets of a salesperson range over a date range against
// what they sold (REP_METAS_VENTAS), printed as the report "Metaventas" or exported.

#include "reports/rangoinforme.h"

class RangoMetasVentas : public TRangoInforme
{
public:
    QString clase() const override { return QStringLiteral("Tfrngmetaventas"); }
    QString caption() const override { return QStringLiteral("Cumplimiento metas de ventas"); }
    QString nombreArchivo() const override { return QStringLiteral("MetaVentas"); }
    QStringList agrupaciones() const override { return {}; }
    Sentencia sentencia(const EstadoRango &e) const override;
    QString titulo(const EstadoRango &e) const override;
    EleccionInforme informe(const EstadoRango &e) const override;
    QList<QPair<QString, QString>> columnas() const override;
    ControlesRango controles() const override;

    // The salesperson range after its defaults: an empty "to" takes the "from"; both empty give
    // "0" .. "999999".
    static Rango vendedores(const EstadoRango &e);
};
