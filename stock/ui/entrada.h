#pragma once
// "Entradas de mercancía": the capture window of a stock entry, a view over the entry's capture
// (TEntrada) and its line loaders: header, line grid with footers and navigator, the boxes of
// exit copy, serials and line observations, and the window's keys.

#include "stock/cargaentrada.h"
#include "stock/entrada.h"

#include <QWidget>
#include <functional>
#include <memory>

class DbGrid;
class QCheckBox;
class QComboBox;
class CampoFecha;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class ModeloLineasDocumento;
class ModeloSerialesDocumento;
class PieLineas;

class Tfentrada : public QWidget
{
    Q_OBJECT
public:
    explicit Tfentrada(QWidget *parent = nullptr);
    ~Tfentrada() override;

    TEntrada entrada;
    TCargaEntrada carga{entrada};
    // The save; replaced by tests. True when the entry was written and the next one is ready.
    std::function<bool(TCapturaDocumento &, TLineasDocumento &)> grabe;
    // No prefix: the window closes while it is being created.
    bool cerrando() const { return m_cerrando; }

    // Actions of the keys and buttons.
    bool grabar();
    void salir();
    void activacion();
    void muestre_observaciones();
    void muestre_seriales();
    void trae_salida();
    void copie_salida();
    void negativos();
    void busque_ordenes();
    // Leaving "Orden:".
    void orden_digitada();

    // Widgets the tests reach.
    DbGrid *grilla() const { return m_grid; }
    DbGrid *grilla_seriales() const { return m_gridSeriales; }
    QGroupBox *caja_seriales() const { return m_seriales; }
    QGroupBox *caja_salida() const { return m_salida; }
    QGroupBox *caja_observaciones() const { return m_observaciones; }
    QLabel *panel_estado() const { return m_estado; }
    QLineEdit *numero() const { return m_numero; }
    CampoFecha *fecha() const { return m_fecha; }
    QString texto_pie(const QString &campo) const;
    // Column of a line field in the grid (-1 when not shown).
    int columna(const QString &campo) const;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void changeEvent(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void construya();
    void aplique_configuracion();
    void llene_listas();
    void refresque_encabezado();
    void refresque();
    void linea_actual_cambio();
    bool tecla(QKeyEvent *k);
    void enter_como_tab();
    void abra(const QString &clase);
    void fila_cambiada(int fila);
    void nueva_linea();
    // Popup and keys of the grids: paste the clipboard's cells, clear the selected ones.
    void pegue_lineas(const QString &texto);
    void borre_lineas();
    void pegue_seriales(const QString &texto);
    void borre_seriales();

    QComboBox *m_prefijo, *m_concepto, *m_bodega, *m_salPrefijo;
    QLineEdit *m_numero, *m_referencia, *m_nomTercero, *m_nit, *m_orden, *m_descripcion, *m_salNumero;
    CampoFecha *m_fecha;
    QCheckBox *m_imptos, *m_promedio;
    DbGrid *m_grid;
    ModeloLineasDocumento *m_modelo;
    PieLineas *m_pie;
    QPlainTextEdit *m_obs, *m_obsLinea;
    QLabel *m_nomBodega, *m_ref, *m_ultCompra, *m_estado;
    QGroupBox *m_salida, *m_seriales, *m_observaciones;
    DbGrid *m_gridSeriales;
    ModeloSerialesDocumento *m_modSeriales;
    bool m_cerrando = false;
    bool m_refrescando = false;
    bool m_grillaEnfocada = false;
    bool m_cerrado = false;
    int m_itemSeriales = 0;
};
