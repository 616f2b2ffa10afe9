#pragma once
// "Movimiento por artículo": every ledger row of one article between two dates with the running
// stock and, on request, the kardex costs; a row opens its document's consult window.

#include "shell/ui/ventanaconsulta.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

class QCheckBox;
class QDateEdit;

class Tfmovarti : public VentanaConsulta
{
    Q_OBJECT
public:
    explicit Tfmovarti(QWidget *parent = nullptr);
    ~Tfmovarti() override;

    ClientDataSet *datos() const { return m_ds.get(); }
    DbGrid *grilla() const { return m_grilla; }
    QDateEdit *desde() const { return m_desde; }
    QDateEdit *hasta() const { return m_hasta; }
    QCheckBox *kardex() const { return m_kardex; }
    QCheckBox *niif() const { return m_niif; }
    QString articulo() const { return m_articulo; }

public slots:
    void Calcula();
    void Consultar();

private:
    void columnas_kardex();
    QString m_articulo;
    std::unique_ptr<ClientDataSet> m_ds;
    DbGrid *m_grilla;
    QDateEdit *m_desde, *m_hasta;
    QCheckBox *m_kardex, *m_niif;
};
