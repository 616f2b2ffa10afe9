#pragma once
// The two reports of stock held by third parties: "Existencias por tercero" on
// EXISTENCIAS_TERCEROS (remissions less returns per third party over a date range) and
// "Existencias tercero artículo" on EXISTENCIAS_DESDE_HASTA in its mode "T" (per warehouse and
// third party at a cut-off date).

#include "reports/rangoinforme.h"

class RangoTerceros : public TRangoInforme
{
public:
    // porArticulo: the stock at a cut-off per warehouse and third party, else per third party.
    explicit RangoTerceros(bool porArticulo) : m_articulo(porArticulo) {}
    QString clase() const override { return m_articulo ? QStringLiteral("Tfrngexistenciast") : QStringLiteral("Tfrngexistercero"); }
    QString caption() const override
    {
        return m_articulo ? QStringLiteral("Existencias tercero artículo") : QStringLiteral("Existencias por tercero");
    }
    QString nombreArchivo() const override { return m_articulo ? QStringLiteral("Exis.Arti") : QStringLiteral("ExisTercero"); }
    Sentencia sentencia(const EstadoRango &e) const override;
    QString titulo(const EstadoRango &e) const override;
    EleccionInforme informe(const EstadoRango &e) const override;
    QList<QPair<QString, QString>> columnas() const override;
    ControlesRango controles() const override;
    void al_marcar(const QString &control, EstadoSwitches &s) const override;

private:
    bool m_articulo;
};
