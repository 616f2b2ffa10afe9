#pragma once
// The movement reports of a range of articles over a date range: "Movimiento por artículo" on
// REP_MOVIMIENTO_X_ARTICULO (per warehouse: opening, entries, exits, closing; with every movement,
// per lot or only what sold out) and "Kardex por artículo" on REP_KARDEX_ARTICULO (quantities and
// costs, with every movement, on the local or the NIIF cost).

#include "reports/rangoinforme.h"

class RangoMovimiento : public TRangoInforme
{
public:
    // kardex: the kardex, else the movement per article.
    explicit RangoMovimiento(bool kardex) : m_kardex(kardex) {}
    QString clase() const override { return m_kardex ? QStringLiteral("Tfrngkardexarti") : QStringLiteral("Tfrngcomprarti"); }
    QString caption() const override { return m_kardex ? QStringLiteral("Kardex por artículo") : QStringLiteral("Movimiento por artículo"); }
    QString nombreArchivo() const override { return m_kardex ? QStringLiteral("Kardex.Arti") : QStringLiteral("Movi.Arti"); }
    Sentencia sentencia(const EstadoRango &e) const override;
    QString titulo(const EstadoRango &e) const override;
    EleccionInforme informe(const EstadoRango &e) const override;
    QList<QPair<QString, QString>> columnas() const override;
    ControlesRango controles() const override;
    void al_marcar(const QString &control, EstadoSwitches &s) const override;
    QStringList calculadas() const override { return m_kardex ? QStringList{QStringLiteral("Dif")} : QStringList(); }
    void calcule_fila(FilaInforme &f, const EstadoRango &e, FbConnection &conn) const override;

    // The movement's mode: "B" movement detail, "L" lots, "A" sold out, else "N".
    static QString modo(const EstadoRango &e);

private:
    bool m_kardex;
};
