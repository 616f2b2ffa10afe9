#pragma once
// The asset record: "Nuevo Activo" (Tfnvoactivo) and "Consultar Activo" (Tfedtactivo), one form
// in two modes over TActivoFijo: the record's fields, the "Dec. 2349" and "NIIF" tabs with their
// account fields (each remembers itself for the chart's pick), the book values and the split
// panel "Centros por activo" of the change mode.

#include <QHash>
#include <QWidget>

class DbGrid;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTextEdit;
class TActivoFijo;

class VentanaActivo : public QWidget
{
    Q_OBJECT
public:
    VentanaActivo(bool edicion, QWidget *parent);
    TActivoFijo &activo() { return *m_activo; }
    QLineEdit *campo(const QString &nombre) const { return m_campos.value(nombre); }
    void Grabar();  // F2
    void Centros(); // F5 (change mode)
    // The account field whose chart was opened last on each tab; the chart's pick lands there.
    QString recordado(bool niif) const { return niif ? m_recordadoNiif : m_recordadoLocal; }

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool event(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void muestre();
    void muestre_subgrupos();
    void abra_cuentas(bool niif);
    // The picks of the group form and the charts, when the form is active again or the picker
    // has closed.
    void tome_elecciones();
    bool m_edicion;
    TActivoFijo *m_activo;
    QHash<QString, QLineEdit *> m_campos;
    QHash<QString, QString> m_titulos; // each box's caption, for the messages of what it refuses
    QComboBox *m_grupo, *m_subgrupo;
    QCheckBox *m_dep, *m_estado, *m_unidades;
    QTextEdit *m_obs;
    QTabWidget *m_tabs;
    QWidget *m_panelCentros = nullptr;
    DbGrid *m_centros = nullptr;
    QString m_recordadoLocal, m_recordadoNiif;
};

class Tfnvoactivo : public VentanaActivo
{
    Q_OBJECT
public:
    explicit Tfnvoactivo(QWidget *parent = nullptr) : VentanaActivo(false, parent) {}
};

class Tfedtactivo : public VentanaActivo
{
    Q_OBJECT
public:
    explicit Tfedtactivo(QWidget *parent = nullptr) : VentanaActivo(true, parent) {}
};
