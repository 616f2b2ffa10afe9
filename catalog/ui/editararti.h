#pragma once
// "Consultar/Modificar artículo": one article with its attributes ready for change; the save
// publishes it (store, related companies, warehouse-management service) and the side windows of
// the article open from here.

#include "catalog/editararti.h"

#include <QHash>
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
    void activada();
    void abra(const QString &clase);
    void cierre_ventana();

    TEditararti m_core;
    QLineEdit *m_codigo;
    QLabel *m_auditoria;
    QFrame *m_panelMedicamento, *m_panelBodegas, *m_panelSucursales, *m_panelRapida;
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
