#pragma once
// The shortage lists: the inventory orders with what their entries or transfers still miss
// (rep_faltantes_ordenes), and the sales orders pending for production (rep_faltantes_prod).

#include "reports/rangoinforme.h"

class RangoFaltantes : public TRangoInforme
{
public:
    QString clase() const override { return QStringLiteral("Tfrngfaltantes"); }
    QString caption() const override { return QStringLiteral("Faltantes ordenes de inventario"); }
    QString nombreArchivo() const override { return QStringLiteral("Faltantes"); }
    // The origin documents of "Documento de origen".
    QStringList agrupaciones() const override { return {QStringLiteral("Entradas"), QStringLiteral("Traslados")}; }
    Sentencia sentencia(const EstadoRango &e) const override;
    QString titulo(const EstadoRango &e) const override;
    EleccionInforme informe(const EstadoRango &e) const override;
    QList<QPair<QString, QString>> columnas() const override;
    ControlesRango controles() const override;
};

class RangoFaltaPed : public TRangoInforme
{
public:
    QString clase() const override { return QStringLiteral("Tfrngfaltaped"); }
    QString caption() const override { return QString::fromUtf8("Pedidos pendientes producción"); }
    QString nombreArchivo() const override { return QStringLiteral("FaltantesProd"); }
    QStringList agrupaciones() const override { return {}; }
    Sentencia sentencia(const EstadoRango &e) const override;
    QString titulo(const EstadoRango &e) const override;
    EleccionInforme informe(const EstadoRango &e) const override;
    QList<QPair<QString, QString>> columnas() const override;
    ControlesRango controles() const override;
};
