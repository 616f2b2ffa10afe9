#pragma once
// "Consulta de devolución en ventas": a thin view over TConsDevolucion for the return the opener
// left in Tfdmfact.id_devolucion: the header, the lines read-only with their net price, the
// totals and withholdings, the electronic codes, the registration line and the annulment panel.
// F2 prints (Tfimprdevolucion, writing "Env. sin referencia a FE" first when ticked),
// "F11:Contabilidad" posts or opens the voucher, F12 notes, "Replica Inv" copies it to the stock
// company, "Editar cliente"; F5 the line box, Shift+F6 the article's extra data; a double click
// on the customer shows "Referencia factura"; Esc closes a box or the form.

#include "sales/ui/vistaventa.h"
#include "shell/ui/consultadocumento.h"

#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class DbGrid;
class TConsDevolucion;

class Tfconsdevolucion : public TfconsultaDocumento
{
    Q_OBJECT
public:
    explicit Tfconsdevolucion(QWidget *parent = nullptr);
    ~Tfconsdevolucion() override;

    TConsDevolucion *consulta() const { return m_c.get(); }
    bool abierta() const { return m_abierta; }

    DbGrid *grilla = nullptr;
    QLabel *lAuditoria = nullptr, *lRef = nullptr;
    QCheckBox *CkNoRef = nullptr, *kImptos = nullptr;
    QFrame *pReferencia = nullptr;
    QLineEdit *eNit = nullptr;
    QPushButton *bContabilidad = nullptr;

    void imprimir();
    void replica();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void linea_actual();
    int fila() const;
    Ventanas::CajasLectura m_referencia;
    std::unique_ptr<TConsDevolucion> m_c;
    VistaVenta::Paneles m_paneles;
    bool m_abierta = false;
};
