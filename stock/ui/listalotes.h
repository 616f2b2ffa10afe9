#pragma once
// "Lotes": the batches of an article in a warehouse with their balances and expiry dates, read
// again each time the window becomes active. Enter or F2 hands the selected batch back in
// Tfdm::lote_elegido and closes; Esc closes leaving no batch.

#include "catalog/ui/ventanaconsulta.h"

#include <memory>

class ClientDataSet;
class DbGrid;

class Tflistalotes : public TfConsultaArticulo
{
    Q_OBJECT
public:
    explicit Tflistalotes(QWidget *parent = nullptr);
    ~Tflistalotes() override;

    DbGrid *grilla() const { return m_grilla; }
    void lea();
    void Selecciona();
    void Salir();

protected:
    void activada() override { lea(); }

private:
    QString m_articulo, m_bodega;
    std::unique_ptr<ClientDataSet> m_ds;
    DbGrid *m_grilla;
};
