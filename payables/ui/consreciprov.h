#pragma once
// "Consulta Recibos provisionales": one saved provisional receipt over TConsReciprov, read-only.
// F2 prints, "F11:Contabilidad" posts or opens the voucher, "Detalle Pago" shows the collector
// and the documents paid in a panel whose own F2 and Esc hide it; Esc closes.

#include "payables/consreciprov.h"
#include "shell/ui/consultadocumento.h"

class DbGrid;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class Tfconsreciprov : public TfconsultaDocumento
{
    Q_OBJECT
public:
    explicit Tfconsreciprov(QWidget *parent = nullptr);

    TConsReciprov &consulta() { return m_core; }
    QGroupBox *panel_pago() const { return m_panel; }
    QPushButton *boton_contabilidad() const { return m_bContabil; }
    QPushButton *boton_detalle() const { return m_bDetalle; }
    QLabel *anulado() const { return m_anulado; }
    QLabel *auditoria() const { return m_auditoria; }

    void imprimir();
    void contabilizar() { contabilice([this] { return m_core.contabilice(); }, m_bContabil); }
    void muestre_pago();
    void salga();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void cree();
    // F2 and Esc act on the panel while the focus is inside it: they hide it.
    bool cierre_panel();

    TConsReciprov m_core;
    QGroupBox *m_panel = nullptr;
    QPushButton *m_bContabil = nullptr, *m_bDetalle = nullptr;
    QLabel *m_anulado = nullptr, *m_auditoria = nullptr;
    DbGrid *m_gridPago = nullptr, *m_gridDocs = nullptr;
};
