#pragma once
// "Histórico costos": the changes of an article's last cost with the document of each, as a
// table or a line chart; a row opens its document.

#include "shell/ui/ventanaconsulta.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

class QCheckBox;
class QDateEdit;
class TablaGrafico;

class Tfhistcostos : public VentanaConsulta
{
    Q_OBJECT
public:
    explicit Tfhistcostos(QWidget *parent = nullptr);
    ~Tfhistcostos() override;

    ClientDataSet *datos() const { return m_ds.get(); }
    TablaGrafico *vista() const { return m_vista; }
    QDateEdit *desde() const { return m_desde; }
    QCheckBox *moneda() const { return m_moneda; }

public slots:
    void Actualizar();
    void Consultar();
    void Historico();

private:
    QString m_articulo;
    std::unique_ptr<ClientDataSet> m_ds;
    TablaGrafico *m_vista;
    QDateEdit *m_desde;
    QCheckBox *m_moneda;
};
