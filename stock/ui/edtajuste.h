#pragma once
// "Ajuste de existencias" of a saved adjustment: the capture window base over the adjustment's
// view core (TVistaAjuste), its header read-only. An unconfirmed adjustment changes its lines and
// is confirmed with "Sólo imprimir sin ajustar" and F2; a confirmed one prints ("F2: Imprime");
// "F11:Contabilidad" posts it or opens its voucher.

#include "stock/ajuste.h"
#include "stock/ui/capturadocumento.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class Tfedtajuste : public TfcapturaDocumento
{
    Q_OBJECT
public:
    explicit Tfedtajuste(QWidget *parent = nullptr);

    TVistaAjuste vista;

    QCheckBox *sin_confirmar() const { return m_sinConfirmar; }
    QLabel *auditoria() const { return m_auditoria; }
    QLabel *anulado() const { return m_anulado; }
    QPushButton *boton_grabar() const { return m_f2; }
    void Contabilidad();

protected:
    bool abra_documento() override;
    void agregue_encabezado(QGridLayout *enc) override;
    void agregue_botones(QHBoxLayout *barra) override;
    void aplique_configuracion() override;
    void refresque_encabezado() override;
    bool tecla_propia(QKeyEvent *k) override;
    void despues_grabar() override;

private:
    QCheckBox *m_sinConfirmar = nullptr;
    QLabel *m_rotuloZona = nullptr, *m_auditoria = nullptr, *m_anulado = nullptr;
    QLineEdit *m_zona = nullptr, *m_pasada = nullptr;
    QPushButton *m_f2 = nullptr;
};
