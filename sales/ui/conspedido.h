#pragma once
// "Consulta de pedidos de clientes": a thin view over TConsPedido for the order the opener left
// in Tfdmfact.id_pedido: the header, the lines read-only, the totals, the registration line, the
// annulment panel and the status line of what took the order over. F2 prints (Tfimprpedido),
// F7 crossings, F12 notes, "F8:Cartera", "F11:WMS", "Editar cliente"; a double click on the
// customer's tax id the invoice-reference box; F5 the line box, Shift+F8 weight and volume,
// Shift+F11 the profit per line, Shift+F6 the article's extra data; Esc closes a box or the form.

#include "sales/ui/vistaventa.h"
#include "shell/ui/consultadocumento.h"

#include <QWidget>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class DbGrid;
class TConsPedido;

class Tfconspedido : public TfconsultaDocumento
{
    Q_OBJECT
public:
    explicit Tfconspedido(QWidget *parent = nullptr);
    ~Tfconspedido() override;

    TConsPedido *consulta() const { return m_c.get(); }
    bool abierta() const { return m_abierta; }

    DbGrid *grilla = nullptr;
    QLabel *lAuditoria = nullptr, *lEstado = nullptr, *lSuma = nullptr, *lNeto = nullptr, *lIva = nullptr, *lTotal = nullptr,
           *lDescuento = nullptr, *lRef = nullptr, *lArticulo = nullptr;
    QFrame *pReferencia = nullptr;
    QLineEdit *eNit = nullptr, *eCotizacion = nullptr;
    // The annulment, line, weight and profit boxes.
    const VistaVenta::Paneles &paneles() const { return m_paneles; }

    void imprimir();
    void cartera();
    void wms();
    // The code the article search left in Tfdm.articulo_seleccionado becomes a new line.
    void activacion();

protected:
    void showEvent(QShowEvent *e) override;
    bool event(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void muestre();
    void linea_actual();
    int fila() const;
    // The boxes of the invoice-reference panel.
    Ventanas::CajasLectura m_referencia;
    std::unique_ptr<TConsPedido> m_c;
    VistaVenta::Paneles m_paneles;
    bool m_abierta = false;
};
