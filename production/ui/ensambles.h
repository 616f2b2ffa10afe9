#pragma once
// "Ensamble de productos": the capture of an assembly on the capture window base, over the
// assembly's core (TEnsamble). The header adds the product, its unit, quantity, batch and expiry,
// operator, machine and shift, the weight, the remnant ("Material sobrante") and the components'
// warehouse; the components are the line grid. Shift+F3 proposes the current component's serials.

#include "production/ensamble.h"
#include "stock/ui/capturadocumento.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

class Tfensambles : public TfcapturaDocumento
{
    Q_OBJECT
public:
    explicit Tfensambles(QWidget *parent = nullptr);

    TEnsamble ensamble;

    QLineEdit *producto() const { return m_producto; }
    QLineEdit *cantidad() const { return m_cantidad; }
    QComboBox *unidad() const { return m_unidad; }
    QLineEdit *sobrante() const { return m_retal; }
    QLineEdit *cantidad_sobrante() const { return m_cantRetal; }
    QLabel *peso() const { return m_peso; }

protected:
    bool abra_documento() override;
    void agregue_encabezado(QGridLayout *enc) override;
    void aplique_configuracion() override;
    void llene_listas() override;
    void refresque_encabezado() override;
    bool tome_entregas() override;
    bool tecla_propia(QKeyEvent *k) override;
    void despues_grabar() override;
    bool doble_clic(QWidget *w) override;

private:
    void producto_digitado();
    void cantidad_digitada();
    void muestre_seriales_producto();
    void busque_articulo(bool sobrante);
    QLineEdit *m_producto = nullptr, *m_descProducto = nullptr, *m_cantidad = nullptr, *m_lote = nullptr,
              *m_retal = nullptr, *m_cantRetal = nullptr;
    QLabel *m_descRetal = nullptr, *m_peso = nullptr;
    CampoFecha *m_vence = nullptr;
    QComboBox *m_unidad = nullptr, *m_operario = nullptr, *m_maquina = nullptr, *m_turno = nullptr,
              *m_bodRetal = nullptr, *m_bodComp = nullptr;
    QGroupBox *m_cajaRetal = nullptr;
};
