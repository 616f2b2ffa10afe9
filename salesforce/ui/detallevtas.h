#pragma once
// "Detalle ventas por artículo": the invoice and return lines of one article for one customer in
// a date range; F4 opens the line's sales invoice or sales return.

#include "shell/ui/ventanaconsulta.h"

#include <memory>

class CampoFecha;

class Tfdetallevtas : public VentanaConsulta
{
    Q_OBJECT
public:
    explicit Tfdetallevtas(QWidget *parent = nullptr);
    ~Tfdetallevtas() override;
    ClientDataSet *datos() const { return m_ds.get(); }
    DbGrid *grilla_detalle() const { return m_grilla; }
    CampoFecha *desde() const { return m_desde; }
    CampoFecha *hasta() const { return m_hasta; }
    QString articulo() const { return m_articulo; }
    QString nit() const { return m_nit; }

public slots:
    void Actualizar();
    // The window of the current line's document (empty: none was opened).
    QString Consultar();

private:
    QString m_articulo, m_nit;
    std::unique_ptr<ClientDataSet> m_ds;
    DbGrid *m_grilla = nullptr;
    CampoFecha *m_desde = nullptr, *m_hasta = nullptr;
};
