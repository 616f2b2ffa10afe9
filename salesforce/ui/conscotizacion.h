#pragma once
// "Consulta de cotizaciones": a thin view over TConsCotizacion for the quote the opener left in
// Tfdmfact.id_cotizacion: the header, the lines (editable with option 53), the foot, the
// registration line and the annulment panel. "F2: Grabar" saves (or F2 prints when saving is not
// allowed), F5 the line box, F7 crossings, F9 the article search, F12 notes, Shift+F6 the
// article's extra data, Shift+F8 weight and volume, Shift+F11 the profit; Esc closes a box or,
// asking when there are unsaved changes, the form.

#include "sales/ui/vistaventa.h"
#include "shell/ui/consultadocumento.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class DbGrid;
class ModeloLineas;
class TConsCotizacion;

class Tfconscotizacion : public TfconsultaDocumento
{
    Q_OBJECT
public:
    explicit Tfconscotizacion(QWidget *parent = nullptr);
    ~Tfconscotizacion() override;

    TConsCotizacion *consulta() const { return m_c.get(); }
    bool abierta() const { return m_abierta; }

    DbGrid *grilla = nullptr;
    ModeloLineas *modelo = nullptr;
    QLabel *lAuditoria, *lDestino, *lSuma, *lNeto, *lIva, *lTotal, *lInalc, *lRef;
    QLineEdit *eFecha, *eValidez, *eDtoPorc, *eDtoMonto, *eAdicional, *eExtra, *eRtFtePorc, *eRtFte, *eRtIvaPorc, *eRtIva,
        *eRtIcaPorc, *eRtIca, *eProntoPorc, *eProntoMonto, *eProntoFecha, *eTrm, *eDto1, *eDto2, *eDto3;
    QComboBox *cVendedor, *cPuntoVenta;
    QCheckBox *kImptos;
    QPlainTextEdit *eObs;
    QPushButton *bGrabar = nullptr, *bImprimir = nullptr, *bDescuentos = nullptr;

    void grabar();
    void imprimir();
    void descuentos();
    void buscar_articulo();
    // What the article search left in Tfdm.articulo_seleccionado, taken when the form is active again.
    void activacion();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool asigne_celda(int fila, const QString &campo, const QVariant &valor);
    void pie(QLineEdit *e, const QString &campo);
    void muestre();
    void linea_actual();
    void salir();
    int fila() const;
    std::unique_ptr<TConsCotizacion> m_c;
    VistaVenta::Paneles m_paneles;
    bool m_abierta = false, m_mostrando = false, m_grillaEnfocada = false;
};
