#pragma once
// The editors of one TERCEROS row, shared by "Nuevo tercero" and "Modificar tercero": each editor
// writes its field through EdicionTercero (so the reactions run) and shows what the row holds.

#include <QHash>
#include <QWidget>

class EdicionTercero;
class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class FormaTercero : public QWidget
{
    Q_OBJECT
public:
    FormaTercero(int modo, QWidget *parent);
    ~FormaTercero() override;

    EdicionTercero &core() { return *m_core; }
    // The editor of a field (QLineEdit, QComboBox, QCheckBox or QPlainTextEdit).
    QWidget *editor(const QString &campo) const { return m_editores.value(campo); }
    QLineEdit *linea(const QString &campo) const;
    QFrame *panel_contable() const { return m_contable; }
    QFrame *panel_sagrilaft() const { return m_sagrilaft; }

    void Grabar();
    void Cancelar();
    void muestre_contable();
    void muestre_sagrilaft();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    // Buttons of the window, on the bottom panel.
    QHBoxLayout *fila_botones() const { return m_fila; }
    virtual void tras_grabar() {}
    void refresque();
    void confirme_editores();

    EdicionTercero *m_core;
    QLabel *m_modificado = nullptr;

private:
    QLineEdit *texto(QGridLayout *g, int fila, int col, const QString &etiqueta, const QString &campo, int largo, int span = 1);
    QComboBox *lista(QGridLayout *g, int fila, int col, const QString &etiqueta, const QString &campo, int span = 1);
    QCheckBox *casilla(QWidget *padre, const QString &texto, const QString &campo);
    void enfoque(const QString &campo);

    QHash<QString, QWidget *> m_editores;
    QHash<QString, QLabel *> m_etiquetas;
    QFrame *m_contable;
    QFrame *m_sagrilaft;
    QHBoxLayout *m_fila;
    bool m_refrescando = false;
};
