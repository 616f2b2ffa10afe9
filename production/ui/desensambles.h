#pragma once
// "Desensamble de productos": the capture of a dismantling on the capture window base, over the
// dismantling's core (TDesensamble). The header adds the product, its unit, quantity and batch;
// the components are the line grid, proposed from the bill of materials.

#include "production/desensamble.h"
#include "stock/ui/capturadocumento.h"

class QComboBox;
class QLineEdit;

class Tfdesensambles : public TfcapturaDocumento
{
    Q_OBJECT
public:
    explicit Tfdesensambles(QWidget *parent = nullptr);

    TDesensamble desensamble;

    QLineEdit *producto() const { return m_producto; }
    QLineEdit *cantidad() const { return m_cantidad; }
    QComboBox *unidad() const { return m_unidad; }

protected:
    bool abra_documento() override;
    void agregue_encabezado(QGridLayout *enc) override;
    void aplique_configuracion() override;
    void refresque_encabezado() override;
    bool tome_entregas() override;
    bool tecla_propia(QKeyEvent *k) override;
    void despues_grabar() override;
    bool doble_clic(QWidget *w) override;

private:
    void producto_digitado();
    void cantidad_digitada();
    QLineEdit *m_producto = nullptr, *m_descProducto = nullptr, *m_cantidad = nullptr, *m_lote = nullptr;
    QComboBox *m_unidad = nullptr;
};
