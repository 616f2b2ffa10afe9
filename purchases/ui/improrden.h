#pragma once
// "Imprimir orden compra": prints the purchase order whose id the opener left in
// Tfdmcmp.id_orden, for a range of warehouses or one page set per warehouse, mails its PDF to
// the supplier ("F12:Email") and exports its print rows ("F5: Exportar"). Every command ends the
// window, except an e-mail stopped for a missing account or address.

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class ImprOrden;

class Tfimprorden : public QDialog
{
    Q_OBJECT
public:
    explicit Tfimprorden(QWidget *parent = nullptr);
    ~Tfimprorden() override;

    QComboBox *cbDesde, *cbHasta;
    QCheckBox *chPorBodega;
    QLabel *lTexto;
    QPushButton *bSalir, *bEmail, *bImprimir, *bExportar;

    ImprOrden *impresion() const { return m_impresion.get(); }
    void imprimir();
    void email();
    void exportar();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void tome_rango();
    void termine();
    std::unique_ptr<ImprOrden> m_impresion;
};
