#pragma once
// "Salidas de materia prima adicionales" and "Devolución materiales de producción": the issue and
// the return of a production order's materials, one capture window over TProduccionMaterial with
// the order's panel and the supervisor. The class names Tfproduccionsal and Tfproducciondev open
// it for a new document, or the document's view when TfdmInv.abrir_documento is set.

#include "production/produccionmaterial.h"
#include "stock/ui/capturadocumento.h"

class QComboBox;
class QLineEdit;

// The order a production document belongs to, read-only above its lines.
class PanelOrden : public QWidget
{
public:
    explicit PanelOrden(QWidget *parent = nullptr);
    void muestre(const OrdenDocumento &o);

private:
    QLineEdit *m_numero, *m_nit, *m_cliente, *m_producto, *m_descripcion, *m_cantidad, *m_unidad;
};

class Tfproduccionsal : public TfcapturaDocumento
{
    Q_OBJECT
public:
    explicit Tfproduccionsal(TProduccionMaterial::Clase clase, QWidget *parent = nullptr);

    TProduccionMaterial material;
    QComboBox *supervisor() const { return m_supervisor; }

protected:
    bool abra_documento() override;
    void agregue_encabezado(QGridLayout *enc) override;
    void aplique_configuracion() override;
    void refresque_encabezado() override;
    bool tome_entregas() override;
    bool tecla_propia(QKeyEvent *k) override;
    void despues_grabar() override;

private:
    void llene_supervisores();
    QComboBox *m_supervisor = nullptr;
    PanelOrden *m_panel = nullptr;
};
