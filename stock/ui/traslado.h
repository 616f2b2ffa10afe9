#pragma once
// "Traslados de mercancía": the capture of a warehouse transfer on the capture window base, over
// the transfer's core (TTraslado). The transfer adds the destination warehouse, the delivery
// confirmation, the origin's stock of a range ("S+F7:Trae Exist."), the reversal of a former
// transfer ("S+F9:Reversar"), the article search's multi-row selection and, when only bar codes
// are captured, the scanner's "Código barras:" box (F11 moves between it and the grid).

#include "stock/traslado.h"
#include "stock/ui/capturadocumento.h"

class QGroupBox;

class Tftraslado : public TfcapturaDocumento
{
    Q_OBJECT
public:
    explicit Tftraslado(QWidget *parent = nullptr);

    TTraslado traslado;

    void muestre_reversion();
    void reverse();
    // "S+F7:Trae Exist.": the origin's stock for a range of groups, subgroups and brands.
    void muestre_existencias();
    QGroupBox *caja_existencias() const { return m_existencias; }
    QComboBox *destino() const { return m_destino; }
    QCheckBox *confirmacion() const { return m_confirma; }
    QGroupBox *caja_reversion() const { return m_reversion; }
    QLineEdit *orden() const { return m_orden; }
    QLineEdit *barras() const { return m_barras; }
    // The scanner's box left with a code: its line, the box emptied and focused again.
    void lea_barras();
    // The inventory-order search: one order, or a consolidation of several.
    void busque_ordenes();
    // Leaving "Orden:".
    void orden_digitada();

protected:
    bool abra_documento() override { return traslado.abra(); }
    void agregue_encabezado(QGridLayout *enc) override;
    void agregue_cajas(QVBoxLayout *lay) override;
    void agregue_botones(QHBoxLayout *barra) override;
    void llene_listas() override;
    void refresque_encabezado() override;
    bool tome_entregas() override;
    bool tecla_propia(QKeyEvent *k) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void despues_grabar() override;

private:
    QComboBox *m_destino = nullptr, *m_revPrefijo = nullptr;
    QCheckBox *m_confirma = nullptr;
    QLineEdit *m_revNumero = nullptr, *m_orden = nullptr, *m_barras = nullptr;
    QGroupBox *m_reversion = nullptr, *m_existencias = nullptr;
};
