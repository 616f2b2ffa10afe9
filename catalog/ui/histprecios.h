#pragma once
// "Histórico precios": the recorded price changes of an article in one price list from a date
// on, as a table or as a line chart of the price in thousands.

#include "catalog/ui/ventanaconsulta.h"

#include <memory>

class QCheckBox;
class QDateEdit;
class TablaGrafico;

class Tfhistprecios : public TfConsultaArticulo
{
    Q_OBJECT
public:
    explicit Tfhistprecios(QWidget *parent = nullptr);
    ~Tfhistprecios() override;

    ClientDataSet *datos() const { return m_ds.get(); }
    TablaGrafico *vista() const { return m_vista; }
    QDateEdit *desde() const { return m_desde; }

public slots:
    void Actualizar();
    void Historico();

protected:
    void activada() override;

private:
    QString m_articulo;
    int m_lista = 0;
    std::unique_ptr<ClientDataSet> m_ds;
    TablaGrafico *m_vista;
    QDateEdit *m_desde;
};
