#pragma once
// "Consulta de remisiones a clientes": a thin view over TConsRemision for the remission the
// opener left in Tfdmfact.id_remision: the header, the lines read-only with their lot expiry, the
// totals, the registration line and the annulment panel. F2 prints (Tfimprremision), F7
// crossings, F8 stock, F9 article search, "F11:Contabilidad" posts or opens the voucher, "Replica
// Inv" copies it to the stock company, F12 notes, "Editar cliente"; F5 the line box, Shift+F8
// weight and volume, Shift+F11 the profit per line, Shift+F6 the article's extra data; Esc closes
// a box or the form.

#include "sales/ui/vistaventa.h"
#include "shell/ui/consultadocumento.h"

#include <memory>

class QFrame;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class DbGrid;
class TConsRemision;

class Tfconsremision : public TfconsultaDocumento
{
    Q_OBJECT
public:
    explicit Tfconsremision(QWidget *parent = nullptr);
    ~Tfconsremision() override;

    TConsRemision *consulta() const { return m_c.get(); }
    bool abierta() const { return m_abierta; }

    DbGrid *grilla = nullptr;
    QLabel *lAuditoria = nullptr, *lRef = nullptr, *lVence = nullptr;
    QCheckBox *kFlete = nullptr, *kImptos = nullptr;
    QFrame *pReferencia = nullptr;
    QLineEdit *eNit = nullptr;
    QPushButton *bReplica = nullptr;

    void imprimir();
    void replica();
    void existencias(bool con_bodega);
    void busque_articulo();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void linea_actual();
    int fila() const;
    Ventanas::CajasLectura m_referencia;
    std::unique_ptr<TConsRemision> m_c;
    VistaVenta::Paneles m_paneles;
    bool m_abierta = false;
};
