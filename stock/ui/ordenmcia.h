#pragma once
// "Ordenes de mercancia": the capture of an inventory order on the capture window base, over the
// order's core (TOrdenMcia). The order adds the destination warehouse, the arrival date, the
// database suggestion (F7), the suggested order window ("F7:Sugerido") and hides its amounts from
// users without option 83.

#include "stock/ordenmcia.h"
#include "stock/ui/capturadocumento.h"

class Tfordenmcia : public TfcapturaDocumento
{
    Q_OBJECT
public:
    explicit Tfordenmcia(QWidget *parent = nullptr);

    TOrdenMcia orden;

    QComboBox *destino() const { return m_destino; }
    CampoFecha *llegada() const { return m_llegada; }
    // F7: the database suggestion for the third party, the source warehouse and the date.
    void sugerido_bd();
    // "F7:Sugerido": the suggested order window for the destination warehouse.
    void sugerido();

protected:
    bool abra_documento() override { return orden.abra(); }
    void agregue_encabezado(QGridLayout *enc) override;
    void agregue_botones(QHBoxLayout *barra) override;
    void aplique_configuracion() override;
    void llene_listas() override;
    void refresque_encabezado() override;
    bool tome_entregas() override;
    bool tecla_propia(QKeyEvent *k) override;
    void despues_grabar() override;

private:
    QComboBox *m_destino = nullptr;
    CampoFecha *m_llegada = nullptr;
};
