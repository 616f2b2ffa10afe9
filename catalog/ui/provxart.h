/*
 * Declares two windows on VentanaConsulta, one listing rows and one that also edits them. Each
 * window owns its ClientDataSet through a unique_ptr and hands it out as a raw pointer, so what
 * datos() returns is valid only while the window lives. The second window also holds a TArtxprov
 * by value and exposes its parts through accessors, while its public slots drive the work.
 */
#pragma once
// "Proveedores por artículo" (the suppliers of one article with their costs, read-only) and
// "Artículos por proveedor" (the catalogue of one supplier: change, removal, cost import, cost
// scales with their history, e-mail of the stock report).

#include "catalog/artxprov.h"
#include "shell/ui/ventanaconsulta.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

class QDateEdit;
class QDoubleSpinBox;
class QFrame;
class QLineEdit;
class QProgressBar;
class QSortFilterProxyModel;
class TablaGrafico;

class Tfprovxart : public VentanaConsulta
{
    Q_OBJECT
public:
    explicit Tfprovxart(QWidget *parent = nullptr);
    // Defined out of line because destroying the unique_ptr needs the complete ClientDataSet type
    // at that point.
    ~Tfprovxart() override;
    ClientDataSet *datos() const { return m_ds.get(); }

private:
    std::unique_ptr<ClientDataSet> m_ds;
    DbGrid *m_grilla;
    QLabel *m_proveedor;
};

class TFartxprov : public VentanaConsulta
{
    Q_OBJECT
public:
    explicit TFartxprov(QWidget *parent = nullptr);
    ~TFartxprov() override;
    TArtxprov &core() { return m_core; }
    ClientDataSet *datos() const { return m_ds.get(); }
    DbGrid *grilla() const { return m_grilla; }
    // Dereferences m_escalas without a null check, so the pointer has to be set before the first
    // call.
    TEscalasCosto &escalas() { return *m_escalas; }
    QFrame *panel_cambio() const { return m_panelCambio; }
    QFrame *panel_importacion() const { return m_panelImporta; }
    QLineEdit *archivo() const { return m_archivo; }
    QLineEdit *ref() const { return m_ref; }
    QLineEdit *costo_unitario() const { return m_costo; }

public slots:
    void Recargue();
    void Cambiar();
    void GrabeCambio();
    void Eliminar();
    void Importar();
    void Importe();
    void Escalas();
    void GrabeEscalas();
    void SalgaEscalas();
    void Email();

private:
    QString articulo_actual() const;
    void recargue_escalas();
    void refresque_escalas(int fila = -1);
    void escala_a_cursor();
    void escala_nueva();
    void linea_nueva();
    void muestre_lineas();
    // Keeps the handle of one connection, which is what QObject::disconnect needs to drop exactly
    // that one later.
    QMetaObject::Connection m_conexionLineas;
    TArtxprov m_core;
    // Members are destroyed before QWidget deletes its child widgets, so these data sets are gone
    // before any child of the window.
    std::unique_ptr<ClientDataSet> m_ds, m_historia;
    TEscalasCosto *m_escalas;
    QSortFilterProxyModel *m_filtroLineas;
    DbGrid *m_grilla, *m_grillaEscalas, *m_grillaLineas;
    QFrame *m_panelCambio, *m_panelImporta, *m_panelEscalas, *m_panelHistoria;
    QLabel *m_articuloCambio, *m_articuloEscala;
    QLineEdit *m_ref, *m_costo, *m_descripcion, *m_archivo;
    QDateEdit *m_fechaCambio, *m_fechaImporta, *m_hDesde, *m_hHasta;
    QProgressBar *m_progreso;
    QDoubleSpinBox *m_hCantidad;
    QLineEdit *m_hMoneda;
    TablaGrafico *m_vistaHistoria;
};
