#pragma once
// The two inventory voucher lists: "Comprobantes cronológicos" by date range on
// REP_COMPROBANTES_INV and "Consecutivo de Comprobantes" by prefix and number range on
// REP_CONSECUTIVOS_INV, each summarised or detailed, over the voucher kinds ticked in the mask.

#include "reports/rangoinforme.h"

class RangoComprobantes : public TRangoInforme
{
public:
    // consecutivo: the list by prefix and number, else the list by date.
    explicit RangoComprobantes(bool consecutivo) : m_consecutivo(consecutivo) {}
    QString clase() const override { return m_consecutivo ? QStringLiteral("Tfrngconsecutivo") : QStringLiteral("Tfrngcronologico"); }
    QString caption() const override
    {
        return m_consecutivo ? QStringLiteral("Consecutivo de Comprobantes") : QStringLiteral("Comprobantes cronológicos");
    }
    QString nombreArchivo() const override { return m_consecutivo ? QStringLiteral("RepConsecut") : QStringLiteral("RepCrono"); }
    QStringList agrupaciones() const override { return {}; }
    Sentencia sentencia(const EstadoRango &e) const override;
    QString titulo(const EstadoRango &e) const override;
    EleccionInforme informe(const EstadoRango &e) const override;
    QList<QPair<QString, QString>> columnas() const override;
    ControlesRango controles() const override;
    bool pdfLote() const override { return !m_consecutivo; }

private:
    bool m_consecutivo;
    // Prefixes and numbers after their defaults: both empty give "0" .. "zz"; one bound alone keeps
    // the other empty.
    static QPair<QString, QString> rango(const QString &desde, const QString &hasta);
};
