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

// "Min y Max": the shortages and surpluses per warehouse of the groups of the box "Rango de
// grupos" (both empty: every group; otherwise the two codes as chosen, an empty one matching
// none), on EXISTENCIAS_MINYMAX, drawn as the cross table "minymax".
class RangoMinymax : public TRangoInforme
{
public:
    QString clase() const override { return QStringLiteral("Tfminymax"); }
    QString caption() const override { return QStringLiteral("Rango de grupos"); }
    QString nombreArchivo() const override { return QStringLiteral("minymax"); }
    Sentencia sentencia(const EstadoRango &e) const override;
    QString titulo(const EstadoRango &e) const override;
    EleccionInforme informe(const EstadoRango &e) const override;
    QList<QPair<QString, QString>> columnas() const override;
    ControlesRango controles() const override;
    // The group range: "0" to "zz" when neither box has a group, else the two codes.
    static Rango grupos(const EstadoRango &e);
    // The groups the boxes offer: code and name.
    static QList<QPair<QString, QString>> lista_grupos();
};
