#pragma once
// "Consultar/Modificar artículo": one article with its attributes ready for change; the save
// publishes it (store, related companies, warehouse-management service) and the side windows of
// the article open from here.

#include "catalog/editararti.h"
#include "shell/listas.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class TFEditararti : public QWidget
{
    Q_OBJECT
public:
    explicit TFEditararti(QWidget *parent = nullptr);
    ~TFEditararti() override;

    TEditararti &core() { return m_core; }
    QLineEdit *codigo() const { return m_codigo; }
    QWidget *campo(const QString &nombre) const { return m_campos.value(nombre); }
    QFrame *panel_medicamento() const { return m_panelMedicamento; }
    QFrame *panel_bodegas() const { return m_panelBodegas; }
    QFrame *panel_sucursales() const { return m_panelSucursales; }
    QFrame *panel_url() const { return m_panelUrl; }
    QFrame *panel_especificaciones() const { return m_panelEspec; }
    class QTableWidget *tabla_especificaciones() const { return m_especificaciones; }
    QCheckBox *generar_bono() const { return m_bono; }
    // The article's technical specifications (ARTICULO_ESPEC) as their panel shows them.
    QList<TEditararti::Especificacion> especificaciones() const;
    QLineEdit *busqueda_rapida() const { return m_rapida; }
    class QListWidget *lista_bodegas() const { return m_bodegas; }
    class QListWidget *lista_sucursales() const { return m_sucursales; }
    // The window's values differ from the loaded article.
    bool cambios() const;

public slots:
    bool Grabar();
    void Anterior() { navegue(false); }
    void Siguiente() { navegue(true); }

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void construya();
    bool cargue(const QString &codigo);
    void muestre();
    bool tome();
    // With unsaved changes asks whether to save them; false when the person keeps editing.
    bool resuelva_cambios();
    void navegue(bool siguiente);
    void construya_paneles(class QVBoxLayout *lay);
    void muestre_bodegas();
    void muestre_sucursales();
    void busque_rapido();
    void construya_especificaciones(int fila);
    void agregue_especificacion(const TEditararti::Especificacion &e);
    void muestre_especificaciones();
    // Re-reads a lookup (and the subgroups of the chosen group), keeping the chosen code.
    void llene_lista(const QString &campo);
    void llene_subgrupos();
    // A catalog window of a lookup, after its access check.
    void abra_catalogo(const QString &clase, const QString &modulo, int opcion);
    // A side window of the article, handed the code in Tfdm.articulo_precios.
    void abra_lado(const QString &clase);
    // The article search for "Envase:" and the code it hands back.
    void busque_envase();
    void tome_envase();
    QString texto_de(const QString &campo, const QVariant &v) const;
    void activada();
    void abra(const QString &clase);
    void cierre_ventana();

    TEditararti m_core;
    QLineEdit *m_codigo;
    QLabel *m_auditoria;
    QFrame *m_panelMedicamento, *m_panelBodegas, *m_panelSucursales, *m_panelRapida, *m_panelUrl, *m_panelEspec;
    class QTableWidget *m_especificaciones;
    QCheckBox *m_bono;
    int m_itemEspec = 0;
    QPointer<QWidget> m_busquedaEnvase;
    QHash<QString, std::function<ParesCodigo()>> m_listas; // lookups read from the database
    QSet<QString> m_soloLectura, m_fechas;
    QList<QFrame *> m_paneles; // shown over the main panel
    class QListWidget *m_bodegas, *m_sucursales;
    QComboBox *m_bodega, *m_bodegaCompras;
    class QSpinBox *m_agencia;
    QLineEdit *m_rapida;
    QHash<QString, QWidget *> m_campos;
    QHash<QString, QStringList> m_opciones; // coded choices: the codes in the combo's order
    bool m_cargando = false;
    bool m_cerrando = false;
    bool m_enMarco = false;
    bool m_primera = true;
};
