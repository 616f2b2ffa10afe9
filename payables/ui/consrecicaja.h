#pragma once
// "Consulta de recibos de caja": one saved cash receipt over TConsRecicaja, read-only. F2 prints,
// F11 posts or opens the voucher, F12 the notes; "Detalle Pago" shows the documents paid,
// "F7:Cruce cuentas" the supplier crosses and "F8:Cruces" where the means of payment went.

#include "payables/consrecicaja.h"
#include "shell/ui/consultadocumento.h"

class DbGrid;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class Tfconsrecicaja : public TfconsultaDocumento
{
    Q_OBJECT
public:
    explicit Tfconsrecicaja(QWidget *parent = nullptr);

    TConsRecicaja &consulta() { return m_core; }
    bool abierta() const { return m_abierta; }
    QLineEdit *caja(const QString &rotulo) const { return m_cajas.caja(rotulo); }
    QGroupBox *panel_documentos() const { return m_panelDocs; }
    QGroupBox *panel_cruces() const { return m_panelCruces; }
    QGroupBox *panel_cruces_pago() const { return m_panelCrucesPago; }
    QPushButton *boton_contabilidad() const { return m_bContabil; }
    QPushButton *boton_detalle() const { return m_bDetalle; }
    QLabel *anulado() const { return m_anulado; }

    void imprimir();
    void contabilizar() { contabilice([this] { return m_core.contabilice(); }, m_bContabil); }
    void abra_notas();
    void muestre_documentos();
    void muestre_cruces();
    void muestre_cruces_pago();
    void salga();

private:
    void cree();
    DbGrid *grilla(ClientDataSet *ds, const QList<ColumnaLinea> &columnas, const QStringList &sumas, const QString &nombre);
    QGroupBox *panel(const QString &titulo, QWidget *contenido, const QString &nombre, const QString &boton);
    // F2 and Esc close an open panel first.
    bool cierre_panel();

    TConsRecicaja m_core;
    bool m_abierta = false;
    QGroupBox *m_panelDocs = nullptr, *m_panelCruces = nullptr, *m_panelCrucesPago = nullptr;
    QPushButton *m_bContabil = nullptr, *m_bDetalle = nullptr;
    QLabel *m_anulado = nullptr, *m_auditoria = nullptr;
    DbGrid *m_gridPago = nullptr;
};
