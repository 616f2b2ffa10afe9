#pragma once
// "Ajuste de existencias": the capture of a stock adjustment or physical count on the capture
// window base, over the adjustment's core (TAjuste). The adjustment adds "Ajuste sin confirmar",
// the count zone and pass ("Conteo:"), the previous stock and adjustment columns and the range of
// articles to bring ("S+F7:Trae Art.", by click only).

#include "stock/ajuste.h"
#include "stock/ui/capturadocumento.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

class Tfajustes : public TfcapturaDocumento
{
    Q_OBJECT
public:
    explicit Tfajustes(QWidget *parent = nullptr);

    TAjuste ajuste;

    QCheckBox *sin_confirmar() const { return m_sinConfirmar; }
    QLineEdit *zona() const { return m_zona; }
    QLabel *rotulo_zona() const { return m_rotuloZona; }
    QComboBox *pasada() const { return m_pasada; }
    QGroupBox *caja_rango_articulos() const { return m_rango; }
    void muestre_rango();

protected:
    bool abra_documento() override { return ajuste.abra(); }
    void agregue_encabezado(QGridLayout *enc) override;
    void agregue_cajas(QVBoxLayout *lay) override;
    void agregue_botones(QHBoxLayout *barra) override;
    void aplique_configuracion() override;
    void refresque_encabezado() override;
    bool tome_entregas() override;
    bool tecla_propia(QKeyEvent *k) override;

private:
    void abra_busqueda();
    QCheckBox *m_sinConfirmar = nullptr;
    QLineEdit *m_zona = nullptr;
    QLabel *m_rotuloZona = nullptr;
    QComboBox *m_pasada = nullptr;
    QGroupBox *m_rango = nullptr;
    QString m_bodegaMostrada; // the header warehouse shown, before a change
};
