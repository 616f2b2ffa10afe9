#pragma once
// "Comprobantes por artículo": the vouchers of one chosen kind per article in a period on
// REP_COMPROBANTES_ARTICULO, or the stock adjustments on rep_ajustes_articulo, in detail or
// consolidated, by prefix, articles, groups, sub-groups, brands, manufacturers and branch.

#include "reports/rangoinforme.h"

class RangoCompArti : public TRangoInforme
{
public:
    QString clase() const override { return QStringLiteral("Tfrngcomproxart"); }
    QString caption() const override { return QString::fromUtf8("Comprobantes por artículo"); }
    QString nombreArchivo() const override { return QStringLiteral("CompArti"); }
    Sentencia sentencia(const EstadoRango &e) const override;
    QString titulo(const EstadoRango &e) const override;
    EleccionInforme informe(const EstadoRango &e) const override;
    QList<QPair<QString, QString>> columnas() const override;
    QList<QPair<QString, QString>> columnasDe(const EstadoRango &e) const override;
    ControlesRango controles() const override;

    // The kinds of " Comprobantes ", in order, and the voucher type each sends (0: the adjustments).
    static QStringList clases();
    static int tipo(int eleccion);
    static bool ajustes(const EstadoRango &e) { return tipo(e.eleccion) == 0; }
};
