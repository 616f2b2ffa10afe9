#pragma once
// "Existencias por tercero": the stock of an article held by third parties (sent by remission,
// returned, balance at the cut date) with the article's costs.

#include "shell/ui/ventanaconsulta.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QTabWidget;

class TFExistercero : public VentanaConsulta
{
    Q_OBJECT
public:
    explicit TFExistercero(QWidget *parent = nullptr);
    ~TFExistercero() override;
    ClientDataSet *datos() const { return m_ds.get(); }
    QDateEdit *inicio() const { return m_inicio; }
    QDateEdit *corte() const { return m_corte; }
    QComboBox *unidad() const { return m_unidad; }
    QLabel *costo(const QString &nombre) const { return findChild<QLabel *>(nombre); }

public slots:
    void Consulta();

private:
    void precio_cambiado(QLineEdit *e, const QString &destino);
    QString m_articulo;
    double m_iva = 0, m_consumo = 0;
    std::unique_ptr<ClientDataSet> m_ds;
    DbGrid *m_grilla;
    QComboBox *m_unidad;
    QDateEdit *m_inicio, *m_corte;
    QTabWidget *m_costos;
    QLineEdit *m_precio, *m_precioNiif;
};
