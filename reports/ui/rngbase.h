#pragma once
// The window base of every report range dialog (Tfrng...): the range controls a definition asks
// for, the branch box and its warehouse filter, the article search hand-over, the switches and
// their interplay, the busy panel, F2 / Esc / Enter, the print and export runs, and the close
// after every run. The batch codes set its properties and call imprimir or exportar.

#include "reports/rangoinforme.h"
#include "shell/listas.h"

#include <QDate>
#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class CampoFecha;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QButtonGroup;
class QSpinBox;

class QLabel;
class TEjecucionInforme;

// A report run of a range window: the company, user and folder set, the busy label shown (and
// its later texts) while it runs; false when the database refused it (already reported).
bool ejecute_rango(QWidget *ventana, QLabel *ocupado, TEjecucionInforme &run, EstadoRango &e, bool exportar,
                   int *fin = nullptr);

class TfrngBase : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString archivo_salida MEMBER m_archivo)
    Q_PROPERTY(QString tipo_salida MEMBER m_formato)
    Q_PROPERTY(QDate fecha READ fecha WRITE ponga_fecha)
    Q_PROPERTY(bool detalle_bodega READ detalle_bodega WRITE ponga_detalle_bodega)
    Q_PROPERTY(bool sin_existencia READ sin_existencia WRITE ponga_sin_existencia)
    Q_PROPERTY(bool descontar_reservada READ descontar_reservada WRITE ponga_descontar_reservada)
    Q_PROPERTY(QString bodega_inicial READ bodega_inicial WRITE ponga_bodega_inicial)
    Q_PROPERTY(QString bodega_final READ bodega_final WRITE ponga_bodega_final)
    Q_PROPERTY(QString bodega READ bodega_inicial WRITE ponga_bodega_inicial)
    Q_PROPERTY(QDate fecha_inicial READ fecha_inicial WRITE ponga_fecha_inicial)
    Q_PROPERTY(QDate fecha_final READ fecha_final WRITE ponga_fecha_final)
    Q_PROPERTY(bool detalle_comprobantes READ detalle_comprobantes WRITE ponga_detalle_comprobantes)
    Q_PROPERTY(bool detalle_movimiento READ detalle_bodega WRITE ponga_detalle_bodega)
    Q_PROPERTY(int dias_analisis READ dias_analisis WRITE ponga_dias_analisis)
    Q_PROPERTY(bool clasificar_automatico READ clasificar_automatico WRITE ponga_clasificar_automatico)
public:
    TfrngBase(std::unique_ptr<TRangoInforme> definicion, QWidget *parent);
    ~TfrngBase() override;

    // The controls as the user left them (lookups as text and key).
    EstadoRango estado() const;
    const TRangoInforme &definicion() const { return *m_def; }
    // The chart window of "F5:Gráfico", installed by the window that draws it: the dialog, the rows
    // and the report title.
    static inline std::function<void(QWidget *, const QList<QVariantMap> &, const QString &)> muestre_grafico;

    QDate fecha() const;
    void ponga_fecha(const QDate &d);
    bool detalle_bodega() const;
    void ponga_detalle_bodega(bool si);
    bool sin_existencia() const;
    void ponga_sin_existencia(bool si);
    bool descontar_reservada() const;
    void ponga_descontar_reservada(bool si);
    QString bodega_inicial() const;
    void ponga_bodega_inicial(const QString &b);
    QString bodega_final() const;
    void ponga_bodega_final(const QString &b);
    QDate fecha_inicial() const;
    void ponga_fecha_inicial(const QDate &d);
    QDate fecha_final() const;
    void ponga_fecha_final(const QDate &d);
    bool detalle_comprobantes() const { return marcado(QStringLiteral("CkDetalle")); }
    void ponga_detalle_comprobantes(bool si) { marque(QStringLiteral("CkDetalle"), si); }
    int dias_analisis() const;
    void ponga_dias_analisis(int d);
    bool clasificar_automatico() const { return marcado(QStringLiteral("Ckclasifica")); }
    void ponga_clasificar_automatico(bool si) { marque(QStringLiteral("Ckclasifica"), si); }
    bool marcado(const QString &control) const;
    // Checks or unchecks a switch as a click does (with the interplay).
    void marque(const QString &control, bool si);

public slots:
    // "F2: Imprimir": runs the report to the print options (a batch "PDF": the file).
    void imprimir();
    // "F4:Exportar": the export right, then the run in export mode.
    void exportar();
    // "F5:Gráfico": the run to the chart window.
    void graficar();

protected:
    // Runs before every report: a member hands the definition what only it has.
    virtual void prepare() {}
    TRangoInforme &definicion() { return *m_def; }
    int tipoCosto() const;
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    std::unique_ptr<TRangoInforme> m_def;
    ControlesRango m_controles;
    QString m_archivo, m_formato = QStringLiteral("CSV");
    bool m_buscarDesde = true;
    int m_agencia = 0;
    QString m_bodIniLote, m_bodFinLote;

    QLineEdit *m_desde = nullptr, *m_hasta = nullptr, *m_standIni = nullptr, *m_standFin = nullptr, *m_titulo = nullptr;
    QLineEdit *m_tercIni = nullptr, *m_tercFin = nullptr, *m_prefIni = nullptr, *m_prefFin = nullptr, *m_numIni = nullptr,
              *m_numFin = nullptr;
    CampoFecha *m_fechaIni = nullptr, *m_fechaFin = nullptr, *m_fecha2Ini = nullptr, *m_fecha2Fin = nullptr;
    QSpinBox *m_dias = nullptr;
    bool m_grafico = false;
    QComboBox *m_grpIni = nullptr, *m_grpFin = nullptr, *m_subIni = nullptr, *m_subFin = nullptr, *m_marIni = nullptr,
              *m_marFin = nullptr, *m_fabIni = nullptr, *m_fabFin = nullptr, *m_bodIni = nullptr, *m_bodFin = nullptr;
    QComboBox *m_vendIni = nullptr, *m_vendFin = nullptr;
    QComboBox *m_agenciaBox = nullptr, *m_lista = nullptr, *m_tipoCosto = nullptr;
    CampoFecha *m_fecha = nullptr, *m_venIni = nullptr, *m_venFin = nullptr;
    QLabel *m_ocupado = nullptr;
    QButtonGroup *m_orden = nullptr, *m_agrupa = nullptr, *m_eleccion = nullptr;
    QList<QPair<QString, QCheckBox *>> m_switches;
    QList<QPair<int, QString>> m_sucursales;
    QList<int> m_listas;
    QList<QPair<QString, QComboBox *>> m_nombres; // the definition's name lists

    QCheckBox *interruptor(const QString &nombre) const;
    void construya();
    // Code and name pairs into a box headed by an empty entry, shown "code - name" (or the name).
    void cargue_lookup(QComboBox *c, const ParesCodigo &pares, bool con_codigo = true);
    void cargue_bodegas();
    void cargue_vendedores();
    void cargue_subgrupos();
    void cambio_agencia();
    void al_marcar(const QString &control);
    void busque_articulo(bool desde);
    void busque_tercero(bool desde);
    void ejecute(bool exportar);
    static ValorLookup valor(const QComboBox *c);
    void ponga_lookup(QComboBox *c, const QString &texto);
};
