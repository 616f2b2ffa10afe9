#pragma once
// The three dialogs of stock in a special state at a cut-off date: "Reservas por artículo",
// "Mercancía en tránsito" and "Ordenes por artículo", on RESERVAS_ARTICULO,
// MERCANCIA_EN_TRANSITO and ORDENES_ARTICULO. Each procedure takes only the date and the detail
// switch; every range is applied in the WHERE clause.

#include "reports/rangoinforme.h"

class RangoCompromisos : public TRangoInforme
{
public:
    enum Clase { Reservas, Transito, Ordenes };
    explicit RangoCompromisos(Clase c) : m_clase(c) {}
    QString clase() const override;
    QString caption() const override;
    QString nombreArchivo() const override;
    Sentencia sentencia(const EstadoRango &e) const override;
    QString titulo(const EstadoRango &e) const override;
    EleccionInforme informe(const EstadoRango &e) const override;
    QList<QPair<QString, QString>> columnas() const override;
    ControlesRango controles() const override;

private:
    Clase m_clase;
};
