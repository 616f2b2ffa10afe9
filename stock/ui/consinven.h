#pragma once
// "Consulta de Inventario": the stock of every article at a cut date with one column per
// warehouse of the chosen range, its unit cost and total cost; from the selected article it opens
// the movement (F6), the batches of the selected warehouse (F7) and their movement, the
// reservations (F8), the orders (F9), the suppliers (F4), the cost history (F11) and the extra
// data (Shift+F6).

#include "catalog/ui/ventanaconsulta.h"
#include "stock/consinven.h"

#include <memory>

class ClientDataSet;
class DbGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;

class Tfconsinven : public TfConsultaArticulo
{
    Q_OBJECT
public:
    explicit Tfconsinven(QWidget *parent = nullptr);
    ~Tfconsinven() override;

    QDateEdit *corte() const { return m_corte; }
    QComboBox *bodega_desde() const { return m_desde; }
    QComboBox *bodega_hasta() const { return m_hasta; }
    QComboBox *agencia() const { return m_agencia; }
    QCheckBox *niif() const { return m_niif; }
    DbGrid *grilla() const { return m_grilla; }
    DbGrid *grilla_lotes() const { return m_grillaLotes; }
    QFrame *panel_lotes() const { return m_panelLotes; }
    ClientDataSet &resultado() const { return *m_resultado; }
    const TConsultaInventario &consulta() const { return m_consulta; }

    void Calcula();
    void Lotes();
    void MovimientoLote();

private:
    void llene_bodegas();
    void elija_agencia(int indice);
    QString articulo() const;
    void movimiento(bool mes_completo);
    void abra_articulo(const QString &ventana, bool con_corte);
    void cierre_lotes();

    TConsultaInventario m_consulta;
    std::unique_ptr<ClientDataSet> m_resultado, m_lotes;
    QDateEdit *m_corte;
    QComboBox *m_desde, *m_hasta, *m_agencia;
    QCheckBox *m_niif, *m_filtros;
    QLabel *m_calculando;
    DbGrid *m_grilla, *m_grillaLotes;
    QFrame *m_panelLotes;
    QString m_bodegaLotes;
};
