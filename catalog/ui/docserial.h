#pragma once
// The documents through which a serial or a batch moved: "Documentos serial" for one serial
// chosen in the stock window, "Busqueda documentos lote/serial" for a typed serial or batch of
// an article chosen in the article search (a row opens its document).

#include "shell/ui/ventanaconsulta.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

class QLineEdit;

class Tfdocserial : public VentanaConsulta
{
    Q_OBJECT
public:
    explicit Tfdocserial(QWidget *parent = nullptr);
    ~Tfdocserial() override;
    ClientDataSet *datos() const { return m_ds.get(); }

public slots:
    void Actualizar();

protected:
    void activada() override { Actualizar(); }

private:
    QString m_articulo, m_serial;
    std::unique_ptr<ClientDataSet> m_ds;
    DbGrid *m_grilla;
};

class Tfbuscdocserial : public VentanaConsulta
{
    Q_OBJECT
public:
    explicit Tfbuscdocserial(QWidget *parent = nullptr);
    ~Tfbuscdocserial() override;
    ClientDataSet *datos() const { return m_ds.get(); }
    DbGrid *grilla() const { return m_grilla; }
    QLineEdit *texto() const { return m_texto; }
    QLabel *etiqueta() const { return m_etiqueta; }

public slots:
    void Buscar();
    void Consultar();

private:
    QString control() const;
    QString m_articulo;
    std::unique_ptr<ClientDataSet> m_ds;
    DbGrid *m_grilla;
    QLineEdit *m_texto;
    QLabel *m_etiqueta;
};

namespace DocumentosSerial {
// Grid columns and captions of both windows.
void columnas(DbGrid *grilla, ClientDataSet *ds);
}
