#pragma once
// What the windows of a third party's record share (customer, creditor): the editors by field
// (lines, lists, check boxes, memos, catalog buttons), shown from the record and written back
// through its rules. A key names a field of the third party ("TERC_...") or, after the window's
// prefix ("C.", "P."), a column of the role's own row.

#include <QHash>
#include <QString>
#include <QWidget>

class ClientDataSet;
class EdicionTercero;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QKeyEvent;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

class FormaRegistro : public QWidget
{
    Q_OBJECT
public:
    QWidget *editor(const QString &campo) const { return m_editores.value(campo); }
    QLineEdit *linea(const QString &campo) const;
    QTabWidget *pestanas() const { return m_tabs; }
    QListWidget *lista_responsabilidades() const { return m_responsabilidades; }

    virtual void Grabar() = 0;
    // Esc: the record's changes are dropped and the window closes.
    void Salir();

protected:
    FormaRegistro(const QString &prefijo, QWidget *parent);
    // The record and the role's row.
    virtual EdicionTercero &registro() = 0;
    virtual ClientDataSet &detalle() = 0;
    virtual void ponga_detalle(const QString &columna, const QVariant &valor) = 0;
    virtual void refresque() = 0;
    // A catalog opened from a field has closed.
    virtual void catalogo_cerrado() {}

    QLineEdit *texto(QGridLayout *g, int fila, int col, const QString &etiqueta, const QString &campo, int largo, int span = 1);
    QComboBox *lista(QGridLayout *g, int fila, int col, const QString &etiqueta, const QString &campo, int span = 1);
    QCheckBox *casilla(QWidget *padre, const QString &texto, const QString &campo);
    QPushButton *elegir(QGridLayout *g, int fila, int col, const QString &clase);
    void abra_catalogo(const QString &clase);

    // A value chosen or typed: codes from a list become numbers for number columns.
    void ponga(const QString &campo, const QVariant &valor);
    // Every editor shows the record (the role's fields empty while it has no row).
    void muestre_editores();
    // The lines and memos typed into write their fields (account fields write on their own).
    void confirme_editores();
    void enfoque(const QString &campo);

    // The list of tax responsibilities (hidden, under its field's row); shown with the chosen
    // ones selected, leaving it writes the selected codes.
    QListWidget *cree_responsabilidades(QWidget *padre);
    void muestre_responsabilidades();

    // F2 saves, Esc leaves; leaving the responsibilities list writes it, a double click on an
    // account field opens the chart picker at the typed text.
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

    QHash<QString, QWidget *> m_editores;
    QHash<QString, QLabel *> m_etiquetas;
    QTabWidget *m_tabs = nullptr;
    bool m_refrescando = false;
    QListWidget *m_responsabilidades = nullptr;

private:
    // The dataset and column behind a key; `hay` is false while the role has no row yet.
    ClientDataSet &conjunto(const QString &clave, QString &columna, bool &hay);
    QString m_prefijo;
};
