#pragma once
// "Existencias": the stock of one article per warehouse at a date and in a unit, with a second
// company's stock, the costs with taxes, batches and serials of a warehouse, stands, and the
// quantities to buy handed to the open purchase window.

#include "shell/ui/ventanaconsulta.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QFrame;
class QLineEdit;
class QTabWidget;

class TFExistencias : public VentanaConsulta
{
    Q_OBJECT
public:
    explicit TFExistencias(QWidget *parent = nullptr);
    ~TFExistencias() override;

    ClientDataSet *datos() const { return m_ds.get(); }
    DbGrid *grilla() const { return m_grilla; }
    QComboBox *unidad() const { return m_unidad; }
    QDateEdit *fecha() const { return m_fecha; }
    QTabWidget *costos() const { return m_costos; }
    QLabel *costo(const QString &nombre) const;
    QLineEdit *precio() const { return m_precio; }
    QLineEdit *precio_niif() const { return m_precioNiif; }
    QFrame *panel_stand() const { return m_panelStand; }
    QFrame *panel_lotes() const { return m_panelLotes; }
    QFrame *panel_seriales() const { return m_panelSeriales; }
    bool cerrada() const { return m_cerrando; }

public slots:
    void Consulta();
    void Copiar();
    void Stands();
    void GrabeStand();
    void LoteSerie();
    void Movimiento();
    void ModVence();
    void GrabeVence();
    void Sincronizar();

private:
    QString bodega_actual() const;
    void costos_articulo();
    void precio_cambiado(bool niif);
    void lotes();
    void seriales();

    QString m_articulo, m_bodega, m_base;
    double m_iva = 0, m_consumo = 0;
    bool m_consumoEnCosto = false;
    std::unique_ptr<ClientDataSet> m_ds, m_lotes, m_seriales;
    DbGrid *m_grilla, *m_grillaLotes, *m_grillaSeriales;
    QComboBox *m_unidad;
    QDateEdit *m_fecha;
    QTabWidget *m_costos;
    QLineEdit *m_precio, *m_precioNiif;
    QFrame *m_panelStand, *m_panelLotes, *m_panelSeriales;
    QLineEdit *m_stand;
    QDoubleSpinBox *m_max, *m_min;
    QCheckBox *m_sinExistencia;
    QFrame *m_panelVence, *m_panelSinc;
    QDateEdit *m_vence;
    QList<QLineEdit *> m_rangos; // article, group, subgroup and brand: from, to
};
