#pragma once
// The fixed-asset windows: the asset list "Activos fijos" (also the asset picker), the voucher
// block panel, the depreciation run "Cálculo depreciación" with its units stage, the disposal
// "Baja de activo" and the new value "Nuevo valor activo". Rules are in accounting/activos.*.

#include "accounting/activos.h"
#include "accounting/bloquecomprobante.h"
#include "shell/ui/listabusqueda.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;

class Tfactivos : public VentanaListaBusqueda
{
    Q_OBJECT
public:
    explicit Tfactivos(QWidget *parent = nullptr);
    // The picker: opened modally with its forms' buttons hidden; the chosen code (empty: none).
    static QString elija(QWidget *desde);
};

// "Tipo:", prefix, "Número:", year, month and "Día:" over one voucher block.
class PanelComprobante : public QWidget
{
    Q_OBJECT
public:
    PanelComprobante(BloqueComprobante::Variante v, QWidget *parent);
    BloqueComprobante bloque;
    // The date of the typed day, composed again (as before posting).
    QString fecha();
    void salga_prefijo();
    void entre(); // on creation and each activation: "Día:" to 1 when empty, the first type when none
    QComboBox *tipo, *prefijo;
    QLineEdit *numero, *dia;

private:
    void muestre_prefijos();
};

class ClientDataSet;
class DbGrid;
class QCheckBox;

// "Depreciaciones": the runs and disposals, new run, the voucher of one, deletion.
class Tfbuscdep : public QWidget
{
    Q_OBJECT
public:
    explicit Tfbuscdep(QWidget *parent = nullptr);
    DbGrid *grilla() const { return m_grilla; }
    void Buscar(const QString &orden = {});
    void Eliminar();  // F3
    void Modificar(); // F4: the run's voucher
    void Nuevo();     // F5

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool event(QEvent *e) override;

private:
    QVariant actual(const char *campo) const;
    ClientDataSet *m_ds;
    DbGrid *m_grilla;
    QLineEdit *m_concepto, *m_fecha;
    QString m_orden;
};

// "Movimiento por activo": the vouchers that touched one asset, in either book.
class Tfmovactivo : public QWidget
{
    Q_OBJECT
public:
    explicit Tfmovactivo(QWidget *parent = nullptr);
    DbGrid *grilla() const { return m_grilla; }
    void Lea();
    void Consultar(); // F8, Enter, double click

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool event(QEvent *e) override;

private:
    QString m_activo;
    ClientDataSet *m_ds;
    DbGrid *m_grilla;
    QCheckBox *m_niif;
};

class Tfcalculadep : public QWidget
{
    Q_OBJECT
public:
    explicit Tfcalculadep(QWidget *parent = nullptr);
    void Grabar();    // F2 (in the units stage: Continuar)
    void Continuar();
    bool en_unidades() const;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool event(QEvent *e) override;

private:
    bool guarde();
    void muestre_unidades(const QList<UnidadesActivo> &unidades);
    void agregue_unidad();
    void renumere_unidades();
    CorridaDepreciacion m_corrida;
    PanelComprobante *m_bloque;
    QLineEdit *m_concepto, *m_referencia;
    QRadioButton *m_local, *m_niif, *m_ambas;
    QWidget *m_cabecera, *m_unidades;
    QTableWidget *m_tabla;
};

class Tfbajaactivo : public QWidget
{
    Q_OBJECT
public:
    explicit Tfbajaactivo(QWidget *parent = nullptr);
    void Grabar();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool event(QEvent *e) override;

private:
    CorridaDepreciacion m_baja;
    PanelComprobante *m_bloque;
    QLineEdit *m_concepto, *m_referencia;
};

class Tfvalactivo : public QWidget
{
    Q_OBJECT
public:
    explicit Tfvalactivo(QWidget *parent = nullptr);
    void Grabar();
    ValorActivo valor;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool event(QEvent *e) override;

private:
    void recalcule();
    PanelComprobante *m_bloque;
    QLineEdit *m_vruso, *m_csuso, *m_prventa, *m_csventa, *m_diferencia, *m_concepto;
    QLabel *m_valor, *m_uso, *m_razonable, *m_recuperable;
};
