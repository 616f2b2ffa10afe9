#pragma once
// "Comprobantes contables" (Tfmovimien, typing vouchers one after another) and the voucher
// editor (Tfedtmovimien, the one door to a stored voucher): one window over the voucher's header
// and its two books of lines ("Dec. 2649" and "NIIF"), each book a grid with its names, balances,
// totals and difference under it.

#include "accounting/edtmovimien.h"
#include "platform/dbgrid.h"

#include <QWidget>

class ModeloLineas;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;

class VentanaMovimien : public QWidget
{
    Q_OBJECT
public:
    VentanaMovimien(bool editor, QWidget *parent);
    ~VentanaMovimien() override;

    Tmovimien *base() const { return m_core; }
    QTableView *grilla(bool niif) const { return niif ? m_gridNiif : m_gridLocal; }
    QTabWidget *paginas() const { return m_tabs; }
    QComboBox *tipo() const { return m_tipo; }
    QComboBox *prefijo() const { return m_prefijo; }
    QLineEdit *numero() const { return m_numero; }
    QSpinBox *dia() const { return m_dia; }
    QLineEdit *concepto() const { return m_concepto; }
    QPushButton *boton_grabar() const { return m_grabar; }
    QString totales(bool niif) const;
    bool pagina_niif() const;

    void sugiera_db_cr();
    void plantilla();
    void nueva_linea();
    void cancelar();
    // Grid commands: clipboard rows become lines of the grid (the pending local line is posted or
    // dropped first); the selected cells are cleared; the current line is deleted after asking.
    void pegue(bool niif, const QString &texto);
    void borre_celdas(bool niif);
    void elimine_linea(bool niif);
    QGroupBox *panel_articulo() const { return m_panelArt; }
    QGroupBox *panel_cartera() const { return m_panelCart; }
    // Re-reads the header boxes and both grids from the voucher record.
    void muestre();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void changeEvent(QEvent *e) override;
    bool event(QEvent *e) override;
    virtual bool grabe() = 0;
    virtual bool cambio_pagina(bool hacia_niif) = 0;
    virtual void tome_plantilla(const QString &id) = 0;
    // The book's grid refuses edits (locked or generated voucher).
    virtual bool libro_cerrado(bool niif) const { Q_UNUSED(niif); return false; }
    // Builds the boxes over the derived window's rules (constructed after this base).
    void monte(Tmovimien *core);
    void tome_entregas();
    void refresque();
    void pase_encabezado();
    DbGrid *cree_grilla(ModeloLineas *m, bool niif);
    void fila_cambiada(bool niif, const QModelIndex &actual, const QModelIndex &anterior);
    // The article/asset or receivables panel the account just left asks for (none: both hidden).
    void muestre_panel(bool niif);
    void cree_paneles();
    // The current line of the page showing in edit (a new line when it has no account).
    bool edite_linea(bool niif);
    void abra_lista_articulos();
    void abra_selector(const QString &clase);
    void ponga_cartera(const QString &campo, const QVariant &valor);

    Tmovimien *m_core = nullptr;
    const bool m_editor;
    QComboBox *m_tipo, *m_prefijo;
    QLineEdit *m_numero, *m_ano, *m_mes, *m_concepto, *m_referencia, *m_tercero, *m_nomTercero, *m_monto, *m_mandante,
        *m_nomMandante;
    QSpinBox *m_dia;
    QPlainTextEdit *m_obs;
    QCheckBox *m_descontable, *m_repniif;
    QLabel *m_info, *m_audLocal, *m_audNiif, *m_lTercero, *m_lMandante;
    QCheckBox *m_filtro;
    QTabWidget *m_tabs;
    DbGrid *m_gridLocal = nullptr, *m_gridNiif = nullptr;
    QGroupBox *m_panelArt = nullptr, *m_panelCart = nullptr;
    QLineEdit *m_artCodigo, *m_artDesc, *m_cartNumero, *m_cartAplica;
    QComboBox *m_cartTipo, *m_cartTipoApl;
    QDateEdit *m_cartVence;
    bool m_panelNiif = false;
    ModeloLineas *m_modLocal, *m_modNiif;
    QLabel *m_pie[2];
    QPushButton *m_grabar;
    QWidget *m_periodo;
    bool m_focoGrilla = false;
    bool m_mostrando = false;
    bool m_cerrado = false;
    int m_pagina = 0;
};

class Tfmovimien : public VentanaMovimien
{
    Q_OBJECT
public:
    explicit Tfmovimien(QWidget *parent = nullptr);
    Tmovimien core;
    bool grabar() { return grabe(); }
    void periodo_anterior();
    void periodo_siguiente();

protected:
    bool grabe() override;
    bool cambio_pagina(bool hacia_niif) override;
    void tome_plantilla(const QString &id) override;
    void keyPressEvent(QKeyEvent *e) override;
};

class Tfedtmovimien : public VentanaMovimien
{
    Q_OBJECT
public:
    explicit Tfedtmovimien(QWidget *parent = nullptr);
    Tedtmovimien core;
    bool abierta = false;
    bool grabar() { return grabe(); }
    void borrar();
    void replicar();

protected:
    bool grabe() override;
    bool cambio_pagina(bool hacia_niif) override;
    void tome_plantilla(const QString &id) override;
    bool libro_cerrado(bool niif) const override;

private:
    void aplique_bloqueo();
};
