#pragma once
// "Consulta de Precios": the prices of one article in every price list for a unit, read-only.

#include "shell/ui/ventanaconsulta.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

class QComboBox;

class Tfconsprecios : public VentanaConsulta
{
    Q_OBJECT
public:
    explicit Tfconsprecios(QWidget *parent = nullptr);
    ~Tfconsprecios() override;
    ClientDataSet *datos() const { return m_ds.get(); }
    DbGrid *grilla() const { return m_grilla; }
    QComboBox *unidad() const { return m_unidad; }
    // The total a row shows: rounded by the company's rounding digit.
    static double total_mostrado(double total, int digito);

public slots:
    void Actualizar();

protected:
    void activada() override { Actualizar(); }

private:
    QString m_articulo;
    int m_digito = 0;
    std::unique_ptr<ClientDataSet> m_ds;
    DbGrid *m_grilla;
    QComboBox *m_unidad;
    QLabel *m_factor, *m_minimo;
};
