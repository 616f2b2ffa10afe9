#pragma once
// "Precios artículo": the article's price in every price list with its percentages, the costs and
// price limits above, the review against the suggested prices, and the price history of a list.

#include "catalog/preciosart.h"

#include <QHash>
#include <QWidget>

class DbGrid;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class Tfpreciosart : public QWidget
{
    Q_OBJECT
public:
    explicit Tfpreciosart(QWidget *parent = nullptr);
    ~Tfpreciosart() override;

    TPreciosart &core() { return *m_core; }
    DbGrid *grilla() const { return m_grilla; }
    DbGrid *grilla_revision() const { return m_grillaRevision; }
    QFrame *panel_revision() const { return m_panelRevision; }
    // Header boxes: "minimo", "minimo_imp", "maximo", "maximo_imp", "descuento", the costs.
    QLineEdit *caja(const QString &nombre) const { return m_cajas.value(nombre); }
    QCheckBox *negociacion() const { return m_negociacion; }
    QPushButton *boton_grabar() const { return m_grabar; }

public slots:
    bool Grabar();
    void Revisar();
    void Aceptar();
    void Cancelar();
    void Variacion();
    void CopiarTodas();
    void Salir();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void muestre_cabecera();
    void tome_cabecera(const QString &nombre);
    void fila_actual();

    TPreciosart *m_core;
    DbGrid *m_grilla, *m_grillaRevision;
    QFrame *m_panelRevision;
    QHash<QString, QLineEdit *> m_cajas;
    QCheckBox *m_negociacion;
    QPushButton *m_grabar;
    QLabel *m_iva;
    int m_columna = 0;
};
