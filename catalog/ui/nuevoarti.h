#pragma once
// "Nuevo artículo": articles created one after another with their automatic code; the companion
// windows (units, bar codes, prices, additional data, accounts, composition) save the article
// first and it comes back open for change; F2 publishes it and starts the next one.

#include "catalog/nuevoarti.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QListWidget;

class TFNuevoarti : public QWidget
{
    Q_OBJECT
public:
    explicit TFNuevoarti(QWidget *parent = nullptr);
    ~TFNuevoarti() override;

    TNuevoarti &core() { return *m_core; }
    // The field of a column (its line edit, list or check box).
    QWidget *campo(const QString &columna) const { return m_campos.value(columna); }
    QWidget *etiqueta(const QString &columna) const { return m_etiquetas.value(columna); }
    QFrame *panel_sucursal() const { return m_panelSucursal; }
    QFrame *panel_url() const { return m_panelUrl; }
    QListWidget *sucursales() const { return m_sucursales; }
    QCheckBox *generar_bono() const { return m_bono; }

public slots:
    bool Grabar();
    // A companion window: the article saved first, then the window opened on it.
    bool Companero(const QString &clase);
    void Sucursal();
    void GrabarSucursal();
    void Url();
    void Salir();
    // Back to this window: the lists, the reopened article, the container chosen in the search.
    void activada();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void construya();
    void llene(const QString &columna);
    void llene_subgrupos();
    void muestre();
    // The typed value of one field into the article; false when it is refused.
    bool tome(const QString &columna);
    bool tome_todos();
    void busque_envase();

    TNuevoarti *m_core;
    QHash<QString, QWidget *> m_campos, m_etiquetas;
    QHash<QString, QString> m_tipos; // column -> "T" text, "N" number, "E" whole number, "F" date, "C" check, "L" list
    QHash<QString, int> m_largos;
    QFrame *m_panelSucursal = nullptr, *m_panelUrl = nullptr;
    QListWidget *m_sucursales = nullptr;
    QCheckBox *m_bono = nullptr;
    QPointer<QWidget> m_busqueda;
    bool m_mostrando = false;
    bool m_juntando = false;
    bool m_enMarco = false;
};
