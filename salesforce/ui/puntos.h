#pragma once
// Windows of the loyalty points: the rule grids (prizes, article factors, special days, concept
// factors), the customer and salesperson ledgers with their import and reports, and the
// redemptions of both (new, search, consult, print).

#include "parties/ui/catalogos.h"
#include "salesforce/puntos.h"
#include "shell/ui/ventanaconsulta.h"

#include <QDialog>
#include <QHash>
#include <memory>

class CampoFecha;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;

// ---- rule grids ------------------------------------------------------------------------------

class Tfpremios : public VentanaClasificacion
{
    Q_OBJECT
public:
    explicit Tfpremios(QWidget *parent = nullptr);
    // The group picker's choice into the prize being edited (a new row when none is).
    void tome_grupo();
};

class Tfptosarti : public VentanaClasificacion
{
    Q_OBJECT
public:
    explicit Tfptosarti(QWidget *parent = nullptr);
    void busque_articulo();
    // The article search's choice into the factor being edited (a new row when none is).
    void tome_articulo();

protected:
    void keyPressEvent(QKeyEvent *e) override;
};

class Tfptosdiasesp : public VentanaClasificacion
{
    Q_OBJECT
public:
    explicit Tfptosdiasesp(QWidget *parent = nullptr);
};

class Tffactorptosv : public VentanaClasificacion
{
    Q_OBJECT
public:
    explicit Tffactorptosv(QWidget *parent = nullptr);
};

// ---- ledgers ---------------------------------------------------------------------------------

// What the customer and salesperson ledgers share: the period, the grid, the import panel.
class VentanaPuntos : public VentanaConsulta
{
    Q_OBJECT
public:
    VentanaPuntos(Puntos::Quien quien, const QString &clase, const QString &titulo, const QString &codigo, QWidget *parent);
    Puntos::Libro &libro() { return *m_libro; }
    DbGrid *grilla_libro() const { return m_grilla; }
    QWidget *panel_importacion() const { return m_importacion; }
    QLineEdit *archivo() const { return m_archivo; }
    CampoFecha *fecha_importacion() const { return m_fechaImp; }

    void muestre_importacion();
    void importe();
    void Actualizar();

protected:
    void arme_importacion();
    virtual void muestre_saldos() {}

    Puntos::Libro *m_libro;
    CampoFecha *m_desde = nullptr, *m_hasta = nullptr;
    DbGrid *m_grilla = nullptr;
    QWidget *m_importacion = nullptr;
    QLineEdit *m_archivo = nullptr;
    CampoFecha *m_fechaImp = nullptr;
    QProgressBar *m_progreso = nullptr;
};

class Tfptoscliente : public VentanaPuntos
{
    Q_OBJECT
public:
    explicit Tfptoscliente(QWidget *parent = nullptr);
    QWidget *panel_reporte() const { return m_reporte; }
    DbGrid *grilla_reporte() const { return m_grillaReporte; }
    QCheckBox *movimiento() const { return m_mov; }

    void Redimir();
    void abra_regla(int opcion_fac, int opcion_car, const QString &clase);
    void muestre_reporte();
    // "F2: Imprimir" and "F4:Exportar" of the report panel: the rows, the report, the window closes.
    void Imprimir(bool exportar);
    Puntos::RangoClientes rango() const;
    // Test hook: where the report's setup dialog is answered.
    std::function<void(SistemaReporte &)> preparar;
    // Test hook: the export's file name (no dialog when set).
    QString archivo_exportacion_prueba;

protected:
    void muestre_saldos() override;
    void activada() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool acceso(int fac, int car);
    // The report grid's columns over the rows read (titles also before any read).
    void muestre_filas_reporte();
    QLabel *m_acum = nullptr, *m_vencer = nullptr;
    QWidget *m_reporte = nullptr;
    QRadioButton *m_porNit = nullptr, *m_porNombre = nullptr;
    QLineEdit *m_nit1 = nullptr, *m_nit2 = nullptr;
    QLineEdit *m_nitPendiente = nullptr;
    CampoFecha *m_corte = nullptr, *m_corte2 = nullptr;
    QLabel *m_rotCorte = nullptr, *m_rotCorte2 = nullptr;
    QCheckBox *m_mov = nullptr, *m_sinPuntos = nullptr;
    // The report's rows as the panel's grid shows them.
    std::unique_ptr<ClientDataSet> m_filasReporte;
    DbGrid *m_grillaReporte = nullptr;
};

class Tfptosvend : public VentanaPuntos
{
    Q_OBJECT
public:
    explicit Tfptosvend(QWidget *parent = nullptr);
    void Redimir();

protected:
    void muestre_saldos() override;

private:
    QLabel *m_acum = nullptr;
};

// "Puntos vendedor": the salespeople's points report by a range of salespeople and dates.
class Tfrngptosvend : public QWidget
{
    Q_OBJECT
public:
    explicit Tfrngptosvend(QWidget *parent = nullptr);
    QComboBox *desde() const { return m_desde; }
    QComboBox *hasta() const { return m_hasta; }
    void Imprimir(bool exportar);
    Puntos::RangoVendedores rango() const;
    std::function<void(SistemaReporte &)> preparar;
    QString archivo_exportacion_prueba;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    QComboBox *m_desde, *m_hasta;
    CampoFecha *m_f1, *m_f2;
    QCheckBox *m_detalle;
    QLineEdit *m_titulo;
};

// ---- redemptions -----------------------------------------------------------------------------

class VentanaRedencion : public QWidget
{
    Q_OBJECT
public:
    VentanaRedencion(Puntos::Quien quien, QWidget *parent);
    RedencionPuntos *core() const { return m_core.get(); }
    void Grabar();
    void Salir();
    void refresque();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void buscar_cliente();
    void buscar_articulo();

    Puntos::Quien m_quien;
    std::unique_ptr<RedencionPuntos> m_core;
    QLineEdit *m_numero = nullptr, *m_nit = nullptr, *m_puntos = nullptr, *m_premioTexto = nullptr, *m_articulo = nullptr;
    CampoFecha *m_fecha = nullptr;
    QLabel *m_nombre = nullptr, *m_desArticulo = nullptr;
    QComboBox *m_premio = nullptr, *m_vendedor = nullptr;
    QPushButton *m_btnArticulo = nullptr;
    bool m_cerrar = false;
};

class Tfredimirptos : public VentanaRedencion
{
    Q_OBJECT
public:
    explicit Tfredimirptos(QWidget *parent = nullptr) : VentanaRedencion(Puntos::Quien::Cliente, parent) {}
};

class Tfredimirptosv : public VentanaRedencion
{
    Q_OBJECT
public:
    explicit Tfredimirptosv(QWidget *parent = nullptr) : VentanaRedencion(Puntos::Quien::Vendedor, parent) {}
};

class VentanaBusquedaRedencion : public VentanaConsulta
{
    Q_OBJECT
public:
    VentanaBusquedaRedencion(Puntos::Quien quien, QWidget *parent);
    BusquedaRedencion &core() { return *m_core; }
    QLineEdit *texto() const { return m_texto; }
    DbGrid *grilla_redenciones() const { return m_grilla; }
    void Buscar();
    void Modificar();
    void Anular();

protected:
    void activada() override;

private:
    Puntos::Quien m_quien;
    BusquedaRedencion *m_core;
    QLineEdit *m_texto;
    QList<QRadioButton *> m_por;
    QCheckBox *m_cualquier;
    DbGrid *m_grilla;
};

class Tfbuscredencion : public VentanaBusquedaRedencion
{
    Q_OBJECT
public:
    explicit Tfbuscredencion(QWidget *parent = nullptr) : VentanaBusquedaRedencion(Puntos::Quien::Cliente, parent) {}
};

class Tfbuscredencionv : public VentanaBusquedaRedencion
{
    Q_OBJECT
public:
    explicit Tfbuscredencionv(QWidget *parent = nullptr) : VentanaBusquedaRedencion(Puntos::Quien::Vendedor, parent) {}
};

class VentanaConsultaRedencion : public VentanaConsulta
{
    Q_OBJECT
public:
    VentanaConsultaRedencion(Puntos::Quien quien, QWidget *parent);
    void Imprimir();

private:
    Puntos::Quien m_quien;
    qint64 m_id = 0;
};

class Tfconsrediptos : public VentanaConsultaRedencion
{
    Q_OBJECT
public:
    explicit Tfconsrediptos(QWidget *parent = nullptr) : VentanaConsultaRedencion(Puntos::Quien::Cliente, parent) {}
};

class Tfconsrediptosv : public VentanaConsultaRedencion
{
    Q_OBJECT
public:
    explicit Tfconsrediptosv(QWidget *parent = nullptr) : VentanaConsultaRedencion(Puntos::Quien::Vendedor, parent) {}
};

// "Imprimir Redención puntos": F2 prints on the redemption layout and closes; Esc and F4 close.
class VentanaImprRedencion : public QDialog
{
    Q_OBJECT
public:
    VentanaImprRedencion(Puntos::Quien quien, QWidget *parent);
    ~VentanaImprRedencion() override;
    ImprRedencion *impresion() const { return m_impresion.get(); }
    void imprimir();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    std::unique_ptr<ImprRedencion> m_impresion;
};

class Tfimpredencion : public VentanaImprRedencion
{
    Q_OBJECT
public:
    explicit Tfimpredencion(QWidget *parent = nullptr) : VentanaImprRedencion(Puntos::Quien::Cliente, parent) {}
};

class Tfimpredencionv : public VentanaImprRedencion
{
    Q_OBJECT
public:
    explicit Tfimpredencionv(QWidget *parent = nullptr) : VentanaImprRedencion(Puntos::Quien::Vendedor, parent) {}
};
