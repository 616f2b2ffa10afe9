#pragma once
// "Entradas de mercancía": the capture of a stock entry on the capture window base, over the
// entry's core (TEntrada) and its line loaders. The entry adds the inventory order with its
// search, "Sugerir costo promedio", the exit-copy box and the negative-stock load.

#include "stock/cargaentrada.h"
#include "stock/entrada.h"
#include "stock/ui/capturadocumento.h"

class QGroupBox;

class Tfentrada : public TfcapturaDocumento
{
    Q_OBJECT
public:
    explicit Tfentrada(QWidget *parent = nullptr);

    TEntrada entrada;
    TCargaEntrada carga{entrada};

    void trae_salida();
    void copie_salida();
    void negativos();
    void busque_ordenes();
    // Leaving "Orden:".
    void orden_digitada();
    QGroupBox *caja_salida() const { return m_salida; }

protected:
    bool abra_documento() override { return entrada.abra(); }
    void agregue_encabezado(QGridLayout *enc) override;
    void agregue_cajas(QVBoxLayout *lay) override;
    void agregue_botones(QHBoxLayout *barra) override;
    void aplique_configuracion() override;
    void llene_listas() override;
    void refresque_encabezado() override;
    bool tome_entregas() override;
    void despues_entregas() override { orden_digitada(); }
    bool tecla_propia(QKeyEvent *k) override;
    void despues_grabar() override;
    bool doble_clic(QWidget *w) override;

private:
    QLineEdit *m_orden = nullptr, *m_salNumero = nullptr;
    QCheckBox *m_promedio = nullptr;
    QComboBox *m_salPrefijo = nullptr;
    QGroupBox *m_salida = nullptr;
};
