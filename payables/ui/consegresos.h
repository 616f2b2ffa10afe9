#pragma once
// "Consulta de egresos": one saved disbursement over TConsEgresos, read-only but for its
// accounting lines, which can be typed over and are checked but never stored. F2 prints, F4 and
// F5 show the cash and bank payments, F11 posts or opens the voucher, F12 the notes; "Detalle
// Pago", "F6:Cruce cuentas" and "Almera" are buttons only.

#include "payables/consegresos.h"
#include "shell/ui/consultadocumento.h"
#include "shell/ui/ventanas.h"

#include <QHash>
#include <QWidget>

class DbGrid;
class ModeloLineas;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class Tfconsegresos : public TfconsultaDocumento
{
    Q_OBJECT
public:
    explicit Tfconsegresos(QWidget *parent = nullptr);
    ~Tfconsegresos() override;

    TConsEgresos &consulta() { return m_core; }
    bool abierta() const { return m_abierta; }
    QLineEdit *caja(const QString &rotulo) const { return m_cajas.caja(rotulo); }
    DbGrid *grilla_contable() const { return m_gridCont; }
    QGroupBox *panel_documentos() const { return m_panelDocs; }
    QGroupBox *panel_caja() const { return m_panelCaja; }
    QGroupBox *panel_banco() const { return m_panelBanco; }
    QGroupBox *panel_cruces() const { return m_panelCruces; }
    QPushButton *boton_contabilidad() const { return m_bContabil; }
    QPushButton *boton_detalle() const { return m_bDetalle; }
    QPushButton *boton_almera() const { return m_bAlmera; }
    QLabel *anulado() const { return m_anulado; }

    void imprimir();
    void contabilizar() { contabilice([this] { return m_core.contabilice(); }, m_bContabil); }
    void abra_notas();
    void muestre_documentos();
    void muestre_caja();
    void muestre_banco();
    void muestre_cruces();
    void almera();

protected:
    void changeEvent(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void cree();
    QGroupBox *panel(const QString &titulo, QWidget *contenido, const QString &nombre);
    DbGrid *grilla(ClientDataSet *ds, const QList<ColumnaLinea> &columnas, const QStringList &sumas, const QString &nombre);
    void abra_elector(int columna);
    bool cierre_panel();

    TConsEgresos m_core;
    bool m_abierta = false;
    DbGrid *m_gridCont = nullptr, *m_gridDocs = nullptr, *m_gridCaja = nullptr, *m_gridCruces = nullptr;
    ModeloLineas *m_modCont = nullptr;
    QGroupBox *m_panelDocs = nullptr, *m_panelCaja = nullptr, *m_panelBanco = nullptr, *m_panelCruces = nullptr;
    QLabel *m_anulado = nullptr, *m_auditoria = nullptr;
    QPushButton *m_bContabil = nullptr, *m_bDetalle = nullptr, *m_bAlmera = nullptr;
};
