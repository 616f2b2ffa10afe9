#pragma once
// The dialogs "Disponibilidad del inventario" and "Rotación de inventario", both on the procedure
// REP_DISPONIBILIDAD.

#include "reports/rangoinforme.h"

// One row as the calculated money column sees it.
struct FilaDisponibilidad
{
    double exist = 0, sugerido = 0, costo = 0, costopro = 0;
    double vrinven = 0; // calculated
};

class RangoDisponibilidad : public TRangoInforme
{
public:
    // rotacion: the rotation dialog, else the availability one.
    explicit RangoDisponibilidad(bool rotacion) : m_rotacion(rotacion) {}
    QString clase() const override { return m_rotacion ? QStringLiteral("Tfrngrotacion") : QStringLiteral("Tfrngdisponibilidad"); }
    QString caption() const override
    {
        return m_rotacion ? QStringLiteral("Rotación de inventario") : QStringLiteral("Disponibilidad del inventario");
    }
    QString nombreArchivo() const override { return m_rotacion ? QStringLiteral("Inventario") : QStringLiteral("Disponibilidad"); }
    Sentencia sentencia(const EstadoRango &e) const override;
    QString titulo(const EstadoRango &e) const override;
    EleccionInforme informe(const EstadoRango &e) const override;
    QList<QPair<QString, QString>> columnas() const override;
    ControlesRango controles() const override;
    void al_marcar(const QString &control, EstadoSwitches &s) const override;
    QStringList calculadas() const override { return {QStringLiteral("Vrinven")}; }
    void calcule_fila(FilaInforme &f, const EstadoRango &e, FbConnection &conn) const override;
    QStringList ocultasLote(const QString &formato) const override
    {
        return !m_rotacion && formato == QLatin1String("XLSX") ? sinCostos() : QStringList();
    }
    // The columns a batch .xlsx export of the availability report leaves out (costs and prices).
    static QStringList sinCostos();
    // Vrinven (four decimals, half to even); with the tax switch the costs carry the article's VAT
    // percentage (ivaPorc < 0: the article has no rate and keeps its costs).
    void calcule(FilaDisponibilidad &f, const EstadoRango &e, double ivaPorc) const;

private:
    bool m_rotacion;
    Rango bodegas(const EstadoRango &e) const;
};
