#pragma once
// The production order window on the capture window base, over the order's core (TProduccion):
// the product, quantity, unit, machine, lot, expiry, weight and priority of the header, the
// component lines and the routing box ("Montaje"). The capture (Tfproduccion) records new
// orders; the view (Tfedtproduccion) edits a saved one within its limits, posts it and lists
// its production documents.

#include "production/produccion.h"
#include "stock/ui/capturadocumento.h"

#include <memory>

class DataSetModel;
class DbGrid;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfordenProduccion : public TfcapturaDocumento
{
    Q_OBJECT
public:
    enum class Modo { Captura, Vista };
    TfordenProduccion(Modo modo, QWidget *parent);
    ~TfordenProduccion() override;

    TProduccion &produccion() { return *m_prod; }
    QLineEdit *producto() const { return m_producto; }
    QLineEdit *cantidad() const { return m_cantidad; }
    QComboBox *unidad() const { return m_unidad; }
    QComboBox *maquina() const { return m_maquina; }
    QGroupBox *caja_montaje() const { return m_montaje; }
    QLabel *auditoria() const { return m_auditoria; }
    QLabel *anulado() const { return m_anulado; }
    void muestre_montaje();
    // "F11:Contabilidad" of the view.
    void contabilidad();
    // "F8:Documentos" of the view.
    void documentos();

protected:
    bool abra_documento() override;
    void agregue_encabezado(QGridLayout *enc) override;
    void agregue_cajas(QVBoxLayout *lay) override;
    void agregue_botones(QHBoxLayout *barra) override;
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
    void refresque_montaje();
    Modo m_modo;
    std::unique_ptr<TProduccion> m_prod;
    std::unique_ptr<class TVistaDocumento> m_vista;
    QLineEdit *m_producto = nullptr, *m_descProducto = nullptr, *m_cantidad = nullptr, *m_lote = nullptr,
              *m_peso = nullptr;
    CampoFecha *m_vence = nullptr;
    QComboBox *m_unidad = nullptr, *m_maquina = nullptr, *m_prioridad = nullptr;
    QGroupBox *m_montaje = nullptr;
    DbGrid *m_gridMontaje = nullptr;
    DataSetModel *m_modMontaje = nullptr;
    QLabel *m_auditoria = nullptr, *m_anulado = nullptr;
    bool m_buscaProducto = false;
    bool m_productoNuevo = false; // the view brought a new product in: its unit and lot may be typed
};
