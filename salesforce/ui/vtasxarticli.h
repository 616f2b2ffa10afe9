#pragma once
// "Ventas por artículo": what one customer bought and returned per article in a date range; a
// row opens the detail of its lines, and in picker mode "Seleccionar" hands the article back.

#include "shell/ui/ventanaconsulta.h"

#include <memory>

class CampoFecha;
class QCheckBox;
class QComboBox;

class Tfvtasxarticli : public VentanaConsulta
{
    Q_OBJECT
public:
    explicit Tfvtasxarticli(QWidget *parent = nullptr);
    ~Tfvtasxarticli() override;
    ClientDataSet *datos() const { return m_ds.get(); }
    DbGrid *grilla_ventas() const { return m_grilla; }
    CampoFecha *desde() const { return m_desde; }
    CampoFecha *hasta() const { return m_hasta; }
    QComboBox *agencias() const { return m_agencias; }
    QString nit() const { return m_nit; }
    int sucursal() const;

public slots:
    void Actualizar();
    void Detalle();
    void Seleccionar();

protected:
    void activada() override;

private:
    QString m_nit;
    std::unique_ptr<ClientDataSet> m_ds;
    DbGrid *m_grilla = nullptr;
    CampoFecha *m_desde = nullptr, *m_hasta = nullptr;
    QComboBox *m_agencias = nullptr;
    QCheckBox *m_filtros = nullptr;
};
