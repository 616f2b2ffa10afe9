#pragma once
// "Ventas por cliente": the customers who bought one article in a date range; a row opens the
// detail of that customer's sales.

#include "shell/ui/ventanaconsulta.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

class QDateEdit;

class Tfartxcli : public VentanaConsulta
{
    Q_OBJECT
public:
    explicit Tfartxcli(QWidget *parent = nullptr);
    ~Tfartxcli() override;
    ClientDataSet *datos() const { return m_ds.get(); }
    DbGrid *grilla() const { return m_grilla; }
    QDateEdit *desde() const { return m_desde; }
    QDateEdit *hasta() const { return m_hasta; }

public slots:
    void Actualizar();
    void Detalle();

private:
    QString m_articulo;
    std::unique_ptr<ClientDataSet> m_ds;
    DbGrid *m_grilla;
    QDateEdit *m_desde, *m_hasta;
};
