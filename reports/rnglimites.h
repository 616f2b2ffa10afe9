#pragma once
// The twin dialogs "Existencias bajo mínimo" and "Existencias sobre máximo", on the procedures
// EXISTENCIAS_BAJO_MINIMO and EXISTENCIAS_SOBRE_MAXIMO.

#include "reports/rangoinforme.h"

class RangoLimites : public TRangoInforme
{
public:
    // maximos: the above-maximum dialog, else the below-minimum one.
    explicit RangoLimites(bool maximos) : m_maximos(maximos) {}
    QString clase() const override { return m_maximos ? QStringLiteral("Tfrngmaximos") : QStringLiteral("Tfrngminimos"); }
    QString caption() const override
    {
        return m_maximos ? QStringLiteral("Existencias sobre máximo") : QStringLiteral("Existencias bajo mínimo");
    }
    QString nombreArchivo() const override { return m_maximos ? QStringLiteral("maximos") : QStringLiteral("Minimos"); }
    Sentencia sentencia(const EstadoRango &e) const override;
    QString titulo(const EstadoRango &e) const override;
    EleccionInforme informe(const EstadoRango &e) const override;
    QList<QPair<QString, QString>> columnas() const override;
    ControlesRango controles() const override;

private:
    bool m_maximos;
};
